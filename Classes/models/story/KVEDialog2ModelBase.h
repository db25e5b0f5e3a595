#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Dialog2 row of the static data: a line of dialogue. A dialogue is all the
// lines of one groupId; cinematic scenes also build lines in code. The face
// flags choose whose portrait shows (non-zero: shown); stateRequired and
// stateExcluded are 0 or a story state that must (not) have been reached.
#define KVE_DIALOG2_COLUMNS(INT, TEXT) \
    INT(Id, m_id, "_id") \
    INT(GroupId, m_groupId, "groupId") \
    INT(UseContactFace, m_useContactFace, "useContactFace") \
    INT(UseCharacterFace, m_useCharacterFace, "useCharacterFace") \
    INT(UseCrewFace, m_useCrewFace, "useCrewFace") \
    INT(UseDefaultFace, m_useDefaultFace, "useDefaultFace") \
    INT(StateRequired, m_stateRequired, "stateRequired") \
    INT(StateExcluded, m_stateExcluded, "stateExcluded") \
    INT(Font, m_font, "font") \
    INT(CharRequiredFlag, m_charRequiredFlag, "charRequiredFlag") \
    TEXT(PngPath, m_pngPath, "pngPath") \
    TEXT(PngTitle, m_pngTitle, "pngTitle") \
    TEXT(DiagText, m_diagText, "diagText")

class KVEDialog2ModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEDialog2ModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_DIALOG2_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
