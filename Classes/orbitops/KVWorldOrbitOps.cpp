/*
 * Runs one orbital operation over the world in orbit: patrol, spying, blockade or salvage. Opening
 * the screen gathers zone ratings, rumor, conflict and any due mission step, then shows the hand
 * stored for that planet and operation or deals five new cards. Deck weights come from a snapshot
 * of world, ship, captain and story state taken anew at each roll. The player then draws, or plays
 * a talent that may swap or remove a card first, and KVOrbitResolution settles the result.
 * Building order matters, since later steps read members that earlier ones fill, and writes to the
 * save are grouped in savepoints.
 */
#include "orbitops/KVWorldOrbitOps.h"
#include "base/SGCreate.h"
#include "base/SGHeld.h"
#include "orbitops/KVOrbitResolution.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/SGActions.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/OrbitalHands.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/ZoneLists.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "rules/KVZoneTexts.h"
#include "services/KVOrbitScreens.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVELinearLayer.h"

namespace {

constexpr const char* kOrbitOpsHeadingFont = "fonts/kv2_body_yellow.fnt";
constexpr const char* kOrbitOpsTextFont = "fonts/kv2_body_small_blue.fnt";
// Skills and attributes by number.
constexpr int kOrbitTactics = 5;
constexpr int kOrbitPilot = 7;
constexpr int kOrbitRepair = 10;
constexpr int kOrbitElectronics = 11;
constexpr int kOrbitNavigation = 12;
constexpr int kOrbitCommand = 14;
constexpr int kOrbitIntimidate = 16;
constexpr int kOrbitExplorer = 17;
constexpr int kOrbitWisdom = 4;
// Shares the number 5 with kOrbitTactics without a clash: this one is passed to getAttribute, the
// other to getSkill.
constexpr int kOrbitCharisma = 5;
constexpr int kOrbitResilience = 6;

// An id of -1 marks an empty read, as elsewhere in this code, so a missing rumor and an empty one
// both come out as type 0.
int orbitRumorType(KVERumorPlanetModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }
int orbitRumorType(KVERumorQuadrantModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }

// Asks only whether the state exists and ignores its status. Where the status matters, as with
// state 23 in drawInputs, the state is read directly.
bool orbitStateHeld(CCGGameDb* db, int stateType)
{
    KVEGameStateModel* state = db->readGameState(stateType);
    return state != nullptr && state->getId() != -1;
}

// Lets callers sum skills without checking for a ship or its tallies: a missing job model counts
// as 0.
int orbitJobSkill(KVEJobModel* job, int skill) { return job != nullptr ? job->getSkill(skill) : 0; }

const char* orbitDescription(int type)
{
    switch (type) {
    case orbitdraws::kPatrol:
        return "Patrolling is a friendly action in which we help protect the system and its economy.";
    case orbitdraws::kSpy: return "Spying is an aggressive action in which we steal intelligence from the local faction.";
    case orbitdraws::kBlockade:
        return "Blockading is hostile piracy and is opposed by the Faction's navy. We can hunt merchant ships for "
               "credits and cargo.";
    case orbitdraws::kSalvage:
        return "Salvaging is risky business as you never know the full story and many other interested parties are "
               "also in the hunt.";
    default: return "";
    }
}

}  // namespace

KVWorldOrbitOps* KVWorldOrbitOps::create(KVWorldOrbitDelegate* orbit, KVRegionMap* regionMap, int operationType,
                                         int rumorId)
{
    // A write the save refused on the way in undid its step: the screen is
    // not opened, and the game is made again from the save.
    return sg::createInitialised(new KVWorldOrbitOps(), [&](KVWorldOrbitOps* made) {
        return made->buildScreen(orbit, regionMap, operationType, rumorId);
    });
}

// Hands KVOrbitScreens a function that makes this screen, so code that opens an operation needs no
// knowledge of this class. It has to run before the first operation is opened through that
// service.
void KVWorldOrbitOps::registerOpener()
{
    KVOrbitScreens::setOperationMaker(
        [](KVWorldOrbitDelegate* orbit, KVRegionMap* map, int type, int rumorId) -> sg::SGNode* {
            return create(orbit, map, type, rumorId);
        });
}

// Lets go of the five objects held through the setters below. The casts give retainMember a null
// of the member's own type, which a bare nullptr would not carry.
KVWorldOrbitOps::~KVWorldOrbitOps()
{
    retainMember(pendingHand, static_cast<KVEGameOrbitalPendingModel*>(nullptr));
    retainMember(zoneTotals, static_cast<KVEMapZoneModel*>(nullptr));
    retainMember(factionConflict, static_cast<KVEGameConflictModel*>(nullptr));
    retainMember(planetRumor, static_cast<KVERumorPlanetModel*>(nullptr));
    retainMember(planetZones, static_cast<sg::SGArray*>(nullptr));
}

void KVWorldOrbitOps::setPendingHand(KVEGameOrbitalPendingModel* hand) { retainMember(pendingHand, hand); }
void KVWorldOrbitOps::setZoneTotals(KVEMapZoneModel* totals) { retainMember(zoneTotals, totals); }
void KVWorldOrbitOps::setPlanetZones(sg::SGArray* zones) { retainMember(planetZones, zones); }
void KVWorldOrbitOps::setFactionConflict(KVEGameConflictModel* conflict) { retainMember(factionConflict, conflict); }
void KVWorldOrbitOps::setPlanetRumor(KVERumorPlanetModel* rumor) { retainMember(planetRumor, rumor); }

// Asks the delegate afresh on each call instead of keeping a pointer. It gives null without a
// delegate; buildScreen has checked for a world before the building steps use the result
// unchecked.
KVEMapPlanetModel* KVWorldOrbitOps::world() const
{
    return orbitDelegate != nullptr ? orbitDelegate->getWorld() : nullptr;
}

// ---- Building ----

bool KVWorldOrbitOps::buildScreen(KVWorldOrbitDelegate* orbit, KVRegionMap* map, int operationType, int rumorId)
{
    if (!KVLayer::init()) {
        return false;
    }
    KVEMapPlanetModel* planet = orbit != nullptr ? orbit->getWorld() : nullptr;
    // Checked before anything is read from or deleted in the save, so a refused opening leaves the
    // resume markers in place.
    if (map == nullptr || map->getGameDb() == nullptr || planet == nullptr) {
        sg::SGLog("The orbital operation has no world in orbit: the screen is not opened");
        return false;
    }
    // The map and the delegate are set first because the steps below work through getGameDb(),
    // regionMap and world().
    startOnMap(map);
    orbitDelegate = orbit;
    // The officers advise on the operation at hand.
    hudContext = orbitdraws::barkTopic(operationType);
    CCGGameDb* db = getGameDb();

    clearResumeMarkers();
    // Read once and kept for the life of the screen, while drawInputs looks up the other story
    // states at each roll.
    storyState99 = orbitStateHeld(db, 99);
    cardHeaderArt = "ui_explorer_env_space.png";
    bannerFactionId = planet->getFactionId();
    KVERumorPlanetModel* rumor = gamedb::readGameRumorPlanet(*db, rumorId);
    // An unknown rumor becomes an empty model with id -1, so the member is not null and still
    // reads as no rumor. operationContext keeps the id that was asked for either way.
    if (rumor == nullptr) {
        rumor = KVERumorPlanetModel::create();
        rumor->setId(-1);
    }
    setPlanetRumor(rumor);
    operationContext = rumorId;
    // Must be set before readDueMissionStep, which looks up the mission action by this mode. The
    // panel, the decks and the stored hand go by it too.
    screenMode = operationType;
    readDueMissionStep();

    const std::string name = orbitdraws::operationName(operationType);
    KVZoneBaseRoller::init(name + " in " + planet->getName(),
                           "We have no ready Talents that can be used during " + name + ".",
                           orbitdraws::drawCaption(operationType), planet->getDanger(), planet->getFactionId());
    // The totals come before the panel and the menu, since both read zoneTotals without a null
    // check.
    buildZoneTotals();
    // Has to run before the hand is loaded or dealt: it creates the odds labels that the card
    // rolls fill in.
    buildFactorPanel();
    buildOperationMenu();
    // An independent world takes its conflict from the faction found among its zones, so a planet
    // of faction 0 with a zone of faction 3 looks for a conflict of faction 3.
    const int conflictFaction = planet->getFactionId() != 0 ? planet->getFactionId() : zoneTotals->getFactionId();
    KVEGameConflictModel* conflict = gamedb::readGameConflictRandomByFaction(*db, conflictFaction);
    if (conflict == nullptr) {
        conflict = KVEGameConflictModel::create();
        conflict->setId(-1);
    }
    // In place before the hand is dealt, because drawInputs passes the conflict type to the decks.
    // The panel has already called drawInputs without it, but shows only captain attributes from
    // that snapshot.
    setFactionConflict(conflict);
    loadOrDealHand();
    drawHand();
    collectTalents();
    buildBackdrop();
    return true;
}

void KVWorldOrbitOps::clearResumeMarkers()
{
    // While the cards are up the save records no place to resume in: one
    // step, which a refused write undoes whole.
    CCGGameDb* db = getGameDb();
    KVESavepoint markers(*db->getDb(), "orbit_operation_markers");
    db->deleteGameState(48);
    db->deleteGameState(60);
    markers.releaseOrCommitted();
    // The map in memory changes only after the savepoint is released. If a delete throws, the map
    // still matches the markers that remain in the save.
    regionMap->setOrbitWorld(0, -1);
    regionMap->setCurrentZoneId(0);
}

// Looks for a mission step due at this planet for the current operation and notes its id and card
// chance. Without one the members keep their values, and no mission card is forced into the deal
// from here.
void KVWorldOrbitOps::readDueMissionStep()
{
    KVEMapPlanetModel* planet = world();
    const int action = orbitdraws::firstMissionActionId(screenMode);
    // An action of -1 means the operation has no mission action, so the save is not asked at all.
    KVEGameMissionStepModel* step =
        action != -1 && planet != nullptr
            ? gamedb::readGameMissionStepByActionIdAndPlanet(*getGameDb(), planet->getId(), action)
            : nullptr;
    if (step == nullptr || step->getId() == -1) {
        return;
    }
    missionStepWaiting = true;
    waitingMissionStepId = step->getId();
    // A negative value counts as 0. A step with -1 starts at 0 and stands at 13 for a captain
    // whose trait fits the operation.
    missionCardChance = std::max(0, step->getAltId());
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    if (captain != nullptr) {
        const bool protector = captain->hasTrait(kProtectorTrait) &&
                               (screenMode == orbitdraws::kPatrol || screenMode == orbitdraws::kBlockade);
        const bool junker = captain->hasTrait(kJunkerTrait) && screenMode == orbitdraws::kSalvage;
        // The two traits apply to different operations, so at most one can hold and the bonus is
        // added once at most.
        if (protector || junker) {
            missionCardChance += 13;
        }
    }
}

// Folds all zones of the planet into one model that stands for the world in the panel, the menu,
// the decks and the standing cards. It is built in memory and not written to the save.
void KVWorldOrbitOps::buildZoneTotals()
{
    KVEMapPlanetModel* planet = world();
    KVEMapZoneModel* totals = KVEMapZoneModel::create();
    sg::SGArray* zones = gamedb::readMapZonesByPlanet(*getGameDb(), planet->getId());
    // A null read becomes an empty array, so the loop below and the later users of planetZones
    // have something to walk.
    setPlanetZones(zones != nullptr ? zones : sg::SGArray::create());
    int faction = 0;
    bool inhabited = false;
    for (unsigned i = 0; i < planetZones->count(); ++i) {
        auto* zone = dynamic_cast<KVEMapZoneModel*>(planetZones->objectAtIndex(i));
        if (zone == nullptr) {
            continue;
        }
        totals->addRatings(zone);
        // The first zone with a faction decides: zones of factions 0, 3 and 5 give 3. The order in
        // which the zones are read therefore matters.
        if (faction == 0) {
            faction = zone->getFactionId();
        }
        inhabited = inhabited || zone->getZoneType() != kWilderness;
    }
    // One zone that is not wilderness is enough for type 1. A planet without zones ends up as 0,
    // and the menu then offers no patrol.
    totals->setZoneType(inhabited ? 1 : 0);
    // The planet's own faction is used only when no zone has one, so the totals can name a
    // different faction from the planet.
    totals->setFactionId(faction != 0 ? faction : planet->getFactionId());
    setZoneTotals(totals);
}

// Lists what drives risk and reward for the current operation and makes the two odds labels.
// Ratings come from the zone totals, and captain attributes from the same snapshot the decks use.
void KVWorldOrbitOps::buildFactorPanel()
{
    KVEMapPlanetModel* planet = world();
    const orbitdraws::Inputs in = drawInputs();
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEJobModel* crewJobs = figure != nullptr ? figure->getCrewJobSkills() : nullptr;
    KVEJobModel* ownJobs = figure != nullptr ? figure->getBonusJobSkills() : nullptr;
    // The figure shown adds the crew's jobs to the ship's bonus jobs, 4 and 2 giving 6. It is for
    // display; the decks get their skills separately through drawInputs.
    const auto ship = [&](int skill) {
        return std::to_string(orbitJobSkill(crewJobs, skill) + orbitJobSkill(ownJobs, skill));
    };
    const int w = static_cast<int>(layout.panelSize.x - 3 * layout.panelInset.x);
    const float fw = static_cast<float>(w);
    // Column centres at a quarter and three quarters of the width. The left one is divided as
    // whole numbers: a width of 403 gives 100 and 302.25.
    const float left = static_cast<float>(w / 4);
    const float right = 0.75f * fw;
    struct Row {
        const char* icon;
        std::string text;
    };
    std::vector<Row> risks;
    std::vector<Row> rewards;
    const std::string military = "Military " + std::to_string(zoneTotals->getMilitaryRating());
    switch (screenMode) {
    case orbitdraws::kPatrol:
        risks = {{"icon_prop_military.png", military},
                 {"icon_prop_systemsize.png", std::string(planetSizeName(planet->getSize())) + " Size"},
                 {"icon_prop_tradelaw.png", "Trade Law " + std::to_string(zoneTotals->getLawType())},
                 {"icon_prop_starport.png", "Starport " + std::to_string(zoneTotals->getStarportRating())}};
        rewards = {{"icon_prop_tradelaw.png", "Trade Law " + std::to_string(zoneTotals->getLawType())},
                   {"icon_prop_population.png", "Population " + std::to_string(zoneTotals->getPopulationRating())},
                   {"icon_prop_command.png", "Command Skill " + ship(kOrbitCommand)},
                   {"icon_prop_charisma.png", "Capt Charisma " + std::to_string(in.charisma)},
                   {"icon_prop_navigation.png", "Navigation Skill " + ship(kOrbitNavigation)},
                   {"icon_prop_tactics.png", "Tactics Skill " + ship(kOrbitTactics)}};
        break;
    case orbitdraws::kSpy:
        risks = {{"icon_prop_military.png", military},
                 {"icon_prop_government.png", "Law " + std::to_string(zoneTotals->getLawType())}};
        rewards = {{"icon_prop_spice.png", "Spice " + std::to_string(zoneTotals->getSpiceRating())},
                   {"icon_prop_government.png", "Government " + std::to_string(zoneTotals->getGovRating())},
                   {"icon_prop_resilience.png", "Capt Resilience " + std::to_string(in.resilience)},
                   {"icon_prop_wisdom.png", "Capt Wisdom " + std::to_string(in.wisdom)},
                   {"icon_prop_navigation.png", "Navigation Skill " + ship(kOrbitNavigation)},
                   {"icon_prop_electronics.png", "Electronics Skill " + ship(kOrbitElectronics)}};
        break;
    case orbitdraws::kBlockade:
        risks = {{"icon_prop_military.png", military},
                 {"icon_prop_government.png", "Government " + std::to_string(zoneTotals->getGovRating())}};
        rewards = {{"icon_prop_credits.png", "Economy " + std::to_string(zoneTotals->getEconRating())},
                   {"icon_prop_starport.png", "Starport " + std::to_string(zoneTotals->getStarportRating())},
                   {"icon_prop_resilience.png", "Capt Resilience " + std::to_string(in.resilience)},
                   {"icon_prop_charisma.png", "Capt Charisma " + std::to_string(in.charisma)},
                   {"icon_prop_pilot.png", "Pilot Skill " + ship(kOrbitPilot)},
                   {"icon_prop_intimidate.png", "Intimidate Skill " + ship(kOrbitIntimidate)}};
        break;
    case orbitdraws::kSalvage:
        risks = {{"icon_prop_danger.png", "Danger " + std::to_string(planet->getDanger())},
                 {"icon_prop_systemsize.png", planetAtmosphereName(planet->getAtmosphere())}};
        rewards = {{"icon_prop_credits.png", "Economy " + std::to_string(zoneTotals->getEconRating())},
                   {"icon_prop_starport.png", "Starport " + std::to_string(zoneTotals->getStarportRating())},
                   {"icon_prop_wisdom.png", "Capt Wisdom " + std::to_string(in.wisdom)},
                   {"icon_prop_electronics.png", "Electronics Skill " + ship(kOrbitElectronics)},
                   {"icon_prop_pilot.png", "Pilot Skill " + ship(kOrbitPilot)},
                   {"icon_prop_repair.png", "Repair Skill " + ship(kOrbitRepair)}};
        break;
    default: break;
    }
    KVELinearLayer* column = KVELinearLayer::create();
    factorLayer = column;
    // A mode without factors leaves an empty column and makes no odds labels, which is why the
    // roll methods check the labels for null.
    if (risks.empty()) {
        return;
    }
    // A node of factor rows, two to a line from the top line down, with its
    // odds line along the bottom.
    const auto factorNode = [&](const std::vector<Row>& rows, float height, float top,
                                sg::SGLabelBMFont*& oddsLabel) {
        sg::SGNode* node = sg::SGNode::create();
        node->setContentSize(sg::SGSize(fw, height));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Whole-number division pairs the rows: 0 and 1 share the top line, 2 and 3 stand 40
            // below, 4 and 5 another 40 down.
            const float y = top - 40.0f * static_cast<float>(i / 2);
            node->addChild(factorIconLabel(rows[i].icon, rows[i].text, sg::SGPoint(i % 2 == 0 ? left : right, y)));
        }
        // The label is returned through the reference parameter, so each call sets the member for
        // its own side, risk or reward.
        oddsLabel = addOddsLine(node);
        return node;
    };
    // The description runs onto more lines than a heading's one-line band
    // holds: a text of its own, centred over the panel's width.
    sg::SGLabelBMFont* description = createLabel(orbitDescription(screenMode), fw, -1, kOrbitOpsTextFont);
    description->setAlignment(sg::kSGTextAlignmentCenter);
    column->addNode(description);
    column->addNode(createTextBlock("Risk Factors", fw, -1, kOrbitOpsHeadingFont, 9, ""));
    const bool patrol = screenMode == orbitdraws::kPatrol;
    // Patrol has four risk rows and so two lines, at 70 and 30 in a node 100 high. The other
    // operations have two rows and need one line at 30 in a node of 60. A further risk row needs
    // these numbers raised.
    column->addNode(factorNode(risks, patrol ? 100.0f : 60.0f, patrol ? 70.0f : 30.0f, riskOddsLabel));
    column->addNode(createTextBlock("Reward Factors", fw, -1, kOrbitOpsHeadingFont, 9, ""));
    // Six reward rows fill three lines, at 110, 70 and 30, which is what the height of 140 is for.
    column->addNode(factorNode(rewards, 140.0f, 110.0f, rewardOddsLabel));
    placeFactorColumn(column, 3);
}

void KVWorldOrbitOps::buildOperationMenu()
{
    // The buttons stand above the HUD's footer plate, in the content layer
    // under the HUD (z 23).
    sg::SGNode* holder = contentLayer;
    // The old buttons and frame are removed by tag first, so the menu can be built again without
    // stacking a second one on top.
    holder->removeChildByTag(kOpsMenuTag, true);
    holder->removeChildByTag(kOpsBackdropTag, true);
    // The salvage offer goes by the rumor the delegate holds now, not by the one this screen was
    // opened with.
    KVERumorPlanetModel* held = orbitDelegate->getPlanetRumor();
    const int heldType = orbitRumorType(held);
    struct Operation {
        const char* base;
        const char* title;
        const char* text;
        int keyAction;
        bool offered;
        sg::SEL_MenuHandler start;
    };
    // Each entry carries its own condition, taken from the zone totals or the rumor. An inhabited
    // world with economy 3 and government 3 offers patrol and piracy but not covert operations. A
    // key action of 0 means the button shows no key.
    const Operation operations[] = {
        {"ui_hexmenu_patrol_normal", "Defensive Patrol",
         "Defend and protect local ship traffic as a friendly favor to the local navy.", kPatrolKey,
         zoneTotals->getZoneType() == 1, menu_selector(KVWorldOrbitOps::switchToPatrol)},
        {"ui_hexmenu_blockade_normal", "Piracy",
         "Hunt merchants and smugglers as you raid the shipping lanes and dodge the local navy.", kBlockadeKey,
         zoneTotals->getEconRating() >= 3, menu_selector(KVWorldOrbitOps::switchToBlockade)},
        {"ui_hexmenu_spy_normal", "Covert Operations",
         "Spy to steal valuable Intel from the transmissions of the local Faction.", kSpyKey,
         zoneTotals->getGovRating() >= 4, menu_selector(KVWorldOrbitOps::switchToSpy)},
        {"ui_hexmenu_salvage_normal", "Orbital Salvage",
         "Picking over the remains of orbital detritus in seek of valuables.", 0, heldType >= 8 && heldType <= 12,
         menu_selector(KVWorldOrbitOps::switchToSalvage)},
    };
    sg::SGArray* buttons = sg::SGArray::create();
    for (const Operation& operation : operations) {
        if (!operation.offered) {
            continue;
        }
        const std::string key = operation.keyAction != 0 ? regionMap->keyLabel(operation.keyAction) : std::string();
        // A button that could not be made is left out, so the count below covers the buttons that
        // exist, and the frame fits them.
        if (sg::SGMenuItemSprite* button = createSpriteWithHover(operation.base, this, operation.start, this,
                                                                 operation.title, operation.text, key)) {
            buttons->addObject(button);
        }
    }
    const int count = static_cast<int>(buttons->count());
    // The old menu is already gone by now, so a world that offers nothing shows neither buttons
    // nor frame.
    if (count == 0) {
        return;
    }
    // The frame goes in first: its menu item, which does nothing, would
    // otherwise be asked first for the touches and hovers over the buttons
    // and take them.
    const bool small = count < 3;
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            small ? "main_hud_stack_bg_small_side.png" : "main_hud_stack_bg_side.png",
            small ? sg::SGRect(84, 40, 8, 10) : sg::SGRect(198, 40, 6, 10))) {
        // The frame grows by 79 for each button plus 97 for its ends: two buttons give 255, four
        // give 413. Only the width is stretched.
        frame->setContentSize(sg::SGSize(79.0f * static_cast<float>(count) + 97, frame->getContentSize().height));
        sg::SGMenuItemSprite* frameItem = sg::SGMenuItemSprite::create(frame, nullptr, nullptr, nullptr, nullptr);
        sg::SGMenu* frameMenu = sg::SGMenu::create(frameItem, nullptr);
        frameMenu->alignItemsHorizontallyWithPadding(6);
        frameMenu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, 86));
        frameMenu->setTag(kOpsBackdropTag);
        // One level below the buttons, so the frame is drawn behind them.
        holder->addChild(frameMenu, kOpsMenuZ - 1);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
    menu->alignItemsHorizontallyWithPadding(4);
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, 76));
    menu->setTag(kOpsMenuTag);
    holder->addChild(menu, kOpsMenuZ);
}

// Brings up the hand for this planet and operation. A stored hand that has not expired is shown
// again, so leaving and coming back does not deal new cards; otherwise a new one is dealt and
// stored before it is shown.
void KVWorldOrbitOps::loadOrDealHand()
{
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = world();
    const int turn = currentTurn();
    KVEGameOrbitalPendingModel* hand = gamedb::readGameOrbitalPending(*db, planet->getId(), screenMode);
    // The expiry turn itself still counts: a hand that expires on turn 20 is held on turn 20 and
    // replaced on turn 21.
    const bool expired = hand != nullptr && hand->getId() != -1 && hand->getTurnExpires() < turn;
    if (expired || hand == nullptr || hand->getId() == -1) {
        // The hand dealt, with the expired one it takes the place of, is one
        // step: a refused write leaves the save with the hand it held.
        KVESavepoint deal(*db->getDb(), "orbit_operation_deal");
        if (expired) {
            gamedb::deleteGameOrbitalPending(*db, planet->getId(), screenMode);
        }
        hand = KVEGameOrbitalPendingModel::create();
        hand->setId(-1);
        // The planet and operation are the key under which the hand is looked up next time, so
        // both must be set before the insert.
        hand->setPlanetId(planet->getId());
        hand->setPendingType(screenMode);
        dealInto(hand, turn, kHandLifeTurns, kHandLifeSpread);
        // The id from the insert replaces the -1. useTalentOnCard later deletes a thrown hand by
        // this id.
        hand->setId(gamedb::insertGameOrbitalPending(*db, hand));
        deal.releaseOrCommitted();
        regionMap->commitSaveTransaction();
    } else {
        // A stored hand still writes both odds lines from today's world.
        rollRewardCard();
        rollRiskCard();
        keepMissionCard(hand, orbitcards::kMissionCard);
    }
    setPendingHand(hand);
    showStoredHand(hand);
}

// Offers the talents that fit the current operation. Result type 24 is the one talentCardFor turns
// into the mission card, and without a due step there would be no mission for it to call.
void KVWorldOrbitOps::collectTalents()
{
    // The talent that calls the mission card only while a step is due.
    offerTalentsOfAction(orbitdraws::talentAction(screenMode),
                         [this](KVETalentModel* t) { return t->getResultType() != 24 || missionStepWaiting; });
}

void KVWorldOrbitOps::buildBackdrop()
{
    KVEMapPlanetModel* planet = world();
    KVERegionModel* region = regionMap->getRegion();
    const int regionId = region != nullptr ? region->getId() : planet->getRegionId();
    // The parity of the region id picks one of two backgrounds. The remainder of a negative id can
    // be -1 in C++, and abs keeps the file name to 0 or 1.
    const std::string space = "tiles/Spacebox_" + std::to_string(std::abs(regionId % 2)) + ".jpg";
    if (sg::SGSprite* backdrop = sg::SGSprite::create(space.c_str())) {
        backdrop->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, static_cast<float>(layerHeight) / 2));
        const float imageWidth = backdrop->getContentSize().width;
        // A narrow image is enlarged to the layer's width, and a wide one keeps its size. The
        // check for a width above zero also guards the division.
        if (imageWidth > 0 && static_cast<float>(layerWidth) > imageWidth) {
            backdrop->setScale(static_cast<float>(layerWidth) / imageWidth);
        }
        addChild(backdrop, -2, kBackdropTag);
    }
    // Type and id parity choose the picture, so a planet of type 3 with id 7 uses planet_3_1.png
    // and looks the same on each visit.
    const std::string picture = "planets/planet_" + std::to_string(planet->getType()) + "_" +
                                std::to_string(std::abs(planet->getId() % 2)) + ".png";
    if (sg::SGSprite* sphere = sg::SGSprite::create(picture.c_str())) {
        sphere->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        sphere->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, static_cast<float>(layerHeight) / 2));
        switch (planet->getSize()) {
        case 1: sphere->setScale(0.25f); break;
        case 2: sphere->setScale(0.5f); break;
        case 3: sphere->setScale(1.0f); break;
        case 4: sphere->setScale(1.5f); break;
        // A size outside 1 to 4 keeps the sprite's natural scale.
        default: break;
        }
        addChild(sphere, -2, kWorldTag);
    }
}

// ---- Cards and draws ----

orbitcards::CardContext KVWorldOrbitOps::cardContext()
{
    orbitcards::CardContext c;
    KVEMapPlanetModel* planet = world();
    c.planetFactionId = planet != nullptr ? planet->getFactionId() : 0;
    // Falls back to the planet's faction when the totals are not built yet. It is set before the
    // conflict below, which needs it to work out the enemy.
    c.zoneFactionId = zoneTotals != nullptr ? zoneTotals->getFactionId() : c.planetFactionId;
    c.zoneEcon = zoneTotals != nullptr ? zoneTotals->getEconRating() : 0;
    if (factionConflict != nullptr && factionConflict->getId() != -1) {
        c.conflictType = factionConflict->getConflictType();
        // The enemy is the other side as seen from the zones' faction, which can differ from the
        // planet's own.
        c.enemyFactionId = factionConflict->getOtherFaction(c.zoneFactionId);
    }
    c.missionStepDue = missionStepWaiting;
    c.missionStepValue = missionCardChance;
    CCGGameDb* db = getGameDb();
    if (missionStepWaiting) {
        // The step is read again by its id, so the card shows its current text. If the row is gone
        // the texts stay unset, though the step still counts as due.
        KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*db, waitingMissionStepId);
        if (step != nullptr && step->getId() != -1) {
            KVEGameMissionSegmentModel* segment = gamedb::readGameMissionSegment(*db, step->getMissionSegmentId());
            c.segmentTitle = segment != nullptr ? segment->getSegmentTitle() : std::string();
            c.stepDescription = step->getStepDesc();
        }
    }
    return c;
}

// Turns a card id into the card to display. Cards 16 and 88 depend on the crew's life-saving
// talents, so only they cost an extra read.
KVEExplorerResultModel* KVWorldOrbitOps::cardForId(int cardId, int position)
{
    orbitcards::CardContext c = cardContext();
    if (cardId == 16 || cardId == 88) {
        KVMapShipSprite* figure = regionMap->getShipFigure();
        KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
        // Without a ship the talent reads are made with id -1.
        const int shipId = ship != nullptr ? ship->getId() : -1;
        CCGGameDb* db = getGameDb();
        // Card 16 needs the name of one talent and takes a random one, so its count is 0 or 1.
        // Card 88 needs only the number and counts the whole list.
        if (cardId == 16) {
            KVETalentModel* t = gamedb::readShipTalentRandomByAction(*db, currentTurn(), kLifeSavingAction, shipId);
            if (t != nullptr && t->getId() != -1) {
                c.lifeSavingTalents = 1;
                c.lifeSavingTalentName = t->getTalentName();
            }
        } else {
            sg::SGArray* all = gamedb::readShipTalentsRandomByAction(*db, currentTurn(), kLifeSavingAction, shipId);
            c.lifeSavingTalents = all != nullptr ? static_cast<int>(all->count()) : 0;
        }
    }
    return orbitcards::cardForId(cardId, position, c);
}

// Takes a fresh snapshot for the deck rules. Each source is optional: without a ship figure, a
// region or zone totals, the matching fields keep their defaults.
orbitdraws::Inputs KVWorldOrbitOps::drawInputs()
{
    orbitdraws::Inputs in;
    if (zoneTotals != nullptr) {
        in.econ = zoneTotals->getEconRating();
        in.starport = zoneTotals->getStarportRating();
        in.military = zoneTotals->getMilitaryRating();
        in.gov = zoneTotals->getGovRating();
        in.spice = zoneTotals->getSpiceRating();
        in.law = zoneTotals->getLawType();
        in.population = zoneTotals->getPopulationRating();
        in.zoneFaction = zoneTotals->getFactionId();
    }
    if (KVEMapPlanetModel* planet = world()) {
        in.size = planet->getSize();
        in.atmosphere = planet->getAtmosphere();
        in.danger = planet->getDanger();
        in.planetFaction = planet->getFactionId();
    }
    if (KVERegionModel* region = regionMap->getRegion()) {
        in.regionMinLevel = region->getMinLevel();
        in.regionMaxLevel = region->getMaxLevel();
    }
    if (KVMapShipSprite* figure = regionMap->getShipFigure()) {
        KVEJobModel* jobs = figure->getCrewJobSkills();
        in.jobTactics = orbitJobSkill(jobs, kOrbitTactics);
        in.jobElectronics = orbitJobSkill(jobs, kOrbitElectronics);
        in.jobIntimidate = orbitJobSkill(jobs, kOrbitIntimidate);
        in.jobPilot = orbitJobSkill(jobs, kOrbitPilot);
        in.jobRepair = orbitJobSkill(jobs, kOrbitRepair);
        // The officers' own points as the ship's refresh tallies them: the
        // jobs' grants are counted once, in the job totals above.
        KVEJobModel* officers = figure->getOfficerTally();
        in.skillCommand = orbitJobSkill(officers, kOrbitCommand);
        in.skillNavigation = orbitJobSkill(officers, kOrbitNavigation);
        in.skillElectronics = orbitJobSkill(officers, kOrbitElectronics);
        in.skillIntimidate = orbitJobSkill(officers, kOrbitIntimidate);
        in.skillPilot = orbitJobSkill(officers, kOrbitPilot);
        in.skillExplorer = orbitJobSkill(officers, kOrbitExplorer);
        if (KVEGameCharacterModel* captain = figure->getCaptain()) {
            in.wisdom = captain->getAttribute(kOrbitWisdom);
            in.charisma = captain->getAttribute(kOrbitCharisma);
            in.resilience = captain->getAttribute(kOrbitResilience);
            in.cerebralSeeker = captain->hasTrait(kCerebralSeekerTrait);
        }
        KVEShipComponentModel* summary = figure->getShipSummary();
        // Free room is the hold less the cargo aboard: 50 with 38 loaded leaves 12. It can fall
        // below zero, as without a ship summary the hold counts as 0.
        in.cargoRoom = (summary != nullptr ? summary->getHoldsCargo() : 0) - figure->getCargoTotal();
    }
    // Both rumors are read live, one from the map and one from the delegate. The rumor this screen
    // was opened with is not used here.
    in.quadrantRumor = orbitRumorType(regionMap->getQuadrantRumor());
    in.planetRumor = orbitDelegate != nullptr ? orbitRumorType(orbitDelegate->getPlanetRumor()) : 0;
    in.conflictType =
        factionConflict != nullptr && factionConflict->getId() != -1 ? factionConflict->getConflictType() : 0;
    CCGGameDb* db = getGameDb();
    in.story99 = storyState99;
    in.story4220 = orbitStateHeld(db, 4220);
    in.story8019 = orbitStateHeld(db, 8019);
    in.era4 = orbitStateHeld(db, 31);
    KVEGameStateModel* s23 = db->readGameState(23);
    // Here the status is passed on, not just the presence, and a missing state gives 0.
    in.story23 = s23 != nullptr && s23->getId() != -1 ? s23->getStateStatus() : 0;
    in.turn = currentTurn();
    return in;
}

// Deals five card ids in a fixed order: a mission card or a reward, a reward, two risks, and a
// fifth whose side is rolled by weight. A hand therefore asks for at least two risk cards and at
// least one reward card.
sg::SGArray* KVWorldOrbitOps::rollCardDraw()
{
    KVEMapPlanetModel* planet = world();
    const int action = orbitdraws::firstMissionActionId(screenMode);
    KVEGameMissionStepModel* step =
        action != -1 && planet != nullptr
            ? gamedb::readGameMissionStepByActionIdAndPlanet(*getGameDb(), planet->getId(), action)
            : nullptr;
    // Looked up again at the deal and only ever raised here: finding no step does not clear a flag
    // set when the screen opened.
    if (step != nullptr && step->getId() != -1) {
        missionStepWaiting = true;
        waitingMissionStepId = step->getId();
    }
    const orbitdraws::Inputs in = drawInputs();
    KVEWeightedRoller* fifth = KVEWeightedRoller::create();
    // Entry 1 stands for risk and 0 for reward. Weights of 30 and 10 make the fifth card a risk
    // three times in four.
    fifth->setWeight(1, orbitdraws::fifthRiskWeight(screenMode, in));
    fifth->setWeight(0, orbitdraws::fifthRewardWeight(screenMode, in));
    const bool fifthIsRisk = fifth->roll() == 1;
    sg::SGArray* ids = sg::SGArray::createWithCapacity(5);
    // A due step takes the first reward's place instead of adding a sixth card.
    ids->addObject(missionStepWaiting ? sg::SGInteger::create(orbitcards::kMissionCard) : rollRewardCard());
    ids->addObject(rollRewardCard());
    ids->addObject(rollRiskCard());
    ids->addObject(rollRiskCard());
    ids->addObject(fifthIsRisk ? rollRiskCard() : rollRewardCard());
    return ids;
}

// Fills a reward deck from the current snapshot, writes its odds to the panel and draws one id.
// Each call builds a new deck, so the same card can turn up twice in a hand.
sg::SGInteger* KVWorldOrbitOps::rollRewardCard()
{
    const orbitdraws::Inputs in = drawInputs();
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    const orbitdraws::Deck classes = orbitdraws::fillRewardDeck(screenMode, in, deck);
    // A deck with no cards gives the empty card and leaves the odds line as it was, since there is
    // nothing to roll.
    if (deck->count() == 0) {
        return sg::SGInteger::create(orbitcards::kEmptyCard);
    }
    if (rewardOddsLabel != nullptr) {
        rewardOddsLabel->setString(orbitdraws::rewardOddsText(classes).c_str());
    }
    // A quarantined world offers its quarantine card once per screen.
    if (screenMode == orbitdraws::kPatrol && in.planetRumor == 5 && !quarantineCardDealt && coinFlip()) {
        quarantineCardDealt = true;
        // Not null here: the snapshot reports type 5 only when the delegate returned a rumor.
        KVERumorPlanetModel* held = orbitDelegate->getPlanetRumor();
        return sg::SGInteger::create(orbitdraws::quarantineCard(held->getTurnEnding(), in.turn));
    }
    return sg::SGInteger::create(deck->roll());
}

// The risk side of rollRewardCard, with the same handling of an empty deck and a missing label,
// but without a quarantine card.
sg::SGInteger* KVWorldOrbitOps::rollRiskCard()
{
    const orbitdraws::Inputs in = drawInputs();
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    const orbitdraws::Deck classes = orbitdraws::fillRiskDeck(screenMode, in, deck);
    if (deck->count() == 0) {
        return sg::SGInteger::create(orbitcards::kEmptyCard);
    }
    if (riskOddsLabel != nullptr) {
        riskOddsLabel->setString(orbitdraws::riskOddsText(classes).c_str());
    }
    return sg::SGInteger::create(deck->roll());
}

// ---- Drawing and talents ----

void KVWorldOrbitOps::resolveCard(sg::SGObject*)
{
    if (!beginDraw()) {
        return;
    }
    // Position 0 names no slot, so the draw falls on the hand as a whole. useTalentOnCard passes a
    // slot when the card is already settled.
    KVOrbitResolution draw(this, 0);
    draw.run();
}

void KVWorldOrbitOps::useTalentOnCard(sg::SGObject* sender)
{
    // Input goes off before anything else, so a second tap cannot play the talent twice. The early
    // return below has to turn it on again; the other paths go on with the draw.
    setInputEnabled(false);
    int position = 0;
    KVEExplorerResultModel* card = talentTargetCard(sender, position);
    if (card == nullptr || pendingHand == nullptr) {
        setInputEnabled(true);
        return;
    }
    KVETalentModel* talent = selectedTalent;
    // Keeps the talent alive to the end of this method, even if selectedTalent is let go while the
    // step is played.
    const sg::SGHeld heldTalent(talent);
    // Worked out before any write, since the answer decides which of the two steps below is taken.
    const int newCard = talentCardFor(talent);
    CCGGameDb* db = getGameDb();
    if (newCard == kHandThrownAway) {
        // The talent's use and the hand thrown away are one step: a write
        // the save refuses undoes both, and the game is made again from it.
        KVESavepoint thrown(*db->getDb(), "orbit_hand_thrown");
        gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
        gamedb::deleteGameOrbitalPending(*db, pendingHand->getId());
        // Released and committed before the screen moves on, so the next screen starts from a save
        // in which the talent is spent and the hand is gone.
        thrown.release();
        regionMap->commitSaveTransaction();
        proceedAfterDraw(this);
        return;
    }
    playTalentStep(pendingHand, talent, [&] {
        int drawn = position;
        // An emptied card is taken out of the hand and the draw falls on the
        // rest.
        if (newCard != kCardUnchanged && replaceHandCard(pendingHand, position, newCard, orbitcards::kEmptyCard)) {
            drawn = 0;
        }
        // The changed card is the drawn one: its own slot is resolved.
        KVOrbitResolution draw(this, drawn);
        draw.run();
    });
}

// Maps the talent's result type to a card id, or to one of three special answers: leave the card,
// empty its slot, or throw the hand away. It needs pendingHand, which the caller has checked.
int KVWorldOrbitOps::talentCardFor(KVETalentModel* talent)
{
    const int type = pendingHand->getPendingType();
    KVEMapPlanetModel* planet = world();
    // Reads a conflict of the planet's faction at the moment of use and tells only whether there
    // is one. As a lambda it costs a read just in the two cases that call it.
    auto conflict = [this, planet] {
        KVEGameConflictModel* found =
            planet != nullptr ? gamedb::readGameConflictRandomByFaction(*getGameDb(), planet->getFactionId()) : nullptr;
        return found != nullptr && found->getId() != -1;
    };
    switch (talent->getResultType()) {
    case 8: return 80;
    case 11: {
        // An even chance between the two decks. If the chosen deck has no cards the answer is the
        // empty card, and the slot is removed instead of refilled.
        sg::SGInteger* picked = coinFlip() ? rollRewardCard() : rollRiskCard();
        return picked != nullptr ? picked->getValue() : kCardUnchanged;
    }
    case 12: return orbitcards::kEmptyCard;
    case 13:
        switch (type) {
        case orbitdraws::kPatrol: return conflict() ? 43 : 7;
        case orbitdraws::kSpy: {
            // One chance in three for each of cards 24, 25 and 26.
            const int r = randomBelow(3);
            return r == 0 ? 24 : r == 1 ? 25 : 26;
        }
        case orbitdraws::kBlockade: return 38;
        case orbitdraws::kSalvage: return 114;
        default: return kCardUnchanged;
        }
    case 23:
        switch (type) {
        case orbitdraws::kPatrol:
            if (talent->getSkillType() == "SKILLS_INTIMIDATE") {
                // The die is thrown only when state 31 is held, and then 80 in 100 give card 200.
                // Without the state the answer is 42.
                return orbitStateHeld(getGameDb(), 31) && rollDie(100) <= 80 ? 200 : 42;
            }
            return 19;
        case orbitdraws::kSpy: return coinFlip() ? 44 : 45;
        case orbitdraws::kBlockade: return conflict() ? 5 : 8;
        case orbitdraws::kSalvage: {
            // The repair skill is asked first, so a repair talent that also requires a craft type
            // gives 51, not 116.
            if (talent->getSkillType() == "SKILLS_REPAIR") {
                return 51;
            }
            if (talent->getReqCraftType() > 0) {
                return 116;
            }
            const int r = randomBelow(100);
            // Of the values 0 to 99, 0 to 34 give card 58, 35 to 74 give 59 and 75 to 99 give 60:
            // chances of 35, 40 and 25 in 100.
            return r < 35 ? 58 : r < 75 ? 59 : 60;
        }
        default: return kCardUnchanged;
        }
    case 24: return orbitcards::kMissionCard;
    // A signal, not a card: useTalentOnCard acts on it before a replacement is tried, so it must
    // not reach replaceHandCard.
    case 29: return kHandThrownAway;
    // Card 213 comes up 25 times in 100 and card 212 the other 75.
    case 40: return rollDie(100) <= 25 ? 213 : 212;
    // A result type without a case leaves the card as it is. The talent is still played, and the
    // chosen slot is drawn unchanged.
    default: return kCardUnchanged;
    }
}
