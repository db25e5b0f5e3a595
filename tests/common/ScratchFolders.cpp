// Compiled into every test program: makes the per-program scratch and
// writable folders exist before any test runs, so that a clean build tree
// behaves like a used one.
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

void createFolderNamedBy(const char* variable)
{
    const char* path = std::getenv(variable);
    if (path != nullptr && path[0] != '\0') {
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
    }
}

const bool g_foldersReady = [] {
    createFolderNamedBy("SG_TEST_SCRATCH");
    createFolderNamedBy("SG_WRITABLE_DIR");
    return true;
}();

}  // namespace
