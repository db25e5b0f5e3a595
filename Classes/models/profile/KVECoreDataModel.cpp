/*
 * Resets and copies a career row through its two column lists, so both operations cover the same
 * members.
 */
#include "models/profile/KVECoreDataModel.h"

bool KVECoreDataModel::init()
{
    if (!KVECoreDataModelBase::init()) {
        return false;
    }
    KVE_CORE_DATA_JOINED_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT, KVE_MODEL_RESET)
    return true;
}

void KVECoreDataModel::takeColumnsOf(const KVECoreDataModel& read)
{
// The trailing dots absorb the column name, which a copy does not need.
#define KVE_CORE_DATA_TAKE(Name, member, ...) member = read.member;
    KVE_CORE_DATA_COLUMNS(KVE_CORE_DATA_TAKE, KVE_CORE_DATA_TAKE, KVE_CORE_DATA_TAKE)
    KVE_CORE_DATA_JOINED_COLUMNS(KVE_CORE_DATA_TAKE, KVE_CORE_DATA_TAKE, KVE_CORE_DATA_TAKE)
#undef KVE_CORE_DATA_TAKE
}
