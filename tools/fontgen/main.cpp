// fontgen <font list> <face folder> <output folder>
// Makes every bitmap font and char-map strip of the list.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FontGenerator.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontgen <font list> <face folder> <output folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fontgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<sgtool::FontSpec> specs;
    std::string error;
    if (!sgtool::parseFontList(text.str(), specs, error)) {
        std::fprintf(stderr, "fontgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    sgtool::FontGenerator generator;
    for (const sgtool::FontSpec& spec : specs) {
        if (!generator.generate(spec, argv[2], argv[3], error)) {
            std::fprintf(stderr, "fontgen: %s (list line %d): %s\n", spec.name.c_str(), spec.line, error.c_str());
            return 1;
        }
    }
    return 0;
}
