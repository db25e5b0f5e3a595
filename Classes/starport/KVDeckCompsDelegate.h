#pragma once

// Told when a ship's compartments or the craft in its bays changed, by the
// screens that change them, so that whoever shows the ship reads it again.
class KVDeckCompsDelegate {
public:
    virtual ~KVDeckCompsDelegate() = default;
    virtual void deckComponentsChanged() = 0;
};
