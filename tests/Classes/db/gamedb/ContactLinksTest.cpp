/*
 * Checks the links between contacts, which are directed rows from a first contact to a second,
 * each with its own score, knowledge flag and turn. Links are written through
 * insertGameContactLink or straight into the table with link(), then read back as the contacts at
 * the other end or as one link for an ordered pair. readGameContactsByLinkTo starts from the
 * second contact and returns the first ones, while readGameContactsLinkedByScore goes the other
 * way. The fixture inserts three contacts once the base galaxy exists, and the tests build their
 * links from those ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/ContactFixtures.h"
#include "db/gamedb/ContactLinks.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"

using namespace gamedbtest;

namespace {

class ContactLinksTest : public ContactWorldTest {
protected:
    // The base SetUp comes first because it inserts the kinds and zones the contacts refer to. The
    // contact r is of the kind without power and has no zone, so the link reads also meet an
    // unplaced contact.
    void SetUp() override
    {
        ContactWorldTest::SetUp();
        p = contact({.name = "P"});
        q = contact({.name = "Q"});
        r = contact({.kind = kHermit, .zone = -1, .name = "R"});
    }

    // Only builds the model; nothing is stored until the caller passes it to
    // insertGameContactLink.
    KVEGameContactLinkModel* newLink(int from, int to, int score, int knows = 1, int turn = 7)
    {
        KVEGameContactLinkModel* l = KVEGameContactLinkModel::create();
        l->setGameContactId1(from);
        l->setGameContactId2(to);
        l->setLinkTypeId(1);
        l->setCharacterKnows(knows);
        l->setCreatedTurn(turn);
        l->setLinkScore(score);
        return l;
    }

    int p = 0, q = 0, r = 0;
};

TEST_F(ContactLinksTest, LinksReadFromEitherSideWithTheContactsOwnColumns)
{
    // This link has knowledge 0 and turn 3, while the contacts have 1 and 40. Link and contact
    // share these column names, so a read that took the link's values would show up below.
    gamedb::insertGameContactLink(db, newLink(p, q, 40, 0, 3));
    gamedb::insertGameContactLink(db, newLink(r, q, -70));

    sg::SGArray* toQ = gamedb::readGameContactsByLinkTo(db, q);
    ASSERT_EQ(sortedIds(toQ), (std::vector<int>{p, r}));
    for (unsigned i = 0; i < toQ->count(); ++i) {
        KVEGameContactModel* c = at(toQ, i);
        SCOPED_TRACE(c->getDisplayName());
        EXPECT_EQ(c->getLinkScore(), c->getId() == p ? 40 : -70);
        EXPECT_EQ(c->getLinkTypeId(), 1);
        EXPECT_EQ(c->getCharacterKnows(), 1) << "the contact's, not the link's";
        EXPECT_EQ(c->getCreatedTurn(), 40);
        EXPECT_EQ(c->getPowerLevel(), 0) << "the link readers do not read the power level";
        EXPECT_EQ(c->getName(), "") << "nor the place";
    }
    // The list order is not fixed, so r is looked up first: with two entries it is at 0 or else at
    // 1.
    EXPECT_EQ(at(toQ, ids<KVEGameContactModel>(toQ)[0] == r ? 0 : 1)->getTypeName(), "Hermit");
    // Two links point at q but none starts from it, so this read finds nothing.
    EXPECT_EQ(gamedb::readGameContactsLinkedByScore(db, q, -100, 100)->count(), 0u);
    sg::SGArray* fromP = gamedb::readGameContactsLinkedByScore(db, p, -100, 100);
    ASSERT_EQ(sortedIds(fromP), (std::vector<int>{q}));
    EXPECT_EQ(at(fromP, 0)->getLinkScore(), 40);
    EXPECT_EQ(at(fromP, 0)->getOfferDiscount(), 4);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactsByLinkTo"), 1);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactsLinkedByScore"), 0);
}

TEST_F(ContactLinksTest, ScoreBoundsAreInclusiveAndTheScreensSeeOnlyUpToAHundred)
{
    const int s = contact({.name = "S"});
    const int t = contact({.name = "T"});
    const int kindless = contact({.kind = 99, .name = "K"});
    // The scores lie on and beyond the limits: 100 and -100 are inside, 119 and -101 outside. The
    // contact of kind 99 has no row in data.Contact, so it is in no result although its score of
    // 10 fits the range.
    link(p, q, 119);
    link(p, s, 100);
    link(p, t, -100);
    link(p, kindless, 10);
    link(q, s, -101);
    struct Case {
        int from, low, high;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{p, -100, 100, {s, t}}, Case{p, -1000, 1000, {q, s, t}}, Case{p, 101, 1000, {q}},
                          Case{q, -100, 100, {}}, Case{q, -1000, 1000, {s}}}) {
        SCOPED_TRACE(std::to_string(c.from) + ": " + std::to_string(c.low) + ".." + std::to_string(c.high));
        EXPECT_EQ(sortedIds(gamedb::readGameContactsLinkedByScore(db, c.from, c.low, c.high)), c.expected);
    }
    EXPECT_EQ(gamedb::readGameContactsByLinkTo(db, q)->count(), 0u) << "119 lies outside what the screens show";
    // Two links lead to s, 100 from p and -101 from q, and only the first is within the range.
    EXPECT_EQ(sortedIds(gamedb::readGameContactsByLinkTo(db, s)), (std::vector<int>{p}));
    EXPECT_EQ(sortedIds(gamedb::readGameContactsByLinkTo(db, t)), (std::vector<int>{p}));
}

TEST_F(ContactLinksTest, OneLinkIsReadScoredAndReplacedByItsOrderedPair)
{
    // The two directions are separate rows with their own ids and scores, so swapping the
    // arguments of a call addresses the other link.
    const int id = gamedb::insertGameContactLink(db, newLink(p, q, 40, 0, 3));
    const int back = gamedb::insertGameContactLink(db, newLink(q, p, -5));
    EXPECT_GT(back, id);

    KVEGameContactLinkModel* l = gamedb::readGameContactLink(db, p, q);
    EXPECT_EQ(l->getId(), id);
    EXPECT_EQ(l->getGameContactId1(), p);
    EXPECT_EQ(l->getGameContactId2(), q);
    EXPECT_EQ(l->getLinkTypeId(), 1);
    EXPECT_EQ(l->getCharacterKnows(), 0);
    EXPECT_EQ(l->getCreatedTurn(), 3);
    EXPECT_EQ(l->getLinkScore(), 40);

    // A step of a mission strengthens it.
    l->setLinkScore(41);
    l->setCharacterKnows(1);
    l->setCreatedTurn(99);
    EXPECT_EQ(gamedb::updateGameContactLink(db, l), 1);
    KVEGameContactLinkModel* again = gamedb::readGameContactLink(db, p, q);
    EXPECT_EQ(again->getLinkScore(), 41);
    EXPECT_EQ(again->getCharacterKnows(), 1);
    EXPECT_EQ(again->getCreatedTurn(), 3) << "the update writes knowledge and score only";
    EXPECT_EQ(gamedb::readGameContactLink(db, q, p)->getLinkScore(), -5);

    // A pair without a link gives a model with id -1, and an update with that model matches no
    // row.
    KVEGameContactLinkModel* none = gamedb::readGameContactLink(db, p, r);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getGameContactId1(), 0);
    EXPECT_EQ(none->getLinkScore(), 0);
    EXPECT_EQ(gamedb::updateGameContactLink(db, none), 0);

    // Deleting one direction leaves the other; delete then insert keeps one row.
    EXPECT_EQ(gamedb::deleteGameContactLinkPair(db, p, q), 1);
    EXPECT_EQ(gamedb::deleteGameContactLinkPair(db, p, q), 0);
    EXPECT_EQ(gamedb::readGameContactLink(db, q, p)->getId(), back);
    // Without the delete, each pass could add another row for the same pair. After scores 0, 1 and
    // 2 the one row left holds 2.
    for (int round = 0; round < 3; ++round) {
        gamedb::deleteGameContactLinkPair(db, q, p);
        gamedb::insertGameContactLink(db, newLink(q, p, round));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContactLink WHERE gameContactId1 = " + n(q) +
                     " AND gameContactId2 = " + n(p) + ";"),
              1);
    EXPECT_EQ(gamedb::readGameContactLink(db, q, p)->getLinkScore(), 2);
    // Calls that find nothing count too: the six reads include the one from p to r, and the two
    // updates include the one that changed no row. The pair delete ran five times and is not
    // counted.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readGameContactLink"), 6);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::updateGameContactLink"), 2);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::deleteGameContactLinkPair"), 0);
}

}  // namespace
