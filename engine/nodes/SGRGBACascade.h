#pragma once

#include <cstdint>

#include "base/SGArray.h"
#include "nodes/SGRGBAProtocol.h"
#include "render/SGTypes.h"

namespace sg {

class SGNode;

// The colour and opacity a coloured node keeps: the values it was given
// (real), the values it is drawn with (displayed: the real ones multiplied by
// a cascading parent's), and how the displayed values pass on to its coloured
// children. Coloured nodes forward their SGRGBAProtocol operations here and
// hand themselves in, so that overrides of updateDisplayed... still run.
struct SGRGBACascade {
    uint8_t displayedOpacity = 255;
    uint8_t realOpacity = 255;
    sgColor3B displayedColor{255, 255, 255};
    sgColor3B realColor{255, 255, 255};
    bool cascadeColorEnabled = false;
    bool cascadeOpacityEnabled = false;

    // White and opaque; the cascade flags stay as they are.
    void resetColorAndOpacity();

    // The displayed colour (opacity) of a parent that cascades it; white
    // (opaque) for any other parent or none.
    static sgColor3B parentDisplayedColor(SGNode* parent);
    static uint8_t parentDisplayedOpacity(SGNode* parent);

    // Sets the real and displayed value; when the owner cascades, its
    // displayed value then follows its parent through the owner's own
    // updateDisplayed... operation.
    void setColor(SGRGBAProtocol& owner, SGNode* parent, const sgColor3B& color);
    void setOpacity(SGRGBAProtocol& owner, SGNode* parent, uint8_t opacity);

    // displayed = real x parent / 255, truncated.
    void multiplyColor(const sgColor3B& parentColor);
    void multiplyOpacity(uint8_t parentOpacity);

    // Hands the displayed value to every coloured child.
    void passColorTo(SGArray* children) const;
    void passOpacityTo(SGArray* children) const;

    // Calls visit with every coloured child, in array order.
    template <typename Visit>
    static void forEachColouredChild(SGArray* children, Visit visit)
    {
        if (children == nullptr) {
            return;
        }
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* coloured = dynamic_cast<SGRGBAProtocol*>(children->objectAtIndex(i))) {
                visit(coloured);
            }
        }
    }

    // Multiplies, then passes on when the owner cascades.
    void updateDisplayedColor(const sgColor3B& parentColor, SGArray* children);
    void updateDisplayedOpacity(uint8_t parentOpacity, SGArray* children);
};

}  // namespace sg
