#pragma once

#include <string>

#include "models/crew/KVEJobModelBase.h"

// One Job row, or the sum of the skill bonuses of several (then _id is -1
// and only the skill columns mean anything).
class KVEJobModel : public KVEJobModelBase {
public:
    SG_CREATE_FUNC(KVEJobModel)

    // Starts the row's columns at 0 and gameCharacterId at -1.
    bool init() override;

    // The crew member whose job the row is, when read with the crew member's
    // jobs; -1 otherwise.
    KVE_MODEL_INT(GameCharacterId, m_gameCharacterId)
    // Free for the job screens' bookkeeping; no read fills it.
    KVE_MODEL_INT(JobExtra, m_jobExtra)

public:
    // The bonus of skill number 1 to 17 (light firearms to explorer); 0 for
    // any other number.
    virtual int getSkill(int skill) const;

    // The positive bonuses in skill-number order, e.g. "+2 Pilot, +1 Gunnery";
    // "" when there is none.
    std::string getSkillBonusText() const;
};
