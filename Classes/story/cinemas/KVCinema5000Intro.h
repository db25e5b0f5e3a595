#pragma once

#include <string>

#include "story/cinemas/KVCinemaBase.h"

namespace sg {
class SGLayer;
}
class KVEMapPlanetModel;

// The opening scene of a new game: the captain receives a charter at the
// court of the captain's faction, the ship leaves the home world, the ship
// arrives over the planet where the game begins, and the officers hold a
// council on the bridge. The first three beats run on timers; Skip all or
// space jumps to the council, and during the council closes the scene.
// It writes nothing to the save; the weapons it hands the captain and two
// officers for the scene are taken back when it closes.
class KVCinema5000Intro : public KVCinemaBase {
public:
    static constexpr int kEventId = 5001;
    static constexpr int kBackgroundTag = 101;
    static constexpr int kOrbitBackgroundTag = 100;
    static constexpr int kEngineTag = 9000;
    static constexpr int kEngine2Tag = 9001;
    static constexpr int kLoopSound = 69;
    static constexpr int kClickSound = 68;
    static constexpr int kOrbitState = 21;
    static constexpr int kPassengerZoneState = 5040;
    // How long the timed beats last.
    static constexpr float kCourtSeconds = 21.5f;
    static constexpr float kDepartureSeconds = 13.0f;
    static constexpr float kArrivalSeconds = 15.0f;
    static constexpr float kFirstLineDelay = 3.5f;

    static KVCinema5000Intro* create(int eventId, KVMapGameActivity* host);
    // Registers the scene for its event id with the cinema registry.
    static void registerMaker();

    KVCinema5000Intro();
    ~KVCinema5000Intro() override;

    void buildScript() override;
    void stageScene() override;
    // Space skips as it goes down; its release does nothing.
    void keyWentDown(int keyCode) override;
    void keyReleased(int keyCode) override;
    void onExitTransitionDidStart() override;

    virtual sg::SGLayer* getStageNode() { return m_stageNode; }
    virtual void setStageNode(sg::SGLayer* node) { m_stageNode = node; }
    virtual unsigned getLoopSoundId() { return m_loopSoundId; }
    virtual void setLoopSoundId(unsigned id) { m_loopSoundId = id; }
    virtual bool isStaged() { return m_staged; }
    virtual void setStaged(bool staged) { m_staged = staged; }

    // The charter's sparkle (data 1), a target of timed calls.
    void spawnCharterSparkle(sg::SGNode* sender, void* data);
    // The ship's set-up animation has finished: its engines light up.
    void onShipEvent(spine::SkeletonAnimation* ship, spine::Bone* engine, spine::Bone* engine2);

    // The article before the faction's short name in the prince's message.
    static const char* factionArticle(int factionId);
    // The herald's closing blessing for the captain's faction ("" outside 1 to 9).
    static std::string heraldBlessing(int factionId, const std::string& familyName);

private:
    void onSkipAll(sg::SGObject* sender) override;

    void stageCourt();
    void stageDeparture();
    void stageArrival();
    void stageOrbit();
    void closeIntro();
    // The frame every timed beat shares; returns the fit scale of its
    // background.
    float frameBeat(int beat, const char* background, bool curtain);
    KVEMapPlanetModel* orbitedPlanet();
    KVMapShipSprite* ship();
    sg::SGNode* typeNarration(const std::string& text, sg::SGPoint at, float scale, sg::SGNode* parent);

    sg::SGLayer* m_stageNode = nullptr;  // child of the cinema
    unsigned m_loopSoundId = 0;
    bool m_staged = false;
};
