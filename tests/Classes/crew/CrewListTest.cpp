/*
 * Plays the crew manifest as a player would and checks its filters, sorts, stars, paging, cards
 * and Auto-Train against the save. The manifest takes its filter and sort from GameState rows when
 * it is created, so tests write those rows first, then load the ship and open the list. A press
 * changes the shown crew and stores the choice, and reopening the list shows what was really kept.
 * Auto-Train works on the shown members alone, so a filter also decides who is trained. The last
 * tests cover the buttons that lead to the cargo list and the Ship Status, whose makers are
 * registered globally and have to be cleared afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "crew/KVStatusCrewBlobList.h"
#include "crew/KVStatusTalentSummary.h"
#include "nodes/SGScene.h"
#include "support/SGPressGrid.h"
#include "input/SGTouchDispatcher.h"
#include "base/SGInteger.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "panels/KVCrewCell.h"
#include "rules/KVRandom.h"
#include "base/SGRandom.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGRefusalBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "ui/CCGDropdownWidget.h"

namespace crewtest {
namespace {

class CrewListTest : public CrewScreenTest {
protected:
    // Buttons carry their filter code as their tag. A code without a button gives null, and
    // boxShown uses the result unchecked, so pass it only codes the manifest has a button for.
    sg::SGMenuItemSprite* filterButton(KVStatusCrewList* list, int code)
    {
        sg::SGArray* buttons = list->getFilterButtons();
        for (unsigned i = 0; buttons != nullptr && i < buttons->count(); ++i) {
            auto* button = static_cast<sg::SGMenuItemSprite*>(buttons->objectAtIndex(i));
            if (button->getTag() == code) {
                return button;
            }
        }
        return nullptr;
    }
    // The box hangs below the button's normal image, not below the button itself. A box that is
    // missing counts as not shown, the same as one that is hidden.
    bool boxShown(KVStatusCrewList* list, int code)
    {
        sg::SGNode* box = filterButton(list, code)->getNormalImage()->getChildByTag(KVStatusCrewList::kFilterBoxTag);
        return box != nullptr && box->isVisible();
    }
    void pressFilter(KVStatusCrewList* list, int code)
    {
        pressPanelButton(list, "btn_filter_normal.png", filterButton(list, code), "filter " + std::to_string(code));
    }
    void pressSort(KVStatusCrewList* list, int code)
    {
        pressPanelButton(list, "btn_sort_normal.png", buttonWithCode(list->getSortDropdown(), code),
                         "sort " + std::to_string(code));
    }
    // The Auto-Train button, where the bar draws it, opens the question.
    void pressAutoTrain(KVStatusCrewList* list)
    {
        // A failed ASSERT leaves this helper only, not the test that called it, so the checks
        // after the call still run and may report failures that follow from this one.
        ASSERT_TRUE(pressIcon(list, "btn_autolevel_normal.png"));
        tick(0.2f);
    }
    // The open question's Yes or No, where its box draws it.
    void answer(bool yes)
    {
        // The search starts at the running scene, so the question is found wherever it was added,
        // not just below the list.
        ASSERT_TRUE(pressIcon(director->getRunningScene(), yes ? "btn_yes_normal.png" : "btn_no_normal.png"));
        tick(0.2f);
    }
    // The index is a place in the order shown at the moment, not a member's id, so it changes
    // meaning with each filter or sort.
    void pressStar(KVStatusCrewList* list, int index)
    {
        pressCardStar(list->getGridView(), index, kvcrewcell::kStarMenuTag, kvcrewcell::kStarTag);
    }
};

// The stored filter and sort rows against the shown order, as the screen
// finds them when it opens.
TEST_F(CrewListTest, StoredFiltersAndSortsDecideTheShownCrew)
{
    // The captain also trained as a sergeant: an officer who fights.
    sql("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT _id, 39, 1, 0 FROM "
        "GameCharacter WHERE displayName = 'Captain Vale';");
    // A stored filter is a leading 1 followed by two digits for each code: 10506 is 05 and 06.
    // Star codes widen each other while the rest narrow the choice, so 105061112 asks for officers
    // who also fight and have a red or a blue star, which leaves Borin Tash. A value that does not
    // unpack into known codes, such as 10399, filters nothing.
    struct Case {
        const char* name;
        int filter;  // -1: no row
        int sort;    // -1: no row
        std::vector<std::string> shown;
    } cases[] = {
        {"no rows: everybody by job", -1, -1,
         {"Captain Vale", "Ada Kell", "Borin Tash", "Dax Orr", "Cyra Moon", "Finn Rue", "Ema Pike"}},
        {"officers who fight", 10506, 2, {"Borin Tash", "Captain Vale"}},
        {"red or blue", 11112, 2, {"Borin Tash", "Ema Pike"}},
        {"officers by level", 105, 1, {"Captain Vale", "Ada Kell", "Borin Tash"}},
        {"gold or red, by name", 11011, 2, {"Ada Kell", "Borin Tash", "Cyra Moon"}},
        {"gold and officers, names Z-A", 11005, 3, {"Ada Kell"}},
        {"injured: health 40 or spirit 45, by recruitment", 109, 5, {"Cyra Moon", "Finn Rue"}},
        {"no star, by salary", 114, 6, {"Captain Vale", "Dax Orr", "Finn Rue"}},
        {"four codes: officers, fighters, red or blue", 105061112, 2, {"Borin Tash"}},
        {"a stored 0 shows everybody", 0, 2,
         {"Ada Kell", "Borin Tash", "Captain Vale", "Cyra Moon", "Dax Orr", "Ema Pike", "Finn Rue"}},
        {"a negative value shows everybody", -10510, 3,
         {"Finn Rue", "Ema Pike", "Dax Orr", "Cyra Moon", "Captain Vale", "Borin Tash", "Ada Kell"}},
        {"a malformed value shows everybody", 10399, 2,
         {"Ada Kell", "Borin Tash", "Captain Vale", "Cyra Moon", "Dax Orr", "Ema Pike", "Finn Rue"}},
        {"an unknown sort code is the level order", 105, 77, {"Captain Vale", "Ada Kell", "Borin Tash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the row of the case before. A filter or sort of -1 then means that no row exists
        // at all, which is a different case from a stored 0.
        sql("DELETE FROM GameState;");
        if (c.filter != -1) {
            sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kFilterStateType, c.filter); });
        }
        if (c.sort != -1) {
            sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kSortStateType, c.sort); });
        }
        loadShip();
        // The list is never put in a scene here: creating it is enough to read the rows and settle
        // the order. That is why the rows have to be written before this call.
        KVStatusCrewList* list = KVStatusCrewList::create(host.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(shownNames(list), c.shown);
        // The list and its grid each report a count, and both must follow the filter, or the grid
        // would ask for cards the list has no member for.
        EXPECT_EQ(list->getItemCount(), static_cast<int>(c.shown.size()));
        EXPECT_EQ(list->getGridView()->getItemCount(), static_cast<int>(c.shown.size()));
    }
}

TEST_F(CrewListTest, FilterButtonsStoreTheSelectionAndKeepAFifthOnTheScreen)
{
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    pressFilter(list, 5);
    pressFilter(list, 10);
    // Codes are packed in the order of the presses: 1, then 05, then 10. The leading 1 keeps the
    // zero of the first pair from being lost in the number.
    EXPECT_EQ(state(KVStatusCrewList::kFilterStateType), 10510);
    EXPECT_EQ(shownNames(list), (std::vector<std::string>{"Ada Kell"}));
    EXPECT_TRUE(boxShown(list, 5));
    EXPECT_TRUE(boxShown(list, 10));
    pressFilter(list, 11);
    pressFilter(list, 6);
    EXPECT_EQ(state(KVStatusCrewList::kFilterStateType), 105101106);
    // A fifth joins the selection on the screen; the stored row, which
    // holds four codes, keeps the first four.
    pressFilter(list, 2);
    EXPECT_EQ(list->getFilterCodes(), (std::vector<int>{5, 10, 11, 6, 2}));
    EXPECT_TRUE(boxShown(list, 2));
    EXPECT_EQ(state(KVStatusCrewList::kFilterStateType), 105101106);
    EXPECT_EQ(list->getChildByTag(KVLayer::kNoticeTag), nullptr) << "nothing refused";
    // Pressing a selected code takes it away; All clears the row.
    pressFilter(list, 10);
    // With 10 gone the selection is 5, 11, 6, 2. It fits the four places again, so the 2 that was
    // left out of the row before is stored now, giving 1 05 11 06 02.
    EXPECT_EQ(state(KVStatusCrewList::kFilterStateType), 105110602);
    pressFilter(list, 2);
    EXPECT_EQ(state(KVStatusCrewList::kFilterStateType), 1051106);
    pressFilter(list, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameState WHERE stateType = 20001;"), 0);
    // The packed value can therefore not tell whether a filter is on. After All it still reads
    // 1051106, although the row is gone and all seven members are shown.
    EXPECT_EQ(list->getPackedFilters(), 1051106) << "the emptied selection keeps the value last packed";
    EXPECT_FALSE(boxShown(list, 5));
    EXPECT_EQ(list->getItemCount(), 7);
    EXPECT_TRUE(director->getTouchDispatcher() != nullptr);
}

// A filter or a sort the save refuses to store is told and kept nowhere:
// the save holds the choices made before, and the list opened again (as it
// is once the game is made again from the save) shows them: its boxes, its
// order and its names.
TEST_F(CrewListTest, AChoiceTheSaveRefusesToStoreIsNotKept)
{
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    pressFilter(list, 5);
    // These two choices are stored before the trigger exists. They are what the save must still
    // hold at the end.
    pressSort(list, 3);
    const std::vector<std::string> shown = shownNames(list);
    const int storedFilter = state(KVStatusCrewList::kFilterStateType);
    // Makes each new GameState row fail with a known message, while reading and deleting go on
    // working. The message is looked for in the box later, which shows that the save's own reason
    // reaches the player.
    sql("CREATE TEMP TRIGGER choice_fault BEFORE INSERT ON GameState BEGIN SELECT RAISE(ABORT, 'choice fault'); "
         "END;");
    // The presses are wrapped as functions so that the filter and the sort run through the same
    // checks. They are made on one open list, one after the other.
    for (const auto& [what, press] :
         {std::make_pair("the filter", std::function<void()>([&] { pressFilter(list, 10); })),
          std::make_pair("the sort", std::function<void()>([&] { pressSort(list, 5); }))}) {
        SCOPED_TRACE(what);
        press();
        const std::string told = sgtest::refusalBoxOn(list);
        EXPECT_NE(told.find("Not recorded"), std::string::npos) << "the refusal is told in a box: " << told;
        EXPECT_NE(told.find("choice fault"), std::string::npos) << "with the save's reason: " << told;
        // The box has to be closed before the next round, so that the second press reaches the
        // list and the next text read belongs to the second refusal.
        ASSERT_TRUE(sgtest::closeRefusalBox(list, [this] { frame(); }));
    }
    // Dropped before the list is opened again, so that nothing done from here on is refused.
    sql("DROP TRIGGER choice_fault;");
    EXPECT_EQ(state(KVStatusCrewList::kFilterStateType), storedFilter);
    EXPECT_EQ(state(KVStatusCrewList::kSortStateType), 3);
    // The checks that follow need a new list, built from the save. The old one could still hold
    // the refused choice in its own fields.
    director->popScene();
    tick(0.5f);
    KVStatusCrewList* again = openManifest();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFilterCodes(), std::vector<int>{5});
    EXPECT_FALSE(boxShown(again, 10));
    EXPECT_TRUE(boxShown(again, 5));
    EXPECT_EQ(again->getSortMode(), 3) << "the order the save holds";
    EXPECT_EQ(shownNames(again), shown);
}

TEST_F(CrewListTest, TheChoiceComesBackOnReopening)
{
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    pressFilter(list, 5);
    pressFilter(list, 10);
    pressSort(list, 3);
    EXPECT_EQ(state(KVStatusCrewList::kSortStateType), 3);
    director->popScene();
    tick(0.5f);
    KVStatusCrewList* again = openManifest();
    ASSERT_NE(again, nullptr);
    // Unpacking 10510 takes two digits at a time from the end: first 10, then 5, until the leading
    // 1 is left. The codes thus come back in the reverse of the order they were pressed in, which
    // changes neither the boxes nor who is shown.
    EXPECT_EQ(again->getFilterCodes(), (std::vector<int>{10, 5})) << "read from the last pair";
    EXPECT_EQ(again->getSortMode(), 3);
    EXPECT_TRUE(boxShown(again, 5));
    EXPECT_TRUE(boxShown(again, 10));
    EXPECT_FALSE(boxShown(again, 11));
}

// The sort panel as the player opens it: its toggle, then a drawn button.
TEST_F(CrewListTest, TheSortPanelSortsByRecruitmentFromItsDrawnButton)
{
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pressIcon(list, "btn_sort_normal.png"));
    tick(0.1f);
    ASSERT_TRUE(list->getSortDropdown()->isVisible());
    ASSERT_TRUE(pressIcon(list->getSortDropdown(), "btn_sort_name_recruit.png"));
    tick(0.1f);
    EXPECT_EQ(list->getSortMode(), 5);
    EXPECT_EQ(state(KVStatusCrewList::kSortStateType), 5);
    // Choosing an order also closes the panel, so another sort needs the toggle again.
    EXPECT_FALSE(list->getSortDropdown()->isVisible());
    // Everybody came aboard on one turn: the most experienced first.
    EXPECT_EQ(shownNames(list), (std::vector<std::string>{"Captain Vale", "Ada Kell", "Borin Tash", "Cyra Moon",
                                                          "Ema Pike", "Dax Orr", "Finn Rue"}));
}

TEST_F(CrewListTest, AnEmptySelectionShowsTheRedMessageUntilSomebodyMatches)
{
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    pressFilter(list, 13);  // green: nobody
    EXPECT_EQ(list->getItemCount(), 0);
    // The message is added when nobody matches and removed when somebody does, not hidden. The
    // test can therefore take a missing child as its absence.
    auto* message = dynamic_cast<sg::SGLabelBMFont*>(list->getChildByTag(KVStatusCrewList::kEmptyMessageTag));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message->getString()), "There are no crew in this filter selection.");
    // Green is still selected here. Star codes widen each other, so adding blue brings in Ema Pike
    // without green being taken off first.
    pressFilter(list, 12);  // blue: Ema
    EXPECT_EQ(list->getChildByTag(KVStatusCrewList::kEmptyMessageTag), nullptr);
    EXPECT_EQ(shownNames(list), (std::vector<std::string>{"Ema Pike"}));
}

TEST_F(CrewListTest, StarsCycleAndAreStoredWithoutRefiltering)
{
    loadShip();
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kFilterStateType, 112); });  // blue
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(shownNames(list), (std::vector<std::string>{"Ema Pike"}));
    const int id = member("Ema Pike")->getId();
    std::vector<int> marks;
    for (int press = 0; press < 5; ++press) {
        pressStar(list, 0);
        // Read from the save after each press, which shows that a star is stored at once and does
        // not wait for a refresh or for the screen to close.
        marks.push_back(scalar("SELECT isStarred FROM GameCharacter WHERE _id = " + std::to_string(id) + ";"));
        EXPECT_EQ(list->getItemCount(), 1) << "the member stays until the next rebuild";
    }
    // Ema Pike starts at 3, blue. A press adds one and goes from 4 back to 0, so five presses run
    // through 4, 0, 1, 2 and 3 and end on blue again.
    EXPECT_EQ(marks, (std::vector<int>{4, 0, 1, 2, 3}));
    // The refresh filters anew. She is blue again by now and stays; the sixth press below makes
    // her green, and the next refresh drops her.
    list->refreshCrewList(false);
    EXPECT_EQ(list->getItemCount(), 1);
    pressStar(list, 0);
    list->refreshCrewList(false);
    EXPECT_EQ(list->getItemCount(), 0) << "a green star leaves the blue filter";
}

TEST_F(CrewListTest, PagingGoesRoundTheShownOrder)
{
    loadShip();
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kFilterStateType, 105); });
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kSortStateType, 2); });
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    // Officers by name are Ada Kell, Borin Tash, Captain Vale. Going on from the last leads to the
    // first, and going back from the first leads to the last.
    const int ada = member("Ada Kell")->getId();
    const int borin = member("Borin Tash")->getId();
    const int vale = member("Captain Vale")->getId();
    struct Case {
        int from;
        int next;
        int previous;
    } cases[] = {
        {ada, borin, vale}, {borin, vale, ada}, {vale, ada, borin}, {member("Dax Orr")->getId(), ada, vale},
    };
    // Dax Orr is not among the shown officers. From a member who is not shown, next gives the
    // first of the order and previous the last.
    for (const Case& c : cases) {
        EXPECT_EQ(list->nextCrewMember(c.from)->getId(), c.next);
        EXPECT_EQ(list->previousCrewMember(c.from)->getId(), c.previous);
    }
    pressFilter(list, 10);  // officers with a gold star: Ada alone
    // With one member shown, both directions lead back to that same member and not to null.
    EXPECT_EQ(list->nextCrewMember(ada)->getId(), ada);
    EXPECT_EQ(list->previousCrewMember(ada)->getId(), ada);
    // Green is added before gold is taken off, so in between the filter asks for officers with
    // either star. What remains, 5 and 13, matches nobody, and paging must then answer null.
    pressFilter(list, 13);
    pressFilter(list, 10);  // green officers: nobody
    ASSERT_EQ(list->getItemCount(), 0);
    EXPECT_EQ(list->nextCrewMember(ada), nullptr);
    EXPECT_EQ(list->previousCrewMember(ada), nullptr);
}

TEST_F(CrewListTest, CardsShowTheirMember)
{
    loadShip();
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kSortStateType, 2); });
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    sg::SGArray* items = list->getCrewItems();
    for (unsigned i = 0; i < items->count(); ++i) {
        auto* m = static_cast<KVEGameCharacterModel*>(items->objectAtIndex(i));
        SCOPED_TRACE(m->getDisplayName());
        // Null as the last argument asks for a new card. Passing a card that exists has it filled
        // again for another member, as done after the loop.
        sg::SGNode* cell = list->gridCellForItem(list->getGridView(), static_cast<int>(i), nullptr);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVStatusCrewList::kCellNameTag));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name->getString()), m->getDisplayName());
        auto* level = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVStatusCrewList::kCellLevelTag));
        EXPECT_EQ(std::string(level->getString()), "Lvl " + std::to_string(m->getLevel()));
        // The badge is hidden for crew type 3 alone; members of the other types must show it.
        EXPECT_EQ(cell->getChildByTag(KVStatusCrewList::kCellBadgeTag)->isVisible(), m->getCrewTypeId() != 3);
        EXPECT_FALSE(cell->getChildByTag(KVStatusCrewList::kCellJob2Tag)->isVisible());
        const float health = cell->getChildByTag(KVStatusCrewList::kCellHealthBarTag)->getContentSize().width;
        // A drawn bar is never narrower than 23 points, even when the computed width is 0. The
        // drawn width is cut to whole points before the comparison.
        EXPECT_EQ(static_cast<int>(health), std::max(kvcrewcell::healthBarWidth(m), 23));
        sg::SGNode* menu = cell->getChildByTag(KVStatusCrewList::kCellStarMenuTag);
        auto* star = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildByTag(KVStatusCrewList::kCellStarTag));
        ASSERT_NE(star, nullptr);
        // The star button carries the place of its card in the shown order. On a reused card this
        // number has to be renewed, or it would go on naming the member shown there before.
        EXPECT_EQ(static_cast<sg::SGInteger*>(star->getUserObject())->getValue(), static_cast<int>(i));
        EXPECT_EQ(cell->getChildByTag(KVStatusCrewList::kCellLevelUpMarkTag)->isVisible(),
                  kvcrewcell::hasLevelUp(m));
    }
    // A card refreshed for another member takes that member's index.
    sg::SGNode* cell = list->gridCellForItem(list->getGridView(), 0, nullptr);
    // The same node must come back, filled again rather than replaced. In name order place 3 is
    // Cyra Moon, after Ada Kell, Borin Tash and Captain Vale.
    EXPECT_EQ(list->gridCellForItem(list->getGridView(), 3, cell), cell);
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVStatusCrewList::kCellNameTag));
    EXPECT_EQ(std::string(name->getString()), "Cyra Moon");
    auto* star = dynamic_cast<sg::SGMenuItemSprite*>(
        cell->getChildByTag(KVStatusCrewList::kCellStarMenuTag)->getChildByTag(KVStatusCrewList::kCellStarTag));
    EXPECT_EQ(static_cast<sg::SGInteger*>(star->getUserObject())->getValue(), 3);
}

// A name on a card is drawn at its face's size, wrapped only past the card's
// width; the widest the name lists make (their widest given and family
// names), and a name the player gave as long as a rename takes, end before
// the card's star.
TEST_F(CrewListTest, ALongNameOnACardEndsBeforeTheStar)
{
    loadShip();
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kSortStateType, 2); });
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    // This local hides the fixture's member function for the rest of the test. The name is changed
    // on the model alone, and each new card reads it from there, so no load is needed between
    // cases.
    auto* member = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(0));
    const struct {
        const char* name;
        // Where this is false, the edge of the star is not checked; the text, the scale and the
        // single line still are.
        bool beforeTheStar;
    } cases[] = {
        {"Nendora de Choxaine", true},
        {"Baemgakan Raz-Zyhaeskum", true},
        {"Adalwolfa Kellingsworth-Vandermeer", false},
        // Names the player gave, as long as a rename takes in the widest
        // letters, of one word and of two.
        {"WWWWWWWWWWWWWWWWWWWWWWWWWW", true},
        {"WWWWWWWWWWWW WWWWWWWWWWWWW", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        member->setDisplayName(c.name);
        sg::SGNode* cell = list->gridCellForItem(list->getGridView(), 0, nullptr);
        ASSERT_NE(cell, nullptr);
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVStatusCrewList::kCellNameTag));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name->getString()), c.name);
        // A scale of 1 both ways shows that a long name is not squeezed to make it fit.
        EXPECT_FLOAT_EQ(name->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(name->getScaleY(), 1.0f);
        // The height of a short name stands for one line. The limit of one and a half lies between
        // one line and two, so small differences in height do not matter.
        const float oneLine = sg::SGLabelBMFont::create("Ada", kvcrewcell::kNameFont)->getContentSize().height;
        EXPECT_LT(name->getContentSize().height, 1.5f * oneLine) << "narrower than the card: one line";
        sg::SGNode* menu = cell->getChildByTag(KVStatusCrewList::kCellStarMenuTag);
        sg::SGNode* star = menu != nullptr ? menu->getChildByTag(KVStatusCrewList::kCellStarTag) : nullptr;
        ASSERT_NE(star, nullptr);
        if (c.beforeTheStar) {
            // The star's box is measured inside its menu, the name's box inside the card. Adding
            // the menu's position brings both into the card's measure.
            EXPECT_LT(name->boundingBox().getMaxX(), menu->getPositionX() + star->boundingBox().getMinX());
        }
    }
}

TEST_F(CrewListTest, BarsAndStarsFollowTheirValues)
{
    struct Case {
        int mark;
        const char* frame;
    } stars[] = {{0, "zuza_disabled"},     {1, "zuza_gold_normal"}, {2, "zuza_red_normal"}, {3, "zuza_blue_normal"},
                 {4, "zuza_green_normal"}, {5, "zuza_disabled"},    {-1, "zuza_disabled"}};
    // Marks 1 to 4 have their own colours; 0 and whatever lies outside the range, such as 5 or -1,
    // fall back to the disabled star.
    for (const Case& c : stars) {
        EXPECT_STREQ(kvcrewcell::starFrameName(c.mark), c.frame) << c.mark;
    }
    KVECharacterLevelModel* level = KVECharacterLevelModel::create();
    level->setId(1);
    level->setXp(100);
    KVECharacterLevelModel* next = KVECharacterLevelModel::create();
    next->setId(2);
    next->setXp(300);
    KVECharacterLevelModel* missing = KVECharacterLevelModel::create();
    missing->setId(-1);
    struct Xp {
        const char* name;
        int experience;
        KVECharacterLevelModel* next;
        int nextXp;
        // The expected widths agree with 243 times the share (experience - 100) / (next - 100),
        // held between 0 and 243. Half way is 121.5, cut to 121. A next threshold of 80 gives -50
        // / -20 = 2.5, so the bar is full; one of 0 gives 4900 / -100, so it is empty. Equal
        // thresholds have no such share and count as full.
        int width;
    } bars[] = {
        {"at the level's threshold", 100, next, 300, 0},
        {"half way", 200, next, 300, 121},
        {"past the next threshold", 900, next, 300, 243},
        // The top level's next threshold reads as 0: the bar keeps its minimum.
        {"the top level stays at the minimum", 5000, missing, 0, 0},
        {"equal thresholds and enough experience", 100, next, 100, 243},
        {"a threshold below the current one", 50, next, 80, 243},
    };
    for (const Xp& c : bars) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        m->setExperience(c.experience);
        // Several cases share one next level model, so its threshold has to be set again each time
        // before the width is asked for.
        c.next->setXp(c.nextXp);
        m->setLevelInfo(level);
        m->setNextLevelInfo(c.next);
        EXPECT_EQ(kvcrewcell::experienceBarWidth(m), c.width);
    }
    KVEGameCharacterModel* kindless = KVEGameCharacterModel::create();
    kindless->setHealth(30);
    EXPECT_EQ(kvcrewcell::healthBarWidth(kindless), 0) << "no maximum: an empty bar";
    EXPECT_EQ(kvcrewcell::moraleBarWidth(kindless), 0);
}

// A member's experience bar reads one share on his card and on the sheet
// the card's press opens: half way to his next level; and at the top level
// and past it, where no next level is listed, both at their minimum.
TEST_F(CrewListTest, TheExperienceBarReadsAlikeOnTheCardAndTheSheet)
{
    const std::string name = "Ada Kell";
    // Two ids are in play: gameCharacterId names the Character row, which holds level and
    // experience, while _id names the crew member the figure is asked for.
    const int character = scalar("SELECT gameCharacterId FROM GameCharacter WHERE displayName = '" + name + "';");
    loadShip();
    KVEGameCharacterModel* ada = figure->getCrewMember(scalar("SELECT _id FROM GameCharacter WHERE displayName = '" +
                                                              name + "';"));
    ASSERT_NE(ada, nullptr);
    ASSERT_NE(ada->getNextLevelInfo(), nullptr);
    // Both thresholds are taken before the level is changed below. The half-way case needs the
    // pair that belongs to the member's own level.
    const int base = ada->getLevelInfo()->getXp();
    const int next = ada->getNextLevelInfo()->getXp();
    ASSERT_GT(next, base);
    struct Case {
        const char* name;
        int level;
        int experience;
        double share;
    };
    const std::vector<Case> cases = {
        {"half way to the next level", ada->getLevel(), (base + next) / 2, 0.5},
        {"at the top level the data lists", 40, 2000000, 0.0},
        {"past it, at level 45", 45, 2000000, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("UPDATE Character SET level = " + std::to_string(c.level) + ", experience = " +
            std::to_string(c.experience) + " WHERE _id = " + std::to_string(character) + ";");
        // Loaded after the update, so that the list and the sheet opened from it both work from
        // the new level and experience.
        loadShip();
        KVStatusCrewList* list = openManifest();
        ASSERT_NE(list, nullptr);
        tick(0.3f);
        sg::SGNode* card = nullptr;
        // Walks down through the grid, because cards need not be its direct children. A card is
        // the first node that has both a label with the name and an experience bar right below it.
        // It is a std::function so that it can call itself.
        std::function<void(sg::SGNode*)> look = [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(kvcrewcell::kNameTag));
            if (card == nullptr && label != nullptr && name == label->getString() &&
                node->getChildByTag(kvcrewcell::kXpBarTag) != nullptr) {
                card = node;
            }
            for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
                look(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
            }
        };
        look(list->getGridView());
        ASSERT_NE(card, nullptr);
        const float cardWidth = card->getChildByTag(kvcrewcell::kXpBarTag)->getContentSize().width;
        ASSERT_TRUE(pressCellCaption(list->getGridView(), name));
        tick(0.5f);
        KVStatusCrewDetail* sheet = running<KVStatusCrewDetail>();
        ASSERT_NE(sheet, nullptr);
        sg::SGNode* bar = sheet->getHeaderLayer()->getChildByTag(KVStatusCrewDetail::kXpBarTag);
        ASSERT_NE(bar, nullptr);
        // The slim bar's fill stands 18 points past its share of its track,
        // 10 shorter than the track drawn behind it.
        float track = 0.0f;
        // The track is taken as the widest child of the bar, while the bar's own width is its
        // fill. With a track of 110, a fill of 68 would give (68 - 18) / (110 - 10) = 0.5.
        for (unsigned i = 0; bar->getChildren() != nullptr && i < bar->getChildren()->count(); ++i) {
            track = std::max(track, static_cast<sg::SGNode*>(bar->getChildren()->objectAtIndex(i))->getContentSize().width);
        }
        ASSERT_GT(track, 10.0f);
        const double sheetShare = (bar->getContentSize().width - 18.0f) / (track - 10.0f);
        if (c.share == 0.0) {
            // 23 is the narrowest the card's bar is drawn, so here it stands for an empty bar.
            // Dividing it by 243 would wrongly read as a share of about 0.09.
            EXPECT_EQ(cardWidth, 23.0f) << "the card's bar at its minimum";
            EXPECT_LT(sheetShare, 0.05) << "the sheet's bar at its minimum";
        } else {
            // Half way the card's bar is 121 or so of 243 points, about 0.498. The tolerance takes
            // up the rounding to whole points and the whole-number half of the experience.
            EXPECT_NEAR(cardWidth / 243.0, c.share, 0.02) << "the card";
            EXPECT_NEAR(sheetShare, c.share, 0.02) << "the sheet";
        }
        // The first press leaves the sheet, the second the manifest, so the next case opens its
        // list from the same place as this one.
        pressBack();
        tick(0.5f);
        pressBack();
        tick(0.5f);
    }
}

TEST_F(CrewListTest, ATouchedCardPushesTheCharacterSheet)
{
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    // A press on the last row's empty place, beside the last card, opens nothing.
    KVEGridView* grid = list->getGridView();
    const int count = grid->getItemCount();
    // If the cards filled the last row there would be no empty place to press, and the test would
    // prove nothing. The max keeps the remainder from dividing by 0 columns.
    ASSERT_NE(count % std::max(grid->getColumns(), 1), 0) << "the last row has an empty place";
    sg::SGNode* lastCard = sgtest::findNode(grid, [grid, count](sg::SGNode* node) {
        return sgtest::isGridItem(grid, node, count - 1);
    });
    ASSERT_NE(lastCard, nullptr);
    sgtest::scrollIntoView(lastCard, pressWay(), true);
    // One cell's width to the right of the last card's centre is the middle of the empty place.
    // The card is scrolled into view first, so that this point lies on the screen.
    clickAt(centreOf(lastCard) + sg::SGPoint(grid->getCellSize().width, 0.0f));
    tick(0.5f);
    EXPECT_EQ(running<KVStatusCrewList>(), list) << "a place past the last card opens nothing";
    const std::string third = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(2))->getDisplayName();
    ASSERT_TRUE(pressCellCaption(list->getGridView(), third));
    tick(0.5f);
    KVStatusCrewDetail* sheet = running<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);
    // Compares pointers: the sheet must work on the very model the list shows, not on a copy, so
    // that a change made in the sheet is seen by the list too.
    EXPECT_EQ(sheet->getCharacter(), static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(2)));
    pressBack();
    tick(0.5f);
    EXPECT_EQ(running<KVStatusCrewList>(), list);
}

TEST_F(CrewListTest, AutoTrainSpreadsTalentsOverTheShownCrewAndCommits)
{
    // Every member at level 2, whose row allows a talent and no job rank
    // beyond the first: everybody has a talent to train.
    sql("UPDATE Character SET level = 2;");
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    int eligible = 0;
    int points = 0;
    for (unsigned i = 0; i < list->getCrewItems()->count(); ++i) {
        auto* m = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(i));
        KVECharacterLevelModel* level = m->getLevelInfo();
        // A member counts when the level allows more talents than are held and no job rank is left
        // to take. The sum of what is open is the most the run may train: a talent allowance of 1
        // with none held adds 1.
        if (level->getTalent() > m->getTalentCount() && level->getJob() <= m->getJobLevelTotal()) {
            ++eligible;
            points += level->getTalent() - m->getTalentCount();
        }
    }
    ASSERT_GT(eligible, 0) << "the fixture's levels leave talents to train";
    const int before = scalar("SELECT COUNT(*) FROM GameTalent;");
    pressAutoTrain(list);
    // No comes first, while the counts are untouched. The same question is then opened again and
    // answered with Yes.
    answer(false);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameTalent;"), before) << "no writes nothing";
    EXPECT_EQ(host->commits, 0);
    pressAutoTrain(list);
    // The state is set after the question is open and right before Yes, so that draws made while
    // opening it cannot shift the picks.
    setRandomState(7);
    answer(true);
    const int trained = scalar("SELECT COUNT(*) FROM GameTalent;") - before;
    EXPECT_GT(trained, 0);
    EXPECT_LE(trained, points);
    // The whole run makes a single commit, however many members were trained, and the No before it
    // made none.
    EXPECT_EQ(host->commits, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM (SELECT gameCharacterId, talentType FROM GameTalent GROUP BY 1, 2 "
                     "HAVING COUNT(*) > 1);"),
              0)
        << "nobody trains one talent twice";
    // What the rows say, the models say.
    for (unsigned i = 0; i < list->getCrewItems()->count(); ++i) {
        auto* m = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(i));
        EXPECT_EQ(m->getTalentCount(),
                  scalar("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + std::to_string(m->getId()) + ";"));
    }
}

// An officer whose job ranks are exactly what the level asks is trained; one
// rank short, he is not. Four points over the talents of his one job (four
// of kind 1, then one of kind 2, then one of kind 3, in name order): the
// variety pass takes three of kind 1 and goes on to kind 2.
TEST_F(CrewListTest, AutoTrainTakesFullyRankedOfficersAndThreeOfAKind)
{
    // The level given below asks for 1 job rank. A total of 1 meets it and the officer is trained;
    // a total of 0 leaves a rank to take and he is passed over.
    struct Case {
        const char* name;
        int jobLevelTotal;
        std::vector<int> trained;
    };
    const Case cases[] = {
        {"every job rank taken", 1, {97001, 97002, 97003, 97005}},
        {"a job rank still to take", 0, {}},
    };
    // Clears job type 77 first, so that the six talents inserted next are all it has and the
    // expected picks can be worked out by hand.
    sql("DELETE FROM data.Talent WHERE jobType = 77;");
    sql("INSERT INTO data.Talent (talentType, talentLevel, actionType, jobType, jobLevel, cooldown, talentName) VALUES "
        "(97001, 1, 1, 77, 1, 0, 'Drill A1'), (97002, 1, 1, 77, 1, 0, 'Drill A2'), (97003, 1, 1, 77, 1, 0, 'Drill A3'), "
        "(97004, 1, 1, 77, 1, 0, 'Drill A4'), (97005, 1, 2, 77, 1, 0, 'Drill B1'), (97006, 1, 3, 77, 1, 0, 'Drill C1');");
    // This has to be the officer with the red star, whom the filter shows alone; the check on the
    // id below would fail for another.
    const int officer = ids[2];
    sql("UPDATE GameJob SET jobType = 77, jobLevel = 1 WHERE gameCharacterId = " + std::to_string(officer) + ";");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Talents trained in one case would count in the next, and a leftover filter row would
        // stand beside the new one.
        sql("DELETE FROM GameTalent; DELETE FROM GameState;");
        // The red star shows him alone.
        sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kFilterStateType, 111); });
        loadShip();
        KVStatusCrewList* list = openManifest();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getCrewItems()->count(), 1u);
        auto* m = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(0));
        ASSERT_EQ(m->getId(), officer);
        // The level is replaced on the model after the list is open. Done earlier, it would be
        // lost, because loading the ship makes the models from the save.
        KVECharacterLevelModel* level = KVECharacterLevelModel::create();
        level->setId(1);
        level->setJob(1);
        level->setTalent(4);
        m->setLevelInfo(level);
        m->setJobLevelTotal(c.jobLevelTotal);
        m->setTalentCount(0);
        pressAutoTrain(list);
        setRandomState(7);
        answer(true);
        std::vector<int> trained;
        CppSQLite3Query rows = db->getDb()->execQuery(
            ("SELECT talentType FROM GameTalent WHERE gameCharacterId = " + std::to_string(officer) +
             " ORDER BY talentType;")
                .c_str());
        for (; !rows.eof(); rows.nextRow()) {
            trained.push_back(rows.getIntField(0));
        }
        // Four points take A1, A2 and A3, pass over A4 as the fourth of its kind, and take B1. No
        // point is left for C1.
        EXPECT_EQ(trained, c.trained);
        director->popToRootScene();
        tick(0.5f);
    }
}

// Talents that neither the variety nor the rarity pass takes (an action type
// no counter follows, each held by another member already) are left to the
// fill pass, which picks among them with the engine's array pick: the game's
// generator draws nothing for it, the engine's draws once a pick. Pressed as
// a player does: the Auto-Train button, then Yes.
TEST_F(CrewListTest, AutoTrainFillsWithTheEnginesPick)
{
    sql("DELETE FROM data.Talent WHERE jobType = 78;");
    sql("INSERT INTO data.Talent (talentType, talentLevel, actionType, jobType, jobLevel, cooldown, talentName) VALUES "
        "(97011, 1, 500, 78, 1, 0, 'Knack A'), (97012, 1, 500, 78, 1, 0, 'Knack B'), "
        "(97013, 1, 500, 78, 1, 0, 'Knack C'), (97014, 1, 500, 78, 1, 0, 'Knack D');");
    const int officer = ids[2];
    // The captain holds all four talents beforehand, so none of them is new to the crew. The red
    // star filter does not show him, so he is not trained himself.
    const int holder = ids[0];
    sql("UPDATE GameJob SET jobType = 78, jobLevel = 1 WHERE gameCharacterId = " + std::to_string(officer) + ";");
    sql("DELETE FROM GameTalent; DELETE FROM GameState;");
    for (int type : {97011, 97012, 97013, 97014}) {
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel) VALUES (" + std::to_string(holder) +
            ", " + std::to_string(type) + ", 1);");
    }
    // The red star shows the officer alone.
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kFilterStateType, 111); });
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCrewItems()->count(), 1u);
    auto* m = static_cast<KVEGameCharacterModel*>(list->getCrewItems()->objectAtIndex(0));
    ASSERT_EQ(m->getId(), officer);
    KVECharacterLevelModel* level = KVECharacterLevelModel::create();
    level->setId(1);
    level->setJob(1);
    // Two points against four open talents leave a real choice twice, which is why two draws are
    // expected below.
    level->setTalent(2);
    m->setLevelInfo(level);
    m->setJobLevelTotal(1);
    m->setTalentCount(0);

    ASSERT_TRUE(pressIcon(list, "btn_autolevel_normal.png"));
    tick(0.5f);
    // Draws two numbers and notes the third, then sets the same seed again. If the run draws
    // exactly twice, the next number after it is the noted one; one draw more or less would give
    // another. Nothing else may draw from the engine between the second seeding and the last
    // check.
    sg::sgSrand(31);
    sg::sgRand();
    sg::sgRand();
    const int engineNext = sg::sgRand();
    sg::sgSrand(31);
    // A known state for the game's generator. Finding the same value after the run shows that it
    // was not used at all.
    setRandomState(4242);
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_yes_normal.png"));
    tick(0.5f);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + std::to_string(officer) + ";"), 2);
    EXPECT_EQ(getRandomState(), 4242u) << "the game's generator draws nothing for the fill pass";
    EXPECT_EQ(sg::sgRand(), engineNext) << "the engine's pick drew once for each of the two talents";
}

TEST_F(CrewListTest, AutoTrainLeavesMembersOutsideTheFilter)
{
    // Puts the whole crew on one level, so that it is the filter and not a lower level that sets
    // the others apart.
    sql("UPDATE Character SET level = 4;");
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kFilterStateType, 105); });
    loadShip();
    KVStatusCrewList* list = openManifest();
    ASSERT_NE(list, nullptr);
    pressAutoTrain(list);
    setRandomState(7);
    answer(true);
    // Counts talents of crew type 3 across the whole save, which also covers members the officers
    // filter keeps off the screen.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameTalent t JOIN GameCharacter c ON c._id = t.gameCharacterId "
                     "WHERE c.crewTypeId = 3;"),
              0);
    EXPECT_EQ(host->commits, 1) << "the run commits even when nobody was trained";
}

}  // namespace
}  // namespace crewtest

namespace crewtest {
namespace {

// The manifest's cargo button opens the HUD bar's cargo list in place of
// the manifest; without a list registered it stays.
TEST_F(CrewListTest, TheCargoButtonReplacesTheManifestWithTheCargoList)
{
    loadShip();
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "registered" : "none registered");
        // After the round with a list registered, the cargo list is the running scene. Going back
        // to the root lets the second round open its manifest from the same place.
        if (director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        KVRegionMap* asked = nullptr;
        // The maker holds a reference to asked, which ends with this round. It must not stay
        // registered longer: the next round sets its own, and the last line of the test clears it.
        KVRegionMapHudEverywhere::setCargoListMaker(
            registered ? KVRegionMapHudEverywhere::CargoListMaker(
                             [&asked](KVRegionMap* map, bool, KVMapOverlayDelegate*) -> sg::SGNode* {
                                 asked = map;
                                 sg::SGLayer* list = sg::SGLayer::create();
                                 // The tag marks the layer made here, so that the check below can
                                 // tell this very layer is in the running scene.
                                 list->setTag(4242);
                                 return list;
                             })
                       : KVRegionMapHudEverywhere::CargoListMaker());
        KVStatusCrewList* list = openManifest();
        ASSERT_NE(list, nullptr);
        const unsigned depth = director->getSceneStackCount();
        list->onCargoList(list);
        tick(0.5f);
        // An unchanged depth means that the manifest was replaced and not covered, so leaving the
        // cargo list does not lead back to it.
        EXPECT_EQ(director->getSceneStackCount(), depth);
        if (registered) {
            EXPECT_EQ(asked, host.get());
            EXPECT_NE(director->getRunningScene()->getChildByTag(4242), nullptr);
        } else {
            EXPECT_EQ(running<KVStatusCrewList>(), list);
        }
    }
    // The maker is kept by the class and not by this test, so one left behind would reach the
    // tests that run after it.
    KVRegionMapHudEverywhere::setCargoListMaker(nullptr);
}

}  // namespace
}  // namespace crewtest

namespace crewlisttest_status {

// A label of the screen, anywhere below it, that reads the text.
bool showsText(sg::SGNode* node, const std::string& text)
{
    // Compares the contents, since one side is a std::string. The whole text has to match; a label
    // that merely contains it does not count.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && label->getString() == text) {
        return true;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (showsText(static_cast<sg::SGNode*>(children->objectAtIndex(i)), text)) {
            return true;
        }
    }
    return false;
}

// Clears the maker in TearDown and not at the end of the test, so that it also happens when an
// ASSERT ends the test early. The maker refers to a local counter and must not outlive the test.
class CrewShipStatusTest : public crewtest::CrewScreenTest {
protected:
    void TearDown() override
    {
        KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
        crewtest::CrewScreenTest::TearDown();
    }
};

// The Ship Status button of the manifest and of the talent manifest: the
// scene the status screens make replaces the crew screen; without a maker
// the screen says so and keeps its input. (The trait grid's leads back.)
TEST_F(CrewShipStatusTest, EveryCrewScreenOpensTheShipStatusOrSaysWhyNot)
{
    loadShip();
    struct Case {
        const char* name;
        // Makes the screen anew for each round, because a screen that was replaced in its scene
        // cannot be used again.
        std::function<KVLayer*()> make;
    };
    const Case cases[] = {
        {"manifest", [&] { return static_cast<KVLayer*>(KVStatusCrewList::create(host.get())); }},
        {"talent manifest", [&] { return static_cast<KVLayer*>(KVStatusTalentSummary::create(host.get())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool registered : {false, true}) {
            int made = 0;
            KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus,
                                      registered ? KVStatusScreens::Maker([&made](KVRegionMap*) -> sg::SGNode* {
                                          ++made;
                                          return sg::SGLayer::create();
                                      })
                                                 : KVStatusScreens::Maker());
            KVLayer* screen = c.make();
            ASSERT_NE(screen, nullptr);
            // Each screen gets a scene of its own, so that comparing the running scene with it
            // tells whether the screen was replaced.
            sg::SGScene* own = sg::SGScene::create();
            own->addChild(screen);
            director->pushScene(own);
            tick(0.5f);
            ASSERT_TRUE(pressIcon(screen, "btn_main_status_normal.png"));
            tick(0.5f);
            if (registered) {
                // One press must ask the maker once; a second call would build a scene that nobody
                // shows.
                EXPECT_EQ(made, 1);
                EXPECT_NE(director->getRunningScene(), own) << "the Ship Status replaces the screen";
            } else {
                EXPECT_TRUE(showsText(screen, KVStatusScreens::kShipStatusMissing));
                EXPECT_EQ(director->getRunningScene(), own);
                EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "input stays on";
            }
            // One pop serves both rounds: on top is either the screen's own scene or the Ship
            // Status that took its place, and replacing does not add to the stack.
            director->popScene();
            tick(0.5f);
        }
    }
}

}  // namespace crewlisttest_status
