#pragma once

#include "base/SGObject.h"

namespace sg {

class SGDictionary;
class SGSpriteFrame;

// One entry of a frame animation: the picture and how long it stays, in the
// animation's delay units. The user info travels with the frame for the
// game's own use; playing the animation ignores it.
class SGAnimationFrame : public SGObject {
public:
    // Autoreleased; null for no sprite frame.
    static SGAnimationFrame* create(SGSpriteFrame* spriteFrame, float delayUnits, SGDictionary* userInfo);

    SGAnimationFrame() = default;
    ~SGAnimationFrame() override;
    SGAnimationFrame(const SGAnimationFrame&) = delete;
    SGAnimationFrame& operator=(const SGAnimationFrame&) = delete;

    bool initWithSpriteFrame(SGSpriteFrame* spriteFrame, float delayUnits, SGDictionary* userInfo);

    // A new frame owned by the caller: a copy of the sprite frame and of the
    // user info, the same delay units.
    SGObject* copyWithZone(SGZone* pZone) override;

    virtual SGSpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
    virtual void setSpriteFrame(SGSpriteFrame* spriteFrame);
    virtual float getDelayUnits() const { return m_delayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_delayUnits = delayUnits; }
    virtual SGDictionary* getUserInfo() const { return m_userInfo; }
    virtual void setUserInfo(SGDictionary* userInfo);

private:
    SGSpriteFrame* m_spriteFrame = nullptr;  // retained
    float m_delayUnits = 0.0f;
    SGDictionary* m_userInfo = nullptr;  // retained
};

}  // namespace sg
