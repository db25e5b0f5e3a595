#include "ArtPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "PlaceholderFont.h"
#include "SGToolFace.h"
#include "SGToolOutfit.h"
#include "SGToolText.h"

namespace sgtool {

struct ArtFonts::Faces {
    FT_Library library = nullptr;
    FT_Face text = nullptr;
    FT_Face icons = nullptr;

    ~Faces()
    {
        if (text != nullptr) {
            FT_Done_Face(text);
        }
        if (icons != nullptr) {
            FT_Done_Face(icons);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

ArtFonts::ArtFonts() = default;
ArtFonts::~ArtFonts() = default;

std::map<std::string, char32_t, std::less<>> parseIconNames(std::string_view css)
{
    // Selectors ".fa-<name>:before" gather until the rule's content names
    // the code point; aliases share one rule.
    std::map<std::string, char32_t, std::less<>> names;
    std::vector<std::string> pending;
    size_t at = 0;
    while (at < css.size()) {
        const size_t selector = css.find(".fa-", at);
        const size_t content = css.find("content:", at);
        if (selector == std::string_view::npos && content == std::string_view::npos) {
            break;
        }
        if (selector != std::string_view::npos && (content == std::string_view::npos || selector < content)) {
            size_t end = selector + 4;
            while (end < css.size() && (std::isalnum(static_cast<unsigned char>(css[end])) || css[end] == '-')) {
                ++end;
            }
            if (css.substr(end).starts_with(":before")) {
                pending.emplace_back(css.substr(selector + 4, end - selector - 4));
            }
            at = end;
            continue;
        }
        const size_t slash = css.find('\\', content);
        const size_t close = css.find('"', content + 10);
        at = content + 8;
        if (slash == std::string_view::npos || close == std::string_view::npos || slash > close) {
            pending.clear();
            continue;
        }
        const std::string hex(css.substr(slash + 1, close - slash - 1));
        char* endPtr = nullptr;
        const unsigned long code = std::strtoul(hex.c_str(), &endPtr, 16);
        if (endPtr != nullptr && *endPtr == '\0' && code > 0 && code < 0x110000) {
            for (const std::string& name : pending) {
                names.emplace(name, static_cast<char32_t>(code));
            }
        }
        pending.clear();
        at = close + 1;
    }
    return names;
}

bool ArtFonts::open(const std::string& textFace, const std::string& iconFace, const std::string& iconNames,
                    std::string& error)
{
    auto faces = std::make_unique<Faces>();
    if (FT_Init_FreeType(&faces->library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(faces->library, textFace.c_str(), 0, &faces->text) != 0) {
        error = "cannot open the text face " + textFace;
        return false;
    }
    if (FT_New_Face(faces->library, iconFace.c_str(), 0, &faces->icons) != 0) {
        error = "cannot open the icon font " + iconFace + " (package fonts-font-awesome)";
        return false;
    }
    std::string css;
    if (!readTextFile(iconNames, css, error)) {
        error = "cannot read the icon names: " + error;
        return false;
    }
    m_icons = parseIconNames(css);
    if (m_icons.empty()) {
        error = iconNames + " names no icon";
        return false;
    }
    m_faces = std::move(faces);
    return true;
}

bool ArtFonts::iconCode(std::string_view name, char32_t& code) const
{
    const auto found = m_icons.find(name);
    if (found == m_icons.end()) {
        return false;
    }
    code = found->second;
    return m_faces == nullptr || FT_Get_Char_Index(m_faces->icons, code) != 0;
}

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb rgbOf(const ArtColour& c)
{
    return Rgb{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

Rgb rgbOf(const ToolColour& c) { return Rgb{c.r, c.g, c.b}; }

Rgb mix(Rgb a, Rgb b, float t)
{
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb a, float k)
{
    return Rgb{std::min(1.0f, a.r * k), std::min(1.0f, a.g * k), std::min(1.0f, a.b * k)};
}

// The house colours.
constexpr Rgb kPanelFill{0.055f, 0.078f, 0.133f};
constexpr float kPanelAlpha = 0.86f;
constexpr Rgb kInk{0.925f, 0.94f, 0.97f};
constexpr Rgb kDimInk{0.44f, 0.455f, 0.486f};

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Paints a colour over a pixel with the given opacity (straight alpha).
void blend(RgbaImage& image, int x, int y, Rgb colour, float alpha)
{
    if (!image.contains(x, y) || alpha <= 0.0f) {
        return;
    }
    alpha = clamp01(alpha);
    std::uint8_t* p = image.at(x, y);
    const float below = p[3] / 255.0f;
    const float out = alpha + below * (1.0f - alpha);
    if (out <= 0.0f) {
        return;
    }
    auto channel = [&](std::uint8_t old, float value) {
        const float v = (value * alpha + (old / 255.0f) * below * (1.0f - alpha)) / out;
        return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
    };
    p[0] = channel(p[0], colour.r);
    p[1] = channel(p[1], colour.g);
    p[2] = channel(p[2], colour.b);
    p[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
}

// Signed distance from a pixel centre to a rounded box (negative inside).
float roundBoxDistance(float px, float py, float x, float y, float w, float h, float radius)
{
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    const float qx = std::abs(px - cx) - (w / 2.0f - radius);
    const float qy = std::abs(py - cy) - (h / 2.0f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rounded box: its fill (top and bottom colours of a vertical gradient)
// and a border of the given width. Antialiased at the outer edge.
struct BoxStyle {
    Rgb top;
    Rgb bottom;
    float fillAlpha = kPanelAlpha;
    Rgb border;
    float borderAlpha = 0.9f;
    float borderWidth = 1.0f;
    float radius = 3.0f;
};

void drawBox(RgbaImage& image, float x, float y, float w, float h, const BoxStyle& style)
{
    for (int py = static_cast<int>(y); py < static_cast<int>(std::ceil(y + h)); ++py) {
        for (int px = static_cast<int>(x); px < static_cast<int>(std::ceil(x + w)); ++px) {
            const float d = roundBoxDistance(px + 0.5f, py + 0.5f, x, y, w, h, style.radius);
            const float coverage = clamp01(0.5f - d);
            if (coverage <= 0.0f) {
                continue;
            }
            const float edge = style.borderWidth > 0.0f ? clamp01(d + style.borderWidth + 0.5f) : 0.0f;
            const float t = h > 1.0f ? (py + 0.5f - y) / h : 0.0f;
            const Rgb fill = mix(style.top, style.bottom, t);
            const Rgb colour = mix(fill, style.border, edge);
            const float alpha = style.fillAlpha + (style.borderAlpha - style.fillAlpha) * edge;
            blend(image, px, py, colour, alpha * coverage);
        }
    }
}

void drawDisc(RgbaImage& image, float cx, float cy, float radius, Rgb colour, float alpha)
{
    for (int py = static_cast<int>(cy - radius - 1); py <= static_cast<int>(cy + radius + 1); ++py) {
        for (int px = static_cast<int>(cx - radius - 1); px <= static_cast<int>(cx + radius + 1); ++px) {
            const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - radius;
            blend(image, px, py, colour, alpha * clamp01(0.5f - d));
        }
    }
}

void drawEllipse(RgbaImage& image, float cx, float cy, float rx, float ry, Rgb colour, float alpha)
{
    for (int py = static_cast<int>(cy - ry - 1); py <= static_cast<int>(cy + ry + 1); ++py) {
        for (int px = static_cast<int>(cx - rx - 1); px <= static_cast<int>(cx + rx + 1); ++px) {
            const float nx = (px + 0.5f - cx) / rx;
            const float ny = (py + 0.5f - cy) / ry;
            const float d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
            blend(image, px, py, colour, alpha * clamp01(0.5f - d));
        }
    }
}

// A deterministic generator, seeded by the frame's name so that every build
// draws the same picture.
class Random {
public:
    explicit Random(std::string_view seed)
    {
        m_state = 2166136261u;
        for (unsigned char c : seed) {
            m_state ^= c;
            m_state *= 16777619u;
        }
        if (m_state == 0) {
            m_state = 1;
        }
    }
    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    float unit() { return static_cast<float>(next() % 100000) / 100000.0f; }

private:
    std::uint32_t m_state;
};

// Smooth value noise on a lattice that wraps with the given period.
class Noise {
public:
    Noise(std::string_view seed, int period) : m_period(std::max(1, period))
    {
        Random random(seed);
        m_values.resize(static_cast<size_t>(m_period * m_period));
        for (float& v : m_values) {
            v = random.unit();
        }
    }
    float at(float x, float y) const
    {
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0;
        const float fy = y - y0;
        const float sx = fx * fx * (3 - 2 * fx);
        const float sy = fy * fy * (3 - 2 * fy);
        const float a = value(x0, y0), b = value(x0 + 1, y0), c = value(x0, y0 + 1), d = value(x0 + 1, y0 + 1);
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
    }
    float fractal(float x, float y) const { return 0.55f * at(x, y) + 0.3f * at(x * 2, y * 2) + 0.15f * at(x * 4, y * 4); }

private:
    float value(int x, int y) const
    {
        const int wx = ((x % m_period) + m_period) % m_period;
        const int wy = ((y % m_period) + m_period) % m_period;
        return m_values[static_cast<size_t>(wy * m_period + wx)];
    }
    int m_period;
    std::vector<float> m_values;
};

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
        char32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i) {
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3f);
        }
        out.push_back(code);
    }
    return out;
}

struct TextSize {
    int width = 0;
    int ascent = 0;
    int descent = 0;
};

TextSize measureText(FT_Face face, const std::u32string& text, int pixels)
{
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    TextSize size;
    size.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    size.descent = static_cast<int>(-face->size->metrics.descender >> 6);
    FT_UInt previous = 0;
    for (char32_t c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            size.width += static_cast<int>(kern.x >> 6);
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
            size.width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
        }
        previous = index;
    }
    return size;
}

void drawGlyphBitmap(RgbaImage& image, FT_GlyphSlot slot, int penX, int baseline, Rgb colour, float alpha)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        const int row = bitmap.pitch < 0 ? static_cast<int>(bitmap.rows) - 1 - y : y;
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            const float coverage = bitmap.buffer[row * pitch + x] / 255.0f;
            blend(image, penX + slot->bitmap_left + x, baseline - slot->bitmap_top + y, colour, alpha * coverage);
        }
    }
}

void drawText(RgbaImage& image, FT_Face face, const std::u32string& text, int pixels, int penX, int baseline,
              Rgb colour, float alpha)
{
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    FT_UInt previous = 0;
    for (char32_t c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
            penX += static_cast<int>(kern.x >> 6);
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            drawGlyphBitmap(image, face->glyph, penX, baseline, colour, alpha);
            penX += static_cast<int>((face->glyph->advance.x + 32) >> 6);
        }
        previous = index;
    }
}

// Splits a caption into at most two lines at the space nearest its middle.
std::vector<std::u32string> splitCaption(const std::u32string& text)
{
    size_t best = std::u32string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U' ' && (best == std::u32string::npos ||
                                std::abs(static_cast<long>(i) - static_cast<long>(text.size() / 2)) <
                                    std::abs(static_cast<long>(best) - static_cast<long>(text.size() / 2)))) {
            best = i;
        }
    }
    if (best == std::u32string::npos) {
        return {text};
    }
    return {text.substr(0, best), text.substr(best + 1)};
}

// Writes the caption centred in the box at the largest size up to maxPixels
// that fits, on two lines when one would be too small. A shadow below keeps
// it legible on any ground.
void drawCaption(RgbaImage& image, FT_Face face, std::string_view caption, int x, int y, int w, int h, int maxPixels,
                 Rgb colour, float alpha, bool mayWrap = true)
{
    const std::u32string text = decodeUtf8(caption);
    const std::vector<std::u32string> split = mayWrap ? splitCaption(text) : std::vector<std::u32string>{text};
    std::vector<std::u32string> lines{text};
    int pixels = std::max(6, maxPixels);
    auto fits = [&](const std::vector<std::u32string>& candidate, int size) {
        int lineHeight = 0;
        for (const auto& line : candidate) {
            const TextSize measured = measureText(face, line, size);
            if (measured.width > w) {
                return false;
            }
            lineHeight = measured.ascent + measured.descent;
        }
        return lineHeight * static_cast<int>(candidate.size()) <= h + 2;
    };
    while (pixels > 7 && !fits(lines, pixels)) {
        --pixels;
    }
    if (!fits(lines, pixels) || (pixels < maxPixels * 2 / 3 && split.size() == 2)) {
        int splitPixels = std::max(6, maxPixels);
        while (splitPixels > 7 && !fits(split, splitPixels)) {
            --splitPixels;
        }
        if (splitPixels > pixels || !fits(lines, pixels)) {
            lines = split;
            pixels = splitPixels;
        }
    }
    const TextSize first = measureText(face, lines.front(), pixels);
    const int lineHeight = first.ascent + first.descent;
    const int blockHeight = lineHeight * static_cast<int>(lines.size());
    int baseline = y + (h - blockHeight) / 2 + first.ascent;
    for (const auto& line : lines) {
        const TextSize measured = measureText(face, line, pixels);
        const int penX = x + (w - measured.width) / 2;
        drawText(image, face, line, pixels, penX + 1, baseline + 1, Rgb{0, 0, 0}, alpha * 0.7f);
        drawText(image, face, line, pixels, penX, baseline, colour, alpha);
        baseline += lineHeight;
    }
}

// Draws an icon glyph centred in the box, as large as fits.
void drawIcon(RgbaImage& image, FT_Face face, char32_t code, float cx, float cy, int box, Rgb colour, float alpha,
              bool shadow = true)
{
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || box < 4) {
        return;
    }
    int pixels = box;
    for (int tries = 0; tries < 4; ++tries) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            return;
        }
        const int extent = static_cast<int>(std::max(face->glyph->bitmap.width, face->glyph->bitmap.rows));
        if (extent <= box) {
            break;
        }
        pixels = std::max(4, pixels * box / std::max(1, extent));
    }
    const FT_GlyphSlot slot = face->glyph;
    const int penX = static_cast<int>(std::lround(cx - slot->bitmap.width / 2.0f)) - slot->bitmap_left;
    const int baseline = static_cast<int>(std::lround(cy - slot->bitmap.rows / 2.0f)) + slot->bitmap_top;
    if (shadow) {
        drawGlyphBitmap(image, slot, penX + 1, baseline + 1, Rgb{0, 0, 0}, alpha * 0.6f);
    }
    drawGlyphBitmap(image, slot, penX, baseline, colour, alpha);
}

BoxStyle panelStyle(Rgb border)
{
    BoxStyle style;
    style.top = mix(kPanelFill, Rgb{0.12f, 0.16f, 0.24f}, 0.6f);
    style.bottom = kPanelFill;
    style.border = border;
    // Two texels: a window smaller than the design draws a panel at three
    // quarters of its size or less, and a one-texel border then falls
    // between the pixels along some of its edges.
    style.borderWidth = 2.0f;
    // A panel hides what lies behind it, its border too: a screen's text
    // never reads through a box laid over it, nor through the seam where two
    // pieces of a frame meet.
    style.fillAlpha = 1.0f;
    style.borderAlpha = 1.0f;
    return style;
}

// A button face in one of its three states.
BoxStyle buttonStyle(Rgb accent, ArtState state)
{
    BoxStyle style;
    style.radius = 5.0f;
    style.fillAlpha = 0.94f;
    switch (state) {
    case ArtState::Normal:
        style.top = mix(Rgb{0.16f, 0.22f, 0.34f}, accent, 0.18f);
        style.bottom = Rgb{0.07f, 0.10f, 0.17f};
        style.border = accent;
        style.borderWidth = 1.5f;
        break;
    case ArtState::Pressed:
        style.top = scaled(accent, 0.75f);
        style.bottom = scaled(accent, 0.42f);
        style.border = kInk;
        style.borderWidth = 2.0f;
        break;
    case ArtState::Disabled:
        style.top = Rgb{0.14f, 0.15f, 0.17f};
        style.bottom = Rgb{0.10f, 0.105f, 0.12f};
        style.fillAlpha = 0.8f;
        style.border = Rgb{0.32f, 0.33f, 0.36f};
        break;
    }
    return style;
}

Rgb inkFor(ArtState state)
{
    return state == ArtState::Disabled ? kDimInk : kInk;
}

int trailingNumber(std::string_view name)
{
    if (name.ends_with(".png")) {
        name.remove_suffix(4);
    }
    size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) {
        --start;
    }
    int value = 0;
    for (size_t i = start; i < name.size(); ++i) {
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

void drawStars(RgbaImage& image, std::string_view seed, float density)
{
    Random random(std::string(seed) + "#stars");
    const int count = static_cast<int>(image.width * image.height * density);
    for (int i = 0; i < count; ++i) {
        const float x = random.unit() * image.width;
        const float y = random.unit() * image.height;
        const float bright = 0.35f + 0.65f * random.unit() * random.unit();
        const float tint = random.unit();
        const Rgb colour = tint < 0.2f ? Rgb{1.0f, 0.85f, 0.7f} : tint < 0.4f ? Rgb{0.75f, 0.85f, 1.0f} : kInk;
        blend(image, static_cast<int>(x), static_cast<int>(y), colour, bright);
        if (bright > 0.85f) {
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                blend(image, static_cast<int>(x) + dx, static_cast<int>(y) + dy, colour, bright * 0.35f);
            }
        }
    }
}

// A backdrop drawn larger than the part of it a window shows at once fades
// its clouds and stars to black space towards its edges, so that where a
// window reaches past it no seam shows.
void fadeToSpaceAtEdges(RgbaImage& image)
{
    const float margin = 0.2f * static_cast<float>(std::min(image.width, image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float d = static_cast<float>(std::min({x, image.width - 1 - x, y, image.height - 1 - y}));
            const float t = clamp01(d / margin);
            const float keep = t * t * (3.0f - 2.0f * t);
            std::uint8_t* p = image.at(x, y);
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<std::uint8_t>(static_cast<float>(p[c]) * keep + 0.5f);
            }
        }
    }
}

void drawNebula(RgbaImage& image, std::string_view seed, Rgb colour)
{
    const Noise noise(std::string(seed) + "#cloud", 8);
    const Rgb second = Rgb{colour.b, colour.r * 0.6f, colour.g};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float u = 8.0f * x / image.width;
            const float v = 8.0f * y / image.height;
            const float n = noise.fractal(u, v);
            const float m = noise.fractal(u + 3.7f, v + 1.3f);
            const float cloud = clamp01((n - 0.42f) * 2.4f);
            const float veil = clamp01((m - 0.5f) * 2.0f);
            Rgb pixel{0.02f, 0.025f, 0.05f};
            pixel = mix(pixel, scaled(colour, 0.55f), cloud * 0.8f);
            pixel = mix(pixel, scaled(second, 0.45f), veil * 0.5f);
            blend(image, x, y, pixel, 1.0f);
        }
    }
    drawStars(image, seed, 0.004f);
}

// Planet types: the second word of an entry's text picks the surface.
// size is the planet's share of the picture's shorter side (1 fills it):
// screens that write beside a backdrop's planet keep it clear of their texts.
void drawPlanet(RgbaImage& image, std::string_view seed, Rgb colour, std::string_view type, float size = 1.0f)
{
    const float cx = image.width / 2.0f;
    const float cy = image.height / 2.0f;
    const float radius = (std::min(image.width, image.height) / 2.0f - 2.0f) * size;
    const Noise noise(std::string(seed) + "#surface", 8);
    const float lx = -0.55f, ly = -0.55f, lz = 0.63f;  // light from the upper left
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float dx = (x + 0.5f - cx) / radius;
            const float dy = (y + 0.5f - cy) / radius;
            const float r2 = dx * dx + dy * dy;
            const float edge = (std::sqrt(r2) - 1.0f) * radius;
            if (edge > 2.5f) {
                continue;
            }
            if (edge > 0.0f) {
                // A thin atmosphere beyond the rim.
                blend(image, x, y, mix(colour, kInk, 0.4f), 0.35f * (1.0f - edge / 2.5f));
                continue;
            }
            const float dz = std::sqrt(std::max(0.0f, 1.0f - r2));
            const float light = std::max(0.0f, dx * lx + dy * ly + dz * lz);
            const float u = 4.0f + dx * 3.0f;
            const float v = 4.0f + dy * 3.0f;
            Rgb surface = colour;
            if (type == "gas") {
                const float band = 0.5f + 0.5f * std::sin(dy * 14.0f + noise.at(u, v * 0.5f) * 3.0f);
                surface = mix(scaled(colour, 0.7f), mix(colour, kInk, 0.35f), band);
            } else if (type == "ice") {
                surface = mix(mix(colour, kInk, 0.6f), colour, noise.fractal(u, v));
            } else if (type == "lava") {
                const float crack = clamp01(1.0f - std::abs(noise.fractal(u * 1.5f, v * 1.5f) - 0.5f) * 12.0f);
                surface = mix(Rgb{0.16f, 0.1f, 0.09f}, Rgb{1.0f, 0.5f, 0.15f}, crack);
            } else if (type == "ocean") {
                const float land = clamp01((noise.fractal(u, v) - 0.55f) * 6.0f);
                surface = mix(colour, Rgb{0.35f, 0.6f, 0.3f}, land);
            } else {
                surface = mix(scaled(colour, 0.6f), colour, noise.fractal(u * 1.5f, v * 1.5f));
            }
            const float shade = 0.12f + 0.88f * light;
            blend(image, x, y, scaled(surface, shade * 1.1f), clamp01(-edge + 0.5f));
        }
    }
}

// Ship outlines, nose to the right, in a unit box (x 0..1, y -0.5..0.5).
struct ShipShape {
    const char* name;
    float length;  // share of the frame's width the class takes
    std::vector<std::array<float, 2>> outline;
};

const std::vector<ShipShape>& shipShapes()
{
    static const std::vector<ShipShape> shapes = {
        {"fighter", 0.45f, {{0.0f, -0.45f}, {0.35f, -0.12f}, {1.0f, 0.0f}, {0.35f, 0.12f}, {0.0f, 0.45f}, {0.15f, 0.0f}}},
        {"corvette", 0.6f,
         {{0.0f, -0.3f}, {0.55f, -0.3f}, {1.0f, 0.0f}, {0.55f, 0.3f}, {0.0f, 0.3f}, {0.1f, 0.0f}}},
        {"frigate", 0.72f,
         {{0.0f, -0.22f}, {0.2f, -0.42f}, {0.4f, -0.22f}, {0.8f, -0.16f}, {1.0f, 0.0f}, {0.8f, 0.16f},
          {0.4f, 0.22f}, {0.2f, 0.42f}, {0.0f, 0.22f}}},
        {"cruiser", 0.84f,
         {{0.0f, -0.25f}, {0.15f, -0.45f}, {0.35f, -0.45f}, {0.45f, -0.25f}, {0.85f, -0.18f}, {1.0f, -0.06f},
          {1.0f, 0.06f}, {0.85f, 0.18f}, {0.45f, 0.25f}, {0.35f, 0.45f}, {0.15f, 0.45f}, {0.0f, 0.25f}}},
        {"capital", 0.96f,
         {{0.0f, -0.32f}, {0.1f, -0.46f}, {0.5f, -0.46f}, {0.6f, -0.3f}, {0.92f, -0.22f}, {1.0f, -0.1f},
          {1.0f, 0.1f}, {0.92f, 0.22f}, {0.6f, 0.3f}, {0.5f, 0.46f}, {0.1f, 0.46f}, {0.0f, 0.32f}}},
    };
    return shapes;
}

bool insidePolygon(const std::vector<std::array<float, 2>>& polygon, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto& a = polygon[i];
        const auto& b = polygon[j];
        if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) {
            inside = !inside;
        }
    }
    return inside;
}

// Fills a hull's outline (in its unit box, nose to the right) laid over the
// box from x0 along `length`, centred on cy across `breadth`, four by four
// samples a pixel; lit from above, it darkens towards its lower side.
void fillHull(RgbaImage& image, const std::vector<std::array<float, 2>>& outline, Rgb colour, float x0, float cy,
              float length, float breadth)
{
    constexpr int kSamples = 4;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float u = (x + (sx + 0.5f) / kSamples - x0) / length;
                    const float v = (y + (sy + 0.5f) / kSamples - cy) / breadth;
                    hits += insidePolygon(outline, u, v) ? 1 : 0;
                }
            }
            if (hits == 0) {
                continue;
            }
            const float v = (y + 0.5f - cy) / breadth;
            const Rgb hull = mix(mix(colour, kInk, 0.3f), scaled(colour, 0.45f), clamp01(v + 0.5f));
            blend(image, x, y, hull, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

void drawShip(RgbaImage& image, Rgb colour, std::string_view shipClass)
{
    const ShipShape* shape = &shipShapes()[1];
    for (const ShipShape& candidate : shipShapes()) {
        if (shipClass == candidate.name) {
            shape = &candidate;
        }
    }
    const float length = image.width * shape->length;
    const float breadth = std::min(image.height * 0.8f, length * 0.55f);
    const float x0 = (image.width - length) / 2.0f;
    const float cy = image.height / 2.0f;
    fillHull(image, shape->outline, colour, x0, cy, length, breadth);
    // Engine glow at the stern and a cockpit light near the nose.
    drawDisc(image, x0 + 1.0f, cy, std::max(1.5f, breadth * 0.08f), Rgb{0.5f, 0.8f, 1.0f}, 0.85f);
    drawDisc(image, x0 + length * 0.78f, cy, std::max(1.0f, breadth * 0.04f), kInk, 0.8f);
}

}  // namespace

// ---- Tables of the static data, as the painters read them ------------------

namespace {

// The cells of a tab-separated table, one vector a line; blank lines dropped.
std::vector<std::vector<std::string>> tableCells(std::string_view tsv)
{
    std::vector<std::vector<std::string>> table;
    size_t start = 0;
    while (start < tsv.size()) {
        size_t end = tsv.find('\n', start);
        if (end == std::string_view::npos) {
            end = tsv.size();
        }
        std::string_view line = tsv.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> cells;
        size_t at = 0;
        while (true) {
            const size_t tab = line.find('\t', at);
            cells.emplace_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos) {
                break;
            }
            at = tab + 1;
        }
        table.push_back(std::move(cells));
    }
    return table;
}

}  // namespace

// ---- Hulls drawn from their ship type's row --------------------------------

bool readHullRows(std::string_view tsv, std::vector<HullRow>& rows, std::string& error)
{
    rows.clear();
    const std::vector<std::vector<std::string>> table = tableCells(tsv);
    if (table.empty()) {
        error = "the ship types' table is empty";
        return false;
    }
    const char* names[] = {"_id", "skinName", "hullPoints", "baseMass", "smallSlots", "mediumSlots", "largeSlots"};
    size_t columns[std::size(names)];
    for (size_t n = 0; n < std::size(names); ++n) {
        const auto found = std::find(table[0].begin(), table[0].end(), names[n]);
        if (found == table[0].end()) {
            error = std::string("the ship types' table has no column \"") + names[n] + "\"";
            return false;
        }
        columns[n] = static_cast<size_t>(found - table[0].begin());
    }
    for (size_t r = 1; r < table.size(); ++r) {
        const auto& cells = table[r];
        auto number = [&](size_t n) {
            return columns[n] < cells.size() ? std::atoi(cells[columns[n]].c_str()) : 0;
        };
        HullRow row;
        row.id = number(0);
        row.skin = columns[1] < cells.size() ? cells[columns[1]] : std::string();
        row.hullPoints = number(2);
        row.mass = number(3);
        row.smallSlots = number(4);
        row.mediumSlots = number(5);
        row.largeSlots = number(6);
        rows.push_back(std::move(row));
    }
    return true;
}

const HullRow* hullRowForFrame(const std::vector<HullRow>& rows, std::string_view name)
{
    if (name.ends_with(".png")) {
        name.remove_suffix(4);
    }
    if (name.starts_with("ships/")) {
        name.remove_prefix(6);
        if (name.ends_with("_top")) {
            name.remove_suffix(4);
        }
    } else if (name.starts_with("carrier_")) {
        name.remove_prefix(8);
    } else {
        return nullptr;
    }
    for (const HullRow& row : rows) {
        if (row.skin == name) {
            return &row;
        }
    }
    return nullptr;
}

int hullEngineCount(const HullRow& row)
{
    return 1 + std::clamp(row.largeSlots, 0, 3);
}

const HullMounts& combatHullMounts()
{
    // The bones of the ship combat's skeleton (ships/ship_combat_body.inc),
    // whose hull attachment mirrors this picture: there the bow lies at -x,
    // so each bone stands at the negated x of its mount here.
    static const HullMounts mounts{{{{-58.0f, -7.0f}}, {{-58.0f, 7.0f}}},
                                   {{{16.0f, 3.0f}}, {{16.0f, -3.0f}}},
                                   {{{-8.0f, 6.0f}}, {{-8.0f, -6.0f}}}};
    return mounts;
}

namespace {

// A hull nose to the right. The mounts are the combat figure's bones (in
// units of its 180 x 64 image from the middle, x towards the nose), scaled
// to the image: the stern stands at the engines and the guns, torpedo tubes
// and engines are drawn at theirs, so that in combat shots and flares leave
// from the parts drawn, and every picture of the hull shows them alike.
void paintHull(RgbaImage& image, const HullRow& row, Rgb colour)
{
    const HullMounts* mounts = &combatHullMounts();
    Random random(row.skin + "#hull");
    // Size: 40 hull points make a small courier, 260 a capital ship.
    const float size = clamp01((row.hullPoints - 40) / 220.0f);
    const float w = static_cast<float>(image.width);
    const float cy = image.height / 2.0f;
    // A mount's point in the image.
    const float sx = w / 180.0f;
    const float sy = image.height / 64.0f;
    auto mountPoint = [&](const std::array<float, 2>& bone) {
        return std::array<float, 2>{w / 2.0f + bone[0] * sx, cy - bone[1] * sy};
    };
    const float mark = std::max(1.0f, 2.5f * std::min(sx, sy));
    const float x0 = mountPoint(mounts->engines[0])[0] - 2.0f * sx;
    const float length = std::min(image.width * (0.5f + 0.46f * size), w - 2.0f * sx - x0);
    const float breadth = std::min(image.height * 0.92f, length * (0.3f + 0.05f * (row.mediumSlots + row.largeSlots)));

    // The outline's upper half, stern to nose, mirrored below: a stern as
    // wide as its engines need, wings for large slots, a waist for medium
    // ones and a nose whose cut is the ship's own.
    const float stern = 0.22f + 0.07f * std::clamp(row.largeSlots, 0, 3);
    const float waist = 0.16f + 0.04f * std::clamp(row.mediumSlots, 0, 4);
    const float noseStart = 0.58f + 0.06f * static_cast<float>(random.next() % 4);
    const float tip = 0.02f + 0.05f * static_cast<float>(random.next() % 3);
    std::vector<std::array<float, 2>> upper = {{0.0f, stern}};
    if (row.largeSlots > 0) {
        const float wingRoot = 0.12f + 0.04f * static_cast<float>(random.next() % 3);
        upper.push_back({wingRoot, stern});
        upper.push_back({wingRoot + 0.06f, 0.5f});
        upper.push_back({wingRoot + 0.16f + 0.04f * row.largeSlots, 0.5f});
        upper.push_back({wingRoot + 0.26f + 0.04f * row.largeSlots, waist});
    } else {
        upper.push_back({0.3f, std::max(stern, waist)});
    }
    for (int fin = 0; fin < std::clamp(row.smallSlots / 2, 0, 3); ++fin) {
        const float at = 0.45f + 0.07f * fin;
        if (at + 0.05f < noseStart) {
            upper.push_back({at, waist});
            upper.push_back({at + 0.025f, waist + 0.08f});
            upper.push_back({at + 0.05f, waist});
        }
    }
    upper.push_back({noseStart, waist});
    upper.push_back({1.0f, tip});
    std::vector<std::array<float, 2>> outline;
    for (const auto& point : upper) {
        outline.push_back({point[0], -point[1]});
    }
    for (auto it = upper.rbegin(); it != upper.rend(); ++it) {
        outline.push_back(*it);
    }

    fillHull(image, outline, colour, x0, cy, length, breadth);
    // The spine's plating line, the turrets of the medium slots, the engines
    // at the stern and the bridge's light near the nose.
    for (int x = static_cast<int>(x0 + length * 0.08f); x < static_cast<int>(x0 + length * noseStart); ++x) {
        blend(image, x, static_cast<int>(cy), scaled(colour, 0.35f), 0.6f);
    }
    // The guns with their barrels towards the nose, the torpedo tubes, and
    // the engines: the combat figure's two at its bones and, for more large
    // slots, more between and beside them at the stern.
    for (const auto& gun : mounts->guns) {
        const auto p = mountPoint(gun);
        drawDisc(image, p[0], p[1], mark, scaled(colour, 0.3f), 0.95f);
        for (int x = static_cast<int>(p[0]); x < static_cast<int>(p[0] + 2.4f * mark); ++x) {
            blend(image, x, static_cast<int>(p[1]), scaled(colour, 0.2f), 0.9f);
        }
    }
    for (const auto& tube : mounts->tubes) {
        const auto p = mountPoint(tube);
        drawEllipse(image, p[0], p[1], 1.4f * mark, 0.6f * mark, scaled(colour, 0.25f), 0.95f);
    }
    const auto top = mountPoint(mounts->engines[1]);
    const auto bottom = mountPoint(mounts->engines[0]);
    const int engines = std::max(2, hullEngineCount(row));
    for (int e = 0; e < engines; ++e) {
        const float y = top[1] + (bottom[1] - top[1]) * static_cast<float>(e) / static_cast<float>(engines - 1);
        drawDisc(image, top[0], y, mark, Rgb{0.5f, 0.8f, 1.0f}, 0.9f);
    }
    drawDisc(image, x0 + length * (noseStart + 0.12f), cy, std::max(1.0f, breadth * 0.04f), kInk, 0.8f);
}

}  // namespace

void drawHull(RgbaImage& image, const HullRow& row, float r, float g, float b)
{
    paintHull(image, row, Rgb{r, g, b});
}

// ---- Small craft drawn from their rows -------------------------------------

bool readCraftRows(std::string_view tsv, std::vector<CraftRow>& rows, std::string& error)
{
    rows.clear();
    const std::vector<std::vector<std::string>> table = tableCells(tsv);
    if (table.empty()) {
        error = "the small craft's table is empty";
        return false;
    }
    const char* names[] = {"_id", "craftName", "pngPath", "maxHull", "craftTypeId", "craftAgile"};
    size_t columns[std::size(names)];
    for (size_t n = 0; n < std::size(names); ++n) {
        const auto found = std::find(table[0].begin(), table[0].end(), names[n]);
        if (found == table[0].end()) {
            error = std::string("the small craft's table has no column \"") + names[n] + "\"";
            return false;
        }
        columns[n] = static_cast<size_t>(found - table[0].begin());
    }
    for (size_t r = 1; r < table.size(); ++r) {
        const auto& cells = table[r];
        auto text = [&](size_t n) { return columns[n] < cells.size() ? cells[columns[n]] : std::string(); };
        CraftRow row;
        row.id = std::atoi(text(0).c_str());
        row.name = text(1);
        row.image = text(2);
        row.hull = std::atoi(text(3).c_str());
        row.role = std::atoi(text(4).c_str());
        row.agile = std::atoi(text(5).c_str());
        rows.push_back(std::move(row));
    }
    return true;
}

const CraftRow* craftRowForFrame(const std::vector<CraftRow>& rows, std::string_view name)
{
    if (name.starts_with("ships/") && name.ends_with(".png")) {
        name.remove_prefix(6);
        name.remove_suffix(4);
    } else if (name.ends_with("_top.png")) {
        name.remove_suffix(8);
    } else if (name.ends_with("_spine")) {
        name.remove_suffix(6);
    }
    for (const CraftRow& row : rows) {
        if (!row.image.empty() && row.image == name) {
            return &row;
        }
    }
    return nullptr;
}

void drawCraft(RgbaImage& image, const CraftRow& row, float r, float g, float b)
{
    const Rgb colour{r, g, b};
    Random random(row.image + "#craft");
    // Size: a 8-point hull makes the smallest craft, 16 the largest.
    const float size = clamp01((row.hull - 8) / 8.0f);
    const float sweep = clamp01((row.agile - 1) / 4.0f);  // agile craft sweep their wings back
    const float tip = 0.02f + 0.03f * static_cast<float>(random.next() % 3);
    // The outline's upper half, stern to nose, mirrored below.
    std::vector<std::array<float, 2>> upper;
    float breadthShare = 0.5f;
    switch (row.role) {
    case 2:  // a heavy attack craft: broad, twin-finned, a blunt armoured nose
        upper = {{0.0f, 0.2f}, {0.08f, 0.2f}, {0.14f, 0.5f}, {0.32f, 0.5f}, {0.42f, 0.22f},
                 {0.8f, 0.2f}, {1.0f, 0.08f + tip}};
        breadthShare = 0.62f;
        break;
    case 3:  // a boarding shuttle: a boxy cabin, stub wings, a rounded nose
        upper = {{0.0f, 0.3f}, {0.3f, 0.32f}, {0.36f, 0.46f}, {0.5f, 0.46f}, {0.56f, 0.34f},
                 {0.82f, 0.32f}, {0.94f, 0.22f}, {1.0f, 0.1f}};
        breadthShare = 0.5f;
        break;
    default: {  // an interceptor: a slim dart, its wings swept by its agility
        const float root = 0.22f + 0.3f * sweep;
        upper = {{0.0f, 0.12f}, {0.02f, 0.5f}, {0.1f + 0.12f * sweep, 0.5f}, {root + 0.12f, 0.1f}};
        if (row.agile >= 4) {
            // The nimblest carry canards before the canopy.
            upper.push_back({0.7f, 0.08f});
            upper.push_back({0.74f, 0.26f});
            upper.push_back({0.8f, 0.26f});
            upper.push_back({0.82f, 0.06f});
        }
        upper.push_back({1.0f, tip});
        breadthShare = 0.7f - 0.35f * sweep;
        break;
    }
    }
    std::vector<std::array<float, 2>> outline;
    for (const auto& point : upper) {
        outline.push_back({point[0], -point[1]});
    }
    for (auto it = upper.rbegin(); it != upper.rend(); ++it) {
        outline.push_back(*it);
    }
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    const float length = w * (0.6f + 0.36f * size);
    const float breadth = std::min(h * 0.92f, length * breadthShare);
    const float x0 = (w - length) / 2.0f;
    const float cy = h / 2.0f;
    fillHull(image, outline, colour, x0, cy, length, breadth);
    // The engine at the stern (two for the broad attack craft) and the canopy.
    const float glow = std::max(1.0f, breadth * 0.07f);
    if (row.role == 2) {
        drawDisc(image, x0 + glow, cy - breadth * 0.12f, glow, Rgb{0.5f, 0.8f, 1.0f}, 0.9f);
        drawDisc(image, x0 + glow, cy + breadth * 0.12f, glow, Rgb{0.5f, 0.8f, 1.0f}, 0.9f);
    } else {
        drawDisc(image, x0 + glow, cy, glow * 1.3f, Rgb{0.5f, 0.8f, 1.0f}, 0.9f);
    }
    if (row.role == 3) {
        // The boarding hatch on the cabin's flank.
        drawEllipse(image, x0 + length * 0.45f, cy, length * 0.06f, breadth * 0.12f, scaled(colour, 0.3f), 0.9f);
    }
    drawEllipse(image, x0 + length * 0.72f, cy, length * 0.07f, std::max(0.8f, breadth * 0.07f),
                Rgb{0.45f, 0.75f, 0.95f}, 0.9f);
}

namespace {

// A captain standing in a long coat of the frame's colour, head to boots, as
// tall as the frame, on a clear ground: boots, trousers, coat and sleeves,
// hands, neck, head, hair and eyes, each its own shape and colour. The chest
// (about a third of the way down) is broad enough to carry a badge.
void drawFigure(RgbaImage& image, std::string_view seed, Rgb coat)
{
    const FaceLooks looks = faceLooksOfKey(std::string(seed) + "#figure", false);
    const Rgb skin = rgbOf(looks.skin);
    const Rgb hair = rgbOf(looks.hair);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    auto part = [&](float x0, float y0, float x1, float y1, Rgb colour, float radius) {
        BoxStyle style;
        style.top = colour;
        style.bottom = scaled(colour, 0.72f);
        style.fillAlpha = 1.0f;
        style.border = scaled(colour, 0.45f);
        style.borderAlpha = 1.0f;
        style.borderWidth = std::max(1.0f, w / 150.0f);
        style.radius = radius * w;
        drawBox(image, x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h, style);
    };
    constexpr Rgb kLeather{0.1f, 0.09f, 0.1f};
    const Rgb trousers = mix(scaled(coat, 0.35f), kLeather, 0.4f);
    part(0.37f, 0.60f, 0.49f, 0.97f, trousers, 0.03f);
    part(0.51f, 0.60f, 0.63f, 0.97f, trousers, 0.03f);
    part(0.34f, 0.92f, 0.49f, 1.0f, kLeather, 0.03f);  // boots
    part(0.51f, 0.92f, 0.66f, 1.0f, kLeather, 0.03f);
    part(0.19f, 0.23f, 0.31f, 0.60f, scaled(coat, 0.85f), 0.06f);  // sleeves
    part(0.69f, 0.23f, 0.81f, 0.60f, scaled(coat, 0.85f), 0.06f);
    drawEllipse(image, w * 0.25f, h * 0.615f, w * 0.055f, h * 0.03f, skin, 1.0f);  // hands
    drawEllipse(image, w * 0.75f, h * 0.615f, w * 0.055f, h * 0.03f, skin, 1.0f);
    part(0.26f, 0.21f, 0.74f, 0.74f, coat, 0.1f);  // the coat down to the knees
    part(0.47f, 0.22f, 0.53f, 0.74f, mix(coat, kLeather, 0.3f), 0.01f);  // its front
    part(0.26f, 0.49f, 0.74f, 0.515f, mix(coat, kLeather, 0.7f), 0.0f);  // the belt
    part(0.44f, 0.16f, 0.56f, 0.23f, scaled(skin, 0.85f), 0.02f);  // the neck
    drawEllipse(image, w * 0.5f, h * 0.105f, w * 0.1f, h * 0.07f, skin, 1.0f);
    drawEllipse(image, w * 0.5f, h * 0.06f, w * 0.105f, h * 0.035f, hair, 1.0f);
    drawDisc(image, w * 0.465f, h * 0.105f, std::max(1.0f, w * 0.012f), Rgb{0.1f, 0.1f, 0.12f}, 1.0f);
    drawDisc(image, w * 0.535f, h * 0.105f, std::max(1.0f, w * 0.012f), Rgb{0.1f, 0.1f, 0.12f}, 1.0f);
}

// Head and shoulders: outfit, skin, hair and eyes as layers, each its own
// colour, so that a change of any layer shows.
void drawPortrait(RgbaImage& image, std::string_view seed, Rgb outfit)
{
    const FaceLooks looks = faceLooksOfKey(std::string(seed) + "#face", false);
    const Rgb skin = rgbOf(looks.skin);
    const Rgb hair = rgbOf(looks.hair);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    drawEllipse(image, w * 0.5f, h * 1.02f, w * 0.42f, h * 0.3f, outfit, 1.0f);
    drawEllipse(image, w * 0.5f, h * 0.74f, w * 0.1f, h * 0.12f, scaled(skin, 0.85f), 1.0f);
    drawEllipse(image, w * 0.5f, h * 0.48f, w * 0.22f, h * 0.27f, skin, 1.0f);
    drawEllipse(image, w * 0.5f, h * 0.3f, w * 0.24f, h * 0.14f, hair, 1.0f);
    drawDisc(image, w * 0.42f, h * 0.5f, std::max(1.0f, w * 0.025f), Rgb{0.1f, 0.1f, 0.12f}, 1.0f);
    drawDisc(image, w * 0.58f, h * 0.5f, std::max(1.0f, w * 0.025f), Rgb{0.1f, 0.1f, 0.12f}, 1.0f);
}

// The captain seen from behind, looking out at what the scene shows: no face
// (a fixed picture cannot be the player's own captain), and the figure keeps
// to the picture's left edge, up from its foot, clear everywhere else so the
// lines written beside it and the ship passing above read in full.
constexpr float kBackViewColumn = 0.36f;  // the share of the width the figure keeps to

void drawPortraitFromBehind(RgbaImage& image, std::string_view seed, Rgb outfit)
{
    const FaceLooks looks = faceLooksOfKey(std::string(seed) + "#face", false);
    const Rgb skin = rgbOf(looks.skin);
    const Rgb hair = rgbOf(looks.hair);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    const float cx = w * kBackViewColumn / 2;
    const float shoulder = w * (kBackViewColumn / 2 - 0.015f);
    const Rgb edge = scaled(outfit, 0.35f);
    auto coatPart = [&](float x0, float y0, float x1, float y1, Rgb colour, float radius) {
        BoxStyle style;
        style.top = colour;
        style.bottom = scaled(colour, 0.6f);
        style.fillAlpha = 1.0f;
        style.border = edge;
        style.borderAlpha = 1.0f;
        style.borderWidth = std::max(1.0f, w / 160.0f);
        style.radius = radius * w;
        drawBox(image, x0, y0, x1 - x0, y1 - y0, style);
    };
    // The coat from the shoulders down past the picture's foot, its sleeves
    // a shade darker, a seam down the back and a belt.
    // Sloping shoulders over the sleeves' tops.
    drawEllipse(image, cx, h * 0.545f, shoulder + 2.0f, h * 0.06f + 2.0f, edge, 1.0f);
    drawEllipse(image, cx, h * 0.545f, shoulder, h * 0.06f, scaled(outfit, 0.8f), 1.0f);
    coatPart(cx - shoulder, h * 0.55f, cx + shoulder, h * 1.05f, scaled(outfit, 0.8f), 0.02f);
    coatPart(cx - shoulder * 0.7f, h * 0.49f, cx + shoulder * 0.7f, h * 1.05f, outfit, 0.08f);
    coatPart(cx - w * 0.004f, h * 0.52f, cx + w * 0.004f, h * 1.05f, scaled(outfit, 0.55f), 0.0f);
    coatPart(cx - shoulder * 0.7f, h * 0.8f, cx + shoulder * 0.7f, h * 0.83f, scaled(outfit, 0.4f), 0.0f);
    // Gold on the shoulders: the captain's rank.
    const Rgb gold{0.86f, 0.7f, 0.3f};
    for (const float side : {-1.0f, 1.0f}) {
        drawEllipse(image, cx + side * shoulder * 0.66f, h * 0.515f, w * 0.045f, h * 0.014f, scaled(gold, 0.6f), 1.0f);
        drawEllipse(image, cx + side * shoulder * 0.66f, h * 0.513f, w * 0.04f, h * 0.011f, gold, 1.0f);
    }
    // A high collar, the nape, then the back of the head: ears at its sides,
    // the hair over the rest.
    drawEllipse(image, cx, h * 0.48f, w * 0.05f, h * 0.022f, scaled(outfit, 0.55f), 1.0f);
    drawEllipse(image, cx, h * 0.455f, w * 0.03f, h * 0.03f, scaled(skin, 0.8f), 1.0f);
    const float headY = h * 0.405f;
    const float headRx = w * 0.062f;
    const float headRy = h * 0.047f;
    for (const float side : {-1.0f, 1.0f}) {
        drawEllipse(image, cx + side * headRx * 0.98f, headY + headRy * 0.1f, headRx * 0.2f, headRy * 0.3f,
                    scaled(skin, 0.85f), 1.0f);
    }
    drawEllipse(image, cx, headY, headRx + 2.0f, headRy + 2.0f, scaled(hair, 0.5f), 1.0f);
    drawEllipse(image, cx, headY, headRx, headRy, hair, 1.0f);
    drawEllipse(image, cx - headRx * 0.3f, headY - headRy * 0.45f, headRx * 0.35f, headRy * 0.2f, mix(hair, kInk, 0.2f),
                0.6f);
}

// The layers of a crew portrait share one frame: the head stands at the
// middle, its eyes at half height, the shoulders at the bottom edge; every
// layer but the bust is clear around what it draws.
struct PortraitFrame {
    float w;
    float h;
    float headX() const { return w * 0.5f; }
    float headY() const { return h * 0.45f; }
    float headRx() const { return w * 0.19f; }
    float headRy() const { return h * 0.22f; }
    float eyeY() const { return h * 0.47f; }
};

// How far the shoulders reach either side of the middle, as a share of the
// width. A save slot shows the picture cut to its right 330 of 340 columns,
// turned over and scaled by 0.32, with its lines beginning 98 points from
// the picture's left edge: shoulders any wider reach under their first
// letters.
constexpr float kBustHalfWidth = 0.37f;

void drawBust(RgbaImage& image, std::string_view seed, Rgb outfit)
{
    const PortraitFrame f{static_cast<float>(image.width), static_cast<float>(image.height)};
    Random random(std::string(seed) + "#bust");
    drawEllipse(image, f.w * 0.5f, f.h * 1.05f, f.w * kBustHalfWidth, f.h * 0.33f, outfit, 1.0f);
    // A collar in a darker shade and, on some outfits, a stripe of trim.
    drawEllipse(image, f.w * 0.5f, f.h * 0.78f, f.w * 0.15f, f.h * 0.06f, scaled(outfit, 0.55f), 1.0f);
    if (random.next() % 2 == 0) {
        drawEllipse(image, f.w * 0.5f, f.h * 0.96f, f.w * 0.025f, f.h * 0.14f, mix(outfit, kInk, 0.45f), 0.9f);
    }
}

void drawFace(RgbaImage& image, std::string_view seed, bool underHat)
{
    const PortraitFrame f{static_cast<float>(image.width), static_cast<float>(image.height)};
    // The face, its hat variant and the figure's head share their looks:
    // taken from the face's number alone.
    const FaceLooks looks = faceLooks(faceIdOf(seed));
    const Rgb skin = rgbOf(looks.skin);
    const Rgb hair = rgbOf(looks.hair);
    const bool longHair = looks.longHair;
    if (longHair && !underHat) {
        drawEllipse(image, f.headX(), f.headY() + f.h * 0.1f, f.headRx() * 1.35f, f.headRy() * 1.2f, hair, 1.0f);
    }
    drawEllipse(image, f.headX(), f.h * 0.74f, f.w * 0.09f, f.h * 0.1f, scaled(skin, 0.85f), 1.0f);
    drawEllipse(image, f.headX(), f.headY(), f.headRx(), f.headRy(), skin, 1.0f);
    if (!underHat) {
        drawEllipse(image, f.headX(), f.headY() - f.headRy() * 0.7f, f.headRx() * 1.08f, f.headRy() * 0.5f, hair, 1.0f);
    } else {
        drawEllipse(image, f.headX(), f.headY() - f.headRy() * 0.35f, f.headRx() * 1.02f, f.headRy() * 0.18f, hair,
                    1.0f);
    }
    const float eye = std::max(1.5f, f.w * 0.022f);
    drawDisc(image, f.headX() - f.headRx() * 0.42f, f.eyeY(), eye, Rgb{0.1f, 0.1f, 0.12f}, 1.0f);
    drawDisc(image, f.headX() + f.headRx() * 0.42f, f.eyeY(), eye, Rgb{0.1f, 0.1f, 0.12f}, 1.0f);
    drawEllipse(image, f.headX(), f.headY() + f.headRy() * 0.55f, f.headRx() * 0.3f, f.headRy() * 0.06f,
                scaled(skin, 0.6f), 1.0f);
}

void drawHat(RgbaImage& image, Rgb colour, bool under)
{
    const PortraitFrame f{static_cast<float>(image.width), static_cast<float>(image.height)};
    const float top = f.headY() - f.headRy();
    if (under) {
        drawEllipse(image, f.headX(), top + f.headRy() * 0.5f, f.headRx() * 1.5f, f.headRy() * 0.22f,
                    scaled(colour, 0.6f), 1.0f);
        return;
    }
    drawEllipse(image, f.headX(), top + f.headRy() * 0.38f, f.headRx() * 1.4f, f.headRy() * 0.14f,
                scaled(colour, 0.75f), 1.0f);
    drawEllipse(image, f.headX(), top + f.headRy() * 0.12f, f.headRx() * 1.0f, f.headRy() * 0.34f, colour, 1.0f);
    drawEllipse(image, f.headX(), top + f.headRy() * 0.3f, f.headRx() * 1.0f, f.headRy() * 0.06f,
                mix(colour, kInk, 0.4f), 0.9f);
}

void drawEyewear(RgbaImage& image, Rgb colour, bool alternative)
{
    const PortraitFrame f{static_cast<float>(image.width), static_cast<float>(image.height)};
    const float lens = f.headRx() * (alternative ? 0.34f : 0.28f);
    const float dx = f.headRx() * 0.42f;
    for (const float side : {-1.0f, 1.0f}) {
        drawDisc(image, f.headX() + side * dx, f.eyeY(), lens + 2.0f, scaled(colour, 0.5f), 1.0f);
        drawDisc(image, f.headX() + side * dx, f.eyeY(), lens, mix(colour, Rgb{0.05f, 0.06f, 0.1f}, 0.6f), 0.85f);
    }
    for (int x = static_cast<int>(f.headX() - dx + lens); x < static_cast<int>(f.headX() + dx - lens); ++x) {
        for (int y = static_cast<int>(f.eyeY() - 1.5f); y <= static_cast<int>(f.eyeY() + 1.5f); ++y) {
            blend(image, x, y, scaled(colour, 0.5f), 1.0f);
        }
    }
}

void drawStrap(RgbaImage& image, Rgb colour)
{
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    // From the left shoulder down to the right: a band a tenth of the width.
    const float x0 = w * 0.22f;
    const float y0 = h * 0.8f;
    const float x1 = w * 0.78f;
    const float y1 = h * 1.02f;
    const float half = w * 0.05f;
    const float len = std::hypot(x1 - x0, y1 - y0);
    for (int y = static_cast<int>(h * 0.74f); y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float px = x + 0.5f - x0;
            const float py = y + 0.5f - y0;
            const float along = (px * (x1 - x0) + py * (y1 - y0)) / len;
            const float across = std::abs(px * (y1 - y0) - py * (x1 - x0)) / len;
            if (along >= 0.0f && along <= len && across <= half) {
                blend(image, x, y, across > half - 2.0f ? scaled(colour, 0.5f) : colour, 1.0f);
            }
        }
    }
}

void drawVignette(RgbaImage& image, Rgb colour)
{
    // Clear in the middle third, darkening towards the edges, so that the
    // nine-slice stretches a clear middle over the screen.
    const float reach = std::min(image.width, image.height) / 3.0f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float edge = std::min({x + 0.5f, y + 0.5f, image.width - x - 0.5f, image.height - y - 0.5f});
            const float t = clamp01(1.0f - edge / reach);
            blend(image, x, y, colour, 0.85f * t * t);
        }
    }
}

void drawBanner(RgbaImage& image, FT_Face icons, char32_t code, Rgb colour)
{
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    const std::vector<std::array<float, 2>> pennant = {
        {0.1f, 0.04f}, {0.9f, 0.04f}, {0.9f, 0.96f}, {0.5f, 0.8f}, {0.1f, 0.96f}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float u = (x + 0.5f) / w;
            const float v = (y + 0.5f) / h;
            if (!insidePolygon(pennant, u, v)) {
                continue;
            }
            // A light rim one pixel wide inside the pennant's outline.
            const bool rim = !insidePolygon(pennant, u - 1.5f / w, v) || !insidePolygon(pennant, u + 1.5f / w, v) ||
                             !insidePolygon(pennant, u, v - 1.5f / h) || !insidePolygon(pennant, u, v + 1.5f / h);
            blend(image, x, y, rim ? mix(colour, kInk, 0.6f) : mix(scaled(colour, 0.55f), colour, 1.0f - v), 1.0f);
        }
    }
    if (code != 0) {
        drawIcon(image, icons, code, w / 2.0f, h * 0.42f, static_cast<int>(w * 0.5f), kInk, 0.95f);
    }
}

void drawGrid(RgbaImage& image, Rgb colour)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            blend(image, x, y, Rgb{0.03f, 0.04f, 0.07f}, 1.0f);
            const bool major = x % 32 == 0 || y % 32 == 0;
            const bool minor = x % 16 == 0 || y % 16 == 0;
            if (major || minor) {
                blend(image, x, y, colour, major ? 0.16f : 0.07f);
            }
        }
    }
}

void drawHexTile(RgbaImage& image, Rgb colour)
{
    // Diagonal lattice lines whose period divides the tile, so it repeats
    // without a seam. The ground is a light veil: the screens lay these
    // strips over their side panels, which must read through them.
    const int period = std::max(4, image.width / 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            blend(image, x, y, Rgb{0.035f, 0.045f, 0.08f}, 0.2f);
            const int a = (x + y) % period;
            const int b = ((x - y) % period + period) % period;
            if (a == 0 || b == 0) {
                blend(image, x, y, colour, 0.3f);
            }
        }
    }
}

void drawGlow(RgbaImage& image, Rgb colour, int phase)
{
    const float cx = image.width / 2.0f;
    const float cy = image.height / 2.0f;
    const float radius = std::min(image.width, image.height) / 2.0f;
    const float ring = radius * (0.3f + 0.6f * static_cast<float>(phase % 12) / 11.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float core = clamp01(1.0f - d / (radius * 0.45f));
            const float band = clamp01(1.0f - std::abs(d - ring) / (radius * 0.12f)) * clamp01(1.0f - d / radius);
            blend(image, x, y, mix(colour, kInk, core), std::max(core * core, band * 0.8f));
        }
    }
}

bool resolveIcon(const ArtOptions& options, std::string_view name, char32_t& code, std::string& error)
{
    if (name.empty()) {
        code = 0;
        return true;
    }
    if (!options.fonts->iconCode(name, code)) {
        error = "the icon font has no icon \"" + std::string(name) + "\"";
        return false;
    }
    return true;
}

// The first word of an entry's text and the rest.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text)
{
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) {
        return {text, {}};
    }
    return {text.substr(0, space), text.substr(space + 1)};
}

// "around N": a frame that a screen lays N pixels beyond what it rings on
// every side (a list's selection reaching past its row) draws its box N
// pixels in from each edge and is clear outside, so that it rings the row
// itself, inside the list that cuts off whatever lies beyond its rows.
float aroundClear(std::string_view text, float w, float h)
{
    const auto [word, rest] = firstWord(text);
    if (word != "around") {
        return 0.0f;
    }
    return std::clamp(static_cast<float>(std::atoi(std::string(rest).c_str())), 0.0f, (std::min(w, h) - 2.0f) / 2.0f);
}

void drawPlainPanel(RgbaImage& image)
{
    drawBox(image, 0, 0, static_cast<float>(image.width), static_cast<float>(image.height),
            panelStyle(Rgb{0.66f, 0.72f, 0.82f}));
}

// An entry's colour; "auto" picks one from the frame's name, "faction" the
// colour of the faction it names, and a crew outfit's frames wear the colour
// its figure is drawn in.
Rgb colourOf(std::string_view name, const ArtColour& colour)
{
    if (colour.fromFaction) {
        return rgbOf(factionColour(name));
    }
    if (!colour.fromName) {
        return rgbOf(colour);
    }
    if (const int outfit = outfitIdOf(name); outfit > 0) {
        const ToolColour worn = outfitColour(outfit);
        return Rgb{worn.r, worn.g, worn.b};
    }
    if (const AccessoryId accessory = accessoryOf(name); accessory.number > 0) {
        const ToolColour worn = accessoryColour(accessory);
        return Rgb{worn.r, worn.g, worn.b};
    }
    return rgbOf(colourFromName(name));
}

bool paintEntry(std::string_view name, const ArtEntry& entry, const ArtOptions& options, RgbaImage& image,
                std::string& error)
{
    FT_Face text = options.fonts->faces()->text;
    FT_Face icons = options.fonts->faces()->icons;
    const Rgb colour = colourOf(name, entry.colour);
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    const int side = std::min(image.width, image.height);
    const ArtState state = buttonStateOf(name);
    char32_t code = 0;
    switch (entry.kind) {
    case ArtKind::Panel: {
        BoxStyle style = panelStyle(mix(colour, kInk, 0.35f));
        if (firstWord(entry.text).first == "band") {
            // A header band the screens write titles over or under (it is
            // laid mirrored too): a see-through tint, densest along its middle
            // and fading out towards its long edges and its ends. It draws no
            // line: the titles cross it at every height, and a rule would run
            // through their letters. The ends fade over a quarter of the
            // picture, outside the middle third a nine-slice sprite stretches.
            // A tint of the colour itself, a little deepened and laid
            // thinly, gives the dark panels the same band as a deep one laid
            // thickly would and dims the letters it lies over far less, and
            // on a lit row (a list's chosen one) it washes the row out less
            // than a pale tint would: the texts on it keep their contrast.
            const Rgb tint = mix(colour, kPanelFill, 0.4f);
            const float fade = w / 4.0f;
            for (int y = 0; y < image.height; ++y) {
                const float across = std::sin((static_cast<float>(y) + 0.5f) / h * 3.14159265f);
                for (int x = 0; x < image.width; ++x) {
                    const float end = clamp01(std::min(x + 0.5f, w - x - 0.5f) / fade);
                    const float along = end * end * (3.0f - 2.0f * end);
                    blend(image, x, y, tint, 0.24f * across * along);
                }
            }
            break;
        }
        if (const auto [word, rest] = firstWord(entry.text); word == "plate") {
            // A plate of figures that the screens hang with its foot over the
            // edge of a row: it stands on a clear band a fifth of its height
            // tall, and names the figures of its left and right thirds under
            // the places they are written at (the middle one is named by the
            // screen, with the faction's name).
            const int clear = image.height / 5;
            const float plate = h - static_cast<float>(clear);
            drawBox(image, 0, 0, w, plate, style);
            const size_t bar = rest.find('|');
            const std::string_view captions[] = {rest.substr(0, bar),
                                                 bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1)};
            const int third = image.width / 4;
            const int line = std::max(8, image.height / 7);
            const int top = static_cast<int>(plate) - line * 3;
            const int centres[] = {image.width * 11 / 60, image.width * 51 / 60};
            for (int i = 0; i < 2; ++i) {
                drawCaption(image, text, captions[i], centres[i] - third / 2, top, third, line, line,
                            mix(colour, kInk, 0.5f), 0.9f, false);
            }
            break;
        }
        if (const auto [word, rest] = firstWord(entry.text); word == "figures") {
            // A plate the screens write a row of figures on, a little above
            // its middle: it names each figure under the place it is written
            // at, centred on the given column ("Credits@86|Influence@540").
            // "foot N" first: the plate ends above a clear band of N pixels,
            // where the upper half of a button centred below it stands.
            std::string_view items = rest;
            float clear = 0.0f;
            if (const auto [footWord, afterFoot] = firstWord(items); footWord == "foot") {
                const auto [band, afterBand] = firstWord(afterFoot);
                clear = std::clamp(static_cast<float>(std::atoi(std::string(band).c_str())), 0.0f, h - 1.0f);
                items = afterBand;
            }
            drawBox(image, 0, 0, w, h - clear, style);
            const int line = std::max(8, image.height * 14 / 100);
            const int top = image.height * 48 / 100;
            const int span = image.width / 5;
            while (!items.empty()) {
                const size_t bar = items.find('|');
                const std::string_view item = items.substr(0, bar);
                items = bar == std::string_view::npos ? std::string_view() : items.substr(bar + 1);
                const size_t at = item.rfind('@');
                if (at == std::string_view::npos) {
                    continue;
                }
                const int centre =
                    std::clamp(std::atoi(std::string(item.substr(at + 1)).c_str()), span / 2, image.width - span / 2);
                drawCaption(image, text, item.substr(0, at), centre - span / 2, top, span, line, line,
                            mix(colour, kInk, 0.5f), 0.9f, false);
            }
            break;
        }
        if (const auto [word, rest] = firstWord(entry.text); word == "trays") {
            // Two trays side by side that a screen writes a count across the
            // upper half of each (the credits, then the cargo): the right one
            // keeps the glyph of what it counts below its count, as the map's
            // own cargo tray does.
            if (!resolveIcon(options, rest, code, error)) {
                return false;
            }
            const float half = std::floor(w / 2.0f);
            drawBox(image, 0, 0, half - 1.0f, h, style);
            drawBox(image, half + 1.0f, 0, w - half - 1.0f, h, style);
            drawIcon(image, icons, code, half + (w - half) / 2.0f, h * 0.75f, std::min(image.height * 2 / 5, image.width / 5),
                     mix(colour, kInk, 0.55f), 1.0f);
            break;
        }
        if (const auto [word, rest] = firstWord(entry.text); word == "foot") {
            // A panel whose foot is laid under another screen's strip (the
            // HUD at the window's foot): it ends above a clear band of that
            // many pixels, so nothing of it shows under the strip.
            const float clear = std::clamp(static_cast<float>(std::atoi(std::string(rest).c_str())), 0.0f, h - 1.0f);
            drawBox(image, 0, 0, w, h - clear, style);
            break;
        }
        if (const auto [word, rest] = firstWord(entry.text); word == "side") {
            // A panel that a screen lays wider than it shows, its right edge
            // running on under what stands beside it: it ends left of a clear
            // band of that many pixels.
            const float clear = std::clamp(static_cast<float>(std::atoi(std::string(rest).c_str())), 0.0f, w - 1.0f);
            drawBox(image, 0, 0, w - clear, h, style);
            break;
        }
        const float around = aroundClear(entry.text, w, h);
        drawBox(image, around, around, w - 2.0f * around, h - 2.0f * around, style);
        break;
    }
    case ArtKind::Highlight: {
        BoxStyle style = panelStyle(colour);
        style.top = mix(kPanelFill, colour, 0.4f);
        style.bottom = mix(kPanelFill, colour, 0.22f);
        style.borderWidth = 1.5f;
        const float around = aroundClear(entry.text, w, h);
        drawBox(image, around, around, w - 2.0f * around, h - 2.0f * around, style);
        break;
    }
    case ArtKind::Outline: {
        BoxStyle style = panelStyle(mix(colour, kInk, 0.35f));
        style.fillAlpha = 0.0f;
        // "head N": the border runs below a clear band of N pixels, for a
        // frame laid higher than the row it frames; "head N foot M" also ends
        // above a clear band of M pixels, for a frame whose foot is laid past
        // the edge of the list that holds it.
        const auto [word, rest] = firstWord(entry.text);
        const auto [headPixels, footing] = firstWord(rest);
        const auto [footWord, footPixels] = firstWord(footing);
        const float clear =
            word == "head" ? std::clamp(static_cast<float>(std::atoi(std::string(headPixels).c_str())), 0.0f, h - 1.0f)
                           : 0.0f;
        const float foot = word == "head" && footWord == "foot"
                               ? std::clamp(static_cast<float>(std::atoi(std::string(footPixels).c_str())), 0.0f,
                                            h - clear - 1.0f)
                               : 0.0f;
        style.radius = std::min(3.0f, (h - clear - foot) / 2.0f);
        drawBox(image, 0, clear, w, h - clear - foot, style);
        break;
    }
    case ArtKind::Button: {
        // "- face N": a blank face N pixels tall across the frame's middle,
        // clear above and below, for a button set in a bar of that height;
        // "- face N up M" raises its middle M pixels above the frame's.
        const auto [blank, placing] = firstWord(entry.text);
        const auto [faceWord, faceRest] = firstWord(placing);
        const auto [faceHeight, raising] = firstWord(faceRest);
        const auto [upWord, upPixels] = firstWord(raising);
        const bool faced = blank == "-" && faceWord == "face";
        const float face =
            faced ? std::clamp(static_cast<float>(std::atoi(std::string(faceHeight).c_str())), 4.0f, h) : h;
        const float up = faced && upWord == "up" ? static_cast<float>(std::atoi(std::string(upPixels).c_str())) : 0.0f;
        const float top = std::clamp(std::floor((h - face) / 2.0f) - up, 0.0f, h - face);
        drawBox(image, 1, top + 1, w - 2, face - 2, buttonStyle(colour, state));
        if (blank == "-") {
            break;  // a blank face: the screen lays its caption picture over it
        }
        drawCaption(image, text, entry.text, 6, 3, image.width - 12, image.height - 6,
                    std::min(22, image.height * 9 / 20), inkFor(state), 1.0f);
        break;
    }
    case ArtKind::IconButton: {
        const std::string_view placing = firstWord(entry.text).second;
        if (!resolveIcon(options, ArtBook::glyphOf(entry), code, error)) {
            return false;
        }
        // "aside": a square face at the right end and the rest clear, so
        // that two of them laid back to back over a mark leave it in view.
        // "low": the face fills the lower half and the upper half is clear,
        // so a button centred on a line's foot leaves its letters in view.
        const float left = placing == "aside" ? std::max(0.0f, w - h) : 0.0f;
        const bool low = placing == "low";
        // The face's top row lies on the frame's middle: the middle a screen
        // places the button by is the face's edge, not the clear part.
        const float top = low ? std::floor(h / 2.0f) : 1.0f;
        drawBox(image, left + 1, top, w - left - 2, h - top - 1, buttonStyle(colour, state));
        const int face = std::min(image.width - static_cast<int>(left), image.height - static_cast<int>(top) + 1);
        drawIcon(image, icons, code, left + (w - left) / 2.0f, low ? (top + h - 1) / 2.0f : h / 2.0f,
                 face * (low ? 13 : 11) / 20, state == ArtState::Normal ? mix(colour, kInk, 0.55f) : inkFor(state), 1.0f);
        break;
    }
    case ArtKind::Tray:
        // The count is written across the face's upper half; the glyph keeps below it.
        if (!resolveIcon(options, entry.text, code, error)) {
            return false;
        }
        drawBox(image, 1, 1, w - 2, h - 2, buttonStyle(colour, state));
        drawIcon(image, icons, code, w / 2.0f, h * 0.75f, side * 2 / 5,
                 state == ArtState::Normal ? mix(colour, kInk, 0.55f) : inkFor(state), 1.0f);
        break;
    case ArtKind::Field: {
        // The name it renames is written over it (or under it): a light fill
        // and a lit lower edge, so the letters read either way; under it they
        // keep nearly all their brightness.
        if (!resolveIcon(options, ArtBook::glyphOf(entry), code, error)) {
            return false;
        }
        const bool dim = state == ArtState::Disabled;
        BoxStyle style = panelStyle(dim ? kDimInk : colour);
        style.fillAlpha = state == ArtState::Pressed ? 0.55f : 0.12f;
        style.top = mix(kPanelFill, colour, state == ArtState::Pressed ? 0.35f : 0.12f);
        style.radius = 5.0f;
        drawBox(image, 0.5f, 0.5f, w - 1.0f, h - 1.0f, style);
        for (int x = 3; x < image.width - 3; ++x) {
            blend(image, x, image.height - 3, dim ? kDimInk : colour, 0.8f);
        }
        // "low": the glyph stands small in the lower right corner, under the
        // line of the name written across the field, so that a name of any
        // length runs over it and never hides it.
        const bool low = firstWord(entry.text).second == "low";
        const int icon = low ? std::max(8, image.height / 5) : std::max(8, image.height * 2 / 5);
        const float iconY = low ? h - 5.0f - icon / 2.0f : h / 2.0f;
        drawIcon(image, icons, code, w - 4.0f - icon / 2.0f, iconY, icon,
                 dim ? kDimInk : mix(colour, kInk, 0.55f), 0.9f);
        break;
    }
    case ArtKind::Icon: {
        const auto [glyph, after] = firstWord(entry.text);
        if (!resolveIcon(options, glyph, code, error)) {
            return false;
        }
        const auto [word, level] = firstWord(after);
        if (word != "gauge") {
            drawIcon(image, icons, code, w / 2.0f, h / 2.0f, side * 4 / 5,
                     state == ArtState::Disabled ? kDimInk : colour, 1.0f);
            break;
        }
        // "gauge N": a grade of ten, the glyph beside an upright bar filled
        // N tenths from its foot, from red at none to green at all, so that
        // the grades read apart within the glyph's own height.
        const int tenths = std::clamp(std::atoi(std::string(level).c_str()), 0, 10);
        const float barWidth = std::max(3.0f, std::round(w / 6.0f));
        const float glyphRoom = w - barWidth - 2.0f;
        drawIcon(image, icons, code, glyphRoom / 2.0f, h / 2.0f, static_cast<int>(std::min(glyphRoom, h) * 0.9f),
                 colour, 1.0f);
        BoxStyle track;
        track.top = kPanelFill;
        track.bottom = kPanelFill;
        track.fillAlpha = 1.0f;
        track.border = kDimInk;
        track.radius = std::min(2.0f, barWidth / 2.0f);
        const float barHeight = h * 0.8f;
        const float barTop = (h - barHeight) / 2.0f;
        drawBox(image, w - barWidth - 0.5f, barTop, barWidth, barHeight, track);
        if (tenths > 0) {
            const Rgb fill = mix(Rgb{0.86f, 0.27f, 0.22f}, Rgb{0.32f, 0.80f, 0.38f}, tenths / 10.0f);
            BoxStyle bar = track;
            bar.top = fill;
            bar.bottom = scaled(fill, 0.8f);
            bar.border = scaled(fill, 0.6f);
            const float filled = barHeight * static_cast<float>(tenths) / 10.0f;
            drawBox(image, w - barWidth - 0.5f, barTop + barHeight - filled, barWidth, filled, bar);
        }
        break;
    }
    case ArtKind::Icons: {
        // One square slot a glyph, the row standing against the right edge.
        std::vector<char32_t> codes;
        std::string_view rest = entry.text;
        while (!rest.empty()) {
            const auto [glyph, after] = firstWord(rest);
            if (!resolveIcon(options, glyph, code, error)) {
                return false;
            }
            codes.push_back(code);
            rest = after;
        }
        const float slot = std::min(h, w / static_cast<float>(std::max<size_t>(1, codes.size())));
        for (size_t i = 0; i < codes.size(); ++i) {
            const float cx = w - slot * (static_cast<float>(codes.size() - i) - 0.5f);
            drawIcon(image, icons, codes[i], cx, h / 2.0f, static_cast<int>(slot) - 2,
                     state == ArtState::Disabled ? kDimInk : colour, 1.0f);
        }
        break;
    }
    case ArtKind::Badge: {
        const auto [glyph, placing] = firstWord(entry.text);
        if (!resolveIcon(options, glyph, code, error)) {
            return false;
        }
        if (placing == "left") {
            // A tag: a dark plate along the frame's lower part with the ring
            // at its left end, and clear of the ring the plate's right part,
            // where a screen writes a figure (a card's value) on its line.
            const float plateHeight = std::round(h * 0.7f);
            const float top = h - plateHeight - 0.5f;
            drawBox(image, 0.5f, top, w - 1.0f, plateHeight, panelStyle(mix(colour, kInk, 0.2f)));
            const float ring = std::min(plateHeight - 6.0f, w * 0.36f);
            const float cx = 2.0f + ring / 2.0f;
            const float cy = top + plateHeight / 2.0f;
            drawDisc(image, cx, cy, ring / 2.0f, mix(colour, kInk, 0.2f), 0.95f);
            drawDisc(image, cx, cy, ring / 2.0f - 1.5f, mix(kPanelFill, colour, 0.25f), 1.0f);
            drawIcon(image, icons, code, cx, cy, static_cast<int>(ring * 11 / 20),
                     state == ArtState::Disabled ? kDimInk : mix(colour, kInk, 0.3f), 1.0f);
            break;
        }
        const float r = side / 2.0f - 1.0f;
        drawDisc(image, w / 2.0f, h / 2.0f, r, mix(colour, kInk, 0.2f), 0.95f);
        drawDisc(image, w / 2.0f, h / 2.0f, r - std::max(1.5f, side / 20.0f), mix(kPanelFill, colour, 0.25f), 1.0f);
        drawIcon(image, icons, code, w / 2.0f, h / 2.0f, side * 11 / 20,
                 state == ArtState::Disabled ? kDimInk : mix(colour, kInk, 0.3f), 1.0f);
        break;
    }
    case ArtKind::Card: {
        if (!resolveIcon(options, entry.icon, code, error)) {
            return false;
        }
        if (const auto [word, rest] = firstWord(entry.text); word == "foot") {
            // A picture whose foot a screen writes on (a caption, a row of
            // marks): the card ends above a clear band of that many pixels,
            // its glyph on the card, so the writing never crosses it.
            const float clear = std::clamp(static_cast<float>(std::atoi(std::string(rest).c_str())), 0.0f, h - 1.0f);
            drawBox(image, 0, 0, w, h - clear, panelStyle(mix(colour, kInk, 0.3f)));
            drawIcon(image, icons, code, w / 2.0f, (h - clear) / 2.0f,
                     static_cast<int>(std::min(w, h - clear) * 0.62f), colour, 1.0f);
            break;
        }
        drawBox(image, 0, 0, w, h, panelStyle(mix(colour, kInk, 0.3f)));
        const bool captioned = !entry.text.empty() && image.height >= 56;
        const float iconHeight = captioned ? h * 0.62f : h;
        drawIcon(image, icons, code, w / 2.0f, iconHeight / 2.0f + (captioned ? 3.0f : 0.0f),
                 static_cast<int>(std::min(w, iconHeight) * 0.62f), colour, 1.0f);
        if (captioned) {
            drawCaption(image, text, entry.text, 4, static_cast<int>(iconHeight), image.width - 8,
                        image.height - static_cast<int>(iconHeight) - 4, std::min(16, image.height / 6), kInk, 1.0f);
        }
        break;
    }
    case ArtKind::Label:
        drawCaption(image, text, entry.text, 2, 1, image.width - 4, image.height - 2, std::min(22, image.height * 3 / 5),
                    colour, 1.0f);
        break;
    case ArtKind::Title:
        drawCaption(image, text, entry.text, 8, 4, image.width - 16, image.height - 8, image.height * 2 / 5, colour,
                    1.0f, false);
        break;
    case ArtKind::Bar: {
        BoxStyle style;
        style.top = mix(colour, kInk, 0.35f);
        style.bottom = scaled(colour, 0.7f);
        style.fillAlpha = 1.0f;
        style.border = scaled(colour, 0.5f);
        style.borderAlpha = 1.0f;
        if (firstWord(entry.text).first == "rule") {
            // A thin rule along the middle of a clear frame: a line drawn
            // inside a frame taller than itself.
            const float thickness = std::max(2.0f, h / 4.0f);
            style.radius = std::min(3.0f, thickness / 2.0f);
            drawBox(image, 0, (h - thickness) / 2.0f, w, thickness, style);
            break;
        }
        // "end N": the fill stops N pixels short of the frame's right edge,
        // so that what is written just past a full bar stands clear of it.
        const auto [word, rest] = firstWord(entry.text);
        const float end = word == "end"
                              ? std::clamp(static_cast<float>(std::atoi(std::string(rest).c_str())), 0.0f, w - 1.0f)
                              : 0.0f;
        style.radius = std::min(3.0f, h / 2.0f);
        drawBox(image, 0, 0, w - end, h, style);
        break;
    }
    case ArtKind::Stars:
        drawStars(image, name, 0.006f);
        break;
    case ArtKind::Nebula:
        drawNebula(image, name, colour);
        if (entry.text == "fading") {
            fadeToSpaceAtEdges(image);
        }
        break;
    case ArtKind::Planet: {
        const auto [type, rest] = firstWord(entry.text);
        const auto [size, after] = firstWord(rest);
        float share = 1.0f;
        if (!size.empty()) {
            share = std::clamp(std::strtof(std::string(size).c_str(), nullptr), 0.1f, 1.0f);
        }
        drawPlanet(image, name, colour, type, share);
        if (const auto [word, depth] = firstWord(after); word == "foot" && !depth.empty()) {
            // The picture sinks into the dark along its foot, where screens
            // that fit it to a wide window write a line across the planet's
            // lower rim: black over the lower half of the depth, brightening
            // to the full picture at its top.
            const float foot = std::clamp(std::strtof(std::string(depth).c_str(), nullptr), 0.0f, 1.0f) * h;
            for (int y = 0; y < image.height; ++y) {
                const float up = h - (static_cast<float>(y) + 0.5f);
                if (up >= foot) {
                    continue;
                }
                const float t = clamp01((up - foot * 0.5f) / (foot * 0.5f));
                const float keep = t * t * (3.0f - 2.0f * t);
                for (int x = 0; x < image.width; ++x) {
                    std::uint8_t* p = image.at(x, y);
                    for (int c = 0; c < 3; ++c) {
                        p[c] = static_cast<std::uint8_t>(std::lround(p[c] * keep));
                    }
                }
            }
        }
        break;
    }
    case ArtKind::Ship: {
        const auto [shipClass, rest] = firstWord(entry.text);
        if (rest == "panel") {
            drawNebula(image, name, Rgb{0.2f, 0.26f, 0.45f});
            drawBox(image, 0, 0, w, h, [] {
                BoxStyle frame = panelStyle(Rgb{0.66f, 0.72f, 0.82f});
                frame.fillAlpha = 0.0f;
                return frame;
            }());
        }
        if (shipClass == "hull") {
            // The ship type whose skin the frame names, drawn from its row.
            const HullRow* row = options.hulls != nullptr ? hullRowForFrame(*options.hulls, name) : nullptr;
            if (row == nullptr) {
                error = "no ship type has the skin this frame names (--ship-types gives the table)";
                return false;
            }
            if (rest == "foot") {
                // A side view that screens stand on a row's caption line: the
                // hull keeps to the picture's upper three quarters, over a
                // clear band that leaves the caption's letters uncovered.
                RgbaImage upper(image.width, image.height - image.height / 4);
                drawHull(upper, *row, colour.r, colour.g, colour.b);
                std::copy(upper.pixels.begin(), upper.pixels.end(), image.pixels.begin());
                break;
            }
            drawHull(image, *row, colour.r, colour.g, colour.b);
            break;
        }
        if (shipClass == "craft") {
            // The small craft whose image the frame names, drawn from its row.
            const CraftRow* row = options.crafts != nullptr ? craftRowForFrame(*options.crafts, name) : nullptr;
            if (row == nullptr) {
                error = "no small craft has the image this frame names (--small-craft gives the table)";
                return false;
            }
            drawCraft(image, *row, colour.r, colour.g, colour.b);
            break;
        }
        drawShip(image, colour, shipClass);
        break;
    }
    case ArtKind::Figure:
        drawFigure(image, name, colour);
        break;
    case ArtKind::Portrait:
        if (entry.text == "back") {
            drawPortraitFromBehind(image, name, colour);
            break;
        }
        drawBox(image, 0, 0, w, h, panelStyle(Rgb{0.66f, 0.72f, 0.82f}));
        drawPortrait(image, name, colour);
        break;
    case ArtKind::Bust:
        drawBox(image, 0, 0, w, h, panelStyle(Rgb{0.66f, 0.72f, 0.82f}));
        drawBust(image, name, colour);
        break;
    case ArtKind::Face:
        drawFace(image, name, name.find("_hat") != std::string_view::npos);
        break;
    case ArtKind::Hat:
        drawHat(image, colour, name.find("_under") != std::string_view::npos);
        break;
    case ArtKind::Eyewear:
        drawEyewear(image, colour, name.find("_alt") != std::string_view::npos);
        break;
    case ArtKind::Strap:
        drawStrap(image, colour);
        break;
    case ArtKind::Vignette:
        drawVignette(image, colour);
        break;
    case ArtKind::Banner:
        if (!resolveIcon(options, entry.icon, code, error)) {
            return false;
        }
        drawBanner(image, icons, code, colour);
        break;
    case ArtKind::Grid:
        drawGrid(image, colour);
        break;
    case ArtKind::Hex:
        drawHexTile(image, colour);
        break;
    case ArtKind::Glow:
        drawGlow(image, colour, trailingNumber(name));
        break;
    }
    return true;
}

}  // namespace

bool paintFrame(std::string_view name, int width, int height, const ArtOptions& options, RgbaImage& out,
                std::string& error)
{
    out = RgbaImage(width, height);
    if (options.book == nullptr || options.fonts == nullptr || options.fonts->faces() == nullptr) {
        drawPlainPanel(out);
    } else {
        const ArtEntry* entry = options.book->find(name);
        if (entry == nullptr) {
            error = "the art table has no entry for the frame \"" + std::string(name) +
                    "\" (add one to Resources/art/frames.txt)";
            return false;
        }
        // A stand-in glyph reached through a pattern means nobody chose the
        // frame's picture yet.
        const std::string_view glyph = ArtBook::glyphOf(*entry);
        if (entry->pattern.find('*') != std::string::npos && options.book->isGenericGlyph(glyph)) {
            error = "the frame \"" + std::string(name) + "\" falls back to the generic glyph \"" + std::string(glyph) +
                    "\" of art table line " + std::to_string(entry->line) +
                    " (give it a line of its own in Resources/art/frames.txt)";
            return false;
        }
        if (!paintEntry(name, *entry, options, out, error)) {
            error = "frame \"" + std::string(name) + "\" (art table line " + std::to_string(entry->line) + "): " + error;
            return false;
        }
    }
    if (options.debugNames) {
        std::string label(name);
        if (label.ends_with(".png")) {
            label.resize(label.size() - 4);
        }
        const std::uint8_t ink[4] = {255, 240, 0, 255};
        PlaceholderFont::drawText(out, label, 1, 1, ink, 0, 0, width, height);
    }
    return true;
}

bool checkArtBook(const ArtBook& book, const ArtFonts& fonts, std::string& error)
{
    for (const ArtEntry& entry : book.entries()) {
        const std::string_view icon = ArtBook::glyphOf(entry);
        char32_t code = 0;
        if (!icon.empty() && !fonts.iconCode(icon, code)) {
            error = "art table line " + std::to_string(entry.line) + ": the icon font has no icon \"" +
                    std::string(icon) + "\"";
            return false;
        }
        for (std::string_view rest = entry.kind == ArtKind::Icons ? std::string_view(entry.text) : std::string_view();
             !rest.empty();) {
            const auto [glyph, after] = firstWord(rest);
            if (!fonts.iconCode(glyph, code)) {
                error = "art table line " + std::to_string(entry.line) + ": the icon font has no icon \"" +
                        std::string(glyph) + "\"";
                return false;
            }
            rest = after;
        }
    }
    // The frames of one list of kinds each draw a glyph of their own (two
    // names of one glyph, as the stylesheet's aliases, count as one).
    for (const ArtKindList& list : book.kindLists()) {
        std::map<char32_t, const ArtEntry*> drawn;
        int members = 0;
        for (const ArtEntry& entry : book.entries()) {
            const bool member = std::any_of(list.patterns.begin(), list.patterns.end(), [&](const std::string& pattern) {
                return artGlobMatch(pattern, entry.pattern);
            });
            // A pattern line is the family's fallback, not a kind; the
            // generic glyphs keep frames from landing on it.
            if (!member || entry.pattern.find('*') != std::string::npos) {
                continue;
            }
            ++members;
            const std::string_view icon = ArtBook::glyphOf(entry);
            char32_t code = 0;
            if (icon.empty() || !fonts.iconCode(icon, code)) {
                error = "art table line " + std::to_string(entry.line) + ": \"" + entry.pattern + "\" of the kinds \"" +
                        list.name + "\" draws no icon";
                return false;
            }
            const auto [at, fresh] = drawn.emplace(code, &entry);
            if (!fresh) {
                error = "art table line " + std::to_string(entry.line) + ": \"" + entry.pattern + "\" draws the glyph \"" +
                        std::string(icon) + "\" of \"" + at->second->pattern + "\" (line " +
                        std::to_string(at->second->line) + "); the kinds \"" + list.name +
                        "\" each need a glyph of their own";
                return false;
            }
        }
        if (members == 0) {
            error = "art table line " + std::to_string(list.line) + ": the kinds \"" + list.name + "\" match no line";
            return false;
        }
    }
    return true;
}

}  // namespace sgtool
