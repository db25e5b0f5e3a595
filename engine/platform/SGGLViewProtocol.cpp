/*
 * Maps a frame measured in pixels onto a design area measured in points, and turns platform touch
 * reports into SGTouch sets for one delegate. The frame size and policy yield two scales and a
 * centred viewport rectangle; the viewport, scissor and touch conversions all read these, so they
 * agree on where a point lies. Set the frame size before the design size, because the scales are
 * frame divided by design. Touches that are down live in one table shared by all views, from begin
 * until end or cancel.
 */
#include "platform/SGGLViewProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGSet.h"
#include "director/SGDirector.h"
#include "platform/GLTouchDelegate.h"
#include "platform/SGGL.h"
#include "platform/SGTouch.h"

namespace sg {

namespace {

// Touches that are down, shared by all views: a slot per touch, a mask of the
// used slots and a map from platform touch id to slot index.
struct TouchTable {
    SGTouch* touches[SG_MAX_TOUCHES] = {};
    // Bit i stands for touches[i]. The bit, the pointer and the id entry are set together in
    // handleTouchesBegin and cleared together in endOrCancel.
    uint32_t usedMask = 0;
    SGDictionary* slotOfId = nullptr;

    // Runs at program exit, as the table is a function-local static, and drops the references to
    // touches that are still down.
    ~TouchTable()
    {
        for (SGTouch*& touch : touches) {
            if (touch) {
                touch->release();
                touch = nullptr;
            }
        }
        if (slotOfId) {
            slotOfId->release();
            slotOfId = nullptr;
        }
    }

    SGDictionary* ids()
    {
        if (!slotOfId) {
            slotOfId = new SGDictionary();
        }
        return slotOfId;
    }

    // Slot index held for a platform id, or -1 when the id is not down.
    int slotFor(int id)
    {
        // A null entry casts to null as well, so an unknown id takes the -1 path.
        auto* slot = dynamic_cast<SGInteger*>(ids()->objectForKey(id));
        return slot ? slot->getValue() : -1;
    }

    // Lowest free slot, marked used; -1 when all are taken.
    int allocateSlot()
    {
        // With slots 0 and 2 in use the mask is binary 101, and the next touch gets slot 1. The
        // caller must then fill touches[slot], since the bit is already set.
        for (int i = 0; i < SG_MAX_TOUCHES; ++i) {
            const uint32_t bit = 1u << i;
            if ((usedMask & bit) == 0) {
                usedMask |= bit;
                return i;
            }
        }
        return -1;
    }
};

TouchTable& touchTable()
{
    static TouchTable table;
    return table;
}

SGAccelerometerKeyHook s_accelerometerKeyHook = nullptr;

}  // namespace

SGGLViewProtocol::SGGLViewProtocol() = default;

SGGLViewProtocol::~SGGLViewProtocol() = default;

const SGSize& SGGLViewProtocol::getFrameSize() const
{
    return m_screenSize;
}

// Design and frame are equal until a design resolution is chosen.
void SGGLViewProtocol::setFrameSize(float width, float height)
{
    m_screenSize = SGSize(width, height);
    m_designResolutionSize = SGSize(width, height);
}

SGSize SGGLViewProtocol::getVisibleSize() const
{
    // Cropping hides part of the design area. A 960 x 640 design in a 1920 x 1080 frame has scale
    // 2, so 960 x 540 points are visible.
    if (m_resolutionPolicy == kSGResolutionNoBorder) {
        return SGSize(m_screenSize.width / m_scaleX, m_screenSize.height / m_scaleY);
    }
    return m_designResolutionSize;
}

SGPoint SGGLViewProtocol::getVisibleOrigin() const
{
    if (m_resolutionPolicy == kSGResolutionNoBorder) {
        // Half of the cropped extent lies on each side: in that same example (640 - 540) * 0.5
        // gives an origin of (0, 50).
        return SGPoint((m_designResolutionSize.width - m_screenSize.width / m_scaleX) * 0.5f,
                       (m_designResolutionSize.height - m_screenSize.height / m_scaleY) * 0.5f);
    }
    return SGPoint(0.0f, 0.0f);
}

void SGGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    // A zero side would divide by zero below; the call then leaves the size, scales and policy as
    // they were.
    if (width == 0.0f || height == 0.0f) {
        return;
    }

    m_designResolutionSize = SGSize(width, height);
    m_scaleX = m_screenSize.width / width;
    m_scaleY = m_screenSize.height / height;

    switch (policy) {
    case kSGResolutionNoBorder:
        // The larger scale covers the frame on both axes: 1920 x 1080 over 960 x 640 gives 2 and
        // 1.6875, so 2 is used and the viewport is 1920 x 1280.
        m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
        break;
    case kSGResolutionShowAll:
        // The smaller scale keeps the whole design inside: with 1.6875 the viewport is 1620 x
        // 1080, leaving a bar of 150 pixels left and right.
        m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
        break;
    case kSGResolutionFixedHeight:
        m_scaleX = m_scaleY;
        // Rounded up so that the design still covers the frame: 1920 / 1.6875 is 1137.8, which
        // becomes 1138 points.
        m_designResolutionSize.width = std::ceil(m_screenSize.width / m_scaleY);
        break;
    case kSGResolutionFixedWidth:
        m_scaleY = m_scaleX;
        m_designResolutionSize.height = std::ceil(m_screenSize.height / m_scaleX);
        break;
    default:  // exact fit and anything unknown keep both scales
        break;
    }

    const float viewPortW = m_designResolutionSize.width * m_scaleX;
    const float viewPortH = m_designResolutionSize.height * m_scaleY;
    // The origin turns negative when the viewport exceeds the frame, as with a height of 1280 in
    // 1080, where y is -100.
    m_viewPortRect = SGRect((m_screenSize.width - viewPortW) * 0.5f, (m_screenSize.height - viewPortH) * 0.5f,
                            viewPortW, viewPortH);
    m_resolutionPolicy = policy;

    // The director lays its scenes out in the design size.
    SGDirector::sharedDirector()->setWinSize(m_designResolutionSize);
}

void SGGLViewProtocol::frameResized(float width, float height)
{
    if (width <= 0.0f || height <= 0.0f || (width == m_screenSize.width && height == m_screenSize.height)) {
        return;
    }
    SGDirector* director = SGDirector::sharedDirector();
    // Read before anything below changes the window size, because fitScenesToWindow needs the old
    // one.
    const SGSize before = director->getWinSize();
    // Stored before the hook or the policy runs, since both work from the new frame.
    m_screenSize = SGSize(width, height);
    if (m_designHook) {
        m_designHook(*this);
    } else if (m_resolutionPolicy != kSGResolutionUnKnown) {
        setDesignResolutionSize(m_designResolutionSize.width, m_designResolutionSize.height, m_resolutionPolicy);
    } else {
        // With no policy set, one design point is one pixel.
        m_designResolutionSize = m_screenSize;
        m_scaleX = m_scaleY = 1.0f;
        m_viewPortRect = SGRect(0.0f, 0.0f, width, height);
        director->setWinSize(m_designResolutionSize);
    }
    director->fitScenesToWindow(before);
}

const SGSize& SGGLViewProtocol::getDesignResolutionSize() const
{
    return m_designResolutionSize;
}

// Only the pointer is kept, without a retain, so the delegate must outlive its use here. Null
// makes the touch handlers return at once.
void SGGLViewProtocol::setTouchDelegate(GLTouchDelegate* delegate)
{
    m_delegate = delegate;
}

void SGGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    glViewport(static_cast<GLint>(x * m_scaleX + m_viewPortRect.origin.x),
               static_cast<GLint>(y * m_scaleY + m_viewPortRect.origin.y), static_cast<GLsizei>(w * m_scaleX),
               static_cast<GLsizei>(h * m_scaleY));
}

void SGGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    // The box keeps exactly the pixels a picture laid over the rectangle
    // fills, those whose middles it covers: its origin and size truncated
    // apart lost up to two pixels at the right and the top at a scale below
    // one, the border of a row as wide as its list among them.
    const auto pixelEdge = [](float at) { return static_cast<GLint>(std::ceil(at - 0.5f)); };
    // Edges are rounded, not sizes. At scale 0.5 with no offset, x = 3 and w = 5 give edges 1.5
    // and 4, rounded to 1 and 4: three pixels wide. Rectangles that share an edge neither overlap
    // nor leave a gap.
    const GLint left = pixelEdge(x * m_scaleX + m_viewPortRect.origin.x);
    const GLint bottom = pixelEdge(y * m_scaleY + m_viewPortRect.origin.y);
    const GLint right = pixelEdge((x + w) * m_scaleX + m_viewPortRect.origin.x);
    const GLint top = pixelEdge((y + h) * m_scaleY + m_viewPortRect.origin.y);
    // glScissor rejects negative sizes, so an inverted rectangle becomes an empty box.
    glScissor(left, bottom, std::max<GLint>(right - left, 0), std::max<GLint>(top - bottom, 0));
}

bool SGGLViewProtocol::isScissorEnabled()
{
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// Inverts the mapping of setScissorInPoints, but from whole pixels, so the result can differ
// slightly from the rectangle that was set.
SGRect SGGLViewProtocol::getScissorRect()
{
    GLfloat box[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, box);
    return SGRect((box[0] - m_viewPortRect.origin.x) / m_scaleX, (box[1] - m_viewPortRect.origin.y) / m_scaleY,
                  box[2] / m_scaleX, box[3] / m_scaleY);
}

void SGGLViewProtocol::setViewName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    // At most 49 characters are kept. strncpy adds no terminator when the name fills that space,
    // hence the next line.
    std::strncpy(m_viewName, name, sizeof(m_viewName) - 1);
    m_viewName[sizeof(m_viewName) - 1] = '\0';
}

// Y keeps pointing down. Touches in the bars fall outside the design: with a 150 pixel bar and
// scale 1.6875, x = 0 becomes about -88.9.
SGPoint SGGLViewProtocol::toDesignPoint(float x, float y) const
{
    // The viewport is centred, so its bottom margin is also its top margin.
    return SGPoint((x - m_viewPortRect.origin.x) / m_scaleX, (y - m_viewPortRect.origin.y) / m_scaleY);
}

void SGGLViewProtocol::handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[], int kind)
{
    if (!m_delegate) {
        return;
    }
    TouchTable& table = touchTable();
    SGSet set;
    for (int i = 0; i < num; ++i) {
        const int id = ids[i];
        // Also catches an id repeated within one call, as the first occurrence is already mapped.
        if (table.slotFor(id) >= 0) {
            continue;  // already down
        }
        const int slot = table.allocateSlot();
        if (slot < 0) {
            continue;  // every slot is taken: this touch is ignored for good
        }
        // The creating reference belongs to the table until endOrCancel releases it.
        auto* touch = new SGTouch();
        table.touches[slot] = touch;
        const SGPoint at = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, at.x, at.y, kind);

        auto* slotValue = new SGInteger(slot);
        table.ids()->setObject(slotValue, id);
        slotValue->release();

        set.addObject(touch);
    }
    if (set.count() > 0) {
        m_delegate->touchesBegan(&set, nullptr);
    }
}

void SGGLViewProtocol::handleTouchesMove(int num, const int ids[], const float xs[], const float ys[])
{
    if (!m_delegate) {
        return;
    }
    TouchTable& table = touchTable();
    SGSet set;
    for (int i = 0; i < num; ++i) {
        const int slot = table.slotFor(ids[i]);
        // Skips touches that begin turned away, for instance because every slot was taken.
        if (slot < 0) {
            continue;
        }
        SGTouch* touch = table.touches[slot];
        if (!touch) {
            return;
        }
        const SGPoint at = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, at.x, at.y, kSGTouchKindLeft);
        set.addObject(touch);
    }
    if (set.count() > 0) {
        m_delegate->touchesMoved(&set, nullptr);
    }
}

void SGGLViewProtocol::handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[], int kind)
{
    endOrCancel(TouchPhase::Ended, num, ids, xs, ys, kind);
}

void SGGLViewProtocol::handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[])
{
    endOrCancel(TouchPhase::Cancelled, num, ids, xs, ys, kSGTouchKindLeft);
}

void SGGLViewProtocol::endOrCancel(TouchPhase phase, int num, const int ids[], const float xs[], const float ys[],
                                   int kind)
{
    if (!m_delegate) {
        return;
    }
    TouchTable& table = touchTable();
    // The set keeps each ended touch alive while the receivers run.
    SGSet set;
    for (int i = 0; i < num; ++i) {
        const int id = ids[i];
        const int slot = table.slotFor(id);
        if (slot < 0) {
            continue;
        }
        SGTouch* touch = table.touches[slot];
        if (!touch) {
            break;
        }
        const SGPoint at = toDesignPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, at.x, at.y, kind);
        // Must precede the release below, which gives up the table's reference.
        set.addObject(touch);
        table.touches[slot] = nullptr;
        touch->release();
        // The slot and id are freed before the delegate is called, so a touch that begins during
        // the callback can reuse them.
        table.usedMask &= ~(1u << slot);
        table.ids()->removeObjectForKey(id);
    }
    // Unlike begin and move, this reaches the delegate even when no id matched, so receivers can
    // get an empty set.
    if (phase == TouchPhase::Ended) {
        m_delegate->touchesEnded(&set, nullptr);
    } else {
        m_delegate->touchesCancelled(&set, nullptr);
    }
}

// Replaces any earlier hook; null removes it, so callers of the getter must check for null.
void SGGLViewProtocol::setAccelerometerKeyHook(SGAccelerometerKeyHook hook)
{
    s_accelerometerKeyHook = hook;
}

SGAccelerometerKeyHook SGGLViewProtocol::getAccelerometerKeyHook()
{
    return s_accelerometerKeyHook;
}

}  // namespace sg
