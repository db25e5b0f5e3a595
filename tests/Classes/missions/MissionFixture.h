#pragma once

// A small galaxy for the mission factory: the ship in quadrant 1 (region 1),
// quadrant 2 one jump away, quadrant 3 three jumps away, quadrant 4 with no
// distance row at all. Each quadrant has one planet (id 100 + q) held by
// faction q; zones are added by the tests. A contact of kind 1 (a smuggler)
// of faction 1 sits at zone 1010.

#include <functional>
#include <string>
#include <vector>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionSource.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVRandom.h"
#include "support/SGOwnRows.h"

namespace missiontest {

class MissionTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        const int jumps[] = {0, 1, 3};
        for (int q = 1; q <= 4; ++q) {
            quadrant(q, q, q);
            planet(100 + q, q, q);
        }
        // World 1 of every region lies in the static data.
        exec("UPDATE map.MapPlanet SET worldId = 1;");
        for (int a = 1; a <= 3; ++a) {
            for (int b = 1; b <= 3; ++b) {
                const int d = a == b ? 0 : (a == 1 || b == 1 ? jumps[a + b - 2] : jumps[a - 1] + jumps[b - 1]);
                route(a, b, d);
            }
        }
        zone(1010, 101, 1, 1);
        host.quadrant = gamedb::readMapQuadrant(db, 1);
        host.planets->setObject(gamedb::readMapPlanetById(db, 101), 1);
        makeShip(4, 2, 1, 50);
        KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
        captain->setLevel(3);
        host.ship->setCaptain(captain);
        gameData->setXpScale(1.0);
        gameData->setGoldScale(1.0);
        contactId = contact(1, 1, 1010, 10, 50, 100);
    }

    KVMissionFactory* factory(int kind = KVMissionFactory::kKindQuadrantRumor, int arg = 0, KVMissionSource* source = nullptr)
    {
        return KVMissionFactory::create(source, contactId, kind, arg, &host);
    }

    // A factory with its mission row inserted, ready for the building blocks.
    KVMissionFactory* builder(int searchJumps = 1)
    {
        KVMissionFactory* f = factory();
        f->setMission(KVEGameMissionModel::create());
        f->getMission()->setContactId(contactId);
        sgtest::ownRows([&] { f->getMission()->setId(gamedb::insertGameMission(db, f->getMission())); });
        f->setSearchJumps(searchJumps);
        f->setForFactionId(1);
        return f;
    }

    int contactId = 0;
};

// A map with one zone per faction, so that the map's own random picks have
// no choice, and the rows a build writes read back one line per row.
class MissionGoldenTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        zone(2010, 102, 1, 2);
        zone(2011, 102, 1, 1);
        zone(3010, 103, 1, 3);
        exec("UPDATE map.MapZone SET factionId = 5 WHERE _id = 1010;");
    }

    // The rows a build wrote, one line per row, for comparison as a whole;
    // detailed adds the prisoner count, the segment counters and the steps'
    // descriptions, alternatives and faction of their contact.
    // Adds each step's alternative id and count ("A" lines) to rowsOf.
    bool stepAlternatives = false;

    std::vector<std::string> rowsOf(int missionId, bool detailed = false)
    {
        std::vector<std::string> lines;
        const std::string id = std::to_string(missionId);
        const std::string more = detailed ? ", requiresPrisoner" : "";
        const std::string segmentMore = detailed ? ", counter" : "";
        const std::string stepMore = detailed ? ", stepDesc, altCount, altId" : "";
        const std::vector<std::string> queries = {
            "SELECT 'M', missionType, missionTitle, missionDesc, requiresPackage, requiresGuest" + more +
                " FROM GameMission WHERE _id = " + id,
            "SELECT 'S', segmentTypeId, counterMax, segmentTitle, segmentDesc" + segmentMore +
                " FROM GameMissionSegment WHERE missionId = " + id + " ORDER BY _id",
            "SELECT 'T', missionActionId, characterKnows, mapZoneId, forFactionId, againstFactionId, payment, "
            "stepTitle" + stepMore + " FROM GameMissionStep WHERE missionId = " + id + " ORDER BY _id",
            "SELECT 'I', itemType, itemName, itemDesc, legal, factionId, againstFactionId FROM GameMissionItem "
            "WHERE missionId = " + id + " ORDER BY _id",
        };
        std::vector<std::string> all = queries;
        if (stepAlternatives) {
            all.push_back("SELECT 'A', altId, altCount FROM GameMissionStep WHERE missionId = " + id + " ORDER BY _id");
        }
        for (const std::string& sql : all) {
            CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
            for (; !q.eof(); q.nextRow()) {
                std::string line;
                for (int i = 0; i < q.numFields(); ++i) {
                    line += (i > 0 ? "|" : "") + std::string(q.getStringField(i, ""));
                }
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Runs a branch on a fresh mission row at a fixed seed, against faction 2.
    int build(uint32_t seed, const std::function<void(KVMissionFactory*)>& body)
    {
        setRandomState(seed);
        KVMissionFactory* f = builder();
        f->setAgainstFactionId(2);
        body(f);
        gamedb::updateGameMission(db, f->getMission());
        return f->getMission()->getId();
    }
};

// The golden map with an independent wilderness zone on planet 102, and
// readers for single columns of the rows a build wrote.
class MissionFamilyTest : public MissionGoldenTest {
protected:
    void SetUp() override
    {
        MissionGoldenTest::SetUp();
        zone(2013, 102, 9, 0);
    }

    // One column of a mission's rows of the table, in the order written.
    std::vector<std::string> column(int missionId, const std::string& table, const std::string& col)
    {
        std::vector<std::string> values;
        const std::string key = table == "GameMission" ? "_id" : "missionId";
        const std::string sql = "SELECT " + col + " FROM " + table + " WHERE " + key + " = " +
                                std::to_string(missionId) + " ORDER BY _id;";
        CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
        for (; !q.eof(); q.nextRow()) {
            values.emplace_back(q.getStringField(0, ""));
        }
        return values;
    }
    int number(int missionId, const std::string& table, const std::string& col, std::size_t row = 0)
    {
        const std::vector<std::string> values = column(missionId, table, col);
        return row < values.size() ? std::stoi(values[row]) : -999;
    }

    // Makes the procedural choice land on the type whatever the weights.
    void forceType(int type)
    {
        sgtest::ownSql(*data.getDb(),
                       ("DELETE FROM MissionConfig WHERE option1 = 3; INSERT INTO MissionConfig (groupId, "
                        "option1, option2) VALUES (" +
                        std::to_string(type) + ", 3, -1);")
                           .c_str());
    }

    int planetRumor(int planetId, int rumorType)
    {
        exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
             std::to_string(planetId) + ", " + std::to_string(rumorType) + ", 1, 5000, 1);");
        return static_cast<int>(db.getDb()->lastRowId());
    }
};

// A landed zone as the zone hub hands it to the factory.
class FixedSource : public KVMissionSource {
public:
    KVEMapZoneModel* zone = nullptr;
    KVEMapPlanetModel* planet = nullptr;
    KVEMapZoneModel* missionSourceZone() override { return zone; }
    KVEMapPlanetModel* missionSourcePlanet() override { return planet; }
};

}  // namespace missiontest
