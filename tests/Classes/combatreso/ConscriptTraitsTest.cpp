#include <gtest/gtest.h>

#include <string>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "combatreso/KVCombatResolutionVictoryEnslave.h"

namespace {

class ConscriptTraitsTest : public gamedbtest::ShippedSaveTest {};

// Every trait a conscript may start with is a shipped Trait row, so no
// pressed spacer carries a trait that no screen can name.
TEST_F(ConscriptTraitsTest, EveryStartingTraitIsShipped)
{
    for (const auto& roll : KVCombatResolutionVictoryEnslave::conscriptTraitRolls()) {
        for (const auto& [traitId, weight] : roll) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM data.Trait WHERE _id = " + std::to_string(traitId) + ";"), 1)
                << "trait " << traitId;
            EXPECT_GT(weight, 0) << "trait " << traitId;
        }
    }
}

}  // namespace
