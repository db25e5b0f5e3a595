// Effects on crew members and ships: laid and replaced, read with their
// static rows, removed by kind or one at a time, counted down per combat turn
// and wiped when a fight ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/CrewSaveFixture.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/ShipEffects.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVECharacterEffectModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEShipEffectModel.h"

using namespace gamedbtest;

namespace {

// The column effectType means two things. In CharacterEffect and GameShipEffect it holds the _id
// of the static row, while in Effect and ShipEffect it holds the kind. So laying effect 1 stores
// effectType 1, but the model read back reports id 1 and kind 2.
class EffectsTest : public CrewSaveTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since exec needs the open save with the data file attached.
        CrewSaveTest::SetUp();
        // Effects 1 and 2 of kind 2, 3 of kind 1, 4 of kind 9. Traits 1 and 2
        // both bring effect 1; trait 3 names no effect row.
        exec("INSERT INTO data.Effect (_id, effectType, initBonus, purgeChance, effectName, effectDesc) VALUES "
             "(1, 2, -2, 5, 'Slowed', 'Slower'), (2, 2, 0, 0, 'Dazed', NULL), (3, 1, 0, 0, 'Bleeding', ''), "
             "(4, 9, 3, 0, 'Focused', '');");
        exec("INSERT INTO data.Trait (_id, traitName, characterEffectId) VALUES (1, 'Lazy', 1), (2, 'Sleepy', 1), "
             "(3, 'Plain', 77), (4, 'Bold', 4);");
        // Ship effects: 10 cripples the crew (kind 1), 11 the ship (kind 2),
        // 12 is an enemy talent's debuff (kind 6).
        exec("INSERT INTO data.ShipEffect (_id, effectType, damageBonus, effectName) VALUES (10, 1, -1, 'Panic'), "
             "(11, 2, -2, 'Crippled'), (12, 6, -3, 'Jammed');");
    }

    // Returns what insertCharacterEffect reports: -1 when the member did not have the effect, 1
    // when an earlier row was replaced. The effectId is the Effect row's _id, not its kind.
    int lay(int member, int effectId, int turns)
    {
        KVECharacterEffectModel* effect = KVECharacterEffectModel::create();
        effect->setGameCharacterId(member);
        effect->setEffectType(effectId);
        effect->setActiveTurns(turns);
        return gamedb::insertCharacterEffect(db, effect);
    }

    // Unlike lay, this returns the _id of the new GameShipEffect row, which tests later use to
    // tell two equal effects apart.
    int layOnShip(int ship, int effectId, int turns)
    {
        KVEGameShipEffectModel* effect = KVEGameShipEffectModel::create();
        effect->setGameShipId(ship);
        effect->setEffectType(effectId);
        effect->setActiveTurns(turns);
        return gamedb::insertGameShipEffect(db, effect);
    }

    // Only a knows value of 1 makes the trait's effect appear among the known ones; the tests also
    // pass 0 and 2 to show that.
    void giveTrait(int member, int traitId, int knows)
    {
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
             std::to_string(member) + ", " + std::to_string(traitId) + ", " + std::to_string(knows) + ", 0);");
    }
};

TEST_F(EffectsTest, NothingLaidGivesEmptyListsNotNull)
{
    const int member = addMember();
    for (sg::SGArray* list : {gamedb::readCharacterEffects(db, member), gamedb::readCharacterTraitEffects(db, member),
                              gamedb::readCharacterKnownTraitEffects(db, member), gamedb::readShipEffects(db, 1)}) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0u);
    }
    // Counting down or deleting with nothing there reports 0 rows and does not throw.
    EXPECT_EQ(gamedb::purgeCharacterEffects(db), 0);
    EXPECT_EQ(gamedb::purgeShipEffects(db), 0);
    EXPECT_EQ(gamedb::deleteCharacterEffect(db), 0);
    EXPECT_EQ(gamedb::deleteGameShipEffect(db), 0);
    EXPECT_EQ(gamedb::deleteGameShipEffectById(db, 5), 0);
}

TEST_F(EffectsTest, LayingAnEffectAgainReplacesItsTurns)
{
    const int member = addMember();
    const int other = addMember();
    EXPECT_EQ(lay(member, 1, 3), -1) << "new";
    EXPECT_EQ(lay(other, 1, 3), -1) << "new for him too";
    EXPECT_EQ(lay(member, 1, 2), 1) << "replaced";
    // The replaced effect comes back as a new row with a higher _id, which is why the other
    // member's row, laid second, is now first.
    EXPECT_EQ(intRows("SELECT gameCharacterId, effectType, activeTurns FROM CharacterEffect ORDER BY _id;"),
              (std::vector<std::vector<int>>{{other, 1, 3}, {member, 1, 2}}))
        << "the old turns are replaced, not added to";

    sg::SGArray* effects = gamedb::readCharacterEffects(db, member);
    ASSERT_EQ(effects->count(), 1u);
    auto* slowed = static_cast<KVEEffectModel*>(effects->objectAtIndex(0));
    EXPECT_EQ(slowed->getId(), 1) << "the Effect row's id";
    EXPECT_EQ(slowed->getEffectType(), 2) << "the Effect row's kind";
    EXPECT_EQ(slowed->getActiveTurns(), 2);
    EXPECT_EQ(slowed->getInitBonus(), -2);
    EXPECT_EQ(slowed->getEffectName(), "Slowed");
    EXPECT_EQ(slowed->getAttackBonus(), -1) << "NULL reads -1";
}

TEST_F(EffectsTest, AFailedReplacementKeepsTheEffectThatWasThere)
{
    const int member = addMember();
    lay(member, 1, 3);
    // The trigger makes the insert fail halfway through a replacement. ABORT undoes only the
    // statement that fired it, so a delete already done would stand unless the operation itself
    // restores the old row. Being TEMP, the trigger lives only as long as the connection and
    // leaves the save's schema alone.
    exec("CREATE TEMP TRIGGER refuseNinetyNine BEFORE INSERT ON CharacterEffect WHEN NEW.activeTurns = 99 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(lay(member, 1, 99), CppSQLite3Exception);
    EXPECT_EQ(intRows("SELECT effectType, activeTurns FROM CharacterEffect;"),
              (std::vector<std::vector<int>>{{1, 3}}));
    // The result is 1 and not -1 because the row with 3 turns is still there to be replaced.
    EXPECT_EQ(lay(member, 1, 4), 1) << "the statements are ready again";
}

TEST_F(EffectsTest, TraitEffectsComeOncePerTraitAndKnownOnesOnly)
{
    const int member = addMember();
    const int other = addMember();
    giveTrait(member, 1, 1);
    giveTrait(member, 2, 0);
    giveTrait(member, 3, 1);  // its effect row is missing
    giveTrait(member, 4, 2);
    giveTrait(other, 4, 1);

    sg::SGArray* all = gamedb::readCharacterTraitEffects(db, member);
    // Traits 1 and 2 each bring effect 1, trait 3 points at the missing effect 77, and trait 4
    // brings effect 4. The values are sorted first, so the test asks for no particular order.
    EXPECT_EQ((sortedColumn<KVEEffectModel>(all, &KVEEffectModel::getId)), (std::vector<int>{1, 1, 4}));
    for (sg::SGObject* object : *all) {
        EXPECT_EQ(static_cast<KVEEffectModel*>(object)->getActiveTurns(), 0) << "traits carry no duration";
    }
    EXPECT_EQ((column<KVEEffectModel>(gamedb::readCharacterKnownTraitEffects(db, member), &KVEEffectModel::getId)),
              (std::vector<int>{1}))
        << "hidden (0) and any value but 1 left out";
    // Effect 4 does come back for a knows value of 1, so the 2 is what kept it out of the first
    // member's list.
    EXPECT_EQ((column<KVEEffectModel>(gamedb::readCharacterKnownTraitEffects(db, other), &KVEEffectModel::getId)),
              (std::vector<int>{4}));
}

TEST_F(EffectsTest, RemovalByKindOrByEffectStaysWithTheOneCharacter)
{
    const int member = addMember();
    const int other = addMember();
    for (int who : {member, other}) {
        lay(who, 1, 3);
        lay(who, 2, 3);
        lay(who, 3, 3);
    }
    lay(member, 55, 3);  // names no Effect row

    // Effects 1 and 2 are both of kind 2, so two rows go. Matching the stored effectType against 2
    // directly would remove only one.
    EXPECT_EQ(gamedb::deleteCharacterEffectsOfKind(db, member, 2), 2);
    EXPECT_EQ(gamedb::deleteCharacterEffectsOfKind(db, member, 2), 0);
    // Here the 3 is an effect id. No Effect row is of kind 3, so a match by kind would remove
    // nothing.
    EXPECT_EQ(gamedb::deleteCharacterEffectByEffectId(db, other, 3), 1);
    EXPECT_EQ(intRows("SELECT gameCharacterId, effectType FROM CharacterEffect ORDER BY gameCharacterId, effectType;"),
              (std::vector<std::vector<int>>{{member, 3}, {member, 55}, {other, 1}, {other, 2}}));
    EXPECT_EQ((column<KVEEffectModel>(gamedb::readCharacterEffects(db, member), &KVEEffectModel::getId)),
              (std::vector<int>{3}))
        << "the row without its Effect row is in no list";
}

TEST_F(EffectsTest, CountDownAgesEveryCharacterAndDropsTheExpired)
{
    const int member = addMember();
    const int other = addMember();
    lay(member, 1, 3);
    lay(member, 2, 1);
    lay(other, 55, 0);  // no Effect row: aged and dropped all the same
    // The turns go from 3 to 2, from 1 to 0 and from 0 to -1; rows at 0 or below are then deleted.
    // The result adds both steps, so a dropped row counts twice.
    EXPECT_EQ(gamedb::purgeCharacterEffects(db), 5) << "three counted down, two dropped";
    EXPECT_EQ(intRows("SELECT gameCharacterId, effectType, activeTurns FROM CharacterEffect;"),
              (std::vector<std::vector<int>>{{member, 1, 2}}));

    // An effect of N turns outlasts N - 1 count-downs.
    lay(other, 4, 3);
    // The 3 turns become 2, 1 and 0, so the effect is still listed after two calls and gone after
    // the third.
    std::vector<int> left;
    for (int turn = 0; turn < 3; ++turn) {
        gamedb::purgeCharacterEffects(db);
        left.push_back(static_cast<int>(gamedb::readCharacterEffects(db, other)->count()));
    }
    EXPECT_EQ(left, (std::vector<int>{1, 1, 0}));

    lay(member, 3, 9);
    // The member's effect 1 had 2 turns left and ran out during the loop, so the row just laid is
    // the only one to wipe.
    EXPECT_EQ(gamedb::deleteCharacterEffect(db), 1) << "the end of the fight wipes what is left";
    EXPECT_EQ(scalar("SELECT COUNT(_id) FROM CharacterEffect;"), 0);
}

TEST_F(EffectsTest, ShipEffectsStandTwiceAndCountDownOnEveryShip)
{
    const int first = layOnShip(1, 11, 3);
    // A ship may carry the same effect in several rows, whereas a crew member's second one
    // replaces the first.
    const int second = layOnShip(1, 11, 3);
    EXPECT_NE(first, second);
    layOnShip(2, 10, 1);
    layOnShip(2, 99, 0);  // no ShipEffect row

    sg::SGArray* effects = gamedb::readShipEffects(db, 1);
    ASSERT_EQ(effects->count(), 2u);
    EXPECT_EQ((sortedColumn<KVEShipEffectModel>(effects, &KVEShipEffectModel::getGameShipEffectId)),
              (std::vector<int>{first, second}));
    // Both rows were laid with the same effect and turns, so the checks hold whichever comes
    // first.
    auto* crippled = static_cast<KVEShipEffectModel*>(effects->objectAtIndex(0));
    EXPECT_EQ(crippled->getId(), 11) << "the ShipEffect row's id";
    EXPECT_EQ(crippled->getEffectType(), 2) << "its kind";
    EXPECT_EQ(crippled->getActiveTurns(), 3);
    EXPECT_EQ(crippled->getEffectName(), "Crippled");

    EXPECT_EQ(gamedb::purgeShipEffects(db), 6) << "four counted down, two dropped";
    EXPECT_EQ(intRows("SELECT gameShipId, effectType, activeTurns FROM GameShipEffect ORDER BY _id;"),
              (std::vector<std::vector<int>>{{1, 11, 2}, {1, 11, 2}}));
    // No ship is passed: the call clears the whole table, which now holds just the two rows of
    // ship 1.
    EXPECT_EQ(gamedb::deleteGameShipEffect(db), 2);
}

TEST_F(EffectsTest, ShipEffectsRemovedByKindStayWithTheOneShip)
{
    layOnShip(1, 10, 3);
    layOnShip(1, 10, 3);
    layOnShip(1, 11, 3);
    layOnShip(2, 10, 3);
    // The last argument is the kind. Kind 1 belongs to ShipEffect 10, so both of its rows on this
    // ship go while effect 11 and the other ship's row stay.
    EXPECT_EQ(gamedb::deleteGameShipEffectByEffectType(db, 1, 1), 2);
    EXPECT_EQ(intRows("SELECT gameShipId, effectType FROM GameShipEffect ORDER BY _id;"),
              (std::vector<std::vector<int>>{{1, 11}, {2, 10}}));
    EXPECT_EQ(gamedb::deleteGameShipEffectByEffectType(db, 1, 6), 0);
}

TEST_F(EffectsTest, OneDebuffIsRemovedByItsOwnRowNeverByItsEffectId)
{
    // Enough rows that one of another ship carries the debuff's ShipEffect
    // id (12) as its own row id.
    for (int i = 0; i < 12; ++i) {
        layOnShip(2, 10, 5);
    }
    // Checks the setup itself: unless row 12 belongs to ship 2, mixing up the two ids below would
    // go unnoticed.
    ASSERT_EQ(scalar("SELECT gameShipId FROM GameShipEffect WHERE _id = 12;"), 2);
    const int debuff = layOnShip(1, 12, 4);
    layOnShip(1, 12, 4);

    sg::SGArray* loaded = gamedb::readShipEffects(db, 1);
    ASSERT_EQ(loaded->count(), 2u);
    auto* jammed = static_cast<KVEShipEffectModel*>(loaded->objectAtIndex(0));
    ASSERT_EQ(jammed->getId(), 12);
    ASSERT_EQ(jammed->getGameShipEffectId(), debuff);
    // Passing getId() would send 12 and delete the other ship's row, and that call would also
    // return 1. The two counts that follow are what tell the cases apart.
    EXPECT_EQ(gamedb::deleteGameShipEffectById(db, jammed->getGameShipEffectId()), 1);
    EXPECT_EQ(scalar("SELECT COUNT(_id) FROM GameShipEffect WHERE gameShipId = 2;"), 12) << "the other ship's stay";
    EXPECT_EQ(gamedb::readShipEffects(db, 1)->count(), 1u) << "one of the two debuffs is gone";
}

}  // namespace
