#pragma once

#include "models/story/KVEQuestLog2ModelBase.h"

// A quest log entry read with the save's QuestState row that shows it.
class KVEQuestLog2Model : public KVEQuestLog2ModelBase {
public:
    SG_CREATE_FUNC(KVEQuestLog2Model)

    bool init() override;

    // The turn on which the quest state was reached.
    KVE_MODEL_INT(GameTurn, m_gameTurn)
};
