// fontgen <font list> <face folder> <output folder>
// Makes every bitmap font and char-map strip of the list.
#include <cstdio>
#include <string>
#include <vector>

#include "FontGenerator.h"
#include "SGToolText.h"

// Parses the whole list before generating anything, so a list that cannot be read or parsed makes
// no font. One generator then serves the specs in list order, and the first that fails ends the
// run with status 1, its name and list line on stderr.
int main(int argc, char** argv)
{
    // argc counts the program name too, so 4 means three arguments.
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontgen <font list> <face folder> <output folder>\n");
        return 2;
    }
    std::string text;
    std::string error;
    if (!sgtool::readTextFile(argv[1], text, error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    std::vector<sgtool::FontSpec> specs;
    if (!sgtool::parseFontList(text, specs, error)) {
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
