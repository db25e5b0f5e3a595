#pragma once

#include <functional>

class KVELinearLayer;
class KVLayer;
class KVRegionMap;

// The detail panel of one mission, made by the status screens and shown by
// the Missions list and by a contact's offer screen: a column its host lays
// into its detail area. On an offer screen (the mission id negated) its
// accept buttons hand the accept to that screen's screen hook (code 1); a
// confirmation the panel asks is shown by the screen, which passes the
// answer back through modalBoxAnswered.
class KVMissionDetailPanel {
public:
    virtual ~KVMissionDetailPanel() = default;
    // The answer (1 first button, 2 second, -1 outside) to a box the panel
    // asked its offer screen to show. True when the box is to stay open: a
    // confirmed accept the offer screen refused, which may be confirmed
    // again. The panel may be gone once a granted accept returns false.
    virtual bool modalBoxAnswered(int boxId, int answer) = 0;
    // The hyperwarp jumps of the mission's steps as the panel counts them:
    // per segment the farthest step from where the segment starts.
    virtual int getJumpEstimate() const = 0;

    // offerScreen: the contact's offer screen, or null for the Missions
    // list; width: the column's width.
    using Maker = std::function<KVELinearLayer*(int missionId, KVRegionMap* host, KVLayer* offerScreen, int width)>;
    static void setMaker(Maker maker);
    // Null while no maker is registered or the panel cannot be made.
    static KVELinearLayer* create(int missionId, KVRegionMap* host, KVLayer* offerScreen, int width);
};
