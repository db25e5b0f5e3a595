/*
 * Builds a small crew in a save database and gives tests the helpers to open crew screens over it
 * and press their controls. SetUp writes the rows and creates the host, but the ship figure and
 * game data exist only after a test calls loadShip, so that comes before opening a screen or
 * looking up a member. Screens reach the save through the host, whose getters read the fixture's
 * current pointers, while tests check the outcome through SQL helpers and the host's commit
 * counter. TearDown undoes this in the opposite order: screens, host, models, then the base.
 */
#pragma once

// The crew screens over a real save: the player's ship with a captain, two
// officers and four crew of known jobs, stars, health and pay, loaded as the
// map loads its ship, and a region map that records its commits and knows
// the bound keys. The director ticks a fixed frame.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "crew/KVStatusCrewBlobList.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewList.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"

namespace crewtest {

// One crew member as plain values; addMember spreads them over three tables. The job goes into
// both the member row and its job row.
struct CrewRow {
    const char* name;
    int crewType;
    int job;
    int star;
    int health;
    int spirit;
    int pay;
    int level;
    int experience;
};

// Captain, two officers, four crew.
inline const std::vector<CrewRow>& fixtureCrew()
{
    // Built once and shared by all callers. Row order matters, because SetUp pushes ids in the
    // same order: ids[3] is the id of Cyra Moon. Some values tie on purpose-neutral ground, such
    // as pay 30 for both Cyra and Dax, so a sort by pay alone does not fix their order.
    static const std::vector<CrewRow> rows = {
        {"Captain Vale", 1, 1, 0, 60, 80, 0, 5, 1200},  {"Ada Kell", 2, 3, 1, 60, 80, 60, 4, 900},
        {"Borin Tash", 2, 9, 2, 60, 80, 50, 3, 500},    {"Cyra Moon", 3, 1, 1, 40, 80, 30, 3, 450},
        {"Dax Orr", 3, 3, 0, 60, 51, 30, 2, 200},       {"Ema Pike", 3, 5, 3, 60, 80, 55, 2, 250},
        {"Finn Rue", 3, 12, 0, 60, 45, 20, 1, 50},
    };
    return rows;
}

class CrewScreenTest : public sgtest::ScreenTest {
protected:
    // Keeps a reference to the test and reads its fields at call time, so a host made before
    // loadShip still hands out the figure and game data loaded later. Until then both getters
    // return null.
    class CrewHost : public KVRegionMap {
    public:
        explicit CrewHost(CrewScreenTest& test) : m_test(test) {}
        KVECharacterRankModel* getCharacterRank(int factionId) override
        {
            KVECharacterRankModel* rank = KVECharacterRankModel::create();
            rank->setFactionId(factionId);
            return rank;
        }
        void travelToWaypoint(bool) override {}
        KVMapShipSprite* getShipFigure() override { return m_test.figure; }
        CCGDataDb* getStaticData() override { return m_test.data; }
        CCGGameDb* getGameDb() override { return m_test.db; }
        KV2GameDataModel* getGameData() override { return m_test.gameData; }
        KV2CoreDb* getCoreDb() override { return m_test.databases().profile.get(); }
        void commitSaveTransaction() override
        {
            // The throw comes before the increment, so commits counts only the commits that went
            // through.
            if (refuseCommit) {
                throw CppSQLite3Exception(13, "database or disk is full");
            }
            ++commits;
        }
        int keyActionOf(int keyCode) override
        {
            // An unbound key gives 0: 'c' yields 6008, while 'x' is not in the map and yields 0.
            auto at = keys.find(keyCode);
            return at != keys.end() ? at->second : 0;
        }
        int getCurrentZoneId() override { return zoneId; }
        bool canReturnToOrbit() override { return orbitBelow; }
        int commits = 0;
        // The ship came down from an orbit it can go back to.
        bool orbitBelow = false;
        // The save refuses its commit, as a full disk does.
        bool refuseCommit = false;
        int zoneId = 5;
        std::map<int, int> keys = {{'c', 6008}, {'z', 6010}, {'j', 6044}};

    private:
        CrewScreenTest& m_test;
    };

    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip in the base SetUp leaves the pointers here null, which is why TearDown tests them
        // before use.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        db = databases().save.get();
        data = databases().data.get();
        // Emptied first so that the inserts below, which fix _id to 1, cannot collide with a row
        // already there.
        sql("DELETE FROM GameData; DELETE FROM GameConfig; DELETE FROM GameState;");
        sql("INSERT INTO GameData (_id, turn, regionId, money, difficult) VALUES (1, 300, 1, 10000, 1);");
        sql("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        // Must run before the crew loop, since addMember writes shipId into each member.
        shipId = gamedb::createShipDatabase(*db, 1, 10, 12, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(*db, shipId); });
        for (const CrewRow& row : fixtureCrew()) {
            ids.push_back(addMember(row));
        }
        host = std::make_unique<CrewHost>(*this);
    }

    void TearDown() override
    {
        // Screens were created with a raw pointer to the host, so pushed scenes are popped and two
        // frames run before the host is destroyed. When the test scene is still the running one,
        // there is nothing to pop.
        if (director != nullptr && director->getRunningScene() != scene) {
            director->popToRootScene();
            frame();
            frame();
        }
        host.reset();
        if (figure != nullptr) {
            figure->release();
        }
        if (gameData != nullptr) {
            gameData->release();
        }
        sgtest::ScreenTest::TearDown();
    }

    // Inserts a character, then the member that refers to it, then the member's job, and returns
    // the _id of the member row. A member added after loadShip is not in the loaded figure until
    // loadShip runs again.
    int addMember(const CrewRow& row)
    {
        const sgtest::OwnRows own;
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(1);
        character->setHealth(row.health);
        character->setSpirit(row.spirit);
        character->setLevel(row.level);
        character->setExperience(row.experience);
        const int characterId = sgtest::ownRows([&] { return db->insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(shipId);
        member->setCrewTypeId(row.crewType);
        member->setDisplayName(row.name);
        member->setJobType(row.job);
        member->setIsStarred(row.star);
        member->setPayRate(row.pay);
        member->setFactionId(3);
        member->setAttFortitude(12);
        member->setAttStrength(12);
        member->setAttWisdom(12);
        member->setAttResilience(12);
        member->setAttQuickness(12);
        sgtest::ownRows([&] { gamedb::insertGameCharacter(*db, member); });
        // Two different ids are in play: the member's gameCharacterId holds the id from
        // insertCharacter, while the job's gameCharacterId holds the member row's own _id. This
        // query turns the first into the second.
        const int id = scalar("SELECT _id FROM GameCharacter WHERE gameCharacterId = " + std::to_string(characterId) +
                              ";");
        KVEGameJobModel* job = KVEGameJobModel::create();
        job->setGameCharacterId(id);
        job->setJobType(row.job);
        job->setJobLevel(1);
        sgtest::ownRows([&] { gamedb::insertGameJob(*db, job); });
        return id;
    }

    // Reads the game data and the ship afresh from the database, and can be called again after
    // rows change. A reload releases the old figure, so pointers taken from member() earlier
    // should be fetched again.
    void loadShip()
    {
        if (gameData != nullptr) {
            gameData->release();
        }
        if (figure != nullptr) {
            figure->release();
        }
        gameData = gamedb::readGameDataModel2(*db, 1);
        // Retained because the fixture holds the model across frames; the release at the next
        // loadShip or in TearDown balances it.
        gameData->retain();
        int dieSides = 0;
        // The turn comes from the game data just read, 300 with the row SetUp inserts, so the
        // model has to be loaded first.
        figure = setUpShipFigureRows(*db, *data, gameData->getTurn(), 96, 64, dieSides);
        ASSERT_NE(figure, nullptr);
        figure->retain();
    }

    // The manifest pushed over the test scene, as the map pushes it.
    KVStatusCrewList* openManifest()
    {
        KVStatusCrewList* list = KVStatusCrewList::create(host.get());
        // With no list nothing is pushed, and the caller has to check for null. A list that is
        // returned belongs to its scene and is not retained here.
        if (list == nullptr) {
            return nullptr;
        }
        sg::SGScene* pushed = sg::SGScene::create();
        pushed->addChild(list);
        director->pushScene(pushed);
        tick(0.5f);
        return list;
    }

    // The trait list pushed over the test scene, as a tab leaves it.
    KVStatusCrewBlobList* openTraits()
    {
        KVStatusCrewBlobList* list = KVStatusCrewBlobList::create(host.get());
        if (list != nullptr) {
            sg::SGScene* pushed = sg::SGScene::create();
            pushed->addChild(list);
            director->pushScene(pushed);
            tick(0.5f);
        }
        return list;
    }

    // Finds a screen of type T, or of a type derived from it, among the direct children of the
    // running scene. Deeper nodes are not searched, and null means no such screen is on top.
    template <class T>
    T* running()
    {
        sg::SGScene* now = director->getRunningScene();
        for (unsigned i = 0; now != nullptr && now->getChildren() != nullptr && i < now->getChildren()->count(); ++i) {
            if (auto* screen = dynamic_cast<T*>(now->getChildren()->objectAtIndex(i))) {
                return screen;
            }
        }
        return nullptr;
    }

    // A button of a screen's filter or sort panel, pressed where the panel
    // shows it: the panel is opened first by its drawn toggle
    // (btn_filter_normal.png or btn_sort_normal.png) when it is closed.
    void pressPanelButton(sg::SGNode* screen, const std::string& toggleFrame, sg::SGNode* button,
                          const std::string& what)
    {
        ASSERT_NE(button, nullptr) << what << " does not exist";
        bool open = true;
        // A button can be visible itself yet sit in a hidden panel, so each ancestor below the
        // screen must be visible too. One hidden node on the way up makes the panel count as
        // closed.
        for (sg::SGNode* n = button; n != nullptr && n != screen; n = n->getParent()) {
            open = open && n->isVisible();
        }
        if (!open) {
            // The other panel, when open, stands over both toggles: a tap
            // beside it (on the left margin of the window) closes it first.
            sgtest::DrawnControl toggle;
            if (!sgtest::findDrawnIcon(screen, toggleFrame, &toggle)) {
                clickAt(sg::SGPoint(40.0f, windowSize().height / 2));
                tick(0.2f);
            }
            // A failed ASSERT leaves only this helper, not the test that called it; a caller that
            // must stop there has to check for the fatal failure itself.
            ASSERT_TRUE(pressIcon(screen, toggleFrame));
            tick(0.2f);
        }
        ASSERT_TRUE(pressDrawn(button, what));
        tick(0.2f);
    }

    // The first button below root that carries the code a panel's buttons
    // carry.
    static sg::SGNode* buttonWithCode(sg::SGNode* root, int code)
    {
        if (root == nullptr) {
            return nullptr;
        }
        auto* value = dynamic_cast<sg::SGInteger*>(root->getUserObject());
        if (value != nullptr && value->getValue() == code) {
            return root;
        }
        sg::SGArray* children = root->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (sg::SGNode* found = buttonWithCode(static_cast<sg::SGNode*>(children->objectAtIndex(i)), code)) {
                return found;
            }
        }
        return nullptr;
    }

    // The star of a grid's card (a button tagged starTag in a menu tagged
    // menuTag, carrying the card's index), where the grid draws it.
    void pressCardStar(sg::extension::SGScrollView* grid, int index, int menuTag, int starTag)
    {
        ASSERT_TRUE(sgtest::pressCell(
            grid, "the star of card " + std::to_string(index),
            [index, menuTag, starTag](sg::SGNode* node) {
                // The index alone is not enough, as other nodes may carry the same integer; the
                // node's tag and its parent's tag must match as well.
                auto* value = dynamic_cast<sg::SGInteger*>(node->getUserObject());
                return node->getTag() == starTag && node->getParent() != nullptr &&
                       node->getParent()->getTag() == menuTag && value != nullptr && value->getValue() == index;
            },
            pressWay()));
        tick(0.2f);
    }

    // Names in the order the list holds its items, so a test can compare sorting and filtering
    // directly; a null array gives an empty result.
    static std::vector<std::string> shownNames(KVStatusCrewList* list)
    {
        std::vector<std::string> names;
        sg::SGArray* items = list->getCrewItems();
        for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
            names.push_back(static_cast<KVEGameCharacterModel*>(items->objectAtIndex(i))->getDisplayName());
        }
        return names;
    }

    // Looks the name up in the loaded figure, not in the database, so loadShip must have succeeded
    // first. Returns null when nobody has that name.
    KVEGameCharacterModel* member(const std::string& name)
    {
        SGDICT_FOREACH(figure->getCrew(), element)
        {
            auto* m = static_cast<KVEGameCharacterModel*>(element->getObject());
            if (m->getDisplayName() == name) {
                return m;
            }
        }
        return nullptr;
    }

    void sql(const std::string& text) { sgtest::ownSql(*db->getDb(), text.c_str()); }
    int scalar(const std::string& text) { return db->getDb()->execScalar(text.c_str(), -99); }
    // MAX over no rows is null, which IFNULL turns into -1, so a missing state differs from a
    // stored 0. With several rows of one type the highest status is returned.
    int state(int type)
    {
        return scalar("SELECT IFNULL(MAX(stateStatus), -1) FROM GameState WHERE stateType = " + std::to_string(type) +
                      ";");
    }

    // Both database pointers are borrowed from databases() and never released here, unlike figure
    // and gameData below, which the fixture retains.
    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    int shipId = 0;
    std::vector<int> ids;
    KVMapShipSprite* figure = nullptr;
    KV2GameDataModel* gameData = nullptr;
    std::unique_ptr<CrewHost> host;
};

}  // namespace crewtest
