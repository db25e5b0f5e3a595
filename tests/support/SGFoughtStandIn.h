#pragma once

// The screen a combat router opens for a fight, standing in for the fight and
// its result: a moment after it shows, the fight is over (the callback does
// what a result screen does, such as deleting the fight's row) and it pops
// back to the router.

#include <functional>
#include <utility>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "director/SGDirector.h"
#include "nodes/SGLayer.h"

namespace sgtest {

class FoughtStandIn : public sg::SGLayer {
public:
    static FoughtStandIn* create(std::function<void()> fought)
    {
        auto* layer = new FoughtStandIn();
        layer->init();
        layer->m_fought = std::move(fought);
        layer->autorelease();
        return layer;
    }
    void onEnterTransitionDidFinish() override
    {
        sg::SGLayer::onEnterTransitionDidFinish();
        runAction(sg::SGSequence::create(sg::SGDelayTime::create(0.3f),
                                         sg::SGCallFunc::create(this, callfunc_selector(FoughtStandIn::finish)),
                                         nullptr));
    }
    void finish()
    {
        m_fought();
        sg::SGDirector::sharedDirector()->popScene();
    }

private:
    std::function<void()> m_fought;
};

}  // namespace sgtest
