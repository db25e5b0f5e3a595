/*
 * Holds two scroll views by reference count and turns a key code into a signed step for the one
 * the mode selects. Both setters and the destructor go through replaceRetained, which keeps
 * retains and releases paired.
 */
#include "ui/KVScrollController.h"

#include "extensions/SGScrollView.h"
#include "ui/KVScrollStep.h"

KVScrollController* KVScrollController::create()
{
    auto* controller = new KVScrollController();
    if (!controller->init()) {
        delete controller;
        return nullptr;
    }
    // The caller gets an autoreleased node and must retain it, or add it to a parent, to keep it.
    controller->autorelease();
    return controller;
}

namespace {

void replaceRetained(sg::extension::SGScrollView*& held, sg::extension::SGScrollView* view)
{
    // Retained before the old one is released: setting the view already held could otherwise
    // destroy it in between.
    if (view != nullptr) {
        view->retain();
    }
    if (held != nullptr) {
        held->release();
    }
    held = view;
}

}  // namespace

KVScrollController::~KVScrollController()
{
    replaceRetained(listView, nullptr);
    replaceRetained(detailView, nullptr);
}

void KVScrollController::setListView(sg::extension::SGScrollView* view)
{
    replaceRetained(listView, view);
}

void KVScrollController::setDetailView(sg::extension::SGScrollView* view)
{
    replaceRetained(detailView, view);
}

void KVScrollController::handleKey(int key)
{
    sg::extension::SGScrollView* view = nullptr;
    float step = 0.0f;
    if (mode == 0) {
        view = listView;
        step = 100.0f;
    } else if (mode == 1) {
        view = detailView;
        step = 25.0f;
    } else {
        return;
    }
    // A hidden view ignores the key; the other view does not take it instead.
    if (view == nullptr || !view->isVisible()) {
        return;
    }
    // In mode 1, for example, 33 passes -25 and 34 passes 25; other keys do nothing.
    if (key == 287 || key == 33) {
        scrollWithinLimits(view, -step);
    } else if (key == 288 || key == 34) {
        scrollWithinLimits(view, step);
    }
}
