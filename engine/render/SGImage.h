#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/SGObject.h"

namespace sg {

// Decoded pixels of one image file, ready for upload: rows top to bottom,
// 8 bits a component, R G B A when it has alpha (premultiplied for PNG),
// R G B otherwise.
class SGImage : public SGObject {
public:
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng,
        kFmtTiff,
        kFmtWebp,
        kFmtRawData,
        kFmtUnKnown,
    };

    // Sizes are held in 16 bits; anything larger is refused when decoded.
    static constexpr uint32_t kMaxImageSide = 0xFFFF;
    // Files declare their size before their pixels: a decoder checks the
    // declared size against these limits before it allocates or decodes.
    // The side limit is the GL maximum texture size once the configuration
    // has read it, else this default.
    static constexpr uint32_t kDefaultMaxDecodedSide = 8192;
    static constexpr uint64_t kMaxDecodedBytes = 256ull * 1024 * 1024;

    // The largest side a decoded file may declare now.
    static uint32_t maxDecodedSide();
    // Whether an image of the declared size, bytesPerPixel bytes a pixel when
    // decoded, stays within maxSide and kMaxDecodedBytes; logs why not, naming
    // the kind of file.
    static bool withinDecodeLimits(const char* kind, uint64_t width, uint64_t height, unsigned bytesPerPixel,
                                   uint32_t maxSide);

    SGImage();
    ~SGImage() override;
    SGImage(const SGImage&) = delete;
    SGImage& operator=(const SGImage&) = delete;

    virtual unsigned short getWidth() const { return m_nWidth; }
    virtual unsigned short getHeight() const { return m_nHeight; }
    virtual int getBitsPerComponent() const { return m_nBitsPerComponent; }

    // Reads the file at the full path of the name and decodes it.
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtUnKnown);
    // Decodes the bytes as the given kind; kFmtUnKnown (or WebP) recognises
    // them from their first bytes. Raw data is width x height RGBA pixels.
    // On failure the image keeps what it held before.
    bool initWithImageData(const void* pData, long nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0,
                           int nHeight = 0, int nBitsPerComponent = 8);

    // Pixel bytes from malloc or aligned_alloc, freed with free.
    struct PixelsFree {
        void operator()(unsigned char* pixels) const;
    };
    using Pixels = std::unique_ptr<unsigned char[], PixelsFree>;

    // What a decoder hands back; an image adopts it only on success.
    struct Decoded {
        Pixels pixels;
        unsigned short width = 0;
        unsigned short height = 0;
        bool hasAlpha = false;
        bool preMulti = false;
        int bitsPerComponent = 8;
    };

    // Reads the file at fullPath, used as it stands, and decodes it as
    // initWithImageFile would with maxSide as the largest side. Touches no
    // shared state (no object, no configuration, no path lookup), so a worker
    // thread may decode while the GL thread goes on; the image made from the
    // result is the same as initWithImageFile's. A failure is logged, as
    // initWithImageFile logs it, or with failure given, only told there.
    static bool decodeFile(const std::string& fullPath, EImageFormat imageType, uint32_t maxSide, Decoded& out,
                           std::string* failure = nullptr);
    // Takes the pixels of a decode that succeeded.
    void adopt(Decoded& decoded);
    // The size a PNG file's header gives, from its first kPngHeaderBytes
    // bytes: false when they are not a PNG signature and its IHDR chunk, or
    // a side is 0 or larger than kMaxImageSide. Nothing else is checked.
    static constexpr size_t kPngHeaderBytes = 24;
    static bool pngSize(const unsigned char* data, size_t size, uint32_t& width, uint32_t& height);
    // The same read from the file at path, opened as every reader of the
    // game's files opens one: false for anything but a file at the name (a
    // link, wherever it leads; a pipe, not waited on; a folder, a device).
    static bool pngFileSize(const std::string& path, uint32_t& width, uint32_t& height);

    unsigned char* getData() const { return m_pData.get(); }
    // Bytes of pixel data: width x height x (4 with alpha, else 3).
    size_t getDataLen() const;
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }

private:
    static bool decodeData(const unsigned char* pData, size_t nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                           int nBitsPerComponent, uint32_t maxSide, Decoded& out);
    static bool decodePng(const unsigned char* pData, size_t nDataLen, uint32_t maxSide, Decoded& out);
    static bool decodeJpeg(const unsigned char* pData, size_t nDataLen, uint32_t maxSide, Decoded& out);
    static bool copyRawData(const unsigned char* pData, size_t nDataLen, int nWidth, int nHeight, int nBitsPerComponent,
                            Decoded& out);

    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    Pixels m_pData;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
};

}  // namespace sg
