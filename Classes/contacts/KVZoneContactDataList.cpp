/*
 * Lists the intel records that can be sold to one contact and carries out the sale. loadRecords
 * fills three arrays that share one index, so a record, its planet and its conflict stay matched.
 * Touching a row opens the sale panel, which settles unitPrice, influencePercent and bonusTalent;
 * sellSelectedRecord relies on these, so the panel must have been opened for the selected row
 * first. The sale's database writes run under one savepoint. Only after that succeeds is the
 * record of sale shown in the same panel and the row taken out of the three arrays.
 */
#include "contacts/KVZoneContactDataList.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/SGArray.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVContactOffers.h"
#include "rules/KVEffectLines.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverLateBindGenericArray.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr const char* kWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kTitleFont = "fonts/font_kv2_modal_title.fnt";
// The rows' own faces: the window keeps to 860 points, and the shared faces
// are too wide for a faction's name, a planet's name, a faction pair and a
// price to stand side by side in it.
constexpr const char* kRowTitleFont = "fonts/kv2_intel_row_title.fnt";
constexpr const char* kRowYellowFont = "fonts/kv2_intel_row_yellow.fnt";
constexpr const char* kRowWhiteFont = "fonts/kv2_intel_row_white.fnt";
constexpr const char* kRowBlueFont = "fonts/kv2_intel_row_blue.fnt";
// The conflict hovers share this tag, so closing the panel or touching a row can drop them in one
// call.
constexpr int kConflictHoverTag = 0;
// One step ahead of the -1024 that showInPanel gives the scroll view, and well ahead of the
// table's -512. Lower numbers get a touch first, so the Sell button answers before the view that
// scrolls it.
constexpr int kSaleControlPriority = -1025;
// How far a column's rule stands from what the row draws beside it (the
// rule's own half width and a pixel of air).
constexpr float kRuleClearance = 3.0f;
// Where the header's images begin in the row: past the faction banner, and
// far enough from the row's right edge that the price lines end inside it.
constexpr float kHeaderLeft = 70.0f;
// The conflict column's pictures, from the column's centre: the type icon
// (anchored at its right edge 66 to the left, scaled 0.6) and the faction
// pair (from 46 to the left; two banners 85 apart, each half of the banner's
// width, the pair scaled 0.75).
constexpr float kIconRight = 66.0f;
constexpr float kIconScale = 0.6f;
constexpr float kPairLeft = 46.0f;
constexpr float kPairScale = 0.75f;

std::string dataListText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string dataListText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// The faction reputation up to which selling intel raises it.
int intelSaleMaxFactionRep(int factionId)
{
    switch (factionId) {
    case 1:
    case 2:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return 30;
    case 3:
    case 6:
        return 40;
    case 5:
        return 20;
    // With an unlisted faction the limit is 0: a standing of 0 or more gains nothing from a sale,
    // while a negative one can still rise.
    default:
        return 0;
    }
}

// Whether a record is scientific depends on the faction it is about, not on the list's kind. Base
// prices and the effects of a sale go by this test, while kind picks the query, the price factor
// and the wording.
bool recordIsScientific(int factionId) { return factionId == 50 || factionId == 51; }

}  // namespace

KVZoneContactDataListCell* KVZoneContactDataListCell::create()
{
    auto* cell = new KVZoneContactDataListCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

KVZoneContactDataList* KVZoneContactDataList::create(int contactId, KVRegionMap* regionMap, int kind)
{
    auto* screen = new KVZoneContactDataList();
    // init reads the contact from the database and can fail, so callers must be ready for null.
    // autorelease is called only after success; a failed screen is deleted directly, because
    // nothing else holds it yet.
    if (screen->init(contactId, regionMap, kind)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

KVZoneContactDataList::KVZoneContactDataList() = default;

KVZoneContactDataList::~KVZoneContactDataList()
{
    // The objects taken through retainMember are let go here, so a new member held that way needs
    // its own line. The table, the hover layer and the footer are children of this layer and are
    // not released by hand.
    retainMember(records, static_cast<sg::SGArray*>(nullptr));
    retainMember(planets, static_cast<sg::SGArray*>(nullptr));
    retainMember(conflicts, static_cast<sg::SGArray*>(nullptr));
    setContact(nullptr);
    setStanding(nullptr);
    setBonusTalent(nullptr);
}

void KVZoneContactDataList::setContact(KVEGameContactModel* value) { retainMember(contact, value); }
void KVZoneContactDataList::setStanding(KVECharacterRankModel* value) { retainMember(factionStanding, value); }
void KVZoneContactDataList::setBonusTalent(KVETalentModel* value) { retainMember(bonusTalent, value); }

bool KVZoneContactDataList::init(int contactId, KVRegionMap* map, int saleKind)
{
    if (!KVLayer::init() || map == nullptr) {
        return false;
    }
    KVTurnProcessor* turns = map->getTurnProcessor();
    // The databases are borrowed from the map before getGameDb is asked for one below. With a turn
    // processor the second one comes from its host; without, the map's static data is used.
    borrowFrom(map, turns != nullptr ? turns->host().turnDataDb() : map->getStaticData());
    regionMap = map;
    kind = saleKind;
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return false;
    }
    KVEGameContactModel* read = gamedb::readGameContact(*db, contactId);
    // The id is compared as well as the pointer, so a model that does not belong to contactId also
    // ends the set-up.
    if (read == nullptr || read->getId() != contactId) {
        return false;
    }
    // Every trait, known or not, sets the buyer's price factors.
    read->computeModifiers(gamedb::readGameContactTraits(*db, contactId));
    setContact(read);
    setStanding(map->getCharacterRank(contact->getFactionId()));
    // Read after computeModifiers, because that call sets the trait factors. This one factor then
    // scales both the estimates in the rows and the base prices in the sale panel, so the two stay
    // on the same footing.
    priceFactor = kind == 2 ? contact->getTraitFactor4() : contact->getTraitFactor3();
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");

    const sg::SGSize screen = getContentSize();
    layerWidth = static_cast<int>(screen.width);
    layerHeight = static_cast<int>(screen.height);
    hoverLayer = KV2HoverLayer::create();
    if (hoverLayer != nullptr) {
        addChild(hoverLayer, 1000);
    }
    // The arrays and the count exist before the table is made, because this object is the table's
    // data source and may be asked for its rows at once. Until loadRecords has run the answer is 0
    // rows.
    retainMember(records, sg::SGArray::create());
    retainMember(planets, sg::SGArray::create());
    retainMember(conflicts, sg::SGArray::create());
    recordCount = 0;

    // The window: the table on the left (0.6 of the width), the sale panel
    // on the right.
    const float W = std::min(screen.width - 10, 860.0f);
    const float H = std::min(screen.height - 120, 560.0f);
    const float tableW = (W - 40) * 0.6f;
    const float panelW = (W - 40) * 0.4f;
    const sg::SGPoint origin((screen.width - W) / 2, (screen.height - H) / 2 + 20);
    auto nine = [this](const char* frame, sg::SGRect insets, sg::SGPoint at, sg::SGSize size, int z) {
        auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets);
        if (s != nullptr) {
            s->setAnchorPoint(sg::SGPoint(0, 0));
            s->setPosition(at);
            s->setContentSize(size);
            addChild(s, z);
        }
    };
    nine("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), origin, sg::SGSize(W, H), 0);
    nine("ui_table4_inner.png", sg::SGRect(125, 40, 10, 10), sg::SGPoint(origin.x + 14, origin.y + 14),
         sg::SGSize(tableW + 6, H - 60), 0);
    nine("ui_table4_inner.png", sg::SGRect(125, 40, 10, 10), sg::SGPoint(origin.x + 26 + tableW, origin.y + 14),
         sg::SGSize(panelW, H - 60), 0);
    nine("ui_table5_inner.png", sg::SGRect(10, 10, 10, 10), sg::SGPoint(origin.x + 17, origin.y + 17),
         sg::SGSize(tableW, H - 66), 0);
    const float headerH = 60;
    tableOrigin = sg::SGPoint(origin.x + 17, origin.y + 17);
    tableSize = sg::SGPoint(tableW, H - 66 - headerH);
    panelOrigin = sg::SGPoint(origin.x + 34 + tableW, origin.y + 20);
    panelViewSize = sg::SGPoint(panelW - 16, H - 72);

    rowWidth = static_cast<int>(tableW);
    rowHeight = kRowHeight;
    // The full table window round the sale: the grid background, the title
    // box between its header boxes and the strips to the screen's edges. Its
    // table stands in the window's left panel.
    sg::SGSize viewSize(tableSize.x, tableSize.y + 118);
    tableView = createTableWindow(screen, this, this, this, sg::SGSize(150, 57), sg::SGSize(150, 57),
                                  sg::SGSize(0, 0), viewSize, kind == 2 ? "SELL SCIENTIFIC INTEL" : "SELL INTEL");
    tableView->setPosition(tableOrigin);
    tableView->setTouchPriority(-512);
    addChild(tableView, 1);

    // The header: Resource, Origin, Conflict and Price with the free width
    // spread between them. The list's own heads: their widths set the
    // columns' centres, and the shared ones would set them too close for the
    // rows' pictures.
    sg::extension::SGScale9Sprite* header = createTableHeader(rowWidth, static_cast<int>(headerH));
    if (header != nullptr) {
        header->setAnchorPoint(sg::SGPoint(0, 0));
        header->setPosition(sg::SGPoint(tableOrigin.x, tableOrigin.y + tableSize.y));
        addChild(header, 2);
    }
    const char* heads[] = {"ui_intelsale_header_resource.png", "ui_intelsale_header_origin.png",
                           "ui_intelsale_header_conflict.png", "ui_intelsale_header_price.png"};
    sg::SGSprite* images[4] = {};
    float used = 0;
    for (int i = 0; i < 4; ++i) {
        images[i] = sg::SGSprite::createWithSpriteFrameName(heads[i]);
        used += images[i] != nullptr ? images[i]->getContentSize().width : 0;
    }
    // The width left over after the four heads goes first into the gap behind Resource, up to 200
    // points; what exceeds that is split into three whole parts for the later columns. With 160
    // free the first gap is 160 and the others 0; with 320 free the first is 200 and the others
    // 40.
    const float free = (tableW - 82) - used;
    const float first = std::min(free, 200.0f);
    const float others = free > 200 ? static_cast<float>(static_cast<int>(free - 200) / 3) : 0;
    float x = kHeaderLeft;
    int centres[4] = {};
    for (int i = 0; i < 4; ++i) {
        const float w = images[i] != nullptr ? images[i]->getContentSize().width : 0;
        // The centre is kept even when the image or the header is missing, because the rows place
        // their labels by it. A missing image counts as width 0.
        centres[i] = static_cast<int>(x + w / 2);
        if (images[i] != nullptr && header != nullptr) {
            images[i]->setPosition(sg::SGPoint(x + w / 2, headerH / 2));
            header->addChild(images[i], 1);
        }
        x += w + (i == 0 ? first : others);
    }
    originColumnX = centres[1];
    conflictColumnX = centres[2];
    priceColumnX = centres[3];
    // The conflict column's rules stand just clear of its pictures: left of
    // the type icon and right of the faction pair. The origin column is as
    // wide on each side of its centre.
    float iconWidth = 0;
    // This icon and the banner below are created only to be measured and are not added to the
    // screen. Type 1 and faction 1 speak for the rest, so a picture of another width would need
    // the rules moved.
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(1))) {
        iconWidth = icon->getContentSize().width * kIconScale;
    }
    float pairWidth = 0;
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(1))) {
        pairWidth = (85 + banner->getContentSize().width * 0.5f) * kPairScale;
    }
    // The rule left of the conflict column is worked out first, because the one before it is its
    // mirror about the origin column's centre. With that centre at 250 and this rule at 300, the
    // other lands at 200.
    columnRuleX[1] = static_cast<float>(conflictColumnX) - kIconRight - iconWidth - kRuleClearance;
    columnRuleX[0] = 2 * static_cast<float>(originColumnX) - columnRuleX[1];
    columnRuleX[2] = static_cast<float>(conflictColumnX) - kPairLeft + pairWidth + kRuleClearance;
    // A rule between each two columns and one at each edge of the table.
    for (const float ruleX : {0.0f, columnRuleX[0], columnRuleX[1], columnRuleX[2], tableW}) {
        if (sg::SGSprite* column = sg::SGSprite::createWithSpriteFrameName("ui_table5_column.png")) {
            column->setAnchorPoint(sg::SGPoint(0.5f, 0));
            column->setPosition(sg::SGPoint(tableOrigin.x + ruleX, tableOrigin.y));
            // The picture is stretched to the table's height. The lower bound of 1 avoids a
            // division by zero if the frame has no height.
            column->setScaleY(tableSize.y / std::max(column->getContentSize().height, 1.0f));
            addChild(column, 5);
        }
    }

    // The main-menu panel's Back is the way out.
    addMainMenuTrio(true, true, map->canReturnToOrbit(), kitAction(KitAction::ShipStatus),
                    menu_selector(KVZoneContactDataList::onCloseButton),
                    kitAction(KitAction::ReturnToOrbit), map->keyLabels());
    hud = KVRegionMapHudEverywhere::create();
    hud->setDelegate(map);
    KV2GameDataModel* data = getGameData();
    hud->buildFooter(KVRegionMapHudEverywhere::kHostPushes, data != nullptr ? data->getMoney() : 0);
    addChild(hud, 23);

    // Loading comes after the layout because it reloads the table, and the rows built then need
    // the column centres and the hover layer set above.
    loadRecords();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

void KVZoneContactDataList::loadRecords()
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* read = gamedb::readGameRecordsByType(*db, kind == 2);
    retainMember(records, read != nullptr ? read : sg::SGArray::create());
    retainMember(planets, sg::SGArray::create());
    retainMember(conflicts, sg::SGArray::create());
    // From here on the count follows the records array, and the loop adds exactly one planet and
    // one conflict per record. Skipping an entry would shift every later row onto the wrong planet
    // or conflict.
    recordCount = static_cast<int>(records->count());
    for (int i = 0; i < recordCount; ++i) {
        KVEGameRecordModel* record = recordAt(i);
        KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, record->getPlanetId());
        // A planet that cannot be read is replaced by an empty model to keep the index in step.
        planets->addObject(planet != nullptr ? static_cast<sg::SGObject*>(planet) : KVEMapPlanetModel::create());
        KVEGameConflictModel* conflict = nullptr;
        if (record->getConflictId() > 0) {
            conflict = gamedb::readGameConflict(*db, record->getConflictId());
        }
        // The id -1 marks a row without a live conflict. The record's own conflict id then tells
        // the two cases apart: 0 means it was not tied to one, anything else means that the
        // conflict is gone.
        if (conflict == nullptr) {
            conflict = KVEGameConflictModel::create();
            conflict->setId(-1);
        }
        conflicts->addObject(conflict);
    }
    tableView->reloadData();
}

KVEGameRecordModel* KVZoneContactDataList::recordAt(int index) const
{
    // A selection of -1 and an index past the end both give null, so callers test the result
    // instead of the index. The cast also gives null for an object of another type.
    if (records == nullptr || index < 0 || index >= static_cast<int>(records->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameRecordModel*>(records->objectAtIndex(static_cast<unsigned>(index)));
}

KVEGameConflictModel* KVZoneContactDataList::conflictAt(int index) const
{
    if (conflicts == nullptr || index < 0 || index >= static_cast<int>(conflicts->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameConflictModel*>(conflicts->objectAtIndex(static_cast<unsigned>(index)));
}

KVEGameCharacterModel* KVZoneContactDataList::captain()
{
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return figure != nullptr ? figure->getCaptain() : nullptr;
}

int KVZoneContactDataList::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : KV2GameDataModel::kFirstTurn;
}

std::string KVZoneContactDataList::contactShortFaction() { return factionShortName(contact->getFactionId()); }

bool KVZoneContactDataList::isScientific(KVEGameRecordModel* record) const
{
    return record != nullptr && recordIsScientific(record->getFactionId());
}

std::string KVZoneContactDataList::kindName(bool upperCase) const
{
    // Kind 1 is ordinary intel and any other kind is worded as scientific, while init and
    // loadRecords test for 2. The screen therefore has to be opened with 1 or 2 for its texts,
    // query and price factor to agree.
    if (kind == 1) {
        return upperCase ? "INTEL" : "Intel";
    }
    return upperCase ? "SCIENTIFIC INTEL" : "Scientific Intel";
}

// ---- The table ----

sg::SGSize KVZoneContactDataList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(rowWidth), static_cast<float>(rowHeight));
}

unsigned int KVZoneContactDataList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned>(recordCount);
}

sg::extension::SGTableViewCell* KVZoneContactDataList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                        unsigned int idx)
{
    // The table's cells are made only in this method, which is what makes the static cast valid
    // for a reused one.
    auto* cell = static_cast<KVZoneContactDataListCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVZoneContactDataListCell::create();
    }
    // The row is built afresh: the banners it had go, and their hovers with them.
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversUnder(cell);
    }
    cell->removeAllChildrenWithCleanup(true);
    const int index = static_cast<int>(idx);
    KVEGameRecordModel* record = recordAt(index);
    KVEGameConflictModel* conflict = conflictAt(index);
    // The table still needs a cell for the index, so an unreadable row comes back empty instead of
    // as null.
    if (record == nullptr || conflict == nullptr) {
        return cell;
    }
    auto* planet = dynamic_cast<KVEMapPlanetModel*>(planets->objectAtIndex(idx));
    const float h = static_cast<float>(rowHeight);
    const bool scientific = isScientific(record);
    // These two figures are estimates for the row; the sale panel works out the real price itself.
    // At a factor of 1.5 ordinary intel shows an average of 300 and a maximum of 450, scientific
    // intel 900 and 1350. Any record tied to a conflict shows a maximum of 900.
    const int average = static_cast<int>(static_cast<float>(scientific ? 600 : 200) * priceFactor);
    const int maximum = static_cast<int>(
        static_cast<float>(record->getConflictId() != 0 ? 600 : scientific ? 900 : 300) * priceFactor);

    cell->addChild(createSplitRowBackground(rowWidth, rowHeight));
    sg::extension::SGScale9Sprite* highlight = createSplitRowHighlight(rowWidth, rowHeight, index == selectedIndex);
    highlight->setTag(kHighlightTag);
    cell->addChild(highlight);
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(
            dataListText("small_banner_%d.png", record->getFactionId()).c_str())) {
        banner->setAnchorPoint(sg::SGPoint(0, 0.5f));
        banner->setPosition(sg::SGPoint(15, h / 2));
        cell->addChild(banner, 1, 124);
    }
    auto place = [cell](sg::SGLabelBMFont* label, sg::SGPoint anchor, sg::SGPoint at) {
        label->setAnchorPoint(anchor);
        label->setPosition(at);
        cell->addChild(label, 1);
        return label;
    };
    place(createLabel(dataListText("%s Intel", factionShortName(record->getFactionId())).c_str(), 0, kTitleTag,
                      kRowTitleFont),
          sg::SGPoint(0, 0), sg::SGPoint(62, h / 2 + 5));
    place(createLabel(dataListText(record->getRecordCount() <= 1 ? "%d unit" : "%d units", record->getRecordCount())
                          .c_str(),
                      0, kUnitsTag, kRowYellowFont),
          sg::SGPoint(0, 1), sg::SGPoint(72, h / 2 - 5));
    const float originX = static_cast<float>(originColumnX);
    place(createLabel(dataListText("Created %s", formatGameDate(record->getTurnCreated())).c_str(), 0, 204,
                      kRowBlueFont),
          sg::SGPoint(0.5f, 0), sg::SGPoint(originX, h / 2 + 10));
    place(createLabel(dataListText("At %s", planet != nullptr ? planet->getName().c_str() : "").c_str(), 0, 202,
                      kRowBlueFont),
          sg::SGPoint(0.5f, 1), sg::SGPoint(originX, h / 2 - 5));

    const bool none = record->getConflictId() == 0;
    // A record without a conflict shows "n/a", and one whose conflict could not be read shows
    // "Expired Conflict". The label is created in either case and for live conflicts too, where it
    // is hidden and the banners and type icon take its place.
    const bool expired = !none && conflict->getId() == -1;
    sg::SGLabelBMFont* state =
        place(createLabel(expired ? "Expired\nConflict" : "n/a", 0, kConflictLabelTag, kRowWhiteFont),
              sg::SGPoint(0.5f, 0), sg::SGPoint(static_cast<float>(conflictColumnX - 26), 36));
    state->setOpacity(192);
    state->setVisible(none || expired);
    if (!none && !expired) {
        const int faction = record->getFactionId();
        // If the record's faction is not one of the two sides, the opponent is passed on as
        // faction 0.
        const int other = conflict->involvesFaction(faction) ? conflict->getOtherFaction(faction) : 0;
        sg::SGNode* versus = sg::SGNode::create();
        versus->setScale(kPairScale);
        versus->setPosition(sg::SGPoint(static_cast<float>(conflictColumnX) - kPairLeft, 10));
        addVersusBanners(versus, sg::SGPoint(0, 0), faction, other, true, hoverLayer,
                         regionMap->getCharacterRank(faction), regionMap->getCharacterRank(other), regionMap);
        cell->addChild(versus, 1, 310);
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(conflict->getConflictType()))) {
            icon->setAnchorPoint(sg::SGPoint(1, 0.5f));
            icon->setScale(kIconScale);
            icon->setPosition(sg::SGPoint(static_cast<float>(conflictColumnX) - kIconRight, h / 2));
            cell->addChild(icon, 1, 125);
        }
    }
    place(createLabel(dataListText("%s avg", formatMoney(average)).c_str(), 0, kAverageTag, kRowWhiteFont),
          sg::SGPoint(0.5f, 0), sg::SGPoint(static_cast<float>(priceColumnX), h / 2 + 10));
    place(createLabel(dataListText("%s max", formatMoney(maximum)).c_str(), 0, kMaximumTag, kRowBlueFont),
          sg::SGPoint(0.5f, 1), sg::SGPoint(static_cast<float>(priceColumnX), h / 2 - 5));
    return cell;
}

void KVZoneContactDataList::tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index < 0 || index >= recordCount) {
        return;
    }
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(kConflictHoverTag);
    }
    // Touching the selected row again closes the panel and clears the selection. Any other row is
    // selected before its panel opens, because the Sell button later works from selectedIndex and
    // not from the panel.
    if (index == selectedIndex) {
        closeSaleDialog();
        selectedIndex = -1;
        playSoundEffect(1, false);
    } else {
        selectedIndex = index;
        playSoundEffect(20, false);
        openSaleDialog(index);
    }
    // The highlight follows the selection without the list jumping.
    const sg::SGPoint offset = table->getContentOffset();
    // Highlights are set only while a cell is built, so a changed selection needs a reload. The
    // offset has to be read before it and put back after it.
    table->reloadData();
    table->setContentOffset(offset, false);
}

// ---- The sale dialog ----

void KVZoneContactDataList::closeSaleDialog()
{
    // Only the contents of the panel go. selectedIndex, unitPrice, influencePercent and
    // bonusTalent are left alone, which lets sellSelectedRecord close the panel first and still
    // sell at the price that was shown.
    if (salePanel != nullptr) {
        salePanel->removeAllChildrenWithCleanup(true);
    }
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(kConflictHoverTag);
    }
}

sg::SGNode* KVZoneContactDataList::line(const std::string& text, const char* font, const std::string& icon, int frame)
{
    return createTextBlock(text.c_str(), blockWidthIn(panelViewSize.x), -1, font, frame, icon);
}

void KVZoneContactDataList::addConflictHover(sg::SGNode* trigger, KVEGameConflictModel* conflict)
{
    if (hoverLayer == nullptr || conflict == nullptr) {
        return;
    }
    const int type = conflict->getConflictType();
    KVHoverLateBindGenericArray* hover = KVHoverLateBindGenericArray::create(
        conflictPropertyLines(type), kConflictHoverTag, conflictName(type), "",
        conflictText(type, factionShortName(conflict->getFactionId()), factionShortName(conflict->getFactionId2())));
    if (hover != nullptr) {
        hoverLayer->addHover(trigger, hover);
    }
}

sg::SGNode* KVZoneContactDataList::buildConflictPanel(KVEGameConflictModel* conflict)
{
    const float width = panelViewSize.x;
    sg::SGNode* panel = sg::SGNode::create();
    // A bare node has no size of its own, so the height is set here for the layout that stacks
    // these panels.
    panel->setContentSize(sg::SGSize(width, 120));
    const int type = conflict->getConflictType();
    sg::SGLabelBMFont* title = createLabel(conflictName(type), 0, -1, kTitleFont);
    title->setAnchorPoint(sg::SGPoint(0.5f, 1));
    title->setPosition(sg::SGPoint(width / 2, 96));
    panel->addChild(title, 1);
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(type))) {
        icon->setScale(0.4f);
        icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
        // The icon keeps to the left of the centred title whatever its length. In a panel 312 wide
        // with a title of 200 its left edge is at 156 - 40 - 100 = 16.
        icon->setPosition(sg::SGPoint(width / 2 - 40 - title->getContentSize().width / 2, 86));
        panel->addChild(icon, 1, 300);
    }
    sg::SGNode* versus = sg::SGNode::create();
    versus->setScale(0.6f);
    versus->setPosition(sg::SGPoint(12, 0));
    addVersusBanners(versus, sg::SGPoint(0, 0), conflict->getFactionId(), conflict->getFactionId2(), true, hoverLayer,
                     regionMap->getCharacterRank(conflict->getFactionId()),
                     regionMap->getCharacterRank(conflict->getFactionId2()), regionMap);
    panel->addChild(versus, 1);
    sg::SGLabelBMFont* lasted = createLabel(
        dataListText("Has lasted %s", formatDuration(currentTurn() - conflict->getTurnStarted(), false)).c_str(),
        width - 150, -1, kBlueFont);
    lasted->setAnchorPoint(sg::SGPoint(0.5f, 0));
    lasted->setPosition(sg::SGPoint(width / 2 + 20, 35));
    panel->addChild(lasted, 1);
    const int a = conflict->getFactionScore();
    const int b = conflict->getFactionScore2();
    // The leader is named with a positive lead: scores of 30 and 45 read as the second faction
    // winning by 15.
    std::string score = a > b    ? dataListText("%s is winning by %d pts", factionShortName(conflict->getFactionId()), a - b)
                        : a == b ? std::string("Factions locked in a tie")
                                 : dataListText("%s is winning by %d pts", factionShortName(conflict->getFactionId2()), b - a);
    sg::SGLabelBMFont* scoreLine = createLabel(score.c_str(), width - 150, -1, "fonts/font_kv2_table4_title.fnt");
    scoreLine->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    scoreLine->setPosition(sg::SGPoint(width / 2 + 20, 25));
    panel->addChild(scoreLine, 1);
    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png")) {
        back->setAnchorPoint(sg::SGPoint(0, 0));
        back->setContentSize(sg::SGSize(width + 15, 82));
        back->setPosition(sg::SGPoint(0, -10));
        panel->addChild(back, -1);
    }
    addConflictHover(panel, conflict);
    return panel;
}

void KVZoneContactDataList::showInPanel(KVELinearLayer* layout)
{
    if (salePanel == nullptr) {
        salePanel = sg::SGLayer::create();
    }
    salePanel->removeAllChildrenWithCleanup(true);
    // Serves both the sale panel and the record of sale, so the old contents are cleared before
    // the new layout goes in. The height is kept at 1 or more so that an empty layout still gives
    // the scroll view a size to work with.
    const float height = std::max(static_cast<float>(layout->getTotalHeight()), 1.0f);
    salePanel->setContentSize(sg::SGSize(static_cast<float>(layerWidth), height));
    // The layout is placed at the top edge of the layer, because its rows run downwards from
    // there.
    layout->setPosition(sg::SGPoint(0, height));
    salePanel->addChild(layout);
    placeInScrollView(saleHolder, salePanel, panelOrigin, sg::SGSize(panelViewSize.x, panelViewSize.y),
                      sg::SGSize(static_cast<float>(layerWidth), height), -1024);
    saleScrollBuilt = true;
    if (getScrollView() != nullptr) {
        getScrollView()->setVisible(true);
    }
}

void KVZoneContactDataList::openSaleDialog(int index)
{
    closeSaleDialog();
    KVEGameRecordModel* record = recordAt(index);
    KVEGameConflictModel* conflict = conflictAt(index);
    if (index == -1 || record == nullptr || conflict == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    const float F = priceFactor;
    const bool scientific = isScientific(record);
    // The bonus of a row opened earlier is dropped before this one is priced. Without this reset a
    // talent found for one record would also be spent on the sale of another.
    setBonusTalent(nullptr);
    influencePercent = 100;
    // The base price per unit is settled by the branches below. At a factor of 1 scientific intel
    // starts at 600, intel without a conflict at 150, an ended conflict gives 175, a live one 600
    // if the buyer's faction takes part and 300 if not. Conflicts, linked contacts and a talent
    // are then added on top in that order.
    unitPrice = scientific ? static_cast<int>(600 * F) : 0;
    const std::string buyer = contact->getDisplayName();
    const int buyerFaction = contact->getFactionId();
    const int recordFaction = record->getFactionId();
    auto* planet = dynamic_cast<KVEMapPlanetModel*>(planets->objectAtIndex(static_cast<unsigned>(index)));

    KVELinearLayer* layout = KVELinearLayer::create();
    // The panel's blocks and rows end inside its view.
    const float W = blockWidthIn(panelViewSize.x);
    layout->addNode(createLabel(dataListText("Selling %s Intel", factionShortName(recordFaction)).c_str(), W, -1,
                                kTitleFont));
    layout->addNode(createCaptionValueRow("Dated:", formatGameDate(record->getTurnCreated()), W, -1, 3));
    layout->addNode(
        createCaptionValueRow("Origin:", planet != nullptr ? planet->getName().c_str() : "", W, -1, 3));

    auto blue = [&](const std::string& text) { layout->addNode(createLabel(text.c_str(), W, -1, kBlueFont)); };
    auto white = [&](const std::string& text) { layout->addNode(createLabel(text.c_str(), W, -1, kWhiteFont)); };
    // The branch for records without a conflict is tested before this flag is used, so a false
    // value there can only mean that the conflict has ended.
    const bool active = record->getConflictId() != 0 && conflict->getId() != -1;
    if (scientific) {
        white(dataListText("%s is interested in this scientific intelligence we have gathered from our interactions "
                           "with the %s.",
                           buyer.c_str(), factionName(recordFaction)));
        white(dataListText("This Scientific Intel will impact all active %s Conflicts and may have other negative "
                           "ripple effects on other Contacts.",
                           contactShortFaction().c_str()));
    } else if (record->getConflictId() == 0) {
        if (recordFaction == buyerFaction) {
            blue(dataListText("This Intel contains secrets and that will protect %s's position in ongoing Conflicts "
                              "if sold back to the faction.",
                              factionShortName(recordFaction)));
            white(dataListText("%s is interested in purchasing the Intel to remove it from circulation.",
                               buyer.c_str()));
        } else {
            blue(dataListText("This Intel contains secrets and that will weaken %s's position in ongoing Conflicts.",
                              factionShortName(recordFaction)));
            white(dataListText("%s is willing to pay to gain access to this Intel.", buyer.c_str()));
        }
        unitPrice = static_cast<int>(150 * F);
    } else if (!active) {
        blue("This Intel was once valuable to a Conflict but it has ended.");
        white(dataListText("However, %s will still pay some credits pay for it.", buyer.c_str()));
        unitPrice = static_cast<int>(175 * F);
    } else if (conflict->involvesFaction(buyerFaction)) {
        blue(dataListText("This Intel contains secrets about the ongoing %s between %s and %s.",
                          conflictName(conflict->getConflictType()), factionName(conflict->getFactionId()),
                          factionName(conflict->getFactionId2())));
        white(dataListText("As this data will directly help %s, %s is keenly interested.",
                           contactShortFaction().c_str(), buyer.c_str()));
        layout->addNode(buildConflictPanel(conflict));
        unitPrice = static_cast<int>(600 * F);
    } else {
        blue(dataListText("This Intel contains secrets about the ongoing %s between %s and %s and may be useful to %s "
                          "at a later time.",
                          conflictName(conflict->getConflictType()), factionShortName(conflict->getFactionId()),
                          factionShortName(conflict->getFactionId2()), contactShortFaction().c_str()));
        white(dataListText("While %s is not directly involved and no Conflict Scores will be changed by this sale, %s "
                           "is still offering a reasonable price.",
                           contactShortFaction().c_str(), buyer.c_str()));
        layout->addNode(buildConflictPanel(conflict));
        unitPrice = static_cast<int>(300 * F);
    }

    if (scientific || record->getConflictId() == 0) {
        // Scientific intel works on the buyer's conflicts, ordinary intel on those of the faction
        // it is about; the loop then keeps only the ones the buyer takes part in.
        // sellSelectedRecord picks its conflicts by the same rule, and the two have to change
        // together or the panel would announce effects that do not happen.
        sg::SGArray* factionConflicts =
            gamedb::readGameConflictsByFaction(*db, scientific ? buyerFaction : recordFaction);
        if (factionConflicts == nullptr || factionConflicts->count() == 0) {
            layout->addNode(createLabel("No Conflicts will be impacted by this sale.", W, -1, "fonts/kv2_font_body.fnt"));
        } else {
            for (unsigned i = 0; i < factionConflicts->count(); ++i) {
                auto* each = dynamic_cast<KVEGameConflictModel*>(factionConflicts->objectAtIndex(i));
                if (each == nullptr || !each->involvesFaction(buyerFaction)) {
                    continue;
                }
                layout->addNode(buildConflictPanel(each));
                // Each shared conflict makes ordinary intel dearer. At a factor of 1 two of them
                // lift the unit price from 150 to 250; scientific intel keeps its 600.
                if (!scientific) {
                    unitPrice = static_cast<int>(static_cast<float>(unitPrice) + 50 * F);
                }
            }
        }
    }

    sg::SGArray* linked = gamedb::readGameContactsLinkedByScore(*db, contact->getId(), -100, 100);
    if (linked == nullptr || linked->count() == 0) {
        layout->addNode(
            createLabel("No other Contacts will be impacted by this sale.", W, -1, "fonts/kv2_font_body.fnt"));
    } else {
        for (unsigned i = 0; i < linked->count(); ++i) {
            auto* other = dynamic_cast<KVEGameContactModel*>(linked->objectAtIndex(i));
            // Only linked contacts of the faction the intel is about are touched, as in the sale
            // itself.
            if (other == nullptr || other->getFactionId() != recordFaction) {
                continue;
            }
            const int score = other->getLinkScore();
            // The product is formed before the division so that small scores are not lost early:
            // 10 records and a link score of -35 give 700 / 100 = 7. With 3 records and a score of
            // 10 the result is 0, which the lower bound lifts to 1.
            const int n = std::max(1, 2 * record->getRecordCount() * std::abs(score) / 100);
            if (score < 0) {
                layout->addNode(line(dataListText("This intel will harm %s %s %s (-%d Influence max)",
                                                  factionName(other->getFactionId()), other->getTitle().c_str(),
                                                  other->getDisplayName().c_str(), n),
                                     kWhiteFont, "icon_prop_influence_bad.png"));
                // The additions for linked contacts, 30 for a harmed one and 20 for one that
                // benefits, are flat amounts that the contact's price factor does not scale.
                unitPrice += 30;
            } else {
                layout->addNode(line(dataListText("This intel will benefit %s %s %s (+%d Influence max)",
                                                  factionName(other->getFactionId()), other->getTitle().c_str(),
                                                  other->getDisplayName().c_str(), n),
                                     kWhiteFont, "icon_prop_influence.png"));
                unitPrice += 20;
            }
        }
    }

    // A ready crew talent raises the price and the influence moved.
    KVMapShipSprite* figure = regionMap->getShipFigure();
    const int ship = figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : -1;
    // The talent is looked up only when there is a ship to search. Action 82 belongs to ordinary
    // intel and 122 to the scientific list. An id of -1, or a holder who is not among the crew,
    // leaves the price as it is.
    KVETalentModel* talent =
        ship != -1 ? gamedb::readShipTalentRandomByAction(*db, currentTurn(), kind == 1 ? 82 : 122, ship) : nullptr;
    KVEGameCharacterModel* holder =
        talent != nullptr && talent->getId() != -1 && figure != nullptr ? figure->getCrewMember(talent->getGameCharacterId())
                                                                         : nullptr;
    if (holder != nullptr) {
        const int skill = holder->getSkillForTalent(talent);
        int bonus = -1;
        int attribute = 0;
        const char* format = nullptr;
        // The result type decides how large the price bonus is and which attribute raises the
        // influence. Any other type leaves format null, and then the price stays as it is and the
        // talent is not spent by the sale.
        switch (talent->getResultType()) {
        case 41:
            bonus = skill + 30;
            attribute = holder->getAttribute(4);
            format = "%s's %s Talent will increase our price of the Scientific Intel Records by %d%% as well as "
                     "increase Influence changes by %d%% (Wisdom).";
            break;
        case 8:
            bonus = skill + 10;
            attribute = holder->getAttribute(4);
            format = "%s's %s Talent will increase our price of the Intel Records by %d%% as well as increase "
                     "Influence changes by %d%% (Wisdom).";
            break;
        case 1:
            bonus = skill + 10;
            attribute = holder->getAttribute(5);
            format = "%s's %s Talent will increase our price of the Intel Records by %d%% as well as increase "
                     "Influence changes by %d%% (Charisma).";
            break;
        default:
            break;
        }
        if (format != nullptr) {
            layout->addNode(line(dataListText(format, holder->getDisplayName().c_str(),
                                              talent->getTalentName().c_str(), bonus, attribute),
                                 kBlueFont, talent->getButtonImageName(), 1));
            // The bonus comes after the additions for conflicts and contacts, so it raises those
            // too. With a skill of 15 and result type 8 it is 25 percent, and a unit price of 600
            // becomes 750. An attribute of 12 sets influencePercent to 112.
            unitPrice = static_cast<int>((static_cast<float>(bonus) / 100 + 1) * static_cast<float>(unitPrice));
            influencePercent = 100 + attribute;
            // Kept so that the sale marks as used the same talent that set this price.
            setBonusTalent(talent);
        }
    }

    sg::SGNode* strip = sg::SGNode::create();
    strip->setContentSize(sg::SGSize(W, 40));
    sg::SGLabelBMFont* kindLabel = createLabel(kindName(true).c_str(), 0, -1, kTitleFont);
    kindLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    kindLabel->setPosition(sg::SGPoint(W / 2, 20));
    strip->addChild(kindLabel);
    layout->addNode(strip);

    sg::SGNode* purchase = sg::SGNode::create();
    purchase->setContentSize(sg::SGSize(W, 64));
    if (auto* holderStrip = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            "ui_exchange_purchase_holder.png", sg::SGRect(125, 25, 5, 10))) {
        holderStrip->setAnchorPoint(sg::SGPoint(0, 0));
        holderStrip->setContentSize(sg::SGSize(W + 20, holderStrip->getContentSize().height));
        purchase->addChild(holderStrip);
    }
    // The figure is the price for the whole lot: 4 records at 150 show as 600. The captain's own
    // traits are not in it; the sale adds them when it works out the total.
    priceLabel = createLabel(dataListText("%s for %d", formatMoney(record->getRecordCount() * unitPrice),
                                          record->getRecordCount())
                                 .c_str(),
                             0, -1, "fonts/font_kv2_yellow.fnt");
    priceLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
    priceLabel->setPosition(sg::SGPoint(W + 20 - 168, 32));
    purchase->addChild(priceLabel, 1);
    sg::SGMenuItemSprite* sell =
        createButton("btn_sell", this, menu_selector(KVZoneContactDataList::sellSelectedRecord), kSellTag, true);
    sg::SGMenu* sellMenu = sg::SGMenu::create(sell, nullptr);
    sellMenu->alignItemsHorizontallyWithPadding(15);
    sellMenu->setTouchPriority(kSaleControlPriority);
    sellMenu->setPosition(sg::SGPoint(W - 57, 32));
    purchase->addChild(sellMenu, 1);
    layout->addNode(purchase);
    showInPanel(layout);
}

// ---- The sale ----

int KVZoneContactDataList::raiseConflict(KVEGameConflictModel* conflict, int gain, KVELinearLayer* layout,
                                         const std::string& text)
{
    KVEGameCharacterModel* boss = captain();
    // A captain with this trait earns experience and adds to the gain before the score is changed,
    // so the extra counts in the conflict, in the message and in the returned value alike.
    if (boss != nullptr && boss->hasTrait(kWarhawkTrait)) {
        const int rolled = rollHalfToFull(12);
        KV2GameDataModel* data = getGameData();
        // The scale is applied before the cut to whole points: a roll of 9 at a scale of 1.5 gives
        // 13. Without game data the scale is 1.
        const int xp = static_cast<int>((data != nullptr ? data->getXpScale() : 1.0) * rolled);
        if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
            turns->giveCrewMemberExperience(boss->getId(), xp);
            turns->refreshCrewCondition();
        }
        const int extra = 2 + nextRandomValue() % 2;
        gain += extra;
        layout->addNode(line(dataListText("%s's Warhawk Trait has increased our impact to the Conflict Score by +%d "
                                          "and earned %d personal XP.",
                                          boss->getDisplayName().c_str(), extra, xp),
                             "fonts/font_kv2_body_small_gold.fnt", "icon_prop_captain.png"));
    }
    const int buyerFaction = contact->getFactionId();
    conflict->addScore(buyerFaction, gain);
    // The new score is written at once. sellSelectedRecord calls this method inside its savepoint,
    // so the write belongs to the sale and goes with it if a later step throws.
    gamedb::updateGameConflict(*getGameDb(), conflict);
    sg::SGNode* block =
        line(dataListText(text.c_str(), contactShortFaction().c_str(), gain, conflictName(conflict->getConflictType()),
                          factionShortName(conflict->getOtherFaction(buyerFaction))),
             kWhiteFont, conflictIcon(conflict->getConflictType()));
    addConflictHover(block, conflict);
    layout->addNode(block);
    return gain;
}

void KVZoneContactDataList::sellSelectedRecord(sg::SGObject*)
{
    KVEGameRecordModel* record = recordAt(selectedIndex);
    // The selection is -1 after a sale and after a row is closed, so a late press of the button
    // ends here.
    if (selectedIndex == -1 || record == nullptr) {
        return;
    }
    closeSaleDialog();
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    const bool scientific = isScientific(record);
    const int N = record->getRecordCount();
    // Conflict scores and the influence of linked contacts count 20 records at most, while the
    // price is paid for the full lot: 35 records are paid as 35 but rolled as 20.
    const int C20 = std::min(N, 20);
    const int buyerFaction = contact->getFactionId();
    KVEGameCharacterModel* boss = captain();
    KVELinearLayer* layout = KVELinearLayer::create();
    // The panel's blocks and rows end inside its view.
    const float W = blockWidthIn(panelViewSize.x);
    // The host applies and writes its contact's and the standing's changes
    // inside the sale's unit; without a host the list writes them itself.
    auto tell = [this, db](int code, int value) {
        if (host != nullptr) {
            host->screenHook(code, value);
            return;
        }
        // For code 2 the value is the reputation to add. For codes 3 and 4 the contact has already
        // been changed by the caller, so it only has to be written. Code 10 has no effect without
        // a host.
        if (code == 2) {
            KVECharacterRankModel* standing = regionMap->getCharacterRank(contact->getFactionId());
            standing->setRep(standing->getRep() + value);
            gamedb::updateCharacterRank(*db, standing);
        } else if (code == 3 || code == 4) {
            gamedb::updateGameContact(*db, contact);
        }
    };

    // The sale is a lambda so that runUnderSavepoint can run its writes as one unit. It captures
    // by reference, which holds because it runs before this method returns. It fills layout on the
    // way, but the text reaches the screen only after the unit has succeeded.
    auto sale = [&]() {
        // The talent is marked with the current turn before the turn counter moves on at the end
        // of the sale.
        if (bonusTalent != nullptr) {
            gamedb::updateGameTalentUsedTurn(*db, currentTurn(), bonusTalent->getGameTalentId());
            setBonusTalent(nullptr);
        }
        int total = N * unitPrice;
        bool infiltrated = false;
        bool theorised = false;
        // At most one of the two traits applies, since one asks for scientific intel and the other
        // for ordinary intel. The 15 percent goes on the whole lot and is cut to whole credits: 3
        // records at 150 make 450 and pay 517.
        if (scientific && boss != nullptr && boss->hasTrait(kTheoreticianTrait)) {
            total = static_cast<int>(static_cast<float>(total) * 1.15f);
            theorised = true;
        } else if (!scientific && boss != nullptr && boss->hasTrait(kInfiltratorTrait) && record->getConflictId() != 0) {
            // The conflict is read again instead of being taken from the list, whose copy dates
            // from the last load. It must still exist and involve the buyer's faction for the
            // bonus to count.
            KVEGameConflictModel* again = gamedb::readGameConflict(*db, record->getConflictId());
            if (again != nullptr && again->getId() != -1 && again->involvesFaction(buyerFaction)) {
                total = static_cast<int>(static_cast<float>(total) * 1.15f);
                infiltrated = true;
            }
        }
        layout->addNode(createLabel("Record of Sale", W, -1, kTitleFont));
        const std::string lower = kindName(false);
        layout->addNode(createLabel(dataListText("Sold %d %s about %s for %s.", N, lower.c_str(),
                                                 factionShortName(record->getFactionId()), formatMoney(total))
                                        .c_str(),
                                    W, -1, kWhiteFont));
        if (boss != nullptr && (infiltrated || theorised)) {
            layout->addNode(line(
                dataListText(infiltrated ? "%s's Infiltrator Trait increased the price of the Intel by 15%%."
                                         : "%s's Theoretician Trait increased the price of the Scientific Intel by 15%%.",
                             boss->getDisplayName().c_str()),
                kWhiteFont, "icon_prop_captain.png"));
        }

        const int scoreType = scientific ? kScientificScore : kIntelScore;
        KVEGameScoreModel* score = gamedb::readGameScore(*db, scoreType);
        if (score == nullptr) {
            score = KVEGameScoreModel::create();
        }
        // A score that is not stored yet starts from 0. It counts records, not credits, so a first
        // sale of 4 leaves it at 4.
        if (score->getId() == -1) {
            score->setScoreValue(0);
        }
        score->setScoreType(scoreType);
        score->setScoreValue(score->getScoreValue() + N);
        gamedb::saveGameScore(*db, score);
        regionMap->applyBlockCode(score);
        // The limit itself does not count: a sale of exactly 2500 sends nothing, 2501 does.
        if (total > 2500) {
            tell(10, 0);
        }
        // This changes only the model; the money is written together with the turn by
        // updateGameData near the end of the sale.
        if (data != nullptr) {
            data->addMoney(total);
        }

        // R is what the sale earns with the buyer. It starts from two rolls over the lot and grows
        // by 1 for each conflict raised and each linked contact moved. It is then capped, and so
        // feeds influence, Personal Reputation and faction reputation alike.
        int R = rollDie(N) + rollDie(N);
        const int I = rollHalfToFull((C20 / 3) * influencePercent / 100);

        // Ordinary intel tied to a conflict acts on that conflict alone, and only while it lasts
        // and the buyer takes part. Scientific intel and intel without a conflict go through the
        // shared conflicts instead.
        if (!scientific && record->getConflictId() != 0) {
            KVEGameConflictModel* conflict = gamedb::readGameConflict(*db, record->getConflictId());
            if (conflict != nullptr && conflict->getId() != -1 && conflict->involvesFaction(buyerFaction)) {
                raiseConflict(conflict, rollHalfToFull(C20), layout,
                              "This Intel has increased %s's Conflict Score by +%d in their ongoing %s with %s.");
                R += 1;
            }
        } else {
            sg::SGArray* list =
                gamedb::readGameConflictsByFaction(*db, scientific ? buyerFaction : record->getFactionId());
            const std::string text = "This " + lower +
                                     " has increased %s's Conflict Score by +%d in their ongoing %s with %s.";
            for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
                auto* conflict = dynamic_cast<KVEGameConflictModel*>(list->objectAtIndex(i));
                if (conflict == nullptr || !conflict->involvesFaction(buyerFaction)) {
                    continue;
                }
                // A single conflict moves less when the effect is spread: 12 records roll on 6 for
                // scientific intel and on 2 for ordinary intel. The lower bounds of 2 and 1 give
                // small lots some effect.
                const int gain = scientific ? std::max(rollHalfToFull(C20 / 2), 2) : std::max(randomBelow(C20 / 5), 1);
                raiseConflict(conflict, gain, layout, text);
                R += 1;
            }
        }

        sg::SGArray* linked = gamedb::readGameContactsLinkedByScore(*db, contact->getId(), -100, 100);
        for (unsigned i = 0; linked != nullptr && i < linked->count(); ++i) {
            auto* other = dynamic_cast<KVEGameContactModel*>(linked->objectAtIndex(i));
            if (other == nullptr || other->getFactionId() != record->getFactionId()) {
                continue;
            }
            R += 1;
            const bool harmed = other->getLinkScore() < 0;
            // addInfluence returns the change it made, and the message shows that figure. The sign
            // is left to the wording, hence the absolute value.
            const int change = other->addInfluence(harmed ? -I : I);
            layout->addNode(line(dataListText(harmed ? "%s %s %s lost %d Influence." : "%s %s %s gained +%d Influence.",
                                              factionName(other->getFactionId()), other->getTitle().c_str(),
                                              other->getDisplayName().c_str(), std::abs(change)),
                                 kWhiteFont, harmed ? "icon_prop_influence_bad.png" : "icon_prop_influence.png"));
            gamedb::updateGameContact(*db, other);
        }

        // The cap comes after the additions: with 4 records, rolls of 3 and 4 and one conflict
        // make 8, which is cut to 4. A negative standing then halves it to 2. The extra point for
        // scientific intel is added after the halving, so it is kept whole.
        R = std::min(R, std::min(N, 16));
        if (factionStanding != nullptr && factionStanding->getRep() < 0) {
            R /= 2;
        }
        if (scientific) {
            R += 1;
        }
        if (sg::SGSprite* separator = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
            layout->addNode(separator);
        }

        // The talent's percentage is applied before the cap, so it cannot lift the gain above the
        // size of the lot or above 12. An R of 10 at 125 percent gives 12, and with 10 records the
        // step is 10.
        const int step = std::min(R * influencePercent / 100, std::min(N, 12));
        const int applied = contact->addInfluence(step);
        // The host is told the step that was asked for, while the message below shows what the
        // contact really took on.
        tell(3, step);
        layout->addNode(line(dataListText("Our Contact, %s, has gained +%d Influence.", contact->getFullName().c_str(),
                                          applied),
                             kWhiteFont, "icon_prop_influence.png"));

        const int personalCap = intelSaleMaxPersonalRep(buyerFaction);
        // The limit decides whether there is a gain, not how large it is: with a limit of 30 and a
        // reputation of 29, an R of 5 leads to 34, and the next sale adds nothing.
        if (contact->getContactRep() < personalCap) {
            contact->setContactRep(contact->getContactRep() + R);
            tell(4, R);
            layout->addNode(line(dataListText("We have gained %d Personal Rep with %s.", R, contact->getFullName().c_str()),
                                 kWhiteFont, "icon_prop_trait.png"));
        } else {
            layout->addNode(line(dataListText("Our Personal Reputation with %s has reached the maximum of %d for selling "
                                              "%s to a %s Contact.",
                                              contact->getFullName().c_str(), personalCap, lower.c_str(),
                                              contactShortFaction().c_str()),
                                 kWhiteFont, "icon_prop_trait.png"));
        }
        const int factionCap = intelSaleMaxFactionRep(buyerFaction);
        const int standingRep = factionStanding != nullptr ? factionStanding->getRep() : 0;
        // A missing standing counts as 0 here. The faction gets half of R, cut to a whole number,
        // so an R of 5 gives 2 and an R of 1 gives 0.
        if (standingRep < factionCap) {
            tell(2, R / 2);
            layout->addNode(line(dataListText("We have gained %d Rep with %s.", R / 2, contactShortFaction().c_str()),
                                 kWhiteFont, "icon_prop_rep.png"));
        } else {
            layout->addNode(line(dataListText("Our faction Reputation has reached the maximum of %d for selling %s to %s.",
                                              factionCap, lower.c_str(), contactShortFaction().c_str()),
                                 kWhiteFont, "icon_prop_rep.png"));
        }

        if (data != nullptr) {
            // A sale takes one turn. The write after it stores the new turn and the money added
            // earlier in one go.
            data->addTurns(1);
            db->updateGameData(data);
        }
        // The record goes at the end, after its count, faction and conflict have been used, and
        // still inside the unit, so a failed sale does not lose it.
        gamedb::deleteGameRecord(*db, record->getId());
    };

    try {
        // A throw from the sale is caught before the save transaction is committed and before the
        // row leaves the arrays. The record therefore stays in the list and the player gets a
        // message instead of a record of sale.
        gamedb::runUnderSavepoint(*db->getDb(), "intelSale", sale);
    } catch (const std::exception& error) {
        sg::SGLog("The intel sale failed and was undone: %s", error.what());
        tellRefusal("The sale could not be recorded and was called off.", error);
        playSoundEffect(24, false);
        return;
    }
    // Committed only once the savepoint has ended well, and before the result is shown.
    regionMap->commitSaveTransaction();
    showInPanel(layout);

    // The same index leaves all three arrays, so the rows behind it stay matched. record must not
    // be used from here on, because the array may have held the last reference. The count and the
    // selection are set before the reload, which builds its rows from both.
    records->removeObjectAtIndex(static_cast<unsigned>(selectedIndex));
    conflicts->removeObjectAtIndex(static_cast<unsigned>(selectedIndex));
    planets->removeObjectAtIndex(static_cast<unsigned>(selectedIndex));
    recordCount = static_cast<int>(records->count());
    selectedIndex = -1;
    tableView->reloadData();
    influencePercent = 100;
    if (hud != nullptr) {
        hud->buildFooter(KVRegionMapHudEverywhere::kHostPushes, data != nullptr ? data->getMoney() : 0);
    }
}

void KVZoneContactDataList::onCloseButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    // The button takes the same way out as the back key, so both leave with the same fade.
    keyBackClicked();
}

void KVZoneContactDataList::keyBackClicked()
{
    // Input is switched off first so that a second press during the fade cannot pop another scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(KVZoneContactDetails::kPopFade);
}
