/*
 * Builds the statistics page of the crew sheet: level, bars, attributes, skills and traits on the
 * left, training hints, piloted craft, jobs, pay, promotion and combat figures on the right.
 * buildStatsPage discards the previous build, then turns the character and the member lists
 * (traits, talents, activeJobs) into labels and bars, driven partly by two constant tables. It
 * stacks these in two layouts and hangs both in one scrolling page. The lists must be filled
 * beforehand, since the build only reads them; a null list merely leaves its section empty, but
 * character must not be null. The promotion section relies on two small methods that compare the
 * ship's usable officer cabins with its officers.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "crew/KVStatusCrewDetail.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Effects.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "rules/KVAttributeTexts.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVMoneyTexts.h"
#include "sprites/SGSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "panels/KVHoverLateBindShipComp.h"

namespace {

// Fonts go by role: this one for headings and job ranks, body for running text, italics for
// talents and asides, white for trait names, the small pair for pay and combat rows, and the last
// for the training reminder.
constexpr const char* kPageTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kPageBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kPageItalicFont = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kPageWhiteFont = "fonts/font_kv2_white.fnt";
constexpr const char* kPageSmallWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kPageSmallBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kPageReminderFont = "fonts/font_kv2_table4_title.fnt";
// Traits of this group show their own text even when they carry an effect id.
constexpr int kDeviceTraitGroup = 22;

// One row of the skill list. The member pointers let a single loop read the job's share and the
// character's innate share of any skill, so adding a skill needs only a new table entry.
struct PageSkill {
    int (KVEJobModel::*job)() const;
    int (KVEGameCharacterModel::*own)() const;
    // Chooses which note follows the help text when there is an innate bonus; it does not change
    // the numbers. Pistols, Rifles, Blades, Evasion and Stealth have it set.
    bool combat;
    // Must take exactly two integers, in this order, as the arguments are passed without any check
    // against the text.
    const char* longFormat;   // job value, total
    const char* shortFormat;  // job value
    const char* title;
    const char* help;
};

// The page's skills in the order it lists them; the innate bonus is the
// character's own column of the same name. Some long formats end in a blank.
const PageSkill kPageSkills[] = {
    {&KVEJobModel::getSkShipOps, &KVEGameCharacterModel::getSkShipOps, false, "%2d (%d) Ship Ops", "%2d Ship Ops",
     "Ship Ops Skill",
     "This skill is critical to keeping the ship operating safely in deep space and while making orbital landings. "
     "Skillful operation of the ship's systems can benefit exploration and orbital ops."},
    {&KVEJobModel::getSkPilot, &KVEGameCharacterModel::getSkPilot, false, "%2d (%d) Pilot ", "%2d Pilot",
     "Pilot Skill",
     "This skill is critical to keeping the ship flying and is crucial in deep space and while performing orbital "
     "operations. Pilot is critical in Ship combat at close range."},
    {&KVEJobModel::getSkNavigation, &KVEGameCharacterModel::getSkNavigation, false, "%2d (%d) Navigation ",
     "%2d Navigation", "Navigation Skill",
     "This skill is used for making Hyperwarp jumps as well as deep space travel. Also important in Spying, making "
     "planetfall and in ship-to-ship combat, a well trained crew of navigators is critical.  Navigation is crucial "
     "in Ship combat at long range."},
    {&KVEJobModel::getSkRepair, &KVEGameCharacterModel::getSkRepair, false, "%2d (%d) Repair ", "%2d Repair",
     "Repair Skill",
     "This skill is used for deep space travel and by the Engineer and Mechanic jobs. A well trained mechanical "
     "crew keeps the ship running safe and helps with ship maintenance."},
    {&KVEJobModel::getSkElectronics, &KVEGameCharacterModel::getSkElectronics, false, "%2d (%d) Electronics ",
     "%2d Electronics", "Electronics Skill",
     "This skill is used for deep space travel, increasing rewards when spying, while exploring. A well trained "
     "e-tech crew keeps the crew and ship safe from radiation storms, ionization and Void surges."},
    {&KVEJobModel::getSkGunnery, &KVEGameCharacterModel::getSkGunnery, false, "%2d (%d) Gunnery ", "%2d Gunnery",
     "Gunnery Skill", "Primary skill for determining chance-to-hit with Ship Weapons in Ship Combat."},
    {&KVEJobModel::getSkLightFirearms, &KVEGameCharacterModel::getSkLightFirearms, true, "%2d (%d) Pistols",
     "%2d Pistols", "Pistols Skill", "Primary skill for determining chance-to-hit with Pistols in Crew Combat."},
    {&KVEJobModel::getSkHeavyFirearms, &KVEGameCharacterModel::getSkHeavyFirearms, true, "%2d (%d) Rifles",
     "%2d Rifles", "Rifles Skill", "Primary skill for determining chance-to-hit with Rifles in Crew Combat."},
    {&KVEJobModel::getSkMelee, &KVEGameCharacterModel::getSkMelee, true, "%2d (%d) Blades", "%2d Blades",
     "Blade Skills",
     "Primary skill for determining chance-to-hit with Blades in Crew Combat. Also, primary Skill for determining "
     "melee defense dice in Crew Combat."},
    {&KVEJobModel::getSkEvasion, &KVEGameCharacterModel::getSkEvasion, true, "%2d (%d) Evasion", "%2d Evasion",
     "Evasion Skill",
     "Primary skill for avoiding ranged attacks in Crew Combat and secondary skill for avoiding melee attacks."},
    {&KVEJobModel::getSkTactics, &KVEGameCharacterModel::getSkTactics, false, "%2d (%d) Tactics", "%2d Tactics",
     "Tactics Skill",
     "Every point of Tactics grants a +1% chance of scoring a Critical Hit whenever attacking in crew combat. "
     "Tactics tests occur in deep space travel, while on patrol and during certain missions."},
    {&KVEJobModel::getSkDoctor, &KVEGameCharacterModel::getSkDoctor, false, "%2d (%d) Doctor", "%2d Doctor",
     "Doctor Skill",
     "This skill is tested while traveling in deep space and while exploring wild zones. The Doctor skill plays a "
     "key role in several life saving Talents."},
    {&KVEJobModel::getSkCommand, &KVEGameCharacterModel::getSkCommand, false, "%2d (%d) Command", "%2d Command",
     "Command Skill",
     "This skill is tested while traveling in deep space and while on patrol. The Command skill plays a key role "
     "in several Talents for Commander, Quartermaster and Zealot Jobs."},
    {&KVEJobModel::getSkNegotiate, &KVEGameCharacterModel::getSkNegotiate, false, "%2d (%d) Negotiate",
     "%2d Negotiate", "Negotiate Skill",
     "This skill is tested in missions to complete steps and increase rewards. Increases the effectiveness of "
     "Talents in the Diplomat, Smuggler and Merchant Jobs."},
    {&KVEJobModel::getSkIntimidate, &KVEGameCharacterModel::getSkIntimidate, false, "%2d (%d) Intimidate",
     "%2d Intimidate", "Intimidate Skill",
     "This skill is tested in deep space travel, while accessing the Black Market and during Blockades."},
    {&KVEJobModel::getSkExplorer, &KVEGameCharacterModel::getSkExplorer, false, "%2d (%d) Explore", "%2d Explore",
     "Explore Skill", "The primary skill for determining risk and reward for exploring wild planets."},
    {&KVEJobModel::getSkStealth, &KVEGameCharacterModel::getSkStealth, true, "%2d (%d) Stealth", "%2d Stealth",
     "Stealth Skill",
     "If in Stealth Mode in crew combat, crew members gain a 10% + Stealth Skill chance of scoring a Critical Hit "
     "when attacking. Increases rewards when trying to access a Black Market. Stealth is used in missions and "
     "increases the effectiveness of Spy Talents."},
};

// The attributes as stored, without the bonuses of effects.
struct PageAttribute {
    // A function and not a member pointer, because a member pointer to a virtual getter would run
    // the derived class's override. The base-qualified call inside each lambda reads the base
    // value whatever the derived class does.
    int (*value)(const KVEGameCharacterModelBase&);
    // Either 1 or 2, the column the row is placed in. The table alternates them, so neighbouring
    // entries such as Strength and Charisma end up side by side.
    int column;
    // Takes a single integer, the attribute's value.
    const char* format;
    const char* title;
    const char* help;
};

const PageAttribute kPageAttributes[] = {
    {[](const KVEGameCharacterModelBase& c) { return c.KVEGameCharacterModelBase::getAttStrength(); },
     1,
     " %2d Strength", "Strength Attribute",
     attributetext::description(attributetext::kStrength)},
    {[](const KVEGameCharacterModelBase& c) { return c.KVEGameCharacterModelBase::getAttCharisma(); },
     2,
     " %2d Charisma", "Charisma Attribute",
     attributetext::description(attributetext::kCharisma)},
    {[](const KVEGameCharacterModelBase& c) { return c.KVEGameCharacterModelBase::getAttQuickness(); },
     1,
     " %2d Quickness", "Quickness Attribute",
     attributetext::description(attributetext::kQuickness)},
    {[](const KVEGameCharacterModelBase& c) { return c.KVEGameCharacterModelBase::getAttWisdom(); },
     2,
     " %2d Wisdom", "Wisdom Attribute",
     attributetext::description(attributetext::kWisdom)},
    {[](const KVEGameCharacterModelBase& c) { return c.KVEGameCharacterModelBase::getAttFortitude(); },
     1,
     " %2d Fortitude", "Fortitude Attribute",
     attributetext::description(attributetext::kFortitude)},
    {[](const KVEGameCharacterModelBase& c) { return c.KVEGameCharacterModelBase::getAttResilience(); },
     2,
     " %2d Resilience", "Resilience Attribute",
     attributetext::description(attributetext::kResilience)},
};

// Both notes are appended to a skill's help only when the character has an innate bonus, since
// without one the row shows no parentheses to explain.
constexpr const char* kCombatSkillNote =
    "The Skill Bonus displayed in parentheses is used during crew combat and with Talents for any crew member, "
    "officer or the captain.";
constexpr const char* kCommandSkillNote =
    "The Skill Bonus displayed in parentheses is ONLY used in Ship Operations by officers and captains who are in "
    "command positions. For standard crew without a dependent Talent, this represents only potential if promoted.";

// A known trait's text: its own description, the description of the effect
// it lays, or both; a trait of the device group, or one without an effect,
// tells only its own.
std::string traitDescription(KVEGameCharacterTraitModel* trait, CCGDataDb* data)
{
    // The cheap checks come first, so the database is read only for a trait that has an effect to
    // describe and may show it. A missing database falls back to the trait's own text as well.
    const int effectId = trait->getCharacterEffectId();
    if (effectId <= 0 || trait->getTraitGroupId() == kDeviceTraitGroup || data == nullptr) {
        return trait->getTraitDesc();
    }
    KVEEffectModel* effect = data->readEffect(effectId);
    // Null and an id of -1 are both treated as an effect that was not found.
    if (effect == nullptr || effect->getId() == -1) {
        return trait->getTraitDesc();
    }
    const std::string effectText = effect->getDescription(false);
    // The two empty checks keep the separator from standing alone: an empty trait text yields just
    // the effect, an empty effect just the trait. With "Steady hands" and "+2 Gunnery" the result
    // is "Steady hands, +2 Gunnery".
    if (trait->getTraitDesc().empty()) {
        return effectText;
    }
    if (effectText.empty()) {
        return trait->getTraitDesc();
    }
    return trait->getTraitDesc() + ", " + effectText;
}

}  // namespace

// Decides whether the page shows the promotion section. Only crew type 3 qualifies, as types 1 and
// 2 already hold a higher post. The answer is no when the game database, the ship or its summary
// is unavailable, and otherwise depends on at least one cabin being free.
bool KVStatusCrewDetail::promotionOffered()
{
    if (character == nullptr || character->getCrewTypeId() != 3) {
        return false;
    }
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    const KVEShipComponentModel* summary = ship != nullptr ? ship->getShipSummary() : nullptr;
    if (db == nullptr || summary == nullptr) {
        return false;
    }
    // The difference can be negative, so the test is for more than zero and not for a value other
    // than zero.
    return freeOfficerCabins() > 0;
}

// Takes the officers now counted on the ship from the officer cabins the hull can use. With 5
// usable cabins and 3 officers the result is 2; with 5 and 6 it is -1, so callers must allow for
// negative values.
int KVStatusCrewDetail::freeOfficerCabins()
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    const KVEShipComponentModel* summary = ship != nullptr ? ship->getShipSummary() : nullptr;
    // Without the data to count, the result is 0, which callers read as no room for a promotion.
    if (db == nullptr || summary == nullptr) {
        return 0;
    }
    // The cabins the hull can use: those past its officer maximum take no one.
    return ship->getCappedValueB() - gamedb::countGameCharacterOfficersByShip(*db, shipId());
}

// Rebuilds the whole page and can be called again whenever the character changes. The order
// matters: old content is cleared, both columns are filled, and only then is their height known,
// from which the page and its scroll view are sized.
void KVStatusCrewDetail::buildStatsPage()
{
    // Children under these tags are removed before new columns are made, so that a rebuild does
    // not leave two sets behind.
    for (int tag : {kRightColumnTag, kLeftColumnTag, 13002, 13003}) {
        removeChildByTag(tag, true);
    }
    // Removes the hovers that the helper below tagged with 0 in the previous build. This comes
    // before their trigger nodes are dropped from the page, so no hover is left pointing at a node
    // that has gone.
    hoverLayer->removeHoversWithTag(0);
    // Null until the first build has made the scroll view; on later builds the view is kept and
    // only emptied.
    if (statsPageLayer != nullptr) {
        statsPageLayer->removeAllChildrenWithCleanup(true);
    }
    // The width of one column in whole units. Nearly all widths and icon positions below are
    // offsets from it.
    const int cw = static_cast<int>(columnSize.x);
    statsColumns = KVELinearLayerColumns::create();
    statsColumns->setTag(kLeftColumnTag);
    statsColumns->setSpacing(5);
    statsLayout = KVELinearLayer::create();
    statsLayout->setTag(kRightColumnTag);
    statsLayout->setSpacing(5);
    CCGDataDb* data = getDataDb();
    CCGGameDb* db = getGameDb();

    // Attaches an explanatory box to a node. A null trigger is ignored, so the result of a factory
    // call can be passed straight in. Tag 0 is what lets the next build find and remove the box.
    auto hover = [this](sg::SGNode* trigger, const std::string& title, const std::string& body) {
        if (trigger != nullptr) {
            KVHover* box = createHover(title, body, "");
            box->setTag(0);
            hoverLayer->addHover(trigger, box);
        }
    };
    // Adds a node to the left side and hands it back, so a call can be wrapped in hover. Null is
    // passed through without being added. The column defaults to -1, which leaves the choice to
    // the layout; the attribute and skill rows name theirs.
    auto stack = [this](sg::SGNode* node, int column = -1) -> sg::SGNode* {
        if (node != nullptr) {
            statsColumns->addNode(node, column);
        }
        return node;
    };
    // The counterpart of stack for the right side, which is a single column and so takes no column
    // number.
    auto append = [this](sg::SGNode* node) -> sg::SGNode* {
        if (node != nullptr) {
            statsLayout->addNode(node);
        }
        return node;
    };
    auto titleBlock = [&](const std::string& text) {
        return createTextBlock(text.c_str(), static_cast<float>(cw - 34), -1, kPageTitleFont, 2, "");
    };
    auto label = [&](const std::string& text, const char* font, int width) -> sg::SGNode* {
        return createLabel(text.c_str(), static_cast<float>(width), -1, font);
    };
    auto spacer = [] { return sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png"); };
    // Puts an icon inside a block already made, centred on the given point and drawn above the
    // block's own content. A null block or a sprite that could not be made is skipped, leaving the
    // title without an icon.
    auto placeInside = [](sg::SGNode* block, const char* frame, sg::SGPoint at, float scale) {
        if (block == nullptr) {
            return;
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(frame)) {
            icon->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            icon->setPosition(at);
            icon->setScale(scale);
            block->addChild(icon, 5);
        }
    };
    // A captioned bar "prefix current/maximum)" on a row of the column's width.
    auto barRow = [&](const char* prefix, int tag, int value, int maximum, bool gold) -> sg::SGNode* {
        sg::SGNode* row = sg::SGNode::create();
        // The row gets an explicit size so that the layout reserves 30 units of height for the bar
        // placed inside it.
        row->setContentSize(sg::SGSize(static_cast<float>(cw), 30.0f));
        addProgressBar(prefix, tag, "", static_cast<float>(value), static_cast<float>(maximum), gold, row,
                       sg::SGPoint(0.0f, 4.0f), cw - 120, true, false);
        return row;
    };

    // ---- left column ----
    KVECharacterLevelModel* level = character->getLevelInfo();
    // An id of -1 marks a level record that was not found. The title then uses the character's own
    // level, and the training points further down count as zero because there is nothing to
    // compare against.
    const bool levelKnown = level != nullptr && level->getId() != -1;
    stack(titleBlock("Character Level " + std::to_string(levelKnown ? level->getLevel() : character->getLevel())));
    // The maximum of health and spirit is asked for only when the character's type is present;
    // without it the bars get a maximum of 0.
    const bool typed = character->getCharacterType() != nullptr;
    hover(stack(barRow("HP (", 20000, character->getHealth(), typed ? character->getMaxHealth() : 0, true)),
          "Hit Points",
          "Hit Points are a measure of a Characters physical health and endurance reserves. A character with high "
          "Hit Points is healthy, hale and can survive combat or accidental wounds without risk of death. A "
          "character with low Hit Points is injured, nursing wounds, and may be near death if forced into combat or "
          "caught in an accident.");
    hover(stack(barRow("Morale (", 21000, character->getSpirit(), typed ? character->getMaxSpirit() : 0, false)),
          "Morale Points",
          "Morale is a measure of a Characters mental health and reserves. A character with high Morale is a happy, "
          "contributing member of the crew. A character with low Morale is unhappy and angry, considering "
          "abandoning ship or worse.");
    hover(stack(titleBlock("Attributes")), "Character Attributes",
          "Attributes are a measure of the innate characteristics of a given crew member. Attributes are assigned "
          "to a character when they are created and may range between 8 and 30. They do not change over the course "
          "of a character's life except in the case of Trait Mutation. ");
    // The headings and bars above are placed before the split into two columns, so this call has
    // to come after them and before the first attribute.
    statsColumns->setColumnCount(2);
    statsColumns->setColumnsWidth(cw);
    for (const PageAttribute& attribute : kPageAttributes) {
        hover(stack(label(formatText(attribute.format, attribute.value(*character)), kPageBodyFont,
                          cw / 2),
                    attribute.column),
              attribute.title, attribute.help);
    }
    stack(spacer());
    hover(stack(titleBlock("Skills")), "Skills",
          "Crew gains skills from Job Ranks and innate abilities. When a character has an innate Skill Bonus, their "
          "total Skill is displayed in parentheses after the Job Skill, such as 4 (8). In the case of combat Skills "
          "such as Rifles, Pistols and Evasion these Bonus Skills are always used. For all other Skills, these "
          "Bonuses are only used if the character is an officer or the captain.");
    // Starts a new band below the attributes. The column count and width are set again for it,
    // before any skill row is added.
    statsColumns->resetLayout();
    statsColumns->setColumnCount(2);
    statsColumns->setColumnsWidth(cw);
    KVEJobModel* jobSkills = character->getJobSkills();
    int shown = 0;
    for (const PageSkill& skill : kPageSkills) {
        // A character without job skills counts as 0 here, so innate skills still appear.
        const int job = jobSkills != nullptr ? (jobSkills->*skill.job)() : 0;
        const int own = (character->*skill.own)();
        const int total = job + own;
        // Skills the character does not have at all are left out. The test is on the total, so an
        // innate bonus of 3 with no job share still gets a row, reading 0 (3).
        if (total <= 0) {
            continue;
        }
        // The total is shown only beside an innate bonus. A job value of 4 and a bonus of 4 read 4
        // (8), while 4 and no bonus read just 4.
        const std::string row = own > 0 ? formatText(skill.longFormat, job, total) : formatText(skill.shortFormat, job);
        const char* note = own <= 0 ? "" : skill.combat ? kCombatSkillNote : kCommandSkillNote;
        // Columns are filled in turn by the count of rows shown, not by table position, so skipped
        // skills leave no gaps. The first row goes to column 1, the second to 2, the third to 1
        // again.
        hover(stack(label(row + "\n", kPageBodyFont, cw), 1 + shown % 2), skill.title,
              std::string(skill.help) + " " + note);
        ++shown;
    }
    // What follows stacks in the band's first column, under the skills.
    stack(spacer());
    hover(stack(titleBlock("Traits and Background")), "Character Traits",
          "Traits are special aspects or quirks that a character possesses. A newly recruited crew member starts "
          "with 3 Traits, and may gain, lose or change Traits through story events, which is called Trait "
          "Mutation.");
    // Homeworld and recruitment date are for hired crew and officers, not for type 1. The
    // homeworld row also needs a record that was found, while the date is shown regardless.
    if (character->getCrewTypeId() != 1) {
        if (homeWorld != nullptr && homeWorld->getId() != -1) {
            stack(createCaptionValueRow("Homeworld:", homeWorld->getName().c_str(), static_cast<float>(cw - 34), -1,
                                        -1));
        }
        stack(createCaptionValueRow("Recruited:", formatGameDate(character->getCreatedTurn()),
                                    static_cast<float>(cw - 34), -1, -1));
    }
    int unknown = 0;
    // The null test sits in the loop condition, so a missing list simply runs no rounds.
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr) {
            continue;
        }
        // Only a trait the character knows is named and described. The others are just counted, so
        // the page reveals that they exist but not what they are.
        if (trait->getCharacterKnows() == 1) {
            stack(label(trait->getTraitName(), kPageWhiteFont, cw));
            stack(label(traitDescription(trait, data), kPageBodyFont, cw - 10));
        } else {
            ++unknown;
        }
    }
    if (unknown > 0) {
        // Face ids above 100 are women's faces, those up to and including 100 men's; the sentence
        // takes its wording from that.
        const std::string word = character->getFaceId() > 100 ? "woman" : "man";
        const std::string text =
            unknown == 1 ? character->getDisplayName() + " has 1 Trait that is currently unknown. A " + word +
                               " of intrigue."
                         : character->getDisplayName() + " has " + std::to_string(unknown) +
                               " Traits that are currently unknown. A " + word + " of intrigue.";
        stack(label(text, kPageItalicFont, cw - 10));
    }
    stack(label("\n ", kPageBodyFont, cw - 10));

    // ---- right column ----
    const int jobPoints = levelKnown ? level->getJob() - character->getJobLevelTotal() : 0;
    // What the level grants less what has already been learned. A level granting 6 talents to a
    // character who has 4 leaves 2 to train; zero or a negative result produces no reminder.
    const int talentPoints = levelKnown ? level->getTalent() - character->getTalentCount() : 0;
    const int jobCount = activeJobs != nullptr ? static_cast<int>(activeJobs->count()) : 0;
    // One kind of open point is enough for the section, so the texts and buttons inside must each
    // check which kind it is.
    if (jobPoints > 0 || talentPoints > 0) {
        sg::SGNode* title = append(titleBlock("Ready for Training"));
        placeInside(title, "icon_levelup.png", sg::SGPoint(static_cast<float>(cw - 42), 24.0f), 1.0f);
        std::string text;
        if (jobPoints > 0) {
            text += jobPoints == 1 ? std::string("Ready to train +1 Job Rank. ")
                                   : formatText("Ready to train +%d Job Ranks. ", jobPoints);
        }
        // The hint to take up more jobs stands in every reminder of a
        // captain or officer with one or two jobs.
        if (character->getCrewTypeId() != 3 && jobCount == 2) {
            text += "Captains and Officers may train up to 3 Jobs, consider training in a third. ";
        } else if (character->getCrewTypeId() != 3 && jobCount == 1) {
            text += "Captains and Officers may train up to 3 Jobs, consider training in a second. ";
        }
        if (talentPoints > 0) {
            text += talentPoints == 1 ? std::string("Ready to train +1 new Talent from a Job. ")
                                      : formatText("Ready to train +%d new Talents from a Job. ", talentPoints);
        }
        append(label(text, kPageReminderFont, cw));
        const char* jobsTitle = "Train New Job";
        const char* jobsBody =
            "Each Job a character has increases their Skills pools and the Talents from which you can select.";
        const char* talentsTitle = "Train New Talents";
        const char* talentsBody =
            "Talents grant specific active and passive bonuses. Talents can be used to avoid disaster, capitalize on "
            "success or expand the available actions possible in combat, missions or during operations.";
        // Shows two buttons side by side when both kinds are open, otherwise one. The final branch
        // needs no test of its own: the outer condition guarantees that talent points are above
        // zero once job points are not.
        if (jobPoints > 0 && talentPoints > 0) {
            append(createMiniGameBarPair(cw, this, menu_selector(KVStatusCrewDetail::onOpenJobs),
                                         menu_selector(KVStatusCrewDetail::onOpenTalents), -1, -1, "btn_text_jobs",
                                         jobsTitle, jobsBody, "", "btn_text_talents", talentsTitle, talentsBody, ""));
        } else if (jobPoints > 0) {
            append(createMiniGameBar(cw, this, menu_selector(KVStatusCrewDetail::onOpenJobs), -1, 2, "btn_text_jobs",
                                     jobsTitle, jobsBody, ""));
        } else {
            append(createMiniGameBar(cw, this, menu_selector(KVStatusCrewDetail::onOpenTalents), -1, 2,
                                     "btn_text_talents", talentsTitle, talentsBody, ""));
        }
        append(spacer());
    }
    // A craft counts as piloted only with an id above zero, so an empty record hides the section
    // just as null does.
    if (pilotedCraft != nullptr && pilotedCraft->getId() > 0) {
        sg::SGNode* title = append(titleBlock("Piloting " + pilotedCraft->getCraftName()));
        placeInside(title, "icon_prop_smallcraft_filled.png", sg::SGPoint(static_cast<float>(cw - 40), 26.0f), 1.0f);
        sg::SGNode* box = sg::SGNode::create();
        // The fixed height of 120 holds the craft's picture at the left and the three bars beside
        // it, which stand 30 units apart at heights 90, 60 and 30.
        box->setContentSize(sg::SGSize(static_cast<float>(cw - 34), 120.0f));
        if (sg::SGSprite* top = sg::SGSprite::createWithSpriteFrameName(pilotedCraft->getTopImagePath().c_str())) {
            top->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
            top->setPosition(sg::SGPoint(10.0f, 10.0f));
            box->addChild(top);
            if (KVHoverLateBindShipCompCraft* craftHover = KVHoverLateBindShipCompCraft::create(pilotedCraft, false)) {
                hoverLayer->addHover(top, craftHover);
            }
        }
        // One bar of the craft section. The skill number is the one passed to the character's
        // getSkill, and pool is the craft's limit for the same skill.
        struct CraftPool {
            const char* prefix;
            int tag;
            float y;
            int skill;
            int pool;
            const char* title;
            const char* body;
        };
        const CraftPool pools[] = {
            {"Pilot (", 22000, 90.0f, 7, pilotedCraft->getSkPilot(), "Pilot Skill Pool",
             "The wing specialist who pilots this craft can gain Pilot Skill bonuses up to the craft's Pilot Skill "
             "Pool, gaining +2% Evasion per point of Pilot. If the wing specialist's Skill exceeds the craft's Skill "
             "Pool no additional bonuses are granted as the wing specialist would be better suited to a more "
             "advanced craft."},
            {"Gunnery (", 24000, 60.0f, 9, pilotedCraft->getSkGunnery(), "Gunnery Skill Pool",
             "The wing specialist who pilots this craft can gain Gunnery Skill bonuses up to the craft's Gunnery "
             "Skill Pool, gaining +2% Craft Hit Chance per point of Gunnery. If the wing specialist's Skill exceeds "
             "the craft's Skill Pool no additional bonuses are granted as the wing specialist would be better suited "
             "to a more advanced craft."},
            {"Electronics (", 25000, 30.0f, 11, pilotedCraft->getSkElectronics(), "Electronics Skill Pool",
             "The wing specialist who pilots this craft can gain Electronics Skill bonuses up to the craft's "
             "Electronics Skill Pool, gaining +2% Craft Hit Chance or Boarding Chance per point of Electronics. If "
             "the wing specialist's Skill exceeds the craft's Skill Pool no additional bonuses are granted as the "
             "wing specialist would be better suited to a more advanced craft."},
        };
        for (const CraftPool& pool : pools) {
            // The bar sets the pilot's skill against the craft's pool, so 6 against a pool of 10
            // is shown as 6 of 10. Bars start at 110 to clear the picture, and each gets its own
            // hover.
            hover(addProgressBar(pool.prefix, pool.tag, "", static_cast<float>(character->getSkill(pool.skill)),
                                 static_cast<float>(pool.pool), false, box, sg::SGPoint(110.0f, pool.y), cw - 244,
                                 true, false),
                  pool.title, pool.body);
        }
        append(box);
    }
    KV2GameDataModel* game = getGameData();
    // Without game data the turn counts as 0, which the cooldown and pay calculations below then
    // work from.
    const int turn = game != nullptr ? game->getTurn() : 0;
    // Writes one block for each active job, with its title, icon, rank and the talents that belong
    // to it.
    for (unsigned j = 0; activeJobs != nullptr && j < activeJobs->count(); ++j) {
        auto* job = dynamic_cast<KVEJobModel*>(activeJobs->objectAtIndex(j));
        if (job == nullptr) {
            continue;
        }
        sg::SGNode* title = append(titleBlock(job->getJobName()));
        hover(title, job->getJobName(), job->getSkillBonusText());
        if (title != nullptr) {
            const std::string icon = data != nullptr ? data->readJobConfigIcon(job->getJobType()) : "";
            placeInside(title, icon.c_str(), sg::SGPoint(static_cast<float>(cw - 40), 26.0f), 0.75f);
            // The rank is anchored at its right edge and ends at 60 units from the column's edge,
            // so a longer number grows to the left and stays clear of the icon centred at 40.
            if (sg::SGLabelBMFont* rank = createLabel(formatText("[Rank %d]", job->getJobLevel()).c_str(),
                                                      static_cast<float>(cw), -1, kPageTitleFont)) {
                rank->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
                rank->setPosition(sg::SGPoint(static_cast<float>(cw - 60), title->getContentSize().height * 0.5f));
                title->addChild(rank, 5);
            }
        }
        // Remembers whether any talent matched this job, since the list holds talents of all jobs
        // and its length says nothing about one of them.
        bool any = false;
        for (unsigned t = 0; talents != nullptr && t < talents->count(); ++t) {
            auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(t));
            if (talent == nullptr || talent->getJobType() != job->getJobType()) {
                continue;
            }
            any = true;
            // The first turn on which the talent can be used again. Used on turn 100 with a
            // cooldown of 20, it is ready from turn 120 on; on turn 110 the row shows an empty
            // mark and the 10 turns left.
            const int ready = talent->getTalentUsedTurn() + talent->getCooldown();
            append(label(turn >= ready ? " [*] " + talent->getTalentName()
                                       : " [ ] " + talent->getTalentName() + " (" +
                                             formatDuration(ready - turn, false) + " cooldown)",
                         kPageItalicFont, cw));
        }
        if (!any) {
            append(label(" No " + job->getJobName() + " Talents known yet", kPageItalicFont, cw));
        }
        append(spacer());
    }
    // Type 1 draws no salary, so the section is left out. Type 2 gets the officer's heading and
    // the remaining type the crew's.
    if (character->getCrewTypeId() != 1) {
        append(titleBlock(character->getCrewTypeId() == 2 ? "Officer's Salary" : "Crew's Salary"));
        // The rate is quoted for a pay period of 40 turns, written out as a duration.
        append(label("Earns $" + std::to_string(character->getPayRate()) + " every " + formatDuration(40, false),
                     kPageSmallWhiteFont, cw));
        // Turns since the last pay. Up to 4 turns count as fully paid; from 5 on the row says how
        // long ago it was.
        const int since = turn - character->getPayTurn();
        append(label(since < 5 ? std::string("Fully paid") : std::string("Last Paid ") + formatDuration(since, false) + " ago",
                     kPageSmallBlueFont, cw));
        append(spacer());
    }
    // Passing this check means at least one cabin is free, so the text below only has to tell one
    // from several. It runs the same count again to get the number.
    if (promotionOffered()) {
        const int free = freeOfficerCabins();
        const std::string text =
            free == 1 ? "With 1 Officer Cabin unoccupied, you could promote " + character->getDisplayName() +
                            " to a ship's officer."
                      : "With " + std::to_string(free) + " Officer Cabins unoccupied, you could promote " +
                            character->getDisplayName() + " to a ship's officer.";
        append(label(text, kPageSmallBlueFont, cw));
        if (sg::SGNode* bar = createMiniGameBar(cw, this, menu_selector(KVStatusCrewDetail::onPromote), -1, 2,
                                                "btn_text_promote", "Promote to Officer",
                                                "Giving a crew member a promotion allows them to train in up to 3 "
                                                "Jobs and increases the number of Job ranks and Talent points "
                                                "gained for their Character Level.",
                                                "")) {
            // The tag is put on the bar itself, and only when the bar could be made.
            bar->setTag(kPromoteMenuTag);
            append(bar);
        }
        append(spacer());
    }
    append(titleBlock("Crew Combat"));
    KVEWeaponModel* weapon = character->getWeapon1();
    // Without a weapon, or with a record that was not found, the row stays and shows only its
    // caption.
    append(label("Weapon: " + (weapon != nullptr && weapon->getId() != -1 ? weapon->getWeaponName() : std::string()),
                 kPageSmallWhiteFont, cw));
    // Positions are stored from zero and shown from one, so a stored 0 reads Position 1.
    append(label(formatText("Prefers Position %d", character->getPreferredPosition() + 1), kPageSmallWhiteFont, cw));
    // These getters are called without the base class qualifier, unlike those in the attribute
    // table, so this figure can differ from the average of the attributes shown on the left.
    // Integer division drops the half: 15 and 20 give 17.
    const int average = (character->getAttWisdom() + character->getAttQuickness()) / 2;
    // The lower end is half the average plus one, so an average of 17 gives 9 and the range reads
    // 9-17. The floor of 1 takes effect only for averages of -2 or less.
    const int low = std::max(1, average / 2 + 1);
    KVEArmorModel* armor = character->getArmor();
    KVEEffectModel* totals = character->getEffectTotal();
    // Adds the armor's own initiative score to the bonus from the combined effects. Either may be
    // missing and then counts as 0, and the sum can be negative.
    const int bonus = (armor != nullptr ? armor->getInitScore() : 0) + (totals != nullptr ? totals->getInitBonus() : 0);
    char initiative[96];
    // The plus sign is in the format because %d prints none, while a negative number brings its
    // own minus. A bonus of 2 gives (9-17)+2, and -2 gives (9-17)-2.
    std::snprintf(initiative, sizeof initiative, bonus >= 0 ? "Initiative Range (%d-%d)+%d" : "Initiative Range (%d-%d)%d",
                  low, average, bonus);
    hover(append(createTextBlock(initiative, static_cast<float>(cw - 34), -1, kPageSmallWhiteFont, 3,
                                 "icon_prop_init.png")),
          "Crew Combat Initiative",
          "Initiative determines who acts first and how many actions you can take in a Turn of crew combat. "
          "Initiative range is an average of your Quickness and Wisdom Attributes plus any bonuses or penalties");
    append(titleBlock("Effects Summary"));
    // A fresh sum of the effects of known traits and worn gear, kept apart from the character's
    // own effect total. Because only known traits are read, the summary does not give away a trait
    // that the left column still reports as unknown.
    KVEEffectModel* sum = KVEEffectModel::create();
    if (db != nullptr) {
        sg::SGArray* known = gamedb::readCharacterKnownTraitEffects(*db, character->getId());
        for (unsigned i = 0; known != nullptr && i < known->count(); ++i) {
            if (auto* effect = dynamic_cast<KVEEffectModel*>(known->objectAtIndex(i))) {
                sum->addEffect(effect);
            }
        }
    }
    if (data != nullptr) {
        // Armor and gear are of different types, so the helper is generic. An empty slot yields
        // effect id 0, which lets all four slots be read in one call.
        auto effectOf = [](auto* item) { return item != nullptr ? item->getEffectId() : 0; };
        sg::SGArray* gear = data->readEffectsByIds(effectOf(armor), effectOf(character->getGear1()),
                                                   effectOf(character->getGear2()), effectOf(character->getGear3()));
        for (unsigned i = 0; gear != nullptr && i < gear->count(); ++i) {
            if (auto* effect = dynamic_cast<KVEEffectModel*>(gear->objectAtIndex(i))) {
                sum->addEffect(effect);
            }
        }
    }
    // Runs even when neither database was available; the sum is then described as it was created.
    append(label(sum->getDescription(false), kPageSmallWhiteFont, cw - 20));

    // ---- placement ----
    const int height = std::max(statsColumns->getTotalHeight(), statsLayout->getTotalHeight());
    // Both columns are placed at the height of the taller one, so their tops line up and the
    // shorter one leaves its spare room at the bottom.
    statsColumns->setPosition(sg::SGPoint(statsOrigin.x, static_cast<float>(height)));
    statsLayout->setPosition(sg::SGPoint(pageOrigin.x, static_cast<float>(height)));
    sg::SGNode* page = sg::SGNode::create();
    // The page spans the full layer, as the columns keep their own horizontal origins inside it.
    page->setContentSize(sg::SGSize(static_cast<float>(layerWidth), static_cast<float>(height)));
    page->addChild(statsColumns);
    page->addChild(statsLayout);
    // The visible window: as wide as the layer and as high as a column's area, however tall the
    // page itself has become.
    const sg::SGSize view(static_cast<float>(layerWidth), columnSize.y);
    // A page shorter than its view stands at the view's top.
    placeInScrollView(statsPageLayer, page, sg::SGPoint(0.0f, statsOrigin.y), view,
                      sg::SGSize(view.width, static_cast<float>(height)), kStatsScrollPriority);
    // Set only once the page is complete and in its scroll view, and before the parts are shown or
    // hidden for the current mode.
    statsPageBuilt = true;
    // The page's view, made at the first build, shows only where the mode
    // shows the page.
    showPartsOfMode();
}
