// namecheck <generated resource folder> <names not read from it> <list to write>
//           <source folder | --table <data table> <column> <suffix>>...
// Lists every resource name that the sources spell out (images, sheet frames,
// fonts, particle files, sounds) and every frame a data table's column names
// into the list file, and fails naming each one that the generated resources
// lack.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "NameCheck.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSource(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".h";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: namecheck <resource folder> <outside list> <list to write> <source folder>...\n");
        return 2;
    }
    const sgtool::ResourceIndex index = sgtool::indexResources(argv[1]);
    if (index.files.empty()) {
        std::fprintf(stderr, "namecheck: no generated resources in %s\n", argv[1]);
        return 1;
    }
    std::set<std::string> outside;
    {
        std::istringstream lines(readText(argv[2]));
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line[0] != '#') {
                outside.insert(line);
            }
        }
    }

    std::vector<sgtool::NameUse> uses;
    for (int i = 4; i < argc; ++i) {
        // "--table <file> <column> <suffix>": the frames a data table names.
        if (std::string(argv[i]) == "--table") {
            if (i + 3 >= argc) {
                std::fprintf(stderr, "namecheck: --table needs a file, a column and a suffix\n");
                return 2;
            }
            const fs::path table(argv[i + 1]);
            const std::vector<sgtool::NameUse> found =
                sgtool::tableNames(readText(table), argv[i + 2], argv[i + 3], table.filename().generic_string());
            uses.insert(uses.end(), found.begin(), found.end());
            i += 3;
            continue;
        }
        std::vector<fs::path> sources;
        for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                sources.push_back(entry.path());
            }
        }
        std::sort(sources.begin(), sources.end());
        for (const fs::path& source : sources) {
            const std::vector<sgtool::NameUse> found =
                sgtool::resourceNames(readText(source), fs::relative(source, fs::path(argv[i]).parent_path()).generic_string());
            uses.insert(uses.end(), found.begin(), found.end());
        }
    }

    std::set<std::string> names;
    for (const auto& use : uses) {
        names.insert(use.name);
    }
    const std::vector<sgtool::NameUse> missing = sgtool::missingNames(uses, index, outside);
    for (const auto& use : missing) {
        std::fprintf(stderr, "%s:%d: the resource \"%s\" is not generated\n", use.file.c_str(), use.line,
                     use.name.c_str());
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "namecheck: %zu uses of names the generated resources lack\n", missing.size());
        fs::remove(argv[3]);
        return 1;
    }
    std::ofstream list(argv[3], std::ios::binary | std::ios::trunc);
    list << "# Every resource name the code spells out; each is generated.\n";
    for (const auto& name : names) {
        list << name << '\n';
    }
    return list ? 0 : 1;
}
