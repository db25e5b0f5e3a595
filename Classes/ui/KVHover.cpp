/*
 * Lays out a text box on its first showing and supplies the building blocks for richer boxes.
 * create() stores the texts in a hidden node; the first setVisible(true) runs build(), which
 * stacks footnote, body and title from the bottom up and sizes the frame around them. The built
 * flag decides between building and merely re-anchoring the frame. The other builders return loose
 * nodes for the caller to place, except addProgressBar(), which adds its parts straight to a given
 * parent and finds them again by tag.
 */
#include "ui/KVHover.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

constexpr const char* kHoverBoxFrame = "ui_hoverbox_3.png";
constexpr const char* kHoverBoxTitleFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kHoverBoxBodyFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kHoverBoxCornerFont = "fonts/font_kv2_yellow.fnt";
constexpr const char* kHoverBoxNoteFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kHoverBoxBarFont = "fonts/kv2_font_body.fnt";

// The fill is 18 wider than the length it stands for, 9 on each side. Callers place it at x 171
// against a border at 180, so a length of 300 spans 171 to 489 over a border from 180 to 480.
SGScale9Sprite* hoverBoxProgressFill(const char* frame, float width)
{
    SGScale9Sprite* fill = nineSliceOrBlank(frame, sg::SGRect(11.0f, 11.0f, 1.0f, 2.0f));
    fill->setContentSize(SGSize(width + 18.0f, 24.0f));
    fill->setAnchorPoint(SGPoint(0.0f, 0.0f));
    return fill;
}

}  // namespace

KVHover* KVHover::create(int hoverTag, const std::string& title, const std::string& body,
                         const std::string& cornerText, const std::string& footnote)
{
    auto* box = new KVHover();
    if (!box->initWithTexts(title, body, cornerText, footnote)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    box->setHoverTag(hoverTag);
    return box;
}

bool KVHover::initWithTexts(const std::string& titleText, const std::string& bodyText,
                            const std::string& corner, const std::string& note)
{
    built = false;
    title = titleText;
    body = bodyText;
    cornerText = corner;
    footnote = note;
    // The qualified call sets the node's own flag and bypasses every override of setVisible(), so
    // nothing is built during init.
    SGNode::setVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

void KVHover::setVisible(bool visible)
{
    SGNode::setVisible(visible);
    if (!visible) {
        return;
    }
    // Texts changed through the setters after the first build do not appear by themselves: the box
    // must be marked with setBuilt(false) and shown again.
    if (built) {
        // build() adds the frame as the only child, so index 0 is the frame here.
        if (getChildrenCount() > 0) {
            static_cast<sg::SGNode*>(getChildren()->objectAtIndex(0))->setAnchorPoint(getAnchorPoint());
        }
        return;
    }
    build();
}

void KVHover::build()
{
    // Clears the frame of an earlier build, which is still attached when the box was marked as not
    // built.
    removeAllChildrenWithCleanup(true);
    SGScale9Sprite* frame = nineSliceOrBlank(kHoverBoxFrame);
    frame->setAnchorPoint(getAnchorPoint());

    float lift = 0.0f;
    if (!footnote.empty()) {
        sg::SGLabelBMFont* note = createTextLabel(footnote, kBodyWidth, kFootnoteTag, kHoverBoxNoteFont);
        note->setPosition(SGPoint(16.0f, 12.0f));
        frame->addChild(note, 1);
        // Everything above the footnote moves up by its height plus a gap of 8. A footnote 20 high
        // gives a lift of 28, which puts the body at y 40 instead of 12.
        lift = note->getContentSize().height + 8.0f;
    }
    sg::SGLabelBMFont* bodyLabel = createTextLabel(body, kBodyWidth, kBodyTag, kHoverBoxBodyFont);
    sg::SGLabelBMFont* titleLabel = labelOrBlank(title.c_str(), kHoverBoxTitleFont);
    titleLabel->setAnchorPoint(SGPoint(0.0f, 0.0f));
    titleLabel->setTag(kTitleTag);
    sg::SGLabelBMFont* cornerLabel = labelOrBlank(cornerText.c_str(), kHoverBoxCornerFont);
    cornerLabel->setAnchorPoint(SGPoint(1.0f, 0.0f));
    cornerLabel->setTag(kCornerTag);

    const SGSize bodySize = bodyLabel->getContentSize();
    const SGSize titleSize = titleLabel->getContentSize();
    const SGSize cornerSize = cornerLabel->getContentSize();
    bodyLabel->setPosition(SGPoint(16.0f, 12.0f + lift));
    titleLabel->setPosition(SGPoint(16.0f, bodySize.height + 16.0f + lift));
    // The corner label is anchored at its right edge, so its x is where the row ends. A title of
    // 200 and a corner text of 40 need 292; beside a body 530 wide the corner text ends at 530. A
    // title of 480 and a corner text of 60 need 592, so the corner text ends there and the frame
    // grows to 592 + 32 = 624.
    const float rowWidth = titleSize.width + cornerSize.width + 32.0f + 20.0f;
    if (rowWidth > bodySize.width) {
        cornerLabel->setPosition(SGPoint(rowWidth, bodySize.height + 1.0f + lift));
    } else {
        cornerLabel->setPosition(SGPoint(bodySize.width, bodySize.height + 16.0f + lift));
    }
    frame->addChild(bodyLabel, 1);
    frame->addChild(titleLabel, 1);
    frame->addChild(cornerLabel, 1);
    frame->setContentSize(SGSize(std::max(rowWidth, bodySize.width) + 32.0f,
                                 std::max(60.0f, bodySize.height + titleSize.height + 20.0f + lift)));
    addChild(frame, 0);
    built = true;
}

// A positive width wraps the text at that width; zero or less lets the label take its natural
// width.
sg::SGLabelBMFont* KVHover::createTextLabel(const std::string& text, float width, int tag, const char* font)
{
    sg::SGLabelBMFont* label = labelOrBlank(text.c_str(), font, width > 0.0f ? width : sg::kSGLabelAutomaticWidth);
    if (label == nullptr) {
        return nullptr;
    }
    label->setAnchorPoint(SGPoint(0.0f, 0.0f));
    // The two modes skip different tags: a wrapped label leaves out only -1, while an unwrapped
    // one takes only tags above 0.
    if ((width > 0.0f && tag != -1) || (width <= 0.0f && tag > 0)) {
        label->setTag(tag);
    }
    return label;
}

// Places an optional icon to the left of a wrapped text on a background strip. The text gets the
// width the icon leaves over, and the container takes the strip's size, which is 20 wider than the
// width asked for. Inside it, tag 100 finds the strip and 200 the icon.
sg::SGNode* KVHover::createTextArea(const std::string& text, float width, int tag, const char* font,
                                    int backgroundIndex, const std::string& iconFrameName)
{
    sg::SGNode* container = sg::SGNode::create();
    sg::SGSprite* icon = nullptr;
    int iconWidth = 0;
    int iconHeight = 0;
    if (!iconFrameName.empty()) {
        icon = sg::SGSprite::createWithSpriteFrameName(iconFrameName.c_str());
    }
    if (icon != nullptr) {
        // The icon may take a quarter of the width, at most 75, and is only ever shrunk. With a
        // width of 200 the limit is 50: an icon of 100 by 60 is scaled by 0.5 and reserves 50 + 12
        // = 62 across and 30 + 20 = 50 in height, leaving 138 for the text.
        const float limit = static_cast<float>(std::min(static_cast<int>(width / 4.0f), 75));
        const SGSize size = icon->getContentSize();
        float scale = 1.0f;
        if (size.width > limit) {
            scale = limit / size.width;
            icon->setScale(scale);
        }
        iconWidth = static_cast<int>(size.width * scale + 12.0f);
        iconHeight = static_cast<int>(size.height * scale + 20.0f);
    }
    sg::SGLabelBMFont* label = createTextLabel(text, width - static_cast<float>(iconWidth), tag, font);
    const float labelHeight = label->getContentSize().height;
    SGScale9Sprite* frame = nullptr;
    int frameHeight = 0;
    // Index 9 selects the header strip with centred text; any other index becomes part of the
    // background's frame name, with the text left-aligned after the icon.
    if (backgroundIndex == 9) {
        const int h = std::max(iconHeight, static_cast<int>(labelHeight + 4.0f));
        label->setAnchorPoint(SGPoint(0.5f, 0.5f));
        label->setPosition(SGPoint(width * 0.5f, static_cast<float>(h / 2)));
        frame = nineSliceOrBlank("ui_table7_headerrow.png");
        // The header strip ignores the label's height: without an icon it is 26 high, which
        // matches a label of 22 plus 4.
        frameHeight = std::max(iconHeight, 26);
    } else {
        const int h = std::max(iconHeight, static_cast<int>(labelHeight + 20.0f));
        label->setAnchorPoint(SGPoint(0.0f, 0.5f));
        label->setPosition(SGPoint(static_cast<float>(iconWidth + 12), static_cast<float>(h / 2)));
        char name[64];
        std::snprintf(name, sizeof name, "textarea_bg%d.png", backgroundIndex);
        frame = nineSliceOrBlank(name);
        frameHeight = h;
    }
    frame->setContentSize(SGSize(width + 20.0f, static_cast<float>(frameHeight)));
    frame->setAnchorPoint(SGPoint(0.0f, 0.0f));
    frame->setTag(100);
    if (icon != nullptr) {
        icon->setAnchorPoint(SGPoint(0.0f, 0.5f));
        icon->setPosition(
            SGPoint(10.0f, static_cast<float>(std::max(iconHeight, static_cast<int>(labelHeight + 20.0f)) / 2)));
        icon->setTag(200);
        container->addChild(icon, 5);
    }
    container->addChild(frame, 0);
    container->addChild(label, 0);
    container->setContentSize(frame->getContentSize());
    return container;
}

// The text takes the given tag and the icon the next one, so consecutive lines need tags at least
// 2 apart.
sg::SGNode* KVHover::createIconLine(const std::string& text, int tag, const std::string& iconFrameName, float x,
                                    float y, bool white, float scale)
{
    sg::SGNode* line = sg::SGNode::create();
    sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrameName.c_str());
    SGSize iconSize;
    if (icon != nullptr) {
        icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
        icon->setPosition(SGPoint(x + 2.0f, y));
        icon->setTag(tag + 1);
        icon->setScale(scale);
        iconSize = icon->getContentSize();
        line->addChild(icon, 5);
    }
    sg::SGLabelBMFont* label = createTextLabel(text, 0.0f, tag, white ? kHoverBoxBodyFont : kHoverBoxNoteFont);
    label->setAnchorPoint(SGPoint(0.0f, 0.5f));
    // The content size is unscaled, hence the factor. With x 10 and an icon 40 wide at scale 0.5,
    // the text starts at 10 + 20 + 4 = 34, centred on the icon's height.
    label->setPosition(SGPoint(x + iconSize.width * scale + 4.0f, y + iconSize.height * scale * 0.5f));
    line->addChild(label, 6);
    const SGSize labelSize = label->getContentSize();
    line->setContentSize(SGSize(labelSize.width + iconSize.width * scale + 4.0f,
                                static_cast<float>(std::max(static_cast<int>(labelSize.height + 20.0f),
                                                            static_cast<int>(iconSize.height * scale + 4.0f)))));
    return line;
}

sg::SGNode* KVHover::createProgressRow(const std::string& text, int tag, const std::string& iconFrameName,
                                       float value, float maximum, bool gold, int width, bool showCount)
{
    sg::SGNode* row = sg::SGNode::create();
    addProgressBar(text, tag, iconFrameName, value, maximum, gold, row, SGPoint(0.0f, 0.0f), width, showCount, false);
    // The bar starts at 180 and is width - 146 long, so the row keeps 146 to its right for the
    // percentage. A width of 446 gives a bar from 180 to 480 in a row of 626.
    row->setContentSize(SGSize(static_cast<float>(width + 180), 30.0f));
    row->setTag(tag);
    row->setAnchorPoint(SGPoint(0.0f, 0.0f));
    return row;
}

// Uses the tags from tag to tag + 6 in the parent: text, border, icon, fill, overflow, percentage
// and head. Bars that share a parent therefore need tags at least 7 apart. Returns the caption
// label, which the parent already holds.
sg::SGLabelBMFont* KVHover::addProgressBar(const std::string& text, int tag, const std::string& iconFrameName,
                                           float value, float maximum, bool gold, sg::SGNode* parent,
                                           SGPoint position, int width, bool showCount, bool showHead)
{
    const float px = position.x;
    const float py = position.y;
    const float barWidth = static_cast<float>(width - 146);
    // Removing the old parts first lets a caller redraw a bar with new values by calling again
    // with the same tag.
    for (int t = tag; t <= tag + 6; ++t) {
        parent->removeChildByTag(t, true);
    }

    SGScale9Sprite* border = nineSliceOrBlank("ui_progress_border.png");
    border->setContentSize(SGSize(barWidth, 6.0f));
    border->setAnchorPoint(SGPoint(0.0f, 0.0f));
    border->setTag(tag + 1);
    border->setPosition(SGPoint(px + 180.0f, py + 8.0f));
    parent->addChild(border, 3);

    std::string caption = text;
    if (showCount) {
        char buffer[256];
        // The format closes a bracket that the text has to open: "Hull (" with 3 of 10 becomes
        // "Hull (3/10)".
        std::snprintf(buffer, sizeof buffer, "%s%d/%d)", text.c_str(), static_cast<int>(value),
                      static_cast<int>(maximum));
        caption = buffer;
    }
    sg::SGLabelBMFont* textLabel = createTextLabel(caption, 0.0f, tag, kHoverBoxBarFont);
    textLabel->setAnchorPoint(SGPoint(1.0f, 0.0f));
    textLabel->setPosition(SGPoint(px + 170.0f, py));
    parent->addChild(textLabel, 6);

    if (!iconFrameName.empty()) {
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrameName.c_str())) {
            icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
            icon->setPosition(SGPoint(px + 184.0f, py - 34.0f));
            icon->setTag(tag + 2);
            parent->addChild(icon, 5);
        }
    }

    // The excess is capped at one full bar. A value of 15 out of 10 leaves 5 over and fills the
    // bar; 30 out of 10 leaves 20, cut to 10.
    int over = static_cast<int>(value - maximum);
    over = std::min(over, static_cast<int>(maximum));
    const int shown = static_cast<int>(std::min(value, maximum));
    // A bar of no maximum is empty: its fill keeps its minimum width.
    const float ratio = maximum != 0.0f ? static_cast<float>(shown) / maximum : 0.0f;
    const int fillWidth = std::max(static_cast<int>(ratio * barWidth), 5);
    // At zero no fill is drawn, while a tiny value still shows the minimum width of 5.
    if (value != 0.0f) {
        SGScale9Sprite* fill = hoverBoxProgressFill(gold ? "ui_progress_gold.png" : "ui_progress_blue.png",
                                            static_cast<float>(fillWidth));
        fill->setTag(tag + 3);
        fill->setPosition(SGPoint(px + 171.0f, py - 1.0f));
        parent->addChild(fill, 5);
    }
    // The excess is drawn in gold from the left over the full bar: 5 over 10 on a bar of 300
    // covers 150. The head then marks the end of the excess instead of the end of the fill.
    if (over > 0 && maximum != 0.0f) {
        const int overWidth = static_cast<int>(static_cast<float>(over) / maximum * barWidth);
        SGScale9Sprite* overflow = hoverBoxProgressFill("ui_progress_gold.png", static_cast<float>(overWidth));
        overflow->setTag(tag + 4);
        overflow->setPosition(SGPoint(px + 171.0f, py - 1.0f));
        parent->addChild(overflow, 5);
        if (showHead) {
            sg::SGSprite* head = spriteOrBlank("ui_progress_head_overflow.png");
            head->setAnchorPoint(SGPoint(0.0f, 0.5f));
            head->setPosition(SGPoint(px + 180.0f + static_cast<float>(overWidth) - 25.0f, py + 11.0f));
            head->setTag(tag + 6);
            parent->addChild(head, 5);
        }
    } else if (showHead) {
        sg::SGSprite* head = spriteOrBlank("ui_progress_head.png");
        head->setAnchorPoint(SGPoint(0.0f, 0.5f));
        head->setPosition(SGPoint(px + 180.0f + static_cast<float>(fillWidth) - 25.0f, py + 11.0f));
        head->setTag(tag + 6);
        parent->addChild(head, 5);
    }

    char percent[32];
    float percentY = py + 8.0f;
    if (maximum == 0.0f) {
        std::snprintf(percent, sizeof percent, "0%%");
    } else {
        // The percentage is not capped, so 15 out of 10 reads 150%.
        std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(value * 100.0f / maximum));
        percentY = py + 14.0f;
    }
    sg::SGLabelBMFont* percentLabel = createTextLabel(percent, 0.0f, tag + 10000, kHoverBoxBarFont);
    percentLabel->setPosition(SGPoint(px + 180.0f + barWidth + 8.0f, percentY));
    percentLabel->setScale(0.8f);
    // Replaces the tag given at creation, so that the removal loop above finds this label.
    percentLabel->setTag(tag + 5);
    percentLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    parent->addChild(percentLabel, 6);
    return textLabel;
}
