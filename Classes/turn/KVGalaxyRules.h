#pragma once

class KVEMapZoneModel;
class KVEWeightedRoller;

// The weights of the zone rumour types that may start in the zone: by its
// kind, the story phase (and whether phase 4 was reached), the turn, and
// whether its economy makes medicine.
KVEWeightedRoller* buildZoneRumorRoller(const KVEMapZoneModel* zone, int phase, bool phase4Reached, int turn,
                                        bool medicine);
