/*
 * Lists the ship's cargo at a zone's exchange or black market, prices it and sells it, one row at
 * a time or as a Sell All run. refreshTable loads the catalogue and the zone economy, then
 * rebuildRows turns the hold into filtered, sorted rows whose screen values the cells draw. Both
 * selling paths ask saleRefusal first and then go through sellCargo, which writes the sale in one
 * runTrade block. The member quantity is shared by two panels: units to sell when a row is
 * selected, minimum demand when selectedRow is -1.
 */
#include "trade/KVZoneExchangeSell.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "models/crew/KVERetainedMember.h"
#include "rules/KVExchangeRules.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "trade/KVExchangeTexts.h"
#include "trade/KVTradeConsequences.h"
#include "trade/KVTradeDeals.h"
#include "trade/KVZoneExchangeBuy.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVCargoTable.h"
#include "ui/KVELinearLayer.h"
#include "host/KVZoneDelegate.h"

namespace {

// The conflict reads filter by these codes, so they have to match the type numbers stored with the
// conflicts.
constexpr int kBanConflictType = 1;
constexpr int kWarConflictType = 2;
constexpr int kGoodTraitLog = 16;

// The sign carries the meaning: below zero the zone wants the good, and the further below, the
// stronger the demand, while saleRefusal reads a value above zero as no demand. A missing delegate
// or economy gives 0, which callers cannot tell from a real 0.
double econValue(KVZoneDelegate* delegate, int resourceId)
{
    KVEGameZoneEconModel* econ = delegate != nullptr ? delegate->getZoneEcon() : nullptr;
    return econ != nullptr ? econ->getResourceValue(resourceId) : 0.0;
}

// Answers null for an index outside the list, which lets callers pass selectedRow straight in even
// when it is -1 for no selection. The list keeps ownership, so the pointer is good no longer than
// the list holds the row.
KVEShipCargoModel* cargoAt(sg::SGArray* list, int index)
{
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEShipCargoModel*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

const char* demandGradeText(int demand) { return exchangeDemandGradeLabel(demand); }

}  // namespace

KVZoneExchangeSellCell* KVZoneExchangeSellCell::create()
{
    auto* cell = new KVZoneExchangeSellCell();
    cell->init();
    cell->autorelease();
    return cell;
}

// The screen comes back autoreleased, so the caller must attach or retain it to keep it. When init
// fails, the half-built screen is deleted at once and null is returned, and open passes that null
// on.
KVZoneExchangeSell* KVZoneExchangeSell::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap,
                                               int blackMarketTier)
{
    auto* screen = new KVZoneExchangeSell();
    if (!screen->init(zoneDelegate, regionMap, blackMarketTier)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVZoneExchangeSell* KVZoneExchangeSell::open(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap,
                                             int blackMarketTier)
{
    KVZoneExchangeSell* screen = create(zoneDelegate, regionMap, blackMarketTier);
    if (screen != nullptr) {
        // The panel has to exist before the rows are filled, because rebuildRows ends by reloading
        // tableView. Filter 1 keeps the whole hold, and a sort mode of -1 means no choice yet,
        // which refreshTable turns into 3, strongest demand first.
        screen->buildTablePanel();
        screen->setFilterMode(1);
        screen->sortBy(-1, false);
    }
    return screen;
}

// Setting null gives up the screen's hold on the catalogue, so the list does not outlive the
// screen through it.
KVZoneExchangeSell::~KVZoneExchangeSell() { setCatalogue(nullptr); }

bool KVZoneExchangeSell::init(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap, int blackMarketTier)
{
    return initExchange(zoneDelegate, regionMap, blackMarketTier, true);
}

void KVZoneExchangeSell::setCatalogue(sg::SGArray* list) { retainMember(resourceCatalogue, list); }

// The row found belongs to resourceCatalogue and may be altered in place by rebuildRows. Do not
// keep the pointer across refreshTable, which swaps the list for a new one.
KVEResourcesByResourceModel* KVZoneExchangeSell::catalogueRow(int resourceId)
{
    if (resourceCatalogue == nullptr) {
        return nullptr;
    }
    // The catalogue is read in id order, one row a good; an id it does not
    // hold is a damaged cargo row and finds nothing.
    for (unsigned i = 0; i < resourceCatalogue->count(); ++i) {
        auto* good = dynamic_cast<KVEResourcesByResourceModel*>(resourceCatalogue->objectAtIndex(i));
        if (good != nullptr && good->getId() == resourceId) {
            return good;
        }
    }
    return nullptr;
}

// Switches to the buying screen. The tapped item carries the market mode as an integer in its user
// object; a sender without one ends the method after the click sound, with the screen unchanged.
void KVZoneExchangeSell::onMarketTab(sg::SGObject* sender)
{
    playSoundEffect(kClickSound, false);
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value == nullptr) {
        return;
    }
    if (sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher()) {
        // Touches are cut off before the next screen is built, so a second tap cannot start
        // another switch while this one is under way.
        touches->setDispatchEvents(false);
    }
    KVZoneExchangeBuy* next = KVZoneExchangeBuy::create(zoneDelegate, getRegionMap(), blackMarketTier);
    if (next != nullptr) {
        // The order matches open: the panel first, then filter and sort. The current filter and
        // sort are handed over, so the player finds the buying table arranged as this one was.
        next->setMarketMode(value->getValue());
        next->buildTablePanel();
        next->setFilterMode(filterMode);
        next->sortBy(sortMode, false);
    }
    replaceWith(next, kHubBuyKind);
}

// ---- Rows ----

void KVZoneExchangeSell::refreshTable()
{
    if (sortMode == -1) {
        sortMode = 3;
    }
    setFilterDot();
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    // Catalogue and economy are refreshed before the rows are rebuilt, because a row's standing,
    // value and price are worked out from them. Without a database or a zone the previous
    // catalogue stays in use.
    if (db != nullptr && zone != nullptr) {
        setCatalogue(gamedb::readResourcesByResources(*db, zone->getZoneType()));
        zoneDelegate->refreshZoneEconomy(db, currentTurn());
    }
    rebuildRows(true);
    // Read after rebuildRows, so that the offset belongs to the reloaded table.
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
    showSellAllPanel();
}

// Reads the hold from the database again and derives the rows from it. A full rebuild also applies
// the plague rule and the substitute value for goods without demand; the short form used after a
// sale leaves both out and drops the selection instead.
void KVZoneExchangeSell::rebuildRows(bool full)
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* cargo = db != nullptr ? gamedb::readShipCargos(*db, shipId()) : nullptr;
    const int read = cargo != nullptr ? static_cast<int>(cargo->count()) : 0;
    const int level = tradeLawLevel();
    const int law = zoneDelegate != nullptr ? zoneDelegate->effectiveTradeLawRating() : 0;
    const int zoneRumor = zoneDelegate != nullptr ? zoneDelegate->zoneRumorType() : 0;
    const int planetRumor = zoneDelegate != nullptr ? zoneDelegate->planetRumorType() : 0;
    const bool plague = zoneRumor == exchange::zonerumor::kFirstInfections ||
                        zoneRumor == exchange::zonerumor::kCrimsonPox ||
                        planetRumor == exchange::planetrumor::kPlagueBlockade;
    std::vector<KVEShipCargoModel*> listed;
    for (int i = 0; i < read; ++i) {
        auto* row = dynamic_cast<KVEShipCargoModel*>(cargo->objectAtIndex(static_cast<unsigned>(i)));
        if (row == nullptr) {
            continue;
        }
        KVEResourcesByResourceModel* good = catalogueRow(row->getCargoTypeId());
        // A row whose good is unknown is logged and left out, so the code below can rely on a
        // catalogue entry.
        if (good == nullptr) {
            sg::SGLog("The hold's cargo row %d names the unknown good %d; it is not traded.", row->getId(),
                      row->getCargoTypeId());
            continue;
        }
        const int id = row->getCargoTypeId();
        // During a plague both medicines become easier to trade: legality is raised to the zone's
        // level when it is below, say from 20 to 35, and the permit falls to 0. Hold row and
        // catalogue row are changed together because the filter reads the first, while
        // tableCellAtIndex and saleRefusal read the second. The change is made on the models;
        // nothing here writes it to the database.
        if (full && plague && (id == exchange::kBasicMedicines || id == exchange::kAdvancedMedicines)) {
            if (row->getLegal() < level) {
                row->setLegal(level);
                good->setLegal(level);
            }
            row->setPermit(0);
            good->setPermit(0);
        }
        // Filter 2 keeps goods that are legal here but need a permit, filter 3 those below the
        // legal level, and other modes keep the lot. With a level of 40, a good of legality 40 and
        // permit 2 passes filter 2, one of legality 39 passes filter 3, and one of 40 with permit
        // 0 passes neither.
        const bool keep = filterMode == 2   ? row->getLegal() >= level && row->getPermit() != 0
                          : filterMode == 3 ? row->getLegal() < (full ? level : law)
                                            : true;
        if (!keep) {
            continue;
        }
        double v = econValue(zoneDelegate, good->getId());
        // A good that carries economic weight but has a value of 0 in this zone counts as 10, so
        // it sorts among the supplied goods instead of next to the wanted ones. The price is not
        // touched by this, as unitSellPrice reads the economy itself.
        if (full && good->getEconWeight() > 0 && v == 0) {
            v = 10;
        }
        // The cast drops the fraction, so -2.7 and -2.1 both become -2 and tie in the demand sort.
        // The second value is the unit price that the cells and the Sell All order use later.
        row->setScreenValue1(static_cast<int>(v));
        row->setScreenValue2(unitSellPrice(row));
        listed.push_back(row);
    }
    const auto nameOf = [](KVEShipCargoModel* r) { return std::string(resourceName(r->getCargoTypeId())); };
    if (sortMode == 1 || sortMode == 2) {
        const bool ascending = sortMode == 1;
        std::sort(listed.begin(), listed.end(), [&](auto* a, auto* b) {
            // The cargo id settles equal names, as two rows can hold the same good from different
            // makers. Descending order swaps the arguments rather than negating the result, since
            // a comparison that answered true for equal rows would break std::sort.
            return ascending ? exchange::nameBefore(nameOf(a), a->getId(), nameOf(b), b->getId())
                             : exchange::nameBefore(nameOf(b), b->getId(), nameOf(a), a->getId());
        });
    } else if (sortMode == 3 || sortMode == 4) {
        const bool ascending = sortMode == 3;
        // The sort is stable, so goods of equal value keep the order in which the hold was read.
        // Ascending puts the most negative value, the strongest demand, on top.
        std::stable_sort(listed.begin(), listed.end(), [ascending](auto* a, auto* b) {
            return ascending ? a->getScreenValue1() < b->getScreenValue1()
                             : a->getScreenValue1() > b->getScreenValue1();
        });
    }
    // A new array takes the place of the old one, which can free the models listed before. A
    // pointer taken from rows earlier must not be used after this unless something else holds the
    // model.
    setRows(sg::SGArray::create());
    for (KVEShipCargoModel* row : listed) {
        rows->addObject(row);
    }
    rowCount = static_cast<int>(rows->count());
    if (!full) {
        // Row numbers may have shifted after a sale. Clearing the selection also makes
        // onQuantityChanged read the slider as a minimum demand again.
        selectedRow = -1;
    }
    tableView->reloadData();
    // The number of rows read from the database, not the filtered number, tells an empty hold from
    // a filter that matched nothing.
    if (emptyLabel != nullptr) {
        emptyLabel->setString(read == 0 ? "Captain, the cargo hold is empty again."
                                        : "There are no resources under this filter setting.");
        emptyLabel->setVisible(rowCount == 0);
    }
}

// Rebuilds the list after a sale and, when asked, books the turn it costs. showSaleReport passes
// false for the panel because it is about to put its own report in the detail area.
void KVZoneExchangeSell::refreshAfterSale(bool updatePanel, bool bookTurn)
{
    rebuildRows(false);
    KV2GameDataModel* data = getGameData();
    if (bookTurn && data != nullptr) {
        // The turn is written in a block of its own, apart from the sale, so a Sell All run that
        // sold several rows books a single turn here.
        runTrade("exchange_sale_turn", [&] {
            data->addTurns(1);
            getGameDb()->updateGameData(data);
        });
    }
    if (zoneDelegate != nullptr) {
        zoneDelegate->refreshZoneHeader();
    }
    if (blackMarketTier > 0) {
        refreshCreditTray();
    }
    if (updatePanel) {
        showSellAllPanel();
    }
}

// Dresses one cell from the values rebuildRows left on the row. The static cast relies on the
// table handing back cells that this method created. An index with no row returns the cell as it
// is.
sg::extension::SGTableViewCell* KVZoneExchangeSell::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                     unsigned int idx)
{
    auto* cell = static_cast<KVZoneExchangeSellCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVZoneExchangeSellCell::create();
    }
    KVEShipCargoModel* row = cargoAt(rows, static_cast<int>(idx));
    if (row == nullptr) {
        return cell;
    }
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    const int id = row->getCargoTypeId();
    // The good's standing is the catalogue's, which holds what the zone's
    // rumours make of it; the legality figure is the hold's row's own.
    KVEResourcesByResourceModel* good = catalogueRow(id);
    const int legal = good != nullptr ? good->getLegal() : row->getLegal();
    const int permit = good != nullptr ? good->getPermit() : row->getPermit();
    const exchange::TradeStanding standing =
        exchange::tradeStanding(legal, permit, permitRank,
                                zone != nullptr ? zone->getFactionId() : 0, blackMarketTier,
                                zoneDelegate != nullptr ? zoneDelegate->effectiveTradeLawRating() : 0);
    const bool withheld = standing == exchange::TradeStanding::Illegal;
    const int price = row->getScreenValue2();
    // Keeps the division below from meeting a zero when a row has no units.
    const int count = std::max(1, row->getCargoCount());
    // The whole hold's profit as the sale of it brings it; the unit figure
    // is that profit shared out, truncated, so it is not multiplied back.
    const long long total = static_cast<long long>(row->getCargoCount()) * price - row->getCargoCost();
    // The cost is that of the whole row, so it is subtracted once and not per unit. Three units at
    // $10 that cost 32 together give a total of -2; the unit share truncates to 0, and the minus
    // sign on it comes from the total.
    const int perUnit = static_cast<int>(total / count);
    exchangetext::RowCell cellRow;
    cellRow.resourceId = id;
    cellRow.name = resourceName(id);
    cellRow.unitsText = cargotable::unitsText(row->getCargoCount(), false);
    // The price level of a sale shows demand only: a zone that supplies the
    // good, or neither wants nor supplies it, shows the lowest level.
    cellRow.grade = std::min(0, static_cast<int>(econValue(zoneDelegate, id)));
    cellRow.priceText = withheld ? "-" : "$" + std::to_string(price);
    // Both figures bear the sign of the sale's own profit: a loss smaller
    // than the units held still shows as one on the unit figure.
    const std::string sign = total < 0 ? "-" : "";
    cellRow.columnTop = sign + formatMoney(std::abs(perUnit)) + "/unit";
    // The total is 64 bits wide but is formatted as an int, so larger amounts are capped at
    // INT_MAX instead of wrapping.
    const int wholeProfit = static_cast<int>(std::min<long long>(std::llabs(total), INT_MAX));
    cellRow.columnBottom = sign + formatMoney(wholeProfit) + "/total";
    cellRow.bottomRed = total < 0;
    cellRow.legal = row->getLegal();
    cellRow.standing = standing;
    cellRow.withheld = withheld;
    cellRow.selected = static_cast<int>(idx) == selectedRow;
    // Goods past the raw resources pass their maker's faction, with a negative id raised to 0; raw
    // goods pass -1.
    cellRow.bannerFaction = id > exchange::kLastRawResource ? std::max(0, row->getCargoFactionId()) : -1;
    cellRow.legalIconInset = 9;
    exchangetext::fillRowCell(*this, cell, cellRow, tableWidth, rowHeight, priceColumnX, globalColumnX, legalColumnX,
                              nameColumnWidth);
    return cell;
}

// ---- Prices ----

int KVZoneExchangeSell::unitSellPrice(KVEShipCargoModel* row)
{
    // A null row or a good missing from the catalogue is priced at 0, so callers may pass an
    // unchecked row. The list, the detail panel and the sale itself call this method, which keeps
    // the shown price and the paid price on one formula.
    if (row == nullptr) {
        return 0;
    }
    KVEResourcesByResourceModel* good = catalogueRow(row->getCargoTypeId());
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    if (good == nullptr) {
        return 0;
    }
    exchange::SaleInput in;
    in.resourceId = row->getCargoTypeId();
    in.basePrice = resourceBasePrice(good->getId());
    in.econValue = econValue(zoneDelegate, good->getId());
    in.econWeight = good->getEconWeight();
    in.makerFaction = row->getCargoFactionId();
    in.zoneFaction = zone != nullptr ? zone->getFactionId() : 0;
    in.tier = blackMarketTier;
    in.zoneRumor = zoneDelegate != nullptr ? zoneDelegate->zoneRumorType() : 0;
    return exchange::unitSellPrice(in);
}

// Both sliders report here. The cast drops the slider's fraction, and selectedRow tells which
// panel is showing, so it must be up to date before a slider can move.
void KVZoneExchangeSell::onQuantityChanged(sg::SGObject* sender, unsigned int)
{
    auto* control = dynamic_cast<sg::extension::SGControlSlider*>(sender);
    if (control == nullptr) {
        return;
    }
    quantity = static_cast<int>(control->getValue());
    if (selectedRow == -1) {
        // The Sell All panel's minimum demand.
        if (quantity >= 0 && quantity <= 10 && unitsLabel != nullptr) {
            unitsLabel->setString(demandGradeText(quantity));
            CCGGameDb* db = getGameDb();
            const int value = quantity;
            // Deleting before inserting leaves one stored row for this key. showSellAllPanel reads
            // it back, so the choice outlasts the panel.
            recordChoice("exchange_minimum_demand", [&] {
                db->deleteGameState(kMinimumDemandState);
                db->insertGameState(kMinimumDemandState, value);
            });
        }
        return;
    }
    KVEShipCargoModel* row = cargoAt(rows, selectedRow);
    if (unitsLabel != nullptr) {
        unitsLabel->setString(exchangetext::units(quantity).c_str());
    }
    if (priceLabel != nullptr) {
        // This preview is units times price. Trait bonuses, deals and the gold extra are settled
        // later in sellCargo and can make the credited sum differ.
        priceLabel->setString(formatMoney(quantity * unitSellPrice(row)));
    }
}

// Sells from the detail panel. Unlike a Sell All run it accepts a sale at a loss, because
// sellCargo turns unprofitable rows down only when fromSellAll is set.
void KVZoneExchangeSell::onSellButton(sg::SGObject*)
{
    KVEShipCargoModel* row = cargoAt(rows, selectedRow);
    if (row == nullptr) {
        return;
    }
    if (quantity == 0) {
        showNotice("No units offered for sale.");
        playSoundEffect(kRefusalSound, false);
        return;
    }
    // The rules hold again here, whatever the panel's button showed.
    const std::string refusal = saleRefusal(row, false);
    if (!refusal.empty()) {
        showNotice(refusal);
        playSoundEffect(kRefusalSound, false);
        return;
    }
    // The clamp ties the slider's figure to the row, so a request for 12 out of 9 units sells 9.
    sellCargo(row, std::clamp(quantity, 1, row->getCargoCount()), false);
}

// ---- Selling ----

int KVZoneExchangeSell::captainFaction()
{
    // Without a ship figure or a captain the answer is faction 0.
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    return captain != nullptr ? captain->getFactionId() : 0;
}

// Carries out one sale: price and profit are fixed first, then the database work runs in one
// block, and the row, the logs and the notice follow once it has succeeded. Returns the profit,
// which can be zero or negative for a single sale, or 0 when a check or the block fails. With
// fromSellAll set it skips the refresh and leaves that to the end of the run.
int KVZoneExchangeSell::sellCargo(KVEShipCargoModel* row, int units, bool fromSellAll)
{
    playSoundEffect(kSaleSound, false);
    KVEResourcesByResourceModel* good = row != nullptr ? catalogueRow(row->getCargoTypeId()) : nullptr;
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    KVEGameZoneEconModel* econ = zoneDelegate != nullptr ? zoneDelegate->getZoneEcon() : nullptr;
    KV2GameDataModel* data = getGameData();
    CCGGameDb* db = getGameDb();
    // The units must lie between 1 and the row's count, because the cost share and the remaining
    // count further down assume it.
    if (good == nullptr || zone == nullptr || econ == nullptr || data == nullptr || db == nullptr || units < 1 ||
        units > row->getCargoCount()) {
        return 0;
    }
    const int id = row->getCargoTypeId();
    const int unitPrice = unitSellPrice(row);
    const int zoneRumor = zoneDelegate->zoneRumorType();
    // The whole row moves the economy, however many of its units go.
    double shift = exchange::saleEconomyShift(row->getCargoCount(), unitPrice, zone->getEconRating());
    // Some rumours keep a sale from moving the zone's value for the good. The income is not
    // affected, as the shift is used for the economy alone.
    if (exchange::saleShiftSuppressed(zoneRumor, zoneRumor != 0, id)) {
        shift = 0;
    }
    const int saleTotal = units * unitPrice;
    // The cost taken off is the share that falls to the units sold. Four units at $50 against a
    // cost share of 120 give a total of 200 and a profit of 80.
    const int profit = saleTotal - exchange::costOfUnitsSold(units, row->getCargoCount(), row->getCargoCost());
    // Leaves before anything is written. The result of 0 or less is what makes showSaleReport
    // print its refusal line.
    if (fromSellAll && profit <= 0) {
        return profit;
    }
    // These figures are taken before the block, which works out the money and the zone's value
    // from them and not from what an earlier run left in the models. For the same reason the block
    // begins by emptying the entries and the consequences. Keep to this when adding steps, or
    // running the block again would count them twice.
    const int countBefore = row->getCargoCount();
    const int moneyBefore = data->getMoney();
    const double valueBefore = econ->getResourceValue(id);
    KVTurnProcessor* turns = getRegionMap() != nullptr ? getRegionMap()->getTurnProcessor() : nullptr;
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    std::vector<KVEShipsLogModel*> entries;
    int credits = 0;
    TradeConsequences consequences;
    const bool done = runTrade("exchange_sale", [&] {
        entries.clear();
        consequences = TradeConsequences();
        consequences.db = db;
        consequences.dataDb = getDataDb();
        consequences.map = getRegionMap();
        consequences.delegate = zoneDelegate;
        consequences.figure = figure;
        consequences.turn = data->getTurn();
        const double after = exchange::economyAfterSale(valueBefore, good->getEconWeight(), shift);
        // An unchanged value skips the write. A later row of the same good is priced from the new
        // value, because unitSellPrice reads the economy afresh.
        if (after != valueBefore) {
            econ->setResourceValue(id, after);
            gamedb::updateGameZoneEcon(*db, econ);
        }
        // Describes the part sold, under the row's own id. It serves a partial sale; when the
        // whole row goes, the row itself is passed, its count still being the full one at this
        // point.
        KVEShipCargoModel* sold = KVEShipCargoModel::create();
        sold->setId(row->getId());
        sold->setGameShipId(row->getGameShipId());
        sold->setCargoTypeId(id);
        sold->setCargoFactionId(row->getCargoFactionId());
        sold->setCargoCount(units);
        sold->setCargoCost(exchange::costOfUnitsSold(units, countBefore, row->getCargoCost()));
        gamedb::sellShipCargo(*db, units == countBefore ? row : sold);
        int gold = 0;
        // Crew experience, scores and the gold extra are rewards for profit. A single sale at cost
        // or at a loss still earns its money but skips them.
        if (profit > 0) {
            const int die = exchange::saleExperienceDie(profit);
            if (turns != nullptr && die > 0) {
                turns->gainCrewExperience(die == 24 ? 12 + rollDie(12) : rollHalfToFull(12), 5);
            }
            if (turns != nullptr) {
                turns->updateGalaxy();
            }
            // Raises a stored score by one and saves it before the turn processor hears of the
            // change.
            const auto count = [&](int scoreType) {
                KVEGameScoreModel* score = gamedb::readGameScore(*db, scoreType);
                score->setScoreValue(score->getScoreValue() + 1);
                gamedb::saveGameScore(*db, score);
                if (turns != nullptr) {
                    turns->scoreDidChange(score);
                }
            };
            count(blackMarketTier > 0 ? kBlackMarketScore : kExchangeScore);
            // A rare good adds to two scores, that of its market above and this one.
            if (id >= exchange::kFirstRareResource) {
                count(kRareGoodsScore);
            }
            gold = exchange::goldExtra(data->getGoldScale(), profit);
        }
        TradeDealOutcome deal = runXenoArtifactDeal(*this, id, saleTotal);
        // The artifact deal has first call. The general deal is tried when that one did not fire
        // and the sale is above $5,000, so a total of exactly 5000 does not qualify.
        if (!deal.fired && saleTotal > 5000) {
            deal = runTradeDeal(*this, TradeDealKind::Selling, saleTotal);
        }
        // For a sale the deal's discount is money on top, so it is added to the credits below.
        const int talentExtra = deal.discount;
        entries = deal.logEntries;
        // Which trait pays depends on the market tier. saleTraitBonus is called even without a
        // captain or the trait, because its total is the base of the credits.
        const bool claims = captain != nullptr && captain->hasTrait(exchange::saleBonusTrait(blackMarketTier));
        const exchange::SaleTraitBonus bonus = exchange::saleTraitBonus(
            saleTotal, blackMarketTier, claims, captain != nullptr ? captain->getDisplayName() : "");
        if (!bonus.logLine.empty()) {
            entries.push_back(KVEShipsLogModel::createTraitEntry(
                data->getTurn(), captain->getTrait(exchange::saleBonusTrait(blackMarketTier)), kGoodTraitLog,
                bonus.logLine));
        }
        // This is the income with its extras, and it is what the player is paid and told. The
        // method returns the profit instead, which leaves the extras out and has the cost taken
        // off.
        credits = bonus.total + talentExtra + gold;
        data->setMoney(moneyBefore);
        data->addMoney(credits);
        db->updateGameData(data);
        // A black market sale, or one in a zone of faction 0, has no exchange consequences. Relief
        // deliveries are looked at in either case.
        if (blackMarketTier == 0 && zone->getFactionId() != 0) {
            consequences.afterExchangeSale(id, units, row->getCargoFactionId(), credits);
        }
        consequences.afterReliefDelivery(id, units, credits);
    });
    // A failed block leaves the row's count, the ship's tally and the logs untouched, since those
    // are changed further down.
    if (!done) {
        return 0;
    }
    if (figure != nullptr) {
        figure->addToTally(-units);
    }
    // The listed row is brought in line at once. For a single sale the refresh below then reads
    // the hold anew.
    row->setCargoCount(countBefore - units);
    // Consequences are logged in two places: zone entries join those of the deal and the trait,
    // and map entries go to the region map.
    entries.insert(entries.end(), consequences.zoneEntries.begin(), consequences.zoneEntries.end());
    for (KVEShipsLogModel* entry : entries) {
        zoneDelegate->addLogEntry(entry);
    }
    for (KVEShipsLogModel* entry : consequences.mapEntries) {
        getRegionMap()->addLogEntry(entry, true);
    }
    showNotice(exchangetext::sold(units, id, credits));
    if (!fromSellAll) {
        refreshAfterSale(true);
    }
    return profit;
}

// ---- The detail panel ----

bool KVZoneExchangeSell::tradeWarBlocks(int maker)
{
    // A war between the cargo's maker and the zone's faction stops the trade. A model coming back
    // is not enough; its id must be above 0. The delegate and its zone must exist when this is
    // called.
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    KVEGameConflictModel* war =
        gamedb::readGameConflictBetweenByType(*getGameDb(), maker, zone->getFactionId(), kWarConflictType);
    return war != nullptr && war->getId() > 0;
}

bool KVZoneExchangeSell::tradeBanBlocks(int first, int second)
{
    // Callers pass the zone's faction with the cargo's maker, and again with the captain's
    // faction, so a ban can catch either the goods or the person selling them.
    KVEGameConflictModel* ban = gamedb::readGameConflictBetweenByType(*getGameDb(), first, second, kBanConflictType);
    return ban != nullptr && ban->getId() != -1;
}

bool KVZoneExchangeSell::homeQuadrantBlocks(int resourceId)
{
    // Ordinary goods are answered without a database read, as the rule is for rare ones, which may
    // not be sold in the quadrant they come from. With no current quadrant nothing is blocked.
    if (resourceId < exchange::kFirstRareResource) {
        return false;
    }
    KVRegionMap* map = getRegionMap();
    KVEMapQuadrantModel* quadrant = map != nullptr ? map->getCurrentQuadrant() : nullptr;
    if (quadrant == nullptr) {
        return false;
    }
    KVEMapResourceQuadrantModel* home = gamedb::readMapResourceQuadrant(*getGameDb(), quadrant->getId());
    return home != nullptr && home->getResourceId() == resourceId;
}

// The flag blocked runs through the method: the verdict, the conflict checks and the home quadrant
// rule can set it, and the Sell button is enabled if it stayed false. onSellButton tests again
// through saleRefusal, so a new blocking rule belongs in both places.
void KVZoneExchangeSell::showResourceDetail(int index)
{
    // The Sell All panel goes up first, so that an index without a usable row leaves that panel
    // standing instead of an empty area.
    showSellAllPanel();
    KVEShipCargoModel* row = cargoAt(rows, index);
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    KVEResourcesByResourceModel* good = row != nullptr ? catalogueRow(row->getCargoTypeId()) : nullptr;
    if (good == nullptr || zone == nullptr) {
        return;
    }
    resetDetailArea();
    const int id = row->getCargoTypeId();
    const float w = detailSize.x;
    const int unitPrice = unitSellPrice(row);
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
    verdict.econValue = econValue(zoneDelegate, id);
    bool blocked = false;
    for (const exchangetext::Line& line : exchangetext::sellVerdict(verdict, &blocked)) {
        addVerdictLine(stack, line.caption, line.text, line.font);
    }
    // Conflicts do not count on the black market, so this whole block is for tier 0, as the
    // matching tests in saleRefusal are.
    if (blackMarketTier == 0) {
        if (allianceFactionId != -1) {
            addNote(stack, exchangetext::allianceNote(zone->getFactionId(), allianceFactionId, permitRank),
                    exchangetext::kItalicFont, kConflictNoteStyle, "icon_conflict_tradealliance.png");
        }
        if (tradeWarBlocks(row->getCargoFactionId())) {
            addNote(stack, "A Trade War Conflict is preventing trades of this type.", exchangetext::kItalicFont,
                    kConflictNoteStyle, "icon_conflict_tradewar.png");
            blocked = true;
        }
        if (tradeBanBlocks(zone->getFactionId(), row->getCargoFactionId())) {
            addNote(stack,
                    std::string("A Trade Ban Conflict is preventing trades of this specific cargo due to the fact "
                                "that it was manufactured by ") +
                        factionShortName(row->getCargoFactionId()) + ".",
                    exchangetext::kItalicFont, kConflictNoteStyle, "icon_conflict_tradeban.png");
            blocked = true;
        }
        if (tradeBanBlocks(zone->getFactionId(), captainFaction())) {
            addNote(stack,
                    std::string("A Trade Ban Conflict is preventing this trade due to our captain's ") +
                        factionShortName(captainFaction()) + " heritage.",
                    exchangetext::kItalicFont, kConflictNoteStyle, "icon_conflict_tradeban.png");
            blocked = true;
        }
        const int faction = zone->getFactionId();
        if (faction != 0) {
            if (zoneDelegate->zoneRumorType() == exchange::zonerumor::kEmbargo) {
                addNote(stack,
                        std::string("Due to the on-going Embargo Rumor, large trades can increase our Rep with ") +
                            factionName(faction) + ".",
                        exchangetext::kItalicFont, kPlainNoteStyle, factionSmallBannerImage(faction));
            }
            if (zoneDelegate->planetRumorType() == exchange::planetrumor::kTradeBlockade) {
                addNote(stack,
                        std::string("As Trade Blockade Rumor, large trades can increase our Rep with ") +
                            factionName(faction) + ".",
                        exchangetext::kItalicFont, kPlainNoteStyle, factionSmallBannerImage(faction));
            }
            // The maker's wars are listed as a warning about Rep and do not set blocked. Cargo
            // made by the zone's own faction skips the lookup.
            const int maker = row->getCargoFactionId();
            sg::SGArray* wars =
                maker != faction ? gamedb::readGameConflicts(*getGameDb(), maker, kWarConflictType) : nullptr;
            for (unsigned i = 0; wars != nullptr && i < wars->count(); ++i) {
                auto* war = dynamic_cast<KVEGameConflictModel*>(wars->objectAtIndex(i));
                if (war == nullptr) {
                    break;
                }
                const int other = war->getOtherFaction(maker);
                addNote(stack,
                        std::string("Trading this cargo will violate the galactic Trade War between ") +
                            factionName(maker) + " and " + factionName(other) + " and will incur Rep loss with " +
                            factionName(other) +
                            " (to a max of -28). Any trades over $5,000 will support a faction in their Conflicts.",
                        exchangetext::kItalicFont, kConflictNoteStyle, conflictIcon(kWarConflictType));
            }
            // Bans are looked up by the zone's faction and not by the maker, so this warning
            // appears whatever the cargo is.
            sg::SGArray* bans = gamedb::readGameConflicts(*getGameDb(), faction, kBanConflictType);
            for (unsigned i = 0; bans != nullptr && i < bans->count(); ++i) {
                auto* ban = dynamic_cast<KVEGameConflictModel*>(bans->objectAtIndex(i));
                if (ban == nullptr) {
                    break;
                }
                const int other = ban->getOtherFaction(faction);
                addNote(stack,
                        std::string("This trade will violate the galactic Trade Ban between ") + factionName(faction) +
                            " and " + factionName(other) + " and will incur Rep loss with " + factionName(other) +
                            " (to a max of -28). Any trades over $5,000 will support a faction in their Conflicts.",
                        exchangetext::kItalicFont, kConflictNoteStyle, conflictIcon(kBanConflictType));
            }
        }
    }
    // Stands outside the tier test, so the home quadrant rule holds on the black market too.
    if (homeQuadrantBlocks(id)) {
        addNote(stack,
                std::string("Rare trade goods such as ") + resourceName(id) +
                    " are not viable to sell at exchanges in their quadrant of origin. The farther we transport this "
                    "rare trade good, the more it will increase our Contact's Influence and Rep.",
                exchangetext::kItalicFont, kConflictNoteStyle, "icon_prop_icon_contact_utr.png");
        blocked = true;
    }
    addNote(stack, exchangetext::demandList(good, false), exchangetext::kWhiteFont, kMarketNoteStyle,
            "icon_prop_trade.png");
    // The panel opens with the whole row on offer. The upper bounds are kept at 1 or more, so the
    // slider's range stays valid even for a row without units.
    quantity = row->getCargoCount();
    sg::SGNode* controls = sg::SGNode::create();
    controls->setContentSize(sg::SGSize(w, 96));
    slider = createSlider(quantity, 1, 1, std::max(quantity, 1), std::max(quantity, 1), kSliderTag);
    if (slider != nullptr) {
        slider->setPosition(sg::SGPoint(w * 0.5f, 40));
        slider->setTouchPriority(-1024);
        slider->addTargetWithActionForControlEvents(this, sgcontrol_selector(KVZoneExchangeSell::onQuantityChanged),
                                                    sg::extension::kSGControlEventValueChanged);
        controls->addChild(slider);
    }
    unitsLabel = createLabel(exchangetext::units(quantity).c_str(), 0, kLabelTag, exchangetext::kYellowFont);
    if (unitsLabel != nullptr) {
        unitsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
        unitsLabel->setPosition(sg::SGPoint(w * 0.5f, 0));
        controls->addChild(unitsLabel);
    }
    if (sg::SGLabelBMFont* heading = createLabel("SELL CARGO", 0, kLabelTag, exchangetext::kTitleFont)) {
        heading->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        heading->setPosition(sg::SGPoint(w * 0.5f, 81));
        controls->addChild(heading);
    }
    stack->addNode(controls);
    addControlsSpacer(stack);
    if (auto* holder = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_exchange_purchase_holder.png",
                                                                                 sg::SGRect(125, 25, 5, 10))) {
        holder->setContentSize(sg::SGSize(w + 20, holder->getContentSize().height));
        // The same product that onQuantityChanged writes later, so label and slider agree from the
        // start.
        priceLabel = createLabel(formatMoney(quantity * unitPrice), 0, kLabelTag, exchangetext::kYellowFont);
        if (priceLabel != nullptr) {
            priceLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
            priceLabel->setPosition(sg::SGPoint(w + 20 - 168, 34));
            holder->addChild(priceLabel);
        }
        // Made with its disabled picture, which a refused sale shows.
        sg::SGMenuItemSprite* sell =
            createButton("btn_sell", this, menu_selector(KVZoneExchangeSell::onSellButton), -1, false);
        sell->setEnabled(!blocked);
        sg::SGMenu* menu = sg::SGMenu::create(sell, nullptr);
        menu->setPosition(sg::SGPoint(w - 57, 30));
        menu->setTouchPriority(-1024);
        holder->addChild(menu);
        stack->addNode(holder);
    }
    addNote(stack, resourceDescription(id), exchangetext::kWhiteFont, kDescriptionStyle, "");
    if (id >= exchange::kFirstRareResource) {
        addNote(stack,
                "When selling Rare Trade Goods, you will gain Rep with the local Faction and increase the Influence "
                "of Contacts in their quadrant of origin.",
                exchangetext::kWhiteFont, kMarketNoteStyle, "icon_prop_trade.png");
    }
    showInDetailArea(stack);
}

// ---- Sell All and the sale report ----

void KVZoneExchangeSell::showSellAllPanel()
{
    // An empty list leaves the detail area clear, and quantity then keeps its earlier figure.
    resetDetailArea();
    if (rows == nullptr || rows->count() == 0) {
        return;
    }
    const float w = detailSize.x;
    KVELinearLayer* stack = KVELinearLayer::create();
    const auto text = [&](const std::string& line, const char* font) {
        if (sg::SGLabelBMFont* label = createLabel(line.c_str(), w, -1, font)) {
            stack->addNode(label);
        }
    };
    text("Sell All", exchangetext::kTitleFont);
    text("Sell all cargo from your hold that will net a profit and will sell at or above the selected Demand.",
         exchangetext::kBlueFont);
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    if (faction != 0) {
        if (zoneDelegate->zoneRumorType() == exchange::zonerumor::kEmbargo) {
            addNote(stack,
                    std::string("Due to the on-going Embargo (Rumor), large trades can increase our Rep with ") +
                        factionName(faction) + ".",
                    exchangetext::kItalicFont, kPlainNoteStyle, factionSmallBannerImage(faction));
        }
        if (zoneDelegate->planetRumorType() == exchange::planetrumor::kTradeBlockade) {
            addNote(stack,
                    std::string("As Blockade runners (Rumor), large trades can increase our Rep with ") +
                        factionName(faction) + ".",
                    exchangetext::kItalicFont, kPlainNoteStyle, factionSmallBannerImage(faction));
        }
    }
    if (faction != 0 && blackMarketTier == 0) {
        CCGGameDb* db = getGameDb();
        bool warDue = false;
        sg::SGArray* wars = gamedb::readGameConflictsByType(*db, kWarConflictType);
        for (unsigned i = 0; wars != nullptr && i < wars->count() && !warDue; ++i) {
            auto* war = dynamic_cast<KVEGameConflictModel*>(wars->objectAtIndex(i));
            // Wars that involve the zone's faction are passed over, because cargo from the enemy
            // side is refused by tradeWarBlocks and would not be traded. What is left is a war
            // between others, which calls for a warning when one of them made a listed row. The
            // search ends at the first hit, since the note names no faction.
            if (war == nullptr || war->involvesFaction(faction)) {
                continue;
            }
            for (unsigned r = 0; r < rows->count() && !warDue; ++r) {
                auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(r));
                warDue = row != nullptr && war->involvesFaction(row->getCargoFactionId());
            }
        }
        if (warDue) {
            addNote(stack,
                    "Trading all the cargo in our hold will violate at least one galactic Trade War and incur Rep "
                    "loss (to a max of -28). Any trades over $5,000 will support a faction in their Conflicts.",
                    exchangetext::kItalicFont, kConflictNoteStyle, "icon_conflict_tradewar.png");
        }
        sg::SGArray* bans = gamedb::readGameConflicts(*db, faction, kBanConflictType);
        // The first ban is enough for the note here; showResourceDetail goes through the whole
        // list.
        auto* ban = bans != nullptr && bans->count() > 0 ? dynamic_cast<KVEGameConflictModel*>(bans->objectAtIndex(0))
                                                         : nullptr;
        if (ban != nullptr) {
            const int other = ban->getOtherFaction(faction);
            addNote(stack,
                    std::string("Selling cargo here will violate the galactic Trade Ban between ") +
                        factionName(faction) + " and " + factionName(other) + " and will incur Rep loss with " +
                        factionName(other) +
                        " (to a max of -28). Any trades over $5,000 will support a faction in their Conflicts.",
                    exchangetext::kItalicFont, kConflictNoteStyle, conflictIcon(kBanConflictType));
        }
    }
    // Starts from 0 and takes over the stored figure if it lies within the slider's range of 0 to
    // 10. A state with id -1 counts as nothing stored.
    quantity = 0;
    KVEGameStateModel* stored = getGameDb()->readGameState(kMinimumDemandState);
    if (stored != nullptr && stored->getId() != -1 && stored->getStateStatus() >= 0 && stored->getStateStatus() <= 10) {
        quantity = stored->getStateStatus();
    }
    sg::SGNode* controls = sg::SGNode::create();
    controls->setContentSize(sg::SGSize(w, 96));
    slider = createSlider(quantity, 0, 0, 10, 10, kSliderTag);
    if (slider != nullptr) {
        slider->setPosition(sg::SGPoint(w * 0.5f, 40));
        slider->setTouchPriority(-1024);
        slider->addTargetWithActionForControlEvents(this, sgcontrol_selector(KVZoneExchangeSell::onQuantityChanged),
                                                    sg::extension::kSGControlEventValueChanged);
        controls->addChild(slider);
    }
    unitsLabel = createLabel(demandGradeText(quantity), 0, kLabelTag, exchangetext::kYellowFont);
    if (unitsLabel != nullptr) {
        unitsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
        unitsLabel->setPosition(sg::SGPoint(w * 0.5f, 0));
        controls->addChild(unitsLabel);
    }
    if (sg::SGLabelBMFont* heading = createLabel("MINIMUM DEMAND TO SELL", 0, kLabelTag, exchangetext::kTitleFont)) {
        heading->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        heading->setPosition(sg::SGPoint(w * 0.5f, 81));
        controls->addChild(heading);
    }
    stack->addNode(controls);
    // The button runs showSaleReport, which uses quantity as it stands at the tap.
    if (sg::SGNode* bar = createMiniGameBar(static_cast<int>(w), this,
                                            menu_selector(KVZoneExchangeSell::showSaleReport), -1, 2,
                                            "btn_text_sell_all", "Sell All Cargo",
                                            "Sell any cargo that will turn a profit and is above the selected Demand.",
                                            "")) {
        stack->addNode(bar);
    }
    showInDetailArea(stack);
}

// Gives the reason a row cannot be sold, or an empty string when it can. The order of the tests
// decides which reason the player reads. demandTest is meant for Sell All, when quantity holds the
// minimum demand.
std::string KVZoneExchangeSell::saleRefusal(KVEShipCargoModel* row, bool demandTest)
{
    KVEResourcesByResourceModel* good = catalogueRow(row->getCargoTypeId());
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    const int count = row->getCargoCount();
    const std::string name = resourceName(row->getCargoTypeId());
    const auto line = [&](const char* head, const char* tail) {
        return std::string(head) + std::to_string(count) + " of " + name + tail;
    };
    if (good == nullptr) {
        return line("Cargo records of ", " are damaged.");
    }
    double v = econValue(zoneDelegate, good->getId());
    // The same rule as in a full rebuildRows: weight with a value of 0 counts as 10, so the demand
    // test below answers that there is no demand.
    if (good->getEconWeight() > 0 && v == 0) {
        v = 10;
    }
    std::string demand;
    // Demand is stronger the lower the value, so the minimum is compared with its sign turned.
    // With a minimum of 3, a value of -2 is above -3 and falls short, while -3 passes. The text is
    // kept and not returned yet, so that an illegal good or a missing permit is reported first.
    if (demandTest && v > 0) {
        demand = line("No demand for ", ".");
    } else if (demandTest && v > -quantity) {
        demand = line("Demand for ", " below minimum.");
    }
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    if (demand.empty() && blackMarketTier > 0) {
        if (exchange::cloutBlocks(blackMarketTier, good->getPermit(), permitRank)) {
            return line("Trading house lacks clout to sell ", ".");
        }
    } else {
        if (exchange::legalityBlocks(good->getLegal(), tradeLawLevel())) {
            return line("Trading ", " is illegal here.");
        }
        if (exchange::permitBlocks(faction, good->getPermit(), permitRank)) {
            return line("Lack legal permit to sell ", ".");
        }
        if (!demand.empty()) {
            return demand;
        }
        if (blackMarketTier == 0) {
            // The ban is tested after the war and overwrites its text, so when both apply the
            // player reads of the ban.
            std::string refused;
            if (tradeWarBlocks(row->getCargoFactionId())) {
                refused = line("Trade War blocks selling ", ".");
            }
            if (tradeBanBlocks(faction, row->getCargoFactionId()) || tradeBanBlocks(faction, captainFaction())) {
                refused = line("Trade Ban blocks selling ", ".");
            }
            if (!refused.empty()) {
                return refused;
            }
        }
    }
    // Reached on both markets once the tests above have let the row through.
    if (homeQuadrantBlocks(row->getCargoTypeId())) {
        return std::string("Rare Trade Goods, ") + std::to_string(count) + " of " + name +
               ", cannot be sold in home quadrant.";
    }
    return std::string();
}

void KVZoneExchangeSell::showSaleReport(sg::SGObject*)
{
    saleReport.clear();
    // A separate list is sorted, which leaves the table's own order alone.
    std::vector<KVEShipCargoModel*> order;
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        if (auto* row = dynamic_cast<KVEShipCargoModel*>(rows->objectAtIndex(i))) {
            order.push_back(row);
        }
    }
    // Highest sale value first; equal values by id, so a run is repeatable.
    std::sort(order.begin(), order.end(), [](KVEShipCargoModel* a, KVEShipCargoModel* b) {
        // Widened before multiplying, so a large price times a large count does not overflow.
        // Three units at $40 and ten at $12 tie at 120 and go by id. The prices are those of the
        // last rebuild; sellCargo works out its own at the moment of sale.
        const long long va = static_cast<long long>(a->getScreenValue2()) * a->getCargoCount();
        const long long vb = static_cast<long long>(b->getScreenValue2()) * b->getCargoCount();
        return va != vb ? va > vb : a->getId() < b->getId();
    });
    // A sale may have the hold read again before the run ends, which lets go
    // of the listed rows: the run holds each row it sets out to sell.
    std::vector<sg::SGHeld> held;
    held.reserve(order.size());
    for (KVEShipCargoModel* row : order) {
        held.emplace_back(row);
    }
    for (KVEShipCargoModel* row : order) {
        // Copied before the sale, because sellCargo lowers the row's count and the report needs
        // the amount that was offered.
        const int count = row->getCargoCount();
        const std::string name = resourceName(row->getCargoTypeId());
        // Tested row by row just before selling, since an earlier sale in the run can have moved
        // the zone's value for the same good.
        std::string lineText = saleRefusal(row, true);
        if (lineText.empty()) {
            const int result = sellCargo(row, count, true);
            if (result > 0) {
                lineText = "Sold " + std::to_string(count) + " of " + name + " for " + formatMoney(result) + ".";
            } else {
                lineText = "Refused to sell " + std::to_string(count) + " of " + name + " for a loss.";
            }
        }
        saleReport.push_back(lineText);
    }
    resetDetailArea();
    // The run takes its turn whatever it sold.
    refreshAfterSale(false);
    const float w = detailSize.x;
    KVELinearLayer* stack = KVELinearLayer::create();
    if (sg::SGLabelBMFont* title = createLabel("Sale Report", w, -1, exchangetext::kTitleFont)) {
        stack->addNode(title);
    }
    for (const std::string& lineText : saleReport) {
        if (sg::SGLabelBMFont* label = createLabel(lineText.c_str(), w, -1, exchangetext::kBlueFont)) {
            stack->addNode(label);
        }
    }
    // Continue leads to continueAfterReport, which replaces the report with the Sell All panel if
    // rows remain.
    if (sg::SGNode* bar = createMiniGameBar(static_cast<int>(w), this,
                                            menu_selector(KVZoneExchangeSell::continueAfterReport), -1, 2,
                                            "btn_text_continue", "Continue", "Accept sale report and proceed.", "")) {
        stack->addNode(bar);
    }
    showInDetailArea(stack);
}

void KVZoneExchangeSell::continueAfterReport(sg::SGObject*)
{
    // Continue takes a turn of its own, as every rebuild after a sale does.
    refreshAfterSale(true);
}
