#pragma once

class KVTurnHost;

// Two steps of the galaxy update: a planet rumour (about a star system) and
// a quadrant rumour end or start, each one at a time.
class KVGalaxyRumors {
public:
    explicit KVGalaxyRumors(KVTurnHost& host) : m_host(host) {}

    void planetRumorStep();
    void quadrantRumorStep();

private:
    KVTurnHost& m_host;
};
