/*
 * Pairs a sprite frame with a delay and optional user info, holding a reference to each object.
 * create goes through initWithSpriteFrame, which refuses a null picture. copyWithZone bypasses
 * that check and fills the copy through the setters, so a default-built frame without a picture
 * can be copied too.
 */
#include "sprites/SGAnimationFrame.h"

#include "base/SGDictionary.h"
#include "base/SGMacros.h"
#include "sprites/SGSpriteFrame.h"

namespace sg {

SGAnimationFrame* SGAnimationFrame::create(SGSpriteFrame* spriteFrame, float delayUnits, SGDictionary* userInfo)
{
    auto* frame = new SGAnimationFrame();
    if (!frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo)) {
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

SGAnimationFrame::~SGAnimationFrame()
{
    SG_SAFE_RELEASE(m_spriteFrame);
    SG_SAFE_RELEASE(m_userInfo);
}

bool SGAnimationFrame::initWithSpriteFrame(SGSpriteFrame* spriteFrame, float delayUnits, SGDictionary* userInfo)
{
    // A frame with no picture would blank the sprite it is played on.
    if (spriteFrame == nullptr) {
        return false;
    }
    setSpriteFrame(spriteFrame);
    setUserInfo(userInfo);
    m_delayUnits = delayUnits;
    return true;
}

SGObject* SGAnimationFrame::copyWithZone(SGZone* /*pZone*/)
{
    auto* copy = new SGAnimationFrame();
    if (m_spriteFrame != nullptr) {
        SGObject* spriteFrame = m_spriteFrame->copy();
        copy->setSpriteFrame(static_cast<SGSpriteFrame*>(spriteFrame));
        // The setter has taken its own reference, so the one that came from copy() is given up
        // here; keeping it would leak the sprite frame.
        SG_SAFE_RELEASE(spriteFrame);
    }
    if (m_userInfo != nullptr) {
        SGObject* userInfo = m_userInfo->copy();
        copy->setUserInfo(static_cast<SGDictionary*>(userInfo));
        SG_SAFE_RELEASE(userInfo);
    }
    copy->m_delayUnits = m_delayUnits;
    return copy;
}

void SGAnimationFrame::setSpriteFrame(SGSpriteFrame* spriteFrame)
{
    // Retain comes before release, so setting the object already held cannot destroy it.
    SG_SAFE_RETAIN(spriteFrame);
    SG_SAFE_RELEASE(m_spriteFrame);
    m_spriteFrame = spriteFrame;
}

void SGAnimationFrame::setUserInfo(SGDictionary* userInfo)
{
    SG_SAFE_RETAIN(userInfo);
    SG_SAFE_RELEASE(m_userInfo);
    m_userInfo = userInfo;
}

}  // namespace sg
