/*
 * Lists the saved captains beside a detail panel, and launches, deletes or restores the one
 * selected. init merges the profile's rows with saves found on disk into m_games, and
 * m_selectedIndex points into that list for the table, the panel and the actions alike. A launch
 * runs from launchCaptain through enterSelectedCaptain to launchSelectedCaptain; it may pause at a
 * message box and go on from modalBoxClosed. Deleting and restoring wait for a yes in the same
 * way. buildCaptainDetail redraws the panel after a change and, when it is open, the slot list
 * too.
 */
#include "app/KVMenuManageGames.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "app/CCGMainMenu.h"
#include "rules/KVTextFormat.h"
#include "services/KVCaptainFiles.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "services/KVMenuScreens.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "services/NativeInterface.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/CaptainHold.h"
#include "db/DbFiles.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CCGGameDbLite.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/mapdb/CCGMapDb.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "nodes/SGRGBAProtocol.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGTextureCache.h"
#include "rules/KVCaptainLooks.h"
#include "rules/KVRules.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVButtonCaption.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVRowSweep.h"
#include "ui/KVSpineManager.h"

namespace {

constexpr const char* kCaptainsTitleFont = "fonts/font_kv2_modal_title.fnt";
// The title face drawn narrower, so that a long name ends before the row's
// level box.
constexpr const char* kCaptainsRowNameFont = "fonts/kv2_captain_row_name.fnt";
constexpr const char* kCaptainsBodyFont = "fonts/kv2_font_body.fnt";
// The detail panel's lines are 370 wide from 28 points into its 380: what
// the player named stays inside the panel, as far from its right edge as
// the lines stand from its left, in a smaller face where the body face or
// the title face would run past it.
constexpr float kDetailLineWidth = 370;
// Both rooms come to 324 points: the 380 of the panel less 28 on either side.
constexpr textfit::Room kDetailNameRoom{380 - 2 * 28, 1};
constexpr textfit::Room kDetailLineRoom{380 - 2 * 28, 2};
constexpr float kCaptainsFade = 0.18f;
// Seed of the second default map, whose galaxy a launch makes sure exists.
constexpr const char* kDefaultMap2Seed = "kv-v01-32-4-190827144";
constexpr int kDefaultMap2Id = 2;
// The banner and profession hovers carry this tag, so that buildCaptainDetail can drop the
// previous captain's before it adds new ones.
constexpr int kDetailHoverTag = 1;
// How far the detail panel moves left to make room for the slot list. toggleSaveSlots slides by it
// and buildCaptainDetail places an already open panel by it, so both must use the same value or
// the panel drifts after a rebuild.
constexpr float kSlotSlide = 375.0f;
constexpr float kSlotSlideSeconds = 0.25f;
// Longer than the 0.25 seconds of the slide, so that input comes back after the panel has come to
// rest.
constexpr float kSlotSlideBackInputOff = 0.3f;
constexpr float kSlotListInputOff = 0.7f;
constexpr float kSlotFadeSeconds = 0.3f;
constexpr float kSlotFadeStagger = 0.15f;

// Starts the node transparent and fades it in after the delay.
void fadeInLater(sg::SGNode* node, float delay)
{
    auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node);
    if (rgba == nullptr) {
        return;
    }
    rgba->setOpacity(0);
    node->runAction(sg::SGSequence::create(sg::SGDelayTime::create(delay), sg::SGFadeIn::create(kSlotFadeSeconds)));
}

// Reads the leading digits: "104" gives 104, while an empty text or one that starts with a letter
// gives 0. Callers therefore need no test for an empty setup field before they convert it.
int decimalOrZero(const std::string& text) { return std::atoi(text.c_str()); }

sg::SGLabelBMFont* findLabel(sg::SGNode* parent, int tag)
{
    return dynamic_cast<sg::SGLabelBMFont*>(parent->getChildByTag(tag));
}

}  // namespace

KVMenuManageGamesCell* KVMenuManageGamesCell::create()
{
    auto* cell = new KVMenuManageGamesCell();
    cell->autorelease();
    return cell;
}

KVMenuManageGames* KVMenuManageGames::create()
{
    auto* screen = new KVMenuManageGames();
    // The list reads the profile and every save: one that fails leaves the
    // screen unmade, and it goes with the files it opened before the failure
    // goes on to whoever tells it.
    try {
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
    } catch (...) {
        delete screen;
        throw;
    }
    screen->autorelease();
    return screen;
}

// Also runs on a screen whose init stopped halfway, since create deletes it then; that is why both
// retained objects are tested for null. The two character textures are dropped from the shared
// cache here, so they do not stay in it for the sake of this screen.
KVMenuManageGames::~KVMenuManageGames()
{
    if (m_games != nullptr) {
        m_games->release();
    }
    if (m_skeletons != nullptr) {
        m_skeletons->release();
    }
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    textures->removeTextureForKey("spines/kv2_char_male_1.png");
    textures->removeTextureForKey("spines/kv2_char_female_1.png");
}

// The one way the actions reach the chosen captain. It gives null when nothing is selected or the
// index lies outside the list. The row belongs to m_games, so the pointer must not be used once
// the row has been removed from there.
KVECoreDataModel* KVMenuManageGames::selectedGame()
{
    if (m_games == nullptr || m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_games->count())) {
        return nullptr;
    }
    return static_cast<KVECoreDataModel*>(m_games->objectAtIndex(static_cast<unsigned int>(m_selectedIndex)));
}

bool KVMenuManageGames::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    getDataDb()->openDatabase(false);
    openCoreDb();
    // Made here and kept for the life of the screen, because createCaptainFigure asks it for a
    // figure each time the detail panel is rebuilt.
    m_skeletons = KVSpineManager::create();
    m_skeletons->retain();
    m_games = getCoreDb()->readGamesWithCoreData();
    m_games->retain();
    // The list shows what each save holds, and offers the saves that no
    // profile row names (a profile lost or damaged, a launch that died).
    for (unsigned int i = 0; i < m_games->count(); ++i) {
        captainfiles::showSaveInCareer(static_cast<KVECoreDataModel*>(m_games->objectAtIndex(i)));
    }
    // This runs after the profile's rows have been read, and what it finds goes to the end of the
    // same list, so found saves stand below the listed captains. A save from which no career can
    // be made is left out.
    for (const captainfiles::ReadableSave& save : captainfiles::unlistedSaves(getCoreDb())) {
        if (KVECoreDataModel* career = captainfiles::careerFromSave(save.gameId, getCoreDb(), getDataDb())) {
            m_games->addObject(career);
            // Remembers which rows have no profile entry. Their subtitle and first detail line say
            // so, and launchCaptain writes them into the profile before play and then takes the id
            // out again.
            m_foundOnDisk.insert(save.gameId);
        }
    }
    m_gameCount = static_cast<int>(m_games->count());

    const sg::SGSize size = getContentSize();
    m_screenWidth = static_cast<int>(size.width);
    m_screenHeight = static_cast<int>(size.height);
    const float w = static_cast<float>(m_screenWidth);
    const float h = static_cast<float>(m_screenHeight);

    addFittedSprite(size, this, -1, "tiles/Blue-planet-and-interior.jpg");
    addMenuBorders(size, this);
    m_hoverLayer = KV2HoverLayer::create();
    addChild(m_hoverLayer, 1000);
    // Chosen before the table is filled, because tableCellAtIndex compares each row with this
    // index to decide on the highlight. With no captains the index is left alone and selectedGame
    // gives null.
    if (m_gameCount > 0) {
        m_selectedIndex = 0;
    }

    sg::SGLayer* left = sg::SGLayer::create();
    // The table takes a share of the screen height but is at least 402 tall. A height of 900 gives
    // 763 * 0.6 + 83 = 540 after the cut to a whole number; a height of 600 would give 360 and so
    // gets 402.
    const int tableHeight = static_cast<int>(std::max(402.0f, (h - 137.0f) * 0.6f + 83.0f));
    if (sg::SGLabelBMFont* title = createLabel("Load Saved Captain", 300, -1, kCaptainsTitleFont)) {
        title->setScale(1.2f);
        title->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        title->setPosition(sg::SGPoint(w / 2, h - 41));
        addChild(title, 5);
    }
    m_tableView = sg::extension::SGTableView::create(this, sg::SGSize(kRowWidth, static_cast<float>(tableHeight)));
    m_tableView->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    m_tableView->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    m_tableView->setPosition(sg::SGPoint(28, 82));
    m_tableView->setDelegate(this);
    left->addChild(m_tableView, 5);
    m_tableView->reloadData();
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table1.png",
                                                                              sg::SGRect(170, 208, 10, 10))) {
        frame->setContentSize(sg::SGSize(420, static_cast<float>(tableHeight + 153)));
        frame->setAnchorPoint(sg::SGPoint(0, 0));
        frame->setPosition(sg::SGPoint(10, 0));
        left->addChild(frame);
    }
    // The sweep starts at the table's top edge: the table stands at 82 and is tableHeight tall, so
    // its top is at their sum.
    addRowSweep(left, sg::SGPoint(28, static_cast<float>(82 + tableHeight)), sg::SGSize(kRowWidth, kRowHeight), 100);
    left->setPosition(sg::SGPoint(80, (h - static_cast<float>(tableHeight + 137)) / 2));
    addChild(left, 1);
    // The scroll offset that shows the first row, which keyReleased hands to scrollByKey. It
    // depends on the number of rows, so deleteSelectedCaptain reads it again after the list has
    // become shorter.
    m_tableTop = static_cast<int>(m_tableView->getContentOffset().y);

    if (auto* plate = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png")) {
        plate->setContentSize(sg::SGSize(532, plate->getContentSize().height));
        plate->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        plate->setPosition(sg::SGPoint(w / 2, 50));
        addChild(plate);
    }
    sg::SGMenuItemSprite* cancel =
        captionedButton(createButton("btn_minigameblue2_left", this, menu_selector(KVMenuManageGames::onCancel), -1, true),
                        "btn_text_cancelblue", sg::SGPoint(148, 40), kButtonCaptionTag);
    m_launchButton = captionedButtonShownDisabled(
        createButton("btn_minigameblue2_right", this, menu_selector(KVMenuManageGames::launchCaptain), -1, false),
        "btn_text_launch", sg::SGPoint(72, 40), kButtonCaptionTag);
    if (m_launchButton != nullptr) {
        // Off until a captain is selected. The end of init turns this button and the delete button
        // on when the list has a first row; with an empty list both stay off.
        m_launchButton->setEnabled(false);
        m_launchButton->attachHover(
            createHover("Launch Captain", "Ply the stars, make your fortune, struggle to survive", "Space"), this);
    }
    sg::SGMenu* bottom = sg::SGMenu::create(cancel, m_launchButton, nullptr);
    bottom->alignItemsHorizontallyWithPadding(0);
    bottom->setPosition(sg::SGPoint(w / 2, 50));
    bottom->setTag(9972);
    // Above the detail container, whose name plate reaches down to them.
    addChild(bottom, 1);

    m_deleteButton =
        createButton("btn_delete_game", this, menu_selector(KVMenuManageGames::confirmDeleteCaptain), -1, false);
    if (m_deleteButton != nullptr) {
        m_deleteButton->setEnabled(false);
        m_deleteButton->attachHover(createHover("Delete Captain", "Permanently delete an existing Captain", ""), this);
        sg::SGMenu* menu = sg::SGMenu::create(m_deleteButton, nullptr);
        menu->setPosition(sg::SGPoint(220, 45));
        left->addChild(menu, 1);
    }
    if (sg::SGMenuItemSprite* newCaptain =
            createButtonWithHover("btn_newgame", this, menu_selector(KVMenuManageGames::onNewCaptain), this,
                                  "New Captain", "Begin a new career as an aspiring Velmorran", "")) {
        sg::SGMenu* menu = sg::SGMenu::create(newCaptain, nullptr);
        menu->setPosition(sg::SGPoint(220, static_cast<float>(tableHeight + 118)));
        left->addChild(menu, 1);
    }
    // Made empty, and given its scale before the first showTitle, because showTitle reads that
    // scale from the label to work out how much room the name has.
    m_titleLabel = createLabel("", 0, -1, kCaptainsTitleFont);
    m_titleLabel->setScale(1.25f);
    m_titleLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    m_titleLabel->setPosition(sg::SGPoint(w / 2, 118));
    addChild(m_titleLabel, 5);

    if (KVECoreDataModel* game = selectedGame()) {
        setButtonsEnabled(true);
        showTitle(game->getGame_title());
        buildCaptainDetail();
    }
    return true;
}

void KVMenuManageGames::showTitle(const std::string& name)
{
    // Between the faction's flag and the profession's icon, which stand at
    // least 160 points either side of the middle: a name the title face
    // would run over the flag takes a narrower one.
    const char* font = textfit::fittingFont(
        name, {kCaptainsTitleFont, kCaptainsRowNameFont, textfit::kNarrowNameFont, textfit::kNarrowestNameFont}, 0,
        {2 * (160 - 4), 1, m_titleLabel->getScale()});
    // The field takes whichever label comes back. Later code measures and rewrites the title
    // through this field, so a pointer to the earlier label must not be kept across this call.
    m_titleLabel = rewriteInFace(m_titleLabel, name, font);
}

void KVMenuManageGames::setButtonsEnabled(bool enabled)
{
    if (m_launchButton != nullptr) {
        m_launchButton->setEnabled(enabled);
    }
    if (m_deleteButton != nullptr) {
        m_deleteButton->setEnabled(enabled);
    }
}

// Keys are taken from the end of the entering transition to the start of the leaving one, so Space
// or the back key cannot act while the screen is still fading in or already fading out.
void KVMenuManageGames::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

void KVMenuManageGames::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeypadEnabled(false);
    setKeyboardEnabled(false);
}

// ---- Table ----

sg::SGSize KVMenuManageGames::cellSizeForTable(sg::extension::SGTableView*) { return sg::SGSize(kRowWidth, kRowHeight); }

unsigned int KVMenuManageGames::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(std::max(0, m_gameCount));
}

// Serves a row in two ways: a recycled cell gets its contents rewritten by tag, and a new cell is
// built when there is none to reuse. Whatever differs between captains needs a tag and an update
// in the first branch as well, or a scrolled row shows the data of the captain it held before. The
// background and the box on the right are the same for all rows and have no tag.
sg::extension::SGTableViewCell* KVMenuManageGames::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                    unsigned int idx)
{
    auto* row = static_cast<KVECoreDataModel*>(m_games->objectAtIndex(idx));
    const int profession = decimalOrZero(row->getGame_setup2());
    // A save found on disk shows its file name, for example game_7.db, where a listed captain
    // shows faction and profession.
    const std::string subtitle =
        isFoundOnDisk(row->getId())
            ? "Found on disk: game_" + std::to_string(row->getId()) + ".db"
            : std::string(factionShortName(row->getFactionId())) + " " + getDataDb()->readJobConfigName(profession, false);
    char level[32];
    std::snprintf(level, sizeof level, "Lvl %d", row->getLevel());
    const bool selected = static_cast<int>(idx) == m_selectedIndex;

    const char* nameFont = rowNameFont(row->getGame_title());
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        if (sg::SGLabelBMFont* name = findLabel(cell, kRowNameTag)) {
            rewriteInFace(name, row->getGame_title(), nameFont);
        }
        if (sg::SGLabelBMFont* sub = findLabel(cell, kRowSubtitleTag)) {
            sub->setString(subtitle.c_str());
        }
        if (sg::SGLabelBMFont* lvl = findLabel(cell, kRowLevelTag)) {
            lvl->setString(level);
        }
        // The old sprite keeps its place, scale and tag and takes over the texture and the frame
        // rectangle of a fresh one, so the row's layout need not be set again.
        if (auto* banner = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kRowBannerTag))) {
            if (sg::SGSprite* fresh = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(row->getFactionId()))) {
                banner->setTexture(fresh->getTexture());
                banner->setTextureRect(fresh->getTextureRect());
            }
        }
        // A status other than 0 marks a dead captain, the same test that makes the detail panel
        // say "Died" and not "Last played".
        if (sg::SGNode* death = cell->getChildByTag(kRowDeathTag)) {
            death->setVisible(row->getStatus() != 0);
        }
        if (sg::SGNode* highlight = cell->getChildByTag(kRowHighlightTag)) {
            highlight->setVisible(selected);
        }
        return cell;
    }

    cell = KVMenuManageGamesCell::create();
    if (sg::SGNode* background = createSplitRowBackground(kRowWidth, kRowHeight)) {
        cell->addChild(background);
    }
    if (sg::SGNode* highlight = createSplitRowHighlight(kRowWidth, kRowHeight, selected)) {
        highlight->setTag(kRowHighlightTag);
        highlight->setVisible(selected);
        cell->addChild(highlight);
    }
    if (sg::SGNode* box = createRowRightBox(kRowWidth, kRowHeight)) {
        cell->addChild(box);
    }
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(row->getFactionId()))) {
        banner->setAnchorPoint(sg::SGPoint(0, 0));
        banner->setScale(0.32f);
        banner->setPosition(sg::SGPoint(6, 8));
        banner->setTag(kRowBannerTag);
        cell->addChild(banner);
    }
    if (sg::SGSprite* death = sg::SGSprite::createWithSpriteFrameName("icon_prop_officer_danger.png")) {
        death->setAnchorPoint(sg::SGPoint(0, 0));
        death->setPosition(sg::SGPoint(kRowWidth - 50, 42));
        death->setTag(kRowDeathTag);
        death->setVisible(row->getStatus() != 0);
        cell->addChild(death);
    }
    // Position and anchor of the three texts in one place. The level is anchored at its right end,
    // 8 points from the row's edge, so "Lvl 5" and "Lvl 40" end at the same spot and grow to the
    // left.
    const struct {
        std::string text;
        const char* font;
        int tag;
        sg::SGPoint anchor;
        sg::SGPoint position;
    } labels[] = {
        {row->getGame_title(), nameFont, kRowNameTag, sg::SGPoint(0, 0), sg::SGPoint(kRowNameX, 46)},
        {subtitle, "fonts/kv2_body_small_blue.fnt", kRowSubtitleTag, sg::SGPoint(0, 0), sg::SGPoint(55, 12)},
        {level, "fonts/font_kv2_yellow.fnt", kRowLevelTag, sg::SGPoint(1, 0), sg::SGPoint(kRowWidth - 8, 14)},
    };
    for (const auto& line : labels) {
        if (sg::SGLabelBMFont* label = createLabel(line.text.c_str(), 0, line.tag, line.font)) {
            label->setAnchorPoint(line.anchor);
            label->setPosition(line.position);
            cell->addChild(label);
        }
    }
    return cell;
}

const char* KVMenuManageGames::rowNameFont(const std::string& name)
{
    // The name ends before the level's box at the row's right end.
    sg::SGSpriteFrame* box = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("table_row_rightbox.png");
    // Without the frame the box counts as 0 wide and the name may run on to the row's end. With a
    // box 80 wide the name has the row width less 86 and less its own starting x.
    const float boxWidth = box != nullptr ? box->getOriginalSize().width : 0;
    return textfit::nameFont(name, kCaptainsRowNameFont, 0, {kRowWidth - 2 - boxWidth - 4 - kRowNameX, 1});
}

// Used when the rows stay the same and just their look changes, such as the highlight. The offset
// is read before the reload and put back without animation, so the list does not jump under the
// player's finger.
void KVMenuManageGames::reloadKeepingOffset()
{
    const sg::SGPoint offset = m_tableView->getContentOffset();
    m_tableView->reloadData();
    m_tableView->setContentOffset(offset, false);
}

void KVMenuManageGames::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (index == m_selectedIndex) {
        playSoundEffect(1, false);
    } else {
        playSoundEffect(20, false);
        setButtonsEnabled(true);
        // Set before the panel is rebuilt, because buildCaptainDetail finds its captain through
        // this index. An open slot panel stays open and is filled with the new captain's slots. A
        // touch on the row already selected skips all this and just plays the other sound.
        m_selectedIndex = index;
        buildCaptainDetail();
    }
    // Redraws the rows in both cases; this is what moves the highlight from the old row to the new
    // one.
    reloadKeepingOffset();
}

// ---- Keys and leaving ----

void KVMenuManageGames::leaveForMainMenu()
{
    // Input goes off first, so that a second click or key during the fade does not start another
    // change of scene.
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    if (CCGMainMenu* menu = CCGMainMenu::create()) {
        scene->addChild(menu);
    }
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kCaptainsFade, scene));
}

void KVMenuManageGames::keyBackClicked() { leaveForMainMenu(); }

void KVMenuManageGames::answerBack()
{
    // Tag 0 means that no box is open. Then, and also while the delete or the restore question is
    // showing, back leaves for the main menu; with another box open the base layer deals with it.
    const int open = getModalTag();
    if (open != 0 && open != kDeleteTag && open != kRestoreTag) {
        KVLayer::answerBack();
        return;
    }
    keyBackClicked();
}

void KVMenuManageGames::keyReleased(int keyCode)
{
    scrollByKey(keyCode, m_tableView, m_tableTop, -1);
    // 32 is the space character, the key named in the launch button's hint. Without a selected
    // captain it does nothing, just as the button is off then.
    if (keyCode == 32 && selectedGame() != nullptr) {
        launchCaptain(nullptr);
    }
}

void KVMenuManageGames::onCancel(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

void KVMenuManageGames::onNewCaptain(sg::SGObject*) { CCGMainMenu::startNewGameFrom(this); }

// ---- Launch and delete ----

void KVMenuManageGames::launchCaptain(sg::SGObject*)
{
    // First stage of a launch: it settles whatever could stop the captain before the save is held
    // or marked active. Each refusal shows its box and returns, leaving this screen as it is, so
    // the player can simply launch again.
    KVECoreDataModel* row = selectedGame();
    if (row == nullptr) {
        return;
    }
    playSoundEffect(1, false);
    // An early look, made before the profile or the map file is touched. It takes no hold itself,
    // so enterSelectedCaptain asks once more when it does.
    if (refusePlayedElsewhere(row->getId(), "Not opened", "The captain could not be launched. ")) {
        return;
    }
    if (isFoundOnDisk(row->getId())) {
        // Its rows are written again from the save before it is played.
        std::string why;
        if (!captainfiles::relistSave(getCoreDb(), getDataDb(), row->getId(), &why)) {
            playSoundEffect(24, false);
            showModalBox(kNotOpenedTag, {"", "", KVLayer::kContinueButton}, "Not opened",
                         "The captain could not be launched. " + why, "", this);
            return;
        }
        // Taken out after the rows have been written. If writing them fails, the id stays in the
        // set and the next launch tries again.
        m_foundOnDisk.erase(row->getId());
    }
    // The galaxy the save plays on is checked before the save attaches it: a
    // damaged map file is kept aside and made again, or the player is told
    // which file it is.
    const captainfiles::SaveMap saveMap = captainfiles::mapOfSave(row->getId());
    // A save that gives no map id above 0 skips the check and goes on with a default result in
    // place of a real one.
    const KVMapFileRepair map =
        saveMap.mapId > 0 ? repairMapFile(saveMap.mapId, saveMap.mapSeed, *getDataDb()) : KVMapFileRepair{};
    if (!map.failure.empty()) {
        playSoundEffect(24, false);
        showModalBox(kMapDamagedTag, {"", "", "btn_continue"}, "Galaxy map damaged", map.failure.c_str(), "", this);
        return;
    }
    // The launch pauses here. When the player closes this box, modalBoxClosed carries on with
    // enterSelectedCaptain and does not run the map check a second time.
    if (map.repaired) {
        showModalBox(kMapRemadeTag, {"", "", "btn_continue"}, "Galaxy map remade", map.message.c_str(), "", this);
        return;
    }
    enterSelectedCaptain();
}

void KVMenuManageGames::enterSelectedCaptain()
{
    // Second stage, reached directly from launchCaptain or after the box about a remade map has
    // closed. The row is looked up again because a box may have stood open in between.
    KVECoreDataModel* row = selectedGame();
    if (row == nullptr) {
        return;
    }
    // Held from here until the play ends, so that no other copy of the game
    // launches, deletes or restores the captain meanwhile.
    const captainhold::Take took = captainhold::holdCaptainInPlay(row->getId());
    // Another copy may have taken the captain since launchCaptain looked, so this result decides,
    // not the earlier check.
    if (took == captainhold::Take::HeldElsewhere) {
        refusePlayedElsewhere(row->getId(), "Not opened", "The captain could not be launched. ");
        return;
    }
    // Having no lock does not forbid play. If there is a reason to tell, the player reads it first
    // and modalBoxClosed goes on to launchSelectedCaptain; if there is none, the launch continues
    // straight away.
    if (took == captainhold::Take::NoLock && !captainhold::playHoldTrouble().empty()) {
        // The guard is lost for this play: the player knows before it starts.
        playSoundEffect(24, false);
        showModalBox(kNotHeldTag, {"", "", "btn_continue"}, captainhold::kLaunchNotHeldTitle,
                     captainhold::launchNotHeldNotice(), "", this);
        return;
    }
    launchSelectedCaptain();
}

void KVMenuManageGames::launchSelectedCaptain()
{
    // Last stage: marks the captain active in the profile, makes sure of the default map where the
    // save uses it, closes the profile and enters the game.
    KVECoreDataModel* row = selectedGame();
    if (row == nullptr) {
        return;
    }
    playSoundEffect(8, false);
    setInputEnabled(false);
    // Names the file being written at the moment, so that a full disk is reported for the right
    // one. It starts as the profile and changes to the map file just before that is opened.
    std::string writing = getCoreDb()->getDbPath();
    try {
        getCoreDb()->activateGame(row->getId());
        if (row->getMapSeed() == kDefaultMap2Seed) {
            writing = CCGMapDb::mapDatabasePath(kDefaultMap2Id);
            CCGMapDb map;
            map.openDatabase(kDefaultMap2Id, 1);
            map.closeDatabase();
        }
    } catch (const CppSQLite3Exception& error) {
        // Nothing of the captain has changed: the player frees room, or
        // reads why the profile refused, and launches again from this list.
        sg::SGLog("The captain could not be launched: %s", error.what());
        // The play does not begin, so the hold taken in enterSelectedCaptain is given back and the
        // captain is free for another copy of the game. Input, turned off above, comes back as
        // well, or the list would stay dead behind the message.
        captainhold::releaseCaptainInPlay();
        setInputEnabled(true);
        if (dbfiles::isDiskFull(error)) {
            refuseOnFullDisk("Not opened", "The captain could not be launched. ", writing);
        } else {
            playSoundEffect(24, false);
            const std::string text = "The captain could not be launched: " +
                                     (error.detail().empty() ? std::string(error.what()) : error.detail());
            showModalBox(kNotOpenedTag, {"", "", "btn_continue"}, "Not opened", text.c_str(), "", this);
        }
        return;
    }
    // The profile is closed before the game scene is entered. When entering fails, the branch
    // below has to open it again, because this screen goes on working with it.
    getCoreDb()->closeDatabase();
    if (!KVLoadingSceneRegionMap::enterGame(row->getId(), row->getStatus())) {
        // The screen stays: it takes input again and says why nothing opened.
        openCoreDb();
        setInputEnabled(true);
        playSoundEffect(24, false);
        showModalBox(kNotOpenedTag, {"", "", "btn_continue"}, "Not opened", "The captain could not be launched.", "",
                     this);
    }
}

// The message is what followed directly by the notice for the file at path, so what must end with
// a space, as in "The captain could not be deleted. ".
void KVMenuManageGames::refuseOnFullDisk(const char* title, const std::string& what, const std::string& path)
{
    playSoundEffect(24, false);
    const std::string text = what + dbfiles::diskFullNotice(path);
    showModalBox(kFullDiskTag, {"", "", "btn_continue"}, title, text.c_str(), "", this);
}

// True means that the player has been told and the caller must stop; false means that nothing was
// shown and the action may go on. The text in what is joined to the notice as it stands, so it
// needs a space at its end.
bool KVMenuManageGames::refusePlayedElsewhere(int gameId, const char* title, const std::string& what)
{
    if (!captainhold::heldElsewhere(gameId)) {
        return false;
    }
    playSoundEffect(24, false);
    const std::string text = what + captainhold::heldElsewhereNotice();
    showModalBox(kPlayedElsewhereTag, {"", "", "btn_continue"}, title, text.c_str(), "", this);
    return true;
}

void KVMenuManageGames::confirmDeleteCaptain(sg::SGObject*)
{
    KVECoreDataModel* row = selectedGame();
    // Asked before the question, so that the player does not confirm something that will be
    // refused. deleteSelectedCaptain checks again, since the captain can be launched elsewhere
    // while the question is open.
    if (row != nullptr && refusePlayedElsewhere(row->getId(), "Not deleted", "The captain could not be deleted. ")) {
        return;
    }
    playSoundEffect(24, false);
    showModalBox(kDeleteTag, {"btn_yes", "btn_no", ""}, "Delete Captain",
                 "Are you sure you want to permanently delete this Captain and its Save Slots? This cannot be undone.",
                 "", this);
}

// The second half of whatever showed a box, picked by tag. The two launch notices continue the
// launch whichever way they are closed, so they are handled before the answer is looked at. Boxes
// that merely report a refusal match no branch and end here.
void KVMenuManageGames::modalBoxClosed(int tag, int answer)
{
    if (tag == kMapRemadeTag) {
        enterSelectedCaptain();
        return;
    }
    if (tag == kNotHeldTag) {
        launchSelectedCaptain();
        return;
    }
    // Answer 1 is the yes of the delete and restore questions. With another answer nothing has
    // been changed yet, so there is nothing to undo.
    if (answer != 1) {
        return;
    }
    if (tag == kDeleteTag) {
        deleteSelectedCaptain();
    } else if (tag == kRestoreTag) {
        KVECoreDataModel* row = selectedGame();
        if (row == nullptr) {
            return;
        }
        if (refusePlayedElsewhere(row->getId(), "Not restored", "The Save Slot could not be restored. ")) {
            m_chosenSlot = 0;
            return;
        }
        std::string reason;
        // The slot number was stored by confirmRestoreSlot when the question was asked. It is put
        // back to 0 after the attempt, whether that worked or not.
        if (restoreSaveSlot(row->getId(), m_chosenSlot, &reason)) {
            showNotice("Save Slot restored");
            // The slot panel is closed before the rebuild, so buildCaptainDetail puts the panel
            // back at its usual place and shows the captain as restored.
            m_slotPanelShown = false;
            buildCaptainDetail();
        } else {
            // Whichever file refused (the slot, the save or the profile,
            // whose step rolled back to where it began), the save the
            // captain had is back.
            playSoundEffect(24, false);
            showModalBox(kNotRecordedTag, {"", "", "btn_continue"}, "Not restored",
                         "The Save Slot could not be restored. " +
                             (reason.empty() ? std::string("The game met an error.") : reason) +
                             " The captain's save and the profile are as they were.",
                         "", this);
        }
        m_chosenSlot = 0;
    }
}

void KVMenuManageGames::deleteSelectedCaptain()
{
    KVECoreDataModel* row = selectedGame();
    if (row == nullptr) {
        return;
    }
    // Held while its files go: no other copy launches it half deleted.
    captainhold::CaptainHold hold;
    // HeldElsewhere is the one result that stops the delete; without a lock it goes on. The hold
    // is a local object, so it lasts through all the steps below, whichever return ends the
    // method.
    if (hold.take(row->getId()) == captainhold::Take::HeldElsewhere) {
        refusePlayedElsewhere(row->getId(), "Not deleted", "The captain could not be deleted. ");
        return;
    }
    // A profile this run keeps in memory records no delete: the captain
    // would be listed again at the next start, its save gone.
    if (const std::string& because = getCoreDb()->heldInMemoryBecause(); !because.empty()) {
        playSoundEffect(24, false);
        showModalBox(kNotRecordedTag, {"", "", "btn_continue"}, "Not deleted",
                     "The captain could not be deleted. The profile file " + getCoreDb()->getDbPath() +
                         " cannot record it (" + because +
                         "), and the captain would come back without its save. Nothing was deleted: make the file "
                         "writable and start the game again to delete the captain.",
                     "", this);
        return;
    }
    // The file made read-only after this run opened it: the open connection
    // would still write it, but the player has kept it from changing, and a
    // delete is the one change that takes files with it.
    if (const int refused = dbfiles::fileRefusesWrites(getCoreDb()->getDbPath()); refused != 0) {
        sg::SGLog("The captain could not be deleted: %s takes no writes: %s", getCoreDb()->getDbPath().c_str(),
                  std::strerror(refused));
        playSoundEffect(24, false);
        showModalBox(kNotRecordedTag, {"", "", "btn_continue"}, "Not deleted",
                     "The captain could not be deleted: the profile file " + getCoreDb()->getDbPath() +
                         " takes no writes (" + std::strerror(refused) +
                         "). Nothing was deleted: make the file writable to delete the captain.",
                     "", this);
        return;
    }
    try {
        captainfiles::deleteCaptain(getCoreDb(), row->getId());
    } catch (const CppSQLite3Exception& error) {
        // The profile keeps the captain and every file stays.
        sg::SGLog("The captain could not be deleted: %s", error.what());
        // The failure ends in one of three messages: a general refusal with its reason, a folder
        // that cannot be written, or a full disk, which is what remains at the end. In each case
        // the method returns before the list is changed, so the row stays on screen.
        if (!dbfiles::isDiskFull(error) && !dbfiles::isFolderUnwritable(error)) {
            // Any other refusal of the profile rolled its step back.
            playSoundEffect(24, false);
            showModalBox(kNotRecordedTag, {"", "", "btn_continue"}, "Not deleted",
                         "The captain could not be deleted: the profile refused it (" +
                             KVESaveRollbackWatch::reasonOf(error) + "). Nothing was deleted.",
                         "", this);
            return;
        }
        if (dbfiles::isFolderUnwritable(error)) {
            playSoundEffect(24, false);
            showModalBox(kNotRecordedTag, {"", "", "btn_continue"}, "Not deleted",
                         "The captain could not be deleted. " +
                             dbfiles::unwritableFolderNotice(getCoreDb()->getDbPath(), dbfiles::refusalOf(error)),
                         "", this);
            return;
        }
        refuseOnFullDisk("Not deleted", "The captain could not be deleted. ", getCoreDb()->getDbPath());
        return;
    }
    // Reached when the files and the profile entry are gone. Removing the row can free it, so row
    // is not used from here on.
    m_games->removeObjectAtIndex(static_cast<unsigned int>(m_selectedIndex));
    m_gameCount = static_cast<int>(m_games->count());
    // Nothing is selected while the list is being put in order. If it is now empty the screen
    // leaves in this state, and Space finds no captain to launch during the fade.
    m_selectedIndex = -1;
    setButtonsEnabled(false);
    showTitle("");
    if (m_gameCount == 0) {
        leaveForMainMenu();
        return;
    }
    // Set before the reload so that the first row is drawn highlighted. The top offset is then
    // read again, as the list has one row fewer.
    m_selectedIndex = 0;
    m_tableView->reloadData();
    m_tableTop = static_cast<int>(m_tableView->getContentOffset().y);
    buildCaptainDetail();
    setButtonsEnabled(true);
}

// ---- Detail panel and figure ----

void KVMenuManageGames::buildCaptainDetail()
{
    KVECoreDataModel* row = selectedGame();
    if (row == nullptr) {
        return;
    }
    const float w = static_cast<float>(m_screenWidth);
    const float h = static_cast<float>(m_screenHeight);
    KVELinearLayerColumns* column = KVELinearLayerColumns::create();
    column->setColumnsWidth(305);
    // The slot list is a child of the container emptied below, so its pointer is cleared here.
    // Kept, it would point to a removed node, and buildSaveSlotList would try to remove that
    // again.
    m_slotList = nullptr;
    if (m_detailContainer == nullptr) {
        m_detailContainer = sg::SGLayer::create();
        addChild(m_detailContainer);
    } else {
        m_detailContainer->removeAllChildrenWithCleanup(true);
    }
    m_detailPanel = sg::SGLayer::create();
    // The height at which the panel's texts begin, at least 402. A screen 900 high gives 763 * 0.6
    // + 200, cut to 657.
    const float top = static_cast<float>(static_cast<int>(std::max(402.0f, (h - 137.0f) * 0.6f + 200.0f)));
    // The sprites that these hovers belonged to went with the old children, so the hovers go too
    // before new ones with the same tag are added.
    m_hoverLayer->removeHoversWithTag(kDetailHoverTag);

    if (sg::SGSprite* plate = sg::SGSprite::createWithSpriteFrameName("ui_overlay_announcement.png")) {
        plate->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        plate->setPosition(sg::SGPoint(w / 2, 118));
        m_detailContainer->addChild(plate);
    }
    showTitle(row->getGame_title());
    const float titleWidth = m_titleLabel->getContentSize().width;
    const std::string bannerFrame = std::string("small_") + factionBannerImage(row->getFactionId());
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(bannerFrame.c_str())) {
        // The label's content size leaves out its scale, so the 1.25 set in init is applied here
        // by hand; change one and the other must follow. A title 400 wide puts the flag 230 left
        // of the middle, while one 200 wide would give 105 and gets the minimum of 160.
        const int shift = static_cast<int>(std::max(160.0f, titleWidth * 1.25f * 0.5f - 20.0f));
        banner->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
        banner->setPosition(sg::SGPoint(w / 2 - static_cast<float>(shift), 128));
        m_detailContainer->addChild(banner);
        const std::string charter = std::string("Captain's Charter granted by ") + factionShortName(row->getFactionId());
        m_hoverLayer->addHover(banner, KVHover::create(kDetailHoverTag, "Faction Heritage", charter.c_str(), "", ""));
    }
    const int profession = decimalOrZero(row->getGame_setup2());
    // Numbers below 100 get no icon and no hover: "104" looks one up, "12" and an empty field do
    // not.
    if (!row->getGame_setup2().empty() && profession >= 100) {
        const std::string icon = getDataDb()->readJobConfigIcon(profession);
        if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str())) {
            const int shift = static_cast<int>(std::max(160.0f, titleWidth * 1.25f * 0.5f + 40.0f));
            sprite->setPosition(sg::SGPoint(w / 2 + static_cast<float>(shift), 138));
            m_detailContainer->addChild(sprite, 1);
            const std::string career =
                formatText("Started career as a %s", getDataDb()->readJobConfigName(profession, false).c_str());
            m_hoverLayer->addHover(sprite,
                                   KVHover::create(kDetailHoverTag, "Starting Profession", career.c_str(), "", ""));
        }
    }

    char buffer[512];
    m_detailLines.clear();
    // Takes the text from buffer, so each line has to be formatted just before its call, and the
    // order of the calls is the order in the panel. snprintf cuts a text that is too long for the
    // buffer, so a long ship or map name cannot run past its end.
    auto addLine = [&](const char* font) {
        m_detailLines.emplace_back(buffer);
        if (sg::SGLabelBMFont* label = createLabel(buffer, kDetailLineWidth, -1, font)) {
            column->addNode(label);
        }
    };
    // For lines that hold a name the player chose: the body face is tried first, then the two
    // smaller ones, until the text fits the panel.
    auto addNamedLine = [&] {
        addLine(textfit::fittingFont(
            buffer, {kCaptainsBodyFont, "fonts/kv2_slot_ship_line.fnt", "fonts/kv2_slot_ship_line_narrow.fnt"},
            kDetailLineWidth, kDetailLineRoom));
    };
    if (isFoundOnDisk(row->getId())) {
        std::snprintf(buffer, sizeof buffer, "Found on disk, not in the profile (game_%d.db)", row->getId());
    } else {
        std::snprintf(buffer, sizeof buffer, "%s at %s", row->getStatus() != 0 ? "Died" : "Last played",
                      row->getPlayDate().c_str());
    }
    addLine(kCaptainsBodyFont);
    std::snprintf(buffer, sizeof buffer, "Level %d at %s", row->getLevel(), formatGameDate(row->getTurn()));
    addLine(kCaptainsBodyFont);
    std::snprintf(buffer, sizeof buffer, "Flying \"%s\"", row->getShipName().c_str());
    addNamedLine();
    std::snprintf(buffer, sizeof buffer, "Game Config (ID %d)", row->getId());
    addLine("fonts/font_kv2_table4_title.fnt");
    std::snprintf(buffer, sizeof buffer, "Playing on %s Difficulty", difficultyName(row->getDifficult()));
    addLine(kCaptainsBodyFont);
    std::snprintf(buffer, sizeof buffer, "Playing on '%s'", row->getName().c_str());
    addNamedLine();
    std::snprintf(buffer, sizeof buffer, "Map Seed: %s", row->getMapSeed().c_str());
    addLine(kCaptainsBodyFont);

    sg::SGNode* seedRow = sg::SGNode::create();
    seedRow->setContentSize(sg::SGSize(370, 20));
    if (sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName("btn_copy_normal.png")) {
        sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName("btn_copy_normal.png");
        // The pressed look is the same picture at about half opacity, 128 of 255.
        pressed->setOpacity(128);
        auto* copy = sg::SGMenuItemSprite::create(normal, pressed, this, menu_selector(KVMenuManageGames::copyMapSeed));
        copy->attachHover(createHover("Copy Map Seed String",
                                      "Click here to copy this string to your Clipboard. Share this string with "
                                      "other players so they can create the same map you are playing on.",
                                      ""),
                          this);
        sg::SGMenu* menu = sg::SGMenu::create(copy, nullptr);
        menu->setTag(502);
        // Centred on the seed line's foot: the button's face hangs below
        // it and its clear upper half leaves the letters in view.
        menu->setPosition(sg::SGPoint(175, 30));
        seedRow->addChild(menu);
    }
    column->addNode(seedRow);

    const std::string savePath = CCGGameDb::gameDatabasePath(row->getId());
    if (captainfiles::fileExists(savePath)) {
        const CCGGameDbLite::Summary save = CCGGameDbLite::readSummary(savePath, true);
        // The slot row is offered when the save file exists, reads as ready and has its game data.
        // Otherwise the panel ends with the copy button.
        if (save.state == CCGGameDbLite::SlotState::Ready && save.gameData != nullptr) {
            bool anySlot = false;
            for (int n = 1; n <= captainfiles::kSlotCount; ++n) {
                anySlot = anySlot || captainfiles::fileExists(captainfiles::slotPath(row->getId(), n));
            }
            // In this defeat mode a captain without any slot file gets a note where the button
            // would be. One existing slot is enough to bring the button back.
            if (save.gameData->getDefeatMode() == 2 && !anySlot) {
                if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
                    column->addNode(spacer);
                }
                if (sg::SGLabelBMFont* note = createLabel(
                        "There are no Save Slots for this game. Remember for this difficulty, Save Slots must be made "
                        "before 210.15 AE.",
                        370, -1, "fonts/kv2_body_small_blue.fnt")) {
                    column->addNode(note);
                }
                // With no button there would be no way to slide the panel back, so it is marked
                // closed before its position is worked out below.
                m_slotPanelShown = false;
            } else {
                sg::SGNode* slotRow = sg::SGNode::create();
                slotRow->setContentSize(sg::SGSize(370, 60));
                if (sg::SGMenuItemSprite* button = createImageButton(
                        "btn_newgame_saveslots_normal", this, menu_selector(KVMenuManageGames::toggleSaveSlots), -1,
                        true)) {
                    sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
                    menu->setPosition(sg::SGPoint(165, 20));
                    slotRow->addChild(menu);
                }
                column->addNode(slotRow);
            }
        }
    }

    column->setPosition(sg::SGPoint(28, top + 10));
    m_detailPanel->addChild(column, 1);
    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg7.png")) {
        // The plate is sized after the last node has gone into the column, so its height follows
        // the number of lines: a column 400 high gets a plate of 468.
        back->setContentSize(sg::SGSize(380, column->getContentSize().height + 68));
        back->setAnchorPoint(sg::SGPoint(0, 1));
        back->setPosition(sg::SGPoint(0, top + 60));
        m_detailPanel->addChild(back);
    }
    const std::string& title = row->getGame_title();
    if (sg::SGLabelBMFont* name = createLabel(
            title.c_str(), kDetailLineWidth, -1,
            textfit::fittingFont(title,
                                 {kCaptainsTitleFont, kCaptainsRowNameFont, textfit::kNarrowNameFont,
                                  textfit::kNarrowestNameFont},
                                 kDetailLineWidth, kDetailNameRoom))) {
        name->setAnchorPoint(sg::SGPoint(0.5f, 0));
        name->setPosition(sg::SGPoint(190, top + 20));
        m_detailPanel->addChild(name, 1);
    }
    // On a screen 1600 wide the panel stands at x 1200, or at 825 while the slot list is open
    // beside it.
    float panelX = w - 400;
    if (m_slotPanelShown) {
        panelX -= kSlotSlide;
    }
    m_detailPanel->setPosition(sg::SGPoint(panelX, (h - 900) / 2 + 34));
    m_detailContainer->addChild(m_detailPanel);
    if (m_slotPanelShown) {
        buildSaveSlotList();
    }
    // Null when no skeleton could be had for these looks; the panel is then shown without a
    // figure.
    m_figure = createCaptainFigure(row->getGame_setup1());
    if (m_figure != nullptr) {
        m_figure->setAnchorPoint(sg::SGPoint(0.5f, 0));
        m_figure->setPosition(sg::SGPoint(w / 2, 172));
        m_detailContainer->addChild(m_figure, 2);
    }
}

sg::SGNode* KVMenuManageGames::createCaptainFigure(const std::string& text)
{
    const KVCaptainLooks looks = parseCaptainLooks(text);
    const auto& numbers = looks.numbers;
    // The numbers are not passed in their stored order but as 0, 1, 5, 2, 4, 3. They share one
    // type, so the compiler would not notice two of them swapped.
    spine::SkeletonAnimation* figure = m_skeletons->characterSkeletonFor(
        1, numbers[0], numbers[1], numbers[5], numbers[2], numbers[4], numbers[3], looks.weapon1, looks.weapon2);
    if (figure == nullptr) {
        return nullptr;
    }
    figure->setVisible(looks.shown);
    KVSpineManager::scaleCharacterSkeleton(figure, sg::SGSize(static_cast<float>(m_screenWidth),
                                                              static_cast<float>(m_screenHeight)),
                                           numbers[0]);
    const char* stand = "Stand weapon_blade_sabre";
    // The same number that went last into the skeleton's list picks the standing pose: 3 gives the
    // pistol stance, and a value outside 2 to 5 keeps the sabre.
    switch (numbers[3]) {
        case 2: stand = "Stand weapon_lmg"; break;
        case 3: stand = "Stand weapon_pistol"; break;
        case 4: stand = "Stand weapon_sniper"; break;
        case 5: stand = "Stand weapon_snubber"; break;
        default: break;
    }
    // Looked up before it is set, so a skeleton that lacks the pose is still shown, just not
    // animated, and the log names what was not found.
    if (figure->getSkeletonData().findAnimation(stand) != nullptr) {
        figure->setAnimation(0, stand, true);
    } else {
        sg::SGLog("Spine: Animation not found: %s", stand);
    }
    return figure;
}

void KVMenuManageGames::copyMapSeed(sg::SGObject*)
{
    playSoundEffect(78, false);
    KVECoreDataModel* row = selectedGame();
    if (row != nullptr && row->getId() != -1) {
        showNotice("Map seed copied to clipboard.");
        NativeInterface().copyToClipboard(row->getMapSeed());
    }
}

// ---- Save slots ----

void KVMenuManageGames::toggleSaveSlots(sg::SGObject*)
{
    if (m_detailPanel == nullptr) {
        return;
    }
    // Flipped first, since both the slide and buildSaveSlotList below go by the new state.
    m_slotPanelShown = !m_slotPanelShown;
    if (!m_slotPanelShown) {
        // No click lands on the panel while it slides back.
        setInputEnabled(false);
        runAction(sg::SGSequence::create(sg::SGDelayTime::create(kSlotSlideBackInputOff),
                                         sg::SGCallFunc::create(this, callfunc_selector(KVMenuManageGames::inputBackOn))));
    }
    // The move is relative to where the panel stands, so opening and closing by the same distance
    // bring it back to its starting place. Input is off for longer than the slide in both
    // directions, here when closing and in buildSaveSlotList when opening.
    m_detailPanel->runAction(
        sg::SGMoveBy::create(kSlotSlideSeconds, sg::SGPoint(m_slotPanelShown ? -kSlotSlide : kSlotSlide, 0)));
    buildSaveSlotList();
}

// Called at the end of the waits started by toggleSaveSlots and buildSaveSlotList, each of which
// turned input off first.
void KVMenuManageGames::inputBackOn() { setInputEnabled(true); }

void KVMenuManageGames::buildSaveSlotList()
{
    // A closed panel means that the list has to go. The pointer is cleared with it, so a further
    // call finds nothing to remove.
    if (!m_slotPanelShown) {
        if (m_slotList != nullptr) {
            m_slotList->removeFromParentAndCleanup(true);
            m_slotList = nullptr;
        }
        return;
    }
    KVECoreDataModel* row = selectedGame();
    if (row == nullptr) {
        return;
    }
    if (m_slotList != nullptr) {
        m_slotList->removeFromParentAndCleanup(true);
    }
    // The entries fade in one after another: no click until they are all there.
    setInputEnabled(false);
    KVELinearLayer* list = KVELinearLayer::create();
    list->setSpacing(10);
    for (int n = 1; n <= captainfiles::kSlotCount; ++n) {
        // A slot without a list entry is skipped, but n remains the real slot number. Headings,
        // tags and restore buttons therefore still name the right slot when there is a gap before
        // it.
        const captainfiles::SlotView slot = captainfiles::readListedSlot(row->getId(), n, true);
        if (!captainfiles::hasListEntry(slot)) {
            continue;
        }
        // Later slots come in later: slot 2 waits 0.30 seconds and is fully visible at 0.60.
        const float fadeDelay = static_cast<float>(n) * kSlotFadeStagger;
        char buffer[256];
        const bool saved = slot.kind == captainfiles::SlotKind::Saved;
        std::snprintf(buffer, sizeof buffer, saved ? "Save Slot #%d" : "Empty Slot #%d", n);
        if (sg::SGNode* heading = createCentredLabelBlock(buffer, 10, kCaptainsTitleFont, 310)) {
            fadeInLater(heading->getChildByTag(10), fadeDelay);
            list->addNode(heading);
        }
        sg::SGNode* entry = sg::SGNode::create();
        entry->setContentSize(sg::SGSize(340, 180));
        entry->setTag(kSlotEntryTagBase + n);
        if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_dropout.png")) {
            back->setContentSize(sg::SGSize(340, 192));
            back->setAnchorPoint(sg::SGPoint(0, 0));
            fadeInLater(back, fadeDelay);
            entry->addChild(back);
        }
        if (saved) {
            if (sg::SGSprite* portrait = captainfiles::slotPortrait(slot)) {
                portrait->setScale(0.32f);
                portrait->setAnchorPoint(sg::SGPoint(0, 0));
                portrait->setPosition(sg::SGPoint(10, 60));
                fadeInLater(portrait, fadeDelay);
                // The sprites inside the portrait get the same delayed fade one by one, so that
                // the whole picture appears together.
                sg::SGArray* layers = portrait->getChildren();
                for (unsigned int i = 0; layers != nullptr && i < layers->count(); ++i) {
                    fadeInLater(static_cast<sg::SGNode*>(layers->objectAtIndex(i)), fadeDelay);
                }
                entry->addChild(portrait, 0, kSlotPortraitTag);
            }
        } else {
            if (sg::SGSprite* empty = sg::SGSprite::createWithSpriteFrameName("ui_slaveslot_empty.png")) {
                empty->setAnchorPoint(sg::SGPoint(0, 0));
                empty->setPosition(sg::SGPoint(10, 60));
                fadeInLater(empty, fadeDelay);
                entry->addChild(empty, 0, kSlotPortraitTag);
            }
        }
        int lineTag = kSlotLineTagBase;
        for (const captainfiles::SlotLine& line : captainfiles::slotLines(slot)) {
            if (sg::SGLabelBMFont* label = createLabel(line.text.c_str(), line.width, lineTag, line.font)) {
                label->setAnchorPoint(line.anchor);
                label->setPosition(line.position);
                fadeInLater(label, fadeDelay);
                entry->addChild(label, 0, lineTag);
            }
            // Counts on even when no label could be made, so that a tag stands for the line's
            // place in the entry and does not shift.
            ++lineTag;
        }
        sg::SGMenuItemSprite* restore = createImageButton(
            "btn_newgame_restore_normal", saved ? this : nullptr,
            saved ? menu_selector(KVMenuManageGames::confirmRestoreSlot) : nullptr, -1, true);
        if (restore != nullptr) {
            // An empty slot has nothing to restore: its button is drawn off.
            restore->setEnabled(saved);
            restore->setScale(0.92f);
            // The button carries its slot number with it; confirmRestoreSlot reads it back from
            // the sender, so one handler serves all slots.
            restore->setUserObject(sg::SGInteger::create(n));
            fadeInLater(restore, fadeDelay);
            sg::SGMenu* menu = sg::SGMenu::create(restore, nullptr);
            menu->setPosition(sg::SGPoint(170, 34));
            entry->addChild(menu, 1, kSlotRestoreMenuTag);
        }
        list->addNode(entry);
    }
    sg::SGLayer* layer = sg::SGLayer::create();
    // On a screen 1600 wide the list starts at x 1245, 40 to the right of the opened panel, which
    // ends at 1205. The top is 900 on a screen 900 high and 990 on one 1080 high, as the extra
    // height is shared between top and bottom.
    list->setPosition(sg::SGPoint(static_cast<float>(m_screenWidth - 355),
                                  static_cast<float>(m_screenHeight - (m_screenHeight - 900) / 2)));
    layer->addChild(list);
    m_detailContainer->addChild(layer, 3);
    // Not retained: the container owns the layer. The pointer is kept so that the next toggle or
    // rebuild can take the list away.
    m_slotList = layer;
    layer->runAction(sg::SGSequence::create(sg::SGDelayTime::create(kSlotListInputOff),
                                            sg::SGCallFunc::create(this, callfunc_selector(KVMenuManageGames::inputBackOn))));
}

void KVMenuManageGames::confirmRestoreSlot(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* number = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    // Stops a sender without a number, and a number outside 1 to kSlotCount, before a question is
    // asked about it.
    if (number == nullptr || number->getValue() < 1 || number->getValue() > captainfiles::kSlotCount) {
        return;
    }
    // Kept while the question is open, because modalBoxClosed is told just the tag and the answer
    // and needs to know which slot was meant.
    m_chosenSlot = number->getValue();
    char title[64];
    std::snprintf(title, sizeof title, "Restore Saved Slot #%d", m_chosenSlot);
    showModalBox(kRestoreTag, {"btn_yes", "btn_no", ""}, title,
                 "Are you sure you want to overwrite your current saved game with the contents of this Saved Slot?",
                 "This operation is permanent and cannot be undone. Please consider the decision carefully.", this);
}

bool KVMenuManageGames::restoreSaveSlot(int gameId, int slot, std::string* reason)
{
    KVECoreDataModel* row = selectedGame();
    // Returns without filling in reason; the caller then shows its general error text. It guards
    // against a selection that no longer matches the captain the restore was meant for.
    if (row == nullptr || row->getId() != gameId) {
        return false;
    }
    captainhold::CaptainHold hold;
    // Checked again although modalBoxClosed has just asked, since this is where the captain is
    // really taken. The local hold lasts until the files have been put in place and the table has
    // been reloaded.
    if (hold.take(gameId) == captainhold::Take::HeldElsewhere) {
        if (reason != nullptr) {
            *reason = captainhold::heldElsewhereNotice();
        }
        return false;
    }
    // The selected row is passed along with both databases, and the table is then reloaded from
    // the same row, so level and name in the list follow what was restored.
    const bool restored = captainfiles::restoreSaveSlot(gameId, slot, getCoreDb(), getDataDb(), row, reason);
    // The row holds what the profile and the save hold, restored or not.
    m_tableView->reloadData();
    return restored;
}
