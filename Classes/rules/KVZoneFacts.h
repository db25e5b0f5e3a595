#pragma once

// The columns of a zone, a planet and the game's settings that the rating and
// trait rules read, taken from any row with the models' getters, so that the
// rules stand below the models and a test can state a zone in one line.
struct KVZoneFacts {
    int lawType = 0;
    int starportRating = 0;
    int spiceRating = 0;
    int econRating = 0;
    int militaryRating = 0;
    int dangerRating = 0;
    int govRating = 0;
    int zoneType = 0;
    int factionId = 0;

    KVZoneFacts() = default;
    template <class Zone>
    KVZoneFacts(const Zone* zone)
        : lawType(zone->getLawType()),
          starportRating(zone->getStarportRating()),
          spiceRating(zone->getSpiceRating()),
          econRating(zone->getEconRating()),
          militaryRating(zone->getMilitaryRating()),
          dangerRating(zone->getDangerRating()),
          govRating(zone->getGovRating()),
          zoneType(zone->getZoneType()),
          factionId(zone->getFactionId())
    {
    }
};

struct KVPlanetFacts {
    int danger = 0;
    int atmosphere = 0;

    KVPlanetFacts() = default;
    template <class Planet>
    KVPlanetFacts(const Planet* planet) : danger(planet->getDanger()), atmosphere(planet->getAtmosphere())
    {
    }
};

// The game's hostile index, the scale of prices and enemies.
struct KVGameFacts {
    double hostileIndex = 1.0;

    KVGameFacts() = default;
    template <class GameData>
    KVGameFacts(const GameData* gameData) : hostileIndex(gameData->getHostileIndex())
    {
    }
};
