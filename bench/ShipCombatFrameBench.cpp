// One ship-combat frame: the scene's step clock and every running action and
// update of its nodes (both ship figures animating, their engine flares'
// particles, the drifting stars, a floating notice and a damage number),
// with the status panels rebuilt once per turn's worth of frames. CPU time
// per frame, headless; it needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "common/BenchGLSession.h"
#include "common/BenchShipFight.h"
#include "director/SGDirector.h"
#include "rules/KVRandom.h"

namespace {

void shipCombatFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::BenchShipFight fight("ship-combat-bench", 5);
    KVCombatShip* combat = fight.open();
    if (combat == nullptr) {
        state.SkipWithError("the ship-combat scene could not be built");
        return;
    }
    sg::SGNode* anchor = sg::SGNode::create();
    combat->addChild(anchor, 23, KVCombatShip::kRightTextAnchorTag);
    sg::SGScheduler* scheduler = sg::SGDirector::sharedDirector()->getScheduler();
    setRandomState(7);
    int frame = 0;
    for (auto _ : state) {
        sg::SGPoolManager::sharedPoolManager()->push();
        if (frame % 120 == 0) {
            combat->refreshStatusPanels();
            combat->setRightTextCount(0);
            anchor->removeAllChildrenWithCleanup(true);
            combat->showFloatingNotice(combat->getEnemyShipSprite(), 0, "icon_prop_hull.png", "Firing!!");
            combat->showDamageNumber(combat->getEnemyShipSprite(), 7, false);
        }
        ++frame;
        scheduler->update(1.0f / 60.0f);
        sg::SGPoolManager::sharedPoolManager()->pop();
    }
}

BENCHMARK(shipCombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
