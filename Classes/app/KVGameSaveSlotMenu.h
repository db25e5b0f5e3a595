#pragma once

#include "services/KVActivities.h"
#include "nodes/SGLayer.h"
#include "ui/KVLayer.h"

class KVELinearLayerColumns;
class KVMapOverlayDelegate;
class KVRegionMap;

// The in-game screen that keeps up to four copies of the running game.
class KVGameSaveSlotMenu : public KVLayer,
                           public KVCoreGameActivity,
                           public KVDataActivity {
public:
    static constexpr int kBackMenuTag = 5611;
    // Entry node of slot n carries this tag plus n.
    static constexpr int kEntryTagBase = 5700;
    // The box that tells why a slot was not saved.
    static constexpr int kNotSavedTag = 5612;
    // A filled slot's portrait inside its entry.
    static constexpr int kPortraitTag = 20;

    static KVGameSaveSlotMenu* create(KVMapOverlayDelegate* delegate, KVRegionMap* activity);

    virtual bool init(KVMapOverlayDelegate* delegate, KVRegionMap* activity);
    virtual sg::SGLayer* getContentLayer() { return m_contentLayer; }
    virtual void setContentLayer(sg::SGLayer* layer) { m_contentLayer = layer; }
    virtual KVMapOverlayDelegate* getOverlayDelegate() { return m_delegate; }
    virtual void setOverlayDelegate(KVMapOverlayDelegate* delegate) { m_delegate = delegate; }
    virtual KVELinearLayerColumns* getSlotList() { return m_slotList; }
    virtual void setSlotList(KVELinearLayerColumns* list) { m_slotList = list; }
    virtual KVRegionMap* getActivity() { return m_activity; }
    virtual void setActivity(KVRegionMap* activity) { m_activity = activity; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;

    void buildSlotList();

    // The last flash text shown ("Slot Saved" or the failure).
    const std::string& lastFlash() const { return m_lastFlash; }

private:
    void onBack(sg::SGObject* sender);
    void onSaveToSlot(sg::SGObject* sender);

    KVGameSaveSlotMenu() = default;
    using KVLayer::init;
    void close(bool withSound);

    int m_screenHeight = 0;
    int m_screenWidth = 0;
    sg::SGLayer* m_contentLayer = nullptr;
    KVMapOverlayDelegate* m_delegate = nullptr;
    KVELinearLayerColumns* m_slotList = nullptr;
    KVRegionMap* m_activity = nullptr;
    std::string m_lastFlash;
};
