#include "director/SGUserDefault.h"

#include <sys/stat.h>

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace sg {

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootName = "userDefaultRoot";
// Far more than the few dozen short values the program keeps: a larger file
// is no settings file of ours, and parsing it at every read would hold the
// program up for minutes.
constexpr off_t kLargestSettingsFile = 1 << 20;

std::string s_filePath;
bool s_filePathInitialised = false;
std::unique_ptr<SGUserDefault> s_sharedUserDefault;
std::string s_storeFailure;


// Something at the name, a link to nothing included: never made over.
bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Keys become element names; anything else would write a file that no
// longer parses and so take every other option with it.
bool isValidElementName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    for (const char* p = name; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const bool nameStart = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
        const bool nameChar = nameStart || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (p == name ? !nameStart : !nameChar) {
            return false;
        }
    }
    return true;
}

// The settings root: the document's only top-level element, and named as
// ours. Any other document is not a settings file.
tinyxml2::XMLElement* settingsRoot(tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (root == nullptr || std::strcmp(root->Name(), kRootName) != 0 || root->NextSiblingElement() != nullptr) {
        return nullptr;
    }
    return root;
}

// Whether the text, read back as the next read would, is a settings file
// holding the value under the key.
bool readsBack(const char* text, size_t length, const char* key, const char* value)
{
    tinyxml2::XMLDocument doc{true, tinyxml2::PRESERVE_WHITESPACE};
    if (doc.Parse(text, length) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    const tinyxml2::XMLElement* root = settingsRoot(doc);
    const tinyxml2::XMLElement* node = root != nullptr ? root->FirstChildElement(key) : nullptr;
    if (node == nullptr) {
        return false;
    }
    const tinyxml2::XMLNode* child = node->FirstChild();
    return child != nullptr && child->ToText() != nullptr && std::strcmp(child->Value(), value) == 0;
}

std::string printDocument(const tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLPrinter printer;  // indented
    doc.Print(&printer);
    const size_t length = printer.CStrSize() > 0 ? static_cast<size_t>(printer.CStrSize()) - 1 : 0;
    return std::string(printer.CStr(), length);
}

bool saveDocument(const tinyxml2::XMLDocument& doc, const std::string& path, int* systemError)
{
    const std::string text = printDocument(doc);
    return sgWriteFileAtomically(path, text.data(), text.size(), systemError);
}

// The settings file read and parsed afresh.
struct SettingsDocument {
    tinyxml2::XMLDocument doc{true, tinyxml2::PRESERVE_WHITESPACE};
    bool readable = false;  // the file could be read at all
    bool parsed = false;    // ... and is well-formed
    tinyxml2::XMLElement* root = nullptr;
    std::string standing;   // what stands at its name, when not a file

    explicit SettingsDocument(const std::string& path)
    {
        // A link is not followed: the settings would come from a file
        // elsewhere, or, a device, never end.
        standing = sgNotAFileAtName(path);
        if (!standing.empty()) {
            return;
        }
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kLargestSettingsFile) {
            // Read as damaged: the defaults hold and the next setting stored
            // moves it aside.
            readable = true;
            return;
        }
        unsigned long size = 0;
        std::unique_ptr<unsigned char[]> data(
            SGFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size));
        if (!data) {
            return;
        }
        readable = true;
        parsed = doc.Parse(reinterpret_cast<const char*>(data.get()), size) == tinyxml2::XML_SUCCESS;
        if (parsed) {
            root = settingsRoot(doc);
        }
    }

    // First child element of the root with exactly this name.
    tinyxml2::XMLElement* nodeForKey(const char* key) const
    {
        return root != nullptr ? root->FirstChildElement(key) : nullptr;
    }
};

}  // namespace

void SGUserDefault::initXMLFilePath()
{
    if (!s_filePathInitialised) {
        s_filePath = SGFileUtils::sharedFileUtils()->getWritablePath() + kFileName;
        s_filePathInitialised = true;
    }
}

const std::string& SGUserDefault::getXMLFilePath()
{
    initXMLFilePath();
    return s_filePath;
}

bool SGUserDefault::isXMLFileExist()
{
    return fileExists(getXMLFilePath());
}

std::string SGUserDefault::standingInPlace()
{
    return sgNotAFileAtName(getXMLFilePath());
}

bool SGUserDefault::createXMLFile()
{
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    doc.InsertEndChild(doc.NewElement(kRootName));
    int error = 0;
    if (!saveDocument(doc, s_filePath, &error)) {
        s_storeFailure = sgSystemReason(error);
        return false;
    }
    return true;
}

SGUserDefault* SGUserDefault::sharedUserDefault()
{
    initXMLFilePath();
    // An existing file that merely cannot be read is kept, never replaced.
    if (!fileExists(s_filePath) && !createXMLFile()) {
        SGLog("SGUserDefault: cannot create %s: %s", s_filePath.c_str(), s_storeFailure.c_str());
        return nullptr;
    }
    if (!s_sharedUserDefault) {
        s_sharedUserDefault.reset(new SGUserDefault());
    }
    return s_sharedUserDefault.get();
}

bool SGUserDefault::hasSharedUserDefault()
{
    return s_sharedUserDefault != nullptr;
}

const std::string& SGUserDefault::lastStoreFailure()
{
    return s_storeFailure;
}

void SGUserDefault::purgeSharedUserDefault()
{
    s_sharedUserDefault.reset();
}

const char* SGUserDefault::getValueForKey(const char* pKey, std::string& buffer)
{
    if (pKey == nullptr || sharedUserDefault() == nullptr) {
        return nullptr;
    }
    SettingsDocument settings(s_filePath);
    const tinyxml2::XMLElement* node = settings.nodeForKey(pKey);
    if (node == nullptr || node->FirstChild() == nullptr) {
        return nullptr;
    }
    buffer = node->FirstChild()->Value();
    return buffer.c_str();
}

bool SGUserDefault::getBoolForKey(const char* pKey)
{
    return getBoolForKey(pKey, false);
}

bool SGUserDefault::getBoolForKey(const char* pKey, bool defaultValue)
{
    std::string buffer;
    const char* value = getValueForKey(pKey, buffer);
    return value != nullptr ? std::strcmp(value, "true") == 0 : defaultValue;
}

int SGUserDefault::getIntegerForKey(const char* pKey)
{
    return getIntegerForKey(pKey, 0);
}

int SGUserDefault::getIntegerForKey(const char* pKey, int defaultValue)
{
    std::string buffer;
    const char* value = getValueForKey(pKey, buffer);
    if (value == nullptr) {
        return defaultValue;
    }
    // A number beyond an int's range reads as the nearest one it holds.
    const long long number = std::strtoll(value, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

std::string SGUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue)
{
    std::string buffer;
    const char* value = getValueForKey(pKey, buffer);
    return value != nullptr ? std::string(value) : defaultValue;
}

bool SGUserDefault::setBoolForKey(const char* pKey, bool value)
{
    return setValueForKey(pKey, value ? "true" : "false");
}

bool SGUserDefault::setIntegerForKey(const char* pKey, int value)
{
    char text[50];
    std::snprintf(text, sizeof text, "%d", value);
    return setValueForKey(pKey, text);
}

bool SGUserDefault::setValueForKey(const char* pKey, const char* pValue)
{
    // A refusal is told with its own reason, never an earlier setter's.
    s_storeFailure.clear();
    if (pKey == nullptr || pValue == nullptr) {
        s_storeFailure = "no key or no value was given";
        return false;
    }
    if (!isValidElementName(pKey)) {
        SGLog("SGUserDefault: \"%s\" cannot be a settings key", pKey);
        s_storeFailure = std::string("\"") + pKey + "\" cannot be a settings key";
        return false;
    }
    if (sharedUserDefault() == nullptr) {
        // It has just said why the file could not be made.
        return false;
    }
    SettingsDocument settings(s_filePath);
    if (!settings.readable) {
        SGLog("SGUserDefault: cannot read %s; %s not stored", s_filePath.c_str(), pKey);
        s_storeFailure = settings.standing.empty() ? std::string("the file cannot be read")
                                                   : "it is " + settings.standing +
                                                         ", put where the game keeps a file of its own: take it away";
        return false;
    }
    const bool damaged = settings.root == nullptr;
    if (damaged) {
        // A damaged file would otherwise keep every later setting from being
        // stored: a fresh one is started (the old one is kept aside below).
        settings.doc.Clear();
        settings.doc.InsertEndChild(settings.doc.NewDeclaration());
        settings.root = settings.doc.NewElement(kRootName);
        settings.doc.InsertEndChild(settings.root);
    }

    tinyxml2::XMLElement* node = settings.nodeForKey(pKey);
    if (!damaged && node != nullptr && node->FirstChild() != nullptr &&
        std::strcmp(node->FirstChild()->Value(), pValue) == 0) {
        // Already stored as asked: the file is left alone (every write
        // waits for the disk).
        s_storeFailure.clear();
        return true;
    }
    if (node != nullptr) {
        if (tinyxml2::XMLNode* child = node->FirstChild()) {
            child->SetValue(pValue);
        } else {
            node->InsertEndChild(settings.doc.NewText(pValue));
        }
    } else {
        node = settings.doc.NewElement(pKey);
        node->InsertEndChild(settings.doc.NewText(pValue));
        settings.root->InsertEndChild(node);
    }

    // Read back before anything replaces the file: a value that does not
    // survive the trip would be lost at the next write without a word.
    const std::string text = printDocument(settings.doc);
    if (!readsBack(text.data(), text.size(), pKey, pValue)) {
        SGLog("SGUserDefault: %s would not read back as stored; %s kept as it was", pKey, s_filePath.c_str());
        s_storeFailure = "the value would not read back as stored";
        return false;
    }
    if (damaged) {
        // Earlier damaged copies stay: each may be the only record of some setting.
        std::string notKept;
        const std::string aside = sgKeepDamagedCopy(s_filePath, &notKept);
        if (aside.empty()) {
            SGLog("SGUserDefault: cannot move %s aside; %s not stored", s_filePath.c_str(), pKey);
            s_storeFailure = "the file is damaged and cannot be moved aside (" + notKept + ")";
            return false;
        }
        SGLog("SGUserDefault: %s is damaged; kept as %s and started anew", s_filePath.c_str(), aside.c_str());
    }
    int error = 0;
    if (!sgWriteFileAtomically(s_filePath, text.data(), text.size(), &error)) {
        SGLog("SGUserDefault: %s not stored", pKey);
        s_storeFailure = sgSystemReason(error);
        return false;
    }
    s_storeFailure.clear();
    return true;
}

}  // namespace sg
