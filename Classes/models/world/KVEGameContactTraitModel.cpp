/*
 * Blanks a trait in two stages, the row's own columns through the base init, then the joined ones,
 * and fails if the base does.
 */
#include "models/world/KVEGameContactTraitModel.h"

bool KVEGameContactTraitModel::init()
{
    if (!KVEGameContactTraitModelBase::init()) {
        return false;
    }
    m_name = "";
    m_traitDesc = "";
    m_traitIcon = "";
    m_traitGroupId = 0;
    m_traitScore = 0;
    return true;
}
