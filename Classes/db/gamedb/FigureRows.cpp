/*
 * Turns a fixed list of table names into one number, the latest write to them, so that a holder
 * can tell a stale count without counting again.
 */
#include "db/gamedb/FigureRows.h"

#include <algorithm>

#include "db/sqlite/CppSQLite3Writes.h"

std::uint64_t gamedb::figureRowsStamp(const CppSQLite3DB& save)
{
    return std::max(shipFigureRowsStamp(save), sqlitewrites::lastWriteTo(save, {"GameData", "CharacterRank",
                                                                                "GameMission", "GameMissionStep",
                                                                                "GameMissionItem", "QuestState"}));
}

std::uint64_t gamedb::shipFigureRowsStamp(const CppSQLite3DB& save)
{
    // A table the ship count starts to read belongs in this list; figureRowsStamp then covers it
    // through std::max.
    return sqlitewrites::lastWriteTo(save, {"Character", "GameCharacter", "GameCharacterTrait", "GameJob",
                                            "GameTalent", "GameShip", "ShipDeckCompartment", "GameSmallCraft",
                                            "ShipCargo"});
}
