/*
 * Checks the small craft of a ship fight on its grid: which free position a craft gets, how
 * markers are found and counted, how a figure is built and faces, and what the animated runs leave
 * behind. Each test opens a fight with the fixture's open(), and most add craft with
 * addCraftMarker(), whose last argument decides whether a figure is built. Animations are moved on
 * by tick(), so a check before it sees the start of a run and one after it the result. A figure
 * hangs from a holder node, and it is the holder that carries the position on the grid.
 */
#include "ShipFightFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "models/ship/KVEGameSmallCraftModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVRandom.h"
#include "rules/KVVisualRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGOwnRows.h"
#include "ui/KV2HoverLayer.h"

namespace {

// Counts the node itself and everything below it, so a leaf gives 1. The child array may be null
// on a node without children, which is why the loop tests it first.
int countNodes(sg::SGNode* node)
{
    int count = 1;
    for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
        count += countNodes(static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i)));
    }
    return count;
}

// Craft markers on the fight's grid, with or without figures.
class CraftFiguresTest : public ShipFightTest {
protected:
    // Needs a marker that has a figure, since it goes through the skeleton without a null test.
    static sg::SGNode* holderOf(KVCombatCraftSprite* marker) { return marker->getSkeleton()->getParent(); }
};

// Owner and side use -1 for the player and 1 for the enemy, and a craft is at home when the two
// are equal. At home the lower row is searched from 4 down to 1, so with 4 and 3 taken the answer
// is 2, and a full lower row leads to 8. Abroad the search starts at 1 and goes up, so a full
// lower row leads to 5. A full zone gives -1.
TEST_F(CraftFiguresTest, AFreePositionIsSoughtOutsideInAtHomeAndInsideOutAbroad)
{
    struct Case {
        const char* name;
        int owner;
        int side;
        std::vector<int> taken;  // positions already held in that zone
        int expected;
    };
    const std::vector<Case> cases = {
        {"own zone, empty", -1, -1, {}, 4},
        {"own zone, outer taken", -1, -1, {4, 3}, 2},
        {"own zone, lower row full", 1, 1, {1, 2, 3, 4}, 8},
        {"own zone, all but 5", 1, 1, {1, 2, 3, 4, 6, 7, 8}, 5},
        {"other zone, empty", 1, -1, {}, 1},
        {"other zone, 1 taken", -1, 1, {1}, 2},
        {"other zone, lower row full", 1, -1, {4, 3, 2, 1}, 5},
        {"full zone", -1, -1, {1, 2, 3, 4, 5, 6, 7, 8}, -1},
    };
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    int id = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are emptied so that positions held in one case do not count in the next.
        combat->getPlayerCraft()->removeAllObjects();
        combat->getEnemyCraft()->removeAllObjects();
        // Craft of both ships hold the positions; craft in the other zone do
        // not count.
        bool mine = true;
        for (int slot : c.taken) {
            addCraftMarker(combat, ++id, mine ? -1 : 1, c.side, slot, false);
            mine = !mine;
        }
        // A craft on position 4 of the opposite zone. If the search ignored zones, the empty home
        // zone would give 3 instead of 4.
        addCraftMarker(combat, ++id, -1, -c.side, 4, false);
        KVCombatCraftSprite* asking = KVCombatCraftSprite::create();
        KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
        // The asking craft is in neither list and has no position yet; its owner is read from the
        // model's state value, which together with the side picks the direction of the search.
        craft->setStateValue(c.owner);
        asking->setCraftModel(craft);
        EXPECT_EQ(combat->findFreeCraftSlot(asking, c.side), c.expected);
    }
}

TEST_F(CraftFiguresTest, MarkersAreFoundCountedAndShipsAnchored)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    // The same id stands in both lists on purpose: it shows that the lookup by id prefers the
    // player's craft, while id 8 shows that it goes on to the enemy's.
    KVCombatCraftSprite* ownShared = addCraftMarker(combat, 7, -1, -1, 4, false);
    KVCombatCraftSprite* enemyShared = addCraftMarker(combat, 7, 1, 1, 4, false);
    KVCombatCraftSprite* enemyOnly = addCraftMarker(combat, 8, 1, 1, 3, false);
    EXPECT_EQ(combat->findCraftMarker(7), ownShared) << "the player's list first";
    EXPECT_EQ(combat->findCraftMarker(8), enemyOnly);
    EXPECT_EQ(combat->findCraftMarker(9), nullptr);
    EXPECT_TRUE(combat->hasCraftMarker(7, true));
    EXPECT_FALSE(combat->hasCraftMarker(8, true));
    EXPECT_TRUE(combat->hasCraftMarker(8, false));

    // An enemy craft counts as out when it is ordered to launch or already launched. The two enemy
    // markers reach the count by one way each, and the player's launched craft leaves it at 2.
    EXPECT_EQ(combat->countEnemyCraftOut(), 0);
    enemyOnly->setLaunchOrdered(true);
    EXPECT_EQ(combat->countEnemyCraftOut(), 1) << "ordered out counts before the launch";
    enemyShared->getCraftModel()->setCraftLaunched(1);
    EXPECT_EQ(combat->countEnemyCraftOut(), 2);
    ownShared->getCraftModel()->setCraftLaunched(1);
    EXPECT_EQ(combat->countEnemyCraftOut(), 2);

    const float s = combat->getLayoutScale();
    // The anchors stand half a battle area in from each screen edge plus 40 scaled units, mirrored
    // about the middle. With a screen width of 1000, an area of 400 and a scale of 1, the player's
    // is at 240 and the enemy's at 760.
    const int half = combat->getBattleAreaWidth() / 2;
    const sg::SGPoint enemy = combat->shipAnchorPoint(combat->getEnemyShipSprite());
    const sg::SGPoint player = combat->shipAnchorPoint(combat->getPlayerShipSprite());
    EXPECT_FLOAT_EQ(enemy.x, static_cast<float>(combat->getScreenWidth() - half) - 40.0f * s);
    EXPECT_FLOAT_EQ(player.x, static_cast<float>(half) + 40.0f * s);
    EXPECT_FLOAT_EQ(enemy.y, 326.0f * s + 180.0f);
    EXPECT_FLOAT_EQ(player.y, enemy.y);

    // Positions outside 1 to 8 have no place on either side.
    for (int slot : {0, 9, -1}) {
        for (int side : {-1, 1}) {
            EXPECT_FLOAT_EQ(combat->craftSlotPosition(slot, side).x, 0.0f);
            EXPECT_FLOAT_EQ(combat->craftSlotPosition(slot, side).y, 0.0f);
        }
    }
    // On the enemy's side x is measured back from the right edge of the screen, so the outer
    // position 4 lies 98 scaled units inside it.
    EXPECT_FLOAT_EQ(combat->craftSlotPosition(4, 1).x, combat->getScreenWidth() - 98.0f * s);
}

TEST_F(CraftFiguresTest, RefreshingAShipReadsItsSumsAndOnlyItsWeaponsDamage)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    ASSERT_NE(enemy->getWeapons(), nullptr);
    ASSERT_EQ(enemy->getWeapons()->count(), 1u);
    auto* laser = static_cast<KVEShipWeaponModel*>(enemy->getWeapons()->objectAtIndex(0));
    // Set on the model in memory and not in the database. If the refresh replaced the weapon or
    // copied all of its values, 99 would be lost.
    laser->setAp(99);
    // Changes the stored row behind the model's back, so the new damage can reach the weapon only
    // through the refresh.
    sql("UPDATE ShipDeckCompartment SET componentDamage = 40 WHERE tmxObjectId = 20;");
    KVEShipComponentModel* oldSummary = enemy->getShipSummary();
    combat->refreshShipComponents(enemy);
    // The summary is replaced by a new object, unlike the weapon, so a summary pointer kept from
    // before a refresh no longer describes the ship.
    EXPECT_NE(enemy->getShipSummary(), oldSummary);
    ASSERT_EQ(enemy->getWeapons()->count(), 1u);
    EXPECT_EQ(enemy->getWeapons()->objectAtIndex(0), laser) << "the same weapon, updated";
    EXPECT_EQ(laser->getComponentDamage(), 40);
    EXPECT_EQ(laser->getAp(), 99) << "only the damage is copied";

    // With no weapon left to update, the refresh takes its other path and loads the list afresh,
    // which gives a different weapon object.
    enemy->getWeapons()->removeAllObjects();
    combat->refreshShipComponents(enemy);
    ASSERT_EQ(enemy->getWeapons()->count(), 1u) << "an empty list is loaded";
    EXPECT_NE(enemy->getWeapons()->objectAtIndex(0), laser);
}

// Mirroring follows the owner and not the zone: the player's craft is mirrored on both sides. The
// icon's name joins the owner and the position, so an enemy craft on position 1 gets the "_e_n1"
// picture even in the player's half.
TEST_F(CraftFiguresTest, AFigureIsBuiltAtItsPositionWithItsIconAndHover)
{
    struct Case {
        int owner;
        int side;
        int slot;
        bool mirrored;
        const char* icon;
    };
    const Case cases[] = {
        {-1, -1, 4, true, "ui_combat_grid_fighter_n4.png"},
        {-1, 1, 2, true, "ui_combat_grid_fighter_n2.png"},
        {1, 1, 6, false, "ui_combat_grid_fighter_e_n6.png"},
        {1, -1, 1, false, "ui_combat_grid_fighter_e_n1.png"},
    };
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    int id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        KVCombatCraftSprite* marker = addCraftMarker(combat, ++id, c.owner, c.side, c.slot, true);
        auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(marker->getSkeleton());
        ASSERT_NE(skeleton, nullptr);
        sg::SGNode* holder = holderOf(marker);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getParent(), combat);
        EXPECT_EQ(holder->getZOrder(), 17);
        // The holder takes the grid position while the skeleton below it takes the mirroring and
        // scale, so moving a craft means moving its holder.
        EXPECT_TRUE(holder->getPosition().equals(combat->craftSlotPosition(c.slot, c.side)));
        EXPECT_EQ(skeleton->getTag(), KVCombatShip::kCraftSkeletonTag);
        EXPECT_EQ(skeleton->getZOrder(), 5);
        // A new figure starts fully transparent; code that builds one must let its set-up
        // animation run before it can be seen.
        EXPECT_EQ(skeleton->getOpacity(), 0);
        // A negative x scale does the mirroring. The y scale stays positive, so the figure is not
        // turned upside down.
        EXPECT_EQ(skeleton->getScaleX() < 0.0f, c.mirrored);
        EXPECT_FLOAT_EQ(skeleton->getScaleY(), 0.45f * combat->getLayoutScale());
        sg::SGMenuItemSprite* item = KVCombatShip::craftIconItem(holder);
        ASSERT_NE(item, nullptr);
        // The menu item leads back to its marker through the user object, which is how a handler
        // given just the item can find the craft.
        EXPECT_EQ(item->getUserObject(), marker);
        auto* image = dynamic_cast<sg::SGSprite*>(item->getNormalImage());
        ASSERT_NE(image, nullptr);
        // Compares the displayed frame with the cached one of that name, so the icon's picture is
        // tested and not just its presence.
        EXPECT_TRUE(image->isFrameDisplayed(sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(c.icon)));
    }
    // The set-up animation lights the engine.
    tick(1.5f);
    for (unsigned i = 0; i < combat->getPlayerCraft()->count(); ++i) {
        auto* marker = static_cast<KVCombatCraftSprite*>(combat->getPlayerCraft()->objectAtIndex(i));
        EXPECT_NE(marker->getSkeleton()->getChildByTag(KVCombatShip::kEngineEffectTag), nullptr);
    }
    // A craft whose position lies outside 1 to 8 takes no position and keeps
    // its place when told to move there.
    KVCombatCraftSprite* lost = addCraftMarker(combat, 99, -1, -1, 9, true);
    EXPECT_TRUE(holderOf(lost)->getPosition().equals(sg::SGPoint(0.0f, 0.0f)));
    KVCombatCraftSprite* parked = addCraftMarker(combat, 98, -1, -1, 3, true);
    const sg::SGPoint at = holderOf(parked)->getPosition();
    combat->moveCraftToSlot(parked, -1, 1);
    // A wrongly started move would need frames to show, so the position is compared after a second
    // has passed.
    tick(1.0f);
    EXPECT_TRUE(holderOf(parked)->getPosition().equals(at));
    // Landing a craft without a figure does nothing.
    KVCombatCraftSprite* bare = addCraftMarker(combat, 97, -1, -1, 2, false);
    // These calls have no expectation of their own: the test holds if each copes with a marker
    // whose skeleton is null.
    combat->playCraftLanding(bare);
    combat->playCraftLaunch(bare);
    combat->showBoardingCraftArrow(bare);
    combat->playCraftAppear(bare);
}

// A craft faces the enemy's ship wherever it flies: the captain's craft
// (mirrored) to the right, an enemy's to the left, the nose of its picture
// (drawn nose first to the right) ahead of its engine, its flame streaming
// astern and its set-up sliding it in from astern.
TEST_F(CraftFiguresTest, ACraftFacesTheEnemyWithItsFlameAstern)
{
    struct Case {
        const char* name;
        int owner;
        int side;
        int slot;
    };
    const Case cases[] = {
        {"the captain's craft at home", -1, -1, 4},
        {"the captain's craft abroad", -1, 1, 2},
        {"an enemy craft at home", 1, 1, 6},
        {"an enemy craft abroad", 1, -1, 1},
    };
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    sg::SGNode* enemyShip = combat->getEnemyShipSprite()->getFigure();
    sg::SGNode* playerShip = combat->getPlayerShipSprite()->getFigure();
    ASSERT_TRUE(enemyShip != nullptr && playerShip != nullptr);
    // The signs used below rest on this layout: with the enemy on the right, ahead means growing x
    // for the player's craft and falling x for the enemy's.
    ASSERT_GT(enemyShip->getPositionX(), playerShip->getPositionX()) << "the enemy's ship on the right";
    int id = 40;
    std::vector<std::pair<const Case*, spine::SkeletonAnimation*>> figures;
    for (const Case& c : cases) {
        // The marker is added without a figure so that the picture's path can be set first.
        // setupCraft() then builds the figure from that path, and the attachment's name checked
        // below is made from it.
        KVCombatCraftSprite* marker = addCraftMarker(combat, ++id, c.owner, c.side, c.slot, false);
        marker->getCraftModel()->setPngPath("craft/fighter.png");
        marker->setSkeleton(combat->setupCraft(marker));
        auto* figure = dynamic_cast<spine::SkeletonAnimation*>(marker->getSkeleton());
        ASSERT_NE(figure, nullptr) << c.name;
        figures.emplace_back(&c, figure);
    }
    // Lets the set-up finish, because the bones are displaced while it plays and the engine's
    // flame is lit during it.
    tick(1.5f);
    for (const auto& [c, figure] : figures) {
        // Multiplying a difference in x by this value lets one comparison serve both owners. For
        // an enemy craft with its nose at 100 and its tail at 160, (100 - 160) * -1 is 60, which
        // is above zero as wanted.
        SCOPED_TRACE(c->name);
        // +1 when the craft should face to the right.
        const float ahead = c->owner == KVCombatShip::kPlayerSide ? 1.0f : -1.0f;
        // Bone positions are in the skeleton's own space, where mirroring does not show. The
        // conversion to world space applies the negative scale and the holder's position. A
        // missing bone is recorded as a failure and then read as 0, so the remaining checks still
        // run.
        auto worldX = [&, figure = figure](const char* name) {
            const spine::Bone* bone = figure->findBone(name);
            EXPECT_NE(bone, nullptr) << name;
            return bone != nullptr ? figure->convertToWorldSpace(sg::SGPoint(bone->worldX, bone->worldY)).x : 0.0f;
        };
        EXPECT_GT((worldX("Craft") - worldX("Engine")) * ahead, 0.0f) << "the engine astern";

        spine::Slot* body = figure->findSlot("Craft");
        ASSERT_NE(body, nullptr);
        auto* picture = dynamic_cast<spine::RegionAttachment*>(body->attachment());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->name(), "craft/fighter.png_spine");
        // Corners: bottom-left, top-left, top-right, bottom-right of the
        // image; its right edge is the nose.
        float corners[8];
        // The corners are stored as x and y pairs, so the even entries are x values: 4 and 6
        // belong to the right edge, 0 and 2 to the left. Taking the mean of each pair gives the
        // middle of an edge even when the bone is tilted.
        picture->computeWorldVertices(body->bone(), corners);
        const float nose = figure->convertToWorldSpace(sg::SGPoint((corners[4] + corners[6]) / 2, 0.0f)).x;
        const float tail = figure->convertToWorldSpace(sg::SGPoint((corners[0] + corners[2]) / 2, 0.0f)).x;
        EXPECT_GT((nose - tail) * ahead, 0.0f) << "the picture's nose toward the enemy";
        for (const char* point : {"Engine", "Hit1", "Hit2"}) {
            const float x = worldX(point);
            // For an enemy craft the nose has the smaller x, so the limits are sorted before the
            // comparison.
            EXPECT_TRUE(x >= std::min(nose, tail) && x <= std::max(nose, tail)) << point << " on the craft";
        }

        auto* flame = dynamic_cast<sg::SGParticleSystemQuad*>(figure->getChildByTag(KVCombatShip::kEngineEffectTag));
        ASSERT_NE(flame, nullptr);
        // The emitter's angle is in degrees and local to the figure, where mirroring can turn
        // right into left. A unit vector along it is therefore converted at both ends, and the
        // difference gives the direction on the screen.
        const float radians = flame->getAngle() * 3.14159265f / 180.0f;
        const sg::SGPoint from = flame->convertToWorldSpace(sg::SGPointZero);
        const sg::SGPoint to = flame->convertToWorldSpace(sg::SGPoint(std::cos(radians), std::sin(radians)));
        EXPECT_LT((to.x - from.x) * ahead, 0.0f) << "the flame streams astern";

        // At the start of the set-up the craft stands astern of its place.
        const float place = worldX("Craft");
        ASSERT_NE(figure->setAnimation(0, "Setup default", false), nullptr);
        // A step of zero seconds applies the first pose of the restarted animation without moving
        // it on, so the bone can be read at the very start of the slide.
        figure->update(0.0f);
        EXPECT_LT((worldX("Craft") - place) * ahead, 0.0f) << "the set-up slides in from astern";
    }
}

TEST_F(CraftFiguresTest, ADogfightStartsAtTheOuterEndOfTheAttackersOwnRow)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    // The times passed to tick() below belong to a run with this setting off.
    host->fastShipCombat = false;
    const float s = combat->getLayoutScale();
    const float w = static_cast<float>(combat->getScreenWidth());
    struct Case {
        int side;
        float startX;
    };
    const Case cases[] = {{-1, 98.0f * s}, {1, w - 98.0f * s}};
    int id = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        KVCombatCraftSprite* attacker = addCraftMarker(combat, ++id, c.side, c.side, 2, true);
        // The target belongs to the other side but flies in the attacker's half, so the attacker
        // is at home and its run starts at the edge of its own side.
        KVCombatCraftSprite* target = addCraftMarker(combat, ++id, -c.side, c.side, 1, true);
        combat->animateDogfightRun(attacker, target, false);
        // Shown again at the start from 0.06 s to 0.26 s.
        tick(0.15f);
        EXPECT_NEAR(holderOf(attacker)->getPositionX(), c.startX, 0.5f);
        // The run starts at the height of the attacker's row, but at the x of position 4 although
        // the attacker holds position 2.
        EXPECT_NEAR(holderOf(attacker)->getPositionY(), 136.0f * s + 180.0f + 90.0f * s, 0.5f);
        tick(2.0f);
        EXPECT_NEAR(holderOf(attacker)->getPositionX(), combat->craftSlotPosition(2, c.side).x, 0.5f) << "home again";
    }
}

TEST_F(CraftFiguresTest, AnExplosionWithoutItsBonesSkipsThem)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    // A craft's skeleton has the engine and two hit bones, no third or fourth.
    KVCombatCraftSprite* marker = addCraftMarker(combat, 80, 1, 1, 3, true);
    sg::SGSpriteBatchNode* batch = combat->getEffectsBatch();
    // The batch may have no child array before its first blast, so null is read as zero.
    const unsigned before = batch->getChildren() != nullptr ? batch->getChildren()->count() : 0;
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->explodeShip(marker->getSkeleton()); });
    // One blast for each bone that exists, the engine and the two hit bones; the names that are
    // not found add nothing. A second call on the same skeleton leaves the count as it is.
    EXPECT_EQ(batch->getChildren()->count(), before + 3);
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->explodeShip(marker->getSkeleton()); });
    EXPECT_EQ(batch->getChildren()->count(), before + 3);
}

// The craft's runs and shots are drawn by the fight's steps, a fixed number
// of draws each: their scatter, blasts and bombs draw from the fight's own
// generator, and the same seed places them alike; the generator kept for
// what follows the frames is left alone.
TEST_F(CraftFiguresTest, ACraftsRunDrawsItsScatterFromTheFightsGenerator)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    host->fastShipCombat = false;
    KVCombatCraftSprite* own = addCraftMarker(combat, 91, -1, -1, 4, true);
    KVCombatCraftSprite* theirs = addCraftMarker(combat, 92, 1, 1, 6, true);
    // The set-up animations have to be over before the generators are seeded, so that they are not
    // mixed up with the runs.
    tick(2.0f);
    KVRetained<KVEShipWeaponModel> cannon(KVEShipWeaponModel::create());
    cannon->setWeaponType(1);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    struct Run {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Run> runs = {
        {"dogfight hit", [&] { combat->animateDogfightRun(own, theirs, true); }},
        {"rocket run", [&] { combat->animateRocketRun(own, enemy, true); }},
        {"bomb run", [&] { combat->animateBombRun(theirs, player, true); }},
        {"autocannon at a craft",
         [&] {
             // animateWeaponFire() has no argument for the result. It depends on the direct fire
             // step, so the craft and the outcome, 1 for a hit, are put there before the call.
             combat->getDirectFireStep().craft = theirs;
             combat->getDirectFireStep().firstValue = 1;
             combat->animateWeaponFire(player, theirs, cannon.get());
         }},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        // Both generators are set again before each run, so every run is judged by its own draws.
        setVisualRandomState(4321);
        setRandomState(1234);
        r.run();
        // Both states are read before any tick: what is tested is the draws made by the call
        // itself, not those of the frames that follow.
        EXPECT_NE(getRandomState(), 1234u) << "drawn from the fight's generator";
        EXPECT_EQ(getVisualRandomState(), 4321u);
        // Lets the run end, so the next one starts with both craft back in their places.
        tick(6.0f);
    }
}

// Every effect leaves the scene as it found it (the blast marks of missile
// hits excepted, which stay for the fight); the frames are drawn throughout.
TEST_F(CraftFiguresTest, EveryEffectRemovesItsNodes)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    host->fastShipCombat = false;
    KVCombatCraftSprite* own = addCraftMarker(combat, 61, -1, -1, 4, true);
    KVCombatCraftSprite* theirs = addCraftMarker(combat, 62, 1, 1, 6, true);
    tick(2.0f);
    KVRetained<KVEShipWeaponModel> cannon(KVEShipWeaponModel::create());
    cannon->setWeaponType(1);
    KVRetained<KVEShipWeaponModel> missiles(KVEShipWeaponModel::create());
    missiles->setWeaponType(6);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    // Puts the outcome into the direct fire step before firing, 1 for a hit and -1 for a miss,
    // because the animation takes it from there.
    auto fire = [&](KVEShipWeaponModel* weapon, int hit) {
        combat->getDirectFireStep().craft = theirs;
        combat->getDirectFireStep().firstValue = hit;
        combat->animateWeaponFire(player, theirs, weapon);
    };
    struct Effect {
        const char* name;
        std::function<void()> run;
        int left;  // nodes that stay
    };
    const std::vector<Effect> effects = {
        {"appear", [&] { combat->playCraftAppear(own); }, 0},
        {"launch", [&] { combat->playCraftLaunch(own); }, 0},
        {"arrow up", [&] { combat->showBoardingCraftArrow(own); }, 0},
        {"arrow down", [&] { combat->showBoardingCraftArrow(theirs); }, 0},
        {"move across and back",
         [&] {
             // The craft goes to the enemy's half and then back to its own position 4. The tick
             // lets the first move finish, and the return is needed because each effect must end
             // with this craft where it began.
             combat->moveCraftToSlot(own, 1, 1);
             tick(1.0f);
             combat->moveCraftToSlot(own, 4, -1);
         },
         0},
        {"autocannon hit", [&] { fire(cannon.get(), 1); }, 0},
        {"autocannon miss", [&] { fire(cannon.get(), -1); }, 0},
        {"missiles miss", [&] { fire(missiles.get(), -1); }, 0},
        {"missiles hit", [&] { fire(missiles.get(), 1); }, 2},
        {"dogfight hit", [&] { combat->animateDogfightRun(own, theirs, true); }, 0},
        {"dogfight by the enemy", [&] { combat->animateDogfightRun(theirs, own, true); }, 0},
        {"rocket run", [&] { combat->animateRocketRun(own, enemy, true); }, 0},
        {"bomb run at the player", [&] { combat->animateBombRun(theirs, player, true); }, 0},
        {"run without hits", [&] { combat->animateBombRun(own, enemy, false); }, 0},
        {"victory banner",
         [&] {
             combat->showOutcomeBanner(VICTORY_NOTICE, "Victory!", "Their hull has ruptured!", "blastmark.png");
         },
         0},
        {"defeat banner", [&] { combat->showOutcomeBanner(DEFEAT_NOTICE, "Defeated!", "Captain down!", ""); }, 0},
    };
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.name);
        // Counted anew for each effect, so marks left by an earlier one are already included. The
        // two blast marks of the missile hit raise this number for the dogfight and are not
        // counted against it.
        const int before = countNodes(combat);
        const sg::SGPoint home = holderOf(own)->getPosition();
        effect.run();
        EXPECT_GT(countNodes(combat), before - 1);
        tick(6.0f);
        // The typed headline stays on the scene, as do blast marks.
        int left = effect.left;
        if (sg::SGNode* headline = combat->getChildByTag(KVCombatShip::kOutcomeHeadlineTag)) {
            // A headline replaces the expected number instead of adding to it, and its whole
            // subtree is counted because its letters may be nodes of their own.
            left = countNodes(headline);
        }
        EXPECT_EQ(countNodes(combat), before + left);
        // Removed before the next effect, or the headline of the victory banner would also be
        // found after the defeat banner.
        combat->removeChildByTag(KVCombatShip::kOutcomeHeadlineTag, true);
        // The player's craft must be home after every effect, including those flown by the enemy.
        EXPECT_NEAR(holderOf(own)->getPositionX(), home.x, 0.01f);
        EXPECT_NEAR(holderOf(own)->getPositionY(), home.y, 0.01f);
    }
    EXPECT_FALSE(combat->getHoverLayer() == nullptr);

    // Landing and destruction take the figure and its hover off the scene.
    sg::SGNode* hovers = combat->getHoverLayer();
    int before = countNodes(combat);
    int hoverBoxes = hovers->getChildren()->count();
    // Measured before the landing, since the holder leaves the scene with the figure and could not
    // be counted afterwards.
    const int ownFigure = countNodes(holderOf(own));
    combat->playCraftLanding(own);
    tick(2.0f);
    EXPECT_EQ(hovers->getChildren()->count(), hoverBoxes - 1u);
    // The scene loses the figure's subtree and one hover box. With 200 nodes and a figure of 6,
    // 193 remain.
    EXPECT_EQ(countNodes(combat), before - ownFigure - 1);
    before = countNodes(combat);
    hoverBoxes = hovers->getChildren()->count();
    const int theirFigure = countNodes(holderOf(theirs));
    theirs->retain();
    // The marker is destroyed while still in the enemy's list; the list entry is removed by the
    // caller afterwards. The longer tick gives the destruction time to play out.
    combat->destroyCraftMarker(theirs);
    combat->getEnemyCraft()->removeObject(theirs);
    tick(5.0f);
    EXPECT_EQ(hovers->getChildren()->count(), hoverBoxes - 1u);
    EXPECT_EQ(countNodes(combat), before - theirFigure - 1);
}

}  // namespace
