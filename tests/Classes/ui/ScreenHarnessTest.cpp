/*
 * Checks the screen harness itself, which other screen tests build on: its databases and its
 * search for nodes by tag.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGScreenHarness.h"
#include "support/SGFileUtils.h"

namespace {

using ScreenHarnessTest = sgtest::ScreenTest;

TEST_F(ScreenHarnessTest, DatabasesOfACareerOpenInAFolderOfTheTestsOwn)
{
    sgtest::ScreenDatabases& dbs = databases();
    EXPECT_EQ(sg::SGFileUtils::sharedFileUtils()->getWritablePath(), dbs.folder);
    // The names are appended directly, so folder has to end with a separator.
    for (const char* name : {"core.db", "data.db", "map_7.db", "game_1.db"}) {
        EXPECT_TRUE(std::filesystem::exists(dbs.folder + name)) << name;
    }
    // One connection reaches the map and data databases by their schema names, and both must hold
    // rows.
    EXPECT_GT(dbs.save->getDb()->execScalar("SELECT count(*) FROM map.MapFaction;"), 0);
    EXPECT_GT(dbs.save->getDb()->execScalar("SELECT count(*) FROM data.Region;"), 0);
    EXPECT_EQ(&databases(), &dbs) << "made once";
}

TEST_F(ScreenHarnessTest, FindsNodesByTagDepthFirst)
{
    sg::SGNode* outer = sg::SGNode::create();
    sg::SGNode* inner = sg::SGNode::create();
    sg::SGNode* later = sg::SGNode::create();
    inner->setTag(31);
    later->setTag(31);
    outer->addChild(inner);
    scene->addChild(outer);
    scene->addChild(later);
    // inner lies deeper but under the first child, so it is found before later; a search level by
    // level would return later.
    EXPECT_EQ(findByTag(31), inner);
    EXPECT_EQ(findAllByTag(scene, 31).size(), 2u);
    EXPECT_EQ(findByTag(32), nullptr);

    outer->setPosition(sg::SGPoint(100, 50));
    inner->setContentSize(sg::SGSize(40, 20));
    inner->setPosition(sg::SGPoint(10, 10));
    // The positions add up and half the size is added: 100 + 10 + 20 = 130 and 50 + 10 + 10 = 70.
    EXPECT_POINT_EQ(centreOf(inner), sg::SGPoint(130, 70));
}

}  // namespace
