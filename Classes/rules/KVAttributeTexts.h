#pragma once

// What each of a character's six attributes measures, as the captain's
// points screen and a crew member's sheet both tell it.
namespace attributetext {

enum Attribute { kStrength = 1, kQuickness = 2, kFortitude = 3, kWisdom = 4, kCharisma = 5, kResilience = 6 };

// The attribute's description; empty for any other number.
const char* description(int attribute);

}  // namespace attributetext
