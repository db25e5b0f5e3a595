// The outcomes of the informant's story: his interrogation, the traps of the
// bunker where the evidence lies hidden, and the fights inside it when the
// informant turns on us.
#include <string>

#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Plays out the bunker part of the story by turning an action id into result lines and, for some
// ids, a higher payment, zeroed reputation changes, crew wounds and deaths, or queued fights.
// runBunkerOutcome picks the branch. For the four break-in ids it first makes a skill save that
// sets how many traps are left, then hands that count to springBunkerTraps. There a ship talent
// may lower the count by one before each remaining trap puts a randomly drawn crew member through
// a fatal wound check. The mission step and the region map must be set before these branches run,
// since both are used without a null test.
constexpr const char* kBunkerGold = KVZoneMissionRun::kGainFont;
constexpr const char* kBunkerRed = KVZoneMissionRun::kLossFont;
constexpr const char* kBunkerItalic = KVZoneMissionRun::kAsideFont;
// Action id used to look up a life-saving talent on the ship. The 49 passed to gainNewTrait is a
// separate literal and does not follow a change made here.
constexpr int kLifeSavingAction = 49;

// A random member of the crew, ordinary crew preferred; null with no crew.
KVEGameCharacterModel* randomVictim(KVMapShipSprite* figure)
{
    // A missing ship figure is treated like an empty crew, so callers need only test the result
    // for null.
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    if (crew == nullptr || crew->count() == 0) {
        return nullptr;
    }
    // The cast is unchecked, so the crew dictionary must hold nothing but character models. The
    // count test above keeps the random draw off an empty dictionary.
    return figure->getRandomCrewMember(static_cast<KVEGameCharacterModel*>(crew->randomObject()));
}

// Each fragment starts right after the letter "a" in the caller's sentence, which is why it opens
// with a space or with "n". Trap 2 in "A%s" reads "An explosive release of electricity", and trap
// 1 reads "A hundred tiny poisoned needles". Any number other than 1 or 2 gives the nerve toxin.
const char* trapText(int trap)
{
    switch (trap) {
        case 1: return " hundred tiny poisoned needles fired into the corridor";
        case 2: return "n explosive release of electricity into the walls and floors";
        default: return " sudden release of some nerve toxin in the corridor";
    }
}

}  // namespace

// Runs in two stages: one talent lookup for the whole call, then one pass per trap still left.
// With 3 traps and a talent found, the toxin is told in the talent's lines and the loop plays only
// needles and electricity.
void KVZoneMissionRun::springBunkerTraps(int traps)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    // -1 stands for no ship, so the talent lookup can still be made without a figure.
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, currentTurn(), kLifeSavingAction, shipId);
    // Both a null pointer and a model with id -1 count as no talent found.
    if (talent != nullptr && talent->getId() != -1) {
        --traps;
        KVEGameCharacterModel* victim = randomVictim(figure);
        KVEGameCharacterModel* medic = figure != nullptr ? figure->getCrewMember(talent->getGameCharacterId()) : nullptr;
        const std::string medicName = medic != nullptr ? medic->getDisplayName() : std::string();
        if (victim != nullptr) {
            KVEShipComponentModel* summary = figure->getShipSummary();
            // The damage is whatever health the victim has above a floor of doctor skill + 3 x
            // medical rating + 20. With health 60, skill 5 and rating 4 the floor is 37 and the
            // damage 23. With health 30 the result is -7, which becomes 1 below. A missing medic
            // or ship summary adds 0.
            int damage = victim->getHealth() - ((medic != nullptr ? medic->getSkillByKey("SKILLS_DOCTOR") : 0) +
                                                3 * (summary != nullptr ? summary->getMedicalRating() : 0) + 20);
            if (damage < 0) {
                damage = 1;
            }
            // One member found once: the same one takes the damage.
            if (turns != nullptr) {
                turns->damageCrewMember(victim->getGameCharacterId(), damage);
            }
            const std::string job = getDataDb() != nullptr ? getDataDb()->readJobConfigName(victim->getJobType(), false)
                                                           : std::string();
            addResultLine(panelText("A sudden release of some nerve toxin within the corridor catches the team off "
                                    "guard. Without the life-saving talents of %s, the gas would have been deadly.",
                                    medicName.c_str()),
                          "icon_prop_health.png", kBunkerItalic);
            addResultLine(panelText("%s's %s Talent saved %s %s's life.", medicName.c_str(),
                                    talent->getTalentName().c_str(), job.c_str(), victim->getDisplayName().c_str()),
                          talent->getButtonImageName(), kBunkerRed);
        }
        // Stands outside the victim test, so the talent is marked as used this turn even when
        // there was no crew member to save.
        gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
    }
    // Starts at 1 because the counter also picks the trap text. A count of 0 or -1 runs no pass.
    for (int i = 1; i <= traps; ++i) {
        // Drawn afresh on each pass, so someone who survived one trap can be drawn again for the
        // next.
        KVEGameCharacterModel* victim = randomVictim(figure);
        if (victim == nullptr || turns == nullptr) {
            // With no crew or no turn processor the remaining traps are dropped without a result
            // line.
            break;
        }
        // Name, level, job and chance are all taken before the wound is resolved, so the messages
        // show the member as they were and need not read the model after a death.
        const std::string name = victim->getDisplayName();
        const int level = victim->getLevel();
        const std::string job =
            getDataDb() != nullptr ? getDataDb()->readJobConfigName(victim->getJobType(), false) : std::string();
        // The chance and the wound both fall on the member drawn.
        const int chance = turns->survivalChance(victim->getGameCharacterId());
        const bool died = turns->resolveFatalWound(victim);
        // Done after every wound, whether or not the member died, and before the next victim is
        // drawn.
        regionMap->refreshShipCrewTotals();
        if (died) {
            addResultLine(panelText("This bunker is a cursed pit of traps. A%s claimed one of our forward team's lives.",
                                    trapText(i)),
                          "icon_event_warning.png", kBunkerItalic);
            addResultLine(panelText("%s, a level %d %s, has died in one of the warlord's traps, failing a %d%% Death "
                                    "Save.",
                                    name.c_str(), level, job.c_str(), chance),
                          "icon_event_warning.png", kBunkerRed);
        } else {
            if (figure != nullptr) {
                regionMap->gainNewTrait(nullptr, 49, true);
            }
            addResultLine(panelText("%s, a level %d %s, nearly died from a%s.", name.c_str(), level, job.c_str(),
                                    trapText(i)),
                          "icon_event_warning.png", kBunkerRed);
            addResultLine(panelText("%s's %d%% Death Save prevented an imminent fatality in the warlord's death trap.",
                                    name.c_str(), chance),
                          "icon_event_warning.png", kBunkerItalic);
        }
    }
}

// Returns true when the id belongs to this part of the story. For any other id it returns false
// and changes nothing, so the caller can tell that it was not handled here.
bool KVZoneMissionRun::runBunkerOutcome(int actionId)
{
    // Shared by 2026 and 2032 so that both interrogation endings close with the same two lines; in
    // 2032 they follow whether or not the save succeeds.
    const auto closingLines = [this]() {
        addResultLine("The informant's resistance was impressive, but in the end he cracked under the interrogators' "
                      "methods.",
                      "icon_event_good.png", kBunkerGold);
        addResultLine("We are ready to proceed to the system where the evidence has been stashed.",
                      "icon_prop_missions.png", kBunkerGold);
    };
    switch (actionId) {
        case 2026: closingLines(); return true;
        case 2032: {
            // A tenth of the payment, with the fraction cut off: 1255 gives 125, and a payment
            // below 10 gives 0. It is worked out before the roll but added to the step only on
            // success.
            const int bonus = static_cast<int>(static_cast<float>(step->getPayment()) * 0.1f);
            if (rollSkillSave(16, 6, -rollHalfToFull(20), 0)) {
                step->setPayment(step->getPayment() + bonus);
                addResultLine(panelText("The prison warden rewards our efforts with a %s bonus.", formatMoney(bonus)),
                              "icon_prop_credits.png", kBunkerGold);
            } else {
                addResultLine("After a few days of trying to help, the interrogators pushed us back into an observation "
                              "position to finish their work.",
                              "icon_prop_influence_bad.png", kBunkerGold);
            }
            closingLines();
            return true;
        }
        case 2033:
        case 2034:
        case 2035:
        case 2036: {
            // The four ids combine two independent choices. 2035 and 2036 have the informant's
            // help and start with 1 trap instead of 3, while 2033 and 2035 use the electronics
            // arguments for the save.
            const bool guided = actionId == 2035 || actionId == 2036;
            const bool electronics = actionId == 2033 || actionId == 2035;
            int traps = guided ? 1 : 3;
            if (rollSkillSave(electronics ? 11 : 10, electronics ? 4 : 2, -rollHalfToFull(20), 0)) {
                addResultLine(guided ? "A successful connection to the security system through a weakened external "
                                       "panel prevents any traps from firing."
                                     : "A successful connection to the security system through a weakened external "
                                       "panel prevents one death.",
                              "icon_prop_electronics.png", kBunkerGold);
                // Success takes one trap off the start: 3 becomes 2, and 1 becomes 0. A failed
                // save leaves the count as it was.
                traps = guided ? 0 : 2;
            } else {
                addResultLine("A failed connection attempt to connect to the security system leaves the team at risk!",
                              "icon_prop_danger.png", kBunkerGold);
            }
            // Called between the save's message and the closing message, so the losses are listed
            // before the team is reported inside. The closing line follows however many died.
            springBunkerTraps(traps);
            addResultLine(guided ? "The warlord's defenses are formidable, but with the informant's help we have "
                                   "breached the outer defenses and our team is inside the bunker."
                                 : "The warlord's defenses are formidable and have taken their toll, but we have "
                                   "breached the outer defenses and our team is inside the bunker.",
                          "icon_prop_missions.png", kBunkerGold);
            return true;
        }
        case 2037:
        case 2038:
        case 2030:
            // 2030 shares only the fights; the escape story is told for 2037 and 2038, in wording
            // that depends on the id.
            if (actionId != 2030) {
                addResultLine(actionId == 2037
                                  ? "Cursing his silver tongue and his lack of restraints, we watched the informant "
                                    "convince us the security systems were live, open the vault door in the distraction "
                                    "and simply walk through before we could stop him."
                                  : "Cursing his silver tongue, we watched the informant open the vault door in the "
                                    "distraction and hurl himself through before we could stop him.",
                              "icon_prop_missions.png", kBunkerGold);
                addResultLine("He lied to us about how much he knew about this bunker ...", "icon_prop_danger.png",
                              kBunkerGold);
                addResultLine(actionId == 2037
                                  ? "Thinking quickly, my crew jammed the door but he has turned this place's "
                                    "pit-cursed autonomous security droids against us to cover his escape!"
                                  : "Thinking quickly, my crew jammed the door and he hasn't escaped us. But he is free "
                                    "of his restraints and is backed by this place's pit-cursed autonomous security "
                                    "droids!",
                              "icon_prop_battle.png", kBunkerGold);
            }
            // The id is passed on, so the fights can differ among the three actions that reach
            // this point.
            queueStoryFights(actionId);
            return true;
        case 2039:
            // This outcome clears both reputation changes and adds no result line of its own.
            repChangeAgainst = 0;
            repChangeFor = 0;
            return true;
        default: return false;
    }
}
