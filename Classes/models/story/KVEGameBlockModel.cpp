/*
 * Resets a region's due block by hand; regionId starts at 0, not at the -1 that means every
 * region.
 */
#include "models/story/KVEGameBlockModel.h"

bool KVEGameBlockModel::init()
{
    m_id = 0;
    m_regionId = 0;
    m_blockId = 0;
    m_turn = 0;
    return true;
}
