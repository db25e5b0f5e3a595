/*
 * Makes GL textures from raw pixels, decoded images and PVR data, and keeps each one's size,
 * format and alpha facts beside its GL name. Images pass a size check, a choice of format and,
 * when needed, a conversion before they join the raw pixel path; PVR data is uploaded by
 * SGTexturePVR, and the name and facts are then taken over from it. Both routes end by fetching
 * the position-texture program from the shared cache, which may build it at that moment. A texture
 * owns its GL name and a reference to its program. The default alpha format and the PVR
 * premultiplied setting are process-wide and are read when a texture is made.
 */
#include "render/SGTexture2D.h"

#include <cstring>

#include "director/SGConfiguration.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/SGTexturePVR.h"

namespace sg {

namespace {

// Any value may be set; whether an image can be turned into it is checked at upload, not in the
// setter.
SGTexture2DPixelFormat s_defaultAlphaPixelFormat = kSGTexture2DPixelFormat_RGBA8888;
bool s_PVRHaveAlphaPremultiplied = false;

// Formats an image's R, G, B, A bytes can be turned into.
bool isConvertibleFormat(SGTexture2DPixelFormat format)
{
    // Must stay in step with two other switches: a format added here needs a case in
    // glPixelFormatFor, or its upload is refused, and one in convertRGBA8888, or its pixels stay
    // zero.
    switch (format) {
        case kSGTexture2DPixelFormat_RGBA8888:
        case kSGTexture2DPixelFormat_RGB888:
        case kSGTexture2DPixelFormat_RGB565:
        case kSGTexture2DPixelFormat_A8:
        case kSGTexture2DPixelFormat_I8:
        case kSGTexture2DPixelFormat_AI88:
        case kSGTexture2DPixelFormat_RGBA4444:
        case kSGTexture2DPixelFormat_RGB5A1:
            return true;
        default:
            return false;
    }
}

void putWord(unsigned char* out, uint16_t word)
{
    // Copied as bytes because the output buffer need not be aligned for a 16-bit store. Host byte
    // order is right here, since GL reads packed 16-bit pixels as native shorts.
    std::memcpy(out, &word, sizeof word);
}

}  // namespace

// Copies the highest set bit into every lower one, then adds one: 5 becomes 4 (100), then 7 (111),
// then 8. Subtracting one first leaves a power of two unchanged, as 8 goes to 7 and back to 8.
// Zero wraps to all ones and returns 0.
unsigned long sgNextPOT(unsigned long x)
{
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    // Where unsigned long has 32 bits, as on 64-bit Windows, a shift by 32 would be undefined, so
    // this step is limited to wider types.
    if constexpr (sizeof(unsigned long) > 4) {
        x = x | (x >> 32);
    }
    return x + 1;
}

// The new texture has no GL name until one of the init methods succeeds, and it is autoreleased,
// so a caller that keeps it must retain it.
SGTexture2D* SGTexture2D::create()
{
    auto* texture = new SGTexture2D();
    texture->autorelease();
    return texture;
}

SGTexture2D::~SGTexture2D()
{
    if (m_pShaderProgram != nullptr) {
        m_pShaderProgram->release();
    }
    // Name 0 means no GL texture was made or taken over. Otherwise the deletion needs the GL
    // context to be current.
    if (m_uName != 0) {
        sgGLDeleteTexture(m_uName);
    }
}

SGSize SGTexture2D::getContentSize() const
{
    // The stored size is in pixels and the result is divided by the content scale: 200 pixels at
    // scale 2 are reported as 100.
    const float scale = SGDirector::sharedDirector()->getContentScaleFactor();
    return SGSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

void SGTexture2D::setShaderProgram(SGGLProgram* program)
{
    // The new program is retained before the old one is released, so setting the program already
    // held cannot destroy it in between. Null just drops the current one.
    if (program != nullptr) {
        program->retain();
    }
    if (m_pShaderProgram != nullptr) {
        m_pShaderProgram->release();
    }
    m_pShaderProgram = program;
}

bool SGTexture2D::initWithData(const void* data, SGTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const SGSize& contentSize)
{
    GLPixelFormat glFormat{};
    // Checked before anything changes, so a refused format leaves the texture as it was.
    if (!glPixelFormatFor(pixelFormat, &glFormat)) {
        SGLog("SGTexture2D: pixel format %d cannot be uploaded from pixel data", static_cast<int>(pixelFormat));
        return false;
    }

    // GL takes each source row to start at a multiple of this value. Three RGB888 pixels are 9
    // bytes; with GL's default of 4 it would step 12 bytes per row, skewing the picture and
    // reading past the buffer, so 1 is set.
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentForRowLength(rowLengthInBytes(pixelFormat, pixelsWide)));

    // A texture initialised twice gives up its first GL texture.
    if (m_uName != 0) {
        sgGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    glGenTextures(1, &m_uName);
    // The parameters and the upload below act on the bound texture, so the bind comes first; the
    // texture is still bound on return.
    sgGLBindTexture2D(m_uName);
    // Only level 0 is uploaded, so the filter must be one that uses no mipmaps: with GL's default
    // minifying filter the texture would be incomplete. Clamping is what OpenGL ES 2 requires for
    // sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The internal format repeats the pixel format, as OpenGL ES 2 demands. Null data is allowed
    // by GL and reserves storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat.format), static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, glFormat.format, glFormat.type, data);

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The share of the texture that the content covers: 100 pixels of content in a width of 128
    // give 0.78125. The zero test avoids a division by zero.
    m_fMaxS = pixelsWide != 0 ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_fMaxT = pixelsHigh != 0 ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    // Raw bytes do not tell whether colours are premultiplied, so the flag is cleared here; the
    // image path sets it after this method returns.
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTexture));
    return true;
}

bool SGTexture2D::initWithImage(SGImage* image)
{
    if (image == nullptr) {
        SGLog("SGTexture2D: cannot make a texture from no image");
        return false;
    }
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();

    // The configuration learns the limit once the director has a GL view;
    // before that the driver is asked directly.
    GLint maxTextureSize = SGConfiguration::sharedConfiguration()->getMaxTextureSize();
    if (maxTextureSize <= 0) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    }
    // A limit still at zero or below is unknown and lets the image through. Testing the sign first
    // also keeps a negative value from turning into a huge unsigned one.
    if (maxTextureSize > 0 &&
        (width > static_cast<unsigned int>(maxTextureSize) || height > static_cast<unsigned int>(maxTextureSize))) {
        SGLog("SGTexture2D: image is %u x %u, larger than the maximum texture size %d", width, height,
              static_cast<int>(maxTextureSize));
        return false;
    }
    return initPremultipliedATextureWithImage(image, width, height);
}

bool SGTexture2D::initPremultipliedATextureWithImage(SGImage* image, unsigned int width, unsigned int height)
{
    if (image == nullptr || image->getData() == nullptr) {
        return false;
    }
    const bool hasAlpha = image->hasAlpha();
    // Only logs. The fallback itself is chosen by uploadFormatForImage, which makes the same test.
    if (hasAlpha && !isConvertibleFormat(s_defaultAlphaPixelFormat)) {
        SGLog("SGTexture2D: default pixel format %d cannot be made from an image; using RGBA8888",
              static_cast<int>(s_defaultAlphaPixelFormat));
    }
    const SGTexture2DPixelFormat format = uploadFormatForImage(hasAlpha);
    const SGSize imageSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));

    bool ok = false;
    // Pixels with alpha must be four bytes each, as convertRGBA8888 reads them; those without go
    // up unconverted as RGB888 and must be three.
    if (hasAlpha && format != kSGTexture2DPixelFormat_RGBA8888) {
        // The count is multiplied as size_t so that it does not wrap at 32 bits where size_t is
        // wider. GL copies the data during the upload, so the buffer may go at the end of this
        // block.
        const std::vector<unsigned char> converted =
            convertRGBA8888(image->getData(), static_cast<size_t>(width) * height, format);
        ok = initWithData(converted.data(), format, width, height, imageSize);
    } else {
        ok = initWithData(image->getData(), format, width, height, imageSize);
    }
    // Has to follow initWithData, which clears the flag.
    if (ok) {
        m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    }
    return ok;
}

bool SGTexture2D::initWithPVRFile(const char* path)
{
    SGTexturePVR* pvr = SGTexturePVR::create(path);
    if (pvr == nullptr) {
        SGLog("SGTexture2D: could not load the PVR file %s", path != nullptr ? path : "(null)");
        return false;
    }
    // This loader comes from create, not new, so there is no reference to release here, unlike in
    // the two methods below.
    takePVR(pvr);
    return true;
}

bool SGTexture2D::initWithPVRData(const unsigned char* data, size_t length, const char* path)
{
    auto* pvr = new SGTexturePVR();
    // On failure only the loader is released; takePVR has not run, so this texture keeps whatever
    // GL name it had.
    if (!pvr->initWithBytes(data, length, path)) {
        pvr->release();
        SGLog("SGTexture2D: could not load the PVR file %s", path != nullptr ? path : "(null)");
        return false;
    }
    takePVR(pvr);
    // Released only after takePVR has told the loader to leave the GL name alone and has copied
    // its facts.
    pvr->release();
    return true;
}

bool SGTexture2D::initWithPVRDataUploadingOnly(const unsigned char* data, size_t length, const char* path,
                                               const std::vector<SGRect>& regions)
{
    auto* pvr = new SGTexturePVR();
    // Same steps as initWithPVRData, except that the regions go to the loader as well;
    // completeWithPVRData can later upload the whole level into the same GL name.
    if (!pvr->initWithBytesUploadingOnly(data, length, path, regions)) {
        pvr->release();
        SGLog("SGTexture2D: could not load the PVR file %s", path != nullptr ? path : "(null)");
        return false;
    }
    takePVR(pvr);
    pvr->release();
    return true;
}

bool SGTexture2D::completeWithPVRData(const unsigned char* data, size_t length, const char* path)
{
    // Uploads into the existing GL name, so users of this texture need not be told of a new one.
    // Without a name there is nothing to fill and the result is false. The stored size goes along
    // with the data.
    return m_uName != 0 && SGTexturePVR::uploadWholeLevel(m_uName, data, length, path, m_uPixelsWide, m_uPixelsHigh);
}

void SGTexture2D::takePVR(SGTexturePVR* pvr)
{
    // Passes ownership of the GL name from the loader to this texture, whose destructor deletes it
    // from now on.
    pvr->setRetainName(true);
    if (m_uName != 0) {
        sgGLDeleteTexture(m_uName);
    }
    m_uName = pvr->getName();
    // The whole texture counts as content here, so the coordinates run to 1.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = SGSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_ePixelFormat = pvr->getFormat();
    // One level is just the base image. setAliasTexParameters chooses its minifying filter by this
    // flag.
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    // The process-wide setting speaks for files that cannot say (version 2);
    // a version 3 file that says its colours are premultiplied is taken at
    // its word.
    m_bHasPremultipliedAlpha = s_PVRHaveAlphaPremultiplied || pvr->hasPremultipliedAlpha();
    setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTexture));
}

bool SGTexture2D::initWithETCFile(const char* path)
{
    SGLog("SGTexture2D: ETC textures are not supported on this platform (%s)", path != nullptr ? path : "(null)");
    return false;
}

// The values reach GL unchecked. A minifying filter that uses mipmaps needs a full chain of
// levels, and on OpenGL ES 2 a repeating wrap needs power-of-two sides. The texture stays bound
// afterwards.
void SGTexture2D::setTexParameters(const sgTexParams* params)
{
    if (params == nullptr) {
        return;
    }
    sgGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params->minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params->magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params->wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params->wrapT));
}

void SGTexture2D::setAliasTexParameters()
{
    sgGLBindTexture2D(m_uName);
    // With mipmaps the filter still picks the nearest level, so shrunken drawing keeps using the
    // chain; without them a mipmap filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

unsigned int SGTexture2D::bitsPerPixelForFormat(SGTexture2DPixelFormat format)
{
    return sgBitsPerPixelForFormat(format);
}

// Images without alpha ignore this setting, and textures already made keep their format. A format
// that cannot be made from an image is replaced by RGBA8888 at upload.
void SGTexture2D::setDefaultAlphaPixelFormat(SGTexture2DPixelFormat format)
{
    s_defaultAlphaPixelFormat = format;
}

SGTexture2DPixelFormat SGTexture2D::defaultAlphaPixelFormat()
{
    return s_defaultAlphaPixelFormat;
}

// When true, every PVR taken over afterwards is marked premultiplied; when false, the file's own
// flag decides.
void SGTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    s_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool SGTexture2D::PVRImagesHavePremultipliedAlphaSetting()
{
    return s_PVRHaveAlphaPremultiplied;
}

size_t SGTexture2D::rowLengthInBytes(SGTexture2DPixelFormat format, unsigned int pixelsWide)
{
    // RGB888 pixels lie in memory as three bytes, so 24 is used whatever the general table
    // reports: 10 pixels make 30 bytes. Multiplying before dividing by 8 keeps formats under one
    // byte per pixel from rounding to zero.
    const size_t bits = format == kSGTexture2DPixelFormat_RGB888 ? 24 : bitsPerPixelForFormat(format);
    return static_cast<size_t>(pixelsWide) * bits / 8;
}

// The largest alignment GL accepts that divides the row, so that tightly packed rows are read
// without padding: 12 bytes give 4, 10 give 2 and 9 give 1.
GLint SGTexture2D::unpackAlignmentForRowLength(size_t rowLength)
{
    if (rowLength % 8 == 0) {
        return 8;
    }
    if (rowLength % 4 == 0) {
        return 4;
    }
    if (rowLength % 2 == 0) {
        return 2;
    }
    return 1;
}

// Any format not listed returns false and leaves out untouched. A null out turns the call into a
// plain yes or no question.
bool SGTexture2D::glPixelFormatFor(SGTexture2DPixelFormat format, GLPixelFormat* out)
{
    GLPixelFormat result{};
    switch (format) {
        case kSGTexture2DPixelFormat_RGBA8888:
            result = {GL_RGBA, GL_UNSIGNED_BYTE};
            break;
        case kSGTexture2DPixelFormat_RGB888:
            result = {GL_RGB, GL_UNSIGNED_BYTE};
            break;
        case kSGTexture2DPixelFormat_RGB565:
            result = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
            break;
        case kSGTexture2DPixelFormat_A8:
            result = {GL_ALPHA, GL_UNSIGNED_BYTE};
            break;
        case kSGTexture2DPixelFormat_I8:
            result = {GL_LUMINANCE, GL_UNSIGNED_BYTE};
            break;
        case kSGTexture2DPixelFormat_AI88:
            result = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
            break;
        case kSGTexture2DPixelFormat_RGBA4444:
            result = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
            break;
        case kSGTexture2DPixelFormat_RGB5A1:
            result = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
            break;
        default:
            return false;
    }
    if (out != nullptr) {
        *out = result;
    }
    return true;
}

SGTexture2DPixelFormat SGTexture2D::uploadFormatForImage(bool hasAlpha)
{
    if (!hasAlpha) {
        return kSGTexture2DPixelFormat_RGB888;
    }
    return isConvertibleFormat(s_defaultAlphaPixelFormat) ? s_defaultAlphaPixelFormat
                                                          : kSGTexture2DPixelFormat_RGBA8888;
}

std::vector<unsigned char> SGTexture2D::convertRGBA8888(const unsigned char* pixels, size_t count,
                                                        SGTexture2DPixelFormat format)
{
    std::vector<unsigned char> out;
    // An empty result means nothing was converted, so a caller with RGBA8888 has to upload the
    // original pixels. The count is in pixels, each four bytes in the source.
    if (pixels == nullptr || format == kSGTexture2DPixelFormat_RGBA8888 || !isConvertibleFormat(format)) {
        return out;
    }
    const size_t bytesPerPixel = rowLengthInBytes(format, 1);
    out.resize(count * bytesPerPixel);
    unsigned char* dst = out.data();
    for (size_t i = 0; i < count; ++i, dst += bytesPerPixel) {
        const unsigned int r = pixels[i * 4];
        const unsigned int g = pixels[i * 4 + 1];
        const unsigned int b = pixels[i * 4 + 2];
        const unsigned int a = pixels[i * 4 + 3];
        switch (format) {
            case kSGTexture2DPixelFormat_RGB565:
                // Keeps the top 5, 6 and 5 bits and cuts the rest without rounding: (255, 128, 0)
                // becomes 0xFC00.
                putWord(dst, static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
                break;
            case kSGTexture2DPixelFormat_RGBA4444:
                // Four bits per channel with red highest: (255, 128, 0, 255) becomes 0xF80F.
                putWord(dst, static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4)));
                break;
            case kSGTexture2DPixelFormat_RGB5A1:
                // Alpha shrinks to its top bit: 127 becomes transparent and 128 opaque.
                putWord(dst, static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7)));
                break;
            case kSGTexture2DPixelFormat_A8:
                // The colour is dropped; a shader for such a texture has to read its alpha
                // channel.
                dst[0] = static_cast<unsigned char>(a);
                break;
            case kSGTexture2DPixelFormat_I8:
                // Rec. 601 luma weights scaled to 256, so white stays 255.
                dst[0] = static_cast<unsigned char>((r * 77 + g * 150 + b * 29) >> 8);
                break;
            case kSGTexture2DPixelFormat_AI88:
                // Same luma as for I8, then alpha, the byte order of GL_LUMINANCE_ALPHA. Pure red
                // at alpha 128 gives 76 and 128, as 255 * 77 >> 8 is 76.
                dst[0] = static_cast<unsigned char>((r * 77 + g * 150 + b * 29) >> 8);
                dst[1] = static_cast<unsigned char>(a);
                break;
            case kSGTexture2DPixelFormat_RGB888:
                // Alpha is dropped without being applied, so the colours stay exactly as the image
                // held them.
                dst[0] = static_cast<unsigned char>(r);
                dst[1] = static_cast<unsigned char>(g);
                dst[2] = static_cast<unsigned char>(b);
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace sg
