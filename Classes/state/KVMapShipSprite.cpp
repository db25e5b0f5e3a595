/*
 * Holds a ship's loaded rows and derives from them what the map, panels and combat show: limits,
 * crew picks, dice counts, combat estimates, action points and step costs. Most getters accept
 * missing rows and count them as 0 or return null, so a partly loaded ship can still be asked.
 * Combat figures come in two stages: applyStatCaps fills m_dice for a range class, then the
 * estimate methods weigh pairs of those dice against an opponent's move. The estimates do not
 * refresh the dice themselves, so applyStatCaps has to run first with the same range class and
 * again after crew, engine or effects change.
 */
#include "state/KVMapShipSprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/KVCombatRatio.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRuleTables.h"

KVMapShipSprite* KVMapShipSprite::create()
{
    auto* sprite = new KVMapShipSprite();
    if (sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// Clearing the slots through their setters lets go of the rows held. The tally setters and the
// job-skill setters reach the same two slots, so the later calls find them already null.
KVMapShipSprite::~KVMapShipSprite()
{
    setGameShip(nullptr);
    setShipType(nullptr);
    setShipSummary(nullptr);
    setCaptain(nullptr);
    setCompartments(nullptr);
    setSmallCrafts(nullptr);
    setEngine(nullptr);
    setShipEffect(nullptr);
    setCrewTally(nullptr);
    setOfficerTally(nullptr);
    setCrewJobSkills(nullptr);
    setBonusJobSkills(nullptr);
    setCrew(nullptr);
    setEffects(nullptr);
    setWeapons(nullptr);
    setSelectedWeapon(nullptr);
}

// Creates the containers and tallies that may be read before loading. The crew, tally and effect
// setters used here are second names for m_crew, m_crewJobSkills, m_bonusJobSkills and m_effects.
// The ship row, type, summary and engine stay null until a loader sets them.
bool KVMapShipSprite::init()
{
    if (!sg::SGNode::init()) {
        return false;
    }
    setSmallCrafts(sg::SGArray::create());
    setShipId(-1);
    setCrewMembers(sg::SGDictionary::create());
    setCrewTally(KVEJobModel::create());
    setOfficerTally(KVEJobModel::create());
    setActiveEffects(sg::SGArray::create());
    return true;
}

void KVMapShipSprite::updateShipLimits()
{
    if (m_gameShip == nullptr || m_shipType == nullptr || m_shipSummary == nullptr) {
        return;
    }
    // The maximums are written first because the two lines below cut the current values against
    // them. With base fuel 50 and a bonus of 20, fuel 80 drops to 70, while fuel 40 stays at 40.
    m_gameShip->setHullMax(m_shipType->getHullPoints());
    m_gameShip->setFuelMax(m_shipSummary->getFuelBonus() + m_shipType->getBaseFuel());
    m_gameShip->setHull(std::min(m_gameShip->getHull(), m_gameShip->getHullMax()));
    m_gameShip->setFuel(std::min(m_gameShip->getFuel(), m_gameShip->getFuelMax()));
}

KVEGameCharacterModel* KVMapShipSprite::getCrewMember(int gameCharacterId) const
{
    if (m_crew == nullptr) {
        return nullptr;
    }
    return dynamic_cast<KVEGameCharacterModel*>(m_crew->objectForKey(gameCharacterId));
}

// A missing summary or type counts as 0, so the smaller of the two cannot rise above 0 until both
// rows are loaded.
int KVMapShipSprite::getCappedValueA() const
{
    const int crew = m_shipSummary != nullptr ? m_shipSummary->getHoldsCrew() : 0;
    const int support = m_shipType != nullptr ? m_shipType->getMaxLifeSupport() : 0;
    return std::min(crew, support);
}

int KVMapShipSprite::getCappedValueB() const
{
    const int officers = m_shipSummary != nullptr ? m_shipSummary->getHoldsOfficer() : 0;
    const int berths = m_shipType != nullptr ? m_shipType->getMaxOfficer() : 0;
    return std::min(officers, berths);
}

// A sum and not a minimum, so either row alone still contributes. It matches the fuel maximum that
// updateShipLimits writes to the ship row.
int KVMapShipSprite::getMaxFuel() const
{
    const int bonus = m_shipSummary != nullptr ? m_shipSummary->getFuelBonus() : 0;
    return bonus + (m_shipType != nullptr ? m_shipType->getBaseFuel() : 0);
}

int KVMapShipSprite::getCraftDefense() const
{
    const int cap = m_shipType != nullptr ? m_shipType->getMaxCraftDefense() : 0;
    return std::min(cap, m_shipEffect != nullptr ? m_shipEffect->getCraftDefenseBonus() : 0);
}

KVEShipDeckCompartmentModel* KVMapShipSprite::getHyperwarpDrive() const
{
    constexpr int kHyperwarpDriveType = 9;
    if (m_compartments == nullptr) {
        return nullptr;
    }
    for (unsigned i = 0; i < m_compartments->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(m_compartments->objectAtIndex(i));
        if (c != nullptr && c->getComponentType() == kHyperwarpDriveType) {
            return c;
        }
    }
    return nullptr;
}

// The cast is unchecked, here and in the random picks below, so m_crew may hold nothing but
// KVEGameCharacterModel values.
KVEGameCharacterModel* KVMapShipSprite::getCrewMemberByStoryId(int storyCharacterId) const
{
    SGDICT_FOREACH(m_crew, element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        if (member->getStoryCharacterId() == storyCharacterId) {
            return member;
        }
    }
    return nullptr;
}

// A start who is already ordinary crew is returned without a draw. Otherwise there are as many
// draws as members, and since a drawn member stays in the crew, all of them can miss the ordinary
// ones.
KVEGameCharacterModel* KVMapShipSprite::getRandomCrewMember(KVEGameCharacterModel* start) const
{
    constexpr int kOrdinaryCrew = 3;
    KVEGameCharacterModel* pick = start;
    int draws = m_crew != nullptr ? static_cast<int>(m_crew->count()) : 0;
    while (draws > 0 && (pick == nullptr || pick->getCrewTypeId() != kOrdinaryCrew)) {
        pick = static_cast<KVEGameCharacterModel*>(m_crew->randomObject());
        --draws;
    }
    if (pick == nullptr || pick->getCrewTypeId() == kOrdinaryCrew) {
        return pick;
    }
    // When the draws end on an officer, that pick is dropped for the first officer in crew order,
    // so this fallback does not depend on chance.
    SGDICT_FOREACH(m_crew, element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        if (member->getCrewTypeId() != kOrdinaryCrew) {
            return member;
        }
    }
    return pick;
}

KVEGameCharacterModel* KVMapShipSprite::rollRandomCrewMember() const
{
    if (m_crew == nullptr || m_crew->count() == 0) {
        return nullptr;
    }
    if (KVEGameCharacterModel* officer = rollRandomOfficer()) {
        return officer;
    }
    return static_cast<KVEGameCharacterModel*>(m_crew->randomObject());
}

// The weights are stored under the crew dictionary's keys, so the roll gives back a
// gameCharacterId that getCrewMember can look up. Three qualifying officers at weight 10 have one
// chance in three each.
KVEGameCharacterModel* KVMapShipSprite::rollRandomOfficer() const
{
    constexpr int kSeniorOfficer = 2;
    constexpr int kNonSpeakingType = 7;
    if (m_crew == nullptr) {
        return nullptr;
    }
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    SGDICT_FOREACH(m_crew, element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        const KVECharacterTypeModel* type = member->getCharacterType();
        const bool nonSpeaking = type != nullptr && type->getId() == kNonSpeakingType;
        if (member->getCrewTypeId() == kSeniorOfficer && !nonSpeaking) {
            roller->setWeight(element->getIntKey(), 10);
        }
    }
    // The count is tested first so that an empty roller is never rolled.
    return roller->count() > 0 ? getCrewMember(roller->roll()) : nullptr;
}

// A negative amount takes cargo out. The stamp moves on for any call, even with an amount of 0.
void KVMapShipSprite::addToTally(int amount)
{
    m_cargoTotal += amount;
    markCargoChanged();
}

int KVMapShipSprite::moveValue(bool longRange) const
{
    if (m_engine == nullptr) {
        return 0;
    }
    return longRange ? m_engine->getShipSpeed() : m_engine->getShipAgile();
}

namespace {

// Skill points as the dice formulas use them, after the cap by the ship's requirements where one
// applies.
struct FigureSkills {
    int pilot, nav, electronics, gunnery, tactics, command;
    bool understaffedGunnery;
};

// Pilot, navigation, electronics and gunnery count only up to what the components require, while
// tactics and command are uncapped and add the officers' points. With gunnery 20 required and 15
// in the crew, gunnery is 15 and the ship counts as understaffed. Without a summary or crew tally
// all values stay 0 and the flag false.
FigureSkills figureSkillsOf(const KVEShipComponentModel* summary, const KVEJobModel* crew, const KVEJobModel* officers)
{
    FigureSkills s{};
    if (summary == nullptr || crew == nullptr) {
        return s;
    }
    s.pilot = std::min(summary->getSkPilot(), crew->getSkPilot());
    s.nav = std::min(summary->getSkNavigation(), crew->getSkNavigation());
    s.electronics = std::min(summary->getSkElectronics(), crew->getSkElectronics());
    s.gunnery = std::min(summary->getSkGunnery(), crew->getSkGunnery());
    s.understaffedGunnery = crew->getSkGunnery() < summary->getSkGunnery();
    const int officerTactics = officers != nullptr ? officers->getSkTactics() : 0;
    const int officerCommand = officers != nullptr ? officers->getSkCommand() : 0;
    s.tactics = crew->getSkTactics() + officerTactics;
    s.command = crew->getSkCommand() + officerCommand;
    return s;
}

}  // namespace

// Fills m_dice in pairs, strong dice at the even index and standard dice at the odd one after it.
// Missing effects or engine add 0.
void KVMapShipSprite::applyStatCaps(bool longRange)
{
    const FigureSkills s = figureSkillsOf(m_shipSummary, m_crewJobSkills, m_bonusJobSkills);
    const int move = moveValue(longRange);
    const int helm = longRange ? s.nav : s.pilot;
    const int moveBonus = m_shipEffect != nullptr ? m_shipEffect->getMoveBonus() : 0;
    const int escapeBonus = m_shipEffect != nullptr ? m_shipEffect->getEscapeBonus() : 0;
    const int boardingBonus = m_shipEffect != nullptr ? m_shipEffect->getBoardingBonus() : 0;
    m_dice[0] = helm + move;
    // Too few gunners cost the ship its tactics dice as well: 15 of 20 gunnery with tactics 6
    // gives 15, while a full 20 gives 26.
    m_dice[1] = s.understaffedGunnery ? s.gunnery : s.gunnery + s.tactics;
    // The better of pilot and electronics goes to the strong dice and the lesser one to the
    // standard dice below.
    m_dice[2] = std::max(s.pilot, s.electronics) + move;
    m_dice[3] = std::min(s.pilot, s.electronics) + s.command;
    m_dice[4] = moveBonus + helm + move;
    m_dice[5] = s.electronics + s.tactics;
    // Navigation is used at both ranges here, where the other movement pools switch between
    // navigation and pilot through helm.
    m_dice[6] = moveBonus + escapeBonus + move + s.nav;
    m_dice[7] = s.electronics + s.command;
    m_dice[8] = helm + moveBonus + boardingBonus + move;
    m_dice[9] = s.tactics + s.command;
}

float KVMapShipSprite::engineRatio(int move, int opponentMove)
{
    // Avoids dividing by zero. The value 3.0 is the threshold of the top step in the two bonus
    // methods below; if neither ship moves, the ratio is 0.
    if (opponentMove <= 0) {
        return move > 0 ? 3.0f : 0.0f;
    }
    return static_cast<float>(move) / static_cast<float>(opponentMove);
}

// The figure's estimates add a top step at three times the opponent's speed
// to the rules' engine-ratio tables.
int KVMapShipSprite::accuracyRatioBonus(float ratio)
{
    return ratio >= 3.0f ? 35 : engineRatioAccuracyBonus(ratio);
}

// A move of 12 against 4 gives ratio 3.0 and so 35; 11 against 4 gives 2.75 and is left to the
// rules table.
int KVMapShipSprite::defenseRatioBonus(float ratio)
{
    return ratio >= 3.0f ? 35 : engineRatioDefenseBonus(ratio);
}

namespace {

// Strong dice weigh twice as much as standard ones, and the fraction is dropped only at the end.
// With 20 strong, 10 standard and factor 1.25 the sum is 8 + 2 = 10, and 12.5 becomes 12.
int weighFigureDice(int strong, int standard, float factor)
{
    return static_cast<int>(factor * (0.4f * static_cast<float>(strong) + 0.2f * static_cast<float>(standard)));
}

}  // namespace

int KVMapShipSprite::estimateCombatValue1(bool longRange, int opponentMove) const
{
    const int bonus = accuracyRatioBonus(engineRatio(moveValue(longRange), opponentMove));
    const int effect = m_shipEffect != nullptr ? m_shipEffect->getRangedAttackBonus() : 0;
    // Effect and ratio bonus are added as percentages before scaling, so 15 and 10 make a factor
    // of 1.25.
    return weighFigureDice(m_dice[0], m_dice[1], static_cast<float>(effect + bonus) / 100.0f + 1.0f);
}

int KVMapShipSprite::estimateCombatValue2(bool longRange, int opponentMove) const
{
    const int bonus = defenseRatioBonus(engineRatio(moveValue(longRange), opponentMove));
    const int effect = m_shipEffect != nullptr ? m_shipEffect->getDefensiveBonus() : 0;
    return weighFigureDice(m_dice[2], m_dice[3], static_cast<float>(effect + bonus) / 100.0f + 1.0f);
}

int KVMapShipSprite::estimateCombatValue3(bool longRange, int opponentMove) const
{
    // From here on the bonus comes from combatRatioBonus, which takes both moves directly and a
    // range-dependent 5 or 3, not from the ratio steps used above.
    const int bonus = combatRatioBonus(moveValue(longRange), opponentMove, longRange ? 5 : 3);
    const int effect = m_shipEffect != nullptr ? m_shipEffect->getDefensiveBonus() : 0;
    return weighFigureDice(m_dice[8], m_dice[9], static_cast<float>(effect + bonus) / 100.0f + 1.0f);
}

int KVMapShipSprite::estimateCombatValue4(bool longRange, int opponentMove) const
{
    const int bonus = combatRatioBonus(moveValue(longRange), opponentMove, longRange ? 5 : 3);
    const int effect = m_shipEffect != nullptr ? m_shipEffect->getDefensiveBonus() : 0;
    return weighFigureDice(m_dice[4], m_dice[5], static_cast<float>(effect + bonus) / 100.0f + 1.0f);
}

int KVMapShipSprite::estimateCombatValue5(bool longRange, int opponentMove) const
{
    const int bonus = combatRatioBonus(moveValue(longRange), opponentMove, longRange ? 5 : 3);
    // No effect bonus enters the factor, because the escape bonus is already counted in m_dice[6].
    return weighFigureDice(m_dice[6], m_dice[7], static_cast<float>(bonus) / 100.0f + 1.0f);
}

// All or nothing: with 3 points left a request for 4 returns false and leaves the 3 in place.
bool KVMapShipSprite::spendActionPoints(int n)
{
    if (m_actionPointsLeft < n) {
        return false;
    }
    m_actionPointsLeft -= n;
    return true;
}

void KVMapShipSprite::resetActionPoints()
{
    const int reactor = m_shipEffect != nullptr ? m_shipEffect->getReactorBonus() : 0;
    const int engine = m_engine != nullptr ? m_engine->getActionPoints() : 0;
    // The total replaces what was left, so unspent points do not carry over.
    m_actionPointsLeft = reactor + engine;
}

float KVMapShipSprite::estimateDistance(float ax, float ay, float bx, float by)
{
    // The cast cuts towards zero, so offsets of 2.9 and 0.5 become 2 and 0 and the distance is 2.
    const int dx = static_cast<int>(ax - bx);
    const int dy = static_cast<int>(ay - by);
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

int KVMapShipSprite::stepCost(int ax, int ay, int bx, int by, int gid)
{
    const float dx = static_cast<float>(ax - bx);
    const float dy = static_cast<float>(ay - by);
    // Rounding up makes a diagonal step of about 1.41 cost 2, and the extra point below brings it
    // to 3. On GID 258 that diagonal costs 6.
    int cost = static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
    // The exact float comparison is sound because the differences come from integers.
    if (dx * dx == 1.0f && dy * dy == 1.0f) {
        cost += 1;
    }
    if (gid == 258) {
        cost += 3;
    } else if (gid == 259) {
        cost += 2;
    }
    return cost;
}

// Without a ship row the type counts as 0, which gives ship_0.png.
std::string KVMapShipSprite::imageFileName() const
{
    return "ship_" + std::to_string(m_gameShip != nullptr ? m_gameShip->getShipTypeId() : 0) + ".png";
}
