#pragma once

// A small galaxy for the mission factory: the ship in quadrant 1 (region 1),
// quadrant 2 one jump away, quadrant 3 three jumps away, quadrant 4 with no
// distance row at all. Each quadrant has one planet (id 100 + q) held by
// faction q; zones are added by the tests. A contact of kind 1 (a smuggler)
// of faction 1 sits at zone 1010.

#include "Classes/turn/StoryFixtures.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionSource.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVRandom.h"

namespace missiontest {

class MissionTest : public storytest::StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        const int jumps[] = {0, 1, 3};
        for (int q = 1; q <= 4; ++q) {
            quadrant(q, q, q);
            planet(100 + q, q, q);
        }
        // World 1 of every region lies in the static data.
        exec("UPDATE map.MapPlanet SET worldId = 1;");
        for (int a = 1; a <= 3; ++a) {
            for (int b = 1; b <= 3; ++b) {
                const int d = a == b ? 0 : (a == 1 || b == 1 ? jumps[a + b - 2] : jumps[a - 1] + jumps[b - 1]);
                route(a, b, d);
            }
        }
        zone(1010, 101, 1, 1);
        host.quadrant = db.readMapQuadrant(1);
        host.planets->setObject(db.readMapPlanetById(101), 1);
        makeShip(4, 2, 1, 50);
        KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
        captain->setLevel(3);
        host.ship->setCaptain(captain);
        gameData->setXpScale(1.0);
        gameData->setGoldScale(1.0);
        contactId = contact(1, 1, 1010, 10, 50, 100);
    }

    KVMissionFactory* factory(int kind = KVMissionFactory::kKindQuadrantRumor, int arg = 0, KVMissionSource* source = nullptr)
    {
        return KVMissionFactory::create(source, contactId, kind, arg, &host);
    }

    // A factory with its mission row inserted, ready for the building blocks.
    KVMissionFactory* builder(int searchJumps = 1)
    {
        KVMissionFactory* f = factory();
        f->setMission(KVEGameMissionModel::create());
        f->getMission()->setContactId(contactId);
        f->getMission()->setId(db.insertGameMission(f->getMission()));
        f->setSearchJumps(searchJumps);
        f->setForFactionId(1);
        return f;
    }

    int contactId = 0;
};

// A landed zone as the zone hub hands it to the factory.
class FixedSource : public KVMissionSource {
public:
    KVEMapZoneModel* zone = nullptr;
    KVEMapPlanetModel* planet = nullptr;
    KVEMapZoneModel* missionSourceZone() override { return zone; }
    KVEMapPlanetModel* missionSourcePlanet() override { return planet; }
};

}  // namespace missiontest
