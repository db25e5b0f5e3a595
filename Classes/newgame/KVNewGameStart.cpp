// The order of a new game's start, its profile rows, its game record and its
// starting position in the chosen galaxy.
#include "newgame/KVNewGameStart.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "db/DbFiles.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/MapData.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/Zones.h"
#include "services/KVCaptainFiles.h"
#include "services/KVEOptionsDelegate.h"
#include "services/KVRefusalWords.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEGameConfigModel.h"
#include "models/profile/KVEGameDataModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/world/KVEGameKnownPlanetModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/profile/KVNewGameDifficultyModel.h"

namespace {

// Zone type that is passed over both when the leading zone is read and when a planet's first zone
// is tested as the outlying one.
constexpr int kStartWilderness = 9;
// Room for a new save and its journal, with a margin.
constexpr std::uintmax_t kNewSaveBytes = 1024 * 1024;
// Added to the starting money with the starter pack. At 2500 per difficulty level it makes up for
// two levels.
constexpr int kStartStarterBonus = 5000;
// Options the start remembers for the next captain.
constexpr int kStartOptionFaction = 16;
constexpr int kStartOptionDifficulty = 17;
// This option and the manual talents option are stored as 1 for on and -1 for off, not as 0.
constexpr int kStartOptionSkipIntro = 18;
constexpr int kStartOptionManualTalents = 22;
// Game states of the starting position.
constexpr int kStartStateRegion = 20;
constexpr int kStartStatePlanet = 21;
constexpr int kStartStateZone = 22;
constexpr int kStartStateOutlying = 5040;

// Factions that end the neighbour walk as soon as one is picked, whatever smaller faction number
// might still follow.
bool startIsPreferredRival(int factionId) { return factionId == 1 || factionId == 3 || factionId == 6; }

// Used while cleaning up after a failed start, so it swallows its own errors. A throw from here
// would skip the file removal and the profile rollback that follow in run().
void startRollbackQuietly(CppSQLite3DB* db)
{
    try {
        // Outside autocommit a transaction is open. Without one, SQLite would answer the rollback
        // with an error.
        if (db != nullptr && db->isOpen() && !db->isAutoCommit()) {
            db->execDML("rollback transaction");
        }
    } catch (...) {
    }
}

}  // namespace

// The pointers are kept but not owned. choices.captain must be set, since run() uses it at once,
// while the difficulty, profession, map model and options may be null.
KVNewGameStart::KVNewGameStart(KV2CoreDb* core, CCGDataDb* data, KVEOptionsDelegate* options,
                               KVNewGameStartChoices choices)
    : m_core(core), m_data(data), m_options(options), m_choices(std::move(choices))
{
    // The default writer, which setTraitWriter can replace before run().
    m_traitWriter = &KVNewGameStart::writeStartingTraits;
}

// run() sets m_save back to null on success and after each failure it catches, so this frees a
// save only when an exception of another kind left run() early.
KVNewGameStart::~KVNewGameStart() { delete m_save; }

int KVNewGameStart::startingMoney(int unspentShipCredits, int difficultyLevel, int starterBonus)
{
    // The cast drops the fraction before the other terms are applied. With 1234 credits unspent,
    // 20246.8 becomes 20246; at level 3 without a bonus the result is 20246 - 7500 = 12746.
    const int base = static_cast<int>(static_cast<double>(unspentShipCredits) * 0.2 + 20000.0);
    return base - 2500 * difficultyLevel + starterBonus;
}

void KVNewGameStart::step(const char* name)
{
    // Calling an empty std::function throws, so an unset hook has to be skipped. What a set hook
    // throws passes on to run() and fails the start there.
    if (m_stepHook) {
        m_stepHook(name);
    }
}

KVNewGameStart::Outcome KVNewGameStart::run()
{
    Outcome outcome;
    KVEGameNewCharacterModel* captain = m_choices.captain;
    // Kept because writeProfileRows lowers this priority by one for the starter pack. Without the
    // restore at the end, each failed attempt would cost the captain another point.
    const int experiencePriority = captain->getExperiencePriority();
    CppSQLite3DB* profile = m_core->getDb();
    // The profile rows are written as one step of the profile, kept only
    // once the save is complete: a failure leaves the previous active game
    // active and no half-made career.
    std::optional<KVESavepoint> profileStep;
    try {
        // Opened inside the try so that a failure to open it is reported like the others. The
        // optional itself lives outside, so leaving the try does not undo the profile before the
        // cleanup below has run.
        profileStep.emplace(*profile, "new_game_profile");
        writeProfileRows();
        buildSave();
        // Called before the release, so a hook that throws here still undoes the profile rows and
        // removes the finished save file.
        step("saveCommitted");
        profileStep->release();
        outcome.started = true;
        outcome.gameId = m_gameId;
        return outcome;
    } catch (const KVNewGameStartRefused& refused) {
        outcome.message = refused.what();
        outcome.byRule = true;
    } catch (const std::exception& failure) {
        outcome.message = "The new game could not be created.";
        std::fprintf(stderr, "new game start failed: %s\n", failure.what());
        const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure);
        if (error != nullptr && dbfiles::isDiskFull(*error)) {
            // Named before the half-made files go: the save's folder is the
            // one to free, and a whole save is what must fit.
            outcome.message += " " + dbfiles::diskFullNotice(
                                         m_gameId > 0 ? CCGGameDb::gameDatabasePath(m_gameId) : m_core->getDbPath(),
                                         kNewSaveBytes);
        } else {
            // The file that refused, the profile's or the save's, and its
            // own words.
            outcome.message = refusalwords::refused(outcome.message, failure);
        }
    }
    // Still set only when buildSave failed part way. The save is rolled back, closed and deleted
    // before its files are removed below, and the observer gets null so that it does not hold a
    // deleted object.
    if (m_save != nullptr) {
        startRollbackQuietly(m_save->getDb());
        try {
            m_save->closeDatabase();
        } catch (...) {
        }
        delete m_save;
        m_save = nullptr;
        if (m_saveObserver) {
            m_saveObserver(nullptr);
        }
    }
    // The id is still -1 if the failure came before the Games row was inserted, and then there are
    // no files to remove. After a failure in the hook m_save is already null, but the files exist
    // and go here.
    if (m_gameId > 0) {
        captainfiles::removeCaptainFiles(m_gameId);
    }
    // Undone once the save's files are gone.
    profileStep.reset();
    // The option rows went back with the profile: the screen's copies must
    // not keep ids or values of rows that no longer exist.
    if (m_options != nullptr) {
        // Has to follow the rollback above, or the screen would load the option values that are
        // being undone.
        m_options->loadOptions(m_core, kOptionGroupGame);
    }
    captain->setPriority(KVEGameNewCharacterModel::kExperience, experiencePriority);
    // Cleared last, as the disk full notice and the file removal above both need the id.
    m_gameId = -1;
    return outcome;
}

// Runs before buildSave because the id of the new Games row names the save database. It also sets
// m_starterBonus, which writeGameRecord reads later.
void KVNewGameStart::writeProfileRows()
{
    KVNewGameDifficultyModel* difficulty = m_choices.difficulty;
    const int level = difficulty != nullptr ? difficulty->getDifficult() : 0;
    // Counted before the insert below; afterwards the new game itself would count as an earlier
    // one.
    const bool hadGames = m_core->countGames() > 0;

    m_core->deactivateGames();
    if (m_options != nullptr) {
        // Level 0, which also stands for no difficulty chosen, is not written, so the remembered
        // level stays as it was.
        if (level != 0) {
            m_options->writeOption(m_core, kStartOptionDifficulty, level);
        }
        m_options->writeOption(m_core, kStartOptionFaction, m_choices.factionId);
        if (hadGames) {
            m_options->writeOption(m_core, kStartOptionSkipIntro, m_choices.skipIntro ? 1 : -1);
        }
        m_options->writeOption(m_core, kStartOptionManualTalents, m_choices.manualTalents ? 1 : -1);
    }
    // The intro can be skipped only when the profile already had a game. For a first game the
    // choice is ignored and the option is not written either.
    m_introSkipped = hadGames && m_choices.skipIntro;

    KVEGameNewCharacterModel* captain = m_choices.captain;
    m_starterBonus = 0;
    if (m_choices.starterPack) {
        // The starter pack costs one point of experience priority. The change is made on the
        // shared captain object, not on a copy, which is why run() restores it on failure.
        captain->setPriority(KVEGameNewCharacterModel::kExperience, captain->getExperiencePriority() - 1);
        m_starterBonus = kStartStarterBonus;
    }

    char setup2[32];
    // The profession config's id is stored as text, with "-1" when no profession config was given.
    std::snprintf(setup2, sizeof setup2, "%d",
                  m_choices.professionConfig != nullptr ? m_choices.professionConfig->getId() : -1);
    // Never the id of a save (or slot copy) on disk, whatever the profile says.
    m_core->keepNewIdsPastFilesOnDisk();
    // The appearance key stored here is provisional: buildSave replaces the setup once the captain
    // exists in the save.
    m_gameId = m_core->insertGame(level, m_choices.headId, 1, m_choices.mapId, kStartTurn, m_choices.captainName,
                                  m_choices.appearanceKey, setup2);

    KVECoreDataModel* summary = KVECoreDataModel::create();
    // Same id as the Games row, which ties the two rows together.
    summary->setId(m_gameId);
    summary->setLevel(captain->getCaptainLevel());
    summary->setFactionId(m_choices.factionId);
    KVEShipTypeModel* ship = captain->getShip();
    // A captain without a ship gets ship id -1 and an empty ship name.
    summary->setShipId(ship != nullptr ? ship->getId() : -1);
    summary->setTurn(kStartTurn);
    summary->setStatus(0);
    summary->setShipName(ship != nullptr ? ship->getShipTypeName() : "");
    m_core->insertCoreData(summary);
}

void KVNewGameStart::buildSave()
{
    // A file left under this id by an earlier career is never reused.
    captainfiles::removeCaptainFiles(m_gameId);
    // Held in the member rather than a local, so that run() can roll back, close and delete it
    // when a step below throws.
    m_save = new CCGGameDb();
    if (m_saveObserver) {
        m_saveObserver(m_save);
    }
    m_save->openGameDatabase(m_gameId, m_choices.mapId);
    CppSQLite3DB* db = m_save->getDb();
    {
        // The new game is built as a phase of its own, in one transaction.
        const CppSQLite3DB::WriteScope building(*db);
        // Begins a transaction only if none is open yet; the check before the commit matches it.
        if (db->isAutoCommit()) {
            db->execDML("begin transaction");
        }
        // Comes first because it can refuse the faction, and because writeGameRecord needs the
        // position it fills.
        findStartingPosition();
        writeGameRecord();
        writeShipAndCrew();
        prepareContactLists();
        writeStory();
        writeStartingContacts();
        writeFactionsAndConflicts();
        // The saved captain's figure is the captain's own as the game arms
        // him, not the profession's weapon the profile screen stood him with.
        m_core->updateGameSetup(m_gameId, captainfiles::captainFigure(*m_save, m_data));
        if (!db->isAutoCommit()) {
            db->execDML("commit transaction");
        }
    }
    // Closed before run() reports the save as committed, and the observer is told that the pointer
    // is gone.
    m_save->closeDatabase();
    delete m_save;
    m_save = nullptr;
    if (m_saveObserver) {
        m_saveObserver(nullptr);
    }
}

// Needs the quadrant from findStartingPosition and the bonus from writeProfileRows. Without a
// difficulty the level counts as 0 and the scales keep the defaults of the model.
void KVNewGameStart::writeGameRecord()
{
    KVNewGameDifficultyModel* difficulty = m_choices.difficulty;
    const int level = difficulty != nullptr ? difficulty->getDifficult() : 0;
    KVEGameDataModel* record = KVEGameDataModel::create();
    record->setRegionId(m_position.quadrantId);
    record->setTileX(0);
    record->setTileY(0);
    record->setMoney(startingMoney(m_choices.captain->getUnspentShipCredits(), level, m_starterBonus));
    record->setDifficult(level);
    record->setGameTitle(m_choices.captainName);
    record->setCharacterId(m_choices.headId);
    record->setCurrentCharacterId(m_choices.headId);
    record->setTurn(kStartTurn);
    if (difficulty != nullptr) {
        record->setGoldScale(difficulty->getGoldScale());
        record->setXpScale(difficulty->getXpScale());
        record->setLvlScale(difficulty->getLvlScale());
    }
    // Inserted before the config is made, since the config takes over the id this insert returns.
    record->setId(m_save->insertGameData(record));

    KVEGameConfigModel* config = KVEGameConfigModel::create();
    config->setId(record->getId());
    if (difficulty != nullptr) {
        config->setBaseDeathChance(difficulty->getBaseDeathChance());
        config->setDefeatMode(difficulty->getDefeatMode());
        config->setHostileIndex(difficulty->getHostileIndex());
        config->setCombatScale(difficulty->getCombatScale());
        config->setCrewCombatScale(difficulty->getCrewCombatScale());
    }
    config->setId(gamedb::insertGameConfig(*m_save, config));

    // Without a map model the save keeps the map data it was opened with.
    if (m_choices.mapModel != nullptr) {
        gamedb::updateMapId(*m_save, m_choices.mapModel->getId(), m_choices.mapModel->getMapSeed());
    }
}

// Fills m_position in order of dependence: quadrant, region, leading zone, starting zone, planet
// and tile, then the outlying zone. Both refusals come before the first insert.
void KVNewGameStart::findStartingPosition()
{
    const int faction = m_choices.factionId;
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantStarter(*m_save, faction);
    // An id of 0 or less is treated like null, as a model without a row behind it. The same test
    // is applied to the zones, planet and world below.
    if (quadrant == nullptr || quadrant->getId() <= 0) {
        throw KVNewGameStartRefused("This faction has no safe starting quadrant on this map. Choose another faction.");
    }
    m_position.quadrantId = quadrant->getId();
    m_position.regionId = quadrant->getRegionId();
    const int region = m_position.regionId;

    KVEMapZoneModel* leading =
        gamedb::readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(*m_save, kStartWilderness, region, faction);
    if (leading == nullptr || leading->getId() <= 0) {
        throw KVNewGameStartRefused("This faction has no starting zone on this map. Choose another faction.");
    }
    m_position.leadingZone = leading;
    // Leaves out the leading zone's type, so the captain starts in a zone of another type where
    // the region has one.
    KVEMapZoneModel* starting =
        gamedb::readMapZoneBestByNotTypeRandomInRegion(*m_save, leading->getZoneType(), region, faction);
    // A region whose zones are all of one type starts in the leading zone.
    if (starting == nullptr || starting->getId() <= 0) {
        starting = leading;
    }
    m_position.startingZone = starting;
    m_position.startingPlanetId = starting->getPlanetId();
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*m_save, starting->getPlanetId());
    // If the planet or its world is not found the start still goes on, with the tile left at 0, 0.
    if (planet != nullptr && planet->getId() > 0) {
        KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*m_save, region, planet->getWorldId());
        if (world != nullptr && world->getId() > 0) {
            m_position.tileX = world->getTileX();
            m_position.tileY = world->getTileY();
        }
    }
    // Needs the region, the leading zone and the starting planet set above.
    m_position.outlyingZone = findOutlyingZone();

    m_save->insertGameState(kStartStateRegion, region);
    m_save->insertGameState(kStartStatePlanet, m_position.startingPlanetId);
    KVEGameKnownPlanetModel* known = KVEGameKnownPlanetModel::create();
    known->setPlanetId(m_position.startingPlanetId);
    known->setTurnCreated(0);
    gamedb::insertGameKnownPlanet(*m_save, known);
    m_save->insertGameState(kStartStateZone, starting->getId());
    // The outlying zone cannot be null here, since the search falls back to the starting zone.
    m_save->insertGameState(kStartStateOutlying, m_position.outlyingZone->getId());
}

// Looks for a zone away from both the starting and the leading planet: up to 40 random planets of
// the region first, then all of its planets in order.
KVEMapZoneModel* KVNewGameStart::findOutlyingZone()
{
    const int leadingPlanet = m_position.leadingZone->getPlanetId();
    const int startingPlanet = m_position.startingPlanetId;
    auto firstZoneIfOutlying = [&](KVEMapPlanetModel* planet) -> KVEMapZoneModel* {
        if (planet == nullptr || planet->getId() <= 0 || planet->getId() == startingPlanet) {
            return nullptr;
        }
        sg::SGArray* zones = gamedb::readMapZonesByPlanet(*m_save, planet->getId());
        if (zones == nullptr || zones->count() == 0) {
            return nullptr;
        }
        // Only the first zone of a planet is tested. A planet whose first zone is of type 9 is
        // passed over even if its other zones would do.
        auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(0));
        if (zone->getZoneType() == kStartWilderness || zone->getPlanetId() == leadingPlanet) {
            return nullptr;
        }
        return zone;
    };
    for (int attempt = 0; attempt < kOutlyingZoneTries; ++attempt) {
        if (KVEMapZoneModel* zone =
                firstZoneIfOutlying(gamedb::readMapPlanetRandomByRegion(*m_save, m_position.regionId))) {
            return zone;
        }
    }
    // The random picks missed: the first qualifying planet in order, and in a
    // region without one the starting zone itself.
    sg::SGArray* planets = gamedb::readMapPlanetsByRegion(*m_save, m_position.regionId);
    // Random picks can repeat and miss planets, so this pass settles whether the region has a
    // qualifying planet at all.
    for (unsigned int i = 0; planets != nullptr && i < planets->count(); ++i) {
        if (KVEMapZoneModel* zone = firstZoneIfOutlying(static_cast<KVEMapPlanetModel*>(planets->objectAtIndex(i)))) {
            return zone;
        }
    }
    return m_position.startingZone;
}

// Example for a captain of faction 2, all neighbours having a best zone and two zones: faction 5
// is taken first, 4 replaces it as the smaller number, then 6 replaces 4 as a preferred rival and
// ends the walk.
KVNewGameStart::RivalPick KVNewGameStart::walkRivalNeighbours(const std::vector<RivalNeighbour>& neighbours,
                                                              int captainFaction)
{
    RivalPick pick;
    for (const RivalNeighbour& neighbour : neighbours) {
        const int faction = neighbour.factionId;
        // A rival needs at least two zones in the region, so a faction with a single zone does not
        // qualify even if that zone is its best.
        const bool qualifies = neighbour.hasBestZone && neighbour.zoneCount > 1;
        bool generalTest = false;
        // A region of -1 means no pick yet. The first qualifying neighbour of another faction is
        // then taken, whatever its number.
        if (pick.regionId == -1) {
            if (faction != captainFaction) {
                if (qualifies) {
                    pick = {neighbour.regionId, faction};
                }
            } else {
                generalTest = true;
            }
        } else if (faction != captainFaction && startIsPreferredRival(faction)) {
            if (qualifies) {
                pick = {neighbour.regionId, faction};
            }
        } else {
            generalTest = true;
        }
        if (generalTest) {
            const bool enoughZones = neighbour.zoneCount > 1;
            // Before a pick exists the faction is -1, so no positive faction number can pass this
            // test.
            const bool factionFits = faction < pick.factionId && faction != captainFaction;
            if (enoughZones && factionFits) {
                if (neighbour.hasBestZone) {
                    pick = {neighbour.regionId, faction};
                }
            } else if (neighbours.size() == 1) {
                // Reached only when the sole neighbour belongs to the captain's faction. With
                // region 7 the result is region 7 and faction -1, so findRivalRegion goes on to
                // widen its search.
                pick.regionId = neighbour.regionId;
            }
        }
        if (startIsPreferredRival(pick.factionId)) {
            break;
        }
    }
    return pick;
}

// Needs findStartingPosition to have run, as it reads the starting quadrant and dereferences the
// leading zone. If no rival turns up, the faction stays -1 and the region stays what the neighbour
// walk left.
void KVNewGameStart::findRivalRegion()
{
    const int captainFaction = m_choices.factionId;
    const int startQuadrant = m_position.quadrantId;
    int& rivalRegion = m_position.rivalRegion;
    int& rivalFaction = m_position.rivalFaction;
    rivalRegion = -1;
    rivalFaction = -1;

    sg::SGArray* neighbours = gamedb::readMapQuadrantsConnectedTo(*m_save, startQuadrant);
    const unsigned int neighbourCount = neighbours != nullptr ? neighbours->count() : 0;
    std::vector<RivalNeighbour> seen;
    for (unsigned int i = 0; i < neighbourCount; ++i) {
        auto* quadrant = static_cast<KVEMapQuadrantModel*>(neighbours->objectAtIndex(i));
        RivalNeighbour neighbour;
        neighbour.factionId = quadrant->getFactionId();
        neighbour.regionId = quadrant->getRegionId();
        // Asks for the best zone of the faction that holds the neighbouring quadrant, not of the
        // captain's.
        KVEMapZoneModel* best = gamedb::readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(
            *m_save, kStartWilderness, neighbour.regionId, neighbour.factionId);
        neighbour.hasBestZone = best != nullptr && best->getId() != -1;
        neighbour.zoneCount = gamedb::countMapZoneByRegionAndFaction(*m_save, neighbour.regionId, neighbour.factionId);
        seen.push_back(neighbour);
    }
    const RivalPick pick = walkRivalNeighbours(seen, captainFaction);
    rivalRegion = pick.regionId;
    rivalFaction = pick.factionId;
    if (rivalFaction != -1) {
        return;
    }

    // Widening, breadth first. A quadrant already widened from is not
    // widened again, which ends the search in a galaxy without a rival.
    std::vector<KVEMapQuadrantModel*> queue;
    // The direct neighbours are examined again, now by the factions of their zones. A quadrant
    // held by the captain's faction can thus still yield a rival that has two zones in it.
    for (unsigned int i = 0; i < neighbourCount; ++i) {
        queue.push_back(static_cast<KVEMapQuadrantModel*>(neighbours->objectAtIndex(i)));
    }
    std::set<int> widened;
    const int leadingZone = m_position.leadingZone->getId();
    for (size_t index = 0; index < queue.size() && rivalFaction == -1; ++index) {
        KVEMapQuadrantModel* quadrant = queue[index];
        // Gates lead back, so the starting quadrant and quadrants already seen turn up in the
        // queue again. The insert both tests and marks a quadrant.
        if (quadrant->getId() == startQuadrant || !widened.insert(quadrant->getId()).second) {
            continue;
        }
        // Indexed by faction number, with slot 0 unused. The range check below keeps other faction
        // values from writing outside the array.
        int counts[10] = {0};
        sg::SGArray* zones = gamedb::readMapZonesOfQuadrant(*m_save, quadrant->getId());
        for (unsigned int z = 0; zones != nullptr && z < zones->count(); ++z) {
            auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(z));
            const int faction = zone->getFactionId();
            // Story zones and the leading zone do not count towards the two zones a rival needs.
            if (faction >= 1 && faction <= 9 && faction != captainFaction && zone->getZoneStoryId() == 0 &&
                zone->getId() != leadingZone) {
                ++counts[faction];
            }
        }
        // The lowest faction number with two zones wins, not the one with the most: counts of 2
        // for faction 4 and 5 for faction 7 give 4.
        for (int faction = 1; faction <= 9; ++faction) {
            if (faction != captainFaction && counts[faction] >= 2) {
                rivalFaction = faction;
                rivalRegion = quadrant->getRegionId();
                break;
            }
        }
        sg::SGArray* further = gamedb::readMapQuadrantsConnectedTo(*m_save, quadrant->getId());
        for (unsigned int n = 0; further != nullptr && n < further->count(); ++n) {
            // Appending while the loop runs is why it goes by index: push_back can move the
            // vector's storage and would invalidate iterators.
            queue.push_back(static_cast<KVEMapQuadrantModel*>(further->objectAtIndex(n)));
        }
    }
}
