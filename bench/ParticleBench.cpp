// The per-frame cost of a particle system of 2,000 live particles: one step
// of 1/60 s (motion, colour, size, spin, the squares of the live particles,
// and the births that refill the slots of the dead), headless in both motion
// models; and, on a real window, the step with the upload and the one draw
// call (needs a display: xvfb-run).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "base/SGRandom.h"
#include "director/SGDirector.h"
#include "particles/SGParticleSystemQuad.h"
#include "platform/SGGL.h"
#include "render/SGTexture2D.h"
#include "render/kmGLMatrixStack.h"

#include "common/BenchGLSession.h"

using namespace sg;

namespace {

constexpr unsigned int kParticles = 2000;
constexpr float kFrame = 1.0f / 60.0f;

// Always full: the emission rate refills every slot freed in a frame.
SGParticleSystemQuad* makeSystem(int mode)
{
    SGParticleSystemQuad* system = SGParticleSystemQuad::createWithTotalParticles(kParticles);
    system->setEmitterMode(mode);
    system->setDuration(kSGParticleDurationInfinity);
    system->setLife(2.0f);
    system->setLifeVar(0.5f);
    system->setEmissionRate(static_cast<float>(kParticles) * 4.0f);
    system->setAngle(90);
    system->setAngleVar(180);
    system->setPosVar(SGPoint(20, 20));
    system->setStartColor(sgColor4F{1, 0.6f, 0.2f, 1});
    system->setStartColorVar(sgColor4F{0, 0.2f, 0.2f, 0});
    system->setEndColor(sgColor4F{0.4f, 0, 0, 0});
    system->setStartSize(8);
    system->setStartSizeVar(3);
    system->setEndSize(2);
    system->setStartSpin(0);
    system->setEndSpin(360);
    system->setEndSpinVar(90);
    system->setGravity(SGPoint(0, -60));
    system->setSpeed(80);
    system->setSpeedVar(30);
    system->setRadialAccel(-10);
    system->setTangentialAccel(15);
    system->setStartRadius(120);
    system->setStartRadiusVar(20);
    system->setEndRadius(10);
    system->setRotatePerSecond(90);
    system->setRotatePerSecondVar(30);
    system->setPositionType(kSGPositionTypeFree);
    system->setPosition(320, 240);
    // Warm up to the steady state.
    for (int i = 0; i < 180; ++i) {
        system->update(kFrame);
    }
    return system;
}

void stepFrames(benchmark::State& state, int mode)
{
    sgSrand(1);
    SGDirector* director = SGDirector::sharedDirector();
    director->setWinSize(SGSize(640, 480));
    SGParticleSystemQuad* system = makeSystem(mode);
    for (auto _ : state) {
        system->update(kFrame);
        benchmark::DoNotOptimize(system->getQuads());
    }
    state.counters["live"] = static_cast<double>(system->getParticleCount());
    state.SetItemsProcessed(state.iterations() * system->getParticleCount());
    director->purgeDirector();
}

void BM_ParticleStepGravity(benchmark::State& state)
{
    stepFrames(state, kSGParticleModeGravity);
}
BENCHMARK(BM_ParticleStepGravity)->Unit(benchmark::kMicrosecond);

void BM_ParticleStepRadius(benchmark::State& state)
{
    stepFrames(state, kSGParticleModeRadius);
}
BENCHMARK(BM_ParticleStepRadius)->Unit(benchmark::kMicrosecond);

// Step, upload and one draw call, finished by the driver each frame.
void BM_ParticleStepAndDrawGL(benchmark::State& state)
{
    sgbench::BenchGLSession::Options options;
    options.showWindow = true;
    sgbench::BenchGLSession session(state, options);
    if (!session.ready()) {
        return;
    }
    sgSrand(1);
    SGDirector* director = session.director();

    std::vector<unsigned char> pixels(16 * 16 * 4, 255);
    SGTexture2D* texture = SGTexture2D::create();
    if (!texture->initWithData(pixels.data(), kSGTexture2DPixelFormat_RGBA8888, 16, 16, SGSize(16, 16))) {
        state.SkipWithError("no texture");
        return;
    }
    SGParticleSystemQuad* system = makeSystem(kSGParticleModeGravity);
    system->setTexture(texture);

    const unsigned long drawsBefore = director->getDrawCount();
    for (auto _ : state) {
        system->update(kFrame);
        kmGLPushMatrix();
        system->visit();
        kmGLPopMatrix();
        glFinish();
    }
    state.counters["live"] = static_cast<double>(system->getParticleCount());
    state.counters["drawCallsPerFrame"] = benchmark::Counter(
        static_cast<double>(director->getDrawCount() - drawsBefore) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * system->getParticleCount());
}
BENCHMARK(BM_ParticleStepAndDrawGL)->Unit(benchmark::kMicrosecond);

}  // namespace
