// The ship figure's caches, recomputed from the save after the ship or the
// crew changed: skill totals, the counts of crew in need, the working
// compartments' effects and the ship's limits.
#include <algorithm>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/SmallCraft.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "turn/KVTurnProcessor.h"

namespace {

// The type recruitCrewMember gives a recruit who is no officer. Members of any other type add
// their own skills to the officers' sum.
constexpr int kRefreshOrdinaryCrewType = 3;

// Tells whether the member's level grants more job levels or talents than have been taken. A level
// granting 3 job levels to a member holding 2 gives true, whatever the talents. A missing level
// row, or one with id -1, grants nothing.
bool refreshHasUnspentPick(const KVEGameCharacterModel* member)
{
    const KVECharacterLevelModel* level = member->getLevelInfo();
    if (level == nullptr || level->getId() == -1) {
        return false;
    }
    return level->getJob() > member->getJobLevelTotal() || level->getTalent() > member->getTalentCount();
}

}  // namespace

// Mixes two sources: the crew's job skills, the head counts and the unpaid count come from the
// save, the officers' skills and the condition counts from the members in memory. Both must be up
// to date before the call, as recruitCrewMember sees to. The falling morale count is not touched
// here; refreshCrewCondition sets it.
void KVTurnProcessor::refreshShipCrewTotals()
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    if (figure == nullptr || figure->getGameShip() == nullptr) {
        return;
    }
    CCGGameDb* db = m_host.turnGameDb();
    const int shipId = figure->getGameShip()->getId();
    KVEJobModel* crewSkills = gamedb::sumShipCrewJobSkills(*db, shipId);
    // A null sum is replaced by a new model, so the clamping and additions below have an object to
    // work on.
    if (crewSkills == nullptr) {
        crewSkills = KVEJobModel::create();
    }
    // The sum reads -1 where no fit member holds a job: as at the figure's
    // set-up, a crew without jobs brings nothing to a post, not less.
#define KV_REFRESH_NO_JOB(Name, member, column) crewSkills->set##Name(std::max(crewSkills->get##Name(), 0));
    // The clamp must come before the officers' share is added: with a sum of -1 and an officer's
    // pilot skill of 12, adding first would give 11 instead of 12.
    KVE_CREW_SKILL_COLUMNS(KV_REFRESH_NO_JOB)
#undef KV_REFRESH_NO_JOB
    KVEJobModel* officerSkills = KVEJobModel::create();
    int levelUp = 0;
    int injured = 0;
    int lowSpirit = 0;
    for (KVEGameCharacterModel* m : crewMembers()) {
        if (m->getCrewTypeId() != kRefreshOrdinaryCrewType) {
            // Naming the base class in the call bypasses any getter of the same name in the
            // derived model, so the sum takes the member's value as the base class reports it.
            officerSkills->setSkCommand(officerSkills->getSkCommand() + m->KVEGameCharacterModelBase::getSkCommand());
            officerSkills->setSkDoctor(officerSkills->getSkDoctor() + m->KVEGameCharacterModelBase::getSkDoctor());
            officerSkills->setSkElectronics(officerSkills->getSkElectronics() +
                                            m->KVEGameCharacterModelBase::getSkElectronics());
            officerSkills->setSkExplorer(officerSkills->getSkExplorer() + m->KVEGameCharacterModelBase::getSkExplorer());
            officerSkills->setSkGunnery(officerSkills->getSkGunnery() + m->KVEGameCharacterModelBase::getSkGunnery());
            officerSkills->setSkIntimidate(officerSkills->getSkIntimidate() +
                                           m->KVEGameCharacterModelBase::getSkIntimidate());
            officerSkills->setSkNavigation(officerSkills->getSkNavigation() +
                                           m->KVEGameCharacterModelBase::getSkNavigation());
            officerSkills->setSkNegotiate(officerSkills->getSkNegotiate() +
                                          m->KVEGameCharacterModelBase::getSkNegotiate());
            officerSkills->setSkPilot(officerSkills->getSkPilot() + m->KVEGameCharacterModelBase::getSkPilot());
            officerSkills->setSkRepair(officerSkills->getSkRepair() + m->KVEGameCharacterModelBase::getSkRepair());
            officerSkills->setSkShipOps(officerSkills->getSkShipOps() + m->KVEGameCharacterModelBase::getSkShipOps());
            officerSkills->setSkTactics(officerSkills->getSkTactics() + m->KVEGameCharacterModelBase::getSkTactics());
            officerSkills->setSkStealth(officerSkills->getSkStealth() + m->KVEGameCharacterModelBase::getSkStealth());
        }
        // The three counts are independent: one member may be ready for a pick, injured and low in
        // spirit at once, and then counts in each. The low value itself still counts as low.
        levelUp += refreshHasUnspentPick(m) ? 1 : 0;
        injured += m->getHealth() <= KVMapShipSprite::kLowCrewValue ? 1 : 0;
        lowSpirit += m->getSpirit() <= KVMapShipSprite::kLowCrewValue ? 1 : 0;
    }
    // These four skills alone take the officers' share into the crew's total; the other nine stay
    // in the bonus skills only. With a crew pilot sum of 20 and an officers' sum of 7, the crew's
    // figure becomes 27 and the bonus remains 7.
    crewSkills->setSkPilot(crewSkills->getSkPilot() + officerSkills->getSkPilot());
    crewSkills->setSkNavigation(crewSkills->getSkNavigation() + officerSkills->getSkNavigation());
    crewSkills->setSkElectronics(crewSkills->getSkElectronics() + officerSkills->getSkElectronics());
    crewSkills->setSkGunnery(crewSkills->getSkGunnery() + officerSkills->getSkGunnery());
    figure->setCrewJobSkills(crewSkills);
    figure->setBonusJobSkills(officerSkills);
    // Heads as the save counts them, which a recruit's and a promotion's room
    // are reckoned by: officers are crew types up to 2, the captain one.
    figure->setCrewMemberCount(gamedb::countGameCharacterCrewType3ByShip(*db, shipId));
    figure->setOfficerCount(gamedb::countGameCharacterOfficersByShip(*db, shipId));
    figure->setLevelReadyCount(levelUp);
    figure->setLowHealthCount(injured);
    figure->setLowMoraleCount(lowSpirit);
    figure->setUnpaidCrewCount(gamedb::countShipCrewUnpaid(*db, shipId, currentTurn()));
}

// The lighter refresh, for when only the members' condition or pay has changed: skills and head
// counts stay as they are. Its tests for picks, health and low spirit repeat those of
// refreshShipCrewTotals and have to change together with them, or the figure's counts would depend
// on which refresh ran last.
void KVTurnProcessor::refreshCrewCondition()
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    if (figure == nullptr || figure->getGameShip() == nullptr) {
        return;
    }
    int levelUp = 0;
    int injured = 0;
    int lowSpirit = 0;
    int shaken = 0;
    for (KVEGameCharacterModel* m : crewMembers()) {
        levelUp += refreshHasUnspentPick(m) ? 1 : 0;
        injured += m->getHealth() <= KVMapShipSprite::kLowCrewValue ? 1 : 0;
        lowSpirit += m->getSpirit() <= KVMapShipSprite::kLowCrewValue ? 1 : 0;
        // Counted apart from low spirit, so a member can be in both. A spirit of 70 counts, 71
        // does not.
        shaken += m->getSpirit() <= 70 ? 1 : 0;
    }
    figure->setLevelReadyCount(levelUp);
    figure->setLowHealthCount(injured);
    figure->setLowMoraleCount(lowSpirit);
    figure->setFallingMoraleCount(shaken);
    figure->setUnpaidCrewCount(
        gamedb::countShipCrewUnpaid(*m_host.turnGameDb(), figure->getGameShip()->getId(), currentTurn()));
}

// Rebuilds the ship's side of the figure: summary, compartments, small craft, effects, engine,
// limits and cargo. Crew skills and head counts are left to refreshShipCrewTotals. The order
// matters, as later steps read what earlier ones put on the figure.
void KVTurnProcessor::refreshShipState()
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    if (figure == nullptr || figure->getGameShip() == nullptr) {
        return;
    }
    CCGGameDb* db = m_host.turnGameDb();
    CCGDataDb* data = m_host.turnDataDb();
    const int shipId = figure->getGameShip()->getId();
    KVEShipComponentModel* summary = gamedb::readShipSummary(*db, shipId);
    summary->setMass(gamedb::sumShipMass(*db, shipId));
    figure->setShipSummary(summary);
    // The fresh compartments are handed to the figure first, because the loop below walks the
    // figure's list and would otherwise judge the old damage.
    takeShipCompartments(figure, gamedb::readShipDeckCompartments(*db, shipId));
    figure->setSmallCrafts(gamedb::readGameSmallCrafts(*db, shipId));
    KVEShipEffectModel* totals = KVEShipEffectModel::create();
    sg::SGArray* effects = sg::SGArray::create();
    int broken = 0;
    sg::SGArray* compartments = figure->getCompartments();
    for (unsigned int i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* c = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        // Damage equal to the limit still leaves a compartment working; only more than that breaks
        // it. A broken compartment brings no effect, and a working one without an effect id adds
        // to neither the count nor the totals.
        if (c->getComponentDamage() > KVMapShipSprite::kDisabledDamage) {
            ++broken;
        } else if (c->getShipEffectId() > 0) {
            KVEShipEffectModel* effect = data->readShipEffect(c->getShipEffectId());
            // The list keeps the single effects while the totals add them up, so both must take in
            // the same ones.
            effects->addObject(effect);
            totals->addEffect(effect);
        }
    }
    figure->setBrokenComponentCount(broken);
    figure->setDamagedComponentCount(broken);
    // The new totals go onto the figure before the captain's traits are applied. Set afterwards,
    // they would replace the totals those traits had acted on.
    figure->setShipEffect(totals);
    figure->setEffects(effects);
    // The captain's traits act on the ship as at the figure's set-up: a
    // repair or a hit elsewhere takes nothing of them away.
    addCaptainShipEffects(*data, figure);
    // The engine is read again only when the figure has none or the summary names another one;
    // otherwise the figure keeps the engine it has.
    if (figure->getEngine() == nullptr || figure->getEngine()->getId() != summary->getShipEngineId()) {
        figure->setEngine(data->readShipEngine(summary->getShipEngineId()));
    }
    // Comes after the summary, effects and engine are set, so that limits drawn from them rest on
    // the new values.
    figure->updateShipLimits();
    figure->setCargoTotal(gamedb::sumShipCargoCount(*db, shipId));
    figure->setAverageSpirit(gamedb::averageShipCrewSpirit(*db, shipId));
    figure->setUnpaidCrewCount(gamedb::countShipCrewUnpaid(*db, shipId, currentTurn()));
}
