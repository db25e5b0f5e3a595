#pragma once

class KVEMapZoneModel;
class KVTurnStoryHost;

// Picks a landing zone of a faction near the ship for the story's scripts:
// first among the planets of the map's own region (distance 0), then within
// a jump radius that widens until a zone passes. Story zones are never
// picked.
class KVZonePicker {
public:
    // How often one radius is asked again after its zone held a contact of
    // the kind, before the radius widens.
    static constexpr int kContactRetries = 8;
    // Draws at the galaxy's widest radius before the search gives up.
    static constexpr int kWidestRetries = 32;

    explicit KVZonePicker(KVTurnStoryHost& host) : m_host(host) {}

    // zoneType 0 any, above 0 exactly that type, below 0 any but -zoneType;
    // zoneType 9 may fall back once to zones of no faction. contactKind -1
    // skips the contact test. When no zone passes within the galaxy's widest
    // jump (after kWidestRetries draws there), the result has _id -1 (callers
    // then schedule or place nowhere in particular).
    KVEMapZoneModel* pickRandomZone(int factionId, int zoneType, int distance, int contactKind);

private:
    bool passesType(const KVEMapZoneModel* zone, int zoneType) const;
    bool holdsContactOfKind(const KVEMapZoneModel* zone, int contactKind) const;
    KVEMapZoneModel* searchRegion(int factionId, int zoneType, int contactKind);
    KVEMapZoneModel* complete(KVEMapZoneModel* zone);

    KVTurnStoryHost& m_host;
};
