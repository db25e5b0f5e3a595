#pragma once

class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVTurnStoryHost;

// The fixed characters of the story who join the captain's crew: each with
// its own name, looks, jobs, traits, attribute ranges and skills. No lookup
// comes first: a story id recruited twice gives two crew members.
class KVStoryCharacters {
public:
    explicit KVStoryCharacters(KVTurnStoryHost& host) : m_host(host) {}

    // The new crew member's gameCharacterId; 0 when no planet or zone model
    // is given. Empty models (a home that is not on the map) are taken.
    int recruitStoryCharacter(int storyCharacterId, int level, int factionId, bool officer, KVEMapPlanetModel* planet,
                              KVEMapZoneModel* zone);

private:
    KVTurnStoryHost& m_host;
};
