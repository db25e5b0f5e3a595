/*
 * Test doubles that note what the map code asks of its surroundings and answer with fixed or
 * preset values. RecordingTurns takes the turn processing calls, most of them passing through
 * record() into one ordered list. RecordingHazardHost takes what a travel step asks for and keeps
 * a separate list or counter for each kind of call it notes. A test presets the answers, runs the
 * code, then reads the public fields.
 */
#pragma once

// The turn processing as the region map calls it, recording each call by
// action type; a handler may be given a body (to write rows or throw).

#include <functional>
#include <utility>
#include <vector>

#include "state/KVMapAction.h"
#include "map/KVTravelHazards.h"
#include "models/story/KVEShipsLogModel.h"
#include "turn/KVTurnProcessing.h"

namespace maptest {

class RecordingTurns : public KVTurnProcessing {
public:
    // In call order. Spirit losses by amount and arrivals through a gate are kept in their own
    // lists and do not show up here.
    std::vector<MapAction> served;
    std::function<void(const MapAction&)> onServe;

    void record(const MapAction& action)
    {
        // Stored before onServe runs, so a call whose handler throws is still on record.
        served.push_back(action);
        if (onServe) {
            onServe(action);
        }
    }
    // For calls that bring no action of their own; only the type tells them apart.
    void recordType(int type) { record(MapAction::ofType(type)); }

    void handleStoryEvent(const MapAction& a) override { record(a); }
    void openShipStatus() override { recordType(maptype::kShipStatus); }
    void openGalacticMap(MapAction a) override { record(a); }
    void openAtlas(const MapAction& a) override { record(a); }
    void openFactions(const MapAction& a) override { record(a); }
    void openCrewManifest() override { recordType(maptype::kCrewManifest); }
    void handleArrival(const MapAction& a) override { record(a); }
    void handleGateJump(const MapAction& a) override { record(a); }
    void refreshEventList() override { recordType(maptype::kEventListRefresh); }
    void refreshDate() override { recordType(maptype::kDateRefresh); }
    void handleMutiny() override { recordType(maptype::kMutiny); }
    // The flag is dropped, so a test can see that the call came but not with which value.
    void routePendingCombat(bool) override { recordType(maptype::kPendingCombat); }
    void handleShipContact(const MapAction& a) override { record(a); }
    void handleGameOver() override { recordType(maptype::kGameOver); }
    bool damageRandomCompartment(int amount) override
    {
        MapAction a = MapAction::ofType(maptype::kCompartmentDamage);
        a.firstId = amount;
        record(a);
        // Whatever the amount, the caller is told false.
        return false;
    }
    void damageRandomCrew(int count, int amount, bool) override
    {
        MapAction a = MapAction::ofType(maptype::kInjuries);
        // Count first, then amount; gainCrewExperience below stores them the other way round, so
        // check the order before reading firstId.
        a.firstId = count;
        a.secondId = amount;
        record(a);
    }
    int gainCrewExperience(int amount, int count) override
    {
        MapAction a = MapAction::ofType(maptype::kCrewExperience);
        a.firstId = amount;
        a.secondId = count;
        record(a);
        return amount;
    }
    void handleSpiritLoss(const MapAction& a) override { record(a); }
    // Each spirit loss asked of the crew: the amount and the number of picks.
    std::vector<std::pair<int, int>> spiritLosses;
    // Neither recorded in served nor passed to onServe. The answer is the full loss: an amount of
    // 5 on 3 picks returns 15.
    int lowerSpiritOfCrewMembers(int amount, int count) override
    {
        spiritLosses.emplace_back(amount, count);
        return amount * count;
    }
    void handleZoneRoll(const MapAction& a) override { record(a); }
    void updateGalaxy() override { recordType(maptype::kGalaxyUpdate); }
    void handleBanner(const MapAction& a) override { record(a); }
    // This call and the next two leave no trace; no trait ever drifts and no story phase counts as
    // reached.
    void postShipsLogEntry(KVEShipsLogModel*, bool) override {}
    bool driftCrewTrait(KVEGameCharacterModel*, int, bool) override { return false; }
    bool hasReachedStoryPhase(int) override { return false; }
    // Each arrival through a gate: the quadrant and the tile.
    struct Arrival {
        int quadrantId;
        int tileX;
        int tileY;
    };
    std::vector<Arrival> arrivals;
    void arriveInQuadrant(int quadrantId, int tileX, int tileY) override
    {
        arrivals.push_back({quadrantId, tileX, tileY});
    }
};

// The outside of a travel step, recorded.
class RecordingHazardHost : public KVTravelHazardHost {
public:
    // Actions are only collected here, not served, so what a pushed action would lead to does not
    // happen.
    std::vector<MapAction> pushed;
    std::vector<int> sounds;
    std::vector<int> traits;
    std::vector<int> talentsUsed;
    std::vector<bool> touch;
    std::vector<bool> courseEnds;
    int logEntries = 0;
    int lastLogType = 0;
    // Autoreleased: lives as long as the test's pool.
    KVEShipsLogModel* lastEntry = nullptr;
    // Handed out for every request, whatever is asked for; set it before the step that should find
    // a talent.
    KVReadyTalent talent;
    // This and officers are answers a test presets, while curtains counts calls.
    int lowSpirit = 0;
    int officers = 0;
    int curtains = 0;

    void pushMapAction(const MapAction& action) override { pushed.push_back(action); }
    KVReadyTalent readyTalent(int, int, int) override { return talent; }
    void markTalentUsed(int id, int) override { talentsUsed.push_back(id); }
    int countReadyTalents(int, int, int) override { return 2; }
    void addShipsLogEntry(KVEShipsLogModel* entry, bool) override
    {
        ++logEntries;
        // The type is copied out, so it can be read even after the entry itself is gone; the entry
        // must not be null.
        lastLogType = entry->getEntryTypeId();
        lastEntry = entry;
    }
    void giveTrait(int, int kind, bool) override { traits.push_back(kind); }
    int grantCrewExperience(int amount, int) override { return amount; }
    int grantScienceRecords(const KVReadyTalent&, int) override { return 3; }
    int lowSpiritCrewCount(int) override { return lowSpirit; }
    int officerCount(int) override { return officers; }
    int randomFactionId() override { return 4; }
    int randomFactionAnyId() override { return 0; }
    void playSoundEffect(int id) override { sounds.push_back(id); }
    void setTouchEnabled(bool enabled) override { touch.push_back(enabled); }
    void hideHudBehindCurtain() override { ++curtains; }
    // The turn and fuel handed over, in order; the number handed over when
    // each course end came.
    std::vector<std::pair<int, int>> costs;
    std::vector<size_t> costsAtCourseEnd;
    void applyStepCosts(int turn, int fuel) override { costs.emplace_back(turn, fuel); }
    // Noting how many costs had come by then shows the order of the calls: two steps paid before
    // the end give 2, while an end that came ahead of the second payment gives 1.
    void endCourse(bool arrive) override
    {
        courseEnds.push_back(arrive);
        costsAtCourseEnd.push_back(costs.size());
    }

    // Reduces the pushed actions to their types, in order, so a test can compare them with a plain
    // list.
    std::vector<int> pushedTypes() const
    {
        std::vector<int> types;
        for (const MapAction& a : pushed) {
            types.push_back(a.type);
        }
        return types;
    }
};

}  // namespace maptest
