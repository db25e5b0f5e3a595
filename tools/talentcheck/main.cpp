// talentcheck: fails the build when a kind of talent that the talent
// manifest counts has no Talent row in the static data, so that no row of
// the manifest can only ever read "-".
//
// usage: talentcheck Talent.tsv
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rules/KVTalentManifestRows.h"

namespace {

// Empty cells are kept, so a cell's position matches its column in the header: "a", tab, tab, "b"
// gives three fields.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) {
        out.push_back(field);
    }
    // std::getline yields nothing after a final tab, so the empty last cell is added here;
    // otherwise a row ending in an empty column would fail main's field count check.
    if (!line.empty() && line.back() == '\t') {
        out.emplace_back();
    }
    return out;
}

// "\N" and an empty cell both read as 0. For text that does not start with a number, or one too
// big for int, std::stoi throws, and main's catch turns that into a message with the line number.
int number(const std::string& text) { return text == "\\N" || text.empty() ? 0 : std::stoi(text); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: talentcheck Talent.tsv\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1]);
    std::string line;
    if (!file || !std::getline(file, line)) {
        std::fprintf(stderr, "talentcheck: cannot read %s\n", argv[1]);
        return 2;
    }
    std::map<std::string, size_t> column;
    const std::vector<std::string> header = fields(line);
    for (size_t i = 0; i < header.size(); ++i) {
        column[header[i]] = i;
    }
    // This has to come before the rows are read: column[...] on an absent name would insert it
    // with index 0 and silently read the first column.
    for (const char* name : {"talentType", "actionType", "resultType", "skillType"}) {
        if (column.count(name) == 0) {
            std::fprintf(stderr, "talentcheck: %s has no column %s\n", argv[1], name);
            return 1;
        }
    }
    std::vector<talentmanifest::TalentKind> talents;
    int lineNumber = 1;
    try {
        while (std::getline(file, line)) {
            ++lineNumber;
            if (line.empty()) {
                continue;
            }
            const std::vector<std::string> f = fields(line);
            // Equal counts keep every index held in column within f.
            if (f.size() != header.size()) {
                std::fprintf(stderr, "%s:%d: %zu fields, the header names %zu\n", argv[1], lineNumber, f.size(),
                             header.size());
                return 1;
            }
            talents.push_back({number(f[column["talentType"]]), number(f[column["actionType"]]),
                               number(f[column["resultType"]]), f[column["skillType"]]});
        }
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s:%d: a type column is not a number\n", argv[1], lineNumber);
        return 1;
    }
    const std::vector<talentmanifest::Row> missing = talentmanifest::rowsWithoutTalents(talents);
    for (const talentmanifest::Row& row : missing) {
        std::fprintf(stderr, "%s: no Talent row counts under the talent manifest's \"%s\" of %s\n", argv[1],
                     row.title, talentmanifest::sectionTitle(row.section));
    }
    // Exit code 1 means bad or incomplete data, 2 wrong usage or an unreadable file.
    return missing.empty() ? 0 : 1;
}
