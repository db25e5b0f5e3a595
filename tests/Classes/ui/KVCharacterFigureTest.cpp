#include <gtest/gtest.h>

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
    EXPECT_EQ(node->findSlot("Weapon - Pistol")->attachment()->name(), "weapons/w_1.png");
    EXPECT_EQ(node->findSlot("Torso")->attachment()->name(), "outfit_12_torso");
    EXPECT_EQ(spineForCharacter(nullptr, manager), nullptr);
    EXPECT_EQ(spineForCharacter(c, nullptr), nullptr);
    setAppearanceCounts(KVAppearanceCounts{});
}

}  // namespace
