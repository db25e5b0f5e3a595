/*
 * Offers paid leave to crew with low Morale and sends the ticked ones off through the zone
 * delegate. rebuildCrewList takes the roll and stores each per diem on the crew member as its
 * service cost, which the table, the label and the price then read back. buildInfoPanel settles
 * the ally discount and ends in updateCostLine, which works out the price and whether the leave
 * can go ahead. sendOnLeave relies on those results, so it refreshes them first, then runs the
 * action and rebuilds the list before the panel.
 */
#include "spicehall/KVZoneSpiceHallSpiceCrew.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "db/gamedb/CharacterTraits.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVZoneServiceRules.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVCrewServiceRolls.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVELinearLayer.h"

namespace {

// The Syndicate Razizad, whose halls raise Morale further.
constexpr int kRazizadFaction = 3;

}  // namespace

KVZoneSpiceHallSpiceCrew::KVZoneSpiceHallSpiceCrew() { serviceKind = kLeaveKind; }

KVZoneSpiceHallSpiceCrew* KVZoneSpiceHallSpiceCrew::create(KVZoneDelegate* zone, KVRegionMap* host)
{
    auto* screen = new KVZoneSpiceHallSpiceCrew();
    // A screen that fails init was never autoreleased, so it is deleted by hand; one that succeeds
    // must be retained by whoever keeps it.
    if (!screen->init(zone, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool KVZoneSpiceHallSpiceCrew::init(KVZoneDelegate* zone, KVRegionMap* host)
{
    // Short-circuits from left to right: a null zone stops here, before hallRating or any other
    // method can use the delegate.
    if (!KVLayer::init() || zone == nullptr || !initServiceScreen(zone, host)) {
        return false;
    }
    buildModalFrame("SPICE LEAVE");
    cellWidth = static_cast<int>(tableSize.width);
    cellHeight = kRowHeight;
    buildTableHeader("Officer or Crew", "Per Diem");
    // Unlike the wages screen, this does not price the rows. The first price comes from
    // buildInfoPanel, once the discount is known.
    rebuildCrewList();
    buildTableView();
    buildInfoPanel();
    return true;
}

// Asked of the delegate on each call and not cached, so the roll, the fee and the texts follow any
// change in the rating.
int KVZoneSpiceHallSpiceCrew::hallRating() { return zoneDelegate->effectiveSpiceRating(); }

// Names the service by its exact price: 10 for spice, 25 for entertainment and 35 for the two
// together. Any other amount falls back to "Leave", so a changed per diem needs a new case here.
std::string KVZoneSpiceHallSpiceCrew::leaveLabel(int perDiem)
{
    switch (perDiem) {
    case 10: return "Spice";
    case 25: return "Entertain";
    case 35: return "Spice + Entertain";
    default: return "Leave";
    }
}

void KVZoneSpiceHallSpiceCrew::rebuildCrewList()
{
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    // A zone without a map model counts as not Razizad, which leaves out the faction's bonus.
    const bool razizad = zone != nullptr && zone->getFactionId() == kRazizadFaction;
    CCGGameDb* db = getGameDb();
    const std::vector<KVEGameCharacterModel*> crew = crewMembers();
    for (KVEGameCharacterModel* m : crew) {
        m->setChecked(false);
        // Both fields live on the shared crew models, so they are reset for everyone, including
        // those the new roll leaves out.
        m->setServiceCost(0);
    }
    // The hall's own roll, as the hub sends them: the spice reaches the first.
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    sg::SGArray* list = sg::SGArray::create();
    // Without a database the list stays empty and rowCount becomes 0, which the panel shows as
    // nobody needing leave.
    if (db != nullptr) {
        const KVCrewServiceRoll roll =
            zoneSpiceRoll(*db, crew, hallRating(), razizad, state != nullptr ? state->getZoneSpice() : 0);
        for (size_t i = 0; i < roll.listed.size(); ++i) {
            KVEGameCharacterModel* m = roll.listed[i];
            m->setServiceCost(roll.shares[i]);
            // The roll's order decides who is ticked: with five listed and three served, rows 0 to
            // 2 are ticked and rows 3 and 4 are not.
            m->setChecked(static_cast<int>(i) < roll.served);
            list->addObject(m);
        }
    }
    setCrewList(list);
    rowCount = static_cast<int>(list->count());
}

void KVZoneSpiceHallSpiceCrew::updateCostLine()
{
    KVMapShipSprite* figure = shipFigure();
    const int aboard = figure != nullptr && figure->getCrew() != nullptr ? static_cast<int>(figure->getCrew()->count()) : 0;
    // The hall fee is charged for everyone aboard, ticked or not, and the per diems are added for
    // ticked rows alone. If the fee were 20 with 10 aboard, and two rows were ticked at 10 and 35,
    // the sum would be 200 + 45 = 245 before the discount.
    int total = zoneSpiceHallFee(hallRating()) * aboard;
    int n = 0;
    for (int i = 0; i < rowCount; ++i) {
        KVEGameCharacterModel* m = crewAt(i);
        if (m != nullptr && m->isChecked()) {
            total += m->getServiceCost();
            ++n;
        }
    }
    // The discount applies to the whole sum, fee and per diems alike.
    totalCost = zoneHealingPrice(total, discountPercent);
    tickedCount = n;
    // The totals above are kept even before the panel exists; the button and label below need it.
    if (!infoBuilt) {
        return;
    }
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    const int spice = state != nullptr ? state->getZoneSpice() : 0;
    // Covers more than spice: it also needs at least one ticked row and enough credits.
    // sendOnLeave has to separate these cases again to choose its message.
    spiceAvailable = spice >= n && n > 0 && totalCost <= currentMoney();
    if (payButton != nullptr) {
        payButton->setEnabled(spiceAvailable);
    }
    if (rowCount > 0 && costLabel != nullptr) {
        costLabel->setString((std::string(formatMoney(totalCost)) + " for " + std::to_string(n) + " Crew").c_str());
    }
}

void KVZoneSpiceHallSpiceCrew::buildInfoPanel()
{
    beginInfoPanel();
    // Dropped first, so that updateCostLine cannot reach the old panel's button if the new holder
    // supplies none.
    payButton = nullptr;
    const float w = infoSize.width;
    const int r = hallRating();
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    KVELinearLayer* stack = KVELinearLayer::create();
    // One buffer serves all the formatted texts in turn. snprintf stops at its size, so a long
    // ally name shortens the sentence and does not overrun.
    char text[320];
    std::snprintf(text, sizeof text, "%d Spice and Entertainments Available", state != nullptr ? state->getZoneSpice() : 0);
    stack->addNode(createLabel(text, w, -1, kTitleFont));
    stack->addNode(createLabel("Footing the bill for your crew and officers' time and revelry in the spice hall is a "
                               "sure way to raise Morale.",
                               w, -1, kSmallBlueFont));
    std::snprintf(text, sizeof text,
                  "At this spice hall (%d Rating) each crew will gain between %d and %d Morale whenever you pay the "
                  "time and credits for leave.",
                  r, zoneSpiceGainRange(r).low, zoneSpiceGainRange(r).high);
    stack->addNode(createTextBlock(text, w, -1, kSmallWhiteFont, 3, "icon_prop_spice.png"));
    stack->addNode(createTextBlock("Once the crew are released into the mix of bar, circus and bazaar that makes up the "
                                   "spice hall district, they have 2 days of leave before they will return.",
                                   w, -1, kSmallWhiteFont, 3, "icon_prop_duration.png"));
    // The ceiling is stated up to rating 5, and the Razizad banner below starts at 6, so the two
    // never appear together.
    if (r <= 5) {
        std::snprintf(text, sizeof text,
                      "At this spice hall (%d Rating) the crew's maximum Morale is %d. A higher rated Hall will allow "
                      "more recovery.",
                      r, zoneSpiceLine(r));
        stack->addNode(createTextBlock(text, w, -1, kSmallWhiteFont, 3, "icon_prop_spice.png"));
    }
    if (zone != nullptr && zone->getFactionId() == kRazizadFaction && r >= 6) {
        stack->addNode(createTextBlock("Flush with spice and plush with comfort, this Razizad spice hall can raise crews "
                                       "to 90 Morale.",
                                       w, -1, kSmallWhiteFont, 1, "small_banner_3.png"));
    }
    const int ally = zoneDelegate->serviceDiscount(kAllyKey);
    if (ally > 0) {
        // Must be set before updateCostLine runs at the end of this method, or the price shown
        // would miss the discount.
        discountPercent = ally;
        std::snprintf(text, sizeof text,
                      "We are offered a %d%% discount at the spice hall due to the patronage of our local ally, %s.",
                      ally, zoneDelegate->serviceDiscountSource(kAllyKey).c_str());
        stack->addNode(createTextBlock(text, w, -1, kSmallBlueFont, 3, "icon_prop_credits.png"));
    }
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        spacer->setScale(0.5f);
        stack->addNode(spacer);
    }
    if (rowCount > 0) {
        sg::SGNode* question = sg::SGNode::create();
        question->setContentSize(sg::SGSize(w, 40));
        // The label sits in a 40 high holder, centred by its bottom edge and raised by 6.
        if (sg::SGLabelBMFont* label = createLabel("Send Crew on Spice Hall Leave?", 0, kCostLabelTag, kTitleFont)) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0));
            label->setPosition(sg::SGPoint(w * 0.5f, 6));
            question->addChild(label);
        }
        stack->addNode(question);
        stack->addNode(createLabel("The total shown below includes the per diem of every crew who will gain Morale plus "
                                   "the cost of the entire crew's carousing.",
                                   w, -1, kSmallBlueFont));
    } else {
        stack->addNode(createLabel("No crew or officers are low enough Morale to need a visit to the spice hall at this "
                                   "time. That's a good sign they like you, Captain.",
                                   w, -1, kSmallBlueFont));
    }
    // The callback is passed even for an empty list. updateCostLine then disables the button,
    // because no ticked rows make spiceAvailable false.
    stack->addNode(buildPriceHolder(menu_selector(KVZoneSpiceHallSpiceCrew::sendOnLeave), &payButton));
    showInfoStack(stack);
    updateCostLine();
}

sg::extension::SGTableViewCell* KVZoneSpiceHallSpiceCrew::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                           unsigned int index)
{
    KVEGameCharacterModel* m = crewAt(static_cast<int>(index));
    if (m == nullptr) {
        return KVZoneSpiceHallBaseCell::create();
    }
    return crewCell(table, m, std::to_string(m->getSpirit()) + " Morale", "$" + std::to_string(m->getServiceCost()),
                    leaveLabel(m->getServiceCost()));
}

void KVZoneSpiceHallSpiceCrew::sendOnLeave(sg::SGObject*)
{
    // Ticks, money or spice may have changed since the panel was drawn, so the price and the
    // availability flag are worked out afresh before any test.
    updateCostLine();
    const auto refuseWith = [this](const char* text) {
        playSoundEffect(kRefusalSound, false);
        showNotice(text);
    };
    if (rowCount == 0) {
        refuseWith("No crew need spice.");
        return;
    }
    KVEZoneCrewResultModel* record = KVEZoneCrewResultModel::create();
    for (int i = 0; i < rowCount; ++i) {
        KVEGameCharacterModel* m = crewAt(i);
        if (m != nullptr && m->isChecked()) {
            record->getItems()->addObject(m);
        }
    }
    if (record->getItems()->count() == 0) {
        refuseWith("No crew selected for leave.");
        return;
    }
    // At least one member is ticked by now, so if the flag is false while the price is affordable,
    // spice must be what is short. With 3 spice, 4 ticked, a price of 200 and 500 credits this
    // message shows; at a price of 600 the next test refuses for credits instead.
    if (!spiceAvailable && totalCost <= currentMoney()) {
        refuseWith("Not enough spice in the hall.");
        return;
    }
    if (totalCost > currentMoney()) {
        refuseWith("Not enough credits.");
        return;
    }
    playSoundEffect(kClickSound, false);
    record->setServiceCode(4);
    record->setCost(totalCost);
    record->setValue3(static_cast<int>(record->getItems()->count()));
    record->setValue6(discountPercent);
    const sg::SGHeld heldRecord(record);
    bool left = false;
    // Two results come out of this: done tells whether the action ran through, and left whether
    // the zone accepted the leave. A refusal returns early, before the trait drift and the charge.
    const bool done = runHallAction("spice_leave", [&] {
        zoneDelegate->spiceLeaveAction(record);
        if (!record->getAvailable()) {
            return;
        }
        left = true;
        if (KVTurnProcessor* turns = turnProcessor()) {
            turns->driftCrewTrait(nullptr, kLeaveCause, true);
        }
        // Cost and value2 are read after spiceLeaveAction, so anything it changes on the record is
        // what gets charged.
        chargeAndWrite(record->getCost(), record->getValue2(), true);
    });
    // A leave the zone turned down changes nothing, the ticks included.
    if (done && !left) {
        // The zone's own reason is shown when it gives one. Returning here skips the rebuild,
        // which would reset the player's ticks to the roll's choice.
        refuseWith(record->getDetailText().empty() ? "Not enough credits." : record->getDetailText().c_str());
        return;
    }
    // The zone's state in hand is the one the leave just wrote: reading it
    // again would roll a stale day's supplies anew.
    if (done) {
        playSoundEffect(kActionSound, false);
        refreshAfterAction();
    }
    // Also reached when the action failed, so that the rows and the price are drawn again from the
    // present state. The list goes first because the panel reads rowCount.
    rebuildCrewList();
    buildInfoPanel();
    tableView->reloadData();
    tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    zoneDelegate->refreshZoneHeader();
    zoneDelegate->refreshServicePanel();
}
