/*
 * Turns show and hide calls into a mode switch on one retained target, which both create overloads
 * set through a shared helper and the destructor releases.
 */
#include "ui/KVHoverScroll.h"

#include "nodes/SGLayer.h"
#include "ui/KVScrollController.h"

namespace {

KVHoverScroll* makeScrollHover(sg::SGLayer* layer, KVScrollController* controller)
{
    auto* box = new KVHoverScroll();
    if (!box->initWithTarget(1, layer, controller)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setHoverTag(1);
    return box;
}

}  // namespace

KVHoverScroll* KVHoverScroll::create(sg::SGLayer* target)
{
    return makeScrollHover(target, nullptr);
}

KVHoverScroll* KVHoverScroll::create(KVScrollController* target)
{
    return makeScrollHover(nullptr, target);
}

KVHoverScroll::~KVHoverScroll()
{
    if (targetLayer != nullptr) {
        targetLayer->release();
    }
    if (targetController != nullptr) {
        targetController->release();
    }
}

// Call this once per box, since it overwrites the target pointers without releasing what they
// held.
bool KVHoverScroll::initWithTarget(int mode, sg::SGLayer* layer, KVScrollController* controller)
{
    touchMode = mode;
    if (layer != nullptr) {
        layer->retain();
    }
    if (controller != nullptr) {
        controller->retain();
    }
    targetLayer = layer;
    targetController = controller;
    return true;
}

// The flag is ignored: setVisible(false) sends mode 1 just as setVisible(true) does, and the
// target's earlier mode is not restored here.
void KVHoverScroll::setVisible(bool /*visible*/)
{
    // The layer wins if initWithTarget was given both targets.
    if (targetLayer != nullptr) {
        targetLayer->setTouchMode(touchMode);
    } else if (targetController != nullptr) {
        targetController->setMode(touchMode);
    }
}
