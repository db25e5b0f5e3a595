#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

class SGTexture2D;

// One picture inside a texture: where it lies (in pixels, origin at the
// texture's top-left), how much transparent border the packer trimmed away
// and whether it is stored turned by 90 degrees. The point values are the
// pixel values over the content scale factor at the time of init.
class SGSpriteFrame : public SGObject {
public:
    // Autoreleased; a null texture is allowed.
    static SGSpriteFrame* createWithTexture(SGTexture2D* texture, const SGRect& rectInPixels, bool rotated,
                                            const SGPoint& offsetInPixels, const SGSize& untrimmedSizeInPixels);

    SGSpriteFrame() = default;

    // A new frame owned by the caller (not autoreleased), sharing the texture.
    SGObject* copyWithZone(SGZone* pZone) override;
    ~SGSpriteFrame() override;

    SGSpriteFrame(const SGSpriteFrame&) = delete;
    SGSpriteFrame& operator=(const SGSpriteFrame&) = delete;

    bool initWithTexture(SGTexture2D* texture, const SGRect& rectInPixels, bool rotated,
                         const SGPoint& offsetInPixels, const SGSize& untrimmedSizeInPixels);
    // The texture is looked up in the texture cache when first asked for.
    bool initWithTextureFilename(const std::string& fileName, const SGRect& rectInPixels, bool rotated,
                                 const SGPoint& offsetInPixels, const SGSize& untrimmedSizeInPixels);

    // The held texture; else the texture cache's texture of the file name
    // (not kept); else null.
    SGTexture2D* getTexture();

    const SGPoint& getOffset() const { return m_offset; }
    const SGSize& getOriginalSize() const { return m_originalSize; }
    const SGRect& getRectInPixels() const { return m_rectInPixels; }
    bool isRotated() const { return m_rotated; }
    const SGRect& getRect() const { return m_rect; }
    const SGPoint& getOffsetInPixels() const { return m_offsetInPixels; }
    const SGSize& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }
    const std::string& getTextureFilename() const { return m_textureFilename; }

private:
    void setGeometry(const SGRect& rectInPixels, bool rotated, const SGPoint& offsetInPixels,
                     const SGSize& untrimmedSizeInPixels);

    SGPoint m_offset;
    SGSize m_originalSize;
    SGRect m_rectInPixels;
    bool m_rotated = false;
    SGRect m_rect;
    SGPoint m_offsetInPixels;
    SGSize m_originalSizeInPixels;
    SGTexture2D* m_texture = nullptr;
    std::string m_textureFilename;
};

}  // namespace sg
