#pragma once

#include <string>

#include "ui/KVHover.h"

namespace sg {
class SGLabelBMFont;
}
class KVRegionMap;

// The hover box of the map HUDs' date line: the solar date with the day of
// the week, the turn of the career and the calendar explained. Built on the
// first show; later shows rewrite the date and turn for the current turn.
// The box retains its two labels; the region map must outlive it.
class KVHoverDate : public KVHover {
public:
    static constexpr int kFrameTag = 1;
    static constexpr int kCareerStartTurn = 35;

    KVHoverDate() = default;
    ~KVHoverDate() override;

    // Autoreleased and hidden; null when init fails.
    static KVHoverDate* create(KVRegionMap* map);

    void setVisible(bool visible) override;

    virtual bool initWithRegionMap(int unused, KVRegionMap* map);
    virtual sg::SGLabelBMFont* getDateLabel() { return dateLabel; }
    virtual void setDateLabel(sg::SGLabelBMFont* label);
    virtual sg::SGLabelBMFont* getTurnLabel() { return turnLabel; }
    virtual void setTurnLabel(sg::SGLabelBMFont* label);
    virtual KVRegionMap* getRegionMap() { return regionMap; }
    virtual void setRegionMap(KVRegionMap* map) { regionMap = map; }

    static std::string dateText(int turn);
    static std::string turnText(int turn);
    static int dayOfWeek(int turn);
    static const char* explanation();

private:
    void build(int turn);
    int currentTurn();

    sg::SGLabelBMFont* dateLabel = nullptr;
    sg::SGLabelBMFont* turnLabel = nullptr;
    KVRegionMap* regionMap = nullptr;
};
