/*
 * Plays the warrant scenes and checks what they count in the profile, what they say, and which
 * scene is running once they have closed. Execution scenes are made through RecordedWarrant, which
 * notes "end: cause" and "commit" in the shared calls list; announcements and the timing tests use
 * KVCinemaWarrant itself. Making an execution scene already counts it and settles whether the
 * career ends, so the defeat mode has to be set first. Closing is tested apart, with the scene
 * pushed over the player scene and time moved on by tick().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/story/cinemas/WarrantCinemaFixture.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/Contacts.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "state/KVMapShipSprite.h"
#include "story/KVCinemaRegistry.h"
#include "story/cinemas/KVCinemaWarrant.h"

namespace {

using storyscreen::StoryScreenTest;

using warrantscreen::RecordedWarrant;
using warrantscreen::WarrantCinemaTest;

// Every execution counts in the profile; only captain permadeath ends the
// career, once, with the scene's cause; the last line says which it was.
TEST_F(WarrantCinemaTest, ExecutionsByDefeatMode)
{
    const struct {
        int eventId;
        int lines;
        const char* cause;
    } scenes[] = {{4105, 4, "Executed by Ysmir of the Edict, the blade assassin."},
                  {4106, 3, "Executed by one of Brakka Vol's hunter gangs."},
                  {4107, 4, "Executed by the barbaric Brakka Vol."},
                  {4109, 3, "Executed by Old Kethren, the ancient bounty hunter."}};
    // Runs on through the scenes and modes because the profile is not reset between them. After 4
    // scenes in 3 modes it is 12, so rUsed has gone from 10 to 22 and rHash from 50 to 38.
    int executions = 0;
    for (const auto& scene : scenes) {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(scene.eventId) + " mode " + std::to_string(mode));
            calls.clear();
            gameData->setDefeatMode(mode);
            RecordedWarrant* cinema = RecordedWarrant::make(scene.eventId, &host, &calls);
            ASSERT_NE(cinema, nullptr);
            ++executions;
            // Read before any tick, so the count must be made while the scene is created, not when
            // it is shown or closed.
            EXPECT_EQ(profileValue("rUsed"), 10 + executions);
            EXPECT_EQ(profileValue("rHash"), 50 - executions);
            const std::vector<std::string> lines = texts(cinema);
            ASSERT_EQ(static_cast<int>(lines.size()), scene.lines);
            const KVCinemaWarrant::Script& script = cinema->script();
            EXPECT_EQ(cinema->isCareerEnded(), mode == 2);
            EXPECT_EQ(lines.back(), mode == 2 ? script.careerOver : script.escape);
            // The whole list is compared, so a "commit" at this point would fail the test: ending
            // the career is noted on creation, and committing waits until the scene closes.
            EXPECT_EQ(calls, mode == 2 ? std::vector<std::string>{std::string("end: ") + scene.cause}
                                       : std::vector<std::string>{});
        }
    }
}

// With the career over, the tap after the last line (or Skip all at any
// moment) commits once and drops back to the bottom scene; otherwise the
// scene fades back to the block player.
TEST_F(WarrantCinemaTest, ClosingAfterAnExecution)
{
    const struct {
        int mode;
        bool skip;
    } cases[] = {{2, false}, {2, true}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.skip ? " skip" : " tap"));
        calls.clear();
        gameData->setDefeatMode(c.mode);
        RecordedWarrant* cinema = RecordedWarrant::make(4106, &host, &calls);
        ASSERT_NE(cinema, nullptr);
        pushOver(cinema);
        if (c.skip) {
            tick(0.5f);
            sg::SGNode* skip = findByTag(cinema, KVCinemaBase::kSkipAllTag);
            ASSERT_NE(skip, nullptr);
            // The tagged node is a container; the click has to go to its first child.
            clickNode(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)));
        } else {
            // 3.6 s passes the 3.5 s wait, so the first of the scene's three lines is up. Two taps
            // bring the other two lines and the third tap closes the scene.
            tick(3.6f);
            for (int i = 0; i < 3; ++i) {
                clickAt(sg::SGPoint(640, 360));
            }
        }
        tick(0.5f);
        if (c.mode == 2) {
            EXPECT_EQ(director->getRunningScene(), scene) << "back to the bottom scene";
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "commit"), 1);
        } else {
            EXPECT_EQ(director->getRunningScene(), playerScene) << "back to the block player";
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "commit"), 0);
            // In this branch the player scene is still on the stack and is popped, so that the
            // next case starts from the bottom scene again. With mode 2 the cinema has already
            // dropped back that far.
            director->popScene();
            frame();
        }
    }
}

TEST_F(WarrantCinemaTest, AnnouncementsNameTheIssuerAndTheShip)
{
    const std::string issuer = gamedb::readGameContact(*databases().save, issuerId)->getFullName();
    // Guards the counting below: an empty name would be found in every line.
    ASSERT_NE(issuer.find("Hesk Marrow"), std::string::npos);
    // Line counts are exact for each event. For example, 4103 has 17 lines, of which one names the
    // issuer and one the ship, while 4108 names neither in its 8 lines.
    const struct {
        int eventId;
        int lines;
        int issuerLines;
        int shipLines;
    } cases[] = {{4100, 17, 4, 0}, {4102, 21, 4, 0}, {4103, 17, 1, 1}, {4104, 20, 1, 0}, {4108, 8, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eventId);
        KVCinemaWarrant* cinema = KVCinemaWarrant::create(c.eventId, &host);
        ASSERT_NE(cinema, nullptr);
        const std::vector<std::string> lines = texts(cinema);
        EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
        int named = 0;
        int ships = 0;
        for (const std::string& line : lines) {
            // Counts lines, not mentions: a line with the name in it twice still adds one.
            named += line.find(issuer) != std::string::npos ? 1 : 0;
            ships += line.find("Dawn Spear") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(named, c.issuerLines);
        EXPECT_EQ(ships, c.shipLines);
        EXPECT_FALSE(cinema->isCareerEnded());
    }
    EXPECT_EQ(profileValue("rUsed"), 10) << "announcements count nothing";
    // An event id with no warrant scene gives null, so a caller has to check the result before
    // using it.
    EXPECT_EQ(KVCinemaWarrant::create(4101, &host), nullptr);
}

// Closed while its first line is still pending, the warrant leaves once: the
// line due during the close fade shows nothing and, with no line left, pops
// nothing more than the warrant's own scene.
TEST_F(WarrantCinemaTest, ClosedBeforeItsFirstLineItLeavesOnce)
{
    // The scene is made through the registry here, which has to know the warrant makers first.
    KVCinemaWarrant::registerMakers();
    for (bool linesLeft : {true, false}) {
        SCOPED_TRACE(linesLeft ? "lines left" : "no line left");
        auto* cinema = dynamic_cast<KVCinemaWarrant*>(KVCinemaRegistry::make(4104, &host, nullptr));
        ASSERT_NE(cinema, nullptr);
        cinema->retain();  // read once it has left
        pushOver(cinema);
        if (!linesLeft) {
            // Emptied after the push, so the scene was set up with its lines and finds none left
            // when the pending one falls due.
            cinema->setLineQueue(sg::SGArray::create());
        }
        // Taken after the queue may have been swapped: 20 in the first pass, 0 in the second.
        const unsigned queued = cinema->getLineQueue()->count();
        // Stops 0.1 s short of the first line at 3.5 s. The three ticks of 0.05 s after the click
        // reach 3.55 s, so the line falls due in the middle of the close fade; the 0.5 s tick then
        // lets the fade end.
        tick(3.4f);
        sg::SGNode* skip = findByTag(cinema, KVCinemaBase::kSkipAllTag);
        ASSERT_NE(skip, nullptr);
        clickNode(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)));
        tick(0.05f);
        tick(0.05f);
        tick(0.05f);
        tick(0.5f);
        EXPECT_EQ(cinema->getLineQueue()->count(), queued) << "no line shown while leaving";
        EXPECT_EQ(director->getRunningScene(), playerScene) << "back to the block player, and no further";
        // Balances the retain above and must come after the last read of the scene.
        cinema->release();
        director->popScene();
        frame();
    }
}

// The caption is typed first; the first line follows 3.5 s later.
TEST_F(WarrantCinemaTest, TheCaptionComesBeforeTheFirstLine)
{
    KVCinemaWarrant::registerMakers();
    sg::SGNode* node = KVCinemaRegistry::make(4104, &host, nullptr);
    auto* cinema = dynamic_cast<KVCinemaWarrant*>(node);
    ASSERT_NE(cinema, nullptr);
    pushOver(cinema);
    EXPECT_TRUE(cinema->isStaged());
    // 3.4 s leaves all 20 lines queued; 0.2 s more makes 3.6 s, past the 3.5 s mark, and takes
    // exactly one.
    tick(3.4f);
    EXPECT_EQ(cinema->getLineQueue()->count(), 20u);
    tick(0.2f);
    EXPECT_EQ(cinema->getLineQueue()->count(), 19u);
}

}  // namespace
