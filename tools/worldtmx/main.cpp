// Writes a world tile map of the galactic map (maps/world_map.tmx or
// maps/world_map2.tmx) from the tables of the galaxy template it goes with:
// every quadrant slot of the template (a MapQuadrant row) stands on the grid
// where its gates put it, a gate's number on a region map telling the side it
// leaves by (1 west, 2 east, 3 north, 4 south). The map holds:
// - the tile layer "GateTiles": the tiles between a gate's two quadrants hold
//   the gate's _id;
// - the tile layer "QuadrantTiles", which the galactic map fills with the
//   active quadrants' ids; its only tile, at (0, 0), makes the engine keep
//   the layer and is cleared by the map build;
// - the object group "Quadrants": one tile rectangle per slot, named by the
//   slot's quadrant _id, on the slot's centre tile.
// Slots stand a fixed pitch apart, each nudged by a tile or two so that the
// galaxy does not read as a grid; two slots never come closer than six
// tiles, so the 3 x 3 blocks the map claims around them never meet.
//
// worldtmx <template tables folder> <output .tmx>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kTileSize = 32;
// Tiles between neighbouring slots across and down (384 by 256 points, room
// for a quadrant's name and marks), and around the outer slots; the map comes
// out about as wide for its height as the galaxy's picture (16 by 9).
constexpr int kPitchX = 12;
constexpr int kPitchY = 8;
constexpr int kMargin = 6;
// How far a slot may be nudged across and down, in tiles.
constexpr int kNudgeX = 2;
constexpr int kNudgeY = 1;

using Row = std::map<std::string, std::string>;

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
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

int intOf(const Row& row, const char* column)
{
    auto found = row.find(column);
    return found == row.end() || found->second.empty() ? 0 : std::atoi(found->second.c_str());
}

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

// The step on the slot grid of a gate leaving by a side; false for a number
// that names no side.
bool sideStep(int side, int& dx, int& dy)
{
    switch (side) {
    case 1: dx = -1; dy = 0; return true;
    case 2: dx = 1; dy = 0; return true;
    case 3: dx = 0; dy = -1; return true;
    case 4: dx = 0; dy = 1; return true;
    default: return false;
    }
}

// The nudge of a slot, -reach to reach tiles, the same for the same id on
// every run.
int nudge(int id, int salt, int reach)
{
    const uint32_t h = (static_cast<uint32_t>(id) * 2654435761u) ^ (static_cast<uint32_t>(salt) * 40503u);
    return static_cast<int>((h >> 13) % static_cast<uint32_t>(2 * reach + 1)) - reach;
}

struct Gate {
    int id = 0;
    int first = 0;
    int second = 0;
    int side = 0;  // on the first quadrant's side
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: worldtmx <template tables folder> <output .tmx>\n";
        return 2;
    }
    const std::filesystem::path tables = argv[1];
    const std::filesystem::path file = argv[2];

    std::set<int> slots;
    for (const Row& row : readTable(tables / "MapQuadrant.tsv")) {
        slots.insert(intOf(row, "_id"));
    }
    std::vector<Gate> gates;
    std::map<int, std::vector<std::pair<int, int>>> links;  // slot -> (other slot, side towards it)
    for (const Row& row : readTable(tables / "MapGate.tsv")) {
        Gate g{intOf(row, "_id"), intOf(row, "quadrant1_id"), intOf(row, "quadrant2_id"), intOf(row, "quadrant1_dir")};
        int dx = 0, dy = 0, backX = 0, backY = 0;
        if (!sideStep(g.side, dx, dy) || !sideStep(intOf(row, "quadrant2_dir"), backX, backY) || dx != -backX ||
            dy != -backY || slots.count(g.first) == 0 || slots.count(g.second) == 0) {
            std::cerr << "worldtmx: gate " << g.id << " does not join two slots on opposite sides\n";
            return 1;
        }
        gates.push_back(g);
        links[g.first].emplace_back(g.second, g.side);
        links[g.second].emplace_back(g.first, intOf(row, "quadrant2_dir"));
    }
    if (slots.empty()) {
        std::cerr << "worldtmx: no quadrant slots in " << tables << "\n";
        return 1;
    }

    // Each slot's place on the grid, walked out along the gates from the
    // first slot.
    std::map<int, std::pair<int, int>> cell;
    std::deque<int> open{*slots.begin()};
    cell[*slots.begin()] = {0, 0};
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        for (const auto& [other, side] : links[at]) {
            int dx = 0, dy = 0;
            sideStep(side, dx, dy);
            const std::pair<int, int> place{cell[at].first + dx, cell[at].second + dy};
            auto known = cell.find(other);
            if (known == cell.end()) {
                cell[other] = place;
                open.push_back(other);
            } else if (known->second != place) {
                std::cerr << "worldtmx: the gates put slot " << other << " in two places\n";
                return 1;
            }
        }
    }
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::map<std::pair<int, int>, int> taken;
    for (int id : slots) {
        auto found = cell.find(id);
        if (found == cell.end()) {
            std::cerr << "worldtmx: no gate reaches slot " << id << "\n";
            return 1;
        }
        if (!taken.emplace(found->second, id).second) {
            std::cerr << "worldtmx: slots " << taken[found->second] << " and " << id << " share a place\n";
            return 1;
        }
        minX = std::min(minX, found->second.first);
        minY = std::min(minY, found->second.second);
        maxX = std::max(maxX, found->second.first);
        maxY = std::max(maxY, found->second.second);
    }
    const int width = 2 * kMargin + (maxX - minX) * kPitchX + 1;
    const int height = 2 * kMargin + (maxY - minY) * kPitchY + 1;
    std::map<int, std::pair<int, int>> tile;  // slot -> its centre tile, rows from the top
    for (const auto& [id, place] : cell) {
        tile[id] = {kMargin + (place.first - minX) * kPitchX + nudge(id, 1, kNudgeX),
                    kMargin + (place.second - minY) * kPitchY + nudge(id, 2, kNudgeY)};
    }

    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint32_t> gateTiles(cells, 0), quadrantTiles(cells, 0);
    quadrantTiles[0] = 1;
    auto inBlock = [](std::pair<int, int> centre, int x, int y) {
        return std::abs(x - centre.first) <= 1 && std::abs(y - centre.second) <= 1;
    };
    for (const Gate& g : gates) {
        // The tiles the straight line between the two centres crosses,
        // outside both quadrants' blocks.
        const auto [x1, y1] = tile[g.first];
        const auto [x2, y2] = tile[g.second];
        const int steps = 4 * std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(x1 + (x2 - x1) * t + 0.5);
            const int y = static_cast<int>(y1 + (y2 - y1) * t + 0.5);
            if (!inBlock(tile[g.first], x, y) && !inBlock(tile[g.second], x, y)) {
                gateTiles[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(g.id);
            }
        }
    }

    std::ostringstream objects;
    for (const auto& [id, at] : tile) {
        objects << "  <object name=\"" << id << "\" x=\"" << at.first * kTileSize << "\" y=\"" << at.second * kTileSize
                << "\" width=\"" << kTileSize << "\" height=\"" << kTileSize << "\"/>\n";
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream xml(file);
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" << width << "\" height=\"" << height
        << "\" tilewidth=\"" << kTileSize << "\" tileheight=\"" << kTileSize << "\">\n"
        << " <tileset firstgid=\"1\" name=\"worldmap\" tilewidth=\"" << kTileSize << "\" tileheight=\"" << kTileSize
        << "\">\n  <image source=\"../tiles/scene_bg_grid.png\" width=\"64\" height=\"64\"/>\n </tileset>\n"
        << layerXml("GateTiles", gateTiles, width, height) << layerXml("QuadrantTiles", quadrantTiles, width, height)
        << " <objectgroup name=\"Quadrants\">\n"
        << objects.str() << " </objectgroup>\n</map>\n";
    if (!xml) {
        std::cerr << "worldtmx: cannot write " << file << "\n";
        return 1;
    }
    std::printf("worldtmx: %zu quadrant slots, %zu gates on %d x %d tiles\n", slots.size(), gates.size(), width,
                height);
    return 0;
}
