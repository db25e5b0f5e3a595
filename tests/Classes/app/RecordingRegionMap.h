#pragma once

// A region map that records what the in-game screens ask of it, holding the
// running game's databases as the real map does.

#include <string>
#include <vector>

#include "app/KVEMenuBox.h"
#include "base/SGObject.h"
#include "map/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVERegionModel.h"

namespace captaintest {

class RecordingRegionMap : public KVRegionMap, public KVEMenuBoxDelegate, public KVMapOverlayDelegate {
public:
    RecordingRegionMap()
    {
        m_region = KVERegionModel::create();
        m_region->retain();
        m_region->setNameStr("Kessel Reach");
        m_region->setId(10);
    }
    ~RecordingRegionMap() override { m_region->release(); }

    KVECharacterRankModel* getCharacterRank(int) override { return KVECharacterRankModel::create(); }
    void startNavigation(bool go) override { calls.push_back(go ? "navigate" : "stop"); }
    void openOptionsScreen() override { calls.push_back("options"); }
    void openSaveSlotScreen() override { calls.push_back("saveSlots"); }
    void runTurnCheckpoint() override { calls.push_back("checkpoint"); }
    int getTravelEventState() override { return travelEventState; }
    KVERegionModel* getRegion() override { return m_region; }
    void refreshMapMarks() override { calls.push_back("refreshMarks"); }
    void applyBlockCode(KVEGameScoreModel*) override { calls.push_back("blockCode"); }

    void menuBoxDidClose() override { calls.push_back("menuClosed"); }
    void overlayDidClose() override { calls.push_back("overlayClosed"); }
    void showPoint(sg::SGPoint, int) override {}

    std::vector<std::string> calls;
    int travelEventState = 0;

private:
    KVERegionModel* m_region = nullptr;
};

}  // namespace captaintest
