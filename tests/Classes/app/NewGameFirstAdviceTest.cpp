// A new career from the captain profile's Launch to the officers' first
// advice, through the real screens: the loading scene, the region map of the
// fresh save, the intro cinema paged and skipped with keys and touches, and
// Consult pressed twice on the map's HUD, and the arbiter's request in the
// Missions list.
#include <gtest/gtest.h>

#include "support/SGPressDrawn.h"
#include "Classes/newgame/PlayableFaction.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/KVLoadingSceneRegionMap.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "newgame/KVNewGameProfile.h"
#include "rules/KVAppearance.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVGraphicsConfig.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "story/KVBlockPlayer.h"
#include "story/KVCinemaRegistry.h"
#include "story/advice/KVBarkBox.h"
#include "story/cinemas/KVCinema5000Intro.h"
#include "support/SGScreenHarness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFirstAdviceMap = 1;
constexpr int kSpaceKey = 32;
constexpr int kConsultButton = 5;  // the HUD's hex menu: missions, politics, rumours, contacts, crew, consult

class NewGameFirstAdviceTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        savedCounts = getAppearanceCounts();
        ASSERT_TRUE(GraphicsConfig::loadFile("graphicsConfig.json"));
        // The new career makes its own save.
        databases().save->closeDatabase();
        fs::remove(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
        // What the program registers at launch for these screens.
        KVRegionMapScene::registerSceneFactory();
        KVBlockPlayer::registerOpener();
        KVBarkBox::registerMaker();
        KVCinema5000Intro::registerMaker();
        statuslists::registerListMaker();
        setRandomState(2024);
    }
    void TearDown() override
    {
        KVRegionMapSceneFactory::setFactory({});
        KVBlockPlayerOpener::setMaker(nullptr);
        KVHudBarkBox::setMaker(nullptr);
        KVCinemaRegistry::setMaker(KVCinema5000Intro::kEventId, nullptr);
        setAppearanceCounts(savedCounts);
        ScreenTest::TearDown();
    }

    template <class T>
    T* topOfRunningScene()
    {
        sg::SGScene* running = director->getRunningScene();
        sg::SGArray* children = running != nullptr ? running->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* waitFor(float seconds)
    {
        T* found = topOfRunningScene<T>();
        for (float waited = 0; found == nullptr && waited < seconds; waited += 0.1f) {
            tick(0.1f);
            found = topOfRunningScene<T>();
        }
        return found;
    }

    KVAppearanceCounts savedCounts;
};

TEST_F(NewGameFirstAdviceTest, LaunchLoadsTheMapPlaysTheIntroAndTheOfficersAdviseOnceEach)
{
    const int faction = newgametest::playableFaction(kFirstAdviceMap);
    ASSERT_GT(faction, 0);

    // The wizard's last step: the captain profile with a faction chosen.
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    captain->setDisplayName("Ilse Varga");
    captain->setProfessionId(1);
    captain->setShip(databases().data->readShipType(3));
    captain->setPriority(KVEGameNewCharacterModel::kContacts, 3);
    KVNewGameProfile* profile = KVNewGameProfile::create(captain);
    ASSERT_NE(profile, nullptr);
    scene->addChild(profile);
    frame();
    profile->factionChosen(faction);
    EXPECT_EQ(profile->getSkipIntroBox(), nullptr) << "a first career always plays the intro";
    auto* launchMenu = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kBottomMenuTag));
    ASSERT_NE(launchMenu, nullptr);
    clickNode(static_cast<sg::SGNode*>(launchMenu->getChildren()->objectAtIndex(1)));
    const int gameId = profile->getStartedGameId();
    ASSERT_GT(gameId, 0);

    // The loading scene runs its steps and hands over to the region map.
    ASSERT_NE(waitFor<KVLoadingSceneRegionMap>(1.0f), nullptr);
    KVRegionMapScene* map = waitFor<KVRegionMapScene>(6.0f);
    ASSERT_NE(map, nullptr) << "the loading scene reached the map";
    CCGGameDb* save = map->getGameDb();
    ASSERT_NE(save, nullptr);

    // The map's first turn plays the intro over it.
    KVCinema5000Intro* intro = waitFor<KVCinema5000Intro>(8.0f);
    ASSERT_NE(intro, nullptr) << "the intro opens on a first career";
    EXPECT_EQ(intro->getStageIndex(), 1);
    // A tap during the court shows nothing; space skips to the council.
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(intro->getStageIndex(), 1);
    typeKey(kSpaceKey);
    EXPECT_EQ(intro->getStageIndex(), 3);
    EXPECT_TRUE(intro->isStaged());
    tick(3.6f);
    const unsigned lines = intro->getLineQueue()->count();
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(intro->getLineQueue()->count(), lines - 1) << "a tap pages the council";
    // Skip all ends the council and the cinema.
    sg::SGNode* skip = findByTag(intro->getStageLayer(), KVCinema5000Intro::kSkipAllTag);
    ASSERT_NE(skip, nullptr);
    clickNode(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)));
    for (int i = 0; i < 60 && topOfRunningScene<KVCinema5000Intro>() != nullptr; ++i) {
        tick(0.1f);
    }
    ASSERT_EQ(topOfRunningScene<KVCinema5000Intro>(), nullptr);
    ASSERT_EQ(waitFor<KVRegionMapScene>(3.0f), map) << "back on the map";
    tick(1.0f);

    // Whatever the first turn told already (the map consults the officers
    // once on entry) is closed; then Consult twice, each a new topic.
    KVRegionMapHud* hud = map->getMapHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->getBarkBox(), nullptr);
    auto* box = dynamic_cast<KVBarkBox*>(hud->getBarkBox());
    ASSERT_NE(box, nullptr);
    auto tapThroughTheBox = [&] {
        for (int i = 0; i < 40 && box->isBoxOpen(); ++i) {
            clickAt(sg::SGPoint(640, 360));
            tick(0.2f);
        }
    };
    tapThroughTheBox();
    ASSERT_FALSE(box->isBoxOpen());
    auto toldTopics = [&] {
        std::set<int> told;
        CppSQLite3Query rows =
            save->getDb()->execQuery("SELECT stateType FROM GameState WHERE stateType BETWEEN 3000 AND 3032;");
        for (; !rows.eof(); rows.nextRow()) {
            told.insert(rows.getIntField(0));
        }
        return told;
    };
    const std::set<int> before = toldTopics();
    sg::SGMenuItem* consult = hud->getHudBar()->getHexButton(kConsultButton);
    ASSERT_NE(consult, nullptr);

    clickNode(consult);
    EXPECT_TRUE(box->isBoxOpen());
    const std::set<int> afterFirst = toldTopics();
    EXPECT_EQ(afterFirst.size(), before.size() + 1) << "the first Consult tells one new topic";
    tapThroughTheBox();
    ASSERT_FALSE(box->isBoxOpen());

    clickNode(consult);
    EXPECT_TRUE(box->isBoxOpen());
    const std::set<int> afterSecond = toldTopics();
    EXPECT_EQ(afterSecond.size(), afterFirst.size() + 1) << "the second Consult tells the next topic";
    tapThroughTheBox();
    EXPECT_TRUE(afterSecond.count(3001)) << "the crew topic is always among the first told";
    for (int topic : afterSecond) {
        EXPECT_GE(topic, 3000);
        EXPECT_LE(topic, 3032);
    }

    // The council's last line: the Missions list holds the arbiter's request,
    // pointing at the zone where she waits, and can dismiss it.
    CppSQLite3Query waiting = save->getDb()->execQuery("SELECT stateStatus FROM GameState WHERE stateType = 5040;");
    ASSERT_FALSE(waiting.eof());
    const int waitingZone = waiting.getIntField(0);
    clickNode(hud->getHudBar()->getHexButton(0));
    KVStatusMissionList* list = nullptr;
    std::function<void(sg::SGNode*)> find = [&](sg::SGNode* n) {
        list = list != nullptr ? list : dynamic_cast<KVStatusMissionList*>(n);
        sg::SGArray* children = n->getChildren();
        for (unsigned i = 0; list == nullptr && children != nullptr && i < children->count(); ++i) {
            find(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    };
    find(director->getRunningScene());
    ASSERT_NE(list, nullptr) << "the hex menu's first button opens the Missions list";
    KVStatusMissionEntry* request = nullptr;
    int row = -1;
    for (unsigned i = 0; list->getRows() != nullptr && i < list->getRows()->count(); ++i) {
        auto* entry = static_cast<KVStatusMissionEntry*>(list->getRows()->objectAtIndex(i));
        if (entry->entryKind == KVStatusMissionEntry::kObjective && entry->zoneId == waitingZone) {
            request = entry;
            row = static_cast<int>(i);
        }
    }
    ASSERT_NE(request, nullptr) << "an objective at the arbiter's zone is listed";
    EXPECT_EQ(request->getTitle(), "The Arbiter's Passage");
    if (row != list->getSelectedIndex()) {
        sgtest::PressWay way;
        way.frame = [this] { tick(1.0f / 60.0f); };
        ASSERT_TRUE(sgtest::pressCellCaption(list->getTableView(), "The Arbiter's Passage", way));
    }
    ASSERT_EQ(list->getSelectedIndex(), row);
    const int requestState = request->entryId;
    // Take Action's Abandon, then the box's Yes.
    ASSERT_TRUE(sgtest::pressIcon(list, "btn_table9_actiondrop_normal.png", pressWay()));
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(list, "btn_cancelmission_normal.png", pressWay()));
    tick(0.5f);
    ASSERT_NE(list->getModalLayer(), nullptr);
    ASSERT_TRUE(sgtest::pressIcon(list->getModalLayer(), "btn_yes_normal.png", pressWay()));
    tick(0.1f);
    const std::string dismissed = "SELECT COUNT(*) FROM QuestState WHERE stateType = " +
                                  std::to_string(requestState) + ";";
    EXPECT_EQ(save->getDb()->execScalar(dismissed.c_str(), -1), 0) << "dismissed for good";
}

}  // namespace
