// The two ships' status panels near the top of the screen: hull, morale,
// armor, shield, engine health and agility or speed, each with its hover.
#include "shipcombat/KVCombatShip.h"

#include <cstdio>

#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatSoak.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"

namespace {

// One row serves both ships: it carries a position for each panel, and refreshStatusPanels picks
// one by side, so statusRows never needs to know whose ship it describes. Only the text is owned;
// the other strings are bare pointers that must outlive the row, which holds because statusRows
// fills them from literals and the constants below.
struct StatusRow {
    const char* icon;
    std::string text;
    sg::SGPoint playerAt;
    sg::SGPoint enemyAt;
    const char* title;  // null: no hover
    const char* body;
    const char* note;
};

// The format may use one or two ints and nothing else. With a single placeholder the second
// argument is still passed and simply ignored. Text beyond 95 characters is cut to fit the buffer.
std::string printed(const char* format, int a, int b = 0)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// The limits quoted in these hover texts are plain words, not built from constants, so a changed
// rule has to be changed here by hand. They never pass through printed, which is why a percent
// sign stands single here and doubled in the row formats.
const char* const kHullBody =
    "A measure of the ship's integrity, hull points are reduced through combat or dangers encountered while "
    "traveling. If a ship's hull reaches 0, it collapses and everyone on board dies.";
const char* const kMoraleBody =
    "If a crew's average Morale drops below 25 they will rise up against their captain and forcefully surrender to "
    "the enemy.";
const char* const kArmorBody =
    "A ship's armor is the first line of defense against enemy fire. Armor soaks damage from enemy weapons and "
    "prevents damage to the hull.";
const char* const kArmorNote =
    "A ship hull's base Armor and Armor from components maxes out at 60%. Buffing Talents in ship combat can raise "
    "Armor to a maximum of 75%.";
const char* const kShieldBody =
    "A ship's internal shielding is the second line of defense and protects a ship's components and crew. Any damage "
    "from enemy weapons that gets through the ship's armor is reduced by Shielding and then applied to the ship's "
    "components and crew.";
const char* const kShieldNote =
    "A ship hull's base Shield and Shield from components maxes out at 60%. Buffing Talents in ship combat can raise "
    "Shield to a maximum fo 75%.";
const char* const kEngineBody =
    "If the ship's void engine is reduced below 40% health, it will cease to burn and the ship will be at the mercy "
    "of the enemy.";
// The ranges named in the Agility and Speed texts mirror the range test in statusRows; moving that
// boundary means rewording these four strings too.
const char* const kAgilityBody =
    "Agility is the most important ship attribute for changing range, avoiding attacks and boarding at Range 1, 2 or "
    "3. Speed is used at longer ranges.";
const char* const kAgilityNote =
    "In ship combat, Engine Agility is used at Range 1, 2 or 3 as strong dice for Attacking, Defending, changing range "
    "and in boarding assaults. In addition, if your Engine Agility exceeds the enemy's Agility in these tests, you "
    "gain a percentage bonus to all of your dice pools.";
const char* const kSpeedBody =
    "Speed is the most important ship attribute for changing range, avoiding attacks and boarding at Range 4 or 5. "
    "Agility is used at shorter ranges.";
const char* const kSpeedNote =
    "In ship combat, Engine Speed is used at Range 4 or 5 as strong dice for Attacking, Defending, attempting to "
    "escape, changing range and in boarding assaults. In addition, if your Engine Speed exceeds the enemy's Speed in "
    "these tests, you gain a percentage bonus to all of your dice pools.";

// The six rows of one ship, in the panel's order: hull, morale, armor,
// shield, engine, agility or speed.
std::vector<StatusRow> statusRows(KVMapShipSprite* ship, KVEShipDeckCompartmentModel* engineCompartment, int range)
{
    // The ship and its game row must not be null, since the row is read without a test; the caller
    // checks both. Type, summary, effects and engine may be missing and then count as 0. Each path
    // adds exactly six rows, which the caller relies on when it indexes them.
    std::vector<StatusRow> rows;
    KVEGameShipModel* row = ship->getGameShip();
    KVEShipTypeModel* type = ship->getShipType();
    KVEShipComponentModel* summary = ship->getShipSummary();
    KVEShipEffectModel* effects = ship->getEffectTotals();
    KVEShipEngineModel* engine = ship->getEngine();
    // The armor the ship has by itself: hull type plus components. What running effects add is
    // kept out of this sum and handed to soakPercent as an argument of its own.
    const int armorTotal = (type != nullptr ? type->getBaseArmor() : 0) + (summary != nullptr ? summary->getArmorBonus() : 0);
    const int shieldTotal =
        (type != nullptr ? type->getBaseDeflection() : 0) + (summary != nullptr ? summary->getDeflectionBonus() : 0);
    rows.push_back({"icon_prop_hull.png", printed("%d/%d Hull", row->getHull(), row->getHullMax()), {190, 70}, {0, 70},
                    "Ship Hull (Current/Max)", kHullBody, ""});
    rows.push_back({"icon_prop_morale.png", printed("%d Avg Morale", ship->getAverageSpirit()), {190, 35}, {0, 35},
                    "Crew Morale", kMoraleBody, ""});
    rows.push_back({"icon_prop_armor.png",
                    printed("%d%% Armor", soakPercent(armorTotal, kArmorSoakFactor,
                                                       effects != nullptr ? effects->getArmorBonus() : 0)),
                    {0, 70}, {210, 70}, "Hull Armor", kArmorBody, kArmorNote});
    rows.push_back({"icon_prop_shield.png",
                    printed("%d%% Shield", soakPercent(shieldTotal, kShieldSoakFactor,
                                                        effects != nullptr ? effects->getDeflectionBonus() : 0)),
                    {0, 35}, {210, 35}, "Internal Shielding", kShieldBody, kShieldNote});
    if (engineCompartment != nullptr) {
        // The compartment stores damage, the panel shows health: damage of 35 reads "Engine 65%".
        rows.push_back({"icon_prop_engine.png", printed("Engine %d%%", 100 - engineCompartment->getComponentDamage()),
                        {410, 70}, {-160, 70}, "Engine Health", kEngineBody, ""});
    } else {
        // A ship without an engine compartment still gets a row in this place, so the sixth row
        // keeps its index. The null title leaves it without a hover.
        rows.push_back({"icon_prop_engine.png", "Dead Engine", {410, 70}, {-160, 70}, nullptr, "", ""});
    }
    // Range 3 still shows Agility, range 4 already shows Speed. Both variants share one position,
    // so the panel keeps its layout when the range changes.
    if (range < 4) {
        rows.push_back({"icon_prop_agility.png", printed("%d Agility", engine != nullptr ? engine->getShipAgile() : 0),
                        {410, 35}, {-160, 35}, "Engine Agility", kAgilityBody, kAgilityNote});
    } else {
        rows.push_back({"icon_prop_speed.png", printed("%d Speed", engine != nullptr ? engine->getShipSpeed() : 0),
                        {410, 35}, {-160, 35}, "Engine Speed", kSpeedBody, kSpeedNote});
    }
    return rows;
}

}  // namespace

// Rebuilds both panels from the ships' present values instead of updating labels in place, so it
// can be called at any time after the nodes and the hover layer exist. The enemy part may end
// early; the player's panel is finished by then.
void KVCombatShip::refreshStatusPanels()
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    // Without a pending fight the range counts as 5, so the last row shows Speed.
    const int range = pending != nullptr ? pending->getCombatRange() : 5;
    // Builds one row, hangs it in the panel and, if it has a title, ties a hover to the row's
    // icon. A row without a title gets tag -1 and no trigger.
    auto addRow = [this](const StatusRow& row, sg::SGNode* panel, bool enemy) {
        const bool hover = row.title != nullptr;
        sg::SGNode* node = createIconText(row.text.c_str(), hover ? kStatusRowTag : -1, row.icon,
                                          enemy ? row.enemyAt : row.playerAt, 0, 1.0f);
        panel->addChild(node);
        if (hover) {
            if (sg::SGNode* trigger = node->getChildByTag(kStatusIconTag)) {
                hoverLayer->addHover(trigger, KVHover::create(kStatusHoverTag, row.title, row.body, "", row.note));
            }
        }
    };
    // The hovers of both panels share one tag, so this single call clears both sets. It has to
    // come before the rows are added again, or each refresh would stack another set of hovers on
    // the old ones.
    hoverLayer->removeHoversWithTag(kStatusHoverTag);
    playerStatusNode->removeAllChildrenWithCleanup(true);
    if (playerShipSprite != nullptr && playerShipSprite->getGameShip() != nullptr) {
        for (const StatusRow& row : statusRows(playerShipSprite, playerEngineCompartment, range)) {
            addRow(row, playerStatusNode, false);
        }
    }
    // Emptied before the enemy is tested, so a missing enemy leaves a blank panel and not the rows
    // of the last refresh.
    enemyStatusNode->removeAllChildrenWithCleanup(true);
    if (enemyShipSprite == nullptr || enemyShipSprite->getGameShip() == nullptr) {
        return;
    }
    const std::vector<StatusRow> enemyRows = statusRows(enemyShipSprite, enemyEngineCompartment, range);
    // The enemy's rows go in as four and then two, with the captain's header updated between them.
    // The fixed indexes 0 to 5 depend on statusRows returning all six.
    for (size_t i = 0; i < 4; ++i) {
        addRow(enemyRows[i], enemyStatusNode, true);
    }
    if (KVEGameCharacterModel* captain = enemyShipSprite->getCaptain()) {
        // The header is looked up on uiLayer, not among the rows, so clearing the panel does not
        // remove it and only its text is replaced. With no captain, or no label under that tag,
        // the old text stays.
        if (auto* header = dynamic_cast<sg::SGLabelBMFont*>(uiLayer->getChildByTag(kEnemyHeaderTag))) {
            char text[256];
            std::snprintf(text, sizeof text, "%s (Level %d, %d Hostility)", captain->getDisplayName().c_str(),
                          captain->getLevel(), pending != nullptr ? pending->getHostilityIndex() : 0);
            header->setString(text);
        }
    }
    addRow(enemyRows[4], enemyStatusNode, true);
    addRow(enemyRows[5], enemyStatusNode, true);
}
