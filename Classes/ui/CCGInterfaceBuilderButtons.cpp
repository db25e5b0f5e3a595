// Buttons and sprites with hover boxes, option steppers, hex-menu markers,
// menu borders, fitted pictures and key scrolling of the widget factory.
#include <algorithm>
#include <cstdio>

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGScrollView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/CCGInterfaceBuilder.h"
#include "base/SGArray.h"
#include "base/SGString.h"
#include "ui/KVECheckbox.h"
#include "ui/KVHover.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Builds small interface pieces for screens: buttons with hover boxes, option rows, the credit
// tray, menu decorations, scaled pictures and checkboxes, plus key scrolling and trait text. The
// functions hold no state between calls; what must be found again is marked with a tag on the
// node, as the credit tray does to tell a first call from a later one. Some functions return a
// piece for the caller to place, while others attach their result to the node passed in. Hover
// boxes come from one shared helper, which the buttons and the checkbox both use. Both option
// steppers end in a single row builder and differ in how the value text is made.
constexpr int kHexMarkerTag = 88888;
constexpr int kStepperPriority = -1026;
constexpr int kCreditTrayTag = 27001;
constexpr int kCreditLabelTag = 27002;
constexpr int kCargoLabelTag = 27003;
constexpr int kFooterTag = 27004;

// Returns one vertical move of dy over duration seconds, not yet running. An upward hop slows
// towards its top through the ease-out, and a downward one (or zero) takes the ease-in, as a
// thrown object would.
sg::SGActionInterval* hop(float duration, float dy)
{
    sg::SGActionInterval* move = sg::SGMoveBy::create(duration, SGPoint(0.0f, dy));
    return dy > 0.0f ? static_cast<sg::SGActionInterval*>(sg::SGEaseOut::create(move, 1.0f))
                     : static_cast<sg::SGActionInterval*>(sg::SGEaseIn::create(move, 1.0f));
}

}  // namespace

// Fixes the first and last arguments of the hover so that the callers here supply just the title,
// the body and the corner text. The hover is returned unattached; the caller gives it to a menu
// item or a checkbox.
KVHover* CCGInterfaceBuilder::createHover(std::string title, std::string body, std::string cornerText)
{
    return KVHover::create(0, title, body, cornerText, "");
}

// Returns null when createButton gives no item, and in that case no hover is built either, so the
// caller must check before using the result. The hover is attached to the item, with hoverParent
// handed along as the node for it.
sg::SGMenuItemSprite* CCGInterfaceBuilder::createButtonWithHover(const char* frameBase, sg::SGObject* target,
                                                                 sg::SEL_MenuHandler selector, sg::SGNode* hoverParent,
                                                                 std::string title, std::string body,
                                                                 std::string cornerText)
{
    sg::SGMenuItemSprite* item = createButton(frameBase, target, selector, -1, true);
    if (item != nullptr) {
        item->attachHover(createHover(title, body, cornerText), hoverParent);
    }
    return item;
}

// Follows the same path as createButtonWithHover, null result included, but gets its item from
// createImageButton. The stepper rows take their minus and plus buttons from here.
sg::SGMenuItemSprite* CCGInterfaceBuilder::createSpriteWithHover(const char* frameBase, sg::SGObject* target,
                                                                 sg::SEL_MenuHandler selector, sg::SGNode* hoverParent,
                                                                 std::string title, std::string body,
                                                                 std::string cornerText)
{
    sg::SGMenuItemSprite* item = createImageButton(frameBase, target, selector, -1, true);
    if (item != nullptr) {
        item->attachHover(createHover(title, body, cornerText), hoverParent);
    }
    return item;
}

// Lays out one row of 360 by 30: the two buttons, an icon, the title and the value. The row is
// returned without a parent, so the caller has to add it. target serves three roles: it receives
// the button callbacks, is the parent for the hovers, and is the node from which an old child with
// the same tag is removed.
sg::SGNode* CCGInterfaceBuilder::stepperRow(int tag, int valueX, sg::SGNode* target,
                                            sg::SEL_MenuHandler increaseSelector,
                                            sg::SEL_MenuHandler decreaseSelector, const std::string& title,
                                            const std::string& valueText, const std::string& iconFrame,
                                            const std::string& hoverText)
{
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(SGSize(360.0f, 30.0f));
    sg::SGMenuItemSprite* minus = createSpriteWithHover("btn_options_minus_normal", target, decreaseSelector, target,
                                                        "Decrease", hoverText, "");
    sg::SGMenuItemSprite* plus = createSpriteWithHover("btn_options_plus_normal", target, increaseSelector, target,
                                                       "Increase", hoverText, "");
    minus->setScale(0.5f);
    plus->setScale(0.5f);
    // The order of the arguments sets the order on screen: minus stands left of plus. Scaling
    // comes first so that the alignment works with the halved buttons.
    sg::SGMenu* menu = sg::SGMenu::create(minus, plus, nullptr);
    menu->alignItemsHorizontallyWithPadding(5.0f);
    menu->setPosition(SGPoint(54.0f, 30.0f));
    menu->setTouchPriority(kStepperPriority);
    row->addChild(menu);
    // A tag of -1 means the row has no identity, so nothing is looked up. With another tag, the
    // child of target that carries it is removed and cleaned up before the new row is handed over.
    if (tag != -1) {
        target->removeChildByTag(tag, true);
    }
    // A missing icon frame leaves a gap at x 100; the labels keep their fixed places and the row
    // still works.
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrame.c_str())) {
        icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
        icon->setPosition(SGPoint(100.0f, 15.0f));
        icon->setScale(0.76f);
        row->addChild(icon, 5);
    }
    sg::SGLabelBMFont* titleLabel = createLabel(title.c_str(), -1.0f, -1, kSmallWhiteFont);
    titleLabel->setPosition(SGPoint(130.0f, 20.0f));
    row->addChild(titleLabel);
    // The tag sits on the value label, not on the row or the title, which makes the value the part
    // that can be found by tag inside the row. valueX is measured from the row's left edge.
    sg::SGLabelBMFont* valueLabel = createLabel(valueText.c_str(), -1.0f, tag, kSmallWhiteFont);
    valueLabel->setPosition(SGPoint(static_cast<float>(valueX), 20.0f));
    row->addChild(valueLabel);
    return row;
}

// Formats the value as a whole percentage, so 75 becomes "75%". The longest int takes 11
// characters, which with the percent sign and the terminator fits easily in the 32 bytes.
sg::SGNode* CCGInterfaceBuilder::createOptionStepper(int value, int tag, int valueX, sg::SGNode* target,
                                                     sg::SEL_MenuHandler increaseSelector,
                                                     sg::SEL_MenuHandler decreaseSelector, std::string title,
                                                     std::string iconFrame, std::string hoverText)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", value);
    return stepperRow(tag, valueX, target, increaseSelector, decreaseSelector, title, text, iconFrame, hoverText);
}

// Takes value text that is already made, for options whose value is a word and not a percentage.
// Layout, tags and callbacks are those of createOptionStepper, since both use stepperRow.
sg::SGNode* CCGInterfaceBuilder::createOptionTextStepper(int tag, int valueX, sg::SGNode* target,
                                                         sg::SEL_MenuHandler increaseSelector,
                                                         sg::SEL_MenuHandler decreaseSelector, std::string title,
                                                         std::string valueText, std::string iconFrame,
                                                         std::string hoverText)
{
    return stepperRow(tag, valueX, target, increaseSelector, decreaseSelector, title, valueText, iconFrame,
                      hoverText);
}

// Works in two ways. The first call on a layer builds the tray, both labels and the footer; later
// calls find the tray by its tag and change just the label texts. A new width passed to a later
// call therefore has no effect on the footer.
void CCGInterfaceBuilder::updateCreditTray(sg::SGNode* layer, int width, int credits, int cargoCount,
                                           int cargoCapacity)
{
    char cargo[48];
    std::snprintf(cargo, sizeof cargo, "%d/%d", cargoCount, cargoCapacity);
    // The tray's menu stands for the whole set. Each label is still looked up and cast on its own,
    // so one that is gone or of another type is skipped without stopping the other.
    if (layer->getChildByTag(kCreditTrayTag) != nullptr) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(layer->getChildByTag(kCreditLabelTag))) {
            label->setString(formatMoney(credits));
        }
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(layer->getChildByTag(kCargoLabelTag))) {
            label->setString(cargo);
        }
        return;
    }
    sg::SGSprite* tray = sg::SGSprite::createWithSpriteFrameName("main_hud_credit_tray.png");
    // Nothing has been added to the layer yet, so without the picture the layer stays as it was
    // and the next call tries to build again.
    if (tray == nullptr) {
        return;
    }
    // The item shows the tray once; a click on it is taken and does nothing.
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(tray, tray, tray, dynamic_cast<sg::SGObject*>(layer), nullptr);
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setTag(kCreditTrayTag);
    menu->alignItemsHorizontallyWithPadding(0.0f);
    const SGSize traySize = tray->getContentSize();
    // The menu centres its item on its own position, so half the tray's size puts the tray's lower
    // left corner on the layer's origin. The fixed label positions below count on that.
    menu->setPosition(SGPoint(traySize.width * 0.5f, traySize.height * 0.5f));
    layer->addChild(menu, 101);

    sg::SGLabelBMFont* creditLabel = createLabel(formatMoney(credits), -1.0f, -1, kYellowFont);
    creditLabel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    creditLabel->setPosition(SGPoint(64.0f, 53.0f));
    creditLabel->setTag(kCreditLabelTag);
    layer->addChild(creditLabel, 101);
    sg::SGLabelBMFont* cargoLabel = createLabel(cargo, -1.0f, -1, kYellowFont);
    cargoLabel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    cargoLabel->setPosition(SGPoint(190.0f, 53.0f));
    cargoLabel->setTag(kCargoLabelTag);
    layer->addChild(cargoLabel, 101);

    sg::extension::SGScale9Sprite* footer = nineSliceOrBlank("main_hud_footer.png");
    // Leaves 250 free on each side: a width of 1024 gives a footer of 524 centred at 512, from 250
    // to 774. The height stays that of the picture. Order 20 keeps it beneath the tray and labels
    // at 101.
    footer->setContentSize(SGSize(static_cast<float>(width - 500), footer->getContentSize().height));
    footer->setAnchorPoint(SGPoint(0.5f, 0.0f));
    footer->setPosition(SGPoint(static_cast<float>(width / 2), 0.0f));
    footer->setTag(kFooterTag);
    layer->addChild(footer, 20);
}

// Adds a bouncing marker to the button, in one of two pictures. It does not look for a marker
// already there, so a caller that switches between the two has to remove the old one by its tag
// first.
void CCGInterfaceBuilder::addHexMenuHighlight(sg::SGNode* button, bool highlighted)
{
    sg::SGSprite* marker =
        sg::SGSprite::createWithSpriteFrameName(highlighted ? "ui_hexmenu_highlight.png" : "ui_hexmenu_warning_normal.png");
    if (marker == nullptr) {
        return;
    }
    if (highlighted) {
        // The highlight sits near the lower right corner, measured from the button's width: 120
        // wide gives x 104. The warning picture sits at the left, and its height is taken from the
        // marker itself, not from the button.
        marker->setPosition(SGPoint(button->getContentSize().width - 16.0f, 15.0f));
    } else {
        marker->setPosition(SGPoint(14.0f, marker->getContentSize().height - 18.0f));
    }
    marker->setAnchorPoint(SGPoint(0.5f, 0.5f));
    marker->setTag(kHexMarkerTag);
    button->addChild(marker);
    // The moves add up to zero (6 - 6 + 3 - 3 + 1 - 1), so the marker ends each round where it
    // began. Changing one hop without its partner would make it drift away over time. A round
    // lasts 2.08 seconds, 1.2 of them at rest.
    marker->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
        sg::SGDelayTime::create(1.2f), hop(0.2f, 6.0f), hop(0.2f, -6.0f), hop(0.12f, 3.0f), hop(0.12f, -3.0f),
        hop(0.12f, 1.0f), hop(0.12f, -1.0f))));
}

void CCGInterfaceBuilder::addMenuBorders(const SGSize& size, sg::SGNode* parent)
{
    sg::SGSprite* bottom = sg::SGSprite::createWithSpriteFrameName("ui_mainmenu_bottomborder.png");
    sg::SGSprite* top = sg::SGSprite::createWithSpriteFrameName("ui_mainmenu_topborder.png");
    // Both borders or neither: the check comes before either is added, so a single missing picture
    // cannot leave a menu with one edge.
    if (bottom == nullptr || top == nullptr) {
        return;
    }
    // Scaled whole to the width: the pictures are wide and thin enough that
    // even the widest window keeps them above the screens' titles.
    bottom->setPosition(SGPoint(size.width * 0.5f, 0.0f));
    bottom->setAnchorPoint(SGPoint(0.5f, 0.0f));
    bottom->setScale(size.width / bottom->getContentSize().width);
    top->setPosition(SGPoint(size.width * 0.5f, size.height));
    top->setAnchorPoint(SGPoint(0.5f, 1.0f));
    top->setScale(size.width / top->getContentSize().width);
    parent->addChild(bottom, 0, kMenuBottomBorderTag);
    parent->addChild(top, 0, kMenuTopBorderTag);
}

// Centres the picture in a box whose lower left corner is the parent's origin. A file that cannot
// be loaded adds nothing, so a later lookup by tag may find no child.
void CCGInterfaceBuilder::addFittedSprite(const SGSize& box, sg::SGNode* parent, int tag, std::string imageFile)
{
    sg::SGSprite* sprite = sg::SGSprite::create(imageFile.c_str());
    if (sprite == nullptr) {
        return;
    }
    const SGSize image = sprite->getContentSize();
    float scale = box.width / image.width;
    // A picture at least as wide as the box is scaled to cover it, by the larger ratio: 800x400 in
    // a box of 400x300 gives 0.5 and 0.75, so 0.75 and a result of 600x300 that overhangs at the
    // sides. A narrower picture is enlarged to the box's width alone, whatever height results.
    if (box.width <= image.width) {
        scale = std::max(box.width / image.width, box.height / image.height);
    }
    sprite->setScale(scale);
    sprite->setTag(tag);
    sprite->setPosition(SGPoint(box.width * 0.5f, box.height * 0.5f));
    sprite->setAnchorPoint(SGPoint(0.5f, 0.5f));
    parent->addChild(sprite);
}

// Moves the container by one step without animation and keeps it between lowestOffset and 0. Keys
// other than the two handled here, and a null view, change nothing. A step of -1 asks for the
// default of 190.
void CCGInterfaceBuilder::scrollByKey(int key, sg::extension::SGScrollView* scrollView, int lowestOffset, int step)
{
    if (scrollView == nullptr) {
        return;
    }
    if (step == -1) {
        step = 190;
    }
    const SGPoint offset = scrollView->getContainer()->getPosition();
    if (key == 288) {
        const float y = offset.y + static_cast<float>(step);
        // With a step of 190, an offset of -500 goes to -310 and then -120; the next would be 70,
        // past the end, so the branch below stops at 0 instead.
        if (y <= 0.0f) {
            scrollView->setContentOffset(SGPoint(offset.x, y), false);
        } else if (scrollView->minContainerOffset().y <= 0.0f) {
            // A positive minimum offset means the content is shorter than the view. Moving it to 0
            // would then pull it off its resting place, so it is left alone.
            scrollView->setContentOffset(SGPoint(offset.x, 0.0f), false);
        }
    } else if (key == 287) {
        const float y = offset.y - static_cast<float>(step);
        // The mirror of the case above: from -310 with a lowest offset of -400, the step would
        // reach -500 and is cut to -400. When lowestOffset is positive there is nothing to scroll
        // and the position stays.
        if (y >= static_cast<float>(lowestOffset)) {
            scrollView->setContentOffset(SGPoint(offset.x, y), false);
        } else if (lowestOffset <= 0) {
            scrollView->setContentOffset(SGPoint(offset.x, static_cast<float>(lowestOffset)), false);
        }
    }
}

// Title and text fall back separately, so a caller may give one title for both states and still
// two different texts. The parameters are copies, and filling them in does not touch the caller's
// strings.
KVECheckbox* CCGInterfaceBuilder::createOptionCheckbox(std::string checkedTitle, std::string checkedText,
                                                       std::string uncheckedTitle, std::string uncheckedText,
                                                       bool checked, sg::SGNode* hoverParent)
{
    if (uncheckedTitle.empty()) {
        uncheckedTitle = checkedTitle;
    }
    if (uncheckedText.empty()) {
        uncheckedText = checkedText;
    }
    KVECheckbox* checkbox = KVECheckbox::create();
    checkbox->setTitleFont(kOptionTitleFont);
    checkbox->setTextFont(kSmallWhiteFont);
    checkbox->setWidth(300);
    checkbox->setButtonName("btn_option");
    sg::SGArray* texts = sg::SGArray::create();
    // The order is part of the contract with the checkbox: checked title, checked text, unchecked
    // title, unchecked text.
    for (const std::string* text : {&checkedTitle, &checkedText, &uncheckedTitle, &uncheckedText}) {
        texts->addObject(sg::SGString::create(*text));
    }
    checkbox->setTexts(texts);
    checkbox->setShowingText(false);
    checkbox->setCheckedHover(createHover(checkedTitle, checkedText, ""));
    checkbox->setUncheckedHover(createHover(uncheckedTitle, uncheckedText, ""));
    checkbox->buildCheckbox(checked, hoverParent);
    // The texts are handed over just for the build and taken back afterwards, so code that runs
    // later cannot count on the checkbox having them.
    checkbox->setTexts(nullptr);
    return checkbox;
}

// Joins the trait's own description with that of the effect it grants. A null trait gives an empty
// text, and a null effect is allowed.
std::string CCGInterfaceBuilder::traitDisplayText(const KVEGameCharacterTraitModel* trait, const KVEEffectModel* effect)
{
    if (trait == nullptr) {
        return "";
    }
    const std::string own = trait->getTraitDesc();
    // Group 22 describes its effect in its own words.
    constexpr int kSelfDescribedGroup = 22;
    // The effect is left out when it is absent or has the id -1, when the trait refers to no
    // effect (an id of 0 or less), or when the group describes itself. The null test must stay
    // first, as the next one reads the effect.
    if (effect == nullptr || effect->getId() == -1 || trait->getCharacterEffectId() <= 0 ||
        trait->getTraitGroupId() == kSelfDescribedGroup) {
        return own;
    }
    const std::string granted = effect->getDescription(false);
    if (own.empty()) {
        return granted;
    }
    if (granted.empty()) {
        return own;
    }
    // Both parts have text here, so the comma cannot stand at an end: "Brave" and "+5 morale" give
    // "Brave, +5 morale".
    return own + ", " + granted;
}
