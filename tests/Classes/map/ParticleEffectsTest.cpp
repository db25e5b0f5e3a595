// The shipped particle effects of the map load as working emitters with
// their textures: the starfield and the engine flame burn for ever, the two
// banners' sparks stop by themselves.
#include <gtest/gtest.h>

#include "particles/SGParticleSystemQuad.h"
#include "support/SGTestGLFixture.h"

namespace {

class ParticleEffectsTest : public sgtest::GLDirectorTest {};

TEST_F(ParticleEffectsTest, TheMapsEffectsLoadAndEmit)
{
    if (IsSkipped()) {
        return;
    }
    struct Case {
        const char* file;
        bool endless;
    };
    const Case cases[] = {
        {"peffs/peff_kickstarter_starfield.plist", true},
        {"peffs/peff_engine_blue.plist", true},
        {"peffs/peffect_quad_welcome.plist", false},
        {"peffs/peffect_combat_welcome.plist", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        sg::SGParticleSystemQuad* effect = sg::SGParticleSystemQuad::create(c.file);
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->getTexture(), nullptr) << "its texture is generated too";
        EXPECT_GT(effect->getTotalParticles(), 0u);
        for (int step = 0; step < 30; ++step) {
            effect->update(1.0f / 30);
        }
        EXPECT_GT(effect->getParticleCount(), 0u) << "a second in, it shows particles";
        for (int step = 0; step < 120; ++step) {
            effect->update(1.0f / 30);
        }
        EXPECT_EQ(effect->isActive(), c.endless);
        if (!c.endless) {
            EXPECT_EQ(effect->getParticleCount(), 0u) << "the sparks have died out";
        }
    }
}

}  // namespace
