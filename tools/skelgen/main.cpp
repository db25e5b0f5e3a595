// skelgen [--ship-types <ShipType.tsv>] <description file> <output path without extension>
// A ".atlas" image list gives <output>.txt and <output>.png; a ".skel"
// skeleton description gives <output>.json.
#include <cstdio>
#include <string>
#include <vector>

#include "SGToolText.h"
#include "SkeletonGenerator.h"

int main(int argc, char** argv)
{
    std::vector<sgtool::HullRow> hulls;
    bool haveHulls = false;
    int first = 1;
    if (argc == 5 && std::string(argv[1]) == "--ship-types") {
        std::string text, error;
        if (!sgtool::readTextFile(argv[2], text, error) || !sgtool::readHullRows(text, hulls, error)) {
            std::fprintf(stderr, "skelgen: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        haveHulls = true;
        first = 3;
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: skelgen [--ship-types <ShipType.tsv>] <description.atlas | description.skel> "
                             "<output base>\n");
        return 2;
    }
    const std::string input = argv[first];
    const std::string output = argv[first + 1];
    std::string error;
    bool ok = false;
    if (input.ends_with(".atlas")) {
        ok = sgtool::generateAtlas(input, output, error, haveHulls ? &hulls : nullptr);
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
