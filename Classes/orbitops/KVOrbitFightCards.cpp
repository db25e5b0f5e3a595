// The orbital cards that leave crew fights on foot and the cards that pay
// credits, with the side a credit card may take in a conflict of the world.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "orbitops/KVOrbitDraws.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Resolves hand cards by starting crew fights on foot, paying credits or moving a conflict's
// score. crewCombatCard picks the enemy, level and text of a card and leaves the database work to
// crewFight, which writes a pending combat and then its crew. creditsCard settles an amount, pays
// it through payCredits and, for the trade and spy war cards, goes on to takeConflictSide. That
// method and conflictCard both pass their score through conflictBoost before saving the conflict,
// then trade reputation between the two sides. Factors are read from m_state, and marks are set
// there as the cards use them.
constexpr const char* kFightCardRed = "fonts/font_body_red.fnt";
constexpr const char* kFightCardBody = "fonts/kv2_font_body.fnt";
constexpr const char* kFightCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kFightCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kFightCardBattle = "icon_prop_battle.png";
constexpr const char* kFightCardXeno = "icon_prop_xeno.png";
constexpr const char* kFightCardOfficer = "icon_prop_officer_danger.png";
constexpr const char* kFightCardStash = "icon_prop_stash.png";
constexpr const char* kFightCardPackage = "icon_prop_mission_package.png";
constexpr const char* kFightCardGood = "icon_event_good.png";
constexpr const char* kFightCardWarning = "icon_event_warning.png";
constexpr const char* kFightCardCaptain = "icon_prop_captain.png";

// Scores counted when a fight is set up, not when it is won. A fight against kind 4 or 10 counts
// both, 19 and then 31; other kinds count 19 alone.
constexpr int kFightCrewScore = 19;
constexpr int kFightXenoScore = 31;
constexpr int kUncompromisingTrait = 172;
constexpr int kWarhawkTrait = 178;
// The action that conflictBoost looks up among the ship's talents, apart from the talent factor
// already held in m_state.
constexpr int kConflictTalentAction = 88;

// Takes C variadic arguments, so a std::string must be passed as c_str() and each argument must
// match its format mark; the compiler does not convert them here.
std::string fightCardText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Truncates toward zero, so chained calls lose a fraction at each step and cannot be merged
// freely: 5 times 1.5 gives 7, and 7 times 1.5 gives 10, while 5 times 2.25 in one step would give
// 11.
int fightCardTimes(int amount, float factor) { return static_cast<int>(static_cast<float>(amount) * factor); }

// Returns a temporary string. Callers take c_str() inside the call to line, where the temporary
// lives until that statement ends; the pointer must not be kept in a variable.
std::string fightCardBanner(int faction) { return std::string("small_") + factionBannerImage(faction); }

}  // namespace

// ---- Crew fights ----

int KVOrbitResolution::crewFight(int kind, int rowFaction, int crewFaction, int level, int resAltType, bool score)
{
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setCombatFactionId(rowFaction);
    pending->setAiType(kind);
    pending->setMissionStepId(0);
    pending->setCombatTurn(1);
    // Zero for a plain fight. The cards pass 1001 to 1005 where the text promises a stash or
    // threatens the cargo, so each such outcome stays tied to its own number.
    pending->setResAltTypeId(resAltType);
    // The row must be inserted first, because its id is what ties the enemy crew to this fight. A
    // failed insert throws before the screen is told of a fight or any crew is made.
    const int id = gamedb::insertGameCombatPending(*m_db, pending);
    if (id < 1) {
        throw std::runtime_error("the crew fight could not be written");
    }
    m_screen->setPendingCombatId(id);
    m_db->createCombatCrew(m_data, kind, crewFaction, level, id, 0, false, std::string());
    if (score) {
        m_turns->countScore(kFightCrewScore);
        if (kind == 4 || kind == 10) {
            m_turns->countScore(kFightXenoScore);
        }
    }
    return id;
}

// Each card tells its story and then calls crewFight, once or twice; a card not listed does
// nothing. When a card sets up two fights, the screen is handed the second id last.
void KVOrbitResolution::crewCombatCard(int card)
{
    const int c = m_turns->combatBaseLevel();
    auto red = [this](const char* icon, const char* text) { line(text, icon, kFightCardRed); };
    // Shared by the four xeno and duvori cards. It runs once per card, so card 66 drifts the
    // traits once although it sets up two fights.
    auto xenoDrift = [this] {
        m_turns->driftCrewTrait(nullptr, 19, false);
        m_turns->driftCrewTrait(nullptr, 49, false);
    };
    switch (card) {
    case 50:
        red(kFightCardBattle, "Meeting another team of scavengers inside the salvage site sets up a tense confrontation. "
                              "Without any easy option to retreat, it quickly devolves into a running fire fight. "
                              "Combat!");
        crewFight(3, 0, 0, c, 0, true);
        break;
    case 92:
        red(kFightCardBattle, "Plague ridden scavengers attacked our salvage team! Combat!");
        crewFight(3, 0, 0, c, 0, true);
        break;
    case 53:
        red(kFightCardBattle, "Our salvage team is ambushed by lurking pirates who were lying in wait! Combat!");
        crewFight(2, 0, 0, c, 0, true);
        break;
    case 84:
        red(kFightCardBattle, "A heavily armed band of orbital pirates assaulted our airlocks as our salvage team "
                              "prepared for EVA. Combat!");
        line("If we are unable to defeat them in battle, they will completely loot our cargo hold.", kFightCardPackage,
             kFightCardBody);
        crewFight(2, 0, 0, c, 1001, true);
        break;
    case 97:
        red(kFightCardBattle, "Our salvage team have stumbled upon a band of pirates lurking in their hideout on the "
                              "orbital. They immediately attack, hoping to defend their treasure.");
        red(kFightCardStash, "The secret location of their pirate loot will be ours, if we can win this battle.");
        crewFight(2, 0, 0, c, 1002, true);
        break;
    case 85:
        red(kFightCardBattle, "Competing pirates fight to defend the location of a stash from our salvage team! Combat!");
        red(kFightCardStash, "The secret location of the cargo will be ours, if we can win this battle.");
        crewFight(2, 0, 0, c, 1003, true);
        // Added only once the fight has been written; a throw from crewFight leaves the card's
        // amount as it was.
        m_card->addToAmount(rollDie(4));
        break;
    case 55:
        red(kFightCardBattle,
            "A highly coordinated band of pirates have laid a deadly trap for our salvage team inside the orbital!");
        red(kFightCardOfficer, "We must fight our way out of two back-to-back battles in order to escape the pirates "
                               "and defend our ship.");
        // Both fights are written without scoring, then the crew score is counted twice below. The
        // total is the same as two scored fights of kind 2, but no score is counted unless both
        // rows were written.
        crewFight(2, 0, 0, c, 0, false);
        crewFight(2, 0, 0, c, 0, false);
        m_turns->countScore(kFightCrewScore);
        m_turns->countScore(kFightCrewScore);
        break;
    case 96: {
        // Without a hostile rank the faction falls back to 0, and the fight still takes place.
        // These enemies come at twice the base level: a base of 6 gives 12.
        KVECharacterRankModel* hostile = m_screen->getRegionMap()->pickHostileFactionRank();
        const int faction = hostile != nullptr ? hostile->getFactionId() : 0;
        line(fightCardText("Highly trained %s paramilitaries ambush our salvage team! Deadly combat begins...",
                           factionShortName(faction)),
             kFightCardBattle, kFightCardRed);
        crewFight(5, 0, faction, 2 * c, 0, true);
        break;
    }
    case 54:
        red(kFightCardXeno, "As the salvage team prepares to board the orbital, alarms start going off. A xeno spore "
                            "has attached itself to the outside of the ship and xenoforms have breached the airlock. "
                            "Defend the ship!");
        xenoDrift();
        crewFight(4, 50, 50, c, 0, true);
        break;
    case 66:
        red(kFightCardXeno, "A swarm of xeno attack the airlocks as soon as our salvage team makes to leave. They are "
                            "massing to come at us in waves! Defend the ship in multiple combats!");
        red(kFightCardOfficer,
            "We must fight our way out of two back-to-back battles in order to survive the xeno assault.");
        red(kFightCardStash, "If we are victorious we will uncover the secret location of a stash of xeno artifacts.");
        xenoDrift();
        // Only the second fight carries the stash number, since the loot is promised for beating
        // both waves. Both are scored, so the card counts 19 and 31 twice.
        crewFight(4, 50, 50, c, 0, true);
        crewFight(4, 50, 50, c, 1004, true);
        break;
    case 203:
        red(kFightCardXeno, "Suddenly, duvori are writhing in from every direction, cornering the salvage team and "
                            "forcing a fight to the death!");
        xenoDrift();
        crewFight(10, 51, 51, c, 0, true);
        break;
    case 204:
        red(kFightCardXeno, "The salvage team stumbles across a live and brooding swarm of duvori. The deadly xeno "
                            "attack to defend their spore pod!");
        red(kFightCardStash, "If we are victorious we will uncover the secret location of a stash of xeno artifacts.");
        xenoDrift();
        crewFight(10, 51, 51, c, 1005, true);
        break;
    default: break;
    }
}

// ---- Credits ----

void KVOrbitResolution::payCredits(int amount)
{
    KV2GameDataModel* data = m_screen->getGameData();
    data->addMoney(amount);
    m_db->updateGameData(data);
}

// Works in two passes over the card: the first settles the amount, the second writes the lines.
// The payment sits between them, so the figure shown is the one paid, after all factors.
void KVOrbitResolution::creditsCard(int card)
{
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    const int econ = totals != nullptr ? totals->getEconRating() : 0;
    const int zoneFaction = factionOfZones();
    const std::string op = operationLower();
    KVEGameCharacterModel* captain = m_figure->getCaptain();
    const std::string captainName = captain != nullptr ? captain->getDisplayName() : std::string();
    int amount = 0;
    switch (card) {
    // The floor of 5 keeps poor worlds worth visiting: an economy of 2 rolls on 5, not 3, while an
    // economy of 9 rolls on 10. Missing zone totals count as 0 and so also roll on 5.
    case 8: amount = 250 * rollHalfToFull(std::max(5, econ + 1)); break;
    case 112: amount = rollHalfToFull(16000); break;
    case 113:
    case 111: amount = rollHalfToFull(20000); break;
    case 44: amount = 150 * rollHalfToFull(std::max(5, econ + 1)); break;
    case 45: amount = 350 * rollHalfToFull(std::max(5, econ + 1)); break;
    case 206: amount = 1000 * (rollDie(90) + 10); break;
    case 207: amount = 1000 * rollHalfToFull(200); break;
    // An unknown card leaves here, before any mark is set or any money is paid.
    default: return;
    }
    // Only these three cards are scaled by the credit and talent factors and can be doubled by the
    // captain's trait; the signal and transmission cards pay their plain roll.
    const bool extortion = card == 8 || card == 112 || card == 113;
    const bool uncompromising = extortion && captain != nullptr && captain->hasTrait(kUncompromisingTrait);
    if (extortion) {
        m_state.creditTraitMark = true;
        // The order matters because each factor truncates and the doubling comes last. A roll of
        // 12000 with factors 1.25 and 1.5 becomes 15000, then 22500, and an Uncompromising captain
        // makes it 45000.
        amount = fightCardTimes(amount, m_state.creditFactor);
        amount = fightCardTimes(amount, m_state.talentRewardFactor);
        if (uncompromising) {
            amount *= 2;
        }
    }
    payCredits(amount);
    const char* zoneName = factionName(zoneFaction);
    switch (card) {
    case 8:
    case 112:
    case 113: {
        const char* first =
            card == 8 ? "During our %s run, we cornered a vessel and intimidated the captain into paying tithes to the "
                        "%s. It was our 'duty' to extract these 'lawful' fees."
            : card == 112 ? "During our %s run, we cornered a merchant vessel and intimidated the %s captain into "
                            "paying bribes to avoid getting scuttled in retribution for Trade Ban."
                          : "During our %s run, we cornered a merchant vessel and intimidated the %s captain into "
                            "paying bribes to avoid getting caught up in the on-going Trade War.";
        line(fightCardText(first, op.c_str(), zoneName), kFightCardGood, kFightCardItalic);
        if (uncompromising) {
            line(fightCardText("%s's Uncompromising Trait has doubled the price.", captainName.c_str()),
                 kFightCardCaptain, kFightCardItalic);
        }
        line(fightCardText("We extorted %s from the captain.", formatMoney(amount)), kFightCardGood, kFightCardGold);
        // Card 8 is plain extortion with no conflict behind it. The other two try to take a side
        // but ignore the result, because the talent factor has already been applied to their
        // credits and is reported either way.
        if (card != 8) {
            takeConflictSide();
        }
        m_state.reportTalent = true;
        break;
    }
    case 111:
        line(fightCardText("During our %s run, we cracked open a critical signal in the on-going Spy War. Upon breaking "
                           "its encryption, we stole %s credits from a %s commercial transaction. ",
                           op.c_str(), formatMoney(amount), zoneName),
             kFightCardGood, kFightCardItalic);
        // The credits of this card are not scaled by the talent factor, so the talent is reported
        // only if a side was taken, where the score and reputation do use it. This assigns the
        // flag and replaces any earlier value.
        m_state.reportTalent = takeConflictSide();
        break;
    case 44:
    case 45: {
        const char* text = card == 44 ? "During our %s run, we intercepted a transmission that allowed us to skim %s "
                                        "credits from %s commerce. No one is the wiser."
                                      : "During our %s run, we tapped an encrypted signal. Upon breaking its "
                                        "protection, we were able to hijack %s credits from a %s commercial "
                                        "transaction. ";
        line(fightCardText(text, op.c_str(), formatMoney(amount), zoneName), kFightCardGood, kFightCardItalic);
        // A failed save costs 1 reputation with the zones' faction. Nothing is lost when that
        // faction has no rank model or the rank belongs to faction 0.
        if (!m_screen->rollSkillSave(11, 4, m_state.operationRating)) {
            KVECharacterRankModel* rank = m_screen->getRegionMap()->getCharacterRank(zoneFaction);
            if (rank != nullptr && rank->getFactionId() != 0) {
                line(fightCardText("Unable to completely hide our tracks, we have lost %d Rep with %s.", 1, zoneName),
                     kFightCardWarning, kFightCardItalic);
                m_screen->addStandingLossLines(rank, 1, false);
            }
        }
        break;
    }
    case 206:
    case 207: {
        const char* text = card == 206 ? "During our %s run, we intercepted a transmission that allowed us to skim %s "
                                         "credits from %s commerce. No one is the wiser."
                                       : "During our %s run, we intercepted a transmission that allowed us to "
                                         "redirect %s credits from %s government funds. They have no idea it was us.";
        line(fightCardText(text, op.c_str(), formatMoney(amount), zoneName), kFightCardGood, kFightCardItalic);
        break;
    }
    default: break;
    }
}

// Picks a random conflict of the world's faction and strikes against that faction: the other side
// gains score and reputation, the world's faction loses standing. Returns false, with no score or
// reputation changed, when there is no conflict; the crew experience mark is set even then.
bool KVOrbitResolution::takeConflictSide()
{
    m_state.crewExperienceMark = true;
    const int target = planet()->getFactionId();
    KVEGameConflictModel* conflict = gamedb::readGameConflictRandomByFaction(*m_db, target);
    if (conflict == nullptr || conflict->getId() == -1) {
        return false;
    }
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    const int econ = totals != nullptr ? totals->getEconRating() : 0;
    // The cap of 12 applies to the roll, not to the result: a capped 12 with a talent factor of
    // 1.5 gives 18, and conflictBoost may raise it further.
    int score = fightCardTimes(std::min(12, rollHalfToFull(econ)), m_state.talentRewardFactor);
    // The conflict may hold the world's faction on either side, so the ally is whichever side is
    // not the target.
    const int ally = conflict->getFactionId() == target ? conflict->getFactionId2() : conflict->getFactionId();
    KVRegionMap* map = m_screen->getRegionMap();
    score = conflictBoost(score, ally);
    conflict->addScore(ally, score);
    gamedb::updateGameConflict(*m_db, conflict);
    line(fightCardText("With our %s action, we have taken sides in the ongoing %s.", operationLower().c_str(),
                       conflictName(conflict->getConflictType())),
         kFightCardGood, kFightCardItalic);
    line(fightCardText("Our actions have added +%d Conflict Score for %s in their %s against %s.", score,
                       factionName(ally), conflictName(conflict->getConflictType()), factionName(target)),
         kFightCardGood, kFightCardGold);
    const int r = rollHalfToFull(6);
    // Gain and loss share one roll, but only the gain takes the factors. A roll of 6 loses 4 (4.5
    // truncated), and with factors 1.25 and 1.5 gains 7, then 10. The floor of 1 matters for a
    // roll of 1, where 0.75 would truncate to 0.
    const int loss = std::max(1, static_cast<int>(0.75f * static_cast<float>(r)));
    int gain = fightCardTimes(fightCardTimes(r, m_state.reputationTraitFactor), m_state.talentRewardFactor);
    m_state.reputationTraitMark = true;
    gain = m_screen->applyProtectorTrait(gain);
    if (KVECharacterRankModel* allyRank = map->getCharacterRank(ally)) {
        allyRank->addRep(gain);
        // The rank of faction 0 takes the reputation in memory only and is not written to the
        // database.
        if (allyRank->getFactionId() != 0) {
            gamedb::updateCharacterRank(*m_db, allyRank);
        }
    }
    line(fightCardText("We have gained %d Rep with %s.", gain, factionName(ally)), fightCardBanner(ally).c_str(),
         kFightCardGold);
    m_screen->addStandingLossLines(map->getCharacterRank(target), loss, true);
    return true;
}

// Returns the score after up to two independent raises, one from a ship talent and one from the
// captain's trait, each adding its own line. It changes no conflict itself; the caller must add
// the returned score and save it. Call it only once a side is settled, since it marks the talent
// as used and gives the captain experience.
int KVOrbitResolution::conflictBoost(int score, int ally)
{
    KVRegionMap* map = m_screen->getRegionMap();
    KVETalentModel* talent =
        gamedb::readShipTalentRandomByAction(*m_db, turn(), kConflictTalentAction, m_figure->getGameShip()->getId());
    if (talent != nullptr && talent->getId() != -1 && talent->getResultType() == 1) {
        KVECharacterRankModel* allyRank = map->getCharacterRank(ally);
        // The ally's rank plus 10 is the percentage, so a missing rank still gives 10. With rank
        // 15 a score of 20 gains 25 percent, which is 5. The floor of 1 helps small scores: 10
        // percent of 4 truncates to 0 but adds 1.
        const int percent = (allyRank != nullptr ? allyRank->getRank() : 0) + 10;
        score += std::max(1, static_cast<int>(static_cast<float>(percent) * static_cast<float>(score) / 100.0f));
        KVEGameCharacterModel* holder = m_figure->getCrewMember(talent->getGameCharacterId());
        line(fightCardText("%s's %s Talent has increased our impact to the Conflict Score by %d%%.",
                           holder != nullptr ? holder->getDisplayName().c_str() : "",
                           talent->getTalentName().c_str(), percent),
             talent->getButtonImageName(), kFightCardGold);
        gamedb::updateGameTalentUsedTurn(*m_db, turn(), talent->getGameTalentId());
    }
    KVEGameCharacterModel* captain = m_figure->getCaptain();
    if (captain != nullptr && captain->hasTrait(kWarhawkTrait)) {
        KV2GameDataModel* data = m_screen->getGameData();
        const int xp = static_cast<int>(static_cast<float>(rollHalfToFull(12)) * data->getXpScale());
        m_turns->giveCrewMemberExperience(captain->getGameCharacterId(), xp);
        // Added after the talent's percentage, so the flat bonus is not itself multiplied. It does
        // not depend on a talent having been found.
        const int bonus = rollDie(2) + 1;
        score += bonus;
        line(fightCardText("%s's Warhawk Trait has increased our impact to the Conflict Score by +%d and earned %d "
                           "personal XP.",
                           captain->getDisplayName().c_str(), bonus, xp),
             kFightCardCaptain, kFightCardGold);
    }
    return score;
}

// Uses the conflict the screen already holds, where takeConflictSide draws one at random. A patrol
// backs the world's own faction; the other operations back its opponent. Without a conflict it
// ends with only the crew experience mark set.
void KVOrbitResolution::conflictCard()
{
    m_state.crewExperienceMark = true;
    KVEGameConflictModel* conflict = m_screen->getFactionConflict();
    if (conflict == nullptr || conflict->getId() == -1) {
        return;
    }
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    const int econ = totals != nullptr ? totals->getEconRating() : 0;
    const int gov = totals != nullptr ? totals->getGovRating() : 0;
    const int type = m_screen->getPendingHand()->getPendingType();
    int base = 0;
    // The rating behind the roll follows the operation: economy for patrols and blockades,
    // government for spying, each capped at 12. Salvage ignores the world and rolls on 12; an
    // unknown type starts from 0.
    switch (type) {
    case orbitdraws::kPatrol:
    case orbitdraws::kBlockade: base = std::min(12, rollHalfToFull(econ)); break;
    case orbitdraws::kSpy: base = std::min(12, rollHalfToFull(gov)); break;
    case orbitdraws::kSalvage: base = rollHalfToFull(12); break;
    default: break;
    }
    int score = fightCardTimes(base, m_state.talentRewardFactor);
    const int world = planet()->getFactionId();
    const bool patrol = type == orbitdraws::kPatrol;
    // s1 is the side helped and s2 the other one. In a conflict of factions 7 and 9 over a world
    // of 9, a patrol gives s1 = 9 and s2 = 7, while spying gives s1 = 7 and s2 = 9. Both stay -1
    // if the world belongs to neither.
    int s1 = -1;
    int s2 = -1;
    if (conflict->getFactionId() == world) {
        s1 = patrol ? conflict->getFactionId() : conflict->getFactionId2();
        s2 = patrol ? conflict->getFactionId2() : conflict->getFactionId();
    } else if (conflict->getFactionId2() == world) {
        s1 = patrol ? conflict->getFactionId2() : conflict->getFactionId();
        s2 = patrol ? conflict->getFactionId() : conflict->getFactionId2();
    }
    const int kind = conflict->getConflictType();
    // Kinds 5 and 6 are worded as support, not as taking sides, and let a patrol please both
    // factions.
    const bool alliance = kind == 5 || kind == 6;
    auto sidesLine = [&] {
        line(fightCardText(alliance ? "With our %s action, we have supported one side of the ongoing %s."
                                    : "With our %s action, we have taken sides in the ongoing %s.",
                           operationLower().c_str(), conflictName(kind)),
             kFightCardGood, kFightCardItalic);
    };
    m_state.reportTalent = true;
    // Leaving before conflictBoost keeps the talent unused and the captain's experience unchanged
    // when there is no side to help.
    if (s1 == -1) {
        // Neither side is the world's own faction: the blow lands nowhere.
        sidesLine();
        return;
    }
    score = conflictBoost(score, s1);
    conflict->addScore(s1, score);
    gamedb::updateGameConflict(*m_db, conflict);
    sidesLine();
    KVRegionMap* map = m_screen->getRegionMap();
    const int r = rollHalfToFull(6);
    int rep1 = fightCardTimes(fightCardTimes(r, m_state.reputationTraitFactor), m_state.talentRewardFactor);
    m_state.reputationTraitMark = true;
    rep1 = m_screen->applyProtectorTrait(rep1);
    auto gainWith = [&](int faction, int amount) {
        KVECharacterRankModel* rank = map->getCharacterRank(faction);
        rank->addRep(amount);
        if (rank->getFactionId() != 0) {
            gamedb::updateCharacterRank(*m_db, rank);
        }
    };
    gainWith(s1, rep1);
    // Only a patrol in an alliance ends here, with a gain for both partners and no loss. Other
    // operations in an alliance go on and hurt s2 as in any conflict.
    if (patrol && alliance) {
        // The second partner gets half the plain roll, without the trait and talent factors: a
        // roll of 5 gives 2, and a roll of 1 is lifted to 1.
        int rep2 = std::max(1, static_cast<int>(static_cast<float>(r) * 0.5f));
        rep2 = m_screen->applyProtectorTrait(rep2);
        gainWith(s2, rep2);
        line(fightCardText("Our actions have added +%d Conflict Score for %s, strengthening their position in the %s "
                           "with %s.",
                           score, factionName(s1), conflictName(kind), factionName(s2)),
             kFightCardGood, kFightCardGold);
        line(fightCardText("We have gained %d Rep with %s.", rep1, factionName(s1)), fightCardBanner(s1).c_str(),
             kFightCardGold);
        line(fightCardText("We have gained %d Rep with %s.", rep2, factionName(s2)), fightCardBanner(s2).c_str(),
             kFightCardGold);
        return;
    }
    int loss = std::max(1, static_cast<int>(static_cast<float>(r) * 0.75f));
    KVECharacterRankModel* opposed = map->getCharacterRank(s2);
    // The type is tested first, so the save is rolled for spying alone. Success sets the loss to
    // 0, which also skips the standing lines at the end.
    if (type == orbitdraws::kSpy && m_screen->rollSkillSave(11, 4, m_state.operationRating)) {
        line(fightCardText("Covering our actions carefully, we have avoided angering %s.",
                           factionName(opposed->getFactionId())),
             "icon_prop_electronics.png", kFightCardItalic);
        loss = 0;
    }
    line(fightCardText("Our actions have added +%d Conflict Score for %s in their %s against %s.", score,
                       factionName(s1), conflictName(kind), factionName(s2)),
         kFightCardGood, kFightCardGold);
    line(fightCardText("We have gained %d Rep with %s.", rep1, factionName(s1)), fightCardBanner(s1).c_str(),
         kFightCardGold);
    if (loss > 0) {
        m_screen->addStandingLossLines(opposed, loss, true);
    }
}
