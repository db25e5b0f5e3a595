#include "ShipFightFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/ship/KVEGameSmallCraftModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVVisualRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"

namespace {

int nodesUnder(sg::SGNode* node)
{
    int count = 1;
    for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
        count += nodesUnder(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
    }
    return count;
}

// How many draws of the visuals' generator lead from one state to the
// other; -1 when none within the bound.
int visualDrawsBetween(uint32_t from, uint32_t to)
{
    const uint32_t now = getVisualRandomState();
    setVisualRandomState(from);
    int draws = 0;
    while (getVisualRandomState() != to && draws <= 200) {
        nextVisualRandomValue();
        ++draws;
    }
    setVisualRandomState(now);
    return draws <= 200 ? draws : -1;
}

// The shots of both ships as the figures' events draw them, on a fixture
// fight at a fixed seed.
class ShipShotsTest : public ShipFightTest {
protected:
    static spine::SkeletonAnimation* figureOf(KVMapShipSprite* ship)
    {
        return dynamic_cast<spine::SkeletonAnimation*>(ship->getFigure());
    }

    // Fires the weapon of the kind from the ship at the target (a ship, or
    // the craft when the ship is null), as the figure's event would.
    void fire(KVCombatShip* combat, KVMapShipSprite* from, KVMapShipSprite* at, KVCombatCraftSprite* craft,
              KVCombatCraftSprite* interceptor, int weaponType, int outcome, int sound = 0, int hitSound = 0)
    {
        KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
        weapon->setWeaponType(weaponType);
        weapon->setSound(sound);
        weapon->setSound2(hitSound);
        CombatShipStep& shot = combat->getFireAnimStep();
        shot = CombatShipStep();
        shot.actingShip = from;
        shot.otherShip = at;
        shot.craft = craft;
        shot.actingCraft = interceptor;
        shot.weapon = weapon;
        shot.firstValue = outcome;
        spine::SkeletonAnimation* figure = figureOf(from);
        if (weaponType == 7) {
            combat->playTorpedoFire(figure->findBone("Torp1"), figure->findBone("Torp2"), figure);
        } else {
            combat->playGunFire(figure->findBone("Gun1"), figure->findBone("Gun2"), figure);
        }
    }

    // The fixture fight at full length with a craft of each side in the
    // field; null when it does not open.
    KVCombatShip* openWithCraft(KVCombatCraftSprite*& own, KVCombatCraftSprite*& theirs)
    {
        KVCombatShip* combat = open(0, 3, -3, 5);
        if (combat == nullptr) {
            return nullptr;
        }
        host->fastShipCombat = false;
        own = addCraftMarker(combat, 71, -1, -1, 4, true);
        theirs = addCraftMarker(combat, 72, 1, 1, 6, true);
        tick(2.0f);
        return combat;
    }

};

// Each kind of shot at each outcome: the visuals' generator moves by the
// kind's draws and the rules' generator not at all, the sounds are the kind's defaults, and after the shot only its
// scorch marks stay; an intercepting craft dashes and comes home.
TEST_F(ShipShotsTest, EveryShotDrawsInItsOrderSoundsAndLeavesOnlyItsScorchMarks)
{
    struct Case {
        const char* name;
        int weaponType;
        int outcome;
        bool atCraft;
        bool byEnemy;
        int draws;
        std::vector<int> sounds;
        int marks;
    };
    const std::vector<Case> cases = {
        {"lance hit", 2, 1, false, false, 5, {71, 41}, 1},
        {"lance miss", 2, -1, false, true, 3, {71}, 0},
        {"lance hit at a craft", 2, 1, true, false, 0, {71, 41}, 0},
        {"lance miss at a craft", 2, -1, true, true, 2, {71}, 0},
        {"plasma hit", 3, 1, false, true, 10, {70, 41, 42}, 2},
        {"plasma miss", 3, -1, false, false, 6, {70}, 0},
        {"railgun hit", 4, 1, false, false, 5, {6, 42}, 1},
        {"railgun miss", 4, -1, false, true, 3, {6}, 0},
        {"gravity hit", 5, 1, false, true, 5, {48, 41}, 1},
        {"gravity miss", 5, -1, false, false, 3, {48}, 0},
        {"autocannon hit", 1, 1, false, false, 11, {9, 72}, 5},
        {"autocannon miss", 1, -1, false, true, 12, {9}, 0},
        {"kados bomb shown as a burst", 9, 1, false, true, 11, {9, 72}, 5},
        {"missile hit", 6, 1, false, false, 36, {9, 72}, 4},
        {"missile miss", 6, -1, false, true, 40, {9}, 0},
        {"missiles intercepted", 6, -2, false, true, 36, {9}, 0},
        {"torpedo hit", 7, 1, false, false, 7, {40, 41, 42}, 2},
        {"torpedo miss", 7, -1, false, true, 5, {40}, 0},
        {"torpedo intercepted", 7, -2, false, false, 3, {40}, 0},
        {"torpedo hit at a craft", 7, 1, true, true, 2, {40, 41, 42}, 0},
    };
    KVCombatCraftSprite* ownCraft = nullptr;
    KVCombatCraftSprite* theirCraft = nullptr;
    KVCombatShip* combat = openWithCraft(ownCraft, theirCraft);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVMapShipSprite* from = c.byEnemy ? enemy : player;
        KVMapShipSprite* at = c.atCraft ? nullptr : (c.byEnemy ? player : enemy);
        KVCombatCraftSprite* craft = c.atCraft ? (c.byEnemy ? ownCraft : theirCraft) : nullptr;
        // The target ship's own craft meets the shot.
        KVCombatCraftSprite* interceptor = c.outcome == -2 ? (c.byEnemy ? ownCraft : theirCraft) : nullptr;
        sg::SGNode* container = interceptor != nullptr ? interceptor->getSkeleton()->getParent() : nullptr;
        const sg::SGPoint home = container != nullptr ? container->getPosition() : sg::SGPoint(0, 0);
        const int marksBefore = scorchMarks(combat);
        const int before = nodesUnder(combat);
        const uint32_t rules = getRandomState();
        const uint32_t visual = getVisualRandomState();
        clearPlayedEffects();
        fire(combat, from, at, craft, interceptor, c.weaponType, c.outcome);
        EXPECT_EQ(getRandomState(), rules) << "a shot draws nothing of the rules";
        EXPECT_EQ(visualDrawsBetween(visual, getVisualRandomState()), c.draws);
        EXPECT_GT(nodesUnder(combat), before);
        tick(6.0f);
        EXPECT_EQ(playedEffects(), c.sounds);
        EXPECT_EQ(scorchMarks(combat) - marksBefore, c.marks);
        EXPECT_EQ(nodesUnder(combat), before + c.marks) << "every shot node has removed itself";
        if (container != nullptr) {
            EXPECT_EQ(container->getZOrder(), 20);
            EXPECT_NEAR(container->getPositionX(), home.x, 0.01f);
            EXPECT_NEAR(container->getPositionY(), home.y, 0.01f);
            EXPECT_TRUE(interceptor->getSkeleton()->isVisible());
        }
    }
}

// Fast combat: the same shots without sounds, the beams done sooner; the
// draws do not change with the speed.
TEST_F(ShipShotsTest, FastCombatShotsAreSilentAndQuicker)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    struct Speed {
        bool fast;
        int nodesAfterHalfASecond;  // the lance's beam and trail still out, or the trail alone
    };
    for (const Speed speed : {Speed{false, 2}, Speed{true, 1}}) {
        SCOPED_TRACE(speed.fast ? "fast" : "normal");
        host->fastShipCombat = speed.fast;
        const int sceneChildren = static_cast<int>(combat->getChildren()->count());
        const uint32_t state = getVisualRandomState();
        clearPlayedEffects();
        fire(combat, player, enemy, nullptr, nullptr, 2, 1);
        EXPECT_EQ(visualDrawsBetween(state, getVisualRandomState()), 5);
        tick(0.5f);
        EXPECT_EQ(static_cast<int>(combat->getChildren()->count()) - sceneChildren, speed.nodesAfterHalfASecond);
        tick(5.0f);
        EXPECT_EQ(playedEffects().empty(), speed.fast);
    }
}

// A weapon whose sounds are set plays them. Frames the sheets lack are
// logged and their effects skipped; the rest of the shot runs, and its
// rolls stay as they are.
TEST_F(ShipShotsTest, OwnSoundsPlayAndMissingFramesAreSkipped)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    host->fastShipCombat = false;
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    // The combat sheet's frames are gone.
    sg::SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    struct Case {
        int weaponType;
        int draws;
    };
    for (const Case c : {Case{2, 5}, Case{3, 10}, Case{4, 5}, Case{5, 5}, Case{1, 11}, Case{6, 36}, Case{7, 7}}) {
        SCOPED_TRACE(c.weaponType);
        const int before = nodesUnder(combat);
        const uint32_t state = getVisualRandomState();
        clearPlayedEffects();
        fire(combat, player, enemy, nullptr, nullptr, c.weaponType, 1, 5, 33);
        EXPECT_EQ(visualDrawsBetween(state, getVisualRandomState()), c.draws);
        tick(6.0f);
        ASSERT_FALSE(playedEffects().empty());
        EXPECT_EQ(playedEffects().front(), 5);
        EXPECT_EQ(playedEffects().back(), 33);
        EXPECT_EQ(nodesUnder(combat), before) << "nothing but particle bursts, gone by now";
    }
    // A figure that is not the firing ship's draws nothing.
    const uint32_t state = getVisualRandomState();
    combat->onShipFigureEvent(figureOf(enemy), "Fire Guns", false);
    EXPECT_EQ(getVisualRandomState(), state);
}

// The player's torpedoes leave their tubes mirrored, the enemy's as drawn;
// both are half see-through.
TEST_F(ShipShotsTest, ThePlayersTorpedoesAreMirrored)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bullet_torp.png");
    ASSERT_NE(frame, nullptr);
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer ? "the player's" : "the enemy's");
        fire(combat, byPlayer ? player : enemy, byPlayer ? enemy : player, nullptr, nullptr, 7, 1);
        int torpedoes = 0;
        sg::SGArray* children = combat->getEffectsBatch()->getChildren();
        for (unsigned i = 0; i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && sprite->isFrameDisplayed(frame)) {
                ++torpedoes;
                EXPECT_EQ(sprite->isFlipX(), byPlayer);
                EXPECT_EQ(static_cast<int>(sprite->getOpacity()), 156);
            }
        }
        EXPECT_EQ(torpedoes, 2);
        tick(6.0f);
    }
}

// The second torpedo lands off the first by an offset drawn across, then
// along, each toward the target's side: at a craft they are the volley's
// only draws, so both blasts show them.
TEST_F(ShipShotsTest, TheSecondTorpedoLandsOffByItsDrawsInOrder)
{
    KVCombatCraftSprite* ownCraft = nullptr;
    KVCombatCraftSprite* theirCraft = nullptr;
    KVCombatShip* combat = openWithCraft(ownCraft, theirCraft);
    ASSERT_NE(combat, nullptr);
    sg::SGSpriteFrame* torpedo = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bullet_torp.png");
    ASSERT_NE(torpedo, nullptr);
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer ? "the player's" : "the enemy's");
        constexpr uint32_t kSeed = 41;
        setVisualRandomState(kSeed);
        const int across = visualRandomBelow(30);
        const int along = visualRandomBelow(30);
        const uint32_t after = getVisualRandomState();
        ASSERT_NE(across, along) << "the seed tells the two orders apart";
        setVisualRandomState(kSeed);
        sg::SGArray* children = combat->getEffectsBatch()->getChildren();
        const unsigned before = children != nullptr ? children->count() : 0;
        KVMapShipSprite* from = byPlayer ? combat->getPlayerShipSprite() : combat->getEnemyShipSprite();
        fire(combat, from, nullptr, byPlayer ? theirCraft : ownCraft, nullptr, 7, 1);
        EXPECT_EQ(getVisualRandomState(), after);
        children = combat->getEffectsBatch()->getChildren();
        ASSERT_NE(children, nullptr);
        std::vector<sg::SGPoint> blasts;
        for (unsigned i = before; i < children->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(children->objectAtIndex(i));
            if (sprite != nullptr && !sprite->isFrameDisplayed(torpedo)) {
                blasts.push_back(sprite->getPosition());
            }
        }
        ASSERT_EQ(blasts.size(), 2u);
        const float d = byPlayer ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(blasts[1].x - blasts[0].x, static_cast<float>(across) * d);
        EXPECT_FLOAT_EQ(blasts[1].y - blasts[0].y, static_cast<float>(along) * d);
        tick(6.0f);
    }
}

// Engines light at the end of the set-up: blue, red when an engine
// compartment is damaged, one flare when the second engine sits at the
// origin, both at the main engine's size.
TEST_F(ShipShotsTest, EngineFlaresTakeTheirColourCountAndSize)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    spine::SkeletonAnimation* figure = figureOf(combat->getPlayerShipSprite());
    spine::Bone* engine = figure->findBone("Engine");
    spine::Bone* second = figure->findBone("Engine 2");
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(second, nullptr);
    engine->scaleX = 1.5f;
    second->scaleX = 0.5f;
    struct Case {
        const char* name;
        bool damaged;
        bool secondAtOrigin;
        const char* file;
    };
    for (const Case& c : {Case{"sound", false, false, "peffs/peff_engine_blue.plist"},
                          Case{"damaged", true, false, "peffs/peff_engine_red.plist"},
                          Case{"one engine", false, true, "peffs/peff_engine_blue.plist"}}) {
        SCOPED_TRACE(c.name);
        if (c.secondAtOrigin) {
            second->x = 0.0f;
            second->y = 0.0f;
        }
        combat->onShipFigureEvent(figure, "Setup Complete", c.damaged);
        auto* first = dynamic_cast<sg::SGParticleSystemQuad*>(figure->getChildByTag(KVCombatShip::kEngineEffectTag));
        auto* other =
            dynamic_cast<sg::SGParticleSystemQuad*>(figure->getChildByTag(KVCombatShip::kSecondEngineEffectTag));
        ASSERT_NE(first, nullptr);
        auto* pool = dynamic_cast<sg::SGArray*>(combat->getEffectNodes()->objectForKey(c.file));
        ASSERT_NE(pool, nullptr);
        EXPECT_TRUE(pool->containsObject(first));
        EXPECT_FLOAT_EQ(first->getScale(), 1.5f);
        EXPECT_FLOAT_EQ(first->getRotation(), 90.0f);
        EXPECT_EQ(first->getZOrder(), -1);
        EXPECT_FLOAT_EQ(first->getPositionX(), engine->x);
        if (c.secondAtOrigin) {
            EXPECT_EQ(other, nullptr);
        } else {
            ASSERT_NE(other, nullptr);
            EXPECT_FLOAT_EQ(other->getScale(), 1.5f) << "the main engine's size";
            EXPECT_FLOAT_EQ(other->getPositionY(), second->y);
        }
    }
}

// The two ships face each other: the captain's on the left and the enemy on
// the right each have their guns and torpedo tubes toward the other ship,
// their engines astern, the bow of the hull picture (drawn nose first to
// the right) over the guns, their flames streaming astern, and a set-up that
// slides them in from astern.
TEST_F(ShipShotsTest, TheShipsFaceEachOtherWithTheirFlamesAstern)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    struct Side {
        const char* name;
        KVMapShipSprite* ship;
        KVMapShipSprite* other;
    };
    for (const Side& side : {Side{"the captain's ship", player, enemy}, Side{"the enemy's ship", enemy, player}}) {
        SCOPED_TRACE(side.name);
        spine::SkeletonAnimation* figure = figureOf(side.ship);
        ASSERT_NE(figure, nullptr);
        // +1 when the other ship stands to the right.
        const float ahead = figureOf(side.other)->getPositionX() > figure->getPositionX() ? 1.0f : -1.0f;
        EXPECT_EQ(ahead, side.ship == player ? 1.0f : -1.0f);
        auto worldX = [&](const char* bone) {
            const spine::Bone* found = figure->findBone(bone);
            EXPECT_NE(found, nullptr) << bone;
            return found != nullptr ? KVCombatShip::bonePoint(figure, found, figure).x : 0.0f;
        };
        for (const char* engine : {"Engine", "Engine 2"}) {
            for (const char* bow : {"Gun1", "Gun2", "Torp1", "Torp2"}) {
                EXPECT_GT((worldX(bow) - worldX(engine)) * ahead, 0.0f) << bow << " ahead of " << engine;
            }
        }

        // The corners of the hull picture: bottom-left, top-left, top-right,
        // bottom-right of the image; its right edge is the bow.
        spine::Slot* hull = figure->findSlot("Hull");
        ASSERT_NE(hull, nullptr);
        auto* picture = dynamic_cast<spine::RegionAttachment*>(hull->attachment());
        ASSERT_NE(picture, nullptr);
        float corners[8];
        picture->computeWorldVertices(hull->bone(), corners);
        const float bow = figure->getScaleX() * (corners[4] + corners[6]) / 2;
        const float stern = figure->getScaleX() * (corners[0] + corners[2]) / 2;
        EXPECT_GT((bow - stern) * ahead, 0.0f) << "the picture's bow toward the other ship";
        for (const char* hit : {"Hit1", "Hit2", "Hit3", "Hit4"}) {
            const float x = worldX(hit) - figure->getPositionX();
            EXPECT_TRUE(x >= std::min(bow, stern) && x <= std::max(bow, stern)) << hit << " on the hull";
        }

        for (int tag : {KVCombatShip::kEngineEffectTag, KVCombatShip::kSecondEngineEffectTag}) {
            auto* flare = dynamic_cast<sg::SGParticleSystemQuad*>(figure->getChildByTag(tag));
            ASSERT_NE(flare, nullptr) << tag;
            const float radians = flare->getAngle() * 3.14159265f / 180.0f;
            const sg::SGPoint from = flare->convertToWorldSpace(sg::SGPointZero);
            const sg::SGPoint to = flare->convertToWorldSpace(sg::SGPoint(std::cos(radians), std::sin(radians)));
            EXPECT_LT((to.x - from.x) * ahead, 0.0f) << "the flame " << tag << " streams astern";
        }

        // At the start of the set-up the hull stands astern of its place.
        ASSERT_NE(figure->setAnimation(0, "Setup " + side.ship->getShipType()->getSkinGroup(), false), nullptr);
        figure->update(0.0f);
        const spine::Bone* body = figure->findBone("Hull");
        ASSERT_NE(body, nullptr);
        EXPECT_LT(figure->getScaleX() * body->worldX * ahead, 0.0f) << "the set-up slides in from astern";
        tick(1.0f);
    }
}

}  // namespace
