/*
 * Turns drags along a track into a clamped value and shows that value with a thumb and a cropped
 * progress bar. Touches are converted to a point on the track, then to a value, and end in
 * setValue, the one place that stores the value, lays out the sprites and sends the event. The
 * thumb's position is therefore a result of the value, and sliderEnded reads it back from there.
 * initWithSprites must succeed before touches arrive, since the drag methods use the thumb without
 * a null check.
 */
#include "extensions/SGControlSlider.h"

#include <algorithm>

#include "base/SGMacros.h"
#include "platform/SGTouch.h"
#include "sprites/SGSprite.h"

namespace sg::extension {

namespace {

constexpr sgColor3B kThumbPressedColor{166, 166, 166};
constexpr sgColor3B kThumbColor{255, 255, 255};
constexpr uint8_t kThumbDisabledOpacity = 128;
constexpr uint8_t kThumbEnabledOpacity = 255;

// Keeps a retained sprite in slot: the new one retained before the old one
// is let go.
void replaceSprite(SGSprite*& slot, SGSprite* sprite)
{
    // Setting the same sprite again leaves its count alone. A null sprite just empties the slot.
    if (slot == sprite) {
        return;
    }
    SG_SAFE_RETAIN(sprite);
    SG_SAFE_RELEASE(slot);
    slot = sprite;
}

}  // namespace

SGControlSlider* SGControlSlider::create(SGSprite* backgroundSprite, SGSprite* progressSprite,
                                         SGSprite* thumbSprite)
{
    auto* slider = new SGControlSlider();
    if (slider->initWithSprites(backgroundSprite, progressSprite, thumbSprite)) {
        slider->autorelease();
        return slider;
    }
    // The slider was not yet given to the autorelease pool, so it is deleted directly.
    delete slider;
    return nullptr;
}

SGControlSlider::~SGControlSlider()
{
    SG_SAFE_RELEASE(m_thumbSprite);
    SG_SAFE_RELEASE(m_progressSprite);
    SG_SAFE_RELEASE(m_backgroundSprite);
}

bool SGControlSlider::initWithSprites(SGSprite* backgroundSprite, SGSprite* progressSprite, SGSprite* thumbSprite)
{
    // Every step below reads all three sprites.
    if (backgroundSprite == nullptr || progressSprite == nullptr || thumbSprite == nullptr) {
        return false;
    }
    // The base init calls the virtual setters while the three sprite members are still null;
    // setEnabled and needsLayout check for that.
    if (!SGControl::init()) {
        return false;
    }
    ignoreAnchorPointForPosition(false);
    setTouchEnabled(true);

    // These setters only retain the sprites; the addChild calls below put them in the node tree.
    setBackgroundSprite(backgroundSprite);
    setProgressSprite(progressSprite);
    setThumbSprite(thumbSprite);

    // The boxes are read before anchors and positions change below. The content size spans both: a
    // 200 x 20 track and a 30 x 40 thumb centred on the same point give 200 x 40.
    const SGRect background = backgroundSprite->boundingBox();
    const SGRect thumb = thumbSprite->boundingBox();
    const float width =
        std::max(background.getMaxX(), thumb.getMaxX()) - std::min(background.getMinX(), thumb.getMinX());
    const float height =
        std::max(background.getMaxY(), thumb.getMaxY()) - std::min(background.getMinY(), thumb.getMinY());
    setContentSize(SGSize(width, height));

    backgroundSprite->setAnchorPoint(SGPoint(0.5f, 0.5f));
    backgroundSprite->setPosition(SGPoint(width / 2.0f, height / 2.0f));
    addChild(backgroundSprite);

    // Anchored at its left edge, the bar stays put at x 0 while its width follows the thumb.
    progressSprite->setAnchorPoint(SGPoint(0.0f, 0.5f));
    progressSprite->setPosition(SGPoint(0.0f, height / 2.0f));
    addChild(progressSprite);

    // Only the height matters here: needsLayout replaces x and keeps y.
    thumbSprite->setPosition(SGPoint(0.0f, height / 2.0f));
    addChild(thumbSprite);

    m_minimumValue = 0.0f;
    m_maximumValue = 1.0f;
    // Comes after the range is set, because the clamp uses it, and after the sprites are in place,
    // because it lays them out.
    setValue(0.0f);
    return true;
}

// ---------------------------------------------------------------------------
// Values

float SGControlSlider::getValue()
{
    return m_value;
}

void SGControlSlider::setValue(float value)
{
    // With a range of 0 to 10, a value of 15 is stored as 10. The value is stored and laid out
    // before the event goes out, so a handler reads the final state.
    m_value = std::min(std::max(value, m_minimumValue), m_maximumValue);
    needsLayout();
    sendActionsForControlEvents(kSGControlEventValueChanged);
}

float SGControlSlider::getMinimumValue()
{
    return m_minimumValue;
}

void SGControlSlider::setMinimumValue(float minimumValue)
{
    m_minimumValue = minimumValue;
    m_minimumAllowedValue = minimumValue;
    // Keeps the range from being empty. With range 0 to 10 and value 4, a new minimum of 12 moves
    // the maximum to 13, and the call below lifts the value to 12.
    if (m_minimumValue >= m_maximumValue) {
        m_maximumValue = m_minimumValue + 1.0f;
    }
    setValue(m_value);
}

float SGControlSlider::getMaximumValue()
{
    return m_maximumValue;
}

void SGControlSlider::setMaximumValue(float maximumValue)
{
    m_maximumValue = maximumValue;
    m_maximumAllowedValue = maximumValue;
    // The mirror case: with a minimum of 0, a new maximum of -2 moves the minimum to -3.
    if (m_maximumValue <= m_minimumValue) {
        m_minimumValue = m_maximumValue - 1.0f;
    }
    // Clamps the current value to the new range, and sends value-changed even if the value stays
    // the same.
    setValue(m_value);
}

float SGControlSlider::getMinimumAllowedValue()
{
    return m_minimumAllowedValue;
}

void SGControlSlider::setMinimumAllowedValue(float value)
{
    // Takes effect at the next drag; the current value is neither clamped nor sent again.
    m_minimumAllowedValue = value;
}

float SGControlSlider::getMaximumAllowedValue()
{
    return m_maximumAllowedValue;
}

void SGControlSlider::setMaximumAllowedValue(float value)
{
    m_maximumAllowedValue = value;
}

// ---------------------------------------------------------------------------
// Sprites

SGSprite* SGControlSlider::getThumbSprite()
{
    return m_thumbSprite;
}

void SGControlSlider::setThumbSprite(SGSprite* sprite)
{
    replaceSprite(m_thumbSprite, sprite);
}

SGSprite* SGControlSlider::getProgressSprite()
{
    return m_progressSprite;
}

void SGControlSlider::setProgressSprite(SGSprite* sprite)
{
    replaceSprite(m_progressSprite, sprite);
}

SGSprite* SGControlSlider::getBackgroundSprite()
{
    return m_backgroundSprite;
}

void SGControlSlider::setBackgroundSprite(SGSprite* sprite)
{
    replaceSprite(m_backgroundSprite, sprite);
}

// ---------------------------------------------------------------------------
// State and layout

void SGControlSlider::setEnabled(bool enabled)
{
    SGControl::setEnabled(enabled);
    // Null while the base init runs, before the thumb is set.
    if (m_thumbSprite != nullptr) {
        m_thumbSprite->setOpacity(enabled ? kThumbEnabledOpacity : kThumbDisabledOpacity);
    }
}

float SGControlSlider::trackWidth()
{
    return m_backgroundSprite != nullptr ? m_backgroundSprite->getContentSize().width : 0.0f;
}

void SGControlSlider::needsLayout()
{
    if (m_thumbSprite == nullptr || m_progressSprite == nullptr || m_backgroundSprite == nullptr) {
        return;
    }
    // Float rounding can make a huge range collapse to one value: the thumb
    // then rests at the left end.
    const float range = m_maximumValue - m_minimumValue;
    // With range 0 to 10, value 4 and a track of 200, percent is 0.4 and the thumb goes to x 80.
    const float percent = range > 0.0f ? (m_value - m_minimumValue) / range : 0.0f;

    SGPoint thumbPosition = m_thumbSprite->getPosition();
    thumbPosition.x = percent * trackWidth();
    m_thumbSprite->setPosition(thumbPosition);

    const SGRect current = m_progressSprite->getTextureRect();
    // The bar is cropped, not scaled: origin and height stay and the width becomes the thumb's x,
    // 80 in that example.
    const SGRect shown(current.origin.x, current.origin.y, thumbPosition.x, current.size.height);
    m_progressSprite->setTextureRect(shown, m_progressSprite->isTextureRectRotated(), shown.size);
}

// ---------------------------------------------------------------------------
// Touches

bool SGControlSlider::isTouchInside(SGTouch* touch)
{
    SGPoint location = touch->getLocation();
    if (m_parent != nullptr) {
        location = m_parent->convertToNodeSpace(location);
    }
    SGRect box = boundingBox();
    // At either end of the track, half of a centred thumb lies outside the box and must still be
    // grabbed. A box from 100 to 300 with a thumb of 30 accepts 85 to 315.
    const float thumbWidth = m_thumbSprite != nullptr ? m_thumbSprite->getContentSize().width : 0.0f;
    box.size.width += thumbWidth;
    box.origin.x -= thumbWidth / 2.0f;
    return box.containsPoint(location);
}

SGPoint SGControlSlider::locationFromTouch(SGTouch* touch)
{
    SGPoint location = getTouchLocation(touch);
    // On a track of 200, x -12 becomes 0 and x 230 becomes 200, so a drag past an end holds that
    // end.
    location.x = std::min(std::max(location.x, 0.0f), trackWidth());
    return location;
}

float SGControlSlider::valueForLocation(const SGPoint& location)
{
    const float width = trackWidth();
    // Only x counts. On a track of 200 with range 0 to 10, x 50 gives 2.5, which an allowed
    // minimum of 3 then raises to 3. A track without width gives the minimum.
    const float percent = width > 0.0f ? location.x / width : 0.0f;
    const float raw = m_minimumValue + percent * (m_maximumValue - m_minimumValue);
    // Upper bound first, so that the allowed minimum wins an empty range.
    return std::max(std::min(raw, m_maximumAllowedValue), m_minimumAllowedValue);
}

void SGControlSlider::sliderBegan(const SGPoint& location)
{
    // Set before the value, so that handlers of the event already see the slider as selected.
    setSelected(true);
    m_thumbSprite->setColor(kThumbPressedColor);
    setValue(valueForLocation(location));
}

void SGControlSlider::sliderMoved(const SGPoint& location)
{
    setValue(valueForLocation(location));
}

void SGControlSlider::sliderEnded(const SGPoint& /*location*/)
{
    // The value comes from where the last layout left the thumb, not from the touch. It is sent
    // once more while the slider is still selected, so a handler can tell it from a later
    // setValue. If the selection was cleared during the drag, no last value is sent.
    if (isSelected()) {
        setValue(valueForLocation(m_thumbSprite->getPosition()));
    }
    m_thumbSprite->setColor(kThumbColor);
    setSelected(false);
}

bool SGControlSlider::sgTouchBegan(SGTouch* touch, SGEvent* /*event*/)
{
    // A refused touch changes nothing; only an accepted one selects the slider and sets a value.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || touch->isHover()) {
        return false;
    }
    sliderBegan(locationFromTouch(touch));
    return true;
}

void SGControlSlider::sgTouchMoved(SGTouch* touch, SGEvent* /*event*/)
{
    if (touch->isHover()) {
        return;
    }
    sliderMoved(locationFromTouch(touch));
}

void SGControlSlider::sgTouchEnded(SGTouch* touch, SGEvent* /*event*/)
{
    if (touch->isHover()) {
        return;
    }
    sliderEnded(locationFromTouch(touch));
}

}  // namespace sg::extension
