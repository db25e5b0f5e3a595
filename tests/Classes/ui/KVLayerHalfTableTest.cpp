#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/story/KVEGameStateModel.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "models/KVEGenericTableItem.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVLayerHalfTable.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"
#include "RecordingRegionMap.h"

namespace {

using sg::SGPoint;

using uitest::RecordingRegionMap;

class RecordingHost : public KVMapOverlayDelegate {
public:
    void overlayDidClose() override { ++closes; }
    void showPoint(SGPoint point, int id) override { points.push_back(point); }

    int closes = 0;
    std::vector<SGPoint> points;
};

// Store keys of the test list.
constexpr int kPinKey = 9101;
constexpr int kSortKey = 9102;
constexpr int kFilterKey1 = 9103;
constexpr int kFilterKey2 = 9104;
constexpr int kFilterKey3 = 9105;

// A list of named rows: filter 3 keeps the rows with an even number, filter
// 5 those above 4; sort 2 reverses the order; the search matches the name.
class NamedList : public KVLayerHalfTable {
public:
    // The two sort orders' buttons, told apart by their faces.
    static std::string sortIcon(int order)
    {
        return order == 1 ? "btn_table9_sort_name_az_normal.png" : "btn_table9_sort_distance_normal.png";
    }
    static NamedList* create(int hostKind, KVRegionMap* map, std::vector<std::string> names, int pinKey = kPinKey,
                             int defaultFilter = 0, std::vector<int> filterIds = {1, 2, 3, 5, 46, 47, 48},
                             int width = 320)
    {
        auto* list = new NamedList();
        list->listWidth = width;
        list->names = std::move(names);
        list->filterIds = std::move(filterIds);
        list->pinStateKey = pinKey;
        list->sortStateKey = kSortKey;
        list->filterStateKey1 = kFilterKey1;
        list->filterStateKey2 = kFilterKey2;
        list->filterStateKey3 = kFilterKey3;
        list->defaultFilter = defaultFilter;
        if (!list->initList(hostKind, map)) {
            delete list;
            return nullptr;
        }
        list->autorelease();
        return list;
    }

    bool initList(int kind, KVRegionMap* map)
    {
        if (!sg::SGLayer::init()) {
            return false;
        }
        setRegionMap(map);
        rowHeight = 40;
        initHalfTable(kind, "Known Things", "Nothing known.");
        buildSearchBox();
        // The filters' buttons in rows of seven, the two sort orders side by
        // side, each where a player can press it.
        sg::SGArray* filters = sg::SGArray::create();
        for (size_t i = 0; i < filterIds.size(); ++i) {
            sg::SGMenuItemSprite* item =
                createImageButton("btn_filter_refuel_normal", this, kitAction(TableAction::FilterOption), -1, true);
            addFilterOption(item, filterIds[i]);
            item->setPosition(SGPoint(static_cast<float>(i % 7) * 48.0f, -static_cast<float>(i / 7) * 48.0f));
            filters->addObject(item);
        }
        // Ahead of the drop-down's backdrop, as the lists' own menus stand.
        sg::SGMenu* filterMenu = sg::SGMenu::createWithArray(filters);
        filterMenu->setTouchPriority(-1002);
        filterMenu->setContentSize(sg::SGSize(200, 60));
        sg::SGArray* sorts = sg::SGArray::create();
        for (int order : {1, 2}) {
            sg::SGMenuItemSprite* item =
                createImageButton(sortIcon(order).c_str(), this, kitAction(TableAction::SortOption), -1, false);
            item->setUserObject(sg::SGInteger::create(order));
            item->setPosition(SGPoint(static_cast<float>(order - 1) * 48.0f, 0.0f));
            sorts->addObject(item);
        }
        sg::SGMenu* sortMenu = sg::SGMenu::createWithArray(sorts);
        sortMenu->setTouchPriority(-1002);
        sortMenu->setContentSize(sg::SGSize(100, 60));
        sg::SGMenu* actionMenu = sg::SGMenu::createWithArray(sg::SGArray::create());
        actionMenu->setContentSize(sg::SGSize(100, 60));
        setDropdownContents(actionMenu, filterMenu, sortMenu);
        refreshTable(false, true);
        return true;
    }

    void refreshTable(bool keepOffset, bool showDetail) override
    {
        ++refreshes;
        shown.clear();
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            if (activeFilters->objectForKey(3) != nullptr && i % 2 != 0) {
                continue;
            }
            if (activeFilters->objectForKey(5) != nullptr && i <= 4) {
                continue;
            }
            if (!TextSearch(searchText).foundIn(lower(names[static_cast<size_t>(i)]))) {
                continue;
            }
            shown.push_back(i);
        }
        if (sortOrder == 2) {
            std::reverse(shown.begin(), shown.end());
        }
        rows->removeAllObjects();
        for (int i : shown) {
            KVEGenericTableItem* item = KVEGenericTableItem::create();
            item->setTitle(names[static_cast<size_t>(i)]);
            rows->addObject(item);
        }
        rowCount = static_cast<int>(shown.size());
        selectedIndex = -1;
        KVLayerHalfTable::refreshTable(keepOffset, true);
    }

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override
    {
        sg::extension::SGTableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = KVLayerHalfTableCell::create();
            cell->addChild(createSimpleRowBackground(listWidth, rowHeight, true));
        }
        return cell;
    }

    sg::SGNode* buildDetailPanel(int index) override
    {
        details.push_back(index);
        if (index < 0 || index >= static_cast<int>(shown.size())) {
            return nullptr;
        }
        KVELinearLayer* page = KVELinearLayer::create();
        page->addNode(createLabel(names[static_cast<size_t>(shown[static_cast<size_t>(index)])].c_str(), 300, -1,
                                  kBodyFont));
        return page;
    }
    void plotCourse(int index) override { plotted.push_back(index); }
    void showOnMap(int index) override { mapShown.push_back(index); }

    static std::string lower(std::string s)
    {
        for (char& c : s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    }

    // Presses the filter choice with the id as the player would.
    sg::SGMenuItemSprite* filterItemFor(int id)
    {
        for (unsigned int i = 0; i < filterItems->count(); ++i) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(filterItems->objectAtIndex(i));
            if (item->getTag() == id) {
                return item;
            }
        }
        return nullptr;
    }
    std::vector<int> activeIds()
    {
        std::vector<int> ids;
        if (sg::SGArray* keys = activeFilters->allKeys()) {
            for (unsigned int i = 0; i < keys->count(); ++i) {
                ids.push_back(dynamic_cast<sg::SGInteger*>(keys->objectAtIndex(i))->getValue());
            }
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    sg::SGNode* detailContainer() { return contentNode; }
    SGScrollViewHover* detailScrollView() { return scrollView; }

    std::vector<std::string> names;
    std::vector<int> filterIds;
    std::vector<int> shown;
    std::vector<int> details;
    std::vector<int> plotted;
    std::vector<int> mapShown;
    int refreshes = 0;
};

const std::vector<std::string> kNames = {"Arcturus", "Bellatrix", "Capella", "Deneb", "Electra", "Fomalhaut", "Gacrux"};

class KVLayerHalfTableTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        map = std::make_unique<RecordingRegionMap>(databases().save.get());
    }

    void TearDown() override
    {
        for (NamedList* list : opened) {
            list->release();
        }
        opened.clear();
        sgtest::ScreenTest::TearDown();
    }

    NamedList* open(int hostKind = KVLayerHalfTable::kHostRegionMap, std::vector<std::string> names = kNames,
                    int pinKey = kPinKey, int defaultFilter = 0, std::vector<int> filterIds = {1, 2, 3, 5, 46, 47, 48},
                    int width = 320)
    {
        NamedList* list = NamedList::create(hostKind, map.get(), std::move(names), pinKey, defaultFilter,
                                            std::move(filterIds), width);
        list->setOverlayDelegate(&host);
        // Kept past its closing so that the test can look at it.
        list->retain();
        opened.push_back(list);
        scene->addChild(list, 1000);
        frame();
        return list;
    }

    // A filter or a sort order chosen as a player does: its drop-down opened
    // by its button when it is shut, then the choice pressed in it.
    void chooseFilter(NamedList* list, int id)
    {
        if (!list->getFilterDropdown()->isVisible()) {
            ASSERT_TRUE(pressDrawn(list->getFilterButton(), "Filter"));
        }
        ASSERT_TRUE(pressDrawn(list->filterItemFor(id), "filter " + std::to_string(id)));
    }
    void chooseSort(NamedList* list, int order)
    {
        if (!list->getSortDropdown()->isVisible()) {
            ASSERT_TRUE(pressDrawn(list->getSortButton(), "Sort"));
        }
        ASSERT_TRUE(pressIcon(list, NamedList::sortIcon(order)));
    }
    static std::function<bool(sg::SGNode*)> clearSearch() { return sgtest::itemWithIcon("btn_clearsearch_normal.png"); }

    // A list as wide as the game's searched lists (the atlas, the contacts):
    // in a narrower column the search field, once it shows a search, stands
    // over the clear button.
    NamedList* openSearchable() { return open(KVLayerHalfTable::kHostRegionMap, kNames, kPinKey, 0, {1}, 560); }

    KVEGameStateModel* state(int key) { return databases().save->readGameState(key); }
    int storedRows(int key)
    {
        return databases().save->getDb()->execScalar(
            ("SELECT count(*) FROM GameState WHERE stateType = " + std::to_string(key) + ";").c_str());
    }
    static const sg::SGSpriteFrame* frameOf(sg::SGNode* image)
    {
        return dynamic_cast<sg::SGSprite*>(image)->displayFrame();
    }
    static bool shows(sg::SGNode* image, const char* frameName)
    {
        sg::SGSpriteFrame* expected = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        auto* sprite = dynamic_cast<sg::SGSprite*>(image);
        return expected != nullptr && sprite != nullptr && sprite->isFrameDisplayed(expected);
    }

    std::unique_ptr<RecordingRegionMap> map;
    RecordingHost host;
    std::vector<NamedList*> opened;
};

class KVLayerHalfTableSmallWindowTest : public KVLayerHalfTableTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1024, 768); }
};

TEST_F(KVLayerHalfTableSmallWindowTest, LaysOutPanelColumnsAndButtonsFromTheWindow)
{
    NamedList* list = open();
    EXPECT_POINT_EQ(list->getPanelSize(), SGPoint(984, 668));
    EXPECT_POINT_EQ(list->getPanelLayer()->getPosition(), SGPoint(20, 50));
    EXPECT_POINT_EQ(list->getListFrameSize(), SGPoint(410, 668));
    EXPECT_POINT_EQ(list->getDetailOrigin(), SGPoint(340, 3));
    EXPECT_POINT_EQ(list->getDetailFrameSize(), SGPoint(644, 658));
    EXPECT_POINT_EQ(list->getDetailViewSize(), SGPoint(544, 574));
    EXPECT_SIZE_EQ(list->getTableView()->getViewSize(), sg::SGSize(320, 460));
    EXPECT_POINT_EQ(list->getTableView()->getPosition(), SGPoint(38, 66));
    EXPECT_POINT_EQ(list->getCloseButton()->getParent()->getPosition(), SGPoint(957, 637));
    EXPECT_POINT_EQ(list->getPinButton()->getParent()->getPosition(), SGPoint(957, 591));
    EXPECT_EQ(list->getTitleLabel()->getString(), std::string("Known Things"));
    EXPECT_EQ(list->getSelectedIndex(), 0) << "the first row starts selected";
    EXPECT_TRUE(list->getActionButton()->isEnabled());
    EXPECT_EQ(list->details, std::vector<int>{0}) << "with its detail shown";
    EXPECT_TRUE(list->getHoverLayer()->isVisible());
    EXPECT_EQ(list->getScrollController()->getMode(), 1);
}

// The close and pin buttons are drawn at z 5 with the title and the table;
// every drop-down stands where the list column's centre puts it, a box wider
// than the column reaching left past the list frame's edge.
TEST_F(KVLayerHalfTableSmallWindowTest, CornerButtonsAndWideDropdownsStandWhereTheColumnPutsThem)
{
    NamedList* list = open();
    EXPECT_EQ(list->getCloseButton()->getParent()->getZOrder(), 5);
    EXPECT_EQ(list->getPinButton()->getParent()->getZOrder(), 5);
    EXPECT_EQ(list->getTitleLabel()->getZOrder(), 5);
    EXPECT_EQ(list->getTableView()->getZOrder(), 5);
    auto contentOf = [](float width, float height) {
        sg::SGNode* node = sg::SGNode::create();
        node->setContentSize(sg::SGSize(width, height));
        return node;
    };
    // The list column is 410 wide: its centre line stands at x 205.
    list->setDropdownContents(contentOf(300, 100), contentOf(680, 200), contentOf(218, 105));
    EXPECT_POINT_EQ(list->getActionDropdown()->getPosition(), SGPoint(205 - 340, 546 - 140));
    EXPECT_POINT_EQ(list->getFilterDropdown()->getPosition(), SGPoint(205 - 360, 546 - 240));
    EXPECT_POINT_EQ(list->getSortDropdown()->getPosition(), SGPoint(205 - 129 + 80, 546 - 145));
}

TEST_F(KVLayerHalfTableTest, FiltersAndSortAreStoredPerListAndRestoredOnReopening)
{
    NamedList* list = open();
    chooseFilter(list, 3);
    chooseFilter(list, 5);
    EXPECT_EQ(list->shown, (std::vector<int>{6}));
    EXPECT_EQ(state(kFilterKey1)->getStateStatus(), 305) << "two digits per id, in the order chosen";
    EXPECT_EQ(state(kFilterKey2)->getStateStatus(), 0);
    EXPECT_TRUE(shows(list->getFilterButton()->getNormalImage(), "btn_table9_filter_on_normal.png"));
    EXPECT_TRUE(list->filterItemFor(3)->getNormalImage()->getChildByTag(100)->isVisible());
    EXPECT_FALSE(list->filterItemFor(2)->getNormalImage()->getChildByTag(100)->isVisible());
    chooseFilter(list, 5);
    chooseSort(list, 2);
    EXPECT_EQ(state(kSortKey)->getStateStatus(), 2);
    EXPECT_EQ(storedRows(kSortKey), 1) << "a new choice replaces the stored one";
    EXPECT_EQ(list->shown, (std::vector<int>{6, 4, 2, 0}));
    EXPECT_TRUE(shows(list->getSortButton()->getNormalImage(), "btn_table9_sorted_normal.png"));
    EXPECT_EQ(playedEffects(), (std::vector<int>{78, 20, 20, 20, 78, 20}))
        << "each drop-down's button, then each choice";
    list->close();
    EXPECT_EQ(host.closes, 1);

    NamedList* again = open();
    EXPECT_EQ(again->activeIds(), std::vector<int>{3});
    EXPECT_EQ(again->getSortOrder(), 2);
    EXPECT_EQ(again->shown, (std::vector<int>{6, 4, 2, 0}));
    EXPECT_TRUE(shows(again->getFilterButton()->getNormalImage(), "btn_table9_filter_on_normal.png"));
    EXPECT_TRUE(shows(again->getSortButton()->getNormalImage(), "btn_table9_sorted_normal.png"));
    EXPECT_TRUE(again->filterItemFor(3)->getNormalImage()->getChildByTag(100)->isVisible());

    chooseFilter(again, 3);
    EXPECT_EQ(storedRows(kFilterKey1) + storedRows(kFilterKey2) + storedRows(kFilterKey3), 0)
        << "with no filter left nothing is restored next time";
    EXPECT_TRUE(shows(again->getFilterButton()->getNormalImage(), "btn_table9_filter_normal.png"));
    chooseSort(again, 1);
    EXPECT_TRUE(shows(again->getSortButton()->getNormalImage(), "btn_table9_sort_normal.png"));
}

TEST_F(KVLayerHalfTableTest, StoredFilterCodesDecodeToTheirIds)
{
    struct Case {
        int status;
        std::vector<int> ids;
    };
    for (const Case& c : {Case{305, {3, 5}}, Case{1247, {12, 47}}, Case{1, {}}, Case{0, {}}, Case{7, {7}}}) {
        sgtest::ownRows([&] { databases().save->deleteGameState(kFilterKey1); });
        sgtest::ownRows([&] { databases().save->insertGameState(kFilterKey1, c.status); });
        NamedList* list = open();
        EXPECT_EQ(list->activeIds(), c.ids) << c.status;
        list->close();
    }
    // Nothing restored: the list's default filter applies.
    sgtest::ownRows([&] { databases().save->deleteGameState(kFilterKey1); });
    sgtest::ownRows([&] { databases().save->insertGameState(kFilterKey1, 1); });
    NamedList* list = open(KVLayerHalfTable::kHostRegionMap, kNames, kPinKey, 48);
    EXPECT_EQ(list->activeIds(), std::vector<int>{48});
}

TEST_F(KVLayerHalfTableTest, ThirteenFiltersStoreTwelveOverThreeRows)
{
    std::vector<int> thirteen;
    for (int id = 10; id < 23; ++id) {
        thirteen.push_back(id);
    }
    NamedList* list = open(KVLayerHalfTable::kHostRegionMap, kNames, kPinKey, 0, thirteen);
    for (int id : thirteen) {
        chooseFilter(list, id);
    }
    EXPECT_EQ(state(kFilterKey1)->getStateStatus(), 10111213);
    EXPECT_EQ(state(kFilterKey2)->getStateStatus(), 14151617);
    EXPECT_EQ(state(kFilterKey3)->getStateStatus(), 18192021);
    list->close();
    EXPECT_EQ(open()->activeIds().size(), 12u);
}

TEST_F(KVLayerHalfTableTest, ExclusiveGroupAndAllRowsChoice)
{
    NamedList* list = open(KVLayerHalfTable::kHostRegionMap, kNames, kPinKey, 46);
    EXPECT_EQ(list->activeIds(), std::vector<int>{46});
    chooseFilter(list, 2);
    chooseFilter(list, 3);
    EXPECT_EQ(list->activeIds(), (std::vector<int>{2, 3}));
    chooseFilter(list, 47);
    EXPECT_EQ(list->activeIds(), (std::vector<int>{3, 47})) << "47 drops the others of its group";
    chooseFilter(list, 47);
    EXPECT_EQ(list->activeIds(), (std::vector<int>{3, 47})) << "and choosing it again keeps it on";
    chooseFilter(list, 3);
    EXPECT_EQ(list->activeIds(), std::vector<int>{47}) << "a filter outside the group turns off again";

    list->setInputText("cap");
    const int before = list->refreshes;
    chooseFilter(list, 1);
    EXPECT_EQ(list->activeIds(), std::vector<int>{46}) << "all rows: only the default filter stays";
    EXPECT_EQ(list->getSearchText(), "");
    EXPECT_EQ(dynamic_cast<sg::SGLabelBMFont*>(list->getChildByTag(501))->getString(), std::string("enter search term"));
    EXPECT_EQ(list->refreshes, before + 1) << "the rows are rebuilt once";
    EXPECT_TRUE(sg::SGDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(KVLayerHalfTableTest, SearchKeepsMatchingRowsAndIgnoresRepeats)
{
    NamedList* list = openSearchable();
    const int before = list->refreshes;
    list->setInputText("Arc");
    EXPECT_EQ(list->getSearchText(), "arc");
    EXPECT_EQ(dynamic_cast<sg::SGLabelBMFont*>(list->getChildByTag(501))->getString(), std::string("Arc"));
    EXPECT_EQ(list->shown, std::vector<int>{0});
    ASSERT_NE(list->getChildByTag(502), nullptr) << "the search button is rebuilt";
    list->setInputText("arc");
    EXPECT_EQ(list->refreshes, before + 1) << "the same text does not refresh again";

    ASSERT_TRUE(pressMatching(list, "clear search", clearSearch()));
    EXPECT_EQ(list->shown.size(), kNames.size());
    const int cleared = list->refreshes;
    ASSERT_TRUE(pressMatching(list, "clear search", clearSearch()));
    EXPECT_EQ(list->refreshes, cleared) << "clearing an empty search changes nothing";
}

// The search text stands on the search field, which stays where the list
// puts it: with the prompt, with a search applied and after it is cleared;
// a press where the field is drawn starts the search entry, whose frame
// rings the text as it is typed.
TEST_F(KVLayerHalfTableTest, TheSearchTextStandsOnItsField)
{
    NamedList* list = openSearchable();
    const sg::SGPoint panel = list->getPanelLayer()->getPosition();
    const sg::SGPoint origin = list->getListOrigin();
    const sg::SGPoint at(panel.x + origin.x + list->getListFrameSize().x * 0.5f + 14.0f, panel.y + origin.y + 35.0f);
    auto onField = [list, at](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(sgtest::nameStandsOnField(list->getChildByTag(502), list->getChildByTag(501), at));
    };
    onField("with the prompt");
    list->setInputText("Arcturus");
    onField("with a search");
    ASSERT_TRUE(pressMatching(list, "clear search", clearSearch()));
    onField("with the prompt again");
    sg::SGNode* menu = list->getChildByTag(502);
    ASSERT_TRUE(menu != nullptr && menu->getChildrenCount() == 1);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "search field"));
    EXPECT_TRUE(list->isTextEntryActive());
    typeText("Arcturus");
    auto* typed = dynamic_cast<sg::SGLabelBMFont*>(list->getChildByTag(501));
    ASSERT_NE(typed, nullptr);
    EXPECT_STREQ(typed->getString(), "Arcturus");
    sg::SGNode* entryFrame = list->getChildByTag(KVELayer::kTextFieldFrameTag);
    EXPECT_TRUE(sgtest::entryFrameRingsName(entryFrame, typed));
    EXPECT_TRUE(sgtest::entryFrameStandsOnNamesFoot(entryFrame, typed));
    // Descenders too stand clear above the frame's lower edge.
    typeText(" gypsy jq");
    EXPECT_STREQ(typed->getString(), "Arcturus gypsy jq");
    EXPECT_TRUE(sgtest::entryFrameRingsName(entryFrame, typed));
    EXPECT_TRUE(sgtest::entryFrameStandsOnNamesFoot(entryFrame, typed));
}

TEST_F(KVLayerHalfTableTest, TypedSearchIsAppliedByEnter)
{
    NamedList* list = open();
    ASSERT_TRUE(pressMatching(list, "Search", sgtest::itemWithIcon("btn_rename_normal.png")));
    ASSERT_TRUE(list->isTextEntryActive());
    typeKey('L');
    typeKey('L');
    typeKey(13);
    EXPECT_FALSE(list->isTextEntryActive());
    EXPECT_EQ(list->getSearchText(), "ll");
    EXPECT_EQ(list->shown, (std::vector<int>{1, 2}));
}

TEST(KVLayerHalfTableSearch, FindTextFindsTheFirstOccurrence)
{
    struct Case {
        const char* text;
        const char* pattern;
        std::size_t expected;
    };
    for (const Case& c : {Case{"hello", "ll", 2}, Case{"abc", "abcd", 3}, Case{"", "a", 0}, Case{"abab", "ab", 0},
                          Case{"xyzabcabc", "cab", 5}, Case{"needle", "e", 1}, Case{"aaab", "ab", 2},
                          Case{"fomalhaut", "zz", 9}}) {
        const auto* text = reinterpret_cast<const unsigned char*>(c.text);
        const auto* pattern = reinterpret_cast<const unsigned char*>(c.pattern);
        uint32_t skip[256];
        KVLayerHalfTable::buildSkipTable(pattern, std::strlen(c.pattern), skip);
        EXPECT_EQ(KVLayerHalfTable::findText(text, std::strlen(c.text), skip, pattern, std::strlen(c.pattern)),
                  c.expected)
            << c.text << " / " << c.pattern;
    }
    uint32_t skip[256];
    KVLayerHalfTable::buildSkipTable(reinterpret_cast<const unsigned char*>("abca"), 4, skip);
    EXPECT_EQ(skip[static_cast<unsigned char>('a')], 3u) << "the last position before the end wins";
    EXPECT_EQ(skip[static_cast<unsigned char>('b')], 2u);
    EXPECT_EQ(skip[static_cast<unsigned char>('c')], 1u);
    EXPECT_EQ(skip[static_cast<unsigned char>('z')], 4u);
}

TEST_F(KVLayerHalfTableTest, SelectingARowShowsItsDetailOnceAndEnablesActions)
{
    NamedList* list = open();
    clearPlayedEffects();
    list->getTableView()->setContentOffset(SGPoint(0, -40));
    sg::extension::SGTableViewCell* cell = list->getTableView()->cellAtIndex(2);
    ASSERT_NE(cell, nullptr);
    list->selectCell(list->getTableView(), cell);
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(list->details, (std::vector<int>{0, 2}));
    EXPECT_FLOAT_EQ(list->getTableView()->getContentOffset().y, -40) << "the scroll position stays";
    list->selectCell(list->getTableView(), list->getTableView()->cellAtIndex(2));
    EXPECT_EQ(playedEffects(), std::vector<int>{20}) << "the selected row again does nothing";
    EXPECT_EQ(list->details.size(), 2u);
}

TEST_F(KVLayerHalfTableTest, AnEmptyRefreshClearsTheDetailAndDisablesActions)
{
    NamedList* list = open();
    ASSERT_NE(list->getScrollController()->getDetailView(), nullptr);
    list->setInputText("zzz");
    EXPECT_TRUE(list->getEmptyLabel()->isVisible());
    EXPECT_EQ(list->getEmptyLabel()->getString(), std::string("Nothing known."));
    EXPECT_FALSE(list->getActionButton()->isEnabled());
    EXPECT_EQ(list->detailContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(list->getScrollController()->getDetailView(), nullptr);
}

TEST_F(KVLayerHalfTableTest, PinIsStoredAndTheListReopensPinned)
{
    NamedList* list = open();
    const float frameX = list->getDetailFrame()->getPosition().x;
    ASSERT_TRUE(pressDrawn(list->getPinButton(), "the pin"));
    EXPECT_EQ(playedEffects().back(), 34);
    EXPECT_TRUE(list->getPinned());
    EXPECT_NE(state(kPinKey)->getId(), -1);
    EXPECT_FALSE(list->detailScrollView()->isVisible());
    EXPECT_EQ(list->getScrollController()->getDetailView(), nullptr);
    tick(0.6f);
    const float d = list->getDetailFrameSize().x - 96;
    EXPECT_NEAR(list->getDetailFrame()->getPosition().x, frameX - d, 0.5f);
    EXPECT_NEAR(list->getDetailFrame()->getContentSize().width, list->getListFrameSize().x - 200, 0.5f);
    EXPECT_TRUE(shows(list->getPinButton()->getNormalImage(), "btn_pinnedmodal_normal.png"));

    // Pinned, a chosen row shows its place on the map instead of its detail.
    list->selectCell(list->getTableView(), list->getTableView()->cellAtIndex(1));
    EXPECT_EQ(list->mapShown, std::vector<int>{1});
    EXPECT_EQ(list->details, std::vector<int>{0});
    list->forwardTouch(SGPoint(5, 6));
    ASSERT_EQ(host.points.size(), 1u);
    list->close();

    NamedList* again = open();
    EXPECT_TRUE(again->getPinned());
    EXPECT_TRUE(again->details.empty()) << "a pinned list opens without a detail";
    const int panelW = static_cast<int>(again->getPanelSize().x);
    const int pinOffset = static_cast<int>(again->getDetailFrameSize().x - 96);
    EXPECT_FLOAT_EQ(again->getPinButton()->getParent()->getPosition().x, static_cast<float>(panelW - pinOffset - 27));
    EXPECT_TRUE(shows(again->getPinButton()->getNormalImage(), "btn_pinnedmodal_normal.png"));

    // Unpinning deletes the row and reopens the selected row's detail later.
    ASSERT_TRUE(pressDrawn(again->getPinButton(), "the pin"));
    EXPECT_EQ(state(kPinKey)->getId(), -1);
    tick(0.4f);
    EXPECT_TRUE(again->details.empty());
    tick(0.2f);
    EXPECT_EQ(again->details, std::vector<int>{0});
    again->forwardTouch(SGPoint(1, 1));
    EXPECT_EQ(host.points.size(), 1u) << "points reach the host only while pinned";
}

// Pinned again before the unpinned detail comes back, the list stays as
// pinned: the detail the unpinning asked for is not built behind the pin.
TEST_F(KVLayerHalfTableTest, PinningAgainBeforeTheDetailReturnsKeepsItCleared)
{
    NamedList* list = open();
    ASSERT_EQ(list->details, std::vector<int>{0});
    ASSERT_TRUE(sgtest::pressDrawn(list->getPinButton(), "the pin"));
    tick(0.6f);
    ASSERT_TRUE(list->getPinned());
    ASSERT_TRUE(sgtest::pressDrawn(list->getPinButton(), "the pin"));
    ASSERT_FALSE(list->getPinned());
    tick(0.2f);
    ASSERT_TRUE(sgtest::pressDrawn(list->getPinButton(), "the pin"));
    ASSERT_TRUE(list->getPinned());
    tick(0.6f);
    EXPECT_EQ(list->details, std::vector<int>{0}) << "no detail is built while pinned";
    EXPECT_FALSE(list->detailScrollView()->isVisible());
    EXPECT_EQ(list->detailContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(list->getScrollController()->getDetailView(), nullptr);
}

// A search that leaves no row, entered before the unpinned detail comes
// back, leaves nothing to show: no detail is asked for the missing row.
TEST_F(KVLayerHalfTableTest, EmptiedBeforeTheDetailReturnsBuildsNoDetail)
{
    NamedList* list = open();
    auto* search = dynamic_cast<sg::SGMenu*>(list->getChildByTag(KVLayerHalfTable::kSearchMenuTag));
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(list->getPinButton(), "the pin"));
    tick(0.6f);
    ASSERT_TRUE(sgtest::pressDrawn(dynamic_cast<sg::SGNode*>(search->getChildren()->objectAtIndex(0)), "Search"));
    ASSERT_TRUE(list->isTextEntryActive());
    typeKey('Z');
    typeKey('Z');
    ASSERT_TRUE(sgtest::pressDrawn(list->getPinButton(), "the pin"));
    ASSERT_FALSE(list->getPinned());
    tick(0.2f);
    typeKey(13);
    ASSERT_EQ(list->getSelectedIndex(), -1);
    tick(0.6f);
    EXPECT_EQ(list->details, std::vector<int>{0}) << "no detail for a row that is gone";
}

TEST_F(KVLayerHalfTableTest, HostKindDecidesThePin)
{
    NamedList* crew = open(KVLayerHalfTable::kHostCrewSelection);
    EXPECT_TRUE(crew->getPinned()) << "crew selection is pinned without a stored row";
    EXPECT_FALSE(crew->getCloseButton()->getParent()->isVisible());
    crew->close();

    sgtest::ownRows([&] { databases().save->insertGameState(kPinKey, 1); });
    NamedList* other = open(KVLayerHalfTable::kHostOther);
    EXPECT_FALSE(other->getPinned()) << "other hosts are never pinned";
    EXPECT_FALSE(other->getPinButton()->isEnabled());
    other->close();

    NamedList* unkept = open(KVLayerHalfTable::kHostCrewSelection, kNames, 0);
    EXPECT_FALSE(unkept->getPinned()) << "without a key nothing is read";
    ASSERT_TRUE(pressDrawn(unkept->getPinButton(), "the pin"));
    EXPECT_EQ(databases().save->getDb()->execScalar("SELECT count(*) FROM GameState WHERE stateType = 0;"), 0);
}

TEST_F(KVLayerHalfTableTest, BackLeavesUnlessInputIsLocked)
{
    NamedList* list = open();
    list->setInputLocked(true);
    pressBack();
    EXPECT_EQ(host.closes, 0);
    EXPECT_NE(list->getParent(), nullptr);
    list->inputFinished();
    pressBack();
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(list->getParent(), nullptr);
}

TEST_F(KVLayerHalfTableTest, CloseButtonClicksAndLeaves)
{
    NamedList* list = open();
    ASSERT_TRUE(pressDrawn(list->getCloseButton(), "Close"));
    EXPECT_EQ(playedEffects(), std::vector<int>{1});
    EXPECT_EQ(host.closes, 1);
}

TEST_F(KVLayerHalfTableTest, PlotAndGoStartsTravelAndClosesOverTheRegionMap)
{
    NamedList* list = open();
    list->performAction(4);
    EXPECT_EQ(list->plotted, std::vector<int>{0});
    EXPECT_EQ(map->navigations, std::vector<bool>{true});
    EXPECT_EQ(host.closes, 1);
}

TEST_F(KVLayerHalfTableTest, PlotAndGoFromAnotherHostReturnsToTheRegionMapScene)
{
    sg::SGScene* regionMapScene = scene;
    director->pushScene(sg::SGScene::create());
    frame();
    sg::SGScene* status = sg::SGScene::create();
    director->pushScene(status);
    frame();
    NamedList* list = NamedList::create(KVLayerHalfTable::kHostOther, map.get(), kNames);
    list->setOverlayDelegate(&host);
    list->retain();
    opened.push_back(list);
    status->addChild(list, 1000);
    frame();
    list->performAction(4);
    EXPECT_EQ(map->navigations, std::vector<bool>{true});
    EXPECT_EQ(host.closes, 0) << "the scenes above the map go instead";
    frame();
    EXPECT_EQ(director->getRunningScene(), regionMapScene);
}

TEST_F(KVLayerHalfTableTest, PinnedRefreshKeepsTheFirstRowWithoutADetail)
{
    NamedList* list = open();
    ASSERT_TRUE(pressDrawn(list->getPinButton(), "the pin"));
    tick(0.6f);
    const size_t detailsBefore = list->details.size();
    chooseSort(list, 2);
    EXPECT_EQ(list->getSelectedIndex(), 0);
    EXPECT_EQ(list->details.size(), detailsBefore);
    EXPECT_TRUE(list->getActionButton()->isEnabled());
}

TEST_F(KVLayerHalfTableTest, DropdownButtonsShowOneAtATime)
{
    NamedList* list = open();
    ASSERT_TRUE(pressDrawn(list->getFilterButton(), "Filter"));
    EXPECT_TRUE(list->getFilterDropdown()->isVisible());
    ASSERT_TRUE(pressDrawn(list->getSortButton(), "Sort"));
    EXPECT_TRUE(list->getSortDropdown()->isVisible());
    EXPECT_FALSE(list->getFilterDropdown()->isVisible());
    ASSERT_TRUE(pressDrawn(list->getSortButton(), "Sort"));
    EXPECT_FALSE(list->getSortDropdown()->isVisible());
    EXPECT_EQ(playedEffects(), (std::vector<int>{78, 78, 78}));
}

TEST_F(KVLayerHalfTableTest, PageKeysScrollOnlyWhileInputIsFree)
{
    std::vector<std::string> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back("Row " + std::to_string(i));
    }
    NamedList* list = open(KVLayerHalfTable::kHostRegionMap, many);
    list->getScrollController()->setMode(0);
    const float top = list->getTableView()->getContentOffset().y;
    list->setInputLocked(true);
    releaseKey(34);
    EXPECT_FLOAT_EQ(list->getTableView()->getContentOffset().y, top);
    list->setInputLocked(false);
    releaseKey(34);
    EXPECT_NE(list->getTableView()->getContentOffset().y, top);
}

}  // namespace
