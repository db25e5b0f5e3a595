// The officers' advice scripts of the map-side screens and the money and
// crew topics every Consult falls back on. Each topic is told once per saved
// game (a GameState row of its number); a script whose topic is taken adds
// nothing.

#include "host/KVRegionMap.h"
#include "state/KVMapShipSprite.h"
#include "story/advice/KVBarkBox.h"

namespace {

// Speakers of the script lines.
constexpr int kCaptain = 1;
constexpr int kCrew = 2;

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
};

sg::SGRect box(int x, int y, int w, int h)
{
    return sg::SGRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

}  // namespace

void KVBarkBox::addMoneyAdvice()
{
    const int W = layerWidth;
    const int H = layerHeight;
    KVMapShipSprite* ship = shipFigure();
    const bool levelReady = ship != nullptr && ship->getLevelReadyCount() > 0;
    const bool cabinsFree = ship != nullptr && ship->getOfficerCount() < ship->getCappedValueB();
    const bool injured = ship != nullptr && ship->getLowHealthCount() > 0;
    const bool unhappy = ship != nullptr && ship->getLowMoraleCount() > 0;
    const bool cargoAboard = ship != nullptr && ship->getCargoTotal() > 0;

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

void KVBarkBox::addRegionMapAdvice()
{
    if (!claimAdviceTopic(kRegionMapTopic)) {
        return;
    }
    const int W = layerWidth;
    addHighlightStep(box(W - 404, -8, 96, 96),
                     "Consult your officers here whenever you need advice or help with a screen.");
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

void KVBarkBox::addDesertionAdvice()
{
    const int W = layerWidth;
    const sg::SGRect log = box(W - 515, 89, 525, 404);
    addHighlightStep(log, "A crew member has deserted the ship and vanished into the spice hall.");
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

void KVBarkBox::clearAdvice()
{
    setAdviceContext(kCrewCombat);
    clearQueues();
}
