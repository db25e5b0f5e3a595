#pragma once

#include <exception>

// The program's last taker of a failure of the save or the profile (a
// refused write, or a read after one): what no screen took reaches the
// program's loop, which hands it here rather than ending the program. In
// play, the running game takes it on its failure path; outside play, the
// screen shown says why in a box, and stays as the profile holds it. A
// failure of anything else is no failure of the files: not taken, it ends
// the program as a fault of the program itself.
namespace savefailures {

bool takeAtLoop(const std::exception& failure);

// Adds the taker to the engine's handlers, below every screen's own, and
// takes it away again. With it goes the teller of the profile's notices: a
// notice an open of the profile records (a file unreadable, read-only, of a
// later version) is told in a box on the screen shown as the loop next turns,
// once; the main menu tells one it finds as it is made in its own box.
void installAtLoop();
void removeFromLoop();

// The titles and the opening words of the box told outside play: a write
// the files refused (a file or folder read-only, a full disk) is not saved;
// anything else met there is a read that did not happen (a screen opened, a
// frame drawn), a file another program holds among them.
inline constexpr const char* kBoxTitle = "Not saved";
inline constexpr const char* kReadBoxTitle = "Not read";
inline constexpr const char* kBoxText = "The game could not read or write its files: ";

// The title of that box for the failure.
const char* boxTitleFor(const std::exception& failure);

}  // namespace savefailures
