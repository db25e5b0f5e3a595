// The stored options applied when the options screen closes over the region
// map, the HUD given back when it is dismissed, and the waypoint marker with
// its course line.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Classes/map/RegionMapSaveFixture.h"
#include "services/KVSoundEffects.h"
#include "db/coredb/KV2CoreDb.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapHud.h"
#include "models/profile/KVEOptionModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "rules/KVLogTexts.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/SGOwnRows.h"

namespace {

using maptest::RegionMapSaveTest;

// The track number the tests expect in currentTrack whenever the options leave music unmuted.
constexpr int kMapTrack = 3;

// The sound state lives in variables outside the map, so a test that changes them would leak into
// later tests. This fixture saves them, sets odd starting values and puts the saved ones back in
// TearDown.
class RegionMapOptionsTest : public RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this override has
        // to stop by itself before it touches the profile.
        if (IsSkipped()) {
            return;
        }
        // Each test starts with no stored options, so any row it finds is one it wrote itself.
        profileSql("DELETE FROM Option;");
        // The braces fill savedSound in member order. The two bools and the two floats could be
        // swapped without a compile error, so this list must follow the struct's order.
        savedSound = {effectsOff, musicOff, currentTrack, musicVolume, effectsVolume};
        // Values no reading of the options could leave behind.
        effectsOff = true;
        musicOff = true;
        currentTrack = 5;
        musicVolume = 0.9f;
        effectsVolume = 0.9f;
    }
    void TearDown() override
    {
        effectsOff = savedSound.effectsOff;
        musicOff = savedSound.musicOff;
        currentTrack = savedSound.track;
        musicVolume = savedSound.music;
        effectsVolume = savedSound.effects;
        RegionMapSaveTest::TearDown();
    }

    // The map with its own profile connection open, as the game has it.
    KVRegionMapScene* openMapWithProfile()
    {
        // Returns null when the map could not be opened, which is why the tests assert on the
        // result before using it.
        KVRegionMapScene* map = openMap();
        if (map != nullptr) {
            map->getCoreDb()->openDatabase();
        }
        return map;
    }
    void profileSql(const std::string& text) { sgtest::ownSql(*databases().profile->getDb(), text.c_str()); }
    // Rows are inserted in the order of the calls. The test of a key bound twice depends on that
    // order.
    void store(int group, int key, int value)
    {
        sgtest::ownRows(
            [&] { databases().profile->insertOption(KVEOptionModel::createWithValues(group, key, value)); });
    }
    void storeGame(int key, int value) { store(kOptionGroupGame, key, value); }

    struct {
        bool effectsOff;
        bool musicOff;
        int track;
        float music;
        float effects;
    } savedSound{};
};

TEST_F(RegionMapOptionsTest, AProfileWithoutRowsGetsTheDefaults)
{
    KVRegionMapScene* map = openMapWithProfile();
    ASSERT_NE(map, nullptr);
    map->applyOptions(true, true);
    // These flags start as the opposite of their defaults, so the false results below show that
    // optionsChanged() writes them even when no row exists.
    map->cardSpeedDouble = map->fastCrewCombat = map->fastShipCombat = true;
    // No default uses code 999. The entry would survive if the table were merely updated in place
    // instead of rebuilt.
    map->keyBindings[999] = kKeyMissions;

    map->optionsChanged();
    EXPECT_FLOAT_EQ(effectsVolume, 0.5f);
    // Volumes are stored in tenths: the default music value of 2, checked further down, becomes
    // 0.2.
    EXPECT_FLOAT_EQ(musicVolume, 0.2f);
    EXPECT_FALSE(effectsOff);
    EXPECT_FALSE(musicOff);
    // SetUp left 5 here, so reading 3 means the map music replaced a different track that was
    // marked as playing.
    EXPECT_EQ(currentTrack, kMapTrack) << "the map music plays";
    EXPECT_FLOAT_EQ(map->runner().queueInterval, 0.2f);
    EXPECT_FALSE(map->mapSpeedDouble);
    EXPECT_FALSE(map->cardSpeedDouble);
    EXPECT_FALSE(map->fastCrewCombat);
    EXPECT_FALSE(map->fastShipCombat);
    EXPECT_FALSE(map->rightClickSetsWaypoint);
    EXPECT_EQ(map->keyBindings.count(999), 0u) << "the key table is made afresh";
    EXPECT_EQ(map->keyBindings[32], kKeyMapNavigate);
    EXPECT_EQ(map->keyBindings[88], kKeyMissions);
    // The two tables run in opposite directions: keyBindings goes from key code to action,
    // keyNames from action to the text shown for its key.
    EXPECT_EQ(map->keyNames[kKeyMapNavigate], keyName(32));
    EXPECT_EQ(map->getOptionValue(kOptionMusicVolume), 2) << "the map keeps the dictionary it read";
    EXPECT_EQ(databases().profile->getDb()->execScalar("SELECT COUNT(*) FROM Option;", -1), 0) << "reading writes nothing";
}

TEST_F(RegionMapOptionsTest, OnlyTheValueOneSwitchesASpeedFlagOn)
{
    KVRegionMapScene* map = openMapWithProfile();
    ASSERT_NE(map, nullptr);
    struct Case {
        int value;
        bool on;
    };
    // A flag is on when the value equals 1, not when it is merely nonzero, hence 2 and -1. The
    // case that switches everything on comes first, so the next one also proves that the flags are
    // switched off again.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{-1, false}, Case{0, false}}) {
        // Without this the rows of the previous value would still be there, and the result would
        // depend on which duplicate is read last.
        profileSql("DELETE FROM Option;");
        for (int key : {kOptionMapSpeed, kOptionCardSpeed, kOptionCrewCombatSpeed, kOptionShipCombatSpeed,
                        kOptionRightClickMode}) {
            storeGame(key, c.value);
        }
        map->optionsChanged();
        // Double map speed cuts the queue interval from 0.2 to 0.05, a quarter of the normal wait
        // rather than half.
        EXPECT_FLOAT_EQ(map->runner().queueInterval, c.on ? 0.05f : 0.2f) << c.value;
        EXPECT_EQ(map->mapSpeedDouble, c.on) << c.value;
        EXPECT_EQ(map->isMapSpeedDouble(), c.on) << c.value;
        EXPECT_EQ(map->cardSpeedDouble, c.on) << c.value;
        EXPECT_EQ(map->fastCrewCombat, c.on) << c.value;
        EXPECT_EQ(map->fastShipCombat, c.on) << c.value;
        EXPECT_EQ(map->rightClickSetsWaypoint, c.on) << c.value;
    }
}

// Each speed and click option reaches its own setting and no other.
TEST_F(RegionMapOptionsTest, EachSwitchReachesItsOwnSetting)
{
    KVRegionMapScene* map = openMapWithProfile();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int key;
        bool mapSpeed, cardSpeed, crewCombat, shipCombat, rightClick;
    };
    // Each row expects a single true, so an option wired to the wrong setting fails twice in its
    // row: once for the flag it missed and once for the flag it hit.
    const Case cases[] = {
        {"Map Speed", kOptionMapSpeed, true, false, false, false, false},
        {"Card Speed", kOptionCardSpeed, false, true, false, false, false},
        {"Crew Combat Speed", kOptionCrewCombatSpeed, false, false, true, false, false},
        {"Ship Combat Speed", kOptionShipCombatSpeed, false, false, false, true, false},
        {"Right-Click Waypoint", kOptionRightClickMode, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other options are now absent and fall back to off, so the flag set by the previous
        // case must be cleared by this one.
        profileSql("DELETE FROM Option;");
        storeGame(c.key, 1);
        map->optionsChanged();
        EXPECT_EQ(map->mapSpeedDouble, c.mapSpeed);
        EXPECT_FLOAT_EQ(map->runner().queueInterval, c.mapSpeed ? 0.05f : 0.2f);
        EXPECT_EQ(map->cardSpeedDouble, c.cardSpeed);
        EXPECT_EQ(map->fastCrewCombat, c.crewCombat);
        EXPECT_EQ(map->fastShipCombat, c.shipCombat);
        EXPECT_EQ(map->rightClickSetsWaypoint, c.rightClick);
    }
}

TEST_F(RegionMapOptionsTest, MutedMusicStopsAndUnmutingPlaysTheMapMusicAgain)
{
    KVRegionMapScene* map = openMapWithProfile();
    ASSERT_NE(map, nullptr);
    storeGame(kOptionMusicVolume, 7);
    // A stored 0 counts as a real value: the result is 0.0, not the 0.5 used when the row is
    // missing.
    storeGame(kOptionEffectsVolume, 0);
    storeGame(kOptionMusicMuted, 1);
    storeGame(kOptionEffectsMuted, 1);
    // Marks the map music as already playing, so the 0 expected below can come only from stopping
    // it.
    currentTrack = kMapTrack;
    map->optionsChanged();
    EXPECT_TRUE(musicOff);
    EXPECT_TRUE(effectsOff);
    EXPECT_EQ(currentTrack, 0) << "no track plays";
    // Muting does not discard the volume: 7 still becomes 0.7, ready for when music is switched on
    // again.
    EXPECT_FLOAT_EQ(musicVolume, 0.7f);
    EXPECT_FLOAT_EQ(effectsVolume, 0.0f);
    EXPECT_EQ(playSoundEffect(1, false), 0u) << "effects are muted";

    // The bare numbers 1 and 2 must match the keys of the two mute options. If those constants
    // change, this statement has to change with them.
    profileSql("UPDATE Option SET optionValue = 0 WHERE optionKey IN (1, 2);");
    map->optionsChanged();
    EXPECT_FALSE(musicOff);
    EXPECT_FALSE(effectsOff);
    EXPECT_EQ(currentTrack, kMapTrack) << "a stopped track does not block the map music";
}

TEST_F(RegionMapOptionsTest, AKeyBoundTwiceGoesToTheRowMetLast)
{
    KVRegionMapScene* map = openMapWithProfile();
    ASSERT_NE(map, nullptr);
    // Both rows claim code 50. The code table holds one action per code, so the later row
    // overwrites the earlier; the name table is keyed by action, so both actions still show the
    // name of key 50.
    store(kOptionGroupMap, kKeyRumors, 50);
    store(kOptionGroupMap, kKeyContacts, 50);
    map->optionsChanged();
    EXPECT_EQ(map->keyBindings[50], kKeyContacts);
    EXPECT_EQ(map->keyBindings.count(82), 0u) << "the rebound action's default key is free";
    EXPECT_EQ(map->keyBindings.count(67), 0u);
    EXPECT_EQ(map->keyNames[kKeyRumors], keyName(50));
    EXPECT_EQ(map->keyNames[kKeyContacts], keyName(50));
    // Written the other way round, the other action wins.
    profileSql("DELETE FROM Option;");
    // Swapping the insert order shows that the winner is decided by the rows, not by a fixed
    // ranking of the actions.
    store(kOptionGroupMap, kKeyContacts, 50);
    store(kOptionGroupMap, kKeyRumors, 50);
    map->optionsChanged();
    EXPECT_EQ(map->keyBindings[50], kKeyRumors);
}

TEST_F(RegionMapOptionsTest, DismissingGivesTheHudBackItsNormalState)
{
    KVRegionMapScene* map = openMapWithProfile();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = attachMapHud(map);
    ASSERT_NE(mapHud, nullptr);
    // The two ways of closing must restore the same state. The HUD is disturbed again at the start
    // of each round, so the second cannot pass on the work of the first.
    for (int round = 0; round < 2; ++round) {
        // What opening the options screen or a list does to the HUD.
        mapHud->hideHud();
        mapHud->setOverlayOpen(true);
        mapHud->setOverlayShift(true);
        mapHud->setOverlayKind(KVRegionMapHud::kRumorOrContacts);
        if (round == 0) {
            map->optionsClosed();
        } else {
            map->overlayDidClose();
        }
        EXPECT_TRUE(mapHud->getContainer()->isVisible()) << round;
        EXPECT_FALSE(mapHud->isOverlayOpen()) << round;
        EXPECT_FALSE(mapHud->isOverlayShift()) << round;
        EXPECT_EQ(mapHud->getOverlayKind(), KVRegionMapHud::kNoOverlay) << round;
    }
}

// ---- waypoint marker and course line ----

class RegionMapWaypointTest : public RegionMapSaveTest {
protected:
    // Side of a map tile in points; distances in these tests are built from it.
    static constexpr float kTile = 32.0f;

    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        map = openMap();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use map and
        // line without checking them again.
        ASSERT_NE(map, nullptr);
        line = map->getCourseBar();
        ASSERT_NE(line, nullptr);
        // Taken once, before any movement. Offsets from at() therefore stay relative to the
        // starting position, even after the ship has sailed.
        ship = map->getShipFigure()->getPosition();
    }
    sg::SGPoint at(float dx, float dy) const { return sg::SGPoint(ship.x + dx, ship.y + dy); }

    KVRegionMapScene* map = nullptr;
    sg::SGSprite* line = nullptr;
    sg::SGPoint ship;
};

TEST_F(RegionMapWaypointTest, NoLineWithinFiveTileWidths)
{
    struct Case {
        float dx;
        float dy;
        bool shown;
    };
    // The distance compared is |dx| + |dy|, and it must exceed 160 points. The row (-100, 61)
    // proves it: the straight distance is about 117, yet the sum is 161 and the line shows. Three
    // tiles by two sums to exactly 160 and stays hidden.
    const Case cases[] = {
        {5 * kTile, 0.0f, false},         {5 * kTile + 0.5f, 0.0f, true}, {0.0f, -5 * kTile, false},
        {3 * kTile, 2 * kTile, false},    {-100.0f, 61.0f, true},         {4 * kTile, 4 * kTile, true},
    };
    for (const Case& c : cases) {
        // The line starts in the opposite state, so placeWaypoint() has to set its visibility in
        // both directions. The marker, by contrast, must appear at any distance.
        line->setVisible(!c.shown);
        map->getWaypointMarker()->setVisible(false);
        map->placeWaypoint(at(c.dx, c.dy));
        EXPECT_EQ(line->isVisible(), c.shown) << c.dx << ", " << c.dy;
        EXPECT_TRUE(map->getWaypointMarker()->isVisible());
        EXPECT_POINT_EQ(map->getWaypointMarker()->getPosition(), at(c.dx, c.dy));
    }
}

// The bar is 9 points long: the line's scale is its length less a tile, in
// bars of 9.
TEST_F(RegionMapWaypointTest, TheLineIsTurnedCentredAndScaledToTheWaypoint)
{
    // The scales expected below divide by 9, so they mean nothing if the sprite has another width.
    ASSERT_FLOAT_EQ(line->getContentSize().width, 9.0f) << "the bar's own length";
    // The bar sits at the midpoint, 100 points out, and its scale is (200 - 32) / 9, about 18.67.
    map->placeWaypoint(at(200.0f, 0.0f));
    EXPECT_FLOAT_EQ(line->getRotation(), 0.0f) << "straight to the right";
    EXPECT_POINT_EQ(line->getPosition(), at(100.0f, 0.0f));
    EXPECT_FLOAT_EQ(line->getScaleX(), (200.0f - kTile) / 9.0f);

    // Rotation counts clockwise while atan2 counts anticlockwise, so the sign is flipped: a
    // waypoint above at 90 degrees gives -90.
    map->placeWaypoint(at(0.0f, 300.0f));
    EXPECT_NEAR(line->getRotation(), -90.0f, 1e-3f) << "straight above";
    EXPECT_NEAR(line->getPosition().x, ship.x, 1e-3f);
    EXPECT_NEAR(line->getPosition().y, ship.y + 150.0f, 1e-3f);

    // A 3-4-5 triangle in the lower left: the length is 500, the midpoint (-150, -200) and the
    // scale 468 / 9 = 52. The angle of about -126.87 degrees becomes a rotation of +126.87, which
    // catches code that ignores the quadrant.
    map->placeWaypoint(at(-300.0f, -400.0f));
    EXPECT_NEAR(line->getRotation(), -(std::atan2(-400.0f, -300.0f) * 57.29578f), 1e-3f);
    EXPECT_NEAR(line->getPosition().x, ship.x - 150.0f, 1e-3f);
    EXPECT_NEAR(line->getPosition().y, ship.y - 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(line->getScaleX(), (500.0f - kTile) / 9.0f);
}

// The drawn bar lies between the ship and the waypoint, whatever the size of
// its frame: half a tile short of each end, never past either.
TEST_F(RegionMapWaypointTest, TheDrawnLineEndsAtItsPoints)
{
    // The offsets cover level, vertical and slanted lines, and each lies beyond the five-tile
    // limit, so the line must be visible.
    const sg::SGPoint offsets[] = {{200.0f, 0.0f}, {0.0f, -300.0f}, {-300.0f, -400.0f}, {640.0f, 480.0f}};
    const float thickness = line->getContentSize().height * line->getScaleY();
    for (const sg::SGPoint& d : offsets) {
        const sg::SGPoint to = at(d.x, d.y);
        map->placeWaypoint(to);
        ASSERT_TRUE(line->isVisible());
        const sg::SGRect box = line->boundingBox();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // The bounding box also contains the bar's thickness. A level bar reaches half of it above
        // and below the ship's y, so the limits need this allowance.
        const float slack = thickness;
        EXPECT_GE(box.getMinX(), std::min(ship.x, to.x) - slack) << d.x << ", " << d.y;
        EXPECT_LE(box.getMaxX(), std::max(ship.x, to.x) + slack) << d.x << ", " << d.y;
        EXPECT_GE(box.getMinY(), std::min(ship.y, to.y) - slack) << d.x << ", " << d.y;
        EXPECT_LE(box.getMaxY(), std::max(ship.y, to.y) + slack) << d.x << ", " << d.y;
        // And it reaches to within a tile of both.
        const float drawn = line->getContentSize().width * std::fabs(line->getScaleX());
        // For (-300, -400) the drawn length is 9 * 52 = 468, which is 500 less one tile.
        EXPECT_NEAR(drawn, length - kTile, 1.0f) << d.x << ", " << d.y;
    }
}

TEST_F(RegionMapWaypointTest, EachSquareIsTruncatedBeforeTheSum)
{
    // Leaves the line turned to -90. The update below works on a level course, so a recomputed
    // rotation would be 0 and the check would notice.
    map->placeWaypoint(at(0.0f, 300.0f));
    const float rotation = line->getRotation();
    line->setVisible(false);
    KVEGameShipModel* model = map->getShipFigure()->getShip();
    model->setDestTileX(33);
    model->setDestTileY(29);
    const sg::SGPoint dest = map->positionForTileCoord({33, 29});
    // With the ship 3.5 points left of its destination, dx squared is 12.25, a value whose
    // fraction matters at this short range.
    map->getShipFigure()->setPosition(sg::SGPoint(dest.x - 3.5f, dest.y));

    map->updateCourseLine();
    const float length = std::sqrt(12.0f);
    EXPECT_FLOAT_EQ(line->getScaleX(), 0.0f) << "12.25 is cut to 12: less than a tile, no bar";
    // Half the truncated length is about 1.732, where the exact distance would give 1.75. The
    // tolerance of 1e-4 is tight enough to tell them apart.
    EXPECT_NEAR(line->getPosition().x, dest.x - 3.5f + length * 0.5f, 1e-4f);
    EXPECT_NEAR(line->getPosition().y, dest.y, 1e-4f);
    EXPECT_FLOAT_EQ(line->getRotation(), rotation) << "the turn is the waypoint's";
    EXPECT_FALSE(line->isVisible()) << "nor does it show or hide the line";
}

TEST_F(RegionMapWaypointTest, WhileSailingTheLineFollowsTheShipButKeepsItsTurn)
{
    tick(1.0f);
    map->runner().paused = true;
    // The destination lies in the ship's own row, so the line starts level. A positive result
    // means the course was accepted, and setting it also places the line.
    ASSERT_GT(map->setCourse({41, 29}), 0);
    ASSERT_TRUE(line->isVisible()) << "ten tiles away";
    const float rotation = line->getRotation();
    EXPECT_FLOAT_EQ(rotation, 0.0f);
    const sg::SGPoint dest = map->positionForTileCoord({41, 29});
    const float startScale = line->getScaleX();
    const float startX = line->getPosition().x;

    // Two seconds at 1.5 tiles a second is about 96 points, comfortably more than the one tile
    // required below.
    tick(2.0f);
    const sg::SGPoint now = map->getShipFigure()->getPosition();
    ASSERT_GT(now.x, ship.x + kTile) << "the ship is under way";
    // The line is refreshed every 0.16 s, so it trails the ship by at most
    // that much of its move (1.5 tiles a second).
    const float mid = now.x + (dest.x - now.x) * 0.5f;
    EXPECT_GT(line->getPosition().x, startX);
    // The allowance is 0.16 * 1.5 * 32 = 7.68 points. The midpoint moves half as far as the ship,
    // so the real lag is about half of that at most.
    EXPECT_NEAR(line->getPosition().x, mid, 0.16f * 1.5f * kTile);
    // The bar shrinks as the remaining distance does: from about (320 - 32) / 9 = 32 at the start
    // to roughly (224 - 32) / 9 = 21.3.
    EXPECT_LT(line->getScaleX(), startScale);
    EXPECT_FLOAT_EQ(line->getRotation(), rotation);
    EXPECT_TRUE(line->isVisible());
}

}  // namespace
