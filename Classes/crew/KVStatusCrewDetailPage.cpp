#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "crew/KVStatusCrewDetail.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "state/KVMapShipSprite.h"
#include "models/world/KVEMapPlanetModel.h"
#include "rules/KVMoneyTexts.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"

namespace {

constexpr const char* kPageTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kPageBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kPageItalicFont = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kPageWhiteFont = "fonts/font_kv2_white.fnt";
constexpr const char* kPageSmallWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kPageSmallBlueFont = "fonts/kv2_body_small_blue.fnt";

struct PageSkill {
    const char* name;
    int (KVEJobModel::*job)() const;
    int (KVEGameCharacterModel::*own)() const;
    bool combat;
    const char* help;
};

// The page's skills in the order it lists them; the innate bonus is the
// character's own column of the same name.
const PageSkill kPageSkills[] = {
    {"Ship Ops", &KVEJobModel::getSkShipOps, &KVEGameCharacterModel::getSkShipOps, false, "Running the ship's systems and crew stations."},
    {"Pilot", &KVEJobModel::getSkPilot, &KVEGameCharacterModel::getSkPilot, false, "Flying the ship and its small craft."},
    {"Navigation", &KVEJobModel::getSkNavigation, &KVEGameCharacterModel::getSkNavigation, false, "Plotting courses and reading the void."},
    {"Repair", &KVEJobModel::getSkRepair, &KVEGameCharacterModel::getSkRepair, false, "Mending hulls, engines and components."},
    {"Electronics", &KVEJobModel::getSkElectronics, &KVEGameCharacterModel::getSkElectronics, false, "Sensors, jamming, locks and boarding systems."},
    {"Gunnery", &KVEJobModel::getSkGunnery, &KVEGameCharacterModel::getSkGunnery, false, "Aiming the ship's weapons."},
    {"Pistols", &KVEJobModel::getSkLightFirearms, &KVEGameCharacterModel::getSkLightFirearms, true, "Light firearms in crew combat."},
    {"Rifles", &KVEJobModel::getSkHeavyFirearms, &KVEGameCharacterModel::getSkHeavyFirearms, true, "Heavy firearms in crew combat."},
    {"Blades", &KVEJobModel::getSkMelee, &KVEGameCharacterModel::getSkMelee, true, "Melee weapons in crew combat."},
    {"Evasion", &KVEJobModel::getSkEvasion, &KVEGameCharacterModel::getSkEvasion, true, "Avoiding harm in crew combat."},
    {"Tactics", &KVEJobModel::getSkTactics, &KVEGameCharacterModel::getSkTactics, false, "Reading a fight and leading a team."},
    {"Doctor", &KVEJobModel::getSkDoctor, &KVEGameCharacterModel::getSkDoctor, false, "Healing the wounded and the sick."},
    {"Command", &KVEJobModel::getSkCommand, &KVEGameCharacterModel::getSkCommand, false, "Keeping the crew in line and in good spirits."},
    {"Negotiate", &KVEJobModel::getSkNegotiate, &KVEGameCharacterModel::getSkNegotiate, false, "Trading, bargaining and talking one's way out."},
    {"Intimidate", &KVEJobModel::getSkIntimidate, &KVEGameCharacterModel::getSkIntimidate, false, "Threats that are believed."},
    {"Explore", &KVEJobModel::getSkExplorer, &KVEGameCharacterModel::getSkExplorer, false, "Finding the way through the unknown."},
    {"Stealth", &KVEJobModel::getSkStealth, &KVEGameCharacterModel::getSkStealth, true, "Going unseen."},
};

}  // namespace

bool KVStatusCrewDetail::promotionOffered()
{
    if (character == nullptr || character->getCrewTypeId() != 3) {
        return false;
    }
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    const KVEShipComponentModel* summary = ship != nullptr ? ship->getShipSummary() : nullptr;
    const KVEShipTypeModel* type = ship != nullptr ? ship->getShipType() : nullptr;
    if (db == nullptr || summary == nullptr) {
        return false;
    }
    const int officers = db->countGameCharacterOfficersByShip(shipId());
    const int cabins = std::min(summary->getHoldsOfficer(), type != nullptr ? type->getMaxOfficer() : 0);
    return officers < cabins;
}

void KVStatusCrewDetail::buildStatsPage()
{
    for (int tag : {kRightColumnTag, kLeftColumnTag, 13002, 13003}) {
        removeChildByTag(tag, true);
    }
    hoverLayer->removeHoversWithTag(0);
    if (statsPageLayer != nullptr) {
        statsPageLayer->removeAllChildrenWithCleanup(true);
    }
    const int cw = static_cast<int>(columnSize.x);
    statsColumns = KVELinearLayer::create();
    statsColumns->setTag(kLeftColumnTag);
    statsColumns->setSpacing(5);
    statsLayout = KVELinearLayer::create();
    statsLayout->setTag(kRightColumnTag);
    statsLayout->setSpacing(5);

    auto hover = [this](sg::SGNode* trigger, const std::string& title, const std::string& body) {
        if (trigger != nullptr) {
            KVHover* box = createHover(title, body, "");
            box->setTag(0);
            hoverLayer->addHover(trigger, box);
        }
    };
    auto title = [&](KVELinearLayer* column, const std::string& text) -> sg::SGNode* {
        sg::SGLabelBMFont* label = createLabel(text.c_str(), static_cast<float>(cw - 34), -1, kPageTitleFont);
        if (label != nullptr) {
            column->addNode(label);
        }
        return label;
    };
    auto line = [&](KVELinearLayer* column, const std::string& text, const char* font, int width) -> sg::SGNode* {
        sg::SGLabelBMFont* label = createLabel(text.c_str(), static_cast<float>(width), -1, font);
        if (label != nullptr) {
            column->addNode(label);
        }
        return label;
    };
    auto barRow = [&](const std::string& caption, int value, int maximum, int style) -> sg::SGNode* {
        sg::SGNode* row = sg::SGNode::create();
        row->setContentSize(sg::SGSize(static_cast<float>(cw), 30.0f));
        const std::string text = caption + std::to_string(value) + "/" + std::to_string(maximum) + ")";
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), 0.0f, -1, kPageSmallWhiteFont)) {
            label->setPosition(sg::SGPoint(0.0f, 4.0f));
            row->addChild(label);
        }
        if (auto* bar = createProgressBar(static_cast<float>(value), static_cast<float>(std::max(maximum, 0)), style,
                                          cw - 120, false, false)) {
            bar->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
            bar->setPosition(sg::SGPoint(115.0f, 4.0f));
            row->addChild(bar);
        }
        statsColumns->addNode(row);
        return row;
    };

    // ---- left column ----
    KVECharacterLevelModel* level = character->getLevelInfo();
    title(statsColumns, "Character Level " + std::to_string(level != nullptr && level->getId() != -1
                                                                 ? level->getLevel()
                                                                 : character->getLevel()));
    const bool typed = character->getCharacterType() != nullptr;
    hover(barRow("HP (", character->getHealth(), typed ? character->getMaxHealth() : 0, 0), "Hit Points",
          "Hit Points are a measure of a Characters physical health and endurance reserves. A character with high "
          "Hit Points is healthy, hale and can survive combat or accidental wounds without risk of death. A "
          "character with low Hit Points is injured, nursing wounds, and may be near death if forced into combat or "
          "caught in an accident.");
    hover(barRow("Morale (", character->getSpirit(), typed ? character->getMaxSpirit() : 0, 1), "Morale Points",
          "Morale is a measure of a Characters mental health and reserves. A character with high Morale is a happy, "
          "contributing member of the crew. A character with low Morale is unhappy and angry, considering "
          "abandoning ship or worse.");
    hover(title(statsColumns, "Attributes"), "Character Attributes",
          "Attributes are a measure of the innate characteristics of a given crew member. Attributes are assigned "
          "to a character when they are created and may range between 8 and 30. They do not change over the course "
          "of a character's life except in the case of Trait Mutation. ");
    const std::pair<const char*, int> attributes[] = {
        {"Strength", character->getAttStrength()},   {"Charisma", character->getAttCharisma()},
        {"Quickness", character->getAttQuickness()}, {"Wisdom", character->getAttWisdom()},
        {"Fortitude", character->getAttFortitude()}, {"Resilience", character->getAttResilience()},
    };
    for (const auto& [name, value] : attributes) {
        line(statsColumns, std::string(name) + ": " + std::to_string(value), kPageBodyFont, cw);
    }
    hover(title(statsColumns, "Skills"), "Skills",
          "Crew gains skills from Job Ranks and innate abilities. When a character has an innate Skill Bonus, their "
          "total Skill is displayed in parentheses after the Job Skill, such as 4 (8).");
    KVEJobModel* jobSkills = character->getJobSkills();
    for (const PageSkill& skill : kPageSkills) {
        const int job = jobSkills != nullptr ? (jobSkills->*skill.job)() : 0;
        const int own = (character->*skill.own)();
        const int total = job + own;
        if (total <= 0) {
            continue;
        }
        const std::string text = own > 0 ? std::string(skill.name) + ": " + std::to_string(job) + " (" +
                                               std::to_string(total) + ")"
                                         : std::string(skill.name) + ": " + std::to_string(job);
        const char* note = own <= 0 ? ""
                           : skill.combat
                               ? " The Skill Bonus displayed in parentheses is used during crew combat and with "
                                 "Talents for any crew member, officer or the captain."
                               : " The Skill Bonus displayed in parentheses is ONLY used in Ship Operations by "
                                 "officers and the captain.";
        hover(line(statsColumns, text, kPageBodyFont, cw), skill.name, std::string(skill.help) + note);
    }
    hover(title(statsColumns, "Traits and Background"), "Character Traits",
          "Traits are special aspects or quirks that a character possesses. A newly recruited crew member starts "
          "with 3 Traits, and may gain, lose or change Traits through story events, which is called Trait "
          "Mutation.");
    if (character->getCrewTypeId() != 1) {
        if (homeWorld != nullptr && homeWorld->getId() != -1) {
            line(statsColumns, "Homeworld: " + homeWorld->getName(), kPageBodyFont, cw - 34);
        }
        line(statsColumns, std::string("Recruited: ") + formatGameDate(character->getCreatedTurn()), kPageBodyFont,
             cw - 34);
    }
    int unknown = 0;
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (trait == nullptr) {
            continue;
        }
        if (trait->getCharacterKnows() == 1) {
            line(statsColumns, trait->getTraitName(), kPageWhiteFont, cw);
            line(statsColumns, trait->getTraitDesc(), kPageBodyFont, cw - 10);
        } else {
            ++unknown;
        }
    }
    if (unknown > 0) {
        const std::string word = character->getFaceId() > 100 ? "woman" : "man";
        const std::string text =
            unknown == 1 ? character->getDisplayName() + " has 1 Trait that is currently unknown. A " + word +
                               " of intrigue."
                         : character->getDisplayName() + " has " + std::to_string(unknown) +
                               " Traits that are currently unknown. A " + word + " of intrigue.";
        line(statsColumns, text, kPageItalicFont, cw - 10);
    }
    line(statsColumns, "\n ", kPageBodyFont, cw - 10);

    // ---- right column ----
    const int jobPoints = level != nullptr && level->getId() != -1 ? level->getJob() - character->getJobLevelTotal() : 0;
    const int talentPoints =
        level != nullptr && level->getId() != -1 ? level->getTalent() - character->getTalentCount() : 0;
    if (jobPoints > 0 || talentPoints > 0) {
        title(statsLayout, "Ready for Training");
        std::string text;
        if (jobPoints == 1) {
            text += "Ready to train +1 Job Rank. ";
        } else if (jobPoints > 1) {
            text += "Ready to train +" + std::to_string(jobPoints) + " Job Ranks. ";
        }
        if (talentPoints == 1) {
            text += "Ready to train +1 Talent. ";
        } else if (talentPoints > 1) {
            text += "Ready to train +" + std::to_string(talentPoints) + " Talents. ";
        }
        line(statsLayout, text, kPageSmallWhiteFont, cw);
        sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
        if (jobPoints > 0) {
            if (auto* jobs = createImageButton("btn_filter_jobsplus_normal", this,
                                               menu_selector(KVStatusCrewDetail::onOpenJobs), -1, true)) {
                hover(jobs, "Train New Job",
                      "Each Job a character has increases their Skills pools and the Talents from which you can "
                      "select.");
                menu->addChild(jobs);
            }
        }
        if (talentPoints > 0) {
            if (auto* train = createImageButton("btn_filter_talentsplus_normal", this,
                                                menu_selector(KVStatusCrewDetail::onOpenTalents), -1, true)) {
                hover(train, "Train New Talents",
                      "Talents grant specific active and passive bonuses. Talents can be used to avoid disaster, "
                      "capitalize on success or expand the available actions possible in combat, missions or during "
                      "operations.");
                menu->addChild(train);
            }
        }
        menu->alignItemsHorizontallyWithPadding(14.0f);
        sg::SGNode* bar = sg::SGNode::create();
        bar->setContentSize(sg::SGSize(static_cast<float>(cw), 54.0f));
        menu->setPosition(sg::SGPoint(cw * 0.5f, 27.0f));
        bar->addChild(menu);
        statsLayout->addNode(bar);
    }
    if (pilotedCraft != nullptr && pilotedCraft->getId() > 0) {
        title(statsLayout, "Piloting " + pilotedCraft->getCraftName());
    }
    KV2GameDataModel* data = getGameData();
    const int turn = data != nullptr ? data->getTurn() : 0;
    for (unsigned j = 0; activeJobs != nullptr && j < activeJobs->count(); ++j) {
        auto* job = dynamic_cast<KVEJobModel*>(activeJobs->objectAtIndex(j));
        if (job == nullptr) {
            continue;
        }
        title(statsLayout, job->getJobName() + " [Rank " + std::to_string(job->getJobLevel()) + "]");
        bool any = false;
        for (unsigned t = 0; talents != nullptr && t < talents->count(); ++t) {
            auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(t));
            if (talent == nullptr || talent->getJobType() != job->getJobType()) {
                continue;
            }
            any = true;
            const int ready = talent->getTalentUsedTurn() + talent->getCooldown();
            line(statsLayout,
                 turn >= ready ? " [*] " + talent->getTalentName()
                               : " [ ] " + talent->getTalentName() + " (" + formatDuration(ready - turn, false) +
                                     " cooldown)",
                 kPageItalicFont, cw);
        }
        if (!any) {
            line(statsLayout, " No " + job->getJobName() + " Talents known yet", kPageItalicFont, cw);
        }
    }
    if (character->getCrewTypeId() != 1) {
        title(statsLayout, character->getCrewTypeId() == 2 ? "Officer's Salary" : "Crew's Salary");
        line(statsLayout,
             "Earns $" + std::to_string(character->getPayRate()) + " every " + formatDuration(40, false),
             kPageSmallWhiteFont, cw);
        const int since = turn - character->getPayTurn();
        line(statsLayout, since < 5 ? std::string("Fully paid") : "Last Paid " + std::string(formatDuration(since, false)) + " ago",
             kPageSmallBlueFont, cw);
    }
    if (promotionOffered()) {
        line(statsLayout,
             "An Officer Cabin is unoccupied: " + character->getDisplayName() + " may be promoted to a ship's officer.",
             kPageSmallBlueFont, cw);
        if (auto* promote = createImageButton("btn_promote_normal", this, menu_selector(KVStatusCrewDetail::onPromote),
                                              -1, true)) {
            hover(promote, "Promote to Officer",
                  "Giving a crew member a promotion allows them to train in up to 3 Jobs and increases the number of "
                  "Job ranks and Talent points gained for their Character Level.");
            sg::SGMenu* menu = sg::SGMenu::create(promote, nullptr);
            sg::SGNode* bar = sg::SGNode::create();
            bar->setContentSize(sg::SGSize(static_cast<float>(cw), 54.0f));
            menu->setPosition(sg::SGPoint(cw * 0.5f, 27.0f));
            bar->addChild(menu, 0, kPromoteMenuTag);
            statsLayout->addNode(bar);
        }
    }
    title(statsLayout, "Crew Combat");
    KVEWeaponModel* weapon = character->getWeapon1();
    line(statsLayout, "Weapon: " + (weapon != nullptr && weapon->getId() != -1 ? weapon->getWeaponName() : "-"),
         kPageSmallWhiteFont, cw);
    line(statsLayout, "Prefers Position " + std::to_string(character->getPreferredPosition() + 1),
         kPageSmallWhiteFont, cw);
    hover(line(statsLayout, "Initiative " + std::to_string(character->getInitiativeMin()) + "+", kPageSmallWhiteFont,
               cw),
          "Crew Combat Initiative",
          "Initiative determines who acts first and how many actions you can take in a Turn of crew combat. "
          "Initiative range is an average of your Quickness and Wisdom Attributes plus any bonuses or penalties");

    // ---- placement ----
    const int height = std::max(statsColumns->getTotalHeight(), statsLayout->getTotalHeight());
    statsColumns->setPosition(sg::SGPoint(statsOrigin.x, static_cast<float>(height)));
    statsLayout->setPosition(sg::SGPoint(pageOrigin.x, static_cast<float>(height)));
    sg::SGNode* page = sg::SGNode::create();
    page->setContentSize(sg::SGSize(static_cast<float>(layerWidth), static_cast<float>(height)));
    page->addChild(statsColumns);
    page->addChild(statsLayout);
    const sg::SGSize view(static_cast<float>(layerWidth), columnSize.y);
    placeInScrollView(statsPageLayer, page, sg::SGPoint(0.0f, statsOrigin.y), view,
                      sg::SGSize(view.width, std::max(view.height, static_cast<float>(height))), -130);
    statsPageBuilt = true;
}
