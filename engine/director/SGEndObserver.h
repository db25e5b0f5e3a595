#pragma once

#include <functional>

namespace sg {

// Told when the program's end is asked for (SGDirector::end); one that
// returns true takes the request, and the director runs on: a host that
// ends the program its own way (a test watching for the end) does. Null
// removes it. Process-wide, like the frame observer.
using SGEndObserver = std::function<bool()>;

void SGSetEndObserver(SGEndObserver observer);

}  // namespace sg
