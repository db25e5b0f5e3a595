/*
 * Connects game code to a statistics service that reports achievements and leaderboards through
 * callbacks. Game code calls the singleton, which forwards to a CSteamAchievements client if one
 * is set; the client sends requests to KVLocalStats and keeps the answers its listener receives.
 * Statistics must therefore arrive before an achievement can be set or read, and a leaderboard
 * lookup must be answered before a score can go out. The singleton pumps the shared service while
 * the client uses the one it was made with, so both must be the same object for answers to arrive.
 */
#include "services/KVAchievements.h"

#include <cstring>

#include "services/KVLocalStats.h"
#include "director/SGLog.h"

namespace {

// The position is the index that callers and records use, so reordering keys changes which
// achievement an index unlocks. A key too many fails to compile, but one too few leaves a null at
// the end.
const char* const kKeys[kAchievementCount] = {
    "UNLOCK_KEY_RAPID_PRIVATEER",     "UNLOCK_KEY_INT_CAPTAIN",           "UNLOCK_KEY_EX_CON",
    "UNLOCK_KEY_PER_CON",             "UNLOCK_KEY_BIG_NET",               "UNLOCK_KEY_BLOCK1",
    "UNLOCK_KEY_SPY1",                "UNLOCK_KEY_PATROL1",               "UNLOCK_KEY_ARTIFACT1",
    "UNLOCK_KEY_ARTIFACT2",           "UNLOCK_KEY_EXPLORER1",             "UNLOCK_KEY_EXPLORER2",
    "UNLOCK_KEY_PRESS_GANG",          "UNLOCK_KEY_WARRIOR",               "UNLOCK_KEY_WARMASTER",
    "UNLOCK_KEY_STORY_ZIZUVIV",       "UNLOCK_KEY_STORY_TORMEK1",         "UNLOCK_KEY_STORY_TORMEK2",
    "UNLOCK_KEY_STORY_ASHWARDEN",     "UNLOCK_KEY_STORY_QUELLORN",        "UNLOCK_KEY_STORY_HALVOSK",
    "UNLOCK_KEY_STORY_CALLOFSTRONG",  "UNLOCK_KEY_STORY_BRESSIM",         "UNLOCK_KEY_STORY_WRATHFULCORSAIR",
    "UNLOCK_KEY_STORY_CROWNEDSMUGGLER", "UNLOCK_KEY_XENO1",               "UNLOCK_KEY_XENO2",
    "UNLOCK_KEY_STORY_PLAGUE",        "UNLOCK_KEY_STORY_UCF",             "VMR_UNLOCK_KEY_SALVAGE",
    "VMR_UNLOCK_KEY_RELICS",          "VMR_UNLOCK_KEY_RTG_SALVAGE",       "UNLOCK_KEY_STORY_PITFIGHT",
    "UNLOCK_KEY_STORY_OMMARA",
};

const char* const kLeaderboards[7] = {
    "Basic Difficulty", "Normal Difficulty", "Challenging Difficulty", "Demanding Difficulty",
    "Hard Difficulty",  "Brutal Difficulty", "Impossible Difficulty",
};

// The size is that of the whole buffer and must be at least 1: a 128-byte name keeps up to 127
// bytes. strncpy writes no terminator when the text fills that space, hence the last line.
void copyCut(char* out, size_t size, const std::string& text)
{
    std::strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

}  // namespace

const char* achievementKey(int index) { return index >= 0 && index < kAchievementCount ? kKeys[index] : nullptr; }

const char* leaderboardName(int difficulty)
{
    return difficulty >= 1 && difficulty <= 7 ? kLeaderboards[difficulty - 1] : nullptr;
}

// ---- CSteamAchievements ----

CSteamAchievements::CSteamAchievements(KVLocalStats& stats) : m_appId(stats.getAppId()), m_stats(stats)
{
    for (int i = 0; i < kAchievementCount; ++i) {
        m_records[i].index = i;
        m_records[i].key = kKeys[i];
    }
    KVLocalStats::Listener listener;
    listener.statsReceived = [this](const KVLocalStats::StatsReceived& r) { onUserStatsReceived(r.gameId, r.result); };
    listener.statsStored = [this](const KVLocalStats::StatsStored& r) { onUserStatsStored(r.gameId, r.result); };
    listener.leaderboardFound = [this](const KVLocalStats::LeaderboardFound& r) {
        onFindLeaderboard(r.call, r.handle, r.ioFailure);
    };
    // Uploads need no answer.
    listener.scoreUploaded = [this](const KVLocalStats::ScoreUploaded& r) {
        if (r.call == m_pendingUpload) {
            m_pendingUpload = 0;
        }
    };
    // Set before the request below, so that its answer finds a listener. The callbacks hold this
    // object's address, so the destructor has to clear them.
    m_stats.setListener(std::move(listener));
    if (m_stats.loggedOn()) {
        m_stats.requestCurrentStats();
    }
}

CSteamAchievements::~CSteamAchievements() { m_stats.clearListener(); }

void CSteamAchievements::onUserStatsReceived(uint64_t gameId, int result)
{
    // The 32-bit app id is sign-extended before comparing: ids below 0x80000000 stay as they are,
    // while 0x80000000 becomes 0xFFFFFFFF80000000.
    if (gameId != static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(m_appId)))) {
        return;
    }
    // Only 1 counts as success. A failure leaves the records and m_statsReceived alone, so data
    // from an earlier success stays usable.
    if (result != 1) {
        sg::SGLog("RequestStats - failed, %d\n", result);
        return;
    }
    m_statsReceived = true;
    for (AchievementRecord& record : m_records) {
        m_stats.getAchievement(record.key, &record.achieved);
        copyCut(record.name, sizeof record.name, m_stats.displayAttribute(record.key, "name"));
        copyCut(record.description, sizeof record.description, m_stats.displayAttribute(record.key, "desc"));
    }
}

void CSteamAchievements::onUserStatsStored(uint64_t gameId, int result)
{
    if (gameId != static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(m_appId)))) {
        return;
    }
    if (result != 1) {
        sg::SGLog("StatsStored - failed, %d\n", result);
    }
}

void CSteamAchievements::onFindLeaderboard(uint64_t call, uint64_t handle, bool ioFailure)
{
    if (call != m_pendingFind) {
        return;  // an earlier lookup that was dropped
    }
    // Cleared for a failed lookup too; the handle then stays 0 and uploadScore keeps refusing
    // until another lookup succeeds.
    m_pendingFind = 0;
    if (handle != 0 && !ioFailure) {
        m_leaderboard = handle;
    }
}

bool CSteamAchievements::setAchievement(const char* key)
{
    if (!m_statsReceived) {
        return false;
    }
    // The record's flag follows the service: it turns on with the next
    // statistics that arrive, not with the request.
    m_stats.setAchievement(key);
    return m_stats.storeStats();
}

bool CSteamAchievements::isAchieved(int index)
{
    if (!m_statsReceived || index < 0 || index >= kAchievementCount) {
        return false;
    }
    return m_records[index].achieved;
}

void CSteamAchievements::findLeaderboard(const char* name)
{
    // Dropped first, so a score sent before the new answer is refused instead of landing on the
    // previous leaderboard.
    m_leaderboard = 0;
    m_pendingFind = m_stats.findLeaderboard(name);
}

bool CSteamAchievements::uploadScore(int score)
{
    if (m_leaderboard == 0) {
        return false;
    }
    m_pendingUpload = m_stats.uploadScore(m_leaderboard, score);
    return true;
}

// ---- AchievementsSingleton ----

AchievementsSingleton* AchievementsSingleton::getInstance()
{
    static AchievementsSingleton instance;
    return &instance;
}

void AchievementsSingleton::pump() { KVLocalStats::shared().runCallbacks(); }

bool AchievementsSingleton::isAvailable() { return m_achievements != nullptr; }

bool AchievementsSingleton::unlockAchievement(int index)
{
    if (m_achievements == nullptr) {
        return false;
    }
    // Takes in statistics that may be waiting, since setAchievement refuses until they have
    // arrived.
    pump();
    const char* key = achievementKey(index);
    if (key == nullptr || !m_achievements->setAchievement(key)) {
        return false;
    }
    pump();
    return true;
}

bool AchievementsSingleton::isAchieved(int index)
{
    pump();
    return m_achievements != nullptr && m_achievements->isAchieved(index);
}

bool AchievementsSingleton::resetAllStats()
{
    if (m_achievements == nullptr) {
        return false;
    }
    KVLocalStats& stats = KVLocalStats::shared();
    if (stats.loggedOn()) {
        stats.resetAllStats(true);
    }
    pump();
    return true;
}

// The difficulty must match the last accepted lookup: after findLeaderboard(3), a score for 4 is
// refused, because the client holds one leaderboard at a time.
bool AchievementsSingleton::uploadScore(int difficulty, int score)
{
    pump();
    if (m_achievements == nullptr || difficulty != m_leaderboardDifficulty) {
        return false;
    }
    // A lookup still unanswered drops the score but is no failure here: the
    // leaderboard of this difficulty is on its way.
    (void)m_achievements->uploadScore(score);
    pump();
    return true;
}

bool AchievementsSingleton::findLeaderboard(int difficulty)
{
    pump();
    const char* name = leaderboardName(difficulty);
    if (m_achievements == nullptr || name == nullptr) {
        return false;
    }
    m_achievements->findLeaderboard(name);
    // Stored only once the name is accepted, so a difficulty outside 1..7 leaves the earlier
    // lookup in force.
    m_leaderboardDifficulty = difficulty;
    pump();
    return true;
}

bool AchievementsSingleton::requestStats()
{
    if (m_achievements == nullptr) {
        pump();
        return false;
    }
    KVLocalStats& stats = KVLocalStats::shared();
    // Nothing is pumped on this path; the answer is left to a later call that pumps.
    return stats.loggedOn() && stats.requestCurrentStats();
}

// Keeps the pointer without owning it: pass null before the client is destroyed, or later calls
// would use a dead object.
void AchievementsSingleton::setSteamAchievements(CSteamAchievements* achievements) { m_achievements = achievements; }

void AchievementsSingleton::reset()
{
    m_achievements = nullptr;
    // No leaderboard has difficulty 0, so scores for 1..7 are refused until a new lookup.
    m_leaderboardDifficulty = 0;
}

bool unlockAchievement(int index) { return AchievementsSingleton::getInstance()->unlockAchievement(index); }

// Starts no lookup itself; findLeaderboard must have been called on the singleton for this
// difficulty.
bool uploadAchievementScore(int difficulty, int score)
{
    return AchievementsSingleton::getInstance()->uploadScore(difficulty, score);
}
