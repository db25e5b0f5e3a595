/*
 * Keeps untold notices in one process-wide queue, each tagged with its game's id. New ones join at
 * the back and searches start at the front, so notices of one game come out in the order they were
 * kept.
 */
#include "services/KVRefusalNotices.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace refusalnotices {

namespace {

struct Kept {
    int gameId;
    Notice notice;
};

std::deque<Kept>& waiting()
{
    static std::deque<Kept> kept;
    return kept;
}

}  // namespace

void keep(int gameId, Notice notice)
{
    std::deque<Kept>& kept = waiting();
    // The game id is part of the match: the same words kept for games 3 and 5 wait twice, but
    // twice for game 3 only once.
    const bool already = std::any_of(kept.begin(), kept.end(), [&](const Kept& k) {
        return k.gameId == gameId && k.notice.title == notice.title && k.notice.text == notice.text;
    });
    if (!already) {
        kept.push_back({gameId, std::move(notice)});
    }
}

std::optional<Notice> takeNextFor(int gameId)
{
    std::deque<Kept>& kept = waiting();
    const auto found = std::find_if(kept.begin(), kept.end(), [gameId](const Kept& k) { return k.gameId == gameId; });
    if (found == kept.end()) {
        return std::nullopt;
    }
    // Moved out before the erase, which destroys the entry and invalidates the iterator.
    Notice notice = std::move(found->notice);
    kept.erase(found);
    return notice;
}

bool waitFor(int gameId)
{
    const std::deque<Kept>& kept = waiting();
    return std::any_of(kept.begin(), kept.end(), [gameId](const Kept& k) { return k.gameId == gameId; });
}

std::optional<Notice> takeNext()
{
    std::deque<Kept>& kept = waiting();
    if (kept.empty()) {
        return std::nullopt;
    }
    Notice notice = std::move(kept.front().notice);
    kept.pop_front();
    return notice;
}

void forgetAll() { waiting().clear(); }

}  // namespace refusalnotices
