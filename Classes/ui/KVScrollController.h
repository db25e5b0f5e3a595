#pragma once

#include "nodes/SGNode.h"

namespace sg::extension {
class SGScrollView;
}

// Hands the wheel and page keys to one of two scroll views a screen owns: a
// list (mode 0, 100 points a step) or a detail panel (mode 1, 25 points a
// step); any other mode turns it off. It keeps both views alive (retained),
// so that a key after the screen dropped one of them scrolls a view that
// still exists instead of a freed one.
class KVScrollController : public sg::SGNode {
public:
    KVScrollController() = default;
    ~KVScrollController() override;

    static KVScrollController* create();

    virtual sg::extension::SGScrollView* getListView() { return listView; }
    virtual void setListView(sg::extension::SGScrollView* view);
    virtual sg::extension::SGScrollView* getDetailView() { return detailView; }
    virtual void setDetailView(sg::extension::SGScrollView* view);
    virtual int getMode() { return mode; }
    virtual void setMode(int value) { mode = value; }
    virtual void handleKey(int key);

private:
    sg::extension::SGScrollView* listView = nullptr;
    sg::extension::SGScrollView* detailView = nullptr;
    int mode = 0;
};
