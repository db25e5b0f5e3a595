/*
 * Puts a surface expedition on screen: it shows the zone's risk and reward factors, rolls a hand
 * of five cards from two weighted decks, lets a talent change a card, and plays one. What a card
 * does is not decided here: resolveCard finds the drawn position and hands the screen to a
 * resolver that must have been set beforehand through setCardResolver. The same factors, gathered
 * by deckFactors, feed the panel and the rolls, while the waiting mission step, read first, shapes
 * the hand, the mission card's text and the talents on offer. After the draw, proceedAfterDraw
 * leads to a fight, a mission step or a fresh expedition, in that order.
 */
#include "zone/explore/KVZoneExplore.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "actions/SGActions.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "cards/KVCardDraw.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "rules/KVZoneTexts.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVELinearLayer.h"
#include "zone/explore/KVExploreCardTable.h"

namespace {

constexpr const char* kExploreNoRunsLeft = "For the time being, we've scoured the surface and can find nothing more.";
constexpr const char* kExploreTooFewCrew = "We lack the crew to both protect the ship and lead an expedition.";
constexpr const char* kExploreNotYet = "We cannot set out on the surface just now.";
// Indices handed to getSkill and getAttribute in deckFactors; the panel shows the values read
// through them.
constexpr int kExplorePanelExploreSkill = 17;
constexpr int kExplorePanelTacticsSkill = 5;
constexpr int kExplorePanelWisdom = 4;

// One resolver is shared by all expedition screens. Because the static lives inside the function,
// it is constructed on first use, so a registration that runs during program start cannot reach it
// too early. Until something is set it tests as false, which resolveCard and useTalentOnCard check
// before calling it.
KVZoneExplore::CardResolver& exploreResolver()
{
    static KVZoneExplore::CardResolver resolver;
    return resolver;
}

// Folds "no rumor" into one value: a null pointer and a record with id -1 both give 0, so the deck
// code gets a plain number. The overloads differ in nothing but the rumor's scope.
int exploreRumorType(KVERumorZoneModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }
int exploreRumorType(KVERumorPlanetModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }
int exploreRumorType(KVERumorQuadrantModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }

// The planet's art across the top of every card.
const char* environmentArt(int planetType)
{
    // Neighbouring planet types share a picture, for example 4, 5, 8 and 9 all show the garden. A
    // type outside 1 to 12 yields an empty name rather than null.
    switch (planetType) {
    case 1: return "ui_explorer_env_ice.png";
    case 2:
    case 3: return "ui_explorer_env_desert.png";
    case 4:
    case 5:
    case 8:
    case 9: return "ui_explorer_env_garden.png";
    case 6:
    case 7: return "ui_explorer_env_oceanic.png";
    case 10:
    case 11: return "ui_explorer_env_radiation.png";
    case 12: return "ui_explorer_env_molten.png";
    default: return "";
    }
}

}  // namespace

// Replaces the resolver for screens already open as well, since it is looked up at the moment a
// card is played.
void KVZoneExplore::setCardResolver(CardResolver resolver) { exploreResolver() = std::move(resolver); }

// Returns an autoreleased screen, so a caller that wants to keep it must add it to a scene or
// retain it. When building fails at any step the half-built object is deleted and null comes back,
// which proceedAfterDraw checks for.
KVZoneExplore* KVZoneExplore::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    auto* screen = new KVZoneExplore();
    if (screen->buildScreen(zoneDelegate, regionMap)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// ---- Building ----

bool KVZoneExplore::buildScreen(KVZoneDelegate* delegate, KVRegionMap* map)
{
    if (!KVLayer::init()) {
        return false;
    }
    // Zone and planet are fetched null-safely and tested together with the map and its database
    // before anything is built, because the later steps dereference them without asking again.
    KVEMapZoneModel* zone = delegate != nullptr ? delegate->getMapZone() : nullptr;
    KVEMapPlanetModel* planet = delegate != nullptr ? delegate->getMapPlanet() : nullptr;
    if (map == nullptr || map->getGameDb() == nullptr || zone == nullptr || planet == nullptr) {
        sg::SGLog("The expedition has no landed zone to explore: the screen is not opened");
        return false;
    }
    screenMode = kScreenKind;
    hudContext = kHudContext;
    const sg::SGSize size = startOnMap(map);
    // Must be set before the panel and the hand are built: deckFactors and buildFactorPanel read
    // the zone and planet through this member, not through the parameter.
    zoneDelegate = delegate;

    addFittedSprite(size, this, -1, delegate->zoneImagePath());
    bannerFactionId = planet->getFactionId();
    cardHeaderArt = environmentArt(planet->getType());

    // Comes before the hand and the talents, since the trait bonus below, the mission card's text
    // and the talent filter depend on missionStepWaiting.
    readWaitingMissionStep();
    KVEGameMissionStepModel* step = gamedb::readGameMissionStepByActionId(*getGameDb(), zone->getId());
    // The step's alt id serves as the base chance of the mission card. A missing step or a
    // negative value gives 0.
    missionCardChance = step != nullptr && step->getId() != -1 ? std::max(0, step->getAltId()) : 0;
    KVMapShipSprite* figure = map->getShipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    // The bonus needs both a waiting step and the trait: a step with alt id 20 gives 33 under such
    // a captain, and 20 under another. cardForId turns this number into the percentage on the
    // card.
    if (missionStepWaiting && captain != nullptr && captain->hasTrait(kOverkeenTrait)) {
        missionCardChance += 13;
    }

    if (!KVZoneBaseRoller::init("Exploring " + zone->getName(),
                                "You have no Active Talents that can be used during Exploration.", "btn_text_explore",
                                zone->getDangerRating(), zone->getFactionId())) {
        return false;
    }
    // Built ahead of the hand so that the odds lines have their place in the panel by the time
    // cards are rolled; the roll methods rewrite those labels.
    buildFactorPanel();
    buildStashButton();
    restoreOrDealHand({kPendingType, kHandLifeTurns, kHandLifeSpread, explorecards::handIsPlayable, "expedition",
                       explorecards::kMissionCard});
    drawHand();
    // Follows the hand and uses the missionStepWaiting flag read above.
    fillTalents();
    return true;
}

// Looks for a mission step tied to this zone's id. When none is found the old waitingMissionStepId
// is left in place, so the id means something only while missionStepWaiting is true.
void KVZoneExplore::readWaitingMissionStep()
{
    KVEGameMissionStepModel* step = gamedb::readGameMissionStepByActionId(*getGameDb(), zoneId());
    if (step != nullptr && step->getId() != -1) {
        missionStepWaiting = true;
        waitingMissionStepId = step->getId();
    } else {
        missionStepWaiting = false;
    }
}

void KVZoneExplore::buildFactorPanel()
{
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    KVEMapPlanetModel* planet = zoneDelegate->getMapPlanet();
    // The usable width is the panel less three insets, cut to whole points. Entries then sit in
    // two columns, centred at a quarter and three quarters of it: a width of 400 puts them at 100
    // and 300.
    const int w = static_cast<int>(layout.panelSize.x - 3 * layout.panelInset.x);
    const float fw = static_cast<float>(w);
    KVELinearLayer* column = KVELinearLayer::create();
    factorLayer = column;
    const exploredecks::Factors f = deckFactors();
    auto addRow = [&](sg::SGNode* row) { column->addNode(row); };
    addRow(createTextBlock("Risk Factors", fw, -1, "fonts/kv2_body_yellow.fnt", 9, ""));
    sg::SGNode* risk = sg::SGNode::create();
    risk->setContentSize(sg::SGSize(fw, 60));
    risk->addChild(factorIconLabel("icon_prop_danger.png", "Danger " + std::to_string(zone->getDangerRating()),
                                    sg::SGPoint(static_cast<float>(w / 4), 30)));
    risk->addChild(factorIconLabel("icon_prop_systemsize.png",
                                    std::string(planetSizeName(planet->getSize())) + " Planet",
                                    sg::SGPoint(0.75f * fw, 30)));
    addRow(risk);
    addRow(oddsLineRow(fw, riskOddsLabel));
    addRow(createTextBlock("Reward Factors", fw, -1, "fonts/kv2_body_yellow.fnt", 9, ""));
    sg::SGNode* reward = sg::SGNode::create();
    reward->setContentSize(sg::SGSize(fw, 100));
    reward->addChild(factorIconLabel("icon_prop_reward.png", "Richness " + std::to_string(zone->getRichnessRating()),
                                      sg::SGPoint(static_cast<float>(w / 4), 70)));
    reward->addChild(factorIconLabel("icon_prop_wisdom.png", "Capt Wisdom " + std::to_string(f.wisdom),
                                      sg::SGPoint(0.75f * fw, 70)));
    // Adds the figure's bonus skill and the crew's job skill, which deckFactors keeps apart: 3 and
    // 12 are shown as 15. Tactics below is summed the same way.
    reward->addChild(factorIconLabel("icon_prop_explorer.png",
                                      "Explore Skill " + std::to_string(f.ownExplore + f.jobExplore),
                                      sg::SGPoint(static_cast<float>(w / 4), 30)));
    reward->addChild(factorIconLabel("icon_prop_tactics.png",
                                      "Tactics Skill " + std::to_string(f.ownTactics + f.jobTactics),
                                      sg::SGPoint(0.75f * fw, 30)));
    addRow(reward);
    addRow(oddsLineRow(fw, rewardOddsLabel));
    // This row appears just for a captain with the trait, so the column's height varies and it is
    // placed after the last row has been added.
    if (f.overkeen) {
        sg::SGNode* row = sg::SGNode::create();
        row->setContentSize(sg::SGSize(fw, 40));
        row->addChild(factorIconLabel("icon_prop_captain.png", "Overkeen Trait doubles chance of Xeno Artifact cards.",
                                       sg::SGPoint(fw / 2, 20)));
        addRow(row);
    }
    placeFactorColumn(column, 2);
}

void KVZoneExplore::buildStashButton()
{
    // Counted once while the screen is built; the highlight below follows this number and is not
    // updated afterwards in this method.
    const int stashed = gamedb::countStashCargoInZone(*getGameDb(), zoneId());
    sg::SGMenuItemSprite* button = createSpriteWithHover(
        "ui_hexmenu_stash_normal", this, menu_selector(KVZoneExplore::openStash), this, "Hidden Loot",
        "Hide your valuable cargo on the surface and retrieve it later.", regionMap->keyLabel(kStashKey));
    // Without the button neither the menu nor its backing is added, and stashButton is not set.
    if (button == nullptr) {
        return;
    }
    // Marked, as on the hub, only while the stash holds cargo.
    if (stashed > 0) {
        addHexMenuHighlight(button, false);
    }
    stashButton = button;
    sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
    menu->alignItemsHorizontallyWithPadding(4);
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, 76));
    menu->setTag(kStashMenuTag);
    // Prefers the HUD as parent and falls back to the content layer when there is none.
    sg::SGNode* holder = hud != nullptr ? static_cast<sg::SGNode*>(hud) : contentLayer;
    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_stack_bg_small_side.png",
                                                                             sg::SGRect(40, 84, 10, 8))) {
        // The backing is 79 + 97 = 176 wide and keeps its own height. If its frame cannot be
        // loaded, the button is still added, just without a background.
        back->setContentSize(sg::SGSize(79 * 1 + 97, back->getContentSize().height));
        sg::SGMenuItemSprite* backItem = sg::SGMenuItemSprite::create(back, nullptr, nullptr, nullptr);
        sg::SGMenu* backMenu = sg::SGMenu::create(backItem, nullptr);
        // The backing is a menu item without a callback. It goes in at depth 99, one below the
        // button's menu at 100, so it is drawn behind it.
        backMenu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, 86));
        holder->addChild(backMenu, 99);
    }
    holder->addChild(menu, 100);
}

void KVZoneExplore::fillTalents()
{
    // The talent that calls the mission card only while a step waits.
    offerTalentsOfAction(kTalentAction,
                         [this](KVETalentModel* t) { return t->getResultType() != 24 || missionStepWaiting; });
}

// ---- Cards and decks ----

KVEExplorerResultModel* KVZoneExplore::cardForId(int cardId, int handSlot)
{
    // Tolerates a missing delegate or planet by asking for the face of planet type 0.
    KVEMapPlanetModel* planet = zoneDelegate != nullptr ? zoneDelegate->getMapPlanet() : nullptr;
    explorecards::Face face = explorecards::face(cardId, planet != nullptr ? planet->getType() : 0);
    KVEExplorerResultModel* card = explorecards::makeCard(face, handSlot);
    if (cardId == explorecards::kMissionCard && card != nullptr) {
        // Mission cards get their success note even when no step waits; the title and description
        // are replaced just in the block below.
        card->setNote(std::to_string(explorecards::missionSuccessPercent(missionCardChance)) + "% Success");
        if (missionStepWaiting) {
            CCGGameDb* db = getGameDb();
            KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*db, waitingMissionStepId);
            // If the step cannot be read any more, the card keeps the texts of its general face. A
            // step whose segment is missing still gives its description, under an empty title.
            if (step != nullptr && step->getId() != -1) {
                KVEGameMissionSegmentModel* segment = gamedb::readGameMissionSegment(*db, step->getMissionSegmentId());
                card->setTitle(segment != nullptr ? segment->getSegmentTitle() : std::string());
                card->setDescription(step->getStepDesc());
            }
        }
    }
    return card;
}

exploredecks::Factors KVZoneExplore::deckFactors()
{
    // Gathered anew on each call, so a roll sees the present state of zone, story and crew. The
    // delegate must be set by now, as it is dereferenced unchecked; a missing ship figure merely
    // leaves the crew's factors at their defaults.
    exploredecks::Factors f;
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    KVEMapPlanetModel* planet = zoneDelegate->getMapPlanet();
    f.richness = zone->getRichnessRating();
    f.danger = zone->getDangerRating();
    f.planetDanger = planet->getDanger();
    f.planetType = planet->getType();
    f.planetSize = planet->getSize();
    f.atmosphere = planet->getAtmosphere();
    f.zoneRumor = exploreRumorType(zoneDelegate->getZoneRumor());
    f.planetRumor = exploreRumorType(zoneDelegate->getPlanetRumor());
    f.quadrantRumor = exploreRumorType(zoneDelegate->getQuadrantRumor());
    CCGGameDb* db = getGameDb();
    KVEGameStateModel* s31 = db->readGameState(31);
    // For state 31 the record's existence is enough, whereas state 23 contributes its status, with
    // 0 standing for no record.
    f.story31 = s31 != nullptr && s31->getId() != -1;
    KVEGameStateModel* s23 = db->readGameState(23);
    f.story23 = s23 != nullptr && s23->getId() != -1 ? s23->getStateStatus() : 0;
    KVEGameStateModel* s4201 = db->readGameState(4201);
    // True while state 4201 has no record and the turn is past 5200: turn 5200 still gives false,
    // 5201 gives true.
    f.ruinsUntold = (s4201 == nullptr || s4201->getId() == -1) && currentTurn() > 5200;
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    if (figure != nullptr) {
        if (KVEGameCharacterModel* captain = figure->getCaptain()) {
            f.wisdom = captain->getAttribute(kExplorePanelWisdom);
            f.overkeen = captain->hasTrait(kOverkeenTrait);
            f.trait216 = captain->hasTrait(216);
        }
        if (KVEJobModel* job = figure->getCrewJobSkills()) {
            f.jobTactics = job->getSkill(kExplorePanelTacticsSkill);
            f.jobExplore = job->getSkill(kExplorePanelExploreSkill);
        }
        if (KVEJobModel* own = figure->getBonusJobSkills()) {
            f.ownTactics = own->getSkill(kExplorePanelTacticsSkill);
            f.ownExplore = own->getSkill(kExplorePanelExploreSkill);
        }
    }
    return f;
}

sg::SGArray* KVZoneExplore::rollCardDraw()
{
    // Read again because a hand may be dealt some time after the screen was built, and the first
    // slot depends on the answer.
    readWaitingMissionStep();
    const exploredecks::Factors f = deckFactors();
    KVEWeightedRoller* fifth = KVEWeightedRoller::create();
    // Value 1 stands for risk and 0 for reward in this small roller, which settles the kind of the
    // fifth card.
    fifth->setWeight(1, exploredecks::fifthRiskWeight(f));
    fifth->setWeight(0, exploredecks::fifthRewardWeight(f));
    const bool fifthIsRisk = fifth->roll() == 1;
    sg::SGArray* ids = sg::SGArray::createWithCapacity(5);
    // The hand is the mission card or a reward, then a reward, two risks, and the fifth by the
    // roll above. It therefore holds either two or three risk cards.
    ids->addObject(missionStepWaiting ? sg::SGInteger::create(explorecards::kMissionCard) : rollRewardCard());
    ids->addObject(rollRewardCard());
    ids->addObject(rollRiskCard());
    ids->addObject(rollRiskCard());
    ids->addObject(fifthIsRisk ? rollRiskCard() : rollRewardCard());
    return ids;
}

// Fills a new deck for the roll, so a card already in the hand is not taken out and may come up
// again. As a side effect the panel's reward odds are rewritten, also when a talent causes the
// roll.
sg::SGInteger* KVZoneExplore::rollRewardCard()
{
    const exploredecks::Factors f = deckFactors();
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    exploredecks::fillRewardDeck(deck, f);
    if (rewardOddsLabel != nullptr) {
        rewardOddsLabel->setString(exploredecks::rewardOddsLine(exploredecks::rewardBase(f)).c_str());
    }
    return sg::SGInteger::create(deck->roll());
}

// The counterpart for the risk deck, with the same fresh deck and the same refresh of its odds
// line.
sg::SGInteger* KVZoneExplore::rollRiskCard()
{
    const exploredecks::Factors f = deckFactors();
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    exploredecks::fillRiskDeck(deck, f);
    if (riskOddsLabel != nullptr) {
        riskOddsLabel->setString(exploredecks::riskOddsLine(exploredecks::riskBase(f)).c_str());
    }
    return sg::SGInteger::create(deck->roll());
}

// ---- Play ----

void KVZoneExplore::resolveCard(sg::SGObject*)
{
    // False means that no draw may start now, and nothing has been touched yet.
    if (!beginDraw()) {
        return;
    }
    // Tested before a position is taken, so a screen without a resolver leaves the hand as it was.
    if (!exploreResolver()) {
        sg::SGLog("The expedition's cards cannot be played yet: the hand stays");
        refuse(kExploreNotYet);
        return;
    }
    const int position =
        takeDrawPosition(explorecards::kMissionCard, "The expedition's hand holds no card to draw", kExploreNoRunsLeft);
    // Position 0 means there is no card to play, so the resolver is not called.
    if (position != 0) {
        exploreResolver()(this, position);
    }
}

void KVZoneExplore::useTalentOnCard(sg::SGObject* sender)
{
    // Input is locked first so that a second click cannot use the talent twice while this one is
    // handled.
    setInputEnabled(false);
    playSoundEffect(kClickSound, false);
    int slot = 0;
    // Also fills slot with the card's place in the hand, which the replacement below needs.
    KVEExplorerResultModel* card = talentTargetCard(sender, slot);
    if (card == nullptr || pendingHand == nullptr) {
        setInputEnabled(true);
        return;
    }
    if (!exploreResolver()) {
        sg::SGLog("The expedition's cards cannot be played yet: the talent is kept");
        refuse(kExploreNotYet);
        return;
    }
    KVETalentModel* talent = selectedTalent;
    const int danger = zoneDelegate->getMapZone()->getDangerRating();
    // -1 means "leave the card as it is". A talent of a result type not listed below keeps it, and
    // the unchanged card is then played.
    int newCard = -1;
    bool restart = false;
    switch (talent->getResultType()) {
    case 8: newCard = 27; break;
    case 11:
        // The current card's id is passed along so that the redraw can avoid it. The callback
        // tosses a coin on each call, so successive tries may come from different decks.
        newCard = carddraw::redrawDifferent(card->getId(), [this]() {
            return coinFlip() ? rollRewardCard()->getValue() : rollRiskCard()->getValue();
        });
        break;
    case 12: newCard = 0; break;
    case 13: newCard = rollRewardCard()->getValue(); break;
    case 23: {
        const std::string skill = talent->getSkillType();
        if (skill == "SKILLS_INTIMIDATE") {
            // The danger rating sets the odds: at danger 10 a roll below 20 gives card 29, and a
            // roll of 20 or more gives card 5.
            newCard = rollDie(100) < 2 * danger ? 29 : 5;
            KVEGameStateModel* s4 = getGameDb()->readGameState(4);
            // Once game state 4 exists, a roll above 90 overrides the card chosen above, with a
            // new danger roll deciding between 42 and 43.
            if (s4 != nullptr && s4->getId() != -1 && rollDie(100) > 90) {
                newCard = rollDie(100) < 2 * danger ? 42 : 43;
            }
        } else if (skill == "SKILLS_EXPLORER" && talent->getTalentType() == 400) {
            // This case has to stand before the general explorer case, which would otherwise catch
            // talent type 400 too. At danger 10 a roll below 30 gives card 38.
            newCard = rollDie(100) < 3 * danger ? 38 : 37;
        } else if (skill == "SKILLS_EXPLORER") {
            // Each test rolls afresh. At danger 10, a first roll of 50 passes the danger, a second
            // of 35 leads to the pair, and a third of 60 gives card 25; a second roll of 40 or
            // more gives card 24.
            if (rollDie(100) < 2 * danger) {
                newCard = 29;
            } else if (rollDie(100) < 40) {
                newCard = rollDie(100) < 30 ? 26 : 25;
            } else {
                newCard = 24;
            }
        } else if (skill == "SKILLS_DOCTOR") {
            newCard = 36;
        } else {
            newCard = 35;
        }
        break;
    }
    case 24: newCard = explorecards::kMissionCard; break;
    case 29: restart = true; break;
    case 40: newCard = rollDie(100) <= 25 ? 50 : 49; break;
    default: break;
    }
    // Throwing the hand away ends here: no card is replaced or drawn in this call.
    if (restart) {
        throwHandAway(talent);
        return;
    }
    // The talent's use, the changed card and its draw stand or fall
    // together.
    const int removedBefore = removedCardPosition;
    playTalentStep(pendingHand, talent, [&] {
        // The test is for 0 and above because 0 is a real card id, chosen by result type 12. The
        // slot is recorded only after the replacement has succeeded.
        if (newCard >= 0 && replaceHandCard(pendingHand, slot, newCard, 0)) {
            removedCardPosition = slot;
        }
        highlightRiskCards(false);
        resolveCard(sender);
    });
    // Undoing the stored changes does not reset this member, so when no card was drawn its earlier
    // value is put back by hand.
    if (!isCardDrawn()) {
        removedCardPosition = removedBefore;
    }
}

void KVZoneExplore::proceedAfterDraw(sg::SGObject*)
{
    setInputEnabled(false);
    playSoundEffect(kClickSound, false);
    // Marks the way on as taken. The fight and mission branches clear it again when their screen
    // cannot be opened, so that the player can retry.
    proceedStarted = true;
    // A pending fight comes first and returns either way, so a mission step or a new expedition
    // cannot pass it by.
    if (pendingCombatId != -1) {
        // The router takes this screen's place and, the fight over, pops
        // back to the hub below.
        if (!KVCombatRouterOpener::replace(regionMap, zoneDelegate)) {
            sg::SGLog("The expedition's fight %d could not be started", pendingCombatId);
            // The fight still waits: the way on stays open to the key too.
            proceedStarted = false;
            setInputEnabled(true);
        }
        return;
    }
    if (missionStepId != -1) {
        // The step the card completed is carried on on its own screen, in
        // this screen's place: leaving it returns to the hub below.
        KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
        // A missing zone and a screen that could not be made both end as null and share the
        // failure path below.
        sg::SGNode* run = zone != nullptr ? KVOrbitScreens::makeMissionRun(zone->getId(), missionStepId, regionMap)
                                          : nullptr;
        if (run == nullptr) {
            sg::SGLog("Error: the expedition could not make the screen of mission step %d: the step stays",
                      missionStepId);
            showNotice("The mission step cannot be shown.");
            proceedStarted = false;
            setInputEnabled(true);
            return;
        }
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(run);
        sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(0.18f, scene));
        return;
    }
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    // The runs left are checked here, before a new screen is created; a missing zone state counts
    // as none.
    if (state == nullptr || state->getExplorerRuns() <= 0) {
        refuse(kExploreNoRunsLeft);
        return;
    }
    KVMapShipSprite* figure = regionMap->getShipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    // Three members are refused and four may go; a missing crew list is treated as too few.
    if (crew == nullptr || crew->count() < 4) {
        refuse(kExploreTooFewCrew);
        return;
    }
    // Exploring again means a whole new screen with the same delegate and map. It is created
    // before the scene changes, so on failure this screen stays and shows the refusal.
    KVZoneExplore* next = KVZoneExplore::create(zoneDelegate, regionMap);
    if (next == nullptr) {
        refuse(kExploreNotYet);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(next);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(0.18f, scene));
}

void KVZoneExplore::openStash(sg::SGObject*)
{
    playSoundEffect(kClickSound, false);
    if (zoneDelegate != nullptr) {
        // The return action is stored before the scene is popped, so it is already in place when
        // the scene below comes up.
        zoneDelegate->setReturnAction(1, 0);
    }
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}

void KVZoneExplore::keyReleased(int keyCode)
{
    // The base class handles the key first, so the overlay test below sees whatever state that
    // left. While an overlay is open the stash key does nothing here.
    KVZoneBaseRoller::keyReleased(keyCode);
    if (!overlayOpen && regionMap != nullptr && regionMap->keyActionOf(keyCode) == kStashKey) {
        openStash(this);
    }
}

// ---- After the played card's result ----

void KVZoneExplore::afterCardShown()
{
    // The header stands for the zone the expedition walks, as the hub's does;
    // the story a card found plays with its own standing (storyFactionId).
    refreshHudAfterCard();
    // Input is opened before the queued story block starts, and the block comes last so that it
    // plays after the header has been refreshed.
    setInputEnabled(true);
    playQueuedBlock("The story block %d the expedition found cannot be played here");
}
