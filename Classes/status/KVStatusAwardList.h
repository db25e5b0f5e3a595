/*
 * Declares a map screen that lists awards in a grid and acts as that grid's data source and
 * delegate. The grid asks gridCellForItem for a row and passes in an existing node that can be
 * reused, while taps, scrolling and zooming are answered with empty methods. The award array, its
 * count and the filter mode are the state behind the rows, so they have to agree whenever the grid
 * loads.
 */
#pragma once

#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGMenuItemSprite;
}  // namespace sg
class CCGDropdownWidget;
class KVECharacterAwardModel;
class KVRegionMap;
class KVStatusMainDelegate;

// Awards and unlocks: every award type (or only the achieved awards) as a
// wide row with the unlock it grants, whether that is earned and whether it
// can still be earned in this game. It only reads; its tabs lead to the
// other records screens.
class KVStatusAwardList : public KVLayer,
                          public KVEGridViewDataSource,
                          public KVEGridViewDelegate,
                          public KVMapGameActivity {
public:
    static constexpr int kAwardTypeCount = 79;
    static constexpr int kFilterAll = 1;
    static constexpr int kFilterAchieved = 3;
    // Tags on children of one node share one number space, so parts of the same row need different
    // values. The icon, date and text tags have the same numbers as in the captain's log.
    static constexpr int kIconTag = 124;
    static constexpr int kAchievedMarkTag = 125;
    static constexpr int kCrownTag = 128;
    static constexpr int kUnlockPictureTag = 129;
    static constexpr int kNameTag = 201;
    static constexpr int kDateTag = 202;
    static constexpr int kTextTag = 203;
    static constexpr int kUnlockLineTag = 204;
    static constexpr int kAchievementTag = 301;
    static constexpr int kGoalTag = 302;
    static constexpr int kRewardTag = 400;
    static constexpr int kStatusIconTag = 500;

    static KVStatusAwardList* create(KVRegionMap* regionMap);
    ~KVStatusAwardList() override;
    virtual bool init(int mode, KVRegionMap* regionMap);

    // Keeps the bare pointer without retaining it, so the delegate has to outlive this screen or
    // be replaced first.
    void setStatusDelegate(KVStatusMainDelegate* value) { statusDelegate = value; }
    KVStatusMainDelegate* getStatusDelegate() const { return statusDelegate; }
    int getFilterMode() const { return filterMode; }
    // Hands out the screen's own array, so a caller that keeps it longer than the screen has to
    // retain it.
    sg::SGArray* getAwards() const { return awards; }
    int getAwardCount() const { return awardCount; }
    KVEGridView* getGridView() const { return gridView; }
    sg::SGMenuItemSprite* getFilterButton() const { return filterButton; }
    CCGDropdownWidget* getFilterDropdown() const { return filterDropdown; }

    // The unlock line of a row by its unlock status.
    static const char* unlockLine(int unlockStatus);

    void loadAwards();
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

private:
    void showFilterMenu(sg::SGObject* sender);
    void onFilterChosen(sg::SGObject* sender);
    void onScoresTab(sg::SGObject* sender);
    void onLogTab(sg::SGObject* sender);
    void onLeave(sg::SGObject* sender);
    void onShipStatus(sg::SGObject* sender);
    // A tap on a row does nothing; the screen reacts through its tabs and its filter button.
    void gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int) override {}

    // Private, so outside code gets a screen through create() and does not build one without
    // init().
    KVStatusAwardList() = default;
    void fillUnlock(KVECharacterAwardModel* award);

    int filterMode = kFilterAll;
    CCGDropdownWidget* filterDropdown = nullptr;
    sg::SGMenuItemSprite* filterButton = nullptr;
    KVStatusMainDelegate* statusDelegate = nullptr;
    KVEGridView* gridView = nullptr;
    int listStartY = 0;
    sg::SGArray* awards = nullptr;  // retained
    int awardCount = 0;
};
