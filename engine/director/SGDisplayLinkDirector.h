#ifndef SG_DIRECTOR_SGDISPLAYLINKDIRECTOR_H
#define SG_DIRECTOR_SGDISPLAYLINKDIRECTOR_H

#include "director/SGDirector.h"

namespace sg {

// The director that the application loop drives once per animation interval.
class SGDisplayLinkDirector : public SGDirector {
public:
    SGDisplayLinkDirector() = default;

    void setAnimationInterval(double interval) override;
    void stopAnimation() override;
    void startAnimation() override;
    void mainLoop() override;

    // True while the animation is stopped: main-loop passes then draw nothing.
    bool isAnimationStopped() const { return m_invalid; }

private:
    bool m_invalid = false;
};

}  // namespace sg

#endif  // SG_DIRECTOR_SGDISPLAYLINKDIRECTOR_H
