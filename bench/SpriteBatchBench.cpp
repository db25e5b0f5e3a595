// Drawing 10,000 sprites of one sheet, through a batch node (one draw call)
// and each on its own (one draw call a sprite), on a hidden GL window. Each
// iteration waits for GL to finish, so the figures include the rendering.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "nodes/SGNode.h"
#include "platform/SGGL.h"
#include "render/SGImage.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"

#include "common/BenchGLSession.h"

using namespace sg;

namespace {

constexpr int kSpriteCount = 10000;
constexpr int kSheetSide = 256;
// Must divide kSheetSide evenly: 256 / 32 gives 8 frames a side, 64 in all.
constexpr int kFrameSide = 32;
// addSprites wraps its positions at a literal 800 and 600, so a change of window size has to be
// made there as well.
constexpr float kWindowWidth = 800;
constexpr float kWindowHeight = 600;

// A sheet of 8 x 8 frames of 32 x 32 pixels, each its own colour, every
// third one stored turned.
std::vector<SGSpriteFrame*> makeSheetFrames()
{
    std::vector<unsigned char> pixels(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            // Four bytes a pixel, row by row: x = 40, y = 3 starts at byte (3 * 256 + 40) * 4 =
            // 3232 and gets red 40, green 3 and blue 32.
            unsigned char* p = &pixels[(static_cast<size_t>(y) * kSheetSide + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>((x / kFrameSide) * 32);
            p[3] = 255;
        }
    }
    auto* image = new SGImage();
    image->initWithImageData(pixels.data(), static_cast<long>(pixels.size()), SGImage::kFmtRawData, kSheetSide,
                             kSheetSide, 8);
    SGTexture2D* texture = SGTextureCache::sharedTextureCache()->addUIImage(image, "bench_sprite_sheet");
    // Drops the reference from new; from here on the texture is reached through the cache's key,
    // which runSprites removes at its end.
    image->release();

    std::vector<SGSpriteFrame*> frames;
    const int perSide = kSheetSide / kFrameSide;
    for (int i = 0; i < perSide * perSide; ++i) {
        // Frames run left to right, then down: i = 9 is column 1, row 1, so its rectangle starts
        // at (32, 32), and as a multiple of 3 it is marked as turned.
        const SGRect rect(static_cast<float>((i % perSide) * kFrameSide), static_cast<float>((i / perSide) * kFrameSide),
                          kFrameSide, kFrameSide);
        SGSpriteFrame* frame = SGSpriteFrame::createWithTexture(texture, rect, i % 3 == 0, SGPointZero,
                                                                SGSize(kFrameSide, kFrameSide));
        // The caller owns one reference to each frame returned and must release it.
        frame->retain();
        frames.push_back(frame);
    }
    return frames;
}

// 10,000 sprites spread over the window, added to the parent.
std::vector<SGSprite*> addSprites(SGNode* parent, const std::vector<SGSpriteFrame*>& frames)
{
    std::vector<SGSprite*> sprites;
    sprites.reserve(kSpriteCount);
    for (int i = 0; i < kSpriteCount; ++i) {
        // The frames are dealt out in turn, so sprite 64 takes frame 0 again. All share one
        // texture, as a batch node requires of its children.
        SGSprite* sprite = SGSprite::createWithSpriteFrame(frames[static_cast<size_t>(i) % frames.size()]);
        // Fixed arithmetic instead of random numbers gives every run the same layout: sprite 100
        // lands at (500, 500). The pairs repeat after 2,400 sprites, so some sprites lie exactly
        // on top of others.
        sprite->setPosition(SGPoint(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 600)));
        parent->addChild(sprite);
        // The list only borrows the sprites; the parent keeps them alive, so it must not be used
        // once the children are removed.
        sprites.push_back(sprite);
    }
    return sprites;
}

void drawFrame(SGNode* node)
{
    glClear(GL_COLOR_BUFFER_BIT);
    // The push and pop leave the matrix stack as it was, however many frames are drawn.
    kmGLPushMatrix();
    node->visit();
    kmGLPopMatrix();
    glFinish();
}

enum class Mode { Batched, BatchedMoving, Unbatched };

// Builds the same sprites under a root chosen by the mode, draws one frame unmeasured, then times
// drawFrame. Apart from the root and the movement the modes share everything, so their figures can
// be compared.
void runSprites(benchmark::State& state, Mode mode)
{
    sgbench::BenchGLSession::Options options;
    options.width = kWindowWidth;
    options.height = kWindowHeight;
    sgbench::BenchGLSession session(state, options);
    if (!session.ready()) {
        return;
    }
    SGDirector* director = session.director();
    std::vector<SGSpriteFrame*> frames = makeSheetFrames();
    SGNode* root = nullptr;
    if (mode == Mode::Unbatched) {
        root = SGNode::create();
    } else {
        // Reserving room for all the sprites up front keeps the batch from having to grow while
        // they are added.
        root = SGSpriteBatchNode::createWithTexture(frames.front()->getTexture(), kSpriteCount);
    }
    root->retain();
    std::vector<SGSprite*> sprites = addSprites(root, frames);
    drawFrame(root);  // the first frame sorts and uploads everything

    // Taken after the first frame, so that frame's draw calls stay out of the average.
    const unsigned long drawsBefore = director->getDrawCount();
    float shift = 0.0f;
    for (auto _ : state) {
        if (mode == Mode::BatchedMoving) {
            // shift runs 1, 2 and so on to 11, then 0, a cycle of 12 frames. Six of them move the
            // sprites right and six left, so they end each cycle where they began and never drift
            // out of the window.
            shift = shift > 10.0f ? 0.0f : shift + 1.0f;
            for (SGSprite* sprite : sprites) {
                sprite->setPositionX(sprite->getPositionX() + (shift > 5.0f ? -1.0f : 1.0f));
            }
        }
        drawFrame(root);
    }
    const auto iterations = static_cast<double>(state.iterations());
    // An average per measured frame; the test avoids a division by zero when no iteration ran.
    state.counters["draw_calls"] =
        iterations > 0 ? static_cast<double>(director->getDrawCount() - drawsBefore) / iterations : 0.0;
    state.SetItemsProcessed(state.iterations() * kSpriteCount);

    // The sprites go first, then the root, the frames and last the cached texture, so nothing is
    // left under the key when the next benchmark builds its sheet.
    root->removeAllChildrenWithCleanup(true);
    root->release();
    for (SGSpriteFrame* frame : frames) {
        frame->release();
    }
    SGTextureCache::sharedTextureCache()->removeTextureForKey("bench_sprite_sheet");
}

void BM_SpritesInABatch(benchmark::State& state)
{
    runSprites(state, Mode::Batched);
}
BENCHMARK(BM_SpritesInABatch)->Unit(benchmark::kMillisecond);

// Set beside the still batch, this shows what it costs to change every sprite's position each
// frame.
void BM_MovingSpritesInABatch(benchmark::State& state)
{
    runSprites(state, Mode::BatchedMoving);
}
BENCHMARK(BM_MovingSpritesInABatch)->Unit(benchmark::kMillisecond);

void BM_SpritesNotInABatch(benchmark::State& state)
{
    runSprites(state, Mode::Unbatched);
}
BENCHMARK(BM_SpritesNotInABatch)->Unit(benchmark::kMillisecond);

}  // namespace
