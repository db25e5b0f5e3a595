#pragma once

#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/SGObject.h"

namespace sg {

class SGDictionary;
class SGSpriteFrame;
class SGTexture2D;

// The process-wide registry of sprite frames by name, filled from sprite
// sheet property lists (formats 0 to 3). A name keeps the frame of the first
// sheet that defined it; frames live until the cache is purged. Sheets may
// be put off (deferSpriteFramesWithFiles): their frames are added, in the
// order given, before the first look-up they might answer and before any
// other sheet, so every look-up answers as if they had been added at once.
// A list of some of a sheet's frames, where they lie on the sheet's own page,
// may come first (addSpriteFramesUploadingOnlyTheirs): the page's texture is
// made with only those frames' pixels uploaded, and the rest follows into the
// same texture when the sheet itself is added, its frames of those names
// being the same frames.
class SGSpriteFrameCache : public SGObject {
public:
    static SGSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    SGSpriteFrameCache() = default;
    ~SGSpriteFrameCache() override;
    SGSpriteFrameCache(const SGSpriteFrameCache&) = delete;
    SGSpriteFrameCache& operator=(const SGSpriteFrameCache&) = delete;

    bool init();

    // Reads a sheet once per cache. A sheet whose texture cannot be loaded
    // (or whose file cannot be read) adds nothing and is tried again later.
    void addSpriteFramesWithFile(const char* plistName);
    // Starts on sheets ahead of addSpriteFramesWithFile, with or without a
    // GL context, while this thread goes on: the lists are read on a worker
    // thread, and each texture decodes on a worker of its own
    // (SGTextureCache::preloadImages), side by side. The texture a list
    // names is known once the list is read; the one named as the list is
    // ("sheets/a.plist": "sheets/a.png") starts at once. addSpriteFramesWithFile
    // of each then adds the frames it alone would add, in the order of those
    // calls. (A list whose full path is not absolute is read here.)
    void preloadSpriteFramesWithFiles(const std::vector<std::string>& plistNames);
    // Waits for the lists being read, starts the decode of each texture a
    // list names that was not started yet, and forgets the decodes started
    // for textures no list named (nor made of them). Every use of the read
    // lists calls it; before SGTextureCache::addPreloadedImages, the game
    // calls it itself.
    void finishPreloading();
    // Adds the frames of an already read sheet, all on the one texture.
    void addSpriteFramesWithDictionary(SGDictionary* dictionary, SGTexture2D* texture);
    // Adds the frames of a list as addSpriteFramesWithFile does, its page's
    // texture made with only their rectangles uploaded when the page is a
    // plain texture (SGTextureCache::addImageUploadingOnly): the rest of the
    // page follows at the first addImage of it, as when the sheet the list
    // is part of is added. The sheets put off are not added first.
    void addSpriteFramesUploadingOnlyTheirs(const char* plistName);
    // Notes sheets to add later, after those already put off: their
    // textures are made when addDeferredSpriteFrames runs, or at the first
    // look-up of a frame not yet known, or before another sheet is added.
    void deferSpriteFramesWithFiles(const std::vector<std::string>& plistNames);
    // Adds the sheets put off, in the order they were noted; nothing when
    // there are none.
    void addDeferredSpriteFrames();

    // The frame of that name, or of the frame that the alias names; null.
    SGSpriteFrame* spriteFrameByName(const char* name);
    // Exact frame names only; aliases do not count.
    bool hasSpriteFrame(const char* name);

    // The sheet names read so far, as they were passed in.
    const std::set<std::string>& getLoadedFileNames() const { return m_loadedFileNames; }

private:
    // A sheet's property list and the name of its texture; null dictionary
    // when the list cannot be read.
    struct SheetFile {
        SGDictionary* dictionary = nullptr;
        std::string texturePath;
    };
    // Safe on any thread for a list's absolute path: it makes no
    // autoreleased object and changes no shared state.
    static SheetFile readSheetFile(const std::string& plistName, const std::string& fullPath);
    // Adds the frames of a read sheet once its texture loads, or logs why
    // not; releases the dictionary. With regionsOnly, the page's texture is
    // made with only the frames' rectangles uploaded.
    void addReadSheet(const char* plistName, SheetFile& sheet, bool regionsOnly = false);
    // The sheet's read list: the one read ahead, or read now.
    SheetFile takeSheetFile(const char* plistName);
    void addFrames(SGDictionary* dictionary, SGTexture2D* texture);

    SGDictionary* m_spriteFrames = nullptr;
    SGDictionary* m_spriteFramesAliases = nullptr;
    std::set<std::string> m_loadedFileNames;
    // Sheets put off by deferSpriteFramesWithFiles and not added yet.
    std::vector<std::string> m_deferred;
    // Sheets read by preloadSpriteFramesWithFiles and not yet added, by the
    // full path of their list.
    std::map<std::string, SheetFile> m_preloaded;
    // Lists being read on the worker, in the order its result gives them,
    // with the decode started for each (the full path of the texture named
    // as the list; empty when none was started).
    struct SheetToRead {
        std::string name;
        std::string fullPath;
        std::string startedTexture;
    };
    std::vector<SheetToRead> m_reading;
    std::future<std::vector<SheetFile>> m_readingDone;
    // Waits for the lists being read and keeps them with the others.
    std::vector<SheetToRead> collectReadLists();
    void releasePreloaded();
};

}  // namespace sg
