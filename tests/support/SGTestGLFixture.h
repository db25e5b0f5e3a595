#pragma once

#include <gtest/gtest.h>

#include "director/SGDirector.h"
#include "support/SGTestGLContext.h"

namespace sgtest {

// Drawing through the director into the shared test window: a 2D projection,
// one point a window pixel, on black, inside a fresh autorelease pool. Skips
// the test without a display; a subclass's SetUp returns when IsSkipped().
// Tearing down checks that GL reported no error, then frees the pool, the
// textures, the view, the director, the shaders and the matrix stacks.
class GLDirectorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs just before the texture cache is emptied: the place to drop other
    // caches that hold textures.
    virtual void purgeCaches() {}

    sg::SGDirector* director = nullptr;
};

}  // namespace sgtest
