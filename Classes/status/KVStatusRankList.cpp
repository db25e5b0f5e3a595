/*
 * Lists the factions with the player's standing in each, follows a faction with a row for its
 * conflicts where it has some, and builds a detail panel for the chosen one. loadRanks reads ranks
 * and conflicts from the game database into two retained arrays, and refreshTable turns them into
 * rows of two kinds. A row stores an index into one of those arrays rather than the model itself,
 * so replacing either array must be followed by refreshTable before cells are drawn.
 * tableCellAtIndex and buildDetailPanel then follow that index back to the model. The texts,
 * badges and service icons come from the helpers in the ranklist namespace.
 */
#include "status/KVStatusRankList.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/KVContactTexts.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Ranks.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVEffectLines.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusListRow.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVHoverLateBindGenericArray.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace ranklist {

constexpr const char* kSectionFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kNarrativeFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kLineFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kSpacerFrame = "small_clear_button2.png";
// loadRanks leaves this faction out of the list unless showCoalition was set in init.
constexpr int kUnitedCoalition = 12;
// This faction and the next are listed once the player's reputation with them is something other
// than 0.
constexpr int kTemplars = 10;
constexpr int kRadev = 11;
// The one service whose text also names a resource, so servicesOf treats it apart from the other
// services.
constexpr int kRareGoodsService = 26;

// Fills a pattern that takes the text first and the number second, which is the order conflictLine
// and the landing restrictions use. reputationSentence takes them the other way round and can't go
// through here. Anything past 511 characters is cut off.
std::string format(const char* pattern, const std::string& text, int number)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, text.c_str(), number);
    return buffer;
}

// A faction's names; a faction without texts by its number.
std::string shortNameOf(int id)
{
    // An id without texts still gives a readable name: 42 becomes "Faction 42".
    return hasFactionTexts(id) ? std::string(factionShortName(id)) : formatText("Faction %d", id);
}

std::string longNameOf(int id)
{
    return hasFactionTexts(id) ? std::string(factionName(id)) : formatText("Faction %d", id);
}

// The side across from the faction; 0 when the faction is on neither.
int otherSide(KVEGameConflictModel* conflict, int factionId)
{
    if (conflict->getFactionId() == factionId) {
        return conflict->getFactionId2();
    }
    if (conflict->getFactionId2() == factionId) {
        return conflict->getFactionId();
    }
    // Also the value fillConflictLayout uses for an empty second slot, so 0 stands for "no
    // opponent" there too.
    return 0;
}

// Rank 0 means no rank at all and never reaches the title lookup. Above that the title depends on
// the faction's own set of titles, so the same number can read differently for two factions.
std::string rankText(KVECharacterRankModel* rank)
{
    return rank->getRank() == 0 ? "No Rank"
                                : militaryRankTitle(rank->getRank(), factionRankTitleSet(rank->getFactionId()));
}

// Permit titles are the same for all factions, so unlike ranks and edicts the faction is not
// passed on.
std::string permitText(KVECharacterRankModel* rank)
{
    return rank->getPermit() == 0 ? "No Permit" : traderRankTitle(rank->getPermit());
}

std::string edictText(KVECharacterRankModel* rank)
{
    return rank->getEdict() == 0 ? "No Edict" : hunterRankTitle(rank->getEdict(), rank->getFactionId());
}

// A badge the player doesn't hold is still drawn, at about a third of full opacity (82 of 255), so
// the three columns stay in place.
uint8_t badgeOpacity(int value) { return value == 0 ? 82 : 255; }

}  // namespace ranklist

// Returns an autoreleased list, or null when init fails. The caller has to retain it or add it to
// a parent to keep it.
KVStatusRankList* KVStatusRankList::create(int hostKind, int contextId, KVRegionMap* regionMap)
{
    auto* list = new KVStatusRankList();
    list->pinStateKey = kPinKey;
    list->filterStateKey1 = kFilterKey;
    list->sortStateKey = kSortKey;
    // Has to be set before init, because init ends in loadRanks, whose refresh already sorts the
    // rows by sortOrder.
    list->sortOrder = kDefaultSort;
    if (!list->init(hostKind, contextId, regionMap)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Gives back the references taken in setConflicts and setRanks; both may still be null if init
// failed early.
KVStatusRankList::~KVStatusRankList()
{
    SG_SAFE_RELEASE(conflicts);
    SG_SAFE_RELEASE(ranks);
}

// Swaps in a new conflict array and takes a reference to it. Conflict rows hold indexes into this
// array, so a call needs a refreshTable after it, as loadRanks does.
void KVStatusRankList::setConflicts(sg::SGArray* list)
{
    if (list == conflicts) {
        return;
    }
    // The new array is retained before the old one is released, so an object that is kept alive
    // through the old one can't vanish in between.
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(conflicts);
    conflicts = list;
}

// The same exchange as setConflicts, for the ranks that the faction rows index into.
void KVStatusRankList::setRanks(sg::SGArray* list)
{
    if (list == ranks) {
        return;
    }
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(ranks);
    ranks = list;
}

// Prepares the list for one map and loads its rows. Returns false, before anything is read, when
// the layer can't start or the map has no game database; create then deletes the object.
bool KVStatusRankList::init(int hostKind, int context, KVRegionMap* map)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    if (map == nullptr || map->getGameDb() == nullptr) {
        sg::SGLog("The factions list needs a running game");
        return false;
    }
    borrowFrom(map, map->getStaticData());
    // A faction's landing restrictions are told with the landing services'
    // icons, which the map opens the list before any landing has loaded.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/zonebatch.plist");
    contextId = context;
    // Both cell layouts take their size from listWidth and rowHeight, so these are set before any
    // row can be drawn.
    listWidth = kRowWidth;
    rowHeight = kRowHeight;
    initHalfTable(hostKind, kTitle, kEmptyText);

    CCGGameDb* db = getGameDb();
    // A state counts as present when the read gives a model with a real id. A null result and a
    // model with id -1 both mean it is absent.
    auto exists = [db](int stateType) {
        KVEGameStateModel* state = db->readGameState(stateType);
        return state != nullptr && state->getId() != -1;
    };
    // Must be known before loadRanks runs below, since that is where the coalition's row is kept
    // or dropped.
    showCoalition = exists(18);
    stateFlag10011 = exists(10011);
    // The two flags are never both true: when state 10011 exists, 10012 is ignored even if it
    // exists as well.
    stateFlag10012 = !stateFlag10011 && exists(10012);

    setDropdownContents(createActionMenu(hostKind == kHostRegionMap), createLocalFilterMenu(), buildSortPanel());
    // Comes last because it filters by showCoalition and draws the first set of rows.
    loadRanks();
    return true;
}

// Lays out the sort buttons in two lines, three at height 34 and two at -20. The ids are those the
// switch in refreshTable knows; an id added here needs a case there, or the rows stay in the order
// they were read. The faction button uses the distance picture, matching the distance comparison
// that does its sorting.
sg::SGNode* KVStatusRankList::buildSortPanel()
{
    return createSortPanel(SGSize(180.0f, 110.0f),
                           {{{{kSortByFaction, "btn_table9_sort_distance"},
                              {kSortByRep, "btn_table9_sort_rep"},
                              {kSortByRepLow, "btn_table9_sort_replow"}},
                             34.0f},
                            {{{kSortByName, "btn_table9_sort_name_az"}, {kSortByType, "btn_table9_sort_type"}}, -20.0f}});
}

// ---- Rows ----

void KVStatusRankList::loadRanks()
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* read = gamedb::readCharacterRanks(*db);
    // The filtered ranks go into an array of their own. Row indexes refer to this array, so they
    // don't match positions in what the database returned.
    sg::SGArray* shown = sg::SGArray::create();
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        auto* rank = dynamic_cast<KVECharacterRankModel*>(read->objectAtIndex(i));
        if (rank == nullptr) {
            continue;
        }
        const int faction = rank->getFactionId();
        if (faction == ranklist::kUnitedCoalition && !showCoalition) {
            continue;
        }
        // Tests for exactly 0, so a bad reputation shows the faction as well: at -5 it is listed,
        // at 0 it is not.
        if ((faction == ranklist::kTemplars || faction == ranklist::kRadev) && rank->getRep() == 0) {
            continue;
        }
        shown->addObject(rank);
    }
    // The array made by create is not owned here; setRanks takes the reference that keeps it
    // beyond this call.
    setRanks(shown);
    sg::SGArray* all = gamedb::readGameConflicts(*db);
    // A failed read is stored as an empty array, so the factions still appear, without conflict
    // rows.
    setConflicts(all != nullptr ? all : sg::SGArray::create());
    refreshTable(false, true);
}

// True when the faction is on either side. A null conflict gives false, so callers can pass the
// result of conflictAt straight in.
bool KVStatusRankList::involves(KVEGameConflictModel* conflict, int factionId) const
{
    return conflict != nullptr && (conflict->getFactionId() == factionId || conflict->getFactionId2() == factionId);
}

// Rebuilds the rows from ranks and conflicts, without reading the database. Faction rows are made
// and sorted first and conflict rows are put in afterwards, so that a conflict row stays directly
// below its faction in any order. The second argument is ignored, and the base class is always
// passed true.
void KVStatusRankList::refreshTable(bool keepOffset, bool /*showDetail*/)
{
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(0);
    }
    // Kept apart from rows until sorted; rows still holds the previous content while this is
    // filled.
    std::vector<KVStatusListRow*> factions;
    for (unsigned i = 0; ranks != nullptr && i < ranks->count(); ++i) {
        KVECharacterRankModel* rank = rankAt(static_cast<int>(i));
        if (rank == nullptr) {
            continue;
        }
        KVStatusListRow* row = KVStatusListRow::create();
        row->kind = kFactionRow;
        // Points into ranks before sorting, which is how a row finds its model once its own
        // position has changed.
        row->sourceIndex = static_cast<int>(i);
        row->title = rank->getFactionName();
        row->value = rank->getRep();
        row->type = rank->getFactionType();
        row->factionId = rank->getFactionId();
        // The faction order is the distance order over the faction ids.
        row->jumps = rank->getFactionId();
        // Faction ids are distinct: the last tie of every order, and the
        // faction order's own key.
        row->id = rank->getFactionId();
        factions.push_back(row);
    }
    // Stays null for an unknown sortOrder, and the factions then keep the order of the ranks
    // array.
    bool (*order)(const RowOrderKeys&, const RowOrderKeys&) = nullptr;
    switch (sortOrder) {
    case kSortByType: order = compareRowsByType; break;
    case kSortByName: order = compareRowsByTitle; break;
    case kSortByFaction: order = compareRowsByDistance; break;
    case kSortByRep: order = compareRowsByValueDescending; break;
    case kSortByRepLow: order = compareRowsByValueAscending; break;
    default: break;
    }
    if (order != nullptr) {
        // std::sort doesn't keep the order of equal elements. Two factions with the same
        // reputation would be free to swap between refreshes if the comparison didn't end on the
        // distinct id.
        std::sort(factions.begin(), factions.end(), [order](const KVStatusListRow* a, const KVStatusListRow* b) {
            return order(a->orderKeys(), b->orderKeys());
        });
    }
    rows->removeAllObjects();
    for (KVStatusListRow* faction : factions) {
        rows->addObject(faction);
        // A faction gets at most one conflict row, pointing at its first conflict. With conflicts
        // at indexes 1, 4 and 6 the row stores 1, and fillConflictLayout searches on from there to
        // find 4 as the second and count 6 as one more. A conflict between two listed factions
        // shows up under both.
        for (unsigned j = 0; conflicts != nullptr && j < conflicts->count(); ++j) {
            if (!involves(conflictAt(static_cast<int>(j)), faction->factionId)) {
                continue;
            }
            KVStatusListRow* row = KVStatusListRow::create();
            row->kind = kConflictRow;
            row->sourceIndex = static_cast<int>(j);
            // Tells the cell whose point of view the row takes, so that the other side can be
            // worked out as the opponent.
            row->factionId = faction->factionId;
            rows->addObject(row);
            break;
        }
    }
    // The count must match rows before the base class redraws the table.
    rowCount = static_cast<int>(rows->count());
    // Old positions mean nothing after a rebuild, so the selection is dropped rather than left on
    // another faction.
    selectedIndex = -1;
    KVLayerHalfTable::refreshTable(keepOffset, true);
}

// Returns null for any index outside the list, negative ones included. buildDetailPanel depends on
// that to stop its walk upwards and to look one row past the last.
KVStatusListRow* KVStatusRankList::rowAt(int index) const
{
    if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVStatusListRow*>(rows->objectAtIndex(static_cast<unsigned>(index)));
}

// Takes a row's sourceIndex, not its position in the table. Null when the index is out of range or
// the object is of another type.
KVECharacterRankModel* KVStatusRankList::rankAt(int index) const
{
    if (ranks == nullptr || index < 0 || index >= static_cast<int>(ranks->count())) {
        return nullptr;
    }
    return dynamic_cast<KVECharacterRankModel*>(ranks->objectAtIndex(static_cast<unsigned>(index)));
}

// Takes an index into conflicts, with the same null results as rankAt.
KVEGameConflictModel* KVStatusRankList::conflictAt(int index) const
{
    if (conflicts == nullptr || index < 0 || index >= static_cast<int>(conflicts->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameConflictModel*>(conflicts->objectAtIndex(static_cast<unsigned>(index)));
}

// ---- Keys ----

void KVStatusRankList::keyReleased(int key)
{
    // While input is locked the key reaches neither the base class nor the closing test below.
    if (inputLocked) {
        return;
    }
    KVLayerHalfTable::keyReleased(key);
    // The key bound to the politics action closes the list. The binding is asked of the map, so it
    // follows whatever key the map assigns.
    if (regionMap != nullptr && regionMap->keyActionOf(key) == kPoliticsKeyAction) {
        close();
    }
}

// ---- Texts ----

std::string KVStatusRankList::conflictLine(KVEGameConflictModel* c, bool allianceWords)
{
    // The first score belongs to getFactionId() and the second to getFactionId2(). With 40 against
    // 55 the second faction leads, and the line says it is winning by 15 pts.
    const int a = c->getFactionScore();
    const int b = c->getFactionScore2();
    // Types 5 and 6 are worded as shared positions instead of a fight, but only if the caller
    // asks. The list cells pass false and the detail panel true, so the same conflict can read
    // differently in the two places.
    const bool alliance = allianceWords && (c->getConflictType() == 5 || c->getConflictType() == 6);
    if (a == b) {
        return alliance ? "Two Factions each holding a strong position" : "Two Factions locked in a dead tie";
    }
    const char* pattern = alliance ? "%s has the stronger position by %d pts" : "%s is winning by %d pts";
    const int leader = a > b ? c->getFactionId() : c->getFactionId2();
    // The difference is taken from the larger score, so the number shown is always positive; a tie
    // has already returned above.
    return ranklist::format(pattern, ranklist::shortNameOf(leader), a > b ? a - b : b - a);
}

// Picks a sentence by reputation band: exactly 0, 11 and up, 1 to 10, -19 to -1, and -20 or lower.
// The tests run in that order and each relies on the earlier ones having failed, so 0 must stay
// first or it would fall into the band from -19.
std::string KVStatusRankList::reputationSentence(int rep, const std::string& name)
{
    const char* pattern =
        rep == 0 ? "With %d Reputation, we have had very few or no encounters with %s."
        : rep >= 11
            ? "With %d Reputation, %s is impressed by our support and is interested in further courting our loyalty."
        : rep >= 1 ? "With %d Reputation, %s hopes that we will continue to support their causes within the galaxy, "
                     "but are still leery of our intent."
        : rep >= -19 ? "With %d Reputation, %s is watching us closely to see if we will revert course or become a "
                       "growing threat."
                     : "With %d Reputation, bad blood has been spilt with %s. Their military officers and bounty "
                       "hunters may be unabashedly aggressive. We should consider finding someone within the faction "
                       "who can grant us a pardon.";
    char buffer[512];
    // Every pattern above takes the number first and the name second. A new sentence has to keep
    // that order, since the arguments are fixed here.
    std::snprintf(buffer, sizeof buffer, pattern, rep, name.c_str());
    return buffer;
}

// ---- Cells ----

sg::extension::SGTableViewCell* KVStatusRankList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                   unsigned int idx)
{
    // Cells are reused for both kinds of row. A cell can therefore carry a faction layout and a
    // conflict layout at once, each found by its tag, with one of them hidden.
    KVStatusListRow* row = rowAt(static_cast<int>(idx));
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = KVLayerHalfTableCell::create();
    }
    // An index without a row gets the cell back unfilled, because the table still needs a cell to
    // be returned.
    if (row == nullptr) {
        return cell;
    }
    if (row->kind == kConflictRow) {
        // The cell may last have shown a faction, whose layout would otherwise stay visible under
        // the conflict. The fill method makes its own layout visible again.
        if (sg::SGNode* faction = cell->getChildByTag(kFactionLayoutTag)) {
            faction->setVisible(false);
        }
        fillConflictLayout(cell, row);
    } else if (row->kind == kFactionRow) {
        if (sg::SGNode* conflict = cell->getChildByTag(kConflictLayoutTag)) {
            conflict->setVisible(false);
        }
        fillFactionLayout(cell, row, static_cast<int>(idx) == selectedIndex);
    }
    return cell;
}

// Draws a faction into a cell. The first use builds the whole layout with tagged parts; later uses
// look the parts up by tag and change just what differs between factions.
void KVStatusRankList::fillFactionLayout(sg::SGNode* cell, KVStatusListRow* row, bool selected)
{
    KVECharacterRankModel* rank = rankAt(row->sourceIndex);
    if (rank == nullptr) {
        return;
    }
    const int w = listWidth;
    const int h = rowHeight;
    // Three equal badge columns share the width right of the first 90 units. With a width of 690
    // each is 200 wide and their centres lie at 190, 390 and 590.
    const int third = (w - 90) / 3;
    const int half = third / 2;
    const float nameX = static_cast<float>(70 + (w - 70) / 2);
    const std::string banner = formatText("banner_%d.png", rank->getFactionId());
    char repText[200];
    std::snprintf(repText, sizeof repText, "%d Rep (%s)", rank->getRep(), reputationTitle(rank->getRep()));
    // This array and the two after it run in step: 0 is the rank, 1 the permit and 2 the edict.
    // The same number is added to kBadgeTag and kBadgeTextTag, so a new order must be applied to
    // all three.
    const std::string texts[3] = {ranklist::rankText(rank), ranklist::permitText(rank), ranklist::edictText(rank)};
    const int values[3] = {rank->getRank(), rank->getPermit(), rank->getEdict()};
    static const char* const badges[3] = {"icon_contact_rank.png", "icon_contact_permit.png",
                                          "icon_contact_edict.png"};

    sg::SGNode* layout = cell->getChildByTag(kFactionLayoutTag);
    if (layout == nullptr) {
        layout = sg::SGNode::create();
        layout->setContentSize(SGSize(static_cast<float>(w), static_cast<float>(h)));
        layout->setTag(kFactionLayoutTag);
        cell->addChild(layout);
        SGScale9Sprite* background = createSplitRowBackground(w, h);
        background->setTag(kBackgroundTag);
        layout->addChild(background);
        SGScale9Sprite* highlight = createSplitRowHighlight(w, h, selected);
        highlight->setTag(kHighlightTag);
        layout->addChild(highlight);
        sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str());
        // A faction without a banner frame of its own gets banner_0.png.
        if (flag == nullptr) {
            flag = sg::SGSprite::createWithSpriteFrameName("banner_0.png");
        }
        if (flag != nullptr) {
            flag->setAnchorPoint(SGPoint(0.0f, 1.0f));
            flag->setPosition(SGPoint(16.0f, h - 20.0f));
            flag->setScale(0.65f);
            flag->setTag(kBannerTag);
            layout->addChild(flag);
        }
        auto place = [&](const std::string& text, float width, int tag, const char* font, SGPoint anchor,
                         SGPoint at) {
            sg::SGLabelBMFont* label = createLabel(text.c_str(), width, tag, font);
            label->setAnchorPoint(anchor);
            label->setPosition(at);
            layout->addChild(label);
        };
        place(rank->getFactionName(), -1.0f, kNameTag, kTitleFont, SGPoint(0.5f, 1.0f), SGPoint(nameX, h - 4.0f));
        // The header strip lies over the faction's name; its band is see-through.
        SGScale9Sprite* strip = SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png");
        strip->setContentSize(SGSize(w - 80.0f, strip->getContentSize().height));
        strip->setAnchorPoint(SGPoint(1.0f, 0.5f));
        strip->setPosition(SGPoint(w - 10.0f, h - 22.0f));
        layout->addChild(strip, 1);
        place(repText, -1.0f, kRepTag, ranklist::kSectionFont, SGPoint(0.5f, 1.0f), SGPoint(nameX, h - 32.0f));
        for (int k = 0; k < 3; ++k) {
            const float x = static_cast<float>(90 + half + k * third);
            if (sg::SGSprite* badge = sg::SGSprite::createWithSpriteFrameName(badges[k])) {
                badge->setAnchorPoint(SGPoint(0.5f, 0.5f));
                badge->setPosition(SGPoint(x, h - 96.0f));
                badge->setScale(0.8f);
                badge->setOpacity(ranklist::badgeOpacity(values[k]));
                badge->setTag(kBadgeTag + k);
                layout->addChild(badge);
            }
            place(texts[k], static_cast<float>(third - 20), kBadgeTextTag + k, kSmallBlueFont, SGPoint(0.5f, 1.0f),
                  SGPoint(x, h - 126.0f));
        }
        // A fresh layout already shows this row's values and selection, so the update below is
        // needed for reused ones alone.
        return;
    }
    // tableCellAtIndex hides this layout when the cell is used for a conflict, so it has to be
    // shown again here.
    layout->setVisible(true);
    // A tag that isn't found, or isn't a label, is passed over without effect.
    auto setText = [layout](int tag, const std::string& text) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(layout->getChildByTag(tag))) {
            label->setString(text.c_str());
        }
    };
    setText(kNameTag, rank->getFactionName());
    setText(kRepTag, repText);
    for (int k = 0; k < 3; ++k) {
        setText(kBadgeTextTag + k, texts[k]);
        if (auto* badge = dynamic_cast<sg::SGSprite*>(layout->getChildByTag(kBadgeTag + k))) {
            badge->setOpacity(ranklist::badgeOpacity(values[k]));
        }
    }
    setSpriteImage(dynamic_cast<sg::SGSprite*>(layout->getChildByTag(kBannerTag)), banner.c_str(), true);
    if (sg::SGNode* highlight = layout->getChildByTag(kHighlightTag)) {
        highlight->setVisible(selected);
    }
}

// Draws up to two of a faction's conflicts and a count of the rest. Both slots are always built,
// and the second is hidden when unused, so a reused cell can go from one conflict to several
// without new nodes.
void KVStatusRankList::fillConflictLayout(sg::SGNode* cell, KVStatusListRow* row)
{
    KVEGameConflictModel* first = conflictAt(row->sourceIndex);
    if (first == nullptr) {
        return;
    }
    KVEGameConflictModel* second = nullptr;
    int extra = 0;
    // Starts after the row's own conflict, since refreshTable stored the first match and nothing
    // before it can involve this faction. The next match fills the second slot and any further
    // ones are counted: four conflicts give two drawn and "+2 Additional Conflicts".
    for (int j = row->sourceIndex + 1; conflicts != nullptr && j < static_cast<int>(conflicts->count()); ++j) {
        KVEGameConflictModel* c = conflictAt(j);
        if (!involves(c, row->factionId)) {
            continue;
        }
        if (second == nullptr) {
            second = c;
        } else {
            ++extra;
        }
    }
    const int w = listWidth;
    const int h = rowHeight;
    // Type 0 merely fills the name and icon of a slot that is hidden further down.
    const int secondType = second != nullptr ? second->getConflictType() : 0;
    const std::string lines[2] = {conflictLine(first, false),
                                  second != nullptr ? conflictLine(second, false) : std::string()};
    // The text is also built for a count of 0, when the label is hidden at the end. The singular
    // needs its own wording for a count of 1.
    const std::string more = extra == 1 ? std::string("+1 Additional Conflict")
                                        : formatText("+%d Additional Conflicts", extra);
    const int others[2] = {ranklist::otherSide(first, row->factionId),
                           second != nullptr ? ranklist::otherSide(second, row->factionId) : 0};

    sg::SGNode* layout = cell->getChildByTag(kConflictLayoutTag);
    const bool fresh = layout == nullptr;
    if (fresh) {
        layout = sg::SGNode::create();
        layout->setContentSize(SGSize(static_cast<float>(w), static_cast<float>(h)));
        layout->setTag(kConflictLayoutTag);
        cell->addChild(layout);
        SGScale9Sprite* background = SGScale9Sprite::createWithSpriteFrameName("textarea_bg1.png");
        background->setContentSize(SGSize(w - 20.0f, h - 6.0f));
        background->setAnchorPoint(SGPoint(0.0f, 0.0f));
        background->setPosition(SGPoint(20.0f, 2.0f));
        layout->addChild(background);
        for (auto [tag, type, y] : {std::tuple{kFirstIconTag, first->getConflictType(), h - 20.0f},
                                    std::tuple{kSecondIconTag, secondType, h - 100.0f}}) {
            sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(type));
            if (icon == nullptr) {
                // An empty sprite keeps the tagged place when the type has no icon frame, so that
                // a later conflict in this cell has a sprite to put its picture on.
                icon = sg::SGSprite::create();
            }
            icon->setAnchorPoint(SGPoint(0.0f, 1.0f));
            icon->setPosition(SGPoint(30.0f, y));
            icon->setScale(0.6f);
            icon->setTag(tag);
            layout->addChild(icon);
        }
        auto place = [&](const std::string& text, float width, int tag, const char* font, SGPoint anchor,
                         SGPoint at) {
            sg::SGLabelBMFont* label = createLabel(text.c_str(), width, tag, font);
            label->setAnchorPoint(anchor);
            label->setPosition(at);
            layout->addChild(label);
        };
        place(conflictName(first->getConflictType()), -1.0f, kFirstNameTag, kTitleFont, SGPoint(0.0f, 1.0f),
              SGPoint(82.0f, h - 20.0f));
        place(conflictName(secondType), -1.0f, kSecondNameTag, kTitleFont, SGPoint(0.0f, 1.0f),
              SGPoint(82.0f, h - 100.0f));
        place(lines[0], 300.0f, kFirstLineTag, kSmallBlueFont, SGPoint(0.0f, 1.0f), SGPoint(90.0f, h - 45.0f));
        place(lines[1], 300.0f, kSecondLineTag, kSmallBlueFont, SGPoint(0.0f, 1.0f), SGPoint(90.0f, h - 125.0f));
        // Just empty, placed and scaled holders; the banners go in below, in the code shared by
        // fresh and reused layouts.
        for (auto [tag, y] : {std::pair{kFirstVersusTag, 90.0f}, std::pair{kSecondVersusTag, 6.0f}}) {
            sg::SGNode* group = sg::SGNode::create();
            group->setPosition(SGPoint(w - 110.0f, y));
            group->setScale(0.75f);
            group->setTag(tag);
            layout->addChild(group);
        }
        place(more, -1.0f, kMoreTag, ranklist::kSectionFont, SGPoint(0.5f, 0.0f), SGPoint(w / 2.0f, 12.0f));
    } else {
        layout->setVisible(true);
        auto setText = [layout](int tag, const std::string& text) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(layout->getChildByTag(tag))) {
                label->setString(text.c_str());
            }
        };
        setText(kFirstNameTag, conflictName(first->getConflictType()));
        setText(kSecondNameTag, conflictName(secondType));
        setText(kFirstLineTag, lines[0]);
        setText(kSecondLineTag, lines[1]);
        setText(kMoreTag, more);
        setSpriteImage(dynamic_cast<sg::SGSprite*>(layout->getChildByTag(kFirstIconTag)),
                       conflictIcon(first->getConflictType()), true);
        setSpriteImage(dynamic_cast<sg::SGSprite*>(layout->getChildByTag(kSecondIconTag)), conflictIcon(secondType),
                       true);
    }
    // Done on each fill, because both the faction and its opponent change with the row. No hover
    // layer, ranks or map are handed over here, whereas the detail panel passes all of them.
    for (auto [tag, other] : {std::pair{kFirstVersusTag, others[0]}, std::pair{kSecondVersusTag, others[1]}}) {
        if (sg::SGNode* group = layout->getChildByTag(tag)) {
            addVersusBanners(group, SGPoint(0.0f, 0.0f), row->factionId, other, true, nullptr, nullptr, nullptr,
                             nullptr);
        }
    }
    // Must run for reused cells too: the parts are shown again as soon as a row has a second
    // conflict.
    for (int tag : {kSecondIconTag, kSecondNameTag, kSecondLineTag, kSecondVersusTag}) {
        if (sg::SGNode* part = layout->getChildByTag(tag)) {
            part->setVisible(second != nullptr);
        }
    }
    if (sg::SGNode* moreLabel = layout->getChildByTag(kMoreTag)) {
        moreLabel->setVisible(extra > 0);
    }
}

// ---- Detail ----

namespace ranklist {

// One service a faction's landing zones withhold when reputation is too low. The text takes the
// faction's name first and the limit second, as the format helper above expects.
struct Restriction {
    // The limit itself is still allowed, as the test is strictly "less than". At -16 the upgrade,
    // spice and doctor entries apply (-10, -15, -10), while repair at -20 and the two at -30
    // don't.
    int below;
    const char* icon;
    const char* text;
};

// The restrictions of a faction's landing zones, in the order shown.
constexpr Restriction kRestrictions[] = {
    {-30, "icon_landed_recruit.png",
     "%s officials will prevent any new crew members from signing on to our ship at their spice halls, as our "
     "Reputation is less than %d."},
    {-30, "icon_landed_refuel.png",
     "%s starport officials will deny us the critical right to buy fuel, as our Reputation is less than %d. We must "
     "be sure to have our reliable fuel sources."},
    {-20, "icon_landed_repair.png",
     "%s starport mechanics will refuse to work on our ship and the dockmaster will deny our access to the repair "
     "bays, as our Reputation is less than %d. We must be sure to have our reliable fuel sources."},
    {-10, "icon_landed_upgradeship.png",
     "%s officials will deny us the right to upgrade our ship at their starports, as our Reputation is less than "
     "%d."},
    {-15, "icon_landed_spice.png",
     "The barbarous %s officials will prevent our crew and officers from entering the spice hall, tasting a single "
     "spice beer or having any relaxing planet leave, as our Reputation is less than %d."},
    {-10, "icon_landed_doctor.png",
     "The blackhearted doctors at %s clinics will turn our injured away, as our Reputation is less than %d."},
};

// Holds its own strings because some of them are put together on the spot, such as the rare goods
// text with its resource name.
struct Service {
    std::string icon;
    std::string title;
    std::string body;
};

// The services a contact offers, from the rightmost icon leftwards.
std::vector<Service> servicesOf(KVEGameContactModel* c, CCGDataDb* data)
{
    // The order of the tests is the order on screen: addContactRow sets the first entry at the
    // right edge and works leftwards. Moving a block moves its icon.
    std::vector<Service> out;
    if (c->getOfferBuyRumor() > 0) {
        out.push_back({contactServicePropIcon(c->getOfferBuyRumor()), "Service",
                       contactServiceName(c->getOfferBuyRumor())});
    }
    if (c->getOfferDiscount() > 0) {
        out.push_back({"icon_prop_icon_contact_discount.png", "Discount", contactDiscountName(c->getOfferDiscount())});
    }
    // 1 and 2 share an icon and differ in the title; any other value adds nothing.
    if (c->getOfferPardon() == 1) {
        out.push_back({"icon_prop_icon_contact_pardon.png", "Sells Pardons", "Repair damaged Reputation"});
    } else if (c->getOfferPardon() == 2) {
        out.push_back({"icon_prop_icon_contact_pardon.png", "Sells Universal Pardons", "Repair damaged Reputation"});
    }
    // An offer of 1 isn't enough alone, it also takes a market trait: 1 with no traits adds up to
    // 1 and is skipped, 1 with one trait makes 2 and is listed. An offer of 2 qualifies without
    // traits, and traits without an offer never do.
    if (c->getMarketTraitCount() + c->getOfferMarket() >= 2 && c->getOfferMarket() > 0) {
        out.push_back({"icon_prop_icon_contact_blackmarket.png", "Black Market", "Access to enhanced Exchange"});
    }
    if (c->getOfferBuyData() > 0) {
        out.push_back({"icon_prop_icon_contact_intel.png", "Buy Intel", "Buys Data Records"});
    }
    // Rare goods are named with their resource. If no resource is set (-1), the second branch
    // refuses this service as well, so the contact shows no icon for it.
    if (c->getOfferService() == kRareGoodsService && c->getRareResourceId() != -1) {
        out.push_back({contactServicePropIcon(kRareGoodsService), "Rare Trade Goods",
                       std::string(contactServiceName(kRareGoodsService)) + " (" +
                           resourceName(c->getRareResourceId()) + ")"});
    } else if (c->getOfferService() > 0 && c->getOfferService() != kRareGoodsService) {
        out.push_back({contactServicePropIcon(c->getOfferService()), "Service", contactServiceName(c->getOfferService())});
    }
    if (c->getOfferEdict() > 0) {
        out.push_back({"icon_prop_icon_contact_edict.png", "Edicts", "Sells Faction Death Warrants"});
    }
    // Either recruit slot is enough, and one entry covers both.
    if (c->getOfferRecruit() > 0 || c->getSecondRecruit() > 0) {
        out.push_back({"icon_prop_icon_contact_recruit.png", "Recruits", contactRecruitOfferText(c, data) + " Available"});
    }
    if (c->getOfferPermit() > 0) {
        out.push_back({"icon_prop_icon_contact_permit.png", "Permits", "Sells Faction Trade Permits"});
    }
    if (c->getOfferRank() > 0) {
        out.push_back({"icon_prop_icon_contact_rank.png", "Rank", "Sells Faction Promotions"});
    }
    if (c->getOfferMission() > 0) {
        out.push_back({"icon_prop_icon_contact_mission.png", "Missions", missionFamilyName(c->getOfferMission())});
    }
    return out;
}

}  // namespace ranklist

// Builds the panel for the faction at a row, or for the faction above it when the row is a
// conflict, and moves the selection there. Returns null when no faction row or rank is found. The
// panel is handed back without a parent, so the caller has to attach it.
sg::SGNode* KVStatusRankList::buildDetailPanel(int index)
{
    // Clears the hovers with tag 0 before new ones are added for the panel being built.
    hoverLayer->removeHoversWithTag(0);
    int factionIndex = index;
    // A conflict row always has its faction directly above, so this takes one step at most. An
    // index outside the list ends the loop at once, because rowAt gives null.
    while (rowAt(factionIndex) != nullptr && rowAt(factionIndex)->kind != kFactionRow) {
        --factionIndex;
    }
    KVStatusListRow* factionRow = rowAt(factionIndex);
    if (factionRow == nullptr) {
        return nullptr;
    }
    // The cells are redrawn just when the highlight has to move, and selectedIndex must be set
    // first because tableCellAtIndex compares against it.
    if (selectedIndex != factionIndex) {
        selectedIndex = factionIndex;
        reloadRows();
    }
    KVECharacterRankModel* rank = rankAt(factionRow->sourceIndex);
    if (rank == nullptr) {
        return nullptr;
    }
    const int faction = rank->getFactionId();
    const float w = static_cast<float>(detailLayoutWidth());
    KVELinearLayer* layout = KVELinearLayer::create();
    auto spacer = [layout]() {
        if (sg::SGSprite* gap = sg::SGSprite::createWithSpriteFrameName(ranklist::kSpacerFrame)) {
            layout->addNode(gap);
        }
    };
    auto label = [this, layout, w](const std::string& text, const char* font) {
        sg::SGLabelBMFont* made = createLabel(text.c_str(), w, -1, font);
        made->setAnchorPoint(SGPoint(0.0f, 0.0f));
        layout->addNode(made);
    };

    sg::SGNode* header = sg::SGNode::create();
    header->setContentSize(SGSize(w, 60.0f));
    sg::SGLabelBMFont* title = createLabel(rank->getFactionName().c_str(), w, -1, kTitleFont);
    title->setAnchorPoint(SGPoint(0.5f, 0.0f));
    title->setPosition(SGPoint(w * 0.5f, 25.0f));
    header->addChild(title);
    const std::string motto = std::string("\"") + factionMotto(faction) + "\"";
    sg::SGLabelBMFont* mottoLabel = createLabel(motto.c_str(), w, -1, kSmallBlueFont);
    mottoLabel->setAnchorPoint(SGPoint(0.5f, 0.0f));
    mottoLabel->setPosition(SGPoint(w * 0.5f, 0.0f));
    header->addChild(mottoLabel);
    if (sg::SGSprite* banner = createFactionBanner(faction, false)) {
        banner->setAnchorPoint(SGPoint(0.5f, 0.25f));
        banner->setPosition(SGPoint(w - 60.0f, -10.0f));
        header->addChild(banner);
    }
    layout->addNode(header);
    spacer();

    label(reputationSentence(rank->getRep(), ranklist::longNameOf(faction)), ranklist::kNarrativeFont);

    KVStatusListRow* below = rowAt(factionIndex + 1);
    // The conflict row knows the faction's first conflict, so the search starts there and finds
    // the rest. All of them are shown here, not just the two that fit a cell.
    if (below != nullptr && below->kind == kConflictRow) {
        for (int j = below->sourceIndex; conflicts != nullptr && j < static_cast<int>(conflicts->count()); ++j) {
            KVEGameConflictModel* conflict = conflictAt(j);
            if (involves(conflict, faction)) {
                addConflictBlock(layout, conflict, faction, w);
            }
        }
        spacer();
    }

    // The heading appears if at least one of the three badges is held, and the blocks below then
    // add a paragraph for each one that is.
    if (rank->getRank() > 0 || rank->getEdict() > 0 || rank->getPermit() > 0) {
        label("Charter Badges", ranklist::kSectionFont);
        const std::string shortName = ranklist::shortNameOf(faction);
        std::string text;
        if (rank->getRank() > 0) {
            text = formatText("Within the %s, we have the standing and privilege of a %s (Rank %d).",
                              shortName.c_str(), militaryRankTitle(rank->getRank(), factionRankTitleSet(faction)),
                              rank->getRank());
            layout->addNode(createTextBlock(text.c_str(), w - 25.0f, -1, ranklist::kLineFont, 3,
                                            "icon_contact_rank.png"));
        }
        if (rank->getPermit() > 0) {
            text = formatText(
                "Our charter bears the stamp and Permit of a %s (Rank %d) for %s, which will be honored "
                "within the Exchanges across the galaxy.",
                traderRankTitle(rank->getPermit()), rank->getPermit(), shortName.c_str());
            layout->addNode(createTextBlock(text.c_str(), w - 25.0f, -1, ranklist::kLineFont, 3,
                                            "icon_contact_permit.png"));
        }
        if (rank->getEdict() > 0) {
            text = formatText(
                "We carry the badge and Edict of a %s (Rank %d) of %s, and have the right to mete out "
                "martial justice on their behalf, including executing on a death warrant.",
                hunterRankTitle(rank->getEdict(), faction), rank->getEdict(), shortName.c_str());
            layout->addNode(createTextBlock(text.c_str(), w - 25.0f, -1, ranklist::kLineFont, 3,
                                            "icon_contact_edict.png"));
        }
        spacer();
    }

    // -10 is the highest limit in kRestrictions, so the heading appears exactly when at least one
    // entry will follow. Adding an entry with a higher limit means raising this number too, or
    // that entry would stay hidden between the two values.
    if (rank->getRep() < -10) {
        label("Landing Zone Restrictions", ranklist::kSectionFont);
        for (const ranklist::Restriction& r : ranklist::kRestrictions) {
            if (rank->getRep() < r.below) {
                const std::string text = ranklist::format(r.text, ranklist::shortNameOf(faction), r.below);
                layout->addNode(createTextBlock(text.c_str(), w - 25.0f, -1, ranklist::kLineFont, 3, r.icon));
            }
        }
    }

    // A blank line in the title font, used as a taller gap before the contacts.
    label(" ", kTitleFont);
    // Shown even when the faction has no known contacts; the list below is then simply empty.
    layout->addNode(createTextBlock("Contacts", w, -1, kTitleFont, 2, "mapmark_contact.png"));
    sg::SGArray* contacts = gamedb::readGameContactsByFaction(*getGameDb(), faction);
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        if (auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i))) {
            addContactRow(layout, contact, w);
        }
    }
    hoverLayer->setVisible(true);
    return layout;
}

// Adds one conflict as a block with its score, duration, description, name, banners and icon.
// Heights count up from the bottom and the name sits on top of the wrapped description, so the
// block's size is known only after those labels are made.
void KVStatusRankList::addConflictBlock(KVELinearLayer* layout, KVEGameConflictModel* conflict, int ownFaction,
                                        float w)
{
    sg::SGNode* block = sg::SGNode::create();
    const int type = conflict->getConflictType();
    // Returns the label so that the caller can measure its wrapped height.
    auto place = [this, block](const std::string& text, float width, const char* font, SGPoint anchor, SGPoint at) {
        sg::SGLabelBMFont* made = createLabel(text.c_str(), width, -1, font);
        made->setAnchorPoint(anchor);
        made->setPosition(at);
        block->addChild(made);
        return made;
    };
    place(conflictLine(conflict, true), w - 250.0f, ranklist::kSectionFont, SGPoint(0.0f, 0.5f),
          SGPoint(100.0f, 30.0f));
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    place(std::string("Has lasted ") + formatDuration(turn - conflict->getTurnStarted(), false), w - 250.0f,
          ranklist::kNarrativeFont, SGPoint(0.0f, 0.0f), SGPoint(100.0f, 52.0f));
    const std::string description =
        conflictText(type, ranklist::shortNameOf(conflict->getFactionId()),
                     ranklist::shortNameOf(conflict->getFactionId2()));
    sg::SGLabelBMFont* text =
        place(description, w - 250.0f, ranklist::kLineFont, SGPoint(0.0f, 0.0f), SGPoint(100.0f, 80.0f));
    // The name starts where the description ends. A description 64 high puts it at 144; with a
    // name 30 high the block becomes 174, the icon is centred at 87 and the banners start at 44.
    const int y = static_cast<int>(text->getContentSize().height + 80.0f);
    sg::SGLabelBMFont* name =
        place(conflictName(type), w, kTitleFont, SGPoint(0.0f, 0.0f), SGPoint(100.0f, static_cast<float>(y)));
    const int height = static_cast<int>(name->getContentSize().height + y);
    block->setContentSize(SGSize(w, static_cast<float>(height)));

    const int other = ranklist::otherSide(conflict, ownFaction);
    // The faction the panel is about is passed as the first side whichever side it has in the
    // conflict, with both ranks and the hover layer for the banners.
    addVersusBanners(block, SGPoint(w - 150.0f, height - 130.0f), ownFaction, other, true, hoverLayer,
                     regionMap->getCharacterRank(ownFaction), regionMap->getCharacterRank(other), regionMap);
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(conflictIcon(type))) {
        icon->setAnchorPoint(SGPoint(0.0f, 0.5f));
        icon->setPosition(SGPoint(4.0f, static_cast<float>(height / 2)));
        icon->setTag(kConflictIconTag);
        block->addChild(icon);
    }
    // Made last because it needs the finished height, and added at depth -1 so that it lies behind
    // the labels already in the block.
    SGScale9Sprite* background = SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
    background->setContentSize(SGSize(w - 4.0f, static_cast<float>(height)));
    background->setAnchorPoint(SGPoint(0.0f, 0.0f));
    hoverLayer->addHover(background,
                         KVHoverLateBindGenericArray::create(conflictPropertyLines(type), 0, conflictName(type),
                                                             description, ""));
    block->addChild(background, -1);
    layout->addNode(block);
}

// Adds one contact as a fixed row: the banner on the left, name and scores beside it, and the
// service icons along the right.
void KVStatusRankList::addContactRow(KVELinearLayer* layout, KVEGameContactModel* contact, float w)
{
    KVECharacterRankModel* contactRank = regionMap->getCharacterRank(contact->getFactionId());
    SGScale9Sprite* row = SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
    row->setContentSize(SGSize(w, 90.0f));
    row->setAnchorPoint(SGPoint(0.0f, 0.0f));
    char text[400];
    std::snprintf(text, sizeof text, "%s\n%d Reputation, %d Influence", contact->getFullName().c_str(),
                  contact->getContactRep(), contact->getInfluenceScore());
    sg::SGLabelBMFont* label = createLabel(text, w, -1, ranklist::kLineFont);
    label->setPosition(SGPoint(54.0f, 27.0f));
    row->addChild(label);
    // Small banners use the ordinary image's name with "small_" in front. Without such a frame the
    // row has no banner, and no hover for the faction either.
    const std::string banner = std::string("small_") + factionBannerImage(contact->getFactionId());
    if (sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str())) {
        flag->setAnchorPoint(SGPoint(0.0f, 1.0f));
        flag->setPosition(SGPoint(10.0f, 80.0f));
        // When the map has no rank for the contact's faction, the hover is made for faction 0.
        hoverLayer->addHover(flag, KVHoverLateBindFaction::create(
                                       contactRank != nullptr ? contactRank->getFactionId() : 0, regionMap));
        row->addChild(flag);
    }
    // Distance from the right edge, growing by 60 per service, so three icons stand at w - 60, w -
    // 120 and w - 180.
    float offset = 60.0f;
    for (const ranklist::Service& service : ranklist::servicesOf(contact, getDataDb())) {
        sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(service.icon.c_str());
        if (icon == nullptr) {
            sg::SGLog("The service icon %s has no frame", service.icon.c_str());
            // The place of a missing icon stays empty, so the icons after it keep their positions.
            offset += 60.0f;
            continue;
        }
        icon->setAnchorPoint(SGPoint(0.0f, 1.0f));
        icon->setPosition(SGPoint(w - offset, 60.0f));
        hoverLayer->addHover(icon, KVHover::create(0, service.title, service.body, "", ""));
        row->addChild(icon);
        offset += 60.0f;
    }
    layout->addNode(row);
}
