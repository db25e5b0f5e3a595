/*
 * Turns a captain's spending in one of the five areas into the one-line texts of the customising
 * screen. priorityAreaSummaryLine picks the file-local builder for the area; the builders read
 * their figures from the captain and, where an allowance depends on the level, take it from a
 * small table indexed by level minus one. A range test comes before each table lookup. No state is
 * kept here, so the functions can be called in any order.
 */
#include "newgame/KVPriorityRules.h"

#include <array>
#include <cstdio>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/ship/KVEShipTypeModel.h"

namespace {

using Captain = KVEGameNewCharacterModel;

bool priorityLevelInTable(int level) { return level >= 1 && level <= 5; }

// Formats with fewer than three places work too, because printf evaluates surplus arguments and
// ignores them. snprintf cuts the text at 159 characters plus the terminator, so a longer line
// needs a larger buffer.
std::string priorityRulesFormat(const char* format, int a, int b = 0, int c = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string priorityRulesExperienceLine(const Captain& captain, CCGDataDb& data)
{
    // The job config of a profession sits 100 above the profession's id: profession 3 reads job
    // config 103.
    KVEJobConfigModel* job = data.readJobConfig(captain.getProfessionId() + 100);
    const std::string name = job != nullptr ? job->getName() : std::string("UNKNOWN");
    char text[256];
    std::snprintf(text, sizeof text, "Captain starts as Level %d %s; Officers start at Level %d",
                  captain.getCaptainLevel(), name.c_str(), captain.getOfficerLevel());
    return text;
}

// The missing ship is reported before the level is tested, so that text appears even for a level
// outside the table. Integer division cuts the costs to whole thousands: 125,900 becomes 125 and
// reads $125,000.
std::string priorityRulesShipLine(const Captain& captain, int level)
{
    const KVEShipTypeModel* ship = captain.getShip();
    if (ship == nullptr) {
        return "No ship selected.";
    }
    if (!priorityLevelInTable(level)) {
        return "";
    }
    return priorityRulesFormat("$%d,000 of $%d,000 budget spent", ship->getStartShipCost() / 1000,
                               captain.getShipBudget() / 1000);
}

// A captain without a contact list counts as having 0 chosen. One contact at level 4 picks the
// fourth line and reads 1/2 Contacts.
std::string priorityRulesContactsLine(const Captain& captain, int level)
{
    static constexpr std::array<const char*, 5> lines = {
        "%d/8 Contacts, each starting with 175%% Influence, up to 5 foreign factions",
        "%d/6 Contacts, each starting with 125%% Influence, up to 3 foreign factions",
        "%d/4 Contacts, each starting with 110%% Influence, up to 1 foreign faction",
        "%d/2 Contacts",
        "%d/1 Contact, 25%% reduced starting Influence",
    };
    if (!priorityLevelInTable(level)) {
        return "";
    }
    sg::SGArray* contacts = captain.getContacts();
    const int chosen = contacts != nullptr ? static_cast<int>(contacts->count()) : 0;
    return priorityRulesFormat(lines[static_cast<size_t>(level - 1)], chosen);
}

// Only levels 1 to 4 have an allowance, hence four entries and a range test of its own. Level 2
// with 6 points spent reads 6/15; at level 5, or any other value, spent points are reported as not
// allowed.
std::string priorityRulesSkillsLine(const Captain& captain, int level)
{
    static constexpr std::array<int, 4> allowed = {23, 15, 8, 4};
    const int spent = captain.skillPointsSpent();
    if (level >= 1 && level <= 4) {
        return priorityRulesFormat("%d/%d Skill pts assigned", spent, allowed[static_cast<size_t>(level - 1)]);
    }
    if (spent > 0) {
        return priorityRulesFormat("%d Skill pts assigned when 0 allowed", spent);
    }
    return "No Skill pts to assign";
}

}  // namespace

const char* priorityLevelLetter(int level)
{
    static constexpr std::array<const char*, 5> letters = {"A", "B", "C", "D", "E"};
    return priorityLevelInTable(level) ? letters[static_cast<size_t>(level - 1)] : "?";
}

std::string priorityAreaName(int area)
{
    static constexpr std::array<const char*, 5> names = {"Attributes", "Skills", "Experience", "Ship", "Contacts"};
    return priorityLevelInTable(area) ? names[static_cast<size_t>(area - 1)] : "";
}

std::string priorityAreaSummaryLine(const KVEGameNewCharacterModel& captain, CCGDataDb& data, int area, int level)
{
    switch (area) {
    // The attribute line takes its budget from the captain and does not use the level, and neither
    // does the experience line.
    case Captain::kAttributes:
        return priorityRulesFormat("%d/%d Attribute pts added to %d min and 30 max", captain.attributePointsSpent(),
                                   captain.getAttributeBudget(), captain.getAttributeBase());
    case Captain::kSkills:
        return priorityRulesSkillsLine(captain, level);
    case Captain::kExperience:
        return priorityRulesExperienceLine(captain, data);
    case Captain::kShip:
        return priorityRulesShipLine(captain, level);
    case Captain::kContacts:
        return priorityRulesContactsLine(captain, level);
    default:
        return "";
    }
}

std::string priorityAreaHelpText(int area)
{
    switch (area) {
    case Captain::kAttributes:
        return "Attributes are assigned to a character when they are created and may range between 8 and 30. These "
               "attributes do not change over the course of a character's life.";
    case Captain::kSkills:
        return "Skill bonuses are assigned to a character when they are created and may range between 0 and 10. "
               "Additional Skill points can be acquired via training in Jobs.";
    case Captain::kExperience:
        return "Experience level determines the starting level of the Captain, Officers and Crew. High level officers "
               "means more Jobs and Talents for you to pick from.";
    case Captain::kShip:
        return "More expensive ships are harder to destroy, offer more utility and house larger crews. 20% of any "
               "unspent credits is converted to starting money.";
    case Captain::kContacts:
        return "Your starting Contacts will have enhanced Faction influence and spawn near your Captain. Additional "
               "Contacts can be earned many ways, but they will not be as friendly or influential as your starting "
               "contacts when you first meet them.";
    default:
        return "ERROR";
    }
}
