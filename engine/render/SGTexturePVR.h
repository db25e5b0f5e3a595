#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "platform/SGGL.h"
#include "render/SGTypes.h"

namespace sg {

// The GL capabilities a PVR file is checked against.
struct SGPVRCapabilities {
    bool supportsNPOT = false;
    bool supportsPVRTC = false;
    bool supportsBGRA8888 = false;
    // Largest side accepted; 0 takes the image decoders' limit.
    uint32_t maxSide = 0;
};

// How one PVR pixel type is uploaded.
struct SGPVRPixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bitsPerPixel;
    bool compressed;
    SGTexture2DPixelFormat pixelFormat;
};

// Where the mipmap levels of a PVR file lie in its bytes, as found by
// SGTexturePVR::parse. Every level lies wholly inside the bytes parsed.
struct SGPVRLayout {
    static constexpr unsigned int kMaxLevels = 16;
    struct Level {
        size_t offset = 0;
        size_t length = 0;
    };

    uint32_t width = 0;
    uint32_t height = 0;
    unsigned int numberOfMipmaps = 0;
    std::array<Level, kMaxLevels> levels{};
    const SGPVRPixelFormatInfo* formatInfo = nullptr;
    // A version 3 file that says its colours are premultiplied by alpha;
    // a version 2 file cannot say (the process-wide setting speaks for it).
    bool premultipliedAlpha = false;
};

// A texture read from a PVR container (version 2 or 3), plain, gzip-compressed
// (".gz") or in the engine's compressed container (".sgz"). Headers, metadata
// and level sizes are checked against the file's length: a short or lying
// file is refused with a log line. A plain file is mapped, and its levels are
// uploaded from the mapping without a copy of their own.
class SGTexturePVR : public SGObject {
public:
    // Loads the file and creates its GL texture; autoreleased, or null.
    static SGTexturePVR* create(const char* path);

    SGTexturePVR() = default;
    ~SGTexturePVR() override;
    SGTexturePVR(const SGTexturePVR&) = delete;
    SGTexturePVR& operator=(const SGTexturePVR&) = delete;

    bool initWithContentsOfFile(const char* path);
    // The same from the bytes of a plain file already read (or mapped), which
    // must stay as they are until this returns; path names it in the log.
    bool initWithBytes(const unsigned char* data, size_t length, const char* path);
    // The same, the texture made whole but only the rectangles given (in
    // pixels from the page's top left, cut to the page) uploaded from the
    // bytes; the rest stays clear until uploadWholeLevel gives it. Only an
    // uncompressed file of one level: false for any other.
    bool initWithBytesUploadingOnly(const unsigned char* data, size_t length, const char* path,
                                    const std::vector<SGRect>& regions);
    // Whether the bytes are a plain file that can be uploaded in part.
    static bool uploadsInParts(const unsigned char* data, size_t length);
    // Uploads the one level of a plain file's bytes whole into the texture of
    // that name, made from a file of the same size and format; false, with a
    // log line, when the bytes are no such file.
    static bool uploadWholeLevel(GLuint name, const unsigned char* data, size_t length, const char* path,
                                 uint32_t width, uint32_t height);

    // Tries the bytes as version 2, then as version 3.
    static bool parse(const unsigned char* data, size_t length, const SGPVRCapabilities& caps, SGPVRLayout* out);
    static bool parseV2(const unsigned char* data, size_t length, const SGPVRCapabilities& caps, SGPVRLayout* out);
    static bool parseV3(const unsigned char* data, size_t length, const SGPVRCapabilities& caps, SGPVRLayout* out);

    GLuint getName() const { return m_uName; }
    uint32_t getWidth() const { return m_uWidth; }
    uint32_t getHeight() const { return m_uHeight; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    SGTexture2DPixelFormat getFormat() const { return m_eFormat; }
    // The file said its colours are premultiplied by alpha (version 3 only).
    bool hasPremultipliedAlpha() const { return m_bPremultipliedAlpha; }
    // When set, destroying this object keeps the GL texture.
    bool isRetainName() const { return m_bRetainName; }
    void setRetainName(bool retainName) { m_bRetainName = retainName; }

private:
    bool createGLTexture(const unsigned char* data, const SGPVRLayout& layout,
                         const std::vector<SGRect>* regionsOnly = nullptr);
    bool readLayout(const unsigned char* bytes, size_t length, const char* path, SGPVRLayout* layout);

    unsigned int m_uNumberOfMipmaps = 0;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    GLuint m_uName = 0;
    bool m_bRetainName = false;
    bool m_bPremultipliedAlpha = false;
    SGTexture2DPixelFormat m_eFormat = kSGTexture2DPixelFormat_RGBA8888;
    const SGPVRPixelFormatInfo* m_pFormatInfo = nullptr;
};

}  // namespace sg
