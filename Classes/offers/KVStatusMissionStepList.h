#pragma once

#include "models/KVEModelColumns.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayer.h"

namespace sg {
class SGArray;
class SGMenuItemSprite;
}  // namespace sg
class KVEGameMissionModel;
class KVLayer;
class KVMapOverlayDelegate;
class KVRegionMap;

// The detail panel of one mission: its title and story, its segments with
// their steps, requirements, pay and deadline. A negative id shows the
// mission of the negated id as an offer, with the two accept buttons that
// hand the choice to the owner's screen hook (code 1, value 0).
class KVStatusMissionStepList : public KVELinearLayer, public CCGInterfaceBuilder {
public:
    static constexpr int kAcceptCode = 1;
    static constexpr int kButtonPriority = -515;
    static constexpr int kAcceptTag = 7101;
    static constexpr int kAcceptWaypointTag = 7102;
    // The owner's modal box tags of the two confirmations.
    static constexpr int kConfirmAcceptTag = 7103;
    static constexpr int kConfirmWaypointTag = 7104;

    // width: the panel's width. Null when the mission does not exist.
    static KVStatusMissionStepList* create(int missionId, KVRegionMap* host, int width = 560);
    bool initWithMission(int missionId, KVRegionMap* host, int width);
    ~KVStatusMissionStepList() override;

    KVEGameMissionModel* getMission() const { return m_mission; }
    // The mission's segments in stored order, and its steps in _id order.
    sg::SGArray* getSegments() const { return m_segments; }
    sg::SGArray* getSteps() const { return m_steps; }
    // One of its steps hunts xenos (action 8 with count 4, or action 7 with
    // count 50 or 51).
    bool isXenoHunt() const { return m_xenoHunt; }
    // The hyperwarp jumps of the route through its steps from the ship's
    // quadrant.
    int getJumpCount() const { return m_jumpCount; }
    bool isOffer() const { return m_offer; }

    KVMapOverlayDelegate* getOverlayDelegate() const { return m_overlayDelegate; }
    void setOverlayDelegate(KVMapOverlayDelegate* delegate) { m_overlayDelegate = delegate; }
    KVLayer* getOwner() const { return m_owner; }
    void setOwner(KVLayer* owner) { m_owner = owner; }
    int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }

    void onAccept(sg::SGObject* sender);
    void onAcceptWithWaypoint(sg::SGObject* sender);
    // The accept after its confirmation (or without one): the waypoint form
    // plots the course to the first step first.
    void acceptConfirmed(bool waypoint);

    // The story choices that close other paths ask first.
    static bool needsConfirmation(int missionType);

private:
    void readMission(int missionId);
    void buildRows(int width);
    void addAcceptButtons(int width);

    KVRegionMap* m_host = nullptr;
    KVEGameMissionModel* m_mission = nullptr;
    sg::SGArray* m_segments = nullptr;
    sg::SGArray* m_steps = nullptr;
    bool m_xenoHunt = false;
    int m_jumpCount = 0;
    bool m_offer = false;
    KVMapOverlayDelegate* m_overlayDelegate = nullptr;
    KVLayer* m_owner = nullptr;
    int m_mode = 0;
};
