#pragma once

#include "base/SGObject.h"

namespace sg {

class SGDictionary;
class SGImage;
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
    SGDictionary* m_pTextures = nullptr;
};

}  // namespace sg
