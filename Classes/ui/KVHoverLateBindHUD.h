#pragma once

#include <string>
#include <vector>

#include "host/KVMapGameActivity.h"
#include "nodes/SGNode.h"
#include "ui/CCGInterfaceBuilder.h"

class KVMapShipSprite;

// The alert list of the region map's warning stack: one framed row per thing
// the captain should know before the next jump (drive, fuel, broken
// components, hurt, demoralised or levelling crew, understaffed stations,
// empty berths and cabins, small craft). Rebuilt from the ship figure on
// every show, and always placed centred under the top of the window.
class KVHoverLateBindHUD : public sg::SGNode, public CCGInterfaceBuilder, public KVMapGameActivity {
public:
    static constexpr int kFrameTag = 1;

    // One row of the list: its icon and its text.
    struct Row {
        std::string icon;
        std::string text;
    };

    KVHoverLateBindHUD() = default;
    ~KVHoverLateBindHUD() override = default;

    // Autoreleased and hidden; null when init fails.
    static KVHoverLateBindHUD* create(KVRegionMap* map);

    void setVisible(bool visible) override;

    virtual bool init(int unused, KVRegionMap* map);
    virtual bool isBuilt() { return built; }
    virtual void setBuilt(bool value) { built = value; }
    virtual bool isShown() { return shown; }
    virtual void setShown(bool value) { shown = value; }

    // The rows the figure calls for, in the list's order.
    static std::vector<Row> alertRows(KVMapShipSprite* ship);
    // The sentence of the empty beds (b) and cabins (c).
    static std::string recruitSentence(int beds, int cabins);
    // The sentence of the problem craft, damaged and unmanned counts.
    static std::string craftSentence(int problems, int damaged, int unmanned);
    // Box width for a window width.
    static int boxWidth(int windowWidth);

private:
    void buildList();
    void place();

    bool built = false;
    bool shown = false;
};
