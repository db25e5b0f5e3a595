#pragma once

// The region map opened on the test window with its tile map over the
// harness's save, holding the rows of a game in progress: the ship on world
// 1 of region 1 (tile 31, 29), the worlds 1 to 5 of the region with planets
// of their own and no zones until a test gives them some, and a HUD that
// records what the map asks of it.

#include <string>
#include <vector>

#include "Classes/map/RecordingTurns.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapHudLink.h"
#include "map/KVRegionMapScene.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "ui/KVLayer.h"

namespace maptest {

class RecordingHud : public KVRegionMapHudLink {
public:
    std::vector<std::string> calls;
    bool overlayOpen = false;

    void refreshAll() override { calls.push_back("refreshAll"); }
    void refreshDate() override { calls.push_back("refreshDate"); }
    void setLandButtonEnabled(bool enabled) override { calls.push_back(enabled ? "land on" : "land off"); }
    void refreshStatusLine() override { calls.push_back("statusLine"); }
    void addQuadrantRumorEvent(KVERumorQuadrantModel*) override { calls.push_back("rumor"); }
    void resetEventList() override { calls.push_back("resetEvents"); }
    void reloadEventList() override { calls.push_back("reloadEvents"); }
    void closeMenuBox() override { calls.push_back("closeMenuBox"); }
    void onConsult() override { calls.push_back("consult"); }
    bool isOverlayOpen() const override { return overlayOpen; }
    void overlayDidClose() override { calls.push_back("overlayDidClose"); }
    void onCargoButton() override { calls.push_back("cargo"); }
    void setEventListVisible(bool visible) override { calls.push_back(visible ? "events on" : "events off"); }
    void barkFromRandomCrew(const char* text) override { calls.push_back(std::string("bark ") + text); }

    int count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
};

// A turn processing whose story engine passes the listed blocks.
class StoryTurns : public RecordingTurns {
public:
    std::vector<int> passingBlocks;
    // The blocks tested, one entry a test.
    std::vector<int> tested;

    bool blockPreconditionsHold(int blockId, KVECharacterRankModel*) override
    {
        tested.push_back(blockId);
        for (int id : passingBlocks) {
            if (id == blockId) {
                return true;
            }
        }
        return false;
    }
};

class RegionMapSaveTest : public sgtest::ScreenTest {
protected:
    // World 1's point on the map (tile 31, 29 of 96 x 64 tiles of 32).
    static constexpr float kWorld1X = 1008.0f;
    static constexpr float kWorld1Y = 1104.0f;

    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        CCGGameDb& db = *databases().save;
        int quadrant = sql("SELECT _id FROM map.MapQuadrant ORDER BY _id LIMIT 1;");
        if (quadrant == -1) {
            exec("INSERT INTO map.MapQuadrant (_id, name) VALUES (1, 'Test Reach');");
            quadrant = 1;
        }
        quadrantId = quadrant;
        const std::string q = std::to_string(quadrant);
        // One quadrant of region 1, so each zone joins one quadrant.
        exec("UPDATE map.MapQuadrant SET regionId = 1000 + _id WHERE regionId = 1;");
        exec("UPDATE map.MapQuadrant SET regionId = 1, factionId = 6 WHERE _id = " + q + ";");
        exec("UPDATE map.MapGate SET active = 0;");
        exec("INSERT INTO map.MapGate (quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, active) VALUES (" + q +
             ", 2, 999, 1, 1);");
        exec("DELETE FROM map.MapPlanet WHERE regionId = 1;");
        for (int w = 1; w <= 5; ++w) {
            exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (" +
                 std::to_string(9000 + w) + ", 1, " + std::to_string(w) + ", 'World " + std::to_string(w) +
                 "', 3);");
        }
        exec("DELETE FROM map.MapZone WHERE planetId BETWEEN 9001 AND 9005;");
        exec("DELETE FROM GameData; DELETE FROM GameConfig; DELETE FROM CharacterRank; DELETE FROM GameBlock;");
        exec("DELETE FROM RumorZone; DELETE FROM RumorPlanet; DELETE FROM RumorQuadrant; DELETE FROM StashCargo;");
        exec("DELETE FROM GameContact; DELETE FROM GameMissionStep;");
        exec("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 200, " + q + ");");
        exec("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        ship = gamedb::createShipDatabase(db, 1, 31, 29, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });
    }

    void exec(const std::string& text) { sgtest::ownSql(*databases().save->getDb(), text.c_str()); }
    int sql(const std::string& text) { return databases().save->getDb()->execScalar(text.c_str(), -1); }
    void setTurn(int turn) { exec("UPDATE GameData SET turn = " + std::to_string(turn) + ";"); }
    // Gives the ship's quadrant an id of its own, apart from its region's
    // (both are 1 in this save), for what must tell the two apart.
    void renumberQuadrant(int id)
    {
        const std::string from = std::to_string(quadrantId);
        const std::string to = std::to_string(id);
        exec("UPDATE map.MapQuadrant SET _id = " + to + " WHERE _id = " + from + ";");
        exec("UPDATE map.MapGate SET quadrant1_id = " + to + " WHERE quadrant1_id = " + from + ";");
        exec("UPDATE GameData SET regionId = " + to + ";");
        quadrantId = id;
    }
    void setRep(int faction, int rep)
    {
        exec("DELETE FROM CharacterRank WHERE factionId = " + std::to_string(faction) + ";");
        exec("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) VALUES (" +
             std::to_string(faction) + ", " + std::to_string(rep) + ", 0, 0, 0, 0);");
    }
    // A member of a ship's crew as the save keeps one: the character and its
    // place aboard. Returns the character's id.
    int addShipCrewMember(int shipId, int crewType, const std::string& name)
    {
        const sgtest::OwnRows own;
        CCGGameDb& db = *databases().save;
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(60);
        character->setSpirit(80);
        character->setLevel(4);
        const int characterId = sgtest::ownRows([&] { return db.insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(shipId);
        member->setCrewTypeId(crewType);
        member->setDisplayName(name);
        member->setFactionId(1);
        member->setJobType(12);
        sgtest::ownRows([&] { gamedb::insertGameCharacter(db, member); });
        return characterId;
    }

    // The brood's next rising, scheduled far ahead, and how far a galaxy
    // event has pushed it back since.
    static constexpr int kBroodRisingTurn = 900000;
    void scheduleBroodRising()
    {
        exec("DELETE FROM GameBlockZone; INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (-1, 9010, " +
             std::to_string(kBroodRisingTurn) + ");");
    }
    // Counts a push back of the rising, which is 451 to 760 turns.
    void countBroodPush(int& pushed)
    {
        const int delay = sql("SELECT turn FROM GameBlockZone WHERE blockId = 9010;") - kBroodRisingTurn;
        if (delay != 0) {
            ++pushed;
            EXPECT_GE(delay, 451);
            EXPECT_LE(delay, 760);
        }
    }
    // A score that entered a new tenth pushed the rising back on a coin: on
    // some of the seeds and not on others; one that did not, never.
    static void expectPushedOnACoin(int pushed, int seeds, bool crossed)
    {
        if (crossed) {
            EXPECT_GT(pushed, 0) << "the coin came up on some of the seeds";
            EXPECT_LT(pushed, seeds) << "and not on others";
        } else {
            EXPECT_EQ(pushed, 0);
        }
    }

    // A zone of world w's planet; returns its id.
    int addZone(int world, int zoneType, int faction, int starport = 0, int econ = 0, int spice = 0, int cache = 0,
                int explorer = 0)
    {
        exec("INSERT INTO map.MapZone (name, planetId, zoneType, econRating, starportRating, spiceRating, "
             "cacheRating, explorerRating, factionId) VALUES ('Zone', " +
             std::to_string(9000 + world) + ", " + std::to_string(zoneType) + ", " + std::to_string(econ) + ", " +
             std::to_string(starport) + ", " + std::to_string(spice) + ", " + std::to_string(cache) + ", " +
             std::to_string(explorer) + ", " + std::to_string(faction) + ");");
        return sql("SELECT MAX(_id) FROM map.MapZone;");
    }

    // The map in play. A step the save undid has the game made again from
    // the save in a scene of its own: the test then runs that scene as its
    // own.
    virtual KVRegionMapScene* mapInPlay()
    {
        auto* running = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        if (auto* own = running != nullptr ? dynamic_cast<sg::SGScene*>(running->getParent()) : nullptr) {
            scene = own;
        }
        return running;
    }
    // The words of the box the map in play shows for a step the save undid,
    // under its title; empty when it shows none.
    std::string undoneBox()
    {
        KVRegionMapScene* map = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        sg::SGNode* box = map != nullptr && map->getModalTag() == KVRegionMapScene::kUndoneStepNoticeTag
                              ? map->getModalLayer()
                              : nullptr;
        std::string words;
        bool titled = false;
        sgtest::findNode(box, [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            const std::string shown = label != nullptr && label->getString() != nullptr ? label->getString() : "";
            if (shown == KVRegionMapScene::kUndoneStepTitle) {
                titled = true;
            } else if (!shown.empty()) {
                words += (words.empty() ? "" : "\n") + shown;
            }
            return false;
        });
        return titled ? words : std::string();
    }
    // The box's Continue pressed where it is drawn, once it has faded in.
    ::testing::AssertionResult closeUndoneBox()
    {
        KVRegionMapScene* map = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        if (map == nullptr || map->getModalTag() != KVRegionMapScene::kUndoneStepNoticeTag ||
            map->getModalLayer() == nullptr) {
            return ::testing::AssertionFailure() << "no box of an undone step is open";
        }
        const auto button = sgtest::itemWithIcon("btn_continue_normal.png");
        ::testing::AssertionResult pressed = pressMatching(map->getModalLayer(), "the box's Continue", button);
        for (int i = 0; i < 60 && !pressed; ++i) {
            frame();
            pressed = pressMatching(map->getModalLayer(), "the box's Continue", button);
        }
        return pressed;
    }

    // Opens the map, enters it and ends its entry transition.
    KVRegionMapScene* openMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), &turns, true);
        if (map == nullptr) {
            return nullptr;
        }
        map->setHud(&hud);
        // Added to the running scene: it enters and ends its entry at once.
        scene->addChild(map);
        return map;
    }

    // The map given the HUD the running game hangs over it, in place of the
    // recording one; null when it cannot be made.
    KVRegionMapHud* attachMapHud(KVRegionMapScene* map)
    {
        KVRegionMapHud* real = KVRegionMapHud::attachToScene(scene, map);
        if (real != nullptr) {
            map->setMapHud(real);
            map->setHud(real);
        }
        return real;
    }

    // The map opened with the HUD the game lays over it (the recording one
    // kept as its delegate), its entry played and its queue held so that what a key queues stays to be read; null
    // when either is not made.
    KVRegionMapScene* openHeldMapWithHud(KVRegionMapHud*& mapHud)
    {
        KVRegionMapScene* map = openMap();
        mapHud = map != nullptr ? KVRegionMapHud::attachToScene(scene, map) : nullptr;
        if (mapHud == nullptr) {
            return nullptr;
        }
        // The recording HUD stays the map's delegate, so that what the map
        // asks of its HUD is read back.
        map->setMapHud(mapHud);
        tick(1.0f);
        map->runner().paused = true;
        return map;
    }

    // The frame a sprite shows, among the names given; empty when none.
    static std::string frameOf(sg::SGSprite* sprite, const std::vector<std::string>& names)
    {
        sg::SGSpriteFrameCache* cache = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
        for (const std::string& name : names) {
            sg::SGSpriteFrame* frame = cache->spriteFrameByName(name.c_str());
            if (frame != nullptr && sprite->isFrameDisplayed(frame)) {
                return name;
            }
        }
        return std::string();
    }
    // The sprites of a parent standing at a point.
    static std::vector<sg::SGSprite*> spritesAt(sg::SGNode* parent, float x, float y)
    {
        std::vector<sg::SGSprite*> found;
        sg::SGArray* children = parent != nullptr ? parent->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->getPosition().x == x && sprite->getPosition().y == y) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    // The frames shown at a point of the map batch, among the names given.
    static std::vector<std::string> framesAt(KVRegionMapScene* map, float x, float y,
                                             const std::vector<std::string>& names)
    {
        std::vector<std::string> frames;
        for (sg::SGSprite* sprite : spritesAt(map->getMapBatch(), x, y)) {
            frames.push_back(frameOf(sprite, names));
        }
        return frames;
    }
    static int countFrame(KVRegionMapScene* map, const std::string& name)
    {
        int n = 0;
        sg::SGArray* children = map->getMapBatch()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            n += sprite != nullptr && !frameOf(sprite, {name}).empty() ? 1 : 0;
        }
        return n;
    }
    std::vector<int> servedTypes() const
    {
        std::vector<int> types;
        for (const MapAction& a : turns.served) {
            types.push_back(a.type);
        }
        return types;
    }

    StoryTurns turns;
    RecordingHud hud;
    int ship = 0;
    int quadrantId = 0;
};

}  // namespace maptest
