/*
 * Checks the table that turns a card id, a hand position and a CardContext into the card model a
 * player sees. The tests go from broad to narrow: first the whole id list is held to general
 * rules, then fixed rows are compared text by text, and last the rows whose face depends on the
 * context are built under chosen worlds. The first two read the model through faceOf, which
 * flattens it into a Face so that one table row can state a whole card. Card texts and values are
 * pinned literally, so a change of wording in the table has to be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "models/crew/KVEExplorerResultModel.h"
#include "orbitops/KVOrbitCardTable.h"
#include "support/SGTestPaths.h"

namespace {

using orbitcards::CardContext;

// The tables below fill this struct by position, so the order of the fields is part of their
// meaning. Swapping two strings, such as image and icon, would still compile and make rows compare
// the wrong things. The value is the card's getNumber() and the effect its getSubtitle().
struct Face {
    int id;
    std::string title;
    int value;
    std::string effect;
    std::string image;
    std::string icon;
    std::string note;
};

// Builds the card and copies its visible parts out, so the callers compare plain values and never
// touch the pointer. The hand slot is checked in here and is not part of Face, which gives the
// callers the position check for free.
Face faceOf(int cardId, int position, const CardContext& context)
{
    KVEExplorerResultModel* card = orbitcards::cardForId(cardId, position, context);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
    // void. The explicit test for null below does the stopping instead.
    EXPECT_NE(card, nullptr);
    if (card == nullptr) {
        // An empty Face has id 0 and an empty title, so the caller's own comparisons run on
        // without a crash.
        return {};
    }
    EXPECT_EQ(card->getHandSlot(), position) << "card " << cardId;
    return {card->getId(), card->getTitle(), card->getNumber(), card->getSubtitle(),
            card->getCardImage(), card->getIcon(), card->getNote()};
}

// Every frame name the generated sprite lists know.
std::set<std::string> generatedFrames()
{
    std::set<std::string> names;
    // The path is built from the test source folder and not from the working directory, so it does
    // not matter where the test binary is started. A missing folder makes directory_iterator
    // throw, which fails the test.
    const std::filesystem::path sheets = std::filesystem::path(sgtest::sourceDir()) / ".." / "Resources" / "sheets";
    for (const auto& entry : std::filesystem::directory_iterator(sheets)) {
        // The folder is read one level deep, and files with another extension are passed over.
        if (entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            // Blank lines and lines starting with # carry no frame. The empty test has to come
            // first, as it guards the look at line[0].
            if (line.empty() || line[0] == '#') {
                continue;
            }
            // The frame name is the text before the first space. For a line without a space, find
            // gives npos and substr then keeps the whole line. A name that stands in several lists
            // is held once, since this is a set.
            names.insert(line.substr(0, line.find(' ')));
        }
    }
    return names;
}

}  // namespace

// Every id of the table keeps its id and position and shows a title, a value
// in range and art the generator draws; ids outside the table are the error
// card at the asked position.
TEST(OrbitCardTable, EveryIdBecomesItsCard)
{
    const std::vector<int> ids = orbitcards::allCardIds();
    // The exact size catches a row that is dropped or added by accident. Adding a card on purpose
    // means raising this number.
    EXPECT_EQ(ids.size(), 139u);
    const std::set<std::string> frames = generatedFrames();
    // With no frames read, each art check below would fail on its own, so the test stops here with
    // one clear failure.
    ASSERT_FALSE(frames.empty());
    // The context is filled so that rows which depend on the world keep their own id. Card 46
    // needs it most: with no conflict set it turns into card 21, as the computed rows below show,
    // and the id check in the loop would fail.
    CardContext context;
    context.planetFactionId = 3;
    context.zoneFactionId = 3;
    context.conflictType = 3;
    context.enemyFactionId = 4;
    std::set<std::string> titles;
    for (int id : ids) {
        SCOPED_TRACE(id);
        // The position runs through 1 to 5 with the id: id 4 is asked at 1 + 4 % 5 = 5 and id 15
        // at 1 + 0 = 1. That way the slot check in faceOf sees changing positions, and not one
        // constant.
        const Face face = faceOf(id, 1 + id % 5, context);
        EXPECT_EQ(face.id, id);
        EXPECT_FALSE(face.title.empty());
        // An id that is listed but has no row of its own would come back as the error card, which
        // also has a title. Checking for an empty title alone would not notice.
        EXPECT_NE(face.title, "Error Result");
        // Both ends of the range are in use: card 201 has -6 and card 214 has 5.
        EXPECT_GE(face.value, -6);
        EXPECT_LE(face.value, 5);
        EXPECT_FALSE(face.effect.empty());
        // Card 46 shows the banner of the enemy faction, here banner_4.png for faction 4, so its
        // image is not looked up among the sheet frames. Its icon still is.
        if (id != 46) {
            EXPECT_TRUE(frames.count(face.image) == 1) << face.image;
        }
        EXPECT_TRUE(frames.count(face.icon) == 1) << face.icon;
    }
    struct Unknown {
        int id;
        int position;
    };
    // The ids cover a negative number, gaps between known cards and the numbers right after known
    // ones, such as 215 after 214 and 4221 after 4220. An id just past a row must not slip into
    // that row.
    for (const Unknown& u : {Unknown{48, 3}, Unknown{150, 1}, Unknown{-1, 2}, Unknown{215, 5}, Unknown{124, 4},
                             Unknown{199, 4}, Unknown{4221, 1}}) {
        SCOPED_TRACE(u.id);
        const Face face = faceOf(u.id, u.position, context);
        // The error card reports -1 and not the id that was asked for, so a caller can tell it
        // from a real card. Its image, icon and value equal those of card 0, \"Empty\", which
        // leaves the id and the texts to tell the two apart.
        EXPECT_EQ(face.id, -1);
        EXPECT_EQ(face.title, "Error Result");
        EXPECT_EQ(face.value, 0);
        EXPECT_EQ(face.effect, "");
        EXPECT_EQ(face.image, "icon_explorer_crewdmg_1.png");
        EXPECT_EQ(face.icon, "icon_prop_duration.png");
    }
}

// Fixed rows of every family, as the player sees them.
TEST(OrbitCardTable, FixedRowsShowTheirFaces)
{
    const Face cases[] = {
        {0, "Empty", 0, "Nothing here", "icon_explorer_crewdmg_1.png", "icon_prop_duration.png", ""},
        {1, "Uncover Rumor", 2, "Learn New Rumor", "card_rumor.png", "icon_prop_duration.png", ""},
        {4, "Ship Encounter", -4, "Powerful and unexpected Ship", "card_ship_random.png", "icon_prop_shipdanger.png", ""},
        {6, "Wreck in Space", 3, "Recover Fuel, Repair Hull", "card_fuel.png", "icon_prop_duration.png",
         "Increased by Salvage Bay Component"},
        {12, "Crew Danger", -4, "20-40 Dmg to up to 15 Crew", "card_crew_danger3.png", "icon_prop_danger.png",
         "Reduced by Crew Protection Components"},
        {15, "Ship Danger", -5, "20-40% Dmg to 2 Ship Components", "card_ship_danger3.png",
         "icon_prop_shipdanger.png", "Reduced by Ship Defense Modules"},
        {26, "Intel Trove", 4, "6-12 Intel Records", "card_intel.png", "icon_prop_intel.png",
         "Improved by Signal Array Modules"},
        {61, "Unavoidable Fatality", -5, "Death among Crew", "icon_explorer_crewdmg_3.png", "icon_prop_checkmark.png",
         "No Talent can prevent this death"},
        {98, "Contact Rescue", 5, "New  Contact", "icon_explorer_crewdmg_2.png", "icon_prop_duration.png", ""},
        {111, "Spy War Leak", 4, "10-20K Credits", "card_credits.png", "icon_prop_credits.png", ""},
        {116, "Bombed Salvage", 5, "20-40K Credits", "card_credits.png", "icon_prop_credits.png",
         "Increased by Salvage Bay Component, causes Rep Loss"},
        {119, "Coalition Patrol", -3, "Coalition Military Ship", "card_milofficer.png", "icon_prop_shipdanger.png", ""},
        {201, "Duvori Juggernaut", -6, "Duvori Ship Combat", "card_xeno_2_ship.png", "icon_prop_danger.png", ""},
        {202, "Duvori Debris Field", 4, "10-30K Credits", "card_credits.png", "icon_prop_icon_contact_utr.png", ""},
        {214, "Classified Research", 5, "8-16 Scientific Intel", "card_intel_science.png",
         "icon_prop_intel_science.png", "Improved by Signal Array Modules"},
        {4220, "Pinned Smuggler", 3, "Hunted Smuggler Begs Help", "card_smuggler_story.png",
         "icon_prop_icon_contact_story.png", ""},
    };
    for (const Face& expected : cases) {
        SCOPED_TRACE(expected.id);
        // A default context is enough here, because these rows do not take their face from the
        // world. A row that starts to read the context belongs in the computed table below.
        const Face face = faceOf(expected.id, 4, CardContext{});
        EXPECT_EQ(face.id, expected.id);
        EXPECT_EQ(face.title, expected.title);
        EXPECT_EQ(face.value, expected.value);
        EXPECT_EQ(face.effect, expected.effect);
        EXPECT_EQ(face.image, expected.image);
        EXPECT_EQ(face.icon, expected.icon);
        EXPECT_EQ(face.note, expected.note);
    }
}

// The faces built from the world, the conflict, the mission step and the
// crew's life-saving talents.
TEST(OrbitCardTable, ComputedRowsReadTheirWorld)
{
    // The id is the card asked for, while expected.id is the card that comes back; they differ
    // where one card stands in for another. An empty expected effect or a null description means
    // that the text is not compared in that row.
    struct Case {
        const char* name;
        int id;
        CardContext context;
        Face expected;
        const char* description;
    };
    CardContext faction;
    faction.planetFactionId = 3;
    faction.zoneFactionId = 3;
    // The planet has no faction while its zone belongs to faction 5. The card still reads \"No
    // Reputation\", which shows that the planet's faction decides and not the zone's.
    CardContext indie;
    indie.planetFactionId = 0;
    indie.zoneFactionId = 5;
    CardContext econ2;
    econ2.zoneEcon = 2;
    CardContext econ9;
    econ9.zoneEcon = 9;
    // A due step lends the mission card its own title and description, and the words \"Mission
    // Success!\" move from the description to the effect line.
    CardContext due;
    due.missionStepDue = true;
    due.segmentTitle = "Clear the Lanes";
    due.stepDescription = "Patrol above the world.";
    due.missionStepValue = 50;
    // Only the value is set and no step is due. The title stays the general one, yet the note
    // changes: 20% by default, 25% at value 7 and 60% at value 50 in the due case. The odds
    // therefore do not wait for a due step.
    CardContext value7;
    value7.missionStepValue = 7;
    CardContext oneTalent;
    oneTalent.lifeSavingTalents = 1;
    oneTalent.lifeSavingTalentName = "Field Medic";
    // Three talents are more than a double fatality needs, and the note still speaks of 2. With
    // one talent a single death remains, and with none both do.
    CardContext threeTalents;
    threeTalents.lifeSavingTalents = 3;
    CardContext spies;
    spies.zoneFactionId = 3;
    spies.conflictType = 3;
    spies.enemyFactionId = 4;
    // Conflict type 6 sends no raiders, so card 46 falls back to card 21, the bounty hunters, just
    // as it does with no conflict at all.
    CardContext alliance;
    alliance.conflictType = 6;
    const Case cases[] = {
        {"patrol rep", 7, faction, {7, "Reputation Bonus", 3, "", "card_reputation.png", "icon_prop_duration.png", ""},
         "Prowling the system's orbit for faction enemies increases our standing"},
        {"patrol rep, indie world", 7, indie, {7, "No Reputation", 0, "No Rep Gain", "card_reputation.png",
         "icon_prop_duration.png", ""}, "We cannot gain Reputation for patrolling indie Worlds"},
        {"prowling loss, indie world", 123, indie, {123, "No Reputation", 0, "No Rep Loss",
         "card_reputation_bad.png", "icon_prop_duration.png", ""}, "We cannot loose Reputation over indie Worlds"},
        {"bribes at econ 2", 8, econ2, {8, "Extort Bribes", 2, "Up to $1,250 Profit", "card_extort.png",
         "icon_prop_credits.png", ""}, "Coerce faction tariffs from ships in the shipping lanes"},
        {"bribes at econ 9", 8, econ9, {8, "Extort Bribes", 2, "Up to $2,500 Profit", "card_extort.png",
         "icon_prop_credits.png", ""}, nullptr},
        {"skim at econ 0", 44, CardContext{}, {44, "Credits Skim", 2, "Up to $750 Profit", "card_credits.png",
         "icon_prop_credits.png", ""}, nullptr},
        {"mission card without a step", 39, CardContext{}, {39, "Mission Success", 5,
         "Orbital op yields results toward your assigned mission", "card_mission_orbital.png",
         "icon_prop_missions.png", "20% Success"}, "Mission Success!"},
        {"mission card of a due step", 39, due, {39, "Clear the Lanes", 5, "Mission Success!",
         "card_mission_orbital.png", "icon_prop_missions.png", "60% Success"}, "Patrol above the world."},
        {"mission card at 7", 39, value7, {39, "Mission Success", 5, "", "card_mission_orbital.png",
         "icon_prop_missions.png", "25% Success"}, nullptr},
        {"accident, no talent", 16, CardContext{}, {16, "Deadly Accident", -5, "Death among Crew", "card_death.png",
         "icon_prop_dmg.png", "No Life Saving Talent Ready!"}, nullptr},
        {"accident, a talent", 16, oneTalent, {16, "Deadly Accident", -5, "Near Death among Crew", "card_death.png",
         "icon_prop_checkmark.png", "Field Medic Talent will prevent death"}, nullptr},
        {"double, no talent", 88, CardContext{}, {88, "Double Fatality", -5, "2X Deaths among Crew", "card_death.png",
         "icon_prop_officer_danger.png", "No Life Saving Talents Ready, two deaths"}, nullptr},
        {"double, one talent", 88, oneTalent, {88, "Double Fatality", -5, "One Death among Crew", "card_death.png",
         "icon_prop_officer_danger.png", "Life Saving Talent Ready, still one Death"}, nullptr},
        {"double, three talents", 88, threeTalents, {88, "Double Fatality", -5, "Near Deaths among Crew",
         "card_death.png", "icon_prop_checkmark.png", "2 Life Saving Talents will prevent deaths"}, nullptr},
        {"raider of a spy war", 46, spies, {46, "Enemy Spy", -2, "Marauding Military Ship", "banner_4.png",
         "icon_prop_duration.png", ""}, nullptr},
        {"raider without raiders", 46, alliance, {21, "Bounty Hunters", -1, "Bounty Hunter Ship",
         "card_bountyhunter.png", "icon_prop_shipdanger.png", ""}, nullptr},
        {"no conflict at all", 46, CardContext{}, {21, "Bounty Hunters", -1, "Bounty Hunter Ship",
         "card_bountyhunter.png", "icon_prop_shipdanger.png", ""}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEExplorerResultModel* card = orbitcards::cardForId(c.id, 2, c.context);
        // Fatal here, since the checks below read through the pointer.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getId(), c.expected.id);
        EXPECT_EQ(card->getTitle(), c.expected.title);
        EXPECT_EQ(card->getNumber(), c.expected.value);
        if (!c.expected.effect.empty()) {
            EXPECT_EQ(card->getSubtitle(), c.expected.effect);
        }
        EXPECT_EQ(card->getCardImage(), c.expected.image);
        EXPECT_EQ(card->getIcon(), c.expected.icon);
        EXPECT_EQ(card->getNote(), c.expected.note);
        if (c.description != nullptr) {
            EXPECT_EQ(card->getDescription(), c.description);
        }
    }
    // The faction's name stands in the reputation and conflict texts.
    const std::string gain = orbitcards::cardForId(7, 1, faction)->getSubtitle();
    // rfind with start 0 can only match at the very beginning, so this is a prefix test. The
    // faction's name follows the prefix and is left open, which is why the table row above leaves
    // the effect empty.
    EXPECT_EQ(gain.rfind("+6-12 ", 0), 0u) << gain;
    EXPECT_NE(gain.find(" Rep"), std::string::npos);
    const std::string spyText = orbitcards::cardForId(46, 1, spies)->getDescription();
    EXPECT_NE(spyText.find("spies are prowling in the ongoing"), std::string::npos) << spyText;
}
