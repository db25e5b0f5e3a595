#pragma once

namespace sg {
class SGArray;
}
class KVEMapPlanetModel;
class KVERumorPlanetModel;

// What the screens over an orbit keep of it: the world in orbit, its planet
// rumour, its zones, and the orbital operation to resume when a combat that
// one of them started is over (1 Defensive Patrol, 2 Covert Operations,
// 3 Piracy, 6 Orbital Salvage, 0 none). The object properties are retained.
class KVWorldOrbitDelegate {
public:
    KVWorldOrbitDelegate() = default;
    virtual ~KVWorldOrbitDelegate();
    KVWorldOrbitDelegate(const KVWorldOrbitDelegate&) = delete;
    KVWorldOrbitDelegate& operator=(const KVWorldOrbitDelegate&) = delete;

    virtual KVEMapPlanetModel* getWorld() const { return m_world; }
    virtual void setWorld(KVEMapPlanetModel* world);
    virtual KVERumorPlanetModel* getPlanetRumor() const { return m_planetRumor; }
    virtual void setPlanetRumor(KVERumorPlanetModel* rumor);
    virtual sg::SGArray* getWorldZones() const { return m_worldZones; }
    virtual void setWorldZones(sg::SGArray* zones);
    virtual int getPendingOperation() const { return m_pendingOperation; }
    virtual void setPendingOperation(int operation) { m_pendingOperation = operation; }

private:
    KVEMapPlanetModel* m_world = nullptr;
    KVERumorPlanetModel* m_planetRumor = nullptr;
    sg::SGArray* m_worldZones = nullptr;
    int m_pendingOperation = 0;
};
