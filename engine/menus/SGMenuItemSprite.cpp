/*
 * Draws a menu item by keeping up to three image nodes as children and switching their visibility.
 * The image setters swap the child through replaceImage, then call updateImagesVisibility, which
 * picks the picture from the enabled flag. Pressing goes another way: selected and unselected
 * switch the images directly, so a call to updateImagesVisibility during a press brings back the
 * unpressed look. The image members are plain pointers to nodes held in the child list.
 */
#include "menus/SGMenuItemSprite.h"

namespace sg {

SGMenuItemSprite* SGMenuItemSprite::create(SGNode* normalImage, SGNode* selectedImage, SGNode* disabledImage,
                                           SGObject* target, SEL_MenuHandler selector)
{
    auto* item = new SGMenuItemSprite();
    item->initWithNormalSprite(normalImage, selectedImage, disabledImage, target, selector);
    // The caller receives an autoreleased item and must retain it or add it to a parent to keep
    // it.
    item->autorelease();
    return item;
}

SGMenuItemSprite* SGMenuItemSprite::create(SGNode* normalImage, SGNode* selectedImage, SGObject* target,
                                           SEL_MenuHandler selector)
{
    return create(normalImage, selectedImage, nullptr, target, selector);
}

bool SGMenuItemSprite::initWithNormalSprite(SGNode* normalImage, SGNode* selectedImage, SGNode* disabledImage,
                                            SGObject* target, SEL_MenuHandler selector)
{
    // The order matters. initItem sets the enabled flag that the setters read through
    // updateImagesVisibility, and the normal image precedes the others because their setters turn
    // away the node already held as normal. Passing one node as both normal and selected therefore
    // leaves m_selectedImage null.
    initItem(target, selector);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    if (m_normalImage != nullptr) {
        setContentSize(m_normalImage->getContentSize());
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Either node may be null: without current this only adds, without image it only removes. The two
// must differ, since a node passed as both would be added and then removed. Callers store the new
// pointer afterwards, so current is still the old child here.
void SGMenuItemSprite::replaceImage(SGNode* current, SGNode* image, int tag)
{
    if (image != nullptr) {
        addChild(image, 0, tag);
        image->setAnchorPoint(SGPoint(0.0f, 0.0f));
    }
    if (current != nullptr) {
        removeChild(current, true);
    }
}

SGNode* SGMenuItemSprite::getNormalImage()
{
    return m_normalImage;
}

void SGMenuItemSprite::setNormalImage(SGNode* image)
{
    if (image == m_normalImage) {
        return;
    }
    replaceImage(m_normalImage, image, kSGMenuItemNormalImageTag);
    m_normalImage = image;
    setContentSize(image != nullptr ? image->getContentSize() : SGSizeZero);
    updateImagesVisibility();
}

SGNode* SGMenuItemSprite::getSelectedImage()
{
    return m_selectedImage;
}

void SGMenuItemSprite::setSelectedImage(SGNode* image)
{
    // The normal image's node cannot double as another image; giving back
    // the image already held changes nothing (adding it again would give the
    // node two places in the child list).
    if (image == m_normalImage || (image != nullptr && image == m_selectedImage)) {
        return;
    }
    replaceImage(m_selectedImage, image, kSGMenuItemSelectedImageTag);
    m_selectedImage = image;
    updateImagesVisibility();
}

SGNode* SGMenuItemSprite::getDisabledImage()
{
    return m_disabledImage;
}

void SGMenuItemSprite::setDisabledImage(SGNode* image)
{
    if (image == m_normalImage || (image != nullptr && image == m_disabledImage)) {
        return;
    }
    replaceImage(m_disabledImage, image, kSGMenuItemDisabledImageTag);
    m_disabledImage = image;
    updateImagesVisibility();
}

void SGMenuItemSprite::updateImagesVisibility()
{
    const auto show = [](SGNode* image, bool visible) {
        if (image != nullptr) {
            image->setVisible(visible);
        }
    };
    if (m_enabled) {
        show(m_normalImage, true);
        show(m_selectedImage, false);
        show(m_disabledImage, false);
    } else if (m_disabledImage != nullptr) {
        show(m_normalImage, false);
        show(m_selectedImage, false);
        show(m_disabledImage, true);
    } else {
        // Without a disabled image the normal one stands in, so a disabled item stays visible.
        show(m_normalImage, true);
        show(m_selectedImage, false);
    }
}

void SGMenuItemSprite::selected()
{
    SGMenuItem::selected();
    if (m_normalImage == nullptr) {
        return;
    }
    if (m_disabledImage != nullptr) {
        m_disabledImage->setVisible(false);
    }
    // An item without a selected image keeps showing its normal one while pressed.
    if (m_selectedImage != nullptr) {
        m_normalImage->setVisible(false);
        m_selectedImage->setVisible(true);
    } else {
        m_normalImage->setVisible(true);
    }
}

void SGMenuItemSprite::unselected()
{
    SGMenuItem::unselected();
    if (m_normalImage == nullptr) {
        return;
    }
    m_normalImage->setVisible(true);
    if (m_selectedImage != nullptr) {
        m_selectedImage->setVisible(false);
    }
    if (m_disabledImage != nullptr) {
        m_disabledImage->setVisible(false);
    }
}

void SGMenuItemSprite::setEnabled(bool enabled)
{
    // Setting the same value again must not refresh the images: setEnabled(true) on an enabled
    // item in mid-press would otherwise hide its selected image.
    if (m_enabled != enabled) {
        SGMenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

}  // namespace sg
