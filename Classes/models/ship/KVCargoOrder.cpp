#include "models/ship/KVCargoOrder.h"

#include <algorithm>
#include <cstring>

#include "models/ship/KVEShipCargoModel.h"
#include "rules/KVNameOrder.h"
#include "rules/KVResources.h"

namespace {

// The fixed order of rows equal in the sorted key: the shorter name first,
// then the lower row id, then the lower faction.
bool cargoOrderTieBreak(const KVEShipCargoModel* a, const KVEShipCargoModel* b)
{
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
        return a->getUnitValue() > b->getUnitValue();
    }
    return cargoOrderTieBreak(a, b);
}

bool cargoRowPassesFilter(const KVEShipCargoModel* row, int filterKind)
{
    return !((filterKind == 3 && row->getLegal() > 5) || (filterKind == 2 && row->getPermit() == 0));
}

void sortCargoRows(std::vector<KVEShipCargoModel*>& rows, int sortKind)
{
    switch (sortKind) {
    case 1: std::sort(rows.begin(), rows.end(), compareCargoByNameAsc); break;
    case 2: std::sort(rows.begin(), rows.end(), compareCargoByNameDesc); break;
    case 3: std::sort(rows.begin(), rows.end(), compareCargoByValueAsc); break;
    case 4: std::sort(rows.begin(), rows.end(), compareCargoByValueDesc); break;
    default: break;
    }
}
