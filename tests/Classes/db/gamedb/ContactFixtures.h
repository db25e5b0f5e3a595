#pragma once

// A small galaxy with contacts for the contact, link and block tests: two
// quadrants, a planet in each, three zones (one of them wilderness) and two
// contact kinds, one with power and one without.

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "base/SGArray.h"
#include "models/world/KVEGameContactModel.h"

namespace gamedbtest {

class ContactWorldTest : public GalaxyTest {
protected:
    static constexpr int kHomeQuadrant = 1;
    static constexpr int kFarQuadrant = 2;
    static constexpr int kHomeRegion = 10;
    static constexpr int kFarRegion = 20;
    static constexpr int kAsterPlanet = 100;
    static constexpr int kBorealPlanet = 200;
    static constexpr int kPortZone = 11;   // on Aster, faction 1
    static constexpr int kWildZone = 12;   // on Aster, wilderness of faction 2
    static constexpr int kFarZone = 21;    // on Boreal
    static constexpr int kBroker = 1;      // a kind with power 2, base influence 30
    static constexpr int kHermit = 2;      // a kind without power

    void SetUp() override
    {
        GalaxyTest::SetUp();
        quadrant(kHomeQuadrant, "Home", kHomeRegion, 1, 1);
        quadrant(kFarQuadrant, "Far", kFarRegion, 1, 2);
        planet(kAsterPlanet, kHomeRegion, 3, "'Aster'");
        planet(kBorealPlanet, kFarRegion, 5, "'Boreal'");
        zone({.id = kPortZone, .planetId = kAsterPlanet, .zoneType = 1, .factionId = 1});
        zone({.id = kWildZone, .planetId = kAsterPlanet, .zoneType = 9, .factionId = 2});
        zone({.id = kFarZone, .planetId = kBorealPlanet, .zoneType = 4, .factionId = 3});
        exec("INSERT INTO data.Contact (_id, typeName, description, defaultFaceId, offerMission, offerRank, "
             "offerPermit, offerEdict, offerMarket, offerRecruit, offerService, offerBuyRumor, offerBuyData, "
             "offerPardon, offerDiscount, minRep, notWanted, startingContact, zoneTypeHint, baseInfluence, "
             "unlockId, powerLevel) VALUES "
             "(1, 'Broker', 'Sells what others hide', 7, 3, 1, 0, 1, 2, 0, 1, 1, 1, 0, 4, -5, 1, 1, 2, 30, -1, 2), "
             "(2, 'Hermit', 'Keeps apart', 8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 9, 5, 12, 0);");
    }

    struct Contact {
        int kind = kBroker;
        int faction = 1;
        int zone = kPortZone;
        int knows = 1;
        int influence = 20;
        int influenceMax = 20;
        int rep = 0;
        int wanted = 0;
        int storyId = 0;
        std::string name = "Ilsa Vane";
        int createdTurn = 40;
    };

    // Inserts the contact with every value bound; its _id.
    int contact(const Contact& c)
    {
        CppSQLite3Statement insert = db.getDb()->compileStatement(
            "INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
            "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
            "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0);");
        const int values[] = {c.kind, c.createdTurn, c.faction, 3};
        int index = 0;
        for (int v : values) {
            insert.bind(++index, v);
        }
        insert.bind(++index, c.name);
        for (int v : {c.influence, c.influenceMax, c.zone, c.rep, c.knows, c.wanted, 0, 0, 0, c.storyId}) {
            insert.bind(++index, v);
        }
        insert.execDML();
        return static_cast<int>(db.getDb()->lastRowId());
    }

    void link(int from, int to, int score, int knows = 0, int turn = 1)
    {
        exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
             "linkScore) VALUES (" +
             n(from) + ", " + n(to) + ", 1, " + n(knows) + ", " + n(turn) + ", " + n(score) + ");");
    }

    static KVEGameContactModel* at(sg::SGArray* list, unsigned i)
    {
        return static_cast<KVEGameContactModel*>(list->objectAtIndex(i));
    }

    // The contact ids of a list, sorted, since the readers leave the order to
    // the database.
    static std::vector<int> sortedIds(sg::SGArray* list)
    {
        std::vector<int> out = ids<KVEGameContactModel>(list);
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace gamedbtest
