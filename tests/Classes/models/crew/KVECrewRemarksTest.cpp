#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "models/crew/KVECrewRemarks.h"
#include "rules/KVRules.h"

namespace {

using namespace kvecrewremarks;

// A generator state whose next draws give the listed values of
// randomBelow(n) for the listed n, in order.
uint32_t stateDrawing(const std::vector<std::pair<int, int>>& draws)
{
    for (uint32_t state = 1;; ++state) {
        setRandomState(state);
        bool all = true;
        for (const auto& [n, value] : draws) {
            if (randomBelow(n) != value) {
                all = false;
                break;
            }
        }
        if (all) {
            return state;
        }
    }
}

// A speaker whose trait picks come from a fixed list, first to last; none
// once the list is used up.
KVECrewSpeaker speakerWith(std::vector<int> picks, int crewTypeId = 3, int jobType = 1, int factionId = 0)
{
    KVECrewSpeaker speaker;
    speaker.crewTypeId = crewTypeId;
    speaker.jobType = jobType;
    speaker.factionId = factionId;
    auto remaining = std::make_shared<std::vector<int>>(std::move(picks));
    speaker.pickTraitId = [remaining]() -> std::optional<int> {
        if (remaining->empty()) {
            return std::nullopt;
        }
        const int id = remaining->front();
        remaining->erase(remaining->begin());
        return id;
    };
    return speaker;
}

TEST(KVECrewRemarksTest, TraitLinesCoverTheirIds)
{
    std::set<int> withLine;
    for (int id = 1; id <= 110; ++id) {
        withLine.insert(id);
    }
    for (int id : {112, 113, 114, 130, 137, 138, 139, 140, 145}) {
        withLine.insert(id);
    }
    for (int id = -1; id <= 150; ++id) {
        setRandomState(7);
        const std::string line = traitLine(id, 3, 1);
        EXPECT_EQ(!line.empty(), withLine.count(id) > 0) << id;
    }
    EXPECT_EQ(traitLine(1, 3, 1), "People claim to dislike gossip but everybody likes it.");
    EXPECT_EQ(traitLine(89, 1, 1), "When do I get paid?");
    EXPECT_EQ(traitLine(139, 2, 1), "This Captain is useless.");
    EXPECT_EQ(traitLine(13, 1, 1), "Do what I say, not what I do.");
    EXPECT_EQ(traitLine(13, 2, 1), "The Captain knows best, so listen up.");
    EXPECT_EQ(traitLine(13, 3, 1), "We should just do what the officers tell us.");
    EXPECT_EQ(traitLine(13, 0, 1), "We should just do what the officers tell us.");
    EXPECT_EQ(traitLine(67, 3, 24), "I was born to fly!");
    EXPECT_EQ(traitLine(67, 3, 23), "I know I'd make a great Pilot if I had the chance.");
    EXPECT_EQ(traitLine(24, 0, 1), "");  // no wording for a speaker of another kind
    const char* lucky[] = {"I don't have good luck, I have great luck.", "I was just born lucky.", "Just lucky."};
    for (int draw = 0; draw < 3; ++draw) {
        setRandomState(stateDrawing({{3, draw}}));
        EXPECT_EQ(traitLine(140, 3, 1), lucky[draw]);
    }
}

TEST(KVECrewRemarksTest, QuadrantRumourLines)
{
    const KVECrewSpeaker speaker = speakerWith({});
    // A state whose next 15-bit value is 4.
    uint32_t four = 1;
    for (;; ++four) {
        setRandomState(four);
        if (nextRandomValue() == 4) {
            break;
        }
    }
    setRandomState(four);
    EXPECT_EQ(quadrantTalkLine(speaker, {true, 3, 1}), "Local trade here is crumbling under recent pirate onslaught.");
    setRandomState(four);
    EXPECT_EQ(quadrantTalkLine(speaker, {true, 3, 6}), "It is as if the void itself is trying to tear us apart.");
    setRandomState(four);
    EXPECT_EQ(quadrantTalkLine(speaker, {true, 3, 9}), "Debris from the Duvori brood are all around us. We must fly cautiously.");

    const char* patrols[] = {"This quadrant is crawling with faction military, all looking for a fight.",
                             "We must stay alert, this quadrant is heavily patrolled by faction military ships.",
                             "Tensions are running hot, the local military is on high alert."};
    for (int draw = 0; draw < 3; ++draw) {
        setRandomState(stateDrawing({{3, draw}}));
        EXPECT_EQ(quadrantTalkLine(speaker, {true, 3, 2}), patrols[draw]);
    }
}

TEST(KVECrewRemarksTest, QuadrantWithoutUsableRumourTalksOfTraitsOrGeneralThings)
{
    const uint32_t state = stateDrawing({{9, 4}});
    // Type 7, a rumour row that was not found and no rumour at all: the same.
    for (const KVERumorFacts& rumor : {KVERumorFacts{true, 3, 7}, KVERumorFacts{true, -1, 1}, KVERumorFacts{}}) {
        setRandomState(state);
        EXPECT_EQ(quadrantTalkLine(speakerWith({}), rumor), "Divudo be praised.");
        setRandomState(state);
        EXPECT_EQ(quadrantTalkLine(speakerWith({89}), rumor), "When do I get paid?");
        EXPECT_EQ(getRandomState(), state);  // the trait line drew nothing
        setRandomState(state);
        EXPECT_EQ(quadrantTalkLine(speakerWith({111}), rumor), "Divudo be praised.");  // a trait without a line
    }
}

TEST(KVECrewRemarksTest, PlanetLines)
{
    KVEPlanetFacts planet;
    planet.type = 12;
    planet.size = 3;
    planet.atmosphere = 5;
    planet.danger = 5;
    planet.factionId = 0;

    // Rumour step with a rumour type that has lines.
    setRandomState(stateDrawing({{3, 0}, {3, 1}}));
    EXPECT_EQ(planetTalkLine(speakerWith({}), planet, {true, 2, 5}),
              "This " + std::string(planetRumorName(5)) + " will make our visit interesting.");

    // Planet step from the type table: molten, and a speaker of another kind.
    setRandomState(stateDrawing({{3, 1}, {5, 0}}));
    EXPECT_EQ(planetTalkLine(speakerWith({}, 0), planet, {}),
              "The Captain doesn't expect anyone to leave the ship, I hope.");
    // An unknown planet type goes straight to the traits.
    planet.type = 13;
    setRandomState(stateDrawing({{3, 1}, {5, 0}}));
    EXPECT_EQ(planetTalkLine(speakerWith({26}), planet, {}),
              "New star ports, new people. This is what life is all about!");
    // A rumour type without lines falls to the planet step; the size table
    // names a tiny world by the speaker's rank.
    planet.size = 1;
    setRandomState(stateDrawing({{3, 0}, {5, 1}}));
    EXPECT_EQ(planetTalkLine(speakerWith({}, 3), planet, {true, 2, 4}),
              "That little thing is a planet? Did the Captain check the charts?");
    setRandomState(stateDrawing({{3, 0}, {5, 1}}));
    EXPECT_EQ(planetTalkLine(speakerWith({}, 2), planet, {true, 2, 4}),
              "That little thing is a planet? Did we check the charts?");
    // Atmosphere 5 and danger 5 have no remark: the faction table speaks,
    // here to a speaker of the planet's own faction.
    planet.atmosphere = 5;
    setRandomState(stateDrawing({{3, 1}, {5, 2}, {3, 2}}));
    EXPECT_EQ(planetTalkLine(speakerWith({}, 3, 1, 0), planet, {}), "My people live free, finding our own ways.");
    planet.atmosphere = 10;
    setRandomState(stateDrawing({{3, 1}, {5, 2}}));
    EXPECT_EQ(planetTalkLine(speakerWith({}, 3, 24), planet, {}),
              "I am a Pilot and I know trying to land through this type of atmo is madness.");

    // Trait step: a visited system, then a trait without planet remark
    // whose own line is used, then no trait at all: the general lines.
    planet.planetValue = 2;
    setRandomState(stateDrawing({{3, 2}}));
    EXPECT_EQ(planetTalkLine(speakerWith({26}), planet, {}), "We've been here already. Let's not linger.");
    setRandomState(stateDrawing({{3, 2}}));
    EXPECT_EQ(planetTalkLine(speakerWith({5, 89}), planet, {}), "When do I get paid?");
    setRandomState(stateDrawing({{3, 2}, {6, 3}}));
    EXPECT_EQ(planetTalkLine(speakerWith({}), planet, {}), "Most gravs can only dream of a life among the stars");
    // A second trait without a line leaves the remark empty for trait 72,
    // whose own line is final, but not for other traits.
    planet.atmosphere = 5;
    planet.factionId = 3;
    setRandomState(stateDrawing({{3, 2}}));
    EXPECT_EQ(planetTalkLine(speakerWith({72, 111}), planet, {}), "");
    setRandomState(stateDrawing({{3, 2}, {6, 0}}));
    EXPECT_EQ(planetTalkLine(speakerWith({5, 111}), planet, {}), "Getting space fever up here.");
    setRandomState(stateDrawing({{3, 2}}));
    EXPECT_EQ(planetTalkLine(speakerWith({72, 89}), planet, {}), "When do I get paid?");
}

TEST(KVECrewRemarksTest, ZoneLines)
{
    KVEZoneFacts zone;
    zone.zoneType = 1;
    zone.econRating = 0;
    zone.factionId = 42;  // no faction remarks

    setRandomState(stateDrawing({{4, 0}, {4, 3}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}), zone, {true, 1, 7}), "Trouble like this never stays in one zone.");
    setRandomState(stateDrawing({{4, 0}, {4, 3}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}), zone, {true, 1, 20}), "Trouble like this never stays in one zone.");
    setRandomState(stateDrawing({{4, 1}, {5, 0}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}), zone, {}), "Can't even buy dirt.");
    zone.econRating = 28;
    setRandomState(stateDrawing({{4, 1}, {5, 0}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}), zone, {}),
              "The trade halls here must go on forever. I can see no end to them.");
    zone.zoneType = 9;
    zone.explorerRating = 1;
    setRandomState(stateDrawing({{4, 1}, {5, 1}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}), zone, {}), "Empty, as far as the eye can see.");

    // Technology on display, named by the zone's faction.
    zone.zoneType = 6;
    zone.factionId = 1;
    setRandomState(stateDrawing({{4, 1}, {5, 4}, {2, 0}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}), zone, {}),
              "All of " + std::string(factionShortName(1)) + "'s marvelous technology is on display all around me.");

    // Trait step: a trait with a zone remark, one without, then none (the
    // faction step, which has nothing to say of an unknown faction).
    zone.zoneType = 1;
    zone.factionId = 42;
    setRandomState(stateDrawing({{4, 2}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({26}, 1), zone, {}), "Keep the ship ready, we may leave in a hurry.");
    setRandomState(stateDrawing({{4, 2}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({4, 89}), zone, {}), "When do I get paid?");
    setRandomState(stateDrawing({{4, 2}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}), zone, {}), "");
    zone.factionId = 3;
    setRandomState(stateDrawing({{4, 3}, {4, 1}}));
    EXPECT_EQ(zoneTalkLine(speakerWith({}, 3, 1, 5), zone, {}),
              "The " + std::string(factionShortName(3)) + " run a tight port.");
}

TEST(KVECrewRemarksTest, CrewDescription)
{
    const auto name = [](int job) { return "Job" + std::to_string(job); };
    struct Case {
        int kind, crewType, level, job, job2, job3;
        const char* text;
    };
    const Case cases[] = {
        {1, 3, 6, 7, 0, 0, "Jr. Crew: Job7"},           {1, 3, 7, 7, 0, 0, "Crew: Job7"},
        {1, 2, 10, 3, 0, 0, "Officer: Job3"},           {1, 2, 11, 3, 5, 0, "Sr. Officer: Job3, Job5"},
        {2, 1, 1, 101, 0, 9, "Captain: Job101, Job9"},  {1, 0, 9, 7, 8, 9, "Crew: Job7, Job8, Job9"},
        {4, 3, 9, 7, 8, 9, "Vat-grown abomination"},   {5, 1, 9, 7, 0, 0, "Autonomous Machine"},
        {3, 3, 1, 1005, 0, 0, "Rideze Xeno"},          {6, 3, 1, 2005, 0, 0, "Duvori Xeno"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(crewDescription(c.kind, c.crewType, c.level, c.job, c.job2, c.job3, name), c.text);
    }
}

TEST(KVECrewRemarksTest, NaturalAttacks)
{
    struct Case {
        int kind, job;
        const char* name;
    };
    const Case cases[] = {
        {3, 1005, "Raking Claws"},   {6, 1013, "Raking Claws"},  {3, 1009, "Slavering Jaws"}, {6, 1012, "Slavering Jaws"},
        {3, 1011, "Deadly Barbs"},   {3, 1008, "Shredding Claws"}, {6, 2005, "Shredding Claws"}, {1, 1005, ""},
        {4, 1005, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(naturalAttackName(c.kind, c.job), c.name) << c.kind << " " << c.job;
    }
}

}  // namespace
