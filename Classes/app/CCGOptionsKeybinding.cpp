/*
 * Shows one group of key bindings at a time, in three columns, and writes a new key to the profile
 * as soon as the player strikes it. The whole screen is built by buildScreen, which loads the
 * options through the delegate, fills the two lookup maps and lays out the rows; reset and group
 * switch throw the children away and build again. A row's button opens a wait (startCapture), and
 * the next key released ends it in keyReleased, unless that key is taken. The delegate's option
 * list is the source for the maps, so rebuildBindingMaps has to run after that list changes and
 * before a key label is written.
 */
#include "app/CCGOptionsKeybinding.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGSequence.h"
#include "services/KVEOptionsDelegate.h"
#include "services/KVSoundEffects.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEOptionModel.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayerColumns.h"

namespace {


// One line of the screen. The action number doubles as the option's key in the profile and as the
// tag of the row's menu, which is how keyReleased learns what is being bound. A spacer's label is
// null and is not read, since addRows leaves the row before it gets there.
struct Row {
    int column;  // 0: a spacer in column 2
    int action;
    const char* label;
};

// Rows go to their column in the order written here, so moving a line moves it on screen. The
// three columns hold nine rows apiece.
constexpr Row kMapRows[] = {
    {1, 6001, "Map - Navigate"},   {1, 6044, "Jump to Map"},       {1, 6002, "Missions"},
    {1, 6003, "Faction Politics"}, {1, 6004, "Contacts"},          {1, 6005, "Rumors"},
    {1, 6006, "Zuza Atlas"},       {1, 6007, "Quadrant Map"},      {1, 6010, "Zuza this Item"},
    {2, 6008, "Crew List"},        {2, 6009, "Cargo List"},        {2, 6011, "Ship Status"},
    {2, 6012, "Ship Status - Log"}, {2, 6013, "Orbit - Patrol"},   {2, 6014, "Orbit - Blockade"},
    {2, 6015, "Orbit - Spy"},      {2, 6042, "Orbit -  Land 1"},   {2, 6043, "Orbit -  Land 2"},
    {3, 6016, "Zone -  Refuel"},   {3, 6017, "Zone - Spice Crew"}, {3, 6018, "Zone - Exchange"},
    {3, 6019, "Zone - Stash"},     {3, 6020, "Zone - Explore"},    {3, 6037, "Zone - Pay"},
    {3, 6039, "Zone - Repair"},    {3, 6038, "Zone - Doctor"},     {3, 6040, "Zone - All"},
};

// An action number has a meaning only together with its group: 6042 is a landing row in the map
// table and the repeat of firing orders here. The three spacers stand between the general rows of
// column 2 and its four targeting rows, which gives that column 4 + 3 + 4 = 11 entries.
constexpr Row kCombatRows[] = {
    {1, 6021, "Weapon / Talent 1"},
    {1, 6022, "Weapon / Talent 2"},
    {1, 6023, "Weapon / Talent 3"},
    {1, 6024, "Weapon / Talent 4"},
    {1, 6025, "Weapon / Talent 5"},
    {1, 6026, "Weapon / Talent 6"},
    {1, 6027, "Weapon / Talent 7"},
    {1, 6028, "Weapon / Talent 8"},
    {1, 6029, "Weapon / Talent 9"},
    {1, 6030, "Weapon / Talent 10"},
    {2, 6049, "Toggle Combat Speed"},
    {2, 6031, "End Turn"},
    {2, 6032, "Combat Status"},
    {2, 6033, "Combat Log"},
    {0, 0, nullptr},
    {0, 0, nullptr},
    {0, 0, nullptr},
    {2, 6045, "Crew: Target Friend 1 / Enemy 4"},
    {2, 6046, "Crew: Target Friend 2 / Enemy 3"},
    {2, 6047, "Crew: Target Friend 3 / Enemy 2"},
    {2, 6048, "Crew: Target Friend 4 / Enemy 1"},
    {3, 6034, "Ship: Advance/Board"},
    {3, 6043, "Ship: Retreat/Escape"},
    {3, 6035, "Ship: Weapons"},
    {3, 6036, "Ship: Talents"},
    {3, 6042, "Repeat Firing Orders"},
};

// The screen's touch catcher is the kit's veil, all but unseen at the
// opacity it takes. The wait's backdrop must dim the rows enough for its
// prompt to read over them, which the veil cannot at any opacity (the kit's
// box catchers lay it at full over a box's own buttons, so it stays faint):
// it is the kit's opaque dark shade.
constexpr const char* kCatcherFrame = "block.png";
// Laid at opacity 192 of 255, about three quarters, where the catcher gets 1 of 255.
constexpr const char* kWaitShadeFrame = "block2.png";

// Makes a menu of a single item that covers the whole size given and calls the action on the owner
// when pressed. Returns null when the picture's frame is missing, so callers test the result
// before adding it.
sg::SGNode* backdrop(sg::SGNode* owner, const char* frame, const sg::SGSize& size, unsigned char opacity,
                     sg::SEL_MenuHandler action)
{
    sg::SGSprite* block = sg::SGSprite::createWithSpriteFrameName(frame);
    if (block == nullptr) {
        return nullptr;
    }
    // The factor is the wanted size over the picture's own: a 10 by 10 frame on a 1280 by 720
    // screen is scaled by 128 and 72.
    block->setScaleX(size.width / block->getContentSize().width);
    block->setScaleY(size.height / block->getContentSize().height);
    // Black whatever the frame's own shade: a dark wash over the screen.
    block->setColor(sg::sgc3(0, 0, 0));
    block->setOpacity(opacity);
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(block, nullptr, nullptr, owner, action);
    // The item answers touches over its own size: the whole screen.
    item->setContentSize(size);
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(sg::SGPoint(size.width / 2, size.height / 2));
    return menu;
}

}  // namespace

// The screen opens on group 1, the map keys. The delegate must not be null and has to stay valid
// as long as the screen does, because building, binding and closing all call it. The result is
// autoreleased, so the caller has to add or retain it to keep it.
CCGOptionsKeybinding* CCGOptionsKeybinding::create(KVEOptionsDelegate* delegate)
{
    auto* screen = new CCGOptionsKeybinding();
    if (!screen->init(delegate, 1)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool CCGOptionsKeybinding::init(KVEOptionsDelegate* delegate, int group)
{
    if (!KVLayer::init()) {
        return false;
    }
    // The database and the delegate both come before buildScreen, which uses them at once to load
    // the options.
    openCoreDb();
    m_delegate = delegate;
    buildScreen(group);
    return true;
}

// Expects a screen without children: it adds a full set and overwrites m_layout and m_overlay, so
// resetToDefaults and switchGroup remove the old children first. The group is stored before
// anything else because rebuildBindingMaps filters by it.
void CCGOptionsKeybinding::buildScreen(int group)
{
    m_group = group;
    std::string unread;
    try {
        m_delegate->loadOptions(getCoreDb(), group);
    } catch (const std::exception& failure) {
        // The keys last read stay shown; the next change reads them again.
        sg::SGLog("Key binding: the profile's keys could not be read: %s", failure.what());
        // Kept until the end of the build, so that the message opens on a finished screen.
        unread = KVESaveRollbackWatch::reasonOf(failure);
    }
    rebuildBindingMaps();
    // The menu selected before belonged to the rows of the previous build, and those are gone
    // after a rebuild.
    m_selectedMenu = nullptr;

    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = size.width;
    const float h = size.height;
    const sg::SEL_MenuHandler cancel = menu_selector(CCGOptionsKeybinding::cancelCapture);
    if (sg::SGNode* back = backdrop(this, kCatcherFrame, size, 1, cancel)) {
        addChild(back, 1);
    }

    m_layout = KVELinearLayerColumns::create();
    m_layout->setSpacing(5);
    m_layout->setColumnCount(3);
    m_layout->setColumnsWidth(830);

    m_overlay = sg::SGNode::create();
    if (sg::SGNode* back = backdrop(this, kWaitShadeFrame, size, 192, cancel)) {
        m_overlay->addChild(back, 1);
    }
    if (sg::SGLabelBMFont* prompt =
            createLabel("Strike your custom keybinding to save.", 3000, -1, "fonts/font_body_gold.fnt")) {
        prompt->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        prompt->setPosition(sg::SGPoint(w / 2, h / 2));
        m_overlay->addChild(prompt, 5);
    }
    if (sg::SGLabelBMFont* error = createLabel("That key is already bound.", 3000, -1, kRedFont)) {
        error->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        error->setPosition(sg::SGPoint(w / 2, h / 2 - 50));
        // Invisible until keyReleased finds the tag and runs the fades on it.
        error->setOpacity(0);
        m_overlay->addChild(error, 5, kErrorTag);
    }
    m_overlay->setVisible(false);
    addChild(m_overlay, 99);
    m_capturing = false;

    // Takes the table by reference to its array type, since the two tables differ in length (27
    // and 26 rows) and the loop needs the bounds.
    auto addRows = [&](const auto& rows) {
        for (const Row& row : rows) {
            if (row.column == 0) {
                if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
                    m_layout->addNode(spacer, 2);
                }
                continue;
            }
            m_layout->addNode(buildBindingRow(row.action, row.label), row.column);
        }
    };
    if (group == 1) {
        addRows(kMapRows);
    } else if (group == 2) {
        addRows(kCombatRows);
    }

    const int layoutHeight = m_layout->getTotalHeight();
    // The row block is 830 wide, so its x is w / 2 - 415 + 40, or 375 left of the centre. With a
    // layout height of 500 its y is 250 + 35 = 285 above the centre.
    m_layout->setPosition(sg::SGPoint(w / 2 - 830 / 2 + 40, h / 2 + static_cast<float>(layoutHeight / 2) + 35));
    addChild(m_layout, 5);

    // The frame's height follows the rows: 500 of layout gives 700 of frame. The Save and Reset
    // menu further down is centred on the frame's lower edge, there 350 below the screen's centre.
    const float frameHeight = static_cast<float>(layoutHeight + 200);
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_1.png",
                                                                                sg::SGRect(98, 99, 10, 2))) {
        frame->setContentSize(sg::SGSize(960, frameHeight));
        frame->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        frame->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(frame, 2);
        const char* title = group == 2 ? "Combat Keybindings"
                            : group == 1 ? "Map / Common Keybindings"
                                         : "Custom Keybindings";
        if (sg::SGLabelBMFont* label = createLabel(title, 600, -1, kYellowFont)) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            label->setPosition(sg::SGPoint(960 / 2.0f, frameHeight - 16));
            frame->addChild(label);
        }
    }

    // The button shows the group on screen; pressing it shows the other.
    const char* switchFrame = group == 2 ? "btn_options_keybinder_combat_normal" : "btn_options_keybinder_map_normal";
    if (sg::SGMenuItemSprite* switcher =
            createImageButton(switchFrame, this, menu_selector(CCGOptionsKeybinding::switchGroup), -1, true)) {
        sg::SGMenu* menu = sg::SGMenu::create(switcher, nullptr);
        menu->alignItemsHorizontally();
        menu->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        menu->setPosition(sg::SGPoint(w / 2 - 40, h / 2 - static_cast<float>(layoutHeight / 2) - 20));
        addChild(menu, 2);
    }

    // Puts the caption picture on each state image of the button, so that the text changes
    // together with the button; the disabled state borrows the pressed caption. The x differs per
    // button, 148 for the left one and 72 for the right one. Returns null when the button cannot
    // be made, and the caller then leaves it out.
    auto captioned = [&](const char* base, sg::SEL_MenuHandler action, const char* normal, const char* pressed,
                         float x) {
        sg::SGMenuItemSprite* button = createButton(base, this, action);
        if (button == nullptr) {
            return button;
        }
        for (const auto& [image, caption] : {std::make_pair(button->getNormalImage(), normal),
                                             std::make_pair(button->getSelectedImage(), pressed),
                                             std::make_pair(button->getDisabledImage(), pressed)}) {
            if (image == nullptr) {
                continue;
            }
            if (sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName(caption)) {
                text->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                text->setPosition(sg::SGPoint(x, 39));
                image->addChild(text);
            }
        }
        return button;
    };
    sg::SGArray* buttons = sg::SGArray::create();
    if (sg::SGMenuItemSprite* save = captioned("btn_minigameblue3_left", menu_selector(CCGOptionsKeybinding::onClose),
                                               "btn_text_save_normal.png", "btn_text_save_pressed.png", 148)) {
        buttons->addObject(save);
    }
    if (sg::SGMenuItemSprite* reset =
            captioned("btn_minigameblue3_right", menu_selector(CCGOptionsKeybinding::resetToDefaults),
                      "btn_text_reset_normal.png", "btn_text_reset_pressed.png", 72)) {
        buttons->addObject(reset);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(0);
    menu->setPosition(sg::SGPoint(w / 2, h / 2 - frameHeight / 2));
    addChild(menu, 5, kButtonMenuTag);
    if (!unread.empty()) {
        // A failed read goes before the read-only notice. In that case m_heldTold stays as it was,
        // so the notice can still come at a later build.
        tellRefusal("The keys could not be read from the profile (" + unread +
                    "). The screen shows the keys read last.");
    } else if (const std::string& because = getCoreDb()->heldInMemoryBecause(); !because.empty() && !m_heldTold) {
        // A profile this run keeps in memory holds the keys for this run
        // only; told once.
        m_heldTold = true;
        showModalBox(kRefusedTag, {"", "", "btn_continue"}, "Profile read-only",
                     "The profile file " + getCoreDb()->getDbPath() + " cannot record the keys (" + because +
                         "). What is changed here holds for this run only.",
                     "", this);
    }
}

// Fills both directions from the delegate's list, for the group on screen only. An option with key
// 6001 and value 77 gives m_actionToKey[6001] = 77 and m_keyToAction[77] = 6001. Clearing first
// drops keys that are no longer bound; if two actions share a value, m_keyToAction keeps the later
// one.
void CCGOptionsKeybinding::rebuildBindingMaps()
{
    m_actionToKey.clear();
    m_keyToAction.clear();
    SGDICT_FOREACH(m_delegate->getOptions(), element)
    {
        auto* option = static_cast<KVEOptionModel*>(element->getObject());
        if (option->getOptionGroup() != m_group) {
            continue;
        }
        m_actionToKey[option->getOptionKey()] = option->getOptionValue();
        m_keyToAction[option->getOptionValue()] = option->getOptionKey();
    }
}

// An action without an option gets an entry of 0 here and shows the name of key 0. The entry is
// made in m_actionToKey alone, so it does not make key 0 count as taken.
int CCGOptionsKeybinding::keyForAction(int action) { return m_actionToKey[action]; }

// The nesting matters to the capture code: the row holds a menu tagged with the action, and the
// menu holds the button. startCapture climbs from button to menu, keyReleased reads the action
// from the menu's tag, then climbs to the row to find the label tagged kKeyLabelTag.
sg::SGNode* CCGOptionsKeybinding::buildBindingRow(int action, const char* label)
{
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(260, 55));
    row->setTag(action + kRowTagOffset);
    if (sg::SGMenuItemSprite* button = createImageButton("btn_options_set_normal", this,
                                                         menu_selector(CCGOptionsKeybinding::startCapture), -1, true)) {
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(sg::SGPoint(30, 25));
        menu->setTag(action);
        row->addChild(menu);
    }
    // The name wraps within its column, short of the next column's button.
    if (sg::SGLabelBMFont* name = createLabel(label, kNameWidth, kActionLabelTag, kBodyFont)) {
        name->setPosition(sg::SGPoint(70, 35));
        name->setAnchorPoint(sg::SGPoint(0, 0.5f));
        name->setScale(0.9f);
        row->addChild(name);
    }
    const std::string keyLabel = "Key: " + std::string(keyName(keyForAction(action)));
    if (sg::SGLabelBMFont* key = createLabel(keyLabel.c_str(), 200, kKeyLabelTag, "fonts/font_body_gold.fnt")) {
        key->setPosition(sg::SGPoint(70, 17));
        key->setAnchorPoint(sg::SGPoint(0, 1));
        key->setScale(0.6f);
        row->addChild(key);
    }
    return row;
}

// Starts the wait and remembers the pressed button's menu, not the button. Without a sender there
// is no menu, and keyReleased then ignores keys until a new start.
void CCGOptionsKeybinding::startCapture(sg::SGObject* sender)
{
    auto* item = static_cast<sg::SGNode*>(sender);
    m_capturing = true;
    m_overlay->setVisible(true);
    m_selectedMenu = item != nullptr ? static_cast<sg::SGMenu*>(item->getParent()) : nullptr;
}

// Called by a press on either backdrop, so it also runs when no wait is open; it then just sets
// the idle state again.
void CCGOptionsKeybinding::cancelCapture(sg::SGObject*)
{
    m_capturing = false;
    m_overlay->setVisible(false);
    m_selectedMenu = nullptr;
}

// Binds the released key to the waiting action. Three ways out: no wait is open and the key is
// ignored; the key is taken and the wait goes on; or the store was tried, and the wait ends
// whether it succeeded or threw.
void CCGOptionsKeybinding::keyReleased(int code)
{
    if (!m_capturing || m_selectedMenu == nullptr) {
        return;
    }
    const int action = m_selectedMenu->getTag();
    std::string refusal;
    try {
        // Striking the key the action already has counts as taken too: if 6001 holds 77,
        // m_keyToAction contains 77 and the error shows.
        if (getCoreDb()->countOptionsWithValue(code) > 0 || m_keyToAction.count(code) != 0) {
            if (sg::SGNode* error = m_overlay->getChildByTag(kErrorTag)) {
                // Stops a flash still running, so a second taken key starts it afresh. The message
                // lasts 0.25 + 1.0 + 0.25 = 1.5 seconds.
                error->stopAllActions();
                error->runAction(sg::SGSequence::createWithVariableList(
                    {sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.0f), sg::SGFadeOut::create(0.25f)}));
            }
            return;
        }
        getCoreDb()->storeOption(m_delegate->getOptions(), action, code, m_group);
    } catch (const std::exception& failure) {
        sg::SGLog("Key binding: the key of action %d could not be stored: %s", action, failure.what());
        refusal = KVESaveRollbackWatch::reasonOf(failure);
    }
    // The keys shown are the profile's: the new one once it stood, else the
    // binding the profile still holds.
    rebuildBindingMaps();
    m_capturing = false;
    m_overlay->setVisible(false);
    if (sg::SGNode* row = m_selectedMenu->getParent()) {
        if (auto* label = static_cast<sg::SGLabelBMFont*>(row->getChildByTag(kKeyLabelTag))) {
            // Only this row's label is rewritten, without a rebuild of the screen. It relies on
            // the maps having been refreshed just above.
            label->setString(("Key: " + std::string(keyName(keyForAction(action)))).c_str());
        }
    }
    if (!refusal.empty()) {
        tellRefusal("The key could not be bound: the profile refused it (" + refusal +
                    "). The action keeps the key the profile holds.");
    }
}

void CCGOptionsKeybinding::tellRefusal(const std::string& text)
{
    playSoundEffect(24, false);
    showModalBox(kRefusedTag, {"", "", "btn_continue"}, "Not recorded", text, "", this);
}

// The first press during a wait only ends the wait; a press outside it closes the screen.
void CCGOptionsKeybinding::keyBackClicked()
{
    if (m_capturing && m_selectedMenu != nullptr) {
        m_capturing = false;
        m_overlay->setVisible(false);
        return;
    }
    playSoundEffect(1, false);
    // The extra reference keeps the screen alive while the delegate is told and the parent lets go
    // of it. The matching release may destroy the object, so it must stay the last statement.
    retain();
    m_delegate->optionsClosed();
    removeFromParentAndCleanup(true);
    release();
}

// The Save button's action. It stores nothing itself, because keyReleased has already written each
// new key.
void CCGOptionsKeybinding::onClose(sg::SGObject*)
{
    playSoundEffect(1, false);
    retain();
    m_delegate->optionsClosed();
    removeFromParentAndCleanup(true);
    release();
}

// Deletes the options of the group on screen and leaves the other group's alone. No key values are
// written here; the rebuild loads the options anew through the delegate.
void CCGOptionsKeybinding::resetToDefaults(sg::SGObject*)
{
    std::string refusal;
    try {
        // The statement takes at most 52 characters with its end mark, even for the longest int,
        // so 96 is enough.
        char sql[96];
        std::snprintf(sql, sizeof sql, "DELETE FROM Option WHERE optionGroup = %d;", m_group);
        KVESavepoint step(*getCoreDb()->getDb(), "reset_key_bindings");
        getCoreDb()->getDb()->execDML(sql);
        // Reached only when the delete did not throw.
        step.release();
    } catch (const std::exception& failure) {
        sg::SGLog("Key binding: the keys could not be reset: %s", failure.what());
        refusal = KVESaveRollbackWatch::reasonOf(failure);
    }
    // Built again from the profile, whichever way the step went.
    removeAllChildrenWithCleanup(true);
    buildScreen(m_group);
    if (!refusal.empty()) {
        tellRefusal("The keys could not be reset: the profile refused it (" + refusal +
                    "). Every key stays as the profile holds it.");
    }
}

void CCGOptionsKeybinding::switchGroup(sg::SGObject*)
{
    // 2 becomes 1 and 1 becomes 2; another group stays and is merely built again. A wait that was
    // open ends with the rebuild.
    const int next = m_group == 2 ? 1 : m_group == 1 ? 2 : m_group;
    removeAllChildrenWithCleanup(true);
    buildScreen(next);
}

void CCGOptionsKeybinding::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setInputEnabled(true);
}

void CCGOptionsKeybinding::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setInputEnabled(true);
}
