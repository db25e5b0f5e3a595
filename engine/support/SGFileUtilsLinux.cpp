/*
 * Supplies the Linux side of path handling: the resource root, a search that falls back to
 * ignoring case, and the folder for written files. Names have backslashes turned into slashes
 * before the base class looks them up, and the result carries the spelling found on disk. init()
 * settles the root before the base class copies it into the search paths, and sharedFileUtils()
 * runs it before handing out a new instance. Both writable-folder queries go through
 * resolveWritableFolder(), which shares a locked, process-wide set of folders already made.
 */
#include "support/SGFileUtilsLinux.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "director/SGLog.h"

#ifndef SG_DEFAULT_RESOURCE_DIR
#define SG_DEFAULT_RESOURCE_DIR "Resources"
#endif

namespace sg {

namespace {

constexpr const char* kProgramName = "Velmorrans";

// Follows links, so a dangling link counts as missing, while a folder counts as existing just as a
// file does.
bool pathExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p; true when the folder exists afterwards.
bool createDirectories(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    std::string partial;
    size_t start = 0;
    // Each pass takes one component more. For "/a/b" the pieces are an empty one, which is
    // skipped, then "/a", then "/a/b".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        partial = path.substr(0, slash);
        if (!partial.empty() && !isDirectory(partial)) {
            // EEXIST is let through because another process may have made the folder since the
            // check. If something else stands there, the next mkdir or the final test fails
            // instead.
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
        start = slash + 1;
    }
    return isDirectory(path);
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

SGFileUtils* SGFileUtils::sharedFileUtils()
{
    if (s_sharedFileUtils == nullptr) {
        s_sharedFileUtils = new SGFileUtilsLinux();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

SGFileUtilsLinux::SGFileUtilsLinux() = default;

uint32_t SGFileUtilsLinux::getClassTypeInfo()
{
    static const uint32_t id = hashSoundPath("SGFileUtilsLinux");
    return id;
}

bool SGFileUtilsLinux::init()
{
    const char* env = std::getenv("SG_RESOURCE_DIR");
    // An unset or empty variable falls back to the built-in folder name.
    std::string root = env != nullptr && env[0] != '\0' ? env : SG_DEFAULT_RESOURCE_DIR;
    if (!isAbsolutePath(root)) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) != nullptr) {
            // Started in "/game", the root "Resources" becomes "/game/Resources". If the current
            // folder cannot be told, the root stays relative.
            root = withTrailingSlash(cwd) + root;
        }
    }
    _strDefaultResRootPath = withTrailingSlash(root);
    // Has to come last, since the base class copies the root into the search path list.
    return SGFileUtils::init();
}

std::string SGFileUtilsLinux::convertPathFormat(const std::string& path)
{
    std::string result = path;
    for (char& c : result) {
        if (c == '\\') {
            c = '/';
        }
    }
    return result;
}

std::string SGFileUtilsLinux::fullPathForFilename(const std::string& filename)
{
    // Converted before the cache lookup, so "img\a.png" and "img/a.png" share one cache entry.
    return SGFileUtils::fullPathForFilename(convertPathFormat(filename));
}

void SGFileUtilsLinux::addSearchPath(const char* path)
{
    SGFileUtils::addSearchPath(convertPathFormat(path != nullptr ? path : "").c_str());
}

void SGFileUtilsLinux::removeSearchPath(const char* path)
{
    // The same conversion as in addSearchPath(), without which a path added with backslashes would
    // not be matched here.
    SGFileUtils::removeSearchPath(convertPathFormat(path != nullptr ? path : "").c_str());
}

std::string SGFileUtilsLinux::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                                 const std::string& searchPath)
{
    return SGFileUtils::getPathForFilename(convertPathFormat(filename), convertPathFormat(resolutionDirectory),
                                           convertPathFormat(searchPath));
}

std::string SGFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    std::string path = strDirectory + strFilename;
    if (!isAbsolutePath(path)) {
        path = _strDefaultResRootPath + path;
    }
    // The exact spelling wins. Only when it is missing are folders read for a match that ignores
    // case, and then the real spelling is returned so that the path can be opened.
    if (pathExists(path)) {
        return path;
    }
    return findPathIgnoringCase(path);
}

// Walks down from the root, correcting one component at a time. If the disk holds
// "/res/img/A.png", then "/res/IMG/a.png" resolves to "/res", "/res/img" and "/res/img/A.png" in
// turn.
std::string SGFileUtilsLinux::findPathIgnoringCase(const std::string& absolutePath)
{
    if (absolutePath.empty() || absolutePath[0] != '/') {
        return std::string();
    }
    std::string resolved;
    size_t start = 1;
    while (start <= absolutePath.size()) {
        size_t slash = absolutePath.find('/', start);
        if (slash == std::string::npos) {
            slash = absolutePath.size();
        }
        const std::string_view component(absolutePath.data() + start, slash - start);
        start = slash + 1;
        // Doubled slashes and "." add nothing to the path.
        if (component.empty() || component == ".") {
            continue;
        }
        std::string candidate = resolved + "/" + std::string(component);
        // A component that exists as spelled is taken without reading its folder, and the walk
        // does not go back: if both "Img" and "img" exist, only the one named is looked into. ".."
        // is passed on for the system to resolve.
        if (component != ".." && !pathExists(candidate)) {
            std::unique_ptr<DIR, DirCloser> dir(::opendir(resolved.empty() ? "/" : resolved.c_str()));
            if (!dir) {
                return std::string();
            }
            // Several entries may differ only in case; take the smallest name
            // so the answer does not depend on the directory's order.
            std::string match;
            const std::string wanted(component);
            while (const dirent* entry = ::readdir(dir.get())) {
                // Names compare by byte value, so of "a.PNG" and "A.png" the second is chosen, as
                // capitals sort first.
                if (::strcasecmp(entry->d_name, wanted.c_str()) == 0 && (match.empty() || match > entry->d_name)) {
                    match = entry->d_name;
                }
            }
            if (match.empty()) {
                return std::string();
            }
            candidate = resolved + "/" + match;
        }
        resolved = std::move(candidate);
    }
    // The walk drops a final slash. Putting it back keeps its meaning, since stat() then accepts
    // only a folder.
    if (absolutePath.back() == '/') {
        resolved += '/';
    }
    return pathExists(resolved) ? resolved : std::string();
}

// Accepts what getFullPathForDirectoryAndFilename() would find, including a folder or a name that
// differs in case.
bool SGFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    std::string path = convertPathFormat(strFilePath);
    if (path.empty()) {
        return false;
    }
    if (!isAbsolutePath(path)) {
        path = _strDefaultResRootPath + path;
    }
    return pathExists(path) || !findPathIgnoringCase(path).empty();
}

bool SGFileUtilsLinux::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

namespace {

// A counterpart to withTrailingSlash(), which is protected and out of reach for the free functions
// here.
std::string slashEnded(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// The writable folder the settings name, ending with '/', made when
// missing; empty with the reason when there is none.
std::string resolveWritableFolder(std::string* named, std::string* problem)
{
    std::string folder;
    const char* overridden = std::getenv("SG_WRITABLE_DIR");
    if (overridden != nullptr && overridden[0] != '\0') {
        folder = overridden;
    } else {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        // A relative value is passed over and HOME is used instead.
        if (dataHome != nullptr && dataHome[0] == '/') {
            folder = dataHome;
        } else {
            const char* home = std::getenv("HOME");
            if (home != nullptr && home[0] != '\0') {
                folder = slashEnded(home) + ".local/share";
            }
        }
        if (!folder.empty()) {
            // The program's name is added only to the shared data folders; SG_WRITABLE_DIR is used
            // as the exact folder. HOME "/home/u" gives "/home/u/.local/share/" followed by the
            // name and a slash.
            folder = slashEnded(folder) + kProgramName;
        }
    }
    if (folder.empty()) {
        *problem = "no folder is named for it (neither SG_WRITABLE_DIR, XDG_DATA_HOME nor HOME is set)";
        return std::string();
    }
    // The name is handed back before anything is made, so the caller can report which folder
    // failed.
    folder = slashEnded(folder);
    *named = folder;
    // Drops the final slash, except for "/" itself, which would become empty and be refused by
    // createDirectories().
    const std::string bare = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    // Made once, as the program first asks for it: a folder deleted or
    // renamed while the program runs is not made again empty behind the
    // player's back (the files open there would be lost from sight, and the
    // old folder could not be put back under its name).
    static std::mutex madeLock;
    static std::set<std::string> made;
    {
        const std::lock_guard<std::mutex> hold(madeLock);
        if (made.count(folder) != 0) {
            return folder;
        }
    }
    errno = 0;
    // The lock is not held here. Two threads may both arrive, which does no harm, as a folder the
    // other has just made is accepted.
    if (createDirectories(bare)) {
        const std::lock_guard<std::mutex> hold(madeLock);
        made.insert(folder);
        return folder;
    }
    // Saved first, because the stat() below may overwrite it.
    const int error = errno;
    struct stat info {};
    if (::stat(bare.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        *problem = "it is not a folder";
    } else {
        *problem = std::string("it cannot be made (") + std::strerror(error != 0 ? error : ENOTDIR) + ")";
    }
    return std::string();
}

}  // namespace

std::string SGFileUtilsLinux::getWritablePath()
{
    std::string named;
    std::string problem;
    const std::string folder = resolveWritableFolder(&named, &problem);
    if (folder.empty()) {
        // The folder is put in front of the reason only when a setting named one.
        SGLog("SGFileUtils: no writable folder: %s%s%s", named.c_str(), named.empty() ? "" : ": ", problem.c_str());
    }
    return folder;
}

SGFileUtils::WritableFolderCheck SGFileUtilsLinux::checkWritableFolder()
{
    WritableFolderCheck check;
    // On failure check.folder still holds the name tried, if there was one, and check.problem the
    // reason.
    const std::string folder = resolveWritableFolder(&check.folder, &check.problem);
    if (folder.empty()) {
        return check;
    }
    // A file of its own, made and removed at once: what every later write
    // there needs first.
    const std::string probe = folder + ".write-check-" + std::to_string(::getpid());
    // O_EXCL together with the process number in the name means that a file already there is
    // neither opened nor removed; the check reports a problem instead.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        check.problem = std::string("no file can be made in it (") + std::strerror(errno) + ")";
        return check;
    }
    ::close(fd);
    if (::unlink(probe.c_str()) != 0) {
        check.problem = std::string("a file made in it cannot be removed (") + std::strerror(errno) + ")";
    }
    return check;
}

}  // namespace sg
