/*
 * Holds achievement flags, best scores and display texts in maps loaded from one JSON file, and
 * reports the outcome of requests through a queue of closures. The constructor loads the file;
 * save rewrites all of it from the maps and runs from storeStats, uploadScore and resetAllStats.
 * Requests do their work at once and queue just the report, which waits until runCallbacks is
 * called. The closures capture this, so they are valid only while the object lives.
 */
#include "services/KVLocalStats.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <string>

#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace {

// Held by pointer so that resetShared can destroy the service and the next shared() can build one
// over the writable folder of that moment.
std::unique_ptr<KVLocalStats>& sharedStats()
{
    static std::unique_ptr<KVLocalStats> stats;
    return stats;
}

}  // namespace

KVLocalStats& KVLocalStats::shared()
{
    if (!sharedStats()) {
        sharedStats() =
            std::make_unique<KVLocalStats>(sg::SGFileUtils::sharedFileUtils()->getWritablePath() + kFileName);
    }
    return *sharedStats();
}

// The listener goes with the object, and references obtained from shared() dangle: callers must
// fetch the service again and set their listener anew. Flags not yet stored are lost.
void KVLocalStats::resetShared() { sharedStats().reset(); }

KVLocalStats::KVLocalStats(std::string path) : m_path(std::move(path)) { load(); }

void KVLocalStats::load()
{
    std::string text;
    const sg::SGSmallFileRead read = sg::sgReadSmallFile(m_path, kMaxFileBytes, text);
    // No file yet is a normal start: the maps stay empty and m_damaged stays false, so the first
    // save writes straight away.
    if (read == sg::SGSmallFileRead::Missing) {
        return;
    }
    rapidjson::Document document;
    if (read == sg::SGSmallFileRead::Read) {
        // Iterative: a deeply nested file must not exhaust the stack.
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    }
    // The document was parsed only after a successful read, so the read result is tested first.
    // Valid JSON that is not an object, such as [1], is turned away here too.
    if (read != sg::SGSmallFileRead::Read || document.HasParseError() || !document.IsObject()) {
        // Played with empty statistics; the file is moved aside, not
        // overwritten, when they are first stored. The player loses what it
        // held, and is told so.
        const std::string standing = sg::sgNotAFileAtName(m_path);
        // The first match wins: something other than a file at the name is reported ahead of the
        // size or read result.
        const std::string why =
            !standing.empty() ? "is " + standing + ", put where the game keeps a file of its own"
            : read == sg::SGSmallFileRead::TooLarge
                ? "is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB"
            : read == sg::SGSmallFileRead::Failed ? "cannot be read"
                                                  : "is damaged, or not the game's";
        m_trouble = "The achievements file " + m_path + " " + why +
                    ". The awards earned and the best scores start anew, and the file is kept aside beside it (as " +
                    m_path + ".bad, or the next free name) when the achievements are next stored.";
        sg::SGLog("%s", m_trouble.c_str());
        m_damaged = true;
        return;
    }
    // A section that is missing or of the wrong type is skipped without failing the load, and so
    // is a single entry of the wrong type below. Skipped entries are not in the maps, so the next
    // save writes the file without them.
    auto readObject = [&](const char* name, auto&& take) {
        const auto member = document.FindMember(name);
        if (member == document.MemberEnd() || !member->value.IsObject()) {
            return;
        }
        for (const auto& entry : member->value.GetObject()) {
            take(std::string(entry.name.GetString()), entry.value);
        }
    };
    readObject("achievements", [&](const std::string& key, const rapidjson::Value& value) {
        if (value.IsBool()) {
            m_achieved[key] = value.GetBool();
        }
    });
    readObject("leaderboards", [&](const std::string& key, const rapidjson::Value& value) {
        // IsInt turns away fractions and numbers beyond the int range, so 12.5 is skipped, not
        // rounded.
        if (value.IsInt()) {
            m_best[key] = value.GetInt();
        }
    });
    readObject("names", [&](const std::string& key, const rapidjson::Value& value) {
        if (value.IsString()) {
            m_names[key] = value.GetString();
        }
    });
    readObject("descriptions", [&](const std::string& key, const rapidjson::Value& value) {
        if (value.IsString()) {
            m_descriptions[key] = value.GetString();
        }
    });
}

bool KVLocalStats::save()
{
    // The unreadable file must be moved aside before anything is written at its name. If that
    // fails, nothing is written and the flag stays set, so the next save tries again.
    if (m_damaged) {
        if (sg::sgKeepDamagedCopy(m_path).empty()) {
            return false;
        }
        m_damaged = false;
        m_trouble.clear();
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("achievements");
    writer.StartObject();
    for (const auto& [key, achieved] : m_achieved) {
        writer.Key(key.c_str());
        writer.Bool(achieved);
    }
    writer.EndObject();
    writer.Key("leaderboards");
    writer.StartObject();
    for (const auto& [name, best] : m_best) {
        writer.Key(name.c_str());
        writer.Int(best);
    }
    writer.EndObject();
    // Both text maps have the same shape; pointers to them avoid copying the maps into the list.
    for (const auto& [section, texts] : {std::make_pair("names", &m_names), std::make_pair("descriptions", &m_descriptions)}) {
        writer.Key(section);
        writer.StartObject();
        for (const auto& [key, text] : *texts) {
            writer.Key(key.c_str());
            writer.String(text.c_str());
        }
        writer.EndObject();
    }
    writer.EndObject();
    return sg::sgWriteFileAtomically(m_path, buffer.GetString(), buffer.GetSize());
}

bool KVLocalStats::requestCurrentStats()
{
    m_pending.emplace_back([this] {
        // The listener is looked up at delivery, not at the request, so one set or cleared in
        // between is what counts.
        if (m_listener.statsReceived) {
            m_listener.statsReceived(StatsReceived{kAppId, 1});
        }
    });
    return true;
}

bool KVLocalStats::storeStats()
{
    // The save happens now and its outcome travels in the closure as 1 or 2. The true returned
    // below says only that the request was queued.
    const int result = save() ? 1 : 2;
    m_pending.emplace_back([this, result] {
        if (m_listener.statsStored) {
            m_listener.statsStored(StatsStored{kAppId, result});
        }
    });
    return true;
}

uint64_t KVLocalStats::findLeaderboard(const std::string& name)
{
    const uint64_t call = m_nextCall++;
    // The handle names the board; every name asked for exists, as boards
    // made on first use do.
    const uint64_t handle = call + 1000;
    // The first call on a new service gets call 1 and handle 1001. Asking for the same name again
    // gives another handle to the same board, since scores are kept by name.
    m_leaderboards[handle] = name;
    m_pending.emplace_back([this, call, handle] {
        if (m_listener.leaderboardFound) {
            m_listener.leaderboardFound(LeaderboardFound{call, handle, false});
        }
    });
    return call;
}

uint64_t KVLocalStats::uploadScore(uint64_t leaderboard, int score)
{
    const uint64_t call = m_nextCall++;
    bool success = false;
    const auto board = m_leaderboards.find(leaderboard);
    // An unknown handle stores nothing and is reported later as success false.
    if (board != m_leaderboards.end()) {
        // Keep-best: a lower score leaves the stored one.
        auto [entry, inserted] = m_best.emplace(board->second, score);
        // emplace changes nothing when the board already has a score, so inserted marks a first
        // score, which is kept even if negative. With 300 held, 250 leaves it and 400 replaces it.
        if (!inserted && score > entry->second) {
            entry->second = score;
        }
        // Saved even when the best did not change: success tells whether the file was written, not
        // whether the score is a new best.
        success = save();
    }
    m_pending.emplace_back([this, call, success] {
        if (m_listener.scoreUploaded) {
            m_listener.scoreUploaded(ScoreUploaded{call, success});
        }
    });
    return call;
}

bool KVLocalStats::resetAllStats(bool achievementsToo)
{
    // Display texts and leaderboard handles survive a reset. The result comes back directly from
    // save, with nothing queued for the listener.
    m_best.clear();
    if (achievementsToo) {
        m_achieved.clear();
    }
    return save();
}

bool KVLocalStats::getAchievement(const std::string& key, bool* achieved) const
{
    // An unknown key reads as not earned and still returns true. The achieved pointer is written
    // unconditionally, so it must not be null.
    const auto found = m_achieved.find(key);
    *achieved = found != m_achieved.end() && found->second;
    return true;
}

bool KVLocalStats::setAchievement(const std::string& key)
{
    // Changes memory alone; the flag reaches the file with the next save, for instance through
    // storeStats.
    m_achieved[key] = true;
    return true;
}

std::string KVLocalStats::displayAttribute(const std::string& key, const std::string& attribute) const
{
    // Every attribute other than "name" is looked up among the descriptions.
    const auto& texts = attribute == "name" ? m_names : m_descriptions;
    const auto found = texts.find(key);
    if (found != texts.end()) {
        return found->second;
    }
    // A missing name falls back to the key itself, so there is something to show; a missing
    // description is empty.
    return attribute == "name" ? key : "";
}

int KVLocalStats::bestScore(const std::string& leaderboard) const
{
    const auto found = m_best.find(leaderboard);
    return found == m_best.end() ? 0 : found->second;
}

void KVLocalStats::runCallbacks()
{
    // Swapped out first, so a callback that makes a new request appends to the emptied m_pending
    // and not to the deque being walked. Discarding the pending results from a callback therefore
    // does not stop those already taken here.
    std::deque<std::function<void()>> ready;
    ready.swap(m_pending);
    for (auto& deliver : ready) {
        deliver();
    }
}

void KVLocalStats::queueForeignStats(uint64_t gameId)
{
    // Delivered like the answer to requestCurrentStats but with the caller's gameId in place of
    // kAppId, so a listener can tell the two apart only by comparing that id.
    m_pending.emplace_back([this, gameId] {
        if (m_listener.statsReceived) {
            m_listener.statsReceived(StatsReceived{gameId, 1});
        }
    });
}
