#pragma once

// The ship on the region map of the harness's save, with the Ship Status
// scene's maker registered; the scene is opened as a player opens it, from
// the map's status key. Makers a test registers are cleared after it.

#include <string>

#include "Classes/zone/LandedZoneFixture.h"
#include "db/coredb/KV2CoreDb.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "models/profile/KVECoreDataModel.h"
#include "services/KVOrbitScreens.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusCraftCrewSelect.h"
#include "status/KVStatusMain.h"
#include "support/SGOwnRows.h"

namespace statustest {

// A screen another subsystem would make, known by its name.
class StandIn : public sg::SGLayer {
public:
    static StandIn* create(std::string name)
    {
        auto* layer = new StandIn();
        layer->init();
        layer->name = std::move(name);
        layer->autorelease();
        return layer;
    }
    std::string name;
};

class StatusScreenTest : public zonetest::LandedZoneTest {
protected:
    static constexpr int kStatusKey = 83;

    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVStatusMain::registerMaker();
    }
    void TearDown() override
    {
        clearMakers();
        KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus, nullptr);
        LandedZoneTest::TearDown();
        if (lentProfile != nullptr) {
            lentProfile->release();
            lentProfile = nullptr;
        }
    }
    // Every maker but the scene's own.
    void clearMakers()
    {
        KVStatusScreens::setMaker(KVStatusScreens::Screen::SmallCraftStatus, nullptr);
        KVStatusScreens::setMaker(KVStatusScreens::Screen::DryDock, nullptr);
        KVStatusOpeners::setOpener(KVStatusOpeners::Target::GalacticMap, nullptr);
        KVCrewListMaker::setFactory(nullptr);
        KVOrbitScreens::setListMaker(nullptr);
        KVOrbitScreens::setWorldListMaker(nullptr);
        KVHudBarkBox::setMaker(nullptr);
    }

    // The map with its own turn processing, the status key bound.
    KVRegionMapScene* openMapWithKeys()
    {
        KVRegionMapScene* map = openOwnMap();
        if (map != nullptr) {
            map->keyBindings[kStatusKey] = 6011;
        }
        return map;
    }
    // The player presses the status key on the map; the scene pushed.
    KVStatusMain* pressStatusKey()
    {
        typeKey(kStatusKey);
        return waitFor<KVStatusMain>(40);
    }
    // The career's profile row, lent to the scene as a loaded game has it.
    KVECoreDataModel* lendProfile(KVStatusMain* status, const std::string& shipName)
    {
        const sgtest::OwnRows own;
        KV2CoreDb* profile = databases().profile.get();
        sgtest::ownRows([&] { profile->insertGame(2, 1, 0, 1, 200, shipName, "", "5"); });
        KVECoreDataModel* row = KVECoreDataModel::create();
        row->setId(sgtest::ScreenDatabases::kSlot);
        row->setShipName(shipName);
        row->setTurn(200);
        sgtest::ownRows([&] { profile->insertCoreData(row); });
        row->retain();
        if (lentProfile != nullptr) {
            lentProfile->release();
        }
        lentProfile = row;
        status->setCoreDb(profile);
        status->setActiveGame(row);
        return row;
    }
    std::string profileShipName()
    {
        CppSQLite3Query q = databases().profile->getDb()->execQuery(
            ("SELECT shipName FROM CoreData WHERE _id = " + std::to_string(sgtest::ScreenDatabases::kSlot) + ";")
                .c_str());
        return q.eof() ? std::string() : std::string(q.getStringField(0));
    }
    // The profile names the ship only once the save has committed its new
    // name: not before the map's next commit, and then as given.
    void expectProfileNamesOnceCommitted(KVRegionMap* map, const std::string& name)
    {
        EXPECT_NE(profileShipName(), name) << "the profile waits for the save's commit";
        map->commitSaveTransaction();
        EXPECT_EQ(profileShipName(), name) << "the commit brings the profile the name";
    }
    // The words of the game's box of a profile's refusal ("Not listed"),
    // wherever it stands open over the running scene; empty when none does.
    std::string notListedBox()
    {
        std::string told;
        sgtest::findNode(director->getRunningScene(), [&told](sg::SGNode* node) {
            auto* screen = dynamic_cast<KVLayer*>(node);
            if (screen == nullptr || screen->getModalTag() != KVRegionMapScene::kNotListedNoticeTag) {
                return false;
            }
            sgtest::findNode(screen->getModalLayer(), [&told](sg::SGNode* line) {
                auto* label = dynamic_cast<sg::SGLabelBMFont*>(line);
                if (label != nullptr && label->getString() != nullptr && label->isVisible()) {
                    told += std::string(label->getString()) + "\n";
                }
                return false;
            });
            return true;
        });
        return told;
    }
    std::string saveShipName()
    {
        CppSQLite3Query q = databases().save->getDb()->execQuery(
            ("SELECT displayName FROM GameShip WHERE _id = " + std::to_string(ship) + ";").c_str());
        return q.eof() ? std::string() : std::string(q.getStringField(0));
    }
    // A crew member (3) or officer (2) of the active ship.
    void addCrew(const std::string& name, int crewType)
    {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 100, 100, 0, "
             "1, 0);");
        const int id = sql("SELECT MAX(_id) FROM Character;");
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
             "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
             "jobType, createdTurn, factionId) VALUES (" +
             std::to_string(id) + ", " + std::to_string(ship) + ", " + std::to_string(crewType) + ", 0, '" + name +
             "', 12, 12, 12, 12, 5, 12, 10, 200, 1, 100, 2);");
    }
    static std::string labelText(sg::SGNode* root, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(sgtest::ScreenTest::findByTag(root, tag));
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    }
    // The name of the stand-in screen the running scene shows, if any.
    std::string runningStandIn()
    {
        std::string name;
        walk(director->getRunningScene(), [&](sg::SGNode* n) {
            if (auto* standIn = dynamic_cast<StandIn*>(n); standIn != nullptr && name.empty()) {
                name = standIn->name;
            }
            // The scene's own screens stand in for themselves.
            if (dynamic_cast<KVStatusCaptainsLog*>(n) != nullptr && name.empty()) {
                name = "log";
            }
            if (dynamic_cast<KVStatusCraftCrewSelect*>(n) != nullptr && name.empty()) {
                name = "craft";
            }
        });
        return name;
    }

    KVECoreDataModel* lentProfile = nullptr;
};

}  // namespace statustest
