#include "host/KVRegionMap.h"

#include "db/DbFiles.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/FigureRows.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "particles/SGParticleSystemQuad.h"
#include "services/KVRefusalWords.h"
#include "turn/KVTurnProcessor.h"

#include <sqlite3.h>

#include <set>
#include <utility>

namespace {

KVRegionMapSceneFactory::Factory& regionMapFactory()
{
    static KVRegionMapSceneFactory::Factory factory;
    return factory;
}

KVMemorialMaker::Factory& gameOverFactory()
{
    static KVMemorialMaker::Factory factory;
    return factory;
}

KVStatusScreens::Maker& statusMaker(KVStatusScreens::Screen screen)
{
    static KVStatusScreens::Maker shipStatus;
    static KVStatusScreens::Maker craftStatus;
    static KVStatusScreens::Maker dryDock;
    switch (screen) {
    case KVStatusScreens::Screen::ShipStatus: return shipStatus;
    case KVStatusScreens::Screen::SmallCraftStatus: return craftStatus;
    case KVStatusScreens::Screen::DryDock: break;
    }
    return dryDock;
}

KVStatusOpeners::Opener& statusOpener(KVStatusOpeners::Target target)
{
    static KVStatusOpeners::Opener galacticMap;
    (void)target;
    return galacticMap;
}

KVCrewListMaker::Factory& crewListFactory()
{
    static KVCrewListMaker::Factory factory;
    return factory;
}

}  // namespace

void KVRegionMap::registerRunningGame()
{
    s_runningGame = this;
    // What the profile refuses in play is told by the game being played.
    profilemirror::setRefusalTeller([](const std::string& text) {
        if (KVRegionMap* game = runningGame()) {
            game->tellProfileRefused(text);
        }
    });
}

int KVRegionMap::buildQuadrantPath(int quadrantId, int worldId, int startQuadrantId)
{
    KVTurnProcessor* turns = getTurnProcessor();
    return turns != nullptr ? turns->buildQuadrantPath(quadrantId, worldId, startQuadrantId) : -1;
}

void KVRegionMap::refreshShipCrewTotals()
{
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->refreshShipCrewTotals();
    }
}

void KVRegionMap::refreshCrewCondition()
{
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->refreshCrewCondition();
    }
}

void KVRegionMap::refreshShipState()
{
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->refreshShipState();
    }
}

namespace {
std::set<const KVRegionMap*>& liveMaps()
{
    static std::set<const KVRegionMap*> maps;
    return maps;
}
}  // namespace

KVRegionMap::KVRegionMap() { liveMaps().insert(this); }

KVRegionMap::~KVRegionMap() { liveMaps().erase(this); }

bool KVRegionMap::isLive(const KVRegionMap* map) { return map != nullptr && liveMaps().count(map) > 0; }

int KVRegionMap::localFactionId()
{
    KVEMapQuadrantModel* quadrant = getCurrentQuadrant();
    return quadrant != nullptr ? quadrant->getFactionId() : 0;
}

void KVRegionMap::noteShipFigureRead()
{
    CCGGameDb* db = getGameDb();
    m_figureReadAt = db != nullptr && db->getDb() != nullptr ? gamedb::shipFigureRowsStamp(*db->getDb()) : 0;
    m_figureReadTurn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    m_figureRead = true;
    m_figureCounted = false;
}

std::uint64_t KVRegionMap::followSave()
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr || db->getDb() == nullptr) {
        return 0;
    }
    const std::uint64_t stamp = gamedb::figureRowsStamp(*db->getDb());
    if (m_figureCounted && stamp == m_figureCountedAt && !m_figureAskedAgain) {
        return stamp;
    }
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    // The first ask comes with the map's own bar. A figure read from the
    // save stands as of its reading: what was written between the reading
    // and this ask counts now (a game made again from its save writes while
    // its map enters). A figure the map did not read stands as the count's
    // start, also at a note of 0 on a connection nothing counted was written
    // through yet.
    if (!m_figureCounted && !m_figureRead) {
        m_figureCountedAt = stamp;
        m_figureCountedTurn = turn;
        m_figureCounted = true;
        return stamp;
    }
    const std::uint64_t counted = m_figureCounted ? m_figureCountedAt : m_figureReadAt;
    const int countedTurn = m_figureCounted ? m_figureCountedTurn : m_figureReadTurn;
    m_figureCountedAt = stamp;
    m_figureCountedTurn = turn;
    m_figureCounted = true;
    // Money, standings and missions redraw the bars alone. The figure counts
    // again once its own rows were written or undone after its last count
    // (their note is then past it); a new date counts again only the crew's
    // condition, whose unpaid hands are counted against it.
    const bool rowsMoved = gamedb::shipFigureRowsStamp(*db->getDb()) > counted || std::exchange(m_figureAskedAgain, false);
    const bool dateMoved = turn != countedTurn;
    KVTurnProcessor* turns = getTurnProcessor();
    if (turns == nullptr || (!rowsMoved && !dateMoved)) {
        return stamp;
    }
    // The frame draws whatever the count left: a save that cannot be read
    // now keeps the last figures and is told in the log; a read another
    // program's lock keeps out (after the one wait a read makes) is told on
    // the map, and counted again once that box is closed. A full disk, or a
    // file of the save that takes no writes or is no file (something put at
    // its journal's name), goes on to the game's takers, which tell it and
    // stop the game;
    // either way the count is asked again only once the save has moved since
    // the failure (its undone step included), never at each frame.
    try {
        if (rowsMoved) {
            turns->refreshShipState();
            turns->refreshShipCrewTotals();
        }
        turns->refreshCrewCondition();
    } catch (const std::exception& failure) {
        m_figureCountedAt = gamedb::figureRowsStamp(*db->getDb());
        const auto* refused = dynamic_cast<const CppSQLite3Exception*>(&failure);
        if (refused != nullptr && (dbfiles::isDiskFull(*refused) || dbfiles::isFolderUnwritable(*refused))) {
            throw;
        }
        sg::SGLog("The ship figure could not be counted again from the save: %s", failure.what());
        if (refused != nullptr && (refused->errorCode() & 0xff) == SQLITE_BUSY) {
            const refusalwords::FileFailure met = refusalwords::classify(failure, db->getDb());
            tellFigureNotCounted("The ship's figures stand as they were last counted. " +
                                 refusalwords::couldNotBeReadOrWritten(met.whose, met.file,
                                                                       KVESaveRollbackWatch::reasonOf(failure)) +
                                 " They are counted again once this box is closed.");
        }
    }
    return m_figureCountedAt;
}

namespace {
std::string& regionMapFailure()
{
    static std::string failure;
    return failure;
}
std::string& regionMapFailureFile()
{
    static std::string file;
    return file;
}
}  // namespace

sg::SGScene* KVRegionMapSceneFactory::create()
{
    regionMapFailure().clear();
    regionMapFailureFile().clear();
    const Factory& factory = regionMapFactory();
    return factory ? factory() : nullptr;
}

const std::string& KVRegionMapSceneFactory::lastFailure() { return regionMapFailure(); }

const std::string& KVRegionMapSceneFactory::lastFailureFile() { return regionMapFailureFile(); }

void KVRegionMapSceneFactory::recordFailure(std::string reason, std::string file)
{
    regionMapFailure() = std::move(reason);
    regionMapFailureFile() = std::move(file);
}

void KVRegionMapSceneFactory::setFactory(Factory factory) { regionMapFactory() = std::move(factory); }

sg::SGNode* KVMemorialMaker::create(int gameId)
{
    const Factory& factory = gameOverFactory();
    return factory ? factory(gameId) : nullptr;
}

void KVMemorialMaker::setFactory(Factory factory) { gameOverFactory() = std::move(factory); }

sg::SGNode* KVStatusScreens::create(Screen screen, KVRegionMap* map)
{
    const Maker& maker = statusMaker(screen);
    return maker ? maker(map) : nullptr;
}

void KVStatusScreens::setMaker(Screen screen, Maker maker) { statusMaker(screen) = std::move(maker); }

bool KVStatusScreens::open(Screen screen, KVRegionMap* map, float fade, bool replace)
{
    sg::SGNode* status = create(screen, map);
    if (status == nullptr) {
        return false;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(status);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (replace) {
        director->replaceScene(sg::SGTransitionFade::create(fade, scene));
    } else {
        director->pushScene(sg::SGTransitionFade::create(fade, scene));
    }
    return true;
}

void KVStatusOpeners::setOpener(Target target, Opener opener) { statusOpener(target) = std::move(opener); }

bool KVStatusOpeners::open(Target target, KVRegionMap* map)
{
    const Opener& opener = statusOpener(target);
    return opener ? opener(map) : false;
}

sg::SGNode* KVCrewListMaker::create(KVRegionMap* regionMap)
{
    const Factory& factory = crewListFactory();
    return factory ? factory(regionMap) : nullptr;
}

void KVCrewListMaker::setFactory(Factory factory) { crewListFactory() = std::move(factory); }

sg::SGParticleSystemQuad* KVRegionMap::createParticle(const std::string& file, float scale)
{
    sg::SGParticleSystemQuad* particle = sg::SGParticleSystemQuad::create(file.c_str());
    if (particle != nullptr) {
        particle->setAutoRemoveOnFinish(true);
        particle->setScale(scale);
    }
    return particle;
}
