/*
 * Lays out a cargo table's header and controls, fills its reusable rows, and handles sort clicks
 * and quantity slider moves. buildColumns comes first: it measures the headings, adds the header,
 * rules and buttons to the layer, and returns a Columns holding row positions and button pointers.
 * fillCargoRow places a row's parts from those positions, while toggleSort and showFilterMark
 * change the look of those buttons. The current sort kind and the filter state are not kept here;
 * the caller holds them and passes them in.
 */
#include "ui/KVCargoTable.h"


#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/ship/KVEShipCargoModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVResources.h"
#include "rules/KVZoneTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVLayer.h"

KVCargoTableCell* KVCargoTableCell::create()
{
    auto* cell = new KVCargoTableCell();
    // A cell that fails to initialise has not been autoreleased yet, so it is deleted directly; a
    // good one goes to the caller autoreleased and must be retained or added to a parent to live
    // on.
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

namespace cargotable {

namespace {

// Where a row's resource name starts.
constexpr int kNameX = 62;

// The title font writes the resource name, yellow the units, white the average price, and blue the
// top price and both demand zones.
constexpr const char* kRowTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kRowYellowFont = "fonts/font_kv2_yellow.fnt";
constexpr const char* kRowWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kRowBlueFont = "fonts/kv2_body_small_blue.fnt";

// A missing sprite counts as zero width, so the column arithmetic still works when a heading
// picture cannot be made.
float widthOf(sg::SGNode* n) { return n != nullptr ? n->getContentSize().width : 0.0f; }

void setButtonFrame(sg::SGMenuItemSprite* button, const char* frame)
{
    if (button == nullptr) {
        return;
    }
    // The two looks need a sprite each, because a node can have only one parent; the pressed one
    // is the same frame at about half opacity (128 of 255).
    button->setNormalImage(sg::SGSprite::createWithSpriteFrameName(frame));
    if (sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName(frame)) {
        pressed->setOpacity(128);
        button->setSelectedImage(pressed);
    }
}

}  // namespace

void placeEmptyLabel(sg::SGLabelBMFont* label, sg::SGPoint tablePosition, sg::SGSize tableSize)
{
    if (label == nullptr) {
        return;
    }
    // The centre anchor makes the position the middle of the text: a table at (20, 40) sized 600
    // by 300 puts it at (320, 190), whatever the message's length.
    label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    label->setPosition(
        sg::SGPoint(tablePosition.x + tableSize.width * 0.5f, tablePosition.y + tableSize.height * 0.5f));
}

Columns buildColumns(KVLayer* layer, sg::SGPoint tablePosition, sg::SGSize tableSize, int rowHeight,
                     sg::SEL_MenuHandler onSort, sg::SEL_MenuHandler openFilter, sg::SEL_MenuHandler chooseFilter,
                     HeaderLayout layout)
{
    // The pointers gathered here are not retained by Columns; the nodes live through the layer, so
    // a Columns must not be used after the layer has dropped them.
    Columns columns;
    const int rowWidth = static_cast<int>(tableSize.width);
    if (auto* header = layer->createTableHeader(rowWidth, rowHeight)) {
        header->setPosition(sg::SGPoint(tablePosition.x, tablePosition.y + tableSize.height));
        layer->addChild(header);
    }
    const float hx = tablePosition.x;
    // The centre line of the header, 23 above the table's top edge; headings, sort buttons and the
    // filter button all stand on it.
    const float hy = tablePosition.y + tableSize.height + 23;
    sg::SGSprite* name = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_resource.png");
    sg::SGSprite* price = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_global.png");
    sg::SGSprite* demand = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_highdemand.png");
    sg::SGSprite* legal = sg::SGSprite::createWithSpriteFrameName("ui_exchange_header_legal.png");
    const float gw = widthOf(price);
    const float dw = widthOf(demand);
    const float lw = widthOf(legal);
    const float headings = gw + dw + lw + (layout == HeaderLayout::Loot ? widthOf(name) : 0.0f);
    // The name column takes up to 200 of the free width and the rest is split into three gaps.
    // With a Hold row of 800 and headings of 300 in all, free is 418, the name gets 200 and each
    // gap is 72, so price starts at 82 + 72 + 200 = 354 from the table's left edge. With 200 or
    // less free, the gaps are zero and the name takes what there is.
    const int free = static_cast<int>(static_cast<float>(rowWidth) - 82 - headings);
    const int gap = free > 200 ? (free - 200) / 3 : 0;
    columns.nameWidth = free > 200 ? 200 : free;
    const float priceX = hx + 82 + static_cast<float>(gap + columns.nameWidth);
    const float demandX = hx + 82 + static_cast<float>(2 * gap + columns.nameWidth) + gw;
    float legalX = hx + 82 + static_cast<float>(3 * gap + columns.nameWidth) + gw + dw - 10;
    // Headings are anchored at their left middle, so x is a left edge. They go in at order 6,
    // above the column rules at 5 and below the sort buttons at 7.
    const auto place = [layer, hy](sg::SGSprite* s, float x) {
        if (s != nullptr) {
            s->setAnchorPoint(sg::SGPoint(0, 0.5f));
            s->setPosition(sg::SGPoint(x, hy));
            layer->addChild(s, 6);
        }
    };
    place(name, hx + 70);
    place(price, priceX);
    place(demand, demandX);
    place(legal, legalX);
    // Turns left edges in layer coordinates into centres measured from the table's left edge,
    // which is what fillCargoRow needs because its labels are placed inside a cell.
    columns.priceX = static_cast<int>(priceX + gw * 0.5f - tablePosition.x);
    columns.demandX = static_cast<int>(demandX + dw * 0.5f - tablePosition.x);
    columns.legalX = static_cast<int>(legalX + lw * 0.5f - tablePosition.x);
    const float g2 = static_cast<float>(gap / 2);
    // Each inner rule stands half a gap left of its heading. The legality rule comes before the
    // demand rule in this list, and the Hold layout below reads it as rules[2], so the order must
    // be kept.
    const float rules[] = {1.0f, static_cast<float>(columns.priceX) - gw * 0.5f - g2,
                           static_cast<float>(columns.legalX) - lw * 0.5f - g2,
                           static_cast<float>(columns.demandX) - dw * 0.5f - g2, tableSize.width - 2};
    for (float x : rules) {
        if (auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table5_column.png")) {
            // The rule keeps its picture's own width and is stretched to run through the rows and
            // up into the header.
            s->setContentSize(sg::SGSize(s->getContentSize().width, tableSize.height + 47));
            s->setAnchorPoint(sg::SGPoint(0, 0));
            s->setPosition(sg::SGPoint(tablePosition.x + x, tablePosition.y + 1));
            layer->addChild(s, 5);
        }
    }
    // This moves the heading, and with it the filter box and button placed from legalX further
    // down. columns.legalX and the rules are already computed, so the rows' legality icons do not
    // follow.
    if (layout == HeaderLayout::Hold && legal != nullptr) {
        legalX = tablePosition.x + rules[2] + static_cast<float>(gap / 4);
        legal->setPositionX(legalX);
    }

    const auto sortButton = [layer, onSort](const char* frame, int column, sg::SGPoint at) {
        sg::SGMenuItemSprite* button = layer->createImageButton(frame, layer, onSort, -1, false);
        if (button != nullptr) {
            // The number travels with the button so that one onSort handler can serve both
            // columns; it is the value toggleSort expects as its column.
            button->setUserObject(sg::SGInteger::create(column));
            sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
            menu->setTouchPriority(kControlPriority);
            menu->setPosition(at);
            layer->addChild(menu, 7);
        }
        return button;
    };
    // The starting frames match sort kind 3: in toggleSort the sorting column wears the normal or
    // flipped frame and the other one the highlight frame. A caller's first sort kind has to agree
    // with this.
    columns.sortName = sortButton("btn_table5_sort_highlight.png", 1, sg::SGPoint(hx + 70 + widthOf(name) + 16, hy));
    columns.sortPrice = sortButton("btn_table5_sort_normal.png", 3, sg::SGPoint(priceX + gw + 16, hy));

    sg::SGMenu* choices = sg::SGMenu::createWithArray(sg::SGArray::create());
    const char* frames[] = {"btn_table5_filter_all_normal", "btn_table5_filter_permit_normal",
                            "btn_table5_filter_illegal_normal"};
    // Kinds run from 1 while the arrays start at 0, hence kind - 1. A choice whose button cannot
    // be made leaves its slot null.
    for (int kind = 1; kind <= 3; ++kind) {
        if (sg::SGMenuItemSprite* choice = layer->createImageButton(frames[kind - 1], layer, chooseFilter, -1, true)) {
            choice->setUserObject(sg::SGInteger::create(kind));
            choices->addChild(choice);
            columns.filterChoices[kind - 1] = choice;
        }
    }
    // Alignment spaces the children the menu has at that moment, so it must follow the loop that
    // adds them.
    choices->alignItemsHorizontallyWithPadding(14);
    choices->setTouchPriority(kControlPriority);
    choices->setPosition(sg::SGPoint(120, 74));
    columns.filterBox = CCGDropdownWidget::create(layer->getContentSize());
    columns.filterBox->setContent(choices);
    columns.filterBox->setTitle("Filter by:");
    columns.filterBox->layoutPanel(260, 108);
    columns.filterBox->showAt(static_cast<int>(legalX + lw - 106), static_cast<int>(hy) - 138);
    // Hiding comes after showAt, so the box is placed but starts closed.
    columns.filterBox->setVisible(false);
    layer->addChild(columns.filterBox, 110);
    columns.filterButton = layer->createImageButton("btn_table5_filter_normal", layer, openFilter, -1, true);
    if (columns.filterButton != nullptr) {
        if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName("btn_table5_filter_on_normal.png")) {
            mark->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            mark->setPosition(sg::SGPoint(16, 12));
            mark->setVisible(false);
            // The mark is a child of the normal image, not of the button, so giving this button
            // another normal image would lose it. showFilterMark finds it there again by its tag.
            columns.filterButton->getNormalImage()->addChild(mark, 1, kFilterMarkTag);
        }
        sg::SGMenu* menu = sg::SGMenu::create(columns.filterButton, nullptr);
        menu->alignItemsHorizontally();
        menu->setTouchPriority(kControlPriority);
        menu->setPosition(sg::SGPoint(legalX + lw + 24, hy));
        layer->addChild(menu, 110);
    }
    return columns;
}

void showFilterMark(const Columns& columns, bool on)
{
    if (columns.filterButton != nullptr) {
        if (sg::SGNode* mark = columns.filterButton->getNormalImage()->getChildByTag(kFilterMarkTag)) {
            mark->setVisible(on);
        }
    }
}

int toggleSort(const Columns& columns, int sortKind, int column)
{
    // From kind 3, a click on price gives 4 and another gives 3 again; a click on name gives 1,
    // then 2. The result must be stored by the caller, as the next click is worked out from it.
    if (column == 1) {
        sortKind = sortKind == 1 ? 2 : 1;
        setButtonFrame(columns.sortName, sortKind == 1 ? "btn_table5_sort_normal.png" : "btn_table5_sort_flipped.png");
        setButtonFrame(columns.sortPrice, "btn_table5_sort_highlight.png");
    } else if (column == 3) {
        sortKind = sortKind == 3 ? 4 : 3;
        setButtonFrame(columns.sortPrice, sortKind == 3 ? "btn_table5_sort_normal.png" : "btn_table5_sort_flipped.png");
        setButtonFrame(columns.sortName, "btn_table5_sort_highlight.png");
    }
    return sortKind;
}

const char* legalityIcon(const KVEShipCargoModel* row)
{
    // The tests run in order and the first match wins: a negative type id is decided before
    // legality is read, and legality 4 is illegal even with a permit, while 5 with a permit is
    // permit-restricted. The row must not be null.
    return row->getCargoTypeId() < 0 ? "btn_waypoint_normal.png"
           : row->getLegal() < 5     ? "icon_exchange_illegal.png"
           : row->getPermit() > 0    ? "icon_exchange_permitrestricted.png"
                                     : "icon_exchange_legal.png";
}

void fillCargoRow(KVLayer* layer, sg::SGNode* cell, const Columns& columns, int rowWidth, int rowHeight,
                  const KVEShipCargoModel* row, bool selected, const std::string& name)
{
    const int id = row->getCargoTypeId();
    const int price = resourceBasePrice(id);
    // The top price is 1.8 times the base price with the fraction cut off: 33 gives 59.
    const int top = static_cast<int>(static_cast<float>(price) * 1.8f);
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // A resource the sheets do not know shows the stash's box.
    const char* iconFrame =
        frames->spriteFrameByName(resourceIcon(id)) != nullptr ? resourceIcon(id) : "icon_resource_stash.png";
    // Kept as a string for the whole call, because its c_str() is used both when the banner is
    // made and when it is updated.
    const std::string bannerFrame = factionBannerImage(row->getCargoFactionId());
    // A reused cell keeps its children: they are made for the first row it
    // shows and given each later row's texts and pictures.
    if (cell->getChildByTag(201) == nullptr) {
        // The name label, tag 201, is what marks a cell as already built. A new part belongs in
        // this block with a tag of its own, and its row-dependent content belongs below, or reused
        // cells would show stale data. Positions are fixed here, so later changes to columns do
        // not move them.
        if (auto* back = layer->createSplitRowBackground(rowWidth, rowHeight)) {
            cell->addChild(back, 0, 9986);
        }
        if (auto* lit = layer->createSplitRowHighlight(rowWidth, rowHeight, selected)) {
            cell->addChild(lit, 1, 9987);
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrame)) {
            icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
            icon->setPosition(sg::SGPoint(2, static_cast<float>(rowHeight / 2)));
            cell->addChild(icon, 2, 124);
        }
        if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(bannerFrame.c_str())) {
            banner->setScale(0.23f);
            banner->setAnchorPoint(sg::SGPoint(0, 0.5f));
            banner->setPosition(sg::SGPoint(static_cast<float>(rowWidth - 28), static_cast<float>(rowHeight / 2)));
            cell->addChild(banner, 2, 125);
        }
        // Labels start empty and get their words from the shared code below, so first use and
        // reuse take the same path.
        const auto label = [layer, cell](const char* font, sg::SGPoint at, sg::SGPoint anchor, int tag) {
            if (sg::SGLabelBMFont* l = layer->createLabel("", 0, tag, font)) {
                l->setAnchorPoint(anchor);
                l->setPosition(at);
                cell->addChild(l, 3, tag);
            }
        };
        const float priceX = static_cast<float>(columns.priceX);
        const float demandX = static_cast<float>(columns.demandX);
        label(kRowTitleFont, sg::SGPoint(static_cast<float>(kNameX), 26), sg::SGPoint(0, 0), 201);
        label(kRowYellowFont, sg::SGPoint(72, 9), sg::SGPoint(0, 0), 203);
        label(kRowWhiteFont, sg::SGPoint(priceX, 36), sg::SGPoint(0.5f, 0), 206);
        label(kRowBlueFont, sg::SGPoint(priceX, 6), sg::SGPoint(0.5f, 0), 204);
        label(kRowBlueFont, sg::SGPoint(demandX, 36), sg::SGPoint(0.5f, 0), 205);
        label(kRowBlueFont, sg::SGPoint(demandX, 6), sg::SGPoint(0.5f, 0), 405);
        if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName(legalityIcon(row))) {
            mark->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            mark->setPosition(sg::SGPoint(static_cast<float>(columns.legalX - 9), static_cast<float>(rowHeight / 2)));
            cell->addChild(mark, 3, 300);
        }
    }
    // The highlight was built for the first row's selection; a reused cell needs it set again for
    // the present row.
    if (sg::SGNode* lit = cell->getChildByTag(9987)) {
        lit->setVisible(selected);
    }
    const auto text = [cell](int tag, const std::string& value) {
        if (auto* l = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
            l->setString(value.c_str());
            l->setVisible(true);
        }
    };
    const int units = row->getCargoCount();
    text(201, name);
    text(203, unitsText(units, false));
    text(206, formatText("%s avg", formatMoney(price)));
    text(204, formatText("%s max", formatMoney(top)));
    // A zone type of zero writes an empty text rather than skipping the label, which clears what
    // an earlier row left there.
    text(205, row->getDemandZoneType1() != 0 ? zoneTypeName(row->getDemandZoneType1()) : "");
    text(405, row->getDemandZoneType2() != 0 ? zoneTypeName(row->getDemandZoneType2()) : "");
    // Swaps the picture only when the frame is in the cache, otherwise the present one stays. The
    // sprite is returned either way, so the banner's visibility can still be set.
    const auto picture = [cell, frames](int tag, const char* frameName) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(tag));
        sg::SGSpriteFrame* frame = frames->spriteFrameByName(frameName);
        if (sprite != nullptr && frame != nullptr) {
            sprite->setDisplayFrame(frame);
        }
        return sprite;
    };
    picture(124, iconFrame);
    picture(300, legalityIcon(row));
    if (sg::SGSprite* banner = picture(125, bannerFrame.c_str())) {
        // Resource 17 hides the banner and 18 shows it; this is set for each row because the cell
        // may have held the other sort before.
        banner->setVisible(id > 17);
    }
}

std::string unitsText(int units, bool capital)
{
    return capital ? formatText("%d Units", units) : formatText("%d units", units);
}

int followQuantitySlider(sg::SGObject* sender, const KVEShipCargoModel* row, sg::SGLabelBMFont* unitsLabel,
                         sg::SGLabelBMFont* valueLabel, const char* valueFormat)
{
    auto* slider = dynamic_cast<sg::extension::SGControlSlider*>(sender);
    if (slider == nullptr || row == nullptr) {
        return -1;
    }
    // The slider's value is cut to whole units, so 7.9 picks 7; at a base price of 40 the value
    // label then shows 280. Zero is a valid pick, which is why failure is -1. Either label may be
    // null and is then skipped.
    const int units = static_cast<int>(slider->getValue());
    if (unitsLabel != nullptr) {
        unitsLabel->setString(unitsText(units, true).c_str());
    }
    if (valueLabel != nullptr) {
        valueLabel->setString(panelText(valueFormat, formatMoney(units * resourceBasePrice(row->getCargoTypeId()))).c_str());
    }
    return units;
}

}  // namespace cargotable
