/*
 * Checks how a character row becomes the arguments of a figure and then a skeleton node. Two
 * helpers build the rows; characterFigureArgs turns a row into plain values that are compared
 * field by field, while spineForCharacter builds a node whose slots or height are examined. The
 * tests that build nodes first set appearance counts, which are shared by the whole program, and
 * set default counts again as their last step.
 */
#include <gtest/gtest.h>

#include "combat/KVCrewCombatRules.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "rules/KVAppearance.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAttachments.h"
#include "support/SGTestHeadless.h"
#include "ui/KVCharacterFigure.h"
#include "ui/KVSpineManager.h"

namespace {

KVEWeaponModel* weapon(int id, int type, const char* png)
{
    KVEWeaponModel* w = KVEWeaponModel::create();
    w->setId(id);
    w->setWeaponType(type);
    w->setPngPath(png);
    return w;
}

KVEGameCharacterModel* character(int jobType)
{
    KVEGameCharacterModel* c = KVEGameCharacterModel::create();
    c->setCharacterId(1);
    c->setCrewSkinId(12);
    c->setJobType(jobType);
    c->setFaceId(5);
    c->setSkinAccessoryId(1005);
    c->setWeapon1Id(44);
    c->setWeapon2Id(45);
    // Both weapon rows start with id -1 and no image, which counts as having no row: the stored
    // ids 44 and 45 are then the ones passed on. A test that wants a real weapon replaces the row.
    c->setWeapon1(weapon(-1, 0, ""));
    c->setWeapon2(weapon(-1, 0, ""));
    return c;
}

class KVCharacterFigureTest : public sgtest::HeadlessDirectorTest {};

TEST_F(KVCharacterFigureTest, WithoutWeaponRowsTheStoredIdsPassWithNoImages)
{
    const KVCharacterFigureArgs a = characterFigureArgs(character(3));
    EXPECT_EQ(a.characterType, 1);
    EXPECT_EQ(a.skin, 12);
    EXPECT_EQ(a.head, 5);
    EXPECT_EQ(a.accessory, 1005);
    EXPECT_EQ(a.weapon1Id, 44);
    EXPECT_EQ(a.weapon2Id, 45);
    EXPECT_EQ(a.weapon1Type, 0);
    EXPECT_EQ(a.weapon1Image, "");
    EXPECT_EQ(a.weapon2Image, "");
}

TEST_F(KVCharacterFigureTest, WeaponRowsGiveIdsTypeAndImages)
{
    // The stored ids are still 44 and 45 here, so reading 7 and 9 below proves that a real weapon
    // row wins over them.
    KVEGameCharacterModel* c = character(3);
    c->setWeapon1(weapon(7, 3, "weapons/w_1.png"));
    c->setWeapon2(weapon(9, 1, "weapons/w_3.png"));
    const KVCharacterFigureArgs a = characterFigureArgs(c);
    EXPECT_EQ(a.weapon1Id, 7);
    EXPECT_EQ(a.weapon1Type, 3);
    EXPECT_EQ(a.weapon1Image, "weapons/w_1.png");
    EXPECT_EQ(a.weapon2Id, 9);
    EXPECT_EQ(a.weapon2Image, "weapons/w_3.png");
}

TEST_F(KVCharacterFigureTest, SomeJobTypesStandInForTheSkin)
{
    const struct {
        int job;
        // The cases sit on both sides of each edge: 1011, 1013, 2005 and 2014 replace the skin
        // with the job type, while their neighbours 1010, 1014, 2004 and 2015 keep the stored skin
        // 12.
        int skin;
    } cases[] = {{1010, 12}, {1011, 1011}, {1013, 1013}, {1014, 12}, {2004, 12},
                 {2005, 2005}, {2014, 2014}, {2015, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(characterFigureArgs(character(c.job)).skin, c.skin) << c.job;
    }
}

TEST_F(KVCharacterFigureTest, BuildsTheFigureOfTheRow)
{
    KVAppearanceCounts counts;
    counts.maleOutfits = 30;
    counts.femaleOutfits = 30;
    setAppearanceCounts(counts);
    KVSpineManager* manager = KVSpineManager::create();
    KVEGameCharacterModel* c = character(3);
    c->setWeapon1(weapon(7, 3, "weapons/w_1.png"));
    spine::SkeletonAnimation* node = spineForCharacter(c, manager);
    ASSERT_NE(node, nullptr);
    // The weapon of type 3 hangs in the pistol slot, and its attachment is named by the image path
    // of the row. The torso attachment takes its number from skin 12.
    EXPECT_EQ(node->findSlot("Weapon - Pistol")->attachment()->name(), "weapons/w_1.png");
    EXPECT_EQ(node->findSlot("Torso")->attachment()->name(), "outfit_12_torso");
    EXPECT_EQ(spineForCharacter(nullptr, manager), nullptr);
    EXPECT_EQ(spineForCharacter(c, nullptr), nullptr);
    setAppearanceCounts(KVAppearanceCounts{});
}

// In crew combat every kind of combatant stands at its kind's figure scale:
// each creature's skeleton is drawn so that at that scale it stands about as
// tall as a crew member, neither a few pixels high nor over the field.
TEST_F(KVCharacterFigureTest, EveryCombatantKindStandsAboutAsTallAsACrewMember)
{
    KVAppearanceCounts counts;
    counts.maleOutfits = 30;
    counts.femaleOutfits = 30;
    setAppearanceCounts(counts);
    KVSpineManager* manager = KVSpineManager::create();
    // Gives the height of a kind as it stands in combat: the node's bounding box times the figure
    // factor of the same kind and skin. It returns a value, so it can't use ASSERT, which returns
    // nothing; a missing node gives 0, which then fails the bounds below.
    auto standing = [&](int kind, int skin) {
        KVEGameCharacterModel* c = character(3);
        c->setCharacterId(kind);
        c->setCrewSkinId(skin);
        spine::SkeletonAnimation* node = spineForCharacter(c, manager);
        EXPECT_NE(node, nullptr) << "kind " << kind << ", skin " << skin;
        return node != nullptr ? node->boundingBox().size.height * crewFigureFactor(kind, skin) : 0.0f;
    };
    const float crew = standing(1, 12);
    // The crew height is the yardstick of the loop, so the test stops if it is too small to
    // compare with. For a crew height of 200 the others must lie between 120 and 300.
    ASSERT_GT(crew, 100.0f);
    const struct {
        const char* name;
        int kind;
        int skin;
    } kinds[] = {
        {"a woman of the crew", 1, 112}, {"the scittering", 3, 1},  {"the hunter", 3, 2},
        {"the colossus", 4, 1},          {"the drone", 5, 1},       {"the slug", 6, 2008},
        {"the shriver", 6, 2014},        {"the void slug", 6, 2020}, {"the templar", 7, 1},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const float height = standing(k.kind, k.skin);
        EXPECT_GT(height, 0.6f * crew);
        EXPECT_LT(height, 1.5f * crew);
    }
    setAppearanceCounts(KVAppearanceCounts{});
}

}  // namespace
