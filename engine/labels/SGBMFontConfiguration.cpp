/*
 * Parses a bitmap font's text description into two hash tables, glyphs by character code and
 * kerning amounts by a key built from two codes, along with line height, padding, spacing and the
 * path of the page image. parseConfigFile splits the text into lines and picks a parser by how
 * each line begins. The parsers leave out what they cannot read, so one bad line does not cost the
 * whole font. FNTConfigLoadFile sits on top and shares parsed configurations by file name until
 * FNTConfigRemoveCache lets them go.
 */
#include "labels/SGBMFontConfiguration.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/SGDictionary.h"
#include "base/SGMacros.h"
#include "base/SGString.h"
#include "director/SGLog.h"
#include "support/SGFileUtils.h"

namespace sg {

namespace {

// Made by the first load and set back to null when the cache is removed, so every use has to allow
// for null.
SGDictionary* s_pConfigurations = nullptr;

bool startsWith(std::string_view line, std::string_view prefix)
{
    // substr stops at the end of the line, so a line shorter than the prefix simply compares
    // unequal.
    return line.substr(0, prefix.size()) == prefix;
}

bool isBlank(char c)
{
    // The carriage return counts as blank so that files with CRLF line ends do not carry it into
    // the last value of a line.
    return c == ' ' || c == '\t' || c == '\r';
}

// The value text of a key: from just after the key to the next space or the
// end of the line. Only whole keys count (at the line's start or after a
// blank), so that "x=" is never found inside another key. Empty when absent.
std::string_view valueOf(std::string_view line, std::string_view key)
{
    size_t pos = line.find(key);
    while (pos != std::string_view::npos && pos > 0 && !isBlank(line[pos - 1])) {
        pos = line.find(key, pos + 1);
    }
    if (pos == std::string_view::npos) {
        return {};
    }
    std::string_view value = line.substr(pos + key.size());
    size_t end = 0;
    while (end < value.size() && !isBlank(value[end])) {
        ++end;
    }
    return value.substr(0, end);
}

// Reads a leading integer of the text, as a scanner would (an optional sign,
// trailing text ignored); false when there is none or it lies outside the
// range, so that the caller's field keeps its value.
template <typename T>
bool readInteger(std::string_view text, long long minValue, long long maxValue, T& out, size_t* consumed = nullptr)
{
    size_t start = 0;
    // std::from_chars accepts a minus sign but not a plus, so a plus is stepped over by hand.
    if (!text.empty() && text[0] == '+') {
        start = 1;
    }
    long long value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value);
    // The number is read as long long and checked before it is narrowed: 40000 for a 16-bit field
    // is refused rather than wrapped to a negative value. Digits too many even for long long are
    // reported through ec.
    if (result.ec != std::errc() || value < minValue || value > maxValue) {
        return false;
    }
    out = static_cast<T>(value);
    // Counted from the start of the text, sign included, so that a caller can step past the
    // number: for "+3,4" it is 2.
    if (consumed != nullptr) {
        *consumed = static_cast<size_t>(result.ptr - text.data());
    }
    return true;
}

bool readFloat(std::string_view text, float& out)
{
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also accepts "inf" and "nan", which would spoil any layout arithmetic done
    // with the glyph rectangle.
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// An absent key yields an empty value, which fails like an unreadable one: false, with out
// untouched.
template <typename T>
bool readKey(std::string_view line, std::string_view key, long long minValue, long long maxValue, T& out)
{
    return readInteger(valueOf(line, key), minValue, maxValue, out);
}

constexpr long long kShortMin = std::numeric_limits<int16_t>::min();
constexpr long long kShortMax = std::numeric_limits<int16_t>::max();
constexpr long long kIntMin = std::numeric_limits<int32_t>::min();
constexpr long long kIntMax = std::numeric_limits<int32_t>::max();
// Labels look glyphs up by UTF-16 code unit, and a kerning key only has room
// for 16 bits of each code.
constexpr long long kMaxKerningCode = 0xFFFF;

}  // namespace

SGBMFontConfiguration::SGBMFontConfiguration() = default;

SGBMFontConfiguration::~SGBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
    m_sAtlasName.clear();
    m_pCharacterSet.reset();
}

SGBMFontConfiguration* SGBMFontConfiguration::create(const char* fntFile)
{
    auto* config = new SGBMFontConfiguration();
    if (!config->initWithFNTfile(fntFile)) {
        delete config;
        return nullptr;
    }
    config->autorelease();
    return config;
}

// Parsing writes the tables and metrics straight into this object and hands back only the set of
// codes. A null set, from a null name or a file that cannot be loaded, is the one sign of failure;
// a file without a single usable line still succeeds.
bool SGBMFontConfiguration::initWithFNTfile(const char* fntFile)
{
    m_pCharacterSet = parseConfigFile(fntFile);
    return m_pCharacterSet != nullptr;
}

// Null for a code the font does not define. The pointer leads into the table's own element, so it
// must not be used after the configuration is gone.
const sgBMFontDef* SGBMFontConfiguration::fontDefForCode(unsigned int code) const
{
    sgFontDefHashElement* element = nullptr;
    HASH_FIND_INT(m_pFontDefDictionary, &code, element);
    return element != nullptr ? &element->fontDef : nullptr;
}

int SGBMFontConfiguration::kerningAmount(unsigned int first, unsigned int second) const
{
    const unsigned int key = kerningKey(first, second);
    sgKerningHashElement* element = nullptr;
    HASH_FIND_INT(m_pKerningDictionary, &key, element);
    // A pair without an entry needs no adjustment, so it gives 0 and callers need no separate
    // check.
    return element != nullptr ? element->amount : 0;
}

std::unique_ptr<std::set<unsigned int>> SGBMFontConfiguration::parseConfigFile(const char* fntFile)
{
    if (fntFile == nullptr) {
        return nullptr;
    }
    const std::string fullPath = SGFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    SGString* contents = SGString::createWithContentsOfFile(fullPath.c_str());
    if (contents == nullptr) {
        return nullptr;
    }
    auto characterSet = std::make_unique<std::set<unsigned int>>();

    // The views borrow the characters of contents, which therefore has to stay alive until the
    // loop ends.
    std::string_view text = contents->getString();
    bool sawPage = false;
    while (!text.empty()) {
        // A last line without a line feed is parsed too: substr up to npos takes the rest, and the
        // text is then emptied to end the loop.
        const size_t lineFeed = text.find('\n');
        const std::string_view line = text.substr(0, lineFeed);
        text = lineFeed == std::string_view::npos ? std::string_view() : text.substr(lineFeed + 1);

        // The order of the tests matters for "chars c" and "char": a line such as "chars count=95"
        // also starts with "char" and would otherwise be logged as a bad glyph.
        if (startsWith(line, "info face")) {
            parseInfoArguments(line);
        } else if (startsWith(line, "common lineHeight")) {
            parseCommonArguments(line);
        } else if (startsWith(line, "page id")) {
            parseImageFileName(line, fullPath);
            sawPage = sawPage || !m_sAtlasName.empty();
        } else if (startsWith(line, "chars c")) {
            // The glyph count: the table grows as the glyphs are read.
        } else if (startsWith(line, "char")) {
            parseCharacterDefinition(line, *characterSet);
        } else if (startsWith(line, "kerning first")) {
            parseKerningEntry(line);
        }
    }
    // Logged but not refused: the character set is returned all the same, and the load counts as
    // successful.
    if (!sawPage) {
        SGLog("SGBMFontConfiguration: %s names no page image", fntFile);
    }
    return characterSet;
}

void SGBMFontConfiguration::parseCharacterDefinition(std::string_view line, std::set<unsigned int>& characterSet)
{
    sgBMFontDef def;
    // The id is the table key, so a line without one is of no use. An id of -1 lies below the
    // range and is skipped in the same way.
    if (!readKey(line, "id=", 0, std::numeric_limits<uint32_t>::max(), def.charID)) {
        SGLog("SGBMFontConfiguration: glyph line without a valid id skipped");
        return;
    }
    // One scratch value serves four fields. Each field is assigned only after its own read
    // succeeds, so a missing y does not inherit x.
    float value = 0.0f;
    if (readFloat(valueOf(line, "x="), value)) {
        def.rect.origin.x = value;
    }
    if (readFloat(valueOf(line, "y="), value)) {
        def.rect.origin.y = value;
    }
    if (readFloat(valueOf(line, "width="), value)) {
        def.rect.size.width = value;
    }
    if (readFloat(valueOf(line, "height="), value)) {
        def.rect.size.height = value;
    }
    readKey(line, "xoffset=", kShortMin, kShortMax, def.xOffset);
    readKey(line, "yoffset=", kShortMin, kShortMax, def.yOffset);
    readKey(line, "xadvance=", kShortMin, kShortMax, def.xAdvance);

    // A repeated code keeps the values of the line read last.
    sgFontDefHashElement* element = nullptr;
    HASH_FIND_INT(m_pFontDefDictionary, &def.charID, element);
    if (element == nullptr) {
        auto fresh = std::make_unique<sgFontDefHashElement>();
        // The key must be set before HASH_ADD_INT, which hashes it while linking the element.
        // Changing it afterwards would make the element impossible to find.
        fresh->key = def.charID;
        // From here the table owns the element, and purgeFontDefDictionary deletes it.
        element = fresh.release();
        HASH_ADD_INT(m_pFontDefDictionary, key, element);
    }
    element->fontDef = def;
    characterSet.insert(def.charID);
}

void SGBMFontConfiguration::parseInfoArguments(std::string_view line)
{
    parseSpacing(line);
    // padding=top,right,bottom,left; values that cannot be read keep theirs.
    std::string_view value = valueOf(line, "padding=");
    int* const fields[] = {&m_tPadding.top, &m_tPadding.right, &m_tPadding.bottom, &m_tPadding.left};
    for (size_t i = 0; i < 4; ++i) {
        size_t consumed = 0;
        // Reading stops at the first value that fails: "padding=1,2,x,4" sets top to 1 and right
        // to 2, and leaves bottom and left alone although the 4 is readable.
        if (!readInteger(value, kIntMin, kIntMax, *fields[i], &consumed)) {
            break;
        }
        value.remove_prefix(consumed);
        if (i < 3) {
            if (value.empty() || value[0] != ',') {
                break;
            }
            value.remove_prefix(1);
        }
    }
}

void SGBMFontConfiguration::parseSpacing(std::string_view line)
{
    // spacing=horizontal,vertical; both read or neither, never below 0.
    std::string_view value = valueOf(line, "spacing=");
    // Filled locally and copied to the member at the end, so a half-read pair never shows:
    // "spacing=2" and "spacing=2,300" both leave the earlier spacing in place.
    sgBMFontSpacing spacing;
    size_t consumed = 0;
    if (!readInteger(value, 0, 256, spacing.horizontal, &consumed)) {
        return;
    }
    value.remove_prefix(consumed);
    if (value.empty() || value[0] != ',' || !readInteger(value.substr(1), 0, 256, spacing.vertical)) {
        return;
    }
    m_tSpacing = spacing;
}

void SGBMFontConfiguration::parseCommonArguments(std::string_view line)
{
    // scaleW, scaleH and pages are not checked: one page of any size is used.
    readKey(line, "lineHeight=", kIntMin, kIntMax, m_nCommonHeight);
}

void SGBMFontConfiguration::parseImageFileName(std::string_view line, const std::string& fntFile)
{
    const size_t open = line.find('"');
    // Without an opening quote, close becomes npos as well, so the next test covers a missing
    // quote of either kind along with an empty name. Searching for quotes, unlike valueOf, lets
    // the name contain spaces.
    const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos || close == open + 1) {
        SGLog("SGBMFontConfiguration: page line without a file name skipped");
        return;
    }
    const std::string name(line.substr(open + 1, close - open - 1));
    const char* path = SGFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name.c_str(), fntFile.c_str());
    // A null path becomes an empty name, which parseConfigFile does not count as a page. With
    // several page lines, the last one that has a file name decides.
    m_sAtlasName = path != nullptr ? path : "";
}

void SGBMFontConfiguration::parseKerningEntry(std::string_view line)
{
    unsigned int first = 0;
    unsigned int second = 0;
    int amount = 0;
    // Codes above 0xFFFF are refused rather than cut: 0x10041 reduced to 16 bits would be 0x41 and
    // give its kerning to the letter A.
    if (!readKey(line, "first=", 0, kMaxKerningCode, first) || !readKey(line, "second=", 0, kMaxKerningCode, second) ||
        !readKey(line, "amount=", kIntMin, kIntMax, amount)) {
        SGLog("SGBMFontConfiguration: kerning line without valid first, second and amount skipped");
        return;
    }
    const unsigned int key = kerningKey(first, second);
    sgKerningHashElement* element = nullptr;
    HASH_FIND_INT(m_pKerningDictionary, &key, element);
    if (element == nullptr) {
        auto fresh = std::make_unique<sgKerningHashElement>();
        fresh->key = key;
        element = fresh.release();
        HASH_ADD_INT(m_pKerningDictionary, key, element);
    }
    // Runs for new and existing entries alike, so a repeated pair ends up with the amount read
    // last.
    element->amount = amount;
}

void SGBMFontConfiguration::purgeKerningDictionary()
{
    sgKerningHashElement* element = nullptr;
    sgKerningHashElement* tmp = nullptr;
    // HASH_ITER fetches the next element into tmp before the body runs, which is what allows the
    // current one to be deleted. uthash does not free the elements it links, so each needs its own
    // delete.
    HASH_ITER(hh, m_pKerningDictionary, element, tmp)
    {
        HASH_DEL(m_pKerningDictionary, element);
        delete element;
    }
}

// Must stay paired with the new in parseCharacterDefinition. Removing the last element sets the
// table pointer to null, so a second purge finds nothing to do.
void SGBMFontConfiguration::purgeFontDefDictionary()
{
    sgFontDefHashElement* element = nullptr;
    sgFontDefHashElement* tmp = nullptr;
    HASH_ITER(hh, m_pFontDefDictionary, element, tmp)
    {
        HASH_DEL(m_pFontDefDictionary, element);
        delete element;
    }
}

// The cache key is the name exactly as passed, so two spellings of one path are parsed and stored
// separately. A failed load is not stored and is tried again at the next call. The caller receives
// no reference of its own and has to retain a configuration it wants to keep beyond
// FNTConfigRemoveCache.
SGBMFontConfiguration* FNTConfigLoadFile(const char* fntFile)
{
    if (fntFile == nullptr) {
        return nullptr;
    }
    if (s_pConfigurations == nullptr) {
        s_pConfigurations = new SGDictionary();
    }
    auto* config = dynamic_cast<SGBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile));
    if (config == nullptr) {
        config = SGBMFontConfiguration::create(fntFile);
        if (config != nullptr) {
            s_pConfigurations->setObject(config, fntFile);
        }
    }
    return config;
}

void FNTConfigRemoveCache()
{
    if (s_pConfigurations != nullptr) {
        s_pConfigurations->removeAllObjects();
        // Resetting the pointer to null lets a later FNTConfigLoadFile start a new dictionary
        // instead of using the released one.
        SG_SAFE_RELEASE_NULL(s_pConfigurations);
    }
}

}  // namespace sg
