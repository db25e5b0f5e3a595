#pragma once

// Items, images and recorders shared by the menu item and menu tests.

#include <string>
#include <vector>

#include "menus/SGMenuItemSprite.h"
#include "nodes/SGLayer.h"
#include "nodes/SGNodeRGBA.h"

namespace sg::menutest {

// An image node of a given size; menus need no texture to hit-test.
inline SGNodeRGBA* image(float width, float height)
{
    SGNodeRGBA* node = SGNodeRGBA::create();
    node->setContentSize(SGSize(width, height));
    return node;
}

// The target of menu callbacks: records which items called it, in order.
class CallRecorder : public SGObject {
public:
    void onPress(SGObject* sender) { senders.push_back(sender); }
    std::vector<SGObject*> senders;
};

// An item of the given size with normal, selected and (optionally) disabled
// images, calling recorder->onPress.
inline SGMenuItemSprite* button(CallRecorder* recorder, float width = 40.0f, float height = 20.0f,
                                bool withDisabled = true)
{
    return SGMenuItemSprite::create(image(width, height), image(width, height),
                                    withDisabled ? image(width, height) : nullptr, recorder,
                                    menu_selector(CallRecorder::onPress));
}

// A full-window layer below the menus that claims every touch and records
// the phases it was given, to show what a menu left unclaimed.
class ClaimingLayer : public SGLayer {
public:
    static ClaimingLayer* create()
    {
        auto* layer = new ClaimingLayer();
        layer->init();
        layer->setTouchMode(kSGTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool sgTouchBegan(SGTouch*, SGEvent*) override
    {
        phases += "B";
        return true;
    }
    void sgTouchEnded(SGTouch*, SGEvent*) override { phases += "E"; }
    std::string phases;
};

}  // namespace sg::menutest
