/*
 * Draws gauges: a value against a maximum becomes a fill of matching length, with overflow, head
 * mark, caption and percentage where asked for. The gauges send their numbers through one helper
 * that turns them into whole amounts and lengths, then size nine-slice sprites from the result;
 * the reusable progress bar takes its frames, padding and least width from a style table. That bar
 * keeps its parts as tagged children, which the updating method later removes or finds again, so
 * it depends on those tags and on getting the same style and length. Lines of icon and small text
 * are made here as well.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGSequence.h"
#include "actions/SGSizeTo.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGRect;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

constexpr int kBorderTag = 10;
constexpr int kSegmentTag = 500;
constexpr int kOverflowTag = 100;
constexpr int kOverflowHeadTag = 101;
constexpr int kHeadTag = 200;

const SGRect kPlainInsets(11.0f, 11.0f, 1.0f, 2.0f);
const SGRect kCombatOverflowInsets(10.0f, 5.0f, 40.0f, 2.0f);
const SGRect kHudInsets(16.0f, 12.0f, 8.0f, 4.0f);
const SGRect kHudSegmentInsets(46.0f, 12.0f, 1.0f, 4.0f);
const SGRect kSlimInsets(7.0f, 5.0f, 1.0f, 10.0f);

struct BarStyle {
    const char* fill;
    SGRect fillInsets;
    // Added to the fill length to get the drawn width. It is negative for styles 4 and 5, so a
    // fill of 100 is drawn 76 wide there and 118 wide in style 0.
    int pad;
    // Lower limit of the drawn width. It matters for styles 4 and 5: the least fill of 5 gives 5 -
    // 24 = -19, which is raised to 38, so their fills up to 62 look alike. In the other styles the
    // pad alone keeps the width at 23 or more.
    int leastWidth;
    bool border;
    const char* segment;
    SGRect segmentInsets;
    const char* overflow;
    SGRect overflowInsets;
};

BarStyle styleOf(int style)
{
    switch (style) {
    case 0:
        return {"ui_progress_blue.png", kPlainInsets, 18, 9, true, "ui_progress_white.png", kPlainInsets,
                "ui_progress_gold.png", kPlainInsets};
    case 1:
        return {"ui_progress_gold.png", kPlainInsets, 18, 9, true, "ui_progress_white.png", kPlainInsets,
                "ui_progress_blue.png", kPlainInsets};
    case 2:
        return {"ui_combat_hull_progress.png", kPlainInsets, 24, 9, false, "ui_combat_bar_white.png", kPlainInsets,
                "ui_combat_hull_progress.png", kCombatOverflowInsets};
    case 3:
        return {"ui_combat_morale_progress.png", kPlainInsets, 24, 9, false, "ui_combat_bar_white.png", kPlainInsets,
                "ui_combat_morale_progress.png", kCombatOverflowInsets};
    case 4:
        return {"main_hud_green_progress.png", kHudInsets, -24, 38, false, "main_hud_green_progress.png",
                kHudSegmentInsets, "ui_progress_gold.png", kPlainInsets};
    case 5:
        return {"main_hud_red_progress.png", kHudInsets, -24, 38, false, "main_hud_red_progress.png",
                kHudSegmentInsets, "ui_progress_gold.png", kPlainInsets};
    default:
        return {"ui_progress_gold.png", kPlainInsets, 18, 9, true, "ui_progress_white.png", kPlainInsets,
                "ui_progress_gold.png", kPlainInsets};
    }
}

// The filled and overflowing amounts of a value against a maximum, and the
// lengths they take on a bar. An empty scale (maximum 0) and a negative value
// draw the least fill and no overflow.
struct BarAmounts {
    int cur = 0;
    int over = 0;
    int fill = 5;
    int overflow = 0;
};

// Both amounts are cut to whole numbers before they are scaled. For 150 of 100 on a length of 200,
// cur is 100, over 50, fill 200 and overflow 100; for 25 of 100 they are 25, 0, 50 and 0. 2.9 of
// 10 counts as 2, and 100.5 of 100 has no overflow.
BarAmounts amountsOf(float value, float maximum, float length)
{
    BarAmounts a;
    a.cur = value <= maximum ? static_cast<int>(value) : static_cast<int>(maximum);
    a.over = static_cast<int>(value - maximum);
    // Overflow is limited to one more full bar: 300 of 100 gives 100, not 200.
    if (a.over > static_cast<int>(maximum)) {
        a.over = static_cast<int>(maximum);
    }
    if (maximum > 0.0f) {
        a.fill = std::max(static_cast<int>(static_cast<float>(a.cur) / maximum * length), 5);
        a.overflow = a.over > 0 ? static_cast<int>(static_cast<float>(a.over) / maximum * length) : 0;
    } else {
        // over ends at 0 whenever the maximum is 0 or less, so callers that have tested over > 0
        // may divide by the maximum.
        a.over = 0;
    }
    a.over = std::max(a.over, 0);
    return a;
}

SGScale9Sprite* nineSlice(const char* frame, const SGRect& insets)
{
    return nineSliceOrBlank(frame, insets);
}

SGScale9Sprite* plainNineSlice(const char* frame) { return nineSliceOrBlank(frame); }

// With numbers on, the caption has to bring the opening bracket itself, since only the closing one
// is added: "Hull (" with 30 and 50 becomes "Hull (30/50)". Text beyond 511 characters is then cut
// off. The caption must not be null in either case.
std::string captionText(const char* caption, float value, float maximum, bool showNumbers)
{
    if (!showNumbers) {
        return caption;
    }
    char text[512];
    std::snprintf(text, sizeof text, "%s%d/%d)", caption, static_cast<int>(value), static_cast<int>(maximum));
    return text;
}

// Adds at most one head, because the overflow's end takes the place of the fill's end. The head's
// left edge goes 17 before that end in the bar's own coordinates, so a fill of 100 puts it at 83.
// When an overflow exists but is not to be shown, the caller passes false and the fill gets the
// head.
void addHeads(SGScale9Sprite* bar, const BarAmounts& a, bool overflowShown, bool showHead)
{
    if (!showHead) {
        return;
    }
    if (overflowShown) {
        sg::SGSprite* head = spriteOrBlank("ui_progress_head_overflow.png");
        head->setAnchorPoint(SGPoint(0.0f, 0.5f));
        head->setPosition(SGPoint(static_cast<float>(a.overflow - 17), 11.0f));
        bar->addChild(head, 1, kOverflowHeadTag);
    } else {
        sg::SGSprite* head = spriteOrBlank("ui_progress_head.png");
        head->setAnchorPoint(SGPoint(0.0f, 0.5f));
        head->setPosition(SGPoint(static_cast<float>(a.fill - 17), 11.0f));
        bar->addChild(head, 1, kHeadTag);
    }
}

}  // namespace

// The parts go straight into the parent, under seven tags in a row: tag for the caption, then +1
// border, +2 icon, +3 fill, +4 overflow, +5 percentage and +6 head. Tags of neighbouring gauges
// must lie at least seven apart, or building one removes parts of another. The caption's label is
// returned.
sg::SGLabelBMFont* CCGInterfaceBuilder::addProgressBar(const char* caption, int tag, const char* iconName, float value,
                                                       float maximum, bool gold, sg::SGNode* parent,
                                                       SGPoint position, int width, bool showNumbers, bool showHead)
{
    const float x = position.x;
    const float y = position.y;
    const int length = width - 146;
    for (int t = tag; t <= tag + 6; ++t) {
        parent->removeChildByTag(t, true);
    }
    const BarAmounts a = amountsOf(value, maximum, static_cast<float>(length));

    SGScale9Sprite* border = plainNineSlice("ui_progress_border.png");
    border->setContentSize(SGSize(static_cast<float>(length), 6.0f));
    border->setAnchorPoint(SGPoint(0.0f, 0.0f));
    border->setPosition(SGPoint(x + 180.0f, y + 8.0f));
    parent->addChild(border, 3, tag + 1);

    const std::string text = captionText(caption, value, maximum, showNumbers);
    sg::SGLabelBMFont* label = createLabel(text.c_str(), 0.0f, tag, kBodyFont);
    label->setPosition(SGPoint(x + 170.0f, y));
    label->setAnchorPoint(SGPoint(1.0f, 0.0f));
    parent->addChild(label, 6);

    if (iconName != nullptr && iconName[0] != '\0') {
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconName)) {
            icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
            icon->setPosition(SGPoint(x + 184.0f, y - 34.0f));
            parent->addChild(icon, 5, tag + 2);
        }
    }

    const char* fillFrame = gold ? "ui_progress_gold.png" : "ui_progress_blue.png";
    SGScale9Sprite* fill = nineSlice(fillFrame, kPlainInsets);
    // The fill is 18 wider than its length and starts 9 left of the border, so a full one reaches
    // 9 past the border at both ends: with length 200 the border covers x + 180 to x + 380 and the
    // fill x + 171 to x + 389.
    fill->setContentSize(SGSize(static_cast<float>(a.fill + 18), 24.0f));
    fill->setAnchorPoint(SGPoint(0.0f, 0.0f));
    fill->setPosition(SGPoint(x + 171.0f, y - 1.0f));
    fill->setTag(tag + 3);
    // The least fill is 5 even for a value of 0, so an empty gauge leaves the fill out altogether.
    if (value != 0.0f) {
        parent->addChild(fill, 5);
    }

    if (a.over > 0) {
        SGScale9Sprite* overflow = nineSlice("ui_progress_gold.png", kPlainInsets);
        overflow->setContentSize(SGSize(static_cast<float>(a.overflow + 18), 24.0f));
        overflow->setAnchorPoint(SGPoint(0.0f, 0.0f));
        overflow->setPosition(SGPoint(x + 171.0f, y - 1.0f));
        parent->addChild(overflow, 5, tag + 4);
        if (showHead) {
            sg::SGSprite* head = spriteOrBlank("ui_progress_head_overflow.png");
            head->setAnchorPoint(SGPoint(0.0f, 0.5f));
            head->setPosition(SGPoint(x + 180.0f + static_cast<float>(a.overflow) - 25.0f, y + 11.0f));
            parent->addChild(head, 5, tag + 6);
        }
    } else if (showHead) {
        sg::SGSprite* head = spriteOrBlank("ui_progress_head.png");
        head->setAnchorPoint(SGPoint(0.0f, 0.5f));
        head->setPosition(SGPoint(x + 180.0f + static_cast<float>(a.fill) - 25.0f, y + 11.0f));
        parent->addChild(head, 5, tag + 6);
    }

    char percent[32];
    float percentY = y + 14.0f;
    // Tested first to keep a zero maximum out of the division below. The figure is not limited to
    // 100: 150 of 100 prints 150%.
    if (maximum == 0.0f) {
        std::snprintf(percent, sizeof percent, "0%%");
        percentY = y + 8.0f;
    } else {
        std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(value * 100.0f / maximum));
    }
    sg::SGLabelBMFont* percentLabel = createLabel(percent, 0.0f, tag + 10000, kBodyFont);
    percentLabel->setPosition(SGPoint(x + 188.0f + static_cast<float>(length), percentY));
    percentLabel->setScale(0.8f);
    percentLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    // Replaces the tag given at creation, so that the removal loop at the top finds this label on
    // the next call.
    percentLabel->setTag(tag + 5);
    parent->addChild(percentLabel, 6);
    return label;
}

// The returned sprite is the fill itself; border, flash piece, overflow and head are its children.
// Depth orders them: border at -1 behind the fill, overflow and head at 1, the flash piece at 2
// above them, invisible until updateProgressBar fades it in.
SGScale9Sprite* CCGInterfaceBuilder::createProgressBar(float value, float maximum, int style, int length,
                                                       bool showOverflow, bool showHead)
{
    const BarStyle s = styleOf(style);
    const BarAmounts a = amountsOf(value, maximum, static_cast<float>(length));
    SGScale9Sprite* bar = nineSlice(s.fill, s.fillInsets);
    bar->setContentSize(
        SGSize(static_cast<float>(std::max(s.leastWidth, s.pad + a.fill)), bar->getOriginalSize().height));
    bar->setAnchorPoint(SGPoint(0.0f, 0.0f));
    bar->setPosition(SGPoint(0.0f, 0.0f));
    // The least width of 38 would still show a bar at 0, so the map styles hide the sprite
    // instead.
    if (style == 4 || style == 5) {
        bar->setVisible(value != 0.0f);
    }
    if (s.border) {
        SGScale9Sprite* border = plainNineSlice("ui_progress_border.png");
        border->setContentSize(SGSize(static_cast<float>(length), 6.0f));
        border->setAnchorPoint(SGPoint(0.0f, 0.0f));
        border->setPosition(SGPoint(8.0f, 8.0f));
        bar->addChild(border, -1, kBorderTag);
    }
    SGScale9Sprite* segment = nineSlice(s.segment, s.segmentInsets);
    segment->setAnchorPoint(SGPoint(0.0f, 0.0f));
    segment->setPosition(SGPoint(0.0f, 0.0f));
    segment->setOpacity(0);
    bar->addChild(segment, 2, kSegmentTag);
    const bool overflowShown = a.over > 0 && showOverflow;
    if (overflowShown) {
        SGScale9Sprite* overflow = nineSlice(s.overflow, s.overflowInsets);
        overflow->setContentSize(SGSize(static_cast<float>(a.overflow + 18), overflow->getOriginalSize().height));
        overflow->setAnchorPoint(SGPoint(0.0f, 0.0f));
        overflow->setPosition(SGPoint(0.0f, 0.0f));
        bar->addChild(overflow, 1, kOverflowTag);
    }
    addHeads(bar, a, overflowShown, showHead);
    return bar;
}

// Overflow and heads are removed and made again at once from the new numbers, while the border and
// flash piece stay from creation. Pass the value as it is after the change, together with the
// signed change, since the flash is placed from both.
void CCGInterfaceBuilder::updateProgressBar(SGScale9Sprite* bar, float value, float maximum, int style, int length,
                                            bool showOverflow, bool showHead, bool animate, int change)
{
    for (int t : {kOverflowTag, kOverflowHeadTag, kHeadTag}) {
        bar->removeChildByTag(t, true);
    }
    if (static_cast<float>(change) > maximum) {
        change = static_cast<int>(maximum);
    }
    const BarStyle s = styleOf(style);
    const BarAmounts a = amountsOf(value, maximum, static_cast<float>(length));
    if (style == 4 || style == 5) {
        bar->setVisible(value != 0.0f);
    }
    const float height = bar->getContentSize().height;
    // The flash needs a scale to measure the change against.
    if (animate && maximum > 0.0f) {
        if (auto* segment = dynamic_cast<SGScale9Sprite*>(bar->getChildByTag(kSegmentTag))) {
            const float fl = static_cast<float>(length);
            const float width =
                std::max(static_cast<float>(std::abs(change)) / maximum * fl, static_cast<float>(s.pad));
            segment->setContentSize(SGSize(width, segment->getContentSize().height));
            segment->setAnchorPoint(SGPoint(0.0f, 0.0f));
            // Styles 2 and 3 flash from the left end. Otherwise the flash covers the part that
            // changed: with maximum 100 and length 200, a rise of 20 to 70 and a fall of 20 to 50
            // both start at 100 and are 40 wide. The first marks the stretch just gained, the
            // second the stretch just lost.
            if (style == 2 || style == 3) {
                segment->setPosition(SGPoint(0.0f, 0.0f));
            } else if (change > 0) {
                segment->setPosition(SGPoint((value - static_cast<float>(change)) / maximum * fl, 0.0f));
            } else {
                segment->setPosition(SGPoint(value / maximum * fl, 0.0f));
            }
            // Ends a flash still running from an earlier call, so that two sequences don't drive
            // the opacity together.
            segment->stopAllActions();
            segment->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.1f), sg::SGDelayTime::create(0.2f),
                                                      sg::SGFadeOut::create(0.1f)));
        }
        // The fill follows the flash; the least width is not applied here.
        bar->runAction(sg::SGSequence::create(
            sg::SGDelayTime::create(0.15f),
            sg::SGSizeTo::create(0.0f, static_cast<float>(s.pad + a.fill), height)));
    } else {
        // An animated call with a maximum of 0 or less comes here too, and the width is set at
        // once.
        setNodeWidth(bar, std::max(s.leastWidth, s.pad + a.fill));
    }
    const bool overflowShown = a.over > 0 && showOverflow;
    if (overflowShown) {
        SGScale9Sprite* overflow = nineSlice(s.overflow, s.overflowInsets);
        const int extra = (style == 2 || style == 3) ? 15 : 18;
        overflow->setContentSize(SGSize(static_cast<float>(a.overflow + extra), 24.0f));
        overflow->setAnchorPoint(SGPoint(0.0f, 0.0f));
        overflow->setPosition(SGPoint(0.0f, 0.0f));
        bar->addChild(overflow, 1, kOverflowTag);
    }
    addHeads(bar, a, overflowShown, showHead);
}

void CCGInterfaceBuilder::setNodeWidth(sg::SGNode* node, int width)
{
    node->setContentSize(SGSize(static_cast<float>(width), node->getContentSize().height));
}

// Style only decides about the background here, which 2 and 3 go without; the fill frame is the
// same for all styles. The fill is measured on length - 10, so half of the maximum on a length of
// 110 gives 50, drawn 68 wide.
SGScale9Sprite* CCGInterfaceBuilder::createSlimBar(float value, float maximum, int style, int length,
                                                   bool showOverflow)
{
    const BarAmounts a = amountsOf(value, maximum, static_cast<float>(length - 10));
    SGScale9Sprite* bar = nineSlice("ui_progress_slim_blue.png", kSlimInsets);
    bar->setContentSize(SGSize(static_cast<float>(a.fill + 18), bar->getOriginalSize().height));
    bar->setAnchorPoint(SGPoint(0.0f, 0.0f));
    bar->setPosition(SGPoint(0.0f, 0.0f));
    if (style != 2 && style != 3) {
        SGScale9Sprite* background = plainNineSlice("ui_progress_slim_bg.png");
        background->setContentSize(SGSize(static_cast<float>(length), 23.0f));
        background->setAnchorPoint(SGPoint(0.0f, 0.0f));
        background->setPosition(SGPoint(5.0f, 3.0f));
        bar->addChild(background, -1, kBorderTag);
    }
    if (a.over > 0 && showOverflow && maximum > 0.0f) {
        SGScale9Sprite* overflow = nineSlice("ui_progress_slim_blue.png", kSlimInsets);
        const int overLength = static_cast<int>(static_cast<float>(a.over) / maximum * static_cast<float>(length));
        overflow->setContentSize(SGSize(static_cast<float>(overLength + 18), overflow->getOriginalSize().height));
        overflow->setAnchorPoint(SGPoint(0.0f, 0.0f));
        overflow->setPosition(SGPoint(0.0f, 0.0f));
        bar->addChild(overflow, 1, kOverflowTag);
    }
    return bar;
}

// Wraps addProgressBar's parts in one node that can be moved or removed as a whole. The percentage
// starts at width + 42, so the extra 180 leaves 138 for it: a width of 300 puts it at 342 in a
// node 480 wide. The icon, placed at y - 34, reaches below the node's foot.
sg::SGNode* CCGInterfaceBuilder::createProgressBarNode(const char* caption, int tag, const char* iconName,
                                                       float value, float maximum, bool gold, int width,
                                                       bool showNumbers)
{
    sg::SGNode* node = sg::SGNode::create();
    addProgressBar(caption, tag, iconName, value, maximum, gold, node, SGPoint(0.0f, 0.0f), width, showNumbers,
                   false);
    node->setContentSize(SGSize(static_cast<float>(width + 180), 30.0f));
    node->setTag(tag);
    node->setAnchorPoint(SGPoint(0.0f, 0.0f));
    return node;
}

// Only the caption carries the tag, and nothing is removed beforehand, so call it on a parent
// cleared of an earlier bar. For a height of 115 the background runs from y + 42 to y + 153 and a
// full fill from y + 46 to y + 146.
void CCGInterfaceBuilder::addVerticalHudBar(const char* caption, int tag, float value, float maximum, bool heat,
                                            sg::SGNode* parent, SGPoint position, int height, bool showNumbers)
{
    const float x = position.x;
    const float y = position.y;
    const std::string text = captionText(caption, value, maximum, showNumbers);
    sg::SGLabelBMFont* label = createLabel(text.c_str(), 0.0f, tag, kBodyFont);
    label->setPosition(SGPoint(x + 16.0f, y));
    label->setAnchorPoint(SGPoint(0.5f, 0.0f));
    label->setScale(0.8f);
    parent->addChild(label, 6);

    const BarAmounts a = amountsOf(value, maximum, static_cast<float>(height - 15));
    // The heat frame needs more than half: 60 of 100 switches to it, exactly 50 does not.
    const bool hot = heat && maximum > 0.0f && value / maximum > 0.5f;
    SGScale9Sprite* fill = plainNineSlice(hot ? "hud_bar_heat.png" : "hud_bar_hp.png");
    fill->setContentSize(SGSize(18.0f, static_cast<float>(a.fill)));
    fill->setAnchorPoint(SGPoint(0.5f, 0.0f));
    fill->setPosition(SGPoint(x + 16.0f, y + 46.0f));
    if (value != 0.0f) {
        parent->addChild(fill, 5);
    }
    if (a.over > 0) {
        // A horizontal strip from the bar's foot.
        SGScale9Sprite* overflow = plainNineSlice(heat ? "hud_bar_heat.png" : "hud_bar_heat2.png");
        overflow->setContentSize(SGSize(static_cast<float>(a.over) / maximum * static_cast<float>(height - 15), 18.0f));
        overflow->setAnchorPoint(SGPoint(0.0f, 0.5f));
        overflow->setPosition(SGPoint(x + 16.0f, y + 46.0f));
        parent->addChild(overflow, 5);
    }
    SGScale9Sprite* background = plainNineSlice("ui_progress_bg.png");
    background->setContentSize(SGSize(28.0f, static_cast<float>(height - 4)));
    background->setAnchorPoint(SGPoint(0.5f, 0.0f));
    background->setPosition(SGPoint(x + 16.0f, y + 42.0f));
    parent->addChild(background, 4);
}

// The icon's scaled size sets the label's place and the node's size. With a 32 by 32 icon at scale
// 0.5, a label 80 by 20 and position 0, the icon starts at 6, the label at 28, and the node is 108
// by 40. A position shifts the contents inside the node but is not counted in its size. The label
// gets tag and the icon tag + 1; the node itself gets none.
sg::SGNode* CCGInterfaceBuilder::createIconText(const char* text, int tag, const char* iconName, SGPoint position,
                                                int white, float iconScale)
{
    sg::SGNode* node = sg::SGNode::create();
    sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconName);
    if (icon == nullptr) {
        icon = sg::SGSprite::create();
    }
    icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
    icon->setPosition(SGPoint(position.x + 6.0f, position.y));
    icon->setTag(tag + 1);
    icon->setScale(iconScale);
    node->addChild(icon, 5);
    const SGSize iconSize = icon->getContentSize();
    sg::SGLabelBMFont* label = createLabel(text, 0.0f, tag, white != 0 ? kSmallWhiteFont : kSmallBlueFont);
    label->setAnchorPoint(SGPoint(0.0f, 0.5f));
    label->setPosition(SGPoint(position.x + iconSize.width * iconScale + 12.0f,
                               position.y + iconSize.height * iconScale * 0.5f));
    node->addChild(label, 6);
    const SGSize labelSize = label->getContentSize();
    node->setContentSize(SGSize(labelSize.width + iconSize.width * iconScale + 12.0f,
                                static_cast<float>(std::max(static_cast<int>(labelSize.height + 20.0f),
                                                            static_cast<int>(iconSize.height * iconScale + 12.0f)))));
    return node;
}

sg::SGNode* CCGInterfaceBuilder::addCardFootLine(sg::SGNode* card, const char* text, const char* iconName, float x,
                                                 float anchorX, int z)
{
    constexpr float kFoot = 4.0f;
    // Built at its own origin, so that the anchor moves the line as drawn.
    sg::SGNode* line = createIconText(text, -1, iconName, SGPoint(0.0f, 0.0f), 0, 1.0f);
    if (line == nullptr || card == nullptr) {
        return line;
    }
    line->setAnchorPoint(SGPoint(anchorX, 0.0f));
    line->setPosition(SGPoint(x, kFoot));
    card->addChild(line, z);
    return line;
}

// Icon and label go directly into the parent, so tag + 1 must be free for the icon. Position is
// the icon's top left corner, and the label stands at a fixed 36 to the right and 12 down,
// whatever the icon's width or scale.
void CCGInterfaceBuilder::addIconText(const char* text, int tag, const char* iconName, sg::SGNode* parent,
                                      SGPoint position, int white, float iconScale)
{
    // -1 means there is no earlier pair to look for, so repeated calls with it add further lines.
    if (tag != -1) {
        parent->removeChildByTag(tag, true);
        parent->removeChildByTag(tag + 1, true);
    }
    sg::SGLabelBMFont* label = createLabel(text, 0.0f, tag, white != 0 ? kSmallWhiteFont : kSmallBlueFont);
    label->setPosition(SGPoint(position.x + 36.0f, position.y - 12.0f));
    label->setAnchorPoint(SGPoint(0.0f, 0.5f));
    parent->addChild(label, 6);
    sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconName);
    if (icon == nullptr) {
        icon = sg::SGSprite::create();
    }
    icon->setAnchorPoint(SGPoint(0.0f, 1.0f));
    icon->setPosition(position);
    icon->setTag(tag + 1);
    icon->setScale(iconScale);
    parent->addChild(icon, 5);
}
