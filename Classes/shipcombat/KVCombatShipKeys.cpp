// The fight from the keyboard and the mouse wheel: the bound keys give the
// captain's orders, the wheel scrolls the order grid or the combat log, and
// one key switches the combat speed, kept in the profile.
#include "shipcombat/KVCombatShip.h"

#include <exception>

#include "base/SGDictionary.h"
#include "combat/KVCombatSpeed.h"
#include "combat/KVShipCombatRules.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KVEOptionModel.h"
#include "services/KVEOptionsDelegate.h"
#include "services/KVSoundEffects.h"

namespace {

constexpr int kKeyWeaponsTab = 1;
constexpr int kKeyTalentsTab = 2;
constexpr int kBoardingRange = 1;
// A ship's standing move order.
constexpr int kCloseInOrder = -1;
constexpr int kWithdrawOrder = 1;

}  // namespace

void KVCombatShip::keyReleased(int keyCode)
{
    // Keys act only while the captain gives orders; nothing is buffered.
    if (stepsPaused != 0 || !ordersOpen()) {
        return;
    }
    if (keyCode == kWheelUpKey || keyCode == kWheelDownKey) {
        if (popupOpen == kLogPanelOpen) {
            // The layer moves the log's scroll view within its bounds.
            KVLayer::keyReleased(keyCode);
        } else if (selectedGridMode == kKeyWeaponsTab || selectedGridMode == kKeyTalentsTab) {
            keyCode == kWheelUpKey ? ordersPageUp(nullptr) : ordersPageDown(nullptr);
        }
    }
    auto found = keyActions.find(keyCode);
    if (found == keyActions.end()) {
        return;
    }
    const int action = found->second;
    if (action >= kKeyWeapon1 && action <= kKeyWeapon10) {
        const int item = action - kKeyWeapon1;
        if (orderGrid == nullptr || !orderGrid->isVisible()) {
            return;
        }
        sg::SGArray* weapons = selectedGridMode == kKeyWeaponsTab ? weaponOrderList() : nullptr;
        const bool listed = (weapons != nullptr && static_cast<int>(weapons->count()) > item) ||
                            (selectedGridMode == kKeyTalentsTab && orderItemCount > item);
        if (listed) {
            gridItemTouched(orderGrid, nullptr, item);
        }
        return;
    }
    KVMapShipSprite* ship = activeShipSprite;
    switch (action) {
        case kKeyEndTurn: sendOrders(nullptr); break;
        case kKeyCombatStatus: openShipStatus(nullptr); break;
        case kKeyCombatLog: showCombatLog(nullptr); break;
        case kKeyShipWeapons: showWeaponsTab(nullptr); break;
        case kKeyShipTalents: showTalentsTab(nullptr); break;
        case kKeyRepeatFiring: repeatFiringOrders(nullptr); break;
        case kKeyShipAdvance: {
            // Close in, or board at boarding range; a second press takes the
            // order back.
            if (ship == nullptr) {
                break;
            }
            const KVMoveOrders& orders = ship->combatTurn().orders;
            KVEGameCombatPendingModel* pending = pendingCombat();
            if (pending != nullptr && pending->getCombatRange() == kBoardingRange) {
                orders.boardingAttempted != 0 ? orderMaintainRange(nullptr) : orderBoarding(nullptr);
            } else {
                orders.moveOrder == kCloseInOrder ? orderMaintainRange(nullptr) : orderCloseRange(nullptr);
            }
            break;
        }
        case kKeyShipRetreat:
            if (ship != nullptr) {
                ship->combatTurn().orders.moveOrder == kWithdrawOrder ? orderMaintainRange(nullptr)
                                                                               : orderWithdraw(nullptr);
            }
            break;
        case kKeyToggleCombatSpeed: toggleCombatSpeed(); break;
        default: break;
    }
}

void KVCombatShip::keyBackClicked()
{
    if (popupOpen != 0) {
        dismissOverlay(nullptr);
    }
}

void KVCombatShip::toggleCombatSpeed()
{
    KV2CoreDb* profile = getCoreDb();
    if (regionMap == nullptr || profile == nullptr) {
        sg::SGLog("Ship combat: no profile to keep the combat speed in");
        return;
    }
    // The map's options when it keeps them, else the profile's stored rows
    // over the defaults.
    auto* host = dynamic_cast<KVEOptionsDelegate*>(regionMap);
    sg::SGDictionary* options = host != nullptr ? host->getOptions() : nullptr;
    if (options == nullptr) {
        options = sg::SGDictionary::create();
        KVEOptionModel::createDefaultKeyBindings(kOptionGroupGame, options);
        try {
            profile->readOptions(kOptionGroupGame, options);
        } catch (const std::exception& failure) {
            sg::SGLog("Ship combat: the combat speed could not be read: %s", failure.what());
            playSoundEffect(24, false);
            showModalBox(kSpeedRefusedTag, {"", "", "btn_continue"}, "Not recorded",
                         "The combat speed could not be changed: the profile could not be read (" +
                             KVESaveRollbackWatch::reasonOf(failure) + "). The fight goes on at the speed it had.",
                         "", this);
            return;
        }
    }
    auto* option = dynamic_cast<KVEOptionModel*>(options->objectForKey(kCombatSpeedOption));
    const bool stored = option != nullptr;
    const int after = !stored ? 0 : option->getOptionValue() == 1 ? 0 : 1;
    std::string told;
    if (!combatspeed::store(*profile, options, kCombatSpeedOption, after, &told)) {
        // The fight follows the option as the profile holds it.
        auto* held = dynamic_cast<KVEOptionModel*>(options->objectForKey(kCombatSpeedOption));
        regionMap->fastShipCombat = held != nullptr && held->getOptionValue() == 1;
        playSoundEffect(24, false);
        showModalBox(kSpeedRefusedTag, {"", "", "btn_continue"}, "Not recorded", told, "", this);
        return;
    }
    // The flag the fight reads; the rest of the map's options stand as they
    // are, so its music is left alone under the fight.
    regionMap->fastShipCombat = after == 1;
    if (!stored) {
        return;
    }
    if (after == 1) {
        showToast("Fast Speed Combat", "Combat speed is increased");
    } else {
        showToast("Normal Speed Combat", "Combat speed is reduced");
    }
}
