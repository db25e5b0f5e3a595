// Rating and property rows of the ship component detail panel.

#include <string>

#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "panels/KVComponentRows.h"
#include "rules/KVPanelText.h"

namespace {

using kvcomponent::kEngine;
using kvcomponent::kOffensive;
using kvcomponent::kWeapon;

// These texts become ratingBody in componentRows and reach the player as hover text on the rating
// rows.
const char* const kShipOpsBody =
    "Ship Ops is critical to keeping the ship operating safely in deep space and while making orbital landings. "
    "Skillful operation of the ship's systems can benefit exploration and orbital ops. As the ship's Ship Ops "
    "rating, more skillful crew are required to meet this growing Skill Pool.";
const char* const kElectronicsBody =
    "Electronics is used for deep space travel, evading enemy weapons in ship combat, increasing rewards when "
    "Spying and Exploring. A well appointed ship keeps the crew and ship safe from radiation storms, ionization and "
    "Void surges. As the ship's Electronics increases, more skillful crew are required to meet this growing Skill "
    "Pool.";
const char* const kGunneryBody = "Primary rating for determining chance-to-hit with Ship Weapons in Ship Combat.";
const char* const kNavigationBody =
    "Navigation is used for all deep space traveling including Hyperwarp jumps as well as Spying and making "
    "planetfall. In ship combat, Navigation is crucial for escaping, weapon accuracy and advancing when at long "
    "range (4 or 5). As the ship's Navigation increases, more skillful crew are required to meet this growing Skill "
    "Pool.";
const char* const kPilotBody =
    "Pilot is critical to keeping the ship flying and is used in all forms of travel, landings and orbital "
    "operations. In ship combat, Pilot is crucial for weapon accuracy, boarding attempts and changing range when at "
    "short range (1, 2 or 3). Regardless of range in ship combat, Pilot contributes to avoiding enemy ship weaponry. "
    "As the ship's Pilot increases, more skillful crew are required to meet this growing Skill Pool.";

// Gives browse mode a fire cost for the kind as a whole, where the normal panel prints the action
// points of one weapon. Kinds not listed yield an empty text.
const char* fireCostText(int subType)
{
    switch (subType) {
    case 6:
    case 10:
        return "2-3 RP to Fire";
    case 8:
        return "1-2 RP to Fire";
    case 9:
    case 13:
        return "3-4 RP to Fire";
    case 11:
        return "3 RP to Fire";
    case 12:
        return "2-4 RP to Fire";
    default:
        return "";
    }
}

// Rates a weapon kind against small craft in words for browse mode, where the normal panel prints
// a hit percentage. Sub type 9 has a fire cost above but no rating here, so it yields an empty
// text.
std::string craftStrengthText(int subType, bool compact)
{
    const char* word = nullptr;
    switch (subType) {
    case 6:
    case 10:
    case 12:
        word = "Weak";
        break;
    case 8:
        word = "Best";
        break;
    case 11:
        word = "Medium";
        break;
    case 13:
        word = "Good";
        break;
    default:
        // Leaves before the formatting, so word is set whenever it is used below.
        return "";
    }
    return panelText(compact ? "%s vs. Craft" : "%s vs. Small Craft", word);
}

KVComponentRow row(const char* icon, std::string text, bool shown)
{
    KVComponentRow r;
    r.icon = icon;
    r.text = std::move(text);
    r.shown = shown;
    return r;
}

}  // namespace

// Low end of a radiation or void damage span: one plus 30% of the maximum, fraction dropped. A
// maximum of 25 gives 1 + 7 = 8, shown as 8-25.
int specialDamageLow(int value)
{
    return 1 + static_cast<int>(static_cast<float>(value) * 0.3f);
}

// Works out icon, text and visibility for each row without touching any node; fillComponentDetail
// applies the result. Types other than weapon and engine leave hasProperties and the property rows
// at their defaults, and the panel hides those rows.
KVComponentRows componentRows(const KVEShipDeckCompartmentModel* c, bool compact, bool browse, bool building)
{
    KVComponentRows rows;
    const int type = c->getComponentType();
    // Weapons and offensive components show gunnery in the third rating slot, where other types
    // show navigation.
    const bool gunnery = type == kWeapon || type == kOffensive;
    // One line of the rating table. The format must take exactly one integer, because it is filled
    // with value and the compiler's check for this is switched off at the call.
    struct Rating {
        const char* icon;
        const char* format;
        const char* browseText;
        const char* title;
        const char* body;
        int value;
    };
    const Rating ratings[4] = {
        {"icon_prop_shipops.png", "+%d Ship Ops", "Adds Ship Ops", "Ship Ops Rating", kShipOpsBody, c->getSkShipOps()},
        {"icon_prop_electronics.png", "+%d Electronics", "Adds Electronics", "Electronics Rating", kElectronicsBody,
         c->getSkElectronics()},
        gunnery ? Rating{"icon_prop_gunnery.png", "+%d Gunnery", "Adds Gunnery", "Gunnery Rating", kGunneryBody,
                         c->getSkGunnery()}
                : Rating{"icon_prop_navigation.png", "+%d Navigation", "Adds Navigation", "Navigation Rating",
                         kNavigationBody, c->getSkNavigation()},
        {"icon_prop_pilot.png", "+%d Pilot", "Adds Pilot", "Pilot Rating", kPilotBody, c->getSkPilot()},
    };
    for (size_t n = 0; n < 4; ++n) {
        const Rating& r = ratings[n];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        // Browse wording has no number, but the flag still follows the compartment's own value, so
        // a kind that adds nothing to a rating is dimmed there too.
        rows.rating[n] = row(r.icon, browse ? std::string(r.browseText) : panelText(r.format, r.value), r.value > 0);
#pragma GCC diagnostic pop
        rows.ratingTitle[n] = r.title;
        rows.ratingBody[n] = r.body;
    }

    if (type == kWeapon) {
        rows.hasProperties = true;
        const KVEShipWeaponModel* weapon = c->getShipWeapon();
        // A weapon compartment without its weapon row shows its rows empty.
        const int damage = weapon != nullptr ? weapon->getDamage() : 0;
        const int dice = weapon != nullptr ? weapon->getDamageDice() : 0;
        const int ap = weapon != nullptr ? weapon->getAp() : 0;
        const int toHitCraft = weapon != nullptr ? weapon->getBaseToHitCraft() : 0;
        const int rad = weapon != nullptr ? weapon->getRadDamage() : 0;
        const int voidDamage = weapon != nullptr ? weapon->getVoidDamage() : 0;
        // The base damage is added to a roll of at least 1: damage 10 with 6 dice reads "11-16
        // Damage".
        const std::string damageText = panelText("%d-%d Damage", damage + 1, damage + dice);
        const KVComponentRow damageRow = row("icon_prop_shipdanger.png", damageText, damage > 0 && !browse);
        // Radiation takes precedence. A weapon with both radiation and void damage shows the
        // radiation text and icon, and its void damage is not listed.
        const bool isRad = rad > 0;
        std::string specialText;
        if (browse) {
            if (isRad) {
                specialText = compact ? "Cause Radiation \nDmg" : "Cause Radiation Dmg";
            } else {
                specialText = (!compact && building) ? "Causes Void Dmg" : "Cause Void Dmg";
            }
        } else if (isRad) {
            specialText = panelText(compact ? "%d-%d Radiation\nDmg" : "%d-%d Radiation Dmg", specialDamageLow(rad), rad);
        } else {
            specialText = panelText("%d-%d Void Dmg", specialDamageLow(voidDamage), voidDamage);
        }
        KVComponentRow specialRow;
        specialRow.shown = rad > 0 || voidDamage > 0;
        if (isRad) {
            specialRow.icon = "icon_prop_rad.png";
        } else if (voidDamage > 0) {
            specialRow.icon = "icon_prop_void.png";
        }
        // With neither kind of special damage, the text built above would be a meaningless "1-0
        // Void Dmg", so it is copied only when the row is shown.
        if (specialRow.shown) {
            specialRow.text = specialText;
        }
        // Shown whatever the cost, including "0 RP to Fire" for a compartment without its weapon
        // row.
        const KVComponentRow fireRow =
            row("icon_prop_engine.png", browse ? std::string(fireCostText(c->getSubType())) : panelText("%d RP to Fire", ap),
                true);
        const std::string toHit = browse ? craftStrengthText(c->getSubType(), compact)
                                         : panelText(compact ? "%d%% to Hit \nCraft" : "%d%% to Hit Craft", toHitCraft);
        // Visibility depends on the weapon's hit chance against craft even in browse mode, where
        // the text comes from the kind instead.
        const KVComponentRow craftRow = row("icon_prop_smallcraft_splash.png", toHit, toHitCraft > 0);
        // The slot index decides where a row is drawn. Compact is a grid of two by two led by
        // damage; wide puts fire cost, damage and special damage on one line with the craft rows
        // beneath.
        if (compact) {
            rows.property[0] = damageRow;
            rows.property[1] = specialRow;
            rows.property[2] = fireRow;
            rows.property[3] = craftRow;
        } else {
            rows.property[0] = fireRow;
            rows.property[1] = damageRow;
            rows.property[2] = specialRow;
            rows.property[3] = craftRow;
            const KVEShipEffectModel* effect = c->getShipEffect();
            const int evade = effect != nullptr ? effect->getCraftDefenseBonus() : 0;
            // The fifth slot is filled in the wide layout alone. It needs an effect with a
            // positive craft defence bonus and stays hidden while browsing.
            rows.property[4] = row("icon_prop_smallcraft.png", panelText("+%d%% to Evade Craft Attacks", evade),
                                   c->getShipEffectId() > 0 && evade > 0 && !browse);
        }
    } else if (type == kEngine) {
        rows.hasProperties = true;
        // Without an engine row all figures fall to zero: speed and agility are then hidden, while
        // the reactor row stays and shows zeros.
        const KVEShipEngineModel* engine = c->getShipEngine();
        const int speed = engine != nullptr ? engine->getShipSpeed() : 0;
        const int agile = engine != nullptr ? engine->getShipAgile() : 0;
        rows.property[0] = row("icon_prop_speed.png", panelText("%d Speed", speed), speed > 0);
        rows.property[1] = row("icon_prop_agility.png", panelText("%d Agility", agile), agile > 0);
        rows.property[2] = row("icon_prop_engine.png",
                               panelText("%d Reactor Points (RP)\n%d RP to change Range",
                                         engine != nullptr ? engine->getActionPoints() : 0,
                                         engine != nullptr ? engine->getMoveCost() : 0),
                               true);
    }
    return rows;
}

// Table entries hold x and the distance down from the panel's top, turned into upward coordinates
// by subtracting from h. Compact row 2 at height 340 gives (130, 240). The row is not checked and
// must be 0 to 3.
sg::SGPoint ratingIconPosition(int row, bool compact, float h)
{
    static const float kCompact[4][2] = {{130, 60}, {330, 60}, {130, 100}, {330, 100}};
    static const float kWide[4][2] = {{130, 60}, {300, 60}, {495, 60}, {690, 60}};
    const auto& p = compact ? kCompact[row] : kWide[row];
    return sg::SGPoint(p[0], h - p[1]);
}

// Works like ratingIconPosition for rows 0 to 4. Compact fills four rows, and its fifth position,
// at x 930, lies outside the 500 wide panel.
sg::SGPoint propertyIconPosition(int row, bool compact, float h)
{
    static const float kCompact[5][2] = {{130, 136}, {330, 136}, {130, 176}, {330, 176}, {930, 136}};
    static const float kWide[5][2] = {{130, 156}, {330, 156}, {530, 156}, {130, 190}, {330, 190}};
    const auto& p = compact ? kCompact[row] : kWide[row];
    return sg::SGPoint(p[0], h - p[1]);
}

// Short name for a component type, drawn in the narrow bar under the picture by both the deck grid
// and the detail panel. Several types share a name, so the label cannot be turned back into a
// type. An unknown type yields the visible text "ERROR" rather than null, so callers can pass the
// result straight to a label.
const char* componentCategoryLabel(int type)
{
    switch (type) {
    case -10:
        return "Ship Health";
    case 1:
        return "Bridge";
    case 2:
        return "Cargo";
    case 3:
        return "Engine";
    case 4:
        return "Weapon";
    case 5:
        return "Quarters";
    case 6:
        return "Medical";
    case 7:
        return "Launch Bay";
    case 8:
        return "Structure";
    case 9:
        return "Hyperwarp";
    case 10:
        return "W.Locker";
    case 11:
        return "Sensors";
    case 12:
        return "Booster";
    case 13:
        return "Mission";
    case 14:
        return "Fuel Boost";
    case 15:
    case 16:
    case 17:
        return "Exploring";
    case 18:
        return "Intel";
    case 19:
        return "Ops Fuel";
    case 20:
    case 21:
    case 23:
    case 24:
        return "Orbital Ops";
    case 22:
        return "Orbital Intel";
    case 25:
        return "Hangar";
    case 26:
        return "Offensive";
    case 27:
        return "Reduction";
    default:
        return "ERROR";
    }
}
