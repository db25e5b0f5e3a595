/*
 * Lists the systems around one quadrant with their zones, and lets the player filter, search,
 * sort, bookmark and plot courses. init loads the systems once into allEntries through
 * loadEntries, loadZones and tradeText; their zones go into one flat array, where a system finds
 * its own by a start index and a count. refreshTable then derives rows from allEntries, and
 * tableCellAtIndex draws from rows. The indexes given to entryAt, plotRoute and showOnHostMap
 * therefore count shown rows, while the bookmark stars carry indexes into zones.
 */
#include "atlas/KVWorldList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/Bookmarks.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/ZoneRumors.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameKnownPlanetModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVResources.h"
#include "rules/KVRules.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVZoneRatings.h"
#include "rules/KVZoneTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVAtlasFilterPanel.h"
#include "ui/KVAtlasRow.h"
#include "ui/KVAtlasRules.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVSenderInteger.h"
#include "ui/KVStatusCourse.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;
using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

constexpr const char* kAtlasRowTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kAtlasRowDistanceFont = "fonts/font_kv2_table4_title.fnt";
// The zone type that marks its system as having wilderness and has its stashed cargo counted in
// loadZones.
constexpr int kAtlasWildZone = 9;
// The zone type whose trade words depend on the planet's type as well, so tradeText keeps the
// planet type in its cache key for it.
constexpr int kAtlasFarmZone = 2;
constexpr int kAtlasTitleLimit = 30;

// Changes the letters A to Z and leaves other bytes alone, so multi-byte characters in names pass
// through whole: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'.
std::string atlasLowerCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The sprite of a frame, or an empty one where the frame is not loaded.
sg::SGSprite* atlasSprite(const char* frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

}  // namespace

// ---- Creation and entries ----

KVWorldList* KVWorldList::create(int hostKind, int quadrantId, KVRegionMap* regionMap)
{
    // Construction is split in two so that a failed init can be reported as null. The half-built
    // list is deleted directly, as it has not been handed to the autorelease pool yet; a finished
    // one is, so the caller has to add it to a parent or retain it to keep it.
    auto* atlas = new KVWorldList();
    if (!atlas->init(hostKind, quadrantId, regionMap)) {
        delete atlas;
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

// The state keys, default filter and sort order are set here so that they are in place before init
// builds the table and runs the first refresh.
KVWorldList::KVWorldList()
{
    pinStateKey = kPinKey;
    sortStateKey = kSortKey;
    filterStateKey1 = kFilterKey1;
    filterStateKey2 = kFilterKey2;
    filterStateKey3 = kFilterKey3;
    defaultFilter = kLocalFilter;
    sortOrder = kvatlas::kSortDistance;
}

// Gives back what init, loadEntries and tradeText retained. It also runs after an init that failed
// halfway, when some of these are still null, which the safe release allows.
KVWorldList::~KVWorldList()
{
    SG_SAFE_RELEASE(atlasQuadrant);
    SG_SAFE_RELEASE(atlasRegion);
    SG_SAFE_RELEASE(allEntries);
    SG_SAFE_RELEASE(zones);
    SG_SAFE_RELEASE(dryDockShips);
    SG_SAFE_RELEASE(tradeGoods);
}

bool KVWorldList::init(int kind, int quadrantId, KVRegionMap* map)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    if (map == nullptr || map->getGameDb() == nullptr) {
        sg::SGLog("The Zuza Atlas needs a running game");
        return false;
    }
    // Has to come before getGameDb and loadEntries, which work on what is borrowed from the map
    // here.
    borrowFrom(map, map->getStaticData());
    // The dry dock's transfer button is drawn from the trade sheet, which no
    // screen before the atlas may have loaded.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    CCGGameDb* db = getGameDb();
    atlasQuadrant = gamedb::readMapQuadrant(*db, quadrantId);
    // A row that does not exist can come back as null or as a model with id -1, so both are
    // tested; the other reads of this class are checked in the same way.
    if (atlasQuadrant == nullptr || atlasQuadrant->getId() == -1) {
        sg::SGLog("The Zuza Atlas of quadrant %d: the map has no such quadrant", quadrantId);
        // The model has not been retained at this point. Without clearing the pointer, the
        // destructor that create runs after the failure would release a reference this list does
        // not own.
        atlasQuadrant = nullptr;
        return false;
    }
    atlasQuadrant->retain();
    // The region may be null; loadEntries then falls back on the region id held by the quadrant
    // itself.
    atlasRegion = gamedb::readRegion(*db, atlasQuadrant->getRegionId());
    SG_SAFE_RETAIN(atlasRegion);
    dryDockShips = sg::SGArray::create();
    dryDockShips->retain();
    loadEntries(quadrantId);

    listWidth = kRowWidth;
    rowHeight = kRowHeight;
    setRows(sg::SGArray::createWithCapacity(std::max(1u, allEntries->count())));
    // The table is first built over no rows. The refresh at the end of init fills it, once the
    // title, the rare goods mark and the panels that it works with exist.
    rowCount = 0;
    initHalfTable(kind, panelText("Zuza Atlas: %s", atlasQuadrant->getName().c_str()), kEmptyText);
    buildSearchBox();
    buildRareTradeGoodMark(quadrantId);
    setDropdownContents(createActionMenu(true), buildFilterPanel(), buildSortPanel());
    // Stays last: it reads allEntries and dryDockShips, and updates the title and the mark made
    // above.
    refreshTable(false, true);
    return true;
}

// Turns the systems read from the database into finished list entries in one pass: repeated or
// unplaceable systems are dropped, then distance, visited state, zones and search text are filled
// in. Filtering and sorting later work on these entries without loading them again.
void KVWorldList::loadEntries(int quadrantId)
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* read = gamedb::readMapPlanetsByRegionAlt(
        *db, quadrantId, atlasRegion != nullptr ? atlasRegion->getId() : atlasQuadrant->getRegionId());
    allEntries = sg::SGArray::createWithCapacity(std::max(1u, read != nullptr ? read->count() : 0u));
    allEntries->retain();
    zones = sg::SGArray::create();
    zones->retain();

    KVMapShipSprite* figure = regionMap->getShipFigure();
    const SGPoint shipTile = figure != nullptr ? SGPoint(static_cast<float>(figure->getTileX()),
                                                         static_cast<float>(figure->getTileY()))
                                               : SGPoint(0, 0);
    KVEMapQuadrantModel* current = regionMap->getCurrentQuadrant();
    // Without a current quadrant this is -1, so the systems of real quadrants take the branch that
    // counts jumps instead of tiles.
    const int shipQuadrant = current != nullptr ? current->getId() : -1;
    // jumps and quadrantKnown remember answers per quadrant, as many systems share one and a route
    // search or row read for each system would repeat the same work. loaded holds the system ids
    // met so far.
    std::map<int, int> jumps;
    std::map<int, bool> quadrantKnown;
    std::set<int> loaded;
    const std::string atlasName = atlasQuadrant->getName();
    // Read once for every system: the landings on record, and the zones of
    // each quadrant in reach grouped by system (a system of a region no read
    // quadrant covers reads its own).
    const std::set<int> landed = gamedb::readKnownPlanetIds(*db);
    std::map<int, std::vector<KVEMapZoneModel*>> zonesByPlanet;
    std::set<int> zonedRegions;

    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        auto* entry = dynamic_cast<KVEMapPlanetModelAlt*>(read->objectAtIndex(i));
        // insert reports false for an id already present, so the first copy of a repeated system
        // stays and later ones are skipped.
        if (entry == nullptr || !loaded.insert(entry->getId()).second) {
            continue;
        }
        // A system whose quadrant row is gone cannot be placed or reached.
        auto known = quadrantKnown.find(entry->getMapQuadId());
        if (known == quadrantKnown.end()) {
            KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(*db, entry->getMapQuadId());
            const bool placed = quadrant != nullptr && quadrant->getId() != -1;
            known = quadrantKnown.emplace(entry->getMapQuadId(), placed).first;
            if (placed && zonedRegions.insert(quadrant->getRegionId()).second) {
                sg::SGArray* quadrantZones = gamedb::readMapZonesOfQuadrant(*db, quadrant->getId());
                for (unsigned z = 0; quadrantZones != nullptr && z < quadrantZones->count(); ++z) {
                    if (auto* zone = dynamic_cast<KVEMapZoneModel*>(quadrantZones->objectAtIndex(z))) {
                        zonesByPlanet[zone->getPlanetId()].push_back(zone);
                    }
                }
            }
        }
        if (!known->second) {
            sg::SGLog("Zuza Atlas: system %d lies in quadrant %d, which the map does not hold; left out",
                      entry->getId(), entry->getMapQuadId());
            continue;
        }
        if (entry->getMapQuadId() == shipQuadrant) {
            const SGPoint at(static_cast<float>(entry->getTileX()), static_cast<float>(entry->getTileY()));
            // The straight distance in tiles, with the fraction cut off: a ship at (0, 0) and a
            // system at (3, 5) are 5.83 apart, which is stored as 5 and shown as "5 AU".
            entry->setDistance(static_cast<int>(sg::sgpDistance(shipTile, at)));
            entry->setJumps(0);
            entry->setJumpcount(0);
        } else {
            // -1 means that there is no distance in tiles because the system lies in another
            // quadrant; the row then shows jumps instead.
            entry->setDistance(-1);
            auto found = jumps.find(entry->getMapQuadId());
            if (found == jumps.end()) {
                found = jumps
                            .emplace(entry->getMapQuadId(),
                                     gamedb::readMapRouteDistance(*db, shipQuadrant, entry->getMapQuadId()))
                            .first;
            }
            entry->setJumps(found->second);
        }
        const std::string planetName = entry->getName();
        std::string search = panelText("%s %s %s %s", planetName.c_str(), planetTypeName(entry->getType()),
                                       factionName(entry->getFactionId()), atlasName.c_str());
        entry->setAtlasValue3(factionRep(entry->getFactionId()));
        // Has to be set before loadZones, which adds the trade words for visited systems alone.
        entry->setVisited(landed.count(entry->getId()) > 0);
        // Left empty until applyFilters needs it; an empty label is its sign that the quadrant's
        // name has not been filled in yet.
        entry->setAtlasLabel("");
        int count = 0;
        int first = 0;
        std::vector<KVEMapZoneModel*> own;
        if (zonedRegions.count(entry->getRegionId()) > 0) {
            own = zonesByPlanet[entry->getId()];
            // In the order of the system's own read.
            std::sort(own.begin(), own.end(),
                      [](const KVEMapZoneModel* a, const KVEMapZoneModel* b) { return a->getId() < b->getId(); });
        } else if (sg::SGArray* planetZones = gamedb::readMapZonesByPlanet(*db, entry->getId())) {
            for (unsigned z = 0; z < planetZones->count(); ++z) {
                if (auto* zone = dynamic_cast<KVEMapZoneModel*>(planetZones->objectAtIndex(z))) {
                    own.push_back(zone);
                }
            }
        }
        loadZones(entry, own, search, count, first);
        // The system's zones were appended in one unbroken run, so a count and a first index are
        // enough to find them again. A system without zones gets count 0 and first 0, which is why
        // the count must be looked at before the index is used.
        kvatlas::setZoneSpan(*entry, count, first);
        if (entry->getContactCount() > 0) {
            search += " contacts";
        }
        if (entry->getMissionStepCount() > 0) {
            search += " missions";
        }
        // Lower case is applied once, after the last word has been added, so that the stored text
        // is ready for the search in refreshTable.
        entry->setSearchText(atlasLowerCase(search));
        // The shown name changes after the search text was made from the plain one, so the words
        // "Landing Zone in" are not part of what a search looks through.
        entry->setName(count > 0 ? planetName : panelText("Landing Zone in %s", planetName.c_str()));
        allEntries->addObject(entry);
    }
    // The goods and the finished trade words serve the load alone. Dropping them frees the memory
    // and makes a later load start from fresh data.
    SG_SAFE_RELEASE_NULL(tradeGoods);
    tradeWords.clear();
}

// Appends the system's zones to the shared array and gathers from them its service flags, its
// contact and mission totals and its search words. count and first come back as the zones' place
// in the array. The walk runs from the last zone to the first, so zones read with ids 4 and 7 are
// stored as 7, 4.
void KVWorldList::loadZones(KVEMapPlanetModelAlt* entry, const std::vector<KVEMapZoneModel*>& read,
                            std::string& search, int& count, int& first)
{
    CCGGameDb* db = getGameDb();
    // Both totals are summed up over the zones below, so they must start from zero.
    entry->setContactCount(0);
    entry->setMissionStepCount(0);
    KVRumorSlot planetRumor;
    bool planetRumorRead = false;
    for (auto it = read.rbegin(); it != read.rend(); ++it) {
        KVEMapZoneModel* zone = *it;
        // Appended in place: a search text grows long over the zones of a seen system.
        search.append(" ").append(zone->getName()).append(" ").append(factionName(zone->getFactionId()));
        search.append(" ").append(zoneTypeName(zone->getZoneType()));
        KVERumorZoneModel* rumour = gamedb::readRumorZoneByZone(*db, zone->getId());
        // A zone without a rumour gets an empty one with id -1, so the code below and tradeText
        // can use the zone's rumour without a null test.
        if (rumour == nullptr) {
            rumour = KVERumorZoneModel::create();
            rumour->setId(-1);
        }
        zone->setZoneRumor(rumour);
        if (rumour->getId() != -1) {
            search.append(" ").append(zoneRumorName(rumour->getRumorType()));
        }
        // Taken before the zone is added, so it is the index the zone is about to get: with 12
        // zones already in the array, the system's first zone is at 12.
        if (++count == 1) {
            first = static_cast<int>(zones->count());
        }
        zones->addObject(zone);
        zone->setBookmarkTypeId(gamedb::zoneBookmarkType(*db, zone->getId()));
        // Ties a condition on the zone to the system's flag and to the word the search finds it
        // by. The limits are exclusive: an economy rating of 10 gives a doctor and 9 does not, and
        // a spice rating of 3 gives a spice hall and 2 does not. The words begin with a blank
        // because they are appended to the text as they are.
        const struct {
            bool holds;
            void (KVEMapPlanetModelAlt::*flag)(bool);
            const char* word;
        } services[] = {
            {zone->hasStarportAbove1(rumour), &KVEMapPlanetModelAlt::setHasRefuel, " refuel"},
            {zone->getEconRating() > 9, &KVEMapPlanetModelAlt::setHasDoctor, " doctor"},
            {zone->hasStarportAbove3(rumour), &KVEMapPlanetModelAlt::setHasRepair, " repair ship"},
            {zone->hasStarportAbove5(rumour), &KVEMapPlanetModelAlt::setHasUpgrade, " upgrade ship"},
            {zone->getSpiceRating() > 2, &KVEMapPlanetModelAlt::setHasSpiceHall, " spice hall"},
        };
        // Flags are set here and not cleared, so one zone with a service is enough for the whole
        // system to offer it.
        for (const auto& service : services) {
            if (service.holds) {
                (entry->*service.flag)(true);
                search += service.word;
            }
        }
        zone->setZoneValue(0);
        if (zone->getZoneType() == kAtlasWildZone) {
            // Stashes are counted in wild zones alone; in other zones the value stays at the 0 set
            // above.
            entry->setHasWilderness(true);
            zone->setZoneValue(gamedb::countStashCargoInZone(*db, zone->getId()));
            if (zone->getZoneValue() > 0) {
                search += " stash";
            }
        }
        zone->setContactCount(gamedb::countGameContactsKnownInZone(*db, zone->getId()));
        zone->setMissionStepCount(gamedb::countGameMissionStepsKnownInZone(*db, zone->getId()));
        entry->setContactCount(entry->getContactCount() + zone->getContactCount());
        entry->setMissionStepCount(entry->getMissionStepCount() + zone->getMissionStepCount());
        // Trade words go in for systems the player has landed on, so a search for a good does not
        // give away what an unvisited system trades.
        if (entry->getVisited()) {
            search.append(" trade law ").append(std::to_string(zone->getLawType()));
            // The planet's rumour is the same for all zones of the system, so it is read at the
            // first zone that needs it and kept for the rest.
            if (!planetRumorRead) {
                planetRumor = KVRumorSlot(gamedb::readRumorPlanetByPlanet(*db, entry->getId()));
                planetRumorRead = true;
            }
            search.append(" ").append(tradeText(entry, zone, planetRumor));
        }
    }
}

// Gives the words " sells X" and " buys X" for a zone, to be searched for. The law rating is first
// adjusted by the rumours on the quadrant, the planet and the zone, as it decides which goods are
// left out.
std::string KVWorldList::tradeText(KVEMapPlanetModelAlt* entry, KVEMapZoneModel* zone, const KVRumorSlot& planetRumor)
{
    const KVRumorSlot quadrantRumor(gamedb::readRumorQuadrantOfPlanet(*getGameDb(), *entry));
    const int law =
        adjustRatingByRumors(KVZoneFacts(zone), quadrantRumor, planetRumor, KVRumorSlot(zone->getZoneRumor()));
    // The words hang on the zone type, the law and, for farms alone (the
    // only zones whose goods kvatlas::farmingWeight moves by the planet),
    // the planet type: made once per opening for each such kind of zone.
    const int planetType = zone->getZoneType() == kAtlasFarmZone ? entry->getType() : 0;
    // try_emplace puts an empty string under a new key and leaves a known one alone. A kind of
    // zone that trades nothing is thus remembered too, and its goods are not gone through again.
    const auto [made, fresh] = tradeWords.try_emplace({zone->getZoneType(), planetType, law});
    std::string& trade = made->second;
    if (!fresh) {
        return trade;
    }
    // The goods are the same for every zone: read once per opening, each
    // zone type's economy taken from them.
    if (tradeGoods == nullptr) {
        tradeGoods = gamedb::readResourcesByResources(*getGameDb(), -1);
        SG_SAFE_RETAIN(tradeGoods);
    }
    for (unsigned i = 0; tradeGoods != nullptr && i < tradeGoods->count(); ++i) {
        auto* good = dynamic_cast<KVEResourcesByResourceModel*>(tradeGoods->objectAtIndex(i));
        if (good == nullptr) {
            continue;
        }
        // The sign decides the word: above zero the zone sells the good, below zero it buys it,
        // and at zero the good is not mentioned. A good with id 51 and value 2 is skipped by the
        // test below, while the same good with value -2 can still give " buys ".
        const double value = kvatlas::farmingWeight(zone->getZoneType(), entry->getType(), good->getId(),
                                                    good->economyOfZoneType(zone->getZoneType()));
        // Rare goods are only ever bought.
        if ((good->getId() >= 51 && value > 0) || good->getLegal() < law) {
            // Also reached by goods whose legal value lies below the law: at law 5, a good with 4
            // is left out and one with 5 stays.
            continue;
        }
        if (value > 0) {
            trade.append(" sells ").append(resourceName(good->getId()));
        } else if (value < 0) {
            trade.append(" buys ").append(resourceName(good->getId()));
        }
    }
    return trade;
}

// A faction in which the character holds no rank counts as reputation 0, for the system's own
// value as for the zone halves of a row.
int KVWorldList::factionRep(int factionId)
{
    KVECharacterRankModel* rank = regionMap->getCharacterRank(factionId);
    return rank != nullptr ? rank->getRep() : 0;
}

void KVWorldList::buildRareTradeGoodMark(int quadrantId)
{
    KVEMapResourceQuadrantModel* rare = gamedb::readMapResourceQuadrant(*getGameDb(), quadrantId);
    // Without a rare good the mark stays unmade, which refreshTable allows for by testing the
    // pointer.
    if (rare == nullptr || rare->getId() == -1) {
        return;
    }
    const std::string name = resourceName(rare->getResourceId());
    sg::SGMenuItemSprite* mark = createSpriteWithHover(
        "mapmark_rtg", this, nullptr, this, name,
        panelText("Contacts in this quadrant have access to the cartel supply of the Rare Trade Good: %s", name.c_str()),
        "");
    if (mark == nullptr) {
        return;
    }
    rareTradeGoodMark = sg::SGMenu::create(mark, nullptr);
    // Needs the title label, so this has to run after initHalfTable. The mark stands 24 to the
    // right of the centred title: in a frame 400 wide with a title of 200 it is placed at 200 +
    // 100 + 24 = 324.
    const float titleWidth = titleLabel != nullptr ? titleLabel->getContentSize().width : 0.0f;
    rareTradeGoodMark->setPosition(SGPoint(listFrameSize.x * 0.5f + titleWidth * 0.5f + 24, listFrameSize.y - 28));
    rareTradeGoodMark->alignItemsHorizontally();
    // Hidden until refreshTable finds that the list spans several quadrants.
    rareTradeGoodMark->setVisible(false);
    panelLayer->addChild(rareTradeGoodMark, 5);
}

// Looks the index up in the rows now shown, not in allEntries, so the same index can mean another
// system after a refresh. An index outside the rows gives null, which the callers treat as no row.
KVEMapPlanetModelAlt* KVWorldList::entryAt(int index) const
{
    if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEMapPlanetModelAlt*>(rows->objectAtIndex(static_cast<unsigned>(index)));
}

void KVWorldList::keyReleased(int key)
{
    if (inputLocked) {
        return;
    }
    KVLayerHalfTable::keyReleased(key);
    // While the player is typing in the search box, the key that opens the atlas is an ordinary
    // letter and must not close the list.
    if (!isTextEntryActive() && regionMap != nullptr && regionMap->keyActionOf(key) == kAtlasKeyAction) {
        close();
    }
}

// ---- Filters, search and sorting ----

sg::SGNode* KVWorldList::buildFilterPanel()
{
    // A button without a title gets no hover text and is made as a plain image button. Those that
    // could be made are registered under their filter id; a null one is passed back unregistered.
    return kvatlas::buildFilterPanel([this](const kvatlas::FilterButtonSpec& b) {
        sg::SGMenuItemSprite* item =
            b.title == nullptr
                ? createImageButton(b.frame, this, kitAction(TableAction::FilterOption), -1, true)
                : createSpriteWithHover(b.frame, this, kitAction(TableAction::FilterOption), this, b.title,
                                        b.body, "");
        if (item != nullptr) {
            addFilterOption(item, b.id);
        }
        return item;
    });
}

sg::SGNode* KVWorldList::buildSortPanel()
{
    // The ids are the kvatlas sort constants, the same kind of value that refreshTable passes to
    // sortRows as sortOrder.
    return createSortPanel(SGSize(218, 105), {{{{kvatlas::kSortType, "btn_table9_sort_type"},
                                                 {kvatlas::kSortDistance, "btn_table9_sort_distance"},
                                                 {kvatlas::kSortName, "btn_table9_sort_name_az"}},
                                                30.0f},
                                               {{{kvatlas::kSortRep, "btn_table9_sort_rep"},
                                                 {kvatlas::kSortFaction, "btn_table9_sort_faction"}},
                                                -20.0f}});
}

// Narrows the given list in place, keeping its order. refreshTable clears multipleQuadrants before
// the call and reads it afterwards for the title, the mark and the row texts.
void KVWorldList::applyFilters(std::vector<KVEMapPlanetModelAlt*>& shown)
{
    std::vector<int> chosen;
    sg::SGArray* keys = activeFilters != nullptr ? activeFilters->allKeys() : nullptr;
    for (unsigned i = 0; keys != nullptr && i < keys->count(); ++i) {
        if (auto* key = dynamic_cast<sg::SGInteger*>(keys->objectAtIndex(i))) {
            chosen.push_back(key->getValue());
        }
    }
    // With no filter chosen the list stays as it is, and no quadrant labels are looked up.
    if (chosen.empty()) {
        return;
    }
    // Ids 46 to 49, both included. When one of them is chosen, kept rows from other quadrants need
    // their quadrant's name, which costs a database read.
    const bool jumpFilter = std::any_of(chosen.begin(), chosen.end(), [](int id) { return id >= 46 && id <= 49; });
    std::vector<KVEMapPlanetModelAlt*> kept;
    for (KVEMapPlanetModelAlt* entry : shown) {
        if (!kvatlas::rowPasses(*entry, zones, chosen, atlasQuadrant->getId(), multipleQuadrants)) {
            continue;
        }
        // A kept row of a list over several quadrants names its quadrant.
        if (entry->getAtlasLabel().empty()) {
            if (entry->getMapQuadId() == atlasQuadrant->getId()) {
                entry->setAtlasLabel(atlasQuadrant->getName());
            } else if (jumpFilter) {
                // The name stays on the entry, so later refreshes find the label filled and skip
                // this read.
                KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(*getGameDb(), entry->getMapQuadId());
                if (quadrant != nullptr && quadrant->getId() != -1) {
                    entry->setAtlasLabel(quadrant->getName());
                }
            }
        }
        kept.push_back(entry);
    }
    shown.swap(kept);
}

// Builds the shown rows anew from allEntries, by filter, then search, then sort. Starting from the
// full list is what brings rows back when a filter or a search text is taken away.
void KVWorldList::refreshTable(bool keepOffset, bool /*showDetail*/)
{
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(0);
    }
    std::vector<KVEMapPlanetModelAlt*> shown;
    for (unsigned i = 0; i < allEntries->count(); ++i) {
        // The plain cast holds because loadEntries adds nothing but entries that passed its
        // dynamic cast.
        shown.push_back(static_cast<KVEMapPlanetModelAlt*>(allEntries->objectAtIndex(i)));
    }
    rowCount = 0;
    // Emptied even when the ship is in no zone, so that ships of a zone left behind do not stay in
    // the list.
    dryDockShips->removeAllObjects();
    const int currentZone = regionMap->getCurrentZoneId();
    if (currentZone > 0) {
        if (sg::SGArray* ships = gamedb::readGameShips(*getGameDb(), currentZone)) {
            dryDockShips->addObjectsFromArray(ships);
        }
    }
    multipleQuadrants = false;
    applyFilters(shown);
    if (!searchText.empty()) {
        std::vector<KVEMapPlanetModelAlt*> found;
        const TextSearch search(searchText);
        for (KVEMapPlanetModelAlt* entry : shown) {
            if (search.foundIn(entry->getSearchText())) {
                found.push_back(entry);
            }
        }
        shown.swap(found);
    }
    kvatlas::sortRows(shown, sortOrder);
    // The entries survive this because allEntries holds them too; shown has bare pointers and
    // relies on the same.
    rows->removeAllObjects();
    for (KVEMapPlanetModelAlt* entry : shown) {
        rows->addObject(entry);
    }
    if (titleLabel != nullptr) {
        // The text made by panelText lives until the end of this statement, so its c_str() has to
        // be used inside it and not kept in a variable.
        titleLabel->setString(multipleQuadrants
                                  ? "Multiple Quadrants"
                                  : panelText("Zuza Atlas: %s", atlasQuadrant->getName().c_str()).c_str());
    }
    if (rareTradeGoodMark != nullptr) {
        rareTradeGoodMark->setVisible(multipleQuadrants);
    }
    // Row count and selection are set before the base class lays out the table. The old selection
    // was an index into the old rows and would now highlight some other system.
    rowCount = static_cast<int>(shown.size());
    selectedIndex = -1;
    KVLayerHalfTable::refreshTable(keepOffset, true);
    if (hoverLayer != nullptr) {
        hoverLayer->setVisible(true);
    }
}

// ---- Rows ----

SGTableViewCell* KVWorldList::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    // Cells are reused, so the fixed parts are built once and all that depends on the row is set
    // again on each call. Anything left out of the lower half would still show the system the cell
    // held before.
    KVEMapPlanetModelAlt* entry = entryAt(static_cast<int>(idx));
    const std::vector<KVEMapZoneModel*> own =
        entry != nullptr ? kvatlas::zonesOf(*entry, zones) : std::vector<KVEMapZoneModel*>();
    // Zones only through the bounded lookup: a system without zones shows
    // no zone half at all.
    KVEMapZoneModel* left = own.empty() ? nullptr : own[0];
    KVEMapZoneModel* right = own.size() == 2 ? own[1] : nullptr;
    const int w = listWidth;
    const int h = rowHeight;

    auto* cell = static_cast<KVLayerHalfTableCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVLayerHalfTableCell::create();
        kvatlas::addRowParts(this, cell, w, h, kAtlasRowTitleFont);
        sg::SGSprite* seen = atlasSprite("icon_prop_seen.png");
        seen->setAnchorPoint(SGPoint(0, 0));
        seen->setPosition(SGPoint(18, h - 34.0f));
        cell->addChild(seen, 0, kSeenTag);
        for (int tag : {kLeftStarTag, kRightStarTag}) {
            sg::SGMenuItemSprite* star =
                createImageButton("zuza_disabled", this, menu_selector(KVWorldList::onBookmarkButton), -1, true);
            if (star == nullptr) {
                continue;
            }
            // This tag is how zoneHalf finds the star inside its menu again when the cell is
            // reused.
            star->setTag(1);
            // Each zone's star stands below its banner, left of its markers.
            sg::SGMenu* menu = sg::SGMenu::create(star, nullptr);
            menu->alignItemsHorizontallyWithPadding(0);
            menu->setPosition(tag == kLeftStarTag ? SGPoint(32, 28) : SGPoint(w - 34.0f, 28));
            menu->setTouchPriority(tag == kLeftStarTag ? -998 : -1024);
            cell->addChild(menu, 0, tag);
        }
        if (sg::SGLabelBMFont* distance = createLabel("", 100, kDistanceTag, kAtlasRowDistanceFont)) {
            // Anchored at its top right corner, so a longer text such as "12 Jumps" grows to the
            // left and stays inside the row.
            distance->setAnchorPoint(SGPoint(1, 1));
            distance->setPosition(SGPoint(w - 24.0f, h - 4.0f));
            cell->addChild(distance, 1, kDistanceTag);
        }
    }

    // The two helpers skip a part that is not there, as a star or the distance label may have
    // failed to be made.
    const auto show = [&](int tag, bool visible) {
        if (sg::SGNode* node = cell->getChildByTag(tag)) {
            node->setVisible(visible);
        }
    };
    const auto text = [&](int tag, const std::string& value) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
            label->setString(value.c_str());
        }
    };
    // Fills one half of the row. The offset is added to the left half's tag, so kRightStarTag has
    // to equal kLeftStarTag plus kRightOffset for the right star to be found. A half without a
    // zone is hidden and its star left untouched.
    const auto zoneHalf = [&](int offset, KVEMapZoneModel* zone, int zoneIndex) {
        kvatlas::showZoneHalf(this, cell, offset, zone, zone != nullptr ? factionRep(zone->getFactionId()) : 0);
        show(kLeftStarTag + offset, zone != nullptr);
        sg::SGNode* menu = cell->getChildByTag(kLeftStarTag + offset);
        auto* star = dynamic_cast<sg::SGMenuItemSprite*>(menu != nullptr ? menu->getChildByTag(1) : nullptr);
        if (zone == nullptr || star == nullptr) {
            return;
        }
        // The star carries the zone's index in the flat array, which onBookmarkButton reads back.
        // It must be set anew here, or a reused star would bookmark the zone of an earlier row.
        star->setUserObject(sg::SGInteger::create(zoneIndex));
        const std::string frame = panelText("%s.png", zuzaIconName(zone->getBookmarkTypeId()));
        for (sg::SGNode* image : {star->getNormalImage(), star->getSelectedImage()}) {
            if (auto* s = dynamic_cast<sg::SGSprite*>(image)) {
                setSpriteImage(s, frame.c_str(), true);
            }
        }
    };

    const int first = entry != nullptr ? kvatlas::firstZoneIndex(*entry) : 0;
    show(kHighlightTag, static_cast<int>(idx) == selectedIndex);
    show(kSeenTag, entry != nullptr && entry->getVisited());
    zoneHalf(0, left, first);
    // The zones of a system lie side by side in the array: with the first at 12, the left star
    // carries 12 and the right one 13.
    zoneHalf(kRightOffset, right, first + 1);
    show(kSeparatorTag, right != nullptr);

    std::string title = entry != nullptr ? entry->getName() : "";
    if (multipleQuadrants && entry != nullptr) {
        title = panelText("%s - %s", title.c_str(), entry->getAtlasLabel().c_str());
        // The cut applies to titles with a quadrant's name added: one of 30 characters stays
        // whole, one of 31 becomes its first 30 followed by "...".
        if (title.size() > static_cast<size_t>(kAtlasTitleLimit)) {
            title = title.substr(0, kAtlasTitleLimit) + "...";
        }
    }
    text(kTitleTag, title);
    std::string distance;
    if (entry != nullptr) {
        // A system in the ship's quadrant shows its distance, such as "5 AU". Another one shows
        // its jumps, and one with no positive jump value leaves the text blank.
        if (entry->getDistance() != -1) {
            distance = panelText("%d AU", entry->getDistance());
        } else if (entry->getJumps() > 0) {
            const int jumps = gamedb::routeJumps(entry->getJumps());
            distance = panelText(jumps == 1 ? "%d Jump" : "%d Jumps", jumps);
        }
    }
    text(kDistanceTag, distance);
    return cell;
}

void KVWorldList::onBookmarkButton(sg::SGObject* sender)
{
    const int index = senderInteger(sender);
    // Turns away a sender without a usable index before the array is read.
    if (index < 0 || index >= static_cast<int>(zones->count())) {
        return;
    }
    auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(static_cast<unsigned>(index)));
    CCGGameDb* db = getGameDb();
    int colour = 0;
    {
        // The savepoint is released once the change has gone through, and the zone in memory takes
        // the new colour after that. If the database call throws, the list keeps showing the old
        // colour.
        KVESavepoint savepoint(*db->getDb(), "atlas_bookmark");
        colour = gamedb::cycleZoneBookmark(*db, zone->getId());
        savepoint.release();
    }
    zone->setBookmarkTypeId(colour);
    // Reloading redraws the star but also moves the list, so the player's position is saved first
    // and put back last. The offset the reload leaves is stored as tableTopOffset in between,
    // before it is overwritten.
    const SGPoint kept = tableView->getContentOffset();
    tableView->reloadData();
    tableTopOffset = static_cast<int>(tableView->getContentOffset().y);
    tableView->setContentOffset(kept, false);
}

// ---- Courses ----

bool KVWorldList::plotRoute(int index)
{
    // Plots a course to the system of a shown row and tells the player the result. True means that
    // a course was stored; a missing row or a missing route gives false.
    KVEMapPlanetModelAlt* entry = entryAt(index);
    if (entry == nullptr) {
        return false;
    }
    // The result is one more than the number of jumps: 1 is a route inside the quadrant, 2 is one
    // jump, and 4 is reported as "3 Jumps Away". Anything below 1 means no route.
    const int n = statuscourse::plot(regionMap, entry->getMapQuadId(), entry->getWorldId(), false);
    if (n < 1) {
        // No way there: the stored course stays as it was, and so does the atlas.
        showNotice(kNoRoute);
        return false;
    }
    if (n == 1) {
        KVERegionMapWorldModel* world =
            gamedb::readRegionMapWorld(*getGameDb(), entry->getRegionId(), entry->getWorldId());
        KVMapShipSprite* figure = regionMap->getShipFigure();
        const SGPoint ship = figure != nullptr ? SGPoint(static_cast<float>(figure->getTileX()),
                                                         static_cast<float>(figure->getTileY()))
                                               : SGPoint(0, 0);
        // Where the world's row is missing, the ship's own place is used and the notice reads 0.00
        // AU. Otherwise it keeps the fraction that the row cuts off: the system shown as "5 AU"
        // can be 5.83 AU here.
        const SGPoint at = world != nullptr && world->getId() != -1
                               ? SGPoint(static_cast<float>(world->getTileX()), static_cast<float>(world->getTileY()))
                               : ship;
        showNotice(panelText("Plotted route within Quadrant to System (%.02f AU)",
                             static_cast<double>(sg::sgpDistance(at, ship))));
    } else if (n == 2) {
        showNotice("Plotted route to System 1 Jump Away");
    } else {
        showNotice(panelText("Plotted route to System %d Jumps Away", n - 1));
    }
    KVEMapQuadrantModel* current = regionMap->getCurrentQuadrant();
    const int currentId = current != nullptr ? current->getId() : -1;
    // The region map gets a touch at the ship's destination tile rather than at the chosen system,
    // which lies in another quadrant. The destination is read after the plotting above; without a
    // ship no touch is sent, but the course still counts as plotted.
    if (hostKind == kHostRegionMap && entry->getMapQuadId() != currentId) {
        KVMapShipSprite* figure = regionMap->getShipFigure();
        if (KVEGameShipModel* ship = figure != nullptr ? figure->getShip() : nullptr) {
            forwardTouch(SGPoint(static_cast<float>(ship->getDestTileX()), static_cast<float>(ship->getDestTileY())));
        }
    } else if (hostKind <= kHostQuadrantMap) {
        statuscourse::focusQuadrant(delegate, entry->getMapQuadId());
    }
    return true;
}

// Sends the host a touch on the system's tile. Nothing happens on the quadrant map, or for a
// system outside the current quadrant, whose tile would mean a different place on the map shown.
void KVWorldList::showOnHostMap(int index)
{
    KVEMapPlanetModelAlt* entry = entryAt(index);
    if (entry == nullptr || hostKind == kHostQuadrantMap) {
        return;
    }
    KVEMapQuadrantModel* current = regionMap->getCurrentQuadrant();
    if (current == nullptr || current->getId() != entry->getMapQuadId()) {
        return;
    }
    KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*getGameDb(), entry->getRegionId(), entry->getWorldId());
    if (world != nullptr && world->getId() != -1) {
        forwardTouch(SGPoint(static_cast<float>(world->getTileX()), static_cast<float>(world->getTileY())));
    }
}
