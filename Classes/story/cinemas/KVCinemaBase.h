#pragma once

#include <memory>
#include <string>

#include "base/SGGeometry.h"

#include "host/KVMapGameActivity.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGLayer;
class SGParticleSystemQuad;
class SGSpriteBatchNode;
}  // namespace sg
namespace spine {
class Bone;
class SkeletonAnimation;
}  // namespace spine
class KVEDialog2Model;
class KVEGameCharacterModel;
class KVESelectBlockBoxDelegate;
class KVSpineManager;
class KVStoryLineView;
struct KVStorySpeaker;

// The full-screen scene every scripted cinema plays on: a backdrop, a queue
// of dialogue lines shown one per click or space bar beside their speakers,
// Skip all, and stages that a subclass builds as the queue runs dry. When
// the last stage is over the cinema pops its own scene. The bare base plays
// an empty cinema of one line.
class KVCinemaBase : public KVLayer, public KVMapGameActivity {
public:
    static constexpr int kCatcherTag = 4241;
    static constexpr int kSkipAllTag = 9972;
    static constexpr int kCatcherPriority = -2048;
    static constexpr int kSkipAllPriority = -2049;
    static constexpr int kStageZ = 100;
    static constexpr int kSpaceKey = 32;
    static constexpr float kCloseFade = 0.17f;
    // The effects' sheet and where its batch and sprites stand.
    static constexpr const char* kEffectSheet = "sheets/crewcombatbatch.plist";
    static constexpr int kEffectBatchZ = 101;
    static constexpr int kEffectZ = 16;
    // Sounds of the staging effects.
    static constexpr int kBubbleSound = 68;
    static constexpr int kSniperSound = 43;
    static constexpr int kSnubberSound = 46;
    // Tags of a subclass's own two speakers (name labels and their backdrops).
    static constexpr int kSpeakerAName = 12000;
    static constexpr int kSpeakerAPortrait = 12001;
    static constexpr int kSpeakerBName = 13000;
    static constexpr int kSpeakerBPortrait = 13001;

    // Null when the layer cannot be made.
    static KVCinemaBase* create(int cinemaId, KVMapGameActivity* host);

    KVCinemaBase();
    ~KVCinemaBase() override;

    virtual bool init(int cinemaId, KVMapGameActivity* host);
    virtual KVESelectBlockBoxDelegate* getBlockDelegate() { return m_blockDelegate; }
    virtual void setBlockDelegate(KVESelectBlockBoxDelegate* delegate) { m_blockDelegate = delegate; }
    virtual int getStageIndex() { return m_stageIndex; }
    virtual void setStageIndex(int index) { m_stageIndex = index; }
    virtual int getStageCount() { return m_stageCount; }
    virtual void setStageCount(int count) { m_stageCount = count; }
    // Queues the lines and builds the backdrop.
    virtual void buildScript();
    // Starts the stage of stageIndex; past the last, finishes.
    virtual void stageScene();
    // Leaves once: a timed line or stage still pending when the player closes
    // the cinema would otherwise pop the scene under it as well.
    virtual void finishCinema();
    bool isClosing() const { return m_closing; }
    // Plays the sound effect numbered by data; a target of timed call actions.
    virtual void playSoundCallback(sg::SGNode* sender, void* data);
    virtual KVEGameCharacterModel* getDoctorSpeaker() { return m_doctorSpeaker; }
    virtual sg::SGLayer* getStageLayer() { return m_stageLayer; }
    virtual sg::SGArray* getLineQueue() { return m_lineQueue; }
    virtual void setLineQueue(sg::SGArray* queue);
    virtual sg::SGArray* getTextHistory();
    virtual bool isInputReady() { return m_inputReady; }
    virtual void setInputReady(bool ready) { m_inputReady = ready; }
    virtual KVSpineManager* getSpineManager() { return m_spineManager; }
    virtual double getUiScale();
    // Shows the first queued line; with none left, moves to the next stage.
    virtual void showNextLine();
    // Appends a line of text spoken as the crew-face code says.
    void queueLine(const char* text, int crewFace, int font = 0);

    // Staging: what a cinema's stages show behind the dialogue. Figures,
    // bubbles and particle systems are returned for the caller to place and
    // add; the flashes and splashes go onto the effect batch themselves.
    //
    // A particle system of the file, reused from the cinema's pool when one
    // has finished (left the scene), at the given scale, removing itself when
    // done. Null when the file cannot be loaded.
    sg::SGParticleSystemQuad* obtainParticle(const char* plistFile, float scale);
    // The crew member standing as an animated figure, mirrored, its stand
    // animation looping after a random 0 to 2 s so figures move out of step.
    // Null when the figure cannot be built.
    spine::SkeletonAnimation* createStandingFigure(KVEGameCharacterModel* member);
    // A bubble of text that fades in after delay, holds, fades out and
    // removes itself; right-handed when placed right of the middle. Sound 68
    // plays as it appears.
    sg::SGNode* createSpeechBubble(float wrapWidth, const char* font, bool turnArrow, sg::SGPoint position,
                                   const std::string& text, float delay, float holdTime);
    // One-shot effects at a bone of a figure, at the moment of an animation
    // event.
    void spawnBloodSplash(spine::Bone* bone, sg::SGNode* figure);
    void spawnSniperFlash(spine::Bone* bone, sg::SGNode* figure);
    void spawnSnubberFlash(spine::Bone* bone, sg::SGNode* figure);
    // Plays the sound effect after the delay, by an action of the cinema
    // layer (stopping the layer's actions cancels it).
    void playSoundAfter(float delay, int sound);
    sg::SGDictionary* getParticlePools() { return m_particlePools; }
    sg::SGSpriteBatchNode* getEffectBatch() { return m_effectBatch; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override {}
    void keyReleased(int keyCode) override;

    const KVStoryLineView& view() const { return *m_view; }

protected:
    // Marks the cinema as leaving and takes its input away; false when it
    // already is, and then the caller leaves nothing a second time.
    bool beginClosing();

private:
    virtual void onSkipAll(sg::SGObject* sender);
    virtual void onAdvance(sg::SGObject* sender);

    KVStorySpeaker speakerOf(KVEDialog2Model* line);
    void showSceneSpeaker(int crewFace);
    void spawnBoneEffect(spine::Bone* bone, sg::SGNode* figure, const char* frames, int last, float delayPerFrame,
                         float reach, bool mirrored, sg::SGPoint anchor, float scale, int sound);

    KVESelectBlockBoxDelegate* m_blockDelegate = nullptr;
    int m_stageIndex = 0;
    int m_stageCount = 1;
    KVEGameCharacterModel* m_doctorSpeaker = nullptr;  // retained
    sg::SGLayer* m_stageLayer = nullptr;
    sg::SGArray* m_lineQueue = nullptr;  // retained
    bool m_inputReady = false;
    bool m_closing = false;
    KVSpineManager* m_spineManager = nullptr;  // retained
    sg::SGDictionary* m_particlePools = nullptr;  // retained: file name to array of systems
    sg::SGSpriteBatchNode* m_effectBatch = nullptr;  // child
    std::unique_ptr<KVStoryLineView> m_view;
};
