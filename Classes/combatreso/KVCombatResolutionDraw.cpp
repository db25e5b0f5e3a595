/*
 * Settles a ship fight that ended with both ships parting, and shows the outcome. On opening, init
 * loads the enemy and the conflicts, then works through a fixed chain inside one savepoint: talent
 * escape, parting, scores, crew reaction, outcome block test, galaxy update and the mark that it
 * is all done. The steps talk to each other through the pending row's resAltTypeId, the
 * talentEscape flag and enemyFactionRank, so their order matters. Each step tells its lines into
 * resultLines, which the orders table shows under Continue. Leaving by any route goes through
 * finishCombat, and the report tabs only read what was loaded.
 */
#include "combatreso/KVCombatResolutionDraw.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatResoRules.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVKindIcons.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "menus/SGMenuItemSprite.h"

namespace {

// This number and kDrawSkipVoidTalent serve twice: as the draw kind that says a talent ended the
// fight, and as the talent type looked for among the crew's ready talents.
constexpr int kDrawHandshakeTalent = 373;
constexpr int kDrawHandshakeAction = 103;
constexpr int kDrawSkipVoidTalent = 215;
constexpr int kDrawSkipVoidAction = 70;
constexpr int kDrawHideIdentityAction = 64;
constexpr int kDrawTraitAction = 86;
constexpr int kDrawPeacemaker = 45;
constexpr int kDrawMerciless = 78;
constexpr int kDrawHyperwarpDrive = 9;
constexpr int kDrawAllianceConflict = 5;
constexpr const char* kDrawSubHeaderFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kDrawConflictFont = "fonts/kv2_body_yellow.fnt";

using combatreso::resoText;

// Asked of faction ids and of the enemy's AI type alike; both use 50 and 51 for the xeno.
bool drawIsXeno(int value) { return value == 50 || value == 51; }

}  // namespace

KVCombatResolutionDraw* KVCombatResolutionDraw::create(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId)
{
    return combatreso::create<KVCombatResolutionDraw>(delegate, mapHost, resTypeId);
}

void KVCombatResolutionDraw::registerCombatScreen()
{
    combatreso::registerScreen<KVCombatResolutionDraw>(KVCombatScreen::ShipDraw);
}

// The three objects were retained by their setters. Those never set are still null, which the
// release macro skips.
KVCombatResolutionDraw::~KVCombatResolutionDraw()
{
    SG_SAFE_RELEASE(resultLines);
    SG_SAFE_RELEASE(captainConflict);
    SG_SAFE_RELEASE(quadrantConflict);
}

void KVCombatResolutionDraw::setCaptainConflict(KVEGameConflictModel* conflict)
{
    // Retaining first keeps the conflict alive when the one already held is set again. The other
    // two setters follow the same order.
    SG_SAFE_RETAIN(conflict);
    SG_SAFE_RELEASE(captainConflict);
    captainConflict = conflict;
}

void KVCombatResolutionDraw::setQuadrantConflict(KVEGameConflictModel* conflict)
{
    SG_SAFE_RETAIN(conflict);
    SG_SAFE_RELEASE(quadrantConflict);
    quadrantConflict = conflict;
}

bool KVCombatResolutionDraw::init(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId)
{
    if (!initResultScreen(delegate, mapHost, "qv_event_shipcom_draw", resTypeId)) {
        return false;
    }
    setResultLines(sg::SGArray::create());
    // Has to come before the consequences: they read the enemy's faction rank, and the politics
    // tab later reads the conflicts found here.
    setUpCombatants();
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    alreadySettled = consequencesAlreadyWritten();
    {
        // The parting's consequences and their mark go in together, so that
        // a reopened screen writes nothing twice.
        KVESavepoint savepoint(*db->getDb(), "draw_consequences");
        // An id above 0 ties the fight to a mission step. Parting without a victory counts as
        // losing that step.
        if (row->getMissionStepId() > 0) {
            markMissionStepLost();
        }
        addTab(1, "Give Orders", "In the emptiness of space, only you know your mind", "btn_tab_orders");
        addTab(4, "Combat Log", "Battle report of the last 30 actions", "btn_tab_combatlog");
        addTab(2, "Ship Report", "Tactical Readout Ready!", "btn_tab_shipreport");
        addTab(3, "Rumors and Conflicts", "Political events and rumored happenings may effect your decision",
               "btn_tab_politics");
        // The title is chosen from the draw kind as the fight recorded it. Both branches below may
        // replace that kind, so asking later could give a different title.
        titleText = drawTitle(row->getResAltTypeId());
        initCommandList(titleText);
        if (alreadySettled) {
            // The talent escapes put the follow-up kind on the row as they run. They do not run
            // for a settled fight, so the same mapping is made here and the narrative comes out as
            // it did the first time.
            row->setResAltTypeId(drawKindAfterTalent(row->getResAltTypeId()));
            retellResultLines(resultLines,
                              "The consequences of this encounter were recorded when it was first reported.",
                              "clist_result_reploss.png");
        } else {
            // Must run before the parting. It sets talentEscape, which withholds experience
            // further down, and it replaces the draw kind that the neutral and friendly outcomes
            // choose their lines by.
            runTalentEscape(row->getResAltTypeId());
            KVEGameShipModel* ours = playerShip()->getShip();
            // We count as flying their colours when our ship has the enemy's faction and our
            // reputation there is above -10: at -9 we still do, at -10 no longer.
            const bool theirColours = enemyFactionRank != nullptr &&
                                      ours->getFactionId() == enemyFactionRank->getFactionId() &&
                                      enemyFactionRank->getRep() > -10;
            switch (drawPartingFor(row->getHostilityIndex(), row->getAiType(), theirColours)) {
            case KVDrawParting::Neutral: addNeutralOutcome(); break;
            case KVDrawParting::Hostile: addHostileOutcome(); break;
            case KVDrawParting::Alliance: addAllianceOutcome(); break;
            case KVDrawParting::Friendly: addFriendlyOutcome(); break;
            case KVDrawParting::None: break;
            }
            raiseScore(16);
            // A parting from the xeno raises a second score on top of the one for any draw.
            if (enemyFactionRank != nullptr && drawIsXeno(enemyFactionRank->getFactionId())) {
                raiseScore(41);
            }
            reactToDraw();
        }
        // The draw's block is tested on the galaxy as the fight left it; the
        // galaxy moves on after.
        if (!outcomeBlockPlayed() && outcomeBlockQualifies(row->getDrawBlockId())) {
            setOutcomeBlockReady(true);
            showPanels(false);
        }
        if (!alreadySettled) {
            if (KVTurnProcessor* processor = turns()) {
                processor->updateGalaxy();
            }
            // Written last but still inside the savepoint, so the mark cannot stand without the
            // consequences, nor they without it.
            markConsequencesWritten();
        }
        savepoint.release();
    }
    // The lines told in the step have joined the list now that it stands.
    buildOptionList();
    return true;
}

// Gathers what the later steps and the politics tab need about the two sides. A missing captain or
// quadrant counts as faction 0.
void KVCombatResolutionDraw::setUpCombatants()
{
    loadEnemyShip();
    KVRegionMap* map = getRegionMap();
    KVEGameCharacterModel* captain = playerShip()->getCaptain();
    const int captainFaction = captain != nullptr ? captain->getFactionId() : 0;
    const int enemyFaction = enemyFactionId();
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    const int quadrantFaction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    CCGGameDb* db = getGameDb();
    setCaptainConflict(gamedb::readGameConflictBetween(*db, captainFaction, enemyFaction));
    if (captainFaction == quadrantFaction) {
        // When the captain shares the quadrant's faction, the second lookup would only repeat the
        // first. A blank conflict takes its place, and the conflict report explains the shared
        // faction instead.
        setQuadrantConflict(KVEGameConflictModel::create());
    } else {
        setQuadrantConflict(gamedb::readGameConflictBetween(*db, quadrantFaction, enemyFaction));
    }
}

void KVCombatResolutionDraw::setResultLines(sg::SGArray* lines)
{
    SG_SAFE_RETAIN(lines);
    SG_SAFE_RELEASE(resultLines);
    resultLines = lines;
}

void KVCombatResolutionDraw::addLine(const std::string& title, const std::string& text, const std::string& icon)
{
    // Lines told while init's step is open join the list only once the step stands, so nothing in
    // between may count on finding them in resultLines.
    tellResultLine(resultLines, resultLine(title, text, icon));
}

// Professions are named for AI types 1 to 51. Anything outside, such as 0 or 52, gives the
// fallback word, so the result is never null and can go straight into a text.
const char* KVCombatResolutionDraw::professionWord()
{
    const int ai = pending()->getAiType();
    return ai >= 1 && ai <= 51 ? professionName(ai) : "ERROR";
}

// The line reports what the processor says was gained, not the amount asked for. The format must
// hold exactly one %d. With onlyWhenGained set, a gain of 0 stays silent; without it the line is
// told even then, also when there is no turn processor.
void KVCombatResolutionDraw::crewExperience(int amount, int awards, const char* format, bool onlyWhenGained)
{
    KVTurnProcessor* processor = turns();
    const int gained = processor != nullptr ? processor->gainCrewExperience(amount, awards) : 0;
    if (onlyWhenGained && gained <= 0) {
        return;
    }
    addLine("Crew Experience", resoText(format, gained), "clist_result_gainxp.png");
}

// ---- Talent escapes ------------------------------------------------------------------

void KVCombatResolutionDraw::runTalentEscape(int drawKind)
{
    if (drawKind == kDrawHandshakeTalent) {
        setTalentEscape(true);
        dubiousHandshake();
    } else if (drawKind == kDrawSkipVoidTalent) {
        setTalentEscape(true);
        skipOffTheVoid();
    }
}

// The greeting always ends the fight; the roll only decides whether a rumor comes with it. Exactly
// one line is told on either path, provided the talent is ready.
void KVCombatResolutionDraw::dubiousHandshake()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    const int turn = getGameData()->getTurn();
    sg::SGArray* ready =
        gamedb::readShipTalentsRandomByAction(*db, turn, kDrawHandshakeAction, own->getShip()->getId());
    KVETalentModel* talent = nullptr;
    // The query returns ready talents for the whole action, so the list is searched for the right
    // type. The loop runs to its end, which makes the last match the one used.
    for (unsigned i = 0; ready != nullptr && i < ready->count(); ++i) {
        auto* candidate = dynamic_cast<KVETalentModel*>(ready->objectAtIndex(i));
        if (candidate != nullptr && candidate->getTalentType() == kDrawHandshakeTalent) {
            talent = candidate;
        }
    }
    if (talent == nullptr) {
        return;
    }
    // Marked as used before the roll, so a greeting that brings no rumor costs the talent as well.
    gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
    KVEGameCharacterModel* owner = own->getCrewMember(talent->getGameCharacterId());
    const int skill = owner != nullptr ? owner->getSkillForTalent(talent) : 0;
    const int roll = randomBelow(100) + 1;
    bool learned = false;
    // The roll runs from 1 to 100 and must stay below skill plus 30. With skill 40 the rolls 1 to
    // 69 succeed; with skill 0, 1 to 29; from skill 71 on, every roll does.
    if (roll < skill + 30) {
        KVEGenericTableItem* rumor = learnRumor();
        // A good roll can still find nothing to learn: no rumor at all, or one whose third value
        // is -1. Both fall through to the line that says no rumor was learned.
        if (rumor != nullptr && rumor->getValue3() != -1) {
            learned = true;
            addLine(resoText("Dubious Handshake and %s", rumor->getBody().c_str()),
                    resoText("%s executes a cunning greeting between criminals and the exchange of information has "
                             "revealed a new Rumor: %s.",
                             owner != nullptr ? owner->getDisplayName().c_str() : "", rumor->getTitle().c_str()),
                    "talent_smuggler_dubious_nod");
            // The log entry is made from the rumor, then credited to the crew member whose talent
            // brought it, with the talent's own icon.
            KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(turn, rumor);
            entry->setCharacterId(talent->getGameCharacterId());
            entry->setIconName(talent->getButtonImageName());
            // The rumour keeps its own line; the talent is told under it.
            entry->setHeadline(resoText("Learned Rumor by Talent: %s", talent->getTalentName().c_str()));
            if (KVTurnProcessor* processor = turns()) {
                processor->postShipsLogEntry(entry, true);
            }
        }
    }
    if (!learned) {
        addLine("Dubious Handshake",
                "A cunning greeting between criminals has eased tensions and both ships have continued. No Rumor was "
                "learned.",
                "talent_smuggler_dubious_nod");
    }
    // From here on the row carries the follow-up kind, which the parting's lines and the narrative
    // above the orders are chosen by.
    pending()->setResAltTypeId(drawKindAfterTalent(kDrawHandshakeTalent));
}

// The escape succeeds whatever the state of the ship; skill only softens its price, paid in drive
// damage and fuel.
void KVCombatResolutionDraw::skipOffTheVoid()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    const int turn = getGameData()->getTurn();
    sg::SGArray* ready = gamedb::readShipTalentsRandomByAction(*db, turn, kDrawSkipVoidAction, own->getShip()->getId());
    KVETalentModel* talent = nullptr;
    for (unsigned i = 0; ready != nullptr && i < ready->count(); ++i) {
        auto* candidate = dynamic_cast<KVETalentModel*>(ready->objectAtIndex(i));
        if (candidate != nullptr && candidate->getTalentType() == kDrawSkipVoidTalent) {
            talent = candidate;
        }
    }
    // Skill 10 stands in when the talent or its owner cannot be found, so the price can still be
    // worked out.
    int skill = 10;
    if (talent != nullptr) {
        KVEGameCharacterModel* owner = own->getCrewMember(talent->getGameCharacterId());
        skill = owner != nullptr ? owner->getSkillForTalent(talent) : 10;
    }
    // A better skill roll lowers the damage, but never below 30. A roll of 8 gives 52; a roll of
    // 40 would give 20 and is held at 30.
    const int damage = std::max(30, 60 - rollHalfToFull(skill));
    sg::SGArray* compartments = own->getCompartments();
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        // Only the first Hyperwarp Drive takes the damage, and the loop ends there. Its total is
        // capped at 100, so a drive at 80 hit for 52 ends at 100.
        if (compartment == nullptr || compartment->getComponentType() != kDrawHyperwarpDrive) {
            continue;
        }
        compartment->setComponentDamage(std::min(100, compartment->getComponentDamage() + damage));
        gamedb::updateShipDeckCompartmentDamage(*db, compartment->getId(), compartment->getComponentDamage());
        break;
    }
    KVEGameShipModel* ours = own->getShip();
    KVEShipComponentModel* summary = own->getShipSummary();
    // The escape burns the jump cost, at least 5, but no more than the tank holds. With a cost of
    // 3 and 20 fuel it burns 5; with a cost of 8 and 6 fuel it burns 6. An empty tank burns 0 and
    // does not stop the escape.
    int burned = std::max(5, summary != nullptr ? summary->getJumpCost() : 0);
    burned = std::min(burned, std::max(0, ours->getFuel()));
    ours->setFuel(std::max(0, ours->getFuel() - burned));
    // Saves the lowered fuel; the drive's damage was saved on its own compartment row above.
    gamedb::updateGameShipCombat(*db, ours);
    addLine("Skip Off the Void",
            resoText("Our Hyperwarp Drive suffered %d%% damage and burned %d Fuel to escape.", damage, burned),
            "talent_nav_skipvoid");
    pending()->setResAltTypeId(drawKindAfterTalent(kDrawSkipVoidTalent));
}

// ---- Partings ------------------------------------------------------------------------

void KVCombatResolutionDraw::addNeutralOutcome()
{
    KVEGameCombatPendingModel* row = pending();
    const char* faction = factionName(enemyFactionId());
    const char* profession = professionWord();
    const std::string ourName = playerShip()->getShip()->getDisplayName();
    switch (row->getResAltTypeId()) {
    case 9:
        addLine("Mutual Withdraw",
                resoText("Our %s and the %s %s are leaving the area.", ourName.c_str(), faction, profession),
                "clist_result_success.png");
        break;
    case 12:
        addLine("Friendly Acknowledgment",
                resoText("Our %s and the %s %s leave the area after an exchange of valuable intel.", ourName.c_str(),
                         faction, profession),
                "clist_result_success.png");
        break;
    case 8:
        addLine("Enemy Escaped", resoText("The %s %s has fled the area.", faction, profession),
                "clist_result_warning.png");
        break;
    case 7:
        addLine("Escaped Battle", resoText("We have escaped from the %s %s.", faction, profession),
                "clist_result_success.png");
        break;
    // Other kinds have no line of their own, but the experience below is still given.
    default: break;
    }
    // The crew learn from the fight itself, 4 to 6 points; an escape by talent gives none.
    if (!talentEscape) {
        crewExperience(randomBelow(3) + 4, 5, "The crew gained %d experience points.", false);
    }
}

void KVCombatResolutionDraw::addHostileOutcome() { hostileParting(false); }

void KVCombatResolutionDraw::addAllianceOutcome() { hostileParting(true); }

// Shared by the hostile and the alliance parting. Both cost reputation with the enemy's faction
// unless a talent hides who we are; an alliance passes the full loss on to the allied factions too
// and gives more experience.
void KVCombatResolutionDraw::hostileParting(bool alliance)
{
    KVEGameCombatPendingModel* row = pending();
    const int ai = row->getAiType();
    const int faction = enemyFactionId();
    // The xeno, AI type 3 and ships without a faction hold no grudge. Leaving here also skips the
    // experience at the end.
    if (drawIsXeno(ai) || ai == 3 || faction == 0) {
        return;
    }
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    const int turn = getGameData()->getTurn();
    const int loss = randomBelow(6) + 1;
    bool talentFound = false;
    // The loss is 1 to 6 points. A loss of 1 does not call on the talent and is simply taken.
    if (loss > 1) {
        KVETalentModel* talent =
            gamedb::readShipTalentRandomByAction(*db, turn, kDrawHideIdentityAction, own->getShip()->getId());
        if (talent != nullptr && talent->getId() != -1) {
            // Finding the talent is enough to skip the full loss below, and with it the loss with
            // the allies. A talent with a result type other than 1 therefore avoids the loss
            // altogether.
            talentFound = true;
            KVEGameCharacterModel* owner = own->getCrewMember(talent->getGameCharacterId());
            // Against an alliance the talent is used up in any case. Otherwise it is used up only
            // once it has prevented at least one point.
            bool cooldown = alliance;
            if (talent->getResultType() == 1) {
                const int skill = owner != nullptr ? owner->getSkillForTalent(talent) : 0;
                // The loss is divided into a prevented part and a rest, and only the rest is
                // taken. If a loss of 5 splits into 3 and 2, we lose 2 and the line speaks of the
                // 3 prevented.
                const KVRepLossSplit split = splitHiddenIdentityLoss(loss, skill);
                loseReputation(enemyFactionRank, split.rest, true);
                if (split.prevented > 0) {
                    addLine(talent->getTalentName(),
                            resoText("%s's Talent %s prevented identification and %d Reputation loss.",
                                     owner != nullptr ? owner->getDisplayName().c_str() : "",
                                     talent->getTalentName().c_str(), split.prevented),
                            talent->getPngPath());
                    cooldown = true;
                }
            }
            if (cooldown) {
                gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
            }
        }
    }
    if (!talentFound) {
        loseReputation(enemyFactionRank, loss, true);
        if (alliance) {
            sg::SGArray* alliances =
                gamedb::readGameConflicts(*db, enemyFactionRank->getFactionId(), kDrawAllianceConflict);
            for (unsigned i = 0; alliances != nullptr && i < alliances->count(); ++i) {
                auto* conflict = dynamic_cast<KVEGameConflictModel*>(alliances->objectAtIndex(i));
                if (conflict == nullptr) {
                    continue;
                }
                // A conflict joins two factions, so the ally is whichever one is not the enemy's.
                KVECharacterRankModel* ally =
                    getRegionMap()->getCharacterRank(conflict->getOtherFaction(enemyFactionRank->getFactionId()));
                addLine("Conflict Reputation Lost",
                        resoText("Lost %d Reputation with %s from Alliance", loss, factionName(ally->getFactionId())),
                        "clist_result_reploss.png");
                // The line above has already named the amount, so this call stays quiet about the
                // points. It still reports a rank, permit or edict lost through them.
                loseReputation(ally, loss, false);
            }
        }
    }
    if (!talentEscape) {
        // Turns past the tenth teach nothing more. After 14 turns the roll is made on 15 against
        // an alliance and on 12 otherwise; after 3 turns, on 8 and 5.
        const int fought = std::min(row->getCombatTurn(), 10);
        if (alliance) {
            crewExperience(rollHalfToFull(fought + 5), 4, "Crew gained %d experience points.", false);
        } else {
            crewExperience(rollHalfToFull(fought + 2), 5, "The crew gained %d experience points.", false);
        }
    }
}

// Only draw kind 12, the friendly acknowledgment, brings the reputation gains. Other kinds are
// told and rewarded as a neutral parting, and the xeno and AI type 3 get neither.
void KVCombatResolutionDraw::addFriendlyOutcome()
{
    KVEGameCombatPendingModel* row = pending();
    const int ai = row->getAiType();
    if (drawIsXeno(ai) || ai == 3) {
        return;
    }
    if (row->getResAltTypeId() != 12) {
        addNeutralOutcome();
        return;
    }
    if (KVTurnProcessor* processor = turns()) {
        processor->shiftLandingInterruptTurn(-6);
    }
    crewExperience(randomBelow(3) + 4, 5, "Crew gained %d experience points.", true);
    const int faction = enemyFactionId();
    // Without a faction or a rank there is nobody to gain standing with; the experience above is
    // kept.
    if (faction == 0 || enemyFactionRank == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    // A gain of 1 to 4 points, raised on the rank the screen holds and then saved, so the standing
    // report shows the new value at once.
    const int gain = randomBelow(4) + 1;
    enemyFactionRank->setRep(enemyFactionRank->getRep() + gain);
    gamedb::updateCharacterRank(*db, enemyFactionRank);
    addLine("Reputation Gained",
            resoText("A friendly acknowledgment has passed between the %s %s and our ship. We are both traveling "
                     "under good terms. \nWe have gained %d Reputation with %s.",
                     factionName(faction), professionWord(), gain, factionName(faction)),
            "clist_result_repgain.png");
    // Goodwill toward this faction spreads to those it has conflicts with. The conflict type and
    // the enemy's AI type decide the direction, and each conflict rolls its own amount.
    sg::SGArray* conflicts = gamedb::readGameConflictsByFaction(*db, enemyFactionRank->getFactionId());
    for (unsigned i = 0; conflicts != nullptr && i < conflicts->count(); ++i) {
        auto* conflict = dynamic_cast<KVEGameConflictModel*>(conflicts->objectAtIndex(i));
        if (conflict == nullptr) {
            continue;
        }
        // Only the sign counts: below 0 we lose with the other faction, above 0 we gain, and at 0
        // the conflict is passed over.
        const int effect = friendlyConflictEffect(conflict->getConflictType(), ai);
        if (effect == 0) {
            continue;
        }
        KVECharacterRankModel* other =
            getRegionMap()->getCharacterRank(conflict->getOtherFaction(enemyFactionRank->getFactionId()));
        // The amount is 0, 1 or 2. A roll of 0 leaves this conflict without a line or a change.
        const int amount = randomBelow(3);
        if (amount <= 0) {
            continue;
        }
        if (effect < 0) {
            addLine("Conflict Reputation Loss",
                    resoText("We have lost %d Reputation (%s) with %s.", amount,
                             conflictName(conflict->getConflictType()), factionName(other->getFactionId())),
                    "clist_result_reploss.png");
            loseReputation(other, amount, false);
        } else {
            addLine("Conflict Reputation Gain",
                    resoText("We have gained %d Reputation (%s) with %s.", amount,
                             conflictName(conflict->getConflictType()), factionName(other->getFactionId())),
                    "clist_result_repgain.png");
            // Called without its own line because the one above already names the amount and the
            // conflict. With showLine false the reason is not read.
            gainReputation(other, amount, false, "");
        }
    }
}

void KVCombatResolutionDraw::gainReputation(KVECharacterRankModel* rank, int amount, bool showLine,
                                            const std::string& reason)
{
    // A missing rank and a faction exempt from standing are passed over quietly, so callers need
    // not test for either. loseReputation does the same.
    if (rank == nullptr || isStandingExempt(rank->getFactionId())) {
        return;
    }
    rank->setRep(rank->getRep() + amount);
    gamedb::updateCharacterRank(*getGameDb(), rank);
    if (showLine) {
        addLine("Reputation Gained",
                resoText("We gained %d Reputation with %s (%s).", amount, factionShortName(rank->getFactionId()),
                         reason.c_str()),
                "clist_result_repgain.png");
    }
}

// Takes the points and tells the heaviest result in one line. showLine governs only the mention of
// the points: a lost rank or grade is told even when it is false, while a plain loss then stays
// silent.
void KVCombatResolutionDraw::loseReputation(KVECharacterRankModel* rank, int amount, bool showLine)
{
    if (rank == nullptr || isStandingExempt(rank->getFactionId())) {
        return;
    }
    // The points come off the rank itself; the returned model only describes what fell with them,
    // with -1 in the field that dropped.
    KVECharacterRankModel* change = rank->loseRep(amount);
    gamedb::updateCharacterRank(*getGameDb(), rank);
    const char* faction = factionShortName(rank->getFactionId());
    std::string text;
    // Rank is asked before permit and permit before edict, and the chain stops at the first match.
    // If a rank and a permit grade fell together, only the rank would be told.
    if (change != nullptr && change->getRank() == -1) {
        text = showLine ? resoText("We lost %d Rep and one Military Rank with %s.", amount, faction)
                        : resoText("We lost one Military Rank with %s.", faction);
    } else if (change != nullptr && change->getPermit() == -1) {
        text = showLine ? resoText("We lost %d Rep and one grade of our Trade Permit with %s.", amount, faction)
                        : resoText("We lost one grade of Trade Permit with %s.", faction);
    } else if (change != nullptr && change->getEdict() == -1) {
        text = showLine ? resoText("We lost %d Rep and one grade of our Edict with %s.", amount, faction)
                        : resoText("We lost one grade of our Edict with %s.", faction);
    } else if (showLine) {
        text = resoText("We lost %d Reputation with %s.", amount, faction);
    }
    // Text is still empty when nothing but points was lost and showLine is false, so no blank row
    // reaches the list.
    if (!text.empty()) {
        addLine("Reputation Lost", text, "clist_result_reploss.png");
    }
}

// ---- The crew's reaction ---------------------------------------------------------------

void KVCombatResolutionDraw::reactToDraw()
{
    // Surviving the xeno by our own means gives 13 to 24 experience and takes the place of the
    // trait reactions.
    if (enemyFactionRank != nullptr && drawIsXeno(enemyFactionRank->getFactionId()) && !talentEscape) {
        crewExperience(randomBelow(12) + 13, 10, "We have faced the xeno and survived. Gained %d experience points.",
                       false);
        return;
    }
    // A talent's escape from the xeno teaches nothing; the crew still react
    // to the parting by their traits.
    KVMapShipSprite* own = playerShip();
    KVTurnProcessor* processor = turns();
    sg::SGArray* traits = gamedb::readShipCrewTraitsByAction(*getGameDb(), kDrawTraitAction, own->getShip()->getId());
    int peacemakers = 0;
    int merciless = 0;
    const int enemyFaction = enemyFactionRank != nullptr ? enemyFactionRank->getFactionId() : 0;
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr) {
            continue;
        }
        KVEGameCharacterModel* member = own->getCrewMember(trait->getGameCharacterId());
        // A Peacemaker welcomes any parting. A Merciless member minds it only when the enemy
        // belongs to another faction than their own and the hostility index is below 0.
        if (trait->getTraitId() == kDrawPeacemaker) {
            if (processor != nullptr) {
                processor->raiseCrewSpirit(trait->getGameCharacterId(), 6, false);
            }
            ++peacemakers;
        } else if (trait->getTraitId() == kDrawMerciless && member != nullptr &&
                   member->getFactionId() != enemyFaction && pending()->getHostilityIndex() < 0) {
            if (processor != nullptr) {
                processor->lowerCrewSpirit(trait->getGameCharacterId(), 3);
            }
            ++merciless;
        }
    }
    // A crew without either reaction gets no morale line.
    if (peacemakers == 0 && merciless == 0) {
        return;
    }
    std::string text;
    if (peacemakers > 0) {
        // The space closing this sentence separates it from the Merciless one, as both may share
        // the line. The count picks between \"have\" and \"has\".
        text += resoText(peacemakers > 1 ? "%d crew with the Peacemaker Trait have gained 6 Morale. "
                                         : "%d crew with the Peacemaker Trait has gained 6 Morale. ",
                         peacemakers);
    }
    if (merciless > 0) {
        text += resoText(merciless > 1 ? "%d crew with the Merciless Trait have lost 3 Morale."
                                       : "%d crew with the Merciless Trait has lost 3 Morale.",
                         merciless);
    }
    addLine("Crew Morale", text, "clist_morale.png");
}

// ---- Rows, tabs and the exit -----------------------------------------------------------

void KVCombatResolutionDraw::buildOptionList()
{
    // Drawn once the open step, if any, stands: after the lines it told.
    whenStepStands([this] { drawOptionList(); });
}

// Redraws the whole orders page from the current state: tray, rows, narrative and side panel.
// Nothing is carried over from an earlier drawing, so it can be repeated.
void KVCombatResolutionDraw::drawOptionList()
{
    if (getHoverLayer() != nullptr) {
        getHoverLayer()->removeHoversWithTag(0);
    }
    refreshCreditTray(layerWidth + 500);
    KVEGameCombatPendingModel* row = pending();
    rows->removeAllObjects();
    // Continue is always row 0, and its kContinue value is what runCommand recognizes it by.
    rows->addObject(orderRow("Continue",
                             "Our ships have cleared each other's long scan range and are now out of engagement "
                             "range.",
                             "clist_result_leave.png", kContinue));
    for (unsigned i = 0; resultLines != nullptr && i < resultLines->count(); ++i) {
        rows->addObject(resultLines->objectAtIndex(i));
    }
    // Cleared first, because a draw kind without a narrative of its own sets nothing below and
    // would otherwise keep the text of the last drawing.
    narrative.clear();
    if (const char* format = drawNarrative(row->getResAltTypeId(), row->getCombatTurn())) {
        const char* faction = factionName(enemyFactionId());
        // The format for kind 7 names our ship before the faction and profession, while the others
        // take only those two. The arguments must match the format's placeholders, so a new format
        // that names our ship needs its kind added here.
        if (row->getResAltTypeId() == 7) {
            narrative = resoText(format, playerShip()->getShip()->getDisplayName().c_str(), faction, professionWord());
        } else {
            narrative = resoText(format, faction, professionWord());
        }
    }
    setSummaryText(narrative);
    // The count has to be right before the table reloads, and it includes the order as well as the
    // told lines.
    rowCount = static_cast<int>(rows->count());
    reloadCommandRows();
    buildSidePanel(RightFrameScale::Whole);
}

int KVCombatResolutionDraw::outcomeBlockId()
{
    KVEGameCombatPendingModel* row = pending();
    return row != nullptr ? row->getDrawBlockId() : 0;
}

void KVCombatResolutionDraw::runOutcomeBlock()
{
    // The block's codes were asked once, as the screen was made; its bounds
    // are judged again now, on what the screen's consequences left.
    if (!outcomeBlockQualifies(outcomeBlockId())) {
        // init hid the panels when the block first qualified. If it no longer does, they must come
        // back, or the player would be left with an empty screen.
        showPanels(true);
        return;
    }
    KVCombatResolutionBaseShip::runOutcomeBlock();
}

void KVCombatResolutionDraw::runCommand(int rowIndex)
{
    if (rowIndex < 0 || static_cast<unsigned>(rowIndex) >= rows->count()) {
        return;
    }
    auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(rowIndex)));
    // Told lines stand in the same table, so touching one arrives here as well and does nothing.
    // Only the Continue order closes the fight.
    if (row != nullptr && row->getValue1() == kContinue && row->getStyle() == 0) {
        finishCombat();
    }
}

void KVCombatResolutionDraw::finishCombat()
{
    // The Continue row, the back key and the navigate key all lead here, and a second one may
    // arrive while the screen is closing. The flag lets only the first through, so the fight is
    // closed once.
    if (leaving) {
        return;
    }
    leaving = true;
    setInputEnabled(false);
    KVCombatResoBase::finishCombat();
}

// Together with the single update in init, a draw moves the galaxy on three times. Without a turn
// processor no days pass.
void KVCombatResolutionDraw::writeClosingDays()
{
    // The two days the ships spent parting pass for the galaxy in the step
    // that closes the fight: refused, neither stands.
    if (KVTurnProcessor* processor = turns()) {
        processor->updateGalaxy();
        processor->updateGalaxy();
    }
}

void KVCombatResolutionDraw::keyBackClicked()
{
    // Back closes the fight only from the orders tab. From a report it first returns to the
    // orders, so a player reading a report does not leave by accident.
    if (currentTab == kOrdersTab) {
        finishCombat();
        return;
    }
    if (ordersTabButton != nullptr) {
        switchTab(ordersTabButton);
    }
}

void KVCombatResolutionDraw::keyReleased(int key)
{
    // Unlike back, the navigate key closes the fight from any tab. Other keys keep the behavior of
    // the base screen.
    if (isNavigateKey(key)) {
        finishCombat();
        return;
    }
    KVCombatResolutionBaseShip::keyReleased(key);
}

void KVCombatResolutionDraw::showTab(int tabId)
{
    // Only tabs 2, 3 and 4 are passed on as report pages, so the final branch stands for tab 4,
    // the combat log.
    showReportTab(tabId, {2, 3, 4}, [this](KVELinearLayer* page, int tab) {
        if (tab == 2) {
            addOurShip(page);
            addComponents(page);
            addLogEntries(page);
            addCrewInjuries(page, false);
        } else if (tab == 3) {
            addStandingReport(page);
            addRumorReport(page);
            addConflictReport(page);
        } else {
            addShipCombatLog(page);
        }
    });
}

// Permit, edict and military rank are independent, so a faction may get up to three lines. A grade
// below 1 means we hold none, and its line is left out.
void KVCombatResolutionDraw::addStandingLines(KVELinearLayer* page, KVECharacterRankModel* rank)
{
    const int faction = rank->getFactionId();
    if (rank->getPermit() >= 1) {
        addReportLine(page, resoText("Our Velmorran's license includes a Trade Permit with %s, and they consider us a "
                                     "%s, with a Permit of Rank %d.",
                                     factionName(faction), traderRankTitle(rank->getPermit()), rank->getPermit()));
    }
    if (rank->getEdict() >= 1) {
        addReportLine(page, resoText("Our Velmorran's license includes a Death Warrant with %s, and they consider us a "
                                     "%s, with an Edict of Rank %d.",
                                     factionName(faction), hunterRankTitle(rank->getEdict(), faction),
                                     rank->getEdict()));
    }
    if (rank->getRank() >= 1) {
        // The title comes from the set that belongs to this faction, so the same rank number can
        // read differently from one navy to another.
        addReportLine(page, resoText("We are decorated with the military rank of %s (%d) within the %s navy.",
                                     militaryRankTitle(rank->getRank(), factionRankTitleSet(faction)), rank->getRank(),
                                     factionName(faction)));
    }
}

void KVCombatResolutionDraw::addStandingReport(KVELinearLayer* page)
{
    addReportHeader(page, "Reputation");
    addReportLine(page, "Ship", kDrawSubHeaderFont);
    // A blank rank stands in for a missing one, so the texts below can be filled without testing
    // each value.
    KVECharacterRankModel* ship = enemyFactionRank != nullptr ? enemyFactionRank : KVECharacterRankModel::create();
    KVECharacterRankModel* quadrant =
        dominantFactionRank != nullptr ? dominantFactionRank : KVECharacterRankModel::create();
    addReportLine(page, resoText("Our Reputation with this Ship Captain's Faction can play a major role in how they "
                                 "respond to our presence. We're known as a %s to %s, with a Reputation of %d.",
                                 reputationTitle(ship->getRep()), factionName(ship->getFactionId()), ship->getRep()));
    addStandingLines(page, ship);
    // When one faction holds both the ship and the quadrant, the second section would repeat the
    // first, so a closing sentence replaces it.
    if (ship->getFactionId() == quadrant->getFactionId()) {
        addReportLine(page, "The Ship and the Quadrant are both operated by the same Faction. Our reputation with them "
                            "is all that matters here.");
        return;
    }
    addReportLine(page, "Quadrant", kDrawSubHeaderFont);
    addReportLine(page, resoText("Our Reputation with %s, who rule this Quadrant, plays a major role in how any ship "
                                 "will respond to our presence. We're known as a %s to %s, with a Reputation of %d.",
                                 factionName(quadrant->getFactionId()), reputationTitle(quadrant->getRep()),
                                 factionName(quadrant->getFactionId()), quadrant->getRep()));
    addStandingLines(page, quadrant);
}

void KVCombatResolutionDraw::addRumorReport(KVELinearLayer* page)
{
    addReportHeader(page, "Rumors");
    KVRegionMap* map = getRegionMap();
    KVERumorQuadrantModel* rumor = map != nullptr ? map->getQuadrantRumor() : nullptr;
    // No rumor and a rumor with id -1 mean the same: the quadrant is quiet. Past this point the
    // map is known to exist, since the rumor came from it.
    if (rumor == nullptr || rumor->getId() == -1) {
        addReportLine(page, "No Rumors", kDrawSubHeaderFont);
        addReportLine(page, "No rumors or events are having any impact on this encounter.");
        return;
    }
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    addReportLine(page, resoText("Rumor: %s", quadrantRumorName(rumor->getRumorType())), kDrawSubHeaderFont);
    addReportLine(page, "The current events in a Quadrant can have a major impact on the hostility of ships operating "
                        "in the area.");
    addReportLine(page, quadrantRumorText(rumor->getRumorType(), quadrant != nullptr ? quadrant->getName() : ""));
}

// Reports the two conflicts that setUpCombatants looked up as the screen opened. A conflict with
// an id of 0 or less counts as none, just like a missing one.
void KVCombatResolutionDraw::addConflictReport(KVELinearLayer* page)
{
    addReportHeader(page, "Conflicts");
    addReportLine(page, "Captain Conflicts", kDrawSubHeaderFont);
    if (captainConflict == nullptr || captainConflict->getId() <= 0) {
        addReportLine(page, "There are no political intrigues between the factions of our ship.");
    } else {
        addReportLine(page, "These political intrigues exist between the captain and the other ship's faction.");
        addReportLine(page, conflictName(captainConflict->getConflictType()), kDrawConflictFont);
    }
    KVEGameCharacterModel* captain = playerShip()->getCaptain();
    KVEMapQuadrantModel* quadrant = getRegionMap()->getCurrentQuadrant();
    const int quadrantFaction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    // The captain's own territory ends the report here. setUpCombatants put only a blank conflict
    // in place for this case, so there is no quadrant conflict to tell.
    if (captain != nullptr && quadrantFaction == captain->getFactionId()) {
        addReportLine(page, "Heritage Faction", kDrawSubHeaderFont);
        addReportLine(page, "We are flying in the territory of our declared faction, therefore no other Conflicts "
                            "apply.");
        return;
    }
    addReportLine(page, "Quadrant Conflicts", kDrawSubHeaderFont);
    if (quadrantConflict == nullptr || quadrantConflict->getId() <= 0) {
        addReportLine(page, "There are no political intrigues involving the quadrant's faction.");
    } else {
        addReportLine(page, "These political intrigues exist between the quadrant's faction and the our captain's "
                            "heritage faction.");
        addReportLine(page, conflictName(quadrantConflict->getConflictType()), kDrawConflictFont);
    }
}
