/*
 * Resolves resource names to full paths and reads whole files from disk or from zip archives. A
 * name goes through the renaming dictionary and is then tried in each search path with each
 * resolution folder until one gives an existing path, which is remembered in _fullPathCache.
 * init() seeds both search lists and takes the root from _strDefaultResRootPath, so a subclass has
 * to set that first. The setters that replace a list or the dictionary empty the cache, while
 * readWholeFile() and the zip reader use none of this state.
 */
#include "support/SGFileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unzip.h>

#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "director/SGLog.h"
#include "support/SGSmallFile.h"

namespace sg {

SGFileUtils* SGFileUtils::s_sharedFileUtils = nullptr;

namespace {

// The popup-notify flag is process-wide: it outlives the instance.
bool s_popupNotify = true;

// A zip entry larger than this is refused rather than allocated.
constexpr unsigned long kMaxZipEntrySize = 0x7fffffffUL;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Closes the entry before the archive on every way out of the function that holds it, so early
// returns need no clean-up of their own.
struct ZipArchive {
    unzFile zip = nullptr;
    bool entryOpen = false;
    ~ZipArchive()
    {
        if (zip != nullptr) {
            if (entryOpen) {
                unzCloseCurrentFile(zip);
            }
            unzClose(zip);
        }
    }
};

}  // namespace

// Pointers obtained from sharedFileUtils() earlier are dangling after this; the next call there
// builds a new instance with default search lists and an empty cache.
void SGFileUtils::purgeFileUtils()
{
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

SGFileUtils::SGFileUtils() = default;

SGFileUtils::~SGFileUtils()
{
    if (_filenameLookupDict != nullptr) {
        _filenameLookupDict->release();
        _filenameLookupDict = nullptr;
    }
}

uint32_t SGFileUtils::getClassTypeInfo()
{
    static const uint32_t id = hashSoundPath("SGFileUtils");
    return id;
}

// Leaves one search path, the root, and one empty resolution folder. The empty entry is needed:
// with no resolution entries the search loop in fullPathForFilename() would try nothing.
bool SGFileUtils::init()
{
    _searchPathArray.clear();
    _searchPathArray.push_back(_strDefaultResRootPath);
    _searchResolutionsOrderArray.clear();
    _searchResolutionsOrderArray.emplace_back("");
    return true;
}

void SGFileUtils::purgeCachedEntries()
{
    _fullPathCache.clear();
}

unsigned char* SGFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    if (pSize != nullptr) {
        *pSize = 0;
    }
    if (pszFileName == nullptr || pszMode == nullptr) {
        return nullptr;
    }
    return readWholeFile(fullPathForFilename(pszFileName), pszMode, pSize);
}

unsigned char* SGFileUtils::readWholeFile(const std::string& fullPath, const char* pszMode, unsigned long* pSize)
{
    if (pSize != nullptr) {
        *pSize = 0;
    }
    if (pszMode == nullptr) {
        return nullptr;
    }
    // What stands at the name, a link not followed, is told; the open
    // refuses a link and waits on no pipe, should one take the file's place
    // after the look, and the check below refuses anything but a file.
    if (const std::string what = sgNotAFileAtName(fullPath); !what.empty()) {
        SGLog("%s is %s, not a file: not read", fullPath.c_str(), what.c_str());
        return nullptr;
    }
    const int fd = sgOpenFileToRead(fullPath);
    if (fd < 0) {
        return nullptr;
    }
    // Once fdopen() succeeds the stream owns the descriptor and closes it; only on failure does it
    // have to be closed by hand.
    FilePtr file(::fdopen(fd, pszMode));
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    // A folder opens for reading on this platform but has no contents to give.
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    const auto length = static_cast<unsigned long>(info.st_size);
    // At least one byte is allocated, so an empty file gives a non-null buffer with size 0 and can
    // be told from a failed read.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[length > 0 ? length : 1]);
    if (!buffer) {
        return nullptr;
    }
    // The size reported is what was really read, which is less than the length seen by fstat() if
    // the file shrank in between. Bytes added after that look are not read.
    const size_t got = std::fread(buffer.get(), 1, length, file.get());
    if (pSize != nullptr) {
        *pSize = got;
    }
    return buffer.release();
}

unsigned char* SGFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize)
{
    if (pSize != nullptr) {
        *pSize = 0;
    }
    if (pszZipFilePath == nullptr || pszZipFilePath[0] == '\0' || pszFileName == nullptr) {
        return nullptr;
    }
    ZipArchive archive;
    archive.zip = unzOpen(pszZipFilePath);
    if (archive.zip == nullptr) {
        return nullptr;
    }
    // 1: case-sensitive comparison of entry names.
    if (unzLocateFile(archive.zip, pszFileName, 1) != UNZ_OK) {
        return nullptr;
    }
    char entryName[260];
    unz_file_info entryInfo{};
    if (unzGetCurrentFileInfo(archive.zip, &entryInfo, entryName, sizeof entryName, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return nullptr;
    }
    if (unzOpenCurrentFile(archive.zip) != UNZ_OK) {
        return nullptr;
    }
    // Set as soon as the entry is open, so that the returns below close it as well.
    archive.entryOpen = true;
    const unsigned long length = entryInfo.uncompressed_size;
    // The limit also keeps the length within a signed int, the type in which unzReadCurrentFile()
    // reports the bytes read.
    if (length > kMaxZipEntrySize) {
        return nullptr;
    }
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[length > 0 ? length : 1]);
    if (!buffer) {
        return nullptr;
    }
    // Anything short of the full length counts as failure, so a caller gets the whole entry or
    // null.
    const int got = unzReadCurrentFile(archive.zip, buffer.get(), static_cast<unsigned int>(length));
    if (got < 0 || static_cast<unsigned long>(got) != length) {
        return nullptr;
    }
    if (pSize != nullptr) {
        *pSize = length;
    }
    return buffer.release();
}

// Absolute names are returned untouched, without a check that they exist. Others are looked up in
// the cache, then renamed, then searched for.
std::string SGFileUtils::fullPathForFilename(const std::string& filename)
{
    if (isAbsolutePath(filename)) {
        return filename;
    }
    const auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end()) {
        return cached->second;
    }
    const std::string newFilename = getNewFilename(filename.c_str());
    // Search paths form the outer loop, so a file in an earlier path wins even if a later path
    // holds it under a more preferred resolution folder.
    for (const std::string& searchPath : _searchPathArray) {
        for (const std::string& resolution : _searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                // The key is the name as asked for, not the renamed one, so a repeated request
                // skips the dictionary too. Failed searches are not stored, and a file that turns
                // up later can still be found.
                _fullPathCache.emplace(filename, fullPath);
                return fullPath;
            }
        }
    }
    // A name found nowhere comes back as given, so a caller cannot take a non-empty result as
    // proof that the file exists.
    return filename;
}

void SGFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename)
{
    if (filename == nullptr) {
        return;
    }
    SGDictionary* dict = createCCDictionaryWithContentsOfFile(fullPathForFilename(filename));
    if (dict == nullptr) {
        return;
    }
    auto* metadata = dynamic_cast<SGDictionary*>(dict->objectForKey("metadata"));
    if (metadata != nullptr && metadata->valueForKey("version")->intValue() == 1) {
        // If "filenames" is absent or is not a dictionary the cast gives null, which removes the
        // table in use.
        setFilenameLookupDictionary(dynamic_cast<SGDictionary*>(dict->objectForKey("filenames")));
    } else {
        SGLog("SGFileUtils: %s is not a filename lookup file of version 1", filename);
    }
    // The lookup table survives this, because setFilenameLookupDictionary() has retained the inner
    // dictionary for itself.
    dict->release();
}

void SGFileUtils::setFilenameLookupDictionary(SGDictionary* filenameLookupDict)
{
    // Cached paths were found under the old renaming and may no longer be the right answers.
    _fullPathCache.clear();
    if (filenameLookupDict != nullptr) {
        // Retained before the old one is released, so that passing in the dictionary already held
        // does not destroy it.
        filenameLookupDict->retain();
    }
    if (_filenameLookupDict != nullptr) {
        _filenameLookupDict->release();
    }
    _filenameLookupDict = filenameLookupDict;
}

// The name stays as it is when there is no table, no entry, an entry that is not a string, or an
// empty replacement.
std::string SGFileUtils::getNewFilename(const char* pszFileName)
{
    if (pszFileName == nullptr) {
        return std::string();
    }
    if (_filenameLookupDict != nullptr) {
        auto* replacement = dynamic_cast<SGString*>(_filenameLookupDict->objectForKey(pszFileName));
        if (replacement != nullptr && replacement->length() > 0) {
            return replacement->getString();
        }
    }
    return pszFileName;
}

const char* SGFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile)
{
    return SGString::create(pathBesideFile(pszFilename, pszRelativeFile))->getCString();
}

std::string SGFileUtils::pathBesideFile(const char* pszFilename, const char* pszRelativeFile)
{
    const std::string relative = pszRelativeFile != nullptr ? pszRelativeFile : "";
    // Everything up to and including the last slash is kept: "b.png" beside "ui/a.plist" gives
    // "ui/b.png". Without a slash the result is just the name.
    const size_t slash = relative.rfind('/');
    std::string path = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    path += getNewFilename(pszFilename);
    return path;
}

std::string SGFileUtils::withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// Brings a search path to the form the lists hold. With the root "/res/", "fonts" becomes
// "/res/fonts/", "/data" becomes "/data/", and null or empty text becomes the root itself.
std::string SGFileUtils::normalisedSearchPath(const char* path)
{
    std::string result = path != nullptr ? path : "";
    if (!isAbsolutePath(result)) {
        result = _strDefaultResRootPath + result;
    }
    return withTrailingSlash(std::move(result));
}

void SGFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const std::string& entry : searchResolutionsOrder) {
        if (entry.empty()) {
            hasEmpty = true;
        }
        _searchResolutionsOrderArray.push_back(withTrailingSlash(entry));
    }
    // The empty entry stands for no resolution folder. When the caller lists none it is tried
    // last, so plain files are still found; a caller that lists it chooses its rank.
    if (!hasEmpty) {
        _searchResolutionsOrderArray.emplace_back("");
    }
}

void SGFileUtils::addSearchResolutionsOrder(const char* order)
{
    _searchResolutionsOrderArray.emplace_back(order != nullptr ? order : "");
}

const std::vector<std::string>& SGFileUtils::getSearchResolutionsOrder()
{
    return _searchResolutionsOrderArray;
}

void SGFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    _fullPathCache.clear();
    _searchPathArray.clear();
    bool hasRoot = false;
    for (const std::string& entry : searchPaths) {
        std::string path = normalisedSearchPath(entry.c_str());
        if (path == _strDefaultResRootPath) {
            hasRoot = true;
        }
        _searchPathArray.push_back(std::move(path));
    }
    // The root stays searchable whatever the caller passes, in last place unless it was listed at
    // another.
    if (!hasRoot) {
        _searchPathArray.push_back(_strDefaultResRootPath);
    }
}

void SGFileUtils::addSearchPath(const char* path)
{
    // The new path is searched last, so it cannot change the answer for a name already found, and
    // the cache can stay.
    _searchPathArray.push_back(normalisedSearchPath(path));
}

void SGFileUtils::removeSearchPath(const char* path)
{
    // Put into the stored form first, so "fonts" and "fonts/" both match the same entry. Only the
    // first match is removed.
    const std::string target = normalisedSearchPath(path);
    const auto found = std::find(_searchPathArray.begin(), _searchPathArray.end(), target);
    if (found != _searchPathArray.end()) {
        _searchPathArray.erase(found);
    }
}

const std::vector<std::string>& SGFileUtils::getSearchPaths()
{
    return _searchPathArray;
}

bool SGFileUtils::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

void SGFileUtils::setPopupNotify(bool bNotify)
{
    s_popupNotify = bNotify;
}

bool SGFileUtils::isPopupNotify()
{
    return s_popupNotify;
}

// The resolution folder goes between the name's own folder and the file: "img/a.png" with "hd/"
// and "/res/" is looked for at "/res/img/hd/a.png".
std::string SGFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string directory;
    std::string file = filename;
    const size_t slash = filename.rfind('/');
    if (slash != std::string::npos) {
        directory = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + directory + resolutionDirectory, file);
}

// An empty result means not found and sends fullPathForFilename() on to the next combination.
std::string SGFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    std::string path = strDirectory + strFilename;
    if (isFileExist(path)) {
        return path;
    }
    return std::string();
}

}  // namespace sg
