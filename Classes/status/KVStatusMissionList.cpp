/*
 * Gathers the captain's accepted missions and story objectives into one list of entries, then
 * filters, sorts and shows them as table rows with a detail panel, a course, a map view and an
 * abandon action. buildList reads the database into the entries; refreshTable copies the entries
 * that pass the filters into the rows in sort order. Row indexes therefore point into the rows,
 * not into the entries, and change with a filter, a sort or a rebuild. Abandoning runs from
 * confirmAbandon through a modal box to modalBoxClosed, and after the stored change afterChange
 * rebuilds the list. In an entry's distance a positive number counts jumps and a negative one
 * counts map tiles within the quadrant, which the sort and the row text both rely on.
 */
#include "status/KVStatusMissionList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/Zones.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEQuestLog2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVNameOrder.h"
#include "rules/KVRandom.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KV2HoverLayer.h"
#include "state/KVMapShipSprite.h"
#include "services/KVSoundEffects.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusMissionStepList.h"
#include "status/KVStatusQuestStepList.h"
#include "rules/KVTextFormat.h"

using sg::SGPoint;
using sg::SGSize;

namespace missionlist {

// Missions of this type and above pass the story filter and wear the story icon instead of a
// faction banner.
constexpr int kStoryTypes = 900;
// Types below this cost reputation when abandoned. The abandon box compares with <=, so type 1000
// itself still gets the ordinary question.
constexpr int kOrdinaryTypesEnd = 1000;
// This type and the next one cannot be abandoned: confirmAbandon offers them no yes button, and
// modalBoxClosed turns them away once more.
constexpr int kArbiterMission = 5000;
constexpr int kArbiterReturn = 5001;
// Longer titles are cut to this length before three dots are added, so a shortened title has 31
// characters.
constexpr std::size_t kTitleLength = 28;

// The kind of mission the abandon box asks about.
bool losesReputation(int missionType) { return missionType < kOrdinaryTypesEnd; }

}  // namespace missionlist

// The entry comes back autoreleased, so it lives on only if something retains it. The builders put
// it into the entries array for that; an entry they skip simply goes away.
KVStatusMissionEntry* KVStatusMissionEntry::create()
{
    auto* entry = new KVStatusMissionEntry();
    if (!entry->init()) {
        delete entry;
        return nullptr;
    }
    entry->autorelease();
    return entry;
}

KVStatusMissionList* KVStatusMissionList::create(int hostKind, KVRegionMap* host, KVMapOverlayDelegate* delegate)
{
    auto* list = new KVStatusMissionList();
    // The keys are set before init, because init already builds and fills the table and they must
    // be in place by then.
    list->pinStateKey = kPinKey;
    list->sortStateKey = kSortKey;
    list->filterStateKey1 = kFilterKey1;
    list->filterStateKey2 = kFilterKey2;
    list->filterStateKey3 = kFilterKey3;
    if (!list->init(hostKind, host, delegate)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Only the two arrays are retained by this class's own setters, so only they are released here;
// the delegate and the panel pointers are plain references.
KVStatusMissionList::~KVStatusMissionList()
{
    SG_SAFE_RELEASE(entries);
    SG_SAFE_RELEASE(missions);
}

void KVStatusMissionList::setEntries(sg::SGArray* list)
{
    // The new array is retained before the old one is released, so handing in the array already
    // held does not free it. Null is accepted and leaves the field empty.
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(entries);
    entries = list;
}

void KVStatusMissionList::setMissions(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(missions);
    missions = list;
}

// Fails without a map or an open game database, since the list is filled before init returns. The
// delegate may be null; afterChange checks for that.
bool KVStatusMissionList::init(int hostKind, KVRegionMap* host, KVMapOverlayDelegate* overlay)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    if (host == nullptr || host->getGameDb() == nullptr) {
        sg::SGLog("The missions list needs a running game");
        return false;
    }
    borrowFrom(host, host->getStaticData());
    // A story's mark lives with the contacts' pictures, which the map opens
    // the list before any landing has loaded.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/contactbatch.plist");
    // Kept as a plain pointer without a retain, so the overlay's owner must outlive this list.
    delegate = overlay;
    listWidth = kRowWidth;
    rowHeight = kRowHeight;
    // A mission's or an objective's panel takes touches at -512.
    raiseDetailPriority = true;
    initHalfTable(hostKind, kTitle, kEmptyText);

    sg::SGArray* actions = sg::SGArray::create();
    // The number travels with its button as the user object, so one callback can serve both
    // buttons and tell them apart.
    for (auto [image, code] : {std::pair{"btn_table9_waypoint", 1}, std::pair{"btn_cancelmission", 3}}) {
        sg::SGMenuItemSprite* button =
            createButton(image, this, kitAction(TableAction::ActionOption), -1, true);
        button->setUserObject(sg::SGInteger::create(code));
        actions->addObject(button);
    }
    sg::SGMenu* actionMenu = sg::SGMenu::createWithArray(actions);
    actionMenu->alignItemsVerticallyWithPadding(6.0f);
    // Touch handlers with a lower number are asked first, so at -1002 the drop-down menus come
    // before a detail panel at -512 that may lie under them.
    actionMenu->setTouchPriority(-1002);
    // The height follows the number of buttons: two of them give 40 * 2 + 10 = 90.
    actionMenu->setContentSize(SGSize(130.0f, 40.0f * actions->count() + 10.0f));

    sg::SGNode* filters = sg::SGNode::create();
    filters->setContentSize(SGSize(180.0f, 120.0f));
    filters->setAnchorPoint(SGPoint(0.5f, 0.5f));
    // The grouping on screen matches passesFilters in part: the second row holds the two choices
    // that are alternatives to each other, while local and story in the first row each narrow the
    // list.
    const std::vector<std::pair<std::vector<std::pair<int, const char*>>, float>> filterRows = {
        {{{kFilterAll, "btn_table9_filter_all"},
          {kFilterLocal, "btn_table9_filter_local"},
          {kFilterStory, "btn_filter_story_normal"}},
         83.0f},
        {{{kFilterActive, "btn_filter_mission_active_normal"}, {kFilterPending, "btn_filter_mission_pending_normal"}},
         28.0f},
    };
    for (const auto& [buttons, y] : filterRows) {
        sg::SGArray* items = sg::SGArray::create();
        for (const auto& [id, image] : buttons) {
            sg::SGMenuItemSprite* item =
                createImageButton(image, this, kitAction(TableAction::FilterOption), -1, true);
            // A button whose image cannot be made is left out, and the rest of the row still
            // works.
            if (item == nullptr) {
                continue;
            }
            addFilterOption(item, id);
            items->addObject(item);
        }
        sg::SGMenu* menu = sg::SGMenu::createWithArray(items);
        menu->alignItemsHorizontallyWithPadding(6.0f);
        menu->setTouchPriority(-1002);
        menu->setPosition(SGPoint(90.0f, y));
        filters->addChild(menu);
    }

    sg::SGArray* sorts = sg::SGArray::create();
    // The ids are the ones comesBefore switches on; a new button needs a case there, or its order
    // stays that of the building.
    for (auto [id, image] :
         {std::pair{kSortByType, "btn_table9_sort_type"}, std::pair{kSortByDistance, "btn_table9_sort_distance"},
          std::pair{kSortByName, "btn_table9_sort_name_az"}, std::pair{kSortByTime, "btn_table9_sort_time"}}) {
        sg::SGMenuItemSprite* item =
            createImageButton(image, this, kitAction(TableAction::SortOption), -1, true);
        if (item == nullptr) {
            continue;
        }
        item->setUserObject(sg::SGInteger::create(id));
        sorts->addObject(item);
    }
    sg::SGMenu* sortMenu = sg::SGMenu::createWithArray(sorts);
    sortMenu->alignItemsHorizontallyWithPadding(6.0f);
    sortMenu->setTouchPriority(-1002);
    sortMenu->setContentSize(SGSize(218.0f, 60.0f));

    setDropdownContents(actionMenu, filters, sortMenu);
    // Comes last, as it ends in refreshTable, which needs the table and the state set up above.
    // There is no earlier scroll position to keep yet.
    buildList(false);
    return true;
}

int KVStatusMissionList::turn() { return getGameData() != nullptr ? getGameData()->getTurn() : 0; }

int KVStatusMissionList::jumpsBetween(int fromQuadrant, int toQuadrant)
{
    // A negative answer is raised to 0, because in an entry's distance negative numbers are
    // reserved for tiles.
    return std::max(gamedb::readMapRouteJumps(*getGameDb(), fromQuadrant, toQuadrant), 0);
}

// Straight-line distance from the ship to the planet's world, cut to a whole number: 3 and 4 tiles
// apart give 5, while 2 and 2 give 2 (from 2.83). Returns 0 when the planet, the ship or the
// world's map row is missing. Callers ask for it only when no jump lies between.
int KVStatusMissionList::tilesToPlanet(KVEMapPlanetModel* planet)
{
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (planet == nullptr || planet->getId() == -1 || ship == nullptr) {
        return 0;
    }
    KVERegionMapWorldModel* world =
        gamedb::readRegionMapWorld(*getGameDb(), planet->getRegionId(), planet->getWorldId());
    // The readers may answer with a model whose id is -1 instead of null, so both are tested here
    // and in the other lookups.
    if (world == nullptr || world->getId() == -1) {
        sg::SGLog("World %d of region %d has no map row", planet->getWorldId(), planet->getRegionId());
        return 0;
    }
    const float dx = static_cast<float>(world->getTileX() - ship->getTileX());
    const float dy = static_cast<float>(world->getTileY() - ship->getTileY());
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// ---- Building the entries ----

void KVStatusMissionList::buildList(bool keepOffset)
{
    CCGGameDb* db = getGameDb();
    KVEMapQuadrantModel* here = regionMap->getCurrentQuadrant();
    // -1 stands for no current quadrant, so that entries can still be built while the map has
    // none.
    const int current = here != nullptr ? here->getId() : -1;
    // The missions and the entries are replaced together, since entryIndex in an entry is a
    // position in this very array. Changing one without the other would give rows the cargo icon
    // of another mission.
    setMissions(gamedb::readGameMissions(*db));
    setEntries(sg::SGArray::create());
    // The steps of all missions are read once, and addMissionEntries picks out those of each
    // mission, which saves a query per mission.
    sg::SGArray* steps = gamedb::readGameMissionStepsAll(*db);
    try {
        // Building the entries also deletes missions that have no steps, so the loop runs under a
        // savepoint that is released only when it has finished.
        KVESavepoint savepoint(*db->getDb(), "missions_purge");
        addMissionEntries(steps, current, true);
        savepoint.release();
    } catch (const CppSQLite3Exception& e) {
        // A failure does not empty the list: entries made before it stay, and the objectives and
        // the table still follow.
        sg::SGLog("Purging the missions without steps failed: %s", e.errorMessage());
        tellRefusal(kStoreFailed, e);
    }
    // Objectives are added after the missions, and the sort is stable, so where a sort finds two
    // entries equal the mission stays in front.
    addObjectiveEntries(current);
    refreshTable(keepOffset, true);
}

void KVStatusMissionList::addMissionEntries(sg::SGArray* steps, int current, bool purge)
{
    // Walks the steps of each mission in the order they were read. The first step gives the place,
    // all steps add to the pay, and only steps whose knowledge value is 2 or -2 count towards the
    // distance. The legs are chained, so the order of the steps matters.
    CCGGameDb* db = getGameDb();
    for (unsigned m = 0; missions != nullptr && m < missions->count(); ++m) {
        auto* mission = dynamic_cast<KVEGameMissionModel*>(missions->objectAtIndex(m));
        if (mission == nullptr) {
            continue;
        }
        KVStatusMissionEntry* entry = KVStatusMissionEntry::create();
        // The position in the missions array, not in the entries. Missions skipped below do not
        // shift it, so the cell can find its mission again.
        entry->entryIndex = static_cast<int>(m);
        entry->entryKind = KVStatusMissionEntry::kMission;
        entry->entryId = mission->getId();
        entry->factionId = mission->getFactionId();
        entry->dueTurn = mission->getEndTurn();
        entry->typeId = mission->getMissionType();
        entry->setTitle(mission->getMissionTitle());
        // The first leg starts at the ship's quadrant; each counted step then becomes the start of
        // the next leg.
        int departure = current;
        bool first = true;
        // Counted once per leg: a step in the ship's quadrant measures tiles
        // until a later step leads out of it.
        bool inQuadrant = false;
        KVEMapPlanetModel* firstPlanet = nullptr;
        for (unsigned s = 0; steps != nullptr && s < steps->count(); ++s) {
            auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(s));
            if (step == nullptr || step->getMissionId() != mission->getId()) {
                continue;
            }
            // What the step pays now: an overdue mission's reduced pay, so
            // that the row and its sort tell what the mission will bring.
            entry->totalPayment += mission->paymentAt(step->getPayment(), turn());
            KVEMapZoneModel* zone = gamedb::readMapZone(*db, step->getMapZoneId());
            // The place and the local mark come from the first step alone, so the course and the
            // map view lead to that step, not to later ones.
            if (first) {
                first = false;
                entry->zoneId = step->getMapZoneId();
                entry->quadrantId = zone != nullptr ? zone->getQuadId() : -1;
                firstPlanet = zone != nullptr ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
                entry->isLocal = step->getQuadId() == current;
                // A negative knowledge value on the first step marks the title with a star. The
                // name sort compares this marked title.
                if (step->getCharacterKnows() < 0) {
                    entry->setTitle("* " + mission->getMissionTitle());
                }
            }
            // One step with the value 2 is enough to make the mission active. Steps with -2 are
            // measured below but leave it pending.
            if (step->getCharacterKnows() == 2) {
                entry->isActive = true;
            }
            if (step->getCharacterKnows() == 2 || step->getCharacterKnows() == -2) {
                // Without a zone the step counts as staying where the leg before it ended, so the
                // chain is not broken.
                const int target = zone != nullptr ? zone->getQuadId() : departure;
                const int d = jumpsBetween(departure, target);
                departure = target;
                // Suppose the legs are 0 and 3 jumps and the planet is 12 tiles away. The first
                // leg sets -12; the second clears that to 0 and adds 3, giving 3 jumps. Without
                // the clearing the sum would be -9, which the row would show as 9 AU. A later leg
                // of 0 jumps finds a distance above 0 and just adds nothing.
                if (d == 0 && entry->distance <= 0) {
                    // The tiles are measured to the planet of the mission's first step, whichever
                    // step is being counted. The minus sign marks them as tiles.
                    entry->distance = -tilesToPlanet(firstPlanet);
                    inQuadrant = true;
                } else {
                    if (inQuadrant) {
                        entry->distance = 0;
                        inQuadrant = false;
                    }
                    entry->distance += d;
                }
            }
        }
        // Still true only if no step belongs to this mission. It then gets no entry, and with
        // purge set its database row is deleted too. The model stays in the missions array, so the
        // other positions remain right.
        if (first) {
            if (purge) {
                sg::SGLog("Mission %d has no steps left: deleted", mission->getId());
                gamedb::deleteGameMission(*db, mission->getId());
            }
            continue;
        }
        entries->addObject(entry);
    }
}

void KVStatusMissionList::addObjectiveEntries(int current)
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* quests = gamedb::readQuestLog2s(*db);
    for (unsigned i = 0; quests != nullptr && i < quests->count(); ++i) {
        auto* quest = dynamic_cast<KVEQuestLog2Model*>(quests->objectAtIndex(i));
        if (quest == nullptr) {
            continue;
        }
        KVStatusMissionEntry* entry = KVStatusMissionEntry::create();
        entry->entryKind = KVStatusMissionEntry::kObjective;
        // For an objective the id is its state before completion, not a row number of the log;
        // dismissObjective and the quest panel are given the same number.
        entry->entryId = quest->getPreState();
        entry->dueTurn = quest->getGameTurn();
        entry->typeId = quest->getStoryTypeId();
        entry->setTitle(quest->getTitle());
        // Objectives always count as active, so they show when no filter is set and disappear when
        // pending is chosen without active.
        entry->isActive = true;
        const int storyId = quest->getStoryId();
        int zoneId = -1;
        // The story type decides what the story id refers to. It may name a contact whose zone is
        // taken (1), a state whose status is itself the zone (3), a rumour that gives only a
        // quadrant (4), or a state whose status is a contact (6). Type 0 has no place, and other
        // types look the zone up directly. A lookup that fails leaves -1.
        switch (quest->getStoryTypeId()) {
        case 0: break;
        case 1: {
            KVEGameContactModel* contact =
                gamedb::readGameContact(*db, gamedb::lookupGameContactByStoryId(*db, storyId));
            zoneId = contact != nullptr && contact->getId() != -1 ? contact->getMapZoneId() : -1;
            break;
        }
        case 3: {
            KVEGameStateModel* state = db->readGameState(storyId);
            zoneId = state != nullptr && state->getId() != -1 ? state->getStateStatus() : -1;
            break;
        }
        case 4: {
            KVERumorQuadrantModel* rumor = gamedb::readRumorQuadrantByType(*db, storyId);
            KVEMapQuadrantModel* quadrant = rumor != nullptr && rumor->getId() != -1
                                                ? gamedb::readMapQuadrantByRegion(*db, rumor->getRegionId())
                                                : nullptr;
            // Only the quadrant is known here, so zoneId stays -1 and the zone branch below is
            // passed over.
            entry->quadrantId = quadrant != nullptr && quadrant->getId() != -1 ? quadrant->getId() : -1;
            break;
        }
        case 6: {
            KVEGameStateModel* state = db->readGameState(storyId);
            KVEGameContactModel* contact = state != nullptr && state->getId() != -1
                                               ? gamedb::readGameContact(*db, state->getStateStatus())
                                               : nullptr;
            zoneId = contact != nullptr && contact->getId() != -1 ? contact->getMapZoneId() : -1;
            break;
        }
        default:
            zoneId = gamedb::lookupMapZoneByStoryId(*db, storyId);
            break;
        }
        KVEMapZoneModel* zone = zoneId > 0 ? gamedb::readMapZone(*db, zoneId) : nullptr;
        if (zone != nullptr && zone->getId() != -1) {
            entry->zoneId = zone->getId();
            entry->quadrantId = zone->getQuadId();
            entry->isLocal = entry->quadrantId == current;
            const int d = jumpsBetween(current, entry->quadrantId);
            // Jumps when there are any, otherwise minus the tiles: two jumps away gives 2, the
            // same quadrant at 15 tiles gives -15.
            entry->distance = d != 0 ? d : -tilesToPlanet(gamedb::readMapPlanetById(*db, zone->getPlanetId()));
            entries->addObject(entry);
            continue;
        }
        // A quadrant named by a rumour is listed also when the rumour is gone:
        // the objective stays in the log, at no distance.
        if (quest->getStoryTypeId() == 4) {
            entry->isLocal = entry->quadrantId == current;
            entry->distance = jumpsBetween(current, entry->quadrantId);
            entries->addObject(entry);
        } else if (quest->getStoryTypeId() == 0) {
            // A marker rather than a distance: the row shows a dash, and the distance sort puts
            // the entry last.
            entry->distance = KVStatusMissionEntry::kNoPlace;
            entries->addObject(entry);
        } else {
            // Only the row is missing for such an objective; the quest log itself is not changed.
            sg::SGLog("Objective %d (story type %d) has no place: left out", entry->entryId, entry->typeId);
        }
    }
}

// ---- Filters and sorts ----

bool KVStatusMissionList::passesFilters(const KVStatusMissionEntry* e) const
{
    // With no filter set only active entries show. There is no test for kFilterAll below, so as
    // the only key it lets pending entries through as well.
    sg::SGArray* ids = activeFilters != nullptr ? activeFilters->allKeys() : nullptr;
    if (ids == nullptr || ids->count() == 0) {
        return e->isActive;
    }
    bool activeGroup = false;
    bool activeMatched = false;
    for (unsigned i = 0; i < ids->count(); ++i) {
        auto* value = dynamic_cast<sg::SGInteger*>(ids->objectAtIndex(i));
        const int id = value != nullptr ? value->getValue() : 0;
        // Local and story each reject on their own, so an entry must satisfy both when both are
        // set.
        if (id == kFilterLocal && !e->isLocal) {
            return false;
        }
        // Objectives pass the story filter whatever their type; missions need type 900 or above.
        if (id == kFilterStory && e->entryKind != KVStatusMissionEntry::kObjective &&
            e->typeId < missionlist::kStoryTypes) {
            return false;
        }
        if (id == kFilterActive || id == kFilterPending) {
            // Active and pending are alternatives, so matching one of them is enough. With local,
            // active and pending set, a pending local entry passes, while a distant one has
            // already been rejected above.
            activeGroup = true;
            activeMatched = activeMatched || (id == kFilterActive ? e->isActive : !e->isActive);
        }
    }
    return !activeGroup || activeMatched;
}

// Tells whether a goes strictly before b, as std::stable_sort demands: equal entries must give
// false both ways round. An unknown sort id gives false for any pair and so keeps the order of the
// building.
bool KVStatusMissionList::comesBefore(int sortId, const KVStatusMissionEntry* a, const KVStatusMissionEntry* b)
{
    switch (sortId) {
    case kSortByType:
        if (a->entryKind != b->entryKind) {
            return a->entryKind < b->entryKind;
        }
        // Within a kind the higher type comes first, so a story mission of type 950 stands above
        // one of type 200.
        return a->typeId > b->typeId;
    case kSortByName: return compareRowsByName(a->getTitle(), a->entryId, b->getTitle(), b->entryId);
    case kSortByDistance: {
        // Equal distances are settled by pay, the higher first. This also covers two entries
        // without a place.
        if (a->distance == b->distance) {
            return a->totalPayment > b->totalPayment;
        }
        // Entries without a place go last.
        if (a->distance == KVStatusMissionEntry::kNoPlace || b->distance == KVStatusMissionEntry::kNoPlace) {
            // Equal distances were dealt with above, so exactly one of the two has no place here;
            // a goes first if that one is b.
            return b->distance == KVStatusMissionEntry::kNoPlace;
        }
        // Tiles are stored negative, so the signs are turned back: -4 comes before -9 because 4
        // tiles are nearer than 9. Comparing the stored values would reverse them.
        if (a->distance < 0 && b->distance < 0) {
            return -a->distance < -b->distance;
        }
        // What is left mixes tiles, 0 and jumps, and the plain comparison puts them in that order:
        // -9, then 0, then 1.
        return a->distance < b->distance;
    }
    case kSortByTime:
        // The earlier turn comes first. An objective's -1, which stands for an unknown end,
        // therefore sorts ahead of real turns.
        if (a->dueTurn != b->dueTurn) {
            return a->dueTurn < b->dueTurn;
        }
        return a->typeId > b->typeId;
    default: return false;
    }
}

void KVStatusMissionList::refreshTable(bool keepOffset, bool /*showDetail*/)
{
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(0);
    }
    // These are plain pointers, kept alive by the entries array, which must not be replaced before
    // the rows have taken them over.
    std::vector<KVStatusMissionEntry*> shown;
    for (unsigned i = 0; entries != nullptr && i < entries->count(); ++i) {
        auto* entry = dynamic_cast<KVStatusMissionEntry*>(entries->objectAtIndex(i));
        if (entry != nullptr && passesFilters(entry)) {
            shown.push_back(entry);
        }
    }
    const int sortId = sortOrder;
    std::stable_sort(
        shown.begin(), shown.end(),
        [sortId](const KVStatusMissionEntry* a, const KVStatusMissionEntry* b) { return comesBefore(sortId, a, b); });
    // The same array object is refilled, and from here on a row index means a place in this
    // filtered and sorted selection.
    rows->removeAllObjects();
    for (KVStatusMissionEntry* entry : shown) {
        rows->addObject(entry);
    }
    rowCount = static_cast<int>(shown.size());
    // The old selection would point at a different entry after filtering or sorting, so it is
    // dropped.
    selectedIndex = -1;
    // With no rows buildDetailPanel finds no entry and returns before it resets these pointers, so
    // they are cleared here.
    if (rowCount == 0) {
        stepPanel = nullptr;
        questPanel = nullptr;
    }
    // The detail flag is passed on as true whatever the caller gave.
    KVLayerHalfTable::refreshTable(keepOffset, true);
}

KVStatusMissionEntry* KVStatusMissionList::entryAt(int index) const
{
    // Out-of-range indexes give null, the -1 of no selection among them, so callers test the entry
    // and not the index.
    if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVStatusMissionEntry*>(rows->objectAtIndex(static_cast<unsigned>(index)));
}

// ---- Detail, course and map ----

KVEMapPlanetModel* KVStatusMissionList::planetOf(KVStatusMissionEntry* entry)
{
    // Gives null for a missing planet in either form, null or id -1, so callers have one case to
    // test.
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = entry->zoneId > 0 ? gamedb::readMapZone(*db, entry->zoneId) : nullptr;
    KVEMapPlanetModel* planet =
        zone != nullptr && zone->getId() != -1 ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
    return planet != nullptr && planet->getId() != -1 ? planet : nullptr;
}

sg::SGNode* KVStatusMissionList::buildDetailPanel(int index)
{
    KVStatusMissionEntry* entry = entryAt(index);
    if (entry == nullptr) {
        return nullptr;
    }
    const int width = detailLayoutWidth();
    // Both are reset before a new panel is made, so afterwards at most one of them is set, the one
    // matching the entry's kind.
    stepPanel = nullptr;
    questPanel = nullptr;
    // The faction hovers of the panel before stand on nodes that go with it.
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(0);
    }
    KVELinearLayer* panel = nullptr;
    if (entry->entryKind == KVStatusMissionEntry::kMission) {
        stepPanel = KVStatusMissionStepList::create(entry->entryId, regionMap, nullptr, width, hoverLayer);
        // The panel gets the same delegate and host kind as the list, so that its own actions
        // address the same map.
        if (stepPanel != nullptr) {
            stepPanel->setOverlayDelegate(delegate);
            stepPanel->setHostKind(hostKind);
        }
        panel = stepPanel;
    } else {
        questPanel = KVStatusQuestStepList::create(entry->entryId, regionMap, width);
        if (questPanel != nullptr) {
            questPanel->setOverlayDelegate(delegate);
            questPanel->setHostKind(hostKind);
        }
        panel = questPanel;
    }
    if (panel == nullptr) {
        sg::SGLog("The panel of list entry %d (kind %d) could not be made", entry->entryId, entry->entryKind);
    }
    return panel;
}

void KVStatusMissionList::plotCourse(int index)
{
    KVStatusMissionEntry* entry = entryAt(index);
    if (entry == nullptr) {
        return;
    }
    // Played before the route is known, so it sounds also when no course can be set.
    playSoundEffect(1, false);
    // The route ends at the zone's world; a place known by its quadrant
    // alone ends at the quadrant.
    const int quadrant = entry->quadrantId;
    int world = 0;
    if (KVEMapPlanetModel* planet = entry->zoneId > 0 ? planetOf(entry) : nullptr) {
        world = planet->getWorldId();
    }
    // Covers the -1 of entries without a place. The check comes before plotting, so the course set
    // earlier is left as it was.
    if (quadrant <= 0) {
        sg::SGLog("List entry %d has no place on the map: no course", entry->entryId);
        showNotice(kNoPlace);
        return;
    }
    // The result counts one more than the jumps: 1 is a route inside the quadrant, 4 is reported
    // as 3 jumps away, and anything below 1 means no route was found.
    const int n = statuscourse::plot(regionMap, quadrant, world, false);
    if (n < 1) {
        showNotice(statuscourse::kNoRoute);
        return;
    }
    if (entry->entryKind == KVStatusMissionEntry::kObjective) {
        showNotice(n == 1 ? std::string("Plotted route within quadrant to personal objective")
                          : formatText("Plotted route to personal objective %d jumps away", n - 1));
    } else if (entry->isActive) {
        // Only active missions are announced as a mission step; a pending one gets its course
        // without a notice.
        showNotice(n == 1 ? std::string("Plotted route within quadrant to next mission step.")
                          : formatText("Plotted route to mission step %d jumps away", n - 1));
    }
    if (hostKind == kHostRegionMap) {
        KVMapShipSprite* figure = regionMap->getShipFigure();
        if (KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr) {
            // The ship's destination is read after plotting, so the map receives the tile the new
            // course leads to. The point holds tile coordinates.
            forwardTouch(SGPoint(static_cast<float>(ship->getDestTileX()), static_cast<float>(ship->getDestTileY())));
        }
    } else if (hostKind == kHostQuadrantMap) {
        statuscourse::focusQuadrant(delegate, quadrant);
    }
}

void KVStatusMissionList::showOnMap(int index)
{
    KVStatusMissionEntry* entry = entryAt(index);
    if (entry == nullptr) {
        return;
    }
    // Type 4 and type 0 objectives arrive here, as they have no zone.
    if (entry->zoneId == -1) {
        // An objective known by its quadrant alone can be shown on the
        // galactic map only.
        if (hostKind == kHostQuadrantMap && entry->quadrantId > 0) {
            statuscourse::focusQuadrant(delegate, entry->quadrantId);
        } else {
            showNotice(kNoPlace);
        }
        return;
    }
    KVEMapPlanetModel* planet = planetOf(entry);
    // Both the planet and the quadrant are needed: the region map places the world through the
    // planet, the quadrant map only needs the quadrant.
    if (planet == nullptr || entry->quadrantId <= 0) {
        sg::SGLog("List entry %d: zone %d has no place on the map", entry->entryId, entry->zoneId);
        showNotice(kNoPlace);
        return;
    }
    if (hostKind == kHostQuadrantMap) {
        statuscourse::focusQuadrant(delegate, entry->quadrantId);
        return;
    }
    KVEMapQuadrantModel* here = regionMap->getCurrentQuadrant();
    // The region map shows just the current quadrant, so an entry in another one ends here without
    // a notice.
    if (hostKind != kHostRegionMap || here == nullptr || here->getId() != entry->quadrantId) {
        return;
    }
    KVERegionMapWorldModel* world =
        gamedb::readRegionMapWorld(*getGameDb(), planet->getRegionId(), planet->getWorldId());
    if (world != nullptr && world->getId() != -1) {
        forwardTouch(SGPoint(static_cast<float>(world->getTileX()), static_cast<float>(world->getTileY())));
    }
}

void KVStatusMissionList::keyReleased(int key)
{
    // The key is compared by the action the map assigns to it, not by its code.
    if (regionMap != nullptr && regionMap->keyActionOf(key) == kMissionsKeyAction) {
        close();
    }
}

// ---- Abandoning ----

void KVStatusMissionList::confirmAbandon(int index)
{
    // Only asks; nothing is stored until modalBoxClosed receives the answer. The entry's kind and
    // type choose the text and the buttons.
    KVStatusMissionEntry* entry = entryAt(index);
    if (entry == nullptr) {
        return;
    }
    playSoundEffect(24, false);
    if (entry->entryKind == KVStatusMissionEntry::kObjective) {
        showModalBox(kAbandonBox, {"btn_yes", "btn_no", ""}, "Dismiss Narrative Objective?",
                     "I must be sure I am not interested in this narrative objective. Dismissing this narrative "
                     "objective will permanently remove the reminder from my missions list and may make it "
                     "difficult to track down later.",
                     "", this);
        return;
    }
    const int type = entry->typeId;
    // These boxes have a cancel button only. The two types must be tested before the comparison
    // with 1000, or they would fall into the personal objective question at the end.
    if (type == missionlist::kArbiterMission) {
        showModalBox(kAbandonBox, {"", "", "btn_cancel"}, "Promise to an Arbiter",
                     "It would be unwise to try to cancel our mission arrangement with the Arbiter Tamsyrel. We "
                     "should get her to Prince Rado's court and be done with this business.",
                     "", this);
    } else if (type == missionlist::kArbiterReturn) {
        showModalBox(kAbandonBox, {"", "", "btn_cancel"}, "Promise to an Arbiter",
                     "There are some missions and contracts we might choose to cancel, but this is not one of them. "
                     "We need to carry through on our promise to Arbiter Tamsyrel.",
                     "", this);
    } else if (type <= missionlist::kOrdinaryTypesEnd) {
        // Type 1000 is confirmed with the same text, though it costs nothing.
        char text[400];
        // The text is cut to fit the buffer if the faction's name is very long, so it cannot run
        // past the end.
        std::snprintf(text, sizeof text,
                      "I must be sure I want to permanently abandon this Mission. It will be a black mark on our "
                      "record and we will lose 5-10 Rep with the Contact and 3-6 Rep with %s.",
                      factionName(entry->factionId));
        showModalBox(kAbandonBox, {"btn_yes", "btn_no", ""}, "Abandon Mission?", text, "", this);
    } else {
        showModalBox(kAbandonBox, {"btn_yes", "btn_no", ""}, "Abandon Personal Objective?",
                     "I must be sure I want to permanently abandon this Mission.", "", this);
    }
}

void KVStatusMissionList::modalBoxClosed(int tag, int answer)
{
    // The box reports through a shared callback, hence the check of the tag. Answer 1 is the only
    // one that goes ahead.
    if (tag != kAbandonBox || answer != 1) {
        return;
    }
    // The box does not carry the entry, so it is looked up again from the selected row. If a
    // rebuild has cleared the selection meanwhile, this gives null and nothing is abandoned.
    KVStatusMissionEntry* entry = entryAt(selectedIndex);
    if (entry == nullptr) {
        return;
    }
    if (entry->entryKind == KVStatusMissionEntry::kMission) {
        // Refused here as well, so the rule does not depend on which buttons the box showed.
        if (entry->typeId == missionlist::kArbiterMission || entry->typeId == missionlist::kArbiterReturn) {
            return;
        }
        abandonMission(entry);
    } else {
        dismissObjective(entry);
    }
}

void KVStatusMissionList::abandonMission(KVStatusMissionEntry* entry)
{
    CCGGameDb* db = getGameDb();
    // Declared outside the try block because the map is given the score after the savepoint has
    // been released.
    KVEGameScoreModel* score = nullptr;
    try {
        KVESavepoint savepoint(*db->getDb(), "missions_abandon");
        KVEGameMissionModel* mission = gamedb::readGameMission(*db, entry->entryId);
        // Nothing is charged for a mission that no longer exists; the rebuild just removes its
        // stale row.
        if (mission == nullptr || mission->getId() == -1) {
            sg::SGLog("Mission %d is gone already", entry->entryId);
            savepoint.release();
            afterChange();
            return;
        }
        // Deletes the database row only. The model read above still holds the type, contact and
        // faction needed below.
        gamedb::deleteGameMission(*db, mission->getId());
        if (missionlist::losesReputation(mission->getMissionType())) {
            // Both losses are drawn also when the contact or the rank row is
            // gone, so that every later draw falls as it does with them there.
            const int contactLoss = rollHalfToFull(10);
            const int factionLoss = randomBelow(3) + 4;
            KVEGameContactModel* contact = gamedb::readGameContact(*db, mission->getContactId());
            if (contact != nullptr && contact->getId() != -1) {
                contact->reduceContactRep(contactLoss);
                gamedb::updateGameContact(*db, contact);
            }
            // Only a faction the captain holds a rank row with loses standing.
            KVECharacterRankModel* rank = regionMap->getCharacterRank(mission->getFactionId());
            // The row's faction is compared too, so a rank row of another faction is never
            // charged.
            if (rank != nullptr && rank->getId() > 0 && rank->getFactionId() == mission->getFactionId()) {
                rank->loseRep(factionLoss);
                gamedb::updateCharacterRank(*db, rank);
            } else {
                sg::SGLog("Mission %d: no rank row of faction %d, no reputation lost", mission->getId(),
                          mission->getFactionId());
            }
        }
        // Counts cancelled missions of any type that gets this far, also those that cost no
        // reputation.
        score = gamedb::readGameScore(*db, kCanceledMissionsScore);
        // Set again before saving, so the row is stored under this score whatever the read
        // returned.
        score->setScoreType(kCanceledMissionsScore);
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        // Released last, so the deletion, the reputation losses and the count belong to one unit;
        // an exception on the way skips the release.
        savepoint.release();
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("Abandoning mission %d failed: %s", entry->entryId, e.errorMessage());
        tellRefusal(kStoreFailed, e);
        return;
    }
    // Runs only after the changes have gone through; the failure path returns before it.
    regionMap->applyBlockCode(score);
    afterChange();
}

void KVStatusMissionList::dismissObjective(KVStatusMissionEntry* entry)
{
    try {
        const int id = entry->entryId;
        // Deletes by the objective's pre-state number under a savepoint of its own. No reputation
        // or score is touched.
        gamedb::runUnderSavepoint(*getGameDb()->getDb(), "dismiss_objective",
                                  [this, id] { getGameDb()->deleteQuestState(id); });
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("Dismissing objective %d failed: %s", entry->entryId, e.errorMessage());
        tellRefusal(kStoreFailed, e);
        return;
    }
    afterChange();
}

void KVStatusMissionList::afterChange()
{
    // The overlay is refreshed first, then the list is read again with its scroll position kept.
    // The rebuild replaces the entries array and may free the entry a caller was handed, so
    // callers must not use it after this.
    if (delegate != nullptr) {
        delegate->overlayRefresh();
    }
    selectedIndex = -1;
    stepPanel = nullptr;
    questPanel = nullptr;
    buildList(true);
}

// ---- Rows ----

std::string KVStatusMissionList::titleText(const KVStatusMissionEntry* entry)
{
    const std::string title = entry->getTitle();
    // A title of exactly 28 characters stays whole; one of 30 keeps its first 28 and gains the
    // dots.
    return title.size() > missionlist::kTitleLength ? title.substr(0, missionlist::kTitleLength) + "..." : title;
}

std::string KVStatusMissionList::distanceText(const KVStatusMissionEntry* entry)
{
    std::string text;
    // The marker is tested before the sign, since it is not a real distance. After that -12 reads
    // "12 AU", 0 reads "Local", 1 reads "1 Jump" and 3 reads "3 Jumps".
    if (entry->distance == KVStatusMissionEntry::kNoPlace) {
        text = "-";
    } else if (entry->distance < 0) {
        text = formatText("%d AU", -entry->distance);
    } else if (entry->distance == 0) {
        text = "Local";
    } else if (entry->distance == 1) {
        text = "1 Jump";
    } else {
        text = formatText("%d Jumps", entry->distance);
    }
    // The total is added only when there is pay, so objectives and unpaid missions show the
    // distance alone.
    if (entry->totalPayment > 0) {
        text += std::string("; Total ") + formatMoney(entry->totalPayment);
    }
    return text;
}

std::pair<std::string, std::string> KVStatusMissionList::deadlineText(const KVStatusMissionEntry* entry, int now)
{
    // Turns left until the due turn: due 120 at turn 100 leaves 20, and a negative number means it
    // has passed.
    const int left = entry->dueTurn - now;
    if (entry->entryKind == KVStatusMissionEntry::kObjective) {
        if (entry->dueTurn == -1) {
            return {"Objective:", "Expiration Unknown"};
        }
        // A passed turn does not make an objective overdue, as it does a mission; the row only
        // says that it expires soon.
        return {"Objective:", left < 0 ? "Expires Soon" : formatDuration(left, true)};
    }
    if (KVEGameMissionModel::isOverdue(entry->dueTurn, now)) {
        return {"Overdue", ""};
    }
    return {"Deadline:", KVEGameMissionModel::timeLeftText(entry->dueTurn, now)};
}

sg::extension::SGTableViewCell* KVStatusMissionList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                      unsigned int idx)
{
    KVStatusMissionEntry* entry = entryAt(static_cast<int>(idx));
    if (entry == nullptr) {
        // An index without an entry still gets an empty cell, so the table always receives one.
        return KVLayerHalfTableCell::create();
    }
    const int w = listWidth;
    const int h = rowHeight;
    const bool selected = static_cast<int>(idx) == selectedIndex;
    // Objectives and missions from type 900 up share the story icon; other missions show the small
    // banner of their faction.
    const std::string kindIcon =
        entry->entryKind == KVStatusMissionEntry::kObjective || entry->typeId >= missionlist::kStoryTypes
            ? std::string("icon_contact_story.png")
            : std::string("small_") + factionBannerImage(entry->factionId);
    std::string cargoIcon;
    // entryIndex leads back to the mission model, which knows what is carried. Objectives have no
    // such model and keep an empty icon name.
    if (entry->entryKind == KVStatusMissionEntry::kMission && missions != nullptr &&
        entry->entryIndex < static_cast<int>(missions->count())) {
        auto* mission = dynamic_cast<KVEGameMissionModel*>(missions->objectAtIndex(entry->entryIndex));
        if (mission != nullptr) {
            // One icon at most is shown. If a mission needs several, a passenger wins over a
            // prisoner and a prisoner over a package.
            cargoIcon = mission->getRequiresGuest() > 0      ? "icon_prop_mission_passenger.png"
                        : mission->getRequiresPrisoner() > 0 ? "icon_prop_mission_prisoner.png"
                        : mission->getRequiresPackage() > 0  ? "icon_prop_mission_package.png"
                                                             : "";
        }
    }
    const auto [caption, value] = deadlineText(entry, turn());
    const std::string title = titleText(entry);
    const std::string distance = distanceText(entry);

    // A reused cell may last have shown another entry, so the lower part sets again whatever
    // depends on the entry. The tags given here are how it finds the nodes.
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = KVLayerHalfTableCell::create();
        // Both backgrounds are always built and only one is visible, so a change of selection
        // needs no new nodes.
        sg::SGNode* plain = createSimpleRowBackground(w, h, !selected);
        plain->setTag(kBackgroundTag);
        cell->addChild(plain);
        sg::SGNode* lit = createSimpleRowSelect(w, h, selected);
        lit->setTag(kHighlightTag);
        cell->addChild(lit);
        sg::SGSprite* kind = sg::SGSprite::createWithSpriteFrameName(kindIcon.c_str());
        // If the faction has no small banner among the loaded frames, the story icon takes its
        // place, so that a reused cell has a sprite to change.
        if (kind == nullptr) {
            kind = sg::SGSprite::createWithSpriteFrameName("icon_contact_story.png");
        }
        if (kind != nullptr) {
            kind->setPosition(SGPoint(w - 24.0f, h / 2.0f));
            kind->setTag(kKindIconTag);
            cell->addChild(kind);
        }
        sg::SGLabelBMFont* titleLabel = createLabel(title.c_str(), 600.0f, kTitleTag, kSmallBlueFont);
        titleLabel->setAnchorPoint(SGPoint(0.0f, 1.0f));
        titleLabel->setPosition(SGPoint(6.0f, h - 15.0f));
        cell->addChild(titleLabel);
        sg::SGSprite* cargo = sg::SGSprite::createWithSpriteFrameName(
            cargoIcon.empty() ? "icon_prop_mission_package.png" : cargoIcon.c_str());
        if (cargo != nullptr) {
            cargo->setAnchorPoint(SGPoint(0.0f, 0.0f));
            cargo->setPosition(SGPoint(10.0f, 4.0f));
            cargo->setTag(kCargoIconTag);
            cargo->setVisible(!cargoIcon.empty());
            cell->addChild(cargo);
        }
        sg::SGNode* deadline = createCaptionValueRow(caption.c_str(), value.c_str(), 600.0f, -1, 0);
        deadline->setAnchorPoint(SGPoint(0.0f, 1.0f));
        deadline->setPosition(SGPoint(-4.0f, h - 45.0f));
        deadline->setTag(kDeadlineTag);
        cell->addChild(deadline);
        sg::SGLabelBMFont* distanceLabel =
            createLabel(distance.c_str(), w - 70.0f, kDistanceTag, "fonts/font_kv2_table4_title.fnt");
        distanceLabel->setAnchorPoint(SGPoint(1.0f, 0.0f));
        // The text ends 50 from the right edge, which leaves room for the kind icon centred at 24
        // from it.
        distanceLabel->setPosition(SGPoint(w - 50.0f, 8.0f));
        cell->addChild(distanceLabel);
        return cell;
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kTitleTag))) {
        label->setString(title.c_str());
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kDistanceTag))) {
        label->setString(distance.c_str());
    }
    if (sg::SGNode* deadline = cell->getChildByTag(kDeadlineTag)) {
        updateCaptionValueRow(deadline, caption.c_str(), value.c_str());
    }
    setSpriteImage(dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kKindIconTag)), kindIcon.c_str(), true);
    if (auto* cargo = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCargoIconTag))) {
        // An empty name must not be looked up as a picture; the sprite keeps its old one and is
        // hidden below.
        if (!cargoIcon.empty()) {
            setSpriteImage(cargo, cargoIcon.c_str(), true);
        }
        cargo->setVisible(!cargoIcon.empty());
    }
    // The highlight and the plain background are switched in opposite ways, so a reused cell does
    // not keep the selection of the row it showed before.
    if (sg::SGNode* lit = cell->getChildByTag(kHighlightTag)) {
        lit->setVisible(selected);
    }
    if (sg::SGNode* plain = cell->getChildByTag(kBackgroundTag)) {
        plain->setVisible(!selected);
    }
    return cell;
}
