#pragma once

#include "story/cinemas/KVNumberedCinema.h"

// The hidden laboratory's cinemas share their form: the skip button and the
// space bar move to the next beat, a beat without lines hides the dialogue,
// and the typed heading names the lab's zone.
class KVLabCinema : public KVNumberedCinema {
public:
    static constexpr int kLabZoneState = 5448;
    static constexpr int kBackdropTag = 2000;
    static constexpr int kHeadingStyle = 28;

    // Space skips to the next beat as it goes down, whatever the ready flag;
    // its release does nothing.
    void keyWentDown(int keyCode) override;
    void keyReleased(int keyCode) override;

protected:
    // "Secret Zizuviv Lab - <zone>", or without the zone when it is gone.
    std::string labTitle();
    void hideDialogue();
    // The lights' and explosions' frames.
    static void loadStageFrames();
    // One explosion of the frames "<prefix>NN.png" 0 to 31 on the parent.
    static void explode(sg::SGNode* parent, const char* prefix, float delay, sg::SGPoint at, float scale, int z);

private:
    // Next beat: the pending timed calls stop and the following beat starts.
    void onSkipAll(sg::SGObject* sender) override;
};
