#pragma once

// Drives the engine headless as a player would: a director stepped with a
// fixed clock around a running scene, and pointers of the three touch kinds
// (left, right, hover) that press, move and release through the director's
// touch dispatcher exactly as the window procedure hands them over.

#include <gtest/gtest.h>

#include <cstdint>

#include "base/SGSet.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "nodes/SGScene.h"
#include "platform/SGTouch.h"

namespace sgtest {

// One pointer of a fixed kind. Positions are given in GL coordinates (y up,
// as nodes see them) and converted to the window's y-down points.
class TouchDriver {
public:
    explicit TouchDriver(int kind = sg::kSGTouchKindLeft, int id = 0) : m_kind(kind), m_id(id)
    {
        m_touch = new sg::SGTouch();
        m_set = new sg::SGSet();
        m_set->addObject(m_touch);
    }
    ~TouchDriver()
    {
        m_set->release();
        m_touch->release();
    }
    TouchDriver(const TouchDriver&) = delete;
    TouchDriver& operator=(const TouchDriver&) = delete;

    void begin(float x, float y)
    {
        place(x, y);
        dispatcher()->touchesBegan(m_set, nullptr);
    }
    void moveTo(float x, float y)
    {
        place(x, y);
        dispatcher()->touchesMoved(m_set, nullptr);
    }
    void end() { dispatcher()->touchesEnded(m_set, nullptr); }
    void cancel() { dispatcher()->touchesCancelled(m_set, nullptr); }
    // A click as the mouse makes it: press, release on the same spot.
    void click(float x, float y)
    {
        begin(x, y);
        end();
    }

    sg::SGTouch* touch() const { return m_touch; }

private:
    static sg::SGTouchDispatcher* dispatcher() { return sg::SGDirector::sharedDirector()->getTouchDispatcher(); }
    void place(float x, float y)
    {
        const float winHeight = sg::SGDirector::sharedDirector()->getWinSize().height;
        m_touch->setTouchInfo(m_id, x, winHeight - y, m_kind);
    }

    int m_kind;
    int m_id;
    sg::SGTouch* m_touch = nullptr;
    sg::SGSet* m_set = nullptr;
};

// A fresh headless director per test, a running scene and 1/60 s frames.
class RunningSceneFixture : public ::testing::Test {
protected:
    static constexpr float kWinWidth = 800.0f;
    static constexpr float kWinHeight = 600.0f;
    static constexpr int kFrameMicroseconds = 16667;

    void SetUp() override
    {
        director = sg::SGDirector::sharedDirector();
        director->setWinSize(sg::SGSize(kWinWidth, kWinHeight));
        director->setTimeSource([this] { return now; });
        scene = sg::SGScene::create();
        director->runWithScene(scene);
        frame();
        ASSERT_TRUE(scene->isRunning());
    }

    void TearDown() override { sg::SGDirector::sharedDirector()->purgeDirector(); }

    // One director frame; the autorelease pool is drained at its end.
    void frame(int microseconds = kFrameMicroseconds)
    {
        const int64_t total = static_cast<int64_t>(now.seconds) * 1000000 + now.microseconds + microseconds;
        now.seconds = static_cast<int32_t>(total / 1000000);
        now.microseconds = static_cast<int32_t>(total % 1000000);
        director->mainLoop();
    }

    sg::SGDirector* director = nullptr;
    sg::SGScene* scene = nullptr;
    sg::SGTimeValue now{100, 0};
};

}  // namespace sgtest
