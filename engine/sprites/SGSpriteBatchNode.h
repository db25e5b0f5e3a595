#pragma once

#include "nodes/SGNode.h"
#include "render/SGTypes.h"
#include "sprites/SGTextureProtocol.h"

namespace sg {

class SGArray;
class SGSprite;
class SGTexture2D;
class SGTextureAtlas;

// Capacity of a batch node made with capacity 0.
constexpr unsigned int kSGSpriteBatchNodeDefaultCapacity = 29;

// Draws every sprite of its subtree, all on one texture, with one draw call.
// Each descendant keeps its quad in the node's atlas at its atlas index,
// which is also its place in the descendants array; after a sort, atlas
// order is drawing order. Only sprites may be children.
class SGSpriteBatchNode : public SGNode, public SGTextureProtocol {
public:
    // Null when the image cannot be loaded.
    static SGSpriteBatchNode* create(const char* imageFile, unsigned int capacity);
    static SGSpriteBatchNode* create(const char* imageFile);
    // Null for a null texture.
    static SGSpriteBatchNode* createWithTexture(SGTexture2D* texture, unsigned int capacity);
    static SGSpriteBatchNode* createWithTexture(SGTexture2D* texture);

    SGSpriteBatchNode() = default;
    ~SGSpriteBatchNode() override;
    SGSpriteBatchNode(const SGSpriteBatchNode&) = delete;
    SGSpriteBatchNode& operator=(const SGSpriteBatchNode&) = delete;

    bool init() override;
    // False for a null texture or an atlas that cannot be made.
    bool initWithTexture(SGTexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* imageFile, unsigned int capacity);

    using SGNode::addChild;
    void addChild(SGNode* child, int zOrder, int tag) override;
    using SGNode::removeChild;
    void removeChild(SGNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(SGNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void visit() override;

    // SGTextureProtocol
    void setBlendFunc(sgBlendFunc blendFunc) override;
    sgBlendFunc getBlendFunc() override;
    SGTexture2D* getTexture() override;
    void setTexture(SGTexture2D* texture) override;

    // Marks the children for sorting at the next visit.
    void reorderBatch(bool reorder);
    // Takes the sprite and its sprite descendants into the atlas, at its end.
    void appendChild(SGSprite* sprite);
    // Takes the sprite and its descendants out of the atlas; they become
    // self-rendered.
    void removeSpriteFromAtlas(SGSprite* sprite);
    // Places a quad for a sprite that stays outside the node tree.
    void insertQuadFromSprite(SGSprite* sprite, unsigned int index);

    SGTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    SGArray* getDescendants() const { return m_descendants; }

protected:
    // Gives the sprite (and its subtree) atlas indices in drawing order.
    void updateAtlasIndex(SGSprite* sprite, int* currentIndex);
    void swap(int oldIndex, int newIndex);
    // Grows the atlas by a third; false (logged) when it cannot grow.
    bool increaseAtlasCapacity();
    void updateBlendFunc();

    SGTextureAtlas* m_textureAtlas = nullptr;
    sgBlendFunc m_blendFunc = kSGBlendFuncPremultiplied;
    SGArray* m_descendants = nullptr;
};

}  // namespace sg
