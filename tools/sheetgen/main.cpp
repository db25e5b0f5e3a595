// sheetgen <output folder> <sheet list>...
// sheetgen --pictures <output folder> <picture list>...
// Makes one placeholder sprite sheet (page image and property list) per list,
// or with --pictures one image file per line of each list.
#include <cstdio>
#include <string>

#include "SheetGenerator.h"

int main(int argc, char** argv)
{
    const bool pictures = argc > 1 && std::string(argv[1]) == "--pictures";
    const int first = pictures ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: sheetgen [--pictures] <output folder> <list>...\n");
        return 2;
    }
    for (int i = first + 1; i < argc; ++i) {
        std::string error;
        const bool made = pictures ? sgtool::generatePictures(argv[i], argv[first], error)
                                   : sgtool::generateSheet(argv[i], argv[first], error);
        if (!made) {
            std::fprintf(stderr, "sheetgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
