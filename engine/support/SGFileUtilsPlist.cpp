// Property-list reading and writing of the file utilities, and the factories
// of the base containers that read files.
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGString.h"
#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGDictMaker.h"
#include "support/SGFileUtils.h"

namespace sg {

namespace {

// Passed below as an element name, because the plist header is put into the document as a node of
// its own between the declaration and the root.
constexpr const char* kPlistDoctype =
    "!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"";

// Declared ahead because the dictionary and array functions call it for what they hold, while it
// calls them back for nested containers.
tinyxml2::XMLElement* generateElementForObject(SGObject* object, tinyxml2::XMLDocument& doc);

// Writes entries in the order the dictionary yields them, each key followed by its value. Nested
// containers recurse, so a dictionary reachable from itself would never finish. The elements
// belong to doc, which must outlive the result.
tinyxml2::XMLElement* generateElementForDict(SGDictionary* dict, tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLElement* element = doc.NewElement("dict");
    SGDICT_FOREACH(dict, entry)
    {
        tinyxml2::XMLElement* key = doc.NewElement("key");
        // The key kind is asked of the dictionary, not of the entry, and decides which getter
        // applies; the integer key 7 becomes the text "7".
        if (dict->getKeyKind() == SGDictionary::kSGDictInt) {
            key->SetText(entry->getIntKey());
        } else {
            key->SetText(entry->getStrKey());
        }
        element->InsertEndChild(key);
        // A value of a kind a property list cannot hold writes nothing; its
        // key then stands alone, as readers expect.
        if (tinyxml2::XMLElement* value = generateElementForObject(entry->getObject(), doc)) {
            element->InsertEndChild(value);
        }
    }
    return element;
}

// Items carry no index in the output, their order alone gives their place. An item that yields no
// element is passed over, so those after it move up by one.
tinyxml2::XMLElement* generateElementForArray(SGArray* array, tinyxml2::XMLDocument& doc)
{
    tinyxml2::XMLElement* element = doc.NewElement("array");
    for (unsigned int i = 0; i < array->count(); ++i) {
        SGObject* item = array->objectAtIndex(i);
        // A null item ends the list rather than being skipped.
        if (item == nullptr) {
            break;
        }
        if (tinyxml2::XMLElement* value = generateElementForObject(item, doc)) {
            element->InsertEndChild(value);
        }
    }
    return element;
}

// Chooses the element by the object's run-time type. Null, or an object of none of the three
// kinds, gives null, which the callers test before inserting.
tinyxml2::XMLElement* generateElementForObject(SGObject* object, tinyxml2::XMLDocument& doc)
{
    if (auto* str = dynamic_cast<SGString*>(object)) {
        tinyxml2::XMLElement* element = doc.NewElement("string");
        element->SetText(str->getCString());
        return element;
    }
    if (auto* array = dynamic_cast<SGArray*>(object)) {
        return generateElementForArray(array, doc);
    }
    if (auto* dict = dynamic_cast<SGDictionary*>(object)) {
        return generateElementForDict(dict, doc);
    }
    return nullptr;
}

}  // namespace

// The result carries a reference the caller must give up; createWithContentsOfFile does so by
// autoreleasing it. A failed read is logged and returned as null.
SGDictionary* SGFileUtils::createCCDictionaryWithContentsOfFile(const std::string& filename)
{
    const std::string fullPath = fullPathForFilename(filename);
    SGDictMaker maker;
    SGDictionary* dict = maker.dictionaryWithContentsOfFile(fullPath.c_str());
    if (dict == nullptr) {
        SGLog("SGFileUtils: no dictionary read from %s", fullPath.c_str());
    }
    return dict;
}

SGArray* SGFileUtils::createCCArrayWithContentsOfFile(const std::string& filename)
{
    const std::string fullPath = fullPathForFilename(filename);
    SGDictMaker maker;
    SGArray* array = maker.arrayWithContentsOfFile(fullPath.c_str());
    if (array == nullptr) {
        SGLog("SGFileUtils: no array read from %s", fullPath.c_str());
    }
    return array;
}

// Builds the whole text in memory first, so a null dictionary or an empty path returns false with
// nothing written.
bool SGFileUtils::writeToFile(SGDictionary* dict, const std::string& fullPath)
{
    if (dict == nullptr || fullPath.empty()) {
        return false;
    }
    // True makes characters such as the ampersand go out as entities; written raw, one inside a
    // string would break the XML.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    doc.InsertEndChild(doc.NewDeclaration());  // version 1.0, UTF-8
    doc.InsertEndChild(doc.NewElement(kPlistDoctype));
    tinyxml2::XMLElement* plist = doc.NewElement("plist");
    plist->SetAttribute("version", "1.0");
    plist->InsertEndChild(generateElementForDict(dict, doc));
    doc.InsertEndChild(plist);

    tinyxml2::XMLPrinter printer;  // indented
    doc.Print(&printer);
    // CStrSize counts the terminating zero, which is not part of the file.
    const size_t length = printer.CStrSize() > 0 ? static_cast<size_t>(printer.CStrSize()) - 1 : 0;
    // The text belongs to the printer, which has to stay alive until this call returns.
    return sgWriteFileAtomically(fullPath, printer.CStr(), length);
}

// Does not autorelease the result: the caller holds the reference and must release it.
SGDictionary* SGDictionary::createWithContentsOfFileThreadSafe(const char* pFileName)
{
    if (pFileName == nullptr) {
        return nullptr;
    }
    return SGFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName);
}

SGDictionary* SGDictionary::createWithContentsOfFile(const char* pFileName)
{
    SGDictionary* dict = createWithContentsOfFileThreadSafe(pFileName);
    if (dict != nullptr) {
        dict->autorelease();
    }
    return dict;
}

SGString* SGString::createWithContentsOfFile(const char* pszFileName)
{
    if (pszFileName == nullptr) {
        return nullptr;
    }
    unsigned long size = 0;
    // The buffer is freed with delete[] when this function returns. The test below refuses a null
    // buffer only; a buffer with size 0 still goes on to createWithData.
    std::unique_ptr<unsigned char[]> data(SGFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size));
    if (!data) {
        return nullptr;
    }
    return SGString::createWithData(data.get(), size);
}

}  // namespace sg
