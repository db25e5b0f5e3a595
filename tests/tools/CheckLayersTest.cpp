/*
 * Runs the Python script tools/check-layers on small source trees written to scratch folders, and
 * compares its exit status and printed text with what each tree should give. kLayersFloors and
 * kLayersCleanTree make the common base; a case adds LAYERS lines and files to it, and
 * runLayersCheck turns the finished folder into a LayersRun. The tree must be complete on disk
 * before the script starts, since a folder path and options are all it is handed. The cases expect
 * 0 for a tree in order, 1 for findings and 2 for a LAYERS file that is refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "ToolsTestSupport.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLayersCheck = fs::path(sgtest::sourceDir()) / ".." / "tools" / "check-layers";

// The -1 stays when the script could not be started or did not exit by itself. No case expects it,
// so such a run fails the status check.
struct LayersRun {
    int status = -1;
    std::string output;
};

// Runs the check on a folder and collects what it prints on both streams.
LayersRun runLayersCheck(const fs::path& root, const std::string& options = "")
{
    // The single quotes keep a path with spaces in one piece, while the options stay bare so that
    // an empty string adds no argument. popen reads standard output only, hence 2>&1 to catch the
    // messages on the error stream too.
    const std::string command = "python3 '" + kLayersCheck.string() + "' " + options + " '" + root.string() + "' 2>&1";
    LayersRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    // fgets hands over at most 511 characters at a time, so a longer line arrives in pieces that
    // the appending joins again. Reading to the end before pclose lets the script finish its
    // writing.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int raw = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit with 2 comes back as 512,
    // and WEXITSTATUS makes it 2 again.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A tree of three floors: rules below models below two screens that stand on
// one floor. Each case adds its own LAYERS lines and files to it.
const char* kLayersFloors =
    "floor rules: rules\n"
    "floor models: models\n"
    "floor screens: map app  # two rooms of one floor\n";

// Holds the kinds of include that must pass: a room's own header, a system header, a lower floor,
// a folder the tree does not have (base), a name without a folder, and a directive with spaces
// around its #.
const std::map<std::string, std::string> kLayersCleanTree = {
    {"rules/KVRandom.h", "#pragma once\n"},
    {"rules/KVRandom.cpp", "#include \"rules/KVRandom.h\"\n#include <cstdint>\n"},
    {"models/KVEShipModel.h", "#pragma once\n#include \"base/SGObject.h\"\n#include \"rules/KVRandom.h\"\n"},
    {"map/KVRegionMap.h", "#pragma once\n#include \"models/KVEShipModel.h\"\n#include \"KVMapLocal.h\"\n"},
    {"app/KVMainMenu.cpp", "  #  include \"rules/KVRandom.h\"\n"},
};

struct LayersCase {
    const char* name;
    // Appended after the three floors, so a case can clash with them: "floor more: rules" is
    // refused because rules already has its floor.
    std::string extraLayers;
    std::map<std::string, std::string> extraFiles;
    int status;
    std::vector<std::string> reported;  // each must appear in the output
};

TEST(CheckLayersTest, FailsOnEveryIncludeAgainstTheFloorsAndPassesTheRest)
{
    const std::vector<LayersCase> cases = {
        {"clean tree", "", {}, 0, {}},
        {"upward include names file, line and both floors",
         "",
         {{"models/KVEShipModel.cpp", "#include \"models/KVEShipModel.h\"\n\n#include \"map/KVRegionMap.h\"\n"}},
         1,
         {"models/KVEShipModel.cpp:3:", "\"map/KVRegionMap.h\"", "models (floor models)", "map (floor screens)",
          "upward"}},
        {"upward include from a nested folder of a room",
         "",
         {{"rules/names/KVNames.cpp", "#include \"models/KVEShipModel.h\"\n"}},
         1,
         {"rules/names/KVNames.cpp:1:", "rules (floor rules)", "models (floor models)", "upward"}},
        {"sideways include between rooms of one floor",
         "",
         {{"map/KVMapMenu.cpp", "#include \"app/KVMainMenu.h\"\n"}, {"app/KVMainMenu.h", "#pragma once\n"}},
         1,
         {"map/KVMapMenu.cpp:1:", "map (floor screens)", "app (floor screens)", "sideways"}},
        {"named exception lets one pair through",
         "allow map/KVMapMenu.cpp -> app/KVMainMenu.h: the menu's key table is shared\n",
         {{"map/KVMapMenu.cpp", "#include \"app/KVMainMenu.h\"\n"}, {"app/KVMainMenu.h", "#pragma once\n"}},
         0,
         {}},
        {"exception of one file leaves the others failing",
         "allow map/KVMapMenu.cpp -> app: the menu's key table is shared\n",
         {{"map/KVMapMenu.cpp", "#include \"app/KVMainMenu.h\"\n"},
          {"map/KVMapHud.cpp", "#include \"app/KVMainMenu.h\"\n"},
          {"app/KVMainMenu.h", "#pragma once\n"}},
         1,
         {"map/KVMapHud.cpp:1:", "sideways"}},
        {"stale exception fails",
         "allow models -> map: nothing includes it any more\n",
         {},
         1,
         {"LAYERS:", "models -> map", "matches no include"}},
        {"the rooms of a unit include each other",
         "unit view: render nodes\n",
         {{"render/SGTexture.h", "#pragma once\n#include \"nodes/SGNode.h\"\n"},
          {"nodes/SGNode.h", "#pragma once\n#include \"render/SGTexture.h\"\n#include \"rules/KVRandom.h\"\n"}},
         0,
         {}},
        {"a floor below a unit does not include it",
         "unit view: render nodes\n",
         {{"render/SGTexture.h", "#pragma once\n#include \"nodes/SGNode.h\"\n"},
          {"nodes/SGNode.h", "#pragma once\n"},
          {"app/KVMainMenu.h", "#pragma once\n#include \"nodes/SGNode.h\"\n"}},
         1,
         {"app/KVMainMenu.h:2:", "app (floor screens)", "nodes (floor view)", "upward"}},
        {"a unit without rooms is refused", "unit view:\n", {}, 2, {"a unit reads 'unit NAME: room ...'"}},
        {"folder on no floor fails", "", {{"orbit/KVOrbit.h", "#pragma once\n"}}, 1, {"orbit", "on no floor"}},
        {"exception without a reason is refused", "allow map -> app\n", {}, 2, {"gives no reason"}},
        {"room on two floors is refused", "floor more: rules\n", {}, 2, {"already stands on floor rules"}},
    };
    int index = 0;
    for (const LayersCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = sgtooltest::scratchFolder("layers_" + std::to_string(index++));
        sgtooltest::writeFile(root / "LAYERS", std::string(kLayersFloors) + c.extraLayers);
        std::map<std::string, std::string> files = kLayersCleanTree;
        // insert keeps the entry that is already there, so an extra file under a path of the clean
        // tree would be dropped without a word. The cases therefore use new paths, such as
        // KVEShipModel.cpp beside KVEShipModel.h.
        files.insert(c.extraFiles.begin(), c.extraFiles.end());
        for (const auto& [path, text] : files) {
            fs::create_directories((root / path).parent_path());
            sgtooltest::writeFile(root / path, text);
        }
        const LayersRun run = runLayersCheck(root);
        EXPECT_EQ(run.status, c.status) << run.output;
        // A passing run must also be silent, so a mere warning fails the case.
        if (c.status == 0) {
            EXPECT_EQ(run.output, "");
        }
        for (const std::string& text : c.reported) {
            EXPECT_NE(run.output.find(text), std::string::npos) << "missing '" << text << "' in:\n" << run.output;
        }
    }
}

// Measuring the tree ignores the exceptions: every include against the floors
// is reported, the named ones too.
TEST(CheckLayersTest, AllCountsTheExceptedIncludes)
{
    const fs::path root = sgtooltest::scratchFolder("layers_all");
    sgtooltest::writeFile(root / "LAYERS", std::string(kLayersFloors) + "allow map -> app: shared key table\n");
    for (const auto& [path, text] : kLayersCleanTree) {
        fs::create_directories((root / path).parent_path());
        sgtooltest::writeFile(root / path, text);
    }
    sgtooltest::writeFile(root / "map" / "KVMapMenu.cpp", "#include \"app/KVMainMenu.h\"\n");
    sgtooltest::writeFile(root / "app" / "KVMainMenu.h", "#pragma once\n");
    // This run shows that the exception is in force and matches an include; a stale one would end
    // with 1, and the next run would then prove nothing.
    EXPECT_EQ(runLayersCheck(root).status, 0);
    const LayersRun all = runLayersCheck(root, "--all");
    EXPECT_EQ(all.status, 1);
    EXPECT_NE(all.output.find("map/KVMapMenu.cpp:1:"), std::string::npos) << all.output;
    // The clean tree adds nothing to the count: the one include is KVMapMenu.cpp's, which the
    // LAYERS line excepts.
    EXPECT_NE(all.output.find("1 include(s)"), std::string::npos) << all.output;
}

}  // namespace
