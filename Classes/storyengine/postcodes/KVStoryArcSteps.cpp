/*
 * Supplies steps for scripted story arcs: creating story contacts and their traits, offering
 * missions, adding standing and finding a story contact. Changes are written to the game database
 * at once. A step that cannot go on returns 0 or null, or simply returns, so a caller must check
 * the result before building on it.
 */
#include "storyengine/postcodes/KVStorySteps.h"

#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KVTurnStoryHost.h"

int KVStorySteps::createStoryContact(KVEGameContactModel* contact)
{
    // A story contact is created only once. If its story id is taken, 0 comes back and the passed
    // model gets no row.
    if (gamedb::lookupGameContactByStoryId(*m_db, contact->getStoryContactId()) != 0) {
        return 0;
    }
    const int id = gamedb::insertGameContact(*m_db, contact);
    contact->setId(id);
    return id;
}

void KVStorySteps::addContactTrait(int gameContactId, int traitId, int known)
{
    KVEGameContactTraitModel* trait = KVEGameContactTraitModel::create();
    trait->setGameContactId(gameContactId);
    trait->setTraitId(traitId);
    trait->setCharacterKnows(known);
    gamedb::insertGameContactTrait(*m_db, trait);
}

int KVStorySteps::knownOneInThree() { return randomBelow(3) == 2 ? 1 : 0; }

int KVStorySteps::offerScriptedMission(int templateId, int contactArg)
{
    const int missionId = m_host.generateScriptedMission(templateId, contactArg);
    // The updates below need a real mission row, so zero and negative ids both end here.
    if (missionId <= 0) {
        sg::SGLog("story: scripted mission %d for contact %d was not made", templateId, contactArg);
        return 0;
    }
    gamedb::updateGameMissionAcceptState(*m_db, missionId, 0);
    gamedb::updateGameMissionStepAccepted(*m_db, missionId);
    return missionId;
}

// Unlike changeFactionRep, this passes a negative amount to addRep as it is instead of turning it
// into loseRep, and it logs a faction id of 0 or less.
void KVStorySteps::addFactionRep(int factionId, int amount)
{
    if (factionId <= 0) {
        sg::SGLog("story: standing change of %d for faction %d skipped, no such faction", amount, factionId);
        return;
    }
    KVECharacterRankModel* rank = m_host.getCharacterRank(factionId);
    if (rank == nullptr) {
        return;
    }
    rank->addRep(amount);
    gamedb::updateCharacterRank(*m_db, rank);
}

KVEGameContactModel* KVStorySteps::storyContactOrLog(int storyContactId, const char* step)
{
    // The story id is first turned into a row id, where 0 means no such contact, and only then is
    // the row read.
    const int id = gamedb::lookupGameContactByStoryId(*m_db, storyContactId);
    KVEGameContactModel* contact = id != 0 ? gamedb::readGameContact(*m_db, id) : nullptr;
    if (contact == nullptr || contact->getId() == -1) {
        sg::SGLog("story: %s skipped, story contact %d does not exist", step, storyContactId);
        return nullptr;
    }
    return contact;
}
