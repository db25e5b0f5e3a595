/*
 * Holds a tile and a retained link to the step before it, so keeping the last step of a path keeps
 * the whole chain back to the start alive.
 */
#include "ui/KVEShortestPathStep.h"

KVEShortestPathStep* KVEShortestPathStep::createWithPosition(const sg::SGPoint& position)
{
    auto* step = new KVEShortestPathStep(position);
    step->autorelease();
    return step;
}

KVEShortestPathStep::~KVEShortestPathStep()
{
    if (m_parent != nullptr) {
        m_parent->release();
    }
}

void KVEShortestPathStep::setParent(KVEShortestPathStep* parent)
{
    if (parent != nullptr) {
        parent->retain();
    }
    if (m_parent != nullptr) {
        m_parent->release();
    }
    m_parent = parent;
}

bool KVEShortestPathStep::isEqual(const sg::SGObject* other) const
{
    // A null or an object of another type fails the cast and compares unequal; scores and parent
    // play no part.
    const auto* step = dynamic_cast<const KVEShortestPathStep*>(other);
    return step != nullptr && step->m_position.x == m_position.x && step->m_position.y == m_position.y;
}
