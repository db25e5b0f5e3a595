#pragma once

#include "support/SGFileUtils.h"

namespace sg {

// The platform part of the file utilities. Data files written for the
// original platform name files with '\' and in any letter case; names are
// converted to '/' and a path that does not exist as written is looked up
// again one component at a time, ignoring case.
class SGFileUtilsLinux : public SGFileUtils {
public:
    SGFileUtilsLinux();

    uint32_t getClassTypeInfo() override;

    std::string fullPathForFilename(const std::string& filename) override;
    void addSearchPath(const char* path) override;
    void removeSearchPath(const char* path) override;
    // $SG_WRITABLE_DIR when set, else $XDG_DATA_HOME (default
    // ~/.local/share) + "/Velmorrans/"; created when missing; empty when it
    // cannot be created or no setting names it.
    std::string getWritablePath() override;
    WritableFolderCheck checkWritableFolder() override;
    bool isFileExist(const std::string& strFilePath) override;
    bool isAbsolutePath(const std::string& strPath) override;
    // Fixes the resource root: $SG_RESOURCE_DIR, else the build's Resources.
    bool init() override;
    std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                   const std::string& searchPath) override;
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;

    // '\' to '/'.
    static std::string convertPathFormat(const std::string& path);
    // The existing path that matches an absolute path when letter case is
    // ignored in the components that do not exist as written; empty when
    // there is none.
    static std::string findPathIgnoringCase(const std::string& absolutePath);
};

}  // namespace sg
