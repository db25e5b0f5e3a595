#pragma once

#include <cstdint>

#include "render/SGTypes.h"

namespace sg {

// Everything drawable that has a colour and an opacity. Each holder keeps the
// values it was given (real) and the values it is drawn with (displayed); a
// node that cascades multiplies its displayed values into its children's.
// Code holding an arbitrary node finds out whether it has colour with a
// dynamic_cast to this interface.
class SGRGBAProtocol {
public:
    virtual void setColor(const sgColor3B& color) = 0;
    virtual const sgColor3B& getColor() = 0;
    virtual const sgColor3B& getDisplayedColor() = 0;
    virtual uint8_t getDisplayedOpacity() = 0;
    virtual uint8_t getOpacity() = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    virtual void updateDisplayedColor(const sgColor3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;

protected:
    // Never deleted through the interface: the node part owns the lifetime.
    ~SGRGBAProtocol() = default;
};

}  // namespace sg
