#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "services/KVBlockPlayerOpener.h"
#include "story/KVBlockPlayer.h"
#include "story/KVEDialogBox.h"
#include "story/KVESelectBlockBox.h"
#include "story/cinemas/KVCinemaCourtBase.h"
#include "story/cinemas/KVUprisingCinema.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"

namespace {

constexpr int kSpaceBar = 32;
constexpr int kLetterC = 67;
// The shipped block: a pre-dialogue of two lines, then a choice of three.
constexpr int kStrangerAtTheBar = 7860;
// The shipped block that opens the Rado court, and the audience with its
// prince, the block his member starts.
constexpr int kRadoCourt = 7821;
constexpr int kThePrince = 5045;
constexpr const char* kPrinceReceivedUs =
    "SELECT COUNT(*) FROM CaptainsLog WHERE logEntry = 'The prince received us in audience.';";

class StoryOnMapTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
    }
    void TearDown() override
    {
        KVBlockPlayerOpener::setMaker(nullptr);
        if (!IsSkipped()) {
            exec("DROP TRIGGER IF EXISTS refuse_rank;");
        }
        RegionMapSaveTest::TearDown();
    }
    // The map as the game runs it: with its own turn processing and story.
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    // A change to the shipped static data, written as a test's fixture
    // (through the static data's own connection, as the game reads it).
    void dataRow(const std::string& text) { sgtest::ownSql(*databases().data->getDb(), text.c_str()); }
    // The map entered at turn 35 with 1000 credits and the stranger's block
    // due then.
    KVRegionMapScene* openWithTheStrangerDue()
    {
        setTurn(35);
        exec("UPDATE GameData SET money = 1000;");
        exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, " + std::to_string(kStrangerAtTheBar) +
             ", 35);");
        return openOwnMap();
    }
    // The screen of the type once it is on top; null when it does not come.
    template <class T>
    T* waitFor(int steps)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }
    // The program ends: the career is loaded again from what was committed.
    KVRegionMapScene* endAndLoadAgain(KVRegionMapScene* map)
    {
        map->commitSaveTransaction();
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        exec("ROLLBACK;");
        exec("BEGIN;");
        return openOwnMap();
    }
    // The step refused has had the game made again from the save, which
    // says why in a box; the box closed where it is drawn.
    KVRegionMapScene* madeAgainAfter(KVRegionMapScene* before)
    {
        KVRegionMapScene* again = nullptr;
        for (int i = 0; i < 40 && (again == nullptr || again == before); ++i) {
            tick(0.1f);
            again = mapInPlay();
        }
        if (again == nullptr || again == before) {
            ADD_FAILURE() << "the game was not made again";
            return nullptr;
        }
        again->setHud(&hud);
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized");
        EXPECT_TRUE(closeUndoneBox());
        return again;
    }
    // Back on the map, the players gone; then nothing more comes up.
    void expectNothingMoreOn(KVRegionMapScene* map)
    {
        for (int i = 0; i < 40 && topScreen() != map; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(topScreen(), map) << "back on the map";
        tick(2.0f);
        EXPECT_EQ(topScreen(), map) << "and nothing plays again";
    }
    // The Rado court opened on the map at turn 35 with 1000 credits: the
    // opening block pays 100, the consort stands at court, and an audience
    // with the prince pays 1000.
    KVRegionMapScene* openWithTheCourtDue()
    {
        dataRow("UPDATE Block2 SET postGold = 100 WHERE _id = " + std::to_string(kRadoCourt) + ";");
        dataRow("UPDATE Block2 SET postGold = 1000 WHERE _id = " + std::to_string(kThePrince) + ";");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5004, 1);");
        setTurn(35);
        exec("UPDATE GameData SET money = 1000;");
        exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, " + std::to_string(kRadoCourt) + ", 35);");
        return openOwnMap();
    }
    // The members a court shows, each as its block, name, portrait and topic,
    // and each name drawn where a player sees it.
    static std::vector<std::string> shownMembers(KVCinemaCourtBase* court)
    {
        std::vector<std::string> shown;
        sg::SGArray* members = court->getMembers();
        for (unsigned i = 0; i < members->count(); ++i) {
            auto* member = static_cast<KVEGenericTableItem*>(members->objectAtIndex(i));
            shown.push_back(std::to_string(member->getValue1()) + " " + member->getTitle() + " " + member->getIcon() +
                            " " + member->getBody());
            sgtest::DrawnControl drawn;
            EXPECT_TRUE(sgtest::findDrawnCaption(court, member->getTitle(), &drawn)) << member->getTitle();
        }
        return shown;
    }
    // The member whose block is that pressed where its portrait is drawn.
    static ::testing::AssertionResult pressMember(KVCinemaCourtBase* court, int blockId)
    {
        sg::SGArray* children = court->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* menu = dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i));
            if (menu == nullptr || menu->getZOrder() != KVCinemaCourtBase::kMemberMenuZ) {
                continue;
            }
            for (unsigned j = 0; j < menu->getChildren()->count(); ++j) {
                auto* item = static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(j));
                auto* id = dynamic_cast<sg::SGInteger*>(item->getUserObject());
                if (id != nullptr && id->getValue() == blockId) {
                    return sgtest::pressDrawn(item, "the member of block " + std::to_string(blockId));
                }
            }
        }
        return ::testing::AssertionFailure() << "no member of block " << blockId;
    }
    // The court on top, its title typed and its members drawn.
    KVCinemaCourtBase* courtShown(int steps)
    {
        auto* court = waitFor<KVCinemaCourtBase>(steps);
        if (court != nullptr) {
            tick(0.5f);
        }
        return court;
    }

    // The player's dialogue paged by clicks while it shows, until a screen
    // of the type comes on top.
    template <class T>
    T* pageUntil(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            tick(0.1f);
            if (auto* found = dynamic_cast<T*>(topScreen())) {
                return found;
            }
            auto* player = dynamic_cast<KVBlockPlayer*>(topScreen());
            if (player != nullptr && player->getCurrentDialogBox() != nullptr) {
                tick(0.6f);
                clickAt(sg::SGPoint(640, 360));
            }
        }
        return nullptr;
    }
};

// How the game is made again while a screen over the block player is open.
struct Again {
    const char* name;
    // The program ends and the career is loaded again; else the save
    // refuses the step that follows the screen.
    bool loaded;
};

std::string againName(const ::testing::TestParamInfo<Again>& info) { return info.param.name; }

class StoryMadeAgainTest : public StoryOnMapTest, public ::testing::WithParamInterface<Again> {};

// The stranger's choice, open when the game is made again (the career
// loaded again with the box open, or the pick's step refused), is offered
// again with the same three options and without the pre-dialogue, once: the
// pick pays for the round once, the group's own gold stands once, and
// nothing of the choice is left in the save or comes again.
TEST_P(StoryMadeAgainTest, AnOpenChoiceIsOfferedAgainOnceAndItsPickPlaysOnce)
{
    const Again& way = GetParam();
    dataRow("UPDATE Block2 SET postGold = 100 WHERE _id = " + std::to_string(kStrangerAtTheBar) + ";");
    KVRegionMapScene* map = openWithTheStrangerDue();
    ASSERT_NE(map, nullptr);
    KVESelectBlockBox* choice = pageUntil<KVESelectBlockBox>(80);
    ASSERT_NE(choice, nullptr) << "the stranger's choice";
    const std::vector<std::string> offered = {"Hear the old spacer out", "Ask around the docks",
                                              "Buy the crew a round"};
    ASSERT_EQ(choice->getOptions()->count(), offered.size());
    EXPECT_EQ(money(), 1100) << "the group's gold";
    sgtest::ReleaseRefusal refusal;
    if (!way.loaded) {
        // The first step after the box opened: the pick's.
        refusal.refuseAt = 1;
        refusal.watch(databases().save->getDb()->handle());
        tick(0.5f);
        ASSERT_TRUE(sgtest::pressCaption(choice, "Buy the crew a round"));
        for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
            tick(0.1f);
        }
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        ASSERT_EQ(refusal.refused, 1) << "the save refused the pick";
        map = madeAgainAfter(map);
    } else {
        map = endAndLoadAgain(map);
    }
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(money(), 1100) << "nothing of the pick stands";
    // The choice comes again, and its pre-dialogue does not.
    KVESelectBlockBox* again = nullptr;
    for (int i = 0; i < 80 && again == nullptr; ++i) {
        tick(0.1f);
        auto* player = dynamic_cast<KVBlockPlayer*>(topScreen());
        EXPECT_TRUE(player == nullptr || player->getCurrentDialogBox() == nullptr) << "the pre-dialogue again";
        again = dynamic_cast<KVESelectBlockBox*>(topScreen());
    }
    ASSERT_NE(again, nullptr) << "the choice is offered again";
    ASSERT_EQ(again->getOptions()->count(), offered.size());
    tick(0.5f);
    for (const std::string& name : offered) {
        sgtest::DrawnControl shown;
        EXPECT_TRUE(sgtest::findDrawnCaption(again, name, &shown)) << name;
    }
    ASSERT_TRUE(sgtest::pressCaption(again, "Buy the crew a round"));
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 1090) << "the group's gold and the round, once each";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0) << "the pick let the choice go";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlock WHERE blockId = " + std::to_string(kStrangerAtTheBar) + ";"), 0);
    // Nor once the career is loaded again.
    map = endAndLoadAgain(map);
    ASSERT_NE(map, nullptr);
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 1090);
}

// The starport uprising, made again before it closes (the career loaded
// again with the cinema open) or as it hands its follow-up over (the first
// step after it opened refused): the follow-up the cinema hands over is due
// in the save from the step that opened it, and the map made again plays it
// once; the opening block's gold stands once and the cinema does not come
// again.
TEST_P(StoryMadeAgainTest, AnUprisingsFollowUpPlaysOnceWhenTheGameIsMadeAgain)
{
    const Again& way = GetParam();
    constexpr int kUprising = 7824;
    constexpr int kOrders = 4016;
    dataRow("UPDATE Block2 SET postGold = 100 WHERE _id = " + std::to_string(kUprising) + ";");
    dataRow("UPDATE Block2 SET postGold = 1000 WHERE _id = " + std::to_string(kOrders) + ";");
    setTurn(35);
    exec("UPDATE GameData SET money = 1000;");
    exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, " + std::to_string(kUprising) + ", 35);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    auto* cinema = waitFor<KVUprisingCinema>(60);
    ASSERT_NE(cinema, nullptr) << "the uprising opens";
    EXPECT_EQ(money(), 1100) << "the opening block's gold";
    sgtest::ReleaseRefusal refusal;
    if (!way.loaded) {
        // The first step after the cinema opened: where the cinema hands its
        // follow-up over, or the follow-up's own.
        refusal.refuseAt = 1;
        refusal.watch(databases().save->getDb()->handle());
        tick(2.0f);
        ASSERT_TRUE(sgtest::pressIcon(cinema, "btn_text_skipall_normal.png")) << "Skip all";
        for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
            tick(0.1f);
        }
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        ASSERT_EQ(refusal.refused, 1) << "the save refused the follow-up";
        EXPECT_EQ(money(), 1100) << "nothing of the follow-up stands";
        map = madeAgainAfter(map);
    } else {
        tick(3.0f);
        map = endAndLoadAgain(map);
    }
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 60 && money() == 1100; ++i) {
        tick(0.1f);
        EXPECT_EQ(dynamic_cast<KVUprisingCinema*>(topScreen()), nullptr) << "the cinema again";
    }
    expectNothingMoreOn(map);
    const std::string told = "SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'We kept our heads down%';";
    EXPECT_EQ(money(), 2100) << "the opening's gold and the follow-up's, once each";
    EXPECT_EQ(sql(told), 1) << "the follow-up's word in the captain's log, once";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0);
    map = endAndLoadAgain(map);
    ASSERT_NE(map, nullptr);
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 2100);
    EXPECT_EQ(sql(told), 1);
}

// The Rado court, open when the game is made again (the career loaded again
// with the court open, or the step of the pick refused), is kept in the
// save from the step that opened it with the members it showed, and is
// shown again once with the same members, names, portraits and topics: the
// opening block's gold stands once, the pick plays once, and nothing of the
// court is left in the save or comes again.
TEST_P(StoryMadeAgainTest, AnOpenCourtIsShownAgainOnceAndItsPickPlaysOnce)
{
    const Again& way = GetParam();
    KVRegionMapScene* map = openWithTheCourtDue();
    ASSERT_NE(map, nullptr);
    KVCinemaCourtBase* court = courtShown(80);
    ASSERT_NE(court, nullptr) << "the court opens";
    const std::vector<std::string> members = {
        "5044 Baroness Wenna Crell, the consort dialogs/contact_5000.jpg Rumours of the consort",
        "5045 Prince Casimir Rado dialogs/contact_5001.jpg An audience with the prince"};
    ASSERT_EQ(shownMembers(court), members);
    const std::string title = court->getTitle();
    EXPECT_EQ(money(), 1100) << "the opening block's gold";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 1) << "the save keeps the court open";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 2) << "with its members";
    sgtest::ReleaseRefusal refusal;
    if (!way.loaded) {
        // The first step after the court opened: the pick's.
        refusal.refuseAt = 1;
        refusal.watch(databases().save->getDb()->handle());
        ASSERT_TRUE(pressMember(court, kThePrince));
        for (int i = 0; i < 30 && refusal.refused == 0; ++i) {
            tick(0.1f);
        }
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        ASSERT_EQ(refusal.refused, 1) << "the save refused the pick";
        map = madeAgainAfter(map);
    } else {
        map = endAndLoadAgain(map);
    }
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(money(), 1100) << "nothing of the pick stands";
    KVCinemaCourtBase* again = courtShown(80);
    ASSERT_NE(again, nullptr) << "the court is shown again";
    EXPECT_EQ(shownMembers(again), members);
    EXPECT_EQ(again->getTitle(), title);
    EXPECT_EQ(money(), 1100) << "the opening block stands once";
    ASSERT_TRUE(pressMember(again, kThePrince));
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 2100) << "the opening's gold and the audience's, once each";
    EXPECT_EQ(sql(kPrinceReceivedUs), 1) << "the audience in the captain's log, once";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0) << "the pick let the court go";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 0);
    map = endAndLoadAgain(map);
    ASSERT_NE(map, nullptr);
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 2100);
    EXPECT_EQ(sql(kPrinceReceivedUs), 1);
}

// A choice the save keeps open whose options the data no longer has (a
// block gone, or none kept at all) offers nothing: the map made again shows
// no box and lets the choice go, and the one beside it still comes.
TEST_F(StoryOnMapTest, AKeptChoiceWithNothingLeftToOfferIsLetGo)
{
    setTurn(35);
    exec("UPDATE GameData SET money = 1000;");
    exec("INSERT INTO GameBlockDue (_id, blockId, offered) VALUES (1, 7857, 1), (2, 7857, 1), (3, 7857, 1);");
    exec("INSERT INTO GameBlockDueOption (gameBlockDueId, blockId) VALUES (1, 999999), (3, 7852);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVESelectBlockBox* choice = waitFor<KVESelectBlockBox>(80);
    ASSERT_NE(choice, nullptr) << "the choice with an option left";
    EXPECT_EQ(choice->getOptions()->count(), 1u);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 1) << "the two with nothing to offer let go";
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressCaption(choice, "Buy the crew a round"));
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), 990);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 0);
}

INSTANTIATE_TEST_SUITE_P(BothWays, StoryMadeAgainTest,
                         ::testing::Values(Again{"loaded_again", true}, Again{"step_refused", false}), againName);

// How a court is left, and whether on the court first shown or on the one
// shown again after the career was loaded again.
struct CourtExit {
    const char* name;
    // The gold the exit ends with (the opening block's 100 included).
    int money;
    bool shownAgain;
};

std::string courtExitName(const ::testing::TestParamInfo<CourtExit>& info)
{
    return std::string(info.param.name) + (info.param.shownAgain ? "_shown_again" : "_first_shown");
}

class CourtExitTest : public StoryOnMapTest, public ::testing::WithParamInterface<CourtExit> {};

// Every way out of a court lets it go in its own step: a pick, a pick made
// after what its block asks for has gone (the court asked its members' codes
// as it offered them; the pick judges the bounds again and refuses it), the
// panel's Back, the back key, and
// the panel's Return to Orbit (here to the block player's scene) and Return
// to Quadrant (to the map, past the block player), which let the court go
// before they pop. Nothing of the court is left in the save, and it
// does not come again on the map nor in the career loaded again.
TEST_P(CourtExitTest, ACourtLeftByAnyWayDoesNotComeAgain)
{
    const CourtExit& exit = GetParam();
    const std::string way = exit.name;
    if (way == "declined_pick") {
        // The audience holds while the consort is at court.
        dataRow("UPDATE Block2 SET preState1 = 5004 WHERE _id = " + std::to_string(kThePrince) + ";");
    }
    KVRegionMapScene* map = openWithTheCourtDue();
    ASSERT_NE(map, nullptr);
    KVCinemaCourtBase* court = courtShown(80);
    ASSERT_NE(court, nullptr) << "the court opens";
    if (exit.shownAgain) {
        map = endAndLoadAgain(map);
        ASSERT_NE(map, nullptr);
        court = courtShown(80);
        ASSERT_NE(court, nullptr) << "the court is shown again";
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 1) << "the save keeps the court open";
    if (way == "pick") {
        ASSERT_TRUE(pressMember(court, kThePrince));
    } else if (way == "declined_pick") {
        // The consort has left court when the audience is picked: it was
        // offered while she was there, and the pick finds her gone.
        exec("DELETE FROM GameState WHERE stateType = 5004;");
        ASSERT_TRUE(pressMember(court, kThePrince));
    } else if (way == "back") {
        ASSERT_TRUE(sgtest::pressIcon(court, "btn_main_back_normal.png"));
    } else if (way == "back_key") {
        pressBack();
    } else {
        ASSERT_TRUE(sgtest::pressIcon(court, way == "return_to_orbit" ? "btn_main_orbit_normal.png"
                                                                      : "btn_main_map_normal.png"));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0) << "let go before the return pops";
    }
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), exit.money);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue;"), 0) << "the court let go";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlockDueOption;"), 0);
    map = endAndLoadAgain(map);
    ASSERT_NE(map, nullptr);
    expectNothingMoreOn(map);
    EXPECT_EQ(money(), exit.money);
    EXPECT_EQ(sql(kPrinceReceivedUs), exit.money == 2100 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryExit, CourtExitTest,
                         ::testing::Values(CourtExit{"pick", 2100, false}, CourtExit{"pick", 2100, true},
                                           CourtExit{"declined_pick", 1100, false},
                                           CourtExit{"declined_pick", 1100, true}, CourtExit{"back", 1100, false},
                                           CourtExit{"back", 1100, true}, CourtExit{"back_key", 1100, false},
                                           CourtExit{"back_key", 1100, true},
                                           CourtExit{"return_to_orbit", 1100, false},
                                           CourtExit{"return_to_orbit", 1100, true},
                                           CourtExit{"return_to_quadrant", 1100, false},
                                           CourtExit{"return_to_quadrant", 1100, true}),
                         courtExitName);

// A quadrant block due at the first turn fires on entering the map: the
// block player comes up, its pre-dialogue is paged by a click and the space
// bar, key C picks the third option, the player leaves, and the save holds
// the choice's outcome with the schedule gone.
TEST_F(StoryOnMapTest, ADueBlockPlaysThroughTheBlockPlayerAndLeavesItsOutcomeInTheSave)
{
    KVRegionMapScene* map = openWithTheStrangerDue();
    ASSERT_NE(map, nullptr);
    KVBlockPlayer* player = waitFor<KVBlockPlayer>(40);
    ASSERT_NE(player, nullptr) << "the due block brings the block player up";
    tick(0.3f);
    KVEDialogBox* box = player->getCurrentDialogBox();
    ASSERT_NE(box, nullptr);
    tick(0.6f);
    clickAt(sg::SGPoint(640, 360));
    pressKey(kSpaceBar);
    releaseKey(kSpaceBar);
    EXPECT_EQ(player->getCurrentDialogBox(), nullptr) << "two lines paged";

    KVESelectBlockBox* choice = waitFor<KVESelectBlockBox>(20);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getOptions()->count(), 3u);
    typeKey(kLetterC);
    for (int i = 0; i < 30 && topScreen() != map; ++i) {
        tick(0.1f);
    }
    EXPECT_EQ(topScreen(), map) << "the player has gone back to the map";
    EXPECT_EQ(money(), 990) << "the third option's outcome";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlock WHERE blockId = " + std::to_string(kStrangerAtTheBar) + ";"), 0)
        << "a fired block leaves no schedule to replay";
}

// A block that does not qualify stays scheduled and brings nothing up.
TEST_F(StoryOnMapTest, ABlockThatFailsItsPreconditionsDoesNotFire)
{
    setTurn(35);
    exec("INSERT INTO GameBlock (regionId, blockId, turn) VALUES (-1, 7851, 35);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    tick(2.0f);
    EXPECT_EQ(topScreen(), map);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameBlock WHERE blockId = 7851;"), 1);
}

// A chosen block the save refuses at the write of the standing it changed
// has the game made again from the save, which says why in a box: the
// standing and the money the map made again holds are the save's.
TEST_F(StoryOnMapTest, AChosenBlockTheSaveRefusesLeavesNoStandingInMemory)
{
    constexpr int kQuadrantFaction = 6;
    constexpr int kBuyTheCrewARound = 7852;
    // The third option pays for the round and, here, also raises the standing.
    dataRow("UPDATE Block2 SET postFactionRep = 7 WHERE _id = " + std::to_string(kBuyTheCrewARound) + ";");
    setRep(kQuadrantFaction, 40);
    KVRegionMapScene* map = openWithTheStrangerDue();
    ASSERT_NE(map, nullptr);
    KVBlockPlayer* player = waitFor<KVBlockPlayer>(40);
    ASSERT_NE(player, nullptr) << "the due block brings the block player up";
    ASSERT_NE(map->getCharacterRank(kQuadrantFaction), nullptr);
    ASSERT_EQ(map->getCharacterRank(kQuadrantFaction)->getRep(), 40);
    tick(0.3f);
    ASSERT_NE(player->getCurrentDialogBox(), nullptr);
    tick(0.6f);
    clickAt(sg::SGPoint(640, 360));
    clickAt(sg::SGPoint(640, 360));
    KVESelectBlockBox* choice = waitFor<KVESelectBlockBox>(20);
    ASSERT_NE(choice, nullptr);
    exec("CREATE TEMP TRIGGER refuse_rank BEFORE UPDATE ON CharacterRank BEGIN SELECT RAISE(ABORT, 'disk full'); "
         "END;");
    typeKey(kLetterC);
    KVRegionMapScene* again = nullptr;
    for (int i = 0; i < 30 && (again == nullptr || again == map); ++i) {
        tick(0.1f);
        again = mapInPlay();
    }
    exec("DROP TRIGGER refuse_rank;");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk full")
        << "the captain is told of the refusal";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "the box answers";
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kQuadrantFaction) + ";"), 40)
        << "the save refused the block";
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(again->getCharacterRank(kQuadrantFaction)->getRep(), 40) << "nor is the standing held";
    EXPECT_EQ(again->getGameData()->getMoney(), 1000) << "nor the round paid";
}

}  // namespace
