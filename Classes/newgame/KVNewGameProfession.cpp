/*
 * Lets the player choose the profession of the captain being made, with a table of professions and
 * a detail panel for the selected one. init copies the job configs into m_professions, and the
 * table callbacks, the panel and the save all work from that list through m_selectedIndex.
 * Touching a row that is not locked moves the index and rebuilds the panel, but leaves the captain
 * as it was. Only the save button writes the profession to the wizard delegate's captain, after
 * which the host screen is told to refresh and close this one.
 */
#include "newgame/KVNewGameProfession.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/crew/KVETraitModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGamePriorityList.h"
#include "rules/KVAwardTexts.h"
#include "rules/KVPanelText.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

// Shared by the labels, the framed blocks, the header and the scroll view of the detail panel, so
// that they keep one width.
constexpr int kProfessionPanelWidth = 480;

}  // namespace

// The cell comes back autoreleased, so the caller has to hand it on or retain it if it is to
// outlive the current pool.
KVNewGameProfessionCell* KVNewGameProfessionCell::create()
{
    auto* cell = new KVNewGameProfessionCell();
    cell->autorelease();
    return cell;
}

KVNewGameProfession* KVNewGameProfession::create(KVNewGameDelegate* wizardDelegate)
{
    auto* screen = new KVNewGameProfession();
    // A failed init is deleted directly, which is correct only because autorelease has not been
    // called yet; in the other order the pool would release a deleted object.
    if (!screen->init(wizardDelegate)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVNewGameProfession::~KVNewGameProfession()
{
    // Balances the retain in showProfessionDetail. The pointer is still null when no detail was
    // ever built.
    if (m_detailContent != nullptr) {
        m_detailContent->release();
    }
}

// Opens both databases before the first read, then fills the rows and builds the table from them.
// A null delegate is accepted and means that no row is preselected. An empty job list still gives
// a working screen with an empty table; only a failing base init returns false.
bool KVNewGameProfession::init(KVNewGameDelegate* wizardDelegate)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_wizardDelegate = wizardDelegate;
    getDataDb()->openDatabase(false);
    openCoreDb();

    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    sg::SGArray* rows = getDataDb()->readJobConfigsByGroup(2);
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* job = dynamic_cast<KVEJobConfigModel*>(rows->objectAtIndex(i));
        if (job == nullptr) {
            continue;
        }
        KVProfessionRow row;
        // Professions count from the config id less 100, so config 103 becomes profession 3.
        // Reading the icon adds the 100 back.
        row.professionId = job->getId() - 100;
        row.name = job->getName();
        row.tagline = job->getDesc2();
        row.build = job->getName2();
        row.traitIds[0] = job->getOption1();
        row.traitIds[1] = job->getOption2();
        // Zero stands for no unlock and leaves unlockId at its default, which the cells compare
        // with -1. The lock state is read here and kept in the row, so drawing and touching need
        // no further query.
        if (job->getOption5() != 0) {
            row.unlockId = job->getOption5();
            row.locked = getCoreDb()->isUnlocked(row.unlockId) == 0;
        }
        if (captain != nullptr && row.professionId == captain->getProfessionId()) {
            // Taken before the push, when the size equals the index this row is about to get: with
            // two rows stored, the third gets index 2. The loop counter would be wrong after a
            // skipped entry.
            m_selectedIndex = static_cast<int>(m_professions.size());
        }
        m_professions.push_back(row);
    }

    const sg::SGSize size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    // A screen 768 high gives a table of 588 that starts at y 90 and ends at 678.
    // showProfessionDetail repeats this sum to line its panel up with the table, so change both
    // together.
    const int tableHeight = static_cast<int>(h - 180);
    addPickerFrame("ui_table8.png", sg::SGRect(330, 40, 10, 10), sg::SGSize(900, tableHeight + 50.0f),
                   sg::SGPoint(w / 2, h / 2));
    m_professionTable =
        addPickerTable(sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(tableHeight)),
                       sg::SGPoint(w / 2 - 440, static_cast<float>(static_cast<int>(h) / 2 - tableHeight / 2)), -1024);
    // Remembers the offset of the freshly built list as its top, which keyReleased passes on for
    // paging.
    m_listTopOffset = static_cast<int>(m_professionTable->getContentOffset().y);
    return true;
}

sg::SGSize KVNewGameProfession::cellSizeForTable(SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight));
}

unsigned int KVNewGameProfession::numberOfCellsInTableView(SGTableView*)
{
    return static_cast<unsigned int>(m_professions.size());
}

// Builds the fixed parts of a cell once and fills in the row's data on every call. Whatever
// depends on the row has to be set after the first block, or a reused cell would still show the
// row it held before.
SGTableViewCell* KVNewGameProfession::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    const KVProfessionRow& row = m_professions[idx];
    // The unchecked cast relies on this table being given no other kind of cell.
    auto* cell = static_cast<KVNewGameProfessionCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVNewGameProfessionCell::create();
        if (auto* background = createSplitRowBackground(m_cellWidth, m_cellHeight)) {
            cell->addChild(background, 0);
        }
        if (auto* highlight = createSplitRowHighlight(m_cellWidth, m_cellHeight, false)) {
            cell->addChild(highlight, 0, kHighlightTag);
        }
        sg::SGSprite* icon = sg::SGSprite::create();
        icon->setScale(0.8f);
        icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
        icon->setPosition(sg::SGPoint(6, 0.7f * m_cellHeight));
        cell->addChild(icon, 0, kIconTag);
        if (sg::SGLabelBMFont* name = createLabel("", 230, kNameTag, kTitleFont)) {
            name->setAnchorPoint(sg::SGPoint(0, 0));
            name->setPosition(sg::SGPoint(68, m_cellHeight / 2.0f + 2));
            cell->addChild(name, 0, kNameTag);
        }
        if (sg::SGLabelBMFont* tagline =
                createLabel("", static_cast<float>(m_cellWidth - 80), kTaglineTag, kSmallBlueFont)) {
            tagline->setAnchorPoint(sg::SGPoint(0, 1));
            tagline->setPosition(sg::SGPoint(70, m_cellHeight / 2.0f - 2));
            cell->addChild(tagline, 0, kTaglineTag);
        }
        sg::SGSprite* crown = sg::SGSprite::create();
        crown->setScale(0.6f);
        crown->setAnchorPoint(sg::SGPoint(0.5f, 0));
        crown->setPosition(sg::SGPoint(31, 0));
        cell->addChild(crown, 4, kCrownTag);
    }
    if (sg::SGNode* highlight = cell->getChildByTag(kHighlightTag)) {
        highlight->setVisible(static_cast<int>(idx) == m_selectedIndex);
    }
    if (auto* crown = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCrownTag))) {
        // Set in both directions, because a reused cell may bring a visible crown from a row that
        // needed an unlock.
        crown->setVisible(row.unlockId != -1);
        if (row.unlockId != -1) {
            setSpriteImage(crown, row.locked ? "lock_crown_stacked.png" : "unlock_crown_stacked.png", true);
        }
    }
    setLabelText(cell, kNameTag, row.name);
    setLabelText(cell, kTaglineTag, row.tagline);
    if (auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag))) {
        setSpriteImage(icon, getDataDb()->readJobConfigIcon(row.professionId + 100).c_str(), true);
    }
    return cell;
}

// A locked row only shows which unlock it needs; selection and panel stay as they were. Any other
// row becomes the selection and is shown, but is not yet given to the captain.
void KVNewGameProfession::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index < 0 || index >= getProfessionCount()) {
        return;
    }
    const KVProfessionRow& row = m_professions[static_cast<size_t>(index)];
    if (row.locked) {
        showNotice(panelText("This starting Profession requires the \"%s\" unlock.",
                             achievementName(row.unlockId)));
        return;
    }
    // Has to change before the reload, since the cells compare their index with it to show the
    // highlight.
    m_selectedIndex = index;
    playSoundEffect(20, false);
    m_listTopOffset = static_cast<int>(reloadKeepingPlace(m_professionTable));
    showProfessionDetail();
}

// Rebuilds the panel for the selected row from nothing. Names, build and traits come from the row,
// the levels from the captain, so the panel can describe a profession the captain does not hold
// yet.
void KVNewGameProfession::showProfessionDetail()
{
    // Removed ahead of the checks, so that an early return leaves no save button behind and a
    // rebuild does not stack a second bar and menu on the first.
    removeTaggedChildren({kSaveMenuTag, kBarTag});
    m_detailLines.clear();
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    // With no row of the captain's profession the panel stays empty and there
    // is nothing to save until a row is touched.
    if (captain == nullptr || m_selectedIndex < 0 || m_selectedIndex >= getProfessionCount()) {
        return;
    }
    const KVProfessionRow& row = m_professions[static_cast<size_t>(m_selectedIndex)];
    if (m_detailContent == nullptr) {
        m_detailContent = sg::SGLayer::create();
        // Retained because the layer is emptied and filled again for each selection; the
        // destructor releases it.
        m_detailContent->retain();
    }
    m_detailContent->removeAllChildrenWithCleanup(true);
    const sg::SGSize size = getContentSize();
    KVELinearLayer* stack = KVELinearLayer::create();

    const auto addText = [&](const std::string& text, const char* font) {
        // The text is recorded even when no label could be made, so m_detailLines holds the
        // panel's wording in order, independent of the views.
        m_detailLines.push_back(text);
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), kProfessionPanelWidth, -1, font)) {
            stack->addNode(label);
        }
    };
    const auto addTitle = [&](const std::string& text) {
        m_detailLines.push_back(text);
        stack->addNode(createCentredLabelBlock(text.c_str(), -1, kOptionTitleFont, kProfessionPanelWidth));
    };
    // A line with its icon over a framed text area of the given style, its
    // frame ending inside the view.
    const auto addTextArea = [&](const std::string& icon, const std::string& text, const char* font, int style) {
        m_detailLines.push_back(text);
        stack->addNode(createTextBlock(text.c_str(), blockWidthIn(kProfessionPanelWidth), -1, font, style, icon));
    };

    const std::string title = panelText("%s (%d Level)", row.name.c_str(), captain->getCaptainLevel());
    const std::string tagline = "\"" + row.tagline + "\"";
    // The header takes both texts in one call and bypasses the helpers above, so they are recorded
    // by hand.
    m_detailLines.push_back(title);
    m_detailLines.push_back(tagline);
    sg::SGNode* header = detailHeader(title, tagline, kProfessionPanelWidth, 25, 0);
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(
            getDataDb()->readJobConfigIcon(row.professionId + 100).c_str())) {
        icon->setAnchorPoint(sg::SGPoint(0.5f, 0.25f));
        icon->setPosition(sg::SGPoint(450, 15));
        header->addChild(icon);
    }
    stack->addNode(header);
    // Shown for an unlocked row as well; the lock state only affects the crown line.
    if (row.unlockId >= 0) {
        stack->addNode(unlockCrownLine(row.locked, kProfessionPanelWidth));
        addTextArea("icon_prop_unlock.png",
                    panelText("Requires the \"%s\" Unlock", achievementName(row.unlockId)), kSmallGoldFont, 1);
    }
    addTitle("Captain's Build");
    addText(panelText("%s (Rank %d)", row.name.c_str(), captain->getCaptainJobLevel()), kSmallWhiteFont);
    addText(row.build, kSmallWhiteFont);
    addTitle("Captain's Traits");
    for (int traitId : row.traitIds) {
        KVETraitModel* trait = getDataDb()->readTrait(traitId);
        // A trait that cannot be read adds two empty lines, so each trait always accounts for two
        // entries in m_detailLines.
        addText(trait != nullptr ? trait->getTraitName() : std::string(), kSmallBlueFont);
        addText(trait != nullptr ? trait->getTraitDesc() : std::string(), kSmallWhiteFont);
    }
    addTitle("Starting Levels");
    addTextArea("table_crew_levelup.png",
                panelText("Captain will start at character level %d.", captain->getCaptainLevel()),
                kSmallWhiteFont, 3);
    addTextArea("icon_prop_population.png",
                panelText("You will be joined by Level %d Officers and Level %d Crew.",
                          captain->getOfficerLevel(), captain->getCrewLevel()),
                kSmallWhiteFont, 3);
    addTextArea("icon_prop_icon_contact_service_gear.png",
                captain->getCaptainLevel() > 4
                    ? "One crew member will be able to equip Gear."
                    : "No crew members will be able to equip Gear until your Captain reaches level 5.",
                kSmallWhiteFont, 3);

    const int tableHeight = static_cast<int>(size.height - 180);
    const int bottom = static_cast<int>(size.height) / 2 - tableHeight / 2;
    const sg::SGPoint at(size.width / 2 - 100, bottom + 50.0f);
    const sg::SGSize view(kProfessionPanelWidth, tableHeight - 40.0f);
    showDetailStack(m_detailContent, m_detailBuilt, stack, at, view, kProfessionPanelWidth);
    // With the bottom at 90 the bar's centre is at 108 and its height of 62 covers 77 to 139, just
    // under the scroll view that starts at 140.
    const sg::SGPoint barAt(size.width / 2 + 146, bottom + 18.0f);
    addConfirmBar(barAt, sg::SGSize(584, 62), sg::SGPoint(0.5f, 0.5f), 3, kBarTag);
    sg::SGMenu* menu = saveButtonMenu(menu_selector(KVNewGameProfession::onSaveButton));
    menu->alignItemsHorizontally();
    menu->setPosition(barAt);
    // One above the bar's order of 3, so the button is drawn over the bar.
    addChild(menu, 4, kSaveMenuTag);
}

// Repeats the checks of the panel before it indexes the list, then writes the profession to the
// captain.
void KVNewGameProfession::onSaveButton(sg::SGObject*)
{
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    if (captain == nullptr || m_selectedIndex < 0 || m_selectedIndex >= getProfessionCount()) {
        return;
    }
    captain->setProfessionId(m_professions[static_cast<size_t>(m_selectedIndex)].professionId);
    if (m_hostScreen != nullptr) {
        // The 1 makes the host refresh from the captain before it closes this screen, so the
        // profession must already be set. Without a host the captain is changed and the screen
        // stays open.
        m_hostScreen->closeDetail(1, 0);
    }
}

// The base class handles the key first; then the same code is offered to the list for paging,
// measured from the remembered top offset.
void KVNewGameProfession::keyReleased(int keyCode)
{
    KVLayer::keyReleased(keyCode);
    wheelPagesList(keyCode, m_professionTable, m_listTopOffset, -1);
}
