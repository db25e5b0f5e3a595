#pragma once

// A screen of the kit that records what it is told: the answers of its modal
// boxes and every refresh of its text entry.

#include <utility>
#include <vector>

#include "ui/KVLayer.h"

namespace uitest {

class RecordingScreen : public KVLayer {
public:
    static RecordingScreen* create()
    {
        auto* screen = new RecordingScreen();
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        screen->setKeyboardEnabled(true);
        screen->setKeypadEnabled(true);
        return screen;
    }

    void modalBoxClosed(int tag, int answer) override { answers.emplace_back(tag, answer); }
    void textEntryChanged() override { ++textRefreshes; }
    // The navigation panel with the kit's own Back and Return to Orbit, no
    // Ship Status.
    void addKitTrio(bool map, bool back, bool orbit)
    {
        addMainMenuTrio(map, back, orbit, nullptr, kitAction(KitAction::Back), kitAction(KitAction::ReturnToOrbit),
                        {{6011, "S"}, {6044, "2"}});
    }

    // (tag, answer) in the order the boxes were answered.
    std::vector<std::pair<int, int>> answers;
    int textRefreshes = 0;

    sg::SGLayer* modal() { return modalLayer; }
    sg::SGLabelBMFont* cursorCopy() { return cursorLabel; }
};

}  // namespace uitest
