#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/story/cinemas/IntroCinemaFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Zones.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVAppearance.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAnimationData.h"
#include "state/KVMapShipSprite.h"
#include "story/KVCinemaRegistry.h"
#include "story/cinemas/KVCinema5000Intro.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "ui/CCGTextWriterWidget.h"

namespace {

using storyscreen::StoryScreenTest;

using introscreen::IntroCinemaTest;
using introscreen::kIntroSpace;

// Each timed beat hands over to the next on its own clock; the council's
// first line follows 3.5 s after the orbit.
TEST_F(IntroCinemaTest, TheBeatsRunOnTheirTimers)
{
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getLineQueue()->count(), 15u);
    EXPECT_FALSE(intro->getStageLayer()->isVisible()) << "no dialogue during the court";
    // A timed beat moves the index on to its successor when it is staged.
    const struct {
        float at;
        int index;
        bool council;
    } timeline[] = {{21.4f, 1, false}, {0.3f, 2, false}, {12.6f, 2, false},
                    {0.3f, 3, false},  {14.6f, 3, false}, {0.4f, 3, true}};
    EXPECT_EQ(intro->getStageIndex(), 1);
    for (const auto& step : timeline) {
        tick(step.at);
        EXPECT_EQ(intro->getStageIndex(), step.index) << step.at;
        EXPECT_EQ(intro->isStaged(), step.council) << step.at;
    }
    EXPECT_TRUE(intro->isStaged());
    EXPECT_TRUE(intro->getStageLayer()->isVisible());
    EXPECT_EQ(intro->getLineQueue()->count(), 15u);
    tick(3.3f);
    EXPECT_EQ(intro->getLineQueue()->count(), 15u);
    tick(0.3f);
    EXPECT_EQ(intro->getLineQueue()->count(), 14u) << "the first council line 3.5 s after the orbit";
    EXPECT_NE(intro->getLoopSoundId(), 0u) << "the arrival's loop still plays";
}

// Skip all (or space) during any timed beat goes to the council; during the
// council it closes, and the weapons lent for the scene are taken back.
TEST_F(IntroCinemaTest, SkippingAtEachBeat)
{
    const struct {
        float wait;  // before the skip
        int beat;
        bool useSpace;
    } cases[] = {{1.0f, 0, false}, {22.0f, 1, true}, {35.0f, 2, false}, {50.0f, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beat);
        KVCinema5000Intro* intro = open();
        ASSERT_NE(intro, nullptr);
        tick(c.wait);
        ASSERT_EQ(intro->getStageIndex(), c.beat == 0 ? 1 : c.beat == 1 ? 2 : 3);
        ASSERT_EQ(intro->isStaged(), c.beat == 3);
        ASSERT_FALSE(backOnTheMap());
        if (c.useSpace) {
            pressKey(kIntroSpace);
            EXPECT_EQ(intro->getStageIndex(), c.beat < 3 ? 3 : 4) << "space acts as it goes down";
            releaseKey(kIntroSpace);
        } else {
            sg::SGNode* skip = findByTag(intro->getStageNode(), KVCinema5000Intro::kSkipAllTag);
            if (c.beat == 3) {
                skip = findByTag(intro->getStageLayer(), KVCinema5000Intro::kSkipAllTag);
            }
            ASSERT_NE(skip, nullptr);
            clickNode(static_cast<sg::SGNode*>(skip->getChildren()->objectAtIndex(0)));
        }
        if (c.beat < 3) {
            EXPECT_EQ(intro->getStageIndex(), 3);
            EXPECT_TRUE(intro->isStaged());
            EXPECT_TRUE(intro->getStageLayer()->isVisible());
            EXPECT_EQ(intro->getStageNode()->getChildrenCount(), 0u) << "the stage emptied";
            tick(3.6f);
            EXPECT_EQ(intro->getLineQueue()->count(), 14u);
            pressKey(kIntroSpace);
            EXPECT_EQ(intro->getStageIndex(), 4);
            releaseKey(kIntroSpace);
        }
        EXPECT_EQ(intro->getStageIndex(), 4);
        tick(0.5f);
        EXPECT_TRUE(backOnTheMap());
        EXPECT_EQ(captain->getWeapon1Id(), 0);
        SGDICT_FOREACH(crewed.figure->getCrew(), element)
        {
            auto* m = static_cast<KVEGameCharacterModel*>(element->getObject());
            EXPECT_EQ(m->getWeapon1Id(), m->getCrewTypeId() == 2 ? 0 : 5) << m->getGameCharacterId();
        }
        captain->setWeapon1Id(5);
        SGDICT_FOREACH(crewed.figure->getCrew(), element)
        {
            static_cast<KVEGameCharacterModel*>(element->getObject())->setWeapon1Id(5);
        }
    }
}

// Once closed, the intro drops the pictures of its own beats from the cache
// and keeps the backgrounds the map and the fights show again.
TEST_F(IntroCinemaTest, ClosingDropsItsOwnPicturesAndKeepsTheSharedOnes)
{
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    const char* dropped[] = {"planets/crewcombat_bg_1.jpg", "planets/landed_court.jpg", "planets/intro_planet.png"};
    const char* kept[] = {"tiles/Blue-planet-and-interior.jpg"};
    for (const char* image : dropped) {
        ASSERT_NE(cache->addImage(image), nullptr) << image;
    }
    for (const char* image : kept) {
        ASSERT_NE(cache->addImage(image), nullptr) << image;
    }
    tick(50.0f);
    ASSERT_TRUE(intro->isStaged());
    tick(3.6f);
    pressKey(kIntroSpace);
    releaseKey(kIntroSpace);
    tick(0.5f);
    ASSERT_TRUE(backOnTheMap());
    frame();
    frame();
    for (const char* image : dropped) {
        EXPECT_EQ(cache->textureForKey(image), nullptr) << image;
    }
    for (const char* image : kept) {
        EXPECT_NE(cache->textureForKey(image), nullptr) << image;
    }
}

// A tap during the wordless beats shows nothing; during the council it pages.
TEST_F(IntroCinemaTest, TapsPageOnlyTheCouncil)
{
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(intro->getLineQueue()->count(), 15u);
    tick(0.6f);  // the stage's Skip all fades in
    ASSERT_TRUE(pressMatching(intro, "Skip", sgtest::itemWithWord("btn_text_skipall_normal.png")));
    tick(3.6f);
    clickAt(sg::SGPoint(640, 360));
    EXPECT_EQ(intro->getLineQueue()->count(), 13u);
    EXPECT_EQ(intro->getStageIndex(), 3);
}

// The court and the departure keep the curtain over their stage for the whole
// beat; the arrival has none.
TEST_F(IntroCinemaTest, TheCurtainStaysOverTheFirstTwoBeats)
{
    const struct {
        float at;  // since the cinema opened
        int index;
        bool curtain;
    } cases[] = {{3.0f, 1, true}, {20.0f, 1, true}, {25.0f, 2, true}, {34.0f, 2, true}, {37.0f, 3, false}};
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    float now = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        tick(c.at - now);
        now = c.at;
        ASSERT_EQ(intro->getStageIndex(), c.index);
        sg::SGNode* curtain = nullptr;
        sg::SGArray* children = intro->getStageNode()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            if (node->getZOrder() == 100 && dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr) {
                curtain = node;
            }
        }
        ASSERT_EQ(curtain != nullptr, c.curtain);
        if (curtain != nullptr) {
            EXPECT_TRUE(curtain->isVisible());
            EXPECT_EQ(static_cast<sg::extension::SGScale9Sprite*>(curtain)->getOpacity(), 255);
        }
    }
}

// The stage's sprites showing one of the pictures named.
std::vector<sg::SGNode*> stagedPictures(KVCinema5000Intro* intro, const std::vector<std::string>& files)
{
    std::vector<sg::SGNode*> found;
    sg::SGTextureCache* cache = sg::SGTextureCache::sharedTextureCache();
    sg::SGArray* children = intro->getStageNode()->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        for (const std::string& file : files) {
            sg::SGTexture2D* texture = cache->textureForKey(file.c_str());
            if (sprite != nullptr && texture != nullptr && sprite->getTexture() == texture) {
                found.push_back(sprite);
            }
        }
    }
    return found;
}

sg::SGRect onScreen(sg::SGNode* node)
{
    const sg::SGRect box = node->boundingBox();
    const sg::SGPoint low = node->getParent()->convertToWorldSpace(box.origin);
    const sg::SGPoint high = node->getParent()->convertToWorldSpace(sg::SGPoint(box.getMaxX(), box.getMaxY()));
    return sg::SGRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The pictures are drawn at the size the cinema places them for: the court's
// four banners hang inside the window, and the departure's shutter, once open,
// has left it on both sides.
TEST_F(IntroCinemaTest, TheBannersHangInTheWindowAndTheShutterOpensOutOfIt)
{
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    const sg::SGSize win = director->getWinSize();
    const sg::SGRect window(0, 0, win.width, win.height);
    tick(0.5f);
    std::vector<std::string> bannerFiles;
    for (int faction = 1; faction <= 9; ++faction) {
        bannerFiles.push_back("planets/banner_" + std::to_string(faction) + "_intro.png");
    }
    const std::vector<sg::SGNode*> banners = stagedPictures(intro, bannerFiles);
    ASSERT_EQ(banners.size(), 4u);
    for (sg::SGNode* banner : banners) {
        const sg::SGRect box = onScreen(banner);
        EXPECT_TRUE(window.containsPoint(box.origin) &&
                    window.containsPoint(sg::SGPoint(box.getMaxX(), box.getMaxY())))
            << "a banner at (" << box.getMinX() << ", " << box.getMinY() << ") to (" << box.getMaxX() << ", "
            << box.getMaxY() << ") in a window of " << win.width << " x " << win.height;
    }
    tick(21.2f);
    const std::vector<sg::SGNode*> closed = stagedPictures(intro, {"planets/intro_corners.png"});
    ASSERT_EQ(closed.size(), 2u);
    for (sg::SGNode* corner : closed) {
        EXPECT_TRUE(onScreen(corner).intersectsRect(window)) << "the shutter starts closed";
    }
    tick(5.5f);
    for (sg::SGNode* corner : stagedPictures(intro, {"planets/intro_corners.png"})) {
        const sg::SGRect box = onScreen(corner);
        EXPECT_FALSE(box.getMaxX() > 0.5f && box.getMinX() < win.width - 0.5f)
            << "a corner frame still at " << box.getMinX() << " to " << box.getMaxX() << " once the shutter opened";
    }
}

// The ship's set-up animation raises its event, which lights both engines
// (the second engine bone stands away from the origin).
TEST_F(IntroCinemaTest, TheShipsEventLightsItsEngines)
{
    KVCinema5000Intro* intro = open();
    ASSERT_NE(intro, nullptr);
    tick(34.6f);
    ASSERT_EQ(intro->getStageIndex(), 3) << "beat two staged";
    ASSERT_FALSE(intro->isStaged());
    spine::SkeletonAnimation* ship = nullptr;
    sg::SGArray* children = intro->getStageNode()->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count() && ship == nullptr; ++i) {
        auto* node = dynamic_cast<spine::SkeletonAnimation*>(children->objectAtIndex(i));
        if (node != nullptr && node->findBone("Engine") != nullptr) {
            ship = node;
        }
    }
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getChildByTag(KVCinema5000Intro::kEngineTag), nullptr) << "not before the event";
    spine::TrackEntry* setup = ship->getCurrent(0);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->animation->name(), "Setup default") << "the ship type's skin";
    tick(1.0f);
    EXPECT_NE(ship->getChildByTag(KVCinema5000Intro::kEngineTag), nullptr);
    EXPECT_NE(ship->getChildByTag(KVCinema5000Intro::kEngine2Tag), nullptr);
    EXPECT_EQ(captain->getWeapon1Id(), 1) << "armed for the scene";
}

TEST_F(IntroCinemaTest, TheScriptNamesThePlanetZoneAndFaction)
{
    const std::string planet = gamedb::readMapPlanetById(*databases().save, planetId)->getName();
    const std::string zone = gamedb::readMapZone(*databases().save, zoneId)->getName();
    ASSERT_EQ(planet, "Tessaly");
    ASSERT_EQ(zone, "Port Arrow");
    const struct {
        int faction;
        const char* article;
    } cases[] = {{8, "An "}, {3, "A "}, {1, "A "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faction);
        captain->setFactionId(c.faction);
        KVCinema5000Intro* intro = KVCinema5000Intro::create(KVCinema5000Intro::kEventId, &host);
        ASSERT_NE(intro, nullptr);
        EXPECT_NE(queuedText(intro, 0).find(planet), std::string::npos);
        EXPECT_EQ(queuedText(intro, 4).rfind(c.article, 0), 0u) << queuedText(intro, 4);
        EXPECT_NE(queuedText(intro, 13).find(zone), std::string::npos);
        EXPECT_NE(queuedText(intro, 14).find(zone), std::string::npos);
        // The arbiter goes by the name the escort and the missions list give her.
        EXPECT_NE(queuedText(intro, 9).find("Arbiter Tamsyrel"), std::string::npos) << queuedText(intro, 9);
        auto* last = static_cast<KVEDialog2Model*>(intro->getLineQueue()->objectAtIndex(14));
        EXPECT_EQ(last->getFont(), 1);
        EXPECT_EQ(static_cast<KVEDialog2Model*>(intro->getLineQueue()->objectAtIndex(13))->getFont(), 2);
    }
    EXPECT_EQ(KVCinema5000Intro::heraldBlessing(10, "Varro"), "");
    EXPECT_NE(KVCinema5000Intro::heraldBlessing(5, "Varro").find("Varro"), std::string::npos);
}

}  // namespace
