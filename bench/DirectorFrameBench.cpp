// The cost of one director frame (delta time, scheduler and actions, scene
// visit, pool drain) for a scene of 10,000 nodes, each under a repeating
// sequence of moves and rotations. The clock is fixed at 1/60 s per frame so
// that every run does the same work. Headless (no GL: the visit computes
// transforms and draws nothing), and on a real window with every node a
// small colour layer that draws (needs a display: xvfb-run).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "actions/SGMoveBy.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGRotateBy.h"
#include "actions/SGSequence.h"
#include "base/SGGeometry.h"
#include "director/SGDirector.h"
#include "nodes/SGLayerColor.h"
#include "nodes/SGNode.h"
#include "nodes/SGScene.h"

#include "common/BenchGLSession.h"

using namespace sg;

namespace {

constexpr int kNodeCount = 10000;
constexpr int32_t kFrameMicroseconds = 16667;

void useFixedClock(SGDirector* director)
{
    director->setTimeSource([now = int64_t{0}]() mutable {
        now += kFrameMicroseconds;
        SGTimeValue t;
        t.seconds = static_cast<int32_t>(now / 1000000);
        t.microseconds = static_cast<int32_t>(now % 1000000);
        return t;
    });
}

SGAction* makeAction(int i)
{
    // Different lengths, so that the nodes are at different steps.
    const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
    return SGRepeatForever::create(SGSequence::create(SGMoveBy::create(d, SGPoint(40, 10)),
                                                      SGRotateBy::create(d, 90.0f, 90.0f),
                                                      SGMoveBy::create(d, SGPoint(-40, -10))));
}

SGNode* makeNode(int i, bool drawn)
{
    SGNode* node = drawn ? static_cast<SGNode*>(SGLayerColor::create(sgColor4B{200, 100, 50, 255}, 4, 4))
                         : SGNode::create();
    node->setPosition(SGPoint(static_cast<float>(i % 100) * 6.0f, static_cast<float>(i / 100) * 4.0f));
    node->runAction(makeAction(i));
    return node;
}

// Builds the scene, switches to it, then times one main-loop pass per
// iteration.
void runFrames(benchmark::State& state, SGDirector* director, bool drawn)
{
    SGScene* scene = SGScene::create();
    for (int i = 0; i < kNodeCount; ++i) {
        scene->addChild(makeNode(i, drawn));
    }
    director->runWithScene(scene);
    director->mainLoop();  // the switch to the scene and the first steps
    director->mainLoop();

    for (auto _ : state) {
        director->mainLoop();
    }
    state.counters["nodes"] = kNodeCount;
    state.SetItemsProcessed(state.iterations() * kNodeCount);
    director->purgeDirector();
}

void BM_DirectorFrameHeadless(benchmark::State& state)
{
    SGDirector* director = SGDirector::sharedDirector();
    director->setWinSize(SGSize(1600, 900));
    useFixedClock(director);
    runFrames(state, director, false);
}
BENCHMARK(BM_DirectorFrameHeadless)->Unit(benchmark::kMillisecond);

void BM_DirectorFrameGL(benchmark::State& state)
{
    sgbench::BenchGLSession::Options options;
    options.showWindow = true;
    options.prepareDirector = useFixedClock;
    sgbench::BenchGLSession session(state, options);
    if (!session.ready()) {
        return;
    }
    // The purge at the end ends the view and its window.
    runFrames(state, session.director(), true);
}
BENCHMARK(BM_DirectorFrameGL)->Unit(benchmark::kMillisecond);

}  // namespace
