#include "render/SGTextureCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/SGDictionary.h"
#include "director/SGConfiguration.h"
#include "director/SGLog.h"
#include "render/SGImage.h"
#include "render/SGTexture2D.h"
#include "render/SGTexturePVR.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace sg {

namespace {

SGTextureCache* s_sharedTextureCache = nullptr;

// The bytes of the largest RGBA picture among the PNG files, read from their
// headers; 0 when none can be read.
size_t largestPngBytes(const std::vector<std::string>& paths)
{
    size_t largest = 0;
    for (const std::string& path : paths) {
        uint32_t width = 0;
        uint32_t height = 0;
        if (SGImage::pngFileSize(path, width, height)) {
            largest = std::max(largest, size_t{width} * height * 4);
        }
    }
    return largest;
}

// Takes a block of the given size from the heap and writes a byte on each of
// its pages, so that they are with the process, faulted in, when the block
// is given back; null when there is nothing to take.
void* warmHeapBlock(size_t bytes)
{
    constexpr size_t kPage = 4096;
    if (bytes == 0) {
        return nullptr;
    }
    // The driver asks for somewhat more than the pixels: rows and columns
    // rounded up to its tiles, and its alignment.
    const size_t size = bytes + bytes / 16 + (size_t{64} << 10);
    auto* block = static_cast<volatile unsigned char*>(std::malloc(size));
    if (block == nullptr) {
        return nullptr;
    }
    for (size_t at = 0; at < size; at += kPage) {
        block[at] = 0;
    }
    return const_cast<unsigned char*>(block);
}

// The bytes of a plain PVR file's pixels: the file less its header (its
// levels are most of it); 0 when it cannot be measured.
size_t plainPageBytes(const std::string& path)
{
    constexpr uintmax_t kHeader = 52;
    std::error_code error;
    // Measured only where a file stands at the name, a link not followed.
    if (!sgNotAFileAtName(path).empty()) {
        return 0;
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error || size <= kHeader ? 0 : static_cast<size_t>(size - kHeader);
}

std::string lowerCased(const std::string& text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool isPlainPVR(const std::string& lowerPath)
{
    return contains(lowerPath, ".pvr") && !contains(lowerPath, ".gz") && !contains(lowerPath, ".sgz");
}

SGImage::EImageFormat imageKindForPath(const std::string& lowerPath)
{
    if (contains(lowerPath, ".png")) {
        return SGImage::kFmtPng;
    }
    if (contains(lowerPath, ".jpg") || contains(lowerPath, ".jpeg")) {
        return SGImage::kFmtJpg;
    }
    if (contains(lowerPath, ".tif") || contains(lowerPath, ".tiff")) {
        return SGImage::kFmtTiff;
    }
    if (contains(lowerPath, ".webp")) {
        return SGImage::kFmtWebp;
    }
    return SGImage::kFmtUnKnown;
}

// Compressed textures are cached under the path as given, not the full path.
SGTexture2D* addCompressedTexture(SGDictionary* textures, const char* path, bool (SGTexture2D::*load)(const char*))
{
    if (path == nullptr) {
        return nullptr;
    }
    const std::string key(path);
    if (auto* texture = static_cast<SGTexture2D*>(textures->objectForKey(key))) {
        return texture;
    }
    const std::string fullPath = SGFileUtils::sharedFileUtils()->fullPathForFilename(key);
    auto* texture = new SGTexture2D();
    SGTexture2D* result = nullptr;
    if ((texture->*load)(fullPath.c_str())) {
        textures->setObject(texture, key);
        result = texture;
    }
    texture->release();
    return result;
}

}  // namespace

SGTextureCache* SGTextureCache::sharedTextureCache()
{
    if (s_sharedTextureCache == nullptr) {
        s_sharedTextureCache = new SGTextureCache();
    }
    return s_sharedTextureCache;
}

void SGTextureCache::purgeSharedTextureCache()
{
    if (s_sharedTextureCache != nullptr) {
        s_sharedTextureCache->release();
        s_sharedTextureCache = nullptr;
    }
}

SGTextureCache::SGTextureCache() : m_pTextures(new SGDictionary()) {}

SGTextureCache::~SGTextureCache()
{
    // The workers hold no reference to the cache; their futures wait for them.
    m_pending.clear();
    m_pendingPlain.clear();
    m_unmapping.clear();
    m_partlyUploaded.clear();
    releaseHeapWarmUp();
    m_pTextures->release();
}

std::vector<std::string> SGTextureCache::preloadImages(const std::vector<std::string>& paths)
{
    std::vector<std::string> started;
    SGFileUtils* fileUtils = SGFileUtils::sharedFileUtils();
    // Read here: the workers touch no shared state. Before there is a GL
    // context the limit is not known yet; the texture refuses an image
    // larger than the GL allows all the same, so addImage gives null for it
    // as it would have after a refused decode.
    const bool glLimitKnown = SGConfiguration::sharedConfiguration()->getMaxTextureSize() > 0;
    const uint32_t maxSide = glLimitKnown ? SGImage::maxDecodedSide() : SGImage::kMaxImageSide;
    for (const std::string& path : paths) {
        std::string key = fileUtils->fullPathForFilename(path);
        if (key.empty() || m_pending.count(key) != 0 || textureForKey(key.c_str()) != nullptr) {
            continue;
        }
        const std::string lowerKey = lowerCased(key);
        if (isPlainPVR(lowerKey) && m_pendingPlain.count(key) == 0) {
            try {
                m_pendingPlain.emplace(key, std::async(std::launch::async, [key] { return SGMappedFile(key); }));
            } catch (const std::system_error&) {
                // No thread to spare: addImage maps it itself.
            }
        }
        if (contains(lowerKey, ".pvr") || contains(lowerKey, ".pkm")) {
            continue;
        }
        const SGImage::EImageFormat kind = imageKindForPath(lowerKey);
        try {
            std::future<Decode> decode = std::async(std::launch::async, [key, kind, maxSide] {
                Decode result;
                result.ok = SGImage::decodeFile(key, kind, maxSide, result.pixels, &result.failure);
                return result;
            });
            started.push_back(key);
            m_pending.emplace(std::move(key), std::move(decode));
        } catch (const std::system_error&) {
            // No thread to spare: addImage decodes this one itself.
        }
    }
    return started;
}

void SGTextureCache::forgetPreloadedImage(const std::string& fullPath)
{
    if (auto pending = m_pending.find(fullPath); pending != m_pending.end()) {
        pending->second.wait();
        m_pending.erase(pending);
    }
    if (auto plain = m_pendingPlain.find(fullPath); plain != m_pendingPlain.end()) {
        plain->second.wait();
        m_pendingPlain.erase(plain);
    }
}

void SGTextureCache::prepareHeapForPreloadedImages(const std::vector<std::string>& pagesToCome)
{
    // The GL driver may keep a texture's pixels in memory it takes from the
    // heap. Made largest first (addPreloadedImages), each texture after the
    // first can take the memory of a decode freed before it; for the first,
    // a worker meanwhile takes a block of its size and faults its pages in,
    // and addPreloadedImages gives the block back just before the driver
    // asks, so that fresh pages are not what the GL thread waits on. A plain
    // file's texture has no decode before it: each gets a block of its own.
    if ((m_pending.empty() && m_pendingPlain.empty() && pagesToCome.empty()) || m_heapWarmUp.valid()) {
        return;
    }
    std::vector<std::string> paths;
    for (const auto& entry : m_pending) {
        paths.push_back(entry.first);
    }
    std::vector<std::string> plain;
    for (const auto& entry : m_pendingPlain) {
        plain.push_back(entry.first);
    }
    for (const std::string& page : pagesToCome) {
        std::string key = SGFileUtils::sharedFileUtils()->fullPathForFilename(page);
        if (isPlainPVR(lowerCased(key)) && textureForKey(key.c_str()) == nullptr && m_pendingPlain.count(key) == 0) {
            plain.push_back(std::move(key));
        }
    }
    try {
        m_heapWarmUp = std::async(std::launch::async, [paths, plain] {
            std::vector<void*> blocks;
            // Each plain page gets its own block, below the size the heap
            // maps apart; freed together, they serve the textures in turn.
            for (const std::string& page : plain) {
                if (void* block = warmHeapBlock(plainPageBytes(page))) {
                    blocks.push_back(block);
                }
            }
            if (void* block = warmHeapBlock(largestPngBytes(paths))) {
                blocks.push_back(block);
            }
            return blocks;
        });
    } catch (const std::system_error&) {
        // Only a head start: without it the driver faults its pages in.
    }
}

SGTexture2D* SGTextureCache::addImage(const char* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    const std::string key = SGFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (key.empty()) {
        return nullptr;
    }
    if (SGTexture2D* texture = textureForKey(key.c_str())) {
        completePartialUpload(key, texture);
        return texture;
    }

    const std::string lowerKey = lowerCased(key);
    if (auto plain = m_pendingPlain.find(key); plain != m_pendingPlain.end()) {
        SGMappedFile file = plain->second.get();
        m_pendingPlain.erase(plain);
        if (file.valid()) {
            SGTexture2D* texture = addMappedPVR(key, file);
            unmapAside(std::move(file));
            return texture;
        }
    }
    if (contains(lowerKey, ".pvr")) {
        return addPVRImage(key.c_str());
    }
    if (contains(lowerKey, ".pkm")) {
        return addETCImage(key.c_str());
    }

    if (auto pending = m_pending.find(key); pending != m_pending.end()) {
        Decode done = pending->second.get();
        m_pending.erase(pending);
        return addDecoded(key, done);
    }
    SGTexture2D* result = nullptr;
    auto* image = new SGImage();
    if (image->initWithImageFile(key.c_str(), imageKindForPath(lowerKey))) {
        result = addDecodedImage(key, image);
    } else {
        SGLog("SGTextureCache: could not load the image %s", key.c_str());
    }
    image->release();
    return result;
}

SGTexture2D* SGTextureCache::addImageUploadingOnly(const char* path, const std::vector<SGRect>& regions)
{
    const std::string key = path != nullptr ? SGFileUtils::sharedFileUtils()->fullPathForFilename(path) : "";
    if (key.empty() || textureForKey(key.c_str()) != nullptr || m_pendingPlain.count(key) != 0 ||
        !isPlainPVR(lowerCased(key))) {
        return addImage(path);
    }
    // Only the pages under the rectangles are read now. A page that cannot
    // be uploaded in part is uploaded whole.
    SGMappedFile file(key, SGMappedFile::Pages::AsRead);
    if (!file.valid() || !SGTexturePVR::uploadsInParts(file.data(), file.size())) {
        return addImage(path);
    }
    auto* texture = new SGTexture2D();
    SGTexture2D* result = nullptr;
    if (texture->initWithPVRDataUploadingOnly(file.data(), file.size(), key.c_str(), regions)) {
        m_pTextures->setObject(texture, key);
        m_partlyUploaded.emplace(key, std::move(file));
        result = texture;
    }
    texture->release();
    return result;
}

bool SGTextureCache::isUploadedInPart(const char* key) const
{
    return key != nullptr && m_partlyUploaded.count(SGFileUtils::sharedFileUtils()->fullPathForFilename(key)) != 0;
}

void SGTextureCache::completePartialUpload(const std::string& key, SGTexture2D* texture)
{
    const auto part = m_partlyUploaded.find(key);
    if (part == m_partlyUploaded.end()) {
        return;
    }
    SGMappedFile file = std::move(part->second);
    m_partlyUploaded.erase(part);
    if (!texture->completeWithPVRData(file.data(), file.size(), key.c_str())) {
        SGLog("SGTextureCache: %s keeps only the parts of its page uploaded first", key.c_str());
    }
    unmapAside(std::move(file));
}

void SGTextureCache::unmapAside(SGMappedFile file)
{
    // Unmapping tens of megabytes takes the kernel a few milliseconds: a
    // worker does it, and this thread goes on.
    try {
        m_unmapping.push_back(
            std::async(std::launch::async, [mapped = std::move(file)]() mutable { mapped = SGMappedFile(); }));
    } catch (const std::system_error&) {
        // No thread to spare: the mapping goes here.
    }
}

void SGTextureCache::forgetRemovedParts()
{
    std::erase_if(m_partlyUploaded,
                  [this](const auto& part) { return m_pTextures->objectForKey(part.first) == nullptr; });
}

void SGTextureCache::addPreloadedImages()
{
    // Every decode is waited for first, then the textures are made largest
    // first: each buffer freed after its upload leaves memory that the next,
    // smaller texture can take, where a larger one would need fresh pages.
    std::vector<std::pair<std::string, Decode>> decodes;
    decodes.reserve(m_pending.size());
    for (auto& [key, pending] : m_pending) {
        decodes.emplace_back(key, pending.get());
    }
    m_pending.clear();
    releaseHeapWarmUp();
    const auto pixels = [](const Decode& decode) {
        return decode.ok ? size_t{decode.pixels.width} * decode.pixels.height : 0;
    };
    std::stable_sort(decodes.begin(), decodes.end(),
                     [&](const auto& a, const auto& b) { return pixels(a.second) > pixels(b.second); });
    for (auto& [key, decode] : decodes) {
        if (decode.ok) {
            addDecoded(key, decode);
            continue;
        }
        // A failed decode waits for addImage, which tells of it as it would
        // have without this call.
        std::promise<Decode> failed;
        failed.set_value(std::move(decode));
        m_pending.emplace(key, failed.get_future());
    }
}

void SGTextureCache::releaseHeapWarmUp()
{
    if (m_heapWarmUp.valid()) {
        for (void* block : m_heapWarmUp.get()) {
            std::free(block);
        }
    }
}

SGTexture2D* SGTextureCache::addMappedPVR(const std::string& key, const SGMappedFile& file)
{
    auto* texture = new SGTexture2D();
    SGTexture2D* result = nullptr;
    if (texture->initWithPVRData(file.data(), file.size(), key.c_str())) {
        m_pTextures->setObject(texture, key);
        result = texture;
    }
    texture->release();
    return result;
}

SGTexture2D* SGTextureCache::addDecoded(const std::string& key, Decode& decode)
{
    if (!decode.ok) {
        if (!decode.failure.empty()) {
            SGLog("%s", decode.failure.c_str());
        }
        SGLog("SGTextureCache: could not load the image %s", key.c_str());
        return nullptr;
    }
    auto* image = new SGImage();
    image->adopt(decode.pixels);
    SGTexture2D* result = addDecodedImage(key, image);
    image->release();
    return result;
}

SGTexture2D* SGTextureCache::addDecodedImage(const std::string& key, SGImage* image)
{
    SGTexture2D* result = nullptr;
    auto* texture = new SGTexture2D();
    if (texture->initWithImage(image)) {
        m_pTextures->setObject(texture, key);
        result = texture;
    } else {
        SGLog("SGTextureCache: could not make a texture from %s", key.c_str());
    }
    texture->release();
    return result;
}

SGTexture2D* SGTextureCache::addPVRImage(const char* path)
{
    return addCompressedTexture(m_pTextures, path, &SGTexture2D::initWithPVRFile);
}

SGTexture2D* SGTextureCache::addETCImage(const char* path)
{
    return addCompressedTexture(m_pTextures, path, &SGTexture2D::initWithETCFile);
}

SGTexture2D* SGTextureCache::addUIImage(SGImage* image, const char* key)
{
    if (image == nullptr) {
        return nullptr;
    }
    std::string fullKey;
    if (key != nullptr) {
        fullKey = SGFileUtils::sharedFileUtils()->fullPathForFilename(key);
        if (auto* texture = static_cast<SGTexture2D*>(m_pTextures->objectForKey(fullKey))) {
            return texture;
        }
    }
    auto* texture = new SGTexture2D();
    if (!texture->initWithImage(image)) {
        SGLog("SGTextureCache: could not make a texture for %s", key != nullptr ? key : "an unnamed image");
        texture->release();
        return nullptr;
    }
    if (key == nullptr) {
        return texture;
    }
    m_pTextures->setObject(texture, fullKey);
    texture->release();
    return texture;
}

SGTexture2D* SGTextureCache::textureForKey(const char* key)
{
    if (key == nullptr) {
        return nullptr;
    }
    // Keys of pictures made in memory name no file: resolving one searches
    // every folder on disk, on each sprite that falls back to white.
    if (auto* texture = static_cast<SGTexture2D*>(m_pTextures->objectForKey(std::string_view(key)))) {
        return texture;
    }
    const std::string fullKey = SGFileUtils::sharedFileUtils()->fullPathForFilename(key);
    return static_cast<SGTexture2D*>(m_pTextures->objectForKey(fullKey));
}

void SGTextureCache::removeTextureForKey(const char* key)
{
    if (key == nullptr) {
        return;
    }
    const std::string fullKey = SGFileUtils::sharedFileUtils()->fullPathForFilename(key);
    m_pTextures->removeObjectForKey(fullKey);
    forgetRemovedParts();
}

void SGTextureCache::removeTexturesContaining(const char* text)
{
    if (text == nullptr) {
        return;
    }
    SGDICT_FOREACH(m_pTextures, element)
    {
        if (element->getKey().find(text) != std::string::npos) {
            m_pTextures->removeObjectForElement(element);
        }
    }
    forgetRemovedParts();
}

void SGTextureCache::removeAllTextures()
{
    m_pTextures->removeAllObjects();
    m_partlyUploaded.clear();
}

void SGTextureCache::removeUnusedTextures()
{
    SGDICT_FOREACH(m_pTextures, element)
    {
        if (element->getObject()->retainCount() == 1) {
            m_pTextures->removeObjectForElement(element);
        }
    }
    forgetRemovedParts();
}

unsigned int SGTextureCache::count() const
{
    return m_pTextures->count();
}

}  // namespace sg
