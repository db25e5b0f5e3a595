/*
 * Fills a half table with the library pages read from the data database and builds the panel for a
 * chosen page. init settles which database to use before refreshTable reads the pages into the
 * inherited rows, which tableCellAtIndex and buildDetailPanel then look up by index. Pages with an
 * indent of 0 are drawn as headings, the others as entries, and since cells are reused, each one
 * carries the parts for both looks.
 */
#include "app/KVLoreLibrary.h"

#include "services/KVActivities.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenuItemSprite.h"
#include "models/static/KVELibraryPageModel.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"

namespace lorelibrary {
namespace {

constexpr int kLoreMode = 4;
constexpr float kLargeIconHeight = 40.0f;
constexpr const char* kHeadingFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kEntryFont = "fonts/font_kv2_table4_title.fnt";

}  // namespace
}  // namespace lorelibrary

KVLoreLibrary* KVLoreLibrary::create(KVRegionMap* host, CCGDataDb* data)
{
    auto* library = new KVLoreLibrary();
    if (!library->init(lorelibrary::kLoreMode, host, data)) {
        delete library;
        return nullptr;
    }
    library->autorelease();
    return library;
}

bool KVLoreLibrary::init(int mode, KVRegionMap* host, CCGDataDb* data)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    // A given database wins; otherwise the host is asked for its own. The cast yields null for a
    // null host or one that is no KVDataActivity, and the table then comes up empty.
    if (data == nullptr) {
        if (auto* dataPart = dynamic_cast<KVDataActivity*>(host)) {
            data = dataPart->getDataDb();
        }
    }
    if (host != nullptr) {
        borrowFrom(host, data);
    } else {
        setDataDb(data);
    }
    initHalfTable(mode, kTitle, kEmptyText);
    // The dropdown gets three empty nodes, so there is nothing to filter by and the button is
    // switched off below.
    setDropdownContents(sg::SGNode::create(), sg::SGNode::create(), sg::SGNode::create());
    if (sg::SGMenuItemSprite* filter = getFilterButton()) {
        filter->setEnabled(false);
        if (sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName("btn_table9_filter_disabled.png")) {
            filter->setDisabledImage(disabled);
        }
    }
    // Has to follow the choice of database above, as this call reads the pages.
    refreshTable(false, true);
    return true;
}

// The second argument is ignored and the base always receives true. A missing database or a failed
// read becomes an empty array, so the count below works. The selection is cleared because an old
// index may mean another page in the new list.
void KVLoreLibrary::refreshTable(bool keepOffset, bool)
{
    sg::SGArray* pages = getDataDb() != nullptr ? getDataDb()->readLibraryPages() : nullptr;
    setRows(pages != nullptr ? pages : sg::SGArray::create());
    rowCount = static_cast<int>(rows->count());
    selectedIndex = -1;
    KVLayerHalfTable::refreshTable(keepOffset, true);
}

// Needs the icon's content size to be current, since the height decides the scale: 40 stays at
// full size, while 64 is halved to 32. Position and scale are both set on every call, so nothing
// remains from a reused cell's former row.
void KVLoreLibrary::placeIcon(sg::SGSprite* icon, bool heading)
{
    icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
    icon->setPosition(sg::SGPoint(heading ? 5 : 30, rowHeight / 2));
    icon->setScale(icon->getContentSize().height > lorelibrary::kLargeIconHeight ? 0.5f : 1.0f);
}

sg::extension::SGTableViewCell* KVLoreLibrary::tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx)
{
    using namespace lorelibrary;
    auto* page = dynamic_cast<KVELibraryPageModel*>(rows->objectAtIndex(idx));
    const int w = listWidth;
    const int h = rowHeight;
    const bool heading = page->getIndent() == 0;
    const bool selected = static_cast<int>(idx) == selectedIndex;

    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        // A new cell gets both labels and the heading band whatever its first page is, because it
        // may later be reused for the other kind of row.
        cell = KVLayerHalfTableCell::create();
        if (auto* background = createSplitRowBackground(w, h)) {
            cell->addChild(background);
        }
        if (auto* highlight = createSplitRowHighlight(w, h, selected)) {
            cell->addChild(highlight, 0, kHighlightTag);
        }
        sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(page->getPngPath().c_str());
        if (icon == nullptr) {
            // A page naming no loaded frame shows no icon.
            icon = sg::SGSprite::create();
        }
        cell->addChild(icon, 0, kIconTag);
        placeIcon(icon, heading);
        if (sg::SGLabelBMFont* title = createLabel(page->getName().c_str(), w, kHeadingLabelTag, kHeadingFont)) {
            title->setAnchorPoint(sg::SGPoint(0, 1));
            title->setPosition(sg::SGPoint(40, h - 9));
            cell->addChild(title, 2, kHeadingLabelTag);
        }
        if (sg::SGLabelBMFont* entry = createLabel(page->getName().c_str(), w, kEntryLabelTag, kEntryFont)) {
            entry->setAnchorPoint(sg::SGPoint(0, 1));
            entry->setPosition(sg::SGPoint(72, h - 6));
            cell->addChild(entry, 2, kEntryLabelTag);
        }
        // Order 1 puts the band over the icon (0) and under the labels (2). Only its width is
        // stretched; the height stays that of the frame.
        if (auto* band = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png")) {
            band->setContentSize(sg::SGSize(w - 2, band->getContentSize().height));
            band->setAnchorPoint(sg::SGPoint(0, 0.5f));
            band->setPosition(sg::SGPoint(10, h / 2 - 6));
            cell->addChild(band, 1, kHeadingBandTag);
        }
    } else {
        if (auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag))) {
            setSpriteImage(icon, page->getPngPath().c_str(), true);
            // This temporary sprite just supplies the size of the page's frame, which must be on
            // the icon before placeIcon picks the scale.
            if (sg::SGSprite* source = sg::SGSprite::createWithSpriteFrameName(page->getPngPath().c_str())) {
                icon->setContentSize(source->getContentSize());
            }
            placeIcon(icon, heading);
        }
        // Both labels take the name, though one of them is hidden below.
        for (int tag : {kHeadingLabelTag, kEntryLabelTag}) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
                label->setString(page->getName().c_str());
            }
        }
        if (sg::SGNode* highlight = cell->getChildByTag(kHighlightTag)) {
            highlight->setVisible(selected);
        }
    }
    // Runs for new and reused cells alike, so a cell that last showed a heading turns into an
    // entry by swapping what is visible.
    if (sg::SGNode* band = cell->getChildByTag(kHeadingBandTag)) {
        band->setVisible(heading);
    }
    if (sg::SGNode* title = cell->getChildByTag(kHeadingLabelTag)) {
        title->setVisible(heading);
    }
    if (sg::SGNode* entry = cell->getChildByTag(kEntryLabelTag)) {
        entry->setVisible(!heading);
    }
    return cell;
}

// Stacks title, first text, spacer and second text in that order. The index must be that of a real
// row: refreshTable leaves selectedIndex at -1, which the cast would turn into a huge number. A
// row that is not a library page gives null.
sg::SGNode* KVLoreLibrary::buildDetailPanel(int index)
{
    auto* page = dynamic_cast<KVELibraryPageModel*>(rows->objectAtIndex(static_cast<unsigned int>(index)));
    if (page == nullptr) {
        return nullptr;
    }
    const float width = getDetailViewSize().x;
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->addNode(createTitleLabelWithWidth(page->getName().c_str(), width, -1));
    layout->addNode(createBodyLabelWithWidth(page->getDescription().c_str(), width, -1));
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        layout->addNode(spacer);
    }
    layout->addNode(createBodyLabelWithWidth(page->getDescription2().c_str(), width, -1));
    return layout;
}
