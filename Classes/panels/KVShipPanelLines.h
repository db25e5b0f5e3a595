#pragma once

#include <string>

#include "labels/SGLabelBMFont.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"

// One line of the ship panels: a body-font label appended to the panel's
// layout and made the trigger of a hover box of tag 0 (the tag the ship
// screens clear before they rebuild these panels).
namespace shippanel {

struct HoverTexts {
    std::string title;
    std::string body;
    std::string third;
    std::string fourth;
};

inline sg::SGLabelBMFont* addLine(CCGInterfaceBuilder& builder, KVELinearLayer* layout, KV2HoverLayer* hoverLayer,
                                  const std::string& text, const HoverTexts& hover)
{
    sg::SGLabelBMFont* label = builder.createLabel(text.c_str(), 0, -1, CCGInterfaceBuilder::kBodyFont);
    layout->addNode(label);
    if (hoverLayer != nullptr) {
        if (KVHover* box = KVHover::create(0, hover.title, hover.body, hover.third, hover.fourth)) {
            hoverLayer->addHover(label, box);
        }
    }
    return label;
}

}  // namespace shippanel
