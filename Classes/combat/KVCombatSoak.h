#pragma once

// The share of damage a ship's armor (factor 0.06) or internal shielding
// (factor 0.03) soaks, as a whole percentage: the hull's and components'
// total on the soak curve x·k / (|x|·k + 1), at most 60 %, plus the effects'
// bonus, at most 75 % in all. Only the upper bounds apply.
int soakPercent(int total, float factor, int effectBonus);

constexpr float kArmorSoakFactor = 0.06f;
constexpr float kShieldSoakFactor = 0.03f;
