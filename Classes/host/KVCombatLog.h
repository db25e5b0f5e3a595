#pragma once

#include <string>
#include <vector>

// The ship fight's log, which the region map keeps across the screens of one
// fight (the crew fight of a boarding among them): a new line goes at the
// end, and past 61 lines the oldest goes.
inline void appendCombatLogLine(std::vector<std::string>& log, const std::string& line)
{
    if (log.size() > 60) {
        log.erase(log.begin());
    }
    log.push_back(line);
}
