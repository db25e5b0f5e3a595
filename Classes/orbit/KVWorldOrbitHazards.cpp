// What the world's planet rumour does to a ship arriving in orbit: meteor
// storms, ion storms and spore clouds, the crew's talents that shield or
// soften them, and an officer's chance to learn a rumour.

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "orbit/KVWorldOrbit.h"
#include "orbit/KVWorldOrbitRules.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "rules/KVTextFormat.h"

namespace {

using namespace orbitrules;

// Log entry type passed to createEntry for the hazard lines that name no talent. The three talent
// constants below are action keys for the talent reads, and the last is a skill id for getSkill.
constexpr int kHazardEntry = 18;
constexpr int kMeteorTalents = 46;
constexpr int kStormTalents = 20;
constexpr int kRumorTalents = 39;
constexpr int kCommandSkill = 14;

// Absence has two forms here, a null pointer and a model with id -1, so talent reads are checked
// through this before their fields are used.
bool isTalent(const KVETalentModel* talent) { return talent != nullptr && talent->getId() != -1; }

}  // namespace

// Stamps the talent with the current turn. An absent talent is ignored, so callers need no check
// of their own.
void KVWorldOrbit::useTalent(KVETalentModel* talent)
{
    if (isTalent(talent)) {
        gamedb::updateGameTalentUsedTurn(*getGameDb(), currentTurn(), talent->getGameTalentId());
    }
}

// One rumour type leads to at most one hazard. The guard here is what lets the hazard methods use
// turns() and shipFigure() unchecked. A talent that acted against a storm takes the place of the
// rumour attempt; spores leave talentActed false, so that attempt still follows them.
void KVWorldOrbit::applyArrivalHazards()
{
    KVTurnProcessor* t = turns();
    if (t == nullptr || shipFigure() == nullptr) {
        return;
    }
    bool talentActed = false;
    switch (worldRumorType()) {
    case 2: talentActed = applyMeteorStorm(); break;
    case 6: talentActed = applyIonStorm(); break;
    case 4:
    case 13: applySpores(); break;
    default: break;
    }
    if (!talentActed) {
        learnRumorByTalent();
    }
}

// Walks the candidates in the order read and lets the first fitting one act, then applies what
// harm is left. Returns true if a talent acted, which stops the caller from trying for a rumour.
bool KVWorldOrbit::applyMeteorStorm()
{
    KVTurnProcessor* t = turns();
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    t->driftCrewTrait(nullptr, 46, false);
    int damage = 25;
    int spirit = 15;
    bool acted = false;
    sg::SGArray* talents = gamedb::readShipTalentsRandomByAction(*db, currentTurn(), kMeteorTalents, activeShipId());
    for (unsigned i = 0; talents != nullptr && i < talents->count() && !acted; ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        if (!isTalent(talent) || talent->getResultType() != 0) {
            continue;
        }
        // A required craft type of 0 means no craft is needed. Otherwise the craft this same
        // officer pilots must be of that type, or the next candidate is tried.
        if (talent->getReqCraftType() != 0 &&
            gamedb::readGameSmallCraftTypeByPilot(*db, activeShipId(), talent->getGameCharacterId()) !=
                talent->getReqCraftType()) {
            continue;
        }
        KVEGameCharacterModel* member = figure->getCrewMember(talent->getGameCharacterId());
        const int skill = member != nullptr ? member->getSkillForTalent(talent) : 0;
        // Damage and spirit get separate rolls on the same skill, each floored at 0: rolls of 10
        // and 20 leave 15 damage and no spirit loss. An officer not found among the crew counts as
        // skill 0.
        damage = std::max(damage - rollHalfToFull(skill), 0);
        spirit = std::max(spirit - rollHalfToFull(skill), 0);
        addHudEvent(KVEShipsLogModel::createTalentEntry(
            currentTurn(), talent,
            talent->getReqCraftType() == 0 ? "Defensive fire shields from meteorite damage."
                                           : "Defensive bombing runs destroy threatening meteorite.",
            getDataDb() != nullptr ? getDataDb()->readJobConfigName(talent->getJobType(), false) : ""));
        useTalent(talent);
        t->giveCrewMemberExperience(talent->getGameCharacterId(), 1 + nextRandomValue() % 5);
        acted = true;
    }
    if (!acted) {
        addHudEvent(KVEShipsLogModel::createEntry(currentTurn(), kHazardEntry,
                                                  "A shower of meteorites damaged our ship and reduced morale.", ""));
    }
    t->damageRandomCompartment(damage);
    // With no defence a coin flip strikes a second time for the same amount, so the ship takes 25
    // or twice 25.
    if (!acted && coinFlip()) {
        t->damageRandomCompartment(damage);
    }
    // The same figure serves as the amount and as the number of picks, so a talent that lowers it
    // shrinks both.
    t->lowerSpiritOfCrewMembers(spirit, spirit);
    t->damageRandomCrew(10, 10, true);
    t->commitSaveTransaction();
    t->refreshShipState();
    return acted;
}

// Three outcomes: no talent leaves the full harm; a talent whose result type is not 0 earns
// experience but changes nothing and returns false; the others either shield the ship fully or
// soften the storm. The ship's own resistance is taken off afterwards in each case.
bool KVWorldOrbit::applyIonStorm()
{
    KVTurnProcessor* t = turns();
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = shipFigure();
    t->driftCrewTrait(nullptr, 20, false);
    int damage = 50;
    int spirit = 25;
    int spiritPicks = 10;
    int injury = 10;
    int injured = 10;
    bool shielded = false;
    bool acted = false;
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, currentTurn(), kStormTalents, activeShipId());
    if (!isTalent(talent)) {
        addHudEvent(KVEShipsLogModel::createEntry(
            currentTurn(), kHazardEntry,
            "Destructive forces of the ion storm damaged our ship and reduced crew morale.", ""));
    } else if (talent->getResultType() != 0) {
        t->giveCrewMemberExperience(talent->getGameCharacterId(), 1 + nextRandomValue() % 5);
    } else {
        acted = true;
        KVEGameCharacterModel* member = figure->getCrewMember(talent->getGameCharacterId());
        const std::string job =
            getDataDb() != nullptr ? getDataDb()->readJobConfigName(talent->getJobType(), false) : "";
        const int type = talent->getTalentType();
        std::string text;
        if (type == 156 || type == 629) {
            shielded = true;
            const int xp = t->gainCrewExperience(rollHalfToFull(24), 10);
            text = formatText("Shielded from radiation storm; gained +%d XP", xp);
        } else if (type == 628) {
            shielded = true;
            KVEMapPlanetModel* planet = gamedb::readMapPlanetRandom(*db);
            KVEGameRecordModel* record = KVEGameRecordModel::create();
            record->setFactionId(50);
            // With no planet to name, the record is still written, with planet id -1.
            record->setPlanetId(planet != nullptr ? planet->getId() : -1);
            record->setRecordCount(rollHalfToFull(member != nullptr ? member->getSkill(kCommandSkill) : 0));
            record->setTurnCreated(currentTurn());
            gamedb::insertGameRecord(*db, record);
            text = formatText("Shielded from radiation storm; gained +%d Science Records", record->getRecordCount());
        } else {
            const int skill = member != nullptr ? member->getSkillForTalent(talent) : 0;
            // Each figure has its own draw. Damage and injury fall by at least 15 and 5: a draw of
            // 8 gives 35 damage, a draw of 30 gives 20. Spirit is limited the other way and cannot
            // fall below 10. An injury draw of 12 gives -2, which the floor at 0 further down puts
            // right.
            damage = 50 - std::max(randomBelow(skill), 15);
            injury = 10 - std::max(randomBelow(skill), 5);
            spirit = std::max(25 - randomBelow(skill), 10);
            spiritPicks = 5;
            injured = 5;
            text = "Shielding mitigates ravages of ion storm";
        }
        addHudEvent(KVEShipsLogModel::createTalentEntry(currentTurn(), talent, text, job));
        useTalent(talent);
        t->giveCrewMemberExperience(talent->getGameCharacterId(), 1 + nextRandomValue() % 5);
    }
    KVEShipEffectModel* effects = figure->getEffectTotals();
    const int resistance = effects != nullptr ? effects->getRadRes() : 0;
    damage = std::max(damage - rollHalfToFull(resistance), 0);
    // Injuries are resisted with half the rating, rounded down, so a resistance of 5 counts as 2
    // here.
    injury = std::max(injury - rollHalfToFull(resistance / 2), 0);
    // A full shield skips harm to ship, spirit and crew alike.
    if (!shielded) {
        t->damageRandomCompartment(damage);
        t->lowerSpiritOfCrewMembers(spirit, spiritPicks);
        t->damageRandomCrew(injured, injury, true);
        t->commitSaveTransaction();
        t->refreshShipState();
    }
    return acted;
}

// No talent softens spores: the harm is purely random, up to 15 damage and up to 35 spirit over as
// many as 20 picks.
void KVWorldOrbit::applySpores()
{
    KVTurnProcessor* t = turns();
    t->driftCrewTrait(nullptr, 19, false);
    addHudEvent(KVEShipsLogModel::createEntry(
        currentTurn(), kHazardEntry, "Xeno spores floating in this system have damaged our ship and reduced morale.",
        ""));
    t->damageRandomCompartment(1 + nextRandomValue() % 15);
    // Picks and spirit are drawn in statements of their own because C++ does not fix the order in
    // which call arguments are evaluated.
    const int picks = 1 + nextRandomValue() % 20;
    const int spirit = 1 + nextRandomValue() % 35;
    t->lowerSpiritOfCrewMembers(spirit, picks);
    t->refreshShipState();
}

// Needs a talent of result type 3, a passed percent roll and a rumour to learn. The talent is
// marked used only when all three are met, so a failed try does not spend it.
void KVWorldOrbit::learnRumorByTalent()
{
    KVETalentModel* talent =
        gamedb::readShipTalentRandomByAction(*getGameDb(), currentTurn(), kRumorTalents, activeShipId());
    if (!isTalent(talent) || talent->getResultType() != 3) {
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* member = figure != nullptr ? figure->getCrewMember(talent->getGameCharacterId()) : nullptr;
    const int skill = member != nullptr ? member->getSkillForTalent(talent) : 0;
    // The chance in percent is skill plus 10: skill 25 succeeds on 1 to 35, a missing officer
    // still has 10, and from skill 90 it cannot fail.
    if (1 + nextRandomValue() % 100 > skill + 10) {
        return;
    }
    KVEGenericTableItem* learned = learnRumor();
    // A null item or a third value of -1 means nothing was learned.
    if (learned == nullptr || learned->getValue3() == -1) {
        return;
    }
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(currentTurn(), learned);
    entry->setCharacterId(talent->getGameCharacterId());
    entry->setIconName(talent->getButtonImageName());
    // The rumour keeps its own line; the talent is told under it.
    entry->setHeadline("Learned Rumor by Talent: " + talent->getTalentName());
    addHudEvent(entry);
    useTalent(talent);
}
