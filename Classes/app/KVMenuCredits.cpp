/*
 * Builds a scrolling grid of names read from the static data and shows it over the menu that
 * opened it. init reads the rows once, keeps them retained and gives the screen itself to the grid
 * as its source, so the grid calls back into gridCellForItem for what it draws. Closing goes
 * through keyBackClicked, which tells the delegate before the layer removes itself.
 */
#include "app/KVMenuCredits.h"

#include "services/KVEOptionsDelegate.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "labels/SGLabelBMFont.h"
#include "models/static/KVEBackerModel.h"

KVMenuCredits* KVMenuCredits::create()
{
    auto* screen = new KVMenuCredits();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVMenuCredits::~KVMenuCredits()
{
    if (m_lines != nullptr) {
        m_lines->release();
    }
}

bool KVMenuCredits::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    getDataDb()->openDatabase(false);
    // The rows and their count are in place before the grid is made, because the grid already asks
    // for items while it is being created.
    m_lines = getDataDb()->readBackers();
    m_lines->retain();
    m_count = static_cast<int>(m_lines->count());
    if (m_count > 0) {
        m_currentIndex = 0;
    }
    const sg::SGSize size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    m_rowWidth = static_cast<int>(w * 0.5f);
    // On a screen 1600 wide the grid is 1500 wide, starts 50 in from the left and holds three
    // cells of 500 to a row.
    m_gridView = KVEGridView::create(this, 3, sg::SGSize(w - 100, h - 100), sg::SGSize((w - 100) / 3, kRowHeight), 5,
                                     m_count);
    m_gridView->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    m_gridView->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    m_gridView->setPosition(sg::SGPoint(50, 0));
    addChild(m_gridView, 5);
    m_gridView->reloadData();
    addFloatingBackButton();
    if (sg::SGLabelBMFont* title = createLabel("CREDITS", 300, -1, "fonts/font_kv2_modal_title.fnt")) {
        title->setScale(1.2f);
        title->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        title->setPosition(sg::SGPoint(w * 0.5f, h - 41));
        addChild(title, 5);
    }
    // Read after reloadData has laid out the rows; keyReleased passes it on as the list's top when
    // the keys scroll.
    m_topOffset = static_cast<int>(m_gridView->getContentOffset().y);
    return true;
}

void KVMenuCredits::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVMenuCredits::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVMenuCredits::keyBackClicked()
{
    // The main menu beneath shows its entries again when told.
    KVEOptionsDelegate* host = m_optionsDelegate;
    // The field is cleared before the call, so a second back key finds no host to tell. The
    // removal comes last because it can free this screen.
    m_optionsDelegate = nullptr;
    if (host != nullptr) {
        host->optionsClosed();
    }
    removeFromParentAndCleanup(true);
}

void KVMenuCredits::keyReleased(int keyCode) { scrollByKey(keyCode, m_gridView, m_topOffset, -1); }

sg::SGSize KVMenuCredits::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_rowWidth), kRowHeight);
}

sg::SGNode* KVMenuCredits::gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing)
{
    auto* line = static_cast<KVEBackerModel*>(m_lines->objectAtIndex(static_cast<unsigned int>(itemIndex)));
    const std::string name = line->getDisplayName();
    sg::SGNode* node = existing;
    if (node == nullptr) {
        node = sg::SGNode::create();
        // The grid asks for items while it is being made, before it is stored.
        auto* grid = dynamic_cast<KVEGridView*>(table);
        const float width = grid != nullptr ? grid->getCellSize().width : static_cast<float>(m_rowWidth);
        for (auto [tag, font] : {std::pair<int, const char*>(kTitleFontTag, "fonts/font_kv2_table4_title.fnt"),
                                 std::pair<int, const char*>(kBlueFontTag, "fonts/kv2_body_small_blue.fnt")}) {
            if (sg::SGLabelBMFont* label = createLabel(name.c_str(), width, tag, font)) {
                label->setAnchorPoint(sg::SGPoint(0, 0));
                label->setPosition(sg::SGPoint(0, 0));
                node->addChild(label);
            }
        }
    } else {
        for (int tag : {kTitleFontTag, kBlueFontTag}) {
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(tag))) {
                label->setString(name.c_str());
            }
        }
    }
    // A cell carries the name in both faces and shows one of them: code -1 shows the title face,
    // another code the blue one. Both are set on each pass, so a reused cell can change face.
    const bool titleFont = line->getFeaturecode() == -1;
    if (sg::SGNode* label = node->getChildByTag(kTitleFontTag)) {
        label->setVisible(titleFont);
    }
    if (sg::SGNode* label = node->getChildByTag(kBlueFontTag)) {
        label->setVisible(!titleFont);
    }
    return node;
}
