#pragma once

#include <string>

#include "ui/KVLayerHalfTable.h"

// The cell of a list outside a game.
class KVLayerHalfTableNewGameCell : public KVLayerHalfTableCell {
public:
    static KVLayerHalfTableNewGameCell* create();
};

// The half-screen list shown while no game runs (the star atlas of a map
// being previewed). It is the in-game half table with nothing remembered: no
// save is reachable, the state keys stay 0, so every opening starts
// unpinned with the default filter and the subclass's sort. There is no
// course to plot and no map to show a row on; a row touched while pinned goes
// to pinnedRowChosen.
class KVLayerHalfTableNewGame : public KVLayerHalfTable {
public:
    KVLayerHalfTableNewGame();

    // The layout, for a host outside a game.
    void setUpHalfTable(std::string title, std::string emptyText);
    virtual void pinnedRowChosen(int index) = 0;
    // Outside a game there is no course: plotting (1) and navigating (4) do
    // nothing, so navigating never leaves the screens below.
    void performAction(int code) override;

    void plotCourse(int) override {}
    void showOnMap(int index) override { pinnedRowChosen(index); }
};
