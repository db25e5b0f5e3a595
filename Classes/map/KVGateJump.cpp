#include "map/KVGateJump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "models/crew/KVERetainedMember.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "director/SGLog.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMap.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGamePathStepModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "turn/KVTurnProcessing.h"
#include "ui/KVELinearLayer.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"

namespace {

constexpr int kGateJumpRadiationStorm = 6;
constexpr int kGateJumpTraitKind = 35;

}  // namespace

KVGateJumpPreview gateJumpPreview(const KVGateJumpPreviewInput& in)
{
    KVGateJumpPreview p;
    if (in.radiationStorm) {
        p.rows.push_back({"icon_prop_danger.png",
                          panelText("The quadrant-wide radiation storm affecting %s greatly increases the risk of "
                                    "Hyperwarp travel.",
                                    in.quadrantName.c_str())});
    }
    if (in.crewNavigation < in.requiredNavigation) {
        p.rows.push_back({"ui_hud_warning_navigation.png",
                          "We are understaffed in skilled Navigators. This jump will be risky!"});
    }
    if (in.driveMass > 2000 && in.driveMass < in.shipMass) {
        p.emergency = true;
        p.rows.push_back({"ui_hud_warning_comps.png",
                          panelText("Our Hyperwarp Drive is not powerful enough to safely jump our ship's "
                                    "current Mass (%d Drive Mass and %d Ship Mass.)",
                                    in.driveMass, in.shipMass)});
    } else if (in.driveMass < in.shipMass) {
        p.emergency = true;
        p.rows.push_back({"ui_hud_warning_comps.png",
                          "Our Hyperwarp Drive is so damaged that it is not capable of powering a safe hyperwarp jump "
                          "(above 60% Dmg)."});
    }
    if (in.fuel < in.jumpCost) {
        p.emergency = true;
        p.rows.push_back({"", "We lack the Water-Fuel required for safe hyperwarp jump."});
    }
    if (p.emergency) {
        p.rows.push_back({"ui_hud_warning_hyper_notok.png",
                          panelText("We are about to make an EMERGENCY hyperwarp jump along %s to %s.",
                                    in.gateName.c_str(), in.destinationName.c_str())});
        p.rows.push_back({"icon_prop_danger.png",
                          "Such a jump will risk damage to both ship and crew as well as taking much longer than the "
                          "usual."});
    } else {
        p.rows.push_back({"ui_hud_warning_hyper_ok.png",
                          panelText("We are about to hyperwarp jump along %s headed to %s.", in.gateName.c_str(),
                                    in.destinationName.c_str())});
        if (in.precisionTalentReady) {
            p.rows.push_back({"icon_prop_trait.png", "A Hyperwarp Jump Talent is at the ready."});
        }
        if (in.saveTalentReady) {
            p.rows.push_back({"icon_prop_navigation.png", "A Navigation Skill Save Talent is at the ready."});
        }
    }
    p.fuelText = in.fuel >= in.jumpCost ? panelText("Uses %d of %d Fuel", in.jumpCost, in.fuel)
                                        : panelText("Not Enough Fuel (%d)", in.jumpCost);
    p.durationText =
        panelText("Duration %s", formatDuration(in.gateLength * (p.emergency ? 5 : 1), false));
    p.dangerText = panelText("Danger %d", in.gateDanger);
    return p;
}

void writeJumpArrival(CCGGameDb& db, KV2GameDataModel* gameData, KVEGameShipModel* ship, int destinationQuadrantId,
                      int tileX, int tileY)
{
    // The hop just made leaves the course; a course that led elsewhere is
    // dropped rather than followed from the wrong quadrant.
    KVEGamePathStepModel* next = db.readGamePathStep();
    if (next != nullptr && next->getId() != -1) {
        if (next->getQuadrantId() == destinationQuadrantId) {
            db.deleteGamePathStep(next->getId());
        } else if (next->getQuadrantId() != 0) {
            db.purgeGamePathSteps();
        }
    }
    gameData->setRegionId(destinationQuadrantId);
    db.updateGameData(gameData);
    ship->setTileX(tileX);
    ship->setTileY(tileY);
    ship->setDestTileX(-1);
    ship->setDestTileY(-1);
    db.updateShipPosition(ship->getId(), tileX, tileY, ship->getFacingDir(), ship->getFuel());
    db.updateShipDestination(ship->getId(), -1, -1);
}

namespace {

KVGateJump::HudBarFactory& gateJumpHudBarFactory()
{
    static KVGateJump::HudBarFactory factory;
    return factory;
}

// The rumour over the ship's quadrant: the map's own when it keeps one, else
// the save's row of the region.
bool gateJumpRadiationStorm(KVRegionMap* map, CCGGameDb* db, int regionId)
{
    KVERumorQuadrantModel* rumor = map->getQuadrantRumor();
    if (rumor == nullptr) {
        rumor = db->readRumorQuadrantByRegion(regionId);
    }
    return rumor != nullptr && rumor->getId() != -1 && rumor->getRumorType() == kGateJumpRadiationStorm;
}

}  // namespace

bool openGateJumpScreen(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data)
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGTouchDispatcher* touches = director->getTouchDispatcher();
    if (touches != nullptr) {
        touches->setDispatchEvents(false);
    }
    KVGateJump* screen = KVGateJump::create(direction, regionMap, turns, data);
    sg::SGScene* scene = screen != nullptr ? sg::SGScene::create() : nullptr;
    if (scene == nullptr) {
        if (touches != nullptr) {
            touches->setDispatchEvents(true);
        }
        return false;
    }
    scene->addChild(screen);
    // The transition turns touches on again when it ends.
    director->pushScene(sg::SGTransitionFade::create(0.18f, scene));
    return true;
}

void KVGateJump::setHudBarFactory(HudBarFactory factory) { gateJumpHudBarFactory() = std::move(factory); }

KVGateJump* KVGateJump::create(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data)
{
    auto* screen = new KVGateJump();
    if (screen->initWithGate(direction, regionMap, turns, data)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

KVGateJump::~KVGateJump()
{
    retainMember(m_gate, static_cast<KVEMapGateModel*>(nullptr));
    retainMember(m_destination, static_cast<KVEMapQuadrantModel*>(nullptr));
    retainMember(m_arrivalGate, static_cast<KVERegionMapGateModel*>(nullptr));
    retainMember(m_figure, static_cast<KVMapShipSprite*>(nullptr));
}

bool KVGateJump::initWithGate(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data)
{
    if (!KVLayer::init() || regionMap == nullptr || regionMap->getGameDb() == nullptr ||
        regionMap->getShipFigure() == nullptr) {
        return false;
    }
    borrowFrom(regionMap, data);
    m_turns = turns;
    retainMember(m_figure, regionMap->getShipFigure());
    CCGGameDb* db = getGameDb();
    const sg::SGSize screen = getContentSize();
    const int here = getGameData()->getRegionId();
    KVEMapGateModel* gate = db->readMapGateForQuadDir(here, direction);
    if (gate == nullptr || gate->getId() == -1) {
        return false;
    }
    int destinationId = 0;
    int arrivalDir = 0;
    if (gate->getQuadrant1_id() == here) {
        destinationId = gate->getQuadrant2_id();
        arrivalDir = gate->getQuadrant2_dir();
    } else if (gate->getQuadrant2_id() == here) {
        destinationId = gate->getQuadrant1_id();
        arrivalDir = gate->getQuadrant1_dir();
    } else {
        return false;
    }
    KVEMapQuadrantModel* destination = db->readMapQuadrant(destinationId);
    if (destination == nullptr || destination->getId() == -1) {
        return false;
    }
    KVERegionMapGateModel* arrival = db->readRegionMapGate(destination->getRegionId(), arrivalDir);
    if (arrival == nullptr || arrival->getId() == -1) {
        return false;
    }
    retainMember(m_gate, gate);
    retainMember(m_destination, destination);
    retainMember(m_arrivalGate, arrival);

    KVGateJumpPreviewInput in;
    KVEMapQuadrantModel* current = db->readMapQuadrant(here);
    in.radiationStorm = current != nullptr && gateJumpRadiationStorm(regionMap, db, current->getRegionId());
    in.quadrantName = current != nullptr ? current->getName() : std::string();
    in.crewNavigation = m_figure->getCrewJobSkills() != nullptr ? m_figure->getCrewJobSkills()->getSkNavigation() : 0;
    const KVEShipComponentModel* summary = m_figure->getShipSummary();
    in.requiredNavigation = summary != nullptr ? summary->getSkNavigation() : 0;
    in.driveMass = summary != nullptr ? summary->getDriveMass() : 0;
    in.shipMass = summary != nullptr ? summary->getMass() : 0;
    in.jumpCost = summary != nullptr ? summary->getJumpCost() : 0;
    in.fuel = m_figure->getShip()->getFuel();
    in.gateName = gate->getName();
    in.destinationName = destination->getName();
    in.gateLength = gate->getLength();
    in.gateDanger = gate->getDanger();
    const int turn = getGameData()->getTurn();
    const int shipId = m_figure->getShip()->getId();
    KVETalentModel* precision = db->readShipTalentRandomByAction(turn, 35, shipId);
    KVETalentModel* save = db->readShipTalentRandomByAction(turn, 4, shipId);
    in.precisionTalentReady = precision != nullptr && precision->getId() != -1;
    in.saveTalentReady = save != nullptr && save->getId() != -1;
    m_preview = gateJumpPreview(in);
    // The navigation panel: the map and the way back always, orbit while the
    // ship is at a world; the status screen through the turn processing.
    addMainMenuTrio(true, true, regionMap->getCurrentZoneId() != -1, menu_selector(KVGateJump::onStatusButton),
                    menu_selector(KVLayer::onPopScene), menu_selector(KVLayer::onReturnToOrbit),
                    regionMap->keyLabels());
    (void)screen;
    // The HUD bar of the map screens is theirs to build; this screen hosts it.
    if (gateJumpHudBarFactory()) {
        if (sg::SGNode* bar = gateJumpHudBarFactory()(this, regionMap)) {
            addChild(bar, 23);
        }
    }
    buildInfoBox();
    return true;
}

void KVGateJump::buildInfoBox()
{
    const sg::SGSize size = getContentSize();
    const int boxWidth = std::min(static_cast<int>(size.width) / 2 - 100, 600);
    const float textWidth = static_cast<float>(boxWidth - 60);
    KVELinearLayer* box = KVELinearLayer::create();
    if (box == nullptr) {
        return;
    }
    for (const KVGateJumpPreview::Row& row : m_preview.rows) {
        if (sg::SGNode* line = createTextBlock(row.text.c_str(), textWidth, -1, "fonts/kv2_body_small_white.fnt", 1,
                                               row.icon)) {
            box->addNode(line);
        }
    }
    box->setPosition(sg::SGPoint(size.width * 0.5f, 82.0f));
    addChild(box, 5, kInfoBoxTag);
    addActionButton(false);
}

void KVGateJump::addActionButton(bool jumped)
{
    const sg::SGSize size = getContentSize();
    KVRegionMap* map = getRegionMap();
    std::string title = "Hyperwarp Jump";
    std::string body = "Engage our hyperwarp drive and travel to our destination quadrant";
    std::string text = "btn_text_jump";
    if (jumped) {
        title = "Continue";
        body = "Arrive in the new quadrant after your hyperwarp jump";
        text = "btn_text_continue";
    } else if (m_preview.emergency) {
        title = "Emergency Jump";
        body = "Engage our hyperwarp in an extremely dangerous maneuver to travel to our destination quadrant";
        text = "btn_text_emergencyjump";
    }
    sg::SEL_MenuHandler selector =
        jumped ? menu_selector(KVGateJump::onContinue) : menu_selector(KVGateJump::onJump);
    sg::SGMenuItemSprite* button =
        createButtonWithHover("btn_minigameblue3", this, selector, this, title, body, map->keyLabel(6001));
    sg::SGNode* menu = nullptr;
    if (button != nullptr) {
        for (auto [image, suffix] : {std::pair{button->getNormalImage(), "_normal.png"},
                                     std::pair{button->getSelectedImage(), "_pressed.png"}}) {
            if (image == nullptr) {
                continue;
            }
            if (sg::SGSprite* label = sg::SGSprite::createWithSpriteFrameName((text + suffix).c_str())) {
                label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                label->setPosition(sg::SGPoint(154, 39));
                image->addChild(label);
            }
        }
        auto* buttons = sg::SGMenu::create(button, nullptr);
        buttons->alignItemsVerticallyWithPadding(0);
        menu = buttons;
    } else {
        // No button art: the place of the menu still answers to its tag.
        menu = sg::SGNode::create();
    }
    menu->setPosition(sg::SGPoint(size.width * 0.5f, 59.0f));
    addChild(menu, 25, jumped ? -1 : kJumpMenuTag);
}

KVJumpInputs KVGateJump::jumpInputs() const
{
    KVJumpInputs in;
    in.gateLength = m_gate->getLength();
    in.gateDanger = m_gate->getDanger();
    KVRegionMap* map = const_cast<KVGateJump*>(this)->getRegionMap();
    in.threatLevel = map->hostilityLevel();
    CCGGameDb* db = const_cast<KVGateJump*>(this)->getGameDb();
    KV2GameDataModel* gameData = const_cast<KVGateJump*>(this)->getGameData();
    KVEMapQuadrantModel* here = db->readMapQuadrant(gameData->getRegionId());
    KVERegionModel* region = here != nullptr ? db->readRegion(here->getRegionId()) : nullptr;
    in.regionMinLevel = region != nullptr ? region->getMinLevel() : 0;
    in.radiationStorm = here != nullptr && gateJumpRadiationStorm(map, db, here->getRegionId());
    in.hostileIndex = gameData->getHostileIndex();
    in.crewNavigation = m_figure->getCrewJobSkills() != nullptr ? m_figure->getCrewJobSkills()->getSkNavigation() : 0;
    const KVEGameCharacterModel* captain = m_figure->getCaptain();
    in.captainResilience = captain != nullptr ? captain->getAttribute(6) : 0;
    in.jumpCost = m_figure->getShipSummary() != nullptr ? m_figure->getShipSummary()->getJumpCost() : 0;
    in.fuel = m_figure->getShip()->getFuel();
    in.jumpTimePercent = m_figure->getEffectTotals() != nullptr ? m_figure->getEffectTotals()->getJumpTime() : 0;
    in.emergency = m_preview.emergency;
    return in;
}

void KVGateJump::onJump(sg::SGObject*)
{
    // One jump per screen, even when the key and the button both ask.
    if (m_jumpStarted) {
        return;
    }
    m_jumpStarted = true;
    playSoundEffect(37, false);
    removeChildByTag(kJumpMenuTag, true);
    removeChildByTag(kInfoBoxTag, true);

    CCGGameDb* db = getGameDb();
    KV2GameDataModel* gameData = getGameData();
    KVEGameShipModel* ship = m_figure->getShip();
    const int turnBefore = gameData->getTurn();
    const int regionBefore = gameData->getRegionId();
    const int fuelBefore = ship->getFuel();
    try {
        KVESavepoint savepoint(*db->getDb(), "gate_jump");
        KVEGameScoreModel* score = db->readGameScore(kJumpScoreType);
        score->setScoreType(kJumpScoreType);
        score->setScoreValue(score->getScoreValue() + 1);
        db->saveGameScore(score);
        getRegionMap()->applyBlockCode(score);

        NativeInterface native;
        native.trackPageView("qv_event_gamejump", m_figure->getCaptain() != nullptr ? m_figure->getCaptain()->getLevel() : 0,
                             gameData->getDifficult(), m_gate->getId(), turnBefore);
        m_outcome = resolveHyperwarpJump(jumpInputs(), *this);
        ship->setFuel(m_outcome.fuelAfter);
        gameData->setTurn(turnBefore + m_outcome.turns);
        if (m_turns != nullptr) {
            m_turns->updateGalaxy();
            m_turns->updateGalaxy();
        }
        applyArrivalTraits(kGateJumpTraitKind);
        writeJumpArrival(*db, gameData, ship, m_destination->getId(), m_arrivalGate->getTileX(),
                         m_arrivalGate->getTileY());
        if (m_turns != nullptr) {
            m_turns->updateGalaxy();
        }
        savepoint.releaseOrCommitted();
    } catch (const std::exception& e) {
        // Nothing of a failed jump stays: the save went back to the
        // savepoint, and the rows in memory go back with it.
        sg::SGLog("The hyperwarp jump failed: %s", e.what());
        gameData->setTurn(turnBefore);
        gameData->setRegionId(regionBefore);
        ship->setFuel(fuelBefore);
        showNotice("The hyperwarp jump could not be made.");
        m_jumpStarted = false;
        buildInfoBox();
        return;
    }
    buildResultBox();
    addActionButton(true);
    m_jumpDone = true;
}

void KVGateJump::buildResultBox()
{
    const sg::SGSize size = getContentSize();
    const float textWidth = static_cast<float>(std::min(static_cast<int>(size.width) / 2 - 100, 500) - 60);
    KVELinearLayer* box = KVELinearLayer::create();
    if (box == nullptr) {
        return;
    }
    for (const KVJumpLine& line : m_outcome.lines) {
        const char* font = line.kind == KVJumpLine::Kind::Bad ? "fonts/font_body_red.fnt"
                                                               : "fonts/kv2_body_small_blue.fnt";
        if (sg::SGNode* node = createTextBlock(line.text.c_str(), textWidth, -1, font, 1, line.iconName)) {
            box->addNode(node);
        }
    }
    std::string took = panelText("Jump took %s", formatDuration(m_outcome.turns, false));
    const int jumpTime = m_figure->getEffectTotals() != nullptr ? m_figure->getEffectTotals()->getJumpTime() : 0;
    if (jumpTime < 0) {
        took = panelText("%s (reduced by %d%%)", took.c_str(), -jumpTime);
    }
    for (const std::string& figure : {panelText("Used %d Fuel", m_outcome.fuelUsed), took}) {
        if (sg::SGNode* node =
                createTextBlock(figure.c_str(), textWidth, -1, "fonts/kv2_body_small_blue.fnt", 1, "")) {
            box->addNode(node);
        }
    }
    box->setPosition(sg::SGPoint(size.width * 0.5f, 82.0f));
    addChild(box, 5, kInfoBoxTag);
}

void KVGateJump::onStatusButton(sg::SGObject*)
{
    if (m_turns != nullptr) {
        m_turns->openShipStatus();
    }
}

void KVGateJump::onContinue(sg::SGObject*)
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}

void KVGateJump::keyDown(int keyCode) { onKeyAction(getRegionMap()->keyActionOf(keyCode)); }

void KVGateJump::onKeyAction(int actionId)
{
    switch (actionId) {
    case 6001:
        if (m_jumpDone) {
            onContinue(nullptr);
        } else {
            onJump(nullptr);
        }
        break;
    case 6011:
        onStatusButton(nullptr);
        break;
    case 6044:
        onReturnToRootScene(nullptr);
        break;
    default:
        // The cargo list (6009) opens from the HUD bar this screen hosts.
        break;
    }
}

KVJumpTalent KVGateJump::readyTalent(int talentAction)
{
    KVJumpTalent ready;
    KVETalentModel* talent = getGameDb()->readShipTalentRandomByAction(getGameData()->getTurn(), talentAction,
                                                                       m_figure->getShip()->getId());
    if (talent == nullptr || talent->getId() == -1) {
        return ready;
    }
    KVEGameCharacterModel* holder = m_figure->getCrewMember(talent->getGameCharacterId());
    ready.gameTalentId = talent->getGameTalentId();
    ready.gameCharacterId = talent->getGameCharacterId();
    ready.resultType = talent->getResultType();
    ready.skill = holder != nullptr ? holder->getSkillForTalent(talent) : 0;
    ready.holderName = holder != nullptr ? holder->getDisplayName() : std::string();
    ready.talentName = talent->getTalentName();
    ready.iconName = talent->getButtonImageName();
    if (CCGDataDb* data = getDataDb()) {
        ready.jobName = data->readJobConfigName(talent->getJobType(), false);
    }
    return ready;
}

void KVGateJump::markTalentUsed(const KVJumpTalent& talent)
{
    getGameDb()->updateGameTalentUsedTurn(getGameData()->getTurn(), talent.gameTalentId);
}

void KVGateJump::logTalent(const KVJumpTalent& talent, const std::string& text)
{
    if (m_turns == nullptr) {
        return;
    }
    KVETalentModel* model = KVETalentModel::create();
    model->setGameTalentId(talent.gameTalentId);
    model->setGameCharacterId(talent.gameCharacterId);
    model->setTalentName(talent.talentName);
    m_turns->postShipsLogEntry(KVEShipsLogModel::createTalentEntry(getGameData()->getTurn(), model, text,
                                                                  talent.jobName),
                              false);
}

void KVGateJump::traitDrift(bool positive)
{
    if (m_turns != nullptr) {
        m_turns->driftCrewTrait(nullptr, kGateJumpTraitKind, positive);
    }
}

void KVGateJump::damageRandomCompartment(int amount)
{
    if (m_turns != nullptr) {
        m_turns->damageRandomCompartment(amount);
    }
}

void KVGateJump::drainCrewSpirit(int amount, int count)
{
    sg::SGDictionary* crew = m_figure->getCrew();
    if (crew == nullptr || crew->count() == 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        auto* member = static_cast<KVEGameCharacterModel*>(crew->randomObject());
        if (member != nullptr) {
            getRegionMap()->loseCrewSpirit(member->getId(), amount);
        }
    }
}

void KVGateJump::injureCrew(int count, int amount, bool random)
{
    if (m_turns != nullptr) {
        m_turns->damageRandomCrew(count, amount, random);
    }
}
