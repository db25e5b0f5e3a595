/*
 * Exercises introductions and rumours of the map activity against a save database filled with a
 * few contacts, while a recording map notes the calls made to it. Each test inserts its contacts
 * first, then calls the activity and checks both the returned model and the rows written. The
 * introduction test is one running sequence: every call uses up an unknown contact, so its later
 * counts depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include "Classes/db/gamedb/ContactFixtures.h"
#include "RecordingRegionMap.h"
#include "host/KVMapGameActivity.h"
#include "models/world/KVEGameContactModel.h"
#include "models/KVEGenericTableItem.h"

using namespace gamedbtest;

namespace {

class KVMapGameActivityTest : public ContactWorldTest {
protected:
    void SetUp() override
    {
        ContactWorldTest::SetUp();
        activity.setGameDb(&db);
        activity.setRegionMap(&map);
    }

    // The -1 is the null value handed to execScalar, a number that none of the expected counts
    // use.
    int count(const std::string& sql) { return db.getDb()->execScalar(sql.c_str(), -1); }

    KVMapGameActivity activity;
    captaintest::RecordingRegionMap map;
};

TEST_F(KVMapGameActivityTest, IntroductionMakesOneContactKnownAndWritesScoreAndLog)
{
    // This contact alone matches faction 1. The second one differs in faction and zone, so it must
    // still be unknown after the first call.
    const int stranger = contact({.faction = 1, .zone = kPortZone, .knows = 0, .influence = 25, .rep = 3,
                                  .name = "Odo Marsh"});
    contact({.faction = 3, .zone = kFarZone, .knows = 0});

    KVEGameContactModel* met = activity.makeIntroduction(1, -1, false);
    ASSERT_NE(met, nullptr);
    EXPECT_EQ(met->getId(), stranger);
    EXPECT_EQ(count("SELECT characterKnows FROM GameContact WHERE _id = " + std::to_string(stranger) + ";"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameContact WHERE characterKnows = 0;"), 1) << "exactly one made known";
    EXPECT_EQ(count("SELECT scoreValue FROM GameScore WHERE scoreType = 10;"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 13 AND regionId = 10;"), 1);
    const std::string log =
        db.getDb()->execQuery("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 13;").getStringField(0);
    EXPECT_NE(log.find("who resides on"), std::string::npos) << log;
    EXPECT_NE(log.find("holding 25 Influence and 3 Personal Rep."), std::string::npos) << log;
    EXPECT_EQ(map.calls, std::vector<std::string>({"blockCode", "refreshMarks"}));

    // A second introduction counts on; with no one left, nothing is written.
    ASSERT_NE(activity.makeIntroduction(-1, kFarZone, false), nullptr);
    EXPECT_EQ(count("SELECT scoreValue FROM GameScore WHERE scoreType = 10;"), 2);
    // Both contacts are known by now, so neither the faction nor the zone search finds one, and
    // score and log stay at 2.
    EXPECT_EQ(activity.makeIntroduction(1, -1, false), nullptr);
    EXPECT_EQ(activity.makeIntroduction(-1, kPortZone, true), nullptr);
    EXPECT_EQ(count("SELECT scoreValue FROM GameScore WHERE scoreType = 10;"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 13;"), 2);
}

TEST_F(KVMapGameActivityTest, WildIntroductionDrawsFromWildernessZones)
{
    // The hermit matches neither the faction nor the zone passed below, while the port contact
    // does match faction 1. Getting the hermit shows that the last argument makes the wilderness
    // decide.
    const int hermit = contact({.kind = kHermit, .faction = 2, .zone = kWildZone, .knows = 0});
    contact({.faction = 1, .zone = kPortZone, .knows = 0});
    KVEGameContactModel* met = activity.makeIntroduction(1, kFarZone, true);
    ASSERT_NE(met, nullptr);
    EXPECT_EQ(met->getId(), hermit);
}

TEST_F(KVMapGameActivityTest, NoRumourLeftGivesAnEmptyRecord)
{
    KVEGenericTableItem* record = activity.learnRumor();
    ASSERT_NE(record, nullptr);
    // Callers get a record even when there is nothing to learn; the -1 in value 3 is what tells
    // the two cases apart.
    EXPECT_EQ(record->getValue3(), -1);
    EXPECT_EQ(activity.learnSystemRumor()->getValue3(), -1);
}

}  // namespace
