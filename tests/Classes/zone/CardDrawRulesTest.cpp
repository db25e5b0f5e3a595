/*
 * Checks the rules of a card draw as plain functions: where cards and panels go, how a card looks
 * and is timed, the dice and messages of a skill test, the line for lost standing, which hand
 * position is drawn, and the records that keep cards and counts. Most tests walk a table of cases
 * and name the case on failure. Where chance is involved they set the shared random state first,
 * so results repeat and depend on the exact order of the rolls. Hand positions count from 1, while
 * the array of card ids behind them counts from 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cards/KVCardLayout.h"
#include "cards/KVSkillSave.h"
#include "cards/KVStandingLoss.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "rules/KVRandom.h"
#include "cards/KVCardDraw.h"

namespace {

// The five cards and the panels fitted to several windows.
TEST(CardLayoutTest, CardsAndPanelsFitTheWindow)
{
    // Five cards of 248 plus 12 points each need 1300 points of width, and a full card of 401
    // needs a height of 835, which is 434 more. At 1300 x 700 the card is therefore 700 - 434 =
    // 266 tall. The row margin is half the spare width: (1920 - 1300) / 2 = 310. A panel is half
    // the window less 50 and less the left inset, 960 - 50 - 60 = 850, and the right one starts 94
    // points after the left one ends, at 60 + 850 + 94 = 1004.
    struct Case {
        const char* name;
        int width, height;
        float scale;
        int rowMargin;
        float panelWidth, panelHeight, leftX, rightX;
    } cases[] = {
        {"wide and tall: full size, spare height to the panels", 1920, 1080, 1.0f, 310, 850, 475, 60, 1004},
        {"exactly 1300 x 835: full size", 1300, 835, 1.0f, 0, 600, 230, 0, 694},
        {"low: shrunk by the height though the width fits", 1300, 700, 266.0f / 401, 0, 600, 230, 0, 694},
        {"narrow and tall: shrunk by the width", 1024, 1000, 193.0f / 248, 0, 462, 484, 0, 556},
        {"low and narrow: the smaller of the two", 1280, 720, 286.0f / 401, 0, 590, 230, 0, 684},
        {"margin 130: the left inset stops at 60", 1560, 900, 1.0f, 130, 670, 295, 60, 824},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVCardLayout l = computeCardLayout(c.width, c.height);
        EXPECT_NEAR(l.cardScale, c.scale, 1e-5);
        EXPECT_NEAR(l.cardSize.x, 248 * c.scale, 1e-3);
        EXPECT_NEAR(l.cardSize.y, 401 * c.scale, 1e-3);
        EXPECT_EQ(l.cardRowMargin, c.rowMargin);
        EXPECT_FLOAT_EQ(l.panelSize.x, c.panelWidth);
        EXPECT_FLOAT_EQ(l.panelSize.y, c.panelHeight);
        EXPECT_FLOAT_EQ(l.leftPanelOrigin.x, c.leftX);
        EXPECT_FLOAT_EQ(l.leftPanelOrigin.y, 76);
        EXPECT_FLOAT_EQ(l.rightPanelOrigin.x, c.rightX);
        EXPECT_FLOAT_EQ(l.rightPanelOrigin.y, 76);
        // The row hangs 110 points below the top, 12 points between cards,
        // and never runs past the window's right edge.
        for (int i = 0; i < 5; ++i) {
            // The vertical axis points up, so the centre plus half the card's height is the card's
            // top edge.
            const sg::SGPoint p = cardCentre(l, c.height, i);
            EXPECT_NEAR(p.x, (l.cardSize.x + 12) * i + c.rowMargin + l.cardSize.x / 2, 1e-3);
            EXPECT_NEAR(p.y + l.cardSize.y / 2, c.height - 110, 1e-3);
        }
        // The last card has no gap to its right: at 1024 wide its edge is 4 * (193 + 12) + 193 =
        // 1013. The small allowance covers float rounding.
        EXPECT_LE(cardCentre(l, c.height, 4).x + l.cardSize.x / 2, static_cast<float>(c.width) + 1e-3);
    }
}

TEST(CardLayoutTest, FacesBadgesAndValues)
{
    // The size of the number picks the face, gold from 5 up in either direction, and its sign
    // picks badge and marker. Zero goes with the negative numbers for both pictures, yet its text
    // carries no sign.
    struct Case {
        int number;
        const char* face;
        const char* badge;
        const char* marker;
        const char* text;
    } cases[] = {
        {5, "ui_explorer_card_gold.png", "ui_explorer_card_reward.png", "ui_explorer_card_result_good.png", "+5"},
        {-5, "ui_explorer_card_gold.png", "ui_explorer_card_risk.png", "ui_explorer_card_result_bad.png", "-5"},
        {4, "ui_explorer_card_standard.png", "ui_explorer_card_reward.png", "ui_explorer_card_result_good.png", "+4"},
        {-4, "ui_explorer_card_standard.png", "ui_explorer_card_risk.png", "ui_explorer_card_result_bad.png", "-4"},
        {0, "ui_explorer_card_standard.png", "ui_explorer_card_risk.png", "ui_explorer_card_result_bad.png", "0"},
        {8, "ui_explorer_card_gold.png", "ui_explorer_card_reward.png", "ui_explorer_card_result_good.png", "+8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_STREQ(cardFaceFrame(c.number), c.face);
        EXPECT_STREQ(cardBadgeFrame(c.number), c.badge);
        EXPECT_STREQ(cardMarkerFrame(c.number), c.marker);
        EXPECT_EQ(cardValueText(c.number), c.text);
    }
    // Position 3 starts turning 0.24 s after it is drawn, 0.08 s at double
    // card speed.
    EXPECT_FLOAT_EQ(cardFlipTiming(2, false).delay, 0.24f);
    EXPECT_FLOAT_EQ(cardFlipTiming(2, false).duration, 0.2f);
    // The option shortens the two times by different factors, the delay from 0.24 to 0.08 and the
    // turn from 0.2 to 0.08, so one common divisor cannot replace them.
    EXPECT_FLOAT_EQ(cardFlipTiming(2, true).delay, 0.08f);
    EXPECT_FLOAT_EQ(cardFlipTiming(2, true).duration, 0.08f);
}

// A result line's row takes its text's height plus 12 or its icon as shown,
// an icon taller than 50 points shown 50 tall: the row holds what it shows.
TEST(CardLayoutTest, AResultRowFitsItsTextAndItsShownIcon)
{
    // The row is the larger of text plus 12 and the icon's height times its shown scale. An icon
    // of 100 at 0.8 would show 80 tall, so its scale becomes 50 / 100 = 0.5. Fractions are cut,
    // not rounded: 20.6 + 12 gives 32 and 45.9 gives 45, so the row is 45. An icon of height 0
    // keeps its scale, as there is nothing to divide by.
    struct Case {
        const char* name;
        float text, icon, scale;
        float shownScale;
        int row;
    } cases[] = {
        {"an icon 100 tall is halved; the row is 50, not 100", 20, 100, 1.0f, 0.5f, 50},
        {"a small icon keeps its scale; the text decides", 20, 30, 1.0f, 1.0f, 32},
        {"an icon already shrunk below 50 stays as it is", 20, 80, 0.5f, 0.5f, 40},
        {"an icon shown taller than 50 is brought to 50", 10, 100, 0.8f, 0.5f, 50},
        {"halves are dropped on each side", 20.6f, 45.9f, 1.0f, 1.0f, 45},
        {"no icon: the text plus 12", 18, 0, 1.0f, 1.0f, 30},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(resultIconScale(c.icon, c.scale), c.shownScale) << c.name;
        EXPECT_EQ(resultRowHeight(c.text, c.icon, c.scale), c.row) << c.name;
    }
}

// The dice pools of a skill test, by skill, ship, crew, captain and game.
// The result display's seconds, normal and with the card-speed option: the
// first fading card, the drawn card's move and sound, and when the
// after-result step runs for a number of result lines.
TEST(CardLayoutTest, ResultTimingsFollowTheCardSpeed)
{
    struct Case {
        bool fast;
        float firstFade;
        float cardStart;
        float move;
        float afterFourLines;
    };
    const Case cases[] = {{false, 0.75f, 3.35f, 0.35f, 3.9f + 4 * 0.25f}, {true, 0.15f, 0.65f, 0.17f, 0.85f + 4 * 0.1f}};
    for (const Case& c : cases) {
        const KVCardResultTiming t = cardResultTiming(c.fast);
        EXPECT_FLOAT_EQ(t.fadeStep, c.firstFade) << c.fast;
        EXPECT_FLOAT_EQ(t.cardStart, c.cardStart);
        EXPECT_FLOAT_EQ(t.move, c.move);
        // Base and line step are checked as one sum, the moment after four lines: 3.9 + 1.0 = 4.9
        // seconds, or 0.85 + 0.4 = 1.25 with the option.
        EXPECT_FLOAT_EQ(t.afterBase + 4 * t.lineStep, c.afterFourLines);
        // The frame and the first line come after the drawn card has moved.
        EXPECT_LT(t.cardStart, t.resultStart + t.move);
    }
}

TEST(SkillSaveTest, PoolsOfTheCrewAndTheOpposition)
{
    // The inputs are positional, so their order matters. The fourth and fifth numbers add up to
    // our strong dice, 9 + 2 = 11; for skill 12 a third number above 0 takes the fourth's place, 4
    // + 2 = 6, while skill 17 ignores it. Our standard dice are half the sixth number with the
    // remainder dropped: 9 gives 4 and 1 gives 0. At threat 1 the opposition has the region level
    // as strong dice, 2, and threat plus extra as standard dice, 1 + 8 = 9.
    struct Case {
        const char* name;
        KVSkillSaveInput in;
        KVSkillSavePools pools;
    } cases[] = {
        {"navigation: the components replace the crew", {12, 4, 4, 9, 2, 10, 1, 0, 0}, {6, 5, 0, 1}},
        {"navigation without components: the crew", {12, 4, 0, 9, 2, 10, 1, 0, 0}, {11, 5, 0, 1}},
        {"explore: components never count", {17, 4, 7, 3, 1, 9, 1, 0, 0}, {4, 4, 0, 1}},
        {"early game: threat 1, region level and extra", {15, 5, 0, 6, 0, 12, 1, 2, 8}, {6, 6, 2, 9}},
        {"late game: threat 9", {6, 2, 0, 5, 0, 14, 9, 3, 0}, {5, 7, 7, 9}},
        {"an attribute of 1 gives no standard dice", {16, 5, 0, 2, 0, 1, 1, 0, 0}, {2, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVSkillSavePools p = skillSavePools(c.in);
        EXPECT_EQ(p.ourStrong, c.pools.ourStrong);
        EXPECT_EQ(p.ourStandard, c.pools.ourStandard);
        EXPECT_EQ(p.theirStrong, c.pools.theirStrong);
        EXPECT_EQ(p.theirStandard, c.pools.theirStandard);
    }
    // A count of 1 must read "Die" and any other here "Dice". The same skill and attribute ids as
    // in the table above turn into names in the lines that follow.
    EXPECT_EQ(skillSaveDiceLine({6, 5, 0, 1}),
              "[Skill Save] Rolled our Skill (6 Strong Dice) and 1/2 our Attribute (5 Standard Dice) versus "
              "opposition's 0 Strong and 1 Standard Die.");
    EXPECT_EQ(skillSavePassedLine(15, 5), "We successfully passed a Negotiate + Charisma test.");
    EXPECT_EQ(skillSaveFailedLine(6, 2), "We failed a Stealth + Quickness test.");
    EXPECT_EQ(skillSaveRescuedLine("Silver Tongue", 15, 5),
              "Silver Tongue Talent allows us to pass a Negotiate + Charisma test.");
}

TEST(SkillSaveTest, RescuingTalentsBySkill)
{
    // Covers every skill from 0 to 17. The action numbers follow no arithmetic (14 gives 7, 13
    // gives 8, 15 gives 24), so each pair has to be listed; 0 means that no talent rescues the
    // skill.
    const std::vector<std::pair<int, int>> rescues = {{8, 1},  {7, 2},  {11, 3}, {12, 4},  {5, 5},   {10, 6},
                                                      {14, 7}, {13, 8}, {16, 9}, {15, 24}, {6, 25},  {17, 26},
                                                      {1, 0},  {2, 0},  {3, 0},  {4, 0},   {9, 0},   {0, 0}};
    for (const auto& [skill, action] : rescues) {
        SCOPED_TRACE(skill);
        EXPECT_EQ(skillRescueActionType(skill), action);
    }
}

// With a fixed seed, nothing against nothing is a pass; a hopeless pool
// fails.
TEST(SkillSaveTest, DiceWithAFixedSeed)
{
    // The state is set again before each call, so that no result depends on how many dice the call
    // before it rolled.
    setRandomState(12345);
    EXPECT_TRUE(skillSaveSucceeds(0, 0, 0, 0));
    setRandomState(12345);
    EXPECT_FALSE(skillSaveSucceeds(0, 0, 40, 40));
    setRandomState(12345);
    EXPECT_TRUE(skillSaveSucceeds(40, 40, 0, 0));
}

TEST(StandingLossTest, OneLineForTheGradeLost)
{
    // The amount 5 is passed in every case, and withRep alone decides whether the line mentions
    // it. With neither a grade nor Rep lost the line is empty.
    struct Case {
        KVStandingStep step;
        bool withRep;
        const char* line;
    } cases[] = {
        {KVStandingStep::Rank, true, "We have lost 5 Rep and one Military Rank with Zeta."},
        {KVStandingStep::Rank, false, "We have lost one Military Rank with Zeta."},
        {KVStandingStep::Permit, true, "We have lost 5 Rep and one grade of our Trade Permit with Zeta."},
        {KVStandingStep::Permit, false, "We have lost one grade of our Trade Permit with Zeta."},
        {KVStandingStep::Edict, true, "We have lost 5 Rep and one grade of our Edict with Zeta."},
        {KVStandingStep::Edict, false, "We have lost one grade of our Edict with Zeta."},
        {KVStandingStep::None, true, "We have lost 5 Rep with Zeta."},
        {KVStandingStep::None, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(standingLossLine(c.step, c.withRep, 5, "Zeta"), c.line);
    }
    // These three ids are spared the loss; 3 stands for an ordinary one that is not.
    for (int exempt : {0, 50, 51}) {
        EXPECT_TRUE(standingLossExempt(exempt));
    }
    EXPECT_FALSE(standingLossExempt(3));
}

// Draw Card plays only cards still in the hand; an empty hand plays none.
TEST(CardDrawTest, TheDrawnPositionHoldsACard)
{
    // The expected positions count from 1, so the card at index 3 of the ids is position 4.
    // Position 0 is the answer for a hand with no cards, which a caller must not use as an index
    // into the ids.
    struct Case {
        const char* name;
        carddraw::HandIds ids;
        std::vector<int> possible;
    } cases[] = {
        {"full hand", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"position 3 emptied", {1, 2, 0, 4, 5}, {1, 2, 4, 5}},
        {"one card left", {0, 0, 0, 9, 0}, {4}},
        {"every position empty", {0, 0, 0, 0, 0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(77);
        // Six counters, so that positions 1 to 5 and the empty hand's 0 can index them directly.
        std::vector<int> seen(6, 0);
        for (int i = 0; i < 400; ++i) {
            const int position = carddraw::pickDrawPosition(c.ids, false, 0, 19);
            // Must stop the test, not just record a failure, because the next line uses the
            // position as an index.
            ASSERT_TRUE(std::find(c.possible.begin(), c.possible.end(), position) != c.possible.end()) << position;
            ++seen[static_cast<std::size_t>(position)];
        }
        for (int position : c.possible) {
            EXPECT_GT(seen[static_cast<std::size_t>(position)], 0) << position;
        }
    }
    // A waiting mission step takes the last mission card at its chance.
    setRandomState(5);
    // The mission card 19 lies at positions 1 and 3, and the last one, 3, has to be taken. A
    // chance of 101 is above every roll of 1 to 100, so all 200 draws pick it.
    const carddraw::HandIds withMission{19, 2, 19, 4, 5};
    int missionPicks = 0;
    for (int i = 0; i < 200; ++i) {
        missionPicks += carddraw::pickDrawPosition(withMission, true, 101, 19) == 3 ? 1 : 0;
    }
    EXPECT_EQ(missionPicks, 200);
}

// The draw itself: a first draw of 1..5, then (while a mission step waits)
// the mission roll, then draws of 1..5 again for as long as they land on an
// emptied position; the position follows the generator's draws one by one.
TEST(CardDrawTest, ThePositionIsTheFirstDrawThatHoldsACard)
{
    struct Case {
        const char* name;
        carddraw::HandIds ids;
        bool missionWaiting;
        int missionChance;
    } cases[] = {
        {"cards at 2 and 5", {0, 7, 0, 0, 9}, false, 0},
        {"one position emptied", {1, 2, 0, 4, 5}, false, 0},
        {"a failed mission roll keeps the first draw", {19, 0, 3, 0, 5}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            setRandomState(seed);
            // Works out the expected position with the same rolls in the same order as the rule. A
            // roll added, left out or moved would shift all those after it.
            int expected = rollDie(5);
            if (c.missionWaiting) {
                // The roll inside the check is also part of the sequence, so it may be made only
                // when a mission waits. A chance of 1 fails each time, since no roll is below 1.
                ASSERT_GE(rollDie(100), c.missionChance) << "the mission roll fails";
            }
            // Ends because every case has at least one card.
            while (c.ids[static_cast<std::size_t>(expected - 1)] == 0) {
                expected = rollDie(5);
            }
            const uint32_t after = getRandomState();
            setRandomState(seed);
            EXPECT_EQ(carddraw::pickDrawPosition(c.ids, c.missionWaiting, c.missionChance, 19), expected) << seed;
            // An equal state afterwards shows that the pick used exactly as many rolls as the
            // rule, which the position alone would not reveal.
            EXPECT_EQ(getRandomState(), after) << seed;
        }
    }
}

// The mission roll takes the mission card only below the chance: a roll
// equal to the chance keeps the first draw.
TEST(CardDrawTest, TheMissionCardTakesARollBelowTheChance)
{
    const carddraw::HandIds ids{19, 2, 3, 4, 5};
    int tried = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        setRandomState(seed);
        const int first = rollDie(5);
        const int roll = rollDie(100);
        // The mission card is at position 1 itself, so with a first draw of 1 both cases would
        // give the same answer and prove nothing.
        if (first == 1) {
            continue;
        }
        ++tried;
        struct Case {
            const char* name;
            int chance;
            int position;
        } cases[] = {
            {"roll equal to the chance", roll, first},
            {"roll one below the chance", roll + 1, 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            setRandomState(seed);
            EXPECT_EQ(carddraw::pickDrawPosition(ids, true, c.chance, 19), c.position);
        }
    }
    // Guards against too many seeds being skipped, which would let the test pass with little
    // checked.
    EXPECT_GT(tried, 10);
}

TEST(CardDrawTest, ARedrawEndsOnADeckOfOneCard)
{
    // When every draw repeats the card to avoid, the redraw has to give up after some tries and
    // return that card; otherwise it would loop for ever. More than one call shows that it did try
    // again.
    int calls = 0;
    EXPECT_EQ(carddraw::redrawDifferent(7, [&calls]() {
                  ++calls;
                  return 7;
              }),
              7);
    EXPECT_GT(calls, 1);
    // Both sevens are passed over and the first different card, 12, ends the redraw. A fourth draw
    // would read past the end of the list.
    std::vector<int> draws = {7, 7, 12};
    std::size_t next = 0;
    EXPECT_EQ(carddraw::redrawDifferent(7, [&]() { return draws[next++]; }), 12);
}

TEST(CardRecordTest, CardsAndRunningAmounts)
{
    // A new record starts with a running amount of 1, not 0, so adding 3 gives 4. Its hand slot of
    // -1 means that it is in no slot.
    KVEExplorerResultModel* fresh = KVEExplorerResultModel::create();
    EXPECT_EQ(fresh->getId(), 0);
    EXPECT_EQ(fresh->getHandSlot(), -1);
    EXPECT_EQ(fresh->getRunningAmount(), 1);
    fresh->addToAmount(3);
    EXPECT_EQ(fresh->getRunningAmount(), 4);

    KVEExplorerResultModel* card =
        KVEExplorerResultModel::createCard(5, 3, "Xeno!", "card_xeno.png", "Xeno Combat!", "", -6, "A pack", "icon");
    EXPECT_EQ(card->getId(), 5);
    EXPECT_EQ(card->getHandSlot(), 3);
    EXPECT_EQ(card->getNumber(), -6);
    EXPECT_EQ(card->getSubtitle(), "Xeno Combat!");
    EXPECT_EQ(card->getDescription(), "A pack");
    EXPECT_EQ(card->getAmount(), 0);
    EXPECT_EQ(card->getRunningAmount(), 1);

    // A reduction must leave at least 1. From 5, taking 4 leaves 1 and succeeds; taking 5 or 9
    // answers false, and the count is then 1, not the 5 it had before.
    struct Reduce {
        int by;
        int left;
        bool answer;
    } reductions[] = {{4, 1, true}, {5, 1, false}, {9, 1, false}};
    for (const Reduce& r : reductions) {
        // Set afresh for each case, since the call changes the count.
        card->setRunningCount(5);
        EXPECT_EQ(card->reduceCount(r.by), r.answer) << r.by;
        EXPECT_EQ(card->getRunningCount(), r.left) << r.by;
    }

    KVEGameExplorerPendingModel* hand = KVEGameExplorerPendingModel::create();
    for (int slot = 1; slot <= 5; ++slot) {
        hand->setSlotId(slot, 10 + slot);
    }
    // Slots run from 1 to 5. Writing to 0 or 6 must leave the five ids untouched, and reading
    // there gives -1.
    hand->setSlotId(6, 99);
    hand->setSlotId(0, 99);
    EXPECT_EQ(hand->getSlot3Id(), 13);
    EXPECT_EQ(hand->slotId(5), 15);
    EXPECT_EQ(hand->slotId(0), -1);
    EXPECT_EQ(hand->slotId(6), -1);
}

}  // namespace
