#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

// Scratch files for the database tests: one folder per test program, files
// named by the test so that tests never share one.
namespace dbtest {

inline std::string scratchDir() {
    const char* dir = std::getenv("SG_TEST_SCRATCH");
    std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp/kv-db-tests";
    ::mkdir(path.c_str(), 0755);
    return path + "/";
}

// A fresh path: any file (and journal) left there by an earlier run is removed.
inline std::string freshPath(const std::string& name) {
    const std::string path = scratchDir() + name;
    std::remove((path + "-rekey/occupied").c_str());
    for (const char* suffix : {"", "-journal", "-wal", "-rekey", "-rekey-journal"}) {
        std::remove((path + suffix).c_str());
    }
    return path;
}

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool fileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

inline bool startsWithPlainHeader(const std::vector<unsigned char>& bytes) {
    static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    return bytes.size() >= 16 && std::equal(kHeader, kHeader + 16, bytes.begin());
}

}  // namespace dbtest
