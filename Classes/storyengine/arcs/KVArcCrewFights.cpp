// Story contact 2202, the pit master: his arrival, the crew fights his
// blocks set up (each one counted in the scores), the money and standing he
// rewards, and two fighters of his circle placed somewhere in the galaxy.
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlockCrewCombatModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Turns story codes into database changes for the pit master's arc. runArcCrewFights tries the
// code against the fight table, then the purse table, then a switch, and returns whether the code
// was one of its own. Nothing is kept in memory between calls: the arrival writes the contact
// under story id 2202, and the later rewards find him again by that id. A reward that comes before
// the arrival therefore changes no contact.
constexpr int kCrewFightsContact = 2202;
// A block number, not a post code: code 2201 runs the arrival, which schedules this block, and
// code 2203 cancels it.
constexpr int kCrewFightsContactBlock = 2201;
constexpr int kCrewFightsQuestState = 2200;
// Scores: every crew fight, and the one fight that also counts apart.
constexpr int kCrewFightsScore = 19;
constexpr int kCrewFightsSecondScore = 31;
// This code's fight is counted twice, under score 19 like the others and under score 31.
constexpr int kCrewFightsSecondScoreCode = 2220;

// Each fight's post code and the BlockCrewCombat row of its opposing crew.
struct CrewFightsFight {
    int code;
    int row;
};
// The row can't be worked out from the code: 2224 goes with row 24, but 2233 goes with row 25.
constexpr CrewFightsFight kCrewFightsFights[] = {
    {2219, 19}, {2220, 20}, {2221, 21}, {2222, 22}, {2223, 23},
    {2224, 24}, {2233, 25}, {2234, 26}, {2235, 27}, {2236, 28},
};

// The codes that pay the captain by which of two game states is set; the
// first state set wins.
struct CrewFightsPurse {
    int code;
    int firstState;
    int secondState;
};
constexpr CrewFightsPurse kCrewFightsPurses[] = {{2225, 2207, 2208}, {2229, 2215, 2216}};
constexpr int kCrewFightsFirstPurse = 60000;
constexpr int kCrewFightsSecondPurse = 130000;

// The two fighters placed by code 2237, with the name kind of their faces.
struct CrewFightsFighter {
    const char* name;
    int nameKind;
};
constexpr CrewFightsFighter kCrewFightsFighters[] = {{"Tamsin Roe", 1}, {"Dace Morrow", 0}};
constexpr int kCrewFightsFighterType = 38;

void crewFightsArrive(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVEMapZoneModel* zone = arcs.host().getCurrentZone();
    // A lookup result of 0 means he has no row yet, so a repeated code makes no second pit master.
    // The zone must be real because the contact takes both its id and its faction. When either
    // test fails nothing is written, yet the code still counts as handled.
    if (gamedb::lookupGameContactByStoryId(db, kCrewFightsContact) != 0 || zone == nullptr || zone->getId() <= 0) {
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(46);
    contact->setCreatedTurn(steps.turn());
    contact->setContactRep(5);
    contact->setCharacterKnows(1);
    contact->addInfluence(38);
    contact->setDisplayName("Oskar Venn");
    contact->setStoryContactId(kCrewFightsContact);
    contact->setFaceId(kCrewFightsContact);
    contact->setFactionId(zone->getFactionId());
    contact->setMapZoneId(zone->getId());
    // The traits and the block hang on this row id, so the contact has to be created before them.
    const int contactId = steps.createStoryContact(contact);
    steps.addContactTrait(contactId, 12, 1);
    // knownOneInThree is called afresh for each trait, so some may be known to the captain and
    // others not, while trait 12 above is passed as known outright.
    for (int traitId : {16, 50, 49}) {
        steps.addContactTrait(contactId, traitId, KVStorySteps::knownOneInThree());
    }
    steps.scheduleContactBlock(kCrewFightsContactBlock, contactId, -1);
    arcs.host().linkRandomContacts(contact, -1);
    // An arrival on turn 1000 marks the quest state with turn 3040.
    steps.markQuestState(kCrewFightsQuestState, steps.turn() + 2040);
}

// Writes the pending crew combat and its opposing crew; the fight itself
// starts later, from the pending row.
void crewFightsSetUpFight(KVStoryArcs& arcs, int row, bool countsApart)
{
    KVTurnStoryHost& host = arcs.host();
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    // A missing row reads as a row of zeros and is fought as such.
    KVEBlockCrewCombatModel* fight = host.getDataDb()->readBlockCrewCombat(row);
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setMissionStepId(0);
    pending->setCombatFactionId(fight->getFactionId());
    pending->setCombatTurn(1);
    pending->setPreBlockId(fight->getPreBlockId());
    pending->setWinBlockId(fight->getWinBlockId());
    pending->setLossBlockId(fight->getLossBlockId());
    pending->setAiType(fight->getCrewTypeId());
    // Inserted before the crew is made, because the crew is tied to this row through pendingId.
    const int pendingId = gamedb::insertGameCombatPending(db, pending);
    // The crew's level comes from the host's base level, adjusted by the fight's own row, so the
    // same fight can be harder later in the game.
    const int level = scaleByPercentModifier(fight, host.combatBaseLevel());
    db.createCombatCrew(host.getDataDb(), fight->getCrewTypeId(), fight->getFactionId(), level, pendingId, 0, false,
                        "");
    // Counted when the fight is set up, so the score doesn't depend on who wins it.
    steps.countScore(kCrewFightsScore);
    if (countsApart) {
        steps.countScore(kCrewFightsSecondScore);
    }
}

// For code 2225, state 2207 pays 60000, state 2208 alone pays 130000, and both together still pay
// 60000. With neither set the amount stays 0 and the game data isn't written.
void crewFightsPay(KVStoryArcs& arcs, const CrewFightsPurse& purse)
{
    KVStorySteps& steps = arcs.steps();
    int amount = 0;
    if (steps.hasGameState(purse.firstState)) {
        amount = kCrewFightsFirstPurse;
    } else if (steps.hasGameState(purse.secondState)) {
        amount = kCrewFightsSecondPurse;
    }
    if (amount > 0) {
        KV2GameDataModel* data = arcs.host().getGameData();
        data->addMoney(amount);
        steps.db().updateGameData(data);
    }
}

void crewFightsReward(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    const int contactId = gamedb::lookupGameContactByStoryId(db, kCrewFightsContact);
    if (contactId == 0) {
        return;
    }
    KVEGameContactModel* contact = gamedb::readGameContact(db, contactId);
    // The read hands back an empty model with id -1 when there is no such row, so this test is
    // needed besides the one for 0.
    if (contact->getId() == -1) {
        return;
    }
    contact->addInfluence(10);
    contact->addContactRep(10);
    gamedb::updateGameContact(db, contact);
}

void crewFightsPlaceFighters(KVStoryArcs& arcs)
{
    KVTurnStoryHost& host = arcs.host();
    CCGGameDb& db = arcs.steps().db();
    for (const CrewFightsFighter& fighter : kCrewFightsFighters) {
        // Drawn inside the loop, so each fighter gets a separate pick.
        KVEMapZoneModel* zone = KVZonePicker(host).pickRandomZone(rollDie(9), -9, 4, -1);
        if (zone == nullptr || zone->getId() <= 0) {
            sg::SGLog("Story: no zone found for %s; the contact is not placed.", fighter.name);
            // Goes on to the next fighter instead of returning, so one failed pick doesn't cost
            // the other his place.
            continue;
        }
        const int contactId =
            host.createContact(kCrewFightsFighterType, zone->getFactionId(), zone->getId(), fighter.name, fighter.nameKind);
        // createContact gives back only an id, so the row is read again to mark the fighter as
        // known to the captain.
        KVEGameContactModel* contact = gamedb::readGameContact(db, contactId);
        if (contact->getId() == -1) {
            continue;
        }
        contact->setCharacterKnows(1);
        gamedb::updateGameContact(db, contact);
    }
}

}  // namespace

// The codes in the two tables and in the switch don't overlap, so the order of the three lookups
// doesn't affect the result. A new code must keep to this, or the earlier lookup will hide the
// later one.
bool runArcCrewFights(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    for (const CrewFightsFight& fight : kCrewFightsFights) {
        if (fight.code == code) {
            crewFightsSetUpFight(arcs, fight.row, code == kCrewFightsSecondScoreCode);
            return true;
        }
    }
    for (const CrewFightsPurse& purse : kCrewFightsPurses) {
        if (purse.code == code) {
            crewFightsPay(arcs, purse);
            // Runs even when no purse was paid: the standing doesn't depend on the two game
            // states.
            crewFightsReward(arcs);
            return true;
        }
    }
    switch (code) {
    case 2201:
        crewFightsArrive(arcs);
        return true;
    case 2203:
        arcs.steps().cancelBlock(kCrewFightsContactBlock);
        return true;
    case 2204:
        for (int missionType : {2210, 2211, 2212, 2213}) {
            gamedb::deleteGameMissionByType(arcs.steps().db(), missionType);
        }
        return true;
    case 2226:
    case 2227:
    case 2228:
    case 2230:
        // These codes raise his standing without paying money.
        crewFightsReward(arcs);
        return true;
    case 2237:
        crewFightsPlaceFighters(arcs);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcCrewFights()
{
    // Lists the data rows the arc uses by number, and must be kept in step with the code above.
    // Contact 46 is the pit master's kind and 38 the fighters' type, not the 38 points of
    // influence he starts with.
    KVArcReferences references = {{"Block2", kCrewFightsContactBlock}, {"Contact", 46}, {"Contact", 38}};
    for (int traitId : {12, 16, 50, 49}) {
        references.emplace_back("ContactTrait", traitId);
    }
    for (const CrewFightsFight& fight : kCrewFightsFights) {
        references.emplace_back("BlockCrewCombat", fight.row);
    }
    references.emplace_back("QuestLog2", kCrewFightsQuestState);
    return references;
}
