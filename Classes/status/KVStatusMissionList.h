#pragma once

#include <string>

#include "models/KVEGenericTableItem.h"
#include "ui/KVLayerHalfTable.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVEMapPlanetModel;
class KVMapOverlayDelegate;
class KVRegionMap;
class KVStatusMissionStepList;
class KVStatusQuestStepList;

// One row of the missions list: a mission of the save or a personal
// objective of the quest log, with the values its row shows and its filters
// and sorts read. The title is the record's title.
class KVStatusMissionEntry : public KVEGenericTableItem {
public:
    static constexpr int kMission = 0;
    static constexpr int kObjective = 1;
    // A distance for an entry without a place on the map.
    static constexpr int kNoPlace = -100000;

    static KVStatusMissionEntry* create();

    int entryIndex = 0;
    int entryKind = kMission;
    int entryId = 0;
    int factionId = 0;
    int dueTurn = -1;
    int typeId = 0;
    int zoneId = -1;
    int quadrantId = -1;
    // 0 or more: jumps; below 0: minus the tiles inside the ship's quadrant.
    int distance = 0;
    int totalPayment = 0;
    bool isLocal = false;
    bool isActive = false;
};

// The Missions list: the captain's missions and personal objectives as a
// half-screen table over the map or another screen, the mission's or the
// objective's panel beside it. A course is plotted to the selected row; a
// mission is abandoned at a cost in reputation, an objective dismissed.
// Missions left without steps are purged when the list is built.
class KVStatusMissionList : public KVLayerHalfTable {
public:
    static constexpr int kPinKey = 37;
    static constexpr int kSortKey = 40;
    static constexpr int kFilterKey1 = 43;
    static constexpr int kFilterKey2 = 63;
    static constexpr int kFilterKey3 = 73;
    static constexpr int kRowWidth = 335;
    static constexpr int kRowHeight = 105;
    static constexpr int kMissionsKeyAction = 6002;
    static constexpr int kAbandonBox = 1;
    static constexpr int kCanceledMissionsScore = 24;

    static constexpr int kSortByType = 1;
    static constexpr int kSortByName = 2;
    static constexpr int kSortByTime = 4;
    static constexpr int kSortByDistance = 5;

    static constexpr int kFilterAll = 1;
    static constexpr int kFilterLocal = 2;
    static constexpr int kFilterActive = 3;
    static constexpr int kFilterPending = 4;
    static constexpr int kFilterStory = 5;

    // Tags of a row's parts.
    static constexpr int kBackgroundTag = 9986;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kKindIconTag = 124;
    static constexpr int kCargoIconTag = 125;
    static constexpr int kTitleTag = 201;
    static constexpr int kDistanceTag = 203;
    static constexpr int kDeadlineTag = 1000;

    static constexpr const char* kTitle = "Missions";
    static constexpr const char* kEmptyText =
        "No active Missions match the current filter. Meet with a Contact to take Missions.";
    static constexpr const char* kNoPlace = "This objective has no place on the map.";
    static constexpr const char* kStoreFailed = "The change could not be saved. Nothing has changed.";

    static KVStatusMissionList* create(int hostKind, KVRegionMap* host, KVMapOverlayDelegate* delegate);
    bool init(int hostKind, KVRegionMap* host, KVMapOverlayDelegate* delegate);
    ~KVStatusMissionList() override;

    sg::SGArray* getEntries() { return entries; }
    void setEntries(sg::SGArray* list);
    sg::SGArray* getMissions() { return missions; }
    void setMissions(sg::SGArray* list);
    KVStatusMissionStepList* getStepPanel() { return stepPanel; }
    KVStatusQuestStepList* getQuestPanel() { return questPanel; }

    // Reads the missions, their steps and the quest log into entries (a
    // mission without steps is deleted), then refreshes.
    void buildList(bool keepOffset);

    void refreshTable(bool keepOffset, bool showDetail) override;
    sg::SGNode* buildDetailPanel(int index) override;
    void plotCourse(int index) override;
    void showOnMap(int index) override;
    // Asks whether to abandon the mission or dismiss the objective.
    void performRowAction(int index) override { confirmAbandon(index); }
    void confirmAbandon(int index);
    void keyReleased(int key) override;

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;

    // The row's texts: the title cut to 28 characters, the distance with the
    // payment, and the deadline line's caption and value.
    static std::string titleText(const KVStatusMissionEntry* entry);
    static std::string distanceText(const KVStatusMissionEntry* entry);
    static std::pair<std::string, std::string> deadlineText(const KVStatusMissionEntry* entry, int turn);
    static bool comesBefore(int sortId, const KVStatusMissionEntry* a, const KVStatusMissionEntry* b);
    bool passesFilters(const KVStatusMissionEntry* entry) const;

private:
    void modalBoxClosed(int tag, int answer) override;

    KVStatusMissionEntry* entryAt(int index) const;
    // The planet of the entry's zone; null without one.
    KVEMapPlanetModel* planetOf(KVStatusMissionEntry* entry);
    // One entry per mission with steps; purge deletes those without any.
    void addMissionEntries(sg::SGArray* steps, int currentQuadrant, bool purge);
    void addObjectiveEntries(int currentQuadrant);
    int jumpsBetween(int fromQuadrant, int toQuadrant);
    int tilesToPlanet(KVEMapPlanetModel* planet);
    void abandonMission(KVStatusMissionEntry* entry);
    void dismissObjective(KVStatusMissionEntry* entry);
    void afterChange();
    int turn();

    KVStatusMissionStepList* stepPanel = nullptr;
    KVStatusQuestStepList* questPanel = nullptr;
    sg::SGArray* entries = nullptr;
    sg::SGArray* missions = nullptr;
};
