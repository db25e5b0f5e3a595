/*
 * Shows the dialog for making a galaxy map, either from a quadrant count and a density or from a
 * seed pasted from the clipboard. The choices live in a KVNewMapSettings that init creates with
 * this layer as its host; the button handlers change it and then call refreshTexts, which copies
 * its state back to the labels and the checkbox. The layer also offers what such a host needs:
 * clipboard text, option storage, generation, messages and the way back to the wizard's delegate.
 * Renaming runs beside this through the base layer's text entry, each change going to the settings
 * at once. The settings must exist before any handler or refreshTexts runs.
 */
#include "newgame/KVNewGameNewMap.h"

#include <exception>
#include <utility>

#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "services/NativeInterface.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KVEOptionModel.h"
#include "ui/KVButtonCaption.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "platform/SGSystemServices.h"
#include "sprites/SGSprite.h"
#include "actions/SGCallFunc.h"
#include "ui/KVECheckbox.h"
#include "ui/KVLabelFit.h"

namespace {

constexpr const char* kSeedFont = "fonts/font_kv2_table4_title.fnt";
constexpr int kOptionGroup = 0;

// One reader is shared by all dialogs. Being a static inside the function, it is set up on first
// use and does not depend on the order in which other statics are built.
std::function<std::string()>& clipboardReader()
{
    static std::function<std::string()> reader = [] { return sg::SGSystemServices::getClipboardText(); };
    return reader;
}

}  // namespace

// Replaces the clipboard source for open and later dialogs alike; passing an empty function brings
// back the system clipboard.
void KVNewGameNewMap::setClipboardReader(std::function<std::string()> reader)
{
    clipboardReader() = reader ? std::move(reader) : [] { return sg::SGSystemServices::getClipboardText(); };
}

// Returns null when init fails, and otherwise an autoreleased layer that the caller must add to a
// scene to keep.
KVNewGameNewMap* KVNewGameNewMap::create()
{
    auto* layer = new KVNewGameNewMap();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

KVNewGameNewMap::~KVNewGameNewMap() = default;

// Takes the frame's base name: "btn_skin_switch" loads "btn_skin_switch_normal.png" and
// "btn_skin_switch_pressed.png". The flipped form mirrors both pictures, so one drawing serves the
// left and right arrows.
sg::SGMenuItemSprite* KVNewGameNewMap::frameButton(const char* frame, sg::SEL_MenuHandler selector, int tag,
                                                   bool flipped)
{
    const std::string base = frame;
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName((base + "_normal.png").c_str());
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName((base + "_pressed.png").c_str());
    if (normal == nullptr) {
        // Without its picture the button still takes touches over a small square.
        normal = sg::SGSprite::create();
        normal->setContentSize(sg::SGSize(48, 48));
    }
    // Without a pressed picture the normal one is used at about half opacity (128 of 255), so a
    // press can still be seen. If that is missing too, the pressed sprite stays null.
    if (pressed == nullptr) {
        pressed = sg::SGSprite::createWithSpriteFrameName((base + "_normal.png").c_str());
        if (pressed != nullptr) {
            pressed->setOpacity(128);
        }
    }
    if (flipped) {
        normal->setFlipX(true);
        if (pressed != nullptr) {
            pressed->setFlipX(true);
        }
    }
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, pressed, this, selector);
    item->setTag(tag);
    return item;
}

// For buttons with a single picture; unlike frameButton it takes the full frame name, ending
// included. The picture is loaded twice because the two states are separate nodes and only the
// pressed one is faded.
sg::SGMenuItemSprite* KVNewGameNewMap::fadedFrameButton(const char* frame, sg::SEL_MenuHandler selector, int tag)
{
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName(frame);
    sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName(frame);
    if (normal == nullptr) {
        normal = sg::SGSprite::create();
        normal->setContentSize(sg::SGSize(48, 48));
    }
    if (pressed != nullptr) {
        pressed->setOpacity(128);
    }
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, pressed, this, selector);
    item->setTag(tag);
    return item;
}

// Builds the screen from top to bottom. The options have to be loaded before the settings are
// made, and the settings before the checkbox and the first refreshTexts.
bool KVNewGameNewMap::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    // The map's name as typed in the rename entry.
    setMaxTextLength(kNameLengthLimit);
    openCoreDb();
    getDataDb()->openDatabase(false);

    // The default key bindings go in first and the stored options are then read into the same
    // dictionary, from which the settings take their starting values below.
    setOptions(sg::SGDictionary::create());
    KVEOptionModel::createDefaultKeyBindings(kOptionGroup, getOptions());
    getCoreDb()->readOptions(kOptionGroup, getOptions());

    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    // The side columns hang from this height. A window 1000 high puts it at 650, so the headings
    // at y0 + 270 have their top edge at 920.
    const float y0 = 0.65f * h;

    addFittedSprite(size, this, -1, "tiles/Blue-planet-and-interior.jpg");
    addMenuBorders(size, this);
    sg::SGLayer* content = sg::SGLayer::create();

    if (sg::SGLabelBMFont* title = createLabel("Create New Galaxy Or Enter Seed", 600, -1, CCGInterfaceBuilder::kTitleFont)) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 1));
        title->setPosition(sg::SGPoint(w / 2, h - 41));
        title->setScale(1.2f);
        addChild(title, 5);
    }
    // A suggested name from the number of maps: a count of 3 gives "Map 3".
    const std::string name = "Map " + std::to_string(getCoreDb()->countMaps());
    m_nameLabel = createLabel(name.c_str(), w / 2, kNameLabelTag, textfit::kFieldTitleFont);
    if (m_nameLabel != nullptr) {
        m_nameLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
        m_nameLabel->setPosition(sg::SGPoint(w / 2, 118));
        m_nameLabel->setScale(1.25f);
        addChild(m_nameLabel, 2);
    }

    sg::SGMenu* renameMenu = sg::SGMenu::create(
        fadedFrameButton("btn_rename_normal.png", menu_selector(KVNewGameNewMap::onRename), kRenameTag), nullptr);
    renameMenu->setPosition(sg::SGPoint(w / 2, 128));
    // The field lies under the name (drawn above it), which stands on it.
    addChild(renameMenu, 1, kRenameMenuTag);

    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png")) {
        bar->setContentSize(sg::SGSize(532, bar->getContentSize().height));
        bar->setAnchorPoint(sg::SGPoint(0.5f, 1));
        bar->setPosition(sg::SGPoint(w / 2, 50));
        addChild(bar);
    }
    sg::SGMenuItemSprite* cancel = captionedButton(
        createButton("btn_minigameblue2_left", this, menu_selector(KVNewGameNewMap::onCancel)),
        "btn_text_cancelblue", sg::SGPoint(148, 40), kButtonCaptionTag);
    sg::SGMenuItemSprite* create = captionedButton(
        createButtonWithHover("btn_minigameblue2_right", this, menu_selector(KVNewGameNewMap::onCreate), this,
                              "Create New Map", "Create a new map from the seed or from the settings.", ""),
        "btn_text_savemap", sg::SGPoint(72, 40), kButtonCaptionTag);
    // Both buttons or none: the menu's argument list ends at the first null, so a missing cancel
    // button would hide the create button as well.
    if (cancel != nullptr && create != nullptr) {
        cancel->setTag(kCancelTag);
        create->setTag(kCreateTag);
        sg::SGMenu* bottom = sg::SGMenu::create(cancel, create, nullptr);
        bottom->alignItemsHorizontallyWithPadding(0);
        bottom->setPosition(sg::SGPoint(w / 2, 50));
        addChild(bottom, 1, kBottomMenuTag);
    }

    // The column centres lie a fifth of the width in from each side, at 200 and 800 in a window
    // 1000 wide.
    const float right = w - w / 5;
    const float left = w / 5;
    if (sg::SGLabelBMFont* heading = createLabel("Enter a Seed", 330, -1, CCGInterfaceBuilder::kTitleFont)) {
        heading->setAnchorPoint(sg::SGPoint(0.5f, 1));
        heading->setPosition(sg::SGPoint(right, y0 + 270));
        heading->setScale(1.2f);
        content->addChild(heading);
    }
    m_seedLabel = createLabel(KVNewMapSettings::kSeedPlaceholder, 330, kSeedLabelTag, kSeedFont);
    if (m_seedLabel != nullptr) {
        m_seedLabel->setAnchorPoint(sg::SGPoint(0.5f, 1));
        m_seedLabel->setPosition(sg::SGPoint(right, y0 + 213));
        content->addChild(m_seedLabel, 10);
    }
    if (sg::SGSprite* box = sg::SGSprite::createWithSpriteFrameName("textarea_bg8.png")) {
        box->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        box->setPosition(sg::SGPoint(right, y0 + 165));
        content->addChild(box);
    }
    sg::SGMenu* pasteMenu = sg::SGMenu::create(
        fadedFrameButton("btn_rename_normal.png", menu_selector(KVNewGameNewMap::onPaste), kPasteTag), nullptr);
    pasteMenu->setPosition(sg::SGPoint(right, y0 + 187));
    // The same tag as the menu under the name, but with another parent: this one belongs to
    // content and that one to the layer, so a search by tag among either's children finds its own.
    content->addChild(pasteMenu, 1, kRenameMenuTag);
    if (sg::SGLabelBMFont* help = createLabel(
            "Copy a map seed into your clipboard. One that you have saved or received from another Captain", 330, -1,
            CCGInterfaceBuilder::kSmallBlueFont)) {
        help->setAnchorPoint(sg::SGPoint(0.5f, 1));
        help->setPosition(sg::SGPoint(right, y0 + 130));
        content->addChild(help);
    }

    sg::SGMenu* quadrantMenu = sg::SGMenu::create(
        frameButton("btn_skin_switch", menu_selector(KVNewGameNewMap::onFewerQuadrants), kFewerTag, false),
        frameButton("btn_skin_switch", menu_selector(KVNewGameNewMap::onMoreQuadrants), kMoreTag, true), nullptr);
    quadrantMenu->alignItemsHorizontallyWithPadding(0);
    quadrantMenu->setPosition(sg::SGPoint(left, y0 + 170));
    content->addChild(quadrantMenu, 1);
    // The four labels start empty; refreshTexts at the end of init writes the texts once the
    // settings exist.
    m_quadrantLabel = createLabel("", 330, kQuadrantLabelTag, CCGInterfaceBuilder::kTitleFont);
    m_quadrantText = createLabel("", 330, kQuadrantTextTag, CCGInterfaceBuilder::kSmallBlueFont);
    sg::SGMenu* densityMenu = sg::SGMenu::create(
        frameButton("btn_skin_switch", menu_selector(KVNewGameNewMap::onSparser), kSparserTag, false),
        frameButton("btn_skin_switch", menu_selector(KVNewGameNewMap::onDenser), kDenserTag, true), nullptr);
    densityMenu->alignItemsHorizontallyWithPadding(0);
    densityMenu->setPosition(sg::SGPoint(left, y0 - 80));
    content->addChild(densityMenu, 1);
    m_densityLabel = createLabel("", 330, kDensityLabelTag, CCGInterfaceBuilder::kTitleFont);
    m_densityText = createLabel("", 330, kDensityTextTag, CCGInterfaceBuilder::kSmallBlueFont);
    // Anchored at the top centre, each label keeps its upper edge at y and grows downwards as its
    // text gets longer.
    const struct {
        sg::SGLabelBMFont* label;
        float y;
        float scale;
    } placed[] = {{m_quadrantLabel, y0 + 270, 1.2f},
                  {m_quadrantText, y0 + 138, 1.0f},
                  {m_densityLabel, y0 + 30, 1.2f},
                  {m_densityText, y0 - 128, 1.0f}};
    for (const auto& p : placed) {
        if (p.label != nullptr) {
            p.label->setAnchorPoint(sg::SGPoint(0.5f, 1));
            p.label->setPosition(sg::SGPoint(left, p.y));
            p.label->setScale(p.scale);
            content->addChild(p.label);
        }
    }

    // The name is read back from the label, so the settings start with the text on screen, or with
    // the suggestion if there is no label. Option 25 may be absent, in which case 0 is passed.
    m_settings = std::make_unique<KVNewMapSettings>(
        *this, m_nameLabel != nullptr ? std::string(m_nameLabel->getString()) : name, getOptionValue(23),
        getOptionValue(24), getOptions()->objectForKey(25) != nullptr ? getOptionValue(25) : 0);

    m_generatorCheckbox = createOptionCheckbox("Use v2 Map Generator", "", "Use v1 Map Generator", "",
                                               m_settings->usesVersion2(), content);
    if (m_generatorCheckbox != nullptr) {
        m_generatorCheckbox->setPosition(sg::SGPoint(left - 160, y0 - 310));
        content->addChild(m_generatorCheckbox, 1);
    }
    if (sg::SGLabelBMFont* note = createLabel(
            "v2 Maps allow up to 70 quadrants and include all latest map gen improvements", 330, kDensityTextTag,
            CCGInterfaceBuilder::kSmallBlueFont)) {
        note->setAnchorPoint(sg::SGPoint(0.5f, 1));
        note->setPosition(sg::SGPoint(left, y0 - 340));
        content->addChild(note);
    }
    // Needs the labels, the settings and the checkbox made above.
    refreshTexts();
    addChild(content);
    return true;
}

void KVNewGameNewMap::onEnter()
{
    KVLayer::onEnter();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    // The listener calls back into this dialog, so it is attached while the dialog is on stage and
    // taken off in onExit. It comes after init, so setting up the checkbox there does not reach
    // onGeneratorToggled.
    if (m_generatorCheckbox != nullptr) {
        m_generatorCheckbox->setListener(
            sg::SGCallFunc::create(this, callfunc_selector(KVNewGameNewMap::onGeneratorToggled)));
    }
}

void KVNewGameNewMap::onExit()
{
    if (m_generatorCheckbox != nullptr) {
        m_generatorCheckbox->setListener(nullptr);
    }
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
    KVLayer::onExit();
}

// Writes the full state each time instead of tracking what changed, so a handler need not know
// which texts its action affects. Labels that could not be created are skipped.
void KVNewGameNewMap::refreshTexts()
{
    if (m_quadrantLabel != nullptr) {
        m_quadrantLabel->setString(m_settings->quadrantLabel().c_str());
    }
    if (m_quadrantText != nullptr) {
        m_quadrantText->setString(m_settings->quadrantText().c_str());
    }
    if (m_densityLabel != nullptr) {
        m_densityLabel->setString(m_settings->densityLabel().c_str());
    }
    if (m_densityText != nullptr) {
        m_densityText->setString(m_settings->densityText().c_str());
    }
    if (m_seedLabel != nullptr) {
        m_seedLabel->setString(m_settings->seedLabel().c_str());
    }
    // Toggled, not set: the box shows the other version's button.
    if (m_generatorCheckbox != nullptr && m_generatorCheckbox->isChecked() != m_settings->usesVersion2()) {
        m_generatorCheckbox->flip();
    }
}

void KVNewGameNewMap::onFewerQuadrants(sg::SGObject*)
{
    m_settings->fewerQuadrants();
    refreshTexts();
}

void KVNewGameNewMap::onMoreQuadrants(sg::SGObject*)
{
    m_settings->moreQuadrants();
    refreshTexts();
}

void KVNewGameNewMap::onSparser(sg::SGObject*)
{
    m_settings->sparser();
    refreshTexts();
}

void KVNewGameNewMap::onDenser(sg::SGObject*)
{
    m_settings->denser();
    refreshTexts();
}

// The whole screen is refreshed, as the settings may hold new values for more than the seed line
// after a paste.
void KVNewGameNewMap::onPaste(sg::SGObject*)
{
    m_settings->paste();
    refreshTexts();
}

void KVNewGameNewMap::onCreate(sg::SGObject*) { m_settings->create(); }

void KVNewGameNewMap::onCancel(sg::SGObject*) { m_settings->cancel(); }

// Here the box leads and the settings follow. If the settings end up with another version than the
// box shows, refreshTexts flips the box back.
void KVNewGameNewMap::onGeneratorToggled()
{
    if (m_generatorCheckbox != nullptr) {
        m_settings->setUsesVersion2(m_generatorCheckbox->isChecked());
        refreshTexts();
    }
}

void KVNewGameNewMap::keyBackClicked() { m_settings->back(); }

// One button both opens and ends the entry, depending on whether typing is active. The entry
// starts from the name now shown.
void KVNewGameNewMap::onRename(sg::SGObject*)
{
    if (isTextEntryActive()) {
        endNameEntry();
    } else if (m_nameLabel != nullptr) {
        addActivatePrompt(kNameLabelTag, m_nameLabel, m_nameLabel->getString());
    }
}

// Passes the name on with each change, so the settings hold the latest text even if the entry is
// never formally ended.
void KVNewGameNewMap::textEntryChanged()
{
    m_settings->setMapName(getEnteredText());
    // A name typed past what the title face holds on the field goes on in
    // the narrower face, the entry moving to the label written in it.
    m_nameLabel = rewriteOnRenameField(m_nameLabel, getEnteredText());
    moveTextFieldTo(m_nameLabel);
}

// While m_keyboardBlocked is set, key presses are dropped here and releases in keyReleased, so the
// base layer sees neither half of a keystroke. inputFinished lifts the block.
void KVNewGameNewMap::keyWentDown(int keyCode)
{
    if (!m_keyboardBlocked) {
        KVLayer::keyWentDown(keyCode);
    }
}

void KVNewGameNewMap::keyReleased(int keyCode)
{
    if (m_keyboardBlocked) {
        return;
    }
    // Enter ends the entry instead of typing.
    if (keyCode == kEnterKey && fieldTakesTyping()) {
        endNameEntry();
        return;
    }
    KVLayer::keyReleased(keyCode);
}

// Has no effect in input mode 0, the state inputFinished returns to; getInputText likewise gives
// an empty string then.
void KVNewGameNewMap::setInputText(std::string text)
{
    if (m_inputMode != 0) {
        setInputString(std::move(text));
    }
}

std::string KVNewGameNewMap::getInputText() { return m_inputMode != 0 ? getInputString() : std::string(); }

void KVNewGameNewMap::inputFinished()
{
    m_keyboardBlocked = false;
    m_inputMode = 0;
}

// Saves the typed text first, then removes the frame and cursor, and last deactivates the field,
// with -1 standing for no field. The settings already have the name from textEntryChanged.
void KVNewGameNewMap::endNameEntry()
{
    setInputText(getEnteredText());
    // The frame and cursor are looked up as siblings of the label, so they are removed through its
    // parent. A label without a parent has none to clear.
    if (m_nameLabel != nullptr && m_nameLabel->getParent() != nullptr) {
        m_nameLabel->getParent()->removeChildByTag(kTextFieldFrameTag, true);
        m_nameLabel->getParent()->removeChildByTag(kTextFieldCursorTag, true);
    }
    activateTextFieldWithTag(-1);
}

void KVNewGameNewMap::showMessage(const std::string& text) { showNotice(text); }

// Tells the user of a failure and runs the follow-up once the box is closed.
void KVNewGameNewMap::tellRefused(const std::string& what, const std::exception& failure, std::function<void()> then)
{
    tellRefusal(what, failure);
    m_afterRefusal = std::move(then);
    // If the refusal box is not the one showing, no closing would ever arrive, so the close is
    // reported at once and the follow-up still runs.
    if (getModalTag() != kRefusalBoxTag) {
        modalBoxClosed(kRefusalBoxTag, -1);
    }
}

void KVNewGameNewMap::modalBoxClosed(int tag, int)
{
    if (tag == kRefusalBoxTag) {
        // The member is emptied before the call, so the follow-up runs once and may itself call
        // tellRefused and store a new one without losing it. An empty function is skipped.
        if (std::function<void()> then = std::exchange(m_afterRefusal, {})) {
            then();
        }
    }
}

// The leading :: reaches the free function, which this method's own name hides.
void KVNewGameNewMap::playSoundEffect(int effect) { ::playSoundEffect(effect, false); }

std::string KVNewGameNewMap::clipboardText() { return clipboardReader()(); }

// Reports the request and then makes the map with both databases, which init has opened. It
// catches nothing, so an exception from the maker goes on to the caller.
int KVNewGameNewMap::generateGalaxy(const KVGalaxyMapRequest& request)
{
    // The hit goes out as generation starts; no collector configured sends nothing.
    NativeInterface native;
    native.trackPageView("qv_event_newmap", request.quadrantCount, request.density, 0, 0);
    KVGalaxyMapMaker maker(*getCoreDb(), regionReaderOf(*getDataDb()));
    return maker.make(request);
}

// Makes sure the option is in the dictionary before the base class writes it. A key such as 25,
// which init allows to be absent, gets a new entry in the dialog's option group with id -1; an
// existing entry is kept and left to the base call.
void KVNewGameNewMap::writeOption(int key, int value)
{
    if (getOptions()->objectForKey(key) == nullptr) {
        KVEOptionModel* option = KVEOptionModel::create();
        option->setOptionKey(key);
        option->setOptionValue(value);
        option->setOptionGroup(kOptionGroup);
        option->setId(-1);
        getOptions()->setObject(option, key);
    }
    // The class name is needed because this two-argument method hides the base's three-argument
    // one.
    KVEOptionsDelegate::writeOption(getCoreDb(), key, value);
}

// This and the next two methods pass the call on to the delegate and do nothing while none is set.
void KVNewGameNewMap::mapChosen(int mapId)
{
    if (m_delegate != nullptr) {
        m_delegate->mapChosen(mapId);
    }
}

void KVNewGameNewMap::openMapList()
{
    if (m_delegate != nullptr) {
        m_delegate->openMapList();
    }
}

// Goes to the delegate's closePicker, the same call the map list makes after a choice.
void KVNewGameNewMap::closeMapList()
{
    if (m_delegate != nullptr) {
        m_delegate->closePicker();
    }
}

// Input goes off first, so no button can act again while the scene fades out. Popping returns to
// the scene that pushed this dialog, such as the map list.
void KVNewGameNewMap::closeDialog(float seconds)
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(seconds);
}
