/*
 * Drives one KVBarkBox through scripted time and input and checks what it shows: timed barks from
 * crew and contacts, and advice paged by clicks, keys or back. Advice is built by adding lines to
 * a pool and steps to a list; opening the box runs the steps in order, a dialogue step drawing its
 * lines from the pool into a queue. A topic told is remembered twice, as a GameState row and
 * inside the box, so a test that wants it told again needs the row deleted and a fresh box. The
 * fixture supplies the map, the ship and a listener counting closes; the geometry tests call
 * static functions and need no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "extensions/SGScale9Sprite.h"
#include "actions/SGActionManager.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECrewRemarks.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "rules/KVRandom.h"
#include "story/advice/KVBarkBox.h"
#include "host/KVMapOverlayDelegate.h"

namespace {

using storyscreen::StoryScreenTest;

constexpr int kSpace = 32;

// The region map with a ship whose crew the barks and advice read.
class CrewedMap : public storyscreen::StoryMap {
public:
    // Stays null until SetUp has passed its skip check, and TearDown relies on that to know
    // whether there is a reference to give back.
    KVMapShipSprite* figure = nullptr;
    KVMapShipSprite* getShipFigure() override { return figure; }
};

// Stands in for the box's owner and counts how often it is told of a close. Tests that open the
// box several times set the count back to 0 themselves.
class RecordingOverlay : public KVMapOverlayDelegate {
public:
    int closed = 0;
    void overlayDidClose() override { ++closed; }
    void showPoint(sg::SGPoint, int) override {}
};

class BarkBoxTest : public StoryScreenTest {
protected:
    void SetUp() override
    {
        StoryScreenTest::SetUp();
        // The base SetUp may skip the test, and a skip does not leave this function by itself.
        // Returning here keeps the lines below from using a scene that was not set up.
        if (IsSkipped()) {
            return;
        }
        crewed.delegate = &delegate;
        // The crewed map shares the save and data of the fixture's own map, so a topic the box
        // claims shows up in the same GameState table that sql and exec work on.
        crewed.save = map.save;
        crewed.data = map.data;
        crewed.figure = KVMapShipSprite::create();
        // The map holds only a raw pointer, so the test takes its own reference to keep the ship
        // alive between frames. TearDown releases it.
        crewed.figure->retain();
        // The crew starts as an empty dictionary, so addCrew can insert straight away and a test
        // that adds nobody runs with an empty ship.
        crewed.figure->setCrew(sg::SGDictionary::create());
        // The map has to be in the host before the box is created from that host, with the ship
        // and its crew already in place.
        host.setRegionMap(&crewed);
        box = KVBarkBox::create(1, &host);
        ASSERT_NE(box, nullptr);
        box->setOverlayDelegate(&overlay);
        scene->addChild(box, 26);
        frame();
        // Forgets the effects played while the scene was being set up, so that a test would see
        // only its own.
        clearPlayedEffects();
    }
    void TearDown() override
    {
        // After a skipped SetUp the pointer is still null and there is nothing to release.
        if (crewed.figure != nullptr) {
            crewed.figure->release();
        }
        StoryScreenTest::TearDown();
    }

    // The id is both the member's own id and the key in the ship's dictionary, which is how
    // getCrewMember(id) finds them later. The character id is kept different, 101 for member 1, so
    // that mixing up the two would not go unnoticed.
    KVEGameCharacterModel* addCrew(int id, int crewType = 2, int job = 3)
    {
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(id);
        member->setCharacterId(100 + id);
        member->setCrewTypeId(crewType);
        member->setJobType(job);
        crewed.figure->getCrew()->setObject(member, id);
        return member;
    }
    KVEGameContactModel* contact(int id, const char* name)
    {
        KVEGameContactModel* c = KVEGameContactModel::create();
        c->setId(id);
        c->setDisplayName(name);
        c->setFaceId(3);
        return c;
    }
    // The texts shown, sampled every tenth of a second for that long.
    std::vector<std::pair<float, std::string>> watch(float seconds)
    {
        std::vector<std::pair<float, std::string>> shown;
        // Starts from the text already on show, so the bark that was up before the call is not
        // reported; only changes are. A text that stays the same after its bark has ended adds no
        // entry either.
        std::string last = box->shownBarkText();
        // The extra 0.01 keeps the last sample from being lost to rounding as 0.1 is added up. A
        // change is stamped with the first sample at or after it, so one at 5.25 s is reported at
        // about 5.3 s.
        for (float t = 0.1f; t <= seconds + 0.01f; t += 0.1f) {
            tick(0.1f);
            if (box->shownBarkText() != last) {
                last = box->shownBarkText();
                shown.emplace_back(t, last);
            }
        }
        return shown;
    }
    // A topic counts as told as soon as a row with its number exists; the row's status is not
    // looked at.
    bool states(int type) { return sql("SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(type)) > 0; }
    void tapThrough()
    {
        // Stops after 40 clicks, so a box that never closes fails the caller's check on isBoxOpen
        // instead of hanging the run.
        for (int i = 0; i < 40 && box->isBoxOpen(); ++i) {
            clickAt(sg::SGPoint(640, 360));
        }
    }
    // The lines the script wrote, waiting for their dialogue steps.
    std::vector<std::string> scriptLines()
    {
        std::vector<std::string> texts;
        // Reads the pool, which holds lines no step has taken yet. Once a dialogue step opens, its
        // lines leave here for the queue read by poolTexts.
        sg::SGArray* lines = box->getLinePool();
        for (unsigned i = 0; i < lines->count(); ++i) {
            texts.push_back(static_cast<KVEDialog2Model*>(lines->objectAtIndex(i))->getDiagText());
        }
        return texts;
    }
    std::vector<std::string> poolTexts()
    {
        std::vector<std::string> texts;
        // Despite the name this reads the line queue: the lines the current dialogue step has
        // taken but not yet shown. The line on screen is no longer among them.
        sg::SGArray* lines = box->getLineQueue();
        for (unsigned i = 0; i < lines->count(); ++i) {
            texts.push_back(static_cast<KVEDialog2Model*>(lines->objectAtIndex(i))->getDiagText());
        }
        return texts;
    }

    CrewedMap crewed;
    RecordingOverlay overlay;
    KVBarkBox* box = nullptr;
};

// ---- Barks as timelines of ticks ----

// The bark told leaves its place in the queue to the last one queued: of
// three waiting, the first goes next and then the newest before the middle.
TEST_F(BarkBoxTest, CrewBarksFollowEachOtherFirstWaitingThenNewest)
{
    // Two members are enough: the first speaks the opening bark and the second the three that
    // wait.
    for (int id : {1, 2}) {
        addCrew(id);
    }
    box->addCrewBark(crewed.figure->getCrewMember(1), "one", false);
    EXPECT_EQ(box->shownBarkText(), "one") << "the first shows at once";
    EXPECT_TRUE(box->isBarkShowing());
    for (const char* text : {"two", "three", "four"}) {
        box->addCrewBark(crewed.figure->getCrewMember(2), text, false);
    }
    // Only the waiting barks are counted; "one" left the queue when it went on show.
    EXPECT_EQ(box->queuedBarkCount(), 3);
    // Four barks of 5.25 s end at 21.0 s, so 21.5 s takes in the three changes and also the end of
    // the last bark, which is checked below.
    const auto shown = watch(21.5f);
    ASSERT_EQ(shown.size(), 3u);
    // With "two", "three", "four" waiting, "two" goes first and "four" moves into its place,
    // leaving "four", "three". That gives the order two, four, three.
    const char* order[] = {"two", "four", "three"};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].second, order[i]);
        // The changes are due at 5.25, 10.5 and 15.75 s. The tolerance is one sampling step of 0.1
        // s plus a little for rounding.
        EXPECT_NEAR(shown[i].first, 5.25f * static_cast<float>(i + 1), 0.11f) << order[i];
    }
    EXPECT_FALSE(box->isBarkShowing()) << "5.25 s after the last one started";
    // The bubble must be fully faded as well as marked as not showing, since the two are separate
    // pieces of state.
    EXPECT_EQ(box->getBarkBubble()->getOpacity(), 0);
}

// The crew's longest arrival remark, an officer with a long name, and a
// remark longer than any shipped: each wraps inside the bubble, clear of its
// edges and of the speaker's name below it.
TEST_F(BarkBoxTest, RemarksWrapInsideTheBubble)
{
    // The longest remark is searched for rather than written out, so the test follows the remarks
    // when their wording changes.
    std::string longest;
    for (int rumorType = 1; rumorType <= 6; ++rumorType) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Fixed seeds make the 6 x 40 = 240 draws the same on each run, so the remark picked
            // as longest does not vary between runs.
            setRandomState(seed);
            const std::string line = kvecrewremarks::quadrantTalkLine(KVECrewSpeaker{2, 3, 1, {}},
                                                                       KVERumorFacts{true, 1, rumorType});
            longest = line.size() > longest.size() ? line : longest;
        }
    }
    // The first case has a long text, the second adds a long name, and the third doubles the text
    // to leave headroom for longer remarks.
    const struct {
        const char* speaker;
        std::string text;
    } cases[] = {
        {"Ilse Varga", longest},
        {"Quartermaster Ottoline Marchetti-Vance", longest},
        {"Ilse Varga", longest + " " + longest},
    };
    KVEGameCharacterModel* member = addCrew(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        member->setDisplayName(c.speaker);
        // Interrupts, so each case replaces the bark of the case before it instead of waiting
        // behind it.
        box->addCrewBark(member, c.text, true);
        // Gives the bubble a second to appear and lay itself out before anything is measured.
        tick(1.0f);
        ASSERT_EQ(box->shownBarkText(), c.text);
        sg::SGLabelBMFont* text = box->getBarkTextLabel();
        const sg::SGRect bubble = box->getBarkBubble()->boundingBox();
        const sg::SGRect words = text->boundingBox();
        const sg::SGRect name = box->getBarkNameLabel()->boundingBox();
        EXPECT_FLOAT_EQ(text->getWidth(), 340.0f) << "the remark's lines are 340 points wide";
        // The content size is unscaled, so it is multiplied by the label's scale before being
        // compared with the 340 points. Half a point is allowed for rounding.
        EXPECT_LE(text->getContentSize().width * text->getScaleX(), text->getWidth() + 0.5f) << "wraps to its width";
        EXPECT_GE(words.getMinX(), bubble.getMinX() + 10.0f);
        EXPECT_LE(words.getMaxX(), bubble.getMaxX() - 10.0f);
        EXPECT_LE(words.getMaxY(), bubble.getMaxY());
        // The y axis points up: the remark's lowest edge has to be at or above the name's highest
        // edge, or the two would overlap.
        EXPECT_GE(words.getMinY(), name.getMaxY()) << "the remark ends above the speaker's name";
        EXPECT_GE(name.getMinY(), bubble.getMinY());
        EXPECT_LE(name.getMaxX(), bubble.getMaxX() - 10.0f);
    }
}

// Each case queues its barks in one go, checks the state right then, and compares the text changes
// of the next 12 s with the expected ones. The cases share one box, so each first clears what the
// last one left.
TEST_F(BarkBoxTest, BarkTimelines)
{
    addCrew(1);
    addCrew(2);
    struct Bark {
        bool contact;
        // Two values are special in the loop below: -1 speaks through a member who exists but is
        // not in the ship's crew, and 0 passes no speaker at all.
        int member;  // crew id, or -1 for one who has left
        const char* text;
        bool interrupt;
    };
    // Times are those of the sampling. A contact's 6.45 s shows up as 6.5. The missing member's
    // bark still uses up its turn without changing the text, so "last" comes at 2 x 5.25 = 10.5 s.
    // An interrupting bark also empties the queue, which is why "queued" is never seen.
    const struct {
        const char* name;
        std::vector<Bark> barks;
        std::vector<std::pair<float, std::string>> expected;  // after the first
        const char* showing;                                   // right after queueing
        int queued;
    } cases[] = {
        {"a contact bark holds the stage 6.45 s",
         {{true, 0, "deal?", false}, {false, 1, "sure", false}},
         {{6.5f, "sure"}},
         "deal?",
         1},
        {"an interrupting bark replaces the one fading in",
         {{false, 1, "old", false}, {false, 2, "queued", false}, {false, 2, "now", true}},
         {},
         "now",
         0},
        {"a member gone is skipped in the usual time",
         {{false, 1, "first", false}, {false, -1, "ghost", false}, {false, 2, "last", false}},
         {{10.5f, "last"}},
         "first",
         2},
        {"an empty text or no speaker queues nothing",
         {{false, 1, "", false}, {false, 0, "nobody", false}},
         {},
         "",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the bubble, the queue and the timer of the previous case, so that its barks cannot
        // run on into this one.
        box->hideBark();
        tick(0.1f);
        KVEGameCharacterModel* gone = KVEGameCharacterModel::create();
        // Id 99 is never added to the ship, so a lookup among the crew finds nobody for it.
        gone->setGameCharacterId(99);
        for (const Bark& b : c.barks) {
            if (b.contact) {
                box->addContactBark(contact(7, "Vessa Orn"), b.text, b.interrupt);
            } else {
                box->addCrewBark(b.member == -1  ? gone
                                 : b.member == 0 ? nullptr
                                                 : crewed.figure->getCrewMember(b.member),
                                 b.text, b.interrupt);
            }
        }
        // An empty expected text stands for nothing on show, and then there is no fade to look
        // for.
        if (*c.showing != '\0') {
            EXPECT_EQ(box->shownBarkText(), c.showing);
            // Exactly one action on the bubble shows that an interrupting bark stopped the old
            // fade before starting its own. Two fades at once would fight over the opacity.
            EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(box->getBarkBubble()), 1u)
                << "fading in";
        } else {
            EXPECT_FALSE(box->isBarkShowing());
        }
        EXPECT_EQ(box->queuedBarkCount(), c.queued);
        const auto shown = watch(12.0f);
        ASSERT_EQ(shown.size(), c.expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].second, c.expected[i].second);
            EXPECT_NEAR(shown[i].first, c.expected[i].first, 0.11f);
        }
    }
}

TEST_F(BarkBoxTest, HideBarkDropsTheQueueAndTheBubbleAtOnce)
{
    addCrew(1);
    box->addCrewBark(crewed.figure->getCrewMember(1), "one", false);
    box->addCrewBark(crewed.figure->getCrewMember(1), "two", false);
    // One second in, the bubble is visible, so the zero opacity checked after hideBark is a real
    // change and not the starting state.
    tick(1.0f);
    EXPECT_GT(box->getBarkBubble()->getOpacity(), 0);
    box->hideBark();
    EXPECT_FALSE(box->isBarkShowing());
    EXPECT_EQ(box->queuedBarkCount(), 0);
    EXPECT_EQ(box->getBarkBubble()->getOpacity(), 0);
    EXPECT_EQ(box->getBarkNameLabel()->getOpacity(), 0);
    // "two" would have come up at 5.25 s; watching for 6 s proves that no timer is left to bring
    // it.
    EXPECT_TRUE(watch(6.0f).empty()) << "the timer went with it";
}

// Paging advice with the space bar leaves a bark's timer running.
TEST_F(BarkBoxTest, AdviceOverABarkLetsTheBarkRunOn)
{
    addCrew(1);
    box->addCrewBark(crewed.figure->getCrewMember(1), "one", false);
    box->addCrewBark(crewed.figure->getCrewMember(1), "two", false);
    box->addGalacticMapAdvice();
    ASSERT_TRUE(box->openAdvice());
    // Two key releases page the advice on while the bark is still up. If they also touched the
    // bark's timer, "two" would not arrive on time.
    releaseKey(kSpace);
    releaseKey(kSpace);
    // The switch is due at 5.25 s, so 5.5 s is just long enough to see it once and too short for
    // another.
    const auto shown = watch(5.5f);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, "two");
}

// ---- Advice steps as timelines of taps ----

TEST_F(BarkBoxTest, TheRegionMapsAdvicePlaysItsHighlightsThenItsLines)
{
    addCrew(1);
    box->showAdvice(1);
    ASSERT_TRUE(box->isBoxOpen());
    EXPECT_TRUE(box->getHighlightLayer()->isVisible());
    EXPECT_FALSE(box->getStageLayer()->isVisible());
    EXPECT_FALSE(box->isInputReady());
    // The frame is placed by its centre: a 96 x 96 rectangle with its corner at (1280 - 404, -8)
    // is centred 48 further along both axes. It reaches past the lower edge of the window.
    EXPECT_POINT_EQ(box->getHighlightFrame()->getPosition(), sg::SGPoint(1280 - 404 + 48, -8 + 48));
    EXPECT_SIZE_EQ(box->getHighlightFrame()->getContentSize(), sg::SGSize(96, 96));
    // The topic is recorded when the advice is shown, not when it has been read to the end.
    EXPECT_TRUE(states(3001));

    // The click lands far from the frame on purpose: a highlight moves on wherever the player
    // clicks.
    clickAt(sg::SGPoint(10, 10));
    // The second rectangle is 525 x 404 with its corner at (1280 - 515, 89), hence half of each
    // size is added.
    EXPECT_POINT_EQ(box->getHighlightFrame()->getPosition(), sg::SGPoint(1280 - 515 + 262.5f, 89 + 202));
    clickAt(sg::SGPoint(10, 10));
    EXPECT_TRUE(box->getStageLayer()->isVisible());
    EXPECT_FALSE(box->getHighlightLayer()->isVisible());
    EXPECT_TRUE(box->isInputReady());
    EXPECT_EQ(box->getLineQueue()->count(), 4u) << "one of five shown";
    // Four clicks bring up the four waiting lines. The last one is then on screen and the box
    // still open, so the owner has heard nothing; the fifth click closes it.
    for (int i = 0; i < 4; ++i) {
        clickAt(sg::SGPoint(640, 360));
    }
    EXPECT_EQ(overlay.closed, 0);
    clickAt(sg::SGPoint(640, 360));
    EXPECT_FALSE(box->isBoxOpen());
    EXPECT_FALSE(box->getStageLayer()->isVisible());
    EXPECT_EQ(overlay.closed, 1);
}

// Skip all ends a dialogue step; the owner hears of it only when a step ran
// to its end, or always on the two maps.
TEST_F(BarkBoxTest, ClosingTellsTheOwnerByContext)
{
    addCrew(1);
    // Context 3 appears twice, because there the owner is told only if a step was finished first.
    // Contexts 1 and 2 are told even when the advice is skipped at once, and context 4 is not.
    const struct {
        int context;
        bool runToEnd;
        int told;
    } cases[] = {{3, false, 0}, {3, true, 1}, {1, false, 1}, {2, false, 1}, {4, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        overlay.closed = 0;
        box->setAdviceContext(c.context);
        box->clearQueues();
        box->addDialogLine(2, "a");
        box->addDialogLine(2, "b");
        // The first step takes "a" and "b" and the second takes "c". Two steps are needed so that
        // one can finish while the box stays open for skip all.
        box->addDialogueStep(2);
        box->addDialogLine(2, "c");
        box->addDialogueStep(1);
        ASSERT_TRUE(box->openAdvice());
        // The first click shows "b"; the second finishes that step and opens the next one with
        // "c".
        if (c.runToEnd) {
            clickAt(sg::SGPoint(640, 360));
            clickAt(sg::SGPoint(640, 360));
        }
        sg::SGNode* skip = findByTag(box, KVCinemaBase::kSkipAllTag);
        ASSERT_NE(skip, nullptr);
        // The tagged node is a container, and the button that takes the click is its first child.
        clickNode(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)));
        EXPECT_FALSE(box->isBoxOpen());
        // Skipping must also drop the steps and lines not reached, or they would turn up in the
        // next advice.
        EXPECT_EQ(box->stepCount(), 0);
        EXPECT_EQ(box->pooledLineCount(), 0);
        EXPECT_EQ(overlay.closed, c.told);
    }
}

TEST_F(BarkBoxTest, BackClosesAHighlightStepButSkipAllCannotBeReached)
{
    box->addHighlightStep(sg::SGRect(100, 100, 50, 50), "here");
    box->addHighlightStep(sg::SGRect(200, 100, 50, 50), "there");
    ASSERT_TRUE(box->openAdvice());
    sg::SGNode* skip = findByTag(box, KVCinemaBase::kSkipAllTag);
    clickNode(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)));
    EXPECT_TRUE(box->isBoxOpen()) << "the tap only moved on a step";
    // The second highlight is already on screen and so no longer counted, though the box is still
    // open.
    EXPECT_EQ(box->stepCount(), 0);
    pressBack();
    EXPECT_FALSE(box->isBoxOpen());
    EXPECT_FALSE(box->getHighlightLayer()->isVisible());
}

// A step asking for more lines than the pool holds shows those there are;
// one finding none moves straight on.
TEST_F(BarkBoxTest, DialogueStepsTakeWhatThePoolHolds)
{
    box->addDialogLine(1, "only");
    box->addDialogueStep(3);
    box->addDialogueStep(2);
    // A highlight at the end gives the empty step something to pass on to; without it the box
    // would simply close.
    box->addHighlightStep(sg::SGRect(10, 10, 10, 10), "end");
    ASSERT_TRUE(box->openAdvice());
    // The step asked for three lines, got the single one in the pool and put it on show, so
    // nothing waits in the queue.
    EXPECT_EQ(box->getLineQueue()->count(), 0u);
    EXPECT_EQ(box->getTextHistory()->count(), 1u);
    clickAt(sg::SGPoint(640, 360));
    // Kind 0 means no step is left to come: the one click went past the empty step and opened the
    // highlight.
    EXPECT_EQ(box->nextStepKind(), 0) << "the empty step passed at once";
    EXPECT_TRUE(box->getHighlightLayer()->isVisible());
    EXPECT_EQ(box->getTextHistory()->count(), 0u) << "a highlight clears the pages";
}

// ---- Highlight geometry over window sizes ----

TEST(BarkBoxGeometry, DimPanelsLeaveExactlyTheRectangleClear)
{
    // The panels come as left, top, right, bottom. For {100, 50, 200, 80} in 1280 x 720 the left
    // one is 100 wide, the right one starts at 300, the top one starts at 130 and is 590 high, and
    // the bottom one is 50 high. The second rectangle runs past the right edge, 1405 + 525 = 1930.
    const struct {
        int w, h;
        sg::SGRect rect;
    } cases[] = {{1280, 720, {100, 50, 200, 80}}, {1920, 1080, {1405, 89, 525, 404}}, {1024, 768, {0, 0, 135, 100}}};
    for (const auto& c : cases) {
        const auto p = KVBarkBox::dimPanels(c.rect, c.w, c.h);
        const float x = c.rect.origin.x, y = c.rect.origin.y, rw = c.rect.size.width, rh = c.rect.size.height;
        // Left and right are anchored at their bottom right corner.
        EXPECT_FLOAT_EQ(p[0].origin.x - p[0].size.width, 0) << "left reaches the left edge";
        // The panel's origin is its right corner, so the origin itself touches the rectangle and
        // the width is subtracted to find the far side.
        EXPECT_FLOAT_EQ(p[0].origin.x, x);
        EXPECT_FLOAT_EQ(p[2].origin.x, static_cast<float>(c.w));
        EXPECT_FLOAT_EQ(p[2].origin.x - p[2].size.width, x + rw) << "right starts at the rectangle";
        EXPECT_FLOAT_EQ(p[1].origin.y, y + rh);
        EXPECT_FLOAT_EQ(p[1].origin.y + p[1].size.height, static_cast<float>(c.h));
        EXPECT_FLOAT_EQ(p[3].size.height, y);
        EXPECT_FLOAT_EQ(p[1].size.width, rw);
        EXPECT_FLOAT_EQ(p[3].size.width, rw);
    }
}

// The caption goes 40 above the rectangle's top, or 40 below its bottom if the rectangle starts in
// the upper half or its top passes 80 % of the height. In the fourth case 300 is under the half of
// 360, but 300 + 290 = 590 is over 576, so it goes to 300 - 40 = 260.
TEST(BarkBoxGeometry, CaptionsStandAboveLowRectanglesAndInsideTheSides)
{
    // With this caption in a window 1280 wide, x is kept between 260 and 1280 - 260 = 1020.
    const sg::SGSize caption(300, 40);
    const struct {
        int w, h;
        sg::SGRect rect;
        sg::SGPoint at;
    } cases[] = {
        {1280, 720, {50, 100, 100, 100}, {260, 240}},        // centred at 100: pushed in to 260; above
        {1280, 720, {1180, 100, 100, 100}, {1020, 240}},     // centred 50 from the right
        {1280, 720, {600, 500, 100, 100}, {650, 460}},       // bottom in the upper half: below
        {1280, 720, {600, 300, 100, 290}, {650, 260}},       // top above 80 %: below
        {1920, 1080, {900, 100, 100, 100}, {950, 240}},
        {1024, 768, {400, 383, 100, 10}, {450, 433}},        // y under 384: above
        {1024, 768, {400, 384, 100, 10}, {450, 344}},        // y at the half: below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.origin.x);
        EXPECT_POINT_EQ(KVBarkBox::captionPosition(c.rect, c.w, c.h, caption), c.at);
    }
}

// ---- Topics told once per saved game ----

TEST_F(BarkBoxTest, ConsultOnTheRegionMapWorksThroughTheTopicsInOrder)
{
    addCrew(1);
    // The order is that of the script and not of the numbers. Each press has to claim the next
    // topic and only that one, so the row count after the loop must be exactly six.
    const int expected[] = {3001, 3003, 3000, 3026, 3025, 3014};
    for (int topic : expected) {
        SCOPED_TRACE(topic);
        box->showAdvice(1);
        EXPECT_TRUE(box->isBoxOpen());
        EXPECT_TRUE(states(topic));
        tapThrough();
        EXPECT_FALSE(box->isBoxOpen());
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType BETWEEN 3000 AND 3032;"), 6);
    box->showAdvice(1);
    ASSERT_TRUE(box->isBoxOpen());
    EXPECT_EQ(poolTexts().size(), 1u) << "the second of the fallback's two lines waits";
    EXPECT_EQ(box->stepCount(), 0);
    tapThrough();
    // The fallback claims no topic, so the count stays at six and the same remark can be given
    // again.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType BETWEEN 3000 AND 3032;"), 6);
}

TEST_F(BarkBoxTest, ConditionalTopicsComeOnlyWhenTheyHold)
{
    // Marks the topics that hold without any condition as told, so they do not come ahead of the
    // conditional ones tested here.
    for (int topic : {3003, 3000, 3026, 3025}) {
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(topic) + ", 1);");
    }
    // These counts are what make 3002 and 3008 apply. They stay set throughout, so the second
    // press moves on because 3002 was told and not because its condition ended.
    crewed.figure->setLevelReadyCount(1);
    crewed.figure->setLowHealthCount(2);
    box->showAdvice(4);
    EXPECT_TRUE(states(3002));
    EXPECT_FALSE(states(3008));
    tapThrough();
    box->showAdvice(4);
    EXPECT_TRUE(states(3008)) << "injuries next; morale never held";
    tapThrough();
    box->showAdvice(4);
    EXPECT_TRUE(states(3014));
    EXPECT_FALSE(states(3009));
    EXPECT_FALSE(states(3020));
}

// The claim is per saved game: a second box of the same save gets nothing
// new, and the box remembers its own claims without asking the save.
TEST_F(BarkBoxTest, ATopicIsClaimedOncePerSave)
{
    EXPECT_TRUE(box->claimAdviceTopic(3022));
    EXPECT_FALSE(box->claimAdviceTopic(3022));
    KVBarkBox* other = KVBarkBox::create(3, &host);
    ASSERT_NE(other, nullptr);
    // The second box has no record of its own yet, so its refusal can only come from the row the
    // first box wrote.
    EXPECT_FALSE(other->claimAdviceTopic(3022));
    // With the rows gone the save no longer knows the topic, and the refusal that follows comes
    // from the first box's memory alone.
    exec("DELETE FROM GameState;");
    EXPECT_FALSE(box->claimAdviceTopic(3022)) << "the box's own record";
    EXPECT_TRUE(other->claimAdviceTopic(3021));
}

TEST_F(BarkBoxTest, TheCargoListEndsByTheHold)
{
    for (int topic : {3003, 3000, 3026, 3025}) {
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(topic) + ", 1);");
    }
    const struct {
        int cargo;
        const char* ending;
    } cases[] = {{0, "The hold is empty"}, {12, "We have cargo aboard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cargo);
        exec("DELETE FROM GameState WHERE stateType = 3014;");
        // Deleting the row is not enough, as a box that has told 3014 remembers it. Each case
        // therefore needs a new box.
        KVBarkBox* fresh = KVBarkBox::create(4, &host);
        crewed.figure->setCargoTotal(c.cargo);
        fresh->addMoneyAdvice();
        // The steps are only built here and the box is never opened, so the full list and both
        // lines can still be counted.
        EXPECT_EQ(fresh->stepCount(), 4) << "three highlights and a dialogue";
        sg::SGArray* pool = fresh->getLinePool();
        ASSERT_EQ(pool->count(), 2u);
        const std::string last = static_cast<KVEDialog2Model*>(pool->objectAtIndex(1))->getDiagText();
        // A search limited to position 0 tests that the line begins with the expected words; the
        // rest of it is free to change.
        EXPECT_EQ(last.rfind(c.ending, 0), 0u) << last;
        fresh->clearQueues();
        fresh->addMoneyAdvice();
        EXPECT_EQ(fresh->stepCount(), 0) << "claimed, and nothing else holds";
    }
}

// The cargo trade topic ends on a highlight: the tap after it closes the box.
TEST_F(BarkBoxTest, AdviceEndingOnAHighlightClosesOnTheNextTap)
{
    // 3025 is left out of the topics marked as told, which makes it the next one the money advice
    // picks.
    for (int topic : {3003, 3000, 3026}) {
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(topic) + ", 1);");
    }
    box->addMoneyAdvice();
    EXPECT_TRUE(states(3025));
    ASSERT_TRUE(box->openAdvice());
    int taps = 0;
    // The limit of 20 ends the loop if the box fails to close, and the count of taps below then
    // reports it.
    while (box->isBoxOpen() && taps < 20) {
        const bool highlight = box->getHighlightLayer()->isVisible();
        // Taken before the click, since the click changes it. Zero here with a highlight visible
        // means the last step is the one on screen.
        const int left = box->stepCount();
        clickAt(sg::SGPoint(640, 360));
        ++taps;
        if (highlight && left == 0) {
            EXPECT_FALSE(box->isBoxOpen()) << "closed by the tap after the last highlight";
        }
    }
    EXPECT_EQ(taps, 2 + 4 + 1) << "two highlights, four lines, the last highlight";
}

TEST_F(BarkBoxTest, ScreenScriptsByContext)
{
    const struct {
        int context;
        int topic;
        int highlights;
        int lines;
    } cases[] = {{2, 3021, 0, 3}, {3, 3022, 3, 3}, {13, 0, 2, 7}};
    // Topic 0 marks the desertion script, which claims nothing and can be repeated. For the others
    // the step count is the highlights plus one dialogue.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        box->setAdviceContext(c.context);
        box->clearQueues();
        switch (c.context) {
            case 2: box->addGalacticMapAdvice(); break;
            case 3: box->addOrbitAdvice(); break;
            default: box->addDesertionAdvice(1); break;
        }
        EXPECT_EQ(box->stepCount(), c.highlights + 1);
        EXPECT_EQ(box->pooledLineCount(), c.lines);
        if (c.topic != 0) {
            EXPECT_TRUE(states(c.topic));
            box->clearQueues();
            c.context == 2 ? box->addGalacticMapAdvice() : box->addOrbitAdvice();
            EXPECT_EQ(box->stepCount(), 0) << "told once";
        } else {
            box->addDesertionAdvice(1);
            // The queue is not cleared between the two calls, so the second script lands behind
            // the first: 2 x (2 + 1) = 6 steps.
            EXPECT_EQ(box->stepCount(), 2 * (c.highlights + 1)) << "no topic: added every time";
        }
    }
    box->clearQueues();
    box->addOrbitAdvice();
    // Changing the context in between did not make the box forget that the orbit topic was told.
    EXPECT_EQ(box->stepCount(), 0);
    exec("DELETE FROM GameState WHERE stateType = 3022;");
    KVBarkBox* orbit = KVBarkBox::create(3, &host);
    scene->addChild(orbit, 26);
    orbit->addOrbitAdvice();
    ASSERT_TRUE(orbit->openAdvice());
    frame();
    // Three frames 86 wide, with left edges at 520, 600 and 680, have their centres 43 further on.
    // Only x is checked.
    const float centres[] = {520 + 43, 600 + 43, 680 + 43};
    for (float x : centres) {
        EXPECT_FLOAT_EQ(orbit->getHighlightFrame()->getPosition().x, x);
        clickAt(sg::SGPoint(640, 360));  // a click anywhere pages on
    }
}

// The advice after a landing on which crew deserted opens on the event log
// with how many of them left.
TEST_F(BarkBoxTest, TheDesertionAdviceCountsTheCrewWhoLeft)
{
    addCrew(1);
    // One deserter needs the singular wording without a figure; two and five check that the number
    // is put into the plural.
    const struct {
        int deserted;
        const char* told;
    } cases[] = {
        {1, "A crew member has deserted the ship and vanished into the spice hall."},
        {2, "2 crew members have deserted the ship and vanished into the spice hall."},
        {5, "5 crew members have deserted the ship and vanished into the spice hall."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deserted);
        KVBarkBox* landing = KVBarkBox::create(KVBarkBox::kDesertion, &host);
        ASSERT_NE(landing, nullptr);
        landing->showDesertionAdvice(c.deserted);
        ASSERT_TRUE(landing->isBoxOpen());
        EXPECT_TRUE(landing->getHighlightLayer()->isVisible());
        EXPECT_EQ(landing->getHighlightTitle()->getString(), std::string(c.told));
    }
}

TEST_F(BarkBoxTest, CrewCombatsContextLeavesTheBoxClosed)
{
    // The stale line and step show that a context without advice still empties the queues before
    // leaving the box closed.
    box->addDialogLine(1, "stale");
    box->addDialogueStep(1);
    box->showAdvice(17);
    EXPECT_FALSE(box->isBoxOpen());
    EXPECT_EQ(box->getAdviceContext(), 17);
    EXPECT_EQ(box->stepCount(), 0);
    EXPECT_EQ(box->pooledLineCount(), 0);
}

// With nobody aboard to answer, the fallback is the captain's line alone.
TEST_F(BarkBoxTest, TheFallbackNeedsACrewMemberForItsSecondLine)
{
    // No member has been added yet, so the ship's crew is empty on this first call.
    box->addFallbackAdvice();
    EXPECT_EQ(box->pooledLineCount(), 1);
    box->clearQueues();
    addCrew(1);
    box->addFallbackAdvice();
    EXPECT_EQ(box->pooledLineCount(), 2);
    ASSERT_TRUE(box->openAdvice());
    frame();
    clickAt(sg::SGPoint(640, 360));  // a click anywhere pages on
    EXPECT_EQ(box->getTextHistory()->count(), 2u);
}

TEST_F(BarkBoxTest, TheRegisteredMakerGivesEveryOwnerABox)
{
    // The maker is static and may have been set before this test. Clearing it first gives a known
    // start, and clearing it again at the end keeps it from reaching later tests.
    KVHudBarkBox::setMaker(nullptr);
    sg::SGNode* node = nullptr;
    EXPECT_EQ(KVHudBarkBox::make(1, &crewed, &node), nullptr);
    EXPECT_EQ(node, nullptr);
    KVBarkBox::registerMaker();
    // The same box comes back twice, as the interface the owner calls and as the node it adds to
    // its scene. It is made closed.
    KVHudBarkBox* made = KVHudBarkBox::make(2, &crewed, &node);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<KVBarkBox*>(node), nullptr);
    EXPECT_FALSE(made->isBoxOpen());
    KVHudBarkBox::setMaker(nullptr);
}

// ---- Combat, card draw and ship status scripts ----

// One combat topic a press, in the fixed order, each handing its orders tab
// over before the box opens; the seventh press closes the box at once.
TEST_F(BarkBoxTest, CombatConsultGivesOneTopicAPressAndItsTab)
{
    KVEShipEngineModel* engine = KVEShipEngineModel::create();
    // The engine's action points are quoted in the first topic, and 7 is looked for in the text
    // below.
    engine->setActionPoints(7);
    crewed.figure->setEngine(engine);
    // The expected rectangles are worked out from the box's own width, so they hold for whatever
    // window the fixture uses.
    const int W = static_cast<int>(box->getContentSize().width);
    const struct {
        int topic;
        int tab;
        std::vector<int> kinds;  // 1 dialogue, 2 highlight
    } presses[] = {
        {3027, 0, {1, 2, 1, 2, 2, 1}}, {3032, 0, {1}},          {3028, 0, {1, 2, 2, 2, 1}},
        {3029, 1, {1, 2, 2, 2, 1}},    {3030, 2, {1, 2, 2, 2, 1}}, {3031, 3, {1, 2, 2, 2, 1}},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.topic);
        std::vector<int> kinds;
        // Starts as true so that a callback that is never called fails the check below instead of
        // passing unnoticed.
        bool openAtTab = true;
        std::vector<std::string> lines;
        // Steps and lines are collected inside the callback because the box is still closed then.
        // Opening it takes the first step off the list and its lines out of the pool.
        const int tab = box->showCombatAdvice([&](int chosen) {
            EXPECT_EQ(chosen, press.tab);
            openAtTab = box->isBoxOpen();
            for (int i = 0; i < box->stepCount(); ++i) {
                kinds.push_back(box->stepKindAt(i));
            }
            lines = scriptLines();
            if (press.topic == 3027) {
                // For a width of 1280 this is 640 + 90 + 300 = 1030.
                EXPECT_EQ(box->stepRectAt(3).origin.x, W / 2 + 90 + (W - 680) / 2);
                EXPECT_EQ(box->stepRectAt(3).size.width, 180);
            } else if (press.tab != 0) {
                // For a width of 1280 this is 640 - 300 - 50 = 290, with a frame 700 wide.
                EXPECT_EQ(box->stepRectAt(1).origin.x, W / 2 - (W - 680) / 2 - 50);
                EXPECT_EQ(box->stepRectAt(1).size.width, W - 580);
            }
        });
        EXPECT_EQ(tab, press.tab);
        EXPECT_FALSE(openAtTab) << "the tab comes to the front first";
        EXPECT_EQ(kinds, press.kinds);
        EXPECT_TRUE(box->isBoxOpen());
        EXPECT_TRUE(states(press.topic));
        if (press.topic == 3027) {
            ASSERT_GE(lines.size(), 2u);
            EXPECT_NE(lines[1].find("the 7 Reactor Points"), std::string::npos) << lines[1];
        }
        tapThrough();
        EXPECT_FALSE(box->isBoxOpen());
    }
    // Starts at -1, which is no tab, so the 0 checked below proves that the callback ran even with
    // nothing left to tell.
    int handed = -1;
    EXPECT_EQ(box->showCombatAdvice([&](int chosen) { handed = chosen; }), 0);
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(box->isBoxOpen()) << "nothing left to say in combat: no money advice, no remark";
}

// The expected values are whole pixels. On a window of 1280 the card row and the risk panel start
// left of the window's edge, at -20 and -10, and are meant to stay there.
TEST_F(BarkBoxTest, CardDrawLayoutFollowsTheWindow)
{
    const struct {
        int w, h;
        sg::SGRect cards, risk, talents;
    } cases[] = {
        {1920, 1080, {290, 567, 1325, 424}, {50, 66, 870, 497}, {994, 66, 870, 497}},
        {1280, 720, {-20, 320, 973, 311}, {-10, 66, 610, 250}, {674, 66, 610, 250}},
        // An odd row offset (33) halves to a whole margin of 16.
        {1366, 768, {13, 320, 1122, 359}, {6, 66, 637, 250}, {717, 66, 637, 250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const KVBarkBox::CardDrawLayout layout = KVBarkBox::cardDrawLayout(c.w, c.h);
        EXPECT_TRUE(layout.cards.equals(c.cards)) << layout.cards.origin.x << " " << layout.cards.origin.y << " "
                                                  << layout.cards.size.width << " " << layout.cards.size.height;
        EXPECT_TRUE(layout.riskPanel.equals(c.risk));
        EXPECT_TRUE(layout.talentPanel.equals(c.talents));
    }
}

// The draw screens share two topics: the first Consult explains the draw in
// the words of its operation, the next the talents, whatever the operation.
TEST_F(BarkBoxTest, CardDrawAdviceNamesTheOperation)
{
    box->setAdviceContext(KVBarkBox::kExplorationDraw);
    box->clearQueues();
    box->addCardDrawAdvice();
    ASSERT_EQ(box->stepCount(), 5);
    EXPECT_EQ(box->stepTextAt(1), "When you explore a planet's wilderness, one of these five cards will be your final "
                                  "result.");
    const std::vector<std::string> first = scriptLines();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[2].find("Each attempt to explore a planet's wilderness is a gamble"), std::string::npos);

    // The operation changes between the two calls while the box stays the same. Its claim on the
    // first topic holds, so the talents come next, now in the words of the black market.
    box->setAdviceContext(KVBarkBox::kBlackMarketDraw);
    box->clearQueues();
    box->addCardDrawAdvice();
    ASSERT_EQ(box->stepCount(), 3);
    // The talent topic opens on a highlight, while the lines it is to say are already waiting in
    // the pool.
    EXPECT_EQ(box->stepKindAt(0), KVBarkBox::kHighlightStep);
    const std::vector<std::string> second = scriptLines();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(second[1].find("help us sneak into a Black Market the better"), std::string::npos) << second[1];

    box->clearQueues();
    box->addCardDrawAdvice();
    EXPECT_EQ(box->stepCount(), 0);
}

// The ship status screen's skill pools are framed right of its middle, below
// its top panel; with every topic told the box opens on the captain's remark.
TEST_F(BarkBoxTest, ShipStatusAdviceFollowsTheTopPanel)
{
    const int W = static_cast<int>(box->getContentSize().width);
    const int H = static_cast<int>(box->getContentSize().height);
    // The panel's top has to be set before the advice is shown, since the frames are worked out
    // from it.
    box->setOwnerPanelTop(350);
    box->showShipStatusAdvice();
    ASSERT_TRUE(box->isBoxOpen());
    EXPECT_EQ(box->getAdviceContext(), KVBarkBox::kZone);
    // For a window of 1280 x 720 this is 720 - 350 - 95 = 275, which puts the frames at x = 1110
    // and y = -175, partly outside the window.
    const int B = H - 350 - 95;
    // The first frame is on screen; three more frames, the lines, the hull's.
    ASSERT_EQ(box->stepCount(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(box->stepRectAt(i).equals(sg::SGRect(W / 2 + 470, B - 450, 440, 460))) << i;
    }
    EXPECT_EQ(box->stepKindAt(3), KVBarkBox::kDialogueStep);
    // The hull's frame starts 10 further left than the skill pools' but has the same size.
    EXPECT_TRUE(box->stepRectAt(4).equals(sg::SGRect(W / 2 + 460, B - 450, 440, 460)));
    tapThrough();

    // Marks the ship status topics and the money topics as told, so that nothing but the fallback
    // remark is left.
    for (int topic : {3010, 3011, 3012, 3013, 3015, 3000, 3002, 3003, 3008, 3009, 3014, 3020, 3025, 3026}) {
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(topic) + ", 1);");
    }
    // A new box starts without claims of its own, so it has to learn from the rows just inserted
    // that the topics are told.
    KVBarkBox* fresh = KVBarkBox::create(4, &host);
    ASSERT_NE(fresh, nullptr);
    scene->addChild(fresh, 26);
    fresh->showShipStatusAdvice();
    EXPECT_TRUE(fresh->isBoxOpen());
    EXPECT_EQ(fresh->stepCount(), 0) << "one dialogue step, on screen";
    // No crew was added, so the fallback is the captain's line alone and the queue is empty once
    // it is shown.
    EXPECT_EQ(fresh->getLineQueue()->count(), 0u) << "its one line shown";
}

}  // namespace
