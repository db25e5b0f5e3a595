#pragma once

// What the database tests that work in folders of their own share: whole-file
// reads and writes, the committed schema sources, keyed files made from SQL,
// and a fresh folder per test whose environment is put back afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "db/sqlite/CppSQLite3.h"
#include "support/SGOwnRows.h"
#include "support/SGTestPaths.h"

namespace dbtest {

namespace fs = std::filesystem;

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A source file of the shipped databases, read from the source tree.
inline std::string sourceFile(const std::string& relative)
{
    const std::string path = std::string(sgtest::sourceDir()) + "/../" + relative;
    if (!fs::is_regular_file(path)) {
        ADD_FAILURE() << "missing source file " << path;
        return "";
    }
    return readFile(path);
}

// The committed schemas of the static data and of a galaxy map.
inline const std::string& dataSchema()
{
    static const std::string schema = sourceFile("Resources/data/data/schema.sql");
    return schema;
}

inline const std::string& mapSchema()
{
    static const std::string schema = sourceFile("Resources/data/datamap/schema.sql");
    return schema;
}

// Creates (or replaces) an encrypted file under the key and runs the SQL in it.
inline void makeKeyedDb(const std::string& path, const std::string& key, const std::string& sql)
{
    fs::remove(path);
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(key);
    sgtest::ownSql(db, sql.c_str());
    db.close();
}

// user_version of a keyed file, read on a connection of its own.
inline int userVersion(const std::string& path, const std::string& key)
{
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(key);
    const int version = db.execScalar("pragma user_version;", 0);
    db.close();
    return version;
}

// The test program's scratch folder: SG_TEST_SCRATCH, else the system
// temporary folder.
inline fs::path scratchRoot()
{
    const char* scratch = std::getenv("SG_TEST_SCRATCH");
    return scratch != nullptr && *scratch != '\0' ? fs::path(scratch) : fs::temp_directory_path();
}

// A folder of the running test's own under the scratch folder, named after
// the test plus suffix, emptied.
inline fs::path freshTestFolder(const std::string& suffix = "")
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests carry '/' in their names.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    const fs::path folder = scratchRoot() / (name + suffix);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The running test's fresh folder split into a writable and a resource
// folder; both paths end in '/'.
struct TestFolders {
    std::string writable;
    std::string resources;
};

inline TestFolders freshWritableAndResourceFolders()
{
    const fs::path root = freshTestFolder();
    fs::create_directories(root / "writable");
    fs::create_directories(root / "resources");
    return {(root / "writable").string() + "/", (root / "resources").string() + "/"};
}

// Remembers environment variables before a test changes them and puts them
// back as they were (unset when they were unset), latest first.
class SavedEnvironment {
public:
    SavedEnvironment() = default;
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;
    ~SavedEnvironment() { restoreAll(); }

    // Remembers name's present value (once) and sets it to value.
    void set(const char* name, const std::string& value)
    {
        remember(name);
        ::setenv(name, value.c_str(), 1);
    }

    // Remembers name's present value once (the value it had first wins) and
    // returns that value; none when it was unset.
    std::optional<std::string> remember(const char* name)
    {
        for (const Saved& saved : m_saved) {
            if (saved.name == name) {
                return saved.value;
            }
        }
        const char* current = std::getenv(name);
        m_saved.push_back({name, current != nullptr ? std::optional<std::string>(current) : std::nullopt});
        return m_saved.back().value;
    }

    void restoreAll()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->value) {
                ::setenv(it->name.c_str(), it->value->c_str(), 1);
            } else {
                ::unsetenv(it->name.c_str());
            }
        }
        m_saved.clear();
    }

private:
    struct Saved {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<Saved> m_saved;
};

}  // namespace dbtest
