/*
 * Steps particle systems by hand with chosen time steps and checks emission, ageing, motion,
 * random draws, removal and blending. Most tests start from plainSystem(), then change the
 * settings they are about. The order inside one update matters throughout: new particles are
 * emitted first and then aged and moved together with the older ones, so a newborn has already
 * lived one step when it is read. An invisible system emits but skips the second half, which lets
 * a test look at a particle exactly as it was born. The random tests also depend on two separate
 * generators, each reseeded to replay its sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ParticlesTestSupport.h"
#include "base/SGRandom.h"
#include "nodes/SGNode.h"
#include "particles/SGParticleSystemQuad.h"

using namespace sg;
using namespace sg::particlestest;

namespace {

using ParticleSystemTest = ParticleFixture;

constexpr float kPi = 3.14159265358979323846f;

// The next value in [-1, 1] the system will draw for a variance.
float nextDraw()
{
    // Maps 0 to -1 and 32767 to 1. Each call advances the same generator the system uses, so the
    // calls must be made in the order of the system's own draws.
    return static_cast<float>(sgVisualRand()) / 32767.0f * 2.0f - 1.0f;
}

// Channels are compared with a tolerance because the colours come out of float sums and divisions.
void expectColor(const sgColor4F& actual, const sgColor4F& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace

TEST_F(ParticleSystemTest, InitialisationSetsTheDefaults)
{
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(25);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 25u);
    EXPECT_EQ(system->getAllocatedParticles(), 25u);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getBlendFunc(), kSGBlendFuncPremultiplied);
    EXPECT_EQ(system->getPositionType(), kSGPositionTypeFree);
    EXPECT_EQ(system->getEmitterMode(), kSGParticleModeGravity);
    EXPECT_FALSE(system->isAutoRemoveOnFinish());
    EXPECT_FALSE(system->isOpacityModifyRGB());
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(system->getBatchNode(), nullptr);
    EXPECT_EQ(system->getAtlasIndex(), 0u);
    // Creation alone registers the update; the system needs no parent for it.
    EXPECT_TRUE(system->getScheduler()->hasUpdateForTarget(system));

    auto* plain = new SGParticleSystemQuad();
    ASSERT_TRUE(plain->init());
    EXPECT_EQ(plain->getTotalParticles(), 150u);
    // The scheduler took hold of the object in init(), so it must be unregistered before release()
    // can drop the last reference.
    plain->unscheduleUpdate();
    plain->release();
}

TEST_F(ParticleSystemTest, AbsurdCapacitiesAreRefused)
{
    // One above the limit is the smallest count that must fail. The failure arrives as a null
    // pointer, so callers have to test the result of a create. The second, far larger count would
    // wrap if multiplied by an element size in 32 bits.
    EXPECT_EQ(SGParticleSystemQuad::createWithTotalParticles(kSGParticleMaxTotalParticles + 1), nullptr);
    EXPECT_EQ(SGParticleSystemQuad::createWithTotalParticles(0xFFFFFFFFu), nullptr);
    // An empty system is valid: it never emits.
    SGParticleSystemQuad* empty = SGParticleSystemQuad::createWithTotalParticles(0);
    ASSERT_NE(empty, nullptr);
    // A rate of 100 for a whole second asks for 100 births, so the capacity of 0 is what holds
    // them back.
    empty->setEmissionRate(100);
    empty->update(1.0f);
    EXPECT_EQ(empty->getParticleCount(), 0u);
}

// Emission rate 4 (one particle each 0.25 s) stepped in frames of 0.3125 s:
// the unspent time carries over from frame to frame. All values are exact in
// binary, so every comparison with the rate is clear-cut.
TEST_F(ParticleSystemTest, EmissionCarriesUnspentTimeOver)
{
    SGParticleSystemQuad* system = plainSystem(100);
    system->setEmissionRate(4.0f);
    struct Step {
        unsigned int count;
        float carry;
    };
    // A birth needs strictly more than 0.25 s in the counter. Frame 1 leaves 0.3125 - 0.25 =
    // 0.0625. Frame 4 starts with 0.1875 + 0.3125 = 0.5, spends one period and stops at exactly
    // 0.25. Frame 5 then has 0.5625, enough for two births, and the count jumps from 4 to 6.
    const std::vector<Step> steps = {{1, 0.0625f}, {2, 0.125f}, {3, 0.1875f}, {4, 0.25f}, {6, 0.0625f}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        system->update(0.3125f);
        EXPECT_EQ(system->getParticleCount(), steps[i].count);
        EXPECT_FLOAT_EQ(system->getEmitCounter(), steps[i].carry);
    }
}

TEST_F(ParticleSystemTest, ThirtyMillisecondFramesAtRateHundredGiveAboutThreeAFrame)
{
    SGParticleSystemQuad* system = plainSystem(1000);
    system->setEmissionRate(100.0f);
    for (int frame = 1; frame <= 10; ++frame) {
        system->update(0.03f);
        // 0.03 has no exact binary form, so a birth may slip into the neighbouring frame; hence
        // the leeway of one. The time left over never exceeds one period of 0.01 s, give or take
        // rounding.
        EXPECT_NEAR(static_cast<int>(system->getParticleCount()), 3 * frame, 1);
        EXPECT_LT(system->getEmitCounter(), 0.0101f);
    }
}

TEST_F(ParticleSystemTest, AFullSystemDoesNotBankEmissionTime)
{
    SGParticleSystemQuad* system = plainSystem(4);
    system->update(0.5f);
    ASSERT_EQ(system->getParticleCount(), 4u);
    // The counter has to stand still while there is no free slot. If it went on growing, the first
    // deaths would be followed by a burst that makes up for the whole wait.
    const float banked = system->getEmitCounter();
    system->update(0.5f);
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 4u);
    EXPECT_FLOAT_EQ(system->getEmitCounter(), banked);
}

// Capacity 10, life 1, duration 0.5: ten a second for half a second.
TEST_F(ParticleSystemTest, EmissionStopsWhenTheDurationElapsesAndParticlesLiveOut)
{
    SGParticleSystemQuad* system = plainSystem(10);
    system->setLife(1.0f);
    system->setEmissionRate(10.0f);
    system->setDuration(0.5f);

    float time = 0.0f;
    // The time limit ends the loop, and lets the checks below fail, should the system never stop
    // by itself.
    while (system->isActive() && time < 2.0f) {
        system->update(0.05f);
        time += 0.05f;
    }
    EXPECT_FALSE(system->isActive());
    EXPECT_NEAR(time, 0.525f, 0.03f);  // the 10th or 11th frame, as the sum rounds
    // Elapsed time stops at the duration and does not keep the overshoot of the last frame; the
    // emit counter is cleared at the same moment.
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.5f);
    EXPECT_FLOAT_EQ(system->getEmitCounter(), 0.0f);
    const unsigned int emitted = system->getParticleCount();
    // Ten a second for half a second makes five, with one either way for rounding in the summed
    // frames.
    EXPECT_GE(emitted, 4u);
    EXPECT_LE(emitted, 6u);

    // No more are born; the last dies about a second after emission stopped.
    while (system->getParticleCount() > 0 && time < 3.0f) {
        system->update(0.05f);
        time += 0.05f;
        EXPECT_LE(system->getParticleCount(), emitted);
    }
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_NEAR(time, 1.5f, 0.06f);
    EXPECT_FALSE(system->isActive());
}

TEST_F(ParticleSystemTest, DurationMinusOneNeverStops)
{
    SGParticleSystemQuad* system = plainSystem(10);
    system->setLife(0.5f);
    system->setEmissionRate(5.0f);
    // 1000 frames of 0.1 s cover 100 s. At five births a second and 0.5 s of life, some particles
    // are still around at the end, which shows that emission goes on and not just that the flag
    // stays set.
    for (int i = 0; i < 1000; ++i) {
        system->update(0.1f);
    }
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
}

// The last particle's death removes the emitter in that very update, even
// while it is still active.
TEST_F(ParticleSystemTest, AutoRemoveTakesTheEmitterOffItsParentWhenTheLastParticleDies)
{
    SGNode* parent = SGNode::create();
    SGParticleSystemQuad* system = plainSystem(1);
    system->setLife(0.15f);
    system->setEmissionRate(1.0f);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    system->retain();  // to look at it after the parent lets go

    int updates = 0;
    // Sixteen frames of 0.0625 s add up to exactly 1 s, which is not yet more than the period, so
    // the birth falls in the next frame. The emitter is empty all this while and still stays on
    // its parent: a death triggers the removal, not a count of zero.
    while (system->getParticleCount() == 0 && updates < 100) {
        system->update(0.0625f);
        ++updates;
    }
    ASSERT_EQ(system->getParticleCount(), 1u);
    EXPECT_EQ(updates, 17);  // the emit counter passes 1 s on the 17th frame
    // The birth frame already took 0.0625 s of the 0.15 s. This update leaves 0.025 s, and the
    // next one goes below zero.
    system->update(0.0625f);
    EXPECT_EQ(system->getParticleCount(), 1u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    system->update(0.0625f);  // 0.15 s of life gone
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
    // Removal from the parent also has to end the scheduled update, or the detached emitter would
    // still be stepped.
    EXPECT_FALSE(system->getScheduler()->hasUpdateForTarget(system));
    system->release();
}

// Held only by its parent and the scheduler, the emitter is destroyed inside
// its own update; nothing of it may be touched afterwards.
TEST_F(ParticleSystemTest, AnEmitterOwnedOnlyByItsParentRemovesItselfSafely)
{
    SGNode* parent = SGNode::create();
    auto* system = new SGParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(3));
    system->setLife(0.2f);
    system->setEmissionRate(100.0f);
    // A single step of 0.15 s outlasts this duration, so emission ends in the first update and no
    // later births can keep the emitter alive.
    system->setDuration(0.1f);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    // Gives up the test's own reference. From here the pointer is good only as long as the parent
    // still has a child, which is why the loop asks the parent before each update and never the
    // system.
    system->release();
    for (int i = 0; i < 10 && parent->getChildrenCount() > 0; ++i) {
        system->update(0.15f);
    }
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetKillsTheLiveParticlesOnTheNextUpdate)
{
    SGParticleSystemQuad* system = plainSystem(5);
    system->setEmissionRate(1.0f);
    system->setDuration(0.5f);
    // One birth a second yields nothing in 0.4 s, and 0.4 s is still within the duration. The next
    // update fills the five slots and passes 0.5 s: particles are born even in the update that
    // ends emission.
    system->update(0.4f);
    system->setEmissionRate(1000.0f);
    system->update(0.2f);
    ASSERT_FALSE(system->isActive());
    ASSERT_EQ(system->getParticleCount(), 5u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_FLOAT_EQ(system->getElapsed(), 0.0f);
    // The reset leaves the count alone and just sets each life to zero, so the slots stay taken
    // until an update clears them.
    EXPECT_EQ(system->getParticleCount(), 5u);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(system->getParticles()[i].timeToLive, 0.0f);
    }
    // Dead ones go, newly emitted ones fill the slots again.
    system->updateWithNoTime();
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->update(0.01f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // Born and aged in the same update, hence one step short of the full life of 10 s.
    EXPECT_FLOAT_EQ(system->getParticles()[0].timeToLive, 10.0f - 0.01f);
}

TEST_F(ParticleSystemTest, AnInvisibleEmitterKeepsEmittingButNothingAges)
{
    SGParticleSystemQuad* system = plainSystem(10);
    system->setEmissionRate(4.0f);
    system->setVisible(false);
    system->update(0.3125f);
    system->update(0.3125f);
    EXPECT_EQ(system->getParticleCount(), 2u);
    // The packed index counts particles that were stepped, so it stays at 0 although two exist.
    EXPECT_EQ(system->getParticleIdx(), 0u);
    EXPECT_FLOAT_EQ(system->getParticles()[0].timeToLive, 10.0f);
    EXPECT_FLOAT_EQ(system->getParticles()[1].timeToLive, 10.0f);
}

// One particle, no variance, stepped twice by 0.5 s; the first step is the
// update that gives it birth.
TEST_F(ParticleSystemTest, GravityModeMovesUnderGravityRadialAndTangentialAcceleration)
{
    struct Case {
        const char* name;
        SGPoint source;
        float angle;
        float speed;
        SGPoint gravity;
        float radial;
        float tangential;
        SGPoint afterFirst;
        SGPoint afterSecond;
    };
    // Acceleration changes the velocity first, and the new velocity moves the particle. In the
    // first case gravity makes it (10, -5), so half a second leads to (5, -2.5); moving first
    // would leave y at 0. The tangential case turns with the particle: from (2, 1) the direction
    // is (-1, 2) / sqrt(5), which adds (-0.894, 1.789) to the velocity (0, 2) and moves it by
    // (-0.447, 1.894).
    const std::vector<Case> cases = {
        {"speed and gravity", {0, 0}, 0, 10, {0, -10}, 0, 0, {5, -2.5f}, {10, -7.5f}},
        {"upwards at 90 degrees", {0, 0}, 90, 4, {0, 0}, 0, 0, {0, 2}, {0, 4}},
        // At the emitter itself there is no radial direction.
        {"radial at the origin", {0, 0}, 0, 0, {0, 0}, 4, 0, {0, 0}, {0, 0}},
        {"radial", {2, 0}, 0, 0, {0, 0}, 4, 0, {3, 0}, {5, 0}},
        {"tangential", {2, 0}, 0, 0, {0, 0}, 0, 4, {2, 1}, {2 - 0.4472136f, 1 + 1.8944272f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh system for each case, since particles keep their position and velocity between
        // updates. With a capacity of 1, slot 0 holds the same particle after both steps.
        SGParticleSystemQuad* system = plainSystem(1);
        system->setSourcePosition(c.source);
        system->setAngle(c.angle);
        system->setSpeed(c.speed);
        system->setGravity(c.gravity);
        system->setRadialAccel(c.radial);
        system->setTangentialAccel(c.tangential);
        system->update(0.5f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        EXPECT_NEAR(system->getParticles()[0].pos.x, c.afterFirst.x, 1e-4f);
        EXPECT_NEAR(system->getParticles()[0].pos.y, c.afterFirst.y, 1e-4f);
        system->update(0.5f);
        EXPECT_NEAR(system->getParticles()[0].pos.x, c.afterSecond.x, 1e-4f);
        EXPECT_NEAR(system->getParticles()[0].pos.y, c.afterSecond.y, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, RotationIsDirTurnsParticlesToTheirDirection)
{
    SGParticleSystemQuad* system = plainSystem(1);
    system->setSpeed(10);
    system->setAngle(30);
    system->setStartSpin(5);
    system->setEndSpin(25);  // 2 degrees a second over the life of 10 s
    system->setRotationIsDir(true);
    system->setVisible(false);  // born, not stepped
    system->update(0.01f);
    // Angles count anticlockwise and rotation clockwise, so direction 30 becomes rotation -30. The
    // direction replaces the start spin of 5, but the change per second still comes from the two
    // spins: (25 - 5) / 10 = 2.
    EXPECT_NEAR(system->getParticles()[0].rotation, -30.0f, 1e-3f);
    EXPECT_NEAR(system->getParticles()[0].deltaRotation, 2.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesOnAShrinkingOrConstantRadius)
{
    struct Case {
        const char* name;
        float endRadius;
        float radiusAfter;
    };
    // Halfway through the life a radius going from 10 to 5 has reached 7.5. An end radius of -1 is
    // a marker and not a length: the radius stays at 10 and does not shrink towards -1.
    for (const Case& c : {Case{"shrinking", 5.0f, 7.5f}, Case{"minRadius -1", -1.0f, 10.0f}}) {
        SCOPED_TRACE(c.name);
        SGParticleSystemQuad* system = plainSystem(1);
        system->setEmitterMode(kSGParticleModeRadius);
        system->setLife(1.0f);
        system->setStartRadius(10);
        system->setEndRadius(c.endRadius);
        system->setRotatePerSecond(90);
        system->update(0.5f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const tCCParticle& p = system->getParticles()[0];
        // 90 degrees a second for 0.5 s make 45 degrees, stored in radians.
        EXPECT_NEAR(p.modeB.angle, kPi / 4, 1e-5f);
        EXPECT_NEAR(p.modeB.radius, c.radiusAfter, 1e-5f);
        // Both coordinates are negated, so angle 0 lies to the left of the centre and not to the
        // right.
        EXPECT_NEAR(p.pos.x, -std::cos(kPi / 4) * c.radiusAfter, 1e-4f);
        EXPECT_NEAR(p.pos.y, -std::sin(kPi / 4) * c.radiusAfter, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, ColourSizeAndSpinMoveLinearlyOverTheLife)
{
    SGParticleSystemQuad* system = plainSystem(1);
    system->setLife(1.0f);
    system->setStartColor(sgColor4F{1, 0, 0, 1});
    system->setEndColor(sgColor4F{0, 0, 1, 0});
    system->setStartSize(10);
    system->setEndSize(20);
    system->setStartSpin(0);
    system->setEndSpin(90);
    system->update(0.25f);
    // The reference stays on slot 0, so the checks after the next update read the same particle
    // further on in its life.
    const tCCParticle& p = system->getParticles()[0];
    // A quarter of the life has passed: red 1 - 0.25, blue 0 + 0.25, size 10 + 10 * 0.25 = 12.5,
    // rotation 90 * 0.25 = 22.5. The deltas are changes per second, equal to the full difference
    // because the life is 1 s.
    expectColor(p.color, sgColor4F{0.75f, 0, 0.25f, 0.75f});
    expectColor(p.deltaColor, sgColor4F{-1, 0, 1, -1});
    EXPECT_FLOAT_EQ(p.size, 12.5f);
    EXPECT_FLOAT_EQ(p.rotation, 22.5f);
    system->update(0.5f);
    expectColor(p.color, sgColor4F{0.25f, 0, 0.75f, 0.25f});
    EXPECT_FLOAT_EQ(p.size, 17.5f);
    EXPECT_FLOAT_EQ(p.rotation, 67.5f);
    // Its life ends before the end colour overshoots.
    system->update(0.3f);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EndSizeMinusOneKeepsTheStartSize)
{
    SGParticleSystemQuad* system = plainSystem(1);
    system->setStartSize(8);
    system->setStartSizeVar(4);
    system->setEndSize(kSGParticleStartSizeEqualToEndSize);
    // A large variance that must have no effect: with the marker as end size, it would show up at
    // once in the size change if it were applied.
    system->setEndSizeVar(100);
    system->update(0.5f);
    const float size = system->getParticles()[0].size;
    EXPECT_GE(size, 4.0f);
    EXPECT_LE(size, 12.0f);
    // The change must be exactly zero, which is why the later size can be compared without a
    // tolerance.
    EXPECT_EQ(system->getParticles()[0].deltaSize, 0.0f);
    system->update(3.0f);
    EXPECT_EQ(system->getParticles()[0].size, size);
}

// Every variance draws once from the engine's visual generator, in a fixed
// order, so a seed reproduces a particle exactly.
TEST_F(ParticleSystemTest, VarianceDrawsFollowTheDocumentedOrder)
{
    for (int mode : {kSGParticleModeGravity, kSGParticleModeRadius}) {
        SCOPED_TRACE(mode);
        SGParticleSystemQuad* system = plainSystem(1);
        system->setEmitterMode(mode);
        system->setLife(2);
        system->setLifeVar(1);
        system->setSourcePosition(SGPoint(3, 4));
        system->setPosVar(SGPoint(10, 20));
        // Ranges are chosen so that no draw leaves 0 to 1, for example 0.7 + 0.25 = 0.95. Clamping
        // at birth therefore cannot blur the comparison with the raw formula. The life of 2 with
        // variance 1 stays above zero, so the divisions by it hold.
        system->setStartColor(sgColor4F{0.5f, 0.4f, 0.6f, 0.7f});
        system->setStartColorVar(sgColor4F{0.1f, 0.2f, 0.3f, 0.25f});
        system->setEndColor(sgColor4F{0.3f, 0.5f, 0.5f, 0.5f});
        system->setEndColorVar(sgColor4F{0.2f, 0.1f, 0.4f, 0.3f});
        system->setStartSize(20);
        system->setStartSizeVar(5);
        system->setEndSize(30);
        system->setEndSizeVar(6);
        system->setStartSpin(10);
        system->setStartSpinVar(7);
        system->setEndSpin(50);
        system->setEndSpinVar(8);
        system->setAngle(45);
        system->setAngleVar(30);
        system->setSpeed(100);
        system->setSpeedVar(40);
        system->setRadialAccel(5);
        system->setRadialAccelVar(2);
        system->setTangentialAccel(-3);
        system->setTangentialAccelVar(1);
        system->setStartRadius(50);
        system->setStartRadiusVar(10);
        system->setEndRadius(20);
        system->setEndRadiusVar(4);
        system->setRotatePerSecond(60);
        system->setRotatePerSecondVar(12);
        system->setVisible(false);  // born, not stepped

        sgVisualSrand(99);
        system->update(0.01f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const tCCParticle& p = system->getParticles()[0];
        // Takes the number that follows the birth's own draws; the replay below has to arrive at
        // the same one.
        const int drawnAfterBirth = sgVisualRand();

        // The same seed starts the sequence over, and the test now works out the particle from the
        // raw numbers.
        sgVisualSrand(99);
        // Life is drawn first, and each change per second below is a difference divided by it.
        const float ttl = 2 + 1 * nextDraw();
        // One statement for each draw keeps the order fixed. As arguments of a single call, x and
        // y could be evaluated in either order.
        const float px = 3 + 10 * nextDraw();
        const float py = 4 + 20 * nextDraw();
        sgColor4F start{};
        start.r = 0.5f + 0.1f * nextDraw();
        start.g = 0.4f + 0.2f * nextDraw();
        start.b = 0.6f + 0.3f * nextDraw();
        start.a = 0.7f + 0.25f * nextDraw();
        sgColor4F end{};
        end.r = 0.3f + 0.2f * nextDraw();
        end.g = 0.5f + 0.1f * nextDraw();
        end.b = 0.5f + 0.4f * nextDraw();
        end.a = 0.5f + 0.3f * nextDraw();
        const float startSize = 20 + 5 * nextDraw();
        const float endSize = 30 + 6 * nextDraw();
        const float startSpin = 10 + 7 * nextDraw();
        const float endSpin = 50 + 8 * nextDraw();
        const float angle = (45 + 30 * nextDraw()) * kPi / 180;
        // The last three draws are taken in both modes but mean different things: speed, radial
        // and tangential acceleration, or start radius, end radius and turning speed. The angle
        // comes before them in either mode.
        const float a = mode == kSGParticleModeGravity ? 100 + 40 * nextDraw() : 50 + 10 * nextDraw();
        const float b = mode == kSGParticleModeGravity ? 5 + 2 * nextDraw() : 20 + 4 * nextDraw();
        const float c = mode == kSGParticleModeGravity ? -3 + 1 * nextDraw() : (60 + 12 * nextDraw()) * kPi / 180;
        const int nextAfterward = sgVisualRand();

        EXPECT_FLOAT_EQ(p.timeToLive, ttl);
        EXPECT_FLOAT_EQ(p.pos.x, px);
        EXPECT_FLOAT_EQ(p.pos.y, py);
        expectColor(p.color, start);
        expectColor(p.deltaColor, sgColor4F{(end.r - start.r) / ttl, (end.g - start.g) / ttl,
                                            (end.b - start.b) / ttl, (end.a - start.a) / ttl});
        EXPECT_FLOAT_EQ(p.size, startSize);
        EXPECT_NEAR(p.deltaSize, (endSize - startSize) / ttl, 1e-4f);
        EXPECT_FLOAT_EQ(p.rotation, startSpin);
        EXPECT_NEAR(p.deltaRotation, (endSpin - startSpin) / ttl, 1e-4f);
        if (mode == kSGParticleModeGravity) {
            EXPECT_NEAR(p.modeA.dir.x, std::cos(angle) * a, 1e-3f);
            EXPECT_NEAR(p.modeA.dir.y, std::sin(angle) * a, 1e-3f);
            EXPECT_FLOAT_EQ(p.modeA.radialAccel, b);
            EXPECT_FLOAT_EQ(p.modeA.tangentialAccel, c);
        } else {
            EXPECT_FLOAT_EQ(p.modeB.angle, angle);
            EXPECT_FLOAT_EQ(p.modeB.radius, a);
            EXPECT_NEAR(p.modeB.deltaRadius, (b - a) / ttl, 1e-4f);
            // Despite the field's name the value is in radians per second, converted at birth like
            // the angle.
            EXPECT_FLOAT_EQ(p.modeB.degreesPerSecond, c);
        }
        // Nothing else was drawn.
        EXPECT_EQ(drawnAfterBirth, nextAfterward);
    }
}

// Particles are born every frame, so their draws follow the frame rate: they
// leave the generator of the random objects (a rule's picks) untouched.
TEST_F(ParticleSystemTest, BirthsLeaveTheRandomObjectsGeneratorAlone)
{
    SGParticleSystemQuad* system = plainSystem(10);
    system->setLifeVar(1);
    system->setPosVar(SGPoint(10, 20));
    system->setVisible(false);
    sgSrand(7);
    // Notes what the seed yields when nothing comes in between. After reseeding, the update runs
    // before the next sgRand(), so one draw from this generator during a birth would change the
    // result.
    const int expected = sgRand();
    sgSrand(7);
    system->update(0.2f);
    // Without a birth the comparison below would pass and prove nothing.
    ASSERT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(sgRand(), expected);
}

TEST_F(ParticleSystemTest, ColoursOutsideZeroToOneAreClampedAtBirth)
{
    SGParticleSystemQuad* system = plainSystem(1);
    system->setLife(1.0f);
    system->setStartColor(sgColor4F{1.5f, -0.5f, 0.5f, 2.0f});
    system->setEndColor(sgColor4F{-1.0f, 3.0f, 0.5f, -0.25f});
    system->setVisible(false);
    system->update(0.01f);
    const tCCParticle& p = system->getParticles()[0];
    expectColor(p.color, sgColor4F{1, 0, 0.5f, 1});
    // Each end is clamped before the difference is taken. Red goes from 1 to 0 and changes by -1 a
    // second; the raw values 1.5 and -1 would give -2.5.
    expectColor(p.deltaColor, sgColor4F{-1, 1, 0, -1});
}

// A particle without life must not divide by its zero life: it is born with
// no change at all and dies in the update that made it, never drawn.
TEST_F(ParticleSystemTest, AParticleWithoutLifeDiesAtOnceWithoutDividing)
{
    SGParticleSystemQuad* system = plainSystem(3);
    system->setLife(0.0f);
    system->setStartColor(sgColor4F{1, 0, 0, 1});
    system->setEndColor(sgColor4F{0, 1, 0, 0});
    system->setStartSize(5);
    system->setEndSize(50);
    system->setEndSpin(90);
    system->setEmitterMode(kSGParticleModeRadius);
    system->setStartRadius(10);
    system->setEndRadius(0);

    // Hidden, the system stops after emission, so the particles can be read before their zero life
    // removes them.
    system->setVisible(false);
    system->update(0.01f);
    ASSERT_EQ(system->getParticleCount(), 3u);
    const tCCParticle& p = system->getParticles()[0];
    EXPECT_EQ(p.timeToLive, 0.0f);
    EXPECT_EQ(p.deltaColor, (sgColor4F{0, 0, 0, 0}));
    EXPECT_EQ(p.deltaSize, 0.0f);
    EXPECT_EQ(p.deltaRotation, 0.0f);
    EXPECT_EQ(p.modeB.deltaRadius, 0.0f);

    system->setVisible(true);
    system->updateWithNoTime();
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParticleIdx(), 0u);
    // The visible case in one go: three are born and die within this update, and a packed index of
    // 0 means no square is left to draw.
    system->update(0.01f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParticleIdx(), 0u);
}

TEST_F(ParticleSystemTest, DrawPositionFollowsThePositionType)
{
    struct Case {
        int type;
        SGPoint expected;  // draw position of a particle born at the emitter
    };
    // Born with the emitter at (100, 50) under a parent at (10, 0); then the
    // emitter moves to (130, 50).
    const std::vector<Case> cases = {
        {kSGPositionTypeFree, {-30, 0}},
        {kSGPositionTypeRelative, {-30, 0}},
        {kSGPositionTypeGrouped, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SGNode* parent = SGNode::create();
        parent->setPosition(10, 0);
        SGParticleSystemQuad* system = plainSystem(1);
        system->setPositionType(c.type);
        // The position must be in place before the first update, because a particle's birth
        // records where the emitter is.
        system->setPosition(100, 50);
        parent->addChild(system);
        system->update(0.01f);
        system->setPosition(130, 50);
        system->update(0.01f);
        const sgV3F_C4B_T2F_Quad& quad = system->getQuads()[0];
        // The middle between two opposite corners is the centre of the square, whatever its size.
        EXPECT_FLOAT_EQ((quad.bl.vertices.x + quad.tr.vertices.x) / 2, c.expected.x);
        EXPECT_FLOAT_EQ((quad.bl.vertices.y + quad.tr.vertices.y) / 2, c.expected.y);
        parent->removeChild(system, true);
    }
}

TEST_F(ParticleSystemTest, BlendFunctionFollowsTheTexture)
{
    SGParticleSystemQuad* system = plainSystem(1);
    EXPECT_FALSE(system->isBlendAdditive());
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getBlendFunc(), (sgBlendFunc{kSGBlendFactorSrcAlpha, kSGBlendFactorOne}));
    // Switching additive off has to choose a pair of factors again. Without a texture it falls
    // back to the premultiplied pair; further down, with a texture set, the same call gives the
    // other one.
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), kSGBlendFuncPremultiplied);

    // A texture without premultiplied alpha turns the default factors into
    // source-alpha blending and leaves the colours alone.
    system->setTexture(FakeTexture::create(8, 8));
    EXPECT_EQ(system->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    EXPECT_FALSE(system->isOpacityModifyRGB());
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    // Other factors are kept.
    system->setBlendFunc(sgBlendFunc{kSGBlendFactorSrcAlpha, kSGBlendFactorOne});
    EXPECT_TRUE(system->isBlendAdditive());
    // The setter applies the same conversion, so the premultiplied pair cannot be forced on this
    // texture even by asking for it directly.
    system->setBlendFunc(kSGBlendFuncPremultiplied);
    EXPECT_EQ(system->getBlendFunc(), kSGBlendFuncNonPremultiplied);
}
