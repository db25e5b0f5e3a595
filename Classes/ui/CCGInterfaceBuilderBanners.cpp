/*
 * Puts together mini-game button bars, sliders and faction banners from sprite frames. Both button
 * bars take the same path: hover buttons are made, given an optional number as user object and
 * their caption pictures, collected in an array and passed to one helper that sets them as a menu
 * over a stretched bar. The versus pair first removes its earlier sprites by fixed tags, then
 * registers a faction hover for both banners if a hover layer is given. Nothing is stored between
 * calls, so replacing the pair relies on those tags alone.
 */
#include <string>

#include "base/SGInteger.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

constexpr int kBarTag = 99;
constexpr int kBarMenuTag = 9972;
constexpr int kBarMenuPriority = -1025;
constexpr int kSliderPriority = -128;
constexpr int kBannerATag = 14511;
constexpr int kBannerBTag = 14512;
constexpr int kVersusTag = 14513;

// Hangs one caption picture on each of the button's two state images, so that the caption changes
// together with the image. A base of "btn_go" looks up "btn_go_normal.png" and
// "btn_go_pressed.png"; a state whose frame is missing stays without a caption. The point is in
// the image's own coordinates.
void addCaptions(sg::SGMenuItemSprite* button, const std::string& captionBase, SGPoint at)
{
    for (const char* state : {"normal", "pressed"}) {
        const std::string name = captionBase + "_" + state + ".png";
        sg::SGSprite* caption = sg::SGSprite::createWithSpriteFrameName(name.c_str());
        if (caption == nullptr) {
            continue;
        }
        caption->setAnchorPoint(SGPoint(0.5f, 0.5f));
        caption->setPosition(at);
        sg::SGNode* image = state[0] == 'n' ? button->getNormalImage() : button->getSelectedImage();
        image->addChild(caption);
    }
}

// Places the menu and the bar at the container's middle and returns both in a node of fixed height
// 70. barInset is how much narrower than the container the bar is: width 600 with inset 60 gives a
// bar of 540, leaving 30 free on each side.
sg::SGNode* barContainer(int width, sg::SGArray* buttons, float barInset)
{
    sg::SGNode* container = sg::SGNode::create();
    sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(0.0f);
    menu->setAnchorPoint(SGPoint(0.0f, 0.0f));
    menu->setPosition(SGPoint(static_cast<float>(width / 2), 20.0f));
    menu->setTag(kBarMenuTag);
    menu->setTouchPriority(kBarMenuPriority);
    SGScale9Sprite* bar = nineSliceOrBlank("ui_table9_menubar.png");
    bar->setContentSize(SGSize(static_cast<float>(width) - barInset, 58.0f));
    bar->setAnchorPoint(SGPoint(0.5f, 0.5f));
    bar->setPosition(SGPoint(static_cast<float>(width / 2), 26.0f));
    bar->setTag(kBarTag);
    container->addChild(bar, 0);
    container->addChild(menu, 1);
    container->setContentSize(SGSize(static_cast<float>(width), 70.0f));
    return container;
}

// The faction a hover source stands for; the banner's own faction when the
// source reports none.
int factionOfSource(sg::SGObject* source, int fallback)
{
    // dynamic_cast yields null for a null source as well as for another type, so a banner without
    // a source ends at the fallback.
    if (auto* rank = dynamic_cast<KVECharacterRankModel*>(source)) {
        return rank->getFactionId();
    }
    if (auto* conflict = dynamic_cast<KVEGameConflictModel*>(source)) {
        return conflict->getFactionId();
    }
    return fallback;
}

}  // namespace

sg::SGNode* CCGInterfaceBuilder::createMiniGameBar(int width, sg::SGNode* screen, sg::SEL_MenuHandler selector,
                                                  int userTag, int colour, std::string captionBase,
                                                  std::string hoverTitle, std::string hoverBody,
                                                  std::string hoverExtra)
{
    const char* base = colour == 2 ? "btn_minigameblue2" : "btn_minigameblue";
    sg::SGMenuItemSprite* button = createButtonWithHover(base, screen, selector, screen, std::move(hoverTitle),
                                                         std::move(hoverBody), std::move(hoverExtra));
    // -1 means there is no number to carry and the user object is left alone; 0 is a valid number
    // and is stored.
    if (userTag != -1) {
        button->setUserObject(sg::SGInteger::create(userTag));
    }
    addCaptions(button, captionBase, SGPoint(148.0f, 40.0f));
    sg::SGArray* buttons = sg::SGArray::create();
    buttons->addObject(button);
    return barContainer(width, buttons, 60.0f);
}

sg::SGNode* CCGInterfaceBuilder::createMiniGameBarPair(int width, sg::SGNode* screen, sg::SEL_MenuHandler leftSelector,
                                                      sg::SEL_MenuHandler rightSelector, int leftUserTag,
                                                      int rightUserTag, std::string leftCaptionBase,
                                                      std::string leftHoverTitle, std::string leftHoverBody,
                                                      std::string leftHoverExtra, std::string rightCaptionBase,
                                                      std::string rightHoverTitle, std::string rightHoverBody,
                                                      std::string rightHoverExtra)
{
    sg::SGMenuItemSprite* left =
        createButtonWithHover("btn_minigameblue2_left", screen, leftSelector, screen, std::move(leftHoverTitle),
                              std::move(leftHoverBody), std::move(leftHoverExtra));
    sg::SGMenuItemSprite* right =
        createButtonWithHover("btn_minigameblue2_right", screen, rightSelector, screen, std::move(rightHoverTitle),
                              std::move(rightHoverBody), std::move(rightHoverExtra));
    if (leftUserTag != -1) {
        left->setUserObject(sg::SGInteger::create(leftUserTag));
    }
    if (rightUserTag != -1) {
        right->setUserObject(sg::SGInteger::create(rightUserTag));
    }
    addCaptions(left, leftCaptionBase, SGPoint(148.0f, 40.0f));
    // Both points are in their own button image's coordinates and differ only in x, so a change to
    // one button's frame art calls for a change to its point alone.
    addCaptions(right, rightCaptionBase, SGPoint(72.0f, 40.0f));
    sg::SGArray* buttons = sg::SGArray::create();
    buttons->addObject(left);
    buttons->addObject(right);
    return barContainer(width, buttons, 20.0f);
}

sg::extension::SGControlSlider* CCGInterfaceBuilder::createSlider(int value, int minimum, int minimumAllowed,
                                                                  int maximum, int maximumAllowed, int tag)
{
    sg::extension::SGControlSlider* slider = sg::extension::SGControlSlider::create(
        sg::SGSprite::createWithSpriteFrameName("sliderTrack.png"),
        sg::SGSprite::createWithSpriteFrameName("sliderProgress.png"),
        sg::SGSprite::createWithSpriteFrameName("sliderThumb.png"));
    if (slider == nullptr) {
        return nullptr;
    }
    // The full range is set before the allowed range within it, and the value comes last, when all
    // four bounds already hold. A value set earlier would meet the bounds left from creation.
    slider->setMaximumValue(static_cast<float>(maximum));
    slider->setMinimumValue(static_cast<float>(minimum));
    slider->setMaximumAllowedValue(static_cast<float>(maximumAllowed));
    slider->setMinimumAllowedValue(static_cast<float>(minimumAllowed));
    slider->setValue(static_cast<float>(value));
    slider->setTouchPriority(kSliderPriority);
    slider->setTag(tag);
    return slider;
}

// Position is the lower left corner of banner A; the mark goes 50 right and 50 up from it, banner
// B 85 to the right. For position (100, 20) the mark is at (150, 70) and B at (185, 20).
void CCGInterfaceBuilder::addVersusBanners(sg::SGNode* parent, SGPoint position, int factionA, int factionB,
                                           bool visible, KV2HoverLayer* hoverLayer, sg::SGObject* hoverSourceA,
                                           sg::SGObject* hoverSourceB, KVRegionMap* hoverArgument)
{
    for (int tag : {kVersusTag, kBannerATag, kBannerBTag}) {
        parent->removeChildByTag(tag, true);
    }
    // With equal factions only banner B is shown, still at its own offset. The mark and banner A
    // are added all the same, but hidden, so all three tags exist after each call.
    const bool same = factionA == factionB;
    sg::SGSprite* mark = spriteOrBlank("ui_mission_vs.png");
    mark->setAnchorPoint(SGPoint(0.0f, 0.0f));
    mark->setPosition(SGPoint(position.x + 50.0f, position.y + 50.0f));
    mark->setTag(kVersusTag);
    mark->setVisible(visible && !same);
    parent->addChild(mark);

    sg::SGSprite* bannerA = createFactionBanner(factionA, false);
    bannerA->setAnchorPoint(SGPoint(0.0f, 0.0f));
    bannerA->setPosition(position);
    bannerA->setScale(0.5f);
    bannerA->setTag(kBannerATag);
    bannerA->setVisible(visible && !same);
    parent->addChild(bannerA);

    sg::SGSprite* bannerB = createFactionBanner(factionB, false);
    bannerB->setAnchorPoint(SGPoint(0.0f, 0.0f));
    bannerB->setPosition(SGPoint(position.x + 85.0f, position.y));
    bannerB->setScale(0.5f);
    bannerB->setTag(kBannerBTag);
    bannerB->setVisible(visible);
    parent->addChild(bannerB);

    if (hoverLayer != nullptr) {
        // The hover may describe another faction than the one drawn: a rank or conflict passed as
        // source decides, and the banner's number is used when the source is neither.
        hoverLayer->addHover(bannerA,
                             KVHoverLateBindFaction::create(factionOfSource(hoverSourceA, factionA), hoverArgument));
        hoverLayer->addHover(bannerB,
                             KVHoverLateBindFaction::create(factionOfSource(hoverSourceB, factionB), hoverArgument));
    }
}

sg::SGSprite* CCGInterfaceBuilder::createFactionBanner(int faction, bool withFrame)
{
    sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(faction));
    // An unknown frame still yields a sprite, an empty one, so addVersusBanners can place and tag
    // the result without a null test.
    if (banner == nullptr) {
        banner = sg::SGSprite::create();
    }
    banner->setScale(0.5f);
    if (withFrame) {
        addBottomFrame(banner);
    }
    return banner;
}

// The strip takes the node's unscaled width and keeps its own height. As a child it shares the
// node's scale, so a banner 200 wide at scale 0.5 gets a strip of 200 that is drawn 100 wide. The
// z-order of -1 puts it behind the node's own picture.
void CCGInterfaceBuilder::addBottomFrame(sg::SGNode* node)
{
    SGScale9Sprite* frame = nineSliceOrBlank("ui_frame_bottom.png");
    const SGSize size = node->getContentSize();
    frame->setContentSize(SGSize(size.width, frame->getContentSize().height));
    frame->setAnchorPoint(SGPoint(0.5f, 0.0f));
    frame->setPosition(SGPoint(size.width * 0.5f, 0.0f));
    node->addChild(frame, -1);
}
