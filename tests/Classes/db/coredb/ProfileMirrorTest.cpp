#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProfileTestFolder.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/profile/KVECoreDataModel.h"
#include "support/SGOwnRows.h"

using profiletest::ProfileFolderTest;

namespace {

// What a step of the save asks of the profile: written once the step
// stands, in a step of the profile's own; never when the save's step is
// undone; a refusal of the profile is told with its reason, leaves the
// save's step standing and the career's row held as the profile holds it.
class ProfileMirrorTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        profile.openDatabase();
        save.open((m_folder + "save.db").c_str());
        save.requireSteps(true);
        sgtest::ownRows([&] {
            save.execDML("CREATE TABLE GameShip (displayName TEXT); INSERT INTO GameShip VALUES ('Kestrel');");
            save.execDML("BEGIN;");
            gameId = profile.insertGame(1, 1, 1, 1, 200, "Vell", "", "");
            KVECoreDataModel* row = KVECoreDataModel::create();
            row->setId(gameId);
            row->setShipName("Kestrel");
            row->setLevel(3);
            profile.insertCoreData(row);
        });
        career = profile.readGamesWithCoreDataById(gameId);
        career->retain();
        profilemirror::setRefusalTeller([this](const std::string& text) { toldByTheGame.push_back(text); });
    }

    void TearDown() override
    {
        profilemirror::setRefusalTeller({});
        career->release();
        save.close();
        profile.closeDatabase();
        ProfileFolderTest::TearDown();
    }

    // The ship renamed in the save, and the profile's copy asked for.
    void rename(const std::string& name, std::function<void(const std::string&)> tell = {})
    {
        gamedb::runChange(save, "UPDATE GameShip SET displayName = %Q;", name.c_str());
        profilemirror::record(
            &save, &profile,
            {"rename_ship",
             [this, name](KV2CoreDb& core) {
                 career->setShipName(name);
                 core.updateCoreData(career);
             },
             [](const std::string& reason) { return "not recorded: " + reason; }, std::move(tell), career});
    }

    std::string profileShipName()
    {
        return profiletest::rowsOf(*profile.getDb(),
                                   "SELECT shipName FROM CoreData WHERE _id = " + std::to_string(gameId) + ";")
            .at(0);
    }
    std::string saveShipName() { return profiletest::rowsOf(save, "SELECT displayName FROM GameShip;").at(0); }

    KV2CoreDb profile;
    CppSQLite3DB save;
    int gameId = 0;
    KVECoreDataModel* career = nullptr;
    std::vector<std::string> toldByTheGame;
};

TEST_F(ProfileMirrorTest, TheProfileTakesWhatTheSavesStepAsksOnlyOnceTheStepStands)
{
    struct Case {
        const char* name;
        std::function<void()> play;
        const char* inTheSave;
        const char* inTheProfile;
    };
    const Case cases[] = {
        {"a step that stands",
         [this] {
             KVESavepoint step(save, "rename");
             rename("Kestrel II");
             EXPECT_EQ(profileShipName(), "Kestrel") << "not before the save's step stands";
             step.release();
         },
         "Kestrel II", "Kestrel II"},
        {"a step the save undoes",
         [this] {
             EXPECT_THROW(gamedb::runUnderSavepoint(save, "rename",
                                                    [&] {
                                                        rename("Kestrel III");
                                                        throw std::runtime_error("the save refused");
                                                    }),
                          std::runtime_error);
         },
         "Kestrel", "Kestrel"},
        {"an inner step kept inside an outer one undone",
         [this] {
             try {
                 gamedb::runUnderSavepoint(save, "outer", [&] {
                     gamedb::runUnderSavepoint(save, "rename", [&] { rename("Kestrel IV"); });
                     throw std::runtime_error("the save refused");
                 });
             } catch (const std::runtime_error&) {
             }
         },
         "Kestrel", "Kestrel"},
        {"a step open on the profile inside the save's",
         [this] {
             KVESavepoint step(save, "rename");
             gamedb::runUnderSavepoint(*profile.getDb(), "other_profile_step", [&] { rename("Kestrel V"); });
             EXPECT_EQ(profileShipName(), "Kestrel") << "the profile's own step is no judge of it";
             step.release();
         },
         "Kestrel V", "Kestrel V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sgtest::ownRows([&] {
            save.execDML("UPDATE GameShip SET displayName = 'Kestrel';");
            profile.getDb()->execDML("UPDATE CoreData SET shipName = 'Kestrel';");
        });
        c.play();
        EXPECT_EQ(saveShipName(), c.inTheSave);
        EXPECT_EQ(profileShipName(), c.inTheProfile);
        EXPECT_TRUE(toldByTheGame.empty());
    }
}

// Refused by the profile (a full disk, a journal that cannot be made), the
// copy is undone in the profile alone: the save's step stands, the player is
// told in the words given with the profile's reason (by the screen that
// asked, else by the running game), and the career's row held is read again
// from the profile, which meanwhile moved on elsewhere.
TEST_F(ProfileMirrorTest, AProfileThatRefusesIsToldAndTheSavesStepStands)
{
    sgtest::ownRows([&] {
        profile.getDb()->execDML(
            ("UPDATE CoreData SET level = 12 WHERE _id = " + std::to_string(gameId) + ";").c_str());
        profile.getDb()->execDML(
            "CREATE TEMP TRIGGER refuse_name BEFORE UPDATE ON CoreData BEGIN "
            "SELECT RAISE(ABORT, 'disk I/O error'); END;");
    });
    std::vector<std::string> toldByTheScreen;
    {
        KVESavepoint step(save, "rename");
        rename("Kestrel II", [&](const std::string& text) { toldByTheScreen.push_back(text); });
        EXPECT_NO_THROW(step.release()) << "the profile's refusal is not the save's";
    }
    EXPECT_EQ(saveShipName(), "Kestrel II");
    EXPECT_EQ(profileShipName(), "Kestrel");
    EXPECT_EQ(toldByTheScreen, std::vector<std::string>{"not recorded: disk I/O error"});
    EXPECT_TRUE(toldByTheGame.empty());
    EXPECT_EQ(career->getShipName(), "Kestrel") << "the row held is the profile's";
    EXPECT_EQ(career->getLevel(), 12);
    EXPECT_TRUE(profile.getDb()->isAutoCommit()) << "the profile holds no step open behind it";

    // Without a screen of its own to say it, the running game tells it.
    gamedb::runUnderSavepoint(save, "rename", [&] { rename("Kestrel III"); });
    EXPECT_EQ(toldByTheGame, std::vector<std::string>{"not recorded: disk I/O error"});
    EXPECT_EQ(saveShipName(), "Kestrel III");
}

// A profile closed under the game takes nothing, the save's step stands all
// the same, and the refusal is told with the profile's words for it.
TEST_F(ProfileMirrorTest, AClosedProfileTakesNothingAndTheSavesStepStands)
{
    profile.closeDatabase();
    {
        KVESavepoint step(save, "rename");
        rename("Kestrel II");
        EXPECT_NO_THROW(step.release());
    }
    EXPECT_EQ(saveShipName(), "Kestrel II");
    EXPECT_EQ(toldByTheGame, std::vector<std::string>{"not recorded: Database not open"});
    profile.openDatabase();
    EXPECT_EQ(profileShipName(), "Kestrel");
}

}  // namespace
