/*
 * Runs the black-market access screen: it deals five cards from a reward deck and a risk deck,
 * lets a talent change or discard them, plays the drawn card and picks the way out. buildScreen
 * stores the contact's terms first, because the factor panel, the decks and the cards read them.
 * deckFactors gathers the ratings, rumours and skills that both decks are filled from. A draw goes
 * through resolveCard to KVMarketResolution, and a talent's card change ends in that same call.
 * proceedAfterDraw then reads grantedTier and pendingCombatId to go back to the contact, start a
 * fight or open a fresh hand.
 */
#include "zone/market/KVZoneMarketOps.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/SGActions.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "cards/KVCardDraw.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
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
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVELinearLayer.h"
#include "zone/market/KVMarketResolution.h"

namespace {

constexpr const char* kMarketOpsNoCard = "There is nothing left in this hand to play.";
constexpr const char* kMarketOpsNotNow = "We cannot reach the underworld just now.";
// Skill ids that deckFactors looks up in both the crew's job skills and the bonus job skills.
constexpr int kMarketOpsStealthSkill = 6;
constexpr int kMarketOpsIntimidateSkill = 16;
constexpr int kMarketOpsCharisma = 5;
constexpr int kMarketOpsLifeSavingAction = 49;
// The zone type whose danger shown on the screen comes from the zone itself and not from the
// planet.
constexpr int kMarketOpsWilderness = 9;

// A null rumour and a model with id -1 both count as type 0, so deckFactors can pass on whatever
// the delegate returns without testing it.
int marketRumorType(KVERumorZoneModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }
int marketRumorType(KVERumorPlanetModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }
int marketRumorType(KVERumorQuadrantModel* r) { return r != nullptr && r->getId() != -1 ? r->getRumorType() : 0; }

}  // namespace

// Returns null when the screen cannot be built, so a caller has to test the result before adding
// it to a scene.
KVZoneMarketOps* KVZoneMarketOps::create(KVZoneDelegate* zoneDelegate, int contactId, int serviceLevel,
                                         KVRegionMap* regionMap)
{
    auto* screen = new KVZoneMarketOps();
    if (screen->buildScreen(zoneDelegate, contactId, serviceLevel, regionMap)) {
        // Autorelease comes only after a successful build. On the failing path the object still
        // belongs to this function alone and can be deleted directly; deleting it after
        // autorelease would leave the pool holding a dead pointer.
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

// Does nothing until a sponsor has been set, and create() does not take one: whoever opens the
// screen must call setSponsorScreen afterwards, as proceedAfterDraw does.
void KVZoneMarketOps::reportToSponsor(int code, int value)
{
    if (sponsorScreen != nullptr) {
        sponsorScreen->screenHook(code, value);
    }
}

// ---- Building ----

bool KVZoneMarketOps::buildScreen(KVZoneDelegate* delegate, int contact, int level, KVRegionMap* map)
{
    if (!KVLayer::init()) {
        return false;
    }
    // A null delegate yields a null zone and planet, so the single test below covers it too, and
    // the later uses of delegate need no check of their own.
    KVEMapZoneModel* zone = delegate != nullptr ? delegate->getMapZone() : nullptr;
    KVEMapPlanetModel* planet = delegate != nullptr ? delegate->getMapPlanet() : nullptr;
    if (map == nullptr || map->getGameDb() == nullptr || map->getShipFigure() == nullptr || zone == nullptr ||
        planet == nullptr) {
        sg::SGLog("The black market has no landed zone to reach: the screen is not opened");
        return false;
    }
    screenMode = kScreenKind;
    hudContext = kHudContext;
    const sg::SGSize size = startOnMap(map);
    zoneDelegate = delegate;
    cardHeaderArt = "ui_explorer_env_radiation.png";
    contactId = contact;
    serviceLevel = level;
    // The terms have to be in place before buildFactorPanel prints them and before a hand is
    // restored or dealt, since deckFactors and cardForId pass them on.
    const marketcards::ServiceTerms terms = marketcards::serviceTerms(level);
    minimumTier = terms.minimumTier;
    reducedRisk = terms.reducedRisk;
    improvedAccess = terms.improvedAccess;
    bannerFactionId = planet->getFactionId();
    // The zone's picture behind everything.
    addFittedSprite(size, this, kBackdropTag, delegate->zoneImagePath());
    if (sg::SGNode* backdrop = getChildByTag(kBackdropTag)) {
        reorderChild(backdrop, -2);
    }

    // Wilderness shows its own danger, other zone types the planet's. With zone danger 4 on a
    // planet of danger 2, type 9 gives 4 and any other type gives 2. deckFactors takes the zone's
    // rating in every case, so the decks can work with another figure than the one handed to the
    // base here.
    const int danger = zone->getZoneType() == kMarketOpsWilderness ? zone->getDangerRating() : planet->getDanger();
    if (!KVZoneBaseRoller::init(zone->getName() + " - " + zoneTypeName(zone->getZoneType()),
                                "You have no Active Talents that can be used while seeking to access a Black Market.",
                                "btn_text_blackmarket", danger, zone->getFactionId())) {
        return false;
    }
    // The panel comes before the hand because it creates the two odds labels. A card rolled while
    // they are still null leaves its odds line unwritten.
    buildFactorPanel();
    restoreOrDealHand({kPendingType, kHandLifeTurns, kHandLifeSpread, marketcards::handIsPlayable, "black-market", -1});
    drawHand();
    offerTalentsOfAction(kTalentAction, nullptr);
    return true;
}

void KVZoneMarketOps::buildFactorPanel()
{
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    // The panel width less three insets, cut to a whole number. A panel of 400 with insets of 10
    // gives 370; the left column then sits at 92, as w / 4 is integer division, and the right one
    // at 277.5.
    const int w = static_cast<int>(layout.panelSize.x - 3 * layout.panelInset.x);
    const float fw = static_cast<float>(w);
    const marketcards::Factors f = deckFactors();
    KVELinearLayer* column = KVELinearLayer::create();
    factorLayer = column;
    column->addNode(createTextBlock("Risk Factors", fw, -1, "fonts/kv2_body_yellow.fnt", 9, ""));
    sg::SGNode* risk = sg::SGNode::create();
    risk->setContentSize(sg::SGSize(fw, 100));
    risk->addChild(factorIconLabel("icon_prop_government.png", "Government " + std::to_string(zone->getGovRating()),
                                   sg::SGPoint(static_cast<float>(w / 4), 70)));
    risk->addChild(factorIconLabel("icon_prop_military.png", "Military " + std::to_string(zone->getMilitaryRating()),
                                   sg::SGPoint(0.75f * fw, 70)));
    risk->addChild(factorIconLabel("icon_prop_influence.png",
                                   "Contact Reduced Risk " + std::to_string(reducedRisk) + "%",
                                   sg::SGPoint(0.5f * fw, 30)));
    // Kept as a member because rollRiskCard rewrites its text on each roll; rewardOddsLabel below
    // serves rollRewardCard in the same way.
    riskOddsLabel = addOddsLine(risk);
    column->addNode(risk);
    column->addNode(createTextBlock("Reward Factors", fw, -1, "fonts/kv2_body_yellow.fnt", 9, ""));
    sg::SGNode* reward = sg::SGNode::create();
    reward->setContentSize(sg::SGSize(fw, 140));
    reward->addChild(factorIconLabel("icon_prop_tradelaw.png", "Trade Law " + std::to_string(f.tradeLaw),
                                     sg::SGPoint(static_cast<float>(w / 4), 100)));
    reward->addChild(factorIconLabel("icon_prop_charisma.png", "Capt Charisma " + std::to_string(f.charisma),
                                     sg::SGPoint(0.75f * fw, 100)));
    reward->addChild(factorIconLabel("icon_prop_intimidate.png", "Intimidate Skill " + std::to_string(f.intimidate),
                                     sg::SGPoint(static_cast<float>(w / 4), 60)));
    reward->addChild(factorIconLabel("icon_prop_stealth.png", "Stealth Skill " + std::to_string(f.stealth),
                                     sg::SGPoint(0.75f * fw, 60)));
    reward->addChild(factorIconLabel("icon_prop_influence.png",
                                     "Contact Improved Access " + std::to_string(improvedAccess) + "%",
                                     sg::SGPoint(0.5f * fw, 30)));
    rewardOddsLabel = addOddsLine(reward);
    column->addNode(reward);
    placeFactorColumn(column, 2);
}

// ---- Cards and decks ----

KVEExplorerResultModel* KVZoneMarketOps::cardForId(int cardId, int handSlot)
{
    // The saver keeps its defaults for every card but the deadly encounter, the only one for which
    // the ship's talents are searched.
    marketcards::LifeSaver saver;
    if (cardId == marketcards::kDeadlyEncounterCard) {
        KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
        KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
        KVETalentModel* talent = ship != nullptr
                                     ? gamedb::readShipTalentRandomByAction(*getGameDb(), currentTurn(),
                                                                            kMarketOpsLifeSavingAction, ship->getId())
                                     : nullptr;
        // Both null and id -1 mean that no talent was found, and the card is then made without a
        // life saver.
        if (talent != nullptr && talent->getId() != -1) {
            saver.ready = true;
            saver.talentName = talent->getTalentName();
        }
    }
    return marketcards::makeCard(cardId, handSlot, minimumTier, saver);
}

// Reads everything anew on each call, so a card rolled later, for instance by a talent, follows
// the ratings, rumours and crew as they are at that moment.
marketcards::Factors KVZoneMarketOps::deckFactors()
{
    marketcards::Factors f;
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    f.government = zone->getGovRating();
    f.military = zone->getMilitaryRating();
    f.danger = zone->getDangerRating();
    f.richness = zone->getRichnessRating();
    // Taken from the delegate's effective rating, while the four ratings above come straight from
    // the zone.
    f.tradeLaw = zoneDelegate->effectiveTradeLawRating();
    f.zoneRumor = marketRumorType(zoneDelegate->getZoneRumor());
    f.planetRumor = marketRumorType(zoneDelegate->getPlanetRumor());
    f.quadrantRumor = marketRumorType(zoneDelegate->getQuadrantRumor());
    f.serviceLevel = serviceLevel;
    f.reducedRisk = reducedRisk;
    f.improvedAccess = improvedAccess;
    // Without a ship figure the charisma and skills keep the defaults of Factors, and the decks
    // rest on the zone, the rumours and the contact's terms.
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    if (figure != nullptr) {
        if (KVEGameCharacterModel* captain = figure->getCaptain()) {
            f.charisma = captain->getAttribute(kMarketOpsCharisma);
        }
        if (KVEJobModel* job = figure->getCrewJobSkills()) {
            // jobStealth holds the crew's part alone, while stealth also receives the bonus skills
            // below. Crew 8 and bonus 3 give a jobStealth of 8 and add 11 to stealth.
            f.jobStealth = job->getSkill(kMarketOpsStealthSkill);
            f.stealth += f.jobStealth;
            f.intimidate += job->getSkill(kMarketOpsIntimidateSkill);
        }
        if (KVEJobModel* own = figure->getBonusJobSkills()) {
            f.stealth += own->getSkill(kMarketOpsStealthSkill);
            f.intimidate += own->getSkill(kMarketOpsIntimidateSkill);
        }
    }
    return f;
}

// A hand is two reward cards, two risk cards and a fifth from either deck, stored in that order.
sg::SGArray* KVZoneMarketOps::rollCardDraw()
{
    const marketcards::Factors f = deckFactors();
    KVEWeightedRoller* fifth = KVEWeightedRoller::create();
    // Key 1 stands for risk and key 0 for reward; the test on the roll below depends on this.
    fifth->setWeight(1, marketcards::fifthRiskWeight(f));
    fifth->setWeight(0, marketcards::fifthRewardWeight(f));
    // With no entry in the roller nothing is rolled and the fifth card is a reward.
    bool fifthIsRisk = fifth->count() > 0 && fifth->roll() == 1;
    // Only service level 5 has the result decided a second time, so the extra random number is
    // drawn for that level alone.
    if (serviceLevel == 5) {
        fifthIsRisk = marketcards::fifthStaysRisk(fifthIsRisk, serviceLevel, randomBelow(100));
    }
    sg::SGArray* ids = sg::SGArray::createWithCapacity(5);
    ids->addObject(rollRewardCard());
    ids->addObject(rollRewardCard());
    ids->addObject(rollRiskCard());
    ids->addObject(rollRiskCard());
    ids->addObject(fifthIsRisk ? rollRiskCard() : rollRewardCard());
    return ids;
}

// Fills a new deck for each card, so earlier draws do not thin it and a hand can hold the same
// card twice. Each roll also rewrites the reward odds line, which keeps the text in step with the
// factors just used.
sg::SGInteger* KVZoneMarketOps::rollRewardCard()
{
    const marketcards::Factors f = deckFactors();
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    marketcards::fillRewardDeck(deck, f);
    if (rewardOddsLabel != nullptr) {
        rewardOddsLabel->setString(marketcards::rewardOddsLine(marketcards::rewardClasses(f)).c_str());
    }
    return sg::SGInteger::create(marketcards::rollDeck(deck));
}

// The risk counterpart of rollRewardCard, with its own deck, classes and odds label.
sg::SGInteger* KVZoneMarketOps::rollRiskCard()
{
    const marketcards::Factors f = deckFactors();
    KVEWeightedRoller* deck = KVEWeightedRoller::create();
    marketcards::fillRiskDeck(deck, f);
    if (riskOddsLabel != nullptr) {
        riskOddsLabel->setString(marketcards::riskOddsLine(marketcards::riskClasses(f)).c_str());
    }
    return sg::SGInteger::create(marketcards::rollDeck(deck));
}

// ---- Play ----

void KVZoneMarketOps::resolveCard(sg::SGObject*)
{
    if (!beginDraw()) {
        return;
    }
    const int position = takeDrawPosition(-1, "The black-market hand holds no card to draw", kMarketOpsNoCard);
    // Position 0 means there is no card to play; takeDrawPosition has been given the log line and
    // the player's message for that case.
    if (position == 0) {
        return;
    }
    // The resolution lives only for this one play. The result of run() is not needed here, as
    // useTalentOnCard learns from isCardDrawn() whether the draw stood.
    KVMarketResolution resolution(this, position);
    resolution.run();
}

void KVZoneMarketOps::useTalentOnCard(sg::SGObject* sender)
{
    // The tap itself is silent: a talent that takes the card draws it, and
    // the draw has its own sounds.
    setInputEnabled(false);
    int slot = 0;
    KVEExplorerResultModel* card = talentTargetCard(sender, slot);
    // Input was switched off on entry, so this early exit has to switch it on again or the screen
    // would stay dead to taps.
    if (card == nullptr || pendingHand == nullptr) {
        setInputEnabled(true);
        return;
    }
    KVETalentModel* talent = selectedTalent;
    // -1 means the talent leaves the card as it is: the hand is not touched, but the card is still
    // drawn below.
    int newCard = -1;
    bool restart = false;
    switch (talent->getResultType()) {
    case 3: newCard = 6; break;
    case 8: newCard = 26; break;
    case 11:
        // A deck of one card never yields another: the draws are bounded and
        // the card is kept then.
        newCard = carddraw::redrawDifferent(card->getId(), [this]() {
            // Either deck can supply the replacement, so a risk card may turn into a reward and
            // the reverse.
            return coinFlip() ? rollRewardCard()->getValue() : rollRiskCard()->getValue();
        });
        break;
    case 12: newCard = marketcards::kEmptyCard; break;
    // Gives a card id from 1 to 5; result type 23 below gives 2 to 4.
    case 13: newCard = 1 + randomBelow(5); break;
    case 23: newCard = 2 + randomBelow(3); break;
    case 29: restart = true; break;
    default: break;
    }
    // Discarding the hand plays no card, so it leaves before the talent step and its draw.
    if (restart) {
        throwHandAway(talent);
        return;
    }
    // The talent's use, the changed card and its draw stand or fall
    // together.
    const int removedBefore = removedCardPosition;
    playTalentStep(pendingHand, talent, [&] {
        if (newCard >= 0 && replaceHandCard(pendingHand, slot, newCard, marketcards::kEmptyCard)) {
            // Marks the slot only when the card was really replaced, and before the draw, whose
            // outcome is not yet known.
            removedCardPosition = slot;
        }
        highlightRiskCards(false);
        resolveCard(sender);
    });
    // When the draw did not stand, the mark goes back to its earlier value. If it was 2 and the
    // talent took slot 4, a failed draw leaves 2, matching the hand that is still there.
    if (!isCardDrawn()) {
        removedCardPosition = removedBefore;
    }
}

// The exits are tested in order: a granted tier first, then a waiting fight, and with both at -1 a
// new hand. A granted tier therefore ends the visit without looking at pendingCombatId.
void KVZoneMarketOps::proceedAfterDraw(sg::SGObject*)
{
    setInputEnabled(false);
    proceedStarted = true;
    playSoundEffect(kClickSound, false);
    if (grantedTier != -1) {
        if (KVTurnProcessor* turns = regionMap->getTurnProcessor()) {
            turns->countScore(kAccessScore);
            // The score is committed before the scene is popped, and only if there was a turn
            // processor to count it.
            regionMap->commitSaveTransaction();
        }
        // Back to the contact, who opens the trading house.
        sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
        return;
    }
    if (pendingCombatId != -1) {
        // The router takes this screen's place and, the fight over, pops
        // back to the sponsor below.
        if (!KVCombatRouterOpener::replace(regionMap, zoneDelegate)) {
            sg::SGLog("The black market's fight %d could not be started", pendingCombatId);
            // Undoes the two flags set on entry so that the player can tap again. pendingCombatId
            // is left alone, so the next tap tries the same fight.
            proceedStarted = false;
            setInputEnabled(true);
        }
        return;
    }
    // The next screen is built while this one is still showing; if that fails, the player stays
    // here and gets a message.
    KVZoneMarketOps* next = KVZoneMarketOps::create(zoneDelegate, contactId, serviceLevel, regionMap);
    if (next == nullptr) {
        proceedStarted = false;
        refuse(kMarketOpsNotNow);
        return;
    }
    // Without this hand-over the new screen would have no sponsor, and its reports would be
    // dropped silently.
    next->setSponsorScreen(sponsorScreen);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(next);
    // The scene is replaced and not pushed, so repeated hands do not pile up and a later pop still
    // returns to the contact below.
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(0.18f, scene));
}

void KVZoneMarketOps::afterCardShown()
{
    // The header stands for the zone, whose faction the card's Rep loss names.
    refreshHudAfterCard();
    // Taps are accepted again once the header shows the card's effects, and before any queued
    // story block is played.
    setInputEnabled(true);
    playQueuedBlock("The story block %d of the black market cannot be played here");
}

// Gives the planet's faction, the same source as bannerFactionId and not the zone's own faction,
// or 0 when there is no delegate or planet.
int KVZoneMarketOps::storyFactionId()
{
    KVEMapPlanetModel* planet = zoneDelegate != nullptr ? zoneDelegate->getMapPlanet() : nullptr;
    return planet != nullptr ? planet->getFactionId() : 0;
}
