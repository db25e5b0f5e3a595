// Row backgrounds, table headers, table views and the table and grid windows.
#include <algorithm>

#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVEGridView.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;
using sg::extension::SGTableView;

namespace {

// Makes the nine-patch backgrounds of list rows, the table views that show them, and whole windows
// with a table or a grid inside. The row functions differ in picture, size and tag and share one
// helper that does the work. A window is built in steps: the decoration at the top goes into the
// parent, the view is made to fit between the top and bottom bands, and the bottom pieces follow.
// The decoration is added to the parent directly, but the table or grid is returned for the caller
// to add.
constexpr int kRowTag = 9986;
constexpr int kRowSelectTag = 9987;
// The gold pieces have tags of their own, so a cell can hold a simple and a gold pair together and
// show one or the other. The simple, split and header pieces share kRowTag, so two of those in one
// cell could not be told apart by tag.
constexpr int kGoldRowTag = 9990;
constexpr int kGoldRowSelectTag = 9991;
// These two come from the builder's class, so code outside can find the title and its box by the
// same tags.
constexpr int kTitleBoxTag = CCGInterfaceBuilder::kWindowTitleBoxTag;
constexpr int kTitleTag = CCGInterfaceBuilder::kWindowTitleTag;

// One nine-patch of a row, made in the order the list screens rely on.
SGScale9Sprite* rowPiece(const char* frame, SGSize size, SGPoint position, int tag, const bool* visible,
                         const sg::SGRect* insets = nullptr)
{
    // Without insets the nine-patch picks its own division of the picture; with them, the given
    // rectangle is the part that stretches and the borders around it keep their size.
    SGScale9Sprite* piece = insets != nullptr ? SGScale9Sprite::createWithSpriteFrameName(frame, *insets)
                                              : SGScale9Sprite::createWithSpriteFrameName(frame);
    piece->setContentSize(size);
    piece->setAnchorPoint(SGPoint(0.0f, 0.0f));
    piece->setPosition(position);
    // A null pointer means the caller has no wish, and the piece keeps the visibility it was
    // created with. The header and the split background use this.
    if (visible != nullptr) {
        piece->setVisible(*visible);
    }
    piece->setTag(tag);
    return piece;
}

// The rectangle is x, y, width and height of the stretching middle, not four margins: here it runs
// from 12 to 62 on both axes.
const sg::SGRect kHighlightInsets(12.0f, 12.0f, 50.0f, 50.0f);
const sg::SGRect kStripInsets(184.0f, 33.0f, 6.0f, 10.0f);

// Gives a new piece on each call, since a node can have just one parent and a window needs four of
// these.
SGScale9Sprite* strip()
{
    return nineSliceOrBlank("ui_table6_header.png", kStripInsets);
}

}  // namespace

// The piece is 10 lower than the row and starts at its bottom, so a row of 60 shows 50 and leaves
// a gap of 10 below the next row up. The select and gold versions use the same size and must match
// it to cover each other.
SGScale9Sprite* CCGInterfaceBuilder::createSimpleRowBackground(int width, int height, bool visible)
{
    return rowPiece("table_row_simple.png", SGSize(width, height - 10), SGPoint(), kRowTag, &visible);
}

// Has the same place and size as the simple background but another tag, so a cell can hold both
// and switch the selection by visibility.
SGScale9Sprite* CCGInterfaceBuilder::createSimpleRowSelect(int width, int height, bool visible)
{
    return rowPiece("table_row_simple_select.png", SGSize(width, height - 10), SGPoint(), kRowSelectTag, &visible);
}

SGScale9Sprite* CCGInterfaceBuilder::createGoldRowBackground(int width, int height, bool visible)
{
    return rowPiece("table_row_gold.png", SGSize(width, height - 10), SGPoint(), kGoldRowTag, &visible);
}

SGScale9Sprite* CCGInterfaceBuilder::createGoldRowSelect(int width, int height, bool visible)
{
    return rowPiece("table_row_gold_select.png", SGSize(width, height - 10), SGPoint(), kGoldRowSelectTag, &visible);
}

SGScale9Sprite* CCGInterfaceBuilder::createTableHeader(int width, int height)
{
    return rowPiece("ui_table5_header.png", SGSize(width, height - 10), SGPoint(), kRowTag, nullptr);
}

// Leaves a margin of 2 on all four sides: the size shrinks by 4 and the position moves in by 2.
// The two numbers have to change together to keep the piece centred.
SGScale9Sprite* CCGInterfaceBuilder::createSplitRowBackground(int width, int height)
{
    return rowPiece("table_row_split_60.png", SGSize(width - 4, height - 4), SGPoint(2, 2), kRowTag, nullptr);
}

// Reaches 8 beyond the cell on each side so that the glow surrounds the row. A cell of 600x60 gets
// a piece of 616x76, from (-8, -8) to (608, 68).
SGScale9Sprite* CCGInterfaceBuilder::createSplitRowHighlight(int width, int height, bool visible)
{
    return rowPiece("table_row_split_60_highlight.png", SGSize(width + 16, height + 16), SGPoint(-8, -8),
                    kRowSelectTag, &visible, &kHighlightInsets);
}

SGScale9Sprite* CCGInterfaceBuilder::createTable8Highlight(int width, int height, bool visible)
{
    return rowPiece("ui_table8_highlight.png", SGSize(width + 16, height + 16), SGPoint(-8, -8), kRowSelectTag,
                    &visible, &kHighlightInsets);
}

sg::SGSprite* CCGInterfaceBuilder::createRowRightBox(int width, int height)
{
    sg::SGSprite* box = spriteOrBlank("table_row_rightbox.png");
    // Anchored at its lower right corner, so the box keeps its own width and grows leftwards from
    // 2 inside the row's right edge.
    box->setAnchorPoint(SGPoint(1.0f, 0.0f));
    box->setPosition(SGPoint(static_cast<float>(width - 2), 3.0f));
    return box;
}

// Sets up a vertical table whose first row is at the top. Position and parent are left to the
// caller.
SGTableView* CCGInterfaceBuilder::createTableView(sg::extension::SGTableViewDataSource* dataSource,
                                                  const SGSize& viewSize,
                                                  sg::extension::SGTableViewDelegate* delegate)
{
    SGTableView* table = SGTableView::create(dataSource, viewSize);
    table->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    table->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    table->setDelegate(delegate);
    return table;
}

SGTableView* CCGInterfaceBuilder::createInsetTableView(sg::extension::SGTableViewDataSource* dataSource,
                                                       const SGSize& panelSize,
                                                       sg::extension::SGTableViewDelegate* delegate)
{
    // Takes 64 off at the bottom and 64 at the top: a panel 720 high gives a view of 592, from 64
    // to 656. The 128 here is twice the y position below, so the two belong together.
    SGTableView* table = createTableView(dataSource, SGSize(panelSize.width, panelSize.height - 128.0f), delegate);
    table->setPosition(SGPoint(20.0f, 64.0f));
    return table;
}

// The decoration the table and grid windows share: the tiled background, the
// title, the title box, the header boxes beside it and the top strips.
static float decorateWindow(CCGInterfaceBuilder& builder, const SGSize& screen, sg::SGNode* parent,
                            const SGSize& rightBoxSize, const SGSize& leftBoxSize, const SGSize& centerBoxSize,
                            const std::string& title, bool grid)
{
    const float w = screen.width;
    const float h = screen.height;
    if (sg::SGSprite* background = builder.createTiledSprite(w, h, "tiles/scene_bg_grid.png")) {
        background->setPosition(SGPoint(0.0f, 0.0f));
        background->setAnchorPoint(SGPoint(0.0f, 0.0f));
        parent->addChild(background, -1);
    }

    SGScale9Sprite* titleBox = nineSliceOrBlank("ui_table6_titlebox.png");
    SGScale9Sprite* leftBox = nineSliceOrBlank("ui_table6_headerbox.png");
    SGScale9Sprite* rightBox = nineSliceOrBlank("ui_table6_headerbox.png");
    // A negative scale mirrors a piece about its anchor point. That is why the right-hand pieces
    // below have anchors that look reversed: this box is anchored at its right edge yet extends to
    // the right of its position.
    rightBox->setScaleX(-1.0f);
    SGScale9Sprite* leftStrip = strip();
    SGScale9Sprite* rightStrip = strip();
    rightStrip->setScaleX(-1.0f);

    // The label comes first because its measured width decides the title box, and through it the
    // places of the header boxes and strips. Changing the text later does not move them.
    sg::SGLabelBMFont* label = builder.createLabel(title.c_str(), -1.0f, kTitleTag, CCGInterfaceBuilder::kTitleFont);
    label->setPosition(SGPoint(w * 0.5f, h - 30.0f));
    label->setAnchorPoint(SGPoint(0.5f, 0.5f));
    parent->addChild(label, 2);

    // Adds 135 around the text, cuts to a whole number and keeps at least 255: a label 200.5 wide
    // gives 335, while one of 100 gives 235 and so 255.
    const float titleWidth = static_cast<float>(std::max(static_cast<int>(label->getContentSize().width + 135.0f), 255));
    titleBox->setContentSize(SGSize(titleWidth, titleBox->getContentSize().height));
    titleBox->setAnchorPoint(SGPoint(0.5f, 1.0f));
    titleBox->setPosition(SGPoint(w * 0.5f, h));
    titleBox->setTag(kTitleBoxTag);
    parent->addChild(titleBox, 1);

    leftBox->setContentSize(leftBoxSize);
    leftBox->setPosition(SGPoint(w * 0.5f - titleWidth * 0.5f, h));
    leftBox->setAnchorPoint(SGPoint(1.0f, 1.0f));
    // The header boxes lie lower in the grid window than in the table window, where they are drawn
    // above the title box and strips.
    parent->addChild(leftBox, grid ? 0 : 2);
    rightBox->setContentSize(rightBoxSize);
    rightBox->setPosition(SGPoint(w * 0.5f + titleWidth * 0.5f, h));
    rightBox->setAnchorPoint(SGPoint(1.0f, 1.0f));
    parent->addChild(rightBox, grid ? 1 : 2);

    // What remains from the screen edge to the left box, cut to a whole number: 1280 wide with a
    // title of 335 and a box of 200 gives 272. Both strips take this width.
    const float stripWidth = static_cast<float>(static_cast<int>(w * 0.5f - titleWidth * 0.5f - leftBoxSize.width));
    leftStrip->setContentSize(SGSize(stripWidth, leftStrip->getContentSize().height));
    leftStrip->setPosition(SGPoint(0.0f, h));
    leftStrip->setAnchorPoint(SGPoint(0.0f, 1.0f));
    parent->addChild(leftStrip, 1);
    rightStrip->setContentSize(SGSize(stripWidth, rightStrip->getContentSize().height));
    rightStrip->setPosition(SGPoint(w, h));
    // Mirrored, this strip extends left from the screen's right edge, although it is anchored at
    // its left side.
    rightStrip->setAnchorPoint(SGPoint(0.0f, 1.0f));
    parent->addChild(rightStrip, 1);
    return titleWidth;
}

// The centre box (when it has a width) and the two bottom strips.
static void addWindowBottom(sg::SGNode* parent, const SGSize& screen, const SGSize& centerBoxSize, bool grid)
{
    const float w = screen.width;
    const float cw = centerBoxSize.width;
    // A width of zero leaves out the centre box, and the two strips then meet in the middle.
    // Otherwise the box hangs down from y 64.
    if (cw > 0.0f) {
        SGScale9Sprite* centre =
            SGScale9Sprite::createWithSpriteFrameName(grid ? "ui_table6_headerbox.png" : "ui_table6_centerbox.png");
        centre->setContentSize(centerBoxSize);
        centre->setPosition(SGPoint(w * 0.5f, 64.0f));
        centre->setAnchorPoint(SGPoint(0.5f, 1.0f));
        parent->addChild(centre, 1);
    }
    SGScale9Sprite* mirrored = strip();
    SGScale9Sprite* plain = strip();
    for (SGScale9Sprite* bottom : {mirrored, plain}) {
        bottom->setScaleY(-1.0f);
        // Each strip ends 120 short of the screen's edge. For 1280 and a centre box of 200 the
        // width is 420: the plain one runs from 540 left to 120, the mirrored one from 740 right
        // to 1160. Flipped vertically about their lower edge, both extend down from y 72.
        bottom->setContentSize(SGSize((w * 0.5f - 120.0f) - cw * 0.5f, bottom->getContentSize().height));
        bottom->setAnchorPoint(SGPoint(1.0f, 0.0f));
    }
    mirrored->setScaleX(-1.0f);
    mirrored->setPosition(SGPoint(w * 0.5f + cw * 0.5f, 72.0f));
    plain->setPosition(SGPoint(w * 0.5f - cw * 0.5f, 72.0f));
    parent->addChild(mirrored, 1);
    parent->addChild(plain, 1);
}

SGTableView* CCGInterfaceBuilder::createTableWindow(const SGSize& screenSize, sg::SGNode* parent,
                                                    sg::extension::SGTableViewDataSource* dataSource,
                                                    sg::extension::SGTableViewDelegate* delegate,
                                                    const SGSize& rightBoxSize, const SGSize& leftBoxSize,
                                                    const SGSize& centerBoxSize, SGSize& viewSize, std::string title)
{
    decorateWindow(*this, screenSize, parent, rightBoxSize, leftBoxSize, centerBoxSize, title, false);
    // viewSize is also a result: when both sides are zero it becomes the screen size, and the
    // caller sees that. If just one side is zero, the size is used as given.
    if (viewSize.width == 0.0f && viewSize.height == 0.0f) {
        viewSize = screenSize;
    }
    // Together with the position at y 60 this leaves 60 at the bottom and 58 at the top of the
    // view area: 720 gives a table of 602, from 60 to 662.
    SGTableView* table = SGTableView::create(dataSource, SGSize(viewSize.width, viewSize.height - 118.0f));
    table->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    table->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    table->setPosition(SGPoint(0.0f, 60.0f));
    table->setDelegate(delegate);
    addWindowBottom(parent, screenSize, centerBoxSize, false);
    return table;
}

KVEGridView* CCGInterfaceBuilder::createGridWindow(const SGSize& screenSize, sg::SGNode* parent,
                                                   KVEGridViewDataSource* dataSource, KVEGridViewDelegate* delegate,
                                                   const SGSize& cellSize, const SGSize& rightBoxSize,
                                                   const SGSize& leftBoxSize, const SGSize& centerBoxSize,
                                                   SGSize& viewSize, std::string title)
{
    decorateWindow(*this, screenSize, parent, rightBoxSize, leftBoxSize, centerBoxSize, title, true);
    if (viewSize.width == 0.0f && viewSize.height == 0.0f) {
        viewSize = screenSize;
    }
    // Counts the whole columns that fit, and avoids a division by zero for a cell without width. A
    // view of 1280 with cells of 300 gives 4.
    const int columns = cellSize.width > 0.0f ? static_cast<int>(viewSize.width / cellSize.width) : 0;
    KVEGridView* grid =
        KVEGridView::create(dataSource, columns, SGSize(viewSize.width, viewSize.height - 118.0f), cellSize, 5, 0);
    grid->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    grid->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    // Shares the unused width equally between both sides: 4 columns of 300 in 1280 leave 80, so
    // the grid starts at x 40.
    grid->setPosition(SGPoint((viewSize.width - static_cast<float>(columns) * cellSize.width) * 0.5f, 60.0f));
    grid->setDelegate(delegate);
    addWindowBottom(parent, screenSize, centerBoxSize, true);
    return grid;
}
