#pragma once

// Fixed-seed builds on a map with one zone per faction, compared as the
// whole set of rows they wrote.

#include <functional>
#include <string>
#include <vector>

#include "Classes/missions/MissionFixture.h"

namespace missiontest {

class MissionGoldenTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        zone(2010, 102, 1, 2);
        zone(2011, 102, 1, 1);
        zone(3010, 103, 1, 3);
        // One zone per faction: the map's own random picks have no choice.
        exec("UPDATE map.MapZone SET factionId = 5 WHERE _id = 1010;");
    }

    // Adds each step's alternative id and count ("A" lines) to rowsOf.
    bool stepAlternatives = false;

    // The rows a build wrote, one line per row, for comparison as a whole.
    std::vector<std::string> rowsOf(int missionId)
    {
        std::vector<std::string> lines;
        const std::string id = std::to_string(missionId);
        const std::vector<std::string> queries = {
            "SELECT 'M', missionType, missionTitle, missionDesc, requiresPackage, requiresGuest FROM GameMission "
            "WHERE _id = " + id,
            "SELECT 'S', segmentTypeId, counterMax, segmentTitle, segmentDesc FROM GameMissionSegment WHERE "
            "missionId = " + id + " ORDER BY _id",
            "SELECT 'T', missionActionId, characterKnows, mapZoneId, forFactionId, againstFactionId, payment, "
            "stepTitle FROM GameMissionStep WHERE missionId = " + id + " ORDER BY _id",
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

    int build(uint32_t seed, const std::function<void(KVMissionFactory*)>& body)
    {
        setRandomState(seed);
        KVMissionFactory* f = builder();
        f->setAgainstFactionId(2);
        body(f);
        db.updateGameMission(f->getMission());
        return f->getMission()->getId();
    }
};

}  // namespace missiontest
