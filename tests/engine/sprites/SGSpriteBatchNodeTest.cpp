/*
 * Checks that a batch node keeps its tree of sprites, its flat array of descendants and the quads
 * of its texture atlas in step. Tests build small trees, change them and compare indices or quads,
 * often through the shared consistency check. Adding and removing sprites shows in the atlas at
 * once, while drawing order and transforms are brought up to date by visit(). Sprites that leave
 * the batch, or outlive it, must drop their links to it and its atlas.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SpritesTestSupport.h"
#include "base/SGArray.h"
#include "nodes/SGNode.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"

using namespace sg;
using namespace sg::spritestest;

namespace {

class SpriteBatchNodeTest : public SpritesFixture {
protected:
    void SetUp() override
    {
        // An override replaces the base version, so the base set-up has to be called by hand,
        // before anything here relies on it.
        SpritesFixture::SetUp();
        texture = FakeTexture::create(256, 256);
        batch = SGSpriteBatchNode::createWithTexture(texture, 0);
        // A fatal failure in SetUp() keeps the test body from running, so tests can use the batch
        // without checking it.
        ASSERT_NE(batch, nullptr);
    }

    // A sprite whose texture rect starts at x, so that its quad can be told
    // apart from the others wherever it sits in the atlas.
    SGSprite* sprite(float x)
    {
        SGSprite* s = SGSprite::createWithTexture(texture, SGRect(x, 0, 4, 4));
        // An ASSERT returns without a value and compiles only in void functions, so a function
        // returning a sprite has to use EXPECT.
        EXPECT_NE(s, nullptr);
        return s;
    }

    // Every descendant's atlas index is its place in the descendants array,
    // and the atlas holds its quad there.
    void expectConsistent()
    {
        SGArray* descendants = batch->getDescendants();
        SGTextureAtlas* atlas = batch->getTextureAtlas();
        // Fatal, because the loop uses one index for both the array and the quads. It leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(atlas->getTotalQuads(), descendants->count());
        for (unsigned int i = 0; i < descendants->count(); ++i) {
            SCOPED_TRACE(i);
            auto* s = static_cast<SGSprite*>(descendants->objectAtIndex(i));
            EXPECT_EQ(s->getAtlasIndex(), i);
            EXPECT_EQ(s->getBatchNode(), batch);
            // Texture coordinates come from the x given to sprite(), so a quad left in another
            // sprite's slot differs here even when the indices look right.
            EXPECT_EQ(atlas->getQuads()[i].bl.texCoords, s->getQuad().bl.texCoords);
        }
    }

    // The descendants in atlas order.
    std::vector<SGSprite*> atlasOrder()
    {
        std::vector<SGSprite*> order;
        SGArray* descendants = batch->getDescendants();
        for (unsigned int i = 0; i < descendants->count(); ++i) {
            order.push_back(static_cast<SGSprite*>(descendants->objectAtIndex(i)));
        }
        return order;
    }

    // Sprites must be cut from this same texture, as the batch draws its whole atlas with one.
    FakeTexture* texture = nullptr;
    // The helpers read this pointer, so a test can direct them to another node by reassigning it.
    SGSpriteBatchNode* batch = nullptr;
};

}  // namespace

TEST_F(SpriteBatchNodeTest, CapacityZeroMeansTwentyNineAndGrowsByAThird)
{
    SGTextureAtlas* atlas = batch->getTextureAtlas();
    EXPECT_EQ(atlas->getCapacity(), 29u);
    for (int i = 0; i < 29; ++i) {
        batch->addChild(sprite(static_cast<float>(i)));
    }
    // 29 sprites fill the atlas exactly; only the thirtieth makes it grow.
    EXPECT_EQ(atlas->getCapacity(), 29u);
    batch->addChild(sprite(29));
    // The figures agree with (capacity + 1) * 4 / 3 in whole numbers: 30 * 4 / 3 = 40, and next 41
    // * 4 / 3 = 54.
    EXPECT_EQ(atlas->getCapacity(), 40u);
    // Eleven more sprites make 41, one above the capacity of 40.
    for (int i = 30; i < 41; ++i) {
        batch->addChild(sprite(static_cast<float>(i)));
    }
    EXPECT_EQ(atlas->getCapacity(), 54u);
    expectConsistent();
}

TEST_F(SpriteBatchNodeTest, ASpriteWithChildrenTakesConsecutiveQuadsParentFirst)
{
    // This sprite takes index 0, so the indices below show that the subtree is appended at an
    // offset.
    batch->addChild(sprite(100));
    SGSprite* parent = sprite(0);
    SGSprite* first = sprite(1);
    SGSprite* second = sprite(2);
    // The children are attached while their parent is outside the batch, so adding the parent has
    // to take in the whole subtree.
    parent->addChild(first);
    parent->addChild(second);
    batch->addChild(parent);
    EXPECT_EQ(parent->getAtlasIndex(), 1u);
    EXPECT_EQ(first->getAtlasIndex(), 2u);
    EXPECT_EQ(second->getAtlasIndex(), 3u);
    expectConsistent();

    // A child added to a batched sprite joins the atlas at once.
    SGSprite* late = sprite(3);
    second->addChild(late);
    EXPECT_EQ(late->getBatchNode(), batch);
    // The new sprite follows its own parent, second, at index 3, without a visit() in between.
    EXPECT_EQ(late->getAtlasIndex(), 4u);
    expectConsistent();
}

TEST_F(SpriteBatchNodeTest, RemovingShiftsTheLaterIndicesDown)
{
    SGSprite* a = sprite(0);
    SGSprite* b = sprite(1);
    SGSprite* c = sprite(2);
    batch->addChild(a);
    batch->addChild(b);
    batch->addChild(c);
    // This reference keeps the sprite usable after its removal, whatever the batch gives up; it is
    // returned at the end.
    a->retain();
    batch->removeChild(a, true);
    EXPECT_EQ(b->getAtlasIndex(), 0u);
    EXPECT_EQ(c->getAtlasIndex(), 1u);
    expectConsistent();
    // The removed sprite renders itself again, with its own vertices.
    EXPECT_EQ(a->getBatchNode(), nullptr);
    EXPECT_EQ(a->getAtlasIndex(), kSGSpriteIndexNotInitialized);
    EXPECT_EQ(a->getTextureAtlas(), nullptr);
    // The corner is that of a 4 x 4 box in the sprite's own coordinates, no longer placed in the
    // batch's space.
    EXPECT_EQ(a->getQuad().tr.vertices, (sgVertex3F{4, 4, 0}));
    a->release();
}

TEST_F(SpriteBatchNodeTest, RemovingASubtreeTakesAllItsQuads)
{
    SGSprite* parent = sprite(0);
    SGSprite* child = sprite(1);
    SGSprite* grandChild = sprite(2);
    SGSprite* other = sprite(3);
    // Parent, child and grandchild take quads 0 to 2, so the other sprite moves from 3 to 0 when
    // the parent goes.
    child->addChild(grandChild);
    parent->addChild(child);
    batch->addChild(parent);
    batch->addChild(other);
    batch->removeChild(parent, true);
    EXPECT_EQ(other->getAtlasIndex(), 0u);
    // The link is cleared at every depth, not just on the sprite that was named in the removal.
    EXPECT_EQ(grandChild->getBatchNode(), nullptr);
    expectConsistent();

    // Removing a grandchild through its batched parent works the same way.
    SGSprite* p = sprite(4);
    SGSprite* q = sprite(5);
    p->addChild(q);
    batch->addChild(p);
    p->removeChild(q, true);
    EXPECT_EQ(q->getBatchNode(), nullptr);
    expectConsistent();
}

TEST_F(SpriteBatchNodeTest, SortingPutsTheAtlasInDrawingOrder)
{
    struct Case {
        const char* label;
        std::vector<int> childZ;         // children of the batch node, in order of adding
        std::vector<int> grandChildZ;    // children of the first child
        std::vector<const char*> order;  // expected atlas order by name
    };
    // Negative z puts a grandchild before its parent, zero or more after it. In the fourth case c1
    // with z 0 comes first; then c0's children with z -1 and -3 give g1, g0, and c0 itself closes
    // the list.
    const std::vector<Case> cases{
        {"z 5 then -1", {5, -1}, {}, {"c1", "c0"}},
        {"equal z keeps arrival", {0, 0, 0}, {}, {"c0", "c1", "c2"}},
        {"grandchildren around their parent", {0}, {-2, 3}, {"g0", "c0", "g1"}},
        {"all grandchildren behind", {1, 0}, {-1, -3}, {"c1", "g1", "g0", "c0"}},
        {"all grandchildren in front", {0}, {2, 0}, {"c0", "g1", "g0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh node for each case keeps sprites of earlier rounds out of the expected order.
        SGSpriteBatchNode* node = SGSpriteBatchNode::createWithTexture(texture, 0);
        std::vector<std::pair<SGSprite*, std::string>> names;
        std::vector<SGSprite*> children;
        for (size_t i = 0; i < c.childZ.size(); ++i) {
            children.push_back(sprite(static_cast<float>(i)));
            names.emplace_back(children.back(), "c" + std::to_string(i));
        }
        for (size_t i = 0; i < c.grandChildZ.size(); ++i) {
            // Starting at 10 keeps these texture rectangles apart from those of the children,
            // which the consistency check depends on.
            SGSprite* g = sprite(static_cast<float>(10 + i));
            names.emplace_back(g, "g" + std::to_string(i));
            children[0]->addChild(g, c.grandChildZ[i]);
        }
        for (size_t i = 0; i < children.size(); ++i) {
            node->addChild(children[i], c.childZ[i]);
        }
        // Sorting happens here; until then the atlas is in the order of adding.
        node->visit();
        // Points the fixture's helpers at this node; they would otherwise look at the empty batch
        // from SetUp().
        batch = node;
        expectConsistent();
        std::vector<std::string> order;
        for (SGSprite* s : atlasOrder()) {
            // Pointers are turned into names so that a failure prints a readable order.
            for (const auto& [candidate, name] : names) {
                if (candidate == s) {
                    order.push_back(name);
                }
            }
        }
        // The expected names become std::string first, since comparing char pointers would compare
        // addresses.
        EXPECT_EQ(order, std::vector<std::string>(c.order.begin(), c.order.end()));
    }
}

TEST_F(SpriteBatchNodeTest, ReorderingAChildResortsAtTheNextVisit)
{
    SGSprite* a = sprite(0);
    SGSprite* b = sprite(1);
    batch->addChild(a, 0);
    batch->addChild(b, 1);
    batch->visit();
    EXPECT_EQ(a->getAtlasIndex(), 0u);
    // With z 2 the first sprite passes the second, which has z 1; the indices are read after the
    // next visit.
    batch->reorderChild(a, 2);
    batch->visit();
    EXPECT_EQ(b->getAtlasIndex(), 0u);
    EXPECT_EQ(a->getAtlasIndex(), 1u);
    expectConsistent();

    // A grandchild reordered inside a batched sprite marks the batch too.
    SGSprite* g0 = sprite(2);
    SGSprite* g1 = sprite(3);
    b->addChild(g0, 1);
    b->addChild(g1, 2);
    batch->visit();
    b->reorderChild(g1, -1);
    batch->visit();
    // With z -1 g1 goes before its parent b, and g0 with z 1 after it. All of b's subtree stays
    // ahead of a, because b has z 1 and a has z 2.
    EXPECT_EQ(atlasOrder(), (std::vector<SGSprite*>{g1, b, g0, a}));
    expectConsistent();
}

TEST_F(SpriteBatchNodeTest, BatchedQuadsCarryTheTransformToTheBatch)
{
    SGSprite* parent = sprite(0);  // 4 x 4, anchor in the middle
    SGSprite* child = sprite(1);
    parent->setPosition(SGPoint(100, 50));
    child->setPosition(SGPoint(10, 0));
    child->setScale(2.0f);
    parent->addChild(child);
    batch->addChild(parent);
    batch->visit();
    // Parent: corners at 98..102, 48..52.
    const sgV3F_C4B_T2F_Quad& p = batch->getTextureAtlas()->getQuads()[parent->getAtlasIndex()];
    EXPECT_EQ(p.bl.vertices, (sgVertex3F{98, 48, 0}));
    EXPECT_EQ(p.tr.vertices, (sgVertex3F{102, 52, 0}));
    // Child: its 4 x 4 box scaled by 2 about (2, 2), placed at (10, 0) in
    // the parent's box whose origin is (98, 48).
    const sgV3F_C4B_T2F_Quad& c = batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    EXPECT_EQ(c.bl.vertices, (sgVertex3F{98 + 10 - 4, 48 - 4, 0}));
    EXPECT_EQ(c.tr.vertices, (sgVertex3F{98 + 10 + 4, 48 + 4, 0}));

    // Moving the parent moves the child with it at the next draw.
    parent->setPosition(SGPoint(0, 0));
    // Moving the parent marks the child dirty straight away, so the next visit knows to rewrite
    // its quad too.
    EXPECT_TRUE(child->isDirty());
    batch->visit();
    const sgV3F_C4B_T2F_Quad& moved = batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];
    // The parent's lower left corner is now (-2, -2), so the child's centre is (8, -2) and its
    // corner, 4 further out, is (4, -6).
    EXPECT_EQ(moved.bl.vertices, (sgVertex3F{-2 + 10 - 4, -2 - 4, 0}));
}

TEST_F(SpriteBatchNodeTest, HiddenSpritesWriteEmptyQuadsUntilShownAgain)
{
    SGSprite* parent = sprite(0);
    SGSprite* child = sprite(1);
    parent->setPosition(SGPoint(20, 20));
    parent->addChild(child);
    batch->addChild(parent);
    batch->visit();
    // Taken by value, because the visits below overwrite this place in the atlas.
    const sgV3F_C4B_T2F_Quad shown = batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()];

    // Only the parent is hidden; the child's quad has to follow although its own visibility is not
    // changed.
    parent->setVisible(false);
    batch->visit();
    for (unsigned int index : {parent->getAtlasIndex(), child->getAtlasIndex()}) {
        const sgV3F_C4B_T2F_Quad& q = batch->getTextureAtlas()->getQuads()[index];
        for (const sgV3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            // With all corners on one point a quad covers no area, so a hidden sprite can keep its
            // index and the others need not move.
            EXPECT_EQ(v->vertices, (sgVertex3F{0, 0, 0}));
        }
        // Colours and texture coordinates stay.
        EXPECT_EQ(q.bl.colors, (sgColor4B{255, 255, 255, 255}));
    }
    EXPECT_TRUE(child->shouldBeHidden());

    parent->setVisible(true);
    batch->visit();
    // Comparing the whole quad byte for byte shows that positions, colours and texture coordinates
    // are all as before.
    EXPECT_EQ(std::memcmp(&batch->getTextureAtlas()->getQuads()[child->getAtlasIndex()], &shown, sizeof(shown)), 0);
}

TEST_F(SpriteBatchNodeTest, ColourChangesOfBatchedSpritesReachTheAtlasAtOnce)
{
    SGSprite* s = sprite(0);
    batch->addChild(s);
    s->setOpacityModifyRGB(true);
    s->setOpacity(128);
    // With the option on, opacity scales the colour as well: 255 * 128 / 255 = 128 in each
    // channel. No visit() comes before the check.
    EXPECT_EQ(batch->getTextureAtlas()->getQuads()[0].tl.colors, (sgColor4B{128, 128, 128, 128}));
}

TEST_F(SpriteBatchNodeTest, BatchedSpritesKeepTheirTexture)
{
    SGSprite* s = sprite(0);
    batch->addChild(s);
    s->setTexture(FakeTexture::create(8, 8));
    // One texture serves the whole atlas, so a batched sprite ignores a different one.
    EXPECT_EQ(s->getTexture(), texture);
}

TEST_F(SpriteBatchNodeTest, RemoveAllReturnsEverySpriteToSelfRendering)
{
    SGSprite* parent = sprite(0);
    SGSprite* child = sprite(1);
    parent->addChild(child);
    batch->addChild(parent);
    batch->addChild(sprite(2));
    child->retain();
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_EQ(batch->getDescendants()->count(), 0u);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    // The child was never a direct child of the batch, yet it has to be detached like the others.
    EXPECT_EQ(child->getBatchNode(), nullptr);
    EXPECT_EQ(child->getAtlasIndex(), kSGSpriteIndexNotInitialized);
    child->release();
}

TEST_F(SpriteBatchNodeTest, ForeignNodesLeaveTheAtlasUntouched)
{
    SGSprite* mine = sprite(0);
    batch->addChild(mine);
    // Never added to the batch, so removing it must change neither the children nor the indices.
    SGSprite* stranger = sprite(1);
    batch->removeChild(stranger, true);
    batch->removeChild(nullptr, true);
    batch->addChild(SGNode::create());  // only sprites are taken
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(mine->getAtlasIndex(), 0u);
    expectConsistent();

    // A batched sprite takes only sprites as children as well.
    mine->addChild(SGNode::create());
    EXPECT_EQ(mine->getChildrenCount(), 0u);
}

TEST_F(SpriteBatchNodeTest, QuadsPlacedForSpritesOutsideTheTree)
{
    SGSprite* tile = sprite(0);
    tile->setPosition(SGPoint(10, 10));
    // The sprite is written to the atlas at a chosen index without becoming a child; index 60
    // needs room for 61 quads.
    batch->insertQuadFromSprite(tile, 60);  // beyond the capacity of 29
    EXPECT_GE(batch->getTextureAtlas()->getCapacity(), 61u);
    EXPECT_EQ(tile->getAtlasIndex(), 60u);
    // Centred on (10, 10) with half a side of 2, the lower left corner is (8, 8).
    EXPECT_EQ(batch->getTextureAtlas()->getQuads()[60].bl.vertices, (sgVertex3F{8, 8, 0}));
    EXPECT_EQ(batch->getDescendants()->count(), 0u);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
}

TEST_F(SpriteBatchNodeTest, CreationFailuresAreReported)
{
    // The folder is new and nothing is written to it, so the image cannot be found.
    const std::string folder = sgtest::freshScratchFolder("batch-missing");
    EXPECT_EQ(SGSpriteBatchNode::create((folder + "/nothing.png").c_str(), 29), nullptr);
    EXPECT_EQ(SGSpriteBatchNode::createWithTexture(nullptr, 9), nullptr);
}

TEST_F(SpriteBatchNodeTest, BlendFunctionFollowsTheTexture)
{
    EXPECT_EQ(batch->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    batch->setBlendFunc(kSGBlendFuncDisable);
    EXPECT_EQ(batch->getBlendFunc(), kSGBlendFuncDisable);
    // A new texture brings its own blend function and replaces the one set by hand.
    batch->setTexture(FakeTexture::create(4, 4));
    EXPECT_EQ(batch->getBlendFunc(), kSGBlendFuncNonPremultiplied);
}

TEST_F(SpriteBatchNodeTest, HeadlessDrawingMakesNoDrawCall)
{
    batch->addChild(sprite(0));
    // The count is read first, so only a draw call made by this visit would make a difference.
    const unsigned long before = director->getDrawCount();
    batch->visit();
    EXPECT_EQ(director->getDrawCount(), before);
}

TEST_F(SpriteBatchNodeTest, SpritesOutlivingTheirBatchRenderThemselves)
{
    // An object made with new goes exactly at release(), not when a pool is emptied, so the test
    // controls the moment.
    auto* node = new SGSpriteBatchNode();  // not autoreleased: released below
    ASSERT_TRUE(node->initWithTexture(texture, 0));
    SGSprite* kept = sprite(0);
    kept->retain();
    node->addChild(kept);
    // The sprite still has a reference, so the node must clear its links to the batch and the
    // atlas as it goes.
    node->release();  // the batch node goes; the sprite stays
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    EXPECT_EQ(kept->getTextureAtlas(), nullptr);
    kept->setOpacity(10);  // must not reach the freed atlas
    kept->setPosition(SGPoint(3, 3));
    kept->release();
}
