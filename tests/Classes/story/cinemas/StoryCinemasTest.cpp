#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "story/KVCinemaRegistry.h"
#include "story/cinemas/KVCinema10001.h"
#include "story/cinemas/KVCinema9000.h"
#include "story/cinemas/KVCinema9001.h"
#include "story/cinemas/KVNumberedCinema.h"
#include "story/cinemas/KVQuadrantDefence.h"
#include "story/cinemas/KVUprisingCinema.h"
#include "nodes/SGLayer.h"
#include "nodes/SGRGBAProtocol.h"
#include "story/KVStoryLineView.h"
#include "support/SGNameField.h"

namespace {

using storyscreen::StoryScreenTest;

// The shipped blocks that open each story cinema.
constexpr int kBlock2022 = 7823;
constexpr int kBlock6000 = 7838;
constexpr int kBlock8000 = 7839;
constexpr int kBlock9000 = 7840;
constexpr int kBlock9001 = 7841;
constexpr int kBlock10001 = 7842;
constexpr int kBlock4000 = 7824;
constexpr int kBlock4008 = 7825;
constexpr int kBlock5419 = 7835;
constexpr int kBlock5422 = 7836;
constexpr int kBlock5423 = 7837;
constexpr int kSpaceBar = 32;

// Each story cinema played as a player meets it: its block on the region map,
// through the block player, from a fixture save holding the states the scene
// reads; then paged to its end, and the rows it wrote read back.
class StoryCinemaTest : public StoryScreenTest {
protected:
    void SetUp() override
    {
        StoryScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        registerStoryCinemas();
        exec("DELETE FROM GameContact; DELETE FROM GameContactTrait; DELETE FROM GameBlockZone;"
             "DELETE FROM GameBlockPlanet; DELETE FROM GameBlockContact; DELETE FROM QuestState;"
             "DELETE FROM CaptainsLog; DELETE FROM SystemLog; DELETE FROM CharacterRank;");
    }

    void state(int type, int status = 1) { exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" +
                                                std::to_string(type) + ", " + std::to_string(status) + ");"); }
    int count(const std::string& table, const std::string& where)
    {
        return sql("SELECT COUNT(*) FROM " + table + " WHERE " + where + ";");
    }

    // Plays the block and waits until the cinema's scene has come in; the
    // cinema, or null when none opened.
    KVNumberedCinema* open(int blockId)
    {
        player = play(blockId);
        if (player == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        tick(0.3f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0
                   ? dynamic_cast<KVNumberedCinema*>(children->objectAtIndex(0))
                   : nullptr;
    }
    bool backAtPlayer()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 && children->objectAtIndex(0) == player;
    }
    // Clicks through the cinema until its scene has gone back to the player;
    // false when it never ends.
    bool pageToEnd()
    {
        for (int i = 0; i < 400; ++i) {
            if (backAtPlayer()) {
                return true;
            }
            clickAt(sg::SGPoint(640, 360));
            tick(0.2f);
        }
        return false;
    }
    // Opens the block's cinema and plays it to its end; the number of lines
    // its script queued.
    int playThrough(int blockId)
    {
        KVNumberedCinema* cinema = open(blockId);
        EXPECT_NE(cinema, nullptr) << "block " << blockId;
        if (cinema == nullptr) {
            return -1;
        }
        EXPECT_EQ(cinema->getBlockDelegate(), player) << "the player hands itself over";
        const int lines = static_cast<int>(cinema->getLineQueue()->count() + cinema->getTextHistory()->count());
        EXPECT_TRUE(pageToEnd());
        tick(1.0f);
        return lines;
    }

    KVBlockPlayer* player = nullptr;
};

struct CinemaCase {
    const char* name;
    int block;
    std::vector<std::pair<int, int>> states;
    int lines;
    std::vector<std::pair<std::string, int>> rows;  // (table WHERE ..., count)
};

TEST_F(StoryCinemaTest, EachScriptPlaysToItsEndAndWritesItsRows)
{
    const std::vector<CinemaCase> cases = {
        {"broadcast, the announcement with the past buried", kBlock10001, {{2050, 1}}, 22,
         {{"GameBlockZone WHERE 1", 0}, {"CaptainsLog WHERE 1", 0}}},
        {"broadcast, the announcement of a supporter", kBlock10001, {{6018, 1}}, 19, {}},
        {"broadcast, the announcement to a stranger", kBlock10001, {}, 19, {}},
        {"broadcast, the report with the schemer", kBlock10001, {{95, 1}, {2118, 1}}, 27,
         {{"GameBlockZone WHERE 1", 0}, {"GameState WHERE 1", 2}}},
        {"broadcast, faction 1 elected", kBlock10001, {{95, 1}, {96, 1}}, 17,
         {{"GameBlockZone WHERE mapZoneId = -1 AND blockId = 2180 AND turn = 310", 1},
          {"CaptainsLog WHERE entryTypeId = 10 AND regionId = 1 AND gameTurn = 100", 1},
          {"GameState WHERE 1", 2}}},
        {"Second Founding, supported and scored", kBlock6000, {{6018, 1}, {6025, 1}}, 19,
         {{"GameScore WHERE scoreType = 125 AND scoreValue = 1", 1}}},
        {"Second Founding, not supported", kBlock6000, {}, 20, {{"GameScore WHERE scoreType = 125", 0}}},
        {"plague's end, helped", kBlock8000, {{8020, 100}, {10011, 1}, {10012, 1}}, 15,
         {{"GameScore WHERE scoreType = 124 AND scoreValue = 1", 1}}},
        {"plague's end, not helped enough", kBlock8000, {{8020, 99}}, 11, {{"GameScore WHERE scoreType = 124", 0}}},
        {"vault, no prisoner", kBlock2022, {{2109, 1}, {2121, 1}}, 12, {{"GameState WHERE stateType = 10014", 0}}},
        {"vault, the prisoner escapes", kBlock2022, {{2121, 1}, {10014, 5}}, 24,
         {{"GameState WHERE stateType = 10014 AND stateStatus = 1", 1}, {"GameState WHERE stateType = 10014", 1}}},
        {"vault, the prisoner is caught", kBlock2022, {}, 22, {{"GameState WHERE stateType = 10014", 0}}},
        {"scouting the lab", kBlock5419, {{5448, 99999}}, 4, {}},
        {"the lab's flight, trapped and the quarry taken", kBlock5422, {{5424, 1}, {5451, 1}}, 3 + 4 + 2, {}},
        {"the lab's flight, no outcome", kBlock5422, {}, 2, {}},
        {"the lab's core", kBlock5423, {}, 8, {}},
    };
    for (const CinemaCase& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameState; DELETE FROM GameScore; DELETE FROM GameBlockZone; DELETE FROM CaptainsLog;");
        for (const auto& [type, status] : c.states) {
            state(type, status);
        }
        EXPECT_EQ(playThrough(c.block), c.lines);
        for (const auto& [where, expected] : c.rows) {
            const std::string text = where;
            const size_t split = text.find(" WHERE ");
            EXPECT_EQ(count(text.substr(0, split), text.substr(split + 7)), expected) << where;
        }
        tick(1.0f);
        EXPECT_TRUE(playerGone()) << "the block player leaves after the cinema";
    }
}

// The speech starts by itself after the title; a tap before shows line 1
// at once and the pending call then line 2. The arbiter's lines light her
// figure and name, the captain's and crew's dim them.
TEST_F(StoryCinemaTest, TheFirstLineComesAfterTheTitleAndTheSceneSpeakerLightsUp)
{
    KVNumberedCinema* cinema = open(kBlock6000);
    ASSERT_NE(cinema, nullptr);
    EXPECT_TRUE(cinema->isInputReady());
    EXPECT_EQ(cinema->getTextHistory()->count(), 0u);
    EXPECT_FALSE(cinema->view().arrow()->isVisible()) << "no arrow before the first line";
    auto* figure = dynamic_cast<sg::SGRGBAProtocol*>(cinema->getChildByTag(KVCinemaBase::kSpeakerAPortrait));
    auto* name = dynamic_cast<sg::SGRGBAProtocol*>(cinema->getChildByTag(KVCinemaBase::kSpeakerAName));
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(figure->getOpacity(), 0);
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(cinema->getTextHistory()->count(), 1u);
    EXPECT_EQ(figure->getOpacity(), 255);
    EXPECT_EQ(name->getOpacity(), 255);
    tick(3.2f);
    EXPECT_EQ(cinema->getLineQueue()->count(), 18u) << "the timed first line showed the second";
    for (int line = 3; line <= 9; ++line) {
        clickAt(sg::SGPoint(640, 360));
    }
    EXPECT_EQ(figure->getOpacity(), 0) << "the captain's line dims her";
}

// At the sizes the game draws, a speech's own speaker stands in the corner
// beside the lines: while a figure is lit, no page's box reaches over it.
class SceneSpeakerAtGameSize : public StoryCinemaTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(SceneSpeakerAtGameSize, TheLitFigureStandsClearOfEveryPage)
{
    const struct {
        const char* speech;
        int block;
        std::vector<int> states;
    } speeches[] = {
        {"the report's two councillors", kBlock10001, {95}},
        {"the arbiter's founding speech", kBlock6000, {}},
        {"the plague's leader and doctor", kBlock8000, {}},
    };
    const sg::SGSize win = GetParam();
    for (const auto& speech : speeches) {
        SCOPED_TRACE(speech.speech);
        exec("DELETE FROM GameState;");
        for (int type : speech.states) {
            state(type);
        }
        KVNumberedCinema* cinema = open(speech.block);
        ASSERT_NE(cinema, nullptr);
        int lit = 0;
        for (int line = 1; line <= 6; ++line) {
            clickAt(sg::SGPoint(win.width / 2, win.height / 2));
            tick(0.5f);
            for (int tag : {KVCinemaBase::kSpeakerAPortrait, KVCinemaBase::kSpeakerBPortrait}) {
                sg::SGNode* figure = cinema->getChildByTag(tag);
                auto* shown = dynamic_cast<sg::SGRGBAProtocol*>(figure);
                if (shown == nullptr || shown->getOpacity() == 0) {
                    continue;
                }
                ++lit;
                const sg::SGRect body = sgtest::nodeWorldBox(figure);
                EXPECT_LE(body.getMaxX(), win.width + 0.5f) << "line " << line;
                sg::SGArray* pages = cinema->view().pages();
                for (unsigned i = 0; pages != nullptr && i < pages->count(); ++i) {
                    auto* page = static_cast<sg::SGNode*>(pages->objectAtIndex(i));
                    sg::SGNode* box = page->getChildByTag(KVStoryLineView::kBackgroundTag);
                    ASSERT_NE(box, nullptr);
                    EXPECT_LE(sgtest::nodeWorldBox(box).getMaxX(), body.getMinX())
                        << "line " << line << ": page " << i << " reaches over the figure tagged " << tag;
                }
            }
        }
        EXPECT_GT(lit, 0) << "a figure speaks";
        EXPECT_TRUE(pageToEnd());
        tick(1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SceneSpeakerAtGameSize,
                         ::testing::Values(sg::SGSize(1742.0f, 980.0f), sg::SGSize(2033.0f, 980.0f)),
                         [](const ::testing::TestParamInfo<sg::SGSize>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// At the design size that a window of 1280 x 720 and one of 1600 x 900 both
// lay out at, a captain whose name the player gave, as long as a rename
// takes, speaks in the Second Founding with the name under the portrait
// within the name's width and inside the portrait's box.
class CinemaLongNamesTest : public sgtest::AtDesignSize<StoryCinemaTest> {};

TEST_F(CinemaLongNamesTest, TheCaptainsLongNameStandsUnderThePortrait)
{
    KVEGameCharacterModel* captain = shipWithCaptain("");
    for (const std::string& name : sgtest::kLongNames) {
        SCOPED_TRACE(name);
        captain->setDisplayName(name);
        KVNumberedCinema* cinema = open(kBlock6000);
        ASSERT_NE(cinema, nullptr);
        bool spoke = false;
        for (int line = 0; line < 20 && !spoke; ++line) {
            clickAt(sg::SGPoint(871, 490));
            tick(0.5f);
            spoke = cinema->view().leftPortrait() != nullptr;
        }
        ASSERT_TRUE(spoke) << "the captain speaks";
        EXPECT_TRUE(storyscreen::speakerNameWithinItsWidth(cinema->view().leftName(), cinema->view().leftBoxFrame(), name));
        EXPECT_TRUE(pageToEnd());
        tick(1.0f);
    }
}

// The election's changes are written whenever the broadcast is built: shown
// again, it shifts the influence again, schedules another follow-up and logs
// the winner once more (its story block clears its own schedule, so a game
// meets it once).
TEST_F(StoryCinemaTest, TheElectionShiftsInfluenceEachTimeTheBroadcastIsShown)
{
    state(96);
    state(10012);
    exec("INSERT INTO GameContact (factionId, influenceScore, storyContactId) VALUES (1, 50, 0), (4, 50, 0), (2, 50, 0);");
    EXPECT_EQ(playThrough(kBlock10001), 17);
    const int won = sql("SELECT influenceScore FROM GameContact WHERE factionId = 4;");
    EXPECT_GE(won, 57);
    EXPECT_LE(won, 62);
    EXPECT_EQ(sql("SELECT influenceScore FROM GameContact WHERE factionId = 1;"), 44);
    EXPECT_EQ(sql("SELECT influenceScore FROM GameContact WHERE factionId = 2;"), 50);
    EXPECT_EQ(count("GameBlockZone", "mapZoneId = -1 AND blockId = 2181 AND turn = 310"), 1);
    EXPECT_EQ(count("CaptainsLog", "entryTypeId = 10"), 1);
    EXPECT_EQ(count("GameState", "1"), 2) << "the broadcast writes no state";
    tick(1.0f);

    EXPECT_EQ(playThrough(kBlock10001), 17);
    const int again = sql("SELECT influenceScore FROM GameContact WHERE factionId = 4;");
    EXPECT_GE(again, won + 7);
    EXPECT_LE(again, won + 12);
    EXPECT_EQ(sql("SELECT influenceScore FROM GameContact WHERE factionId = 1;"), 38);
    EXPECT_EQ(sql("SELECT influenceScore FROM GameContact WHERE factionId = 2;"), 50);
    EXPECT_EQ(count("GameBlockZone", "mapZoneId = -1 AND blockId = 2181 AND turn = 310"), 2);
    EXPECT_EQ(count("CaptainsLog", "entryTypeId = 10"), 2);
    EXPECT_EQ(count("GameState", "1"), 2);
}

// The scored speeches count once per showing, also when skipped at once.
TEST_F(StoryCinemaTest, SkipAllLeavesAtOnceWithTheScoreAlreadyCounted)
{
    state(6025);
    for (int showing = 1; showing <= 2; ++showing) {
        KVNumberedCinema* cinema = open(kBlock6000);
        ASSERT_NE(cinema, nullptr);
        sg::SGNode* menu = findByTag(cinema, KVCinemaBase::kSkipAllTag);
        ASSERT_NE(menu, nullptr);
        clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
        tick(0.3f);
        EXPECT_TRUE(backAtPlayer());
        EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 125;"), showing);
        tick(1.0f);
    }
}

class QuadrantDefenceTest : public StoryCinemaTest {
protected:
    // A region whose quadrant's ruler holds a zone there, and that zone.
    // A quadrant whose ruler holds three zones on one world: the best by
    // population and economy wins; a zone of type 9 and a zone of another
    // faction, though richer, do not count.
    void pickRegion(int ruler = 5)
    {
        const std::string f = std::to_string(ruler);
        // A world of the shipped region data, as the map's worlds are.
        region = sql("SELECT regionId FROM data.RegionMapWorld ORDER BY _id LIMIT 1;");
        const int world = sql("SELECT worldId FROM data.RegionMapWorld ORDER BY _id LIMIT 1;");
        ASSERT_GT(region, 0);
        const std::string r = std::to_string(region);
        exec("DELETE FROM map.MapQuadrant WHERE regionId = " + r + ";");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES (88800, 'Vorn Reach', " + r +
             ", 1, " + f + ");");
        exec("INSERT INTO map.MapPlanet (_id, name, regionId, worldId, factionId) VALUES (88801, 'Kestrel', " + r + ", " +
             std::to_string(world) + ", " + f + ");");
        exec("INSERT INTO map.MapZone (_id, name, planetId, zoneType, econRating, populationRating, starportRating, "
             "factionId, zoneStoryId) VALUES (88802, 'Harrow Port', 88801, 1, 500, 500, 3, " + f + ", 0), "
             "(88803, 'Dustfall', 88801, 1, 200, 200, 5, " + f + ", 0), (88804, 'The Spire', 88801, 9, 900, 900, 9, " +
             f + ", 0), (88805, 'Outland', 88801, 1, 900, 900, 9, 77, 0);");
        zone = 88802;
        planet = 88801;
        state(KVQuadrantDefence::kRegionState, region);
    }
    int region = 0;
    int zone = 0;
    int planet = 0;
};

// A first arrival with no earlier ties: one commander with four traits, its
// block and quest, the place blocks and the steering states; a second arrival
// writes the place blocks again but no second commander, block or quest.
TEST_F(QuadrantDefenceTest, TheCommanderIsMadeOnceAndThePlacesAgainOnEachArrival)
{
    pickRegion(KVCinema9000::kDefendingHouse);
    const int patrolLines = 16 + 3 + 1 + 2;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(playThrough(kBlock9000), patrolLines);
        EXPECT_EQ(count("GameContact", "1"), 1);
        EXPECT_EQ(count("GameContact", "storyContactId = 9026 AND contactId = 79 AND factionId = 2 AND faceId = 9026 "
                                       "AND contactRep = 4 AND characterKnows = 1 AND influenceScore = 22 AND "
                                       "createdTurn = 100 AND mapZoneId = " +
                                           std::to_string(zone)),
                  1);
        EXPECT_EQ(count("GameContactTrait", "traitId IN (55, 35, 23, 1)"), 4);
        EXPECT_EQ(count("GameBlockContact", "blockId = 9058 AND turn = -1"), 1);
        EXPECT_EQ(count("QuestState", "stateType = 9002"), 1);
        const int places = 2 * (run + 1);
        EXPECT_EQ(count("GameBlockZone", "mapZoneId = " + std::to_string(zone) + " AND blockId IN (9035, 9036)"),
                  places);
        EXPECT_EQ(count("GameBlockZone", "1"), places);
        EXPECT_EQ(count("GameBlockPlanet", "mapPlanetId = " + std::to_string(planet) + " AND blockId IN (9057, 9065)"),
                  places);
        for (int type : {9023, 9049, 9025}) {
            EXPECT_EQ(count("GameState", "stateType = " + std::to_string(type)), 1) << type;
        }
        EXPECT_EQ(count("GameState", "stateType = 9013 AND stateStatus = " + std::to_string(zone)), 1);
        EXPECT_EQ(count("GameState", "1"), 5) << "the region, the zone and the three steering states";
        tick(1.0f);
    }
}

// The flags pick the commanders and the steering states.
TEST_F(QuadrantDefenceTest, AnOldFriendAndTheCoalitionBringTheirCommanders)
{
    pickRegion();
    state(6213);
    state(99);
    state(97);
    state(KVCinema9000::kDebrisState);
    EXPECT_EQ(playThrough(kBlock9000), 11) << "the beacon's set";
    EXPECT_EQ(count("GameContact", "storyContactId = 9025 AND contactRep = 98 AND influenceScore = 32"), 1);
    EXPECT_EQ(count("GameContact", "storyContactId = 9027 AND contactId = 55 AND factionId = 12 AND "
                                   "influenceScore = 66"),
              1);
    EXPECT_EQ(count("GameContact", "storyContactId = 9026"), 0);
    EXPECT_EQ(count("GameBlockContact", "blockId = 9059"), 1);
    EXPECT_EQ(count("QuestState", "stateType IN (9001, 9003)"), 2);
    for (int type : {9029, 9048, 9026}) {
        EXPECT_EQ(count("GameState", "stateType = " + std::to_string(type)), 1) << type;
    }
    for (int type : {9023, 9049, 9025, 9024, 9027}) {
        EXPECT_EQ(count("GameState", "stateType = " + std::to_string(type)), 0) << type;
    }
}

// A quadrant without a zone of its ruler: the defence is set up all the same
// for zone -1 and world -1, whose blocks fall due in every zone and on every
// world; the commander waits in zone -1 with its block and quest, and the
// scene plays its lines.
TEST_F(QuadrantDefenceTest, NoQualifyingZoneGathersTheDefenceAnywhere)
{
    state(KVQuadrantDefence::kRegionState, 99999);
    EXPECT_EQ(playThrough(kBlock9000), 16 + 3 + 2 + 2);
    EXPECT_EQ(count("GameState", "stateType = 9013 AND stateStatus = -1"), 1);
    EXPECT_EQ(count("GameBlockZone", "mapZoneId = -1 AND turn = -1 AND blockId IN (9035, 9036)"), 2);
    EXPECT_EQ(count("GameBlockZone", "1"), 2);
    EXPECT_EQ(count("GameBlockPlanet", "mapPlanetId = -1 AND turn = -1 AND blockId IN (9057, 9065)"), 2);
    EXPECT_EQ(count("GameBlockPlanet", "1"), 2);
    EXPECT_EQ(count("GameContact", "storyContactId = 9026 AND mapZoneId = -1 AND characterKnows = 1"), 1);
    EXPECT_EQ(count("GameContactTrait", "traitId IN (55, 35, 23, 1)"), 4);
    EXPECT_EQ(count("GameBlockContact", "blockId = 9058 AND turn = -1"), 1);
    EXPECT_EQ(count("QuestState", "stateType = 9002"), 1);
    for (int type : {9023, 9049, 9025}) {
        EXPECT_EQ(count("GameState", "stateType = " + std::to_string(type)), 1) << type;
    }
}

// The lab's cinemas skip by beats: space during the opening jumps to the
// wordless beat, space during it passes the next one.
TEST_F(StoryCinemaTest, TheLabCinemasSkipBeatByBeat)
{
    KVNumberedCinema* core = open(kBlock5423);
    ASSERT_NE(core, nullptr);
    pressKey(kSpaceBar);
    EXPECT_EQ(core->getStageIndex(), 2) << "space acts as it goes down";
    releaseKey(kSpaceBar);
    EXPECT_EQ(core->getStageIndex(), 2) << "the tremor runs with the index already past it";
    EXPECT_FALSE(core->getStageLayer()->isVisible());
    pressKey(kSpaceBar);
    releaseKey(kSpaceBar);
    EXPECT_EQ(core->getStageIndex(), 3);
    EXPECT_EQ(core->getChildByTag(KVCinemaBase::kSpeakerAPortrait), nullptr) << "the roar is skipped";
    EXPECT_EQ(core->getLineQueue()->count(), 2u) << "the opening's lines are dropped";
    EXPECT_TRUE(pageToEnd());
    tick(2.0f);

    KVNumberedCinema* flight = open(kBlock5422);
    ASSERT_NE(flight, nullptr);
    pressKey(kSpaceBar);
    releaseKey(kSpaceBar);
    tick(1.0f);
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(flight->getStageIndex(), 2) << "taps do nothing while the lab explodes";
    pressKey(kSpaceBar);
    releaseKey(kSpaceBar);
    tick(0.3f);
    EXPECT_TRUE(backAtPlayer()) << "closed without the aftermath";
}

// The uprising plays its opening on timers, its fire beats, then the crew's
// report; closing (or Skip all at any time) hands block 4016 to the player.
TEST_F(StoryCinemaTest, TheUprisingPlaysItsBeatsAndHandsOverItsFollowUp)
{
    KVNumberedCinema* cinema = open(kBlock4000);
    ASSERT_NE(cinema, nullptr);
    sg::SGNode* stage = cinema->getStageNode();
    ASSERT_NE(stage, nullptr);
    for (int tag : {KVUprisingCinema::kSniperTag, KVUprisingCinema::kSpokesmanTag, KVUprisingCinema::kGunnerTag}) {
        EXPECT_NE(stage->getChildByTag(tag), nullptr) << tag;
    }
    EXPECT_FLOAT_EQ(stage->getChildByTag(KVUprisingCinema::kGunnerTag)->getScaleX(), -0.92f);
    EXPECT_FLOAT_EQ(stage->getChildByTag(KVUprisingCinema::kSpokesmanTag)->getScaleX(), 1.0f) << "faces the others";
    EXPECT_FALSE(cinema->getStageLayer()->isVisible());
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(cinema->getTextHistory()->count(), 0u) << "taps do nothing during the opening";
    tick(27.0f);
    EXPECT_EQ(cinema->getStageIndex(), 1) << "still the opening";
    tick(1.0f);
    EXPECT_EQ(cinema->getStageIndex(), 2) << "the first fire beat after 28 s";
    tick(9.8f);
    const std::vector<int>& played = playedEffects();
    for (int effect : {3, 51, 49, 68, 43, 46, 66, 38}) {
        EXPECT_NE(std::find(played.begin(), played.end(), effect), played.end()) << effect;
    }
    EXPECT_TRUE(cinema->getStageLayer()->isVisible()) << "the crew's report";
    EXPECT_EQ(cinema->getTextHistory()->count(), 1u);
    for (int tap = 0; tap < 5; ++tap) {
        clickAt(sg::SGPoint(640, 360));
        tick(0.1f);
    }
    tick(0.2f);
    EXPECT_TRUE(backAtPlayer());
    tick(1.0f);
    EXPECT_EQ(delegate.effects, (std::vector<int>{kBlock4000, KVUprisingCinema::kFollowUpBlock}));
    tick(1.0f);
    EXPECT_TRUE(playerGone());

    delegate.effects.clear();
    cinema = open(kBlock4008);
    ASSERT_NE(cinema, nullptr);
    tick(2.0f);
    sg::SGNode* copy = findByTag(cinema->getStageNode(), KVCinemaBase::kSkipAllTag);
    ASSERT_NE(copy, nullptr) << "the stage's own Skip all";
    clickNode(static_cast<sg::SGNode*>(copy->getChildren()->objectAtIndex(0)));
    tick(0.1f);
    EXPECT_TRUE(backAtPlayer());
    tick(1.0f);
    EXPECT_EQ(delegate.effects, (std::vector<int>{kBlock4008, KVUprisingCinema::kFollowUpBlock}));
}

TEST(QuadrantDefenceYears, TheYearsRiseToTheNextTen)
{
    const std::vector<std::pair<int, int>> cases = {{35, 190}, {2600, 200}, {519, 190}, {520, 190}, {5200, 200}};
    for (const auto& [turn, years] : cases) {
        EXPECT_EQ(KVCinema9000::yearsSinceLastWar(turn), years) << turn;
    }
}

// The war's end: with the player's fleet leading, every faction but 11 gains
// Rep by its standing, the quadrant's faction 50 more; otherwise only the news.
TEST_F(StoryCinemaTest, TheXenoWarVictoryWritesItsRepScoreAndLogs)
{
    map.ranksFromSave = true;
    for (int faction = 1; faction <= 12; ++faction) {
        exec("INSERT INTO CharacterRank (factionId, rep, rank, permit, edict, wanted) VALUES (" +
             std::to_string(faction) + ", " + std::to_string(faction == 3 ? -80 : faction == 4 ? -20 : 10) +
             ", 0, 0, 0, 0);");
    }
    state(KVCinema9001::kLedState);
    state(KVCinema9001::kRegionState, 99999);
    state(KVCinema9001::kZoneState, 99999);
    EXPECT_EQ(playThrough(kBlock9001), 4 + 2 + 3 + 1 + 13);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 127;"), 1);
    EXPECT_EQ(count("SystemLog", "entryTypeId = 8 AND regionId = -1 AND gameTurn = 100"), 1);
    EXPECT_EQ(count("CaptainsLog", "entryTypeId = 10"), 11);
    const int rep3 = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
    EXPECT_GE(rep3, -30);
    EXPECT_LE(rep3, -11);
    const int rep4 = sql("SELECT rep FROM CharacterRank WHERE factionId = 4;");
    EXPECT_GE(rep4, 0);
    EXPECT_LE(rep4, 19);
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 11;"), 10);
    tick(1.0f);

    exec("DELETE FROM GameState; DELETE FROM CaptainsLog; DELETE FROM SystemLog;");
    state(KVCinema9001::kRegionState, 99999);
    state(KVCinema9001::kZoneState, 99999);
    EXPECT_EQ(playThrough(kBlock9001), 4 + 2 + 1 + 9);
    EXPECT_EQ(count("SystemLog", "1"), 1);
    EXPECT_EQ(count("CaptainsLog", "1"), 0);
    EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 127;"), 1);
}

TEST(XenoWarRepGain, TheGainFollowsTheStanding)
{
    struct Case {
        bool led;
        int rep;
        bool quadrant;
        int low;
        int high;
    };
    const std::vector<Case> cases = {
        {true, -80, false, 50, 69}, {true, -51, false, 50, 69}, {true, -50, false, 50, 69}, {true, -20, false, 20, 39},
        {true, 0, false, 35, 54},   {true, 10, true, 85, 104},  {false, -80, false, 0, 23}, {false, 40, true, 10, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rep));
        EXPECT_EQ(KVCinema9001::repGain(c.led, c.rep, c.quadrant, [](int) { return 0; }), c.low);
        EXPECT_EQ(KVCinema9001::repGain(c.led, c.rep, c.quadrant, [](int n) { return n - 1; }), c.high);
    }
}

// Every static row a cinema's script names is in the shipped data.
TEST_F(StoryCinemaTest, TheShippedDataHoldsEveryRowTheScriptsName)
{
    for (const auto& references :
         {KVCinema9000::references(), KVCinema10001::references(), KVUprisingCinema::references()}) {
        for (const auto& [table, id] : references) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM data." + table + " WHERE _id = " + std::to_string(id) + ";"), 1)
                << table << " " << id;
        }
    }
}

}  // namespace
