#pragma once

#include <optional>
#include <string>

// What the profile refused while a game was played, not yet told to the
// player, kept for the game it is about (its save's slot), first met first.
// The game in play tells its own, each in a box of its own, one after
// another; the main menu tells what a game left untold as it gave way to the
// menu. A game made again or loaded again from its save is the same game and
// tells what waits for it; another captain launched never does.
namespace refusalnotices {

// The box each is told in, wherever it is told.
inline constexpr int kBoxTag = 7304;
inline constexpr const char* kBoxTitle = "Not listed";

struct Notice {
    std::string title;
    std::string text;
};

// Kept for the game; the same words waiting already for it are kept once.
void keep(int gameId, Notice notice);
// The first that waits for the game, taken out.
std::optional<Notice> takeNextFor(int gameId);
// Whether any waits for the game.
bool waitFor(int gameId);
// The first that waits, whichever game it is about, taken out.
std::optional<Notice> takeNext();
// Nothing waits any longer (a new run's start, as the tests begin one).
void forgetAll();

}  // namespace refusalnotices
