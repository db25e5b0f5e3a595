#include "db/gamedb/FigureRows.h"

#include "db/sqlite/CppSQLite3Writes.h"

std::uint64_t gamedb::figureRowsStamp(const CppSQLite3DB& save)
{
    return sqlitewrites::lastWriteTo(save, {"Character", "GameCharacter", "GameCharacterTrait", "GameJob",
                                            "GameTalent", "GameShip", "ShipDeckCompartment", "GameSmallCraft",
                                            "ShipCargo", "GameData", "CharacterRank", "GameMission",
                                            "GameMissionStep", "GameMissionItem", "QuestState"});
}
