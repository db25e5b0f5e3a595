/*
 * Feeds key messages to the accelerometer's key hook, as the window would, and checks the tilt
 * that its delegate is told. The hook is registered globally while a delegate is set, and the tilt
 * builds up from one key to the next, so the fixture clears the delegate after each test to remove
 * the hook and level the tilt.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "input/SGAccelerometer.h"
#include "platform/SGGLViewProtocol.h"

using namespace sg;

namespace {

class Recorder : public SGAccelerometerDelegate {
public:
    // Stores a copy, so earlier readings stay as they were when later keys change the tilt.
    void didAccelerate(SGAcceleration* value) override { readings.push_back(*value); }
    std::vector<SGAcceleration> readings;
};

// The float 0.2f widened to double, not the double 0.2.
constexpr double kStep = 0.20000000298023224;

// What the window does with one key: the hook after the key's message.
void key(unsigned int message, uintptr_t code)
{
    // Null while no delegate is set; the key then goes nowhere.
    if (SGAccelerometerKeyHook hook = SGGLViewProtocol::getAccelerometerKeyHook()) {
        hook(message, code, 0);
    }
}

class AccelerometerTest : public ::testing::Test {
protected:
    void SetUp() override { accelerometer.setDelegate(&recorder); }
    // The recorder is declared last and so destroyed first; clearing the delegate here keeps the
    // accelerometer from pointing to it afterwards.
    void TearDown() override { accelerometer.setDelegate(nullptr); }

    SGAccelerometer accelerometer;
    Recorder recorder;
};

TEST_F(AccelerometerTest, SettingADelegateInstallsTheHookAndNullRemovesIt)
{
    EXPECT_EQ(SGGLViewProtocol::getAccelerometerKeyHook(), &SGAccelerometer::keyHook);
    accelerometer.setDelegate(nullptr);
    EXPECT_EQ(SGGLViewProtocol::getAccelerometerKeyHook(), nullptr);
}

// The steps build on each other, so their order matters. Releasing a key zeroes its whole axis,
// whichever key tilted it: "comma released" clears a tilt that period had made.
TEST_F(AccelerometerTest, KeysTiltEachAxisAndReleaseLevelsIt)
{
    const struct {
        const char* name;
        unsigned int message;
        uintptr_t code;
        double x, y, z;
    } steps[] = {
        {"left", kSGKeyHookKeyDown, 37, -kStep, 0, 0},
        {"left again", kSGKeyHookKeyDown, 37, -2 * kStep, 0, 0},
        {"up", kSGKeyHookKeyDown, 38, -2 * kStep, kStep, 0},
        {"comma", kSGKeyHookKeyDown, 188, -2 * kStep, kStep, kStep},
        {"period", kSGKeyHookKeyDown, 190, -2 * kStep, kStep, 0},
        {"period again", kSGKeyHookKeyDown, 190, -2 * kStep, kStep, -kStep},
        {"right", kSGKeyHookKeyDown, 39, -kStep, kStep, -kStep},
        {"down", kSGKeyHookKeyDown, 40, -kStep, 0, -kStep},
        {"right released", kSGKeyHookKeyUp, 39, 0, 0, -kStep},
        {"down released", kSGKeyHookKeyUp, 40, 0, 0, -kStep},
        {"comma released", kSGKeyHookKeyUp, 188, 0, 0, 0},
    };
    // Timestamps are seconds divided by 100, so the margin of 1.0 below allows 100 seconds.
    const double before = static_cast<double>(std::time(nullptr)) / 100.0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t count = recorder.readings.size();
        key(s.message, s.code);
        // One report per message, even when the value stays the same, as y does at "down
        // released".
        ASSERT_EQ(recorder.readings.size(), count + 1);
        const SGAcceleration& r = recorder.readings.back();
        EXPECT_DOUBLE_EQ(r.x, s.x);
        EXPECT_DOUBLE_EQ(r.y, s.y);
        EXPECT_DOUBLE_EQ(r.z, s.z);
        EXPECT_GE(r.timestamp, before);
        EXPECT_LE(r.timestamp, before + 1.0);
        EXPECT_EQ(accelerometer.getAccelerationValue().x, r.x);
    }
}

TEST_F(AccelerometerTest, FirstPressIsTheSinglePrecisionStepExactly)
{
    key(kSGKeyHookKeyDown, 37);
    ASSERT_EQ(recorder.readings.size(), 1u);
    EXPECT_EQ(recorder.readings[0].x, -0.20000000298023224);
}

TEST_F(AccelerometerTest, HeldKeyClampsAtOne)
{
    for (int i = 0; i < 7; ++i) {
        key(kSGKeyHookKeyDown, 37);
        key(kSGKeyHookKeyDown, 38);
    }
    EXPECT_EQ(recorder.readings.back().x, -1.0);
    EXPECT_EQ(recorder.readings.back().y, 1.0);
    // The two keys alternate, so index 8 is the fifth left press. Five steps add up to slightly
    // more than 1, and the clamp makes that exactly -1.
    EXPECT_EQ(recorder.readings[8].x, -1.0) << "five presses already reach the bound";
    key(kSGKeyHookKeyUp, 37);
    EXPECT_EQ(recorder.readings.back().x, 0.0);
}

TEST_F(AccelerometerTest, OtherKeysAndCharactersReportNothing)
{
    key(kSGKeyHookKeyDown, 65);
    key(kSGKeyHookKeyUp, 65);
    // In a character message 37 is the code of a percent sign, not the left arrow, so it must not
    // tilt.
    key(kSGKeyHookChar, 37);
    key(0x0200, 37);
    EXPECT_TRUE(recorder.readings.empty());
}

TEST_F(AccelerometerTest, NullDelegateLevelsTheTiltAndStopsReports)
{
    key(kSGKeyHookKeyDown, 39);
    accelerometer.setDelegate(nullptr);
    // The tilt is shared static state, so it can be read without an instance.
    EXPECT_EQ(SGAccelerometer::getSimulatedX(), 0.0);
    // A key still arriving at the hook directly reaches nobody.
    SGAccelerometer::keyHook(kSGKeyHookKeyDown, 39, 0);
    key(kSGKeyHookKeyDown, 39);
    EXPECT_EQ(recorder.readings.size(), 1u);
}

TEST_F(AccelerometerTest, AnotherDelegateReplacesTheFirst)
{
    Recorder second;
    accelerometer.setDelegate(&second);
    key(kSGKeyHookKeyDown, 40);
    EXPECT_TRUE(recorder.readings.empty());
    ASSERT_EQ(second.readings.size(), 1u);
    EXPECT_EQ(second.readings[0].y, -kStep);
}

}  // namespace
