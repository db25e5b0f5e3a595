#ifndef SG_NODES_SGLAYERRGBA_H
#define SG_NODES_SGLAYERRGBA_H

#include <cstdint>

#include "nodes/SGLayer.h"
#include "nodes/SGRGBACascade.h"
#include "nodes/SGRGBAProtocol.h"
#include "render/SGTypes.h"

namespace sg {

// A layer with a colour and an opacity that cascade into its coloured
// children exactly as a colour node's do.
class SGLayerRGBA : public SGLayer, public SGRGBAProtocol {
public:
    SGLayerRGBA() = default;
    ~SGLayerRGBA() override = default;

    static SGLayerRGBA* create();

    bool init() override;

    void setColor(const sgColor3B& color) override;
    const sgColor3B& getColor() override;
    const sgColor3B& getDisplayedColor() override;
    uint8_t getDisplayedOpacity() override;
    uint8_t getOpacity() override;
    void setOpacity(uint8_t opacity) override;
    // Layers never premultiply: the flag is ignored.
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

#endif  // SG_NODES_SGLAYERRGBA_H
