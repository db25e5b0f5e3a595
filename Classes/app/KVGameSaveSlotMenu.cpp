/*
 * Shows the save slots of the running game over its map and copies the game into the slot the
 * player picks. The list is built before its panel, because the panel takes its height from it.
 * Each save button carries its slot number to onSaveToSlot, which has the game database write the
 * copy, then either rebuilds the list or tells the reason in a box. Both ways of going back meet
 * in close, which tells the delegate once and removes the screen.
 */
#include "app/KVGameSaveSlotMenu.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/SGCreate.h"
#include "services/KVCaptainFiles.h"
#include "services/KVSoundEffects.h"
#include "base/SGInteger.h"
#include "db/DbFiles.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "support/SGAtomicFile.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVKeyRouter.h"

namespace {

constexpr const char* kSlotTitleFont = "fonts/font_kv2_modal_title.fnt";

}  // namespace

KVGameSaveSlotMenu* KVGameSaveSlotMenu::create(KVMapOverlayDelegate* delegate, KVRegionMap* activity)
{
    // A profile that cannot be opened: the half-made screen goes too.
    return sg::createInitialised(new KVGameSaveSlotMenu(),
                                 [&](KVGameSaveSlotMenu* made) { return made->init(delegate, activity); });
}

bool KVGameSaveSlotMenu::init(KVMapOverlayDelegate* delegate, KVRegionMap* activity)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_delegate = delegate;
    m_activity = activity;
    openCoreDb();
    getDataDb()->openDatabase(false);
    const sg::SGSize size = getContentSize();
    m_screenWidth = static_cast<int>(size.width);
    m_screenHeight = static_cast<int>(size.height);
    const float w = size.width;
    const float h = size.height;

    // Stretched by scale, not by content size: art 64 points wide in a window of 1920 gets a scale
    // of 30. The lower bound of 1 avoids a division by zero.
    if (sg::SGSprite* dim = sg::SGSprite::createWithSpriteFrameName("block2.png")) {
        dim->setScaleX(w / std::max(1.0f, dim->getContentSize().width));
        dim->setScaleY(h / std::max(1.0f, dim->getContentSize().height));
        dim->setOpacity(192);
        // This full-window item has no target and no action, so a press beside the buttons does
        // nothing and cannot close the screen by accident.
        auto* catcher = sg::SGMenuItemSprite::create(dim, nullptr, nullptr, nullptr);
        catcher->setContentSize(size);
        sg::SGMenu* menu = sg::SGMenu::create(catcher, nullptr);
        menu->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(menu);
    }
    m_contentLayer = sg::SGLayer::create();
    addChild(m_contentLayer);
    addMenuBorders(size, this);
    // Needs the screen size and m_contentLayer set above: it centres the list by the one and adds
    // it to the other.
    buildSlotList();

    // The panel holds the whole list: the notes and both rows of slots.
    const float listHeight = m_slotList != nullptr ? static_cast<float>(m_slotList->getTotalHeight()) : 0.0f;
    // Leaves 100 points beyond the list for the title and the edges. A list 520 high gives a box
    // of 620, with the title's centre at 604, counted from the box's own lower left corner because
    // it is the box's child.
    sg::SGSize boxSize(780, listHeight + 100);
    if (auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_1.png",
                                                                            sg::SGRect(98, 99, 10, 2))) {
        box->setContentSize(boxSize);
        box->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        box->setPosition(sg::SGPoint(w / 2, h / 2));
        m_contentLayer->addChild(box, 2);
        if (sg::SGLabelBMFont* title = createLabel("SAVE SLOTS", 300, -1, "fonts/kv2_body_yellow.fnt")) {
            title->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            title->setPosition(sg::SGPoint(boxSize.width / 2, boxSize.height - 16));
            box->addChild(title);
        }
    }
    if (sg::SGMenuItemSprite* back =
            createButton("btn_minigameblue", this, menu_selector(KVGameSaveSlotMenu::onBack))) {
        // Each state's picture gets a text sprite of its own, since a node can have only one
        // parent and the pressed text is another frame.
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
        // Half the box's height below the window's centre, so the button straddles the panel's
        // lower edge.
        menu->setPosition(sg::SGPoint(w / 2, h / 2 - boxSize.height / 2));
        menu->setTag(kBackMenuTag);
        m_contentLayer->addChild(menu, 5);
    }
    if (sg::SGSprite* right = createTiledSprite(256, h, "tiles/tiler_hex.png")) {
        right->setAnchorPoint(sg::SGPoint(1, 1));
        right->setPosition(sg::SGPoint(w, h));
        addChild(right);
    }
    if (sg::SGSprite* left = createTiledSprite(256, h, "tiles/tiler_hex.png")) {
        left->setAnchorPoint(sg::SGPoint(0, 0));
        left->setFlipX(true);
        addChild(left);
    }
    return true;
}

void KVGameSaveSlotMenu::onEnterTransitionDidFinish()
{
    // Keys and Back are taken only once the transition is over, and given up as soon as leaving
    // begins, so neither acts on a screen that is still fading.
    sg::SGLayer::onEnterTransitionDidFinish();
    // Through the router, so Back reaches this screen and not its host too.
    kvkeys::listenForKeys(this, true);
    kvkeys::listenForBack(this, true);
}

void KVGameSaveSlotMenu::onExitTransitionDidStart()
{
    sg::SGLayer::onExitTransitionDidStart();
    // Each registration made on entering needs its counterpart here, or the router would go on
    // sending keys to a screen that has left.
    kvkeys::listenForKeys(this, false);
    kvkeys::listenForBack(this, false);
}

void KVGameSaveSlotMenu::buildSlotList()
{
    // Runs at the start and again after each save. It overwrites m_slotList without removing the
    // old list, so the caller must take that one off first.
    m_slotList = KVELinearLayerColumns::create();
    m_slotList->setSpacing(10);
    const char* notes[][2] = {
        {"Pick a save slot to overwrite with your game's state. You can keep up to 4 separate saves for this game "
         "and choose to restore one from the Load Captain menu.",
         "fonts/kv2_body_small_white.fnt"},
        {"If you are playing with permadeath active, slots can only be written before 210.15 AE (Turn 120).",
         "fonts/kv2_body_small_blue.fnt"},
    };
    for (const auto& note : notes) {
        if (sg::SGLabelBMFont* label = createLabel(note[0], 710, -1, note[1])) {
            // Column -1 belongs to neither slot column: the notes go in ahead of them, while
            // headings and entries name column 1 or 2.
            m_slotList->addNode(label, -1);
        }
    }
    m_slotList->setColumnCount(2);
    m_slotList->setColumnsWidth(740);

    const int gameId = m_activity != nullptr && m_activity->getActiveGame() != nullptr
                           ? m_activity->getActiveGame()->getId()
                           : -1;
    for (int n = 1; n <= captainfiles::kSlotCount; ++n) {
        // Slots 1 and 2 head the two columns and 3 and 4 go under them: n = 3 gives column 1, n =
        // 4 column 2. The rule holds for four slots at most; a fifth would get column 3.
        const int column = n <= 2 ? n : n - 2;
        const captainfiles::SlotView slot = captainfiles::readListedSlot(gameId, n, false);
        // Such a slot gets neither heading nor entry, and so no button to write it with.
        if (!captainfiles::hasSaveListEntry(slot)) {
            continue;
        }
        const bool saved = slot.kind == captainfiles::SlotKind::Saved;
        // A copy that cannot be read, or something else at its name, is
        // offered for overwriting, never read.
        const bool overwrite = saved || slot.kind == captainfiles::SlotKind::Unreadable ||
                               slot.kind == captainfiles::SlotKind::NotAFile;
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, saved ? "Save Slot #%d" : "Empty Slot #%d", n);
        if (sg::SGNode* heading = createCentredLabelBlock(buffer, -1, kSlotTitleFont, 310)) {
            m_slotList->addNode(heading, column);
        }
        sg::SGNode* entry = sg::SGNode::create();
        entry->setContentSize(sg::SGSize(340, 180));
        // The slot's number is part of the tag, so an entry can be found by its slot even when
        // others were left out.
        entry->setTag(kEntryTagBase + n);
        if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_dropout.png")) {
            back->setContentSize(sg::SGSize(340, 192));
            back->setAnchorPoint(sg::SGPoint(0, 0));
            entry->addChild(back);
        }
        if (saved) {
            if (sg::SGSprite* portrait = captainfiles::slotPortrait(slot)) {
                portrait->setScale(0.32f);
                portrait->setAnchorPoint(sg::SGPoint(0, 0));
                portrait->setPosition(sg::SGPoint(10, 60));
                entry->addChild(portrait, 0, kPortraitTag);
            }
        } else {
            if (sg::SGSprite* empty = sg::SGSprite::createWithSpriteFrameName("ui_slaveslot_empty.png")) {
                empty->setAnchorPoint(sg::SGPoint(0, 0));
                empty->setPosition(sg::SGPoint(10, 60));
                entry->addChild(empty);
            }
        }
        for (const captainfiles::SlotLine& line : captainfiles::slotLines(slot)) {
            if (sg::SGLabelBMFont* label = createLabel(line.text.c_str(), line.width, -1, line.font)) {
                label->setAnchorPoint(line.anchor);
                label->setPosition(line.position);
                entry->addChild(label);
            }
        }
        if (sg::SGMenuItemSprite* save =
                createImageButton(overwrite ? "btn_newgame_overwrite_normal" : "btn_newgame_save_normal", this,
                                  menu_selector(KVGameSaveSlotMenu::onSaveToSlot), -1, true)) {
            save->setScale(0.92f);
            // The buttons share one handler, which reads the slot's number back from this object.
            save->setUserObject(sg::SGInteger::create(n));
            sg::SGMenu* menu = sg::SGMenu::create(save, nullptr);
            menu->alignItemsHorizontallyWithPadding(0);
            menu->setPosition(sg::SGPoint(170, 34));
            entry->addChild(menu, 1);
        }
        m_slotList->addNode(entry, column);
    }
    const int total = m_slotList->getTotalHeight();
    // The list hangs down from its position, so half its height is added to the centre.
    // Whole-number division drops the halves: on 1920 x 1080 with a total of 521 it is x = 960 -
    // 345 = 615 and y = 540 + 260 = 800.
    m_slotList->setPosition(
        sg::SGPoint(static_cast<float>(m_screenWidth / 2 - 345), static_cast<float>(m_screenHeight / 2 + total / 2)));
    m_contentLayer->addChild(m_slotList, 5);
}

void KVGameSaveSlotMenu::onSaveToSlot(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* number = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    // The press is ignored unless the sender carries a number from 1 to kSlotCount and the map has
    // its game database open.
    if (number == nullptr || number->getValue() < 1 || number->getValue() > captainfiles::kSlotCount ||
        m_activity == nullptr || m_activity->getGameDb() == nullptr) {
        return;
    }
    CCGGameDb* game = m_activity->getGameDb();
    const int n = number->getValue();
    const std::string savePath = game->getDatabasePath();
    std::error_code ec;
    // Measured before the copy, to judge later whether the disk had room for it. A failure lands
    // in ec instead of being thrown, and the size must then not be used.
    const std::uintmax_t saveSize = std::filesystem::file_size(savePath, ec);
    // The slot's file is the save's path with a dot and the number: slot 2 of "a.db" is "a.db.2".
    // Here it serves the room check and the messages; the copy itself is asked for by number.
    const std::string slotPath = savePath + "." + std::to_string(n);
    bool saved = false;
    std::string failure;
    // Two failures are told apart: a copy that could not be written comes back with written false
    // and a system error, while trouble in the database itself arrives as an exception.
    try {
        const dbfiles::FileCopy copy = game->saveGameCopy(n);
        saved = copy.written;
        if (!saved) {
            const int why = copy.systemError;
            sg::SGLog("Slot %d was not saved: %s could not be written (%s)", n, slotPath.c_str(),
                      sg::sgSystemReason(why).c_str());
            // A full disk is also recognised when the system gave another reason but the save's
            // size exceeds the room left. The test of ec must come first: file_size returns the
            // largest possible number on failure, and any disk would seem too small for it.
            if (why == ENOSPC || why == EFBIG || (!ec && dbfiles::lacksRoomFor(slotPath, saveSize))) {
                failure = "Slot " + std::to_string(n) + " not saved. " +
                          dbfiles::diskFullNotice(slotPath, ec ? 0 : saveSize);
            } else {
                failure = "Slot " + std::to_string(n) + " not saved. The file " + slotPath +
                          " could not be written (" + sg::sgSystemReason(why) +
                          "); the game goes on, and the slot keeps what it held.";
            }
        }
    } catch (const CppSQLite3Exception& error) {
        // The game played since its last checkpoint could not be written:
        // no copy is made, and the game goes on from where it stands. Any
        // other failure (the folder that takes no writes, the save's own) is
        // the running game's to take.
        if (!dbfiles::isDiskFull(error)) {
            throw;
        }
        // Names the save and not the slot, because it was the running game's own file that found
        // no room.
        failure = "Slot " + std::to_string(n) + " not saved. " + dbfiles::diskFullNotice(savePath, ec ? 0 : saveSize);
    }
    // A copy that could not be written must not read as saved, and the
    // reason (a file, the room to free) is longer than a passing line is
    // read in: a box the player closes.
    m_lastFlash = saved ? "Slot Saved" : failure;
    // Returns before the list is rebuilt, so the slots stay on show as they were. Both failing
    // paths above have set the text by now.
    if (!saved) {
        showModalBox(kNotSavedTag, {"", "", "btn_continue"}, "Not saved", failure, "", this);
        return;
    }
    // Centred, 450 points below the middle: at a height of 1080 that is 90 points above the lower
    // edge.
    showFlashText(m_lastFlash, sg::SGPoint(static_cast<float>(m_screenWidth / 2),
                                           static_cast<float>(m_screenHeight / 2 - 450)),
                  "fonts/font_body_gold.fnt", this);
    if (saved) {
        // Built anew so the slot shows its new contents and the overwrite button. The pressed item
        // belongs to the list removed here, so neither item nor number may be used from this point
        // on. The panel keeps the height init gave it.
        m_slotList->removeFromParentAndCleanup(true);
        buildSlotList();
    }
}

void KVGameSaveSlotMenu::close(bool withSound)
{
    if (withSound) {
        playSoundEffect(1, false);
    }
    // The delegate or the removal may drop the last reference; this one keeps the object alive
    // until the release at the end.
    retain();
    KVMapOverlayDelegate* delegate = m_delegate;
    // Cleared before the call, so a close that comes back in from overlayDidClose finds no
    // delegate and does not tell it twice.
    m_delegate = nullptr;
    if (delegate != nullptr) {
        delegate->overlayDidClose();
    }
    removeFromParentAndCleanup(true);
    release();
}

void KVGameSaveSlotMenu::onBack(sg::SGObject*) { close(true); }

// The same closing as the button's, but without its sound.
void KVGameSaveSlotMenu::keyBackClicked() { close(false); }
