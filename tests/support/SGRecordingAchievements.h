#pragma once

// An achievements service that reports a chosen set as achieved and records
// each unlock asked of it, in order; an unlock adds to the set.

#include <set>
#include <vector>

#include "services/KVAchievements.h"

namespace sgtest {

class RecordingAchievements : public IAchievementsSingleton {
public:
    bool isAvailable() override { return true; }
    bool unlockAchievement(int index) override
    {
        requested.push_back(index);
        achieved.insert(index);
        return true;
    }
    bool isAchieved(int index) override { return achieved.count(index) != 0; }
    bool resetAllStats() override { return true; }
    bool uploadScore(int, int) override { return true; }
    bool findLeaderboard(int) override { return true; }

    std::set<int> achieved;
    std::vector<int> requested;
};

}  // namespace sgtest
