#include "director/SGDisplayLinkDirector.h"

#include "base/SGAutoreleasePool.h"
#include "platform/SGApplication.h"

namespace sg {

void SGDisplayLinkDirector::setAnimationInterval(double interval)
{
    m_animationInterval = interval;
    if (!m_invalid) {
        // Restarting hands the new interval to the loop.
        stopAnimation();
        startAnimation();
    }
}

void SGDisplayLinkDirector::stopAnimation()
{
    m_invalid = true;
}

void SGDisplayLinkDirector::startAnimation()
{
    m_lastUpdate = readClock();
    m_invalid = false;
    // The application loop paces the frames; tools and tests may run
    // without one.
    if (SGApplication* application = SGApplication::sharedApplication()) {
        application->setAnimationInterval(m_animationInterval);
    }
}

void SGDisplayLinkDirector::mainLoop()
{
    if (m_purgeDirectorInNextLoop) {
        m_purgeDirectorInNextLoop = false;
        // Destroys this director.
        purgeDirector();
        return;
    }
    if (m_invalid) {
        return;
    }
    drawScene();
    // Everything autoreleased during the frame and not retained goes now.
    SGPoolManager::sharedPoolManager()->pop();
}

}  // namespace sg
