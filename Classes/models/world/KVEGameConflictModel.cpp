/*
 * Matches a faction id against the two stored sides, testing the first side first, to find the
 * opponent or the score to change.
 */
#include "models/world/KVEGameConflictModel.h"

void KVEGameConflictModel::setFactions(int faction1, int faction2)
{
    setFactionId(faction1);
    setFactionId2(faction2);
}

int KVEGameConflictModel::getOtherFaction(int faction) const
{
    if (faction == m_factionId) {
        return m_factionId2;
    }
    if (faction == m_factionId2) {
        return m_factionId;
    }
    return 0;
}

bool KVEGameConflictModel::involvesFaction(int faction) const
{
    return faction == m_factionId || faction == m_factionId2;
}

void KVEGameConflictModel::addScore(int faction, int points)
{
    // When both sides hold the same faction, only the first score moves.
    if (faction == m_factionId) {
        m_factionScore += points;
    } else if (faction == m_factionId2) {
        m_factionScore2 += points;
    }
}
