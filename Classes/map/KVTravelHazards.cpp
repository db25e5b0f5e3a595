/*
 * Works out what one step of a ship's travel costs and what befalls the ship on the way. A
 * weighted table of outcome ids is built from the state of the game, and one draw from it picks a
 * skill test, a radiation storm, a mutiny, a ship contact or nothing. The step gathers turns,
 * fuel, damage, injuries and morale loss in one HazardStep, whose finish() caps them, writes them
 * to the log entry and queues them as map actions on the host. The ship is read from a snapshot,
 * while the world's turn and encounter counters are changed in place.
 */
#include "map/KVTravelHazards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "state/KVMapShipSprite.h"
#include "rules/KVRules.h"

namespace {

// Cuts toward zero and does not round, so 337.5 becomes 337.
int truncHazard(double v) { return static_cast<int>(v); }

// The format must take one string and then four ints, in that order; text beyond 255 characters is
// cut off by snprintf.
std::string formatHazard(const char* format, const char* text, int a, int b, int c, int d)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, text, a, b, c, d);
    return buffer;
}

// The level rises by one every 500 / hostileIndex turns. Turn 1200 with index 1.0 gives 2.4 and so
// level 3; with index 2.0 it gives 4.8 and so level 5. An index of 0 makes the divisor infinite,
// and the level stays at its floor of 1.
int threatLevelOf(int turn, double hostileIndex)
{
    const double level = std::ceil(static_cast<double>(turn) / (500.0 / hostileIndex));
    return std::max(1, std::isfinite(level) ? static_cast<int>(level) : 1);
}

// Kinds of a contact rolled from a set at weight 20 each.
int rollContactKind(std::initializer_list<int> kinds)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (int kind : kinds) {
        roller->setWeight(kind, 20);
    }
    return roller->roll();
}

}  // namespace

KVEWeightedRoller* buildHazardTable(const KVHazardTableInputs& in)
{
    // The cloak bonus is a percentage taken off the contact weights only; the fixed weights of ids
    // 1 to 14 stay whole. A bonus of 25 gives f = 0.75, hence w16 = 337, w17 = 202, w18 = 270 and
    // w19 = 135.
    const float f = in.cloakBonus != 0 ? 1.0f - static_cast<float>(in.cloakBonus) / 100.0f : 1.0f;
    const int w16 = truncHazard(450 * f);
    const int w17 = truncHazard(270 * f);
    const int w18 = truncHazard(360 * f);
    const int w19 = truncHazard(180 * f);
    const int t = truncHazard((in.cargo51 + 90 + in.cargo61) * f);

    KVEWeightedRoller* table = KVEWeightedRoller::create();
    // The order the ids enter the roller decides which id a draw lands on.
    const int base[] = {3000, 1500, 1200, 1200, 800, 1200, 1500, 800, 1500, 1000, 800, 800, 800, 4000};
    // The list swaps 3 with 4 and 5 with 6, but each weight is still looked up by id - 1, so the
    // array must stay in plain id order.
    for (int id : {1, 2, 4, 3, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14}) {
        table->setWeight(id, base[id - 1]);
    }
    table->setWeight(24, 4000);
    table->setWeight(23, 300);
    table->setWeight(16, w16);
    table->setWeight(17, w17);
    table->setWeight(18, w18);
    table->setWeight(19, w19);
    table->setWeight(20, w19);
    table->setWeight(21, w19);
    table->setWeight(25, in.quadrantFactionRep < -40 ? w19 : 0);
    // Turn 500 divides ids 22 and 29: up to and including it only 29 can have weight here, and
    // only with gameState31, while from turn 501 only 22 does.
    table->setWeight(22, in.turn > 500 ? t : 0);
    table->setWeight(29, (in.turn <= 500 && in.gameState31) ? t / 2 : 0);
    const int base28 = in.gameState99 ? w19 / 2 : 0;
    table->setWeight(28, base28);

    if (!in.hasRumor) {
        return table;
    }
    const bool late = in.turn > 500;
    // Each rumor type works from the base values above, not from what the table holds by now. For
    // type 1 without a cloak bonus, id 21 goes from 180 to 720 and id 16 from 450 to 337. Ids 15,
    // 26 and 27 get a weight only in this switch, from types 6, 4 and 7.
    switch (in.rumorType) {
    case 1:
        table->setWeight(21, 4 * w19);
        table->setWeight(16, truncHazard(0.75 * w16));
        table->setWeight(17, truncHazard(0.75 * w17));
        table->setWeight(18, truncHazard(0.75 * w18));
        table->setWeight(19, truncHazard(0.75 * w19));
        break;
    case 2:
        table->setWeight(17, 2 * w17);
        table->setWeight(19, 2 * w19);
        table->setWeight(21, w19 / 2);
        table->setWeight(20, w19 / 2);
        table->setWeight(28, 2 * base28);
        break;
    case 3:
        if (late) {
            table->setWeight(22, 3 * t);
        }
        table->setWeight(20, w19 / 2);
        table->setWeight(19, w19 / 2);
        table->setWeight(11, 1200);
        table->setWeight(6, 1600);
        break;
    case 4:
        table->setWeight(19, 2 * w19);
        table->setWeight(26, w19);
        table->setWeight(16, w16 / 2);
        table->setWeight(20, w19 / 2);
        if (late) {
            table->setWeight(22, t / 2);
        }
        break;
    case 5:
        table->setWeight(16, 2 * w16);
        table->setWeight(19, 3 * w19);
        table->setWeight(28, 2 * base28);
        table->setWeight(17, w17 / 2);
        table->setWeight(20, 2 * w19);
        break;
    case 6: {
        // These weights grow with the hostile index and ignore the cloak bonus: an index of 1.5
        // gives id 15 a weight of 1200, and ids 11, 6 and 4 a weight of 2400 each.
        table->setWeight(15, truncHazard(in.hostileIndex * 800));
        table->setWeight(20, 400);
        const int severe = truncHazard(in.hostileIndex * 1600);
        table->setWeight(11, severe);
        table->setWeight(6, severe);
        table->setWeight(4, severe);
        if (late) {
            table->setWeight(22, truncHazard(1.25 * t));
        }
        break;
    }
    case 7:
        table->setWeight(21, 0);
        table->setWeight(27, w16);
        table->setWeight(16, truncHazard(0.8 * w16));
        table->setWeight(19, w19 / 2);
        break;
    case 8:
    case 9:
        table->setWeight(22, 0);
        // Here id 29 gets its weight whatever the turn is, and id 22 is shut out. With t = 90,
        // type 8 gives 360 and type 9 gives 135.
        table->setWeight(29, in.rumorType == 8 ? 4 * t : truncHazard(1.5 * t));
        table->setWeight(16, w16 / 2);
        table->setWeight(17, w17 / 3);
        table->setWeight(18, w18 / 2);
        table->setWeight(19, w19 / 3);
        table->setWeight(20, w19);
        table->setWeight(21, w19);
        break;
    default: break;
    }
    return table;
}

// Level 0 gives 0.10 and level 9 gives 0.65; a level outside the table, below as well as above,
// gives 0.69.
double hazardFactorForLevel(int minLevel)
{
    static const double kByLevel[] = {0.10, 0.16, 0.22, 0.28, 0.34, 0.39, 0.44, 0.48, 0.59, 0.65};
    return (minLevel >= 0 && minLevel <= 9) ? kByLevel[minLevel] : 0.69;
}

// The margin is what the ship's safety has over the region's minimum level. A margin of 1 adds
// 0.50, falling to 0.05 at 10; 0 and anything above 10 add nothing, and a negative margin adds a
// flat 0.17.
double hazardFactorForMargin(int margin)
{
    static const double kByMargin[] = {0.0, 0.50, 0.44, 0.39, 0.36, 0.30, 0.26, 0.20, 0.15, 0.10, 0.05};
    if (margin < 0) {
        return 0.17;
    }
    return margin <= 10 ? kByMargin[margin] : 0.0;
}

namespace {

// Everything one step gathers before it finishes.
struct HazardStep {
    const KVHazardShip& ship;
    KVHazardWorld& world;
    KVTravelHazardHost& host;
    // Must be set before any of the outcome methods or finish() runs, since they write to it
    // without a check.
    KVEShipsLogModel* entry = nullptr;
    int crewCount = 0;
    int threat = 1;
    int levelPlusOne = 1;
    double factor = 0.0;
    int extraTurns = 0;
    int fuelCost = 0;
    bool outOfFuel = false;
    int radiation = 0;
    // These are the losses when morale falls without a call to spirit(), as when the fuel is out
    // or a radiation storm strikes; a rumor may raise the count before the outcome is drawn.
    int spiritCount = 5, spiritAmount = 8;
    int injuryCount = 0, injuryAmount = 0;
    int hullDamage = 0;
    bool damageFlag = false, injuryFlag = false, spiritFlag = false, severeFlag = false, experienceFlag = false;
    bool interrupted = false;
    int fuelLost = 0;
    bool understaffed = false;

    void injuries(int c)
    {
        injuryFlag = true;
        injuryCount = rollDie(crewCount);
        injuryAmount = rollDie(c);
    }
    void spirit(int c)
    {
        spiritFlag = true;
        spiritCount = rollDie(crewCount);
        spiritAmount = rollDie(c);
    }
    // The cost adds up over the step, but fuelLost keeps just the latest amount. That is the
    // number the log entry shows as extra fuel, so the base cost of the step and the staffing
    // surcharges are not in it.
    void addFuel(int n)
    {
        fuelCost += n;
        fuelLost = n;
    }

    void skillTest(int id);
    void radiationStorm();
    void mutiny();
    void contact(int id);
    void finish(KVHazardStepResult& result);
};

// Ends in one of three ways, told apart by the entry type: 22 for a passed test, 23 for a failure
// caught by a ready talent, 24 for a failure that hurts. a and b are the ship's strong and
// standard dice, c and d those of the hazard. An unknown id returns with the entry untouched.
void HazardStep::skillTest(int id)
{
    int skill = 0, kind = 0, talentAction = 0, a = 0, b = 0, c = 0, d = 0, shown = 0;
    bool againstRating = true;
    const char* format = "Rolled %s %d (strong) + %d (standard) versus %d (strong) + %d (standard)";
    // Splits a crew skill s against a requirement r: the required part is strong and the surplus
    // standard. With r = 6 and s = 10 that is 6 and 4; with s = 4 it is 4 and 0, and the ship
    // counts as understaffed. At factor 0.6 the hazard's c is then 3. The value in shown goes only
    // to the log text, while the test uses b.
    auto staffed = [&](int r, int s) {
        understaffed = r > s;
        if (!understaffed) {
            a = r;
            b = s - r;
        } else {
            a = s;
            b = 0;
        }
        c = truncHazard(r * factor);
        d = r + 4 - rollDie(6);
        shown = std::min(a, b);
    };
    // The halving is an integer division: threat 5 at minimum level 3 gives 2 + 4 = 6.
    const int quarter = threat / 2 + levelPlusOne;
    const int byCrew = truncHazard(crewCount * factor);
    switch (id) {
    case 2: skill = 7; kind = 2; talentAction = 2; staffed(ship.reqPilot, ship.crew.pilot); break;
    case 3:
    case 4: skill = 8; kind = 1; talentAction = 1; staffed(ship.reqShipOps, ship.crew.shipOps); break;
    case 5:
    case 6: skill = 11; kind = 3; talentAction = 3; staffed(ship.reqElectronics, ship.crew.electronics); break;
    case 7: skill = 12; kind = 4; talentAction = 4; staffed(ship.reqNavigation, ship.crew.navigation); break;
    case 8:
        againstRating = false;
        skill = 5; kind = 5; talentAction = 5;
        a = ship.crew.tactics + ship.bonus.tactics; b = ship.bonus.tactics; c = quarter; d = byCrew;
        shown = std::min(a, b);
        break;
    case 9:
        againstRating = false;
        skill = 10; kind = 6; talentAction = 6;
        a = ship.crew.repair + ship.bonus.repair; b = ship.bonus.repair;
        c = truncHazard(ship.compartmentCount * factor + levelPlusOne); d = threat;
        shown = b;
        break;
    case 10:
        againstRating = false;
        skill = 14; kind = 7; talentAction = 7;
        a = ship.crew.command + ship.bonus.command; b = ship.crew.command; c = quarter; d = byCrew;
        shown = b;
        break;
    case 11:
    case 12:
        againstRating = false;
        skill = 13; kind = 8; talentAction = 8;
        a = ship.crew.doctor + ship.bonus.doctor; b = 3 * ship.medicalRating; c = quarter; d = byCrew;
        shown = b;
        format = "Rolled %s %d (strong) + %d (standard from Medical Rating) versus %d (strong) + %d (standard)";
        break;
    case 13:
        againstRating = false;
        skill = 16; kind = 9; talentAction = 9;
        a = ship.crew.intimidate + ship.bonus.intimidate; b = ship.crew.intimidate; c = quarter; d = byCrew;
        shown = b;
        break;
    default: return;
    }
    // Pairs 3 and 4, 5 and 6, and 11 and 12 roll the same test; the severe flag is what sets these
    // three apart, as finish() adds 60 to their injury amount.
    if (id == 4 || id == 6 || id == 11) {
        severeFlag = true;
    }
    if (id == 4) {
        injuryFlag = true;
    }
    entry->setSkillId(skill);
    entry->setSubjectKind(kind);
    if (againstRating) {
        entry->setFlag(understaffed);
    } else {
        understaffed = false;
    }
    entry->setDetailText(formatHazard(format, skillName(skill), a, shown, c, d));

    if (skillSaveSucceeds(a, b, c, d)) {
        entry->setEntryTypeId(22);
        experienceFlag = true;
        severeFlag = false;
        // A passed navigation test also wins back the turns lost to the speed die or an empty
        // tank. finish() may still add one if navigators are too few.
        if (id == 7) {
            extraTurns = 0;
        }
        return;
    }
    // Asked only after the roll has failed, so a passed test uses up no talent. An id of -1 means
    // that none is ready; otherwise the talent is marked used for this turn and the step takes no
    // harm from the test.
    const KVReadyTalent talent = host.readyTalent(world.turn, talentAction, ship.shipId);
    if (talent.gameTalentId != -1) {
        entry->setEntryTypeId(23);
        entry->setCharacterId(talent.gameCharacterId);
        entry->setFlavourText(talent.jobName + " Talent: " + talent.talentName);
        entry->setIconName(talent.iconName);
        host.markTalentUsed(talent.gameTalentId, world.turn);
        return;
    }
    host.playSoundEffect(35);
    entry->setEntryTypeId(24);
    auto damage = [&](int amount) {
        damageFlag = true;
        hullDamage = amount;
    };
    // True when a die on the region's minimum level beats one on the ship's safety. The pilot and
    // ship operations failures then cost both injuries and morale, where otherwise a coin picks
    // one of them.
    auto xy = [&]() {
        const int x = rollDie(ship.safetyRating + ship.engineSafety);
        const int y = rollDie(world.minLevel);
        return x < y;
    };
    switch (id) {
    case 2: {
        extraTurns += 1;
        // The first roll goes into a local because C++ leaves the order of evaluation around +
        // open; two rolls in one expression could be drawn in either order.
        const int first = rollDie(c);
        damage(first + rollDie(d));
        if (xy()) {
            spirit(c);
            injuries(c);
        } else if (coinFlip()) {
            spirit(c);
        } else {
            injuries(c);
        }
        addFuel(understaffed ? 2 : 1);
        break;
    }
    case 3:
    case 4: {
        const int first = rollDie(c);
        // Doubled and raised by 4 for this pair of ids: rolls of 2 and 3 give 14, where the other
        // tests would give 5.
        damage(2 * (first + rollDie(d)) + 4);
        if (xy()) {
            injuries(c);
            spirit(c);
        } else if (coinFlip()) {
            injuries(c);
        } else {
            spirit(c);
        }
        addFuel(1);
        break;
    }
    case 5:
    case 6:
    case 9:
    case 10: {
        const int first = rollDie(c);
        damage(first + rollDie(d));
        if (coinFlip()) {
            injuries(c);
        } else {
            spirit(c);
        }
        addFuel(1);
        break;
    }
    case 7: {
        extraTurns += 1;
        const int first = rollDie(c);
        damage(first + rollDie(d));
        if (coinFlip()) {
            injuries(c);
        } else {
            spirit(c);
        }
        addFuel(understaffed ? 2 : 1);
        break;
    }
    case 8: {
        const int first = rollDie(c);
        damage(first + rollDie(d));
        if (coinFlip()) {
            injuries(c);
        } else {
            spirit(c);
        }
        break;
    }
    // The doctor tests leave the hull alone: injuries are certain, and a coin decides on morale as
    // well.
    case 11:
    case 12:
        injuries(c);
        if (coinFlip()) {
            spirit(c);
        }
        addFuel(1);
        break;
    case 13: {
        const int first = rollDie(c);
        damage(first + rollDie(d));
        spirit(c);
        break;
    }
    default: break;
    }
}

// A ready talent is asked for before any roll here, and it averts the storm whole. Without one,
// even a passed save does harm; the entry type is 30 for a pass and 32 for a failure.
void HazardStep::radiationStorm()
{
    const KVReadyTalent talent = host.readyTalent(world.turn, 20, ship.shipId);
    if (talent.gameTalentId != -1) {
        KVEShipsLogModel* log = nullptr;
        char text[160];
        if (talent.talentType == 156 || talent.talentType == 629) {
            const int xp = host.grantCrewExperience(rollHalfToFull(24), 10);
            std::snprintf(text, sizeof text, "Shielded from radiation storm; gained +%d XP", xp);
        } else if (talent.talentType == 628) {
            const int records = host.grantScienceRecords(talent, world.turn);
            std::snprintf(text, sizeof text, "Shielded from radiation storm; gained +%d Science Records", records);
        } else {
            std::snprintf(text, sizeof text, "Shielded from the ravages of the radiation storm");
        }
        log = KVEShipsLogModel::createTalentEntry(world.turn, talent.model, text, talent.jobName);
        host.markTalentUsed(talent.gameTalentId, world.turn);
        // The talent has a log entry of its own. The step's entry keeps type 0, so finish() does
        // not log it too.
        host.addShipsLogEntry(log, false);
        return;
    }
    const int r = ship.reqElectronics;
    const int s = ship.crew.electronics;
    entry->setSkillId(11);
    entry->setSubjectKind(20);
    // An exact match counts as short here, unlike in skillTest(): with 5 required and 5 aboard the
    // flag is set and the lower branch is taken.
    entry->setFlag(!(r < s));
    const char* format = "Rolled %s %d (strong) + %d (standard) versus %d (strong) + %d (standard)";
    if (r < s) {
        const int a = r, b = s - r;
        // The threat is halved as an integer before the conversion. Minimum level 3 and threat 5
        // give c = 8 + 2 = 10 and d = 7, cut from 7.5.
        const int c = static_cast<int>(2.0f * static_cast<float>(levelPlusOne) + static_cast<float>(threat / 2));
        const int d = static_cast<int>(1.5f * static_cast<float>(threat));
        entry->setDetailText(formatHazard(format, skillName(11), a, std::min(a, b), c, d));
        if (skillSaveSucceeds(a, b, c, d)) {
            const int first = nextRandomValue() % 5;
            hullDamage = first + 2 + nextRandomValue() % 5;
            injuryCount = nextRandomValue() % 5 + 1;
            injuryAmount = nextRandomValue() % 15 + 1;
            damageFlag = injuryFlag = true;
            severeFlag = false;
            entry->setEntryTypeId(30);
        } else {
            host.playSoundEffect(35);
            const int first = rollDie(c);
            hullDamage = first + rollDie(d);
            damageFlag = true;
            injuryFlag = true;
            injuryCount = rollDie(crewCount);
            injuryAmount = rollDie(c);
            // spirit() is not called, so the count set before the draw stands: 10 crew under rumor
            // type 6 with fuel in the tank, at 8 points each plus the radiation.
            spiritFlag = true;
            addFuel(1);
            entry->setEntryTypeId(32);
        }
        return;
    }
    // Without a surplus the ship has no strong dice, and its whole electronics skill rolls as
    // standard.
    const int a = 0, b = s, c = threat / 2 + levelPlusOne, d = threat;
    entry->setDetailText(formatHazard(format, skillName(11), a, std::min(0, s), c, d));
    int baseDamage = 0, baseInjury = 0;
    if (skillSaveSucceeds(a, b, c, d)) {
        const int first = nextRandomValue() % 5;
        baseDamage = first + 2 + nextRandomValue() % 5;
        addFuel(1);
        injuryCount = nextRandomValue() % 5 + 1;
        baseInjury = nextRandomValue() % 15 + 1;
        injuryFlag = spiritFlag = true;
        severeFlag = false;
        entry->setEntryTypeId(30);
    } else {
        host.playSoundEffect(35);
        const int first = rollDie(c);
        baseDamage = first + rollDie(d);
        injuryFlag = spiritFlag = true;
        injuryCount = rollDie(crewCount);
        baseInjury = rollDie(c);
        addFuel(2);
        entry->setEntryTypeId(32);
    }
    // Stopping at 0 keeps a high resistance from turning harm into a negative amount. Base damage
    // 6 against a resistance roll of 8 leaves 0, and the cleared flag then keeps finish() from
    // queuing the damage; injuries are handled likewise.
    hullDamage = std::max(0, baseDamage - rollHalfToFull(ship.radRes));
    injuryAmount = std::max(0, baseInjury - rollHalfToFull(ship.radRes / 2));
    damageFlag = hullDamage != 0;
    if (injuryAmount == 0) {
        injuryFlag = false;
    }
}

void HazardStep::mutiny()
{
    const int lowSpirit = host.lowSpiritCrewCount(ship.shipId);
    const int officers = host.officerCount(ship.shipId);
    // More than a fifth of the crew must be low in spirit and more than five must not be officers:
    // in a crew of 30 that takes 7 low spirits and at most 24 officers. If the test fails, the
    // step just goes on to its usual costs.
    if (!(static_cast<double>(lowSpirit) > 0.2 * static_cast<double>(crewCount) && crewCount - officers > 5 &&
          world.lastMutinyTurn + 6 < world.turn)) {
        return;
    }
    host.setTouchEnabled(false);
    // Storing the next turn stretches the pause: a mutiny on turn 100 stores 101, and the next can
    // come on turn 108 at the earliest.
    world.lastMutinyTurn = world.turn + 1;
    host.giveTrait(0, 42, false);
    extraTurns += 1;
    interrupted = true;
    world.interruptionState = 2;
    host.hideHudBehindCurtain();
    // The banner is queued ahead of the mutiny itself, so keep these two pushes in this order.
    MapAction banner = MapAction::ofType(maptype::kBanner);
    banner.firstId = 42;
    host.pushMapAction(banner);
    host.pushMapAction(MapAction::ofType(maptype::kMutiny));
    KVEShipsLogModel* log =
        KVEShipsLogModel::createEntry(world.turn, 29, "Full of rage and contempt, the crew rose in a mutiny!", "");
    char text[96];
    std::snprintf(text, sizeof text, "Crew Mutiny with Average Morale %d", ship.averageSpirit);
    log->setDetailText(text);
    host.addShipsLogEntry(log, false);
}

void HazardStep::contact(int id)
{
    // Id 27 skips every gate below. For the others a refusal returns with nothing queued or
    // logged, and finish() still charges the step.
    if (id != 27) {
        if (world.hazardCounter != 0) {
            return;
        }
        if ((id == 22 || id == 29) && !coinFlip()) {
            return;
        }
        // A lower hostile index holds contacts back longer: with 0.5 they can start on turn 201.
        if (!(static_cast<double>(world.turn) > 100.0 / world.hostileIndex)) {
            return;
        }
        if (!(world.lastEncounterTurn + 6 < world.turn)) {
            return;
        }
        if ((id == 22 || id == 29) && world.turn <= 2635) {
            return;
        }
    }
    // Reading the type as 0 when there is no rumor lets the cases below compare it without looking
    // at hasRumor again.
    const int rumor = world.hasRumor ? world.rumorType : 0;
    int kind = 0, faction = 0, modifier = 0;
    switch (id) {
    case 16: kind = rollContactKind({2, 5, 6, 7}); faction = world.quadrantFactionId; modifier = 1; break;
    case 17:
        kind = rollContactKind({1, 3, 4, 8});
        faction = world.quadrantFactionId;
        modifier = (rumor == 1 || rumor == 2) ? -1 : (rumor == 3 ? -2 : 0);
        break;
    case 18: kind = rollContactKind({2, 5, 6, 7}); faction = host.randomFactionId(); modifier = -1; break;
    case 19:
        kind = rumor == 7 ? rollContactKind({1, 4, 8}) : rollContactKind({1, 3, 4, 8});
        faction = host.randomFactionId();
        modifier = -2;
        break;
    case 20: kind = nextRandomValue() % 8 + 1; faction = 0; modifier = -1; break;
    case 21: kind = 3; faction = host.randomFactionAnyId(); modifier = rumor == 1 ? -5 : -4; break;
    case 22: kind = 50; faction = 50; modifier = -5; host.giveTrait(0, 19, false); break;
    case 25:
        kind = 1;
        faction = world.quadrantFactionId;
        modifier = (rumor == 1 || rumor == 2 || rumor == 7) ? -1 : (rumor == 3 ? -2 : 0);
        break;
    case 26: kind = 5; faction = world.quadrantFactionId; modifier = 0; break;
    case 27: kind = 3; faction = 0; modifier = -5; break;
    case 28: {
        KVEWeightedRoller* roller = KVEWeightedRoller::create();
        roller->setWeight(4, 20);
        roller->setWeight(8, 15);
        roller->setWeight(6, 5);
        kind = roller->roll();
        faction = 12;
        modifier = -2;
        break;
    }
    case 29: kind = 51; faction = 51; modifier = -5; host.giveTrait(0, 19, false); break;
    default: return;
    }
    host.setTouchEnabled(false);
    MapAction action = MapAction::ofType(maptype::kShipContact);
    action.firstId = kind;
    action.secondId = faction;
    action.thirdId = modifier;
    host.pushMapAction(action);
    // The count blocks further contacts until a step ends without interruption, when finish() sets
    // it back to 0. The turn stored below adds a pause as well: after a contact on turn 300, the
    // next is possible from turn 308.
    world.hazardCounter += 1;
    interrupted = true;
    world.lastEncounterTurn = world.turn + 1;
}

// Runs for every outcome, so the step is paid for even when nothing happened. The order matters:
// costs are settled and the world's turn moved on first, and the caps and the talent count below
// use the new turn.
void HazardStep::finish(KVHazardStepResult& result)
{
    if (ship.reqNavigation > ship.crew.navigation) {
        extraTurns += 1;
    }
    // The draw is made only when pilots are short, as && stops at a false left side.
    if (ship.reqPilot > ship.crew.pilot && nextRandomValue() % 2 == 0) {
        fuelCost += 1;
    }
    if (ship.shipEngineId == 0) {
        fuelCost += 1;
    }
    int fuel = ship.fuel;
    if (fuelCost > 0) {
        // The tank stops at 0, but the result still reports the full cost: 2 fuel against a cost
        // of 3 gives fuelAfter 0 and fuelCost 3.
        fuel = std::max(0, fuel - fuelCost);
    }
    world.turn += extraTurns;
    host.applyStepCosts(world.turn, fuel);
    if (damageFlag) {
        // The entry stores the damage as a negative change, while the map action takes it as a
        // positive amount.
        entry->setComponentDamage(-hullDamage);
        MapAction damage = MapAction::ofType(maptype::kCompartmentDamage);
        damage.firstId = hullDamage;
        host.pushMapAction(damage);
    }
    if (experienceFlag) {
        entry->setCrewGainedXp(1);
        host.pushMapAction(MapAction::ofType(maptype::kCrewExperience));
    }
    // Added before the caps, so a severe roll of 7 becomes 67 and is then cut to 50, or to 10
    // before turn 100.
    if (severeFlag) {
        injuryAmount += 60;
    }
    if (world.turn < 100) {
        injuryCount = std::min(injuryCount, 10);
        injuryAmount = std::min(injuryAmount, 10);
        spiritCount = std::min(spiritCount, 10);
        spiritAmount = std::min(spiritAmount, 10);
    } else {
        // The shares of the crew are cut to whole people: of 23 crew at most 9 are injured and 11
        // lose morale.
        injuryCount = std::min(injuryCount, static_cast<int>(static_cast<float>(crewCount) * 0.4f));
        injuryAmount = std::min(injuryAmount, 50);
        spiritAmount = std::min(spiritAmount, 40);
        spiritCount = std::min(spiritCount, static_cast<int>(static_cast<float>(crewCount) * 0.5f));
    }
    // An empty tank costs morale even when no test failed. Radiation is added after the cap and
    // only to the action, so 40 with 6 radiation sends 46 while the entry keeps 40.
    if (spiritFlag || outOfFuel) {
        entry->setMoraleHits(spiritCount);
        entry->setMoraleHitLoss(spiritAmount);
        MapAction loss = MapAction::ofType(maptype::kSpiritLoss);
        loss.firstId = spiritCount;
        loss.secondId = spiritAmount + radiation;
        host.pushMapAction(loss);
    }
    if (injuryFlag) {
        entry->setCrewHits(injuryCount);
        entry->setCrewHitDamage(injuryAmount);
        MapAction hurt = MapAction::ofType(maptype::kInjuries);
        hurt.firstId = injuryCount;
        hurt.secondId = injuryAmount;
        host.pushMapAction(hurt);
    }
    entry->setExtraFuelCost(fuelLost);
    // Type 0 marks a step with nothing to tell, or one whose outcome wrote its own entry; what was
    // stored in this entry is then not logged.
    if (entry->getEntryTypeId() != 0) {
        entry->fillSkillTestEntry();
        entry->setSavingTalents(-1);
        const int kind = entry->getSubjectKind();
        // These kinds equal the action numbers given to readyTalent(), so the count is of talents
        // that could answer the same hazard; other kinds keep -1.
        if ((kind >= 1 && kind <= 9) || kind == 20) {
            entry->setSavingTalents(host.countReadyTalents(kind, ship.shipId, world.turn));
        }
        host.addShipsLogEntry(entry, false);
    }
    result.extraTurns = extraTurns;
    result.fuelCost = fuelCost;
    result.fuelAfter = fuel;
    result.hazardFactor = factor;
    result.interrupted = interrupted;
    result.logEntryType = entry->getEntryTypeId();
    // A mutiny or contact ends the course here, before the counter is reset and the date and event
    // list refreshes are queued.
    if (interrupted) {
        host.endCourse(false);
        return;
    }
    world.hazardCounter = 0;
    host.pushMapAction(MapAction::ofType(maptype::kDateRefresh));
    host.pushMapAction(MapAction::ofType(maptype::kEventListRefresh));
}

}  // namespace

// The hazard factor, radiation and morale defaults are settled before the draw because the outcome
// methods read them. A null table gives outcome 0: no event, only the costs of the step.
KVHazardStepResult rollTravelHazards(const KVHazardShip& ship, KVHazardWorld& world, const KVEWeightedRoller* table,
                                     KVTravelHazardHost& host)
{
    // The braces fill the first three members, which are references and must be bound here, so
    // those have to stay first and in this order.
    HazardStep step{ship, world, host};
    step.crewCount = ship.crewCount;
    step.threat = threatLevelOf(world.turn, world.hostileIndex);
    step.levelPlusOne = world.minLevel + 1;

    const int speedDie = world.hazardDieSides < 1 ? 0 : rollDie(world.hazardDieSides);
    // A turn is lost only when the die exceeds the speed: against speed 12 a 13 adds one and a 12
    // does not.
    step.extraTurns = speedDie > ship.shipSpeed ? 1 : 0;
    step.fuelCost = ship.mapFuelCost + 1;
    // Only with 41 sides is the extra draw made; one remainder in ten waives the base cost, though
    // later surcharges still add to it.
    if (world.hazardDieSides == 41 && nextRandomValue() % 10 + 1 == 1) {
        step.fuelCost = 0;
    }
    step.factor = hazardFactorForLevel(world.minLevel);
    // Minimum level 4 gives 0.34, and a combined safety of 6 leaves a margin of 2, which adds
    // 0.44, for 0.78 in all.
    step.factor += hazardFactorForMargin(ship.safetyRating + ship.engineSafety - world.minLevel);
    if (ship.fuel == 0) {
        step.outOfFuel = true;
        step.radiation = truncHazard(world.hostileIndex * world.maxLevel);
        // The divisor is 1 or 2, so the whole hostile index or half of it is added.
        step.factor += world.hostileIndex / (1 + nextRandomValue() % 2);
        if (nextRandomValue() % 2 == 0) {
            step.extraTurns += 1;
        }
    }
    if (world.hasRumor) {
        switch (world.rumorType) {
        case 1:
        case 2:
        case 7: step.factor += 0.29; break;
        case 3:
            step.factor += 0.49;
            step.spiritCount = 15;
            step.radiation += 5;
            break;
        case 6:
            step.factor += 0.69;
            step.spiritCount = 10;
            step.radiation += world.maxLevel;
            // Out of fuel, this rumor counts twice: 1.38 on the factor and twice maxLevel in
            // radiation, on top of the radiation from the empty tank.
            if (step.outOfFuel) {
                step.factor += 0.69;
                step.spiritCount = 15;
                step.radiation += world.maxLevel;
            }
            break;
        case 8:
            step.factor += 0.49;
            step.radiation += 6;
            step.spiritCount = 17;
            break;
        case 9:
            step.factor += 0.29;
            step.spiritCount = 15;
            step.radiation += 5;
            break;
        default: break;
        }
    }
    step.entry = KVEShipsLogModel::createEntry(world.turn, 0, "Empty log message", "");

    KVHazardStepResult result;
    result.outcome = table != nullptr ? table->roll() : 0;
    switch (result.outcome) {
    case 1: step.mutiny(); break;
    case 15: step.radiationStorm(); break;
    case 23: host.pushMapAction(MapAction{0, 0, -1, -1, 0, 0, 0, maptype::kGalaxyUpdate}); break;
    case 24:
        host.pushMapAction(MapAction{0, 0, -1, -1, 0, 0, 0, maptype::kGalaxyUpdate});
        step.experienceFlag = true;
        break;
    // Outcomes 0 and 14 match neither range and pass without an event; 14 has a base weight of
    // 4000, which makes such steps common.
    default:
        if (result.outcome >= 2 && result.outcome <= 13) {
            step.skillTest(result.outcome);
        } else if ((result.outcome >= 16 && result.outcome <= 22) || (result.outcome >= 25 && result.outcome <= 29)) {
            step.contact(result.outcome);
        }
        break;
    }
    step.finish(result);
    return result;
}

// Copies the figure's values once, so later changes to the figure do not reach the step. The ship,
// summary, both skill sets and effect totals are read unchecked and must exist. Without an engine,
// its three values keep the struct's defaults, and a missing crew or compartment list counts as 0.
KVHazardShip hazardShipOf(const KVMapShipSprite* f)
{
    KVHazardShip ship;
    ship.shipId = f->getFigureId();
    ship.fuel = f->getShip()->getFuel();
    const KVEShipComponentModel* summary = f->getShipSummary();
    ship.reqPilot = summary->getSkPilot();
    ship.reqShipOps = summary->getSkShipOps();
    ship.reqElectronics = summary->getSkElectronics();
    ship.reqNavigation = summary->getSkNavigation();
    ship.medicalRating = summary->getMedicalRating();
    ship.shipEngineId = summary->getShipEngineId();
    auto skills = [](const KVEJobModel* job) {
        KVHazardShip::Skills s;
        s.tactics = job->getSkTactics();
        s.pilot = job->getSkPilot();
        s.shipOps = job->getSkShipOps();
        s.repair = job->getSkRepair();
        s.electronics = job->getSkElectronics();
        s.navigation = job->getSkNavigation();
        s.doctor = job->getSkDoctor();
        s.command = job->getSkCommand();
        s.intimidate = job->getSkIntimidate();
        return s;
    };
    ship.crew = skills(f->getCrewJobSkills());
    ship.bonus = skills(f->getBonusJobSkills());
    if (const KVEShipEngineModel* engine = f->getEngine()) {
        ship.shipSpeed = engine->getShipSpeed();
        ship.mapFuelCost = engine->getMapFuelCost();
        ship.safetyRating = engine->getSafetyRating();
    }
    ship.engineSafety = f->getEffectTotals()->getEngineSafety();
    ship.radRes = f->getEffectTotals()->getRadRes();
    ship.crewCount = f->getCrew() != nullptr ? static_cast<int>(f->getCrew()->count()) : 0;
    ship.compartmentCount = f->getCompartments() != nullptr ? static_cast<int>(f->getCompartments()->count()) : 0;
    ship.averageSpirit = f->getAverageSpirit();
    return ship;
}
