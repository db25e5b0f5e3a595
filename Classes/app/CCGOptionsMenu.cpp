#include "app/CCGOptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "services/KVEOptionsDelegate.h"
#include "app/AppDelegate.h"
#include "app/KVProgramEntry.h"
#include "services/KVSoundEffects.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "director/SGDirector.h"
#include "director/SGUserDefault.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEOptionModel.h"
#include "platform/SGGLView.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVKeyRouter.h"

namespace {

constexpr const char* kFullscreenKey = "option_fullscreen";
constexpr const char* kWindowSizeKey = "option_windowsize";
constexpr const char* kUiScaleKey = "option_uiscale";
constexpr const char* kUiScaleAtLaunchKey = "option_uiscale_atlaunch";
// The last row of the window-size table.
constexpr int kLastWindowSize = 11;
// Both the program entry and this screen read a missing size as row 6.
constexpr int kDefaultWindowSize = 6;

struct ToggleTexts {
    int key;
    const char* on;
    const char* off;
};

constexpr ToggleTexts kToggles[] = {
    {1, "SFX Muted", "SFX On"},
    {2, "Music Muted", "Music On"},
    {14, "Map Speed: Double", "Map Speed: Normal"},
    {15, "Card Speed: Double", "Card Speed: Normal"},
    {19, "Crew Combat: Fast", "Crew Combat: Normal"},
    {20, "Ship Combat: Fast", "Ship Combat: Normal"},
    {21, "Right Click Sets Waypoint", "Right Click Navigates"},
};

const ToggleTexts* togglesOf(int key)
{
    for (const ToggleTexts& toggle : kToggles) {
        if (toggle.key == key) {
            return &toggle;
        }
    }
    return nullptr;
}

sg::SGUserDefault* settings() { return sg::SGUserDefault::sharedUserDefault(); }

bool readBool(const char* key, bool fallback)
{
    sg::SGUserDefault* store = settings();
    return store != nullptr ? store->getBoolForKey(key, fallback) : fallback;
}

int readInt(const char* key, int fallback)
{
    sg::SGUserDefault* store = settings();
    return store != nullptr ? store->getIntegerForKey(key, fallback) : fallback;
}

// The stored game scale, held to the offered ones; 100 when none is stored.
// Where the start could not store the scale it put in force, that scale.
int storedScale() { return AppDelegate::uiScaleSetting(settings(), kUiScaleKey, 100); }

// The scale in force: the start's (or a resize's), whether the file took it
// or not.
int scaleInForce(int fallback) { return AppDelegate::uiScaleSetting(settings(), kUiScaleAtLaunchKey, fallback); }

// How much larger than now the screens are drawn with the scale: the scale
// over the one in force.
float previewScale(int scale, int atLaunch)
{
    return atLaunch > 0 ? (static_cast<float>(scale) / 100.0f) / (static_cast<float>(atLaunch) / 100.0f) : 1.0f;
}

// Where a stepper's buttons stand in their row.
constexpr float kStepperMinusX = 30.0f;
constexpr float kStepperPlusX = 250.0f;

// The option rows' labels are drawn a little small.
constexpr float kRowLabelScale = 0.9f;
// A stepper's label has the room between its buttons (at 30 and 250, 60
// points wide) less a gap on each side, wide enough to stay clear of the
// buttons' glowing rims at the smallest window: a longer text is drawn
// smaller so that it stays clear of them.
constexpr float kStepperLabelRoom = 250.0f - 30.0f - 60.0f - 2.0f * 10.0f;

void fitStepperLabel(sg::SGLabelBMFont* label)
{
    label->setScale(kRowLabelScale);
    const float wide = label->getContentSize().width;
    if (wide * kRowLabelScale > kStepperLabelRoom) {
        label->setScale(kStepperLabelRoom / wide);
    }
}

// Shows the mode's picture on the mode button's three images.
void showModeIcon(sg::SGMenuItemSprite* button, bool fullscreen)
{
    sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
        fullscreen ? "btn_fullscreen_normal.png" : "btn_windowed_normal.png");
    if (button == nullptr || frame == nullptr) {
        return;
    }
    for (sg::SGNode* image : {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        if (auto* sprite = dynamic_cast<sg::SGSprite*>(image)) {
            sprite->setDisplayFrame(frame);
        }
    }
}

std::string percentText(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

CCGOptionsMenu* CCGOptionsMenu::create()
{
    auto* screen = new CCGOptionsMenu();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CCGOptionsMenu::~CCGOptionsMenu() { setOptions(nullptr); }

void CCGOptionsMenu::setOptions(sg::SGDictionary* options)
{
    if (options != nullptr) {
        options->retain();
    }
    if (m_options != nullptr) {
        m_options->release();
    }
    m_options = options;
}

std::string CCGOptionsMenu::windowSizeText(int index)
{
    float width = 0;
    float height = 0;
    windowSizeForOption(index, &width, &height);
    return windowSizeText(sg::SGSize(width, height));
}

std::string CCGOptionsMenu::windowSizeText(const sg::SGSize& size)
{
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

int CCGOptionsMenu::nextWindowSize(const sg::SGSize& shown, bool increase, int screenWidth, int screenHeight)
{
    const double shownArea = static_cast<double>(shown.width) * shown.height;
    int best = -1;
    double bestArea = 0;
    for (int index = 0; index <= kLastWindowSize; ++index) {
        float width = 0;
        float height = 0;
        windowSizeForOption(index, &width, &height);
        if (width > static_cast<float>(screenWidth) || height > static_cast<float>(screenHeight)) {
            continue;
        }
        const double area = static_cast<double>(width) * height;
        if (increase ? !(shownArea < area) : !(area < shownArea)) {
            continue;
        }
        if (best < 0 || (increase ? area < bestArea : bestArea < area)) {
            best = index;
            bestArea = area;
        }
    }
    return best;
}

sg::SGSize CCGOptionsMenu::openingWindowSize(int index, int screenWidth, int screenHeight)
{
    float width = 0;
    float height = 0;
    tableWindowSize(index, screenWidth, screenHeight, &width, &height);
    return sg::SGSize(std::floor(width), std::floor(height));
}

int CCGOptionsMenu::nextGameScale(int current, int atLaunch, bool increase, float width, float height)
{
    const int cur = current / 10 * 10;
    const int next = increase ? std::min(cur + 10, AppDelegate::kLargestUiScale)
                              : std::max(cur - 10, AppDelegate::kSmallestUiScale);
    // A scale that would leave the window short of the design minimum is
    // refused.
    const float a = static_cast<float>(atLaunch) / 100.0f;
    const float n = static_cast<float>(next) / 100.0f;
    if (a * width / n < 1600.0f || a * height / n < 980.0f) {
        return -1;
    }
    return next;
}

bool CCGOptionsMenu::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    openCoreDb();
    getDataDb()->openDatabase(false);

    setOptions(sg::SGDictionary::create());
    KVEOptionModel::createDefaultKeyBindings(kOptionGroupGame, m_options);
    std::string unread;
    try {
        getCoreDb()->readOptions(kOptionGroupGame, m_options);
    } catch (const std::exception& failure) {
        sg::SGLog("Options: the profile's options could not be read: %s", failure.what());
        unread = KVESaveRollbackWatch::reasonOf(failure);
    }
    const int musicVolumeSteps = volumeSteps(5);
    const int effectsVolumeSteps = volumeSteps(4);

    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = size.width;
    const float h = size.height;

    // The backdrop takes every touch that no control takes: its menu is the
    // screen's first, so every control's menu is asked before it. Its faint
    // veil lies over the content.
    if (sg::SGSprite* block = sg::SGSprite::createWithSpriteFrameName("block.png")) {
        block->setScaleX(w / block->getContentSize().width);
        block->setScaleY(h / block->getContentSize().height);
        block->setOpacity(32);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(block, nullptr, nullptr, nullptr, nullptr);
        // The item answers touches over its own size: the whole screen.
        item->setContentSize(size);
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(sg::SGPoint(w / 2, h / 2));
        addChild(menu, 1);
    }

    m_contentLayer = sg::SGLayer::create();
    addChild(m_contentLayer, 0);
    addMenuBorders(size, this);

    m_layout = KVELinearLayerColumns::create();
    m_layout->setSpacing(10);
    auto heading = [&](const char* text) { return createTextBlock(text, 620, -1, kTitleFont, 2, ""); };
    auto spacer = [](float height) {
        sg::SGNode* node = sg::SGNode::create();
        node->setContentSize(sg::SGSize(1, height));
        return node;
    };
    auto toggleRow = [&](int key, const char* frame) {
        const ToggleTexts* texts = togglesOf(key);
        return buildOptionRow(key, frame, getOptionValue(key) == 1 ? texts->on : texts->off, false);
    };
    // The rows show the stored choices, which the next start uses, even
    // where the command line opened this window otherwise.
    const bool fullscreen = readBool(kFullscreenKey, true);

    m_layout->addNode(heading("Music and Sound"), -1);
    m_layout->setColumnCount(2);
    m_layout->setColumnsWidth(620);
    m_layout->addNode(toggleRow(2, "btn_music_normal"), -1);
    m_layout->addNode(toggleRow(1, "btn_sfx_normal"), -1);
    m_layout->addNode(buildOptionRow(5, nullptr, percentText("%d%% Volume", musicVolumeSteps * 10), true), 2);
    m_layout->addNode(buildOptionRow(4, nullptr, percentText("%d%% Volume", effectsVolumeSteps * 10), true), 2);
    m_layout->addNode(heading("Game Speed / Animations"), 1);
    m_layout->addNode(spacer(50), 2);
    m_layout->addNode(toggleRow(14, "btn_speed_map_normal"), -1);
    m_layout->addNode(toggleRow(15, "btn_speed_card_normal"), 2);
    m_layout->addNode(toggleRow(20, "btn_speed_shipcombat_normal"), -1);
    m_layout->addNode(toggleRow(19, "btn_speed_map_normal"), 2);
    m_layout->addNode(toggleRow(21, "btn_option_maptap_normal"), 3);
    m_layout->addNode(heading("Window and Scaling"), 1);
    m_layout->addNode(spacer(125), 2);
    m_shownWindowSize = openingWindowSize(readInt(kWindowSizeKey, kDefaultWindowSize), sg::SGGLView::getScreenWidth(),
                                          sg::SGGLView::getScreenHeight());
    sg::SGNode* sizeRow = buildOptionRow(6, nullptr, windowSizeText(m_shownWindowSize), true);
    sizeRow->setTag(kWindowSizeRowTag);
    sizeRow->setVisible(!fullscreen);
    m_layout->addNode(sizeRow, 2);
    m_layout->addNode(buildOptionRow(3, fullscreen ? "btn_fullscreen_normal" : "btn_windowed_normal",
                                     fullscreen ? "Fullscreen Mode" : "Windowed Mode", false),
                      -1);
    m_layout->addNode(
        buildOptionRow(13, nullptr, percentText("%d%% Game Scaling", storedScale()), true), 1);

    const int layoutHeight = m_layout->getTotalHeight();
    m_layout->setPosition(sg::SGPoint(w / 2 - 320, h / 2 + static_cast<float>(layoutHeight / 2)));
    m_contentLayer->addChild(m_layout, 5);

    float frameHeight = static_cast<float>(layoutHeight + 100);
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_1.png",
                                                                                sg::SGRect(98, 99, 10, 2))) {
        frame->setContentSize(sg::SGSize(700, frameHeight));
        frame->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        frame->setPosition(sg::SGPoint(w / 2, h / 2));
        m_contentLayer->addChild(frame, 2);
        if (sg::SGLabelBMFont* title = createLabel("OPTIONS", 300, -1, kYellowFont)) {
            title->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            title->setPosition(sg::SGPoint(700 / 2.0f, frameHeight - 16));
            frame->addChild(title);
        }
    }

    sg::SGMenuItemSprite* close = createButton("btn_minigameblue", this, menu_selector(CCGOptionsMenu::onClose));
    if (close != nullptr) {
        for (const auto& [image, caption] : {std::make_pair(close->getNormalImage(), "btn_text_save_normal.png"),
                                             std::make_pair(close->getSelectedImage(), "btn_text_save_pressed.png")}) {
            if (image == nullptr) {
                continue;
            }
            if (sg::SGSprite* text = sg::SGSprite::createWithSpriteFrameName(caption)) {
                text->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                text->setPosition(sg::SGPoint(148, 40));
                image->addChild(text);
            }
        }
        sg::SGMenu* menu = sg::SGMenu::create(close, nullptr);
        menu->alignItemsVerticallyWithPadding(15);
        // Centred on the panel's lower edge, as the key-binding screen's.
        menu->setPosition(sg::SGPoint(w / 2, h / 2 - frameHeight / 2));
        m_contentLayer->addChild(menu, 5, kCloseMenuTag);
    }
    const float closeHeight = close != nullptr ? close->getContentSize().height : 0.0f;
    m_panelBounds = sg::SGRect(w / 2 - 350, h / 2 - frameHeight / 2 - closeHeight / 2, 700,
                               frameHeight + closeHeight / 2);
    const int scale = storedScale();
    showScalePreview(previewScale(scale, scaleInForce(scale)));

    if (sg::SGSprite* right = createTiledSprite(256, h, "tiles/tiler_hex.png")) {
        right->setAnchorPoint(sg::SGPoint(1, 1));
        right->setPosition(sg::SGPoint(w, h));
        addChild(right);
    }
    if (sg::SGSprite* left = createTiledSprite(256, h, "tiles/tiler_hex.png")) {
        left->setAnchorPoint(sg::SGPoint(0, 0));
        left->setPosition(sg::SGPoint(0, 0));
        left->setFlipX(true);
        addChild(left);
    }
    // A profile this run keeps in memory holds the changes for this run
    // only; one that cannot be read shows the built-in options.
    if (!unread.empty()) {
        showModalBox(kOptionRefusedTag, {"", "", "btn_continue"}, "Not read",
                     "The options could not be read from the profile (" + unread +
                         "). The screen shows the game's own options.",
                     "", this);
    } else if (const std::string& because = getCoreDb()->heldInMemoryBecause(); !because.empty()) {
        showModalBox(kOptionRefusedTag, {"", "", "btn_continue"}, "Profile read-only",
                     "The profile file " + getCoreDb()->getDbPath() + " cannot record the options (" + because +
                         "). What is changed here holds for this run only.",
                     "", this);
    } else if (const auto refused = AppDelegate::takeUiScaleRefusal()) {
        // The start's own store of the scale, told as a row's refusal is.
        showModalBox(kOptionRefusedTag, {"", "", "btn_continue"}, "Not recorded",
                     percentText("The game scale in force (%d%%)", refused->first) +
                         " could not be recorded: the settings file " + sg::SGUserDefault::getXMLFilePath() +
                         " refused it (" + refused->second + "). The screen shows the scale in force.",
                     "", this);
    }
    return true;
}

sg::SGNode* CCGOptionsMenu::buildOptionRow(int key, const char* frame, const std::string& text, bool stepper)
{
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(260, 70));
    if (key >= 0 && key < 32) {
        m_rows[key] = row;
    }
    auto addButton = [&](const char* buttonFrame, int tag, float x) {
        sg::SGMenuItemSprite* button =
            createImageButton(buttonFrame, this, menu_selector(CCGOptionsMenu::onOptionPressed), -1, true);
        if (button == nullptr) {
            return;
        }
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(sg::SGPoint(x, 30));
        menu->setTag(tag);
        row->addChild(menu);
    };
    sg::SGLabelBMFont* label = createLabel(text.c_str(), 200, kRowLabelTag, kBodyFont);
    if (stepper) {
        addButton("btn_options_minus_normal", -key, kStepperMinusX);
        addButton("btn_options_plus_normal", key, kStepperPlusX);
        if (label != nullptr) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            label->setPosition(sg::SGPoint(140, 35));
        }
    } else {
        addButton(frame, key, 30);
        if (label != nullptr) {
            label->setAnchorPoint(sg::SGPoint(0, 0.5f));
            label->setPosition(sg::SGPoint(70, 35));
        }
    }
    if (label != nullptr) {
        label->setScale(kRowLabelScale);
        row->addChild(label);
        if (stepper) {
            fitStepperLabel(label);
        }
    }
    return row;
}

sg::SGNode* CCGOptionsMenu::rowForKey(int key) { return key >= 0 && key < 32 ? m_rows[key] : nullptr; }

void CCGOptionsMenu::setRowLabel(sg::SGNode* row, const std::string& text)
{
    if (row == nullptr) {
        return;
    }
    if (auto* label = static_cast<sg::SGLabelBMFont*>(row->getChildByTag(kRowLabelTag))) {
        label->setString(text.c_str());
        // A stepper's label stands between its two buttons.
        if (label->getAnchorPoint().x == 0.5f) {
            fitStepperLabel(label);
        }
    }
}

void CCGOptionsMenu::showScalePreview(float scale)
{
    // The content layer fills the window and turns about its middle: the
    // panel grows or shrinks about the window's centre. A panel the window
    // cannot hold at the scale (one chosen in a larger window than this) is
    // drawn as large as the window holds it, every control inside where it
    // can be pressed; the row names the scale chosen.
    const sg::SGSize size = m_contentLayer->getContentSize();
    float drawn = scale;
    const float reachX =
        std::max(size.width / 2 - m_panelBounds.getMinX(), m_panelBounds.getMaxX() - size.width / 2);
    const float reachY =
        std::max(size.height / 2 - m_panelBounds.getMinY(), m_panelBounds.getMaxY() - size.height / 2);
    if (reachX > 0 && reachY > 0) {
        drawn = std::min({scale, size.width / 2 / reachX, size.height / 2 / reachY});
    }
    m_contentLayer->setScale(drawn);
}

void CCGOptionsMenu::showMessage(const std::string& text)
{
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    showFlashText(text, sg::SGPoint(size.width / 2, 32), kBodyFont, this);
    // On a window of the design height the panel's lower edge, and the Save
    // button centred on it, come down to the line, and on a wide one the
    // banner along the foot, scaled to the width, reaches up to it: the line
    // then stands in the room the banners leave below the panel, or failing
    // that above it.
    auto* line = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kFlashTextTag));
    if (line == nullptr || m_contentLayer == nullptr) {
        return;
    }
    // The panel with its Save button, in the screen's own points, where the
    // line stands.
    const sg::SGPoint low = convertToNodeSpace(m_contentLayer->convertToWorldSpace(m_panelBounds.origin));
    const sg::SGPoint high = convertToNodeSpace(m_contentLayer->convertToWorldSpace(
        sg::SGPoint(m_panelBounds.getMaxX(), m_panelBounds.getMaxY())));
    const sg::SGRect panel(low.x, low.y, high.x - low.x, high.y - low.y);
    sg::SGNode* foot = getChildByTag(kMenuBottomBorderTag);
    sg::SGNode* head = getChildByTag(kMenuTopBorderTag);
    const float floor = foot != nullptr ? foot->boundingBox().getMaxY() : 0.0f;
    const float ceiling = head != nullptr ? head->boundingBox().getMinY() : size.height;
    const sg::SGRect box = line->boundingBox();
    if (!box.intersectsRect(panel) && box.getMinY() > floor) {
        return;
    }
    const float room = box.size.height + 2;
    if (panel.getMinY() - floor >= room) {
        line->setPositionY((floor + panel.getMinY()) / 2);
    } else if (ceiling - panel.getMaxY() >= room) {
        line->setPositionY((panel.getMaxY() + ceiling) / 2);
    }
}

int CCGOptionsMenu::volumeSteps(int key)
{
    // The profile may have been edited by hand: a volume shows and steps
    // from one of its ten steps.
    return std::clamp(getOptionValue(key), 0, 10);
}

int CCGOptionsMenu::getOptionValue(int key)
{
    auto* option = m_options != nullptr ? static_cast<KVEOptionModel*>(m_options->objectForKey(key)) : nullptr;
    return option != nullptr ? option->getOptionValue() : 0;
}

bool CCGOptionsMenu::writeOption(int key, int value)
{
    if (m_options == nullptr || m_options->objectForKey(key) == nullptr) {
        return false;
    }
    try {
        getCoreDb()->storeOption(m_options, key, value);
        return true;
    } catch (const std::exception& failure) {
        sg::SGLog("Options: option %d could not be stored: %s", key, failure.what());
        playSoundEffect(24, false);
        showModalBox(kOptionRefusedTag, {"", "", "btn_continue"}, "Not recorded",
                     "The option could not be changed: the profile refused it (" +
                         KVESaveRollbackWatch::reasonOf(failure) + "). It stays as the profile holds it.",
                     "", this);
        return false;
    }
}

bool CCGOptionsMenu::settingStored(const char* key, bool stored)
{
    if (stored) {
        return true;
    }
    const std::string& path = sg::SGUserDefault::getXMLFilePath();
    const std::string reason = sg::SGUserDefault::lastStoreFailure();
    sg::SGLog("Options: %s could not be stored in %s: %s", key, path.c_str(), reason.c_str());
    playSoundEffect(24, false);
    showModalBox(kOptionRefusedTag, {"", "", "btn_continue"}, "Not recorded",
                 "The option could not be changed: the settings file " + path + " refused it (" +
                     (reason.empty() ? std::string("the reason is unknown") : reason) +
                     "). It stays as the file holds it.",
                 "", this);
    return false;
}

bool CCGOptionsMenu::storeSetting(const char* key, int value)
{
    sg::SGUserDefault* store = settings();
    return settingStored(key, store != nullptr && store->setIntegerForKey(key, value));
}

bool CCGOptionsMenu::toggleOption(int key)
{
    if (key == 3) {
        sg::SGUserDefault* store = settings();
        settingStored(kFullscreenKey, store != nullptr && store->setBoolForKey(kFullscreenKey,
                                                                               !readBool(kFullscreenKey, true)));
        // What the file holds, the change refused or not.
        return readBool(kFullscreenKey, true);
    }
    writeOption(key, getOptionValue(key) == 0 ? 1 : 0);
    return getOptionValue(key) == 1;
}

void CCGOptionsMenu::onOptionPressed(sg::SGObject* sender)
{
    auto* item = static_cast<sg::SGNode*>(sender);
    sg::SGNode* menu = item != nullptr ? item->getParent() : nullptr;
    if (menu == nullptr) {
        return;
    }
    sg::SGNode* row = menu->getParent();
    const int tag = menu->getTag();
    const int key = std::abs(tag);
    const bool decrease = tag < 0;

    if (const ToggleTexts* texts = togglesOf(key)) {
        const bool stored = writeOption(key, getOptionValue(key) == 0 ? 1 : 0);
        setRowLabel(row, getOptionValue(key) == 1 ? texts->on : texts->off);
        if (!stored) {
            return;
        }
    } else if (key == 3) {
        const bool before = readBool(kFullscreenKey, true);
        const bool fullscreen = toggleOption(3);
        if (sg::SGNode* sizeRow = rowForKey(6)) {
            sizeRow->setVisible(!fullscreen);
        }
        setRowLabel(row, fullscreen ? "Fullscreen Mode" : "Windowed Mode");
        // The button's picture names the mode as its label does.
        showModeIcon(dynamic_cast<sg::SGMenuItemSprite*>(item), fullscreen);
        if (fullscreen == before) {
            // Refused, and told in its box.
            return;
        }
        showMessage(fullscreen ? "Please restart the game to engage fullscreen."
                               : "Please restart the game to engage windowed mode.");
    } else if (key == 4 || key == 5) {
        const int value = std::clamp(volumeSteps(key) + (decrease ? -1 : 1), 1, 10);
        const bool stored = writeOption(key, value);
        setRowLabel(row, percentText("%d%% Volume", volumeSteps(key) * 10));
        if (!stored) {
            return;
        }
    } else if (key == 6) {
        const int value = nextWindowSize(m_shownWindowSize, !decrease, sg::SGGLView::getScreenWidth(),
                                         sg::SGGLView::getScreenHeight());
        // None left: the row already shows the largest (or smallest) size
        // the screen holds.
        if (value >= 0) {
            if (!storeSetting(kWindowSizeKey, value)) {
                // The row keeps the size the file holds.
                return;
            }
            float width = 0;
            float height = 0;
            windowSizeForOption(value, &width, &height);
            m_shownWindowSize = sg::SGSize(width, height);
            setRowLabel(row, windowSizeText(m_shownWindowSize));
            showMessage("Please restart the game to engage new screen size.");
        }
    } else if (key == 13) {
        const int current = storedScale();
        const int atLaunch = scaleInForce(current);
        const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
        const int next = nextGameScale(current, atLaunch, !decrease, size.width, size.height);
        if (next < 0) {
            showMessage("Maximum game scale achieved.");
            return;
        }
        if (!storeSetting(kUiScaleKey, next)) {
            // The row and the panel keep the scale they showed.
            return;
        }
        AppDelegate::uiScaleRecorded(kUiScaleKey);
        setRowLabel(row, percentText("Game Scaling (%d%%)", next));
        showScalePreview(previewScale(next, atLaunch));
        showMessage("Restart the game to engage this new game scale.");
    } else {
        return;
    }
    if (m_delegate != nullptr) {
        m_delegate->optionsChanged();
    }
    playSoundEffect(1, false);
}

void CCGOptionsMenu::onClose(sg::SGObject*)
{
    playSoundEffect(1, false);
    KVEOptionsDelegate* delegate = m_delegate;
    retain();
    if (delegate != nullptr) {
        delegate->optionsClosed();
    }
    removeFromParentAndCleanup(true);
    release();
}

void CCGOptionsMenu::keyBackClicked()
{
    retain();
    if (m_notifyOnBack && m_delegate != nullptr) {
        m_delegate->optionsClosed();
    }
    removeFromParentAndCleanup(true);
    release();
}

void CCGOptionsMenu::onEnterTransitionDidFinish()
{
    SGLayer::onEnterTransitionDidFinish();
    // Keys and Back come through the game's router, as to every other
    // screen: Back reaches this screen alone, not its host as well.
    kvkeys::listenForKeys(this, true);
    kvkeys::listenForBack(this, true);
}

void CCGOptionsMenu::onExitTransitionDidStart()
{
    SGNode::onExitTransitionDidStart();
    kvkeys::listenForKeys(this, false);
    kvkeys::listenForBack(this, false);
}
