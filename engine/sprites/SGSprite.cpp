/*
 * Shows a rectangle of a texture as one quad, drawn either by the sprite itself or through a batch
 * node's texture atlas. The initialisers lead to the three-argument initWithTexture, which resets
 * the state, then sets texture, rectangle and batch mode in that order. Without a batch node,
 * m_quad holds corners in the sprite's own space and draw sends them to GL. With one, setters only
 * mark the sprite dirty, and updateTransform later writes transformed corners to the atlas slot
 * m_atlasIndex. Colour changes go through updateColor in both modes.
 */
#include "sprites/SGSprite.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "base/SGArray.h"
#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGAnimationCache.h"
#include "sprites/SGAnimationFrame.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"

namespace sg {

namespace {

constexpr sgColor4B kOpaqueWhite{255, 255, 255, 255};

// Gives sprites without a texture a 2 by 2 white one. It is stored in the texture cache under a
// fixed key, so later calls find it there instead of building it again.
SGTexture2D* whiteFallbackTexture()
{
    SGTextureCache* cache = SGTextureCache::sharedTextureCache();
    if (SGTexture2D* texture = cache->textureForKey(kSGSpriteWhiteTextureKey)) {
        return texture;
    }
    // Making a texture needs GL. Headless the sprite keeps no texture, which
    // it never draws anyway.
    if (!sgHasGLContext()) {
        return nullptr;
    }
    // 2 by 2 pixels with four channels of 8 bits take 2 * 2 * 4 = 16 bytes; all 0xFF makes them
    // opaque white.
    unsigned char pixels[16];
    std::memset(pixels, 0xFF, sizeof(pixels));
    auto* image = new SGImage();
    SGTexture2D* texture = nullptr;
    if (image->initWithImageData(pixels, sizeof(pixels), SGImage::kFmtRawData, 2, 2, 8)) {
        texture = cache->addUIImage(image, kSGSpriteWhiteTextureKey);
    }
    // The image was only needed for the upload, so the reference from new ends here whether or not
    // a texture was made.
    image->release();
    return texture;
}

// Runs the given initialiser on a new sprite and returns it autoreleased, or null on failure. The
// public factories pass lambdas that may capture by reference, because init is called before this
// returns.
template <typename Init>
SGSprite* createSprite(Init init)
{
    auto* sprite = new SGSprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    // Nobody else has been handed the sprite yet, so it is destroyed directly.
    delete sprite;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

SGSprite* SGSprite::create()
{
    return createSprite([](SGSprite* s) { return s->init(); });
}

SGSprite* SGSprite::create(const char* file)
{
    return createSprite([file](SGSprite* s) { return s->initWithFile(file); });
}

SGSprite* SGSprite::create(const char* file, const SGRect& rect)
{
    return createSprite([file, &rect](SGSprite* s) { return s->initWithFile(file, rect); });
}

SGSprite* SGSprite::createWithTexture(SGTexture2D* texture)
{
    return createSprite([texture](SGSprite* s) { return s->initWithTexture(texture); });
}

SGSprite* SGSprite::createWithTexture(SGTexture2D* texture, const SGRect& rect)
{
    return createSprite([texture, &rect](SGSprite* s) { return s->initWithTexture(texture, rect); });
}

SGSprite* SGSprite::createWithSpriteFrame(SGSpriteFrame* frame)
{
    if (frame == nullptr) {
        return nullptr;
    }
    return createSprite([frame](SGSprite* s) { return s->initWithSpriteFrame(frame); });
}

SGSprite* SGSprite::createWithSpriteFrameName(const char* name)
{
    // An unknown name that yields a null frame ends as a null sprite, through the check in
    // createWithSpriteFrame.
    return createWithSpriteFrame(SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

SGSprite::SGSprite() = default;

SGSprite::~SGSprite()
{
    // Only the texture is retained by this class. setBatchNode stores the batch node and its atlas
    // as plain pointers, so they are not released here.
    SG_SAFE_RELEASE(m_texture);
}

// ---------------------------------------------------------------------------
// Initialisers

bool SGSprite::init()
{
    // A null texture becomes the white fallback when GL is available. The rectangle is empty, so
    // nothing shows until setTextureRect gives it a size.
    return initWithTexture(nullptr, SGRectZero);
}

bool SGSprite::initWithTexture(SGTexture2D* texture, const SGRect& rect, bool rotated)
{
    if (!SGNodeRGBA::init()) {
        return false;
    }
    // Cleared before any setter runs: with no batch node, setAnchorPoint below marks nothing dirty
    // and setTexture accepts the texture.
    m_batchNode = nullptr;
    m_recursiveDirty = false;
    setDirty(false);

    m_opacityModifyRGB = true;
    // Starting values only. When setTexture below stores a texture, updateBlendFunc picks both the
    // blend function and the opacity mode anew. They remain as set here when the sprite ends up
    // without a texture.
    m_blendFunc = kSGBlendFuncPremultiplied;
    m_flipX = false;
    m_flipY = false;

    setAnchorPoint(SGPoint(0.5f, 0.5f));
    m_offsetPosition = SGPointZero;
    m_hasChildren = false;

    std::memset(&m_quad, 0, sizeof(m_quad));
    m_quad.bl.colors = kOpaqueWhite;
    m_quad.br.colors = kOpaqueWhite;
    m_quad.tl.colors = kOpaqueWhite;
    m_quad.tr.colors = kOpaqueWhite;

    // Headless (no view) there is nothing to compile with; draw picks the
    // program up once a view is attached.
    if (sgHasGLContext()) {
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor));
    }

    // The texture must come before the rectangle, because setTextureCoords divides by the pixel
    // size of m_texture.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Besides clearing the atlas pointer, this sets m_atlasIndex to the not-initialised value and
    // rebuilds the sprite's own corners.
    setBatchNode(nullptr);
    return true;
}

bool SGSprite::initWithTexture(SGTexture2D* texture, const SGRect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool SGSprite::initWithTexture(SGTexture2D* texture)
{
    // The rectangle covers the whole texture in points, the unit setTextureRect expects; pixels
    // are worked out later in setTextureCoords.
    SGRect rect;
    if (texture != nullptr) {
        rect.size = texture->getContentSize();
    }
    return initWithTexture(texture, rect);
}

bool SGSprite::initWithSpriteFrame(SGSpriteFrame* frame)
{
    if (frame == nullptr) {
        return false;
    }
    // This first pass treats the picture as unrotated and untrimmed. setDisplayFrame then applies
    // the frame's rotation, offset and original size, so it has to come second.
    const bool ok = initWithTexture(frame->getTexture(), frame->getRect());
    setDisplayFrame(frame);
    return ok;
}

bool SGSprite::initWithSpriteFrameName(const char* name)
{
    return initWithSpriteFrame(SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name));
}

bool SGSprite::initWithFile(const char* file, const SGRect& rect)
{
    if (file == nullptr) {
        return false;
    }
    // Loading comes before initWithTexture so that a failed load is reported as false. Passing the
    // null on would instead produce a sprite with the white fallback.
    SGTexture2D* texture = SGTextureCache::sharedTextureCache()->addImage(file);
    if (texture == nullptr) {
        return false;
    }
    return initWithTexture(texture, rect);
}

bool SGSprite::initWithFile(const char* file)
{
    if (file == nullptr) {
        return false;
    }
    SGTexture2D* texture = SGTextureCache::sharedTextureCache()->addImage(file);
    if (texture == nullptr) {
        return false;
    }
    return initWithTexture(texture, SGRect(0.0f, 0.0f, texture->getContentSize().width,
                                           texture->getContentSize().height));
}

// ---------------------------------------------------------------------------
// Transform setters: a batched sprite must rewrite its quad (and its sprite
// children theirs) before the next draw.

void SGSprite::markBatchedTransformDirty()
{
    // m_recursiveDirty means this sprite and its sprite children are already marked, so several
    // setters in one frame walk the subtree once. updateTransform clears the flag. Unbatched
    // sprites skip all this, since their corners do not include the node transform.
    if (m_batchNode != nullptr && !m_recursiveDirty) {
        m_recursiveDirty = true;
        setDirty(true);
        if (m_hasChildren) {
            setDirtyRecursively(true);
        }
    }
}

void SGSprite::setVertexZ(float vertexZ)
{
    // A batched sprite writes this depth into all four corners in updateTransform;
    // setSelfRenderedVertices uses 0 instead.
    SGNodeRGBA::setVertexZ(vertexZ);
    markBatchedTransformDirty();
}

void SGSprite::setScaleX(float scaleX)
{
    SGNodeRGBA::setScaleX(scaleX);
    markBatchedTransformDirty();
}

void SGSprite::setScaleY(float scaleY)
{
    SGNodeRGBA::setScaleY(scaleY);
    markBatchedTransformDirty();
}

void SGSprite::setScale(float scale)
{
    SGNodeRGBA::setScale(scale);
    markBatchedTransformDirty();
}

void SGSprite::setPosition(const SGPoint& position)
{
    // The base class stores the value and the call below only sets flags. The atlas sees the new
    // position when updateTransform next runs, so many moves between two draws cost one quad
    // update.
    SGNodeRGBA::setPosition(position);
    markBatchedTransformDirty();
}

void SGSprite::setSkewX(float skewX)
{
    SGNodeRGBA::setSkewX(skewX);
    markBatchedTransformDirty();
}

void SGSprite::setSkewY(float skewY)
{
    SGNodeRGBA::setSkewY(skewY);
    markBatchedTransformDirty();
}

void SGSprite::setAnchorPoint(const SGPoint& anchorPoint)
{
    SGNodeRGBA::setAnchorPoint(anchorPoint);
    markBatchedTransformDirty();
}

void SGSprite::setVisible(bool visible)
{
    // Visibility counts as a transform change because updateTransform hides a batched sprite by
    // collapsing its quad, and its sprite children have to follow.
    SGNodeRGBA::setVisible(visible);
    markBatchedTransformDirty();
}

void SGSprite::setRotation(float degrees)
{
    SGNodeRGBA::setRotation(degrees);
    markBatchedTransformDirty();
}

void SGSprite::setRotationX(float degrees)
{
    SGNodeRGBA::setRotationX(degrees);
    markBatchedTransformDirty();
}

void SGSprite::setRotationY(float degrees)
{
    SGNodeRGBA::setRotationY(degrees);
    markBatchedTransformDirty();
}

void SGSprite::ignoreAnchorPointForPosition(bool ignore)
{
    SGNodeRGBA::ignoreAnchorPointForPosition(ignore);
}

// ---------------------------------------------------------------------------
// Children

void SGSprite::addChild(SGNode* child, int zOrder, int tag)
{
    if (child == nullptr) {
        return;
    }
    // The batch node draws quads from one atlas, so another kind of node has no place in it. Such
    // a child is refused before either the batch or the child list is touched.
    if (m_batchNode != nullptr) {
        auto* sprite = dynamic_cast<SGSprite*>(child);
        if (sprite == nullptr) {
            SGLog("SGSprite: a batched sprite takes only sprites as children");
            return;
        }
        m_batchNode->appendChild(sprite);
        // Marks this sprite and its sprite ancestors for sorting, so that the new child's place by
        // z order is settled in sortAllChildren.
        if (!m_reorderChildDirty) {
            setReorderChildDirtyRecursively();
        }
    }
    SGNodeRGBA::addChild(child, zOrder, tag);
    m_hasChildren = true;
}

void SGSprite::removeChild(SGNode* child, bool cleanup)
{
    // The membership test comes first so that a sprite belonging to another parent does not lose
    // its atlas quad.
    if (child == nullptr || m_children == nullptr || !m_children->containsObject(child)) {
        return;
    }
    if (m_batchNode != nullptr) {
        if (auto* sprite = dynamic_cast<SGSprite*>(child)) {
            // Taken out of the atlas while m_children still holds the child, so the pointer is
            // valid during the call.
            m_batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    SGNodeRGBA::removeChild(child, cleanup);
}

void SGSprite::removeAllChildrenWithCleanup(bool cleanup)
{
    // The quads leave the atlas before the base class empties the list, as afterwards the children
    // could no longer be reached from here.
    if (m_batchNode != nullptr && m_children != nullptr) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            if (auto* sprite = dynamic_cast<SGSprite*>(m_children->objectAtIndex(i))) {
                m_batchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    SGNodeRGBA::removeAllChildrenWithCleanup(cleanup);
    m_hasChildren = false;
}

void SGSprite::reorderChild(SGNode* child, int zOrder)
{
    // An equal z order returns early, so nothing is marked or sorted for it.
    if (child == nullptr || zOrder == child->getZOrder()) {
        return;
    }
    // Only the first reorder since the last sort notifies the batch node; while
    // m_reorderChildDirty is set, later ones just store their z order through the base class.
    if (m_batchNode != nullptr && !m_reorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_batchNode->reorderBatch(true);
    }
    SGNodeRGBA::reorderChild(child, zOrder);
}

void SGSprite::sortAllChildren()
{
    // The flag makes repeated calls cheap: without an added or reordered child since the last
    // sort, the subtree is not visited.
    if (!m_reorderChildDirty) {
        return;
    }
    // The node's sort is the same stable insertion sort.
    SGNodeRGBA::sortAllChildren();
    // In a batch the whole subtree shares one atlas, so the order of grandchildren matters too and
    // sorting goes on downwards. Unbatched, only the direct children are sorted here.
    if (m_batchNode != nullptr && m_children != nullptr) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            static_cast<SGNode*>(m_children->objectAtIndex(i))->sortAllChildren();
        }
    }
    m_reorderChildDirty = false;
}

// Marks this sprite and the sprites above it, up to but not including the batch node.
// sortAllChildren stops at a node whose flag is clear, so a reordered grandchild would never be
// reached if its ancestors were left unmarked.
void SGSprite::setReorderChildDirtyRecursively()
{
    // A flag already set ends the climb, which also stops the loop and the recursive calls below
    // from repeating work on the same ancestors.
    if (m_reorderChildDirty) {
        return;
    }
    m_reorderChildDirty = true;
    for (SGNode* node = m_parent; node != nullptr && node != m_batchNode; node = node->getParent()) {
        auto* sprite = dynamic_cast<SGSprite*>(node);
        if (sprite == nullptr) {
            break;
        }
        sprite->setReorderChildDirtyRecursively();
    }
}

// Passes the mark down through the sprite children, because each child's batch transform is built
// on its parent's. Other node types are skipped along with whatever lies below them.
void SGSprite::setDirtyRecursively(bool value)
{
    m_recursiveDirty = value;
    setDirty(value);
    if (m_hasChildren && m_children != nullptr) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            if (auto* sprite = dynamic_cast<SGSprite*>(m_children->objectAtIndex(i))) {
                sprite->setDirtyRecursively(true);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Batch mode

SGSpriteBatchNode* SGSprite::getBatchNode()
{
    // Null means that the sprite draws itself.
    return m_batchNode;
}

void SGSprite::setBatchNode(SGSpriteBatchNode* batchNode)
{
    m_batchNode = batchNode;
    if (batchNode != nullptr) {
        // A placeholder until updateTransform computes the real matrix. The atlas slot is not
        // chosen here; m_atlasIndex keeps its value when a batch node is set.
        m_transformToBatch = SGAffineTransformIdentity;
        m_textureAtlas = batchNode->getTextureAtlas();
    } else {
        m_textureAtlas = nullptr;
        m_recursiveDirty = false;
        m_atlasIndex = kSGSpriteIndexNotInitialized;
        setDirty(false);
        // The corners may still be in batch space or collapsed to zero from updateTransform, so
        // they are rebuilt in the sprite's own space for draw.
        setSelfRenderedVertices();
    }
}

bool SGSprite::isDirty()
{
    return m_dirty;
}

void SGSprite::setDirty(bool dirty)
{
    // Affects this sprite alone; markBatchedTransformDirty and setDirtyRecursively are the ways to
    // reach its children.
    m_dirty = dirty;
}

// Brings a dirty sprite's quad up to date and copies it to the atlas. A parent must be handled
// before its children, because they read its m_transformToBatch and m_shouldBeHidden.
void SGSprite::updateTransform()
{
    if (m_dirty) {
        // A parent that is the batch node itself, or is not a sprite, counts as no parent sprite;
        // the sprite's own matrix then leads straight to batch space.
        auto* parentSprite = m_parent != nullptr && m_parent != m_batchNode ? dynamic_cast<SGSprite*>(m_parent)
                                                                            : nullptr;
        if (!m_visible || (parentSprite != nullptr && parentSprite->m_shouldBeHidden)) {
            // The atlas slot stays occupied, so a hidden sprite is drawn with all corners on one
            // point, which covers no pixels. m_shouldBeHidden carries this down to children that
            // are themselves visible.
            m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices = m_quad.bl.vertices = sgVertex3F{0, 0, 0};
            m_shouldBeHidden = true;
        } else {
            m_shouldBeHidden = false;
            if (parentSprite == nullptr) {
                m_transformToBatch = nodeToParentTransform();
            } else {
                // The sprite's own matrix is applied first, then the parent's. With plain moves, a
                // child at (10, 0) under a parent at (100, 50) lands at (110, 50).
                m_transformToBatch = SGAffineTransformConcat(nodeToParentTransform(), parentSprite->m_transformToBatch);
            }
            const SGAffineTransform& t = m_transformToBatch;
            const float x1 = m_offsetPosition.x;
            const float y1 = m_offsetPosition.y;
            const float x2 = x1 + m_rect.size.width;
            const float y2 = y1 + m_rect.size.height;
            // Transforms all four corners separately, since rotation or skew leaves the sides no
            // longer parallel to the axes.
            auto corner = [&t, this](float x, float y) {
                return sgVertex3F{t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, m_vertexZ};
            };
            m_quad.bl.vertices = corner(x1, y1);
            m_quad.br.vertices = corner(x2, y1);
            m_quad.tr.vertices = corner(x2, y2);
            m_quad.tl.vertices = corner(x1, y2);
        }
        // Without an assigned slot there is nowhere to write; the new corners then stay in m_quad
        // only.
        if (m_textureAtlas != nullptr && m_atlasIndex != kSGSpriteIndexNotInitialized) {
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        }
        m_recursiveDirty = false;
        setDirty(false);
    }
    // Called last, when the matrix and hidden state that child sprites depend on are current.
    SGNodeRGBA::updateTransform();
}

// ---------------------------------------------------------------------------
// Picture

void SGSprite::setTextureRect(const SGRect& rect)
{
    // Treats the rectangle as a whole, untrimmed picture, so the content size becomes the
    // rectangle's size and any earlier rotation is dropped.
    setTextureRect(rect, false, rect.size);
}

void SGSprite::setTextureRect(const SGRect& rect, bool rotated, const SGSize& untrimmedSize)
{
    // Rotation, content size and m_rect must be in place before the steps below: setTextureCoords
    // reads the first, and the offset is worked out from the other two.
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // The frame's offset runs from the centre of the untrimmed picture to the centre of the
    // trimmed one, so flipping mirrors it. The stored value stays unflipped, which lets a second
    // flip restore the original.
    SGPoint relativeOffset = m_unflippedOffsetPositionFromCenter;
    if (m_flipX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (m_flipY) {
        relativeOffset.y = -relativeOffset.y;
    }
    // Turns the centre offset into the lower left corner of the trimmed picture. With content
    // width 100, rectangle width 60 and offset 5 it is 5 + (100 - 60) * 0.5 = 25; flipped it is -5
    // + 20 = 15.
    m_offsetPosition.x = relativeOffset.x + (m_contentSize.width - m_rect.size.width) * 0.5f;
    m_offsetPosition.y = relativeOffset.y + (m_contentSize.height - m_rect.size.height) * 0.5f;

    if (m_batchNode != nullptr) {
        setDirty(true);
        return;
    }
    setSelfRenderedVertices();
}

// Sets the corners in the sprite's own space, with no node transform applied, unlike
// updateTransform. It needs m_offsetPosition and m_rect to be current.
void SGSprite::setSelfRenderedVertices()
{
    const float x1 = m_offsetPosition.x;
    const float y1 = m_offsetPosition.y;
    const float x2 = x1 + m_rect.size.width;
    const float y2 = y1 + m_rect.size.height;
    m_quad.bl.vertices = sgVertex3F{x1, y1, 0.0f};
    m_quad.br.vertices = sgVertex3F{x2, y1, 0.0f};
    m_quad.tl.vertices = sgVertex3F{x1, y2, 0.0f};
    m_quad.tr.vertices = sgVertex3F{x2, y2, 0.0f};
}

void SGSprite::setVertexRect(const SGRect& rect)
{
    // Kept in points and unflipped, so setFlipX, setFlipY and displayFrame can use it again as it
    // stands.
    m_rect = rect;
}

// Maps the rectangle, given in points, to texture coordinates from 0 to 1. Flipping swaps
// coordinates rather than corners, so the quad's geometry is the same either way.
void SGSprite::setTextureCoords(const SGRect& rectInPoints)
{
    const float scale = SGDirector::sharedDirector()->getContentScaleFactor();
    const SGRect rect(rectInPoints.origin.x * scale, rectInPoints.origin.y * scale, rectInPoints.size.width * scale,
                      rectInPoints.size.height * scale);

    // A batched sprite samples the atlas texture, so its size is the one to divide by, even if
    // m_texture holds something else.
    SGTexture2D* texture = m_batchNode != nullptr
                               ? (m_textureAtlas != nullptr ? m_textureAtlas->getTexture() : nullptr)
                               : m_texture;
    // With no texture there is no size to divide by; the old coordinates stay.
    if (texture == nullptr) {
        return;
    }
    const float atlasWidth = static_cast<float>(texture->getPixelsWide());
    const float atlasHeight = static_cast<float>(texture->getPixelsHigh());

    // Half a texel in on every side, so that neighbouring pictures of a sheet
    // never bleed in through linear filtering.
    float left = (2.0f * rect.origin.x + 1.0f) / (2.0f * atlasWidth);
    // In a texture 256 pixels wide, a picture at x 32 with width 64 gets left = 65 / 512 and right
    // = 65 / 512 + 126 / 512 = 191 / 512. Those are the centres of its first and last texels, 32.5
    // and 95.5.
    float top = (2.0f * rect.origin.y + 1.0f) / (2.0f * atlasHeight);
    // A rotated picture lies on its side in the sheet while its rectangle keeps the upright size.
    // It therefore spans its height across the texture and its width down it.
    if (m_rectRotated) {
        float right = left + (2.0f * rect.size.height - 2.0f) / (2.0f * atlasWidth);
        float bottom = top + (2.0f * rect.size.width - 2.0f) / (2.0f * atlasHeight);
        // The picture's x axis runs down the sheet here, from top at bl to bottom at br, so a
        // horizontal flip swaps top and bottom.
        if (m_flipX) {
            std::swap(top, bottom);
        }
        if (m_flipY) {
            std::swap(left, right);
        }
        m_quad.bl.texCoords = sgTex2F{left, top};
        m_quad.br.texCoords = sgTex2F{left, bottom};
        m_quad.tl.texCoords = sgTex2F{right, top};
        m_quad.tr.texCoords = sgTex2F{right, bottom};
    } else {
        float right = left + (2.0f * rect.size.width - 2.0f) / (2.0f * atlasWidth);
        float bottom = top + (2.0f * rect.size.height - 2.0f) / (2.0f * atlasHeight);
        if (m_flipX) {
            std::swap(left, right);
        }
        if (m_flipY) {
            std::swap(top, bottom);
        }
        // The lower corners take the larger vertical coordinate, because the rectangle's y is
        // measured downwards from the top of the picture while the sprite's y points up.
        m_quad.bl.texCoords = sgTex2F{left, bottom};
        m_quad.br.texCoords = sgTex2F{right, bottom};
        m_quad.tl.texCoords = sgTex2F{left, top};
        m_quad.tr.texCoords = sgTex2F{right, top};
    }
}

void SGSprite::setFlipX(bool flipX)
{
    // Running the full setTextureRect matters, since a flip changes the offset of a trimmed
    // picture as well as its texture coordinates. Passing the current rotation and content size
    // keeps both unchanged.
    if (m_flipX != flipX) {
        m_flipX = flipX;
        setTextureRect(m_rect, m_rectRotated, m_contentSize);
    }
}

void SGSprite::setFlipY(bool flipY)
{
    if (m_flipY != flipY) {
        m_flipY = flipY;
        setTextureRect(m_rect, m_rectRotated, m_contentSize);
    }
}

void SGSprite::setDisplayFrame(SGSpriteFrame* frame)
{
    if (frame == nullptr) {
        return;
    }
    // Stored before setTextureRect, which derives m_offsetPosition from it. The texture also goes
    // first, as the new coordinates depend on its size.
    m_unflippedOffsetPositionFromCenter = frame->getOffset();
    SGTexture2D* texture = frame->getTexture();
    if (texture != m_texture) {
        setTexture(texture);
    }
    m_rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), m_rectRotated, frame->getOriginalSize());
}

bool SGSprite::isFrameDisplayed(SGSpriteFrame* frame)
{
    if (frame == nullptr) {
        return false;
    }
    // Compares GL names when both textures exist, so two texture objects with the same name count
    // as equal. If either is missing, the pointers decide, and two nulls match.
    SGTexture2D* frameTexture = frame->getTexture();
    const bool sameTexture = frameTexture != nullptr && m_texture != nullptr
                                 ? frameTexture->getName() == m_texture->getName()
                                 : frameTexture == m_texture;
    return frame->getRect().equals(m_rect) && sameTexture &&
           frame->getOffset().equals(m_unflippedOffsetPositionFromCenter);
}

// Builds a new frame from the current state instead of returning the one last set, so changes made
// through setTextureRect are included. Points are multiplied by the content scale: at factor 2, a
// 30 by 20 rectangle is passed as 60 by 40.
SGSpriteFrame* SGSprite::displayFrame()
{
    const float scale = SGDirector::sharedDirector()->getContentScaleFactor();
    const SGRect rectInPixels(m_rect.origin.x * scale, m_rect.origin.y * scale, m_rect.size.width * scale,
                              m_rect.size.height * scale);
    return SGSpriteFrame::createWithTexture(m_texture, rectInPixels, m_rectRotated,
                                            m_unflippedOffsetPositionFromCenter * scale, m_contentSize * scale);
}

void SGSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex)
{
    // Negative indexes are turned away before the casts to unsigned below. A bad index, an unknown
    // name or an animation without frames leaves the picture as it was.
    if (animationName == nullptr || frameIndex < 0) {
        return;
    }
    SGAnimation* animation = SGAnimationCache::sharedAnimationCache()->animationByName(animationName);
    SGArray* frames = animation != nullptr ? animation->getFrames() : nullptr;
    if (frames == nullptr || static_cast<unsigned int>(frameIndex) >= frames->count()) {
        return;
    }
    if (auto* frame = dynamic_cast<SGAnimationFrame*>(frames->objectAtIndex(static_cast<unsigned int>(frameIndex)))) {
        setDisplayFrame(frame->getSpriteFrame());
    }
}

// ---------------------------------------------------------------------------
// Texture and blending

void SGSprite::setBlendFunc(sgBlendFunc blendFunc)
{
    // Lasts until the texture changes: setTexture then calls updateBlendFunc, which replaces it. A
    // custom blend function therefore has to be set after the texture.
    m_blendFunc = blendFunc;
}

sgBlendFunc SGSprite::getBlendFunc()
{
    return m_blendFunc;
}

SGTexture2D* SGSprite::getTexture()
{
    return m_texture;
}

void SGSprite::setTexture(SGTexture2D* texture)
{
    // The fallback is chosen before the comparison below, so passing null twice does not replace
    // the white texture with itself.
    if (texture == nullptr) {
        texture = whiteFallbackTexture();
    }
    // Batched sprites always draw with the batch node's texture.
    if (m_batchNode == nullptr && texture != m_texture) {
        SG_SAFE_RETAIN(texture);
        SG_SAFE_RELEASE(m_texture);
        m_texture = texture;
        updateBlendFunc();
    }
}

void SGSprite::updateBlendFunc()
{
    // Premultiplied pixels already have their colour scaled by alpha, so the vertex colour must be
    // scaled by opacity as well. The blend function and that mode are switched together to stay
    // matched; a sprite with no texture gets the non-premultiplied pair.
    if (m_texture != nullptr && m_texture->hasPremultipliedAlpha()) {
        m_blendFunc = kSGBlendFuncPremultiplied;
        setOpacityModifyRGB(true);
    } else {
        m_blendFunc = kSGBlendFuncNonPremultiplied;
        setOpacityModifyRGB(false);
    }
}

// ---------------------------------------------------------------------------
// Colour

void SGSprite::updateColor()
{
    sgColor4B color{m_rgba.displayedColor.r, m_rgba.displayedColor.g, m_rgba.displayedColor.b, m_rgba.displayedOpacity};
    // Scales colour by opacity and drops the fraction: red 200 at opacity 128 becomes 200 * 128 /
    // 255 = 100.39, stored as 100. Alpha itself stays 128.
    if (m_opacityModifyRGB) {
        const float f = static_cast<float>(m_rgba.displayedOpacity) / 255.0f;
        color.r = static_cast<uint8_t>(static_cast<float>(color.r) * f);
        color.g = static_cast<uint8_t>(static_cast<float>(color.g) * f);
        color.b = static_cast<uint8_t>(static_cast<float>(color.b) * f);
    }
    m_quad.bl.colors = color;
    m_quad.br.colors = color;
    m_quad.tl.colors = color;
    m_quad.tr.colors = color;

    if (m_batchNode != nullptr) {
        // With a slot, the quad is uploaded at once, since a colour change needs no new transform.
        // Without one, the sprite is only marked dirty and the atlas is left alone.
        if (m_atlasIndex != kSGSpriteIndexNotInitialized) {
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void SGSprite::setColor(const sgColor3B& color)
{
    // The base call comes first because updateColor reads the displayed colour and opacity from
    // m_rgba, not the argument.
    SGNodeRGBA::setColor(color);
    updateColor();
}

void SGSprite::setOpacity(uint8_t opacity)
{
    SGNodeRGBA::setOpacity(opacity);
    updateColor();
}

void SGSprite::setOpacityModifyRGB(bool modify)
{
    // Recolouring only on a real change lets updateBlendFunc call this for every new texture
    // without rewriting the quad each time.
    if (m_opacityModifyRGB != modify) {
        m_opacityModifyRGB = modify;
        updateColor();
    }
}

bool SGSprite::isOpacityModifyRGB()
{
    return m_opacityModifyRGB;
}

void SGSprite::updateDisplayedColor(const sgColor3B& parentColor)
{
    // A change handed down from the parent must also reach the four vertex colours, so this
    // recolours just as setColor does.
    SGNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void SGSprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    SGNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// ---------------------------------------------------------------------------
// Drawing

void SGSprite::draw()
{
    // Batched sprites are drawn by their batch node; headless nothing is.
    if (m_batchNode != nullptr || m_texture == nullptr || !sgHasGLContext()) {
        return;
    }
    // Reached when the sprite was initialised before GL was available. The program is looked up on
    // the first draw and then kept; if none is found, nothing is drawn this time.
    if (m_shaderProgram == nullptr) {
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor));
        if (m_shaderProgram == nullptr) {
            return;
        }
    }
    // The program has to be in use before its uniforms are set, because GL applies uniform values
    // to the current program.
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();

    sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    sgGLBindTexture2D(m_texture->getName());
    sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);

    constexpr GLsizei kStride = sizeof(sgV3F_C4B_T2F);
    // The attribute pointers are addresses inside m_quad, not offsets into a buffer object. This
    // relies on no array buffer being bound, and GL reads the corners during glDrawArrays.
    const auto* base = reinterpret_cast<const unsigned char*>(&m_quad);
    glVertexAttribPointer(kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kStride,
                          base + offsetof(sgV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          base + offsetof(sgV3F_C4B_T2F, texCoords));
    // GL_TRUE maps the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          base + offsetof(sgV3F_C4B_T2F, colors));
    // Four vertices in a strip make two triangles that share an edge. They are taken in the order
    // the corners lie in m_quad's memory, so the quad's layout must suit a strip.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    SGDirector::sharedDirector()->incrementDrawCount();
}

}  // namespace sg
