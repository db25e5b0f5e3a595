// The ship statistics panel of the ship status, starport components and dry
// dock screens.

#include <cmath>
#include <string>

#include "base/SGArray.h"
#include "panels/KVPanels.h"
#include "state/KVMapShipSprite.h"
#include "panels/KVPanelNodes.h"
#include "rules/KVPanelText.h"
#include "panels/KVShipPanelLines.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayer.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// The share of damage that armor or shield points block, in whole per cent:
// diminishing with the points, never above 60 without combat buffs, and
// negative points give a negative share.
int shipStatsBlockedPercent(int points, float factor)
{
    const float value = static_cast<float>(points);
    // The absolute value keeps the divisor at 1 or more, so negative points cannot bring it to
    // zero. Ten points at factor 0.06 give 0.6 / 1.6 = 0.375, and minus ten give -0.375.
    float share = (value * factor) / (std::fabs(value) * factor + 1.0f);
    // Only the upper side is capped. The cap is reached once points times factor comes to 1.5,
    // which is 25 points at 0.06 or 50 points at 0.03.
    if (share > 0.60f) {
        share = 0.60f;
    }
    // The cast drops the fraction towards zero, so a share of 0.375 is shown as 37 and -0.375 as
    // -37.
    return static_cast<int>(share * 100.0f);
}

}  // namespace

// Fills the parent with nine lines drawn from three models: the game ship for current hull and
// fuel, the ship type for what the hull design allows, and the summary for the totals of the
// components. Passenger, prisoner, craft and launch bay counts come from the ship itself. The last
// line has two variants but is present either way, so the line count is fixed and the background
// can have a constant height.
void addShipStatsPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship, KV2HoverLayer* hoverLayer,
                                            int /*hoverTag*/)
{
    // All three models are read without further checks below, so one missing model leaves the
    // parent untouched instead of giving a partly filled panel.
    if (parent == nullptr || ship == nullptr || ship->getGameShip() == nullptr || ship->getShipType() == nullptr ||
        ship->getShipSummary() == nullptr) {
        return;
    }
    KVEGameShipModel* row = ship->getGameShip();
    KVEShipTypeModel* type = ship->getShipType();
    KVEShipComponentModel* summary = ship->getShipSummary();

    auto* background = panelnodes::nineSlice("textarea_bg1.png", SGSize(235, 290));
    panelnodes::place(background, SGPoint(0, 1), SGPoint(0, 295));
    parent->addChild(background);

    // Hull base plus component bonus. These sums are shown as they are, while the percentages
    // beside them go through the cap.
    const int armor = type->getBaseArmor() + summary->getArmorBonus();
    const int shield = type->getBaseDeflection() + summary->getDeflectionBonus();
    // A ship without a craft list counts as carrying none. The count is cast to int because it is
    // printed with %d.
    const int craftCount =
        ship->getSmallCrafts() != nullptr ? static_cast<int>(ship->getSmallCrafts()->count()) : 0;

    // Lines are added to this layout in the order in which they are to appear.
    KVELinearLayer* layout = KVELinearLayer::create();
    using shippanel::addLine;
    // The two halves come from different models: the mass in use is the summary's, the limit is
    // the ship type's.
    addLine(kit, layout, hoverLayer, panelText("Mass: %d/%d", summary->getMass(), type->getBaseMass()),
            {"Ship Mass (Total/Max)",
             "Each hull design can support components with mass totals up to a maximum. If a ship's current "
             "effective mass exceeds this maximum, or the limits of the ship's engines or hyperwarp drives, the ship "
             "will become unstable and dangerous to operate.",
             "", ""});
    // Hull and fuel take both current value and maximum from the game ship row, not from the ship
    // type.
    addLine(kit, layout, hoverLayer, panelText("Hull: %d/%d", row->getHull(), row->getHullMax()),
            {"Ship Hull (Current/Max)",
             "A measure of the ship's integrity, hull points are reduced through combat or dangers encountered while "
             "traveling. If a ship's hull reaches 0, it collapses and everyone on board dies.",
             "", ""});
    addLine(kit, layout, hoverLayer, panelText("Fuel: %d/%d", row->getFuel(), row->getFuelMax()),
            {"Fuel Tanks (Current/Max)",
             "Water-Fuel is used to construct the containment field around the Void Reactor. Without this "
             "containment field, the reactor spews radiation and field effects that cause harm to the crew and other "
             "components on the ship. Running a starship without a sufficient supply of Water-Fuel is possible, but "
             "very dangerous.",
             "", ""});
    // Points beyond the cap still count in the first number: 30 armor gives 1.8 / 2.8, about 0.64,
    // and reads "Armor: 30 (Blocks 60%)".
    addLine(kit, layout, hoverLayer,
            panelText("Armor: %d (Blocks %d%%)", armor, shipStatsBlockedPercent(armor, 0.06f)),
            {"Hull Armor",
             "Armor protects the ship from all manner of weapons, deflecting a certain amount of damage based on the "
             "strength of the armor. Each point of armor blocks up to 6% of damage, but as your ship gains more Armor "
             "each point grants a diminishing return.",
             "",
             "A ship hull's base Armor and Armor from components maxes out at 60%. Buffing Talents in ship combat can "
             "raise Armor to a maximum of 75%."});
    // Half the armor factor, so a point of shield blocks less: 10 points give 0.3 / 1.3 and show
    // 23%, where 10 points of armor show 37%.
    addLine(kit, layout, hoverLayer,
            panelText("Shield: %d (Blocks %d%%)", shield, shipStatsBlockedPercent(shield, 0.03f)),
            {"Internal Shielding",
             "Internal shielding protects the components and crew from damage inflicted by ship weapons and "
             "radiation storms. Each point of shielding blocks up to 3% of damage to components and crew, but as "
             "your ship gains more Shielding each point grants a diminishing return.",
             "",
             "A ship hull's base Shield and Shield from components maxes out at 60%. Buffing Talents in ship combat "
             "can raise Shield to a maximum fo 75%."});
    addLine(kit, layout, hoverLayer, panelText("Medical: %d ", summary->getMedicalRating()),
            {"Medical Rating",
             "The ship's medical rating is a sum of the Rating of all bays, clinics and hospitals installed on the "
             "ship. Medical Rating helps determine the HP a character who survives a Death Save regains, the number "
             "of crew who can be healed by mid-combat healing Talents, and increases your chance to pass Doctor "
             "checks during travel (+3 standard dice per point).",
             "", ""});
    // The number aboard is the ship's own count, and the capacity is the summary's total. The
    // prisoner line below is built the same way.
    addLine(kit, layout, hoverLayer,
            panelText("Passengers: %d/%d", ship->getPassengerCount(), summary->getHoldsGuest()),
            {"Passenger Cabins",
             "Luxurious enough to provide the necessary comforts to keep a grav from becoming terribly ill during "
             "Void travel, a ship's passenger cabins can be a valuable source of revenue for a captain willing to "
             "take on faction citizens.",
             "", "Passenger Cabins are required for some types of Missions offered by Contacts."});
    addLine(kit, layout, hoverLayer,
            panelText("Prisoners: %d/%d", ship->getPrisonerCount(), summary->getHoldsPrisoner()),
            {"Prison Cells",
             "Secure enough to hold even dangerous criminals and terrorists, a ship's prison cells can be used to "
             "transport captives through the void.",
             "", "Prison Cells are required for some types of Missions offered by Contacts."});
    // The launch bay count alone picks the variant. A ship with bays but no craft still gets the
    // numeric line, starting with 0.
    if (ship->getLaunchBayCount() > 0) {
        // The three numbers are craft carried, hangars from components, and the most the hull
        // allows. With 2 craft, 3 hangars and a hull limit of 4 the line reads "Craft: 2/3/4". The
        // hover text repeats them in a different order, so its arguments are ordered differently
        // too.
        addLine(kit, layout, hoverLayer,
                panelText("Craft: %d/%d/%d", craftCount, summary->getHoldsCraft(), type->getMaxCraft()),
                {"Craft Capabilities",
                 panelText("This ship hull can at maximum sustain %d hangars for craft. Currently there are %d craft "
                           "docked in %d hangars.",
                           type->getMaxCraft(), craftCount, summary->getHoldsCraft()),
                 "", ""});
    } else {
        addLine(kit, layout, hoverLayer, "No Launch Capability",
                {"No Craft Launch Bay",
                 "Without a launch bay, a capital ship cannot use small craft in any operation or battle. Launch Bays "
                 "are large slot components and can be installed in any ship at a starport.",
                 "", ""});
    }
    layout->setPosition(SGPoint(10, 300));
    parent->addChild(layout);
    // Same size as the combat bonus panel gives its parent.
    parent->setContentSize(SGSize(235, 300));
}
