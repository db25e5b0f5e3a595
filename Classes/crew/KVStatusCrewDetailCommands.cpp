/*
 * Carries out the character sheet's commands: opening panels over it, paging to another member,
 * starring, promoting, dismissing, handing out uniforms and answering keys. Panels go through
 * openSubPanel, which swaps openPanel and moves panelMode; paging reads that mode to open the same
 * kind of panel for the new member. Promotion, dismissal and uniforms begin with a modal box whose
 * answer arrives in modalBoxClosed, and the method it calls tests its own conditions before
 * writing. Those writes run inside a savepoint, and the refresh of the crew list and the commit of
 * the save come after its release.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "actions/SGFadeIn.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "crew/KVStatusCrewDetail.h"
#include "crew/KVStatusCrewEquip.h"
#include "crew/KVStatusCrewStudio.h"
#include "crew/KVStatusJobList.h"
#include "crew/KVStatusTalentList.h"
#include "crew/KVStatusCrewList.h"
#include "crew/KVStatusCrewListDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Scores.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "nodes/SGNodeRGBA.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "panels/KVCrewCell.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVLabelFit.h"
#include "state/KVMapShipSprite.h"
#include "input/SGTouchDispatcher.h"
#include "turn/KVTurnProcessor.h"

namespace {

constexpr float kSheetPopFade = 0.17f;
constexpr float kStatusFade = 0.18f;
constexpr float kFigureFadeIn = 0.1f;
// The character type id that dismissalRefusal turns away with "By the Oath".
constexpr int kSheetTemplarType = 7;
// Shared by studioLocked and by paging in showOtherMember, so both refusals read the same.
constexpr const char* kSheetStoryLock = "Cannot change name or appearance for story characters.";

// A state counts as present when the read gives a model whose id is not -1; a null result and an
// id of -1 both mean absent.
bool sheetStateExists(CCGGameDb* db, int stateType)
{
    KVEGameStateModel* row = db->readGameState(stateType);
    return row != nullptr && row->getId() != -1;
}

// The word for the crew type in a log line. A type outside 1 to 3 gives "ERROR", which would be
// written into the log as it stands.
const char* sheetLogType(int crewTypeId)
{
    switch (crewTypeId) {
    case 1: return "Captain";
    case 2: return "Officer";
    case 3: return "Crew";
    default: return "ERROR";
    }
}

}  // namespace

// Leaves panelMode as it is. A caller that wants the sheet's own page back has to call
// setPanelMode(1) afterwards, while showOtherMember relies on the mode surviving to know which
// panel to open again.
void KVStatusCrewDetail::closeOpenPanel()
{
    if (openPanel != nullptr) {
        openPanel->removeFromParentAndCleanup(true);
        openPanel = nullptr;
    }
}

void KVStatusCrewDetail::onShowStats(sg::SGObject*)
{
    playSoundEffect(1, false);
    closeOpenPanel();
    setPanelMode(1);
}

// Opens one sub-panel over the sheet in place of the open one; the same tab
// again returns to the statistics.
void KVStatusCrewDetail::openSubPanel(int mode, int zOrder, const std::function<sg::SGNode*()>& make)
{
    // Example: with panelMode 4, a second press of the talents tab leads to the statistics. If
    // panelToggleGuard is set, the same call closes the panel and makes a fresh one instead, which
    // paging and renaming need.
    if (!panelToggleGuard && panelMode == mode) {
        onShowStats(this);
        return;
    }
    playSoundEffect(1, false);
    // The guard holds for one opening; left set, it would keep the next press of the same tab from
    // closing the panel.
    panelToggleGuard = false;
    closeOpenPanel();
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    if (touches != nullptr) {
        // Touches stay off from here until the new panel is in place, so a second tap cannot reach
        // the sheet while it has no panel or half of one.
        touches->setDispatchEvents(false);
    }
    sg::SGNode* panel = make();
    if (panel != nullptr) {
        // The mode moves once the panel exists, so a panel that could not be made does not put the
        // sheet into a mode with nothing to show for it.
        setPanelMode(mode);
        openPanel = panel;
        addChild(panel, zOrder);
    } else {
        sg::SGLog("The panel %d of crew member %d could not be made", mode, character->getId());
    }
    if (touches != nullptr) {
        touches->setDispatchEvents(true);
    }
}

void KVStatusCrewDetail::onOpenEquipment(sg::SGObject*)
{
    playSoundEffect(1, false);
    // Tested before openSubPanel, so a refusal leaves the open panel and the mode untouched.
    if (combatPending) {
        showNotice("Equipment is locked during combat");
        return;
    }
    openSubPanel(2, 9, [this]() -> sg::SGNode* {
        KVStatusCrewEquip* panel = KVStatusCrewEquip::create(character, regionMap);
        if (panel != nullptr) {
            // The panel reports back through the delegate, which is how its changes reach
            // equipmentChanged.
            panel->setDelegate(this);
        }
        return panel;
    });
}

bool KVStatusCrewDetail::studioLocked()
{
    if (combatPending) {
        showNotice("Customization is locked during combat");
        return true;
    }
    // Story ids above 100 are locked, so 100 still opens the studio and 101 does not. giveUniforms
    // is stricter and skips a member with any story id other than 0.
    if (character->getStoryCharacterId() > 100) {
        showNotice(kSheetStoryLock);
        return true;
    }
    return false;
}

void KVStatusCrewDetail::onOpenStudio(sg::SGObject*)
{
    if (studioLocked()) {
        return;
    }
    openSubPanel(3, 100, [this]() -> sg::SGNode* {
        KVStatusCrewStudio* studio = KVStatusCrewStudio::create(character, regionMap);
        if (studio != nullptr) {
            studio->setDelegate(this);
        }
        return studio;
    });
}

// The rename button opens the studio with the name already in editing; it
// never toggles the studio away.
void KVStatusCrewDetail::onRename(sg::SGObject*)
{
    if (studioLocked()) {
        return;
    }
    // Without the guard, a press while the studio is already open (mode 3) would be taken for a
    // second press of its tab and close it.
    panelToggleGuard = true;
    openSubPanel(3, 100, [this]() -> sg::SGNode* {
        KVStatusCrewStudio* studio = KVStatusCrewStudio::create(character, regionMap);
        if (studio != nullptr) {
            studio->setDelegate(this);
        }
        return studio;
    });
    // openPanel is null when the studio could not be made; the cast then gives null and no
    // renaming starts.
    if (auto* studio = dynamic_cast<KVStatusCrewStudio*>(openPanel)) {
        studio->startRename();
    }
}

void KVStatusCrewDetail::onOpenJobs(sg::SGObject*)
{
    openSubPanel(5, 19, [this]() -> sg::SGNode* {
        KVStatusJobList* panel = KVStatusJobList::create(character, regionMap);
        if (panel != nullptr) {
            panel->setCrewDetailDelegate(this);
        }
        return panel;
    });
}

void KVStatusCrewDetail::onOpenTalents(sg::SGObject*)
{
    openSubPanel(4, 19, [this]() -> sg::SGNode* {
        KVStatusTalentList* panel = KVStatusTalentList::create(character, regionMap);
        if (panel != nullptr) {
            panel->setHostDelegate(this);
        }
        return panel;
    });
}

void KVStatusCrewDetail::onShipStatus(sg::SGObject*)
{
    playSoundEffect(1, false);
    // The sheet's scene goes; the Ship Status takes the place of the list
    // beneath it.
    setInputEnabled(false);
    // The new screen is made before the scene stack is touched, so a failure can hand input back
    // and leave the sheet standing.
    sg::SGNode* status = KVStatusScreens::create(KVStatusScreens::Screen::ShipStatus, regionMap);
    if (status == nullptr) {
        sg::SGLog("Error: the character sheet could not make the Ship Status screen");
        setInputEnabled(true);
        showNotice(KVStatusScreens::kShipStatusMissing);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(status);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    // The pop has to come first: it uncovers the list's scene, which the replace then swaps out.
    // In the other order the replace would take the sheet's place and the pop would remove the new
    // screen. After the pop only locals and a constant are used, as the sheet may be gone with its
    // scene.
    director->popScene();
    director->replaceScene(sg::SGTransitionFade::create(kStatusFade, scene));
}

void KVStatusCrewDetail::leaveToList()
{
    // Input goes off before the transition, so a second press during the fade cannot pop another
    // scene.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kSheetPopFade);
}

// ---- the star ----

void KVStatusCrewDetail::onCycleZuza(sg::SGObject*)
{
    playSoundEffect(78, false);
    // The new mark is worked out from the model but put on it only after the row is stored, so a
    // refused save returns with the model, the button and the list still showing the old star.
    // With no database the mark changes in memory alone.
    const int mark = nextCrewStarMark(character->getIsStarred());
    if (CCGGameDb* db = getGameDb()) {
        try {
            KVESavepoint savepoint(*db->getDb(), "sheet_star");
            gamedb::updateCharacterStarred(*db, character->getId(), mark);
            savepoint.release();
        } catch (const std::exception& e) {
            sg::SGLog("The star of crew member %d could not be stored: %s", character->getId(), e.what());
            tellRefusal("The star could not be saved.", e);
            return;
        }
    }
    character->setIsStarred(mark);
    // A null menu passes through the cast as null, and the picture is then skipped while the list
    // is still refreshed.
    if (auto* star = dynamic_cast<sg::SGMenuItemSprite*>(zuzaMenu != nullptr ? zuzaMenu->getChildByTag(kStarTag)
                                                                             : nullptr)) {
        const std::string frame = std::string(kvcrewcell::starFrameName(mark)) + ".png";
        if (sg::SGSpriteFrame* source =
                sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str())) {
            // Both faces take the new frame; otherwise the button would show the old star while
            // pressed. The item itself stays, so its place and callback are kept.
            for (sg::SGNode* face : {star->getNormalImage(), star->getSelectedImage()}) {
                if (auto* sprite = dynamic_cast<sg::SGSprite*>(face)) {
                    sprite->setDisplayFrame(source);
                }
            }
        }
    }
    if (crewListDelegate != nullptr) {
        crewListDelegate->refreshCrewList(true);
    }
}

// ---- paging ----

void KVStatusCrewDetail::showOtherMember(KVEGameCharacterModel* member)
{
    // A list emptied under the sheet (a star filter) has nobody to show.
    if (member == nullptr) {
        return;
    }
    // Touch only: the sheet's keys and Back stay as they are while it pages.
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    touches->setDispatchEvents(false);
    closeOpenPanel();
    // The old panel is closed before this because it was made with the old member. The sections
    // come after it, since they are to be read for the new one.
    retainMember(character, member);
    for (int section : {2, 4, 3, 1, 0}) {
        refreshSection(section);
    }
    needsRebuild = true;
    // The panel that was open opens again for the new member; a story
    // character keeps the studio shut.
    switch (panelMode) {
    case 2:
        buildHeader();
        // panelMode still holds 2, so without the guard openSubPanel would take this call for a
        // second press of the tab and return to the statistics. The same goes for the other panels
        // below.
        panelToggleGuard = true;
        onOpenEquipment(this);
        break;
    case 3:
        if (character->getStoryCharacterId() > 100) {
            showNotice(kSheetStoryLock);
            // The statistics view builds the header, and so the figure and its
            // delay roll, once.
            setPanelMode(1);
        } else {
            buildHeader();
            panelToggleGuard = true;
            onOpenStudio(this);
        }
        break;
    case 4:
    case 5:
        // Modes 4 and 5 build the statistics page along with the header, which is why they clear
        // needsRebuild. Modes 2 and 3 build the header alone and leave the flag set, as the page
        // under the panel is still the previous member's.
        buildHeader();
        buildStatsPage();
        needsRebuild = false;
        panelToggleGuard = true;
        if (panelMode == 4) {
            onOpenTalents(this);
        } else {
            onOpenJobs(this);
        }
        break;
    default: setPanelMode(1); break;
    }
    // openSubPanel turns touches on again by itself; this line covers the paths that do not go
    // through it, such as a story character sent to the statistics.
    touches->setDispatchEvents(true);
}

// The list decides who comes next, so the sheet follows whatever order or filter it applies.
// Without a list delegate paging does nothing.
void KVStatusCrewDetail::onNextCrewMember(sg::SGObject*)
{
    if (crewListDelegate != nullptr) {
        showOtherMember(crewListDelegate->nextCrewMember(character->getId()));
    }
}

void KVStatusCrewDetail::onPreviousCrewMember(sg::SGObject*)
{
    if (crewListDelegate != nullptr) {
        showOtherMember(crewListDelegate->previousCrewMember(character->getId()));
    }
}

// ---- promotion ----

void KVStatusCrewDetail::onPromote(sg::SGObject*)
{
    closeOpenPanel();
    setPanelMode(1);
    KV2GameDataModel* data = getGameData();
    const std::string name = character->getDisplayName();
    // Exactly 2500 is enough and 2499 is not. Missing game data is treated like missing money and
    // leads to the box without a yes.
    if (data != nullptr && data->getMoney() >= kPromotionCost) {
        showModalBox(kPromoteBox, {"btn_yes", "btn_no", ""}, "Promote to Officer",
                     "Are you sure you want to permanently promote " + name +
                         " to a ship's officer? A signing bonus of $2,500 Credits is required. This cannot be undone.",
                     "", this);
    } else {
        // This box has the same tag but offers cancel alone, in the third place, so its answer is
        // not the 1 that modalBoxClosed takes as consent.
        showModalBox(kPromoteBox, {"", "", "btn_cancel"}, "Promote to Officer",
                     "Promoting a crew member to a ship's officer requires the traditional signing bonus of $2,500. "
                     "You lack the funds to honor " +
                         name + ", an important part of welcoming a new officer into the command structure.",
                     "", this);
    }
}

// The format must take its values in this order: crew type word, name, level as an integer, job
// name, quadrant name. The database is used without a null test, so the caller has to have checked
// it, and the insert belongs to the savepoint the caller holds open.
void KVStatusCrewDetail::writeCaptainsLog(const char* format)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KV2GameDataModel* game = getGameData();
    KVEMapQuadrantModel* quadrant = regionMap->getCurrentQuadrant();
    KVERegionModel* region = regionMap->getRegion();
    const std::string job = data != nullptr ? data->readJobConfigName(character->getJobType(), false) : "-";
    char text[512];
    // A line longer than 511 characters is cut at the buffer's end rather than overrunning it.
    std::snprintf(text, sizeof text, format, sheetLogType(character->getCrewTypeId()),
                  character->getDisplayName().c_str(), character->getLevel(), job.c_str(),
                  quadrant != nullptr ? quadrant->getName().c_str() : "deep space");
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setGameTurn(game != nullptr ? game->getTurn() : 0);
    entry->setEntryTypeId(8);
    entry->setRegionId(region != nullptr ? region->getId() : 0);
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*db, entry);
}

// Turns a crew member (type 3) into an officer (type 2). The rows are written first under one
// savepoint, then the loaded model, the sheet, the list and the ship's totals are brought into
// line, and the save is committed before the header and page are rebuilt.
bool KVStatusCrewDetail::promoteCharacter()
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KV2GameDataModel* game = getGameData();
    if (db == nullptr || game == nullptr) {
        return false;
    }
    // The rule is checked again: the box may have been opened with more money.
    if (game->getMoney() < kPromotionCost || character->getCrewTypeId() != 3) {
        return false;
    }
    const int money = game->getMoney();
    // Officers draw at least 40: a pay rate of 25 becomes 40, while 60 stays 60.
    const int pay = std::max(character->getPayRate(), 40);
    try {
        // One savepoint spans every write below, so the payment, the new rank, the score and the
        // job rows are stored together or not at all.
        KVESavepoint savepoint(*db->getDb(), "sheet_promote");
        game->setMoney(std::max(money - kPromotionCost, 0));
        gamedb::updateCharacterCrewType(*db, character->getId(), 2);
        gamedb::updateCharacterPayRate(*db, character->getId(), pay);
        gamedb::updateCharacterStatus(*db, character->getGameCharacterId(), 2);
        KVEGameScoreModel* score = gamedb::readGameScore(*db, 3);
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        // Talents and jobs start over. The deletions must run before the insert, or the new job
        // row would be deleted with the old ones. What remains is a single row of the same job
        // type at level 1 with no experience.
        gamedb::deleteGameCharacterTalents(*db, character->getId());
        gamedb::deleteGameCharacterJobs(*db, character->getId());
        KVEGameJobModel* job = KVEGameJobModel::create();
        job->setGameCharacterId(character->getId());
        job->setJobType(character->getJobType());
        job->setJobLevel(1);
        job->setExperience(0);
        gamedb::insertGameJob(*db, job);
        // Stores the reduced money set at the top of the block, inside the same savepoint as the
        // promotion it pays for.
        db->updateGameData(game);
        // Set before the log line is written, because writeCaptainsLog takes the rank from the
        // model: the entry reads "Promoted Officer ..." and not "Promoted Crew ...".
        character->setCrewTypeId(2);
        writeCaptainsLog("Promoted %s %s (level %d %s) while in %s.");
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The promotion of crew member %d failed: %s", character->getId(), e.what());
        tellRefusal("The promotion could not be saved.", e);
        return false;
    }
    playSoundEffect(16, false);
    // These values repeat what the rows now hold: no talents are left, and the one new job at
    // level 1 makes a job level total of 1.
    character->setPayRate(pay);
    character->setStatus(2);
    character->setTalentCount(0);
    character->setJobLevelTotal(1);
    if (data != nullptr) {
        // The thresholds depend on the crew type, so both level rows are read again for type 2. A
        // member at level 4 gets the officers' rows for levels 4 and 5.
        character->setLevelInfo(data->readCharacterLevel(character->getLevel(), 2));
        character->setNextLevelInfo(data->readCharacterLevel(character->getLevel() + 1, 2));
    }
    if (auto* title = dynamic_cast<sg::SGLabelBMFont*>(sheetLayer->getChildByTag(kRightTitleTag))) {
        title->setString("Officer");
    }
    refreshSection(2);
    refreshSection(0);
    if (crewListDelegate != nullptr) {
        crewListDelegate->refreshCrewList(true);
    }
    if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
        turns->refreshShipCrewTotals();
    }
    // Comes after the savepoint's release, when the promotion is known to have been stored whole.
    regionMap->commitSaveTransaction();
    // The header reads the officers' level table now; the figure is the same
    // man and keeps standing.
    needsRebuild = true;
    buildHeader(true);
    buildStatsPage();
    needsRebuild = false;
    refreshCredits();
    return true;
}

// ---- dismissal ----

std::string KVStatusCrewDetail::dismissalRefusal()
{
    CCGGameDb* db = getGameDb();
    if (character->getCrewTypeId() == 1) {
        return "Dismiss Yourself?";
    }
    if (character->getCharacterType() != nullptr && character->getCharacterType()->getId() == kSheetTemplarType) {
        return "By the Oath";
    }
    if (regionMap->getCurrentZoneId() <= 0) {
        return "To the Airlock?";
    }
    if (character->getStoryCharacterId() == 6201) {
        return "Pending Promise";
    }
    // Story character 102 is held back while states 113 and 115 exist and 125 does not; once 125
    // exists the dismissal is allowed. Without a database this rule cannot be tested and is passed
    // over.
    if (character->getStoryCharacterId() == 102 && db != nullptr && sheetStateExists(db, 113) &&
        sheetStateExists(db, 115) && !sheetStateExists(db, 125)) {
        return "Pending Promise";
    }
    return "";
}

void KVStatusCrewDetail::onDismiss(sg::SGObject*)
{
    closeOpenPanel();
    setPanelMode(1);
    const std::string refusal = dismissalRefusal();
    std::string text;
    if (refusal == "Dismiss Yourself?") {
        text = "You may dismiss officers and crew from your service, but you cannot abdicate your charter.";
    } else if (refusal == "By the Oath") {
        text = "A Templar is not simply dismissed.";
    } else if (refusal == "To the Airlock?") {
        text = "Out in the cold of the void, the only option would be to space the crew member out the airlock. Not "
               "a good idea.";
    } else if (refusal == "Pending Promise" && character->getStoryCharacterId() == 6201) {
        text = "You promised the prince that this passenger would stay aboard for two years.";
    } else if (refusal == "Pending Promise") {
        text = "You promised the prince to hand this man over to him. Now is not the time to send him packing.";
    }
    if (!refusal.empty()) {
        // Cancel is the only button, so a refused dismissal cannot come back to modalBoxClosed as
        // a yes.
        showModalBox(kDismissBox, {"", "", "btn_cancel"}, refusal, text, "", this);
        return;
    }
    showModalBox(kDismissBox, {"btn_yes", "btn_no", ""}, "Dismiss Crew",
                 "Are you sure you want to permanently dismiss " + character->getDisplayName() +
                     "? This cannot be undone.",
                 "", this);
}

bool KVStatusCrewDetail::dismissCharacter()
{
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    // The refusal is asked again here, so the rules hold for any caller and not just for one that
    // came through onDismiss.
    if (db == nullptr || game == nullptr || !dismissalRefusal().empty()) {
        return false;
    }
    KVEGameCharacterModel* member = character;
    // Keeps the member alive through the dismissal, which may drop other references to it; the
    // failure message below still reads its id.
    const sg::SGHeld heldMember(member);
    const int turn = game->getTurn();
    try {
        KVESavepoint savepoint(*db->getDb(), "sheet_dismiss");
        // The block rows for story character 5000 share the savepoint with the dismissal, so they
        // are not left behind when the member could not be dismissed.
        if (member->getStoryCharacterId() == 5000) {
            db->insertGameBlock(5230, -1, -1);
            KVEGameBlockPlanetModel* planet = KVEGameBlockPlanetModel::create();
            planet->setMapPlanetId(-1);
            planet->setBlockId(5230);
            planet->setTurn(-1);
            gamedb::insertGameBlockPlanet(*db, planet);
            KVEGameBlockZoneModel* zone = KVEGameBlockZoneModel::create();
            zone->setMapZoneId(-1);
            zone->setBlockId(5230);
            zone->setTurn(-1);
            gamedb::insertGameBlockZone(*db, zone);
        }
        // A member leaves the sheet as a recruit leaves the hall: the analytics
        // hit, the log line, the gear back to the stores, the rows deleted, the
        // crew figure's entry dropped and the crew counted again.
        if (!dismissRecruit(member->getGameCharacterId())) {
            // A false result is turned into an exception so that it takes the same way out as a
            // database error: the savepoint is not released, the player is told, and the sheet
            // stays open.
            throw std::runtime_error("the member is not aboard");
        }
        // Past turn 520 a dismissal moves the turn on by one: 520 stays 520, while 521 becomes
        // 522. The lower limit of 35 cannot take effect here, as the turn is already above it.
        if (turn > 520) {
            game->setTurn(std::max(turn + 1, 35));
            db->updateGameData(game);
        }
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The dismissal of crew member %d failed: %s", member->getId(), e.what());
        tellRefusal("The dismissal could not be saved.", e);
        return false;
    }
    regionMap->commitSaveTransaction();
    if (crewListDelegate != nullptr) {
        crewListDelegate->refreshCrewList(true);
    }
    // Last of all, because the sheet has no member aboard to show any more; the list has been
    // refreshed by then and is current when it appears.
    leaveToList();
    return true;
}

// ---- uniforms ----

void KVStatusCrewDetail::assignUniforms()
{
    showModalBox(kUniformBox, {"btn_allcrew", "btn_byjob", "btn_cancel"}, "Assign Uniforms",
                 "Do you want to order all other crew to wear this uniform and accessory set? Only crew members will "
                 "be affected, your captain and officer must be assigned by hand.",
                 "You can always reassign crew outfits later.", this);
}

// Gives the shown member's skin and accessory to the other crew aboard. With byJob set, they go
// only to those who share its job type. When nobody qualifies it still stores the game data,
// refreshes, commits and returns true.
bool KVStatusCrewDetail::giveUniforms(bool byJob)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = regionMap->getShipFigure();
    if (db == nullptr || ship == nullptr || ship->getCrew() == nullptr) {
        return false;
    }
    const int skin = character->getCrewSkinId();
    const int accessory = character->getSkinAccessoryId();
    const int jobType = character->getJobType();
    const bool male = character->isMale();
    std::vector<KVEGameCharacterModel*> changed;
    SGDICT_FOREACH(ship->getCrew(), element)
    {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
        // Left out are the shown member itself, story characters, the captain and officers, and
        // members of the other sex. Example: for a male member of job type 4, byJob reaches the
        // men of type 4, and without it the men of every job.
        if (member == nullptr || member->getId() == character->getId() || member->getStoryCharacterId() != 0 ||
            (byJob && member->getJobType() != jobType) || member->getCrewTypeId() != 3 || member->isMale() != male) {
            continue;
        }
        changed.push_back(member);
    }
    try {
        KVESavepoint savepoint(*db->getDb(), "sheet_uniforms");
        // The members were gathered beforehand, so the crew dictionary is not being walked while
        // they are changed and written.
        for (KVEGameCharacterModel* member : changed) {
            member->setCrewSkinId(skin);
            member->setSkinAccessoryId(accessory);
            gamedb::updateCharacterSkinFields(*db, member);
        }
        db->updateGameData(getGameData());
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The uniforms could not be handed out: %s", e.what());
        tellRefusal("The uniforms could not be saved.", e);
        return false;
    }
    if (crewListDelegate != nullptr) {
        crewListDelegate->refreshCrewList(true);
    }
    if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
        turns->refreshShipCrewTotals();
    }
    regionMap->commitSaveTransaction();
    return true;
}

void KVStatusCrewDetail::modalBoxClosed(int tag, int answer)
{
    // Answers count the buttons from 1 in the order given to showModalBox: 1 is yes or all crew, 2
    // is no or by job. Any other answer closes the box without effect, and so does 2 on the
    // promotion and dismissal boxes.
    if (tag == kPromoteBox && answer == 1) {
        promoteCharacter();
    } else if (tag == kDismissBox && answer == 1) {
        dismissCharacter();
    } else if (tag == kUniformBox && (answer == 1 || answer == 2)) {
        giveUniforms(answer == 2);
    }
}

// ---- the other delegate calls ----

void KVStatusCrewDetail::equipmentChanged()
{
    CCGGameDb* db = getGameDb();
    // The weapons, armor and moves are copied from a fresh row into the existing model instead of
    // replacing the model, since the open panel was made with that same object. A row that is
    // missing or has id -1 leaves the old values in place.
    KVEGameCharacterModel* row = db != nullptr ? gamedb::readGameCharacter(*db, character->getId()) : nullptr;
    if (row != nullptr && row->getId() != -1) {
        character->setWeapon1Id(row->getWeapon1Id());
        character->setWeapon2Id(row->getWeapon2Id());
        character->setArmorId(row->getArmorId());
        character->setMove1Id(row->getMove1Id());
        character->setMove2Id(row->getMove2Id());
        character->setMove3Id(row->getMove3Id());
    }
    refreshSection(3);
    refreshSection(1);
    // The page is just marked as stale here; nothing is built while the equipment panel lies over
    // it.
    needsRebuild = true;
}

// Works the other way round from equipmentChanged: the model already carries the new look, and it
// is written from there to the row.
void KVStatusCrewDetail::appearanceChanged()
{
    if (CCGGameDb* db = getGameDb()) {
        gamedb::runUnderSavepoint(*db->getDb(), "crew_look",
                                  [this, db] { gamedb::updateCharacterSkinFields(*db, character); });
    }
    if (character->getCrewTypeId() == 1) {
        // The captain's look is also kept in the captain's setup, which has to be stored before
        // the commit so that the commit includes it.
        storeCaptainSetup();
        // The save commits the new look at once, as it does a new face or
        // name: the profile's copy goes out while the studio stands, and a
        // refusal is told there, before anything else can be.
        if (regionMap != nullptr) {
            regionMap->commitSaveTransaction();
        }
    }
    buildFigure();
    // The changed look fades in.
    if (auto* figure = dynamic_cast<sg::SGNodeRGBA*>(getChildByTag(kFigureTag))) {
        figure->setOpacity(0);
        figure->runAction(sg::SGFadeIn::create(kFigureFadeIn));
    }
}

void KVStatusCrewDetail::nameChanged(const std::string& name)
{
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kNameTag));
    // There is no label when its font could not be loaded, and then there is nothing to rewrite.
    // This method changes the display alone and stores no name.
    if (label == nullptr) {
        return;
    }
    // A name that wants the other face is written anew in it, where the
    // label stood and as visible as it was.
    rewriteOnRenameField(label, name, NameOnField::Shown);
}

// ---- keys ----

void KVStatusCrewDetail::keyReleased(int keyCode) { keyDown(keyCode); }

void KVStatusCrewDetail::keyDown(int keyCode)
{
    if (keyCode == 37) {
        onPreviousCrewMember(this);
    } else if (keyCode == 39) {
        onNextCrewMember(this);
    } else if (panelMode == 1) {
        // The statistics page scrolls only while it is the open page: a
        // panel over it takes the wheel for its own list.
        KVLayer::keyReleased(keyCode);
    }
    // With the studio open the shortcuts below are off, so a key pressed while a name is being
    // typed cannot star the member or leave the sheet.
    if (panelMode == 3 || regionMap == nullptr) {
        return;
    }
    switch (regionMap->keyActionOf(keyCode)) {
    case 6008: leaveToList(); break;
    case 6010: onCycleZuza(this); break;
    case 6044:
        if (!isCombatPendingNow()) {
            returnToQuadrant();
        }
        break;
    default: break;
    }
}

void KVStatusCrewDetail::keyBackClicked()
{
    // From the statistics Back leaves the sheet; from the studio, talents or jobs it returns to
    // the statistics first. In mode 2, the equipment panel, it does nothing here.
    if (panelMode == 1) {
        leaveToList();
    } else if (panelMode != 2) {
        closeOpenPanel();
        setPanelMode(1);
    }
}
