#pragma once

#include <string>

#include "models/crew/KVECharacterRankModelBase.h"

// The captain's standing with one faction, with the faction's name and type
// that the readers of all ranks join in from the galaxy map.
class KVECharacterRankModel : public KVECharacterRankModelBase {
public:
    SG_CREATE_FUNC(KVECharacterRankModel)

    bool init() override;

    KVE_MODEL_TEXT(FactionName, m_factionName)
    KVE_MODEL_INT(FactionType, m_factionType)

public:
    // A standing for a faction that has no row: only factionId set.
    static KVECharacterRankModel* createForFaction(int factionId);

    // Adds to rep without any bound.
    void addRep(int amount);
    // Takes the loss from rep and, by the rules of standing, at most one
    // grade of rank, permit or edict; grades end no lower than 0. Returns a
    // new row holding the change (rep -amount, -1 in the grade lost).
    // Changes only this object; wanted is never touched.
    KVECharacterRankModel* loseRep(int amount);
};
