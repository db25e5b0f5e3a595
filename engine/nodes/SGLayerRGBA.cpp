/*
 * Gives a layer a colour and an opacity by forwarding to m_rgba, which keeps the values set on the
 * layer apart from the displayed ones. The setters hand it the layer and its parent; the update
 * calls hand it the parent's value and m_children, so that a change can travel down the tree.
 * init() has to run first, since it resets these values.
 */
#include "nodes/SGLayerRGBA.h"

namespace sg {

SGLayerRGBA* SGLayerRGBA::create()
{
    auto* layer = new SGLayerRGBA();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SGLayerRGBA::init()
{
    if (!SGLayer::init()) {
        return false;
    }
    m_rgba.resetColorAndOpacity();
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

void SGLayerRGBA::setColor(const sgColor3B& color)
{
    // m_parent is read at the time of the call and is null while the layer has no parent.
    m_rgba.setColor(*this, m_parent, color);
}

const sgColor3B& SGLayerRGBA::getColor()
{
    return m_rgba.realColor;
}

const sgColor3B& SGLayerRGBA::getDisplayedColor()
{
    return m_rgba.displayedColor;
}

uint8_t SGLayerRGBA::getDisplayedOpacity()
{
    return m_rgba.displayedOpacity;
}

uint8_t SGLayerRGBA::getOpacity()
{
    return m_rgba.realOpacity;
}

void SGLayerRGBA::setOpacity(uint8_t opacity)
{
    m_rgba.setOpacity(*this, m_parent, opacity);
}

void SGLayerRGBA::setOpacityModifyRGB(bool /*value*/)
{
}

bool SGLayerRGBA::isOpacityModifyRGB()
{
    return false;
}

bool SGLayerRGBA::isCascadeColorEnabled()
{
    return m_rgba.cascadeColorEnabled;
}

void SGLayerRGBA::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    m_rgba.cascadeColorEnabled = cascadeColorEnabled;
}

void SGLayerRGBA::updateDisplayedColor(const sgColor3B& parentColor)
{
    m_rgba.updateDisplayedColor(parentColor, m_children);
}

bool SGLayerRGBA::isCascadeOpacityEnabled()
{
    return m_rgba.cascadeOpacityEnabled;
}

void SGLayerRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    m_rgba.cascadeOpacityEnabled = cascadeOpacityEnabled;
}

void SGLayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_rgba.updateDisplayedOpacity(parentOpacity, m_children);
}

}  // namespace sg
