#pragma once

#include <cstdint>

class CppSQLite3DB;

namespace gamedb {

// The note of the last write through the save's connection to the rows the
// ship figure and the HUD bars are counted from (the crew, their condition,
// jobs, talents and traits; the ship, its compartments, craft and hold; the
// game's money and date; the standings; the missions, their steps, the
// passengers and prisoners they carry, and the story's objectives), or of the
// last transaction rolled back on it. A holder that counted at another note
// counts again.
std::uint64_t figureRowsStamp(const CppSQLite3DB& save);

// The same for the part of those rows that a count of the ship figure reads
// (the crew and the ship); never later than figureRowsStamp.
std::uint64_t shipFigureRowsStamp(const CppSQLite3DB& save);

}  // namespace gamedb
