#pragma once

#include <string>

#include "labels/SGLabelBMFont.h"
#include "nodes/SGNode.h"
#include "rules/KVMoneyTexts.h"
#include "panels/KVPanelNodes.h"
#include "rules/KVPanelText.h"
#include "ui/CCGInterfaceBuilder.h"

// The frame shared by the crew item panels (weapon, armor, gear and empty
// slot): header band, dimmed background, name, level and the dealer's
// "Unavailable" mark, with the tags by which a recycled cell is refreshed.
namespace itempanel {

constexpr int kImageTag = 124;
constexpr int kLevelTag = 199;
constexpr int kNameTag = 201;
constexpr int kSourceTag = 208;
constexpr int kUnavailableTag = 400;
constexpr int kDealerMode = 3;

// The weapon panel lays its band at z-order 0, under the background; the
// others at 2, over the background and the name and level written across
// it, which read through the band's see-through tint.
constexpr int kBandUnderBackground = 0;
constexpr int kBandOverTitles = 2;

// Band and background, first of the panel's children.
inline void addFrame(sg::SGNode* parent, int bandZOrder)
{
    auto* band = panelnodes::nineSlice("ui_table7_headerrow.png", sg::SGSize(638, 0));
    band->setContentSize(sg::SGSize(638, band->getOriginalSize().height));
    panelnodes::place(band, sg::SGPoint(0.5f, 0.5f), sg::SGPoint(329, 172));
    parent->addChild(band, bandZOrder);
    sg::SGSprite* background = panelnodes::sprite("ui_table10_bg.png");
    panelnodes::place(background, sg::SGPoint(0, 0), sg::SGPoint(2, 0));
    background->setOpacity(128);
    parent->addChild(background);
}

inline sg::SGLabelBMFont* addLabel(CCGInterfaceBuilder& builder, sg::SGNode* parent, const std::string& text,
                                   const char* font, float width, int tag, sg::SGPoint position,
                                   sg::SGPoint anchor, float scale = 1.0f)
{
    sg::SGLabelBMFont* label = builder.createLabel(text.c_str(), width, tag, font);
    label->setScale(scale);
    panelnodes::place(label, anchor, position);
    parent->addChild(label);
    return label;
}

inline sg::SGSprite* addIcon(sg::SGNode* parent, const char* frame, sg::SGPoint anchor, sg::SGPoint position,
                             int tag = -1)
{
    sg::SGSprite* icon = panelnodes::sprite(frame);
    panelnodes::place(icon, anchor, position);
    if (tag != -1) {
        icon->setTag(tag);
    }
    parent->addChild(icon);
    return icon;
}

inline void addName(CCGInterfaceBuilder& builder, sg::SGNode* parent, const std::string& name)
{
    addLabel(builder, parent, name, CCGInterfaceBuilder::kTitleFont, 458, kNameTag, sg::SGPoint(329, 190),
             sg::SGPoint(0.5f, 1), 1.1f);
}

inline void addLevel(CCGInterfaceBuilder& builder, sg::SGNode* parent, int level)
{
    addLabel(builder, parent, panelText("Lvl %d", level), CCGInterfaceBuilder::kTitleFont, 658, kLevelTag,
             sg::SGPoint(646, 190), sg::SGPoint(1, 1), 1.1f);
}

// Mode 3 (a dealer's offer) only: shown while the dealer may not sell it.
inline void addUnavailable(CCGInterfaceBuilder& builder, sg::SGNode* parent, int mode, bool available)
{
    if (mode != kDealerMode) {
        return;
    }
    sg::SGLabelBMFont* label = addLabel(builder, parent, "Unavailable", CCGInterfaceBuilder::kRedFont, 658,
                                        kUnavailableTag, sg::SGPoint(12, 190), sg::SGPoint(0, 1), 1.2f);
    label->setVisible(!available);
}

inline void refreshUnavailable(sg::SGNode* parent, int mode, bool available)
{
    if (mode != kDealerMode) {
        return;
    }
    if (sg::SGNode* label = parent->getChildByTag(kUnavailableTag)) {
        label->setVisible(!available);
    }
}

// Sets a tagged label's text; a node the parent lacks is skipped.
inline void setText(sg::SGNode* parent, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(parent->getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

inline void setImage(CCGInterfaceBuilder& builder, sg::SGNode* parent, int tag, const std::string& frame)
{
    if (auto* sprite = dynamic_cast<sg::SGSprite*>(parent->getChildByTag(tag))) {
        builder.setSpriteImage(sprite, frame.c_str(), true);
    }
}

// Where a weapon or armor comes from: the weapon locker (cost 0 or less) or
// the inventory, or what the dealer asks.
inline std::string sourceLine(int cost, int quantity, int mode)
{
    if (cost >= 1) {
        switch (mode) {
        case 1:
        case 2:
        case 5: return panelText("Inventory (%s x %d)", formatMoney(cost), quantity);
        case 3:
        case 4: return panelText("%s x %d", formatMoney(cost), quantity);
        default: return "";
        }
    }
    switch (mode) {
    case 1: return "Auto from W. Locker";
    case 2: return "Picked from W. Locker";
    case 5: return "Equip from W. Locker?";
    default: return "";
    }
}

inline void addHover(KV2HoverLayer* hoverLayer, sg::SGNode* trigger, int hoverTag, const std::string& title,
                     const std::string& body)
{
    panelnodes::addTextHover(hoverLayer, trigger, hoverTag, title, body);
}

}  // namespace itempanel
