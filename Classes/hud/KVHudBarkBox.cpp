/*
 * Keeps one maker for the whole program and runs it for owner screens, returning the box interface
 * and node of one object.
 */
#include "hud/KVHudBarkBox.h"

#include "nodes/SGNode.h"

namespace {

KVHudBarkBox::Maker& registeredMaker()
{
    // Built on the first call, so registration does not depend on static initialisation order.
    static KVHudBarkBox::Maker maker;
    return maker;
}

} // namespace

void KVHudBarkBox::setMaker(Maker maker) { registeredMaker() = std::move(maker); }

const KVHudBarkBox::Maker& KVHudBarkBox::maker() { return registeredMaker(); }

KVHudBarkBox* KVHudBarkBox::make(int context, KVRegionMap* host, sg::SGNode** node)
{
    if (node != nullptr) {
        *node = nullptr;
    }
    if (!registeredMaker()) {
        return nullptr;
    }
    sg::SGNode* made = registeredMaker()(context, host);
    auto* box = dynamic_cast<KVHudBarkBox*>(made);
    if (box != nullptr && node != nullptr) {
        *node = made;
    }
    return box;
}
