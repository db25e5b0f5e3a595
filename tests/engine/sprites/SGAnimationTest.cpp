/*
 * Checks how an animation derives its duration from frame units and a delay per unit, what it
 * shares when copied, how the shared cache keeps animations by name, and how a sprite picks one of
 * their frames. Objects from create() live in an autorelease pool that the fixture opens and
 * closes around each test, while results of copy() are owned by the test and released by hand. A
 * stub texture with fixed answers stands behind the sprite frames, so no image is loaded. The
 * animation cache is shared state, so tear-down purges it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "director/SGDirector.h"
#include "render/SGTexture2D.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGAnimationCache.h"
#include "sprites/SGAnimationFrame.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"

using namespace sg;

namespace {

// A texture with a size but no GL texture behind it.
class SizedTexture : public SGTexture2D {
public:
    // The 100 x 100 size holds every rectangle used here: frames up to x = 50 and the sprite's 10
    // x 10 rectangle at (90, 90).
    unsigned int getPixelsWide() const override { return 100; }
    unsigned int getPixelsHigh() const override { return 100; }
    GLuint getName() const override { return 3; }
    SGSize getContentSize() const override { return SGSize(100, 100); }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool must be open before a test calls create(), so that those objects land in it and
        // go with the pop in TearDown().
        SGPoolManager::sharedPoolManager()->push();
        // Made with new, so the fixture owns this reference and gives it back in TearDown().
        texture = new SizedTexture();
    }
    void TearDown() override
    {
        // The cache holds references of its own to animations, which popping the pool would not
        // drop, so it is purged as well.
        SGAnimationCache::purgeSharedAnimationCache();
        SGPoolManager::sharedPoolManager()->pop();
        // Released after the pop, so the texture outlives the pooled frames that refer to it.
        texture->release();
        SGDirector::sharedDirector()->purgeDirector();
    }

    // Frame k is the 10 x 10 square at (10k, 0).
    SGSpriteFrame* spriteFrame(int k)
    {
        return SGSpriteFrame::createWithTexture(texture, SGRect(10.0f * k, 0, 10, 10), false, SGPointZero,
                                                SGSize(10, 10));
    }
    SGArray* framesWithUnits(const std::vector<float>& units)
    {
        SGArray* frames = SGArray::create();
        for (size_t k = 0; k < units.size(); ++k) {
            // The frame's index in the list also decides its picture: units {1, 3} give x = 0 with
            // 1 unit and x = 10 with 3. An empty vector gives an empty array, not null.
            frames->addObject(SGAnimationFrame::create(spriteFrame(static_cast<int>(k)), units[k], nullptr));
        }
        return frames;
    }

    SizedTexture* texture = nullptr;
};

}  // namespace

// The first row gives (1 + 2 + 1) * 0.1 = 0.4 seconds. No frames, or a delay of zero, give a
// duration of zero and still a valid animation.
TEST_F(AnimationTest, DurationIsTheUnitsTimesTheDelayPerUnit)
{
    struct Row {
        std::vector<float> units;
        float delayPerUnit;
        uint32_t loops;
        float totalUnits;
        float duration;
    };
    const Row rows[] = {
        {{1, 2, 1}, 0.1f, 1, 4, 0.4f},
        {{1, 2, 1}, 0.1f, 3, 4, 0.4f},  // one pass, whatever the loops
        {{0.5f}, 2.0f, 1, 0.5f, 1.0f},
        {{}, 0.1f, 1, 0, 0},
        {{1, 1}, 0.0f, 1, 2, 0},
    };
    for (const Row& row : rows) {
        SGAnimation* animation = SGAnimation::create(framesWithUnits(row.units), row.delayPerUnit, row.loops);
        ASSERT_NE(animation, nullptr);
        EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), row.totalUnits);
        EXPECT_FLOAT_EQ(animation->getDuration(), row.duration);
        EXPECT_EQ(animation->getLoops(), row.loops);
        EXPECT_EQ(animation->getFrames()->count(), row.units.size());
        EXPECT_FALSE(animation->getRestoreOriginalFrame());
    }
}

TEST_F(AnimationTest, EmptyAnimationGrowsByOneUnitPerSpriteFrame)
{
    SGAnimation* animation = SGAnimation::create();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->getFrames(), nullptr);
    EXPECT_EQ(animation->getFrames()->count(), 0u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());

    // The delay is set before there are frames, so the duration has to follow later additions: 2
    // units * 0.25 = 0.5.
    animation->setDelayPerUnit(0.25f);
    animation->addSpriteFrame(spriteFrame(0));
    animation->addSpriteFrame(spriteFrame(1));
    animation->addSpriteFrame(nullptr);  // nothing to show: ignored
    EXPECT_EQ(animation->getFrames()->count(), 2u);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 2);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    // The list holds animation frames, not the bare sprite frames passed in; each picture was
    // wrapped with 1 unit and no user info.
    auto* second = static_cast<SGAnimationFrame*>(animation->getFrames()->objectAtIndex(1));
    EXPECT_FLOAT_EQ(second->getDelayUnits(), 1);
    EXPECT_EQ(second->getUserInfo(), nullptr);
    EXPECT_FLOAT_EQ(second->getSpriteFrame()->getRect().origin.x, 10);
}

TEST_F(AnimationTest, FramesAreSharedButTheListIsItsOwn)
{
    SGArray* given = framesWithUnits({1, 3});
    SGAnimation* animation = SGAnimation::create(given, 0.1f, 2);
    EXPECT_NE(animation->getFrames(), given);
    // Comparing pointers shows that the frame objects are the same ones, although the arrays
    // differ.
    EXPECT_EQ(animation->getFrames()->objectAtIndex(0), given->objectAtIndex(0));
    animation->addSpriteFrame(spriteFrame(5));
    // The added frame went to the animation's list alone; its total goes from 1 + 3 = 4 to 5.
    EXPECT_EQ(given->count(), 2u);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 5);

    // A new list brings its own total.
    animation->setFrames(framesWithUnits({2, 2, 2}));
    // 2 + 2 + 2 replaces the earlier 5 and is not added to it.
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 6);

    // Set to the opposite of the default, as the loops are with 2, so a copy that left these
    // fields at their defaults would be noticed.
    animation->setRestoreOriginalFrame(true);
    SGObject* copied = animation->copy();
    auto* copy = dynamic_cast<SGAnimation*>(copied);
    ASSERT_NE(copy, nullptr);
    // The copy is not in the pool: its single reference belongs to the caller, hence the release
    // at the end.
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_NE(copy->getFrames(), animation->getFrames());
    ASSERT_EQ(copy->getFrames()->count(), 3u);
    // The copy gets a new list but shares the frame objects, unlike a copy of a single frame,
    // which duplicates what it holds.
    EXPECT_EQ(copy->getFrames()->objectAtIndex(2), animation->getFrames()->objectAtIndex(2));
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 6);
    EXPECT_FLOAT_EQ(copy->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(copy->getLoops(), 2u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    copy->release();
}

TEST_F(AnimationTest, FrameCopyCopiesThePictureAndTheUserInfo)
{
    SGDictionary* info = SGDictionary::create();
    info->setObject(SGString::create("hit"), "event");
    SGSpriteFrame* picture = spriteFrame(3);
    SGAnimationFrame* frame = SGAnimationFrame::create(picture, 2.5f, info);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getSpriteFrame(), picture);
    EXPECT_EQ(frame->getUserInfo(), info);

    SGObject* copied = frame->copy();
    auto* copy = dynamic_cast<SGAnimationFrame*>(copied);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDelayUnits(), 2.5f);
    ASSERT_NE(copy->getSpriteFrame(), nullptr);
    // The picture is a separate object with equal geometry; the user info below is likewise a new
    // dictionary with the same entry.
    EXPECT_NE(copy->getSpriteFrame(), picture);
    EXPECT_TRUE(copy->getSpriteFrame()->getRect().equals(picture->getRect()));
    ASSERT_NE(copy->getUserInfo(), nullptr);
    EXPECT_NE(copy->getUserInfo(), info);
    auto* event = dynamic_cast<SGString*>(copy->getUserInfo()->objectForKey("event"));
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(event->getCString(), "hit");
    copy->release();

    // Without user info the copy has none; without a picture there is no frame.
    SGObject* plain = SGAnimationFrame::create(picture, 1, nullptr)->copy();
    EXPECT_EQ(static_cast<SGAnimationFrame*>(plain)->getUserInfo(), nullptr);
    plain->release();
    EXPECT_EQ(SGAnimationFrame::create(nullptr, 1, nullptr), nullptr);
}

TEST_F(AnimationTest, CacheStoresAnimationsByName)
{
    SGAnimationCache* cache = SGAnimationCache::sharedAnimationCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(SGAnimationCache::sharedAnimationCache(), cache);

    SGAnimation* walk = SGAnimation::create(framesWithUnits({1, 1}), 0.1f);
    SGAnimation* run = SGAnimation::create(framesWithUnits({1}), 0.05f);
    SGAnimation* other = SGAnimation::create(framesWithUnits({2}), 0.2f);
    // Counts are compared with this starting value, so only the references the cache takes and
    // drops matter.
    const uint32_t walkRefs = walk->retainCount();
    cache->addAnimation(walk, "walk");
    cache->addAnimation(run, "run");
    EXPECT_EQ(walk->retainCount(), walkRefs + 1);

    struct Row {
        const char* name;
        SGAnimation* expected;
    };
    // Names match exactly: a capital letter or a trailing space makes another name.
    const Row lookups[] = {{"walk", walk}, {"run", run}, {"Walk", nullptr}, {"", nullptr}, {"walk ", nullptr}};
    for (const Row& row : lookups) {
        EXPECT_EQ(cache->animationByName(row.name), row.expected) << "'" << row.name << "'";
    }

    // Storing under a taken name replaces and lets go of the old animation.
    cache->addAnimation(other, "walk");
    EXPECT_EQ(cache->animationByName("walk"), other);
    // The pool still holds the replaced animation, so its count can be read after the cache has
    // let go.
    EXPECT_EQ(walk->retainCount(), walkRefs);
    // Nothing is stored for no animation or no name.
    cache->addAnimation(nullptr, "run");
    cache->addAnimation(walk, "");
    // Adding null under a taken name leaves the stored animation in place; it does not work as a
    // removal.
    EXPECT_EQ(cache->animationByName("run"), run);
    EXPECT_EQ(cache->animationByName(""), nullptr);

    cache->removeAnimationByName("run");
    cache->removeAnimationByName("never stored");
    EXPECT_EQ(cache->animationByName("run"), nullptr);
    EXPECT_EQ(cache->animationByName("walk"), other);

    // The purge lets go of everything; the next cache starts empty.
    const uint32_t otherRefs = other->retainCount();
    // The local cache pointer is not used after this; the next line but one asks for the shared
    // cache anew.
    SGAnimationCache::purgeSharedAnimationCache();
    EXPECT_EQ(other->retainCount(), otherRefs - 1);
    EXPECT_EQ(SGAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
}

TEST_F(AnimationTest, SpriteShowsAFrameOfANamedAnimation)
{
    SGAnimationCache::sharedAnimationCache()->addAnimation(SGAnimation::create(framesWithUnits({1, 1, 1}), 0.1f),
                                                           "blink");
    // The sprite starts at x = 90, where no frame of the animation lies, so the 20 of the first
    // row can only come from the call.
    SGSprite* sprite = SGSprite::createWithTexture(texture, SGRect(90, 90, 10, 10));
    ASSERT_NE(sprite, nullptr);
    struct Row {
        const char* name;
        int index;
        float shownX;  // the texture rect's x after the call
    };
    // The rows run in order on one sprite. Index 0 sets x to 0, then an index past the end, a
    // negative one and an unknown name each leave it there, and the last row shows that valid
    // calls still work.
    const Row rows[] = {
        {"blink", 2, 20}, {"blink", 0, 0}, {"blink", 3, 0}, {"blink", -1, 0}, {"missing", 1, 0}, {"blink", 1, 10},
    };
    for (const Row& row : rows) {
        sprite->setDisplayFrameWithAnimationName(row.name, row.index);
        EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, row.shownX) << row.name << " " << row.index;
    }
}
