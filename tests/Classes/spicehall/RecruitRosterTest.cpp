/*
 * Checks the recruit rules from input to displayed text: which kinds a place offers, at what
 * levels, and how they are worded. Roster tests fill a KVRecruitRosterInput and pass it through
 * rosterOf, which computes the levels first and then builds the roster from them. The level test
 * calls computeRecruitLevels directly, so a wrong sum can be told apart from a wrong roster. The
 * remaining tests call the text and ask-level functions with plain numbers. No state is shared
 * between tests, and kinds, rumours and skills are given by their raw numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/KVEnumTexts.h"
#include "rules/KVRecruitRoster.h"

namespace {

// Keeps the roster's order and any repeats, so comparing the result with an expected list also
// catches a kind that is misplaced or listed twice.
std::vector<int> candidates(const std::vector<KVRecruitKind>& roster)
{
    std::vector<int> out;
    for (const KVRecruitKind& k : roster) {
        out.push_back(k.candidate);
    }
    return out;
}

// Returns the first match, or null when the kind is not offered. The pointer refers into the
// caller's vector, so that vector has to be a named local that outlives it; a temporary roster
// would leave it dangling.
const KVRecruitKind* kindOf(const std::vector<KVRecruitKind>& roster, int candidate)
{
    for (const KVRecruitKind& k : roster) {
        if (k.candidate == candidate) {
            return &k;
        }
    }
    return nullptr;
}

// A zone's roster with the levels its rumour and planet give.
std::vector<KVRecruitKind> rosterOf(KVRecruitRosterInput in, int zoneType = 0, int planetType = 0)
{
    // The zone rumour and starport rating feed both steps, so they are copied here to keep levels
    // and offers in agreement. Reputation, rank, permit and eras keep their defaults, so roster
    // tests see levels from rumour and place only.
    KVRecruitLevelInput levels;
    levels.zoneRumor = in.zoneRumor;
    levels.starportRating = in.starportRating;
    levels.zoneType = zoneType;
    levels.planetType = planetType;
    // The parameter replaces whatever zone type the caller stored in the input. Since the input is
    // taken by value, the caller's object stays unchanged and can be reused for several places.
    in.zoneType = zoneType;
    in.levels = computeRecruitLevels(levels);
    return recruitRoster(in);
}

}  // namespace

// Which kinds a zone offers, by its rumours and ratings: the thresholds are
// strict, the rumours add their own kinds, and nothing is offered when no
// condition holds.
TEST(RecruitRosterTest, OfferedKindsFollowRumoursAndRatings)
{
    struct Case {
        const char* name;
        // The rows are filled by position, so this order must match them. Several rows sit on
        // either side of a limit: spice 5 offers nothing while 6 brings kind 22, and luxury needs
        // econ 4 where 3 is not enough.
        int zoneRumor, planetRumor, quadrantRumor, zoneType, econ, starport, military, spice;
        // Listed in the order the roster must return. Some kinds need two ratings: 27 appears with
        // military 7 and starport 7 but not with military 9 alone, and 29 joins only when that
        // starport rises to 9.
        std::vector<int> offered;
    } cases[] = {
        {"nothing at all", 0, 0, 0, 3, 3, 0, 3, 5, {}},
        {"starport 4", 0, 0, 0, 0, 0, 4, 0, 0, {16}},
        {"starport 5", 0, 0, 0, 0, 0, 5, 0, 0, {16, 17}},
        {"starport 8", 0, 0, 0, 0, 0, 8, 0, 0, {16, 17, 20}},
        {"military 6", 0, 0, 0, 0, 0, 0, 6, 0, {18, 23, 24}},
        {"military 7, starport 7", 0, 0, 0, 0, 0, 7, 7, 0, {16, 17, 18, 19, 23, 24, 25, 27}},
        {"military 7, starport 9", 0, 0, 0, 0, 0, 9, 7, 0, {16, 17, 18, 19, 20, 23, 24, 25, 27, 29}},
        {"military 9", 0, 0, 0, 0, 0, 0, 9, 0, {18, 19, 23, 24, 25, 28}},
        {"high tech, starport 6", 0, 0, 0, 6, 0, 6, 0, 0, {16, 17, 30}},
        {"luxury with econ 4", 0, 0, 0, 7, 4, 0, 0, 0, {21}},
        {"luxury with econ 3", 0, 0, 0, 7, 3, 0, 0, 0, {}},
        {"spice 5", 0, 0, 0, 0, 0, 0, 0, 5, {}},
        {"spice 6", 0, 0, 0, 0, 0, 0, 0, 6, {22}},
        {"Spice Festival", 18, 0, 0, 0, 0, 0, 0, 0, {3, 4, 7, 22}},
        {"Mercenaries", 8, 0, 0, 0, 0, 0, 0, 0, {8, 9, 23, 24, 25}},
        {"Academy Graduation", 19, 0, 0, 0, 0, 0, 0, 0, {5, 6, 11, 14, 15, 29, 30}},
        {"UDF Recruitment Drive", 21, 0, 0, 0, 0, 0, 0, 0, {10, 11, 12, 23, 24, 25, 26, 29, 30}},
        {"Starport Boom", 9, 0, 0, 0, 0, 0, 0, 0, {13, 15}},
        {"Xeno Spores", 0, 4, 0, 0, 0, 0, 0, 0, {1}},
        {"Duvori Spores", 0, 13, 0, 0, 0, 0, 0, 0, {2}},
        {"Orbital Construction at a station", 0, 12, 0, 10, 0, 0, 0, 0, {15}},
        {"Orbital Disaster away from a station", 0, 11, 0, 3, 0, 0, 0, 0, {}},
        {"Duvori Brood Awakening", 0, 0, 8, 0, 0, 0, 0, 0, {6}},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since all rows share the same expectation line.
        SCOPED_TRACE(c.name);
        KVRecruitRosterInput in;
        in.zoneRumor = c.zoneRumor;
        in.planetRumor = c.planetRumor;
        in.quadrantRumor = c.quadrantRumor;
        in.econRating = c.econ;
        in.starportRating = c.starport;
        in.militaryRating = c.military;
        in.spiceRating = c.spice;
        // The zone type goes in as an argument because rosterOf overwrites the field. The planet
        // type stays 0, as no row depends on it.
        EXPECT_EQ(candidates(rosterOf(in, c.zoneType)), c.offered);
    }
}

// The availability lines name the rumour or the threshold that the kind
// stands for, whatever actually brought it.
TEST(RecruitRosterTest, AvailabilityLinesNameTheirReason)
{
    // Military stays at its default, yet this rumour still brings 23, 24 and 25. Their lines must
    // quote the military limits all the same.
    KVRecruitRosterInput mercs;
    mercs.zoneRumor = 8;
    const std::vector<KVRecruitKind> m = rosterOf(mercs);
    EXPECT_EQ(kindOf(m, 23)->availabilityText, "Available when Military > 3");
    EXPECT_EQ(kindOf(m, 24)->availabilityText, "Available when Military > 5");
    EXPECT_EQ(kindOf(m, 25)->availabilityText, "Available when Military > 6");

    KVRecruitRosterInput udf;
    udf.zoneRumor = 21;
    const std::vector<KVRecruitKind> u = rosterOf(udf);
    // Kinds 23 to 25 quote a military limit under rumour 8 but the drive here, so their text
    // depends on the active rumour and not on the kind alone.
    for (int candidate : {11, 23, 24, 25, 29}) {
        EXPECT_EQ(kindOf(u, candidate)->availabilityText, "Available during UDF Recruitment Drive Rumors")
            << candidate;
    }
    EXPECT_EQ(kindOf(u, 30)->availabilityText, "At High Tech / Orbital with Starport > 5");

    KVRecruitRosterInput academy;
    academy.zoneRumor = 19;
    const std::vector<KVRecruitKind> a = rosterOf(academy);
    // Kind 29 quotes its rating limits although both ratings are unset, whereas 15 and 11 name the
    // rumour.
    EXPECT_EQ(kindOf(a, 29)->availabilityText, "Available when Military > 6 and Starport > 8");
    EXPECT_EQ(kindOf(a, 15)->availabilityText, "Available during Academy Graduation Rumors");
    EXPECT_EQ(kindOf(a, 11)->availabilityText, "Available during Academy Graduation Rumors");

    KVRecruitRosterInput boom;
    boom.zoneRumor = 9;
    const std::vector<KVRecruitKind> b = rosterOf(boom);
    EXPECT_EQ(kindOf(b, 15)->availabilityText, "Available during Starport Boosted Rumors");
}

// Title and recruit levels of the kinds that show one level and make their
// recruits at another, and the two place bonuses.
TEST(RecruitRosterTest, TitleAndRecruitLevels)
{
    KVRecruitRosterInput festival;
    festival.zoneRumor = 18;  // general 2, military 3, specialist 1
    const std::vector<KVRecruitKind> f = rosterOf(festival);
    EXPECT_EQ(kindOf(f, 3)->titleLevel, 3);
    EXPECT_EQ(kindOf(f, 3)->recruitLevel, 3);
    // Title and recruit level are both 3 here but come from different sums: the title is military
    // 3, the recruit level is general 2 plus specialist 1.
    EXPECT_EQ(kindOf(f, 4)->titleLevel, 3) << "the military level";
    EXPECT_EQ(kindOf(f, 4)->recruitLevel, 3) << "general + specialist";
    EXPECT_EQ(kindOf(f, 7)->titleLevel, 2);
    EXPECT_EQ(kindOf(f, 7)->recruitLevel, 3);

    KVRecruitRosterInput closed;
    closed.zoneRumor = 5;
    // Rating 8 is what brings kind 20 into the roster; the rumour supplies the closed bonus of 2
    // checked below.
    closed.starportRating = 8;
    const std::vector<KVRecruitKind> closedRoster = rosterOf(closed);
    const KVRecruitKind* engineer = kindOf(closedRoster, 20);
    // Stops the test before the pointer is used if the kind is absent.
    ASSERT_NE(engineer, nullptr);
    EXPECT_EQ(engineer->recruitLevel, engineer->titleLevel + 2) << "while the starport is closed";

    KVRecruitRosterInput farm;
    farm.zoneRumor = 19;
    for (int planetType : {2, 3, 4}) {
        const std::vector<KVRecruitKind> roster = rosterOf(farm, 2, planetType);
        const KVRecruitKind* interdictor = kindOf(roster, 29);
        ASSERT_NE(interdictor, nullptr);
        // Comparing the difference leaves the rumour's base levels out of it. Planet types 2 and 3
        // add the farm bonus of 6, while 4 adds none.
        EXPECT_EQ(interdictor->recruitLevel - interdictor->titleLevel, planetType == 4 ? 0 : 6) << planetType;
    }
    const std::vector<KVRecruitKind> academy = rosterOf(farm);
    EXPECT_TRUE(kindOf(academy, 30)->useName2);
    EXPECT_FALSE(kindOf(academy, 5)->useName2);
}

// The level values by each of their sources: the rumour's base, the rep at
// a large starport, the military rank, the permit, a desert farm and the
// eras.
TEST(RecruitRosterTest, LevelsAddUpFromTheirSources)
{
    struct Case {
        const char* name;
        // Filled by position: zone rumour, starport, reputation, rank, permit, zone type, planet
        // type, eras. Reordering the struct's fields would silently change what the rows mean.
        KVRecruitLevelInput in;
        // Sources add up. In the last row general is 4 from the rumour, 3 from reputation, 1 from
        // rank and 3 from eras, giving 11; military is 5 + 3 + 3 + 3 = 14. Reputation 2100 and
        // 2101 differ only in military, 4 against 5.
        int general, military, specialist, closed, desert;
        // Rumour 8 sets only the first flag, while rumour 21 sets both.
        bool always, udf;
    } cases[] = {
        {"nothing", {}, 1, 2, 0, 0, 0, false, false},
        {"Mercenaries", {8}, 3, 4, 0, 0, 0, true, false},
        {"Tariffs", {4}, 2, 3, 0, 0, 0, false, false},
        {"Spice Festival", {18}, 2, 3, 1, 0, 0, false, false},
        {"Academy Graduation", {19}, 3, 4, 1, 0, 0, false, false},
        {"UDF Recruitment Drive", {21}, 4, 5, 0, 0, 0, true, true},
        {"Starport Closed", {5}, 1, 2, 0, 2, 0, false, false},
        {"rep 3000 at starport 7", {0, 7, 3000}, 1, 2, 0, 0, 0, false, false},
        {"rep 2100 at starport 8", {0, 8, 2100}, 4, 4, 0, 0, 0, false, false},
        {"rep 2101 at starport 8", {0, 8, 2101}, 4, 5, 0, 0, 0, false, false},
        {"rep 1401", {0, 9, 1401}, 3, 4, 0, 0, 0, false, false},
        {"rep 1101", {0, 9, 1101}, 2, 4, 0, 0, 0, false, false},
        {"rep 801", {0, 9, 801}, 2, 3, 0, 0, 0, false, false},
        {"rep 501", {0, 9, 501}, 2, 2, 0, 0, 0, false, false},
        {"rep 500", {0, 9, 500}, 1, 2, 0, 0, 0, false, false},
        {"rank 12", {0, 0, 0, 12}, 2, 5, 0, 0, 0, false, false},
        {"rank 11", {0, 0, 0, 11}, 1, 4, 0, 0, 0, false, false},
        {"rank 4", {0, 0, 0, 4}, 1, 3, 0, 0, 0, false, false},
        {"rank 1", {0, 0, 0, 1}, 1, 2, 0, 0, 0, false, false},
        {"permit 1", {0, 0, 0, 0, 1}, 1, 2, 0, 0, 0, false, false},
        {"permit 3", {0, 0, 0, 0, 3}, 1, 2, 1, 0, 0, false, false},
        {"permit 4 in a Spice Festival", {18, 0, 0, 0, 4}, 2, 3, 3, 0, 0, false, false},
        {"desert farm", {0, 0, 0, 0, 0, 2, 3}, 1, 2, 0, 0, 6, false, false},
        {"farm on another world", {0, 0, 0, 0, 0, 2, 5}, 1, 2, 0, 0, 0, false, false},
        {"all eras", {0, 0, 0, 0, 0, 0, 0, 10}, 11, 12, 0, 0, 0, false, false},
        {"everything", {21, 8, 2200, 12, 4, 2, 2, 3}, 11, 14, 2, 0, 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecruitLevels l = computeRecruitLevels(c.in);
        EXPECT_EQ(l.generalLevel, c.general);
        EXPECT_EQ(l.militaryLevel, c.military);
        EXPECT_EQ(l.specialistBonus, c.specialist);
        EXPECT_EQ(l.starportClosedBonus, c.closed);
        EXPECT_EQ(l.desertFarmBonus, c.desert);
        EXPECT_EQ(l.basicMilitaryAlways, c.always);
        EXPECT_EQ(l.udfDrive, c.udf);
    }
}

TEST(RecruitRosterTest, CrewTrainedLineAndAskedLevel)
{
    EXPECT_EQ(recruitCrewTrainedLine(0), "No members of the crew are trained in this Job.");
    EXPECT_EQ(recruitCrewTrainedLine(1), "1 member of the crew is trained in this Job.");
    EXPECT_EQ(recruitCrewTrainedLine(4), "4 members of the crew are trained in this Job.");
    // Jobs 5, 6 and 8 ask one level lower, so 4 becomes 3; job 7 keeps the level as given.
    for (int job : {5, 6, 8}) {
        EXPECT_EQ(recruitAskLevel(job, 4), 3) << job;
    }
    EXPECT_EQ(recruitAskLevel(7, 4), 4);
}

// The review's lines: the bracket form only for trained skills, no line for
// an empty skill, the initiative's sign coming with a negative bonus, and
// the unknown traits by count and face.
TEST(RecruitRosterTest, ReviewLines)
{
    struct SkillCase {
        // The bracket holds the sum of both values: job 10 and own 3 give "10 (13)". Numbers are
        // padded to two characters, and the spaces in the expected text count, including the one
        // after the bracketed Pilot line.
        int skill, job, own;
        const char* line;
    } skills[] = {
        // Numbered as the crew models number them: 7 Pilot, 8 Ship Ops, 9 Gunnery.
        {7, 10, 3, "10 (13) Pilot "},
        {7, 10, 0, "10 Pilot"},
        {7, 0, 0, ""},
        {8, 2, 0, " 2 Ship Ops"},
        {8, 0, 4, " 0 (4) Ship Ops"},
        {9, 3, 0, " 3 Gunnery"},
        {6, 1, 1, " 1 (2) Stealth"},
    };
    for (const SkillCase& c : skills) {
        EXPECT_EQ(crewSkillLine(c.skill, c.job, c.own), c.line) << c.skill << " " << c.job << " " << c.own;
    }
    // Every skill's line names the skill its number stands for.
    for (int skill : crewSkillLineOrder()) {
        // A job value of 1 keeps the line from being empty, and own 0 leaves out the bracket.
        std::string line = crewSkillLine(skill, 1, 0);
        // Trailing spaces are dropped so that the skill name is the very end of the line.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        const std::string name = skillName(skill);
        // Guards the subtraction below: with a line shorter than the name, the unsigned result
        // would wrap and substr would throw.
        ASSERT_GE(line.size(), name.size()) << skill;
        EXPECT_EQ(line.substr(line.size() - name.size()), name) << skill;
    }
    EXPECT_EQ(crewSkillLineOrder().size(), 17u);
    EXPECT_EQ(crewSkillLineOrder().front(), 8) << "Ship Ops first";

    // The second argument is the upper end as given, while the first yields the lower end, 7
    // becoming 4. A zero bonus still prints a plus sign.
    EXPECT_EQ(recruitInitiativeLine(7, 6, -2), "Initiative Range (4-6)-2");
    EXPECT_EQ(recruitInitiativeLine(7, 6, 0), "Initiative Range (4-6)+0");
    EXPECT_EQ(recruitInitiativeLine(1, 0, 3), "Initiative Range (1-0)+3") << "low is at least 1";

    // A count of zero gives no line at all. The last argument selects the closing words, 101 for a
    // woman and 100 for a man, and the count decides between singular and plural.
    EXPECT_EQ(recruitUnknownTraitsLine("Ana Vey", 0, 101), "");
    EXPECT_EQ(recruitUnknownTraitsLine("Ana Vey", 1, 101),
              "Ana Vey has 1 Trait that is currently unknown. A woman of intrigue.");
    EXPECT_EQ(recruitUnknownTraitsLine("Bo Ran", 3, 100),
              "Bo Ran has 3 Traits that are currently unknown. A man of intrigue.");
}
