/*
 * Gives each GL test a director that draws into the shared window, and afterwards frees what the
 * test made while the context is still there.
 */
#include "support/SGTestGLFixture.h"

#include "base/SGAutoreleasePool.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"

namespace sgtest {

void GLDirectorTest::SetUp()
{
    SG_REQUIRE_GL_CONTEXT();
    sg::SGPoolManager::sharedPoolManager()->push();
    director = sg::SGDirector::sharedDirector();
    director->setContentScaleFactor(1.0f);
    attachTestView2D(director);
}

void GLDirectorTest::TearDown()
{
    // Still null when SetUp skipped for want of a context: no pool was pushed and no view
    // attached, so there is nothing to undo.
    if (director == nullptr) {
        return;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    sg::SGPoolManager::sharedPoolManager()->pop();
    purgeCaches();
    sg::SGTextureCache::purgeSharedTextureCache();
    director->setOpenGLView(nullptr);
    director->purgeDirector();
    sg::SGShaderCache::purgeSharedShaderCache();
    sg::kmGLFreeAll();
}

}  // namespace sgtest
