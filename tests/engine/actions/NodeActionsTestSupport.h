#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "actions/SGActionInstant.h"
#include "actions/SGActionInterval.h"

#include "actions/SGActionManager.h"
#include "actions/SGScheduler.h"
#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "director/SGDirector.h"
#include "nodes/SGNode.h"
#include "nodes/SGNodeRGBA.h"

namespace nodeactionstest {

// A running root node under the window-less director. Nodes added to it run
// their actions at once; frames step the director's scheduler, which runs the
// action manager first, exactly as the director's frame does. The purge at
// the end removes every action and drains the autorelease pool.
class NodeActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sg::SGDirector::sharedDirector()->setWinSize(sg::SGSize(480.0f, 320.0f));
        root = sg::SGNode::create();
        root->onEnter();
    }
    void TearDown() override
    {
        root->onExit();
        sg::SGDirector::sharedDirector()->purgeDirector();
    }

    // A coloured node, running, child of the root.
    sg::SGNodeRGBA* addNode()
    {
        sg::SGNodeRGBA* node = sg::SGNodeRGBA::create();
        root->addChild(node);
        return node;
    }
    static void frame(float dt) { sg::SGDirector::sharedDirector()->getScheduler()->update(dt); }
    static void frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            frame(dt);
        }
    }
    static unsigned int runningActions(sg::SGNode* node)
    {
        return sg::SGDirector::sharedDirector()->getActionManager()->numberOfRunningActionsInTarget(node);
    }

    sg::SGNode* root = nullptr;
};

inline void expectPoint(const sg::SGPoint& p, float x, float y, const std::string& label, float eps = 1e-3f)
{
    EXPECT_NEAR(p.x, x, eps) << label;
    EXPECT_NEAR(p.y, y, eps) << label;
}

// The object whose member functions call-function actions run: records each
// call with the node and data it was given.
class CallRecorder : public sg::SGObject {
public:
    struct Call {
        std::string what;
        sg::SGNode* node;
        void* data;
    };

    void called() { calls.push_back({"plain", nullptr, nullptr}); }
    void calledWithNode(sg::SGNode* node) { calls.push_back({"node", node, nullptr}); }
    void calledWithData(sg::SGNode* node, void* data) { calls.push_back({"data", node, data}); }

    std::vector<Call> calls;
};

using Trace = std::vector<std::string>;

inline std::string traceFraction(const std::string& name, float t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(t));
    return name + ":" + text;
}

// An interval action that writes its starts, fractions and stops into a
// shared trace ("a:start", "a:0.500", "a:stop"), so that a test can read the
// timeline a composite drives.
class TraceAction : public sg::SGActionInterval {
public:
    static TraceAction* create(float duration, std::string name, Trace* trace)
    {
        auto* action = new TraceAction(std::move(name), trace);
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }

    sg::SGObject* copyWithZone(sg::SGZone* /*pZone*/) override
    {
        auto* copy = new TraceAction(m_name + "'", m_trace);
        fillCopy(copy);
        return copy;
    }
    void startWithTarget(sg::SGNode* target) override
    {
        sg::SGActionInterval::startWithTarget(target);
        m_trace->push_back(m_name + ":start");
    }
    void update(float t) override { m_trace->push_back(traceFraction(m_name, t)); }
    void stop() override
    {
        m_trace->push_back(m_name + ":stop");
        sg::SGActionInterval::stop();
    }
    sg::SGFiniteTimeAction* reverse() override { return create(m_duration, m_name + "~", m_trace); }

private:
    TraceAction(std::string name, Trace* trace) : m_name(std::move(name)), m_trace(trace) {}

    std::string m_name;
    Trace* m_trace;
};

// An instant action that writes each application ("i:apply") into the trace.
class TraceInstant : public sg::SGActionInstant {
public:
    static TraceInstant* create(std::string name, Trace* trace)
    {
        auto* action = new TraceInstant(std::move(name), trace);
        action->autorelease();
        return action;
    }

    sg::SGObject* copyWithZone(sg::SGZone* /*pZone*/) override
    {
        auto* copy = new TraceInstant(m_name, m_trace);
        fillCopy(copy);
        return copy;
    }
    void update(float /*t*/) override { m_trace->push_back(m_name + ":apply"); }

private:
    TraceInstant(std::string name, Trace* trace) : m_name(std::move(name)), m_trace(trace) {}

    std::string m_name;
    Trace* m_trace;
};

// The trace so far, emptied.
inline Trace take(Trace& trace)
{
    Trace taken;
    taken.swap(trace);
    return taken;
}

}  // namespace nodeactionstest
