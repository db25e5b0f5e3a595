#pragma once

// A headless director stepped by hand, and lookups into its input dispatchers,
// shared by the layer, colour layer and transition tests.

#include <gtest/gtest.h>

#include <cstdint>

#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeyboardHandler.h"
#include "input/SGKeypadDispatcher.h"
#include "input/SGKeypadHandler.h"
#include "input/SGTargetedTouchHandler.h"
#include "input/SGTouchDispatcher.h"
#include "input/SGTouchHandler.h"

namespace sg::layerstest {

// A fresh director per test on a 1600 x 900 window, with a clock that only
// moves when a frame is run.
class DirectorFixture : public ::testing::Test {
protected:
    static constexpr int kFrameMicroseconds = 10000;  // 0.01 s a frame

    void SetUp() override
    {
        director = SGDirector::sharedDirector();
        director->setWinSize(SGSize(1600, 900));
        director->setTimeSource([this] { return now; });
    }

    void TearDown() override { SGDirector::sharedDirector()->purgeDirector(); }

    void frame(int microseconds = kFrameMicroseconds)
    {
        const int64_t total = static_cast<int64_t>(now.seconds) * 1000000 + now.microseconds + microseconds;
        now.seconds = static_cast<int32_t>(total / 1000000);
        now.microseconds = static_cast<int32_t>(total % 1000000);
        director->mainLoop();
    }

    SGTouchDispatcher* touches() const { return director->getTouchDispatcher(); }

    SGDirector* director = nullptr;
    SGTimeValue now{100, 0};
};

// How many handlers of a touch list hold the delegate.
inline int touchHandlerCount(SGArray* list, SGTouchDelegate* delegate)
{
    int count = 0;
    for (unsigned int i = 0; i < list->count(); ++i) {
        if (static_cast<SGTouchHandler*>(list->objectAtIndex(i))->getDelegate() == delegate) {
            ++count;
        }
    }
    return count;
}

inline int keyboardHandlerCount(SGKeyboardDispatcher* dispatcher, SGKeyboardDelegate* delegate)
{
    int count = 0;
    SGArray* list = dispatcher->getDelegates();
    for (unsigned int i = 0; i < list->count(); ++i) {
        if (static_cast<SGKeyboardHandler*>(list->objectAtIndex(i))->getDelegate() == delegate) {
            ++count;
        }
    }
    return count;
}

inline int keypadHandlerCount(SGKeypadDispatcher* dispatcher, SGKeypadDelegate* delegate)
{
    int count = 0;
    SGArray* list = dispatcher->getDelegates();
    for (unsigned int i = 0; i < list->count(); ++i) {
        if (static_cast<SGKeypadHandler*>(list->objectAtIndex(i))->getDelegate() == delegate) {
            ++count;
        }
    }
    return count;
}

}  // namespace sg::layerstest
