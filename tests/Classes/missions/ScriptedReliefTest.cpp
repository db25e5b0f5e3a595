// The relief deliveries, the crimson pox, the duvori hunts and the pirate
// defence, built whole on a small map.
#include <gtest/gtest.h>

#include "Classes/missions/ScriptedFixture.h"
#include "rules/KVResources.h"
#include "rules/KVZoneTexts.h"

namespace {

using missiontest::ScriptedTest;

TEST_F(ScriptedTest, EveryReliefTemplateMakesItsMissionAndTheShortOnesOnlyTheirType)
{
    // The listed templates are the short ones, for which only the mission type is checked; the
    // other relief templates must pass the full check.
    expectGroupBuilds(reliefTemplates(), {660, 662, 663, 664, 667, 668, 669, 670, 671});
}

TEST_F(ScriptedTest, ReliefTemplatesStoreTheirMissionType)
{
    // The stored type need not be the template's own id: 631 is kept as type 630 and told apart by
    // its title.
    const struct {
        int templateId;
        int type;
        const char* title;
    } cases[] = {
        {630, 630, "High-Yield Delivery"}, {631, 630, "Disaster Relief"}, {650, 650, "Ironic Immunity"},
        {702, 702, "Extermination Sweep"}, {666, 666, "Corsair Champion"},
    };
    for (const auto& c : cases) {
        const int id = make(c.templateId);
        ASSERT_GT(id, 0) << c.templateId;
        EXPECT_EQ(missionInt(id, "missionType"), c.type) << c.templateId;
        EXPECT_EQ(missionText(id, "missionTitle"), c.title);
    }
}

TEST_F(ScriptedTest, TheDeliveryGoesToTheOperationsZoneOrAZoneOfTheMissionFaction)
{
    // Each template is tried with a zone that exists and with one that cannot be used: -1 for no
    // target, and 987654 for an id not on the map. The unusable ones must give a zone of faction
    // 1.
    const struct {
        int templateId;
        int target;
        int expectedZone;  // 0: any zone of faction 1
    } cases[] = {{630, 3005, 3005}, {631, 2007, 2007}, {630, -1, 0}, {631, 987654, 0}};
    for (const auto& c : cases) {
        // Setting the random state in each round keeps the picks the same from run to run.
        setRandomState(3);
        KVMissionFactory* f = factory(KVMissionFactory::kKindTemplate, c.templateId);
        // The target has to be set between getting the factory and generating, so this test drives
        // the factory itself and does not go through make.
        f->setTargetZoneId(c.target);
        const int id = f->generateMission();
        ASSERT_GT(id, 0);
        const std::vector<int> zones = stepInts(id, "mapZoneId");
        ASSERT_EQ(zones.size(), 1u);
        if (c.expectedZone != 0) {
            EXPECT_EQ(zones[0], c.expectedZone);
        } else {
            EXPECT_EQ(scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(zones[0]) + ";"), 1);
        }
        // The step's good and amount are the alternative and the segment's
        // count; the pay holds the fixed fee and two and a half times the
        // goods' worth on top of the distance's.
        const int good = stepInts(id, "altId")[0];
        const int amount = scalar("SELECT counterMax FROM GameMissionSegment WHERE missionId = " + n(id) + ";");
        EXPECT_GE(amount, 16);
        const int fee = c.templateId == 630 ? 100000 : 80000;
        // With 20 units at a base price of 100, the goods are worth 2000 and add 5000, so template
        // 630 must pay more than 105000. The comparison is strict because the distance's share
        // comes on top.
        EXPECT_GT(stepInts(id, "payment")[0],
                  fee + static_cast<int>(static_cast<float>(resourceBasePrice(good) * amount) * 2.5f));
        const std::string text = stepTitles(id)[0];
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the title begins with this text. The middle of the sentence is left open, and its ending
        // is checked below.
        EXPECT_EQ(text.rfind("We must procure the " + n(amount) + " units of " + resourceName(good) + ", which are s",
                             0),
                  0u)
            << text;
        const std::string ending = c.templateId == 630 ? "to receive the much-needed delivery."
                                                       : "to receive the scheduled delivery.";
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    }
}

TEST_F(ScriptedTest, TheOpeningOfThePoxStoryMakesTheDoctorOnce)
{
    // The first making must create the doctor, with contact kind 19, goal 8014, four traits and
    // block 8025.
    const int first = make(650);
    ASSERT_GT(first, 0);
    const int doctor = scalar("SELECT _id FROM GameContact WHERE storyContactId = 8007;");
    ASSERT_GT(doctor, 0);
    EXPECT_EQ(scalar("SELECT contactId FROM GameContact WHERE _id = " + n(doctor) + ";"), 19);
    EXPECT_EQ(scalar("SELECT missionGoalId FROM GameContact WHERE _id = " + n(doctor) + ";"), 8014);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContactTrait WHERE gameContactId = " + n(doctor) + ";"), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockContact WHERE blockId = 8025 AND gameContactId = " + n(doctor) +
                     ";"),
              1);
    // Block 8054 is tied to a place, not to the doctor's contact, and that place must be the zone
    // the doctor lives in.
    EXPECT_EQ(scalar("SELECT mapZoneId FROM GameBlockZone WHERE blockId = 8054;"),
              scalar("SELECT mapZoneId FROM GameContact WHERE _id = " + n(doctor) + ";"));
    // Reading the last element of an empty list is undefined, so the test stops here if the host
    // was told of no link.
    ASSERT_FALSE(host.links.empty());
    EXPECT_EQ(host.links.back().first, doctor);
    // The prisoner goes to the doctor's zone, whose win block thanks us.
    EXPECT_EQ(stepInts(first, "mapZoneId").back(),
              scalar("SELECT mapZoneId FROM GameContact WHERE _id = " + n(doctor) + ";"));
    EXPECT_EQ(stepInts(first, "winBlockId").back(), 8034);

    ASSERT_GT(make(650, 9), 0);
    // Unlike the judge of the heir's case, the doctor is reused: a second making must find the
    // contact with story id 8007 and add none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 8007;"), 1);
    // Later carriers deliver to the same doctor.
    const int courier = make(644);
    ASSERT_GT(courier, 0);
    EXPECT_EQ(stepInts(courier, "mapZoneId").back(),
              scalar("SELECT mapZoneId FROM GameContact WHERE _id = " + n(doctor) + ";"));
}

TEST_F(ScriptedTest, TheMedicalDropFindsTheOutbreakOrBecomesASampleRun)
{
    // The fixture's map has an outbreak rumour in zone 3002. The drop must keep its own type 651,
    // end on turn 2560, and leave that rumour known to the player.
    const int drop = make(651);
    ASSERT_GT(drop, 0);
    EXPECT_EQ(missionInt(drop, "missionType"), 651);
    EXPECT_EQ(missionInt(drop, "endTurn"), 1000 + 1560);
    EXPECT_EQ(scalar("SELECT characterKnows FROM RumorZone WHERE mapZoneId = 3002;"), 1);

    // With the rumours gone there is no outbreak to find. The same template must still make a
    // mission, but as type 645 with its own title and two steps, so the type stored differs from
    // the id asked for.
    exec("DELETE FROM RumorZone;");
    const int sample = make(651);
    ASSERT_GT(sample, 0);
    EXPECT_EQ(missionInt(sample, "missionType"), 645);
    EXPECT_EQ(missionText(sample, "missionTitle"), "Plague Corpse");
    EXPECT_EQ(stepInts(sample, "missionActionId"), (std::vector<int>{101, 104}));
}

// The flora's world is named by its kind and its name, the kind read once:
// "the plains of the Ice World Planet 101".
TEST_F(ScriptedTest, TheFloraExpeditionNamesItsWorldByKindAndName)
{
    for (int type : {1, 5, 12}) {
        SCOPED_TRACE(type);
        // Every planet gets the same kind, so the expected words hold whichever world the mission
        // picks.
        exec("UPDATE map.MapPlanet SET type = " + n(type) + ";");
        const int id = make(646);
        ASSERT_GT(id, 0);
        const std::string zone = n(stepInts(id, "mapZoneId")[0]);
        CppSQLite3Query planet = db.getDb()->execQuery(
            ("SELECT p.name FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId WHERE z._id = " + zone + ";")
                .c_str());
        ASSERT_FALSE(planet.eof());
        // The match runs from " of the " through the colon, so a kind named twice or left out
        // breaks it.
        const std::string world = std::string(planetTypeName(type)) + " " + planet.getStringField(0, "") + ":";
        EXPECT_NE(missionText(id, "missionDesc").find(" of the " + world), std::string::npos)
            << missionText(id, "missionDesc");
    }
}

TEST_F(ScriptedTest, PirateDefenceWithoutThePiratesRumourMakesNoMission)
{
    exec("DELETE FROM RumorQuadrant;");
    for (int templateId : {661, 665, 666}) {
        // Refusal is reported as -1, and the count below shows that it leaves no half-made mission
        // behind.
        EXPECT_EQ(make(templateId), -1) << templateId;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMission;"), 0);
}

TEST_F(ScriptedTest, PirateDefenceStandsInTheRumouredRegion)
{
    for (int templateId : {661, 665, 666}) {
        const int id = make(templateId);
        ASSERT_GT(id, 0) << templateId;
        // Region 2 is planet 102's; the defended faction is the contact's.
        const std::vector<int> zones = stepInts(id, "mapZoneId");
        EXPECT_EQ(scalar("SELECT planetId FROM map.MapZone WHERE _id = " + n(zones[0]) + ";"), 102);
        EXPECT_EQ(scalar("SELECT factionId FROM map.MapZone WHERE _id = " + n(zones[0]) + ";"), 1);
        // Pirates are not a faction here: each step must store 0 as its opponent.
        for (int against : stepInts(id, "againstFactionId")) {
            EXPECT_EQ(against, 0);
        }
    }
    // An Independent contact defends a faction that holds zones in the
    // rumoured region.
    exec("UPDATE GameContact SET factionId = 0 WHERE _id = " + n(contactId) + ";");
    for (int templateId : {661, 665}) {
        const int id = make(templateId, 13);
        ASSERT_GT(id, 0) << templateId;
        // The faction is picked, so it cannot be named beforehand. It is read from the first step
        // and must hold at least one zone on planet 102.
        const int defended = stepInts(id, "forFactionId")[0];
        EXPECT_GT(scalar("SELECT COUNT(*) FROM map.MapZone WHERE planetId = 102 AND factionId = " + n(defended) + ";"),
                  0);
        EXPECT_EQ(scalar("SELECT planetId FROM map.MapZone WHERE _id = " + n(stepInts(id, "mapZoneId")[0]) + ";"),
                  102);
    }
}

}  // namespace
