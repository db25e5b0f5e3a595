// Contact kinds: the starting list of a new game and one kind by id.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataRowsFixture.h"
#include "base/SGArray.h"
#include "models/world/KVEContactModel.h"

namespace {

using namespace datadbtest;

// Row 1 fills every column by position. The others differ only in startingContact and unlockId,
// the two columns that decide who is in the starting list and, with the name, in what order.
const char* kContactRows =
    "INSERT INTO Contact VALUES (1, 'Smuggler', 'Moves things.', 3, 4, 5, 6, 7, 8, 9, 21, 28, 1, 2, 31, -10, 1, 1, "
    "2, 20, 5, 3);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (2, 'Broker', 1, 5);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (3, 'Admiral', 1, -1);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (4, 'Zealot', 1, NULL);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (5, 'Courier', 1, -1);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (6, 'Archivist', 1, 2);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (7, 'Second', 2, -1);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (8, 'Nothing', NULL, -1);"
    "INSERT INTO Contact (_id, typeName, startingContact, unlockId) VALUES (9, 'Never', 0, -1);";

// Reduces a list to its ids in list order, so that order and membership can be compared in one
// step.
std::vector<int> idsOf(sg::SGArray* contacts)
{
    std::vector<int> ids;
    for (sg::SGObject* object : *contacts) {
        ids.push_back(static_cast<KVEContactModel*>(object)->getId());
    }
    return ids;
}

// Has no set-up of its own: each test opens either the small rows or the shipped data as its first
// step.
class ContactTypeTest : public DataRowsTest {};

TEST_F(ContactTypeTest, ReadsEveryColumnAndLeavesTheSelectionStateAlone)
{
    openWithRows(kContactRows);
    KVEContactModel* contact = m_db.readContact(1);
    // The getters stand in the column order of the INSERT, without the two texts, so a wrong value
    // can be matched to its column by position.
    const std::vector<int> ints = {
        contact->getId(),           contact->getDefaultFaceId(),  contact->getOfferMission(),
        contact->getOfferRank(),    contact->getOfferPermit(),    contact->getOfferEdict(),
        contact->getOfferMarket(),  contact->getOfferRecruit(),   contact->getOfferService(),
        contact->getOfferBuyRumor(), contact->getOfferBuyData(),  contact->getOfferPardon(),
        contact->getOfferDiscount(), contact->getMinRep(),        contact->getNotWanted(),
        contact->getStartingContact(), contact->getZoneTypeHint(), contact->getBaseInfluence(),
        contact->getUnlockId(),     contact->getPowerLevel(),
    };
    EXPECT_EQ(ints, (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 21, 28, 1, 2, 31, -10, 1, 1, 2, 20, 5, 3}));
    EXPECT_EQ(contact->getTypeName(), "Smuggler");
    EXPECT_EQ(contact->getDescription(), "Moves things.");
    EXPECT_FALSE(contact->getIsSelected());
    // Kind 1 has unlockId 5 and still reads as unlocked: readContact does not judge the unlock,
    // and these three fields are no columns of the row.
    EXPECT_TRUE(contact->getIsUnlocked());
    EXPECT_EQ(contact->getSelectionOrder(), 0);
}

TEST_F(ContactTypeTest, MissingKindAndNullColumns)
{
    openWithRows(kContactRows);
    struct Case {
        int id;
        int expectedId, baseInfluence, unlockId, powerLevel;
        std::string typeName;
    };
    // A missing kind gives no influence (0), not -1; a NULL column reads -1.
    const Case cases[] = {{4, 4, -1, -1, -1, "Zealot"}, {42, -1, 0, 0, 0, ""}, {-1, -1, 0, 0, 0, ""}};
    for (const Case& c : cases) {
        KVEContactModel* contact = m_db.readContact(c.id);
        EXPECT_EQ(contact->getId(), c.expectedId) << c.id;
        EXPECT_EQ(contact->getBaseInfluence(), c.baseInfluence) << c.id;
        EXPECT_EQ(contact->getUnlockId(), c.unlockId) << c.id;
        EXPECT_EQ(contact->getPowerLevel(), c.powerLevel) << c.id;
        EXPECT_EQ(contact->getTypeName(), c.typeName) << c.id;
        EXPECT_EQ(contact->getDescription(), "") << c.id;
        // Holds even for the missing kinds, so getIsUnlocked() can't serve as a sign that a row
        // was found; getId() does.
        EXPECT_TRUE(contact->getIsUnlocked()) << c.id;
    }
}

// NULL unlock first, then -1 by name, then each unlock id by name; kinds that
// are not exactly startingContact 1 stay out.
TEST_F(ContactTypeTest, StartingListOrderAndMembership)
{
    openWithRows(kContactRows);
    sg::SGArray* starting = m_db.readStartingContacts();
    // Kind 4 has the NULL unlock, Admiral 3 and Courier 5 have -1, Archivist 6 has 2, and Broker 2
    // precedes Smuggler 1 by name as both have 5. Kinds 7, 8 and 9 carry 2, NULL and 0 in
    // startingContact and are left out.
    EXPECT_EQ(idsOf(starting), (std::vector<int>{4, 3, 5, 6, 2, 1}));
    // The NULL that put Zealot first reads as -1 in the model, so sorting the models again by
    // unlockId could not restore this order.
    EXPECT_EQ(static_cast<KVEContactModel*>(starting->objectAtIndex(0))->getUnlockId(), -1);
}

TEST_F(ContactTypeTest, NoStartingKindGivesAnEmptyList)
{
    openWithRows("INSERT INTO Contact (_id, typeName, startingContact) VALUES (1, 'Only', 0);");
    sg::SGArray* starting = m_db.readStartingContacts();
    // Callers may loop over the result without a null check, even when no kind qualifies.
    ASSERT_NE(starting, nullptr);
    EXPECT_EQ(starting->count(), 0u);
}

// The shipped kinds: every kind a default captain template lists exists,
// and a new game has kinds to start with, free ones first.
TEST_F(ContactTypeTest, ShippedKindsServeTheNewGame)
{
    openShipped();
    for (const int id : {1, 2, 4, 5, 6, 7, 8, 10, 11, 15}) {
        KVEContactModel* contact = m_db.readContact(id);
        // A kind that is not in the data would read -1 here.
        EXPECT_EQ(contact->getId(), id);
        EXPECT_FALSE(contact->getTypeName().empty()) << id;
    }
    sg::SGArray* starting = m_db.readStartingContacts();
    ASSERT_GE(starting->count(), 6u);
    // Lies below the -1 that a free kind has, so the first comparison in the loop passes.
    int previousUnlock = -1000;
    std::set<int> ids;
    for (sg::SGObject* object : *starting) {
        auto* contact = static_cast<KVEContactModel*>(object);
        EXPECT_EQ(contact->getStartingContact(), 1);
        // Equal values are allowed, since kinds with the same unlock id follow one another by
        // name.
        EXPECT_GE(contact->getUnlockId(), previousUnlock) << contact->getTypeName();
        previousUnlock = contact->getUnlockId();
        ids.insert(contact->getId());
    }
    EXPECT_LT(static_cast<KVEContactModel*>(starting->objectAtIndex(0))->getUnlockId(), 0)
        << "some kinds need no unlock";
    // After the loop this holds the unlock id of the last kind, which is the highest because the
    // list ascends.
    EXPECT_GE(previousUnlock, 0) << "some kinds wait for an unlock";
}

}  // namespace
