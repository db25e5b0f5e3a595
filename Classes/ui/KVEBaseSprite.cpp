/*
 * Walks a figure along a path one tile at a time and keeps the step lists and skeleton node it
 * needs. constructPathAndStartAnimation turns a chain of parent links into an ordered path, then
 * popStepAndAnimate takes a step, moves the node and is called again when the move is done. The
 * walk stops when the path or permission to go on runs out, and the owner, if set, is told.
 */
#include "ui/KVEBaseSprite.h"

#include <cmath>

#include "actions/SGCallFunc.h"
#include "actions/SGMoveTo.h"
#include "actions/SGSequence.h"
#include "skeleton/SkeletonAnimation.h"
#include "state/KVEArray.h"
#include "state/KVEShortestPathStep.h"

namespace {

template <typename T>
void retainInto(T*& field, T* value)
{
    if (value == field) {
        return;
    }
    // The new value is retained before the old is released, in case the old one holds the last
    // reference to it.
    if (value != nullptr) {
        value->retain();
    }
    if (field != nullptr) {
        field->release();
    }
    field = value;
}

}  // namespace

KVEBaseSprite::~KVEBaseSprite()
{
    // Passing null releases what the field holds; the type is spelled out because it cannot be
    // deduced from nullptr.
    retainInto<KVEArray>(m_closedSteps, nullptr);
    retainInto<KVEArray>(m_openSteps, nullptr);
    retainInto<KVEArray>(m_pathSteps, nullptr);
    retainInto<spine::SkeletonAnimation>(m_node, nullptr);
}

bool KVEBaseSprite::init()
{
    setOpenSteps(KVEArray::create());
    setClosedSteps(KVEArray::create());
    setPathSteps(KVEArray::create());
    // Asked here rather than in the constructor, where a subclass's override would not be reached.
    m_stepDuration = defaultStepDuration();
    return true;
}

void KVEBaseSprite::setNode(spine::SkeletonAnimation* node)
{
    retainInto(m_node, node);
}

void KVEBaseSprite::setOpenSteps(KVEArray* steps)
{
    retainInto(m_openSteps, steps);
}

void KVEBaseSprite::setClosedSteps(KVEArray* steps)
{
    retainInto(m_closedSteps, steps);
}

void KVEBaseSprite::setPathSteps(KVEArray* steps)
{
    retainInto(m_pathSteps, steps);
}

void KVEBaseSprite::constructPathAndStartAnimation(KVEShortestPathStep* lastStep)
{
    if (m_pathSteps == nullptr) {
        setPathSteps(KVEArray::create());
    }
    m_pathSteps->removeAllObjects();
    // Steps are followed from the goal back and each is put in front, so parents A, B, C become
    // the path B, C. The start has no parent and is left out, as the figure already stands there.
    for (KVEShortestPathStep* step = lastStep; step != nullptr && step->getParent() != nullptr;
         step = step->getParent()) {
        m_pathSteps->insertObject(step, 0);
    }
    m_walking = true;
    m_walkEnabled = true;
    m_walkStarted = true;
    m_pathLength = static_cast<int>(m_pathSteps->count());
    if (m_node == nullptr) {
        // Nothing to move: the walk ends where it starts.
        popStepAndAnimate();
        return;
    }
    m_node->runAction(sg::SGCallFunc::create(this, callfunc_selector(KVEBaseSprite::popStepAndAnimate)));
}

void KVEBaseSprite::endWalk()
{
    // Cleared first, so walkDidEnd and the owner already see the figure as not walking.
    m_walking = false;
    walkDidEnd();
    if (m_owner != nullptr) {
        m_owner->figureWalkEnded();
    }
}

void KVEBaseSprite::popStepAndAnimate()
{
    // Checked before each tile, so switching the walk off lets the move under way finish and stops
    // at the next tile.
    if (m_pathSteps == nullptr || m_pathSteps->count() == 0 || canKeepWalking() == 0 || !m_walkEnabled ||
        m_node == nullptr || m_owner == nullptr) {
        endWalk();
        return;
    }
    auto* next = static_cast<KVEShortestPathStep*>(m_pathSteps->objectAtIndex(0));
    if (!canEnterTile(next->getPosition(), m_moveClass)) {
        // A blocked tile drops the rest of the path, returns to the looping stand animation and
        // resets the step duration for the next walk.
        m_pathSteps->removeAllObjects();
        m_node->setAnimation(0, "Stand", true);
        m_walking = false;
        m_stepDuration = defaultStepDuration();
        walkDidEnd();
        if (m_owner != nullptr) {
            m_owner->figureWalkEnded();
        }
        return;
    }
    const sg::SGPoint point = m_owner->pointForTile(next->getPosition());
    m_node->runAction(
        sg::SGSequence::create(sg::SGMoveTo::create(m_stepDuration, point),
                               sg::SGCallFunc::create(this, callfunc_selector(KVEBaseSprite::popStepAndAnimate))));
    // Removed only after its position has been read, since the array may hold the last reference
    // to the step.
    m_pathSteps->removeObjectAtIndex(0);
}

float KVEBaseSprite::distanceSquared(const sg::SGPoint& a, const sg::SGPoint& b) const
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

int KVEBaseSprite::costBetweenSteps(const KVEShortestPathStep* a, const KVEShortestPathStep* b) const
{
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    // Rounded up to a whole cost: a straight neighbour costs 1, a diagonal one (1.41) costs 2.
    return static_cast<int>(std::ceil(std::sqrt(distanceSquared(a->getPosition(), b->getPosition()))));
}

void KVEBaseSprite::forwardPointWithFlag(const sg::SGPoint& point)
{
    if (m_owner != nullptr) {
        m_owner->figurePointWithFlag(point, false);
    }
}

void KVEBaseSprite::forwardPoint(const sg::SGPoint& point)
{
    if (m_owner != nullptr) {
        m_owner->figurePoint(point);
    }
}

void KVEBaseSprite::hideNode()
{
    if (m_node != nullptr) {
        m_node->setVisible(false);
    }
}

sg::SGPoint KVEBaseSprite::getTilePosition() const
{
    return sg::SGPoint(static_cast<float>(m_tileX), static_cast<float>(m_tileY));
}

sg::SGPoint KVEBaseSprite::getNodePosition() const
{
    return m_node != nullptr ? m_node->getPosition() : sg::SGPoint(0, 0);
}
