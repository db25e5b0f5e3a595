#pragma once

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// One BlockGroup row of the static data: up to fourteen story blocks of which
// the block player runs qualifying members, with the group's two run flags.
class KVEBlockGroupModel : public sg::SGObject {
public:
    SG_CREATE_FUNC(KVEBlockGroupModel)

    // Starts every column at 0 or "".
    virtual bool init();

    KVE_MODEL_INT(Id, m_id)
    KVE_MODEL_INT(Relaunch, m_relaunch)
    KVE_MODEL_INT(RunMultiple, m_runMultiple)
    KVE_MODEL_INT(Block1, m_block1)
    KVE_MODEL_INT(Block2, m_block2)
    KVE_MODEL_INT(Block3, m_block3)
    KVE_MODEL_INT(Block4, m_block4)
    KVE_MODEL_INT(Block5, m_block5)
    KVE_MODEL_INT(Block6, m_block6)
    KVE_MODEL_INT(Block7, m_block7)
    KVE_MODEL_INT(Block8, m_block8)
    KVE_MODEL_INT(Block9, m_block9)
    KVE_MODEL_INT(Block10, m_block10)
    KVE_MODEL_INT(Block11, m_block11)
    KVE_MODEL_INT(Block12, m_block12)
    KVE_MODEL_INT(Block13, m_block13)
    KVE_MODEL_INT(Block14, m_block14)
    KVE_MODEL_TEXT(PngPath, m_pngPath)
    KVE_MODEL_TEXT(DescText, m_descText)
};
