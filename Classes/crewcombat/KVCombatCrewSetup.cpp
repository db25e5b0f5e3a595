// Building the crew-combat scene: the field, header, footer, buttons, talent
// grid and pager, the log panel, the hover layer and the key bindings; then
// the combatants and the opening steps.

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "crewcombat/KVCombatCrew.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KVEOptionModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVLogTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVVisualRandom.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVSpineManager.h"

namespace {

constexpr int kCrewBarkContext = 17;
constexpr int kCrewSceneStartSound = 4;
constexpr int kCrewKeyGroup = 2;
// Action numbers under which readKeyBindings files the key names. The footer's two buttons look up
// their shortcut text by them, so they must match the option keys of the bindings group.
constexpr int kCrewShipStatusAction = 6032;
constexpr int kCrewLogAction = 6033;
constexpr float kCrewFooterMaxWidth = 1750.0f;

// An action with no binding gives an empty string, and its button then gets an empty shortcut
// text. Using find keeps the lookup from adding an entry to the map.
std::string crewKeyName(const std::map<int, std::string>& names, int action)
{
    auto found = names.find(action);
    return found != names.end() ? found->second : std::string();
}

}  // namespace

// The order of the calls matters. The hover layer comes before the buttons that are given it,
// buildHeaderAndFooter sets footerSize before the grid and the surrender button are placed by it,
// and both figure dictionaries exist before loadCombatants runs. False is returned only when the
// base layer fails to start; the null checks further down leave out just the part concerned.
bool KVCombatCrew::init(KVCombatDelegate* delegate, KVRegionMap* host)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    // The blood splashes draw from the visuals' own generator, seeded here
    // from the rules': a splash comes with a figure's animation event, whose
    // moment among the steps depends on how the frames fall, so a draw from
    // the rules' generator would move the fight's later rolls. The blasts,
    // the hit sparks' spots and the idle phases are drawn in the steps, a
    // fixed number each, and stay on the rules' generator.
    setVisualRandomState(getRandomState());
    // The size is cut to whole units, and the layout halves it as an integer: a width of 1365 puts
    // the centre at 682.
    const sg::SGSize size = getContentSize();
    sceneWidth = static_cast<int>(size.width);
    sceneHeight = static_cast<int>(size.height);
    combatDelegate = delegate;
    // Without a host none of these is set here, which is why the code below tests the databases
    // for null before using them.
    if (host != nullptr) {
        setCoreDb(host->getCoreDb());
        setDataDb(host->getStaticData());
        setGameDb(host->getGameDb());
        setActiveGame(host->getActiveGame());
        setGameData(host->getGameData());
    }
    setRegionMap(host);
    mapHost = host;

    // The fight's frames: the combat sheet's buttons and panels and the crew
    // fight's own effects.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/combatbatch.plist");
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewcombatbatch.plist");
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);
    retainMember(autoTalents, sg::SGArray::create());
    retainMember(spineManager, KVSpineManager::create());
    // Made here but added to the scene after buildHeaderAndFooter. The bark box, the log panel and
    // the footer are hung on it before that, so it has to exist before they are built.
    overlayLayer = sg::SGLayer::create();

    batchNode = sg::SGSpriteBatchNode::create("sheets/crewcombatbatch.png", 29);
    if (batchNode != nullptr) {
        addChild(batchNode, 19);
    }
    // The maker returns the box itself and passes its node out through boxNode. The node is what
    // goes on the overlay, and a null one is left off.
    sg::SGNode* boxNode = nullptr;
    barkBox = KVHudBarkBox::make(kCrewBarkContext, mapHost, &boxNode);
    if (boxNode != nullptr) {
        overlayLayer->addChild(boxNode, 102);
    }
    // Places stand closer together in scenes narrower than 1870. The height of a place is 1.72
    // times its width, cut to a whole number: 200 gives 344, and 220 gives 378 from 378.4.
    const float spacing = sceneWidth < 1870 ? 200.0f : 220.0f;
    slotSpacing = sg::SGPoint(spacing, static_cast<float>(static_cast<int>(spacing * 1.72f)));
    // The same number as the footer's height in buildHeaderAndFooter, so the two should change
    // together. It has to be set before buildField, which puts the backdrop at 211 + 175 = 386.
    rowBaseY = 211;

    buildField();
    buildHeaderAndFooter();
    addChild(overlayLayer, 19);
    buildGridAndPager();

    // One dictionary for each side, keyed by slot from 0 to 3. Later steps look figures up here
    // and take a missing key as an empty place.
    retainMember(enemyFigures, sg::SGDictionary::create());
    retainMember(playerFigures, sg::SGDictionary::create());
    // The fighters take their places in the save as a step of their own.
    if (CCGGameDb* db = getGameDb(); db != nullptr && db->getDb() != nullptr) {
        gamedb::runUnderSavepoint(*db->getDb(), "crew_fight_setup", [this] { loadCombatants(); });
    } else {
        loadCombatants();
    }
    // The selectors over the eight places and the marker under the acting
    // figure.
    buildSelectors();
    retainMember(particlePool, sg::SGDictionary::create());

    const float W = static_cast<float>(sceneWidth);
    const float H = static_cast<float>(sceneHeight);
    // Half the width of the talent grid's area, which is the footer less 400. With a 1750 footer
    // in a 1920 scene it is 675, and the surrender button lands at 960 - 675 - 135 = 150. The
    // footer and grid methods work out the same value for themselves, so a change here has to be
    // made there too.
    const int G = static_cast<int>((footerSize.width - 400.0f) / 2.0f);
    const float footerHeight = footerSize.height;
    if (sg::SGMenuItemSprite* surrender =
            createButtonWithHover("btn_escape", this, menu_selector(KVCombatCrew::openSurrender), hoverLayer,
                                  "Surrender",
                                  "End combat by laying down weapons and submitting to the enemy. Unless we have "
                                  "positive Reputation, we should expect full casualties.",
                                  "")) {
        sg::SGMenu* menu = sg::SGMenu::create(surrender, nullptr);
        menu->alignItemsHorizontally();
        menu->setPosition(sg::SGPoint(static_cast<float>(sceneWidth / 2 - G) - 135.0f, footerHeight - 66.0f));
        overlayLayer->addChild(menu);
    }
    if (turnBanner == nullptr) {
        turnBanner = CCGTextWriterWidget::create(sg::SGPoint(W, H), 0);
        if (turnBanner != nullptr) {
            turnBanner->setPosition(sg::SGPoint(static_cast<float>(sceneWidth / 2), H - 19.0f));
            turnBanner->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
            // Keeps the widget in the scene after its text is finished, since turnBanner goes on
            // pointing at it.
            turnBanner->setRemovedWhenDone(false);
            turnBanner->setScale(1.2f);
            addChild(turnBanner);
        }
    }
    if (turnBanner != nullptr) {
        // A fight with no pending record counts as turn 1; a resumed one shows its stored turn.
        const int turn = pendingCombat() != nullptr ? pendingCombat()->getCombatTurn() : 1;
        turnBanner->writeText("Turn " + std::to_string(turn));
    }
    // The steps are queued last, when the figures, the grid and the banner have been set up.
    queueOpeningSteps();
    playSoundEffect(kCrewSceneStartSound, false);
    return true;
}

void KVCombatCrew::buildField()
{
    const float W = static_cast<float>(sceneWidth);
    const float H = static_cast<float>(sceneHeight);
    if (sg::SGSprite* grid = createTiledSprite(W, H, "tiles/scene_bg_grid.png")) {
        grid->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        grid->setPosition(sg::SGPoint(0.0f, 0.0f));
        addChild(grid, -1);
    }
    if (sg::SGSprite* backdrop = sg::SGSprite::create("planets/crewcombat_bg_1.jpg")) {
        backdrop->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        backdrop->setPosition(sg::SGPoint(0.0f, static_cast<float>(rowBaseY + 175)));
        const float width = backdrop->getContentSize().width;
        // The image is scaled to the scene's width with its proportions kept: one 960 wide in a
        // 1920 scene gets 2. The test keeps an image that reports no width from causing a division
        // by zero.
        if (width > 0.0f) {
            backdrop->setScale(W / width);
        }
        addChild(backdrop);
    }
    retainMember(logLines, sg::SGArray::create());
    retainMember(logLabels, sg::SGArray::create());
    retainMember(spareLogLines, sg::SGDictionary::create());
    logEntries.clear();
    // The panel covers the right quarter of the scene plus 30. In a 1920 scene it is 510 wide with
    // its left edge at 1410, while the log layer starts at 1425, so the lines begin 15 inside the
    // panel. Both start hidden.
    if (sg::extension::SGScale9Sprite* background =
            sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png")) {
        background->setContentSize(sg::SGSize(W * 0.25f + 30.0f, H));
        background->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
        background->setPosition(sg::SGPoint(W, H));
        background->setTag(kLogBackgroundTag);
        background->setOpacity(202);
        background->setVisible(false);
        overlayLayer->addChild(background, 20);
    }
    logLayer = sg::SGLayer::create();
    // A layer normally ignores its anchor when placed. Turning that off and anchoring at the top
    // left makes the position mean the top edge, so the log keeps its top at H when its height
    // changes.
    logLayer->ignoreAnchorPointForPosition(false);
    logLayer->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
    logLayer->setContentSize(sg::SGSize(0.0f, 0.0f));
    logLayer->setPosition(sg::SGPoint(W * 0.75f - 15.0f, H));
    logLayer->setVisible(false);
    overlayLayer->addChild(logLayer, 20);
    logHeight = 0;
}

void KVCombatCrew::buildHeaderAndFooter()
{
    const float W = static_cast<float>(sceneWidth);
    const float H = static_cast<float>(sceneHeight);
    if (sg::SGSprite* header = sg::SGSprite::createWithSpriteFrameName("ui_combat_header.png")) {
        header->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        header->setPosition(sg::SGPoint(static_cast<float>(sceneWidth / 2), H));
        // The turn banner, on the scene under this layer, is written below it.
        overlayLayer->addChild(header);
    }
    // Set before the image is tried, so that the later layout has a usable size even when the
    // footer's frame can't be found. With the image, its real size replaces this.
    footerSize = sg::SGSize(W, 211.0f);
    // The inset marks the part of the image that stretches, a strip 10 wide starting at 566. The
    // art on either side of it keeps its shape when the footer is widened.
    if (sg::extension::SGScale9Sprite* footer = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            "ui_combat_crew_footer.png", sg::SGRect(566.0f, 0.0f, 10.0f, 211.0f))) {
        footer->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        sg::SGSize own = footer->getContentSize();
        // The footer is widened where the scene leaves room, with at least 50 free on both sides
        // and up to the maximum: a 1920 scene offers 1820, and the footer gets 1750.
        if (W - 100.0f > own.width) {
            own.width = std::min(W - 100.0f, kCrewFooterMaxWidth);
            footer->setContentSize(own);
        }
        footer->setPosition(sg::SGPoint(static_cast<float>(sceneWidth / 2), 0.0f));
        overlayLayer->addChild(footer);
        footerSize = footer->getContentSize();
    }
    const int G = static_cast<int>((footerSize.width - 400.0f) / 2.0f);
    costLabel = createLabel("", 220.0f, -1, "fonts/font_kv2_modal_title.fnt");
    if (costLabel != nullptr) {
        // This works out to 337 from the footer's left edge whatever its width. With a 1750 footer
        // in a 1920 scene the edge is at 85 and the label at 960 - (875 - 337) = 422.
        costLabel->setPosition(sg::SGPoint(W * 0.5f - (footerSize.width * 0.5f - 337.0f), footerSize.height - 31.0f));
        costLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        costLabel->setScale(0.9f);
        overlayLayer->addChild(costLabel, 10);
    }
    // Must come before the two buttons, whose hover text takes the key names read here.
    readKeyBindings();
    sg::SGMenuItemSprite* status =
        createButtonWithHover("btn_combatstatus", this, menu_selector(KVCombatCrew::openShipStatus), hoverLayer,
                              "Ship Status", "Detailed view of ship and crew status",
                              crewKeyName(keyNames, kCrewShipStatusAction));
    sg::SGMenuItemSprite* log =
        createButtonWithHover("btn_combatlog", this, menu_selector(KVCombatCrew::toggleCombatLog), hoverLayer,
                              "View Combat Log", "Detailed blow-by-blow of every action in combat",
                              crewKeyName(keyNames, kCrewLogAction));
    // The menu takes both buttons or is not made at all. The log button stands on the left, and
    // the tag lets the menu be found again on overlayLayer.
    if (status != nullptr && log != nullptr) {
        sg::SGMenu* menu = sg::SGMenu::create(log, status, nullptr);
        menu->alignItemsHorizontallyWithPadding(5.0f);
        menu->setTag(kTopMenuTag);
        menu->setPosition(sg::SGPoint(static_cast<float>(sceneWidth / 2 - G - 104), footerSize.height - 140.0f));
        overlayLayer->addChild(menu);
    }
    if (sg::extension::SGScale9Sprite* curtain = sg::extension::SGScale9Sprite::createWithSpriteFrameName("cin_curtain.png")) {
        curtain->setContentSize(sg::SGSize(W, H));
        curtain->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        curtain->setPosition(sg::SGPoint(0.0f, 0.0f));
        overlayLayer->addChild(curtain);
    }
}

// The defaults go in first, so the group has bindings even without a core database; the stored
// options are then read into the same dictionary. Both maps are cleared before they are filled, so
// running this again does not leave old bindings behind.
void KVCombatCrew::readKeyBindings()
{
    sg::SGDictionary* options = sg::SGDictionary::create();
    KVEOptionModel::createDefaultKeyBindings(kCrewKeyGroup, options);
    if (getCoreDb() != nullptr) {
        getCoreDb()->readOptions(kCrewKeyGroup, options);
    }
    keyActions.clear();
    keyNames.clear();
    SGDICT_FOREACH(options, element)
    {
        auto* option = dynamic_cast<KVEOptionModel*>(element->getObject());
        if (option == nullptr || option->getOptionGroup() != kCrewKeyGroup) {
            continue;
        }
        // The two maps run in opposite directions: key code to action, and action to printable key
        // name. If two actions share a key code, the first map keeps the one visited last, while
        // both actions still have their key's name.
        keyActions[option->getOptionValue()] = option->getOptionKey();
        keyNames[option->getOptionKey()] = keyName(option->getOptionValue());
    }
}

void KVCombatCrew::buildGridAndPager()
{
    const float footerWidth = footerSize.width;
    const float footerHeight = footerSize.height;
    const int G = static_cast<int>((footerWidth - 400.0f) / 2.0f);
    retainMember(logLines, sg::SGArray::create());
    retainMember(gridTalents, sg::SGArray::create());
    // Zero at this point, since the array has just been made. The grid is built empty and has to
    // be reloaded once talents are put in.
    talentCount = static_cast<int>(gridTalents->count());
    // Cells are 110 wide, so a 1750 footer gives 1350 / 110 = 12 columns. A footer narrower than
    // 510 would give none, and the grid is then held at one.
    const int columns = std::max(1, static_cast<int>(footerWidth - 400.0f) / 110);
    talentGrid = KVEGridView::create(this, columns, sg::SGSize(footerWidth - 400.0f, 133.0f),
                                     sg::SGSize(110.0f, 112.0f), 2, talentCount);
    if (talentGrid != nullptr) {
        talentGrid->setDelegate(this);
        talentGrid->setPosition(sg::SGPoint(static_cast<float>(sceneWidth / 2 - G) + 45.0f, footerHeight - 196.0f));
        overlayLayer->addChild(talentGrid, 19);
        // Loaded after the delegate is set, because the grid turns to it for its cells. The offset
        // is read afterwards, so gridScrollY matches the loaded grid.
        talentGrid->reloadData();
        gridScrollY = static_cast<int>(talentGrid->getContentOffset().y);
    }
    sg::SGMenuItemSprite* down = createButtonWithHover("btn_table_down", this, menu_selector(KVCombatCrew::pageDown),
                                                       hoverLayer, "Page Down", "Scroll down in talents", "");
    sg::SGMenuItemSprite* up = createButtonWithHover("btn_table_up", this, menu_selector(KVCombatCrew::pageUp),
                                                     hoverLayer, "Page Up", "Scroll up in talents", "");
    // One centre shared by the arrows, the plate and the page number, which keeps them lined up:
    // 960 + 675 + 74 = 1709 across and 211 - 117 = 94 up in a 1920 scene with a 1750 footer.
    const sg::SGPoint pagerAt(static_cast<float>(sceneWidth / 2 + G) + 74.0f, footerHeight - 117.0f);
    if (down != nullptr && up != nullptr) {
        pagerMenu = sg::SGMenu::create(up, down, nullptr);
        pagerMenu->alignItemsVerticallyWithPadding(32.0f);
        pagerMenu->setPosition(pagerAt);
        overlayLayer->addChild(pagerMenu);
    }
    if (sg::SGSprite* pager = sg::SGSprite::createWithSpriteFrameName("btn_table_pager.png")) {
        pager->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        pager->setPosition(pagerAt);
        overlayLayer->addChild(pager);
    }
    pageLabel = createLabel("1/1", 100.0f, -1, "fonts/font_kv2_modal_title.fnt");
    if (pageLabel != nullptr) {
        pageLabel->setScale(0.8f);
        pageLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        pageLabel->setPosition(pagerAt);
        pageLabel->setVisible(false);
        overlayLayer->addChild(pageLabel, 5);
    }
}

void KVCombatCrew::queueOpeningSteps()
{
    CombatCrewStep next;
    next.type = STEP_NEXT_ACTOR;
    pushStep(next);
    KVEGameCombatPendingModel* pending = pendingCombat();
    // The story block is queued on the first turn and only while it is not marked as played, so a
    // fight resumed on turn 3 goes without it. The block's id travels in the step's mode field.
    if (pending != nullptr && pending->getPreBlockId() != 0 && pending->getCombatTurn() == 1 &&
        pending->getPreBlockPlayed() == 0) {
        CombatCrewStep block;
        block.type = STEP_STORY_BLOCK;
        block.mode = pending->getPreBlockId();
        pushStep(block);
    }
}
