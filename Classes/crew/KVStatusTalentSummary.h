#pragma once

#include <map>
#include <string>

#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGGLProgram;
}  // namespace sg
class KV2HoverLayer;
class KVELinearLayerColumns;
class KVRegionMap;
class KVRegionMapHudEverywhere;

// The talent manifest: every kind of talent the crew holds, counted ready
// and in all, in fourteen sections that open and close; the crew screens'
// third tab. It only reads the save.
class KVStatusTalentSummary : public KVLayer, public KVMapGameActivity {
public:
    static constexpr int kTitleTag = 662212;
    static constexpr int kTitleBoxTag = 662211;
    static constexpr int kSectionCount = 14;
    // Tags of a row's parts, to find them again.
    static constexpr int kRowIconTag = 1;
    static constexpr int kRowCountTag = 2;
    static constexpr int kRowTitleTag = 3;
    static constexpr int kRowTextTag = 4;

    KVStatusTalentSummary() = default;
    ~KVStatusTalentSummary() override;

    // Null when the screen cannot be built.
    static KVStatusTalentSummary* create(KVRegionMap* regionMap);
    virtual bool init(int unused, KVRegionMap* map);

    // Reads the crew's talents and counts them by class.
    void countShipTalents();
    // The scrolling body from the counts and the open sections.
    void buildManifest();
    sg::SGNode* buildSectionHeader(int section, const std::string& title);
    sg::SGNode* buildTalentRow(int total, int cooling, const std::string& title, const std::string& text,
                               const std::string& icon);
    // The count a row shows: "ready/all", or "-" when the crew has none.
    static std::string countText(int total, int cooling);

    int totalOf(int countingClass) const;
    int coolingOf(int countingClass) const;
    bool isSectionOpen(int section) const;
    sg::SGArray* getShipTalents() const { return shipTalents; }
    KVELinearLayerColumns* getColumnLayout() const { return columnLayout; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;

private:
    void onSectionToggled(sg::SGObject* sender);
    void onTraitListTab(sg::SGObject* sender);
    void onCrewListTab(sg::SGObject* sender);
    void onShipStatus(sg::SGObject* sender);

    void buildFrame();
    bool isCombatPending();

    sg::SGGLProgram* grayscaleShader = nullptr;  // retained
    sg::SGArray* shipTalents = nullptr;          // retained
    KVELinearLayerColumns* columnLayout = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    KVRegionMapHudEverywhere* hud = nullptr;
    sg::SGNode* listContent = nullptr;
    sg::SGPoint listSize;
    sg::SGPoint listOrigin;
    std::map<int, int> talentTotals;
    std::map<int, int> talentCooling;
    std::map<int, int> sectionOpen;
};
