/*
 * Turns the requests of the in-game screens into plain strings that a test can compare. Map-wide
 * requests append one word to a list in call order. Crew changes append to a second list, so the
 * order between a crew change and a map request is not kept. What the getters answer comes from
 * public fields a test sets beforehand, or from objects made on the spot. The region, ship figure,
 * quadrant and log entries are reference-counted, and the destructor gives back one hold on each.
 */
#pragma once

// A region map that records what the in-game screens ask of it, holding the
// running game's databases as the real map does.

#include <string>
#include <vector>

#include "app/KVEMenuBox.h"
#include "base/SGObject.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"

namespace captaintest {

class RecordingRegionMap : public KVRegionMap, public KVEMenuBoxDelegate, public KVMapOverlayDelegate {
public:
    RecordingRegionMap()
    {
        // Made once and held by the retain below, so getRegion() gives the same object for the
        // life of this map.
        m_region = KVERegionModel::create();
        m_region->retain();
        m_region->setNameStr("Kessel Reach");
        m_region->setId(10);
    }
    ~RecordingRegionMap() override
    {
        // Released without a null check, since the constructor always sets it. The quadrant and
        // the ship figure may still be null.
        m_region->release();
        if (quadrant != nullptr) {
            quadrant->release();
        }
        if (shipFigure != nullptr) {
            shipFigure->release();
        }
        // addLogEntry took one hold per stored entry, so an entry added twice is released twice.
        for (KVEShipsLogModel* entry : logEntries) {
            entry->release();
        }
    }

    // Gives a new rank on each call, whatever the id, and keeps no hold on it.
    KVECharacterRankModel* getCharacterRank(int) override { return KVECharacterRankModel::create(); }
    void travelToWaypoint(bool go) override { calls.push_back(go ? "navigate" : "stop"); }
    void openOptions() override { calls.push_back("options"); }
    void openSaveSlots() override { calls.push_back("saveSlots"); }
    bool runTurnCheckpoint() override
    {
        // Recorded before the answer, so a checkpoint that answers false is in the list too.
        calls.push_back("checkpoint");
        return checkpointGoesOn;
    }
    int getTravelEventState() override { return travelEventState; }
    KVERegionModel* getRegion() override { return m_region; }
    KVEMapQuadrantModel* getCurrentQuadrant() override { return quadrant; }
    void refreshMapMarks() override { calls.push_back("refreshMarks"); }
    void applyBlockCode(KVEGameScoreModel*) override { calls.push_back("blockCode"); }
    KVMapShipSprite* getShipFigure() override { return shipFigure; }
    void addLogEntry(KVEShipsLogModel* entry, bool) override
    {
        entry->retain();
        logEntries.push_back(entry);
        calls.push_back("logEntry");
    }
    void refreshShipCrewTotals() override { calls.push_back("crewTotals"); }
    void refreshCrewCondition() override { calls.push_back("crewCondition"); }
    void refreshShipState() override { calls.push_back("shipState"); }
    void redrawShipHud() override { calls.push_back("shipHud"); }
    int getCurrentZoneId() override { return currentZoneId; }
    // Crew operations as "what id amount".
    void gainCrewSpirit(int id, int amount, bool) override { crewOps.push_back(op("gainSpirit", id, amount)); }
    void loseCrewSpirit(int id, int amount) override { crewOps.push_back(op("loseSpirit", id, amount)); }
    void damageCrewHealth(int id, int amount, bool) override { crewOps.push_back(op("damage", id, amount)); }
    void awardCrewXp(int id, int amount) override { crewOps.push_back(op("xp", id, amount)); }
    KVEGameCharacterTraitModel* gainNewTrait(KVEGameCharacterModel* member, int cause, bool) override
    {
        // The attempt is recorded even when no trait is granted. A null member is written as id 0:
        // with cause 3 the entry is "newTrait 0 3".
        crewOps.push_back(op("newTrait", member != nullptr ? member->getGameCharacterId() : 0, cause));
        return grantTraits ? KVEGameCharacterTraitModel::create() : nullptr;
    }

    void menuBoxDidClose() override { calls.push_back("menuClosed"); }
    void overlayDidClose() override { calls.push_back("overlayClosed"); }
    void showPoint(sg::SGPoint, int) override {}

    std::vector<std::string> calls;
    std::vector<std::string> crewOps;
    std::vector<KVEShipsLogModel*> logEntries;
    KVMapShipSprite* shipFigure = nullptr;  // retained when set through setShipFigure
    // Assigned directly, so the test must retain the quadrant first: the destructor releases it.
    KVEMapQuadrantModel* quadrant = nullptr;  // retained; none until a test names one
    int currentZoneId = -1;
    bool grantTraits = false;
    int travelEventState = 0;
    // What the checkpoint answers: false as when it found the save lost.
    bool checkpointGoesOn = true;

    void setShipFigure(KVMapShipSprite* figure)
    {
        // The new figure is retained before the old one is released, so setting the same figure
        // again cannot destroy it in between. The figure must not be null.
        figure->retain();
        if (shipFigure != nullptr) {
            shipFigure->release();
        }
        shipFigure = figure;
    }

private:
    static std::string op(const char* what, int id, int amount)
    {
        // For example op("damage", 7, 3) gives "damage 7 3".
        return std::string(what) + " " + std::to_string(id) + " " + std::to_string(amount);
    }

public:

private:
    KVERegionModel* m_region = nullptr;
};

}  // namespace captaintest
