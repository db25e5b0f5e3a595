#pragma once

#include "story/cinemas/KVNumberedCinema.h"

// The galaxy-wide announcement that the xeno brood is defeated, and the
// crew's reaction. Building it applies the war's end to the save: a score
// when the player's fleet led the victory, Rep with every faction scaled by
// the player's part, and the news and captain's log rows.
class KVCinema9001 : public KVNumberedCinema {
public:
    static constexpr int kEventId = 9001;
    static constexpr int kBeats = 7;
    static constexpr int kLedState = 9010;
    static constexpr int kRegionState = 9011;
    static constexpr int kZoneState = 9013;
    static constexpr int kWonOtherwiseState = 9016;
    static constexpr int kHeroState = 9017;
    static constexpr int kScoreType = 127;
    static constexpr int kFactionWithoutStanding = 11;
    static constexpr int kLastFaction = 12;

    static KVCinema9001* create(int eventId, KVMapGameActivity* host) { return make<KVCinema9001>(eventId, host); }

    // The Rep a faction gains at the war's end; draw(n) gives 0 to n - 1.
    template <class Draw>
    static int repGain(bool ledByUs, int rep, bool quadrantFaction, Draw draw)
    {
        if (ledByUs) {
            int gain = rep < -50 ? 50 + draw(20) : rep < 0 ? -rep + draw(20) : 35 + draw(20);
            return gain + (quadrantFaction ? 50 : 0);
        }
        return draw(24) + (quadrantFaction ? 10 : 0);
    }

    KVCinema9001() { setStageCount(kBeats); }

    void buildScript() override;
    void stageScene() override;
};
