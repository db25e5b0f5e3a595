#pragma once

#include "base/SGGeometry.h"
#include "base/SGObject.h"

// One node of a best-first search: its position (its identity), its scores,
// its distance in steps from the start and the step it was reached from.
// Steps compare equal by position, so a step made afresh for a node already
// listed finds the listed one.
class KVEShortestPathStep : public sg::SGObject {
public:
    KVEShortestPathStep();

    // An autoreleased step at the position, with scores and step count 0 and no parent.
    static KVEShortestPathStep* createWithPosition(sg::SGPoint position);

    // True for another step at the same position; false for any other object.
    bool isEqual(const sg::SGObject* other) const override;

    virtual sg::SGPoint getPosition() const { return m_position; }
    virtual void setPosition(sg::SGPoint position) { m_position = position; }
    virtual int getGScore() const { return m_gScore; }
    virtual void setGScore(int score) { m_gScore = score; }
    virtual double getHScore() const { return m_hScore; }
    virtual void setHScore(double score) { m_hScore = score; }
    virtual int getStepCount() const { return m_stepCount; }
    virtual void setStepCount(int count) { m_stepCount = count; }
    // Not retained: the lists of the search keep the chain alive.
    virtual KVEShortestPathStep* getParent() const { return m_parent; }
    virtual void setParent(KVEShortestPathStep* parent) { m_parent = parent; }
    virtual int getNodeId() const { return m_nodeId; }
    virtual void setNodeId(int id) { m_nodeId = id; }

    // G + H, truncated: the order of an open list.
    int getFScore() const { return static_cast<int>(static_cast<double>(m_gScore) + m_hScore); }

private:
    sg::SGPoint m_position;
    int m_gScore = 0;
    double m_hScore = 0.0;
    int m_stepCount = 0;
    KVEShortestPathStep* m_parent = nullptr;
    int m_nodeId = 0;
};
