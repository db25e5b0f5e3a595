/*
 * Keeps the quads of a whole sprite subtree in one texture atlas, so that a single drawQuads call
 * paints them all. A sprite entering the tree gets a quad at the end of the atlas and marks the
 * order stale; nothing is put in drawing order until the next visit. That visit sorts the
 * children, renumbers the atlas by walking the tree, lets the children refresh their quads and
 * then draws. The descendants array, the sprites' atlas indices and the atlas quads describe one
 * sequence, so code that moves an entry in one of them must move it in the other two.
 */
#include "sprites/SGSpriteBatchNode.h"

#include <utility>

#include "base/SGArray.h"
#include "base/SGArrayHelpers.h"
#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "sprites/SGSprite.h"

namespace sg {

namespace {

// The cast is unchecked: it relies on addChild refusing whatever is not a sprite, and on the
// caller keeping the index below the array's count.
SGSprite* spriteAt(SGArray* array, unsigned int index)
{
    return static_cast<SGSprite*>(array->objectAtIndex(index));
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

SGSpriteBatchNode* SGSpriteBatchNode::createWithTexture(SGTexture2D* texture, unsigned int capacity)
{
    auto* batchNode = new SGSpriteBatchNode();
    // The new node is owned here until autorelease hands it over; when init fails nobody else
    // holds it yet, so it is deleted directly.
    if (batchNode->initWithTexture(texture, capacity)) {
        batchNode->autorelease();
        return batchNode;
    }
    delete batchNode;
    return nullptr;
}

SGSpriteBatchNode* SGSpriteBatchNode::createWithTexture(SGTexture2D* texture)
{
    return createWithTexture(texture, kSGSpriteBatchNodeDefaultCapacity);
}

SGSpriteBatchNode* SGSpriteBatchNode::create(const char* imageFile, unsigned int capacity)
{
    auto* batchNode = new SGSpriteBatchNode();
    if (batchNode->initWithFile(imageFile, capacity)) {
        batchNode->autorelease();
        return batchNode;
    }
    delete batchNode;
    return nullptr;
}

SGSpriteBatchNode* SGSpriteBatchNode::create(const char* imageFile)
{
    return create(imageFile, kSGSpriteBatchNodeDefaultCapacity);
}

SGSpriteBatchNode::~SGSpriteBatchNode()
{
    // A sprite that someone else still holds must not keep writing into
    // the atlas that goes now.
    if (m_descendants != nullptr) {
        for (unsigned int i = 0; i < m_descendants->count(); ++i) {
            spriteAt(m_descendants, i)->setBatchNode(nullptr);
        }
    }
    SG_SAFE_RELEASE(m_textureAtlas);
    SG_SAFE_RELEASE(m_descendants);
}

bool SGSpriteBatchNode::init()
{
    // A fresh, empty texture gets past the null check in initWithTexture, and capacity 0 selects
    // the default.
    return initWithTexture(SGTexture2D::create(), 0);
}

bool SGSpriteBatchNode::initWithFile(const char* imageFile, unsigned int capacity)
{
    if (imageFile == nullptr) {
        return false;
    }
    SGTexture2D* texture = SGTextureCache::sharedTextureCache()->addImage(imageFile);
    if (texture == nullptr) {
        SGLog("SGSpriteBatchNode: cannot load image \"%s\"", imageFile);
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool SGSpriteBatchNode::initWithTexture(SGTexture2D* texture, unsigned int capacity)
{
    // Without a texture the atlas could draw nothing and every sprite's
    // texture coordinates would be undefined: report the failure instead.
    if (texture == nullptr) {
        return false;
    }
    // Reset before updateBlendFunc runs, because that method only switches to the
    // non-premultiplied function and otherwise leaves the value as it stands.
    m_blendFunc = kSGBlendFuncPremultiplied;
    if (capacity == 0) {
        capacity = kSGSpriteBatchNodeDefaultCapacity;
    }
    // The new atlas is built completely before the old one is released, so a failure here leaves
    // the node with its previous atlas, children and descendants.
    auto* atlas = new SGTextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    SG_SAFE_RELEASE(m_textureAtlas);
    m_textureAtlas = atlas;
    updateBlendFunc();

    SG_SAFE_RELEASE(m_children);
    // Both arrays are replaced together with the atlas: a repeated init starts with no children,
    // no descendants and no quads.
    m_children = new SGArray(capacity);
    SG_SAFE_RELEASE(m_descendants);
    m_descendants = new SGArray(capacity);

    if (sgHasGLContext()) {
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Children

void SGSpriteBatchNode::addChild(SGNode* child, int zOrder, int tag)
{
    auto* sprite = dynamic_cast<SGSprite*>(child);
    if (sprite == nullptr) {
        if (child != nullptr) {
            SGLog("SGSpriteBatchNode: only sprites can be added to a batch node");
        }
        return;
    }
    // The node tree takes the child first; appendChild then only has to deal with the atlas and
    // the descendants.
    SGNode::addChild(child, zOrder, tag);
    appendChild(sprite);
}

void SGSpriteBatchNode::removeChild(SGNode* child, bool cleanup)
{
    // Anything that is not one of our children leaves the atlas untouched.
    if (child == nullptr || m_children == nullptr || !m_children->containsObject(child)) {
        return;
    }
    // The atlas entry goes first, while the node still holds the child and its subtree can be
    // walked. The cast holds because only sprites get past addChild.
    removeSpriteFromAtlas(static_cast<SGSprite*>(child));
    SGNode::removeChild(child, cleanup);
}

void SGSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Descendants at every depth are detached, not just the direct children, and this happens
    // while the array still lists them. Array and quads are then emptied together, so that no
    // index outlives its quad.
    if (m_descendants != nullptr) {
        for (unsigned int i = 0; i < m_descendants->count(); ++i) {
            spriteAt(m_descendants, i)->setBatchNode(nullptr);
        }
    }
    SGNode::removeAllChildrenWithCleanup(cleanup);
    if (m_descendants != nullptr) {
        m_descendants->removeAllObjects();
    }
    m_textureAtlas->removeAllQuads();
}

void SGSpriteBatchNode::reorderChild(SGNode* child, int zOrder)
{
    // An unchanged z-order returns early and so causes no sorting.
    if (child == nullptr || zOrder == child->getZOrder()) {
        return;
    }
    SGNode::reorderChild(child, zOrder);
}

void SGSpriteBatchNode::reorderBatch(bool reorder)
{
    // Passing false cancels a pending sort, since sortAllChildren returns at once when the flag is
    // not set.
    m_reorderChildDirty = reorder;
}

bool SGSpriteBatchNode::increaseAtlasCapacity()
{
    const unsigned int capacity = m_textureAtlas->getCapacity();
    // Adding one before the integer division makes even tiny atlases grow: 29 becomes 30 * 4 / 3 =
    // 40, 1 becomes 2, and 0 becomes 1.
    const unsigned int grown = (capacity + 1) * 4 / 3;
    if (!m_textureAtlas->resizeCapacity(grown)) {
        SGLog("SGSpriteBatchNode: cannot grow the atlas to %u quads", grown);
        return false;
    }
    return true;
}

// Appends depth first, the parent before its children, whatever their z-orders. This order is
// provisional, which is why the sort flag is set before anything else.
void SGSpriteBatchNode::appendChild(SGSprite* sprite)
{
    m_reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity() && !increaseAtlasCapacity()) {
        // Nothing may be written beyond the capacity: the sprite stays out
        // of the atlas and draws nothing.
        sprite->setAtlasIndex(kSGSpriteIndexNotInitialized);
        // Returning here also leaves out the sprite's children, as the loop over them is never
        // reached.
        return;
    }
    m_descendants->addObject(sprite);
    // The sprite was just added last, so its array position is also the first free place in the
    // atlas. Taking the index from the count is what keeps both sequences aligned.
    const unsigned int index = m_descendants->count() - 1;
    sprite->setAtlasIndex(index);
    const sgV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_textureAtlas->insertQuad(&quad, index);

    if (SGArray* children = sprite->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            appendChild(spriteAt(children, i));
        }
    }
}

// Closes the gap the sprite leaves, then does the same for each of its sprite children. With A, B
// and C at 0, 1 and 2, removing B drops quad 1 and lowers C to index 1. A sprite that is not among
// the descendants moves nothing and only loses its batch node.
void SGSpriteBatchNode::removeSpriteFromAtlas(SGSprite* sprite)
{
    // Read before setBatchNode(nullptr) is called, so the quad is found by the index the sprite
    // had inside this batch.
    const unsigned int atlasIndex = sprite->getAtlasIndex();
    const unsigned int position = m_descendants->indexOfObject(sprite);
    if (position != SG_INVALID_INDEX && atlasIndex < m_textureAtlas->getTotalQuads()) {
        m_textureAtlas->removeQuadAtIndex(atlasIndex);
    }
    sprite->setBatchNode(nullptr);

    if (position != SG_INVALID_INDEX) {
        m_descendants->removeObjectAtIndex(position);
        for (unsigned int i = position; i < m_descendants->count(); ++i) {
            SGSprite* later = spriteAt(m_descendants, i);
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
    }

    // The children come after the renumbering, so each recursive call reads an index that already
    // matches the shortened atlas.
    if (SGArray* children = sprite->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* child = dynamic_cast<SGSprite*>(children->objectAtIndex(i))) {
                removeSpriteFromAtlas(child);
            }
        }
    }
}

void SGSpriteBatchNode::insertQuadFromSprite(SGSprite* sprite, unsigned int index)
{
    if (sprite == nullptr) {
        return;
    }
    // Grows until the index fits and at least one place is free. For index 45 in an atlas of 29
    // the capacity goes to 40 and then to 54. If growing fails, the sprite has not been touched
    // yet.
    while (index >= m_textureAtlas->getCapacity() ||
           m_textureAtlas->getCapacity() == m_textureAtlas->getTotalQuads()) {
        if (!increaseAtlasCapacity()) {
            return;
        }
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    const sgV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_textureAtlas->insertQuad(&quad, index);
    // The sprite does not join the children, and draw only updates those, so its quad has to be
    // brought up to date here.
    sprite->setDirty(true);
    sprite->updateTransform();
}

// ---------------------------------------------------------------------------
// Ordering

void SGSpriteBatchNode::sortAllChildren()
{
    if (!m_reorderChildDirty) {
        return;
    }
    // The node's stable insertion sort by z-order, then order of arrival.
    SGNode::sortAllChildren();
    if (m_children != nullptr && m_children->count() > 0) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            // Each child sorts its own children before any index is given out, because
            // updateAtlasIndex trusts the array order it finds.
            spriteAt(m_children, i)->sortAllChildren();
        }
        int index = 0;
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            updateAtlasIndex(spriteAt(m_children, i), &index);
        }
    }
    m_reorderChildDirty = false;
}

// Numbers a subtree in drawing order: children with negative z-order, then the sprite itself, then
// the rest. A parent with children at z -1 and z 1 gives index 0 to the first child, 1 to the
// parent and 2 to the second child. The children must already be sorted.
void SGSpriteBatchNode::updateAtlasIndex(SGSprite* sprite, int* currentIndex)
{
    auto takeNextIndex = [this, currentIndex](SGSprite* s) {
        const int oldIndex = static_cast<int>(s->getAtlasIndex());
        s->setAtlasIndex(static_cast<uint32_t>(*currentIndex));
        s->setOrderOfArrival(0);
        // Places below the current index are settled. A sprite moving from 3 to 1 trades places
        // with whatever sits at 1, which goes to 3 and is numbered later in the walk.
        if (oldIndex != *currentIndex) {
            swap(oldIndex, *currentIndex);
        }
        ++*currentIndex;
    };

    SGArray* children = sprite->getChildren();
    const unsigned int count = children != nullptr ? children->count() : 0;
    if (count == 0) {
        takeNextIndex(sprite);
        return;
    }
    bool placed = false;
    // With sorted children, a first child at zero or above means none is negative, so the sprite
    // goes before all of them.
    if (spriteAt(children, 0)->getZOrder() >= 0) {
        takeNextIndex(sprite);
        placed = true;
    }
    for (unsigned int i = 0; i < count; ++i) {
        SGSprite* child = spriteAt(children, i);
        if (!placed && child->getZOrder() >= 0) {
            takeNextIndex(sprite);
            placed = true;
        }
        updateAtlasIndex(child, currentIndex);
    }
    // Every child had a negative z-order, so the sprite is drawn last, on top of them.
    if (!placed) {
        takeNextIndex(sprite);
    }
}

void SGSpriteBatchNode::swap(int oldIndex, int newIndex)
{
    // Both places hold descendants: atlas indices equal array positions.
    const auto oldPos = static_cast<unsigned int>(oldIndex);
    const auto newPos = static_cast<unsigned int>(newIndex);
    if (oldPos >= m_descendants->count() || newPos >= m_descendants->count()) {
        return;
    }
    // Only the displaced sprite is renumbered here; the one moving to newPos got its index from
    // updateAtlasIndex. This must come before the exchange, while newPos still holds the displaced
    // sprite.
    spriteAt(m_descendants, newPos)->setAtlasIndex(oldPos);
    m_descendants->exchangeObjectAtIndex(oldPos, newPos);
    sgV3F_C4B_T2F_Quad* quads = m_textureAtlas->getQuads();
    std::swap(quads[oldPos], quads[newPos]);
}

// ---------------------------------------------------------------------------
// Drawing

void SGSpriteBatchNode::visit()
{
    if (!m_visible) {
        return;
    }
    kmGLPushMatrix();
    // Sorting comes before draw because the atlas is painted in index order. The children are not
    // visited one by one; their quads are painted by this node's draw.
    sortAllChildren();
    transform();
    draw();
    kmGLPopMatrix();
    m_orderOfArrival = 0;
}

void SGSpriteBatchNode::draw()
{
    if (m_textureAtlas->getTotalQuads() == 0) {
        return;
    }
    // Dirty sprites rewrite their quads even headless, so the atlas always
    // holds what would be drawn.
    if (m_children != nullptr) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            spriteAt(m_children, i)->updateTransform();
        }
    }
    if (!sgHasGLContext()) {
        return;
    }
    // Init sets the program only when a GL context exists, so a node made without one fetches it
    // at its first real draw.
    if (m_shaderProgram == nullptr) {
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor));
        if (m_shaderProgram == nullptr) {
            return;
        }
    }
    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_textureAtlas->drawQuads();
}

// ---------------------------------------------------------------------------
// Texture and blending

void SGSpriteBatchNode::updateBlendFunc()
{
    SGTexture2D* texture = m_textureAtlas->getTexture();
    // Without premultiplied alpha the colours still have to be multiplied by alpha while blending.
    // For a premultiplied texture the current function stays.
    if (texture == nullptr || !texture->hasPremultipliedAlpha()) {
        m_blendFunc = kSGBlendFuncNonPremultiplied;
    }
}

void SGSpriteBatchNode::setBlendFunc(sgBlendFunc blendFunc)
{
    m_blendFunc = blendFunc;
}

sgBlendFunc SGSpriteBatchNode::getBlendFunc()
{
    return m_blendFunc;
}

SGTexture2D* SGSpriteBatchNode::getTexture()
{
    return m_textureAtlas->getTexture();
}

void SGSpriteBatchNode::setTexture(SGTexture2D* texture)
{
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
}

}  // namespace sg
