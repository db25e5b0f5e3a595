#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "base/SGCallbackFailure.h"
#include "crew/KVStatusCrewDetailDelegate.h"
#include "crew/KVStatusCrewStudio.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGUserDefault.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "platform/SGKeyMap.h"
#include "services/KVGraphicsConfig.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "ui/KVHover.h"
#include "support/SGPressDrawn.h"

namespace crewtest {
namespace {

class RecordingSheet : public KVStatusCrewDetailDelegate {
public:
    void crewDataChanged(int) override {}
    void equipmentChanged() override {}
    void appearanceChanged() override { ++appearance; }
    void assignUniforms() override { ++uniforms; }
    void setPanelMode(int mode) override { modes.push_back(mode); }
    void nameChanged(const std::string& name) override { names.push_back(name); }
    int appearance = 0;
    int uniforms = 0;
    std::vector<int> modes;
    std::vector<std::string> names;
};

class CrewStudioTest : public CrewScreenTest {
protected:
    void SetUp() override
    {
        CrewScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        saved = {GraphicsConfig::maleOutfits, GraphicsConfig::femaleOutfits, GraphicsConfig::maleHeads,
                 GraphicsConfig::femaleHeads, GraphicsConfig::gloves, GraphicsConfig::armbands};
        GraphicsConfig::maleOutfits = 3;
        GraphicsConfig::femaleOutfits = 2;
        GraphicsConfig::maleHeads = 3;
        GraphicsConfig::femaleHeads = 2;
        GraphicsConfig::gloves = 4;
        GraphicsConfig::armbands = 5;
        extras(0, 0);
        loadShip();
    }
    void TearDown() override
    {
        // The studios commit as they leave, while the host still stands.
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        if (!saved.empty()) {
            GraphicsConfig::maleOutfits = saved[0];
            GraphicsConfig::femaleOutfits = saved[1];
            GraphicsConfig::maleHeads = saved[2];
            GraphicsConfig::femaleHeads = saved[3];
            GraphicsConfig::gloves = saved[4];
            GraphicsConfig::armbands = saved[5];
            extras(0, 0);
        }
        CrewScreenTest::TearDown();
    }
    static void extras(int faces, int outfits)
    {
        sg::SGUserDefault* store = sg::SGUserDefault::sharedUserDefault();
        store->setIntegerForKey("mod_key_faces", faces);
        store->setIntegerForKey("mod_key_armors", outfits);
    }
    KVStatusCrewStudio* open(const std::string& name, int face, int skin, int accessory)
    {
        KVEGameCharacterModel* m = member(name);
        m->setFaceId(face);
        m->setCrewSkinId(skin);
        m->setSkinAccessoryId(accessory);
        KVStatusCrewStudio* studio = KVStatusCrewStudio::create(m, host.get());
        if (studio != nullptr) {
            studio->setDelegate(&sheet);
            scene->addChild(studio);
        }
        return studio;
    }
    int stored(const std::string& column, int index)
    {
        return scalar("SELECT " + column + " FROM GameCharacter WHERE _id = " + std::to_string(ids[index]) + ";");
    }

    // The profile's row of the running career: its captain's face and title.
    std::string profileCaptain(int gameId)
    {
        CppSQLite3Query q = databases().profile->getDb()->execQuery(
            ("SELECT character_id, game_title FROM Games WHERE _id = " + std::to_string(gameId) + ";").c_str());
        return q.eof() ? std::string("(none)") : std::to_string(q.getIntField(0)) + " " + q.getStringField(1);
    }
    // The career of the save in the profile, held as the running game holds
    // its record, for the studio of its captain.
    KVECoreDataModel* lendCareer(KVStatusCrewStudio* studio)
    {
        const int gameId =
            sgtest::ownRows([&] { return databases().profile->insertGame(2, 1, 0, 1, 200, "Captain Vale", "", "5"); });
        EXPECT_EQ(gameId, db->getSlotNumber());
        KVECoreDataModel* career = KVECoreDataModel::create();
        career->setId(gameId);
        career->setGame_title("Captain Vale");
        career->retain();
        careers.emplace_back(career, [](KVECoreDataModel* c) { c->release(); });
        studio->setActiveGame(career);
        return career;
    }
    static void loadSheets()
    {
        for (const char* sheet : {"sheets/buttons.plist", "sheets/crewbatch.plist", "sheets/initial.plist"}) {
            sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        }
    }

    RecordingSheet sheet;
    std::vector<int> saved;
    std::vector<std::shared_ptr<KVECoreDataModel>> careers;
};

TEST_F(CrewStudioTest, TheGenderButtonGivesTheOtherGendersFirstLooksAndSavesThem)
{
    KVStatusCrewStudio* studio = open("Ema Pike", 102, 101, 3005);
    ASSERT_NE(studio, nullptr);
    EXPECT_FALSE(studio->getIsMale());
    EXPECT_EQ(studio->getFaceList(), (std::vector<int>{101, 102}));
    EXPECT_EQ(studio->getFacePosition(), 1);
    ASSERT_TRUE(pressIcon(studio, "btn_gender_female.png")) << "the gender button a woman's studio shows";
    EXPECT_TRUE(studio->getIsMale());
    EXPECT_EQ(stored("faceId", 5), 1);
    EXPECT_EQ(stored("crewSkinId", 5), 1);
    EXPECT_EQ(studio->getCharacter()->getSkinAccessoryId(), 3005) << "accessories stay";
    EXPECT_EQ(studio->getFaceList(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sheet.appearance, 1);
}

// Arrows wrap at both ends, and extra faces and outfits follow the built-in
// ones; a stored extra id is found again at the next opening.
TEST_F(CrewStudioTest, ArrowsWrapThroughBuiltInAndExtraEntries)
{
    extras(2, 1);
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 2, 0);
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(studio->getFaceList(), (std::vector<int>{1, 2, 3, 2001, 2002}));
    EXPECT_EQ(studio->getOutfitList(), (std::vector<int>{1, 2, 3, 2001}));
    studio->stepFace(false);
    EXPECT_EQ(studio->getCharacter()->getFaceId(), 2002);
    studio->stepFace(true);
    EXPECT_EQ(studio->getCharacter()->getFaceId(), 1);
    studio->stepOutfit(false);
    studio->stepOutfit(false);
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 2001);
    studio->stepFace(false);
    studio->removeFromParentAndCleanup(true);

    // The extra outfit and face come back as they were: a man's whole outfit.
    KVStatusCrewStudio* again = open("Dax Orr", 2002, 2001, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getIsMale());
    EXPECT_FALSE(again->getOutfitUnlocked());
    EXPECT_EQ(again->getOutfitPosition(), 3);
    EXPECT_EQ(again->getFacePosition(), 4);
    EXPECT_EQ(again->getCharacter()->getCrewSkinId(), 2001);

    struct Case {
        int accessory;
        bool forward;
        int start;
        int expected;
    };
    const std::vector<Case> cases = {{1, false, 0, 5}, {1, true, 5, 0}, {1, true, 2, 3}};
    for (const Case& c : cases) {
        again->getCharacter()->setSkinAccessoryId(c.start);
        again->stepAccessory(c.accessory, c.forward);
        EXPECT_EQ(again->getCharacter()->getSkinAccessoryId() % 100, c.expected);
    }
}

TEST_F(CrewStudioTest, AMixedOutfitOpensUnlockedAndThePiecesCompose)
{
    loadSheets();  // as the crew member's sheet loads them before the studio
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 3 + 3 * 1000 + 4 * 1000000, 0);
    ASSERT_NE(studio, nullptr);
    EXPECT_TRUE(studio->getOutfitUnlocked());
    studio->stepPiece(3, true);
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 3 + 3 * 1000 + 1 * 1000000) << "gloves wrap to 1";
    studio->stepPiece(2, true);
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 3 + 1 * 1000 + 1 * 1000000);
    ASSERT_TRUE(pressIcon(studio, "btn_lockoutfit_normal.png")) << "an unlocked outfit offers its lock";
    EXPECT_FALSE(studio->getOutfitUnlocked());
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 3) << "locking keeps the upper piece whole";
}

// The shipped art counts no gloves ("Gloves" 0): the gloves chooser still
// shows while the outfit is unlocked and steps between 1 and that count, and
// the other pieces compose; a mixed value never reads as an extra outfit.
TEST_F(CrewStudioTest, WithoutGlovesArtTheGlovesStepBetweenOneAndTheCount)
{
    GraphicsConfig::gloves = 0;
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 3 + 3 * 1000, 0);
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->getOutfitUnlocked());
    studio->stepPiece(3, true);
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 3 + 3 * 1000 + 1 * 1000000) << "forward from the count gives 1";
    studio->stepPiece(3, false);
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 3 + 3 * 1000) << "back from 1 gives the count";
    // The lower pieces still step: 3, then 1, then 2, which without gloves
    // must not take an extra outfit's id.
    studio->stepPiece(2, true);
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 3 + 1 * 1000);
    studio->stepPiece(2, true);
    const int mixed = studio->getCharacter()->getCrewSkinId();
    EXPECT_FALSE(KVStatusCrewStudio::isExtraId(mixed)) << mixed;
    EXPECT_EQ(mixed / 1000 % 1000, 2);
    EXPECT_EQ(mixed % 1000, 3);
    KVStatusCrewStudio* again = open("Dax Orr", 1, mixed, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getOutfitUnlocked()) << "read back as a mixed outfit";
    EXPECT_EQ(again->getCharacter()->getCrewSkinId(), mixed);
}

// Unlocking a whole outfit gives its pieces and the gloves the outfit comes
// with, whatever the art's gloves count; the gloves chooser shows with the
// other pieces.
TEST_F(CrewStudioTest, UnlockingAWholeOutfitWearsItsOwnGloves)
{
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewbatch.plist");
    GraphicsConfig::maleOutfits = 30;
    GraphicsConfig::femaleOutfits = 30;
    GraphicsConfig::gloves = 0;
    const struct {
        const char* name;
        int outfit;
        int gloves;
    } cases[] = {{"Dax Orr", 7, 2}, {"Dax Orr", 2, 5}, {"Dax Orr", 13, 1}, {"Ema Pike", 108, 3}, {"Ema Pike", 122, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outfit);
        KVStatusCrewStudio* studio = open(c.name, c.name[0] == 'E' ? 101 : 1, c.outfit, 0);
        ASSERT_NE(studio, nullptr);
        tick(0.1f);
        ASSERT_FALSE(studio->getOutfitUnlocked());
        ASSERT_TRUE(sgtest::pressIcon(studio, "btn_unlockoutfit_normal.png"));
        EXPECT_TRUE(studio->getOutfitUnlocked());
        EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), c.outfit + c.outfit * 1000 + c.gloves * 1000000);
        sg::SGNode* caption = sgtest::findNode(
            studio, [](sg::SGNode* n) { return sgtest::showsFrame(n, "text_label_choosegloves.png"); });
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible()) << "the gloves caption shows";
        studio->removeFromParentAndCleanup(true);
    }
}

TEST_F(CrewStudioTest, EmptyListsLeaveTheArrowsWithoutEffect)
{
    GraphicsConfig::maleHeads = 0;
    GraphicsConfig::maleOutfits = 0;
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    EXPECT_FALSE(studio->faceArrowsActive());
    EXPECT_FALSE(studio->outfitArrowsActive());
    studio->stepFace(false);
    studio->stepOutfit(true);
    studio->stepPiece(1, true);
    EXPECT_EQ(studio->getCharacter()->getFaceId(), 1);
    EXPECT_EQ(studio->getCharacter()->getCrewSkinId(), 1);
    EXPECT_EQ(sheet.appearance, 0);
}

TEST_F(CrewStudioTest, RenamingWritesOnlyANewName)
{
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    studio->setEnteredText("Dax Orr");
    EXPECT_TRUE(sheet.names.empty()) << "the same text changes nothing";
    studio->setEnteredText("Dax the Bold");
    EXPECT_EQ(sheet.names, std::vector<std::string>{"Dax the Bold"});
    EXPECT_EQ(studio->getCharacter()->getDisplayName(), "Dax the Bold");
    CppSQLite3Query q = db->getDb()->execQuery(
        ("SELECT displayName FROM GameCharacter WHERE _id = " + std::to_string(ids[4]) + ";").c_str());
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(std::string(q.getStringField(0, "")), "Dax the Bold");
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_EQ(sheet.modes, std::vector<int>{1});
    EXPECT_GE(host->commits, 1) << "leaving the studio makes the changes permanent";
}

// The rename, assign and lock buttons each explain themselves in a hover box.
TEST_F(CrewStudioTest, ItsButtonsCarryTheirHoverBoxes)
{
    // The studio's own buttons stand on the crew sheet.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewbatch.plist");
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    std::vector<std::string> titles;
    for (unsigned i = 0; studio->getChildren() != nullptr && i < studio->getChildren()->count(); ++i) {
        auto* menu = dynamic_cast<sg::SGMenu*>(studio->getChildren()->objectAtIndex(i));
        for (unsigned k = 0; menu != nullptr && menu->getChildren() != nullptr && k < menu->getChildren()->count();
             ++k) {
            auto* item = dynamic_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(k));
            if (auto* hover = item != nullptr ? dynamic_cast<KVHover*>(item->getHoverNode()) : nullptr) {
                titles.push_back(hover->getTitle());
            }
        }
    }
    for (const char* title : {"Rename Character", "Assign Crew Uniforms", "Lock/Unlock Outfit"}) {
        EXPECT_EQ(std::count(titles.begin(), titles.end(), title), 1) << title;
    }
}

// Every outfit chooser stands under its caption: the whole outfit while the
// outfit is locked, the upper piece, the lower piece and the gloves while it
// is unlocked.
TEST_F(CrewStudioTest, EachOutfitChooserShowsItsCaption)
{
    for (const char* sheet : {"sheets/crewbatch.plist", "sheets/initial.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    frame();
    const char* captions[] = {"text_label_chooseskin.png", "text_label_chooseupper.png",
                              "text_label_chooselower.png", "text_label_choosegloves.png"};
    for (bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        ASSERT_EQ(studio->getOutfitUnlocked(), unlocked);
        for (int i = 0; i < 4; ++i) {
            const bool shown = unlocked ? i > 0 : i == 0;
            EXPECT_EQ(static_cast<bool>(sgtest::findDrawnIcon(studio, captions[i], nullptr)), shown) << captions[i];
        }
        if (!unlocked) {
            ASSERT_TRUE(sgtest::pressIcon(studio, "btn_unlockoutfit_normal.png"));
            frame();
        }
    }
}

// Renaming the captain renames the running career too: its record, which
// the screens of the game read, takes the new title with the profile row.
TEST_F(CrewStudioTest, RenamingTheCaptainRetitlesTheCareer)
{
    KVStatusCrewStudio* studio = open("Captain Vale", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    KVECoreDataModel* career = KVECoreDataModel::create();
    career->setId(1);
    career->setGame_title("Captain Vale");
    studio->setActiveGame(career);
    studio->setEnteredText("Vale the Younger");
    EXPECT_EQ(career->getGame_title(), "Vale the Younger");
}

// The captain's new face and name reach the profile's career once the save
// has committed them.
TEST_F(CrewStudioTest, TheCaptainsLooksAndNameReachTheProfileOnceTheSaveCommitsThem)
{
    loadSheets();
    KVStatusCrewStudio* studio = open("Captain Vale", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    KVECoreDataModel* career = lendCareer(studio);
    frame();
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_gender_male.png", pressWay()));
    EXPECT_FALSE(studio->getIsMale());
    EXPECT_EQ(host->commits, 1);
    EXPECT_EQ(profileCaptain(career->getId()), std::to_string(studio->getCharacter()->getFaceId()) + " Captain Vale");
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_rename_normal.png", pressWay()));
    typeText(" Jr");
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_rename_normal.png", pressWay()));
    EXPECT_EQ(host->commits, 2);
    EXPECT_EQ(profileCaptain(career->getId()),
              std::to_string(studio->getCharacter()->getFaceId()) + " Captain Vale Jr");
    EXPECT_EQ(career->getGame_title(), "Captain Vale Jr");
}

// A name typed with spaces before and after it (a space at the field's limit,
// one before the first word) is kept without them: in the save, in the
// profile's list of captains and on the sheet.
TEST_F(CrewStudioTest, TheCaptainsNameIsKeptWithoutTheSpacesTypedAroundIt)
{
    loadSheets();
    KVStatusCrewStudio* studio = open("Captain Vale", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    KVECoreDataModel* career = lendCareer(studio);
    frame();
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_rename_normal.png", pressWay()));
    for (size_t i = 0; i < std::string("Captain Vale").size(); ++i) {
        typeKey(8);
    }
    typeText("  Dawn Vale ");
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_rename_normal.png", pressWay()));
    EXPECT_EQ(studio->getCharacter()->getDisplayName(), "Dawn Vale");
    CppSQLite3Query q = db->getDb()->execQuery(("SELECT displayName FROM GameCharacter WHERE _id = " +
                                                std::to_string(studio->getCharacter()->getGameCharacterId()) + ";")
                                                   .c_str());
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(std::string(q.getStringField(0, "")), "Dawn Vale");
    EXPECT_EQ(profileCaptain(career->getId()), std::to_string(studio->getCharacter()->getFaceId()) + " Dawn Vale");
    EXPECT_EQ(career->getGame_title(), "Dawn Vale");
    EXPECT_EQ(sheet.names, std::vector<std::string>{"Dawn Vale"});
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(studio->getChildByTag(KVStatusCrewStudio::kNameTag));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "Dawn Vale");
}

// What refuses the captain's new looks or name: the save's write, the
// profile's write, or the save's commit.
enum class StudioRefusal { SaveWrite, ProfileWrite, SaveCommit };

class CrewStudioRefusalTest : public CrewStudioTest, public testing::WithParamInterface<StudioRefusal> {
protected:
    // The refusal armed around a press or a typed key.
    void refused(const std::function<void()>& act)
    {
        switch (GetParam()) {
        case StudioRefusal::SaveWrite:
            sql("CREATE TEMP TRIGGER refuse_look BEFORE UPDATE ON GameCharacter BEGIN SELECT RAISE(ABORT, 'disk "
                "full'); END;");
            act();
            sql("DROP TRIGGER refuse_look;");
            break;
        case StudioRefusal::ProfileWrite:
            sgtest::ownSql(
                *databases().profile->getDb(),
                "CREATE TEMP TRIGGER refuse_look BEFORE UPDATE ON Games BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
            act();
            sgtest::ownSql(*databases().profile->getDb(), "DROP TRIGGER refuse_look;");
            break;
        case StudioRefusal::SaveCommit: {
            // The failure goes on to the game's handler, as the map takes it.
            int taken = 0;
            sg::SGAddCallbackFailureHandler(this, [&taken](const std::exception&) {
                ++taken;
                return true;
            });
            host->refuseCommit = true;
            act();
            host->refuseCommit = false;
            sg::SGRemoveCallbackFailureHandler(this);
            EXPECT_EQ(taken, 1) << "the refused commit reached the game's handler";
            break;
        }
        }
    }
};

// The captain's face and name that the save refuses, or that the save
// cannot commit, leave the profile's copy as it was, and the save too where
// the step was undone (the game is then made again from it): the profile
// takes the change only once the save has committed it. One the profile
// refuses is the save's all the same: the save keeps the new face and name,
// the career's row held follows it, and the profile keeps its old copy.
TEST_P(CrewStudioRefusalTest, TheProfileKeepsTheCaptainTheSaveKeeps)
{
    loadSheets();
    KVStatusCrewStudio* studio = open("Captain Vale", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    KVECoreDataModel* career = lendCareer(studio);
    const int gameId = career->getId();
    frame();
    const std::string row = std::to_string(studio->getCharacter()->getId());
    const std::string captain = std::to_string(studio->getCharacter()->getGameCharacterId());
    const bool undone = GetParam() == StudioRefusal::SaveWrite;
    const bool profileRefused = GetParam() == StudioRefusal::ProfileWrite;
    const int face = scalar("SELECT faceId FROM GameCharacter WHERE _id = " + row + ";");

    refused([&] { ASSERT_TRUE(sgtest::pressIcon(studio, "btn_gender_male.png", pressWay())); });
    EXPECT_EQ(profileCaptain(gameId), "1 Captain Vale") << "the profile keeps the face it had";
    if (undone) {
        EXPECT_EQ(scalar("SELECT faceId FROM GameCharacter WHERE _id = " + row + ";"), face);
        EXPECT_EQ(sheet.appearance, 0);
    }
    if (profileRefused) {
        EXPECT_NE(scalar("SELECT faceId FROM GameCharacter WHERE _id = " + row + ";"), face)
            << "the save keeps the new face";
        EXPECT_EQ(sheet.appearance, 1);
    }

    scene->removeAllChildrenWithCleanup(true);
    studio = open("Captain Vale", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    studio->setActiveGame(career);
    frame();
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_rename_normal.png", pressWay()));
    typeText(" Jr");
    // The field's button pressed again ends the typing.
    refused([&] { ASSERT_TRUE(sgtest::pressIcon(studio, "btn_rename_normal.png", pressWay())); });
    EXPECT_EQ(profileCaptain(gameId), "1 Captain Vale") << "the profile keeps the title it had";
    EXPECT_EQ(career->getGame_title(), profileRefused ? "Captain Vale Jr" : "Captain Vale")
        << "the row held follows the save";
    CppSQLite3Query name = db->getDb()->execQuery(
        ("SELECT displayName FROM GameCharacter WHERE gameCharacterId = " + captain + ";").c_str());
    ASSERT_FALSE(name.eof());
    if (undone) {
        EXPECT_STREQ(name.getStringField(0), "Captain Vale");
        EXPECT_TRUE(sheet.names.empty());
    }
    if (profileRefused) {
        EXPECT_STREQ(name.getStringField(0), "Captain Vale Jr") << "the save keeps the new name";
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, CrewStudioRefusalTest,
                         testing::Values(StudioRefusal::SaveWrite, StudioRefusal::ProfileWrite,
                                         StudioRefusal::SaveCommit),
                         [](const testing::TestParamInfo<StudioRefusal>& info) {
                             switch (info.param) {
                             case StudioRefusal::SaveWrite:
                                 return std::string("TheSavesWrite");
                             case StudioRefusal::ProfileWrite:
                                 return std::string("TheProfilesWrite");
                             case StudioRefusal::SaveCommit:
                                 return std::string("TheSavesCommit");
                             }
                             return std::string();
                         });

// The lock button offers the other state: a mixed outfit opens unlocked with
// the button to lock it, which once pressed offers to unlock again.
TEST_F(CrewStudioTest, TheLockButtonOffersTheOtherState)
{
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewbatch.plist");
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 3 + 3 * 1000 + 2 * 1000000, 0);
    ASSERT_NE(studio, nullptr);
    frame();
    ASSERT_TRUE(studio->getOutfitUnlocked());
    EXPECT_FALSE(sgtest::findDrawnIcon(studio, "btn_unlockoutfit_normal.png", nullptr));
    ASSERT_TRUE(sgtest::pressIcon(studio, "btn_lockoutfit_normal.png"));
    frame();
    EXPECT_FALSE(studio->getOutfitUnlocked());
    EXPECT_TRUE(sgtest::findDrawnIcon(studio, "btn_unlockoutfit_normal.png", nullptr));
    EXPECT_FALSE(sgtest::findDrawnIcon(studio, "btn_lockoutfit_normal.png", nullptr));
}

// The name stands centred on the middle of the screen, where the sheet shows
// it.
TEST_F(CrewStudioTest, TheNameStandsCentred)
{
    KVStatusCrewStudio* studio = open("Dax Orr", 1, 1, 0);
    ASSERT_NE(studio, nullptr);
    sg::SGNode* name = studio->getChildByTag(KVStatusCrewStudio::kNameTag);
    ASSERT_NE(name, nullptr);
    const sg::SGRect box = name->boundingBox();
    const float middle = static_cast<float>(static_cast<int>(studio->getContentSize().width) / 2);
    EXPECT_NEAR(box.getMidX(), middle, 1.0f);
    EXPECT_NEAR(box.getMidY(), 86.0f, 1.0f);
}

}  // namespace
}  // namespace crewtest
