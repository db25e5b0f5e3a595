#pragma once

#include <string>
#include <vector>

namespace sg {
class SGArray;
}
class KVEMapPlanetModelAlt;
class KVEMapZoneModel;
class KVEResourcesByResourceModel;

// The star atlas, of a stored map or of the running game: which rows a
// filter keeps, how they sort, and which service marks a zone shows. The
// record keeps its zone count and the index of its first zone in the atlas
// zone list in two of its values.
namespace kvatlas {

constexpr int kFilterAll = 1;
constexpr int kFilterLocal = 2;
constexpr int kSortType = 1;
constexpr int kSortName = 2;
constexpr int kSortDistance = 5;
constexpr int kSortRep = 6;
constexpr int kSortFaction = 7;

int zoneCount(const KVEMapPlanetModelAlt& record);
int firstZoneIndex(const KVEMapPlanetModelAlt& record);
void setZoneSpan(KVEMapPlanetModelAlt& record, int count, int first);
int reputation(const KVEMapPlanetModelAlt& record);

// The record's zones that exist in the list: none for a system without
// zones, at most its count, never beyond the list.
std::vector<KVEMapZoneModel*> zonesOf(const KVEMapPlanetModelAlt& record, sg::SGArray* zones);

// Whether the row stays under the filters, tested in the order chosen.
// Testing a jump filter (46..49) sets multiQuadrant.
bool rowPasses(const KVEMapPlanetModelAlt& record, sg::SGArray* zones, const std::vector<int>& chosen,
               int openedQuadrantId, bool& multiQuadrant);

// Whether row a goes before row b under the sort id: a strict order, rows
// equal in their key ordered by id; false for an id without an order.
bool precedes(const KVEMapPlanetModelAlt& a, const KVEMapPlanetModelAlt& b, int sortId);
// Sorts by precedes; any other id leaves the order.
void sortRows(std::vector<KVEMapPlanetModelAlt*>& rows, int sortId);

// The economy weight of a resource at a Farming zone (type 2) on a planet of
// the type; other zone types keep the weight.
double farmingWeight(int zoneType, int planetType, int resourceId, double weight);
// The same for the trade lists of a zone's detail, whose set is smaller: an
// Ice World changes only Grain, an Oceanic World leaves Luxury Rations.
double farmingTradeWeight(int zoneType, int planetType, int resourceId, double weight);

// The marks one half of an atlas row shows for a zone.
struct ZoneMarks {
    bool explore = false;
    bool stash = false;
    bool refuel = false;
    bool refuelDenied = false;
    bool repair = false;
    bool repairDenied = false;
    bool doctor = false;
    bool doctorDenied = false;
    bool spice = false;
    bool spiceDenied = false;
    bool contacts = false;
    bool missions = false;
};

// zoneType, starportRating, econRating, spiceRating and the counts of the
// zone; rumourType 9 is a starport boom; rep the player's standing with
// the zone's faction.
ZoneMarks zoneMarks(int zoneType, int starportRating, int econRating, int spiceRating, int rumourType, int rep,
                    int contactCount, int missionCount, int stashCount);
ZoneMarks zoneMarks(const KVEMapZoneModel& zone, int rep);

}  // namespace kvatlas
