/*
 * Shows the game's contacts as a table that can be searched, filtered and sorted, with a detail
 * panel and course plotting for a chosen row. Opening the list first gives contacts without a zone
 * a place, then reads them into contacts and works out their standing, distance and search text
 * once. refreshTable picks and orders a subset of them into rows, and every row index used by
 * cells, star buttons, courses and the detail panel refers to rows. Distances are kept by contact
 * id in places and stay as they were when prepareContacts ran.
 */
#include "status/KVStatusContactList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVContactTexts.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Zones.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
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
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "render/SGTextureCache.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVNameOrder.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVStarMarks.h"
#include "rules/KVTextFormat.h"
#include "rules/KVZoneTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVStatusCourse.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

namespace contactlist {

// Zones of this type are ruled out when a contact without a zone is given one.
constexpr int kWildernessZone = 9;
// A service number, not a filter id: filter 26 is another button, and the filter for this service
// has id 27.
constexpr int kRareGoodsService = 26;
constexpr const char* kSectionFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kEntryFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kRepFont = "fonts/font_body_gold.fnt";

std::string lower(std::string text)
{
    // The cast matters because tolower is undefined for negative char values other than EOF. The
    // text is handled byte by byte, so in the default C locale just A to Z change.
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The id ties a button to its rule in passesFilter, isStarFilter or isFactionFilter, so it must be
// unique across the menus. A new id without a rule lets each contact through.
struct FilterButton {
    int id;
    const char* image;
    const char* title;
    const char* body;
};

// The filter buttons, menu by menu (empty titles: no hover).
const std::vector<std::vector<FilterButton>>& filterMenus()
{
    // Built once, on the first call. The position of a menu in this list is also its index in
    // kFilterMenuPlaces, so the two must grow and be reordered together.
    static const std::vector<std::vector<FilterButton>> menus = {
        {{1, "btn_table9_filter_all", "Clear Filters", "Show all Contacts"},
         {2, "btn_table9_filter_local", "Local Quadrant", "Only show Contacts in this local quadrant"},
         {43, "btn_table9_filter_rep_any", "Personal Rep",
          "Only show Contacts with whom we have a relationship, indicated by positive or negative Personal "
          "Reputation"}},
        {{10, "zuza_gold_normal", "", ""},
         {11, "zuza_red_normal", "", ""},
         {12, "zuza_blue_normal", "", ""},
         {13, "zuza_green_normal", "", ""},
         {14, "zuza_disabled", "", ""}},
        {{15, "icon_prop_icon_contact_mission", "Missions", "Only show Contacts who offer Missions"},
         {16, "icon_prop_icon_contact_permit", "Permit", "Only show Contacts who offer Trade Permits"},
         {17, "icon_prop_icon_contact_rank", "Rank", "Only show Contacts who offer Military Rank"},
         {18, "icon_prop_icon_contact_edict", "Edicts", "Only show Contacts who offer Edicts"},
         {19, "icon_prop_icon_contact_intel", "Intel", "Only show Contacts who will buy Intel"},
         {28, "icon_prop_icon_contact_intel_science", "Scientific Intel",
          "Only show Contacts who will buy Scientific Intel"}},
        {{20, "icon_prop_icon_contact_blackmarket", "Black Market", "Only show Contacts who offer Black Market access"},
         {21, "icon_prop_icon_contact_intro", "Introductions", "Only show Contacts who offer Introductions"},
         {22, "icon_prop_icon_contact_recruit", "Recruit", "Only show Contacts who offer Recruits"},
         {23, "icon_prop_icon_contact_pardon", "Pardon", "Only show Contacts who offer Pardon"},
         {27, "icon_prop_icon_contact_utr", "Rare Trade Goods", "Only show Contacts who sell Rare Trade Goods"}},
        {{24, "icon_prop_icon_contact_service_weapon", "Weapons", "Only show Contacts who sell Weapons"},
         {25, "icon_prop_icon_contact_service_armor", "Armor", "Only show Contacts who sell Armor"},
         {26, "icon_prop_icon_contact_service_gear", "Special Gear", "Only show Contacts who sell Gear"},
         {44, "icon_prop_icon_contact_traits", "Trait Conditioning",
          "Only show Contacts who can help remove negative Traits from my crew"},
         {45, "icon_prop_icon_contact_rumor", "Learn Rumors",
          "Only show Contacts who can share galactic Salvage, Economic or Recruitment Rumors with us"}},
        {{31, "small_banner_1", "Ve Zevivo", "Only show Contacts from Ve Zevivo Syndicate"},
         {32, "small_banner_2", "Dazed", "Only show Contacts from Dazed Syndicate"},
         {33, "small_banner_3", "Razizad", "Only show Contacts from Razizad Syndicate"},
         {34, "small_banner_4", "Zazure", "Only show Contacts from House Zazure"},
         {35, "small_banner_5", "Zivaz", "Only show Contacts from Clan Zivaz"}},
        {{36, "small_banner_6", "Steel Song", "Only show Contacts from Steel Song Clan"},
         {37, "small_banner_7", "Zuzovavav", "Only show Contacts from Clan Zuzovavav"},
         {38, "small_banner_8", "Alta Mesa", "Only show Contacts from Clan Alta Mesa"},
         {39, "small_banner_9", "Veruva", "Only show Contacts from Clan Veruva"}},
        {{40, "small_banner_10", "Templar", "Only show Contacts hailing from the Templar Militant vidud order"},
         {41, "small_banner_11", "Radev", "Only show Contacts loyal to the Radev Collective"},
         {42, "small_banner_12", "United Coalition", "Only show Contacts loyal to the United Coalition"},
         {30, "small_banner_0", "Indie", "Only show Contacts who are Independent"}},
    };
    return menus;
}

// Where one filter menu stands in the filter panel, the padding between its buttons and its touch
// priority.
struct MenuPlace {
    float x;
    float y;
    float spacing;
    int priority;
};

// One entry for each menu in filterMenus, in the same order: the first five stand in a column at x
// = 120, the last three in one at x = 374. buildFilterPanel indexes this array without a range
// check.
constexpr MenuPlace kFilterMenuPlaces[] = {
    {120, 238, 6, -1002}, {120, 186, 10, -1024}, {120, 134, 10, -1024}, {120, 80, 10, -1024},
    {120, 28, 10, -1024}, {374, 218, 15, -1024}, {374, 138, 15, -1024}, {374, 58, 15, -1024},
};

bool isStarFilter(int id) { return id >= 10 && id <= 14; }
// Filter 30 stands for faction 0 and filter 42 for faction 12; passesFilters gets the faction by
// taking off 30.
bool isFactionFilter(int id) { return id >= 30 && id <= 42; }
// Filters 10 to 13 give marks 1 to 4, and 14 gives 0, the contacts without a star.
int starOfFilter(int id) { return id == 14 ? 0 : id - 9; }

// Tests one filter that stands on its own. Star and faction ids do not get here from
// passesFilters, which handles them as groups, and an id without a case, such as 1, lets the
// contact pass.
bool passesFilter(int id, KVEGameContactModel* c, int currentQuadrant)
{
    const int rumor = c->getOfferBuyRumor();
    const int secondRumor = c->getSecondRumorService();
    // These are service numbers and have nothing to do with the filter ids 28 and 44 below, which
    // ask for scientific intel and trait conditioning.
    auto isRumorService = [](int service) { return service == 28 || service == 29 || service == 44; };
    switch (id) {
    case 2: return c->getQuadId() == currentQuadrant;
    case 43: return c->getContactRep() != 0;
    case 15: return c->getOfferMission() >= 1;
    case 16: return c->getOfferPermit() >= 1;
    case 17: return c->getOfferRank() >= 1;
    case 18: return c->getOfferEdict() >= 1;
    case 19: return c->getOfferBuyData() == 1 || c->getSecondIntel() == 1;
    case 28: return c->getOfferBuyData() == 2 || c->getSecondIntel() == 2;
    // Market access needs a total of at least 2 and an offer of its own: an offer of 1 with one
    // market trait passes, an offer of 1 alone does not, and neither do three traits with an offer
    // of 0. addServiceEntries lists the market by a like test.
    case 20: return c->getOfferMarket() + c->getMarketTraitCount() >= 2 && c->getOfferMarket() != 0;
    case 21: return c->getOfferService() == 25;
    case 22: return c->getOfferRecruit() >= 1 || c->getSecondRecruit() >= 1;
    case 23: return c->getOfferPardon() >= 1;
    // The resource id is filled in by prepareContacts, so this filter finds nothing sensible
    // before that has run.
    case 27: return c->getOfferService() == kRareGoodsService && c->getRareResourceId() != -1;
    case 24: return c->getOfferService() == 21;
    // Special Gear gathers three different services under one button.
    case 25: return c->getOfferService() == 23;
    case 26: return c->getOfferService() == 22 || c->getOfferService() == 24 || c->getOfferService() == 41;
    case 44: return c->getOfferService() == 27;
    case 45: return isRumorService(rumor) || isRumorService(secondRumor);
    default: return true;
    }
}

}  // namespace contactlist

KVStatusContactList* KVStatusContactList::create(int hostKind, KVRegionMap* regionMap)
{
    auto* list = new KVStatusContactList();
    // The state keys and the sort order are set before init, because init ends in refreshTable,
    // which sorts by sortOrder.
    list->pinStateKey = kPinKey;
    list->sortStateKey = kSortKey;
    list->filterStateKey1 = kFilterKey1;
    list->filterStateKey2 = kFilterKey2;
    list->filterStateKey3 = kFilterKey3;
    list->sortOrder = kDefaultSort;
    // A list that fails to initialise is deleted at once and null returned. A good one is
    // autoreleased, so the caller has to add it to a parent or retain it to keep it.
    if (!list->init(hostKind, regionMap)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

KVStatusContactList::~KVStatusContactList()
{
    // Rows load their portraits from "dialogs/contact_N.jpg", and this drops those textures from
    // the cache when the list goes. The cache is shared, so other textures with "dialogs/" in
    // their name go as well.
    sg::SGTextureCache::sharedTextureCache()->removeTexturesContaining("dialogs/");
    SG_SAFE_RELEASE(contacts);
}

void KVStatusContactList::setContacts(sg::SGArray* list)
{
    // The new array is retained before the old one is released, so setting the array already held
    // cannot free it in between.
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(contacts);
    contacts = list;
}

bool KVStatusContactList::init(int hostKind, KVRegionMap* map)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    if (map == nullptr || map->getGameDb() == nullptr) {
        sg::SGLog("The contacts list needs a running game");
        return false;
    }
    // The order of these steps counts. The databases come first, then the placing, so that the
    // contacts read next already carry their new zones, and then prepareContacts, whose distances
    // and search texts the first refreshTable needs.
    borrowFrom(map, map->getStaticData());
    placeUnplacedContacts();
    setContacts(gamedb::readGameContacts(*getGameDb()));
    prepareContacts();

    // The cells are laid out from these two measures, so they must be set before the table is
    // first filled.
    listWidth = kRowWidth;
    rowHeight = kRowHeight;
    initHalfTable(hostKind, kTitle, kEmptyText);
    buildSearchBox();
    buildPanels();
    refreshTable(false, true);
    return true;
}

void KVStatusContactList::placeUnplacedContacts()
{
    CCGGameDb* db = getGameDb();
    try {
        // One savepoint spans the whole loop and is released just after it, so an exception in a
        // single update skips the release for the whole batch. The failure is logged and told to
        // the player, but init goes on and the list still opens.
        KVESavepoint savepoint(*db->getDb(), "contacts_place");
        sg::SGArray* unplaced = gamedb::readGameContactsUnlinked(*db);
        for (unsigned i = 0; unplaced != nullptr && i < unplaced->count(); ++i) {
            auto* contact = dynamic_cast<KVEGameContactModel*>(unplaced->objectAtIndex(i));
            if (contact == nullptr || contact->getMapZoneId() != -1) {
                continue;
            }
            int faction = contact->getFactionId();
            // Factions above 9 borrow a random one from 1 to 9 for the zone search: a draw of 0
            // gives 1 and a draw of 8 gives 9. The contact's own faction is not changed.
            if (faction > 9) {
                faction = randomBelow(9) + 1;
            }
            KVEMapZoneModel* zone =
                gamedb::readMapZoneByNotTypeRandomInFaction(*db, contactlist::kWildernessZone, faction);
            // Both a null zone and one with id -1 end as -1. Such a contact is skipped before the
            // update, so nothing is stored for it and the next opening of the list tries again.
            contact->setMapZoneId(zone != nullptr ? zone->getId() : -1);
            if (contact->getMapZoneId() == -1) {
                sg::SGLog("Contact %d: faction %d has no zone to place it in", contact->getId(), faction);
                continue;
            }
            gamedb::updateGameContact(*db, contact);
        }
        savepoint.release();
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("Placing the contacts failed: %s", e.errorMessage());
        tellRefusal(kStoreFailed, e);
    }
}

void KVStatusContactList::prepareContacts()
{
    CCGGameDb* db = getGameDb();
    KVEMapQuadrantModel* quadrant = regionMap->getCurrentQuadrant();
    // With no current quadrant the id is -1. The test against -1 in the loop keeps a contact whose
    // own quadrant is -1 from counting as being in the same one.
    const int current = quadrant != nullptr ? quadrant->getId() : -1;
    const int region = quadrant != nullptr ? quadrant->getRegionId() : -1;
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    // The map is built anew for the contacts now held, so no entry of an earlier list stays
    // behind.
    places.clear();
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i));
        if (contact == nullptr) {
            continue;
        }
        // The modifiers are worked out from the contact's traits before the standing with its
        // faction is added in. The rows, the sort by reputation and the trait entries of the
        // detail panel rely on this having been done.
        contact->computeModifiers(gamedb::readGameContactTraits(*db, contact->getId()));
        contact->computeRepChange(factionRep(contact->getFactionId()));
        Place place;
        if (contact->getQuadId() == current && current != -1) {
            KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*db, region, contact->getWorldId());
            if (world != nullptr && world->getId() != -1 && ship != nullptr) {
                const float dx = static_cast<float>(world->getTileX() - ship->getTileX());
                const float dy = static_cast<float>(world->getTileY() - ship->getTileY());
                // The straight distance in tiles, cut to a whole number: 3 across and 4 up gives
                // 5, while 5 and 5 gives 7.07 and so 7.
                place.distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
            } else {
                sg::SGLog("Contact %d: world %d of region %d has no map row", contact->getId(), contact->getWorldId(),
                          region);
            }
        } else if (contact->getQuadId() > 0) {
            // Contacts in other quadrants get a route length in place of a tile distance. Results
            // below 1 are stored as -1, which distanceText shows as a dash.
            place.jumps = gamedb::readMapRouteDistance(*db, current, contact->getQuadId());
            if (place.jumps < 1) {
                sg::SGLog("Contact %d: no route to quadrant %d", contact->getId(), contact->getQuadId());
                place.jumps = -1;
            }
        }
        // Stored for each contact, also when neither distance nor route was found, so that the
        // lookups by id have an entry.
        places[contact->getId()] = place;
        if (contact->getOfferService() == contactlist::kRareGoodsService) {
            KVEMapResourceQuadrantModel* row = gamedb::readMapResourceQuadrant(*db, contact->getQuadId());
            // What a seller of rare goods offers depends on the quadrant it is in. Without a row
            // the id is not set here, and an id of -1 hides the contact from filter 27 and the
            // goods from its services.
            if (row != nullptr && row->getId() != -1) {
                contact->setRareResourceId(row->getResourceId());
            }
        }
        // Comes last, once the fields above are filled in. refreshTable searches in this text, so
        // a change to the contact's searchable data needs it built again.
        buildContactSearchText(contact, zoneTypeName(contact->getZoneType()), getDataDb());
    }
}

int KVStatusContactList::factionRep(int factionId)
{
    // A faction for which the map has no rank counts as a standing of 0.
    KVECharacterRankModel* rank = regionMap != nullptr ? regionMap->getCharacterRank(factionId) : nullptr;
    return rank != nullptr ? rank->getRep() : 0;
}

int KVStatusContactList::currentQuadrantId()
{
    KVEMapQuadrantModel* quadrant = regionMap != nullptr ? regionMap->getCurrentQuadrant() : nullptr;
    return quadrant != nullptr ? quadrant->getId() : -1;
}

int KVStatusContactList::distanceOf(KVEGameContactModel* contact) const
{
    // Looks up what prepareContacts stored; -1 means that no tile distance is known, as for a
    // contact in another quadrant.
    auto found = places.find(contact->getId());
    return found != places.end() ? found->second.distance : -1;
}

int KVStatusContactList::jumpsOf(KVEGameContactModel* contact) const
{
    auto found = places.find(contact->getId());
    return found != places.end() ? found->second.jumps : -1;
}

std::string KVStatusContactList::distanceText(KVEGameContactModel* contact) const
{
    const int distance = distanceOf(contact);
    // The distance is asked first, and -1 has to mean unknown: with 0 as the starting value, each
    // contact in another quadrant would read "0 AU".
    if (distance != -1) {
        return formatText("%d AU", distance);
    }
    const int route = jumpsOf(contact);
    if (route < 1) {
        return "-";
    }
    // The stored route length is not the number of jumps itself; routeJumps turns it into that
    // before the singular or plural is chosen.
    const int jumps = gamedb::routeJumps(route);
    return formatText(jumps == 1 ? "%d Jump" : "%d Jumps", jumps);
}

KVEGameContactModel* KVStatusContactList::contactAt(int index) const
{
    // The index counts rows as filtered and sorted, not contacts. An index out of range, such as
    // the -1 of no selection, gives null, which callers have to test for.
    if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameContactModel*>(rows->objectAtIndex(static_cast<unsigned>(index)));
}

// ---- Panels ----

void KVStatusContactList::buildPanels()
{
    setDropdownContents(createActionMenu(true), buildFilterPanel(), buildSortPanel());
}

sg::SGNode* KVStatusContactList::buildFilterPanel()
{
    sg::SGNode* panel = sg::SGNode::create();
    panel->setContentSize(SGSize(490.0f, 280.0f));
    panel->setAnchorPoint(SGPoint(0.5f, 0.5f));
    const auto& menus = contactlist::filterMenus();
    // The outer index picks both the menu and its entry in kFilterMenuPlaces.
    for (std::size_t m = 0; m < menus.size(); ++m) {
        sg::SGArray* items = sg::SGArray::create();
        for (const contactlist::FilterButton& b : menus[m]) {
            sg::SGMenuItemSprite* item =
                b.title[0] == '\0'
                    ? createImageButton(b.image, this, kitAction(TableAction::FilterOption), -1, true)
                    : createSpriteWithHover(b.image, this, kitAction(TableAction::FilterOption), this,
                                            b.title, b.body, "");
            // A button that could not be made is passed over before it is registered, so
            // addFilterOption gets no null item.
            if (item == nullptr) {
                continue;
            }
            addFilterOption(item, b.id);
            items->addObject(item);
        }
        sg::SGMenu* menu = sg::SGMenu::createWithArray(items);
        menu->alignItemsHorizontallyWithPadding(contactlist::kFilterMenuPlaces[m].spacing);
        menu->setTouchPriority(contactlist::kFilterMenuPlaces[m].priority);
        menu->setPosition(SGPoint(contactlist::kFilterMenuPlaces[m].x, contactlist::kFilterMenuPlaces[m].y));
        panel->addChild(menu);
    }
    return panel;
}

sg::SGNode* KVStatusContactList::buildSortPanel()
{
    // Each button carries one of the sort ids that comesBefore switches on. An id without a case
    // there compares as equal, and the stable sort then leaves the contacts in the order they were
    // read.
    return createSortPanel(SGSize(218.0f, 130.0f), {{{{kSortByType, "btn_table9_sort_type"},
                                                      {kSortByDistance, "btn_table9_sort_distance"},
                                                      {kSortByName, "btn_table9_sort_name_az"}},
                                                     22.0f},
                                                    {{{kSortByRep, "btn_table9_sort_rep"},
                                                      {kSortByFaction, "btn_table9_sort_faction"},
                                                      {kSortByInfluence, "btn_table9_sort_influence"}},
                                                     -25.0f}});
}

// ---- Filters, search and sort ----

bool KVStatusContactList::passesFilters(KVEGameContactModel* contact) const
{
    sg::SGArray* ids = activeFilters != nullptr ? activeFilters->allKeys() : nullptr;
    // No filters at all means that each contact passes.
    if (ids == nullptr || ids->count() == 0) {
        return true;
    }
    // currentQuadrantId is not const although it just reads, hence the cast.
    const int current = const_cast<KVStatusContactList*>(this)->currentQuadrantId();
    // The group flags tell "no star filter is on" from "star filters are on but none matched"; the
    // same goes for factions. Without them a contact would be dropped whenever a group was not in
    // use.
    bool starGroup = false;
    bool starMatched = false;
    bool factionGroup = false;
    bool factionMatched = false;
    for (unsigned i = 0; i < ids->count(); ++i) {
        auto* value = dynamic_cast<sg::SGInteger*>(ids->objectAtIndex(i));
        if (value == nullptr) {
            continue;
        }
        const int id = value->getValue();
        // Filters within the star group and within the faction group are alternatives, while
        // everything else must hold together. With 10, 11, 32 and 15 on, a contact needs mark 1 or
        // 2, faction 2 and a mission to offer.
        if (contactlist::isStarFilter(id)) {
            starGroup = true;
            starMatched = starMatched || contact->getIsStarred() == contactlist::starOfFilter(id);
        } else if (contactlist::isFactionFilter(id)) {
            factionGroup = true;
            factionMatched = factionMatched || contact->getFactionId() == id - 30;
        } else if (!contactlist::passesFilter(id, contact, current)) {
            // A filter standing on its own that fails settles the matter, so the groups need no
            // further look.
            return false;
        }
    }
    // Each group in use must have had at least one match.
    return !(starGroup && !starMatched) && !(factionGroup && !factionMatched);
}

bool KVStatusContactList::comesBefore(int sortId, KVEGameContactModel* a, KVEGameContactModel* b,
                                      const KVStatusContactList* list)
{
    // The order must be strict, with equal contacts giving false both ways, since std::stable_sort
    // depends on it. Each case therefore compares with < or > and not with <= or >=.
    switch (sortId) {
    case kSortByType: {
        const std::string ta = a->getTitle();
        const std::string tb = b->getTitle();
        // Contacts with the same title fall back to name and then id, which gives them a fixed
        // order.
        if (const int d = compareNames(ta, tb); d != 0) {
            return d < 0;
        }
        return compareRowsByName(a->getDisplayName(), a->getId(), b->getDisplayName(), b->getId());
    }
    case kSortByName: return compareRowsByName(a->getDisplayName(), a->getId(), b->getDisplayName(), b->getId());
    case kSortByDistance: {
        // Jumps decide before tiles. A contact of the current quadrant has no route stored, so its
        // -1 puts it ahead of one that is 2 jumps away; the tile distance then orders those with
        // equal jumps.
        const int ja = list->jumpsOf(a);
        const int jb = list->jumpsOf(b);
        if (ja != jb) {
            return ja < jb;
        }
        const int da = list->distanceOf(a);
        const int db = list->distanceOf(b);
        if (da != db) {
            return da < db;
        }
        return a->getInfluenceScore() < b->getInfluenceScore();
    }
    case kSortByRep:
        // The best standing comes first. On a tie the lower influence leads: of two contacts at
        // 20, the one with influence 30 stands before the one with 60.
        if (a->getEffectiveRep() != b->getEffectiveRep()) {
            return a->getEffectiveRep() > b->getEffectiveRep();
        }
        return a->getInfluenceScore() < b->getInfluenceScore();
    case kSortByFaction:
        // Factions run upwards by id, and within one the higher influence leads, the other way
        // round from the ties by reputation and distance.
        if (a->getFactionId() != b->getFactionId()) {
            return a->getFactionId() < b->getFactionId();
        }
        return a->getInfluenceScore() > b->getInfluenceScore();
    case kSortByInfluence:
        if (a->getInfluenceScore() != b->getInfluenceScore()) {
            return a->getInfluenceScore() > b->getInfluenceScore();
        }
        // Equal present influence is settled by the highest score the contact has ever reached,
        // larger first.
        return a->getInfluenceScoreMax() > b->getInfluenceScoreMax();
    default: return false;
    }
}

void KVStatusContactList::refreshTable(bool keepOffset, bool /*showDetail*/)
{
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(0);
    }
    // The search text and the contact's text are both lowered, which makes the search ignore case.
    const TextSearch search(contactlist::lower(searchText));
    std::vector<KVEGameContactModel*> shown;
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        auto* contact = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i));
        if (contact == nullptr || !passesFilters(contact)) {
            continue;
        }
        if (!search.foundIn(contactlist::lower(contact->getSearchText()))) {
            continue;
        }
        shown.push_back(contact);
    }
    const int sortId = sortOrder;
    // The stable sort keeps contacts that compare as equal in the order of contacts, so they do
    // not change places from one refresh to the next.
    std::stable_sort(shown.begin(), shown.end(), [this, sortId](KVEGameContactModel* a, KVEGameContactModel* b) {
        return comesBefore(sortId, a, b, this);
    });
    // shown holds bare pointers, yet emptying rows cannot free what they point to, because
    // contacts still retains each of them.
    rows->removeAllObjects();
    for (KVEGameContactModel* contact : shown) {
        rows->addObject(contact);
    }
    // The count must match rows before the base class reloads the table. The selection is dropped
    // because an old index may now point to another contact.
    rowCount = static_cast<int>(shown.size());
    selectedIndex = -1;
    KVLayerHalfTable::refreshTable(keepOffset, true);
}

// ---- Keys ----

void KVStatusContactList::keyReleased(int key)
{
    if (inputLocked) {
        return;
    }
    // The base class sees the key first. The contacts key then closes the list, but not while text
    // is being entered, or typing that letter in the search box would shut the screen.
    KVLayerHalfTable::keyReleased(key);
    if (!isTextEntryActive() && regionMap != nullptr && regionMap->keyActionOf(key) == kContactsKeyAction) {
        close();
    }
}

// ---- Rows ----

const char* KVStatusContactList::starFrame(int mark) { return starMarkFrame(mark); }

sg::extension::SGTableViewCell* KVStatusContactList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                      unsigned int idx)
{
    KVEGameContactModel* contact = contactAt(static_cast<int>(idx));
    // The table must be given a cell for each index, so one without a contact gets an empty cell
    // rather than null.
    if (contact == nullptr) {
        return KVLayerHalfTableCell::create();
    }
    const int w = listWidth;
    const int h = rowHeight;
    // The middle of the space right of the portrait, which takes 100 points: a row 600 wide gives
    // 500 / 2 + 100 = 350.
    const float xc = static_cast<float>((w - 100) / 2 + 100);
    const bool selected = static_cast<int>(idx) == selectedIndex;
    const std::string distance = distanceText(contact);
    const std::string portrait = formatText("dialogs/contact_%d.jpg", contact->getFaceId());
    const std::string banner = std::string("small_") + factionBannerImage(contact->getFactionId());
    const std::string title = std::string(factionShortName(contact->getFactionId())) + " " + contact->getTitle();
    const std::string star = std::string(starFrame(contact->getIsStarred())) + ".png";

    // Two ways lead on from here. A new cell is built whole and its changing parts are tagged; a
    // reused cell still shows another contact and has those parts found by tag and set again.
    // Whatever differs between contacts must be handled in both.
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = KVLayerHalfTableCell::create();
        SGScale9Sprite* background = createSplitRowBackground(w, h);
        background->setTag(kBackgroundTag);
        cell->addChild(background, 0);
        SGScale9Sprite* highlight = createSplitRowHighlight(w, h, selected);
        highlight->setTag(kHighlightTag);
        cell->addChild(highlight, 0);

        // A portrait that cannot be loaded leaves the cell without a child under this tag, and the
        // same holds for the banner below.
        if (sg::SGSprite* face = sg::SGSprite::create(portrait.c_str())) {
            face->setScale(0.35f);
            face->setFlipX(true);
            face->setAnchorPoint(SGPoint(0.0f, 0.5f));
            face->setPosition(SGPoint(5.0f, h / 2.0f));
            face->setTag(kPortraitTag);
            cell->addChild(face, 0);
        }
        if (sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str())) {
            flag->setAnchorPoint(SGPoint(0.5f, 1.0f));
            flag->setPosition(SGPoint(w - 32.0f, h - 40.0f));
            flag->setTag(kBannerTag);
            cell->addChild(flag, 0);
        }
        // Makes one label of the row and returns it, so that a caller can go on adjusting it as
        // the faction name does with its scale. It captures the cell by reference and must not
        // outlive this call.
        auto place = [&](const std::string& text, float width, int tag, const char* font, SGPoint anchor, SGPoint at,
                         int z) {
            sg::SGLabelBMFont* label = createLabel(text.c_str(), width, tag, font);
            label->setAnchorPoint(anchor);
            label->setPosition(at);
            cell->addChild(label, z);
            return label;
        };
        place(distance, 100.0f, kDistanceTag, contactlist::kSectionFont, SGPoint(1.0f, 1.0f),
              SGPoint(w - 12.0f, h - 3.0f), 2);
        place(contact->getDisplayName(), static_cast<float>(w), kNameTag, kTitleFont, SGPoint(0.5f, 1.0f),
              SGPoint(xc, h - 4.0f), 2);
        place(title, static_cast<float>(w), kTitleLineTag, contactlist::kSectionFont, SGPoint(0.5f, 1.0f),
              SGPoint(xc, h - 32.0f), 2);
        SGScale9Sprite* strip = SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png");
        strip->setContentSize(SGSize(w - 160.0f, strip->getContentSize().height));
        strip->setAnchorPoint(SGPoint(1.0f, 0.5f));
        strip->setPosition(SGPoint(w - 10.0f, h - 22.0f));
        cell->addChild(strip, 1);
        if (sg::SGSprite* backing = sg::SGSprite::createWithSpriteFrameName("ui_rep_bg.png")) {
            backing->setAnchorPoint(SGPoint(0.0f, 0.0f));
            backing->setPosition(SGPoint(140.0f, -20.0f));
            cell->addChild(backing, 0);
        }
        place(formatText("%d", contact->getContactRep()), 200.0f, kPersonalRepTag, contactlist::kRepFont,
              SGPoint(0.5f, 1.0f), SGPoint(215.0f, 79.0f), 0);
        place(formatText("%d", factionRep(contact->getFactionId())), 200.0f, kFactionRepTag,
              contactlist::kRepFont, SGPoint(0.5f, 1.0f), SGPoint(340.0f, 79.0f), 0);
        sg::SGLabelBMFont* faction = place(factionShortName(contact->getFactionId()), 200.0f, kFactionNameTag,
                                           kSmallBlueFont, SGPoint(0.5f, 1.0f), SGPoint(xc, 54.0f), 0);
        faction->setScale(1.1f);
        place(formatText("%d", contact->getEffectiveRep()), 200.0f, kCombinedRepTag, contactlist::kRepFont,
              SGPoint(0.5f, 1.0f), SGPoint(455.0f, 79.0f), 0);

        sg::SGMenuItemSprite* starButton = createImageButton(
            star.c_str(), this, menu_selector(KVStatusContactList::onZuzaTouched), kStarButtonTag, false);
        // The button carries the row index, which is how onZuzaTouched finds the contact.
        starButton->setUserObject(sg::SGInteger::create(static_cast<int>(idx)));
        sg::SGMenu* starMenu = sg::SGMenu::create(starButton, nullptr);
        starMenu->alignItemsHorizontallyWithPadding(0.0f);
        starMenu->setTouchPriority(-998);
        starMenu->setPosition(SGPoint(26.0f, h - 26.0f));
        starMenu->setTag(kStarMenuTag);
        cell->addChild(starMenu, 0);
        return cell;
    }

    if (auto* menu = cell->getChildByTag(kStarMenuTag)) {
        if (auto* button = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildByTag(kStarButtonTag))) {
            // The index must be renewed when the cell is reused. Otherwise a touch on the star
            // would mark the contact of the row that the cell showed before.
            button->setUserObject(sg::SGInteger::create(static_cast<int>(idx)));
            // Both images are changed, or the button would show the former contact's mark while
            // pressed.
            setSpriteImage(dynamic_cast<sg::SGSprite*>(button->getNormalImage()), star.c_str(), true);
            setSpriteImage(dynamic_cast<sg::SGSprite*>(button->getSelectedImage()), star.c_str(), true);
        }
    }
    auto setText = [cell](int tag, const std::string& text) {
        // A label that is not there is passed over without complaint, so a tag that does not match
        // the building code above shows up as stale text.
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
            label->setString(text.c_str());
        }
    };
    setText(kPersonalRepTag, formatText("%d", contact->getContactRep()));
    setText(kFactionRepTag, formatText("%d", factionRep(contact->getFactionId())));
    setText(kFactionNameTag, factionShortName(contact->getFactionId()));
    setText(kCombinedRepTag, formatText("%d", contact->getEffectiveRep()));
    setText(kNameTag, contact->getDisplayName());
    setText(kTitleLineTag, title);
    setText(kDistanceTag, distance);
    setSpriteImage(dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kPortraitTag)), portrait.c_str(), false);
    setSpriteImage(dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kBannerTag)), banner.c_str(), true);
    if (sg::SGNode* highlight = cell->getChildByTag(kHighlightTag)) {
        // A new cell gets its highlight from createSplitRowHighlight; a reused one may come from a
        // selected row, so it is set both ways here.
        highlight->setVisible(selected);
    }
    return cell;
}

void KVStatusContactList::onZuzaTouched(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    // The way goes from the button to its index and on to the contact; a missing link anywhere
    // ends the touch without a change.
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    KVEGameContactModel* contact = value != nullptr ? contactAt(value->getValue()) : nullptr;
    if (contact == nullptr) {
        return;
    }
    const int before = contact->getIsStarred();
    // The mark goes round through five values: 0, 1, 2, 3, 4 and back to 0.
    contact->setIsStarred(before + 1 > 4 ? 0 : before + 1);
    try {
        KVESavepoint savepoint(*getGameDb()->getDb(), "contacts_star");
        gamedb::updateGameContact(*getGameDb(), contact);
        savepoint.release();
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("Storing the star of contact %d failed: %s", contact->getId(), e.errorMessage());
        tellRefusal(kStoreFailed, e);
        return;
    }
    reloadRows();
}

// ---- Courses ----

KVERegionMapWorldModel* KVStatusContactList::worldOf(KVEGameContactModel* contact)
{
    CCGGameDb* db = getGameDb();
    // Follows the contact's zone to its planet and from there to the world on the region map. A
    // lookup may answer "not found" with null or with a model of id -1; both end in null here, so
    // callers have one thing to test.
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, contact->getMapZoneId());
    if (zone == nullptr || zone->getId() == -1) {
        return nullptr;
    }
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    if (planet == nullptr || planet->getId() == -1) {
        return nullptr;
    }
    KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*db, planet->getRegionId(), planet->getWorldId());
    return world != nullptr && world->getId() != -1 ? world : nullptr;
}

bool KVStatusContactList::plotRoute(int index)
{
    KVEGameContactModel* contact = contactAt(index);
    if (contact == nullptr) {
        return false;
    }
    // A contact without a zone has no quadrant to plot to. Asking for a route would be pointless,
    // so the player is told before any course is changed.
    if (contact->getQuadId() <= 0) {
        sg::SGLog("Contact %d has no place on the map (zone %d): no course", contact->getId(),
                  contact->getMapZoneId());
        showNotice(kNoPlace);
        return false;
    }
    const int n = statuscourse::plot(regionMap, contact->getQuadId(), contact->getWorldId(), false);
    if (n < 1) {
        showNotice(statuscourse::kNoRoute);
        return false;
    }
    // The result of plot is one more than the jumps: 1 means that the contact is in the present
    // quadrant, 3 means two jumps away. Anything below 1 was refused above.
    const int jumps = n - 1;
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (hostKind == kHostQuadrantMap) {
        // On the quadrant map the view always moves to the contact's quadrant. On the region map
        // it moves just when the list is pinned, and then to the ship's destination tile, which is
        // read after plot has run.
        statuscourse::focusQuadrant(delegate, contact->getQuadId());
    } else if (hostKind == kHostRegionMap && pinned && delegate != nullptr && ship != nullptr) {
        delegate->showPoint(SGPoint(static_cast<float>(ship->getDestTileX()), static_cast<float>(ship->getDestTileY())),
                            0);
    }
    if (jumps == 0) {
        KVERegionMapWorldModel* world = worldOf(contact);
        float d = 0.0f;
        if (ship != nullptr && world != nullptr) {
            const float dx = static_cast<float>(world->getTileX() - ship->getTileX());
            const float dy = static_cast<float>(world->getTileY() - ship->getTileY());
            // Measured anew from the ship's present tile and kept with its fraction, so the notice
            // may say 7.07 AU where the row says 7. With no ship or world row d stays 0.
            d = std::sqrt(dx * dx + dy * dy);
        } else {
            sg::SGLog("Contact %d: its world has no map row, the distance is not known", contact->getId());
        }
        char text[120];
        std::snprintf(text, sizeof text, "Plotted route within Quadrant to Contact (%.02f AU)", d);
        showNotice(text);
    } else if (jumps == 1) {
        showNotice("Plotted route to Contact 1 Jump Away");
    } else {
        showNotice(formatText("Plotted route to Contact %d Jumps Away", jumps));
    }
    return true;
}

void KVStatusContactList::plotCourse(int index) { plotRoute(index); }

void KVStatusContactList::showOnMap(int index)
{
    KVEGameContactModel* contact = contactAt(index);
    if (contact == nullptr) {
        return;
    }
    if (hostKind == kHostQuadrantMap) {
        // The quadrant map needs no more than the quadrant, so the world is not looked up.
        statuscourse::focusQuadrant(delegate, contact->getQuadId());
        return;
    }
    // Contacts in other quadrants are ignored here, since worlds are looked up just for the
    // quadrant the player is in.
    if (contact->getQuadId() != currentQuadrantId()) {
        return;
    }
    if (KVERegionMapWorldModel* world = worldOf(contact)) {
        forwardTouch(SGPoint(static_cast<float>(world->getTileX()), static_cast<float>(world->getTileY())));
    }
}

// ---- Detail ----

sg::SGNode* KVStatusContactList::buildDetailPanel(int index)
{
    // The hovers of the panel shown before go first, even when no contact is chosen now, so none
    // is left tied to a banner that is being replaced.
    hoverLayer->removeHoversWithTag(0);
    KVEGameContactModel* contact = contactAt(index);
    if (contact == nullptr) {
        return nullptr;
    }
    const int width = detailLayoutWidth();
    const float w = static_cast<float>(width);
    CCGGameDb* db = getGameDb();
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, contact->getMapZoneId());
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    // The width has to be known before nodes are added. The nodes follow in reading order, from
    // the heading down to the missions.
    layout->setColumnsWidth(width);

    sg::SGNode* heading = createTextBlock(contact->getDisplayName().c_str(), w, -1, kTitleFont, 2, "");
    const std::string title = std::string(factionName(contact->getFactionId())) + " " + contact->getTitle();
    sg::SGLabelBMFont* titleLabel = createLabel(title.c_str(), -1.0f, -1, kTitleFont);
    // Anchored at its right edge, so a long title grows to the left and keeps its distance of 40
    // from the panel's side.
    titleLabel->setAnchorPoint(SGPoint(1.0f, 0.5f));
    titleLabel->setPosition(SGPoint(w - 40.0f, 30.0f));
    heading->addChild(titleLabel);
    layout->addNode(heading);

    layout->addNode(createTravelBar(w, 50.0f, "Contact's location"));

    layout->addNode(createTextBlock("Services", w, -1, contactlist::kSectionFont, 2, ""));
    addServiceEntries(layout, contact, width);

    layout->addNode(createTextBlock("Location", w, -1, contactlist::kSectionFont, 2, ""));
    SGScale9Sprite* location = SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
    location->setContentSize(SGSize(w, 90.0f));
    location->setAnchorPoint(SGPoint(0.0f, 0.0f));
    // A zone that is missing or has id -1 is shown under the name of zone type 0.
    const std::string place = contact->getResidenceText() + "\n" +
                              zoneTypeName(zone != nullptr && zone->getId() != -1 ? zone->getZoneType() : 0);
    sg::SGLabelBMFont* placeLabel = createLabel(place.c_str(), w - 60.0f, -1, contactlist::kEntryFont);
    placeLabel->setAnchorPoint(SGPoint(0.0f, 0.0f));
    placeLabel->setPosition(SGPoint(54.0f, 27.0f));
    location->addChild(placeLabel);
    const std::string banner = std::string("small_") + factionBannerImage(contact->getFactionId());
    if (sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str())) {
        flag->setAnchorPoint(SGPoint(0.0f, 1.0f));
        flag->setPosition(SGPoint(10.0f, 80.0f));
        location->addChild(flag);
        // The banner tells of the contact's own faction, also where the
        // captain holds no standing with it (the blank standing is the
        // independents').
        hoverLayer->addHover(flag, KVHoverLateBindFaction::create(contact->getFactionId(), regionMap));
    }
    layout->addNode(location);

    layout->addNode(createTextBlock("Influence", w, -1, contactlist::kSectionFont, 2, ""));
    char text[400];
    std::snprintf(text, sizeof text, "Currently %s's Influence among the %s is %d/100.",
                  contact->getDisplayName().c_str(), factionName(contact->getFactionId()),
                  contact->getInfluenceScore());
    layout->addNode(createTextBlock(text, w - 30.0f, -1, contactlist::kEntryFont, 3, "icon_prop_influence.png"));
    // The highest score is worth a line just when it differs from the present one.
    if (contact->getInfluenceScoreMax() != contact->getInfluenceScore()) {
        layout->addNode(createTextBlock(formatText("This Contact's highest obtained Influence score is %d.",
                                                            contact->getInfluenceScoreMax())
                                            .c_str(),
                                        w - 30.0f, -1, contactlist::kEntryFont, 3, "icon_prop_influence.png"));
    }

    layout->addNode(createTextBlock("Traits", w, -1, contactlist::kSectionFont, 2, ""));
    addTraitEntries(layout, contact, width);

    // The bounds of -100 and 100 take in opponents as well as supporters; addLinkEntries tells
    // them apart by sign. Here as in the next two sections, the heading is left out when there is
    // nothing to list.
    sg::SGArray* outgoing = gamedb::readGameContactsLinkedByScore(*db, contact->getId(), -100, 100);
    if (outgoing != nullptr && outgoing->count() > 0) {
        layout->addNode(createTextBlock("Connections To Other Contacts", w, -1, contactlist::kSectionFont, 2, ""));
        addLinkEntries(layout, outgoing, true, width);
    }
    // The same links seen from the other end: contacts whose link points to this one.
    sg::SGArray* incoming = gamedb::readGameContactsByLinkTo(*db, contact->getId());
    if (incoming != nullptr && incoming->count() > 0) {
        layout->addNode(createTextBlock("Connections From Other Contacts", w, -1, contactlist::kSectionFont, 2, ""));
        addLinkEntries(layout, incoming, false, width);
    }
    sg::SGArray* steps = gamedb::readGameMissionStepsByContact(*db, contact->getId());
    if (steps != nullptr && steps->count() > 0) {
        layout->addNode(createTextBlock("Missions", w, -1, contactlist::kSectionFont, 2, ""));
        addMissionEntries(layout, steps, width);
    }
    hoverLayer->setVisible(true);
    return layout;
}

void KVStatusContactList::addServiceEntries(sg::SGNode* node, KVEGameContactModel* c, int width)
{
    // The cast is unchecked, so the node must be the column layout that buildDetailPanel made. The
    // same holds for the trait, link and mission entries.
    auto* layout = static_cast<KVELinearLayerColumns*>(node);
    CCGDataDb* data = getDataDb();
    KVEMapZoneModel* zone = gamedb::readMapZone(*getGameDb(), c->getMapZoneId());
    // Without a zone both ratings count as 0, which brings the quoted ranks down to 0.
    const int military = zone != nullptr ? zone->getMilitaryRating() : 0;
    const int econ = zone != nullptr ? zone->getEconRating() : 0;
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    const bool independent = c->getFactionId() == 0;
    // A world of negative rating grants no rank at all: its offers quote the
    // lowest rank, 0, not a rank below it.
    const auto upToRank = [](const char* format, int offered, int granted) {
        // An offer of 5 on a world with military rating 1 is quoted as min(5, 3) = 3; with rating
        // -1 it would be -3 and is raised to 0.
        return formatText(format, std::max(0, std::min(offered, granted)));
    };
    // The entries are collected first and laid out together at the end, because their column
    // depends on their place in the list.
    std::vector<std::pair<std::string, std::string>> entries;
    if (c->getOfferMission() > 0) {
        entries.emplace_back(missionFamilyName(c->getOfferMission()), "icon_prop_icon_contact_mission.png");
    }
    // Independents have no faction to speak for, so ranks, permits, edicts and pardons are not
    // listed for them.
    if (c->getOfferRank() > 0 && !independent) {
        // Ranks count three steps for each point of military rating; permits and edicts below
        // count two, permits by the economic rating.
        entries.emplace_back(
            upToRank("Military Rank (up to rank %d)", c->getOfferRank(), 3 * military),
            "icon_prop_icon_contact_rank.png");
    }
    if (c->getOfferPermit() > 0 && !independent) {
        entries.emplace_back(
            upToRank("Trade Permits (up to rank %d)", c->getOfferPermit(), 2 * econ),
            "icon_prop_icon_contact_permit.png");
    }
    if (c->getOfferRecruit() > 0 || c->getSecondRecruit() > 0) {
        entries.emplace_back(contactRecruitOfferText(c, data) + " Recruits", "icon_prop_icon_contact_recruit.png");
    }
    if (c->getOfferEdict() > 0 && !independent) {
        entries.emplace_back(upToRank("Edicts (up to rank %d)", c->getOfferEdict(), 2 * military),
                             "icon_prop_icon_contact_edict.png");
    }
    // Rare goods are listed with the name of the resource. If that is not known nothing is listed,
    // since the other branch leaves this service out rather than name it without its goods.
    if (c->getOfferService() == contactlist::kRareGoodsService && c->getRareResourceId() != -1) {
        std::string text = std::string(contactServiceName(contactlist::kRareGoodsService)) + " (" +
                           resourceName(c->getRareResourceId()) + ")";
        // The stored turn lies ahead while the contact is cooling down: 120 stored on turn 100
        // shows a wait of 20 turns.
        if (c->getContactUsedTurn() > turn) {
            text += std::string(" [") + formatDuration(c->getContactUsedTurn() - turn, false) + " cool down]";
        }
        entries.emplace_back(text, contactServicePropIcon(contactlist::kRareGoodsService));
    } else if (c->getOfferService() > 0 && c->getOfferService() != contactlist::kRareGoodsService) {
        entries.emplace_back(contactServiceName(c->getOfferService()), contactServicePropIcon(c->getOfferService()));
    }
    // Both intel offers go through the same test, so a contact with one of each kind gets two
    // entries.
    for (int offer : {c->getOfferBuyData(), c->getSecondIntel()}) {
        if (offer == 1) {
            entries.emplace_back("Buy Intel", "icon_prop_icon_contact_intel.png");
        } else if (offer == 2) {
            entries.emplace_back("Buy Scientific Intel", "icon_prop_icon_contact_data_science.png");
        }
    }
    if (c->getOfferMarket() > 0 && c->getOfferMarket() + c->getMarketTraitCount() >= 2) {
        entries.emplace_back("Black Market", "icon_prop_icon_contact_blackmarket.png");
    }
    // The two kinds of pardon exclude each other, as the offer holds either 1 or 2.
    if (c->getOfferPardon() == 1 && !independent) {
        entries.emplace_back("Sells Pardons", "icon_prop_icon_contact_pardon.png");
    } else if (c->getOfferPardon() == 2 && !independent) {
        entries.emplace_back("Sells Universal Pardons", "icon_prop_icon_contact_pardon.png");
    }
    if (c->getOfferDiscount() > 0) {
        entries.emplace_back(contactDiscountName(c->getOfferDiscount()), "icon_prop_icon_contact_discount.png");
    }
    if (c->getSecondRumorService() > 0) {
        entries.emplace_back(contactServiceName(c->getSecondRumorService()),
                             contactServicePropIcon(c->getSecondRumorService()));
    }
    if (c->getOfferBuyRumor() > 0) {
        entries.emplace_back(contactServiceName(c->getOfferBuyRumor()), contactServicePropIcon(c->getOfferBuyRumor()));
    }
    layout->setColumnCount(2);
    int column = 1;
    // The halving is done in whole numbers: a width of 501 gives 250 - 50 = 200 for each entry.
    const float entryWidth = static_cast<float>(static_cast<int>(width / 2 - 50));
    for (const auto& [text, icon] : entries) {
        layout->addNode(createTextBlock(text.c_str(), entryWidth, -1, contactlist::kEntryFont, 3, icon), column);
        // The entries fill the columns in turn: the first, third and fifth on the left, the second
        // and fourth on the right.
        column = column == 1 ? 2 : 1;
    }
    // Ends the two-column stretch. The sections that follow add their nodes without naming a
    // column.
    layout->resetLayout();
}

void KVStatusContactList::addTraitEntries(sg::SGNode* node, KVEGameContactModel* c, int width)
{
    auto* layout = static_cast<KVELinearLayerColumns*>(node);
    const float w = static_cast<float>(width);
    sg::SGArray* traits = c->getTraits();
    int unknown = 0;
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameContactTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr) {
            continue;
        }
        // A trait the player has not learned is counted but not shown, so its name and effect are
        // not given away. The count makes up the line at the end.
        if (trait->getCharacterKnows() != 1) {
            ++unknown;
            continue;
        }
        sg::SGLabelBMFont* desc = createBodyLabel(trait->getTraitDesc().c_str(), w - 60.0f, -1);
        // A description taller than 36 points gets a box of 98 instead of 70. The extra 28 lifts
        // the name by the full amount and the icon and description by half of it.
        const int extra = desc->getContentSize().height > 36.0f ? 28 : 0;
        SGScale9Sprite* box = SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
        box->setContentSize(SGSize(w, 70.0f + extra));
        box->setAnchorPoint(SGPoint(0.0f, 0.0f));
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(trait->getTraitIcon().c_str())) {
            icon->setAnchorPoint(SGPoint(0.0f, 1.0f));
            icon->setPosition(SGPoint(10.0f, extra / 2 + 50.0f));
            box->addChild(icon);
        }
        sg::SGLabelBMFont* name = createLabel(trait->getName().c_str(), w, -1, "fonts/font_kv2_white.fnt");
        name->setAnchorPoint(SGPoint(0.0f, 0.0f));
        name->setPosition(SGPoint(50.0f, extra + 40.0f));
        box->addChild(name);
        desc->setAnchorPoint(SGPoint(0.0f, 0.0f));
        desc->setPosition(SGPoint(50.0f, extra / 2 + 10.0f));
        box->addChild(desc);
        layout->addNode(box);
    }
    if (unknown == 0) {
        return;
    }
    // The wording follows the portrait, not a field of its own.
    const char* kind = c->isMalePortrait() ? "man" : "woman";
    std::string text;
    if (unknown == 1) {
        text = formatText("%s has 1 Trait that is currently unknown. A %s of intrigue.",
                          c->getDisplayName().c_str(), kind);
    } else {
        text = formatText("%s has %d Traits that are currently unknown. A %s of intrigue.",
                          c->getDisplayName().c_str(), unknown, kind);
    }
    layout->addNode(createTextBlock(text.c_str(), w - 20.0f, -1, contactlist::kEntryFont, 3, "icon_prop_rep.png"));
}

void KVStatusContactList::addLinkEntries(sg::SGNode* node, sg::SGArray* links, bool outgoing, int width)
{
    auto* layout = static_cast<KVELinearLayerColumns*>(node);
    for (unsigned i = 0; i < links->count(); ++i) {
        auto* other = dynamic_cast<KVEGameContactModel*>(links->objectAtIndex(i));
        if (other == nullptr) {
            continue;
        }
        // The link's score comes on the model of the other contact. Above 0 counts as support; 0
        // and below fall to the opposing wording and icon.
        const int score = other->getLinkScore();
        // Each of the four patterns must take the same arguments in the same order: faction,
        // title, name, score. The direction picks the pair and the sign picks one of the two.
        const char* pattern =
            outgoing ? (score > 0 ? "Supports %s %s %s (Rating %d)" : "Opposes %s %s %s (Rating %d)")
                     : (score > 0 ? "Supported by %s %s %s (Rating %d)" : "Opposed by %s %s %s (Rating %d)");
        char text[300];
        std::snprintf(text, sizeof text, pattern, factionName(other->getFactionId()), other->getTitle().c_str(),
                      other->getDisplayName().c_str(), score);
        layout->addNode(createTextBlockWithIcons(text, static_cast<float>(width), -1, contactlist::kEntryFont, 3,
                                                 score > 0 ? "icon_prop_influence.png" : "icon_prop_influence_bad.png",
                                                 other->getCharacterKnows() == 1 ? "icon_prop_seen.png" : ""));
    }
}

void KVStatusContactList::addMissionEntries(sg::SGNode* node, sg::SGArray* steps, int width)
{
    auto* layout = static_cast<KVELinearLayerColumns*>(node);
    const float w = static_cast<float>(width);
    for (unsigned i = 0; i < steps->count(); ++i) {
        auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
        if (step == nullptr) {
            continue;
        }
        KVEGameMissionModel* mission = gamedb::readGameMission(*getGameDb(), step->getMissionId());
        if (mission == nullptr || mission->getId() == -1) {
            sg::SGLog("Mission step %d names mission %d, which has no row", step->getId(), step->getMissionId());
            continue;
        }
        SGScale9Sprite* box = SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
        box->setContentSize(SGSize(w, 100.0f));
        box->setAnchorPoint(SGPoint(0.0f, 0.0f));
        const std::string banner = std::string("small_") + factionBannerImage(mission->getFactionId());
        if (sg::SGSprite* flag = sg::SGSprite::createWithSpriteFrameName(banner.c_str())) {
            flag->setAnchorPoint(SGPoint(0.0f, 1.0f));
            flag->setPosition(SGPoint(10.0f, 90.0f));
            box->addChild(flag);
            hoverLayer->addHover(flag, KVHoverLateBindFaction::create(mission->getFactionId(), regionMap));
        }
        sg::SGLabelBMFont* title = createLabel(mission->getMissionTitle().c_str(), -1.0f, -1, contactlist::kEntryFont);
        title->setAnchorPoint(SGPoint(0.0f, 1.0f));
        title->setPosition(SGPoint(64.0f, 90.0f));
        box->addChild(title);
        sg::SGLabelBMFont* stepTitle =
            createLabel(step->getStepTitle().c_str(), w - w / 3.0f, -1, contactlist::kEntryFont);
        stepTitle->setAnchorPoint(SGPoint(0.0f, 1.0f));
        stepTitle->setPosition(SGPoint(96.0f, 70.0f));
        box->addChild(stepTitle);
        const char* cargo = mission->getRequiresGuest() > 0      ? "icon_prop_mission_passenger.png"
                            : mission->getRequiresPrisoner() > 0 ? "icon_prop_mission_prisoner.png"
                            : mission->getRequiresPackage() > 0  ? "icon_prop_mission_package.png"
                                                                 : nullptr;
        if (cargo != nullptr) {
            if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(cargo)) {
                icon->setAnchorPoint(SGPoint(0.0f, 0.0f));
                icon->setPosition(SGPoint(60.0f, 30.0f));
                box->addChild(icon);
            }
        }
        layout->addNode(box);
    }
}
