#pragma once

#include "models/world/KVEGameConflictModelBase.h"

// A conflict or alliance, answering questions about its two sides. A faction
// on neither side gives 0, false or no change.
class KVEGameConflictModel : public KVEGameConflictModelBase {
public:
    SG_CREATE_FUNC(KVEGameConflictModel)

    void setFactions(int faction1, int faction2);
    // The side facing the faction; the first side wins when both are the same.
    int getOtherFaction(int faction) const;
    bool involvesFaction(int faction) const;
    // Adds (or, negative, takes) points to the faction's side score; the
    // captain's scores are not touched.
    void addScore(int faction, int points);
};
