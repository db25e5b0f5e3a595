// The captain panel of the ship status and starport components screens: who
// commands the ship and the rules the career runs under.

#include <cmath>
#include <string>

#include "state/KVMapShipSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "panels/KVPanels.h"
#include "rules/KVDifficultyTexts.h"
#include "rules/KVMoneyTexts.h"
#include "panels/KVPanelNodes.h"
#include "rules/KVPanelText.h"
#include "panels/KVShipPanelLines.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayer.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// A scale as a whole per cent, truncated toward zero.
int captainPanelPercent(double value)
{
    // The cut is not a rounding: 1.25 gives 125, but a double 1.15 times 100 lies just under 115
    // and gives 114.
    return static_cast<int>(value * 100.0);
}

// The rules of a custom difficulty, built from the game's own settings.
std::string customDifficultyRules(KV2GameDataModel* game)
{
    // Stays empty for a defeat mode other than 0, 1 or 2; the finished text then begins with an
    // empty line.
    std::string deathRule;
    const int deathSave = game->getBaseDeathChance();
    switch (game->getDefeatMode()) {
    case 0:
        // The doubled percent sign prints as one, so a death save of 30 reads "(30% + Resilience
        // Attribute)".
        deathRule = panelText("Captain and Officers never die. Crew get a Death Save (%d%% + Resilience Attribute) "
                              "chance to survive a fatality",
                              deathSave);
        break;
    case 1:
        deathRule = panelText("Captain never dies. Officer and Crew get a Death Save (%d%% + Resilience Attribute) "
                              "chance to survive a fatality",
                              deathSave);
        break;
    case 2:
        deathRule = panelText("Captain can permanently die. All characters get a Death Save (%d%% + Resilience "
                              "Attribute) chance to survive a fatality",
                              deathSave);
        break;
    default: break;
    }
    // Both values are the part above 100 per cent, so a scale of 1.25 shows 25. Gold is cut to a
    // whole number before the 100 is taken off and experience after it, which shows only below 1:
    // a scale of 0.995 gives -1 for gold and 0 for experience.
    const std::string rewards =
        panelText("%d%% Bonus Profits + %d%% Bonus XP", captainPanelPercent(game->getGoldScale()) - 100,
                  static_cast<int>(game->getXpScale() * 100.0 - 100.0));
    // The first two numbers are full percentages, the two boosts are distances from 100. The
    // boosts lose their sign, so scales of 1.5 and 0.5 both read 50%.
    const std::string enemies = panelText(
        "Enemies at %d%% + Challenge %d%% \n%d%% Crew Combat Boost + %d%% Ship Combat Boost",
        captainPanelPercent(game->getLvlScale()), captainPanelPercent(game->getHostileIndex()),
        std::abs(static_cast<int>(game->getCrewCombatScale() * 100.0 - 100.0)),
        std::abs(static_cast<int>(game->getCombatScale() * 100.0 - 100.0)));
    return deathRule + "\n" + rewards + "\n" + enemies;
}

}  // namespace

// Each call adds a new background and a new set of lines and looks for no earlier ones, so the
// caller has to pass a parent that does not hold this panel yet. Unlike the armor panel it has no
// way to refresh.
void addCaptainPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship, KV2GameDataModel* game,
                                          KV2HoverLayer* hoverLayer, int /*hoverTag*/, std::string professionName)
{
    if (parent == nullptr || ship == nullptr || game == nullptr) {
        return;
    }
    auto* background = panelnodes::nineSlice("textarea_bg1.png", SGSize(220, 130));
    panelnodes::place(background, SGPoint(0, 1), SGPoint(0, 265));
    parent->addChild(background);

    // A ship without a captain is shown with level 0 and does not stop the panel.
    const int level = ship->getCaptain() != nullptr ? ship->getCaptain()->getLevel() : 0;
    const int difficulty = game->getDifficult();
    // Difficulty 0 is the custom one, whose rules are put together from the game's settings; the
    // others have fixed texts. Both keep the same order: death rule, bonuses, enemies.
    const std::string rules = difficulty != 0
                                  ? std::string(difficultyDeathRuleText(difficulty)) + "\n" +
                                        difficultyBonusText(difficulty) + "\n" + difficultyEnemyText(difficulty)
                                  : customDifficultyRules(game);

    KVELinearLayer* layout = KVELinearLayer::create();
    using shippanel::addLine;
    // The first text is the line on the panel itself; the braces hold the title and body of its
    // explanation, with the last two entries left empty.
    addLine(kit, layout, hoverLayer, panelText("Level %d %s", level, professionName.c_str()),
            {"Your Captain",
             panelText("This ship is commanded by a Level %d %s, a fully chartered Velmorran and legal holder of the "
                       "rights of 'Captain.'",
                       level, professionName.c_str()),
             "", ""});
    addLine(kit, layout, hoverLayer, panelText("%s Difficulty", difficultyName(difficulty)),
            {difficultyTagline(difficulty), rules, "", ""});
    addLine(kit, layout, hoverLayer, panelText("Date %s", formatGameDate(game->getTurn())),
            {"Stellar Date",
             "The stellar date is written as Year.Date. There are 52 weeks in a stellar year. Each week is 10 Game "
             "Turns.",
             "", ""});
    // The date above uses the raw turn number, while this line counts from kFirstTurn, so a career
    // still on its first turn shows "0 Turns".
    addLine(kit, layout, hoverLayer, panelText("%d Turns", game->getTurn() - KV2GameDataModel::kFirstTurn),
            {"Game Turn",
             "One turn is approximately 16 hours. A day is 1.4 Turns, a week is 10 Turns, and a year is 520 Turns.",
             "", ""});
    layout->setPosition(SGPoint(10, 270));
    parent->addChild(layout);
    // The size is fixed and does not follow the length of the lines, so a further line calls for a
    // new look at these numbers and at the background's height.
    parent->setContentSize(SGSize(235, 270));
}
