/*
 * Plays one drawn card of an orbital operation from start to finish. run() checks that the pieces
 * it needs exist, settles the position, and then goes through frame(), dispatch() and tail()
 * inside a database savepoint, so a throw abandons the draw. frame() gathers trait and talent
 * bonuses and the base cost, dispatch() hands the card's id to its handler, and tail() reports the
 * bonuses, settles fuel and time, and deletes the hand. The stages share m_state, m_card and
 * m_engineFuel, which is why their order matters. The orbitresolve functions hold rules that need
 * no screen.
 */
#include "orbitops/KVOrbitResolution.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "cards/KVCardDraw.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/OrbitalHands.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "menus/SGMenu.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "orbitops/KVOrbitDraws.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "models/KVEGenericTableItem.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVEGridView.h"

namespace {

constexpr const char* kOrbitResolveItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kOrbitResolveGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kOrbitResolveBody = "fonts/kv2_font_body.fnt";
constexpr const char* kOrbitResolveGood = "icon_event_good.png";
constexpr const char* kOrbitResolveWarning = "icon_event_warning.png";
constexpr const char* kOrbitResolveRumor = "icon_event_rumor.png";
constexpr const char* kOrbitResolveXp = "icon_prop_xp.png";

// Trait ids matched in both traitPass() and traitReport(). A trait that gets a case in the first
// needs one in the second too, or its bonus is applied without a line to explain it.
constexpr int kOrbitSlyTrait = 54;
constexpr int kOrbitTerrifyingTrait = 84;
constexpr int kOrbitCraftyTrait = 185;
constexpr int kOrbitAssertiveTrait = 102;
constexpr int kOrbitVirtuousTrait = 58;
constexpr int kOrbitHazardHighTrait = 184;
constexpr int kOrbitDrawWisdom = 4;
constexpr int kOrbitDrawCharisma = 5;
constexpr int kOrbitDrawResilience = 6;
constexpr int kOrbitFuelComponent = 19;
constexpr int kOrbitWorkingDamage = 60;
// Ceiling for the Sly, Terrifying and Crafty factors. Counting from 1.0 in steps of 0.1, three
// holders reach it, and a fourth raises the holder count but not the factor.
constexpr float kOrbitTraitCap = 1.3f;

// Switch behind failAfterCardForTesting(). The static lives for the whole process, so once turned
// on it makes each later run() fail after its card until it is turned off again.
bool& orbitResolveFault()
{
    static bool fail = false;
    return fail;
}


}  // namespace

// ---- Rules without the screen ----

namespace orbitresolve {

// The arguments travel as C varargs, where the compiler does no conversion: pass a std::string as
// c_str(), and keep the number and types of the arguments in step with the format. A literal
// percent sign is written twice.
std::string cardText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// The number returned here is the key for the rest of the draw: traitPass() and talentPass()
// select crew by it, and driftCrewTrait() receives it. Pending types without a case of their own,
// patrol among them, share 56.
int operationAction(int pendingType)
{
    switch (pendingType) {
    case orbitdraws::kSpy: return 54;
    case orbitdraws::kBlockade: return 58;
    case orbitdraws::kSalvage: return 102;
    default: return 56;
    }
}

int pickPosition(const std::array<int, 5>& slots, bool missionWaiting, int missionChance)
{
    return carddraw::pickDrawPosition(slots, missionWaiting, missionChance, orbitcards::kMissionCard);
}

// Decides whether a talent helps and by how much. The d100 is rolled by the caller, so the same
// inputs give the same answer. A result with applies left unset makes talentPass() go on to the
// next talent.
TalentEffect talentEffect(int resultType, int actionType, int reqCraftType, bool pilotsCraft, int skill, int d100)
{
    TalentEffect e;
    const float s = static_cast<float>(skill) / 100.0f;
    switch (resultType) {
    case 0:
        e = {true, kCargoTalent, s + 0.1f};
        break;
    case 1:
        if (actionType == 102) {
            e = {true, kSalvageTalent, s + 0.2f};
        } else if (actionType == 58) {
            // Both conditions must hold, so a talent with no required craft gives nothing for
            // action 58. No line percent is filled in, which sends talentReport() to its last
            // branch, where the percentage comes from creditFactor.
            if (reqCraftType != 0 && pilotsCraft) {
                e = {true, kCreditFactor, static_cast<float>(skill + 20) / 100.0f};
            }
        } else if (reqCraftType != 0) {
            if (pilotsCraft) {
                // The same share goes in twice: once as the bonus for the factor and once as the
                // percent the report prints. A skill of 25 gives 0.45 here, and 0.35 in the branch
                // below for a talent that needs no craft.
                const float p = static_cast<float>(skill + 20) / 100.0f;
                e = {true, kRewardTalent, p, p};
            }
        } else {
            const float p = static_cast<float>(skill + 10) / 100.0f;
            e = {true, kRewardTalent, p, p};
        }
        break;
    case 3:
        // The threshold is twice the skill with a floor of 20. A skill of 7 is tested against 20
        // and a skill of 30 against 60, and the roll has to be strictly lower.
        if (d100 < std::max(2 * skill, 20)) {
            e.applies = true;
            e.reportAlways = true;
        }
        break;
    case 5:
        e.applies = true;
        // Asks for a report without waiting for the card, since this talent raises no reward that
        // a card could use.
        e.reportAlways = true;
        e.predictsRumour = true;
        break;
    case 8:
        e = actionType == 102 ? TalentEffect{true, kSalvageReward, s + 0.1f} : TalentEffect{true, kIntelTalent, s + 0.3f};
        break;
    case 9:
        e = {true, kReputationTalent, s + 0.1f};
        break;
    default: break;
    }
    return e;
}

int talentPercent(float factor) { return static_cast<int>((factor - 1.0f) * 100.0f); }
// Multiplies before subtracting, and the order matters because the cast truncates. In single
// precision the capped factor 1.3 comes out as 30 here, while taking away 1 first would leave just
// under 30 and print 29.
int traitGroupPercent(float factor) { return static_cast<int>(factor * 100.0f - 100.0f); }
int sharePercent(float share) { return static_cast<int>(share * 100.0f); }

}  // namespace orbitresolve

// ---- The draw ----

void KVOrbitResolution::failAfterCardForTesting(bool fail) { orbitResolveFault() = fail; }

KVOrbitResolution::KVOrbitResolution(KVWorldOrbitOps* screen, int position)
    : KVCardResolution(screen, position), m_screen(screen)
{
}

// Balances the retain() in talentPass(). The pointer is null when no talent applied, and then
// there is nothing to give back.
KVOrbitResolution::~KVOrbitResolution()
{
    if (m_state.appliedTalent != nullptr) {
        m_state.appliedTalent->release();
    }
}

int KVOrbitResolution::turn() const
{
    KV2GameDataModel* data = m_screen->getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

KVEMapPlanetModel* KVOrbitResolution::planet() const
{
    KVWorldOrbitDelegate* orbit = m_screen->getOrbitDelegate();
    return orbit != nullptr ? orbit->getWorld() : nullptr;
}

// A missing delegate, a missing rumour and a rumour with id -1 all come back as 0, which matches
// no case in frame() and so adds no fuel.
int KVOrbitResolution::planetRumourType() const
{
    KVWorldOrbitDelegate* orbit = m_screen->getOrbitDelegate();
    KVERumorPlanetModel* rumor = orbit != nullptr ? orbit->getPlanetRumor() : nullptr;
    return rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
}

std::string KVOrbitResolution::operationLower() const
{
    return orbitdraws::operationNameLower(m_screen->getOperationType());
}

int KVOrbitResolution::factionOfZones() const
{
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    return totals != nullptr ? totals->getFactionId() : 0;
}

void KVOrbitResolution::line(const std::string& text, const char* icon, const char* font)
{
    m_screen->addResultLine(text, icon, font);
}

// Returns true once the card is resolved and shown. In the failing paths it handles, the screen is
// told through cardWasUndone() and the result is false. With commit false, the save transaction is
// left uncommitted for the caller to deal with.
bool KVOrbitResolution::run(bool commit)
{
    KVEGameOrbitalPendingModel* hand = m_screen->getPendingHand();
    // These tests run before the savepoint opens and before anything is changed. The later stages
    // use the ship, the hand and the planet without testing them again, so a new dependency of
    // that kind belongs in this condition.
    if (m_db == nullptr || m_turns == nullptr || m_figure == nullptr || m_figure->getGameShip() == nullptr ||
        hand == nullptr || planet() == nullptr || m_screen->getCardHand() == nullptr) {
        sg::SGLog("The orbital operation's card cannot be played without the running game");
        m_screen->cardWasUndone("We cannot run this orbital operation just now.");
        return false;
    }
    std::array<int, 5> slots{};
    for (int slot = 1; slot <= 5; ++slot) {
        // Slots are numbered from 1 and the array from 0. A zero entry means the slot holds no
        // card.
        slots[static_cast<std::size_t>(slot - 1)] = hand->slotId(slot);
    }
    // Position 0 asks for a pick, weighted by the waiting mission step. Any other value was chosen
    // beforehand and is kept.
    if (m_position == 0) {
        m_position = orbitresolve::pickPosition(slots, m_screen->getMissionStepWaiting(), m_screen->getMissionCardChance());
    }
    // Also covers a pick that found nothing. The range is tested first, so that the subtraction
    // below cannot index outside the array.
    if (m_position < 1 || m_position > 5 || slots[static_cast<std::size_t>(m_position - 1)] == 0) {
        sg::SGLog("The orbital operation's hand holds no card to draw");
        m_screen->cardWasUndone("There is no card left to draw in this hand.");
        return false;
    }
    try {
        // Declared inside the try block so that an exception destroys it before the handler runs.
        // Code that writes for this draw has to stay between here and releaseOrCommitted().
        KVESavepoint savepoint(*m_db->getDb(), "orbital_draw");
        frame();
        dispatch();
        // Placed after the card's own effects and before the tail, so a test sees the undo path
        // with part of the draw already written.
        if (orbitResolveFault()) {
            throw std::runtime_error("injected fault");
        }
        tail();
        // A fight queued by the card has committed through the turn
        // checkpoint, which ended the savepoint with it.
        savepoint.releaseOrCommitted();
    } catch (const std::exception& error) {
        // m_card can still be null here, because the trait and talent passes run before it is
        // looked up. The log then shows -1.
        sg::SGLog("The orbital card %d failed and was undone: %s", m_card != nullptr ? m_card->getId() : -1,
                  error.what());
        // frame() hid this grid, so a failed draw has to bring it back.
        if (KVEGridView* grid = m_screen->getTalentGrid()) {
            grid->setVisible(true);
        }
        m_screen->cardWasUndone("The orbital operation could not be recorded.", error);
        return false;
    }
    // Comes after the savepoint has been released, and outside the try block: an exception from
    // the commit is not turned into an undone card.
    if (commit) {
        m_screen->getRegionMap()->commitSaveTransaction();
    }
    m_screen->showResolvedCard(m_state.drawnPosition, m_card);
    return true;
}

// ---- The frame ----

void KVOrbitResolution::frame()
{
    playSoundEffect(KVWorldOrbitOps::kClickSound, false);
    playSoundEffect(KVWorldOrbitOps::kDrawSound, false);
    m_screen->setInputEnabled(false);
    m_screen->setCardDrawn(true);
    if (sg::SGMenu* menu = m_screen->getDrawCardMenu()) {
        menu->setVisible(false);
    }
    if (KVEGridView* grid = m_screen->getTalentGrid()) {
        grid->setVisible(false);
    }
    // Kept in the state because run() passes it to showResolvedCard() at the very end.
    m_state.drawnPosition = m_position;
    KVEGameOrbitalPendingModel* hand = m_screen->getPendingHand();
    carddraw::keepOnlyDrawn(hand, m_position);
    // Has to be set before the two passes below, since both query the crew by this action.
    m_state.operationAction = orbitresolve::operationAction(hand->getPendingType());
    const int shipId = m_figure->getGameShip()->getId();
    traitPass(shipId);
    talentPass(shipId);

    KVEMapPlanetModel* world = planet();
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    const int starport = totals != nullptr ? totals->getStarportRating() : 0;
    const int military = totals != nullptr ? totals->getMilitaryRating() : 0;
    const int gov = totals != nullptr ? totals->getGovRating() : 0;
    // The operation decides which figure of the world opposes the crew: starport for a patrol,
    // government for a spy sweep, danger for salvage and military for the rest. Without zone
    // totals the three zone ratings are 0, while danger still comes from the planet.
    switch (m_screen->getOperationType()) {
    case orbitdraws::kPatrol: m_state.operationRating = starport; break;
    case orbitdraws::kSpy: m_state.operationRating = gov; break;
    case orbitdraws::kSalvage: m_state.operationRating = world->getDanger(); break;
    default: m_state.operationRating = military; break;
    }
    m_state.worldRating =
        m_screen->getOperationType() == orbitdraws::kPatrol ? world->getSize() : world->getAtmosphere();

    KVEGameCharacterModel* captain = m_figure->getCaptain();
    m_state.crewExperienceMark = false;
    // The coin is tossed only when four times the rating exceeds the captain's level. With a
    // rating of 2, a level 7 captain gets the toss (8 > 7) and a level 8 captain does not. The
    // mark decides whether crewExperience() pays anything in the tail.
    if (captain != nullptr && 4 * m_state.operationRating > captain->getLevel()) {
        m_state.crewExperienceMark = coinFlip();
    }
    // Salvage has a score number of its own, and the other operations use their type plus 11. A
    // new operation type would land on a number by that sum, so check that it does not collide.
    m_turns->countScore(m_screen->getOperationType() == orbitdraws::kSalvage ? 36
                                                                            : m_screen->getOperationType() + 11);

    // The array counts from 0. An empty entry and an object of another class both leave m_card
    // null, and the throw then takes run() to its undo path.
    m_card = dynamic_cast<KVEExplorerResultModel*>(
        m_screen->getCardHand()->objectAtIndex(static_cast<unsigned>(m_position - 1)));
    if (m_card == nullptr) {
        throw std::runtime_error("the drawn position holds no card");
    }
    // Must come before the rumour surcharges: it fills m_engineFuel, which they read, and it sets
    // the running count that they add to.
    baseCost();
    // Strong results in either direction shift crew traits: 5 and above one way, -5 and below the
    // other. Cards from -4 to 4 leave them alone.
    if (m_card->getNumber() >= 5) {
        m_turns->driftCrewTrait(nullptr, m_state.operationAction, true);
    } else if (m_card->getNumber() <= -5) {
        m_turns->driftCrewTrait(nullptr, m_state.operationAction, false);
    }
    // Quadrant and planet surcharges add up. With an engine fuel of 4, a type 6 quadrant rumour
    // adds 7, and a type 2 planet rumour adds another 5, making 12 more fuel.
    KVERumorQuadrantModel* quadrant = m_screen->getRegionMap()->getQuadrantRumor();
    if (quadrant != nullptr && quadrant->getId() != -1 && quadrant->getRumorType() == 6) {
        m_card->addToCount(m_engineFuel + 3);
    }
    switch (planetRumourType()) {
    case 2: m_card->addToCount(m_engineFuel + 1); break;
    case 6: m_card->addToCount(m_engineFuel + 2); break;
    case 11: m_card->addToCount(m_engineFuel); break;
    default: break;
    }
    m_turns->updateGalaxy();
}

// Collects the crew traits that bear on this operation. Sly, Terrifying and Crafty count without a
// roll, while the other three must roll below an attribute of their holder. Holders that m_figure
// does not return are skipped. Traits that applied are stored in m_state for traitReport().
void KVOrbitResolution::traitPass(int shipId)
{
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*m_db, m_state.operationAction, shipId);
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (t == nullptr) {
            break;
        }
        KVEGameCharacterModel* holder = m_figure->getCrewMember(t->getGameCharacterId());
        if (holder == nullptr) {
            continue;
        }
        bool applies = false;
        switch (t->getTraitId()) {
        case kOrbitSlyTrait:
            m_state.intelTraitFactor = std::min(m_state.intelTraitFactor + 0.1f, kOrbitTraitCap);
            ++m_state.intelTraitCount;
            applies = true;
            break;
        case kOrbitTerrifyingTrait:
            // creditFactor is shared with the talents. The cap is applied here, before
            // talentPass() adds its bonus uncapped; with the passes swapped, min() would cut the
            // talent's share back to 1.3.
            m_state.creditFactor = std::min(m_state.creditFactor + 0.1f, kOrbitTraitCap);
            ++m_state.creditTraitCount;
            applies = true;
            break;
        case kOrbitCraftyTrait:
            m_state.cargoTraitFactor = std::min(m_state.cargoTraitFactor + 0.1f, kOrbitTraitCap);
            ++m_state.cargoTraitCount;
            applies = true;
            break;
        case kOrbitAssertiveTrait:
            if (rollDie(100) < holder->getAttribute(kOrbitDrawCharisma)) {
                // Each holder who makes the roll adds a quarter, and unlike the three factors
                // above this one has no cap.
                m_state.reputationTraitFactor += 0.25f;
                applies = true;
            }
            break;
        case kOrbitVirtuousTrait:
            // A holder already at full spirit is left out, since the reward is spirit. The raise
            // itself is paid later, in traitReport().
            applies = rollDie(100) < holder->getAttribute(kOrbitDrawWisdom) && holder->getSpirit() < holder->getMaxSpirit();
            break;
        case kOrbitHazardHighTrait:
            applies =
                rollDie(100) < holder->getAttribute(kOrbitDrawResilience) && holder->getSpirit() < holder->getMaxSpirit();
            break;
        default: break;
        }
        if (applies) {
            // Copies the ids and the name, so that the report does not depend on the trait objects
            // read here.
            m_state.appliedTraits.push_back({t->getTraitId(), t->getGameCharacterId(), t->getTraitName()});
        }
    }
}

// Gives the draw at most one talent: the first in the order read whose effect applies. Those after
// it are not looked at and do not roll.
void KVOrbitResolution::talentPass(int shipId)
{
    sg::SGArray* talents = gamedb::readShipTalentsByAction(*m_db, turn(), m_state.operationAction, shipId);
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* t = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        if (t == nullptr) {
            break;
        }
        if (t->getId() == -1) {
            continue;
        }
        KVEGameCharacterModel* holder = m_figure->getCrewMember(t->getGameCharacterId());
        if (holder == nullptr) {
            continue;
        }
        const int skill = holder->getSkillForTalent(t);
        // The comparison with 0 comes first, so the craft query is skipped for talents that need
        // no craft.
        const bool pilots =
            t->getReqCraftType() != 0 &&
            gamedb::readGameSmallCraftTypeByPilot(*m_db, shipId, t->getGameCharacterId()) == t->getReqCraftType();
        // Rolled for result type 3 alone, the one type whose effect looks at it. The 0 given to
        // the others is not used.
        const int d100 = t->getResultType() == 3 ? rollDie(100) : 0;
        const orbitresolve::TalentEffect e =
            orbitresolve::talentEffect(t->getResultType(), t->getActionType(), t->getReqCraftType(), pilots, skill, d100);
        if (!e.applies) {
            continue;
        }
        switch (e.factor) {
        case orbitresolve::kCargoTalent: m_state.cargoTalentFactor += e.bonus; break;
        case orbitresolve::kSalvageTalent: m_state.salvageTalentFactor += e.bonus; break;
        case orbitresolve::kCreditFactor: m_state.creditFactor += e.bonus; break;
        case orbitresolve::kRewardTalent: m_state.talentRewardFactor += e.bonus; break;
        case orbitresolve::kSalvageReward: m_state.salvageRewardFactor += e.bonus; break;
        case orbitresolve::kIntelTalent: m_state.intelTalentFactor += e.bonus; break;
        case orbitresolve::kReputationTalent: m_state.reputationTalentFactor += e.bonus; break;
        default: break;
        }
        // A line percent of zero is meaningful: talentReport() then works out the percentage from
        // a factor. It stays above zero only for the general reward talent.
        m_state.talentLinePercent = e.linePercent;
        m_state.talentReportMark = e.reportAlways;
        m_state.rumourPredictionMark = e.predictsRumour;
        m_state.appliedTalent = t;
        // talentReport() reads this object after the card has run, so the state takes its own
        // reference. The destructor releases it.
        t->retain();
        // The holder learns from the talent at this point, before the card is known, so the
        // experience does not depend on the card making use of the bonus.
        m_turns->giveCrewMemberExperience(t->getGameCharacterId(), rollDie(5));
        break;
    }
}

// Builds the two figures that costs() charges at the end: the card's amount is time in turns and
// its count is Water-Fuel.
void KVOrbitResolution::baseCost()
{
    KVEMapPlanetModel* world = planet();
    m_card->addToAmount(rollDie(world->getSize()) + 1);
    KVEShipEngineModel* engine = m_figure->getEngine();
    m_engineFuel = engine != nullptr ? engine->getMapFuelCost() : 0;
    // Sets the count instead of adding to it, so fuel added to the card earlier would be lost. An
    // engine cost of 4 gives 4 plus a random part below 4, so 4 to 7.
    m_card->setRunningCount(m_engineFuel + randomBelow(m_engineFuel));
    // Thicker atmospheres burn more, in whole units: 3 adds nothing, 4 and 5 add 2, and 6 adds 3.
    if (world->getAtmosphere() > 3) {
        m_card->addToCount(world->getAtmosphere() / 2);
    }
    if (world->getSize() > 3) {
        m_card->addToAmount(world->getAtmosphere() / 2);
    }
}

void KVOrbitResolution::dispatch()
{
    // Cards that share a handler are told apart by the id passed on. A new card needs a label
    // here, or it will cost fuel and time and do nothing else. Using one id in two groups does not
    // compile, which keeps a card with a single handler.
    switch (const int id = m_card->getId()) {
    case 50:
    case 92:
    case 53:
    case 84:
    case 97:
    case 85:
    case 55:
    case 96:
    case 54:
    case 66:
    case 203:
    case 204: crewCombatCard(id); break;
    case 8:
    case 112:
    case 113:
    case 111:
    case 44:
    case 45:
    case 206:
    case 207: creditsCard(id); break;
    case 58:
    case 59:
    case 60:
    case 116:
    case 202: salvageCard(id); break;
    case 1:
    case 211:
    case 2:
    case 78:
    case 86:
    case 76:
    case 77: knowledgeCard(id); break;
    case 24:
    case 25:
    case 26:
    case 56:
    case 57:
    case 94:
    case 212:
    case 213:
    case 214: intelCard(id); break;
    case 5:
    case 43: conflictCard(); break;
    case 3:
    case 4:
    case 18:
    case 115:
    case 19:
    case 20:
    case 21:
    case 46:
    case 22:
    case 118:
    case 119:
    case 23:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 117:
    case 37:
    case 38:
    case 42:
    case 200:
    case 201:
    case 68:
    case 69:
    case 70:
    case 52: shipCard(id); break;
    case orbitcards::kPinnedSmuggler: pinnedSmugglerCard(); break;
    case 122:
    case 121:
    case 120: lootCard(id); break;
    case 67:
    case 114:
    case 90:
    case 205:
    case 79:
    case 91:
    case 95: stashCard(id); break;
    case 51: sparePartsCard(); break;
    case orbitcards::kMissionCard: missionSuccessCard(); break;
    case 99:
    case 110: deliveryOfferCard(id); break;
    case 10:
    case 11:
    case 12:
    case 62:
    case 63:
    case 64: crewDangerCard(id); break;
    case 13:
    case 14:
    case 15: shipDangerCard(id); break;
    case 40:
    case 41:
    case 102:
    case 210: stormCard(id); break;
    case 16:
    case 61:
    case 88: deathCard(id); break;
    case 17:
    case 65:
    case 81: delayCard(id); break;
    case 9:
    case 47:
    case 49: distressCard(id); break;
    case 7:
    case 104:
    case 123:
    case 106:
    case 82: standingCard(id); break;
    case 103:
    case 105: influenceCard(id); break;
    case 83: assassinsCard(); break;
    case 98: contactRescueCard(); break;
    case 80:
    case 209:
    case 208: experienceCard(id); break;
    case 87:
    case 93:
    case 101:
    case 108: traitGainCard(id); break;
    case 89: traitRepairCard(); break;
    case 71:
    case 72:
    case 73:
    case 109:
    case 74:
    case 75: itemCard(id); break;
    case 6: wreckCard(); break;
    case 107: fuelHarvestCard(); break;
    case 100: emergencyRefuelCard(); break;
    default: break;  // 48, 124 to 199 and the cards still to come: the tail alone
    }
}

// ---- The tail ----

void KVOrbitResolution::tail()
{
    // Two separate reasons to report: the talent asked for it when it was chosen, or reportTalent
    // was set.
    if (m_state.talentReportMark || m_state.reportTalent) {
        talentReport();
    }
    traitReport();
    // Has to precede costs(), because the fuel it collects is taken off the card's count before
    // the tank is charged.
    fuelComponent();
    missionStep();
    crewExperience();
    costs();
    // The refreshes follow costs(), so that they work from the fuel and turn already updated.
    m_turns->refreshCrewCondition();
    m_turns->refreshShipState();
    m_turns->refreshShipCrewTotals();
    // Last of all, so a throw in any step above leaves the row undeleted. costs() also still asks
    // the hand for its type.
    gamedb::deleteGameOrbitalPending(*m_db, m_screen->getPendingHand()->getId());
}

// Writes the talent's line and decides whether the talent counts as used. In the branches tied to
// a reward mark, a bonus that no card drew on gives no line and leaves the talent unspent.
void KVOrbitResolution::talentReport()
{
    KVETalentModel* t = m_state.appliedTalent;
    if (t == nullptr || t->getId() == -1) {
        return;
    }
    KVEGameCharacterModel* holder = m_figure->getCrewMember(t->getGameCharacterId());
    const std::string who = holder != nullptr ? holder->getDisplayName() : std::string();
    const std::string talent = t->getTalentName();
    const std::string button = std::string(t->getButtonImageName());
    const int result = t->getResultType();
    const int action = t->getActionType();
    auto rewardLine = [&](float factor) {
        line(orbitresolve::cardText("%s's %s Talent increased our %s rewards by %d%%.", who.c_str(), talent.c_str(),
                              operationLower().c_str(), orbitresolve::talentPercent(factor)),
             button.c_str(), kOrbitResolveGold);
    };
    bool spent = false;
    if (result == 3) {
        // A rumour is learned only on a card with a positive number. If none comes back, or its
        // third value is -1, nothing is printed and the talent stays unspent.
        if (m_card->getNumber() > 0) {
            KVEGenericTableItem* rumor = m_screen->learnRumor();
            if (rumor != nullptr && rumor->getValue3() != -1) {
                // Decoding takes time: the extra turns go on the card here and are charged by
                // costs() later in the tail.
                m_card->addToAmount(rollDie(4));
                line(orbitresolve::cardText("Through the crackling static of the system's traffic, our Electronic Tech %s "
                                      "has decoded trace clues of faraway activity.",
                                      who.c_str()),
                     kOrbitResolveGood, kOrbitResolveItalic);
                line(orbitresolve::cardText("%s's %s Talent helped us learn a Rumor: %s.", who.c_str(), talent.c_str(),
                                      rumor->getTitle().c_str()),
                     kOrbitResolveRumor, kOrbitResolveGold);
                spent = true;
            }
        }
    } else if (result == 8 && action == 54) {
        if (m_state.intelTalentMark) {
            rewardLine(m_state.intelTalentFactor);
            spent = true;
        }
    } else if (result == 8 && action == 102) {
        if (m_state.salvageRewardMark) {
            rewardLine(m_state.salvageRewardFactor);
            spent = true;
        }
    } else if (result == 1 && action == 102) {
        if (m_state.salvageTalentMark) {
            rewardLine(m_state.salvageTalentFactor);
            spent = true;
        }
    } else if (result == 0 && action == 102) {
        if (m_state.cargoTalentMark) {
            line(orbitresolve::cardText("%s's %s Talent increased our cargo discoveries while %s by %d%%.", who.c_str(),
                                  talent.c_str(), operationLower().c_str(),
                                  orbitresolve::talentPercent(m_state.cargoTalentFactor)),
                 button.c_str(), kOrbitResolveGold);
            spent = true;
        }
    } else if (result == 9 && action == 102) {
        if (m_state.reputationTalentMark) {
            line(orbitresolve::cardText("%s's %s Talent increased our Reputation gain while %s by %d%%.", who.c_str(),
                                  talent.c_str(), operationLower().c_str(),
                                  orbitresolve::talentPercent(m_state.reputationTalentFactor)),
                 button.c_str(), kOrbitResolveGold);
            spent = true;
        }
    } else if (result == 5) {
        KVERumorPlanetModel* r = m_screen->getPlanetRumor();
        // A world without a rumour has nothing to predict.
        if (m_state.rumourPredictionMark && r != nullptr && r->getId() != -1) {
            // Turns remaining until the rumour ends. Ending on turn 120 with turn 100 now leaves
            // 20, printed as a duration. Zero still goes that way, and only a date already past
            // gives the "any day" text.
            const int left = r->getTurnEnding() - turn();
            const char* name = planetRumorName(r->getRumorType());
            std::string text;
            std::string log;
            if (left < 0) {
                text = orbitresolve::cardText("%s's %s Talent predicts that the %s Rumor could end any day.", who.c_str(),
                                        talent.c_str(), name);
                log = orbitresolve::cardText("%s Rumor predicted to end any day", name);
            } else {
                const std::string span = formatDuration(left, false);
                text = orbitresolve::cardText("%s's %s Talent predicts that the %s Rumor will last another %s ending around %s.",
                                        who.c_str(), talent.c_str(), name, span.c_str(),
                                        formatGameDate(r->getTurnEnding()));
                log = orbitresolve::cardText("%s Rumor predicted to last another %s", name, span.c_str());
            }
            line(text, button.c_str(), kOrbitResolveGold);
            const std::string job = m_data != nullptr ? m_data->readJobConfigName(t->getJobType(), false) : std::string();
            m_turns->postShipsLogEntry(KVEShipsLogModel::createTalentEntry(turn(), t, log, job), false);
            spent = true;
        }
    } else if (m_state.talentLinePercent != 0.0f) {
        // The talent's own share, not a factor less one: 0.15 names 15 %.
        line(orbitresolve::cardText("%s's %s Talent increased our %s rewards by %d%%.", who.c_str(), talent.c_str(),
                                    operationLower().c_str(), orbitresolve::sharePercent(m_state.talentLinePercent)),
             button.c_str(), kOrbitResolveGold);
        spent = true;
    } else {
        // A talent without a share of its own names the bonus of the factor
        // it actually raised.
        float factor = 1.0f;
        switch (result) {
        case 0: factor = m_state.cargoTalentFactor; break;
        case 1: factor = action == 58 ? m_state.creditFactor : m_state.talentRewardFactor; break;
        case 8: factor = m_state.intelTalentFactor; break;
        case 9: factor = m_state.reputationTalentFactor; break;
        default: break;
        }
        rewardLine(factor);
        spent = true;
    }
    // The turn is stored for a talent that really did something, so one whose bonus went unused is
    // not recorded as spent on this draw.
    if (spent) {
        gamedb::updateGameTalentUsedTurn(*m_db, turn(), t->getGameTalentId());
    }
}

// Explains the trait bonuses and pays the morale ones. The Intel, Credit, cargo and Reputation
// lines need the matching mark, so a bonus the card did not touch stays silent; the two morale
// traits pay without one.
void KVOrbitResolution::traitReport()
{
    for (const KVOrbitDrawState::Trait& r : m_state.appliedTraits) {
        KVEGameCharacterModel* holder = m_figure->getCrewMember(r.gameCharacterId);
        const std::string who = holder != nullptr ? holder->getDisplayName() : std::string();
        const char* name = r.traitName.c_str();
        switch (r.traitId) {
        case kOrbitSlyTrait:
            // A count of -1 means the group line has been printed. With two Sly holders the first
            // entry prints "2 Sly crew members" with 20% and sets -1, and the second entry is
            // skipped. A lone holder gets the personal line with its fixed 10%.
            if (m_state.intelTraitMark && m_state.intelTraitCount != -1) {
                if (m_state.intelTraitCount > 1) {
                    line(orbitresolve::cardText("%d Sly crew members increased Intel rewards by %d%%.", m_state.intelTraitCount,
                                          orbitresolve::traitGroupPercent(m_state.intelTraitFactor)),
                         kOrbitResolveGood, kOrbitResolveGold);
                    m_state.intelTraitCount = -1;
                } else {
                    line(orbitresolve::cardText("%s's %s Trait increased Intel rewards by 10%%.", who.c_str(), name),
                         kOrbitResolveGood, kOrbitResolveGold);
                }
            }
            break;
        case kOrbitTerrifyingTrait:
            if (m_state.creditTraitMark && m_state.creditTraitCount != -1) {
                if (m_state.creditTraitCount > 1) {
                    line(orbitresolve::cardText("%d Terrifying crew members increased Credit rewards by %d%%.",
                                          m_state.creditTraitCount, orbitresolve::traitGroupPercent(m_state.creditFactor)),
                         kOrbitResolveGood, kOrbitResolveGold);
                    m_state.creditTraitCount = -1;
                } else {
                    line(orbitresolve::cardText("%s's %s Trait confiscated +10%% more Credits.", who.c_str(), name),
                         kOrbitResolveGood, kOrbitResolveGold);
                }
            }
            break;
        case kOrbitCraftyTrait:
            if (m_state.cargoTraitMark && m_state.cargoTraitCount != -1) {
                if (m_state.cargoTraitCount > 1) {
                    line(orbitresolve::cardText("%d crew members with the Crafty Trait increased our cargo haul by %d%%.",
                                          m_state.cargoTraitCount,
                                          orbitresolve::traitGroupPercent(m_state.cargoTraitFactor)),
                         kOrbitResolveGood, kOrbitResolveGold);
                    m_state.cargoTraitCount = -1;
                } else {
                    line(orbitresolve::cardText("%s's %s Trait increased our cargo haul by +10%%.", who.c_str(), name),
                         kOrbitResolveGood, kOrbitResolveGold);
                }
            }
            break;
        case kOrbitAssertiveTrait:
            // There is no group count for this trait, so two holders who made their rolls produce
            // two lines.
            if (m_state.reputationTraitMark) {
                line(orbitresolve::cardText("%s's %s Trait increased our Reputation gain by +25%%.", who.c_str(), name),
                     kOrbitResolveGood, kOrbitResolveGold);
            }
            break;
        case kOrbitVirtuousTrait: {
            // Gives 3 to 5 Morale. The roll happens here and not in traitPass(), so the amount in
            // the line is the amount paid.
            const int m = rollDie(3) + 2;
            m_turns->raiseCrewSpirit(r.gameCharacterId, m, false);
            line(orbitresolve::cardText("Proud to protect and serve, %s gained %d Morale from the %s Trait.", who.c_str(), m,
                                  name),
                 kOrbitResolveGood, kOrbitResolveGold);
            break;
        }
        case kOrbitHazardHighTrait: {
            // Gives 5 to 8 Morale, more than the trait above.
            const int m = rollDie(4) + 4;
            m_turns->raiseCrewSpirit(r.gameCharacterId, m, false);
            line(orbitresolve::cardText("Thrilled by the high-stakes risks of the salvage operation, %s gained %d Morale "
                                  "from the %s Trait.",
                                  who.c_str(), m, name),
                 kOrbitResolveGood, kOrbitResolveGold);
            break;
        }
        default: break;
        }
    }
}

void KVOrbitResolution::fuelComponent()
{
    const int danger = planet()->getDanger();
    // Lies between danger plus 1 and twice the danger. A danger of 4 gives 5 to 8, which becomes 1
    // or 2 percent damage after the division by 3 below.
    const int strain = rollDie(danger) + danger;
    KVEShipComponentModel* component = gamedb::readShipComponentForExplorer(*m_db, m_figure->getGameShip()->getId(),
                                                                            kOrbitWorkingDamage, kOrbitFuelComponent);
    if (component == nullptr || component->getId() == -1) {
        return;
    }
    int collected = 0;
    // The explorer skill sets the yield: 1 unit at skill 1, 2 to 4 at skill 2, and 2 to 5 at
    // skills 3 and 4. At other values the component does nothing and takes no damage.
    switch (component->getSkExplorer()) {
    case 1: collected = 1; break;
    case 2: collected = rollDie(3) + 1; break;
    case 3:
    case 4: collected = rollDie(4) + 1; break;
    default: return;
    }
    // Damage is tied to the result of the reduction: when reduceCount() returns false the
    // component takes none, though the line below is still printed.
    const bool reduced = m_card->reduceCount(collected);
    const int damage = reduced ? strain / 3 : 0;
    line(orbitresolve::cardText("Our %s component collected %d fuel during the orbital operation. The component suffered "
                          "%d%% Damage and will need to be repaired at a Starport.",
                          component->getComponentName().c_str(), collected, damage),
         kOrbitResolveGood, kOrbitResolveBody);
    // The turn processor's own compartment object is preferred and the database is the fallback.
    // Updating that object as well as the row keeps later steps of the turn from working with the
    // old damage.
    KVEShipDeckCompartmentModel* held = m_turns->findCompartment(component->getId());
    if (held == nullptr) {
        held = gamedb::readShipDeckCompartment(*m_db, component->getId());
    }
    const int before = held != nullptr && held->getId() != -1 ? held->getComponentDamage() : 0;
    const int after = before + damage;
    if (held != nullptr) {
        held->setComponentDamage(after);
    }
    gamedb::updateShipDeckCompartmentDamage(*m_db, component->getId(), after);
}

// Runs when a mission step is waiting but another card was drawn, and raises the step's alt id by
// 3 with a floor of 3. An id of 0 becomes 3, 3 becomes 6, and -5 becomes 3.
void KVOrbitResolution::missionStep()
{
    if (m_card->getId() == orbitcards::kMissionCard || !m_screen->getMissionStepWaiting()) {
        return;
    }
    KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*m_db, m_screen->getWaitingMissionStepId());
    if (step == nullptr || step->getId() == -1) {
        return;
    }
    step->setAltId(std::max(step->getAltId() + 3, 3));
    gamedb::updateGameMissionStep(*m_db, step);
}

void KVOrbitResolution::crewExperience()
{
    if (!m_state.crewExperienceMark) {
        return;
    }
    // The sign is dropped, so a bad card teaches as much as a good one. A card of -4 gives an
    // amount of 4 to 15 over 4 to 8 picks. The floor of 1 matters for a card of 0, whose random
    // part can also be 0.
    const int v = std::abs(m_card->getNumber());
    const int amount = std::max(1, v + randomBelow(12));
    const int picks = v + randomBelow(5);
    const int total = m_turns->gainCrewExperience(amount, picks);
    line(orbitresolve::cardText("%d crew have gained %d total Experience while %s.", picks, total, operationLower().c_str()),
         kOrbitResolveXp, kOrbitResolveGold);
}

// Charges the card's final fuel and time, so every step that changes either figure has to run
// before it. Ship and game data are each changed in memory first and then written to the database.
void KVOrbitResolution::costs()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    const int fuelBefore = ship->getFuel();
    ship->reduceFuel(m_card->getRunningCount());
    // The line tells what the tank gave: a tank that held less than the
    // operation's cost gave only what it held.
    const int fuelGiven = fuelBefore - ship->getFuel();
    gamedb::updateGameShipCombat(*m_db, ship);
    KV2GameDataModel* data = m_screen->getGameData();
    data->addTurns(m_card->getRunningAmount());
    m_db->updateGameData(data);
    // Stays null for a pending type without a sentence. The charge above still stands, and just
    // the line is left out.
    const char* format = nullptr;
    switch (m_screen->getPendingHand()->getPendingType()) {
    case orbitdraws::kPatrol: format = "Our military patrol took %s and consumed %d units of Water-Fuel."; break;
    case orbitdraws::kSpy: format = "Our spy sweep took %s and consumed %d units of Water-Fuel."; break;
    case orbitdraws::kBlockade: format = "Our blockade action took %s and consumed %d units of Water-Fuel."; break;
    case orbitdraws::kSalvage:
        format = "Our orbital salvage operation took %s and consumed %d units of Water-Fuel.";
        break;
    default: break;
    }
    // All the tank gave the draw: the operation's fuel and a fight's a card
    // started, so the line and the fuel gauge agree.
    if (format != nullptr) {
        // Fuel burnt in a fight left the tank before fuelBefore was read, so it is added back for
        // the text. With 3 spent in a fight, 10 left in the tank and a cost of 12, the tank gives
        // 10 and the line says 13.
        line(orbitresolve::cardText(format, formatDuration(m_card->getRunningAmount(), false),
                                    fuelGiven + m_state.fightFuel),
             kOrbitResolveWarning, kOrbitResolveBody);
    }
}
