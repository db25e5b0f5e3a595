#pragma once

#include "menus/SGMenuItem.h"

namespace sg {

// Tags of the three image children of a sprite item.
constexpr int kSGMenuItemNormalImageTag = 1;
constexpr int kSGMenuItemSelectedImageTag = 2;
constexpr int kSGMenuItemDisabledImageTag = 3;

// A menu item drawn with one of three image nodes: normal, selected
// (pressed) or disabled. The images are its children; its size is the normal
// image's. Colour and opacity cascade into the images.
class SGMenuItemSprite : public SGMenuItem {
public:
    // Never null. The selected and disabled images may be null.
    static SGMenuItemSprite* create(SGNode* normalImage, SGNode* selectedImage, SGNode* disabledImage,
                                    SGObject* target, SEL_MenuHandler selector);
    static SGMenuItemSprite* create(SGNode* normalImage, SGNode* selectedImage, SGObject* target,
                                    SEL_MenuHandler selector);

    SGMenuItemSprite() = default;
    ~SGMenuItemSprite() override = default;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    virtual SGNode* getNormalImage();
    // The normal image sets the item's size; null leaves the item empty.
    virtual void setNormalImage(SGNode* image);
    virtual SGNode* getSelectedImage();
    // Null removes the selected image.
    virtual void setSelectedImage(SGNode* image);
    virtual SGNode* getDisabledImage();
    // Null removes the disabled image.
    virtual void setDisabledImage(SGNode* image);
    // Shows the image that matches the enabled flag.
    virtual void updateImagesVisibility();

    // Always true.
    bool initWithNormalSprite(SGNode* normalImage, SGNode* selectedImage, SGNode* disabledImage, SGObject* target,
                              SEL_MenuHandler selector);

protected:
    // Makes image the child of the given tag in place of current.
    void replaceImage(SGNode* current, SGNode* image, int tag);

    SGNode* m_normalImage = nullptr;    // child
    SGNode* m_selectedImage = nullptr;  // child
    SGNode* m_disabledImage = nullptr;  // child
};

}  // namespace sg
