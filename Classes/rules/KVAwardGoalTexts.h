#pragma once

#include <string>

// What an award asks for (not yet achieved) or what was done (achieved);
// "ERROR" outside the award types 1..79.
std::string awardGoalText(int awardType, bool achieved);
