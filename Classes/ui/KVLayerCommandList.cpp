/*
 * Builds and runs a decision screen: a framed panel, a row of tabs and an orders table whose rows
 * run a command or use a talent. initCommandList builds the node tree from the layer's size and
 * reads tabItems, so the tab items must be set before it. It puts in an empty row list, so rows
 * and rowCount are filled afterwards and followed by reloadCommandRows. The table then asks this
 * object for sizes and cells, and a touch goes through tableCellTouched to runCommand or
 * useTalent. currentTab decides which page switchTab hides, what Back does and where key releases
 * go.
 */
#include "ui/KVLayerCommandList.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/SGHeld.h"
#include "db/gamedb/KVESavepoint.h"
#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVETalentModel.h"
#include "nodes/SGTransitionScene.h"
#include "sprites/SGSprite.h"
#include "ui/KV2HoverLayer.h"
#include "models/KVEGenericTableItem.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGRect;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace {

// The value2 of a row that runs a command. With another value the touch is taken as a talent row,
// and value3 is its index into talents.
constexpr int kCommandRow = 1;
// Duration of the fade that Back starts on the orders tab, in seconds.
constexpr float kLeaveSeconds = 0.17f;
// Opacity out of 255 for the marker of a row whose talent mark is -1, a little over a third of
// full strength.
constexpr unsigned char kDimmedMarker = 92;

// Makes a nine-slice sprite placed by its bottom-left corner. With the anchor at (0, 0), position
// and size can be read directly as a rectangle in the parent's coordinates.
SGScale9Sprite* frame(const char* name, const SGRect& insets, SGPoint position, SGSize size)
{
    SGScale9Sprite* sprite = nineSliceOrBlank(name, insets);
    sprite->setPosition(position);
    sprite->setAnchorPoint(SGPoint(0.0f, 0.0f));
    sprite->setContentSize(size);
    return sprite;
}

// Whether the director is about to change scenes or is fading between two.
bool sceneChangeUnderway()
{
    // Both states have to be asked. A requested scene waits as the next scene before the switch,
    // and while a fade lasts the transition is itself the running scene.
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    return director->getNextScene() != nullptr ||
           dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr;
}

}  // namespace

// The cell comes back autoreleased, so a caller that wants to keep it past the current pool must
// have it retained, as a parent does with its children.
KVLayerCommandListCell* KVLayerCommandListCell::create()
{
    auto* cell = new KVLayerCommandListCell();
    cell->autorelease();
    return cell;
}

KVLayerCommandList::KVLayerCommandList() = default;

// Releases just the three arrays the setters below retain. The node pointers are plain references
// for which this class takes no count of its own.
KVLayerCommandList::~KVLayerCommandList()
{
    SG_SAFE_RELEASE(talents);
    SG_SAFE_RELEASE(tabItems);
    SG_SAFE_RELEASE(rows);
}

// The new list is retained before the old one is released, so that passing in the list already
// held can't destroy it in between. Null is accepted. The table isn't reloaded here, and rowCount
// has to be set separately.
void KVLayerCommandList::setRows(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(rows);
    rows = list;
}

// Talent rows refer to this list by position through value3, so a list that is reordered or
// replaced needs its rows rebuilt as well.
void KVLayerCommandList::setTalents(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(talents);
    talents = list;
}

// initCommandList reads this list once to make the buttons, so a list set later doesn't change the
// tabs on screen.
void KVLayerCommandList::setTabItems(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(tabItems);
    tabItems = list;
}

// Needs the layer's final content size, because every measure below derives from it and nothing
// here lays the panel out again. It must run before switchTab, which uses tabMenu, ordersPage and
// hoverLayer directly.
void KVLayerCommandList::initCommandList(std::string title)
{
    const SGSize content = getContentSize();
    layerWidth = static_cast<int>(content.width);
    layerHeight = static_cast<int>(content.height);
    const int w = layerWidth;
    const int h = layerHeight;

    hoverLayer = KV2HoverLayer::create();
    // The high order keeps hovers above the panel and the tiles, which are added to this layer at
    // the default order.
    addChild(hoverLayer, 1000);
    panelLayer = sg::SGLayer::create();

    // The width has a ceiling and the height a floor. A layer of 1280 by 720 gives a panel of 1210
    // by 640, and 1920 by 1080 gives 1520 by 1000. Below a layer height of 700 the panel stays 620
    // high.
    const int W = std::min(w - 70, 1520);
    const int H = std::max(h - 80, 620);
    const auto fw = static_cast<float>(W);
    const auto fh = static_cast<float>(H);
    panelSize = SGPoint(fw, fh);

    panelLayer->addChild(
        frame("ui_table4_body.png", SGRect(145.0f, 110.0f, 10.0f, 10.0f), SGPoint(5.0f, 0.0f), SGSize(fw, fh - 24.0f)));
    SGScale9Sprite* top = nineSliceOrBlank("ui_table4_top.png", SGRect(193.0f, 30.0f, 5.0f, 10.0f));
    top->setPosition(SGPoint(3.0f, fh - 54.0f));
    top->setAnchorPoint(SGPoint(0.0f, 0.0f));
    // Only the width is stretched. The height is read back from the sprite so that the strip keeps
    // the height of its own image.
    top->setContentSize(SGSize(fw + 6.0f, top->getContentSize().height));
    panelLayer->addChild(top);

    sg::SGLabelBMFont* titleLabel = createLabel(title.c_str(), -1.0f, -1, kOptionTitleFont);
    titleLabel->setPosition(SGPoint(static_cast<float>(W / 2), fh - 8.0f));
    titleLabel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    titleLabel->setTag(kTitleTag);
    panelLayer->addChild(titleLabel, 5);

    // The box is made after the label because its width is the label's measured width plus 100. A
    // title changed later through kTitleTag would leave the box at its old width. The label's
    // order of 5 keeps it in front of the box.
    SGScale9Sprite* titleBox =
        SGScale9Sprite::createWithSpriteFrameName("ui_table4_titlebox.png", SGRect(100.0f, 30.0f, 50.0f, 10.0f));
    titleBox->setPosition(SGPoint(static_cast<float>(W / 2), fh - 44.0f));
    titleBox->setAnchorPoint(SGPoint(0.5f, 0.0f));
    titleBox->setContentSize(
        SGSize(titleLabel->getContentSize().width + 100.0f, titleBox->getContentSize().height));
    panelLayer->addChild(titleBox);

    panelLayer->addChild(frame("ui_table4_inner.png", SGRect(125.0f, 110.0f, 40.0f, 10.0f), SGPoint(24.0f, 46.0f),
                               SGSize(fw - 38.0f, fh - 179.0f)));

    // The table area lies inside the inner frame, 6 in from its left, bottom and top and 12 in
    // from its right. For a panel of 1210 by 640 the frame measures 1172 by 461 and the table area
    // 1154 by 449.
    tableOrigin = SGPoint(30.0f, 52.0f);
    tableSize = SGPoint(fw - 56.0f, fh - 191.0f);

    // Both pages start at the table area's corner, so their children use coordinates relative to
    // that area, and changing tabs is a matter of visibility.
    ordersPage = sg::SGNode::create();
    ordersPage->setPosition(tableOrigin);
    ordersPage->setAnchorPoint(SGPoint(0.0f, 0.0f));
    panelLayer->addChild(ordersPage);
    tabPage = sg::SGNode::create();
    tabPage->setPosition(tableOrigin);
    tabPage->setAnchorPoint(SGPoint(0.0f, 0.0f));
    panelLayer->addChild(tabPage);

    sg::SGArray* buttons = sg::SGArray::create();
    // A null list gives an empty menu. An entry that isn't a KVEGenericTableItem ends the row of
    // tabs there, and those made before it stay.
    for (unsigned int i = 0; tabItems != nullptr && i < tabItems->count(); ++i) {
        auto* item = dynamic_cast<KVEGenericTableItem*>(tabItems->objectAtIndex(i));
        if (item == nullptr) {
            break;
        }
        const std::string base = item->getIcon();
        sg::SGMenuItemSprite* button =
            createButtonWithHover(base.c_str(), this, menu_selector(KVLayerCommandList::onTabButton), this,
                                  item->getTitle(), item->getBody(), "");
        // The tab id travels as the button's tag: switchTab reads it from the sender, and
        // showTabOverlay finds the button by it.
        button->setTag(item->getValue2());
        char name[256];
        std::snprintf(name, sizeof name, "%s_selected.png", base.c_str());
        sg::SGSprite* overlay = sg::SGSprite::createWithSpriteFrameName(name);
        // The "_selected" image is laid over the button's normal image and starts visible on the
        // orders tab alone, in step with the initial currentTab. A tab without such a frame just
        // has no overlay, which showTabOverlay allows for.
        if (overlay != nullptr) {
            overlay->setTag(kTabOverlayTag);
            overlay->setAnchorPoint(SGPoint(0.0f, 0.0f));
            overlay->setVisible(item->getValue2() == kOrdersTab);
            button->getNormalImage()->addChild(overlay);
        }
        // Kept so that Back on another tab can go through switchTab as if this button had been
        // pressed.
        if (item->getValue2() == kOrdersTab) {
            ordersTabButton = button;
        }
        buttons->addObject(button);
    }
    tabMenu = sg::SGMenu::createWithArray(buttons);
    tabMenu->alignItemsHorizontallyWithPadding(0.0f);
    tabMenu->setPosition(SGPoint(static_cast<float>(W / 2), fh - 94.0f));
    panelLayer->addChild(tabMenu);

    // Twelve is added to the height before centring, so the panel sits 6 below the exact middle.
    // With 720 and a panel 640 high, y is (720 - 652) / 2 = 34 where plain centring would give 40.
    panelLayer->setPosition(
        SGPoint(static_cast<float>((w - W) / 2), (content.height - (fh + 12.0f)) * 0.5f));

    // The two bands hang from opposite corners, the left one mirrored. A band whose sprite can't
    // be made is left out.
    if (sg::SGSprite* right = createTiledSprite(256.0f, content.height, "tiles/tiler_hex.png")) {
        right->setAnchorPoint(SGPoint(1.0f, 1.0f));
        right->setPosition(SGPoint(content.width, content.height));
        addChild(right);
    }
    if (sg::SGSprite* left = createTiledSprite(256.0f, content.height, "tiles/tiler_hex.png")) {
        left->setAnchorPoint(SGPoint(0.0f, 0.0f));
        left->setPosition(SGPoint(0.0f, 0.0f));
        left->setFlipX(true);
        addChild(left);
    }
    // Added after the bands at the same order, so the panel draws over them.
    addChild(panelLayer);

    SGScale9Sprite* tableBox = nineSliceOrBlank("ui_textarea_1.png");
    tableBox->setPosition(SGPoint(0.0f, 0.0f));
    tableBox->setAnchorPoint(SGPoint(0.0f, 0.0f));
    // The 168 left free at the top holds the prompt and its box. For a table area 449 high this
    // box ends at 281, the prompt is centred at 299, and the prompt box runs from 311 to 441.
    tableBox->setContentSize(SGSize(tableSize.x, tableSize.y - 168.0f));
    ordersPage->addChild(tableBox);

    // The row list, count and sizes must stand before the table loads, since it asks this object
    // for them. Rows set before this call are dropped here.
    setRows(sg::SGArray::create());
    rowCount = 0;
    rowHeight = kRowHeight;
    // The rows fill the table view exactly, so that their right-aligned
    // notes end inside it.
    rowWidth = static_cast<int>(tableSize.x - 10.0f);

    tableView = createInsetTableView(this, SGSize(tableSize.x - 10.0f, tableSize.y - 44.0f), this);
    tableView->setPosition(SGPoint(5.0f, 4.0f));
    ordersPage->addChild(tableView, 5);
    reloadCommandRows();

    sg::SGLabelBMFont* prompt = createLabel(kPrompt, -1.0f, -1, "fonts/font_kv2_yellow.fnt");
    prompt->setPosition(SGPoint(panelSize.x * 0.5f, tableSize.y - 150.0f));
    prompt->setAnchorPoint(SGPoint(0.5f, 0.5f));
    ordersPage->addChild(prompt);

    SGScale9Sprite* promptBox = nineSliceOrBlank("ui_textarea_1.png");
    promptBox->setPosition(SGPoint(0.0f, tableBox->getContentSize().height + 30.0f));
    promptBox->setAnchorPoint(SGPoint(0.0f, 0.0f));
    promptBox->setContentSize(SGSize(tableSize.x, 130.0f));
    ordersPage->addChild(promptBox);
}

// Finds the button by its tab id and shows or hides its overlay. An unknown tab, or a button
// without an overlay, is passed over silently.
void KVLayerCommandList::showTabOverlay(int tab, bool shown)
{
    auto* button = dynamic_cast<sg::SGMenuItemSprite*>(tabMenu->getChildByTag(tab));
    if (button == nullptr) {
        return;
    }
    if (sg::SGNode* overlay = button->getNormalImage()->getChildByTag(kTabOverlayTag)) {
        overlay->setVisible(shown);
    }
}

// Hides the page being left and then hands over to showTab. The orders page and the hover layer
// are only ever hidden here, so showTab has to bring them back for the orders tab.
void KVLayerCommandList::switchTab(sg::SGObject* sender)
{
    playSoundEffect(1, false);
    auto* node = dynamic_cast<sg::SGNode*>(sender);
    // A sender that isn't a node counts as the orders tab.
    const int tab = node != nullptr ? node->getTag() : kOrdersTab;
    // The old overlay goes off before the new one comes on, so pressing the tab already open
    // leaves it lit.
    showTabOverlay(currentTab, false);
    showTabOverlay(tab, true);
    if (currentTab == kOrdersTab) {
        ordersPage->setVisible(false);
        hoverLayer->setVisible(false);
    } else {
        // The page's nodes are destroyed on leaving, so showTab has to build a tab's contents anew
        // each time it is opened.
        tabPage->removeAllChildrenWithCleanup(true);
        tabPage->setVisible(false);
        // The scroll view hangs on this layer and not on tabPage, so it needs hiding by itself. It
        // is kept for the next page.
        if (hasScrollView && scrollView != nullptr) {
            scrollView->setVisible(false);
        }
    }
    // Set before showTab, so that an override asking for the current tab gets the new one.
    currentTab = tab;
    showTab(tab);
}

// The page returned has no parent yet: fill it with the addReport methods, then pass it to
// finishReport, which puts it on screen.
KVELinearLayer* KVLayerCommandList::startReport()
{
    reportLines.clear();
    if (tabPage != nullptr) {
        tabPage->removeAllChildrenWithCleanup(true);
        if (auto* background = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_textarea_1.png")) {
            background->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
            background->setPosition(sg::SGPoint(0.0f, 0.0f));
            background->setContentSize(sg::SGSize(tableSize.x, tableSize.y - 8.0f));
            tabPage->addChild(background);
        }
        tabPage->setVisible(true);
    }
    return KVELinearLayer::create();
}

void KVLayerCommandList::addReportHeader(KVELinearLayer* page, const std::string& text)
{
    addReportLine(page, text, "fonts/font_kv2_modal_title.fnt");
}

// The text is recorded in reportLines even when no label can be made for it, so the record follows
// the calls made rather than the labels drawn.
void KVLayerCommandList::addReportLine(KVELinearLayer* page, const std::string& text, const char* font)
{
    reportLines.push_back(text);
    // Must equal the view width that showPageInScrollView works out, or lines would wrap at a
    // width other than the one shown. A table area 1154 wide gives 1134 in both.
    const auto width = static_cast<float>(static_cast<int>(tableSize.x - 20.0f));
    if (sg::SGLabelBMFont* label =
            createLabel(text.c_str(), width, -1, font != nullptr ? font : "fonts/kv2_body_small_white.fnt")) {
        page->addNode(label);
    }
}

void KVLayerCommandList::finishReport(KVELinearLayer* page) { showPageInScrollView(page); }

// The first call creates the scroll view, and later ones empty and resize the same one, as told by
// hasScrollView. Fill the page before calling, because its height is measured once here.
void KVLayerCommandList::showPageInScrollView(KVELinearLayer* page)
{
    const float width = static_cast<float>(static_cast<int>(tableSize.x - 20.0f));
    const auto pageHeight = static_cast<float>(page->getTotalHeight());
    // The content's bottom is at 0, so this puts the page's origin on the content's top edge.
    page->setPosition(SGPoint(0.0f, pageHeight));
    const SGPoint panel = panelLayer->getPosition();
    // The scroll view is a child of this layer while tableOrigin is measured inside the panel, so
    // the panel's position is added. A panel at (35, 34) gives (75, 86).
    const SGPoint position(tableOrigin.x + 10.0f + panel.x, tableOrigin.y + panel.y);
    const SGSize viewSize(width, tableSize.y - 10.0f);
    const SGSize contentSize(width, pageHeight);
    if (hasScrollView) {
        scrollContent->removeAllChildrenWithCleanup(true);
        scrollContent->addChild(page);
        resetScrollView(scrollContent, position, viewSize, contentSize);
    } else {
        scrollContent = sg::SGLayer::create();
        scrollContent->addChild(page);
        createScrollView(scrollContent, position, this, viewSize, contentSize);
        hasScrollView = true;
    }
    // switchTab may have hidden the view when the last page was left.
    if (scrollView != nullptr) {
        scrollView->setVisible(true);
    }
}

SGSize KVLayerCommandList::cellSizeForTable(sg::extension::SGTableView* /*table*/)
{
    return SGSize(static_cast<float>(rowWidth), static_cast<float>(rowHeight));
}

// Takes the smaller of rowCount and the list's length, so the table can't ask for an entry past
// the end. A count of 5 over 3 entries gives 3, and a negative count gives 0.
unsigned int KVLayerCommandList::numberOfCellsInTableView(sg::extension::SGTableView* /*table*/)
{
    const unsigned int available = rows != nullptr ? rows->count() : 0;
    return std::min(static_cast<unsigned int>(std::max(rowCount, 0)), available);
}

std::string KVLayerCommandList::iconFrameName(const std::string& icon)
{
    const std::string suffix = ".png";
    // The length is compared first because the subtraction is unsigned and would wrap for names
    // shorter than the suffix.
    if (icon.size() >= suffix.size() && icon.compare(icon.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return icon;
    }
    return icon + "_normal.png";
}

// Reuses a cell the table has put aside when there is one. Otherwise a bare cell is made, and
// fillCell is told to build its children.
sg::extension::SGTableViewCell* KVLayerCommandList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                     unsigned int index)
{
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = KVLayerCommandListCell::create();
    }
    fillCell(cell, index, fresh);
    return cell;
}

// A fresh cell gets all its children once, with tags. A recycled one has them found by tag and
// given new contents. The last part runs for both, so whatever depends on the row's state belongs
// there, or it would linger from the cell's previous row.
void KVLayerCommandList::fillCell(sg::extension::SGTableViewCell* cell, unsigned int index, bool fresh)
{
    auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(index));
    if (row == nullptr) {
        return;
    }
    const std::string icon = iconFrameName(row->getIcon());
    // Style 0 is an enabled row, the same test tableCellTouched makes before it runs anything.
    const bool enabled = row->getStyle() == 0;
    const int marker = row->getTalentMark();
    const auto rw = static_cast<float>(rowWidth);
    const auto rh = static_cast<float>(rowHeight);
    char count[32];
    std::snprintf(count, sizeof count, "x%d", row->getCount());

    // One entry describes one label, and the same table drives building, refilling and visibility.
    // Heights are given from the row's top: with a row 110 high, the title's top edge is at 100.
    struct Text {
        int tag;
        std::string text;
        const char* font;
        float wrap;
        SGPoint position;
        SGPoint anchor;
        bool shown;
    };
    const Text texts[] = {
        {kTitleOnTag, row->getTitle(), kTitleFont, rw - 124.0f, SGPoint(110.0f, rh - 10.0f), SGPoint(0.0f, 1.0f), enabled},
        {kTitleOffTag, row->getTitle(), kOptionTitleFont, rw - 124.0f, SGPoint(110.0f, rh - 10.0f), SGPoint(0.0f, 1.0f),
         !enabled},
        {kTextOnTag, row->getBody(), kBodyFont, rw - 124.0f, SGPoint(114.0f, rh - 38.0f), SGPoint(0.0f, 1.0f), enabled},
        {kTextOffTag, row->getBody(), kItalicFont, rw - 124.0f, SGPoint(114.0f, rh - 38.0f), SGPoint(0.0f, 1.0f),
         !enabled},
        {kNoteTag, row->getDetail(), kYellowFont, rw - 120.0f, SGPoint(rw - 6.0f, 4.0f), SGPoint(1.0f, 0.0f), enabled},
    };

    // Each text has a lit and a dimmed label; only the one shown is given the
    // row's text, the other stays empty until the row's state brings it out.
    const auto shownText = [](const std::string& text, bool shown) { return shown ? text.c_str() : ""; };

    if (fresh) {
        cell->addChild(createSimpleRowBackground(rowWidth, rowHeight, true));
        cell->addChild(createSimpleRowSelect(rowWidth, rowHeight, static_cast<int>(index) == selectedRow));
        sg::SGSprite* iconSprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str());
        // An empty sprite stands in for a missing frame, so the tagged child exists when the cell
        // is recycled for a row with an icon.
        if (iconSprite == nullptr) {
            iconSprite = sg::SGSprite::create();
        }
        iconSprite->setAnchorPoint(SGPoint(0.0f, 1.0f));
        iconSprite->setPosition(SGPoint(0.0f, rh - 10.0f));
        iconSprite->setTag(kIconTag);
        cell->addChild(iconSprite);
        for (const Text& t : texts) {
            sg::SGLabelBMFont* label = createLabel(shownText(t.text, t.shown), t.wrap, t.tag, t.font);
            label->setAnchorPoint(t.anchor);
            label->setPosition(t.position);
            if (t.tag == kNoteTag) {
                label->setScale(0.8f);
            }
            if (t.tag == kTitleOnTag || t.tag == kTitleOffTag) {
                label->setContentSize(SGSize(rw - 140.0f, label->getContentSize().height));
            }
            cell->addChild(label);
        }
        // Made even when this row has no marker, because the cell may later serve a row that has
        // one.
        sg::SGSprite* saving = sg::SGSprite::createWithSpriteFrameName("icon_saving_talent.png");
        if (saving == nullptr) {
            saving = sg::SGSprite::create();
        }
        saving->setAnchorPoint(SGPoint(0.5f, 0.0f));
        saving->setPosition(SGPoint(60.0f, 2.0f));
        saving->setTag(kMarkerTag);
        cell->addChild(saving);
        sg::SGLabelBMFont* countLabel = createLabel(count, rw - 120.0f, kCountTag, "fonts/font_body_gold.fnt");
        countLabel->setAnchorPoint(SGPoint(1.0f, 0.0f));
        countLabel->setPosition(SGPoint(90.0f, rh - 106.0f));
        cell->addChild(countLabel);
    } else {
        for (const Text& t : texts) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(t.tag))) {
                label->setString(shownText(t.text, t.shown));
            }
        }
        if (auto* countLabel = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kCountTag))) {
            countLabel->setString(count);
        }
        auto* iconSprite = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag));
        sg::SGSprite* source = sg::SGSprite::createWithSpriteFrameName(icon.c_str());
        if (iconSprite != nullptr && source != nullptr) {
            // The new sprite only lends its texture and rectangle. The cell's own sprite stays,
            // and with it the position and tag.
            iconSprite->setTexture(source->getTexture());
            iconSprite->setTextureRect(source->getTextureRect());
        }
    }

    for (const Text& t : texts) {
        if (sg::SGNode* label = cell->getChildByTag(t.tag)) {
            label->setVisible(t.shown);
        }
    }
    if (sg::SGNode* select = cell->getChildByTag(kRowSelectionTag)) {
        select->setVisible(static_cast<int>(index) == selectedRow);
    }
    if (auto* saving = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kMarkerTag))) {
        // A mark of 0 hides the marker, -1 shows it dimmed and other values show it in full.
        saving->setVisible(marker != 0);
        // A recycled cell may carry a dimmed marker from its last row.
        saving->setOpacity(marker == -1 ? kDimmedMarker : 255);
    }
    if (sg::SGNode* countLabel = cell->getChildByTag(kCountTag)) {
        // The text is prepared for every row, but a count of 0 or less is kept hidden, so "x0"
        // doesn't appear.
        countLabel->setVisible(row->getCount() > 0);
    }
}

void KVLayerCommandList::tableCellTouched(sg::extension::SGTableView* /*table*/, sg::extension::SGTableViewCell* cell)
{
    // Input stays off while the command runs, so a second touch can't start another one. An early
    // return has to turn it on again.
    setInputEnabled(false);
    const auto index = static_cast<int>(cell->getIdx());
    // The index comes from the cell, while rows may have been replaced since the table loaded, so
    // it is checked against the present list.
    auto* row = rows != nullptr && index >= 0 && static_cast<unsigned int>(index) < rows->count()
                    ? dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned int>(index)))
                    : nullptr;
    if (row == nullptr) {
        setInputEnabled(true);
        return;
    }
    // The command may pop this screen; stay alive until the touch is done,
    // however it ends (a step the save refuses unwinds through here).
    const sg::SGHeld self(this);
    if (row->getStyle() != 0) {
        playSoundEffect(24, false);
    } else {
        playSoundEffect(1, false);
        CppSQLite3DB* save = commandSave();
        std::optional<KVESavepoint> step;
        // The step is opened only on an open save, hence the optional. If the command throws, the
        // release below is skipped and the step is destroyed unreleased.
        if (save != nullptr && save->isOpen()) {
            step.emplace(*save, "list_command");
        }
        if (row->getValue2() == kCommandRow) {
            runCommand(index);
        } else {
            const int talentIndex = row->getValue3();
            KVETalentModel* talent = nullptr;
            // An index outside the list, or an entry of another type, leaves talent null, and the
            // touch then has no effect beyond its sound.
            if (talents != nullptr && talentIndex >= 0 && static_cast<unsigned int>(talentIndex) < talents->count()) {
                talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(static_cast<unsigned int>(talentIndex)));
            }
            if (talent != nullptr) {
                useTalent(index, talent);
            }
        }
        if (step.has_value()) {
            step->releaseOrCommitted();
        }
    }
    // A command that began leaving the screen keeps input off until the
    // fade has taken the screen away.
    if (!sceneChangeUnderway()) {
        setInputEnabled(true);
    }
}

void KVLayerCommandList::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // Keys are accepted only after the fade in has finished; onExitTransitionDidStart takes them
    // away as soon as the screen starts to leave.
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    if (tableView != nullptr) {
        // Switched off and on, so that touch is set up anew whatever state the table was in.
        tableView->setTouchEnabled(false);
        tableView->setTouchEnabled(true);
    }
}

void KVLayerCommandList::onExitTransitionDidStart()
{
    // Calls SGNode's version directly, so an override in KVLayer doesn't run. The keys are
    // therefore turned off here.
    sg::SGNode::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVLayerCommandList::keyBackClicked()
{
    if (currentTab == kOrdersTab) {
        // Input isn't turned on again in this method, because the screen is on its way out.
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kLeaveSeconds);
    } else if (ordersTabButton != nullptr) {
        switchTab(ordersTabButton);
    }
}

void KVLayerCommandList::reloadCommandRows()
{
    if (tableView == nullptr) {
        return;
    }
    tableView->reloadData();
    // Read after the reload, which sets the container's position anew. keyReleased passes the
    // value on as the scroll limit.
    tableTopOffset = static_cast<int>(tableView->getContainer()->getPosition().y);
}

void KVLayerCommandList::keyReleased(int key)
{
    if (currentTab == kOrdersTab) {
        scrollByKey(key, tableView, tableTopOffset, -1);
        return;
    }
    KVLayer::keyReleased(key);
}

bool KVLayerCommandList::compareTalents(KVETalentModel* a, KVETalentModel* b)
{
    // Types 1 before 2, then within a type talent type 5 before 3, then the smaller id. Equal
    // talents give false both ways, as the standard sort requires. Neither pointer may be null.
    if (a->getResultType() != b->getResultType()) {
        return a->getResultType() < b->getResultType();
    }
    if (a->getTalentType() != b->getTalentType()) {
        return a->getTalentType() > b->getTalentType();
    }
    return a->getId() < b->getId();
}
