// The shipwright's arc: a shipwright of faction 1 met where the ship is, a
// keeper of records who settles in the shipwright's zone, a gunner who joins
// from a zone of no faction, and the marks of the shipwright's blade (item
// 200) that the arc's blocks test.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Stores.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcContactPlan.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

const KVArcContactPlan kShipwrightArchivist = {
    200, "Archivist Quell", 39, 200, 2, 0, 1, false, 0, 0, true,
    {3, 12}, {0}, {0}, 202, 0, kArcNoLink, 0};

const KVArcContactPlan kShipwrightContact = {
    201, "Doran Keel", 7, 201, 1, 0, 1, true, 42, 0, true,
    {0}, {22, 23, 48, 2}, {0}, 201, 200, 2, 0};

constexpr int kShipwrightGunner = 202;
constexpr int kShipwrightBlade = 200;

}  // namespace

bool runArcShipwright(KVStoryArcs& arcs, int code, int codeArg)
{
    (void)codeArg;
    if (code < 200 || code > 205) {
        return false;
    }
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVTurnStoryHost& host = arcs.host();
    switch (code) {
    case 200: {
        if (arcContactExists(arcs, kShipwrightArchivist.storyContactId)) {
            break;
        }
        // The archivist lives beside the shipwright. Met before the
        // shipwright, the archivist has no zone yet (0) but is written all
        // the same: the archivist's own block carries the arc on, and no
        // zone block is tied to the archivist's zone.
        KVEGameContactModel* shipwright = gamedb::readGameContactByStoryId(db, kShipwrightContact.storyContactId);
        const int zoneId = shipwright != nullptr && shipwright->getId() != -1 ? shipwright->getMapZoneId() : 0;
        placeArcContact(arcs, kShipwrightArchivist, zoneId, code, true);
        break;
    }
    case 201: {
        // Without a zone of no faction both reads are empty models: the
        // gunner joins with no home on the map (zone -1).
        KVEMapZoneModel* zone = gamedb::readMapZoneByNotTypeRandomInFaction(db, 9, 0);
        KVEMapPlanetModel* planet = gamedb::readMapPlanetById(db, zone->getPlanetId());
        if (!arcZoneExists(zone)) {
            sg::SGLog("story %d: no zone of faction 0, story character %d joins without a home", code,
                      kShipwrightGunner);
        }
        KVStoryCharacters(host).recruitStoryCharacter(kShipwrightGunner, arcRecruitLevel(arcs), 0, true, planet, zone);
        break;
    }
    case 202:
        if (steps.hasGameState(208) && steps.hasGameState(232)) {
            steps.insertGameState(233, 1);
        }
        break;
    case 203:
        steps.cancelBlock(263);
        steps.cancelBlock(264);
        break;
    case 204:
        if (host.currentZoneId() > 0 && !arcContactExists(arcs, kShipwrightContact.storyContactId)) {
            placeArcContact(arcs, kShipwrightContact, host.currentZoneId(), code);
        }
        break;
    case 205: {
        const int blades =
            db.countGameWeapon(kShipwrightBlade) + gamedb::countGameCharacterByWeapon(db, kShipwrightBlade);
        if (blades > 0) {
            steps.putGameState(240, 1);
        } else {
            steps.dropGameState(240);
        }
        if (steps.hasGameState(207) && !steps.hasGameState(232)) {
            steps.putGameState(241, 1);
            if (blades > 0) {
                steps.putGameState(242, 1);
            } else {
                steps.dropGameState(242);
            }
        } else {
            steps.dropGameState(241);
            steps.dropGameState(242);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

KVArcReferences referencesOfArcShipwright()
{
    KVArcReferences refs = {
        {"Block2", 200}, {"Block2", 201}, {"Block2", 202}, {"Block2", 263}, {"Block2", 264},
        {"Contact", 7},  {"Contact", 39}, {"Weapon", kShipwrightBlade},
    };
    for (int trait : {3, 12, 22, 23, 48, 2}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
