#pragma once

// An open save (small data file, map 3, inside a transaction) with helpers
// that write crew members, ships and fights the way the game does, so the
// tests of jobs, talents, effects, combatants and the locker set up only the
// rows they are about.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace gamedbtest {

// What a crew member carries and how he is; everything else is 0.
struct CrewMemberRow {
    int ship = 1;
    int crewType = 3;
    int spirit = 50;
    int weapon1 = 0;
    int weapon2 = 0;
    int armor = 0;
    int move1 = 0;
    int move2 = 0;
    int move3 = 0;
};

class CrewSaveTest : public OpenSaveTest {
protected:
    // A Character row and its crew row under one id; returns the id.
    int addMember(const CrewMemberRow& row = {})
    {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(40);
        character->setSpirit(row.spirit);
        character->setWeapon1Id(row.weapon1);
        character->setWeapon2Id(row.weapon2);
        character->setArmorId(row.armor);
        character->setMove1Id(row.move1);
        character->setMove2Id(row.move2);
        character->setMove3Id(row.move3);
        const int id = db.insertCharacter(character);
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(id);
        crew->setGameShipId(row.ship);
        crew->setCrewTypeId(row.crewType);
        crew->setDisplayName("Member " + std::to_string(id));
        return gamedb::insertGameCharacter(db, crew);
    }

    // A GameShip row; active 1 is the ship the player commands.
    int addShip(int active)
    {
        exec("INSERT INTO GameShip (displayName, shipPlayerId, active) VALUES ('ship', " +
             std::to_string(active == 1 ? -1 : 1) + ", " + std::to_string(active) + ");");
        return static_cast<int>(db.getDb()->lastRowId());
    }

    int addJob(int member, int jobType, int jobLevel, int experience = 0)
    {
        exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" + std::to_string(member) +
             ", " + std::to_string(jobType) + ", " + std::to_string(jobLevel) + ", " + std::to_string(experience) +
             ");");
        return static_cast<int>(db.getDb()->lastRowId());
    }

    int addTalent(int member, int talentType, int talentLevel, int usedTurn = -1000)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(member) + ", " + std::to_string(talentType) + ", " + std::to_string(talentLevel) + ", " +
             std::to_string(usedTurn) + ");");
        return static_cast<int>(db.getDb()->lastRowId());
    }

    // Every row of a query as integers (NULL as -99).
    std::vector<std::vector<int>> intRows(const std::string& sql)
    {
        std::vector<std::vector<int>> rows;
        CppSQLite3Query q = db.getDb()->execQuery(sql.c_str());
        for (; !q.eof(); q.nextRow()) {
            std::vector<int> row;
            for (int i = 0; i < q.numFields(); ++i) {
                row.push_back(q.getIntField(i, -99));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // One integer of each model of a list, in the list's order.
    template <class Model, class Getter>
    static std::vector<int> column(sg::SGArray* list, Getter getter)
    {
        std::vector<int> values;
        for (sg::SGObject* object : *list) {
            values.push_back((static_cast<Model*>(object)->*getter)());
        }
        return values;
    }

    template <class Model, class Getter>
    static std::vector<int> sortedColumn(sg::SGArray* list, Getter getter)
    {
        std::vector<int> values = column<Model>(list, getter);
        std::sort(values.begin(), values.end());
        return values;
    }
};

}  // namespace gamedbtest
