// The ship combat bonus panel of the ship status and starport components
// screens: one line per positive bonus of the ship's installed components.

#include <algorithm>
#include <string>

#include "state/KVMapShipSprite.h"
#include "panels/KVPanelNodes.h"
#include "panels/KVPanels.h"
#include "rules/KVPanelText.h"
#include "panels/KVShipPanelLines.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayer.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Builds a text panel of a ship's combat bonuses, reading values from the ship's effect model and
// wording from a fixed table. Each table row pairs a getter with its line format and hover texts,
// and one loop calls the getters in table order, turning the positive results into lines. Craft
// evasion is handled after the loop because it is capped by the hull. A running height grows with
// the lines, sizes the background once they are all known, and is returned to the caller.
struct CombatBonusRow {
    // Pointer to a const getter without arguments that returns int. Only getters with exactly this
    // signature fit the table; a bonus that needs more than one value has to be handled outside
    // it.
    int (KVEShipEffectModel::*field)() const;
    // Printf format that receives the getter's value as its only argument, so a second conversion
    // would read an argument that was not passed.
    const char* format;
    const char* title;
    const char* body;
};

// Table order is display order. The sign is part of the format and not of the value: an encounter
// bonus of 12 prints as "-12% Ship Encounters", yet the getter must still return +12, since values
// of 0 or below are skipped.
const CombatBonusRow kCombatBonusRows[] = {
    {&KVEShipEffectModel::getBoardingBonus, "+%d Boarding", "Ship Combat: Boarding",
     "This bonus is applied when attempting to Board from Range 1 or 2."},
    {&KVEShipEffectModel::getRangedAttackBonus, "+%d%% Accuracy", "Ship Combat: Attack Accuracy",
     "This bonus damage is added to all attacks made with the ship's weapons and reduces miss chance."},
    {&KVEShipEffectModel::getDamageBonus, "+%d%% Damage", "Ship Combat: Weapon Damage",
     "This bonus damage is added to all attacks made with the ship's weapons."},
    {&KVEShipEffectModel::getCritBonus, "+%d%% Critical", "Ship Combat: Critical Strike Chance",
     "Critical strikes can cripple enemy ships by hitting crucial components like the engine."},
    {&KVEShipEffectModel::getDefensiveBonus, "+%d%% Defense", "Ship Combat: Defense",
     "This dodge bonus helps the ship avoid enemy attacks completely."},
    {&KVEShipEffectModel::getArmorBonus, "+%d%% Armor", "Ship Combat: Armor",
     "Ship armor reduces damage from enemy ship weapons."},
    {&KVEShipEffectModel::getDeflectionBonus, "+%d%% Shield", "Ship Combat: Shield",
     "Ship shielding reduces damage to Crew and Components."},
    {&KVEShipEffectModel::getMoveBonus, "+%d Range Change", "Ship Combat: Range Change",
     "This bonus is applied when attempting to Retreat or Advance at any Range."},
    {&KVEShipEffectModel::getCloakBonus, "-%d%% Ship Encounters", "Encounter Rate",
     "This reduces the frequency of encounter other ships while traveling the void."},
    {&KVEShipEffectModel::getEscapeBonus, "+%d Escape", "Ship Combat: Escape",
     "This bonus is applied when attempting to Retreat from Range 4 or 5."},
    {&KVEShipEffectModel::getRadDamage, "+%d Radiation", "Ship Combat: Radiation Damage",
     "This bonus damage is added to all attacks made with the ship's weapons."},
    {&KVEShipEffectModel::getVoidDamage, "+%d Void", "Ship Combat: Void Damage",
     "This bonus damage is added to all attacks made with the ship's weapons."},
    {&KVEShipEffectModel::getRadRes, "+%d Radiation Resist", "Ship Combat: Radiation Resist",
     "This resistance directly reduces Radiation damage during ship combat. Does not reduce damage over time "
     "effects."},
    {&KVEShipEffectModel::getVoidRes, "+%d Void Resist", "Ship Combat: Void Resist",
     "This resistance directly reduces Void damage during ship combat. Does not reduce damage over time effects."},
    {&KVEShipEffectModel::getInitBonus, "+%d Initiative", "Ship Combat: Initiative",
     "This bonus initiative increases targeting and firing speed for the ship's weapons."},
};

// The formats above are literals of this table, each with one %d.
std::string combatBonusLine(const char* format, int value)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format arrives as a variable, which the compiler cannot check against the argument, so
    // the warning is silenced for this one call. A value of 5 with "+%d%% Accuracy" gives "+5%
    // Accuracy".
    return panelText(format, value);
#pragma GCC diagnostic pop
}

}  // namespace

int addShipCombatBonusPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship,
                                                 KV2HoverLayer* hoverLayer, int /*hoverTag*/)
{
    // The early return gives the same 10 as a panel without lines, but adds nothing to the parent
    // and leaves its size alone.
    if (parent == nullptr || ship == nullptr || ship->getShipEffect() == nullptr) {
        return 10;
    }
    KVEShipEffectModel* effect = ship->getShipEffect();
    // Starts with 10 of padding and gains 30 per line, so three lines give 100. Every addLine call
    // needs its matching increase, or the background no longer fits the text.
    int height = 10;
    KVELinearLayer* layout = KVELinearLayer::create();
    for (const CombatBonusRow& row : kCombatBonusRows) {
        // Calls the row's getter on this ship's effect model through the member pointer.
        const int value = (effect->*row.field)();
        if (value <= 0) {
            continue;
        }
        shippanel::addLine(kit, layout, hoverLayer, combatBonusLine(row.format, value),
                           {row.title, row.body, "", ""});
        height += 30;
    }
    // The raw bonus decides whether the line appears, while the number shown is the smaller of
    // bonus and hull maximum: a bonus of 25 on a hull that allows 15 reads "15% Craft Evade".
    if (effect->getCraftDefenseBonus() > 0) {
        // Craft evasion never goes past what the hull allows.
        const int hullMaximum = ship->getShipType() != nullptr ? ship->getShipType()->getMaxCraftDefense() : 0;
        shippanel::addLine(kit, layout, hoverLayer,
                           panelText("%d%% Craft Evade", std::min(effect->getCraftDefenseBonus(), hullMaximum)),
                           {"Ship Combat: Craft Evade",
                            "This bonus increases the chance to evade attacks from small craft.", "",
                            panelText("This ship hull's maximum Craft Evasion is %d%%.", hullMaximum)});
        height += 30;
    }
    // Created after the lines because its height depends on them. Anchored by its top edge at y
    // 295, it grows downwards as lines are added.
    auto* background = panelnodes::nineSlice("textarea_bg1.png", SGSize(235, static_cast<float>(height)));
    panelnodes::place(background, SGPoint(0, 1), SGPoint(0, 295));
    parent->addChild(background);
    layout->setPosition(SGPoint(10, 300));
    parent->addChild(layout);
    // The parent's size is the same for any number of lines; the actual height is reported through
    // the return value.
    parent->setContentSize(SGSize(235, 300));
    return height;
}
