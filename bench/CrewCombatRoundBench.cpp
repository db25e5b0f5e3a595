// One crew-combat round resolved headless: eight combatants, each winding up
// and striking once with an area attack on the other side's two front
// places, in fast combat with the animations off; the save's commit is not
// part of it (the fight runs inside the save's open transaction), nor the
// seconds between rounds in which the effects burn out. CPU time per round;
// it needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "common/BenchGLSession.h"
#include "common/BenchIterations.h"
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
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"

namespace {

// Supplies the fight with its figure, databases and game data through borrowed pointers, which the
// benchmark sets and keeps alive. Apart from the empty commit, it answers as plainly as possible.
class CrewRoundHost : public KVRegionMap {
public:
    // Builds a rank with nothing but the faction id set, so a question about rank costs no
    // database read in the measured round.
    KVECharacterRankModel* getCharacterRank(int factionId) override
    {
        KVECharacterRankModel* rank = KVECharacterRankModel::create();
        rank->setFactionId(factionId);
        return rank;
    }
    void travelToWaypoint(bool) override {}
    // Left empty so that a commit asked for by the fight does not end the open transaction; the
    // cost of writing the save stays out of the round.
    void commitSaveTransaction() override {}
    KVMapShipSprite* getShipFigure() override { return figure; }
    CCGDataDb* getStaticData() override { return data; }
    CCGGameDb* getGameDb() override { return save; }
    KV2GameDataModel* getGameData() override { return gameData; }
    KV2CoreDb* getCoreDb() override { return nullptr; }
    // Must be set before the fight is created, because the getters above return them as they are,
    // null included.
    KVMapShipSprite* figure = nullptr;
    CCGDataDb* data = nullptr;
    CCGGameDb* save = nullptr;
    KV2GameDataModel* gameData = nullptr;
};

// Adds one fighter to the given ship and returns the id of its character row. That row goes in
// first, since the crew row carries its id; the combat row made by the caller uses the same id.
int addCrewRoundMember(CCGGameDb& db, int shipId, int crewType, int index)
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
    // Even indexes get one face and odd ones the other, so each side of four has two of both.
    member->setFaceId(index % 2 == 0 ? 20 : 120);
    gamedb::insertGameCharacter(db, member);
    return characterId;
}

void crewCombatRound(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    // Prepared before the databases are opened, because the inserts below use fixed ids and need
    // an empty save.
    sgbench::freshWritableFolder("crew-combat-round-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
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
    // Stores the new row's id in the model; the combat rows and the delegate take it from there.
    pending->setId(gamedb::insertGameCombatPending(db, pending));
    for (int i = 0; i < 8; ++i) {
        // The first four fighters are ours and the last four the enemy's. Index 4, for example,
        // joins the enemy ship as crew type 1 in slot 0 with player id 1, and index 3 joins ours
        // as crew type 3 in slot 3 with player id -1.
        const bool ours = i < 4;
        const int id = addCrewRoundMember(db, ours ? ship : enemy, i % 4 == 0 ? 1 : 3, i);
        KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
        row->setGameCombatPendingId(pending->getId());
        row->setCombatType(2);
        row->setGameCharacterId(id);
        // The loop below tells the sides apart by this value, so 1 must remain the enemy's.
        row->setCharacterPlayerId(ours ? -1 : 1);
        row->setSlot(i % 4);
        row->setInitScore(-1);
        gamedb::insertGameCombatCharacter(db, row);
    }
    // The call takes it as an argument; the benchmark makes no use of the value.
    int dieSides = 0;
    KVMapShipSprite* figure = setUpShipFigureRows(db, data, 600, 96, 64, dieSides);
    // Holds the figure for the host, which stores a bare pointer, until the release after the
    // fight.
    figure->retain();
    KV2GameDataModel* gameData = gamedb::readGameDataModel2(db, 1);
    gameData->retain();
    auto host = std::make_unique<CrewRoundHost>();
    host->figure = figure;
    host->data = &data;
    host->save = &db;
    host->gameData = gameData;
    // Set before create(), so the scene finds the fast mode from its first step.
    host->fastCrewCombat = true;
    {
        KVCombatDelegate delegate;
        delegate.setCombatPendingId(pending->getId());
        delegate.setCombatPending(pending);
        // Seeds the generator before the fight is built, so that repeated runs draw the same
        // sequence and do comparable work.
        setRandomState(7);
        sg::SGScene* scene = nullptr;
        KVCombatCrew* combat = KVCombatCrew::create(&delegate, host.get());
        if (combat == nullptr) {
            state.SkipWithError("the crew-combat scene could not be built");
        } else {
            // A reference of the benchmark's own, besides the scene's, given back at the end after
            // the scene has been released.
            combat->retain();
            // On a running scene, so that the strikes' effects burn out
            // between rounds as they do in a fight.
            scene = sg::SGScene::create();
            scene->retain();
            scene->addChild(combat);
            scene->onEnter();
            scene->onEnterTransitionDidFinish();
            // SQLite does not nest transactions, so this statement fails when one is already open.
            // In both cases the rounds then write inside a single transaction, without a commit
            // for each statement.
            try {
                sql->execDML("begin transaction;");
            } catch (...) {
                // The save already keeps its transaction open.
            }
            // Talent and weapon are read once, before the loop, so their queries are not measured.
            // They also belong to a pool outside the loop's, so the pop after each round leaves
            // them alive for the next.
            KVETalentModel* burst = data.readTalent(1510);
            KVEWeaponModel* carbine = data.readWeapon(2);
            sg::SGArray* order = combat->getInitiativeOrder();
            for (auto _ : state) {
                sg::SGPoolManager::sharedPoolManager()->push();
                // One pass through the initiative order is one round: each fighter in it attacks
                // once, whatever the outcome of the attacks before.
                for (unsigned i = 0; i < order->count(); ++i) {
                    auto* attacker = static_cast<KVCombatCharacterSprite*>(order->objectAtIndex(i));
                    KVEGameCharacterModel* model = attacker->getCharacterModel();
                    model->setWeapon1(carbine);
                    // Brings the attacker back to the same health on its turn, as is done for the
                    // target below. Damage therefore does not add up over thousands of rounds
                    // until fighters fall and the work changes.
                    model->setHealth(500);
                    model->setInitScore(20);
                    // The side has the opposite sign of the player id. An enemy with id 1 gets
                    // side -1 and aims at our figures; one of ours with id -1 gets side 1 and aims
                    // at the enemy's.
                    const int side = model->getCharacterPlayerId() == 1 ? -1 : 1;
                    sg::SGDictionary* foes = side == 1 ? combat->getEnemyFigures() : combat->getPlayerFigures();
                    auto* target = dynamic_cast<KVCombatCharacterSprite*>(foes->objectForKey(0));
                    // With no figure under key 0 this fighter's attack is left out, and the round
                    // goes on with the next one.
                    if (target == nullptr) {
                        continue;
                    }
                    target->getCharacterModel()->setHealth(500);
                    // Steps left from earlier, such as those queued by the scheduler ticks between
                    // rounds, could otherwise lie on top and be taken for this attack's strike.
                    while (!combat->getStepQueue().empty()) {
                        combat->getStepQueue().pop();
                    }
                    CombatCrewStep step;
                    step.type = STEP_ATTACK_BEGIN;
                    step.actor = attacker;
                    step.target = target;
                    step.talent = burst;
                    step.side = side;
                    // Serving the begin step does the wind-up and queues the strike, which is
                    // fetched from the queue below instead of waiting for the scene's clock to
                    // reach it.
                    combat->serveStep(step);
                    // Clears the pause after a served step, so that the strike does not start from
                    // a paused fight.
                    combat->setPaused(0);
                    // Copied out before pop() removes it from the queue.
                    CombatCrewStep strike = combat->getStepQueue().top();
                    combat->getStepQueue().pop();
                    combat->serveStep(strike);
                    combat->setPaused(0);
                    // What the strike queued in turn is dropped from both queues, so the measured
                    // work stays at one wind-up and one strike for each fighter, and the next
                    // fighter starts with nothing pending.
                    while (!combat->getStepQueue().empty()) {
                        combat->getStepQueue().pop();
                    }
                    while (!combat->getUrgentStepQueue().empty()) {
                        combat->getUrgentStepQueue().pop();
                    }
                }
                // Stops the actions running on the fight's own node, so they do not carry over
                // into the next round.
                combat->stopAllActions();
                // Still inside the timing, so releasing the round's temporary objects counts as
                // part of the round.
                sg::SGPoolManager::sharedPoolManager()->pop();
                // Rounds lie seconds apart in a fight: the strikes' effects
                // burn out and go back to the pool before the next one.
                state.PauseTiming();
                // Four steps of 2 seconds advance the game by 8 seconds in little real time. The
                // clock is paused around them, so none of this enters the result.
                for (int tick = 0; tick < 4; ++tick) {
                    sg::SGDirector::sharedDirector()->getScheduler()->update(2.0f);
                }
                state.ResumeTiming();
            }
            // The scene is left and released before the benchmark gives up its own reference to
            // the fight, all while the delegate and the host still exist.
            scene->onExit();
            scene->release();
            combat->release();
        }
    }
    figure->release();
    gameData->release();
    // The host goes after the fight that used it and before the databases it points to are closed.
    host.reset();
    db.closeDatabase();
    data.closeDatabase();
}

BENCHMARK(crewCombatRound)->Apply(sgbench::iterationsFromEnvironment)->Unit(benchmark::kMicrosecond);

}  // namespace
