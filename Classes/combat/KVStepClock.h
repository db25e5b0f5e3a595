#pragma once

// When a combat scene's frame update may take the next step of its queue: at
// most one every `interval` seconds. The timer keeps counting while the
// queue is held or empty; the serving frame's own time is not counted.
class KVStepClock {
public:
    explicit KVStepClock(float interval) : m_interval(interval) {}
    // True on the frame that may take a step (the timer then starts again
    // from 0 without this frame's dt).
    bool tick(float dt)
    {
        if (m_timer < m_interval) {
            m_timer += dt;
            return false;
        }
        m_timer = 0.0f;
        return true;
    }
    float timer() const { return m_timer; }
    void reset() { m_timer = 0.0f; }

private:
    float m_interval;
    float m_timer = 0.0f;
};
