/*
 * Works out what a ship component does for a played orbital card and what that costs the
 * component. componentTypeFor picks the kind of component from the card's id and turns, and
 * applyComponent then changes the card's amounts in place and returns the line to show with the
 * wear taken. The wear is only reported here: adding it to a component's damage, with the cap, is
 * a separate step through wornDamage. The functions keep no state between calls, and chance comes
 * in as a die function or a random value.
 */
#include "orbitops/KVOrbitBonuses.h"

#include <algorithm>
#include <cstdio>

#include "models/crew/KVEExplorerResultModel.h"
#include "rules/KVTextFormat.h"

namespace {

// Joined to a head before formatting, so its single %d takes the last argument, the wear. The
// leading space parts the two sentences.
constexpr const char* kOrbitWearTail =
    " The component suffered %d%% Damage and will need to be repaired at a Starport.";

std::string orbitBonusLine(const std::string& head, int a, int b, int c)
{
    const std::string format = head + kOrbitWearTail;
    return formatText(format.c_str(), a, b, c);
}

// Fills the first %s only and leaves %d and %% for the later formatting pass. Percent signs in the
// name are doubled because the result is itself used as a format: "X%" goes in as "X%%" and prints
// as "X%".
std::string orbitNamed(const char* format, const std::string& name)
{
    // The component's name is data: it goes in as an argument, never as a
    // format.
    std::string head = format;
    const std::size_t at = head.find("%s");
    if (at != std::string::npos) {
        std::string escaped;
        for (char ch : name) {
            escaped += ch;
            if (ch == '%') {
                escaped += '%';
            }
        }
        head.replace(at, 2, escaped);
    }
    return head;
}

bool orbitIn(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

struct OrbitCrewFactors {
    double damage;
    double hits;
    int shown;
};

// The first two factors scale value2 and value3, and `shown` is the percentage printed. At grade
// 3, a value2 of 50 becomes 33 and 8 hits become 6. A grade without an entry gets factors of 1.0,
// which leave both amounts as they were.
OrbitCrewFactors orbitCrewFactors(int grade, bool spacewalk)
{
    switch (grade) {
    case 1: return {0.8, 1.0, 20};
    case 2: return {0.75, 1.0, 25};
    case 3: return {0.66, 0.8, 33};
    case 4:
        if (spacewalk) {
            return {0.76, 0.7, 45};
        }
        break;
    default: break;
    }
    return {1.0, 1.0, 1};
}

}  // namespace

namespace orbitbonus {

// The id lists come before the turn test, so card 10 gets crew protection even when it costs 6
// turns. Cards 17 and 65 never get the turn saver, however long they take.
int componentTypeFor(int cardId, int turnsSpent)
{
    if (orbitIn(cardId, {10, 11, 12})) return kCrewProtection;
    if (orbitIn(cardId, {62, 63, 64})) return kSpacewalkGear;
    if (orbitIn(cardId, {13, 14, 15})) return kShipShield;
    if (orbitIn(cardId, {24, 25, 26, 56, 57, 94})) return kSignalArray;
    if (orbitIn(cardId, {58, 59, 60, 116})) return kSalvageBay;
    if (turnsSpent > 4 && cardId != 17 && cardId != 65) return kSpacewalkGear;
    return 0;
}

bool isSpacewalk(int cardId) { return orbitIn(cardId, {62, 63, 64}); }

// Damage 95 with wear 10 gives 100, not 105.
int wornDamage(int damage, int wear) { return std::min(kMaxComponentDamage, damage + wear); }

Outcome applyComponent(int componentType, const Component& component, int strain, KVEExplorerResultModel* card,
                       const std::function<int(int)>& rollDie)
{
    Outcome out;
    const int cardId = card->getId();
    // A spacewalk is guarded by spacewalking gear by its own table; crew
    // protection guards the crew danger cards, and a spacewalk too when the
    // ship has no working gear, by the crew table.
    const bool spacewalk = orbitIn(cardId, {62, 63, 64}) && componentType == kSpacewalkGear;
    const bool crewDanger = orbitIn(cardId, {10, 11, 12, 62, 63, 64}) && componentType == kCrewProtection;
    if (crewDanger || spacewalk) {
        const OrbitCrewFactors f = orbitCrewFactors(component.grade, spacewalk);
        // Read before the setter below overwrites it, since the hits saved are the difference
        // between the old and the new value.
        const int hitsBefore = card->getValue3();
        card->setValue2(static_cast<int>(card->getValue2() * f.damage));
        card->setValue3(static_cast<int>(hitsBefore * f.hits));
        const int saved = hitsBefore - card->getValue3();
        // The two lines take different numbers of arguments. Grades 1 and 2 keep the hits at
        // factor 1.0, so nothing is saved and the shorter line is used; 5 hits at grade 3 become
        // 4, which saves 1.
        if (saved > 0) {
            out.line = orbitBonusLine(orbitNamed("Our %s component protected crew from harm, outright saving %d crew and "
                                                 "reducing remaining crew damage by %d%%.",
                                                 component.name),
                                      saved, f.shown, strain);
        } else {
            const std::string head =
                orbitNamed("Our %s component protected crew from harm, reducing crew damage by %d%%.", component.name);
            char text[512];
            std::snprintf(text, sizeof text, (head + kOrbitWearTail).c_str(), f.shown, strain);
            out.line = text;
        }
        out.componentWear = strain;
        return out;
    }
    // Spacewalk cards helped by spacewalking gear have already returned above, so the gear case
    // below is reached only as the turn saver.
    switch (componentType) {
    case kShipShield: {
        float factor = 1.0f;
        int shown = 1;
        switch (component.grade) {
        case 1: factor = 0.8f; shown = 20; break;
        case 2: factor = 0.75f; shown = 25; break;
        case 3: factor = 0.6f; shown = 40; break;
        default: break;
        }
        int wear = strain;
        // A `shown` of 1 marks a grade without an entry: value6 stays as it is and the wear is the
        // strain alone.
        if (shown != 1) {
            card->setValue6(static_cast<int>(static_cast<float>(card->getValue6()) * factor));
            // Uses value6 after the reduction, so the shield takes what still gets through. At
            // grade 2 a value6 of 40 drops to 30, and with strain 5 the wear is 35.
            wear += card->getValue6();
        }
        const std::string head =
            orbitNamed("Our %s component shielded our ship from damage, reducing total damage by %d%%.", component.name);
        char text[512];
        std::snprintf(text, sizeof text, (head + kOrbitWearTail).c_str(), shown, wear);
        out.line = text;
        out.componentWear = wear;
        return out;
    }
    case kSignalArray: {
        // Whole-number halving: strain 7 wears the array by 3, or by 6 at grade 5.
        int wear = strain / 2;
        float bonus = 0.0f;
        switch (component.grade) {
        case 1: bonus = 0.10f; break;
        case 2: bonus = 0.20f; break;
        case 3: bonus = 0.25f; break;
        case 4: bonus = 0.33f; break;
        case 5:
            bonus = 0.42f;
            wear += 3;
            break;
        default: break;
        }
        // The fraction is dropped: 10 records at grade 3 make 12.5, stored as 12.
        card->setValue8(static_cast<int>(static_cast<float>(card->getValue8()) * (1.0f + bonus)));
        const int shown = static_cast<int>(bonus * 100.0f);
        const std::string head =
            orbitNamed("Our %s component helped us collect %d%% additional Intel Records.", component.name);
        char text[512];
        std::snprintf(text, sizeof text, (head + kOrbitWearTail).c_str(), shown, wear);
        out.line = text;
        out.componentWear = wear;
        return out;
    }
    case kSalvageBay: {
        float bonus = 0.0f;
        switch (component.grade) {
        case 1: bonus = 0.15f; break;
        case 2: bonus = 0.25f; break;
        case 3: bonus = 0.35f; break;
        case 4: bonus = 0.49f; break;
        case 5: bonus = 0.54f; break;
        default: break;
        }
        card->setAmount(static_cast<int>(static_cast<float>(card->getAmount()) * (1.0f + bonus)));
        const int shown = static_cast<int>(bonus * 100.0f);
        const std::string head =
            orbitNamed("Our %s component helped us collect %d%% additional Credits in Salvage.", component.name);
        char text[512];
        std::snprintf(text, sizeof text, (head + kOrbitWearTail).c_str(), shown, strain);
        out.line = text;
        out.componentWear = strain;
        return out;
    }
    case kSpacewalkGear: {
        const int turns = card->getRunningAmount();
        const int saved = rollDie(turns);
        // At least one turn is left, even when the die rolls the card's full number of turns.
        card->setRunningAmount(std::max(turns - saved, 1));
        const std::string head = orbitNamed("Our %s component helped us save %d Turns.", component.name);
        char text[512];
        std::snprintf(text, sizeof text, (head + kOrbitWearTail).c_str(), saved, saved);
        out.line = text;
        out.componentWear = saved;
        return out;
    }
    default: return out;
    }
}

// Damages of {1, 40, 5, 30} with skill 10 repair index 1 from 40 to 30 and index 2 from 5 to 0.
// Index 0 is passed over without using up a repair, and index 3 is not reached because two repairs
// are already listed.
std::vector<Repair> junkerRepairs(const std::vector<int>& damages, int repairSkill)
{
    std::vector<Repair> repairs;
    for (std::size_t i = 0; i < damages.size() && repairs.size() < 2; ++i) {
        if (damages[i] <= 1) {
            continue;
        }
        Repair r;
        r.index = static_cast<int>(i);
        r.repaired = std::min(std::max(repairSkill, 0), damages[i]);
        r.damageAfter = std::max(damages[i] - repairSkill, 0);
        repairs.push_back(r);
    }
    return repairs;
}

// Needs a random value of zero or more, as the remainder of a negative odd number is -1.
int protectorBonus(int gain, int randomValue) { return gain >= 0 ? 3 + randomValue % 2 : 0; }

// Gives 23 to 32 for a random value of zero or more; 57 gives 30.
int cardResourceId(int randomValue) { return randomValue % 10 + 23; }

int rareResourceId(int randomValue) { return randomValue % 9 + 51; }

// The weights do not add up to the same total for each type: type 1 comes to 60 and type 2 to 100.
// A roller has to sum the list it gets rather than assume 100.
std::vector<std::pair<int, int>> planetResourceWeights(int planetType)
{
    switch (planetType) {
    case 1: return {{11, 20}, {4, 20}, {5, 10}, {14, 10}};
    case 2:
    case 3: return {{17, 40}, {8, 30}, {11, 20}, {14, 10}};
    case 4:
    case 5: return {{12, 40}, {1, 40}, {15, 40}, {17, 40}, {16, 20}};
    case 6:
    case 7: return {{12, 40}, {16, 20}, {1, 20}, {4, 10}};
    case 8:
    case 9: return {{12, 40}, {1, 40}, {16, 30}, {3, 10}, {4, 10}, {5, 10}};
    case 10:
    case 11: return {{16, 40}, {5, 40}, {7, 10}, {10, 10}, {11, 20}, {14, 10}};
    case 12: return {{18, 40}, {14, 40}, {5, 40}, {7, 10}, {10, 10}, {11, 10}};
    default: return {};
    }
}

}  // namespace orbitbonus
