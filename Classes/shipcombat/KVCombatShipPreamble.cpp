/*
 * Shows the encounter with another ship before a fight and lets the player act on it. init takes
 * the databases and region map from its host, loads the enemy ship with its faction standings,
 * applies the one-time effects of meeting a xeno, and builds the command rows. A story block may
 * be due first: the orders panel then stays hidden until the block has been pushed as its own
 * scene and this one is entered again. The pending combat row held by the delegate is the shared
 * state, and its contact, tested and played marks stop those steps repeating when the encounter is
 * reopened.
 */
#include "shipcombat/KVCombatShipPreamble.h"

#include <algorithm>
#include <cstdio>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGCreate.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "combat/KVEncounterRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "nodes/SGScene.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "services/KVBlockPlayerOpener.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVTurnProcessor.h"

namespace {

constexpr int kPreambleCaptainCrewType = 1;
constexpr int kPreambleLawfulTrait = 169;
// The same action number selects both the crew's trait reactions and the ship's talents in
// applyXenoContact, so changing it affects both lookups.
constexpr int kPreambleXenoReactionAction = 19;
constexpr int kPreambleXenophobic = 36;
constexpr int kPreambleFascinated = 27;
constexpr int kPreambleXenoFaction = 50;
// Wait between the end of the scene transition and the call to playPreBlock, which pushes another
// scene.
constexpr float kPreambleBlockDelay = 0.08f;
constexpr float kPreambleLeaveFade = 0.17f;

// Arguments are passed on by value straight to the formatter, so their count and types must match
// the format's placeholders. Callers hand over c_str() for %s.
template <typename... Args>
std::string preambleText(const char* format, Args... args)
{
    return formatText(format, args...);
}

}  // namespace

// Construction is split in two because init can refuse: it returns false when the host, the
// delegate, the pending row, a database or the player's ship is absent.
KVCombatShipPreamble* KVCombatShipPreamble::create(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    return sg::createInitialised(new KVCombatShipPreamble(),
                                 [&](KVCombatShipPreamble* made) { return made->init(delegate, mapHost); });
}

// Ties the Encounter screen to this class, so the combat code can open it without naming the type.
// The maker's third argument is left unnamed because this screen has no use for it.
void KVCombatShipPreamble::registerCombatScreen()
{
    KVCombatScreens::setMaker(KVCombatScreen::Encounter,
                              [](KVCombatDelegate* delegate, KVRegionMap* mapHost, int) -> sg::SGNode* {
                                  return create(delegate, mapHost);
                              });
}

// Balances the retains taken in init for the result list and in loadEncounter for the sprite,
// ranks and conflicts. A new retained member needs its release here as well.
KVCombatShipPreamble::~KVCombatShipPreamble()
{
    SG_SAFE_RELEASE(enemyShipSprite);
    SG_SAFE_RELEASE(shipFactionRank);
    SG_SAFE_RELEASE(quadrantFactionRank);
    SG_SAFE_RELEASE(quadrantFactionConflict);
    SG_SAFE_RELEASE(shipFactionConflict);
    SG_SAFE_RELEASE(encounterResults);
}

KVEGameCombatPendingModel* KVCombatShipPreamble::pending()
{
    return combatDelegate != nullptr ? combatDelegate->getCombatPending() : nullptr;
}

KVMapShipSprite* KVCombatShipPreamble::playerShip()
{
    return getRegionMap() != nullptr ? getRegionMap()->getShipFigure() : nullptr;
}

KVTurnProcessor* KVCombatShipPreamble::turns()
{
    return getRegionMap() != nullptr ? getRegionMap()->getTurnProcessor() : nullptr;
}

int KVCombatShipPreamble::currentTurn()
{
    return getGameData() != nullptr ? getGameData()->getTurn() : 0;
}

int KVCombatShipPreamble::money()
{
    return getGameData() != nullptr ? getGameData()->getMoney() : 0;
}

// Works out the enemy's hostility afresh on each call from the pending row, the two ranks and the
// two conflicts, so it is meaningful only after loadEncounter has filled them. With no pending row
// the answer is a neutral 0.
int KVCombatShipPreamble::disposition()
{
    KVEGameCombatPendingModel* row = pending();
    if (row == nullptr) {
        return 0;
    }
    KVRegionMap* map = getRegionMap();
    KVERumorQuadrantModel* rumor = map != nullptr ? map->getQuadrantRumor() : nullptr;
    // The calculation is always handed a rumor object. When the quadrant has none, a blank one
    // with id -1 stands for "no rumor".
    if (rumor == nullptr) {
        rumor = KVERumorQuadrantModel::create();
        rumor->setId(-1);
    }
    return row->computeHostility(shipFactionRank, quadrantFactionRank, rumor, shipFactionConflict,
                                 quadrantFactionConflict, hostilityTraitId);
}

// Reads the captain's traits from the save on each call instead of keeping them. A missing ship,
// captain or save counts as not having the trait.
bool KVCombatShipPreamble::captainHasTrait(int traitId)
{
    KVMapShipSprite* ship = playerShip();
    KVEGameCharacterModel* captain = ship != nullptr ? ship->getCaptain() : nullptr;
    if (captain == nullptr || getGameDb() == nullptr) {
        return false;
    }
    sg::SGArray* traits = gamedb::readGameCharacterTraits(*getGameDb(), captain->getGameCharacterId());
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait != nullptr && trait->getTraitId() == traitId) {
            return true;
        }
    }
    return false;
}

void KVCombatShipPreamble::commit()
{
    if (getRegionMap() != nullptr) {
        getRegionMap()->commitSaveTransaction();
    }
}

// Input goes off before the pop, so a tap during the fade cannot start a second command on a
// screen that is already leaving.
void KVCombatShipPreamble::popToRouter()
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kPreambleLeaveFade);
}

// Saves whatever has been changed on the pending row in memory. The database is not checked here
// because init fails without one.
void KVCombatShipPreamble::writePending()
{
    if (KVEGameCombatPendingModel* row = pending()) {
        gamedb::updateGameCombatPending(*getGameDb(), row);
    }
}

// Runs a player's choice as one unit: either every database write in it is kept, or none is.
// Returns true only when the choice ran to its end and the savepoint was released. Only
// CppSQLite3Exception is turned into a false result; another exception type passes through to the
// caller. The savepoint covers the database, not C++ objects the choice has altered.
bool KVCombatShipPreamble::underSavepoint(const char* name, const std::function<void()>& choice)
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    if (row == nullptr || db == nullptr) {
        // Nothing to carry the choice out on: the screen stays usable.
        sg::SGLog("Encounter: %s has no combat row or save to act on", name);
        setInputEnabled(true);
        return false;
    }
    try {
        KVESavepoint savepoint(*db->getDb(), name);
        choice();
        // Must come after the choice. An exception thrown by the choice skips this line, and the
        // savepoint then goes out of scope unreleased, which is what undoes the writes.
        savepoint.release();
        lastFailure.clear();
        return true;
    } catch (const CppSQLite3Exception& error) {
        lastFailure = error.what();
        sg::SGLog("Encounter: %s failed and was undone: %s", name, error.what());
        // The player reads why in a box.
        setInputEnabled(true);
        tellRefusal("That could not be recorded and did not happen.", error);
        return false;
    }
}

// Adds a line to the encounter's report. The list must already exist, which is why init creates it
// before its first trait check. Style 1 is the value addRow gives a disabled row.
void KVCombatShipPreamble::addResult(const std::string& title, const std::string& text, const std::string& image,
                                     int kind, int id)
{
    KVEGenericTableItem* line = KVEGenericTableItem::create();
    line->setTitle(title);
    line->setBody(text);
    line->setIcon(image);
    line->setValue2(kind);
    line->setValue1(id);
    line->setStyle(1);
    encounterResults->addObject(line);
}

// Adds a selectable row. The kind goes in value2 and the id in value1, and keyReleased relies on
// that placing and on style 0 meaning enabled. The row is returned so the caller can adjust it
// further.
KVEGenericTableItem* KVCombatShipPreamble::addRow(const std::string& title, const std::string& text,
                                                  const std::string& image, int kind, int id, bool disabled)
{
    KVEGenericTableItem* row = KVEGenericTableItem::create();
    row->setTitle(title);
    row->setBody(text);
    row->setIcon(image);
    row->setValue2(kind);
    row->setValue1(id);
    row->setStyle(disabled ? 1 : 0);
    rows->addObject(row);
    return row;
}

// The order matters: the region map is set before playerShip() is asked for, the result list
// exists before anything reports to it, and loadEncounter runs before the xeno contact, the
// commands and the block test, which use what it loads. Returning false means the screen must not
// be shown.
bool KVCombatShipPreamble::init(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    if (!sg::SGLayer::init() || mapHost == nullptr || delegate == nullptr || delegate->getCombatPending() == nullptr) {
        return false;
    }
    setGameDb(mapHost->getGameDb());
    setCoreDb(mapHost->getCoreDb());
    setDataDb(mapHost->getStaticData());
    setActiveGame(mapHost->getActiveGame());
    setGameData(mapHost->getGameData());
    setRegionMap(mapHost);
    combatDelegate = delegate;
    if (getGameDb() == nullptr || getDataDb() == nullptr || getGameData() == nullptr || playerShip() == nullptr) {
        return false;
    }
    setTabItems(sg::SGArray::create());
    encounterResults = sg::SGArray::create();
    encounterResults->retain();
    setTalents(sg::SGArray::create());

    KVEGameCombatPendingModel* row = pending();
    // The trait id is kept for each later disposition() call whatever the opponent is, but the
    // report line appears only for the four kinds of encounter tested below.
    if (captainHasTrait(kPreambleLawfulTrait)) {
        hostilityTraitId = kPreambleLawfulTrait;
        const int ai = row->getAiType();
        if (ai == kEncounterMilitary || ai == kEncounterMerchant || ai == kEncounterExplorer || ai == kEncounterZealot) {
            KVEGameCharacterModel* captain = playerShip()->getCaptain();
            addResult("Lawful Merchant",
                      preambleText("%s's Lawful Trait has reduced the Hostility of the encountered ship's captain by 1.",
                                   captain != nullptr ? captain->getDisplayName().c_str() : ""),
                      "clist_result_success.png", 1, 1);
        }
    }
    struct Tab {
        int tag;
        const char* title;
        const char* subtitle;
        const char* image;
    };
    for (const Tab& tab :
         {Tab{1, "Give Orders", "In the emptiness of space, only you know your mind", "btn_tab_orders"},
          Tab{2, "Ship Report", "Tactical Readout Ready!", "btn_tab_shipreport"},
          Tab{3, "Rumors and Conflicts", "Political events and rumored happenings may effect your decision",
              "btn_tab_politics"}}) {
        KVEGenericTableItem* item = KVEGenericTableItem::create();
        item->setTitle(tab.title);
        item->setBody(tab.subtitle);
        item->setIcon(tab.image);
        item->setValue2(tab.tag);
        tabItems->addObject(item);
    }
    initCommandList(kTitle);
    loadEncounter();

    hud = KVRegionMapHudEverywhere::create();
    if (hud != nullptr) {
        hud->setDelegate(mapHost);
        hud->setHudMode(KVRegionMapHudEverywhere::kHostInert);
        hud->buildWarnings(0);
        hud->buildFooter(KVRegionMapHudEverywhere::kHostInert, money());
        addChild(hud, 24);
    }

    // Done before the commands are built, so that they are made from the state the contact leaves
    // behind.
    if (isXenoEncounter(row->getAiType())) {
        applyXenoContact();
    }
    buildCommands();

    // The block is due only if the row names one, it has not been played, and its conditions hold.
    // The panel is hidden now so the orders do not flash up before the block opens;
    // onEnterTransitionDidFinish or playPreBlock shows it again.
    if (row->getPreBlockId() > 0 && row->getPreBlockPlayed() == 0 && preBlockQualifies()) {
        preBlockDue = true;
        showOrdersPanel(false);
    }
    return true;
}

// Builds the enemy ship from the save and static data, then the standings and conflicts that
// disposition() needs. Each object kept in a member is retained here and released in the
// destructor.
void KVCombatShipPreamble::loadEncounter()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVMapShipSprite* ship = KVMapShipSprite::create();
    ship->retain();
    enemyShipSprite = ship;
    KVEGameShipModel* shipRow = gamedb::readGameShip(*db, row->getCombatShipId());
    ship->setGameShip(shipRow);
    ship->setShipType(data->readShipType(shipRow->getShipTypeId()));
    const int shipId = shipRow->getId();
    ship->setShipSummary(gamedb::readShipSummary(*db, shipId));
    ship->setBonusJobSkills(KVEJobModel::create());
    ship->setCrewJobSkills(gamedb::sumShipCrewJobSkills(*db, shipId));
    // The engine id comes from the ship summary, so the summary has to be set first. Without a
    // summary the ship is left with no engine.
    if (ship->getShipSummary() != nullptr) {
        ship->setEngine(data->readShipEngine(ship->getShipSummary()->getShipEngineId()));
    }
    ship->setCompartments(gamedb::readShipDeckCompartments(*db, shipId));
    ship->setShipId(shipId);
    ship->updateShipLimits();
    ship->setShipEffect(KVEShipEffectModel::create());
    ship->setEffects(sg::SGArray::create());
    ship->setCargoTotal(gamedb::sumShipCargoCount(*db, shipId));
    ship->setAverageSpirit(gamedb::averageShipCrewSpirit(*db, shipId));
    sg::SGDictionary* crew = gamedb::readGameCharactersByShipDict(*db, shipId);
    ship->setCrew(crew);
    SGDICT_FOREACH(crew, element)
    {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
        // Only the captain is filled out with skills, equipment, traits and talents. The rest of
        // the crew stay as read, which avoids several queries for each member.
        if (member == nullptr || member->getCrewTypeId() != kPreambleCaptainCrewType) {
            continue;
        }
        const int memberId = member->getGameCharacterId();
        member->setCharacterType(data->readCharacterType(member->getCharacterId()));
        member->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, memberId));
        member->setJobName(data->readJobConfigName(member->getJobType(), true));
        loadCrewEquipment(member, data);
        // The captain's traits count as the fight counts them, so that the
        // report's hit points are those the fight shows.
        if (sg::SGArray* traitEffects = gamedb::readCharacterTraitEffects(*db, memberId)) {
            for (sg::SGObject* object : *traitEffects) {
                member->addCharacterEffect(static_cast<KVEEffectModel*>(object));
            }
        }
        member->setTalentCount(gamedb::countGameCharacterTalents(*db, memberId));
        member->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*db, memberId));
        ship->setCaptain(member);
    }

    KVRegionMap* map = getRegionMap();
    // Gives a retained rank that is never null. Factions numbered from kEncounterXenoA up get a
    // blank one, others the map's own, or a blank if it has none. Retaining in every case lets the
    // destructor release the rank without knowing where it came from.
    auto rankFor = [map](int factionId) {
        KVECharacterRankModel* rank = nullptr;
        if (factionId >= kEncounterXenoA) {
            // The xeno keep no standing with anyone.
            rank = KVECharacterRankModel::create();
            rank->setFactionId(factionId);
        } else {
            rank = map->getCharacterRank(factionId);
        }
        if (rank == nullptr) {
            rank = KVECharacterRankModel::create();
            rank->setFactionId(factionId);
        }
        rank->retain();
        return rank;
    };
    shipFactionRank = rankFor(shipRow->getFactionId());
    KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant();
    const int quadrantFaction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    quadrantFactionRank = rankFor(quadrantFaction);
    setTalents(sg::SGArray::create());

    KVMapShipSprite* own = playerShip();
    KVEGameCharacterModel* captain = own != nullptr ? own->getCaptain() : nullptr;
    const int captainFaction = captain != nullptr ? captain->getFactionId() : 0;
    // Also returns a retained object that is never null. For two equal factions the save is not
    // asked at all and a blank conflict is used; for different factions with no conflict on
    // record, the blank one is marked with id -1.
    auto conflictBetween = [db](int a, int b, bool same) {
        KVEGameConflictModel* conflict =
            same ? KVEGameConflictModel::create() : gamedb::readGameConflictBetween(*db, a, b);
        if (conflict == nullptr) {
            conflict = KVEGameConflictModel::create();
            conflict->setId(-1);
        }
        conflict->retain();
        return conflict;
    };
    shipFactionConflict =
        conflictBetween(captainFaction, shipRow->getFactionId(), captainFaction == shipRow->getFactionId());
    quadrantFactionConflict = conflictBetween(quadrantFaction, captainFaction, captainFaction == quadrantFaction);
}

// Applies the shock of meeting a xeno: trait reactions first, then talents that may soften it,
// then the general loss of Morale. It runs once for each pending row, guarded by a mark in the
// save.
void KVCombatShipPreamble::applyXenoContact()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* own = playerShip();
    KVRegionMap* map = getRegionMap();
    // Reopening the encounter (a reload, a bribe's commit) must not frighten
    // the crew or reward the talents a second time.
    if (gamedb::isGameCombatContactApplied(*db, row->getId())) {
        return;
    }
    const int shipId = own->getGameShip() != nullptr ? own->getGameShip()->getId() : own->getShipId();
    // All the effects and the mark that records them share one savepoint. If a write fails, the
    // mark is undone too, so the contact is still open to be applied the next time the encounter
    // is built.
    underSavepoint("encounter_contact", [&]() {
        std::string note;
        int xenophobic = 0;
        int fascinated = 0;
        sg::SGArray* reactions = gamedb::readShipCrewTraitsByAction(*db, kPreambleXenoReactionAction, shipId);
        for (unsigned i = 0; reactions != nullptr && i < reactions->count(); ++i) {
            auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(reactions->objectAtIndex(i));
            if (trait == nullptr) {
                continue;
            }
            if (trait->getTraitId() == kPreambleXenophobic) {
                map->loseCrewSpirit(trait->getGameCharacterId(), 6);
                ++xenophobic;
            } else if (trait->getTraitId() == kPreambleFascinated) {
                map->gainCrewSpirit(trait->getGameCharacterId(), 6, false);
                ++fascinated;
            }
        }
        if (xenophobic > 0) {
            note += preambleText(xenophobic > 1 ? "%d Xenophobic crew have lost 6 Morale. "
                                                : "%d Xenophobic crew has lost 6 Morale. ",
                                 xenophobic);
        }
        if (fascinated > 0) {
            note += preambleText(fascinated > 1 ? "%d Other Fascinated crew have gained 6 Morale."
                                                : "%d Other Fascinated crew has gained 6 Morale.",
                                 fascinated);
        }
        const int loss = 10 + rollDie(10);
        const int group = 6 + rollDie(6);
        sg::SGDictionary* crew = own->getCrewMembers();
        // The number shaken cannot exceed the crew aboard. If the roll makes group 9 and the ship
        // has 5 crew, affected is 5; with 30 crew it is 9.
        int affected = std::min(group, crew != nullptr ? static_cast<int>(crew->count()) : 0);
        KVTurnProcessor* processor = turns();

        bool steadied = false;
        bool acted[3] = {false, false, false};
        sg::SGArray* talents =
            gamedb::readShipTalentsRandomByAction(*db, currentTurn(), kPreambleXenoReactionAction, shipId);
        for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
            auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
            if (talent == nullptr || talent->getId() == -1) {
                continue;
            }
            const int result = talent->getResultType();
            // Maps the three result types handled here to flags: 22 to 0, 8 to 1, 1 to 2. Other
            // types give -1 and are skipped. Only the first talent of each type acts, and a later
            // one of the same type is passed over without being marked as used.
            const int slot = result == 22 ? 0 : result == 8 ? 1 : result == 1 ? 2 : -1;
            if (slot < 0 || acted[slot]) {
                continue;
            }
            acted[slot] = true;
            KVEGameCharacterModel* holder = own->getCrewMember(talent->getGameCharacterId());
            const std::string holderName = holder != nullptr ? holder->getDisplayName() : std::string();
            const int skill = holder != nullptr ? holder->getSkillByKey(talent->getSkillType()) : 0;
            const std::string name = talent->getTalentName();
            std::string text;
            if (result == 22) {
                const int intel = rollDie(skill);
                KVEGameRecordModel* record = KVEGameRecordModel::create();
                record->setFactionId(kPreambleXenoFaction);
                KVEMapPlanetModel* planet = gamedb::readMapPlanetRandom(*db);
                // With no planet to be found, the record is still written, with planet id -1.
                record->setPlanetId(planet != nullptr ? planet->getId() : -1);
                record->setRecordCount(intel);
                record->setTurnCreated(currentTurn());
                gamedb::insertGameRecord(*db, record);
                text = preambleText("%s's %s Talent has recorded %d Scientific Intel as more is learned about the xeno.",
                                    holderName.c_str(), name.c_str(), intel);
            } else if (result == 8) {
                const int amount = rollHalfToFull(24);
                // The text reports the figure returned here, not the amount rolled, and gives 0
                // when there is no turn processor.
                const int experience = processor != nullptr ? processor->gainCrewExperience(amount, 10) : 0;
                text = preambleText("%s's %s Talent has increased crew Experience by %d as more is learned about the "
                                    "xenoform enemy.",
                                    holderName.c_str(), name.c_str(), experience);
            } else {
                steadied = true;
                // The holder's skill roll comes off the number shaken. With 8 affected and a roll
                // of 3, 5 crew lose Morale; with a roll of 7, 1 is left, which is below 2, so
                // nobody does.
                affected -= rollDie(skill);
                if (affected >= 2) {
                    if (processor != nullptr) {
                        processor->lowerSpiritOfCrewMembers(loss, affected);
                    }
                    text = preambleText("%s's %s Talent has helped the crew stand together against the xeno. Only %d "
                                        "crew lost %d Morale. %s",
                                        holderName.c_str(), name.c_str(), affected, loss, note.c_str());
                } else {
                    text = preambleText("%s's %s Talent has galvanized the crew into action against the xeno. The "
                                        "crew has not lost Morale in facing the feared alien. %s",
                                        holderName.c_str(), name.c_str(), note.c_str());
                }
            }
            addResult(name, text, talent->getButtonImageName(), 1, 1);
            gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
        }
        // Skipped when a talent has steadied the crew, because that branch has already applied any
        // loss and included the trait note in its own text. This keeps the loss from being taken
        // twice.
        if (!steadied) {
            if (processor != nullptr && affected > 0) {
                processor->lowerSpiritOfCrewMembers(loss, affected);
            }
            addResult("Crew Morale",
                      preambleText("Encountering terrifying xeno in the void shakes any spacer to the core. %d crew "
                                   "lost %d Morale. %s",
                                   affected, loss, note.c_str()),
                      "clist_morale.png", 1, 1);
        }
        // Written last, inside the savepoint, so the mark exists only if everything above it
        // succeeded.
        gamedb::markGameCombatContactApplied(*db, row->getId());
    });
}

// Needs shipFactionRank, so loadEncounter must have run. A fresh answer is written both to the
// save and to the row in memory, so the second call, from playPreBlock, finds it without reading
// the row again.
bool KVCombatShipPreamble::preBlockQualifies()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    // Its codes tested once for the fight, the answer kept with its row: the
    // block's turn to play and the encounter made again from the save read
    // it, and judge its bounds again.
    KVRegionMap* map = getRegionMap();
    const blocktest::Ask ask{blocktest::Ask::read(getDataDb(), row->getPreBlockId()), getGameData(), db,
                             map != nullptr ? map->getBlockEngineDelegate() : nullptr, shipFactionRank, nullptr};
    return blocktest::once(*db, row->getPreBlockTested(), ask, [&](int answer) {
        gamedb::markGameCombatPreBlockTested(*db, row->getId(), answer);
        row->setPreBlockTested(answer);
    });
}

// Shows or hides the whole panel. The tab page is emptied either way, and becomes visible only
// when a tab other than the orders is current. Parts not yet built are skipped.
void KVCombatShipPreamble::showOrdersPanel(bool shown)
{
    if (ordersPage != nullptr) {
        ordersPage->setVisible(shown);
    }
    if (tabPage != nullptr) {
        tabPage->removeAllChildrenWithCleanup(true);
        tabPage->setVisible(shown && currentTab != kOrdersTab);
    }
    if (tabMenu != nullptr) {
        tabMenu->setVisible(shown);
    }
    if (ordersPage != nullptr) {
        if (sg::SGNode* scanner = ordersPage->getChildByTag(kScannerTag)) {
            scanner->setVisible(shown);
        }
    }
}

void KVCombatShipPreamble::onEnterTransitionDidFinish()
{
    KVLayerCommandList::onEnterTransitionDidFinish();
    KVEGameCombatPendingModel* row = pending();
    const int blockId = row != nullptr ? row->getPreBlockId() : 0;
    // True once at most. When the scene is entered again after the block, preBlockShown is already
    // set, so the other branch brings back the panel that init hid. With no block the panel was
    // never hidden and nothing is needed.
    if (blockId > 0 && !preBlockShown && preBlockDue) {
        preBlockShown = true;
        runAction(sg::SGSequence::create(
            sg::SGDelayTime::create(kPreambleBlockDelay),
            sg::SGCallFunc::create(this, callfunc_selector(KVCombatShipPreamble::playPreBlock))));
    } else if (blockId > 0) {
        showOrdersPanel(true);
    }
}

// Tests the block again just before playing it. Each way out that does not open the block must
// show the orders panel, or the player would be left with nothing to choose.
void KVCombatShipPreamble::playPreBlock()
{
    if (!preBlockQualifies()) {
        showOrdersPanel(true);
        return;
    }
    sg::SGNode* player = KVBlockPlayerOpener::make(this, pending()->getPreBlockId(), shipFactionRank, nullptr);
    if (player == nullptr) {
        showOrdersPanel(true);
        return;
    }
    // Played once for the fight's row, in the block's own step: the
    // encounter served again from the save plays it no more.
    CCGGameDb* db = getGameDb();
    KVEGameCombatPendingModel* row = pending();
    // The row in memory is marked at once, while the save is marked only when the block's own step
    // settles. The callback holds the row's id rather than its pointer, so it does not depend on
    // the row object still being there.
    row->setPreBlockPlayed(1);
    KVBlockPlayerOpener::settleWithBlock(player,
                                         [db, id = row->getId()] { gamedb::markGameCombatPreBlockPlayed(*db, id); });
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(player);
    sg::SGDirector::sharedDirector()->pushScene(scene);
}

// Only answer 1 to the surrender prompt acts. Any other answer, or another box, changes nothing.
void KVCombatShipPreamble::modalBoxClosed(int tag, int answer)
{
    if (tag == kSurrenderPrompt && answer == 1) {
        confirmSurrender();
    }
}

// Lets the navigate key act as the Retreat command. It looks for the command among the rows on
// show, so the key obeys the same limits as the list: a disabled retreat has style 1, does not
// match, and leads to the notice instead.
void KVCombatShipPreamble::keyReleased(int keyCode)
{
    KVRegionMap* map = getRegionMap();
    if (map == nullptr || map->keyActionOf(keyCode) != kNavigateAction) {
        return;
    }
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
        if (row != nullptr && row->getValue2() == kCommandRow && row->getValue1() == kRetreat && row->getStyle() == 0) {
            // Input is turned off before leaving, so a second key or tap cannot act on the
            // encounter while it closes.
            setInputEnabled(false);
            leaveEncounter(-1);
            return;
        }
    }
    showNotice("No retreat possible.");
}
