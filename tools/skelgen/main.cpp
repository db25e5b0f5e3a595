// skelgen <description file> <output path without extension>
// A ".atlas" image list gives <output>.txt and <output>.png; a ".skel"
// skeleton description gives <output>.json.
#include <cstdio>
#include <string>

#include "SkeletonGenerator.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: skelgen <description.atlas | description.skel> <output base>\n");
        return 2;
    }
    const std::string input = argv[1];
    std::string error;
    bool ok = false;
    if (input.ends_with(".atlas")) {
        ok = sgtool::generateAtlas(input, argv[2], error);
    } else if (input.ends_with(".skel")) {
        ok = sgtool::generateSkeleton(input, argv[2], error);
    } else {
        error = "unknown description kind: " + input;
    }
    if (!ok) {
        std::fprintf(stderr, "skelgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
