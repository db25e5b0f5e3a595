#pragma once

#include <string>
#include <utility>

class CCGDataDb;
class CCGInterfaceBuilder;
class KVEGameCharacterModel;
class KVELinearLayerColumns;

// The parts of a crew member's combat sheet that the detail panels of the
// crew pickers share (the crew-combat team selection and the small craft's
// pilot selection): the combat position and initiative, the gear panels, the
// level with its bars, attributes, skills and traits. Each part adds its
// nodes to the panel's column layout through the screen's builder.
namespace kvcrewsheet {

struct Sheet {
    CCGInterfaceBuilder* builder = nullptr;
    CCGDataDb* data = nullptr;
    KVELinearLayerColumns* layout = nullptr;
    // The width of the detail panel.
    float width = 0.0f;
};

// A heading across the panel.
void addHeading(const Sheet& sheet, const std::string& text);
// The small clear gap between parts.
void addSpacer(const Sheet& sheet);
// "With his set of Talents and armaments, ..." and the initiative sentence.
void addCombatPosition(const Sheet& sheet, KVEGameCharacterModel* member);
// The panels of the primary and secondary weapon (when held) and the armour.
void addGear(const Sheet& sheet, KVEGameCharacterModel* member);
// "Character Level %d" with the health and morale bars.
void addLevelAndBars(const Sheet& sheet, KVEGameCharacterModel* member);
// "Attributes" in two columns of three.
void addAttributes(const Sheet& sheet, KVEGameCharacterModel* member);
// "Skills" in two alternating columns.
void addSkills(const Sheet& sheet, KVEGameCharacterModel* member);
// "Traits": the known ones with their description lines, then one line for
// the unknown ones.
void addTraits(const Sheet& sheet, KVEGameCharacterModel* member);

// The two skill columns: each skill the member has (from its jobs, with its
// own training in brackets), alternating between the columns, each line
// ended by a line break. Needs the member's job skill sums.
std::pair<std::string, std::string> skillColumns(const KVEGameCharacterModel* member);
// The initiative roll's lowest and highest value for quickness and wisdom.
std::pair<int, int> initiativeRange(int quickness, int wisdom);

}  // namespace kvcrewsheet
