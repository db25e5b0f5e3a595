/*
 * Checks what a bare KVCinemaBase hands to a cinema script: pooled particle systems, standing crew
 * figures, speech bubbles and one-shot effects placed at a skeleton's bone. SetUp puts one cinema
 * into the running scene, and the tests call its factory methods directly, then advance time with
 * tick() and read the nodes, sounds and pools that result. Bursts, bubbles and figures come back
 * without a parent, so a test adds them itself, whereas flashes and splashes go straight into the
 * cinema's effect batch. Where a result depends on chance, the random state is set twice to the
 * same value, so that the test can repeat the draw the cinema made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVAppearance.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAnimationData.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "story/cinemas/KVCinemaBase.h"

namespace {

using storyscreen::StoryScreenTest;

// The same string loads the effect and serves as its key in the cinema's pool dictionary, which is
// why pool(kBurst) finds the systems made for it.
constexpr const char* kBurst = "peffs/peffect_kv2_hyperwarp_burst1.plist";

// Builds a crew member whose skin and first weapon decide how the figure looks and stands. A
// weaponType of 0 means unarmed: the weapon object still exists, but with id -1 and an empty
// picture path, while crewMember(12, 3) gets id 7 and a real path.
KVEGameCharacterModel* crewMember(int skin, int weaponType)
{
    KVEWeaponModel* weapon = KVEWeaponModel::create();
    weapon->setId(weaponType > 0 ? 7 : -1);
    weapon->setWeaponType(weaponType);
    weapon->setPngPath(weaponType > 0 ? "weapons/w_1.png" : "");
    // The second slot holds an object with id -1 too, the same mark the first slot gets when
    // unarmed, rather than a null pointer.
    KVEWeaponModel* none = KVEWeaponModel::create();
    none->setId(-1);
    KVEGameCharacterModel* c = KVEGameCharacterModel::create();
    c->setCharacterId(20);
    c->setCrewSkinId(skin);
    c->setJobType(3);
    c->setFaceId(5);
    c->setSkinAccessoryId(1005);
    c->setWeapon1(weapon);
    c->setWeapon2(none);
    return c;
}

// A bare cinema standing in the running scene, its stages left alone.
class CinemaStagingTest : public StoryScreenTest {
protected:
    // The base runs first because host and scene, used below, come from it. A skip raised there
    // ends just the base's SetUp, not this one, hence the check before anything is built.
    void SetUp() override
    {
        StoryScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The counts are set before the cinema exists and stay in force beyond this object, so
        // TearDown has to put the defaults back.
        KVAppearanceCounts counts;
        counts.maleOutfits = 30;
        counts.femaleOutfits = 30;
        setAppearanceCounts(counts);
        cinema = KVCinemaBase::create(0, &host);
        ASSERT_NE(cinema, nullptr);
        // The cinema must stand in the running scene for its actions to advance with tick().
        // Sounds are cleared last, so that a test sees just those it causes itself.
        scene->addChild(cinema);
        frame();
        clearPlayedEffects();
    }
    // Runs for a skipped test as well, so it touches nothing that SetUp may have left unmade.
    void TearDown() override
    {
        setAppearanceCounts(KVAppearanceCounts{});
        StoryScreenTest::TearDown();
    }

    // Gives null when no system was ever pooled for the file; the test of the missing effect
    // relies on that.
    sg::SGArray* pool(const char* file)
    {
        return static_cast<sg::SGArray*>(cinema->getParticlePools()->objectForKey(file));
    }
    // A figure's bone placed and turned by hand, as an animation event finds it.
    spine::Bone* boneOf(spine::SkeletonAnimation* figure, float x, float y, float degrees)
    {
        // Takes the skeleton's first bone. Its values hold until the figure's animation next poses
        // it, so the bone has to be used before another tick.
        spine::Bone* bone = figure->getSkeleton()->bones().front().get();
        const float r = degrees * 3.14159265f / 180.0f;
        // a and c form the first column of the bone's matrix, the direction of its x axis, from
        // which an angle can be read back: 30 degrees gives about 0.866 and 0.5. The second column
        // is left as it was.
        bone->a = std::cos(r);
        bone->c = std::sin(r);
        bone->worldX = x;
        bone->worldY = y;
        return bone;
    }

    // Not retained: the scene keeps it alive once it is added, so it must not be used after its
    // removal from there. Null if SetUp was skipped.
    KVCinemaBase* cinema = nullptr;
};

// Two bursts at once need two systems; once both have finished and left the
// scene a third burst runs the first again.
TEST_F(CinemaStagingTest, ParticlePoolsGrowOnlyWhileBurstsOverlap)
{
    sg::SGParticleSystemQuad* first = cinema->obtainParticle(kBurst, 0.5f);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getScale(), 0.5f);
    EXPECT_TRUE(first->isAutoRemoveOnFinish());
    cinema->addChild(first);
    // The first system is still in the scene, so the pool cannot lend it again and grows to two.
    sg::SGParticleSystemQuad* second = cinema->obtainParticle(kBurst, 1.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    cinema->addChild(second);
    EXPECT_EQ(pool(kBurst)->count(), 2u);

    tick(3.0f);
    EXPECT_EQ(first->getParent(), nullptr) << "a finished burst leaves the scene";
    EXPECT_EQ(second->getParent(), nullptr);
    // Both systems are free now and the first in the pool is taken. Its scale is set anew with
    // each loan: 2.0 replaces the 0.5 of the first burst.
    sg::SGParticleSystemQuad* third = cinema->obtainParticle(kBurst, 2.0f);
    EXPECT_EQ(third, first);
    EXPECT_FLOAT_EQ(third->getScale(), 2.0f);
    EXPECT_TRUE(third->isActive()) << "emits again from the start";
    EXPECT_EQ(pool(kBurst)->count(), 2u);
    cinema->addChild(third);
    tick(3.0f);
    EXPECT_EQ(third->getParent(), nullptr) << "the reused burst finishes again";

    EXPECT_EQ(cinema->obtainParticle("peffs/no_such_effect.plist", 1.0f), nullptr);
    EXPECT_EQ(pool("peffs/no_such_effect.plist"), nullptr) << "nothing pooled for a file that cannot load";
}

// Larger skins stand at 92 %; every figure is mirrored; its stand animation
// loops after 0 to 2 s, or, when the skeleton lacks it, the figure stays still.
TEST_F(CinemaStagingTest, StandingFiguresByTheirSkinAndStandAnimation)
{
    // The skin settles the scale and the weapon type the animation: 12 and 1050 stand at full
    // size, 112 and 1100 at 0.92. Type 0, the unarmed member, stands with the sabre animation, and
    // type 2 is the one without an animation.
    const struct {
        int skin;
        int weaponType;
        float scale;
        const char* animation;  // null: not in the skeleton
    } cases[] = {
        {12, 3, 1.0f, "Stand weapon_pistol"},   {1050, 3, 1.0f, "Stand weapon_pistol"},
        {1100, 5, 0.92f, "Stand weapon_snubber"}, {112, 0, 0.92f, "Stand weapon_blade_sabre"},
        {12, 4, 1.0f, "Stand weapon_sniper"},   {12, 2, 1.0f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        // Fixes the state so that the delay drawn while the figure is made can be drawn again
        // below. This works as long as that delay is the first draw after the state is set.
        setRandomState(static_cast<uint32_t>(c.skin));
        spine::SkeletonAnimation* figure = cinema->createStandingFigure(crewMember(c.skin, c.weaponType));
        ASSERT_NE(figure, nullptr);
        // The minus on x alone mirrors the figure: a skin at 92 % has scales -0.92 and 0.92.
        EXPECT_FLOAT_EQ(figure->getScaleX(), -c.scale);
        EXPECT_FLOAT_EQ(figure->getScaleY(), c.scale);
        EXPECT_POINT_EQ(figure->getAnchorPoint(), sg::SGPoint(0.5f, 0.0f));
        EXPECT_EQ(figure->getParent(), nullptr) << "the caller adds it";
        spine::TrackEntry* stand = figure->getCurrent(0);
        if (c.animation == nullptr) {
            EXPECT_EQ(stand, nullptr);
            continue;
        }
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(stand->animation->name(), c.animation);
        EXPECT_TRUE(stand->loop);
        setRandomState(static_cast<uint32_t>(c.skin));
        // A delay is a negative start time on the track: a draw of 2 starts the entry at -2, so
        // the loop begins two seconds later.
        EXPECT_FLOAT_EQ(stand->time, -static_cast<float>(randomBelow(3))) << "the drawn delay";
    }
}

// A bubble on the middle line is left-handed; one a point right of it turns
// its arrow and anchors at its top right.
TEST_F(CinemaStagingTest, BubblesTakeTheSideOfTheirPosition)
{
    // The window is 1280 wide, so 640 is its middle and still counts as left, while 641 is right.
    // A turned arrow rotates by -90 degrees on the left and by 90 on the right.
    const struct {
        float x;
        bool turn;
        bool right;
        float rotation;
    } cases[] = {{640, false, false, 0}, {641, false, true, 0}, {200, true, false, -90}, {1000, true, true, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        sg::SGNode* bubble = cinema->createSpeechBubble(300, "fonts/font_kv2_modal_title.fnt", c.turn,
                                                        sg::SGPoint(c.x, 400), "Hold the line.", 0, 1);
        // The parts are found by tag: 1 is the text, 2 the box, 3 the arrow.
        auto* box = bubble->getChildByTag(2);
        auto* arrow = dynamic_cast<sg::SGSprite*>(bubble->getChildByTag(3));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(arrow, nullptr);
        const sg::SGSize label = bubble->getChildByTag(1)->getContentSize();
        // The box follows the laid-out text with 60 points more in width and 40 in height: a text
        // of 200 by 50 gives a box of 260 by 90.
        EXPECT_SIZE_EQ(box->getContentSize(), sg::SGSize(label.width + 60, label.height + 40));
        EXPECT_SIZE_EQ(bubble->getContentSize(), box->getContentSize());
        EXPECT_POINT_EQ(bubble->getPosition(), sg::SGPoint(c.x, 400));
        // A left bubble grows up and to the right from its position; a right one, held at its top
        // right corner, hangs down and to the left, which keeps both turned towards the middle.
        EXPECT_POINT_EQ(bubble->getAnchorPoint(), c.right ? sg::SGPoint(1, 1) : sg::SGPoint(0, 0));
        EXPECT_POINT_EQ(arrow->getAnchorPoint(), c.right ? sg::SGPoint(0, 0) : sg::SGPoint(1, 0));
        EXPECT_EQ(arrow->isFlipX(), c.right);
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation);
        // The arrow sits at the lower corner on the bubble's own side, and a turned one moves 40
        // points inwards. For a box 260 wide that is x = 0 or 40 on the left and 260 or 220 on the
        // right.
        const float edge = c.right ? box->getContentSize().width : 0.0f;
        const float inwards = c.turn ? (c.right ? -40.0f : 40.0f) : 0.0f;
        EXPECT_POINT_EQ(arrow->getPosition(), sg::SGPoint(edge + inwards, 0));
    }
}

// Delay 1 s, hold 2 s: the sound at 1 s, fully shown from 1.5 s, gone at 3.6 s.
TEST_F(CinemaStagingTest, ABubbleRunsItsTimeline)
{
    sg::SGNode* bubble = cinema->createSpeechBubble(300, "fonts/font_kv2_modal_title.fnt", false,
                                                    sg::SGPoint(300, 400), "Weapons free.", 1.0f, 2.0f);
    // The bubble removes itself at the end; this reference keeps it readable afterwards and lets
    // the count of 1 show that nobody else still holds it.
    bubble->retain();
    cinema->addChild(bubble);
    auto opacity = [&](int tag) { return dynamic_cast<sg::SGRGBAProtocol*>(bubble->getChildByTag(tag))->getOpacity(); };
    for (int tag : {1, 2, 3}) {
        EXPECT_EQ(opacity(tag), 0) << tag;
    }
    // The ticks stop just short of the 1 s delay and then just past it, which pins the sound to
    // the end of the delay.
    tick(0.95f);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(opacity(1), 0);
    tick(0.1f);
    EXPECT_EQ(playedEffects(), std::vector<int>{KVCinemaBase::kBubbleSound});
    tick(0.5f);
    for (int tag : {1, 2, 3}) {
        EXPECT_EQ(opacity(tag), 255) << tag;
    }
    // This tick and the next lie on either side of the removal at 3.6 s.
    tick(1.95f);
    EXPECT_EQ(bubble->getParent(), cinema) << "at 3.55 s";
    tick(0.15f);
    EXPECT_EQ(bubble->getParent(), nullptr) << "at 3.7 s";
    EXPECT_EQ(bubble->retainCount(), 1u);
    bubble->release();
}

// Flashes and splashes stand at the event's bone on the mirrored figure, in
// the effect batch, play once with their sound and leave the batch empty.
TEST_F(CinemaStagingTest, BoneEffectsPlayOnceAtTheirBone)
{
    sg::SGSpriteBatchNode* batch = cinema->getEffectBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), cinema);
    EXPECT_EQ(batch->getZOrder(), KVCinemaBase::kEffectBatchZ);
    // Skin 12 stands at full size, so a bone's offset reaches the cinema's space without the 0.92
    // factor.
    spine::SkeletonAnimation* figure = cinema->createStandingFigure(crewMember(12, 3));
    ASSERT_NE(figure, nullptr);
    figure->setPosition(sg::SGPoint(300, 100));
    cinema->addChild(figure);
    enum Kind { Sniper, Snubber, Blood };
    // The figure at x 300 is mirrored, so a bone at 10 lands at 300 - 10 = 290, and its 20 above
    // 100 gives y 120. The splash lies 2.5 points further on, at 287.5. The last field is the
    // time, after a first tick of 0.15 s, by which the effect must be gone.
    const struct {
        Kind kind;
        float x;
        sg::SGPoint anchor;
        float scale;
        bool mirrored;
        std::vector<int> sounds;
        float lasts;
    } cases[] = {
        {Sniper, 290, {1, 0.5f}, 1.2f, false, {KVCinemaBase::kSniperSound}, 0.6f},
        {Snubber, 290, {0, 0.5f}, 1.2f, true, {KVCinemaBase::kSnubberSound}, 0.5f},
        {Blood, 287.5f, {0.5f, 0.5f}, 1.0f, true, {}, 3.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        clearPlayedEffects();
        // The figure's own animation poses the bone each frame: placed anew.
        spine::Bone* bone = boneOf(figure, 10, 20, 30);
        switch (c.kind) {
            case Sniper: cinema->spawnSniperFlash(bone, figure); break;
            case Snubber: cinema->spawnSnubberFlash(bone, figure); break;
            case Blood: cinema->spawnBloodSplash(bone, figure); break;
        }
        // Each round leaves the batch empty, so the single child is the effect just made.
        ASSERT_EQ(batch->getChildrenCount(), 1u);
        auto* effect = static_cast<sg::SGSprite*>(batch->getChildren()->objectAtIndex(0));
        EXPECT_EQ(effect->getZOrder(), KVCinemaBase::kEffectZ);
        EXPECT_POINT_EQ(effect->getPosition(), sg::SGPoint(c.x, 120));
        EXPECT_POINT_EQ(effect->getAnchorPoint(), c.anchor);
        EXPECT_FLOAT_EQ(effect->getScale(), c.scale);
        EXPECT_EQ(effect->isFlipX(), c.mirrored);
        EXPECT_NEAR(effect->getRotation(), 30.0f, 0.01f);
        EXPECT_EQ(effect->getOpacity(), 0) << "fades in";
        tick(0.15f);
        EXPECT_EQ(playedEffects(), c.sounds);
        tick(c.lasts);
        EXPECT_EQ(batch->getChildrenCount(), 0u) << "played once and removed";
    }
}

// Every splash of the three the draw picks has its frames on the sheet.
TEST_F(CinemaStagingTest, EverySplashTheDrawPicksIsOnTheSheet)
{
    spine::SkeletonAnimation* figure = cinema->createStandingFigure(crewMember(12, 3));
    ASSERT_NE(figure, nullptr);
    spine::Bone* bone = boneOf(figure, 0, 0, 0);
    std::vector<bool> seen(3, false);
    // Tries states until each of the three draws has come up; the limit of 200 ends the loop even
    // if one never does, and the check after it then fails.
    for (uint32_t state = 1; state < 200 && !(seen[0] && seen[1] && seen[2]); ++state) {
        setRandomState(state);
        // Draws once to learn the number, then restores the state so that the splash draws the
        // same one.
        const int draw = randomBelow(3);
        setRandomState(state);
        cinema->spawnBloodSplash(bone, figure);
        ASSERT_EQ(cinema->getEffectBatch()->getChildrenCount(), 1u) << "draw " << draw;
        // No time passes in this loop, so the splash would not leave by itself and the next round
        // would count two.
        cinema->getEffectBatch()->removeAllChildrenWithCleanup(true);
        seen[draw] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));
    cinema->spawnBloodSplash(nullptr, figure);
    cinema->spawnSniperFlash(bone, nullptr);
    EXPECT_EQ(cinema->getEffectBatch()->getChildrenCount(), 0u) << "no bone or figure: nothing";
}

// What the staging made goes with its cinema: no pooled system, batch or
// bubble is kept alive once the cinema is gone.
TEST_F(CinemaStagingTest, StagingGoesWithItsCinema)
{
    sg::SGParticleSystemQuad* burst = cinema->obtainParticle(kBurst, 1.0f);
    ASSERT_NE(burst, nullptr);
    cinema->addChild(burst);
    // The burst is now held by the test, its pool and the cinema it was added to. Losing the
    // cinema leaves two holders.
    burst->retain();
    sg::SGDictionary* pools = cinema->getParticlePools();
    pools->retain();
    // The hold of 5 s keeps the bubble in the middle of its timeline when the cinema goes.
    sg::SGNode* bubble = cinema->createSpeechBubble(300, "fonts/font_kv2_modal_title.fnt", false,
                                                    sg::SGPoint(300, 400), "Go.", 0, 5);
    cinema->addChild(bubble);
    bubble->retain();
    spine::SkeletonAnimation* figure = cinema->createStandingFigure(crewMember(12, 3));
    ASSERT_NE(figure, nullptr);
    cinema->addChild(figure);
    cinema->spawnSniperFlash(boneOf(figure, 0, 0, 0), figure);
    sg::SGNode* flash = static_cast<sg::SGNode*>(cinema->getEffectBatch()->getChildren()->objectAtIndex(0));
    flash->retain();
    frame();

    // From here on the cinema pointer must not be used; the checks go through the objects retained
    // above.
    cinema->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(pools->retainCount(), 1u) << "the pools left with the cinema";
    EXPECT_EQ(burst->retainCount(), 2u) << "ours and its pool's";
    // The test held the last reference to the dictionary, so its arrays go with it and the burst
    // drops from 2 to 1.
    pools->release();
    EXPECT_EQ(burst->retainCount(), 1u);
    EXPECT_EQ(flash->retainCount(), 1u) << "the flash went with the batch";
    EXPECT_EQ(bubble->retainCount(), 1u);
    for (sg::SGObject* kept : std::vector<sg::SGObject*>{burst, flash, bubble}) {
        kept->release();
    }
}

}  // namespace
