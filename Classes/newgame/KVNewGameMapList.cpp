#include "newgame/KVNewGameMapList.h"

#include "app/KVSoundEffects.h"
#include "app/NativeInterface.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "newgame/KVNewGameNewMap.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "nodes/SGScene.h"
#include "sprites/SGSprite.h"
#include "nodes/SGTransitionFade.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

constexpr const char* kMapListWhiteFont = "fonts/kv2_body_small_white.fnt";

// A menu of one button made from a sprite frame (a plain square when the
// frame is missing, so that the button still answers).
sg::SGMenu* frameMenu(const char* frame, sg::SGObject* target, sg::SEL_MenuHandler selector, int priority)
{
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName(frame);
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName(frame);
    if (normal == nullptr) {
        normal = sg::SGSprite::create();
        normal->setContentSize(sg::SGSize(40, 40));
    }
    if (pressed != nullptr) {
        pressed->setOpacity(128);
    }
    sg::SGMenu* menu = sg::SGMenu::create(sg::SGMenuItemSprite::create(normal, pressed, target, selector), nullptr);
    menu->setTouchPriority(priority);
    return menu;
}

}  // namespace

KVNewGameMapListCell* KVNewGameMapListCell::create()
{
    auto* cell = new KVNewGameMapListCell();
    cell->autorelease();
    return cell;
}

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
    m_model = std::make_unique<KVMapListModel>(*getCoreDb());

    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));

    // The backdrop takes the touches the list does not, so none reach the screen beneath.
    if (auto* block = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png")) {
        block->setContentSize(size);
        block->setOpacity(212);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(block, nullptr, nullptr, nullptr);
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(menu);
    }
    if (auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table8.png")) {
        panel->setContentSize(sg::SGSize(900, h - 230));
        panel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        panel->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(panel);
    }
    m_tableView = createTableView(this, sg::SGSize(static_cast<float>(m_cellWidth), h - 280), this);
    m_tableView->setPosition(sg::SGPoint(w / 2 - 440, 140));
    m_tableView->setTouchPriority(-1024);
    addChild(m_tableView, 2);
    m_tableView->reloadData();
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

SGTableViewCell* KVNewGameMapList::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    const int index = static_cast<int>(idx);
    const std::string name = m_model->rows()[idx].name;
    const std::string subtitle = m_model->subtitle(index);
    auto* cell = static_cast<KVNewGameMapListCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVNewGameMapListCell::create();
        if (auto* background = createSplitRowBackground(289, m_cellHeight)) {
            cell->addChild(background, 0, KVNewGameMapListCell::kBackgroundTag);
        }
        if (auto* highlight = createTable8Highlight(293, m_cellHeight, false)) {
            cell->addChild(highlight, 1, KVNewGameMapListCell::kHighlightTag);
        }
        if (auto* label = createLabel("", 300, KVNewGameMapListCell::kNameTag, CCGInterfaceBuilder::kTitleFont)) {
            label->setAnchorPoint(sg::SGPoint(0, 0));
            label->setPosition(sg::SGPoint(46, 40));
            cell->addChild(label, 2, KVNewGameMapListCell::kNameTag);
        }
        if (auto* label = createLabel("", static_cast<float>(m_cellWidth - 100), KVNewGameMapListCell::kSubtitleTag,
                                      CCGInterfaceBuilder::kSmallBlueFont)) {
            label->setAnchorPoint(sg::SGPoint(0, 0));
            label->setPosition(sg::SGPoint(50, 15));
            cell->addChild(label, 2, KVNewGameMapListCell::kSubtitleTag);
        }
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameMapListCell::kNameTag))) {
        label->setString(name.c_str());
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(KVNewGameMapListCell::kSubtitleTag))) {
        label->setString(subtitle.c_str());
    }
    if (sg::SGNode* highlight = cell->getChildByTag(KVNewGameMapListCell::kHighlightTag)) {
        highlight->setVisible(index == m_selectedIndex);
    }
    return cell;
}

void KVNewGameMapList::reloadKeepingOffset()
{
    const sg::SGPoint kept = m_tableView->getContentOffset();
    m_tableView->reloadData();
    m_topOffset = m_tableView->getContentOffset().y;
    m_tableView->setContentOffset(kept, false);
}

void KVNewGameMapList::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index == m_selectedIndex) {
        onSelectMap(nullptr);
        return;
    }
    m_selectedIndex = index;
    playSoundEffect(20, false);
    showMapDetail(index);
    reloadKeepingOffset();
}

void KVNewGameMapList::scrollToSelected()
{
    const float bottom = static_cast<float>((m_selectedIndex + 1) * m_cellHeight);
    if (bottom >= m_tableView->getViewSize().height) {
        m_tableView->setContentOffset(sg::SGPoint(0, bottom - m_tableView->getContainer()->getContentSize().height),
                                      false);
    }
}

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
        m_selectedIndex = value;
        m_tableView->reloadData();
    }
    for (int tag : {kPanelTag, kSelectMenuTag, kSelectBarTag, kDeleteMenuTag}) {
        while (getChildByTag(tag) != nullptr) {
            removeChildByTag(tag, true);
        }
    }
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    const KVMapListRow& row = m_model->rows()[static_cast<std::size_t>(value)];

    sg::SGNode* panel = sg::SGNode::create();
    panel->setPosition(sg::SGPoint(w / 2 - 100, 190));
    addChild(panel, 3, kPanelTag);
    float y = h - 340;
    auto line = [&](const std::string& text, const char* font, float gap) {
        sg::SGLabelBMFont* label = createLabel(text.c_str(), 500, -1, font);
        if (label != nullptr) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 1));
            label->setPosition(sg::SGPoint(250, y));
            panel->addChild(label);
            y -= label->getContentSize().height + gap;
        }
        return label;
    };
    line(row.name, CCGInterfaceBuilder::kTitleFont, 4);
    const float seedY = y;
    line(m_model->seedLine(value), CCGInterfaceBuilder::kSmallBlueFont, 16);
    if (m_model->offersCopy(value)) {
        sg::SGMenu* copy = frameMenu("btn_copy_normal.png", this, menu_selector(KVNewGameMapList::onCopySeed), -1025);
        copy->setPosition(sg::SGPoint(480, seedY - 10));
        panel->addChild(copy, 1, kCopyMenuTag);
    }
    line(row.desc, kMapListWhiteFont, 16);
    const std::string captains = m_model->captainsLine(value);
    if (!captains.empty()) {
        const float captainsY = y;
        line(captains, kMapListWhiteFont, 16);
        if (m_model->offersDelete(value)) {
            sg::SGMenu* remove =
                frameMenu("btn_delete_map_normal.png", this, menu_selector(KVNewGameMapList::onDeleteMap), -1025);
            remove->setPosition(sg::SGPoint(w / 2 - 100 + 480, 190 + captainsY - 10));
            addChild(remove, 4, kDeleteMenuTag);
        }
    }

    if (value > 0) {
        for (const std::string& text : m_model->factionLines(value, *getDataDb())) {
            line(text, kMapListWhiteFont, 8);
        }
    }

    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png")) {
        bar->setContentSize(sg::SGSize(584, 62));
        bar->setOpacity(128);
        bar->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        bar->setPosition(sg::SGPoint(w / 2 + 146, 158));
        addChild(bar, 3, kSelectBarTag);
    }
    if (sg::SGMenuItemSprite* select =
            createButton("btn_newgame_select", this, menu_selector(KVNewGameMapList::onSelectMap))) {
        sg::SGMenu* menu = sg::SGMenu::create(select, nullptr);
        menu->setPosition(sg::SGPoint(w / 2 + 150, 158));
        addChild(menu, 4, kSelectMenuTag);
    }
}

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
        m_delegate->closeMapList();
    }
}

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
    if (m_selectedIndex <= 0) {
        return;
    }
    showNotice("Map seed copied to clipboard.");
    NativeInterface native;
    native.copyToClipboard(m_model->rows()[static_cast<std::size_t>(m_selectedIndex)].seed);
}

void KVNewGameMapList::onDeleteMap(sg::SGObject*)
{
    if (m_selectedIndex <= 0 || !m_model->deleteMap(m_selectedIndex)) {
        return;
    }
    showNotice("Map deleted.");
    m_selectedIndex = 0;
    m_tableView->reloadData();
    m_topOffset = m_tableView->getContentOffset().y;
    showMapDetail(0);
}
