// Framed text blocks and caption/value rows of the widget factory.
#include <algorithm>
#include <cstdio>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

// A frameIndex of 9 selects the header look in createTextBlockWithIcons: a centred label on the
// header row picture instead of left-aligned text on a numbered background.
constexpr int kHeaderStyle = 9;
// The two tags are lookup keys as well as labels. In a text block 100 marks the frame and 200 the
// icons, while in a caption/value row 100 marks the caption and 200 the value, which is how
// updateCaptionValueRow finds them again.
constexpr int kFrameTag = 100;
constexpr int kIconTag = 200;

// Index 3 gives "textarea_bg3.png". The buffer has room for the name with any int, so nothing is
// cut off.
std::string framePicture(int frameIndex)
{
    char name[64];
    std::snprintf(name, sizeof name, "textarea_bg%d.png", frameIndex);
    return name;
}

// A caption/value row's lines about its middle: the caption 2.5 points
// above it, the value 1.5 points lower.
float captionLineY(float rowHeight) { return rowHeight * 0.5f + 2.5f; }
// Used both when a row is built and when it is updated, so a new value stays on the same line. A
// 40 point row puts the caption at 22.5 and the value at 21.
float valueLineY(float rowHeight) { return rowHeight * 0.5f + 1.0f; }

// An icon no wider than a quarter of the block (at most 75 points); narrow
// icons keep their size.
struct Icon {
    // Null means there is no icon. Both measures are then 0, so the block reserves no room for it.
    sg::SGSprite* sprite = nullptr;
    int extent = 0;  // scaled width + 12
    int height = 0;  // scaled height + 20
};

Icon makeIcon(const std::string& name, float width)
{
    Icon icon;
    if (name.empty()) {
        return icon;
    }
    icon.sprite = sg::SGSprite::createWithSpriteFrameName(name.c_str());
    if (icon.sprite == nullptr) {
        return icon;
    }
    // The quarter is cut to whole points before the limit applies: width 250 gives 62, width 400
    // gives 75.
    const float cap = static_cast<float>(std::min(static_cast<int>(width * 0.25f), 75));
    const SGSize size = icon.sprite->getContentSize();
    float scale = 1.0f;
    if (size.width > cap) {
        scale = cap / size.width;
        icon.sprite->setScale(scale);
    }
    icon.extent = static_cast<int>(size.width * scale + 12.0f);
    icon.height = static_cast<int>(size.height * scale + 20.0f);
    return icon;
}

}  // namespace

// Icons are measured first, because their extents decide how much width the label gets and where
// it starts. The label's height and the taller icon then set the row height, and the frame is
// sized last.
sg::SGNode* CCGInterfaceBuilder::createTextBlockWithIcons(const char* text, float width, int tag, const char* font,
                                                          int frameIndex, const std::string& firstIcon,
                                                          const std::string& secondIcon)
{
    sg::SGNode* block = sg::SGNode::create();
    int total = 0;
    int secondX = 0;
    int iconH = 0;
    Icon first = makeIcon(firstIcon, width);
    if (first.sprite != nullptr) {
        total = first.extent;
        secondX = first.extent;
        iconH = first.height;
    }
    Icon second = makeIcon(secondIcon, width);
    if (second.sprite != nullptr) {
        total = second.extent + total;
        iconH = std::max(iconH, second.height);
    }

    // With width 300 and icon extents of 62 and 52, the label is given 186 points and, outside the
    // header style, starts at 131.
    sg::SGLabelBMFont* label = createLabel(text, width - static_cast<float>(total), tag, font);
    const float labelHeight = label->getContentSize().height;
    const int textH = static_cast<int>(labelHeight + 20.0f);
    const int rowH = std::max(iconH, textH);
    std::string picture;
    int frameHeight = 0;
    // The header style centres the label across the full block width and keeps the frame at least
    // 26 points high, even for a short line of text.
    if (frameIndex == kHeaderStyle) {
        const int lineBox = static_cast<int>(labelHeight + 4.0f);
        label->setAnchorPoint(SGPoint(0.5f, 0.5f));
        label->setPosition(SGPoint(width * 0.5f, static_cast<float>(std::max(iconH, lineBox) / 2)));
        picture = "ui_table7_headerrow.png";
        frameHeight = std::max(iconH, 26);
    } else {
        label->setAnchorPoint(SGPoint(0.0f, 0.5f));
        label->setPosition(SGPoint(static_cast<float>(total + 17), static_cast<float>(rowH / 2)));
        picture = framePicture(frameIndex);
        frameHeight = rowH;
    }
    SGScale9Sprite* frame = nineSliceOrBlank(picture.c_str());
    // The frame starts at x 5 and is 15 points wider than the text width, so with no icons the
    // text at 17 begins 12 points inside it.
    frame->setContentSize(SGSize(width + 15.0f, static_cast<float>(frameHeight)));
    frame->setAnchorPoint(SGPoint(0.0f, 0.0f));
    frame->setTag(kFrameTag);
    frame->setPosition(SGPoint(5.0f, 0.0f));

    if (first.sprite != nullptr) {
        first.sprite->setPosition(SGPoint(15.0f, static_cast<float>(rowH / 2)));
        first.sprite->setAnchorPoint(SGPoint(0.0f, 0.5f));
        first.sprite->setTag(kIconTag);
        block->addChild(first.sprite, 5);
    }
    if (second.sprite != nullptr) {
        second.sprite->setPosition(SGPoint(static_cast<float>(secondX), static_cast<float>(rowH / 2)));
        second.sprite->setAnchorPoint(SGPoint(0.0f, 0.5f));
        second.sprite->setTag(kIconTag);
        block->addChild(second.sprite, 5);
    }
    // Frame and label share z-order 0, so the frame has to be added first to be drawn behind the
    // text. The icons at 5 lie above both.
    block->addChild(frame, 0);
    block->addChild(label, 0);
    block->setContentSize(frame->getContentSize());
    return block;
}

sg::SGNode* CCGInterfaceBuilder::createTextBlock(const char* text, float width, int tag, const char* font,
                                                 int frameIndex, const std::string& icon)
{
    return createTextBlockWithIcons(text, width, tag, font, frameIndex, icon, "");
}

// The caption is measured first and the value takes what is left. With width 200 and a caption of
// 60 by 20, the value starts at 74 with 126 points, and the row is 40 high when framed or 24 when
// bare.
sg::SGNode* CCGInterfaceBuilder::createCaptionValueRow(const char* caption, const char* value, float width, int tag,
                                                       int frameIndex)
{
    sg::SGNode* row = sg::SGNode::create();
    sg::SGLabelBMFont* captionLabel = createLabel(caption, width, tag, kSmallWhiteFont);
    const SGSize captionSize = captionLabel->getContentSize();
    // A framed row is 20 points taller than its caption, a bare one 4: the
    // labels stand about the row's middle in both, so that a bare row's
    // words stay in its own box and off the row stacked above it.
    const float rowHeight = captionSize.height + (frameIndex > 0 ? 20.0f : 4.0f);
    captionLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    captionLabel->setPosition(SGPoint(12.0f, captionLineY(rowHeight)));
    // This replaces any tag the label already has, so the caller's tag cannot be used to find it.
    // The row's frame is left untagged, so that a search for 100 does not meet it.
    captionLabel->setTag(kFrameTag);

    sg::SGLabelBMFont* valueLabel = createLabel(value, width - (captionSize.width + 14.0f), tag, kSmallBlueFont);
    valueLabel->setAnchorPoint(SGPoint(0.0f, 0.5f));
    valueLabel->setPosition(SGPoint(captionSize.width + 14.0f, valueLineY(rowHeight)));
    valueLabel->setTag(kIconTag);

    if (frameIndex > 0) {
        SGScale9Sprite* frame = nineSliceOrBlank(framePicture(frameIndex).c_str());
        frame->setContentSize(SGSize(width + 20.0f, rowHeight));
        frame->setAnchorPoint(SGPoint(0.0f, 0.0f));
        frame->setPosition(SGPoint(0.0f, 0.0f));
        row->addChild(frame);
    }
    // A bare row reports the same extra 20 points of width as a framed one, so both kinds line up
    // when stacked.
    row->setContentSize(SGSize(width + 20.0f, rowHeight));
    row->addChild(captionLabel);
    row->addChild(valueLabel);
    return row;
}

// The row must not be null. A node without labels under both tags is left unchanged, for example a
// text block, whose tag 100 belongs to its frame.
void CCGInterfaceBuilder::updateCaptionValueRow(sg::SGNode* row, const char* caption, const char* value)
{
    auto* captionLabel = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(kFrameTag));
    auto* valueLabel = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(kIconTag));
    if (captionLabel == nullptr || valueLabel == nullptr) {
        return;
    }
    captionLabel->setString(caption);
    valueLabel->setString(value);
    const SGSize captionSize = captionLabel->getContentSize();
    // The value follows the new caption width: a caption growing from 60 to 80 points moves it
    // from 74 to 94. The height comes from the row, whose size was fixed when it was built.
    valueLabel->setPosition(SGPoint(captionSize.width + 14.0f, valueLineY(row->getContentSize().height)));
}
