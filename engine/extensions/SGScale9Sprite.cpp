/*
 * Draws a texture region as nine sprites, so that it can be resized while its corners keep their
 * size. Every way of giving it an image ends in updateWithBatchNode, which cuts the region at the
 * cap insets and puts the parts in a batch node, the child of this sprite. Size changes only mark
 * the layout as stale; the next visit runs updatePositions before drawing. Changing insets or the
 * frame builds all parts anew, so pointers from getPart must not be kept across such calls.
 */
#include "extensions/SGScale9Sprite.h"

#include "base/SGAffineTransform.h"
#include "base/SGArray.h"
#include "base/SGMacros.h"
#include "director/SGLog.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"

namespace sg::extension {

namespace {

// Nine parts fit the batch node's atlas without growing it.
constexpr unsigned int kPartCapacity = 9;
// A quarter turn, as the sheets store rotated regions.
constexpr float kQuarterTurn = 1.5707964f;

// Runs init on a new sprite; destroys it and answers null on failure.
template <typename Init>
SGScale9Sprite* build(Init init)
{
    auto* sprite = new SGScale9Sprite();
    if (init(sprite)) {
        // The count from new passes to the autorelease pool, so a caller that keeps the sprite
        // must retain it.
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// scale for stretching a part of the given size over sizable; an empty
// centre has nothing to stretch and keeps scale 1.
float stretch(float sizable, float partSize)
{
    // A centre 50 wide that has to cover 250 gets scale 5. The test also avoids a division by
    // zero.
    return partSize != 0.0f ? sizable / partSize : 1.0f;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

SGScale9Sprite* SGScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName)
{
    SGScale9Sprite* sprite = build([&](SGScale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
    // A null or unknown name makes the init fail without a message, so the failure is logged here.
    if (sprite == nullptr) {
        SGLog("Could not allocate SGScale9Sprite()");
    }
    return sprite;
}

SGScale9Sprite* SGScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName, const SGRect& capInsets)
{
    return build([&](SGScale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

SGScale9Sprite* SGScale9Sprite::createWithSpriteFrame(SGSpriteFrame* spriteFrame)
{
    return build([&](SGScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

SGScale9Sprite* SGScale9Sprite::createWithSpriteFrame(SGSpriteFrame* spriteFrame, const SGRect& capInsets)
{
    return build([&](SGScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

SGScale9Sprite* SGScale9Sprite::create(const char* file, const SGRect& rect, const SGRect& capInsets)
{
    return build([&](SGScale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

SGScale9Sprite* SGScale9Sprite::create(const char* file)
{
    return build([&](SGScale9Sprite* s) { return s->initWithFile(file); });
}

SGScale9Sprite* SGScale9Sprite::create()
{
    return build([](SGScale9Sprite* s) { return s->init(); });
}

SGScale9Sprite::~SGScale9Sprite()
{
    // Each part still carries the count from its creation in updateWithBatchNode, apart from any
    // its parent holds; this gives it back.
    releaseParts();
    SG_SAFE_RELEASE(m_scale9Image);
}

bool SGScale9Sprite::init()
{
    // Succeeds with no image and no parts. Until setSpriteFrame supplies an image, the colour,
    // opacity and cap inset setters return without storing anything.
    return initWithBatchNode(nullptr, SGRectZero, SGRectZero);
}

bool SGScale9Sprite::initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, const SGRect& capInsets)
{
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool SGScale9Sprite::initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, bool rotated,
                                       const SGRect& capInsets)
{
    // A missing batch node is no failure here, it leaves the sprite empty. updateWithBatchNode
    // fails only for null, so its result needs no check.
    if (batchNode != nullptr) {
        updateWithBatchNode(batchNode, rect, rotated, capInsets);
        setAnchorPoint(SGPoint(0.5f, 0.5f));
    }
    m_positionsAreDirty = true;
    return true;
}

bool SGScale9Sprite::initWithFile(const char* file)
{
    // A zero rect stands for the whole texture, and zero insets for a cut into equal thirds.
    return initWithFile(file, SGRectZero, SGRectZero);
}

bool SGScale9Sprite::initWithFile(const SGRect& capInsets, const char* file)
{
    return initWithFile(file, SGRectZero, capInsets);
}

bool SGScale9Sprite::initWithFile(const char* file, const SGRect& rect)
{
    return initWithFile(file, rect, SGRectZero);
}

bool SGScale9Sprite::initWithFile(const char* file, const SGRect& rect, const SGRect& capInsets)
{
    SGSpriteBatchNode* batchNode = file != nullptr ? SGSpriteBatchNode::create(file, kPartCapacity) : nullptr;
    if (batchNode == nullptr) {
        // Null is replaced by a text because passing it to %s is undefined.
        SGLog("SGScale9Sprite: cannot load the image %s", file != nullptr ? file : "(null)");
        return false;
    }
    return initWithBatchNode(batchNode, rect, capInsets);
}

bool SGScale9Sprite::initWithSpriteFrame(SGSpriteFrame* spriteFrame)
{
    return initWithSpriteFrame(spriteFrame, SGRectZero);
}

bool SGScale9Sprite::initWithSpriteFrame(SGSpriteFrame* spriteFrame, const SGRect& capInsets)
{
    // A null frame and a frame without texture both lead to a null batch node, so one check below
    // covers the two.
    SGTexture2D* texture = spriteFrame != nullptr ? spriteFrame->getTexture() : nullptr;
    SGSpriteBatchNode* batchNode =
        texture != nullptr ? SGSpriteBatchNode::createWithTexture(texture, kPartCapacity) : nullptr;
    if (batchNode == nullptr) {
        SGLog("SGScale9Sprite: the sprite frame has no texture to draw from");
        return false;
    }
    // A batch node exists only if spriteFrame was not null, so the frame can be read here.
    return initWithBatchNode(batchNode, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool SGScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName)
{
    return initWithSpriteFrameName(spriteFrameName, SGRectZero);
}

bool SGScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, const SGRect& capInsets)
{
    if (spriteFrameName == nullptr) {
        return false;
    }
    SGSpriteFrame* frame = SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    if (frame == nullptr) {
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

// ---------------------------------------------------------------------------
// Building the parts

SGSprite* SGScale9Sprite::getPart(SGScale9Part part) const
{
    // Answers null for a value outside the nine, and for any part while the sprite has no image.
    switch (part) {
    case kSGScale9Centre:
        return m_centre;
    case kSGScale9Top:
        return m_top;
    case kSGScale9Left:
        return m_left;
    case kSGScale9Right:
        return m_right;
    case kSGScale9Bottom:
        return m_bottom;
    case kSGScale9TopRight:
        return m_topRight;
    case kSGScale9TopLeft:
        return m_topLeft;
    case kSGScale9BottomRight:
        return m_bottomRight;
    case kSGScale9BottomLeft:
        return m_bottomLeft;
    }
    return nullptr;
}

// Null parts are skipped, so callers need no check of their own on a sprite that is still empty.
template <typename Visit>
void SGScale9Sprite::forEachPart(Visit visit) const
{
    for (SGSprite* part : {m_centre, m_top, m_bottom, m_left, m_right, m_topLeft, m_topRight, m_bottomLeft,
                           m_bottomRight}) {
        if (part != nullptr) {
            visit(part);
        }
    }
}

void SGScale9Sprite::releaseParts()
{
    // Goes through the members' addresses so that each one also becomes null and no stale pointer
    // stays behind.
    for (SGSprite** part : {&m_centre, &m_top, &m_bottom, &m_left, &m_right, &m_topLeft, &m_topRight, &m_bottomLeft,
                            &m_bottomRight}) {
        SG_SAFE_RELEASE_NULL(*part);
    }
}

bool SGScale9Sprite::updateWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& requestedRect, bool rotated,
                                         const SGRect& capInsets)
{
    // Checked before anything is touched: on failure the old parts and settings remain.
    if (batchNode == nullptr) {
        SGLog("SGScale9Sprite: no batch node to build the parts from");
        return false;
    }
    m_spriteFrameRotated = rotated;
    // Saved now and given to the new parts at the end, which would otherwise start with their own
    // defaults.
    const uint8_t opacity = m_opacity;
    const sgColor3B color = m_colorUnmodified;

    // Empties the whole child list, so a child that other code added to this sprite is dropped by
    // a rebuild too. The batch node survives this because m_scale9Image holds its own count on it.
    removeAllChildrenWithCleanup(true);
    releaseParts();

    // setCapInsets passes the node already held here; its count then stays as it is. A different
    // node is retained before the old one is let go.
    if (batchNode != m_scale9Image) {
        batchNode->retain();
        SG_SAFE_RELEASE(m_scale9Image);
        m_scale9Image = batchNode;
    }
    // A reused batch node still holds the previous parts, which would be drawn along with the new
    // ones.
    m_scale9Image->removeAllChildrenWithCleanup(true);

    // Keeps the insets as they were asked for, even when zero; m_capInsetsInternal below holds the
    // ones really used.
    m_capInsets = capInsets;

    SGTexture2D* texture = m_scale9Image->getTextureAtlas()->getTexture();
    SGRect rect = requestedRect;
    if (rect.equals(SGRectZero)) {
        const SGSize textureSize = texture->getContentSize();
        rect = SGRect(0.0f, 0.0f, textureSize.width, textureSize.height);
    }

    // Kept so that setCapInsets can cut the same region again without being told it.
    m_spriteRect = rect;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;
    m_capInsetsInternal = capInsets;

    const float w = rect.size.width;
    const float h = rect.size.height;
    // Without insets the cut is into thirds: a region of 90 x 60 gets a centre of (30, 20, 30,
    // 20).
    if (m_capInsetsInternal.equals(SGRectZero)) {
        m_capInsetsInternal = SGRect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
    }

    // The insets are the centre's rectangle, not four distances from the edges. For a region of
    // 100 x 60 and insets (20, 10, 50, 30), left is 20, right 100 - 70 = 30, top 10 and bottom 60
    // - 40 = 20. The rectangle must lie inside the region, or right or bottom turns negative.
    const float left = m_capInsetsInternal.origin.x;
    const float centreWidth = m_capInsetsInternal.size.width;
    const float right = w - (left + centreWidth);
    const float top = m_capInsetsInternal.origin.y;
    const float centreHeight = m_capInsetsInternal.size.height;
    const float bottom = h - (top + centreHeight);

    // Region coordinates: origin at the region's top-left, rows downwards.
    const float midX = left + centreWidth;
    // In the same example midX is 70 and midY 40, so the bottom right part is (70, 40, 30, 20).
    const float midY = top + centreHeight;
    const SGRect centreRect(left, top, centreWidth, centreHeight);
    const SGRect topRect(left, 0.0f, centreWidth, top);
    const SGRect bottomRect(left, midY, centreWidth, bottom);
    const SGRect leftRect(0.0f, top, left, centreHeight);
    const SGRect rightRect(midX, top, right, centreHeight);
    const SGRect topLeftRect(0.0f, 0.0f, left, top);
    const SGRect topRightRect(midX, 0.0f, right, top);
    const SGRect bottomLeftRect(0.0f, midY, left, bottom);
    const SGRect bottomRightRect(midX, midY, right, bottom);

    SGAffineTransform toTexture = SGAffineTransformMakeIdentity();
    if (rotated) {
        // A rotated region lies on its side in the texture, taking up its height across and its
        // width down. A point (px, py) of the region lands at (x + height - py, y + px). With the
        // region at (200, 100) and size 100 x 60, the top left part (0, 0, 20, 10) gets its origin
        // at about (250, 100).
        toTexture = SGAffineTransformTranslate(toTexture, rect.origin.x + rect.size.height, rect.origin.y);
        toTexture = SGAffineTransformRotate(toTexture, kQuarterTurn);
    } else {
        // Without rotation a part is only shifted: (20, 10) in a region at (200, 100) becomes
        // (220, 110).
        toTexture = SGAffineTransformTranslate(toTexture, rect.origin.x, rect.origin.y);
    }

    const auto makePart = [&](const SGRect& partRect, int tag, int zOrder) {
        SGRect textureRect = SGRectApplyAffineTransform(partRect, toTexture);
        // A rotated part keeps its own size; only its origin moves.
        textureRect.size = partRect.size;
        // The count from new is not released here: it belongs to the member the part is assigned
        // to, until releaseParts drops it.
        auto* part = new SGSprite();
        part->initWithTexture(texture, textureRect, rotated);
        m_scale9Image->addChild(part, zOrder, tag);
        return part;
    };
    // The z order rises from the centre over the edges to the corners, so the unscaled corners lie
    // on top where parts meet.
    m_centre = makePart(centreRect, kSGScale9Centre, 0);
    m_top = makePart(topRect, kSGScale9Top, 1);
    m_bottom = makePart(bottomRect, kSGScale9Bottom, 1);
    m_left = makePart(leftRect, kSGScale9Left, 1);
    m_right = makePart(rightRect, kSGScale9Right, 1);
    m_topLeft = makePart(topLeftRect, kSGScale9TopLeft, 2);
    m_topRight = makePart(topRightRect, kSGScale9TopRight, 2);
    m_bottomLeft = makePart(bottomLeftRect, kSGScale9BottomLeft, 2);
    m_bottomRight = makePart(bottomRightRect, kSGScale9BottomRight, 2);

    // Returns the sprite to the region's own size and marks the layout as stale, so the new parts
    // are placed at the next visit. A caller that wants another size must set it afterwards.
    setContentSize(rect.size);
    addChild(m_scale9Image);

    // False only for the first build, whose parts keep the defaults they were created with.
    if (m_spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_spritesGenerated = true;
    return true;
}

// ---------------------------------------------------------------------------
// Size and insets

void SGScale9Sprite::setContentSize(const SGSize& size)
{
    SGNodeRGBA::setContentSize(size);
    // Nothing is moved yet, so several size changes between two draws cost one layout.
    m_positionsAreDirty = true;
}

void SGScale9Sprite::visit()
{
    // Must come before the base visit, which would otherwise draw the parts at their old places.
    if (m_positionsAreDirty) {
        updatePositions();
        m_positionsAreDirty = false;
    }
    SGNodeRGBA::visit();
}

void SGScale9Sprite::updatePositions()
{
    // An empty sprite has nothing to lay out. The four edges are not needed for the measurements
    // and are checked one by one below.
    if (m_topLeft == nullptr || m_topRight == nullptr || m_bottomRight == nullptr || m_bottomLeft == nullptr ||
        m_centre == nullptr) {
        return;
    }
    const SGSize size = m_contentSize;
    const SGSize topLeftSize = m_topLeft->getContentSize();
    const SGSize topRightSize = m_topRight->getContentSize();
    const SGSize bottomRightSize = m_bottomRight->getContentSize();
    const SGSize bottomLeftSize = m_bottomLeft->getContentSize();
    const SGSize centreSize = m_centre->getContentSize();

    // What the corners leave over. At 300 x 120 with corners 20 and 30 wide, 10 and 20 high, this
    // is 250 x 90; a centre of 50 x 30 then gets the scales 5 and 3. A size smaller than the
    // corners together makes the scale negative.
    const float sizableWidth = size.width - topLeftSize.width - topRightSize.width;
    const float sizableHeight = size.height - topLeftSize.height - bottomRightSize.height;
    const float horizontalScale = stretch(sizableWidth, centreSize.width);
    const float verticalScale = stretch(sizableHeight, centreSize.height);

    m_centre->setScaleX(horizontalScale);
    m_centre->setScaleY(verticalScale);

    // With an empty centre the far column and row still go to the far edges.
    const float rescaledWidth = centreSize.width != 0.0f ? centreSize.width * horizontalScale : sizableWidth;
    const float rescaledHeight = centreSize.height != 0.0f ? centreSize.height * verticalScale : sizableHeight;
    const float leftWidth = bottomLeftSize.width;
    const float bottomHeight = bottomLeftSize.height;

    // With the anchor at the bottom left, the positions below are the parts' lower left corners
    // and scaling extends them to the right and upwards.
    forEachPart([](SGSprite* part) { part->setAnchorPoint(SGPointZero); });

    // In the example farX is 20 + 250 = 270 and farY 20 + 90 = 110. Here y runs upwards, unlike in
    // the region's coordinates, so the bottom row sits at 0 and the top row at farY.
    const float farX = leftWidth + rescaledWidth;
    const float farY = bottomHeight + rescaledHeight;
    m_bottomLeft->setPosition(SGPoint(0.0f, 0.0f));
    m_bottomRight->setPosition(SGPoint(farX, 0.0f));
    m_topLeft->setPosition(SGPoint(0.0f, farY));
    m_topRight->setPosition(SGPoint(farX, farY));
    // Side parts stretch in height only, and the top and bottom ones in width only; the corners
    // are never scaled.
    if (m_left != nullptr) {
        m_left->setPosition(SGPoint(0.0f, bottomHeight));
        m_left->setScaleY(verticalScale);
    }
    if (m_right != nullptr) {
        m_right->setPosition(SGPoint(farX, bottomHeight));
        m_right->setScaleY(verticalScale);
    }
    if (m_bottom != nullptr) {
        m_bottom->setPosition(SGPoint(leftWidth, 0.0f));
        m_bottom->setScaleX(horizontalScale);
    }
    if (m_top != nullptr) {
        m_top->setPosition(SGPoint(leftWidth, farY));
        m_top->setScaleX(horizontalScale);
    }
    m_centre->setPosition(SGPoint(leftWidth, bottomHeight));
}

SGSize SGScale9Sprite::getOriginalSize()
{
    return m_originalSize;
}

SGSize SGScale9Sprite::getPreferredSize()
{
    return m_preferredSize;
}

void SGScale9Sprite::setPreferredSize(const SGSize& size)
{
    // setContentSize alone resizes the sprite but leaves the preferred size as it was.
    setContentSize(size);
    m_preferredSize = size;
}

SGRect SGScale9Sprite::getCapInsets()
{
    return m_capInsets;
}

void SGScale9Sprite::setCapInsets(const SGRect& capInsets)
{
    if (m_scale9Image == nullptr) {
        return;
    }
    // The rebuild resets the size to the region's, so the current one is saved first and put back
    // after it.
    const SGSize contentSize = m_contentSize;
    updateWithBatchNode(m_scale9Image, m_spriteRect, m_spriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

float SGScale9Sprite::getInsetLeft()
{
    return m_insetLeft;
}

void SGScale9Sprite::setInsetLeft(float inset)
{
    // Stored first, because updateCapInset reads all four distances. Each such setter rebuilds the
    // parts, so setting four insets costs four rebuilds.
    m_insetLeft = inset;
    updateCapInset();
}

float SGScale9Sprite::getInsetTop()
{
    return m_insetTop;
}

void SGScale9Sprite::setInsetTop(float inset)
{
    m_insetTop = inset;
    updateCapInset();
}

float SGScale9Sprite::getInsetRight()
{
    return m_insetRight;
}

void SGScale9Sprite::setInsetRight(float inset)
{
    m_insetRight = inset;
    updateCapInset();
}

float SGScale9Sprite::getInsetBottom()
{
    return m_insetBottom;
}

void SGScale9Sprite::setInsetBottom(float inset)
{
    m_insetBottom = inset;
    updateCapInset();
}

void SGScale9Sprite::updateCapInset()
{
    SGRect insets;
    // Four zero distances would describe a centre filling the whole region; they are passed on as
    // a zero rect instead, which selects the cut into thirds.
    if (m_insetLeft == 0.0f && m_insetTop == 0.0f && m_insetRight == 0.0f && m_insetBottom == 0.0f) {
        insets = SGRectZero;
    } else {
        const float sw = m_spriteRect.size.width;
        const float sh = m_spriteRect.size.height;
        if (m_spriteFrameRotated) {
            insets = SGRect(m_insetBottom, m_insetLeft, sw - m_insetRight - m_insetLeft,
                            sh - m_insetTop - m_insetBottom);
        } else {
            // Turns distances from the edges into the centre's rectangle: for 100 x 60 with left
            // 20, top 10, right 30 and bottom 20 it is (20, 10, 50, 30).
            insets = SGRect(m_insetLeft, m_insetTop, sw - m_insetLeft - m_insetRight,
                            sh - m_insetTop - m_insetBottom);
        }
    }
    setCapInsets(insets);
}

void SGScale9Sprite::setSpriteFrame(SGSpriteFrame* spriteFrame)
{
    SGTexture2D* texture = spriteFrame != nullptr ? spriteFrame->getTexture() : nullptr;
    SGSpriteBatchNode* batchNode =
        texture != nullptr ? SGSpriteBatchNode::createWithTexture(texture, kPartCapacity) : nullptr;
    // Without a usable texture the sprite keeps its present image and insets.
    if (batchNode == nullptr) {
        SGLog("SGScale9Sprite: the sprite frame has no texture to draw from");
        return;
    }
    // Unlike setCapInsets, this does not put the old size back: the sprite takes the size of the
    // new frame, cut into thirds.
    updateWithBatchNode(batchNode, spriteFrame->getRect(), spriteFrame->isRotated(), SGRectZero);
    // Cleared to agree with the zero insets just used; otherwise the next inset setter would mix
    // in distances meant for the old frame. Written directly, since the setters would rebuild the
    // parts each time.
    m_insetLeft = 0.0f;
    m_insetTop = 0.0f;
    m_insetRight = 0.0f;
    m_insetBottom = 0.0f;
}

// ---------------------------------------------------------------------------
// Colour and opacity

void SGScale9Sprite::setColor(const sgColor3B& color)
{
    // On an empty sprite the colour is dropped, not remembered for a later image.
    if (m_scale9Image == nullptr) {
        return;
    }
    m_colorUnmodified = color;
    forEachPart([&](SGSprite* part) { part->setColor(color); });
}

const sgColor3B& SGScale9Sprite::getColor()
{
    return m_colorUnmodified;
}

uint8_t SGScale9Sprite::getOpacity()
{
    return m_opacity;
}

void SGScale9Sprite::setOpacity(uint8_t opacity)
{
    if (m_scale9Image == nullptr) {
        return;
    }
    // Remembered as well as passed on, because a rebuild reads it to set up the new parts.
    m_opacity = opacity;
    forEachPart([&](SGSprite* part) { part->setOpacity(opacity); });
}

void SGScale9Sprite::setOpacityModifyRGB(bool value)
{
    if (m_scale9Image == nullptr) {
        return;
    }
    m_opacityModifyRGB = value;
    forEachPart([&](SGSprite* part) { part->setOpacityModifyRGB(value); });
}

bool SGScale9Sprite::isOpacityModifyRGB()
{
    return m_opacityModifyRGB;
}

void SGScale9Sprite::updateDisplayedColor(const sgColor3B& parentColor)
{
    SGNodeRGBA::updateDisplayedColor(parentColor);
    // The parts are children of the batch node, not of this sprite, so the value is handed to them
    // through setColor.
    setColor(parentColor);
}

void SGScale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    SGNodeRGBA::updateDisplayedOpacity(parentOpacity);
    setOpacity(parentOpacity);
}

}  // namespace sg::extension
