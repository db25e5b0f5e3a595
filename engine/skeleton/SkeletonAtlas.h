#pragma once
// The text atlas of skeletal figures: page images and the named regions cut
// from them. One line per page or region:
//   page <image file> <width> <height>
//   region <name> <x> <y> <width> <height> [<offset x> <offset y> <original width> <original height> [rotated]]
// Names may be written in double quotes to hold spaces. Regions belong to the
// page above them; the image file is relative to the atlas file's folder.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sg {
class SGTexture2D;
}

namespace spine {

struct AtlasPage {
    std::string imagePath;  // resolved against the atlas folder
    int width = 0;
    int height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into the atlas's pages
    int x = 0;     // top-left corner in the page, pixels
    int y = 0;
    int width = 0;  // packed size
    int height = 0;
    float offsetX = 0;  // trimmed-away space at the left and bottom
    float offsetY = 0;
    int originalWidth = 0;  // untrimmed size
    int originalHeight = 0;
    bool rotated = false;
    float u = 0, v = 0, u2 = 0, v2 = 0;  // texture coordinates, v down
};

class Atlas {
public:
    // Parses atlas text; folder is prefixed to page image names. Null with a
    // message on malformed text.
    static std::shared_ptr<Atlas> parse(std::string_view text, const std::string& folder, std::string* error);
    // Reads the atlas file through the engine's file lookup; null when the
    // file cannot be read or parsed.
    static std::shared_ptr<Atlas> loadFile(const std::string& path, std::string* error = nullptr);

    ~Atlas();
    Atlas() = default;
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    const AtlasRegion* findRegion(std::string_view name) const;
    const std::vector<AtlasPage>& pages() const { return m_pages; }
    const std::vector<AtlasRegion>& regions() const { return m_regions; }

    // The page's texture, loaded on first use; null without a GL context or
    // when the image is missing.
    sg::SGTexture2D* pageTexture(int page) const;

private:
    std::vector<AtlasPage> m_pages;
    std::vector<AtlasRegion> m_regions;
    mutable std::vector<sg::SGTexture2D*> m_textures;  // retained, one per page
};

// Splits a line into words; a word in double quotes keeps its spaces. False
// on an unterminated quote.
bool splitQuotedWords(std::string_view line, std::vector<std::string>& words);

}  // namespace spine
