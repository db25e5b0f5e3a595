// A 256 x 256 tile layer (65,536 tiles of 8 x 8 pixels, 64 different tiles,
// so four draw calls of at most 16,384 quads): building the map from its
// file, drawing it, and changing tiles in it. Every case needs a GL window
// (xvfb-run without a display).

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "base/SGGeometry.h"
#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "tilemaps/SGTMXLayer.h"
#include "tilemaps/SGTMXTiledMap.h"

#include "common/BenchGLSession.h"

using namespace sg;

namespace {

// The three cases share one generated map: the tileset image and the map file are written on the
// first request for the path, and later requests in the same process get the stored path back.
// Each case opens its own GL session and returns early if that is not ready. The build case
// creates and drops a map per iteration, while the other two load one map before the timed loop
// and draw it repeatedly. The edit case relies on the cell formula that filled the file, so it can
// put back the tile it cleared.
constexpr int kSide = 256;
constexpr int kTilePixels = 8;
constexpr int kTilesAcross = 8;  // the tileset is 8 x 8 tiles

// Turns each three bytes into four characters. Bytes missing from the last group count as zero,
// and their characters become '='. The map's 262,144 bytes make 87,381 full groups and one
// left-over byte, so the text is 349,528 characters long and ends in "==".
std::string base64(const std::vector<unsigned char>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t group = (static_cast<uint32_t>(bytes[i]) << 16) |
                               (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return out;
}

// Gives values from 1 to 64, matching firstgid="1" in the map, and never 0, which the edit case
// uses to clear a cell. Cell (3, 2) gives (21 + 26) % 64 + 1 = 48.
uint32_t gidOf(int x, int y)
{
    return 1 + static_cast<uint32_t>((x * 7 + y * 13) % (kTilesAcross * kTilesAcross));
}

// Writes the tileset image and the map once; returns the map's path.
std::string writeMap()
{
    const char* writable = std::getenv("SG_WRITABLE_DIR");
    const std::filesystem::path folder =
        std::filesystem::path(writable != nullptr ? writable : std::filesystem::temp_directory_path().string()) /
        "tile-layer-bench";
    std::filesystem::create_directories(folder);

    const int side = kTilePixels * kTilesAcross;
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
    for (int i = 0; i < side * side; ++i) {
        // Integer division finds the tile a pixel lies in. Pixel 593 is row 9, column 17, so the
        // tile is 9 / 8 * 8 + 17 / 8 = 10. With 64 tiles, tile * 4 peaks at 252 and still fits a
        // byte.
        const int tile = (i / side) / kTilePixels * kTilesAcross + (i % side) / kTilePixels;
        pixels[i * 4 + 0] = static_cast<unsigned char>(tile * 4);
        pixels[i * 4 + 1] = static_cast<unsigned char>(255 - tile * 4);
        pixels[i * 4 + 2] = 128;
        pixels[i * 4 + 3] = 255;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = side;
    image.height = side;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed, as they are in this buffer.
    png_image_write_to_file(&image, (folder / "tiles.png").c_str(), 0, pixels.data(), 0, nullptr);

    std::vector<unsigned char> words;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const uint32_t word = gidOf(x, y);
            // Each gid is stored as four bytes, lowest first, whatever the byte order of the
            // machine: 48 becomes 48, 0, 0, 0.
            for (int shift = 0; shift < 32; shift += 8) {
                words.push_back(static_cast<unsigned char>(word >> shift));
            }
        }
    }
    const std::string size = std::to_string(kSide);
    const std::string tile = std::to_string(kTilePixels);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed out for reading.
    std::ofstream(folder / "big.tmx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\""
        << size << "\" height=\"" << size << "\" tilewidth=\"" << tile << "\" tileheight=\"" << tile << "\">\n"
        << " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"" << tile << "\" tileheight=\"" << tile
        << "\">\n  <image source=\"tiles.png\"/>\n </tileset>\n"
        << " <layer name=\"ground\" width=\"" << size << "\" height=\"" << size
        << "\">\n  <data encoding=\"base64\">" << base64(words) << "</data>\n </layer>\n</map>\n";
    return (folder / "big.tmx").string();
}

const std::string& mapPath()
{
    static const std::string path = writeMap();
    return path;
}

void BM_TileMapBuild(benchmark::State& state)
{
    sgbench::BenchGLSession session(state);
    if (!session.ready()) {
        return;
    }
    // Fetched ahead of the loop so that writing the files is not timed.
    const std::string& path = mapPath();
    for (auto _ : state) {
        SGTMXTiledMap* map = SGTMXTiledMap::create(path.c_str());
        if (map == nullptr) {
            state.SkipWithError("the map cannot be read");
            break;
        }
        benchmark::DoNotOptimize(map);
        // Drain: the map and its description go now.
        SGPoolManager::sharedPoolManager()->pop();
        // Replaces the pool just popped, so the pool depth is unchanged from one iteration to the
        // next.
        SGPoolManager::sharedPoolManager()->push();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_TileMapBuild)->Unit(benchmark::kMillisecond);

void BM_TileLayerDraw(benchmark::State& state)
{
    sgbench::BenchGLSession session(state);
    if (!session.ready()) {
        return;
    }
    // No pool is popped while this map is in use. A drain inside the loop, as in the build case,
    // would let the map go while it is still being drawn.
    SGTMXTiledMap* map = SGTMXTiledMap::create(mapPath().c_str());
    if (map == nullptr) {
        state.SkipWithError("the map cannot be read");
        return;
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        map->visit();
        kmGLPopMatrix();
        // Waits until GL has carried out the frame, so the drawing is timed and not just the
        // queuing of commands.
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_TileLayerDraw)->Unit(benchmark::kMillisecond);

// Clearing and refilling cells spread over the layer: each clear and each
// refill moves the quads after the cell, and the draw that follows uploads
// them; both are timed, the draw finished by the driver.
void BM_TileLayerSetTileGID(benchmark::State& state)
{
    sgbench::BenchGLSession session(state);
    if (!session.ready()) {
        return;
    }
    SGTMXTiledMap* map = SGTMXTiledMap::create(mapPath().c_str());
    // A failed load and a map without this layer both end up as a null layer, so one check covers
    // them.
    SGTMXLayer* layer = map != nullptr ? map->layerNamed("ground") : nullptr;
    if (layer == nullptr) {
        state.SkipWithError("the map cannot be read");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Both factors are odd, so 256 steps touch every column and every row once before the
        // sequence repeats. Step 10 lands on column 114, row 242.
        const int x = (step * 37) % kSide;
        const int y = (step * 101) % kSide;
        ++step;
        const SGPoint cell(static_cast<float>(x), static_cast<float>(y));
        layer->setTileGID(0, cell);
        // Restores the gid the file had here, so each iteration starts with a full layer.
        layer->setTileGID(gidOf(x, y), cell);
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        map->visit();
        kmGLPopMatrix();
        glFinish();
    }
    // Counts the clear and the refill as two items; the time per item therefore includes half a
    // draw.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_TileLayerSetTileGID)->Unit(benchmark::kMicrosecond);

}  // namespace
