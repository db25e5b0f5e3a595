#pragma once

// The takers of a failure that reaches the program's loop, installed as the
// program's start installs them, for as long as the object is held.

#include "map/KVSaveFailureTaker.h"

namespace sgtest {

class LoopTakers {
public:
    LoopTakers() { savefailures::installAtLoop(); }
    ~LoopTakers() { savefailures::removeFromLoop(); }
    LoopTakers(const LoopTakers&) = delete;
    LoopTakers& operator=(const LoopTakers&) = delete;
};

}  // namespace sgtest
