/*
 * Works out the HUD bar's figures as plain functions that keep no state, so a call depends on its
 * arguments and on what the ship figure reports at that moment. fuelRangeInAu reads fuel and
 * engine cost from the figure and leaves the division to rangeInAu. evaluateWarnings gathers ship,
 * crew, berth and craft checks into one Warnings value, starting from its all-off defaults.
 */
#include "hud/KVHudBarRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/SGArray.h"
#include "state/KVMapShipSprite.h"
#include "models/ship/KVEGameSmallCraftModel.h"

namespace hudbar {

int jumpMarkerOffset(int jumpCost, int fuelMax, int barWidth)
{
    if (fuelMax <= 0) {
        return 0;
    }
    // The division is done in float, since int division would give 0 for any cost below the
    // maximum. Cost 1 of 4 on a 200 wide bar gives 50; cost 5 of 4 gives 250, past the bar's end.
    return static_cast<int>(static_cast<float>(jumpCost) / static_cast<float>(fuelMax) * static_cast<float>(barWidth));
}

int rangeInAu(int fuel, int fuelPerAu) { return fuel / std::max(fuelPerAu, 1); }

int fuelRangeInAu(const KVMapShipSprite& figure)
{
    const KVEGameShipModel* row = figure.getShip();
    const int fuel = row != nullptr ? row->getFuel() : 0;
    return rangeInAu(fuel, figure.getEngine() != nullptr ? figure.getEngine()->getMapFuelCost() : fuel);
}

int distanceInAu(int fromX, int fromY, int toX, int toY)
{
    const float dx = static_cast<float>(toX - fromX);
    const float dy = static_cast<float>(toY - fromY);
    // The cast drops the fraction: offsets 3 and 4 give 5, offsets 1 and 1 give 1.
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

std::string signedFigure(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, value > 0 ? "+%d" : "%d", value);
    return text;
}

float nineSliceWidth(float width) { return std::max(width, 0.0f); }

int barLength(int length) { return std::max(length, 0); }

std::string badgeFrame(int count)
{
    char name[32];
    std::snprintf(name, sizeof name, "pc_hover_%d.png", std::min(count, 10));
    return name;
}

Warnings evaluateWarnings(const KVMapShipSprite& figure)
{
    Warnings w;
    const KVEGameShipModel* ship = figure.getGameShip();
    const KVEShipComponentModel* summary = figure.getShipSummary();
    const KVEJobModel* crewSkills = figure.getCrewJobSkills();
    if (ship == nullptr || summary == nullptr) {
        // Without a ship or its summary every warning stays off and every count 0.
        return w;
    }
    w.hyperReady = summary->getDriveMass() >= summary->getMass() && ship->getFuel() >= summary->getJumpCost();
    if (crewSkills != nullptr) {
        // Each skill warns only when strictly below the summary's figure; equal is enough. Without
        // crew skills these five stay false.
        w.pilot = crewSkills->getSkPilot() < summary->getSkPilot();
        w.gunnery = crewSkills->getSkGunnery() < summary->getSkGunnery();
        w.electronics = crewSkills->getSkElectronics() < summary->getSkElectronics();
        w.shipOps = crewSkills->getSkShipOps() < summary->getSkShipOps();
        w.navigation = crewSkills->getSkNavigation() < summary->getSkNavigation();
    }
    w.components = figure.getBrokenComponentCount();

    // Beds and cabins as the hull holds them: a cabin past the hull's
    // officer maximum takes no recruit, so it is no free berth.
    const int bedCap = figure.getCappedValueA();
    const int cabinCap = figure.getCappedValueB();
    const int crew = figure.getCrewMemberCount();
    const int officers = figure.getOfficerCount();
    if (crew < bedCap || officers < cabinCap) {
        // The two differences are summed, so an excess in one uses up room in the other: 6 beds
        // with 5 crew and 2 cabins with 4 officers give 1 - 2 = -1, hence no recruit icon and a
        // badge of 0.
        const int free = bedCap - crew + cabinCap - officers;
        w.recruits = free >= 0;
        w.freeBerths = std::max(free, 0);
    }

    sg::SGArray* crafts = figure.getSmallCrafts();
    if (crafts != nullptr && crafts->count() > 0) {
        int trouble = 0;
        for (unsigned int i = 0; i < crafts->count(); ++i) {
            auto* craft = static_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
            if (craft->getGameCharacterId() == 0 || craft->getCraftDamage() > craft->getMaxHull() / 2) {
                ++trouble;
            }
        }
        w.craft = true;
        w.craftTrouble = trouble > 0;
        // Three craft with one in trouble show 1; with none in trouble they show 3.
        w.craftBadge = trouble > 0 ? trouble : static_cast<int>(crafts->count());
    }
    w.level = figure.getLevelReadyCount();
    w.health = figure.getLowHealthCount();
    w.morale = figure.getLowMoraleCount();
    return w;
}

}  // namespace hudbar
