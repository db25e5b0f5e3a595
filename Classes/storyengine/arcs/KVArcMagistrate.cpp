// The magistrate's arc: a bounty broker of faction 3 comes into play while
// the magistrate's mission is built, the magistrate of faction 7 follows, an
// officer joins at the magistrate's zone, and the arc ends by rewarding one
// of the two and costing the other.
#include <algorithm>

#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVNameGenerators.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcContactPlan.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

const KVArcContactPlan kMagistrateContact = {
    100, "Magistrate Corvin Ashdale", 4, 100, 7, 0, 1, true, 22, 0, true,
    {0}, {22, 41, 33, 3}, {0}, 110, 100, 3, 0};

// Its face is drawn when it is made.
const KVArcContactPlan kMagistrateBroker = {
    101, "Sella Marrowind", 5, 0, 3, 0, 1, true, 66, 0, true,
    {7, 28}, {36, 24}, {0}, 0, 0, 7, 0};

constexpr int kMagistrateOfficer = 102;

}  // namespace

bool runArcMagistrate(KVStoryArcs& arcs, int code, int codeArg)
{
    (void)codeArg;
    if (code < 100 || code > 108 || code == 104) {
        return false;
    }
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVTurnStoryHost& host = arcs.host();
    switch (code) {
    case 100: {
        if (arcContactExists(arcs, kMagistrateBroker.storyContactId)) {
            break;
        }
        KVArcContactPlan broker = kMagistrateBroker;
        broker.faceId = randomContactFaceId(true, broker.contactType);
        KVEMapZoneModel* zone = KVZonePicker(host).pickRandomZone(3, -9, 2, 5);
        // Without a zone to pick, the broker is still written (zone -1) and
        // the arc goes on; no zone block is tied to the broker's zone.
        placeArcContact(arcs, broker, zone != nullptr ? zone->getId() : -1, code, true);
        break;
    }
    case 101: {
        KVEGameContactModel* magistrate = gamedb::readGameContact(db, gamedb::lookupGameContactByStoryId(db, 100));
        KVEMapZoneModel* zone = nullptr;
        KVEMapPlanetModel* planet = nullptr;
        readArcContactHome(arcs, magistrate, zone, planet, code);
        KVStoryCharacters(host).recruitStoryCharacter(kMagistrateOfficer, arcRecruitLevel(arcs), 7, true, planet, zone);
        steps.scheduleRegionBlock(steps.hasGameState(113) ? 129 : 136, -1, steps.turn() - 1);
        break;
    }
    case 102:
        if (KVEGameContactModel* broker = steps.storyContactOrLog(101, "reward of the broker")) {
            broker->addContactRep(60);
            broker->addInfluence(20);
            gamedb::updateGameContact(db, broker);
        }
        if (KVEGameContactModel* magistrate = steps.storyContactOrLog(100, "fall of the magistrate")) {
            magistrate->reduceContactRep(400);
            magistrate->addInfluence(-10);
            magistrate->setCharacterKnows(0);
            gamedb::updateGameContact(db, magistrate);
        }
        break;
    case 103:
        gamedb::deleteGameMissionByType(db, 1101);
        gamedb::deleteGameMissionByType(db, 1100);
        break;
    case 105:
        steps.cancelBlock(151);
        break;
    case 106:
        gamedb::deleteGameMissionByType(db, 1101);
        steps.countScore(121);
        break;
    case 107:
        // The magistrate is met where the ship is.
        if (host.currentZoneId() > 0 && !arcContactExists(arcs, kMagistrateContact.storyContactId)) {
            placeArcContact(arcs, kMagistrateContact, host.currentZoneId(), code);
        }
        break;
    case 108: {
        if (KVEGameContactModel* broker = steps.storyContactOrLog(101, "betrayal of the broker")) {
            broker->reduceContactRep(100);
            broker->addInfluence(-5);
            gamedb::updateGameContact(db, broker);
        }
        KVECharacterRankModel* rank = host.getCharacterRank(3);
        rank->setRep(std::min(rank->getRep() - 60, -60));
        gamedb::updateCharacterRank(db, rank);
        break;
    }
    default:
        break;
    }
    return true;
}

KVArcReferences referencesOfArcMagistrate()
{
    KVArcReferences refs = {
        {"Block2", 100}, {"Block2", 110}, {"Block2", 129}, {"Block2", 136}, {"Block2", 151},
        {"Contact", 4},  {"Contact", 5},
    };
    for (int trait : {22, 41, 33, 3, 7, 28, 36, 24}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
