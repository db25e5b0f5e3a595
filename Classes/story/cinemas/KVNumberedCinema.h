#pragma once

#include <string>
#include <utility>
#include <vector>

#include "story/cinemas/KVCinemaBase.h"

namespace sg {
class SGNode;
}
class KVEGameStateModel;

// What the numbered story cinemas share beyond the base: the stage node and
// the looping sound they may hold, their flags, the closing Skip all, the
// story states they read and write, and the small pieces of staging each of
// them repeats (the typed place title, the scene's own speakers).
class KVNumberedCinema : public KVCinemaBase {
public:
    // Scene speakers of the lines: the cinema's own labels and figures
    // (tags 12000/12001 and 13000/13001) instead of a crew portrait.
    static constexpr int kSpeakerA = -1;
    static constexpr int kSpeakerB = -2;
    static constexpr int kCaptain = 1;
    static constexpr int kCrew = 2;
    static constexpr int kDoctor = 3;
    static constexpr int kSpeech = 0;
    static constexpr int kHeading = 1;
    static constexpr int kNarration = 2;
    static constexpr float kFirstLineDelay = 3.5f;
    static constexpr int kTitleZ = 100;

    // The static rows a cinema's script names, as (table, _id) pairs; the
    // tests check that the shipped data holds every one.
    using References = std::vector<std::pair<std::string, int>>;

    // Allocates the cinema, runs its init with both arguments and hands it
    // back autoreleased; null (destroyed) when init fails.
    template <class Cinema>
    static Cinema* make(int eventId, KVMapGameActivity* host)
    {
        auto* cinema = new Cinema();
        if (!cinema->init(eventId, host)) {
            delete cinema;
            return nullptr;
        }
        cinema->autorelease();
        return cinema;
    }
    // Registers the cinema class as the screen of its event id; the block
    // player's delegate is handed over right after it is made.
    template <class Cinema>
    static void registerScreen(int eventId)
    {
        registerMaker(eventId, [](int id, KVMapGameActivity* host) -> KVCinemaBase* { return make<Cinema>(id, host); });
    }

    virtual sg::SGNode* getStageNode() { return m_stageNode; }
    virtual void setStageNode(sg::SGNode* node) { m_stageNode = node; }
    virtual unsigned getLoopSoundId() { return m_loopSoundId; }
    virtual void setLoopSoundId(unsigned id) { m_loopSoundId = id; }
    virtual bool isStaged() { return m_staged; }
    virtual void setStaged(bool staged) { m_staged = staged; }
    virtual int getSceneFlag1() { return m_sceneFlag1; }
    virtual void setSceneFlag1(int flag) { m_sceneFlag1 = flag; }
    virtual int getSceneFlag2() { return m_sceneFlag2; }
    virtual void setSceneFlag2(int flag) { m_sceneFlag2 = flag; }
    virtual int getSceneFlag3() { return m_sceneFlag3; }
    virtual void setSceneFlag3(int flag) { m_sceneFlag3 = flag; }

    // Leaving also stops the timed lines and beats still pending.
    void finishCinema() override;
    void onExitTransitionDidStart() override;

    // Story states of the save: set when a row of the type exists.
    bool hasState(int stateType);
    KVEGameStateModel* readState(int stateType);
    // Exactly one row of the type afterwards, with the status.
    void setState(int stateType, int status);
    int currentTurn();
    // The region the map shows, else the one of the game's record.
    int currentRegionId();
    void writeCaptainsLog(const std::string& text, int entryTypeId, int regionId);
    void writeSystemLog(const std::string& text, int entryTypeId, int regionId);
    // Reads the score (0 when never counted), adds 1, saves it and hands it
    // to the map's story side.
    void countScore(int scoreType);

    // Appends a line spoken by an image speaker (a portrait file and a name).
    void queueImageLine(const std::string& text, const std::string& portrait, const std::string& name,
                        int font = kSpeech);
    void queueText(const std::string& text, int crewFace, int font = kSpeech) { queueLine(text.c_str(), crewFace, font); }

    // The typed place title at the usual spot, a quarter up the window.
    void typeTitle(const std::string& text, int style, double duration);
    // A scene speaker's name label (hidden until a line of its code).
    void addSpeakerName(int tag, const std::string& name, sg::SGPoint at, int z = 21);
    // A scene speaker's figure (hidden until a line of its code).
    void addSpeakerFigure(int tag, const char* file, sg::SGPoint anchor, sg::SGPoint at, int z);
    // The base's starfield backdrop ("tiles/Spacebox_%d.jpg" by the region).
    void addSpaceBackdrop();
    // Runs showNextLine on the cinema layer after the delay.
    void showFirstLineAfter(float seconds);
    // Runs stageScene on the cinema layer after the delay.
    void stageAfter(float seconds);
    // Drops the files from the texture cache; files never loaded are ignored.
    static void dropTextures(std::initializer_list<const char*> files);

protected:
    KVNumberedCinema() = default;

    using Maker = KVCinemaBase* (*)(int eventId, KVMapGameActivity* host);
    static void registerMaker(int eventId, Maker maker);
    // The beat machine's shared head for a cinema that stages beat 0 only:
    // closes past the count, passes every later beat on. True when beat 0
    // is to be staged now.
    bool enterSingleBeat();

private:
    // The closing form: leaves at once, whatever the ready flag.
    void onSkipAll(sg::SGObject* sender) override;

    void stageLater();
    sg::SGNode* m_stageNode = nullptr;
    unsigned m_loopSoundId = 0;
    bool m_staged = false;
    int m_sceneFlag1 = 0;
    int m_sceneFlag2 = 0;
    int m_sceneFlag3 = 0;
};

// Every numbered story cinema and the two courts registered with the cinema
// registry; called once at start (and by tests).
void registerStoryCinemas();
