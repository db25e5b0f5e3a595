#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/SGCallbackFailure.h"
#include "base/SGObject.h"

namespace actionstest {

// Holds the one reference a test owns and releases it at scope end.
template <typename T>
class Owned {
public:
    explicit Owned(T* object) : m_object(object) {}
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    void reset()
    {
        if (m_object != nullptr) {
            m_object->release();
            m_object = nullptr;
        }
    }

private:
    T* m_object;
};

// A failure the program recovers from, and the handler that takes it for
// as long as it lives (any other failure it leaves).
struct RecoverableFailure : std::runtime_error {
    RecoverableFailure() : std::runtime_error("recoverable") {}
};
class TakesRecoverableFailures {
public:
    TakesRecoverableFailures()
    {
        sg::SGAddCallbackFailureHandler(this, [this](const std::exception& failure) {
            const bool recoverable = dynamic_cast<const RecoverableFailure*>(&failure) != nullptr;
            taken += recoverable ? 1 : 0;
            return recoverable;
        });
    }
    ~TakesRecoverableFailures() { sg::SGRemoveCallbackFailureHandler(this); }
    TakesRecoverableFailures(const TakesRecoverableFailures&) = delete;
    TakesRecoverableFailures& operator=(const TakesRecoverableFailures&) = delete;

    int taken = 0;
};

// Shared, ordered record of what the probes were asked to do in a frame.
using CallLog = std::vector<std::string>;

// A scheduling target: records its per-frame updates and the calls of its
// two member functions, and runs an optional hook inside each, so that a
// test can schedule or unschedule things from inside a callback.
class Probe : public sg::SGObject {
public:
    Probe(std::string name, CallLog* log) : m_name(std::move(name)), m_log(log) {}

    void update(float dt) override
    {
        updates.push_back(dt);
        record("update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void tick(float elapsed)
    {
        ticks.push_back(elapsed);
        record("tick");
        if (onTick) {
            onTick();
        }
    }
    void tock(float elapsed)
    {
        tocks.push_back(elapsed);
        record("tock");
        if (onTock) {
            onTock();
        }
    }

    std::vector<float> updates;
    std::vector<float> ticks;
    std::vector<float> tocks;
    std::function<void()> onUpdate;
    std::function<void()> onTick;
    std::function<void()> onTock;

private:
    void record(const char* what)
    {
        if (m_log != nullptr) {
            m_log->push_back(m_name + "." + what);
        }
    }

    std::string m_name;
    CallLog* m_log;
};

}  // namespace actionstest

#include "actions/SGActionInstant.h"
#include "actions/SGActionInterval.h"

namespace actionstest {

// An interval action that records its fractions, steps and stops, and runs
// optional hooks inside its step and its stop.
class ProbeAction : public sg::SGActionInterval {
public:
    // Owned by the caller (count 1).
    static ProbeAction* make(float duration, std::string name = "", CallLog* log = nullptr)
    {
        auto* action = new ProbeAction(std::move(name), log);
        action->initWithDuration(duration);
        return action;
    }

    void update(float t) override { updates.push_back(t); }
    void step(float dt) override
    {
        ++steps;
        if (m_log != nullptr) {
            m_log->push_back(m_name);
        }
        sg::SGActionInterval::step(dt);
        if (onStep) {
            onStep();
        }
    }
    void stop() override
    {
        ++stops;
        sg::SGActionInterval::stop();
        if (onStop) {
            onStop();
        }
    }

    std::vector<float> updates;
    int steps = 0;
    int stops = 0;
    std::function<void()> onStep;
    std::function<void()> onStop;

private:
    ProbeAction(std::string name, CallLog* log) : m_name(std::move(name)), m_log(log) {}

    std::string m_name;
    CallLog* m_log;
};

// An instant action that records what it was asked to apply.
class ProbeInstant : public sg::SGActionInstant {
public:
    explicit ProbeInstant(std::string name = "", CallLog* log = nullptr)
        : m_name(std::move(name)), m_log(log)
    {
    }

    void update(float t) override
    {
        updates.push_back(t);
        if (m_log != nullptr) {
            m_log->push_back(m_name);
        }
    }
    void stop() override
    {
        ++stops;
        sg::SGActionInstant::stop();
    }

    std::vector<float> updates;
    int stops = 0;

private:
    std::string m_name;
    CallLog* m_log;
};

}  // namespace actionstest
