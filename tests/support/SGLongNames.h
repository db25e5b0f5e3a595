#pragma once

// Names a player may give a captain, a ship, a crew member or a template, of
// the longest a rename takes (26 letters): in the widest letters, of one word
// and of two, and long names of everyday letters, one word and two; and the
// design size a screen lays them out at.

#include <string>

#include "base/SGGeometry.h"

namespace sgtest {

inline const std::string kLongNames[] = {"WWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWW WWWWWWWWWWWWW",
                                         "Gwendolyn Mammothwingmaker", "Wolfsmawmammothwingmakers"};

// A screen's fixture at the design size that a window of 1280 x 720 and one
// of 1600 x 900 both lay out at.
template <class Fixture>
class AtDesignSize : public Fixture {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
};

}  // namespace sgtest
