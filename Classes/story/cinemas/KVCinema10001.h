#pragma once

#include "story/cinemas/KVNumberedCinema.h"

// The coalition's leadership broadcast from the capital's central plaza, in
// one of three variants by the story: a new navy announced by the leader, a
// damning report read by two rival councillors, or the newly elected
// leader's speech. The election shifts influence between the two blocs'
// contacts, schedules its follow-up and logs the winner each time it is
// shown; its story block clears its own schedule, so it plays once.
class KVCinema10001 : public KVNumberedCinema {
public:
    static constexpr int kEventId = 10001;
    static constexpr int kBeats = 7;
    static constexpr int kReportState = 95;
    static constexpr int kElectionState = 96;
    static constexpr int kFaction4WinsState = 10012;
    static constexpr int kFollowUpFaction1 = 2180;
    static constexpr int kFollowUpFaction4 = 2181;
    static constexpr int kFollowUpTurns = 210;
    static constexpr int kLoserLoss = 6;

    static KVCinema10001* create(int eventId, KVMapGameActivity* host) { return make<KVCinema10001>(eventId, host); }
    static References references();

    KVCinema10001() { setStageCount(kBeats); setSceneFlag3(1); }
    ~KVCinema10001() override;

    void buildScript() override;
    void stageScene() override;

private:
    void queueElection(bool faction1Won);
    void queueReport();
    void queueAnnouncement();
};
