#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

// The user-statistics service the achievements talk to: earned flags, the
// best score of each leaderboard and the achievements' display texts, kept
// in "achievements.json" in the writable folder. Like an online service it
// answers later: every request queues its result, and runCallbacks (the
// pump) hands the queued results to the listener on the calling thread.
class KVLocalStats {
public:
    static constexpr uint32_t kAppId = 480;
    static constexpr const char* kFileName = "achievements.json";
    // A larger file is not read: it is kept aside as a damaged one.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    struct StatsReceived {
        uint64_t gameId;
        int result;  // 1 success
    };
    struct StatsStored {
        uint64_t gameId;
        int result;
    };
    struct LeaderboardFound {
        uint64_t call;
        uint64_t handle;  // 0 when there is no such leaderboard
        bool ioFailure;
    };
    struct ScoreUploaded {
        uint64_t call;
        bool success;
    };
    struct Listener {
        std::function<void(const StatsReceived&)> statsReceived;
        std::function<void(const StatsStored&)> statsStored;
        std::function<void(const LeaderboardFound&)> leaderboardFound;
        std::function<void(const ScoreUploaded&)> scoreUploaded;
    };

    // The process's service over the file of the current writable folder.
    static KVLocalStats& shared();
    // Forgets the loaded file and every queued result (a new writable folder).
    static void resetShared();

    explicit KVLocalStats(std::string path);

    uint32_t getAppId() const { return kAppId; }
    bool loggedOn() const { return true; }
    void setListener(Listener listener) { m_listener = std::move(listener); }
    void clearListener() { m_listener = Listener(); }

    // Requests; results arrive through runCallbacks.
    bool requestCurrentStats();
    bool storeStats();
    uint64_t findLeaderboard(const std::string& name);
    uint64_t uploadScore(uint64_t leaderboard, int score);
    bool resetAllStats(bool achievementsToo);

    // What the player is told of a file that was there but could not be
    // read (damaged, not the game's, too large, or something other than a
    // file at its name): what stood there and what becomes of it; empty when
    // it read, was missing, or has since been kept aside.
    const std::string& troubleOnLoad() const { return m_trouble; }

    // Immediate reads and writes of the loaded statistics.
    bool getAchievement(const std::string& key, bool* achieved) const;
    bool setAchievement(const std::string& key);
    std::string displayAttribute(const std::string& key, const std::string& attribute) const;
    // The best score of a leaderboard, 0 when none was uploaded.
    int bestScore(const std::string& leaderboard) const;

    // Delivers every result queued so far; results queued meanwhile wait for
    // the next call.
    void runCallbacks();
    size_t pendingCount() const { return m_pending.size(); }

    // Drops every queued result, as a lost connection would.
    void discardPending() { m_pending.clear(); }
    // A statistics answer meant for another program.
    void queueForeignStats(uint64_t gameId);

private:
    void load();
    bool save();

    std::string m_path;
    std::map<std::string, bool> m_achieved;
    std::map<std::string, int> m_best;
    std::map<std::string, std::string> m_names;
    std::map<std::string, std::string> m_descriptions;
    std::map<uint64_t, std::string> m_leaderboards;
    uint64_t m_nextCall = 1;
    std::deque<std::function<void()>> m_pending;
    Listener m_listener;
    // The file on disk did not read: keep it aside before writing ours.
    bool m_damaged = false;
    std::string m_trouble;
};
