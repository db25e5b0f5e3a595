#pragma once

#include <string>

#include "services/KVActivities.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
}
class IAchievementsSingleton;
class KV2CoreDb;

// The record of the 34 unlocks, one card each, earned or locked.
class KVMenuUnlocks : public KVLayer,
                      public KVEGridViewDataSource,
                      public KVEGridViewDelegate,
                      public KVCoreGameActivity {
public:
    static constexpr int kUnlockCount = 34;
    static constexpr int kItemHeight = 160;
    // Card parts.
    static constexpr int kKeyImageTag = 124;
    static constexpr int kEarnedCrownTag = 125;
    static constexpr int kLockedCrownTag = 126;
    static constexpr int kPictureTag = 127;
    static constexpr int kNameTag = 201;
    static constexpr int kGoalTag = 202;
    static constexpr int kRewardTag = 400;

    // Unlock indexes in the order of the cards.
    static const int kDisplayOrder[kUnlockCount];

    static KVMenuUnlocks* create();
    ~KVMenuUnlocks() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    // One card per unlock in display order, earned when the profile records
    // it or the achievements service reports it; the two are brought into
    // line on the way: a record the service lacks is sent to it, the
    // achievements without a record get theirs in one step of the profile.
    // A profile that cannot be read or refuses the step leaves its reason in
    // refused.
    static sg::SGArray* readUnlocks(KV2CoreDb* profile, IAchievementsSingleton& service,
                                    std::string* refused = nullptr);
    // The box of a profile that could not be read or record the unlocks.
    static constexpr int kRefusedTag = 1;
    // The service the screen consults; tests put a recording one in.
    static void setAchievementsService(IAchievementsSingleton* service);

    sg::SGArray* getUnlocks() { return m_unlocks; }
    int getItemWidth() const { return m_itemWidth; }
    KVEGridView* getGridView() { return m_gridView; }

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

private:
    void modalBoxClosed(int, int) override {}
    void gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int) override {}

    KVMenuUnlocks() = default;

    bool m_listBuilt = false;
    int m_itemWidth = 0;
    KVEGridView* m_gridView = nullptr;
    int m_topOffset = 0;
    sg::SGArray* m_unlocks = nullptr;
    int m_count = 0;
    int m_selectedIndex = -1;
};
