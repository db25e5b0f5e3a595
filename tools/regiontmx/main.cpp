// Writes the region tile maps (maps/region_<n>.tmx) from the static data's
// tables: one map per Region row, sized by its RegionMapData row, with the
// data layers the region map reads: "Worlds" (a world's tile holds its
// worldId), "Gates" (a gate's tile holds its direction) and "Blocks", and
// the object groups "Gates" and "Worlds" (one tile rectangle per gate or
// world, named by its direction or worldId) and "Blocks". Every layer holds a tile at (0, 0) so
// that the engine keeps it; the map build clears that tile.
//
// regiontmx <tables folder> <output maps folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The map header gives this as the tile size, and object rectangles are placed at tile coordinate
// times this value, so layers and objects line up only while both use it.
constexpr int kTileSize = 32;

using Row = std::map<std::string, std::string>;

// The first line names the columns and each later non-empty line becomes a row keyed by those
// names. A file that cannot be opened gives no rows, the same as an empty table, so callers see no
// difference.
std::vector<Row> readTable(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<Row> rows;
    std::string line;
    std::vector<std::string> header;
    auto split = [](const std::string& text) {
        std::vector<std::string> cells;
        std::stringstream stream(text);
        std::string cell;
        // An empty cell between two tabs is kept, but one after the last tab is not: "a\t\tc"
        // gives three cells and "a\tb\t" only two.
        while (std::getline(stream, cell, '\t')) {
            cells.push_back(cell);
        }
        return cells;
    };
    if (std::getline(in, line)) {
        header = split(line);
    }
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> cells = split(line);
        Row row;
        // A row shorter than the header simply lacks its last columns, and cells beyond the header
        // are dropped.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

// A column that is absent and one that is empty both read as 0, which covers rows cut short by
// split. Other text must start with a number, because std::stoi throws when it finds none.
int intOf(const Row& row, const char* column)
{
    auto found = row.find(column);
    return found == row.end() || found->second.empty() ? 0 : std::stoi(found->second);
}

// Each three bytes become four digits of six bits. The bytes 01 00 00 00 give "AQAA" for the first
// three and "AA==" for the one left over, and two left over would give three digits and one '='.
std::string base64(const std::vector<uint8_t>& bytes)
{
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = bytes[i] << 16;
        if (i + 1 < bytes.size()) {
            v |= bytes[i + 1] << 8;
        }
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The TMX format wants each tile id as four bytes, lowest first, so id 258 goes out as 02 01 00
// 00. The ids must come row by row from the top, width times height of them, and no compression is
// declared because the bytes are encoded as they are.
std::string layerXml(const char* name, const std::vector<uint32_t>& gids, int width, int height)
{
    std::vector<uint8_t> bytes;
    for (uint32_t gid : gids) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(gid >> shift));
        }
    }
    std::ostringstream xml;
    xml << " <layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height << "\">\n"
        << "  <data encoding=\"base64\">" << base64(bytes) << "</data>\n </layer>\n";
    return xml.str();
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's own name counts as one argument, so 3 means exactly the two folders.
    if (argc != 3) {
        std::cerr << "usage: regiontmx <tables folder> <output maps folder>\n";
        return 2;
    }
    const std::filesystem::path tables = argv[1];
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);

    // Keyed by region id; when two rows share an id, the later one's size stands.
    std::map<int, std::pair<int, int>> sizes;
    for (const Row& row : readTable(tables / "RegionMapData.tsv")) {
        sizes[intOf(row, "_id")] = {intOf(row, "width"), intOf(row, "height")};
    }
    // World and gate rows are grouped by region up front, so each table is read once rather than
    // once per region.
    std::map<int, std::vector<Row>> worlds;
    for (const Row& row : readTable(tables / "RegionMapWorld.tsv")) {
        worlds[intOf(row, "regionId")].push_back(row);
    }
    std::map<int, std::vector<Row>> gates;
    for (const Row& row : readTable(tables / "RegionMapGate.tsv")) {
        gates[intOf(row, "regionId")].push_back(row);
    }

    int written = 0;
    for (const Row& region : readTable(tables / "Region.tsv")) {
        const int id = intOf(region, "_id");
        // Unlike the numbers read through intOf, this column must be present in each Region row,
        // since at() throws without it.
        const std::string tmx = region.at("tmxPath");
        auto size = sizes.find(id);
        // Width and height fall back separately: a region with width 120 and an empty height
        // becomes 120 by 64, and one with no size row becomes 96 by 64. Both are therefore above
        // zero, which the writes to cell 0 below rely on.
        const int width = size != sizes.end() && size->second.first > 0 ? size->second.first : 96;
        const int height = size != sizes.end() && size->second.second > 0 ? size->second.second : 64;
        const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
        std::vector<uint32_t> worldTiles(cells, 0), gateTiles(cells, 0), blockTiles(cells, 0);
        worldTiles[0] = gateTiles[0] = blockTiles[0] = 1;
        // Guards the cell index: on a map 96 wide, x = 96 would land on the first tile of the next
        // row. Worlds and gates outside the map are left out of both the layer and the objects.
        auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
        std::ostringstream worldObjects;
        // Indexing the map makes an empty list for a region without worlds, so the loop just does
        // nothing there.
        for (const Row& w : worlds[id]) {
            const int x = intOf(w, "tileX"), y = intOf(w, "tileY");
            if (inside(x, y)) {
                // Tile (5, 2) on a map 96 wide is cell 2 * 96 + 5 = 197, and its object starts at
                // pixel (160, 64). Two worlds on one tile leave the later id in the layer but both
                // objects in the group.
                worldTiles[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(intOf(w, "worldId"));
                worldObjects << "  <object name=\"" << intOf(w, "worldId") << "\" x=\"" << x * kTileSize
                             << "\" y=\"" << y * kTileSize << "\" width=\"" << kTileSize << "\" height=\""
                             << kTileSize << "\"/>\n";
            }
        }
        std::ostringstream gateObjects;
        for (const Row& g : gates[id]) {
            const int x = intOf(g, "tileX"), y = intOf(g, "tileY"), dir = intOf(g, "gateId");
            if (!inside(x, y)) {
                continue;
            }
            // A gate at (0, 0) replaces the placeholder tile there with its own value.
            gateTiles[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(dir);
            gateObjects << "  <object name=\"" << dir << "\" x=\"" << x * kTileSize << "\" y=\"" << y * kTileSize
                        << "\" width=\"" << kTileSize << "\" height=\"" << kTileSize << "\"/>\n";
        }
        // Only the file name of tmxPath is used, so "maps/region_3.tmx" lands directly in the
        // output folder. Regions whose paths end in the same name overwrite one another.
        const std::filesystem::path file = out / std::filesystem::path(tmx).filename();
        std::ofstream xml(file);
        // No table feeds the blocks: their layer holds just the corner tile and their object group
        // is written empty.
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" << width << "\" height=\"" << height
            << "\" tilewidth=\"" << kTileSize << "\" tileheight=\"" << kTileSize << "\">\n"
            << " <tileset firstgid=\"1\" name=\"regionmap\" tilewidth=\"" << kTileSize << "\" tileheight=\""
            << kTileSize << "\">\n  <image source=\"../tiles/scene_bg_grid.png\" width=\"64\" height=\"64\"/>\n"
            << " </tileset>\n"
            << layerXml("Blocks", blockTiles, width, height) << layerXml("Worlds", worldTiles, width, height)
            << layerXml("Gates", gateTiles, width, height) << " <objectgroup name=\"Blocks\"/>\n"
            << " <objectgroup name=\"Worlds\">\n"
            << worldObjects.str() << " </objectgroup>\n <objectgroup name=\"Gates\">\n"
            << gateObjects.str() << " </objectgroup>\n</map>\n";
        // A stream that failed to open ignores the writes above and stays failed, so this one test
        // covers opening too. Maps written for earlier regions remain in the folder.
        if (!xml) {
            std::cerr << "regiontmx: cannot write " << file << "\n";
            return 1;
        }
        ++written;
    }
    std::printf("regiontmx: %d region maps\n", written);
    // A missing or empty Region table ends here with no maps written, and is reported as a
    // failure.
    return written > 0 ? 0 : 1;
}
