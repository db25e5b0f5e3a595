#pragma once

// A headless director stepped frame by frame with a fixed clock, a running
// scene, and a finger that presses, moves and releases through the touch
// dispatcher as the window would. Shared by the scroll and table view tests.

#include <gtest/gtest.h>

#include <cstdint>

#include "base/SGSet.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "nodes/SGScene.h"
#include "platform/SGDevice.h"
#include "platform/SGTouch.h"

namespace sg::scrolltest {

constexpr float kWinWidth = 1600.0f;
constexpr float kWinHeight = 900.0f;

// The drag threshold of the views in design points on this screen (no GL
// view: one design point per pixel).
inline float thresholdPoints()
{
    return 7.0f / 160.0f * static_cast<float>(SGDevice::getDPI());
}

// One touch of a given kind, placed in GL coordinates (y up) and sent
// through the director's touch dispatcher.
class Finger {
public:
    explicit Finger(int kind = kSGTouchKindLeft, int id = 0) : m_kind(kind), m_id(id)
    {
        m_touch = new SGTouch();
        m_set = new SGSet();
        m_set->addObject(m_touch);
    }
    ~Finger()
    {
        m_set->release();
        m_touch->release();
    }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    void press(float x, float y)
    {
        place(x, y);
        dispatcher()->touchesBegan(m_set, nullptr);
    }
    void moveTo(float x, float y)
    {
        place(x, y);
        dispatcher()->touchesMoved(m_set, nullptr);
    }
    void moveBy(float dx, float dy) { moveTo(m_x + dx, m_y + dy); }
    void release() { dispatcher()->touchesEnded(m_set, nullptr); }
    void releaseAt(float x, float y)
    {
        place(x, y);
        release();
    }
    void cancel() { dispatcher()->touchesCancelled(m_set, nullptr); }

    SGTouch* touch() const { return m_touch; }
    float x() const { return m_x; }
    float y() const { return m_y; }

private:
    static SGTouchDispatcher* dispatcher() { return SGDirector::sharedDirector()->getTouchDispatcher(); }
    void place(float x, float y)
    {
        m_x = x;
        m_y = y;
        m_touch->setTouchInfo(m_id, x, kWinHeight - y, m_kind);
    }

    int m_kind;
    int m_id;
    float m_x = 0.0f;
    float m_y = 0.0f;
    SGTouch* m_touch = nullptr;
    SGSet* m_set = nullptr;
};

// A fresh director per test with a running scene; frames last 1/60 s.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr int kFrameMicroseconds = 16667;

    void SetUp() override
    {
        director = SGDirector::sharedDirector();
        director->setWinSize(SGSize(kWinWidth, kWinHeight));
        director->setTimeSource([this] { return now; });
        scene = SGScene::create();
        director->runWithScene(scene);
        frame();
        ASSERT_TRUE(scene->isRunning());
    }

    void TearDown() override { SGDirector::sharedDirector()->purgeDirector(); }

    void frame(int microseconds = kFrameMicroseconds)
    {
        const int64_t total = static_cast<int64_t>(now.seconds) * 1000000 + now.microseconds + microseconds;
        now.seconds = static_cast<int32_t>(total / 1000000);
        now.microseconds = static_cast<int32_t>(total % 1000000);
        director->mainLoop();
    }

    SGDirector* director = nullptr;
    SGScene* scene = nullptr;
    SGTimeValue now{100, 0};
};

}  // namespace sg::scrolltest
