/*
 * Resets a block group by hand; the fourteen block slots are separate members, so another slot
 * needs its own line here.
 */
#include "models/story/KVEBlockGroupModel.h"

bool KVEBlockGroupModel::init()
{
    m_id = 0;
    m_relaunch = 0;
    m_runMultiple = 0;
    m_block1 = 0;
    m_block2 = 0;
    m_block3 = 0;
    m_block4 = 0;
    m_block5 = 0;
    m_block6 = 0;
    m_block7 = 0;
    m_block8 = 0;
    m_block9 = 0;
    m_block10 = 0;
    m_block11 = 0;
    m_block12 = 0;
    m_block13 = 0;
    m_block14 = 0;
    m_pngPath = "";
    m_descText = "";
    return true;
}
