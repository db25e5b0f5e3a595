#pragma once

#include <string>

// The dice of a skill test of the card-draw screens: the ship's skill as
// strong dice and half the captain's attribute as standard dice, against an
// opposition that grows with the game's threat and the region.
struct KVSkillSaveInput {
    int skill = 0;
    int attribute = 0;
    int componentSkill = 0;  // the installed components' sum of the skill
    int crewSkill = 0;       // the crew's summed job skill
    int bonusSkill = 0;
    int captainAttribute = 0;
    int threat = 1;
    int regionMinLevel = 0;
    int extraOpposition = 0;
};

struct KVSkillSavePools {
    int ourStrong = 0;
    int ourStandard = 0;
    int theirStrong = 0;
    int theirStandard = 0;
};

// Only ship skills (pilot, ship ops, gunnery, electronics, navigation) come
// from the components; their value replaces the crew's when above 0.
bool skillUsesComponents(int skill);
KVSkillSavePools skillSavePools(const KVSkillSaveInput& in);
// The talent action type that may rescue a failed test of the skill; 0 for
// the skills no talent rescues.
int skillRescueActionType(int skill);

std::string skillSaveDiceLine(const KVSkillSavePools& pools);
std::string skillSavePassedLine(int skill, int attribute);
std::string skillSaveRescuedLine(const std::string& talentName, int skill, int attribute);
std::string skillSaveFailedLine(int skill, int attribute);
