/*
 * Builds the buttons of both states up front and switches between them by visibility, so a click
 * creates no nodes. The fonts, button name, width, texts and hovers are read while building;
 * changing them later does not redo what is on show. A click on either button goes through toggle
 * to flip, which changes the flag, updates the visibility and then runs the listener.
 */
#include "ui/KVECheckbox.h"

#include "actions/SGCallFunc.h"
#include "base/SGArray.h"
#include "base/SGString.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "ui/KVLabelOrBlank.h"

using sg::SGPoint;

KVECheckbox::~KVECheckbox()
{
    // Balances the retain in setListener. The texts, menus, hovers and labels are plain pointers
    // that this class does not retain, so they are not released here.
    if (listener != nullptr) {
        listener->release();
    }
}

KVECheckbox* KVECheckbox::create()
{
    auto* checkbox = new KVECheckbox();
    if (!checkbox->initWithTag(-1)) {
        delete checkbox;
        return nullptr;
    }
    checkbox->autorelease();
    return checkbox;
}

bool KVECheckbox::initWithTag(int tag)
{
    if (!init()) {
        return false;
    }
    setTag(tag);
    return true;
}

// Passing null clears the listener.
void KVECheckbox::setListener(sg::SGCallFunc* callFunc)
{
    // The new listener is retained before the old one is released, so setting the same object
    // again is harmless: its count goes up by one and back, and never reaches zero in between.
    if (callFunc != nullptr) {
        callFunc->retain();
    }
    if (listener != nullptr) {
        listener->release();
    }
    listener = callFunc;
}

// Makes the button of one state. With button name "box" and state "_checked" the frames are
// "box_checked_normal.png", used for the disabled look too, and "box_checked_pressed.png".
sg::SGNode* KVECheckbox::makeStateMenu(const char* state, sg::SGNode* hover, sg::SGNode* hoverParent)
{
    const std::string base = buttonName + state;
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName((base + "_normal.png").c_str());
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName((base + "_pressed.png").c_str());
    sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName((base + "_normal.png").c_str());
    sg::SGMenuItemSprite* item =
        sg::SGMenuItemSprite::create(normal, pressed, disabled, this, menu_selector(KVECheckbox::toggle));
    // The hover is attached only when the description is not already shown beside the box.
    if (!showingText && hover != nullptr && hoverParent != nullptr) {
        item->attachHover(hover, hoverParent);
    }
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->alignItemsVertically();
    menu->setPosition(SGPoint(32.0f, 32.0f));
    addChild(menu, 1);
    return menu;
}

// Returns the checked state, not success. Nothing built earlier is removed, so a second call would
// add a second set of menus and labels.
bool KVECheckbox::buildCheckbox(bool checkedState, sg::SGNode* hoverParent)
{
    checked = checkedState;
    std::string stateTexts[4];
    for (unsigned int i = 0; i < 4; ++i) {
        // A missing list, a short list or an entry that is not a string gives an empty text.
        auto* text = texts != nullptr && i < texts->count() ? dynamic_cast<sg::SGString*>(texts->objectAtIndex(i))
                                                            : nullptr;
        stateTexts[i] = text != nullptr ? text->getCString() : "";
    }
    setContentSize(sg::SGSize(static_cast<float>(width), 64.0f));
    checkedMenu = makeStateMenu("_checked", checkedHover, hoverParent);
    uncheckedMenu = makeStateMenu("_unchecked", uncheckedHover, hoverParent);

    // The texts run checked title, checked description, unchecked title, unchecked description, so
    // a state's pair starts at 0 or 2.
    const int pair = checked ? 0 : 2;
    titleLabel = labelOrBlank(stateTexts[pair].c_str(), titleFont.c_str(), static_cast<float>(width - 60));
    // With a description the title hangs from the top edge of the 64 high box; alone it is centred
    // at half that height.
    if (showingText) {
        titleLabel->setPosition(SGPoint(68.0f, 64.0f));
        titleLabel->setAnchorPoint(SGPoint(0.0f, 1.0f));
    } else {
        titleLabel->setPosition(SGPoint(68.0f, 32.0f));
        titleLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    }
    addChild(titleLabel);
    if (showingText) {
        textLabel = labelOrBlank(stateTexts[pair + 1].c_str(), textFont.c_str(), static_cast<float>(width - 60));
        textLabel->setPosition(SGPoint(68.0f, 34.0f));
        textLabel->setAnchorPoint(SGPoint(0.0f, 1.0f));
        addChild(textLabel);
    }
    showButton();
    return checked;
}

// Exactly one button shows after this. The null checks let flip run before the menus exist.
void KVECheckbox::showButton()
{
    if (checkedMenu != nullptr) {
        checkedMenu->setVisible(checked);
    }
    if (uncheckedMenu != nullptr) {
        uncheckedMenu->setVisible(!checked);
    }
}

void KVECheckbox::toggle(sg::SGObject* /*sender*/) { flip(); }

void KVECheckbox::flip()
{
    checked = !checked;
    showButton();
    // Runs last, so a listener that calls isChecked reads the new state.
    if (listener != nullptr) {
        listener->execute();
    }
}
