/*
 * Runs the buying side of the exchange: it turns a zone's economy values into a sorted list of
 * goods, explains the selected one and carries out its purchase. The sign of the economy value
 * decides the tab, positive for goods on offer (market mode 1) and negative for goods in demand
 * (mode 0). The market mode has to be set before the table panel is built, and the table has to
 * exist before the list is refreshed. The detail panel and its slider only quote prices; the
 * purchase plans everything again from current data, writes the result and then rebuilds the list.
 */
#include "trade/KVZoneExchangeBuy.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/Ranks.h"
#include "director/SGDirector.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVExchangeRules.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "trade/KVExchangeTexts.h"
#include "trade/KVTradeDeals.h"
#include "trade/KVZoneExchangeSell.h"
#include "ui/KVELinearLayer.h"
#include "host/KVZoneDelegate.h"

namespace {

// The market line of a rare good in demand here: contacts elsewhere sell it.
constexpr const char* kRareGoodsSuppliers =
    "Supplied by Contacts. When selling Rare Trade Goods, you will gain Rep with the local Faction and increase "
    "the Influence of Contacts in their quadrant of origin.";

constexpr int kHighlightTag = 9987;

KVEGameZoneEconModel* economyOf(KVZoneDelegate* delegate)
{
    return delegate != nullptr ? delegate->getZoneEcon() : nullptr;
}

// Gives 0 when there is no economy, the same as for a good neither supplied nor wanted, so
// refreshTable lists it on neither tab.
double econValueOf(KVZoneDelegate* delegate, int resourceId)
{
    KVEGameZoneEconModel* econ = economyOf(delegate);
    return econ != nullptr ? econ->getResourceValue(resourceId) : 0.0;
}

}  // namespace

KVZoneExchangeBuyCell* KVZoneExchangeBuyCell::create()
{
    auto* cell = new KVZoneExchangeBuyCell();
    cell->init();
    cell->autorelease();
    return cell;
}

// The screen comes back autoreleased, so a caller that keeps it must add it to a parent or retain
// it. One whose init fails is deleted directly, because it has not yet been handed to the pool.
KVZoneExchangeBuy* KVZoneExchangeBuy::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap,
                                             int blackMarketTier)
{
    auto* screen = new KVZoneExchangeBuy();
    if (!screen->init(zoneDelegate, regionMap, blackMarketTier)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The order matters: buildTablePanel picks the tab to highlight from the market mode, and
// refreshTable uses the table view without checking that it is there.
KVZoneExchangeBuy* KVZoneExchangeBuy::open(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap,
                                           int blackMarketTier, int marketMode)
{
    KVZoneExchangeBuy* screen = create(zoneDelegate, regionMap, blackMarketTier);
    if (screen != nullptr) {
        screen->setMarketMode(marketMode);
        screen->buildTablePanel();
        screen->refreshTable(marketMode);
    }
    return screen;
}

bool KVZoneExchangeBuy::init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier)
{
    return initExchange(zoneDelegate, regionMap, blackMarketTier, false);
}

// Replaces the image of the active tab only. Both tab items must already exist, and any mode other
// than 0 counts as the Purchase Cargo tab.
void KVZoneExchangeBuy::buildTablePanel()
{
    if (marketMode == 0) {
        demandTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_demand_highlight.png"));
    } else {
        buyTab->setNormalImage(sg::SGSprite::createWithSpriteFrameName("btn_buycargo_highlight.png"));
    }
    KVZoneExchangeBase::buildTablePanel();
}

// Null when nothing is selected (row -1), when the row lies beyond the current list, or when the
// entry is of another type. Callers depend on this to do nothing instead of acting on a row that
// has gone.
KVEResourcesByResourceModel* KVZoneExchangeBuy::selectedGood()
{
    if (selectedRow < 0 || rows == nullptr || selectedRow >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEResourcesByResourceModel*>(rows->objectAtIndex(static_cast<unsigned>(selectedRow)));
}

// Filters the catalogue into a plain vector, sorts that and only then fills the row array. Without
// a database or zone it still runs to the end, so the table is emptied and the empty label shown.
// The zone's economy is read afresh on the way, so an economy pointer fetched before this call
// must not be used after it.
void KVZoneExchangeBuy::refreshTable(int mode)
{
    resetDetailArea();
    // -1 means no order has been chosen yet; 3 puts the strongest supply or the strongest demand
    // first.
    if (sortMode == -1) {
        sortMode = 3;
    }
    setFilterDot();
    marketMode = mode;
    setRows(sg::SGArray::create());
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    std::vector<KVEResourcesByResourceModel*> listed;
    if (db != nullptr && zone != nullptr) {
        sg::SGArray* catalogue = gamedb::readResourcesByResources(*db, zone->getZoneType());
        // This has to come before the loop, which reads each good's value from the refreshed
        // economy.
        zoneDelegate->refreshZoneEconomy(db, currentTurn());
        const int level = tradeLawLevel();
        const int law = zoneDelegate->effectiveTradeLawRating();
        for (unsigned i = 0; catalogue != nullptr && i < catalogue->count(); ++i) {
            auto* good = dynamic_cast<KVEResourcesByResourceModel*>(catalogue->objectAtIndex(i));
            // Ids outside 1 to kResourceCount are left out before they can reach the price and
            // name lookups.
            if (good == nullptr || good->getId() < 1 || good->getId() > exchange::kResourceCount) {
                continue;
            }
            // Filter 2 keeps goods at or above the trade law level that also carry a permit
            // requirement, filter 3 keeps those below the effective law rating, and other settings
            // keep all at or above the level. If level and rating were both 3, a good with a legal
            // value of 2 would show under filter 3 only.
            const bool keep = filterMode == 2   ? good->getLegal() >= level && good->getPermit() != 0
                              : filterMode == 3 ? good->getLegal() < law
                                                : good->getLegal() >= level;
            if (!keep) {
                continue;
            }
            const double v = econValueOf(zoneDelegate, good->getId());
            // A value of exactly 0 fails both halves, so such a good appears on neither tab. A
            // value of 4 is listed in mode 1 and one of -4 in mode 0.
            if (!((v > 0 && marketMode == 1) || (v < 0 && marketMode == 0))) {
                continue;
            }
            // The cast drops the fraction, so 2.7 becomes grade 2 and -2.7 becomes -2. Both screen
            // values must be filled in before the sort, because orders 3 to 6 compare them, and
            // the row and the demand tab's price use the grade later.
            good->setScreenValue1(static_cast<int>(v));
            good->setScreenValue2(exchange::gradeBuyPrice(good->getScreenValue1(), resourceBasePrice(good->getId())));
            listed.push_back(good);
        }
    }
    const auto nameOf = [](KVEResourcesByResourceModel* g) { return std::string(resourceName(g->getId())); };
    const bool supply = marketMode == 1;
    switch (sortMode) {
    case 1:
    case 2: {
        // Descending order swaps the two goods instead of negating the result. A negated
        // comparison would return true for equal elements, which std::sort does not allow.
        const bool ascending = sortMode == 1;
        std::sort(listed.begin(), listed.end(), [&](auto* a, auto* b) {
            return ascending ? exchange::nameBefore(nameOf(a), a->getId(), nameOf(b), b->getId())
                             : exchange::nameBefore(nameOf(b), b->getId(), nameOf(a), a->getId());
        });
        break;
    }
    case 3:
    case 4: {
        // Demand values are negative, so the direction is turned round on that tab. In order 3,
        // supplies of 2 and 5 are listed as 5, 2, while demands of -2 and -5 are listed as -5, -2;
        // order 4 gives the reverse. The stable sort keeps goods of equal grade in catalogue
        // order.
        const bool descending = (sortMode == 3) == supply;
        std::stable_sort(listed.begin(), listed.end(), [descending](auto* a, auto* b) {
            return descending ? a->getScreenValue1() > b->getScreenValue1()
                              : a->getScreenValue1() < b->getScreenValue1();
        });
        break;
    }
    case 5:
    case 6: {
        // Unlike the grade order, the price order runs the same way on both tabs: 5 puts the
        // dearest first, 6 the cheapest.
        const bool descending = sortMode == 5;
        std::stable_sort(listed.begin(), listed.end(), [descending](auto* a, auto* b) {
            return descending ? a->getScreenValue2() > b->getScreenValue2()
                              : a->getScreenValue2() < b->getScreenValue2();
        });
        break;
    }
    default:
        break;
    }
    for (KVEResourcesByResourceModel* good : listed) {
        rows->addObject(good);
    }
    // Old row numbers mean nothing in the new list. The selection is cleared before the reload
    // because tableCellAtIndex marks the row that equals selectedRow.
    selectedRow = -1;
    rowCount = static_cast<int>(rows->count());
    tableView->reloadData();
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    if (emptyLabel != nullptr) {
        emptyLabel->setVisible(rowCount == 0);
    }
}

// Each tab item carries its market mode as an SGInteger user object. A sender without one gets the
// click sound and changes nothing.
void KVZoneExchangeBuy::onMarketTab(sg::SGObject* sender)
{
    playSoundEffect(kClickSound, false);
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value == nullptr) {
        return;
    }
    const int v = value->getValue();
    buyTab->setNormalImage(
        sg::SGSprite::createWithSpriteFrameName(v == 1 ? "btn_buycargo_highlight.png" : "btn_buycargo_normal.png"));
    demandTab->setNormalImage(
        sg::SGSprite::createWithSpriteFrameName(v == 1 ? "btn_demand_normal.png" : "btn_demand_highlight.png"));
    // Stores the new mode as well as rebuilding the list; the filter and sort order stay as they
    // were on the other tab.
    refreshTable(v);
}

void KVZoneExchangeBuy::onSellTab(sg::SGObject*)
{
    playSoundEffect(kClickSound, false);
    // Touch dispatching is stopped before the other screen is built, so further taps are not
    // delivered while the two change places.
    if (sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher()) {
        touches->setDispatchEvents(false);
    }
    KVZoneExchangeSell* next = KVZoneExchangeSell::create(zoneDelegate, getRegionMap(), blackMarketTier);
    if (next != nullptr) {
        // The new screen takes over this one's filter and sort order, so switching sides keeps the
        // player's settings.
        next->buildTablePanel();
        next->setFilterMode(filterMode);
        next->sortBy(sortMode, false);
    }
    replaceWith(next, kHubSellKind);
}

// ---- Prices and quantities ----

int KVZoneExchangeBuy::maxAffordableUnits(int limit)
{
    // Works on the selected row, not on a good passed in, so with no valid selection the answer is
    // 0.
    KVEResourcesByResourceModel* good = selectedGood();
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    KV2GameDataModel* data = getGameData();
    if (good == nullptr || zone == nullptr || data == nullptr || limit < 1) {
        return 0;
    }
    // The plan starts from the exact economy value, not the whole grade shown in the list. Its
    // limit caps the count, so the result is the smaller of what the limit allows and what the
    // credits reach.
    exchange::PurchaseInput in;
    in.resourceId = good->getId();
    in.basePrice = resourceBasePrice(good->getId());
    in.econValue = econValueOf(zoneDelegate, good->getId());
    in.econRating = zone->getEconRating();
    in.zoneRumor = zoneDelegate->zoneRumorType();
    in.credits = data->getMoney();
    in.limit = limit;
    return exchange::planPurchase(in).units;
}

// Runs when the slider moves, and is also called directly by showResourceDetail to fill the labels
// for the first time. It changes only the quantity and the two labels; no credits or goods move
// here.
void KVZoneExchangeBuy::onQuantityChanged(sg::SGObject* sender, unsigned int)
{
    KVEResourcesByResourceModel* good = selectedGood();
    auto* control = dynamic_cast<sg::extension::SGControlSlider*>(sender);
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    KV2GameDataModel* data = getGameData();
    if (good == nullptr || control == nullptr || zone == nullptr || data == nullptr) {
        return;
    }
    // The slider's value is fractional and is cut to whole units, so 4.9 counts as 4.
    const int q = static_cast<int>(control->getValue());
    exchange::PurchaseInput in;
    in.resourceId = good->getId();
    in.basePrice = resourceBasePrice(good->getId());
    in.econValue = econValueOf(zoneDelegate, good->getId());
    in.econRating = zone->getEconRating();
    in.zoneRumor = zoneDelegate->zoneRumorType();
    in.credits = data->getMoney();
    in.limit = q;
    const exchange::PurchasePlan plan = exchange::planPurchase(in);
    // The labels show what the credits reach; the quantity stays as chosen
    // (the purchase works out again what it can buy).
    quantity = std::max(q, 0);
    if (unitsLabel != nullptr) {
        unitsLabel->setString(exchangetext::unitsAtPrice(plan.units, plan.total).c_str());
    }
    if (priceLabel != nullptr) {
        priceLabel->setString(formatMoney(plan.total));
    }
}

void KVZoneExchangeBuy::onBuyButton(sg::SGObject*)
{
    KVEResourcesByResourceModel* good = selectedGood();
    if (good == nullptr) {
        return;
    }
    // A quantity of 0 passes this test, and buyCargo then answers it with its own notice.
    if (quantity > freeHold()) {
        showNotice("Cargo Hold Full");
        return;
    }
    buyCargo(good, quantity);
}

void KVZoneExchangeBuy::buyCargo(KVEResourcesByResourceModel* good, int units)
{
    // Zero is dealt with first because the combined test further down also catches units below 1
    // and would report a full hold.
    if (units == 0) {
        showNotice("No units requested.");
        playSoundEffect(kRefusalSound, false);
        return;
    }
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    KVEGameZoneEconModel* econ = economyOf(zoneDelegate);
    KV2GameDataModel* data = getGameData();
    CCGGameDb* db = getGameDb();
    if (good == nullptr || zone == nullptr || econ == nullptr || data == nullptr || db == nullptr) {
        return;
    }
    // The rules are checked again here: the panel's controls only showed
    // what held when it was built.
    if (marketMode != 1 || units > freeHold() || units < 1) {
        showNotice("Cargo Hold Full");
        return;
    }
    const int id = good->getId();
    exchange::PurchaseInput in;
    in.resourceId = id;
    in.basePrice = resourceBasePrice(id);
    in.econValue = econ->getResourceValue(id);
    in.econRating = zone->getEconRating();
    in.zoneRumor = zoneDelegate->zoneRumorType();
    in.credits = data->getMoney();
    in.limit = units;
    // This is the only plan marked as paying; the quotes in maxAffordableUnits and
    // onQuantityChanged leave the flag untouched.
    in.paying = true;
    // Worked out on a copy of the economy value: nothing changes until a
    // unit is actually bought.
    // The purchase sound answers the click before the units are counted: a
    // refusal for credits follows it with no sound of its own.
    playSoundEffect(kPurchaseSound, false);
    const exchange::PurchasePlan plan = exchange::planPurchase(in);
    // The refusal comes before the cargo record is made, so nothing has been written at this
    // point. A plan that reaches only some of the units asked for goes ahead with those.
    if (plan.units <= 0) {
        showNotice("Not enough Credits.");
        return;
    }
    KVEShipCargoModel* cargo = KVEShipCargoModel::create();
    cargo->setGameShipId(shipId());
    cargo->setCargoTypeId(id);
    // Raw resources, with ids up to kLastRawResource, are stored with faction 0; other goods keep
    // the faction of the zone they were bought in.
    cargo->setCargoFactionId(id > exchange::kLastRawResource ? zone->getFactionId() : 0);
    cargo->setCargoCount(plan.units);
    // The cost recorded is the full planned total, before any discount from a trade deal.
    cargo->setCargoCost(plan.total);

    KVECharacterRankModel* rank = zoneDelegate->getFactionRank();
    TradeDealOutcome deal;
    // Cargo, credits, economy, turns and rep all change inside this one step. The tally, table and
    // notices are touched only after it reports success, and the deal is captured by reference so
    // that its discount and log entries can be used then.
    const bool done = runTrade("exchange_purchase", [&] {
        gamedb::addShipCargo(*db, cargo);
        data->addMoney(-plan.total);
        // Stores the value the plan ended on, so the next purchase is priced from there.
        econ->setResourceValue(id, plan.finalValue);
        gamedb::updateGameZoneEcon(*db, econ);
        // A total of exactly 5000 brings no deal; 5001 does. The full price has been taken by now
        // and the discount is paid back: a total of 6000 with a discount of 500 takes 6000,
        // returns 500 and is reported as 5500.
        if (plan.total > 5000) {
            deal = runTradeDeal(*this, TradeDealKind::Buying, plan.total);
            if (deal.discount > 0) {
                data->addMoney(deal.discount);
            }
        }
        data->addTurns(1);
        // Rep can grow only where a faction rank exists, and the zone and planet rumors decide
        // whether the roll applies.
        if (rank != nullptr) {
            const int zoneRumor = zoneDelegate->zoneRumorType();
            const int planetRumor = zoneDelegate->planetRumorType();
            const exchange::PurchaseRepGain gain = exchange::rollPurchaseRepGain(zoneRumor, planetRumor);
            if (gain.applies) {
                rank->setRep(rank->getRep() + gain.gain);
                gamedb::updateCharacterRank(*db, rank);
            }
        }
        // Comes last so that the saved game data holds the payment, the discount and the turn
        // together.
        db->updateGameData(data);
    });
    if (!done) {
        return;
    }
    if (KVMapShipSprite* figure = shipFigure()) {
        figure->addToTally(plan.units);
    }
    if (blackMarketTier > 0) {
        refreshCreditTray();
    }
    // Has to be saved before refreshTable, whose reload can move the table.
    savedScrollOffset = tableView->getContentOffset();
    // The table's refresh reads the zone's economy afresh: the row read
    // above is gone with it.
    refreshTable(marketMode);
    econ = economyOf(zoneDelegate);
    sg::SGPoint back = savedScrollOffset;
    // A value of 0 means the purchase used up the supply and the good has left the list. The
    // offset is then moved by one row to keep the view in place: a view 400 high over twelve rows
    // of 50 has its top at -200, over eleven rows at -150.
    if (econ != nullptr && econ->getResourceValue(id) == 0) {
        back.y += rowHeight;
    }
    tableView->setContentOffset(back, false);
    for (KVEShipsLogModel* entry : deal.logEntries) {
        zoneDelegate->addLogEntry(entry);
    }
    showNotice(exchangetext::purchased(plan.units, id, plan.total - deal.discount));
    zoneDelegate->refreshZoneHeader();
}

// ---- The detail panel ----

void KVZoneExchangeBuy::showResourceDetail(int index)
{
    // Clearing first means that a bad index leaves an empty panel, not the previous good's
    // details.
    resetDetailArea();
    if (index < 0 || rows == nullptr || index >= static_cast<int>(rows->count())) {
        return;
    }
    auto* good = dynamic_cast<KVEResourcesByResourceModel*>(rows->objectAtIndex(static_cast<unsigned>(index)));
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    if (good == nullptr || zone == nullptr) {
        return;
    }
    const int id = good->getId();
    const float w = detailSize.x;
    const int unitPrice = listedPrice(good);
    KVELinearLayer* stack = KVELinearLayer::create();
    const auto text = [&](const std::string& line, const char* font) {
        if (sg::SGLabelBMFont* label = createLabel(line.c_str(), w, -1, font)) {
            stack->addNode(label);
        }
    };
    text(resourceName(id), exchangetext::kTitleFont);
    exchangetext::Verdict verdict;
    verdict.legal = good->getLegal();
    verdict.permit = good->getPermit();
    verdict.permitRank = permitRank;
    verdict.tier = blackMarketTier;
    verdict.tradeLaw = zoneDelegate->effectiveTradeLawRating();
    verdict.factionId = zone->getFactionId();
    verdict.resourceId = id;
    verdict.econValue = econValueOf(zoneDelegate, id);
    verdict.demandMode = marketMode == 0;
    // From here on the flag is only ever set, never cleared, so a single reason is enough to hide
    // the purchase controls. The notes and the description are still shown.
    bool blocked = false;
    for (const exchangetext::Line& line : exchangetext::buyVerdict(verdict, &blocked)) {
        addVerdictLine(stack, line.caption, line.text, line.font);
    }
    if (marketMode == 1 && freeHold() < 1) {
        text("Our cargo hold is overflowing with goods - we can buy no more.", exchangetext::kRedFont);
        blocked = true;
    }
    if (exchange::plagueExportBlocks(zoneDelegate->zoneRumorType(), id)) {
        addNote(stack, "Ravaged by the plague, there are no medical supplies being exported here.",
                exchangetext::kRedFont, kPlainNoteStyle, "icon_prop_pox.png");
        blocked = true;
    }
    // -1 stands for no alliance.
    if (allianceFactionId != -1) {
        addNote(stack, exchangetext::allianceNote(zone->getFactionId(), allianceFactionId, permitRank),
                exchangetext::kItalicFont, kConflictNoteStyle, "icon_conflict_tradealliance.png");
    }
    // Faction 0 has no rep to gain, so these notes are skipped there. The embargo note can appear
    // together with one of the two blockade notes, but the blockade notes exclude each other.
    if (zone->getFactionId() != 0) {
        const std::string side = factionName(zone->getFactionId());
        const std::string banner = factionSmallBannerImage(zone->getFactionId());
        if (zoneDelegate->zoneRumorType() == exchange::zonerumor::kEmbargo) {
            addNote(stack, "Due to the on-going Embargo (Rumor), profitable trades can increase our Rep with " + side + ".",
                    exchangetext::kItalicFont, kPlainNoteStyle, banner);
        }
        const int planet = zoneDelegate->planetRumorType();
        if (planet == exchange::planetrumor::kTradeBlockade) {
            addNote(stack, "As Blockade runners (Rumor), profitable trades can increase our Rep with " + side + ".",
                    exchangetext::kItalicFont, kPlainNoteStyle, banner);
        } else if (planet == exchange::planetrumor::kPlagueBlockade) {
            addNote(stack, "As Plague Blockade runners (Rumor), profitable trades can increase our Rep with " + side + ".",
                    exchangetext::kItalicFont, kPlainNoteStyle, banner);
        }
    }
    // A rare good in demand here comes from contacts elsewhere.
    const std::string market = marketMode == 1                        ? exchangetext::demandList(good, true)
                               : id >= exchange::kFirstRareResource ? kRareGoodsSuppliers
                                                                     : good->getSupplierText();
    addNote(stack, market, exchangetext::kWhiteFont, kMarketNoteStyle, "icon_prop_trade.png");
    if (!blocked && marketMode == 1) {
        const int space = freeHold();
        // maxAffordableUnits and onQuantityChanged both look up selectedRow, not index, so the two
        // must agree when this panel is built. With 20 free places and credits for 12 units, n is
        // 12.
        const int n = std::min(space, maxAffordableUnits(space));
        quantity = n;
        sg::SGNode* controls = sg::SGNode::create();
        controls->setContentSize(sg::SGSize(w, 96));
        slider = createSlider(n, 1, 1, n, std::max(n, 1), kSliderTag);
        if (slider != nullptr) {
            slider->setPosition(sg::SGPoint(w * 0.5f, 40));
            slider->setTouchPriority(-1024);
            slider->addTargetWithActionForControlEvents(this, sgcontrol_selector(KVZoneExchangeBuy::onQuantityChanged),
                                                        sg::extension::kSGControlEventValueChanged);
            controls->addChild(slider);
        }
        unitsLabel = createLabel(exchangetext::units(n).c_str(), 0, kLabelTag, exchangetext::kYellowFont);
        if (unitsLabel != nullptr) {
            unitsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
            unitsLabel->setPosition(sg::SGPoint(w * 0.5f, 0));
            controls->addChild(unitsLabel);
        }
        if (sg::SGLabelBMFont* heading = createLabel("PURCHASE", 0, kLabelTag, exchangetext::kTitleFont)) {
            heading->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            heading->setPosition(sg::SGPoint(w * 0.5f, 81));
            controls->addChild(heading);
        }
        stack->addNode(controls);
        addControlsSpacer(stack);
        sg::extension::SGScale9Sprite* holder = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            "ui_exchange_purchase_holder.png", sg::SGRect(125, 25, 5, 10));
        if (holder != nullptr) {
            holder->setContentSize(sg::SGSize(w + 20, holder->getContentSize().height));
            // Only a first figure, at the first unit's price times n; the call to
            // onQuantityChanged below replaces it with the planned total.
            priceLabel = createLabel(formatMoney(n * unitPrice), 0, kLabelTag, exchangetext::kYellowFont);
            if (priceLabel != nullptr) {
                priceLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
                priceLabel->setPosition(sg::SGPoint(w + 20 - 168, 34));
                holder->addChild(priceLabel);
            }
            sg::SGMenuItemSprite* buy =
                createButton("btn_purchase", this, menu_selector(KVZoneExchangeBuy::onBuyButton));
            sg::SGMenu* menu = sg::SGMenu::create(buy, nullptr);
            menu->setPosition(sg::SGPoint(w - 57, 30));
            menu->setTouchPriority(-1024);
            holder->addChild(menu);
            stack->addNode(holder);
        }
        // Has to wait until both labels exist. Without a slider, the figures set above stay.
        if (slider != nullptr) {
            onQuantityChanged(slider, sg::extension::kSGControlEventValueChanged);
        }
    }
    addNote(stack, resourceDescription(id), exchangetext::kWhiteFont, kDescriptionStyle, "");
    showInDetailArea(stack);
}

// ---- Rows ----

int KVZoneExchangeBuy::listedPrice(KVEResourcesByResourceModel* good)
{
    if (good == nullptr) {
        return 0;
    }
    const int id = good->getId();
    // Without a delegate there is neither rumor nor economy to ask, so the price worked out by
    // refreshTable is used.
    if (zoneDelegate == nullptr) {
        return good->getScreenValue2();
    }
    const int rumor = zoneDelegate->zoneRumorType();
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    if (marketMode == 1 && zone != nullptr) {
        // On offer: what the first unit of a purchase costs.
        return exchange::firstUnitBuyPrice(id, resourceBasePrice(id), econValueOf(zoneDelegate, id),
                                           zone->getEconRating(), rumor);
    }
    // The demand tab prices from the whole grade kept in the row, while the branch above uses the
    // exact economy value.
    return exchange::unitBuyPrice(good->getScreenValue1(), resourceBasePrice(id), rumor);
}

sg::extension::SGTableViewCell* KVZoneExchangeBuy::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                    unsigned int idx)
{
    // The cast is unchecked, so this table must hold no cells but KVZoneExchangeBuyCell.
    auto* cell = static_cast<KVZoneExchangeBuyCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVZoneExchangeBuyCell::create();
    }
    auto* good = rows != nullptr && idx < rows->count()
                     ? dynamic_cast<KVEResourcesByResourceModel*>(rows->objectAtIndex(idx))
                     : nullptr;
    if (good == nullptr) {
        return cell;
    }
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    const int id = good->getId();
    const exchange::TradeStanding standing =
        exchange::tradeStanding(good->getLegal(), good->getPermit(), permitRank,
                                zone != nullptr ? zone->getFactionId() : 0, blackMarketTier,
                                zoneDelegate != nullptr ? zoneDelegate->effectiveTradeLawRating() : 0);
    // Only an illegal standing hides the price, which is then shown as a dash; goods held back for
    // other reasons still list theirs.
    const bool withheld = standing == exchange::TradeStanding::Illegal;
    // The row lists the market's own price at the good's grade (the order
    // the table is sorted by); what a purchase pays is the detail panel's.
    const int price = exchange::unitBuyPrice(good->getScreenValue1(), resourceBasePrice(id),
                                             zoneDelegate != nullptr ? zoneDelegate->zoneRumorType() : 0);
    exchangetext::RowCell row;
    row.resourceId = id;
    row.name = resourceName(id);
    row.grade = good->getScreenValue1();
    row.priceText = withheld ? "-" : "$" + std::to_string(price);
    row.columnTop = std::string(formatMoney(resourceBasePrice(id))) + " avg";
    // The cast drops the fraction: an average of 101 gives a maximum of 181.
    row.columnBottom = std::string(formatMoney(static_cast<int>(resourceBasePrice(id) * 1.8))) + " max";
    row.legal = good->getLegal();
    row.standing = standing;
    row.withheld = withheld;
    row.selected = static_cast<int>(idx) == selectedRow;
    exchangetext::fillRowCell(*this, cell, row, tableWidth, rowHeight, priceColumnX, globalColumnX, legalColumnX,
                              nameColumnWidth);
    (void)kHighlightTag;
    return cell;
}
