/*
 * Decides which systems an atlas lists, in what order, and which marks and economy weights its
 * zones get. The functions keep no state: they work on the records, lists and numbers passed in. A
 * record refers to its zones by a count and a first index, so setZoneSpan must have stored these
 * for the current zone list before zonesOf, and through it rowPasses, can find them. sortRows
 * rests on precedes, farmingTradeWeight on farmingWeight, and the short zoneMarks on the long one.
 */
#include "ui/KVAtlasRules.h"

#include <algorithm>
#include <tuple>

#include "base/SGArray.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"

namespace kvatlas {

// The record's general-purpose values have fixed roles here: 1 is the zone count, 2 the first
// index, 3 the reputation. Code that fills a record must use the same places.
int zoneCount(const KVEMapPlanetModelAlt& record) { return record.getAtlasValue1(); }
int firstZoneIndex(const KVEMapPlanetModelAlt& record) { return record.getAtlasValue2(); }
int reputation(const KVEMapPlanetModelAlt& record) { return record.getAtlasValue3(); }

void setZoneSpan(KVEMapPlanetModelAlt& record, int count, int first)
{
    record.setAtlasValue1(count);
    record.setAtlasValue2(first);
}

// With first 3, count 2 and a list of 4, only index 3 is read. Entries that are not zones are
// skipped, so the result may be shorter than the count. The pointers are borrowed from the list
// and not retained here.
std::vector<KVEMapZoneModel*> zonesOf(const KVEMapPlanetModelAlt& record, sg::SGArray* zones)
{
    std::vector<KVEMapZoneModel*> result;
    const int first = firstZoneIndex(record);
    const int count = zoneCount(record);
    if (zones == nullptr || first < 0 || count <= 0) {
        return result;
    }
    for (int i = first; i < first + count && i < static_cast<int>(zones->count()); ++i) {
        if (auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(static_cast<unsigned>(i)))) {
            result.push_back(zone);
        }
    }
    return result;
}

namespace {

// The value of a bookmark star filter (10 gold .. 13 green, 14 none).
int atlasBookmarkValue(int filterId) { return filterId == 14 ? 0 : filterId - 9; }

}  // namespace

// Service, visit and content filters must all hold, and the first that fails ends the test. The
// location, bookmark and faction groups are collected and judged at the end: {3, 10, 11} asks for
// refuel and for a bookmark of 1 or 2. multiQuadrant is set to true but never cleared, so the
// caller must initialise it.
bool rowPasses(const KVEMapPlanetModelAlt& record, sg::SGArray* zones, const std::vector<int>& chosen,
               int openedQuadrantId, bool& multiQuadrant)
{
    // A system without zones matches no bookmark or faction filter.
    const std::vector<KVEMapZoneModel*> own = zonesOf(record, zones);
    // Bookmarks and factions are matched against the first two zones, as many as a row has halves.
    const size_t tested = std::min<size_t>(own.size(), 2);
    bool locationChosen = false, locationMatched = false;
    bool bookmarkChosen = false, bookmarkMatched = false;
    bool factionChosen = false, factionMatched = false;
    const bool local = record.getMapQuadId() == openedQuadrantId;
    for (int id : chosen) {
        bool excluded = false;
        switch (id) {
        case 3: excluded = !record.getHasRefuel(); break;
        case 15: excluded = !record.getHasDoctor(); break;
        case 16: excluded = !record.getHasSpiceHall(); break;
        case 17: excluded = !record.getHasRepair(); break;
        case 18: excluded = !record.getHasUpgrade(); break;
        case 7: excluded = !record.getHasWilderness(); break;
        case 4: excluded = !record.getVisited(); break;
        case 8: excluded = record.getVisited(); break;
        case 5: excluded = record.getContactCount() < 1; break;
        case 6: excluded = record.getMissionStepCount() < 1; break;
        // Ids of the three groups go on to the chain below; an id with no test at all, such as 1,
        // excludes nothing.
        default: break;
        }
        if (excluded) {
            return false;
        }
        if (id == 2) {
            locationChosen = true;
            locationMatched = locationMatched || local;
        } else if (id >= 46 && id <= 49) {
            locationChosen = true;
            multiQuadrant = true;
            // Id 46 accepts a jump count up to 2 and id 49 up to 5. A system of the opened
            // quadrant matches whatever its count.
            locationMatched = locationMatched || local || record.getJumpcount() <= id - 46 + 2;
        } else if (id >= 10 && id <= 14) {
            bookmarkChosen = true;
            for (size_t z = 0; z < tested; ++z) {
                bookmarkMatched = bookmarkMatched || own[z]->getBookmarkTypeId() == atlasBookmarkValue(id);
            }
        } else if (id >= 30 && id <= 42) {
            factionChosen = true;
            for (size_t z = 0; z < tested; ++z) {
                factionMatched = factionMatched || own[z]->getFactionId() == id - 30;
            }
        }
    }
    // Filters of one group are alternatives; every group with a choice must hold.
    return (!bookmarkChosen || bookmarkMatched) && (!locationChosen || locationMatched) &&
           (!factionChosen || factionMatched);
}

// Keys are negated where the highest should come first: types 5 and 2 compare as -5 and -2, so 5
// leads. The tie-break by id gives rows with distinct ids one definite order, which matters
// because std::sort does not keep equal elements in place.
bool precedes(const KVEMapPlanetModelAlt& a, const KVEMapPlanetModelAlt& b, int sortId)
{
    // Each order is strict: rows equal in their key keep the order of their ids.
    const auto byKey = [&](auto keyA, auto keyB) {
        if (keyA != keyB) {
            return keyA < keyB;
        }
        return a.getId() < b.getId();
    };
    switch (sortId) {
    case kSortType: return byKey(-a.getType(), -b.getType());
    case kSortName: {
        // Byte by byte as signed chars; a name that begins another sorts first.
        const std::string x = a.getName();
        const std::string y = b.getName();
        // The cast fixes the result on platforms where plain char is unsigned. Bytes from 0x80 up
        // count as negative: a name starting with 0xC3 (-61) goes before one starting with 'A'
        // (65).
        const auto less = [](char p, char q) { return static_cast<signed char>(p) < static_cast<signed char>(q); };
        if (std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), less)) {
            return true;
        }
        // Needed to tell a greater name from an equal one; only equal names may fall through to
        // the ids.
        if (std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), less)) {
            return false;
        }
        return a.getId() < b.getId();
    }
    case kSortDistance: {
        // The ship's quadrant first, nearest first; then by jumps.
        const auto key = [](const KVEMapPlanetModelAlt& r) {
            // A distance of -1 means the record has none. Distance 3 gives (0, 3) and no distance
            // with 1 jump gives (1, 1), so the first still leads.
            const bool near = r.getDistance() != -1;
            return std::make_tuple(near ? 0 : 1, near ? r.getDistance() : r.getJumps());
        };
        return byKey(key(a), key(b));
    }
    case kSortRep: return byKey(-reputation(a), -reputation(b));
    case kSortFaction: return byKey(-a.getFactionId(), -b.getFactionId());
    default: return false;
    }
}

void sortRows(std::vector<KVEMapPlanetModelAlt*>& rows, int sortId)
{
    // Under an unknown id precedes calls all rows equal, and std::sort could then shuffle them;
    // returning early keeps the order.
    if (sortId != kSortType && sortId != kSortName && sortId != kSortDistance && sortId != kSortRep &&
        sortId != kSortFaction) {
        return;
    }
    std::sort(rows.begin(), rows.end(),
              [sortId](const auto* a, const auto* b) { return precedes(*a, *b, sortId); });
}

// An adjustment either shifts the weight by 4 or replaces it with 0. On planet type 2 a weight of
// 7 becomes 0 for grain, 11 for raw spice and 3 for spice extractors; on types 4 and 5 grain is
// raised instead. A resource not named for the planet type keeps its weight.
double farmingWeight(int zoneType, int planetType, int resourceId, double weight)
{
    if (zoneType != 2) {
        return weight;
    }
    constexpr int frozenFood = 13, grain = 15, rawSpice = 17, luxuryRations = 36, waterPurifiers = 37,
                  terraforming = 48, spiceExtractors = 50;
    switch (planetType) {
    case 1:
        if (resourceId == grain) return 0;
        if (resourceId == frozenFood) return weight + 4;
        break;
    case 2:
    case 3:
        if (resourceId == rawSpice) return weight + 4;
        if (resourceId == spiceExtractors) return weight - 4;
        if (resourceId == grain) return 0;
        break;
    case 4:
    case 5:
        if (resourceId == grain || resourceId == luxuryRations) return weight + 4;
        if (resourceId == waterPurifiers) return weight - 4;
        break;
    case 6:
    case 7:
        if (resourceId == frozenFood || resourceId == luxuryRations) return weight + 4;
        if (resourceId == terraforming) return weight - 4;
        if (resourceId == grain) return 0;
        break;
    default:
        break;
    }
    return weight;
}

// The exceptions are caught first and the rest is delegated, so a change in farmingWeight shows
// here too. Frozen food of weight 10 on planet type 1 stays 10 here but becomes 14 there.
double farmingTradeWeight(int zoneType, int planetType, int resourceId, double weight)
{
    constexpr int frozenFood = 13, luxuryRations = 36;
    if (zoneType == 2 && ((planetType == 1 && resourceId == frozenFood) ||
                          ((planetType == 6 || planetType == 7) && resourceId == luxuryRations))) {
        return weight;
    }
    return farmingWeight(zoneType, planetType, resourceId, weight);
}

// A service not offered sets neither of its marks; an offered one sets exactly one. Contacts and
// missions are marked for any zone type.
ZoneMarks zoneMarks(int zoneType, int starportRating, int econRating, int spiceRating, int rumourType, int rep,
                    int contactCount, int missionCount, int stashCount)
{
    ZoneMarks marks;
    if (zoneType == 9) {
        marks.explore = true;
        marks.stash = stashCount != 0;
    } else {
        // A boom offers refuel and repair at any starport rating, but the standing still decides
        // whether they are denied.
        const bool boom = rumourType == 9;
        const auto offer = [rep](bool offered, int least, bool& plain, bool& denied) {
            plain = offered && rep >= least;
            denied = offered && rep < least;
        };
        // The limit itself is enough: -30 gets refuel and -31 is denied. Starport rating 4 at
        // standing -25 shows refuel offered and repair denied.
        offer(boom || starportRating > 1, -30, marks.refuel, marks.refuelDenied);
        offer(boom || starportRating > 3, -20, marks.repair, marks.repairDenied);
        offer(econRating > 9, -10, marks.doctor, marks.doctorDenied);
        offer(spiceRating > 2, -15, marks.spice, marks.spiceDenied);
    }
    marks.contacts = contactCount > 0;
    marks.missions = missionCount > 0;
    return marks;
}

// Passes a stash count of 0, so the stash mark stays off even for zone type 9; showZoneHalf calls
// the long form with the zone's value instead.
ZoneMarks zoneMarks(const KVEMapZoneModel& zone, int rep)
{
    const KVERumorZoneModel* rumour = zone.getZoneRumor();
    return zoneMarks(zone.getZoneType(), zone.getStarportRating(), zone.getEconRating(), zone.getSpiceRating(),
                     rumour != nullptr ? rumour->getRumorType() : 0, rep, zone.getContactCount(),
                     zone.getMissionStepCount(), 0);
}

}  // namespace kvatlas
