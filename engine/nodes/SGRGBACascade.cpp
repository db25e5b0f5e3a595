/*
 * Works out displayed colour and opacity from a node's real values and its parent's displayed
 * ones. A setter stores the real value and, on a cascading owner, calls the owner's update
 * operation, which comes back here to multiply and then hand the result to the coloured children.
 */
#include "nodes/SGRGBACascade.h"

#include "nodes/SGNode.h"

namespace sg {

namespace {

constexpr sgColor3B kWhite{255, 255, 255};

// real x parent / 255, truncated: a parent at 255 leaves the value unchanged.
uint8_t multiplyChannel(uint8_t real, uint8_t parent)
{
    // A real value of 200 under a parent at 128 gives 100.39, stored as 100.
    return static_cast<uint8_t>(static_cast<double>(real) * static_cast<double>(parent) / 255.0);
}

}  // namespace

void SGRGBACascade::resetColorAndOpacity()
{
    displayedOpacity = realOpacity = 255;
    displayedColor = realColor = kWhite;
}

sgColor3B SGRGBACascade::parentDisplayedColor(SGNode* parent)
{
    // A null parent casts to null as well, so a node without a parent takes the white path.
    auto* coloured = dynamic_cast<SGRGBAProtocol*>(parent);
    if (coloured != nullptr && coloured->isCascadeColorEnabled()) {
        return coloured->getDisplayedColor();
    }
    return kWhite;
}

uint8_t SGRGBACascade::parentDisplayedOpacity(SGNode* parent)
{
    auto* coloured = dynamic_cast<SGRGBAProtocol*>(parent);
    if (coloured != nullptr && coloured->isCascadeOpacityEnabled()) {
        return coloured->getDisplayedOpacity();
    }
    return 255;
}

void SGRGBACascade::setColor(SGRGBAProtocol& owner, SGNode* parent, const sgColor3B& color)
{
    displayedColor = realColor = color;
    if (cascadeColorEnabled) {
        // Goes through the owner rather than straight to the multiplication, because only the
        // owner can supply its child list.
        owner.updateDisplayedColor(parentDisplayedColor(parent));
    }
}

void SGRGBACascade::setOpacity(SGRGBAProtocol& owner, SGNode* parent, uint8_t opacity)
{
    displayedOpacity = realOpacity = opacity;
    if (cascadeOpacityEnabled) {
        owner.updateDisplayedOpacity(parentDisplayedOpacity(parent));
    }
}

void SGRGBACascade::multiplyColor(const sgColor3B& parentColor)
{
    // Starts from the real colour, not the last displayed one, so repeated updates do not darken
    // the node further.
    displayedColor.r = multiplyChannel(realColor.r, parentColor.r);
    displayedColor.g = multiplyChannel(realColor.g, parentColor.g);
    displayedColor.b = multiplyChannel(realColor.b, parentColor.b);
}

void SGRGBACascade::multiplyOpacity(uint8_t parentOpacity)
{
    displayedOpacity = multiplyChannel(realOpacity, parentOpacity);
}

void SGRGBACascade::passColorTo(SGArray* children) const
{
    forEachColouredChild(children, [this](SGRGBAProtocol* child) { child->updateDisplayedColor(displayedColor); });
}

void SGRGBACascade::passOpacityTo(SGArray* children) const
{
    forEachColouredChild(children, [this](SGRGBAProtocol* child) { child->updateDisplayedOpacity(displayedOpacity); });
}

void SGRGBACascade::updateDisplayedColor(const sgColor3B& parentColor, SGArray* children)
{
    // Must precede the pass to the children, who are handed the displayed colour computed here.
    multiplyColor(parentColor);
    if (cascadeColorEnabled) {
        passColorTo(children);
    }
}

void SGRGBACascade::updateDisplayedOpacity(uint8_t parentOpacity, SGArray* children)
{
    multiplyOpacity(parentOpacity);
    if (cascadeOpacityEnabled) {
        passOpacityTo(children);
    }
}

}  // namespace sg
