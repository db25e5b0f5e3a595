#pragma once

// The court and expedition story missions on the small mission galaxy: a
// seat with its high prince for every noble faction, more zones of every
// faction, unaligned settlements and wilderness, the story zones the
// expeditions travel to, the rival princess (story contact 5004, faction 3)
// and the family's court (5001, faction 2), a captain of faction 2, the
// remembered wreck (game state 5030) and court (5305), and a quadrant rumour
// of the xeno brood over region 2.

#include <string>
#include <vector>

#include "Classes/missions/MissionFixture.h"
#include "rules/KVRandom.h"
#include "support/SGFixedSqlRandom.h"
#include "support/SGOwnRows.h"

namespace courtstorytest {

class CourtStoryTest : public missiontest::MissionTest {
protected:
    static constexpr int kRivalZone = 6003;
    static constexpr int kCourtZone = 6102;
    static constexpr int kWreckZone = 6103;
    static constexpr int kBroodZone = 6400;

    void SetUp() override
    {
        MissionTest::SetUp();
        for (int f = 1; f <= 9; ++f) {
            zone(6000 + f, 101 + f % 3, 1, f, f);
            zone(6100 + f, 101 + (f + 1) % 3, 2, f);
            contact(33, f, 6000 + f, 40, 60, 1, 1, 0, f);
        }
        zone(6200, 102, 1, 0);
        zone(6201, 103, 1, 0);
        zone(6210, 101, 9, 0);
        zone(6211, 102, 9, 0);
        zone(6212, 103, 9, 0);
        zone(6300, 102, 10, 10, 13023);
        zone(6301, 101, 7, 9, 6104);
        zone(6302, 103, 1, 10, 13015);
        zone(6303, 102, 9, 0, 13017);
        zone(kBroodZone, 102, 1, 2);
        rivalId = contact(12, 3, kRivalZone, 40, 60, 1, 1, 0, 5004);
        courtId = contact(12, 2, kCourtZone, 40, 60, 1, 1, 0, 5001);
        host.ship->getCaptain()->setFactionId(2);
        sgtest::ownRows([&] { db.insertGameState(5030, kWreckZone); });
        sgtest::ownRows([&] { db.insertGameState(5305, kRivalZone); });
        exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
             "characterIgnored, gameContactId) VALUES (2, 8, 900, 5000, 1, 0, 0);");
    }

    // Makes the template's mission at a fixed seed; its row id or -1.
    int make(int templateId, uint32_t seed = 7)
    {
        setRandomState(seed);
        sgtest::fixSqlRandom(db.getDb()->handle(), seed);
        return factory(KVMissionFactory::kKindTemplate, templateId)->generateMission();
    }

    int count(const std::string& sql) { return scalar(sql); }
    std::string text(const std::string& sql)
    {
        CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
        return q.eof() ? std::string() : std::string(q.getStringField(0, ""));
    }
    std::string missionText(int missionId, const std::string& column)
    {
        return text("SELECT " + column + " FROM GameMission WHERE _id = " + n(missionId) + ";");
    }
    // One integer column of the mission's steps in stored order.
    std::vector<int> stepColumn(int missionId, const std::string& column)
    {
        std::vector<int> values;
        for (const std::vector<int>& row :
             intRows("SELECT " + column + " FROM GameMissionStep WHERE missionId = " + n(missionId) + " ORDER BY _id;")) {
            values.push_back(row[0]);
        }
        return values;
    }
    int missionInt(int missionId, const std::string& column)
    {
        return scalar("SELECT " + column + " FROM GameMission WHERE _id = " + n(missionId) + ";");
    }
    int zoneFaction(int zoneId) { return scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(zoneId) + ";"); }
    int planetFaction(int zoneId)
    {
        return scalar("SELECT p.factionId FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId WHERE z._id = " +
                      n(zoneId) + ";");
    }
    int zoneType(int zoneId) { return scalar("SELECT zoneType FROM map.MapZone WHERE _id = " + n(zoneId) + ";"); }

    // The shape every story mission has: its type and title, steps and
    // segments as its table lists them, a real zone on every step, the first
    // step known, an end after the turn of its making and the offer state.
    struct Shape {
        int templateId;
        int missionType;
        const char* title;
        int segments;
        int steps;
        int requiresGuest;
        int requiresPackage;
        int requiresPrisoner;
    };
    void expectShape(const Shape& shape)
    {
        SCOPED_TRACE(shape.templateId);
        const int id = make(shape.templateId);
        ASSERT_GT(id, 0);
        EXPECT_EQ(missionInt(id, "missionType"), shape.missionType);
        EXPECT_EQ(missionText(id, "missionTitle"), shape.title);
        EXPECT_FALSE(missionText(id, "missionDesc").empty());
        EXPECT_EQ(missionText(id, "missionDesc").find('{'), std::string::npos);
        EXPECT_GT(missionInt(id, "endTurn"), missionInt(id, "createdTurn"));
        EXPECT_EQ(missionInt(id, "acceptState"), 1);
        EXPECT_EQ(missionInt(id, "requiresGuest"), shape.requiresGuest);
        EXPECT_EQ(missionInt(id, "requiresPackage"), shape.requiresPackage);
        EXPECT_EQ(missionInt(id, "requiresPrisoner"), shape.requiresPrisoner);
        EXPECT_EQ(count("SELECT COUNT(*) FROM GameMissionSegment WHERE missionId = " + n(id) + ";"), shape.segments);
        const std::vector<int> zones = stepColumn(id, "mapZoneId");
        EXPECT_EQ(static_cast<int>(zones.size()), shape.steps);
        for (int zoneId : zones) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM map.MapZone WHERE _id = " + n(zoneId) + ";"), 1) << zoneId;
        }
        EXPECT_EQ(stepColumn(id, "characterKnows").front(), -2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + n(id) +
                        " AND (stepTitle = '' OR stepTitle LIKE '%{%')"),
                  0);
    }

    int rivalId = 0;
    int courtId = 0;
};

}  // namespace courtstorytest
