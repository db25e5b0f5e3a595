/*
 * Reads atlas text into pages and regions and hands out the page textures on demand. Parsing goes
 * line by line: a page line opens a page, the region lines after it are checked against that
 * page's size and turned into texture coordinates, and the first bad line ends the parse with its
 * number in the message. Parsing needs no GL; textures are fetched later, through the engine's
 * texture cache, and kept until the atlas is destroyed. The region list does not change after
 * parsing, so pointers to regions stay valid while the atlas lives.
 */
#include "skeleton/SkeletonAtlas.h"

#include <charconv>
#include <cmath>

#include "director/SGDirector.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "support/SGFileUtils.h"

namespace spine {

namespace {

// Pages and regions are bounded so that a damaged file cannot ask for
// absurd sizes or counts.
constexpr int kMaxPageSide = 16384;
constexpr size_t kMaxRegions = 100000;
constexpr size_t kMaxPages = 64;

// The whole word must be a number that fits an int: "12px", an empty word and an overflowing value
// all fail. The value may already be written when trailing characters cause the failure, so use it
// on success only.
bool toInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool toFloat(const std::string& text, float& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", so the finite check is what keeps them out of the
    // geometry.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

}  // namespace

// The words are copies and do not depend on the line. On failure the list holds the words found
// before the open quote.
bool splitQuotedWords(std::string_view line, std::vector<std::string>& words)
{
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // Carriage returns count as blanks, so files with Windows line ends parse the same.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        // A quote is special at the start of a word only, and "" gives an empty word. The line
        // region "left arm" 0 0 yields region, left arm, 0 and 0.
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                return false;
            }
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        words.emplace_back(line.substr(start, i - start));
    }
    return true;
}

std::shared_ptr<Atlas> Atlas::parse(std::string_view text, const std::string& folder, std::string* error)
{
    auto atlas = std::shared_ptr<Atlas>(new Atlas());
    std::vector<std::string> words;
    int lineNumber = 0;
    size_t start = 0;
    // Captures the line number by reference, so the message carries the line being read at the
    // moment of failure. The half-filled atlas is dropped when parse returns.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Atlas> {
        if (error != nullptr) {
            *error = "atlas line " + std::to_string(lineNumber) + ": " + why;
        }
        return nullptr;
    };
    // The start may equal the text size, so empty text and the empty rest after a final newline
    // still go through the loop once; the checks on end then leave it.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!splitQuotedWords(line, words)) {
            return fail("unterminated quote");
        }
        // Indexing the first character is fine even for an empty quoted word, since a std::string
        // yields its terminating null there; such a line is rejected below as unknown.
        if (words.empty() || words[0][0] == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        if (words[0] == "page") {
            AtlasPage page;
            // The word count is tested first because the later conditions index into the words.
            if (words.size() != 4 || words[1].empty() || !toInt(words[2], page.width) ||
                !toInt(words[3], page.height) || page.width < 1 || page.height < 1 || page.width > kMaxPageSide ||
                page.height > kMaxPageSide) {
                return fail("expected page <image> <width> <height>");
            }
            if (atlas->m_pages.size() >= kMaxPages) {
                return fail("too many pages");
            }
            // Plain concatenation: the folder must bring its own trailing slash, as loadFile's
            // does.
            page.imagePath = folder + words[1];
            atlas->m_pages.push_back(std::move(page));
        } else if (words[0] == "region") {
            if (atlas->m_pages.empty()) {
                return fail("a region before any page");
            }
            if (atlas->m_regions.size() >= kMaxRegions) {
                return fail("too many regions");
            }
            AtlasRegion region;
            region.page = static_cast<int>(atlas->m_pages.size()) - 1;
            // The reference stays valid for this line's work, since pages are added in the other
            // branch only.
            const AtlasPage& page = atlas->m_pages.back();
            // Six words are the keyword, the name and four numbers; offsets and original size make
            // ten, and the flag makes eleven.
            if (words.size() != 6 && words.size() != 10 && words.size() != 11) {
                return fail("expected region <name> <x> <y> <width> <height> [offsets and original size [rotated]]");
            }
            region.name = words[1];
            if (!toInt(words[2], region.x) || !toInt(words[3], region.y) || !toInt(words[4], region.width) ||
                !toInt(words[5], region.height) || region.x < 0 || region.y < 0 || region.width < 1 ||
                region.height < 1 || region.x > page.width - region.width ||
                region.y > page.height - region.height) {
                return fail("the region \"" + region.name + "\" does not lie inside its page");
            }
            // Without the optional words the region counts as untrimmed, with its original size
            // equal to its packed one.
            region.originalWidth = region.width;
            region.originalHeight = region.height;
            if (words.size() >= 10) {
                if (!toFloat(words[6], region.offsetX) || !toFloat(words[7], region.offsetY) ||
                    !toInt(words[8], region.originalWidth) || !toInt(words[9], region.originalHeight) ||
                    region.originalWidth < 1 || region.originalHeight < 1 || region.originalWidth > kMaxPageSide ||
                    region.originalHeight > kMaxPageSide) {
                    return fail("bad offsets or original size of \"" + region.name + "\"");
                }
            }
            if (words.size() == 11) {
                if (words[10] != "rotated") {
                    return fail("unknown flag \"" + words[10] + "\"");
                }
                region.rotated = true;
            }
            const float pw = static_cast<float>(page.width);
            const float ph = static_cast<float>(page.height);
            // A rotated region is stored turned a quarter, so its packed
            // width and height trade places in the page.
            const int packedW = region.rotated ? region.height : region.width;
            const int packedH = region.rotated ? region.width : region.height;
            if (region.x > page.width - packedW || region.y > page.height - packedH) {
                return fail("the region \"" + region.name + "\" does not lie inside its page");
            }
            // A rotated region of 100 x 40 at (10, 20) in a 200 x 200 page covers 40 x 100 pixels
            // there, so u runs from 0.05 to 0.25 and v from 0.1 to 0.6.
            region.u = static_cast<float>(region.x) / pw;
            region.v = static_cast<float>(region.y) / ph;
            region.u2 = static_cast<float>(region.x + packedW) / pw;
            region.v2 = static_cast<float>(region.y + packedH) / ph;
            atlas->m_regions.push_back(std::move(region));
        } else {
            return fail("unknown line \"" + words[0] + "\"");
        }
        if (end == text.size()) {
            break;
        }
    }
    if (atlas->m_pages.empty()) {
        return fail("the atlas has no page");
    }
    // One empty slot per page; pageTexture checks its index against the pages alone and relies on
    // the two lists having the same length.
    atlas->m_textures.assign(atlas->m_pages.size(), nullptr);
    return atlas;
}

std::shared_ptr<Atlas> Atlas::loadFile(const std::string& path, std::string* error)
{
    sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
    const std::string full = files->fullPathForFilename(path);
    unsigned long size = 0;
    auto bytes = files->getFileDataOwned(full, "rb", &size);
    if (!bytes) {
        if (error != nullptr) {
            *error = "cannot read the atlas " + path;
        }
        return nullptr;
    }
    const size_t slash = full.find_last_of('/');
    // Taken from the resolved path, so images are looked for beside the atlas that was found:
    // "ui/hero.atlas" gives "ui/", and a path without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    // The file's bytes need to last only for this call, since parse copies names and paths into
    // strings.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.get()), size), folder, error);
}

// Gives back the references taken in pageTexture; pages whose texture was not loaded hold null.
Atlas::~Atlas()
{
    for (sg::SGTexture2D* texture : m_textures) {
        if (texture != nullptr) {
            texture->release();
        }
    }
}

// A linear search, so keep the result rather than asking every frame. Of regions with the same
// name the first in the file wins.
const AtlasRegion* Atlas::findRegion(std::string_view name) const
{
    for (const AtlasRegion& region : m_regions) {
        if (region.name == name) {
            return &region;
        }
    }
    return nullptr;
}

sg::SGTexture2D* Atlas::pageTexture(int page) const
{
    if (page < 0 || static_cast<size_t>(page) >= m_pages.size()) {
        return nullptr;
    }
    // A failed load or a missing GL view leaves the slot null, so a later call tries again.
    if (m_textures[static_cast<size_t>(page)] == nullptr &&
        sg::SGDirector::sharedDirector()->getOpenGLView() != nullptr) {
        sg::SGTexture2D* texture =
            sg::SGTextureCache::sharedTextureCache()->addImage(m_pages[static_cast<size_t>(page)].imagePath.c_str());
        if (texture != nullptr) {
            // The atlas holds its own reference, so the texture outlives its removal from the
            // cache.
            texture->retain();
            m_textures[static_cast<size_t>(page)] = texture;
        }
    }
    return m_textures[static_cast<size_t>(page)];
}

}  // namespace spine
