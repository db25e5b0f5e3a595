/*
 * Maps an attribute number to a fixed explanatory text through a single switch, with no state.
 */
#include "rules/KVAttributeTexts.h"

// Because the function is defined as a member of the namespace, the enumerators can be used
// unqualified in its body. The returned text is a string literal, so callers need not free or copy
// it.
const char* attributetext::description(int attribute)
{
    switch (attribute) {
    case kStrength:
        return "Strength is the measure of your physical power and is used for melee attacks and is a factor in "
               "maximum hit points.";
    case kQuickness:
        return "Quickness is the measure of your reaction speed and hand-eye coordination and influences ranged "
               "attack accuracy, initiative score and defense in crew combat.";
    case kFortitude:
        return "Fortitude is the measure of your physical toughness and resistance to damage and is a factor in "
               "maximum hit points.";
    case kWisdom:
        return "Wisdom is the measure of your mental dexterity and is used for crew combat initiative and ranged "
               "defense (if it exceeds Quickness), is a factor in maximum morale and is tested in missions as well as "
               "spying and exploring.";
    case kCharisma:
        return "Charisma is the measure of your social intelligence and leadership ability and is tested in missions, "
               "during ship command and with Talents.";
    case kResilience:
        return "Resilience is the measure of your mental toughness and is used to determine the character's chance to "
               "survive a fatal blow and is a factor in maximum morale.";
    // Numbers such as 0 or 7 end here and get an empty string instead of null, so the result can
    // be used as text without a check.
    default:
        return "";
    }
}
