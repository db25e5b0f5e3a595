// Traits of characters in a real save: readers with their definitions, the
// fixed reconditioning lists, counts, writes and rows from before optionId.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Crew.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// Definitions for the data database. The four rows differ in action type and score, and trait 5
// has NULL texts to exercise the readers' fallback. An id not listed here, such as 999, stands for
// a trait without a definition.
const char* kTraits =
    "INSERT INTO Trait (_id, traitName, traitDesc, characterEffectId, traitScore, actionType, traitGroupId, "
    "traitGroupId2) VALUES (92, 'Crippled', 'Limps.', 4, -2, 19, 1, 2), (36, 'Xenophobic', 'Hates xenos.', 0, -1, "
    "19, 3, 0), (181, 'Plague Scarred', 'Marked.', 0, -1, 21, 4, 0), (5, NULL, NULL, 0, 1, 41, 0, 0);";

class CharacterTraitsTest : public SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        // The definitions are written before the game database is opened, because the readers join
        // save rows to them.
        makeDataDb(m_folder, kTraits);
        db.openGameDatabase(1, 3);
    }

    void TearDown() override
    {
        // db is a member of the fixture and is destroyed only after TearDown returns, so it is
        // closed explicitly before the base class does its own clean-up.
        db.closeDatabase();
        SaveFolderTest::TearDown();
    }

    // A crew member takes two rows: the character, whose insert yields the id, and the game row
    // that ties this id to a ship. The character id is returned, and traits refer to it.
    int addMember(int ship)
    {
        const int id = db.insertCharacter(KVECharacterModel::create());
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(id);
        crew->setGameShipId(ship);
        gamedb::insertGameCharacter(db, crew);
        return id;
    }

    // Returns the _id of the trait row, not of the trait. Nothing stops the same trait being given
    // twice, which later tests rely on.
    int give(int member, int trait, int knows)
    {
        KVEGameCharacterTraitModel* t = KVEGameCharacterTraitModel::create();
        t->setGameCharacterId(member);
        t->setTraitId(trait);
        t->setCharacterKnows(knows);
        return gamedb::insertGameCharacterTrait(db, t);
    }

    // A set ignores order and duplicates, so tests that care how many rows came back use count()
    // on the list.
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
    KVEGameCharacterTraitModel* t = gamedb::readGameCharacterTrait(db, row);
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
    // A missing row gives a model with _id -1, not a null pointer.
    EXPECT_EQ(gamedb::readGameCharacterTrait(db, row + 10)->getId(), -1);

    const int nameless = give(a, 5, 0);
    KVEGameCharacterTraitModel* n = gamedb::readGameCharacterTrait(db, nameless);
    // A NULL text in the definition is read as the word ERROR; the row itself is still returned.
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
    // Trait 36 is known and aboard but absent from this list, so only 92 comes back. The 92 on
    // ship 8 can't be told apart in a set, but it belongs to another crew.
    EXPECT_EQ(traitIds(gamedb::readShipCrewTraitsInList(db, 4)), (std::set<int>{92}));
    EXPECT_EQ(traitIds(gamedb::readKnownShipTraitsSetA(db, 4)), (std::set<int>{92}));
    EXPECT_EQ(traitIds(gamedb::readKnownShipTraitsSetB(db, 4)), (std::set<int>{36}));
    EXPECT_EQ(gamedb::readShipCrewTraitsInList(db, 9)->count(), 0u);
    // Action readers take hidden and known alike.
    EXPECT_EQ(gamedb::readShipCrewTraitsByAction(db, 19, 4)->count(), 2u);
    EXPECT_EQ(gamedb::readShipCrewTraitsByAction(db, 21, 4)->count(), 1u);
    EXPECT_EQ(traitIds(gamedb::readSingleGameCharacterTraitsByAction(db, 21, b)), (std::set<int>{181}));
}

TEST_F(CharacterTraitsTest, CountsWritesAndTheRandomHiddenTrait)
{
    const int a = addMember(4);
    EXPECT_EQ(gamedb::countGameCharacterTraits(db, a), 0);
    EXPECT_EQ(gamedb::readGameCharacterTraits(db, a)->count(), 0u);
    EXPECT_EQ(gamedb::readGameCharacterTraitRandom(db, a)->getId(), -1);

    give(a, 92, 1);
    // The random pick draws from hidden traits only, so a character whose traits are all known
    // gives the same -1 as one with none.
    EXPECT_EQ(gamedb::readGameCharacterTraitRandom(db, a)->getId(), -1);  // all known
    const int hidden = give(a, 181, 0);
    give(a, 181, 0);
    give(a, 999, 0);  // no definition: counted, never read
    EXPECT_EQ(gamedb::countGameCharacterTraits(db, a), 4);
    EXPECT_EQ(gamedb::countGameCharacterTraits(db, a, 181), 2);
    // Of the four rows, 92 and both copies of 181 have a definition. The count looks at the save
    // alone, while the reader's join drops 999.
    EXPECT_EQ(gamedb::readGameCharacterTraits(db, a)->count(), 3u);

    KVEGameCharacterTraitModel* r = gamedb::readGameCharacterTraitRandom(db, a);
    // Either copy of 181 may be picked, so the test checks the trait and not the row. The hidden
    // 999 must be passed over for this to hold on every run.
    EXPECT_EQ(r->getTraitId(), 181);
    EXPECT_EQ(r->getCharacterKnows(), 0);
    // The definition gives 181 a score of -1, so the 0 shows a model that is only partly filled.
    // Code that needs the score has to read the row by its id.
    EXPECT_EQ(r->getTraitScore(), 0);  // not read by the random pick
    r->setCharacterKnows(1);
    gamedb::updateGameCharacterTrait(db, r);
    EXPECT_EQ(gamedb::readGameCharacterTrait(db, r->getId())->getCharacterKnows(), 1);
    EXPECT_EQ(gamedb::readGameCharacterTrait(db, r->getId())->getOptionId(), 0);

    gamedb::deleteGameCharacterTrait(db, hidden);
    // Deleting the same row again does nothing. The delete goes by row _id, so the second copy of
    // 181 stays and the count falls from 4 to 3, not 2.
    gamedb::deleteGameCharacterTrait(db, hidden);
    EXPECT_EQ(gamedb::countGameCharacterTraits(db, a), 3);
}

TEST_F(CharacterTraitsTest, RowWithoutOptionIdReadsMinusOneAndWritesItBack)
{
    const int a = addMember(4);
    // The row is inserted with raw SQL so that optionId can be left out, which give() doesn't do:
    // its rows read back as 0.
    sgtest::ownSql(*db.getDb(), ("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
                                 std::to_string(a) + ", 92, 0);")
                                    .c_str());
    KVEGameCharacterTraitModel* t =
        static_cast<KVEGameCharacterTraitModel*>(gamedb::readGameCharacterTraits(db, a)->objectAtIndex(0));
    EXPECT_EQ(t->getOptionId(), -1);
    gamedb::updateGameCharacterTrait(db, t);
    // The update stores the -1 that the reader put in place of the absent value. The second
    // argument is -99 so that it can't be mistaken for the expected result.
    EXPECT_EQ(db.getDb()->execScalar("SELECT optionId FROM GameCharacterTrait;", -99), -1);
}

TEST_F(CharacterTraitsTest, PopulateAppendsToTheCrewInTheDictionaryOnly)
{
    const int a = addMember(4);
    const int b = addMember(4);
    give(a, 92, 1);
    give(a, 36, 0);
    give(b, 181, 1);
    sg::SGDictionary* crew = gamedb::readGameCharactersByShipDict(db, 4);
    // Member b is still on ship 4 in the save and has a trait, but is no longer in the dictionary.
    // Populating has to skip such a row without failing on the missing entry.
    crew->removeObjectForKey(b);
    gamedb::populateGameCharacterTraits(db, crew, 4);
    auto* member = static_cast<KVEGameCharacterModel*>(crew->objectForKey(a));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getTraits()->count(), 2u);
    // Populating doesn't clear the list first, so a second call doubles it from 2 to 4. Callers
    // should run it once per freshly read dictionary.
    gamedb::populateGameCharacterTraits(db, crew, 4);
    EXPECT_EQ(member->getTraits()->count(), 4u);
}

}  // namespace
