// The rows of the scripted missions' own steps: the story's negotiations,
// assaults, interrogations, the bunker's traps, the spice festival, the
// court case, the trails and the fights, each offered as the story sets it;
// and the builders of package and passenger hand-offs no step selects.
#include <string>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/TalentPicks.h"
#include "missionrun/KVZoneMissionRun.h"
#include "missions/KVMissionStepRules.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "state/KVMapShipSprite.h"

namespace {

// These picture names only choose the image shown beside a row. The fight that follows is chosen
// by the number passed to addOptionRow, so changing a picture here does not change which action a
// row starts.
constexpr const char* kShipFight = "clist_result_attack.png";
constexpr const char* kCrewFight = "clist_result_crewcombat.png";
// Shared by the rows for actions 1103, 6603 and 6604, so it must stay free of any enemy's name. An
// edit made for one of those fights shows up in the others as well.
constexpr const char* kShipFightText =
    "This battle will be won and lost in the void, where my skill as a commander, my ship, and my crew will be "
    "pitted against our enemy.";
// This constant and the next two are state types handed to storyFlag, which looks them up among
// the saved game states. They are a separate set of numbers from the action numbers used as case
// labels and row targets below, even where the values look alike.
constexpr int kPrisonerFreed = 2121;
constexpr int kPiratesAllied = 4202;
constexpr int kWitnessSold = 5308;
// The smallest purse, in credits, that opens the Prince's negotiation in case 1101. The sum is
// also written out as 50,000 in the texts of both rows there, so a change here needs the same
// change in those two strings.
constexpr int kExpensiveNegotiation = 50000;

}  // namespace

// Answers whether the story has recorded a state of this type. Only the presence of a record
// counts: a null pointer or a model whose id is -1 means not recorded, and any value the state
// holds is not looked at. Each call reads the database again, so cases that need the answer more
// than once keep it in a local.
bool KVZoneMissionRun::storyFlag(int stateType)
{
    KVEGameStateModel* state = getGameDb()->readGameState(stateType);
    return state != nullptr && state->getId() != -1;
}

// Tells whether the ship has a talent for action 49 that can be used this turn. The lookup picks
// one at random among those that match, but here it matters only that one came back, so the answer
// does not depend on which was picked. With no ship figure, or a figure without a ship, the answer
// is false. The callers use it to word their texts; nothing is spent here.
bool KVZoneMissionRun::lifeSavingTalentReady()
{
    KVMapShipSprite* figure = shipFigure();
    if (figure == nullptr || figure->getShip() == nullptr) {
        return false;
    }
    KVETalentModel* talent =
        gamedb::readShipTalentRandomByAction(*getGameDb(), currentTurn(), 49, figure->getShip()->getId());
    return talent != nullptr && talent->getId() != -1;
}

// Builds the choices for one scripted action and returns true, or returns false for a number it
// does not know, having added no row. Each case ends in its own return, so no case runs on into
// the next. The number given to a row is the action it leads to: some rows repeat the case's own
// number, others branch to a new one. The step must be set for any actionId, because its payment
// is read before the switch.
bool KVZoneMissionRun::addScriptedRows(int actionId)
{
    // A missing zone is looked up as faction 0, so the name is ready for the cases that print it
    // without a check of their own.
    const std::string zoneFaction = factionName(zone != nullptr ? zone->getFactionId() : 0);
    const std::string item = missionItemName();
    // Worked out before the switch for every action, though only cases 5101 and 5102 print it. The
    // figure is quoted in text here; no money is taken when the rows are built.
    const std::string quarterPay = formatMoney(missionsteps::bribeAt(step->getPayment(), 0.25f));
    // The trails' bribes are a quarter of the pay, offered whatever the money.
    switch (actionId) {
        // The braces are needed because the case declares a local: C++ does not let a switch jump
        // past an initialised variable into a later label of the same scope. A new case with
        // locals needs its own braces too.
        case 1101: {
            KV2GameDataModel* data = getGameData();
            // The limit itself is enough: 50,000 credits open the negotiation, 49,999 do not.
            // Missing game data is treated like an empty purse and leads to the row for lacking
            // funds.
            if (data != nullptr && data->getMoney() >= kExpensiveNegotiation) {
                addSkillOptionRow(15, 5, 1101, "Expensive Negotiation",
                                  "We will bring 50,000 credits to the Prince's negotiating table and try to talk down "
                                  "his price. Even if he will not bend, at the full price he will lift the bounty on "
                                  "our friend.");
            } else {
                // Takes the negotiation's place with the same first two numbers but -1 instead of
                // an action number, so it explains the closed path without leading to action 1101.
                addSkillOptionRow(15, 5, -1, "Lacking Funds",
                                  "The Prince demands a huge sum to lift the bounty on our friend, and we lack the "
                                  "credits to even come to his table. At least 50,000 credits are needed.");
            }
            // Added after both branches, so the betrayal stays open to a captain who cannot afford
            // to negotiate. The 30,000 credits stand only in the text here; action 1102 is what
            // the row leads to.
            addOptionRow("Swift Betrayal",
                         "We could trick our friend aboard and hand him over to the bounty hunter waiting in orbit for "
                         "30,000 credits. We would lose a friend for good.",
                         "", 1102, "clist_result_bribe.png");
            return true;
        }
        case 1103:
            addOptionRow("Take the Fight to the Hunter", kShipFightText, "", 1103, kShipFight);
            return true;
        case 1202:
            // The bonus is added to the current modifier, not set, so it stacks with whatever is
            // already there. It applies to the step and not to a single choice: it is in place
            // before either row is picked.
            combatModifier += 2;
            addOptionRow("Night Attack",
                         "A ground assault under cover of darkness will take the pirates' base before their leader can "
                         "reach his ship.",
                         "", 1203, kCrewFight);
            // The two rows lead to different kinds of fight: the night attack goes to 1203 with
            // the crew fight picture, while this one goes to the number 500 with the ship fight
            // picture.
            addOptionRow("Orbital Surprise",
                         "We will wait in orbit until the pirate leader's ship lifts off, and strike before his guns "
                         "are warm.",
                         "", 500, kShipFight);
            return true;
        case 1302:
            addOptionRow("Into the Tunnel!",
                         "In the spirit of the Elite 303, we will lead a rapid assault on the warden's tunnel. Speed "
                         "will be our ally, but we are guaranteed to meet bloody resistance.",
                         "", 1302, kCrewFight);
            return true;
        case 2002:
            addOptionRow("HQ Strike!",
                         "The demagogue and his forces are rebel-rousers, louts and ruffians. They may not be heavily "
                         "armed, but there will be a lot of them. Speed will be our ally.",
                         "", 2002, kCrewFight);
            return true;
        case 2026:
            showStepDescription("Our prisoner holds what we need to reach the stashed evidence safely, and he will "
                                "not give it up easily.",
                                "");
            addOptionRow("Patient Observer",
                         "Our ally's interrogators will question the prisoner while we stay in the room to guide the "
                         "questioning.",
                         "", 2026, "clist_result_prison.png");
            // The bonus quoted is a tenth of the step's payment with the fraction cut off: a
            // payment of 12,345 gives 1,234.5 and is shown as 1,234. The sum is only announced
            // here, so the code that pays out for action 2032 has to use the same share and the
            // same cut for the promise to hold.
            addSkillOptionRow(16, 6, 2032, "Interrogator's Hand",
                              panelText("Our own people will join the interrogation and press the prisoner hard. If it "
                                        "works, our ally will pay a bonus of %s.",
                                        formatMoney(static_cast<int>(static_cast<float>(step->getPayment()) * 0.1f))));
            return true;
        // The harshest version of the bunker's traps, without the prisoner's help. By the texts,
        // up to three are hurt, a passed skill save spares one and a readied talent spares
        // another, which still leaves one of the three. The rows only announce this; no wound is
        // dealt while they are built.
        case 2028: {
            showStepDescription("", "Up to three crew or officers will suffer deadly wounds.");
            // Read once and used in both rows, so they cannot disagree about the talent. Both
            // sentences are fragments that start in lower case, because they are inserted after a
            // comma in the row texts.
            const char* talent = lifeSavingTalentReady()
                                     ? "and our readied Life Saving Talent will prevent another."
                                     : "and if we had a Life Saving Talent ready it would prevent another.";
            addSkillOptionRow(10, 2, 2034, "Careful Disassembly",
                              panelText("There are layers upon layers of deadly mechanical and electronics traps set to "
                                        "prevent forced entry. With slow and methodical work, we might be able to "
                                        "access and disable their inner workings. A Repair Skill Save will prevent one "
                                        "deadly wound, %s.",
                                        talent));
            // Differs from the row above in the skill used and the action reached, 2033 instead of
            // 2034. The announced cost in wounds is the same, so the captain chooses by which
            // skill the crew is better at.
            addSkillOptionRow(11, 4, 2033, "System Weak Point",
                              panelText("The network of traps set and active across the bunker's entry have prevented "
                                        "looting so far. If we can gain access to the system running the defenses, we "
                                        "may be able to disable them all. An Electronics Skill Save will prevent one "
                                        "deadly wound, %s.",
                                        talent));
            return true;
        }
        // The same traps with the prisoner as guide, which lowers the toll below that of case
        // 2028. Whether he was freed earlier sets how far: one wound if he was, up to two if he
        // was not.
        case 2027: {
            step->setStepTitle("");
            // Both answers are taken before any text is built, so the description and the two rows
            // describe the same situation.
            const bool freed = storyFlag(kPrisonerFreed);
            const bool ready = lifeSavingTalentReady();
            if (freed) {
                showStepDescription("Free of his restraints, our prisoner walks the bunker's halls beside us and points "
                                    "out the traps he remembers.",
                                    "One crew or officer will suffer a deadly wound.");
            } else {
                showStepDescription("Under heavy restraints, our prisoner grudgingly points out the traps of the bunker "
                                    "he remembers.",
                                    "Up to 2 crew or officers will suffer deadly wounds.");
            }
            // Four sentences cover the two flags. The wording follows the toll announced above: a
            // freed prisoner means a single wound, so the text says this wound, otherwise it says
            // one of these. For example, freed with no talent ready gives the line beginning with
            // If we had and ending in the singular. Unlike the fragments of case 2028 these are
            // whole sentences, since they follow a full stop.
            const char* talent = freed ? (ready ? "Our readied Life Saving Talent could also prevent this deadly wound."
                                                : "If we had a Life Saving Talent ready it could prevent this deadly "
                                                  "wound.")
                                       : (ready ? "Our readied Life Saving Talent could also prevent one of these "
                                                  "deadly wounds."
                                                : "If we had a Life Saving Talent ready it could prevent one of these "
                                                  "deadly wounds.");
            // Whatever the prisoner's state, this row leads to 2036 and the next to 2035. The
            // freed flag changes only the wording here, so the handling of those actions has to
            // look it up again to deal the announced number of wounds.
            addSkillOptionRow(10, 2, 2036, "Guided Dismantling",
                              panelText("The prisoner will oversee the order in which we take the traps apart. A Repair "
                                        "Skill Save will prevent a deadly wound. %s",
                                        talent));
            addSkillOptionRow(11, 4, 2035, "Ancient Codes",
                              panelText("The prisoner's old pass codes may still shut the systems down. An Electronics "
                                        "Skill Save will prevent a deadly wound. %s",
                                        talent));
            return true;
        }
        case 2029:
            // The prisoner's state picks the action, 2037 if he was freed and 2038 if not, while
            // title and text stay the same. The captain therefore sees no sign in this row that
            // the earlier choice matters.
            addSkillOptionRow(11, 4, storyFlag(kPrisonerFreed) ? 2037 : 2038, "Inside Job",
                              "From inside the bunker, the prisoner can disable the vault's defenses without risk to any "
                              "of us.");
            return true;
        case 2030:
            addSkillOptionRow(11, 4, 2030, "Inside the Bunker",
                              "From inside the bunker, our team is able to dismantle access panels and walls and access "
                              "some of the systems and electronics controlling the vault's door and defenses. It will "
                              "take some time with a plascutter and some risk, but we're a step away from breaching the "
                              "vault.");
            return true;
        case 2039:
            addOptionRow("Palace Halls",
                         "An ordinary meeting in the halls of the palace will let us hand over the data cube without "
                         "raising any suspicion.",
                         "", 2039, "clist_result_success.png");
            return true;
        case 2040:
            addOptionRow("Clandestine Delivery",
                         "An intelligence officer waits for the data in a quiet corner of the Spice Hall.", "", 2040,
                         "clist_result_success.png");
            return true;
        // Getting past the festival's security. Three ways are offered every time, and a fourth,
        // through a local contact, comes first when one is found. The rows lead to 2215 through
        // 2218 in the order they are added.
        case 2214: {
            showStepDescription("Our patron wants to meet her returning champions in the Spice Hall.", "");
            KVEGameContactModel* visit = findBestKnownZoneContact();
            // Called before the check below, so it also receives a null pointer or a model with id
            // -1 when nobody suitable is known in the zone. The check guards only the row, whose
            // text needs the contact's name, title and influence.
            setStepContact(visit);
            if (visit != nullptr && visit->getId() != -1) {
                // This is the one addOptionRow call whose third text is filled. It is needed
                // because the check rests on the contact's influence plus the captain's charisma
                // and not on a skill pair, which the plain skill rows pass as their first two
                // numbers.
                addOptionRow("Shielding Influence",
                             panelText("We can cover our tracks on the way to the arena by paying a visit to our "
                                       "illustrious local contact, %s. If we are caught, it will reflect badly on the "
                                       "%s, who will surely be displeased.",
                                       visit->getDisplayName().c_str(), visit->getTitle().c_str()),
                             panelText("%s's Influence (%d) + Captain's Charisma", visit->getDisplayName().c_str(),
                                       visit->getInfluenceScore()),
                             2215, "clist_result_passenger.png");
            }
            addSkillOptionRow(6, 2, 2216, "Stealth Angle",
                              panelText("We could try to sneak past lax spice festival security. The %s guards are "
                                        "distracted by the festivities and will be lax in their duties.",
                                        zoneFaction.c_str()));
            // The bribe is offered whatever the money: it is paid even when it leaves us broke.
            addSkillOptionRow(15, 5, 2217, "Hefty Bribe",
                              panelText("During a spice festival, the local %s security will be wanting for extra "
                                        "credits. We could attempt to pay our way past the checkpoints. These bribes "
                                        "might cost us %s.",
                                        zoneFaction.c_str(), panelText("$%d,%03d", 8, 0).c_str()));
            addSkillOptionRow(16, 1, 2218, "Sheer Bravado",
                              panelText("Things can get pretty heated during a festival and the spice hall is known to "
                                        "burst into violence at times. Getting right in the faces of the %s security "
                                        "and snarling threats we may be able to muscle our way past their checkpoint.",
                                        zoneFaction.c_str()));
            return true;
        }
        // The two homecomings, this one and 2232, share a title and a picture but lead to
        // different numbers, 51 here and 66 after total victory. The number, not the text,
        // separates the two outcomes.
        case 2231:
            showStepDescription("We have returned in victory.", "");
            addOptionRow("Spice Hall Celebration", "Our patron waits for us at the Spice Hall with the prize money.", "",
                         51, "clist_result_spice_good.png");
            return true;
        case 2232:
            showStepDescription("We have returned in total victory -- champions of the spice festival tournament and "
                                "known across the galactic underworld.",
                                "");
            addOptionRow("Spice Hall Celebration",
                         "Our patron has reserved a whole section of the Spice Hall for a celebration that will last "
                         "for days.",
                         "", 66, "clist_result_spice_good.png");
            return true;
        case 3105:
            addOptionRow("Spice Hall Blitz",
                         "The security commander hides in a private spice room. His bodyguards must fall before the "
                         "zone's security is alerted.",
                         "", 3105, kShipFight);
            return true;
        case 3213:
            // Set here and in case 9033, both fights to the death offering a single row. This
            // function never sets it back to false, so the value outlives the call.
            noTryAgainLater = true;
            addOptionRow("To the Death!", "We must face the ambushing enemy in close, personal and deadly combat.", "",
                         3213, kCrewFight);
            return true;
        case 3214:
            addOptionRow("To Battle!",
                         "We will storm the enemy base in a pitched battle, facing 2 back-to-back crew fights before we "
                         "have gained control of the enemy position.",
                         "", 3214, kCrewFight);
            return true;
        // Two ways to use the evidence: a quiet meeting that leads to 4053 or a public
        // denunciation that leads to 4054. The text promises more Reputation for the second
        // because it is the harder one.
        case 4052:
            // Without a zone the world's name is left empty and the row is still offered.
            addSkillOptionRow(15, 5, 4053, "Legal Arguments",
                              panelText("We will appeal for a meeting with the economic and tax minsters here on %s. At "
                                        "the meeting, we will artfully reveal our evidence and hand a ready to execute "
                                        "case over to the Prince's people.",
                                        zone != nullptr ? zone->getName().c_str() : ""));
            addSkillOptionRow(14, 4, 4054, "Authoritative Denunciation",
                              "We will denounce the corrupt official in public at the palace. It is harder, but it "
                              "will bring more clout and Reputation.");
            return true;
        // The choice made here splits the story: siding with the pirates leads to 4203, turning on
        // them to 4202. Case 4206 later words its scene by a recorded state, not by anything kept
        // in this object.
        case 4201:
            showStepDescription("The pirate band and a mysterious stranger wait for our answer to the band's offer.",
                                "");
            addOptionRow("Clear the Ruins!",
                         "We will join the pirates in clearing the xeno ruins for a half share of the artefacts: a "
                         "first fight, a rest, then a second wave.",
                         "", 4203, kCrewFight);
            addOptionRow("Clear the Pirates!",
                         "We will turn on the pirate band and claim the ruins for ourselves, then face whatever lies "
                         "beneath.",
                         "", 4202, kCrewFight);
            return true;
        case 4206:
            // Exactly one vault row is added on either path, under the same title. The branch
            // decides the text and the action, 4204 with the pirates' help and 4205 without, so
            // the later fight can tell the two apart by its number alone.
            if (storyFlag(kPiratesAllied)) {
                showStepDescription("The pirate band has dug into the ruins and waits for us to lead the fight.", "");
                addOptionRow("Into the Vault!",
                             "The pirates will open the vault and guard our flanks while we meet the main xeno attack.",
                             "", 4204, kCrewFight);
            } else {
                showStepDescription("The pirate band is in their graves now, so the fighting lies completely on our "
                                    "shoulders.",
                                    "");
                addOptionRow("Into the Vault!",
                             "Some of our crew will crack the vault open while our fighting men and women prepare to "
                             "meet the main xeno attack head on. The entire haul from the ruins hangs in the balance on "
                             "this fight.",
                             "", 4205, kCrewFight);
            }
            return true;
        // Both rows take the arbiter to the palace but weigh favour against Reputation: 5003
        // openly takes a side against the faction named in the step, 5004 keeps to the contract.
        case 5002:
            addSkillOptionRow(15, 5, 5003, "Full Entourage",
                              panelText("We will escort the arbiter to the palace in full entourage, openly backing one "
                                        "royal house against %s.",
                                        factionName(step->getAgainstFactionId())));
            addSkillOptionRow(14, 4, 5004, "Light Escort",
                              "Only a light escort, to the letter of the contract: less damage to our Reputation, but "
                              "no favour won.");
            return true;
        case 5005: {
            // A missing contact gives an empty name, so the text is still built and the row still
            // offered. The name of the person escorted comes from the mission item instead.
            const std::string contactName = contact != nullptr ? contact->getFullName() : std::string();
            addOptionRow("Escort Arbiter",
                         panelText("We will escort %s safely to and from her meetings, but nothing more. This low risk "
                                   "option will mitigate our Reputation loss.",
                                   item.c_str()),
                         "", 301, "clist_result_repmixed.png");
            // Whether the palace is open changes only the place named in the text; both versions
            // lead to action 300. The two formats share one argument list, so each must keep the
            // same two %s in the same order, escorted person first and contact second. The doubled
            // percent sign prints as one, giving 15%.
            addSkillOptionRow(
                15, 5, 300, "Join Arbitration",
                panelText(palaceOpen() ? "We will accompany %s to the Palace and join in the legal proceedings and "
                                         "viewing of evidence on %s's behalf. If we succeed, we could gain a 15%% bonus "
                                         "payment, but a failure will cause additional Reputation loss."
                                       : "We will accompany %s to the meeting in the Spice Hall and join in the legal "
                                         "proceedings and viewing of evidence on %s's behalf. If we succeed, we could "
                                         "gain a 15%% bonus payment, but a failure will cause additional Reputation "
                                         "loss.",
                          item.c_str(), contactName.c_str()));
            return true;
        }
        case 5006:
            addOptionRow("Troubling Return", "We will accompany the arbiter back to the Prince's court with bad news.",
                         "", 5006, "clist_result_warning.png");
            return true;
        // Three ways to pick up the fugitive's trail, each resting on a different skill pair and
        // leading to its own action, 5103 to 5105. The bribe row states its likely cost but has no
        // test of the purse.
        case 5101:
            addSkillOptionRow(15, 5, 5103, "Pay to Play",
                              panelText("Someone in the spice hall saw the fugitive pass through. Asking around and "
                                        "paying for answers will pick up the trail. These bribes might cost us %s.",
                                        quarterPay.c_str()));
            addSkillOptionRow(16, 6, 5104, "Knock Some Heads",
                              "Sometimes spacers and entertainers don't want to talk. Sometimes you just have to make "
                              "them. Intimidating our way to the answer will cost us some local Rep, but we'll get our "
                              "answer.");
            addSkillOptionRow(11, 4, 5105, "Records Sleuth",
                              "The world's record systems keep traces of every spacer who lands. We will search them "
                              "for the fugitive.");
            return true;
        case 5102:
            addSkillOptionRow(15, 5, 5107, "Bribed Entry",
                              panelText("Bribes in the right hands will bring us to the smuggler unannounced. They "
                                        "might cost us %s.",
                                        quarterPay.c_str()));
            addSkillOptionRow(6, 5, 5106, "Quiet and Quick",
                              "We will catch the smuggler on one of her visits to the Spice Hall.");
            return true;
        case 5108:
            addSkillOptionRow(6, 5, 5108, "Cloaked Meeting",
                              "A traitor is suspected close to the heiress. We will meet her in as much secrecy as we "
                              "can manage.");
            return true;
        // Three ways to identify the seventh man, leading to 5122, 5123 and 5124. The first two
        // name the zone's faction, which was looked up before the switch; the third speaks of the
        // staff in general and needs no name.
        case 5121:
            addSkillOptionRow(6, 2, 5122, "Infiltrate Enclave",
                              panelText("The %s authorities jealously guard and protect the Zizuviv facility. If we are "
                                        "able to slip past security with a small team, we could quickly find what we "
                                        "need to know on the inside.",
                                        zoneFaction.c_str()));
            addSkillOptionRow(11, 4, 5123, "System Weak Point",
                              panelText("We already found cracks in the %s security that led us to the Zizuviv "
                                        "facility. We can attempt to further abuse old or outdated security protocols "
                                        "to identify the seventh man.",
                                        zoneFaction.c_str()));
            addSkillOptionRow(16, 1, 5124, "Intimidate Staff",
                              "Even in a secretive Zizuviv facility, there are grunt faction citizens working the "
                              "shifts, moving patients, and carrying out the dead. We could find a staffer who was on "
                              "duty the night of the Doviroze and make them talk to identify the seventh man.");
            return true;
        case 5131:
            addOptionRow("Death Warrant",
                         "We hold a death warrant for the Prince's son. We must interdict his ship and defeat it.", "",
                         5131, kShipFight);
            return true;
        case 5318:
            // An earlier sale of the witness replaces both choices and does not add to them. If
            // sold, the rows are fighting the ambush (5322) or throwing the fight (5323); if not,
            // they are handing the witness to the starport's security (5320) or to the court
            // guards (5321).
            if (storyFlag(kWitnessSold)) {
                addSkillOptionRow(16, 6, 5322, "Cool in the Face of Death",
                                  "We know the assassins are waiting. We will fight their ambush to the death and sell "
                                  "our part in it.");
                addSkillOptionRow(5, 4, 5323, "Throw the Witness",
                                  "We will throw the fight so that the witness dies and another is framed for it, at "
                                  "the risk of falling under suspicion.");
            } else {
                addSkillOptionRow(16, 6, 5320, "Starport Security",
                                  panelText("We will hand the witness over to the %s security at the starport.",
                                            factionShortName(step->getAgainstFactionId())));
                addSkillOptionRow(14, 4, 5321, "Security Checkpoint",
                                  "It is a long walk to take the witness to the checkpoint of the court guards.");
            }
            return true;
        case 5324:
            // A missing contact leaves the heir's name blank but keeps the row, so the story can
            // still go on.
            addOptionRow("Triumphant Meeting",
                         panelText("Our return will raise %s to heir of his house.",
                                   contact != nullptr ? contact->getFullName().c_str() : ""),
                         "", 5324, "clist_result_repgain.png");
            return true;
        case 5405:
            addOptionRow("Private Room",
                         "Our contact is revealed as a Zudurid Irizaridarad. There is only one way to learn more.", "",
                         5405, "clist_result_spice_good.png");
            return true;
        case 5406:
            // The open assault goes straight to 5409, while the two skill rows go to 5407 and
            // 5408. Only those two ask for a skill, so a crew with neither still has a way
            // forward.
            addOptionRow("Direct Assault",
                         "The concealed facility is both well protected and has a landing pad. Striking quickly and "
                         "taking the landing pad will give us a good chance to prevent anyone from escaping.",
                         "", 5409, kCrewFight);
            addSkillOptionRow(11, 2, 5407, "Sensor Jamming",
                              "We will establish a forward base and setup electronic jamming equipment. With their "
                              "defensive sensors knocked out, we will be able to take their landing pad before they "
                              "know we are there.");
            addSkillOptionRow(6, 4, 5408, "Sneaking Approach",
                              "A small, stealthy party can slip past their patrols and defensive sensors and reach the "
                              "landing pad before being detected. From there, they will be the boot in the door!");
            return true;
        case 5415:
            addOptionRow("Medical Patient",
                         "The new provost of the academy has prepared a false identity and the bribes to move the "
                         "prisoner into the medical ward.",
                         "", 5415, "clist_result_edict.png");
            return true;
        case 5416:
            addOptionRow("Secured Transport",
                         "Security will meet our ship and move the prisoner to a secret medical facility.", "", 5416,
                         kCrewFight);
            return true;
        case 6022:
            addOptionRow("Welcoming Feast",
                         "The new United Coalition official will be welcomed with staged celebrations and fawning "
                         "dignitaries. The local security forces will be crawling all over this one.",
                         "", actionId, "clist_result_repgain.png");
            return true;
        case 6027:
            addOptionRow("Log and Wander",
                         "Our task here is to register our ship, crew and esteemed passenger with the dockmaster as we "
                         "always would. Then we can go about our business.",
                         "", 6027, "clist_result_success.png");
            return true;
        // Two actions share one row. Passing actionId on, and not a fixed number, keeps them
        // apart: 6603 leads to 6603 and 6604 to 6604. A literal here would merge the two fights.
        case 6603:
        case 6604:
            addOptionRow("Take the Fight to the Radev", kShipFightText, "", actionId, kShipFight);
            return true;
        case 8019:
            // The segment's description is inserted where the prisoner's name belongs, so it has
            // to read as a name inside the sentence. Without a segment that place stays empty.
            addSkillOptionRow(5, 4, 8021, "Security Checkpoint",
                              panelText("The local authorities will meet us at a security checkpoint with %s in chains. "
                                        "From there, the prisoner will be our responsibility.",
                                        segment != nullptr ? segment->getSegmentDesc().c_str() : ""));
            return true;
        case 8020:
            addSkillOptionRow(5, 4, 8023, "Lab Security",
                              "We will hurry the prisoner and the patient to the security waiting at the doctor's "
                              "laboratory.");
            return true;
        case 9033:
            // This is the only case that clears resultShown, and it does so before adding the row.
            // Together with the flag on the next line it changes state beyond the list of rows.
            resultShown = false;
            noTryAgainLater = true;
            addOptionRow("To the Death!",
                         "The duvori boil up out of their ruined spore hive, joining in battle with a void-fueled "
                         "rage. We stand shoulder-to-shoulder with the final leviathan mech in a desperate retreat to "
                         "our ship.",
                         "", 9033, kCrewFight);
            return true;
        // Reached for any number without a case. No row was added and neither combatModifier,
        // resultShown nor noTryAgainLater was touched, so the caller can go on to other ways of
        // filling the panel.
        default: return false;
    }
}

// ---- Hand-offs no step selects ----

namespace {

// In the builders below this picture goes with action 51 and the warning picture with action 50.
// The pair follows friendlyStanding, so picture and action should be changed together.
constexpr const char* kSpiceGood = "clist_result_spice_good.png";
constexpr const char* kSpiceWarn = "clist_result_spice_warn.png";
// Used by both stash searches, addWildernessStashOptions and addStashPickupOptions, which differ
// only in the title of their row.
constexpr const char* kStashCoords =
    "With the coords in hand, we can go directly to uncovering the hidden stash containing the sealed package.";
constexpr const char* kContactWaits = "Our contact will be waiting for us at the Spice Hall with the package in hand.";
// Names neither package nor passenger, which lets the package builders and
// addSpiceHallPassengerDropOptions share it. Mentioning the goods here would make it wrong for one
// of them.
constexpr const char* kMeetContact =
    "We could go directly to meet our contact at the Spice Hall to complete this step of mission.";
// Shared by addSpiceDistrictPackageOptions and addPackageCheckpointOptions for their threatening
// row, which leads to 202 in both.
constexpr const char* kArgueAboard =
    "Regulations around the coming and goings of a Velmorrans are strict, but it can be easier to argue your way back "
    "on to your own ship. If security tries to slow us down, we will menace the security officer with threats and "
    "demand to be allowed to leave their world.";

}  // namespace

// In these builders a search for a place, a stash or a bunker, leads to 100, while a search for
// waiting agents leads to 101. Both use the same skill pair, so the action number alone tells the
// two searches apart.
void KVZoneMissionRun::addWildernessStashOptions() { addSkillOptionRow(17, 4, 100, "Wilderness Search", kStashCoords); }

// One row is added in either case: a good standing gives action 51, anything else gives 50. The
// other Spice Hall builders below follow the same split and differ in their titles and texts.
void KVZoneMissionRun::addSpiceHallPackageOptions()
{
    if (friendlyStanding()) {
        addOptionRow("Friendly Escort", kContactWaits, "", 51, kSpiceGood);
    } else {
        addOptionRow("Spice District Swap", kMeetContact, "", 50, kSpiceWarn);
    }
}

// The two factions play different parts in the text: the one the step works for hides the
// passenger, the one it works against flies the patrols. Swapping the arguments would still
// compile and would turn the meaning around. Needs the step to be set.
void KVZoneMissionRun::addWildernessPassengerPickupOptions()
{
    const std::string ours = factionName(step->getForFactionId());
    addSkillOptionRow(17, 4, 101, "Passenger among the Hinterlands",
                      panelText("We must locate the %s agents hiding within this sprawling wilderness and bring the "
                                "passenger aboard. While the world is uninhabited, an occasional %s patrols passes "
                                "through these skies.",
                                ours.c_str(), factionName(step->getAgainstFactionId())));
}

// Offers two ways back to the ship with the package, by stealth (200) or by threats (202). There
// is no bribe here; that row belongs to the passenger builder, under 201.
void KVZoneMissionRun::addSpiceDistrictPackageOptions()
{
    addSkillOptionRow(6, 2, 200, "Stealth Run",
                      panelText("The %s authorities are ever-present in the Spice Hall district where the pickup is to "
                                "be made. Once the package is in hand, we only need to return to our ship, passing by "
                                "the Starport security.",
                                zoneFactionName().c_str()));
    addSkillOptionRow(16, 5, 202, "Intimidating Words", kArgueAboard);
}

void KVZoneMissionRun::addSpiceDistrictPassengerOptions()
{
    addSkillOptionRow(6, 2, 200, "Bodyguard Sneak",
                      panelText("The %s authorities are crawling all over the Spice Hall district where the hand-off is "
                                "to be made. We could try to sneak our passenger through their security checkpoints.",
                                zoneFactionName().c_str()));
    // The share 0.1f is given twice, once to the row and once to sumAt for the price in the text.
    // The two must stay equal, or the captain would read a different price from the one the row
    // was built with.
    addBribeRow(15, 5, 201, 0.1f, "Bribed Security",
                panelText("Regulations around where and when a Velmorran can go are tight. Getting through a "
                          "checkpoint with this contraband will be difficult. Bribing a security officer would cost "
                          "%s.",
                          sumAt(0.1f).c_str()));
}

// The counterpart of the pickup builder: the same title, skill pair, action 101 and order of
// factions, with only the sentence about the passenger changed. Since the action is the same, the
// number does not say whether the passenger is coming or going.
void KVZoneMissionRun::addWildernessPassengerDropOptions()
{
    const std::string ours = factionName(step->getForFactionId());
    addSkillOptionRow(17, 4, 101, "Passenger among the Hinterlands",
                      panelText("We must locate the %s agents hiding within this sprawling wilderness and drop-off our "
                                "passenger. While the world is uninhabited, an occasional %s patrols passes through "
                                "these skies.",
                                ours.c_str(), factionName(step->getAgainstFactionId())));
}

// The standing decides between 51 and 50 as it does for packages, so these numbers stand for how
// the meeting is likely to go and not for what is handed over.
void KVZoneMissionRun::addSpiceHallPassengerDropOptions()
{
    if (friendlyStanding()) {
        addOptionRow("Parting over Spice Beer",
                     "We will meet with local agents in the Spice Hall, where we can relax and deliver our passenger "
                     "successfully.",
                     "", 51, kSpiceGood);
    } else {
        addOptionRow("Parting in the Space Hall", kMeetContact, "", 50, kSpiceWarn);
    }
}

// Uses action 100 like the stash searches, since the bunker is found by coords and nobody waits
// there. No faction is named, so unlike the searches for agents it does not read the step.
void KVZoneMissionRun::addWildernessBunkerDropOptions()
{
    addSkillOptionRow(17, 4, 100, "Wilderness Rendezvous",
                      "Our task is to locate the hidden bunker identified by the coords we have been provided. We will "
                      "leave our passenger there with the life support system, waiting for the next set of handlers to "
                      "arrive.");
}

void KVZoneMissionRun::addStashPickupOptions() { addSkillOptionRow(17, 4, 100, "Search for Stash", kStashCoords); }

// Both rows carry the same title, so only the text and the picture show the captain how the
// standing has changed the offer. The actions still differ, 51 against 50.
void KVZoneMissionRun::addSpiceHallPackagePickupOptions()
{
    if (friendlyStanding()) {
        addOptionRow("Spice Hall Pickup", kContactWaits, "", 51, kSpiceGood);
    } else {
        addOptionRow("Spice Hall Pickup", kMeetContact, "", 50, kSpiceWarn);
    }
}

// The search for agents without a passenger. It leads to 101 like the two passenger builders and
// reads both factions from the step, which must be set.
void KVZoneMissionRun::addWildernessAgentsOptions()
{
    const std::string ours = factionName(step->getForFactionId());
    addSkillOptionRow(17, 4, 101, "Wilderness Search",
                      panelText("We must locate the %s agents hiding within this sprawling wilderness. We must be "
                                "careful, an occasional %s passes through these skies.",
                                ours.c_str(), factionName(step->getAgainstFactionId())));
}

// Matches addSpiceDistrictPackageOptions in skill pairs and actions, 200 and 202, with other
// titles and a shorter stealth text. A change to the numbers in one would make the two offers
// behave differently.
void KVZoneMissionRun::addPackageCheckpointOptions()
{
    addSkillOptionRow(6, 2, 200, "Sneak through Checkpoint",
                      panelText("The %s authorities are ever-present in the Spice Hall district. Once the package is in "
                                "hand, we will need to return to our ship, passing by the Starport security.",
                                zoneFactionName().c_str()));
    addSkillOptionRow(16, 5, 202, "Forceful Demands", kArgueAboard);
}

// Splits by standing like the other Spice Hall builders but writes its own texts, because the
// shared ones speak of completing the step and not of handing over the package.
void KVZoneMissionRun::addSpiceHallPackageHandOffOptions()
{
    if (friendlyStanding()) {
        addOptionRow("Friendly Spice Hall Meeting",
                     "Our contact will be waiting for us at the Spice Hall with the package in hand. We are well "
                     "respected here and should not encounter any trouble.",
                     "", 51, kSpiceGood);
    } else {
        addOptionRow("Spice Den Meeting",
                     "We could go directly to meet our contact at the Spice Hall to hand over the package.", "", 50,
                     kSpiceWarn);
    }
}

// Leaving a package uses the same title, skill pair and action 100 as addStashPickupOptions uses
// for fetching one. Only the text tells the captain which is meant, so code that handles 100
// cannot learn the direction from the number.
void KVZoneMissionRun::addStashDropOptions()
{
    addSkillOptionRow(17, 4, 100, "Search for Stash",
                      "Our task is to locate the hidden stash identified by the coords we have been provided. We will "
                      "hide the sealed package within the weather resistant stash, where it will await agents who will "
                      "retrieve it at a later date.");
}
