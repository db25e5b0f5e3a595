/*
 * Builds the pause menu over the running game and carries out its buttons. The init method lays
 * out everything once from the map's game data, so the texts stay as they were when the box
 * opened. Continue, Options and Save Slots leave through closeThen, which tells the delegate, lets
 * the map open the next screen and removes the box. Quitting first runs the map's checkpoint and
 * replaces the whole scene. The two web links ask in a modal box, whose answer comes back to
 * modalBoxClosed.
 */
#include "app/KVEMenuBox.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/CCGMainMenu.h"
#include "services/KVAppConfig.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/KVHover.h"

namespace {

constexpr float kLeaveGameFade = 0.5f;

}  // namespace

KVEMenuBox* KVEMenuBox::create(KVEMenuBoxDelegate* delegate, KVRegionMap* activity)
{
    auto* menu = new KVEMenuBox();
    if (!menu->init(delegate, activity)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool KVEMenuBox::saveSlotsRefused() const
{
    // Defeat mode 2 is permadeath. The turn compared is the raw count, not the one shown to the
    // player, which is less by kFirstTurn: at raw turn 154 slots are still open, from 155 on they
    // are refused. Without a game nothing is refused.
    KV2GameDataModel* game = m_activity != nullptr ? m_activity->getGameData() : nullptr;
    return game != nullptr && game->getDefeatMode() == 2 && game->getTurn() >= kPermadeathSlotTurn;
}

bool KVEMenuBox::init(KVEMenuBoxDelegate* delegate, KVRegionMap* activity)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_delegate = delegate;
    m_activity = activity;
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = size.width;
    const float h = size.height;

    // The dimmed background is itself a button as large as the window, under the others, so a
    // press beside them continues the game.
    if (sg::SGSprite* dim = sg::SGSprite::createWithSpriteFrameName("block.png")) {
        dim->setContentSize(size);
        auto* catcher = sg::SGMenuItemSprite::create(dim, nullptr, this, menu_selector(KVEMenuBox::onContinue));
        catcher->setContentSize(size);
        sg::SGMenu* menu = sg::SGMenu::create(catcher, nullptr);
        menu->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(menu, 0);
    }

    KV2GameDataModel* game = activity != nullptr ? activity->getGameData() : nullptr;
    const bool permadeath = game != nullptr && game->getDefeatMode() == 2;
    const bool refused = saveSlotsRefused();
    // A refusal implies permadeath, so the tests can run in this order: an ordinary game gets the
    // general text, a permadeath game at raw turn 154 the warning, and at 155 the refusal.
    const char* slotBody = !permadeath ? "Keep up to 4 separate backups of the saved game at different points"
                           : refused   ? "Save Slots are only available on this difficulty setting until 210.15 AE"
                                       : "On permadeath difficulty, save slots are only available until 210.15 AE. "
                                         "Customize your game and save early";
    m_buttons = sg::SGMenu::create(nullptr);
    // The image column chooses how the button is made: only the disabled Save Slots picture goes
    // through createImageButton. It keeps its action, so a press on it still reaches onSaveSlots
    // and is answered with the reason.
    const struct {
        const char* frame;
        sg::SEL_MenuHandler action;
        const char* title;
        const char* body;
        const char* key;
        bool image;
    } buttons[] = {
        {"btn_continue", menu_selector(KVEMenuBox::onContinue), "Continue", "Return to game", "ESC", false},
        {"btn_options", menu_selector(KVEMenuBox::onOptions), "Game Options", "Change in-game options", "", false},
        {refused ? "btn_saveslots_disabled" : "btn_saveslots", menu_selector(KVEMenuBox::onSaveSlots), "Save Slots",
         slotBody, "", refused},
        {"btn_mainmenu", menu_selector(KVEMenuBox::onQuitToMenu), "Quit to Menu",
         "Save game and quit to game's main menu", "", false},
    };
    for (const auto& button : buttons) {
        sg::SGMenuItemSprite* item = button.image ? createImageButton(button.frame, this, button.action, -1, true)
                                                  : createButton(button.frame, this, button.action);
        // A button that could not be made is left out and the rest are still laid out, so the menu
        // can hold fewer items than the table has rows.
        if (item == nullptr) {
            continue;
        }
        // The box lives on this full-window layer, where the menu places it
        // at the pointer, and above everything the menu draws.
        item->attachHover(KVHover::create(0, button.title, button.body, button.key, ""), this);
        m_buttons->addChild(item);
    }
    m_buttons->alignItemsVerticallyWithPadding(15);
    m_buttons->setPosition(sg::SGPoint(w / 2, h / 2));
    addChild(m_buttons, 5);

    // The fallback equals the least height used below, 65 * 4 + 100 = 360, so the game lines keep
    // a sensible place when the frame is missing. Art 300 points high is stretched to 360; art 420
    // high stays at 420.
    float containerHeight = 360;
    if (auto* container = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_mainmenu_container.png",
                                                                                  sg::SGRect(422, 188, 10, 10))) {
        containerHeight = std::max(container->getContentSize().height, 65.0f * 4 + 100);
        container->setContentSize(sg::SGSize(container->getContentSize().width, containerHeight));
        container->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(container, 0);
    }

    // The lower edge of the container, cut to a whole point; the game lines hang below it. With h
    // = 981 and a height of 360 it is 490.5 - 180 = 310.5, cut to 310, and the first line stands
    // at 270.
    const float bottom = static_cast<float>(static_cast<int>(h / 2 - containerHeight / 2));
    const int turn = game != nullptr ? game->getTurn() : KV2GameDataModel::kFirstTurn;
    KVERegionModel* region = activity != nullptr ? activity->getRegion() : nullptr;
    KVECoreDataModel* active = activity != nullptr ? activity->getActiveGame() : nullptr;
    // Two dashes stand in the map line both when there is no active game and when its seed is
    // empty.
    const std::string seed = active != nullptr && !active->getMapSeed().empty() ? active->getMapSeed() : "--";
    char buffer[512];
    m_gameLines.clear();
    // Takes its text from the shared buffer, so each call must directly follow the snprintf that
    // fills it. The text is kept in m_gameLines even when the label cannot be made, which keeps
    // the order of gameLines() whole.
    auto addLine = [&](const char* font, int tag, float y) {
        m_gameLines.emplace_back(buffer);
        if (sg::SGLabelBMFont* label = createLabel(buffer, w, tag, font)) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0));
            label->setPosition(sg::SGPoint(w / 2, y));
            addChild(label);
        }
    };
    const std::string place = region != nullptr ? region->getNameStr() : std::string();
    std::snprintf(buffer, sizeof buffer, "In %s", place.c_str());
    addLine("fonts/font_kv2_modal_title.fnt", kRegionLineTag, bottom - 40);
    std::snprintf(buffer, sizeof buffer, "Date %s", formatGameDate(turn));
    addLine("fonts/font_kv2_table4_title.fnt", kDateLineTag, bottom - 60);
    // Counted from kFirstTurn, so a game on its first turn reads Turn 0, as does the box without a
    // game. The date above takes the raw turn.
    std::snprintf(buffer, sizeof buffer, "Turn %d", turn - KV2GameDataModel::kFirstTurn);
    addLine("fonts/font_kv2_table4_title.fnt", kTurnLineTag, bottom - 84);
    std::snprintf(buffer, sizeof buffer, "Playing on %s Difficulty",
                  difficultyName(game != nullptr ? game->getDifficult() : 0));
    addLine("fonts/kv2_body_small_blue.fnt", kTurnLineTag, bottom - 110);
    std::snprintf(buffer, sizeof buffer, "Map %s", seed.c_str());
    addLine("fonts/font_kv2_table4_title.fnt", kTurnLineTag, bottom - 136);

    if (sg::SGSprite* badge = sg::SGSprite::createWithSpriteFrameName("ui_mainmenu_copyright_normal.png")) {
        badge->setPosition(sg::SGPoint(w / 2, 15));
        addChild(badge);
    }
    // The centre of a banner w / 6 wide whose right edge is 20 points in from the window's. The
    // version and the links are placed by it, so they stand in the same column when the banner is
    // missing.
    float bannerCentre = w - 20 - w / 12;
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName("ui_overlay_announcement.png")) {
        banner->setAnchorPoint(sg::SGPoint(1, 1));
        banner->setPosition(sg::SGPoint(w - 20, h - 100));
        // Scales the banner to a sixth of the window's width, whatever its art measures; the lower
        // bound of 1 avoids a division by zero. With w = 1920 and art 640 wide the scale is 320 /
        // 640 = 0.5, and the centre is 1900 - 160 = 1740, the same as the fallback.
        const float scale = w / 6 / std::max(1.0f, banner->getContentSize().width);
        banner->setScale(scale);
        bannerCentre = w - 20 - banner->getContentSize().width * scale / 2;
        addChild(banner);
    }
    if (sg::SGLabelBMFont* version =
            createLabel(NativeInterface::kVersion, 300, -1, "fonts/kv2_body_small_white.fnt")) {
        version->setAnchorPoint(sg::SGPoint(0.5f, 0));
        version->setPosition(sg::SGPoint(bannerCentre, h - 96));
        addChild(version, 6);
    }
    sg::SGMenu* links = sg::SGMenu::create(nullptr);
    for (auto [frame, action] : {std::pair<const char*, sg::SEL_MenuHandler>("btn_mainmenu_library_normal",
                                                                             menu_selector(KVEMenuBox::onLoreBook)),
                                 std::pair<const char*, sg::SEL_MenuHandler>("btn_mainmenu_wiki_normal",
                                                                             menu_selector(KVEMenuBox::onWiki))}) {
        if (sg::SGMenuItemSprite* item = createImageButton(frame, this, action, -1, true)) {
            links->addChild(item);
        }
    }
    links->alignItemsVerticallyWithPadding(12);
    links->setPosition(sg::SGPoint(bannerCentre, h - 162));
    addChild(links, 5);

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

// The way out for every button that stays in this game. The delegate hears of the closing before
// the next screen opens, so it has let go of this box by the time the map puts up another. With a
// null function, or without a map, the box only closes.
void KVEMenuBox::closeThen(int effect, void (KVRegionMap::*then)())
{
    playSoundEffect(effect, false);
    // Kept alive to the end, and let go also when the screen opened next
    // fails (its folder gone): the map takes that failure.
    retain();
    const std::unique_ptr<KVEMenuBox, void (*)(KVEMenuBox*)> held(this, [](KVEMenuBox* box) { box->release(); });
    if (m_delegate != nullptr) {
        m_delegate->menuBoxDidClose();
    }
    // If this throws, the lines below are skipped and the box is not removed here; only the
    // reference taken above is given back.
    if (then != nullptr && m_activity != nullptr) {
        (m_activity->*then)();
    }
    setVisible(false);
    removeFromParentAndCleanup(true);
}

void KVEMenuBox::onContinue(sg::SGObject*) { closeThen(78, nullptr); }

// Back counts as Continue; the handler does not read its sender, so null will do.
void KVEMenuBox::keyBackClicked() { onContinue(nullptr); }

// Never reached while the menu keeps its keys off, as it does: Escape comes
// to it as the host's back.
void KVEMenuBox::keyReleased(int keyCode)
{
    if (keyCode == 27) {
        onContinue(nullptr);
    }
}

void KVEMenuBox::onOptions(sg::SGObject*) { closeThen(1, &KVRegionMap::openOptions); }

void KVEMenuBox::onSaveSlots(sg::SGObject*)
{
    // Asked again at the press, because the disabled picture carries the same action as the
    // enabled one.
    if (saveSlotsRefused()) {
        playSoundEffect(24, false);
        showNotice("Save Slots are disabled for games featuring captain permadeath after 210.15 AE (Turn 120).");
        return;
    }
    closeThen(1, &KVRegionMap::openSaveSlots);
}

void KVEMenuBox::onQuitToMenu(sg::SGObject*)
{
    // Leaving is ignored, without sound or message, while a travel event is in any state but 0.
    if (m_activity == nullptr || m_activity->getTravelEventState() != 0) {
        return;
    }
    playSoundEffect(1, false);
    // A checkpoint that found the save lost tells it in the game's own box;
    // the main menu would leave the player without a word. Play waiting
    // for a commit another program keeps out would be lost by leaving: its
    // box stands, and leaves only by its own Main Menu.
    if (!m_activity->runTurnCheckpoint() || m_activity->playWaitsToBeSaved()) {
        return;
    }
    // Keeps a second press during the fade from running the checkpoint and replacing the scene
    // again. Unlike closeThen, this path neither tells the delegate nor removes the box, since the
    // whole scene is replaced.
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    if (CCGMainMenu* menu = CCGMainMenu::create()) {
        scene->addChild(menu);
    }
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kLeaveGameFade, scene));
}

void KVEMenuBox::onLoreBook(sg::SGObject*)
{
    // Nothing is opened here. The tag comes back to modalBoxClosed with the answer and tells it
    // which page was asked for.
    showModalBox(kLoreBookTag, {"btn_yes", "btn_cancel", ""}, "Open Lore Book?",
                 "This will open the Velmorrans: Drennvale Lore Book in your system's default web browser. Proceed?.",
                 "", this);
}

void KVEMenuBox::onWiki(sg::SGObject*)
{
    showModalBox(kWikiTag, {"btn_yes", "btn_cancel", ""}, "Open Wiki?",
                 "This will open the Velmorrans: Drennvale WIKI in your system's default web browser. Proceed?", "",
                 this);
}

void KVEMenuBox::modalBoxClosed(int tag, int answer)
{
    // Answer 1 is the first button, Yes. Past this test the tag is one of the two links, so below
    // whatever is not the lore book is the wiki.
    if (answer != 1 || (tag != kLoreBookTag && tag != kWikiTag)) {
        return;
    }
    playSoundEffect(1, false);
    const KVAppConfig& config = KVAppConfig::shared();
    NativeInterface().openUrl(tag == kLoreBookTag ? config.loreBookPage : config.wikiPage);
}
