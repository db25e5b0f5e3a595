#pragma once

#include <uthash.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

// One glyph of a bitmap font, in the page image's pixels.
struct sgBMFontDef {
    unsigned int charID = 0;
    SGRect rect;
    short xOffset = 0;   // pen position to the image's left edge
    short yOffset = 0;   // line top to the image's top edge
    short xAdvance = 0;  // how far the pen moves after the glyph
};

struct sgBMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Clear texels the page keeps between neighbouring glyph pictures.
struct sgBMFontSpacing {
    int horizontal = 0;
    int vertical = 0;
};

struct sgFontDefHashElement {
    unsigned int key;  // the glyph's code
    sgBMFontDef fontDef;
    UT_hash_handle hh;
};

struct sgKerningHashElement {
    unsigned int key;  // first code << 16 | second code
    int amount;
    UT_hash_handle hh;
};

// The parsed form of one ".fnt" text file: glyphs, line height, padding,
// page image and kerning pairs. Immutable once parsed; shared through the
// process-wide cache of FNTConfigLoadFile.
class SGBMFontConfiguration : public SGObject {
public:
    SGBMFontConfiguration();
    ~SGBMFontConfiguration() override;
    SGBMFontConfiguration(const SGBMFontConfiguration&) = delete;
    SGBMFontConfiguration& operator=(const SGBMFontConfiguration&) = delete;

    // Parses the file; null (nothing kept) when it cannot be read.
    static SGBMFontConfiguration* create(const char* fntFile);
    bool initWithFNTfile(const char* fntFile);

    // The key under which a kerning pair is stored.
    static unsigned int kerningKey(unsigned int first, unsigned int second)
    {
        return (first << 16) | (second & 0xFFFFu);
    }

    const char* getAtlasName() const { return m_sAtlasName.c_str(); }
    std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet.get(); }
    sgFontDefHashElement* getFontDefDictionary() const { return m_pFontDefDictionary; }
    sgKerningHashElement* getKerningDictionary() const { return m_pKerningDictionary; }
    int getCommonHeight() const { return m_nCommonHeight; }
    const sgBMFontPadding& getPadding() const { return m_tPadding; }
    const sgBMFontSpacing& getSpacing() const { return m_tSpacing; }

    // The glyph for a code, null when the font has none.
    const sgBMFontDef* fontDefForCode(unsigned int code) const;
    // The kerning amount for a pair of codes, 0 when none is stored.
    int kerningAmount(unsigned int first, unsigned int second) const;

    // Reads the file and fills the tables; the set of glyph codes, or null
    // when the file cannot be read.
    std::unique_ptr<std::set<unsigned int>> parseConfigFile(const char* fntFile);

private:
    void parseCharacterDefinition(std::string_view line, std::set<unsigned int>& characterSet);
    void parseInfoArguments(std::string_view line);
    void parseSpacing(std::string_view line);
    void parseCommonArguments(std::string_view line);
    void parseImageFileName(std::string_view line, const std::string& fntFile);
    void parseKerningEntry(std::string_view line);
    void purgeKerningDictionary();
    void purgeFontDefDictionary();

    sgFontDefHashElement* m_pFontDefDictionary = nullptr;
    int m_nCommonHeight = 0;
    sgBMFontPadding m_tPadding;
    sgBMFontSpacing m_tSpacing;
    std::string m_sAtlasName;
    sgKerningHashElement* m_pKerningDictionary = nullptr;
    std::unique_ptr<std::set<unsigned int>> m_pCharacterSet;
};

// The configuration for a .fnt name, parsed on first request and cached
// under the name exactly as given; null when the file cannot be read.
SGBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);
// Empties and drops the cache; configurations still held elsewhere live on.
void FNTConfigRemoveCache();

}  // namespace sg
