/*
 * Runs the screen on which a captain template is chosen, launched, copied, created or deleted.
 * init opens the databases, fills the table and loads the first template; from then on a touched
 * row loads its file into the screen's new character, which the detail panel, the launch test, the
 * editor and the profile screen all work from. The selected index, the cached row count and
 * m_selectionUnread have to change together with the template array, and the table must be
 * reloaded after such a change. Entering the screen tests the captain again and redraws the panel.
 */
#include "newgame/KVNewGame.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>

#include "actions/SGActions.h"
#include "db/coredb/KVNewCaptainChecks.h"
#include "services/KVRefusalWords.h"
#include "services/KVMenuScreens.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEContactModel.h"
#include "newgame/KVCaptainTemplateFile.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "sprites/SGSprite.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileCalls.h"
#include "support/SGSmallFile.h"
#include "ui/KVRowSweep.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

constexpr float kTemplateSceneFade = 0.18f;
// The column is 60 points narrower than the panel, which leaves 30 on either side;
// buildTemplateDetail places the content at x = 30 to match.
constexpr int kTemplatePanelWidth = 430;
constexpr int kTemplateColumnWidth = 370;

// A button from a frame base; a plain square stands in when the sheets lack
// the frames, so that the screen still works.
sg::SGMenuItemSprite* templateScreenButton(KVNewGame* screen, const char* base, sg::SEL_MenuHandler selector)
{
    if (sg::SGMenuItemSprite* item = screen->createButton(base, screen, selector, -1, true)) {
        return item;
    }
    sg::SGSprite* normal = sg::SGSprite::create();
    normal->setContentSize(sg::SGSize(120, 44));
    return sg::SGMenuItemSprite::create(normal, nullptr, nullptr, screen, selector);
}

// Puts the caption images on a bottom-bar button: "<caption>_normal.png" on
// its normal look, "<caption>_pressed.png" on its pressed and disabled looks,
// centred at (captionX, 40) within the button.
void addButtonCaption(sg::SGMenuItemSprite* item, const std::string& caption, float captionX)
{
    const std::array<std::pair<sg::SGNode*, const char*>, 3> looks = {{{item->getNormalImage(), "_normal.png"},
                                                                       {item->getSelectedImage(), "_pressed.png"},
                                                                       {item->getDisabledImage(), "_pressed.png"}}};
    // Every look gets a caption sprite of its own, since a node can have only one parent. A look
    // the button lacks, or a caption frame the sheets lack, is passed over and the button keeps
    // working.
    for (const auto& [look, suffix] : looks) {
        if (look == nullptr) {
            continue;
        }
        if (sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName((caption + suffix).c_str())) {
            text->setPosition(sg::SGPoint(captionX, 40));
            look->addChild(text);
        }
    }
}

// The face of a template's name where the title face leaves it no room (a
// long name the player gave): on a row it ends 10 points before the row's
// end, over the detail panel it stands on one line of the panel's column.
const char* templateNameFont(const std::string& name, float wrapWidth, float room)
{
    return textfit::nameFont(name, CCGInterfaceBuilder::kTitleFont, wrapWidth, {room, 1});
}

std::string templateScreenFormat(const char* format, const std::string& a)
{
    // The buffer holds the whole argument plus 256 characters for the fixed text, so a long name
    // is not cut. The format must contain exactly one %s.
    std::vector<char> buffer(a.size() + 256);
    std::snprintf(buffer.data(), buffer.size(), format, a.c_str());
    return buffer.data();
}

std::string templateScreenFormat(const char* format, const std::string& a, const std::string& b)
{
    // Sized by both arguments, because the contact line is passed back in as a and grows with each
    // contact.
    std::vector<char> buffer(a.size() + b.size() + 256);
    std::snprintf(buffer.data(), buffer.size(), format, a.c_str(), b.c_str());
    return buffer.data();
}

}  // namespace

KVNewGameCell* KVNewGameCell::create()
{
    auto* cell = new KVNewGameCell();
    cell->autorelease();
    return cell;
}

KVNewGame* KVNewGame::create()
{
    // Autoreleased only after init succeeds; a screen that fails is deleted directly, and the
    // caller gets null.
    auto* screen = new KVNewGame();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVNewGame::KVNewGame()
{
    // A blank captain from the start, so that the tests and the panel have one to read even when
    // no template can be loaded.
    setNewCharacter(KVEGameNewCharacterModel::create());
}

KVNewGame::~KVNewGame()
{
    // Balances the retain in setTemplates, the one place where the array is taken over.
    if (m_templates != nullptr) {
        m_templates->release();
    }
}

const char* KVNewGame::priorityLetter(int priority)
{
    static const char* const letters[] = {"A", "B", "C", "D", "E"};
    // 1 gives "A" and 5 gives "E"; a value outside that range, such as 0 or 6, gives "?" instead
    // of reading past the table.
    return priority >= 1 && priority <= 5 ? letters[priority - 1] : "?";
}

void KVNewGame::setTemplates(sg::SGArray* templates)
{
    // The new array is retained before the old one is released, so that passing the array already
    // held does not destroy it. The count is cached along with it, because the table asks for the
    // cached number; code that adds or removes a row directly must update it as well.
    if (templates != nullptr) {
        templates->retain();
    }
    if (m_templates != nullptr) {
        m_templates->release();
    }
    m_templates = templates;
    m_templateCount = m_templates != nullptr ? static_cast<int>(m_templates->count()) : 0;
}

bool KVNewGame::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    const sg::SGSize size = getContentSize();
    m_screenWidth = static_cast<int>(size.width);
    m_screenHeight = static_cast<int>(size.height);
    // Both databases are opened before the table is built, as drawing a row already reads its icon
    // from the data database.
    openCoreDb();
    getDataDb()->openDatabase(false);

    addFittedSprite(size, this, -1, "tiles/Blue-planet-and-interior.jpg");
    addMenuBorders(size, this);
    if (sg::SGLabelBMFont* title = createLabel("Launch, Copy or Create a Template", 600, -1, kTitleFont)) {
        title->setScale(1.2f);
        title->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        title->setPosition(sg::SGPoint(m_screenWidth / 2.0f, m_screenHeight - 41.0f));
        addChild(title, 5);
    }

    m_tableWidth = 398;
    m_cellHeight = 84;
    // Grows with the screen but never falls under 402: a height of 768 gives 631 * 0.6 + 83 = 461,
    // a height of 640 would give 384 and is raised to 402.
    const int tableHeight = std::max(402, static_cast<int>((m_screenHeight - 137) * 0.6 + 83));
    setTemplates(getCoreDb()->readTemplates());

    sg::SGLayer* container = sg::SGLayer::create();
    // The extra 153 points are 82 below the table, where the delete and copy buttons stand, and 71
    // above it for the new template button.
    container->setContentSize(sg::SGSize(440, tableHeight + 153.0f));
    m_tableView = createTableView(this, sg::SGSize(static_cast<float>(m_tableWidth), static_cast<float>(tableHeight)),
                                  this);
    m_tableView->setPosition(sg::SGPoint(28, 82));
    container->addChild(m_tableView, 5);
    m_tableView->reloadData();
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table1.png",
                                                                               sg::SGRect(170, 208, 10, 10))) {
        frame->setContentSize(sg::SGSize(440, tableHeight + 153.0f));
        frame->setAnchorPoint(sg::SGPoint(0, 0));
        frame->setPosition(sg::SGPoint(10, 0));
        container->addChild(frame, 1);
    }
    // The offset right after a reload is the one that shows the top of the list. keyReleased hands
    // it to the wheel scrolling, so it is taken again after each reload that may change the number
    // of rows.
    m_tableTopOffset = m_tableView->getContentOffset().y;
    addRowSweep(container, sg::SGPoint(28, 82.0f + tableHeight),
                sg::SGSize(static_cast<float>(m_tableWidth), static_cast<float>(m_cellHeight)), 100);
    container->setPosition(sg::SGPoint(80, (m_screenHeight - (tableHeight + 137)) / 2));
    addChild(container, 2);

    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png")) {
        bar->setContentSize(sg::SGSize(532, bar->getContentSize().height));
        bar->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        bar->setPosition(sg::SGPoint(m_screenWidth / 2.0f, 50));
        addChild(bar, 3);
    }
    sg::SGMenuItemSprite* cancel =
        templateScreenButton(this, "btn_minigameblue2_left", menu_selector(KVNewGame::onCancel));
    m_launchButton = templateScreenButton(this, "btn_minigameblue2_right", menu_selector(KVNewGame::launchTemplate));
    // Off until onEnterTransitionDidFinish has tested the loaded captain, so that nothing can be
    // launched while the screen is still fading in.
    m_launchButton->setEnabled(false);
    addButtonCaption(cancel, "btn_text_cancelblue", 148);
    addButtonCaption(m_launchButton, "btn_text_launch", 72);
    sg::SGMenu* launchMenu = sg::SGMenu::create(cancel, m_launchButton, nullptr);
    launchMenu->alignItemsHorizontallyWithPadding(0);
    launchMenu->setPosition(sg::SGPoint(m_screenWidth / 2.0f, 50));
    addChild(launchMenu, 4, kLaunchMenuTag);

    m_deleteButton = templateScreenButton(this, "btn_delete", menu_selector(KVNewGame::confirmDeleteTemplate));
    m_copyButton = templateScreenButton(this, "btn_copytemplate", menu_selector(KVNewGame::copyTemplate));
    sg::SGMenu* editMenu = sg::SGMenu::create(m_deleteButton, m_copyButton, nullptr);
    editMenu->alignItemsHorizontallyWithPadding(16);
    editMenu->setPosition(sg::SGPoint(220, 45));
    container->addChild(editMenu, 6);
    m_newTemplateButton = templateScreenButton(this, "btn_newtemplate", menu_selector(KVNewGame::newTemplate));
    sg::SGMenu* newMenu = sg::SGMenu::create(m_newTemplateButton, nullptr);
    newMenu->setPosition(sg::SGPoint(220, tableHeight + 118.0f));
    container->addChild(newMenu, 6);
    const struct {
        sg::SGMenuItemSprite* button;
        const char* title;
        const char* body;
    } hovers[] = {
        {m_launchButton, "Launch Template", "Start a new Captain using the selected template settings"},
        {m_deleteButton, "Delete Template", "Delete pre-configured template. Templates can always be created"},
        {m_copyButton, "Copy and Edit", "Make a copy of this template to quickly edit a few settings"},
        {m_newTemplateButton, "New Template",
         "Start a brand new template. You will use a template to create new Captains with similar settings"},
    };
    for (const auto& hover : hovers) {
        hover.button->attachHover(createHover(hover.title, hover.body, ""), this);
    }

    if (m_templateCount > 0) {
        // The choice is made even when the file fails to load: the row stays selected, so its
        // template can still be deleted, while m_selectionUnread keeps the launch button off on
        // entering.
        m_selectedIndex = 0;
        // A file that does not read leaves nothing to copy.
        if (!loadTemplate(dynamic_cast<KVETemplateModel*>(m_templates->objectAtIndex(0)))) {
            m_selectionUnread = true;
            m_copyButton->setEnabled(false);
        }
        // The rows were drawn before the choice: the chosen one shows its
        // highlight only when drawn again, and a row that looks unchosen
        // would be pressed to choose it, which lets it go instead.
        m_tableView->reloadData();
        m_tableTopOffset = m_tableView->getContentOffset().y;
    }
    return true;
}

void KVNewGame::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    // openTemplateEditor turns input off before it pushes its scene; this turns it on again when
    // the screen comes back to the front.
    setInputEnabled(true);
    if (m_launchButton != nullptr) {
        // Tested here and not in init, as the captain may have been changed in the editor since.
        // The panel below is rebuilt for the same reason.
        m_launchButton->setEnabled(!m_selectionUnread && launchTestPasses());
    }
    if (m_selectedIndex != -1) {
        buildTemplateDetail();
    }
}

bool KVNewGame::professionTestPasses()
{
    KVEGameNewCharacterModel* captain = getNewCharacter();
    if (captain == nullptr) {
        return false;
    }
    // Job rows are stored 100 above the profession id, so profession 3 reads row 103. A missing
    // row may come back as null or as a model with id -1, and both count as failed.
    KVEJobConfigModel* job = getDataDb()->readJobConfig(captain->getProfessionId() + 100);
    return job != nullptr && job->getId() != -1;
}

bool KVNewGame::launchTestPasses()
{
    // The profession is tested first, so a captain without a job row never reaches the full check
    // against the profile.
    return professionTestPasses() && isNewCaptainValid(getNewCharacter(), getCoreDb());
}

void KVNewGame::showTemplateError(const std::string& message, const std::string& file)
{
    if (message.empty()) {
        return;
    }
    playSoundEffect(24, false);
    // A file of the game's that cannot be read is named, in a box that
    // stays; with no template given there is no file to name.
    if (file.empty()) {
        showNotice(message);
    } else {
        showRefusalBox("Not read",
                       refusalwords::couldNotBeReadOrWritten(refusalwords::Whose::OtherFile, file, message));
    }
}

bool KVNewGame::loadTemplate(KVETemplateModel* templateModel)
{
    // A null model is read as id -1 and takes the failure path below, where the empty file name
    // leads to a short notice instead of a box naming a file.
    const KVCaptainTemplateRead read =
        readCaptainTemplateFile(templateModel != nullptr ? templateModel->getId() : -1, *getDataDb());
    // False does not mean that the captain is unchanged: a partly read one replaces it, otherwise
    // the previous one stays. Callers must therefore go by the result and keep launch and copy
    // off, not look at the character.
    if (!read.ok()) {
        // A file whose ship the data lacks still leaves its captain as far
        // as it was read.
        if (read.captain != nullptr) {
            setNewCharacter(read.captain);
        }
        showTemplateError(read.message,
                          templateModel != nullptr ? KV2CoreDb::templateFilePath(templateModel->getId()) : "");
        return false;
    }
    setNewCharacter(read.captain);
    return true;
}

void KVNewGame::setButtonEnabled(sg::SGMenuItemSprite* button, bool enabled)
{
    if (button != nullptr) {
        button->setEnabled(enabled);
    }
}

void KVNewGame::reloadKeepingOffset()
{
    // reloadData moves the list back to its top. The player's position is saved first, the top
    // offset is noted while the list stands there, and then the position is put back without
    // animation.
    const sg::SGPoint kept = m_tableView->getContentOffset();
    m_tableView->reloadData();
    m_tableTopOffset = m_tableView->getContentOffset().y;
    m_tableView->setContentOffset(kept, false);
}

bool KVNewGame::lastRowIsUnsaved()
{
    if (m_templates == nullptr || m_templates->count() == 0) {
        return false;
    }
    // Id -1 marks a template that has no profile row yet. Looking at the last row is enough,
    // because appendUnsavedRowIfMissing adds it at the end and tableCellTouched takes it out when
    // another row is chosen.
    auto* last = dynamic_cast<KVETemplateModel*>(m_templates->lastObject());
    return last != nullptr && last->getId() == -1;
}

sg::SGSize KVNewGame::cellSizeForTable(SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_tableWidth), static_cast<float>(m_cellHeight));
}

unsigned int KVNewGame::numberOfCellsInTableView(SGTableView*) { return static_cast<unsigned int>(m_templateCount); }

SGTableViewCell* KVNewGame::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    const int index = static_cast<int>(idx);
    auto* row = dynamic_cast<KVETemplateModel*>(m_templates->objectAtIndex(idx));
    const std::string name = row != nullptr ? row->getName() : std::string();
    const std::string desc = row != nullptr ? row->getDesc() : std::string();
    const std::string icon = getDataDb()->readJobConfigIcon((row != nullptr ? row->getProfessionId() : 0) + 100);
    auto* cell = static_cast<KVNewGameCell*>(table->dequeueCell());
    // Children are created only for a new cell. A reused one still shows its former row, so the
    // name, description, highlight and icon are all written again below for either kind.
    if (cell == nullptr) {
        cell = KVNewGameCell::create();
        if (auto* background = createSplitRowBackground(m_tableWidth, m_cellHeight)) {
            cell->addChild(background, 0);
        }
        if (auto* highlight = createSplitRowHighlight(m_tableWidth, m_cellHeight, false)) {
            cell->addChild(highlight, 1, kHighlightTag);
        }
        sg::SGSprite* iconSprite = sg::SGSprite::create();
        iconSprite->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        iconSprite->setPosition(sg::SGPoint(30, 42));
        iconSprite->setScale(0.9f);
        cell->addChild(iconSprite, 2, kIconTag);
        // The name stands on the row's middle line, its description below it.
        if (auto* label = createLabel("", 0, kNameTag, kTitleFont)) {
            label->setAnchorPoint(sg::SGPoint(0, 0));
            label->setPosition(sg::SGPoint(60, 42));
            cell->addChild(label, 2, kNameTag);
        }
        if (auto* label = createLabel("", static_cast<float>(m_tableWidth - 80), kDescTag, kSmallBlueFont)) {
            label->setAnchorPoint(sg::SGPoint(0, 0));
            label->setPosition(sg::SGPoint(66, 14));
            cell->addChild(label, 2, kDescTag);
        }
    }
    // The name starts at x = 60 and stops 10 points before the row's end, which leaves 398 - 60 -
    // 10 = 328 points for choosing its face.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kNameTag))) {
        // A reused row writes its new name in the face that name takes.
        rewriteInFace(label, name, templateNameFont(name, 0, static_cast<float>(m_tableWidth - 60 - 10)));
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kDescTag))) {
        label->setString(desc.c_str());
    }
    if (sg::SGNode* highlight = cell->getChildByTag(kHighlightTag)) {
        // The highlight is settled only while a row is drawn, so a change of m_selectedIndex does
        // not show until the table is reloaded.
        highlight->setVisible(index == m_selectedIndex);
    }
    if (auto* sprite = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag))) {
        setSpriteImage(sprite, icon.c_str(), true);
    }
    return cell;
}

void KVNewGame::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index < 0 || index >= m_templateCount) {
        return;
    }
    // A second touch on the chosen row lets it go: the buttons go off and the panel is hidden, not
    // destroyed. The captain stays loaded, but with no selection copyTemplate starts a new
    // template instead.
    if (index == m_selectedIndex) {
        m_selectedIndex = -1;
        m_selectionUnread = false;
        setButtonEnabled(m_launchButton, false);
        setButtonEnabled(m_deleteButton, false);
        setButtonEnabled(m_copyButton, false);
        if (m_panel != nullptr) {
            m_panel->setVisible(false);
        }
        reloadKeepingOffset();
        playSoundEffect(1, false);
        return;
    }
    auto* row = dynamic_cast<KVETemplateModel*>(m_templates->objectAtIndex(static_cast<unsigned>(index)));
    // The unsaved row has no file to read, so the captain in memory is kept as it is. Loading here
    // would fail on id -1. There is also nothing in the profile to delete yet.
    if (row != nullptr && row->getId() == -1) {
        m_selectedIndex = index;
        m_selectionUnread = false;
        playSoundEffect(20, false);
        setButtonEnabled(m_launchButton, launchTestPasses());
        setButtonEnabled(m_deleteButton, false);
        setButtonEnabled(m_copyButton, professionTestPasses());
        buildTemplateDetail();
        reloadKeepingOffset();
        return;
    }
    // Choosing a stored template drops the unsaved one. It is the last row and the touched one
    // stands before it, so index still points at the same template after the removal.
    if (lastRowIsUnsaved()) {
        m_templates->removeLastObject();
        m_templateCount = static_cast<int>(m_templates->count());
    }
    const bool loaded = loadTemplate(row);
    m_selectionUnread = !loaded;
    // A file that did not read leaves the previous captain in place, which
    // must not be launched or copied under this template's name.
    setButtonEnabled(m_launchButton, loaded && launchTestPasses());
    // Deleting stays possible for a template whose file did not read, which is how the player can
    // get rid of it.
    setButtonEnabled(m_deleteButton, true);
    setButtonEnabled(m_copyButton, loaded && professionTestPasses());
    m_selectedIndex = index;
    playSoundEffect(20, false);
    buildTemplateDetail();
    reloadKeepingOffset();
}

void KVNewGame::appendUnsavedRowIfMissing()
{
    // With an unsaved row already in the list nothing changes, and the captain in memory is not
    // reset. That makes a second press on the new template button return to the one already begun.
    if (lastRowIsUnsaved()) {
        return;
    }
    setNewCharacter(KVEGameNewCharacterModel::create());
    KVEGameNewCharacterModel* captain = getNewCharacter();
    KVETemplateModel* unsaved = KVETemplateModel::create();
    // The id is what the other methods recognise an unsaved row by; no other field tells it apart.
    // The priorities and the profession are copied from the fresh captain, so the row and the
    // panel agree.
    unsaved->setId(-1);
    unsaved->setName("Unsaved Template");
    unsaved->setDesc("");
    unsaved->setPriAttributes(captain->getAttributePriority());
    unsaved->setPriSkills(captain->getSkillPriority());
    unsaved->setPriProfession(captain->getExperiencePriority());
    unsaved->setPriShip(captain->getShipPriority());
    unsaved->setPriContacts(captain->getContactPriority());
    unsaved->setProfessionId(captain->getProfessionId());
    if (m_templates == nullptr) {
        setTemplates(sg::SGArray::create());
    }
    // The cached count is left to the caller: newTemplate updates it before it selects the last
    // row.
    m_templates->addObject(unsaved);
}

void KVNewGame::openTemplateEditor()
{
    // Input goes off first, so that a second press during the fade cannot push another editor. The
    // scene is pushed, not replaced, which keeps this screen and its captain alive underneath for
    // the editor, which is given this screen.
    setInputEnabled(false);
    sg::SGLayer* editor = createTemplateEditorScreen(this);
    if (editor == nullptr) {
        setInputEnabled(true);
        showNotice("The template editor is not available.");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(editor);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kTemplateSceneFade, scene));
}

void KVNewGame::newTemplate(sg::SGObject*)
{
    playSoundEffect(1, false);
    appendUnsavedRowIfMissing();
    m_selectionUnread = false;
    // The new row exists only in the array at this point. The count has to be renewed before the
    // index is taken from it, and both before the panel and the table read them: with three stored
    // templates the count becomes 4 and the index 3.
    m_templateCount = static_cast<int>(m_templates->count());
    m_selectedIndex = m_templateCount - 1;
    setButtonEnabled(m_launchButton, launchTestPasses());
    setButtonEnabled(m_deleteButton, false);
    setButtonEnabled(m_copyButton, professionTestPasses());
    buildTemplateDetail();
    m_tableView->reloadData();
    m_tableTopOffset = m_tableView->getContentOffset().y;
    openTemplateEditor();
}

void KVNewGame::copyTemplate(sg::SGObject* sender)
{
    // With nothing selected there is nothing to copy, and the button acts as the new template
    // button. Otherwise the editor opens on the captain that choosing the row has loaded.
    if (m_selectedIndex == -1) {
        newTemplate(sender);
        return;
    }
    playSoundEffect(1, false);
    openTemplateEditor();
}

void KVNewGame::launchTemplate(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    sg::SGLayer* profile = createCaptainProfileScreen(getNewCharacter());
    if (profile == nullptr) {
        // Nothing to go to: the templates stay and take their presses.
        setInputEnabled(true);
        showNotice("The captain profile screen is not available.");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(profile);
    // Replaced, not pushed: the template screen is left for good, while the captain goes on to the
    // profile screen that was created with it.
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kTemplateSceneFade, scene));
}

void KVNewGame::confirmDeleteTemplate(sg::SGObject*)
{
    if (m_selectedIndex == -1) {
        return;
    }
    playSoundEffect(24, false);
    // Only asks. The deletion itself happens in modalBoxClosed, when the box reports back with
    // this id.
    showModalBox(kDeleteModalId, {"btn_yes", "btn_no", ""}, "Delete Template",
                 "Are you sure you want to permanently delete this Template? This cannot be undone.", "", this);
}

void KVNewGame::modalBoxClosed(int modalId, int button)
{
    // The notices opened further down report here too, so the box's id is checked as well as the
    // button. The index is checked again because the answer comes later than the question.
    if (modalId != kDeleteModalId || button != 1 || m_selectedIndex < 0 || m_selectedIndex >= m_templateCount) {
        return;
    }
    auto* row = dynamic_cast<KVETemplateModel*>(m_templates->objectAtIndex(static_cast<unsigned>(m_selectedIndex)));
    // An unsaved template has no profile row or file, so there is nothing to delete for it.
    if (row == nullptr || row->getId() == -1) {
        return;
    }
    try {
        KVESavepoint step(*getCoreDb()->getDb(), "delete_template");
        const int removed = getCoreDb()->deleteTemplate(row->getId());
        step.release();
        // No row was deleted, so the list entry and the template's file are left alone as well.
        if (removed < 1) {
            return;
        }
    } catch (const std::exception& failure) {
        // Nothing was removed: the row and its file stay as the list shows them.
        sg::SGLog("The template could not be deleted: %s", failure.what());
        playSoundEffect(24, false);
        showModalBox(kDeleteRefusedId, {"", "", "btn_continue"}, "Not deleted",
                     "The template could not be deleted: the profile refused it (" +
                         KVESaveRollbackWatch::reasonOf(failure) + "). It stays in the list.",
                     "", this);
        return;
    }
    // The file goes only once no row names it. Whatever stands at its name
    // goes as it is, a link never followed; one that stays (a folder, a
    // folder that takes no writes) is told, the template gone all the same.
    const std::string file = KV2CoreDb::templateFilePath(row->getId());
    // Asked before the unlink, while something still stands at the name to be described. This also
    // keeps the call from disturbing errno, which is read right after the unlink.
    const std::string standing = sg::sgNotAFileAtName(file);
    std::string kept;
    // A file that is already gone (ENOENT) counts as removed. Any other failure is remembered and
    // told only after the list is up to date, since the template itself is deleted by then.
    if (sg::SGFileCalls::inForce().unlink(file.c_str()) != 0 && errno != ENOENT) {
        kept = !standing.empty() ? "it is " + standing + ", put where the game keeps a file of its own: take it away"
                                 : sg::sgSystemReason(errno) + ": remove it, or make its folder one you may write to";
        sg::SGLog("The deleted template's file %s stayed: %s", file.c_str(), kept.c_str());
    }
    // Comes after the last use of row, which the array may have been the only one to keep alive.
    // The selection is cleared with it, or the index would point at the template that moves up
    // into the gap.
    m_templates->removeObjectAtIndex(static_cast<unsigned>(m_selectedIndex));
    m_templateCount = static_cast<int>(m_templates->count());
    m_selectedIndex = -1;
    m_selectionUnread = false;
    if (m_panel != nullptr) {
        m_panel->setVisible(false);
    }
    setButtonEnabled(m_newTemplateButton, true);
    setButtonEnabled(m_copyButton, false);
    setButtonEnabled(m_launchButton, false);
    setButtonEnabled(m_deleteButton, false);
    m_tableView->reloadData();
    m_tableTopOffset = m_tableView->getContentOffset().y;
    if (!kept.empty()) {
        playSoundEffect(24, false);
        showModalBox(kFileKeptId, {"", "", "btn_continue"}, "File not removed",
                     "The template is deleted, but its file " + file + " was not removed (" + kept + ").", "", this);
    }
}

void KVNewGame::reloadTemplates(int)
{
    setTemplates(getCoreDb()->readTemplates());
    // Selects the last template of the fresh list; an empty list gives -1, no selection. An
    // unsaved row is gone after this, as it was never in the profile. The panel is not redrawn
    // here: onEnterTransitionDidFinish does that and tests the launch button again.
    m_selectedIndex = m_templateCount - 1;
    m_selectionUnread = false;
    m_tableView->reloadData();
    m_tableTopOffset = m_tableView->getContentOffset().y;
    setButtonEnabled(m_newTemplateButton, true);
    setButtonEnabled(m_launchButton, true);
    setButtonEnabled(m_copyButton, professionTestPasses());
}

std::array<std::string, 2> KVNewGame::skillColumns(KVEGameNewCharacterModel& captain)
{
    const std::vector<std::pair<const char*, int>> skills = {
        {"%2d Ship Ops ", captain.getSkShipOps()},       {"%2d Pilot ", captain.getSkPilot()},
        {"%2d Navigation ", captain.getSkNavigation()},  {"%2d Repair ", captain.getSkRepair()},
        {"%2d Electronics ", captain.getSkElectronics()}, {"%2d Gunnery ", captain.getSkGunnery()},
        {"%2d Pistols", captain.getSkLightFirearms()},   {"%2d Rifles", captain.getSkHeavyFirearms()},
        {"%2d Blades", captain.getSkMelee()},            {"%2d Evasion", captain.getSkEvasion()},
        {"%2d Tactics", captain.getSkTactics()},         {"%2d Doctor", captain.getSkDoctor()},
        {"%2d Command", captain.getSkCommand()},         {"%2d Negotiate", captain.getSkNegotiate()},
        {"%2d Intimidate", captain.getSkIntimidate()},   {"%2d Explore", captain.getSkExplorer()},
        {"%2d Stealth", captain.getSkStealth()}};
    std::array<std::string, 2> columns;
    int listed = 0;
    for (const auto& [format, value] : skills) {
        // Skills at zero are left out, and the columns alternate over the listed ones, not over
        // the table. Pilot 2, Repair 1 and Doctor 3 put Pilot and Doctor on the left and Repair on
        // the right, so the columns differ by at most one line.
        if (value > 0) {
            char text[64];
            std::snprintf(text, sizeof text, format, value);
            columns[static_cast<size_t>(listed % 2)] += std::string(text) + "\n";
            ++listed;
        }
    }
    if (listed == 0) {
        columns[0] = "No bonus Skill pts";
    }
    return columns;
}

void KVNewGame::buildTemplateDetail()
{
    // Needs a valid selection. The contents come from the captain in memory, while the selected
    // row gives only the title, so the template must be loaded before this is called.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_templateCount) {
        return;
    }
    auto* row = dynamic_cast<KVETemplateModel*>(m_templates->objectAtIndex(static_cast<unsigned>(m_selectedIndex)));
    KVEGameNewCharacterModel* captain = getNewCharacter();
    const bool valid = launchTestPasses();
    KVEJobConfigModel* job = getDataDb()->readJobConfig(captain->getProfessionId() + 100);

    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setLayoutWidth(kTemplateColumnWidth);
    const auto addLine = [&](const std::string& text, const char* font, int column) {
        // Column 0 runs over the full 370 points, columns 1 and 2 take half of it, 185 each. A
        // label that cannot be created is left out without stopping the rest.
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), column == 0 ? kTemplateColumnWidth : 185, -1, font)) {
            layout->addNode(label, column);
        }
    };
    sg::SGNode* header = sg::SGNode::create();
    header->setContentSize(sg::SGSize(kTemplateColumnWidth, 54));
    if (sg::SGSprite* mark =
            sg::SGSprite::createWithSpriteFrameName(valid ? "cc_template_valid.png" : "cc_template_invalid.png")) {
        mark->setAnchorPoint(sg::SGPoint(0.5f, 0));
        mark->setPosition(sg::SGPoint(185, 0));
        header->addChild(mark);
    }
    layout->addNode(header, 0);
    addLine(templateScreenFormat("Experience (%s): %s", priorityLetter(captain->getExperiencePriority()),
                                 job->getName()),
            kOptionTitleFont, 0);
    addLine(job->getDesc(), kBodyFont, 0);

    for (int tag : {kProfessionImageTag, kRingTag, kFigureTag}) {
        // These images are children of the screen, not of the panel, so emptying the panel does
        // not remove them. Without this loop a new figure would be stacked on the old one at each
        // choice.
        while (getChildByTag(tag) != nullptr) {
            removeChildByTag(tag, true);
        }
    }
    float figureHeight = 0;
    if (sg::SGSprite* figure = sg::SGSprite::create("tiles/captain_template.png")) {
        figure->setFlipX(true);
        figure->setAnchorPoint(sg::SGPoint(0.5f, 0));
        figure->setPosition(sg::SGPoint(m_screenWidth / 2.0f, 160));
        // Scaled to 65 percent of the screen height; the test avoids a division by zero for an
        // empty image. On a screen 800 high, an image of 1000 gets scale 0.52 and a figure height
        // of 520, which puts the badge at 520 * 0.68 + 130 = 483.6.
        if (figure->getContentSize().height > 0) {
            figure->setScale(0.65f * m_screenHeight / figure->getContentSize().height);
        }
        figureHeight = figure->getContentSize().height * figure->getScale();
        addChild(figure, 3, kFigureTag);
    }
    const sg::SGPoint badge(m_screenWidth / 2.0f, figureHeight * 0.68f + 130);
    if (sg::SGSprite* image = sg::SGSprite::createWithSpriteFrameName(job->getPngPath().c_str())) {
        image->setPosition(badge);
        addChild(image, 5, kProfessionImageTag);
    }
    if (sg::SGSprite* ring = sg::SGSprite::createWithSpriteFrameName("gmap_selector_ring_pluse.png")) {
        ring->setPosition(badge);
        // One full turn every six seconds, repeated until the ring is removed with the next
        // rebuild.
        ring->runAction(sg::SGRepeatForever::create(sg::SGRotateBy::create(6.0f, 360.0f, 360.0f)));
        addChild(ring, 4, kRingTag);
    }

    char text[128];
    addLine(templateScreenFormat("Attributes (%s)", priorityLetter(captain->getAttributePriority())), kOptionTitleFont,
            0);
    layout->setColumnsWidth(kTemplateColumnWidth);
    // A two-column block sets the count, adds its lines to columns 1 and 2 and calls resetLayout
    // before the next heading goes into column 0. The skills below follow the same order.
    layout->setColumnCount(2);
    std::snprintf(text, sizeof text, "%2d Strength\n%2d Quickness\n%2d Fortitude", captain->getAttStrength(),
                  captain->getAttQuickness(), captain->getAttFortitude());
    addLine(text, kBodyFont, 1);
    std::snprintf(text, sizeof text, "%2d Charisma\n%2d Wisdom\n%2d Resilience", captain->getAttCharisma(),
                  captain->getAttWisdom(), captain->getAttResilience());
    addLine(text, kBodyFont, 2);
    layout->resetLayout();
    addLine(templateScreenFormat("Skills (%s)", priorityLetter(captain->getSkillPriority())), kOptionTitleFont, 0);
    const std::array<std::string, 2> columns = skillColumns(*captain);
    layout->setColumnCount(2);
    addLine(columns[0], kBodyFont, 1);
    addLine(columns[1], kBodyFont, 2);
    layout->resetLayout();
    addLine(templateScreenFormat("Ship (%s)", priorityLetter(captain->getShipPriority())), kOptionTitleFont, 0);
    KVEShipTypeModel* ship = captain->getShip();
    addLine(ship != nullptr ? templateScreenFormat("Flying the %s", ship->getShipTypeName()) : "No ship selected",
            kBodyFont, 0);
    addLine(templateScreenFormat("Contacts (%s)", priorityLetter(captain->getContactPriority())), kOptionTitleFont, 0);
    std::string contactLine;
    sg::SGArray* contacts = captain->getContacts();
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        auto* contact = dynamic_cast<KVEContactModel*>(contacts->objectAtIndex(i));
        const std::string name = contact != nullptr ? contact->getTypeName() : std::string();
        // The first name stands alone and later ones are joined with a comma. A null contact array
        // gives an empty line.
        contactLine = i == 0 ? name : templateScreenFormat("%s, %s", contactLine, name);
    }
    addLine(contactLine, kBodyFont, 0);

    // The same growth as the table's height with a larger addition: a screen of 768 gives 631 *
    // 0.6 + 220 = 598, and 402 is the least.
    const int panelHeight = std::max(402, static_cast<int>((m_screenHeight - 137) * 0.6 + 220));
    // The panel, its frame and its title are made once and reused; later calls only rewrite the
    // title and refill the content. m_detailBuilt is set further down, after the scroll view
    // exists too, because both steps depend on it.
    if (!m_detailBuilt) {
        m_panel = sg::SGLayer::create();
        m_panel->setContentSize(sg::SGSize(kTemplatePanelWidth, static_cast<float>(panelHeight)));
        if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg7.png")) {
            frame->setContentSize(m_panel->getContentSize());
            frame->setAnchorPoint(sg::SGPoint(0, 0));
            m_panel->addChild(frame, 0);
        }
        m_panelTitle = createLabel("", kTemplateColumnWidth, kPanelTitleTag, kTitleFont);
        if (m_panelTitle != nullptr) {
            m_panelTitle->setAnchorPoint(sg::SGPoint(0.5f, 0));
            m_panelTitle->setPosition(sg::SGPoint(190, panelHeight - 42.0f));
            m_panel->addChild(m_panelTitle, 2, kPanelTitleTag);
        }
        addChild(m_panel, 6, kPanelTag);
    }
    if (m_panelTitle != nullptr) {
        const std::string title = row != nullptr ? row->getName() : std::string();
        // The label that comes back is stored, as the next call writes its title through this
        // pointer.
        m_panelTitle =
            rewriteInFace(m_panelTitle, title, templateNameFont(title, kTemplateColumnWidth, kTemplateColumnWidth));
    }
    if (m_detailContent == nullptr) {
        m_detailContent = sg::SGLayer::create();
    }
    sg::SGNode* content = m_detailContent;
    // The content layer is kept for the scroll view's sake, so the former template's layout has to
    // be taken out before the new one is added.
    content->removeAllChildrenWithCleanup(true);
    content->setAnchorPoint(sg::SGPoint(0, 0));
    const float height = static_cast<float>(layout->getTotalHeight());
    // With y running upwards, the layout is set at its own height so that its lines run down from
    // there to 0, the bottom of the content.
    layout->setPosition(sg::SGPoint(0, height));
    content->addChild(layout);
    // Of the 80 points held back, 30 lie below the view and 50 above it for the title: a panel of
    // 598 has the view end at 548 and the title start at 556.
    const sg::SGSize viewSize(kTemplateColumnWidth, panelHeight - 80.0f);
    const sg::SGPoint at(30, 30);
    if (!m_detailBuilt) {
        createScrollView(content, at, m_panel, viewSize, sg::SGSize(kTemplateColumnWidth, height));
        m_detailBuilt = true;
    } else {
        resetScrollView(content, at, viewSize, sg::SGSize(kTemplateColumnWidth, height));
    }
    if (getScrollView() != nullptr) {
        getScrollView()->setZOrder(10);
    }
    // The 430 wide panel ends 80 points before the right edge, matching the 80 points the template
    // list keeps on the left.
    m_panel->setPosition(sg::SGPoint(m_screenWidth - 510.0f, (m_screenHeight - panelHeight) / 2.0f));
    m_panel->setVisible(true);
}

void KVNewGame::keyReleased(int keyCode)
{
    KVLayer::keyReleased(keyCode);
    // The wheel arrives as key codes and scrolls the template table; other keys are left to the
    // base class.
    if (keyCode == kWheelUpKey || keyCode == kWheelDownKey) {
        scrollByKey(keyCode, m_tableView, static_cast<int>(m_tableTopOffset), -1);
    }
}

void KVNewGame::onCancel(sg::SGObject*)
{
    playSoundEffect(1, false);
    returnToMainMenu();
}

// The back key leaves as the cancel button does, without the click sound. An unsaved template is
// lost either way, as it exists only in this screen's array.
void KVNewGame::keyBackClicked() { returnToMainMenu(); }
