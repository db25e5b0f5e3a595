#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "state/KVMapAction.h"

class CppSQLite3DB;
class KVTurnProcessing;

// The region map's queue of map actions and its timed service: one action
// per step, a step every interval (0.2 s, 0.05 s at the fast map speed),
// held while the map is paused or busy. Each served action runs under a
// savepoint of the save's open transaction: an action that throws is rolled
// back as a whole, logged and reported to the player, input is switched on
// again, and the queue goes on with the next step.
class KVMapActionRunner {
public:
    static constexpr float kNormalInterval = 0.2f;
    static constexpr float kFastInterval = 0.05f;

    struct Hooks {
        // The save's connection the savepoints are taken on; null serves
        // without one (no save open).
        std::function<CppSQLite3DB*()> saveDb;
        // The travel step's hazard roll (type 15), owned by the map.
        std::function<void()> travelStep;
        // Tells the player an action failed and was undone.
        std::function<void(const std::string&)> notifyFailure;
        // Switches map input back on after a failure.
        std::function<void()> enableInput;
        // The save has fallen out of its open transaction (SQLite rolled
        // back everything since the last commit on a full disk or an I/O
        // error): the map must go back to its last checkpoint. Without it
        // the queue serves on.
        std::function<void()> transactionLost;
        // A failure the map answers for the whole game (a full disk, a
        // folder that takes no writes: it names the file or folder); true
        // when taken. Any other failure is the runner's notice.
        std::function<bool(const std::exception&)> takeFailure;
        // The HUD's date line and footer redrawn (type 11), and its event
        // list read again with the whole HUD (type 10): the map's HUD, when
        // the map has one, else the turn processing's own.
        std::function<void()> refreshDate;
        std::function<void()> refreshEventList;
        // A story block the save holds due (type 24), played by the map.
        std::function<void()> dueBlock;
        // Whether the map may serve now beside its own pause (nothing stands
        // over it, no commit waits); null: always.
        std::function<bool()> mayServe;
    };

    KVMapActionRunner(KVTurnProcessing* turns, Hooks hooks) : m_turns(turns), m_hooks(std::move(hooks)) {}

    KVMapActionQueue& queue() { return m_queue; }
    void push(const MapAction& action);

    // Per frame: at most one action.
    void update(float dt);

    bool paused = false;
    bool busy = false;
    bool eventListRefreshRequested = false;
    float queueTimer = 0.0f;
    float queueInterval = kNormalInterval;
    int failedActions = 0;

    void setFastSpeed(bool fast) { queueInterval = fast ? kFastInterval : kNormalInterval; }

    // Serves one action at once, under its savepoint; true when it ran
    // through, false when it failed and was undone.
    bool serve(const MapAction& action);

private:
    void dispatch(const MapAction& action);

    KVMapActionQueue m_queue;
    KVTurnProcessing* m_turns;
    Hooks m_hooks;
};
