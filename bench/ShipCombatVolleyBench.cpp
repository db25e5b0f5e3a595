// The busiest ship-combat frame: sixteen craft in play, a torpedo salvo met
// by an intercepting craft, both ships firing (a missile volley, plasma
// bolts and a lance), engines flaring. The shots are fired again every
// second of frames, so the frames measured hold every stage of them. CPU
// time per frame, headless; it needs a GL window (xvfb-run without a
// display).
#include <benchmark/benchmark.h>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "common/BenchGLSession.h"
#include "common/BenchShipFight.h"
#include "director/SGDirector.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "rules/KVRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// A launched craft of one side at its slot, with its figure.
KVCombatCraftSprite* launchBenchCraft(KVCombatShip* combat, int id, int side, int slot)
{
    KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
    craft->setId(id);
    craft->setStateValue(side);
    craft->setCraftSide(side);
    craft->setCraftSlot(slot);
    craft->setSkinName("default");
    craft->setPngPath("craft/fighter");
    craft->setCraftName("Wasp");
    KVCombatCraftSprite* marker = KVCombatCraftSprite::create();
    marker->setCraftModel(craft);
    (side == KVCombatShip::kPlayerSide ? combat->getPlayerCraft() : combat->getEnemyCraft())->addObject(marker);
    marker->setSkeleton(combat->setupCraft(marker));
    return marker;
}

// One shot as the firing figure's event draws it.
void fireBenchShot(KVCombatShip* combat, KVMapShipSprite* from, KVMapShipSprite* at, KVCombatCraftSprite* interceptor,
                   KVEShipWeaponModel* weapon, int outcome)
{
    CombatShipStep& shot = combat->getFireAnimStep();
    shot = CombatShipStep();
    shot.actingShip = from;
    shot.otherShip = at;
    shot.actingCraft = interceptor;
    shot.weapon = weapon;
    shot.firstValue = outcome;
    auto* figure = dynamic_cast<spine::SkeletonAnimation*>(from->getFigure());
    if (figure == nullptr) {
        return;
    }
    if (weapon->getWeaponType() == 7) {
        combat->playTorpedoFire(figure->findBone("Torp1"), figure->findBone("Torp2"), figure);
    } else {
        combat->playGunFire(figure->findBone("Gun1"), figure->findBone("Gun2"), figure);
    }
}

void shipCombatVolleyFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::BenchShipFight fight("ship-combat-volley-bench", 3);
    KVCombatShip* combat = fight.open();
    if (combat == nullptr) {
        state.SkipWithError("the ship-combat scene could not be built");
        return;
    }
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* raider = combat->getEnemyShipSprite();
    KVCombatCraftSprite* guard = nullptr;
    for (int slot = 1; slot <= 8; ++slot) {
        KVCombatCraftSprite* own = launchBenchCraft(combat, 100 + slot, KVCombatShip::kPlayerSide, slot);
        launchBenchCraft(combat, 200 + slot, KVCombatShip::kEnemySide, slot);
        if (slot == 4) {
            guard = own;
        }
    }
    sg::SGScheduler* scheduler = sg::SGDirector::sharedDirector()->getScheduler();
    // The set-up animations end and the engines flare.
    for (int frame = 0; frame < 90; ++frame) {
        scheduler->update(1.0f / 60.0f);
    }
    KVRetained<KVEShipWeaponModel> weapons[4];
    const int kinds[4] = {7, 2, 6, 3};  // torpedo, lance, missiles, plasma
    for (int i = 0; i < 4; ++i) {
        weapons[i] = KVEShipWeaponModel::create();
        weapons[i]->setWeaponType(kinds[i]);
    }
    setRandomState(7);
    int frame = 0;
    for (auto _ : state) {
        sg::SGPoolManager::sharedPoolManager()->push();
        if (frame % 60 == 0) {
            fireBenchShot(combat, raider, player, guard, weapons[0].get(), -2);
            fireBenchShot(combat, raider, player, nullptr, weapons[1].get(), 1);
            fireBenchShot(combat, player, raider, nullptr, weapons[2].get(), 1);
            fireBenchShot(combat, player, raider, nullptr, weapons[3].get(), 1);
        }
        ++frame;
        scheduler->update(1.0f / 60.0f);
        sg::SGPoolManager::sharedPoolManager()->pop();
    }
}

BENCHMARK(shipCombatVolleyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
