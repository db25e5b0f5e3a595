#pragma once

#include <cstdint>

#include "input/SGAccelerometerDelegate.h"

namespace sg {

// Simulates a device tilt from the arrow keys (x, y) and the comma and period
// keys (z) and reports it to its one delegate. The keys reach it through the
// key hook it installs on the view while it has a delegate.
class SGAccelerometer {
public:
    SGAccelerometer();
    ~SGAccelerometer();
    SGAccelerometer(const SGAccelerometer&) = delete;
    SGAccelerometer& operator=(const SGAccelerometer&) = delete;

    // A non-null delegate installs the key hook; null removes it and puts the
    // simulated tilt back to rest. The delegate is not retained.
    void setDelegate(SGAccelerometerDelegate* delegate);
    SGAccelerometerDelegate* getDelegate() const { return m_delegate; }

    // There is no sampling rate to set on this platform.
    void setAccelerometerInterval(float interval) {}

    // The last reading reported.
    const SGAcceleration& getAccelerationValue() const { return m_accelerationValue; }

    // The view calls this after its own handling of key-down, key-up and
    // character messages (wParam: virtual-key code).
    static void keyHook(unsigned int message, uintptr_t wParam, intptr_t lParam);

    // The simulated tilt, shared by the process.
    static double getSimulatedX();
    static double getSimulatedY();
    static double getSimulatedZ();

private:
    void report(double x, double y, double z, double timestamp);

    SGAcceleration m_accelerationValue;
    SGAccelerometerDelegate* m_delegate = nullptr;
};

}  // namespace sg
