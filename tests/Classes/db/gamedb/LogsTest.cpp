/*
 * Checks how the captain's log and the news log store text, order their entries and filter them by
 * turn, region, contact and age. Two helpers build and insert an entry and return its row id, and
 * two more flatten a result list into plain integers, so one comparison covers order, membership
 * and length. Raw SQL supplies the NULL columns that the insert helpers cannot write. Several
 * tests end by checking the per-function call counter, which depends on the exact number of calls
 * made before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/Logs.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVESystemLogModel.h"

using namespace gamedbtest;

namespace {

class LogsTest : public OpenSaveTest {
protected:
    // The defaults for type and region are values that the text test reads back, so changing them
    // here means changing that test too.
    int captains(int turn, const std::string& text, int type = 10, int region = 4)
    {
        KVECaptainsLogModel* e = KVECaptainsLogModel::create();
        e->setGameTurn(turn);
        e->setLogEntry(text);
        e->setEntryTypeId(type);
        e->setRegionId(region);
        return gamedb::insertCaptainsLog(db, e);
    }

    // Region -1 marks news of the whole galaxy, and contact 0 means that the entry concerns no
    // contact.
    int news(int turn, int region, int contact = 0, const std::string& text = "news", int type = 1)
    {
        KVESystemLogModel* e = KVESystemLogModel::create();
        e->setGameTurn(turn);
        e->setLogEntry(text);
        e->setEntryTypeId(type);
        e->setRegionId(region);
        e->setGameContactId(contact);
        return gamedb::insertSystemLog(db, e);
    }

    // The cast is unchecked, so Model must be the class that the list really holds.
    template <class Model>
    static std::vector<int> turns(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<Model*>(list->objectAtIndex(i))->getGameTurn());
        }
        return out;
    }

    // Row ids tell apart entries written in the same turn, which a list of turns cannot do.
    template <class Model>
    static std::vector<int> rowIds(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<Model*>(list->objectAtIndex(i))->getId());
        }
        return out;
    }
};

// The samples cover an apostrophe, empty text, format specifiers with a backslash and quotes, text
// that reads like SQL, and non-ASCII characters. Each must come back byte for byte, which requires
// the text to be bound as a value and never formatted into the statement.
TEST_F(LogsTest, CaptainsLogTextsAreStoredAsWritten)
{
    const std::vector<std::string> texts = {
        "Introduced to Sel O'Hara, the 'Broker' of Aster.",
        "",
        "100% sure: %d %s %Q \\ \"quoted\"",
        "'); DELETE FROM CaptainsLog; --",
        "Ünïcode — ✓",
    };
    std::vector<int> ids;
    for (const std::string& t : texts) {
        ids.push_back(captains(50, t));
    }
    sg::SGArray* list = gamedb::readCaptainsLogs(db, 50);
    // All entries share turn 50, so they must come back in the order written. The assertion also
    // guards the indexed loop below against a short list.
    ASSERT_EQ(rowIds<KVECaptainsLogModel>(list), ids);
    for (unsigned i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        auto* e = static_cast<KVECaptainsLogModel*>(list->objectAtIndex(i));
        EXPECT_EQ(e->getLogEntry(), texts[i]);
        EXPECT_EQ(e->getEntryTypeId(), 10);
        EXPECT_EQ(e->getRegionId(), 4);
    }
    // The reader turns NULL into empty text as well, so only a raw query can tell which of the two
    // was stored.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry IS NULL;"), 0) << "empty, never NULL";
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertCaptainsLog"), 5);
}

// Turns 40, 60, 50 and 60 come back as 60, 60, 50, 40. The two entries of turn 60 keep their
// writing order, so b stands before d although the turns themselves run downwards.
TEST_F(LogsTest, CaptainsLogNewestTurnFirstAndOneTurnAlone)
{
    const int a = captains(40, "a");
    const int b = captains(60, "b");
    const int c = captains(50, "c");
    const int d = captains(60, "d");
    EXPECT_EQ(rowIds<KVECaptainsLogModel>(gamedb::readCaptainsLogs(db)), (std::vector<int>{b, d, c, a}))
        << "one turn's entries in the order written";
    EXPECT_EQ(rowIds<KVECaptainsLogModel>(gamedb::readCaptainsLogs(db, 60)), (std::vector<int>{b, d}));
    EXPECT_EQ(gamedb::readCaptainsLogs(db, 61)->count(), 0u);
    exec("INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (70, NULL, NULL, NULL);");
    auto* bare = static_cast<KVECaptainsLogModel*>(gamedb::readCaptainsLogs(db, 70)->objectAtIndex(0));
    EXPECT_EQ(bare->getLogEntry(), "");
    EXPECT_EQ(bare->getEntryTypeId(), -1);
    EXPECT_EQ(bare->getRegionId(), -1);
    // The four calls are the full list and the single turns 60, 61 and 70.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readCaptainsLogs"), 4) << "both forms count under one name";
}

// Region 4 has fifteen entries, turns 101 to 115, and the galaxy has 120, 108 and 90. Merged
// newest first and cut at ten, that gives 120, then 115 down to 108, then the second 108. The
// entry of turn 130 belongs to region 5 and must not push anything out.
TEST_F(LogsTest, RegionNewsTakesTheLatestTenOfTheRegionAndTheGalaxy)
{
    for (int turn = 101; turn <= 115; ++turn) {
        news(turn, 4);
    }
    news(120, -1);
    news(108, -1);
    news(90, -1);
    news(130, 5);
    const std::vector<int> expected = {120, 115, 114, 113, 112, 111, 110, 109, 108, 108};
    EXPECT_EQ(turns<KVESystemLogModel>(gamedb::readSystemLogsByRegion(db, 4, 0)), expected);
    // Asking for the galaxy itself returns its three entries once each, although they match both
    // as the region asked for and as galaxy news.
    EXPECT_EQ(turns<KVESystemLogModel>(gamedb::readSystemLogsByRegion(db, -1, 0)), (std::vector<int>{120, 108, 90}));
    EXPECT_EQ(turns<KVESystemLogModel>(gamedb::readSystemLogsByRegion(db, 5, 0)),
              (std::vector<int>{130, 120, 108, 90}));
    // Region 6 has no news of its own, and the galaxy's newest entry, turn 120, is older than the
    // cut-off of 200.
    EXPECT_EQ(gamedb::readSystemLogsByRegion(db, 6, 200)->count(), 0u);
}

// The cut-off is inclusive: 300 keeps the entry of turn 300 and drops 299, while 301 drops both. A
// negative cut-off behaves like 0 and lets everything through.
TEST_F(LogsTest, RegionNewsLeavesOutWhatIsOlderThanTheCutOff)
{
    news(100, 4);
    news(300, 4);
    news(299, -1);
    news(700, -1);
    struct Case {
        int oldest;
        std::vector<int> turns;
    };
    for (const Case& c : {Case{0, {700, 300, 299, 100}}, Case{300, {700, 300}}, Case{301, {700}},
                          Case{701, {}}, Case{-500, {700, 300, 299, 100}}}) {
        SCOPED_TRACE(c.oldest);
        EXPECT_EQ(turns<KVESystemLogModel>(gamedb::readSystemLogsByRegion(db, 4, c.oldest)), c.turns);
    }
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readSystemLogsByRegion"), 5);
}

// The contact alone decides: entries of contact 12 are found in region -1 and in region 4, newest
// first, while contact 13 and the entry without a contact stay out.
TEST_F(LogsTest, NewsOfOneContactAndWhatItCarries)
{
    const int warrant = news(200, -1, 12, "Sel O'Hara swore a warrant; \"hunters\" gather.", 6);
    news(150, 4, 12, "Sel O'Hara paid for a festival.", 7);
    news(180, 4, 13);
    news(190, 4, 0);
    sg::SGArray* list = gamedb::readSystemLogs(db, 12);
    EXPECT_EQ(turns<KVESystemLogModel>(list), (std::vector<int>{200, 150}));
    auto* e = static_cast<KVESystemLogModel*>(list->objectAtIndex(0));
    EXPECT_EQ(e->getId(), warrant);
    EXPECT_EQ(e->getLogEntry(), "Sel O'Hara swore a warrant; \"hunters\" gather.");
    EXPECT_EQ(e->getEntryTypeId(), 6);
    EXPECT_EQ(e->getRegionId(), -1);
    // The helper never sets this field, so 0 is what an ordinary insert stores.
    EXPECT_EQ(e->getCharacterKnows(), 0);
    EXPECT_EQ(e->getGameContactId(), 12);
    EXPECT_EQ(gamedb::readSystemLogs(db, 14)->count(), 0u);
    // With both columns NULL the text reads as empty and the flag as -1, so -1 and the stored 0
    // above mean different things.
    exec("UPDATE SystemLog SET logEntry = NULL, characterKnows = NULL WHERE _id = " + std::to_string(warrant) + ";");
    e = static_cast<KVESystemLogModel*>(gamedb::readSystemLogs(db, 12)->objectAtIndex(0));
    EXPECT_EQ(e->getLogEntry(), "");
    EXPECT_EQ(e->getCharacterKnows(), -1);
    // Four entries were inserted and the counter still stands at 0: this insert is not counted,
    // unlike the captain's log insert.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertSystemLog"), 0);
    // Contact 12 was read twice and contact 14 once.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readSystemLogs"), 3);
}

}  // namespace
