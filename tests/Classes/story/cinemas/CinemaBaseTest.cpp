#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "base/SGDictionary.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGRGBAProtocol.h"
#include "nodes/SGScene.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEDialog2Model.h"
#include "rules/KVAppearance.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "story/KVCinemaRegistry.h"
#include "story/KVStoryLineView.h"
#include "story/cinemas/KVCinemaBase.h"

namespace {

using storyscreen::StoryScreenTest;

constexpr int kSpace = 32;
// The shipped block that opens the bare base cinema (event id 0).
constexpr int kBaseCinemaBlock = 7820;

class CinemaBaseTest : public StoryScreenTest {
protected:
    // Plays the block and waits until its cinema's scene has come in.
    KVCinemaBase* openCinema()
    {
        player = play(kBaseCinemaBlock);
        if (player == nullptr) {
            return nullptr;
        }
        tick(0.25f);
        tick(0.3f);
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0
                   ? dynamic_cast<KVCinemaBase*>(children->objectAtIndex(0))
                   : nullptr;
    }
    // The cinema has gone back to the block player, which then leaves too.
    void expectBackAndPlayerGone()
    {
        tick(0.3f);
        ASSERT_FALSE(playerGone());
        EXPECT_EQ(director->getRunningScene()->getChildren()->objectAtIndex(0), player) << "back to the player";
        tick(0.8f);
        EXPECT_TRUE(playerGone());
    }

    KVBlockPlayer* player = nullptr;
};

// The base's own script: one captain line shown at once; the next click finds
// the queue dry and finishes the only stage.
TEST_F(CinemaBaseTest, TheEmptyCinemaClosesOnTheClickAfterItsLine)
{
    KVCinemaBase* cinema = openCinema();
    ASSERT_NE(cinema, nullptr);
    EXPECT_EQ(delegate.effects, std::vector<int>{kBaseCinemaBlock}) << "outcomes first";
    EXPECT_TRUE(cinema->isInputReady());
    EXPECT_EQ(cinema->getLineQueue()->count(), 0u);
    EXPECT_EQ(cinema->getTextHistory()->count(), 1u);
    EXPECT_EQ(cinema->getBlockDelegate(), nullptr) << "the bare base gets no delegate";
    EXPECT_DOUBLE_EQ(cinema->getUiScale(), 426 / 432.0) << "a third of 1280 is under 432";
    clickAt(sg::SGPoint(640, 360));
    EXPECT_FALSE(cinema->isInputReady());
    expectBackAndPlayerGone();
}

TEST_F(CinemaBaseTest, TheSpaceBarAdvancesOnRelease)
{
    KVCinemaBase* cinema = openCinema();
    ASSERT_NE(cinema, nullptr);
    pressKey(kSpace);
    EXPECT_TRUE(cinema->isInputReady()) << "nothing on the press";
    releaseKey(kSpace);
    EXPECT_FALSE(cinema->isInputReady());
    expectBackAndPlayerGone();
}

TEST_F(CinemaBaseTest, SkipAllLeavesAtOnce)
{
    KVCinemaBase* cinema = openCinema();
    ASSERT_NE(cinema, nullptr);
    sg::SGNode* menu = findByTag(cinema, KVCinemaBase::kSkipAllTag);
    ASSERT_NE(menu, nullptr);
    clickNode(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)));
    EXPECT_FALSE(cinema->isInputReady());
    expectBackAndPlayerGone();
}

// The Skip All button, the caption written on it and the bar behind it
// appear together: none shows ahead of the others while they fade in.
TEST_F(CinemaBaseTest, SkipAllFadesInWithItsCaption)
{
    KVCinemaBase* cinema = KVCinemaBase::create(0, &host);
    ASSERT_NE(cinema, nullptr);
    sg::SGScene* own = sg::SGScene::create();
    own->addChild(cinema);
    director->pushScene(own);
    auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(cinema, KVCinemaBase::kSkipAllTag));
    ASSERT_NE(menu, nullptr);
    auto* button = static_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0));
    auto* image = dynamic_cast<sg::SGRGBAProtocol*>(button->getNormalImage());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(button->getNormalImage()->getChildrenCount(), 1u);
    auto* caption = dynamic_cast<sg::SGRGBAProtocol*>(button->getNormalImage()->getChildren()->objectAtIndex(0));
    ASSERT_NE(caption, nullptr);
    auto* bar = dynamic_cast<sg::SGRGBAProtocol*>(findByTag(cinema, KVStoryLineView::kSkipAllBarTag));
    ASSERT_NE(bar, nullptr);
    for (float step : {0.0f, 0.1f, 0.15f, 0.3f}) {
        tick(step);
        SCOPED_TRACE(step);
        EXPECT_LE(caption->getDisplayedOpacity(), image->getDisplayedOpacity() + 1) << "the caption before its button";
        EXPECT_NEAR(bar->getOpacity(), image->getDisplayedOpacity(), 1);
    }
    EXPECT_EQ(caption->getDisplayedOpacity(), 255);
    EXPECT_EQ(image->getDisplayedOpacity(), 255);
}

// Every cinema a shipped block names is one the game lists; an id it does
// not list opens nothing and applies nothing.
TEST_F(CinemaBaseTest, TheRegistryListsEveryShippedCinemaAndNoOther)
{
    sg::SGArray* blocks = databases().data->readBlock2sByEventType("CinemaEvent");
    ASSERT_NE(blocks, nullptr);
    std::vector<int> named;
    for (unsigned i = 0; i < blocks->count(); ++i) {
        const int id = static_cast<KVEBlock2Model*>(blocks->objectAtIndex(i))->getEventId();
        EXPECT_TRUE(KVCinemaRegistry::isListed(id)) << "block " << id;
        named.push_back(id);
    }
    for (int id : KVCinemaRegistry::listedIds()) {
        EXPECT_NE(std::find(named.begin(), named.end(), id), named.end()) << "no block opens cinema " << id;
    }
    for (int id : {4101, 5000, 1, -1}) {
        EXPECT_FALSE(KVCinemaRegistry::isListed(id)) << id;
        EXPECT_EQ(KVCinemaRegistry::make(id, &host, nullptr), nullptr) << id;
    }

    dataRow("CREATE TEMP TABLE fixture AS SELECT * FROM Block2 WHERE _id = 7820;");
    dataRow("UPDATE fixture SET _id = 9950, eventId = 4101, postGold = 9;");
    dataRow("INSERT INTO Block2 SELECT * FROM fixture; DROP TABLE fixture;");
    play(9950);
    tick(0.25f);
    EXPECT_TRUE(delegate.effects.empty());
    tick(0.8f);
    EXPECT_TRUE(playerGone());
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 1000);
}

// A region map whose ship carries a captain and one officer, a story
// character, for the speakers of a script.
class CrewedStoryMap : public storyscreen::StoryMap {
public:
    KVMapShipSprite* figure = nullptr;
    KVMapShipSprite* getShipFigure() override { return figure; }
};

// The captain, a scene speaker, then a story character of the crew.
class ThreeSpeakerCinema : public KVCinemaBase {
public:
    static constexpr int kStoryOfficer = 640;
    static ThreeSpeakerCinema* create(KVMapGameActivity* host)
    {
        auto* cinema = new ThreeSpeakerCinema();
        if (!cinema->init(0, host)) {
            delete cinema;
            return nullptr;
        }
        cinema->autorelease();
        return cinema;
    }
    void buildScript() override
    {
        queueLine("Mine.", 1);
        queueLine("Hers.", -1);
        KVEDialog2Model* line = KVEDialog2Model::create();
        line->setDiagText("His.");
        line->setUseCharacterFace(kStoryOfficer);
        getLineQueue()->addObject(line);
    }
};

class CinemaSpeakerTest : public StoryScreenTest {
protected:
    void SetUp() override
    {
        StoryScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVAppearanceCounts counts;
        counts.maleOutfits = 30;
        counts.femaleOutfits = 30;
        setAppearanceCounts(counts);
        crewed.delegate = &delegate;
        crewed.save = map.save;
        crewed.data = map.data;
        crewed.figure = KVMapShipSprite::create();
        crewed.figure->retain();
        crewed.figure->setCaptain(member(1, 1));
        crewed.figure->setCrew(sg::SGDictionary::create());
        KVEGameCharacterModel* officer = member(2, 2);
        officer->setStoryCharacterId(ThreeSpeakerCinema::kStoryOfficer);
        crewed.figure->getCrew()->setObject(officer, 2);
        host.setRegionMap(&crewed);
    }
    void TearDown() override
    {
        if (crewed.figure != nullptr) {
            crewed.figure->release();
        }
        setAppearanceCounts(KVAppearanceCounts{});
        StoryScreenTest::TearDown();
    }
    KVEGameCharacterModel* member(int id, int crewType)
    {
        KVEGameCharacterModel* c = KVEGameCharacterModel::create();
        c->setGameCharacterId(id);
        c->setCharacterId(10 + id);
        c->setCrewTypeId(crewType);
        c->setCrewSkinId(12);
        c->setFaceId(5);
        c->setDisplayName(id == 1 ? "Ilse Varro" : "Oren Taal");
        c->setJobType(3);
        return c;
    }
    bool arrowShows(const KVCinemaBase* cinema, const char* frame)
    {
        return cinema->view().arrow()->isFrameDisplayed(
            sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }

    CrewedStoryMap crewed;
};

// The captain's line has the captain's own arrow; a scene speaker's line
// after it shrinks the captain's column as any right-hand speaker does, its
// drawn crew member hidden behind the scene speaker; a story character
// speaks from the left with the plain arrow, and the left column returns.
TEST_F(CinemaSpeakerTest, EachSpeakerTakesItsSideAndItsArrow)
{
    ThreeSpeakerCinema* cinema = ThreeSpeakerCinema::create(&host);
    ASSERT_NE(cinema, nullptr);
    scene->addChild(cinema);
    frame();
    const KVStoryLineView& view = cinema->view();
    const float full = static_cast<float>(cinema->getUiScale());
    EXPECT_NE(view.leftPortrait(), nullptr);
    EXPECT_TRUE(arrowShows(cinema, "ui_blockplayer_arrow1_left.png"));

    clickAt(sg::SGPoint(640, 360));
    tick(0.4f);
    EXPECT_NE(view.rightPortrait(), nullptr) << "a crew member drawn for the line";
    EXPECT_FALSE(view.rightColumn()->isVisible()) << "the scene speaker stands in its place";
    EXPECT_NEAR(view.leftColumn()->getScale(), 0.9f * full, 0.001f) << "the captain steps back";
    // ... and slides 20 points towards the window's edge, so that its frame
    // stands past the edge by what the slide takes beyond the 10-point inset.
    const float home = 10.0f;
    EXPECT_NEAR(view.leftColumn()->getPositionX(), home - 20.0f, 0.001f);
    const sg::SGRect frameBox = view.leftBoxFrame()->boundingBox();
    EXPECT_NEAR(view.leftColumn()->convertToWorldSpace(frameBox.origin).x, home - 20.0f, 0.001f)
        << "the silent captain's frame";

    clickAt(sg::SGPoint(640, 360));
    tick(0.4f);
    EXPECT_EQ(std::string(view.leftName()->getString()), "Oren Taal");
    EXPECT_TRUE(arrowShows(cinema, "ui_blockplayer_arrow1.png")) << "only the captain has the left arrow";
    EXPECT_NEAR(view.leftColumn()->getScale(), full, 0.001f);
    EXPECT_NEAR(view.leftColumn()->getPositionX(), home, 0.001f) << "the left column slides back to its place";
}

}  // namespace
