// The officers' advice scripts of the map-side screens and the money and
// crew topics every Consult falls back on. Each topic is told once per saved
// game (a GameState row of its number); a script whose topic is taken adds
// nothing.

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/KVRegionMap.h"
#include "models/ship/KVEShipEngineModel.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "story/advice/KVBarkBox.h"

namespace {

// Speakers of the script lines.
constexpr int kCaptain = 1;
// The speaker number travels through addDialogLine into the line's setUseCrewFace.
// addFallbackAdvice in KVBarkBox.cpp passes the same 1 and 2 as bare numbers, so a change here has
// to be made there too.
constexpr int kCrew = 2;

// claimAdviceTopic reads and writes these numbers as GameState keys, so they live on in players'
// saves. Give a new topic an unused number and leave the old ones as they are: a renumbered topic
// would be told again in a game that has heard it, and a number used twice would let one topic
// silence the other.
enum Topic {
    kAlertBar = 3000,
    kRegionMapTopic = 3001,
    kLevelUp = 3002,
    kRunningCosts = 3003,
    kInjuries = 3008,
    kLowMorale = 3009,
    kCargoList = 3014,
    kOfficerCabins = 3020,
    kGalacticMapTopic = 3021,
    kOrbitTopic = 3022,
    kCargoTrade = 3025,
    kFuelGauge = 3026,
    // Ship combat, in the order they are given.
    kCombatTurns = 3027,
    kCombatRange = 3028,
    kCombatWeapons = 3029,
    kCombatTalents = 3030,
    kCombatCraft = 3031,
    // This topic has the highest combat number but is asked for second, right after kCombatTurns.
    // The order of telling comes from the sequence of claims in addShipCombatAdvice, not from the
    // numbers.
    kCombatVictory = 3032,
    // The five-card draws.
    kCardDraw = 3004,
    kCardTalents = 3005,
    // Ship status.
    kSkillPools = 3007,
    kArchitecture = 3010,
    kSpecialists = 3011,
    kVoidEngine = 3012,
    kComponentList = 3013,
    kShipLogs = 3015,
};

// The orders tab a combat topic explains.
constexpr int kNoTab = 0;
// These values leave the box: addShipCombatAdvice returns one, and showCombatAdvice hands it to
// its selectTab callback, kNoTab included. The callback's owner has to use the same numbering.
constexpr int kWeaponsTab = 1;
constexpr int kTalentsTab = 2;
constexpr int kCraftTab = 3;

// What the captain sets out to do on each five-card draw screen.
const char* cardDrawPhrase(int context)
{
    // The phrases are bare verb phrases because addCardDrawAdvice puts them after "When you",
    // "Each attempt to" and "to help us". "spy to steal intel" reads well in all three places;
    // "spying for intel" would not.
    switch (context) {
        case KVBarkBox::kSpyingDraw: return "spy to steal intel";
        case KVBarkBox::kBlockadeDraw: return "engage in piracy";
        case KVBarkBox::kPatrolDraw: return "patrol a friendly system";
        case KVBarkBox::kBlackMarketDraw: return "sneak into a Black Market";
        // The exploration draw lands here, and so does a context that isn't one of the draws, so
        // the result is never null and can go straight into a %s.
        default: return "explore a planet's wilderness";
    }
}

// Takes whole layer units, with y counted up from the bottom edge. addHighlightStep turns the
// rectangle back into ints, so a box built this way loses nothing on the round trip.
sg::SGRect box(int x, int y, int w, int h)
{
    return sg::SGRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

}  // namespace

// Adds one topic at most per call: the first script below whose condition holds and whose claim
// succeeds. The sequence of the blocks is therefore the order in which repeated Consults tell
// them. If none is left the queues stay untouched, and the callers take the empty step queue as
// their cue for a closing line.
void KVBarkBox::addMoneyAdvice()
{
    const int W = layerWidth;
    const int H = layerHeight;
    // Without a ship these flags stay false, so the topics about levels, cabins, injuries and
    // morale are passed over without being claimed and can still be told later. cargoAboard picks
    // the wording of a line and doesn't gate a topic.
    KVMapShipSprite* ship = shipFigure();
    const bool levelReady = ship != nullptr && ship->getLevelReadyCount() > 0;
    const bool cabinsFree = ship != nullptr && ship->getOfficerCount() < ship->getCappedValueB();
    const bool injured = ship != nullptr && ship->getLowHealthCount() > 0;
    const bool unhappy = ship != nullptr && ship->getLowMoraleCount() > 0;
    const bool cargoAboard = ship != nullptr && ship->getCargoTotal() > 0;

    // Lines and steps are queued separately. addDialogLine fills one pool, and a step made by
    // addDialogueStep(n) later takes the next n lines off its front, so n has to equal the lines
    // added since the previous dialogue step. Here three lines go with addDialogueStep(3) and the
    // fourth with addDialogueStep(1); a wrong count would shift lines behind the wrong highlight.
    if (claimAdviceTopic(kRunningCosts)) {
        addHighlightStep(box(0, 0, 135, 100), "Captain, this ship has running costs and a crew to pay: earn them.");
        addDialogLine(kCrew, "The crew expect their wages every month. Miss them and morale will fall fast.");
        addDialogLine(kCrew, "Repairs cost money, and so does the water that fuels the void engine.");
        addDialogLine(kCrew, "Missions, trade, piracy and spying all pay. A sharp captain trades on the way to "
                             "everything else.");
        addDialogueStep(3);
        addHighlightStep(box(128, 0, 125, 100), "Buy goods at a planet's exchange.");
        addDialogLine(kCrew, "Then sell them where they are needed. Make a habit of trading and the ship pays "
                             "for itself.");
        addDialogueStep(1);
        return;
    }
    if (claimAdviceTopic(kAlertBar)) {
        // The bar is placed from the middle of the layer and from its top: on a 1280 by 720 layer
        // it covers x 365 to 910 and y 598 to 683. captionPosition finds it in the upper half and
        // puts the caption below it.
        const sg::SGRect bar = box(W / 2 - 275, H - 122, 545, 85);
        addHighlightStep(bar, "The alert bar warns of trouble aboard.");
        addDialogLine(kCrew, "Gaps in the staffing of the ship and heavy damage show up here.");
        addDialogLine(kCrew, "So do empty beds, crew ready to level up, injuries and low morale.");
        addDialogueStep(2);
        addHighlightStep(bar, "Hold the pointer on an alert to read it.");
        addDialogLine(kCrew, "Follow the alerts, Captain, and ask us through Consult when one puzzles you.");
        addDialogueStep(1);
        return;
    }
    if (claimAdviceTopic(kFuelGauge)) {
        // The width follows the layer so that the box keeps 493 units free on its left and 491 on
        // its right; a layer 1280 wide gives 296. It is positive only when the layer is wider than
        // 984.
        addHighlightStep(box(493, 0, W - 984, 65), "This gauge shows the water we carry as fuel.");
        addHighlightStep(box(255, 0, W - 468, 65), "The blue mark is the fuel a hyperwarp jump needs.");
        addDialogLine(kCrew, "Water feeds the void engine: every course we sail and every jump we make burns it.");
        addDialogLine(kCrew, "We can fly on empty tanks, but every hazard on the way becomes riskier.");
        addDialogLine(kCrew, "Empty tanks drain the crew's morale too. When they run low, head for a starport.");
        addDialogueStep(3);
        return;
    }
    if (claimAdviceTopic(kCargoTrade)) {
        const sg::SGRect hold = box(128, 0, 125, 100);
        addHighlightStep(hold, "Hauling cargo for profit keeps the ship flying.");
        addHighlightStep(hold, "Hover here for a summary of the hold; click for the full list.");
        addDialogLine(kCrew, "Buy where the exchange rates a good 'A' for supply and sell where it rates 'A' for "
                             "demand.");
        addDialogLine(kCrew, "Restricted goods need the faction's trade permit.");
        addDialogLine(kCrew, "Pirates steal cargo, so keep an eye on the hold in dangerous quadrants.");
        addDialogLine(kCrew, "Military patrols seize restricted goods from any ship without a permit.");
        addDialogueStep(4);
        addHighlightStep(hold, "Piracy, exploration and orbital salvage fill the hold as well.");
        return;
    }
    // The flag has to stand before the claim. claimAdviceTopic records the topic as told the
    // moment it succeeds, so with the operands swapped a game with nobody ready to level up would
    // use the topic up without showing it. The three conditional topics below depend on the same
    // order.
    if (levelReady && claimAdviceTopic(kLevelUp)) {
        const sg::SGRect alert = box(W / 2 + 112, H - 118, 84, 84);
        addHighlightStep(alert, "Some of the crew are ready to level up.");
        addHighlightStep(alert, "They grow by Job training or by learning a new Talent.");
        addDialogLine(kCrew, "Don't put it off, Captain: a level waiting is strength the ship goes without.");
        addDialogLine(kCrew, "Job training raises the skills the ship relies on at every post.");
        addDialogLine(kCrew, "Talents can turn a fight, a deal or a landing in our favour.");
        addDialogueStep(3);
        return;
    }
    if (cabinsFree && claimAdviceTopic(kOfficerCabins)) {
        const sg::SGRect alert = box(W / 2 + 203, H - 122, 80, 80);
        addHighlightStep(alert, "Officer cabins stand empty.");
        addHighlightStep(alert, "A full command structure makes the whole ship stronger.");
        addDialogLine(kCrew, "An officer can hold up to three Jobs.");
        addDialogLine(kCrew, "Before a promotion, weigh the candidate's Attributes, Skill Bonuses and Traits.");
        addDialogLine(kCrew, "Attributes never change, so fit them to the Job: fighters, diplomats, merchants.");
        addDialogLine(kCrew, "Skill Bonuses count only for officers, and never in crew combat.");
        addDialogLine(kCrew, "Traits can help greatly, or hurt just as much.");
        addDialogLine(kCrew, "Mind that a promotion starts the Job again at level 1.");
        addDialogLine(kCaptain, "Some contacts can hire officers with rare starting Jobs.");
        addDialogueStep(7);
        return;
    }
    if (injured && claimAdviceTopic(kInjuries)) {
        const sg::SGRect alert = box(W / 2 - 193, H - 122, 80, 80);
        addHighlightStep(alert, "Some of the crew are badly injured.");
        addHighlightStep(alert, "Find a zone with a medical clinic.");
        addDialogLine(kCrew, "The injured may die if we send them into risky work before they heal.");
        addDialogueStep(1);
        return;
    }
    if (unhappy && claimAdviceTopic(kLowMorale)) {
        const sg::SGRect alert = box(W / 2 - 159, H - 122, 80, 80);
        addHighlightStep(alert, "Some of the crew are at dangerously low morale.");
        addHighlightStep(alert, "Find a zone with a lively spice hall for leave, and pay them.");
        addDialogLine(kCrew, "Morale keeps this ship going, Captain.");
        addDialogLine(kCrew, "Unhappy crew stop working, make trouble, and may desert when we land in a city.");
        addDialogLine(kCrew, "At the very end they mutiny.");
        addDialogueStep(3);
        return;
    }
    // The last topic in the chain, so it needs no return. The closing line follows the hold as it
    // is at this moment, and since the claim succeeds once, the other wording won't be heard in
    // the same game.
    if (claimAdviceTopic(kCargoList)) {
        const sg::SGRect button = box(118, 0, 150, 95);
        addHighlightStep(button, "The full cargo list.");
        addHighlightStep(button, "Intel records are listed here too.");
        addHighlightStep(button, "Mission packages, passengers and prisoners have a tab of their own.");
        addDialogLine(kCrew, "Waypoints to the stashes we hid in wilderness zones are kept there as well.");
        addDialogLine(kCrew, cargoAboard ? "We have cargo aboard, Captain. Let's go and sell it."
                                         : "The hold is empty, Captain. Let's go and buy something to sell.");
        addDialogueStep(2);
    }
}

// showAdviceForResult calls this with the queues already emptied. When the topic is taken, the
// empty step queue makes that method go on to addMoneyAdvice, so a second Consult on the map gives
// a general topic instead. The galactic map and orbit scripts work the same way.
void KVBarkBox::addRegionMapAdvice()
{
    if (!claimAdviceTopic(kRegionMapTopic)) {
        return;
    }
    const int W = layerWidth;
    addHighlightStep(box(W - 404, -8, 96, 96),
                     "Consult your officers here whenever you need advice or help with a screen.");
    // The event log's box is tied to the right edge: a layer 1280 wide puts its left side at 765.
    // addDesertionAdvice builds the same rectangle itself, so a change of the log's place has to
    // be made in both.
    addHighlightStep(box(W - 515, 89, 525, 404),
                     "The event log lists the latest events, such as the skill tests of a journey.");
    addDialogLine(kCrew, "Right-click the map to move the ship. Left-click and drag to pan.");
    addDialogLine(kCrew, "The mouse wheel zooms the map.");
    addDialogLine(kCrew, "The waypoint is already set to the location of the arbiter.");
    addDialogLine(kCrew, "Press \"[Space]\" or click \"Navigate\" to sail towards the waypoint.");
    addDialogLine(kCrew, "You can rely on us, Captain.");
    addDialogueStep(5);
}

void KVBarkBox::addGalacticMapAdvice()
{
    if (!claimAdviceTopic(kGalacticMapTopic)) {
        return;
    }
    addDialogLine(kCrew, "The galactic map shows every quadrant and the hyperwarp gates that connect them.");
    addDialogLine(kCrew, "Here we consult the charts, review far quadrants and plot courses to distant stars.");
    addDialogLine(kCrew, "For each quadrant it shows what we know of its rumours, contacts and missions.");
    addDialogueStep(3);
}

void KVBarkBox::addOrbitAdvice()
{
    if (!claimAdviceTopic(kOrbitTopic)) {
        return;
    }
    const int W = layerWidth;
    addHighlightStep(box(W / 2 - 120, 30, 86, 86),
                     "Patrol: join the defence of local traffic to win favour with the local faction.");
    addHighlightStep(box(W / 2 - 40, 30, 86, 86),
                     "Raid: hunt merchants and smugglers for profit, and to hurt this faction.");
    addHighlightStep(box(W / 2 + 40, 30, 86, 86),
                     "Spy: steal intel from the faction's transmissions. Contacts pay for it.");
    addDialogLine(kCrew, "Patrols, blockades and spying weigh heavily on conflicts and contacts.");
    addDialogLine(kCrew, "Danger, size, military, starport and planet decide how hard each world makes them.");
    addDialogLine(kCrew, "A clever trader can steer factions, contacts, missions and conflicts this way.");
    addDialogueStep(3);
}

// Claims no topic, so it is told on each call, however often crew desert. The count comes from
// m_deserted, which showDesertionAdvice sets before it asks for the advice. A count of 1 gets its
// own sentence; any other number goes into the plural one.
void KVBarkBox::addDesertionAdvice(int deserted)
{
    const int W = layerWidth;
    const sg::SGRect log = box(W - 515, 89, 525, 404);
    addHighlightStep(log, deserted == 1
                              ? std::string("A crew member has deserted the ship and vanished into the spice hall.")
                              : formatText("%d crew members have deserted the ship and vanished into the spice hall.",
                                           deserted));
    addHighlightStep(log, "Crew below 35 Morale may desert at the next opportunity.");
    addDialogLine(kCrew, "There are many ways to keep a valuable crew member from deserting.");
    addDialogLine(kCrew, "Quartermasters and Zealots have talents that stop desertion for a small raise in pay.");
    addDialogLine(kCrew, "An officer with the Magnetic trait keeps them aboard as well.");
    addDialogLine(kCrew, "The longer someone serves, the less likely they are to desert.");
    addDialogLine(kCrew, "Landing in less appealing faction holdings means fewer desertions.");
    addDialogLine(kCrew, "Crew are most likely to leave in their home faction. Another faction's holding or an "
                         "independent zone is safer.");
    addDialogLine(kCaptain, "At least my officers are loyal. They never desert.");
    addDialogueStep(7);
}

// Queues the next untold combat topic and returns the orders tab it explains, without opening the
// box. The caller can thus bring that tab to the front before the first highlight is drawn over
// it; showCombatAdvice does this. Once all six topics are told the queues stay empty and kNoTab
// comes back: combat doesn't fall back on the money advice.
int KVBarkBox::addShipCombatAdvice()
{
    setAdviceContext(kShipCombat);
    clearQueues();
    const int W = layerWidth;
    // The halves cancel out: for an even width the box runs from 290 to W - 290. At 1280 that is
    // 640 - 300 - 50 = 290, with a width of 700.
    const sg::SGRect orders = box(W / 2 - (W - 680) / 2 - 50, 0, W - 580, 210);

    if (claimAdviceTopic(kCombatTurns)) {
        KVMapShipSprite* ship = shipFigure();
        // The claim above has already been made, so without a ship or an engine the line is still
        // told, with 0 points.
        const int points = ship != nullptr && ship->getEngine() != nullptr ? ship->getEngine()->getActionPoints() : 0;
        char reactor[160];
        std::snprintf(reactor, sizeof reactor,
                      "On each Turn, we must decide how to spend the %d Reactor Points (RP) generated by our void "
                      "engine.",
                      points);
        addDialogLine(kCaptain, "A battle between capital ships is fought in a series of turns.");
        addDialogLine(kCrew, reactor);
        addDialogueStep(2);
        addHighlightStep(box(40, 0, W - 80, 210),
                         "Reactor Points pay for firing weapons, changing range, escaping, boarding and launching "
                         "craft.");
        addDialogLine(kCrew, "We may also use one talent each turn. A well-timed talent can turn a battle.");
        addDialogLine(kCrew, "Buffs, debuffs, repairs, healing, purging crippling effects: there is a talent for each.");
        addDialogueStep(2);
        const sg::SGRect endTurn = box(W / 2 + 90 + (W - 680) / 2, 90, 180, 80);
        addHighlightStep(endTurn, "When all orders are given, click End Turn.");
        addHighlightStep(endTurn, "Both ships' orders then run in the same phase, taking turns by Initiative.");
        addDialogLine(kCaptain, "Then the reactor refills its points and a new turn begins.");
        addDialogueStep(1);
        return kNoTab;
    }
    if (claimAdviceTopic(kCombatVictory)) {
        addDialogLine(kCaptain, "To win, we need to meet one of several victory conditions.");
        addDialogLine(kCaptain, "An enemy brought to 0 Hull breaks up with all hands: its cargo, its fuel and any crew "
                                "fit to conscript are lost with it.");
        addDialogLine(kCaptain, "Bring its Engines below 40% health and the enemy is helpless: free to loot, to rob "
                                "and to conscript from.");
        addDialogLine(kCaptain, "A fatal wound to the enemy captain makes the crew surrender.");
        addDialogLine(kCaptain, "So does a crew cut down to a fifth of its full strength.");
        addDialogLine(kCaptain, "An enemy whose Pilot or Ship Ops skill pool falls below 5 can no longer be flown, "
                                "whether from damaged components or too few crew.");
        addDialogLine(kCaptain, "And a battle we cannot win is best left by escaping.");
        addDialogueStep(7);
        return kNoTab;
    }
    // The opening remark has a dialogue step of its own so that it is heard before the three
    // highlights; the six lines after them form a second step. The weapons, talents and craft
    // scripts below are built the same way: talk, point at the controls, talk again.
    if (claimAdviceTopic(kCombatRange)) {
        addDialogLine(kCaptain, "Changing range is one of the costliest ways to spend Reactor Points.");
        addDialogueStep(1);
        const sg::SGRect moves = box(20, 0, 300, 180);
        addHighlightStep(moves, "Escape, Boarding and Range Change orders are given from the Move Orders menu.");
        addHighlightStep(moves, "At Range 5 the Move Orders menu offers an escape.");
        addHighlightStep(moves, "At Range 1 the Move Orders menu offers a boarding.");
        addDialogLine(kCaptain, "Combat usually starts at Range 5. Closing in opens other weapons and talents.");
        addDialogLine(kCrew, "At Range 5 either ship may try to escape at any time, so a fight forced there can end "
                             "suddenly.");
        addDialogLine(kCaptain, "The largest advantage lies in reaching the optimal range and holding it.");
        addDialogLine(kCrew, "Our weapon fit sets the optimal range: with mostly Range 3 weapons, Range 3 is best.");
        addDialogLine(kCrew, "If we mean to board, we want Range 1, to board again and again.");
        addDialogLine(kCaptain, "When victory is uncertain, Range 4 or 5 keeps the way out open.");
        addDialogueStep(6);
        return kNoTab;
    }
    if (claimAdviceTopic(kCombatWeapons)) {
        addDialogLine(kCaptain, "Capital ship battles are decided mostly by weapons fire.");
        addDialogueStep(1);
        addHighlightStep(orders, "The Weapons tab picks which weapons fire each turn.");
        addHighlightStep(orders, "Each weapon fires only at certain ranges, marked by the red and orange stars under "
                                 "its icon.");
        addHighlightStep(orders, "The red star marks its optimal range, with the best Accuracy bonus and chance to "
                                 "hit.");
        addDialogLine(kCaptain, "Every weapon costs Reactor Points, so firing competes with range changes and craft "
                                "launches.");
        addDialogLine(kCrew, "Standard Damage breaks the enemy's Hull.");
        addDialogLine(kCrew, "Void and Radiation Damage kill crew and wreck internal components, with less harm to "
                             "the Hull.");
        addDialogLine(kCaptain, "Every type of weapon can cause Crippling Effects, major debuffs, when it hits.");
        addDialogLine(kCrew, "The repeat command beside the Weapons tab fires last turn's weapons again.");
        addDialogueStep(5);
        return kWeaponsTab;
    }
    if (claimAdviceTopic(kCombatTalents)) {
        addDialogLine(kCaptain, "One talent a turn can change the course of a battle.");
        addDialogLine(kCrew, "Talents are strong and worth using every turn. When, and in which order, matters.");
        addDialogLine(kCrew, "A talent once used cools down and stays unavailable for weeks.");
        addDialogueStep(3);
        addHighlightStep(orders, "The Talents tab picks the talent used each turn.");
        addHighlightStep(orders, "Each talent works only at certain ranges, marked by blue or red stars.");
        addHighlightStep(orders, "Red stars weaken the enemy; blue stars help our own ship or crew.");
        addDialogLine(kCrew, "A debuff on the enemy ship needs at least one weapon hit in the same turn.");
        addDialogLine(kCrew, "A buff on our ship starts at End Turn; Reactor Points it adds are ours from the next "
                             "turn.");
        addDialogLine(kCrew, "Debuffs on enemy craft and buffs on our launched craft also start at End Turn.");
        addDialogLine(kCaptain, "Some talents heal crew, restore morale, repair damage or purge Crippling Effects.");
        addDialogLine(kCaptain, "Crippling Effects are the severe debuffs that enemy weapons leave behind.");
        addDialogLine(kCaptain, "They strike either the crew or the ship; a purging talent clears ship effects, crew "
                                "effects or both.");
        addDialogueStep(6);
        return kTalentsTab;
    }
    if (claimAdviceTopic(kCombatCraft)) {
        addDialogLine(kCaptain, "With a Launch Bay we can buy craft and hire pilots for shuttles, bombers and "
                                "interdictors.");
        addDialogLine(kCrew, "In combat, the craft are launched for Reactor Points.");
        addDialogueStep(2);
        addHighlightStep(orders, "The Craft tab picks the craft launched each turn.");
        addHighlightStep(orders, "Craft launch at any range; the pilot is ordered to fly one of their Flight Plan "
                                 "talents.");
        addHighlightStep(orders, "The pilot flies the whole flight plan before docking again.");
        addDialogLine(kCaptain, "A flight plan exposes our craft to several turns of enemy fire. Missiles, autocannons "
                                "and railguns are the worst.");
        addDialogLine(kCrew, "Bombers strike the enemy ship with ordnance and major debuffs.");
        addDialogLine(kCrew, "Shuttles carry commandos who board from long range.");
        addDialogLine(kCrew, "Interdictors attack and debuff, or fly defensive plans against missiles and torpedoes.");
        addDialogLine(kCrew, "After its plan a craft lands, and flies again once its launch is paid again.");
        addDialogueStep(5);
        return kCraftTab;
    }
    return kNoTab;
}

// Derives the places of the five cards and the two panels from the layer's size alone. A card is
// 248 by 399 at full size; it can shrink, keeping its proportions, but doesn't grow. The height
// has to be above 434, or the scale drops to zero or less.
KVBarkBox::CardDrawLayout KVBarkBox::cardDrawLayout(int W, int H)
{
    float cardWidth = 248.0f;
    float cardHeight = 399.0f;
    const float freeHeight = static_cast<float>(H - 434);
    // What the width leaves over after five full-size cards with a gap of 12 each, 1300 in total:
    // 1280 gives -20, 1920 gives 620. A negative value is shared out among the five cards, a
    // positive one is halved to centre the row.
    const int spare = W - (248 + 12) * 5;
    int rowOffset = 0;
    int baseLine = 250;
    if (freeHeight > 399.0f) {
        if (spare < 0) {
            // At a width of 1200 spare is -100, a card loses 20 and the scale is 228 / 248, about
            // 0.92. The division is done on ints, so a remainder below 5 is dropped.
            const float k = static_cast<float>(spare / 5 + 248) / 248.0f;
            cardWidth = 248.0f * k;
            cardHeight = 399.0f * k;
        } else {
            rowOffset = spare / 2;
        }
        // Height the cards don't use lifts the whole row: at 1920 by 1080 freeHeight is 646, so
        // the line rises by 247 to 497. The max keeps it from dropping below 250.
        baseLine = 250 + std::max(0, static_cast<int>(freeHeight - cardHeight));
    } else {
        const float byHeight = freeHeight / 399.0f;
        float byWidth = 1.0f;
        if (spare < 0) {
            byWidth = static_cast<float>(spare / 5 + 248) / 248.0f;
        } else {
            rowOffset = spare / 2;
        }
        // Both limits have to hold, so the smaller scale wins. At 1280 by 720 the height allows
        // 286 / 399, about 0.72, and the width 244 / 248, about 0.98; the cards end up 286 high
        // and nearly 178 wide.
        const float k = std::min(byWidth, byHeight);
        cardWidth = 248.0f * k;
        cardHeight = 399.0f * k;
    }
    // A quarter of the spare width, at most 60: 1920 gives 310 / 2 = 155, cut to 60. With no spare
    // width it is 0, which leaves the risk panel's box starting at -10.
    const float margin = static_cast<float>(std::min(rowOffset / 2, 60));
    const sg::SGSize panel(static_cast<float>(W / 2) - margin - 50.0f, static_cast<float>(baseLine - 20));
    auto whole = [](float x, float y, float w, float h) {
        return box(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    };
    CardDrawLayout layout;
    // The boxes are a little larger than what they frame. At 1280 by 720 the cards' box starts at
    // (-20, 320) and measures about 973 by 311. The panels' boxes reach up to baseLine + 66, four
    // units below it, so a panel highlight doesn't touch the cards' box.
    layout.cards = whole(static_cast<float>(rowOffset - 20), static_cast<float>(baseLine + 70),
                         (cardWidth + 12.0f) * 5.0f + 25.0f, cardHeight + 25.0f);
    layout.riskPanel = whole(margin - 10.0f, 66.0f, panel.width + 20.0f, panel.height + 20.0f);
    layout.talentPanel = whole(static_cast<float>(W / 2 + 34), 66.0f, panel.width + 20.0f, panel.height + 20.0f);
    return layout;
}

// Serves the five draw screens with two shared topics: the first Consult on one of them explains
// the draw, the next one the talents, and after that showAdviceForResult turns to the money
// advice. The screens don't count separately, so a topic told on one draw screen is not repeated
// on another.
void KVBarkBox::addCardDrawAdvice()
{
    const CardDrawLayout layout = cardDrawLayout(layerWidth, layerHeight);
    // The phrase depends on the context, which showAdviceForResult stores before it calls this.
    // Under a context that isn't a draw the sentences would speak of exploring a planet.
    const char* phrase = cardDrawPhrase(getAdviceContext());
    if (claimAdviceTopic(kCardDraw)) {
        addHighlightStep(layout.cards, "Many risky ship and crew operations are played out as a draw of five cards.");
        addHighlightStep(layout.cards, formatText("When you %s, one of these five cards will be your final result.",
                                                  phrase));
        addDialogLine(kCrew, "Which five cards come from the deck depends on the risk and reward factors.");
        addDialogueStep(1);
        addHighlightStep(layout.riskPanel, "Every risk and reward factor is shown here.");
        addDialogLine(kCrew, "The final card is picked from the five completely at random: each has a 20% chance.");
        addDialogLine(kCrew, formatText("Each attempt to %s is a gamble, so beware of high risk cards and decide when "
                                        "it is best to stop.",
                                        phrase));
        addDialogueStep(2);
        return;
    }
    if (claimAdviceTopic(kCardTalents)) {
        addHighlightStep(layout.talentPanel, "Many jobs have talents that change the odds of a five-card draw.");
        addHighlightStep(layout.talentPanel, "Talents can remove risk cards, or swap them for other cards.");
        addDialogLine(kCrew, "Once a talent has acted, the final card is picked at random from the cards left.");
        addDialogLine(kCrew, formatText("These Talents will go into a cool-down after use, so the more Talents to help "
                                        "us %s the better.",
                                        phrase));
        addDialogueStep(2);
    }
}

// Tells the next ship status topic and opens the box itself. It doesn't pass through
// showAdviceForResult, so it sets the context and clears the queues first. The else-if chain stops
// at the first claim that succeeds, which keeps later topics unclaimed for the next Consult.
void KVBarkBox::showShipStatusAdvice()
{
    setAdviceContext(kZone);
    clearQueues();
    const int W = layerWidth;
    const int H = layerHeight;
    const int Q = W / 2;
    // The larger getOwnerPanelTop is, the lower the highlights stand: with a height of 720 and a
    // value of 40 the result is 585.
    const int B = H - getOwnerPanelTop() - 95;
    const int X = m_highlightOffsetX;
    const int Y = m_highlightOffsetY;

    if (claimAdviceTopic(kSkillPools)) {
        const sg::SGRect pools = box(Q + X + 470, B + Y - 450, 440, 460);
        addHighlightStep(pools, "The ship's components need skilled crew to run them.");
        addHighlightStep(pools, "The engines and the bridge each demand Pilot skill points from the crew.");
        addHighlightStep(pools, "A skill pool at 100% or more means we have enough skilled crew.");
        addHighlightStep(pools, "Below 100% the ship is understaffed, and everything needing that skill is much "
                                "harder.");
        addDialogLine(kCrew, "A pool more than 150% above what the ship demands means the components are due for an "
                             "upgrade.");
        addDialogLine(kCrew, "A larger pool rolls stronger dice in every skill test.");
        addDialogLine(kCrew, "When a pool runs low, hire crew at a spice hall or change the crew's posts.");
        addDialogueStep(3);
        addHighlightStep(box(Q + X + 460, B - 450, 440, 460),
                         "The hull size sets how many crew and officer components can be installed.");
    } else if (claimAdviceTopic(kArchitecture)) {
        addHighlightStep(box(Q + X, B + Y - 275, 230, 300),
                         "Architecture, hull and components define what the ship can do.");
        addHighlightStep(box(Q + X, B + Y - 275, 230, 300),
                         "Upgrades such as guest cabins, prison cells and medical bays add to its uses.");
        char starport[128];
        std::snprintf(starport, sizeof starport,
                      "We can replace the components in our ship at a friendly Starport with a rating higher than %d.",
                      5);
        addDialogLine(kCrew, starport);
        addDialogLine(kCrew, "With enough credits almost every compartment can be upgraded.");
        addDialogLine(kCrew, "Stronger components may burn more fuel and cost more to repair.");
        addDialogLine(kCrew, "Components can be added, removed, replaced and swapped freely.");
        addDialogueStep(4);
    } else if (claimAdviceTopic(kSpecialists)) {
        const sg::SGRect skills = box(Q + X + 470, B + Y - 430, 435, 155);
        addHighlightStep(skills, "Officers and crew add specialist skills.");
        addHighlightStep(skills, "Doctor and Repair make the ship safer.");
        addHighlightStep(skills, "Explorer and Command matter in planetary operations.");
        addHighlightStep(skills, "Negotiate and Stealth matter in our contacts' missions.");
        addDialogLine(kCrew, "Officers can be promoted and trained in specialist jobs, or specialists hired from "
                             "contacts.");
        addDialogueStep(1);
    } else if (claimAdviceTopic(kVoidEngine)) {
        const sg::SGRect engine = box(Q + X + 230, B + Y - 275, 240, 300);
        addHighlightStep(engine, "The void engine is the heart of the ship.");
        addHighlightStep(engine, "Every reactor core has its own strength: efficient, powerful, durable or fast.");
        addHighlightStep(engine, "Map Fuel Cost is the water-fuel burned for each stellar unit we travel.");
        addHighlightStep(engine, "Combat Fuel Cost is the water-fuel burned in an encounter with another ship.");
        addDialogLine(kCrew, "This ship is our home, Captain.");
        addDialogueStep(1);
    } else if (claimAdviceTopic(kComponentList)) {
        addHighlightStep(box(W / 2 + X - 120, 30, 86, 86), "Here is the full list of the ship's components.");
        addDialogLine(kCrew, "Bridge, engine and hyperwarp drive are mandatory; most other components are optional.");
        addDialogLine(kCrew, "Know the ship's layout and shape it well, and success follows.");
        addDialogueStep(2);
    } else if (claimAdviceTopic(kShipLogs)) {
        const sg::SGRect logs = box(W / 2 + 40, 30, 86, 86);
        addHighlightStep(logs, "Here is the ship's log information.");
        addHighlightStep(logs, "The Captain's Log keeps the main events on board.");
        addHighlightStep(logs, "Scores and statistics are kept here too.");
        addHighlightStep(logs, "And the captain's awards and achievements.");
        addDialogLine(kCrew, "Keep an eye on the Captain's Log for events among the crew.");
        addDialogueStep(1);
    }
    // Nothing was claimed above, so a money topic is tried. The step count is asked again
    // afterwards because addMoneyAdvice doesn't report whether it added anything.
    if (stepCount() == 0) {
        addMoneyAdvice();
    }
    if (stepCount() == 0) {
        // Ends on a fixed remark where showAdviceForResult would use addFallbackAdvice. With this
        // step the queue can't be empty at openAdvice, so its result needs no check.
        addDialogLine(kCaptain, "More explanations, suggestions and remarks from the officers will come in future "
                                "updates.");
        addDialogueStep(1);
    }
    openAdvice();
}

// Leaves the box with nothing to tell. showAdviceForResult calls this for crew combat and then
// openAdvice, which returns false on the empty step queue, so that call opens no box. Topics
// claimed earlier stay claimed.
void KVBarkBox::clearAdvice()
{
    setAdviceContext(kCrewCombat);
    clearQueues();
}
