/*
 * Plays one drawn expedition card from start to finish and saves it as a unit. The frame gathers
 * crew traits, one talent and the card itself, the dispatch runs the effect that belongs to the
 * card's id, and the closing steps report traits, grant experience, advance the turn and delete
 * the pending hand. These three run in this order under one savepoint, and an exception in any of
 * them undoes the card. They share state in the members: the reward, rich and damage factors set
 * by the frame, the flags by which an effect says a factor was used, and the card's running
 * amount, which collects the mission's length.
 */
#include "zone/explore/KVExploreResolution.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "actions/SGActions.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "cards/KVCardDraw.h"
#include "cards/KVIntelRecord.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVMissionSource.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVKindIcons.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnStoryProcessor.h"
#include "ui/KVELinearLayer.h"
#include "zone/explore/KVZoneExplore.h"

namespace {

constexpr const char* kResolveItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kResolveGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kResolveRed = "fonts/font_body_red.fnt";
constexpr const char* kResolveBody = "fonts/kv2_font_body.fnt";
constexpr const char* kResolveWhite = "fonts/kv2_body_small_white.fnt";
constexpr const char* kResolveBlue = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kResolveGood = "icon_event_good.png";
constexpr const char* kResolveWarning = "icon_event_warning.png";
constexpr const char* kResolveRumor = "icon_event_rumor.png";
constexpr const char* kResolveBattle = "icon_prop_battle.png";
constexpr const char* kResolveExplorer = "icon_prop_explorer.png";
constexpr const char* kResolveStash = "icon_prop_stash.png";

// One action type serves the trait lookup, the talent lookup and the trait drift, so all three
// speak of the same activity.
constexpr int kExploreActionType = 52;
constexpr int kMoraleTrait = 26;
constexpr int kObservantTrait = 46;
constexpr int kScroungerTrait = 48;
constexpr int kDiggermindTrait = 204;
constexpr int kExploreScore = 11;
constexpr int kCrewFightScore = 19;
constexpr int kAmbushScore = 50;
constexpr int kXenoScore = 31;
constexpr int kArtifactScore = 32;
constexpr int kComponentDamageLimit = 60;
constexpr int kResultFrameTag = 7301;

// A product in single precision, truncated toward zero, as every factored
// amount of a card is.
int resolveTimes(int amount, float factor) { return static_cast<int>(static_cast<float>(amount) * factor); }

// The refined resources a card finds: ids 23..32, one draw.
int resolveRefinedResource() { return 23 + randomBelow(10); }

struct ResolveWeight {
    int id;
    int weight;
};

// Weights are relative and need not reach 100: in a table of 20, 20, 10 and 10 the first entry has
// 20 chances in 60. An empty list gives 0 and no roll is made.
int resolveRoll(std::initializer_list<ResolveWeight> entries)
{
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (const ResolveWeight& e : entries) {
        roller->setWeight(e.id, e.weight);
    }
    return roller->count() > 0 ? roller->roll() : 0;
}

}  // namespace

// Hands the screen a callback that builds a fresh resolution for the drawn position and runs it at
// once. Factors, flags and trait reports therefore start anew with each card.
void KVExploreResolution::registerResolver()
{
    KVZoneExplore::setCardResolver([](KVZoneExplore* screen, int position) {
        KVExploreResolution resolution(screen, position);
        resolution.run();
    });
}

// Keeps its own pointer to the screen as a KVZoneExplore, next to the one given to the base class.
// The other members the card needs are checked in run before anything is changed.
KVExploreResolution::KVExploreResolution(KVZoneExplore* screen, int position)
    : KVCardResolution(screen, position), m_screen(screen)
{
}

// The id -1 stands for no zone and ends up in the stash rows as it is.
int KVExploreResolution::zoneId() const
{
    KVEMapZoneModel* zone = m_screen->getZoneDelegate()->getMapZone();
    return zone != nullptr ? zone->getId() : -1;
}

// Without a planet the type is 0, for which rawResourceFor returns resource 0 and rareResourceFor
// its default table.
int KVExploreResolution::planetType() const
{
    KVEMapPlanetModel* planet = m_screen->getZoneDelegate()->getMapPlanet();
    return planet != nullptr ? planet->getType() : 0;
}

// Feeds save opposition, component wear and the length of some cards. Without a zone it is 0, so a
// save is rolled against an opposition of 0.
int KVExploreResolution::dangerRating() const
{
    KVEMapZoneModel* zone = m_screen->getZoneDelegate()->getMapZone();
    return zone != nullptr ? zone->getDangerRating() : 0;
}

int KVExploreResolution::turn() const
{
    KV2GameDataModel* data = m_screen->getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

// ---- The whole card ----

bool KVExploreResolution::run()
{
    // Refuses before the savepoint is opened, so there is nothing to roll back here. The later
    // steps use these pointers without testing them again.
    if (m_db == nullptr || m_turns == nullptr || m_figure == nullptr || m_figure->getGameShip() == nullptr ||
        m_screen->getPendingHand() == nullptr) {
        sg::SGLog("The expedition's card cannot be played without the running game");
        m_screen->cardWasUndone("We cannot set out on the surface just now.");
        return false;
    }
    try {
        // Covers every database write of the three steps. The release is reached when all of them
        // return; an exception skips it, and the savepoint object is destroyed before the handler
        // below starts.
        KVESavepoint savepoint(*m_db->getDb(), "explore_card");
        frame();
        dispatch();
        closing();
        savepoint.release();
    } catch (const std::exception& error) {
        // The card can still be null, because the frame does much of its work before it looks the
        // card up.
        sg::SGLog("The expedition's card %d failed and was undone: %s", m_card != nullptr ? m_card->getId() : -1,
                  error.what());
        // The frame retains the talent, so both ways out must release it: here after a failure and
        // below after success. Clearing the pointer prevents a second release.
        if (m_talent != nullptr) {
            m_talent->release();
            m_talent = nullptr;
        }
        m_screen->cardWasUndone("The expedition could not be recorded.", error);
        return false;
    }
    if (m_talent != nullptr) {
        m_talent->release();
        m_talent = nullptr;
    }
    // The card is one unit of saved progress.
    m_screen->getRegionMap()->commitSaveTransaction();
    // Stands after the commit and outside the try block, so a played card is shown only once it
    // has been saved.
    showResult();
    return true;
}

// ---- Frame ----

void KVExploreResolution::frame()
{
    carddraw::keepOnlyDrawn(m_screen->getPendingHand(), m_position);
    // A factor of 1 leaves amounts as they are. Traits raise the reward and rich factors and lower
    // the damage factor.
    m_reward = 1.0f;
    m_rich = 1.0f;
    m_damage = 1.0f;
    const int shipId = m_figure->getGameShip()->getId();

    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*m_db, kExploreActionType, shipId);
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (t == nullptr) {
            continue;
        }
        bool takesPart = false;
        switch (t->getTraitId()) {
        // The owner must roll under attribute 6 and have spirit left to regain. An attribute of 40
        // is passed by 39 and missed by 40. The die is rolled even for a member at full spirit,
        // since that test comes second.
        case kMoraleTrait: {
            KVEGameCharacterModel* owner = m_figure->getCrewMember(t->getGameCharacterId());
            takesPart = owner != nullptr && rollDie(100) < owner->getAttribute(6) &&
                        owner->getSpirit() < owner->getMaxSpirit();
            break;
        }
        case kObservantTrait:
            // A tenth less damage for each observant member, down to a floor of 0.7. A fourth
            // member still counts in m_observant but changes the factor no further.
            m_damage = std::max(m_damage - 0.1f, 0.7f);
            ++m_observant;
            takesPart = true;
            break;
        case kScroungerTrait:
            // The same pattern upwards: 1.1, 1.2, then 1.3 as the cap for traits. The talent bonus
            // is added later and may go beyond it.
            m_reward = std::min(m_reward + 0.1f, 1.3f);
            ++m_scrounger;
            takesPart = true;
            break;
        case kDiggermindTrait:
            // Kept apart from the reward factor because it applies to rich finds alone; such a
            // find is multiplied by both.
            m_rich = std::min(m_rich + 0.1f, 1.3f);
            ++m_diggermind;
            takesPart = true;
            break;
        default: break;
        }
        // Remembers who took part, in reading order. The report lines wait for closing, where it
        // is known whether the card used the factor.
        if (takesPart) {
            m_traitReports.push_back({t->getTraitId(), t->getGameCharacterId(), t->getTraitName()});
        }
    }

    // Looks for the first talent that gives a bonus and stops there, so one card gains from at
    // most one talent however many the crew has.
    sg::SGArray* talents = gamedb::readShipTalentsByAction(*m_db, turn(), kExploreActionType, shipId);
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* t = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        // An id of -1 marks an empty record, here and in the other lookups of this code.
        if (t == nullptr || t->getId() == -1) {
            continue;
        }
        KVEGameCharacterModel* owner = m_figure->getCrewMember(t->getGameCharacterId());
        if (owner == nullptr) {
            continue;
        }
        const int skill = owner->getSkillForTalent(t);
        // The negative start value means that no rule matched; the loop then tries the next
        // talent.
        float bonus = -1.0f;
        // The bonus is the holder's skill plus 10, 20 or 30 points, read as a percentage. With a
        // skill of 15, a type 1 talent without a craft gives 0.25, one whose required craft its
        // holder pilots gives 0.35, and type 8 gives 0.45.
        if (t->getResultType() == 1 && t->getReqCraftType() == 0) {
            bonus = static_cast<float>(skill + 10) / 100.0f;
        } else if (t->getResultType() == 1 && gamedb::readGameSmallCraftTypeByPilot(
                                                  *m_db, shipId, t->getGameCharacterId()) == t->getReqCraftType()) {
            bonus = static_cast<float>(skill + 20) / 100.0f;
        } else if (t->getResultType() == 8) {
            bonus = static_cast<float>(skill + 30) / 100.0f;
        }
        if (bonus < 0) {
            continue;
        }
        m_talent = t;
        // Retained because the talent is used again in talentLine, long after the list it came
        // from was read; run releases it.
        m_talent->retain();
        m_talentHolder = owner;
        m_talentBonus = bonus;
        // Added on top of the trait share, not multiplied with it: three scroungers and a bonus of
        // 0.25 give 1.55.
        m_reward += bonus;
        break;
    }

    KVEGameCharacterModel* captain = m_figure->getCaptain();
    // A chance at experience exists when the zone is hard for the captain. Danger 3 counts as 12,
    // so a captain of level 11 gets the coin flip and one of level 12 does not.
    if (captain != nullptr && 4 * dangerRating() > captain->getLevel()) {
        m_experienceChance = coinFlip();
    }
    m_turns->updateGalaxy();
    countScore(kExploreScore);

    // Positions count from 1, the hand's array from 0. The cast also yields null for an object of
    // another class, which the check below turns into an undone card.
    m_card = dynamic_cast<KVEExplorerResultModel*>(
        m_screen->getCardHand()->objectAtIndex(static_cast<unsigned>(m_position - 1)));
    if (m_card == nullptr) {
        // Throwing, not returning, is what makes run undo the writes made so far in the frame.
        throw std::runtime_error("the drawn position holds no card");
    }
    // The mission's length starts at 3 to 6. Card effects add to this value, and closing reads it
    // to move the turn forward, so setting it later would wipe what an effect added.
    m_card->setRunningAmount(3 + randomBelow(4));
    // Strongly rated cards move a crew trait: from 5 up in the good direction, from -5 down in the
    // bad one. Ratings between them leave traits alone, and some effects cause a further drift of
    // their own.
    if (m_card->getNumber() >= 5) {
        m_turns->driftCrewTrait(nullptr, kExploreActionType, true);
    } else if (m_card->getNumber() <= -5) {
        m_turns->driftCrewTrait(nullptr, kExploreActionType, false);
    }
}

// Ids that share a method are told apart inside it, often by an index such as card - 8 or by a
// table row. Adding an id to a group therefore also means extending the tables of that method.
void KVExploreResolution::dispatch()
{
    const int card = m_card->getId();
    switch (card) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 21:
    case 22:
    case 24: resourceFind(card); break;
    case 5:
    case 6:
    case 7: surfaceCombat(card); break;
    case 8:
    case 9:
    case 10: crewDanger(card); break;
    case 11:
    case 12:
    case 13: shipDanger(card); break;
    case 14: uncoverRumor(); break;
    case 15: uncoverContact(); break;
    case 16: crashSite(); break;
    case 17:
    case 18: intelFind(card); break;
    case 19: missionCard(); break;
    case 20: lost(); break;
    case 23: fuelDepot(); break;
    case 25:
    case 26:
    case 41:
    case 45: artifactFind(card); break;
    case 27:
    case 47: experienceCard(card); break;
    case 28: pirateTreasure(); break;
    case 29:
    case 42: guardedSpore(card); break;
    case 30:
    case 31: remoteStash(card); break;
    case 32: gearRecovery(); break;
    case 33: smugglersCache(); break;
    case 35: shipRepairs(); break;
    case 36: scrappyHealing(); break;
    case 37: rareDiscovery(); break;
    case 38:
    case 39: pirateCache(card); break;
    case 40: xenoRuins(); break;
    case 43:
    case 44: duvoriAmbush(card); break;
    case 46: timeDilation(); break;
    case 48: vidudRevelations(); break;
    case 49:
    case 50: scientificIntel(card); break;
    default: break;  // card 34 and any other id: no effect of their own
    }
}

// ---- Closing steps ----

void KVExploreResolution::closing()
{
    // There is one report per member but one line per trait kind. The flag closes after the first
    // line, which then speaks for the whole group by its count.
    bool observantOpen = true;
    bool scroungerOpen = true;
    bool diggermindOpen = true;
    for (const TraitReport& r : m_traitReports) {
        KVEGameCharacterModel* owner = m_figure->getCrewMember(r.gameCharacterId);
        const std::string name = owner != nullptr ? owner->getDisplayName() : std::string();
        switch (r.traitId) {
        case kObservantTrait:
            // Shown when an effect really used the damage factor; a crew danger that was saved
            // leaves the flag unset and the line out.
            if (m_damageApplied && observantOpen) {
                // The share the capped factor took off, as it was applied.
                const int percent = static_cast<int>(100.0f - 100.0f * m_damage);
                line(m_observant > 1 ? panelText("%d Observant crew members reduced damage by %d%%.", m_observant,
                                                 percent)
                                     : panelText("%s's %s Trait reduced damage by 10%%.", name.c_str(),
                                                 r.traitName.c_str()),
                     kResolveGood, kResolveGold);
                observantOpen = false;
            }
            break;
        case kScroungerTrait:
            if (m_rewardApplied && scroungerOpen) {
                // Ten points a member, whatever share the capped factor took.
                const int percent = 10 * m_scrounger;
                line(m_scrounger > 1 ? panelText("%d Scrounger crew members increased rewards by %d%%.", m_scrounger,
                                                 percent)
                                     : panelText("%s's %s Trait increased rewards by 10%%.", name.c_str(),
                                                 r.traitName.c_str()),
                     kResolveGood, kResolveGold);
                scroungerOpen = false;
            }
            break;
        case kDiggermindTrait:
            // Needs the rich flag, so a card that paid refined resources alone says nothing about
            // Diggermind.
            if (m_richApplied && diggermindOpen) {
                const int percent = 10 * m_diggermind;
                line(m_diggermind > 1
                         ? panelText("%d Diggermind crew members increased any raw resource, rare and artifact "
                                     "rewards by %d%%.",
                                     m_diggermind, percent)
                         : panelText("%s's %s Trait increased any raw resource, rare and artifact rewards by 10%%.",
                                     name.c_str(), r.traitName.c_str()),
                     kResolveGood, kResolveGold);
                diggermindOpen = false;
            }
            break;
        case kMoraleTrait: {
            // A gain of 3 to 5. Unlike the other traits it does not depend on what the card did:
            // passing the roll in the frame is enough.
            const int morale = 3 + randomBelow(3);
            m_turns->raiseCrewSpirit(r.gameCharacterId, morale, false);
            line(panelText("Exhilarated by the risk, %s gained %d Morale from the %s Trait.", name.c_str(), morale,
                           r.traitName.c_str()),
                 kResolveGood, kResolveGold);
            break;
        }
        default: break;
        }
    }

    // Card 19 has already moved the waiting mission step itself, so it is left out. With any other
    // card the step's alternative id grows by 3 and ends at 3 or more: 0 becomes 3, 4 becomes 7,
    // and -5 becomes 3, not -2.
    if (m_card->getId() != 19 && m_screen->getMissionStepWaiting()) {
        KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*m_db, m_screen->getWaitingMissionStepId());
        if (step != nullptr && step->getId() != -1) {
            step->setAltId(std::max(step->getAltId() + 3, 3));
            gamedb::updateGameMissionStep(*m_db, step);
        }
    }
    // The sign of the card's rating is dropped, so very bad cards teach as much as very good ones.
    // A rating of 6 or -6 gives an amount of 7 to 21 for 7 to 11 picks.
    if (m_experienceChance) {
        const int rating = std::abs(m_card->getNumber());
        const int amount = std::max(1 + randomBelow(15) + rating, 1);
        const int picks = 1 + randomBelow(5) + rating;
        const int total = m_turns->gainCrewExperience(amount, picks);
        line(panelText("%d crew have gained %d total Experience while Exploring.", picks, total), "icon_prop_xp.png",
             kResolveGold);
    }
    KV2GameDataModel* data = m_screen->getGameData();
    // Read here because the effect has finished adding to it. Stash rows and records written
    // earlier carry the turn on which the mission began, as the turn moves on just below.
    const int length = m_card->getRunningAmount();
    data->setTurn(std::max(KV2GameDataModel::kFirstTurn, data->getTurn() + length));
    m_db->updateGameData(data);
    line(panelText("Our exploration mission took %s.", formatDuration(length, false)), kResolveWarning, kResolveBody);

    // A run of the zone is used up only when no mission step is waiting, so exploring for a
    // mission costs none.
    if (!m_screen->getMissionStepWaiting()) {
        if (KVEGameZoneStateModel* state = m_screen->getZoneDelegate()->getZoneState()) {
            state->setExplorerRuns(state->getExplorerRuns() - 1);
            gamedb::updateGameZoneState(*m_db, state);
        }
    }
    // Effects such as a fuel find change the ship model without storing it themselves; this passes
    // that model on to be saved. The refreshes follow once the ship and crew changes are done.
    gamedb::updateGameShipCombat(*m_db, m_figure->getGameShip());
    m_turns->refreshCrewCondition();
    m_turns->refreshShipState();
    m_turns->refreshShipCrewTotals();
    // Part of the savepoint like the rest: if the card is undone, so is this deletion, and the
    // hand stays pending.
    gamedb::deleteGameExplorerPending(*m_db, m_screen->getPendingHand()->getId());
}

void KVExploreResolution::showResult() { m_screen->showResolvedCard(m_position, m_card); }

// ---- Shared procedures ----

void KVExploreResolution::line(const std::string& text, const char* icon, const char* font)
{
    m_screen->addResultLine(text, icon, font);
}

// Multiplies first and truncates once at the end. An amount of 15 with both factors at 1.3 gives
// 25.35 and so 25; truncating after each factor would give 19 and then 24.
int KVExploreResolution::factored(int amount, bool reward, bool rich) const
{
    float value = static_cast<float>(amount);
    if (reward) {
        value *= m_reward;
    }
    if (rich) {
        value *= m_rich;
    }
    return static_cast<int>(value);
}

// Writes one parcel of cargo at no cost, dated with the current turn, and returns the id of the
// new row. The zone is a parameter because remote stashes lie elsewhere; faction 0 goes with
// ordinary goods.
int KVExploreResolution::stashRow(int zone, int count, int resource, int faction)
{
    KVEStashCargoModel* row = KVEStashCargoModel::create();
    row->setMapZoneId(zone);
    row->setCargoCost(0);
    row->setCargoCount(count);
    row->setCargoFactionId(faction);
    row->setCargoTypeId(resource);
    row->setCreatedTurn(turn());
    return gamedb::insertStashCargo(*m_db, row);
}

// For finds stored in the zone being explored. The count must already carry its factors, as
// nothing is scaled here.
void KVExploreResolution::deposit(int count, int resource, int faction)
{
    stashRow(zoneId(), count, resource, faction);
    line(panelText("We have deposited %d units of %s in a Stash hidden on the surface of this world.", count,
                   resourceName(resource)),
         resourceIcon(resource), kResolveGold);
}

// Does more than print: it also records the turn on which the talent was used. An effect calls it
// after paying a reward that used the factor; one that does not call it leaves the talent's last
// use unchanged.
void KVExploreResolution::talentLine()
{
    if (m_talent == nullptr) {
        return;
    }
    line(panelText("%s's %s Talent increased rewards by %d%%.",
                   m_talentHolder != nullptr ? m_talentHolder->getDisplayName().c_str() : "",
                   m_talent->getTalentName().c_str(), static_cast<int>(m_talentBonus * 100.0f)),
         (m_talent->getPngPath() + "_normal.png").c_str(), kResolveGold);
    gamedb::updateGameTalentUsedTurn(*m_db, turn(), m_talent->getGameTalentId());
}

void KVExploreResolution::countScore(int scoreType) { m_turns->countScore(scoreType); }

// Prepares a fight without starting it. The pending row is inserted first because the enemy crew
// is created under its id, and the screen keeps that id for later. A level factor of 1.25 turns a
// base level of 10 into 12. Both fight scores are counted here, so callers add just what is
// special to them.
void KVExploreResolution::ambush(int combatFaction, int aiType, int crewKind, int crewFaction, float levelFactor)
{
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setCombatFactionId(combatFaction);
    pending->setAiType(aiType);
    pending->setMissionStepId(0);
    pending->setCombatTurn(1);
    const int pendingId = gamedb::insertGameCombatPending(*m_db, pending);
    m_screen->setPendingCombatId(pendingId);
    int level = m_turns->combatBaseLevel();
    if (levelFactor != 1.0f) {
        level = resolveTimes(level, levelFactor);
    }
    m_db->createCombatCrew(m_data, crewKind, crewFaction, level, pendingId, 0, false, std::string());
    countScore(kCrewFightScore);
    countScore(kAmbushScore);
}

// Picks a raw resource by planet type, with neighbouring types sharing a table. On type 1,
// resources 11 and 4 have 20 chances in 60 each, 5 and 14 have 10. A type outside 1 to 12 gives 0.
int KVExploreResolution::rawResourceFor(int type)
{
    switch (type) {
    case 1: return resolveRoll({{11, 20}, {4, 20}, {5, 10}, {14, 10}});
    case 2:
    case 3: return resolveRoll({{17, 40}, {8, 30}, {11, 20}, {14, 10}});
    case 4:
    case 5: return resolveRoll({{12, 40}, {1, 40}, {15, 40}, {17, 40}, {16, 20}});
    case 6:
    case 7: return resolveRoll({{12, 40}, {16, 20}, {1, 20}, {4, 10}});
    case 8:
    case 9: return resolveRoll({{12, 40}, {1, 40}, {16, 30}, {3, 10}, {4, 10}, {5, 10}});
    case 10:
    case 11: return resolveRoll({{16, 40}, {5, 40}, {7, 10}, {10, 10}, {11, 20}, {14, 10}});
    case 12: return resolveRoll({{18, 40}, {14, 40}, {5, 40}, {7, 10}, {10, 10}, {11, 10}});
    default: return 0;
    }
}

// A selector of -1 ignores the planet and draws evenly from 51 to 58. With any other selector the
// planet type decides: on types 10 and 11, resource 51 comes up in 30 of 40 cases. Types without a
// table use the last one.
int KVExploreResolution::rareResourceFor(int selector, int type)
{
    if (selector == -1) {
        return 51 + randomBelow(8);
    }
    switch (type) {
    case 2:
    case 3: return resolveRoll({{51, 10}, {53, 20}, {52, 5}});
    case 4:
    case 5: return resolveRoll({{51, 10}, {55, 20}, {52, 5}});
    case 6:
    case 7: return resolveRoll({{51, 10}, {55, 20}, {58, 5}});
    case 8:
    case 9: return resolveRoll({{51, 10}, {55, 20}, {53, 10}, {52, 5}});
    case 10:
    case 11: return resolveRoll({{51, 30}, {58, 10}});
    default: return resolveRoll({{51, 10}, {58, 10}});
    }
}

// ---- Component bonuses ----

void KVExploreResolution::applyComponentBonus(KVEExplorerResultModel* record)
{
    KVEMapPlanetModel* planet = m_screen->getZoneDelegate()->getMapPlanet();
    // Wear grows with the danger of planet and zone together; the groups below take either half or
    // all of it.
    const int risk = (planet != nullptr ? planet->getDanger() : 0) + dangerRating();
    enum Group { kNone, kMining, kCrew, kShip, kIntel, kScience };
    Group group = kNone;
    int componentType = 0;
    // The card id chooses both the rule and the component type looked for. Intel and science cards
    // use the same component type but different value fields, hence two groups.
    switch (record->getId()) {
    case 1: case 2: case 3: case 4: case 21: case 22: case 24: case 25: case 26: case 29: case 33: case 41: case 45:
        group = kMining;
        componentType = 15;
        break;
    case 8: case 9: case 10: group = kCrew; componentType = 16; break;
    case 11: case 12: case 13: group = kShip; componentType = 17; break;
    case 17: case 18: group = kIntel; componentType = 18; break;
    case 49: case 50: group = kScience; componentType = 18; break;
    default: return;
    }
    KVEShipComponentModel* component = gamedb::readShipComponentForExplorer(*m_db, m_figure->getGameShip()->getId(),
                                                                            kComponentDamageLimit, componentType);
    if (component == nullptr || component->getId() == -1) {
        return;
    }
    // Grades 1 to 4 have an effect. With any other grade the figures stay unchanged, yet the
    // component is worn all the same.
    const int r = component->getSkExplorer();
    const std::string componentName = component->getComponentName();
    const char* name = componentName.c_str();
    int damage = 0;
    std::string text;
    switch (group) {
    // The bonus is added before the reward factors are applied, so it is multiplied with the rest
    // of the find.
    case kMining: {
        int bonus = 0;
        switch (r) {
        case 1: bonus = rollDie(6); break;
        case 2: bonus = rollDie(12); break;
        // The low four bits give 0 to 15, so the bonus runs from 1 to 16, between the dice of
        // grades 2 and 4.
        case 3: bonus = (nextRandomValue() & 15) + 1; break;
        case 4: bonus = rollDie(20); break;
        default: break;
        }
        record->setAmount(record->getAmount() + bonus);
        // Integer division: a risk of 7 costs 3.
        damage = risk / 2;
        text = panelText("Our %s component allowed us to increase our yield by %d. The component suffered %d%% Damage "
                         "and will need to be repaired at a Starport.",
                         name, bonus, damage);
        break;
    }
    // Value 2 is the damage to each member, value 3 the number of members hit. Grade 3 turns 25
    // damage on 8 members into 17 on 4, grade 4 into 15 on 2.
    case kCrew: {
        double factor = 1.0;
        int shown = 1;
        switch (r) {
        case 1: factor = 0.75; shown = 25; break;
        case 2: factor = 0.7; shown = 30; break;
        case 3: factor = 0.7; shown = 30; break;
        case 4: factor = 0.6; shown = 40; break;
        default: break;
        }
        if (r >= 1 && r <= 4) {
            record->setValue2(static_cast<int>(record->getValue2() * factor));
        }
        int saved = 0;
        if (r == 3 || r == 4) {
            const int before = record->getValue3();
            // Halving or dividing by three rounds down, so a single victim becomes none;
            // crewDanger has its own line for that result.
            record->setValue3(before / (r == 3 ? 2 : 3));
            saved = before - record->getValue3();
        }
        damage = risk;
        text = saved > 0 ? panelText("Our %s component protected our crew from harm, outright saving %d crew and "
                                     "reducing the remaining crew damage by %d%%. The component suffered %d%% Damage "
                                     "and will need to be repaired at a Starport.",
                                     name, saved, shown, damage)
                         : panelText("Our %s component protected our crew from harm, reducing crew damage by %d%%. "
                                     "The component suffered %d%% Damage and will need to be repaired at a Starport.",
                                     name, shown, damage);
        break;
    }
    case kShip: {
        double factor = 1.0;
        int shown = 1;
        switch (r) {
        case 1: factor = 0.8; shown = 20; break;
        case 2: factor = 0.7; shown = 30; break;
        case 3: factor = 0.65; shown = 35; break;
        case 4: factor = 0.6; shown = 40; break;
        default: break;
        }
        if (r >= 1 && r <= 4) {
            record->setValue6(static_cast<int>(record->getValue6() * factor));
        }
        // Taken after the reduction above, so the component absorbs the lowered damage plus the
        // risk. At grade 1 a value of 20 falls to 16, and with a risk of 5 the component takes 21.
        damage = risk + record->getValue6();
        text = panelText("Our %s component shielded our ship from damage, reducing the total damage by %d%%. The "
                         "component suffered %d%% Damage and will need to be repaired at a Starport.",
                         name, shown, damage);
        break;
    }
    case kIntel:
    case kScience: {
        float factor = 1.0f;
        int shown = 0;
        switch (r) {
        case 1: factor = 1.25f; shown = 25; break;
        case 2: factor = 1.5f; shown = 50; break;
        case 3: factor = 1.75f; shown = 75; break;
        case 4: factor = 2.0f; shown = 100; break;
        default: break;
        }
        // Records are whole, so small finds gain little: 5 at a factor of 1.75 become 8, and 1 at
        // 1.25 stays 1.
        if (group == kIntel) {
            record->setValue8(resolveTimes(record->getValue8(), factor));
        } else {
            record->setValue9(resolveTimes(record->getValue9(), factor));
        }
        damage = risk / 2;
        text = panelText("Our %s component helped us dig up %d%% additional Records. The component suffered %d%% "
                         "Damage and will need to be repaired at a Starport.",
                         name, shown, damage);
        break;
    }
    case kNone: return;
    }
    line(text, kResolveGood, kResolveBody);
    // A compartment the ship figure does not hold takes the damage on top of
    // what the save holds for it.
    KVEShipDeckCompartmentModel* compartment = m_turns->findCompartment(component->getId());
    KVEShipDeckCompartmentModel* stored =
        compartment != nullptr ? compartment : gamedb::readShipDeckCompartment(*m_db, component->getId());
    const int before = stored != nullptr && stored->getId() != -1 ? stored->getComponentDamage() : 0;
    // Damage is a percentage and stops at 100: 90 with 21 more is stored as 100.
    const int total = std::min(100, before + damage);
    // The model in memory and the saved row receive the same total, so that they stay in step.
    if (compartment != nullptr) {
        compartment->setComponentDamage(total);
    }
    gamedb::updateShipDeckCompartmentDamage(*m_db, component->getId(), total);
}

// ---- Cards 1 to 24 ----

void KVExploreResolution::resourceFind(int card)
{
    // The amount is base plus one die. The rich flag decides whether the rich factor counts and,
    // except on card 24, whether the goods are raw or refined. The last field is the die for extra
    // time, 0 for none.
    struct Find {
        int card;
        const char* text;
        int base;
        int die;
        bool rich;
        int lengthDie;
    };
    static const Find finds[] = {
        {1, "We discovered a small seam of raw resources. Excavations began immediately.", 6, 6, true, 4},
        {21, "We discovered a deep seam of raw resources. Multiple excavation sites allowed us to tap the lode.", 11,
         11, true, 6},
        {2, "We discovered a sprawling, multi-mile seam rich with resources. Excavation of this immense treasure trove "
            "began without delay.",
         26, 10, true, 8},
        {3, "We discovered a hidden cache of refined resources. Though well-preserved, all signs indicate that it has "
            "been abandoned for years.",
         6, 6, false, 0},
        {22, "A sizable cache of refined resources was hidden on this planet, perhaps by smugglers or pirates. They "
             "failed to cover their tracks well enough.",
         10, 12, false, 2},
        {4, "Our search has revealed a well-disguised and well-appointed stash location. It is packed to the brim "
            "with refined resources, ready for the taking. Extraction began immediately.",
         26, 10, false, 4},
        {24, "We have uncovered some abandoned Rideze xeno breeding sites and some of their biological artifacts.", 2, 2,
         true, 6},
    };
    // Every id that dispatch sends here has a row in the table, which is why the pointer is used
    // below without a test.
    const Find* f = nullptr;
    for (const Find& each : finds) {
        if (each.card == card) {
            f = &each;
        }
    }
    line(f->text, kResolveGood, kResolveItalic);
    m_card->setAmount(f->base + rollDie(f->die));
    applyComponentBonus(m_card);
    m_rewardApplied = true;
    // Adds to the flag and does not overwrite it, so a find that is not rich cannot clear it.
    m_richApplied = m_richApplied || f->rich;
    // Card 3 has no extra time, and the test keeps a die with zero sides from being rolled.
    if (f->lengthDie > 0) {
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(f->lengthDie));
    }
    const int count = factored(m_card->getAmount(), true, f->rich);
    // Card 24 pays a fixed artifact with its own faction whatever the planet, and it is the one
    // card here that counts as an artifact find.
    if (card == 24) {
        deposit(count, 51, 50);
        countScore(kArtifactScore);
    } else if (f->rich) {
        deposit(count, rawResourceFor(planetType()), 0);
    } else {
        deposit(count, resolveRefinedResource(), 0);
    }
    talentLine();
}

// The card id selects text, computer behaviour and enemy crew. The fight is only prepared: as in
// ambush, the pending row must exist before the crew that refers to it.
void KVExploreResolution::surfaceCombat(int card)
{
    static const char* const texts[] = {"Xeno appeared suddenly and attacked our exploration band! Combat!",
                                        "Roving pirates attacked our exploration band! Combat!",
                                        "Local scavengers ambushed our away team! Combat!"};
    line(texts[card - 5], kResolveBattle, kResolveRed);
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setMissionStepId(0);
    pending->setCombatTurn(1);
    pending->setCombatFactionId(card == 5 ? 50 : 0);
    pending->setAiType(card == 5 ? 4 : card == 6 ? 2 : 3);
    const int pendingId = gamedb::insertGameCombatPending(*m_db, pending);
    m_screen->setPendingCombatId(pendingId);
    int crewFaction = card == 5 ? 50 : 0;
    // Local scavengers come from a randomly read faction, or from none if no valid one is found.
    // This changes the crew alone; the pending row keeps faction 0.
    if (card == 7) {
        KVEMapFactionModel* faction = gamedb::readMapFactionRandomAny(*m_db);
        crewFaction = faction != nullptr && faction->getId() != -1 ? faction->getId() : 0;
    }
    m_db->createCombatCrew(m_data, card == 5 ? 4 : card == 6 ? 2 : 3, crewFaction, m_turns->combatBaseLevel(),
                           pendingId, 0, false, std::string());
    countScore(kCrewFightScore);
    countScore(kAmbushScore);
    if (card == 5) {
        countScore(kXenoScore);
    }
}

// First a chance to avoid the danger, then damage. The roll of 1 to 9 on a twelve-sided die picks
// the pair of values for the save; 10 to 12, a quarter of the cases, allow no save at all.
void KVExploreResolution::crewDanger(int card)
{
    static const int saves[9][2] = {{14, 5}, {13, 6}, {5, 4}, {6, 4}, {11, 4}, {17, 4}, {17, 4}, {17, 4}, {17, 4}};
    static const char* const saved[] = {
        "While exploring, the hostile environment threatened to harm some of our crew, but quick and skillful "
        "thinking prevented catastrophe.",
        "While exploring, a near disaster threatened the lives of some of our crew, but quick and skillful thinking "
        "prevented catastrophe.",
        "While exploring, the horrors on the planet's surface nearly killed a number of our crew, but desperate action "
        "and a quick retreat saved lives."};
    const int index = card - 8;
    static const int lengthDie[] = {2, 4, 6};
    // Added before the save, so avoiding the harm still costs the time.
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(lengthDie[index]));
    const int d12 = rollDie(12);
    const float multiplier = card == 8 ? 4.0f : card == 9 ? 5.0f : 7.5f;
    if (d12 <= 9) {
        // With danger 3 the opposition is 12, 15 or, truncated from 22.5, 22 for cards 8, 9 and
        // 10.
        const int opposition = resolveTimes(dangerRating(), multiplier);
        if (m_screen->rollSkillSave(saves[d12 - 1][0], saves[d12 - 1][1], opposition)) {
            line(saved[index], kResolveGood, kResolveItalic);
            // Leaves before the component is consulted, so a successful save wears nothing down
            // and shows no trait line for reduced damage.
            return;
        }
    }
    static const int damageBase[] = {10, 10, 20};
    static const int damageDie[] = {10, 20, 20};
    static const int hitDie[] = {5, 8, 15};
    // Card 8 gives 11 to 20 damage on up to 5 members, card 10 gives 21 to 40 on up to 15.
    m_card->setValue2(damageBase[index] + rollDie(damageDie[index]));
    m_card->setValue3(rollDie(hitDie[index]));
    applyComponentBonus(m_card);
    // The component works first and the trait factor second, each with its own truncation: 25
    // becomes 17 at grade 3 and then 15 with one observant member.
    m_card->setValue2(resolveTimes(m_card->getValue2(), m_damage));
    m_damageApplied = true;
    // The die gives at least one victim, so 0 here means that the component's division removed the
    // last of them.
    if (m_card->getValue3() == 0) {
        line("Our Crew Protection component prevented any of our crew from suffering damage.", kResolveGood,
             kResolveItalic);
    } else if (card == 10) {
        line(panelText("While exploring, the horrifying environmental forces of the planet injured %d of our crew, "
                       "each suffering %d damage.",
                       m_card->getValue3(), m_card->getValue2()),
             kResolveWarning, kResolveRed);
    } else {
        line(panelText("While exploring, %d of our crew have suffered %d damage.", m_card->getValue3(),
                       m_card->getValue2()),
             kResolveWarning, kResolveRed);
    }
    m_turns->damageRandomCrew(m_card->getValue3(), m_card->getValue2(), false);
}

// Built like crewDanger, but the harm goes to compartments and is struck twice. Cards 11, 12 and
// 13 share the tables through the index.
void KVExploreResolution::shipDanger(int card)
{
    static const int saves[9][2] = {{14, 5}, {7, 2}, {7, 2}, {8, 6}, {8, 6}, {8, 6}, {11, 4}, {11, 4}, {11, 4}};
    static const char* const saved[] = {
        "Destructive environmental forces assailed our ship, but my crew's fast response allowed us to get clear of "
        "the worst of it.",
        "Destructive forces threatened the integrity of our ship. In the moment of need, our crew's hardened resolve "
        "and skill protected the ship from harm.",
        "Extreme elemental forces gathered on the world's surface and tried to destroy our ship completely. Only my "
        "iron command and the crew's resolve kept us unharmed."};
    static const char* const harm[] = {
        "While the expedition ranged out across the unstable and dangerous surface, our ship has suffered light "
        "damage.",
        "While the expedition ranged out across the world's dangerous surface, our ship has taken moderate damage.",
        "While the expedition ranged out across the unstable and dangerous surface, our ship has suffered major "
        "damage."};
    const int index = card - 11;
    // These two cards take extra time whatever happens. Card 13 adds its time further down, where
    // the save has already failed.
    if (card == 11) {
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(2));
    } else if (card == 12) {
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
    }
    const int d12 = rollDie(12);
    static const int multiplier[] = {4, 8, 12};
    // The test for 9 comes first, so the table is not read beyond its nine rows and no save is
    // rolled on 10 to 12. With danger 3 the opposition is 12, 24 or 36.
    if (d12 <= 9 &&
        m_screen->rollSkillSave(saves[d12 - 1][0], saves[d12 - 1][1], dangerRating() * multiplier[index])) {
        line(saved[index], kResolveGood, kResolveItalic);
        return;
    }
    line(harm[index], kResolveWarning, kResolveRed);
    if (card == 13) {
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
    }
    static const int base[] = {5, 10, 20};
    static const int spread[] = {15, 20, 20};
    // Gives 5 to 19, 10 to 29 or 20 to 39 for the three cards, counted before the component and
    // trait reductions.
    m_card->setValue6(base[index] + randomBelow(spread[index]));
    applyComponentBonus(m_card);
    // Both hits carry the full reduced value, it is not shared between them. A value of 20, cut to
    // 16 by a grade 1 component and to 14 by one observant member, is dealt twice.
    for (int i = 0; i < 2; ++i) {
        m_turns->damageRandomCompartment(resolveTimes(m_card->getValue6(), m_damage));
    }
}

// The common consolation when no rumour or contact could be found. The text names a fixed 25,
// which is 5 times 5, so it has to change together with the arguments.
void KVExploreResolution::coldTrail()
{
    line("Whatever trail we were on turned cold.", kResolveRumor, kResolveBody);
    m_turns->gainCrewExperience(5, 5);
    line("Crew members gained +25 experience points.", kResolveGood, kResolveBody);
}

void KVExploreResolution::uncoverRumor()
{
    KVEGenericTableItem* rumor = m_screen->learnRumor();
    // Either a missing item or a third value of -1 means that nothing was learned. The mission is
    // then not lengthened.
    if (rumor == nullptr || rumor->getValue3() == -1) {
        coldTrail();
        return;
    }
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
    line("In our sweep of the planet's surface, we have uncovered trace clues of faraway activity.", kResolveGood,
         kResolveItalic);
    line(panelText("We learned a Rumor: %s.", rumor->getTitle().c_str()), kResolveRumor, kResolveGold);
}

void KVExploreResolution::uncoverContact()
{
    KVEMapQuadrantModel* quadrant = m_screen->getRegionMap()->getCurrentQuadrant();
    // Asks for an introduction in the current quadrant's faction, with -1 passed when there is no
    // quadrant.
    KVEGameContactModel* contact =
        m_screen->makeIntroduction(quadrant != nullptr ? quadrant->getFactionId() : -1, -1, true);
    if (contact == nullptr) {
        // A failed search for a contact costs up to 6 more in length, unlike a failed search for a
        // rumour.
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(6));
        coldTrail();
        return;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(*m_db, contact->getMapZoneId());
    std::string where = zone != nullptr ? zone->getQuadName() : std::string();
    // The zone may lack its quadrant's name, which is then read by id. The inner variable is the
    // contact's quadrant and not the one the ship is in.
    if (where.empty() && zone != nullptr) {
        KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(*m_db, zone->getQuadId());
        where = quadrant != nullptr ? quadrant->getName() : std::string();
    }
    line("We have found an abandoned habitation here on the surface, full of clues about someone living in the "
         "wilderness.",
         kResolveGood, kResolveItalic);
    line(panelText("We have learned of a new Contact - %s, a %s %s, living on %s in %s.",
                   contact->getDisplayName().c_str(), factionName(contact->getFactionId()),
                   contact->getTitle().c_str(), zone != nullptr ? zone->getName().c_str() : "",
                   where.c_str()),
         kResolveRumor, kResolveGold);
}

// Refuels, mends the hull and repairs one component. Fuel and component repair grow with the
// reward factor, the hull does not.
void KVExploreResolution::crashSite()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    const int missing = ship->getFuelMax() - ship->getFuel();
    // Capped by the space in the tank, since the factor can exceed it: with 30 missing, a roll of
    // 28 at 1.3 gives 36 and is cut to 30.
    const int gained = std::min(resolveTimes(rollDie(missing), m_reward), missing);
    ship->setFuel(ship->getFuel() + gained);
    ship->setHull(std::min(ship->getHullMax(), ship->getHull() + rollDie(ship->getHullMax() - ship->getHull())));
    int repair = resolveTimes(rollDie(40), m_reward);
    std::string component;
    if (sg::SGArray* compartments = m_figure->getCompartments()) {
        for (unsigned i = 0; i < compartments->count(); ++i) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            // The first damaged compartment in list order gets the whole repair and the loop ends.
            // Its new damage is stored at once, unlike fuel and hull, which wait for closing.
            if (c != nullptr && c->getComponentDamage() > 0) {
                repair = c->repairDamage(repair);
                gamedb::updateShipDeckCompartmentDamage(*m_db, c->getId(), c->getComponentDamage());
                component = c->getComponentName();
                break;
            }
        }
    }
    line("Our sweep turned up some signs of wreckage which lead us back to a half buried and severely damaged scout "
         "ship. It went down with all hands, but we can still scavenge valuable materials and fuel from the crash "
         "site.",
         kResolveGood, kResolveItalic);
    line(panelText("We have siphoned %d Water-Fuel from the wreck, and salvaged parts that have allowed us to "
                   "complete %d%% to our %s ship components.",
                   gained, repair, component.c_str()),
         kResolveGood, kResolveItalic);
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(6));
    m_rewardApplied = true;
    talentLine();
}

// The number of records is settled first, by die, reward factor and component, because
// drawIntelRecord receives it. The wording then depends on whether the record belongs to a
// conflict.
void KVExploreResolution::intelFind(int card)
{
    // Card 17 starts from 1 to 5 records and card 18 from 5 to 12, before the factor and the
    // component.
    m_card->setValue8(resolveTimes(card == 17 ? rollDie(5) : 4 + rollDie(8), m_reward));
    applyComponentBonus(m_card);
    const KVIntelRecord found =
        drawIntelRecord(m_db, m_screen->getZoneDelegate()->getMapPlanet(), turn(), m_card->getValue8());
    KVEGameRecordModel* record = found.record;
    const int side = found.side;
    if (found.conflict == nullptr) {
        line(panelText(card == 17 ? "A deserted site on the world's surface has revealed some valuable information "
                                    "about the comings and goings of operatives working for %s."
                                  : "A deserted base on the world's surface has turned out to be a gold mine of "
                                    "valuable information about the comings and goings of operatives working for "
                                    "%s.",
                       factionName(side)),
             kResolveGood, kResolveItalic);
        line(panelText(card == 17
                           ? "We recovered %d Records detailing the secret movements of %s in this part of the "
                             "Quadrant."
                           : "We recovered %d Records detailing %s movements and secrets in this part of the Quadrant.",
                       record->getRecordCount(), factionName(side)),
             kResolveRumor, kResolveGold);
    } else {
        const int other = found.other;
        const char* war = conflictName(found.conflict->getConflictType());
        if (card == 17) {
            line(panelText("Agents stopped on this world in preparation to move on %s's on-going %s. We've gathered "
                           "important intel, which will be valuable to either side of the conflict.",
                           factionName(side), war),
                 kResolveGood, kResolveItalic);
        } else {
            // Both names are copied into strings of their own before they go into one text, so
            // neither depends on how long the returned pointer stays valid.
            const std::string a = factionName(found.conflict->getFactionId());
            const std::string b = factionName(found.conflict->getFactionId2());
            line(panelText("We discovered a recently abandoned secret base for operatives, hidden on this world's "
                           "surface. Clearly, they were preparing for action in the on-going %s between %s and %s. "
                           "We've gathered important intel, which will be valuable to either side of the conflict.",
                           war, a.c_str(), b.c_str()),
                 kResolveGood, kResolveItalic);
        }
        const std::string sideName = factionName(side);
        const std::string otherName = factionName(other);
        line(panelText("We recovered %d Records detailing %s's engagement in the %s against %s.",
                       record->getRecordCount(), sideName.c_str(), war, otherName.c_str()),
             kResolveRumor, kResolveGold);
    }
    // The record is inserted after its count has been shown and takes the id the database gives
    // it.
    record->setId(gamedb::insertGameRecord(*m_db, record));
    m_rewardApplied = true;
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(card == 17 ? 2 : 4));
    talentLine();
}

// Advances the mission step that was waiting in this zone. No reward factor is involved, so no
// trait or talent line follows.
void KVExploreResolution::missionCard()
{
    line("Our search has yielded results, and we have taken another step forward in completing our assigned mission "
         "on this world.",
         "icon_contact_mission.png", kResolveGold);
    line("Click on the Mission button to continue.", "icon_contact_mission.png", kResolveGold);
    KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*m_db, m_screen->getWaitingMissionStepId());
    // Time is added and the step changed only if the step could be read; the two lines above
    // appear in either case.
    if (step != nullptr && step->getId() != -1) {
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
        step->setMissionActionId(18);
        gamedb::updateGameMissionStep(*m_db, step);
        // Gives the screen the id of the step so that the mission can be continued from there.
        m_screen->setMissionStepId(step->getId());
    }
    if (auto* button = dynamic_cast<sg::SGMenuItem*>(m_screen->getStashButton())) {
        button->setEnabled(false);
    }
}

// The drift comes on top of the one the frame makes for a card rated -5 or lower.
void KVExploreResolution::lost()
{
    m_turns->driftCrewTrait(nullptr, kExploreActionType, false);
    line("Hours stretch into days, and days stretch into weeks. The ground exploration crew hits roadblock after "
         "roadblock, and even the long retreat back to the ship seems nearly impossible.",
         kResolveWarning, kResolveItalic);
    // Danger 3 adds 14 to 18, so together with the starting 3 to 6 the mission lasts 17 to 24.
    m_card->setRunningAmount(m_card->getRunningAmount() + 12 + 2 * rollDie(dangerRating()));
    line("Members of the crew are demoralized.", kResolveWarning, kResolveRed);
    // The first argument falls between 5 and 9; timeDilation calls the same method with about
    // twice these values.
    m_turns->lowerSpiritOfCrewMembers(5 + randomBelow(5), 12);
}

// Fills the tank completely, so neither trait nor talent has anything to add and the reward flag
// stays unset.
void KVExploreResolution::fuelDepot()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    // Must be read before the tank is filled, or the line would report 0.
    const int missing = ship->getFuelMax() - ship->getFuel();
    ship->setFuel(ship->getFuelMax());
    line("Our sweep turned up some signs of wreckage which lead us back to a half-buried and severely damaged scout "
         "ship. It went down with all hands, but we can still scavenge valuable materials and fuel from the crash "
         "site.",
         kResolveGood, kResolveItalic);
    line(panelText("We have siphoned %d Water Fuel from the unguarded depot. Our tanks are full.", missing),
         kResolveGood, kResolveItalic);
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(6));
}

// ---- Cards 25 on: finds and intel ----

void KVExploreResolution::artifactFind(int card)
{
    const char* text = nullptr;
    int quantity = 0;
    int lengthDie = 6;
    int faction = 50;
    int resource = 51;
    switch (card) {
    case 25:
        text = "We have uncovered a long abandoned Rideze spore hive. Once, the xeno bred and multiplied here. "
               "Multiple excavation sites allowed us to tap the lode.";
        // Before the component and the factors, cards 25 and 41 give 5 to 8, card 26 gives 7 to 16
        // and card 45 gives 7 to 14.
        quantity = rollDie(4) + 4;
        break;
    case 26:
        text = "We have uncovered a sprawling treasure trove of Rideze xeno artifacts. At one time, perhaps this "
               "entire planet was covered in their semi-organic habitat. Excavation to unearth the invaluable "
               "artifacts began without delay.";
        quantity = rollDie(10) + 6;
        lengthDie = 8;
        break;
    case 41:
        text = "we have uncovered the husk of a Duvori spore that once released a brood. With the Duvori long gone, it "
               "is a rich and safe mining site. Multiple excavation sites allowed us to tap the lode.";
        quantity = rollDie(4) + 4;
        faction = 51;
        resource = 61;
        break;
    default:
        text = "We have uncovered a Duvori spore that never released its brood. Some powerful environmental force "
               "killed the void-slugs before their brood awoke. Such a find is rare and highly valuable. Multiple "
               "excavation sites allowed us to tap the lode.";
        quantity = rollDie(8) + 6;
        faction = 51;
        resource = 61;
        break;
    }
    line(text, kResolveGood, kResolveItalic);
    m_card->setAmount(quantity);
    applyComponentBonus(m_card);
    // Set on every path through this method, because artifacts are multiplied by both factors.
    // Closing may then show the Scrounger and the Diggermind line.
    m_rewardApplied = true;
    m_richApplied = true;
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(lengthDie));
    deposit(factored(m_card->getAmount(), true, true), resource, faction);
    countScore(kArtifactScore);
    talentLine();
}

// Pays first and fights afterwards: the artifacts are in the stash before the ambush is prepared.
// Card 29 gives 10 to 16 and card 42 gives 5 to 10, before any factor.
void KVExploreResolution::guardedSpore(int card)
{
    const bool xeno = card == 29;
    line(xeno ? "Our expedition uncovered a still-living xeno spore, a veritable trove of Rideze Artifacts."
              : "Our expedition uncovered a Duvori spore, a living trove of Duvori Artifacts.",
         kResolveExplorer, kResolveRed);
    m_card->setAmount(xeno ? rollDie(7) + 9 : rollDie(6) + 4);
    applyComponentBonus(m_card);
    m_rewardApplied = true;
    m_richApplied = true;
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(6));
    deposit(factored(m_card->getAmount(), true, true), xeno ? 51 : 61, xeno ? 50 : 51);
    countScore(kArtifactScore);
    line(xeno ? "But where there are spores, there are xeno. We barely finished looting before our band was attacked "
                "by Rideze. Combat!"
              : "Before the mining expedition had completed its work, it became suddenly clear that the spore was "
                "still brooding as more void-slugs poured forth! Combat!",
         kResolveBattle, kResolveRed);
    // Arguments are the faction of the fight, the computer behaviour, the crew's kind, the crew's
    // faction and the level factor. An even 1.0 keeps the base level.
    if (xeno) {
        ambush(50, 4, 4, 50, 1.0f);
    } else {
        ambush(51, 10, 10, 51, 1.0f);
    }
    // A third score next to the two that ambush has counted.
    countScore(kXenoScore);
    talentLine();
}

// Card 38 is the deserted base and card 39 the supply base. Only the first uses the rich factor;
// the second has stronger enemies instead.
void KVExploreResolution::pirateCache(int card)
{
    const bool loot = card == 38;
    m_card->setAmount(rollHalfToFull(loot ? 16 : 20));
    applyComponentBonus(m_card);
    m_rewardApplied = true;
    m_richApplied = m_richApplied || loot;
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
    const int count = factored(m_card->getAmount(), true, loot);
    // The selector -1 draws evenly from the eight rare goods, whatever the planet.
    const int resource = rareResourceFor(-1, planetType());
    // Faction 50 goes with resource 51 alone, other goods have none. The row is written here
    // although its line follows after the ambush, so that the texts read in the order of the
    // story.
    stashRow(zoneId(), count, resource, resource == 51 ? 50 : 0);
    line(loot ? "We discovered a momentarily deserted pirate base."
              : "Our expedition discovered a well stocked Voveruzi supply base.",
         kResolveExplorer, kResolveWhite);
    line(panelText(loot ? "Breaking open their buried cargo containers revealed %s."
                        : "Rifling their stores, it is clear this base is being used to supply their raids. We "
                          "captured %s.",
                   resourceName(resource)),
         "icon_prop_icon_contact_utr.png", kResolveWhite);
    line(loot ? "As our expedition made to leave, returning pirates ambushed our band! Combat!"
              : "Before we are able to leave, the pirates in charge of the stashes spring their ambush! Combat!",
         kResolveBattle, kResolveRed);
    ambush(0, 2, 2, 0, loot ? 1.0f : 1.25f);
    line(panelText("As our combat team covers our retreat, we have deposited the %d units of %s in our own hidden "
                   "Stash.",
                   count, resourceName(resource)),
         resourceIcon(resource), kResolveGold);
    talentLine();
}

// Like the pirate cache but without a fight, with at least 5 more in length and with the goods
// chosen to suit the planet.
void KVExploreResolution::rareDiscovery()
{
    m_card->setAmount(rollHalfToFull(16));
    applyComponentBonus(m_card);
    m_rewardApplied = true;
    m_richApplied = true;
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4) + 4);
    const int count = factored(m_card->getAmount(), true, true);
    KVEMapZoneModel* zone = m_screen->getZoneDelegate()->getMapZone();
    // Passes the zone's type as selector. Without a zone it is 0, not -1, so the planet type still
    // decides and the even draw is not used.
    const int resource = rareResourceFor(zone != nullptr ? zone->getZoneType() : 0, planetType());
    // The drawn good may or may not be an artifact, so the score depends on the result and not on
    // the card.
    if (resource == 51) {
        countScore(kArtifactScore);
    }
    stashRow(zoneId(), count, resource, resource == 51 ? 50 : 0);
    line(panelText("We discovered %s in the wilderness.", resourceName(resource)), kResolveExplorer, kResolveWhite);
    line("With some extra time and effort, we have harvested the valuable rare trade goods.",
         "icon_prop_icon_contact_utr.png", kResolveWhite);
    line(panelText("We have deposited our %d units of %s in a Stash hidden on the surface of this world.", count,
                   resourceName(resource)),
         resourceIcon(resource), kResolveGold);
    talentLine();
}

// Three parcels, each rolled, improved and stored on its own, so the find can hold three different
// goods. Each also adds up to 4 to the mission's length.
void KVExploreResolution::smugglersCache()
{
    line("A local smuggler was clearly using this site as a clearing house stash to trade among local black markets. "
         "It is packed to the brim with a variety of resources, ready for the taking. Extraction began immediately.",
         kResolveGood, kResolveItalic);
    m_rewardApplied = true;
    m_richApplied = true;
    int total = 0;
    for (int parcel = 1; parcel <= 3; ++parcel) {
        // A fresh record per parcel keeps one parcel's bonus out of the next. It carries the
        // card's id because applyComponentBonus chooses its rule by that id; the component is
        // therefore consulted, and worn, up to three times.
        KVEExplorerResultModel* record = KVEExplorerResultModel::create();
        record->setId(m_card->getId());
        // The parcels start from 9 to 22, 11 to 28 and 13 to 30 units.
        record->setAmount(parcel == 1 ? rollDie(14) + 8 : parcel == 2 ? rollDie(18) + 10 : rollDie(18) + 12);
        applyComponentBonus(record);
        // The third parcel holds raw goods, and so it is the only one to use the rich factor.
        const int count = factored(record->getAmount(), true, parcel == 3);
        const int resource = parcel == 3 ? rawResourceFor(planetType()) : resolveRefinedResource();
        stashRow(zoneId(), count, resource, 0);
        line(panelText("We have looted %d units of %s.", count, resourceName(resource)), resourceIcon(resource),
             kResolveBody);
        total += count;
        m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
    }
    line(panelText("We have deposited %d units of cargo in a Stash hidden on the surface of this world.", total),
         kResolveStash, kResolveGold);
    talentLine();
}

// Places cargo in another zone. The amounts are stored as rolled, without the reward factors, so
// neither the reward flags nor the talent come into play.
void KVExploreResolution::remoteStash(int card)
{
    const bool offworld = card == 30;
    line(offworld ? "The remains of a forgotten surveying station contain intel about a stash on a remote system."
                  : "The remains of a forgotten surveyor's camp contained a survey record from remote mining "
                    "operations.",
         kResolveExplorer, kResolveItalic);
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(4));
    // The picker's search is bounded by the galaxy's widest jump; without a
    // zone there is no remote stash.
    auto* story = dynamic_cast<KVTurnStoryProcessor*>(m_turns);
    // The zone picker belongs to the story processor; if the turn object is of another class, no
    // zone is picked and the trail ends below.
    KVEMapZoneModel* remote = story != nullptr ? story->pickRandomZone(0, 9, 3, -1) : nullptr;
    // The added length stays even when the search fails, since it was set before.
    if (remote == nullptr || remote->getId() == -1) {
        line("The trail led nowhere we could reach: no stash could be located.", kResolveWarning, kResolveBody);
        return;
    }
    int total = 0;
    const int parcels = offworld ? 3 : 1;
    for (int parcel = 1; parcel <= parcels; ++parcel) {
        KVEExplorerResultModel* record = KVEExplorerResultModel::create();
        record->setId(m_card->getId());
        int resource = 0;
        // Card 31 has one parcel of 21 to 40 units. Card 30 has three, of 7 to 14, 9 to 16 and 15
        // to 28.
        if (!offworld) {
            record->setAmount(rollDie(20) + 20);
        } else if (parcel == 1) {
            record->setAmount(rollDie(8) + 6);
        } else if (parcel == 2) {
            record->setAmount(rollDie(8) + 8);
        } else {
            record->setAmount(rollDie(14) + 14);
        }
        // Card 30 holds refined goods in its first two parcels and raw goods in the third; the
        // single parcel of card 31 is raw.
        resource = offworld && parcel < 3 ? resolveRefinedResource() : rawResourceFor(planetType());
        applyComponentBonus(record);
        stashRow(remote->getId(), record->getAmount(), resource, 0);
        line(panelText(offworld ? "The intel record indicates there are %d units of %s in the stash."
                                : "The survey record indicates there are %d units of %s easily mined from the "
                                  "surface.",
                       record->getAmount(), resourceName(resource)),
             resourceIcon(resource), kResolveBody);
        total += record->getAmount();
    }
    line(panelText("We have uncovered the location of a hidden Stash on %s containing %d units of cargo. We can "
                   "check our Stash List under Cargo to set a waypoint to this destination.",
                   remote->getName().c_str(), total),
         kResolveStash, kResolveGold);
}

// The science counterpart of intelFind. It uses value 9 instead of value 8, because the component
// bonus writes to that field for cards 49 and 50.
void KVExploreResolution::scientificIntel(int card)
{
    const bool traces = card == 49;
    // Gives 1 to 5 or 5 to 12 before the factor. It has to be set before the component is applied
    // and is read back below for the record.
    m_card->setValue9(resolveTimes(traces ? rollDie(5) : rollDie(8) + 4, m_reward));
    applyComponentBonus(m_card);
    KVEMapPlanetModel* planet = m_screen->getZoneDelegate()->getMapPlanet();
    KVEGameRecordModel* record = KVEGameRecordModel::create();
    // The record is tied to faction 50 and to no conflict, with planet 0 if the zone has none.
    record->setFactionId(50);
    record->setPlanetId(planet != nullptr ? planet->getId() : 0);
    record->setConflictId(0);
    record->setRecordCount(m_card->getValue9());
    record->setTurnCreated(turn());
    record->setId(gamedb::insertGameRecord(*m_db, record));
    m_rewardApplied = true;
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(traces ? 2 : 4));
    line(traces ? "Our field instruments were only able to record and recover so much from the long-dead xenoform, "
                  "but the data may be used to certain faction scientists."
                : "Whoever once occupied the abandoned lab was working on some deep research project. We've extracted "
                  "what we can from the wreckage and believe it may be used to certain faction scientists.",
         kResolveGood, kResolveItalic);
    line(panelText("We have gained %d Scientific Intel.", record->getRecordCount()), "icon_prop_intel_science.png",
         kResolveItalic);
    talentLine();
}

// ---- Cards 25 on: the crew, the ship and the story ----

void KVExploreResolution::experienceCard(int card)
{
    m_turns->driftCrewTrait(nullptr, kExploreActionType, true);
    const int rating = std::abs(m_card->getNumber());
    // Card 27 reaches many members and card 47 at most 12. With a rating of 4, card 27 makes 15 to
    // 29 picks, while card 47 rolls a 19-sided die and cuts the result to 12. The amount for each
    // is rolled afterwards, with the higher maximum on card 47.
    const int picks = card == 27 ? 10 + rating + rollDie(15) : std::min(rollDie(rating + 15), 12);
    const int total = m_turns->gainCrewExperience(rollHalfToFull(card == 27 ? 24 : 72), picks);
    m_card->setRunningAmount(m_card->getRunningAmount() + rollDie(6));
    line(panelText(card == 27 ? "An unexpected revelation in the wilderness has increased the crew's acumen. %d "
                                "Experience has been gained among %d crew members."
                              : "A deep spiritual awakening shakes the crew to the core. %d Experience has been "
                                "gained among %d crew members.",
                   total, picks),
         "icon_prop_xp.png", kResolveItalic);
}

// The money is paid as rolled, without factor or talent, and saved at once; closing later saves
// the same game data with the new turn.
void KVExploreResolution::pirateTreasure()
{
    const int credits = rollHalfToFull(8000);
    KV2GameDataModel* data = m_screen->getGameData();
    data->addMoney(credits);
    m_db->updateGameData(data);
    line("We discovered a seemingly deserted pirate base.", kResolveExplorer, kResolveWhite);
    line(panelText("Deserted or not, their treasure trove contained %s.", formatMoney(credits)), "icon_prop_credits.png",
         kResolveWhite);
    line("As our expedition made to leave, returning pirates ambushed our band! Combat!", kResolveBattle, kResolveRed);
    ambush(0, 2, 2, 0, 1.0f);
}

// The two cards differ in their text alone: both prepare the same fight and count the same three
// scores, two of them inside ambush.
void KVExploreResolution::duvoriAmbush(int card)
{
    line(card == 43 ? "The head-splitting whine of the Duvori is the only warning a few seconds before the Duvori "
                      "burst from below and attack our exploration band! Combat!"
                    : "A roiling mass of Duvori xeno rise from below and attack our exploration band! Combat!",
         kResolveBattle, kResolveRed);
    ambush(51, 10, 10, 51, 1.0f);
    countScore(kXenoScore);
}

// Reads one of two gear groups by coin flip, keeps what suits the stage of the game and picks one
// piece at random. It adds nothing to the mission's length.
void KVExploreResolution::gearRecovery()
{
    line("The mouldering wreck of a scout ship that went down in this wilderness provides an exciting find.",
         kResolveGood, kResolveItalic);
    sg::SGArray* candidates = m_data != nullptr ? m_data->readGearsByGroup(coinFlip() ? 100 : 101) : nullptr;
    const int now = turn();
    // Level 1 up to turn 1200, level 2 up to turn 5200, level 3 after that.
    const int highest = now > 5200 ? 3 : now > 1200 ? 2 : 1;
    sg::SGArray* kept = sg::SGArray::create();
    for (unsigned i = 0; candidates != nullptr && i < candidates->count(); ++i) {
        auto* gear = dynamic_cast<KVEGearModel*>(candidates->objectAtIndex(i));
        if (gear != nullptr && gear->getLevel() <= highest) {
            kept->addObject(gear);
        }
    }
    // Covers a missing list as well as one without suitable gear. Returning here keeps the random
    // pick away from an empty array.
    if (kept->count() == 0) {
        sg::SGLog("The wreck's gear group holds no gear up to level %d: nothing was recovered", highest);
        line("The wreck had been picked clean long ago.", kResolveWarning, kResolveBody);
        return;
    }
    // A pick from a list, like every element the cards take from one, is the
    // engine's draw, not the game's.
    auto* gear = static_cast<KVEGearModel*>(kept->randomObject());
    line(panelText("We have recovered a Level %d piece of specialist gear, a %s.", gear->getLevel(),
                   gear->getGearName().c_str()),
         "icon_prop_trait.png", kResolveItalic);
    KVEGameGearModel* owned = KVEGameGearModel::create();
    owned->setItemId(gear->getId());
    owned->setItemQty(1);
    // Character 0 leaves the gear in the inventory without a wearer, as the line below tells the
    // player.
    owned->setGameCharacterId(0);
    owned->setOptionId(0);
    m_db->insertGameGear(owned);
    line("Our new find has been added to our inventory and can be equipped any officer or the captain.", kResolveStash,
         kResolveGold);
}

// Mends the hull and up to two components. The repair is not multiplied by the reward factor, so
// no talent line follows.
void KVExploreResolution::shipRepairs()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    // The repair is made of two rolls over half the missing hull. With 41 missing, half is 20 and
    // the two together stay within 40; the hull is capped at its maximum as well.
    const int half = (ship->getHullMax() - ship->getHull()) / 2;
    // One statement per roll: their order is part of the rule.
    const int halfRepair = rollHalfToFull(half);
    const int hullRepair = halfRepair + rollDie(half);
    ship->setHull(std::min(ship->getHullMax(), ship->getHull() + hullRepair));
    line(panelText("Repaired %d hull damage on %s.", hullRepair, ship->getDisplayName().c_str()), kResolveGood,
         kResolveItalic);
    const int percent = rollHalfToFull(50) + 10;
    int repaired = 0;
    int total = 0;
    if (sg::SGArray* compartments = m_figure->getCompartments()) {
        // Ends after two repaired compartments, not after two examined ones, since undamaged
        // entries are skipped without being counted.
        for (unsigned i = 0; i < compartments->count() && repaired < 2; ++i) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            if (c == nullptr || c->getComponentDamage() <= 0) {
                continue;
            }
            // Both compartments get the full percentage; it is not used up by the first. The
            // returned amounts are summed for the closing line.
            const int used = c->repairDamage(percent);
            gamedb::updateShipDeckCompartmentDamage(*m_db, c->getId(), c->getComponentDamage());
            ++repaired;
            total += used;
            line(panelText("Repaired %d damage on %s.", used, c->getComponentName().c_str()), kResolveGood,
                 kResolveItalic);
        }
    }
    line("Our expedition discovered remnants of a recently abandoned landing pad. Perhaps pirates, smugglers or the "
         "Radev recently had a base hidden here. Whoever they were, we were able to recover valuable supplies for "
         "repair.",
         kResolveGood, kResolveItalic);
    line(panelText("We have scavenged parts that have allowed us to repair %d of our ship's components by %d%%.",
                   repaired, total),
         "icon_prop_repair.png", kResolveGold);
    if (hullRepair > 0) {
        line(panelText("Our ship's hull has been repaired by %d.", hullRepair), "icon_prop_repair.png", kResolveGold);
    }
    m_card->setRunningCount(m_card->getRunningCount() + rollDie(16));
}

// The call returns how many members were healed. Its two figures belong with the text, which
// promises up to 20.
void KVExploreResolution::scrappyHealing()
{
    const int healed = m_turns->healCrewMembers(10, 20, true);
    line("Our expedition stumbled upon a particularly valuable patch of local flora. Employing some foraging skill and "
         "medical arts, the bounty has been turned into a healing remedy.",
         kResolveGood, kResolveItalic);
    line(panelText("%d crew have recovered up to 20 HP.", healed), "icon_prop_health.png", kResolveGold);
}

// Starts a story mission that can exist once: if state 4201 is already recorded, the card ends
// with the mirage line.
void KVExploreResolution::xenoRuins()
{
    KVEGameStateModel* told = m_db->readGameState(4201);
    if (told != nullptr && told->getId() != -1) {
        line("It was a mirage, it was nothing.", "icon_prop_icon_contact_story.png", kResolveWhite);
        return;
    }
    line("Our expedition scouts have located a large dig site which is occupied by a pirate band.",
         "icon_contact_mission.png", kResolveBlue);
    line("The pirates have uncovered a sprawling xeno ruin and are digging there.", "icon_prop_xeno.png", kResolveBlue);
    KVEMapZoneModel* zone = m_screen->getZoneDelegate()->getMapZone();
    line(panelText("A new story mission 'Pirate Dig' has been added here in the %s. If we wish to interrupt, attack "
                   "or parlay with the Pirates, we should continue that mission.",
                   zone != nullptr ? zone->getName().c_str() : ""),
         "icon_prop_icon_contact_story.png", kResolveWhite);
    auto* story = dynamic_cast<KVTurnStoryProcessor*>(m_turns);
    auto* source = dynamic_cast<KVMissionSource*>(m_screen->getZoneDelegate());
    // The factory needs the story processor's host. If the turn object is not one, there is no
    // factory, the mission id stays -1 and the failure is logged below.
    KVMissionFactory* factory = story != nullptr ? KVMissionFactory::create(source, -1, KVMissionFactory::kKindTemplate,
                                                                            4200, &story->storyHost())
                                                 : nullptr;
    const int missionId = factory != nullptr ? factory->generateMission() : -1;
    // This is no exception, so the card stays valid and its time is still spent, but no mission is
    // accepted and no block is left pending.
    if (missionId == -1) {
        sg::SGLog("The xeno ruins' story mission could not be made");
        return;
    }
    // The mission must be generated first, as both updates work on its id. The block set
    // afterwards carries the same number as the state tested at the start.
    gamedb::updateGameMissionAcceptState(*m_db, missionId, 0);
    gamedb::updateGameMissionStepAccepted(*m_db, missionId);
    m_screen->setPendingBlockId(4201);
}

// A harsher form of the lost card: two trait drifts instead of one, more time and a larger loss of
// spirit.
void KVExploreResolution::timeDilation()
{
    m_turns->driftCrewTrait(nullptr, kExploreActionType, false);
    m_turns->driftCrewTrait(nullptr, kExploreActionType, false);
    line("Sucked into some ancient rift, what seemed like hours inside the cavern passed as weeks above ground. Away "
         "team members who returned have nightmares and claim to possess memories that are not their own.",
         kResolveWarning, kResolveItalic);
    // The 1 is added before multiplying, so the least is 24. Danger 3 adds 24, 36 or 48.
    m_card->setRunningAmount(m_card->getRunningAmount() + 12 * (rollDie(dangerRating()) + 1));
    line("Members of the crew are horribly demoralized.", kResolveWarning, kResolveRed);
    m_turns->lowerSpiritOfCrewMembers(10 + randomBelow(10), 24);
}

void KVExploreResolution::vidudRevelations()
{
    if (sg::SGDictionary* crew = m_figure->getCrew()) {
        // The members are gathered first and raised afterwards, so nothing that raising spirit
        // does can disturb the walk through the dictionary.
        std::vector<KVEGameCharacterModel*> members;
        for (sg::SGDictElement* e = crew->firstElement(); e != nullptr; e = e->next()) {
            if (auto* m = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
                members.push_back(m);
            }
        }
        for (KVEGameCharacterModel* m : members) {
            // Adds exactly what is missing from the maximum, which is 0 for a member already
            // there.
            m_turns->raiseCrewSpirit(m->getGameCharacterId(), m->getMaxSpirit() - m->getSpirit(), false);
        }
    }
    line("A deserted settlement on the world's surface has shown itself to be an ancient Vidud shrine, and a sacred "
         "place for Velmorrans.",
         kResolveGood, kResolveItalic);
    line("All crew Morale restored to maximum.", kResolveGood, kResolveItalic);
    // Three separate tries; a line appears for each one that reports a change, so the player may
    // see none to three.
    for (int i = 0; i < 3; ++i) {
        if (m_turns->driftCrewTrait(nullptr, kExploreActionType, true)) {
            line("A member of the crew has gained an unknown Trait.", "icon_prop_trait.png", kResolveBlue);
        }
    }
}
