#pragma once

#include <string>
#include <vector>

#include "missions/KVMissionBranch.h"

// Fills a mission text: each "%s" or "%d" takes the next value in order (a
// conversion without a value left becomes empty); "%%" prints one "%", as
// printf does, and any other "%" is printed as it stands. Texts from the data
// are never used as printf formats.
std::string fillMissionText(const std::string& format, const std::vector<std::string>& values);

class CCGGameDb;

// A good's supplier line ("Supplied by ...") made to run on inside a
// sentence: its first letter becomes "s".
std::string missionSupplierText(CCGGameDb* db, int resourceId);

