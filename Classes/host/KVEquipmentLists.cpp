/*
 * Keeps one replaceable maker in a function-local static, built on first use, so setMaker may run
 * even during another unit's static initialisation.
 */
#include "host/KVEquipmentLists.h"

#include <utility>

namespace {

KVEquipmentLists::Maker& equipmentListMaker()
{
    static KVEquipmentLists::Maker maker;
    return maker;
}

}  // namespace

sg::SGNode* KVEquipmentLists::create(const Request& request, KVRegionMap* regionMap)
{
    const Maker& maker = equipmentListMaker();
    return maker ? maker(request, regionMap) : nullptr;
}

void KVEquipmentLists::setMaker(Maker maker) { equipmentListMaker() = std::move(maker); }
