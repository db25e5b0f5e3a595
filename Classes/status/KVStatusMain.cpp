/*
 * Runs the ship status scene on top of a region map whose data and ship figure it borrows. init
 * builds the lasting parts, while buildShipPanel rebuilds the ship's figures when panelDirty is
 * set. redrawPanelFromSave sets that flag when the save's stamp differs from the one last drawn,
 * and refreshShipStatus sets it for screens opened from here. Lists open as overlays inside the
 * scene, and other screens are pushed over it or replace it. The flags overlayOpen and
 * renameActive decide which keys count, so a path that sets one must also see it cleared. A new
 * ship name goes to the save first and then to the model and the labels.
 */
#include "status/KVStatusMain.h"
#include "panels/KVPanels.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/FigureRows.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ships.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGTextureCache.h"
#include "rules/KVKeptName.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusCaptainsLog.h"
#include "status/KVStatusCraftCrewSelect.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"

namespace {

constexpr float kStatusPushFade = 0.18f;
constexpr float kStatusPopFade = 0.17f;
constexpr int kStatusBarkContext = 6;
constexpr const char* kStatusTitle = "Ship Status";
// Mission items of these types ride in the passenger cabins and the cells.
constexpr int kPassengerItemType = 2;
constexpr int kPrisonerItemType = 3;

std::string statusText(const char* format, int a)
{
    // Text longer than 511 characters is cut, and the result is still terminated. The format has
    // to take exactly the arguments of the overload it is used with: "Hull Max Crew: %d" with 24
    // gives "Hull Max Crew: 24".
    char text[512];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// Serves the skill lines, whose formats take two numbers: "Command: %d [%d]" with 12 and 17 gives
// "Command: 12 [17]".
std::string statusText(const char* format, int a, int b)
{
    char text[512];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The argument must not be null, since it is printed with %s.
std::string statusText(const char* format, const char* a)
{
    char text[512];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// One bar that sets the crew's skill against what the ship asks for. The prefix ends in an open
// bracket, as in "Pilot (", because addProgressBar writes the figures after it.
struct StatusSkillBar {
    const char* prefix;
    // Base tag of the bar. The fill is looked up at this number plus 3, so two bars must not have
    // tags close together.
    int tag;
    // Distance in points below y0, the top of the panel columns. The bars go from 150 to 270 in
    // steps of 30.
    int dy;
    // Used twice for a bar: to read the crew's skill and to pick the ship's demand in
    // shipRequirement. It must be one of the kSk numbers.
    int skill;
    const char* title;
    const char* body;
    const char* fourth;
};

// One line of text for a skill that the ship itself makes no demand on. It shows the crew's total
// and the total with the officers' bonus.
struct StatusSkillLine {
    // Must hold exactly two %d: first the crew alone, then crew and officers together.
    const char* format;
    int tag;
    // Picks the column. With x1 at 800, left lines start at x 1300 and right ones at 1530.
    bool right;
    int dy;
    int skill;
    const char* title;
    const char* body;
    const char* fourth;
};

// Skill numbers of the crew's skill list (light firearms 1 .. explorer 17),
// which KVEJobModel::getSkill reads: pilot and ship operations come before
// gunnery there, unlike the job table's columns.
constexpr int kSkTactics = 5;
constexpr int kSkStealth = 6;
constexpr int kSkPilot = 7;
constexpr int kSkShipOps = 8;
constexpr int kSkGunnery = 9;
constexpr int kSkRepair = 10;
constexpr int kSkElectronics = 11;
constexpr int kSkNavigation = 12;
constexpr int kSkDoctor = 13;
constexpr int kSkCommand = 14;
constexpr int kSkNegotiate = 15;
constexpr int kSkIntimidate = 16;
constexpr int kSkExplorer = 17;

// Gives the maximum of a skill bar. A skill added to kStatusSkillBars needs a case here as well,
// or its bar is drawn against 0, as it also is when the ship has no summary.
int shipRequirement(KVEShipComponentModel* summary, int skill)
{
    if (summary == nullptr) {
        return 0;
    }
    switch (skill) {
    case kSkPilot: return summary->getSkPilot();
    case kSkShipOps: return summary->getSkShipOps();
    case kSkGunnery: return summary->getSkGunnery();
    case kSkElectronics: return summary->getSkElectronics();
    case kSkNavigation: return summary->getSkNavigation();
    default: return 0;
    }
}

const StatusSkillBar kStatusSkillBars[] = {
    {"Pilot (", 22000, 150, kSkPilot, "Pilot (Crew/Ship)",
     "Your entire crew provides the Pilot skills required to control the helm of the Ship. If your Crew's Pilot "
     "skill drops below 100%, deep space travel and zone landings are more dangerous. Above 100% Pilot, you gain "
     "additional dice until you reach 200%. No additional bonuses are gained for skill above 200%.",
     "In ship combat, Pilot is used at Range 1, 2 or 3 as strong dice for Attacking and attempting to change range. "
     "Pilot is used as strong dice for Defending unless Electronics is higher, in which case it is used as standard "
     "dice. In combat, you only get dice up to 100% Pilot."},
    {"Ship Ops (", 23000, 180, kSkShipOps, "Operations (Crew/Ship)",
     "Your entire crew provides the Ship Op skills required to power the Ship's Void Reactor. If your Crew's Ops "
     "skill drops below 100%, deep space travel is more dangerous. Above 100% Ship Ops, you gain additional dice "
     "until you reach 200%. No additional bonuses are gained for skill above 200%.",
     ""},
    {"Gunnery (", 24000, 210, kSkGunnery, "Gunnery (Crew/Ship)",
     "Your entire crew provides the Gunnery skills required to control the weapons of the Ship. If your Crew's "
     "Gunnery skill drops below 100%, the ship will be ineffective in combat. Above 100% Gunnery, you gain "
     "additional dice until you reach 200%. No additional bonuses are gained for skill above 200%.",
     "In ship combat, Gunnery is used as standard dice for Attacking. In combat, you only get dice up to 100% "
     "Gunnery."},
    {"Electronics (", 25000, 240, kSkElectronics, "Engineering (Crew/Ship)",
     "Your entire crew provides the Electronics skills required to control the systems of the Ship. If your Crew's "
     "Electronics skill drops below 100%, deep space travel and ship combat will be more dangerous. Above 100% "
     "Electronics, you gain additional dice until you reach 200%. No additional bonuses are gained for skill above "
     "200%.",
     "In ship combat, Electronics is used as standard dice for attempting to escape and changing range. Electronics "
     "is used as strong dice for Defending unless Pilot is higher, in which case it is used as standard dice. In "
     "combat, you only get dice up to 100% Electronics."},
    {"Navigation (", 26000, 270, kSkNavigation, "Navigation (Crew/Ship)",
     "Your entire crew provides the Navigation skills required to control the course of the Ship. If your Crew's "
     "Navigation skill drops below 100%, deep space travel and hyperwarp jumps will be more dangerous. Above 100% "
     "Navigation, you gain additional dice until you reach 200%. No additional bonuses are gained for skill above "
     "200%.",
     "In ship combat, Navigation is used at Range 4 or 5 as strong dice for Attacking, attempting to escape and "
     "changing range. In combat, you only get dice up to 100% Navigation."},
};

// Two columns of four: the left and right entries share the heights 320 to 410, so a new line
// needs a pair of column and height that is still free.
const StatusSkillLine kStatusSkillLines[] = {
    {"Command: %d [%d]", 7156, false, 320, kSkCommand, "Command Skill [+Officer Bonus]",
     "Your entire crew's Command skill is used in deep space travel, ship combat, orbit and on missions. The final "
     "value shown in brackets is your crew and officers' total.",
     "In ship combat, Command is used as standard dice for Defense, attempting to escape and in boarding assaults."},
    {"Doctor: %d [%d]", 7159, false, 350, kSkDoctor, "Doctor Skill [+Officer Bonus]",
     "Your entire crew's Doctor skill is used in deep space travel, while exploring and in crew combat. The final "
     "value shown in brackets is your crew and officers' total.",
     ""},
    {"Explore: %d [%d]", 7161, false, 380, kSkExplorer, "Explore Skill [+Officer Bonus]",
     "Your entire crew's Explorer skill is used while exploring, doing missions and dealing with Xenos and "
     "mysterious events. The final value shown in brackets is your crew and officers' total.",
     ""},
    {"Intimidate: %d [%d]", 7158, false, 410, kSkIntimidate, "Intimidate Skill [+Officer Bonus]",
     "Your entire crew's Intimidate skill is used in deep space travel, in crew combat and on missions. The final "
     "value shown in brackets is your crew and officers' total.",
     ""},
    {"Negotiate: %d [%d]", 7157, true, 320, kSkNegotiate, "Negotiate Skill [+Officer Bonus]",
     "Your entire crew's Negotiate skill is used on missions, during mutiny and at zone Exchanges. The final value "
     "shown in brackets is your crew and officers' total.",
     ""},
    {"Repair: %d [%d]", 7154, true, 350, kSkRepair, "Repair Skill [+Officer Bonus]",
     "Your entire crew's Repair Skill is used in deep space travel, ship combat and at zone Starports. The final "
     "value shown in brackets is your crew and officers' total.",
     ""},
    {"Stealth: %d [%d]", 7162, true, 380, kSkStealth, "Stealth Skill [+Officer Bonus]",
     "Your entire crew's Stealth skill is used in crew combat, while exploring and on missions. The final value "
     "shown in brackets is your crew and officers' total.",
     ""},
    {"Tactics: %d [%d]", 7155, true, 410, kSkTactics, "Tactics Skill [+Officer Bonus]",
     "Your entire crew's Tactics skill is used in deep space travel, ship combat, crew combat and on missions. The "
     "final value shown in brackets is your crew and officers' total.",
     "In ship combat, Tactics is used as standard dice for Attacking, changing range (except escape) and in "
     "boarding assaults."},
};

// Whether the books hold work (a mission or an objective), which the hex
// menu's Current Missions mark shows.
bool missionsOnTheBooks(CCGGameDb* db)
{
    // The objectives are counted only when there is no mission. Without a database the answer is
    // false.
    return db != nullptr && (gamedb::countGameMissions(*db) > 0 || gamedb::countQuestLog2(*db) > 0);
}

}  // namespace

// ---- Making the scene ----

KVStatusShipDeckComponentListCell* KVStatusShipDeckComponentListCell::create()
{
    // The cell starts without content. tableCellAtIndex fills it when the table asks for a row.
    auto* cell = new KVStatusShipDeckComponentListCell();
    cell->init();
    cell->autorelease();
    return cell;
}

void KVStatusMain::registerMaker()
{
    KVStatusScreens::setMaker(KVStatusScreens::Screen::ShipStatus,
                              [](KVRegionMap* map) -> sg::SGNode* { return KVStatusMain::create(0, map); });
    // The starport's craft hangar opens the pilots' screen without a ship
    // status to tell.
    KVStatusScreens::setMaker(KVStatusScreens::Screen::SmallCraftStatus, [](KVRegionMap* map) -> sg::SGNode* {
        return KVStatusCraftCrewSelect::create(nullptr, map);
    });
}

// Returns null when init refuses, for example for a map without an open game or a ship figure, so
// callers have to check. The flag has no effect, since init ignores it.
KVStatusMain* KVStatusMain::create(int flag, KVRegionMap* regionMap)
{
    auto* status = new KVStatusMain();
    if (status->init(flag, regionMap)) {
        status->autorelease();
        return status;
    }
    delete status;
    return nullptr;
}

KVStatusMain::~KVStatusMain()
{
    // Gives back the reference taken in init or, after a switch to the list, in
    // toggleComponentView.
    if (compartments != nullptr) {
        compartments->release();
    }
    // The flag is cleared while the map is still held. The release below may be the map's last,
    // and writing to it afterwards would touch freed memory.
    if (regionMap != nullptr) {
        regionMap->statusScreenOpen = false;
    }
    if (regionMapObject != nullptr) {
        regionMapObject->release();
    }
    // The match is by text, so it is not limited to the pictures this scene loaded.
    sg::SGTextureCache::sharedTextureCache()->removeTexturesContaining("ships/");
}

bool KVStatusMain::init(int, KVRegionMap* map)
{
    // The base layer is initialised last in this chain, so a missing map, database or figure is
    // refused before anything has been built or retained.
    if (map == nullptr || map->getGameDb() == nullptr || map->getShipFigure() == nullptr || !KVLayer::init()) {
        return false;
    }
    // The ship's name as typed in the rename entry.
    setMaxTextLength(kNameLengthLimit);
    // Has to come before combatPending and the HUD, which already read through getGameDb and
    // getGameData.
    borrowFrom(map, map->getStaticData());
    regionMap = map;
    // The map may also be a counted object. If so, it is retained here to outlive this scene, and
    // the destructor releases it through the same pointer.
    regionMapObject = dynamic_cast<sg::SGObject*>(map);
    if (regionMapObject != nullptr) {
        regionMapObject->retain();
    }
    // Tells the map that this scene exists. The destructor takes it back, so the flag holds for as
    // long as the object lives, also while another screen is pushed on top.
    map->statusScreenOpen = true;
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    const int w = layerWidth;
    const int h = layerHeight;
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("sheets/statusbatch.plist");
    frames->addSpriteFramesWithFile("sheets/tradebatch.plist");

    // Starts as an empty array, so that the first reloadData finds no rows. The rows are read from
    // the save when the player switches to the list.
    compartments = sg::SGArray::create();
    compartments->retain();
    compartmentCount = 0;
    // Made early because the tabs, the grid and the ship panel below all register hovers, and
    // addHover uses the layer without a null check.
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);

    // The grid repeats over the screen: stretched, its squares would change
    // size with the window.
    if (sg::SGSprite* grid = createTiledSprite(size.width, size.height, "tiles/scene_bg_grid.png")) {
        grid->setAnchorPoint(sg::SGPoint(0, 0));
        grid->setPosition(sg::SGPoint(0, 0));
        addChild(grid, -1);
    }

    // A combat waiting in the save switches off the first and third of the three buttons. The
    // third, the return to orbit, also needs the map to allow it. keyDown makes the same combat
    // check for action 6044.
    const bool pending = combatPending();
    addMainMenuTrio(!pending, true, !pending && map->canReturnToOrbit(), nullptr,
                    menu_selector(KVStatusMain::onBack), kitAction(KitAction::ReturnToOrbit), map->keyLabels());

    // mainLayer collects what an overlay hides in one step. toggleLayer is separate and is not
    // hidden with it.
    mainLayer = sg::SGLayer::create();
    addChild(mainLayer, 25);
    toggleLayer = sg::SGLayer::create();
    addChild(toggleLayer, 5);

    KVMapShipSprite* figure = map->getShipFigure();
    // The header's Local Reputation is the quadrant owner's, as on the map
    // under this screen.
    const int faction = map->localFactionId();
    hud = KVRegionMapHudEverywhere::create();
    hud->setDelegate(map);
    hud->setOverlayDelegate(this);
    // The ship panel's figures (berths, pools, passengers) follow the save
    // with the bar's.
    hud->setSaveRedraw([this] { redrawPanelFromSave(); });
    KVERegionModel* region = map->getRegion();
    const int left = hud->buildHeader(6, currentTurn(), hud->reputationWith(faction),
                                      region != nullptr ? region->getMinLevel() + region->getMaxLevel() : 0, faction,
                                      kStatusTitle);
    // Needs the value that buildHeader returned, so the header has to be built first.
    hud->buildWarnings(left);
    hud->buildFooter(KVRegionMapHudEverywhere::kHostReplaces, getGameData() != nullptr ? getGameData()->getMoney() : 0);
    mainLayer->addChild(hud, 23);

    // The ship picture is measured here so the advice box sits below it.
    KVEShipTypeModel* type = figure->getShipType();
    sg::SGSprite* measure = type != nullptr ? sg::SGSprite::create(type->getTopImagePath().c_str()) : nullptr;
    // The picture is drawn at half size with 40 points to spare, and 350 is the least room. A
    // picture 900 high takes 450 plus 40, so 490; one 500 high would take 290 and gets 350.
    shipImageExtent = std::max(350, measure != nullptr ? static_cast<int>(measure->getContentSize().height * 0.5f + 40)
                                                       : 350);

    sg::SGNode* boxNode = nullptr;
    barkBox = KVHudBarkBox::make(kStatusBarkContext, map, &boxNode);
    // Both the box and its node must exist before it is shown. consultOfficers checks for a
    // missing box as well, so the scene works without one.
    if (barkBox != nullptr && boxNode != nullptr) {
        barkBox->setOwnerPanelTop(shipImageExtent);
        barkBox->setOverlayDelegate(this);
        addChild(boxNode, 102);
    }

    hud->buildMenuPanel(menu_selector(KVStatusMain::openContactList), menu_selector(KVStatusMain::openMissionList),
                        menu_selector(KVStatusMain::openFactionList), menu_selector(KVStatusMain::openRumorList),
                        menu_selector(KVStatusMain::openZuzaAtlas), menu_selector(KVStatusMain::openGalacticMap),
                        menu_selector(KVStatusMain::openCrewManifest), menu_selector(KVStatusMain::consultOfficers),
                        missionsOnTheBooks(getGameDb()), this, map->keyLabels());

    gridLayer = sg::SGLayer::create();
    addChild(gridLayer);
    // gridLayer and hoverLayer have to exist by now, since the grid's parts go into the one and
    // their hovers into the other.
    buildDeckGrid();

    toggleButton = createSpriteWithHover("ui_hexmenu_shiplist_grid", this,
                                         menu_selector(KVStatusMain::toggleComponentView), this,
                                         "Toggle Component List and Grid",
                                         "Switch between viewing your ship's components in either grid or list format.",
                                         "");
    if (toggleButton != nullptr) {
        toggleButton->setScale(0.75f);
        sg::SGMenu* menu = sg::SGMenu::create(toggleButton, nullptr);
        menu->alignItemsHorizontally();
        menu->setPosition(sg::SGPoint(423.0f, static_cast<float>(h - 84)));
        toggleLayer->addChild(menu, 21);
    }

    buildTabs(w);
    buildShipPanel();

    // Set before the table is made, because cellSizeForTable answers from these two fields.
    listCellWidth = 800;
    listCellHeight = 224;
    // The list takes the window's height less 204: 876 points in a window 1080 high. It stays
    // hidden behind the grid view until toggleComponentView shows it.
    listTable = createTableView(this, sg::SGSize(800.0f, static_cast<float>(h - 204)), this);
    listTable->setPosition(sg::SGPoint(5.0f, 94.0f));
    listTable->setVisible(false);
    addChild(listTable, 1);
    listTable->reloadData();
    // The container's y right after a reload is where the list shows its first row. scrollByKey
    // measures from it, so it has to be read again after a reload that changes the rows.
    listTopOffsetY = static_cast<int>(listTable->getContainer()->getPosition().y);
    return true;
}

void KVStatusMain::buildTabs(int w)
{
    // From the game's narrowest window (1600 points) up, the tabs and their
    // box stand between the HUD's two rows of hex buttons.
    if (auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table6_centerbox.png")) {
        // The box is 416 wide, so it ends 208 points to either side of the middle. The bars below
        // start at exactly that distance.
        box->setContentSize(sg::SGSize(416.0f, box->getContentSize().height));
        box->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        box->setPosition(sg::SGPoint(static_cast<float>(w / 2), 90.0f));
        mainLayer->addChild(box, 1);
    }
    // Draws the two bars beside the box, side 0 to the right. At a width of 1600 the box spans 592
    // to 1008, and the bars are 532 long, from 60 to 592 and from 1008 to 1540.
    for (int side = 0; side < 2; ++side) {
        auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table6_header.png",
                                                                              sg::SGRect(184, 33, 6, 10));
        if (bar == nullptr) {
            continue;
        }
        // The lower limit of 0 keeps the length from going negative in a window narrower than 536.
        bar->setContentSize(sg::SGSize(static_cast<float>(std::max(w / 2 - 268, 0)), bar->getContentSize().height));
        bar->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
        bar->setScaleY(-1.0f);
        // The anchor is the bar's right edge, so mirroring it in x makes the right-hand bar run to
        // the right from its position.
        if (side == 0) {
            bar->setScaleX(-1.0f);
            bar->setPosition(sg::SGPoint(static_cast<float>(w / 2 + 208), 94.0f));
        } else {
            bar->setPosition(sg::SGPoint(static_cast<float>(w / 2 - 208), 94.0f));
        }
        mainLayer->addChild(bar, 1);
    }
    craftTab = createSpriteWithHover("ui_table6_tab_craft_normal", this, menu_selector(KVStatusMain::openActiveCraft),
                                     this, "Active Craft", "Examine and configure this ship's small craft.", "");
    dryDockTab = createSpriteWithHover("ui_table6_tab_drydock_normal", this, menu_selector(KVStatusMain::openDryDock),
                                       this, "Dry Docked Ships",
                                       "Examine and locate ships that we have stored in starports across the galaxy.",
                                       "");
    // 6012 is the action that keyDown sends to openCaptainsLog, so the hover names the key the
    // player has bound to it.
    logTab = createSpriteWithHover("ui_table6_tab_clog_normal", this, menu_selector(KVStatusMain::openCaptainsLog),
                                   this, "Achievements, Stats, Log",
                                   "Revel in your victories, bemoan your losses, count your credits and score",
                                   regionMap->keyLabel(6012));
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    // A tab whose picture could not be made is left out, and the alignment closes the gap.
    // craftTab may therefore be null, which buildShipPanel checks before marking it.
    for (sg::SGMenuItemSprite* tab : {craftTab, dryDockTab, logTab}) {
        if (tab != nullptr) {
            menu->addChild(tab);
        }
    }
    menu->alignItemsHorizontallyWithPadding(0.0f);
    menu->setPosition(sg::SGPoint(static_cast<float>(w / 2), 62.0f));
    mainLayer->addChild(menu, 21);
}

void KVStatusMain::onEnter()
{
    KVLayer::onEnter();
    // Returning from a pushed screen comes through here. That screen may have called
    // refreshShipStatus, and this is where the panel is then rebuilt. Without that flag the call
    // does nothing.
    buildShipPanel();
}

void KVStatusMain::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // The methods that open another screen turn input off before they leave. This turns it on
    // again when the player comes back and the fade has ended.
    setInputEnabled(true);
    sceneStackLevel = static_cast<int>(sg::SGDirector::sharedDirector()->getSceneStackCount());
}

// ---- Helpers ----

int KVStatusMain::currentTurn() { return getGameData() != nullptr ? getGameData()->getTurn() : 0; }

int KVStatusMain::currentQuadrantId()
{
    // Gives 0 when the map has no current quadrant. The faction list and the atlas are opened for
    // this id.
    KVEMapQuadrantModel* quadrant = regionMap != nullptr ? regionMap->getCurrentQuadrant() : nullptr;
    return quadrant != nullptr ? quadrant->getId() : 0;
}

bool KVStatusMain::combatPending()
{
    return getGameDb() != nullptr && gamedb::countGameCombatPending(*getGameDb()) >= 1;
}

int KVStatusMain::activeShipId()
{
    // The answer is -1 when there is no figure or no ship. The queries below use it like any other
    // ship id, without a check of their own.
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : -1;
}

void KVStatusMain::addHover(sg::SGNode* trigger, const std::string& title, const std::string& body,
                            const std::string& fourth)
{
    // Label and bar makers can give null, and their results are passed in unchecked, so a missing
    // trigger is ignored here.
    if (trigger == nullptr) {
        return;
    }
    // The shared tag lets buildShipPanel take away all the panel's hovers in one call before it
    // makes new ones.
    if (KVHover* hover = KVHover::create(kPanelHoverTag, title, body, "", fourth)) {
        hoverLayer->addHover(trigger, hover);
    }
}

// ---- The ship panel ----

void KVStatusMain::buildShipPanel()
{
    const sg::SGSize size = getContentSize();
    // Callers may ask for the panel freely: it is built only when something marked it as out of
    // date. To force a rebuild, set panelDirty first.
    if (!panelDirty) {
        return;
    }
    KVMapShipSprite* figure = regionMap->getShipFigure();
    // The old hovers go before the labels and bars they hang on are destroyed further down. Left
    // in place, they would pile up with each rebuild.
    hoverLayer->removeHoversWithTag(kPanelHoverTag);
    hud->buildStatusLine();
    panelDirty = false;
    ++panelBuildCount;
    // The stamp is taken before the panel's rows are read, so a change to the save after this
    // point shows as a different stamp in redrawPanelFromSave.
    if (CCGGameDb* db = getGameDb()) {
        panelDrawnAt = gamedb::figureRowsStamp(*db->getDb());
    }

    // The passengers and prisoners aboard come and go with the missions, so
    // the figure takes them from the save before the hull panel shows them.
    if (CCGGameDb* db = getGameDb()) {
        figure->setPassengerCount(gamedb::countGameMissionItemsByType(*db, kPassengerItemType));
        figure->setPrisonerCount(gamedb::countGameMissionItemsByType(*db, kPrisonerItemType));
    }

    // The panel's columns hang from the middle of the window: at a width of 1600 they start at
    // 800, 1040 and 1280. y0 is their top edge, below the ship picture; a height of 1000 with an
    // extent of 350 puts it at 555.
    const int x1 = layerWidth / 2;
    const int x2 = x1 + 240;
    const int x3 = x1 + 480;
    const int y0 = static_cast<int>(size.height - 95.0f - static_cast<float>(shipImageExtent));

    // The layer is made once and afterwards just emptied. Its place among the scene's children and
    // its visibility survive a rebuild, so a panel hidden by an overlay stays hidden.
    if (panelLayer == nullptr) {
        panelLayer = sg::SGLayer::create();
    } else {
        panelLayer->removeAllChildrenWithCleanup(true);
    }

    KVEShipTypeModel* type = figure->getShipType();
    sg::SGSprite* image = type != nullptr ? sg::SGSprite::create(type->getTopImagePath().c_str()) : nullptr;
    if (image == nullptr) {
        // A missing picture leaves the room a small ship would take.
        sg::SGLog("The ship type %d has no top picture", type != nullptr ? type->getId() : -1);
        shipImageExtent = 350;
    } else {
        image->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        // The half size drawn here is the one the extent is worked out from. If the scale changes,
        // the sums here and in init have to change with it.
        image->setScale(0.5f);
        shipImageExtent = std::max(static_cast<int>(image->getContentSize().height * 0.5f + 40), 350);
        image->setTag(kShipImageTag);
        image->setPosition(
            sg::SGPoint(static_cast<float>(x3 + 50), size.height - 74.0f - static_cast<float>(shipImageExtent / 2)));
        image->setFlipX(true);
        panelLayer->addChild(image, -1);
    }

    KVEGameShipModel* ship = figure->getGameShip();
    const std::string shipName = ship != nullptr ? ship->getDisplayName() : std::string();
    // The face is chosen from the name itself, so a long name can start in another font than a
    // short one.
    sg::SGLabelBMFont* name =
        createLabel(shipName.c_str(), -1.0f, kNameLabelTag, renameFieldNameFont(shipName, -1.0f, 1.0f));
    if (name != nullptr) {
        name->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        name->setPosition(sg::SGPoint(static_cast<float>(x3), static_cast<float>(layerHeight - shipImageExtent - 60)));
        // startRename, textEntryChanged and setInputText find the name again by this tag. A
        // rebuild replaces the label, so a pointer to it must not be kept.
        panelLayer->addChild(name, 0, kNameLabelTag);
    }
    // Uses shipImageExtent for its height, so it follows the code above that settles that value.
    addRenameMenu(static_cast<float>(x3));

    // Makes a node that is not yet in the scene. The panels are filled first and attached
    // afterwards, which allows one to be dropped, as happens with the bonus panel.
    auto panel = [](sg::SGPoint at) {
        sg::SGNode* node = sg::SGNode::create();
        node->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        node->setPosition(at);
        return node;
    };
    sg::SGNode* mass = panel(sg::SGPoint(static_cast<float>(x1), static_cast<float>(y0)));
    addShipStatsPanel(*this, mass, figure, hoverLayer, 1);
    panelLayer->addChild(mass, 0);
    sg::SGNode* bonus = panel(sg::SGPoint(static_cast<float>(x1), static_cast<float>(y0 - 302)));
    // On a result of 10 the node is not attached and goes with the autorelease pool.
    if (addShipCombatBonusPanel(*this, bonus, figure, hoverLayer, 1) != 10) {
        panelLayer->addChild(bonus, 0);
    }
    sg::SGNode* reactor = panel(sg::SGPoint(static_cast<float>(x2), static_cast<float>(y0)));
    addReactorPanel(*this, reactor, figure, figure->getEngine(), hoverLayer, 1);
    panelLayer->addChild(reactor, 0);
    sg::SGNode* range = sg::SGNode::create();
    addShipRangeChart(*this, range, figure, hoverLayer, 1);
    range->setPosition(sg::SGPoint(size.width * 0.5f + 10.0f,
                                   static_cast<float>(layerHeight - shipImageExtent / 2 - 120)));
    range->setContentSize(sg::SGSize(range->getContentSize().width, range->getContentSize().height + 60.0f));
    panelLayer->addChild(range, 0);
    sg::SGNode* captainPanel = panel(sg::SGPoint(static_cast<float>(x2), static_cast<float>(y0 - 302)));
    KVEGameCharacterModel* captain = figure->getCaptain();
    CCGDataDb* data = getDataDb();
    addCaptainPanel(*this, captainPanel, figure, getGameData(), hoverLayer, 1,
                    data != nullptr && captain != nullptr ? data->readJobConfigName(captain->getJobType(), false)
                                                          : std::string());
    panelLayer->addChild(captainPanel, 0);

    // This label belongs to mainLayer, so emptying panelLayer does not remove it. Without this
    // step the rebuilt panel would draw a second text over the old one. The new text is worked out
    // from the turn less 35: at turn 135 formatDuration gets 100.
    if (timeLabel != nullptr) {
        timeLabel->removeFromParentAndCleanup(true);
        timeLabel = nullptr;
    }
    // Under the HUD's captain name, above the deck panels.
    timeLabel = addBodyLabel(statusText("Captain for %s", formatDuration(currentTurn() - 35, false)).c_str(), -1,
                             mainLayer, sg::SGPoint(12.0f, size.height - 80.0f));
    addHover(timeLabel, "Life among the Stars",
             "With a life extended by the power of the Void Engine's deep space travel, a Velmorran can live for "
             "centuries.");

    buildCrewColumn(x1, x3, y0);

    // True on the first build alone. Attaching a node that already has a parent is an error in
    // this kind of scene graph, so later builds skip it.
    if (panelLayer->getParent() == nullptr) {
        addChild(panelLayer);
    }
    // The header and footer get the same kinds of figures as in init, so that the turn, reputation
    // and money shown do not lag behind the rebuilt panel.
    const int faction = regionMap->localFactionId();
    KVERegionModel* region = regionMap->getRegion();
    hud->buildHeader(6, currentTurn(), hud->reputationWith(faction),
                     region != nullptr ? region->getMinLevel() + region->getMaxLevel() : 0, faction, kStatusTitle);
    hud->buildFooter(KVRegionMapHudEverywhere::kHostReplaces, getGameData() != nullptr ? getGameData()->getMoney() : 0);
    if (sg::SGNode* highlight = hud->getCrewHighlight()) {
        // As on every other screen: marked while someone waits to take a level.
        highlight->setVisible(figure->getLevelReadyCount() > 0);
    }
    // A craft without a pilot marks the Active Craft tab; a ship without
    // craft has none to mark, so an old mark goes too.
    int unpiloted = 0;
    // A missing list ends the loop at once and leaves the count at 0, which also removes an old
    // mark.
    sg::SGArray* crafts = figure->getSmallCrafts();
    for (unsigned i = 0; crafts != nullptr && i < crafts->count(); ++i) {
        auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(i));
        // A character id of 0 means that the craft has no pilot. An entry that is not a craft adds
        // nothing.
        unpiloted += craft != nullptr && craft->getGameCharacterId() == 0 ? 1 : 0;
    }
    if (craftTab != nullptr && craftTab->getNormalImage() != nullptr) {
        sg::SGNode* tabImage = craftTab->getNormalImage();
        if (unpiloted > 0) {
            // The mark is added only when none with this tag is there, so rebuilding the panel
            // does not stack another one on the tab.
            if (tabImage->getChildByTag(kCraftWarningTag) == nullptr) {
                addHexMenuHighlight(tabImage, false);
            }
        } else {
            tabImage->removeChildByTag(kCraftWarningTag, true);
        }
    }
}

// Fills the right-hand column: two head counts, five skill bars and eight skill lines, all placed
// downwards from y0. It adds to panelLayer, which buildShipPanel has just emptied, so calling it
// alone would double the column.
void KVStatusMain::buildCrewColumn(int x1, int x3, int y0)
{
    KVMapShipSprite* figure = regionMap->getShipFigure();
    CCGGameDb* db = getGameDb();
    const int shipId = activeShipId();
    const int crewCount = gamedb::countGameCharacterCrewType3ByShip(*db, shipId);
    const int officerCount = gamedb::countGameCharacterOfficersByShip(*db, shipId);
    KVEShipTypeModel* type = figure->getShipType();
    KVEShipComponentModel* summary = figure->getShipSummary();
    // These are the hull's own limits, shown as text. The bars are measured against the capped
    // values below instead, so the two figures can differ.
    const int maxOfficer = type != nullptr ? type->getMaxOfficer() : 0;
    const int maxLifeSupport = type != nullptr ? type->getMaxLifeSupport() : 0;
    // Value B caps the officers and value A the crew. The names do not tell them apart, and a swap
    // would compile.
    const int officerMax = figure->getCappedValueB();
    const int crewMax = figure->getCappedValueA();
    KVEJobModel* crewSkills = figure->getCrewJobSkills();
    KVEJobModel* officerSkills = figure->getBonusJobSkills();
    const float fx3 = static_cast<float>(x3);
    // 300 wide wherever a four-figure percentage (about 40 points, from 42
    // past the bar's start plus its width) still ends inside the window; only
    // a window narrower than that (a 16:10 one at the smallest design width)
    // has its bars shortened to keep the figure on screen.
    const int barWidth = std::max(200, std::min(300, layerWidth - x3 - 86));
    // A bar's hover hangs on its fill; an empty bar draws none, and its
    // caption takes the hover instead.
    auto barTrigger = [this](sg::SGLabelBMFont* caption, int tag) -> sg::SGNode* {
        // The fill carries the bar's tag plus 3: for the Pilot bar, 22000, the lookup is for
        // 22003.
        sg::SGNode* fill = panelLayer->getChildByTag(tag + 3);
        return fill != nullptr ? fill : caption;
    };

    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg1.png")) {
        back->setContentSize(sg::SGSize(430.0f, 445.0f));
        back->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        back->setPosition(sg::SGPoint(fx3 - 10.0f, static_cast<float>(y0 - 4)));
        panelLayer->addChild(back);
    }
    sg::SGLabelBMFont* officers = addProgressBar("Officers (", kOfficerBarTag, "", static_cast<float>(officerCount),
                                                 static_cast<float>(officerMax), false, panelLayer,
                                                 sg::SGPoint(fx3, static_cast<float>(y0 - 30)), barWidth, true, false);
    addHover(barTrigger(officers, kOfficerBarTag), "Officers Current/Max",
             "The Captain's closest aides and allies, officers require cabins. Each officer can be trained in up to 3 "
             "Jobs and they gain Talents faster than crew as they level. Officers can be recruited from Contacts or "
             "promoted from among your crew.");
    sg::SGLabelBMFont* hullOfficers = addGoldLabel(statusText("Hull Max Officers: %d", maxOfficer).c_str(),
                                                        kHullOfficerTag, panelLayer,
                                                        sg::SGPoint(fx3 + 215.0f, static_cast<float>(y0 - 57)));
    if (hullOfficers != nullptr) {
        hullOfficers->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    }
    addHover(hullOfficers, "Hull Officer Max",
             "Each ship hull's operational profile and procedure allows for an upper limit of officers. Cabins "
             "installed above this limit cannot be used.");
    sg::SGLabelBMFont* hullCrew = addGoldLabel(statusText("Hull Max Crew: %d", maxLifeSupport).c_str(),
                                                    kHullCrewTag, panelLayer,
                                                    sg::SGPoint(fx3 + 215.0f, static_cast<float>(y0 - 117)));
    if (hullCrew != nullptr) {
        hullCrew->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    }
    sg::SGLabelBMFont* crew = addProgressBar("Crew (", kCrewBarTag, "", static_cast<float>(crewCount),
                                             static_cast<float>(crewMax), false, panelLayer,
                                             sg::SGPoint(fx3, static_cast<float>(y0 - 90)), barWidth, true, false);
    addHover(barTrigger(crew, kCrewBarTag), "Crew Current/Max",
             "The ship's heart, crew members can be trained in a single Job. Crew can be recruited from Contacts or at "
             "the Spice Hall. Each member of the crew requires a bunk in a barracks on the ship.");
    addHover(hullCrew, "Hull Life Support",
             "Each ship hull has a maximum crew capacity. Any Barracks installed beyond the ship's ability to provide "
             "life-support cannot be used.");
    // Just the crew's own skill counts here, without the officers' bonus that the lines further
    // down add. A crew with 12 against a demand of 8 is passed as value 12 and maximum 8.
    for (const StatusSkillBar& row : kStatusSkillBars) {
        const int have = crewSkills != nullptr ? crewSkills->getSkill(row.skill) : 0;
        sg::SGLabelBMFont* bar = addProgressBar(row.prefix, row.tag, "", static_cast<float>(have),
                                                static_cast<float>(shipRequirement(summary, row.skill)), false,
                                                panelLayer, sg::SGPoint(fx3, static_cast<float>(y0 - row.dy)), barWidth,
                                                true, false);
        addHover(barTrigger(bar, row.tag), row.title, row.body, row.fourth);
    }
    // With 12 points in the crew and 5 from the officers, the line reads "Command: 12 [17]". If
    // either set of skills is missing, it counts as 0.
    for (const StatusSkillLine& row : kStatusSkillLines) {
        const int crewTotal = crewSkills != nullptr ? crewSkills->getSkill(row.skill) : 0;
        const int withOfficers = crewTotal + (officerSkills != nullptr ? officerSkills->getSkill(row.skill) : 0);
        const float x = row.right ? static_cast<float>(x1 + 730) : fx3 + 20.0f;
        sg::SGLabelBMFont* line = addBodyLabel(statusText(row.format, crewTotal, withOfficers).c_str(), row.tag,
                                               panelLayer, sg::SGPoint(x, static_cast<float>(y0 - row.dy)));
        addHover(line, row.title, row.body, row.fourth);
    }
}

// Run by the HUD through setSaveRedraw. Comparing stamps means that a call without any change to
// the figures costs no rebuild.
void KVStatusMain::redrawPanelFromSave()
{
    // A rename draws its own write.
    if (getGameDb() != nullptr && gamedb::figureRowsStamp(*getGameDb()->getDb()) == panelDrawnAt) {
        return;
    }
    panelDirty = true;
    // The name being typed stands in the panel: it is built again once the
    // typing ends.
    if (!renameActive) {
        buildShipPanel();
    }
}

// ---- KVStatusMainDelegate ----

void KVStatusMain::refreshShipStatus()
{
    // Marks the panel without building it, because the caller is normally a screen lying on top.
    // onEnter does the work when this scene comes back.
    panelDirty = true;
    hud->setCaptainNameDirty(true);
    if (sg::SGNode* marker = hud->getMissionsHighlight()) {
        marker->setVisible(missionsOnTheBooks(getGameDb()));
    }
}

void KVStatusMain::hideStatusLayers()
{
    mainLayer->setVisible(false);
    // The layer does not exist until buildShipPanel has run for the first time.
    if (panelLayer != nullptr) {
        panelLayer->setVisible(false);
    }
}

void KVStatusMain::showStatusLayers()
{
    mainLayer->setVisible(true);
    if (panelLayer != nullptr) {
        panelLayer->setVisible(true);
    }
}

void KVStatusMain::scrollPanelBy(int dy)
{
    if (!getHasScrollView() || getScrollView() == nullptr) {
        return;
    }
    auto* view = reinterpret_cast<sg::extension::SGScrollView*>(getScrollView());
    sg::SGNode* content = view->getContainer();
    if (content == nullptr) {
        return;
    }
    // The view is first put at its top and then moved by dy, so dy counts from the top and
    // repeated calls do not add up. With a view of 600 and content of 1000 the top is at -400, and
    // a dy of 50 leaves it at -350.
    view->setContentOffset(
        sg::SGPoint(0.0f, view->getViewSize().height - content->getContentSize().height), false);
    const sg::SGPoint at = view->getContentOffset();
    view->setContentOffset(sg::SGPoint(at.x, at.y + static_cast<float>(dy)), false);
}

// ---- KVMapOverlayDelegate ----

void KVStatusMain::overlayDidClose()
{
    // The back key and the overlay itself can both report the closing. The flag makes a second
    // report do nothing.
    if (!overlayOpen) {
        return;
    }
    overlayOpen = false;
    // Undoes what openOverlay hid. A part newly hidden there has to be shown again here.
    hud->setVisible(true);
    mainLayer->setVisible(true);
    if (panelLayer != nullptr) {
        panelLayer->setVisible(true);
    }
    showMainMenuTrio();
}

void KVStatusMain::overlayRefresh()
{
    // The flags are set before buildStatusLine is called, so that the line is made with fresh
    // figures. The ship panel is not marked by this.
    hud->setCaptainHealthDirty(true);
    hud->setHullDirty(true);
    hud->setFuelDirty(true);
    hud->buildStatusLine();
    // A list over the scene may have closed the last mission or objective:
    // the Current Missions mark follows the books as the hex menu's build
    // read them.
    if (sg::SGNode* marker = hud->getMissionsHighlight()) {
        marker->setVisible(missionsOnTheBooks(getGameDb()));
    }
}

// ---- Keys ----

void KVStatusMain::keyWentDown(int keyCode)
{
    // A key press matters only to the name field. The scene's shortcuts act on release, in
    // keyReleased.
    if (!overlayOpen && renameActive) {
        KVLayer::keyWentDown(keyCode);
    }
}

void KVStatusMain::keyReleased(int keyCode)
{
    if (overlayOpen) {
        return;
    }
    if (renameActive) {
        // Enter ends the typing and is not passed on to the field. While the field is not taking
        // typing, it goes to the base layer like other keys.
        if (keyCode == kEnterKey && fieldTakesTyping()) {
            commitTextEntry();
            return;
        }
        // The return after this keeps letters typed into the name from firing the shortcuts bound
        // to them.
        KVLayer::keyReleased(keyCode);
        return;
    }
    // The wheel pages the compartment list while it is shown; otherwise it
    // is a key like any other, which a player may have bound.
    if ((keyCode == kWheelUpKey || keyCode == kWheelDownKey) && listTable != nullptr && listTable->isVisible()) {
        scrollByKey(keyCode, listTable, listTopOffsetY, -1);
        return;
    }
    keyDown(keyCode);
}

void KVStatusMain::keyDown(int keyCode)
{
    // keyReleased has checked the first two already, but keyDown is a method of its own and may be
    // called without it.
    if (overlayOpen || renameActive || regionMap == nullptr) {
        return;
    }
    // The cases are action numbers, not key codes. The map translates the key, so a key the player
    // has bound anew works here without a change.
    switch (regionMap->keyActionOf(keyCode)) {
    case 6002: openMissionList(this); break;
    case 6003: openFactionList(this); break;
    case 6004: openContactList(this); break;
    case 6005: openRumorList(this); break;
    case 6006: openZuzaAtlas(this); break;
    case 6007: openGalacticMap(this); break;
    case 6008: openCrewManifest(this); break;
    case 6009: openCargo(this); break;
    case 6011: keyBackClicked(); break;
    case 6012: openCaptainsLog(this); break;
    case 6044:
        // Leaving for orbit is held back while a combat waits in the save, as it is for the button
        // built in init.
        if (!combatPending()) {
            returnToQuadrant();
        }
        break;
    default: break;
    }
}

void KVStatusMain::keyBackClicked()
{
    // The first press closes an open overlay and stays in the scene. The next one leaves it.
    if (overlayOpen) {
        overlayDidClose();
        return;
    }
    // Turned off before the pop, so that another key during the fade does not pop a second scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kStatusPopFade);
}

// Unlike the back key, this closes no overlay first: openOverlay hides the row of buttons that
// this one belongs to.
void KVStatusMain::onBack(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kStatusPopFade);
}

// ---- Navigation ----

void KVStatusMain::refuse(const char* name)
{
    sg::SGLog("Error: the Ship Status scene could not make the %s: nothing opened", name);
    showNotice(statusText("The %s is not available.", name));
    // Most callers turn input off before they try to open something. Without this the player would
    // be left in a scene that no longer answers.
    setInputEnabled(true);
}

// Lays a list over this scene without leaving it. The kind is one of the KVOrbitScreens numbers,
// and the name is used just for the refusal text.
void KVStatusMain::openOverlay(int kind, int quadrantId, const char* name)
{
    playSoundEffect(1, false);
    sg::SGNode* list = KVOrbitScreens::makeList(kind, quadrantId, regionMap, this);
    // Checked before anything is hidden, so a list that cannot be made leaves the scene as it was.
    if (list == nullptr) {
        refuse(name);
        return;
    }
    // Half-screen tables are pointed at this scene so that their closing reaches overlayDidClose.
    // A list of another type keeps what its maker gave it.
    if (auto* table = dynamic_cast<KVLayerHalfTable*>(list)) {
        table->setOverlayDelegate(this);
    }
    list->setTag(kOverlayTag);
    // The same height as the hover layer, but added later and therefore drawn above it.
    addChild(list, 1000);
    // The HUD, the main layer, the ship panel and the menu buttons all go out of the way. The grid
    // or component list stays where it is.
    hud->setVisible(false);
    mainLayer->setVisible(false);
    if (panelLayer != nullptr) {
        panelLayer->setVisible(false);
    }
    hideMainMenuTrio();
    overlayOpen = true;
}

void KVStatusMain::openContactList(sg::SGObject*) { openOverlay(KVOrbitScreens::kContactList, 0, "Known Contacts list"); }

void KVStatusMain::openMissionList(sg::SGObject*) { openOverlay(KVOrbitScreens::kMissionList, 0, "Missions list"); }

void KVStatusMain::openFactionList(sg::SGObject*)
{
    openOverlay(KVOrbitScreens::kRankList, currentQuadrantId(), "Factions and Conflicts list");
}

void KVStatusMain::openRumorList(sg::SGObject*) { openOverlay(KVOrbitScreens::kRumorList, 0, "Known Rumors list"); }

void KVStatusMain::openZuzaAtlas(sg::SGObject*)
{
    openOverlay(KVOrbitScreens::kWorldList, currentQuadrantId(), "Zuza Atlas");
}

void KVStatusMain::consultOfficers(sg::SGObject*)
{
    playSoundEffect(1, false);
    // The marker points at unread advice, so it is switched off as the advice is opened.
    if (hud->hasConsultMarker()) {
        hud->toggleConsultMarker();
    }
    if (barkBox != nullptr) {
        barkBox->showShipStatusAdvice();
        // The open box counts as an overlay: shortcuts are held back, and the back key closes it
        // through overlayDidClose. If the box did not open, the flag stays false and the keys go
        // on working.
        overlayOpen = barkBox->isBoxOpen();
    }
}

// Pushes, so this scene waits underneath and returns through onEnter when the other is popped.
void KVStatusMain::pushNode(sg::SGNode* node)
{
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(node);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kStatusPushFade, scene));
}

void KVStatusMain::openCrewManifest(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    sg::SGNode* manifest = KVCrewListMaker::create(regionMap);
    if (manifest == nullptr) {
        refuse("crew manifest");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(manifest);
    // Replaces this scene instead of covering it. The manifest is therefore made with the map and
    // not with a pointer to this object, which goes away.
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kStatusPushFade, scene));
}

void KVStatusMain::openCargo(sg::SGObject*)
{
    // The HUD's cargo tray opens the hold in place of this scene (its host
    // mode replaces); without the hold screen it only clicks.
    hud->openCargoList();
}

void KVStatusMain::openCaptainsLog(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    KVStatusCaptainsLog* log = KVStatusCaptainsLog::create(regionMap);
    if (log == nullptr) {
        refuse("Captain's Log");
        return;
    }
    // Set before the log is shown, so that it can reach this scene from the start, for example to
    // mark the panel for a rebuild.
    log->setStatusDelegate(this);
    pushNode(log);
}

void KVStatusMain::openActiveCraft(sg::SGObject*)
{
    const int shipId = activeShipId();
    // The craft are counted in the save, not in the figure's list. The second argument is the
    // result used when the query gives none, and it leads to the notice below.
    const int count =
        getGameDb()->getDb()->execScalar(
            ("SELECT COUNT(_id) FROM GameSmallCraft WHERE gameShipId = " + std::to_string(shipId) + ";").c_str(), 0);
    // The notice comes before input is turned off, so there is nothing to restore on this return.
    if (count < 1) {
        showNotice(kNoCraft);
        return;
    }
    setInputEnabled(false);
    KVStatusCraftCrewSelect* craft = KVStatusCraftCrewSelect::create(this, regionMap);
    if (craft == nullptr) {
        refuse("Small Craft Status screen");
        return;
    }
    pushNode(craft);
}

void KVStatusMain::openDryDock(sg::SGObject*)
{
    // The ship in use is among those counted, so a count of 1 means that no other is docked
    // anywhere.
    if (gamedb::countGameShipPlayer(*getGameDb()) <= 1) {
        showNotice(kNoDockedShips);
        return;
    }
    setInputEnabled(false);
    if (!KVStatusScreens::open(KVStatusScreens::Screen::DryDock, regionMap, kStatusPushFade, false)) {
        refuse("dry dock");
    }
}

void KVStatusMain::openGalacticMap(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    // The quadrant map already lies below this scene, so going back one step shows it. Opening it
    // again would put a second one on the stack.
    if (regionMap->quadrantMapOpen) {
        sg::SGDirector::sharedDirector()->popSceneWithTransition(kStatusPopFade);
        return;
    }
    if (!KVStatusOpeners::open(KVStatusOpeners::Target::GalacticMap, regionMap)) {
        refuse("galactic map");
    }
}

// ---- Components ----

void KVStatusMain::buildDeckGrid()
{
    // The grid's hovers have a tag of their own, so the grid and the ship panel can each be
    // rebuilt without touching the other's hovers.
    addCompartmentGrid(*this, getContentSize(), getDataDb(), gridLayer, regionMap->getShipFigure(), hoverLayer,
                       kGridHoverTag);
}

void KVStatusMain::toggleComponentView(sg::SGObject*)
{
    if (gridLayer == nullptr) {
        return;
    }
    // Done for both directions: the list must not show the hovers of hidden grid cells, and the
    // rebuilt grid adds its own again.
    hoverLayer->removeHoversWithTag(kGridHoverTag);
    if (gridLayer->isVisible()) {
        if (toggleButton != nullptr) {
            // The button's picture names the view that is now on show, not the one a press would
            // lead to.
            if (sg::SGSprite* image = sg::SGSprite::createWithSpriteFrameName("ui_hexmenu_shiplist_list.png")) {
                toggleButton->setNormalImage(image);
            }
        }
        gridLayer->setVisible(false);
        // Read from the save at each switch, so the list shows compartments changed since it was
        // last open.
        sg::SGArray* rows = gamedb::readShipDeckCompartments(*getGameDb(), activeShipId());
        // An empty array takes the place of null, so the count and the loop below need no check.
        if (rows == nullptr) {
            rows = sg::SGArray::create();
        }
        rows->retain();
        if (compartments != nullptr) {
            compartments->release();
        }
        // The array and its count change together and before reloadData, because the table's
        // callbacks read both.
        compartments = rows;
        compartmentCount = static_cast<int>(rows->count());
        CCGDataDb* data = getDataDb();
        // The rows from the save carry just ids. The effect, weapon and engine records come from
        // the data database, and without it the rows are listed bare.
        for (unsigned i = 0; data != nullptr && i < rows->count(); ++i) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(rows->objectAtIndex(i));
            if (c == nullptr) {
                continue;
            }
            if (c->getShipEffectId() > 0) {
                c->setShipEffect(data->readShipEffect(c->getShipEffectId()));
            }
            // A weapon id counts only on a compartment of component type 4; on other types it is
            // ignored.
            if (c->getComponentType() == 4 && c->getShipWeaponId() > 0) {
                c->setShipWeapon(data->readShipWeapon(c->getShipWeaponId()));
            }
            if (c->getShipEngineId() != 0) {
                c->setShipEngine(data->readShipEngine(c->getShipEngineId()));
            }
        }
        listTable->setVisible(true);
        listTable->reloadData();
        // The number of rows may have changed the container's height, so the scroll start noted
        // earlier no longer holds.
        listTopOffsetY = static_cast<int>(listTable->getContainer()->getPosition().y);
    } else {
        if (toggleButton != nullptr) {
            if (sg::SGSprite* image = sg::SGSprite::createWithSpriteFrameName("ui_hexmenu_shiplist_grid.png")) {
                toggleButton->setNormalImage(image);
            }
        }
        // The grid is emptied and built anew, not just shown, so that it matches the ship as it is
        // now. Without the emptying, a second set of cells would lie on the first.
        gridLayer->removeAllChildrenWithCleanup(true);
        buildDeckGrid();
        gridLayer->setVisible(true);
        listTable->setVisible(false);
    }
}

sg::SGSize KVStatusMain::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(listCellWidth), static_cast<float>(listCellHeight));
}

unsigned int KVStatusMain::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // The limit of 0 comes before the conversion: -1 turned into an unsigned number would ask the
    // table for billions of rows.
    return static_cast<unsigned int>(std::max(compartmentCount, 0));
}

sg::extension::SGTableViewCell* KVStatusMain::tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx)
{
    // Cells that scrolled out of view are used again, and a new one is made only when none is
    // free.
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = KVStatusShipDeckComponentListCell::create();
    }
    // numberOfCellsInTableView answers from compartmentCount, so the index is checked against the
    // array itself before the row is read.
    auto* row = compartments != nullptr && idx < compartments->count()
                    ? dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(idx))
                    : nullptr;
    if (row != nullptr) {
        fillComponentDetail(*this, cell, row, false, 0, 1.0f, -1, -1, -1, nullptr, -1, false);
    }
    return cell;
}

// ---- Rename ----

void KVStatusMain::startRename(sg::SGObject*)
{
    renameActive = true;
    // Pressing the field again while typing ends the entry and keeps the name, the same as Enter
    // does.
    if (isTextEntryActive()) {
        commitTextEntry();
        return;
    }
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(panelLayer->getChildByTag(kNameLabelTag));
    // The flag has to be taken back here. Left set, it would send all keys to a field that does
    // not exist and block the shortcuts.
    if (label == nullptr) {
        renameActive = false;
        return;
    }
    // The field opens with the text now on the label, so the player edits the present name instead
    // of starting from nothing.
    addActivatePrompt(kNameLabelTag, label, label->getString());
}

void KVStatusMain::textEntryChanged()
{
    if (!renameActive) {
        return;
    }
    // A name typed past what the title face holds on the field goes on in
    // the narrower face, the entry moving to the label written in it.
    moveTextFieldTo(
        rewriteOnRenameField(dynamic_cast<sg::SGLabelBMFont*>(panelLayer->getChildByTag(kNameLabelTag)), getEnteredText()));
}

void KVStatusMain::commitTextEntry()
{
    // The text is read first, since the steps below take the field apart.
    const std::string text = getEnteredText();
    setInputText(text);
    // The frame and cursor are children of the panel and would otherwise stay on it, because a
    // rename does not rebuild the panel.
    panelLayer->removeChildByTag(kTextFieldFrameTag, true);
    panelLayer->removeChildByTag(kTextFieldCursorTag, true);
    activateTextFieldWithTag(-1);
    renameActive = false;
    // What the save changed while the name was typed.
    if (panelDirty) {
        buildShipPanel();
    }
}

// Gives the name from the ship model, not what is being typed. Without a ship it is empty.
std::string KVStatusMain::getInputText()
{
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    return ship != nullptr ? ship->getDisplayName() : std::string();
}

void KVStatusMain::setInputText(std::string typed)
{
    renameActive = false;
    // The name is brought into its kept form before the comparison. Typing that comes out equal to
    // the present name ends here and writes nothing.
    const std::string text = keptName(typed);
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (ship == nullptr || text == ship->getDisplayName()) {
        return;
    }
    // The save takes the name in a step of its own, in the play it commits
    // at its next checkpoint; the profile's copy follows once that commit is
    // made, in a step of the profile's, so that play the save loses (given
    // up under a commit another program holds back, a program ended before
    // the checkpoint) never names the ship there. A refusal of the save
    // leaves the old name everywhere; one of the profile leaves the ship
    // renamed in the game and its save, the career's row held read again
    // from the profile, and is told by the game it is about.
    KVECoreDataModel* game = getActiveGame();
    // Without an active game there is no career row to rename, so null is passed for the profile.
    KV2CoreDb* profile = game != nullptr ? getCoreDb() : nullptr;
    try {
        CppSQLite3DB& save = *getGameDb()->getDb();
        // Groups the save's write and the note for the profile into one step. An exception from
        // either leaves this block before release is reached.
        KVESavepoint step(save, "rename_ship");
        gamedb::updateGameShipName(*getGameDb(), ship->getId(), text);
        // The functions passed here may run after this method has returned. They hold copies of
        // the game pointer and the text; references to these locals would then point at nothing.
        profilemirror::recordOnceCommitted(
            &save, profile,
            {"rename_ship",
             [game, text](KV2CoreDb& core) {
                 game->setShipName(text);
                 core.updateCoreData(game);
             },
             [](const std::string& reason) {
                 return "The ship is renamed, but the profile could not record the new name: " + reason +
                        ". The list of saved captains takes the ship's name from the game's save.";
             },
             {},
             game});
        step.release();
        // Taken after this method's own write, so redrawPanelFromSave finds the stamp it expects
        // and does not rebuild the panel for the rename.
        panelDrawnAt = gamedb::figureRowsStamp(save);
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("Renaming the ship failed: %s", e.errorMessage());
        tellRefusal("The ship could not be renamed. Nothing has changed.", e);
        return;
    }
    // The model changes only now that the save has taken the name. The return in the error branch
    // above keeps the old name in the model.
    ship->setDisplayName(text);
    hud->setShipNameDirty(true);
    // The old button goes before the new one is added below. Both carry this tag, and two of them
    // would lie on top of each other.
    panelLayer->removeChildByTag(kRenameMenuTag, true);
    rewriteOnRenameField(dynamic_cast<sg::SGLabelBMFont*>(panelLayer->getChildByTag(kNameLabelTag)), text);
    // The renamed ship's field: ten points right of the panel's, without
    // its hover, until the panel is built again.
    addRenameMenu(static_cast<float>(layerWidth / 2 + 490), true);
}

// Lays the rename button over the ship's name. The later form uses stretchable sprites and has no
// hover, while the first uses plain ones with a hover.
void KVStatusMain::addRenameMenu(float x, bool afterRename)
{
    sg::SGNode* normal = nullptr;
    sg::SGNode* selected = nullptr;
    sg::SGNode* disabled = nullptr;
    if (afterRename) {
        const sg::SGRect insets(12, 1, 1, 1);
        normal = sg::extension::SGScale9Sprite::createWithSpriteFrameName("btn_rename_normal.png", insets);
        // The three states need a sprite each, because a node can have just one parent. The
        // pressed state is the same picture at an opacity of 128 out of 255, about half.
        auto* dim = sg::extension::SGScale9Sprite::createWithSpriteFrameName("btn_rename_normal.png", insets);
        disabled = sg::extension::SGScale9Sprite::createWithSpriteFrameName("btn_rename_normal.png", insets);
        if (dim != nullptr) {
            dim->setOpacity(128);
        }
        selected = dim;
    } else {
        normal = sg::SGSprite::createWithSpriteFrameName("btn_rename_normal.png");
        auto* dim = sg::SGSprite::createWithSpriteFrameName("btn_rename_normal.png");
        disabled = sg::SGSprite::createWithSpriteFrameName("btn_rename_normal.png");
        if (dim != nullptr) {
            dim->setOpacity(128);
        }
        selected = dim;
    }
    // Without its picture the ship simply has no rename button, and the name stays readable.
    if (normal == nullptr || selected == nullptr) {
        return;
    }
    sg::SGMenuItemSprite* rename =
        sg::SGMenuItemSprite::create(normal, selected, disabled, this, menu_selector(KVStatusMain::startRename));
    if (!afterRename) {
        rename->attachHover(createHover("Rename Ship", "Change the name of the ship.", ""), this);
    }
    sg::SGMenu* menu = sg::SGMenu::create(rename, nullptr);
    menu->alignItemsHorizontally();
    // The see-through field lies over the ship's name, which reads through it.
    menu->setPosition(sg::SGPoint(x, static_cast<float>(layerHeight - shipImageExtent - 56)));
    menu->setTag(kRenameMenuTag);
    // At z 1 the button lies above the name label, which is at 0, and so takes the press. With a
    // height of 1000 and an extent of 350 the menu is at y 594 and the name at 590.
    panelLayer->addChild(menu, 1);
}
