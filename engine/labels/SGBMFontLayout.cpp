#include "labels/SGBMFontLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>

#include "labels/SGBMFontConfiguration.h"

namespace sg {

namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kTab = u'\t';
// Tab stops stand this many spaces apart, from the start of the line.
constexpr int kSpacesPerTab = 4;
constexpr char16_t kReplacementCharacter = 0xFFFD;
// No glyph before the first: a code no kerning pair starts with.
constexpr unsigned int kNoPreviousGlyph = 0xFFFF;

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

void appendCodePoint(std::u16string& out, char32_t code)
{
    if (code <= 0xFFFF) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

}  // namespace

std::u16string SGBMFontLayout::utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which rules out
        // overlong forms, surrogates and codes above U+10FFFF.
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        }
        if (length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; a sequence cut short is
        // replaced as a whole and the byte that broke it is read afresh.
        size_t taken = 1;
        while (taken < length && i + taken < n) {
            const unsigned char byte = bytes[i + taken];
            const bool fits = taken == 1 ? isContinuation(byte, low, high) : isContinuation(byte);
            if (!fits) {
                break;
            }
            code = (code << 6) | (byte & 0x3F);
            ++taken;
        }
        if (taken == length) {
            appendCodePoint(out, code);
        } else {
            out.push_back(kReplacementCharacter);
        }
        i += taken;
    }
    return out;
}

bool SGBMFontLayout::isWhitespace(char16_t c)
{
    return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

void SGBMFontLayout::trimTrailingWhitespace(std::u16string& text)
{
    size_t end = text.size();
    while (end > 0 && isWhitespace(text[end - 1])) {
        --end;
    }
    // The run goes across its line feeds, but they stay: a line the text
    // breaks or leaves empty on purpose is kept, without the spaces before.
    const auto feeds = std::count(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), kLineFeed);
    text.resize(end);
    text.append(static_cast<size_t>(feeds), kLineFeed);
}

SGBMTextLayout SGBMFontLayout::layoutGlyphs(const std::u16string& text, const SGBMFontConfiguration* configuration,
                                            float contentScale, const SGPoint& imageOffset)
{
    SGBMTextLayout layout;
    if (text.empty()) {
        return layout;
    }
    const float scale = contentScale > 0.0f ? contentScale : 1.0f;
    const int lineHeight = configuration != nullptr ? configuration->getCommonHeight() : 0;
    // A line feed at the very end opens no line of its own.
    const auto lines = 1 + std::count(text.begin(), text.end() - 1, kLineFeed);
    const float totalHeight = static_cast<float>(lineHeight) * static_cast<float>(lines);

    float penX = 0.0f;
    float penY = static_cast<float>(lineHeight) * static_cast<float>(lines - 1);
    float longest = 0.0f;
    unsigned int previous = kNoPreviousGlyph;
    const sgBMFontDef* last = nullptr;
    const std::set<unsigned int>* characterSet = configuration != nullptr ? configuration->getCharacterSet() : nullptr;
    // A font without a space glyph spaces its tabs by half its line height.
    const sgBMFontDef* space = configuration != nullptr ? configuration->fontDefForCode(u' ') : nullptr;
    const float spaceWidth =
        space != nullptr && space->xAdvance > 0 ? static_cast<float>(space->xAdvance) : lineHeight * 0.5f;
    const float tabWidth = spaceWidth * kSpacesPerTab;

    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned int c = text[i];
        if (c == kLineFeed) {
            penX = 0.0f;
            penY -= static_cast<float>(lineHeight);
            continue;
        }
        // A tab draws nothing and moves the pen on to the next tab stop.
        if (c == kTab && tabWidth > 0.0f) {
            penX = (std::floor(penX / tabWidth) + 1.0f) * tabWidth;
            previous = kNoPreviousGlyph;
            continue;
        }
        if (characterSet == nullptr || characterSet->count(c) == 0) {
            continue;
        }
        const sgBMFontDef* def = configuration->fontDefForCode(c);
        if (def == nullptr) {
            continue;
        }
        const auto kerning = static_cast<float>(configuration->kerningAmount(previous, c));

        SGRect rect(def->rect.origin.x / scale, def->rect.origin.y / scale, def->rect.size.width / scale,
                    def->rect.size.height / scale);
        rect.origin.x += imageOffset.x;
        rect.origin.y += imageOffset.y;

        const float x = penX + static_cast<float>(def->xOffset) + def->rect.size.width * 0.5f + kerning;
        const float y = penY + static_cast<float>(lineHeight - def->yOffset) - rect.size.height * scale * 0.5f;

        SGBMGlyphPlacement placement;
        placement.index = static_cast<unsigned int>(i);
        placement.rect = rect;
        placement.centre = SGPoint(x / scale, y / scale);
        layout.glyphs.push_back(placement);

        penX += static_cast<float>(def->xAdvance) + kerning;
        previous = c;
        longest = std::max(longest, penX);
        last = def;
    }

    // A last glyph that reaches past its advance widens the text by the overhang.
    float width = longest;
    if (last != nullptr && last->rect.size.width > static_cast<float>(last->xAdvance)) {
        width = longest + last->rect.size.width - static_cast<float>(last->xAdvance);
    }
    layout.contentSize = SGSize(width / scale, totalHeight / scale);
    return layout;
}

std::u16string SGBMFontLayout::wrapText(const std::u16string& text, const std::vector<SGBMGlyphSpan>& spans,
                                        float width, bool lineBreakWithoutSpace)
{
    if (width <= 0.0f) {
        return text;
    }
    std::u16string laidOut;  // finished words and lines
    std::u16string word;     // the word in progress
    bool startWord = false;
    bool startLine = false;
    float startOfWord = -1.0f;
    float startOfLine = -1.0f;
    // Visible glyphs on the current line (laid out or in the word): a line
    // is only ever broken after at least one, so the walk always advances.
    size_t glyphsOnLine = 0;

    const auto newLine = [&] {
        startWord = startLine = false;
        startOfWord = startOfLine = -1.0f;
        glyphsOnLine = 0;
    };

    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == kLineFeed) {
            trimTrailingWhitespace(word);
            word.push_back(kLineFeed);
            laidOut += word;
            word.clear();
            newLine();
            ++i;
            continue;
        }

        const SGBMGlyphSpan span = i < spans.size() ? spans[i] : SGBMGlyphSpan{};
        if (span.present) {
            if (!startWord) {
                startOfWord = span.left;
                startWord = true;
            }
            if (!startLine) {
                startOfLine = startOfWord;
                startLine = true;
            }
        }

        if (isWhitespace(c)) {
            word.push_back(c);
            laidOut += word;
            word.clear();
            startWord = false;
            startOfWord = -1.0f;
            glyphsOnLine += span.present ? 1 : 0;
            ++i;
            continue;
        }

        if (span.present && span.right - startOfLine > width) {
            if (!lineBreakWithoutSpace) {
                // The word in progress moves to the next line: the line so
                // far ends, without its trailing whitespace.
                word.push_back(c);
                trimTrailingWhitespace(laidOut);
                if (!laidOut.empty() && laidOut.back() != kLineFeed) {
                    laidOut.push_back(kLineFeed);
                }
                startLine = false;
                startOfLine = -1.0f;
                ++glyphsOnLine;
                ++i;
                continue;
            }
            if (glyphsOnLine > 0) {
                // Break before this glyph and measure it again on the new line.
                trimTrailingWhitespace(word);
                word.push_back(kLineFeed);
                laidOut += word;
                word.clear();
                newLine();
                continue;
            }
            // Wider than the whole width: it stands alone on its line.
        }

        word.push_back(c);
        glyphsOnLine += span.present ? 1 : 0;
        ++i;
    }
    laidOut += word;
    return laidOut;
}

std::vector<float> SGBMFontLayout::alignmentShifts(const std::u16string& text, const std::vector<SGBMGlyphSpan>& spans,
                                                   float contentWidth, SGTextAlignment alignment)
{
    std::vector<float> shifts(text.size(), 0.0f);
    if (alignment != kSGTextAlignmentCenter && alignment != kSGTextAlignmentRight) {
        return shifts;
    }
    size_t lineStart = 0;
    for (size_t p = 0; p <= text.size(); ++p) {
        if (p < text.size() && text[p] != kLineFeed) {
            continue;
        }
        // The line is [lineStart, p); its width ends at its last visible glyph.
        const SGBMGlyphSpan* last = nullptr;
        for (size_t q = std::min(p, spans.size()); q > lineStart; --q) {
            if (spans[q - 1].present) {
                last = &spans[q - 1];
                break;
            }
        }
        if (last != nullptr) {
            const float lineWidth = last->right;
            const float shift = alignment == kSGTextAlignmentCenter ? contentWidth * 0.5f - lineWidth * 0.5f
                                                                    : contentWidth - lineWidth;
            std::fill(shifts.begin() + static_cast<std::ptrdiff_t>(lineStart),
                      shifts.begin() + static_cast<std::ptrdiff_t>(p), shift);
        }
        lineStart = p + 1;
    }
    return shifts;
}

}  // namespace sg
