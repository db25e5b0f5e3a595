#include "services/KVActivities.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "services/NativeInterface.h"
#include "base/SGString.h"
#include "db/CaptainHold.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"

namespace {

// Destructors must not throw; a connection that cannot close goes with its
// object all the same.
template <class Db>
void closeQuietly(Db* db)
{
    if (db == nullptr) {
        return;
    }
    try {
        db->closeDatabase();
    } catch (...) {
    }
}

void openProfile(KV2CoreDb* db)
{
    db->openDatabase();
    NativeInterface native;
    db->setTextProperty(native.machineId()->getCString());
}

}  // namespace

// ---- KVBaseGameActivity ----

KVBaseGameActivity::KVBaseGameActivity() : m_gameDb(new CCGGameDb()), m_coreDb(new KV2CoreDb()) {}

KVBaseGameActivity::~KVBaseGameActivity()
{
    closeQuietly(m_coreDb);
    closeQuietly(m_gameDb);
    if (m_gameData != nullptr) {
        m_gameData->release();
        m_gameData = nullptr;
    }
    if (m_activeGame != nullptr) {
        m_activeGame->release();
        m_activeGame = nullptr;
    }
    delete m_coreDb;
    m_coreDb = nullptr;
    delete m_gameDb;
    m_gameDb = nullptr;
}

KVECoreDataModel* KVBaseGameActivity::readActiveCareer()
{
    openProfile(m_coreDb);
    // The captain this program launched, not whichever another copy of the
    // program on the same folder made active since.
    const int inPlay = captainhold::captainInPlay();
    KVECoreDataModel* active =
        inPlay > 0 ? m_coreDb->readGamesWithCoreDataById(inPlay) : m_coreDb->readGamesWithCoreDataByActive();
    active->retain();
    if (m_activeGame != nullptr) {
        m_activeGame->release();
    }
    m_activeGame = active;
    return active;
}

void KVBaseGameActivity::openActiveGame()
{
    KVECoreDataModel* active = readActiveCareer();
    // Without an active career there is no save to open: opening slot -1
    // would build an empty save file for it.
    if (active->getId() > 0) {
        m_gameDb->openGameDatabase(active->getId(), 0);
    }
}

bool KVBaseGameActivity::openActiveGameIfSaved()
{
    KVECoreDataModel* active = readActiveCareer();
    std::error_code error;
    // Whatever stands at the name itself, a link to nothing included, is
    // there: the open names it rather than the save being told missing.
    if (active->getId() <= 0 ||
        !std::filesystem::exists(std::filesystem::symlink_status(CCGGameDb::gameDatabasePath(active->getId()), error))) {
        return false;
    }
    m_gameDb->openGameDatabase(active->getId(), 0);
    return true;
}

void KVBaseGameActivity::handOverTo(KVBaseGameActivity& other)
{
    std::swap(m_gameDb, other.m_gameDb);
    std::swap(m_coreDb, other.m_coreDb);
    std::swap(m_activeGame, other.m_activeGame);
    std::swap(m_gameData, other.m_gameData);
}

void KVBaseGameActivity::rereadActiveCareer()
{
    CppSQLite3DB* profile = m_coreDb != nullptr ? m_coreDb->getDb() : nullptr;
    if (m_activeGame == nullptr || m_activeGame->getId() <= 0 || profile == nullptr || !profile->isOpen()) {
        return;
    }
    KVECoreDataModel* again = m_coreDb->readGamesWithCoreDataById(m_activeGame->getId());
    if (again == nullptr || again->getId() != m_activeGame->getId()) {
        return;
    }
    again->retain();
    m_activeGame->release();
    m_activeGame = again;
}

int KVBaseGameActivity::hostilityFor(int turn, double hostileIndex)
{
    const double level = std::ceil(static_cast<double>(turn) / (500.0 / hostileIndex));
    return std::max(static_cast<int>(level), 1);
}

int KVBaseGameActivity::hostilityLevel()
{
    // Through the getter: an activity that keeps the game record itself (the
    // region map) answers with its own, not with the unset one here.
    KV2GameDataModel* gameData = getGameData();
    if (gameData == nullptr) {
        return 1;
    }
    return hostilityFor(gameData->getTurn(), gameData->getHostileIndex());
}

// ---- KVCoreGameActivity ----

KVCoreGameActivity::KVCoreGameActivity() : m_coreDb(new KV2CoreDb()) {}

KVCoreGameActivity::~KVCoreGameActivity()
{
    closeQuietly(m_coreDb);
    delete m_coreDb;
}

void KVCoreGameActivity::openCoreDb() { openProfile(m_coreDb); }

// ---- KVDataActivity ----

KVDataActivity::KVDataActivity() : m_dataDb(new CCGDataDb()) {}

KVDataActivity::~KVDataActivity()
{
    closeQuietly(m_dataDb);
    delete m_dataDb;
}

// ---- KVMapActivity ----

KVMapActivity::KVMapActivity() : m_mapDb(new CCGMapDb()) {}

KVMapActivity::~KVMapActivity()
{
    closeQuietly(m_mapDb);
    delete m_mapDb;
}
