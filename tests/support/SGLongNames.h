#pragma once

// Names a player may give a captain, a ship, a crew member or a template, of
// the longest a rename takes (26 letters): in the widest letters, of one word
// and of two, and long names of everyday letters, one word and two.

#include <string>

namespace sgtest {

inline const std::string kLongNames[] = {"WWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWW WWWWWWWWWWWWW",
                                         "Gwendolyn Mammothwingmaker", "Wolfsmawmammothwingmakers"};

}  // namespace sgtest
