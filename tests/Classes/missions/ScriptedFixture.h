#pragma once

// A map for the hand-written story missions: zones of every noble faction on
// two planets, independent settlements and wilderness, an industrial zone of
// the contact's faction, the story zones the missions travel to, a rumour of
// the Voveruzi pirates and a first infection of the crimson pox. Readers for
// the rows a build wrote.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/missions/MissionFixture.h"
#include "missions/KVScriptedStory.h"
#include "missions/KVScriptedTemplates.h"

namespace missiontest {

class ScriptedTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        for (int faction = 1; faction <= 9; ++faction) {
            zone(2000 + faction, 102, 1, faction, faction == 1 ? 1 : (faction == 9 ? 6102 : 0));
            zone(3000 + faction, 103, 1, faction);
        }
        zone(2000, 102, 1, 0);
        zone(3000, 103, 1, 0);
        zone(2100, 102, 9, 0, 200);
        zone(3100, 103, 9, 0, 201);
        zone(1100, 101, 9, 0);
        zone(2105, 102, 5, 1);
        exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows) "
             "VALUES (2, 7, 1, 9000, 1);");
        exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) "
             "VALUES (3002, 15, 1, 9000, 0);");
    }

    // Builds the template for the fixture's contact at a fixed seed; the new
    // mission's id, or -1.
    int make(int templateId, uint32_t seed = 7)
    {
        setRandomState(seed);
        return factory(KVMissionFactory::kKindTemplate, templateId)->generateMission();
    }

    std::string n(int value) { return std::to_string(value); }
    int missionInt(int missionId, const std::string& column)
    {
        return scalar("SELECT " + column + " FROM GameMission WHERE _id = " + n(missionId) + ";");
    }
    std::string missionText(int missionId, const std::string& column)
    {
        CppSQLite3Query q = db.getDb()->execQuery(
            ("SELECT " + column + " FROM GameMission WHERE _id = " + n(missionId) + ";").c_str());
        return q.eof() ? "" : q.getStringField(0, "");
    }
    // One integer column of the mission's steps, in the order written.
    std::vector<int> stepInts(int missionId, const std::string& column)
    {
        std::vector<int> values;
        for (const std::vector<int>& row :
             intRows("SELECT " + column + " FROM GameMissionStep WHERE missionId = " + n(missionId) + " ORDER BY _id;")) {
            values.push_back(row[0]);
        }
        return values;
    }

    std::vector<std::string> stepTitles(int missionId)
    {
        std::vector<std::string> titles;
        CppSQLite3Query q = db.getDb()->execQuery(
            ("SELECT stepTitle FROM GameMissionStep WHERE missionId = " + n(missionId) + " ORDER BY _id;").c_str());
        for (; !q.eof(); q.nextRow()) {
            titles.emplace_back(q.getStringField(0, ""));
        }
        return titles;
    }

    // The story rows every group names, by template.
    static const KVScriptedStoryRefs* refsOf(int templateId)
    {
        for (auto group : {reliefStoryRefs(), underworldStoryRefs(), frontierStoryRefs()}) {
            for (const KVScriptedStoryRefs& refs : group) {
                if (refs.templateId == templateId) {
                    return &refs;
                }
            }
        }
        return nullptr;
    }

    // What every mission a template makes must hold: a title, steps that all
    // stand in a zone of the map, an end after the turn it was made, and story
    // blocks on its steps that the template's own table names.
    void expectWholeMission(int templateId, int missionId)
    {
        SCOPED_TRACE("template " + n(templateId));
        ASSERT_GT(missionId, 0);
        EXPECT_FALSE(missionText(missionId, "missionTitle").empty());
        EXPECT_FALSE(missionText(missionId, "missionDesc").empty());
        EXPECT_GT(missionInt(missionId, "endTurn"), missionInt(missionId, "createdTurn"));
        const std::vector<int> zones = stepInts(missionId, "mapZoneId");
        ASSERT_FALSE(zones.empty());
        for (int zoneId : zones) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM map.MapZone WHERE _id = " + n(zoneId) + ";"), 1) << zoneId;
        }
        const KVScriptedStoryRefs* refs = refsOf(templateId);
        const std::set<int> named = refs != nullptr ? std::set<int>(refs->blocks.begin(), refs->blocks.end())
                                                    : std::set<int>{};
        for (const std::string column : {"preBlockId", "winBlockId", "lossBlockId"}) {
            for (int block : stepInts(missionId, column)) {
                if (block != 0) {
                    EXPECT_TRUE(named.count(block)) << column << " " << block;
                }
            }
        }
    }

    // Runs every template of the group once and checks each mission whole;
    // the short templates make none.
    // The short templates store their mission type and nothing else.
    void expectGroupBuilds(std::span<const KVScriptedTemplate> group, const std::set<int>& typeOnly)
    {
        for (const KVScriptedTemplate& entry : group) {
            const int id = make(entry.templateId);
            if (typeOnly.count(entry.templateId)) {
                SCOPED_TRACE(entry.templateId);
                ASSERT_GT(id, 0);
                EXPECT_EQ(missionInt(id, "missionType"), entry.templateId);
                EXPECT_EQ(missionText(id, "missionTitle"), "");
                EXPECT_EQ(missionText(id, "missionDesc"), "");
                EXPECT_EQ(missionInt(id, "endTurn"), 0);
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionSegment WHERE missionId = " + n(id) + ";"), 0);
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep WHERE missionId = " + n(id) + ";"), 0);
            } else {
                expectWholeMission(entry.templateId, id);
            }
        }
    }
};

}  // namespace missiontest
