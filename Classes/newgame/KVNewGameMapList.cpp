/*
 * Runs the wizard's map picker: a table of rows from KVMapListModel on the left and a scrollable
 * detail panel for the selected row on the right. m_selectedIndex ties the two together, since the
 * table draws its highlight from it and the panel's buttons act on the row it names. Row touches
 * and a finished delete change the index, reload the table and rebuild the panel through
 * showMapDetail. Confirming a stored map reports its id to the delegate, while the row with id -1
 * opens the dialog that makes a new map. The model reads the core database, so that is opened
 * before anything else.
 */
#include "newgame/KVNewGameMapList.h"

#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "director/SGDirector.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "newgame/KVNewGameNewMap.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "nodes/SGScene.h"
#include "sprites/SGSprite.h"
#include "nodes/SGTransitionFade.h"
#include "newgame/KVQuadrantMapPreview.h"
#include "rules/KVRules.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

constexpr const char* kMapListWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kMapListSpacer = "small_clear_button2.png";
// One below the -1024 of the table and the scroll view; lower values are offered a touch first, so
// a button on the panel gets its press before the panel starts to scroll.
constexpr int kMapListButtonPriority = -1025;
// The plain frame under the panel's icon paragraphs.
constexpr int kMapListParagraphFrame = 1;

}  // namespace

// The cell comes back autoreleased and empty; tableCellAtIndex fills it through fillBannerRow.
KVNewGameMapListCell* KVNewGameMapListCell::create()
{
    auto* cell = new KVNewGameMapListCell();
    cell->autorelease();
    return cell;
}

// Returns null when init fails, so callers must test the result; otherwise the list is
// autoreleased and lives on once a parent holds it.
KVNewGameMapList* KVNewGameMapList::create()
{
    auto* list = new KVNewGameMapList();
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool KVNewGameMapList::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    openCoreDb();
    getDataDb()->openDatabase(false);
    // Must follow openCoreDb, whose database it takes by reference, and precede the table, whose
    // data methods read m_model.
    m_model = std::make_unique<KVMapListModel>(*getCoreDb());

    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    // The cast through int drops fractions, so a width of 1023.5 is laid out as 1023.
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));

    // The backdrop takes the touches the list does not, so none reach the screen beneath.
    addTouchBlockingBackdrop();
    addPickerFrame("ui_table8.png", sg::SGRect(330, 40, 10, 10), sg::SGSize(900, h - 230), sg::SGPoint(w / 2, h / 2));
    // In a window 1024 wide the table starts at x 72 and its 293 points end at 365, clear of the
    // detail panel, which showMapDetail starts at 412. A change of m_cellWidth has to keep that
    // gap.
    m_tableView = addPickerTable(sg::SGSize(static_cast<float>(m_cellWidth), h - 280), sg::SGPoint(w / 2 - 440, 140),
                                 -1024);
    m_topOffset = m_tableView->getContentOffset().y;
    return true;
}

sg::SGSize KVNewGameMapList::cellSizeForTable(SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight));
}

unsigned int KVNewGameMapList::numberOfCellsInTableView(SGTableView*)
{
    return static_cast<unsigned int>(m_model->rows().size());
}

// Serves new and recycled cells alike: the fresh flag tells fillBannerRow which it has, and texts
// and highlight are passed anew on each call, so a reload is enough to move the highlight.
SGTableViewCell* KVNewGameMapList::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    const int index = static_cast<int>(idx);
    const std::string name = m_model->rows()[idx].name;
    const std::string subtitle = m_model->subtitle(index);
    // The cast relies on this table holding no cells but those made here. Null means that no used
    // cell is free.
    auto* cell = static_cast<KVNewGameMapListCell*>(table->dequeueCell());
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = KVNewGameMapListCell::create();
    }
    // No banner: the map's name and subtitle only.
    const KVPickerRowTags tags{KVNewGameMapListCell::kHighlightTag, -1, KVNewGameMapListCell::kNameTag,
                               KVNewGameMapListCell::kSubtitleTag};
    fillBannerRow(cell, fresh, tags, 293, m_cellHeight, 289, KVNewGameMapListCell::kBackgroundTag,
                  static_cast<float>(m_cellWidth - 100), "", name.c_str(), subtitle.c_str(), index == m_selectedIndex);
    return cell;
}

// Redraws the rows without moving the list under the user's finger, and keeps the resulting offset
// for the wheel paging in keyReleased.
void KVNewGameMapList::reloadKeepingOffset()
{
    m_topOffset = reloadKeepingPlace(m_tableView);
}

// A first touch selects a row and shows its details; touching the row already selected confirms
// it, as the select button does.
void KVNewGameMapList::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index == m_selectedIndex) {
        onSelectMap(nullptr);
        return;
    }
    // Set before showMapDetail, which takes its argument as a map id while the index is still -1,
    // and before the reload, which draws the highlight from it.
    m_selectedIndex = index;
    playSoundEffect(20, false);
    showMapDetail(index);
    reloadKeepingOffset();
}

// Rows that end above the lower edge of the view need no scrolling. Otherwise the selected row is
// put at that edge: row 6 with 80-point rows ends at 560, so in a container 800 high the offset
// becomes 560 - 800 = -240.
void KVNewGameMapList::scrollToSelected()
{
    const float bottom = static_cast<float>((m_selectedIndex + 1) * m_cellHeight);
    if (bottom >= m_tableView->getViewSize().height) {
        m_tableView->setContentOffset(sg::SGPoint(0, bottom - m_tableView->getContainer()->getContentSize().height),
                                      false);
    }
}

// Wraps hoverButtonMenu with this screen's touch priority. The result can be null, which callers
// test before adding it, and a tag of -1 leaves the menu's own tag alone.
sg::SGMenu* KVNewGameMapList::buttonMenu(const char* frameBase, sg::SEL_MenuHandler selector, const char* title,
                                         const char* body, sg::SGPoint position, int tag)
{
    sg::SGMenu* menu = hoverButtonMenu(frameBase, selector, title, body, position, kMapListButtonPriority);
    if (menu != nullptr && tag != -1) {
        menu->setTag(tag);
    }
    return menu;
}

// The layout pointer is dropped along with the panel it belonged to, so getPanelLayout never hands
// out a layout that is gone.
void KVNewGameMapList::clearPanel()
{
    clearPickerPanel({kPanelTag, kSelectMenuTag, kSelectBarTag, kDeleteMenuTag}, m_panelContent);
    m_panelLayout = nullptr;
}

// Rebuilds the whole panel for one row. While nothing is selected the value is a map id to look
// up: with row ids -1, 7 and 9, a call with 9 selects index 2 and a call with 5 falls back to 0.
// Afterwards the value is a row index, and the caller has to set m_selectedIndex itself, because
// this method no longer does.
void KVNewGameMapList::showMapDetail(int value)
{
    if (m_selectedIndex == -1) {
        const auto& rows = m_model->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id == value) {
                m_selectedIndex = static_cast<int>(i);
                break;
            }
        }
        // An id no row has selects the create entry.
        value = std::max(m_selectedIndex, 0);
        // Stored before the reload so that the new row is drawn highlighted.
        m_selectedIndex = value;
        m_tableView->reloadData();
    }
    clearPanel();
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    const KVMapListRow& row = m_model->rows()[static_cast<std::size_t>(value)];

    KVELinearLayer* layout = KVELinearLayer::create();
    // A missing spacer frame costs the gap and nothing more.
    auto spacer = [&] {
        if (sg::SGSprite* space = sg::SGSprite::createWithSpriteFrameName(kMapListSpacer)) {
            layout->addNode(space);
        }
    };
    // Hands back the block so that a button can be hung on it and scroll with it.
    auto paragraph = [&](const std::string& text, const std::string& icon, int tag) {
        sg::SGNode* block = createTextBlock(text.c_str(), 500, -1, kMapListWhiteFont, kMapListParagraphFrame, icon);
        block->setTag(tag);
        layout->addNode(block);
        return block;
    };

    sg::SGNode* header = detailHeader(row.name, m_model->seedLine(value), 500, 25, 0);
    header->setTag(kHeaderTag);
    if (m_model->offersCopy(value)) {
        if (sg::SGMenu* copy = buttonMenu("btn_copy_normal", menu_selector(KVNewGameMapList::onCopySeed),
                                          "Copy Map Seed String",
                                          "Click here to copy this string to your Clipboard. Share this string with "
                                          "other players so they can create the same map you are playing on.",
                                          sg::SGPoint(250, 0), kCopyMenuTag)) {
            header->addChild(copy, 1);
        }
    }
    layout->addNode(header);

    spacer();
    if (sg::SGLabelBMFont* desc = createLabel(row.desc.c_str(), 500, -1, kMapListWhiteFont)) {
        layout->addNode(desc);
    }

    // The delete button sits on this paragraph, so a row with an empty captains line shows no
    // delete button, whatever offersDelete says.
    const std::string captains = m_model->captainsLine(value);
    if (!captains.empty()) {
        spacer();
        sg::SGNode* line = paragraph(captains, "icon_prop_icon_contact_recruit.png", kCaptainsTag);
        if (m_model->offersDelete(value)) {
            if (sg::SGMenu* remove = buttonMenu("btn_delete_map", menu_selector(KVNewGameMapList::onDeleteMap),
                                                "Delete this Map",
                                                "Delete this map. You can recreate it with the seed at any time",
                                                sg::SGPoint(480, 29), kDeleteMenuTag)) {
                line->addChild(remove, 6);
            }
        }
    }

    spacer();
    // Index 0 is the create entry, which has no galaxy to preview and no factions to list.
    if (value > 0) {
        sg::SGNode* explore = paragraph("Explore Galactic Map", "icon_prop_icon_contact_details.png", kExploreTag);
        if (sg::SGMenu* preview = buttonMenu("btn_preview_map", menu_selector(KVNewGameMapList::onPreviewMap),
                                             "Preview this map",
                                             "Drill into the exact details of the quadrants, hyperwarp gates and "
                                             "the zones of this galactic map.",
                                             sg::SGPoint(480, 29), kPreviewMenuTag)) {
            explore->addChild(preview, 6);
        }
        for (const KVMapFactionLine& line : m_model->factionLines(value, *getDataDb())) {
            paragraph(line.text, std::string("small_") + factionBannerImage(line.factionId), kFactionLineTag);
        }
    }
    spacer();

    // Measured after the last node is added, since it sets both the scroll range and the position
    // of the layout at the top of the content.
    const float height = static_cast<float>(layout->getTotalHeight());
    layout->setPosition(sg::SGPoint(0, height));
    const sg::SGPoint at(w / 2 - 100, 190);
    const sg::SGSize viewSize(550, h - 320);
    const sg::SGSize contentSize(550, height);
    // The scroll view is made once; later rows put their layout into the same content node and
    // reset the view's sizes for it.
    if (m_panelContent == nullptr) {
        m_panelContent = sg::SGLayer::create();
        m_panelContent->addChild(layout);
        createScrollView(m_panelContent, at, this, viewSize, contentSize);
        hasScrollView = true;
    } else {
        m_panelContent->addChild(layout);
        resetScrollView(m_panelContent, at, viewSize, contentSize);
    }
    if (scrollView != nullptr) {
        scrollView->setTouchPriority(-1024);
    }
    m_panelLayout = layout;

    // The bar and the select button are children of this layer and do not scroll, which is why
    // clearPanel takes them away by tag.
    addConfirmBar(sg::SGPoint(w / 2 + 146, 158), sg::SGSize(584, 62), sg::SGPoint(0.5f, 0.5f), 3, kSelectBarTag);
    if (sg::SGMenu* select = buttonMenu("btn_newgame_select_normal", menu_selector(KVNewGameMapList::onSelectMap),
                                        "Select this Map", "Pick this map and return to new game setup.",
                                        sg::SGPoint(w / 2 + 150, 158), kSelectMenuTag)) {
        // Above the backdrop's menu, which takes every touch that reaches it.
        addChild(select, 4, kSelectMenuTag);
    }
}

// Keys that wheelPagesList does not use go on to the base layer.
void KVNewGameMapList::keyReleased(int keyCode)
{
    if (!wheelPagesList(keyCode, m_tableView, static_cast<int>(m_topOffset), kPageStep)) {
        KVLayer::keyReleased(keyCode);
    }
}

// Confirms the selection; with nothing selected yet the index counts as 0. The delegate learns the
// map before it is told to close the picker.
void KVNewGameMapList::onSelectMap(sg::SGObject*)
{
    playSoundEffect(1, false);
    const KVMapListRow& row = m_model->rows()[static_cast<std::size_t>(std::max(m_selectedIndex, 0))];
    if (row.id == -1) {
        openNewMapDialog();
        return;
    }
    if (m_delegate != nullptr) {
        m_delegate->mapChosen(row.id);
        m_delegate->closePicker();
    }
}

void KVNewGameMapList::onPreviewMap(sg::SGObject*)
{
    if (m_selectedIndex <= 0) {
        return;
    }
    // Input is off while the preview is built, so a second press cannot push a second scene; the
    // failure path turns it on again.
    setInputEnabled(false);
    // A map whose file cannot be opened gives no scene: the list stays, and
    // says why.
    std::string why;
    sg::SGScene* scene =
        KVQuadrantMapPreview::create(m_model->rows()[static_cast<std::size_t>(m_selectedIndex)].id, &why);
    if (scene == nullptr) {
        setInputEnabled(true);
        if (!why.empty()) {
            playSoundEffect(24, false);
            showRefusalBox("Not opened", "The galaxy map could not be shown. " + why);
        }
        return;
    }
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(0.18f, scene));
}

// The dialog gets the same delegate as this list, so a map made there is reported straight to the
// wizard. It is pushed, which keeps this list on the scene stack beneath it.
void KVNewGameMapList::openNewMapDialog()
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    KVNewGameNewMap* dialog = KVNewGameNewMap::create();
    if (dialog == nullptr) {
        setInputEnabled(true);
        return;
    }
    dialog->setDelegate(m_delegate);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(dialog);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(0.18f, scene));
}

void KVNewGameMapList::onCopySeed(sg::SGObject*)
{
    playSoundEffect(78, false);
    // Covers both no selection (-1) and the create entry (0), neither of which has a seed to copy.
    if (m_selectedIndex <= 0) {
        return;
    }
    showNotice("Map seed copied to clipboard.");
    NativeInterface native;
    native.copyToClipboard(m_model->rows()[static_cast<std::size_t>(m_selectedIndex)].seed);
}

// On success the selection returns to the create entry. On a refusal the table and panel are
// rebuilt from the model before the reason is shown.
void KVNewGameMapList::onDeleteMap(sg::SGObject*)
{
    if (m_selectedIndex <= 0) {
        return;
    }
    std::string refused;
    if (!m_model->deleteMap(m_selectedIndex, &refused)) {
        // No reason given means there is nothing to tell, and the screen stays as it is.
        if (refused.empty()) {
            return;
        }
        // The list and its panel as the profile holds them.
        if (m_selectedIndex >= static_cast<int>(m_model->rows().size())) {
            m_selectedIndex = 0;
        }
        m_tableView->reloadData();
        m_topOffset = m_tableView->getContentOffset().y;
        showMapDetail(m_selectedIndex);
        playSoundEffect(24, false);
        showModalBox(kDeleteRefusedTag, {"", "", "btn_continue"}, "Not deleted",
                     "The map could not be deleted: the profile refused it (" + refused + "). It stays in the list.",
                     "", this);
        return;
    }
    showNotice("Map deleted.");
    // Reset before the reload and the panel, which both use the index.
    m_selectedIndex = 0;
    m_tableView->reloadData();
    m_topOffset = m_tableView->getContentOffset().y;
    showMapDetail(0);
}
