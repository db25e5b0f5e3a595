// skelgen [--ship-types <ShipType.tsv>] [--small-craft <SmallCraft.tsv>] <description file>
//         <output path without extension>
// A ".atlas" image list gives <output>.txt and <output>.png; a ".skel"
// skeleton description gives <output>.json.
#include <cstdio>
#include <string>
#include <vector>

#include "SGToolText.h"
#include "SkeletonGenerator.h"

// Consumes option pairs from the front of the arguments until two words are left, the input and
// the output base, then picks the generator by the input's ending. Exit code 2 means a wrong
// argument count; 1 means a table could not be read or generation failed.
int main(int argc, char** argv)
{
    std::vector<sgtool::HullRow> hulls;
    std::vector<sgtool::CraftRow> crafts;
    bool haveHulls = false;
    bool haveCrafts = false;
    int first = 1;
    // Requiring first + 1 < argc guarantees that an option's value exists before argv[first + 1]
    // is read.
    while (first + 1 < argc && std::string(argv[first]).starts_with("--")) {
        const std::string option = argv[first];
        std::string text, error;
        if (option == "--ship-types") {
            if (!sgtool::readTextFile(argv[first + 1], text, error) || !sgtool::readHullRows(text, hulls, error)) {
                std::fprintf(stderr, "skelgen: %s: %s\n", argv[first + 1], error.c_str());
                return 1;
            }
            haveHulls = true;
        } else if (option == "--small-craft") {
            if (!sgtool::readTextFile(argv[first + 1], text, error) || !sgtool::readCraftRows(text, crafts, error)) {
                std::fprintf(stderr, "skelgen: %s: %s\n", argv[first + 1], error.c_str());
                return 1;
            }
            haveCrafts = true;
        } else {
            // An unknown option ends the scan and counts as a positional word: "--foo x" alone
            // leaves exactly two, so it gets past the count check and fails as an unknown
            // description kind.
            break;
        }
        first += 2;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: skelgen [--ship-types <ShipType.tsv>] [--small-craft <SmallCraft.tsv>] "
                             "<description.atlas | description.skel> <output base>\n");
        return 2;
    }
    const std::string input = argv[first];
    const std::string output = argv[first + 1];
    std::string error;
    bool ok = false;
    if (input.ends_with(".atlas")) {
        // A null pointer tells the generator that no table was given, which differs from a table
        // that was given but holds no rows.
        ok = sgtool::generateAtlas(input, output, error, haveHulls ? &hulls : nullptr, haveCrafts ? &crafts : nullptr);
    } else if (input.ends_with(".skel")) {
        ok = sgtool::generateSkeleton(input, output, error);
    } else {
        error = "unknown description kind: " + input;
    }
    if (!ok) {
        std::fprintf(stderr, "skelgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
