/*
 * Checks the committed resource lists and data tables against each other, reading them from the
 * source tree. Frame and font lists go through the generators' own parsers, while tables, the
 * picture list and the atlas are split by hand into cells or first words. Each test gathers the
 * names on offer into a set and then looks up the names that table rows or fixed lists ask for.
 * ASSERT guards the steps that later ones depend on, such as finding a column before indexing with
 * it; EXPECT lets one run report several missing names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "fontgen/FontGenerator.h"
#include "sheetgen/SheetGenerator.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;

using sgtooltest::readFile;

// Set during static initialisation, before a test runs, and starting from the source directory, so
// the working directory of the test run does not matter unless that path is relative.
const fs::path kResources = fs::path(sgtest::sourceDir()) / ".." / "Resources";

// The rows of a committed static table, cells split on tabs; the first row
// names the columns.
std::vector<std::vector<std::string>> readTable(const std::string& name)
{
    const std::string table = readFile(kResources / "data" / "data" / "tables" / name);
    std::vector<std::vector<std::string>> rows;
    size_t start = 0;
    // Text after the last newline still forms a row, but a final newline adds none: start then
    // equals the size and the loop ends. Only '\n' ends a row, so a carriage return would remain
    // in its last cell.
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string::npos) {
            end = table.size();
        }
        std::vector<std::string> cells;
        size_t cell = start;
        // The bound is <= so that a tab just before the line end still gives an empty last cell.
        // For "a\t\n" end is 2: the first pass stores "a" and moves cell to 2, the second stores
        // "" and moves it to 3. A blank line gives one empty cell, so a row always has a cell 0.
        while (cell <= end) {
            size_t tab = table.find('\t', cell);
            // A tab found beyond end belongs to a later row, so the cell is cut at the line end
            // instead.
            if (tab == std::string::npos || tab > end) {
                tab = end;
            }
            cells.push_back(table.substr(cell, tab - cell));
            cell = tab + 1;
        }
        rows.push_back(cells);
        start = end + 1;
    }
    return rows;
}

// The committed lists are what the build turns into the game's resources: a
// slip in them would break the build, so they are checked here first.
TEST(ResourceListsTest, StartSheetListsParseAndPack)
{
    // Lives outside the loop so that names are compared across the sheets, and so that the lookups
    // after it see the frames of all four.
    std::set<std::string> seen;
    for (const char* sheet : {"buttons", "initial", "mapbatch", "gear_0"}) {
        const fs::path list = kResources / "sheets" / (std::string(sheet) + ".txt");
        ASSERT_TRUE(fs::exists(list)) << list;
        std::vector<sgtool::FrameSpec> frames;
        sgtool::SheetLayout layout;
        std::string error;
        ASSERT_TRUE(sgtool::parseFrameList(readFile(list), frames, error)) << sheet << ": " << error;
        // Packing needs the frames that the parse filled in, hence the ASSERT on both. The limits
        // below are checked on the packed layout, as the size is known only then.
        ASSERT_TRUE(sgtool::packFrames(frames, layout, error)) << sheet << ": " << error;
        EXPECT_LE(layout.width, 2048) << sheet;
        EXPECT_LE(layout.height, 2048) << sheet;
        for (const auto& frame : frames) {
            EXPECT_TRUE(frame.name.ends_with(".png")) << frame.name;
            // The first sheet that defines a name keeps it, so a name in two
            // start sheets would silently show the wrong picture.
            EXPECT_TRUE(seen.insert(frame.name).second) << frame.name << " is in two start sheets";
        }
    }
    for (const char* name : {"btn_yes_normal.png", "btn_yes_pressed.png", "btn_yes_disabled.png", "textarea_bg3.png",
                             "ui_hoverbox_3.png", "icon_job_question.png", "banner_0.png", "mapmark_empty.png"}) {
        EXPECT_TRUE(seen.count(name)) << name;
    }
}

// The job configurations name the pictures of jobs, professions and recruit
// kinds that the crew screens show: each is a frame of a start sheet.
TEST(ResourceListsTest, JobPicturesAreStartSheetFrames)
{
    // The union of the four sheets: a picture may sit in whichever of them. The sheet names repeat
    // those of the test above, so a change to one list needs the same change in the other.
    std::set<std::string> frames;
    for (const char* sheet : {"buttons", "initial", "mapbatch", "gear_0"}) {
        std::vector<sgtool::FrameSpec> specs;
        std::string error;
        ASSERT_TRUE(sgtool::parseFrameList(readFile(kResources / "sheets" / (std::string(sheet) + ".txt")), specs,
                                           error))
            << error;
        for (const auto& spec : specs) {
            frames.insert(spec.name);
        }
    }
    const std::vector<std::vector<std::string>> rows = readTable("JobConfig.tsv");
    ASSERT_GT(rows.size(), 1u);
    size_t column = 0;
    // Finds the column by its header, so columns may be moved in the table. Without a match the
    // index stops at the header's size, which the ASSERT_LT below catches before a row is read
    // with it.
    while (column < rows[0].size() && rows[0][column] != "pngPath") {
        ++column;
    }
    ASSERT_LT(column, rows[0].size()) << "JobConfig has no pngPath column";
    for (size_t r = 1; r < rows.size(); ++r) {
        // Rows may be shorter than the header, such as a blank line with its single cell, so the
        // length is tested before the cell is read. An empty cell means no picture is asked for.
        if (column < rows[r].size() && !rows[r][column].empty()) {
            EXPECT_TRUE(frames.count(rows[r][column])) << "JobConfig " << rows[r][0] << ": " << rows[r][column];
        }
    }
}

// Every ship type's skin has its side view (the new ship list's rows) and its
// top view (the starport's ship screens) among the generated pictures.
TEST(ResourceListsTest, ShipSkinsHaveTheirPictures)
{
    std::set<std::string> pictures;
    const std::string list = readFile(kResources / "pictures" / "pictures.txt");
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const std::string line = list.substr(start, end - start);
        if (!line.empty() && line[0] != '#') {
            // Keeps what stands before the first space or tab: "ships/a.png 10 20" gives
            // "ships/a.png". With neither in the line the search returns npos and substr takes the
            // whole line.
            pictures.insert(line.substr(0, line.find_first_of(" \t")));
        }
        start = end + 1;
    }
    const std::vector<std::vector<std::string>> rows = readTable("ShipType.tsv");
    ASSERT_GT(rows.size(), 1u);
    size_t column = 0;
    while (column < rows[0].size() && rows[0][column] != "skinName") {
        ++column;
    }
    ASSERT_LT(column, rows[0].size()) << "ShipType has no skinName column";
    for (size_t r = 1; r < rows.size(); ++r) {
        if (column < rows[r].size() && !rows[r][column].empty()) {
            const std::string& skin = rows[r][column];
            // The table holds a bare skin name, and folder and ending are added here: a skin "a"
            // needs both ships/a.png and ships/a_top.png.
            EXPECT_TRUE(pictures.count("ships/" + skin + ".png")) << "ShipType " << rows[r][0] << ": " << skin;
            EXPECT_TRUE(pictures.count("ships/" + skin + "_top.png")) << "ShipType " << rows[r][0] << ": " << skin;
        }
    }
}

// Every small craft's image has its wide picture (the craft panels), its top
// view (the start sheet) and its figure's image (the fight's craft atlas),
// and no two craft types share one.
TEST(ResourceListsTest, SmallCraftHaveTheirOwnPictures)
{
    // Serves three different formats, since only the first word of a line matters to the lookups
    // below. Other lines of the atlas put their words into the set too, which does no harm as the
    // set is only asked for particular names.
    auto firstWords = [](const std::string& list) {
        std::set<std::string> words;
        size_t start = 0;
        while (start < list.size()) {
            size_t end = list.find('\n', start);
            if (end == std::string::npos) {
                end = list.size();
            }
            const std::string line = list.substr(start, end - start);
            if (!line.empty() && line[0] != '#') {
                words.insert(line.substr(0, line.find_first_of(" \t")));
            }
            start = end + 1;
        }
        return words;
    };
    const std::set<std::string> pictures = firstWords(readFile(kResources / "pictures" / "pictures.txt"));
    const std::set<std::string> sheet = firstWords(readFile(kResources / "sheets" / "initial.txt"));
    const std::set<std::string> figure =
        firstWords(readFile(kResources / "skeletons" / "sprites" / "ship_craft.atlas"));
    const std::vector<std::vector<std::string>> rows = readTable("SmallCraft.tsv");
    // The header and at least two crafts, as the check for shared images needs two rows to
    // compare.
    ASSERT_GT(rows.size(), 2u);
    size_t column = 0;
    while (column < rows[0].size() && rows[0][column] != "pngPath") {
        ++column;
    }
    ASSERT_LT(column, rows[0].size()) << "SmallCraft has no pngPath column";
    std::set<std::string> images;
    for (size_t r = 1; r < rows.size(); ++r) {
        // Only rows too short to reach the column are passed over. Unlike in the ship test, an
        // empty cell is not skipped: it would be looked up as "ships/.png" and reported.
        if (rows[r].size() <= column) {
            continue;
        }
        const std::string& image = rows[r][column];
        // The insert tells whether the image is new, so the second row that names it is the one
        // reported.
        EXPECT_TRUE(images.insert(image).second) << "SmallCraft " << rows[r][0] << " shares the image " << image;
        // One image name leads to three differently built ones: for "a" these are ships/a.png in
        // the picture list, a_top.png without a folder in the sheet, and a_spine without an ending
        // in the atlas.
        EXPECT_TRUE(pictures.count("ships/" + image + ".png")) << "SmallCraft " << rows[r][0] << ": " << image;
        EXPECT_TRUE(sheet.count(image + "_top.png")) << "SmallCraft " << rows[r][0] << ": " << image;
        EXPECT_TRUE(figure.count(image + "_spine")) << "SmallCraft " << rows[r][0] << ": " << image;
    }
}

TEST(ResourceListsTest, FontListNamesEveryFontTheScreensUse)
{
    std::vector<sgtool::FontSpec> specs;
    std::string error;
    ASSERT_TRUE(sgtool::parseFontList(readFile(kResources / "fonts" / "fonts.txt"), specs, error)) << error;
    std::set<std::string> names;
    for (const auto& spec : specs) {
        names.insert(spec.name);
    }
    // Names must match the parsed list exactly, with the folder and without a file ending;
    // fps_images stands without a folder. The check runs one way, so extra fonts in the list pass.
    for (const char* font : {"fonts/font_kv2_modal_title", "fonts/kv2_body_small_blue", "fonts/kv2_body_small_white",
                             "fonts/kv2_font_body", "fonts/font_kv2_table4_title", "fonts/font_kv2_body_small_gold",
                             "fonts/kv2_body_yellow", "fonts/kv2_font_body_italics", "fonts/font_body_red",
                             "fonts/font_kv2_yellow", "fonts/font_body_gold", "fonts/font_kv2_numbers_red",
                             "fonts/font_kv2_white", "fonts/font_kv2_numbers_bold", "fonts/font_kv2_italics4",
                             "fonts/font_kv2_body_gray", "fps_images"}) {
        EXPECT_TRUE(names.count(font)) << font;
    }
}

}  // namespace
