/*
 * Keeps one registered maker in a function-local static, and create forwards its four arguments to
 * it, answering null while that maker is empty; registering again replaces it.
 */
#include "services/KVMissionDetailPanel.h"

#include <utility>

namespace {

KVMissionDetailPanel::Maker& missionPanelMaker()
{
    static KVMissionDetailPanel::Maker maker;
    return maker;
}

}  // namespace

void KVMissionDetailPanel::setMaker(Maker maker) { missionPanelMaker() = std::move(maker); }

KVELinearLayer* KVMissionDetailPanel::create(int missionId, KVRegionMap* host, KVLayer* offerScreen, int width)
{
    const Maker& maker = missionPanelMaker();
    return maker ? maker(missionId, host, offerScreen, width) : nullptr;
}
