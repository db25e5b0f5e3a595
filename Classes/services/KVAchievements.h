#pragma once

#include <cstdint>
#include <string>

class KVLocalStats;

constexpr int kAchievementCount = 34;

// The achievement key of an index 0..33, null outside.
const char* achievementKey(int index);
// The leaderboard of a difficulty 1..7, null outside.
const char* leaderboardName(int difficulty);

// One achievement as the statistics report it.
struct AchievementRecord {
    int index = 0;
    const char* key = nullptr;
    char name[128] = {};
    char description[256] = {};
    bool achieved = false;
    int iconHandle = 0;
};

// The client of the statistics service: asks for the user's statistics when
// made, sets and stores achievements, looks up a leaderboard and uploads to
// it. Results arrive through the service's pump.
class CSteamAchievements {
public:
    explicit CSteamAchievements(KVLocalStats& stats);
    virtual ~CSteamAchievements();
    CSteamAchievements(const CSteamAchievements&) = delete;
    CSteamAchievements& operator=(const CSteamAchievements&) = delete;

    virtual bool isAchieved(int index);
    bool setAchievement(const char* key);
    void findLeaderboard(const char* name);
    // False (nothing sent) until a leaderboard has been found.
    bool uploadScore(int score);

    bool statsReceived() const { return m_statsReceived; }
    uint64_t leaderboardHandle() const { return m_leaderboard; }
    const AchievementRecord& record(int index) const { return m_records[index]; }

private:
    void onUserStatsReceived(uint64_t gameId, int result);
    void onUserStatsStored(uint64_t gameId, int result);
    void onFindLeaderboard(uint64_t call, uint64_t handle, bool ioFailure);

    uint32_t m_appId;
    AchievementRecord m_records[kAchievementCount];
    int m_recordCount = kAchievementCount;
    bool m_statsReceived = false;
    KVLocalStats& m_stats;
    uint64_t m_leaderboard = 0;
    uint64_t m_pendingFind = 0;
    uint64_t m_pendingUpload = 0;
};

class IAchievementsSingleton {
public:
    virtual ~IAchievementsSingleton() = default;
    virtual bool isAvailable() = 0;
    virtual bool unlockAchievement(int index) = 0;
    virtual bool isAchieved(int index) = 0;
    virtual bool resetAllStats() = 0;
    virtual bool uploadScore(int difficulty, int score) = 0;
    virtual bool findLeaderboard(int difficulty) = 0;
    virtual void reserved1() {}
    virtual void reserved2() {}
    virtual bool requestStats() { return false; }
};

// What game code calls; forwards to the one client object, which the
// program entry makes and destroys. Every operation pumps the service.
class AchievementsSingleton : public IAchievementsSingleton {
public:
    static AchievementsSingleton* getInstance();

    bool isAvailable() override;
    bool unlockAchievement(int index) override;
    bool isAchieved(int index) override;
    bool resetAllStats() override;
    // False when the difficulty is not the one looked up, and when no
    // leaderboard handle has arrived yet (nothing was uploaded).
    bool uploadScore(int difficulty, int score) override;
    bool findLeaderboard(int difficulty) override;
    bool requestStats() override;
    virtual void setSteamAchievements(CSteamAchievements* achievements);

    CSteamAchievements* getSteamAchievements() const { return m_achievements; }
    int getLeaderboardDifficulty() const { return m_leaderboardDifficulty; }
    // Back to the state of first use (tests).
    void reset();

private:
    AchievementsSingleton() = default;
    void pump();

    CSteamAchievements* m_achievements = nullptr;
    int m_leaderboardDifficulty = 0;
};

bool unlockAchievement(int index);
bool uploadAchievementScore(int difficulty, int score);
