/*
 * Resets the base columns, then puts the turn at -1, so an entry with no turn filled in differs
 * from turn 0.
 */
#include "models/story/KVEQuestLog2Model.h"

bool KVEQuestLog2Model::init()
{
    if (!KVEQuestLog2ModelBase::init()) {
        return false;
    }
    m_gameTurn = -1;
    return true;
}
