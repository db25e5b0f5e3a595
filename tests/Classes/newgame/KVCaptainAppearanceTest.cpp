// The captain's figure on the profile screen: arrows through the offered
// faces and uniforms, the gender switch, the preview and its fallback, and
// the limits on the counts a player may edit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/KVGraphicsConfig.h"
#include "base/SGArray.h"
#include "director/SGUserDefault.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "newgame/KVCaptainAppearance.h"
#include "rules/KVAppearance.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAnimationData.h"
#include "support/SGScreenHarness.h"
#include "models/KVEGenericTableItem.h"

namespace {

// A figure whose skeleton cannot be made, as when its files are missing.
class KVCaptainAppearanceWithoutFigure : public KVCaptainAppearance {
public:
    // A static create belongs to the class it names, so this one repeats the two steps of
    // construction and set-up for the subclass; otherwise the override below would not be in
    // force. A failed set-up deletes the object and gives null. On success autorelease hands it to
    // the pool, so a test has to add it to the scene to keep it.
    static KVCaptainAppearanceWithoutFigure* create()
    {
        auto* appearance = new KVCaptainAppearanceWithoutFigure();
        if (!appearance->initWithWeapon(0)) {
            delete appearance;
            return nullptr;
        }
        appearance->autorelease();
        return appearance;
    }
    // The real maker still runs, so whatever it does on the way happens as usual; only its result
    // is dropped. The caller then sees null, the same as for a figure that failed to load.
    sg::SGNode* createCaptainSkeleton() override
    {
        KVCaptainAppearance::createCaptainSkeleton();
        return nullptr;
    }
};

// Every test here starts from the same installed counts and presses the real buttons instead of
// calling their handlers. The helpers return assertion results, so that a press which misses its
// button fails at the line of the test that asked for it.
class KVCaptainAppearanceTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // These counts are global, not part of any figure. The four numbers are what
        // readCaptainLookCounts is later expected to report as 5 male faces and 3 female uniforms;
        // the face counts differ between the genders, so a mix-up of those would show.
        KVAppearanceCounts installed;
        installed.maleHeads = 5;
        installed.femaleHeads = 4;
        installed.maleOutfits = 3;
        installed.femaleOutfits = 3;
        setAppearanceCounts(installed);
    }
    void TearDown() override
    {
        // The counts and the two user settings outlive a single test. Without this reset, a test
        // that stored 7 added uniforms would change the lists of whichever test runs next.
        setAppearanceCounts(KVAppearanceCounts{});
        sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("mod_key_faces", 0);
        sg::SGUserDefault::sharedUserDefault()->setIntegerForKey("mod_key_armors", 0);
        ScreenTest::TearDown();
    }

    // A male captain over the given counts, every figure's art present.
    KVCaptainAppearance* openMale(const KVCaptainLookCounts& counts, int professionOption7 = 0)
    {
        // The figure may start as either gender, and the counts arrive only after it is made.
        // Ending on a switch to male rebuilds the lists from the new counts: a male start takes
        // two presses, a female start one. The art check that accepts everything lets added
        // entries such as 2001 be offered, for which no art is shipped.
        KVCaptainAppearance* appearance = KVCaptainAppearance::create(professionOption7);
        EXPECT_NE(appearance, nullptr);
        appearance->setLookCounts(counts);
        appearance->setArtCheck([](bool, int, bool) { return true; });
        scene->addChild(appearance, 2);
        frame();
        // Through the other gender and back: face 1 and uniform 1.
        if (appearance->getIsMale()) {
            EXPECT_TRUE(pressGender(appearance));
        }
        EXPECT_TRUE(pressGender(appearance));
        return appearance;
    }

    // The arrows and the gender button, pressed where the profile draws them:
    // the left arrow of a pair goes back, its mirrored right one on.
    static sg::SGNode* item(sg::SGMenu* menu, unsigned int position)
    {
        // The position is the order in the menu: 0 is the left arrow and 1 the right one, while a
        // gender menu is asked for its button at 0. The cast is unchecked, so the menu must hold
        // nodes and have that many of them.
        return static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(position));
    }
    ::testing::AssertionResult pressNextFace(KVCaptainAppearance* appearance)
    {
        return pressDrawn(item(appearance->getFaceSwitchMenu(), 1), "the face's right arrow");
    }
    ::testing::AssertionResult pressPreviousFace(KVCaptainAppearance* appearance)
    {
        return pressDrawn(item(appearance->getFaceSwitchMenu(), 0), "the face's left arrow");
    }
    ::testing::AssertionResult pressNextUniform(KVCaptainAppearance* appearance)
    {
        return pressDrawn(item(appearance->getUniformSwitchMenu(), 1), "the uniform's right arrow");
    }
    ::testing::AssertionResult pressPreviousUniform(KVCaptainAppearance* appearance)
    {
        return pressDrawn(item(appearance->getUniformSwitchMenu(), 0), "the uniform's left arrow");
    }
    ::testing::AssertionResult pressGender(KVCaptainAppearance* appearance)
    {
        // Each gender has a menu of its own and only the current one is visible, so it has to be
        // picked before the press, which flips getIsMale. The result is kept across the frame, so
        // that the caller gets the verdict on the press itself.
        sg::SGMenu* shown = appearance->getIsMale() ? appearance->getMaleButtonMenu() : appearance->getFemaleButtonMenu();
        ::testing::AssertionResult pressed = pressDrawn(item(shown, 0), "the gender button");
        frame();
        return pressed;
    }

    // Reads the ids of a list in the order the arrows walk it. A null array counts as an empty
    // list, since the loop tests for null before it asks for the count.
    static std::vector<int> itemIds(sg::SGArray* items)
    {
        std::vector<int> ids;
        for (unsigned int i = 0; items != nullptr && i < items->count(); ++i) {
            ids.push_back(static_cast<KVEGenericTableItem*>(items->objectAtIndex(i))->getValue1());
        }
        return ids;
    }
};

// The list is the gender's own faces followed by the added ones, whose ids start at 2001. With 5
// own and 2 added there are 7 entries, so the seventh press to the right comes back to face 1.
TEST_F(KVCaptainAppearanceTest, FaceArrowsStepThroughOwnAndAddedFacesWrappingBothWays)
{
    KVCaptainLookCounts counts;
    counts.maleHeads = 5;
    counts.maleOutfits = 3;
    counts.addedHeads = 2;
    KVCaptainAppearance* appearance = openMale(counts);
    ASSERT_EQ(appearance->getHeadId(), 1);
    // Opening the figure already pressed the gender button, so the record is emptied here to leave
    // only what the arrows play.
    clearPlayedEffects();
    std::vector<int> faces;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(pressNextFace(appearance));
        faces.push_back(appearance->getHeadId());
    }
    EXPECT_EQ(faces, (std::vector<int>{2, 3, 4, 5, 2001, 2002, 1}));
    // Seven presses leave seven entries of the same effect, so the press that wraps round sounds
    // like the others.
    EXPECT_EQ(playedEffects(), std::vector<int>(7, 78));
    ASSERT_TRUE(pressPreviousFace(appearance));
    EXPECT_EQ(appearance->getHeadId(), 2002) << "left from the first face goes to the last";
    // The index counts from 0 over own and added faces together, so the last of 7 entries is 6
    // although its id is 2002.
    EXPECT_EQ(appearance->getHeadIndex(), 6);
    // The key starts with the uniform and then the face: here uniform 1 and face 2002. After the
    // uniform presses below only its first part changes, to 3.
    EXPECT_EQ(appearance->getAppearanceKey(), "1-2002-1-1-0-0-weapon_blade_sabre-");

    std::vector<int> uniforms;
    // One press more than there are uniforms: from 1 the way back is 3, 2, 1 and then 3 again, so
    // the wrap is crossed twice.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(pressPreviousUniform(appearance));
        uniforms.push_back(appearance->getOutfitId());
    }
    EXPECT_EQ(uniforms, (std::vector<int>{3, 2, 1, 3}));
    EXPECT_EQ(appearance->getAppearanceKey(), "3-2002-1-1-0-0-weapon_blade_sabre-");
    EXPECT_NE(findByTag(appearance, KVCaptainAppearance::kPreviewTag), nullptr);
}

TEST_F(KVCaptainAppearanceTest, TheArrowsAndTheGenderButtonReachTheirOperations)
{
    KVCaptainLookCounts counts;
    counts.maleHeads = 3;
    counts.femaleHeads = 3;
    counts.maleOutfits = 3;
    counts.femaleOutfits = 3;
    KVCaptainAppearance* appearance = openMale(counts);
    ASSERT_EQ(appearance->getFaceSwitchMenu()->getChildrenCount(), 2u);
    // From face 1 of 3 the left arrow has to wrap to 3, which a right arrow could not reach in one
    // press. This tells the two positions in the menu apart.
    ASSERT_TRUE(pressDrawn(item(appearance->getFaceSwitchMenu(), 0), "the face's left arrow"));
    EXPECT_EQ(appearance->getHeadId(), 3) << "the left arrow goes back";
    ASSERT_TRUE(pressDrawn(item(appearance->getUniformSwitchMenu(), 1), "the uniform's right arrow"));
    EXPECT_EQ(appearance->getOutfitId(), 2) << "the mirrored arrow goes on";
    ASSERT_TRUE(pressDrawn(item(appearance->getMaleButtonMenu(), 0), "the gender button"));
    EXPECT_FALSE(appearance->getIsMale());
    // Female ids start at 101 for faces and uniforms alike, so both leading parts of the key
    // change with the gender while the weapon at its end stays.
    EXPECT_EQ(appearance->getAppearanceKey(), "101-101-1-1-0-0-weapon_blade_sabre-");
}

TEST_F(KVCaptainAppearanceTest, SwitchingGenderStartsTheOtherGendersListsAtTheirFirstEntries)
{
    KVCaptainLookCounts counts;
    counts.maleHeads = 5;
    counts.femaleHeads = 4;
    counts.maleOutfits = 3;
    counts.femaleOutfits = 2;
    KVCaptainAppearance* appearance = openMale(counts);
    // Both choices are moved off their first entries before the switch; otherwise a figure that
    // kept its position in the list would look the same as one that starts afresh.
    ASSERT_TRUE(pressNextFace(appearance));
    ASSERT_TRUE(pressNextUniform(appearance));
    EXPECT_TRUE(appearance->getMaleButtonMenu()->isVisible());
    EXPECT_FALSE(appearance->getFemaleButtonMenu()->isVisible());

    ASSERT_TRUE(pressGender(appearance));
    EXPECT_FALSE(appearance->getIsMale());
    EXPECT_EQ(appearance->getHeadId(), 101);
    EXPECT_EQ(appearance->getOutfitId(), 101);
    // Four faces and two uniforms were asked for, so the ids run 101 to 104 and 101 to 102. The
    // uniform count differs from the male one, which shows that the lists were rebuilt and not
    // merely renumbered.
    EXPECT_EQ(itemIds(appearance->getHeadItems()), (std::vector<int>{101, 102, 103, 104}));
    EXPECT_EQ(itemIds(appearance->getOutfitItems()), (std::vector<int>{101, 102}));
    EXPECT_TRUE(appearance->getFemaleButtonMenu()->isVisible());
    EXPECT_FALSE(appearance->getMaleButtonMenu()->isVisible());
    // From 101, the first of two, the left arrow wraps to 102, so the arrows already walk the
    // female list.
    ASSERT_TRUE(pressPreviousUniform(appearance));
    EXPECT_EQ(appearance->getOutfitId(), 102);

    ASSERT_TRUE(pressGender(appearance));
    EXPECT_EQ(appearance->getHeadId(), 1) << "the earlier choice is not remembered";
    EXPECT_EQ(appearance->getOutfitId(), 1);
}

TEST_F(KVCaptainAppearanceTest, ThePreviewHoldsTheProfessionsWeaponAtTheGendersScale)
{
    KVCaptainLookCounts counts;
    counts.maleHeads = 5;
    counts.femaleHeads = 4;
    counts.maleOutfits = 3;
    counts.femaleOutfits = 3;
    counts.addedOutfits = 1;
    KVCaptainAppearance* appearance = openMale(counts, 2);
    auto* figure = dynamic_cast<spine::SkeletonAnimation*>(findByTag(appearance, KVCaptainAppearance::kPreviewTag));
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->getCurrent(0), nullptr);
    EXPECT_EQ(figure->getCurrent(0)->animation->name(), "Stand weapon_pistol");
    EXPECT_TRUE(figure->getCurrent(0)->loop);
    EXPECT_EQ(appearance->getAppearanceKey(), "1-1-4-3-0-0-weapon_pistol_infantry-");
    // The expected size works out as 540 / 670, about 0.806 for a male figure; the female one
    // further down is 0.92 of that, about 0.742. The horizontal scale is negative because the
    // figure is drawn mirrored, so the sign is part of what is checked.
    const float s = 720.0f * 0.75f / 670.0f;
    EXPECT_FLOAT_EQ(figure->getScaleX(), -s);
    EXPECT_FLOAT_EQ(figure->getScaleY(), s);

    ASSERT_TRUE(pressPreviousUniform(appearance));  // the added uniform, drawn at full size
    ASSERT_EQ(appearance->getOutfitId(), 2001);
    // Each change of look makes a new preview under the same tag, so the figure is looked up
    // again; the earlier pointer must not be used after a press.
    figure = dynamic_cast<spine::SkeletonAnimation*>(findByTag(appearance, KVCaptainAppearance::kPreviewTag));
    ASSERT_NE(figure, nullptr);
    EXPECT_FLOAT_EQ(figure->getScaleX(), -s);
    EXPECT_EQ(findAllByTag(appearance, KVCaptainAppearance::kPreviewTag).size(), 1u) << "the old preview is gone";

    ASSERT_TRUE(pressGender(appearance));
    figure = dynamic_cast<spine::SkeletonAnimation*>(findByTag(appearance, KVCaptainAppearance::kPreviewTag));
    ASSERT_NE(figure, nullptr);
    EXPECT_FLOAT_EQ(figure->getScaleX(), -0.92f * s);
    EXPECT_FLOAT_EQ(figure->getScaleY(), 0.92f * s);
}

// The captain reads as one figure in the preview, for every profession's
// weapon: the arms hang from the shoulders at the sides of the torso, the
// left hand at the end of its arm, and the weapon hand and all of the weapon
// it holds beside the body on that arm's side, never across the torso or
// the legs, the hand closed over the weapon's grip.
TEST_F(KVCaptainAppearanceTest, TheFigureHoldsItsWeaponBesideTheBody)
{
    KVCaptainLookCounts counts;
    counts.maleHeads = 5;
    counts.maleOutfits = 3;
    // Pairs each choice with the slot that should show its weapon. Choices 1 and 4 share one slot.
    const struct {
        int option7;
        const char* slot;
    } weapons[] = {{0, "Weapon - Blade"}, {1, "Weapon - MG"}, {2, "Weapon - Pistol"}, {4, "Weapon - MG"}};
    for (const auto& weapon : weapons) {
        SCOPED_TRACE(weapon.slot + std::string(" of option7 ") + std::to_string(weapon.option7));
        KVCaptainAppearance* appearance = openMale(counts, weapon.option7);
        auto* figure = dynamic_cast<spine::SkeletonAnimation*>(findByTag(appearance, KVCaptainAppearance::kPreviewTag));
        ASSERT_NE(figure, nullptr);
        for (float at : {0.0f, 1.0f}) {  // the standing loop's rest and its furthest sway
            SCOPED_TRACE(at);
            tick(at);
            const spine::Bone* torso = figure->findBone("Torso");
            const spine::Bone* root = figure->findBone("root");
            ASSERT_NE(torso, nullptr);
            ASSERT_NE(root, nullptr);
            // The lengths below are written in the skeleton's own units and multiplied by the root
            // bone's scale, so that they can be compared with the world positions of the bones.
            const float unit = root->worldScaleX();
            const float torsoSide = 11.0f * unit;  // half the torso's width
            // Signed distance of a bone from the middle of the torso. The lambda returns a value,
            // so it cannot use an ASSERT; a missing bone is reported and measured as 0, which then
            // fails the comparisons with the torso's side too.
            auto across = [&](const char* bone) {
                const spine::Bone* b = figure->findBone(bone);
                EXPECT_NE(b, nullptr) << bone;
                return b != nullptr ? b->worldX - torso->worldX : 0.0f;
            };
            // The side is taken from the weapon arm itself, so the checks hold whichever way the
            // skeleton faces. Multiplying by it makes that side positive: with the shoulder at -12
            // the side is -1 and the product is 12, which passes the limit of 10.5 at a unit of 1.
            const float weaponSide = across("Arm Right") > 0 ? 1.0f : -1.0f;
            EXPECT_GE(weaponSide * across("Arm Right"), torsoSide - 0.5f) << "the weapon arm's shoulder";
            EXPECT_GE(-weaponSide * across("Arm Left"), torsoSide - 0.5f) << "the other shoulder";
            EXPECT_GT(weaponSide * across("RH"), torsoSide) << "the weapon hand";

            // The left hand closes the left arm's picture.
            spine::Slot* arm = figure->findSlot("Arm Left");
            const spine::Bone* hand = figure->findBone("LH");
            ASSERT_TRUE(arm != nullptr && hand != nullptr);
            auto* armPicture = dynamic_cast<spine::RegionAttachment*>(arm->attachment());
            ASSERT_NE(armPicture, nullptr);
            const float radians = arm->bone().worldRotation() * 3.14159265f / 180.0f;
            // A region's x is its centre, so its far end along the arm lies half a width further
            // out. With x at 10 and a width of 24 that is 22 units from the shoulder, which the
            // next two lines turn by the arm's rotation.
            const float reach = (armPicture->x + armPicture->width / 2) * unit;
            const float endX = arm->bone().worldX + reach * std::cos(radians);
            const float endY = arm->bone().worldY + reach * std::sin(radians);
            EXPECT_LE(std::hypot(hand->worldX - endX, hand->worldY - endY), 5.0f * unit) << "the left hand";

            spine::Slot* held = figure->findSlot(weapon.slot);
            ASSERT_NE(held, nullptr);
            auto* picture = dynamic_cast<spine::RegionAttachment*>(held->attachment());
            ASSERT_NE(picture, nullptr) << "the weapon is shown";
            float corners[8];
            // Fills four corners as x, y pairs, so corner c has its x at 2 * c and its y right
            // after it. If all four lie beyond the torso's side, the whole picture does, because a
            // quad with straight edges reaches no further than its corners.
            picture->computeWorldVertices(held->bone(), corners);
            for (int c = 0; c < 4; ++c) {
                EXPECT_GT(weaponSide * (corners[2 * c] - torso->worldX), torsoSide) << "corner " << c;
            }
            // The hand closes over the weapon's grip: its centre lies on the
            // weapon's picture (a convex quad: the same side of every edge).
            const spine::Bone* grip = figure->findBone("RH");
            int left = 0;
            for (int c = 0; c < 4; ++c) {
                const float* p = corners + 2 * c;
                const float* q = corners + 2 * ((c + 1) % 4);
                // The sign of this cross product tells on which side of the edge from p to q the
                // hand lies. Index (c + 1) % 4 closes the outline from the last corner back to the
                // first.
                const float cross = (q[0] - p[0]) * (grip->worldY - p[1]) - (q[1] - p[1]) * (grip->worldX - p[0]);
                left += cross > 0 ? 1 : 0;
            }
            // Both 0 and 4 are accepted because the corners may run either way round, depending on
            // mirroring. A mixed count such as 3 means that the hand lies outside across one edge.
            EXPECT_TRUE(left == 0 || left == 4) << "the weapon hand holds the weapon";
        }
        // Clears this weapon's figure away before the next one is opened, so that only one stands
        // in the scene. The bone and slot pointers above end with it.
        scene->removeAllChildren();
    }
}

TEST_F(KVCaptainAppearanceTest, OnlyFacesAndUniformsWithInstalledArtAreOffered)
{
    // The shipped figure art holds faces 1 to 60 and uniforms 1 to 30 per
    // gender, and nothing for added entries.
    KVCaptainAppearance* appearance = KVCaptainAppearance::create(0);
    ASSERT_NE(appearance, nullptr);
    KVCaptainLookCounts counts;
    // Each own count exceeds the art: 500 and 70 faces against 60, 40 uniforms against 30. The 3
    // added faces have no art, and the negative number of added uniforms must act like none.
    counts.maleHeads = 500;
    counts.femaleHeads = 70;
    counts.maleOutfits = 40;
    counts.femaleOutfits = 40;
    counts.addedHeads = 3;
    counts.addedOutfits = -8;
    appearance->setLookCounts(counts);
    scene->addChild(appearance);
    frame();
    if (appearance->getIsMale()) {
        ASSERT_TRUE(pressGender(appearance));
    }
    ASSERT_TRUE(pressGender(appearance));
    const std::vector<int> faces = itemIds(appearance->getHeadItems());
    ASSERT_EQ(faces.size(), 60u);
    // The last id matters as much as the size: had an added face slipped in, the list would end at
    // 2001 or above instead of 60.
    EXPECT_EQ(faces.back(), 60);
    const std::vector<int> uniforms = itemIds(appearance->getOutfitItems());
    ASSERT_EQ(uniforms.size(), 30u);
    EXPECT_EQ(uniforms.back(), 30);
    ASSERT_TRUE(pressPreviousFace(appearance));
    EXPECT_EQ(appearance->getHeadId(), 60);

    ASSERT_TRUE(pressGender(appearance));
    EXPECT_EQ(itemIds(appearance->getHeadItems()).size(), 60u);
    // The 60th female face has the id 100 + 60, so 160 closes the list although 70 faces were
    // asked for.
    EXPECT_EQ(itemIds(appearance->getHeadItems()).back(), 160);
}

TEST_F(KVCaptainAppearanceTest, TheShippedConfigurationCountsExactlyTheInstalledArt)
{
    // Loaded before the figure is made. No counts or art check are set on the figure, so its lists
    // are its own work.
    ASSERT_TRUE(GraphicsConfig::loadFile("graphicsConfig.json"));
    KVCaptainAppearance* appearance = KVCaptainAppearance::create(0);
    ASSERT_NE(appearance, nullptr);
    scene->addChild(appearance);
    frame();
    // The press at the end of each pass changes the gender, so two passes cover both, whichever
    // one the figure starts with.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(appearance->getIsMale() ? "male" : "female");
        const KVCaptainLookCounts counts = readCaptainLookCounts();
        const bool male = appearance->getIsMale();
        // Entries without art are left out of the list, so a count larger than the installed art
        // would make the list shorter than the count and fail here.
        EXPECT_EQ(itemIds(appearance->getHeadItems()).size(),
                  static_cast<std::size_t>(male ? counts.maleHeads : counts.femaleHeads));
        EXPECT_EQ(itemIds(appearance->getOutfitItems()).size(),
                  static_cast<std::size_t>(male ? counts.maleOutfits : counts.femaleOutfits));
        // Without this, a count of 0 and an empty list would agree and the pass would prove
        // nothing.
        EXPECT_GT(itemIds(appearance->getHeadItems()).size(), 0u);
        ASSERT_TRUE(pressGender(appearance));
    }
}

TEST_F(KVCaptainAppearanceTest, AFigureThatCannotBeMadeShowsANoticeInstead)
{
    KVCaptainAppearanceWithoutFigure* appearance = KVCaptainAppearanceWithoutFigure::create();
    ASSERT_NE(appearance, nullptr);
    scene->addChild(appearance);
    frame();
    // Changing the face asks for a new figure, so the notice is checked after a change of look and
    // not only after opening.
    ASSERT_TRUE(pressNextFace(appearance));
    frame();
    sg::SGNode* preview = findByTag(appearance, KVCaptainAppearance::kPreviewTag);
    ASSERT_NE(preview, nullptr);
    // The notice stands under the same tag as the figure would, so the type of the node tells them
    // apart: a plain node with one label in it.
    EXPECT_EQ(dynamic_cast<spine::SkeletonAnimation*>(preview), nullptr);
    ASSERT_EQ(preview->getChildrenCount(), 1u);
    EXPECT_EQ(std::string(static_cast<sg::SGLabelBMFont*>(preview->getChildren()->objectAtIndex(0))->getString()),
              "Preview unavailable");
    // The key still follows the choice when no figure could be made. It is worked out from the
    // current ids because this test does not fix the gender, so the ids may be male or female.
    EXPECT_EQ(appearance->getAppearanceKey(),
              captainAppearanceKey(appearance->getOutfitId(), appearance->getHeadId(), 0, captainWeaponFor(0)));
}

TEST_F(KVCaptainAppearanceTest, EmptyListsLeaveTheArrowsResting)
{
    KVCaptainAppearance* appearance = openMale(KVCaptainLookCounts{});
    // Remembered instead of written as a number, since with no entries the test only requires that
    // the presses leave the face as it was.
    const int face = appearance->getHeadId();
    ASSERT_TRUE(pressNextFace(appearance));
    ASSERT_TRUE(pressPreviousUniform(appearance));
    EXPECT_EQ(appearance->getHeadId(), face);
    EXPECT_TRUE(itemIds(appearance->getHeadItems()).empty());
}

TEST_F(KVCaptainAppearanceTest, TheAddedCountsComeFromTheUserSettingsWithinTheirLimits)
{
    sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault();
    struct Case {
        int faces;
        int armors;
        int addedHeads;
        int addedOutfits;
    };
    // Ordinary values pass through unchanged, while those out of range are brought to the nearest
    // limit: -4 becomes 0 and 100000 becomes 99. Giving faces and uniforms different numbers shows
    // that each setting feeds its own count.
    const Case cases[] = {{0, 0, 0, 0}, {2, 7, 2, 7}, {-4, 100000, 0, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.faces) + "/" + std::to_string(c.armors));
        settings->setIntegerForKey("mod_key_faces", c.faces);
        settings->setIntegerForKey("mod_key_armors", c.armors);
        const KVCaptainLookCounts counts = readCaptainLookCounts();
        EXPECT_EQ(counts.addedHeads, c.addedHeads);
        EXPECT_EQ(counts.addedOutfits, c.addedOutfits);
        // The gender's own counts still come from the fixture, so the settings add to them and do
        // not replace them.
        EXPECT_EQ(counts.maleHeads, 5);
        EXPECT_EQ(counts.femaleOutfits, 3);
    }
}

}  // namespace
