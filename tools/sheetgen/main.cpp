// sheetgen <output folder> <sheet list>...
// Makes one placeholder sprite sheet (page image and property list) per list.
#include <cstdio>
#include <string>

#include "SheetGenerator.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: sheetgen <output folder> <sheet list>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        std::string error;
        if (!sgtool::generateSheet(argv[i], argv[1], error)) {
            std::fprintf(stderr, "sheetgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
