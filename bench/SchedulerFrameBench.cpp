// One frame of scheduler and action-manager work for a screen of 10,000
// running nodes, each with an action that moves it.

#include <benchmark/benchmark.h>

#include "actions/SGActionInterval.h"
#include "actions/SGScheduler.h"
#include "director/SGDirector.h"
#include "nodes/SGNode.h"

using namespace sg;

namespace {

constexpr int kNodeCount = 10000;

// Moves its node along x over its duration; long enough never to finish
// while the benchmark runs.
class DriftAction : public SGActionInterval {
public:
    static DriftAction* create(float duration, float distance)
    {
        DriftAction* action = new DriftAction();
        action->initWithDuration(duration);
        action->m_distance = distance;
        action->autorelease();
        return action;
    }
    void startWithTarget(SGNode* target) override
    {
        SGActionInterval::startWithTarget(target);
        m_startX = target->getPositionX();
    }
    void update(float t) override { m_target->setPositionX(m_startX + m_distance * t); }

private:
    float m_startX = 0.0f;
    float m_distance = 0.0f;
};

// A node with a per-frame update of its own, as many game nodes have.
class TickingNode : public SGNode {
public:
    static TickingNode* create()
    {
        TickingNode* node = new TickingNode();
        node->init();
        node->autorelease();
        return node;
    }
    void update(float dt) override { m_age += dt; }

private:
    float m_age = 0.0f;
};

// Builds a running tree of kNodeCount children, runs one frame of the
// scheduler per iteration, then tears the director down.
void runFrames(benchmark::State& state, bool withUpdates)
{
    SGDirector* director = SGDirector::sharedDirector();
    SGNode* root = SGNode::create();
    root->onEnter();
    for (int i = 0; i < kNodeCount; ++i) {
        SGNode* node = withUpdates ? TickingNode::create() : SGNode::create();
        root->addChild(node);
        node->runAction(DriftAction::create(1.0e6f, 100.0f));
        if (withUpdates) {
            node->scheduleUpdate();
        }
    }
    SGScheduler* scheduler = director->getScheduler();
    for (auto _ : state) {
        scheduler->update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kNodeCount);
    root->onExit();
    root->cleanup();
    director->purgeDirector();
}

void BM_FrameActionsOnly(benchmark::State& state)
{
    runFrames(state, false);
}

void BM_FrameActionsAndUpdates(benchmark::State& state)
{
    runFrames(state, true);
}

}  // namespace

BENCHMARK(BM_FrameActionsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameActionsAndUpdates)->Unit(benchmark::kMicrosecond);
