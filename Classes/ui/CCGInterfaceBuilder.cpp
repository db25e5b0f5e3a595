/*
 * Makes bitmap-font labels in the game's styles. The create methods choose a font and width and
 * return a label that the caller still has to place, while the add methods go through placeLabel,
 * which also replaces an earlier label with the same tag and attaches the new one to its parent.
 * The add methods differ only in font, anchor, width, scale and z order.
 */
#include "ui/CCGInterfaceBuilder.h"

#include "labels/SGLabelBMFont.h"

using sg::SGPoint;

// The width of 0 is what the variants without a width parameter pass to createLabel.
sg::SGLabelBMFont* CCGInterfaceBuilder::createBodyLabel(const char* text, int tag)
{
    return createLabel(text, 0.0f, tag, kBodyFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createBodyLabelWithWidth(const char* text, float width, int tag)
{
    return createLabel(text, width, tag, kBodyFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createTitleLabel(const char* text, int tag)
{
    return createLabel(text, 0.0f, tag, kTitleFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createTitleLabelWithWidth(const char* text, float width, int tag)
{
    return createLabel(text, width, tag, kTitleFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createNumbersLabel(const char* text, int tag)
{
    return createLabel(text, 0.0f, tag, kNumbersFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createItalicLabel(const char* text, int tag)
{
    return createLabel(text, 0.0f, tag, kItalicFont);
}

// With two arguments the number is taken as the tag; a width needs all three, with the width
// before the tag. The gold and red overloads follow the same rule.
sg::SGLabelBMFont* CCGInterfaceBuilder::createItalicLabel(const char* text, float width, int tag)
{
    return createLabel(text, width, tag, kItalicFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createGoldLabel(const char* text, int tag)
{
    return createLabel(text, 0.0f, tag, kSmallGoldFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createGoldLabel(const char* text, float width, int tag)
{
    return createLabel(text, width, tag, kSmallGoldFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createRedLabel(const char* text, float width, int tag)
{
    return createLabel(text, width, tag, kRedFont);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::createRedLabel(const char* text, int tag)
{
    return createLabel(text, 0.0f, tag, kRedFont);
}

// Lets a screen refresh a text by calling again with the same tag: a second call with tag 7
// removes the first label and adds the new one. The removal comes first, so if createLabel gives
// null, the old label is gone and the parent gets none. The parent must not be null.
sg::SGLabelBMFont* CCGInterfaceBuilder::placeLabel(const char* text, int tag, sg::SGNode* parent, SGPoint position,
                                                   float width, const char* font, SGPoint anchor, float scale,
                                                   int zOrder)
{
    // A tag of -1 means untagged, so nothing is replaced and repeated calls add one label after
    // another.
    if (tag != -1) {
        parent->removeChildByTag(tag, true);
    }
    sg::SGLabelBMFont* label = createLabel(text, width, tag, font);
    if (label == nullptr) {
        return nullptr;
    }
    label->setPosition(position);
    label->setAnchorPoint(anchor);
    if (scale != 1.0f) {
        label->setScale(scale);
    }
    parent->addChild(label, zOrder);
    return label;
}

sg::SGLabelBMFont* CCGInterfaceBuilder::addTitleLabel(const char* text, int tag, sg::SGNode* parent,
                                                      SGPoint position)
{
    // Titles go in at z order 2, above the other add methods' labels, which use 0.
    return placeLabel(text, tag, parent, position, 0.0f, kTitleFont, SGPoint(0.0f, 0.0f), 1.0f, 2);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::addBodyLabel(const char* text, int tag, sg::SGNode* parent,
                                                     SGPoint position)
{
    return placeLabel(text, tag, parent, position, 0.0f, kBodyFont, SGPoint(0.0f, 0.0f), 1.0f, 0);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::addWrappedBodyLabel(const char* text, int tag, sg::SGNode* parent,
                                                            SGPoint position, float width)
{
    // The anchor is the top left corner, so wrapped text grows downwards from the position.
    // addWrappedGoldLabel anchors at the bottom left, so there more lines grow upwards.
    return placeLabel(text, tag, parent, position, width, kBodyFont, SGPoint(0.0f, 1.0f), 1.0f, 0);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::addGoldLabel(const char* text, int tag, sg::SGNode* parent,
                                                     SGPoint position)
{
    return placeLabel(text, tag, parent, position, 0.0f, kSmallGoldFont, SGPoint(0.0f, 0.0f), 1.0f, 0);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::addWrappedGoldLabel(const char* text, int tag, sg::SGNode* parent,
                                                            SGPoint position, float width)
{
    return placeLabel(text, tag, parent, position, width, kSmallGoldFont, SGPoint(0.0f, 0.0f), 1.0f, 0);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::addScaledCentredLabel(const char* text, int tag, sg::SGNode* parent,
                                                              SGPoint position, float scale)
{
    // Centred across only: the position marks the middle of the label's bottom edge, and scaling
    // keeps that point fixed.
    return placeLabel(text, tag, parent, position, 0.0f, kBodyFont, SGPoint(0.5f, 0.0f), scale, 0);
}

sg::SGLabelBMFont* CCGInterfaceBuilder::addCentredLabel(const char* text, int tag, sg::SGNode* parent,
                                                        SGPoint position)
{
    return placeLabel(text, tag, parent, position, 0.0f, kBodyFont, SGPoint(0.5f, 0.0f), 1.0f, 0);
}

// Wraps the label in a node with a content size, so it can be laid out as a block. The tag goes to
// the label and not to the block, so look it up among the block's children.
sg::SGNode* CCGInterfaceBuilder::createCentredLabelBlock(const char* text, int tag, const char* font, int width)
{
    sg::SGNode* block = sg::SGNode::create();
    sg::SGLabelBMFont* label = createLabel(text, static_cast<float>(width), tag, font);
    label->setPosition(SGPoint(static_cast<float>(width / 2), 0.0f));
    label->setAnchorPoint(SGPoint(0.5f, 0.0f));
    block->addChild(label);
    // The label stands on the block's bottom edge, so the extra 6 is space above it: a label 40
    // high in a width of 300 gives a block of 300 by 46 with the text centred at x 150.
    block->setContentSize(sg::SGSize(static_cast<float>(width), label->getContentSize().height + 6.0f));
    return block;
}
