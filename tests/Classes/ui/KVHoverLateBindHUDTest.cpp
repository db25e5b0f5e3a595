/*
 * Checks the ship alert list in two ways: as data, by comparing the rows and sentences built from
 * a ship's state, and as a drawn box, by showing it and reading its frame, its layout and its
 * place on the window. The fixture makes a ship and hangs it on a region map; the box is created
 * from that map, while the row helper reads the same ship directly. Tests change the ship first
 * and ask afterwards, since rows come from the state at the moment of the call or of the showing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ui/KitBuilder.h"
#include "extensions/SGScale9Sprite.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverLateBindHUD.h"
#include "HoverFixtures.h"

namespace {

using hovertest::FigureRegionMap;
using sg::SGPoint;
using sg::SGSize;

class KVHoverLateBindHUDTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up can skip the test; map and ship then stay null, so nothing after the
        // check may run.
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        map = std::make_unique<FigureRegionMap>(nullptr);
        ship = hovertest::makeFigure();
        map->setFigure(ship);
    }

    // Asks for the rows anew on each call, so a test can change the ship and call again to see the
    // new texts. An earlier result does not follow the ship.
    std::vector<std::string> rowTexts()
    {
        std::vector<std::string> texts;
        for (const KVHoverLateBindHUD::Row& row : KVHoverLateBindHUD::alertRows(ship)) {
            texts.push_back(row.text);
        }
        return texts;
    }

    // Makes a craft whose three numbers decide its row: damage is weighed against half of maxHull,
    // and a pilot id of 0 makes the craft unmanned.
    static KVEGameSmallCraftModel* craft(int damage, int maxHull, int pilot)
    {
        KVEGameSmallCraftModel* c = KVEGameSmallCraftModel::create();
        c->setCraftDamage(damage);
        c->setMaxHull(maxHull);
        c->setGameCharacterId(pilot);
        return c;
    }

    std::unique_ptr<FigureRegionMap> map;
    KVMapShipSprite* ship = nullptr;
};

TEST_F(KVHoverLateBindHUDTest, AShipWithoutProblemsShowsOnlyTheFuelRowInTheSmallestFrame)
{
    KVHoverLateBindHUD* hover = KVHoverLateBindHUD::create(map.get());
    scene->addChild(hover);
    hover->setVisible(true);
    EXPECT_TRUE(hover->isShown());
    auto* frame = dynamic_cast<sg::extension::SGScale9Sprite*>(hover->getChildByTag(KVHoverLateBindHUD::kFrameTag));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(hovertest::hoverHasText(frame, "ALERT LIST"));
    EXPECT_TRUE(hovertest::hoverHasText(frame, "We have enough Fuel needed (10) to make a Hyperwarp Jump."));
    const int w = KVHoverLateBindHUD::boxWidth(1280);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(frame->getContentSize().width, w);
    KVELinearLayer* layout = hovertest::childOfType<KVELinearLayer>(frame);
    ASSERT_NE(layout, nullptr);
    // One node shows that the fixture's ship starts without problems: the fuel row stands even
    // when the fuel is enough, and no other row joins it.
    EXPECT_EQ(layout->getNodes()->count(), 1u);
    // The frame takes the layout's height h plus 75, held between 132 and the window's 720 less
    // 100. An h of 40 would give 115 and so 132; an h of 600 would give 675 and so 620.
    const int h = layout->getTotalHeight();
    EXPECT_EQ(frame->getContentSize().height, std::max(std::min(h + 75, 720 - 100), 132));
    EXPECT_GE(frame->getContentSize().height, 132);
    // The layout has a floor of its own at 70: h = 40 gives 60 and is raised, h = 60 gives 80 and
    // is kept.
    EXPECT_EQ(layout->getPosition().y, std::max(h + 20, 70));
    hover->setVisible(false);
    EXPECT_FALSE(hover->isShown());
}

TEST_F(KVHoverLateBindHUDTest, RowsFollowTheShipsProblemsInOrder)
{
    ship->getShipSummary()->setDriveMass(50);
    // One unit short of the 10 that a jump needs, which turns the fuel row into its warning.
    ship->getShip()->setFuel(9);
    ship->setDisabledComponentCount(1);
    ship->setLowHealthCount(2);
    ship->setLowMoraleCount(1);
    // The summary holds the skill the ship needs and the tally what the crew has. Pilots 3 against
    // 2 leave a lack of 1, while navigation 4 against 4 gives no row.
    ship->getShipSummary()->setSkPilot(3);
    ship->getCrewTally()->setSkPilot(2);
    ship->getShipSummary()->setSkNavigation(4);
    ship->getCrewTally()->setSkNavigation(4);
    ship->setReadyToLevelCount(3);
    const std::vector<std::string> expected = {
        "Our Hyperwarp Drive is too damaged to make a safe Hyperwarp Jump.",
        "We lack the precious Fuel needed (10) to make a safe Hyperwarp Jump.",
        "1 of our ship's Components is so damaged (60%) that it is no longer operating and needs repair.",
        "2 crew members have dangerously low health (50 or less).",
        "1 crew member has unpredictably low morale (50 or less).",
        "We lack enough skilled Pilots to efficiently steer our ship. We are understaffed by 1 Pilot.",
        "3 crew members are ready to level either a Job Rank or Talent.",
    };
    EXPECT_EQ(rowTexts(), expected);
    std::vector<KVHoverLateBindHUD::Row> rows = KVHoverLateBindHUD::alertRows(ship);
    EXPECT_EQ(rows[0].icon, "ui_hud_warning_hyper_notok.png");
    EXPECT_EQ(rows[5].icon, "ui_hud_warning_pilot.png");

    // The two counts trade places, so that the plural component text and the singular health text
    // are covered as well.
    ship->setDisabledComponentCount(2);
    ship->setLowHealthCount(1);
    EXPECT_EQ(rowTexts()[2],
              "2 of our ship's Components are so damaged (60%) that they are no longer operating and need repair.");
    EXPECT_EQ(rowTexts()[3], "1 crew member has dangerously low health (50 or less).");
}

TEST_F(KVHoverLateBindHUDTest, RecruitAndCraftSentences)
{
    struct Case {
        int beds, cabins;
        const char* text;
    };
    // The verb follows the count named first, and the ending turns singular when one place is
    // empty in total. Negative beds count as none: -2 beds and 1 cabin read as one empty cabin.
    const Case recruits[] = {
        {2, 1, "There is 1 empty cabin and 2 empty beds on board our ship which we should fill with new recruits."},
        {1, 0, "There is 1 empty bed on board our ship which we should fill with a new recruit."},
        {0, 3, "There are 3 empty cabins on board our ship which we should fill with new recruits."},
        {-2, 1, "There is 1 empty cabin on board our ship which we should fill with a new recruit."},
    };
    for (const Case& c : recruits) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KVHoverLateBindHUD::recruitSentence(c.beds, c.cabins), c.text);
    }
    // The first number counts the craft with a problem and chooses hangar or hangars; the second
    // counts damaged craft and the third those without a pilot. They need not add up, because one
    // craft can be both.
    EXPECT_EQ(KVHoverLateBindHUD::craftSentence(1, 1, 1),
              "There is 1 craft without a pilot and 1 damaged Craft docked in a hangar on our ship");
    EXPECT_EQ(KVHoverLateBindHUD::craftSentence(2, 2, 0), "There are 2 damaged Craft docked in hangars on our ship");
    EXPECT_EQ(KVHoverLateBindHUD::craftSentence(2, 1, 1),
              "There is 1 craft without a pilot and 1 damaged Craft docked in hangars on our ship.");

    // Berths: min(holdsCrew 6, life support 10) = 6 with 4 crew aboard.
    ship->getShipSummary()->setHoldsCrew(6);
    ship->setCrewCount(4);
    // The first craft has 10 of 40 damage and a pilot, so it adds no problem. The second has 21 of
    // 40, just over half, and no pilot, so it counts for both.
    ship->getSmallCrafts()->addObject(craft(10, 40, 7));
    ship->getSmallCrafts()->addObject(craft(21, 40, 0));
    const std::vector<std::string> texts = rowTexts();
    // Fuel, recruits and craft, in that order. The 6 berths less 4 crew leave the 2 empty beds of
    // the second row.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "There are 2 empty beds on board our ship which we should fill with new recruits.");
    // One craft both unmanned and damaged: one problem craft, counted in both.
    EXPECT_EQ(texts[2], "There is 1 craft without a pilot and 1 damaged Craft docked in a hangar on our ship");
}

TEST_F(KVHoverLateBindHUDTest, ManagedCraftShowTheOkRowAndNoCraftShowsNone)
{
    // With no craft aboard the fuel row stands alone, so the OK row needs at least one craft.
    EXPECT_EQ(rowTexts().size(), 1u);
    // Damage of 20 on a hull of 40 is exactly half and still gets the OK row.
    ship->getSmallCrafts()->addObject(craft(20, 40, 7));
    EXPECT_EQ(rowTexts().back(),
              "The 1 craft docked in a hangar on our ship is manned and has more than 50% of its Hull remaining.");
    ship->getSmallCrafts()->addObject(craft(0, 40, 8));
    EXPECT_EQ(rowTexts().back(), "The 2 craft docked in hangars on our ship are manned and have more than 50% of their "
                                 "Hull remaining.");
    EXPECT_EQ(KVHoverLateBindHUD::alertRows(ship).back().icon, "ui_hud_warning_craft_ok.png");
}

TEST_F(KVHoverLateBindHUDTest, ALongListIsClampedToTheWindowAndPlacedUnderItsTop)
{
    // Enough problems at once to make the list at least 720 - 100 - 75 = 545 high, so that the
    // clamp and not the content sets the frame's height.
    ship->setLowHealthCount(2);
    ship->setLowMoraleCount(2);
    ship->setDisabledComponentCount(3);
    ship->setReadyToLevelCount(2);
    ship->getShipSummary()->setSkPilot(5);
    ship->getShipSummary()->setSkGunnery(5);
    ship->getShipSummary()->setSkElectronics(5);
    ship->getShipSummary()->setSkShipOps(5);
    ship->getShipSummary()->setSkNavigation(5);
    for (int i = 0; i < 6; ++i) {
        ship->getSmallCrafts()->addObject(craft(50, 40, 0));
    }
    KVHoverLateBindHUD* hover = KVHoverLateBindHUD::create(map.get());
    scene->addChild(hover);
    // The position given here just picks a side: x 900 lies right of the window's middle at 640,
    // so the box moves to 640 + 270, half its width of 540 beyond the middle, and y becomes 720 -
    // 100.
    hover->setPosition(SGPoint(900, 700));
    hover->setVisible(true);
    sg::SGNode* frame = hover->getChildByTag(KVHoverLateBindHUD::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize().height, 720 - 100);
    EXPECT_POINT_EQ(hover->getPosition(), SGPoint(640 + 270, 620));
    EXPECT_POINT_EQ(hover->getAnchorPoint(), SGPoint(0.5f, 1.0f));
    hover->setPosition(SGPoint(200, 700));
    // Hiding runs the same placement, which serves here to check the left side: x 200 gives 640 -
    // 270.
    hover->setVisible(false);
    EXPECT_POINT_EQ(hover->getPosition(), SGPoint(640 - 270, 620));
}

TEST_F(KVHoverLateBindHUDTest, RestingOnTheWarningButtonShowsTheListCentredUnderTheTop)
{
    kittest::Builder builder;
    sg::SGMenuItemSprite* button = builder.createButton("btn_waypoint", nullptr, nullptr, 1, true);
    ASSERT_NE(button, nullptr);
    sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
    menu->setPosition(SGPoint(1100, 650));
    scene->addChild(menu);
    KVHoverLateBindHUD* hover = KVHoverLateBindHUD::create(map.get());
    button->attachHover(hover, scene);
    tick(0.05f);
    // The ship changes after the box was created and attached, so the text found below proves that
    // the list is read at the showing.
    ship->setLowMoraleCount(2);
    restOnNode(button);
    tick(0.05f);
    ASSERT_TRUE(hover->isVisible());
    EXPECT_TRUE(hover->isShown());
    sg::SGNode* frame = hover->getChildByTag(KVHoverLateBindHUD::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(hovertest::hoverHasText(frame, "2 crew members have unpredictably low morale (50 or less)."));
    // The pointer on the upper right: the frame hangs from its top right
    // corner, placed so that the list is centred on the window.
    EXPECT_POINT_EQ(frame->getAnchorPoint(), SGPoint(1, 1));
    // Anchored at its right edge, the 540 wide frame reaches from 370 to 910, and the middle of
    // that is 640.
    EXPECT_POINT_EQ(hover->getPosition(), SGPoint(640 + 270, 620));
    moveOn();
    tick(0.05f);
    EXPECT_FALSE(hover->isVisible());
    EXPECT_FALSE(hover->isShown());
}

TEST_F(KVHoverLateBindHUDTest, WithoutARegionMapAShowBuildsNothing)
{
    // Without a map there is no ship to read, so isShown stays false although setVisible(true) was
    // called.
    KVHoverLateBindHUD* hover = KVHoverLateBindHUD::create(nullptr);
    hover->setVisible(true);
    EXPECT_EQ(hover->getChildrenCount(), 0u);
    EXPECT_FALSE(hover->isShown());
}

}  // namespace
