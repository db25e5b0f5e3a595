// Laying out a bitmap-font label of 10,000 characters (words with accented
// letters and typographic punctuation, wrapped to 500 points and centred):
// the text maths alone (no GL: decoding, glyph placement, wrapping), and a
// whole label's setString, which also places its glyph sprites (needs a GL
// context for the page texture: xvfb-run). Both use a generated font.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "common/BenchWants.h"
#include "director/SGDirector.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGBMFontLayout.h"
#include "labels/SGLabelBMFont.h"

#include "common/BenchGLSession.h"

using namespace sg;

namespace {

constexpr const char* kFont = "fonts/kv2_font_body.fnt";
constexpr size_t kCharacters = 10000;
constexpr float kWidth = 500.0f;

// kCharacters characters (not bytes) of words from a fixed list; variant
// changes the word order so that successive texts differ.
std::string makeText(int variant)
{
    static const char* const kWords[] = {
        "trade", "route", "caf\xC3\xA9", "pirates", "\xE2\x80\x93", "fuel", "hull", "\xE2\x80\xA2",
        "station", "cargo", "wait\xE2\x80\xA6", "contract", "na\xC3\xAFve", "pilot", "sector", "jump",
    };
    constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];
    std::string text;
    size_t characters = 0;
    for (size_t i = 0; characters < kCharacters; ++i) {
        const char* word = kWords[(i * 7 + static_cast<size_t>(variant)) % kWordCount];
        const size_t length = SGBMFontLayout::utf8ToUtf16(word).size();
        if (characters + length + 1 > kCharacters) {
            text.append(kCharacters - characters, 'x');
            break;
        }
        text += word;
        text += ' ';
        characters += length + 1;
    }
    return text;
}

void BM_LabelTextLayout(benchmark::State& state)
{
    SGBMFontConfiguration* font = FNTConfigLoadFile(kFont);
    if (font == nullptr) {
        sgbench::skipForWant(state, "bitmap fonts not generated (set SG_RESOURCE_DIR)");
        return;
    }
    const std::string text = makeText(0);
    for (auto _ : state) {
        const std::u16string utf16 = SGBMFontLayout::utf8ToUtf16(text);
        const SGBMTextLayout single = SGBMFontLayout::layoutGlyphs(utf16, font, 1.0f, SGPointZero);
        std::vector<SGBMGlyphSpan> spans(utf16.size());
        for (const SGBMGlyphPlacement& glyph : single.glyphs) {
            const float half = glyph.rect.size.width * 0.5f;
            spans[glyph.index] = SGBMGlyphSpan{true, glyph.centre.x - half, glyph.centre.x + half};
        }
        const std::u16string wrapped = SGBMFontLayout::wrapText(utf16, spans, kWidth, false);
        const SGBMTextLayout lines = SGBMFontLayout::layoutGlyphs(wrapped, font, 1.0f, SGPointZero);
        benchmark::DoNotOptimize(lines.glyphs.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCharacters));
    FNTConfigRemoveCache();
}
BENCHMARK(BM_LabelTextLayout)->Unit(benchmark::kMillisecond);

void BM_LabelSetString(benchmark::State& state)
{
    sgbench::BenchGLSession session(state);
    if (!session.ready()) {
        return;
    }
    const std::string texts[] = {makeText(0), makeText(1)};
    SGLabelBMFont* label = SGLabelBMFont::create(texts[0].c_str(), kFont, kWidth, kSGTextAlignmentCenter, SGPointZero);
    if (label == nullptr) {
        sgbench::skipForWant(state, "bitmap fonts not generated (set SG_RESOURCE_DIR)");
        return;
    }
    // Alternating texts: every glyph sprite is reused and moved.
    int next = 1;
    for (auto _ : state) {
        label->setString(texts[next].c_str());
        next = 1 - next;
    }
    state.counters["glyphs"] = static_cast<double>(label->getChildrenCount());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCharacters));
}
BENCHMARK(BM_LabelSetString)->Unit(benchmark::kMillisecond);

}  // namespace
