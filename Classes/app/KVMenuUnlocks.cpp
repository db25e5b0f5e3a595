/*
 * Shows a scrolling grid of achievement cards and, while loading them, brings the player's profile
 * and the achievements service into agreement. init opens the core database, has readUnlocks build
 * one model per entry of kDisplayOrder, and retains that array for the life of the screen. The
 * grid is created with the array's count and asks gridCellForItem for cards straight away, so the
 * array has to be filled before the grid exists. A card finds its model by its position in the
 * array, and a card handed back by the grid is refilled instead of rebuilt. Both ways end in
 * showEarned, which sets the earned or locked look.
 */
#include "app/KVMenuUnlocks.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "services/KVAchievements.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEUnlock2Model.h"
#include "rules/KVRules.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"

namespace {

// Null means that init falls back on the shared AchievementsSingleton. The pointer is borrowed:
// whoever sets it keeps the object alive for as long as screens may still be built with it.
IAchievementsSingleton* g_unlockService = nullptr;

constexpr unsigned char kLockedShade = 64;
constexpr unsigned char kLockedPictureOpacity = 156;
// The back button is centred on the panel's bottom edge, 60 points up, and
// reaches 100 points up from the window's foot.
constexpr float kGridBottom = 100.0f;

// Finds the parts by tag and skips a part the card lacks. Both states are written out in full,
// since a reused card still carries the look of the unlock it showed before.
void showEarned(sg::SGNode* card, bool earned)
{
    if (sg::SGNode* crown = card->getChildByTag(KVMenuUnlocks::kEarnedCrownTag)) {
        crown->setVisible(earned);
    }
    if (sg::SGNode* crown = card->getChildByTag(KVMenuUnlocks::kLockedCrownTag)) {
        crown->setVisible(!earned);
    }
    // The cast gives null for a missing child as well as for one that is not a sprite. Locked, the
    // key is tinted to 64 of 255 in each channel, about a quarter of its brightness; 255 gives the
    // image its own colours back.
    if (auto* key = dynamic_cast<sg::SGSprite*>(card->getChildByTag(KVMenuUnlocks::kKeyImageTag))) {
        const unsigned char shade = earned ? 255 : kLockedShade;
        key->setColor(sg::sgc3(shade, shade, shade));
    }
    if (auto* picture = dynamic_cast<sg::SGSprite*>(card->getChildByTag(KVMenuUnlocks::kPictureTag))) {
        picture->setOpacity(earned ? 255 : kLockedPictureOpacity);
    }
}

}  // namespace

// Holds each id from 0 to 33 exactly once: the first card shows id 19, the last id 1. readUnlocks
// walks only this table, so an id left out would be neither shown nor brought into line. With too
// few entries the rest of the array would be filled with 0 and repeat that unlock.
const int KVMenuUnlocks::kDisplayOrder[kUnlockCount] = {19, 18, 28, 27, 33, 15, 16, 17, 20, 21, 22, 23,
                                                        24, 32, 2,  3,  0,  4,  5,  6,  7,  13, 14, 10,
                                                        11, 8,  9,  25, 26, 29, 30, 31, 12, 1};

void KVMenuUnlocks::setAchievementsService(IAchievementsSingleton* service) { g_unlockService = service; }

// Works in two passes: the first decides each card and gathers the ids the profile lacks, the
// second writes those. refused is written only on a failure and is also read as a flag in between,
// so a caller passes in an empty string.
sg::SGArray* KVMenuUnlocks::readUnlocks(KV2CoreDb* profile, IAchievementsSingleton& service, std::string* refused)
{
    sg::SGDictionary* recorded = nullptr;
    try {
        recorded = profile->readUnlockDictionary();
    } catch (const std::exception& failure) {
        sg::SGLog("Unlocks: the profile's unlocks could not be read: %s", failure.what());
        if (refused != nullptr) {
            *refused = KVESaveRollbackWatch::reasonOf(failure);
        }
        // With an empty dictionary the loop below still runs, and the cards rest on the service
        // alone.
        recorded = sg::SGDictionary::create();
    }
    sg::SGArray* unlocks = sg::SGArray::create();
    std::vector<int> unrecorded;
    for (int lockId : kDisplayOrder) {
        KVEUnlock2Model* unlock = KVEUnlock2Model::create();
        unlock->setLockId(lockId);
        // An id in the profile is earned, and the service is told only if it does not have it yet.
        // An id known only to the service is earned too and queued for the profile. An id in
        // neither keeps the state a new model starts with.
        if (recorded->objectForKey(lockId) != nullptr) {
            unlock->setEarned(true);
            if (!service.isAchieved(lockId)) {
                service.unlockAchievement(lockId);
            }
        } else if (service.isAchieved(lockId)) {
            unlock->setEarned(true);
            unrecorded.push_back(lockId);
        }
        unlocks->addObject(unlock);
    }
    // After a failed read every achievement of the service looks unrecorded, though the profile
    // may well hold it. A reason already left in refused therefore stops the inserts.
    if (unrecorded.empty() || (refused != nullptr && !refused->empty())) {
        return unlocks;
    }
    // The achievements without a record get theirs in one step; the cards
    // stay earned either way, as the service reports them.
    try {
        // release is reached only once every insert has gone through. An insert that throws leaves
        // this block with the savepoint unreleased.
        KVESavepoint step(*profile->getDb(), "record_unlocks");
        for (int lockId : unrecorded) {
            KVEUnlock2Model* record = KVEUnlock2Model::create();
            record->setLockId(lockId);
            record->setGameId(1);
            record->setUnlockTypeId(1);
            profile->insertUnlock(record);
        }
        step.release();
    } catch (const std::exception& failure) {
        sg::SGLog("Unlocks: the achievements could not be recorded in the profile: %s", failure.what());
        if (refused != nullptr) {
            *refused = KVESaveRollbackWatch::reasonOf(failure);
        }
    }
    return unlocks;
}

// The constructor is private, so a screen is made here and is never handed out half built. The
// caller gets an autoreleased object and must add it to a parent or retain it to keep it.
KVMenuUnlocks* KVMenuUnlocks::create()
{
    auto* screen = new KVMenuUnlocks();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVMenuUnlocks::~KVMenuUnlocks()
{
    // Balances the retain in init. The array is still null when init ended before reading the
    // unlocks, as when create deletes a screen whose base failed.
    if (m_unlocks != nullptr) {
        m_unlocks->release();
    }
}

bool KVMenuUnlocks::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    // readUnlocks calls straight into the profile, so the database is opened before getCoreDb is
    // passed on.
    openCoreDb();
    IAchievementsSingleton& service =
        g_unlockService != nullptr ? *g_unlockService : *AchievementsSingleton::getInstance();
    std::string refused;
    m_unlocks = readUnlocks(getCoreDb(), service, &refused);
    // The array comes from create without an owner, and gridCellForItem reads it whenever a card
    // scrolls into view.
    m_unlocks->retain();
    m_count = static_cast<int>(m_unlocks->count());
    m_listBuilt = true;

    const sg::SGSize size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    addFittedSprite(size, this, 1000, "tiles/Spacebox_1.jpg");
    if (sg::SGNode* backdrop = getChildByTag(1000)) {
        backdrop->setScale(backdrop->getScale() + 0.35f);
    }
    addMenuBorders(size, this);

    // A card takes a third of the width less 100, but at least 600. A width of 1920 gives 1820 / 3
    // = 606 and three columns; 1600 gives 500, raised to 600, and two columns. Below 700 the
    // quotient falls to 0, and the outer max keeps one column.
    m_itemWidth = std::max(600, static_cast<int>((w - 100) / 3));
    const int columns = std::max(1, static_cast<int>((w - 100) / static_cast<float>(m_itemWidth)));
    // The grid ends above the back button, so no card's line runs under it,
    // and reaches past its last column's cards, whose row starts its inset
    // in: three columns that fill the width would lose their right borders.
    constexpr int kItemInset = 5;
    // At a width of 1920 the cards need 3 * 606 + 5 = 1823, more than the 1820 available, so the
    // larger value wins.
    const float gridWidth = std::max(w - 100, static_cast<float>(columns * m_itemWidth + kItemInset));
    m_gridView = KVEGridView::create(this, columns, sg::SGSize(gridWidth, h - 120 - kGridBottom),
                                     sg::SGSize(static_cast<float>(m_itemWidth), kItemHeight), kItemInset, m_count);
    m_gridView->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    m_gridView->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    m_gridView->setPosition(sg::SGPoint((w - static_cast<float>(m_itemWidth * columns)) * 0.5f, kGridBottom));
    m_gridView->setDelegate(this);
    addChild(m_gridView, 5);
    m_gridView->reloadData();
    // Read after reloadData, while the grid rests at its top; keyReleased hands it to scrollByKey
    // as the top position.
    m_topOffset = static_cast<int>(m_gridView->getContentOffset().y);

    const sg::SGSize panelSize(static_cast<float>(columns * m_itemWidth + 20), h - 120);
    if (auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_1.png",
                                                                              sg::SGRect(98, 99, 10, 2))) {
        panel->setContentSize(panelSize);
        panel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        panel->setPosition(sg::SGPoint(w * 0.5f, h * 0.5f));
        addChild(panel, 2);
        if (sg::SGLabelBMFont* title = createLabel("UNLOCKS", 300, -1, "fonts/kv2_body_yellow.fnt")) {
            title->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            title->setPosition(sg::SGPoint(panelSize.width * 0.5f, panelSize.height - 16));
            panel->addChild(title);
        }
    }
    if (sg::SGMenuItemSprite* back = createButton("btn_minigameblue", this, kitAction(KitAction::PopScene))) {
        // Each text is a child of the image for its own button state, so it comes and goes with
        // that image.
        for (auto [image, frame] : {std::pair<sg::SGNode*, const char*>(back->getNormalImage(),
                                                                        "btn_text_backblue_normal.png"),
                                    std::pair<sg::SGNode*, const char*>(back->getSelectedImage(),
                                                                        "btn_text_backblue_pressed.png")}) {
            sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName(frame);
            if (image != nullptr && text != nullptr) {
                text->setPosition(sg::SGPoint(148, 40));
                image->addChild(text);
            }
        }
        sg::SGMenu* menu = sg::SGMenu::create(back, nullptr);
        menu->alignItemsVerticallyWithPadding(15);
        // The panel is h - 120 high and centred, so this y comes to 60 for every h. kGridBottom
        // counts on that.
        menu->setPosition(sg::SGPoint(w * 0.5f, h * 0.5f - panelSize.height * 0.5f));
        menu->setTag(5611);
        addChild(menu, 5);
    }
    // A refusal does not fail the screen: the grid is already complete, and the box goes on top of
    // it.
    if (!refused.empty()) {
        playSoundEffect(24, false);
        showModalBox(kRefusedTag, {"", "", "btn_continue"}, "Not recorded",
                     "The profile could not keep the unlocks up to date (" + refused +
                         "). They are shown as the achievements report them.",
                     "", this);
    }
    return true;
}

// Keys are taken only from the end of the entering transition until the leaving one starts, so
// none acts on a screen that is still moving.
void KVMenuUnlocks::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVMenuUnlocks::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVMenuUnlocks::keyBackClicked()
{
    // Input goes off first, so that nothing else is set going while the screen is being left.
    setInputEnabled(false);
    navigateBack(false);
}

void KVMenuUnlocks::keyReleased(int keyCode) { scrollByKey(keyCode, m_gridView, m_topOffset, -1); }

// Has to agree with the cell size given to KVEGridView::create in init.
sg::SGSize KVMenuUnlocks::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_itemWidth), kItemHeight);
}

// itemIndex is a place in the display order, not an unlock id: item 0 shows id 19. The id for the
// texts and images is taken from the model.
sg::SGNode* KVMenuUnlocks::gridCellForItem(sg::extension::SGTableView*, int itemIndex, sg::SGNode* existing)
{
    auto* unlock = static_cast<KVEUnlock2Model*>(m_unlocks->objectAtIndex(static_cast<unsigned int>(itemIndex)));
    const int lockId = unlock->getLockId();
    const float w = static_cast<float>(m_itemWidth);
    const float h = kItemHeight;
    char goal[512];
    // snprintf cuts a text longer than 511 characters and still ends it with a null.
    std::snprintf(goal, sizeof goal, "%s on %s", achievementGoal(lockId), achievementTimeLimitText(lockId));
    const char* reward = unlockRewardText(lockId);

    // A reused card keeps its nodes and positions. Whatever differs between unlocks must be set
    // again here, so a new part added further down needs its counterpart in this block, or it
    // would go on showing the previous unlock.
    if (existing != nullptr) {
        if (auto* name = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kNameTag))) {
            name->setString(achievementName(lockId));
        }
        if (auto* line = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kGoalTag))) {
            line->setString(goal);
        }
        if (auto* text = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kRewardTag))) {
            text->setString(reward);
        }
        if (auto* key = dynamic_cast<sg::SGSprite*>(existing->getChildByTag(kKeyImageTag))) {
            // The last argument matches how the part is first made: true for the key, which comes
            // from a sprite frame, false for the picture, which comes from an image file.
            setSpriteImage(key, unlockKeyImage(lockId), true);
        }
        if (auto* picture = dynamic_cast<sg::SGSprite*>(existing->getChildByTag(kPictureTag))) {
            setSpriteImage(picture, unlockImage(lockId), false);
        }
        showEarned(existing, unlock->getEarned());
        return existing;
    }

    sg::SGNode* card = sg::SGNode::create();
    if (sg::SGNode* background = createSplitRowBackground(m_itemWidth, kItemHeight)) {
        card->addChild(background);
    }
    if (sg::SGNode* highlight = createSplitRowHighlight(m_itemWidth, kItemHeight, itemIndex == m_selectedIndex)) {
        card->addChild(highlight);
    }
    if (sg::SGSprite* key = sg::SGSprite::createWithSpriteFrameName(unlockKeyImage(lockId))) {
        key->setAnchorPoint(sg::SGPoint(0, 1));
        key->setPosition(sg::SGPoint(5, h - 5));
        key->setTag(kKeyImageTag);
        card->addChild(key);
    }
    // Each card gets both crowns in the same corner, and showEarned makes one of them visible. A
    // reused card can then change state without new sprites.
    for (auto [frame, tag] : {std::pair<const char*, int>("unlock_crown.png", kEarnedCrownTag),
                              std::pair<const char*, int>("lock_crown.png", kLockedCrownTag)}) {
        sg::SGSprite* crown = sg::SGSprite::createWithSpriteFrameName(frame);
        if (crown == nullptr) {
            // Without its frame the crown still says which state the card is in.
            crown = sg::SGSprite::create();
        }
        crown->setAnchorPoint(sg::SGPoint(1, 0));
        crown->setPosition(sg::SGPoint(w - 4, 2));
        crown->setTag(tag);
        card->addChild(crown, 2);
    }
    if (sg::SGSprite* picture = sg::SGSprite::create(unlockImage(lockId))) {
        picture->setAnchorPoint(sg::SGPoint(1, 0.5f));
        picture->setPosition(sg::SGPoint(w, h / 2));
        picture->setTag(kPictureTag);
        card->addChild(picture);
    }
    if (sg::SGLabelBMFont* name = createTitleLabel(achievementName(lockId), kNameTag)) {
        name->setAnchorPoint(sg::SGPoint(0, 1));
        name->setPosition(sg::SGPoint(72, h - 5));
        card->addChild(name);
    }
    if (sg::SGLabelBMFont* text = createLabel(reward, 290, kRewardTag, "fonts/font_kv2_table4_title.fnt")) {
        text->setAnchorPoint(sg::SGPoint(0, 0.5f));
        text->setPosition(sg::SGPoint(76, 26));
        card->addChild(text);
    }
    if (sg::SGLabelBMFont* line = createLabel(goal, 315, kGoalTag, "fonts/kv2_body_small_blue.fnt")) {
        line->setAnchorPoint(sg::SGPoint(0, 1));
        line->setPosition(sg::SGPoint(76, h - 32));
        card->addChild(line);
    }
    // Comes last because it looks the parts up by tag: one added after this call would keep its
    // unlocked look.
    showEarned(card, unlock->getEarned());
    return card;
}
