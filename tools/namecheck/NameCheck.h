#pragma once

// The names of resources that the code spells out as string literals, and
// whether the generated resource folder holds each of them.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sgtool {

struct NameUse {
    std::string name;   // as the code spells it, or the frame a button base name asks for
    std::string file;   // source file, as given
    int line = 0;
};

// The contents of every string literal of a C++ source, with its line;
// comments, character literals and digit separators are skipped.
struct Literal {
    std::string text;
    int line = 0;
};
std::vector<Literal> stringLiterals(std::string_view source);

// The resource names among the literals of one source: file names and sheet
// frames by their extension (images, sheets, fonts, particle files, sounds,
// skeletons, maps); a button base name ("btn_...") stands for its normal and
// pressed frames. Format strings and name fragments are not names.
std::vector<NameUse> resourceNames(std::string_view source, const std::string& file);

// The frames a data table's rows name: each row's value in the column, with
// the suffix appended (a talent's "talents/skill_doctor" and "_normal.png"),
// at the row's line of the table. An empty value names the suffix alone,
// which no frame is. A table without the column names nothing.
std::vector<NameUse> tableNames(std::string_view table, const std::string& column, const std::string& suffix,
                                const std::string& file);

// What the generated resource folder offers: every file by its path below
// the folder, and every frame of every sprite sheet (property lists under
// sheets/).
struct ResourceIndex {
    std::set<std::string> files;
    std::set<std::string> frames;

    bool has(const std::string& name) const { return files.count(name) > 0 || frames.count(name) > 0; }
};
ResourceIndex indexResources(const std::string& folder);
// The frame names of a sheet's property list text.
std::set<std::string> sheetFrames(std::string_view plist);

// The uses that the index lacks, leaving out names the program does not read
// from its resources (files of the writable folder and the like).
std::vector<NameUse> missingNames(const std::vector<NameUse>& uses, const ResourceIndex& index,
                                  const std::set<std::string>& outside);

}  // namespace sgtool
