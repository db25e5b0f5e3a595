/*
 * Shows the captain's intel records as a table with a detail pane beside it. The screen is built
 * in a fixed order: window layout, table, column headings, then the records, because each step
 * reads sizes or positions that the one before it set. Records, their conflicts and their planets
 * sit in three arrays that share one index, so a row number is enough to find everything a row or
 * the detail shows. Touching a row changes the selection, fills or clears the detail and reloads
 * the table. The tab bar replaces this screen with a sibling of the same group.
 */
#include "status/KVStatusDataList.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Records.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVEffectLines.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "status/KVStatusCargoList.h"
#include "status/KVStatusMissionItemList.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverLateBindGenericArray.h"

namespace {

constexpr int kIntelControlPriority = -1024;
constexpr const char* kIntelTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kIntelScoreFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kIntelYellowFont = "fonts/font_kv2_yellow.fnt";
constexpr const char* kIntelWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kIntelBlueFont = "fonts/kv2_body_small_blue.fnt";
// Tags of a row's parts.
constexpr int kIntelBannerTag = 124;
constexpr int kIntelTitleTag = 201;
constexpr int kIntelOriginTag = 202;
constexpr int kIntelDateTag = 204;
constexpr int kIntelUnitsTag = 205;
constexpr int kIntelAverageTag = 300;
constexpr int kIntelMaximumTag = 301;
constexpr int kIntelStatusTag = 400;
constexpr int kIntelPairTag = 310;
constexpr int kIntelConflictIconTag = 125;

template <typename... Args>
std::string intelText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// This one test decides the title, both prices, the detail text and the hint, so another
// scientific faction id has to be added here and nowhere else in these functions.
bool intelIsScientific(const KVEGameRecordModel* record)
{
    return record->getFactionId() == 50 || record->getFactionId() == 51;
}

// "Ve Zevivo Intel", "Xeno Scientific Intel": an empty kind word leaves one
// blank.
std::string intelTitle(const KVEGameRecordModel* record, const char* factionText)
{
    return intelText("%s %s Intel", factionText, intelIsScientific(record) ? "Scientific" : "");
}

// A missing sprite counts as zero width, so the column arithmetic and the icon placement still
// work when a sprite frame could not be loaded.
float intelWidth(sg::SGNode* n) { return n != nullptr ? n->getContentSize().width : 0.0f; }

}  // namespace

KVStatusDataListCell* KVStatusDataListCell::create()
{
    auto* cell = new KVStatusDataListCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

// Until init succeeds the screen is not in the autorelease pool, so a failure deletes it directly.
// That can happen before any array is set, which is why the array fields start as null.
KVStatusDataList* KVStatusDataList::create(KVRegionMap* host)
{
    auto* screen = new KVStatusDataList();
    if (!screen->init(0, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Gives up this screen's reference on each of the three arrays. Replace the arrays through their
// setters, not by assigning the fields, so that references stay balanced with these releases.
KVStatusDataList::~KVStatusDataList()
{
    SG_SAFE_RELEASE(records);
    SG_SAFE_RELEASE(conflicts);
    SG_SAFE_RELEASE(planets);
}

void KVStatusDataList::setRecords(sg::SGArray* list) { statustabs::keepArray(records, list); }

void KVStatusDataList::setConflicts(sg::SGArray* list) { statustabs::keepArray(conflicts, list); }

void KVStatusDataList::setPlanets(sg::SGArray* list) { statustabs::keepArray(planets, list); }

// Gives null for a negative index, such as the -1 that means no selection, for one past the end
// and for an entry of another type. Callers test the result instead of checking the range
// themselves.
KVEGameRecordModel* KVStatusDataList::recordAt(int index) const
{
    return records != nullptr && index >= 0 && static_cast<unsigned>(index) < records->count()
               ? dynamic_cast<KVEGameRecordModel*>(records->objectAtIndex(static_cast<unsigned>(index)))
               : nullptr;
}

// The index is the record's row, not a conflict id. A record without a loaded conflict still has
// an entry here, a placeholder with id -1, so callers must test for an id above 0 as well as for
// null.
KVEGameConflictModel* KVStatusDataList::conflictAt(int index) const
{
    return conflicts != nullptr && index >= 0 && static_cast<unsigned>(index) < conflicts->count()
               ? dynamic_cast<KVEGameConflictModel*>(conflicts->objectAtIndex(static_cast<unsigned>(index)))
               : nullptr;
}

KVEMapPlanetModel* KVStatusDataList::planetAt(int index) const
{
    return planets != nullptr && index >= 0 && static_cast<unsigned>(index) < planets->count()
               ? dynamic_cast<KVEMapPlanetModel*>(planets->objectAtIndex(static_cast<unsigned>(index)))
               : nullptr;
}

// The conflict plays no part in the average. The record must not be null. Together with
// maximumPrice, ordinary intel shows 200 and 300, ordinary intel of a conflict 200 and 600,
// scientific intel 600 and 900, and scientific intel of a conflict 600 and 600.
int KVStatusDataList::averagePrice(KVEGameRecordModel* record) { return intelIsScientific(record) ? 600 : 200; }

int KVStatusDataList::maximumPrice(KVEGameRecordModel* record)
{
    // Intel of a conflict, scientific or not, fetches at most 600.
    if (record->getConflictId() != 0) {
        return 600;
    }
    return intelIsScientific(record) ? 900 : 300;
}

// ---- Building ----

bool KVStatusDataList::init(int, KVRegionMap* host)
{
    // Nothing else is built unless the map part succeeds. A false result here or from the table
    // window makes create delete the screen and return null.
    if (!initOnMap(host)) {
        return false;
    }
    // The hover layer is optional, so each use of it tests for null. It must exist before a detail
    // is shown, because the conflict panel registers its hover there.
    hoverLayer = KV2HoverLayer::create();
    if (hoverLayer != nullptr) {
        addChild(hoverLayer, 1000);
    }
    // Empty arrays and a row count of 0 are in place before the table is made, since the table
    // gets this screen as its data source and may ask for rows at once.
    setRecords(sg::SGArray::create());
    setConflicts(sg::SGArray::create());
    setPlanets(sg::SGArray::create());
    rowCount = 0;

    const statustabs::TableLayout layout = statustabs::layoutTableWindow(this, 0.6f, 0.4f);
    tablePosition = layout.tablePosition;
    tableSize = layout.tableSize;
    detailSize = layout.detailSize;
    detailPosition = layout.detailPosition;
    windowSize = layout.windowSize;
    emptyLabel = statustabs::addEmptyLabel(this, layout, kEmptyText);
    // The row size is fixed before addTableWindow, because cellSizeForTable answers from these two
    // fields. A table width of 640.5 gives rows 640 wide.
    cellWidth = static_cast<int>(tableSize.width);
    cellHeight = kRowHeight;
    tableView = statustabs::addTableWindow(this, layout, this, this, "INTEL RECORDS", tableOffsetY);
    if (tableView == nullptr) {
        return false;
    }
    hud = statustabs::addChrome(this, host, menu_selector(KVStatusDataList::onShipStatus), kitAction(KitAction::Back),
                              kitAction(KitAction::ReturnToOrbit));
    statustabs::addTabBar(this, menu_selector(KVStatusDataList::onCargoTab),
                          menu_selector(KVStatusDataList::onRecordsTab), menu_selector(KVStatusDataList::onMissionTab),
                          menu_selector(KVStatusDataList::onCacheTab));
    // The columns come first: loading the records reloads the table, and each row then places its
    // labels at the column centres that buildColumns computes.
    buildColumns();
    buildRecordList();
    return true;
}

void KVStatusDataList::buildColumns()
{
    if (auto* header = createTableHeader(cellWidth, 60)) {
        header->setPosition(sg::SGPoint(tablePosition.x, tablePosition.y + tableSize.height));
        addChild(header);
    }
    const sg::SGPoint at(tablePosition.x, tablePosition.y + tableSize.height);
    sg::SGSprite* resource = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_resource.png");
    sg::SGSprite* price = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_price.png");
    sg::SGSprite* origin = sg::SGSprite::createWithSpriteFrameName("ui_datalist_header_origin.png");
    sg::SGSprite* conflict = sg::SGSprite::createWithSpriteFrameName("ui_datalist_header_conflict.png");
    const float pw = intelWidth(price);
    const float ow = intelWidth(origin);
    const float cw = intelWidth(conflict);
    // Width left over after the 82 of the left margin and the four headings. Up to 200 of it goes
    // before the price heading, and what exceeds 200 is split into three equal gaps. With a table
    // 900 wide and headings totalling 450, spare is 368, columnGap 200 and gap 56. A spare of 150
    // gives columnGap 150 and gap 0.
    const int spare = static_cast<int>(tableSize.width - 82 - (intelWidth(resource) + pw + ow + cw));
    columnGap = spare > 200 ? 200 : spare;
    const int gap = spare > 200 ? (spare - 200) / 3 : 0;
    const float y = at.y + 23;
    const float priceX = at.x + 82 + static_cast<float>(columnGap + gap);
    const float originX = priceX + pw + static_cast<float>(gap);
    const float conflictX = originX + ow + static_cast<float>(gap) - 10;
    const auto place = [this, y](sg::SGSprite* s, float x, float anchorX) {
        if (s != nullptr) {
            s->setAnchorPoint(sg::SGPoint(anchorX, 0.5f));
            s->setPosition(sg::SGPoint(x, y));
            addChild(s, 6);
        }
    };
    place(resource, at.x + 70, 0);
    place(price, priceX, 0);
    place(origin, originX, 0);
    place(conflict, conflictX, 0.5f);
    // Centres are stored relative to the table's left edge, because the rows use them in their own
    // coordinates. With columnGap 200, gap 56 and a price heading 100 wide, the heading starts at
    // 82 + 256 = 338 and its centre is 388.
    priceColumnX = static_cast<int>(priceX + pw * 0.5f - tablePosition.x);
    originColumnX = static_cast<int>(originX + ow * 0.5f - tablePosition.x);
    conflictColumnX = static_cast<int>(conflictX + cw * 0.5f - tablePosition.x);
    const float g2 = static_cast<float>(gap / 2);
    // Divider positions, also relative to the table: one near each outer edge and one half a gap
    // to the left of each of the three columns. With a gap of 56 and a price column centred at 388
    // and 100 wide, its divider stands at 388 - 50 - 28 = 310. The dividers are 47 taller than the
    // table so that they run up into the header, under the headings at z 6.
    for (float x : {1.0f, static_cast<float>(priceColumnX) - pw * 0.5f - g2,
                    static_cast<float>(conflictColumnX) - cw * 0.5f - g2,
                    static_cast<float>(originColumnX) - ow * 0.5f - g2, tableSize.width - 2}) {
        if (auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table5_column.png")) {
            s->setContentSize(sg::SGSize(s->getContentSize().width, tableSize.height + 47));
            s->setAnchorPoint(sg::SGPoint(0, 0));
            s->setPosition(sg::SGPoint(tablePosition.x + x, tablePosition.y + 1));
            addChild(s, 5);
        }
    }
}

// Loads the three arrays side by side and adds exactly one planet and one conflict for each
// record, even when a read finds nothing. Skipping an entry would shift all later rows onto
// another record's conflict or planet.
void KVStatusDataList::buildRecordList()
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* read = gamedb::readGameRecords(*db);
    // The records are kept before the loop because recordAt reads the member, not the local list.
    // A null result from the read becomes an empty list, which leads to the empty label.
    setRecords(read != nullptr ? read : sg::SGArray::create());
    sg::SGArray* conflictRows = sg::SGArray::create();
    sg::SGArray* planetRows = sg::SGArray::create();
    rowCount = static_cast<int>(records->count());
    for (int i = 0; i < rowCount; ++i) {
        KVEGameRecordModel* record = recordAt(i);
        KVEMapPlanetModel* planet = record != nullptr ? gamedb::readMapPlanetById(*db, record->getPlanetId()) : nullptr;
        // An empty planet model holds the place of one that could not be read, so the indexes stay
        // in step.
        planetRows->addObject(planet != nullptr ? planet : KVEMapPlanetModel::create());
        KVEGameConflictModel* conflict = record != nullptr && record->getConflictId() > 0
                                             ? gamedb::readGameConflict(*db, record->getConflictId())
                                             : nullptr;
        // The placeholder covers both a record that names no conflict and one whose conflict is no
        // longer found. Its id of -1 fails the "above 0" tests, and the record's own conflict id
        // then tells the two cases apart: 0 reads "n/a", anything else "Expired Conflict".
        if (conflict == nullptr) {
            conflict = KVEGameConflictModel::create();
            conflict->setId(-1);
        }
        conflictRows->addObject(conflict);
    }
    setConflicts(conflictRows);
    setPlanets(planetRows);
    // The reload waits until all three arrays are set, because fillCell reads them together by
    // row. The container's position is taken after it, as the reload can move the list.
    tableView->reloadData();
    tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    if (emptyLabel != nullptr) {
        emptyLabel->setVisible(rowCount == 0);
    }
}

// ---- The table ----

sg::SGSize KVStatusDataList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

unsigned int KVStatusDataList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(rowCount);
}

sg::extension::SGTableViewCell* KVStatusDataList::tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx)
{
    // The cast gives null both when there is no row to reuse and when the row is of another type;
    // either way a new one is made.
    auto* cell = dynamic_cast<KVStatusDataListCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVStatusDataListCell::create();
    }
    fillCell(cell, static_cast<int>(idx));
    return cell;
}

void KVStatusDataList::fillCell(sg::extension::SGTableViewCell* cell, int index)
{
    // A reused row is built again from nothing, so it keeps nothing of the
    // record it showed before.
    cell->removeAllChildrenWithCleanup(true);
    KVEGameRecordModel* record = recordAt(index);
    KVEGameConflictModel* conflict = conflictAt(index);
    KVEMapPlanetModel* planet = planetAt(index);
    // The old parts are already gone at this point, so a row without data stays blank instead of
    // showing an earlier record. A missing planet is tolerated and only leaves the name empty.
    if (record == nullptr || conflict == nullptr) {
        return;
    }
    const int h = cellHeight;
    if (auto* back = createSplitRowBackground(cellWidth, h)) {
        cell->addChild(back, 0, 9986);
    }
    // Whether a row is lit is settled here, while it is being filled. A change of selectedIndex
    // therefore shows only after the table is reloaded.
    if (auto* lit = createSplitRowHighlight(cellWidth, h, index == selectedIndex)) {
        cell->addChild(lit, 1, 9987);
    }
    if (sg::SGSprite* banner =
            sg::SGSprite::createWithSpriteFrameName(intelText("small_banner_%d.png", record->getFactionId()).c_str())) {
        banner->setAnchorPoint(sg::SGPoint(0, 0.5f));
        banner->setPosition(sg::SGPoint(15, static_cast<float>(h / 2)));
        cell->addChild(banner, 2, kIntelBannerTag);
    }
    // Adds the label to the row and also returns it, so that a caller can adjust it further, as
    // the status text does with its opacity. The result is null when the label could not be made.
    const auto label = [this, cell](const std::string& text, const char* font, sg::SGPoint at, sg::SGPoint anchor,
                                    int tag) {
        sg::SGLabelBMFont* l = createLabel(text.c_str(), 0, tag, font);
        if (l != nullptr) {
            l->setAnchorPoint(anchor);
            l->setPosition(at);
            cell->addChild(l, 3, tag);
        }
        return l;
    };
    // Two-line columns are arranged around the middle of the row. At a height of 100 the middle is
    // 50: the title stands with its bottom edge at 55 and the units hang with their top edge at
    // 45, which keeps them 10 apart whatever the font height.
    const float mid = static_cast<float>(h / 2);
    label(intelTitle(record, factionShortName(record->getFactionId())), kIntelTitleFont, sg::SGPoint(62, mid + 5),
          sg::SGPoint(0, 0), kIntelTitleTag);
    label(intelText(record->getRecordCount() <= 1 ? "%d unit" : "%d units", record->getRecordCount()), kIntelYellowFont,
          sg::SGPoint(72, mid - 5), sg::SGPoint(0, 1), kIntelUnitsTag);
    label(intelText("Created %s", formatGameDate(record->getTurnCreated())), kIntelBlueFont,
          sg::SGPoint(static_cast<float>(originColumnX), mid + 10), sg::SGPoint(0.5f, 0), kIntelDateTag);
    label(intelText("At %s", planet != nullptr ? planet->getName().c_str() : ""), kIntelBlueFont,
          sg::SGPoint(static_cast<float>(originColumnX), mid - 5), sg::SGPoint(0.5f, 1), kIntelOriginTag);
    // Both tests are needed: the record must name a conflict and that conflict must really have
    // been loaded, since the placeholder is never null.
    const bool running = record->getConflictId() != 0 && conflict->getId() > 0;
    if (!running) {
        if (sg::SGLabelBMFont* status =
                label(record->getConflictId() == 0 ? "n/a" : "Expired Conflict", kIntelWhiteFont,
                      sg::SGPoint(static_cast<float>(conflictColumnX - 26), 36), sg::SGPoint(0.5f, 0), kIntelStatusTag)) {
            status->setOpacity(192);
        }
    } else {
        // Finds the opponent of the record's own faction, which is shown first in the row. For a
        // conflict of 3 against 7, a record of faction 3 gives 7 and a record of faction 7 gives
        // 3. A record of faction 9, which takes no part, gives 0.
        const int other = record->getFactionId() == conflict->getFactionId()    ? conflict->getFactionId2()
                          : record->getFactionId() == conflict->getFactionId2() ? conflict->getFactionId()
                                                                                 : 0;
        sg::SGNode* pair = sg::SGNode::create();
        addVersusBanners(pair, sg::SGPoint(0, 0), record->getFactionId(), other, true, nullptr,
                         regionMap->getCharacterRank(record->getFactionId()), regionMap->getCharacterRank(other),
                         regionMap);
        pair->setScale(0.75f);
        pair->setPosition(sg::SGPoint(static_cast<float>(conflictColumnX - 46), 10));
        cell->addChild(pair, 3, kIntelPairTag);
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(conflict->getConflictType()))) {
            icon->setScale(0.6f);
            icon->setAnchorPoint(sg::SGPoint(1, 0.5f));
            icon->setPosition(sg::SGPoint(static_cast<float>(conflictColumnX - 66), mid));
            cell->addChild(icon, 3, kIntelConflictIconTag);
        }
    }
    label(intelText("%s avg", formatMoney(averagePrice(record))), kIntelWhiteFont,
          sg::SGPoint(static_cast<float>(priceColumnX), mid + 10), sg::SGPoint(0.5f, 0), kIntelAverageTag);
    label(intelText("%s max", formatMoney(maximumPrice(record))), kIntelBlueFont,
          sg::SGPoint(static_cast<float>(priceColumnX), mid - 5), sg::SGPoint(0.5f, 1), kIntelMaximumTag);
}

// Works as a toggle. With row 2 selected, touching row 2 clears the detail and sets the selection
// to -1, while touching row 4 selects it and builds its detail. The selection has to change before
// the reload at the end, which redraws the highlight and keeps the list where it was scrolled.
void KVStatusDataList::tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index >= rowCount) {
        return;
    }
    // The hover belongs to the conflict panel in the detail, so it is removed before that panel is
    // cleared or replaced.
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(kPanelHoverTag);
    }
    if (index == selectedIndex) {
        if (detailContent != nullptr) {
            detailContent->removeAllChildrenWithCleanup(true);
        }
        selectedIndex = -1;
        playSoundEffect(1, false);
    } else {
        selectedIndex = index;
        playSoundEffect(20, false);
        showIntelDetail(index);
    }
    statustabs::reloadKeepingOffset(table, tableOffsetY);
}

// ---- The detail ----

void KVStatusDataList::showIntelDetail(int index)
{
    // Clearing comes before the record is looked up, so an index without data leaves an empty
    // detail instead of the previous record's text.
    if (detailContent != nullptr) {
        detailContent->removeAllChildrenWithCleanup(true);
    }
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(kPanelHoverTag);
    }
    KVEGameRecordModel* record = recordAt(index);
    KVEGameConflictModel* conflict = conflictAt(index);
    KVEMapPlanetModel* planet = planetAt(index);
    if (record == nullptr || conflict == nullptr) {
        return;
    }
    const float w = detailSize.width;
    KVELinearLayer* layout = KVELinearLayer::create();
    const auto text = [this, w, layout](const std::string& s, const char* font) {
        if (sg::SGLabelBMFont* l = createLabel(s.c_str(), w, -1, font)) {
            layout->addNode(l);
        }
    };
    const auto row = [this, w, layout](const char* caption, const std::string& value) {
        if (sg::SGNode* n = createCaptionValueRow(caption, value.c_str(), w, -1, 0)) {
            layout->addNode(n);
        }
    };
    text(intelTitle(record, factionName(record->getFactionId())), kIntelTitleFont);
    row("Dated:", formatGameDate(record->getTurnCreated()));
    row("Origin:", planet != nullptr ? planet->getName() : std::string());
    // The order of these tests matters. Scientific intel is caught first, so even with a running
    // conflict it gets the scientific text and no conflict panel. Next come records without a
    // conflict, then those whose conflict was not loaded, and what remains is a running conflict.
    const bool scientific = intelIsScientific(record);
    if (scientific) {
        text("This Scientific Intel includes valuable observations, analysis or recordings that in the hands of the "
             "right Faction scientist could lead to further lines of study and potential discoveries and "
             "technological advances. Its value will not decrease in value over time.",
             kIntelBlueFont);
    } else if (record->getConflictId() == 0) {
        text("While this Intel is valuable, it is not related to an on-going Conflict between Factions. Its value will "
             "be less, but it will not decrease in value over time.",
             kIntelBlueFont);
    } else if (conflict->getId() <= 0) {
        text("While this Intel is valuable, it is related to a Conflict between Factions that has already ended, and "
             "therefore its value is greatly deflated.",
             kIntelBlueFont);
    } else {
        text("This vital Intel relates to the following Conflict, and will be of great importance and value to each "
             "Faction involved while the Conflict lasts. The price of this Intel will drop greatly when the Conflict "
             "ends.",
             kIntelBlueFont);
        sg::SGNode* panel = buildConflictPanel(conflict, record);
        // addHover returns the node to use in place of the panel, and that node goes into the
        // layout. Without a hover layer the bare panel is added. The tag is the one by which the
        // hover is removed when the selection changes.
        if (hoverLayer != nullptr) {
            const int type = conflict->getConflictType();
            panel = hoverLayer->addHover(
                panel, KVHoverLateBindGenericArray::create(
                           conflictPropertyLines(type), kPanelHoverTag, conflictName(type),
                           conflictText(type, factionShortName(conflict->getFactionId()),
                                        factionShortName(conflict->getFactionId2())),
                           ""));
        }
        layout->addNode(panel);
    }
    // A single blank instead of an empty text, so that the label takes up a line and separates the
    // hint from the text above.
    text(" ", kIntelTitleFont);
    if (sg::SGNode* hint = createTextBlock(scientific ? "We must seek out a Contact who will Buy Scientific Intel to sell "
                                                        "this valuable data."
                                                      : "We must seek out a Contact who will Buy Intel to sell this "
                                                        "valuable intelligence.",
                                           w, -1, kIntelWhiteFont, 1,
                                           scientific ? "icon_prop_intel_science.png" : "icon_prop_intel.png")) {
        layout->addNode(hint);
    }
    // The scroll area is 50 wider and 30 lower than the detail: a detail of 400 by 500 gives a
    // view of 450 by 470. The content keeps the width of 400.
    const sg::SGSize view(w + 50, detailSize.height - 30);
    placeStackInScrollView(detailContent, layout, detailPosition, view, view.width, kIntelControlPriority);
}

// Children are placed by hand inside a panel of fixed height 120, set at the start so that the
// layout can reserve the space. The record is not used, so the panel depends on the conflict
// alone.
sg::SGNode* KVStatusDataList::buildConflictPanel(KVEGameConflictModel* conflict, KVEGameRecordModel*)
{
    const float w = detailSize.width;
    sg::SGNode* panel = sg::SGNode::create();
    panel->setContentSize(sg::SGSize(w, 120));
    const int a = conflict->getFactionScore();
    const int b = conflict->getFactionScore2();
    // The leader is named and the smaller score subtracted from the larger, so the margin is
    // always positive. Scores of 120 and 95 say that the first faction leads by 25 pts, 80 and 95
    // that the second leads by 15 pts.
    const std::string score = a > b    ? intelText("%s is winning by %d pts", factionShortName(conflict->getFactionId()),
                                                   a - b)
                              : a == b ? std::string("Factions locked in a tie")
                                       : intelText("%s is winning by %d pts",
                                                   factionShortName(conflict->getFactionId2()), b - a);
    sg::SGNode* pair = sg::SGNode::create();
    // The factions keep the conflict's own order here, unlike in the rows, where the record's
    // faction comes first. The hover layer is handed over as well, while the rows pass null.
    addVersusBanners(pair, sg::SGPoint(0, 0), conflict->getFactionId(), conflict->getFactionId2(), true, hoverLayer,
                     regionMap->getCharacterRank(conflict->getFactionId()),
                     regionMap->getCharacterRank(conflict->getFactionId2()), regionMap);
    pair->setScale(0.6f);
    pair->setPosition(sg::SGPoint(12, 0));
    panel->addChild(pair);
    const int type = conflict->getConflictType();
    sg::SGLabelBMFont* title = createLabel(conflictName(type), w, -1, kIntelTitleFont);
    if (title != nullptr) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 1));
        title->setPosition(sg::SGPoint(w / 2, 96));
        panel->addChild(title);
    }
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(type))) {
        icon->setScale(0.4f);
        icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
        // Keeps the icon to the left of the centred title whatever its length. With a panel 400
        // wide and a title 120 wide, the icon starts at 200 - 40 - 60 = 100.
        icon->setPosition(sg::SGPoint(w / 2 - 40 - intelWidth(title) / 2, 86));
        panel->addChild(icon, 0, 300);
    }
    KV2GameDataModel* data = getGameData();
    // Without game data the starting turn stands in for the current one, which gives a duration of
    // 0. Otherwise a conflict begun on turn 440 has lasted 60 turns on turn 500.
    const int turn = data != nullptr ? data->getTurn() : conflict->getTurnStarted();
    if (sg::SGLabelBMFont* lasted = createLabel(
            intelText("Has lasted %s", formatDuration(turn - conflict->getTurnStarted(), false)).c_str(), w - 150, -1,
            kIntelBlueFont)) {
        lasted->setAnchorPoint(sg::SGPoint(0.5f, 0));
        lasted->setPosition(sg::SGPoint(w / 2 + 20, 35));
        panel->addChild(lasted);
    }
    if (sg::SGLabelBMFont* line = createLabel(score.c_str(), w - 150, -1, kIntelScoreFont)) {
        line->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        line->setPosition(sg::SGPoint(w / 2 + 20, 25));
        panel->addChild(line);
    }
    // Added last but at z -1, so it is drawn behind the texts. It reaches from -10 to 72 in
    // height, which leaves the top of the title, at 96, above it.
    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png")) {
        back->setContentSize(sg::SGSize(w + 15, 82));
        back->setAnchorPoint(sg::SGPoint(0, 0));
        back->setPosition(sg::SGPoint(0, -10));
        panel->addChild(back, -1);
    }
    return panel;
}

// ---- The tab bar and keys ----

void KVStatusDataList::onCargoTab(sg::SGObject*)
{
    // Input is turned off before the next screen is created, so that another touch on the tab bar
    // cannot start a second change meanwhile. The other tab handlers keep the same order.
    setInputEnabled(false);
    statustabs::replaceWith(this, KVStatusCargoList::create(regionMap), "cargo screen");
}

void KVStatusDataList::onMissionTab(sg::SGObject*)
{
    setInputEnabled(false);
    statustabs::replaceWith(this, KVStatusMissionItemList::create(regionMap), "mission cargo screen");
}

void KVStatusDataList::onCacheTab(sg::SGObject*)
{
    setInputEnabled(false);
    statustabs::replaceWith(this, statustabs::makeCacheList(regionMap), "cargo screen");
}

void KVStatusDataList::keyDown(int keyCode)
{
    // Scrolling gets the key first. Leaving the group comes last, since this screen may be on its
    // way out afterwards and should not be used any more.
    scrollByKey(keyCode, tableView, tableOffsetY, -1);
    if (actionOfKey(keyCode) == statustabs::kCargoListAction) {
        statustabs::popGroup(this);
    }
}
