#include "models/ship/KVCargoOrder.h"

#include <cstring>

#include "models/ship/KVEShipCargoModel.h"
#include "rules/KVResources.h"

namespace {

// The first differing byte (signed) over the shorter name: below 0 when a's
// is lower, above 0 when higher, 0 when one name starts the other.
int cargoOrderFirstDifference(const char* a, const char* b, std::size_t shorter)
{
    for (std::size_t i = 0; i < shorter; ++i) {
        const auto ca = static_cast<signed char>(a[i]);
        const auto cb = static_cast<signed char>(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return 0;
}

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
    const char* na = resourceName(a->getCargoTypeId());
    const char* nb = resourceName(b->getCargoTypeId());
    const std::size_t la = std::strlen(na);
    const std::size_t lb = std::strlen(nb);
    const int d = cargoOrderFirstDifference(na, nb, la < lb ? la : lb);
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
