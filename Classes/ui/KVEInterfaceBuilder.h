#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "menus/SGMenuItem.h"

namespace sg {
class SGLabelBMFont;
class SGMenuItemSprite;
class SGNode;
class SGObject;
class SGSprite;
}  // namespace sg

// The lowest widget factory that every screen carries: buttons, labels,
// caption and value pairs rebuilt in place by tag, a flash text, a tiled
// sprite and an image swap. It keeps no state; the fonts of the four label
// factories are its subclass's choice. A tag of -1 means no tag throughout.
class KVEInterfaceBuilder {
public:
    static constexpr int kFlashTextTag = 9999;

    virtual ~KVEInterfaceBuilder() = default;

    virtual sg::SGMenuItemSprite* createButton(const char* baseName, sg::SGObject* target,
                                               sg::SEL_MenuHandler selector, int tag, bool enabled);
    virtual sg::SGMenuItemSprite* createButton(const char* baseName, sg::SGObject* target,
                                               sg::SEL_MenuHandler selector);
    virtual sg::SGMenuItemSprite* createButtonWithIcon(const char* baseName, const char* iconFrame,
                                                       sg::SGObject* target, sg::SEL_MenuHandler selector, bool lit);
    virtual sg::SGMenuItemSprite* createImageButton(const char* frameName, sg::SGObject* target,
                                                    sg::SEL_MenuHandler selector, int tag, bool addExtension);
    // A font that cannot be read gives a blank label (see labelOrBlank), so
    // the callers lay out what they can.
    virtual sg::SGLabelBMFont* createLabel(const char* text, float width, int tag, const char* fontFile);
    virtual sg::SGLabelBMFont* createLabelWithFormat(const char* format, int value, float width, int tag,
                                                     const char* fontFile);
    virtual void setSpriteImage(sg::SGSprite* sprite, const char* imageName, bool fromFrame);
    virtual void showFlashText(const std::string& text, sg::SGPoint position, const char* fontFile,
                               sg::SGNode* parent);
    virtual void addFormatLabel(const std::string& format, int value, int tag, sg::SGPoint position,
                                sg::SGNode* parent);
    virtual void setIntLabel(const std::string& caption, int value, int tag, sg::SGPoint position, int gap,
                             sg::SGNode* parent);
    virtual void setLocationLabel(float x, float y, int tag, sg::SGPoint position, int gap, sg::SGNode* parent);
    virtual void setFractionLabel(const std::string& caption, int a, int b, int tag, sg::SGPoint position, int gap,
                                  sg::SGNode* parent);
    virtual void setTextLabel(const std::string& caption, const std::string& value, int tag, sg::SGPoint position,
                              int gap, sg::SGNode* parent);
    virtual void setPercentLabel(const std::string& caption, int value, int tag, sg::SGPoint position, int gap,
                                 sg::SGNode* parent);
    virtual void setLabel(const std::string& text, int tag, sg::SGPoint position, int unused, sg::SGNode* parent);
    virtual sg::SGSprite* createTiledSprite(float width, float height, const char* imageFile);
    virtual sg::SGLabelBMFont* createBodyLabel(const char* text, int tag) = 0;
    virtual sg::SGLabelBMFont* createBodyLabelWithWidth(const char* text, float width, int tag) = 0;
    virtual sg::SGLabelBMFont* createTitleLabel(const char* text, int tag) = 0;
    virtual sg::SGLabelBMFont* createTitleLabelWithWidth(const char* text, float width, int tag) = 0;
    virtual void setIntPlusLabel(const std::string& caption, int a, int b, int tag, sg::SGPoint position, int gap,
                                 sg::SGNode* parent);
    virtual void setRangeLabel(const std::string& caption, int a, int b, int tag, sg::SGPoint position, int gap,
                               sg::SGNode* parent);

private:
    void setPair(const std::string& caption, const std::string& value, int tag, sg::SGPoint position, int gap,
                 sg::SGNode* parent, int zOrder);
};
