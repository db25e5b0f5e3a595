/*
 * Checks the credits screen against backer rows each test writes itself: one test covers which
 * font label shows for each name, the other an empty table and the Escape key. The rows must be in
 * place before the screen is created, and a frame runs before it is read.
 */
#include <gtest/gtest.h>

#include "AppScreensTest.h"
#include "RecordingOptionsHost.h"
#include "app/KVMenuCredits.h"
#include "platform/SGKeyMap.h"
#include "services/KVMenuScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "support/SGOwnRows.h"

namespace {

class KVMenuCreditsTest : public apptest::AppScreenTest {
protected:
    void setBackers(const char* rows)
    {
        CppSQLite3DB* db = databases().data->getDb();
        sgtest::ownSql(*db, "DELETE FROM Backer;");
        // With an empty string the table stays empty and no insert runs.
        if (rows[0] != '\0') {
            sgtest::ownSql(*db, rows);
        }
    }
};

TEST_F(KVMenuCreditsTest, FeatureCodeChoosesTheFontOfEachName)
{
    // NULL and 0 must stay distinct: if NULL were read as 0, the counts below would be 1 and 3
    // instead of 2 and 2.
    setBackers("INSERT INTO Backer (_id, displayName, accountcode, featurecode) VALUES "
               "(1, 'Lead Writer', '', NULL), (2, 'Ada', '', 0), (3, 'Bo', '', 4), (4, 'Cy', '', -1);");
    auto* credits = dynamic_cast<KVMenuCredits*>(createCreditsScreen(nullptr));
    ASSERT_NE(credits, nullptr);
    scene->addChild(credits, 99);
    frame();
    EXPECT_EQ(credits->getCount(), 4);
    EXPECT_EQ(credits->getCurrentIndex(), 0);
    int titleShown = 0;
    int blueShown = 0;
    // Only visible labels count, so a hidden one carrying the tag adds nothing.
    for (sg::SGNode* label : findAllByTag(credits->getGridView(), KVMenuCredits::kTitleFontTag)) {
        titleShown += label->isVisible() ? 1 : 0;
    }
    for (sg::SGNode* label : findAllByTag(credits->getGridView(), KVMenuCredits::kBlueFontTag)) {
        blueShown += label->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(titleShown, 2) << "NULL and -1";
    EXPECT_EQ(blueShown, 2) << "0 and 4";
}

TEST_F(KVMenuCreditsTest, EmptyTableOpensAndTheBackKeyTellsTheHost)
{
    setBackers("");
    apptest::RecordingOptionsHost host;
    auto* credits = dynamic_cast<KVMenuCredits*>(createCreditsScreen(&host));
    ASSERT_NE(credits, nullptr);
    scene->addChild(credits, 99);
    frame();
    EXPECT_EQ(credits->getCount(), 0);
    EXPECT_EQ(credits->getCurrentIndex(), -1);
    // Escape detaches the screen from its parent, which could drop the last reference; this one
    // keeps the pointer valid for getParent() until the release below.
    credits->retain();
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_EQ(credits->getParent(), nullptr);
    EXPECT_EQ(host.closes, 1);
    credits->release();
}

}  // namespace
