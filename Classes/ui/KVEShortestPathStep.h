#pragma once
// A step of a shortest-path search over tiles: its tile and the step it was
// reached from (none for the start). Two steps are equal when they stand on
// the same tile.

#include "base/SGGeometry.h"
#include "base/SGObject.h"

class KVEShortestPathStep : public sg::SGObject {
public:
    // Autoreleased.
    static KVEShortestPathStep* createWithPosition(const sg::SGPoint& position);
    ~KVEShortestPathStep() override;

    const sg::SGPoint& getPosition() const { return m_position; }
    KVEShortestPathStep* getParent() const { return m_parent; }
    // Retains the new parent and releases the old.
    void setParent(KVEShortestPathStep* parent);

    // Scores a search may keep with the step.
    int gScore = 0;
    int hScore = 0;
    int fScore() const { return gScore + hScore; }

    bool isEqual(const sg::SGObject* other) const override;

private:
    explicit KVEShortestPathStep(const sg::SGPoint& position) : m_position(position) {}

    sg::SGPoint m_position;
    KVEShortestPathStep* m_parent = nullptr;
};
