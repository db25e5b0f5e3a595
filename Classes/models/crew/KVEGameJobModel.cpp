/*
 * Clears the joined job name once the base has reset the row.
 */
#include "models/crew/KVEGameJobModel.h"

bool KVEGameJobModel::init()
{
    if (!KVEGameJobModelBase::init()) {
        return false;
    }
    m_jobName = "";
    return true;
}
