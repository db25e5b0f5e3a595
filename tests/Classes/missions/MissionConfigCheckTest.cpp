// The static data refuses mission configuration rows that would build a
// broken mission, naming the file and line of each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "db/datagen/ShippedDatabaseBuilder.h"
#include "missions/KVMissionConfigCheck.h"
#include "newgame/KVGalaxyGenerator.h"

#include "Classes/db/DbTestFixtures.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;
using missionconfig::Row;

// The first set holds the zone story ids that some map places, the second the permits that trade
// goods need. A kind 12 row passes if its permit covers at least one good: 1 covers the good that
// needs 0, while -1 covers none.
const missionconfig::KnownIds kKnown{{1, 5, 6000}, {0, 2}};

// The reasons the check gives, one line per refused row, or "" when every
// row passes.
std::string verdict(const std::vector<Row>& rows)
{
    std::string reasons;
    for (const missionconfig::Refusal& refusal : missionconfig::refusedRows(rows, kKnown)) {
        reasons += "row " + std::to_string(refusal.id) + ": " + refusal.why + "\n";
    }
    return reasons;
}

TEST(MissionConfigCheckTest, RowsThatWouldBuildABrokenMissionAreRefused)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* refused;  // "" when the group passes
    };
    // The values are the row id, the group, option1 as the kind of row, option2 and option3. Kinds
    // 1 and 2 are headers, 4 opens a segment and 5 adds a step; kinds 6 and 13 alter the step
    // before them, so they depend on the row order.
    const Row header{1, 50, 1, 0, 0};
    const Row segment{2, 50, 4, 1, 0};
    const Row step{3, 50, 5, 7, 2};
    // Order and headers are judged within one group: the step of group 51 does not serve the kind
    // 13 row of group 50. A kind 7 row has its option3 looked up among the story zones only when
    // option2 is 3, so 4242 is refused there and passes with 4 or 1.
    const Case cases[] = {
        {"a whole group", {header, {2, 50, 7, 3, 5}, segment, step, {4, 50, 6, 0, 0}, {5, 50, 13, 4, 0},
                           {6, 50, 12, 1, 10}, {7, 50, 8, 500, 0}}, ""},
        {"a procedural header of kind 2", {{1, 50, 2, 0, 0}, segment, step}, ""},
        {"weight rows need no header", {{1, 50, 3, 2, 0}, {2, 51, 3, -1, 0}}, ""},
        {"a contact's rows are no mission", {{1, 10, 20, 10, 1}, {2, 10, 21, 0, 0}, {3, 10, 22, 1, 3},
                                              {4, 10, 23, 0, 0}}, ""},
        {"a recruit's rows are no mission", {{1, 70, 30, 70, 1}, {2, 70, 34, 1, 1}}, ""},
        {"an unknown kind", {header, {2, 50, 14, 0, 0}}, "row 2: option1 14 of group 50 is no kind of row"},
        {"kind 0", {header, {2, 50, 0, 0, 0}}, "row 2: option1 0"},
        {"a step before any segment", {header, {2, 50, 5, 7, 2}, segment},
         "row 2: a step row of group 50 before any segment row"},
        {"story blocks before any step", {header, segment, {3, 50, 6, 0, 5}, step},
         "row 3: kind 6 of group 50 changes the current step before any step row"},
        {"step values before any step", {header, segment, {3, 50, 13, 4, 0}, step},
         "row 3: kind 13 of group 50 changes the current step"},
        {"a step of another group does not count", {{11, 51, 1, 0, 0}, {12, 51, 4, 1, 0}, {13, 51, 5, 7, 2}, header,
                                                    segment, {4, 50, 13, 4, 0}},
         "row 4: kind 13 of group 50"},
        {"a zone story id no map places", {header, {2, 50, 7, 3, 4242}, segment, step},
         "row 2: zone story id 4242 of group 50 is placed on no map"},
        {"other location modes name no story zone", {header, {2, 50, 7, 4, 4242}, {3, 50, 7, 1, 4242}}, ""},
        {"goods no permit reaches", {header, {2, 50, 12, -1, 10}},
         "row 2: no trade good of group 50 needs a permit of -1 or less"},
        {"a body without a header", {segment, step}, "row 2: group 50 builds a mission but has no header row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reasons = verdict(c.rows);
        // An empty expectation demands that no row at all is refused. Otherwise the text only has
        // to occur among the reasons, so a case may give just the start of a message and does not
        // rule out further refusals.
        if (*c.refused == '\0') {
            EXPECT_EQ(reasons, "");
        } else {
            EXPECT_NE(reasons.find(c.refused), std::string::npos) << reasons;
        }
    }
}

// Only the two tables the check needs: the mission rows themselves and the goods whose permits
// they are measured against.
const char* kSchema =
    "CREATE TABLE MissionConfig (_id INTEGER PRIMARY KEY AUTOINCREMENT, groupId INTEGER, option1 INTEGER, "
    "option2 INTEGER, option3 INTEGER, option4 INTEGER, option5 INTEGER, option6 INTEGER, pngPath TEXT, name TEXT, "
    "name2 TEXT, desc TEXT, desc2 TEXT);\n"
    "CREATE TABLE ResourcesByResource (_id INTEGER PRIMARY KEY, legal INTEGER, permit INTEGER);\n";

// The build of a small static data folder with the check, as the shipped
// data is built: its error, or "" when it was built.
std::string buildError(const std::string& missionRows)
{
    // The folder has to be fresh, because a database left by an earlier build would break the
    // check that a failed build writes nothing.
    const fs::path root = dbtest::freshTestFolder();
    fs::create_directories(root / "src" / "tables");
    // Binary mode keeps each "\n" a single byte on every platform. The stream is a temporary that
    // closes at the end of the statement, so each file is complete before the build reads it.
    const auto write = [&root](const std::string& name, const std::string& text) {
        std::ofstream(root / "src" / name, std::ios::binary) << text;
    };
    write("schema.sql", kSchema);
    write("version.txt", "1\n");
    // Good 1 does not count for the permits, although it needs 0: a row with permit 1 is refused
    // below, while one with permit 2 passes thanks to good 3.
    write("tables/ResourcesByResource.tsv", "_id\tlegal\tpermit\n1\t7\t0\n3\t9\t2\n");
    write("tables/MissionConfig.tsv",
          "_id\tgroupId\toption1\toption2\toption3\toption4\toption5\toption6\tpngPath\tname\tname2\tdesc\tdesc2\n" +
              missionRows);
    try {
        // Story zone 5 is the only one known to this build. A refusal arrives as a
        // std::runtime_error whose text is returned; any other exception passes through and fails
        // the test.
        ShippedDatabaseBuilder::buildPlain((root / "src").string(), (root / "out.db").string(),
                                           {missionconfig::shippedRowCheck({5})});
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(fs::exists(root / "out.db")) << "nothing is written";
        return e.what();
    }
    return "";
}

TEST(MissionConfigCheckTest, TheBuildNamesTheFileAndLineOfEachRefusedRow)
{
    const std::string good =
        "1\t60\t1\t0\t0\t0\t0\t0\t\tTitle\t\t\t\n"
        "2\t60\t7\t3\t5\t0\t0\t0\t\t\t\t\t\n"
        "3\t60\t4\t1\t0\t0\t0\t0\t\tSegment\t\t\t\n"
        "4\t60\t5\t7\t2\t0\t0\t0\t\tStep\t\t\t\n"
        "5\t60\t12\t2\t10\t0\t0\t0\t\t\t\t\t\n"
        "6\t10\t20\t10\t1\t0\t1\t0\t\tA Contact\t\t\t\n";
    // These six rows have to pass on their own, so that the errors of the second build can only
    // come from the rows added to them.
    EXPECT_EQ(buildError(good), "");
    const std::string error = buildError(good +
                                         "7\t61\t1\t0\t0\t0\t0\t0\t\tTitle\t\t\t\n"
                                         "\n"
                                         "9\t61\t13\t4\t0\t0\t0\t0\t\t\t\t\t\n"
                                         "10\t61\t7\t3\t13999\t0\t0\t0\t\t\t\t\t\n"
                                         "11\t61\t12\t1\t10\t0\t0\t0\t\t\t\t\t\n");
    EXPECT_NE(error.find("tables/MissionConfig.tsv:10: kind 13 of group 61"), std::string::npos) << error;
    // This refusal and the next stand in the same error text as the first, so the check has to go
    // through all rows instead of stopping at the first bad one.
    EXPECT_NE(error.find("tables/MissionConfig.tsv:11: zone story id 13999"), std::string::npos) << error;
    EXPECT_NE(error.find("tables/MissionConfig.tsv:12: no trade good of group 61 needs a permit of 1"),
              std::string::npos)
        << error;
}

// The shipped static data passes with the story zones the galaxy places.
TEST(MissionConfigCheckTest, TheShippedGroupsPass)
{
    const fs::path root = dbtest::freshTestFolder();
    // The story zones come from the galaxy generator and not from a list kept here, so a shipped
    // row that names a zone the generator no longer places makes this test fail.
    EXPECT_NO_THROW(ShippedDatabaseBuilder::buildPlain(
        std::string(sgtest::sourceDir()) + "/../Resources/data/data", (root / "data.db").string(),
        {missionconfig::shippedRowCheck(KVGalaxyGenerator::storyZoneIds())}));
    // The capitals of the nine factions are story zones of every galaxy.
    const std::set<int> ids = KVGalaxyGenerator::storyZoneIds();
    for (int prince = 1; prince <= 9; ++prince) {
        // If one of the ids 1 to 9 were missing, a kind 7 row sending a mission to that capital
        // would be refused.
        EXPECT_EQ(ids.count(prince), 1u) << prince;
    }
}

}  // namespace
