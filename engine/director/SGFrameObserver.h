#pragma once

#include <functional>

namespace sg {

// Called after each frame the director draws and shows, with the count of
// frames drawn so far (1 for the first); null removes it. Process-wide, like
// the application loop it watches: start-up measurements stop their clock on
// the first frame through it.
using SGFrameObserver = std::function<void(unsigned int frame)>;

void SGSetFrameObserver(SGFrameObserver observer);

}  // namespace sg
