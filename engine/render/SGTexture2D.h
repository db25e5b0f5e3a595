#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "platform/SGGL.h"
#include "render/SGTypes.h"

namespace sg {

class SGGLProgram;
class SGImage;
class SGTexturePVR;

// Filters and wrapping of a texture, each a GL enumeration value.
struct sgTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

// The smallest power of two not below x (x of at least 1).
unsigned long sgNextPOT(unsigned long x);

// One GL texture and what the engine needs to know about it. The GL texture
// has the image's own size; maxS and maxT say how much of it the content
// covers. Texture objects are made on the frame loop's thread.
class SGTexture2D : public SGObject {
public:
    // The GL format and type one pixel format uploads with.
    struct GLPixelFormat {
        GLenum format;
        GLenum type;
    };

    // A new empty texture (no GL texture), autoreleased.
    static SGTexture2D* create();

    SGTexture2D() = default;
    ~SGTexture2D() override;
    SGTexture2D(const SGTexture2D&) = delete;
    SGTexture2D& operator=(const SGTexture2D&) = delete;

    virtual SGTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() const { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    virtual GLuint getName() const { return m_uName; }
    virtual float getMaxS() const { return m_fMaxS; }
    virtual void setMaxS(float maxS) { m_fMaxS = maxS; }
    virtual float getMaxT() const { return m_fMaxT; }
    virtual void setMaxT(float maxT) { m_fMaxT = maxT; }
    // In points: the content size in pixels over the content scale factor.
    virtual SGSize getContentSize() const;
    virtual SGGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    virtual void setShaderProgram(SGGLProgram* program);

    const SGSize& getContentSizeInPixels() const { return m_tContentSize; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_bHasMipmaps; }

    // Uploads pixelsWide x pixelsHigh pixels of the format (rows top to
    // bottom); data must hold that many.
    bool initWithData(const void* data, SGTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const SGSize& contentSize);
    // False for no image or one larger than the GL maximum texture size.
    bool initWithImage(SGImage* image);
    bool initPremultipliedATextureWithImage(SGImage* image, unsigned int width, unsigned int height);
    bool initWithPVRFile(const char* path);
    // The same from the bytes of a plain PVR file already read or mapped
    // (kept as they are until this returns); path names it in the log.
    bool initWithPVRData(const unsigned char* data, size_t length, const char* path);
    // The same for a page of one uncompressed level, the texture made at the
    // page's size but only the rectangles given (in pixels from its top left)
    // uploaded: the rest stays clear until completeWithPVRData uploads it.
    bool initWithPVRDataUploadingOnly(const unsigned char* data, size_t length, const char* path,
                                      const std::vector<SGRect>& regions);
    // Uploads the whole page into the texture made from it in part; false,
    // with a log line, when the bytes are not a page of its size and format.
    bool completeWithPVRData(const unsigned char* data, size_t length, const char* path);
    // ETC textures cannot be loaded on this platform.
    bool initWithETCFile(const char* path);

    void setTexParameters(const sgTexParams* params);
    void setAliasTexParameters();

    unsigned int bitsPerPixelForFormat() const { return bitsPerPixelForFormat(m_ePixelFormat); }
    static unsigned int bitsPerPixelForFormat(SGTexture2DPixelFormat format);

    // Process-wide: the format images with alpha are uploaded in, and whether
    // PVR images count as premultiplied.
    static void setDefaultAlphaPixelFormat(SGTexture2DPixelFormat format);
    static SGTexture2DPixelFormat defaultAlphaPixelFormat();
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool PVRImagesHavePremultipliedAlphaSetting();

    // ---- Pixel bookkeeping, free of GL --------------------------------

    // Bytes in one uploaded row (RGB888 counts 24 bits here).
    static size_t rowLengthInBytes(SGTexture2DPixelFormat format, unsigned int pixelsWide);
    // 8, 4, 2 or 1: the largest that divides the row length.
    static GLint unpackAlignmentForRowLength(size_t rowLength);
    // False for the compressed and unknown formats.
    static bool glPixelFormatFor(SGTexture2DPixelFormat format, GLPixelFormat* out);
    // The format an image is uploaded in: RGB888 without alpha, else the
    // default alpha format (RGBA8888 when that one cannot be converted to).
    static SGTexture2DPixelFormat uploadFormatForImage(bool hasAlpha);
    // Converts count R, G, B, A pixels to the format; 16-bit formats come out
    // as native-endian words. Empty for formats that need no conversion
    // (RGBA8888) or cannot be produced from pixels (the compressed ones).
    static std::vector<unsigned char> convertRGBA8888(const unsigned char* pixels, size_t count,
                                                      SGTexture2DPixelFormat format);

private:
    // Takes a loaded PVR texture's GL name and what it knows of it.
    void takePVR(SGTexturePVR* pvr);

    SGTexture2DPixelFormat m_ePixelFormat = kSGTexture2DPixelFormat_RGBA8888;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    float m_fMaxS = 0.0f;
    float m_fMaxT = 0.0f;
    SGSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasMipmaps = false;
    SGGLProgram* m_pShaderProgram = nullptr;
};

}  // namespace sg
