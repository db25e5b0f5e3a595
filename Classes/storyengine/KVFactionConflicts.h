#pragma once

class KVEGameConflictModel;
class KVTurnStoryHost;

// The galaxy's conflicts and alliances between factions: one step of the
// galaxy update resolves an ended one or starts (or feeds) another; at most
// five run at a time.
class KVFactionConflicts {
public:
    static constexpr int kMaxConflicts = 5;
    // Draws of a second faction before a conflict is given up.
    static constexpr int kFactionDraws = 10;

    explicit KVFactionConflicts(KVTurnStoryHost& host) : m_host(host) {}

    void conflictStep();
    void resolveConflict(KVEGameConflictModel* conflict);

private:
    // The second faction of a pair, never 0; -1 when the map offers none.
    int drawSecondFaction(int first, int factionType);

    KVTurnStoryHost& m_host;
};
