#pragma once

#include <string>

// What the character sheet's sub-panels tell the sheet: that the member's
// jobs or talents changed, that equipment or looks changed, that the shown
// uniform should go to others, which panel is shown and a new name.
class KVStatusCrewDetailDelegate {
public:
    virtual ~KVStatusCrewDetailDelegate() = default;

    // 1 jobs trained, 3 talents changed; other kinds do nothing.
    virtual void crewDataChanged(int kind) = 0;
    virtual void equipmentChanged() = 0;
    virtual void appearanceChanged() = 0;
    virtual void assignUniforms() = 0;
    // 1 statistics, 2 equipment, 3 studio, 4 talents, 5 jobs.
    virtual void setPanelMode(int mode) = 0;
    virtual void nameChanged(const std::string& name) = 0;
};
