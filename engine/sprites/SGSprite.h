#pragma once

#include <cstdint>

#include "base/SGAffineTransform.h"
#include "base/SGGeometry.h"
#include "nodes/SGNodeRGBA.h"
#include "render/SGTypes.h"
#include "sprites/SGTextureProtocol.h"

namespace sg {

class SGSpriteBatchNode;
class SGSpriteFrame;
class SGTexture2D;
class SGTextureAtlas;

// Atlas index of a sprite that is not batched.
constexpr uint32_t kSGSpriteIndexNotInitialized = 0xFFFFFFFFu;

// The texture cache key of the white picture that stands in for no texture.
inline constexpr const char* kSGSpriteWhiteTextureKey = "sg_2x2_white_image";

// One textured quad. Self-rendered it draws its own quad; as a descendant of
// a sprite batch node its quad lives in the batch node's atlas, and it only
// rewrites that quad when it is dirty.
class SGSprite : public SGNodeRGBA, public SGTextureProtocol {
public:
    static SGSprite* create();
    static SGSprite* create(const char* file);
    static SGSprite* create(const char* file, const SGRect& rect);
    static SGSprite* createWithTexture(SGTexture2D* texture);
    static SGSprite* createWithTexture(SGTexture2D* texture, const SGRect& rect);
    static SGSprite* createWithSpriteFrame(SGSpriteFrame* frame);
    static SGSprite* createWithSpriteFrameName(const char* name);

    SGSprite();
    ~SGSprite() override;
    SGSprite(const SGSprite&) = delete;
    SGSprite& operator=(const SGSprite&) = delete;

    bool init() override;

    void setVertexZ(float vertexZ) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    using SGNode::setScale;
    void setScale(float scale) override;
    using SGNode::setPosition;
    void setPosition(const SGPoint& position) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const SGPoint& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float degrees) override;
    void setRotationX(float degrees) override;
    void setRotationY(float degrees) override;
    void ignoreAnchorPointForPosition(bool ignore) override;

    using SGNode::addChild;
    void addChild(SGNode* child, int zOrder, int tag) override;
    using SGNode::removeChild;
    void removeChild(SGNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(SGNode* child, int zOrder) override;
    void sortAllChildren() override;

    void draw() override;
    void updateTransform() override;

    virtual bool initWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated);
    virtual bool initWithTexture(SGTexture2D* texture, const SGRect& rect);
    virtual bool initWithTexture(SGTexture2D* texture);
    virtual bool initWithSpriteFrame(SGSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name);
    virtual bool initWithFile(const char* file, const SGRect& rect);
    virtual bool initWithFile(const char* file);
    virtual SGSpriteBatchNode* getBatchNode();
    virtual void setBatchNode(SGSpriteBatchNode* batchNode);
    virtual void setTextureRect(const SGRect& rect, bool rotated, const SGSize& untrimmedSize);
    virtual void setTextureRect(const SGRect& rect);
    virtual void setVertexRect(const SGRect& rect);
    virtual void setDisplayFrame(SGSpriteFrame* frame);
    virtual bool isFrameDisplayed(SGSpriteFrame* frame);
    // The current picture as a new autoreleased frame.
    virtual SGSpriteFrame* displayFrame();
    // Frame number frameIndex of the named animation in the animation cache;
    // an unknown name or an index past the last frame changes nothing.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);
    virtual bool isDirty();
    virtual void setDirty(bool dirty);
    virtual void setTextureCoords(const SGRect& rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    // SGRGBAProtocol
    void setColor(const sgColor3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override;
    void updateDisplayedColor(const sgColor3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // SGTextureProtocol
    void setBlendFunc(sgBlendFunc blendFunc) override;
    sgBlendFunc getBlendFunc() override;
    SGTexture2D* getTexture() override;
    void setTexture(SGTexture2D* texture) override;

    void setFlipX(bool flipX);
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flipY);
    bool isFlipY() const { return m_flipY; }

    uint32_t getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(uint32_t atlasIndex) { m_atlasIndex = atlasIndex; }
    SGTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    void setTextureAtlas(SGTextureAtlas* textureAtlas) { m_textureAtlas = textureAtlas; }
    const sgV3F_C4B_T2F_Quad& getQuad() const { return m_quad; }
    const SGRect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const SGPoint& getOffsetPosition() const { return m_offsetPosition; }
    const SGPoint& getUnflippedOffsetPosition() const { return m_unflippedOffsetPositionFromCenter; }
    bool shouldBeHidden() const { return m_shouldBeHidden; }
    const SGAffineTransform& getTransformToBatch() const { return m_transformToBatch; }

protected:
    // Writes the displayed colour (premultiplied when asked) into the quad.
    virtual void updateColor();
    // Vertex positions of the self-rendered quad from the offset and rect.
    void setSelfRenderedVertices();
    // What every transform setter does to a batched sprite.
    void markBatchedTransformDirty();

    SGTextureAtlas* m_textureAtlas = nullptr;
    uint32_t m_atlasIndex = kSGSpriteIndexNotInitialized;
    SGSpriteBatchNode* m_batchNode = nullptr;
    bool m_dirty = false;
    bool m_recursiveDirty = false;
    bool m_hasChildren = false;
    bool m_shouldBeHidden = false;
    SGAffineTransform m_transformToBatch = SGAffineTransformIdentity;
    sgBlendFunc m_blendFunc = kSGBlendFuncPremultiplied;
    SGTexture2D* m_texture = nullptr;
    SGRect m_rect;
    bool m_rectRotated = false;
    SGPoint m_offsetPosition;
    SGPoint m_unflippedOffsetPositionFromCenter;
    sgV3F_C4B_T2F_Quad m_quad{};
    bool m_opacityModifyRGB = false;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace sg
