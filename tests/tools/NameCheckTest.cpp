/*
 * Runs the name checker on small sources and tables written in the tests and compares what it
 * reports. Three stages are covered: reading name uses out of C++ text or a tab-separated table,
 * indexing the files and sheet frames of a resource folder, and subtracting that index and a list
 * of exceptions from the uses. One test chains source reading, index and subtraction over a
 * scratch folder it fills itself; the others call a single stage on strings. Name, line and file
 * travel together in a NameUse, so both readers are also tested for where a name was found.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "namecheck/NameCheck.h"

namespace {

// Keeps order and repeats, so a comparison with the result fails on a reordered or doubled name as
// well as on a missing one. The file name passed in is arbitrary, as only the names are returned.
std::vector<std::string> namesIn(const std::string& source)
{
    std::vector<std::string> names;
    for (const sgtool::NameUse& use : sgtool::resourceNames(source, "a.cpp")) {
        names.push_back(use.name);
    }
    return names;
}

TEST(NameCheckTest, FindsTheResourceNamesTheCodeSpellsOut)
{
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> names;
    };
    // The quote in '"' must not open a string and the mark in 1'000 must not open a character
    // literal, or after.png would be swallowed. The last source needs the xx delimiter because it
    // contains )" itself, which would end a plain raw string early. Its first literal holds an
    // escaped quote and yields no name, yet the three literals after it must still be found.
    const std::vector<Case> cases = {
        {"frames, files, fonts, particles and sounds",
         R"(f("block.png"); g("tiles/Spacebox_1.jpg", "fonts/kv2_font_body.fnt"); h("peffs/peff_engine_blue.plist");
            s("sfx_win32/map.wav"); k("sheets/combatbatch.plist", "ships/ship_1.json", "ships/ship_1.atlas");
            p("sheets/initial.pvr");)",
         {"block.png", "tiles/Spacebox_1.jpg", "fonts/kv2_font_body.fnt", "peffs/peff_engine_blue.plist",
          "sfx_win32/map.wav", "sheets/combatbatch.plist", "ships/ship_1.json", "ships/ship_1.atlas",
          "sheets/initial.pvr"}},
        {"a button base name stands for its two looks; a named look for itself",
         R"(createButton("btn_yes", this); createImageButton("btn_cc_map_normal");)",
         {"btn_yes_normal.png", "btn_yes_pressed.png", "btn_cc_map_normal.png"}},
        {"formats, fragments, messages and other words are no names",
         R"(f("%s_normal.png"); g("_pressed.png"); h(".png"); m("Open the map.png file?"); n("btn_"); o("btnx");)",
         {}},
        {"comments and character literals hide nothing and show nothing",
         "// \"commented.png\"\n/* \"also.png\" */ char q = '\"'; int n = 1'000; f(\"after.png\");",
         {"after.png"}},
        {"escapes and raw strings",
         R"xx(f("a\"b.png"); g(R"(raw.png)"); h(R"tag(tag.png)tag"); i("plain.png");)xx",
         {"raw.png", "tag.png", "plain.png"}},
    };
    for (const Case& c : cases) {
        // Adds the description to a failure message, since the cases share one EXPECT_EQ.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namesIn(c.source), c.names);
    }
}

TEST(NameCheckTest, LiteralsKeepTheirLines)
{
    const std::vector<sgtool::NameUse> uses =
        sgtool::resourceNames("int a;\n/* two\nlines */\nf(\"x.png\");\n\nR\"(y\n)\"; g(\"z.png\");", "s.cpp");
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].line, 4);
    EXPECT_EQ(uses[1].line, 7);
    EXPECT_EQ(uses[1].file, "s.cpp");
}

TEST(NameCheckTest, MissingNamesAreTheOnesNoFileFrameOrExceptionCovers)
{
    const std::filesystem::path folder = sgtooltest::scratchFolder("namecheck");
    std::filesystem::create_directories(folder / "sheets");
    std::filesystem::create_directories(folder / "tiles");
    sgtooltest::writeFile(folder / "tiles" / "Spacebox_1.jpg", "x");
    sgtooltest::writeFile(folder / "sheets" / "initial.png", "x");
    // Only the keys directly under frames are frame names: the nested frame key, metadata and
    // textureFileName must stay out of the index, as the exact set comparison below checks.
    sgtooltest::writeFile(folder / "sheets" / "initial.plist",
                          "<plist><dict><key>frames</key><dict>"
                          "<key>block.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>"
                          "<key>btn_yes_normal.png</key><dict></dict>"
                          "</dict><key>metadata</key><dict><key>textureFileName</key>"
                          "<string>sheets/initial.png</string></dict></dict></plist>");
    // A property list outside sheets/ is a file, not a sheet.
    std::filesystem::create_directories(folder / "peffs");
    sgtooltest::writeFile(folder / "peffs" / "p.plist", "<plist><dict><key>frames</key><dict>"
                                                        "<key>stray.png</key></dict></dict></plist>");

    const sgtool::ResourceIndex index = sgtool::indexResources(folder.string());
    EXPECT_EQ(index.frames, (std::set<std::string>{"block.png", "btn_yes_normal.png"}));
    EXPECT_TRUE(index.files.count("sheets/initial.plist"));
    EXPECT_TRUE(index.files.count("peffs/p.plist"));

    // The name btn_yes expands to two looks, of which the sheet holds only btn_yes_normal.png, so
    // the pressed one is missing. The name stray.png is missing too, because its property list
    // lies in peffs, while config.json is excused by the exception list. The result follows the
    // order of the uses.
    const std::vector<sgtool::NameUse> uses = sgtool::resourceNames(
        R"(a("block.png"); b("tiles/Spacebox_1.jpg"); c("btn_yes"); d("tiles/missing.jpg"); e("config.json");
           f("stray.png"); g("peffs/p.plist");)",
        "m.cpp");
    std::vector<std::string> missing;
    for (const sgtool::NameUse& use : sgtool::missingNames(uses, index, {"config.json"})) {
        missing.push_back(use.name);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{"btn_yes_pressed.png", "tiles/missing.jpg", "stray.png"}));
}

// A data table names one frame a row by its column, at the row's line; a row
// without a value names the suffix alone, which no frame is, and a table
// without the column names nothing.
TEST(NameCheckTest, ADataTableNamesAFrameForEachRowOfItsColumn)
{
    const std::string table = "_id\tskillType\tpngPath\r\n1\tSKILLS_DOCTOR\ttalents/skill_doctor\r\n"
                              "2\tSKILLS_MELEE\t\n\n3\tSKILLS_PILOT\ttalents/skill_pilot";
    const std::vector<sgtool::NameUse> uses = sgtool::tableNames(table, "pngPath", "_normal.png", "Talent.tsv");
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].name, "talents/skill_doctor_normal.png");
    EXPECT_EQ(uses[0].line, 2);
    EXPECT_EQ(uses[0].file, "Talent.tsv");
    EXPECT_EQ(uses[1].name, "_normal.png");
    EXPECT_EQ(uses[1].line, 3);
    EXPECT_EQ(uses[2].name, "talents/skill_pilot_normal.png");
    EXPECT_EQ(uses[2].line, 5);
    EXPECT_TRUE(sgtool::tableNames(table, "iconPath", "_normal.png", "Talent.tsv").empty());
}

TEST(NameCheckTest, APropertyListWithoutFramesOffersNone)
{
    // Three ways to have no frames: a list without the key, empty text, and text that breaks off
    // inside a key. Each must give an empty result.
    EXPECT_TRUE(sgtool::sheetFrames("<plist><dict><key>maxParticles</key><integer>3</integer></dict></plist>").empty());
    EXPECT_TRUE(sgtool::sheetFrames("").empty());
    EXPECT_TRUE(sgtool::sheetFrames("<key>frames</key><key>broken").empty());
}

}  // namespace
