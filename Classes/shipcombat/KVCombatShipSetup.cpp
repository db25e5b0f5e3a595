// The init of the ship-combat scene: the combatants of both sides, the key
// bindings and the first step, around the parts of the screen.
#include "shipcombat/KVCombatShip.h"

#include <optional>

#include "db/datadb/KVCrewEquipment.h"
#include "skeleton/SkeletonAnimation.h"

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVShipCombatRules.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVECrewSkillColumns.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KVEOptionModel.h"
#include "rules/KVLogTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVVisualRandom.h"
#include "services/KVSoundEffects.h"
#include "ui/KVSpineManager.h"

namespace {

constexpr int kCaptainCrewType = 1;
constexpr int kOrdinaryCrewType = 3;
constexpr int kCombatKeyGroup = 2;
constexpr int kStartSound = 4;
// The factions whose standing is not kept as a rank row.
constexpr int kXenoFactionA = 50;
constexpr int kXenoFactionB = 51;

void addCrewSkills(KVEJobModel* into, const KVEGameCharacterModel* member)
{
#define KV_COMBAT_ADD_SKILL(Name, member_, column) into->set##Name(into->get##Name() + member->get##Name());
    KVE_CREW_SKILL_COLUMNS(KV_COMBAT_ADD_SKILL)
#undef KV_COMBAT_ADD_SKILL
}

}  // namespace

bool KVCombatShip::init(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    // The show's draws that follow the frames (the stars' respawns, and the
    // shots drawn when a ship's firing animation reaches its event) take
    // their own generator, seeded from the rules' as the fight starts, so
    // that the rules' draws replay alike at any frame rate. What a step or
    // the opening draws for show (the first star field, the craft's runs,
    // explosions, damage numbers), a fixed number each, stays on the rules'
    // generator.
    setVisualRandomState(getRandomState());
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    combatDelegate = delegate;
    if (mapHost != nullptr) {
        setCoreDb(mapHost->getCoreDb());
        setDataDb(mapHost->getStaticData());
        setGameDb(mapHost->getGameDb());
        setActiveGame(mapHost->getActiveGame());
        setGameData(mapHost->getGameData());
    }
    setRegionMap(mapHost);

    setSpineManager(KVSpineManager::create());
    setEffectNodes(sg::SGDictionary::create());
    setEnemyCraft(sg::SGArray::createWithCapacity(4));
    setPlayerCraft(sg::SGArray::createWithCapacity(4));
    // Held for the fight: a screen whose making failed is freed only as the
    // frame ends, when the game may already have been made again without
    // the figure it was made with.
    playerShipSprite = mapHost != nullptr ? mapHost->getShipFigure() : nullptr;
    SG_SAFE_RETAIN(playerShipSprite);
    // The fight reads and writes the player's ship by its row's id.
    if (playerShipSprite != nullptr && playerShipSprite->getShipId() <= 0 && playerShipSprite->getGameShip() != nullptr) {
        playerShipSprite->setShipId(playerShipSprite->getGameShip()->getId());
    }
    setTurnScratchArray(sg::SGArray::createWithCapacity(2));

    // What the fight's set-up writes (the crews restored as they come
    // aboard, a fight decided as it opens) is a step of its own.
    std::optional<KVESavepoint> setUp;
    if (CCGGameDb* save = getGameDb(); save != nullptr && save->getDb() != nullptr) {
        setUp.emplace(*save->getDb(), "ship_fight_setup");
    }
    buildScreenFirstPart();
    loadEnemyShip();
    buildScreenSecondPart();
    CCGGameDb* db = getGameDb();
    for (KVMapShipSprite* ship : {playerShipSprite, enemyShipSprite}) {
        if (ship != nullptr && db != nullptr) {
            ship->setWeapons(gamedb::readShipWeapons(*db, ship->getShipId()));
        }
    }
    loadKeyBindings();
    buildScreenThirdPart();
    findCompartments();
    if (playerShipSprite != nullptr) {
        loadLaunchedCraft(playerShipSprite, playerCraft);
    }
    if (enemyShipSprite != nullptr) {
        loadLaunchedCraft(enemyShipSprite, enemyCraft);
    }
    buildScreenLastPart();
    if (!checkCombatEnd()) {
        // The turn start builds the panels, once it has read the crew's
        // morale anew.
        CombatShipStep first;
        first.type = TURN_START;
        first.firstValue = 0;
        first.key = -99;
        stepQueue.push(std::move(first));
        playSoundEffect(kStartSound, false);
    } else {
        // Decided as it opens, the fight has no turn start: its panels show
        // what decided it.
        refreshStatusPanels();
    }
    if (setUp.has_value()) {
        setUp->releaseOrCommitted();
    }
    return true;
}

void KVCombatShip::loadEnemyShip()
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVMapShipSprite* ship = KVMapShipSprite::create();
    // The scene holds the enemy from here on, so that its destruction finds
    // it whatever happens below.
    setEnemyShipSprite(ship);
    if (pending == nullptr || db == nullptr || data == nullptr) {
        return;
    }
    KVEGameShipModel* row = gamedb::readGameShip(*db, pending->getCombatShipId());
    ship->setGameShip(row);
    ship->setShipType(data->readShipType(row->getShipTypeId()));
    const int shipId = row->getId();
    ship->setShipSummary(gamedb::readShipSummary(*db, shipId));
    ship->setBonusJobSkills(KVEJobModel::create());
    ship->setCrewJobSkills(gamedb::sumShipCrewJobSkills(*db, shipId));
    ship->setEngine(data->readShipEngine(ship->getShipSummary()->getShipEngineId()));
    ship->setCompartments(gamedb::readShipDeckCompartments(*db, shipId));
    ship->setShipId(shipId);
    ship->updateShipLimits();
    ship->setShipEffect(KVEShipEffectModel::create());
    ship->setEffects(sg::SGArray::create());
    ship->resetActionPoints();
    ship->setCargoTotal(gamedb::sumShipCargoCount(*db, shipId));
    ship->setAverageSpirit(gamedb::averageShipCrewSpirit(*db, shipId));
    row->setDestTileX(-1);
    row->setDestTileY(-1);
    ship->setTileX(row->getTileX());
    ship->setTileY(row->getTileY());
    sg::SGDictionary* crew = gamedb::readGameCharactersByShipDict(*db, shipId);
    ship->setCrew(crew);
    const bool restore = pending->getCombatTurn() == 0;
    if (crew != nullptr) {
        SGDICT_FOREACH(crew, element)
        {
            if (auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
                loadEnemyCrewMember(member, ship, restore);
            }
        }
    }
    // Restored spirit lets more of the crew count in the job sums.
    ship->setCrewJobSkills(gamedb::sumShipCrewJobSkills(*db, shipId));
    ship->setSmallCrafts(gamedb::readGameSmallCrafts(*db, shipId));

    KVRegionMap* host = getRegionMap();
    const int factionId = row->getFactionId();
    KVECharacterRankModel* rank = nullptr;
    if (factionId == kXenoFactionA || factionId == kXenoFactionB) {
        rank = KVECharacterRankModel::create();
        rank->setFactionId(factionId);
    } else if (host != nullptr) {
        rank = host->getCharacterRank(factionId);
    }
    setEnemyFaction(rank != nullptr ? rank : KVECharacterRankModel::create());
}

void KVCombatShip::loadEnemyCrewMember(KVEGameCharacterModel* member, KVMapShipSprite* ship, bool restore)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    const int memberId = member->getGameCharacterId();
    member->setCharacterType(data->readCharacterType(member->getCharacterId()));
    member->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, memberId));
    member->setJobName(data->readJobConfigName(member->getJobType(), true));
    loadCrewEquipment(member, data);
    member->setTalentCount(gamedb::countGameCharacterTalents(*db, memberId));
    member->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*db, memberId));
    if (sg::SGArray* traitEffects = gamedb::readCharacterTraitEffects(*db, memberId)) {
        if (member->getEffects() == nullptr) {
            member->setEffects(sg::SGArray::create());
        }
        if (member->getEffectTotal() == nullptr) {
            member->setEffectTotal(KVEEffectModel::create());
        }
        for (sg::SGObject* object : *traitEffects) {
            auto* effect = static_cast<KVEEffectModel*>(object);
            member->getEffects()->addObject(effect);
            member->getEffectTotal()->addEffect(effect);
        }
    }
    if (member->getCrewTypeId() != kOrdinaryCrewType) {
        addCrewSkills(ship->getBonusJobSkills(), member);
    }
    if (restore && member->getCharacterType() != nullptr) {
        member->setHealth(member->getMaxHealth());
        member->setSpirit(member->getMaxSpirit());
        gamedb::updateCharacterHealthSpirit(*db, member);
    }
    if (member->getCrewTypeId() == kCaptainCrewType) {
        ship->setCaptain(member);
    }
}

void KVCombatShip::loadKeyBindings()
{
    sg::SGDictionary* options = sg::SGDictionary::create();
    KVEOptionModel::createDefaultKeyBindings(kCombatKeyGroup, options);
    if (KV2CoreDb* profile = getCoreDb()) {
        profile->readOptions(kCombatKeyGroup, options);
    }
    keyActions.clear();
    actionKeyNames.clear();
    SGDICT_FOREACH(options, element)
    {
        auto* option = dynamic_cast<KVEOptionModel*>(element->getObject());
        if (option == nullptr || option->getOptionGroup() != kCombatKeyGroup) {
            continue;
        }
        keyActions[option->getOptionValue()] = option->getOptionKey();
        actionKeyNames[option->getOptionKey()] = keyName(option->getOptionValue());
    }
}

void KVCombatShip::findCompartments()
{
    auto find = [](KVMapShipSprite* ship, KVEShipDeckCompartmentModel*& bridge, KVEShipDeckCompartmentModel*& engine) {
        if (ship == nullptr || ship->getCompartments() == nullptr) {
            return;
        }
        for (sg::SGObject* object : *ship->getCompartments()) {
            auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(object);
            if (compartment == nullptr) {
                continue;
            }
            if (compartment->getComponentType() == kBridgeComponent) {
                bridge = compartment;
            } else if (compartment->getComponentType() == kEngineComponent) {
                engine = compartment;
            }
        }
    };
    find(playerShipSprite, playerBridgeCompartment, playerEngineCompartment);
    find(enemyShipSprite, enemyBridgeCompartment, enemyEngineCompartment);
}

void KVCombatShip::fitOutCraft(KVCombatCraftSprite* sprite, KVEGameCharacterModel* pilot)
{
    CCGGameDb* db = getGameDb();
    KVEGameSmallCraftModel* craft = sprite->getCraftModel();
    sprite->setCombatTalent(gamedb::readTalent(*db, craft->getCombatTalentId()));
    KVEShipWeaponModel* weapon = gamedb::readShipWeapon(*db, craft->getShipWeaponId());
    sprite->setCraftWeapon(weapon);
    craft->setAttachedObject(weapon);
    sprite->setCraftEffects(KVEShipEffectModel::create());
    sprite->getCraftEffectList()->removeAllObjects();
    if (pilot == nullptr) {
        sprite->setCraftPilot(nullptr);
        return;
    }
    sumCrewEffects(pilot, getDataDb());
    if (sg::SGArray* traitEffects = gamedb::readCharacterTraitEffects(*db, pilot->getGameCharacterId())) {
        for (sg::SGObject* effect : *traitEffects) {
            pilot->addCharacterEffect(static_cast<KVEEffectModel*>(effect));
        }
    }
    if (sg::SGArray* effects = gamedb::readCharacterEffects(*db, pilot->getGameCharacterId())) {
        if (pilot->getEffects() == nullptr) {
            pilot->setEffects(sg::SGArray::create());
        }
        for (sg::SGObject* object : *effects) {
            auto* effect = static_cast<KVEEffectModel*>(object);
            pilot->getEffects()->addObject(effect);
            if (pilot->getEffectTotal() != nullptr) {
                pilot->getEffectTotal()->addEffect(effect);
            }
        }
    }
    sprite->setCraftPilot(pilot);
}

void KVCombatShip::loadLaunchedCraft(KVMapShipSprite* shipSprite, sg::SGArray* craftList)
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* crafts = shipSprite->getSmallCrafts();
    if (crafts == nullptr || db == nullptr || craftList == nullptr) {
        return;
    }
    for (sg::SGObject* object : *crafts) {
        auto* craft = dynamic_cast<KVEGameSmallCraftModel*>(object);
        if (craft == nullptr || craft->getCraftLaunched() != 1) {
            continue;
        }
        KVEGameCharacterModel* pilot = shipSprite->getCrewMember(craft->getGameCharacterId());
        if (pilot == nullptr) {
            // The pilot is no longer aboard: the craft is back in its bay. The
            // combat save keeps no pilot column, so the pilot goes first.
            gamedb::updateGameSmallCraftRemovePilot(*db, craft->getGameCharacterId());
            craft->setCraftLaunched(0);
            craft->setGameCharacterId(0);
            gamedb::updateGameSmallCraftCombat(*db, craft);
            continue;
        }
        KVCombatCraftSprite* sprite = KVCombatCraftSprite::create();
        sprite->setCraftModel(craft);
        // The craft row carries its owner's side and its weapon in its two
        // free slots.
        if (shipSprite->getGameShip() != nullptr) {
            craft->setStateValue(shipSprite->getGameShip()->getShipPlayerId());
        }
        fitOutCraft(sprite, pilot);
        // A fight resumed with craft out goes on with the plans they fly.
        const KVETalentModel* plan = sprite->getCombatTalent();
        sprite->setFlightOrder(flightPlanAction(plan != nullptr ? plan->getTalentType() : 0, craft->getActionPoints()));
        craftList->addObject(sprite);
        sprite->setSkeleton(setupCraft(sprite));
        playCraftAppear(sprite);
    }
}
