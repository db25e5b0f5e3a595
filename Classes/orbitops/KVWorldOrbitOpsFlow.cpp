// The orbital operation screen's way on: the continue step and its checks,
// the switches between operations, pending combats, the end of a card's
// resolution, and the helpers the card resolution calls (loot pickers, the
// wild-zone lookup, the captain's traits and the component bonus).

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/SGActions.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/PlanetRumors.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "orbitops/KVOrbitBonuses.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnStoryProcessor.h"

namespace {

// The 5 in this text is written by hand, while the checks compare with kMinimumCrew; whoever
// changes the one must change the other to match.
constexpr const char* kOrbitFlowTooFewCrew = "We lack the crew required for an orbital operation (min 5).";
constexpr const char* kOrbitFlowMutiny = "The crew is near mutinous and we cannot continue this orbital op.";
constexpr const char* kOrbitFlowRumorEnded = "The Salvage Rumor has ended.";
constexpr const char* kOrbitFlowSalvageEnded = "The Orbital Salvage Rumor has ended.";
constexpr const char* kOrbitFlowNotYet = "We cannot run this orbital operation just now.";
constexpr const char* kOrbitFlowCaptainIcon = "icon_prop_captain.png";
constexpr const char* kOrbitFlowBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kOrbitFlowGoldFont = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kOrbitFlowBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kOrbitFlowGoodIcon = "icon_event_good.png";

// A line with a name in it; the name is data and never a format.
std::string orbitFlowLine(const char* before, const std::string& name, const char* after)
{
    // Plain joining rather than formatting: a name that holds a percent sign comes out as it was
    // written.
    return std::string(before) + name + after;
}

}  // namespace

// ---- The continue step ----

void KVWorldOrbitOps::proceedAfterDraw(sg::SGObject*)
{
    // The ways on are tried in a fixed order: a pending fight, then a mission step, then another
    // draw of the same operation. Only the last asks for crew, morale and a living rumor, so a
    // fight or mission step opens even for a crew too small to continue. The flag and the input
    // lock are set before any of this and taken back below wherever the fight or mission screen
    // fails to open.
    proceedStarted = true;
    setInputEnabled(false);
    playSoundEffect(kClickSound, false);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    // In this class -1 stands for "none": here for the fight, below for the mission step, the
    // operation's context and the ids of models that were not found.
    if (pendingCombatId != -1) {
        // The delegate must learn the operation before the router replaces this scene, because
        // this screen will not be there to tell it once the fight ends.
        if (orbitDelegate != nullptr) {
            orbitDelegate->setPendingOperation(screenMode);
        }
        // The router takes this screen's place: when the fight is over it
        // pops back to the orbit, which takes the operation up again with a
        // fresh screen.
        if (!KVCombatRouterOpener::replace(regionMap)) {
            sg::SGLog("The orbital operation's fight %d could not open the combat router: the fight stays pending",
                      pendingCombatId);
            // The way on stays open to the key as well as to the button.
            proceedStarted = false;
            setInputEnabled(true);
        }
        return;
    }
    if (missionStepId != -1) {
        sg::SGNode* run = KVOrbitScreens::makeMissionRun(pendingMissionZoneId, missionStepId, regionMap);
        // Without a mission screen the scene is left as it is and the step id is kept, so the same
        // step can be tried again by another press.
        if (run == nullptr) {
            sg::SGLog("The orbital operation could not make the mission-step screen: step %d stays", missionStepId);
            proceedStarted = false;
            setInputEnabled(true);
            return;
        }
        sg::SGScene* scene = sg::SGScene::create();
        scene->addChild(run);
        director->replaceScene(sg::SGTransitionFade::create(kFade, scene));
        return;
    }
    // A missing ship figure or crew list counts as a crew of zero and ends at the crew check. With
    // kMinimumCrew above zero, that check is also what lets the morale test below use figure
    // without a null check of its own.
    KVMapShipSprite* figure = regionMap->getShipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    const int crewCount = crew != nullptr ? static_cast<int>(crew->count()) : 0;
    if (crewCount < kMinimumCrew) {
        refuse(kOrbitFlowTooFewCrew);
        return;
    }
    // The allowed number is cut to a whole number and must be exceeded, not just reached. If the
    // share were 0.5, a crew of 7 would give 3.5, cut to 3: three crew members with low morale may
    // still go on, a fourth stops the operation.
    if (figure->getLowMoraleCount() > static_cast<int>(static_cast<float>(crewCount) * kMutinyShare)) {
        refuse(kOrbitFlowMutiny);
        return;
    }
    // Salvage depends on a rumor that may have ended since this screen was made, so it is read
    // from the database again before the next draw. A salvage screen with context -1 has no rumor
    // to look up and skips the test.
    if (screenMode == orbitdraws::kSalvage && operationContext != -1) {
        KVERumorPlanetModel* rumor = gamedb::readGameRumorPlanet(*getGameDb(), operationContext);
        // A read can come back as null or as a model with id -1. Null is turned into an empty
        // model with id -1, so that one test below covers both cases and setPlanetRumor is never
        // handed null. The held rumor is replaced even when the operation is then refused.
        if (rumor == nullptr) {
            rumor = KVERumorPlanetModel::create();
            rumor->setId(-1);
        }
        setPlanetRumor(rumor);
        if (rumor->getId() == -1) {
            refuse(kOrbitFlowRumorEnded);
            return;
        }
    }
    // The next screen repeats this one's operation and context. It is made before the scene is
    // touched, so when create returns null the player stays here and gets a refusal.
    KVWorldOrbitOps* next = KVWorldOrbitOps::create(orbitDelegate, regionMap, screenMode, operationContext);
    if (next == nullptr) {
        refuse(kOrbitFlowNotYet);
        return;
    }
    next->setOrbitDelegate(orbitDelegate);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(next);
    director->replaceScene(sg::SGTransitionFade::create(kFade, scene));
}

// ---- Keys and switches ----

void KVWorldOrbitOps::keyReleased(int keyCode)
{
    // The base class sees each key first, even when an overlay is open; only the switches below
    // are held back by an overlay or by a missing region map.
    KVZoneBaseRoller::keyReleased(keyCode);
    if (overlayOpen || regionMap == nullptr) {
        return;
    }
    switch (regionMap->keyActionOf(keyCode)) {
    case kPatrolKey:
        // The key of the operation already on screen does nothing; without this test it would
        // replace the scene with a new screen of the same kind. Salvage has no case in this
        // switch.
        if (screenMode != orbitdraws::kPatrol) {
            switchToPatrol(this);
        }
        break;
    case kBlockadeKey:
        if (screenMode != orbitdraws::kBlockade) {
            switchToBlockade(this);
        }
        break;
    case kSpyKey:
        if (screenMode != orbitdraws::kSpy) {
            switchToSpy(this);
        }
        break;
    default: break;
    }
}

// The sender is ignored here, so keyReleased can pass this screen itself where a menu would pass
// its item.
void KVWorldOrbitOps::switchToPatrol(sg::SGObject*) { switchTo(orbitdraws::kPatrol); }
void KVWorldOrbitOps::switchToBlockade(sg::SGObject*) { switchTo(orbitdraws::kBlockade); }
void KVWorldOrbitOps::switchToSpy(sg::SGObject*) { switchTo(orbitdraws::kSpy); }

// Salvage is the one switch that needs more than a crew: switchTo also wants a rumor site that can
// still be read.
void KVWorldOrbitOps::switchToSalvage(sg::SGObject*) { switchTo(orbitdraws::kSalvage); }

// Replaces this screen with one for another operation. The tests run from the most pressing down:
// a pending fight, the crew, then for salvage the site. Each of them returns before a new screen
// is made.
void KVWorldOrbitOps::switchTo(int operationType)
{
    // A pending fight comes first, whatever else stands in the way.
    if (enterPendingCombat()) {
        return;
    }
    KVMapShipSprite* figure = regionMap->getShipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    // Another operation asks the same crew as any operation.
    if (crew == nullptr || static_cast<int>(crew->count()) < kMinimumCrew) {
        refuse(kOrbitFlowTooFewCrew);
        return;
    }
    // The rumor comes from the delegate, not from this screen's own context, so salvage can be
    // reached from an operation that was opened without one. The id goes to the new screen
    // whatever its operation, and proceedAfterDraw looks at it only in salvage mode.
    KVERumorPlanetModel* held = orbitDelegate != nullptr ? orbitDelegate->getPlanetRumor() : nullptr;
    const int rumorId = held != nullptr ? held->getId() : -1;
    if (operationType == orbitdraws::kSalvage) {
        // The site may have gone since the screen was made: read it again.
        KVERumorPlanetModel* site = rumorId != -1 ? gamedb::readGameRumorPlanet(*getGameDb(), rumorId) : nullptr;
        // The site is null when the delegate held no rumor or the read gave nothing; id -1 means
        // the same, so all of these are refused alike.
        if (site == nullptr || site->getId() == -1) {
            refuse(kOrbitFlowSalvageEnded);
            return;
        }
    }
    // Input is locked only after the checks have passed, so a refusal above returns without this
    // method having locked the screen.
    setInputEnabled(false);
    KVWorldOrbitOps* next = KVWorldOrbitOps::create(orbitDelegate, regionMap, operationType, rumorId);
    if (next == nullptr) {
        refuse(kOrbitFlowNotYet);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(next);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kFade, scene));
}

// ---- Pending combats and the end of a resolution ----

void KVWorldOrbitOps::onEnterTransitionDidFinish()
{
    KVZoneBaseRoller::onEnterTransitionDidFinish();
    // The look for pending fights waits until the transition is over and a tenth of a second more,
    // so that the pop it may cause does not start while this scene is still fading in.
    runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(0.1f),
        sg::SGCallFunc::create(this, callfunc_selector(KVWorldOrbitOps::leaveForPendingCombat)), nullptr));
}

// Goes back to the scene below when the database holds any pending fight. Unlike
// enterPendingCombat it opens no router and tells the delegate nothing.
void KVWorldOrbitOps::leaveForPendingCombat()
{
    // The database is counted, not pendingCombatId, so a fight that this screen did not start also
    // sends the player back.
    if (gamedb::countGameCombatPending(*getGameDb()) < 1) {
        return;
    }
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}

// Returns true only when the router has taken over the scene. False means either that no fight is
// pending or that the router would not open, and in both cases switchTo carries on with the
// switch.
bool KVWorldOrbitOps::enterPendingCombat()
{
    if (gamedb::countGameCombatPending(*getGameDb()) < 1) {
        return false;
    }
    setInputEnabled(false);
    // Handed over before the scene is replaced, as in proceedAfterDraw, so that the orbit can take
    // up the same operation after the fight.
    if (orbitDelegate != nullptr) {
        orbitDelegate->setPendingOperation(screenMode);
    }
    if (!KVCombatRouterOpener::replace(regionMap)) {
        sg::SGLog("The orbital operation could not open the combat router: the fights stay pending");
        // The screen stays in place after a failed opening, so the lock set above has to be undone
        // here.
        setInputEnabled(true);
        return false;
    }
    return true;
}

void KVWorldOrbitOps::finishResolution()
{
    // The hud is refreshed only when there is a planet, but the input and the queued story block
    // are seen to in either case.
    if (world() != nullptr) {
        refreshHudAfterCard();
    }
    // Input comes back before the story block is asked for, so that whatever the block does to the
    // input afterwards stands.
    setInputEnabled(true);
    playQueuedBlock("The story block %d cannot be played yet");
}

int KVWorldOrbitOps::storyFactionId()
{
    KVEMapPlanetModel* planet = world();
    // Without a planet the faction is 0.
    return planet != nullptr ? planet->getFactionId() : 0;
}

// ---- Loot pickers and the wild zone ----

int KVWorldOrbitOps::randomCardResourceId() { return orbitbonus::cardResourceId(nextRandomValue()); }

// Takes one random value for each call, like the card picker above, and leaves the choice of the
// resource to orbitbonus.
int KVWorldOrbitOps::randomRareResourceId() { return orbitbonus::rareResourceId(nextRandomValue()); }

int KVWorldOrbitOps::randomPlanetResourceId()
{
    // The roller is built anew on each call, so no weights are left over from another planet.
    // Without a planet the weights for type 0 are used.
    KVEMapPlanetModel* planet = world();
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (const auto& [resource, weight] : orbitbonus::planetResourceWeights(planet != nullptr ? planet->getType() : 0)) {
        roller->setWeight(resource, weight);
    }
    return roller->roll();
}

KVEMapZoneModel* KVWorldOrbitOps::findWildZone()
{
    // The first wilderness zone in list order wins, so the answer stays the same as long as the
    // list does. The null test sits in the loop condition: with no list the loop never runs and
    // the search goes on below.
    for (unsigned i = 0; planetZones != nullptr && i < planetZones->count(); ++i) {
        auto* zone = dynamic_cast<KVEMapZoneModel*>(planetZones->objectAtIndex(i));
        if (zone != nullptr && zone->getZoneType() == kWilderness) {
            return zone;
        }
    }
    // Only when the planet's own list has no wilderness is the turn processor asked for a random
    // one. If the processor is of another kind, the cast gives null and the search ends empty.
    auto* story = dynamic_cast<KVTurnStoryProcessor*>(regionMap->getTurnProcessor());
    KVEMapZoneModel* found = story != nullptr ? story->pickRandomZone(0, kWilderness, 0, -1) : nullptr;
    // The result is never null: a failed search gives a new zone with id -1, so callers test the
    // id and not the pointer.
    if (found == nullptr) {
        found = KVEMapZoneModel::create();
        found->setId(-1);
    }
    return found;
}

// ---- The captain's traits ----

void KVWorldOrbitOps::applyJunkerTrait()
{
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    if (captain == nullptr || !captain->hasTrait(kJunkerTrait)) {
        return;
    }
    const int skill = captain->getSkillByKey("SKILLS_REPAIR");
    // parts and damages must keep the same order and length, because a repair names its
    // compartment only by its index in damages.
    std::vector<KVEShipDeckCompartmentModel*> parts;
    if (sg::SGArray* compartments = figure->getCompartments()) {
        for (unsigned i = 0; i < compartments->count(); ++i) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            if (c == nullptr) {
                break;
            }
            parts.push_back(c);
        }
    }
    std::vector<int> damages;
    for (KVEShipDeckCompartmentModel* c : parts) {
        damages.push_back(c->getComponentDamage());
    }
    const std::vector<orbitbonus::Repair> repairs = orbitbonus::junkerRepairs(damages, skill);
    // Having nothing to repair is still reported to the player. This return also guarantees that
    // the list built below has at least one entry.
    if (repairs.empty()) {
        addResultLine(orbitFlowLine("There are no damaged components for ", captain->getDisplayName(),
                                    "'s Junker Trait to repair."),
                      kOrbitFlowCaptainIcon, kOrbitFlowBlueFont);
        return;
    }
    int total = 0;
    std::string list;
    for (const orbitbonus::Repair& r : repairs) {
        KVEShipDeckCompartmentModel* c = parts[static_cast<std::size_t>(r.index)];
        // The loaded compartment and its database row get the same value together; writing only
        // one would let the ship on screen and the saved ship drift apart.
        c->setComponentDamage(r.damageAfter);
        gamedb::updateShipDeckCompartmentDamage(*getGameDb(), c->getId(), r.damageAfter);
        total += r.repaired;
        list += c->getComponentName() + " by " + std::to_string(r.repaired) + "%, ";
    }
    // Each entry ends in a comma and a space, and the last pair is cut off here. Repairs of 10 and
    // 5 give "Hull by 10%, Engine by 5%" and a total of 15. On an empty list the subtraction would
    // wrap round, which the early return above rules out.
    list.resize(list.size() - 2);
    addResultLine(captain->getDisplayName() + "'s Junker Trait repaired " + std::to_string(total) +
                      "% of damage with the scrap (" + list + ").",
                  kOrbitFlowCaptainIcon, kOrbitFlowBlueFont);
}

// Returns the whole gain with the bonus in it, not the bonus alone, and changes no reputation
// itself; that is left to the caller.
int KVWorldOrbitOps::applyProtectorTrait(int gain)
{
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    // A loss passes unchanged: the trait only adds to gains.
    if (captain == nullptr || !captain->hasTrait(kProtectorTrait) || gain < 0) {
        return gain;
    }
    // A gain of 0 also comes this far. The random value is drawn only for a captain with the
    // trait. A gain of 4 with a bonus of 2 shows "+2" and returns 6.
    const int bonus = orbitbonus::protectorBonus(gain, nextRandomValue());
    addResultLine(captain->getDisplayName() + "'s Protector Trait has increased our Reputation gain by +" +
                      std::to_string(bonus) + ".",
                  kOrbitFlowCaptainIcon, kOrbitFlowGoldFont);
    return gain + bonus;
}

// ---- The component bonus ----

void KVWorldOrbitOps::applyComponentBonus(KVEExplorerResultModel* card)
{
    if (card == nullptr) {
        return;
    }
    // The strain is drawn first on every card, whether or not a component
    // then helps: the draws that follow it stay where they are either way.
    KVEMapPlanetModel* planet = world();
    KVERegionModel* region = regionMap->getRegion();
    const int danger = planet != nullptr ? planet->getDanger() : 0;
    // The planet's danger goes into both rolls, the region's minimum level only into the first:
    // danger 10 and level 4 roll on 14 and then on 10. The rolls stand in separate statements
    // because C++ does not fix which side of a plus is worked out first, and the order of the
    // draws matters here.
    const int regionStrain = rollHalfToFull(danger + (region != nullptr ? region->getMinLevel() : 0));
    const int strain = regionStrain + rollHalfToFull(danger);
    // Type 0 means that no component has a say on this card. The return comes after the strain
    // rolls on purpose, as do all the later ones.
    int type = orbitbonus::componentTypeFor(card->getId(), card->getRunningAmount());
    if (type == 0) {
        return;
    }
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (ship == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KVEShipComponentModel* component =
        gamedb::readShipComponentForExplorer(*db, ship->getId(), orbitbonus::kWorkingDamageLimit, type);
    // A spacewalk gets a second chance with crew protection when its first type finds no
    // component. The type has to change along with the component, since applyComponent is told
    // both.
    if ((component == nullptr || component->getId() == -1) && orbitbonus::isSpacewalk(card->getId())) {
        type = orbitbonus::kCrewProtection;
        component = gamedb::readShipComponentForExplorer(*db, ship->getId(), orbitbonus::kWorkingDamageLimit, type);
    }
    if (component == nullptr || component->getId() == -1) {
        return;
    }
    // The card goes in as a pointer, so its contents can be changed by this call. The dice are
    // passed in as a function, which keeps them on the same rollDie as this class.
    const orbitbonus::Outcome outcome = orbitbonus::applyComponent(
        type, {component->getSkExplorer(), component->getComponentName()}, strain, card, [](int n) { return rollDie(n); });
    addResultLine(outcome.line, kOrbitFlowGoodIcon, kOrbitFlowBodyFont);
    // The component's id is also its compartment's id. The ship's loaded compartment is preferred,
    // so that the wear shows on the ship in memory; the database copy is read only when the ship
    // does not list it.
    KVEShipDeckCompartmentModel* compartment = nullptr;
    if (sg::SGArray* compartments = figure->getCompartments()) {
        for (unsigned i = 0; i < compartments->count() && compartment == nullptr; ++i) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            if (c != nullptr && c->getId() == component->getId()) {
                compartment = c;
            }
        }
    }
    if (compartment == nullptr) {
        compartment = gamedb::readShipDeckCompartment(*db, component->getId());
    }
    // A compartment that is missing or has id -1 counts as undamaged before the wear is added.
    const int before = compartment != nullptr && compartment->getId() != -1 ? compartment->getComponentDamage() : 0;
    const int after = orbitbonus::wornDamage(before, outcome.componentWear);
    if (compartment != nullptr) {
        compartment->setComponentDamage(after);
    }
    // The row is written by the component's id, so the wear is saved even when no compartment
    // model was found to carry it.
    gamedb::updateShipDeckCompartmentDamage(*db, component->getId(), after);
}
