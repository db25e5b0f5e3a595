// The orbital operations of the orbit screen: the hex menu of the operations
// the world allows, the pinned world rumour, the marks of mission steps due
// at the world, and the checks every start makes before a screen opens.

#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/ZoneLists.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudEventList.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "nodes/SGLayer.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "orbit/KVWorldOrbit.h"
#include "orbit/KVWorldOrbitRules.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRumorTexts.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"

namespace {

using namespace orbitrules;

// The limit applies to the label drawn on a mission mark. The mark's hover gets the whole title.
constexpr int kMarkTitleLimit = 17;

// These types offer Orbital Salvage. The planet panel draws the same five: 8, 9 and 10 as a
// drifting wreck or station, 11 and 12 as building work on an orbital station zone. A type added
// here needs a look there too.
bool isSalvageRumor(int type) { return type == 8 || type == 9 || type == 10 || type == 11 || type == 12; }

// The three dots come on top of the limit, so the result can be longer than the input: with a
// limit of 17, a title of 18 characters becomes 20, while one of 17 stays as it is.
std::string cut(const std::string& text, size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) + "..." : text;
}

}  // namespace

// ---- The menu ----

void KVWorldOrbit::showOrbitalOpsMenu()
{
    // Runs on each entry to the orbit, before the planet panel is built. The order matters,
    // because the panel reads the planet rumor that is stored here.
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = getWorld();
    sg::SGArray* zones = gamedb::readMapZonesByPlanet(*db, planet->getId());
    KVERumorPlanetModel* rumor = gamedb::readRumorPlanetByPlanet(*db, planet->getId());
    // Stored even when it is null or has the id -1. The salvage start, the operation screen and
    // the planet panel read it back through getPlanetRumor and make their own tests.
    setPlanetRumor(rumor);
    // A rumor can be missing in two ways, as a null pointer or as a model with the id -1. Both
    // count as no rumor, and the tests below lean on this flag before they touch the pointer.
    const bool hasRumor = rumor != nullptr && rumor->getId() != -1;
    if (hudEventList != nullptr) {
        if (hasRumor) {
            KVEGenericTableItem* item = KVEGenericTableItem::create();
            char title[256];
            std::snprintf(title, sizeof title, "Rumor: %s", planetRumorTitle(rumor->getRumorType(), planet->getName()));
            item->setTitle(title);
            item->setDetail(planetRumorText(rumor->getRumorType(), planet->getName()));
            item->setValue1(2);
            item->setValue2(rumor->getRumorType());
            item->setValue4(rumor->getTurnStarted());
            hudEventList->setPinnedEntry(KVEShipsLogModel::createEntryFromModel(currentTurn(), item));
        } else {
            // Without this the entry pinned for an earlier rumor would stay in the list after the
            // rumor has ended.
            hudEventList->clearPinnedEntry();
        }
    }

    // The world summed over its zones.
    int econ = 0;
    // Ratings are added up, not averaged, so several weak zones can open an operation together:
    // economies of 1 and 2 make 3, which is enough for Piracy.
    int gov = 0;
    int faction = planet->getFactionId();
    bool inhabited = false;
    for (unsigned i = 0; zones != nullptr && i < zones->count(); ++i) {
        auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (zone == nullptr) {
            continue;
        }
        econ += zone->getEconRating();
        gov += zone->getGovRating();
        // The planet's own faction wins. If the planet has none (0), the first zone in list order
        // that has a faction lends its own, and later zones no longer change it.
        if (faction == 0 && zone->getFactionId() != 0) {
            faction = zone->getFactionId();
        }
        // One zone that is not wilderness is enough to make the world inhabited. With no zones at
        // all the world stays uninhabited and both sums stay 0.
        inhabited = inhabited || zone->getZoneType() != kWilderness;
    }

    // The menu and its backdrop are rebuilt on every call, even while the marks are still up, so
    // the old pair is taken out by tag first. Otherwise a second entry would stack a new menu over
    // the old one.
    contentLayer->removeChildByTag(kOpsMenuTag, true);
    contentLayer->removeChildByTag(kOpsBackdropTag, true);
    // One row for each button. The flag points at the member that the matching start later passes
    // to startOperation, so drawing the button and allowing the start rest on one test.
    struct Operation {
        const char* base;
        const char* title;
        const char* text;
        int keyAction;
        bool offered;
        sg::SEL_MenuHandler start;
        bool* flag;
    };
    // The rows set the order of the buttons from left to right. Piracy needs a summed economy of
    // 3, or an inhabited world of faction 7 whatever its economy. In the salvage row, hasRumor
    // must come first, since it guards the rumor pointer that follows.
    const Operation operations[] = {
        {"ui_hexmenu_patrol_normal", "Defensive Patrol",
         "Defend and protect local ship traffic as a friendly favor to the local navy.", 6013, inhabited,
         menu_selector(KVWorldOrbit::startDefensivePatrol), &patrolOffered},
        {"ui_hexmenu_blockade_normal", "Piracy",
         "Hunt merchants and smugglers as you raid the shipping lanes and dodge the local navy.", 6014,
         econ >= 3 || (inhabited && faction == 7), menu_selector(KVWorldOrbit::startPiracy), &piracyOffered},
        {"ui_hexmenu_spy_normal", "Covert Operations",
         "Spy to steal valuable Intel from the transmissions of the local Faction.", 6015, gov >= 4,
         menu_selector(KVWorldOrbit::startCovertOperations), &covertOpsOffered},
        {"ui_hexmenu_salvage_normal", "Orbital Salvage",
         "Picking over the remains of orbital detritus in seek of valuables.", 6041,
         hasRumor && isSalvageRumor(rumor->getRumorType()), menu_selector(KVWorldOrbit::startOrbitalSalvage),
         &salvageOffered},
    };
    sg::SGArray* buttons = sg::SGArray::create();
    for (const Operation& operation : operations) {
        if (!operation.offered) {
            continue;
        }
        *operation.flag = true;
        sg::SGMenuItemSprite* button =
            createSpriteWithHover(operation.base, this, operation.start, this, operation.title, operation.text,
                                  regionMap->keyLabel(operation.keyAction));
        // The flag is already set at this point, so a button that cannot be made is left out of
        // the menu while the operation itself still counts as offered.
        if (button == nullptr) {
            continue;
        }
        // The flag's address identifies the row, so the highlight stays with salvage even if the
        // rows change order.
        if (operation.flag == &salvageOffered) {
            addHexMenuHighlight(button, false);
        }
        buttons->addObject(button);
    }
    const int count = static_cast<int>(buttons->count());
    if (count > 0) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(buttons);
        menu->alignItemsHorizontallyWithPadding(4);
        menu->setPosition(sg::SGPoint(layerWidth / 2, 76));
        menu->setTag(kOpsMenuTag);
        // One or two buttons take the small backdrop, three or four the wide one. The stretch area
        // below must match the picture chosen.
        const bool small = count < 3;
        auto* backdrop = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            small ? "main_hud_stack_bg_small_side.png" : "main_hud_stack_bg_side.png",
            small ? sg::SGRect(84, 40, 8, 10) : sg::SGRect(198, 40, 6, 10));
        if (backdrop != nullptr) {
            // The width follows the number of buttons: two give 79 * 2 + 97 = 255 points, four
            // give 413. The height stays that of the picture.
            backdrop->setContentSize(sg::SGSize(79.0f * count + 97, backdrop->getContentSize().height));
            sg::SGMenuItemSprite* holder = sg::SGMenuItemSprite::create(backdrop, nullptr, nullptr, nullptr, nullptr);
            sg::SGMenu* backdropMenu = sg::SGMenu::create(holder, nullptr);
            backdropMenu->alignItemsHorizontallyWithPadding(6);
            backdropMenu->setPosition(sg::SGPoint(layerWidth / 2, 86));
            backdropMenu->setTag(kOpsBackdropTag);
            contentLayer->addChild(backdropMenu, 20);
        }
        contentLayer->addChild(menu, 21);
    }

    // The marks are built once for each opening. While the flag is set, a repeated call renews the
    // buttons above but leaves the marks alone. A click on a mark and a start that passes its
    // checks clear the flag, so the next entry builds them afresh.
    if (opsMenuOpen) {
        return;
    }
    opsMenuOpen = true;
    opsMenuLayer->removeAllChildrenWithCleanup(true);
    sg::SGArray* steps = gamedb::readGameMissionStepsByPlanet(*db, planet->getId());
    sg::SGArray* marks = sg::SGArray::create();
    for (unsigned i = 0; steps != nullptr && i < steps->count(); ++i) {
        auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
        if (step == nullptr) {
            continue;
        }
        const int action = step->getMissionActionId();
        // Actions 10 to 12 and 22 are the operations' own steps, 19 to 21 and 23 those that ask
        // for a mission screen. Each of these eight has a route in onMissionMarkClicked, so a new
        // action must be added in both places.
        const bool operationStep = (action >= 10 && action <= 12) || (action >= 19 && action <= 23);
        if (!operationStep) {
            continue;
        }
        KVEGameMissionModel* mission = gamedb::readGameMission(*db, step->getMissionId());
        const std::string title = mission != nullptr ? mission->getMissionTitle() : std::string();
        sg::SGMenuItemSprite* mark = createSpriteWithHover("ui_bark_contact", this,
                                                           menu_selector(KVWorldOrbit::onMissionMarkClicked), this,
                                                           title, step->getStepTitle(), "");
        if (mark == nullptr) {
            continue;
        }
        // The click handler finds the step through this number. It carries the id rather than the
        // model, so the handler reads the step anew from the save.
        mark->setUserObject(sg::SGInteger::create(step->getId()));
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName("clist_result_missionsuccess.png")) {
            icon->setAnchorPoint(sg::SGPoint(0, 0));
            icon->setPosition(sg::SGPoint(3, 11));
            mark->addChild(icon);
        }
        if (sg::SGLabelBMFont* label =
                sg::SGLabelBMFont::create(cut(title, kMarkTitleLimit).c_str(), "fonts/font_kv2_modal_title.fnt")) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0));
            label->setPosition(sg::SGPoint(225, 76));
            mark->addChild(label);
        }
        // A step whose mission is not found still gets its mark, with an empty title and an end
        // turn of 0.
        const int endTurn = mission != nullptr ? mission->getEndTurn() : 0;
        const int turn = currentTurn();
        const std::string due = KVEGameMissionModel::isOverdue(endTurn, turn)
                                    ? std::string("Overdue")
                                    : std::string("Due in ") + KVEGameMissionModel::timeLeftText(endTurn, turn);
        if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(due.c_str(), "fonts/kv2_body_small_blue.fnt")) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0));
            label->setPosition(sg::SGPoint(225, 26));
            mark->addChild(label);
        }
        marks->addObject(mark);
    }
    sg::SGMenu* markMenu = sg::SGMenu::createWithArray(marks);
    markMenu->alignItemsVerticallyWithPadding(4);
    // The menu is moved up by 62 points for each mark: one mark puts it at 146, three at 270.
    markMenu->setPosition(sg::SGPoint(178, 62.0f * marks->count() + 84));
    opsMenuLayer->addChild(markMenu);
}

// ---- A mission mark ----

void KVWorldOrbit::onMissionMarkClicked(sg::SGObject* sender)
{
    playSoundEffect(1, false);
    // Cleared before the tests below, so the marks are rebuilt on the next entry even if this
    // click leads nowhere.
    opsMenuOpen = false;
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    auto* stepId = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (stepId == nullptr) {
        return;
    }
    // Input stays off while the start runs, so a second tap cannot begin another operation. From
    // here on, each path that opens nothing has to turn it on again.
    setInputEnabled(false);
    KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*getGameDb(), stepId->getValue());
    // A step that is gone from the save gives action 0. No route has that action, so the loop
    // falls through to the end, where input comes back.
    const int action = step != nullptr && step->getId() != -1 ? step->getMissionActionId() : 0;
    // A step that asks for the operation's mission screen becomes the
    // operation's own step, so that the start opens the cards for it.
    struct Route {
        int stepAction;
        int operationAction;
        void (KVWorldOrbit::*start)(sg::SGObject*);
    };
    const Route routes[] = {
        {10, 10, &KVWorldOrbit::startDefensivePatrol}, {19, 10, &KVWorldOrbit::startDefensivePatrol},
        {12, 12, &KVWorldOrbit::startPiracy},          {20, 12, &KVWorldOrbit::startPiracy},
        {11, 11, &KVWorldOrbit::startCovertOperations}, {21, 11, &KVWorldOrbit::startCovertOperations},
        {22, 22, &KVWorldOrbit::startOrbitalSalvage},  {23, 22, &KVWorldOrbit::startOrbitalSalvage},
    };
    for (const Route& route : routes) {
        if (route.stepAction != action) {
            continue;
        }
        // Take a patrol step with action 19. It is saved as 10, then startOperation finds it as
        // the due step for 10. Its second lookup, for 19, no longer finds this step, so the cards
        // open instead of the mission run. The write must therefore come before the start.
        if (route.operationAction != action) {
            step->setMissionActionId(route.operationAction);
            gamedb::runUnderSavepoint(*getGameDb()->getDb(), "mission_mark",
                                      [this, step] { gamedb::updateGameMissionStep(*getGameDb(), step); });
        }
        (this->*route.start)(this);
        // Input is left as the start set it: off when a screen is opening, on when the operation
        // was refused.
        return;
    }
    setInputEnabled(true);
}

// ---- Starting an operation ----

void KVWorldOrbit::startDefensivePatrol(sg::SGObject*) { startOperation(10, patrolOffered, 19, kPatrol); }

// A waiting fight goes first. When startPendingCombatIfAny returns true it has taken over, and the
// operation is not begun.
void KVWorldOrbit::startPiracy(sg::SGObject*)
{
    if (!startPendingCombatIfAny()) {
        beginPiracy();
    }
}

void KVWorldOrbit::startCovertOperations(sg::SGObject*)
{
    if (!startPendingCombatIfAny()) {
        beginCovertOperations();
    }
}

void KVWorldOrbit::startRequestedPatrol(sg::SGObject*)
{
    if (!startPendingCombatIfAny()) {
        beginDefensivePatrol();
    }
}

void KVWorldOrbit::startOrbitalSalvage(sg::SGObject*)
{
    if (!startPendingCombatIfAny()) {
        beginOrbitalSalvage();
    }
}

void KVWorldOrbit::beginPiracy() { startOperation(12, piracyOffered, 20, kPiracy); }

void KVWorldOrbit::beginCovertOperations() { startOperation(11, covertOpsOffered, 21, kCovertOps); }

void KVWorldOrbit::beginDefensivePatrol() { startOperation(10, patrolOffered, 19, kPatrol); }

// Salvage needs the stored planet rumor even when a mission step asks for it. Input is turned on
// again here because a click on a mark has turned it off.
void KVWorldOrbit::beginOrbitalSalvage()
{
    if (getPlanetRumor() == nullptr) {
        setInputEnabled(true);
        return;
    }
    startOperation(22, salvageOffered, 23, kSalvage);
}

// Takes the crew's words for the refusal, and gives input back because the caller may have come
// from a mission mark with input off.
void KVWorldOrbit::refuseOperation(const char* text)
{
    barkFromRandomCrew(text);
    playSoundEffect(24, false);
    setInputEnabled(true);
}

// Two different steps are looked up. One with stepAction permits the operation even when the world
// does not offer it, and one with missionAction decides which screen opens. For a patrol these are
// 10 and 19.
void KVWorldOrbit::startOperation(int stepAction, bool offered, int missionAction, int operationType)
{
    if (startPendingCombatIfAny()) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEMapPlanetModel* planet = getWorld();
    KVEGameMissionStepModel* due = gamedb::readGameMissionStepByActionIdAndPlanet(*db, planet->getId(), stepAction);
    // Either a due step or the offered flag is enough. With neither, the start ends quietly, with
    // no bark and no notice.
    if ((due == nullptr || due->getId() == -1) && !offered) {
        setInputEnabled(true);
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    // A missing ship figure or crew counts as no crew and is refused just below. That refusal is
    // also what keeps the morale line from using a null figure, so the two checks must stay in
    // this order.
    const int crewCount = crew != nullptr ? static_cast<int>(crew->count()) : 0;
    if (crewCount < kMinimumOperationCrew) {
        refuseOperation("We lack the crew required for an orbital operation (min 5).");
        return;
    }
    const int lowMorale = figure->getLowMoraleCount();
    // The product is cut to a whole number and must be exceeded. If the share came to 7.5, the
    // limit would be 7: seven crew of low morale still pass, eight are refused.
    if (lowMorale > static_cast<int>(static_cast<float>(crewCount) * kStartMutinyShare)) {
        refuseOperation("The crew is near mutinous and we cannot continue this orbital op.");
        return;
    }
    playSoundEffect(1, false);
    playSoundEffect(26, false);
    // The checks have passed, so the marks may be rebuilt when the orbit is entered again.
    opsMenuOpen = false;
    KVEGameMissionStepModel* step = gamedb::readGameMissionStepByActionIdAndPlanet(*db, planet->getId(), missionAction);
    setInputEnabled(false);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    // With no mission step, the operation's cards are pushed over the orbit, which stays below to
    // be returned to. A mission run replaces the orbit's scene instead.
    if (step == nullptr || step->getId() == -1) {
        KVERumorPlanetModel* rumor = getPlanetRumor();
        sg::SGNode* cards =
            KVOrbitScreens::makeOperation(this, regionMap, operationType, rumor != nullptr ? rumor->getId() : -1);
        // Tested before a scene is made, so that a failure leaves the orbit on display with a
        // notice and working input.
        if (cards == nullptr) {
            sg::SGLog("Error: the orbit could not make the operation screen %d: nothing opened", operationType);
            showNotice("The orbital operation is not available.");
            setInputEnabled(true);
            return;
        }
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(cards);
        director->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
        return;
    }
    sg::SGNode* run = KVOrbitScreens::makeMissionRun(step->getMapZoneId(), step->getId(), regionMap);
    if (run == nullptr) {
        sg::SGLog("Error: the orbit could not make the mission-step screen: step %d not run", step->getId());
        showNotice("The mission step is not available.");
        setInputEnabled(true);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(run);
    director->replaceScene(sg::SGTransitionFade::create(kPushFade, scene));
}
