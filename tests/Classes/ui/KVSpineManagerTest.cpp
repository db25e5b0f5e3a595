/*
 * Builds character, creature, ship and craft figures through one manager and checks what their
 * slots, bones, tracks and skins hold, without drawing anything. The fixture sets the installed
 * appearance counts, which decide when an outfit number falls back, and holds a reference to the
 * manager for the length of a test. Helpers turn a slot into the name, atlas page or screen
 * corners of what it shows. Track names can be read as soon as a figure is built, but tests that
 * depend on what the set-up animations show or how they pose call update(0) first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVAppearance.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonSkin.h"
#include "support/SGFileUtils.h"
#include "support/SGTestHeadless.h"
#include "ui/KVSpineManager.h"

using spine::SkeletonAnimation;

namespace {

// Figures built from the generated skeleton files, headless.
class KVSpineManagerTest : public sgtest::HeadlessDirectorTest {
protected:
    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        // Outfit fallback depends on these counts, so they are set before a figure is built. They
        // are shared state outside the fixture, and TearDown puts the defaults back for the next
        // test.
        setAppearanceCounts({.maleOutfits = 30, .femaleOutfits = 30, .maleHeads = 60, .femaleHeads = 60});
        manager = KVSpineManager::create();
        ASSERT_NE(manager, nullptr);
        // The fixture's own reference keeps the manager alive even if the autorelease pool is
        // emptied during a test.
        manager->retain();
    }

    void TearDown() override
    {
        // A test may release the manager itself. It then has to set the pointer to null, or this
        // would release it a second time.
        if (manager != nullptr) {
            manager->release();
        }
        setAppearanceCounts(KVAppearanceCounts{});
        HeadlessDirectorTest::TearDown();
    }

    // The name of what a slot shows, "" for nothing.
    static std::string shown(SkeletonAnimation* node, const char* slot)
    {
        spine::Slot* s = node->findSlot(slot);
        // A missing slot and an empty one both give "", so a check against "" does not prove that
        // the slot exists.
        return s != nullptr && s->attachment() != nullptr ? s->attachment()->name() : std::string();
    }

    // The atlas page image behind what a slot shows.
    static std::string pageOf(SkeletonAnimation* node, const char* slot)
    {
        spine::Slot* s = node->findSlot(slot);
        if (s == nullptr || s->attachment() == nullptr || s->attachment()->region() == nullptr) {
            return "";
        }
        // This is the first page of the attachment's atlas, not necessarily the page its region
        // lies on. It is enough to tell the male atlas from the female one.
        return s->attachment()->atlas()->pages()[0].imagePath;
    }

    static std::string trackAnimation(SkeletonAnimation* node, int track)
    {
        spine::TrackEntry* entry = node->getCurrent(track);
        // An idle track gives "", which differs from the unarmed stance, whose name is "Setup "
        // with a space at the end.
        return entry != nullptr ? entry->animation->name() : std::string();
    }

    // The id -1 stands for no weapon. The ids become part of the skin's name, while the paths name
    // the images put into the slots.
    SkeletonAnimation* human(int outfit, int face, int accessory = 0, int weapon1Id = -1, int weapon2Id = -1,
                             int weapon1Kind = 0, const std::string& weapon1 = "", const std::string& weapon2 = "")
    {
        return manager->characterSkeletonFor(1, outfit, face, accessory, weapon1Id, weapon2Id, weapon1Kind, weapon1,
                                             weapon2);
    }

    // A human figure placed as the screens place one (scaled to their box,
    // mirrored) and posed in its set-up animations.
    SkeletonAnimation* placedHuman(int outfit, int face, int accessory)
    {
        SkeletonAnimation* node = human(outfit, face, accessory);
        if (node != nullptr) {
            KVSpineManager::scaleCharacterSkeleton(node, sg::SGSize(300, 670), outfit);
            // A step of zero applies the set-up animations to the bones and slots without moving
            // time on, so the pose measured is the one at their start.
            node->update(0);
        }
        return node;
    }

    KVSpineManager* manager = nullptr;
};

// Where the picture a slot shows lies on the screen: its lower left, upper
// left and lower right corners, as the image has them.
struct Picture {
    // Three corners are enough: the picture stays a parallelogram under turning, scaling and
    // mirroring, so the fourth follows from them.
    sg::SGPoint lowerLeft, upperLeft, lowerRight;

    // The way the picture's top faces, in degrees counter-clockwise from the
    // screen's right.
    float upAngle() const
    {
        const sg::SGPoint up = upperLeft - lowerLeft;
        // An edge running straight up, such as (0, 5), gives 90, and an upside-down picture gives
        // -90. Mirroring left to right leaves both as they are.
        return std::atan2(up.y, up.x) * 180.0f / 3.14159265f;
    }
    // A point in the picture's own measure: 0 to 1 from its left edge and
    // from its foot.
    sg::SGPoint fractionOf(sg::SGPoint p) const
    {
        const sg::SGPoint across = lowerRight - lowerLeft;
        const sg::SGPoint up = upperLeft - lowerLeft;
        const sg::SGPoint d = p - lowerLeft;
        // Each part projects the point onto one edge and divides by that edge's squared length.
        // With the lower left at (0, 0), the lower right at (10, 0) and the upper left at (0, 20),
        // the point (5, 30) gives 50/100 = 0.5 across and 600/400 = 1.5 up, which is above the
        // picture. The two parts are independent only while the edges stand at right angles.
        return sg::SGPoint((d.x * across.x + d.y * across.y) / (across.x * across.x + across.y * across.y),
                           (d.x * up.x + d.y * up.y) / (up.x * up.x + up.y * up.y));
    }
    sg::SGPoint centre() const { return (lowerRight + upperLeft) * 0.5f; }
    sg::SGPoint upperRight() const { return lowerRight + (upperLeft - lowerLeft); }
};

// The picture of the region a slot shows, placed as the node draws it; false
// when the slot shows none.
bool pictureOf(SkeletonAnimation* node, const char* slotName, Picture& picture)
{
    const spine::Slot* slot = node->findSlot(slotName);
    // Only a plain region has the four corners read here. A mesh fails the cast and counts as no
    // picture, just like an empty slot.
    const auto* region = slot != nullptr ? dynamic_cast<const spine::RegionAttachment*>(slot->attachment()) : nullptr;
    if (region == nullptr) {
        return false;
    }
    float corners[8];
    // These corners are in the skeleton's own space. The conversions below add the node's
    // position, scale and mirroring, without which the angles would not be those on the screen.
    region->computeWorldVertices(slot->bone(), corners);
    // Corners in the order lower left, upper left, upper right, lower right.
    picture.lowerLeft = node->convertToWorldSpace(sg::SGPoint(corners[0], corners[1]));
    picture.upperLeft = node->convertToWorldSpace(sg::SGPoint(corners[2], corners[3]));
    // Entries 4 and 5, the upper right corner, are skipped because upperRight() derives that
    // corner from the other three.
    picture.lowerRight = node->convertToWorldSpace(sg::SGPoint(corners[6], corners[7]));
    return true;
}

TEST_F(KVSpineManagerTest, LoadingTwiceReadsOnceAndGivesTwoNodes)
{
    SkeletonAnimation* a = manager->loadSkeleton("sprites/ship_approach.json", "sprites/ship_approach.txt");
    SkeletonAnimation* b = manager->loadSkeleton("sprites/ship_approach.json", "sprites/ship_approach.txt");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Comparing addresses shows that both nodes use one parsed skeleton; equal contents would not
    // prove that the file was read once.
    EXPECT_EQ(&a->getSkeletonData(), &b->getSkeletonData());
    EXPECT_EQ(manager->skeletonDataCount(), 1u);
    EXPECT_EQ(manager->atlasCount(), 1u);
}

TEST_F(KVSpineManagerTest, SkeletonsSharingAnAtlasKeepTheirOwnData)
{
    SkeletonAnimation* colossus =
        manager->loadSkeleton("charactersprites/vmr_colossus.json", "charactersprites/kv2_xeno.txt");
    SkeletonAnimation* drone = manager->loadSkeleton("charactersprites/kv2_drone.json", "charactersprites/kv2_xeno.txt");
    ASSERT_NE(colossus, nullptr);
    ASSERT_NE(drone, nullptr);
    // The two skeletons name the same atlas file, so data looked up by atlas alone would hand the
    // drone the colossus's bones. The bone checks below would show such a mix-up.
    EXPECT_NE(&colossus->getSkeletonData(), &drone->getSkeletonData());
    EXPECT_NE(colossus->findBone("Colossus Arm"), nullptr);
    EXPECT_EQ(colossus->findBone("Rotor"), nullptr);
    EXPECT_NE(drone->findBone("Rotor"), nullptr);
    EXPECT_EQ(manager->atlasCount(), 1u);
    EXPECT_EQ(manager->skeletonDataCount(), 2u);
}

// A skeleton that cannot be read gives no figure, says nothing and is kept
// as none: it is not read again, even once the file could be read.
TEST_F(KVSpineManagerTest, UnreadableSkeletonsAreKeptAsNoneSilently)
{
    // The second round asks for a skeleton already known to be unreadable, which has to stay as
    // quiet as the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(manager->loadSkeleton("sprites/none.json", "sprites/none.txt"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    // The failed load takes up one entry, and the second attempt adds none.
    EXPECT_EQ(manager->skeletonDataCount(), 1u);
    EXPECT_EQ(manager->getAtlas("sprites/none.txt"), nullptr);

    // Damaged, then mended in place: the first reading holds.
    const std::string path = testing::TempDir() + "kv_spine_late.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // cut-off JSON is on disk before the load below.
    std::ofstream(path, std::ios::binary) << "{\"skeleton\": ";
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager->loadSkeleton(path, "sprites/selectors.txt"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    {
        sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
        unsigned long size = 0;
        auto bytes = files->getFileDataOwned(files->fullPathForFilename("sprites/selectors.json"), "rb", &size);
        ASSERT_TRUE(bytes != nullptr);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.get()),
                                                                      static_cast<std::streamsize>(size));
    }
    // The file now holds a complete skeleton, yet the answer stays null because the failure is
    // remembered under this path.
    EXPECT_EQ(manager->loadSkeleton(path, "sprites/selectors.txt"), nullptr);
    // The two entries are the two failures: the missing file and the damaged one.
    EXPECT_EQ(manager->skeletonDataCount(), 2u);
    std::remove(path.c_str());
    // A present skeleton over a missing atlas still poses and animates.
    SkeletonAnimation* node = manager->loadSkeleton("sprites/selectors.json", "sprites/none.txt");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->setSkin("Waypoint"));
    node->setSlotsToSetupPose();
    EXPECT_NE(node->setAnimation(0, "Spin", true), nullptr);
    node->update(0.5f);
}

TEST_F(KVSpineManagerTest, FiguresOutliveTheirManager)
{
    SkeletonAnimation* node = human(12, 5, 1005, 1, -1, 3, "weapons/w_1.png");
    ASSERT_NE(node, nullptr);
    // The figure came from the manager without a reference of the test's own, so it needs one to
    // outlive the emptied pool.
    node->retain();
    manager->release();
    // Null tells TearDown that the fixture's reference has already been given up.
    manager = nullptr;
    // Popping the pool drops the references left to it, so the figure has to live on what it holds
    // itself. The push gives later autoreleased objects a pool again.
    sg::SGPoolManager::sharedPoolManager()->pop();
    sg::SGPoolManager::sharedPoolManager()->push();
    // Everything the figure shows is still there to pose and measure.
    node->setAnimation(0, "Stand", true);
    node->update(0.3f);
    EXPECT_EQ(shown(node, "Torso"), "outfit_12_torso");
    EXPECT_GT(node->boundingBox().size.width, 0);
    node->release();
}

TEST_F(KVSpineManagerTest, BonePositionsOfAGeneratedFigureAfterAKnownTime)
{
    SkeletonAnimation* node = human(12, 5);
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "Stand", true);
    node->update(0.5f);
    // The torso leans 1.5 degrees past its setup 90 half-way to its key.
    const spine::Bone* torso = node->findBone("Torso");
    const spine::Bone* head = node->findBone("Head");
    const float radians = 91.5f * 3.14159265f / 180.0f;
    // The figure is drawn at 3.3 times its bones' units (its root's scale),
    // the height the screens lay figures out for.
    const float scale = 3.3f;
    EXPECT_NEAR(torso->rotation, 91.5f, 1e-3);
    // The torso's bone starts 100 units above the root and the head sits 75 units along it. At
    // 91.5 degrees the head is about 3.3 * 75 * -0.0262 = -6.48 across and 3.3 * (100 + 74.97) =
    // 577.4 up.
    EXPECT_NEAR(head->worldX, scale * 75 * std::cos(radians), 1e-2);
    EXPECT_NEAR(head->worldY, scale * (100 + 75 * std::sin(radians)), 1e-2);
}

TEST_F(KVSpineManagerTest, GeneratedAttackRaisesItsEventsAtTheirTimes)
{
    SkeletonAnimation* node = human(12, 5);
    ASSERT_NE(node, nullptr);
    const spine::EventData* mgFire = node->getSkeletonData().findEvent("MG Fire");
    ASSERT_NE(mgFire, nullptr);
    std::vector<int> frames;
    int frame = 0;
    // The listener captures the frame counter by reference, so each event is noted with the number
    // of the update that raised it.
    node->setEventListener([&](int track, spine::Event* event) {
        EXPECT_EQ(track, 0);
        if (event->data == mgFire) {
            frames.push_back(frame);
        }
    });
    node->setAnimation(0, "Attack MG", false);
    // The counter is declared outside the loop so that the listener can see it. Update n covers
    // the time from (n - 1) * 0.125 to n * 0.125, so the key at 0.4 s falls in the fourth, from
    // 0.375 to 0.5.
    for (frame = 1; frame <= 10; ++frame) {
        node->update(0.125f);
    }
    // Keys at 0.2, 0.4 and 0.6 s fall in frames 2, 4 and 5.
    EXPECT_EQ(frames, (std::vector<int>{2, 4, 5}));
}

TEST_F(KVSpineManagerTest, QueuedStandFollowsTheEmptyAnimationAfterItsDelay)
{
    SkeletonAnimation* node = human(12, 5);
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "Empty Animation", false);
    ASSERT_NE(node->addAnimation(0, "Stand", true, 2.0f), nullptr);
    // This update ends exactly on the delay and must not switch yet; the queued animation takes
    // over in the next one.
    node->update(2.0f);
    EXPECT_EQ(trackAnimation(node, 0), "Empty Animation");
    node->update(0.2f);
    EXPECT_EQ(trackAnimation(node, 0), "Stand");
}

TEST_F(KVSpineManagerTest, ShipSetUpEventReachesAListenerThatComparesItsData)
{
    SkeletonAnimation* ship = manager->loadSkeleton("sprites/ship_approach.json", "sprites/ship_approach.txt");
    ASSERT_NE(ship, nullptr);
    ASSERT_TRUE(ship->setSkin("Universal"));
    // The ship's skin is changed twice before the slots are reset, so the set-up pose below is
    // taken with the last skin in place.
    ASSERT_TRUE(ship->setSkin("default"));
    ship->setToSetupPose();
    const spine::EventData* setupComplete = ship->getSkeletonData().findEvent("Setup Complete");
    const spine::Bone* engine2 = ship->findBone("Engine 2");
    ASSERT_NE(setupComplete, nullptr);
    ASSERT_NE(engine2, nullptr);
    int lit = 0;
    ship->setEventListener([&](int, spine::Event* event) {
        // Events are told apart by the address of their data, so the pointer has to come from this
        // ship's own skeleton data.
        if (event->data == setupComplete) {
            ++lit;
            // The engines are placed from the pose of the same frame.
            EXPECT_NEAR(engine2->worldX, -38.7f, 1e-3);
        }
    });
    ASSERT_NE(ship->setAnimation(0, "Setup default", false), nullptr);
    for (int i = 0; i < 20; ++i) {
        ship->update(0.1f);
    }
    // Twenty steps of 0.1 s make 2 s of an animation that does not loop, and the event must come
    // once in all that time.
    EXPECT_EQ(lit, 1);
    ASSERT_NE(ship->setAnimation(0, "Jump", false), nullptr);
    // setAnimation answers null for this name instead of an entry, so its result has to be checked
    // before use.
    EXPECT_EQ(ship->setAnimation(0, "Setup hull-less", false), nullptr);
}

TEST_F(KVSpineManagerTest, PlainOutfitComposesMaleFigure)
{
    SkeletonAnimation* node = human(12, 5);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getOpacity(), 0);  // fades in
    EXPECT_EQ(shown(node, "Torso"), "outfit_12_torso");
    EXPECT_EQ(shown(node, "Arm Right"), "outfit_12_arm_right");
    EXPECT_EQ(shown(node, "Arm Right Forearm"), "outfit_12_forearm_right");
    EXPECT_EQ(shown(node, "Arm Left"), "outfit_12_arm_left");
    EXPECT_EQ(shown(node, "Torso Over"), "outfit_12_overchest");
    EXPECT_EQ(shown(node, "Legs"), "outfit_12_legs");
    // Nothing in the call names a hand set: 2 follows from outfit 12.
    EXPECT_EQ(shown(node, "LH Main"), "hand_2_left_main");
    EXPECT_EQ(shown(node, "RH Under"), "hand_2_right_under");
    EXPECT_EQ(shown(node, "Head"), "outfit_face5");
    // The attachment's name does not say which atlas it came from, so the page is checked as well.
    // Searching within the path allows for any folder before the file name.
    EXPECT_NE(pageOf(node, "Torso").find("kv2_char_male_1.png"), std::string::npos);
    // The outfit on a mesh placeholder keeps the placeholder's geometry.
    auto* torso = static_cast<spine::WeightedMeshAttachment*>(node->findSlot("Torso")->attachment());
    // The kind is checked before the first mesh call, because the cast above does no check of its
    // own.
    ASSERT_EQ(torso->kind(), spine::AttachmentKind::WeightedMesh);
    ASSERT_NE(torso->parentMesh(), nullptr);
    EXPECT_EQ(torso->parentMesh()->name(), "Torso");
    // The outfit's mesh uses its parent's geometry rather than one of its own, so both bend with
    // the same bones.
    EXPECT_EQ(torso->geometry(), torso->parentMesh()->geometry());
}

TEST_F(KVSpineManagerTest, PackedOutfitTakesTorsoLegsAndHandsApart)
{
    // Torso 345 is past the female outfits: female outfit 101, female figure.
    SkeletonAnimation* node = human(5 * 1000000 + 12 * 1000 + 345, 5);
    // The number is 5012345: hand set 5 in the millions, legs 12 in the thousands and torso 345 in
    // the last three digits.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(shown(node, "Torso"), "outfit_101_torso");
    EXPECT_NE(pageOf(node, "Torso").find("kv2_char_female_1.png"), std::string::npos);
    // The legs keep their own number and their own sex's atlas, so one figure can draw from the
    // male and the female pages at once.
    EXPECT_EQ(shown(node, "Legs"), "outfit_12_legs");
    EXPECT_NE(pageOf(node, "Legs").find("kv2_char_male_1.png"), std::string::npos);
    EXPECT_EQ(shown(node, "LH Main"), "hand_5_left_main");
    // Hand set 5 with one of the listed faces becomes 7.
    SkeletonAnimation* other = human(5 * 1000000 + 12 * 1000 + 345, 9);
    EXPECT_EQ(shown(other, "LH Main"), "hand_7_left_main");
}

TEST_F(KVSpineManagerTest, OutfitsPastTheInstalledImagesFallBack)
{
    // With 30 outfits for each sex, 45 is past the male ones and falls back to 1, and 140 is past
    // the female ones and falls back to 101. Outfit 105 is within range and stays.
    EXPECT_EQ(shown(human(45, 5), "Torso"), "outfit_1_torso");
    EXPECT_EQ(shown(human(140, 105), "Torso"), "outfit_101_torso");
    EXPECT_EQ(shown(human(105, 105), "Torso"), "outfit_105_torso");
}

TEST_F(KVSpineManagerTest, HandSetTable)
{
    // The table pairs male and female outfits that share a hand set, such as 7 and 121. The
    // numbers 0, -4 and 1000 show that an outfit outside the lists gets set 5 rather than an
    // error.
    const struct {
        int outfit;
        int hands;
    } cases[] = {{1, 1}, {116, 1}, {7, 2}, {121, 2}, {6, 3}, {122, 3}, {3, 4}, {117, 4},
                 {2, 5}, {0, 5},   {-4, 5}, {123, 5}, {1000, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(KVSpineManager::handSetForOutfit(c.outfit), c.hands) << c.outfit;
    }
}

TEST_F(KVSpineManagerTest, ScaleFitsTheBoxAndMirrors)
{
    // The box alone gives 0.75. Outfit 105 is drawn at 0.92 of that, 0.69, and 9036 at 0.46 of it,
    // 0.345. 3105 scales like 105 and 2012 like 12.
    const struct {
        int outfit;
        float scale;
    } cases[] = {{12, 0.75f}, {105, 0.69f}, {3105, 0.69f}, {9036, 0.345f}, {2012, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outfit);
        sg::SGNode* node = sg::SGNode::create();
        // The returned value is the fit to the box before the outfit's own factor, so it is the
        // same in every row and can differ from the scale set on the node.
        EXPECT_FLOAT_EQ(KVSpineManager::scaleCharacterSkeleton(node, sg::SGSize(300, 670), c.outfit), 0.75f);
        // The negative sign across mirrors the figure; the height keeps its positive scale.
        EXPECT_NEAR(node->getScaleX(), -c.scale, 1e-5);
        EXPECT_NEAR(node->getScaleY(), c.scale, 1e-5);
    }
}

TEST_F(KVSpineManagerTest, WeaponsGoToTheSlotOfTheirKind)
{
    const struct {
        int kind;
        const char* slot;
    } cases[] = {{1, "Weapon - Blade"}, {2, "Weapon - MG"}, {3, "Weapon - Pistol"}, {4, "Weapon - MG"},
                 {5, "Weapon - MG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The first weapon's id changes with the kind, from 11 to 15. A skin's name carries the
        // weapon ids but not the kind, so one id for all rows would ask for the same skin each
        // time.
        SkeletonAnimation* node = human(12, 5, 0, 10 + c.kind, 7, c.kind, "weapons/w_3.png", "weapons/w_4.png");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(shown(node, c.slot), "weapons/w_3.png");
        // The second weapon goes to this slot whatever the kind of the first.
        EXPECT_EQ(shown(node, "Weapon - Blade 2"), "weapons/w_4.png");
        EXPECT_EQ(trackAnimation(node, 1), "Setup weapons/w_3.png");
        EXPECT_EQ(trackAnimation(node, 2), "Setup weapons/w_4.png");
    }
    // Without weapons nothing is put in and the arms take the empty stance.
    SkeletonAnimation* unarmed = human(12, 5);
    // A slot that was given nothing still shows its placeholder, which has the slot's own name.
    EXPECT_EQ(shown(unarmed, "Weapon - Pistol"), "Weapon - Pistol");
    EXPECT_EQ(trackAnimation(unarmed, 1), "Setup ");
    EXPECT_EQ(unarmed->getCurrent(2), nullptr);
}

TEST_F(KVSpineManagerTest, LargeHatTurnsHeavyEyewearOff)
{
    // The number is 3014005: eyewear 3 in the millions, hat 14 in the thousands and armband 5 in
    // the last three digits.
    SkeletonAnimation* node = human(12, 5, 3 * 1000000 + 14 * 1000 + 5);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(trackAnimation(node, 3), "Setup Acc Armband");
    EXPECT_EQ(trackAnimation(node, 4), "Setup Acc Hat Large");
    EXPECT_EQ(trackAnimation(node, 5), "Setup Acc No Eyewear");
    // The tracks are already set, but the slots change only when the animations are applied. This
    // step is what empties the eyewear slot.
    node->update(0);
    EXPECT_EQ(shown(node, "Acc - Armband"), "acc_5_armband");
    EXPECT_EQ(shown(node, "Acc - Hat Large"), "acc_14_hat");
    EXPECT_EQ(shown(node, "Acc - Hat Under"), "acc_14_hat_under");
    // A large hat fills its own two slots, over and under the head, and leaves the ordinary hat
    // slot empty.
    EXPECT_EQ(shown(node, "Acc - Hat"), "");
    EXPECT_EQ(shown(node, "Acc - Eyewear"), "");
}

TEST_F(KVSpineManagerTest, AccessoryTable)
{
    // Whether eyewear stays on depends on the eyewear as well as the hat: under hat 7, eyewear 4
    // is turned off and eyewear 2 stays. In these rows the faces above 100 get the "_alt" picture
    // and face 5 the plain one.
    const struct {
        int accessory;
        int face;
        const char* hatTrack;
        const char* eyewearTrack;
        const char* eyewear;
    } cases[] = {
        {2 * 1000000, 117, "Setup Acc No Hat", "Setup Acc Eyewear", "acc_2_eyewear_alt"},
        {2 * 1000000, 5, "Setup Acc No Hat", "Setup Acc Eyewear", "acc_2_eyewear"},
        {4 * 1000000 + 8 * 1000, 101, "Setup Acc Helmet", "Setup Acc No Eyewear", ""},
        {4 * 1000000 + 7 * 1000, 101, "Setup Acc Hat NoTrim", "Setup Acc No Eyewear", ""},
        {2 * 1000000 + 7 * 1000, 120, "Setup Acc Hat NoTrim", "Setup Acc Eyewear", "acc_2_eyewear_alt"},
        {5 * 1000000 + 4 * 1000, 104, "Setup Acc Hat", "Setup Acc Eyewear", "acc_5_eyewear_alt"},
        {1 * 1000, 5, "Setup Acc Hat", "Setup Acc No Eyewear", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accessory);
        // The outfit is chosen to match the face: 105 for faces above 100 and 12 for the rest.
        SkeletonAnimation* node = human(c.face > 100 ? 105 : 12, c.face, c.accessory);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(trackAnimation(node, 4), c.hatTrack);
        EXPECT_EQ(trackAnimation(node, 5), c.eyewearTrack);
        node->update(0);
        EXPECT_EQ(shown(node, "Acc - Eyewear"), c.eyewear);
    }
}

// The head, the chest and what they wear are pictures drawn standing, as
// the crew cards show them: on a figure placed as the screens place it,
// mirrored, each stands with its top up, however its bone points.
TEST_F(KVSpineManagerTest, WornPicturesStandUprightOnTheFigure)
{
    const struct {
        const char* who;
        int outfit;
        int face;
        int accessory;
        std::vector<const char*> slots;
    } figures[] = {
        {"a man in a hat and glasses", 12, 5, 2 * 1000000 + 5 * 1000 + 3,
         {"Head", "Torso Over", "Acc - Armband", "Acc - Hat", "Acc - Eyewear"}},
        {"a woman in a large hat and glasses", 105, 105, 2 * 1000000 + 12 * 1000 + 3,
         {"Head", "Torso Over", "Acc - Armband", "Acc - Hat Large", "Acc - Hat Under", "Acc - Eyewear"}},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.who);
        SkeletonAnimation* node = placedHuman(f.outfit, f.face, f.accessory);
        ASSERT_NE(node, nullptr);
        for (const char* slot : f.slots) {
            SCOPED_TRACE(slot);
            Picture picture;
            // This has to end the test on failure, since the angle of an unfilled picture would
            // mean nothing.
            ASSERT_TRUE(pictureOf(node, slot, picture));
            // A picture drawn along its bone instead of upright would be far outside the one
            // degree allowed here.
            EXPECT_NEAR(picture.upAngle(), 90.0f, 1.0f) << "the picture's top faces the screen's top";
        }
    }
}

// Glasses lie across the eyes, which the head's picture draws a little above
// its middle; a hat sits on the crown, its foot between the eyes and the top
// of the head and its top above it; the back of a large hat's brim is drawn
// behind the head, as the card lays its layer under the face.
TEST_F(KVSpineManagerTest, GlassesLieOnTheEyesAndHatsOnTheCrown)
{
    const struct {
        const char* who;
        int outfit;
        int face;
        int accessory;
        const char* hatSlot;
    } figures[] = {
        {"a man in a hat", 12, 5, 2 * 1000000 + 5 * 1000, "Acc - Hat"},
        {"a woman in a large hat", 105, 105, 2 * 1000000 + 12 * 1000, "Acc - Hat Large"},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.who);
        SkeletonAnimation* node = placedHuman(f.outfit, f.face, f.accessory);
        ASSERT_NE(node, nullptr);
        Picture head;
        Picture glasses;
        Picture hat;
        ASSERT_TRUE(pictureOf(node, "Head", head));
        ASSERT_TRUE(pictureOf(node, "Acc - Eyewear", glasses));
        ASSERT_TRUE(pictureOf(node, f.hatSlot, hat));

        // Measuring in fractions of the head's picture makes the limits below independent of the
        // figure's scale and place on the screen.
        const sg::SGPoint eyes = head.fractionOf(glasses.centre());
        EXPECT_NEAR(eyes.x, 0.5f, 0.05f) << "the glasses are centred on the face";
        EXPECT_GT(eyes.y, 0.4f) << "the glasses lie on the eyes, not below them";
        EXPECT_LT(eyes.y, 0.6f) << "the glasses lie on the eyes, not up the forehead";

        // The higher of the two lower corners counts as the foot and the lower of the two upper
        // corners as the top. A slightly tilted hat therefore has both lower corners below the
        // head's top edge and both upper corners above it.
        const float foot = std::max(head.fractionOf(hat.lowerLeft).y, head.fractionOf(hat.lowerRight).y);
        const float top = std::min(head.fractionOf(hat.upperLeft).y, head.fractionOf(hat.upperRight()).y);
        EXPECT_GT(foot, 0.6f) << "the hat's foot stays above the eyes";
        EXPECT_LT(foot, 1.0f) << "the hat's foot is on the head, not above it";
        EXPECT_GT(top, 1.0f) << "the hat's crown stands above the head";
        EXPECT_NEAR(head.fractionOf(hat.centre()).x, 0.5f, 0.05f) << "the hat is centred on the head";
    }
    // Slots are drawn in the order of their index unless an animation changes it, so a lower index
    // than the head's means behind the head.
    const spine::SkeletonData& data = human(105, 105)->getSkeletonData();
    EXPECT_LT(data.findSlotIndex("Acc - Hat Under"), data.findSlotIndex("Head"));
    EXPECT_GT(data.findSlotIndex("Acc - Hat Large"), data.findSlotIndex("Head"));
}

TEST_F(KVSpineManagerTest, CreatureTable)
{
    // A row fixes both the skin and a bone. The bone tells which skeleton was loaded, and the skin
    // tells apart creatures that share one, such as the two with the "Duvori Tail" bone.
    const struct {
        int kind;
        int outfit;
        const char* skin;
        const char* ownBone;
    } cases[] = {
        {4, 0, "Colossus", "Colossus Arm"},       {5, 3, "Zov Droid", "Rotor"},
        {7, 0, "Templar", "Templar Staff"},       {6, 2008, "Jy_Slug", "Ripper Jaw"},
        {6, 2012, "Jy_Slug", "Ripper Jaw"},       {6, 2014, "Jy_Shriver", "Duvori Tail"},
        {6, 0, "Jy_VoidSlug", "Duvori Tail"},     {6, 2010, "Jy_VoidSlug", "Duvori Tail"},
        {3, 16, "Rideze Scittering", "Scittering Leg"}, {3, 1012, "Rideze Scittering", "Scittering Leg"},
        {3, 2, "Rideze Hunter", "Hunter Claw"},
    };
    for (const auto& c : cases) {
        // Several rows share a kind, so the trace names the outfit too.
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.outfit));
        SkeletonAnimation* node = manager->characterSkeletonFor(c.kind, c.outfit, 1, 0, -1, -1, 0, "", "");
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getSkeleton()->skin(), nullptr);
        EXPECT_EQ(node->getSkeleton()->skin()->name(), c.skin);
        EXPECT_NE(node->findBone(c.ownBone), nullptr);
        EXPECT_NE(shown(node, "Body"), "");
        EXPECT_EQ(node->getOpacity(), 0);
    }
}

TEST_F(KVSpineManagerTest, SameAppearanceReusesItsSkinWithoutGrowingIt)
{
    const int accessory = 3 * 1000000 + 5 * 1000 + 5;
    SkeletonAnimation* first = human(12, 5, accessory, 1, -1, 3, "weapons/w_1.png");
    ASSERT_NE(first, nullptr);
    // The counts are taken after the first figure, which has to add its skin and attachments; from
    // here on nothing may grow.
    const size_t skins = manager->skinCount();
    const size_t attachments = manager->attachmentCount();
    // The name joins outfit, face, both weapon ids and the accessory number with hyphens. The
    // double hyphen is a separator followed by the minus sign of -1.
    std::shared_ptr<spine::Skin> skin = manager->findSkin("Character Skin 12-5-1--1-3005005");
    ASSERT_NE(skin, nullptr);
    const size_t entries = skin->entryCount();
    for (int i = 0; i < 3; ++i) {
        SkeletonAnimation* again = human(12, 5, accessory, 1, -1, 3, "weapons/w_1.png");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getSkeleton()->skin(), skin);
        again->update(0);
        EXPECT_EQ(shown(again, "Acc - Hat"), "acc_5_hat");
        EXPECT_EQ(shown(again, "Weapon - Pistol"), "weapons/w_1.png");
    }
    EXPECT_EQ(manager->skinCount(), skins);
    EXPECT_EQ(manager->attachmentCount(), attachments);
    // A reused skin must not be filled a second time, or its entries would grow with each figure
    // shown.
    EXPECT_EQ(skin->entryCount(), entries);
}

TEST_F(KVSpineManagerTest, OneSlotAndPartBuildsOneAttachmentPerSex)
{
    SkeletonAnimation* male = human(12, 5);
    SkeletonAnimation* female = human(105, 105);
    ASSERT_NE(male, nullptr);
    ASSERT_NE(female, nullptr);
    // The same slot and part asked for with a male and a female owner.
    std::shared_ptr<spine::Skin> skin = manager->findSkin("Character Skin 12-5--1--1-0");
    ASSERT_NE(skin, nullptr);
    auto maleHat = manager->addSkinAttachment(male, skin.get(), 12, true, "Acc - Hat", "acc_1_hat");
    // The node and the skin stay the same and only the owner's outfit changes, from 12 to 112, so
    // the different atlas must come from the owner's sex.
    auto femaleHat = manager->addSkinAttachment(male, skin.get(), 112, true, "Acc - Hat", "acc_1_hat");
    ASSERT_NE(maleHat, nullptr);
    ASSERT_NE(femaleHat, nullptr);
    EXPECT_NE(maleHat, femaleHat);
    EXPECT_NE(maleHat->atlas(), femaleHat->atlas());
    // Asked again, each comes from the cache.
    EXPECT_EQ(manager->addSkinAttachment(male, skin.get(), 40, true, "Acc - Hat", "acc_1_hat"), maleHat);
}

TEST_F(KVSpineManagerTest, MissingSlotPlaceholderOrImageLeavesTheSkinAlone)
{
    SkeletonAnimation* node = human(12, 5);
    std::shared_ptr<spine::Skin> skin = manager->findSkin("Character Skin 12-5--1--1-0");
    ASSERT_NE(skin, nullptr);
    const size_t entries = skin->entryCount();
    // Three failures are tried in turn: a slot name the figure lacks, an image the atlas lacks and
    // no node at all. Each gives null.
    EXPECT_EQ(manager->addSkinAttachment(node, skin.get(), 12, true, "Tail", "acc_1_hat"), nullptr);
    EXPECT_EQ(manager->addSkinAttachment(node, skin.get(), 12, true, "Acc - Hat", "no_such_image"), nullptr);
    EXPECT_EQ(manager->addSkinAttachment(nullptr, skin.get(), 12, true, "Acc - Hat", "acc_1_hat"), nullptr);
    // The skin is shared by figures of the same look, so a failed request must not leave an entry
    // behind in it.
    EXPECT_EQ(skin->entryCount(), entries);
}

TEST_F(KVSpineManagerTest, CraftFigureShowsItsOwnImageAndReusesItsSkin)
{
    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    craft->setPngPath("craft/fighter.png");
    SkeletonAnimation* node = manager->craftSkeletonFor(craft);
    ASSERT_NE(node, nullptr);
    // The attachment's name is the image's path with "_spine" added, which keeps it apart from the
    // placeholder, named plainly "Craft".
    EXPECT_EQ(shown(node, "Craft"), "craft/fighter.png_spine");
    EXPECT_NE(node->getSkeletonData().findEvent("Setup Craft Complete"), nullptr);
    const size_t attachments = manager->attachmentCount();
    SkeletonAnimation* again = manager->craftSkeletonFor(craft);
    EXPECT_EQ(shown(again, "Craft"), "craft/fighter.png_spine");
    // The counts are compared before the unknown craft below is asked for, so they cover only the
    // two requests for the same craft.
    EXPECT_EQ(manager->skinCount(), 1u);
    EXPECT_EQ(manager->attachmentCount(), attachments);
    // A craft without its image keeps the placeholder.
    EXPECT_EQ(shown(manager->craftSkeletonFor("craft/unknown.png"), "Craft"), "Craft");
}

}  // namespace
