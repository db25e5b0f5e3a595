// The choice of a procedural mission: candidate types weighed by the
// contact's preferences, the request, the era and the mission's scale.
#include "missions/KVMissionFactory.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "models/static/KVEMissionConfigModel.h"
#include "models/story/KVEGameStateModel.h"
#include "rules/KVEWeightedRoller.h"
#include "storyengine/KVTurnStoryHost.h"

namespace {

// The working copy of the contact's preferences, with the request's
// general, salvage, conflict and era factors.
struct Prefs {
    // These ten act as multipliers, so one of them at 0 wipes out the formulas it appears in.
    // buildRandomMission fills the struct by position, so moving a field without moving its
    // argument silently swaps two preferences.
    float illicit, combat, smuggling, lawful, military, bounty, radev, xeno, mystery, science;
    // The formulas mostly add these together before multiplying, so a 0 here only drops one term
    // unless it stands alone. combatI and militaryI are separate from combat and military above;
    // type 300, for one, weighs (militaryI + combatI) * combat.
    float cargo, passenger, captive, trade, stockpile, militaryI, espionage, exploration, hunting, diplomacy,
        political, supply, covert, manhunt, combatI, medical;
    // Switches that the positional fill leaves at these defaults. g multiplies the ordinary
    // formulas, s those of types 440 to 446, c type 712, and e types 640 to 642. A type whose
    // switch is 0 gets weight 0 from its formula, whatever the contact prefers.
    float g = 1.0f, s = 0.0f, c = 0.0f, e = 0.0f;
};

// Doubles, drops the fraction, then caps: 1.25 becomes 2, 2 becomes 4 and 3 becomes 5. There is no
// floor, so -1 gives -2, and a value already above 5 comes back as 5, lower than it went in.
float doubledAtMost5(float v)
{
    const int doubled = static_cast<int>(v * 2.0f);
    return static_cast<float>(std::min(doubled, 5));
}

using Weight = std::function<float(const Prefs&)>;
using Entry = std::pair<std::vector<int>, Weight>;

void write(KVEWeightedRoller* roller, const std::vector<int>& order, const std::vector<Entry>& formulas,
           const Prefs& p)
{
    // The first entry that names a type decides its weight, and the break keeps a second one from
    // being read. A type without an entry is passed over, with no setWeight call.
    for (int type : order) {
        for (const Entry& entry : formulas) {
            if (std::find(entry.first.begin(), entry.first.end(), type) != entry.first.end()) {
                // The fraction is cut off, not rounded: in era 2, militaryI, combatI and combat of
                // 1 each give type 300 (1 + 0.5) * 0.5 = 0.75, which counts as 0.
                roller->setWeight(type, static_cast<int>(entry.second(p)));
                break;
            }
        }
    }
}

// Built on the first call and shared afterwards. The lambdas capture nothing and read the Prefs
// handed to them, so one table serves every request. A new type also has to go into kT3Order,
// since write visits only the types listed there.
const std::vector<Entry>& listT3Formulas()
{
    static const std::vector<Entry> formulas = {
        {{611}, [](const Prefs& p) { return (p.stockpile + p.exploration) * p.mystery * p.g; }},
        {{340}, [](const Prefs& p) { return (p.trade + p.hunting + p.combatI) * p.xeno * p.g; }},
        {{341}, [](const Prefs& p) { return (p.trade + p.exploration + p.combatI) * p.xeno * p.g; }},
        {{320}, [](const Prefs& p) { return p.trade * p.radev * p.illicit * p.g; }},
        {{628, 623, 627, 622}, [](const Prefs& p) { return p.trade * p.lawful * p.g; }},
        {{609, 610}, [](const Prefs& p) { return (p.stockpile + p.covert) * p.illicit * p.g; }},
        {{700}, [](const Prefs& p) { return (p.exploration + p.political) * p.xeno * p.science * p.g; }},
        {{706}, [](const Prefs& p) { return (p.exploration + p.political) * p.xeno * p.lawful * p.science * p.g; }},
        {{701}, [](const Prefs& p) { return (p.passenger + p.exploration) * p.xeno * p.illicit * p.science * p.g; }},
        {{704}, [](const Prefs& p) { return (p.passenger + p.exploration) * p.xeno * p.lawful * p.science * p.g; }},
        {{441, 446}, [](const Prefs& p) { return (p.exploration + p.covert) * p.s; }},
        {{442}, [](const Prefs& p) { return (p.cargo + p.exploration + p.covert) * p.illicit * p.s; }},
        {{440, 443, 444}, [](const Prefs& p) { return (p.exploration + p.combatI) * p.combat * p.s; }},
        {{445}, [](const Prefs& p) { return (p.captive + p.exploration + p.manhunt) * p.combat * p.s; }},
        {{710, 711, 718}, [](const Prefs& p) { return 2.0f * p.espionage * p.illicit * p.g; }},
        {{714}, [](const Prefs& p) { return 2.0f * p.espionage * p.lawful * p.g; }},
        {{716},
         [](const Prefs& p) {
             return (p.captive + 2.0f * p.espionage + p.political) * p.combat * p.illicit * p.g;
         }},
        {{712}, [](const Prefs& p) { return 2.0f * p.espionage * p.illicit * p.c * p.g; }},
        {{100, 103}, [](const Prefs& p) { return (p.hunting + p.combatI) * p.lawful * p.combat * p.g; }},
        {{101, 105}, [](const Prefs& p) { return p.hunting * p.lawful * p.combat * p.g; }},
        {{102}, [](const Prefs&) { return 0.0f; }},
        {{104}, [](const Prefs& p) { return (p.hunting + p.manhunt) * p.lawful * p.combat * p.g; }},
        {{106}, [](const Prefs& p) { return (p.hunting + p.manhunt) * p.combat * p.illicit * p.lawful * p.g; }},
        {{205}, [](const Prefs& p) { return (p.captive + p.espionage + p.manhunt) * p.combat * p.bounty * p.g; }},
        {{206}, [](const Prefs& p) { return (p.cargo + p.espionage + p.combatI) * p.combat * p.illicit * p.g; }},
        {{302, 303}, [](const Prefs& p) { return (p.captive + p.militaryI + p.manhunt) * p.combat * p.g; }},
        {{304}, [](const Prefs& p) { return (p.captive + p.militaryI + p.manhunt) * p.combat * p.illicit * p.g; }},
        {{300}, [](const Prefs& p) { return (p.militaryI + p.combatI) * p.combat * p.g; }},
        {{307}, [](const Prefs& p) { return (p.passenger + p.militaryI + p.combatI) * p.combat * p.illicit * p.g; }},
        {{580, 581}, [](const Prefs& p) { return (p.captive + p.manhunt + p.combatI) * p.combat * p.bounty * p.g; }},
        {{508, 507}, [](const Prefs& p) { return (p.passenger + p.political + p.diplomacy) * p.lawful * p.g; }},
    };
    return formulas;
}

const std::vector<Entry>& listT2Formulas()
{
    static const std::vector<Entry> formulas = [] {
        std::vector<Entry> f = {
            {{626, 621, 625, 620}, [](const Prefs& p) { return p.trade * p.lawful * p.g; }},
            {{1}, [](const Prefs& p) { return p.political * p.lawful * p.g; }},
            {{7}, [](const Prefs& p) { return (p.cargo + p.covert) * p.smuggling * p.illicit * p.g; }},
            {{8, 9}, [](const Prefs& p) { return p.cargo * p.lawful * p.g; }},
            {{10, 12}, [](const Prefs& p) { return (p.cargo + p.covert) * p.illicit * p.g; }},
            {{11}, [](const Prefs& p) { return (p.cargo + p.covert) * p.smuggling * p.illicit * p.lawful * p.g; }},
            {{13, 14}, [](const Prefs& p) { return (p.cargo + p.political) * p.g; }},
            {{20}, [](const Prefs& p) { return p.passenger * p.lawful * p.g; }},
            {{21}, [](const Prefs& p) { return p.passenger * p.g; }},
            {{22, 23, 24, 25}, [](const Prefs& p) { return (p.passenger + p.covert) * p.illicit * p.g; }},
            {{26, 27}, [](const Prefs& p) { return (p.passenger + p.political) * p.g; }},
            {{122, 123, 125}, [](const Prefs&) { return 0.0f; }},
            {{40, 405, 406, 407}, [](const Prefs& p) { return p.exploration * p.g; }},
            {{200, 207}, [](const Prefs& p) { return (p.cargo + p.espionage) * p.illicit * p.g; }},
            {{201, 204}, [](const Prefs& p) { return (p.passenger + p.espionage) * p.illicit * p.g; }},
            {{202}, [](const Prefs& p) { return (p.passenger + p.espionage + p.combatI) * p.combat * p.g; }},
            {{203}, [](const Prefs& p) { return p.espionage * p.illicit * p.g; }},
            {{301, 305}, [](const Prefs& p) { return p.militaryI * p.combat * p.g; }},
            {{306}, [](const Prefs& p) { return (p.cargo + p.militaryI) * p.combat * p.g; }},
            {{400}, [](const Prefs& p) { return (p.cargo + p.exploration) * p.g; }},
            {{401}, [](const Prefs& p) { return (p.cargo + p.exploration) * p.illicit * p.g; }},
            {{402, 409}, [](const Prefs& p) { return (p.passenger + p.exploration + p.covert) * p.illicit * p.g; }},
            {{403}, [](const Prefs& p) { return (p.captive + p.exploration + p.manhunt) * p.combat * p.g; }},
            {{404}, [](const Prefs& p) { return (p.cargo + p.exploration + p.covert) * p.illicit * p.g; }},
            {{408}, [](const Prefs& p) { return (p.exploration + p.combatI) * p.combat * p.g; }},
            {{410}, [](const Prefs& p) { return (p.exploration + p.political) * p.g; }},
            {{411}, [](const Prefs& p) { return (2.0f * p.medical + p.cargo + p.exploration) * p.lawful * p.g; }},
            {{412}, [](const Prefs& p) { return (2.0f * p.medical + p.exploration) * p.lawful * p.g; }},
            {{413}, [](const Prefs& p) { return (p.exploration + p.medical) * p.lawful * p.g; }},
            {{414}, [](const Prefs& p) { return (p.passenger + p.exploration + p.medical) * p.lawful * p.g; }},
            {{124}, [](const Prefs& p) { return (p.passenger + p.diplomacy) * p.g; }},
            {{500, 501}, [](const Prefs& p) { return p.diplomacy * p.g; }},
            {{503, 504, 505}, [](const Prefs& p) { return (p.passenger + p.diplomacy) * p.g; }},
            {{506}, [](const Prefs& p) { return (p.cargo + p.diplomacy) * p.g; }},
            {{550, 551}, [](const Prefs& p) { return p.captive * p.lawful * p.bounty * p.g; }},
            {{552}, [](const Prefs& p) { return (p.captive + p.political) * p.bounty * p.g; }},
            {{553}, [](const Prefs& p) { return (p.captive + p.espionage + p.covert) * p.illicit * p.g; }},
            {{600, 601}, [](const Prefs& p) { return (p.stockpile + p.covert) * p.combat * p.illicit * p.g; }},
            {{602, 608}, [](const Prefs& p) { return (p.stockpile + p.exploration) * p.g; }},
            {{603, 604, 606, 607}, [](const Prefs& p) { return (p.stockpile + p.covert) * p.illicit * p.g; }},
            {{640},
             [](const Prefs& p) {
                 // With e at 2, stockpile 2, supply 1, covert 2, medical 0, lawful 1 and illicit
                 // 2, this is (6 + 1 + 2 + 0) * 1 * 2 * 2 = 36. Outside era 3 e is 0, and so is
                 // the result.
                 return (3.0f * p.stockpile + p.supply + p.covert + p.medical) * p.lawful * p.illicit * p.e * p.g;
             }},
            {{641, 642},
             [](const Prefs& p) { return (3.0f * p.trade + p.supply + p.medical) * p.lawful * p.e * p.g; }},
        };
        // The types both lists name weigh alike in both.
        for (const Entry& shared : listT3Formulas()) {
            // Ids are taken one by one because an entry can name shared and unshared types
            // together: {710, 711, 718} hands over 710 alone. Copying the lambda means a change to
            // the T3 formula reaches this list too.
            for (int type : shared.first) {
                if (type >= 440 && type <= 446) {
                    f.push_back({{type}, shared.second});
                } else if (type == 700 || type == 706 || type == 710 || type == 714) {
                    f.push_back({{type}, shared.second});
                }
            }
        }
        return f;
    }();
    return formulas;
}

const std::vector<int> kT3Order = {611, 340, 341, 320, 628, 623, 627, 622, 609, 610, 700, 706, 701, 704, 441,
                                   442, 440, 446, 443, 444, 445, 710, 714, 711, 716, 718, 712, 100, 101, 102,
                                   103, 104, 105, 106, 205, 206, 302, 303, 304, 300, 307, 580, 581, 508, 507};
// Types 440 to 446, 700, 706, 710 and 714 stand in both orders. At tiers 3 and 4 they are written
// twice, from the same formulas and the same Prefs, so both passes give the same number.
const std::vector<int> kT2Order = {626, 621, 625, 620, 1,   7,   8,   9,   10,  11,  12,  13,  14,  20,  21,  22,
                                   23,  24,  25,  26,  27,  122, 123, 125, 710, 714, 700, 706, 441, 442, 440, 446,
                                   443, 444, 445, 40,  200, 201, 202, 203, 204, 207, 301, 305, 306, 400, 401, 402,
                                   403, 404, 405, 406, 408, 409, 410, 407, 411, 412, 413, 414, 124, 500, 501, 503,
                                   504, 505, 506, 550, 551, 552, 553, 600, 601, 602, 603, 604, 606, 607, 608, 640,
                                   641, 642};

// These are the codes of the configuration rows, numbered apart from the missionWeight families:
// code 6 is radev, while family 6 fills bounty. An unknown code returns 1, which leaves a product
// unchanged.
float factorOfCode(const Prefs& p, int code)
{
    switch (code) {
    case 2: return p.illicit;
    case 3: return p.combat;
    case 4: return p.smuggling;
    case 5: return p.lawful;
    case 6: return p.radev;
    case 7: return p.xeno;
    case 8: return p.mystery;
    case 9: return p.science;
    case 10: return p.military;
    case 11: return p.bounty;
    default: return 1.0f;
    }
}

// The additive counterpart of factorOfCode, so an unknown code returns 0, which leaves a sum
// unchanged.
float interestOfCode(const Prefs& p, int code)
{
    switch (code) {
    case 100: return p.cargo;
    case 101: return p.passenger;
    case 102: case 104: return p.captive;
    case 103: return p.trade;
    case 105: return p.militaryI;
    case 106: return p.espionage;
    case 107: return p.exploration;
    case 108: return p.hunting;
    case 109: return p.political;
    case 110: return p.diplomacy;
    case 111: return p.supply;
    case 112: return p.covert;
    case 113: return p.manhunt;
    case 114: return p.combatI;
    case 115: return p.medical;
    default: return 0.0f;
    }
}

}  // namespace

// Loads the preferences, scales them for the request and the era, turns them into weights by tier,
// rolls a type and hands it to a builder. Scaling must be finished before the tier switch, because
// the weights are computed there and then. m_contact and m_mission are used without a null check
// and must be set beforehand; m_conflict may be null.
void KVMissionFactory::buildRandomMission()
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    const auto w = [this](int family) { return static_cast<float>(missionWeight(family)); };
    // The arguments follow the field order of Prefs, not the family numbers, which is why 23, 24,
    // 26 and 27 come before 7. Only military is held at 0 or above; the others go in as
    // missionWeight returns them.
    Prefs p{w(1),  w(2),  w(3),  w(4),  std::max(w(5), 0.0f), w(6),  w(23), w(24), w(26),
            w(27), w(7),  w(8),  w(9),  w(10), w(11),         w(12), w(13), w(14), w(15),
            w(16), w(17), w(18), w(19), w(20), w(21),         w(22)};
    int forced = -1;

    const int kind = m_missionKind < 0 ? -m_missionKind : m_missionKind;
    // A conflict request without a conflict object gets no conflict scaling: c stays 0, which
    // keeps type 712 at weight 0, and g stays 1.
    if (kind == kKindConflict && m_conflict != nullptr) {
        p.c = 1.0f;
        switch (m_conflict->getConflictType()) {
        case 1:
            p.militaryI *= 2; p.hunting *= 2; p.diplomacy *= 2; p.political *= 2;
            break;
        case 2:
            p.militaryI = doubledAtMost5(p.militaryI); p.hunting *= 2; p.diplomacy *= 2; p.political *= 2;
            p.trade *= 2; p.stockpile *= 2;
            break;
        case 3:
            // lawful at 0 takes out every formula that multiplies by it, among them the deliveries
            // 620 to 629, so preferences give those types no weight during such a conflict.
            p.espionage *= 3; p.illicit *= 2; p.manhunt *= 2; p.lawful = 0; p.political *= 2; p.stockpile *= 2;
            p.bounty *= 2; p.military *= 2;
            break;
        case 4:
            // The 2.5 may leave a fraction, which survives until the finished weight is cut to a
            // whole number. No formula in the two lists reads military, so its factor of 5 shows
            // only in configuration rows with code 10.
            p.combat *= 3; p.hunting *= 2; p.combatI *= 3; p.bounty *= 2; p.militaryI *= 2.5f; p.lawful = 0;
            p.military *= 5;
            break;
        case 5:
            p.combat = 0; p.combatI = 0; p.manhunt = 0; p.lawful = doubledAtMost5(p.lawful);
            p.diplomacy = doubledAtMost5(p.diplomacy); p.hunting *= 2;
            break;
        case 6:
            // Adding 1 instead of doubling lifts a trade preference of 0 to 1, so deliveries can
            // gain weight even for a contact with no taste for trade, as long as lawful is above
            // 0.
            p.trade += 1; p.combat = 0; p.combatI = 0; p.manhunt = 0; p.lawful = doubledAtMost5(p.lawful);
            p.supply = doubledAtMost5(p.supply); p.hunting *= 2;
            break;
        case 7:
            p.combat *= 2; p.combatI *= 3; p.manhunt = 0; p.lawful = 0; p.bounty *= 5;
            break;
        default:
            break;
        }
    } else if (kind == kKindPlanetRumor) {
        // With s on and g off, types 440 to 446 are the only ones whose formulas can still give
        // weight. The fixed weights of tier 1 and the configuration rows of tiers 3 and 4 do not
        // multiply by g, so they stay in the roll.
        p.s = 1.0f;
        p.g = 0.0f;
    }
    // Era factors come on top of the conflict's: espionage 2 becomes 6 in conflict type 3 and then
    // 12 in era 1. The cap of doubledAtMost5 is not applied again, so a diplomacy held at 5 can
    // leave here as 10.
    switch (currentEra()) {
    case 1:
        p.diplomacy *= 2; p.espionage *= 2; p.political *= 2;
        break;
    case 2:
        p.combat *= 0.5f; p.combatI *= 0.5f; p.manhunt *= 0.5f; p.illicit *= 2; p.espionage *= 2; p.political *= 2;
        p.covert *= 2;
        break;
    case 3:
        p.combatI *= 0.5f; p.illicit *= 2; p.trade *= 2; p.covert *= 2; p.stockpile *= 2; p.e = 2;
        break;
    case 4:
        p.combatI *= 0.5f; p.illicit *= 2; p.trade *= 2; p.covert *= 3; p.stockpile *= 2;
        break;
    default:
        break;
    }

    sg::SGArray* configRows = getDataDb()->readMissionConfigsByOption1(3);
    // A row with -1 in option 2 makes its group the forced type; if several have it, the last one
    // wins. Tiers 1 and 2 run only this scan, so there the other rows add no weights.
    const auto forcedScan = [&] {
        for (unsigned int i = 0; configRows != nullptr && i < configRows->count(); ++i) {
            auto* row = static_cast<KVEMissionConfigModel*>(configRows->objectAtIndex(i));
            if (row->getOption2() == -1) {
                forced = row->getGroupId();
            }
        }
    };
    const auto configured = [&] {
        for (unsigned int i = 0; configRows != nullptr && i < configRows->count(); ++i) {
            auto* row = static_cast<KVEMissionConfigModel*>(configRows->objectAtIndex(i));
            if (row->getOption2() == -1) {
                forced = row->getGroupId();
            }
            // Both start at 1, so a row with only factors weighs their product and a row with no
            // usable codes weighs 1. Codes 3, 103 and 100 with combat 2, trade 3 and cargo 1 give
            // (1 + 3 + 1) * 2 = 10. The range tests sort the codes, so the options may hold them
            // in any order.
            float product = 1.0f;
            float sum = 1.0f;
            for (int code : {row->getOption2(), row->getOption3(), row->getOption4(), row->getOption5(),
                             row->getOption6()}) {
                if (code >= 2 && code <= 11) {
                    product *= factorOfCode(p, code);
                } else if (code >= 100 && code <= 115) {
                    sum += interestOfCode(p, code);
                }
            }
            roller->setWeight(row->getGroupId(), static_cast<int>(sum * product));
        }
    };
    const auto t1 = [&] {
        for (const auto& [type, weight] : std::vector<std::pair<int, int>>{{8, 10}, {9, 10}, {620, 5}, {20, 5}, {21, 5}}) {
            roller->setWeight(type, weight);
        }
    };
    const auto t2 = [&] { write(roller, kT2Order, listT2Formulas(), p); };
    const auto t3 = [&] { write(roller, kT3Order, listT3Formulas(), p); };
    const auto t4 = [&] {
        for (int type : {629, 624}) {
            roller->setWeight(type, static_cast<int>(p.trade * p.lawful * p.g));
        }
    };
    // At tiers 3 and 4 the configuration rows are weighed before t2, so for a group id that is
    // also in kT2Order the formula's setWeight call comes after the row's. Any other tier writes
    // no weights and scans for no forced row.
    switch (m_missionTier) {
    case 1: t1(); forcedScan(); break;
    case 2: t2(); forcedScan(); break;
    case 3: t3(); configured(); t2(); break;
    case 4: t4(); t3(); configured(); t2(); break;
    default: break;
    }
    // An id of -1 means that state 25 does not exist. This has to stay below the switch, because
    // t3 is what gives 508 its weight.
    if (getGameDb()->readGameState(25)->getId() == -1) {
        roller->setWeight(508, 0);
    }
    if (m_contact->getFactionId() == 12) {
        roller->setWeight(508, 0);
    }
    // This contact starts over with a fresh roller, which drops all weights gathered above and
    // leaves four types. A forced type still beats it.
    if (m_contact->getStoryContactId() == 9037) {
        roller = KVEWeightedRoller::create();
        roller->setWeight(340, 10);
        roller->setWeight(341, 8);
        roller->setWeight(706, 4);
        roller->setWeight(714, 3);
    }
    int type = roller->roll();
    if (forced != -1) {
        type = forced;
    }
    // A 0 would otherwise fall through to the Secret Message; 9 leads to buildCargoMission unless
    // group 9 has a header row.
    if (type == 0) {
        type = 9;
    }
    m_mission->setMissionType(type);

    // A header row of kind 2 takes precedence over the builders below, even for a type that has
    // one. replacePlaceholders then stores the type as its negative, so 8 ends up as -8. A null
    // result and an id of -1 both count as no header.
    KVEMissionConfigModel* header = getDataDb()->readMissionConfigByGroupAndOption(type, 2);
    if (header != nullptr && header->getId() != -1) {
        replacePlaceholders(type, 2);
        return;
    }
    // The first matching range wins. Types that fit none, such as 1, 502, 605 or 713, end in the
    // last branch, as does a configured group id outside these ranges that has no header.
    if (type >= 7 && type <= 14) {
        buildCargoMission(type);
    } else if (type >= 20 && type <= 27) {
        buildPassengerMission(type);
    } else if (type >= 620 && type <= 629) {
        buildDeliveryMission(type);
    } else if (type >= 100 && type <= 106) {
        buildPatrolMission(type);
    } else if (type >= 200 && type <= 207) {
        buildEspionageMission(type);
    } else if (type >= 301 && type <= 307) {
        buildRaidMission(type);
    } else if (type >= 500 && type <= 508 && type != 502) {
        buildNegotiationMission(type);
    } else if (type == 124) {
        buildDiplomaticTour();
    } else if (type == 400 || type == 401 || (type >= 404 && type <= 406) || (type >= 410 && type <= 412)) {
        buildWildernessMission(type);
    } else if (type == 402 || type == 403 || (type >= 407 && type <= 409) || type == 413 || type == 414) {
        buildWildernessHuntMission(type);
    } else if (type >= 440 && type <= 446) {
        buildSalvageMission(type);
    } else if (type == 300 || type == 320 || type == 340 || type == 341) {
        buildStrikeMission(type);
    } else if (type >= 550 && type <= 553) {
        buildPrisonerMission(type);
    } else if (type >= 580 && type <= 585) {
        // Only 580 and 581 have formulas; 582 to 585 can arrive here through a configuration row.
        buildFugitiveMission(type);
    } else if (type >= 640 && type <= 642) {
        buildMedicineMission(type);
    } else if ((type >= 600 && type <= 604) || (type >= 606 && type <= 611)) {
        buildStockpileMission(type);
    } else if (type >= 700 && type <= 706) {
        buildScienceIntelMission(type);
    } else if ((type >= 710 && type <= 712) || (type >= 714 && type <= 718)) {
        buildIntelGatheringMission(type);
    } else if (type == 40) {
        buildWildernessConspiracy();
    } else {
        // Every family whose own missions are not written yet runs the
        // Secret Message.
        buildSecretMessage();
    }
}
