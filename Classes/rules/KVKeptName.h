#pragma once

#include <string>
#include <string_view>

// A captain's or a ship's name as the game keeps it: the typed text without
// the spaces before and after it. A field takes a space at its limit as
// readily as a letter, and a name kept with one shows a gap wherever it is
// written into a sentence.
std::string keptName(std::string_view typed);
