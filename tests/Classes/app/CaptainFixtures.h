#pragma once

// Saved captains for the captain screens' tests: profile rows of two careers
// (game 1 with a played save database, game 2 dead and without one), a
// recording region map and memorial, and file helpers.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppScreensTest.h"
#include "services/KVCaptainFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/crew/KVECrewPortraitLayers.h"
#include "nodes/SGScene.h"
#include "labels/SGLabelBMFont.h"
#include "support/SGFileUtils.h"
#include "support/SGGlyphInk.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGTestImages.h"

namespace captaintest {

// The played game of save 1: record (turn 140, rules row with the defeat
// mode), captain "Ada Vey" at level 7 on Character 2, the active ship
// "Wayfarer", and the galaxy map the harness made.
inline std::string playedGameRows(int defeatMode, int turn)
{
    return "INSERT INTO GameData (_id, regionId, tileX, tileY, money, difficult, gameTitle, characterId, "
           "currentCharacterId, turn, goldScale, xpScale, lvlScale, lvlOffset, restoreRegionId, restoreTileX, "
           "restoreTileY) VALUES (1, 4, 10, 11, 5200, 2, 'Drift', 1, 1, " +
           std::to_string(turn) +
           ", 1.5, 0.5, 2.0, 3, 4, 9, 8);"
           "INSERT INTO GameConfig VALUES (1, 12, " +
           std::to_string(defeatMode) +
           ", NULL, 1.25, 0.75, 6, 0, 0, 0);"
           "INSERT INTO Character (_id, characterId, health, level, tileX) VALUES (1, 9, 1, 1, 1), (2, 1, 33, 7, 4);"
           "INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, attWisdom, "
           "payRate, payTurn, jobType, homeMapZoneId, faceId, crewSkinId) VALUES (1, 2, 1, 1, 'Ada Vey', 6, 14, NULL, "
           "NULL, 3, NULL, 101, 104);"
           "INSERT INTO GameShip (_id, displayName, shipTypeId, destTileX, active, hull, fuel, factionId) VALUES "
           "(2, 'Wayfarer', 7, -1, 1, 900, 80, 3);"
           "DELETE FROM MapData; INSERT INTO MapData (mapId, mapSeed) VALUES (7, 'kv-test-seed');";
}

inline std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

// What the region map and the memorial were asked for.
struct RecordedDestinations {
    int mapScenes = 0;
    std::vector<int> memorials;
    bool mapAvailable = true;
    sg::SGScene* lastScene = nullptr;
};

class CaptainScreenTest : public apptest::AppScreenTest {
protected:
    static constexpr int kMapNodeTag = 77001;
    static constexpr int kMemorialTag = 77002;

    void SetUp() override
    {
        AppScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVRegionMapSceneFactory::setFactory([this]() -> sg::SGScene* {
            ++destinations.mapScenes;
            if (!destinations.mapAvailable) {
                return nullptr;
            }
            sg::SGScene* map = sg::SGScene::create();
            sg::SGNode* marker = sg::SGNode::create();
            marker->setTag(kMapNodeTag);
            map->addChild(marker);
            destinations.lastScene = map;
            return map;
        });
        KVMemorialMaker::setFactory([this](int gameId) -> sg::SGNode* {
            destinations.memorials.push_back(gameId);
            sg::SGNode* memorial = sg::SGNode::create();
            memorial->setTag(kMemorialTag);
            return memorial;
        });
    }

    void TearDown() override
    {
        KVRegionMapSceneFactory::setFactory({});
        KVMemorialMaker::setFactory({});
        AppScreenTest::TearDown();
    }

    // Career 1 (played save, played last) and career 2 (dead, no save).
    void makeCareers(int defeatMode = 0, int turn = 140)
    {
        const sgtest::OwnRows own;
        sgtest::ScreenDatabases& dbs = databases();
        sgtest::ownSql(*dbs.save->getDb(), ("BEGIN;" + playedGameRows(defeatMode, turn) + "COMMIT;").c_str());
        dbs.save->closeDatabase();

        KV2CoreDb* profile = dbs.profile.get();
        ASSERT_EQ(profile->insertGame(2, 1, 0, 1, 35, "Ada Vey", "104-101-1-3-0-0-pistol-", "5"), 1);
        ASSERT_EQ(profile->insertGame(3, 1, 0, 1, 35, "Bo Lind", "104-101-1-3-0-0-pistol-", "104"), 2);
        addCoreData(1, 6, 0, "Wayfarer", 120);
        addCoreData(2, 2, 1, "Wreck", 60);
        sgtest::ownSql(*profile->getDb(), "UPDATE Games SET playDate = '2026-01-02 10:00:00' WHERE _id = 1;");
        sgtest::ownSql(*profile->getDb(), "UPDATE Games SET playDate = '2026-01-01 10:00:00' WHERE _id = 2;");
    }

    void addCoreData(int id, int level, int status, const std::string& ship, int turn)
    {
        const sgtest::OwnRows own;
        KVECoreDataModel* row = KVECoreDataModel::create();
        row->setId(id);
        row->setLevel(level);
        row->setFactionId(1);
        row->setStatus(status);
        row->setShipName(ship);
        row->setTurn(turn);
        sgtest::ownRows([&] { databases().profile->insertCoreData(row); });
    }

    // Reopens save 1 with its own map to change or copy it.
    void withSave(const std::function<void(CCGGameDb&)>& step)
    {
        const sgtest::OwnRows own;
        CCGGameDb save;
        save.openGameDatabase(1, 0);
        sgtest::ownSql(*save.getDb(), "BEGIN;");
        step(save);
        save.commitTransaction();
        save.closeDatabase();
    }

    int profileInt(const std::string& sql) { return databases().profile->getDb()->execScalar(sql.c_str(), -1); }

    sg::SGScene* runningScene() { return sg::SGDirector::sharedDirector()->getRunningScene(); }

    RecordedDestinations destinations;
};

// Names of the longest a rename takes that both slot lists write on a
// slot's plate: a one-word ship's name, two-word ones that wrap, a
// captain's long name, and names in the widest letters.
struct SlotNames {
    const char* captain;
    const char* ship;
};
inline constexpr SlotNames kLongSlotNames[] = {
    {"Ada Vey", "Wolfsmawmammothwingmaker"},
    {"Ada Vey", "Wolfsmaw Mammothwingmaker"},
    {"Ada Vey", "Pride of the Outer Reaches"},
    {"Gwendolyn Mammothwingmaker", "Mommsen Wharf Mammoth Mw"},
    {"WWWWWWWWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWWWWWWWW"},
    {"Ada Vey", "WWWWWWWWWWWWWWWWWWWWWWWWW"},
    {"WWWWWWWWWWWW WWWWWWWWWWWWW", "WWWWWW WWWWWW WWWWWW WWWWW"},
};

// The save's captain and active ship renamed, as a rename in play leaves them.
inline void nameCaptainAndShip(CCGGameDb& save, const SlotNames& names)
{
    sgtest::ownSql(*save.getDb(), (std::string("UPDATE GameCharacter SET displayName = '") + names.captain +
                                   "' WHERE crewTypeId = 1; UPDATE GameShip SET displayName = '" + names.ship +
                                   "' WHERE _id = 2;")
                                      .c_str());
}

// Every line of a filled slot leaves its ink inside the slot's frame (340
// points wide from the entry's origin, as high as its 192-point plate), at
// least 2 points above the slot's button, and inside the bounds around the
// slot (its panel, or the window).
inline ::testing::AssertionResult slotLinesStayInside(sg::SGNode* entry, sg::SGNode* button, const sg::SGRect& bounds)
{
    if (entry == nullptr || button == nullptr) {
        return ::testing::AssertionFailure() << "no slot with its button";
    }
    const sg::SGPoint low = entry->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGPoint high = entry->convertToWorldSpace(sg::SGPoint(340, 192));
    const float buttonTop = sgtest::nodeWorldBox(button).getMaxY();
    int lines = 0;
    for (unsigned int i = 0; i < entry->getChildren()->count(); ++i) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(entry->getChildren()->objectAtIndex(i));
        if (label == nullptr || !label->isVisible()) {
            continue;
        }
        ++lines;
        const sg::SGRect ink = sgtest::glyphInk(label);
        const std::string line = std::string("\"") + label->getString() + "\" (" + label->getFntFile() + ")";
        if (ink.getMinX() < low.x || ink.getMaxX() > high.x || ink.getMaxY() > high.y) {
            return ::testing::AssertionFailure() << line << " inks " << ink.getMinX() << " to " << ink.getMaxX()
                                                 << " across and up to " << ink.getMaxY()
                                                 << ", past the slot's frame from " << low.x << " to " << high.x
                                                 << " and up to " << high.y;
        }
        if (ink.getMinY() < buttonTop + 2.0f) {
            return ::testing::AssertionFailure() << line << " ends at " << ink.getMinY()
                                                 << ", on the button whose top is at " << buttonTop;
        }
        if (ink.getMinX() < bounds.getMinX() || ink.getMaxX() > bounds.getMaxX()) {
            return ::testing::AssertionFailure() << line << " inks " << ink.getMinX() << " to " << ink.getMaxX()
                                                 << ", past the bounds from " << bounds.getMinX() << " to "
                                                 << bounds.getMaxX();
        }
    }
    if (lines == 0) {
        return ::testing::AssertionFailure() << "the slot writes nothing";
    }
    return ::testing::AssertionSuccess();
}

// The images of a portrait (the fixture captain's looks), in a folder the
// file lookup searches while the object lives.
class PortraitImages {
public:
    PortraitImages(int faceId, int crewSkinId, int skinAccessoryId)
    {
        m_folder = sgtest::freshScratchFolder("slot-portrait");
        const KVECrewPortraitLayers layers = KVECrewPortraitLayers::forLooks(faceId, crewSkinId, skinAccessoryId, 2);
        for (const std::string& name :
             {layers.outfit, layers.face, layers.overchest, layers.eyewear, layers.hat, layers.hatUnder}) {
            if (name.empty()) {
                continue;
            }
            // The outfit shows a 330 x 410 part of its image.
            const uint32_t width = name == layers.outfit ? 340 : 4;
            const uint32_t height = name == layers.outfit ? 410 : 4;
            sgtest::PngSpec spec;
            spec.width = width;
            spec.height = height;
            spec.colorType = 6;
            spec.rows.assign(static_cast<std::size_t>(width) * height * 4, 200);
            std::filesystem::create_directories(std::filesystem::path(m_folder + name).parent_path());
            sgtest::writeBytes(m_folder + name, sgtest::encodePng(spec));
        }
        sg::SGFileUtils::sharedFileUtils()->addSearchPath(m_folder.c_str());
        sg::SGFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    ~PortraitImages()
    {
        sg::SGFileUtils::sharedFileUtils()->removeSearchPath(m_folder.c_str());
        sg::SGFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    PortraitImages(const PortraitImages&) = delete;
    PortraitImages& operator=(const PortraitImages&) = delete;

private:
    std::string m_folder;
};

}  // namespace captaintest
