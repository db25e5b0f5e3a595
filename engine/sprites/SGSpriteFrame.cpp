/*
 * Holds the geometry of one picture within a texture, in pixels and in points, together with the
 * texture itself or the file name to find it by. Both init paths go through setGeometry, which
 * derives the points from the pixels, and getTexture decides between the held texture and the
 * name.
 */
#include "sprites/SGSpriteFrame.h"

#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"

namespace sg {

SGSpriteFrame* SGSpriteFrame::createWithTexture(SGTexture2D* texture, const SGRect& rectInPixels, bool rotated,
                                                const SGPoint& offsetInPixels, const SGSize& untrimmedSizeInPixels)
{
    auto* frame = new SGSpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    frame->autorelease();
    return frame;
}

SGSpriteFrame::~SGSpriteFrame()
{
    SG_SAFE_RELEASE(m_texture);
}

void SGSpriteFrame::setGeometry(const SGRect& rectInPixels, bool rotated, const SGPoint& offsetInPixels,
                                const SGSize& untrimmedSizeInPixels)
{
    // At a scale factor of 2, a pixel rect at (10, 20) of 64 by 32 becomes a point rect at (5, 10)
    // of 32 by 16.
    const float scale = SGDirector::sharedDirector()->getContentScaleFactor();
    m_rectInPixels = rectInPixels;
    m_rect = SGRect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale, rectInPixels.size.width / scale,
                    rectInPixels.size.height / scale);
    m_offsetInPixels = offsetInPixels;
    m_offset = offsetInPixels / scale;
    m_originalSizeInPixels = untrimmedSizeInPixels;
    m_originalSize = untrimmedSizeInPixels / scale;
    m_rotated = rotated;
}

bool SGSpriteFrame::initWithTexture(SGTexture2D* texture, const SGRect& rectInPixels, bool rotated,
                                    const SGPoint& offsetInPixels, const SGSize& untrimmedSizeInPixels)
{
    // Retained before the old one is released, so passing the texture already held cannot destroy
    // it in between.
    SG_SAFE_RETAIN(texture);
    SG_SAFE_RELEASE(m_texture);
    m_texture = texture;
    setGeometry(rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    return true;
}

bool SGSpriteFrame::initWithTextureFilename(const std::string& fileName, const SGRect& rectInPixels, bool rotated,
                                            const SGPoint& offsetInPixels, const SGSize& untrimmedSizeInPixels)
{
    // A held texture would win over the name in getTexture, so it is dropped.
    SG_SAFE_RELEASE_NULL(m_texture);
    m_textureFilename = fileName;
    setGeometry(rectInPixels, rotated, offsetInPixels, untrimmedSizeInPixels);
    return true;
}

SGTexture2D* SGSpriteFrame::getTexture()
{
    if (m_texture != nullptr) {
        return m_texture;
    }
    if (!m_textureFilename.empty()) {
        return SGTextureCache::sharedTextureCache()->addImage(m_textureFilename.c_str());
    }
    return nullptr;
}

SGObject* SGSpriteFrame::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGSpriteFrame();
    // Must run before the texture is set, because it clears the copy's texture. The point values
    // are worked out anew from the pixels, at the scale factor now in force.
    copy->initWithTextureFilename(m_textureFilename, m_rectInPixels, m_rotated, m_offsetInPixels,
                                  m_originalSizeInPixels);
    SG_SAFE_RETAIN(m_texture);
    copy->m_texture = m_texture;
    return copy;
}

}  // namespace sg
