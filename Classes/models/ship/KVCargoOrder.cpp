/*
 * Puts cargo rows into the form a cargo table shows: which rows are listed, in what order, and
 * with what price and demand. listedCargoRows comes first, since it writes the unit value and
 * demand zones into the rows themselves. sortCargoRows then reorders the same pointers, and its
 * value sorts read that unit value. cargoRowArray turns the result into an array. The demand zones
 * and the demand text both work from a resource's economy weights, where a negative weight means
 * that the zone type wants the resource.
 */
#include "models/ship/KVCargoOrder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/SGArray.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVExchangeRules.h"
#include "rules/KVNameOrder.h"
#include "rules/KVResources.h"

namespace {

// The fixed order of rows equal in the sorted key: the shorter name first,
// then the lower row id, then the lower faction.
bool cargoOrderTieBreak(const KVEShipCargoModel* a, const KVEShipCargoModel* b)
{
    // Rows with a negative type id are listed too, so resourceName has to return a string for
    // those ids as well: strlen cannot take null.
    const std::size_t la = std::strlen(resourceName(a->getCargoTypeId()));
    const std::size_t lb = std::strlen(resourceName(b->getCargoTypeId()));
    if (la != lb) {
        return la < lb;
    }
    if (a->getId() != b->getId()) {
        return a->getId() < b->getId();
    }
    return a->getCargoFactionId() < b->getCargoFactionId();
}

bool cargoOrderByName(const KVEShipCargoModel* a, const KVEShipCargoModel* b, bool ascending)
{
    const int d = firstNameDifference(resourceName(a->getCargoTypeId()), resourceName(b->getCargoTypeId()));
    if (d != 0) {
        // Only the name comparison turns round with the direction. Rows of one name keep the same
        // tie-break order both up and down.
        return ascending ? d < 0 : d > 0;
    }
    return cargoOrderTieBreak(a, b);
}

}  // namespace

bool compareCargoByNameAsc(const KVEShipCargoModel* a, const KVEShipCargoModel* b)
{
    return cargoOrderByName(a, b, true);
}

bool compareCargoByNameDesc(const KVEShipCargoModel* a, const KVEShipCargoModel* b)
{
    return cargoOrderByName(a, b, false);
}

// Needs the unit values filled in beforehand. A row without a resource holds -1 and so goes ahead
// of rows priced at 0 or more.
bool compareCargoByValueAsc(const KVEShipCargoModel* a, const KVEShipCargoModel* b)
{
    if (a->getUnitValue() != b->getUnitValue()) {
        return a->getUnitValue() < b->getUnitValue();
    }
    return cargoOrderTieBreak(a, b);
}

bool compareCargoByValueDesc(const KVEShipCargoModel* a, const KVEShipCargoModel* b)
{
    if (a->getUnitValue() != b->getUnitValue()) {
        // Written as a strict greater-than, not as the negated ascending test, which would be true
        // both ways for equal values and break the strict weak ordering std::sort relies on.
        return a->getUnitValue() > b->getUnitValue();
    }
    return cargoOrderTieBreak(a, b);
}

// The two kinds are independent: a row of legality 6 fails under 3, yet passes under 2 as long as
// its permit is not 0.
bool cargoRowPassesFilter(const KVEShipCargoModel* row, int filterKind)
{
    return !((filterKind == 3 && row->getLegal() > 5) || (filterKind == 2 && row->getPermit() == 0));
}

void sortCargoRows(std::vector<KVEShipCargoModel*>& rows, int sortKind)
{
    // std::sort may swap rows that compare equal, so the repeatable order comes from the
    // comparators' tie-break.
    switch (sortKind) {
    case 1: std::sort(rows.begin(), rows.end(), compareCargoByNameAsc); break;
    case 2: std::sort(rows.begin(), rows.end(), compareCargoByNameDesc); break;
    case 3: std::sort(rows.begin(), rows.end(), compareCargoByValueAsc); break;
    case 4: std::sort(rows.begin(), rows.end(), compareCargoByValueDesc); break;
    default: break;
    }
}

namespace {

// The economy weight of a zone type; wilderness (9) and unknown types have
// none.
int cargoZoneWeight(const KVEResourcesByResourceModel* resource, int zoneType)
{
    switch (zoneType) {
    case 1: return resource->getPopEcon();
    case 2: return resource->getFarmEcon();
    case 3: return resource->getMineEcon();
    case 4: return resource->getRefineEcon();
    case 5: return resource->getIndustEcon();
    case 6:
    case 10: return resource->getOrbitalEcon();
    case 7: return resource->getLuxEcon();
    case 8: return resource->getSmuggEcon();
    default: return 0;
    }
}

// The zone type of the lowest negative weight, the lower type on a tie.
int cargoStrongestDemand(const KVEResourcesByResourceModel* resource, int skip)
{
    // Starting at 0 means that only a negative weight can be picked; a result of 0 says that there
    // was none.
    int best = 0;
    int pick = 0;
    for (int type = 1; type <= 10; ++type) {
        if (type == skip) {
            continue;
        }
        const int weight = cargoZoneWeight(resource, type);
        if (weight < best) {
            best = weight;
            pick = type;
        }
    }
    return pick;
}

}  // namespace

void fillCargoDemandZones(KVEShipCargoModel* row, const KVEResourcesByResourceModel* resource)
{
    if (resource == nullptr) {
        row->setDemandZoneType1(0);
        row->setDemandZoneType2(0);
        return;
    }
    // No zone type is numbered 0, so skipping 0 skips nothing. With Farming -4, Mining -2 and Lux
    // Pop -4 the first search gives 2, and the second, without 2, gives 7.
    const int first = cargoStrongestDemand(resource, 0);
    row->setDemandZoneType1(first);
    row->setDemandZoneType2(first != 0 ? cargoStrongestDemand(resource, first) : 0);
}

std::string cargoDemandText(const KVEResourcesByResourceModel* resource, int resourceId)
{
    std::string kinds;
    if (resource != nullptr) {
        const std::pair<int, const char*> weights[] = {
            {resource->getPopEcon(), "Pop, "},           {resource->getFarmEcon(), "Farming, "},
            {resource->getMineEcon(), "Mining, "},       {resource->getRefineEcon(), "Refinery, "},
            {resource->getIndustEcon(), "Industrial, "}, {resource->getOrbitalEcon(), "Orbital, High Tech, "},
            {resource->getLuxEcon(), "Lux Pop, "},       {resource->getSmuggEcon(), "Tradeway, "}};
        // The kinds appear in the order of the list, not by strength. Weights of -3 for Farming
        // and -1 for Lux Pop build "Farming, Lux Pop, ", whose last two characters are cut off
        // below.
        for (const auto& [weight, name] : weights) {
            if (weight < 0) {
                kinds += name;
            }
        }
    }
    // Without a kind that wants it there is no list to trim.
    std::string text = kinds.empty() ? std::string("In demand on no particular Zones.")
                                     : "In demand on " + kinds.substr(0, kinds.size() - 2) + " Zones.";
    // The id alone decides on the note, so it is added even when the resource is null.
    if (resourceId >= exchange::kFirstRareResource) {
        text += " When selling Rare Trade Goods, you will gain Rep with the local Faction and increase the Influence "
                "of Contacts in their quadrant of origin.";
    }
    return text;
}

std::vector<KVEShipCargoModel*> listedCargoRows(
    sg::SGArray* rows, int filterKind, const std::function<const KVEResourcesByResourceModel*(int)>& resourceOf)
{
    std::vector<KVEShipCargoModel*> listed;
    // A null array gives an empty list.
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        // The cast gives null for an object of another type, which is then left out.
        auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(i));
        if (row == nullptr) {
            continue;
        }
        // Tested before the filter, so that no filter kind can hide a row without a resource.
        if (row->getCargoTypeId() < 0) {
            row->setUnitValue(-1);
            listed.push_back(row);
            continue;
        }
        if (!cargoRowPassesFilter(row, filterKind)) {
            continue;
        }
        row->setUnitValue(resourceBasePrice(row->getCargoTypeId()));
        fillCargoDemandZones(row, resourceOf(row->getCargoTypeId()));
        listed.push_back(row);
    }
    return listed;
}

sg::SGArray* cargoRowArray(const std::vector<KVEShipCargoModel*>& rows)
{
    sg::SGArray* array = sg::SGArray::create();
    for (KVEShipCargoModel* row : rows) {
        array->addObject(row);
    }
    return array;
}
