/*
 * Shows one ship full screen, with its statistics on the left and its components on the right as a
 * grid or a table, and hands a picked component to the craft or the replacement screen. init lays
 * out the layers, settles which figure to show, reads its components and then builds the panels
 * from them. The presence of a zone delegate separates picking for an upgrade from mere viewing,
 * where a tap only earns a spoken refusal. Changes made on screens above are taken up in two
 * steps: handlers refresh the data and set statsDirty, and onEnter rebuilds the statistics when
 * this scene returns. A figure other than the active ship's borrows that ship's captain and bonus
 * skills until the destructor clears them.
 */
#include "starport/KVZoneStarportComponents.h"

#include <algorithm>
#include <string>

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGEaseRateAction.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "panels/KVPanels.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "starport/KVZoneStarportRepComp.h"
#include "starport/KVStarportListScreen.h"
#include "starport/KVStoredShip.h"
#include "starport/KVZoneStarportNewCraft.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "panels/KVHoverLateBindShipComp.h"
#include "rules/KVKeptName.h"
#include "rules/KVKindIcons.h"

namespace {

// Seconds of the fade back to the screen below.
constexpr float kBackFade = 0.17f;


// Cuts a stretchable piece by the given insets, or by the frame's own division when the insets
// have no width. The anchor is the lower left corner, so `at` is that corner and `size` grows to
// the right and up. A frame that can't be made gives null, which buildFrame's add passes over.
sg::extension::SGScale9Sprite* starportPiece(const char* frame, sg::SGRect insets, sg::SGPoint at, sg::SGSize size)
{
    sg::extension::SGScale9Sprite* sprite =
        insets.size.width > 0 ? sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets)
                              : sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        sprite->setAnchorPoint(sg::SGPoint(0, 0));
        sprite->setPosition(at);
        sprite->setContentSize(size);
    }
    return sprite;
}

// The prompt's arrow bobs away from what it points at and back, in three
// growing steps, then rests; `away` is one point's step outwards.
sg::SGAction* bobbingArrow(sg::SGPoint away)
{
    // One leg of the bob, moving k times `away`. The legs come in pairs of opposite sign, 1 and
    // -1, 3 and -3, 6 and -6, so a round sums to nothing and the endless repeat does not let the
    // arrow drift. A new leg needs its counterpart. One round takes 0.48 + 0.4 + 1.2 = 2.08
    // seconds.
    const auto step = [away](float duration, float k, bool outward) -> sg::SGFiniteTimeAction* {
        sg::SGActionInterval* move = sg::SGMoveBy::create(duration, sg::SGPoint(away.x * k, away.y * k));
        return outward ? static_cast<sg::SGActionInterval*>(sg::SGEaseIn::create(move, 1.0f))
                       : static_cast<sg::SGActionInterval*>(sg::SGEaseOut::create(move, 1.0f));
    };
    return sg::SGRepeatForever::create(sg::SGSequence::createWithVariableList(
        {step(0.12f, 1, true), step(0.12f, -1, false), step(0.12f, 3, true), step(0.12f, -3, false),
         step(0.2f, 6, true), step(0.2f, -6, false), sg::SGDelayTime::create(1.2f)}));
}

// The face of the ship's name, centred over its half-scale picture: the
// title face where the name stands within the picture's breadth, else a
// narrower name face (a long name the player gave).
const char* shipNameFont(const std::string& name, float pictureBreadth)
{
    // Without a picture there is no breadth to fit the name into, so the title face is used
    // unmeasured.
    if (pictureBreadth <= 0) {
        return CCGInterfaceBuilder::kTitleFont;
    }
    return textfit::nameFont(name, CCGInterfaceBuilder::kTitleFont, 0, {pictureBreadth, 1});
}

// Height of the strip that holds the half-scale picture, with 40 to spare and never under 350. A
// picture 800 high gives 440; one 500 high gives 290 and is raised to 350, as is a path that loads
// no picture. buildShipStatistics repeats this sum for the picture it draws, so the two must
// change together.
int starportPictureHeight(const std::string& path)
{
    sg::SGSprite* picture = sg::SGSprite::create(path.c_str());
    const float h = picture != nullptr ? picture->getContentSize().height : 0.0f;
    return std::max(static_cast<int>(h * 0.5f + 40.0f), 350);
}

// A row of the five skill-pool bars. The row's place in its table, not a field, decides which
// skill it shows, and y is measured inside the statistics layer.
struct StatBar {
    const char* prefix;
    int tag;
    int y;
    const char* hoverTitle;
    const char* hoverBody;
};

// A line of the eight crew skills. The format goes to formatText with exactly two ints, the crew's
// own skill and then the total with the bonus, so it must keep two %d in that order.
struct CrewSkillLine {
    const char* format;
    int tag;
    sg::SGPoint at;
    const char* hoverTitle;
    const char* hoverBody;
};

// Turns a skill number into the matching getter. Numbers 0 to 4 are the pools that a ship also has
// a need for and must agree with summarySkill; 5 to 12 exist for people only and are the ones
// listed in skillOrder. A missing job record or an unknown number counts as 0, so callers can add
// results without checks.
int jobSkill(KVEJobModel* job, int which)
{
    if (job == nullptr) {
        return 0;
    }
    switch (which) {
    case 0: return job->getSkPilot();
    case 1: return job->getSkShipOps();
    case 2: return job->getSkGunnery();
    case 3: return job->getSkElectronics();
    case 4: return job->getSkNavigation();
    case 5: return job->getSkCommand();
    case 6: return job->getSkDoctor();
    case 7: return job->getSkExplorer();
    case 8: return job->getSkIntimidate();
    case 9: return job->getSkNegotiate();
    case 10: return job->getSkRepair();
    case 11: return job->getSkStealth();
    case 12: return job->getSkTactics();
    default: return 0;
    }
}

// The ship's side of the pool bars, under the same numbers 0 to 4 as jobSkill. If one switch is
// reordered without the other, a bar would set the crew's skill in one field against the ship's
// need in another.
int summarySkill(KVEShipComponentModel* summary, int which)
{
    if (summary == nullptr) {
        return 0;
    }
    switch (which) {
    case 0: return summary->getSkPilot();
    case 1: return summary->getSkShipOps();
    case 2: return summary->getSkGunnery();
    case 3: return summary->getSkElectronics();
    case 4: return summary->getSkNavigation();
    default: return 0;
    }
}

}  // namespace

// The ship's name as typed in the name entry.
KVZoneStarportComponents::KVZoneStarportComponents() { setMaxTextLength(kNameLengthLimit); }

KVZoneStarportComponents::~KVZoneStarportComponents()
{
    setComponents(nullptr);
    // A figure other than the active ship's gives back the active ship's
    // records (decided at init: the map may be gone by now).
    if (shipSprite != nullptr && !shownIsActive) {
        shipSprite->setCaptain(nullptr);
        shipSprite->setBonusJobSkills(nullptr);
    }
    // Comes last because the lines above still reach the borrowed records through the figure.
    setShipSprite(nullptr);
}

void KVZoneStarportComponents::setShipSprite(KVMapShipSprite* sprite) { retainMember(shipSprite, sprite); }

void KVZoneStarportComponents::setComponents(sg::SGArray* list) { retainMember(components, list); }

int KVZoneStarportComponents::saleValue(int shipCost, int installValue)
{
    return storedship::saleValue(shipCost, installValue);
}

// Builds in two steps, since init can refuse: without a host, or with no ship to show. A refused
// screen is deleted here and the caller gets null. A good one is autoreleased, so the caller has
// to put it into a scene or retain it to keep it.
KVZoneStarportComponents* KVZoneStarportComponents::create(KVZoneDelegate* zone, KVRegionMap* host,
                                                           KVMapShipSprite* ship)
{
    auto* screen = new KVZoneStarportComponents();
    if (!screen->init(zone, host, ship)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// Compares save row ids rather than pointers, because two separate figures can stand for the same
// ship. A preview never counts as the active ship, whatever id its row carries. When a figure or a
// row is missing there is no id to compare, and only the identical pointer, or null on both sides,
// counts as the same.
bool KVZoneStarportComponents::showsActiveShip()
{
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* active = map != nullptr ? map->getShipFigure() : nullptr;
    if (shipSprite == nullptr || active == nullptr || shipSprite->getGameShip() == nullptr ||
        active->getGameShip() == nullptr) {
        return shipSprite == active;
    }
    return !shipSprite->isNewShipPreview() && shipSprite->getGameShip()->getId() == active->getGameShip()->getId();
}

// Settles the figure in four cases: none given means the active ship; a preview is used as it is,
// with the present captain lent to it; the active ship's own row keeps the given figure; any other
// row is read afresh from the save. If that read yields nothing, the given figure stands in. The
// result is null only when nothing was given and the map has no active figure.
KVMapShipSprite* KVZoneStarportComponents::chooseShipSprite(KVMapShipSprite* given)
{
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* active = map != nullptr ? map->getShipFigure() : nullptr;
    if (given == nullptr) {
        return active;
    }
    // Tested before the row ids, so that a preview is never compared with the active ship or
    // looked up in the save.
    if (given->isNewShipPreview()) {
        if (active != nullptr) {
            // Lent, not given: the destructor sets both back to null, which it does for a figure
            // that showsActiveShip denied.
            given->setCaptain(active->getCaptain());
            given->setBonusJobSkills(active->getBonusJobSkills());
        }
        return given;
    }
    KVEGameShipModel* row = given->getGameShip();
    // A figure without a row has no id to look up, so it is shown as it stands, just like the
    // active ship's own.
    if (row == nullptr || (active != nullptr && active->getGameShip() != nullptr &&
                           row->getId() == active->getGameShip()->getId())) {
        return given;
    }
    // A dry-docked ship: its own figure, read from the save.
    KVMapShipSprite* figure = storedship::figureFromSave(getGameDb(), getDataDb(), row->getId(), active);
    return figure != nullptr ? figure : given;
}

// The order of the steps matters throughout. The layers exist before anything is added to them,
// the figure is chosen before the code that reads its type, buildFrame sets the origins that the
// grid, prompt and list are placed by, and the components are read before the list counts its
// rows. Leaving with false makes create delete the screen.
bool KVZoneStarportComponents::init(KVZoneDelegate* zone, KVRegionMap* host, KVMapShipSprite* ship)
{
    if (!KVLayer::init() || host == nullptr) {
        return false;
    }
    // The sheet of the frame's inlay, the list's rows, the toggle and the
    // prompt's arrow, loaded before any of them is made.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    const sg::SGSize size = getContentSize();
    screenWidth = static_cast<int>(size.width);
    screenHeight = static_cast<int>(size.height);
    KVTurnProcessor* turns = host->getTurnProcessor();
    // Goes ahead of the first use of the save, the static data and the map below. The static data
    // comes from the turn processor's host when there is one, otherwise from the map itself.
    borrowFrom(host, turns != nullptr ? turns->host().turnDataDb() : host->getStaticData());
    zoneDelegate = zone;
    setComponents(sg::SGArray::create());
    listRowCount = 0;
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);
    CCGGameDb* db = getGameDb();
    // One pending fight is enough to take away the way to orbit and to turn off the first flag of
    // the menu trio. Without a save no fight is assumed.
    const bool combatPending = db != nullptr && gamedb::countGameCombatPending(*db) > 0;
    // The orbit is a step away while it lies below, never during a fight.
    const bool orbit = !combatPending && host->canReturnToOrbit();
    addMainMenuTrio(!combatPending, true, orbit, menu_selector(KVZoneStarportComponents::openShipStatus),
                    menu_selector(KVZoneStarportComponents::onBackButton), kitAction(KitAction::ReturnToOrbit),
                    host->keyLabels());
    upperLayer = sg::SGLayer::create();
    addChild(upperLayer, 102);
    lowerLayer = sg::SGLayer::create();
    addChild(lowerLayer, 25);
    // Holds the footer at 23 and the list toggle at 21, but those figures only order the children
    // among themselves. Against the rest of the screen the whole node counts as 5, below the lower
    // layer at 25 and the upper layer and bark box at 102.
    frameNode = sg::SGNode::create();
    addChild(frameNode, 5);
    setShipSprite(chooseShipSprite(ship));
    if (shipSprite == nullptr) {
        return false;
    }
    shownIsActive = showsActiveShip();
    hud = KVRegionMapHudEverywhere::create();
    if (hud != nullptr) {
        hud->setDelegate(host);
        KV2GameDataModel* data = getGameData();
        hud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
        frameNode->addChild(hud, 23);
    }
    KVEShipTypeModel* type = shipSprite->getShipType();
    // Worked out ahead of the statistics because the bark box a few lines below needs the height
    // at once. buildShipStatistics sets it again when it loads the picture.
    shipImageHeight = starportPictureHeight(type != nullptr ? type->getTopImagePath() : std::string());
    sg::SGNode* boxNode = nullptr;
    barkBox = KVHudBarkBox::make(kBarkBoxContext, host, &boxNode);
    if (barkBox != nullptr && boxNode != nullptr) {
        barkBox->setOwnerPanelTop(shipImageHeight);
        barkBox->setOverlayDelegate(this);
        addChild(boxNode, 102);
    }
    buildFrame();
    gridLayer = sg::SGLayer::create();
    // Reads gridOrigin, which buildFrame has just filled in, so the two steps can't be swapped.
    gridLayer->setPosition(sg::SGPoint(gridOrigin.x - 12, gridOrigin.y - 80));
    addChild(gridLayer, 1);
    // Also counts the figure's launch bays, so it runs before the statistics panels are handed
    // that figure.
    reloadComponents();
    // buildShipStatistics returns at once unless this is set, so the first build has to ask for
    // itself.
    statsDirty = true;
    buildShipStatistics();
    // Set before buildComponentList, which passes it to the table window as the heading.
    title = zoneDelegate != nullptr ? "PICK COMPONENT TO UPGRADE" : "SHIP AND COMPONENT DETAIL";
    buildZoneHeader();
    buildPrompt();
    buildComponentList();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
    return true;
}

// Needs gridOrigin and listAnchor from buildFrame, the title, and listRowCount from
// reloadComponents, since reloadData asks for the number of rows right away. On a screen 1080 high
// listAnchor.y is 926, which makes the view 800 by 1008.
void KVZoneStarportComponents::buildComponentList()
{
    // The list window dresses the whole screen (backdrop, title, header
    // boxes); its table fills the component column and stays hidden until
    // the toggle asks for it.
    sg::SGSize viewSize(listAnchor.x, listAnchor.y + 82);
    listWindow = createTableWindow(sg::SGSize(static_cast<float>(screenWidth), static_cast<float>(screenHeight)), this,
                                   this, this, sg::SGSize(340, 57), sg::SGSize(340, 57), sg::SGSize(660, 57), viewSize,
                                   title);
    listWindow->setPosition(sg::SGPoint(gridOrigin.x + 6, gridOrigin.y));
    listWindow->setVisible(false);
    addChild(listWindow, 1);
    listWindow->reloadData();
    // The container's resting height after a reload. keyReleased passes it to scrollByKey as the
    // point the paging is reckoned from, which is why toggleListGrid reads it again after its own
    // reload.
    listOffsetY = static_cast<int>(listWindow->getContainer()->getPosition().y);
    viewToggleItem = createSpriteWithHover("ui_hexmenu_shiplist_grid", this,
                                           menu_selector(KVZoneStarportComponents::toggleListGrid), this,
                                           "Toggle Component List and Grid",
                                           "Switch between viewing your ship's components in either grid or list "
                                           "format.",
                                           "");
    if (viewToggleItem != nullptr) {
        viewToggleItem->setScale(0.75f);
        sg::SGMenu* menu = sg::SGMenu::create(viewToggleItem, nullptr);
        menu->alignItemsHorizontally();
        // At the outer end of the header box right of the title.
        sg::SGNode* titleBox = getChildByTag(kWindowTitleBoxTag);
        const float titleWidth = titleBox != nullptr ? titleBox->getContentSize().width : 0.0f;
        // Starts at the middle, goes past half the title box, adds the 340 of the box to its right
        // and steps back 58 from the outer end. With a screen 1920 wide and a title box of 660
        // that is 960 + 330 + 340 - 58 = 1572. A missing title box counts as width 0 and leaves
        // the toggle nearer the middle.
        menu->setPosition(sg::SGPoint(screenWidth / 2 + titleWidth / 2 + 340 - 58, screenHeight - 29));
        frameNode->addChild(menu, 21);
    }
}

// Same two steps as the screen's own create: a cell whose init fails is deleted and null is
// returned, otherwise the table receives an autoreleased cell.
KVZoneStarportComponentsCell* KVZoneStarportComponentsCell::create()
{
    auto* cell = new KVZoneStarportComponentsCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// The grid's visibility is the only record of which view is on, and the list is set to its
// opposite, so the two can't both show. The list is reloaded on its way in, so it opens with the
// present components and a matching scroll offset.
void KVZoneStarportComponents::toggleListGrid(sg::SGObject*)
{
    if (listWindow == nullptr) {
        return;
    }
    const bool toList = gridLayer->isVisible();
    gridLayer->setVisible(!toList);
    listWindow->setVisible(toList);
    if (toList) {
        listWindow->reloadData();
        listOffsetY = static_cast<int>(listWindow->getContainer()->getPosition().y);
    }
    if (viewToggleItem != nullptr) {
        // The toggle's picture follows the view now showing. It is swapped inside the existing
        // item, which keeps its menu, place and hover.
        if (auto* image = dynamic_cast<sg::SGSprite*>(viewToggleItem->getNormalImage())) {
            setSpriteImage(image, toList ? "ui_hexmenu_shiplist_list.png" : "ui_hexmenu_shiplist_grid.png", true);
        }
    }
}

sg::SGSize KVZoneStarportComponents::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(listCellWidth), static_cast<float>(listCellHeight));
}

unsigned int KVZoneStarportComponents::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // Clamped before the cast, because a negative count turned into an unsigned number would ask
    // the table for billions of rows.
    return static_cast<unsigned int>(std::max(listRowCount, 0));
}

// Row number and index in components are the same thing here and in tableCellTouched, so the list
// must not be sorted or filtered for display alone. A cell that scrolled out of view is used again
// before a new one is made, and an index past the end gets a cell with no detail filled in.
sg::extension::SGTableViewCell* KVZoneStarportComponents::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                           unsigned int idx)
{
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = KVZoneStarportComponentsCell::create();
    }
    auto* c = components != nullptr && idx < components->count()
                  ? dynamic_cast<KVEShipDeckCompartmentModel*>(components->objectAtIndex(idx))
                  : nullptr;
    if (c != nullptr) {
        fillComponentDetail(*this, cell, c, false, 0, 1.0f, -1, -1, -1, nullptr, -1, false);
    }
    return cell;
}

void KVZoneStarportComponents::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (zoneDelegate == nullptr) {
        refuseAwayFromStarport(kAwayFromStarport);
        return;
    }
    // The 0 for a missing cell never picks the first component, since the next statement tests the
    // cell again and leaves c null.
    const unsigned idx = cell != nullptr ? static_cast<unsigned>(cell->getIdx()) : 0;
    auto* c = cell != nullptr && components != nullptr && idx < components->count()
                  ? dynamic_cast<KVEShipDeckCompartmentModel*>(components->objectAtIndex(idx))
                  : nullptr;
    if (c == nullptr) {
        return;
    }
    // Keeps a second touch from opening another screen during the fade. The input comes back in
    // onEnter when this scene returns, or in openComponentReplacement when no screen could be
    // made.
    setInputEnabled(false);
    openComponentReplacement(c->getId());
}

// An open overlay swallows the keys first. Otherwise they matter only during the name entry, where
// key 13 confirms the name provided the field is taking typing.
void KVZoneStarportComponents::keyWentDown(int keyCode)
{
    if (overlayOpen) {
        return;
    }
    if (nameEntryOpen) {
        // The base layer handles the key before the confirmation, so the text read by
        // confirmShipName is up to date.
        KVLayer::keyWentDown(keyCode);
        if (keyCode == 13 && fieldTakesTyping()) {
            confirmShipName();
        }
    }
}

// The text is fetched and passed on while the field is still active. Only then are the two prompt
// labels removed and the field calls closed with tag -1. textEntered has by that time cleared
// nameEntryOpen, so later keys no longer go to the entry.
void KVZoneStarportComponents::confirmShipName()
{
    const std::string typed = getEnteredText();
    textEntered(typed);
    if (statsLayer != nullptr) {
        statsLayer->removeChildByTag(kNamePromptTag, true);
        statsLayer->removeChildByTag(kNamePromptTag2, true);
    }
    activateTextFieldWithTag(-1);
}

// The test of overlayOpen makes a second call harmless, which matters because keyBackClicked calls
// this directly as well. The footer and the statistics layer can be missing, so each node is
// checked before it is shown.
void KVZoneStarportComponents::overlayDidClose()
{
    if (!overlayOpen) {
        return;
    }
    overlayOpen = false;
    for (sg::SGNode* node : {static_cast<sg::SGNode*>(hud), static_cast<sg::SGNode*>(lowerLayer),
                             static_cast<sg::SGNode*>(statsLayer), static_cast<sg::SGNode*>(upperLayer)}) {
        if (node != nullptr) {
            node->setVisible(true);
        }
    }
    showMainMenuTrio();
}

void KVZoneStarportComponents::overlayRefresh()
{
    if (hud == nullptr) {
        return;
    }
    // The three flags go first: buildStatusLine redraws only what is marked, and here it runs at
    // once instead of waiting for the next build as in refreshStatus.
    hud->setCaptainHealthDirty(true);
    hud->setHullDirty(true);
    hud->setFuelDirty(true);
    hud->buildStatusLine();
}

// Follows the same order as keyWentDown: an overlay blocks everything, and the name entry takes
// the key for itself, so paging the list can't interfere with typing.
void KVZoneStarportComponents::keyReleased(int keyCode)
{
    if (overlayOpen) {
        return;
    }
    if (nameEntryOpen) {
        KVLayer::keyReleased(keyCode);
        return;
    }
    // The wheel pages the list, and only the list.
    if ((keyCode == 287 || keyCode == 288) && listWindow != nullptr && listWindow->isVisible()) {
        scrollByKey(keyCode, listWindow, listOffsetY, 190);
    }
}

std::string KVZoneStarportComponents::currentShipName()
{
    KVEGameShipModel* row = shipSprite != nullptr ? shipSprite->getGameShip() : nullptr;
    return row != nullptr ? row->getDisplayName() : std::string();
}

// Stores a new name in up to four places: the save, the profile's copy, the figure's row and the
// label over the picture. The typed text passes through keptName first, and that result is what
// gets compared and stored.
void KVZoneStarportComponents::textEntered(const std::string& typed)
{
    const std::string name = keptName(typed);
    // Cleared before the early return, so an unchanged name or a missing row still ends the entry
    // and frees the keys.
    nameEntryOpen = false;
    KVEGameShipModel* row = shipSprite != nullptr ? shipSprite->getGameShip() : nullptr;
    if (row == nullptr || name == row->getDisplayName()) {
        return;
    }
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* active = map != nullptr ? map->getShipFigure() : nullptr;
    const bool flown =
        active != nullptr && active->getGameShip() != nullptr && active->getGameShip()->getId() == row->getId();
    // The profile holds one ship name, that of the ship being flown. For a dry-docked ship the
    // record stays null, and with it the profile, so renaming such a ship touches the save alone.
    KVECoreDataModel* record = flown ? getActiveGame() : nullptr;
    KV2CoreDb* profile = record != nullptr ? getCoreDb() : nullptr;
    CCGGameDb* db = getGameDb();
    if (db != nullptr && !shipSprite->isNewShipPreview()) {
        // The save takes the name in a step of its own, told as any step it
        // refused; the profile's copy follows once the save commits it (play
        // the save loses before that commit never names the ship there), and
        // a refusal of the profile leaves the ship renamed in the save and is
        // told as the profile's.
        KVESavepoint save(*db->getDb(), "rename_ship");
        gamedb::updateGameShipName(*db, row->getId(), name);
        profilemirror::recordOnceCommitted(
            db->getDb(), profile,
            {"rename_ship",
             [record, name](KV2CoreDb& core) {
                 // Runs once the save has committed, which can be after this method has returned.
                 // The name is therefore captured by value rather than by reference.
                 record->setShipName(name);
                 core.updateCoreData(record);
             },
             [](const std::string& reason) {
                 return "The ship is renamed, but the profile could not record the new name: " + reason +
                        ". The list of saved captains takes the ship's name from the game's save.";
             },
             {},
             record});
        // Reached only when neither the update nor the hand-over to the profile threw. An
        // exception above also skips the lines below, so the row and the label keep the old name
        // along with the save.
        save.release();
    }
    // Also done for a preview, which skips the save: its new name lives only in this row.
    row->setDisplayName(name);
    if (statsLayer != nullptr) {
        sg::SGNode* picture = statsLayer->getChildByTag(kPictureTag);
        // The face is chosen anew because a longer name may no longer fit the title face. The
        // bounding box already includes the picture's scale of 0.5, so it is the same breadth that
        // buildShipStatistics passes as pictureWidth * 0.5f.
        rewriteInFace(dynamic_cast<sg::SGLabelBMFont*>(statsLayer->getChildByTag(kNameTag)), name,
                      shipNameFont(name, picture != nullptr ? picture->boundingBox().size.width : 0));
    }
}

// Works out the rectangles that the grid, list, prompt and statistics are placed by, so it runs
// before all of them. On 1920 by 1080 the body is 1910 by 960, the split lies at 1030, the
// statistics column is 1012 by 836 from (32, 103), and the grid starts at (1078, 103).
void KVZoneStarportComponents::buildFrame()
{
    // Below these limits the frame stops shrinking and runs past the screen's edge: a screen 800
    // wide still gets a body of 860.
    const int pw = std::max(screenWidth - 10, 860);
    const int ph = std::max(screenHeight - 120, 560);
    panelSize = sg::SGSize(pw, ph);
    // On wide screens the split is measured from the right, which leaves the component column its
    // fixed 848 and gives the extra width to the statistics. That column then ends at pw + 2, just
    // inside the body's edge at pw + 5. Narrower screens keep a fixed split of 800.
    gridSplit = pw > 1648 ? pw - 880 : 800;
    statsOrigin = sg::SGPoint(32, 103);
    statsSize = sg::SGSize(gridSplit - 18, ph - 124);
    listAnchor = sg::SGPoint(800, ph - 34);
    gridOrigin = sg::SGPoint(gridSplit + 48, 103);
    const auto add = [this](sg::SGNode* node) {
        if (node != nullptr) {
            addChild(node, 0);
        }
    };
    // The pieces share layer 0, where one added later is drawn over those before it, so the body
    // has to come first and the innermost piece last.
    add(starportPiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 50), sg::SGSize(pw, ph + 66)));
    add(starportPiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(gridSplit + 34, 96),
                      sg::SGSize(848, ph - 56)));
    add(starportPiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 96),
                      sg::SGSize(gridSplit, ph - 56)));
    add(starportPiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(gridSplit + 38, 102), sg::SGSize(836, ph - 68)));
}

void KVZoneStarportComponents::buildZoneHeader()
{
    // Away from a starport there is no zone, and the bar is asked for with null. A null answer
    // simply leaves the screen without a header.
    sg::SGNode* header = zoneRatingsBar(*this, zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr,
                                        static_cast<float>(screenWidth / 2));
    if (header != nullptr) {
        header->setTag(kZoneHeaderTag);
        addChild(header, 6);
    }
}

void KVZoneStarportComponents::buildPrompt()
{
    // The delegate decides the wording, the side the words stand on and the arrow's direction
    // alike, so these stay in step through this one flag.
    const bool atStarport = zoneDelegate != nullptr;
    if (atStarport) {
        promptText = "Pick the component you wish to upgrade from the grid or list";
    } else if (shipSprite->isNewShipPreview()) {
        promptText = "These statistics are as if you purchased and launched this new ship";
    } else {
        promptText = "These statistics are as if your crew launched this dry docked ship";
    }
    sg::SGLabelBMFont* label = createLabel(promptText.c_str(), 0, kPromptTag, kTitleFont);
    if (label == nullptr) {
        return;
    }
    const float y = static_cast<float>(screenHeight - 100);
    const float width = label->getContentSize().width;
    float centre = 0;
    if (atStarport) {
        label->setAnchorPoint(sg::SGPoint(1, 0.5f));
        label->setPosition(sg::SGPoint(gridOrigin.x - 80, y));
        // The words are right-aligned here, so their middle has to be worked out for the blinking
        // row behind them. With the grid at 1078 and a label 600 wide, they end at 998 and the
        // middle is 698.
        centre = gridOrigin.x - 80 - width / 2;
    } else {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        centre = statsOrigin.x + statsSize.width / 2;
        label->setPosition(sg::SGPoint(centre, y));
    }
    addChild(label, 7);
    if (sg::extension::SGScale9Sprite* row = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png")) {
        row->setContentSize(sg::SGSize(width, row->getContentSize().height));
        row->setPosition(sg::SGPoint(centre, y - 10));
        // Starts out invisible because the sequence opens with a fade in. Its eight fades of 0.3
        // seconds end after 2.4 seconds on a fade out, so the row needs no removal.
        row->setOpacity(0);
        row->setTag(kPromptRowTag);
        addChild(row, 6);
        // Blinks four times, each fade eased in, then stays faded out.
        const auto eased = [](sg::SGActionInterval* fade) -> sg::SGFiniteTimeAction* {
            return sg::SGEaseIn::create(fade, 0.4f);
        };
        row->runAction(sg::SGSequence::createWithVariableList(
            {eased(sg::SGFadeIn::create(0.3f)), eased(sg::SGFadeOut::create(0.3f)), eased(sg::SGFadeIn::create(0.3f)),
             eased(sg::SGFadeOut::create(0.3f)), eased(sg::SGFadeIn::create(0.3f)), eased(sg::SGFadeOut::create(0.3f)),
             eased(sg::SGFadeIn::create(0.3f)), eased(sg::SGFadeOut::create(0.3f))}));
    }
    // An arrow beside the words: at a starport it points right at the grid,
    // elsewhere down at the statistics.
    if (sg::SGSprite* arrow = sg::SGSprite::createWithSpriteFrameName("ui_hexmenu_arrow.png")) {
        arrow->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        if (atStarport) {
            // The picture points up, so a quarter turn makes it point right, and the flip in the
            // other branch makes it point down.
            arrow->setRotation(90);
            arrow->setPosition(sg::SGPoint(gridOrigin.x - 60, y));
        } else {
            arrow->setFlipY(true);
            arrow->setPosition(sg::SGPoint(centre - width / 2 - 20, y));
        }
        arrow->setTag(kPromptArrowTag);
        addChild(arrow, 7);
        // The step leads away from the target: left when the arrow points right at the grid, up
        // when it points down at the statistics.
        arrow->runAction(bobbingArrow(atStarport ? sg::SGPoint(-1, 0) : sg::SGPoint(0, 1)));
    }
}

// ---- Statistics ----

void KVZoneStarportComponents::buildShipStatistics()
{
    // Rebuilds only on request. onEnter calls this each time the scene comes to the front, and the
    // flag keeps a return without changes from building every panel again.
    if (!statsDirty || shipSprite == nullptr) {
        return;
    }
    // The hover layer outlives the labels rebuilt below, so the old hover areas must go or they
    // would pile up with each build. The grid's hovers carry their own tag and are left to
    // reloadComponents.
    hoverLayer->removeHoversWithTag(0);
    hoverLayer->removeHoversWithTag(1);
    statsDirty = false;
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* active = map != nullptr ? map->getShipFigure() : nullptr;
    // Stands for no active ship, so that the two counts below are asked for an id no ship should
    // have. Both count the active ship's people even when another ship is on show.
    const int activeId = active != nullptr && active->getGameShip() != nullptr ? active->getGameShip()->getId() : -1;
    const int crew = db != nullptr ? gamedb::countGameCharacterCrewType3ByShip(*db, activeId) : 0;
    const int officers = db != nullptr ? gamedb::countGameCharacterOfficersByShip(*db, activeId) : 0;
    // Passengers are counted as mission items of type 2 and prisoners as type 3, by type alone and
    // not by ship. The figure has to carry the counts before the panels below are built from it.
    shipSprite->setPassengerCount(db != nullptr ? gamedb::countGameMissionItemsByType(*db, 2) : 0);
    shipSprite->setPrisonerCount(db != nullptr ? gamedb::countGameMissionItemsByType(*db, 3) : 0);
    // This label hangs on the screen and not on the statistics layer, so emptying that layer would
    // not remove it and a second label would be drawn over the first.
    removeChildByTag(kMassLabelTag, true);

    // A preview has no save rows: its mass is its compartments'.
    int mass = 0;
    if (shipSprite->isNewShipPreview()) {
        sg::SGArray* list = shipSprite->getCompartments();
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(list->objectAtIndex(i));
            if (c == nullptr) {
                break;
            }
            mass += c->getMass();
        }
    } else if (db != nullptr && shipSprite->getGameShip() != nullptr) {
        mass = gamedb::sumShipMass(*db, shipSprite->getGameShip()->getId());
    }
    KVEShipTypeModel* type = shipSprite->getShipType();
    if (sg::SGLabelBMFont* label = createLabel(formatText("Ship Mass %d/%d", mass, type != nullptr ? type->getBaseMass() : 0).c_str(),
                                               0, kMassLabelTag, kTitleFont)) {
        label->setAnchorPoint(sg::SGPoint(1, 0.5f));
        label->setPosition(sg::SGPoint(screenWidth / 2 - 280, screenHeight - 28));
        addChild(label, 6);
    }

    // The layer is made once and only emptied on later builds. The flag is kept for the end of the
    // method, where a new layer is added to the screen exactly once.
    const bool fresh = statsLayer == nullptr;
    if (fresh) {
        statsLayer = sg::SGLayer::create();
    } else {
        statsLayer->removeAllChildrenWithCleanup(true);
    }
    sg::SGSprite* picture =
        type != nullptr ? sg::SGSprite::create(type->getTopImagePath().c_str()) : nullptr;
    float pictureWidth = 0;
    if (picture != nullptr) {
        picture->setAnchorPoint(sg::SGPoint(0, 0.5f));
        picture->setScale(0.5f);
        // The same sum as in starportPictureHeight. If the picture fails to load, the height from
        // init stands, so the range chart further down still has a place to go by.
        shipImageHeight = std::max(static_cast<int>(picture->getContentSize().height * 0.5f + 40.0f), 350);
        picture->setTag(kPictureTag);
        picture->setPosition(sg::SGPoint(30, shipImageHeight / 2 + 481));
        statsLayer->addChild(picture, 1);
        pictureWidth = picture->getContentSize().width;
    }
    KVEGameShipModel* row = shipSprite->getGameShip();
    const std::string shipName = row != nullptr ? row->getDisplayName() : std::string();
    if (sg::SGLabelBMFont* name =
            createLabel(shipName.c_str(), 0, kNameTag, shipNameFont(shipName, pictureWidth * 0.5f))) {
        name->setAnchorPoint(sg::SGPoint(0.5f, 0));
        // The picture starts at x 30 and is drawn at half scale, so a quarter of its full width
        // leads to its middle. One 800 wide covers 30 to 430, and its name is centred at 230.
        name->setPosition(sg::SGPoint(30 + pictureWidth * 0.25f, 490));
        statsLayer->addChild(name, 1);
    }
    // A fixed size that every coordinate below is given in. Half of it, 465 and 400, is what the
    // placing subtracts: a column of 1012 by 836 at (32, 103) puts the layer at (73, 121).
    statsLayer->setContentSize(sg::SGSize(930, 800));
    statsLayer->setAnchorPoint(sg::SGPoint(0, 0));
    // The panels are laid out for a column of their own size, centred in it.
    statsLayer->setPosition(
        sg::SGPoint(statsOrigin.x + static_cast<float>(static_cast<int>(statsSize.width) / 2 - 465),
                    statsOrigin.y + static_cast<float>(static_cast<int>(statsSize.height) / 2 - 400)));

    const auto panel = [](sg::SGPoint at) {
        sg::SGNode* node = sg::SGNode::create();
        node->setAnchorPoint(sg::SGPoint(0, 1));
        node->setPosition(at);
        return node;
    };
    sg::SGNode* hull = panel(sg::SGPoint(30, 460));
    addShipStatsPanel(*this, hull, shipSprite, hoverLayer, 1);
    statsLayer->addChild(hull);
    sg::SGNode* bonus = panel(sg::SGPoint(30, 158));
    // The return value decides whether the panel is used: on 10 the node is never added, and its
    // place stays blank.
    if (addShipCombatBonusPanel(*this, bonus, shipSprite, hoverLayer, 1) != 10) {
        statsLayer->addChild(bonus);
    }
    sg::SGNode* reactor = panel(sg::SGPoint(270, 463));
    addReactorPanel(*this, reactor, shipSprite, shipSprite->getEngine(), hoverLayer, 1);
    statsLayer->addChild(reactor);
    sg::SGNode* range = sg::SGNode::create();
    addShipRangeChart(*this, range, shipSprite, hoverLayer, 1);
    range->setContentSize(sg::SGSize(range->getContentSize().width, range->getContentSize().height + 60));
    range->setPosition(sg::SGPoint(700, shipImageHeight / 2 + 439));
    statsLayer->addChild(range);
    sg::SGNode* captainPanel = panel(sg::SGPoint(270, 158));
    // Taken from the active ship, as the captain in the panel is the one who would fly the ship on
    // show. Without a captain or static data the job name is left empty.
    KVEGameCharacterModel* captain = active != nullptr ? active->getCaptain() : nullptr;
    addCaptainPanel(*this, captainPanel, shipSprite, getGameData(), hoverLayer, 1,
                    data != nullptr && captain != nullptr ? data->readJobConfigName(captain->getJobType(), false)
                                                          : std::string());
    statsLayer->addChild(captainPanel);
    if (sg::extension::SGScale9Sprite* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg1.png")) {
        frame->setContentSize(sg::SGSize(430, 445));
        frame->setAnchorPoint(sg::SGPoint(0, 1));
        frame->setPosition(sg::SGPoint(500, 456));
        statsLayer->addChild(frame);
    }

    // Crew and skill-pool bars: the present crew against what this ship holds
    // and needs.
    KVEShipComponentModel* summary = shipSprite->getShipSummary();
    const int maxOfficer = type != nullptr ? type->getMaxOfficer() : 0;
    const int maxCrew = type != nullptr ? type->getMaxLifeSupport() : 0;
    // The rooms a recruit is given, as the ship reckons them.
    const int officerRoom = shipSprite->getCappedValueB();
    const int crewRoom = shipSprite->getCappedValueA();
    // Both records belong to the active ship and may be null, in which case jobSkill counts every
    // skill as 0 and the bars still appear.
    KVEJobModel* crewSkills = active != nullptr ? active->getCrewJobSkills() : nullptr;
    KVEJobModel* officerBonus = active != nullptr ? active->getBonusJobSkills() : nullptr;
    const auto bar = [this](const char* prefix, int tag, int current, int maximum, int y, const char* hoverTitle,
                            const char* hoverBody) {
        sg::SGLabelBMFont* label = addProgressBar(prefix, tag, "", static_cast<float>(current),
                                                  static_cast<float>(maximum), false, statsLayer,
                                                  sg::SGPoint(510, y), 300, true, false);
        if (label != nullptr) {
            hoverLayer->addHover(label, createHover(hoverTitle, hoverBody, ""));
        }
    };
    bar("Officers (", 20000, officers, officerRoom, 430, "Officers Current/Max",
        "The Captain's closest aides and allies, officers require cabins. Each officer can be trained in up to 3 Jobs "
        "and they gain Talents faster than crew as they level. Officers can be recruited from Contacts or promoted "
        "from among your crew.");
    const auto gold = [this](const std::string& text, int tag, int y, const char* hoverTitle, const char* hoverBody) {
        sg::SGLabelBMFont* label = addGoldLabel(text.c_str(), tag, statsLayer, sg::SGPoint(725, y));
        if (label != nullptr) {
            label->setAnchorPoint(sg::SGPoint(0, 0.5f));
            hoverLayer->addHover(label, createHover(hoverTitle, hoverBody, ""));
        }
    };
    gold(formatText("Hull Max Officers: %d", maxOfficer), 3159, 403, "Hull Officer Max",
         "Each ship hull's operational profile and procedure allows for an upper limit of officers. Cabins installed "
         "above this limit cannot be used.");
    gold(formatText("Hull Max Crew: %d", maxCrew), 3160, 343, "Hull Life Support",
         "Each ship hull has a maximum crew capacity. Any Barracks installed beyond the ship's ability to provide "
         "life-support cannot be used.");
    bar("Crew (", 21000, crew, crewRoom, 370, "Crew Current/Max",
        "The ship's heart, crew members can be trained in a single Job. Crew can be recruited from Contacts or at the "
        "Spice Hall. Each member of the crew requires a bunk in a barracks on the ship.");
    // The rows must stay in the order of skill numbers 0 to 4, because the loop below uses the
    // row's index for both jobSkill and summarySkill. Moving a row alone would put its label on
    // another skill's figures.
    static const StatBar pools[5] = {
        {"Pilot (", 22000, 310, "Pilot (Crew/Ship)",
         "Your entire crew provides the Pilot skills required to control the helm of the Ship. If your Crew's Pilot "
         "skill drops below 100%, deep space travel and zone landings are more dangerous. Above 100% Pilot, you gain "
         "additional dice until you reach 200%. No additional bonuses are gained for skill above 200%."},
        {"Ship Ops (", 23000, 280, "Operations (Crew/Ship)",
         "Your entire crew provides the Ship Op skills required to power the Ship's Void Reactor. If your Crew's Ops "
         "skill drops below 100%, deep space travel is more dangerous. Above 100% Ship Ops, you gain additional dice "
         "until you reach 200%. No additional bonuses are gained for skill above 200%."},
        {"Gunnery (", 24000, 250, "Gunnery (Crew/Ship)",
         "Your entire crew provides the Gunnery skills required to control the weapons of the Ship. If your Crew's "
         "Gunnery skill drops below 100%, the ship will be ineffective in combat. Above 100% Gunnery, you gain "
         "additional dice until you reach 200%. No additional bonuses are gained for skill above 200%."},
        {"Electronics (", 25000, 220, "Engineering (Crew/Ship)",
         "Your entire crew provides the Electronics skills required to control the systems of the Ship. If your "
         "Crew's Electronics skill drops below 100%, deep space travel and ship combat will be more dangerous. Above "
         "100% Electronics, you gain additional dice until you reach 200%. No additional bonuses are gained for skill "
         "above 200%."},
        {"Navigation (", 26000, 190, "Navigation (Crew/Ship)",
         "Your entire crew provides the Navigation skills required to control the course of the Ship. If your Crew's "
         "Navigation skill drops below 100%, deep space travel and hyperwarp jumps will be more dangerous. Above 100% "
         "Navigation, you gain additional dice until you reach 200%. No additional bonuses are gained for skill above "
         "200%."},
    };
    for (int i = 0; i < 5; ++i) {
        const StatBar& p = pools[i];
        // The ship's need is the maximum, yet the crew may well exceed it: 30 Pilot against a need
        // of 20 is the 150% that the hover texts speak of.
        bar(p.prefix, p.tag, jobSkill(crewSkills, i), summarySkill(summary, i), p.y, p.hoverTitle, p.hoverBody);
    }
    // Begins with a space because it is joined straight onto the end of each line's own text.
    static const char* kSkillBody =
        " The final value shown in brackets is your crew and officers' total.";
    static const CrewSkillLine skills[8] = {
        {"Command: %d [%d]", 7156, sg::SGPoint(530, 140), "Command Skill [+Officer Bonus]",
         "Your entire crew's Command skill is used in deep space travel, ship combat, orbit and on missions."},
        {"Doctor: %d [%d]", 7159, sg::SGPoint(530, 110), "Doctor Skill [+Officer Bonus]",
         "Your entire crew's Doctor skill is used in deep space travel, while exploring and in crew combat."},
        {"Explore: %d [%d]", 7161, sg::SGPoint(530, 80), "Explore Skill [+Officer Bonus]",
         "Your entire crew's Explorer skill is used while exploring, doing missions and dealing with Xenos and "
         "mysterious events."},
        {"Intimidate: %d [%d]", 7158, sg::SGPoint(530, 50), "Intimidate Skill [+Officer Bonus]",
         "Your entire crew's Intimidate skill is used in deep space travel, in crew combat and on missions."},
        {"Negotiate: %d [%d]", 7157, sg::SGPoint(760, 140), "Negotiate Skill [+Officer Bonus]",
         "Your entire crew's Negotiate skill is used on missions, during mutiny and at zone Exchanges."},
        {"Repair: %d [%d]", 7154, sg::SGPoint(760, 110), "Repair Skill [+Officer Bonus]",
         "Your entire crew's Repair Skill is used in deep space travel, ship combat and at zone Starports."},
        {"Stealth: %d [%d]", 7162, sg::SGPoint(760, 80), "Stealth Skill [+Officer Bonus]",
         "Your entire crew's Stealth skill is used in crew combat, while exploring and on missions."},
        {"Tactics: %d [%d]", 7155, sg::SGPoint(760, 50), "Tactics Skill [+Officer Bonus]",
         "Your entire crew's Tactics skill is used in deep space travel, ship combat, crew combat and on missions."},
    };
    // Entry i gives the skill number of row i in the table above, so the two lists must be
    // reordered together.
    const int skillOrder[8] = {5, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 8; ++i) {
        const CrewSkillLine& s = skills[i];
        const int own = jobSkill(crewSkills, skillOrder[i]);
        // The brackets hold the sum and not the bonus by itself: own skill 12 with a bonus of 3
        // prints as 12 [15].
        const int withBonus = own + jobSkill(officerBonus, skillOrder[i]);
        sg::SGLabelBMFont* label = addBodyLabel(formatText(s.format, own, withBonus).c_str(), s.tag, statsLayer, s.at);
        if (label != nullptr) {
            hoverLayer->addHover(label, createHover(s.hoverTitle, std::string(s.hoverBody) + kSkillBody, ""));
        }
    }
    if (fresh) {
        addChild(statsLayer, 0);
    }
    if (hud != nullptr) {
        KV2GameDataModel* gameData = getGameData();
        // The money is read again at each rebuild, so spending on a screen above shows up in the
        // footer after the return.
        hud->buildFooter(1, gameData != nullptr ? gameData->getMoney() : 0);
    }
}

// ---- The component grid ----

void KVZoneStarportComponents::reloadComponents()
{
    // Refreshes the list behind the table and draws the grid anew. For a ship in the save the
    // compartments are read again from there and not taken from the figure.
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVEGameShipModel* row = shipSprite->getGameShip();
    // A preview has no save rows: its own compartment list stands.
    sg::SGArray* list = shipSprite->isNewShipPreview() || db == nullptr || row == nullptr
                            ? shipSprite->getCompartments()
                            : gamedb::readShipDeckCompartments(*db, row->getId());
    // An empty array takes the place of a missing list, so components is never null afterwards and
    // the loops below can count it without a check.
    setComponents(list != nullptr ? list : sg::SGArray::create());
    listRowCount = static_cast<int>(components->count());
    // Starts again from zero because the loop adds one for each component of type 7. Otherwise a
    // second reload of a ship with two bays would report four.
    shipSprite->setLaunchBayCount(0);
    sg::SGArray* crafts = shipSprite->getSmallCrafts();
    for (unsigned i = 0; i < components->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(components->objectAtIndex(i));
        if (c == nullptr) {
            break;
        }
        if (data != nullptr) {
            if (c->getShipEffectId() > 0) {
                c->setShipEffect(data->readShipEffect(c->getShipEffectId()));
            }
            // A weapon id alone is not enough: the weapon is attached only to components of type
            // 4.
            if (c->getShipWeaponId() > 0 && c->getComponentType() == 4) {
                c->setShipWeapon(data->readShipWeapon(c->getShipWeaponId()));
            }
            if (c->getShipEngineId() != 0) {
                c->setShipEngine(data->readShipEngine(c->getShipEngineId()));
            }
        }
        if (c->getHoldsCraft() > 0) {
            // Cleared first, so a bay whose craft is gone does not keep the old one. The craft is
            // then found by the compartment id it carries, among those the figure holds.
            c->setSmallCraft(nullptr);
            for (unsigned k = 0; crafts != nullptr && k < crafts->count(); ++k) {
                auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(crafts->objectAtIndex(k));
                if (craft != nullptr && craft->getShipCompartmentId() == c->getId()) {
                    c->setSmallCraft(craft);
                }
            }
        }
        if (c->getComponentType() == 7) {
            shipSprite->setLaunchBayCount(shipSprite->getLaunchBayCount() + 1);
        }
    }
    // Only the grid's own hovers are dropped, so the statistics keep theirs when the components
    // alone are reloaded.
    hoverLayer->removeHoversWithTag(kGridHoverTag);
    gridLayer->removeAllChildrenWithCleanup(true);
    sg::SGPoint area(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    buildComponentGrid(area, data, gridLayer, shipSprite, hoverLayer, kGridHoverTag);
}

// Leaves the layout to addCompartmentGrid and supplies the callback that turns a compartment's
// picture into a tappable item. The screen is the target of each item, so every tap arrives in
// componentTapped.
void KVZoneStarportComponents::buildComponentGrid(sg::SGPoint& area, CCGDataDb* dataDb, sg::SGNode* container,
                                                  KVMapShipSprite* ship, KV2HoverLayer* hovers, int hoverTag)
{
    addCompartmentGrid(*this, sg::SGSize(area.x, area.y), dataDb, container, ship, hovers, hoverTag,
                       [this, dataDb](KVEShipDeckCompartmentModel* c, sg::SGSprite* picture) -> sg::SGNode* {
                           // The pressed and disabled states each need a sprite of their own
                           // beside the normal picture. Both show the icon of the component's kind
                           // at opacity 125 out of 255, about half.
                           sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName(componentKindIcon(c->getSubType()).c_str());
                           sg::SGSprite* disabled = sg::SGSprite::createWithSpriteFrameName(componentKindIcon(c->getSubType()).c_str());
                           if (selected != nullptr) {
                               selected->setOpacity(125);
                           }
                           if (disabled != nullptr) {
                               disabled->setOpacity(125);
                           }
                           sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
                               picture, selected, disabled, this, menu_selector(KVZoneStarportComponents::componentTapped));
                           if (item == nullptr) {
                               return nullptr;
                           }
                           // The item carries the compartment's id and not a pointer, and
                           // componentTapped looks it up in the current list.
                           item->setUserObject(sg::SGInteger::create(c->getId()));
                           if (KVHoverLateBindShipComp* hover = KVHoverLateBindShipComp::create(c, false, 0, dataDb)) {
                               item->attachHover(hover, this);
                           }
                           return sg::SGMenu::create(item, nullptr);
                       });
}

// Leads a tap to one of four ends: nothing for an unknown id, a spoken refusal away from a
// starport, the replacement screen for an ordinary component, or a question when the component has
// a craft bay.
void KVZoneStarportComponents::componentTapped(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (id == nullptr) {
        return;
    }
    pickedCompartmentId = id->getValue();
    if (zoneDelegate == nullptr) {
        // Two wordings, since a preview could be upgraded after buying it, while for any other
        // ship the general refusal applies.
        refuseAwayFromStarport(shipSprite != nullptr && shipSprite->isNewShipPreview()
                                   ? "We would have to purchase this ship before we can upgrade it."
                                   : kAwayFromStarport);
        return;
    }
    KVEShipDeckCompartmentModel* picked = nullptr;
    for (unsigned i = 0; components != nullptr && i < components->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(components->objectAtIndex(i));
        if (c != nullptr && c->getId() == pickedCompartmentId) {
            picked = c;
        }
    }
    if (picked == nullptr) {
        return;
    }
    if (picked->getHoldsCraft() == 0) {
        setInputEnabled(false);
        openComponentReplacement(pickedCompartmentId);
        return;
    }
    // A craft bay: its craft in the hangar, or the bay itself replaced.
    pendingCompartment = picked;
    // The answer comes back in modalBoxClosed as the button's place: 1 for the craft, 2 for the
    // component, while cancel opens nothing. Until then pendingCompartment points at an element of
    // components.
    showModalBox(kCraftBayBox, {"btn_craft", "btn_comp", "btn_cancel"}, "Hangar and Craft Upgrades",
                 "This component includes a Craft Bay, allowing the docking, maintenance and operation of a Craft.",
                 "Do you want to manage the Craft in the bay or upgrade the " + picked->getComponentName() +
                     " component?",
                 this);
}

void KVZoneStarportComponents::modalBoxClosed(int tag, int answer)
{
    if (tag != kCraftBayBox) {
        return;
    }
    KVEShipDeckCompartmentModel* picked = pendingCompartment;
    // Emptied before the answer is acted on, so a second closing of the same box finds nothing to
    // open.
    pendingCompartment = nullptr;
    if (picked == nullptr) {
        return;
    }
    if (answer == 1) {
        openCraftHangar(picked->getId());
    } else if (answer == 2) {
        openComponentReplacement(picked->getId());
    }
}

void KVZoneStarportComponents::refuseAwayFromStarport(const std::string& line)
{
    refusalLine = line;
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* active = map != nullptr ? map->getShipFigure() : nullptr;
    // The speaker is drawn from the active ship, because a ship in dock or on offer has no people
    // of its own here.
    KVEGameCharacterModel* officer = active != nullptr ? active->rollRandomCrewMember() : nullptr;
    // Without an officer to say it, nobody speaks.
    if (officer != nullptr && barkBox != nullptr) {
        barkBox->showBark(line, officer, 0);
    }
}

void KVZoneStarportComponents::openCraftHangar(int compartmentId)
{
    KVZoneStarportNewCraft* screen =
        KVZoneStarportNewCraft::create(zoneDelegate, getRegionMap(), shipSprite, compartmentId);
    // Set on the way out, since onEnter rebuilds the statistics on return only when asked, and the
    // craft screen may change what they show.
    statsDirty = true;
    if (screen == nullptr) {
        setInputEnabled(true);
        return;
    }
    // Makes this screen the one told of changes, through deckComponentsChanged. The new scene is
    // pushed on top, so this one stays alive below with its state.
    screen->setDeckCompsDelegate(this);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
}

// Unlike openCraftHangar this leaves statsDirty alone: deckComponentsChanged sets it, so a visit
// that reports no change costs no rebuild. When no screen can be made, the input that the callers
// switched off is given back here.
void KVZoneStarportComponents::openComponentReplacement(int compartmentId)
{
    KVZoneStarportRepComp* screen = KVZoneStarportRepComp::create(zoneDelegate, getRegionMap(), shipSprite, compartmentId);
    if (screen == nullptr) {
        setInputEnabled(true);
        return;
    }
    screen->setDeckCompsDelegate(this);
    screen->setZoneDelegate(zoneDelegate);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
}

// Brings the figure up to date before anything is drawn from it. The summary comes first because
// it names the engine, and the craft are read before reloadComponents, which matches them to their
// bays. The statistics are only marked, and onEnter builds them once this scene is in front again.
void KVZoneStarportComponents::deckComponentsChanged()
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVEGameShipModel* row = shipSprite->getGameShip();
    if (db != nullptr && row != nullptr && !shipSprite->isNewShipPreview()) {
        shipSprite->setShipSummary(gamedb::readShipSummary(*db, row->getId()));
        KVEShipComponentModel* summary = shipSprite->getShipSummary();
        if (data != nullptr && summary != nullptr) {
            shipSprite->setEngine(data->readShipEngine(summary->getShipEngineId()));
        }
        // The figure needs its own fresh list because the grid is built from the figure, while the
        // table goes by components.
        shipSprite->setCompartments(gamedb::readShipDeckCompartments(*db, row->getId()));
        shipSprite->setSmallCrafts(gamedb::readGameSmallCrafts(*db, row->getId()));
    }
    reloadComponents();
    statsDirty = true;
}

// ---- Status, layers and leaving ----

void KVZoneStarportComponents::refreshStatus()
{
    statsDirty = true;
    if (hud == nullptr) {
        return;
    }
    // The status line redraws the captain's health, the hull and the fuel
    // when it is next built.
    hud->setCaptainHealthDirty(true);
    hud->setHullDirty(true);
    hud->setFuelDirty(true);
    // The Current Missions entry shows while there is work on the books.
    CCGGameDb* db = getGameDb();
    // Either a mission or an entry in the quest log is enough. Without a save the entry is hidden.
    const bool work = db != nullptr && (gamedb::countGameMissions(*db) > 0 || gamedb::countQuestLog2(*db) > 0);
    if (sg::SGNode* missions = hud->getMissionsHighlight()) {
        missions->setVisible(work);
    }
}

void KVZoneStarportComponents::openShipStatus(sg::SGObject*)
{
    // Ship Status renames the ship: its name over the picture is written
    // again when the screen comes back to the front.
    statsDirty = true;
    if (KVRegionMap* map = getRegionMap()) {
        map->openShipStatus();
    }
}

void KVZoneStarportComponents::hideLayers()
{
    // The statistics layer is first made by buildShipStatistics and may not exist yet, whereas
    // init makes the other two before it can succeed.
    if (statsLayer != nullptr) {
        statsLayer->setVisible(false);
    }
    lowerLayer->setVisible(false);
    upperLayer->setVisible(false);
}

void KVZoneStarportComponents::showLayers()
{
    if (statsLayer != nullptr) {
        statsLayer->setVisible(false);
    }
    lowerLayer->setVisible(true);
    upperLayer->setVisible(true);
}

void KVZoneStarportComponents::onEnter()
{
    KVLayer::onEnter();
    // Back from the replacement screen, which took the input away.
    setInputEnabled(true);
    // Does nothing on the first entry, since init has already built the statistics and cleared the
    // flag.
    buildShipStatistics();
    // Reloaded at every entry, even while hidden, so a component replaced on the screen above does
    // not linger in the rows.
    if (listWindow != nullptr) {
        listWindow->reloadData();
    }
}

void KVZoneStarportComponents::onBackButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    // The fade gives the touches back when it ends: a bare pop would leave
    // the screen below without them.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kBackFade);
}

void KVZoneStarportComponents::keyBackClicked()
{
    // The key first closes an open overlay and stays on this screen; only a press without an
    // overlay leaves it.
    if (overlayOpen) {
        overlayDidClose();
        return;
    }
    // As with the back button, the input goes off before the pop, so further touches can't act on
    // a screen that is already fading out.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kBackFade);
}
