/*
 * Compares two ships in a pending fight and shows the result in a framed box that is rebuilt on
 * every show. A side of -1 describes the player's ship and lists its dice pools with their
 * sources; any other side describes the enemy's ship and lists who is ahead in each discipline.
 * setVisible() checks that both figures and their captains exist, and build() then applies the
 * stat caps before it asks poolLines() or comparisons() for text. Both kinds end with the active
 * effects of the ship described. The combat range decides throughout whether the long-range or the
 * short-range values are read.
 */
#include "ui/KVHoverLateBindShip.h"

#include <algorithm>

#include "combat/KVCombatRatio.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVERetainedMember.h"
#include "rules/KVPanelText.h"
#include "rules/KVKindIcons.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayerColumns.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr const char* kShipHoverTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kShipHoverDiceFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kShipHoverWhite = "fonts/kv2_body_small_white.fnt";
constexpr const char* kShipHoverBlue = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kShipHoverRed = "fonts/font_body_red.fnt";

// A bonus of 0 drops the last part. Values of 4, 6 and 10 for Accuracy give "Accuracy = 4 Strong +
// 6 Standard Dice x 10% Bonus"; a negative bonus is printed with its sign.
std::string diceLine(const char* pool, int strong, int standard, int bonus)
{
    if (bonus != 0) {
        return panelText("%s = %d Strong + %d Standard Dice x %d%% Bonus", pool, strong, standard, bonus);
    }
    return panelText("%s = %d Strong + %d Standard Dice", pool, strong, standard);
}

}  // namespace

// Returns null when init fails; otherwise the box is autoreleased, so the caller has to add it to
// a parent or retain it to keep it.
KVHoverLateBindShip* KVHoverLateBindShip::create(KVMapShipSprite* player, KVMapShipSprite* enemy,
                                                 KVEGameCombatPendingModel* pending, int side)
{
    auto* box = new KVHoverLateBindShip();
    if (!box->init(player, enemy, pending, side)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool KVHoverLateBindShip::init(KVMapShipSprite* player, KVMapShipSprite* enemy, KVEGameCombatPendingModel* pending,
                               int sideValue)
{
    if (!SGNode::init()) {
        return false;
    }
    setPlayerFigure(player);
    setEnemyFigure(enemy);
    setPendingCombat(pending);
    side = sideValue;
    setNodeVisible(false);
    setAnchorPoint(SGPoint(0.0f, 1.0f));
    return true;
}

// Handing null to the setters lets go of the three objects by the same route that init() used to
// take them.
KVHoverLateBindShip::~KVHoverLateBindShip()
{
    setPlayerFigure(nullptr);
    setEnemyFigure(nullptr);
    setPendingCombat(nullptr);
}

void KVHoverLateBindShip::setPlayerFigure(KVMapShipSprite* figure) { retainMember(playerFigure, figure); }

void KVHoverLateBindShip::setEnemyFigure(KVMapShipSprite* figure) { retainMember(enemyFigure, figure); }

void KVHoverLateBindShip::setPendingCombat(KVEGameCombatPendingModel* row) { retainMember(pendingCombat, row); }

// Ranges 1 to 3 are short, 4 and 5 long, as the engine sentences in comparisons() also say.
// Without a pending combat the range counts as short.
bool KVHoverLateBindShip::isLongRange() const { return pendingCombat != nullptr && pendingCombat->getCombatRange() > 3; }

void KVHoverLateBindShip::setVisible(bool visible)
{
    setNodeVisible(visible);
    // build() and its helpers use both figures and the captain of the ship described without
    // checking them, so this test has to come first. If one is missing, the node is visible but
    // keeps whatever children it had.
    if (!visible || playerFigure == nullptr || enemyFigure == nullptr || playerFigure->getCaptain() == nullptr ||
        enemyFigure->getCaptain() == nullptr) {
        return;
    }
    build();
}

// Returns pairs of lines: first the dice of a pool, then the values behind them. build() picks the
// font by even or odd index, so a new pool has to add exactly two lines. The dice counts come from
// the figure; the second line is put together here from the crew, the summary and the effects.
std::vector<std::string> KVHoverLateBindShip::poolLines(bool longRange)
{
    KVMapShipSprite* ship = playerFigure;
    const KVEShipComponentModel* summary = ship->getShipSummary();
    const KVEJobModel* crew = ship->getCrewTally();
    const KVEJobModel* officers = ship->getOfficerTally();
    const KVEShipEffectModel* totals = ship->getEffectTotals();
    const int sumPilot = summary != nullptr ? summary->getSkPilot() : 0;
    const int sumNav = summary != nullptr ? summary->getSkNavigation() : 0;
    const int sumElectronics = summary != nullptr ? summary->getSkElectronics() : 0;
    const int sumGunnery = summary != nullptr ? summary->getSkGunnery() : 0;
    // A skill counts only as far as the ship's summary has use for it: a need of 5 with a crew
    // value of 8 gives 5, with a crew value of 3 it gives 3. Without a summary these four values
    // are 0.
    const int pilot = std::min(sumPilot, crew->getSkPilot());
    const int nav = std::min(sumNav, crew->getSkNavigation());
    const int electronics = std::min(sumElectronics, crew->getSkElectronics());
    const int gunnery = std::min(sumGunnery, crew->getSkGunnery());
    // This compares the crew's full value, not the capped one, which could not show the reason for
    // a shortfall as plainly. With a need of 6 and a crew value of 4, the line prints
    // "Understaffed 4 Gunnery" and leaves out tactics.
    const bool understaffed = crew->getSkGunnery() < sumGunnery;
    // Tactics and command have no cap from the summary, and the officers' tally is added to the
    // crew's.
    const int tactics = crew->getSkTactics() + (officers != nullptr ? officers->getSkTactics() : 0);
    const int command = crew->getSkCommand() + (officers != nullptr ? officers->getSkCommand() : 0);
    const int move = ship->moveValue(longRange);
    const int enemyMove = enemyFigure->moveValue(longRange);
    // The helm skill has to match the label in the formats below: Nav at long range, Pilot at
    // short range.
    const int helm = longRange ? nav : pilot;
    const float ratio = KVMapShipSprite::engineRatio(move, enemyMove);
    const int rangedBonus = totals != nullptr ? totals->getRangedAttackBonus() : 0;
    const int defensiveBonus = totals != nullptr ? totals->getDefensiveBonus() : 0;
    const int moveBonus = totals != nullptr ? totals->getMoveBonus() : 0;
    const int escapeBonus = totals != nullptr ? totals->getEscapeBonus() : 0;
    const int boardingBonus = totals != nullptr ? totals->getBoardingBonus() : 0;
    const int range = pendingCombat != nullptr ? pendingCombat->getCombatRange() : 0;

    // Accuracy and defense add an effect bonus to one drawn from the engine ratio. Range change,
    // escape and boarding share rangeBonus instead, and their effect bonuses appear inside the
    // Strong part of the breakdown, not in the percentage.
    const int accuracyBonus = rangedBonus + KVMapShipSprite::accuracyRatioBonus(ratio);
    const int defenseBonus = defensiveBonus + KVMapShipSprite::defenseRatioBonus(ratio);
    const int rangeBonus = combatRatioBonus(move, enemyMove, range);

    std::vector<std::string> lines;
    lines.push_back(diceLine("Accuracy", ship->getAccuracyStrongDice(), ship->getAccuracyStandardDice(), accuracyBonus));
    if (understaffed) {
        // Both wordings take the same three numbers in the same order. The regular pair below
        // takes tactics as a fourth, so a change to a format has to be matched in its arguments.
        lines.push_back(panelText(longRange ? "Strong(%d Speed + %d Nav) + Standard(Understaffed %d Gunnery + No Tactics)"
                                            : "Strong(%d Agility + %d Pilot) + Standard(Understaffed %d Gunnery + No Tactics)",
                                  move, helm, gunnery));
    } else {
        lines.push_back(panelText(longRange ? "Strong(%d Speed + %d Nav) + Standard(%d Gunnery + %d Tactics)"
                                            : "Strong(%d Agility + %d Pilot) + Standard(%d Gunnery + %d Tactics)",
                                  move, helm, gunnery, tactics));
    }
    lines.push_back(diceLine("Defense", ship->getDefenseStrongDice(), ship->getDefenseStandardDice(), defenseBonus));
    // The skill the ship needs more of supplies the strong dice, whatever the crew offers. A need
    // of 6 Electronics against 4 Pilot puts Electronics first; on a tie Pilot leads. Names and
    // values are swapped by the same flag, so each label stays with its number.
    const bool electronicsLead = sumElectronics > sumPilot;
    const char* strongName = electronicsLead ? "Electronics" : "Pilot";
    const char* standardName = electronicsLead ? "Pilot" : "Electronics";
    const int strongValue = electronicsLead ? electronics : pilot;
    const int standardValue = electronicsLead ? pilot : electronics;
    lines.push_back(panelText(longRange ? "Strong(%d Speed + %d %s) + Standard(%d %s + %d Command)"
                                        : "Strong(%d Agility + %d %s) + Standard(%d %s + %d Command)",
                              move, strongValue, strongName, standardValue, standardName, command));
    lines.push_back(diceLine("Range Change", ship->getRangeChangeStrongDice(), ship->getRangeChangeStandardDice(),
                             rangeBonus));
    lines.push_back(panelText(
        longRange ? "Strong(%d Speed + %d Nav + %d Range Change Bonus) + Standard(%d Electronics + %d Tactics)"
                  : "Strong(%d Agility + %d Pilot + %d Range Change) + Standard(%d Electronics + %d Tactics)",
        move, helm, moveBonus, electronics, tactics));
    lines.push_back(diceLine("Escape", ship->getEscapeStrongDice(), ship->getEscapeStandardDice(), rangeBonus));
    lines.push_back(panelText(
        "Strong(%d Speed + %d Nav + %d Escape/Range Change) + Standard(%d Electronics + %d Command)", move, nav,
        moveBonus + escapeBonus, electronics, command));
    lines.push_back(diceLine("Boarding", ship->getBoardingStrongDice(), ship->getBoardingStandardDice(), rangeBonus));
    lines.push_back(panelText(
        longRange ? "Strong(%d Speed + %d Nav + %d Boarding/Range Change) + Standard(%d Command + %d Tactics)"
                  : "Strong(%d Agility + %d Pilot + %d Boarding/Range Change) + Standard(%d Command + %d Tactics)",
        move, helm, boardingBonus + moveBonus, command, tactics));
    return lines;
}

// Builds one row per discipline, each with a sentence, an icon and a flag that build() turns into
// white or red text. The order matters to the layout: the first four rows go into two columns, and
// the rest, among them the long engine sentences, get the full width.
std::vector<KVHoverLateBindShip::Comparison> KVHoverLateBindShip::comparisons(bool longRange)
{
    KVMapShipSprite* player = playerFigure;
    KVMapShipSprite* enemy = enemyFigure;
    const int playerMove = player->moveValue(longRange);
    const int enemyMove = enemy->moveValue(longRange);
    // The test is strict and scales the enemy's value, so a tie at a scale of 1, such as 10
    // against 10, counts as behind.
    auto ahead = [&](int ours, int theirs) {
        return static_cast<float>(ours) > static_cast<float>(theirs) * combatScale;
    };
    std::vector<Comparison> rows;
    // Here the two sides use different estimates, our defense against the enemy's attack, and the
    // next row turns the pair round. The three rows after that compare the same estimate on both
    // sides. Each call receives the other ship's move value.
    const bool defense = ahead(player->estimateCombatValue2(longRange, enemyMove),
                               enemy->estimateCombatValue1(longRange, playerMove));
    rows.push_back({defense ? "Our ship's defenses outclass the enemy's attack accuracy."
                            : "Our enemy's attack accuracy outclasses our ship's defenses.",
                    "icon_prop_acc.png", defense});
    const bool accuracy = ahead(player->estimateCombatValue1(longRange, enemyMove),
                                enemy->estimateCombatValue2(longRange, playerMove));
    rows.push_back({accuracy ? "Our attack accuracy outclasses the enemy's defenses."
                             : "Our enemy's defenses outclass our ship's attack accuracy.",
                    "icon_prop_defense.png", accuracy});
    const bool range = ahead(player->estimateCombatValue4(longRange, enemyMove),
                             enemy->estimateCombatValue4(longRange, playerMove));
    rows.push_back({range ? "Our range change capabilities outclass the enemy ship."
                          : "Our enemy's range change capabilities outclass our ship.",
                    "icon_prop_pilot.png", range});
    const bool escape = ahead(player->estimateCombatValue5(longRange, enemyMove),
                              enemy->estimateCombatValue5(longRange, playerMove));
    rows.push_back({escape ? "Our escape capabilities outclass the enemy ship."
                           : "Our enemy's escape capabilities outclass our ship.",
                    "icon_prop_navigation.png", escape});
    const bool boarding = ahead(player->estimateCombatValue3(longRange, enemyMove),
                                enemy->estimateCombatValue3(longRange, playerMove));
    rows.push_back({boarding ? "Our boarding capabilities outclass the enemy ship."
                             : "Our enemy's boarding capabilities outclass our ship.",
                    "icon_prop_battle.png", boarding});
    const KVEShipEngineModel* ourEngine = player->getEngine();
    const KVEShipEngineModel* theirEngine = enemy->getEngine();
    // Engine values are compared directly, without combatScale and whatever the current range.
    // Equal speeds or a missing engine on either side give false and so the enemy's wording; the
    // agility row works the same way.
    const bool speed = ourEngine != nullptr && theirEngine != nullptr &&
                       theirEngine->getShipSpeed() < ourEngine->getShipSpeed();
    rows.push_back({speed ? "Our Engine Speed outclasses our enemy and grants a constant bonus at long Range (4 or 5)."
                          : "The enemy's Engine Speed outclasses our ship and levies a constant disadvantage at long "
                            "Range (4 or 5).",
                    "icon_prop_speed.png", speed});
    const bool agility = ourEngine != nullptr && theirEngine != nullptr &&
                         theirEngine->getShipAgile() < ourEngine->getShipAgile();
    rows.push_back({agility ? "Our Engine Agility outclasses our enemy and grants a constant bonus at short Range (1, "
                              "2, 3)."
                            : "The enemy's Engine Agility outclasses our ship and levies a constant disadvantage at "
                              "short Range (1, 2, 3).",
                    "icon_prop_agility.png", agility});
    return rows;
}

void KVHoverLateBindShip::build()
{
    // Figures and range may have changed since the last show, so the whole box is made anew and
    // the old frame must be removed first.
    removeAllChildrenWithCleanup(true);
    const bool longRange = isLongRange();
    // Only -1 selects the player. Title and effects follow the subject, whereas poolLines() and
    // comparisons() read the player and enemy figures directly and do not depend on side.
    KVMapShipSprite* subject = side == -1 ? playerFigure : enemyFigure;
    KVMapShipSprite* opponent = side == -1 ? enemyFigure : playerFigure;
    auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_dropout_highlight.png");
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setSpacing(5);

    KVEGameCharacterModel* captain = subject->getCaptain();
    const std::string shipName = subject->getShip() != nullptr ? subject->getShip()->getDisplayName() : std::string();
    layout->addNode(createTextLabel(panelText("%s (Level %d) of the %s", captain->getDisplayName().c_str(),
                                              captain->getLevel(), shipName.c_str()),
                                    900.0f, -1, kShipHoverTitleFont),
                    -1);
    // The caps are applied to both ships before any dice or estimates are read. The opponent is
    // needed too, because even the player's own pools use the enemy's move value.
    subject->applyStatCaps(longRange);
    opponent->applyStatCaps(longRange);

    if (side == -1) {
        const std::vector<std::string> lines = poolLines(longRange);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Even lines hold the dice, odd ones their breakdown, which gives the two fonts.
            layout->addNode(createTextLabel(lines[i], 900.0f, -1, i % 2 == 0 ? kShipHoverDiceFont : kShipHoverBlue),
                            -1);
        }
    } else {
        const std::vector<Comparison> rows = comparisons(longRange);
        layout->setColumnCount(2);
        layout->setColumnsWidth(1080);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows 0 to 3 alternate between columns 1 and 2 at a wrap width of 490. From row 4 on
            // the layout is reset to a single column, and the text may run to 1020.
            if (i == 4) {
                layout->resetLayout();
                layout->setColumnCount(1);
            }
            const float wrap = i < 4 ? 490.0f : 1020.0f;
            const int column = i < 4 ? static_cast<int>(i % 2) + 1 : -1;
            layout->addNode(createTextArea(rows[i].text, wrap, -1, rows[i].ahead ? kShipHoverWhite : kShipHoverRed, 3,
                                           rows[i].icon),
                            column);
        }
    }
    sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png");
    // An empty node stands in when the spacer's sprite frame cannot be found, so the layout is
    // never handed null.
    layout->addNode(spacer != nullptr ? static_cast<sg::SGNode*>(spacer) : sg::SGNode::create(), -1);

    sg::SGArray* effects = subject->getActiveEffects();
    if (effects == nullptr || effects->count() == 0) {
        layout->addNode(createTextLabel("No Buffing or Crippling Effects active", 900.0f, -1, kShipHoverTitleFont), -1);
    } else {
        layout->addNode(createTextLabel("Active Effects", 0.0f, -1, kShipHoverTitleFont), -1);
        // The comparison rows end in a single column, so the two columns have to be set again for
        // the effects.
        layout->setColumnCount(2);
        layout->setColumnsWidth(1080);
        for (unsigned int i = 0; i < effects->count(); ++i) {
            auto* effect = dynamic_cast<KVEShipEffectModel*>(effects->objectAtIndex(i));
            if (effect == nullptr) {
                continue;
            }
            sg::SGNode* row = sg::SGNode::create();
            sg::SGLabelBMFont* name = createTextLabel(effect->getDisplayName(), 430.0f, -1, kShipHoverWhite);
            sg::SGLabelBMFont* description = createTextLabel(effect->getDescription(), 430.0f, -1, kShipHoverBlue);
            // The row is stacked from the bottom by measured heights, since wrapped texts vary:
            // description at 2, name 5 above the description's height, icon in the middle. A name
            // of 20 over a description of 40 puts the name at 45, the icon at 32.5 and makes the
            // row 65 high.
            const float nameH = name->getContentSize().height;
            const float descH = description->getContentSize().height;
            sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(shipEffectIcon(effect->getId()).c_str());
            // An empty sprite replaces a missing icon, so the calls below have an object to work
            // on and the texts keep their indent.
            if (icon == nullptr) {
                icon = sg::SGSprite::create();
            }
            icon->setAnchorPoint(SGPoint(0.0f, 0.5f));
            icon->setPosition(SGPoint(5.0f, (nameH + descH + 5.0f) / 2.0f));
            name->setPosition(SGPoint(60.0f, descH + 5.0f));
            description->setPosition(SGPoint(60.0f, 2.0f));
            row->addChild(icon);
            row->addChild(name);
            row->addChild(description);
            // Short rows are raised to 60: two texts of 20 would otherwise give only 45.
            row->setContentSize(SGSize(490.0f, std::max(nameH + descH + 5.0f, 60.0f)));
            // The column follows the index in the list, so a skipped entry still uses up its turn.
            layout->addNode(row, static_cast<int>(i % 2) + 1);
        }
    }

    const int h = layout->getTotalHeight();
    // The layout's top stays 20 below the frame's: a height of 100 gives 140 in a frame of 160, a
    // height of 300 gives 320 in one of 340.
    layout->setPosition(SGPoint(16.0f, static_cast<float>(std::max(h + 20, 140))));
    frame->addChild(layout, 5);
    frame->setContentSize(SGSize(1080.0f, static_cast<float>(std::max(h + 40, 160))));
    // The ship's picture belongs to the player's view only. It hangs by its top right corner,
    // mirrored and at half size, 20 in from the right edge; a picture that cannot be loaded is
    // left out.
    if (side == -1 && subject->getShipType() != nullptr) {
        sg::SGSprite* picture = sg::SGSprite::create(subject->getShipType()->getImagePath().c_str());
        if (picture != nullptr) {
            picture->setAnchorPoint(SGPoint(1.0f, 1.0f));
            picture->setFlipX(true);
            picture->setScale(0.5f);
            picture->setPosition(SGPoint(1060.0f, static_cast<float>(h - 10)));
            frame->addChild(picture, 5);
        }
    }
    frame->setPosition(SGPoint(0.0f, 0.0f));
    // Because the frame is new on each show, an anchor set on the box before it is shown takes
    // effect here.
    frame->setAnchorPoint(getAnchorPoint());
    frame->setTag(1);
    addChild(frame);
}
