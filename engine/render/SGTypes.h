#pragma once

// Plain value records shared by everything that draws. The texture atlas
// uploads vertex records to GL byte for byte, so their layout is fixed and
// checked below.

#include <cstddef>
#include <cstdint>

namespace sg {

struct sgColor3B {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    friend bool operator==(const sgColor3B&, const sgColor3B&) = default;
};

struct sgColor4B {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
    friend bool operator==(const sgColor4B&, const sgColor4B&) = default;
};

// Components from 0.0 to 1.0.
struct sgColor4F {
    float r;
    float g;
    float b;
    float a;
    friend bool operator==(const sgColor4F&, const sgColor4F&) = default;
};

constexpr sgColor3B sgc3(uint8_t r, uint8_t g, uint8_t b) { return sgColor3B{r, g, b}; }
constexpr sgColor4B sgc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return sgColor4B{r, g, b, a}; }
constexpr sgColor4F sgc4f(float r, float g, float b, float a) { return sgColor4F{r, g, b, a}; }

constexpr sgColor4F sgc4FFromSgc4B(sgColor4B c) {
    return sgColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

struct sgVertex2F {
    float x;
    float y;
    friend bool operator==(const sgVertex2F&, const sgVertex2F&) = default;
};

struct sgVertex3F {
    float x;
    float y;
    float z;
    friend bool operator==(const sgVertex3F&, const sgVertex3F&) = default;
};

// Fractions of the texture's width and height; v = 0 is the first uploaded
// pixel row, which is the image's top row.
struct sgTex2F {
    float u;
    float v;
    friend bool operator==(const sgTex2F&, const sgTex2F&) = default;
};

// One interleaved vertex as GL reads it, stride 24.
struct sgV3F_C4B_T2F {
    sgVertex3F vertices;
    sgColor4B colors;
    sgTex2F texCoords;
};

// Corner order tl, bl, tr, br: drawn as a four-vertex triangle strip the
// quad covers its rectangle.
struct sgV3F_C4B_T2F_Quad {
    sgV3F_C4B_T2F tl;
    sgV3F_C4B_T2F bl;
    sgV3F_C4B_T2F tr;
    sgV3F_C4B_T2F br;
};

static_assert(sizeof(sgColor3B) == 3);
static_assert(sizeof(sgColor4B) == 4);
static_assert(sizeof(sgColor4F) == 16);
static_assert(sizeof(sgVertex3F) == 12);
static_assert(sizeof(sgTex2F) == 8);
static_assert(sizeof(sgV3F_C4B_T2F) == 24);
static_assert(offsetof(sgV3F_C4B_T2F, vertices) == 0);
static_assert(offsetof(sgV3F_C4B_T2F, colors) == 12);
static_assert(offsetof(sgV3F_C4B_T2F, texCoords) == 16);
static_assert(sizeof(sgV3F_C4B_T2F_Quad) == 96);

// GL blend factors, source then destination. (GL_ONE, GL_ZERO) means
// "blending off" to the GL state cache.
struct sgBlendFunc {
    uint32_t src;
    uint32_t dst;
    friend bool operator==(const sgBlendFunc&, const sgBlendFunc&) = default;
};

// The factor values the engine uses, spelled out so that this header needs no GL.
constexpr uint32_t kSGBlendFactorZero = 0;               // GL_ZERO
constexpr uint32_t kSGBlendFactorOne = 1;                // GL_ONE
constexpr uint32_t kSGBlendFactorSrcAlpha = 0x0302;      // GL_SRC_ALPHA
constexpr uint32_t kSGBlendFactorOneMinusSrcAlpha = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

// For textures whose colour channels are already multiplied by alpha.
constexpr sgBlendFunc kSGBlendFuncPremultiplied{kSGBlendFactorOne, kSGBlendFactorOneMinusSrcAlpha};
// For textures without premultiplied alpha, or no texture.
constexpr sgBlendFunc kSGBlendFuncNonPremultiplied{kSGBlendFactorSrcAlpha, kSGBlendFactorOneMinusSrcAlpha};
constexpr sgBlendFunc kSGBlendFuncDisable{kSGBlendFactorOne, kSGBlendFactorZero};

enum SGTexture2DPixelFormat : int32_t {
    kSGTexture2DPixelFormat_RGBA8888 = 0,
    kSGTexture2DPixelFormat_RGB888 = 1,
    kSGTexture2DPixelFormat_RGB565 = 2,
    kSGTexture2DPixelFormat_A8 = 3,
    kSGTexture2DPixelFormat_I8 = 4,
    kSGTexture2DPixelFormat_AI88 = 5,
    kSGTexture2DPixelFormat_RGBA4444 = 6,
    kSGTexture2DPixelFormat_RGB5A1 = 7,
    kSGTexture2DPixelFormat_PVRTC4 = 8,
    kSGTexture2DPixelFormat_PVRTC2 = 9,
};

// Bits per pixel of a format as textures report it; RGB888 counts as 32
// although it stores three bytes a pixel. Unknown formats give all bits set.
constexpr uint32_t sgBitsPerPixelForFormat(SGTexture2DPixelFormat format) {
    switch (format) {
        case kSGTexture2DPixelFormat_RGBA8888:
        case kSGTexture2DPixelFormat_RGB888:
            return 32;
        case kSGTexture2DPixelFormat_RGB565:
        case kSGTexture2DPixelFormat_AI88:
        case kSGTexture2DPixelFormat_RGBA4444:
        case kSGTexture2DPixelFormat_RGB5A1:
            return 16;
        case kSGTexture2DPixelFormat_A8:
        case kSGTexture2DPixelFormat_I8:
            return 8;
        case kSGTexture2DPixelFormat_PVRTC4:
            return 4;
        case kSGTexture2DPixelFormat_PVRTC2:
            return 2;
    }
    return 0xFFFFFFFFu;
}

}  // namespace sg
