// The rare trade good of the quadrant, sold by a contact by the captain's
// supply level: unit price, quantity slider and the contact's cool-down.
#include <algorithm>
#include <string>

#include "contacts/KVZoneContactDetails.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/MapLookups.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVContactOffers.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVResources.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

// Serves purchaseRareGoods twice: as the last level it tests, and as the supply level it keeps
// when none of them fails.
constexpr int kRareGoodsLevels = 8;
// Purchases above this many credits give the contact's trait a chance to show.
constexpr int kRareGoodsTraitChanceTotal = 5000;

// Turns a permit rank into its title. Every rank outside 1 to 4 reads "None", including the 0 that
// buildRareGoodsOffer uses when the good has no economy row.
const char* rareGoodsPermitName(int permit)
{
    switch (permit) {
    case 1:
        return "Spice Trader";
    case 2:
        return "Free Trader";
    case 3:
        return "Full Trader";
    case 4:
        return "Principal Trader";
    default:
        return "None";
    }
}

// The zones that want the good, as "Pop, Mining zones"; empty when none does.
std::string rareGoodsDemand(const KVEResourcesByResourceModel* good)
{
    if (good == nullptr) {
        return std::string();
    }
    // Each label ends in a comma and a space, because the end of the list is cut by exactly two
    // characters below. One column can name two zones, as the orbital one does.
    const std::pair<int, const char*> columns[] = {
        {good->getPopEcon(), "Pop, "},          {good->getFarmEcon(), "Farming, "},
        {good->getMineEcon(), "Mining, "},      {good->getRefineEcon(), "Refinery, "},
        {good->getIndustEcon(), "Industrial, "}, {good->getOrbitalEcon(), "Orbital, High Tech, "},
        {good->getLuxEcon(), "Lux Pop, "},      {good->getSmuggEcon(), "Tradeway, "},
    };
    std::string list;
    for (const auto& [value, label] : columns) {
        // Only a negative value counts as demand; zero and positive values are passed over. With
        // -1 for Pop, -3 for Mining and 0 elsewhere the list becomes "Pop, Mining, ", which ends
        // up as "Pop, Mining zones".
        if (value < 0) {
            list += label;
        }
    }
    // Without demand the list is empty, and size() - 2 would wrap around to a huge unsigned
    // position, on which erase throws.
    if (list.size() < 2) {
        return std::string();
    }
    list.erase(list.size() - 2);
    return list + " zones";
}

// Shared by the first label and by each slider change, so both read the same. Zero units are shown
// without a price, and exactly one unit takes the singular form.
std::string rareGoodsUnitsText(int units, int price)
{
    if (units == 0) {
        return "0 Units";
    }
    return formatContactText(units == 1 ? "%d Unit @ %s" : "%d Units @ %s", units, formatMoney(price));
}

}  // namespace

// The smaller of what the money buys and what the hold still takes, never below 0. With 1000
// credits, a price of 300 and room for 2 units, the money allows 3 and the hold cuts that to 2.
// The slider, its label update and the purchase all take their limit from here, so a change to the
// rule belongs in this one place.
int KVZoneContactDetails::rareGoodsMaxQuantity()
{
    // A unit price of 0 or less would divide by zero or give the good away.
    if (rareGoodsUnitPrice <= 0) {
        return 0;
    }
    KVMapShipSprite* figure = shipFigure();
    // A ship without a figure or a summary counts as having no hold, which makes the maximum 0
    // instead of reading through a null pointer.
    const int capacity =
        figure != nullptr && figure->getShipSummary() != nullptr ? figure->getShipSummary()->getHoldsCargo() : 0;
    // The load is summed from the saved cargo rows. An overfull hold would give a negative room,
    // which is raised to 0.
    const int freeHold = std::max(0, capacity - gamedb::sumShipCargoCount(*getGameDb(), shipId()));
    // The integer division drops the credits left over after the last whole unit. The outer max
    // covers a negative balance.
    return std::max(0, std::min(currentMoney() / rareGoodsUnitPrice, freeHold));
}

KVELinearLayer* KVZoneContactDetails::buildRareGoodsOffer()
{
    KVContactOfferLevels rules = levels();
    const int reached = rules.currentOfferLevel(kRareGoods);
    // Two levels are kept on purpose: requirements and state are asked for at least level 1, while
    // the price factor and the resupply time below use the level really reached, which may be 0.
    const int level = std::max(reached, 1);
    const int influence = rules.influenceRequired(kRareGoods, level);
    const int repRequired = rules.repRequired(kRareGoods, level);
    const int burn = rules.personalRepCost(kRareGoods, level);
    const int state = rules.offerAvailability(kRareGoods, level);
    const int cooldown = rareGoodsResupplyTurns(reached);
    const float w = static_cast<float>(offerPanelWidth);
    CCGGameDb* db = getGameDb();
    KVELinearLayer* body = KVELinearLayer::create();

    KVEMapQuadrantModel* quadrant = regionMap != nullptr ? regionMap->getCurrentQuadrant() : nullptr;
    KVEMapResourceQuadrantModel* rare =
        quadrant != nullptr ? gamedb::readMapResourceQuadrant(*db, quadrant->getId()) : nullptr;
    // A row with id -1 is treated like no row at all. The id and the price are cleared so that a
    // good from an earlier offer cannot linger: with a price of 0 rareGoodsMaxQuantity returns 0,
    // and with an id of 0 purchaseRareGoods refuses.
    if (rare == nullptr || rare->getId() == -1) {
        rareGoodsResourceId = 0;
        rareGoodsUnitPrice = 0;
        body->addNode(createItalicLabel(
            formatContactText("There are no %s to purchase in %s.", contactServiceName(kRareGoods),
                              quadrant != nullptr ? quadrant->getName().c_str() : "")
                .c_str(),
            w, -1));
        return body;
    }
    // The id, name and unit price are stored in members because the quantity controls and the
    // purchase read them after this method has returned.
    rareGoodsResourceId = rare->getResourceId();
    const char* name = resourceName(rareGoodsResourceId);
    // The name may be null, and building a std::string from a null pointer is undefined, so an
    // empty name stands in.
    rareGoodsName = name != nullptr ? name : "";
    // The fraction is cut off, not rounded: a base of 45 at a factor of 0.5 gives 22.5 and is sold
    // at 22. purchaseRareGoods repeats this formula, so the two must be changed together or the
    // captain pays another price than the one shown.
    rareGoodsUnitPrice = static_cast<int>(static_cast<float>(resourceBasePrice(rareGoodsResourceId)) *
                                          static_cast<float>(rareGoodsPriceFactor(reached)));
    // Points into rareGoodsName, so that member must not be assigned again while this method still
    // formats its texts.
    const char* good = rareGoodsName.c_str();

    setOfferTitle(formatContactText("Rare Trade Goods: %s", good));
    KVEResourcesByResourceModel* economy = gamedb::readResourcesByResource(*db, rareGoodsResourceId);
    const std::string icon = rareGoodsResourceId < 0 ? std::string("icon_resource_stash.png")
                                                     : formatContactText("icon_resource_%d.png", rareGoodsResourceId);
    body->addNode(createTextBlock(
        "While Rare Trade Goods are expensive to purchase and limited in quantity, they can be sold in the right "
        "Exchanges for high margin profits. In addition, when we sell Rare Trade Goods we will gain Reputation with "
        "the local faction as well as increasing the Influence of Contacts in this quadrant, the sole quadrant from "
        "which these goods originate.",
        w, -1, "fonts/kv2_font_body.fnt", 3, icon));
    const std::string demand = rareGoodsDemand(economy);
    const std::string demandLine = demand.empty()
                                       ? formatContactText("%s are in no particular demand anywhere.", good)
                                       : formatContactText("%s are in demand on %s.", good, demand.c_str());
    body->addNode(
        createTextBlock(demandLine.c_str(), w, -1, "fonts/kv2_body_small_white.fnt", 3, "icon_prop_tradelaw.png"));
    // A good without an economy row falls back to 0 for both values, and the line then names
    // permit "None" of rank 0.
    const int permit = economy != nullptr ? economy->getPermit() : 0;
    const int legal = economy != nullptr ? economy->getLegal() : 0;
    body->addNode(createTextBlock(
        formatContactText("In order to sell %s legally, we must have a %s Permit (rank %d) and trade on a system with "
                          "Trade Law %d or less. Otherwise, we must find a Black Market or indie zone.",
                          good, rareGoodsPermitName(permit), permit, legal)
            .c_str(),
        w, -1, "fonts/kv2_body_small_white.fnt", 3, "icon_prop_icon_contact_permit.png"));
    body->addNode(createTextBlock(
        formatContactText("We should be sure to purchase a full load of %s, as the %s can only supply rare trade goods "
                          "once every %s at our current level. However, as our level increases we will have access "
                          "to more stock and the price per unit will be reduced.",
                          good, contact->getTitle().c_str(), formatDuration(cooldown, false))
            .c_str(),
        w, -1, "fonts/font_kv2_body_small_gold.fnt", 3, "icon_prop_duration.png"));
    body->addNode(buildLevelTrack(kRareGoods));

    std::string note;
    std::string title = "Rare Trade Goods";
    // As in the black market offer, the kind stays negative until every obstacle has been ruled
    // out. The checks stop at the first hit, so a contact who is still cooling down reports only
    // that, even when reputation is lacking too.
    int kind = -kRareGoods;
    const int turn = currentTurn();
    // The stored turn is the first one on which the contact sells again. With 120 stored, turn 119
    // is refused with one turn left to wait, and turn 120 is open.
    if (contact->getContactUsedTurn() > turn) {
        note = formatContactText("%s's access to rare trade good supply is limited. We will not be able to purchase "
                                 "more %s for another %s.",
                                 contact->getFullName().c_str(), good,
                                 formatDuration(contact->getContactUsedTurn() - turn, false));
    } else if (state == KVContactOfferLevels::kLacksEffectiveRep) {
        note = formatContactText("The %s only allow trusted Velmorrans access to their closely guarded supply of %s. "
                                 "Our Effective Reputation is too low to justify access. We must further impress "
                                 "either %s or %s to gain access to these rare trade goods.",
                                 contact->getTitle().c_str(), good, factionName(contact->getFactionId()),
                                 contact->getDisplayName().c_str());
    } else if (state == KVContactOfferLevels::kLacksInfluence) {
        note = formatContactText("%s lacks the faction Influence required to procure a valuable amount of %s for "
                                 "sale. We can help the %s gain Influence through Missions or taking action in local "
                                 "Conflicts.",
                                 contact->getDisplayName().c_str(), good, contact->getTitle().c_str());
    } else if (state == KVContactOfferLevels::kLacksPersonalRep) {
        note = formatContactText("%s expects reciprocity for procuring valuable amounts of %s, which would burn %d "
                                 "Personal Reputation. We can improve our Reputation through Missions or taking action "
                                 "in Conflicts.",
                                 contact->getDisplayName().c_str(), good, burn);
    } else {
        title = formatContactText("Purchase %s?", good);
        kind = kRareGoods;
    }

    // The price handed over is that of a single unit; the total depends on the slider and is
    // worked out in buildRareGoodsQuantity and updateUnitsLabel.
    body->addNode(showPurchaseDialog(kind, rareGoodsUnitPrice, burn, repRequired, influence, rareGoodsResourceId, 0,
                                     title, note));
    return body;
}

// Builds the slider with its two labels and the purchase button. It relies on buildRareGoodsOffer
// having set the name and the unit price, and it leaves the chosen amount in rareGoodsQuantity,
// which purchaseRareGoods reads.
sg::SGNode* KVZoneContactDetails::buildRareGoodsQuantity(int kind)
{
    const float W = static_cast<float>(offerPanelWidth);
    // The controls take half the panel but stop growing at 500: a panel of 800 gives 400, one of
    // 1200 gives 500.
    const float s = std::min(W / 2, 500.0f);
    // The slider starts at the most the money and the hold allow.
    rareGoodsQuantity = rareGoodsMaxQuantity();
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(0);

    sg::SGNode* controls = sg::SGNode::create();
    controls->setContentSize(sg::SGSize(s, 96));
    // The upper end is held at 1 or more, so the slider still has a range when nothing can be
    // bought. Moving it then has no effect, because updateUnitsLabel clamps the value back to 0.
    sg::extension::SGControlSlider* slider = createSlider(rareGoodsQuantity, 0, 0, std::max(rareGoodsQuantity, 1),
                                                          rareGoodsQuantity, kRareGoodsSliderTag);
    // If no slider could be made, the quantity simply stays at the maximum set above, and the
    // labels show that amount.
    if (slider != nullptr) {
        slider->setPosition(sg::SGPoint(W / 2, 40));
        slider->setTouchPriority(-1025);
        slider->addTargetWithActionForControlEvents(this, sgcontrol_selector(KVZoneContactDetails::updateUnitsLabel),
                                                    sg::extension::kSGControlEventValueChanged);
        controls->addChild(slider, 1, kRareGoodsSliderTag);
    }
    unitsLabel = createLabel(rareGoodsUnitsText(rareGoodsQuantity, rareGoodsUnitPrice).c_str(), 0, -1,
                             "fonts/font_kv2_yellow.fnt");
    unitsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
    unitsLabel->setPosition(sg::SGPoint(W / 2, 0));
    controls->addChild(unitsLabel, 1);
    sg::SGLabelBMFont* heading =
        createLabel(formatContactText("Purchase: %s", rareGoodsName.c_str()).c_str(), 0, -1,
                    "fonts/font_kv2_modal_title.fnt");
    heading->setPosition(sg::SGPoint(W / 2, 81));
    controls->addChild(heading, 1);
    layout->addNode(controls);
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        layout->addNode(spacer);
    }

    // The holder of the total and the purchase button, s + 20 wide and
    // centred in the row; the label and the menu stand in its frame.
    sg::SGNode* holderRow = sg::SGNode::create();
    // Lower left corner of the frame. With W = 800 and s = 400 the frame is 420 wide and starts at
    // x = 190. It is worked out without the sprite, so the label and the button keep their places
    // even if the frame image is not found.
    const sg::SGPoint holderOrigin(W / 2 - (s + 20) / 2, 5);
    // Stands in for the frame's height when its image is not found, so the row still takes up
    // space in the layout.
    float holderHeight = 64;
    if (auto* holder = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_exchange_purchase_holder.png",
                                                                              sg::SGRect(125, 25, 5, 10))) {
        // The natural height is read before the size is changed, so the frame is stretched in
        // width only.
        holderHeight = holder->getContentSize().height;
        holder->setContentSize(sg::SGSize(s + 20, holderHeight));
        holder->setAnchorPoint(sg::SGPoint(0.5f, 0));
        holder->setPosition(sg::SGPoint(W / 2, 5));
        holderRow->addChild(holder);
    }
    totalPriceLabel =
        createLabel(formatMoney(rareGoodsQuantity * rareGoodsUnitPrice), 0, -1, "fonts/font_kv2_yellow.fnt");
    // Anchored at its right edge, so a longer sum grows to the left and away from the button. In
    // the example above it ends at x = 442, with the button's menu placed at 533.
    totalPriceLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
    totalPriceLabel->setPosition(sg::SGPoint(holderOrigin.x + s - 148, holderOrigin.y + 34));
    holderRow->addChild(totalPriceLabel, 1);
    // A negative kind, meaning a blocked offer, makes the last argument false.
    sg::SGMenuItemSprite* buy =
        createButton("btn_purchase", this, menu_selector(KVZoneContactDetails::onPurchaseButton), kind, kind > 0);
    sg::SGMenu* menu = sg::SGMenu::create(buy, nullptr);
    menu->alignItemsHorizontallyWithPadding(15);
    menu->setPosition(sg::SGPoint(holderOrigin.x + s - 57, holderOrigin.y + 30));
    menu->setTouchPriority(-1025);
    holderRow->addChild(menu, 1);
    holderRow->setContentSize(sg::SGSize(W, holderHeight + 5));
    layout->addNode(holderRow);
    // Runs the handler once by hand, so the starting value passes through the same clamp as a
    // later move of the slider. Both labels have to exist by now, or this first refresh would skip
    // them.
    if (slider != nullptr) {
        updateUnitsLabel(slider, sg::extension::kSGControlEventValueChanged);
    }
    // Comes last because the height counts the rows added so far; placed earlier, it would put the
    // layout too low.
    layout->setPosition(sg::SGPoint(5, static_cast<float>(layout->getTotalHeight()) + 48));
    return layout;
}

void KVZoneContactDetails::updateUnitsLabel(sg::SGObject* sender, unsigned int)
{
    // The handler receives a plain object. The cast gives nullptr for a null sender or one of
    // another type, and the quantity is then left as it was.
    auto* slider = dynamic_cast<sg::extension::SGControlSlider*>(sender);
    if (slider == nullptr) {
        return;
    }
    // The slider's value is fractional and is cut down to whole units, so 7.9 counts as 7. The
    // limit is worked out anew on each change, and since it is never negative, std::clamp gets a
    // valid range.
    rareGoodsQuantity = std::clamp(static_cast<int>(slider->getValue()), 0, rareGoodsMaxQuantity());
    if (unitsLabel != nullptr) {
        unitsLabel->setString(rareGoodsUnitsText(rareGoodsQuantity, rareGoodsUnitPrice).c_str());
    }
    if (totalPriceLabel != nullptr) {
        totalPriceLabel->setString(formatMoney(rareGoodsQuantity * rareGoodsUnitPrice));
    }
}

// Refuses first on money, then on space, then on the contact's terms, and changes nothing until
// all three have passed. The quantity is the one last stored by the slider handler.
void KVZoneContactDetails::purchaseRareGoods()
{
    // The offer may be stale: the level, the supply, the price, the money and
    // the hold are all taken again.
    KVContactOfferLevels rules = levels();
    const int reached = rules.currentOfferLevel(kRareGoods);
    const int state = rules.offerAvailability(kRareGoods, std::max(reached, 1));
    const int turnNow = currentTurn();
    if (rareGoodsResourceId > 0) {
        // Must stay the same formula as in buildRareGoodsOffer. If the level has changed since the
        // offer was drawn, the new price applies and may push the total above the money at hand.
        rareGoodsUnitPrice = static_cast<int>(static_cast<float>(resourceBasePrice(rareGoodsResourceId)) *
                                              static_cast<float>(rareGoodsPriceFactor(reached)));
    }
    const int quantity = rareGoodsQuantity;
    // Multiplied in 64 bits, so a large quantity at a high price cannot overflow before it is
    // compared with the money. Once it has passed that test it fits an int again, which makes the
    // cast for the paid amount lossless.
    const long long total = static_cast<long long>(quantity) * rareGoodsUnitPrice;
    if (rareGoodsResourceId <= 0 || quantity <= 0 || rareGoodsUnitPrice <= 0 || total > currentMoney()) {
        contactSays("You cannot afford this trade, Captain");
        return;
    }
    // The money is known to cover the quantity at this point, so only the free hold can still make
    // the maximum smaller. That is why the reply speaks of the hold alone.
    if (quantity > rareGoodsMaxQuantity()) {
        contactSays("Your hold cannot take that much, Captain.");
        return;
    }
    // These are the same four obstacles that keep the kind negative in buildRareGoodsOffer. An
    // obstacle added there has to be added here as well, or a stale dialog could still buy.
    if (contact->getContactUsedTurn() > turnNow ||
        state == KVContactOfferLevels::kLacksEffectiveRep || state == KVContactOfferLevels::kLacksInfluence ||
        state == KVContactOfferLevels::kLacksPersonalRep) {
        contactSays("I have nothing to sell you now, Captain.");
        return;
    }
    const int paid = static_cast<int>(total);
    // All changes to the save and to the models are made inside this block. It captures locals by
    // reference, so it has to run before this method returns.
    const bool done = runPurchase("rare_goods", [&] {
        // Logged under turnNow, the turn on which the deal was struck, and not the one reached
        // after the trade has used its turn.
        addEventEntry(KVEShipsLogModel::createEntry(
            turnNow, 8,
            formatContactText("Purchased %d units of %s for %s.", quantity, rareGoodsName.c_str(), formatMoney(paid)),
            "Rare Trade Goods"));
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        cargo->setGameShipId(shipId());
        cargo->setCargoTypeId(rareGoodsResourceId);
        cargo->setCargoFactionId(0);
        cargo->setCargoCount(quantity);
        // The cost stored is that of the whole lot: 10 units at 300 are saved as 3000, not as 300.
        cargo->setCargoCost(paid);
        gamedb::addShipCargo(*getGameDb(), cargo);
        // The figure's tally grows by the same count as the new cargo row, so the two do not drift
        // apart.
        if (KVMapShipSprite* figure = shipFigure()) {
            figure->addToTally(quantity);
        }
        if (KV2GameDataModel* data = getGameData()) {
            // The money was checked above; the max keeps the balance from going below 0 in any
            // case.
            data->setMoney(std::max(0, data->getMoney() - paid));
            data->addTurns(1);
        }
        writeGameData();
        // Starts at the top level and drops to the one before the first that is not available.
        // With levels 1 to 3 open and 4 closed the supply is 3; with all eight open it stays 8.
        // The rules are asked again here, after the money and the turn have changed.
        int supply = kRareGoodsLevels;
        for (int level = 1; level <= kRareGoodsLevels; ++level) {
            if (levels().offerAvailability(kRareGoods, level) != KVContactOfferLevels::kAvailable) {
                supply = level - 1;
                break;
            }
        }
        // The turn is asked again because the trade itself has just added one; turnNow would start
        // the cool-down from before the trade. The sum is the turn that buildRareGoodsOffer
        // compares with.
        contact->setContactUsedTurn(currentTurn() + rareGoodsResupplyTurns(supply));
        chargeOffer(kRareGoods, 0, 0, 0);
    });
    // After a failed purchase the method leaves at once: no trait chance, no commit, and the offer
    // view is not closed.
    if (!done) {
        return;
    }
    // The limit itself does not count: a purchase of 5000 gives no chance, one of 5001 does.
    if (paid > kRareGoodsTraitChanceTotal) {
        learnContactTrait();
    }
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    // Built again because the purchase has changed the money and the contact's cool-down, on which
    // the offers depend.
    buildServiceList();
    closeOfferView();
}
