#pragma once

#include "story/cinemas/KVNumberedCinema.h"

namespace spine {
class SkeletonAnimation;
}

// The starport uprising: a scripted opening in which rebels shoot the
// officer searching a transport, bursts of fire on timers, then the crew's
// report over a grid curtain. When it closes it hands its follow-up block to
// the block player.
class KVUprisingCinema : public KVNumberedCinema {
public:
    static constexpr int kBeats = 7;
    static constexpr int kFollowUpBlock = 4016;
    static constexpr int kSniperTag = 5000;
    static constexpr int kSpokesmanTag = 5001;
    static constexpr int kGunnerTag = 5003;
    static constexpr int kBackdropTag = 101;
    static constexpr float kOpeningSeconds = 28.0f;

    static References references();

    ~KVUprisingCinema() override;

    void buildScript() override;
    // Hands the follow-up block to the player and leaves at once.
    void finishCinema() override;

protected:
    KVUprisingCinema() { setStageCount(kBeats); }
    // The beats shared by both event ids.
    void stageUprising();

private:
    void onSkipAll(sg::SGObject* sender) override;

    void stageOpening();
    spine::SkeletonAnimation* figure(int tag);
    bool m_handedOver = false;
};
