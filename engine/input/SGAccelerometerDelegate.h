#pragma once

namespace sg {

// One reading of the (simulated) device tilt.
struct SGAcceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Receiver of the accelerometer's readings; the accelerometer does not retain it.
class SGAccelerometerDelegate {
public:
    virtual void didAccelerate(SGAcceleration* accelerationValue) {}

protected:
    ~SGAccelerometerDelegate() = default;
};

}  // namespace sg
