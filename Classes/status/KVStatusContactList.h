#pragma once

#include <map>
#include <string>

#include "ui/KVLayerHalfTable.h"

namespace sg {
class SGArray;
class SGObject;
}  // namespace sg
class KVEGameContactModel;
class KVERegionMapWorldModel;
class KVRegionMap;

// The Known Contacts list: every contact the captain knows, as a half-screen
// table over the map or another screen, with its services, place, influence,
// traits, connections and missions beside it. Contacts without a zone get one
// when the list opens; the star mark a row carries is saved at once. Filters,
// sort and pin are kept in the save under the list's own keys.
class KVStatusContactList : public KVLayerHalfTable {
public:
    static constexpr int kPinKey = 36;
    static constexpr int kSortKey = 39;
    static constexpr int kFilterKey1 = 42;
    static constexpr int kFilterKey2 = 62;
    static constexpr int kFilterKey3 = 72;
    static constexpr int kDefaultSort = 5;
    static constexpr int kRowWidth = 580;
    static constexpr int kRowHeight = 160;
    static constexpr int kContactsKeyAction = 6004;

    // Sort ids.
    static constexpr int kSortByType = 1;
    static constexpr int kSortByName = 2;
    static constexpr int kSortByDistance = 5;
    static constexpr int kSortByRep = 6;
    static constexpr int kSortByFaction = 7;
    static constexpr int kSortByInfluence = 9;

    // Tags of a row's parts.
    static constexpr int kBackgroundTag = 9986;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kPortraitTag = 124;
    static constexpr int kBannerTag = 125;
    static constexpr int kNameTag = 201;
    static constexpr int kPersonalRepTag = 202;
    static constexpr int kFactionRepTag = 203;
    static constexpr int kFactionNameTag = 204;
    static constexpr int kCombinedRepTag = 205;
    static constexpr int kDistanceTag = 206;
    static constexpr int kTitleLineTag = 301;
    static constexpr int kStarMenuTag = 400;
    static constexpr int kStarButtonTag = 1;
    static constexpr int kDetailButtonsTag = kTravelMenuTag;

    static constexpr const char* kTitle = "Known Contacts";
    static constexpr const char* kEmptyText = "No known Contacts match the current filter. Time to make some friends?";
    static constexpr const char* kNoPlace = "This Contact's whereabouts are unknown. No course was set.";
    static constexpr const char* kStoreFailed = "The change could not be saved. Nothing has changed.";

    static KVStatusContactList* create(int hostKind, KVRegionMap* regionMap);
    bool init(int hostKind, KVRegionMap* regionMap);
    ~KVStatusContactList() override;

    sg::SGArray* getContacts() { return contacts; }
    void setContacts(sg::SGArray* list);

    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    void plotCourse(int index) override;
    void showOnMap(int index) override;
    bool plotBeforeNavigating(int index) override { return plotRoute(index); }
    void keyReleased(int key) override;

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

    // The row's distance text: "%d AU" in the ship's quadrant, the jumps
    // elsewhere, "-" without a known place or route.
    std::string distanceText(KVEGameContactModel* contact) const;
    // The map tiles from the ship (-1: another quadrant or no place) and the
    // stored route length to the contact's quadrant (-1: none or local).
    int distanceOf(KVEGameContactModel* contact) const;
    int jumpsOf(KVEGameContactModel* contact) const;

    // The star frame of a mark (0 none, 1 gold, 2 red, 3 blue, 4 green).
    static const char* starFrame(int mark);
    // Whether the contact passes every active filter id.
    bool passesFilters(KVEGameContactModel* contact) const;
    static bool comesBefore(int sortId, KVEGameContactModel* a, KVEGameContactModel* b,
                            const KVStatusContactList* list);

private:
    void onZuzaTouched(sg::SGObject* sender);

    struct Place {
        int distance = -1;
        int jumps = -1;
    };

    void placeUnplacedContacts();
    void prepareContacts();
    void buildPanels();
    sg::SGNode* buildFilterPanel();
    sg::SGNode* buildSortPanel();
    // The route to the contact plotted and reported; false, with the course
    // left as it was and the player told, when there is none.
    bool plotRoute(int index);
    // The tile of the contact's world; null when its zone, planet or world
    // has no row.
    KVERegionMapWorldModel* worldOf(KVEGameContactModel* contact);
    KVEGameContactModel* contactAt(int index) const;
    int currentQuadrantId();
    int factionRep(int factionId);
    void addServiceEntries(sg::SGNode* layout, KVEGameContactModel* contact, int width);
    void addTraitEntries(sg::SGNode* layout, KVEGameContactModel* contact, int width);
    void addLinkEntries(sg::SGNode* layout, sg::SGArray* links, bool outgoing, int width);
    void addMissionEntries(sg::SGNode* layout, sg::SGArray* steps, int width);

    sg::SGArray* contacts = nullptr;
    std::map<int, Place> places;
};
