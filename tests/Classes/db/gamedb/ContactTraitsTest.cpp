/*
 * Checks what the queries on held traits, on the trait catalogue and on contact kinds return from
 * an SQLite save. A held trait is a GameContactTrait row that points by traitId at a
 * data.ContactTrait row, so listing a contact's traits joins the two, and revealing one sends the
 * listed model back through the update. The expected values keep three cases apart that are easily
 * mixed up: a column that is NULL, a column the query does not read, and a row that is not there.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ContactFixtures.h"
#include "db/gamedb/ContactTraits.h"
#include "models/world/KVEContactModel.h"
#include "models/world/KVEContactTraitModel.h"
#include "models/world/KVEGameContactTraitModel.h"

using namespace gamedbtest;

namespace {

class ContactTraitsTest : public ContactWorldTest {
protected:
    void SetUp() override
    {
        ContactWorldTest::SetUp();
        // Group 1 has two traits, so a random draw has a choice, while group 3 has one and its
        // draw is certain. The NULL icon and score of Pious show how missing values are read.
        exec("INSERT INTO data.ContactTrait (_id, name, traitDesc, traitIcon, traitGroupId, traitScore) VALUES "
             "(1, 'Greedy', 'Counts every coin', 'coin.png', 1, 3), (2, 'Loyal', 'Keeps faith', 'hand.png', 1, -2), "
             "(3, 'Pious', 'Prays at dusk', NULL, 2, NULL), (4, 'Bold', 'Never blinks', 'eye.png', 3, 1);");
    }

    // Returns the insert's result, which the tests take as the new row's id. The knows value is 1
    // for revealed, 0 for hidden and -1 for withdrawn.
    int addTrait(int contactId, int traitId, int knows)
    {
        KVEGameContactTraitModel* t = KVEGameContactTraitModel::create();
        t->setGameContactId(contactId);
        t->setTraitId(traitId);
        t->setCharacterKnows(knows);
        return gamedb::insertGameContactTrait(db, t);
    }

    // The cast is unchecked, so the list must hold held traits and not catalogue traits, and the
    // index must be below its count.
    static KVEGameContactTraitModel* traitAt(sg::SGArray* list, unsigned i)
    {
        return static_cast<KVEGameContactTraitModel*>(list->objectAtIndex(i));
    }
};

TEST_F(ContactTraitsTest, AContactsTraitsRevealedAndHiddenWithTheCatalogueColumns)
{
    const int c = contact({});
    const int other = contact({});
    const int greedyRow = addTrait(c, 1, 1);
    const int piousRow = addTrait(c, 3, 0);
    EXPECT_GT(piousRow, greedyRow);
    addTrait(c, 2, -1);    // withdrawn: never listed
    addTrait(c, 77, 1);    // no catalogue row
    addTrait(other, 4, 1);
    // Raw SQL is used because addTrait takes an int and cannot store NULL. Trait 4 has its
    // catalogue row, so the NULL alone keeps this one off the list.
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + n(c) + ", 4, NULL);");

    sg::SGArray* list = gamedb::readGameContactTraits(db, c);
    // Contact c has five rows by now. The withdrawn one, the one without a catalogue row and the
    // NULL one drop out, which leaves the two with 1 and 0.
    ASSERT_EQ(ids<KVEGameContactTraitModel>(list), (std::vector<int>{greedyRow, piousRow}));
    KVEGameContactTraitModel* greedy = traitAt(list, 0);
    EXPECT_EQ(greedy->getGameContactId(), c);
    EXPECT_EQ(greedy->getTraitId(), 1);
    EXPECT_EQ(greedy->getCharacterKnows(), 1);
    EXPECT_EQ(greedy->getName(), "Greedy");
    EXPECT_EQ(greedy->getTraitDesc(), "Counts every coin");
    EXPECT_EQ(greedy->getTraitIcon(), "coin.png");
    EXPECT_EQ(greedy->getTraitGroupId(), 1);
    EXPECT_EQ(greedy->getTraitScore(), 3);
    KVEGameContactTraitModel* pious = traitAt(list, 1);
    // Both columns are NULL in the catalogue: a NULL text reads as an empty string, a NULL number
    // as -1.
    EXPECT_EQ(pious->getTraitIcon(), "");
    EXPECT_EQ(pious->getTraitScore(), -1);
    EXPECT_EQ(gamedb::readGameContactTraits(db, 4242)->count(), 0u);

    // Revealing writes that very row back.
    pious->setCharacterKnows(1);
    EXPECT_EQ(gamedb::updateGameContactTrait(db, pious), 1);
    EXPECT_EQ(traitAt(gamedb::readGameContactTraits(db, c), 1)->getCharacterKnows(), 1);
    EXPECT_EQ(scalar("SELECT characterKnows FROM GameContactTrait WHERE _id = " + n(piousRow) + ";"), 1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::updateGameContactTrait"), 1);
    // addTrait has called the insert five times, yet nothing is counted under its name, while the
    // update above is counted.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGameContactTrait"), 0);
}

TEST_F(ContactTraitsTest, TheCatalogueByGroupAndOneDrawnAtRandom)
{
    sg::SGArray* group1 = gamedb::readContactTraits(db, 1);
    ASSERT_EQ(ids<KVEContactTraitModel>(group1), (std::vector<int>{1, 2}));
    auto* loyal = static_cast<KVEContactTraitModel*>(group1->objectAtIndex(1));
    EXPECT_EQ(loyal->getName(), "Loyal");
    EXPECT_EQ(loyal->getTraitGroupId(), 1);
    EXPECT_EQ(loyal->getTraitDesc(), "") << "the group list reads the name only";
    // The stored score is -2. A column left unread keeps the model's 0, whereas a NULL that is
    // read gives -1.
    EXPECT_EQ(loyal->getTraitScore(), 0);
    EXPECT_EQ(gamedb::readContactTraits(db, 9)->count(), 0u);

    std::set<int> drawn;
    // If both traits are equally likely, the chance that 100 draws miss one of them is 2 in 2^100,
    // so a failure here means a trait cannot be drawn.
    for (int i = 0; i < 100; ++i) {
        drawn.insert(gamedb::readContactTraitRandom(db, 1)->getId());
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
    KVEContactTraitModel* bold = gamedb::readContactTraitRandom(db, 3);
    EXPECT_EQ(bold->getId(), 4);
    EXPECT_EQ(bold->getName(), "Bold");
    EXPECT_EQ(bold->getTraitDesc(), "Never blinks");
    EXPECT_EQ(bold->getTraitScore(), 1);
    // The catalogue holds eye.png for Bold. The draw reads the description and score but not the
    // icon.
    EXPECT_EQ(bold->getTraitIcon(), "");
    KVEContactTraitModel* none = gamedb::readContactTraitRandom(db, 9);
    // A group without traits still yields a model, not null. Callers tell it by the id -1.
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getName(), "");
    EXPECT_EQ(none->getTraitGroupId(), 0);
}

TEST_F(ContactTraitsTest, TheCatalogueOfContactKinds)
{
    sg::SGArray* kinds = gamedb::readContacts(db);
    ASSERT_EQ(kinds->count(), 2u);
    auto* broker = static_cast<KVEContactModel*>(kinds->objectAtIndex(0));
    EXPECT_EQ(broker->getId(), kBroker);
    EXPECT_EQ(broker->getTypeName(), "Broker");
    EXPECT_EQ(broker->getDescription(), "Sells what others hide");
    EXPECT_EQ(broker->getDefaultFaceId(), 7);
    EXPECT_EQ(broker->getOfferMission(), 3);
    EXPECT_EQ(broker->getOfferEdict(), 1);
    EXPECT_EQ(broker->getOfferMarket(), 2);
    EXPECT_EQ(broker->getOfferDiscount(), 4);
    EXPECT_EQ(broker->getMinRep(), -5);
    EXPECT_EQ(broker->getStartingContact(), 1);
    EXPECT_EQ(broker->getZoneTypeHint(), 2);
    EXPECT_EQ(broker->getBaseInfluence(), 30);
    EXPECT_EQ(broker->getUnlockId(), -1);
    EXPECT_EQ(broker->getPowerLevel(), 0) << "the catalogue leaves the power level unread";
    auto* hermit = static_cast<KVEContactModel*>(kinds->objectAtIndex(1));
    EXPECT_EQ(hermit->getOfferPardon(), 1);
    EXPECT_EQ(hermit->getUnlockId(), 12);

    exec("DELETE FROM data.Contact;");
    EXPECT_EQ(gamedb::readContacts(db)->count(), 0u);
    // The read of the emptied table is counted like the first one.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readContacts"), 2);
}

}  // namespace
