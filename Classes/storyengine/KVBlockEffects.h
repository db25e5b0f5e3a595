#pragma once

class KVEBlock2Model;
class KVPostCodes;
class KVTurnStoryHost;

// The outcomes of a story block that touch the crew, the ship's stores, the
// captain's log and the story: a story character leaves, both post codes
// run, items are handed out or taken, the crew gains experience, a log line
// is written and the map marks are redrawn for a contact come to be known.
class KVBlockEffects {
public:
    KVBlockEffects(KVTurnStoryHost& host, KVPostCodes& postCodes) : m_host(host), m_postCodes(postCodes) {}

    void applyBlockEffects(KVEBlock2Model* block);
    // kind 1 weapon, 2 armour, 3 gear; count above 0 adds single pieces,
    // below 0 takes pieces (the stores first, then a crew member's hands).
    void changeItems(int itemId, int kind, int count);

private:
    void removeOneItem(int itemId, int kind);

    KVTurnStoryHost& m_host;
    KVPostCodes& m_postCodes;
};
