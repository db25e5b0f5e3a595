#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/SGTypeInfo.h"

namespace sg {

class SGArray;
class SGDictionary;

// Turns resource names into full paths (search paths x resolution folders,
// an optional renaming dictionary, a cache of what was found) and reads
// whole files. The platform subclass supplies the resource root, the
// writable folder and the existence test.
class SGFileUtils : public TypeInfo {
public:
    static SGFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    uint32_t getClassTypeInfo() override;
    virtual ~SGFileUtils();

    virtual void purgeCachedEntries();

    // Reads the whole file at the full path of the name; mode "rb" or "rt"
    // ("r"). Returns a new[]-allocated buffer the caller delete[]s, or null
    // with *pSize 0 when the file cannot be opened.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // The same for a path already resolved, used as it stands. Touches no
    // state of the file utilities, so any thread may call it.
    static unsigned char* readWholeFile(const std::string& fullPath, const char* pszMode, unsigned long* pSize);
    // One entry of a zip archive, by exact name; same ownership as above.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);

    virtual std::string fullPathForFilename(const std::string& filename);

    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    virtual void setFilenameLookupDictionary(SGDictionary* filenameLookupDict);
    // The text lives in an autoreleased string (valid for the current frame).
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);
    // The same path as a string of its own: no autoreleased object, so that
    // a worker thread may ask (it reads only the file-name lookup table).
    std::string pathBesideFile(const char* pszFilename, const char* pszRelativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const char* path);
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();

    // The folder everything the program writes goes to, ending with '/';
    // empty when there is none it can use (never a folder of the program's
    // own: that may be shared, read-only, or replaced by an update).
    virtual std::string getWritablePath() = 0;
    // The writable folder as getWritablePath finds it (empty when no setting
    // names one) and why nothing can be kept there (empty when something
    // can). Unlike getWritablePath it writes there: a file is made and
    // removed again, since a folder may refuse new files whatever its
    // permission bits say (a read-only mount, /proc).
    struct WritableFolderCheck {
        std::string folder;
        std::string problem;
    };
    virtual WritableFolderCheck checkWritableFolder() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    virtual bool init();

    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // Property lists. The readers return the root retained once for the
    // caller (count 1, not autoreleased), or null.
    virtual SGDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    // Replaces the file whole or not at all; false when it cannot be written.
    virtual bool writeToFile(SGDictionary* dict, const std::string& fullPath);
    virtual SGArray* createCCArrayWithContentsOfFile(const std::string& filename);

    // Convenience over getFileData for code that wants the buffer owned.
    const std::map<std::string, std::string>& getFullPathCache() const { return _fullPathCache; }

    std::unique_ptr<unsigned char[]> getFileDataOwned(const std::string& filename, const char* mode,
                                                      unsigned long* pSize)
    {
        return std::unique_ptr<unsigned char[]>(getFileData(filename.c_str(), mode, pSize));
    }

protected:
    SGFileUtils();
    // Appends '/' unless the text is empty or already ends with one.
    static std::string withTrailingSlash(std::string path);
    std::string normalisedSearchPath(const char* path);

    SGDictionary* _filenameLookupDict = nullptr;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::string _strDefaultResRootPath;
    std::map<std::string, std::string> _fullPathCache;

    static SGFileUtils* s_sharedFileUtils;
};

}  // namespace sg
