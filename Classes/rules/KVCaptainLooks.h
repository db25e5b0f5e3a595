#pragma once

#include <array>
#include <string>

// The captain's looks as the captain's screens store them in the career's
// setup text: "%d-%d-%d-%d-%d-%d-%s-%s", six numbers (outfit, face, weapon
// one's id, weapon stance, weapon two's id, accessory) and two weapon names.
struct KVCaptainLooks {
    std::array<int, 6> numbers{103, 102, 1, 1, 0, 0};
    std::string weapon1 = "weapon_blade_sabre";
    std::string weapon2;
    // An empty text draws the default figure hidden.
    bool shown = true;

    int outfit() const { return numbers[0]; }
    int stance() const { return numbers[3]; }
};

// Runs of "-" separate the six numbers, then one "-" comes before each
// weapon's name, which may be empty (a captain without a weapon). A text
// without the six numbers and the separator after them keeps every default;
// a number field that does not start with a number reads 0.
KVCaptainLooks parseCaptainLooks(const std::string& text);
