/*
 * Builds the in-memory figure of the active ship from the save and the static data, and later
 * brings parts of it back in line with the save. Set-up runs in a fixed order: ship rows first,
 * then compartments and their effects, then the crew one by one, and last the totals and captain
 * effects that depend on the crew. The two refresh functions copy column values into the objects
 * the figure already holds instead of replacing them, so pointers kept elsewhere stay valid. They
 * do not recompute the counts, skill sums or effect totals that set-up derived.
 */
#include "state/KVShipFigureSetup.h"

#include <algorithm>

#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"

namespace {

// A broken compartment gives no effect and counts as broken above this.
constexpr int kFigureBrokenDamage = 60;
constexpr int kLaunchBayType = 7;
constexpr int kFigureCrewmanType = 3;
constexpr int kGenericCharacterType = 2;
constexpr int kCreatureCharacterType = 7;
constexpr int kShipSetupFirstTurn = 35;

// Adds the member's own skill points, not the sums of its jobs, to a running total. A skill
// missing from this list is left out of the officers' bonus.
void addOfficerPoints(KVEJobModel* into, const KVEGameCharacterModel* member)
{
#define KV_FIGURE_ADD(Name) into->set##Name(into->get##Name() + member->get##Name());
    KV_FIGURE_ADD(SkTactics)
    KV_FIGURE_ADD(SkStealth)
    KV_FIGURE_ADD(SkGunnery)
    KV_FIGURE_ADD(SkPilot)
    KV_FIGURE_ADD(SkShipOps)
    KV_FIGURE_ADD(SkRepair)
    KV_FIGURE_ADD(SkElectronics)
    KV_FIGURE_ADD(SkNavigation)
    KV_FIGURE_ADD(SkDoctor)
    KV_FIGURE_ADD(SkCommand)
    KV_FIGURE_ADD(SkNegotiate)
    KV_FIGURE_ADD(SkIntimidate)
    KV_FIGURE_ADD(SkExplorer)
#undef KV_FIGURE_ADD
}

// The ship's sum of its crew's jobs reads -1 where no fit member holds a job:
// a crew without jobs brings nothing to a post, not less than nothing.
KVEJobModel* crewSkillsAtPosts(CCGGameDb& db, int shipId)
{
    // Two results mean that no job counts: no row at all, which becomes a fresh model, and sums of
    // -1, which are raised to 0 below. Without the raise, a post with an officer bonus of 5 would
    // total 4.
    KVEJobModel* sums = gamedb::sumShipCrewJobSkills(db, shipId);
    if (sums == nullptr) {
        return KVEJobModel::create();
    }
#define KV_FIGURE_NO_JOB(Name, member, column) sums->set##Name(std::max(sums->get##Name(), 0));
    KVE_CREW_SKILL_COLUMNS(KV_FIGURE_NO_JOB)
#undef KV_FIGURE_NO_JOB
    return sums;
}

}  // namespace

KVMapShipSprite* setUpShipFigureRows(CCGGameDb& db, CCGDataDb& data, int turn, int mapWidth, int mapHeight,
                                     int& hazardDieSides)
{
    KVEGameShipModel* ship = gamedb::readGameShipActive(db);
    // The reader can also answer with a model whose id is -1, which counts as no active ship just
    // as null does. The caller's hazardDieSides is then left as it was.
    if (ship == nullptr || ship->getId() == -1) {
        return nullptr;
    }
    KVMapShipSprite* f = KVMapShipSprite::create();
    const int shipId = ship->getId();
    f->setGameShip(ship);
    f->setShipType(data.readShipType(ship->getShipTypeId()));
    f->setShipSummary(gamedb::readShipSummary(db, shipId));
    // The crew's skills at their posts: every job but the non-ship ones, of the
    // members still fit to serve (the turn's refresh sums them the same way).
    f->setCrewJobSkills(crewSkillsAtPosts(db, shipId));
    // Must exist before the crew loop, which adds the points of each member who is not of type 3
    // to it.
    f->setBonusJobSkills(KVEJobModel::create());
    // The engine id comes from the summary, so the summary has to be set first.
    f->setEngine(data.readShipEngine(f->getShipSummary()->getShipEngineId()));
    f->setCompartments(gamedb::readShipDeckCompartments(db, shipId));
    f->setSmallCrafts(gamedb::readGameSmallCrafts(db, shipId));

    f->setFigureId(shipId);
    // What reads the hold, the cargo hover and the story's windfalls among
    // them, finds the ship's rows by this id.
    f->setShipId(shipId);
    f->updateShipLimits();
    // The totals and the list both start empty and are filled side by side, first by the
    // compartments and then by the captain's traits. Both must exist by then, because
    // addCaptainShipEffects does nothing when either is missing.
    f->setShipEffect(KVEShipEffectModel::create());
    f->setEffects(sg::SGArray::createWithCapacity(3));
    f->resetActionPoints();

    int broken = 0;
    int launchBays = 0;
    if (sg::SGArray* compartments = f->getCompartments()) {
        for (unsigned i = 0; i < compartments->count(); ++i) {
            auto* c = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            // Damage of 60 still works and 61 is broken. The continue skips the rest of the loop
            // body, so a broken launch bay adds neither its effect nor to the bay count.
            if (c->getComponentDamage() > kFigureBrokenDamage) {
                ++broken;
                continue;
            }
            if (c->getShipEffectId() > 0) {
                KVEShipEffectModel* effect = data.readShipEffect(c->getShipEffectId());
                f->getEffects()->addObject(effect);
                f->getShipEffect()->addEffect(effect);
            }
            if (c->getComponentType() == kLaunchBayType) {
                ++launchBays;
            }
        }
    }
    f->setBrokenComponentCount(broken);
    f->setDamagedComponentCount(broken);
    f->setLaunchBayCount(launchBays);
    f->setCargoTotal(gamedb::sumShipCargoCount(db, shipId));
    f->setUnpaidCrewCount(gamedb::countShipCrewUnpaid(db, shipId, turn));

    int tileX = ship->getTileX();
    int tileY = ship->getTileY();
    // Valid tiles run from 0 to one below the map's size. On a map 50 tiles wide, a stored x of 50
    // is outside, and both coordinates are then replaced even if y was valid.
    if (tileX < 0 || tileY < 0 || tileX >= mapWidth || tileY >= mapHeight) {
        tileX = 1;
        tileY = 1;
    }
    f->setTileX(tileX);
    f->setTileY(tileY);

    // The dictionary's key and a member's getId() are two different ids. The captain sits under
    // key 1, and the trait effects are read by key, while jobs and talents are read by getId().
    sg::SGDictionary* crew = gamedb::readGameCharactersByShipDict(db, shipId);
    f->setCrew(crew);
    if (crew != nullptr) {
        f->setCaptain(static_cast<KVEGameCharacterModel*>(crew->objectForKey(1)));
    }
    KVECharacterTypeModel* genericType = data.readCharacterType(kGenericCharacterType);
    if (KVEGameCharacterModel* captain = f->getCaptain()) {
        // Set ahead of the loop, which fills in only a missing type, so this one stays unless the
        // captain is of kind 2 or 7.
        captain->setCharacterType(data.readCharacterType(captain->getCharacterId()));
    }
    int lowHealth = 0, lowMorale = 0, fallingMorale = 0, levelReady = 0;
    SGDICT_FOREACH(crew, element)
    {
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        const int memberId = element->getIntKey();
        // Each member is of its own kind; every maximum below is read from
        // it, so a kind the data does not list counts as the generic one.
        if (member->getCharacterId() == kGenericCharacterType) {
            member->setCharacterType(genericType);
        } else if (member->getCharacterId() == kCreatureCharacterType) {
            member->setCharacterType(data.readCharacterType(kCreatureCharacterType));
        } else if (member->getCharacterType() == nullptr) {
            KVECharacterTypeModel* own = data.readCharacterType(member->getCharacterId());
            // A lookup can yield null or a model without a positive id; both fall back to the
            // generic type, which is one object shared by such members.
            member->setCharacterType(own != nullptr && own->getId() > 0 ? own : genericType);
        }
        // Each member carries the sums of its own jobs: the crew-combat
        // line-up, the fight's skills and the automatic weapons read them.
        member->setJobSkills(gamedb::sumGameCharacterJobSkills(db, member->getId()));
        member->setJobName(data.readJobConfigName(member->getJobType(), true));
        loadCrewEquipment(member, &data);
        sumCrewEffects(member, &data);
        if (sg::SGArray* traitEffects = gamedb::readCharacterTraitEffects(db, memberId)) {
            for (sg::SGObject* effect : *traitEffects) {
                member->addCharacterEffect(static_cast<KVEEffectModel*>(effect));
            }
        }
        // Talents and job rows belong to the member's GameCharacter row, not to its Character row.
        member->setTalentCount(gamedb::countGameCharacterTalents(db, member->getId()));
        member->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(db, member->getId()));
        // The first turn of a game starts the whole crew rested.
        if (turn == kShipSetupFirstTurn && member->getCharacterType() != nullptr) {
            member->setHealth(member->getMaxHealth());
            member->setSpirit(member->getMaxSpirit());
            // A step of its own, or part of the load's or the caller's.
            gamedb::runUnderSavepoint(*db.getDb(), "crew_rested",
                                      [&db, member] { gamedb::updateCharacterHealthSpirit(db, member); });
        }
        // Captain and officers are the members not of type 3: only they add to the bonus and have
        // their further jobs listed.
        if (member->getCrewTypeId() != kFigureCrewmanType) {
            addOfficerPoints(f->getBonusJobSkills(), member);
            // Jobs besides the primary one, in the save's order; two at most.
            const int primary = data.readJobConfigGroup2Option3(member->getJobType());
            // Zero marks a free slot, so both are cleared before the rows are read. With primary
            // job 4 and rows 4, 9, 12 and 15, the slots become 9 and 12, and 15 is dropped.
            member->setJobType2(0);
            member->setJobType3(0);
            sg::SGArray* jobs = gamedb::readGameJobs(db, member->getId());
            for (unsigned i = 0; jobs != nullptr && i < jobs->count(); ++i) {
                const int jobType = static_cast<KVEGameJobModel*>(jobs->objectAtIndex(i))->getJobType();
                if (jobType == primary) {
                    continue;
                }
                if (member->getJobType2() == 0) {
                    member->setJobType2(jobType);
                } else if (member->getJobType3() == 0) {
                    member->setJobType3(jobType);
                }
            }
        }
        KVECharacterLevelModel* level = data.readCharacterLevel(member->getLevel(), member->getCrewTypeId());
        // A member is ready when the level grants more job levels or more talents than it has
        // taken. With 6 job levels and 3 talents granted, one holding 6 and 2 counts, and one
        // short of both still counts once. This needs the two totals set earlier in the loop.
        if (level != nullptr && level->getId() != -1 &&
            (level->getJob() > member->getJobLevelTotal() || level->getTalent() > member->getTalentCount())) {
            ++levelReady;
        }
        lowHealth += member->getHealth() <= 50 ? 1 : 0;
        lowMorale += member->getSpirit() <= 50 ? 1 : 0;
        // The morale counts overlap: a spirit of 45 is both low and falling, 60 only falling, and
        // 71 neither.
        fallingMorale += member->getSpirit() <= 70 ? 1 : 0;
    }
    // Counted once the first turn's rest is written.
    f->setAverageSpirit(gamedb::averageShipCrewSpirit(db, shipId));
    // Heads as the save counts them, as the turn's refresh counts them.
    f->setCrewMemberCount(gamedb::countGameCharacterCrewType3ByShip(db, shipId));
    f->setOfficerCount(gamedb::countGameCharacterOfficersByShip(db, shipId));
    f->setLowHealthCount(lowHealth);
    f->setLowMoraleCount(lowMorale);
    f->setFallingMoraleCount(fallingMorale);
    f->setLevelReadyCount(levelReady);
    KVEJobModel* sums = f->getCrewJobSkills();
    KVEJobModel* bonus = f->getBonusJobSkills();
    // Only these four skills get the officers' points merged into the crew's sums; the rest stay
    // apart in the bonus model. The bonus keeps its values, so adding it to these four again would
    // count the officers twice.
    sums->setSkPilot(sums->getSkPilot() + bonus->getSkPilot());
    sums->setSkNavigation(sums->getSkNavigation() + bonus->getSkNavigation());
    sums->setSkElectronics(sums->getSkElectronics() + bonus->getSkElectronics());
    sums->setSkGunnery(sums->getSkGunnery() + bonus->getSkGunnery());

    if (crew != nullptr) {
        // Traits must be loaded before the next two steps, which read the captain's. The captain
        // is one of the dictionary's own objects, so it gets its traits here too.
        gamedb::populateGameCharacterTraits(db, crew, shipId);
    }
    addCaptainShipEffects(data, f);
    // Without the trait the caller's value is left untouched, so the caller has to set its default
    // beforehand.
    if (f->getCaptain() != nullptr && f->getCaptain()->hasTrait(167)) {
        hazardDieSides = 41;
    }
    return f;
}

// Copies column by column into the existing models. The loop walks the figure's crew, so a member
// found only in the save is not added.
void restoreShipFigureRows(CCGGameDb& db, KVMapShipSprite* figure)
{
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (ship == nullptr) {
        return;
    }
// The macro expects variables named to and from at the place of use; the ship block and the crew
// loop each declare their own pair.
#define KV_FIGURE_COPY(Name, member, column) to->set##Name(from->get##Name());
    // The id is compared as well as the pointer, so that a model for no ship or another ship never
    // overwrites this one.
    if (KVEGameShipModel* from = gamedb::readGameShip(db, ship->getId());
        from != nullptr && from->getId() == ship->getId()) {
        KVEGameShipModel* to = ship;
        KVE_GAME_SHIP_COLUMNS(KV_FIGURE_COPY, KV_FIGURE_COPY)
    }
    sg::SGDictionary* stored = gamedb::readGameCharactersByShipDict(db, ship->getId());
    sg::SGDictionary* crew = figure->getCrew();
    if (stored == nullptr || crew == nullptr) {
        return;
    }
    SGDICT_FOREACH(crew, element)
    {
        auto* to = static_cast<KVEGameCharacterModel*>(element->getObject());
        auto* from = static_cast<KVEGameCharacterModel*>(stored->objectForKey(element->getIntKey()));
        if (from == nullptr) {
            continue;
        }
        KVE_GAME_CHARACTER_COLUMNS(KV_FIGURE_COPY, KV_FIGURE_COPY)
        KVE_CHARACTER_COLUMNS(KV_FIGURE_COPY)
    }
#undef KV_FIGURE_COPY
}

namespace {

// A compartment model carries two groups of columns, its own and those of the component fitted in
// it, and both have to be copied.
void takeCompartmentValues(KVEShipDeckCompartmentModel* to, KVEShipDeckCompartmentModel* from)
{
#define KV_FIGURE_COPY(Name, member, column) to->set##Name(from->get##Name());
    KVE_SHIP_DECK_COMPARTMENT_COLUMNS(KV_FIGURE_COPY, KV_FIGURE_COPY)
    KVE_SHIP_COMPONENT_COLUMNS(KV_FIGURE_COPY, KV_FIGURE_COPY)
#undef KV_FIGURE_COPY
}

}  // namespace

// Builds the new list in the order of the rows read, using the held object wherever the ids match.
// With 1 and 2 held and rows 2 and 3 read, the result is the held 2 followed by a new 3, and 1 is
// gone. A null read counts as no rows and so empties the list.
void takeShipCompartments(KVMapShipSprite* figure, sg::SGArray* read)
{
    if (figure == nullptr) {
        return;
    }
    sg::SGArray* compartments = sg::SGArray::create();
    sg::SGArray* heldCompartments = figure->getCompartments();
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        auto* fresh = static_cast<KVEShipDeckCompartmentModel*>(read->objectAtIndex(i));
        KVEShipDeckCompartmentModel* held = nullptr;
        for (unsigned k = 0; heldCompartments != nullptr && k < heldCompartments->count() && held == nullptr; ++k) {
            auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(heldCompartments->objectAtIndex(k));
            held = c != nullptr && c->getId() == fresh->getId() ? c : nullptr;
        }
        if (held != nullptr) {
            takeCompartmentValues(held, fresh);
        }
        compartments->addObject(held != nullptr ? held : fresh);
    }
    // Objects are compared by address, place by place. If nothing was added, removed or moved, the
    // figure keeps its present array, and only the values inside the objects have changed.
    bool sameCompartments = heldCompartments != nullptr && heldCompartments->count() == compartments->count();
    for (unsigned i = 0; sameCompartments && i < compartments->count(); ++i) {
        sameCompartments = heldCompartments->objectAtIndex(i) == compartments->objectAtIndex(i);
    }
    if (!sameCompartments) {
        figure->setCompartments(compartments);
    }
}

// Adds without checking for earlier additions, so a second call on the same totals counts the
// captain's effects twice. It needs the traits already loaded.
void addCaptainShipEffects(CCGDataDb& data, KVMapShipSprite* figure)
{
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    if (captain == nullptr || figure->getEffects() == nullptr || figure->getShipEffect() == nullptr) {
        return;
    }
    sg::SGArray* traits = captain->getTraits();
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        // The sign tells the two kinds of effect apart: -12 names ship effect 12, while 0 and
        // above is no ship effect and is passed over.
        if (trait == nullptr || trait->getCharacterEffectId() >= 0) {
            continue;
        }
        if (KVEShipEffectModel* effect = data.readShipEffect(-trait->getCharacterEffectId())) {
            figure->getEffects()->addObject(effect);
            figure->getShipEffect()->addEffect(effect);
        }
    }
}
