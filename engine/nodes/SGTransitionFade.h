#ifndef SG_NODES_SGTRANSITIONFADE_H
#define SG_NODES_SGTRANSITIONFADE_H

#include "nodes/SGTransitionScene.h"
#include "render/SGTypes.h"

namespace sg {

// The tag of the colour layer that a fade lays over both scenes.
constexpr int kSGSceneFadeTag = static_cast<int>(0xFADEFADEu);

// Fades the out scene to a colour in the first half of the time and the in
// scene in from that colour in the second half.
class SGTransitionFade : public SGTransitionScene {
public:
    SGTransitionFade();
    ~SGTransitionFade() override;

    // Through black.
    static SGTransitionFade* create(float duration, SGScene* scene);
    static SGTransitionFade* create(float duration, SGScene* scene, const sgColor3B& color);

    void onEnter() override;
    void onExit() override;

    bool initWithDuration(float duration, SGScene* scene) override;
    virtual bool initWithDuration(float duration, SGScene* scene, const sgColor3B& color);

    const sgColor4B& getColor() const { return m_color; }

protected:
    sgColor4B m_color{0, 0, 0, 0};
};

}  // namespace sg

#endif  // SG_NODES_SGTRANSITIONFADE_H
