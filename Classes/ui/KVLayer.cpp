/*
 * Draws a screen's modal boxes, notices and touch-blocking backdrop, and decides which presses may
 * close a box. Both kinds of box end in openBox, which dismisses the previous box, builds a fresh
 * modalLayer around a column of content and puts it on the host. Presses come back through the
 * three modal handlers, which play a click and hand on to KVELayer. onModalCancel serves the third
 * button, the window-wide catcher and the back key alike, and tells them apart by the priority of
 * the sender's menu.
 */
#include "ui/KVLayer.h"

#include <algorithm>
#include <utility>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "host/KVRegionMap.h"
#include "services/KVRefusalWords.h"
#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVFrameOrBlank.h"
#include "ui/KVOnTop.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

// The box's measures for the window: text width, box width and left edge.
struct BoxMeasures {
    float width;  // W
    float height; // H
    int textWidth;
    float boxWidth;
    float left;
};

BoxMeasures measures()
{
    const SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    BoxMeasures m{};
    m.width = win.width;
    m.height = win.height;
    // In a window 1280 wide the text gets 900, the box 1050, and left is (1280 - 1000) / 2 = 140;
    // the box is drawn 25 further left, from 115 to 1165. At 1024 the three are 824, 874 and 100,
    // and the box runs from 75 to 949.
    m.textWidth = static_cast<int>(std::min(win.width - 200.0f, 900.0f));
    m.boxWidth = std::min(win.width - 150.0f, 1050.0f);
    m.left = win.width - 1050.0f > 100.0f ? static_cast<float>(static_cast<int>((win.width - 1000.0f) / 2.0f)) : 100.0f;
    return m;
}

// A menu holding one item whose three images are one stretched picture,
// drawn as it stands: "clear.png" catches touches and shows nothing, the
// faint "block.png" veils what lies under it. Without its sheet the item
// still catches every touch over the size, drawing nothing.
sg::SGMenu* catcherMenu(const char* frame, SGSize size, sg::SGObject* target, sg::SEL_MenuHandler selector,
                        int priority)
{
    SGScale9Sprite* picture = nineSliceOrBlank(frame);
    picture->setContentSize(size);
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(picture, picture, picture, target, selector);
    item->setContentSize(size);
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    // The box's catcher gets -2001 and the window's -2000; the lower number is asked first, so a
    // touch on the box is not taken for a click beside it.
    menu->setTouchPriority(priority);
    return menu;
}

}  // namespace

KVLayer::KVLayer()
{
    modalTag = 0;
    modalLayer = nullptr;
    maxTextLength = -1;
}

void KVLayer::onModalButton1(sg::SGObject* sender)
{
    playSoundEffect(1, false);
    KVELayer::onModalButton1(sender);
}

void KVLayer::onModalButton2(sg::SGObject* sender)
{
    playSoundEffect(1, false);
    KVELayer::onModalButton2(sender);
}

void KVLayer::onModalCancel(sg::SGObject* sender)
{
    // The back key (no sender) and the catcher spread under the box.
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    // A null sender leaves menu null, which reads as the back key. A button drawn in the box sits
    // in a menu with kBoxPriority, so it passes both checks below.
    auto* menu = item != nullptr ? dynamic_cast<sg::SGMenu*>(item->getParent()) : nullptr;
    const bool beside = menu != nullptr && menu->getTouchPriority() == kScreenCatcherPriority;
    if ((beside || menu == nullptr) && boxClosesOnlyByItsButtons(getModalTag())) {
        return;
    }
    // Back gets past this check because beside is false without a menu.
    if (beside && modalLayer != nullptr && openBoxOnlyContinues) {
        return;
    }
    // Played after the two checks, so an ignored press makes no sound.
    playSoundEffect(1, false);
    KVELayer::onModalCancel(sender);
}

void KVLayer::openBox(int tag, const std::string& button1, const std::string& button2, const std::string& button3,
                      KVELinearLayer* column, bool menuBox, sg::SGNode* host, int zOrder)
{
    const BoxMeasures m = measures();
    // Must come before the assignments below, which overwrite the tag and the pointer of a box
    // still open.
    dismissModalBox();
    modalTag = tag;
    modalLayer = sg::SGLayer::create();
    ++modalBoxesOpened;

    // A menu box opened over the recruits' hall stands 128 points higher; its
    // window-wide catcher reaches down as far, so that no strip of the
    // screen below stays open to touches.
    const float rise = menuBox && zOrder == 1001 ? 128.0f : 0.0f;
    sg::SGMenu* screenCatcher = catcherMenu(menuBox ? "block.png" : "clear.png", SGSize(m.width, m.height + rise),
                                            this, menu_selector(KVLayer::onModalCancel), kScreenCatcherPriority);
    // With a rise of 128 in a window 768 high, the catcher is 896 high and centred at 320, so it
    // spans -128 to 768 in the layer; the layer's own shift of 128 then puts it at 0 to 896 on the
    // host.
    screenCatcher->setPosition(SGPoint(m.width / 2.0f, (m.height - rise) / 2.0f));
    modalLayer->addChild(screenCatcher, 4);

    // Read once and used for the column, the background and the catcher, so the content must be
    // complete before the box opens.
    const int h = column->getTotalHeight();
    column->setPosition(SGPoint(m.left, static_cast<float>(h + (menuBox ? 150 : 270))));
    modalLayer->addChild(column, 100);

    // For h = 300 the box is 470 high. A confirmation runs from 130 to 600 with its column placed
    // at 570, 30 below the top edge; a menu box runs from 10 to 480 with its column at 450.
    const SGSize boxSize(m.boxWidth, static_cast<float>(h + 170));
    SGScale9Sprite* background = nineSliceOrBlank("textarea_bg5.png");
    background->setCapInsets(sg::SGRect(75.0f, 30.0f, 5.0f, 3.0f));
    background->setContentSize(boxSize);
    background->setAnchorPoint(SGPoint(0.0f, 0.0f));
    background->setPosition(SGPoint(m.left - 25.0f, menuBox ? 10.0f : 130.0f));
    modalLayer->addChild(background, -2);

    sg::SGMenu* boxCatcher =
        catcherMenu("block.png", boxSize, this, menu_selector(KVLayer::onModalBoxTouched), kBoxPriority);
    // The menu is placed by its centre: 1050 / 2 + 140 - 25 = 640, the middle of a window 1280
    // wide.
    boxCatcher->setPosition(SGPoint(static_cast<float>(static_cast<int>(m.boxWidth) / 2) + m.left - 25.0f,
                                    static_cast<float>(h / 2 + (menuBox ? 100 : 220))));
    modalLayer->addChild(boxCatcher, 4);
    setModalBoxSize(SGPoint(boxSize.width, boxSize.height));

    sg::SGArray* items = sg::SGArray::create();
    // A first and third button without the second add nothing. The overload taking strings can
    // still pass such a set, and then no row is built.
    if (!button1.empty() && !button2.empty()) {
        items->addObject(createButton(button1.c_str(), this, menu_selector(KVLayer::onModalButton1)));
        items->addObject(createButton(button2.c_str(), this, menu_selector(KVLayer::onModalButton2)));
        if (!button3.empty()) {
            items->addObject(createButton(button3.c_str(), this, menu_selector(KVLayer::onModalCancel)));
        }
    } else if (button1.empty() && button2.empty() && !button3.empty()) {
        items->addObject(createButton(button3.c_str(), this, menu_selector(KVLayer::onModalCancel)));
    }
    // Set at each opening, so the value of an earlier box does not carry over. A menu box is left
    // out even when Continue is its only button.
    openBoxOnlyContinues = !menuBox && button1.empty() && button2.empty() && button3 == kContinueButton;
    if (items->count() > 0) {
        sg::SGMenu* row = sg::SGMenu::createWithArray(items);
        row->alignItemsHorizontally();
        row->setTouchPriority(kBoxPriority);
        row->setAnchorPoint(SGPoint(0.5f, 0.5f));
        row->setPosition(SGPoint(m.width / 2.0f, menuBox ? 64.0f : 178.0f));
        modalLayer->addChild(row, 0);
    }
    modalLayer->setPosition(SGPoint(0.0f, rise));
    host->addChild(modalLayer, zOrder);
    kvtop::standBox(this, modalLayer, boxClosesOnlyByItsButtons(tag));
}

void KVLayer::showModalBox(int tag, std::string button1, std::string button2, std::string button3,
                           std::string title, std::string body, std::string note, sg::SGNode* host)
{
    // Zero is the tag the constructor sets before there is a box, so it cannot name one. A box
    // already open stays as it is.
    if (tag == 0) {
        return;
    }
    // openBox takes the same measures again from the window, so the wrap width here matches the
    // box drawn there.
    const BoxMeasures m = measures();
    KVELinearLayer* column = KVELinearLayer::create();
    column->setSpacing(10);
    const float textWidth = static_cast<float>(m.textWidth);
    column->addNode(createTitleLabelWithWidth(title.c_str(), textWidth, -1));
    column->addNode(createLabel(body.c_str(), textWidth, -1, kBodyFont));
    if (!note.empty()) {
        column->addNode(createLabel(note.c_str(), textWidth, -1, kSmallGoldFont));
    }
    openBox(tag, button1, button2, button3, column, false, host, kModalLayerZOrder);
}

void KVLayer::showModalBox(int tag, KVBoxButtons buttons, std::string title, std::string body, std::string note,
                           sg::SGNode* host)
{
    showModalBox(tag, buttons.first, buttons.second, buttons.third, std::move(title), std::move(body),
                 std::move(note), host);
}

// Unlike a confirmation, this does not turn away tag 0.
void KVLayer::buildMenuBox(int tag, KVBoxButtons buttons, KVELinearLayer* content, sg::SGNode* host, int zOrder)
{
    openBox(tag, buttons.first, buttons.second, buttons.third, content, true, host, zOrder);
}

void KVLayer::setModalText(std::string text)
{
    if (modalLayer == nullptr) {
        return;
    }
    // Only direct children of modalLayer are searched, so a label inside the column is not found
    // by this tag.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(modalLayer->getChildByTag(kModalTextTag))) {
        label->setString(text.c_str());
    }
}

void KVLayer::setModalPartVisible(bool visible)
{
    if (modalLayer == nullptr) {
        return;
    }
    if (sg::SGNode* part = modalLayer->getChildByTag(kModalPartTag)) {
        part->setVisible(visible);
    }
}

void KVLayer::runNotice(const std::string& text, SGPoint position, bool sizedFrame)
{
    // A notice still running is removed first, so the new one does not overlap it. If the new
    // label then cannot be made, no notice is left showing.
    removeChildByTag(kNoticeFrameTag, true);
    removeChildByTag(kNoticeTag, true);
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), kBodyFont);
    if (label == nullptr) {
        return;
    }
    label->setOpacity(0);
    label->setAnchorPoint(SGPoint(0.5f, 0.5f));
    label->setPosition(position);
    label->setTag(kNoticeTag);
    addChild(label, 1000);

    // Without its sheet the notice shows unframed.
    SGScale9Sprite* frame = SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_3.png");
    if (frame != nullptr) {
        frame->setOpacity(0);
        frame->setAnchorPoint(SGPoint(0.5f, 0.5f));
        frame->setPosition(position);
        frame->setTag(kNoticeFrameTag);
        // A text of 300 by 40 gets a frame of 340 by 60, a margin of 20 at each side and 10 above
        // and below. Otherwise the frame keeps its picture's own size.
        if (sizedFrame) {
            const SGSize size = label->getContentSize();
            frame->setContentSize(SGSize(size.width + 40.0f, size.height + 20.0f));
        }
        addChild(frame, 999);
    }

    for (sg::SGNode* node : {static_cast<sg::SGNode*>(label), static_cast<sg::SGNode*>(frame)}) {
        if (node == nullptr) {
            continue;
        }
        // Each node gets its own sequence, as a running action belongs to one node. The timings
        // are equal, so text and frame go together after 0.25 + 2.2 + 0.25 = 2.7 seconds.
        node->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(2.2f),
                                               sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create(true)));
    }
}

void KVLayer::showNotice(std::string text)
{
    const SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    runNotice(text, SGPoint(win.width / 2.0f, 154.0f), true);
}

void KVLayer::showRefusalBox(const std::string& title, const std::string& text)
{
    setInputEnabled(true);
    showModalBox(kRefusalBoxTag, {"", "", kContinueButton}, title, text, "", this);
}

void KVLayer::tellRefusal(const std::string& what, const std::exception& failure)
{
    // With no game running the null check ends the test, and the failure is told in this screen's
    // box.
    if (KVRegionMap* game = KVRegionMap::runningGame(); game != nullptr && game->takeCaughtFailure(failure)) {
        return;
    }
    showRefusalBox(kNotRecordedTitle, refusalwords::refused(what, failure));
}

void KVLayer::showNoticeAt(std::string text, SGPoint position)
{
    runNotice(text, position, false);
}

void KVLayer::showFlashText(std::string text, SGPoint position, const char* fontFile)
{
    CCGInterfaceBuilder::showFlashText(text, position, fontFile, this);
}

void KVLayer::addTouchBlockingBackdrop()
{
    auto* block = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png");
    if (block == nullptr) {
        return;
    }
    // The size is read at this moment and a later resize does not reach the backdrop, so the layer
    // must have its size before the call.
    const sg::SGSize size = getContentSize();
    block->setContentSize(size);
    block->setOpacity(212);
    // With no target or selector, the item takes the touch and nothing follows from it.
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(block, nullptr, nullptr, nullptr);
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    // The casts drop a fraction before halving: a width of 1365.5 gives 1365 / 2 = 682.5.
    menu->setPosition(sg::SGPoint(static_cast<float>(static_cast<int>(size.width)) / 2,
                                  static_cast<float>(static_cast<int>(size.height)) / 2));
    addChild(menu);
}
