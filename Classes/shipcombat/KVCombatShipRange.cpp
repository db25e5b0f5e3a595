// The turn's movement: closing, withdrawing, escaping and boarding through
// contests of the two crews, with the arrows and notices that tell of them.
#include "shipcombat/KVCombatShip.h"

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatRatio.h"
#include "combat/KVShipCombatRules.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Talents.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRandom.h"
#include "rules/KVKindIcons.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/SGShake.h"

namespace {

// The two kinds rollShipContest accepts; it answers false to other values without rolling.
constexpr int kMovementContest = 1;
constexpr int kBoardingContest = 2;
constexpr int kRangeArrowSound = 26;

// Draws 1 to 100 and compares strictly, so a value of 30 passes on 1 to 29. A value of 1 can't
// pass, and one above 100 can't fail.
bool percentDrawBelow(int value) { return nextRandomValue() % 100 + 1 < value; }

// Gives an empty name for a missing ship or one without a game ship, so the log lines can be built
// without checks of their own.
std::string shipName(KVMapShipSprite* ship)
{
    return ship != nullptr && ship->getGameShip() != nullptr ? ship->getGameShip()->getDisplayName() : "";
}


}  // namespace

namespace {

// What a contest reads of one ship. A ship's pilot, navigation and
// electronics are its crew's own skill plus the components' rating, unless
// crew and jobs together fall short of the rating: then they are all it has.
struct ContestSide {
    int pilot = 0;
    int navigation = 0;
    int electronics = 0;
    int tactics = 0;
    int command = 0;
    int speed = 0;
    int agile = 0;
    int boardingBonus = 0;
    int moveBonus = 0;
    int escapeBonus = 0;
    // Negative closes the range, 1 or more withdraws, and 0 is no move. It picks the dice at long
    // range and the wording of the log.
    int moveOrder = 0;
    // Tells rollShipContest which of the two scores is the enemy's and has to be scaled by the
    // difficulty.
    bool playerShip = false;
};

// With crew 4 and rating 10, jobs of 3 give 7, since the sum falls short of the rating. Jobs of 6
// reach it and give 4 + 10 = 14, so the result jumps at that point.
int effectiveSkill(int crew, int jobs, int rating) { return crew + jobs < rating ? crew + jobs : crew + rating; }

// Gathers a ship's numbers once, before any dice are thrown. A missing skill model, summary,
// engine or effect total leaves its values at 0 rather than stopping the contest; the ship itself
// must not be null.
ContestSide contestSideOf(KVMapShipSprite* ship)
{
    ContestSide side;
    KVEShipComponentModel* summary = ship->getShipSummary();
    KVEJobModel* jobs = ship->getCrewJobSkills();
    KVEJobModel* crew = ship->getBonusJobSkills();
    // Both helpers take a pointer to a getter, so the null check is written once for all skills
    // read through them.
    auto skill = [](KVEJobModel* model, int (KVEJobModel::*get)() const) { return model != nullptr ? (model->*get)() : 0; };
    auto rating = [summary](int (KVEShipComponentModel::*get)() const) { return summary != nullptr ? (summary->*get)() : 0; };
    side.pilot = effectiveSkill(skill(crew, &KVEJobModel::getSkPilot), skill(jobs, &KVEJobModel::getSkPilot),
                                rating(&KVEShipComponentModel::getSkPilot));
    side.navigation =
        effectiveSkill(skill(crew, &KVEJobModel::getSkNavigation), skill(jobs, &KVEJobModel::getSkNavigation),
                       rating(&KVEShipComponentModel::getSkNavigation));
    side.electronics =
        effectiveSkill(skill(crew, &KVEJobModel::getSkElectronics), skill(jobs, &KVEJobModel::getSkElectronics),
                       rating(&KVEShipComponentModel::getSkElectronics));
    // Tactics and command are plain sums: no component rating enters them, unlike the three skills
    // above.
    side.tactics = skill(crew, &KVEJobModel::getSkTactics) + skill(jobs, &KVEJobModel::getSkTactics);
    side.command = skill(crew, &KVEJobModel::getSkCommand) + skill(jobs, &KVEJobModel::getSkCommand);
    if (KVEShipEngineModel* engine = ship->getEngine()) {
        side.speed = engine->getShipSpeed();
        side.agile = engine->getShipAgile();
    }
    if (KVEShipEffectModel* effects = ship->getEffectTotals()) {
        side.boardingBonus = effects->getBoardingBonus();
        side.moveBonus = effects->getMoveBonus();
        side.escapeBonus = effects->getEscapeBonus();
    }
    side.moveOrder = ship->combatTurn().orders.moveOrder;
    // The side is judged by the game ship's owner, so a sprite without a game ship counts as the
    // enemy's.
    side.playerShip = ship->getGameShip() != nullptr && ship->getGameShip()->getShipPlayerId() == KVCombatShip::kPlayerSide;
    return side;
}

// Scales both pools and adds their successes. Each pool is cut to a whole number on its own: at
// 1.5, pools of 25 and 15 become 37 and 22 dice.
int rollContestPools(int strong, int standard, float multiplier)
{
    const int strongPool = static_cast<int>(static_cast<float>(strong) * multiplier);
    const int standardPool = static_cast<int>(static_cast<float>(standard) * multiplier);
    // Thrown in a statement of its own because C++ doesn't fix the order in which the two sides of
    // a plus are evaluated. The strong dice thus draw first on every platform.
    const int successes = countStrongDiceSuccesses(strongPool);
    return successes + countStandardDiceSuccesses(standardPool);
}

}  // namespace

// Rolls one contest in which the first ship acts and the second resists. It writes the result to
// the combat log and returns whether the first ship won. Null ships give false without a roll or a
// log line.
bool KVCombatShip::rollShipContest(KVMapShipSprite* first, KVMapShipSprite* second, int kind)
{
    if ((kind != kMovementContest && kind != kBoardingContest) || first == nullptr || second == nullptr) {
        return false;
    }
    KVEGameCombatPendingModel* pending = pendingCombat();
    // The pending combat holds the range reached so far in the turn, which resolveMovement updates
    // before each movement roll. The range at the turn's start is the fallback.
    const int range = pending != nullptr ? pending->getCombatRange() : movementContestValue;
    const bool far = range > 3;
    const ContestSide mover = contestSideOf(first);
    const ContestSide opponent = contestSideOf(second);
    // Above range 3 speed and navigation count; at 3 and below it is agility and piloting. Both
    // ships are measured by the same pair.
    auto engine = [far](const ContestSide& side) { return far ? side.speed : side.agile; };
    auto helm = [far](const ContestSide& side) { return far ? side.navigation : side.pilot; };
    // The bonus is a percentage from comparing the two engines, so 20 gives a multiplier of 1.2.
    // It goes to the acting ship's pools alone; the opponent rolls at 1.0.
    const int bonus = combatRatioBonus(engine(mover), engine(opponent), range);
    const float multiplier = 1.0f + static_cast<float>(bonus) / 100.0f;

    int moverEffect = 0;
    int opponentEffect = 0;
    int moverStandard = 0;
    int opponentStandard = 0;
    if (kind == kBoardingContest) {
        moverEffect = mover.boardingBonus + (range == 1 || range == 4 || range == 5 ? mover.moveBonus : 0);
        // The defender gets half its boarding bonus, cut to a whole number, so 5 counts as 2.
        opponentEffect = opponent.boardingBonus / 2;
        // Each skill is divided before the sum and loses its own remainder: command 5 and tactics
        // 5 give 1 + 1 = 2, not 3.
        moverStandard = mover.command / 3 + mover.tactics / 3;
        opponentStandard = opponent.command / 3 + opponent.tactics / 3;
    } else {
        bool electronicsContest = false;
        moverEffect = mover.moveBonus;
        opponentEffect = opponent.moveBonus;
        if (range == 1) {
            moverEffect += mover.boardingBonus;
        } else if (range == 4 || range == 5) {
            // A withdrawal from range 4 or 5 turns on electronics and command for both ships. A
            // ship that closes from there keeps tactics and electronics and gets no escape bonus.
            if (mover.moveOrder >= 1) {
                moverEffect += mover.escapeBonus;
                electronicsContest = true;
            }
            if (range == 5 && opponent.escapeBonus > 0) {
                opponentEffect += opponent.escapeBonus;
            }
        }
        // Copies the flag when it is created, so it has to stay below the branches that set it.
        auto standardOf = [electronicsContest](const ContestSide& side) {
            return electronicsContest ? side.electronics + side.command : side.tactics + side.electronics;
        };
        moverStandard = standardOf(mover);
        opponentStandard = standardOf(opponent);
    }
    // The acting ship rolls first. Swapping these two lines would hand each ship the other's
    // random draws.
    int moverScore = rollContestPools(helm(mover) + engine(mover) + moverEffect, moverStandard, multiplier);
    int opponentScore = rollContestPools(helm(opponent) + engine(opponent) + opponentEffect, opponentStandard, 1.0f);
    // The difficulty weighs the enemy's side, whichever ship moves.
    const double scale = getGameData() != nullptr ? getGameData()->getCombatScale() : 1.0;
    // A reference to whichever score belongs to the enemy, so the scaling changes that score in
    // place. It works on the rolled successes, not on the dice: 7 at a scale of 1.5 becomes 10.
    int& enemyScore = mover.playerShip ? opponentScore : moverScore;
    enemyScore = static_cast<int>(static_cast<double>(enemyScore) * scale);
    // A tie goes to the ship that acts, and the comparison uses the scaled score.
    const bool won = moverScore >= opponentScore;
    const std::string score = " (" + std::to_string(moverScore) + " vs " + std::to_string(opponentScore) + ")";
    if (kind == kBoardingContest) {
        appendCombatLog(" => " + shipName(first) + "'s assault squad " + (won ? "successfully boarded" : "failed to board") +
                        " the " + shipName(second) + score);
        return won;
    }
    std::string verb;
    if (mover.moveOrder >= 1) {
        // This is the range at the start of the turn, not the one reached since. A withdrawal is
        // worded as an escape just when the turn began at range 5.
        if (movementContestValue == 5) {
            verb = won ? "escaped the" : "failed to escape the";
        } else {
            verb = won ? "retreated from the" : "failed to retreat from the";
        }
    } else {
        verb = won ? "closed range on the" : "failed to close range on the";
    }
    appendCombatLog(" >> " + shipName(first) + " " + verb + " " + shipName(second) + score);
    return won;
}

// Slides an arrow from the ship to show how its order went. Direction 1 is closing, -1 withdrawing
// and 2 boarding. The sound plays first, so it is heard even when the frame or the batch can't be
// found and no arrow appears.
void KVCombatShip::showRangeArrow(KVMapShipSprite* ship, int direction, bool success, bool delayed)
{
    playSoundEffect(kRangeArrowSound, false);
    const std::string frame = std::string(direction == 2 ? "ui_combat_arrow_boarding_" : "ui_combat_arrow_") +
                              (success ? "success" : "fail") + ".png";
    sg::SGSprite* arrow = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    if (arrow == nullptr || backdropBatch == nullptr) {
        return;
    }
    const bool enemy = ship != playerShipSprite;
    arrow->setPosition(shipAnchorPoint(ship));
    arrow->setScale(2.0f * layoutScaleWide);
    arrow->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    arrow->setOpacity(0);
    // Mirrors the arrow when it will travel left: an enemy that closes or boards, or the player's
    // ship withdrawing. The condition has to agree with the sign of slide below.
    arrow->setFlipX((enemy && direction > 0) || (!enemy && direction < 0));
    backdropBatch->addChild(arrow, 10);
    float slide = enemy ? -1.0f : 1.0f;
    if (direction < 0) {
        slide = -slide;
    }
    if (direction == 2) {
        slide *= 1.5f;
    }
    // For a battle area 1000 wide at scale 1, success moves the arrow 400 and failure 200.
    // Boarding stretches that to 600 and 300, and a negative slide sends it left.
    const float distance = (success ? 0.4f : 0.2f) * battleAreaWidth * layoutScaleWide * slide;
    std::vector<sg::SGFiniteTimeAction*> steps;
    // Holds the boarding arrow back behind the same ship's movement arrow. It starts at opacity 0,
    // so it can't be seen while it waits.
    if (delayed) {
        steps.push_back(sg::SGDelayTime::create(0.85f));
    }
    steps.push_back(sg::SGFadeIn::create(0.25f));
    steps.push_back(sg::SGMoveBy::create(success ? 1.0f : 0.5f, sg::SGPoint(distance, 0.0f)));
    // A failed arrow travels for 0.5 and shakes for 0.5, which matches the 1.0 of a successful
    // one, so both kinds last equally long.
    if (!success) {
        steps.push_back(SGShake::create(0.5f, 1.2f, 1.2f));
    }
    steps.push_back(sg::SGFadeOut::create(0.5f));
    steps.push_back(sg::SGRemoveSelf::create());
    // Builds the chain from the back, as each sequence joins two actions. The test lowers i before
    // the body runs, so the loop starts at the last step but one and ends after index 0 without
    // wrapping. The removal stays last, once the arrow has faded.
    sg::SGFiniteTimeAction* sequence = steps.back();
    for (size_t i = steps.size() - 1; i-- > 0;) {
        sequence = sg::SGSequence::createWithTwoActions(steps[i], sequence);
    }
    arrow->runAction(sequence);
}

// Settles both ships' movement for the turn: talents first, then the range contests, then the
// notices, and boarding last. The order matters, since the talents feed the range rules and the
// notices compare the final range with the starting one. Without both ships and a pending combat
// it does nothing.
void KVCombatShip::resolveMovement(CombatShipStep&)
{
    KVMapShipSprite* p = playerShipSprite;
    KVMapShipSprite* e = enemyShipSprite;
    KVEGameCombatPendingModel* pending = pendingCombat();
    CCGGameDb* db = getGameDb();
    if (p == nullptr || e == nullptr || pending == nullptr) {
        return;
    }
    const int r0 = pending->getCombatRange();
    // Kept apart from the pending range, which the contests overwrite, so the log can still tell
    // an escape from a retreat.
    movementContestValue = r0;
    KVShipCombatTurn& pt = p->combatTurn();
    KVShipCombatTurn& et = e->combatTurn();

    // Closing talents add to the distance closed.
    int closing = 0;
    // A second step of closing, drawn on the member's quickness plus 10: quickness 20 passes on 1
    // to 29. If the crew member isn't found, it fails without a draw.
    auto quickDraw = [](KVMapShipSprite* ship, KVETalentModel* talent) {
        KVEGameCharacterModel* member = ship->getCrewMember(talent->getGameCharacterId());
        return member != nullptr && percentDrawBelow(member->getAttQuickness() + 10);
    };
    if (KVETalentModel* talent = et.getTurnTalent(); talent != nullptr && talent->getTalentType() == 44) {
        closing = 1;
        if (quickDraw(e, talent)) {
            closing = 2;
        }
    }
    if (KVETalentModel* talent = pt.getTurnTalent(); talent != nullptr && talent->getTalentType() == 44) {
        // The two ships' talents share a cap of 2. If both use one the total is already 2, but the
        // player's quickness is still drawn.
        closing = std::min(closing + 1, 2);
        if (quickDraw(p, talent)) {
            closing = std::min(closing + 1, 2);
        }
    }
    // Boarding talents, the enemy's first.
    bool pBoarded = false;
    bool eBoarded = false;
    const int gameTurn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    for (KVMapShipSprite* ship : {e, p}) {
        KVETalentModel* talent = ship->combatTurn().getTurnTalent();
        if (talent == nullptr || talent->getResultType() != 27) {
            continue;
        }
        // Set before the contest and whatever its result, so the boarding stage below also runs
        // for a talent that failed.
        ship->combatTurn().boardingByTalent = true;
        showFloatingNotice(ship, 0, talent->getPngPath() + "_normal.png", talent->getTalentName() + " Talent");
        if (db != nullptr) {
            gamedb::updateGameTalentUsedTurn(*db, gameTurn, talent->getGameTalentId());
        }
        if (rollShipContest(ship, ship == p ? e : p, kBoardingContest)) {
            (ship == p ? pBoarded : eBoarded) = true;
        }
    }
    // A boarding that had already succeeded before this step counts as won and is routed through
    // the same stage as the talents.
    if (pt.boardingSucceeded) {
        pBoarded = true;
        pt.boardingByTalent = true;
    }
    if (et.boardingSucceeded) {
        eBoarded = true;
        et.boardingByTalent = true;
    }

    KVRangeTurn turn;
    turn.startRange = r0;
    turn.hostility = pending->getHostilityIndex();
    turn.playerMove = pt.orders.moveOrder;
    turn.enemyMove = et.orders.moveOrder;
    turn.closingBonus = closing;
    turn.playerBoarded = pBoarded;
    turn.enemyBoarded = eBoarded;
    // A contest is fought at the range the turn's movement has reached, so
    // the enemy's answer to a closing that worked rolls at the new range.
    const KVRangeOutcome outcome = resolveRangeTurn(turn, [this, p, e, pending](bool playerFirst, int range) {
        pending->setCombatRange(range);
        return playerFirst ? rollShipContest(p, e, kMovementContest) : rollShipContest(e, p, kMovementContest);
    });
    // Replaces the range left by the last contest with the one the rules settled on.
    pending->setCombatRange(outcome.range);
    pending->setHostilityIndex(outcome.hostility);
    const int pm = turn.playerMove;
    const int em = turn.enemyMove;
    // A draw is passed on as a queued step that carries its reason. The lines about a prevented
    // escape are for a turn begun at range 5 without such a reason.
    if (outcome.drawReason != 0) {
        CombatShipStep draw;
        draw.type = DRAW_NOTICE;
        draw.firstValue = outcome.drawReason;
        draw.key = 0;
        stepQueue.push(std::move(draw));
    } else if (r0 == 5) {
        if (pm > 0) {
            appendCombatLog(" >> " + shipName(p) + " attempted to flee but " + shipName(e) +
                            " aggressively prevented the escape.");
        }
        if (em > 0) {
            appendCombatLog(" >> " + shipName(e) + " attempted to flee but " + shipName(p) +
                            " aggressively prevented the escape.");
        }
    }
    const int range = outcome.range;
    if (range < r0) {
        showHeadline("Ships Closing Range!");
        appendCombatLog("* Ships closed to range " + std::to_string(range));
        if (db != nullptr) {
            gamedb::updateGameCombatPending(*db, pending);
        }
    } else if (range > r0) {
        showHeadline("Ships Withdrawing to Range!");
        appendCombatLog("* Ships withdrew to range " + std::to_string(range));
    }
    // Holds bare pointers, which stay valid after the lambda returns because they all point to
    // string literals.
    struct Feedback {
        const char* text;
        const char* icon;
    };
    // Success is read from the net change of range, not from the ship's own contest. If one ship
    // closes from 3 to 2 and the other wins its way back to 3, both are told they failed. The
    // order must not be 0, as anything not negative is worded as a withdrawal.
    auto feedback = [r0, range](int order, bool enemy) -> std::pair<Feedback, bool> {
        if (order < 0) {
            const bool ok = range < r0;
            return {ok ? Feedback{enemy ? "Enemy closing range!" : "Closing range, captain!",
                                  "talent_movelarge_advance_pressed.png"}
                       : Feedback{enemy ? "Enemy failed to close range!" : "Failed to close range, captain!",
                                  "talent_movelarge_advance_normal.png"},
                    ok};
        }
        const bool ok = range > r0;
        if (r0 == 5) {
            return {ok ? Feedback{enemy ? "Enemy has fled!" : "We have escaped, captain!",
                                  "talent_movelarge_escape_pressed.png"}
                       : Feedback{enemy ? "Enemy failed to escape!" : "Failed to flee, captain!",
                                  "talent_movelarge_escape_normal.png"},
                    ok};
        }
        return {ok ? Feedback{enemy ? "Enemy retreating to range!" : "Retreating to range, captain!",
                              "talent_movelarge_retreat_pressed.png"}
                   : Feedback{enemy ? "Enemy failed to retreat!" : "Failed to retreat, captain!",
                              "talent_movelarge_retreat_normal.png"},
                ok};
    };
    if (pm != 0) {
        const auto [shown, ok] = feedback(pm, false);
        showFloatingNotice(p, 0, shown.icon, shown.text);
        // Orders and arrows have opposite signs: a closing order is negative, while a closing
        // arrow is 1.
        showRangeArrow(p, pm < 0 ? 1 : -1, ok, false);
    }
    if (em != 0) {
        const auto [shown, ok] = feedback(em, true);
        showFloatingNotice(e, 1, shown.icon, shown.text);
        showRangeArrow(e, em < 0 ? 1 : -1, ok, false);
    }
    // Only one side boards in a turn, the player's first.
    auto board = [this](KVMapShipSprite* ship, KVMapShipSprite* other, bool already, bool enemy, bool hadFeedback) {
        showFloatingNotice(ship, enemy ? 1 : 0, "talent_movelarge_boarding_pressed.png",
                           enemy ? "Enemy Boarding Party!" : "Preparing to Board, Captain!");
        // A boarding won earlier, by talent or otherwise, skips the roll, since the right side of
        // the or isn't evaluated.
        const bool success = already || rollShipContest(ship, other, kBoardingContest);
        showRangeArrow(ship, 2, success, hadFeedback);
        if (success) {
            // Success just queues a step that names the boarder and its target; nothing of the
            // boarding itself is settled here.
            CombatShipStep boarding;
            boarding.type = BOARDING_SUCCESS;
            boarding.actingShip = ship;
            boarding.otherShip = other;
            boarding.key = 0;
            stepQueue.push(std::move(boarding));
        }
    };
    // An attempt by the player takes the turn's boarding even if it fails, because the enemy's
    // branch is an else.
    if (pt.orders.boardingAttempted != 0 || pt.boardingByTalent) {
        board(p, e, pBoarded, false, pm != 0);
    } else if (et.orders.boardingAttempted != 0 || et.boardingByTalent) {
        board(e, p, eBoarded, true, em != 0);
    }
    // Stores the final range and hostility for every outcome, including a withdrawal or an
    // unchanged range.
    if (db != nullptr) {
        gamedb::updateGameCombatPending(*db, pending);
    }
    // Long enough for the slowest arrow: 0.85 of delay, 0.25 to fade in, 1.0 of movement and 0.5
    // to fade out make 2.6.
    pauseSteps(3.0f, false);
}
