/*
 * Resets the base's table columns first, then the joined fields, which stand outside the column
 * list and need a line each here.
 */
#include "models/story/KVEGameMissionStepModel.h"

bool KVEGameMissionStepModel::init()
{
    if (!KVEGameMissionStepModelBase::init()) {
        return false;
    }
    m_endTurn = 0;
    m_missionType = 0;
    m_name = "";
    m_worldId = 0;
    m_planetName = "";
    m_quadId = 0;
    m_quadName = "";
    return true;
}
