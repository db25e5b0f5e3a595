#pragma once

#include <string>

// The icon frame of each kind of thing the screens show side by side: every
// kind draws a glyph and colour of its own (Resources/art/frames.txt lists
// them; the build refuses two kinds of one list that look alike).

// A ship component by its kind (the component's `subType`: bridges, holds,
// each kind of weapon, quarters, sensors, bays, drives...):
// "components/kind_<subType>.png"; kinds outside the table draw
// "components/kind_0.png".
std::string componentKindIcon(int subType);

// A talent by its family, the skill it draws on (a job's skill, or the crew
// or ship fight it serves): the base name "talents/skill_<skill>" for a key
// such as "SKILLS_DOCTOR" (the screens add "_normal.png", as for every talent
// button); an unknown or empty key gives "talents/skill_none".
std::string talentFamilyIcon(const std::string& skillKey);

// A ship's or small craft's status effect by its row id:
// "effects/ship_<id>.png".
std::string shipEffectIcon(int shipEffectId);

// The highest component kind the table knows.
constexpr int kComponentKindCount = 59;
