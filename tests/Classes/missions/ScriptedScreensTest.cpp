#include <gtest/gtest.h>

#include <vector>

#include "missions/KVScriptedTemplates.h"
#include "status/KVStatusMissionStepList.h"

namespace {

// The mission screens single out the court cases (confirmed before they are
// accepted) and the plague missions (a pox warning): every such type must be
// one the factory can make.
TEST(ScriptedScreensTest, EveryMissionTypeTheScreensSingleOutHasATemplate)
{
    std::vector<int> court;
    std::vector<int> plague;
    for (int type = 0; type <= 20000; ++type) {
        if (KVStatusMissionStepList::isCourtMission(type)) {
            court.push_back(type);
        }
        if (KVStatusMissionStepList::isPlagueMission(type)) {
            plague.push_back(type);
        }
    }
    EXPECT_EQ(court, (std::vector<int>{5110, 5313, 5402}));
    EXPECT_FALSE(plague.empty());
    for (const std::vector<int>* types : {&court, &plague}) {
        for (int type : *types) {
            EXPECT_NE(findScriptedTemplate(type), nullptr) << "mission type " << type;
        }
    }
}

}  // namespace
