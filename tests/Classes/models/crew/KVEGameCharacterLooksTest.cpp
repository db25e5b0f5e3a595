/*
 * Checks what a crew character shows and says: the names of its animations, its description and
 * remarks, and the layered portrait sprite. The first fixture needs only an autorelease pool and
 * builds characters from a kind and up to two weapons. Names that depend on chance are tested by
 * setting the random generator to a state with a known next result. The portrait fixture instead
 * needs a GL context and writes small images to a scratch folder, because building a portrait
 * loads real files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "support/SGFileUtils.h"
#include "support/SGTestGLFixture.h"
#include "support/SGTestImages.h"

namespace {

// The characters, weapons and lookup rows of a test are autoreleased into the pool pushed here and
// live until TearDown pops it.
class KVEGameCharacterLooksTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // The picture path matters for attacks with a machine gun, type 2, whose animation name
    // contains the path of the first weapon. The other attack names in these tests are fixed per
    // type.
    static KVEWeaponModel* weapon(int type, const char* png = "weapon_rifle")
    {
        KVEWeaponModel* row = KVEWeaponModel::create();
        row->setId(1);
        row->setWeaponType(type);
        row->setPngPath(png);
        return row;
    }

    // The kind goes into the character id column, which the animation names are chosen by. A null
    // weapon stands for an empty hand.
    static KVEGameCharacterModel* character(int kind, KVEWeaponModel* first = nullptr, KVEWeaponModel* second = nullptr)
    {
        KVEGameCharacterModel* row = KVEGameCharacterModel::create();
        row->setCharacterId(kind);
        row->setWeapon1(first);
        row->setWeapon2(second);
        return row;
    }
};

// Kinds 1 and 2 take their names from the first weapon: types 2, 4 and 5 use the two-handed set,
// and types 1, 3 and 6 the one-handed one. An empty hand looks the same as a blade. The other
// kinds have fixed names, which is why kinds 3 and 4 are given a rifle that must change nothing.
TEST_F(KVEGameCharacterLooksTest, StandBuffHitAndMissAnimations)
{
    struct Case {
        int kind;
        int weaponType;  // 0: no first weapon
        const char* stand;
        const char* buff;
        const char* hit;
        const char* miss;
    };
    const Case cases[] = {
        {3, 2, "Stand", "Roar", "Hit", "Roar"},
        {4, 2, "Stand", "Miss", "Hit", "Miss"},
        {5, 0, "Stand", "Roar", "Hit", "Roar"},
        {6, 0, "Stand", "Roar", "Hit Slug", "Roar"},
        {7, 0, "Stand", "Buff", "Hit", "Miss"},
        {1, 2, "Stand weapon_rifle", "Buff Generic 2H", "Hit Generic 2H", "Miss Generic 2H"},
        {1, 3, "Stand weapon_pistol", "Buff Generic 1H", "Hit Generic 1H", "Miss Generic 1H"},
        {2, 4, "Stand weapon_sniper", "Buff Generic 2H", "Hit Generic 2H", "Miss Generic 2H"},
        {1, 5, "Stand weapon_snubber", "Buff Generic 2H", "Hit Generic 2H", "Miss Generic 2H"},
        {1, 1, "Stand weapon_blade_sabre", "Buff Generic 1H", "Hit Generic 1H", "Miss Generic 1H"},
        {1, 6, "Stand weapon_blade_sabre", "Buff Generic 1H", "Hit Generic 1H", "Miss Generic 1H"},
        {1, 0, "Stand weapon_blade_sabre", "Buff Generic 1H", "Hit Generic 1H", "Miss Generic 1H"},
    };
    for (const Case& c : cases) {
        KVEGameCharacterModel* row = character(c.kind, c.weaponType != 0 ? weapon(c.weaponType) : nullptr);
        EXPECT_EQ(row->getStandAnimationName(), c.stand) << c.kind << " " << c.weaponType;
        EXPECT_EQ(row->getBuffAnimationName(), c.buff) << c.kind << " " << c.weaponType;
        EXPECT_EQ(row->getHitAnimationName(), c.hit) << c.kind << " " << c.weaponType;
        EXPECT_EQ(row->getMissAnimationName(), c.miss) << c.kind << " " << c.weaponType;
    }
}

TEST_F(KVEGameCharacterLooksTest, AttackAnimations)
{
    // States whose next coin flip comes up true (even) and false (odd).
    uint32_t heads = 1;
    uint32_t tails = 1;
    // The value 1 also means "not found yet", so a result from state 1 does not count and the
    // search goes on. The loop ends once both variables hold a later state, and each of them keeps
    // the last match it was given.
    for (uint32_t state = 1; heads == 1 || tails == 1; ++state) {
        setRandomState(state);
        (coinFlip() ? heads : tails) = state;
    }
    struct Case {
        int kind, job;
        // The weapon used for the attack is separate from the two in hand, since a grenade or the
        // second weapon can be used while the first one stays in hand.
        int first, attack, second;  // weapon types; 0 none
        const char* onHeads;
        const char* onTails;
    };
    // A row with two different names depends on the coin flip; a row with the same name twice must
    // ignore it. For kind 6 the job limits the choice: 2005 and 2010 have both attacks, 2011 only
    // the spike and 2014 only the kiss. For kind 1 a type 6 weapon in the second hand removes the
    // blade's coin flip and changes Pistol to Pistol2. A grenade, type 7, is named after the first
    // weapon in hand, and type 9 or no weapon at all falls back to the pistol.
    const Case cases[] = {
        {3, 0, 0, 0, 0, "Attack1", "Attack2"},
        {4, 0, 0, 0, 0, "Attack1", "Attack2"},
        {5, 0, 0, 0, 0, "Attack1", "Attack1"},
        {6, 2005, 0, 0, 0, "Attack Spike", "Attack Kiss"},
        {6, 2010, 0, 0, 0, "Attack Spike", "Attack Kiss"},
        {6, 2011, 0, 0, 0, "Attack Spike", "Attack Spike"},
        {6, 2014, 0, 0, 0, "Attack Kiss", "Attack Kiss"},
        {6, 2015, 0, 0, 0, "", ""},
        {7, 0, 0, 1, 0, "Attack Sword", "Attack Sword2"},
        {7, 0, 0, 6, 0, "Attack Sword", "Attack Sword2"},
        {7, 0, 0, 3, 0, "Attack Pistol", "Attack Pistol"},
        {7, 0, 0, 4, 0, "", ""},
        {1, 0, 1, 1, 0, "Attack Blade 1", "Attack Blade 3"},
        {1, 0, 1, 1, 6, "Attack Blade 3", "Attack Blade 3"},
        {1, 0, 2, 2, 0, "Attack weapon_rifle", "Attack weapon_rifle"},
        {1, 0, 3, 3, 0, "Attack Pistol", "Attack Pistol"},
        {1, 0, 3, 3, 6, "Attack Pistol2", "Attack Pistol2"},
        {1, 0, 4, 4, 0, "Attack Sniper", "Attack Sniper"},
        {1, 0, 5, 5, 0, "Attack Snubber", "Attack Snubber"},
        {1, 0, 6, 6, 0, "Attack Blade 3", "Attack Blade 3"},
        {1, 0, 1, 7, 0, "Attack Grenade weapon_sabre", "Attack Grenade weapon_sabre"},
        {1, 0, 3, 7, 0, "Attack Grenade weapon_pistol", "Attack Grenade weapon_pistol"},
        {1, 0, 2, 7, 0, "Attack Grenade weapon_lmg", "Attack Grenade weapon_lmg"},
        {1, 0, 1, 9, 0, "Attack Pistol", "Attack Pistol"},
        {1, 0, 1, 0, 0, "Attack Pistol", "Attack Pistol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " job " + std::to_string(c.job) + " weapon " +
                     std::to_string(c.attack));
        KVEGameCharacterModel* row = character(c.kind, c.first != 0 ? weapon(c.first) : nullptr,
                                               c.second != 0 ? weapon(c.second) : nullptr);
        row->setJobType(c.job);
        KVEWeaponModel* attack = c.attack != 0 ? weapon(c.attack) : nullptr;
        // The state is set again before each call, because a coin flip moves the generator on and
        // would leave the next call with an unknown result.
        setRandomState(heads);
        EXPECT_EQ(row->getAttackAnimationName(attack), c.onHeads);
        setRandomState(tails);
        EXPECT_EQ(row->getAttackAnimationName(attack), c.onTails);
    }
    // A machine gun's attack is named after the first weapon in hand, even
    // when the gun fired is the second.
    KVEGameCharacterModel* row =
        character(1, weapon(1, "weapons/w_3.png"), weapon(2, "weapons/w_2.png"));
    EXPECT_EQ(row->getAttackAnimationName(row->getWeapon2()), "Attack weapons/w_3.png");
}

TEST_F(KVEGameCharacterLooksTest, DescriptionAndRemarksUseTheCharactersRows)
{
    CCGDataDb data;
    sg::SGDictionary* configs = sg::SGDictionary::create();
    // Only the first entry spells out the tuple type. The compiler deduces the list's element type
    // from it, and the second entry's bare braces are then converted to that type.
    for (const auto& [id, name, name2] : {std::tuple<int, const char*, const char*>{3, "Medic", "Field Medic"},
                                          {5, "Pilot", ""}}) {
        KVEJobConfigModel* config = KVEJobConfigModel::create();
        config->setId(id);
        config->setName(name);
        config->setName2(name2);
        configs->setObject(config, id);
    }
    // The description finds job names through this table, keyed by job id, so the ids 3 and 5 must
    // match the officer's two job types below.
    data.setJobConfigs(configs);

    KVEGameCharacterModel* officer = character(1);
    officer->setCrewTypeId(2);
    officer->setJobType(3);
    officer->setJobType2(5);
    KVECharacterLevelModel* level = KVECharacterLevelModel::create();
    level->setLevel(11);
    officer->setLevelInfo(level);
    officer->setLevel(2);  // the level row counts
    EXPECT_EQ(crewDescription(officer, &data), "Sr. Officer: Field Medic, Pilot");
    // Without a level row the character's own level counts: the title drops from Sr. Officer at
    // level 11 to Officer at level 2, while the job names stay the same.
    officer->setLevelInfo(nullptr);
    EXPECT_EQ(crewDescription(officer, &data), "Officer: Field Medic, Pilot");

    KVEGameCharacterModel* beast = character(3);
    beast->setJobType(1008);
    EXPECT_EQ(beast->getNaturalAttackName(), "Shredding Claws");
    EXPECT_EQ(character(1)->getNaturalAttackName(), "");

    // A character with one trait always speaks that trait's line.
    KVEGameCharacterModel* talker = character(1);
    sg::SGArray* traits = sg::SGArray::create();
    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    trait->setTraitId(89);
    traits->addObject(trait);
    talker->setTraits(traits);
    EXPECT_EQ(talker->getTraitTalkLine(), "When do I get paid?");
    // Rumour type 7 has no quadrant line, so even with a rumour row present the talk moves on to
    // the character's trait.
    KVERumorQuadrantModel* calm = KVERumorQuadrantModel::create();
    calm->setId(4);
    calm->setRumorType(7);
    EXPECT_EQ(talker->getQuadrantTalkLine(calm), "When do I get paid?");
    talker->setTraits(sg::SGArray::create());
    EXPECT_EQ(talker->getTraitTalkLine(), "");
    // With neither rumour nor trait, the quadrant talk still says something, taken from the
    // general lines. The random state is not set here, so the test checks only that there is a
    // line, not which one.
    EXPECT_FALSE(talker->getQuadrantTalkLine(nullptr).empty());
}

// Building a portrait loads its six images: a GL context is needed.
class KVEGameCharacterPortraitTest : public sgtest::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked here
        // before any files are written or search paths added.
        if (IsSkipped()) {
            return;
        }
        m_folder = sgtest::freshScratchFolder("portrait");
        std::filesystem::create_directories(m_folder + "characters");
        sgtest::PngSpec spec;
        spec.width = 4;
        spec.height = 4;
        spec.colorType = 6;
        // Colour type 6 is RGBA with 4 bytes per pixel, so a 4 by 4 image needs 4 * 4 * 4 = 64
        // bytes.
        spec.rows.assign(4 * 4 * 4, 200);
        // The file names are built from the ids used in the test: outfits 3 and 9036, faces 5 and
        // 30, hat 12 and eyewear 2. Changing an id there means changing the matching name here.
        // Face 30 is needed in its hat version because that character wears a hat.
        for (const char* name :
             {"crew_outfit_3.png", "crew_outfit_9036.png", "crew_face5.png", "crew_face30_hat.png",
              "crew_acc_12_hat.png", "crew_acc_12_hat_under.png", "crew_male_acc_2_eyewear.png",
              "crew_outfit_overchest_empty.png"}) {
            sgtest::writeBytes(m_folder + "characters/" + name, sgtest::encodePng(spec));
        }
        sg::SGFileUtils::sharedFileUtils()->addSearchPath(m_folder.c_str());
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            // The search path was added to shared file utilities that outlive the test. Purging
            // them keeps the scratch folder out of later tests. After a skip no path was added, so
            // there is nothing to undo.
            sg::SGFileUtils::purgeFileUtils();
        }
        GLDirectorTest::TearDown();
    }

    std::string m_folder;
};

// The outfit is the root sprite and the other five layers are its children, so six images give a
// child count of 5. With null as its second argument buildPortrait creates a new sprite; given an
// existing portrait, it changes that one in place and returns null.
TEST_F(KVEGameCharacterPortraitTest, SixLayersAndAReskin)
{
    KVEGameCharacterModel* row = KVEGameCharacterModel::create();
    row->setFaceId(30);
    row->setCrewSkinId(3);
    // The accessories are packed in groups of three decimal digits: 2 * 1000000 + 12 * 1000 + 0 is
    // eyewear 2 and hat 12, with 0 in the lowest group.
    row->setSkinAccessoryId(2012000);  // hat 12, eyewear 2
    sg::SGSprite* portrait = row->buildPortrait(0, nullptr);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getChildrenCount(), 5u);
    EXPECT_TRUE(portrait->isFlipX());
    struct Child {
        int tag, zOrder;
    };
    // The tags are how a later re-skin can find each layer again. Tag 104 alone sits at z-order 0,
    // below the other four.
    for (const Child& child : {Child{100, 1}, Child{101, 1}, Child{102, 1}, Child{103, 1}, Child{104, 0}}) {
        // The cast gives null both for a missing child and for one that is not a sprite, so the
        // assertion below has to stop the test before the pointer is used.
        auto* sprite = dynamic_cast<sg::SGSprite*>(portrait->getChildByTag(child.tag));
        ASSERT_NE(sprite, nullptr) << child.tag;
        EXPECT_EQ(sprite->getZOrder(), child.zOrder) << child.tag;
        EXPECT_TRUE(sprite->isFlipX());
        EXPECT_TRUE(sprite->isVisible());
    }

    // Re-skinned with the full-body outfit, the male face is hidden and the
    // root takes the new outfit's picture; nothing new is returned.
    KVEGameCharacterModel* other = KVEGameCharacterModel::create();
    other->setFaceId(5);
    other->setCrewSkinId(9036);
    EXPECT_EQ(other->buildPortrait(0, portrait), nullptr);
    // The count is still 5, so the re-skin reused the existing layers and did not add a second set
    // on top. The face is hidden, not removed.
    EXPECT_EQ(portrait->getChildrenCount(), 5u);
    EXPECT_FALSE(portrait->getChildByTag(100)->isVisible());
    // A second portrait of the same character serves as the reference. Comparing texture pointers
    // shows that the re-skinned root holds the very texture a new build gets. The first argument
    // is 1 here and leaves the sprite unflipped, while 0 flipped the portrait above.
    sg::SGSprite* fresh = other->buildPortrait(1, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(portrait->getTexture(), fresh->getTexture());
    EXPECT_FALSE(fresh->isFlipX());
}

}  // namespace
