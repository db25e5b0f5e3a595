/*
 * Holds one story block as plain values in three parts: the Pre columns are the conditions,
 * EventType and EventId name the event, and the Post columns are the effects. The class only
 * stores them; it tests no condition and applies no effect itself. Unlike the models built from a
 * column list macro, its fields are declared one by one, so a new column must also be given its
 * start value in init() by hand.
 */
#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// The columns of one Block2 row of the static data: a story block with its
// preconditions, the event it runs and the effects applied afterwards. In the
// pre and post columns 0 means "no such condition or effect".
class KVEBlock2ModelBase : public sg::SGObject {
public:
    // The macro takes the class name, so the derived KVEBlock2Model repeats it with its own name.
    SG_CREATE_FUNC(KVEBlock2ModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    // Columns that share a stem belong together and should be read and changed as a set: PreItem1
    // with PreItem1Type and PreItem1Num, PostCode1 with PostCodeArg1, and PostBlock1Type with its
    // Turns, Id and StoryId. The numbered columns are separate fields, not an array, so code that
    // handles PreState1 to PreState3 has to name each one. Because 0 means no condition or effect,
    // a freshly initialised block asks for nothing and changes nothing through these columns.
    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_TEXT(BlockName, m_blockName)
    KVE_MODEL_INT(PreState1, m_preState1)
    KVE_MODEL_INT(PreState2, m_preState2)
    KVE_MODEL_INT(PreState3, m_preState3)
    KVE_MODEL_INT(PreHasCharacter, m_preHasCharacter)
    KVE_MODEL_INT(PreHasContact, m_preHasContact)
    KVE_MODEL_INT(PreHasOfficerSpace, m_preHasOfficerSpace)
    KVE_MODEL_INT(PreHasGold, m_preHasGold)
    KVE_MODEL_INT(PreItem1, m_preItem1)
    KVE_MODEL_INT(PreItem1Type, m_preItem1Type)
    KVE_MODEL_INT(PreItem1Num, m_preItem1Num)
    KVE_MODEL_INT(PreCode1, m_preCode1)
    KVE_MODEL_INT(PreCodeArg1, m_preCodeArg1)
    KVE_MODEL_INT(PreFactionRep, m_preFactionRep)
    KVE_MODEL_INT(PreContactRep, m_preContactRep)
    KVE_MODEL_INT(PreContactInfluence, m_preContactInfluence)
    KVE_MODEL_INT(PreRank, m_preRank)
    KVE_MODEL_INT(PreEdict, m_preEdict)
    KVE_MODEL_INT(PreDevOnly, m_preDevOnly)
    KVE_MODEL_INT(PreDialogId, m_preDialogId)
    KVE_MODEL_INT(PreOnFailDelete, m_preOnFailDelete)
    KVE_MODEL_TEXT(EventType, m_eventType)
    KVE_MODEL_INT(EventId, m_eventId)
    KVE_MODEL_INT(PostState1, m_postState1)
    KVE_MODEL_INT(PostState2, m_postState2)
    KVE_MODEL_INT(PostState3, m_postState3)
    KVE_MODEL_INT(PostCode1, m_postCode1)
    KVE_MODEL_INT(PostCodeArg1, m_postCodeArg1)
    KVE_MODEL_INT(PostCode2, m_postCode2)
    KVE_MODEL_INT(PostCodeArg2, m_postCodeArg2)
    KVE_MODEL_INT(PostItem1, m_postItem1)
    KVE_MODEL_INT(PostItem1Type, m_postItem1Type)
    KVE_MODEL_INT(PostItem1Num, m_postItem1Num)
    KVE_MODEL_INT(PostItem2, m_postItem2)
    KVE_MODEL_INT(PostItem2Type, m_postItem2Type)
    KVE_MODEL_INT(PostItem2Num, m_postItem2Num)
    KVE_MODEL_INT(PostGrantExp, m_postGrantExp)
    KVE_MODEL_INT(PostGold, m_postGold)
    KVE_MODEL_INT(PostDeleteChar, m_postDeleteChar)
    KVE_MODEL_INT(PostDeleteContact, m_postDeleteContact)
    KVE_MODEL_INT(PostKnowContact, m_postKnowContact)
    KVE_MODEL_INT(PostFactionRep, m_postFactionRep)
    KVE_MODEL_INT(PostContactRep, m_postContactRep)
    KVE_MODEL_INT(PostContactInfluence, m_postContactInfluence)
    KVE_MODEL_INT(PostBlock1Type, m_postBlock1Type)
    KVE_MODEL_INT(PostBlock1Turns, m_postBlock1Turns)
    KVE_MODEL_INT(PostBlock1Id, m_postBlock1Id)
    KVE_MODEL_INT(PostBlock1StoryId, m_postBlock1StoryId)
    KVE_MODEL_INT(PostUseTurns, m_postUseTurns)
    KVE_MODEL_INT(PostDeleteGameBlock, m_postDeleteGameBlock)
    KVE_MODEL_INT(PostQuestState1, m_postQuestState1)
    KVE_MODEL_INT(PostQuestState2, m_postQuestState2)
    KVE_MODEL_INT(PostQuestState3, m_postQuestState3)
    KVE_MODEL_INT(PostSetScore, m_postSetScore)
    KVE_MODEL_TEXT(PostLogEntry, m_postLogEntry)
};
