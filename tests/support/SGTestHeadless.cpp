/*
 * Replaces the atlas's GL buffer calls with a table that touches no GL, and empties the shared
 * texture cache and director after a test.
 */
#include "support/SGTestHeadless.h"

#include "render/SGTextureCache.h"

namespace sgtest {

const sg::SGTextureAtlasGLCalls* noGLAtlasCalls()
{
    static const sg::SGTextureAtlasGLCalls calls{
        [](GLsizei count, GLuint* buffers) {
            for (GLsizei i = 0; i < count; ++i) {
                // Names start at 1 because GL keeps 0 for no buffer. Each call counts afresh: two
                // buffers get 1 and 2, the next call 1 again.
                buffers[i] = static_cast<GLuint>(i + 1);
            }
        },
        [](GLsizei, const GLuint*) {},
        [](GLenum, GLuint) {},
        [](GLenum, GLsizeiptr, const void*, GLenum) {},
        [](GLenum, GLintptr, GLsizeiptr, const void*) {},
        [](GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {},
        [](GLenum, GLsizei, GLenum, const void*) {},
    };
    return &calls;
}

void HeadlessDirectorTest::TearDown()
{
    sg::SGTextureCache::purgeSharedTextureCache();
    sg::SGDirector::sharedDirector()->purgeDirector();
}

}  // namespace sgtest
