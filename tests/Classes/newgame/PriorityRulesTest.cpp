// The texts of the five creation areas: every level's summary line against
// the captain's spending, the help texts and the level letters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/newgame/GalaxyTestFixtures.h"
#include "base/SGArray.h"
#include "db/coredb/KVNewCaptainChecks.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEContactModel.h"
#include "newgame/KVPriorityRules.h"

namespace {

using Captain = KVEGameNewCharacterModel;

// Compares the texts and problem icons of the five creation areas with captains built in memory.
// Each summary case prepares a new captain, then passes an area and a level to
// priorityAreaSummaryLine together with the fixture's m_data. A second test changes one captain
// step by step and asks newCaptainProblemIcon for the mark of one area at a time. The last needs
// no captain or fixture and checks help texts, names and letters, including numbers outside the
// valid range.
class PriorityRulesTest : public galaxytest::GalaxyFolderTest {
protected:
    static KVEShipTypeModel* shipCosting(int cost)
    {
        KVEShipTypeModel* ship = KVEShipTypeModel::create();
        ship->setId(3);
        // This cost is the amount the ship line shows as spent, so each case can pick its own
        // figure.
        ship->setStartShipCost(cost);
        return ship;
    }

    static void addContacts(Captain* captain, int count)
    {
        for (int i = 0; i < count; ++i) {
            // Blank contacts are enough here, because the summary line depends on how many there
            // are.
            captain->getContacts()->addObject(KVEContactModel::create());
        }
    }
};

TEST_F(PriorityRulesTest, SummaryLinesFollowLevelAndSpending)
{
    // The level is passed apart from the captain's own priority, so a case can make the two
    // differ. The prepare step runs on a new captain and may do nothing, which leaves the defaults
    // in place.
    struct Case {
        const char* label;
        std::function<void(Captain*)> prepare;
        int area;
        int level;
        std::string line;
    };
    // Several rows pin down less obvious results. Attributes use the captain's own priority, so
    // passing level 9 still gives 0/28. Skills beyond a zero allowance are reported as "when 0
    // allowed", also for an unknown level. A ship cost is cut to whole thousands, so 999 reads as
    // $0,000. Ships and contacts at an unknown level give an empty line, but a missing ship is
    // reported before the level matters.
    const Case cases[] = {
        {"attributes at E, nothing added", [](Captain* c) { c->setPriority(Captain::kAttributes, 5); },
         Captain::kAttributes, 5, "0/15 Attribute pts added to 8 min and 30 max"},
        {"attributes at A with points added",
         [](Captain* c) {
             // Level A raises the attribute minimum to 14, so all six are first set to 14 and
             // count as nothing spent.
             c->setPriority(Captain::kAttributes, 1);
             for (auto set : {&Captain::setAttQuickness, &Captain::setAttStrength, &Captain::setAttFortitude,
                              &Captain::setAttWisdom, &Captain::setAttCharisma, &Captain::setAttResilience}) {
                 (c->*set)(14);
             }
             // Ten above the minimum of 14, which gives the 10 in "10/52".
             c->setAttStrength(24);
         },
         Captain::kAttributes, 1, "10/52 Attribute pts added to 14 min and 30 max"},
        {"attributes ignore the level passed", [](Captain*) {}, Captain::kAttributes, 9,
         "0/28 Attribute pts added to 8 min and 30 max"},
        {"skills at A", [](Captain* c) { c->setSkPilot(5); }, Captain::kSkills, 1, "5/23 Skill pts assigned"},
        {"skills at D", [](Captain*) {}, Captain::kSkills, 4, "0/4 Skill pts assigned"},
        {"skills at E with none", [](Captain*) {}, Captain::kSkills, 5, "No Skill pts to assign"},
        {"skills at E with three left after a swap", [](Captain* c) { c->setSkDoctor(3); }, Captain::kSkills, 5,
         "3 Skill pts assigned when 0 allowed"},
        {"skills at an unknown level", [](Captain* c) { c->setSkDoctor(2); }, Captain::kSkills, 0,
         "2 Skill pts assigned when 0 allowed"},
        {"experience at A as a merchant", [](Captain*) {}, Captain::kExperience, 1,
         "Captain starts as Level 6 Merchant; Officers start at Level 3"},
        {"experience at E as a smuggler",
         [](Captain* c) {
             c->setPriority(Captain::kExperience, 5);
             // Profession 2 is named Smuggler; a captain whose profession is left alone reads as
             // Merchant, and an id with no match, such as 900, as UNKNOWN.
             c->setProfessionId(2);
         },
         Captain::kExperience, 5, "Captain starts as Level 1 Smuggler; Officers start at Level 1"},
        {"experience with an unknown profession", [](Captain* c) { c->setProfessionId(900); }, Captain::kExperience,
         1, "Captain starts as Level 6 UNKNOWN; Officers start at Level 3"},
        {"no ship", [](Captain*) {}, Captain::kShip, 2, "No ship selected."},
        {"no ship at an unknown level", [](Captain*) {}, Captain::kShip, 7, "No ship selected."},
        {"ship at A costing 410000",
         [](Captain* c) {
             // 410000 against the level A budget of 595000 gives the two figures in the line.
             c->setPriority(Captain::kShip, 1);
             c->setShip(shipCosting(410000));
         },
         Captain::kShip, 1, "$410,000 of $595,000 budget spent"},
        {"a ship under a thousand", [](Captain* c) { c->setShip(shipCosting(999)); }, Captain::kShip, 2,
         "$0,000 of $375,000 budget spent"},
        {"a ship at an unknown level", [](Captain* c) { c->setShip(shipCosting(999)); }, Captain::kShip, 0, ""},
        {"contacts at A", [](Captain* c) { addContacts(c, 3); }, Captain::kContacts, 1,
         "3/8 Contacts, each starting with 175% Influence, up to 5 foreign factions"},
        {"contacts at B", [](Captain*) {}, Captain::kContacts, 2,
         "0/6 Contacts, each starting with 125% Influence, up to 3 foreign factions"},
        {"contacts at C with two", [](Captain* c) { addContacts(c, 2); }, Captain::kContacts, 3,
         "2/4 Contacts, each starting with 110% Influence, up to 1 foreign faction"},
        {"contacts at D", [](Captain* c) { addContacts(c, 5); }, Captain::kContacts, 4, "5/2 Contacts"},
        {"contacts at E", [](Captain* c) { addContacts(c, 1); }, Captain::kContacts, 5,
         "1/1 Contact, 25% reduced starting Influence"},
        {"contacts at an unknown level", [](Captain* c) { addContacts(c, 1); }, Captain::kContacts, 6, ""},
        {"no such area", [](Captain*) {}, 6, 1, ""},
        {"area zero", [](Captain*) {}, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Captains are not shared between cases, so spending from one row cannot leak into the
        // next.
        Captain* captain = Captain::create();
        c.prepare(captain);
        EXPECT_EQ(priorityAreaSummaryLine(*captain, m_data, c.area, c.level), c.line);
    }
}

TEST_F(PriorityRulesTest, MarksOfTheEdgeCases)
{
    // Attributes at E with every attribute at 8: points still to spend.
    Captain* captain = Captain::create();
    captain->setPriority(Captain::kAttributes, 5);
    // The icon tells the two kinds of problem apart: points means some are left to spend, budget
    // means too much was spent. An empty name means no mark.
    EXPECT_EQ(newCaptainProblemIcon(captain, Captain::kAttributes, nullptr), "icon_ccfail_points.png");
    // Skills at E: none assigned is in order, three left over are over budget.
    captain->setPriority(Captain::kSkills, 5);
    EXPECT_EQ(newCaptainProblemIcon(captain, Captain::kSkills, nullptr), "");
    // Level E allows no skill points, so any that remain after a change of level count as
    // overspent.
    captain->setSkDoctor(3);
    EXPECT_EQ(newCaptainProblemIcon(captain, Captain::kSkills, nullptr), "icon_ccfail_budget.png");
    // Contacts at C: two of four, then five of four.
    captain->setPriority(Captain::kContacts, 3);
    for (int i = 0; i < 2; ++i) {
        KVEContactModel* contact = KVEContactModel::create();
        contact->setUnlockId(-1);
        contact->setStartingContact(1);
        captain->getContacts()->addObject(contact);
    }
    EXPECT_EQ(newCaptainProblemIcon(captain, Captain::kContacts, nullptr), "icon_ccfail_points.png");
    for (int i = 0; i < 3; ++i) {
        // The same contact is added three times more. Entries are counted without regard to
        // repeats, so the array's five exceed the four allowed at level C.
        captain->getContacts()->addObject(captain->getContacts()->objectAtIndex(0));
    }
    EXPECT_EQ(newCaptainProblemIcon(captain, Captain::kContacts, nullptr), "icon_ccfail_budget.png");
    // Marks are worked out per area: experience stays unmarked although contacts are over budget
    // on this same captain.
    EXPECT_EQ(newCaptainProblemIcon(captain, Captain::kExperience, nullptr), "");
}

TEST(PriorityTexts, HelpNamesAndLetters)
{
    // A result of 0 from rfind with position 0 means the text begins with these words; the find
    // checks below accept their phrase anywhere.
    EXPECT_EQ(priorityAreaHelpText(1).rfind("Attributes are assigned to a character", 0), 0u);
    EXPECT_NE(priorityAreaHelpText(2).find("range between 0 and 10"), std::string::npos);
    EXPECT_NE(priorityAreaHelpText(3).find("High level officers means more Jobs and Talents"), std::string::npos);
    EXPECT_NE(priorityAreaHelpText(4).find("20% of any unspent credits"), std::string::npos);
    EXPECT_NE(priorityAreaHelpText(5).find("when you first meet them."), std::string::npos);
    EXPECT_EQ(priorityAreaHelpText(0), "ERROR");
    EXPECT_EQ(priorityAreaHelpText(6), "ERROR");

    // Indexed by the number passed in, with 0 and 6 just outside the valid 1 to 5. Out of range, a
    // name is empty and a letter is "?", while the help text is "ERROR".
    const char* names[] = {"", "Attributes", "Skills", "Experience", "Ship", "Contacts", ""};
    const char* letters[] = {"?", "A", "B", "C", "D", "E", "?"};
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(priorityAreaName(i), names[i]) << i;
        // The letters are C strings, so their characters are compared; EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(priorityLevelLetter(i), letters[i]) << i;
    }
    // A negative level must also reach the fallback and not be used as an index.
    EXPECT_STREQ(priorityLevelLetter(-1), "?");
}

}  // namespace
