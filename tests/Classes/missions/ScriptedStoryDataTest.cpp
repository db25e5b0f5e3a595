// The story rows the hand-written missions name, read from the templates' own
// tables, against the shipped data and the map's story places.
#include <gtest/gtest.h>

#include <string>

#include "Classes/missions/ScriptedFixture.h"
#include "newgame/KVGalaxyGenerator.h"
#include "rules/KVRumorTexts.h"

namespace {

using missiontest::ScriptedTest;

TEST_F(ScriptedTest, EveryStoryRowTheTemplatesNameIsShipped)
{
    // The story places are compared with the list the galaxy generator itself gives, not with the
    // zones of the small test map.
    const std::set<int> storyZones = KVGalaxyGenerator::storyZoneIds();
    for (auto group : {reliefStoryRefs(), underworldStoryRefs(), frontierStoryRefs()}) {
        // An empty group would pass the loop below without checking anything, so it must fail
        // here.
        ASSERT_FALSE(group.empty());
        for (const KVScriptedStoryRefs& refs : group) {
            SCOPED_TRACE("template " + n(refs.templateId));
            // The references must belong to a template the factory can find, or the rows they name
            // would be checked for a mission that cannot be made.
            EXPECT_NE(findScriptedTemplate(refs.templateId), nullptr);
            for (int block : refs.blocks) {
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM data.Block2 WHERE _id = " + n(block) + ";"), 1) << block;
            }
            for (int place : refs.storyZones) {
                EXPECT_TRUE(storyZones.count(place)) << place;
            }
            for (int type : refs.zoneRumors) {
                // The name lookups answer "ERROR" for a type they do not know. STRNE compares the
                // characters, where a plain comparison of C strings would compare pointers.
                EXPECT_STRNE(zoneRumorName(type), "ERROR") << type;
            }
            for (int type : refs.quadrantRumors) {
                EXPECT_STRNE(quadrantRumorName(type), "ERROR") << type;
            }
            for (int type : refs.planetRumors) {
                EXPECT_STRNE(planetRumorName(type), "ERROR") << type;
            }
            for (int kind : refs.contactKinds) {
                // Contact kinds, like blocks and traits, are looked up by _id in the shipped data,
                // and one row means the id exists.
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM data.Contact WHERE _id = " + n(kind) + ";"), 1) << kind;
            }
            for (int trait : refs.contactTraits) {
                EXPECT_EQ(scalar("SELECT COUNT(*) FROM data.ContactTrait WHERE _id = " + n(trait) + ";"), 1)
                    << trait;
            }
        }
    }
}

}  // namespace
