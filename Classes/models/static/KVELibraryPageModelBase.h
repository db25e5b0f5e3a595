#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One LibraryPage row of the static data: a page of the lore library.
class KVELibraryPageModelBase : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVELibraryPageModelBase)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Type, m_type)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(Tech, m_tech)
    KVE_MODEL_INT(Indent, m_indent)
    KVE_MODEL_INT(Ref1, m_ref1)
    KVE_MODEL_INT(Ref2, m_ref2)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(Description, m_description)
    KVE_MODEL_TEXT(Description2, m_description2)
    KVE_MODEL_TEXT(Name, m_name)
};
