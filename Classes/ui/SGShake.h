#pragma once

#include "actions/SGActionInterval.h"

// Makes a node tremble around where it stood when the action started: each
// update places it at a uniform random offset within plus or minus the
// strength, scaled by the elapsed fraction, so the trembling grows to full
// strength over the duration. Stopping puts the node back where it started.
class SGShake : public sg::SGActionInterval {
public:
    ~SGShake() override = default;

    // Autoreleased; null when the interval cannot be set up.
    static SGShake* create(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void update(float t) override;
    void startWithTarget(sg::SGNode* target) override;
    void stop() override;

    float getStrengthX() const { return m_strengthX; }
    float getStrengthY() const { return m_strengthY; }

protected:
    float m_startX = 0.0f;
    float m_startY = 0.0f;
    float m_strengthX = 0.0f;
    float m_strengthY = 0.0f;
};
