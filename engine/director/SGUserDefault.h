#pragma once

#include <string>

namespace sg {

// Small key-value settings store in "UserDefault.xml" in the writable
// folder: one element per key under "userDefaultRoot". Nothing is cached:
// every get parses the file and every set replaces it (whole or not at all),
// so a value is on disk when its setter returns.
class SGUserDefault {
public:
    ~SGUserDefault() = default;

    // Null when the file neither exists nor can be created, lastStoreFailure
    // then saying why.
    static SGUserDefault* sharedUserDefault();
    static void purgeSharedUserDefault();
    static bool hasSharedUserDefault();
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();
    // What stands at the file's name in place of a file: "a pipe", "a
    // folder", "a device", "a socket" or "a link" (never followed, whatever
    // it leads to); empty for a file or nothing. The defaults hold while it
    // stands, and every setter refuses, naming it.
    static std::string standingInPlace();

    bool getBoolForKey(const char* pKey);
    bool getBoolForKey(const char* pKey, bool defaultValue);
    int getIntegerForKey(const char* pKey);
    int getIntegerForKey(const char* pKey, int defaultValue);
    // The stored text, or the default when the key is missing.
    std::string getStringForKey(const char* pKey, const std::string& defaultValue);

    // True when the value is on disk.
    bool setBoolForKey(const char* pKey, bool value);
    bool setIntegerForKey(const char* pKey, int value);
    bool setValueForKey(const char* pKey, const char* pValue);
    // Why the last setter that answered false stored nothing, or why the
    // file could not be made (the system's words where it gave them); each
    // setter clears it as it begins, so it is empty after a value was
    // stored.
    static const std::string& lastStoreFailure();

private:
    SGUserDefault() = default;

    static void initXMLFilePath();
    static bool createXMLFile();
    // The text of the key's element: null when the key, its element or the
    // element's text is missing. Fills buffer.
    static const char* getValueForKey(const char* pKey, std::string& buffer);
};

}  // namespace sg
