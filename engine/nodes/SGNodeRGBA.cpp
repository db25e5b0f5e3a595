/*
 * Keeps a node's colour and opacity by forwarding the protocol calls to one SGRGBACascade, which
 * holds both the real and the displayed values. The setters hand in the node itself and its
 * parent, so that the cascade can read what the parent displays and call back into
 * updateDisplayedColor or updateDisplayedOpacity. Those two add the child list, which carries the
 * result down the tree.
 */
#include "nodes/SGNodeRGBA.h"

namespace sg {

SGNodeRGBA* SGNodeRGBA::create()
{
    auto* node = new SGNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SGNodeRGBA::init()
{
    m_rgba.resetColorAndOpacity();
    m_rgba.cascadeColorEnabled = false;
    m_rgba.cascadeOpacityEnabled = false;
    return true;
}

void SGNodeRGBA::setColor(const sgColor3B& color)
{
    m_rgba.setColor(*this, m_parent, color);
}

const sgColor3B& SGNodeRGBA::getColor()
{
    return m_rgba.realColor;
}

const sgColor3B& SGNodeRGBA::getDisplayedColor()
{
    return m_rgba.displayedColor;
}

uint8_t SGNodeRGBA::getDisplayedOpacity()
{
    return m_rgba.displayedOpacity;
}

uint8_t SGNodeRGBA::getOpacity()
{
    return m_rgba.realOpacity;
}

void SGNodeRGBA::setOpacity(uint8_t opacity)
{
    m_rgba.setOpacity(*this, m_parent, opacity);
}

void SGNodeRGBA::setOpacityModifyRGB(bool /*value*/)
{
}

bool SGNodeRGBA::isOpacityModifyRGB()
{
    return false;
}

bool SGNodeRGBA::isCascadeColorEnabled()
{
    return m_rgba.cascadeColorEnabled;
}

void SGNodeRGBA::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    // Changes the flag alone: displayed colours here and in the children stay as they are until
    // the next setColor or updateDisplayedColor.
    m_rgba.cascadeColorEnabled = cascadeColorEnabled;
}

void SGNodeRGBA::updateDisplayedColor(const sgColor3B& parentColor)
{
    m_rgba.updateDisplayedColor(parentColor, m_children);
}

bool SGNodeRGBA::isCascadeOpacityEnabled()
{
    return m_rgba.cascadeOpacityEnabled;
}

void SGNodeRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    m_rgba.cascadeOpacityEnabled = cascadeOpacityEnabled;
}

void SGNodeRGBA::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_rgba.updateDisplayedOpacity(parentOpacity, m_children);
}

}  // namespace sg
