/*
 * Adds caption sprites to the state images of a menu button. Captions are children of the images,
 * so each appears along with its image, and the item is returned so that the call can wrap its
 * creation.
 */
#include "ui/KVButtonCaption.h"

#include <string>

#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"

namespace {

sg::SGMenuItemSprite* addCaptions(sg::SGMenuItemSprite* item, const char* captionBase, sg::SGPoint at, int tag,
                                  bool disabledToo)
{
    // A null item passes straight through; otherwise captionBase must not be null, as a string is
    // built from it.
    if (item == nullptr) {
        return nullptr;
    }
    const std::string base = captionBase;
    // The disabled image shares the pressed caption, and without disabledToo it gets none.
    const struct {
        sg::SGNode* image;
        const char* suffix;
    } images[] = {{item->getNormalImage(), "_normal.png"},
                  {item->getSelectedImage(), "_pressed.png"},
                  {disabledToo ? item->getDisabledImage() : nullptr, "_pressed.png"}};
    for (const auto& image : images) {
        if (image.image == nullptr) {
            continue;
        }
        // A missing caption frame leaves that image bare.
        if (sg::SGSprite* caption = sg::SGSprite::createWithSpriteFrameName((base + image.suffix).c_str())) {
            caption->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            caption->setPosition(at);
            image.image->addChild(caption, 1, tag);
        }
    }
    return item;
}

}  // namespace

sg::SGMenuItemSprite* captionedButton(sg::SGMenuItemSprite* item, const char* captionBase, sg::SGPoint at, int tag)
{
    return addCaptions(item, captionBase, at, tag, false);
}

sg::SGMenuItemSprite* captionedButtonShownDisabled(sg::SGMenuItemSprite* item, const char* captionBase, sg::SGPoint at,
                                                   int tag)
{
    return addCaptions(item, captionBase, at, tag, true);
}
