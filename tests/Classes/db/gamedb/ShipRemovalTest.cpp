// Removing a ship, or only its crew and hold, leaves no row behind that
// belonged to it and touches no other ship.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "db/gamedb/Ships.h"

namespace {

// Every table that holds rows of a ship or of its crew, with the condition
// that picks the rows of ship {s}, whose crew are characters {c1} and {c2}.
struct Owned {
    const char* table;
    const char* where;
};

const Owned kOwned[] = {
    {"GameShip", "_id = {s}"},
    {"ShipDeckCompartment", "gameShipId = {s}"},
    {"ShipCargo", "gameShipId = {s}"},
    {"GameShipEffect", "gameShipId = {s}"},
    {"GameSmallCraft", "gameShipId = {s}"},
    {"GameSmallCraftEffect", "gameSmallCraftId IN ({c1}, {c2})"},
    {"GameCharacter", "gameShipId = {s}"},
    {"Character", "_id IN ({c1}, {c2})"},
    {"GameJob", "gameCharacterId IN ({c1}, {c2})"},
    {"GameTalent", "gameCharacterId IN ({c1}, {c2})"},
    {"GameCharacterTrait", "gameCharacterId IN ({c1}, {c2})"},
    {"CharacterEffect", "gameCharacterId IN ({c1}, {c2})"},
    {"GameWeapon", "gameCharacterId IN ({c1}, {c2})"},
    {"GameArmor", "gameCharacterId IN ({c1}, {c2})"},
    {"GameGear", "gameCharacterId IN ({c1}, {c2})"},
    {"GameItem", "gameCharacterId IN ({c1}, {c2})"},
    {"GameCombatCharacter", "gameCharacterId IN ({c1}, {c2})"},
};

class ShipRemovalTest : public gamedbtest::ShippedSaveTest {
protected:
    // A ship with two crew members, each with a job, a talent, a trait, an
    // effect, an equipped piece of every kind and a combatant row; three
    // batches of cargo; two craft with an effect each; a ship effect.
    void fillShip(int s)
    {
        const std::string id = std::to_string(s);
        exec("INSERT INTO GameShip (_id, displayName, shipPlayerId) VALUES (" + id + ", 'Ship " + id + "', -1);");
        exec("INSERT INTO ShipDeckCompartment (gameShipId, shipComponentId, componentDamage) VALUES (" + id + ", 1, 0), (" +
             id + ", 2, 0);");
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" + id +
             ", 1, 0, 1, 1), (" + id + ", 2, 0, 1, 1), (" + id + ", 3, 0, 1, 1);");
        exec("INSERT INTO GameShipEffect (gameShipId, effectType, activeTurns) VALUES (" + id + ", 1, 3);");
        for (int n = 1; n <= 2; ++n) {
            const std::string c = std::to_string(s * 10 + n);
            exec("INSERT INTO Character (_id, spirit) VALUES (" + c + ", 5);");
            exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId) VALUES (" + c + ", " + c + ", " + id +
                 ");");
            exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (" + c + ", 1, 1);");
            exec("INSERT INTO GameTalent (gameCharacterId, talentType) VALUES (" + c + ", 1);");
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId) VALUES (" + c + ", 1);");
            exec("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" + c + ", 1, 2);");
            for (const char* items : {"GameWeapon", "GameArmor", "GameGear", "GameItem"}) {
                exec(std::string("INSERT INTO ") + items + " (itemId, gameCharacterId) VALUES (1, " + c + ");");
            }
            exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, gameCharacterId) VALUES (1, " + c + ");");
            exec("INSERT INTO GameSmallCraft (_id, gameShipId, smallCraftTypeId, gameCharacterId) VALUES (" + c +
                 ", " + id + ", 1, " + c + ");");
            exec("INSERT INTO GameSmallCraftEffect (gameSmallCraftId, effectType, activeTurns) VALUES (" + c +
                 ", 1, 2);");
        }
    }

    int owned(const Owned& o, int s)
    {
        std::string where = o.where;
        const std::pair<std::string, int> fields[] = {{"{s}", s}, {"{c1}", s * 10 + 1}, {"{c2}", s * 10 + 2}};
        for (const auto& [field, value] : fields) {
            for (size_t at; (at = where.find(field)) != std::string::npos;) {
                where.replace(at, field.size(), std::to_string(value));
            }
        }
        return scalar(std::string("SELECT COUNT(*) FROM ") + o.table + " WHERE " + where + ";");
    }

    // Pieces that lie in the stores (no one wears them) and must stay.
    int storedPieces() { return scalar("SELECT COUNT(*) FROM GameWeapon WHERE gameCharacterId = 0;"); }
};

TEST_F(ShipRemovalTest, RemovingAShipLeavesNothingOfItAndTouchesNoOtherShip)
{
    fillShip(1);
    fillShip(2);
    exec("INSERT INTO GameWeapon (itemId, gameCharacterId) VALUES (5, 0);");
    // A job of a crew member removed long ago by other means.
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel) VALUES (555, 1, 1);");
    // A crew row of a third ship that names no character stops no sweep.
    exec("INSERT INTO GameCharacter (gameShipId, gameCharacterId) VALUES (3, NULL);");
    std::vector<int> before;
    for (const Owned& o : kOwned) {
        before.push_back(owned(o, 2));
        EXPECT_GT(owned(o, 1), 0) << o.table;
    }

    gamedb::deleteGameShip(db, 1);
    for (size_t i = 0; i < std::size(kOwned); ++i) {
        EXPECT_EQ(owned(kOwned[i], 1), 0) << kOwned[i].table << " keeps rows of the removed ship";
        EXPECT_EQ(owned(kOwned[i], 2), before[i]) << kOwned[i].table << " of the other ship changed";
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameJob WHERE gameCharacterId = 555;"), 0) << "old orphans are swept";
    EXPECT_EQ(storedPieces(), 1);
}

TEST_F(ShipRemovalTest, NoShipOfThatIdMeansNothingIsRemoved)
{
    fillShip(1);
    exec("DELETE FROM GameShip WHERE _id = 1;");
    std::vector<int> before;
    for (const Owned& o : kOwned) {
        before.push_back(owned(o, 1));
    }
    gamedb::deleteGameShip(db, 1);
    for (size_t i = 0; i < std::size(kOwned); ++i) {
        EXPECT_EQ(owned(kOwned[i], 1), before[i]) << kOwned[i].table;
    }
}

TEST_F(ShipRemovalTest, RemovingTheCrewKeepsTheShipItsCompartmentsAndCraft)
{
    fillShip(1);
    fillShip(2);
    gamedb::deleteGameShipCrew(db, 1);
    for (const Owned& o : kOwned) {
        const std::string table = o.table;
        const bool stays = table == "GameShip" || table == "ShipDeckCompartment" || table == "GameShipEffect" ||
                           table == "GameSmallCraft" || table == "GameSmallCraftEffect";
        if (stays) {
            EXPECT_GT(owned(o, 1), 0) << table << " stays with the ship";
        } else {
            EXPECT_EQ(owned(o, 1), 0) << table << " keeps rows of the removed crew";
        }
        EXPECT_GT(owned(o, 2), 0) << table << " of the other ship";
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraft WHERE gameShipId = 1 AND gameCharacterId != 0;"), 0)
        << "the craft lose their pilots";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraft WHERE gameShipId = 2 AND gameCharacterId != 0;"), 2);

    gamedb::deleteGameShipCrew(db, 42);  // no such ship: nothing of the others goes
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter;"), 2);
}

TEST_F(ShipRemovalTest, AFailureHalfWayRemovesNothing)
{
    fillShip(1);
    std::vector<int> before;
    for (const Owned& o : kOwned) {
        before.push_back(owned(o, 1));
    }
    // The last step fails: every step before it is undone with it.
    exec("CREATE TEMP TRIGGER failCraft BEFORE DELETE ON main.GameSmallCraft BEGIN SELECT RAISE(ABORT, 'injected'); "
         "END;");
    EXPECT_THROW(gamedb::deleteGameShip(db, 1), CppSQLite3Exception);
    exec("DROP TRIGGER failCraft;");
    exec("CREATE TEMP TRIGGER failTalent BEFORE DELETE ON main.GameTalent BEGIN SELECT RAISE(ABORT, 'injected'); "
         "END;");
    EXPECT_THROW(gamedb::deleteGameShipCrew(db, 1), CppSQLite3Exception);
    for (size_t i = 0; i < std::size(kOwned); ++i) {
        EXPECT_EQ(owned(kOwned[i], 1), before[i]) << kOwned[i].table;
    }
    exec("DROP TRIGGER failTalent;");
    gamedb::deleteGameShip(db, 1);
    EXPECT_EQ(owned(kOwned[0], 1), 0);
}

}  // namespace
