#pragma once

#include <string>

#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayer.h"

class KVEGameContactModel;
class KVEMapZoneModel;
class KVEQuestLog2Model;
class KVMapOverlayDelegate;
class KVRegionMap;

// The detail panel of one personal objective, as a column its host scrolls:
// its title, where it points (a contact, a zone or a quadrant), its
// deadline, its summary and the rumours known at its place, and the buttons
// that plot a course there or set off at once.
class KVStatusQuestStepList : public KVELinearLayer, public CCGInterfaceBuilder {
public:
    static constexpr int kButtonBarTag = 7201;

    // questState: the objective's quest state (its QuestLog2 row's
    // preState). Null only when the column cannot start.
    static KVStatusQuestStepList* create(int questState, KVRegionMap* mapHost, int width = 560);
    bool initWithQuest(int questState, KVRegionMap* mapHost, int width);
    ~KVStatusQuestStepList() override;
    void onEnter() override;

    KVMapOverlayDelegate* getOverlayDelegate() const { return overlayDelegate; }
    void setOverlayDelegate(KVMapOverlayDelegate* delegate) { overlayDelegate = delegate; }
    int getHostKind() const { return hostKind; }
    void setHostKind(int kind) { hostKind = kind; }
    KVEQuestLog2Model* getQuestLog() const { return questLog; }
    KVEGameContactModel* getContact() const { return contact; }
    KVEMapZoneModel* getZone() const { return zone; }
    int getTargetQuadrant() const { return targetQuadrant; }
    int getTargetWorld() const { return targetWorld; }

    // The deadline's text at a turn: "Unknown" without one, "Very Soon" once
    // past, else the time left.
    static std::string deadlineText(int deadlineTurn, int currentTurn);

private:
    void onPlotCourse(sg::SGObject* sender);
    void onPlotAndNavigate(sg::SGObject* sender);

    void resolveTarget();
    void notice(const std::string& text);

    KVRegionMap* mapHost = nullptr;
    KVMapOverlayDelegate* overlayDelegate = nullptr;
    int hostKind = 1;
    KVEQuestLog2Model* questLog = nullptr;
    KVEGameContactModel* contact = nullptr;
    KVEMapZoneModel* zone = nullptr;
    int targetQuadrant = -1;
    int targetWorld = 0;
    int targetRegion = -1;
    std::string locationLabel;
    std::string locationName;
    float textWidth = 560.0f;
    bool placed = false;
};
