#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One GameContact row of the save: a contact of the running game, of a kind
// (contactId), living in a zone (-1: not placed), with the captain's
// personal reputation, its influence (-10..100) and the highest influence it
// reached, and how far the captain knows it.
#define KVE_GAME_CONTACT_COLUMNS(INT, TEXT) \
    INT(Id, m_id) \
    INT(ContactId, m_contactId) \
    INT(CreatedTurn, m_createdTurn) \
    INT(FactionId, m_factionId) \
    INT(FaceId, m_faceId) \
    TEXT(DisplayName, m_displayName) \
    INT(InfluenceScore, m_influenceScore) \
    INT(InfluenceScoreMax, m_influenceScoreMax) \
    INT(MapZoneId, m_mapZoneId) \
    INT(ContactRep, m_contactRep) \
    INT(CharacterKnows, m_characterKnows) \
    INT(CharacterWanted, m_characterWanted) \
    INT(ContactUsedTurn, m_contactUsedTurn) \
    INT(MissionGoalId, m_missionGoalId) \
    INT(MissionGoalType, m_missionGoalType) \
    INT(StoryContactId, m_storyContactId) \
    INT(IsStarred, m_isStarred) \
    INT(ContactUsedTurnAlt, m_contactUsedTurnAlt)

class KVEGameContactModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEGameContactModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_GAME_CONTACT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
