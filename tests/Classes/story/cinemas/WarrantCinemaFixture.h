/*
 * Sets up a running game in which a bounty warrant scene can be built, shown and paged. The
 * fixture first fills the save, map and profile databases and hangs its own region map on the
 * host. A test then makes a warrant for an event, reads its queued lines or pushes it over another
 * scene, and checks what it did. Career end and commit leave entries in a shared list of strings
 * instead of running the scene's own code.
 */
#pragma once

// The bounty warrants' world: the story fixture's save with the issuing
// contact in a zone and its state, the profile's running game, and a region
// map whose ship figure carries the player's ship; a warrant whose career end
// and commit are recorded.

#include <string>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEDialog2Model.h"
#include "nodes/SGScene.h"
#include "state/KVMapShipSprite.h"
#include "story/cinemas/KVCinemaWarrant.h"
#include "support/SGOwnRows.h"

namespace warrantscreen {

using storyscreen::StoryScreenTest;

class ShipMap : public storyscreen::StoryMap {
public:
    KVMapShipSprite* figure = nullptr;
    KVMapShipSprite* getShipFigure() override { return figure; }
};

// The scene with the running game's career end and commit recorded.
class RecordedWarrant : public KVCinemaWarrant {
public:
    // Gives null when the event has no script or init fails; the failed scene is deleted directly
    // because it isn't in the autorelease pool yet. A scene that is returned is autoreleased, so a
    // parent such as the one in pushOver must take it to keep it alive. The list is borrowed and
    // must outlive the scene.
    static RecordedWarrant* make(int eventId, KVMapGameActivity* host, std::vector<std::string>* calls)
    {
        const Script* script = scriptFor(eventId);
        if (script == nullptr) {
            return nullptr;
        }
        auto* cinema = new RecordedWarrant(*script, calls);
        if (!cinema->init(eventId, host)) {
            delete cinema;
            return nullptr;
        }
        cinema->autorelease();
        return cinema;
    }
    RecordedWarrant(const Script& script, std::vector<std::string>* calls) : KVCinemaWarrant(script), m_calls(calls) {}

protected:
    // Both overrides append to one list, so a test can check order as well as presence: a career
    // end followed by a save reads "end: " plus the cause, then "commit".
    void endCareer(const std::string& cause) override { m_calls->push_back("end: " + cause); }
    void commitSave() override { m_calls->push_back("commit"); }

private:
    std::vector<std::string>* m_calls;
};

class WarrantCinemaTest : public StoryScreenTest {
protected:
    void SetUp() override
    {
        StoryScreenTest::SetUp();
        // A skip in the base SetUp only returns from that call, so this one has to stop by itself.
        if (IsSkipped()) {
            return;
        }
        shipMap.delegate = &delegate;
        shipMap.save = map.save;
        shipMap.data = map.data;
        shipMap.figure = KVMapShipSprite::create();
        // Keeps the figure alive across frames; TearDown gives this reference back.
        shipMap.figure->retain();
        KVEGameShipModel* ship = KVEGameShipModel::create();
        ship->setDisplayName("Dawn Spear");
        shipMap.figure->setGameShip(ship);
        host.setRegionMap(&shipMap);
        host.setCoreDb(databases().profile.get());
        profile("DELETE FROM Games; INSERT INTO Games (_id, active, rUsed, rHash) VALUES (1, 1, 10, 50);");
        // Placed in a zone of the map and of a contact kind of the static data.
        exec("INSERT INTO map.MapPlanet (_id, name, regionId, type) VALUES (7001, 'Tessaly', "
             "(SELECT regionId FROM map.MapQuadrant ORDER BY _id LIMIT 1), 3);");
        exec("INSERT INTO map.MapZone (_id, name, planetId) VALUES (7101, 'Port Arrow', 7001);");
        exec("INSERT INTO GameContact (_id, displayName, mapZoneId, contactId) VALUES (900, 'Hesk Marrow', 7101, "
             "(SELECT _id FROM data.Contact ORDER BY _id LIMIT 1));");
        issuerId = 900;
        // The state's status carries the contact's row id, 900, which ties the warrant to its
        // issuer.
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (4102, " + std::to_string(issuerId) + ");");
    }
    void TearDown() override
    {
        // Still null when SetUp stopped early on a skip.
        if (shipMap.figure != nullptr) {
            shipMap.figure->release();
        }
        StoryScreenTest::TearDown();
    }
    void profile(const std::string& text) { sgtest::ownSql(*databases().profile->getDb(), text.c_str()); }
    int profileValue(const char* column)
    {
        return databases().profile->getDb()->execScalar(
            (std::string("SELECT ") + column + " FROM Games WHERE active = 1;").c_str(), -1);
    }
    // Sees only lines still waiting in the queue, so call it before paging to get the whole
    // script.
    std::vector<std::string> texts(KVCinemaWarrant* cinema)
    {
        std::vector<std::string> all;
        sg::SGArray* lines = cinema->getLineQueue();
        for (unsigned i = 0; i < lines->count(); ++i) {
            all.push_back(static_cast<KVEDialog2Model*>(lines->objectAtIndex(i))->getDiagText());
        }
        return all;
    }
    // Pushed over a stand-in for the block player's scene.
    void pushOver(sg::SGNode* cinema)
    {
        sg::SGScene* player = sg::SGScene::create();
        director->pushScene(player);
        // A frame after each push lets the lower scene start running before the next one covers
        // it.
        frame();
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(cinema);
        director->pushScene(own);
        frame();
        playerScene = player;
    }

    ShipMap shipMap;
    int issuerId = -1;
    sg::SGScene* playerScene = nullptr;
    std::vector<std::string> calls;
};

}  // namespace warrantscreen
