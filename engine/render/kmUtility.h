#pragma once

namespace sg {

constexpr float kmSQR(float x) { return x * x; }

// Deliberately the rounded factor the engine has always used, not pi / 180:
// projections built from it must stay identical.
constexpr float kmDegreesToRadians(float degrees) { return degrees * 0.017453f; }

}  // namespace sg
