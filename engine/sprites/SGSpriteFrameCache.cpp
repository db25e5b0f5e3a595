/*
 * Turns sprite sheets, each a property list naming the frames on one texture page, into sprite
 * frames that can be looked up by name or alias. A sheet is located, its list read, its page
 * fetched from the texture cache, and its frames are then registered under their names. Preloading
 * moves the reading of lists to another thread and starts page decodes early; the results wait in
 * a map keyed by full path until the sheet is added. Deferred sheets are only remembered by name,
 * and get added when another sheet is added the ordinary way or a lookup misses.
 */
#include "sprites/SGSpriteFrameCache.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <set>
#include <system_error>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGGeometry.h"
#include "base/SGMacros.h"
#include "base/SGString.h"
#include "director/SGLog.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSpriteFrame.h"
#include "support/SGFileUtils.h"

namespace sg {

namespace {

// Holds the one owned reference. Purging sets it back to null, so the next request builds a new,
// empty cache.
SGSpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// Null both when the key is absent and when its value is something other than a dictionary, so
// callers need a single check.
SGDictionary* dictionaryForKey(SGDictionary* dictionary, const char* key)
{
    return dynamic_cast<SGDictionary*>(dictionary->objectForKey(key));
}

// The reference points into the string object that valueForKey returned, so it is meant to be used
// at once and not kept.
const std::string& textForKey(SGDictionary* dictionary, const char* key)
{
    return dictionary->valueForKey(key)->getString();
}

// The frame of one sheet entry, in the entry's format; pixel values all.
struct FrameGeometry {
    // The size is that of the upright picture, even for a rotated frame; only the origin can be
    // taken as the place in the page without looking at the rotated flag.
    SGRect rect;
    bool rotated = false;
    SGPoint offset;
    SGSize untrimmedSize;
};

// The formats differ in key names and in how values are written: format 0 has one number per key,
// the others pack points, sizes and rects into strings. Callers reject formats outside 0 to 3
// first, so the last branch means format 3.
FrameGeometry readFrameGeometry(SGDictionary* frame, int format)
{
    FrameGeometry geometry;
    if (format == 0) {
        geometry.rect = SGRect(frame->valueForKey("x")->floatValue(), frame->valueForKey("y")->floatValue(),
                               frame->valueForKey("width")->floatValue(), frame->valueForKey("height")->floatValue());
        geometry.offset = SGPoint(frame->valueForKey("offsetX")->floatValue(),
                                  frame->valueForKey("offsetY")->floatValue());
        // Some packers write negative original sizes.
        const int width = std::abs(frame->valueForKey("originalWidth")->intValue());
        const int height = std::abs(frame->valueForKey("originalHeight")->intValue());
        geometry.untrimmedSize = SGSize(static_cast<float>(width), static_cast<float>(height));
    } else if (format == 1 || format == 2) {
        geometry.rect = SGRectFromString(textForKey(frame, "frame"));
        // Format 1 ignores the key, and its frames stay unrotated.
        geometry.rotated = format == 2 && frame->valueForKey("rotated")->boolValue();
        geometry.offset = SGPointFromString(textForKey(frame, "offset"));
        geometry.untrimmedSize = SGSizeFromString(textForKey(frame, "sourceSize"));
    } else {
        // Only the origin is used from this rect; the size comes from the separate sprite size.
        const SGRect textureRect = SGRectFromString(textForKey(frame, "textureRect"));
        const SGSize spriteSize = SGSizeFromString(textForKey(frame, "spriteSize"));
        geometry.rect = SGRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
        geometry.rotated = frame->valueForKey("textureRotated")->boolValue();
        geometry.offset = SGPointFromString(textForKey(frame, "spriteOffset"));
        geometry.untrimmedSize = SGSizeFromString(textForKey(frame, "spriteSourceSize"));
    }
    return geometry;
}

// "sheets/initial.plist" -> "sheets/initial.png". A name without an
// extension in its last component gets ".png" appended.
std::string derivedTexturePath(const std::string& plistName)
{
    const size_t dot = plistName.rfind('.');
    const size_t slash = plistName.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/sheet" becomes "a.b/sheet.png", not
    // "a.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return plistName + ".png";
    }
    return plistName.substr(0, dot) + ".png";
}

// The rectangles of the page the sheet's frames are drawn from, in pixels;
// none for a sheet of a format the cache skips.
std::vector<SGRect> pageRegions(SGDictionary* dictionary)
{
    std::vector<SGRect> regions;
    SGDictionary* metadata = dictionaryForKey(dictionary, "metadata");
    SGDictionary* frames = dictionaryForKey(dictionary, "frames");
    // A sheet without metadata is read as format 0.
    const int format = metadata != nullptr ? metadata->valueForKey("format")->intValue() : 0;
    if (frames == nullptr || format < 0 || format > 3) {
        return regions;
    }
    SGDICT_FOREACH(frames, element)
    {
        if (auto* frame = dynamic_cast<SGDictionary*>(element->getObject())) {
            // A rotated frame of 30 by 50 at (10, 20) covers 50 by 30 pixels there, so width and
            // height change places.
            const FrameGeometry geometry = readFrameGeometry(frame, format);
            // A rotated frame lies on its side in the page.
            regions.push_back(geometry.rotated ? SGRect(geometry.rect.origin.x, geometry.rect.origin.y,
                                                        geometry.rect.size.height, geometry.rect.size.width)
                                               : geometry.rect);
        }
    }
    return regions;
}

}  // namespace

SGSpriteFrameCache* SGSpriteFrameCache::sharedSpriteFrameCache()
{
    if (s_sharedSpriteFrameCache == nullptr) {
        s_sharedSpriteFrameCache = new SGSpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void SGSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    SG_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache);
}

SGSpriteFrameCache::~SGSpriteFrameCache()
{
    // Comes first because it also waits for a read still running on the other thread.
    releasePreloaded();
    SG_SAFE_RELEASE(m_spriteFrames);
    SG_SAFE_RELEASE(m_spriteFramesAliases);
}

bool SGSpriteFrameCache::init()
{
    SG_SAFE_RELEASE(m_spriteFrames);
    SG_SAFE_RELEASE(m_spriteFramesAliases);
    m_spriteFrames = new SGDictionary();
    m_spriteFramesAliases = new SGDictionary();
    m_loadedFileNames.clear();
    releasePreloaded();
    return true;
}

void SGSpriteFrameCache::addSpriteFramesWithDictionary(SGDictionary* dictionary, SGTexture2D* texture)
{
    if (dictionary == nullptr) {
        return;
    }
    // Sheets put off earlier are added first. As addFrames keeps the first frame of a name, they
    // win over this dictionary when both define it.
    addDeferredSpriteFrames();
    addFrames(dictionary, texture);
}

void SGSpriteFrameCache::addFrames(SGDictionary* dictionary, SGTexture2D* texture)
{
    SGDictionary* metadata = dictionaryForKey(dictionary, "metadata");
    SGDictionary* frames = dictionaryForKey(dictionary, "frames");
    const int format = metadata != nullptr ? metadata->valueForKey("format")->intValue() : 0;
    if (frames == nullptr) {
        return;
    }
    if (format < 0 || format > 3) {
        SGLog("SGSpriteFrameCache: sheet format %d is not supported; its frames are skipped", format);
        return;
    }

    SGDICT_FOREACH(frames, element)
    {
        const std::string& name = element->getKey();
        // The first sheet to define a name keeps it. The later entry is skipped whole, its aliases
        // included.
        if (m_spriteFrames->objectForKey(name) != nullptr) {
            continue;
        }
        auto* frameDict = dynamic_cast<SGDictionary*>(element->getObject());
        if (frameDict == nullptr) {
            SGLog("SGSpriteFrameCache: frame \"%s\" is not a dictionary; skipped", name.c_str());
            continue;
        }
        const FrameGeometry geometry = readFrameGeometry(frameDict, format);
        auto* frame = new SGSpriteFrame();
        frame->initWithTexture(texture, geometry.rect, geometry.rotated, geometry.offset, geometry.untrimmedSize);

        if (format == 3) {
            if (auto* aliases = dynamic_cast<SGArray*>(frameDict->objectForKey("aliases"))) {
                // One string object serves all aliases of the frame; the local reference is given
                // up after the loop.
                auto* frameName = new SGString(name);
                for (unsigned int i = 0; i < aliases->count(); ++i) {
                    if (auto* alias = dynamic_cast<SGString*>(aliases->objectAtIndex(i))) {
                        m_spriteFramesAliases->setObject(frameName, alias->getString());
                    }
                }
                frameName->release();
            }
        }

        m_spriteFrames->setObject(frame, name);
        frame->release();
    }
}

// Also runs on the reading thread, so it works from its arguments alone and touches none of the
// cache's members. The caller gets an owned reference to the dictionary, which addReadSheet or
// releasePreloaded later gives up. A null dictionary means the list could not be read.
SGSpriteFrameCache::SheetFile SGSpriteFrameCache::readSheetFile(const std::string& plistName,
                                                                 const std::string& fullPath)
{
    SheetFile sheet;
    sheet.dictionary = SGDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (sheet.dictionary == nullptr) {
        return sheet;
    }
    // Looked up without valueForKey, which makes an autoreleased string for
    // a key that is not there.
    SGDictionary* metadata = dictionaryForKey(sheet.dictionary, "metadata");
    const auto* textureName =
        metadata != nullptr ? dynamic_cast<SGString*>(metadata->objectForKey("textureFileName")) : nullptr;
    // An empty texture name counts as none, and the page is then derived from the list's own name.
    if (textureName != nullptr && !textureName->getString().empty()) {
        sheet.texturePath =
            SGFileUtils::sharedFileUtils()->pathBesideFile(textureName->getCString(), plistName.c_str());
    } else {
        sheet.texturePath = derivedTexturePath(plistName);
    }
    return sheet;
}

// Consumes the sheet: the dictionary is released and set to null whether or not the page could be
// loaded.
void SGSpriteFrameCache::addReadSheet(const char* plistName, SheetFile& sheet, bool regionsOnly)
{
    if (sheet.dictionary == nullptr) {
        // Not recorded as loaded: a later call may find the file.
        SGLog("SGSpriteFrameCache: cannot read sprite sheet \"%s\"", plistName);
        return;
    }
    SGTextureCache* textures = SGTextureCache::sharedTextureCache();
    const char* page = sheet.texturePath.c_str();
    // With regionsOnly the texture cache is also told which rectangles the frames use; otherwise
    // it gets just the path.
    SGTexture2D* texture = regionsOnly ? textures->addImageUploadingOnly(page, pageRegions(sheet.dictionary))
                                       : textures->addImage(page);
    // Without a page no frames are made and the name is not recorded, so a later call tries the
    // sheet again.
    if (texture != nullptr) {
        addFrames(sheet.dictionary, texture);
        m_loadedFileNames.insert(plistName);
    }
    sheet.dictionary->release();
    sheet.dictionary = nullptr;
}

SGSpriteFrameCache::SheetFile SGSpriteFrameCache::takeSheetFile(const char* plistName)
{
    // Collects a running read first, so that a list already on its way is taken from the map and
    // not read a second time.
    finishPreloading();
    const std::string fullPath = SGFileUtils::sharedFileUtils()->fullPathForFilename(plistName);
    if (auto preloaded = m_preloaded.find(fullPath); preloaded != m_preloaded.end()) {
        // The copy takes over the dictionary reference, and erasing the entry keeps
        // releasePreloaded from releasing it again.
        SheetFile sheet = preloaded->second;
        m_preloaded.erase(preloaded);
        return sheet;
    }
    return readSheetFile(plistName, fullPath);
}

void SGSpriteFrameCache::addSpriteFramesWithFile(const char* plistName)
{
    if (plistName == nullptr || m_loadedFileNames.count(plistName) != 0) {
        return;
    }
    addDeferredSpriteFrames();
    // Checked a second time because this sheet may have been among the deferred ones just added.
    if (m_loadedFileNames.count(plistName) != 0) {
        return;
    }
    SheetFile sheet = takeSheetFile(plistName);
    addReadSheet(plistName, sheet);
}

void SGSpriteFrameCache::addSpriteFramesUploadingOnlyTheirs(const char* plistName)
{
    if (plistName == nullptr || m_loadedFileNames.count(plistName) != 0) {
        return;
    }
    // Unlike addSpriteFramesWithFile, this leaves the deferred sheets waiting.
    SheetFile sheet = takeSheetFile(plistName);
    addReadSheet(plistName, sheet, true);
}

// Resolves every path on the calling thread, starts decoding the likely pages, then hands the
// lists to a background thread. The results are picked up by finishPreloading, which runs at the
// next preload or when a sheet is taken.
void SGSpriteFrameCache::preloadSpriteFramesWithFiles(const std::vector<std::string>& plistNames)
{
    // Lists still being read from an earlier call are kept first.
    finishPreloading();
    SGFileUtils* fileUtils = SGFileUtils::sharedFileUtils();
    SGTextureCache* textures = SGTextureCache::sharedTextureCache();
    std::vector<SheetToRead> toRead;
    for (const std::string& name : plistNames) {
        std::string fullPath = fileUtils->fullPathForFilename(name);
        // Compared by full path, so two names leading to the same file cause one read.
        const auto asked = [&](const SheetToRead& sheet) { return sheet.fullPath == fullPath; };
        if (m_loadedFileNames.count(name) != 0 || m_preloaded.count(fullPath) != 0 ||
            std::any_of(toRead.begin(), toRead.end(), asked)) {
            continue;
        }
        if (!fileUtils->isAbsolutePath(fullPath)) {
            // A name the file utilities could not place: its lookup is this
            // thread's alone. A list that cannot be read is kept as such:
            // addSpriteFramesWithFile logs it then, as it would have read it.
            SheetFile sheet = readSheetFile(name, fullPath);
            if (sheet.dictionary != nullptr) {
                textures->preloadImages({sheet.texturePath});
            }
            m_preloaded.emplace(std::move(fullPath), std::move(sheet));
            continue;
        }
        // The page is guessed from the list's name so that its decode (or,
        // for a plain texture, the heap's preparation) starts before the list
        // is read: the PNG of that name, else the plain texture; a guess
        // that names no file starts nothing.
        std::string guess = fileUtils->fullPathForFilename(derivedTexturePath(name));
        if (!fileUtils->isAbsolutePath(guess)) {
            std::string plain = derivedTexturePath(name);
            // The derived path ends in ".png" in every case, so its last four characters can be
            // swapped: "sheets/initial.png" becomes "sheets/initial.pvr".
            plain.replace(plain.size() - 4, 4, ".pvr");
            guess = fileUtils->fullPathForFilename(plain);
        }
        const std::vector<std::string> started =
            fileUtils->isAbsolutePath(guess) ? textures->preloadImages({guess}) : std::vector<std::string>{};
        // The path of the started decode is kept, so that finishPreloading can drop it if the
        // guess proves wrong. It is empty when nothing was started.
        toRead.push_back(SheetToRead{name, std::move(fullPath), started.empty() ? std::string() : started.front()});
    }
    if (toRead.empty()) {
        return;
    }
    // Kept in the same order as the lists are read, because collectReadLists pairs requests and
    // results by position.
    m_reading = toRead;
    // The lambda captures its own copy of the requests, so the reading thread does not share
    // m_reading with this one.
    const auto readAll = [toRead] {
        std::vector<SheetFile> sheets;
        sheets.reserve(toRead.size());
        for (const SheetToRead& sheet : toRead) {
            sheets.push_back(readSheetFile(sheet.name, sheet.fullPath));
        }
        return sheets;
    };
    try {
        // The async policy forces a real thread; a deferred one would put off the reading until
        // the result is asked for. If no thread can be started, it throws std::system_error.
        m_readingDone = std::async(std::launch::async, readAll);
    } catch (const std::system_error&) {
        // No thread to spare: the lists are read here.
        std::promise<std::vector<SheetFile>> read;
        // A promise that is already fulfilled gives a ready future, so the collecting code needs
        // no second path.
        read.set_value(readAll());
        m_readingDone = read.get_future();
    }
}

std::vector<SGSpriteFrameCache::SheetToRead> SGSpriteFrameCache::collectReadLists()
{
    // A future is valid only until its result is taken, so calling this again without a new read
    // returns an empty list.
    if (!m_readingDone.valid()) {
        return {};
    }
    // Blocks until the reading thread is done.
    std::vector<SheetFile> sheets = m_readingDone.get();
    std::vector<SheetToRead> asked = std::move(m_reading);
    m_reading.clear();
    for (size_t i = 0; i < sheets.size() && i < asked.size(); ++i) {
        m_preloaded.emplace(asked[i].fullPath, std::move(sheets[i]));
    }
    return asked;
}

// Corrects the guesses made before the lists were read. If "initial.png" was started for a list
// that names "atlas.png", the first is forgotten and the second is started.
void SGSpriteFrameCache::finishPreloading()
{
    const std::vector<SheetToRead> asked = collectReadLists();
    if (asked.empty()) {
        return;
    }
    SGFileUtils* fileUtils = SGFileUtils::sharedFileUtils();
    SGTextureCache* textures = SGTextureCache::sharedTextureCache();
    // The textures the lists name; a decode started for any other file
    // would only make a texture nobody asked for.
    std::set<std::string> named;
    // The names of all lists are gathered before anything is forgotten, since a page guessed for
    // one list may be the one another list names.
    for (const SheetToRead& sheet : asked) {
        // The entry is sure to exist, because collectReadLists has just stored a result for each
        // request it returns.
        const SheetFile& read = m_preloaded.at(sheet.fullPath);
        if (read.dictionary != nullptr) {
            named.insert(fileUtils->fullPathForFilename(read.texturePath));
        }
    }
    for (const SheetToRead& sheet : asked) {
        if (!sheet.startedTexture.empty() && named.count(sheet.startedTexture) == 0) {
            textures->forgetPreloadedImage(sheet.startedTexture);
        }
    }
    // Started now, still ahead of addSpriteFramesWithFile (nothing when
    // already started or cached).
    for (const SheetToRead& sheet : asked) {
        const SheetFile& read = m_preloaded.at(sheet.fullPath);
        if (read.dictionary != nullptr) {
            textures->preloadImages({read.texturePath});
        }
    }
}

void SGSpriteFrameCache::releasePreloaded()
{
    // Lists still being read are waited for: their dictionaries go too.
    collectReadLists();
    // Sheets that were preloaded but never added still own their dictionaries, so those references
    // are given up here.
    for (auto& [path, sheet] : m_preloaded) {
        if (sheet.dictionary != nullptr) {
            sheet.dictionary->release();
        }
    }
    m_preloaded.clear();
}

void SGSpriteFrameCache::deferSpriteFramesWithFiles(const std::vector<std::string>& plistNames)
{
    for (const std::string& name : plistNames) {
        // Nothing is read here. Names already loaded or already waiting are skipped, and the rest
        // keep the order in which they were first given.
        if (m_loadedFileNames.count(name) == 0 &&
            std::find(m_deferred.begin(), m_deferred.end(), name) == m_deferred.end()) {
            m_deferred.push_back(name);
        }
    }
}

void SGSpriteFrameCache::addDeferredSpriteFrames()
{
    // Taken first: adding a sheet comes back here.
    const std::vector<std::string> deferred = std::move(m_deferred);
    // The list has to be empty before the loop, since each addSpriteFramesWithFile call asks for
    // the deferred sheets again and must find none.
    m_deferred.clear();
    for (const std::string& name : deferred) {
        addSpriteFramesWithFile(name.c_str());
    }
}

// Tries the frames first, then the frames again with the deferred sheets added, and the aliases
// last. A frame's own name therefore wins over an equal alias, even when its sheet was put off.
SGSpriteFrame* SGSpriteFrameCache::spriteFrameByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    auto* frame = dynamic_cast<SGSpriteFrame*>(m_spriteFrames->objectForKey(name));
    if (frame == nullptr && !m_deferred.empty()) {
        // A name no sheet added so far holds may be one of those put off:
        // they come before any alias.
        addDeferredSpriteFrames();
        frame = dynamic_cast<SGSpriteFrame*>(m_spriteFrames->objectForKey(name));
    }
    if (frame != nullptr) {
        return frame;
    }
    if (auto* frameName = dynamic_cast<SGString*>(m_spriteFramesAliases->objectForKey(name))) {
        // An alias stores the frame's name and not the frame, so a second lookup is needed; it
        // gives null when no frame of that name is held.
        return dynamic_cast<SGSpriteFrame*>(m_spriteFrames->objectForKey(frameName->getString()));
    }
    return nullptr;
}

// Answers for frame names only; aliases are not consulted. Asking for an unknown name loads the
// deferred sheets, so this query can add frames to the cache.
bool SGSpriteFrameCache::hasSpriteFrame(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    if (m_spriteFrames->objectForKey(name) == nullptr) {
        addDeferredSpriteFrames();
    }
    return m_spriteFrames->objectForKey(name) != nullptr;
}

}  // namespace sg
