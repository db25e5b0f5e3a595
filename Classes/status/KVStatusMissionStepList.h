#pragma once

#include "services/KVMissionDetailPanel.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayer.h"

namespace sg {
class SGArray;
}  // namespace sg
class KVEGameContactModel;
class KVEGameMissionModel;
class KV2HoverLayer;
class KVLayer;
class KVMapOverlayDelegate;
class KVRegionMap;

// The detail panel of one mission, as a column its host scrolls: the title
// with the banners of the mission's faction and of the one it works against,
// contact, deadline or overdue penalty, an offer's requirements, the rank
// bonus, the accept buttons of an offer or the pending block with its course
// buttons, the plague warning, whom the mission helps or harms, the summary
// and, segment by segment, the steps the captain knows with their
// conditions, rumours, payments and jumps. Built once; it reads nothing
// again while shown.
class KVStatusMissionStepList : public KVELinearLayer, public CCGInterfaceBuilder, public KVMissionDetailPanel {
public:
    static constexpr int kAcceptBox = 10;
    static constexpr int kAcceptWaypointBox = 11;
    static constexpr int kAcceptCode = 1;
    static constexpr int kNavigateMarker = 4;
    // The accept bar's tag in the column.
    static constexpr int kAcceptBarTag = 7101;
    static constexpr const char* kCourtTitle = "The Court is Watching";

    // missionId negated: the mission as an offer on a contact's offer screen
    // (host kind 7). hoverLayer: where the banners' faction hovers go (the
    // host's, which drops its tag-0 hovers before the next panel); null
    // gives the panel a hover layer of its own, on top of it. Null only
    // when the column cannot start.
    static KVStatusMissionStepList* create(int missionId, KVRegionMap* mapHost, KVLayer* offerScreen = nullptr,
                                           int width = 560, KV2HoverLayer* hoverLayer = nullptr);
    // Lets the offer screens and the Missions list make the panel.
    static void registerMaker();
    bool initWithMission(int missionId, KVRegionMap* mapHost, KVLayer* offerScreen, int width,
                         KV2HoverLayer* hoverLayer = nullptr);
    ~KVStatusMissionStepList() override;
    // The column lays its blocks out on its first enter; the buttons' hover
    // boxes already stand in the panel then and go back on top of it.
    void onEnter() override;

    // ---- fields ----
    KVMapOverlayDelegate* getOverlayDelegate() const { return overlayDelegate; }
    void setOverlayDelegate(KVMapOverlayDelegate* delegate) { overlayDelegate = delegate; }
    KVLayer* getOfferScreen() const { return offerScreen; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    int getHostKind() const { return hostKind; }
    void setHostKind(int kind) { hostKind = kind; }
    int getFirstActiveStepIndex() const { return firstActiveStepIndex; }
    int getJumpEstimate() const override { return jumpEstimate; }
    bool getPoxRisk() const { return poxRisk; }
    int getOpposingFaction() const { return opposingFaction; }
    KVEGameMissionModel* getMission() const { return mission; }
    KVEGameContactModel* getContact() const { return contact; }
    sg::SGArray* getSegments() const { return segments; }
    sg::SGArray* getSteps() const { return steps; }

    bool modalBoxAnswered(int boxId, int answer) override;
    void plotCourseToStep(int index);
    void plotAndNavigateToStep(int index);

    // The three missions of the court that close the other two members' paths.
    static bool isCourtMission(int missionType);
    // The plague missions warn of the pox whatever their steps.
    static bool isPlagueMission(int missionType);

private:
    // ---- actions ----
    void onAcceptMissionOffer(sg::SGObject* sender);
    void onAcceptMissionOfferAndSetWaypoint(sg::SGObject* sender);
    void onPlotCourseToContact(sg::SGObject* sender);
    // Sender's user object: the step's 1-based place among every listed step.
    void onPlotCourseToStep(sg::SGObject* sender);
    void onPlotAndNavigateToStep(sg::SGObject* sender);

    void readMission(int missionId);
    void buildHeader();
    void buildOfferActions();
    void buildPurposeLine();
    void buildSteps();
    // True when the offer screen refused the accept.
    bool accept(bool waypoint);
    void notice(const std::string& text);
    sg::SGNode* labelled(const char* label, const std::string& value);
    sg::SGNode* textBlock(const std::string& text, float width, const char* font, int background, const char* icon);
    int stepIndexOf(sg::SGObject* sender) const;
    int turn() const;

    KVRegionMap* mapHost = nullptr;
    KVMapOverlayDelegate* overlayDelegate = nullptr;
    KVLayer* offerScreen = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    int hostKind = 1;
    int firstActiveStepIndex = -1;
    int jumpEstimate = 0;
    bool poxRisk = false;
    int opposingFaction = 0;
    int targetContactId = 0;
    float overdueFactor = 1.0f;
    float textWidth = 560.0f;
    bool placed = false;
    KVEGameMissionModel* mission = nullptr;
    KVEGameContactModel* contact = nullptr;
    sg::SGArray* segments = nullptr;
    sg::SGArray* steps = nullptr;
};
