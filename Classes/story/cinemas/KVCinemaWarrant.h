#pragma once

#include <string>
#include <vector>

#include "story/cinemas/KVCinemaBase.h"

// The bounty-warrant scenes: a hunter takes up a warrant sworn against the
// captain (4100, 4102, 4103, 4104), executes the captain after a lost fight
// (4105, 4106, 4107, 4109) or takes the captain prisoner (4108). One beat:
// a typed caption, then the lines. An execution counts itself in the
// profile and, when the game makes the captain's death permanent, ends the
// career: closing then commits the save and drops back to the region map,
// which opens the memorial.
class KVCinemaWarrant : public KVCinemaBase {
public:
    // Who fills a line's placeholder.
    enum Fill { kNone, kIssuer, kShipName };
    struct Line {
        int speaker;  // 0 the hunter, 1 the captain, 2 a crew member
        int font;     // 0 speech, 1 heading, 2 narration
        Fill fill;
        const char* text;
    };
    struct Script {
        int eventId;
        const char* background;
        const char* caption;
        // The hunter's portrait and name, for the hunter's lines.
        const char* hunterPortrait;
        const char* hunterName;
        std::vector<Line> lines;
        // Executions only: the cause of death and the two closing lines.
        const char* cause;
        const char* careerOver;
        const char* escape;
        // The career-ended forms of closing (all but 4100 and 4104).
        bool endsCareerOnClose;
    };
    static constexpr int kIssuerState = 4102;
    static constexpr int kCaptainPermadeath = 2;
    static constexpr int kCaptionZ = 100;
    static constexpr float kFirstLineDelay = 3.5f;

    // The scripts of the nine scenes, by event id; null for any other.
    static const Script* scriptFor(int eventId);
    static const std::vector<int>& eventIds();
    // Null for an id without a script, or when the layer cannot be made.
    static KVCinemaWarrant* create(int eventId, KVMapGameActivity* host);
    static void registerMakers();

    explicit KVCinemaWarrant(const Script& script);
    ~KVCinemaWarrant() override;

    void buildScript() override;
    void stageScene() override;
    void finishCinema() override;

    const Script& script() const { return m_script; }
    bool isCareerEnded() const { return m_careerEnded; }
    bool isStaged() const { return m_staged; }

protected:
    // The running game's career end (once) and save commit, through the
    // region map's turn processing.
    virtual void endCareer(const std::string& cause);
    virtual void commitSave();

private:
    void onSkipAll(sg::SGObject* sender) override;

    // Counts the execution and, under captain permadeath, ends the career.
    void applyExecution();
    // With the career over: the save committed once, and back to the map.
    void leaveForTheMap();

    const Script& m_script;
    bool m_staged = false;
    bool m_careerEnded = false;
    bool m_committed = false;
};
