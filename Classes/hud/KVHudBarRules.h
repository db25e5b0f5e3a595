#pragma once

#include <string>

class KVMapShipSprite;

// The figures the HUD bar shows, worked out from the ship figure apart from
// the nodes that show them.
namespace hudbar {

// Where the jump marker stands on a fuel bar: jumpCost / fuelMax of the bar's
// width, whole points. An empty tank capacity puts it at the bar's start.
int jumpMarkerOffset(int jumpCost, int fuelMax, int barWidth);

// Whole AU the fuel pays for at the engine's map fuel cost (no engine: the
// fuel itself; a cost below 1 counts as 1).
int rangeInAu(int fuel, int fuelPerAu);

// Whole AU the ship's fuel pays for at its engine's map fuel cost: the range
// the bar shows and a course is measured against.
int fuelRangeInAu(const KVMapShipSprite& figure);

// Whole AU between two tiles, straight line.
int distanceInAu(int fromX, int fromY, int toX, int toY);

// "+7", "0", "-4".
std::string signedFigure(int value);

// A width that a nine-slice node or a bar can take: never below 0 (a window
// narrower than the layout would otherwise ask for negative sizes).
float nineSliceWidth(float width);
int barLength(int length);

// The warning row's evaluation: which icons show and their badge counts.
struct Warnings {
    bool hyperReady = false;
    bool pilot = false;
    bool gunnery = false;
    bool electronics = false;
    bool shipOps = false;
    bool navigation = false;
    int components = 0;   // shown when above 0
    bool recruits = false;
    int freeBerths = 0;   // the recruit badge
    bool craft = false;   // a ship with craft always shows its icon
    bool craftTrouble = false;
    int craftBadge = 0;
    int level = 0;
    int health = 0;
    int morale = 0;
};
Warnings evaluateWarnings(const KVMapShipSprite& figure);

// The badge frame of a count: "pc_hover_%d.png" with at most 10.
std::string badgeFrame(int count);

}  // namespace hudbar
