#include "nodes/SGLayerRGBA.h"

#include "base/SGArray.h"

namespace sg {

namespace {

constexpr sgColor3B kWhite{255, 255, 255};

// real x parent / 255, truncated: a parent at 255 leaves the value unchanged.
uint8_t multiplyChannel(uint8_t real, uint8_t parent)
{
    return static_cast<uint8_t>(static_cast<double>(real) * static_cast<double>(parent) / 255.0);
}

// The coloured children of a node, in array order; a null entry ends the walk.
template <typename Visit>
void forEachColouredChild(SGArray* children, Visit visit)
{
    if (children == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < children->count(); ++i) {
        SGObject* child = children->objectAtIndex(i);
        if (child == nullptr) {
            break;
        }
        if (auto* coloured = dynamic_cast<SGRGBAProtocol*>(child)) {
            visit(coloured);
        }
    }
}

}  // namespace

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
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = kWhite;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

void SGLayerRGBA::setColor(const sgColor3B& color)
{
    m_displayedColor = m_realColor = color;
    if (m_cascadeColorEnabled) {
        sgColor3B parentColor = kWhite;
        auto* parent = dynamic_cast<SGRGBAProtocol*>(m_parent);
        if (parent != nullptr && parent->isCascadeColorEnabled()) {
            parentColor = parent->getDisplayedColor();
        }
        updateDisplayedColor(parentColor);
    }
}

const sgColor3B& SGLayerRGBA::getColor()
{
    return m_realColor;
}

const sgColor3B& SGLayerRGBA::getDisplayedColor()
{
    return m_displayedColor;
}

uint8_t SGLayerRGBA::getDisplayedOpacity()
{
    return m_displayedOpacity;
}

uint8_t SGLayerRGBA::getOpacity()
{
    return m_realOpacity;
}

void SGLayerRGBA::setOpacity(uint8_t opacity)
{
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacityEnabled) {
        uint8_t parentOpacity = 255;
        auto* parent = dynamic_cast<SGRGBAProtocol*>(m_parent);
        if (parent != nullptr && parent->isCascadeOpacityEnabled()) {
            parentOpacity = parent->getDisplayedOpacity();
        }
        updateDisplayedOpacity(parentOpacity);
    }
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
    return m_cascadeColorEnabled;
}

void SGLayerRGBA::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    m_cascadeColorEnabled = cascadeColorEnabled;
}

void SGLayerRGBA::updateDisplayedColor(const sgColor3B& parentColor)
{
    m_displayedColor.r = multiplyChannel(m_realColor.r, parentColor.r);
    m_displayedColor.g = multiplyChannel(m_realColor.g, parentColor.g);
    m_displayedColor.b = multiplyChannel(m_realColor.b, parentColor.b);
    if (m_cascadeColorEnabled) {
        forEachColouredChild(m_children, [this](SGRGBAProtocol* child) { child->updateDisplayedColor(m_displayedColor); });
    }
}

bool SGLayerRGBA::isCascadeOpacityEnabled()
{
    return m_cascadeOpacityEnabled;
}

void SGLayerRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    m_cascadeOpacityEnabled = cascadeOpacityEnabled;
}

void SGLayerRGBA::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_displayedOpacity = multiplyChannel(m_realOpacity, parentOpacity);
    if (m_cascadeOpacityEnabled) {
        forEachColouredChild(m_children,
                             [this](SGRGBAProtocol* child) { child->updateDisplayedOpacity(m_displayedOpacity); });
    }
}

}  // namespace sg
