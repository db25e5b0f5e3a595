#pragma once

class KVEMapZoneModel;
class KVEMapPlanetModel;
class KVEShipsLogModel;

// The screen a mission request comes from when it is a landed zone: the
// mission starts at its zone, and destinations on its own planet are
// refused. The zone hub implements it.
class KVMissionSource {
public:
    virtual ~KVMissionSource() = default;
    // The landed zone's row, filled like a map read (never null).
    virtual KVEMapZoneModel* missionSourceZone() = 0;
    // The landed zone's planet (never null).
    virtual KVEMapPlanetModel* missionSourcePlanet() = 0;
    // A ship's-log line of what was agreed there (a mission promised);
    // a source without a log lets it go.
    virtual void addLogEntry(KVEShipsLogModel* entry) {}
};
