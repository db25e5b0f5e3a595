#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameContact row of the save: a contact of the running game, of a kind
// (contactId), living in a zone (-1: not placed), with the captain's
// personal reputation, its influence (-10..100) and the highest influence it
// reached, and how far the captain knows it.
#define KVE_GAME_CONTACT_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(ContactId, m_contactId, "contactId") \
    INT(CreatedTurn, m_createdTurn, "createdTurn") \
    INT(FactionId, m_factionId, "factionId") \
    INT(FaceId, m_faceId, "faceId") \
    TEXT(DisplayName, m_displayName, "displayName") \
    INT(InfluenceScore, m_influenceScore, "influenceScore") \
    INT(InfluenceScoreMax, m_influenceScoreMax, "influenceScoreMax") \
    INT(MapZoneId, m_mapZoneId, "mapZoneId") \
    INT(ContactRep, m_contactRep, "contactRep") \
    INT(CharacterKnows, m_characterKnows, "characterKnows") \
    INT(CharacterWanted, m_characterWanted, "characterWanted") \
    INT(ContactUsedTurn, m_contactUsedTurn, "contactUsedTurn") \
    INT(MissionGoalId, m_missionGoalId, "missionGoalId") \
    INT(MissionGoalType, m_missionGoalType, "missionGoalType") \
    INT(StoryContactId, m_storyContactId, "storyContactId") \
    INT(IsStarred, m_isStarred, "isStarred") \
    INT(ContactUsedTurnAlt, m_contactUsedTurnAlt, "contactUsedTurnAlt")

class KVEGameContactModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameContactModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_CONTACT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
