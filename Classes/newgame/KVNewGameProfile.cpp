/*
 * Gathers what a new game needs on one screen (map, faction, difficulty, the captain's name and
 * look, and option boxes) and passes it to KVNewGameStart when the captain is launched. init opens
 * the data and core databases, loads the stored options and builds the widgets, and the destructor
 * closes both databases. Map, faction and difficulty are changed in pickers laid over the screen,
 * whose results come in through mapChosen, factionChosen and difficultyChosen; these keep the
 * value and rewrite the label found by its tag. The name passes through a text entry that writes
 * back into the name label. startNewGame copies all of it into one set of choices, runs the start,
 * and then enters the game or tells why it could not.
 */
#include "newgame/KVNewGameProfile.h"
#include "newgame/KVNewGameFactionList.h"

#include <cstdio>
#include <utility>

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "services/KVMenuScreens.h"
#include "services/KVRefusalWords.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/CaptainHold.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/profile/KVNewGameDifficultyModel.h"
#include "ui/KVButtonCaption.h"
#include "newgame/KVNewGameMapList.h"
#include "newgame/KVCaptainAppearance.h"
#include "newgame/KVNewGameProfilePickers.h"
#include "newgame/KVNewGameStart.h"
#include "rules/KVDifficultyTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVKeptName.h"
#include "director/SGLog.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVECheckbox.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "ui/KVOnTop.h"

namespace {

constexpr const char* kProfileTitleFont = "fonts/font_kv2_modal_title.fnt";
// Used twice for the name label: handed to renameFieldNameFont when the font is picked and set as
// the label's scale. The two must agree, or the font is chosen for a width the name does not have
// on screen.
constexpr float kProfileNameScale = 1.25f;
constexpr const char* kProfileBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr int kProfileEnterKey = 13;
// Numbers under which choices are stored. getOptionValue reads them after loadOptions has run in
// init, and buildOptionRows relies on that same load for the last two.
constexpr int kProfileOptionFaction = 16;
constexpr int kProfileOptionDifficulty = 17;
constexpr int kProfileOptionSkipIntro = 18;
constexpr int kProfileOptionManualTalents = 22;

// Every handed-over difficulty carries its working percentages.
void profileFillPercents(KVNewGameDifficultyModel* model)
{
    if (model == nullptr) {
        return;
    }
    // The casts drop the fraction instead of rounding: a scale of 1.5 gives 150, and 1.255 gives
    // 125.
    model->setGoldPercent(static_cast<int>(model->getGoldScale() * 100.0));
    model->setXpPercent(static_cast<int>(model->getXpScale() * 100.0));
    model->setLvlPercent(static_cast<int>(model->getLvlScale() * 100.0));
    model->setHostilePercent(static_cast<int>(model->getHostileIndex() * 100.0));
    model->setCombatPercent(static_cast<int>(model->getCombatScale() * 100.0));
    model->setCrewCombatPercent(static_cast<int>(model->getCrewCombatScale() * 100.0));
}

std::string profileDifficultyText(KVNewGameDifficultyModel* model)
{
    // snprintf cuts a longer text to fit the buffer. A null model is worded as level 0, the level
    // init also falls back to.
    char text[128];
    std::snprintf(text, sizeof text, "Playing on %s Difficulty",
                  difficultyName(model != nullptr ? model->getDifficult() : 0));
    return text;
}

}  // namespace

KVNewGameProfile* KVNewGameProfile::create(KVEGameNewCharacterModel* captain)
{
    // The screen comes back autoreleased, so the caller must add it to a parent or retain it. When
    // init fails it is deleted here and the caller gets null.
    auto* screen = new KVNewGameProfile();
    if (screen->init(captain)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

KVNewGameProfile::KVNewGameProfile() = default;

KVNewGameProfile::~KVNewGameProfile()
{
    // Passing null through the setters drops the reference each of them took, so these three
    // models need no other release.
    setNewCharacter(nullptr);
    setProfessionConfig(nullptr);
    setMapModel(nullptr);
    if (getCoreDb() != nullptr) {
        getCoreDb()->closeDatabase();
    }
    if (getDataDb() != nullptr) {
        getDataDb()->closeDatabase();
    }
}

void KVNewGameProfile::setNewCharacter(KVEGameNewCharacterModel* captain)
{
    // Setting the same captain again must change nothing, so the counts stay even. Otherwise the
    // new one is retained before the old one is released, which keeps it alive even if the old one
    // held the last other reference to it.
    if (captain == m_newCharacter) {
        return;
    }
    if (captain != nullptr) {
        captain->retain();
    }
    if (m_newCharacter != nullptr) {
        m_newCharacter->release();
    }
    m_newCharacter = captain;
}

void KVNewGameProfile::setProfessionConfig(KVEJobConfigModel* config)
{
    // Keeps the same retain and release order as setNewCharacter; null is allowed and just lets go
    // of the old row.
    if (config == m_professionConfig) {
        return;
    }
    if (config != nullptr) {
        config->retain();
    }
    if (m_professionConfig != nullptr) {
        m_professionConfig->release();
    }
    m_professionConfig = config;
}

void KVNewGameProfile::setMapModel(KVEMapModel* map)
{
    // The map is held here because startNewGame hands this pointer to the start long after
    // mapChosen read it.
    if (map == m_mapModel) {
        return;
    }
    if (map != nullptr) {
        map->retain();
    }
    if (m_mapModel != nullptr) {
        m_mapModel->release();
    }
    m_mapModel = map;
}

std::string KVNewGameProfile::getAppearanceKey()
{
    // A key that was set wins. Without one it is put together from the ids, outfit first, head
    // second and accessory sixth: outfit 3, head 12 and accessory 5 begin 3-12-0-0-0-5.
    if (!m_appearanceKey.empty()) {
        return m_appearanceKey;
    }
    char key[64];
    std::snprintf(key, sizeof key, "%d-%d-%d-%d-%d-%d-%s-%s", m_outfitId, m_headId, 0, 0, 0, m_accessoryId, "", "");
    return key;
}

bool KVNewGameProfile::init(KVEGameNewCharacterModel* captain)
{
    if (!KVLayer::init()) {
        return false;
    }
    // The captain's name is taken as typed, of any length: the kit's entry
    // keeps its default of no limit.
    const sg::SGSize size = getContentSize();
    m_width = static_cast<int>(size.width);
    m_height = static_cast<int>(size.height);
    const float W = static_cast<float>(m_width);
    const float H = static_cast<float>(m_height);

    // Both databases must be open before the lines below: the job row comes from the data
    // database, the options and maps from the core one.
    getDataDb()->openDatabase(false);
    openCoreDb();
    setNewCharacter(captain);
    if (captain != nullptr) {
        // Job rows are numbered 100 above the profession id, so profession 4 reads row 104. The
        // row also supplies the value the appearance layer is created with.
        setProfessionConfig(getDataDb()->readJobConfig(captain->getProfessionId() + 100));
    }

    // Must come before any getOptionValue call, here and in buildOptionRows.
    loadOptions(getCoreDb(), kOptionGroupGame);
    // Only remembered for now; it is applied at the end of init, once a map is chosen and the
    // faction label and banner exist.
    const int storedFaction = getOptionValue(kProfileOptionFaction);
    int storedLevel = getOptionValue(kProfileOptionDifficulty);
    if (findDifficultyPreset(storedLevel) == nullptr) {
        // A level no preset has (the profile edited by hand) would start a
        // game with every scale at zero: read as never stored.
        sg::SGLog("The stored difficulty level %d is unknown; Custom is offered instead.", storedLevel);
        storedLevel = 0;
    }
    KVNewGameDifficultyModel* difficulty = difficultyPreset(storedLevel);
    // The percentages are filled before the model is handed over, so whoever reads it from the
    // screen finds them set.
    profileFillPercents(difficulty);
    setDifficultyModel(difficulty);

    addFittedSprite(size, this, -1, "tiles/Blue-planet-and-interior.jpg");
    addMenuBorders(size, this);
    // The captain's look is chosen on its own layer over the screen.
    m_appearance = KVCaptainAppearance::create(m_professionConfig != nullptr ? m_professionConfig->getOption7() : 0);
    if (m_appearance != nullptr) {
        m_appearance->setPosition(sg::SGPoint(0, 0));
        addChild(m_appearance, 3);
    }
    // Created before the buttons, since each button adds its hover to this layer as it is built.
    // Where the layer could not be made, the buttons still work without hovers.
    m_hoverLayer = KV2HoverLayer::create();
    if (m_hoverLayer != nullptr) {
        addChild(m_hoverLayer, 1000);
    }
    if (sg::SGLabelBMFont* title = createLabel("Prepare Your Captain", 600, -1, kProfileTitleFont)) {
        title->setScale(1.2f);
        title->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        title->setPosition(sg::SGPoint(W / 2, H - 41));
        addChild(title, 5);
    }

    const std::string name = captain != nullptr ? captain->getDisplayName() : "";
    if (sg::SGLabelBMFont* label = createLabel(name.c_str(), W / 2, kNameLabelTag,
                                               renameFieldNameFont(name, W / 2, kProfileNameScale))) {
        label->setScale(kProfileNameScale);
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        label->setPosition(sg::SGPoint(W / 2, 116));
        addChild(label, 15);
    }
    // Stored at once, so launching without ever touching the rename button uses the name the
    // captain arrived with.
    setCaptainName(name);

    sg::SGSprite* renameNormal = sg::SGSprite::createWithSpriteFrameName("btn_rename_normal.png");
    // Both states use the same image; the pressed one is told apart by its opacity, 128 of 255 or
    // about half.
    sg::SGSprite* renamePressed = sg::SGSprite::createWithSpriteFrameName("btn_rename_normal.png");
    if (renameNormal != nullptr && renamePressed != nullptr) {
        renamePressed->setOpacity(128);
        sg::SGMenuItemSprite* rename = sg::SGMenuItemSprite::create(renameNormal, renamePressed, this,
                                                                    menu_selector(KVNewGameProfile::onRenameButton));
        if (KVHover* hover = createHover("Rename Captain",
                                         "You can change the Captain's name at any time after the game starts.", "")) {
            if (m_hoverLayer != nullptr) {
                m_hoverLayer->addHover(rename, hover);
            }
        }
        sg::SGMenu* menu = sg::SGMenu::create(rename, nullptr);
        menu->setPosition(sg::SGPoint(W / 2, 128));
        menu->setTag(kRenameMenuTag);
        addChild(menu, 1);
    }

    // Centres of the three text boxes, 145 apart. Each label below hangs by its top edge 65 above
    // its box's centre (185 against 250, 330 against 395, 475 against 540), so the two sets of
    // numbers must be moved together.
    const float boxY[3] = {H - 250, H - 395, H - 540};
    for (float y : boxY) {
        if (sg::SGSprite* box = sg::SGSprite::createWithSpriteFrameName("textarea_bg8.png")) {
            box->setPosition(sg::SGPoint(W / 5, y));
            addChild(box, 2);
        }
    }
    struct RowLabel {
        int tag;
        std::string text;
        float width;
        float y;
    };
    // The tags are how setLabelText and bounce find these labels later. The first two start as
    // prompts and are overwritten by mapChosen and factionChosen.
    const RowLabel labels[] = {
        {kMapLabelTag, "Pick or Create a Galactic Map", 330, H - 185},
        {kFactionLabelTag, "Pick Faction after Map", 280, H - 330},
        {kDifficultyLabelTag, profileDifficultyText(difficulty), 280, H - 475},
    };
    for (const RowLabel& row : labels) {
        if (sg::SGLabelBMFont* label = createLabel(row.text.c_str(), row.width, row.tag, kProfileBlueFont)) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
            label->setPosition(sg::SGPoint(W / 5, row.y));
            addChild(label, 5);
        }
    }
    // factionChosen swaps only this sprite's frame, found by tag, so the scale and position given
    // here hold for every later faction. If the sprite is not made here, no banner appears later
    // either.
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(m_factionId))) {
        banner->setScale(0.4f);
        banner->setAnchorPoint(sg::SGPoint(0, 0));
        banner->setPosition(sg::SGPoint(W / 5 + 140, H - 340));
        banner->setTag(kFactionBannerTag);
        addChild(banner, 5);
    }

    struct RowButton {
        const char* frame;
        sg::SEL_MenuHandler selector;
        const char* title;
        const char* body;
    };
    const RowButton buttons[] = {
        {"btn_cc_map_normal", menu_selector(KVNewGameProfile::onMapButton), "Change Map",
         "The map determines the size of the galaxy, the number of quadrants, systems and landing zones that will "
         "be available for you to explore. Larger maps can offer more diverse challenges but can be more difficult "
         "to play."},
        {"btn_cc_faction_normal", menu_selector(KVNewGameProfile::onFactionButton), "Change Faction",
         "The Captain's Faction determines their first loyalty, starting location and contacts. You will be free to "
         "interact with any of the Factions as you play."},
        {"btn_cc_difficulty_normal", menu_selector(KVNewGameProfile::onDifficultyButton), "Change Game Difficulty",
         "Game difficulty determines the perma-death mode for this play through as well as setting the challenge "
         "levels for combat and travel risk. Experience, profit and ship boosts are also set."},
    };
    removeChildByTag(kRowMenuTag, true);
    sg::SGArray* rowItems = sg::SGArray::create();
    for (const RowButton& button : buttons) {
        sg::SGMenuItemSprite* item = createImageButton(button.frame, this, button.selector, -1, true);
        // A button whose image cannot be made is left out, and the remaining ones are still built.
        if (item == nullptr) {
            continue;
        }
        if (KVHover* hover = createHover(button.title, button.body, "")) {
            if (m_hoverLayer != nullptr) {
                m_hoverLayer->addHover(item, hover);
            }
        }
        rowItems->addObject(item);
    }
    sg::SGMenu* rowMenu = sg::SGMenu::createWithArray(rowItems);
    rowMenu->alignItemsVerticallyWithPadding(89);
    rowMenu->setPosition(sg::SGPoint(W / 5 - 16, H - 290));
    rowMenu->setTag(kRowMenuTag);
    addChild(rowMenu, 10);

    // Needs the hover layer, the loaded options and the open core database, all of which are ready
    // by this point.
    buildOptionRows(m_width, m_height);

    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png")) {
        bar->setContentSize(sg::SGSize(532, bar->getContentSize().height));
        bar->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        bar->setPosition(sg::SGPoint(W / 2, 50));
        addChild(bar, 0);
    }
    sg::SGArray* bottomItems = sg::SGArray::create();
    if (sg::SGMenuItemSprite* cancel =
            captionedButton(createButton("btn_minigameblue2_left", this, kitAction(KitAction::MainMenu)),
                            "btn_text_cancelblue", sg::SGPoint(148, 40), kButtonCaptionTag)) {
        bottomItems->addObject(cancel);
    }
    if (sg::SGMenuItemSprite* launch =
            captionedButtonShownDisabled(
                createButton("btn_minigameblue2_right", this, menu_selector(KVNewGameProfile::startNewGame)),
                "btn_text_launch", sg::SGPoint(72, 40), kButtonCaptionTag)) {
        if (KVHover* hover = createHover("Launch Captain", "Start the game! Good luck, Velmorran.", "")) {
            if (m_hoverLayer != nullptr) {
                m_hoverLayer->addHover(launch, hover);
            }
        }
        bottomItems->addObject(launch);
    }
    sg::SGMenu* bottom = sg::SGMenu::createWithArray(bottomItems);
    bottom->alignItemsHorizontallyWithPadding(0);
    bottom->setAnchorPoint(sg::SGPoint(0, 0));
    bottom->setPosition(sg::SGPoint(W / 2, 50));
    bottom->setTag(kBottomMenuTag);
    addChild(bottom, 1);

    // Map 1 is the default. The stored faction is applied only when that map can be read, and
    // after it, in keeping with the rule that a faction is picked for a map; otherwise both labels
    // keep their prompts.
    KVEMapModel* defaultMap = getCoreDb()->readMap(1);
    if (defaultMap != nullptr && defaultMap->getId() != -1) {
        mapChosen(1);
        factionChosen(storedFaction);
    }
    // The two calls let the back key reach keyBackClicked and ordinary keys, Enter among them,
    // reach keyWentDown.
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

void KVNewGameProfile::buildOptionRows(int width, int height)
{
    const float x = static_cast<float>(width) / 5 - 190;
    float y = static_cast<float>(height) - 580;
    // Captures y by reference and lowers it by 80 after each box it places, so the order of the
    // calls is the order on screen. With a height of 1000 the rows stand at 420, 340, 260, 180 and
    // 100. A box that cannot be made takes no room.
    auto addRow = [&](const char* title, const char* text, bool checked) -> KVECheckbox* {
        KVECheckbox* box = createOptionCheckbox(title, text, "", "", checked, m_hoverLayer);
        if (box == nullptr) {
            return nullptr;
        }
        box->setPosition(sg::SGPoint(x, y));
        addChild(box, 6);
        y -= 80;
        return box;
    };
    // The members keep plain pointers to the boxes, which the screen owns as children.
    // startNewGame reads their ticks at launch, so nothing has to be stored when a box is clicked.
    m_luckBoosterBox = addRow("Luck Booster", "", true);
    m_starterPackBox = addRow("Captain Starter Pack", "", true);
    m_hyperwarpBox = addRow("Hyperwarp Upgrade", "", true);
    m_manualTalentsBox = addRow("Manually Assign Talents (advanced)",
                                "Do not train default Talents for starting Crew/Officers", false);
    // Built unchecked, a stored choice is ticked as a click would: its button shows it.
    if (m_manualTalentsBox != nullptr && getOptionValue(kProfileOptionManualTalents) == 1) {
        m_manualTalentsBox->flip();
    }
    // The row is offered only when at least one game is counted. Without it there is no box to
    // read, and startNewGame takes that as not skipping the intro.
    if (getCoreDb()->countGames() > 0) {
        m_skipIntroBox = addRow("Skip Intro", "Jump directly into the game without any introduction", false);
        if (m_skipIntroBox != nullptr && getOptionValue(kProfileOptionSkipIntro) == 1) {
            m_skipIntroBox->flip();
        }
    }
}

void KVNewGameProfile::setLabelText(int tag, const std::string& text)
{
    // The cast gives null both for a missing tag and for a node that is not a bitmap label, so the
    // call then does nothing.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

void KVNewGameProfile::bounce(sg::SGNode* label)
{
    if (label == nullptr) {
        return;
    }
    // The moves are relative and must add up to zero (-2, +2, -6, +6, -9, +9), or the label would
    // drift further from its place with each choice. The hops take 0.88 seconds and a 0.2 second
    // pause follows; the fade runs beside them.
    auto down = [](float seconds, float y) { return sg::SGEaseIn::create(sg::SGMoveBy::create(seconds, sg::SGPoint(0, y)), 1.0f); };
    auto up = [](float seconds, float y) { return sg::SGEaseOut::create(sg::SGMoveBy::create(seconds, sg::SGPoint(0, y)), 1.0f); };
    label->runAction(sg::SGSpawn::create(
        sg::SGSequence::create(down(0.12f, -2), up(0.12f, 2), down(0.12f, -6), up(0.12f, 6), down(0.2f, -9),
                               up(0.2f, 9), sg::SGDelayTime::create(0.2f)),
        sg::SGFadeIn::create(0.15f)));
}

void KVNewGameProfile::factionChosen(int factionId)
{
    // The id is kept even when it is 0; startNewGame refuses to launch on 0 and asks for a
    // faction.
    m_factionId = factionId;
    char text[128];
    std::snprintf(text, sizeof text, "Starting Loyalty to %s", factionName(factionId));
    setLabelText(kFactionLabelTag, text);
    if (auto* banner = dynamic_cast<sg::SGSprite*>(getChildByTag(kFactionBannerTag))) {
        // A frame the cache does not hold leaves the earlier banner showing, while the label and
        // the id still change.
        if (sg::SGSpriteFrame* frame =
                sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(factionBannerImage(factionId))) {
            banner->setDisplayFrame(frame);
        }
    }
    bounce(getChildByTag(kFactionLabelTag));
}

// Runs read between opening and closing the map's database, so read must take out what its caller
// needs while the file is open. Returns false after telling the player about an SQLite failure,
// whether it came from the opening or from read itself; exceptions of other types pass through to
// the caller.
bool KVNewGameProfile::readGalaxy(int mapId, const char* what, const std::function<void(CCGMapDb&)>& read)
{
    try {
        // Puts the map's database file in place when nothing stands at its name.
        CCGMapDb galaxy;
        galaxy.openDatabase(mapId, 1);
        read(galaxy);
        galaxy.closeDatabase();
        return true;
    } catch (const CppSQLite3Exception& refused) {
        // Something else at the file's name, or a file that does not open as
        // a map: told, naming it, and the screen goes on as it stood.
        sg::SGLog("The galaxy map %d could not be opened: %s", mapId, refused.what());
        playSoundEffect(24, false);
        showRefusalBox("Not opened", std::string(what) + " " + refusalwords::why(refused));
        return false;
    }
}

void KVNewGameProfile::mapChosen(int mapId)
{
    // Every check comes before the first member is changed, so a map that is refused leaves the
    // earlier map, its model and its label as they were. An id of -1 marks a row that was not
    // found.
    KVEMapModel* map = getCoreDb()->readMap(mapId);
    if (map == nullptr || map->getId() == -1) {
        playSoundEffect(24, false);
        return;
    }
    // Nothing is read here: the opening alone puts the file in place and proves that it opens,
    // before the map counts as chosen.
    if (!readGalaxy(mapId, "The galaxy map could not be chosen.", [](CCGMapDb&) {})) {
        return;
    }
    // The model and the id are set side by side because startNewGame passes both on and they must
    // mean the same map.
    setMapModel(map);
    m_mapId = mapId;
    char text[256];
    std::snprintf(text, sizeof text, "Playing on '%s'", map->getName().c_str());
    setLabelText(kMapLabelTag, text);
    bounce(getChildByTag(kMapLabelTag));
}

void KVNewGameProfile::difficultyChosen(KVNewGameDifficultyModel* model)
{
    // The model is kept first and the label then rewritten from that same model, so what is shown
    // and what startNewGame passes on agree.
    setDifficultyModel(model);
    setLabelText(kDifficultyLabelTag, profileDifficultyText(model));
    bounce(getChildByTag(kDifficultyLabelTag));
}

void KVNewGameProfile::addPicker(sg::SGNode* picker, bool switchTouchOff)
{
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    // Touches are held off while the picker is put in place. The last line of the method turns
    // them on again on every path, even for a null picker, so the screen cannot be left deaf to
    // touches.
    if (switchTouchOff) {
        touches->setDispatchEvents(false);
    }
    if (picker != nullptr) {
        // Adding it as a child gives the screen ownership; m_openPicker is a plain pointer that
        // stays good only while the picker remains a child, and closePicker clears it.
        addChild(picker, kPickerZOrder);
        m_pickerOpen = true;
        m_openPicker = picker;
        // It stands over the screen until closed, and Escape closes it alone.
        kvtop::Standing standing;
        standing.kind = kvtop::Kind::Screen;
        // Closing from outside goes through closePicker too, so the open flag, the pointer and the
        // map check are handled in one place.
        standing.close = [this] { closePicker(); };
        kvtop::stand(picker, std::move(standing));
    }
    touches->setDispatchEvents(true);
}

void KVNewGameProfile::onMapButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    KVNewGameMapList* list = KVNewGameMapList::create();
    if (list != nullptr) {
        // The delegate is set before the detail is shown, and the current map is shown before the
        // scroll, which goes to the selected row.
        list->setDelegate(this);
        list->showMapDetail(m_mapId);
        list->scrollToSelected();
    }
    addPicker(list, true);
}

void KVNewGameProfile::onFactionButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    // The factions are read out of the chosen map's own database, so there is nothing to list
    // until a map is set.
    if (m_mapId <= 0) {
        showNotice("You must first select or create a map.");
        return;
    }
    // Filled by the lambda through its reference while the database is open, and used only after
    // readGalaxy has returned true.
    sg::SGArray* factions = nullptr;
    if (!readGalaxy(m_mapId, "The galaxy map's factions could not be read.",
                    [&factions](CCGMapDb& galaxy) { factions = KVNewGameFactionList::readStartingFactions(galaxy); })) {
        return;
    }
    // The picker is given an index counted from 0 while faction ids count from 1: faction 3
    // becomes 2, and no faction, 0, becomes -1.
    addPicker(createStartingFactionPicker(this, factions, m_factionId - 1), true);
}

void KVNewGameProfile::onDifficultyButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    KVNewGameDifficultyModel* model = getDifficultyModel();
    addPicker(createDifficultyPicker(this, model != nullptr ? model->getDifficult() : 0), true);
}

void KVNewGameProfile::closePicker()
{
    // With no picker open this leaves for the main menu instead, which is how one call serves the
    // back key in both states. Callers that only mean to close a picker must test m_pickerOpen
    // first.
    if (!m_pickerOpen) {
        returnToMainMenu();
        return;
    }
    if (m_openPicker != nullptr) {
        // Taken off the standing list before it is removed from the screen, since the removal may
        // drop the last reference and destroy it.
        kvtop::leave(m_openPicker);
        m_openPicker->removeFromParentAndCleanup(true);
    }
    m_openPicker = nullptr;
    m_pickerOpen = false;
    // The current map may no longer be readable once a picker closes. Then map 1 is chosen in its
    // place, so m_mapId does not go on naming a map without a row. Map 1 is the fallback itself
    // and is not checked.
    if (m_mapId != 1) {
        KVEMapModel* map = getCoreDb()->readMap(m_mapId);
        if (map == nullptr || map->getId() == -1) {
            mapChosen(1);
        }
    }
}

void KVNewGameProfile::openMapList()
{
    // The test is needed because closePicker without an open picker would leave the screen.
    // Closing first also keeps m_openPicker from being overwritten while its picker still stands.
    if (m_pickerOpen) {
        closePicker();
    }
    KVNewGameMapList* list = KVNewGameMapList::create();
    if (list != nullptr) {
        list->setDelegate(this);
        list->showMapDetail(m_mapId);
        list->scrollToSelected();
    }
    addPicker(list, false);
}

void KVNewGameProfile::keyBackClicked()
{
    // While a modal box is up the back key belongs to the base layer; otherwise it would close the
    // picker behind the box or leave the screen.
    if (getModalTag() != 0) {
        KVLayer::keyBackClicked();
        return;
    }
    closePicker();
}

bool KVNewGameProfile::endTypingOnBack()
{
    // Returning true says the back press was used up by ending the name entry. With a picker open,
    // or no typing under way, it returns false and changes nothing.
    if (m_pickerOpen || !fieldTakesTyping()) {
        return false;
    }
    finishNameEntry();
    return true;
}

void KVNewGameProfile::setInputText(std::string text)
{
    // The finished name is passed through keptName and the label is rewritten from the result, so
    // the screen shows the name as it is kept.
    setCaptainName(keptName(text));
    writeName(getCaptainName());
}

void KVNewGameProfile::textEntryChanged()
{
    // While typing, the text is stored and shown just as entered; keptName is applied only in
    // setInputText and again at launch.
    setCaptainName(getEnteredText());
    writeName(getCaptainName());
}

void KVNewGameProfile::writeName(const std::string& text)
{
    // A name typed past what the title face holds on the field goes on in
    // the narrower face, the entry moving to the label written in it.
    moveTextFieldTo(rewriteOnRenameField(dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kNameLabelTag)), text));
}

void KVNewGameProfile::keyWentDown(int keyCode)
{
    // Enter stops here whether or not a name is being typed, so the base layer never sees it.
    // Other keys are passed on.
    if (keyCode == kProfileEnterKey) {
        if (fieldTakesTyping()) {
            finishNameEntry();
        }
        return;
    }
    KVLayer::keyWentDown(keyCode);
}

void KVNewGameProfile::onRenameButton(sg::SGObject*)
{
    playSoundEffect(78, false);
    // The button works as a switch: a second press during entry finishes the name just as Enter
    // does.
    if (isTextEntryActive()) {
        finishNameEntry();
        return;
    }
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kNameLabelTag));
    if (label != nullptr) {
        // The entry starts from the text now on the label, so the player edits the present name
        // instead of typing into an empty field.
        addActivatePrompt(kNameLabelTag, label, label->getString());
    }
}

void KVNewGameProfile::finishNameEntry()
{
    // The entered text is read first, while the field is still active. Then the prompt's frame and
    // cursor go, and the tag -1 leaves no field active.
    setInputText(getEnteredText());
    removeChildByTag(kPromptFrameTag, true);
    removeChildByTag(kPromptCursorTag, true);
    activateTextFieldWithTag(-1);
}

void KVNewGameProfile::addStartingTraits(int gameCharacterId, KVEMapZoneModel* ratings)
{
    // m_gameDb is set only while the start is running, by the save observer in startNewGame; at
    // any other time the call writes nothing.
    if (m_gameDb != nullptr) {
        KVNewGameStart::writeStartingTraits(m_gameDb, gameCharacterId, ratings);
    }
}

void KVNewGameProfile::startNewGame(sg::SGObject*)
{
    playSoundEffect(1, false);
    // Refusals come before anything is written: first the map, then the faction, each with its own
    // notice. A missing captain ends the call without one.
    if (m_mapId <= 0) {
        showNotice("No map selected. Select map to continue.");
        return;
    }
    if (m_factionId == 0) {
        showNotice("No Faction selected. Declare your loyalty to continue.");
        return;
    }
    if (m_newCharacter == nullptr) {
        return;
    }
    KVNewGameDifficultyModel* difficulty = getDifficultyModel();
    {
        // Sent before the start is attempted, so a start that then fails has been reported as
        // well.
        NativeInterface analytics;
        analytics.trackPageView("qv_event_newgame", m_factionId, difficulty != nullptr ? difficulty->getDifficult() : 0,
                                m_mapId, m_newCharacter->getProfessionId());
    }
    // A typed name counts even before the entry is finished.
    if (isTextEntryActive()) {
        setCaptainName(getEnteredText());
    }

    KVNewGameStartChoices choices;
    choices.mapId = m_mapId;
    choices.mapModel = m_mapModel;
    choices.factionId = m_factionId;
    choices.difficulty = difficulty;
    // Cleaned here too, because the name may have come straight from the entry field without
    // passing through finishNameEntry.
    choices.captainName = keptName(getCaptainName());
    if (m_appearance != nullptr) {
        // The look chosen on the appearance layer.
        setHeadId(m_appearance->getHeadId());
        // The setters must run before getAppearanceKey below, which returns the key set here and
        // falls back to one built from these ids only if that key is empty.
        setOutfitId(m_appearance->getOutfitId());
        setAccessoryId(m_appearance->getAccessoryId());
        setAppearanceKey(m_appearance->getAppearanceKey());
    }
    choices.appearanceKey = getAppearanceKey();
    choices.professionConfig = m_professionConfig;
    choices.headId = m_headId;
    choices.outfitId = m_outfitId;
    choices.accessoryId = m_accessoryId;
    // A box that was never made counts as unticked, here and in the four lines that follow.
    choices.starterPack = m_starterPackBox != nullptr && m_starterPackBox->isChecked();
    choices.hyperwarp = m_hyperwarpBox != nullptr && m_hyperwarpBox->isChecked();
    choices.luckBooster = m_luckBoosterBox != nullptr && m_luckBoosterBox->isChecked();
    choices.manualTalents = m_manualTalentsBox != nullptr && m_manualTalentsBox->isChecked();
    choices.skipIntro = m_skipIntroBox != nullptr && m_skipIntroBox->isChecked();
    choices.captain = m_newCharacter;

    KVNewGameStart start(getCoreDb(), getDataDb(), this, choices);
    // Both callbacks are needed together: the trait writer ignores the save it is handed and goes
    // through addStartingTraits, which writes to the m_gameDb set by this observer. They capture
    // this, which is sound because start is a local and ends before the screen does.
    start.setSaveObserver([this](CCGGameDb* save) { setGameDb(save); });
    start.setTraitWriter([this](CCGGameDb*, int characterId, KVEMapZoneModel* ratings) {
        addStartingTraits(characterId, ratings);
    });
    if (m_startStepHook) {
        start.setStepHook(m_startStepHook);
    }
    const KVNewGameStart::Outcome outcome = start.run();
    // Cleared on success and failure alike, so no pointer to the save is kept once run has
    // returned.
    setGameDb(nullptr);
    if (!outcome.started) {
        // A start refused by a rule gets a short passing notice; any other failure gets the box.
        // Either way the screen stays as it was and the player can change something and launch
        // again.
        if (outcome.byRule) {
            showNotice(outcome.message);
        } else {
            // A failure names its file and reason, longer than a passing
            // notice can be read in: a box to close.
            playSoundEffect(24, false);
            showModalBox(kNotCreatedTag, {"", "", "btn_continue"}, "Not created", outcome.message, "", this);
        }
        return;
    }
    // Kept for modalBoxClosed, which has only the box's tag to go by and needs the id to enter the
    // game.
    m_startedGameId = outcome.gameId;
    // Held from here, as a saved captain is at his launch: one the lock file
    // cannot hold is told before the play starts, and the box's Continue
    // launches him (he was launched untold).
    if (captainhold::holdCaptainInPlay(outcome.gameId) == captainhold::Take::NoLock &&
        !captainhold::playHoldTrouble().empty()) {
        playSoundEffect(24, false);
        showModalBox(kNotHeldTag, {"", "", "btn_continue"}, captainhold::kLaunchNotHeldTitle,
                     captainhold::launchNotHeldNotice(), "", this);
        // The game exists but is not entered yet; modalBoxClosed goes on from here. If there is no
        // lock but also no trouble text to show, the box is skipped and the launch goes straight
        // ahead.
        return;
    }
    // Input goes off before the change of scene, so a second press on launch cannot create another
    // game meanwhile.
    setInputEnabled(false);
    enterGameOnRegionMap(outcome.gameId);
}

void KVNewGameProfile::modalBoxClosed(int tag, int)
{
    // Only the box about the lock leads into the game, whichever button closed it. Closing the box
    // about a failed creation does nothing here and leaves the player on this screen.
    if (tag == kNotHeldTag && m_startedGameId > 0) {
        setInputEnabled(false);
        enterGameOnRegionMap(m_startedGameId);
    }
}
