/*
 * Each test opens the map, calls openPress to queue a won fight and tap through the victory to the
 * conscript screen, then works that screen through presses on what is drawn. Results are checked
 * twice over, in the screen's own shown list and in the save through SQL. The victory screen that
 * openPress finds is kept in a member, so later checks can compare it with what is on show after
 * the conscript screen closes. Helpers that press something also tick the director, so the next
 * line sees the settled state.
 */
#include <algorithm>
#include <functional>

#include "Classes/combatreso/CombatResultFixture.h"

#include "base/SGInteger.h"
#include "combatreso/KVCombatResolutionVictoryEnslave.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "state/KVMapShipSprite.h"

namespace {

// The conscript screen over a won ship fight's victory, on a real save: the
// beaten ship's spacers as cards, filtered, sorted and starred, one pressed
// into our crew after the confirmation, and the save read back.
class ConscriptCrewTest : public resotest::CombatResultTest {
protected:
    void SetUp() override
    {
        resotest::CombatResultTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the save is touched.
        if (IsSkipped()) {
            return;
        }
        exec("UPDATE GameData SET lvlScale = 1.0;");
    }

    // Returns null when no victory is shown or it has no conscript row, so callers assert on the
    // result before using it. The id of the beaten ship goes out through enemy even then. The map
    // must already be open, and victory is set as a side effect.
    KVCombatResolutionVictoryEnslave* openPress(KVRegionMapScene* map, int& enemy, int spacers = 3)
    {
        enemy = addEnemy(4, spacers);
        Fight fight;
        fight.faction = 4;
        fight.aiType = 6;
        addPending(fight, enemy);
        // Runs after a test's own SQL changes to the crew and before the fight is served.
        map->setUpShipFigure(false);
        serve(map);
        victory = shown<KVCombatResolutionVictory>();
        if (victory == nullptr || !offers(victory, "Conscript Crew")) {
            return nullptr;
        }
        touchRow(victory, "Conscript Crew");
        tick(0.5f);
        return shown<KVCombatResolutionVictoryEnslave>();
    }

    // Keeps the order of the shown list, so comparing the result with a literal vector checks the
    // sorting as well as the members.
    static std::vector<std::string> names(KVCombatResolutionVictoryEnslave* screen)
    {
        std::vector<std::string> out;
        sg::SGArray* shownCrew = screen->getShownCrew();
        for (unsigned i = 0; i < shownCrew->count(); ++i) {
            out.push_back(static_cast<KVEGameCharacterModel*>(shownCrew->objectAtIndex(i))->getDisplayName());
        }
        return out;
    }

    // A choice of the filter or sort panel, the panel opened by its drawn
    // button first.
    void choose(const std::string& panelButton, sg::SGNode* choice, const std::string& what)
    {
        // The caller evaluates the choice node before this runs, so sortChoice and filterChoice
        // are asked for it while the panel is still closed. A failed assertion in this and the
        // other void helpers ends the helper, not the test.
        ASSERT_TRUE(pressIcon(director->getRunningScene(), panelButton));
        tick(0.2f);
        ASSERT_TRUE(pressDrawn(choice, what));
        tick(0.2f);
    }

    // The card of a shown spacer pressed on its name, where the grid draws it.
    void pressCard(KVCombatResolutionVictoryEnslave* screen, int index)
    {
        // The index counts within the list as currently filtered and sorted, so the same number
        // can mean another spacer after a choice.
        auto* member = static_cast<KVEGameCharacterModel*>(screen->getShownCrew()->objectAtIndex(index));
        ASSERT_TRUE(pressCellCaption(screen->getGridView(), member->getDisplayName()));
        tick(0.2f);
    }

    // The star drawn on a shown spacer's card.
    void pressStar(KVCombatResolutionVictoryEnslave* screen, int index)
    {
        ASSERT_TRUE(sgtest::pressCell(
            screen->getGridView(), "the star of card " + std::to_string(index),
            [index](sg::SGNode* node) {
                // Each card has a star, so the right one is told by the integer it carries, which
                // must equal the index. A node without a user object gives null here and is
                // refused by the check below.
                auto* value = dynamic_cast<sg::SGInteger*>(node->getUserObject());
                return dynamic_cast<sg::SGMenuItemSprite*>(node) != nullptr && node->getParent() != nullptr &&
                       node->getParent()->getTag() == KVCombatResolutionVictoryEnslave::kStarMenuTag &&
                       value != nullptr && value->getValue() == index;
            },
            pressWay()));
        tick(0.2f);
    }

    // The confirmation's Yes or No, where the box draws it.
    void answer(bool yes)
    {
        // Searched from the running scene rather than from the conscript screen.
        ASSERT_TRUE(pressIcon(director->getRunningScene(), yes ? "btn_yes_normal.png" : "btn_no_normal.png"));
        tick(0.5f);
    }

    void leavePress(KVCombatResolutionVictoryEnslave* screen)
    {
        ASSERT_TRUE(pressIcon(screen, "btn_main_back_normal.png"));
        tick(0.5f);
    }

    int spacersAboard(int shipId)
    {
        // Counts rows of crew type 3 only, for either ship, so one press should show as one fewer
        // there and one more here.
        return sql("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " +
                   std::to_string(shipId) + ";");
    }

    // Null until openPress has run. Tests compare the pointer to show that the same victory object
    // is back, not a new one.
    KVCombatResolutionVictory* victory = nullptr;
};

// The cards filter by the crew lists' codes, sort by name either way and
// carry a star that cycles through the four colours and back.
TEST_F(ConscriptCrewTest, TheGridFiltersSortsAndStars)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    int enemy = 0;
    auto* screen = openPress(map, enemy);
    ASSERT_NE(screen, nullptr) << "Conscript Crew opened the conscript screen";
    EXPECT_EQ(screen->getItemCount(), 3);
    EXPECT_EQ(screen->getChildByTag(KVCombatResolutionVictoryEnslave::kEmptyTextTag), nullptr);

    // Descending comes first and ascending second, so the second choice must undo the first and a
    // press without effect would fail.
    choose("btn_sort_normal.png", screen->sortChoice(3), "sort 3");
    EXPECT_EQ(names(screen), (std::vector<std::string>{"Raider 2", "Raider 1", "Raider 0"}));
    choose("btn_sort_normal.png", screen->sortChoice(2), "sort 2");
    EXPECT_EQ(names(screen), (std::vector<std::string>{"Raider 0", "Raider 1", "Raider 2"}));

    // The first card's star, five times round.
    const int first = static_cast<KVEGameCharacterModel*>(screen->getShownCrew()->objectAtIndex(0))->getGameCharacterId();
    // The row starts unstarred: five presses store 1, 2, 3, 4 and then 0 again. Reading the row
    // after each press shows that the star is saved at once.
    for (int expected : {1, 2, 3, 4, 0}) {
        pressStar(screen, 0);
        EXPECT_EQ(sql("SELECT isStarred FROM GameCharacter WHERE _id = " + std::to_string(first) + ";"), expected);
    }
    // A sixth press leaves this spacer at star 1 and the other two unstarred, giving the filters
    // below something to tell apart.
    pressStar(screen, 0);

    struct Filter {
        int kind;
        int listed;
    };
    // Empty and filled results alternate on purpose of coverage: kind 11 lists nobody and must
    // show the empty text, then kind 14 lists two and must have removed it. Kind 1 comes last and
    // brings back all three.
    for (const Filter& f : {Filter{10, 1}, Filter{11, 0}, Filter{14, 2}, Filter{5, 0}, Filter{15, 0}, Filter{1, 3}}) {
        choose("btn_filter_normal.png", screen->filterChoice(f.kind), "filter " + std::to_string(f.kind));
        EXPECT_EQ(screen->getItemCount(), f.listed) << "filter " << f.kind;
        auto* empty = dynamic_cast<sg::SGLabelBMFont*>(
            screen->getChildByTag(KVCombatResolutionVictoryEnslave::kEmptyTextTag));
        EXPECT_EQ(empty != nullptr, f.listed == 0) << "filter " << f.kind;
        if (empty != nullptr) {
            EXPECT_EQ(std::string(empty->getString()), KVCombatResolutionVictoryEnslave::kEmptyText);
        }
    }
    leavePress(screen);
    EXPECT_EQ(shown<KVCombatResolutionVictory>(), victory);
    EXPECT_EQ(spacersAboard(enemy), 3) << "looking presses nobody";
}

// A spacer's name on a card is drawn at its face's size; the widest the name
// lists make ends before the card's star.
TEST_F(ConscriptCrewTest, ACardsNameStandsWholeBeforeItsStar)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    int enemy = 0;
    auto* screen = openPress(map, enemy);
    ASSERT_NE(screen, nullptr);
    auto* member = static_cast<KVEGameCharacterModel*>(screen->getShownCrew()->objectAtIndex(0));
    // Only the model in memory is renamed, so the card is then built directly from it, with null
    // passed in place of a card to reuse.
    member->setDisplayName("Baemgakan Raz-Zyhaeskum");
    sg::SGNode* card = screen->gridCellForItem(screen->getGridView(), 0, nullptr);
    ASSERT_NE(card, nullptr);
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(card->getChildByTag(200));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->getString()), "Baemgakan Raz-Zyhaeskum");
    EXPECT_FLOAT_EQ(name->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(name->getScaleY(), 1.0f);
    sg::SGNode* menu = card->getChildByTag(KVCombatResolutionVictoryEnslave::kStarMenuTag);
    sg::SGNode* star = menu != nullptr ? menu->getChildByTag(1) : nullptr;
    ASSERT_NE(star, nullptr);
    // The star's box is measured within its menu, so the menu's x is added to bring it into the
    // card's space, where the name's box already is. With the menu at 200 and the star's left edge
    // at -15, the name would have to end before 185.
    EXPECT_LT(name->boundingBox().getMaxX(), menu->getPositionX() + star->boundingBox().getMinX());
}

// The grid reuses its cards as it reloads for a new order: each card keeps
// the children it was made with and shows its new spacer through them, its
// star answering for the card's new place.
TEST_F(ConscriptCrewTest, AReusedCardKeepsItsChildren)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    int enemy = 0;
    auto* screen = openPress(map, enemy);
    ASSERT_NE(screen, nullptr);
    struct Card {
        sg::SGNode* name = nullptr;
        sg::SGNode* star = nullptr;
    };
    // Walks the grid's tree and takes as a card any node that has both a name child and a star
    // menu, without looking inside it further. The order found is that of the tree, not of the
    // places on screen.
    const auto cards = [&]() {
        std::vector<Card> out;
        std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
            if (node->getChildByTag(200) != nullptr && node->getChildByTag(KVCombatResolutionVictoryEnslave::kStarMenuTag) != nullptr) {
                out.push_back({node->getChildByTag(200),
                               node->getChildByTag(KVCombatResolutionVictoryEnslave::kStarMenuTag)->getChildByTag(1)});
                return;
            }
            // A node may have no children array at all, so the loop tests for null before asking
            // for the count.
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        };
        walk(screen->getGridView());
        return out;
    };
    const std::vector<Card> before = cards();
    ASSERT_EQ(before.size(), 3u);
    choose("btn_sort_normal.png", screen->sortChoice(3), "sort 3");
    const std::vector<std::string> order = names(screen);
    ASSERT_EQ(order, (std::vector<std::string>{"Raider 2", "Raider 1", "Raider 0"}));
    const std::vector<Card> after = cards();
    ASSERT_EQ(after.size(), 3u);
    for (const Card& card : after) {
        auto* name = dynamic_cast<sg::SGLabelBMFont*>(card.name);
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(name->getString());
        // Looks through all the old cards, since a label may be reused at a different place from
        // the one it had.
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const Card& old) { return old.name == card.name; }))
            << "the name label was kept";
        auto* place = card.star != nullptr ? dynamic_cast<sg::SGInteger*>(card.star->getUserObject()) : nullptr;
        ASSERT_NE(place, nullptr);
        // Both bounds are asserted because the value indexes order just below. After the
        // descending sort, a card reading "Raider 2" must carry place 0.
        ASSERT_GE(place->getValue(), 0);
        ASSERT_LT(place->getValue(), 3);
        EXPECT_EQ(std::string(name->getString()), order[static_cast<size_t>(place->getValue())])
            << "the card's star answers for the spacer it shows";
    }
}

// A "no" changes nothing; a "yes" moves the spacer to our ship with its
// morale, known starting traits, pay and home zone, and tells the victory.
TEST_F(ConscriptCrewTest, AConfirmedSpacerJoinsOurCrew)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Berths to spare, so that the screen stays after one is filled.
    exec("DELETE FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + std::to_string(ship) + ";");
    int enemy = 0;
    auto* screen = openPress(map, enemy);
    ASSERT_NE(screen, nullptr);
    // Two berths are the least that leave one free after the press; with one, the screen would
    // close and the later checks on it would have nothing to read.
    ASSERT_GE(map->getShipFigure()->getCappedValueA(), 2);
    const int pressed = score(23);
    const int ours = spacersAboard(ship);

    pressCard(screen, 0);
    // The choice is held while the question is open and falls back to -1 once it is answered with
    // no.
    EXPECT_EQ(screen->getChosenIndex(), 0);
    EXPECT_NE(screen->lastQuestion().find("Are you sure you want to press this 4 Level "), std::string::npos);
    answer(false);
    EXPECT_EQ(screen->getChosenIndex(), -1);
    EXPECT_EQ(spacersAboard(ship), ours);

    auto* recruit = static_cast<KVEGameCharacterModel*>(screen->getShownCrew()->objectAtIndex(0));
    // The id is taken before the yes, because the recruit then leaves the shown list and index 0
    // means someone else.
    const int id = recruit->getGameCharacterId();
    pressCard(screen, 0);
    answer(true);
    const std::string i = std::to_string(id);
    EXPECT_EQ(sql("SELECT gameShipId FROM GameCharacter WHERE _id = " + i + ";"), ship);
    EXPECT_EQ(sql("SELECT createdTurn FROM GameCharacter WHERE _id = " + i + ";"), 200);
    EXPECT_EQ(sql("SELECT spirit FROM Character WHERE _id = " + i + ";"), 25) << "no persuader aboard";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacterTrait WHERE characterKnows = 1 AND traitId IN (108, 110, 59, "
                  "139, 42, 196, 97, 31, 95, 105, 85, 79, 96, 145, 89) AND gameCharacterId = " +
                  i + ";"),
              2);
    // Pay is checked as a range, 35 to 38 inclusive, rather than as one figure.
    const int pay = sql("SELECT payRate FROM GameCharacter WHERE _id = " + i + ";");
    EXPECT_GE(pay, 35);
    EXPECT_LE(pay, 38);
    EXPECT_EQ(sql("SELECT payTurn FROM GameCharacter WHERE _id = " + i + ";"), 200);
    EXPECT_EQ(score(23), pressed + 1);
    // An absolute count, unlike the score above it, so it relies on the save holding no entry of
    // this type beforehand.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 14;"), 1);
    EXPECT_TRUE(offers(victory, "Crew Pressed"));
    EXPECT_TRUE(offers(victory, "Reputation Lost"));
    EXPECT_NE(map->getShipFigure()->getCrewMember(id), nullptr) << "aboard the ship figure";
    EXPECT_EQ(screen->getItemCount(), 2) << "the recruit left the list";
    EXPECT_EQ(screen->lastNotice(), "Crew conscripted!");

    leavePress(screen);
    leaveScreen(victory);
    ASSERT_TRUE(onMap());
    // Read through committedInt only after both screens are closed and the map is back, unlike the
    // queries above, which run while the screen is open.
    EXPECT_EQ(committedInt("SELECT gameShipId FROM GameCharacter WHERE _id = " + i + ";"), ship);
}

// With one berth left the pressed spacer fills it and the screen closes.
TEST_F(ConscriptCrewTest, TheLastBerthClosesTheScreen)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The berths are read before openPress has set up the figure, so it is done here first.
    map->setUpShipFigure(false);
    const int berths = map->getShipFigure()->getCappedValueA();
    // Fills up to one short of full: with 5 berths and 2 aboard it adds "Deckhand 2" and "Deckhand
    // 3", making 4. A crew already at that number is left as it is.
    for (int aboard = spacersAboard(ship); aboard < berths - 1; ++aboard) {
        addMember(ship, 3, "Deckhand " + std::to_string(aboard));
    }
    int enemy = 0;
    auto* screen = openPress(map, enemy);
    ASSERT_NE(screen, nullptr);
    pressCard(screen, 0);
    answer(true);
    EXPECT_EQ(spacersAboard(ship), berths);
    // There is no leavePress in this test, and screen must not be used after the yes, since it is
    // no longer on show.
    EXPECT_EQ(shown<KVCombatResolutionVictoryEnslave>(), nullptr) << "the screen closed itself";
    EXPECT_EQ(shown<KVCombatResolutionVictory>(), victory);
    EXPECT_FALSE(offers(victory, "Conscript Crew")) << "no berth is left";
    leaveScreen(victory);
    EXPECT_TRUE(onMap());
}

}  // namespace
