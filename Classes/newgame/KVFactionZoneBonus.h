#pragma once

class KVEMapZoneModel;

// How the faction that holds a settled zone shapes its ratings, before they
// are clamped. Faction 0 caps the law; faction 10 raises four values to floors.
void applyFactionZoneBonus(KVEMapZoneModel* zone);
