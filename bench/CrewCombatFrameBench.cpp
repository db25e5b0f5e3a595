// The busiest crew-combat frame: eight figures animating with effect loops on
// every one, a grenade thrown with its blast, blood and a particle burst,
// floating numbers and the log panel open; the scene's step clock and every
// running action and update of its nodes. CPU time per frame, headless; it
// needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "common/BenchGLSession.h"
#include "common/BenchWritableFolder.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEOptionModel.h"
#include "nodes/SGScene.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"

namespace {

// The smallest host the fight can run on: it answers the scene's questions from four plain
// pointers. It owns none of them, so the benchmark must keep the objects alive for as long as the
// fight uses the host.
class CrewBenchHost : public KVRegionMap {
public:
    // Makes a new rank on each call with just the faction id set; the save is not asked, so the
    // other values are those that create() gives.
    KVECharacterRankModel* getCharacterRank(int factionId) override
    {
        KVECharacterRankModel* rank = KVECharacterRankModel::create();
        rank->setFactionId(factionId);
        return rank;
    }
    // Does nothing, so the fight cannot move the ship on the map.
    void travelToWaypoint(bool) override {}
    KVMapShipSprite* getShipFigure() override { return figure; }
    CCGDataDb* getStaticData() override { return data; }
    CCGGameDb* getGameDb() override { return save; }
    KV2GameDataModel* getGameData() override { return gameData; }
    KV2CoreDb* getCoreDb() override { return nullptr; }
    // The benchmark sets these four before it creates the fight; until then the getters return
    // null.
    KVMapShipSprite* figure = nullptr;
    CCGDataDb* data = nullptr;
    CCGGameDb* save = nullptr;
    KV2GameDataModel* gameData = nullptr;
};

// Inserts a fighter in two steps, because the crew row needs the id that the character row gets.
// The returned id is the one the combat row must name as its gameCharacterId.
int addCrewBenchMember(CCGGameDb& db, int shipId, int crewType, int index)
{
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(2);
    character->setHealth(60);
    character->setSpirit(80);
    character->setLevel(4);
    const int characterId = db.insertCharacter(character);
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(characterId);
    member->setGameShipId(shipId);
    member->setCrewTypeId(crewType);
    member->setDisplayName("Fighter " + std::to_string(index));
    member->setJobType(12);
    member->setAttFortitude(20);
    member->setAttResilience(12);
    member->setAttWisdom(14);
    member->setAttQuickness(14);
    // Alternates two faces, so both occur on each side: index 4 gets 20 and index 5 gets 120.
    member->setFaceId(index % 2 == 0 ? 20 : 120);
    gamedb::insertGameCharacter(db, member);
    return characterId;
}

void crewCombatFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("crew-combat-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    CCGDataDb data;
    data.openDatabase(false);
    {
        CCGMapDb map;
        map.openDatabase(1, 2);
        map.closeDatabase();
    }
    CCGGameDb db;
    db.openGameDatabase(1, 1);
    CppSQLite3DB* sql = db.getDb();
    sql->execDML("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 600, 1);");
    sql->execDML("INSERT INTO GameConfig (_id, hostileIndex, combatScale, crewCombatScale) VALUES (1, 1.0, 1.0, 1.0);");
    const int ship = gamedb::createShipDatabase(db, 1, 4, 4, "Bench");
    gamedb::updateShipActive(db, ship);
    const int enemy = gamedb::createShipDatabase(db, 2, 5, 4, "Raider");
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setCombatShipId(enemy);
    pending->setCombatTurn(1);
    // The id from the insert is written back into the model, because the combat rows and the
    // delegate below refer to the fight by it.
    pending->setId(gamedb::insertGameCombatPending(db, pending));
    for (int i = 0; i < 8; ++i) {
        // Indexes 0 to 3 are our crew and 4 to 7 the enemy's, each filling slots 0 to 3. Index 0
        // becomes crew type 1 in our slot 0 with player id -1; index 5 becomes crew type 3 in the
        // enemy's slot 1 with player id 1.
        const bool ours = i < 4;
        const int id = addCrewBenchMember(db, ours ? ship : enemy, i % 4 == 0 ? 1 : 3, i);
        KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
        row->setGameCombatPendingId(pending->getId());
        row->setCombatType(2);
        row->setGameCharacterId(id);
        row->setCharacterPlayerId(ours ? -1 : 1);
        row->setSlot(i % 4);
        row->setInitScore(-1);
        gamedb::insertGameCombatCharacter(db, row);
    }

    // Needed as an argument of the next call; nothing below reads it.
    int dieSides = 0;
    KVMapShipSprite* figure = setUpShipFigureRows(db, data, 600, 96, 64, dieSides);
    // The host keeps a bare pointer to the figure, so this reference is what holds it until the
    // fight is over. The same goes for gameData below.
    figure->retain();
    KV2GameDataModel* gameData = gamedb::readGameDataModel2(db, 1);
    gameData->retain();
    auto host = std::make_unique<CrewBenchHost>();
    host->figure = figure;
    host->data = &data;
    host->save = &db;
    host->gameData = gameData;
    {
        KVCombatDelegate delegate;
        // The delegate must know its fight before the scene is created, as create() is handed its
        // address.
        delegate.setCombatPendingId(pending->getId());
        delegate.setCombatPending(pending);
        // A fixed state, set before the fight is built, lets code that draws from this generator
        // get the same sequence in each run, which keeps the results comparable.
        setRandomState(7);
        sg::SGScene* scene = sg::SGScene::create();
        KVCombatCrew* combat = KVCombatCrew::create(&delegate, host.get());
        // No early return here: the failure falls through to the releases and closes at the end,
        // which the successful path shares.
        if (combat == nullptr) {
            state.SkipWithError("the crew-combat scene could not be built");
        } else {
            scene->addChild(combat);
            scene->onEnter();
            scene->onEnterTransitionDidFinish();
            // Every figure idles with its effect loops playing.
            sg::SGArray* order = combat->getInitiativeOrder();
            for (unsigned i = 0; i < order->count(); ++i) {
                auto* fighter = static_cast<KVCombatCharacterSprite*>(order->objectAtIndex(i));
                // Two effects for each fighter, so eight fighters in the order carry sixteen
                // loops.
                combat->applyEffect(1500, 9, fighter);
                combat->applyEffect(1505, 9, fighter);
            }
            CombatCrewStep first;
            first.type = STEP_NEXT_ACTOR;
            // Called directly, not through the step queue, so the fight already has an acting
            // fighter when the first measured frame runs. The step has just its type set.
            combat->nextActor(first);
            // The log shown as a player shows it: its bound key.
            bool logShown = false;
            // Looks the key up by its action, so a changed binding still works. When several keys
            // are bound to the log, just the first one found is sent.
            for (const auto& [key, action] : combat->getKeyActions()) {
                if (action == kKeyCombatLog && !logShown) {
                    combat->keyReleased(key);
                    logShown = true;
                }
            }
            if (!logShown) {
                // The loop below is not entered.
                state.SkipWithError("no key opens the combat log");
            }
            for (int i = 0; i < 40; ++i) {
                // Forty lines fill the log, and the second argument runs through 0, 1 and 2 in
                // turn.
                combat->addLogLine("Rask fires at Ada Kell and hits for 7 damage.", i % 3);
            }
            // Our figure under key 0 throws at the enemy's under key 1. A missing figure leaves a
            // null pointer, which the loop tests before use.
            auto* thrower = dynamic_cast<KVCombatCharacterSprite*>(combat->getPlayerFigures()->objectForKey(0));
            auto* target = dynamic_cast<KVCombatCharacterSprite*>(combat->getEnemyFigures()->objectForKey(1));
            sg::SGScheduler* scheduler = director->getScheduler();
            int frame = 0;
            // The loop steps the scheduler but does not visit the scene, so drawing is not in the
            // measured time.
            for (auto _ : state) {
                sg::SGPoolManager::sharedPoolManager()->push();
                // Starts the grenade, blood, particles and number in frames 0, 120, 240 and so on,
                // which is every two seconds of game time at this step. The frames between carry
                // on what was started, so the result is an average over both kinds. Without both
                // figures and their skeletons the frames run on with no burst.
                if (frame % 120 == 0 && thrower != nullptr && target != nullptr && thrower->getSpineNode() != nullptr &&
                    target->getSpineNode() != nullptr) {
                    combat->throwGrenade(thrower->getSpineNode(), target->getNodePosition());
                    combat->spawnBloodSplash(target->getSpineNode(), "Torso_mesh_bone3", false);
                    combat->spawnParticleEffect("peffs/peffect_healing.plist", target->getNodePosition(), 15, 1.0f,
                                                0.0f);
                    combat->showFloatingText("fonts/font_kv2_numbers_red.fnt", combat->figureTextPoint(target), "-7",
                                             -10.0f);
                }
                // Starts at 0 whenever the library calls this function again with another
                // iteration count, so even a short run has one burst in its first frame.
                ++frame;
                scheduler->update(1.0f / 60.0f);
                sg::SGPoolManager::sharedPoolManager()->pop();
            }
            // The scene is left while the delegate and the host it was created with still exist;
            // the delegate ends with this block.
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
    }
    // Gives back the references taken above. The databases close last, because the figure and the
    // game data were set up from them.
    figure->release();
    gameData->release();
    host.reset();
    db.closeDatabase();
    data.closeDatabase();
}

BENCHMARK(crewCombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
