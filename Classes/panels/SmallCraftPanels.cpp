// The twin detail panels of a small craft: a type as the starport sells it
// and a craft that a ship carries.

#include <string>

#include "labels/SGLabelBMFont.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "models/ship/KVESmallCraftModel.h"
#include "nodes/SGRGBAProtocol.h"
#include "panels/KVComponentRows.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "panels/KVPanelNodes.h"
#include "rules/KVPanelText.h"
#include "rules/KVRuleTables.h"
#include "rules/KVZoneServiceRules.h"
#include "ui/CCGInterfaceBuilder.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Fills a node with the details of a small craft, either a type or a craft owned by a ship, in a
// compact or a wide layout. Both entry points gather the texts into one struct in two steps, add
// the status line for their mode, and pass it to a shared fill function. That function builds the
// child nodes on the first call and on later calls finds them by tag and refreshes them, so list
// rows can be reused. The tags below are therefore the link between building and refreshing, and
// must stay distinct within a node.
constexpr int kNameTag = 201;
constexpr int kRoleTag = 202;
constexpr int kClassTag = 208;
constexpr int kStatusTag = 211;
// A red twin of the status label, built hidden at the same position and only when the mode is
// above 0.
constexpr int kRedPriceTag = 212;
constexpr int kRequirementTag = 515;
constexpr int kBannerTag = 1241;
constexpr int kPictureTag = 124;
// Row i has its icon at 1000 + i and its value at 2000 + i, for i from 0 to 8. The weapon tags
// 1020, 1021, 2020 and 2021 lie outside those ranges, so the row loops don't touch them.
constexpr int kIconBase = 1000;
constexpr int kValueBase = 2000;
constexpr int kDamageIconTag = 1020;
constexpr int kDamageValueTag = 2020;
constexpr int kSpecialIconTag = 1021;
constexpr int kSpecialValueTag = 2021;

// Index i means the same property in the icons, titles, bodies, row texts and row sources. Moving
// an entry means moving it in all of them, and the wide layout also relies on the order, as it
// takes three rows per column.
const char* const kRowIcons[9] = {"icon_prop_hull.png",    "icon_prop_armor.png", "icon_prop_shield.png",
                                  "icon_prop_speed.png",   "icon_prop_agility.png", "icon_prop_fuel.png",
                                  "icon_prop_pilot.png",   "icon_prop_gunnery.png", "icon_prop_electronics.png"};
const char* const kRowTitles[9] = {"Craft Hull",        "Armor",           "Shielding",
                                   "Engine Speed",      "Engine Agility",  "Fuel Cost to Launch",
                                   "Pilot Skill Pool",  "Gunnery Skill Pool", "Electronics Skill Pool"};
const char* const kRowBodies[9] = {
    "A measure of the craft's integrity. Hull points are reduced whenever a craft takes fire in ship combat. If a "
    "craft's hull reaches 0, it collapses and the pilot suffers a lethal blow.",
    "A craft's armor is its first line of defense against damage from enemy fire. Armor reduces Standard Damage "
    "from weapons and prevents damage to the craft's hull.",
    "A craft's shielding is its second line of defense against incoming damage. Shielding reduces Standard Damage as "
    "well as Void and Radiation Damage to prevent both damage to the craft's hull and pilot.",
    "In ship combat, Engine Speed is used whenever a craft is near its capital ship to influence its Evasion and Hit "
    "Chance percentages. Engine Speed also helps ensure a craft can close on an enemy capital ship.",
    "In Ship Combat, Engine Agility is used whenever a craft is close-in on an enemy ship to influence its Evasion "
    "and Hit Chance percentages.",
    "The amount of Fuel consumed every time this craft is launched into ship combat. Without fuel, the craft cannot "
    "launch into battle.",
    "The wing specialist who pilots this craft can gain Pilot Skill bonuses up to the craft's Pilot Skill Pool, "
    "gaining +2% Evasion per point of Pilot. If the wing specialist's Skill exceeds the craft's Skill Pool no "
    "additional bonuses are granted as the wing specialist would be better suited to a more advanced craft.",
    "The wing specialist who pilots this craft can gain Gunnery Skill bonuses up to the craft's Gunnery Skill Pool, "
    "gaining +2% Craft Hit Chance per point of Gunnery. If the wing specialist's Skill exceeds the craft's Skill "
    "Pool no additional bonuses are granted as the wing specialist would be better suited to a more advanced craft.",
    "The wing specialist who pilots this craft can gain Electronics Skill bonuses up to the craft's Electronics "
    "Skill Pool, gaining +2% Craft Hit Chance or Boarding Chance per point of Electronics. If the wing specialist's "
    "Skill exceeds the craft's Skill Pool no additional bonuses are granted as the wing specialist would be better "
    "suited to a more advanced craft."};

const char* const kDamageTitle = "Standard Damage";
const char* const kDamageBody =
    "The Standard Damage of a craft's weapon is dealt directly to its target's hull after being reduced by Armor. "
    "Any damage hitting the hull also cascades down into ship components, crew, and morale damage after being "
    "reduced by Shielding.";
// The special damage row has one icon and one value but two possible explanations; the void pair
// here is used when the weapon deals void damage, the radiation pair below otherwise.
const char* const kVoidTitle = "Void Damage";
const char* const kVoidBody =
    "The Void Damage of a craft's weapon deals 50% of its damage to the target's hull without Armor reduction. All "
    "Void Damage cascades into ship components, crew, and morale damage after being reduced by Shielding.";
const char* const kRadTitle = "Radiation Damage";
const char* const kRadBody =
    "The Radiation Damage of a craft's weapon deals 33% of its damage to the target's hull without Armor reduction. "
    "All Radiation Damage cascades into ship components, crew, and morale damage after being reduced by Shielding.";

// What one call of either panel shows.
struct CraftTexts {
    std::string requirement;
    // True when a rating or the captain's rank falls short. It decides whether the requirement
    // text is visible.
    bool lacking = false;
    std::string role;
    std::string name;
    std::string classLine;
    // Left empty by the shared text function; each entry point sets it according to its mode.
    std::string status;
    std::string rowText[9];
    // The raw numbers behind the row texts, kept so that rows with nothing to show can be dimmed
    // without parsing text.
    int rowSource[9] = {};
    std::string picture;  // frame (compact) or image file (wide)
    std::string damageText;
    std::string specialText;
    const char* specialIcon = "icon_prop_rad.png";
    bool isVoid = false;
    // Stays 0 without an attached weapon, which hides both damage rows.
    int weaponId = 0;
    int damage = 0;
    int voidDamage = 0;
    int radDamage = 0;
    // 0 stands for no faction and suppresses the banner.
    int factionId = 0;
};

// A template because the two craft models are used through getters of the same names. It covers
// requirement, role, name, class, faction and picture; status, rows and weapon numbers are added
// afterwards by the callers.
template <class Craft>
CraftTexts craftTexts(const Craft* craft, bool owned, bool compact, int mode, float priceFactor, int starport,
                      int military, int economy, int rank)
{
    CraftTexts t;
    t.requirement = " Unable to purchase, lacking ";
    if (mode > 0) {
        // Economy is passed before military, the reverse of this function's own parameter order.
        // Both are ints, so a swap would compile unnoticed.
        t.lacking = appendLackingRatings(t.requirement, craft, starport, economy, military);
        // The rank test can only add to the shortfall found by the ratings, not clear it.
        if (craft->getMinRank() > rank) {
            t.requirement += panelText("Rank %d, ", craft->getMinRank());
            t.lacking = true;
        }
        // Removes the separator left by the last entry: a craft needing rank 5 with a captain of
        // rank 3 and ratings that suffice gives " Unable to purchase, lacking Rank 5". With
        // nothing lacking the text is cut as well, but its label is hidden then.
        dropLastTwo(t.requirement);
        // The compact layout replaces the whole list with one short sentence, so this must follow
        // the checks that set the flag.
        if (compact && t.lacking) {
            t.requirement = " Unable to install, lacks minimums";
        }
    }

    // The cast gives null both for an absent attachment and for one of another class, so the
    // weapon is only read after a check.
    const auto* weapon = dynamic_cast<const KVEShipWeaponModel*>(craft->getAttachedObject());
    // Types 1 and 2 describe their weapon, so without one their role text stays empty. Type 3
    // needs no weapon for its text.
    const bool armed = craft->getShipWeaponId() > 0 && weapon != nullptr;
    switch (craft->getCraftTypeId()) {
    case 1:
        if (armed) {
            t.role = panelText("Attacks or defends with Lvl %d %s; %d%% to hit enemy craft, %d%% to hit ships, %d%% "
                               "Evasion Chance; Strikes with %d%% Critical and %d%% Crippling Chance",
                               weapon->getLevel(), weapon->getWeaponName().c_str(), craft->getBaseToHitCraft(),
                               craft->getBaseToHitShip(), craft->getBaseToDodgeHit(), weapon->getCritChance(),
                               weapon->getEffectChance());
        }
        break;
    case 2:
        if (armed) {
            t.role = panelText("Executes bombing runs with Lvl %d %s; %d%% Hit Chance and %d%% Evasion Chance; Strikes "
                               "with %d%% Critical and %d%% Crippling Chance",
                               weapon->getLevel(), weapon->getWeaponName().c_str(), craft->getBaseToHitShip(),
                               craft->getBaseToDodgeHit(), weapon->getCritChance(), weapon->getEffectChance());
        }
        break;
    case 3:
        // The boarding chance is the same to-hit-ship value that the other two types print as a
        // hit chance.
        t.role = panelText("Launches boarding assaults against capital ships; %d%% Boarding Chance and %d%% Evasion "
                           "Chance",
                           craft->getBaseToHitShip(), craft->getBaseToDodgeHit());
        break;
    default:
        break;
    }

    t.name = craft->getCraftName();
    t.classLine = panelText("%s (Class %d)", smallCraftTypeName(craft->getCraftTypeId()), craft->getLevel());
    t.factionId = craft->getFactionId();
    // The compact picture is a sprite frame and the wide one an image file. The fill function
    // loads them differently, so this choice has to follow the same compact flag.
    t.picture = compact ? craft->getTopImagePath() : craft->getImagePath();
    return t;
}

// Takes plain numbers so that it serves both craft models. Most parameters are ints in a fixed
// sequence, so callers must keep the order exactly.
void fillRowsAndWeapon(CraftTexts& t, int maxHull, int damageTaken, bool owned, int armor, int deflection, int speed,
                       int agile, int fuel, int pilot, int gunnery, int electronics, const KVEShipWeaponModel* weapon)
{
    // An owned craft shows what is left of its hull: 80 maximum with 30 damage reads "50/80 Hull".
    // A type for sale has no damage and shows the maximum alone.
    t.rowText[0] = owned ? panelText("%d/%d Hull", maxHull - damageTaken, maxHull) : panelText("%d Hull", maxHull);
    // The rule functions return a fraction; times 100 and cut to an int, 0.375 shows as 37%.
    t.rowText[1] = panelText("%d%% Armor", static_cast<int>(craftArmorFraction(armor, 0) * 100.0f));
    t.rowText[2] = panelText("%d%% Shield", static_cast<int>(craftShieldFraction(deflection, 0) * 100.0f));
    t.rowText[3] = panelText("%d Speed", speed);
    t.rowText[4] = panelText("%d Agility", agile);
    t.rowText[5] = panelText("%d Fuel/Launch", fuel);
    t.rowText[6] = panelText("%d Pilot", pilot);
    t.rowText[7] = panelText("%d Gunnery", gunnery);
    t.rowText[8] = panelText("%d Electronics", electronics);
    // Same order as the row texts above. Armor and shield keep their points here, not the
    // percentage, and the hull keeps its maximum, so heavy damage does not dim the hull row.
    const int sources[9] = {maxHull, armor, deflection, speed, agile, fuel, pilot, gunnery, electronics};
    for (int i = 0; i < 9; ++i) {
        t.rowSource[i] = sources[i];
    }
    if (weapon != nullptr) {
        t.weaponId = weapon->getId();
        t.damage = weapon->getDamage();
        t.voidDamage = weapon->getVoidDamage();
        t.radDamage = weapon->getRadDamage();
        // The dice add at least 1 to the base: damage 10 with dice 6 reads "11-16 Damage".
        t.damageText = panelText("%d-%d Damage", t.damage + 1, t.damage + weapon->getDamageDice());
    }
    // Void takes precedence when a weapon has both kinds, since there is only one special row.
    t.isVoid = t.voidDamage > 0;
    const int special = t.isVoid ? t.voidDamage : t.radDamage;
    t.specialIcon = t.isVoid ? "icon_prop_void.png" : "icon_prop_rad.png";
    // With neither kind the text is still built from 0, but the row showing it is hidden.
    t.specialText = panelText(t.isVoid ? "%d-%d Void Dmg" : "%d-%d Radiation Dmg", specialDamageLow(special), special);
}

// A missing tag or a child that is no bitmap label is skipped silently, so a refresh may name
// labels that this node was built without.
void setText(sg::SGNode* node, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node->getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

void setShown(sg::SGNode* node, int tag, bool shown)
{
    if (sg::SGNode* child = node->getChildByTag(tag)) {
        child->setVisible(shown);
    }
}

void setOpacity(sg::SGNode* node, int tag, uint8_t opacity)
{
    // Goes through the colour protocol rather than a concrete class, so one helper serves both
    // icons and labels.
    if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node->getChildByTag(tag))) {
        rgba->setOpacity(opacity);
    }
}

// Centre of the icon for row i, measured down from the panel height h. Compact puts rows 0 to 4 in
// the left column and 5 to 8 in the right: at h 430, row 6 lies at (320, 328). Wide uses three
// columns of three: at h 345, row 7 is column 2, row 1, at (600, 205).
SGPoint rowPosition(int i, bool compact, float h)
{
    if (compact) {
        return i < 5 ? SGPoint(130, h - 62 - 40.0f * static_cast<float>(i))
                     : SGPoint(320, h - 62 - 40.0f * static_cast<float>(i - 5));
    }
    static const float kColumns[3] = {190, 380, 600};
    static const float kRows[3] = {100, 140, 180};
    return SGPoint(kColumns[i / 3], h - kRows[i % 3]);
}

// Builds the children or refreshes them, then sets opacity and hover texts for both cases.
// Positions, fonts and the number of frames are decided only while building, so a reused node
// should be filled with the same layout and mode it was built with.
void fillCraftPanel(CCGInterfaceBuilder* builder, sg::SGNode* node, const CraftTexts& t, bool owned, bool compact,
                    int mode, KV2HoverLayer* hoverLayer, int hoverTag)
{
    using panelnodes::place;
    const float w = compact ? 500.0f : 800.0f;
    const float h = compact ? 430.0f : 345.0f;
    node->setContentSize(SGSize(w, h));
    // Banner and requirement belong to the modes above 0; mode 0 shows neither.
    const bool shownBanner = t.factionId != 0 && mode > 0;
    const bool requirementShown = mode > 0 && t.lacking;

    // The name label serves as the mark of a built node. Without it a reused row would get a
    // second set of children on top of the first.
    if (node->getChildByTag(kNameTag) == nullptr) {
        const char* frames[] = {"ui_frame_dropout.png", "ui_frame_dropout_highlight.png",
                                "ui_frame_dropout_disabled.png"};
        const int tags[] = {9986, 9987, 9988};
        // Mode 1 gets all three frame states, other modes just the normal one. Only the first
        // starts visible.
        for (int i = 0; i < (mode == 1 ? 3 : 1); ++i) {
            auto* frame = panelnodes::nineSlice(frames[i], SGSize(w, h));
            // Mirrored about its top edge, which sits at y 0, so the frame extends upwards and
            // covers the node from 0 to h.
            frame->setScaleY(-1.0f);
            place(frame, SGPoint(0, 1), SGPoint(0, 0));
            frame->setTag(tags[i]);
            frame->setVisible(i == 0);
            node->addChild(frame, 0);
        }
        auto* header = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png");
        if (header == nullptr) {
            header = sg::extension::SGScale9Sprite::create();
        }
        header->setContentSize(SGSize(w - 20, header->getContentSize().height));
        place(header, SGPoint(0.5f, 0.5f), SGPoint(w / 2, h - 28));
        node->addChild(header, 0);

        sg::SGSprite* picture = nullptr;
        if (compact) {
            picture = panelnodes::sprite(t.picture);
        } else {
            // An image that fails to load is replaced by an empty sprite, which still carries the
            // tag so that a later refresh can give it a picture.
            picture = sg::SGSprite::create(t.picture.c_str());
            if (picture == nullptr) {
                picture = sg::SGSprite::create();
            }
            picture->setScale(0.5f);
        }
        place(picture, SGPoint(0, 1), compact ? SGPoint(7, h - 42) : SGPoint(7, h - 60));
        picture->setTag(kPictureTag);
        node->addChild(picture, 0);

        // Created even for a craft without a faction, only hidden, because the next craft shown in
        // this node may have one. The requirement label below follows the same idea.
        sg::SGSprite* banner = panelnodes::sprite(factionSmallBannerImage(t.factionId));
        banner->setScale(0.9f);
        place(banner, SGPoint(1, 1), compact ? SGPoint(44, h - 38) : SGPoint(44, h - 48));
        banner->setTag(kBannerTag);
        banner->setVisible(shownBanner);
        node->addChild(banner, 0);

        sg::SGLabelBMFont* requirement =
            builder->createLabel(t.requirement.c_str(), 0, kRequirementTag, CCGInterfaceBuilder::kRedFont);
        place(requirement, SGPoint(1, 0.5f), SGPoint(w - 14, 20));
        requirement->setVisible(requirementShown);
        node->addChild(requirement, 0);

        sg::SGLabelBMFont* name = builder->createLabel(t.name.c_str(), compact ? w - 160 : w - 200, kNameTag,
                                                       CCGInterfaceBuilder::kTitleFont);
        name->setScale(compact ? 0.9f : 1.1f);
        place(name, compact ? SGPoint(0, 1) : SGPoint(0.5f, 1),
              compact ? SGPoint(8, h - 10) : SGPoint(w / 2 + 12, h - 10));
        node->addChild(name, 0);

        sg::SGLabelBMFont* role = builder->createLabel(t.role.c_str(), compact ? w - 60 : w - 140, kRoleTag,
                                                       CCGInterfaceBuilder::kOptionTitleFont);
        place(role, compact ? SGPoint(0.5f, 1) : SGPoint(0.5f, 0.5f),
              compact ? SGPoint(w / 2, h - 246) : SGPoint(w / 2 + 48, owned ? h - 236 : h - 242));
        node->addChild(role, 0);

        const char* headings[3] = {"Durability", "Craft Engine", "Pilot Skill"};
        const float headingX[3] = {190, 380, 600};
        // The headings carry no tag of their own, as their text is the same for any craft. Their x
        // values match the wide columns of rowPosition, and compact hides them.
        for (int i = 0; i < 3; ++i) {
            sg::SGLabelBMFont* heading =
                builder->createLabel(headings[i], w - 140, -1, CCGInterfaceBuilder::kOptionTitleFont);
            place(heading, SGPoint(0, 1), SGPoint(headingX[i], h - 48));
            heading->setVisible(!compact);
            node->addChild(heading, 0);
        }

        sg::SGLabelBMFont* classLine =
            builder->createLabel(t.classLine.c_str(), w, kClassTag, CCGInterfaceBuilder::kYellowFont);
        place(classLine, compact ? SGPoint(0, 0.5f) : SGPoint(1, 1), compact ? SGPoint(12, 16) : SGPoint(w - 12, h - 10));
        node->addChild(classLine, 0);

        const SGPoint statusAnchor = compact ? SGPoint(1, 1) : SGPoint(0, 1);
        const SGPoint statusPos = compact ? SGPoint(w - 12, h - 10) : SGPoint(12, h - 10);
        // Mode 0 reports damage and uses red; the other modes show money and use yellow.
        sg::SGLabelBMFont* status = builder->createLabel(
            t.status.c_str(), w, kStatusTag, mode == 0 ? CCGInterfaceBuilder::kRedFont : CCGInterfaceBuilder::kYellowFont);
        if (!compact) {
            status->setScale(1.1f);
        }
        place(status, statusAnchor, statusPos);
        node->addChild(status, 0);
        if (mode > 0) {
            sg::SGLabelBMFont* red = builder->createLabel(t.status.c_str(), w, kRedPriceTag, CCGInterfaceBuilder::kRedFont);
            if (!compact) {
                red->setScale(1.1f);
            }
            place(red, statusAnchor, statusPos);
            red->setVisible(false);
            node->addChild(red, 0);
        }

        for (int i = 0; i < 9; ++i) {
            const SGPoint at = rowPosition(i, compact, h);
            sg::SGSprite* icon = panelnodes::sprite(kRowIcons[i]);
            place(icon, SGPoint(0.5f, 0.5f), at);
            icon->setTag(kIconBase + i);
            node->addChild(icon, 0);
            sg::SGLabelBMFont* value =
                builder->createLabel(t.rowText[i].c_str(), 0, kValueBase + i, CCGInterfaceBuilder::kSmallBlueFont);
            value->setPosition(SGPoint(at.x + 30, at.y - 10));
            node->addChild(value, 0);
        }

        const SGPoint damageAt = compact ? SGPoint(50, 55) : SGPoint(w / 2 - 180, 47);
        const SGPoint specialAt = compact ? SGPoint(w / 2 + 20, 55) : SGPoint(w / 2 + 110, 47);
        sg::SGSprite* damageIcon = panelnodes::sprite("icon_prop_shipdanger.png");
        place(damageIcon, SGPoint(0.5f, 0.5f), damageAt);
        damageIcon->setTag(kDamageIconTag);
        node->addChild(damageIcon, 0);
        sg::SGLabelBMFont* damageValue =
            builder->createLabel(t.damageText.c_str(), 0, kDamageValueTag, CCGInterfaceBuilder::kSmallBlueFont);
        damageValue->setPosition(SGPoint(damageAt.x + 30, damageAt.y - 10));
        node->addChild(damageValue, 0);
        sg::SGSprite* specialIcon = panelnodes::sprite(t.specialIcon);
        place(specialIcon, SGPoint(0.5f, 0.5f), specialAt);
        specialIcon->setTag(kSpecialIconTag);
        node->addChild(specialIcon, 0);
        sg::SGLabelBMFont* specialValue =
            builder->createLabel(t.specialText.c_str(), 0, kSpecialValueTag, CCGInterfaceBuilder::kSmallBlueFont);
        specialValue->setPosition(SGPoint(specialAt.x + 30, specialAt.y - 10));
        node->addChild(specialValue, 0);

        // Hides the special row of a weapon that deals neither void nor radiation damage.
        const bool noSpecial = t.voidDamage == 0 && t.radDamage == 0;
        specialIcon->setVisible(!noSpecial);
        specialValue->setVisible(!noSpecial);
        // Looks the children up by tag, so it must run after they have been added to the node. It
        // also overrides the visibility just set for the special row.
        if (t.weaponId <= 0) {
            for (int tag : {kDamageIconTag, kDamageValueTag, kSpecialIconTag, kSpecialValueTag}) {
                setShown(node, tag, false);
            }
        }
    } else {
        setText(node, kNameTag, t.name);
        setText(node, kRoleTag, t.role);
        setText(node, kClassTag, t.classLine);
        // In mode 0 only an owned craft has a status to refresh; a type leaves it empty.
        if (mode == 0) {
            if (owned) {
                setText(node, kStatusTag, t.status);
            }
        } else {
            setText(node, kStatusTag, t.status);
            // The red twin has to carry the same price as the yellow label, since they stand for
            // one another at the same spot.
            if (mode == 1) {
                setText(node, kRedPriceTag, t.status);
            }
        }
        setText(node, kRequirementTag, t.requirement);
        setShown(node, kRequirementTag, requirementShown);
        if (auto* banner = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kBannerTag))) {
            // The image is swapped only when the banner will be seen; a hidden one keeps its old
            // image.
            if (shownBanner) {
                builder->setSpriteImage(banner, factionSmallBannerImage(t.factionId), true);
            }
            banner->setVisible(shownBanner);
        }
        if (auto* picture = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kPictureTag))) {
            // The last argument is true where the name is a sprite frame, as for the row icons. It
            // follows the compact flag here because the wide picture is a file.
            builder->setSpriteImage(picture, t.picture.c_str(), compact);
        }
        for (int i = 0; i < 9; ++i) {
            if (auto* icon = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kIconBase + i))) {
                builder->setSpriteImage(icon, kRowIcons[i], true);
            }
            setText(node, kValueBase + i, t.rowText[i]);
        }
        const bool special = t.voidDamage > 0 || t.radDamage > 0;
        // Icon and text change together, since the previous craft may have shown the other kind of
        // damage. Without special damage both keep their old content and are hidden below.
        if (special) {
            if (auto* icon = dynamic_cast<sg::SGSprite*>(node->getChildByTag(kSpecialIconTag))) {
                builder->setSpriteImage(icon, t.specialIcon, true);
            }
            setText(node, kSpecialValueTag, t.specialText);
        }
        setShown(node, kSpecialIconTag, special);
        setShown(node, kSpecialValueTag, special);
        // The standard damage row shows as a built panel shows it: a weapon
        // whose base damage is 0 still deals its dice.
        setText(node, kDamageValueTag, t.damageText);
        // Needed for reuse: if the last craft shown here had no weapon, these two were hidden and
        // would otherwise stay so.
        setShown(node, kDamageIconTag, true);
        setShown(node, kDamageValueTag, true);
        // Must come after the lines that show the damage rows, so that a craft without a weapon
        // ends with all four hidden.
        if (t.weaponId <= 0) {
            for (int tag : {kDamageIconTag, kDamageValueTag, kSpecialIconTag, kSpecialValueTag}) {
                setShown(node, tag, false);
            }
        }
    }
    // Applies after both building and refreshing. A row whose source is 0 or less stays visible
    // but faded: a deflection of 0 puts the shield icon and its text at opacity 76, and a later
    // craft with shielding brings them back to 255.
    for (int i = 0; i < 9; ++i) {
        const uint8_t opacity = t.rowSource[i] > 0 ? 255 : 76;
        setOpacity(node, kIconBase + i, opacity);
        setOpacity(node, kValueBase + i, opacity);
    }

    // Every fill, a recycled row's too: the special row tells the damage kind
    // the row now shows, and the layer gives each trigger its newest box.
    if (hoverLayer != nullptr) {
        // Gives icon and value the same hover box, so pointing at either one explains the row.
        const auto explain = [&](int iconTag, int valueTag, const char* title, const char* body) {
            panelnodes::addTextHover(hoverLayer, node->getChildByTag(iconTag), hoverTag, title, body);
            panelnodes::addTextHover(hoverLayer, node->getChildByTag(valueTag), hoverTag, title, body);
        };
        for (int i = 0; i < 9; ++i) {
            explain(kIconBase + i, kValueBase + i, kRowTitles[i], kRowBodies[i]);
        }
        explain(kDamageIconTag, kDamageValueTag, kDamageTitle, kDamageBody);
        // Same rule as for the special icon, void before radiation, so that the explanation
        // matches the picture.
        const bool voidRow = t.voidDamage > 0;
        explain(kSpecialIconTag, kSpecialValueTag, voidRow ? kVoidTitle : kRadTitle, voidRow ? kVoidBody : kRadBody);
    }
}

}  // namespace

// The owned craft. Its status line depends on the mode: damage and maintenance in 0, the price to
// pay in 1, and the sell value otherwise. Nothing happens when node or craft is null.
void fillSmallCraftDetail(CCGInterfaceBuilder& kit, sg::SGNode* node, KVEGameSmallCraftModel* craft, bool compactLayout,
                                               int mode, float priceFactor, int starportRating, int militaryRating,
                                               int economyRating, int captainRank, KV2HoverLayer* hoverLayer,
                                               int hoverTag)
{
    if (node == nullptr || craft == nullptr) {
        return;
    }
    CraftTexts t = craftTexts(craft, true, compactLayout, mode, priceFactor, starportRating, militaryRating,
                              economyRating, captainRank);
    if (mode == 0) {
        // The share the repair bay lists the craft at.
        const int share = zoneHullDamagePercent(craft->getMaxHull() - craft->getCraftDamage(), craft->getMaxHull());
        // An undamaged craft gets an empty status, which also clears old text from a reused row. A
        // share of 25 with maintenance 3 reads "25% Damage +3 MP".
        t.status = craft->getCraftDamage() != 0
                       ? panelText("%d%% Damage +%d MP", share, craft->getCraftMaintenance())
                       : std::string();
    } else if (mode == 1) {
        // The scaled price loses its fraction before formatting: 999 at a factor of 1.5 is 1498.5
        // and becomes 1498.
        t.status = panelText("Costs %s",
                             formatMoney(static_cast<int>(static_cast<float>(craft->getCost()) * priceFactor)));
    } else {
        // The sell value is shown as the model gives it; the price factor applies to mode 1 only.
        t.status = formatMoney(craft->getSellValue());
    }
    fillRowsAndWeapon(t, craft->getMaxHull(), craft->getCraftDamage(), true, craft->getCraftArmor(),
                      craft->getCraftDeflection(), craft->getCraftSpeed(), craft->getCraftAgile(),
                      craft->getLaunchFuelCost(), craft->getSkPilot(), craft->getSkGunnery(), craft->getSkElectronics(),
                      dynamic_cast<const KVEShipWeaponModel*>(craft->getAttachedObject()));
    // Comes last because it only reads the struct: anything set later would not reach the screen.
    fillCraftPanel(&kit, node, t, true, compactLayout, mode, hoverLayer, hoverTag);
}

// The craft type as offered for sale, without damage or a sell value of its own. It shares all
// texts and layout with the owned craft and differs in the status line and the hull row.
void fillSmallCraftTypeDetail(CCGInterfaceBuilder& kit, sg::SGNode* node, KVESmallCraftModel* craft, bool compactLayout,
                                                   int mode, float priceFactor, int starportRating,
                                                   int militaryRating, int economyRating, int captainRank,
                                                   KV2HoverLayer* hoverLayer, int hoverTag)
{
    if (node == nullptr || craft == nullptr) {
        return;
    }
    CraftTexts t = craftTexts(craft, false, compactLayout, mode, priceFactor, starportRating, militaryRating,
                              economyRating, captainRank);
    // Mode 1 scales the cost by the price factor, mode 2 shows it unscaled, and mode 0 leaves the
    // status empty.
    if (mode == 1) {
        t.status = panelText("Costs %s",
                             formatMoney(static_cast<int>(static_cast<float>(craft->getCost()) * priceFactor)));
    } else if (mode == 2) {
        t.status = formatMoney(craft->getCost());
    }
    // Zero damage and the false flag make the hull row show the maximum alone.
    fillRowsAndWeapon(t, craft->getMaxHull(), 0, false, craft->getCraftArmor(), craft->getCraftDeflection(),
                      craft->getCraftSpeed(), craft->getCraftAgile(), craft->getLaunchFuelCost(), craft->getSkPilot(),
                      craft->getSkGunnery(), craft->getSkElectronics(),
                      dynamic_cast<const KVEShipWeaponModel*>(craft->getAttachedObject()));
    fillCraftPanel(&kit, node, t, false, compactLayout, mode, hoverLayer, hoverTag);
}
