#include "input/SGAccelerometer.h"

#include <algorithm>
#include <ctime>

#include "platform/SGGLViewProtocol.h"

namespace sg {

namespace {

// Virtual-key codes that tilt the simulated device.
constexpr uintptr_t kKeyLeft = 37;
constexpr uintptr_t kKeyUp = 38;
constexpr uintptr_t kKeyRight = 39;
constexpr uintptr_t kKeyDown = 40;
constexpr uintptr_t kKeyComma = 188;
constexpr uintptr_t kKeyPeriod = 190;

// One key press tilts by 0.2 as a float, accumulated in double precision.
constexpr double kStep = static_cast<double>(0.2f);

double s_x = 0.0;
double s_y = 0.0;
double s_z = 0.0;

// The accelerometer whose hook is installed; the director owns the only one.
SGAccelerometer* s_hooked = nullptr;

void tilt(double& value, double delta)
{
    value = std::clamp(value + delta, -1.0, 1.0);
}

}  // namespace

SGAccelerometer::SGAccelerometer() = default;

SGAccelerometer::~SGAccelerometer()
{
    if (s_hooked == this) {
        setDelegate(nullptr);
    }
}

void SGAccelerometer::setDelegate(SGAccelerometerDelegate* delegate)
{
    m_delegate = delegate;
    if (delegate) {
        s_hooked = this;
        SGGLViewProtocol::setAccelerometerKeyHook(&SGAccelerometer::keyHook);
    } else {
        if (s_hooked == this) {
            s_hooked = nullptr;
        }
        SGGLViewProtocol::setAccelerometerKeyHook(nullptr);
        s_x = 0.0;
        s_y = 0.0;
        s_z = 0.0;
    }
}

void SGAccelerometer::report(double x, double y, double z, double timestamp)
{
    if (!m_delegate) {
        return;
    }
    m_accelerationValue.x = x;
    m_accelerationValue.y = y;
    m_accelerationValue.z = z;
    m_accelerationValue.timestamp = timestamp;
    m_delegate->didAccelerate(&m_accelerationValue);
}

void SGAccelerometer::keyHook(unsigned int message, uintptr_t wParam, intptr_t lParam)
{
    bool changed = true;
    if (message == kSGKeyHookKeyDown) {
        switch (wParam) {
        case kKeyLeft:
            tilt(s_x, -kStep);
            break;
        case kKeyRight:
            tilt(s_x, kStep);
            break;
        case kKeyUp:
            tilt(s_y, kStep);
            break;
        case kKeyDown:
            tilt(s_y, -kStep);
            break;
        case kKeyComma:
            tilt(s_z, kStep);
            break;
        case kKeyPeriod:
            tilt(s_z, -kStep);
            break;
        default:
            changed = false;
            break;
        }
    } else if (message == kSGKeyHookKeyUp) {
        switch (wParam) {
        case kKeyLeft:
        case kKeyRight:
            s_x = 0.0;
            break;
        case kKeyUp:
        case kKeyDown:
            s_y = 0.0;
            break;
        case kKeyComma:
        case kKeyPeriod:
            s_z = 0.0;
            break;
        default:
            changed = false;
            break;
        }
    } else {
        changed = false;
    }
    if (!changed) {
        return;
    }

    const double timestamp = static_cast<double>(std::time(nullptr)) / 100.0;
    if (s_hooked) {
        s_hooked->report(s_x, s_y, s_z, timestamp);
    }
}

double SGAccelerometer::getSimulatedX()
{
    return s_x;
}

double SGAccelerometer::getSimulatedY()
{
    return s_y;
}

double SGAccelerometer::getSimulatedZ()
{
    return s_z;
}

}  // namespace sg
