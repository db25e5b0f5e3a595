/*
 * Tests the jump through a gate from one quadrant to the next: first the preview's arithmetic
 * alone, then the screen that shows it and makes the jump. The fixture fills a save with three
 * quadrants, two gates, one ship and a stored course, and builds a region map from it. Tests
 * create the screen against that map and put it in the test scene, or open it through the map's
 * own entry point, then jump by key or by a press on the drawn button. What the screen asks of the
 * turn processing is caught by a recording object, so checks cover the drawing, the models, the
 * save and the requests made.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/map/RecordingTurns.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "input/SGKeyboardDelegate.h"
#include "map/KVGateJump.h"
#include "db/gamedb/KVESavepoint.h"
#include "state/KVMapShipSprite.h"
#include "map/KVRegionMapScene.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionMapGateModel.h"
#include "platform/SGKeyMap.h"
#include "rules/KVMoneyTexts.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "director/SGDirector.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "ui/KVELinearLayer.h"
#include "base/SGArray.h"
#include "particles/SGParticleSystem.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/SGFileUtils.h"
#include "support/SGDrawOrder.h"
#include "support/SGPressDrawn.h"
#include "rules/KVRandom.h"
#include "input/SGTouchDispatcher.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "nodes/SGTransitionScene.h"
#include "menus/SGMenuItemSprite.h"

namespace {

// Fuel equal to the cost is enough, and so is a drive equal to the ship's mass (2500 for 2500). An
// emergency comes from fuel below the cost (2 for 5) or a drive below the mass (1500 for 1600);
// missing crew adds a warning but makes none. An emergency brings two rows of its own: drive and
// fuel both failing give 2 + 2 = 4 rows, the drive alone 1 + 2 = 3.
TEST(GateJumpPreview, WarningsAndTheEmergencyTheyMake)
{
    struct Case {
        const char* name;
        int crewNav, reqNav, driveMass, mass, fuel, cost;
        bool emergency;
        // Only the first row's icon is compared, so the order of the warnings counts: with drive
        // and fuel both failing, the drive's icon must lead.
        const char* firstIcon;
        size_t rows;
        const char* duration;
    };
    // Gate length 3: the plain duration is 3 turns, an emergency's 15.
    const Case cases[] = {
        {"safe jump", 5, 4, 3000, 1000, 10, 5, false, "ui_hud_warning_hyper_ok.png", 1, "3"},
        {"fuel exactly the cost is enough", 5, 4, 3000, 1000, 5, 5, false, "ui_hud_warning_hyper_ok.png", 1, "3"},
        {"understaffed alone stays normal", 2, 4, 3000, 1000, 10, 5, false, "ui_hud_warning_navigation.png", 2, "3"},
        {"weak drive and no fuel", 5, 4, 3000, 4000, 2, 5, true, "ui_hud_warning_comps.png", 4, "15"},
        {"small damaged drive", 5, 4, 1500, 1600, 10, 5, true, "ui_hud_warning_comps.png", 3, "15"},
        {"strong drive, heavy enough", 5, 4, 2500, 2500, 10, 5, false, "ui_hud_warning_hyper_ok.png", 1, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVGateJumpPreviewInput in;
        in.crewNavigation = c.crewNav;
        in.requiredNavigation = c.reqNav;
        in.driveMass = c.driveMass;
        in.shipMass = c.mass;
        in.fuel = c.fuel;
        in.jumpCost = c.cost;
        in.gateLength = 3;
        in.gateDanger = 4;
        in.gateName = "Vell Gate";
        in.destinationName = "Ashen Reach";
        const KVGateJumpPreview p = gateJumpPreview(in);
        EXPECT_EQ(p.emergency, c.emergency);
        // Must stop the test here, as front() on an empty vector is undefined.
        ASSERT_FALSE(p.rows.empty());
        EXPECT_EQ(p.rows.front().icon, c.firstIcon);
        EXPECT_EQ(p.rows.size(), c.emergency ? c.rows + 0 : c.rows);
        // The expected text goes through the same formatter as the screen's, so the test fixes the
        // number of turns and not the wording of a duration.
        EXPECT_EQ(p.durationText, std::string("Duration ") + formatDuration(c.emergency ? 15 : 3, false));
        EXPECT_EQ(p.dangerText, "Danger 4");
    }
    // The other fields keep their defaults. Fuel equal to the cost keeps this an ordinary jump, so
    // the three rows are the ordinary one and one for each ready talent, the first talent at index
    // 1.
    KVGateJumpPreviewInput ready;
    ready.fuel = 9;
    ready.jumpCost = 9;
    ready.precisionTalentReady = true;
    ready.saveTalentReady = true;
    const KVGateJumpPreview p = gateJumpPreview(ready);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.rows[1].text, "A Hyperwarp Jump Talent is at the ready.");
    EXPECT_EQ(p.fuelText, "Uses 9 of 9 Fuel");
    // With 2 fuel for a cost of 9 the count stays at three, but the rows are others: the emergency
    // drops the talents. The number in brackets is the cost, not what the tank holds.
    ready.fuel = 2;
    EXPECT_EQ(gateJumpPreview(ready).fuelText, "Not Enough Fuel (9)");
    EXPECT_EQ(gateJumpPreview(ready).rows.size(), 3u) << "fuel row and the two emergency rows; no talents";
}

// The ship in quadrant 1 with a gate of direction 2 to quadrant 2, whose far
// end is direction 1; a course over 2 and 3 is stored.
class GateJumpScreenTest : public sgtest::ScreenTest {
protected:
    // The jump screen to quadrant 2 as the map opens it, over a scene of its
    // own; null when it is not shown.
    KVGateJump* openJump()
    {
        // A direction without a gate ends here with null; callers must assert on the result before
        // using it.
        if (!openGateJumpScreen(2, regionMap, &turns, databases().data.get())) {
            return nullptr;
        }
        // Gives the opened scene half a second to become the running one before its children are
        // searched.
        tick(0.5f);
        // The screen is looked for among the scene's direct children. The list itself may be null
        // for a node without children, which the loop's condition covers. The returned pointer is
        // not retained: it is good for as long as the scene holds the screen.
        sg::SGArray* children = director->getRunningScene()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* jump = dynamic_cast<KVGateJump*>(children->objectAtIndex(i))) {
                return jump;
            }
        }
        return nullptr;
    }

    // Order matters: the base fixture opens the databases, the rows are written next, and the
    // region map comes last so that it finds them.
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip raised in the base's SetUp returns from that function only, so it has to be asked
        // for here, or the lines below would run without their databases.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        sgtest::OwnRows own;
        CCGGameDb& db = *databases().save;
        CppSQLite3DB* sql = db.getDb();
        // Both tables are emptied first, so the fixed ids below are free and no other gate can
        // lead out of quadrant 1.
        sgtest::ownSql(*sql, "DELETE FROM map.MapQuadrant; DELETE FROM map.MapGate;");
        sgtest::ownSql(*sql,
                       "INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES "
                       "(1, 'Vell', 1, 1, 6), (2, 'Ashen', 1, 1, 6), (3, 'Corr', 1, 1, 6);");
        // Gate 1 is stored from quadrant 1's side: direction 2 leads to quadrant 2. Gate 2 is
        // stored from the other side, with quadrant 1 as its second end in direction 1, leading to
        // quadrant 3. From quadrant 1 only directions 1 and 2 have a gate, which is why tests use
        // 7 for a missing one. Both gates are 3 long.
        sgtest::ownSql(*sql,
                       "INSERT INTO map.MapGate (_id, name, quadrant1_id, quadrant1_dir, quadrant2_id, quadrant2_dir, "
                       "length, danger, active) VALUES (1, 'Vell Gate', 1, 2, 2, 1, 3, 2, 1), "
                       "(2, 'Back Gate', 3, 1, 1, 1, 3, 2, 1);");
        sgtest::ownSql(
            *sql, "DELETE FROM GameData; DELETE FROM GameConfig; DELETE FROM GamePathStep; DELETE FROM GameScore;");
        // Turn 200 in region 1 is the starting point that later checks count from, such as 200
        // plus the turns a jump took.
        sgtest::ownSql(*sql, "INSERT INTO GameData (_id, turn, regionId) VALUES (1, 200, 1);");
        sgtest::ownSql(*sql, "INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        // Two steps, so a count of 2 after a jump shows that the screen has left the course alone.
        sgtest::ownSql(*sql, "INSERT INTO GamePathStep (quadrantId, worldId) VALUES (2, 0), (3, 0);");
        ship = gamedb::createShipDatabase(db, 1, 31, 29, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(db, ship); });
        own.end();
        regionMap = KVRegionMapScene::create(&db, databases().data.get(), &turns);
        ASSERT_NE(regionMap, nullptr);
        // The map is never put into a scene here, so nothing else would keep it once the
        // autorelease pool is drained. TearDown gives this reference back.
        regionMap->retain();
    }
    // The map is released before the base fixture is taken down, since it was built on that
    // fixture's databases. It is still null when SetUp was skipped or failed before the map was
    // made.
    void TearDown() override
    {
        if (regionMap != nullptr) {
            regionMap->release();
        }
        sgtest::ScreenTest::TearDown();
    }
    // The second argument is what a null result reads as: -99 cannot be mistaken for the zeros and
    // small counts the tests expect.
    int scalar(const std::string& sql) { return databases().save->getDb()->execScalar(sql.c_str(), -99); }

    // The map and the screens are given this object's address, so it has to live as long as they
    // do. It notes arrivals, served actions and spirit losses for the tests to read.
    maptest::RecordingTurns turns;
    // Owned through the retain in SetUp; null until then.
    KVRegionMapScene* regionMap = nullptr;
    int ship = 0;
};

// The screen is created without a scene, which is enough for what it works out on creation: the
// gate in the asked direction, the quadrant at the gate's other end and the gate the ship comes
// out of.
TEST_F(GateJumpScreenTest, FindsTheFarSideOfTheGateFromEitherEnd)
{
    KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->getDestinationQuadrant()->getId(), 2);
    KVERegionMapGateModel* arrival = gamedb::readRegionMapGate(*databases().save, 1, 1);
    EXPECT_EQ(jump->getArrivalGate()->getTileX(), arrival->getTileX());
    EXPECT_NE(jump->getChildByTag(KVGateJump::kInfoBoxTag), nullptr);

    // Gate 2 names quadrant 1 as its second end: it leads to quadrant 3.
    KVGateJump* back = KVGateJump::create(1, regionMap, &turns, databases().data.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDestinationQuadrant()->getId(), 3);
    EXPECT_EQ(KVGateJump::create(7, regionMap, &turns, databases().data.get()), nullptr) << "no gate there";
}

TEST_F(GateJumpScreenTest, TheJumpKeyJumpsAndAGateThatIsNotThereKeepsTheMap)
{
    // Opening is refused for direction 7. The touch check after it matters because a refused
    // opening that left touches off would leave the map deaf to the player.
    EXPECT_FALSE(openGateJumpScreen(7, regionMap, &turns, databases().data.get()));
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "touches come back on";

    KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
    ASSERT_NE(jump, nullptr);
    EXPECT_NE(jump->getChildByTag(KVGateJump::kJumpMenuTag), nullptr);
    // Calls the action directly, with no scene and no keyboard in between; 6001 is the action that
    // the next test binds to real keys. The jump takes its button menu away and leaves a box under
    // the same tag as the preview's.
    jump->onKeyAction(6001);
    EXPECT_TRUE(jump->isJumpDone());
    EXPECT_EQ(jump->getChildByTag(KVGateJump::kJumpMenuTag), nullptr) << "the jump button is gone";
    EXPECT_NE(jump->getChildByTag(KVGateJump::kInfoBoxTag), nullptr) << "the result box";
}

// The Navigate key struck on the keyboard, or the wheel bound to it, jumps
// as the Jump button does.
TEST_F(GateJumpScreenTest, TheBoundKeysReachTheScreen)
{
    struct Case {
        const char* key;
        // A callable, because the two inputs reach the game by different fixture helpers. An
        // assertion failing inside one leaves just that lambda, so the check after the call still
        // runs.
        std::function<void()> strike;
    };
    const Case cases[] = {
        {"Space", [this] { ASSERT_TRUE(strikeKey(sg::kSGKeySpace)); }},
        {"the wheel", [this] { wheelDown(); }},
    };
    // Both inputs are bound to the same action on the region map, not on the jump screen: the test
    // shows that the screen answers to the map's bindings.
    regionMap->keyBindings[sg::kSGKeySpace] = 6001;
    regionMap->keyBindings[sg::kSGKeyWheelDown] = 6001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(openGateJumpScreen(2, regionMap, &turns, databases().data.get()));
        tick(0.5f);
        KVGateJump* jump = nullptr;
        sg::SGArray* children = director->getRunningScene()->getChildren();
        // Ends at the first match; the assertion below catches a scene without the screen.
        for (unsigned i = 0; children != nullptr && i < children->count() && jump == nullptr; ++i) {
            jump = dynamic_cast<KVGateJump*>(children->objectAtIndex(i));
        }
        ASSERT_NE(jump, nullptr);
        c.strike();
        EXPECT_TRUE(jump->isJumpDone());
        // Drops the jump's scene so that the next case opens its screen from the root again. The
        // pointer to the screen must not be used after this.
        director->popToRootScene();
        tick(0.5f);
    }
}

// Back, pressed where the navigation panel draws it, leaves the screen with
// the quick fade back to the map.
TEST_F(GateJumpScreenTest, BackLeavesWithTheQuickFade)
{
    // Measured before opening, so the test holds whatever number of scenes the harness starts
    // with: one more while the screen is open, the same number again after Back.
    const unsigned depth = director->getSceneStackCount();
    ASSERT_TRUE(openGateJumpScreen(2, regionMap, &turns, databases().data.get()));
    tick(0.5f);
    ASSERT_EQ(director->getSceneStackCount(), depth + 1);
    ASSERT_TRUE(sgtest::pressIcon(director->getRunningScene(), "btn_main_back_normal.png"));
    // Far shorter than the fade's 0.17 seconds, so the transition is still the running scene and
    // its duration can be read.
    tick(0.01f);
    auto* fade = dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.17f);
    // Half a second outlasts the fade, after which the screen's scene has left the stack.
    tick(0.5f);
    EXPECT_EQ(director->getSceneStackCount(), depth);
}

// The preview's and the result's box stand on the window's middle from y 82,
// under the HUD bar, with the action button centred at y 59 over the box's
// lower frame; an emergency jump's red lines, and every other line of the
// result, stand above the Continue button and clear of every piece the HUD
// bar draws.
TEST_F(GateJumpScreenTest, TheJumpsResultStandsClearOfTheButtonAndTheBar)
{
    // One unit of fuel is meant to fall short of the jump's cost; the assertion on the preview
    // below proves that it does.
    sgtest::ownSql(*databases().save->getDb(), "UPDATE GameShip SET fuel = 1;");
    // The row was changed behind the map's back, so the ship's figure is set up again to take the
    // new fuel from the save.
    regionMap->setUpShipFigure(false);
    KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
    ASSERT_NE(jump, nullptr);
    ASSERT_TRUE(jump->preview().emergency);
    scene->addChild(jump, 50);
    tick(0.5f);
    // The screen was put into the scene directly and not opened from the map, so the test itself
    // lets touches through before it presses anything.
    director->getTouchDispatcher()->setDispatchEvents(true);
    const float middle = jump->getContentSize().width * 0.5f;
    // The screen's button known by the word it shows.
    const auto actionButton = [jump](const char* word) {
        return dynamic_cast<sg::SGMenuItem*>(sgtest::findNode(jump, sgtest::itemWithWord(word)));
    };
    // Half the node's own size, turned into window points, gives the middle whatever the node's
    // anchor or its parents' places are.
    const auto centreOf = [](sg::SGNode* node) {
        return node->convertToWorldSpace(
            sg::SGPoint(node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f));
    };
    // Looks the box up by its tag on each call, because it serves the preview before the jump and
    // the result after it. A failed assertion in here returns from the lambda only, not from the
    // test.
    const auto expectBoxPlace = [&](const char* when) {
        sg::SGNode* shown = jump->getChildByTag(KVGateJump::kInfoBoxTag);
        ASSERT_NE(shown, nullptr) << when;
        // The middle of the box's lower edge, height 0 in its own space, so the check at 82 is on
        // where the box begins and not on its centre.
        const sg::SGPoint foot = shown->convertToWorldSpace(sg::SGPoint(shown->getContentSize().width * 0.5f, 0));
        EXPECT_NEAR(foot.x, middle, 0.5f) << when;
        EXPECT_NEAR(foot.y, 82.0f, 0.5f) << when;
        ASSERT_NE(jump->getHudBar(), nullptr);
        EXPECT_LT(shown->getZOrder(), jump->getHudBar()->getZOrder()) << when << ": the box lies under the HUD bar";
    };
    expectBoxPlace("the preview");
    sg::SGMenuItem* jumpButton = actionButton("btn_text_emergencyjump_normal.png");
    ASSERT_NE(jumpButton, nullptr);
    EXPECT_NEAR(centreOf(jumpButton).x, middle, 0.5f);
    EXPECT_NEAR(centreOf(jumpButton).y, 59.0f, 0.5f);
    ASSERT_TRUE(sgtest::pressDrawn(jumpButton, "the Emergency Jump button"));
    ASSERT_TRUE(jump->isJumpDone());
    tick(0.5f);
    expectBoxPlace("the result");
    // Fetched after the press, so that the walk below reads the result's box and not one from
    // before the jump.
    sg::SGNode* box = jump->getChildByTag(KVGateJump::kInfoBoxTag);
    ASSERT_NE(box, nullptr);
    // Every piece the bar draws, in window points.
    std::vector<std::pair<sg::SGRect, std::string>> barPieces;
    // A std::function, since the lambda has to call itself by name. An invisible node ends its
    // branch at once: the engine does not draw the children of a hidden parent either.
    std::function<void(sg::SGNode*)> collect = [&](sg::SGNode* node) {
        if (!node->isVisible()) {
            return;
        }
        auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node);
        // Counts sprites and bitmap labels that leave something on the window. Plain containers,
        // fully transparent nodes and those without size are no obstacle themselves, but their
        // children are still visited below.
        const bool drawn = (dynamic_cast<sg::SGSprite*>(node) != nullptr ||
                            dynamic_cast<sg::SGLabelBMFont*>(node) != nullptr) &&
                           rgba != nullptr && rgba->getOpacity() > 0 && node->getContentSize().width > 0 &&
                           node->getContentSize().height > 0;
        if (drawn) {
            // Two opposite corners are converted and then sorted, because a mirrored node swaps
            // them: corners (40, 20) and (10, 50) give a rectangle at (10, 20), 30 by 30, and not
            // one of negative width.
            const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0, 0));
            const sg::SGPoint b = node->convertToWorldSpace(
                sg::SGPoint(node->getContentSize().width, node->getContentSize().height));
            barPieces.push_back({sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                            std::fabs(b.y - a.y)),
                                 sgtest::describeNode(node)});
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collect(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    };
    collect(jump->getHudBar());
    // Without this an empty list would let the overlap checks further down pass with nothing
    // compared.
    ASSERT_FALSE(barPieces.empty());
    // The bar shows the fuel the jump left.
    const int fuelLeft = regionMap->getShipFigure()->getShip()->getFuel();
    ASSERT_NE(jump->getHudBar()->getRangeLabel(), nullptr);
    // The separators on both sides are part of the search so that the whole figure must match:
    // with 5 left, " / 5 Fuel / " is not found in " / 15 Fuel / ".
    EXPECT_NE(std::string(jump->getHudBar()->getRangeLabel()->getString()).find(" / " + std::to_string(fuelLeft) +
                                                                                 " Fuel / "),
              std::string::npos)
        << jump->getHudBar()->getRangeLabel()->getString();

    sg::SGMenuItem* cont = actionButton("btn_text_continue_normal.png");
    ASSERT_NE(cont, nullptr) << "the Continue button";
    EXPECT_NEAR(centreOf(cont).x, middle, 0.5f);
    EXPECT_NEAR(centreOf(cont).y, 59.0f, 0.5f);
    sgtest::DrawnControl drawnContinue;
    EXPECT_TRUE(sgtest::findDrawn(cont, "Continue", &drawnContinue));
    // The button's upper edge in window points. Heights grow upwards, so text is clear of the
    // button when its lower edge is at this value or above.
    const float buttonTop = cont->convertToWorldSpace(sg::SGPoint(0, cont->getContentSize().height)).y;

    std::vector<std::string> texts;
    bool red = false;
    // Visits each label in the box that has text, a null string counting as empty, and makes three
    // checks: above the button, off each piece of the bar, and for the outcome's lines also that
    // they sit in the box's layer directly.
    std::function<void(sg::SGNode*)> walk = [&](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            const std::string text = label->getString() != nullptr ? label->getString() : "";
            if (!text.empty()) {
                // The font file is kept beside the text so that a failure message shows what was
                // written and in which colour.
                texts.push_back(text + " [" + label->getFntFile() + "]");
                // The colour is told by the font's file name. Once a red line has been met, later
                // lines cannot clear the flag.
                red = red || std::string(label->getFntFile()).find("font_body_red") != std::string::npos;
                EXPECT_GE(label->convertToWorldSpace(sg::SGPoint(0, 0)).y, buttonTop) << text;
                const sg::SGPoint a = label->convertToWorldSpace(sg::SGPoint(0, 0));
                const sg::SGRect written(a.x, a.y, label->getContentSize().width, label->getContentSize().height);
                for (const auto& [piece, what] : barPieces) {
                    EXPECT_FALSE(piece.intersectsRect(written)) << text << " lies under the bar's " << what;
                }
                // The test's outcome and the emergency's toll are lines of
                // the box itself, on no plate of their own.
                for (const KVJumpLine& line : jump->outcome().lines) {
                    if (line.text == text) {
                        EXPECT_NE(dynamic_cast<KVELinearLayer*>(label->getParent()), nullptr)
                            << text << " stands on a plate";
                    }
                }
            }
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    };
    walk(box);
    // One string serves twice: it is printed when a check fails, and it is searched for the
    // headline, which may be any of the labels.
    std::string all;
    for (const std::string& text : texts) {
        all += "\n  " + text;
    }
    EXPECT_TRUE(red) << "the emergency's red lines are in the box:" << all;
    EXPECT_NE(all.find("JUMPED!"), std::string::npos) << all;

    // The emergency's spirit loss is the turn's crew operation: five picks
    // of 11 to 20 each, drawn where the map's other spirit losses are.
    ASSERT_EQ(turns.spiritLosses.size(), 1u);
    EXPECT_GE(turns.spiritLosses[0].first, 11);
    EXPECT_LE(turns.spiritLosses[0].first, 20);
    EXPECT_EQ(turns.spiritLosses[0].second, 5);
}

// The result lays a second bottom strip like the first over it, and writes
// the fuel used and the time taken as the kit's icon rows: the icon six
// points in, the label twelve past it, standing on the icon's middle.
TEST_F(GateJumpScreenTest, TheResultAddsASecondStripAndWritesItsFiguresAsIconRows)
{
    KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
    ASSERT_NE(jump, nullptr);
    scene->addChild(jump, 50);
    tick(0.5f);
    director->getTouchDispatcher()->setDispatchEvents(true);
    EXPECT_EQ(jump->getSecondBottomStrip(), nullptr) << "one strip before the jump";
    sg::SGMenuItem* jumpButton = dynamic_cast<sg::SGMenuItem*>(
        sgtest::findNode(jump, sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    ASSERT_NE(jumpButton, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(jumpButton, "the Jump button"));
    ASSERT_TRUE(jump->isJumpDone());
    tick(0.5f);

    sg::extension::SGScale9Sprite* first = jump->getBottomStrip();
    sg::extension::SGScale9Sprite* second = jump->getSecondBottomStrip();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getParent(), jump);
    EXPECT_FLOAT_EQ(second->getContentSize().width, 300.0f);
    EXPECT_FLOAT_EQ(second->getContentSize().height, 100.0f);
    EXPECT_POINT_EQ(second->getPosition(), first->getPosition());
    EXPECT_POINT_EQ(second->getAnchorPoint(), first->getAnchorPoint());
    EXPECT_EQ(second->getZOrder(), first->getZOrder());
    std::vector<sg::SGNode*> order;
    // Position and z-order are equal, so they cannot tell which strip covers the other. The
    // flattened draw order can: the later index is painted over the earlier.
    sgtest::drawOrder(jump, order);
    EXPECT_GT(std::find(order.begin(), order.end(), second) - order.begin(),
              std::find(order.begin(), order.end(), first) - order.begin())
        << "drawn over the first";

    sg::SGNode* box = jump->getChildByTag(KVGateJump::kInfoBoxTag);
    ASSERT_NE(box, nullptr);
    // Built from the outcome's own figure, so the label is checked against what the jump really
    // used and not against a fixed cost.
    const std::string used = "Used " + std::to_string(jump->outcome().fuelUsed) + " Fuel";
    for (const char* prefix : {"Used ", "Jump took "}) {
        SCOPED_TRACE(prefix);
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(sgtest::findNode(box, [prefix](sg::SGNode* node) {
            auto* l = dynamic_cast<sg::SGLabelBMFont*>(node);
            // A search backwards that may only start at 0 is a test for "begins with": "Used 5
            // Fuel" gives 0 for the prefix "Used ", while a text with the word further in gives no
            // match.
            return l != nullptr && l->getString() != nullptr && std::string(l->getString()).rfind(prefix, 0) == 0;
        }));
        ASSERT_NE(label, nullptr);
        if (std::string(prefix) == "Used ") {
            EXPECT_EQ(std::string(label->getString()), used);
        }
        EXPECT_EQ(std::string(label->getFntFile()), "fonts/kv2_body_small_blue.fnt");
        sg::SGNode* row = label->getParent();
        sg::SGSprite* icon = nullptr;
        for (unsigned i = 0; i < row->getChildren()->count(); ++i) {
            if (auto* sprite = dynamic_cast<sg::SGSprite*>(row->getChildren()->objectAtIndex(i));
                sprite != nullptr && dynamic_cast<sg::SGLabelBMFont*>(sprite) == nullptr) {
                icon = sprite;
            }
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_POINT_EQ(label->getAnchorPoint(), sg::SGPoint(0, 0.5f));
        // With an icon 20 wide standing at x 6, the label has to begin at 6 + 20 + 6 = 32, that
        // is, the icon's width plus twelve.
        EXPECT_FLOAT_EQ(label->getPositionX(), icon->getPositionX() + icon->getContentSize().width + 6.0f);
        // The label's anchor is at half its height, so placing it at the icon's foot plus half the
        // icon's height lines up the two middles.
        EXPECT_FLOAT_EQ(label->getPositionY(), icon->getPositionY() + icon->getContentSize().height * 0.5f);
        EXPECT_POINT_EQ(row->getAnchorPoint(), sg::SGPoint(0.5f, 0.0f));
    }
}

// The bar's range line, or its red alarm in its place, stands on the strip
// at the bottom's middle: the strip keeps its 300 x 100 and its sides never
// cut through the letters, however long the figures, before the jump and
// after it.
TEST_F(GateJumpScreenTest, TheRangeLineStandsWhollyOnTheBottomStrip)
{
    struct Case {
        const char* name;
        int fuel, fuelMax;
        bool jump;  // the jump moves the ship on: the last case only
    };
    // The first case makes the range line long with two four-figure numbers; the second empties
    // the tank, which is where the alarm can take the line's place.
    const Case cases[] = {{"four-figure fuel", 4800, 5000, false}, {"an empty tank", 0, 120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sgtest::ownSql(*databases().save->getDb(), ("UPDATE GameShip SET fuel = " + std::to_string(c.fuel) +
                                                    ", fuelMax = " + std::to_string(c.fuelMax) + ";")
                                                       .c_str());
        // Each case writes its fuel into the save, so the figure has to be set up again before the
        // screen is created from it.
        regionMap->setUpShipFigure(false);
        KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
        ASSERT_NE(jump, nullptr);
        scene->addChild(jump, 50);
        tick(0.5f);
        ASSERT_NE(jump->getHudBar(), nullptr);
        ASSERT_NE(jump->getBottomStrip(), nullptr);
        const auto worldBox = [](sg::SGNode* node) {
            const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0, 0));
            const sg::SGPoint b = node->convertToWorldSpace(
                sg::SGPoint(node->getContentSize().width, node->getContentSize().height));
            return sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        };
        const auto check = [&](const char* when) {
            KVRegionMapHudEverywhere* bar = jump->getHudBar();
            // Of the range line and the alarm, takes the one being shown; the assertion below
            // fails if neither is. It is asked again at each check because a jump can change which
            // of them it is.
            sg::SGLabelBMFont* line = bar->getRangeLabel()->isVisible() ? bar->getRangeLabel() : bar->getAlarmLabel();
            ASSERT_TRUE(line->isVisible()) << when;
            const sg::SGRect strip = worldBox(jump->getBottomStrip());
            const sg::SGRect written = worldBox(line);
            // The letters keep 8 points clear of the strip's sides.
            EXPECT_GE(written.getMinX(), strip.getMinX() + 8.0f) << when << ": " << line->getString();
            EXPECT_LE(written.getMaxX(), strip.getMaxX() - 8.0f) << when << ": " << line->getString();
            EXPECT_NEAR(strip.getMidX(), written.getMidX(), 1.0f) << when << ": the strip stays in the middle";
            EXPECT_EQ(jump->getBottomStrip()->getContentSize().width, 300.0f) << when;
            EXPECT_EQ(jump->getBottomStrip()->getContentSize().height, 100.0f) << when;
        };
        check("before the jump");
        if (!c.jump) {
            // Takes the first case's screen away, so the second is measured alone in the scene.
            jump->removeFromParentAndCleanup(true);
            continue;
        }
        jump->onKeyAction(6001);
        ASSERT_TRUE(jump->isJumpDone());
        tick(0.5f);
        check("after the jump");
    }
}

// The row is written after the region map was built, so the warning has to come from a later look
// at the save. It must stand first in the preview and name the quadrant the ship is in, not its
// destination.
TEST_F(GateJumpScreenTest, ARadiationStormOverTheQuadrantIsWarnedOf)
{
    sgtest::ownSql(*databases().save->getDb(),
                   "INSERT INTO RumorQuadrant (regionId, rumorType, characterKnows) VALUES (1, 6, 1);");
    KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
    ASSERT_NE(jump, nullptr);
    ASSERT_FALSE(jump->preview().rows.empty());
    EXPECT_EQ(jump->preview().rows.front().icon, "icon_prop_danger.png");
    EXPECT_NE(jump->preview().rows.front().text.find("Vell"), std::string::npos);
}

// The gate rolls the game's threat among its dice: at turn 20000 and hostile
// index 1.0 that is 40 dice, which a crew without Navigation cannot match
// through a gate of no length or danger in a region of level 0, whatever the
// seed. The threat is the region map's own, read from its game record.
TEST_F(GateJumpScreenTest, TheGateRollsTheThreatOfTheTurnTheMapHasReached)
{
    CppSQLite3DB* sql = databases().save->getDb();
    // Takes the gate's own share out of the opposing side; with the region's level at 0 as well,
    // what is left to beat is the threat.
    sgtest::ownSql(*sql, "UPDATE map.MapGate SET length = 0, danger = 0 WHERE _id = 1;");
    sgtest::ownSql(*sql, "UPDATE data.Region SET minLevel = 0 WHERE _id = 1;");
    // Set on the map's game record and not in the save, where the turn is still 200. A screen that
    // took the turn from the save would roll far fewer dice and could pass.
    regionMap->getGameData()->setTurn(20000);
    EXPECT_EQ(regionMap->hostilityLevel(), 40);
    KVMapShipSprite* figure = regionMap->getShipFigure();
    figure->getCrewJobSkills()->setSkNavigation(0);
    ASSERT_EQ(figure->getCaptain(), nullptr) << "no captain's Resilience on the crew's side";
    // The map below is not running: its first second, which holds touches
    // back, is over.
    director->getTouchDispatcher()->setDispatchEvents(true);
    // Several fixed seeds, since one failed roll could be luck: the result must be the same
    // whatever the dice show.
    for (const unsigned seed : {3u, 11u, 29u, 101u, 577u}) {
        setRandomState(seed);
        // Each jump spends fuel, so the tank is filled again for each pass; running short would
        // turn the jump into an emergency and change what is tested.
        figure->getShip()->setFuel(50);
        KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
        ASSERT_NE(jump, nullptr);
        ASSERT_FALSE(jump->isEmergency());
        scene->addChild(jump, 50);
        tick(0.5f);
        ASSERT_TRUE(sgtest::pressMatching(jump, "the Jump button",
                                          sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
        ASSERT_TRUE(jump->isJumpDone()) << seed;
        EXPECT_FALSE(jump->outcome().passed) << "seed " << seed << ": forty threat dice against none";
        jump->removeFromParentAndCleanup(true);
        // The jump has moved the turn on, so it is put back to give the next seed the same 40
        // dice.
        regionMap->getGameData()->setTurn(20000);
    }
}

TEST_F(GateJumpScreenTest, AJumpWithTooLittleFuelEndsEmptyAndArrivesOnce)
{
    KVMapShipSprite* figure = regionMap->getShipFigure();
    // Changed on the models the map already holds, so no row is written and the figure needs no
    // new set-up. A cost of 7 against 3 units makes the shortage certain.
    figure->getShipSummary()->setJumpCost(7);
    figure->getShip()->setFuel(3);
    KVGateJump* jump = openJump();
    ASSERT_NE(jump, nullptr);
    ASSERT_TRUE(jump->isEmergency()) << "too little fuel makes the jump an emergency";
    ASSERT_TRUE(pressMatching(jump, "Emergency Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    ASSERT_TRUE(jump->isJumpDone());
    EXPECT_EQ(jump->outcome().fuelAfter, 0);
    // What was burnt is what the tank held: 3 - 7 would be below zero, so the rest is held at 0
    // and the amount used is 3, not the cost of 7.
    EXPECT_EQ(jump->outcome().fuelUsed, 3);
    // Asked of the map again rather than read through the earlier pointer, as the figure may have
    // been set up anew by the jump.
    KVMapShipSprite* jumped = regionMap->getShipFigure();
    EXPECT_EQ(jumped->getShip()->getFuel(), 0) << "the fuel never goes below zero";
    EXPECT_EQ(regionMap->getGameData()->getTurn(), 200 + jump->outcome().turns);
    // The gate is 3 long, so at least 18 turns.
    EXPECT_GE(jump->outcome().turns, 6 * 3) << "an emergency takes six times the gate's length at least";
    // The fixture emptied the score table, so one jump has to bring this score to exactly 1.
    EXPECT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 2;"), 1);
    // Other actions may be served during a jump as well, so the updates are counted by type and
    // the list's length is not used.
    int updates = 0;
    for (const MapAction& a : turns.served) {
        updates += a.type == maptype::kGalaxyUpdate ? 1 : 0;
    }
    EXPECT_EQ(updates, 2) << "two updates for the jump; the arrival runs its own";
    // The ship comes out of the far gate through the turn processing, which
    // stores the move, keeps or rebuilds the course and builds the new map.
    ASSERT_EQ(turns.arrivals.size(), 1u);
    EXPECT_EQ(turns.arrivals[0].quadrantId, 2);
    EXPECT_EQ(turns.arrivals[0].tileX, jump->getArrivalGate()->getTileX());
    EXPECT_EQ(turns.arrivals[0].tileY, jump->getArrivalGate()->getTileY());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GamePathStep;"), 2) << "the screen leaves the course to the arrival";

    // After the jump its button is gone: Continue stands in its place, and
    // the jump's key continues too.
    const size_t served = turns.served.size();
    frame();
    EXPECT_EQ(sgtest::findNode(jump, sgtest::itemWithWord("btn_text_jump_normal.png")), nullptr);
    EXPECT_EQ(sgtest::findNode(jump, sgtest::itemWithWord("btn_text_emergencyjump_normal.png")), nullptr);
    EXPECT_NE(sgtest::findNode(jump, sgtest::itemWithWord("btn_text_continue_normal.png")), nullptr);
    EXPECT_EQ(scalar("SELECT scoreValue FROM GameScore WHERE scoreType = 2;"), 1);
    EXPECT_EQ(turns.served.size(), served);
    EXPECT_EQ(turns.arrivals.size(), 1u);
    EXPECT_EQ(regionMap->getGameData()->getTurn(), 200 + jump->outcome().turns);
}

// The navigation panel's Return to Orbit answers only while a world's orbit
// screen lies beneath the map: not for a ship landed from the map itself, nor
// for one travelling.
TEST_F(GateJumpScreenTest, ReturnToOrbitIsOfferedOnlyWhileAnOrbitLiesBeneath)
{
    struct Case {
        const char* name;
        bool orbitOpen;
        int landedZone;
        bool offered;
    };
    const Case cases[] = {
        {"in orbit, not landed", true, 0, true},
        {"landed from the orbit", true, 7, true},
        {"landed, opened from the region map", false, 7, false},
        {"travelling", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are set before the screen is created, so that it finds them when it builds its
        // panel.
        regionMap->worldVisited = c.orbitOpen;
        regionMap->landedZoneId = c.landedZone;
        KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
        ASSERT_NE(jump, nullptr);
        scene->addChild(jump, 50);
        tick(0.5f);
        ASSERT_NE(jump->getOrbitButton(), nullptr);
        sgtest::DrawnControl drawn;
        // The button is drawn in each case; what differs is whether it can be pressed.
        EXPECT_TRUE(sgtest::findDrawn(jump->getOrbitButton(), "Return to Orbit", &drawn));
        EXPECT_EQ(jump->getOrbitButton()->isEnabled(), c.offered);
        scene->removeChild(jump, true);
    }
}

// A jump whose step fails leaves the save as it was, and the running game
// hears of the undone step, nothing of it kept: it makes the game again from
// the save and tells the player. The screen, which goes with that play,
// offers nothing more of its own (no preview again, no result, no notice).
TEST_F(GateJumpScreenTest, AJumpThatFailsInTheSaveLeavesNothingBehind)
{
    KVGateJump* jump = openJump();
    ASSERT_NE(jump, nullptr);
    // Throws from inside the jump, at its first galaxy update, so the step breaks off after it has
    // begun and before the ship arrives.
    turns.onServe = [](const MapAction& a) {
        if (a.type == maptype::kGalaxyUpdate) {
            throw std::runtime_error("galaxy update failed");
        }
    };
    // Declared before the watch, whose callback writes into it: locals are destroyed in reverse
    // order, so the list outlives the watch.
    std::vector<KVESaveRollbackWatch::Undone> heard;
    KVESaveRollbackWatch watch(*databases().save->getDb(),
                               [&heard](const KVESaveRollbackWatch::Undone& step) { heard.push_back(step); });
    ASSERT_TRUE(pressMatching(jump, "Jump", sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    EXPECT_FALSE(jump->isJumpDone());
    // Holds both when the score row is missing and when it is there with 0, as either means that
    // no jump was counted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameScore WHERE scoreType = 2 AND scoreValue > 0;"), 0);
    // Region 1, turn 200 and two course steps are the values the fixture wrote, so these three
    // checks show the save back at its start.
    EXPECT_EQ(scalar("SELECT regionId FROM GameData;"), 1);
    EXPECT_EQ(scalar("SELECT turn FROM GameData;"), 200);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GamePathStep;"), 2);
    EXPECT_TRUE(turns.arrivals.empty()) << "the ship does not come out of the gate";
    ASSERT_EQ(heard.size(), 1u) << "the running game hears of the undone jump";
    EXPECT_FALSE(heard[0].partKept);
    EXPECT_EQ(jump->getChildByTag(KVGateJump::kInfoBoxTag), nullptr) << "no preview of a jump offered again";
    EXPECT_EQ(jump->getChildByTag(KVGateJump::kJumpMenuTag), nullptr);
    EXPECT_EQ(jump->getChildByTag(KVLayer::kNoticeTag), nullptr) << "the running game's box tells it";
}

// A failure met after the arrival's commit has kept the jump is heard by the
// running game as a step made in part, never as one that did not happen: the
// save holds the quadrant past the gate, and the game made again from it
// says so. The screen shows no result of its own for it.
TEST_F(GateJumpScreenTest, AFailureAfterTheArrivalsCommitLeavesTheJumpMade)
{
    // Behaves as the recording object does until the arrival, then writes the move, commits it and
    // fails. The failure therefore meets a step that is already partly in the save.
    struct CommittingTurns : maptest::RecordingTurns {
        CppSQLite3DB* save = nullptr;
        void arriveInQuadrant(int quadrantId, int tileX, int tileY) override
        {
            RecordingTurns::arriveInQuadrant(quadrantId, tileX, tileY);
            // Has to come before the commit: written after it, the move would belong to the new
            // transaction and be lost when the failure undoes that one.
            sgtest::ownSql(*save, ("UPDATE GameData SET regionId = " + std::to_string(quadrantId) + ";").c_str());
            // As the turn checkpoint commits inside a step.
            sgtest::ownSql(*save, "COMMIT;");
            // A new transaction is opened at once, so the code around the step still has one to
            // end when the exception reaches it.
            sgtest::ownSql(*save, "BEGIN;");
            // Tells the watch that part of the step is now kept; the expected partKept further
            // down rests on this call.
            KVESaveRollbackWatch::committed(*save);
            throw std::runtime_error("the new quadrant could not be drawn");
        }
    } committing;
    committing.save = databases().save->getDb();
    director->getTouchDispatcher()->setDispatchEvents(true);
    regionMap->getShipFigure()->getShip()->setFuel(50);
    // Takes the committing object in place of the fixture's, so this screen's arrival runs through
    // the override above.
    KVGateJump* jump = KVGateJump::create(2, regionMap, &committing, databases().data.get());
    ASSERT_NE(jump, nullptr);
    scene->addChild(jump, 50);
    tick(0.5f);
    std::vector<KVESaveRollbackWatch::Undone> heard;
    KVESaveRollbackWatch watch(*databases().save->getDb(),
                               [&heard](const KVESaveRollbackWatch::Undone& step) { heard.push_back(step); });
    ASSERT_TRUE(sgtest::pressMatching(jump, "the Jump button",
                                      sgtest::itemWithIcon("btn_minigameblue3_normal.png")));
    ASSERT_EQ(scalar("SELECT regionId FROM GameData;"), 2) << "the save holds the jump";
    ASSERT_EQ(heard.size(), 1u) << "the running game hears of the step";
    EXPECT_TRUE(heard[0].partKept) << "as one made in part";
    // The jump is in the save, yet the screen must not claim it: the exception came before the
    // screen could finish.
    EXPECT_FALSE(jump->isJumpDone()) << "the game made again shows the jump, not this screen";
    EXPECT_EQ(sgtest::findNode(jump, sgtest::itemWithWord("btn_text_continue_normal.png")), nullptr);
    EXPECT_EQ(jump->getChildByTag(KVLayer::kNoticeTag), nullptr) << "the running game's box tells it";
    // The screen was given the address of a local object, so it has to leave the scene before that
    // object goes out of scope at the end of the test.
    jump->removeFromParentAndCleanup(true);
}

// Engine flames as small particle descriptions of the test's own, found
// before the game's resources.
class GateJumpEnginesTest : public GateJumpScreenTest {
protected:
    void SetUp() override
    {
        GateJumpScreenTest::SetUp();
        // The parent's SetUp may have returned early on a skip, and then there is no folder to
        // write into.
        if (IsSkipped()) {
            return;
        }
        m_effects = databases().folder + "effects/";
        std::filesystem::create_directories(m_effects + "peffs");
        // The files carry the names the screen asks for and hold little more than a particle limit
        // of four and their own name.
        for (const char* name : {"peff_engine_blue", "peff_engine_red"}) {
            std::ofstream(m_effects + "peffs/" + name + ".plist")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                << "<key>maxParticles</key><real>4</real><key>configName</key><string>" << name
                << "</string></dict></plist>\n";
        }
        // The file lookup is shared by the whole process, so this path would stay in force for
        // later tests if TearDown did not remove it.
        sg::SGFileUtils::sharedFileUtils()->addSearchPath(m_effects.c_str());
    }
    void TearDown() override
    {
        // An empty path means that SetUp ended before the search path was added, so there is
        // nothing to take back.
        if (!m_effects.empty()) {
            sg::SGFileUtils::sharedFileUtils()->removeSearchPath(m_effects.c_str());
        }
        GateJumpScreenTest::TearDown();
    }
    // The flame of a tag on the ship, and the file it was made from.
    static std::string flameOf(KVGateJump* jump, int tag)
    {
        // Gives null for a tag that is absent as well as for a child that is no particle system;
        // both are reported as an empty name, which matches no expected flame.
        auto* flame = dynamic_cast<sg::SGParticleSystem*>(jump->getShipSkeleton()->getChildByTag(tag));
        if (flame == nullptr) {
            return std::string();
        }
        const std::string file = flame->getPlistFile();
        // Keeps what follows the last slash, so "peffs/peff_engine_red.plist" gives
        // "peff_engine_red.plist". Without a slash, npos + 1 wraps to 0 and the whole name is
        // returned.
        return file.substr(file.rfind('/') + 1);
    }

    std::string m_effects;
};

// Red needs both halves of the condition: component type 3 and some damage. The third case has the
// same damage of 20 on type 4 and stays blue.
TEST_F(GateJumpEnginesTest, TheShipsArrivalLightsBothEnginesRedOnlyWithADamagedDrive)
{
    struct Case {
        const char* name;
        int componentType;
        int damage;
        const char* flame;
    };
    const Case cases[] = {
        {"sound drive", 3, 0, "peff_engine_blue.plist"},
        {"damaged drive", 3, 20, "peff_engine_red.plist"},
        {"damaged other part", 4, 20, "peff_engine_blue.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEShipDeckCompartmentModel* compartment = KVEShipDeckCompartmentModel::create();
        compartment->setComponentType(c.componentType);
        compartment->setComponentDamage(c.damage);
        // Replaces the ship's whole list with this one compartment, so no other part can decide
        // the colour. It has to happen before the screen is created, as the colour is already
        // asked for below without a scene.
        regionMap->getShipFigure()->setCompartments(sg::SGArray::createWithObject(compartment));
        KVGateJump* jump = KVGateJump::create(2, regionMap, &turns, databases().data.get());
        ASSERT_NE(jump, nullptr);
        ASSERT_NE(jump->getShipSkeleton(), nullptr);
        EXPECT_EQ(jump->hasRedEngines(), c.damage != 0 && c.componentType == 3);
        scene->addChild(jump);
        // 9000 and 9001 are the tags of the two flames on the ship's skeleton. Neither the colour
        // being known nor the screen being in the scene may light them early.
        EXPECT_EQ(jump->getShipSkeleton()->getChildByTag(9000), nullptr) << "dark until the ship has arrived";
        tick(1.2f);  // the set-up animation ends its approach at 0.8 s
        EXPECT_EQ(flameOf(jump, 9000), c.flame);
        EXPECT_EQ(flameOf(jump, 9001), c.flame) << "the second engine sits off the origin";
        jump->removeFromParentAndCleanup(true);
    }
}

}  // namespace
