#pragma once

class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVTurnStoryHost;

// The fixed characters of the story who join the captain's crew: each with
// its own name, looks, jobs, traits, attribute ranges and skills. A
// character already aboard (or serving on any ship) does not join twice.
class KVStoryCharacters {
public:
    explicit KVStoryCharacters(KVTurnStoryHost& host) : m_host(host) {}

    // The new crew member's gameCharacterId; 0 when the character already
    // serves, or when the home planet or zone is missing.
    int recruitStoryCharacter(int storyCharacterId, int level, int factionId, bool officer, KVEMapPlanetModel* planet,
                              KVEMapZoneModel* zone);

private:
    KVTurnStoryHost& m_host;
};
