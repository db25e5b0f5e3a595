/*
 * Drives the crew grid of KVStatusCrewBlobList and checks who is shown, in what order, and what is
 * written back to the database. The selection travels between screens as one integer in the
 * GameState table: a leading 1 as a mark, then two decimal digits for each filter code, so 11005
 * holds the codes 10 and 5. A test loads the ship, puts the rows it needs into GameState and only
 * then makes the screen, because the screen takes its starting selection and sort from there. Some
 * tests create the grid directly and read it; those that press buttons or change scenes open it
 * through the fixture and tick the director after a press. The database, host, director and root
 * scene come from CrewScreenTest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "base/SGInteger.h"
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewBlobList.h"
#include "crew/KVStatusCrewList.h"
#include "crew/KVStatusTalentSummary.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "rules/KVMoneyTexts.h"
#include "support/SGFooterPlate.h"
#include "support/SGOwnRows.h"
#include "ui/CCGDropdownWidget.h"

namespace crewtest {
namespace {

// Adds readers for the grid's visible state and two pressing helpers. The static readers look only
// at the list they are given, so they can be called again after each press to see the new state.
class CrewTraitsTest : public CrewScreenTest {
protected:
    // Display names in the order the grid shows them, so comparing the result checks both the
    // filter and the sort. A null array gives an empty vector, the same as a grid with nobody in
    // it.
    static std::vector<std::string> names(KVStatusCrewBlobList* list)
    {
        std::vector<std::string> out;
        sg::SGArray* shown = list->getShownCrew();
        for (unsigned i = 0; shown != nullptr && i < shown->count(); ++i) {
            out.push_back(static_cast<KVEGameCharacterModel*>(shown->objectAtIndex(i))->getDisplayName());
        }
        return out;
    }
    // A filter button's tag is its filter code, the same number that is packed into the stored
    // selection. Answers null when no button has the code; boxShown uses the result at once, so it
    // may only be asked about codes that have a button.
    static sg::SGMenuItemSprite* button(KVStatusCrewBlobList* list, int code)
    {
        sg::SGArray* buttons = list->getFilterButtons();
        for (unsigned i = 0; i < buttons->count(); ++i) {
            auto* b = static_cast<sg::SGMenuItemSprite*>(buttons->objectAtIndex(i));
            if (b->getTag() == code) {
                return b;
            }
        }
        return nullptr;
    }
    // The mark is a child of the button's normal image, not of the button itself. A missing child
    // and a hidden one both count as not shown, so a false answer does not tell the two apart.
    static bool boxShown(KVStatusCrewBlobList* list, int code)
    {
        sg::SGNode* box = button(list, code)->getNormalImage()->getChildByTag(crewlistparts::kFilterBoxTag);
        return box != nullptr && box->isVisible();
    }
    // The lamp sits on the toggle that opens the filter panel and tells whether any filter is
    // selected, including a code this screen has no rule for. It is read in the same way as a
    // button's box.
    static bool lampLit(KVStatusCrewBlobList* list)
    {
        sg::SGNode* lamp = list->getFilterToggle()->getNormalImage()->getChildByTag(crewlistparts::kFilterLampTag);
        return lamp != nullptr && lamp->isVisible();
    }
    // Goes through the fixture with the icon of the filter toggle and the button for the code. The
    // same call selects a filter or takes it away again, depending on whether it is already
    // selected.
    void press(KVStatusCrewBlobList* list, int code)
    {
        pressPanelButton(list, "btn_filter_normal.png", button(list, code), "filter " + std::to_string(code));
    }
    // Works as press does, but through the sort toggle and a button looked up by its code in the
    // sort panel. The code given is the one getSortState reports afterwards.
    void sortBy(KVStatusCrewBlobList* list, int code)
    {
        pressPanelButton(list, "btn_sort_normal.png", buttonWithCode(list->getSortPanel(), code),
                         "sort " + std::to_string(code));
    }
    // Counts rows instead of reading a value, so that a deleted row can be told from a row that
    // holds 0.
    int rows(int type) { return scalar("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(type) + ";"); }
    // Writes to the database only. Crew models that are already loaded keep their old values, so
    // loadShip has to follow before a screen is made.
    void setHealthAndSpirit(const std::string& name, int health, int spirit)
    {
        sql("UPDATE Character SET health = " + std::to_string(health) + ", spirit = " + std::to_string(spirit) +
            " WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE displayName = '" + name + "');");
    }
};

// The stored selection and sort code against this screen's own rules: every
// selected filter outside the stars must hold and the stars are one group, as
// on the manifest; codes it has no rule for pass everybody, and the
// manifest's own sort codes read as the level order.
TEST_F(CrewTraitsTest, StoredSelectionAndSortDecideTheGrid)
{
    // A filter is read in pairs of digits after the leading 1: 1101105 is 10, 11 and 5, that is
    // gold or red, and officer. Borin Tash passes with red alone, while Cyra Moon has a star but
    // is no officer and drops out. Sort 2 is by name, 3 by name reversed, 5 by recruitment and 6
    // by salary; 7 has no order of its own here and gives the level order.
    struct Case {
        const char* name;
        // 0 is different from -1: it does insert a row, and so checks that a stored value without
        // any code lets everybody through.
        int filter;  // -1: no row
        int sort;    // -1: no row
        std::vector<std::string> shown;
    } cases[] = {
        {"no rows: the level order", -1, -1,
         {"Captain Vale", "Ada Kell", "Borin Tash", "Cyra Moon", "Ema Pike", "Dax Orr", "Finn Rue"}},
        {"officers by name", 105, 2, {"Ada Kell", "Borin Tash", "Captain Vale"}},
        {"gold and red together: either star", 11011, 2, {"Ada Kell", "Borin Tash", "Cyra Moon"}},
        {"gold or red, officers only", 1101105, 2, {"Ada Kell", "Borin Tash"}},
        {"gold and officers, names Z-A", 11005, 3, {"Ada Kell"}},
        {"no star, by recruitment then experience", 114, 5, {"Captain Vale", "Dax Orr", "Finn Rue"}},
        {"the manifest's weapon code filters nobody here", 116, 2,
         {"Ada Kell", "Borin Tash", "Captain Vale", "Cyra Moon", "Dax Orr", "Ema Pike", "Finn Rue"}},
        {"salary: captain first, equal pay the less experienced first", -1, 6,
         {"Captain Vale", "Ada Kell", "Ema Pike", "Borin Tash", "Dax Orr", "Cyra Moon", "Finn Rue"}},
        {"the manifest's health order is the level order here", 105, 7, {"Captain Vale", "Ada Kell", "Borin Tash"}},
        {"a stored 0 selects nothing", 0, 2,
         {"Ada Kell", "Borin Tash", "Captain Vale", "Cyra Moon", "Dax Orr", "Ema Pike", "Finn Rue"}},
        {"a negative value selects nothing", -10510, 2,
         {"Ada Kell", "Borin Tash", "Captain Vale", "Cyra Moon", "Dax Orr", "Ema Pike", "Finn Rue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the rows of the case before. Without this, a case with -1 would still find the
        // earlier filter or sort.
        sql("DELETE FROM GameState;");
        if (c.filter != -1) {
            sgtest::ownRows([&] { db->insertGameState(KVStatusCrewBlobList::kFilterStateType, c.filter); });
        }
        if (c.sort != -1) {
            sgtest::ownRows([&] { db->insertGameState(KVStatusCrewBlobList::kSortStateType, c.sort); });
        }
        loadShip();
        KVStatusCrewBlobList* list = KVStatusCrewBlobList::create(host.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(names(list), c.shown);
        // The grid view keeps its own count, which has to follow the filtered array or cells would
        // be asked for members that are not there.
        EXPECT_EQ(list->getGridView()->getItemCount(), static_cast<int>(c.shown.size()));
        // The message node exists exactly when nobody is shown. Each case in this table shows
        // somebody, so here the node must be absent.
        EXPECT_EQ(list->getChildByTag(KVStatusCrewBlobList::kEmptyMessageTag) != nullptr, c.shown.empty());
        // One trait text is kept for each shown member, so the two lists must stay equal in length
        // whenever the filter changes.
        EXPECT_EQ(static_cast<int>(list->getTraitTexts().size()), list->getShownCount());
    }
}

// One stored selection shows the same crew on the manifest and on the grid,
// whichever of the two wrote it.
TEST_F(CrewTraitsTest, OneStoredSelectionShowsTheSameCrewOnBothScreens)
{
    // Takes its argument by value and sorts the copy. Only the membership is compared here, since
    // the order of the two screens is not what this test is about.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Unpacked, these are 10 alone; 10 and 11; 10, 11 and 5; 10, 12 and 14; and 5 and 10. They
    // cover a single star, several stars as one group, and stars combined with another rule.
    for (int filter : {110, 11011, 1101105, 1101214, 10510}) {
        SCOPED_TRACE(filter);
        sql("DELETE FROM GameState;");
        sgtest::ownRows([&] { db->insertGameState(KVStatusCrewBlobList::kFilterStateType, filter); });
        loadShip();
        KVStatusCrewList* manifest = openManifest();
        ASSERT_NE(manifest, nullptr);
        std::vector<std::string> onManifest;
        sg::SGArray* items = manifest->getCrewItems();
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            onManifest.push_back(static_cast<KVEGameCharacterModel*>(items->objectAtIndex(i))->getDisplayName());
        }
        // Returns to the test's own scene, so that the grid opens from the same place as the
        // manifest did and reads the stored row for itself. The tick lets the scene change take
        // effect.
        director->popToRootScene();
        tick(0.5f);
        KVStatusCrewBlobList* grid = openTraits();
        ASSERT_NE(grid, nullptr);
        // Two empty lists would compare equal and prove nothing, so each selection must match at
        // least one member.
        EXPECT_FALSE(onManifest.empty());
        EXPECT_EQ(sorted(names(grid)), sorted(onManifest));
        director->popToRootScene();
        tick(0.5f);
    }
}

// Injured means at most half the maximum health and spirit at most 50, both.
// The sort panel as the player opens it: its toggle, then a drawn button.
TEST_F(CrewTraitsTest, TheSortPanelSortsByRecruitmentFromItsDrawnButton)
{
    loadShip();
    KVStatusCrewBlobList* list = openTraits();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pressIcon(list, "btn_sort_normal.png"));
    tick(0.1f);
    ASSERT_TRUE(list->getSortPanel()->isVisible());
    // Pressed by its picture and not by its code as sortBy does, so the check of the sort state
    // below also proves that this picture carries code 5.
    ASSERT_TRUE(pressIcon(list->getSortPanel(), "btn_sort_name_recruit.png"));
    tick(0.1f);
    EXPECT_EQ(list->getSortState(), 5);
    // Everybody came aboard on one turn: the most experienced first.
    EXPECT_EQ(names(list), (std::vector<std::string>{"Captain Vale", "Ada Kell", "Borin Tash", "Cyra Moon",
                                                     "Ema Pike", "Dax Orr", "Finn Rue"}));
}

// The cases sit on both sides of each limit. With a maximum of 80, for example, half is 40: health
// 40 with spirit 50 is shown, spirit 51 is one too many, and health 41 is one too many even with
// spirit 10. Ema Pike at full health with spirit 0 shows that low spirit alone is not enough.
TEST_F(CrewTraitsTest, TheInjuredFilterWantsLowHealthAndLowSpirit)
{
    loadShip();
    // Read from one member and used for all the cases, so the limits are exact only while the crew
    // share the same maximum health.
    const int maximum = member("Dax Orr")->getMaxHealth();
    // Above 2, half is at least 1, so Dax Orr's health of 1 counts as low, and half + 1 still lies
    // below the maximum. With 3 the two values are 1 and 2.
    ASSERT_GT(maximum, 2);
    const int half = maximum / 2;
    struct Case {
        const char* name;
        int health;
        int spirit;
        bool shown;
    } cases[] = {
        {"Ada Kell", half, 50, true},
        {"Borin Tash", half, 51, false},
        {"Cyra Moon", half + 1, 10, false},
        {"Dax Orr", 1, 0, true},
        {"Ema Pike", maximum, 0, false},
    };
    for (const Case& c : cases) {
        setHealthAndSpirit(c.name, c.health, c.spirit);
    }
    // These two are in no case. They are made well so that nobody outside the table passes the
    // filter.
    setHealthAndSpirit("Captain Vale", maximum, 100);
    setHealthAndSpirit("Finn Rue", maximum, 100);
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewBlobList::kFilterStateType, 109); });
    // The second load brings the changed health and spirit into the models; the first was needed
    // only to learn the maximum.
    loadShip();
    KVStatusCrewBlobList* list = KVStatusCrewBlobList::create(host.get());
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> shown = names(list);
        EXPECT_EQ(std::find(shown.begin(), shown.end(), c.name) != shown.end(), c.shown);
    }
}

// Follows one selection through its life: a code taken over from the manifest, codes added up to
// and past what the row can hold, one taken away, all cleared, and a last one switched on and off.
// Each press builds on the one before, so the steps cannot be reordered.
TEST_F(CrewTraitsTest, FilterButtonsStoreTheSharedSelection)
{
    loadShip();
    sql("DELETE FROM GameState;");
    sgtest::ownRows(
        [&] { db->insertGameState(KVStatusCrewBlobList::kFilterStateType, 116); });  // chosen on the manifest
    KVStatusCrewBlobList* list = openTraits();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(lampLit(list)) << "a code without a rule here still counts as a filter";
    EXPECT_EQ(list->getShownCount(), 7);
    // Appends 05 to the stored 116, which gives 11605. Code 16 filters nobody here but must
    // survive, or opening this screen would lose a choice made on the manifest.
    press(list, 5);
    EXPECT_EQ(state(KVStatusCrewBlobList::kFilterStateType), 11605) << "the foreign code is written back";
    EXPECT_TRUE(boxShown(list, 5));
    EXPECT_EQ(names(list), (std::vector<std::string>{"Captain Vale", "Ada Kell", "Borin Tash"}));
    press(list, 10);
    press(list, 2);
    // New codes go to the end, so the vector keeps the order of pressing, and the packed value
    // follows that order.
    EXPECT_EQ(list->getFilterCodes(), (std::vector<int>{16, 5, 10, 2}));
    // A fifth joins the selection on the screen; the stored row, which holds
    // four codes, keeps the first four.
    press(list, 14);
    EXPECT_TRUE(boxShown(list, 14));
    EXPECT_EQ(list->getFilterCodes(), (std::vector<int>{16, 5, 10, 2, 14}));
    // The mark and the pairs 16, 05, 10 and 02. A fifth pair would make 11605100214, which is more
    // than a 32-bit int can hold.
    EXPECT_EQ(state(KVStatusCrewBlobList::kFilterStateType), 116051002);
    EXPECT_EQ(list->getChildByTag(KVLayer::kNoticeTag), nullptr) << "nothing refused";
    // Pressing a selected filter takes it out. That leaves 16, 10, 2 and 14, and the last of these
    // now fits into the row as its fourth pair.
    press(list, 5);
    EXPECT_EQ(state(KVStatusCrewBlobList::kFilterStateType), 116100214) << "the fifth stored once four are left";
    // All clears the selection and the row; its own button never lights.
    press(list, 1);
    // No row at all means no selection, so the row is deleted and not set to a bare mark.
    EXPECT_EQ(rows(KVStatusCrewBlobList::kFilterStateType), 0);
    EXPECT_FALSE(boxShown(list, 1));
    EXPECT_FALSE(boxShown(list, 5));
    EXPECT_FALSE(lampLit(list));
    EXPECT_EQ(list->getShownCount(), 7);
    // Taking the last one away deletes the row; the packed value stays.
    press(list, 12);
    EXPECT_EQ(state(KVStatusCrewBlobList::kFilterStateType), 112);
    press(list, 12);
    EXPECT_EQ(rows(KVStatusCrewBlobList::kFilterStateType), 0);
    // A value here does not prove that a row exists: it still holds the mark and code 12 after the
    // selection has become empty.
    EXPECT_EQ(list->getFilterState(), 112);
    // A sort is not stored by this screen.
    sortBy(list, 3);
    EXPECT_EQ(rows(KVStatusCrewBlobList::kSortStateType), 0);
    // Sort 3 is names from Z to A, and with no filter left the whole crew is sorted, so Finn Rue
    // comes first.
    EXPECT_EQ(names(list).front(), "Finn Rue");
    EXPECT_FALSE(list->getSortPanel()->isVisible());
}

// A stored pair of codes comes back the last pair first, so the next change
// stores them in that order; what is left of the value read is its mark.
TEST_F(CrewTraitsTest, AStoredSelectionIsReadFromItsLastPair)
{
    loadShip();
    sql("DELETE FROM GameState;");
    // The value is taken apart from its low end: 10510 yields 10 and leaves 105, which yields 5
    // and leaves 1.
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewBlobList::kFilterStateType, 10510); });
    KVStatusCrewBlobList* list = openTraits();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getFilterCodes(), (std::vector<int>{10, 5}));
    // After reading, the state holds only the remaining mark; after a change it holds the newly
    // packed value.
    EXPECT_EQ(list->getFilterState(), 1);
    EXPECT_TRUE(boxShown(list, 5));
    EXPECT_TRUE(boxShown(list, 10));
    press(list, 2);
    // Packed in the order it was read, with the new code last: the mark, then 10, 05 and 02. The
    // first two codes have thus changed places against the stored 10510, which does not alter who
    // is shown.
    EXPECT_EQ(state(KVStatusCrewBlobList::kFilterStateType), 1100502);
}

// The grid's foot is the plain credit tray: the money and the hold, and a
// press on it is taken and leaves the grid open.
TEST_F(CrewTraitsTest, TheCreditTrayShowsMoneyAndHoldAndStaysPut)
{
    loadShip();
    sql("DELETE FROM GameState;");
    KVStatusCrewBlobList* list = openTraits();
    ASSERT_NE(list, nullptr);
    sgtest::DrawnControl money;
    EXPECT_TRUE(sgtest::findDrawnCaption(list, formatMoney(list->getGameData()->getMoney()), &money));
    // Kept from before the press, so that a scene pushed or replaced by it would show as a
    // different pointer after the tick.
    sg::SGScene* shown = director->getRunningScene();
    ASSERT_TRUE(pressIcon(list, "main_hud_credit_tray.png"));
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), shown);
    EXPECT_EQ(running<KVStatusCrewBlobList>(), list);
}

// Builds characters by hand and calls the static traitLine, so no ship or screen is needed. Known
// names keep their order and come first even when an unknown one stands between them; unknown
// names are never printed, only counted, with the singular for one. Without known names the line
// is the count alone, and without traits it is empty.
TEST_F(CrewTraitsTest, TraitLinesNameTheKnownAndCountTheRest)
{
    struct Case {
        std::vector<std::pair<const char*, int>> traits;  // name, known
        const char* line;
    } cases[] = {
        {{{"A", 1}, {"B", 1}, {"X", 0}, {"Y", 0}}, "A, B and 2 Unknown Traits"},
        {{{"A", 1}, {"X", 0}, {"B", 1}}, "A, B and 1 Unknown Trait"},
        {{{"A", 1}}, "A"},
        {{{"X", 0}, {"Y", 0}, {"Z", 0}}, "3 Unknown Traits"},
        {{{"X", 0}}, "1 Unknown Trait"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        KVEGameCharacterModel* m = KVEGameCharacterModel::create();
        sg::SGArray* traits = sg::SGArray::create();
        for (const auto& [name, known] : c.traits) {
            KVEGameCharacterTraitModel* t = KVEGameCharacterTraitModel::create();
            t->setTraitName(name);
            t->setCharacterKnows(known);
            traits->addObject(t);
        }
        m->setTraits(traits);
        EXPECT_EQ(KVStatusCrewBlobList::traitLine(m), c.line);
    }
}

// Separates changing a star from applying the filter: a card stays where it is while its star is
// pressed, and leaves only at the next refresh. It also checks the neighbours that paging asks
// for, including those of a member who is not in the grid.
TEST_F(CrewTraitsTest, StarsCycleWithoutRefilteringAndPagingGoesRound)
{
    loadShip();
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewBlobList::kFilterStateType, 110); });  // gold
    KVStatusCrewBlobList* list = openTraits();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(names(list), (std::vector<std::string>{"Ada Kell", "Cyra Moon"}));
    const int ada = member("Ada Kell")->getId();
    const int cyra = member("Cyra Moon")->getId();
    // With two members shown, each is both the next and the previous of the other, as the ends
    // join. Dax Orr is not in the filtered grid, and from him next gives the first member and
    // previous the last.
    struct Step {
        int from;
        int next;
        int previous;
    } steps[] = {{ada, cyra, cyra}, {cyra, ada, ada}, {member("Dax Orr")->getId(), ada, cyra}};
    for (const Step& s : steps) {
        EXPECT_EQ(list->nextCrewMember(s.from)->getId(), s.next);
        EXPECT_EQ(list->previousCrewMember(s.from)->getId(), s.previous);
    }
    std::vector<int> marks;
    // Inside this loop the variable hides the press helper; the calls after the loop use the
    // helper again.
    for (int press = 0; press < 5; ++press) {
        pressCardStar(list->getGridView(), 0, KVStatusCrewBlobList::kCardStarMenuTag, KVStatusCrewBlobList::kCardStarTag);
        // Read from the database, so each press must have been saved and not only drawn.
        marks.push_back(scalar("SELECT isStarred FROM GameCharacter WHERE _id = " + std::to_string(ada) + ";"));
        EXPECT_EQ(names(list), (std::vector<std::string>{"Ada Kell", "Cyra Moon"})) << "the order holds";
    }
    // Ada Kell starts with mark 1, gold, so five presses go through 2, 3, 4 and 0 and end on gold
    // again.
    EXPECT_EQ(marks, (std::vector<int>{2, 3, 4, 0, 1}));
    // A sixth press moves her from 1 to 2, so the refresh that follows finds Cyra Moon as the only
    // gold star left.
    pressCardStar(list->getGridView(), 0, KVStatusCrewBlobList::kCardStarMenuTag, KVStatusCrewBlobList::kCardStarTag);
    list->refreshCrewList(false);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Cyra Moon"}));
    // Ada Kell returns because mark 2 satisfies code 11. Stars widen the selection among
    // themselves, while the injured code pressed next has to hold in addition and leaves nobody.
    press(list, 11);  // gold and red: either star
    EXPECT_EQ(names(list), (std::vector<std::string>{"Ada Kell", "Borin Tash", "Cyra Moon"}));
    press(list, 9);  // and injured: nobody
    ASSERT_EQ(list->getShownCount(), 0);
    // With an empty grid there is nobody to go round to, so both directions answer null and a
    // caller has to expect that.
    EXPECT_EQ(list->nextCrewMember(ada), nullptr);
    EXPECT_EQ(list->previousCrewMember(ada), nullptr);
}

TEST_F(CrewTraitsTest, CardsShowStarJobsNameAndTraits)
{
    loadShip();
    sql("DELETE FROM GameState;");
    // The changes are made on the loaded model and not in the database, so they must come after
    // loadShip and before the grid is created. Only a second job is set, which is why the third
    // job's icon must stay hidden.
    KVEGameCharacterModel* dax = member("Dax Orr");
    dax->setJobType2(5);
    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    trait->setTraitName("Stubborn");
    trait->setCharacterKnows(1);
    sg::SGArray* traits = sg::SGArray::create();
    traits->addObject(trait);
    dax->setTraits(traits);
    KVStatusCrewBlobList* list = KVStatusCrewBlobList::create(host.get());
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> shown = names(list);
    const int at = static_cast<int>(std::find(shown.begin(), shown.end(), "Dax Orr") - shown.begin());
    // When the name is not found, the index equals the size, and this stops the test before a cell
    // is asked for beyond the end.
    ASSERT_LT(at, static_cast<int>(shown.size()));
    // The first round has a card built from nothing; the second hands in a card made for item 0.
    // Both must look alike, so everything item 0 left on the card has to be overwritten.
    for (sg::SGNode* reused : {static_cast<sg::SGNode*>(nullptr), list->gridCellForItem(list->getGridView(), 0, nullptr)}) {
        sg::SGNode* card = list->gridCellForItem(list->getGridView(), at, reused);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(std::string(static_cast<sg::SGLabelBMFont*>(card->getChildByTag(KVStatusCrewBlobList::kCardNameTag))
                                  ->getString()),
                  "Dax Orr");
        EXPECT_EQ(std::string(static_cast<sg::SGLabelBMFont*>(card->getChildByTag(KVStatusCrewBlobList::kCardTraitsTag))
                                  ->getString()),
                  "Stubborn");
        EXPECT_TRUE(card->getChildByTag(KVStatusCrewBlobList::kCardJob2Tag)->isVisible());
        EXPECT_FALSE(card->getChildByTag(KVStatusCrewBlobList::kCardJob3Tag)->isVisible());
        auto* star = static_cast<sg::SGMenuItemSprite*>(
            card->getChildByTag(KVStatusCrewBlobList::kCardStarMenuTag)->getChildByTag(KVStatusCrewBlobList::kCardStarTag));
        // The star carries the index of its card's item. On a reused card a stale 0 would still be
        // there if the index were set only when the card is built.
        EXPECT_EQ(static_cast<sg::SGInteger*>(star->getUserObject())->getValue(), at);
    }
}

// A long name stands whole on its card, on one line inside the card's edges.
TEST_F(CrewTraitsTest, ALongNameStaysInsideItsCard)
{
    loadShip();
    sql("DELETE FROM GameState;");
    // Renamed on the loaded model before the grid is created. The list is searched again by the
    // new name, since no fixed position is assumed for it.
    member("Dax Orr")->setDisplayName("Wolfsmawmammothwingmaker Jones");
    KVStatusCrewBlobList* list = KVStatusCrewBlobList::create(host.get());
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> shown = names(list);
    const int at = static_cast<int>(std::find(shown.begin(), shown.end(), "Wolfsmawmammothwingmaker Jones") - shown.begin());
    ASSERT_LT(at, static_cast<int>(shown.size()));
    sg::SGNode* card = list->gridCellForItem(list->getGridView(), at, nullptr);
    ASSERT_NE(card, nullptr);
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(card->getChildByTag(KVStatusCrewBlobList::kCardNameTag));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->getString(), "Wolfsmawmammothwingmaker Jones");
    const sg::SGRect box = name->boundingBox();
    const float w = static_cast<float>(KVStatusCrewBlobList::kCellSize);
    // The name is a direct child of the card, so its box is compared with the card's own span from
    // 0 to kCellSize.
    EXPECT_GE(box.getMinX(), 0.0f);
    EXPECT_LE(box.getMaxX(), w);
    // One line: the name's height is one line of its face.
    auto* one = sg::SGLabelBMFont::create("W", name->getFntFile());
    ASSERT_NE(one, nullptr);
    // A second line would make the label about twice as high as the single letter in the same
    // font; the half point only allows for rounding.
    EXPECT_LE(name->getContentSize().height, one->getContentSize().height + 0.5f) << "the name wraps";
}

// The tabs replace the running crew screen and hand over the selection; a
// card opens the character sheet, which pages through this grid.
TEST_F(CrewTraitsTest, TabsReplaceEachOtherAndCardsOpenTheSheet)
{
    loadShip();
    sql("DELETE FROM GameState;");
    KVStatusCrewList* manifest = openManifest();
    ASSERT_NE(manifest, nullptr);
    // Set on the manifest alone, to show below that the tab passes the sort on to the grid that
    // replaces it.
    manifest->setSortMode(3);
    ASSERT_TRUE(pressIcon(manifest, "ui_table6_tab_traits_normal.png"));
    tick(0.5f);
    auto* traits = running<KVStatusCrewBlobList>();
    ASSERT_NE(traits, nullptr);
    EXPECT_EQ(traits->getSortState(), 3);
    EXPECT_EQ(names(traits).front(), "Finn Rue");
    ASSERT_TRUE(pressCellCaption(traits->getGridView(), names(traits).front()));
    tick(0.5f);
    auto* sheet = running<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getCrewListDelegate(), static_cast<KVStatusCrewListDelegate*>(traits));
    director->popScene();
    tick(0.5f);
    // The same object as before, so the sheet was pushed on top of the grid and closing it does
    // not build a new one.
    ASSERT_EQ(running<KVStatusCrewBlobList>(), traits);
    ASSERT_TRUE(pressIcon(traits, "ui_table6_tab_talents_normal.png"));
    tick(0.5f);
    auto* talents = running<KVStatusTalentSummary>();
    ASSERT_NE(talents, nullptr);
    ASSERT_TRUE(pressIcon(talents, "ui_table6_tab_crewlist_normal.png"));
    tick(0.5f);
    EXPECT_NE(running<KVStatusCrewList>(), nullptr);
    // Back leaves the crew screens altogether: one scene above the test's.
    director->popScene();
    tick(0.5f);
    // Three tab changes lie behind this single pop. Had one of them pushed its screen instead of
    // replacing the old one, another crew screen would be running now.
    EXPECT_EQ(director->getRunningScene(), scene);
}

// On each of the three crew screens the tab bar stands in the window's
// bottom box under the HUD, whose footer plate leaves every tab whole; a tab
// is pressed where it is drawn.
TEST_F(CrewTraitsTest, TheTabBarStandsUnderTheHudClearOfItsFooterPlate)
{
    loadShip();
    sql("DELETE FROM GameState;");
    const char* const tabs[] = {"ui_table6_tab_talents_normal.png", "ui_table6_tab_traits_normal.png",
                                "ui_table6_tab_crewlist_normal.png"};
    // An ASSERT in here returns only from the lambda, so a missing tab ends the check of that
    // screen while the test goes on to the next one.
    auto barStandsClear = [&](sg::SGNode* screen) {
        for (const char* tab : tabs) {
            SCOPED_TRACE(tab);
            sgtest::DrawnControl drawn;
            ASSERT_TRUE(sgtest::findDrawnIcon(screen, tab, &drawn));
            EXPECT_TRUE(sgtest::liesUnderFooterPlateClearOfIt(screen, drawn.node));
        }
    };
    KVStatusCrewList* manifest = openManifest();
    ASSERT_NE(manifest, nullptr);
    barStandsClear(manifest);
    ASSERT_TRUE(pressIcon(manifest, "ui_table6_tab_traits_normal.png"));
    tick(0.5f);
    auto* traits = running<KVStatusCrewBlobList>();
    ASSERT_NE(traits, nullptr);
    barStandsClear(traits);
    // Moves on from the grid itself, so the next check covers a bar reached by an actual tab press
    // and not by opening the screen directly.
    ASSERT_TRUE(pressIcon(traits, "ui_table6_tab_talents_normal.png"));
    tick(0.5f);
    auto* talents = running<KVStatusTalentSummary>();
    ASSERT_NE(talents, nullptr);
    barStandsClear(talents);
}

// The status button of the main-menu panel, like its back button, leaves the
// trait grid for the screen below it.
TEST_F(CrewTraitsTest, TheStatusButtonLeadsBackToTheScreenBelow)
{
    loadShip();
    sql("DELETE FROM GameState;");
    KVStatusCrewBlobList* list = openTraits();
    ASSERT_NE(list, nullptr);
    sg::SGNode* trio = list->getChildByTag(KVLayer::kTrioMenuTag);
    ASSERT_NE(trio, nullptr);
    // Status, quadrant, orbit, back from left to right.
    auto* status = static_cast<sg::SGMenuItemSprite*>(trio->getChildren()->objectAtIndex(0));
    // Checked before the click, so that a disabled button is reported as such and not as a scene
    // that failed to change.
    ASSERT_TRUE(status->isEnabled());
    clickNode(status);
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), scene) << "back on the test's own scene";
}

// The main-menu panel's orbit button follows the orbit below; a pending
// combat disables the quadrant button, and with it the orbit button.
TEST_F(CrewTraitsTest, TheOrbitButtonFollowsTheOrbitBelowAndTheQuadrantButton)
{
    const struct {
        const char* what;
        bool pending;
        bool orbit;
    } cases[] = {{"an orbit below", false, true},
                 {"no orbit below", false, false},
                 {"an orbit below and a combat pending", true, true}};
    loadShip();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied for each case, since a pending combat left by an earlier one
        // would disable the buttons again.
        sql("DELETE FROM GameState; DELETE FROM GameCombatPending;");
        if (c.pending) {
            sql("INSERT INTO GameCombatPending (combatType) VALUES (1);");
        }
        // Set before the grid is created, because the buttons are examined straight after creation
        // with no tick between.
        host->orbitBelow = c.orbit;
        KVStatusCrewBlobList* list = KVStatusCrewBlobList::create(host.get());
        ASSERT_NE(list, nullptr);
        sg::SGNode* trio = list->getChildByTag(KVLayer::kTrioMenuTag);
        ASSERT_NE(trio, nullptr);
        // Status, quadrant, orbit, back from left to right.
        auto* quadrant = static_cast<sg::SGMenuItemSprite*>(trio->getChildren()->objectAtIndex(1));
        auto* orbit = static_cast<sg::SGMenuItemSprite*>(trio->getChildren()->objectAtIndex(2));
        EXPECT_EQ(quadrant->isEnabled(), !c.pending);
        // Both conditions are needed: in the last case there is an orbit below, yet the pending
        // combat disables the quadrant button and the orbit button goes with it.
        EXPECT_EQ(orbit->isEnabled(), c.orbit && !c.pending);
    }
}

// The grid's keys only scroll it: the Crew List key, which closes the
// manifest, leaves the grid open.
TEST_F(CrewTraitsTest, TheCrewListKeyLeavesTheGridOpen)
{
    loadShip();
    sql("DELETE FROM GameState;");
    KVStatusCrewBlobList* list = openTraits();
    ASSERT_NE(list, nullptr);
    typeKey('c');
    tick(0.5f);
    // Compares the object and not just its type, so a grid that closed and opened again would fail
    // too.
    EXPECT_EQ(running<KVStatusCrewBlobList>(), list);
}

}  // namespace
}  // namespace crewtest
