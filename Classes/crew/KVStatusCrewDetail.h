#pragma once

#include <functional>
#include <string>

#include "crew/KVStatusCrewDetailDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLayer;
class SGMenu;
class SGMenuItemSprite;
}  // namespace sg
class KV2HoverLayer;
class KVELinearLayer;
class KVELinearLayerColumns;
class KVEGameCharacterModel;
class KVEGameSmallCraftModel;
class KVEMapPlanetModel;
class KVSpineManager;
class KVStatusCrewListDelegate;

// The character sheet: one crew member's figure over a shaft of light, the
// header with name, banner, level and experience, and the statistics page in
// two framed columns; the tab bar pages through the list that opened it and
// leads to the member's panels, and the sheet's commands star, promote,
// dismiss and dress the crew.
class KVStatusCrewDetail : public KVLayer, public KVMapGameActivity, public KVStatusCrewDetailDelegate {
public:
    static constexpr int kLeftTitleTag = 100;
    static constexpr int kRightTitleTag = 12001;
    static constexpr int kStarTag = 1;
    static constexpr int kNameTag = 14000;
    static constexpr int kBannerTag = 14001;
    static constexpr int kLevelLineTag = 14002;
    static constexpr int kXpBarTag = 14003;
    static constexpr int kFigureTag = 14004;
    static constexpr int kRenameMenuTag = 14005;
    // The statistics page's scroll view takes touches before the menus.
    static constexpr int kStatsScrollPriority = -130;
    static constexpr int kRightColumnTag = 13000;
    static constexpr int kLeftColumnTag = 13001;
    static constexpr int kTabBarTag = 13010;
    static constexpr int kPromoteMenuTag = 13020;
    static constexpr int kDismissBox = 9;
    static constexpr int kPromoteBox = 10;
    static constexpr int kUniformBox = 11;
    static constexpr int kPromotionCost = 2500;

    KVStatusCrewDetail() = default;
    ~KVStatusCrewDetail() override;

    static KVStatusCrewDetail* create(KVEGameCharacterModel* character, KVRegionMap* regionMap);
    virtual bool initWithCharacter(KVEGameCharacterModel* character, KVRegionMap* regionMap);

    void setCrewListDelegate(KVStatusCrewListDelegate* delegate) { crewListDelegate = delegate; }
    KVStatusCrewListDelegate* getCrewListDelegate() const { return crewListDelegate; }
    KVEGameCharacterModel* getCharacter() const { return character; }
    int getPanelMode() const { return panelMode; }
    sg::SGNode* getOpenPanel() const { return openPanel; }
    bool getNeedsRebuild() const { return needsRebuild; }
    bool isStatsPageBuilt() const { return statsPageBuilt; }
    sg::SGPoint getSheetSize() const { return sheetSize; }
    sg::SGLayer* getSheetLayer() const { return sheetLayer; }
    sg::SGLayer* getHeaderLayer() const { return headerLayer; }
    sg::SGMenu* getZuzaMenu() const { return zuzaMenu; }
    sg::SGMenuItemSprite* getJobsButton() const { return jobsButton; }
    sg::SGMenuItemSprite* getTalentsButton() const { return talentsButton; }
    KVEMapPlanetModel* getHomeWorld() const { return homeWorld; }
    KVEGameSmallCraftModel* getPilotedCraft() const { return pilotedCraft; }
    KVELinearLayerColumns* getStatsColumns() const { return statsColumns; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    KVELinearLayer* getStatsLayout() const { return statsLayout; }

    // ---- data, header and page ----
    void refreshSection(int section);
    // keepFigure leaves the figure standing: a new one rolls its delay on
    // the rules' generator.
    void buildHeader(bool keepFigure = false);
    void buildStatsPage();
    // The level line under the name.
    std::string levelLine() const;

    void closeOpenPanel();
    // Combat and story characters keep their looks; true (and told) then.
    bool studioLocked();
    void openSubPanel(int mode, int zOrder, const std::function<sg::SGNode*()>& make);
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void keyDown(int keyCode);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // Promotes the shown member, dismisses it, hands out its uniform (all
    // crew or by job); false when the save refused, which keeps every row.
    bool promoteCharacter();
    bool dismissCharacter();
    bool giveUniforms(bool byJob);
    // The refusal that stops a dismissal (its title), empty when none.
    std::string dismissalRefusal();
    // Whether the statistics page offers the promotion.
    bool promotionOffered();
    // Installed officer cabins less the officers aboard (the captain counted).
    int freeOfficerCabins();

    // ---- KVStatusCrewDetailDelegate ----
    void crewDataChanged(int kind) override;
    void equipmentChanged() override;
    void appearanceChanged() override;
    void assignUniforms() override;
    void setPanelMode(int mode) override;
    void nameChanged(const std::string& name) override;

    static const char* crewTypeTitle(int crewTypeId);

private:
    // ---- commands ----
    void onPreviousCrewMember(sg::SGObject* sender);
    void onNextCrewMember(sg::SGObject* sender);
    void onShowStats(sg::SGObject* sender);
    void onOpenEquipment(sg::SGObject* sender);
    void onOpenStudio(sg::SGObject* sender);
    void onOpenJobs(sg::SGObject* sender);
    void onOpenTalents(sg::SGObject* sender);
    void onDismiss(sg::SGObject* sender);
    void onRename(sg::SGObject* sender);
    void onCycleZuza(sg::SGObject* sender);
    void onPromote(sg::SGObject* sender);
    void onShipStatus(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;

    void buildFrame(float x, const char* title, int titleTag);
    // The name label on the rename field, in the face the name takes; null
    // when the font cannot be loaded.
    sg::SGLabelBMFont* addNameLabel(const std::string& text);
    void buildTabBar();
    // Shows or hides the sheet's own parts (the framed columns with their
    // page and hovers, the name on its field, the header) as the panel mode
    // wants them; a mode outside the five leaves them as they are.
    void showPartsOfMode();
    void buildFigure();
    void showOtherMember(KVEGameCharacterModel* member);
    void writeCaptainsLog(const char* format);
    void storeCaptainSetup();
    bool isCombatPendingNow();
    void refreshCredits();
    int shipId();
    void leaveToList();

    KVSpineManager* spineManager = nullptr;
    KVELinearLayerColumns* statsColumns = nullptr;
    KVELinearLayer* statsLayout = nullptr;
    sg::SGLayer* sheetLayer = nullptr;
    sg::SGLayer* headerLayer = nullptr;
    sg::SGNode* statsPageLayer = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    sg::SGMenu* zuzaMenu = nullptr;
    sg::SGMenuItemSprite* jobsButton = nullptr;
    sg::SGMenuItemSprite* talentsButton = nullptr;
    sg::SGPoint sheetSize;
    sg::SGPoint columnSize;
    sg::SGPoint statsOrigin;
    sg::SGPoint pageOrigin;
    int panelMode = 1;
    bool statsPageBuilt = false;
    bool needsRebuild = true;
    bool panelToggleGuard = false;
    bool combatPending = false;
    KVStatusCrewListDelegate* crewListDelegate = nullptr;
    sg::SGNode* openPanel = nullptr;
    KVEGameCharacterModel* character = nullptr;
    KVEGameSmallCraftModel* pilotedCraft = nullptr;
    sg::SGArray* activeJobs = nullptr;
    sg::SGArray* traits = nullptr;
    sg::SGArray* talents = nullptr;
    KVEMapPlanetModel* homeWorld = nullptr;
};
