/*
 * A search node that carries its scores and parent link but is compared by position alone.
 */
#include "state/KVEShortestPathStep.h"

KVEShortestPathStep::KVEShortestPathStep() : m_position(0.0f, 0.0f) {}

KVEShortestPathStep* KVEShortestPathStep::createWithPosition(sg::SGPoint position)
{
    auto* step = new KVEShortestPathStep();
    step->setPosition(position);
    step->autorelease();
    return step;
}

bool KVEShortestPathStep::isEqual(const sg::SGObject* other) const
{
    // The cast yields null for a null pointer or another class, so both compare as unequal.
    const auto* step = dynamic_cast<const KVEShortestPathStep*>(other);
    return step != nullptr && m_position.equals(step->m_position);
}
