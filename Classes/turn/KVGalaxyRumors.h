#pragma once

class KVTurnStoryHost;

// Two steps of the galaxy update: a planet rumour (about a star system) and
// a quadrant rumour end or start, each one at a time.
class KVGalaxyRumors {
public:
    explicit KVGalaxyRumors(KVTurnStoryHost& host) : m_host(host) {}

    void planetRumorStep();
    void quadrantRumorStep();

private:
    KVTurnStoryHost& m_host;
};
