/*
 * Shows the captain's career as one scrolling table in which category headers and the statistics
 * under them are rows of the same list. init flattens the categories into items, reads the scores
 * once into a map and only then builds the table view, because the table asks for sizes, counts
 * and cells through the data source methods. The number in a row's value2 tells the two kinds
 * apart and is the key into the scores. Cells are reused between both kinds, so a fill sets text
 * and visibility anew. The tabs lead to sibling screens, and leaving pops the scene.
 */
#include "status/KVStatusScoreList.h"

#include <string>
#include <tuple>
#include <vector>

#include "base/SGArray.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "rules/KVCareerTexts.h"
#include "rules/KVPanelText.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusAwardList.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusRecordsTabs.h"

namespace {

constexpr float kScoresPopFade = 0.17f;
constexpr const char* kStatisticIcon = "icon_prop_danger.png";

// The categories of the career, each with its statistics in table order.
struct ScoreCategory {
    const char* title;
    const char* icon;
    std::vector<int> statistics;
};

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// order here is the order on screen. A statistic must not be numbered -1, which init uses to mark
// a header. Ten categories and their 47 statistics make 57 rows.
const std::vector<ScoreCategory>& scoreCategories()
{
    static const std::vector<ScoreCategory> categories = {
        {"Traveling Far", "icon_prop_navigation.png", {1, 10, 2, 6, 11, 32, 50}},
        {"Commanding my Crew", "icon_prop_danger.png", {3, 4, 5, 26, 33, 44, 45, 35}},
        {"Naval Battles", "icon_prop_shipdanger.png", {15, 18, 22, 23, 16, 17}},
        {"Crew Battles", "icon_prop_shipdanger.png", {19, 20, 21}},
        {"Missions", "icon_prop_missions.png", {7, 8, 9, 24}},
        {"Trading", "icon_prop_trade.png", {25, 27, 29, 30}},
        {"In Salvage Operations", "icon_prop_salvage.png", {36, 42, 43}},
        {"In the Shipping Lanes", "icon_prop_speed.png", {12, 14}},
        {"Espionage", "icon_prop_intel.png", {13, 28}},
        {"Against the Xeno", "icon_prop_xeno.png", {34, 39, 41, 40, 31, 37, 38, 49}},
    };
    return categories;
}

}  // namespace

KVStatusScoreListCell* KVStatusScoreListCell::create()
{
    auto* cell = new KVStatusScoreListCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// A failed init deletes the half-built list here, whose destructor then gives back the items it
// already held, and the caller gets null.
KVStatusScoreList* KVStatusScoreList::create(KVRegionMap* regionMap)
{
    auto* list = new KVStatusScoreList();
    if (!list->init(0, regionMap)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

KVStatusScoreList::~KVStatusScoreList() { retainMember(items, static_cast<sg::SGArray*>(nullptr)); }

// The sentence lookup answers the word ERROR for a statistic it has no wording for. The bare
// number is shown instead, so a count of 12 reads "12".
std::string KVStatusScoreList::statisticText(int scoreType, int count)
{
    const std::string sentence = careerRecordSentence(scoreType, count);
    return sentence == "ERROR" ? panelText("%d", count) : sentence;
}

// Fails without a map, since the static data is borrowed from it. The mode argument is ignored.
bool KVStatusScoreList::init(int, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || map == nullptr) {
        return false;
    }
    borrowFrom(map, map->getStaticData());
    CCGGameDb* db = getGameDb();
    retainMember(items, sg::SGArray::create());
    // Without a game database the map stays empty and the statistics read as 0, instead of the
    // screen failing to open.
    scores = db != nullptr ? gamedb::readCareerScores(*db) : std::map<int, int>();
    for (const ScoreCategory& category : scoreCategories()) {
        KVEGenericTableItem* header = KVEGenericTableItem::create();
        header->setText1(category.title);
        header->setText5(category.icon);
        // Marks the row as a header for tableCellAtIndex, which then shows text1 as its title and
        // text5 as its icon.
        header->setValue2(-1);
        items->addObject(header);
        for (int statistic : category.statistics) {
            KVEGenericTableItem* row = KVEGenericTableItem::create();
            row->setValue2(statistic);
            items->addObject(row);
        }
    }
    // The count and the row sizes have to be set before the table is made and reloaded, as the
    // data source methods answer from them.
    itemCount = static_cast<int>(items->count());
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    rowHeight = kRowHeight;
    // The table starts 30 from the left edge, so 60 less than the layer leaves the same margin on
    // the right: a layer 1280 wide gives rows of 1220, from 30 to 1250.
    rowWidth = layerWidth - 60;

    sg::SGSize viewSize(0, 0);
    tableView = createTableWindow(size, this, this, this, sg::SGSize(150, 57), sg::SGSize(150, 57),
                                  sg::SGSize(423, 57), viewSize, "SCORES AND STATS");
    if (tableView == nullptr) {
        return false;
    }
    tableView->setPosition(sg::SGPoint(30, tableView->getPosition().y));
    // Added only when createTableWindow has not already given it a parent, as a node can have just
    // one.
    if (tableView->getParent() == nullptr) {
        addChild(tableView, 1);
    }
    tableView->reloadData();
    // Taken straight after the reload, while the table still stands where it opens. keyReleased
    // passes it on with each wheel step.
    topOffset = static_cast<int>(tableView->getContentOffset().y);
    KVStatusRecordsTabs::addTabBar(this, menu_selector(KVStatusScoreList::onAwardsTab), nullptr,
                                   menu_selector(KVStatusScoreList::onCaptainsLogTab), true);
    KVStatusRecordsTabs::addMenuAndCreditTray(this, map, layerWidth, menu_selector(KVStatusScoreList::onLeave),
                                              menu_selector(KVStatusScoreList::onLeave),
                                              kitAction(KitAction::ReturnToOrbit), true);
    return true;
}

sg::SGSize KVStatusScoreList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(rowWidth), static_cast<float>(rowHeight));
}

unsigned int KVStatusScoreList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned>(std::max(itemCount, 0));
}

// Puts the icon left of the centred title. It measures the title as it is now, so the title's text
// must be set first. The icon is anchored at its right edge: with rows 1220 wide and a title of
// 200 it ends at 610 - 100 - 10 = 500, ten short of where the title starts. On a statistic's row
// the icon is hidden.
void KVStatusScoreList::placeIcon(sg::SGNode* cell, const std::string& frame, bool header)
{
    auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag));
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kTitleTag));
    if (icon == nullptr) {
        return;
    }
    setSpriteImage(icon, frame.c_str(), true);
    const float titleWidth = title != nullptr ? title->getContentSize().width : 0.0f;
    icon->setPosition(sg::SGPoint(static_cast<float>(rowWidth / 2) - titleWidth / 2 - 10,
                                  static_cast<float>(rowHeight / 2)));
    icon->setVisible(header);
}

sg::extension::SGTableViewCell* KVStatusScoreList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                    unsigned int idx)
{
    // An index past the end, or an item of another type, gives id -1 and so a header without a
    // title.
    auto* item = idx < items->count() ? dynamic_cast<KVEGenericTableItem*>(items->objectAtIndex(idx)) : nullptr;
    const int id = item != nullptr ? item->getValue2() : -1;
    const bool header = id == -1;
    // Looked up with find, so that asking for a statistic without a score adds no entry to the
    // map.
    const auto found = scores.find(id);
    const int value = found != scores.end() ? found->second : 0;
    const std::string title = item != nullptr ? item->getText1() : "";
    const std::string sentence = header ? std::string() : statisticText(id, value);
    const std::string icon = header && item != nullptr ? item->getText5() : std::string(kStatisticIcon);
    const sg::SGPoint centre(static_cast<float>(rowWidth / 2), static_cast<float>(rowHeight / 2));

    auto* cell = dynamic_cast<KVStatusScoreListCell*>(table->dequeueCell());
    // A new cell gets the parts of both kinds of row at once, as it may serve a header now and a
    // statistic after a scroll. The code below finds them by tag and shows only those that fit.
    if (cell == nullptr) {
        cell = KVStatusScoreListCell::create();
        if (auto* back = createSimpleRowBackground(rowWidth, rowHeight, true)) {
            back->setAnchorPoint(sg::SGPoint(0, 0));
            cell->addChild(back, 0, 9986);
        }
        // The category's strip is the frame as drawn, behind its title.
        sg::SGSprite* strip = sg::SGSprite::createWithSpriteFrameName("ui_table7_headerrow.png");
        // An empty sprite takes its place when the frame cannot be had, so the calls below have a
        // node to work on.
        if (strip == nullptr) {
            strip = sg::SGSprite::create();
        }
        strip->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        strip->setPosition(centre);
        cell->addChild(strip, 0, kStripTag);
        for (auto [tag, width, font] : {std::tuple{kTitleTag, static_cast<float>(rowWidth), "fonts/kv2_body_yellow.fnt"},
                                        std::tuple{kSentenceTag, 560.0f, "fonts/kv2_font_body.fnt"}}) {
            if (sg::SGLabelBMFont* label = createLabel("", width, tag, font)) {
                label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                label->setPosition(centre);
                cell->addChild(label, 0, tag);
            }
        }
        sg::SGSprite* mark = sg::SGSprite::create();
        mark->setAnchorPoint(sg::SGPoint(1, 0.5f));
        cell->addChild(mark, 0, kIconTag);
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kTitleTag))) {
        label->setString(title.c_str());
        label->setVisible(header);
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kSentenceTag))) {
        label->setString(sentence.c_str());
        label->setVisible(!header);
    }
    if (sg::SGNode* strip = cell->getChildByTag(kStripTag)) {
        strip->setVisible(header);
    }
    // Comes last, because the icon's place depends on the title set above.
    placeIcon(cell, icon, header);
    return cell;
}

void KVStatusScoreList::onAwardsTab(sg::SGObject*)
{
    KVStatusRecordsTabs::switchToSibling<KVStatusAwardList>(this, regionMap, statusDelegate, KVStatusRecordsTabs::kAwardsMissing);
}

void KVStatusScoreList::onCaptainsLogTab(sg::SGObject*)
{
    KVStatusRecordsTabs::switchToSibling<KVStatusCaptainsLog>(this, regionMap, statusDelegate, KVStatusRecordsTabs::kLogMissing);
}

void KVStatusScoreList::onLeave(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

// Used by the leave buttons too. Input goes off first, so that a second press during the fade does
// not pop another scene.
void KVStatusScoreList::keyBackClicked()
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kScoresPopFade);
}

void KVStatusScoreList::keyReleased(int keyCode)
{
    if ((keyCode == kWheelUpKey || keyCode == kWheelDownKey) && tableView != nullptr) {
        scrollByKey(keyCode, tableView, topOffset, -1);
    }
}

// Key input is on only from the end of the entering transition to the start of the leaving one, so
// this screen takes no keys while it is covered.
void KVStatusScoreList::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVStatusScoreList::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}
