#pragma once

#include <future>
#include <map>
#include <string>
#include <vector>

#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "render/SGImage.h"
#include "support/SGMappedFile.h"

namespace sg {

class SGDictionary;
class SGTexture2D;

// Makes each image file one GL texture, however many users it has. Keyed by
// the full path the file utilities resolve a name to (letter case counts).
// Removing a texture drops only the cache's reference: users that retain it
// keep drawing it.
class SGTextureCache : public SGObject {
public:
    static SGTextureCache* sharedTextureCache();
    // Releases the cache; textures nothing else retains go with it.
    static void purgeSharedTextureCache();

    SGTextureCache();
    ~SGTextureCache() override;
    SGTextureCache(const SGTextureCache&) = delete;
    SGTextureCache& operator=(const SGTextureCache&) = delete;

    // The texture of an image file (PNG, JPEG or PVR), loaded on first
    // request; null when it cannot be loaded.
    SGTexture2D* addImage(const char* path);
    // Starts reading and decoding the named image files side by side on
    // worker threads, while this thread goes on; addImage of one of them then
    // waits only for what is left of its decode and makes the texture here,
    // on the GL thread. The textures, and the failures, are those addImage
    // alone would give. Names already cached, already started or of PVR or
    // ETC files are left to addImage, but for a plain PVR file, which a
    // worker maps (its pages taken from the system's file cache) for
    // addImage to upload in place. Decoded pixels and mapped files wait,
    // held here, until addImage takes them or the cache goes. Gives the full
    // paths whose decodes it started.
    std::vector<std::string> preloadImages(const std::vector<std::string>& paths);
    // Forgets a decode preloadImages started under that full path (waiting
    // for its end): no texture is made of it, and addImage of the file reads
    // it anew. Nothing when none is pending.
    void forgetPreloadedImage(const std::string& fullPath);
    // Starts taking, on a worker, a block of the heap the size of the largest
    // image being preloaded, and one the size of each plain PVR file noted or
    // named in pagesToCome (files whose textures are made soon after, not
    // preloaded), their pages faulted in; addPreloadedImages gives them back
    // just before it makes the first texture, which the GL driver may then
    // keep there (a plain file's texture has no decode before it whose memory
    // it could take). Once per cache; nothing when there is nothing to hold.
    void prepareHeapForPreloadedImages(const std::vector<std::string>& pagesToCome = {});
    // Waits for every decode preloadImages started and makes its texture now,
    // the largest first (so that the memory each upload frees serves the
    // next), as addImage would have; a decode that failed is left for
    // addImage to tell of.
    void addPreloadedImages();

    // The texture of a plain PVR page (one uncompressed level) made at the
    // page's size with only the rectangles given (in pixels from its top
    // left) uploaded, the rest clear: a frame drawn from them shows what the
    // whole page shows. The page stays mapped, its other parts unread, until
    // addImage asks for the texture: it then uploads the page whole into the
    // same texture before giving it. Any other file, or one already cached,
    // gives what addImage gives.
    SGTexture2D* addImageUploadingOnly(const char* path, const std::vector<SGRect>& regions);
    // Whether the key's texture holds only parts of its page so far.
    bool isUploadedInPart(const char* key) const;

    // Keyed by the path as given.
    SGTexture2D* addPVRImage(const char* path);
    // Always null on this platform.
    SGTexture2D* addETCImage(const char* path);
    // With a key: stored under the key's full path (an existing texture under
    // it wins). Without a key: a new texture owned (retained) by the caller.
    // Null when no texture can be made from the image.
    SGTexture2D* addUIImage(SGImage* image, const char* key);

    SGTexture2D* textureForKey(const char* key);
    void removeTextureForKey(const char* key);
    // Removes every texture whose key contains the text anywhere.
    void removeTexturesContaining(const char* text);
    void removeAllTextures();
    // Removes the textures that only the cache still holds.
    void removeUnusedTextures();
    unsigned int count() const;

private:
    struct Decode {
        bool ok = false;
        SGImage::Decoded pixels;
        // Why it failed, told when a texture is asked of it (a decode
        // nobody asks for tells nothing).
        std::string failure;
    };

    void releaseHeapWarmUp();
    SGTexture2D* addDecoded(const std::string& key, Decode& decode);
    // Caches the texture of a plain PVR file's mapped bytes under the key;
    // null when they make none.
    SGTexture2D* addMappedPVR(const std::string& key, const SGMappedFile& file);
    // Caches a texture of the image under the key; null, logged, when the
    // image makes none.
    SGTexture2D* addDecodedImage(const std::string& key, SGImage* image);

    SGDictionary* m_pTextures = nullptr;
    // Decodes started by preloadImages, by full path; waited for when the
    // cache goes.
    std::map<std::string, std::future<Decode>> m_pending;
    // A block of the heap, its pages faulted in, held for the first texture
    // made from the decodes: given back by addPreloadedImages or when the
    // cache goes. Valid until then.
    std::future<std::vector<void*>> m_heapWarmUp;
    // Plain PVR files preloadImages started mapping, by full path; waited
    // for when the cache goes.
    std::map<std::string, std::future<SGMappedFile>> m_pendingPlain;
    // Workers unmapping the files uploaded from; waited for when the cache
    // goes.
    std::vector<std::future<void>> m_unmapping;
    // The pages of the textures uploaded in part, by full path.
    std::map<std::string, SGMappedFile> m_partlyUploaded;
    // Uploads the rest of a texture made in part (addImageUploadingOnly).
    void completePartialUpload(const std::string& key, SGTexture2D* texture);
    // Hands a mapping to a worker to unmap.
    void unmapAside(SGMappedFile file);
    // Forgets the pages of textures the cache no longer holds.
    void forgetRemovedParts();
};

}  // namespace sg
