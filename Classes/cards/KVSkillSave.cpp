/*
 * Turns the inputs of a skill test into four dice counts and words the lines that tell its course.
 * Nothing is rolled here: the caller rolls the pools and then picks the passed, rescued or failed
 * line.
 */
#include "cards/KVSkillSave.h"

#include "rules/KVEnumTexts.h"
#include "rules/KVTextFormat.h"

bool skillUsesComponents(int skill)
{
    return skill == 7 || skill == 8 || skill == 9 || skill == 11 || skill == 12;
}

KVSkillSavePools skillSavePools(const KVSkillSaveInput& in)
{
    KVSkillSavePools p;
    const int base = skillUsesComponents(in.skill) && in.componentSkill > 0 ? in.componentSkill : in.crewSkill;
    p.ourStrong = base + in.bonusSkill;
    p.ourStandard = in.captainAttribute / 2;
    // Halves are rounded down: threat 5, region level 2 and no extra opposition give 5 / 2 + 2 = 4
    // strong and 5 standard dice.
    p.theirStrong = in.threat / 2 + in.regionMinLevel;
    p.theirStandard = in.threat + in.extraOpposition;
    return p;
}

int skillRescueActionType(int skill)
{
    // The numbers do not run in step with the skills: 8 gives 1, but 7 gives 2.
    switch (skill) {
    case 8: return 1;
    case 7: return 2;
    case 11: return 3;
    case 12: return 4;
    case 5: return 5;
    case 10: return 6;
    case 14: return 7;
    case 13: return 8;
    case 16: return 9;
    case 15: return 24;
    case 6: return 25;
    case 17: return 26;
    default: return 0;
    }
}

std::string skillSaveDiceLine(const KVSkillSavePools& p)
{
    return formatText("[Skill Save] Rolled our Skill (%d Strong Dice) and 1/2 our Attribute (%d Standard Dice) versus "
                      "opposition's %d Strong and %d Standard Dice.",
                      p.ourStrong, p.ourStandard, p.theirStrong, p.theirStandard);
}

namespace {

std::string skillPairText(int skill, int attribute)
{
    return std::string(skillName(skill)) + " + " + attributeName(attribute);
}

}  // namespace

std::string skillSavePassedLine(int skill, int attribute)
{
    // The temporary string lives until the whole call expression ends, so its c_str() stays valid
    // inside formatText().
    return formatText("We successfully passed a %s test.", skillPairText(skill, attribute).c_str());
}

std::string skillSaveRescuedLine(const std::string& talentName, int skill, int attribute)
{
    return formatText("%s Talent allows us to pass a %s test.", talentName.c_str(),
                      skillPairText(skill, attribute).c_str());
}

std::string skillSaveFailedLine(int skill, int attribute)
{
    return formatText("We failed a %s test.", skillPairText(skill, attribute).c_str());
}
