// Traits of characters in a real save: readers with their definitions, the
// fixed reconditioning lists, counts, writes and rows from before optionId.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"

using namespace gamedbtest;

namespace {

const char* kTraits =
    "INSERT INTO Trait (_id, traitName, traitDesc, characterEffectId, traitScore, actionType, traitGroupId, "
    "traitGroupId2) VALUES (92, 'Crippled', 'Limps.', 4, -2, 19, 1, 2), (36, 'Xenophobic', 'Hates xenos.', 0, -1, "
    "19, 3, 0), (181, 'Plague Scarred', 'Marked.', 0, -1, 21, 4, 0), (5, NULL, NULL, 0, 1, 41, 0, 0);";

class CharacterTraitsTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        makeDataDb(m_folder, kTraits);
        db.openGameDatabase(1, 3);
    }

    void TearDown() override
    {
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    int addMember(int ship)
    {
        const int id = db.insertCharacter(KVECharacterModel::create());
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(id);
        crew->setGameShipId(ship);
        db.insertGameCharacter(crew);
        return id;
    }

    int give(int member, int trait, int knows)
    {
        KVEGameCharacterTraitModel* t = KVEGameCharacterTraitModel::create();
        t->setGameCharacterId(member);
        t->setTraitId(trait);
        t->setCharacterKnows(knows);
        return db.insertGameCharacterTrait(t);
    }

    static std::set<int> traitIds(sg::SGArray* list)
    {
        std::set<int> ids;
        for (unsigned i = 0; i < list->count(); ++i) {
            ids.insert(static_cast<KVEGameCharacterTraitModel*>(list->objectAtIndex(i))->getTraitId());
        }
        return ids;
    }

    CCGGameDb db;
};

TEST_F(CharacterTraitsTest, ReadersJoinTheDefinitionAndKeepTheRowsOwnIds)
{
    const int a = addMember(4);
    const int row = give(a, 92, 1);
    KVEGameCharacterTraitModel* t = db.readGameCharacterTrait(row);
    EXPECT_EQ(t->getId(), row);
    EXPECT_EQ(t->getGameCharacterId(), a);
    EXPECT_EQ(t->getTraitId(), 92);
    EXPECT_EQ(t->getCharacterKnows(), 1);
    EXPECT_EQ(t->getOptionId(), 0);
    EXPECT_EQ(t->getTraitName(), "Crippled");
    EXPECT_EQ(t->getTraitDesc(), "Limps.");
    EXPECT_EQ(t->getCharacterEffectId(), 4);
    EXPECT_EQ(t->getTraitScore(), -2);
    EXPECT_EQ(t->getActionType(), 19);
    EXPECT_EQ(t->getTraitGroupId(), 1);
    EXPECT_EQ(t->getTraitGroupId2(), 2);
    EXPECT_EQ(db.readGameCharacterTrait(row + 10)->getId(), -1);

    const int nameless = give(a, 5, 0);
    KVEGameCharacterTraitModel* n = db.readGameCharacterTrait(nameless);
    EXPECT_EQ(n->getTraitName(), "ERROR");
    EXPECT_EQ(n->getTraitDesc(), "ERROR");
}

TEST_F(CharacterTraitsTest, FixedListsTakeOnlyKnownTraitsOfTheirList)
{
    const int a = addMember(4);
    const int b = addMember(4);
    const int elsewhere = addMember(8);
    give(a, 92, 1);
    give(b, 36, 1);
    give(b, 181, 0);  // hidden: on list 2 but not read
    give(elsewhere, 92, 1);
    EXPECT_EQ(traitIds(db.readShipCrewTraitsInList(4)), (std::set<int>{92}));
    EXPECT_EQ(traitIds(db.readKnownShipTraitsSetA(4)), (std::set<int>{92}));
    EXPECT_EQ(traitIds(db.readKnownShipTraitsSetB(4)), (std::set<int>{36}));
    EXPECT_EQ(db.readShipCrewTraitsInList(9)->count(), 0u);
    // Action readers take hidden and known alike.
    EXPECT_EQ(db.readShipCrewTraitsByAction(19, 4)->count(), 2u);
    EXPECT_EQ(db.readShipCrewTraitsByAction(21, 4)->count(), 1u);
    EXPECT_EQ(traitIds(db.readSingleGameCharacterTraitsByAction(21, b)), (std::set<int>{181}));
}

TEST_F(CharacterTraitsTest, CountsWritesAndTheRandomHiddenTrait)
{
    const int a = addMember(4);
    EXPECT_EQ(db.countGameCharacterTraits(a), 0);
    EXPECT_EQ(db.readGameCharacterTraits(a)->count(), 0u);
    EXPECT_EQ(db.readGameCharacterTraitRandom(a)->getId(), -1);

    give(a, 92, 1);
    EXPECT_EQ(db.readGameCharacterTraitRandom(a)->getId(), -1);  // all known
    const int hidden = give(a, 181, 0);
    give(a, 181, 0);
    give(a, 999, 0);  // no definition: counted, never read
    EXPECT_EQ(db.countGameCharacterTraits(a), 4);
    EXPECT_EQ(db.countGameCharacterTraits(a, 181), 2);
    EXPECT_EQ(db.readGameCharacterTraits(a)->count(), 3u);

    KVEGameCharacterTraitModel* r = db.readGameCharacterTraitRandom(a);
    EXPECT_EQ(r->getTraitId(), 181);
    EXPECT_EQ(r->getCharacterKnows(), 0);
    EXPECT_EQ(r->getTraitScore(), 0);  // not read by the random pick
    r->setCharacterKnows(1);
    db.updateGameCharacterTrait(r);
    EXPECT_EQ(db.readGameCharacterTrait(r->getId())->getCharacterKnows(), 1);
    EXPECT_EQ(db.readGameCharacterTrait(r->getId())->getOptionId(), 0);

    db.deleteGameCharacterTrait(hidden);
    db.deleteGameCharacterTrait(hidden);
    EXPECT_EQ(db.countGameCharacterTraits(a), 3);
}

TEST_F(CharacterTraitsTest, RowWithoutOptionIdReadsMinusOneAndWritesItBack)
{
    const int a = addMember(4);
    db.getDb()->execDML(("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
                         std::to_string(a) + ", 92, 0);")
                            .c_str());
    KVEGameCharacterTraitModel* t =
        static_cast<KVEGameCharacterTraitModel*>(db.readGameCharacterTraits(a)->objectAtIndex(0));
    EXPECT_EQ(t->getOptionId(), -1);
    db.updateGameCharacterTrait(t);
    EXPECT_EQ(db.getDb()->execScalar("SELECT optionId FROM GameCharacterTrait;", -99), -1);
}

TEST_F(CharacterTraitsTest, PopulateAppendsToTheCrewInTheDictionaryOnly)
{
    const int a = addMember(4);
    const int b = addMember(4);
    give(a, 92, 1);
    give(a, 36, 0);
    give(b, 181, 1);
    sg::SGDictionary* crew = db.readGameCharactersByShipDict(4);
    crew->removeObjectForKey(b);
    db.populateGameCharacterTraits(crew, 4);
    auto* member = static_cast<KVEGameCharacterModel*>(crew->objectForKey(a));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getTraits()->count(), 2u);
    db.populateGameCharacterTraits(crew, 4);
    EXPECT_EQ(member->getTraits()->count(), 4u);
}

}  // namespace
