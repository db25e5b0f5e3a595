/*
 * Turns a text list of named frame sizes into a page image with a property list, or into separate
 * pictures. For a sheet, generateSheet parses the list, packs the frames, draws them onto one
 * page, then writes the page and the property lists that point into it. generatePictures uses the
 * same parser and drawing code, treating each frame as a sheet of its own. Frames and places are
 * matched by index throughout, so a SheetLayout has meaning only together with the frame vector it
 * was made from. Steps that can fail return false with a message in error, and the caller adds the
 * list's path where the message lacks it.
 */
#include "SheetGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "SGToolJpeg.h"
#include "SGToolText.h"

namespace sgtool {

namespace {

// Texture filtering blends neighbouring pixels, so frames that touched could show each other's
// edges when scaled or drawn at fractional positions. packShelves applies the gap both between
// frames on a shelf and between shelves.
constexpr int kFrameSpacing = 2;
// packFrames doubles its width from 64 up to this value, so a limit that is not 64 times a power
// of two would not itself be tried.
constexpr int kMaxPageSize = 4096;

// Escapes in one pass over the source, so the '&' that begins an inserted entity is not escaped
// again: "a&b" becomes "a&amp;b". The results go into element text, where an apostrophe may stand
// as it is.
std::string xmlEscape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Packs in the given order; returns the used height, or -1 when a frame is
// wider than the page.
int packShelves(const std::vector<FrameSpec>& frames, const std::vector<size_t>& order, int pageWidth,
                std::vector<PlacedFrame>& places)
{
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    // Places is written by frame index, not by packing order, and must already have one entry per
    // frame. After a return of -1 it may be partly filled; the next attempt with a wider page
    // overwrites those entries.
    for (size_t index : order) {
        const FrameSpec& frame = frames[index];
        if (frame.width > pageWidth) {
            return -1;
        }
        // The gap after the last frame does not count against the width. On a page 64 wide, frames
        // of 30x20, 30x10 and 10x10 go to x 0, x 32 and, since 64 + 10 is too wide, to a new shelf
        // at y 20 + 2 = 22; the height used is 32. A shelf's first frame cannot wrap, because its
        // width was checked above, so no shelf is left empty.
        if (x + frame.width > pageWidth) {
            x = 0;
            y += shelfHeight + kFrameSpacing;
            shelfHeight = 0;
        }
        places[index] = PlacedFrame{x, y};
        x += frame.width + kFrameSpacing;
        shelfHeight = std::max(shelfHeight, frame.height);
    }
    return y + shelfHeight;
}

std::string rectText(int x, int y, int w, int h)
{
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
           "}}";
}

}  // namespace

bool parseFrameList(std::string_view text, std::vector<FrameSpec>& frames, std::string& error, int maxSide)
{
    // On failure frames keeps the entries read before the bad line, so callers must not use it
    // when false is returned. A list without entries succeeds here; packFrames is what refuses it
    // for a sheet.
    frames.clear();
    std::set<std::string> names;
    ListLines lines(text);
    std::vector<std::string_view> words;
    while (lines.next(words)) {
        const int lineNumber = lines.lineNumber();
        auto fail = [&](const std::string& why) {
            error = "frame list line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (words.size() < 2 || words.size() > 3) {
            return fail("expected <frame name> <width>x<height> [clear | white | black | veil | soft]");
        }
        FrameSpec frame;
        frame.line = lineNumber;
        frame.name = std::string(words[0]);
        // Splits at the first 'x': "64x32" gives "64" and "32". The checks run left to right, so
        // substr is reached only when an 'x' was found, and the ranges are tested only once both
        // numbers have been parsed. With the 'x' last, the second substr is an empty view rather
        // than an out-of-range error.
        const size_t x = words[1].find('x');
        if (x == std::string_view::npos || !parseInt(words[1].substr(0, x), frame.width) ||
            !parseInt(words[1].substr(x + 1), frame.height) || frame.width < 1 || frame.height < 1 ||
            frame.width > maxSide || frame.height > maxSide) {
            return fail("the size must be <width>x<height>, each 1 to " + std::to_string(maxSide));
        }
        if (words.size() == 3) {
            if (words[2] == "clear") {
                frame.fill = FrameSpec::Fill::Clear;
            } else if (words[2] == "white") {
                frame.fill = FrameSpec::Fill::White;
            } else if (words[2] == "black") {
                frame.fill = FrameSpec::Fill::Black;
            } else if (words[2] == "veil") {
                frame.fill = FrameSpec::Fill::Veil;
            } else if (words[2] == "soft") {
                frame.fill = FrameSpec::Fill::Soft;
            } else {
                return fail("unknown flag \"" + std::string(words[2]) + "\"");
            }
        }
        // Names must be unique because they become the keys of the property list, and because the
        // packing order uses them as its final tie-break. The comparison is exact, so names that
        // differ in case count as different.
        if (!names.insert(frame.name).second) {
            return fail("the frame \"" + frame.name + "\" is listed twice");
        }
        frames.push_back(std::move(frame));
    }
    return true;
}

bool packFrames(const std::vector<FrameSpec>& frames, SheetLayout& layout, std::string& error)
{
    layout = SheetLayout{};
    if (frames.empty()) {
        error = "the sheet has no frames";
        return false;
    }
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tall frames go first, so frames of similar height share a shelf and little is wasted above
    // the shorter ones. std::sort does not keep equal elements in order; ending on the unique name
    // makes the result independent of the order of the list.
    std::sort(order.begin(), order.end(), [&frames](size_t a, size_t b) {
        const FrameSpec& fa = frames[a];
        const FrameSpec& fb = frames[b];
        if (fa.height != fb.height) {
            return fa.height > fb.height;
        }
        if (fa.width != fb.width) {
            return fa.width > fb.width;
        }
        return fa.name < fb.name;
    });
    std::vector<PlacedFrame> places(frames.size());
    // Each width is a complete new packing. A frame 100 wide makes the attempt at 64 return -1,
    // and 128 is the first width that can hold it.
    for (int pageWidth = 64; pageWidth <= kMaxPageSize; pageWidth *= 2) {
        const int used = packShelves(frames, order, pageWidth, places);
        // The first test rejects the -1 of a frame that is too wide; the second keeps the page
        // from becoming taller than it is wide.
        if (used > 0 && nextPowerOfTwo(used) <= pageWidth) {
            // The page is as wide as the packing needed, and ends a few rows
            // under its lowest frame: every pixel of it is read, decoded and
            // uploaded when the sheet loads, so no empty band is kept.
            layout.width = pageWidth;
            // Rounds up to a multiple of four: 33 used rows give 36, and 32 stay 32. The height is
            // therefore not necessarily a power of two, while the width is.
            layout.height = (used + 3) / 4 * 4;
            layout.places = std::move(places);
            return true;
        }
    }
    error = "the frames do not fit a " + std::to_string(kMaxPageSize) + " pixel page";
    return false;
}

bool drawArtSheet(const std::vector<FrameSpec>& frames, const SheetLayout& layout, const ArtOptions& options,
                  RgbaImage& page, std::string& error)
{
    page = RgbaImage(layout.width, layout.height);
    // The fills are handled first and leave by continue; what falls through is a placeholder
    // frame, which paintFrame draws. If that fails, page is left with the frames drawn so far, so
    // callers must drop it.
    for (size_t i = 0; i < frames.size() && i < layout.places.size(); ++i) {
        const FrameSpec& frame = frames[i];
        const PlacedFrame& place = layout.places[i];
        if (frame.fill == FrameSpec::Fill::Clear) {
            continue;
        }
        if (frame.fill == FrameSpec::Fill::Soft) {
            // A round dot, white throughout, opaque in the middle and fading
            // smoothly to clear at the rim of the largest circle the frame
            // holds: emitters draw many of them as one soft flame or cloud.
            const float cx = frame.width / 2.0f;
            const float cy = frame.height / 2.0f;
            // The rim runs through the middles of the edge pixels.
            const float radius = std::max(0.5f, std::min(cx, cy) - 0.5f);
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    // Distances are measured from pixel centres, hence the added half. In a 5x5
                    // frame the centre is 2.5 and the radius 2: the middle pixel has distance 0
                    // and alpha 255, its neighbour 0.5 and alpha 128, the edge pixel 1 and alpha
                    // 0. Corners lie beyond 1, and the clamp keeps their fade from turning
                    // negative.
                    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
                    const float fade = std::clamp(1.0f - d, 0.0f, 1.0f);
                    const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * fade * fade * (3.0f - 2.0f * fade)));
                    page.set(place.x + x, place.y + y, 255, 255, 255, alpha);
                }
            }
            continue;
        }
        if (frame.fill == FrameSpec::Fill::White || frame.fill == FrameSpec::Fill::Black ||
            frame.fill == FrameSpec::Fill::Veil) {
            // Solid blocks: white for tinting, black for the shades that dim
            // a screen under a panel, the veil translucent black.
            const std::uint8_t v = frame.fill == FrameSpec::Fill::White ? 255 : 0;
            const auto alpha = static_cast<std::uint8_t>(frame.fill == FrameSpec::Fill::Veil ? kVeilAlpha : 255);
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    page.set(place.x + x, place.y + y, v, v, v, alpha);
                }
            }
            continue;
        }
        RgbaImage picture;
        if (!paintFrame(frame.name, frame.width, frame.height, options, picture, error)) {
            return false;
        }
        // Copied row by row because a page row is usually longer than a frame row; each pixel
        // takes four bytes. The picture must have the frame's exact size for this to stay within
        // its rows.
        for (int y = 0; y < frame.height; ++y) {
            std::copy(picture.at(0, y), picture.at(0, y) + static_cast<ptrdiff_t>(frame.width) * 4,
                      page.at(place.x, place.y + y));
        }
    }
    return true;
}

RgbaImage drawSheet(const std::vector<FrameSpec>& frames, const SheetLayout& layout)
{
    RgbaImage page;
    std::string error;
    // Default options carry no art table, yet the fills still go through the same code as in a
    // full run.
    drawArtSheet(frames, layout, ArtOptions{}, page, error);  // plain panels cannot fail
    return page;
}

std::string plainTexturePage(const RgbaImage& page)
{
    constexpr std::uint32_t kPremultipliedFlag = 0x02;
    std::string bytes;
    const size_t pixels = static_cast<size_t>(page.width) * static_cast<size_t>(page.height);
    // The header is 4 bytes of signature, 4 of flags, 8 of pixel format and nine words of 4 bytes:
    // 52 in all. Adding or dropping a field shifts the pixels, which a reader expects straight
    // after it.
    bytes.reserve(52 + pixels * 4);
    // Writes the low byte first by shifting, so the file is little-endian whatever machine runs
    // the tool.
    const auto word = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    bytes.append("PVR\x03", 4);
    word(kPremultipliedFlag);
    bytes.append("rgba\x08\x08\x08\x08", 8);
    word(0);  // colour space: linear
    word(0);  // channels: unsigned bytes
    // The PVR version 3 header has height before width; swapping them would still load for a
    // square page and so be easy to miss.
    word(static_cast<std::uint32_t>(page.height));
    word(static_cast<std::uint32_t>(page.width));
    word(1);  // depth
    word(1);  // surfaces
    word(1);  // faces
    word(1);  // mipmap levels
    word(0);  // metadata bytes
    for (size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &page.pixels[i * 4];
        // Adding one makes the division by 256 exact at both ends: alpha 255 gives c * 256 >> 8 =
        // c, and alpha 0 gives c >> 8 = 0. White at alpha 48 becomes 255 * 49 >> 8 = 48. The alpha
        // byte itself is stored unchanged.
        const unsigned alpha = p[3] + 1u;
        for (int c = 0; c < 3; ++c) {
            bytes.push_back(static_cast<char>((p[c] * alpha) >> 8));
        }
        bytes.push_back(static_cast<char>(p[3]));
    }
    return bytes;
}

std::string sheetPropertyList(const std::vector<FrameSpec>& frames, const SheetLayout& layout,
                              const std::string& textureFileName)
{
    // The map sorts by name but stores the index, which still leads to the right entry in both
    // frames and layout.places. The layout must hold a place for each frame, as the lookup below
    // is not range-checked.
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < frames.size(); ++i) {
        byName.emplace(frames[i].name, i);
    }
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n"
        << "<dict>\n"
        << "    <key>frames</key>\n"
        << "    <dict>\n";
    for (const auto& [name, index] : byName) {
        const FrameSpec& frame = frames[index];
        const PlacedFrame& place = layout.places[index];
        const std::string size = "{" + std::to_string(frame.width) + "," + std::to_string(frame.height) + "}";
        out << "        <key>" << xmlEscape(name) << "</key>\n"
            << "        <dict>\n"
            << "            <key>frame</key>\n"
            << "            <string>" << rectText(place.x, place.y, frame.width, frame.height) << "</string>\n"
            << "            <key>offset</key>\n"
            << "            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n"
            << "            <false/>\n"
            << "            <key>sourceColorRect</key>\n"
            << "            <string>" << rectText(0, 0, frame.width, frame.height) << "</string>\n"
            << "            <key>sourceSize</key>\n"
            << "            <string>" << size << "</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n"
        << "    <key>metadata</key>\n"
        << "    <dict>\n"
        << "        <key>format</key>\n"
        << "        <integer>2</integer>\n"
        << "        <key>realTextureFileName</key>\n"
        << "        <string>" << xmlEscape(textureFileName) << "</string>\n"
        << "        <key>size</key>\n"
        << "        <string>{" << layout.width << "," << layout.height << "}</string>\n"
        << "        <key>textureFileName</key>\n"
        << "        <string>" << xmlEscape(textureFileName) << "</string>\n"
        << "    </dict>\n"
        << "</dict>\n"
        << "</plist>\n";
    return out.str();
}

namespace {

// The frames of the sheet that the names of partPath pick, in the order
// picked, with their places on the sheet's page.
bool pickFrames(const std::string& partPath, const std::vector<FrameSpec>& frames, const SheetLayout& layout,
                std::vector<FrameSpec>& picked, SheetLayout& part, std::string& error)
{
    std::string text;
    if (!readTextFile(partPath, text, error)) {
        return false;
    }
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < frames.size(); ++i) {
        byName.emplace(frames[i].name, i);
    }
    // The part keeps the full page's size, because its rectangles point into that same page and
    // not into a smaller one of its own.
    part = SheetLayout{layout.width, layout.height, {}};
    std::set<std::string> seen;
    ListLines lines(text);
    std::vector<std::string_view> words;
    while (lines.next(words)) {
        const std::string where = partPath + ": line " + std::to_string(lines.lineNumber());
        if (words.size() != 1) {
            error = where + ": expected one frame name";
            return false;
        }
        const std::string name(words[0]);
        const auto found = byName.find(name);
        if (found == byName.end()) {
            error = where + ": the sheet has no frame \"" + name + "\"";
            return false;
        }
        if (!seen.insert(name).second) {
            error = where + ": the frame \"" + name + "\" is picked twice";
            return false;
        }
        // Both vectors grow together, which keeps picked[i] and part.places[i] the same frame, as
        // sheetPropertyList requires. Picked is appended to without being cleared, so the caller
        // passes it empty.
        picked.push_back(frames[found->second]);
        part.places.push_back(layout.places[found->second]);
    }
    // Refusing an empty pick lets generateSheet take a non-empty picked vector as the sign that a
    // part was asked for.
    if (picked.empty()) {
        error = partPath + ": no frame is picked";
        return false;
    }
    return true;
}

}  // namespace

bool generateSheet(const std::string& listPath, const std::string& outDir, std::string& error,
                   const ArtOptions& options, PageContainer container, const std::string& partPath)
{
    std::string text;
    if (!readTextFile(listPath, text, error)) {
        return false;
    }
    std::vector<FrameSpec> frames;
    SheetLayout layout;
    // Packing runs only if parsing succeeded. Both messages lack the path, so it is added here;
    // pickFrames and the file functions are passed on without it.
    if (!parseFrameList(text, frames, error) || !packFrames(frames, layout, error)) {
        error = listPath + ": " + error;
        return false;
    }
    std::vector<FrameSpec> picked;
    SheetLayout part;
    // Picking comes before the output folder is created, so a wrong name in the part file leaves
    // earlier output as it was.
    if (!partPath.empty() && !pickFrames(partPath, frames, layout, picked, part, error)) {
        return false;
    }
    const std::string sheet = std::filesystem::path(listPath).stem().string();
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = "cannot create the folder " + outDir + ": " + ec.message();
        return false;
    }
    // Endings are appended as text rather than with replace_extension, which would cut a sheet
    // name holding a dot: the list "ui.main.txt" has the stem "ui.main" and yields
    // "ui.main.plist".
    const std::filesystem::path base = std::filesystem::path(outDir) / sheet;
    RgbaImage page;
    if (!drawArtSheet(frames, layout, options, page, error)) {
        error = listPath + ": " + error;
        return false;
    }
    const bool plain = container == PageContainer::PlainTexture;
    // A bare file name without the folder, because it is also written into the property lists
    // beside the page.
    const std::string pageName = sheet + (plain ? ".pvr" : ".png");
    const std::filesystem::path formerPage = base.string() + (plain ? ".png" : ".pvr");
    if (!(plain ? writeTextFile((base.parent_path() / pageName).string(), plainTexturePage(page), error)
                : writePng((base.parent_path() / pageName).string(), page, &error))) {
        return false;
    }
    // Runs after the new page has been written, so a failed write does not cost the old one. A
    // file that does not exist is no error for std::filesystem::remove: it returns false and
    // clears ec.
    std::filesystem::remove(formerPage, ec);
    if (ec) {
        error = "cannot remove the former page " + formerPage.string() + ": " + ec.message();
        return false;
    }
    if (!picked.empty() &&
        !writeTextFile(base.string() + kPartSuffix, sheetPropertyList(picked, part, pageName), error)) {
        return false;
    }
    // The full list is written last, once the page it names and any part list are in place.
    const std::string plist = sheetPropertyList(frames, layout, pageName);
    return writeTextFile(base.string() + ".plist", plist, error);
}

bool generatePictures(const std::string& listPath, const std::string& outDir, std::string& error,
                      const ArtOptions& options)
{
    std::string text;
    if (!readTextFile(listPath, text, error)) {
        return false;
    }
    std::vector<FrameSpec> frames;
    if (!parseFrameList(text, frames, error, kMaxPictureSide)) {
        error = listPath + ": " + error;
        return false;
    }
    // Pictures are made one at a time in list order, so a failure leaves those of the earlier
    // lines on disk.
    for (const FrameSpec& frame : frames) {
        const std::filesystem::path name(frame.name);
        const bool jpeg = name.extension() == ".jpg";
        // Joining a folder with an absolute path yields the absolute path alone, which would
        // ignore outDir. Two dots are refused anywhere in the name, even in "a..b.png". The
        // extension picks the encoder below and is compared exactly, so ".PNG" and ".jpeg" are
        // refused.
        if (name.is_absolute() || frame.name.find("..") != std::string::npos || (name.extension() != ".png" && !jpeg)) {
            error = listPath + ": line " + std::to_string(frame.line) + ": a picture is a relative .png or .jpg path";
            return false;
        }
        // A sheet of one frame at (0, 0) and of the frame's own size, so drawArtSheet can be used
        // without packing, gaps or height rounding.
        SheetLayout alone;
        alone.width = frame.width;
        alone.height = frame.height;
        alone.places.push_back(PlacedFrame{});
        const std::filesystem::path target = std::filesystem::path(outDir) / name;
        std::error_code ec;
        // Taken from the target and not from outDir, as a name such as "ui/back.png" needs its
        // subfolder too.
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            error = "cannot create the folder " + target.parent_path().string() + ": " + ec.message();
            return false;
        }
        RgbaImage picture;
        if (!drawArtSheet({frame}, alone, options, picture, error)) {
            error = listPath + ": " + error;
            return false;
        }
        if (!(jpeg ? writeJpeg(target.string(), picture, &error) : writePng(target.string(), picture, &error))) {
            return false;
        }
    }
    return true;
}

}  // namespace sgtool
