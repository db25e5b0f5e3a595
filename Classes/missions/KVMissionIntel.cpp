// Intelligence gathering: Intel records collected for the contact, sized by
// the captain's level, with a prisoner or a spying run for some types.
#include "missions/KVMissionFactory.h"

#include <algorithm>
#include <stdexcept>

#include "db/gamedb/MissionSteps.h"
#include "missions/KVMissionText.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"

namespace {

// Builds an intelligence mission from a numeric type: it puts the start zone on the route, rolls
// the number of Intel records wanted from the captain's level, and adds a gathering step whose pay
// grows with that number. IntelSize holds the roll sizes, ConflictIntel the wording for one
// conflict type. Wide types 710 and 714 and conflict type 712 are complete after that step and
// return early. The remaining types share one targeted step, and some then extend the route with
// further zones, segments and steps. Texts read the last zone of the route, so a leg must be added
// before the text that names it.
struct IntelSize {
    // Integer divisor for the captain's level before the first roll: 1 keeps the whole level, 2
    // halves it rounding down, so level 25 rolls on 12.
    int divisor;
    // Counts twice, once as a die size and once as a flat bonus: a base of 4 adds rollDie(4) and
    // then 4 more.
    int base;
    // Size of the extra die for levels from 31 up. It replaces the two smaller extra dice rather
    // than adding to them.
    int above30;
    int above20;
    int above10;
};

// Segment title and lead text of a conflict's intel, by conflict type.
struct ConflictIntel {
    // Heads the gathering segment; the mission itself is titled after the conflict's name instead.
    const char* title;
    // Full sentence placed in front of the mission description. Both members point at string
    // literals, so copying the struct is cheap and the pointers stay valid.
    const char* lead;
};

// Indexed by conflict type minus one, so the order of the rows carries meaning. A new row at the
// end also needs the upper bound of 7 raised where the table is read.
constexpr ConflictIntel kConflictIntel[] = {
    {"Embargo Intel", "Fortunes are made and lost in messy Trade Bans by making the right trade at the right time."},
    {"Commercial Espionage",
     "Trade Wars are destructive affairs, wreaking havoc on merchant fleets and system economies alike. The right "
     "intelligence can help soften the blow or open a path to economic victory."},
    {"Counterespionage",
     "A Spy War is a dance of spies, feints within feints and the winner will be determined by who can play the cloak "
     "and dagger game the best."},
    {"Battlefield Intel",
     "Solar Wars are won and lost on military intelligence, the movement of powerful Velmorrans and military "
     "officers."},
    {"Keeping Watch on Friends",
     "No Alliance lasts forever and those who are well-prepared can gain in power as they crumble if they have the "
     "right insights."},
    {"Path to Trade Ascendancy",
     "Every trade leads to profits and only those with the best intelligence can reap the greatest profits."},
    {"Executioner Surveillance",
     "Lives hang in the balance of the next declaration by the Death Court and the shifting shadows of killers moving "
     "across the void in a Duel of Assassins "},
};

}  // namespace

// Fills in m_mission for one intel type. The amount is rolled before the type decides on texts,
// and the gather lambda does the shared work for all three families, which differ in the action,
// the pay factor and the alt id they hand to it.
void KVMissionFactory::buildIntelGatheringMission(int type)
{
    // Checked before the mission is touched, so a refused request leaves no half-built state from
    // this method. An id of -1 counts as no conflict, and the null test must come first because
    // the id is read through the pointer. The other types do not use m_conflict here.
    if (type == 712 && (m_conflict == nullptr || m_conflict->getId() == -1)) {
        throw std::runtime_error("conflict intel needs the request's conflict");
    }
    m_mission->setMissionType(type);
    requireLeg(addStartZoneToRoute());
    // Copied while the start zone is still the last on the route. The execution text of type 716
    // needs this name after further legs have moved lastRouteZone() on.
    const std::string startName = lastRouteZone()->getName();
    const bool wide = type == 710 || type == 714;
    // Wide missions ask for the most, as any record counts: the whole level and larger dice.
    // Conflict and targeted missions both halve the level and share a base of 4, but conflict
    // intel has smaller extra dice.
    const IntelSize size = wide ? IntelSize{1, 5, 20, 15, 10}
                                : (type == 712 ? IntelSize{2, 4, 8, 6, 4} : IntelSize{2, 4, 12, 8, 5});
    const int level = captainLevel();
    // One statement per roll: their order is part of the rule.
    int amount = rollDie(level / size.divisor);
    amount += rollDie(size.base) + size.base;
    // The bounds are strict and one branch at most runs: level 30 still uses above20, and level 10
    // gets no extra roll. A level 25 captain on a targeted mission gets rollDie(12), then
    // rollDie(4) plus 4, then rollDie(8).
    if (level > 30) {
        amount += rollDie(size.above30);
    } else if (level > 20) {
        amount += rollDie(size.above20);
    } else if (level > 10) {
        amount += rollDie(size.above10);
    }
    const std::string fullName = m_contact->getFullName();
    const std::string title = m_contact->getTitle();
    const std::string units = std::to_string(amount);
    // The gathering segment and its step at the start zone, its pay scaled
    // by the amount.
    const auto gather = [&](const char* segmentTitle, int action, float factor, int altId, const std::string& text) {
        addSegment(8, 0, segmentTitle, "");
        addStep(action, 2, false, m_againstFactionId, text, "");
        countSegment(amount);
        // The floor of 1 keeps a small amount from cutting the step's ordinary pay, and the cast
        // drops any fraction. For wide intel, 40 records give 40 * 0.125 = 5 times the pay, while
        // 6 records give 0.75, which is raised to 1.
        m_step->setPayment(static_cast<int>(static_cast<float>(m_step->getPayment()) * std::max(1.0f, factor)));
        // Narrows what the step is about: -1 for wide intel, the conflict's id for type 712, the
        // rival faction's id for targeted intel.
        m_step->setAltId(altId);
        // Pay and alt id are changed after addStep has run, so the step has to be handed to the
        // database again; edits placed below this call would be left out of it.
        gamedb::updateGameMissionStep(*getGameDb(), m_step);
    };

    if (wide) {
        if (type == 714) {
            // Must precede gather, which reads m_againstFactionId for the step: for type 714 the
            // step then carries the contact's own side. Type 710 keeps its rival and names it in
            // the description.
            setAgainstFactionId(m_forFactionId);
            m_mission->setMissionTitle("Ear to the Void");
            describeMission("%s is preparing something, and whatever it is the %s needs intelligence to make the right move. We "
                 "must gather wide swathes of Intel about political and military movements within the quadrants.",
                 {fullName, title});
        } else {
            m_mission->setMissionTitle("Wide Espionage Net");
            const std::string rival = factionShortName(m_againstFactionId);
            // Picks between two descriptions and nothing else; amount, pay and step are the same
            // either way.
            if (coinFlip()) {
                describeMission("In preparation for a coming conflict with %s, %s needs us to gather wide swathes of Intel about "
                     "political and military movements within the quadrants.",
                     {rival, fullName});
            } else {
                describeMission("Concerned about some threat or some potential traitor from %s, %s wants us to gather Intel "
                     "indiscriminately. The %s's agents will sort through the reams of information seeking patterns, "
                     "answers or warnings.",
                     {rival, fullName, title});
            }
        }
        gather("Wide Ranging Intel", 703, static_cast<float>(amount) * 0.125f, -1,
               fillMissionText("We must obtain %d Intel by any means necessary. Our most direct route will be Spying. "
                               "%s is not picky about the Intel's faction or related Conflict and will pay for any "
                               "Intel record. The %s's agents will be waiting here on %s to receive the intelligence "
                               "transmission.",
                               {units, fullName, title, startName}));
        return;
    }

    const std::string own = factionShortName(m_forFactionId);
    if (type == 712) {
        // The conflict's end as a first deadline; the factory works out the
        // mission's own end turn once the route is whole.
        m_mission->setEndTurn(m_conflict->getTurnEnding() + randomBelow(100));
        const int conflictType = m_conflict->getConflictType();
        // Types 1 to 7 map to rows 0 to 6, so type 3 reads row 2, Counterespionage. The range test
        // guards the array, and another type gets a neutral wording in which title and lead are
        // the same words.
        const ConflictIntel intel = conflictType >= 1 && conflictType <= 7
                                        ? kConflictIntel[conflictType - 1]
                                        : ConflictIntel{"Conflict Intel", "Conflict Intel"};
        const std::string conflict = conflictName(conflictType);
        // The opponent is asked of the conflict itself, as the side facing m_forFactionId, so both
        // names in the texts belong to the same conflict.
        const std::string other = factionShortName(m_conflict->getOtherFaction(m_forFactionId));
        m_mission->setMissionTitle(fillMissionText("%s Recon", {conflict}));
        describeMission("%s %s needs us to gather Conflict Intel about the on-going %s between %s and %s before it ends in order "
             "to gain the upper hand.",
             {intel.lead, fullName, conflict, own, other});
        // Conflict intel has its own action, 705, and the steepest pay of the three families: 20
        // records give 20 / 2.5 = 8 times the step's pay.
        gather(intel.title, 705, static_cast<float>(amount) / 2.5f, m_conflict->getId(),
               fillMissionText("We must obtain %d Intel directly related to the %s between %s and %s by any means "
                               "necessary. Our most direct route will be Spying. The %s's agents will be waiting here "
                               "on %s to receive the intelligence transmission.",
                               {units, conflict, own, other, title, startName}));
        return;
    }

    const std::string rival = factionShortName(m_againstFactionId);
    switch (type) {
    // 715 and 717 only lengthen 711's route: they go by its title rather
    // than show the captain a blank offer, report and log line.
    case 711:
    case 715:
    case 717: m_mission->setMissionTitle(fillMissionText("%s Secrets", {rival})); break;
    case 716: m_mission->setMissionTitle("Political Retribution"); break;
    // Type 718 lands here, as does a type without a case of its own.
    default: m_mission->setMissionTitle("Threat Seeker"); break;
    }
    // Values fill the placeholders by position, so the rival, which appears twice in the sentence,
    // is listed twice.
    describeMission("All of %s's attention is turning toward %s as tensions grow. The %s is gathering forces for a possible "
         "showdown. In preparation, we must gather Intel about %s political and military movements within the "
         "quadrants.",
         {fullName, rival, title, rival});
    // Runs before the route grows again, so this segment belongs to the start zone. With 18
    // records the factor is 18 / 4.5 = 4.
    gather("Targeted Intel", 703, static_cast<float>(amount) / 4.5f, m_againstFactionId,
           fillMissionText("We must obtain %d Intel from %s by any means necessary. Our most direct route will be "
                           "Spying. %s is not picky about the Intel's point of origin or relation to Conflicts and "
                           "will pay for any %s Intel record. The %s's agents will be waiting here on %s to receive "
                           "the intelligence transmission.",
                           {units, rival, fullName, rival, title, startName}));
    // Second pass over the type, now for what follows the gathering. Types 715 and 717 add one leg
    // without a segment, to a rival zone and a zone of the contact's side respectively; 716 and
    // 718 go out to a rival zone and come back.
    switch (type) {
    case 715:
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        break;
    case 717:
        requireLeg(addPickedZoneToRoute(m_forFactionId, -9));
        break;
    // Word, name and pronoun are drawn once, ahead of the legs, so that the pick-up and the
    // delivery speak of the same prisoner. The shared prisoner string describes both segments.
    case 716: {
        const std::string word = pickWord(12, 0, 0);
        const std::string name = randomFamilyName(m_againstFactionId);
        const std::string subject = coinFlip() ? "she" : "he";
        const std::string prisoner = fillMissionText("%s %s", {word, name});
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        addSegment(4, 0, "Political Prisoner", prisoner);
        addStep(206, 0, false, -1,
                fillMissionText("Caught in the middle of a political struggle and exposed by the Intel in %s's hands, "
                                "the %s %s has been cast aside by %s and will now face the ultimate penalty. In order "
                                "to avoid further political damage, %s is being abandoned to execution.",
                                {fullName, word, name, rival, subject}),
                "");
        // The start zone joins the route a second time, which makes the full path start, rival
        // zone, start. The delivery segment must follow this leg.
        requireLeg(addStartZoneToRoute());
        addSegment(5, 0, "Deliver to Execution", prisoner);
        addStep(200, 0, false, m_againstFactionId,
                fillMissionText("There is no question that %s is headed to a swift judgment and execution on %s. The "
                                "Intel we gathered reveals stark evidence of wrong-doing.",
                                {name, startName}),
                "");
        break;
    }
    case 718:
        requireLeg(addPickedZoneToRoute(m_againstFactionId, -9));
        addSegment(1, 0, "Buzzing Void", "");
        // The planet name comes from lastRouteZone(), so this text has to be built between the
        // outward leg and the return. It is also the one step in this method whose final text
        // argument is filled.
        addStep(11, 0, false, m_againstFactionId,
                fillMissionText("Having identified a possible origin of an approaching %s threat, we must now Spy over "
                                "%s until we have the specific data %s needs.",
                                {own, lastRouteZone()->getPlanetName(), fullName}),
                "Our espionage net catches the details");
        requireLeg(addStartZoneToRoute());
        addSegment(1, 0, "Buzzing Void", "");
        // By now lastRouteZone() is the start zone again, so the same call names the contact's
        // planet instead of the rival's.
        addStep(400, 0, false, -1,
                fillMissionText("We must return to the waiting %s on %s. Our work has exposed %s's movements and now "
                                "it is critical that the %s knows the depth of their plot.",
                                {fullName, lastRouteZone()->getPlanetName(), rival, title}),
                "");
        break;
    // Type 711 ends here with nothing but its gathering segment at the start zone.
    default:
        break;
    }
}
