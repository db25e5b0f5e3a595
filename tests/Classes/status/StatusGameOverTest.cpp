/*
 * Drives the memorial screen of a dead captain through real screens and databases and checks the
 * texts it shows, its buttons, and what it does when the save cannot be read. Most tests follow
 * one path: rows go into the save, the career goes into the profile, the save is committed, and
 * the screen is opened and its page read back as a list of texts from top to bottom. The order
 * matters, because the memorial reads the save through a connection of its own and sees only
 * committed rows. The later tests reach the same screen from the region map, by a direct hand-over
 * and by a captain's fatal wound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Classes/status/StatusScreenFixture.h"
#include "db/coredb/KV2CoreDb.h"
#include "map/KVRegionMapTurns.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVCareerTexts.h"
#include "rules/KVMoneyTexts.h"
#include "skeleton/SkeletonAnimation.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusGameOver.h"
#include "support/SGGlyphInk.h"
#include "support/SGLongNames.h"
#include "support/SGNotAFile.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "turn/KVTurnProcessor.h"

namespace memorialtest {

// Holds the helpers shared by the tests that open the memorial directly. A test fills the save
// with exec(), then calls career(), then openMemorial(), and reads the result with pageTexts().
class StatusGameOverTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip raised in the base SetUp() ends only that function, so it has to be checked again
        // here before the databases are touched.
        if (IsSkipped()) {
            return;
        }
        // The three tables the memorial's pages are built from start empty, so each text a test
        // finds there comes from rows it inserted itself.
        exec("DELETE FROM GameScore; DELETE FROM CaptainsLog; DELETE FROM CharacterAward;");
        // The galaxy the save names, as every played save does.
        exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" +
             std::to_string(sgtest::ScreenDatabases::kMapId) + ", 'kv-test-seed');");
    }
    void exec(const std::string& text) { sgtest::ownSql(*databases().save->getDb(), text.c_str()); }

    // The dead captain's career in the profile, its save made permanent so
    // that the memorial's own connection reads it.
    void career(const std::string& looks)
    {
        // The profile gets two rows for one career: the game, with the captain's name and looks,
        // and a core data row that carries the id the game insert returned.
        KV2CoreDb* profile = databases().profile.get();
        const int id = sgtest::ownRows([&] { return profile->insertGame(2, 1, 0, 1, 200, "Ada Vey", looks, "5"); });
        KVECoreDataModel* row = KVECoreDataModel::create();
        row->setId(id);
        row->setStatus(1);
        row->setTurn(200);
        sgtest::ownRows([&] { profile->insertCoreData(row); });
        CppSQLite3DB* save = databases().save->getDb();
        // SQLite reports an error for a COMMIT with no transaction open, and auto-commit mode
        // means that none is. With one open, the rows would stay invisible to other connections,
        // so call this after the last insert into the save.
        if (!save->isAutoCommit()) {
            sgtest::ownSql(*save, "COMMIT;");
        }
    }
    KVStatusGameOver* openMemorial()
    {
        // A failed create is passed on as null, so callers assert on the result before using it.
        // The screen joins the running scene and gets one short step before anything is read from
        // it.
        KVStatusGameOver* screen = KVStatusGameOver::create(99);
        if (screen != nullptr) {
            scene->addChild(screen);
            tick(0.1f);
        }
        return screen;
    }
    // The texts of the page, top to bottom.
    static std::vector<std::string> pageTexts(KVStatusGameOver* screen)
    {
        // Each text is paired with its height in the world, where a larger y is higher up. Sorting
        // by falling y gives reading order, and the stable sort keeps labels of equal height in
        // the order the node tree holds them.
        std::vector<std::pair<float, std::string>> found;
        collect(screen->getPage(), found);
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<std::string> texts;
        for (const auto& f : found) {
            texts.push_back(f.second);
        }
        return texts;
    }
    static void collect(sg::SGNode* node, std::vector<std::pair<float, std::string>>& out)
    {
        if (node == nullptr) {
            return;
        }
        // Empty labels are left out, so an award without a date adds no blank entry to the list.
        // Visibility is not looked at: a hidden label would be listed as well.
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            label != nullptr && !std::string(label->getString()).empty()) {
            // World space makes heights comparable between labels that sit under different
            // parents; their own positions are relative to those parents.
            const sg::SGPoint at = label->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
            out.emplace_back(at.y, label->getString());
        }
        sg::SGArray* children = node->getChildren();
        // Goes on into the children of labels too. A node may have no child array at all, hence
        // the null check in the loop's condition.
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collect(static_cast<sg::SGNode*>(children->objectAtIndex(i)), out);
        }
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The player presses the screen's button known by its icon.
    ::testing::AssertionResult pressButton(sg::SGNode* root, const std::string& icon, const std::string& what)
    {
        return sgtest::pressMatching(root, what, sgtest::itemWithIcon(icon), pressWay());
    }
};

// The career summary of a fixture career: the sentences in the table's
// order, each statistic from its minimum; the log newest first; the awards
// by type, one per type, with their dates; Back leaves for the main menu.
TEST_F(StatusGameOverTest, SummaryLogAndAwardsOfAFixtureCareer)
{
    // Twelve statistics go in and eight sentences are expected. Types 2, 16, 50 and 45 produce
    // none: 45 has a count of 0, for example, and 16 is kept in the scores but has no sentence.
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 12), (2, 1), (6, 5), (4, 3), (44, 2), (5, 1), "
         "(8, 4), (7, 6), (16, 9), (50, 3), (11, 2), (45, 0);");
    // The older entry is inserted first, so a log shown in insertion order would fail the
    // newest-first check below.
    exec("INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (35, 'Left port.', 1, 1), "
         "(520, 'Met the Arbiter.', 2, 1);");
    // The rows are chosen to tell the rules apart: type 60 comes before type 4 to test the
    // sorting, type 4 appears twice to test that it is shown once, and type 80 lies just past the
    // last type shown.
    exec("INSERT INTO CharacterAward (award_type_id, turnCreated) VALUES (60, 35), (4, 0), (4, 0), (80, 1039);");
    career("105-3-2-4-0-0-weapon_sniper");
    KVStatusGameOver* screen = openMemorial();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isCareerOpen());

    std::vector<std::string> expected = {"Ada Vey is dead!",
                                         "This character has been defeated and cannot be played. This screen is "
                                         "provided so you can review your accomplishments and awards.",
                                         "Career Summary"};
    // This is the order of the sentences on the page, which is not numeric: 44 stands between 4
    // and 5, and 8 comes before 7.
    for (auto [statistic, count] :
         std::vector<std::pair<int, int>>{{1, 12}, {4, 3}, {44, 2}, {5, 1}, {6, 5}, {8, 4}, {7, 6}, {11, 2}}) {
        expected.push_back(careerSummarySentence(statistic, count));
    }
    std::vector<std::string> summary = pageTexts(screen);
    EXPECT_EQ(summary, expected);
    // The expected list is built with careerSummarySentence(), so on its own it could not notice a
    // wrong sentence in that function. This literal, from the row (6, 5), pins one of them down.
    EXPECT_TRUE(has(summary, "As a Captain, I owned 5 Velmorran Ships."));
    EXPECT_EQ(screen->getScores().at(16), 9) << "kept, though never shown";

    ASSERT_TRUE(pressButton(screen, "ui_table6_tab_clog_normal.png", "the Captain's Log tab"));
    EXPECT_EQ(pageTexts(screen), (std::vector<std::string>{"Captain's Log", formatGameDate(520), "Met the Arbiter.",
                                                           formatGameDate(35), "Left port."}));

    ASSERT_TRUE(pressButton(screen, "ui_table6_tab_awards_normal.png", "the Awards tab"));
    const std::vector<std::string> awards = pageTexts(screen);
    EXPECT_EQ(awards.front(), "Awards");
    EXPECT_TRUE(has(awards, "Achieved victory in 10 ship battles"));
    EXPECT_TRUE(has(awards, KVEShipsLogModel::awardGoalText(60)));
    // Type 60 was earned on turn 35, which gives this date. The type 4 award has turn 0, for which
    // awardDate() gives an empty text.
    EXPECT_TRUE(has(awards, "210.03AE"));
    EXPECT_EQ(std::count(awards.begin(), awards.end(), "Achieved victory in 10 ship battles"), 1);
    // Both texts were found above, so neither search can return end() here and the comparison
    // really is one of positions.
    EXPECT_LT(std::find(awards.begin(), awards.end(), "Achieved victory in 10 ship battles"),
              std::find(awards.begin(), awards.end(), KVEShipsLogModel::awardGoalText(60)))
        << "by type, not by turn";
    // Turn 1039 belongs to the type 80 award alone, so its date would give that award away if it
    // were shown.
    EXPECT_FALSE(has(awards, "211.51AE")) << "types beyond 79 are not shown";

    ASSERT_TRUE(pressButton(screen, "ui_table6_tab_scores_normal.png", "the Scores tab"));
    // Returning to the first tab has to give exactly the same list, with nothing left over from
    // the log or the awards and no sentence added twice.
    EXPECT_EQ(pageTexts(screen), expected);

    // Escape leaves the screen where it is; Back goes to a new main menu.
    sg::SGScene* before = director->getRunningScene();
    pressBack();
    tick(0.2f);
    EXPECT_EQ(director->getRunningScene(), before);
    ASSERT_TRUE(pressButton(screen, "btn_floating_back_normal.png", "Back"));
    tick(1.0f);
    EXPECT_NE(director->getRunningScene(), before);
}

// The award dates and the figure's scale and stand animation.
TEST_F(StatusGameOverTest, AwardDatesFigureScalesAndStances)
{
    struct DateCase {
        int turn;
        std::string date;
    };
    // Turns of zero and below have no date. The others fit years of 520 turns counted from 210,
    // with one step after the point for every ten turns: 35 gives 3, 520 starts year 211, and 1039
    // is 519 turns into it, which gives 51.
    for (const DateCase& c :
         std::vector<DateCase>{{0, ""}, {-3, ""}, {35, "210.03AE"}, {520, "211.00AE"}, {1039, "211.51AE"}}) {
        EXPECT_EQ(KVStatusGameOver::awardDate(c.turn), c.date) << c.turn;
    }
    struct ScaleCase {
        float width;
        int outfit;
        float scale;
    };
    // The values fit width / 1560, held between 1.0 and 1.25: 1716 gives 1.1, 1950 gives 1.25, and
    // 2560 stays at that limit. Outfits 100 and 105 take a further factor of 0.92, so 1716 with
    // outfit 100 gives 1.1 * 0.92 = 1.012.
    for (const ScaleCase& c : std::vector<ScaleCase>{{1280.0f, 1, 1.0f},
                                                     {1560.0f, 1, 1.0f},
                                                     {1716.0f, 1, 1.1f},
                                                     {1950.0f, 1, 1.25f},
                                                     {2560.0f, 1, 1.25f},
                                                     {1716.0f, 100, 1.012f},
                                                     {1280.0f, 105, 0.92f}}) {
        EXPECT_NEAR(KVStatusGameOver::figureScale(c.width, c.outfit), c.scale, 0.001f) << c.width << " " << c.outfit;
    }
    // Stances 2 to 5 have their own entries. 1 and 9 stand for numbers outside that range, which
    // get the same sabre animation as 3.
    const std::vector<std::pair<int, std::string>> stances = {
        {2, "Stand weapon_lmg"},     {3, "Stand weapon_blade_sabre"}, {4, "Stand weapon_sniper"},
        {5, "Stand weapon_snubber"}, {1, "Stand weapon_blade_sabre"}, {9, "Stand weapon_blade_sabre"}};
    for (const auto& [stance, animation] : stances) {
        EXPECT_EQ(KVStatusGameOver::standAnimation(stance), animation) << stance;
    }
    career("");
    KVStatusGameOver* screen = openMemorial();
    ASSERT_NE(screen, nullptr);
    // The figure is looked at only where the screen has a child with this tag. With empty looks it
    // must be hidden, and its negative x scale turns it to face the other way.
    if (sg::SGNode* figure = screen->getChildByTag(KVStatusGameOver::kFigureTag)) {
        EXPECT_FALSE(figure->isVisible()) << "an empty setup text hides the figure";
        EXPECT_LT(figure->getScaleX(), 0.0f) << "mirrored";
    }
}

// At the design size, a dead captain's name the player gave, as long as a
// rename takes, of the widest letters in one word or two, or of everyday
// letters, heads the memorial's page within the page's frame.
class StatusGameOverAtDesignSizeTest : public sgtest::AtDesignSize<StatusGameOverTest> {};

TEST_F(StatusGameOverAtDesignSizeTest, ALongNameHeadsThePageWithinItsFrame)
{
    career("");
    for (const std::string& name : sgtest::kLongNames) {
        SCOPED_TRACE(name);
        // The statement has no WHERE, so every game in the profile takes the name, and the
        // memorial opened next in this pass shows it.
        sgtest::ownSql(*databases().profile->getDb(), ("UPDATE Games SET game_title = '" + name + "';").c_str());
        KVStatusGameOver* screen = openMemorial();
        ASSERT_NE(screen, nullptr);
        sg::SGLabelBMFont* title = nullptr;
        // The title is found by its fixed ending, since the name before it changes with each pass.
        // The predicate stays true once a label has matched.
        sgtest::findNode(screen->getPage(), [&](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            if (label != nullptr && std::string(label->getString()).find("is dead!") != std::string::npos) {
                title = label;
            }
            return title != nullptr;
        });
        ASSERT_NE(title, nullptr);
        std::string shown = title->getString();
        // A long title may be broken over lines where a space was. Turning the breaks back into
        // spaces lets the whole text be compared, so a shortened name would fail.
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        EXPECT_EQ(shown, name + " is dead!");
        // The page's frame spans the right half of the screen, 20 points in
        // from its right edge.
        const float width = screen->getContentSize().width;
        const sg::SGRect ink = sgtest::glyphInk(title);
        // The measured glyphs count here, not the label's box. On a screen 1280 wide the ink must
        // lie between 640 - 20 = 620 and 1280 - 20 = 1260.
        EXPECT_GE(ink.getMinX(), width / 2.0f - 20.0f) << title->getFntFile();
        EXPECT_LE(ink.getMaxX(), width - 20.0f) << title->getFntFile();
        // Each pass opens a new memorial in the same scene, so the old one is taken out first.
        screen->removeFromParentAndCleanup(true);
    }
}

// A career whose save is gone: the page says so and names the file, no save
// file is made, and Back still leads out.
TEST_F(StatusGameOverTest, ACareerWithoutASaveIsToldAndLeftByBack)
{
    career("");
    KV2CoreDb* profile = databases().profile.get();
    // Ada Vey's game, whose save exists, is made inactive before Bo Lind's is added, so that the
    // memorial opens the career that has no file.
    sgtest::ownSql(*profile->getDb(), "UPDATE Games SET active = 0;");
    const int id = sgtest::ownRows([&] { return profile->insertGame(2, 1, 0, 1, 200, "Bo Lind", "", "5"); });
    KVECoreDataModel* row = KVECoreDataModel::create();
    row->setId(id);
    row->setStatus(1);
    sgtest::ownRows([&] { profile->insertCoreData(row); });
    const std::string path = CCGGameDb::gameDatabasePath(id);
    // The test means something only if the file is missing beforehand; the later check that none
    // was made relies on this one.
    ASSERT_FALSE(std::filesystem::exists(path));
    KVStatusGameOver* screen = openMemorial();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isCareerOpen());
    EXPECT_TRUE(has(pageTexts(screen), KVStatusGameOver::kCannotOpen));
    // SQLite by default creates a missing database when it is opened, so a plain open would leave
    // an empty save behind.
    EXPECT_FALSE(std::filesystem::exists(path)) << "no empty save is made for it";
    ASSERT_TRUE(pressButton(screen, "ui_table6_tab_awards_normal.png", "the Awards tab"));
    EXPECT_EQ(pageTexts(screen), (std::vector<std::string>{"Awards", KVStatusGameOver::kCannotOpen,
                                                           "The captain's save " + path + " is not there."}))
        << "the page names the file it misses";
    sg::SGScene* before = director->getRunningScene();
    ASSERT_TRUE(pressButton(screen, "btn_floating_back_normal.png", "Back"));
    tick(1.0f);
    EXPECT_NE(director->getRunningScene(), before);
}

// A career whose save's name holds something other than a file (a folder, a
// pipe, a link to a device, to nothing or to a file of the player's outside
// the folder): the page names the save and what stands there, nothing is
// read or made where a link leads, and what stands there stays (a link to
// nothing was told as a save that "is not there").
TEST_F(StatusGameOverTest, ACareerWithSomethingButAFileAtItsSavesNameIsToldForWhatStandsThere)
{
    namespace fs = std::filesystem;
    career("");
    KV2CoreDb* profile = databases().profile.get();
    sgtest::ownSql(*profile->getDb(), "UPDATE Games SET active = 0;");
    const int id = sgtest::ownRows([&] { return profile->insertGame(2, 1, 0, 1, 200, "Bo Lind", "", "5"); });
    KVECoreDataModel* row = KVECoreDataModel::create();
    row->setId(id);
    row->setStatus(1);
    sgtest::ownRows([&] { profile->insertCoreData(row); });
    const std::string path = CCGGameDb::gameDatabasePath(id);
    // Set up once for the save's folder and kept alive through the loop, because some of the kinds
    // link to what it holds outside that folder.
    const sgtest::OutsideTheFolder outside(fs::path(path).parent_path().string());
    for (const sgtest::NotAFile& kind : sgtest::notAFileKinds(outside)) {
        SCOPED_TRACE(kind.name);
        kind.put(path);
        KVStatusGameOver* screen = openMemorial();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->isCareerOpen());
        const std::vector<std::string> texts = pageTexts(screen);
        const std::string told = "The memorial's career could not be read from the save " + path +
                                 " (unable to open database file: " + path + " is " + kind.standing +
                                 ", not a file). Press Back to return to the main menu.";
        EXPECT_TRUE(has(texts, told)) << ::testing::PrintToString(texts);
        // symlink_status() looks at the link itself. status() would follow a link to a real file
        // and report a regular file, although the link still stands there.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "what stands there stays";
        EXPECT_TRUE(outside.untouched());
        screen->removeFromParentAndCleanup(true);
        // Frees the name for the next kind. remove_all() deletes a folder with its contents, but
        // for a link it removes only the link and not its target.
        fs::remove_all(path);
    }
}

// A page whose read of the career fails (the table's page of the save is
// damaged) says so, naming what it read, the save and the save's words, and
// shows no career with nothing in it: the statistics, the log and the
// awards alike; a career whose open fails tells it on its page the same way.
TEST_F(StatusGameOverTest, APageWhoseReadFailsIsToldNotShownEmpty)
{
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 12);");
    exec("INSERT INTO CaptainsLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (35, 'Left port.', 1, 1);");
    exec("INSERT INTO CharacterAward (award_type_id, turnCreated) VALUES (4, 0);");
    career("");
    CppSQLite3DB* save = databases().save->getDb();
    const std::string path = databases().save->getDatabasePath();
    // Builds the whole message for one kind of data, so the cases below differ only in the word
    // for what was being read.
    const auto unread = [&path](const std::string& what) {
        return "The memorial's " + what + " could not be read from the save " + path +
               " (database disk image is malformed). Press Back to return to the main menu.";
    };
    // Each case names the table to damage, whether the career still opens, the tab to press and
    // the full page expected. Damage to GameConfig already makes the open fail, so its page speaks
    // of the career and not of the awards.
    const struct {
        const char* table;
        bool opens;
        const char* tab;
        std::vector<std::string> page;
    } cases[] = {
        {"GameScore",
         true,
         "ui_table6_tab_scores_normal.png",
         {"Ada Vey is dead!",
          "This character has been defeated and cannot be played. This screen is provided so you can review your "
          "accomplishments and awards.",
          "Career Summary", unread("career statistics")}},
        {"CaptainsLog", true, "ui_table6_tab_clog_normal.png",
         {"Captain's Log", unread("captain's log")}},
        {"CharacterAward", true, "ui_table6_tab_awards_normal.png", {"Awards", unread("awards")}},
        {"GameConfig", false, "ui_table6_tab_awards_normal.png", {"Awards", unread("career")}},
    };
    const int pageSize = save->execScalar("pragma page_size;");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const int page = save->execScalar(
            (std::string("SELECT rootpage FROM sqlite_master WHERE name = '") + c.table + "';").c_str());
        // Page 1 of an SQLite file holds the schema. Damage there would break the whole database
        // and not just one table.
        ASSERT_GT(page, 1);
        // The b-tree page header of the table, its type byte and cell count.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite counts pages from 1, so page 5 of a file with pages of 4096 bytes starts at byte
        // 4 * 4096 = 16384.
        const std::streamoff at = static_cast<std::streamoff>(page - 1) * pageSize;
        char header[8];
        file.seekg(at);
        ASSERT_TRUE(file.read(header, sizeof header));
        char damaged[8];
        for (size_t i = 0; i < sizeof header; ++i) {
            // Flipping every bit makes the page type invalid: a table leaf's 0x0d becomes 0xf2,
            // which SQLite reports as a malformed image. The original bytes stay in header for the
            // repair.
            damaged[i] = static_cast<char>(header[i] ^ 0xff);
        }
        // A file stream needs a seek between reading and writing, and the read has moved the
        // position past the header anyway.
        file.seekp(at);
        file.write(damaged, sizeof damaged);
        // The bytes must reach the file before the memorial opens its own connection to it; left
        // in the stream's buffer, the damage would go unseen.
        file.flush();
        KVStatusGameOver* screen = openMemorial();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->isCareerOpen(), c.opens);
        ASSERT_TRUE(pressButton(screen, c.tab, "the page's tab"));
        EXPECT_EQ(pageTexts(screen), c.page);
        screen->removeFromParentAndCleanup(true);
        // Puts the header back so that the next case meets one damaged table only. The screen is
        // removed first, while the page is still damaged.
        file.seekp(at);
        file.write(header, sizeof header);
        file.flush();
    }
}

// The map of a game whose captain died replaces itself with the memorial,
// made through the maker the status screens register.
class MemorialFromTheMapTest : public statustest::StatusScreenTest {
protected:
    void TearDown() override
    {
        // The maker stays registered beyond a single test, so it is cleared here and later tests
        // do not inherit it.
        KVMemorialMaker::setFactory({});
        StatusScreenTest::TearDown();
        // Released only after the base tear-down, which may still use the map's scene. The pointer
        // stays null if a test stopped before taking its reference.
        if (mapScene != nullptr) {
            mapScene->release();
        }
    }
    // The map's scene, kept for the fixture's tear-down once replaced.
    sg::SGScene* mapScene = nullptr;
};

TEST_F(MemorialFromTheMapTest, TheMapReplacesItselfWithTheMemorial)
{
    exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" +
         std::to_string(sgtest::ScreenDatabases::kMapId) + ", 'kv-test-seed');");
    exec("INSERT INTO GameScore (scoreType, scoreValue) VALUES (1, 3);");
    KV2CoreDb* profile = databases().profile.get();
    const int id = sgtest::ownRows([&] { return profile->insertGame(2, 1, 0, 1, 200, "Ada Vey", "", "5"); });
    KVECoreDataModel* row = KVECoreDataModel::create();
    row->setId(id);
    row->setStatus(1);
    sgtest::ownRows([&] { profile->insertCoreData(row); });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->turnLink(), nullptr);
    CppSQLite3DB* save = databases().save->getDb();
    // Done after the map has opened and before the hand-over, so that the score inserted above is
    // visible to the memorial's own connection.
    if (!save->isAutoCommit()) {
        sgtest::ownSql(*save, "COMMIT;");
    }
    KVStatusGameOver::registerMaker();
    mapScene = scene;
    // Replacing the running scene makes the director drop its reference. This extra one keeps the
    // fixture's scene pointer valid until TearDown().
    mapScene->retain();
    map->turnLink()->replaceWithGameOver(id);
    tick(1.0f);
    KVStatusGameOver* memorial = nullptr;
    // The walk visits the whole tree, so the lambda holds on to the first memorial it finds.
    walk(director->getRunningScene(),
         [&](sg::SGNode* n) { memorial = memorial != nullptr ? memorial : dynamic_cast<KVStatusGameOver*>(n); });
    ASSERT_NE(memorial, nullptr);
    EXPECT_TRUE(memorial->isCareerOpen());
    // The value 3 comes from the row inserted at the start, which shows that the memorial read
    // this save and did not merely open.
    EXPECT_EQ(memorial->getScores().at(1), 3);
}

// A captain wounded to death in a game without mercy: the wound ends the
// career, the map hands over to the memorial at its next step, and the
// memorial's Back button leaves for the main menu.
TEST_F(MemorialFromTheMapTest, ACaptainsFatalWoundLeadsToTheMemorialAndBackOut)
{
    exec("DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (" +
         std::to_string(sgtest::ScreenDatabases::kMapId) + ", 'kv-test-seed');");
    KV2CoreDb* profile = databases().profile.get();
    const int id = sgtest::ownRows([&] { return profile->insertGame(2, 1, 0, 1, 200, "Ada Vey", "", "5"); });
    KVECoreDataModel* row = KVECoreDataModel::create();
    row->setId(id);
    row->setStatus(1);
    sgtest::ownRows([&] { profile->insertCoreData(row); });
    // The crew is emptied so that the captain added next is the only member, found below as crew
    // member 1.
    exec("DELETE FROM GameCharacter; DELETE FROM Character;");
    addCrew("Ada Vey", 1);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getTurnProcessor(), nullptr);
    ASSERT_NE(map->getShipFigure(), nullptr);
    exec("UPDATE GameConfig SET defeatMode = 2;");
    // The map has already loaded its game data, so the mode is set both in the save and in the
    // loaded model; changing the table alone would leave the model with its old value.
    map->getGameData()->setDefeatMode(2);
    KVEGameCharacterModel* captain = map->getShipFigure()->getCrewMember(1);
    ASSERT_NE(captain, nullptr);
    KVStatusGameOver::registerMaker();
    mapScene = scene;
    mapScene->retain();

    // The health has to be at zero before the wound is resolved. The call's true result is
    // checked, while the change of scene is left to the steps that follow.
    captain->setHealth(0);
    EXPECT_TRUE(sgtest::inCallersStep(*map->getGameDb()->getDb(),
                                      [&] { return map->getTurnProcessor()->resolveFatalWound(captain); }));
    KVStatusGameOver* memorial = nullptr;
    // Allows up to 40 steps of 0.25, ten seconds of game time, and stops as soon as the memorial
    // appears, so the test does not depend on the exact step of the hand-over.
    for (int i = 0; i < 40 && memorial == nullptr; ++i) {
        tick(0.25f);
        walk(director->getRunningScene(),
             [&](sg::SGNode* n) { memorial = memorial != nullptr ? memorial : dynamic_cast<KVStatusGameOver*>(n); });
    }
    ASSERT_NE(memorial, nullptr) << "the map hands over to the memorial";
    EXPECT_TRUE(memorial->isCareerOpen());
    EXPECT_EQ(memorial->getScores().count(5), 0u) << "the captain's death ends the career; it is not one of the crew's deaths";
    CppSQLite3DB* save = databases().save->getDb();
    // Exactly one entry of this type must be in the log: none would mean the death went
    // unrecorded, two that it was recorded twice.
    EXPECT_EQ(save->execScalar("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 3;"), 1);

    sg::SGScene* before = director->getRunningScene();
    sg::SGMenuItemSprite* back = nullptr;
    walk(memorial, [&](sg::SGNode* n) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
        if (back == nullptr && item != nullptr && sgtest::itemWithIcon("btn_floating_back_normal.png")(item)) {
            back = item;
        }
    });
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(pressDrawn(back, "Back"));
    tick(1.0f);
    tick(1.0f);
    EXPECT_NE(director->getRunningScene(), before);
    KVStatusGameOver* still = nullptr;
    // A changed scene alone could still hold a memorial, so the new one is searched as well.
    walk(director->getRunningScene(),
         [&](sg::SGNode* n) { still = still != nullptr ? still : dynamic_cast<KVStatusGameOver*>(n); });
    EXPECT_EQ(still, nullptr) << "Back leaves the memorial";
}

}  // namespace memorialtest
