#pragma once

#include <cstdint>

#include "nodes/SGNode.h"
#include "nodes/SGRGBACascade.h"
#include "nodes/SGRGBAProtocol.h"
#include "render/SGTypes.h"

namespace sg {

// A node with a colour and an opacity. With cascading enabled its displayed
// colour or opacity is multiplied into those of its coloured children, so that
// tinting or fading a panel tints or fades everything in it.
class SGNodeRGBA : public SGNode, public SGRGBAProtocol {
public:
    SGNodeRGBA() = default;
    ~SGNodeRGBA() override = default;

    static SGNodeRGBA* create();

    bool init() override;

    void setColor(const sgColor3B& color) override;
    const sgColor3B& getColor() override;
    const sgColor3B& getDisplayedColor() override;
    uint8_t getDisplayedOpacity() override;
    uint8_t getOpacity() override;
    void setOpacity(uint8_t opacity) override;
    // Plain colour nodes never premultiply: the flag is ignored.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool cascadeColorEnabled) override;
    void updateDisplayedColor(const sgColor3B& parentColor) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    SGRGBACascade m_rgba;
};

}  // namespace sg
