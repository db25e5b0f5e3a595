// The text shown for a crew member's trait: its own description and what the
// effect it grants does, each case from one small trait and effect.
#include <gtest/gtest.h>

#include <string>

#include "Classes/ui/KitBuilder.h"
#include "base/SGAutoreleasePool.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"

namespace {

// The models are autoreleased into a pool of the test's own.
class TraitDisplayTextTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
    kittest::Builder builder;
};

TEST_F(TraitDisplayTextTest, JoinsTheTraitAndItsEffectOnlyWhenBothSpeak)
{
    struct Case {
        const char* name;
        const char* traitDesc;
        int characterEffectId;
        int traitGroupId;
        int effectId;      // -1: no such effect row
        int effectStrength;  // 0 leaves the effect's description empty
        const char* expected;
    };
    const Case cases[] = {
        {"both texts joined", "Brawler", 12, 3, 12, 2, "Brawler, +2 Strength"},
        {"no effect row", "Brawler", 12, 3, -1, 2, "Brawler"},
        {"effect id zero", "Brawler", 0, 3, 12, 2, "Brawler"},
        {"negative effect id", "Brawler", -4, 3, 12, 2, "Brawler"},
        {"group 22 keeps its own words", "Cursed", 12, 22, 12, 2, "Cursed"},
        {"group 22 with empty words", "", 12, 22, 12, 2, ""},
        {"empty trait text", "", 12, 3, 12, -1, "-1 Strength"},
        {"empty effect text", "Brawler", 12, 3, 12, 0, "Brawler"},
        {"both empty", "", 12, 3, 12, 0, ""},
        {"group 21 is not special", "Lucky", 12, 21, 12, 1, "Lucky, +1 Strength"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        trait->setTraitDesc(c.traitDesc);
        trait->setCharacterEffectId(c.characterEffectId);
        trait->setTraitGroupId(c.traitGroupId);
        KVEEffectModel* effect = KVEEffectModel::create();
        effect->setId(c.effectId);
        effect->setAttStrength(c.effectStrength);
        EXPECT_EQ(builder.traitDisplayText(trait, effect), c.expected);
    }
}

TEST_F(TraitDisplayTextTest, MissingModelsGiveWhatIsKnown)
{
    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    trait->setTraitDesc("Steady");
    trait->setCharacterEffectId(5);
    EXPECT_EQ(builder.traitDisplayText(trait, nullptr), "Steady");
    EXPECT_EQ(builder.traitDisplayText(nullptr, KVEEffectModel::create()), "");
}

}  // namespace
