#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One Dialog2 row of the static data: a line of dialogue. A dialogue is all the
// lines of one groupId; cinematic scenes also build lines in code. The face
// flags choose whose portrait shows (non-zero: shown); stateRequired and
// stateExcluded are 0 or a story state that must (not) have been reached.
#define KVE_DIALOG2_COLUMNS(INT, TEXT) \
    INT(Id, m_id) \
    INT(GroupId, m_groupId) \
    INT(UseContactFace, m_useContactFace) \
    INT(UseCharacterFace, m_useCharacterFace) \
    INT(UseCrewFace, m_useCrewFace) \
    INT(UseDefaultFace, m_useDefaultFace) \
    INT(StateRequired, m_stateRequired) \
    INT(StateExcluded, m_stateExcluded) \
    INT(Font, m_font) \
    INT(CharRequiredFlag, m_charRequiredFlag) \
    TEXT(PngPath, m_pngPath) \
    TEXT(PngTitle, m_pngTitle) \
    TEXT(DiagText, m_diagText)

class KVEDialog2ModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEDialog2ModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_DIALOG2_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)
};
