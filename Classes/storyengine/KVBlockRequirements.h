#pragma once

class KVEBlock2Model;
class KVEMapZoneModel;
class KVTurnStoryHost;

// The requirements of a story block that need the map's view of the ship,
// its crew and the galaxy: the requirement code, an item the ship must
// carry and the room aboard. Some codes also write story states, standing
// or a score and pass.
class KVBlockRequirements {
public:
    explicit KVBlockRequirements(KVTurnStoryHost& host) : m_host(host) {}

    // The code, then what the ship carries and its room aboard.
    bool testBlockRequirements(KVEBlock2Model* block);
    // The code alone: some codes write as they test.
    bool testBlockCode(KVEBlock2Model* block);
    // The item and the room, which write nothing.
    bool testBlockHoldings(KVEBlock2Model* block);
    // Codes the table does not list, 0 and negative codes pass.
    bool testRequirementCode(int code, int arg);

private:
    bool testItem(int itemId, int itemType, int count);
    bool testRoom(int roomTest);
    int guestsAboard();
    int guestCapacity();
    // The current zone, when the ship is in one; null otherwise.
    KVEMapZoneModel* zoneById();

    KVTurnStoryHost& m_host;
};
