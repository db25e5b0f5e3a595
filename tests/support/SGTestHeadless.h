#pragma once

// Pieces for running the engine without a GL context: a director that needs
// no view, textures that have a size but no GL texture, and texture-atlas
// buffer calls that do nothing.

#include <gtest/gtest.h>

#include "director/SGDirector.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"

namespace sgtest {

// Atlas buffer calls that do nothing (buffer names count up from 1), so that
// atlases work without a context.
const sg::SGTextureAtlasGLCalls* noGLAtlasCalls();

// While it lives, texture atlases use noGLAtlasCalls.
class NoGLAtlasScope {
public:
    NoGLAtlasScope() { sg::SGTextureAtlas::setGLCalls(noGLAtlasCalls()); }
    ~NoGLAtlasScope() { sg::SGTextureAtlas::setGLCalls(nullptr); }
    NoGLAtlasScope(const NoGLAtlasScope&) = delete;
    NoGLAtlasScope& operator=(const NoGLAtlasScope&) = delete;
};

// A texture with a pixel size and a GL name but no GL texture behind it. Its
// content size is the pixel size over the director's content scale.
class FakeTexture : public sg::SGTexture2D {
public:
    // Autoreleased.
    static FakeTexture* create(unsigned int wide, unsigned int high, GLuint name = 7)
    {
        auto* texture = new FakeTexture(wide, high, name);
        texture->autorelease();
        return texture;
    }

    FakeTexture(unsigned int wide, unsigned int high, GLuint name) : m_wide(wide), m_high(high), m_name(name) {}

    unsigned int getPixelsWide() const override { return m_wide; }
    unsigned int getPixelsHigh() const override { return m_high; }
    GLuint getName() const override { return m_name; }
    sg::SGSize getContentSize() const override
    {
        const float scale = sg::SGDirector::sharedDirector()->getContentScaleFactor();
        return sg::SGSize(static_cast<float>(m_wide) / scale, static_cast<float>(m_high) / scale);
    }

private:
    unsigned int m_wide;
    unsigned int m_high;
    GLuint m_name;
};

// A fresh director without a view for every test: a 480 x 320 window at one
// point a pixel. Tearing down empties the texture cache and purges the
// director.
class HeadlessDirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = sg::SGDirector::sharedDirector();
        director->setWinSize(sg::SGSize(480, 320));
        director->setContentScaleFactor(1.0f);
    }

    void TearDown() override;

    sg::SGDirector* director = nullptr;
};

}  // namespace sgtest
