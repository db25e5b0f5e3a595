#pragma once

#include <memory>

#include "ui/KVMapGameActivity.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
class SGDictionary;
class SGLayer;
}  // namespace sg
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
    virtual void finishCinema();
    // Plays the sound effect numbered by data; a target of timed call actions.
    virtual void playSoundCallback(sg::SGNode* sender, void* data);
    virtual KVEGameCharacterModel* getDoctorSpeaker() { return m_doctorSpeaker; }
    virtual sg::SGLayer* getStageLayer() { return m_stageLayer; }
    virtual sg::SGArray* getLineQueue() { return m_lineQueue; }
    virtual void setLineQueue(sg::SGArray* queue);
    virtual sg::SGArray* getTextHistory();
    virtual void onSkipAll(sg::SGObject* sender);
    virtual bool isInputReady() { return m_inputReady; }
    virtual void setInputReady(bool ready) { m_inputReady = ready; }
    virtual KVSpineManager* getSpineManager() { return m_spineManager; }
    virtual double getUiScale();
    virtual void onAdvance(sg::SGObject* sender);
    // Shows the first queued line; with none left, moves to the next stage.
    virtual void showNextLine();
    // Appends a line of text spoken as the crew-face code says.
    void queueLine(const char* text, int crewFace, int font = 0);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override {}
    void keyReleased(int keyCode) override;

    const KVStoryLineView& view() const { return *m_view; }

private:
    KVStorySpeaker speakerOf(KVEDialog2Model* line);
    void showSceneSpeaker(int crewFace);

    KVESelectBlockBoxDelegate* m_blockDelegate = nullptr;
    int m_stageIndex = 0;
    int m_stageCount = 1;
    KVEGameCharacterModel* m_doctorSpeaker = nullptr;  // retained
    sg::SGLayer* m_stageLayer = nullptr;
    sg::SGArray* m_lineQueue = nullptr;  // retained
    bool m_inputReady = false;
    KVSpineManager* m_spineManager = nullptr;  // retained
    std::unique_ptr<KVStoryLineView> m_view;
};
