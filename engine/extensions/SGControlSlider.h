#pragma once

#include "extensions/SGControl.h"
#include "render/SGTypes.h"

namespace sg {
class SGSprite;
}

namespace sg::extension {

// A horizontal slider: a track, a progress bar filling the track up to the
// thumb, and the thumb the player drags. The value lies in [minimum,
// maximum]; dragging reaches only [minimum allowed, maximum allowed]. Every
// value set sends the value-changed event.
class SGControlSlider : public SGControl {
public:
    // Autoreleased; null when a sprite is missing.
    static SGControlSlider* create(SGSprite* backgroundSprite, SGSprite* progressSprite, SGSprite* thumbSprite);

    SGControlSlider() = default;
    ~SGControlSlider() override;

    void setEnabled(bool enabled) override;
    void needsLayout() override;
    // The slider's box widened by the thumb's width, half on each side.
    bool isTouchInside(SGTouch* touch) override;

    bool sgTouchBegan(SGTouch* touch, SGEvent* event) override;
    void sgTouchMoved(SGTouch* touch, SGEvent* event) override;
    void sgTouchEnded(SGTouch* touch, SGEvent* event) override;

    virtual float getValue();
    // Clamped to [minimum, maximum]; lays out and sends value-changed.
    virtual void setValue(float value);
    virtual float getMinimumValue();
    virtual void setMinimumValue(float minimumValue);
    virtual float getMaximumValue();
    virtual void setMaximumValue(float maximumValue);
    virtual float getMinimumAllowedValue();
    virtual void setMinimumAllowedValue(float value);
    virtual float getMaximumAllowedValue();
    virtual void setMaximumAllowedValue(float value);
    virtual SGSprite* getThumbSprite();
    virtual void setThumbSprite(SGSprite* sprite);
    virtual SGSprite* getProgressSprite();
    virtual void setProgressSprite(SGSprite* sprite);
    virtual SGSprite* getBackgroundSprite();
    virtual void setBackgroundSprite(SGSprite* sprite);
    // False when any sprite is missing.
    virtual bool initWithSprites(SGSprite* backgroundSprite, SGSprite* progressSprite, SGSprite* thumbSprite);

    // The touch in the slider's space, x held on the track.
    SGPoint locationFromTouch(SGTouch* touch);
    // The value a point of the slider's space stands for, within the allowed range.
    float valueForLocation(const SGPoint& location);

protected:
    void sliderBegan(const SGPoint& location);
    void sliderMoved(const SGPoint& location);
    void sliderEnded(const SGPoint& location);
    float trackWidth();

    float m_value = 0.0f;
    float m_minimumValue = 0.0f;
    float m_maximumValue = 0.0f;
    float m_minimumAllowedValue = 0.0f;
    float m_maximumAllowedValue = 0.0f;
    SGSprite* m_thumbSprite = nullptr;       // retained
    SGSprite* m_progressSprite = nullptr;    // retained
    SGSprite* m_backgroundSprite = nullptr;  // retained
};

}  // namespace sg::extension
