// Contacts who deal in crew weapons, armour and gear: the offer with its item
// level cap, and the buy and sell lists opened over the contact screen.
#include <algorithm>
#include <string>

#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "contacts/KVZoneContactDetails.h"
#include "labels/SGLabelBMFont.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVEquipmentLists.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVFactionTexts.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVOnTop.h"

namespace {

// This is the gate for openEquipmentList: a dealer of any other kind gets no list, so a new
// equipment kind must be added here as well as to the mappings below.
bool isEquipmentService(int kind) { return kind == 21 || kind == 22 || kind == 23 || kind == 24 || kind == 41; }

// Weapons and armour dealers sell three item levels above the level reached.
bool capsAboveLevel(int kind) { return kind == 21 || kind == 23; }

// Kinds 22, 24 and 41 all fall through to Gear, and so would an unrelated kind; openEquipmentList
// has filtered those out before it asks.
KVEquipmentLists::Kind equipmentListKind(int kind)
{
    if (kind == 21) {
        return KVEquipmentLists::Kind::Weapons;
    }
    if (kind == 23) {
        return KVEquipmentLists::Kind::Armor;
    }
    return KVEquipmentLists::Kind::Gear;
}

// Used for buying only. Kinds 21, 23 and 24 share the default 100, while 22 and 41 have shops of
// their own.
int equipmentShopKind(int kind)
{
    switch (kind) {
    case 22:
        return 101;
    case 41:
        return 109;
    default:
        return 100;
    }
}

// Only these three states stop a purchase. Any other state the rules return counts as open for
// dealing.
bool blocksDealing(int state)
{
    return state == KVContactOfferLevels::kLacksEffectiveRep || state == KVContactOfferLevels::kLacksInfluence ||
           state == KVContactOfferLevels::kLacksPersonalRep;
}

}  // namespace

// The cap starts from the level really reached, not raised to 1. At level 4, kind 21 is capped at
// 7 and kind 22 at 4; at level 0 they get 3 and 0.
int KVZoneContactDetails::equipmentLevelCap(int kind)
{
    const int level = levels().currentOfferLevel(kind);
    return capsAboveLevel(kind) ? level + 3 : level;
}

// Fills the offer panel from one availability state, which decides the note, the dialog title and
// the sign of the dialog kind together. The finished column is returned to the caller, not
// attached here.
KVELinearLayer* KVZoneContactDetails::buildEquipmentOffer()
{
    const int kind = dealerKind;
    KVContactOfferLevels rules = levels();
    // With no level reached, the rules are asked about level 1, so the panel shows what the first
    // level needs instead of querying level 0.
    const int level = std::max(rules.currentOfferLevel(kind), 1);
    const int cap = equipmentLevelCap(kind);
    const int state = rules.offerAvailability(kind, level);
    const char* service = contactServiceName(kind);
    const std::string title = formatContactText("Purchase %s", service);
    setOfferTitle(title);
    KVELinearLayer* body = KVELinearLayer::create();
    // The temporary string behind c_str() lives to the end of this whole statement, so it outlasts
    // the creation of the label.
    body->addNode(createBodyLabel(formatContactText("With the %s's network of contacts, %s can buy and sell %s.",
                                                    contact->getTitle().c_str(), contact->getDisplayName().c_str(),
                                                    service)
                                      .c_str(),
                                  static_cast<float>(offerPanelWidth), -1));
    body->addNode(buildLevelTrack(kind));
    const int burn = rules.personalRepCost(kind, level);
    std::string note;
    std::string dialogTitle = title;
    // The negated kind stands for an offer that cannot be taken. Only the last branch below, where
    // nothing blocks the deal, makes it positive.
    int dialogKind = -kBuyEquipment;
    // These branches name the same states as blocksDealing. A new blocking state has to go into
    // both, or the panel and the list would disagree.
    if (state == KVContactOfferLevels::kLacksEffectiveRep) {
        note = formatContactText("The %s will only trade equipment with trusted Velmorrans. Our Effective Reputation "
                                 "is too low to justify such assistance. We must further impress either %s or %s to "
                                 "gain access to advanced equipment.",
                                 contact->getTitle().c_str(), factionName(contact->getFactionId()),
                                 contact->getDisplayName().c_str());
    } else if (state == KVContactOfferLevels::kLacksInfluence) {
        note = formatContactText("%s lacks the faction Influence required to trade equipment with a Velmorran. We can "
                                 "help the %s gain Influence through Missions or taking action in local Conflicts.",
                                 contact->getDisplayName().c_str(), contact->getTitle().c_str());
    } else if (state == KVContactOfferLevels::kLacksPersonalRep) {
        note = formatContactText("%s expects reciprocity for trading in valuable equipment, which would burn %d "
                                 "Personal Reputation. We can improve our Reputation through Missions or taking action "
                                 "in Conflicts.",
                                 contact->getDisplayName().c_str(), burn);
    } else {
        // The 2 is part of the text, unlike burn, which is read from the rules.
        note = "Each individual equipment purchase will cost 2 Personal Rep with our Contact. Selling equipment will "
               "not change our Reputation.";
        // For kind 21 at level 2 the cap is 5, so the title offers goods up to Level 5.
        dialogTitle = formatContactText("Buy and Sell up to Level %d %s", cap, service);
        dialogKind = kBuyEquipment;
    }
    // The sell kind is passed in every state, blocked or not, in line with openEquipmentList,
    // which checks availability for buying alone.
    body->addNode(showPurchaseDialog(dialogKind, rules.creditCost(kind, level), burn, rules.repRequired(kind, level),
                                     rules.influenceRequired(kind, level), 0, kSellEquipment, dialogTitle, note));
    return body;
}

void KVZoneContactDetails::openEquipmentBuyList() { openEquipmentList(true); }

void KVZoneContactDetails::openEquipmentSellList() { openEquipmentList(false); }

void KVZoneContactDetails::openEquipmentList(bool buying)
{
    const int kind = dealerKind;
    // The flag keeps a second tap from stacking another list over the first. It is not cleared in
    // this method.
    if (!isEquipmentService(kind) || equipmentListOpen) {
        return;
    }
    if (buying) {
        // The buy button may be stale: a dealer who trusts the captain with
        // no level opens no shop.
        KVContactOfferLevels rules = levels();
        // Asks with the same raised level as buildEquipmentOffer, so the panel and this check
        // judge the same offer.
        if (blocksDealing(rules.offerAvailability(kind, std::max(rules.currentOfferLevel(kind), 1)))) {
            contactSays("That equipment is beyond your reach, Captain.");
            return;
        }
    }
    KVEquipmentLists::Request request;
    request.kind = equipmentListKind(kind);
    request.characterId = 0;
    request.mode = buying ? KVEquipmentLists::kModeBuy : KVEquipmentLists::kModeSell;
    if (buying) {
        request.shopKind = equipmentShopKind(kind);
        request.maxItemLevel = equipmentLevelCap(kind);
    } else {
        // Selling does not depend on the level reached with the dealer, so no cap is worked out
        // and -1 is sent instead.
        request.shopKind = request.kind == KVEquipmentLists::Kind::Gear ? -1 : 0;
        request.maxItemLevel = -1;
    }
    request.messageTarget = this;
    // Touches are off while the list is built and put in place. Each way out after this line must
    // turn them on again, or the game would stop answering to touch.
    sg::SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    sg::SGNode* list = KVEquipmentLists::create(request, regionMap);
    // Leaves equipmentListOpen false, so the captain can try again after the notice.
    if (list == nullptr) {
        sg::SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
        showNotice(KVEquipmentLists::kListMissing);
        return;
    }
    list->setPosition(sg::SGPoint(0, 40));
    equipmentListOpen = true;
    addChild(list, kChildScreenZ);
    // It stands over this screen until it closes: Escape or Back closes it
    // alone, and nothing beneath takes a press or a key but the panel.
    kvtop::stand(list, {kvtop::Kind::Screen});
    setOpenOfferPanel(list);

    // Touches beside the list go nowhere.
    const sg::SGSize screen = sg::SGDirector::sharedDirector()->getWinSize();
    // If the image is missing, the list still opens, only without the dimmed backdrop.
    if (auto* dim = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png")) {
        dim->setContentSize(screen);
        dim->setOpacity(212);
        // The item has no callback: it takes the touch and does nothing with it.
        sg::SGMenuItemSprite* blocker = sg::SGMenuItemSprite::create(dim, nullptr, nullptr, this, nullptr);
        sg::SGMenu* menu = sg::SGMenu::create(blocker, nullptr);
        // The list stands 40 above this screen's origin, so 40 is taken off again to centre the
        // backdrop. With a height of 640 the menu is at 280 inside the list, which is 320 on this
        // screen.
        menu->setPosition(sg::SGPoint(screen.width / 2, screen.height / 2 - 40));
        // The negative order draws the backdrop behind the list's own content.
        list->addChild(menu, -1);
    }
    sg::SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
    closeOfferView();
}
