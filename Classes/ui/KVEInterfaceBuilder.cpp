/*
 * Makes the buttons, bitmap-font labels and sprites that screens are put together from. The create
 * functions hand back a node for the caller to place and add, while the label setters add theirs
 * to the given parent. The caption and value setters differ mainly in how they format the value;
 * setPair does the work, finding and replacing earlier labels by tag, so a screen can call them
 * again whenever a number changes. A tag of -1 means a label without a tag, which cannot be
 * replaced this way.
 */
#include "ui/KVEInterfaceBuilder.h"


#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "platform/SGGL.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "rules/KVTextFormat.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVLabelOrBlank.h"

using sg::SGPoint;

namespace {

}  // namespace

// Frame names are built from the base name: "ok" gives "ok_normal.png" and "ok_pressed.png".
// Returns null when the menu item cannot be made.
sg::SGMenuItemSprite* KVEInterfaceBuilder::createButton(const char* baseName, sg::SGObject* target,
                                                        sg::SEL_MenuHandler selector, int tag, bool enabled)
{
    const std::string base(baseName);
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName((base + "_normal.png").c_str());
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName((base + "_pressed.png").c_str());
    // The "_disabled" frame is used only for a button that starts disabled. One created enabled
    // has the normal picture in that slot, so disabling it later does not change its picture.
    sg::SGSprite* disabled =
        sg::SGSprite::createWithSpriteFrameName((base + (enabled ? "_normal.png" : "_disabled.png")).c_str());
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, pressed, disabled, target, selector);
    if (item == nullptr) {
        return nullptr;
    }
    // Only positive tags are set; 0 and -1 both leave the item's tag alone.
    if (tag > 0) {
        item->setTag(tag);
    }
    if (!enabled) {
        item->setEnabled(false);
    }
    return item;
}

sg::SGMenuItemSprite* KVEInterfaceBuilder::createButton(const char* baseName, sg::SGObject* target,
                                                        sg::SEL_MenuHandler selector)
{
    // No tag, and enabled from the start.
    return createButton(baseName, target, selector, -1, true);
}

// The lit flag only chooses the picture shown at rest. An unlit button wears the disabled picture
// but is not disabled here, so it can still be clicked.
sg::SGMenuItemSprite* KVEInterfaceBuilder::createButtonWithIcon(const char* baseName, const char* iconFrame,
                                                                sg::SGObject* target, sg::SEL_MenuHandler selector,
                                                                bool lit)
{
    const std::string base(baseName);
    sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName((base + "_pressed.png").c_str());
    sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName((base + "_disabled.png").c_str());
    sg::SGSprite* normal =
        sg::SGSprite::createWithSpriteFrameName((base + (lit ? "_normal.png" : "_disabled.png")).c_str());
    sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrame);
    // The icon is a child of the pressed picture, lined up with its lower left corner, and so is
    // drawn along with that picture. Without an icon frame the button is still made.
    if (icon != nullptr && selected != nullptr) {
        icon->setPosition(SGPoint(0.0f, 0.0f));
        icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
        selected->addChild(icon, 10);
    }
    return sg::SGMenuItemSprite::create(normal, selected, disabled, target, selector);
}

// Makes a button from a single frame by changing its opacity: full at rest, about half when
// pressed (128 of 255) and about a quarter when disabled (64).
sg::SGMenuItemSprite* KVEInterfaceBuilder::createImageButton(const char* frameName, sg::SGObject* target,
                                                             sg::SEL_MenuHandler selector, int tag, bool addExtension)
{
    const std::string name = std::string(frameName) + (addExtension ? ".png" : "");
    // Three sprites of the same frame are needed, since each carries its own opacity.
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName(name.c_str());
    sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName(name.c_str());
    sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName(name.c_str());
    if (normal == nullptr || selected == nullptr || disabled == nullptr) {
        return nullptr;
    }
    normal->setOpacity(255);
    selected->setOpacity(128);
    disabled->setOpacity(64);
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, selected, disabled, target, selector);
    if (item != nullptr && tag > 0) {
        item->setTag(tag);
    }
    return item;
}

// A width of 0 or less leaves the label at its automatic width; a positive one is passed on as the
// label's width. The anchor is the lower left corner, so callers position that corner.
sg::SGLabelBMFont* KVEInterfaceBuilder::createLabel(const char* text, float width, int tag, const char* fontFile)
{
    sg::SGLabelBMFont* label = labelOrBlank(text, fontFile, width > 0.0f ? width : sg::kSGLabelAutomaticWidth);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(SGPoint(0.0f, 0.0f));
    // Unlike for the buttons, 0 is a valid tag here; only -1 means none.
    if (tag != -1) {
        label->setTag(tag);
    }
    return label;
}

// The format takes one integer. A tag of 0 is kept when a width is given, but dropped with
// automatic width.
sg::SGLabelBMFont* KVEInterfaceBuilder::createLabelWithFormat(const char* format, int value, float width, int tag,
                                                              const char* fontFile)
{
    const std::string text = formatText(format, value);
    if (width > 0.0f) {
        return createLabel(text.c_str(), width, tag, fontFile);
    }
    // With automatic width only a positive tag is given.
    return createLabel(text.c_str(), width, tag > 0 ? tag : -1, fontFile);
}

// Changes the picture of an existing sprite by giving it another texture and rectangle; its
// position, children and actions are not touched here.
void KVEInterfaceBuilder::setSpriteImage(sg::SGSprite* sprite, const char* imageName, bool fromFrame)
{
    // A frame of a loaded sheet gives its texture and rectangle straight
    // away: no sprite is made and thrown away for them.
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    sg::SGSpriteFrame* frame = fromFrame && imageName != nullptr ? frames->spriteFrameByName(imageName) : nullptr;
    if (frame != nullptr && frame->getTexture() != nullptr) {
        if (sprite != nullptr) {
            sprite->setTexture(frame->getTexture());
            sprite->setTextureRect(frame->getRect());
        }
        return;
    }
    // Reached for a plain image file, or when the frame is not in the cache or has no texture. A
    // temporary sprite then supplies the texture and rectangle.
    sg::SGSprite* source =
        fromFrame ? sg::SGSprite::createWithSpriteFrameName(imageName) : sg::SGSprite::create(imageName);
    // If the image cannot be loaded the sprite keeps its present picture.
    if (sprite == nullptr || source == nullptr) {
        return;
    }
    sprite->setTexture(source->getTexture());
    sprite->setTextureRect(source->getTextureRect());
}

// Shows a text for about 2.3 seconds: 0.25 to fade in, 1.8 at rest and 0.25 to fade out, after
// which the label removes itself.
void KVEInterfaceBuilder::showFlashText(const std::string& text, SGPoint position, const char* fontFile,
                                        sg::SGNode* parent)
{
    // The shared tag allows one flash text per parent: a new one replaces the old at once, even
    // halfway through its fade.
    parent->removeChildByTag(kFlashTextTag, true);
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), fontFile);
    if (label == nullptr) {
        return;
    }
    // Starts invisible so that the text does not appear at full strength before the fade in
    // begins.
    label->setOpacity(0);
    label->setAnchorPoint(SGPoint(0.5f, 0.5f));
    label->setPosition(position);
    label->setTag(kFlashTextTag);
    parent->addChild(label, 1000);
    label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.8f),
                                            sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create(true)));
}

// Only adds: an earlier label with the same tag stays in the parent, unlike with setLabel.
void KVEInterfaceBuilder::addFormatLabel(const std::string& format, int value, int tag, SGPoint position,
                                         sg::SGNode* parent)
{
    sg::SGLabelBMFont* label = createBodyLabel(formatText(format.c_str(), value).c_str(), tag);
    label->setPosition(position);
    parent->addChild(label);
}

// Shows a caption with its value to the right. The pair takes two tags, tag for the caption and
// tag + 1 for the value, so with tag 40 the value gets 41 and the next pair in the same parent can
// start at 42 at the earliest.
void KVEInterfaceBuilder::setPair(const std::string& caption, const std::string& value, int tag, SGPoint position,
                                  int gap, sg::SGNode* parent, int zOrder)
{
    // Without a tag nothing is removed, so repeated calls would stack labels on top of each other.
    if (tag != -1) {
        parent->removeChildByTag(tag, true);
    }
    sg::SGLabelBMFont* captionLabel = createBodyLabel(caption.c_str(), tag);
    captionLabel->setPosition(position);
    parent->addChild(captionLabel, zOrder);
    int valueTag = -1;
    if (tag != -1) {
        parent->removeChildByTag(tag + 1, true);
        valueTag = tag + 1;
    }
    sg::SGLabelBMFont* valueLabel = createBodyLabel(value.c_str(), valueTag);
    // The gap is measured from the caption's position, not from the end of its text: at x 20 with
    // gap 150 the value is placed at x 170, however long the caption is.
    valueLabel->setPosition(SGPoint(position.x + static_cast<float>(gap), position.y));
    parent->addChild(valueLabel, zOrder);
}

void KVEInterfaceBuilder::setIntLabel(const std::string& caption, int value, int tag, SGPoint position, int gap,
                                      sg::SGNode* parent)
{
    setPair(caption, formatText("%d", value), tag, position, gap, parent, 0);
}

// The casts drop the fraction, so 12.9 and 7.2 show as "12,7".
void KVEInterfaceBuilder::setLocationLabel(float x, float y, int tag, SGPoint position, int gap, sg::SGNode* parent)
{
    setPair("Location", formatText("%d,%d", static_cast<int>(x), static_cast<int>(y)), tag, position, gap, parent,
            0);
}

// Shows 3 and 10 as "3/10". This pair is added at z order 6, above siblings at lower orders.
void KVEInterfaceBuilder::setFractionLabel(const std::string& caption, int a, int b, int tag, SGPoint position,
                                           int gap, sg::SGNode* parent)
{
    setPair(caption, formatText("%d/%d", a, b), tag, position, gap, parent, 6);
}

void KVEInterfaceBuilder::setTextLabel(const std::string& caption, const std::string& value, int tag,
                                       SGPoint position, int gap, sg::SGNode* parent)
{
    setPair(caption, value, tag, position, gap, parent, 0);
}

// The doubled percent sign in the format prints a single one, so 45 shows as "45%".
void KVEInterfaceBuilder::setPercentLabel(const std::string& caption, int value, int tag, SGPoint position, int gap,
                                          sg::SGNode* parent)
{
    setPair(caption, formatText("%d%%", value), tag, position, gap, parent, 0);
}

// A single label that uses only its own tag. Called with the tag of a pair, it replaces the
// caption and leaves the value at tag + 1 in place.
void KVEInterfaceBuilder::setLabel(const std::string& text, int tag, SGPoint position, int /*unused*/,
                                   sg::SGNode* parent)
{
    if (tag != -1) {
        parent->removeChildByTag(tag, true);
    }
    sg::SGLabelBMFont* label = createBodyLabel(text.c_str(), tag);
    label->setPosition(position);
    parent->addChild(label);
}

// The sprite's rectangle may be larger than the image, and repeat wrapping fills it with copies: a
// 64 wide image in a width of 256 shows four times.
sg::SGSprite* KVEInterfaceBuilder::createTiledSprite(float width, float height, const char* imageFile)
{
    sg::SGTexture2D* texture = sg::SGTextureCache::sharedTextureCache()->addImage(imageFile);
    if (texture == nullptr) {
        return nullptr;
    }
    // OpenGL ES 2 allows repeat wrapping only for textures whose sides are powers of two. The
    // texture comes from the shared cache, so the setting also affects other sprites that use it.
    const sg::sgTexParams params{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    texture->setTexParameters(&params);
    sg::SGSprite* sprite = sg::SGSprite::createWithTexture(texture, sg::SGRect(0.0f, 0.0f, width, height));
    if (sprite != nullptr) {
        // Anchored at the top left, so the area extends right and down from its position.
        sprite->setAnchorPoint(SGPoint(0.0f, 1.0f));
    }
    return sprite;
}

// Shows a base and an addition, 12 and 3 as "12 +3", at the same z order as the fractions.
void KVEInterfaceBuilder::setIntPlusLabel(const std::string& caption, int a, int b, int tag, SGPoint position,
                                          int gap, sg::SGNode* parent)
{
    setPair(caption, formatText("%d +%d", a, b), tag, position, gap, parent, 6);
}

// Shows 4 and 9 as "4 - 9". The two numbers are printed in the order given, without sorting.
void KVEInterfaceBuilder::setRangeLabel(const std::string& caption, int a, int b, int tag, SGPoint position, int gap,
                                        sg::SGNode* parent)
{
    setPair(caption, formatText("%d - %d", a, b), tag, position, gap, parent, 6);
}
