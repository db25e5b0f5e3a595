/*
 * Measures a glyph's visible part by decoding the font's page image and scanning the alpha of the
 * glyph's rect, then carries the bounds through the sprite's transform to world points. Decoded
 * pages and scanned rects are kept for the life of the program, so repeated measurements cost a
 * lookup. The label's ink is the union of its glyphs' inks.
 */
#include "support/SGGlyphInk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "base/SGArray.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelBMFont.h"
#include "render/SGImage.h"
#include "render/SGTexture2D.h"
#include "sprites/SGSprite.h"

namespace sgtest {

namespace {

struct Page {
    bool readable = false;
    sg::SGImage::Decoded pixels;
    // A glyph's rect in texels (x0, y0, x1, y1) to its inked texels
    // (min x, min y, max x, max y; max below min when it inks none).
    std::map<std::array<int, 4>, std::array<int, 4>> inkByRect;
};

// The page of the label's font, read once per file.
Page* pageOf(sg::SGLabelBMFont* label)
{
    // Map nodes don't move when others are added, so a returned Page pointer stays valid.
    static std::map<std::string, Page> pages;
    const sg::SGBMFontConfiguration* font = label->getConfiguration();
    if (font == nullptr || font->getAtlasName()[0] == '\0') {
        return nullptr;
    }
    // The entry goes in before the decoding, so a page that fails is remembered as unreadable and
    // not tried again.
    auto [at, fresh] = pages.try_emplace(font->getAtlasName());
    if (fresh) {
        // Alpha is required because the scan tells ink from clear texels by it alone.
        at->second.readable = sg::SGImage::decodeFile(at->first, sg::SGImage::kFmtUnKnown, sg::SGImage::kMaxImageSide,
                                                      at->second.pixels) &&
                              at->second.pixels.hasAlpha;
    }
    return at->second.readable ? &at->second : nullptr;
}

// Takes the bounds of all four transformed corners, since a rotated or flipped sprite can put any
// of them at an extreme.
sg::SGRect worldRect(sg::SGSprite* sprite, const sg::SGRect& local)
{
    const sg::SGPoint corners[] = {
        sprite->convertToWorldSpace(local.origin),
        sprite->convertToWorldSpace(sg::SGPoint(local.getMaxX(), local.getMinY())),
        sprite->convertToWorldSpace(sg::SGPoint(local.getMinX(), local.getMaxY())),
        sprite->convertToWorldSpace(sg::SGPoint(local.getMaxX(), local.getMaxY())),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const sg::SGPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return sg::SGRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

sg::SGRect glyphInk(sg::SGLabelBMFont* label, sg::SGSprite* glyph)
{
    const sg::SGSize size = glyph->getContentSize();
    const sg::SGRect whole(0, 0, size.width, size.height);
    Page* page = pageOf(label);
    sg::SGTexture2D* texture = glyph->getTexture();
    const sg::SGRect rect = glyph->getTextureRect();
    // Without a readable page or a usable upright rect, texels can't be matched to the sprite, so
    // the whole box stands in for the ink.
    if (page == nullptr || texture == nullptr || glyph->isTextureRectRotated() || rect.size.width <= 0.0f ||
        rect.size.height <= 0.0f || texture->getContentSize().width <= 0.0f) {
        return worldRect(glyph, whole);
    }
    const sg::SGImage::Decoded& pixels = page->pixels;
    // Texels per point: a page 512 texels wide shown as 256 points gives 2. The one factor serves
    // both axes.
    const float perPoint = static_cast<float>(pixels.width) / texture->getContentSize().width;
    // The rect is rounded to whole texels and clamped to the page, so the scan stays inside the
    // pixel buffer. The x1 and y1 edges are exclusive.
    const int x0 = std::max(0, static_cast<int>(std::lround(rect.getMinX() * perPoint)));
    const int y0 = std::max(0, static_cast<int>(std::lround(rect.getMinY() * perPoint)));
    const int x1 = std::min<int>(pixels.width, static_cast<int>(std::lround(rect.getMaxX() * perPoint)));
    const int y1 = std::min<int>(pixels.height, static_cast<int>(std::lround(rect.getMaxY() * perPoint)));
    auto found = page->inkByRect.find({x0, y0, x1, y1});
    if (found == page->inkByRect.end()) {
        // Starts inside out, so the first inked texel sets all four bounds; if none is found, max
        // stays below min, which marks the glyph as blank.
        std::array<int, 4> ink{x1, y1, x0 - 1, y0 - 1};
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Rows are stored one after another at four bytes a texel, with alpha as the
                // fourth.
                const size_t at = (static_cast<size_t>(y) * pixels.width + static_cast<size_t>(x)) * 4 + 3;
                if (pixels.pixels[at] >= 64) {
                    ink = {std::min(ink[0], x), std::min(ink[1], y), std::max(ink[2], x), std::max(ink[3], y)};
                }
            }
        }
        found = page->inkByRect.emplace(std::array<int, 4>{x0, y0, x1, y1}, ink).first;
    }
    const auto [minX, minY, maxX, maxY] = found->second;
    // A blank glyph, such as a space, is cached like the others and gives an empty rect.
    if (maxX < minX || maxY < minY) {
        return sg::SGRect();
    }
    // In the sprite's points, y up from the picture's foot.
    const float left = static_cast<float>(minX - x0) / perPoint;
    // The maximum is an inclusive texel, so one is added to reach its far edge: with x0 = 10, ink
    // from 12 to 15 and 2 texels per point, left is 1 and right is 3.
    const float right = static_cast<float>(maxX + 1 - x0) / perPoint;
    // Image rows count downward, so the lowest inked row gives the bottom: with y1 = 20, rows 4 to
    // 15 and 2 texels per point, bottom is 2 and top is 8.
    const float bottom = static_cast<float>(y1 - 1 - maxY) / perPoint;
    const float top = static_cast<float>(y1 - minY) / perPoint;
    return worldRect(glyph, sg::SGRect(left, bottom, right - left, top - bottom));
}

sg::SGRect glyphInk(sg::SGLabelBMFont* label)
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    sg::SGArray* glyphs = label->getChildren();
    for (unsigned int i = 0; glyphs != nullptr && i < glyphs->count(); ++i) {
        auto* glyph = dynamic_cast<sg::SGSprite*>(glyphs->objectAtIndex(i));
        // Hidden or zero-sized sprites show nothing and must not widen the union.
        if (glyph == nullptr || !glyph->isVisible() || glyph->getContentSize().width <= 0.0f ||
            glyph->getContentSize().height <= 0.0f) {
            continue;
        }
        const sg::SGRect ink = glyphInk(label, glyph);
        if (ink.size.width <= 0.0f || ink.size.height <= 0.0f) {
            continue;
        }
        // The first ink seeds the bounds; merging it with the initial zeros would stretch the
        // result to the world's origin.
        if (!any) {
            minX = ink.getMinX(), minY = ink.getMinY(), maxX = ink.getMaxX(), maxY = ink.getMaxY();
            any = true;
        } else {
            minX = std::min(minX, ink.getMinX());
            minY = std::min(minY, ink.getMinY());
            maxX = std::max(maxX, ink.getMaxX());
            maxY = std::max(maxY, ink.getMaxY());
        }
    }
    return any ? sg::SGRect(minX, minY, maxX - minX, maxY - minY) : sg::SGRect();
}

}  // namespace sgtest
