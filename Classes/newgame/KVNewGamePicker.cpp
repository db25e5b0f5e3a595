/*
 * Builds and refreshes the pieces a picker screen is put together from: the framed panel, the list
 * table with its banner rows, and the detail of the chosen row. The table asks the picker for its
 * cells while it reloads, and a cell that shows a banner row is built or rewritten by
 * fillBannerRow. For a new choice the old detail goes through clearPickerPanel first, then fresh
 * lines are stacked and handed to showDetailStack, which keeps one scroll view from choice to
 * choice. A missing picture is left out, replaced by an empty node, or reported as null.
 */
#include "newgame/KVNewGamePicker.h"

#include "services/KVTextFit.h"
#include "ui/KVLabelFit.h"

#include <algorithm>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

// A banner row's texts: where the name stands and the width it wraps at,
// and where the line below starts.
const sg::SGPoint kNamePlace(46.0f, 40.0f);
constexpr float kNameWrap = 300.0f;
constexpr float kLineLeft = 50.0f;

}  // namespace

void KVNewGamePicker::addPickerFrame(const char* frame, sg::SGRect capInsets, sg::SGSize size, sg::SGPoint centre)
{
    sg::extension::SGScale9Sprite* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, capInsets);
    // Without the frame picture the picker simply has no panel behind it; the list and the detail
    // don't depend on it.
    if (panel == nullptr) {
        return;
    }
    panel->setContentSize(size);
    panel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    panel->setPosition(centre);
    addChild(panel);
}

// The picker is both data source and delegate of the table, and the reload at the end asks it for
// its rows at once. Whatever the rows are read from must therefore be ready before this call.
SGTableView* KVNewGamePicker::addPickerTable(sg::SGSize size, sg::SGPoint at, int touchPriority)
{
    SGTableView* table = createTableView(this, size, this);
    table->setPosition(at);
    table->setTouchPriority(touchPriority);
    addChild(table, 2);
    table->reloadData();
    return table;
}

// The reload moves the table back to its starting offset, so the offset is saved before it and put
// back after it, without animation. The value read in between is the offset of the list's top for
// the current rows, which is what the caller gets.
float KVNewGamePicker::reloadKeepingPlace(SGTableView* table)
{
    const sg::SGPoint kept = table->getContentOffset();
    table->reloadData();
    const float top = table->getContentOffset().y;
    table->setContentOffset(kept, false);
    return top;
}

void KVNewGamePicker::onEnter()
{
    KVLayer::onEnter();
    setKeyboardEnabled(true);
}

void KVNewGamePicker::onExit()
{
    setKeyboardEnabled(false);
    KVLayer::onExit();
}

// True means the key was a wheel key and is used up, even when the list had nowhere left to
// scroll; on false the caller can go on to its other keys.
bool KVNewGamePicker::wheelPagesList(int keyCode, SGTableView* table, int topOffset, int step)
{
    if (keyCode != kWheelUpKey && keyCode != kWheelDownKey) {
        return false;
    }
    scrollByKey(keyCode, table, topOffset, step);
    return true;
}

// Table cells are reused, so the children are built only for a fresh cell and found again by their
// tags later. The texts and the highlight are set on both paths, because a reused cell still shows
// the row it held before.
void KVNewGamePicker::fillBannerRow(SGTableViewCell* cell, bool fresh, const KVPickerRowTags& tags, int width,
                                    int height, int backgroundWidth, std::optional<int> backgroundTag, float lineWidth,
                                    const std::string& bannerFrame, const char* name, const char* line,
                                    bool highlighted)
{
    if (fresh) {
        if (auto* background = createSplitRowBackground(backgroundWidth, height)) {
            if (backgroundTag) {
                cell->addChild(background, 0, *backgroundTag);
            } else {
                cell->addChild(background);
            }
        }
        if (auto* highlight = createTable8Highlight(width, height, false)) {
            cell->addChild(highlight, 1, tags.highlight);
        }
        if (!bannerFrame.empty()) {
            sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(bannerFrame.c_str());
            // An empty sprite takes the place of a missing picture so that the tagged child
            // exists, and a later reuse of this cell can still give it a frame.
            if (banner == nullptr) {
                banner = sg::SGSprite::create();
            }
            banner->setAnchorPoint(sg::SGPoint(0, 0));
            banner->setPosition(sg::SGPoint(6, 4));
            cell->addChild(banner, 2, tags.banner);
        }
        // The name stands over the line below it.
        if (auto* label = createLabel("", kNameWrap, tags.name, CCGInterfaceBuilder::kTitleFont)) {
            label->setAnchorPoint(sg::SGPoint(0, 0));
            label->setPosition(kNamePlace);
            cell->addChild(label, 2, tags.name);
        }
        if (auto* label = createLabel("", lineWidth, tags.line, CCGInterfaceBuilder::kSmallBlueFont)) {
            label->setAnchorPoint(sg::SGPoint(0, 0));
            label->setPosition(sg::SGPoint(kLineLeft, 15));
            cell->addChild(label, 2, tags.line);
        }
    } else if (!bannerFrame.empty()) {
        if (auto* banner = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(tags.banner))) {
            // The new sprite serves only to look the frame up; its texture and rectangle are
            // copied to the banner already in the cell, which keeps its place, tag and order.
            if (sg::SGSprite* frame = sg::SGSprite::createWithSpriteFrameName(bannerFrame.c_str())) {
                banner->setTexture(frame->getTexture());
                banner->setTextureRect(frame->getTextureRect());
            }
        }
    }
    // A long name goes on one line in a narrower face, so it neither runs
    // past its column nor climbs into the row above.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tags.name))) {
        // The room for the name runs from its left edge to 4 points before the row's end: a row
        // 400 wide leaves 400 - 46 - 4 = 350. The face is chosen anew for each text, since a
        // reused cell may still have the narrow face of a longer name.
        rewriteInFace(label, name,
                      textfit::nameFont(name, CCGInterfaceBuilder::kTitleFont, kNameWrap,
                                        {static_cast<float>(width) - kNamePlace.x - 4.0f, 1, label->getScale()}));
    }
    setLabelText(cell, tags.line, line);
    if (sg::SGNode* highlight = cell->getChildByTag(tags.highlight)) {
        highlight->setVisible(highlighted);
    }
}

void KVNewGamePicker::setLabelText(sg::SGNode* node, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

void KVNewGamePicker::removeTaggedChildren(std::initializer_list<int> tags)
{
    for (int tag : tags) {
        // One call removes one child, so the loop goes on until no child with the tag is left;
        // several children may share a tag.
        while (getChildByTag(tag) != nullptr) {
            removeChildByTag(tag, true);
        }
    }
}

// The content node itself stays, because the scroll view goes on using it; only its children go.
// It may be null when no detail has been built yet.
void KVNewGamePicker::clearPickerPanel(std::initializer_list<int> tags, sg::SGNode* content)
{
    removeTaggedChildren(tags);
    if (content != nullptr) {
        content->removeAllChildrenWithCleanup(true);
    }
}

// The header is 60 points tall whatever the texts need, so nameY and lineY have to place both
// labels within that height. Each label hangs on its bottom centre at half the width.
sg::SGNode* KVNewGamePicker::detailHeader(const std::string& name, const std::string& line, float width, float nameY,
                                          float lineY)
{
    sg::SGNode* header = sg::SGNode::create();
    header->setContentSize(sg::SGSize(width, 60));
    if (sg::SGLabelBMFont* label = createLabel(name.c_str(), width, -1, CCGInterfaceBuilder::kTitleFont)) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0));
        label->setPosition(sg::SGPoint(width / 2, nameY));
        header->addChild(label);
    }
    if (sg::SGLabelBMFont* label = createLabel(line.c_str(), width, -1, CCGInterfaceBuilder::kSmallBlueFont)) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0));
        label->setPosition(sg::SGPoint(width / 2, lineY));
        header->addChild(label);
    }
    return header;
}

sg::SGNode* KVNewGamePicker::iconTextLine(const std::string& icon, const std::string& text, const char* font,
                                          float width)
{
    sg::SGNode* line = sg::SGNode::create();
    sg::SGLabelBMFont* label = createLabel(text.c_str(), width - 40, -1, font);
    // The label is made before the line gets its size because its wrapped height decides it. Text
    // 50 tall gives a line of 50 with icon and text centred at 25; text 20 tall gives 32, centred
    // at 16. The text starts at 40 even when the icon is missing.
    const float height = label != nullptr ? std::max(32.0f, label->getContentSize().height) : 32.0f;
    line->setContentSize(sg::SGSize(width, height));
    if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str())) {
        sprite->setAnchorPoint(sg::SGPoint(0, 0.5f));
        sprite->setPosition(sg::SGPoint(0, height / 2));
        line->addChild(sprite);
    }
    if (label != nullptr) {
        label->setAnchorPoint(sg::SGPoint(0, 0.5f));
        label->setPosition(sg::SGPoint(40, height / 2));
        line->addChild(label);
    }
    return line;
}

// The caller gets a node in either case. Without the picture it is empty and its size is never
// set.
sg::SGNode* KVNewGamePicker::unlockCrownLine(bool locked, float width)
{
    sg::SGNode* line = sg::SGNode::create();
    if (sg::SGSprite* crown = sg::SGSprite::createWithSpriteFrameName(locked ? "lock_crown.png" : "unlock_crown.png")) {
        crown->setAnchorPoint(sg::SGPoint(0.5f, 0));
        crown->setPosition(sg::SGPoint(width / 2, 0));
        line->setContentSize(sg::SGSize(width, crown->getContentSize().height));
        line->addChild(crown);
    }
    return line;
}

void KVNewGamePicker::addConfirmBar(sg::SGPoint at, sg::SGSize size, sg::SGPoint anchor, int z, int tag)
{
    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png")) {
        bar->setContentSize(size);
        bar->setOpacity(128);
        bar->setAnchorPoint(anchor);
        bar->setPosition(at);
        addChild(bar, z, tag);
    }
}

// The menu holds this one item so that the button can have its own position and touch priority.
// The caller has to add the menu to a node, and has to expect null.
sg::SGMenu* KVNewGamePicker::hoverButtonMenu(const char* frameBase, sg::SEL_MenuHandler selector, const char* title,
                                             const char* body, sg::SGPoint position, int touchPriority)
{
    sg::SGMenuItemSprite* item = createSpriteWithHover(frameBase, this, selector, this, title, body, "");
    if (item == nullptr) {
        return nullptr;
    }
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(position);
    menu->setTouchPriority(touchPriority);
    return menu;
}

sg::SGMenu* KVNewGamePicker::saveButtonMenu(sg::SEL_MenuHandler selector)
{
    sg::SGMenuItemSprite* save = createImageButton("btn_newgame_save_normal", this, selector, -1, true);
    if (save == nullptr) {
        // The sprite has no picture; its content size alone gives the button an area that can be
        // touched.
        sg::SGSprite* plain = sg::SGSprite::create();
        plain->setContentSize(sg::SGSize(120, 44));
        save = sg::SGMenuItemSprite::create(plain, nullptr, nullptr, this, selector);
    }
    return sg::SGMenu::create(save, nullptr);
}

// The content has to be emptied before this call, as the new stack is added beside whatever it
// still holds. The stack's origin is put at its full height, so that lines running down from it
// end at the content's bottom: a stack 700 tall stands at y 700.
void KVNewGamePicker::showDetailStack(sg::SGNode* content, bool& built, KVELinearLayer* stack, sg::SGPoint at,
                                      sg::SGSize viewSize, float contentWidth)
{
    const float height = static_cast<float>(stack->getTotalHeight());
    content->setAnchorPoint(sg::SGPoint(0, 0));
    stack->setPosition(sg::SGPoint(0, height));
    content->addChild(stack);
    // The flag belongs to the caller and must live as long as the scroll view. The first call
    // creates the view around the content; later calls only fit it to the new height.
    if (!built) {
        createScrollView(content, at, this, viewSize, sg::SGSize(contentWidth, height));
        built = true;
    } else {
        resetScrollView(content, at, viewSize, sg::SGSize(contentWidth, height));
    }
    if (getScrollView() != nullptr) {
        getScrollView()->setTouchPriority(-1024);
        getScrollView()->setZOrder(10);
    }
}
