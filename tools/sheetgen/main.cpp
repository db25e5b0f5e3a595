// sheetgen [art options] <output folder> <sheet list>...
// sheetgen [art options] --pictures <output folder> <picture list>...
// sheetgen [art options] --part <frame names> <output folder> <sheet list>
// Makes one sprite sheet (page image and property list) per list, or with
// --pictures one image file per line of each list; with --part the sheet's
// property list of the named frames alone, <sheet>_first.plist, too.
//
// Art options: --art <table> --text-face <ttf> --icon-face <ttf>
// --icon-names <css> draw every frame as the table says (a frame it misses
// fails); --ship-types <ShipType.tsv> gives the rows the hulls are drawn
// from; --debug-names also prints each frame's name on it.
#include <cstdio>
#include <string>
#include <vector>

#include "SGToolText.h"
#include "SheetGenerator.h"

int main(int argc, char** argv)
{
    std::string table, textFace, iconFace, iconNames, shipTypes, smallCraft, part;
    bool pictures = false;
    bool debugNames = false;
    bool plainPage = false;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--pictures") {
            pictures = true;
        } else if (arg == "--debug-names") {
            debugNames = true;
        } else if (arg == "--plain-page") {
            plainPage = true;
        } else if (arg == "--part") {
            if (!value(part)) {
                std::fprintf(stderr, "sheetgen: --part needs a value\n");
                return 2;
            }
        } else if (arg == "--ship-types") {
            if (!value(shipTypes)) {
                std::fprintf(stderr, "sheetgen: --ship-types needs a value\n");
                return 2;
            }
        } else if (arg == "--small-craft") {
            if (!value(smallCraft)) {
                std::fprintf(stderr, "sheetgen: --small-craft needs a value\n");
                return 2;
            }
        } else if (arg == "--art" || arg == "--text-face" || arg == "--icon-face" || arg == "--icon-names") {
            std::string& into = arg == "--art" ? table : arg == "--text-face" ? textFace
                                                     : arg == "--icon-face" ? iconFace
                                                                            : iconNames;
            if (!value(into)) {
                std::fprintf(stderr, "sheetgen: %s needs a value\n", arg.c_str());
                return 2;
            }
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() < 2) {
        std::fprintf(stderr,
                     "usage: sheetgen [--art <table> --text-face <ttf> --icon-face <ttf> --icon-names <css>]"
                     " [--ship-types <ShipType.tsv>] [--small-craft <SmallCraft.tsv>] [--debug-names] [--plain-page]"
                     " [--pictures | --part <frame names>]"
                     " <output folder> <list>...\n");
        return 2;
    }
    sgtool::ArtBook book;
    sgtool::ArtFonts fonts;
    sgtool::ArtOptions options;
    options.debugNames = debugNames;
    if (!table.empty()) {
        std::string error;
        if (!book.load(table, error) || !fonts.open(textFace, iconFace, iconNames, error) ||
            !sgtool::checkArtBook(book, fonts, error)) {
            std::fprintf(stderr, "sheetgen: %s\n", error.c_str());
            return 1;
        }
        options.book = &book;
        options.fonts = &fonts;
    }
    std::vector<sgtool::HullRow> hulls;
    if (!shipTypes.empty()) {
        std::string text, error;
        if (!sgtool::readTextFile(shipTypes, text, error) || !sgtool::readHullRows(text, hulls, error)) {
            std::fprintf(stderr, "sheetgen: %s: %s\n", shipTypes.c_str(), error.c_str());
            return 1;
        }
        options.hulls = &hulls;
    }
    std::vector<sgtool::CraftRow> crafts;
    if (!smallCraft.empty()) {
        std::string text, error;
        if (!sgtool::readTextFile(smallCraft, text, error) || !sgtool::readCraftRows(text, crafts, error)) {
            std::fprintf(stderr, "sheetgen: %s: %s\n", smallCraft.c_str(), error.c_str());
            return 1;
        }
        options.crafts = &crafts;
    }
    const sgtool::PageContainer container =
        plainPage ? sgtool::PageContainer::PlainTexture : sgtool::PageContainer::Png;
    if (!part.empty() && (pictures || rest.size() != 2)) {
        std::fprintf(stderr, "sheetgen: --part takes one sheet list\n");
        return 2;
    }
    for (size_t i = 1; i < rest.size(); ++i) {
        std::string error;
        const bool made = pictures ? sgtool::generatePictures(rest[i], rest[0], error, options)
                                   : sgtool::generateSheet(rest[i], rest[0], error, options, container, part);
        if (!made) {
            std::fprintf(stderr, "sheetgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
