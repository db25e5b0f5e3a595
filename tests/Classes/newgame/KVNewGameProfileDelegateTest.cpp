// The profile screen's delegate part: the captain's name and the held
// difficulty settings, whose references the delegate keeps right.
#include <gtest/gtest.h>

#include "Classes/newgame/RecordingProfile.h"
#include "base/SGAutoreleasePool.h"
#include "models/profile/KVNewGameDifficultyModel.h"

namespace {

using newgametest::RecordingProfile;

TEST(KVNewGameProfileDelegateTest, StartsEmptyAndKeepsTheName)
{
    RecordingProfile profile;
    EXPECT_EQ(profile.getCaptainName(), "");
    EXPECT_EQ(profile.getDifficultyModel(), nullptr);
    profile.setCaptainName("Captain O'Hara");
    EXPECT_EQ(profile.getCaptainName(), "Captain O'Hara");
}

TEST(KVNewGameProfileDelegateTest, HoldsOneReferenceToTheSettingsItKeeps)
{
    auto* first = KVNewGameDifficultyModel::create();
    auto* second = KVNewGameDifficultyModel::create();
    // The test takes its own reference to each model so that both outlive the profile and their
    // counts can still be read after it is gone.
    first->retain();
    second->retain();
    // Baselines are read after the retains, so the checks below measure only what the profile
    // adds. If firstCount were 2, it would read 3 while the profile holds the model and 2 again
    // once second replaces it.
    const unsigned firstCount = first->retainCount();
    const unsigned secondCount = second->retainCount();
    {
        // The inner scope ends the profile's life before the last count check.
        RecordingProfile profile;
        profile.setDifficultyModel(first);
        EXPECT_EQ(first->retainCount(), firstCount + 1);
        profile.setDifficultyModel(first);
        EXPECT_EQ(first->retainCount(), firstCount + 1) << "the same object again changes nothing";
        profile.setDifficultyModel(second);
        EXPECT_EQ(first->retainCount(), firstCount);
        EXPECT_EQ(second->retainCount(), secondCount + 1);
        EXPECT_EQ(profile.getDifficultyModel(), second);
        profile.difficultyChosen(second);
        EXPECT_EQ(profile.calls.back(), "difficulty " + std::to_string(second->getDifficult()));
    }
    EXPECT_EQ(second->retainCount(), secondCount) << "the delegate lets go when it ends";
    // These balance the two retains above and must follow the last retainCount read.
    first->release();
    second->release();
}

}  // namespace
