/*
 * Writes the parts of a crew member's sheet as labels, bars and gear panels into one shared column
 * layout. Each part has the Sheet's builder make its nodes and hands them to the Sheet's layout in
 * the order of the calls, so the caller's sequence decides how the sheet reads. Builder and layout
 * are used unchecked and must be set, while the data source may be null. skillColumns and
 * initiativeRange only work out text and numbers and touch no layout, so they can be used without
 * a Sheet.
 */
#include "panels/KVCrewSheet.h"

#include <algorithm>
#include <tuple>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "panels/KVPanels.h"
#include "rules/KVPanelText.h"
#include "rules/KVRecruitRoster.h"
#include "sprites/SGSprite.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayerColumns.h"

namespace kvcrewsheet {

namespace {

constexpr const char* kSheetTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kSheetBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kSheetTraitFont = "fonts/font_kv2_white.fnt";
constexpr const char* kSheetItalicFont = "fonts/kv2_font_body_italics.fnt";
// The two bars need different tags so that each can be told from the other in the same panel.
constexpr int kSheetHealthBarTag = 20000;
constexpr int kSheetMoraleBarTag = 21000;
constexpr float kGearPanelWidth = 768.0f;
constexpr float kGearPanelHeight = 200.0f;


// Columns count from 1, and -1 is what headings, spacers and traits pass. When the builder returns
// no label, nothing is added to the layout.
void addLabel(const Sheet& sheet, const std::string& text, float width, const char* font, int column)
{
    if (sg::SGLabelBMFont* node = sheet.builder->createLabel(text.c_str(), width, -1, font)) {
        node->setAnchorPoint(sg::SGPoint(0, 0));
        sheet.layout->addNode(node, column);
    }
}

// `width` is the wrap width of each label; the column itself is half the sheet, 300 points of 600.
// The two-column setting stays on the shared layout after the call, and no other part here sets it
// back.
void addTwoColumns(const Sheet& sheet, const std::string& left, const std::string& right, float width)
{
    sheet.layout->setColumnCount(2);
    sheet.layout->setColumnsWidth(static_cast<int>(sheet.width * 0.5f));
    addLabel(sheet, left, width, kSheetBodyFont, 1);
    addLabel(sheet, right, width, kSheetBodyFont, 2);
}

}  // namespace

void addHeading(const Sheet& sheet, const std::string& text)
{
    if (sg::SGNode* block = sheet.builder->createTextBlock(text.c_str(), sheet.width - 50, -1, kSheetTitleFont, 2, "")) {
        sheet.layout->addNode(block, -1);
    }
}

void addSpacer(const Sheet& sheet)
{
    if (sg::SGSprite* gap = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        sheet.layout->addNode(gap, -1);
    }
}

// Positions are stored from 0 and shown from 1, so a preferred position of 0 reads as slot 1.
void addCombatPosition(const Sheet& sheet, KVEGameCharacterModel* member)
{
    const float w = sheet.width - 50;
    addLabel(sheet,
             panelText(member->isMale()
                           ? "With his set of Talents and armaments, %s would be optimally positioned in slot %d."
                           : "With her set of Talents and armaments, %s would be optimally positioned in slot %d.",
                       member->getDisplayName().c_str(), member->getPreferredPosition() + 1),
             w, kSheetBodyFont, 1);
    const auto [low, high] = initiativeRange(member->getAttQuickness(), member->getAttWisdom());
    // Armour and effects are each optional and count as 0 when absent: armour worth 2 with effects
    // worth 1 gives a bonus of 3. The bonus is kept out of the range before it, which comes from
    // the attributes alone.
    const int bonus = (member->getArmor() != nullptr ? member->getArmor()->getInitScore() : 0) +
                      (member->getEffectTotal() != nullptr ? member->getEffectTotal()->getInitBonus() : 0);
    addLabel(sheet,
             panelText("%s has an Initiative roll between %d and %d with a fixed bonus of +%d.",
                       member->getDisplayName().c_str(), low, high, bonus),
             w, kSheetBodyFont, 1);
}

void addGear(const Sheet& sheet, KVEGameCharacterModel* member)
{
    // The size is set after the fill, so it replaces any size the fill gave the node, and each
    // piece of gear takes the same space in the layout.
    auto panel = [&](auto fill) {
        sg::SGNode* node = sg::SGNode::create();
        fill(node);
        node->setContentSize(sg::SGSize(kGearPanelWidth, kGearPanelHeight));
        sheet.layout->addNode(node, -1);
    };
    // Gear picked from the weapon locker shows as such; the rest came with
    // the member's loadout.
    if (KVEWeaponModel* first = member->getWeapon1()) {
        panel([&](sg::SGNode* node) { addWeaponPanel(*sheet.builder, node, first, member->getWeapon1Id() != 0 ? 2 : 1); });
    }
    KVEWeaponModel* second = member->getWeapon2();
    // A weapon model may be present with id -1, which counts as no second weapon and gets no
    // panel.
    if (second != nullptr && second->getId() != -1) {
        panel([&](sg::SGNode* node) { addWeaponPanel(*sheet.builder, node, second, member->getWeapon2Id() != 0 ? 2 : 1); });
    }
    // Unlike the weapons, the armour gets its panel in every case, and a null armour is passed on
    // as it is.
    panel([&](sg::SGNode* node) {
        addArmorPanel(*sheet.builder, node, member->getArmor(), member->getArmorId() != 0 ? 2 : 1);
    });
}

void addLevelAndBars(const Sheet& sheet, KVEGameCharacterModel* member)
{
    // The level info can be null; the heading then falls back to the level stored on the member.
    KVECharacterLevelModel* level = member->getLevelInfo();
    addHeading(sheet, panelText("Character Level %d", level != nullptr ? level->getLevel() : member->getLevel()));
    const int barWidth = static_cast<int>(sheet.width - 100);
    // Both entries spell out the tuple type because a braced list in a range loop needs one
    // element type to be deduced.
    for (const auto& [caption, tag, value, maximum] :
         {std::tuple<const char*, int, int, int>{"HP (", kSheetHealthBarTag, member->getHealth(), member->getMaxHealth()},
          std::tuple<const char*, int, int, int>{"Morale (", kSheetMoraleBarTag, member->getSpirit(),
                                                 member->getMaxSpirit()}}) {
        if (sg::SGNode* bar = sheet.builder->createProgressBarNode(caption, tag, nullptr, static_cast<float>(value),
                                                                   static_cast<float>(maximum), false, barWidth, true)) {
            sheet.layout->addNode(bar, -1);
        }
    }
}

void addAttributes(const Sheet& sheet, KVEGameCharacterModel* member)
{
    addHeading(sheet, "Attributes");
    // The two texts have three lines each, so the attributes pair up across the columns. The %2d
    // pads a single digit with a blank, giving " 9" over "12".
    addTwoColumns(sheet,
                  panelText("%2d Strength\n%2d Quickness\n%2d Fortitude", member->getAttStrength(),
                            member->getAttQuickness(), member->getAttFortitude()),
                  panelText("%2d Charisma\n%2d Wisdom\n%2d Resilience", member->getAttCharisma(),
                            member->getAttWisdom(), member->getAttResilience()),
                  sheet.width * 0.5f);
    addSpacer(sheet);
}

void addSkills(const Sheet& sheet, KVEGameCharacterModel* member)
{
    addHeading(sheet, "Skills");
    // Both columns come ready with their line breaks, so a whole column is one label.
    const auto [left, right] = skillColumns(member);
    addTwoColumns(sheet, left, right, sheet.width - 50);
    addSpacer(sheet);
}

void addTraits(const Sheet& sheet, KVEGameCharacterModel* member)
{
    addHeading(sheet, "Traits");
    int hidden = 0;
    sg::SGArray* traits = member->getTraits();
    // A null array counts as no traits; the loop is skipped and the line for unknown traits is
    // still asked for, with a count of 0.
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr) {
            continue;
        }
        // Only the value 1 means known. Any other trait is counted but neither its name nor its
        // effect is shown, so the sheet does not give it away.
        if (trait->getCharacterKnows() != 1) {
            ++hidden;
            continue;
        }
        addLabel(sheet, trait->getTraitName(), sheet.width - 50, kSheetTraitFont, -1);
        // Without a data source the effect is passed as null, and the text is made from the trait
        // alone.
        addLabel(sheet,
                 sheet.builder->traitDisplayText(
                     trait, sheet.data != nullptr ? sheet.data->readEffect(trait->getCharacterEffectId()) : nullptr),
                 sheet.width - 50, kSheetBodyFont, -1);
    }
    const std::string unknown = recruitUnknownTraitsLine(member->getDisplayName(), hidden, member->getFaceId());
    // An empty line means there is nothing to say, and no blank label is added for it.
    if (!unknown.empty()) {
        addLabel(sheet, unknown, sheet.width - 50, kSheetItalicFont, -1);
    }
}

// A null member or missing job sums is accepted: every skill then goes to crewSkillLine with 0 and
// 0.
std::pair<std::string, std::string> skillColumns(const KVEGameCharacterModel* member)
{
    std::pair<std::string, std::string> columns;
    const KVEJobModel* jobSkills = member != nullptr ? member->getJobSkills() : nullptr;
    bool first = true;
    for (int skill : crewSkillLineOrder()) {
        const int jobs = jobSkills != nullptr ? jobSkills->getSkill(skill) : 0;
        // The member's figure includes the share from the jobs, so his own training is the
        // difference: a skill of 7 with 5 from jobs leaves 2. Without job sums that split can't be
        // made, and the own part is 0 and not the whole skill.
        const int own = member != nullptr && jobSkills != nullptr ? member->getSkill(skill) - jobs : 0;
        const std::string text = crewSkillLine(skill, jobs, own);
        // Skipping before the switch of columns keeps them even: of three skills whose second has
        // no text, the first goes left and the third right. The left column is never more than one
        // line longer.
        if (text.empty()) {
            continue;
        }
        (first ? columns.first : columns.second) += text + "\n";
        first = !first;
    }
    return columns;
}

// The top is half the sum and the bottom one more than half the top, with fractions dropped at
// each division. Quickness 9 and wisdom 6 give 15 / 2 = 7 at the top and 7 / 2 + 1 = 4 at the
// bottom.
std::pair<int, int> initiativeRange(int quickness, int wisdom)
{
    const int high = (quickness + wisdom) / 2;
    return {std::max(high / 2 + 1, 1), high};
}

}  // namespace kvcrewsheet
