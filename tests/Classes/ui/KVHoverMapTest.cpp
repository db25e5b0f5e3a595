/*
 * Checks the map's hover box in its forms for a gate jump, a gate route, a quadrant and a planet
 * with one or two zones. A build call fills the box from the models passed in, replacing what it
 * held, and does not show it; the tests then look into its second child for labels by tag or by
 * text. Placement is a separate step that sets anchor and position from a point and a pointer. The
 * service and rating texts come from static functions, so their limits are tested in tables
 * without building a box.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "platform/SGTouch.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"
#include "ui/KVHoverMap.h"
#include "HoverFixtures.h"

namespace {

using hovertest::FigureRegionMap;
using sg::SGPoint;
using sg::SGSize;

// The map hover's content node: its second child, above the background.
sg::SGNode* mapContent(KVHoverMap* box)
{
    // Exactly two children are required, so a rebuild that left its old content behind would give
    // null here.
    sg::SGArray* children = box->getChildren();
    return children != nullptr && children->count() == 2 ? static_cast<sg::SGNode*>(children->objectAtIndex(1))
                                                          : nullptr;
}

std::string labelAt(sg::SGNode* content, int tag)
{
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(content->getChildByTag(tag));
    return label != nullptr ? label->getString() : "<none>";
}

class KVHoverMapTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The box is given 1280 x 720, and the sides chosen in the placement tests turn at the
        // middle of that.
        box = KVHoverMap::create(SGPoint(1280, 720));
        scene->addChild(box, 22);
    }

    // Id and law are 5 for the zones made here. Ratings that are not passed, such as danger, are
    // left to the model until a test sets them.
    static KVEMapZoneModel* zone(const char* name, int type, int faction, int econ, int starport, int spice)
    {
        KVEMapZoneModel* z = KVEMapZoneModel::create();
        z->setId(5);
        z->setName(name);
        z->setZoneType(type);
        z->setFactionId(faction);
        z->setEconRating(econ);
        z->setStarportRating(starport);
        z->setSpiceRating(spice);
        z->setLawType(5);
        return z;
    }

    static KVECharacterRankModel* standing(int rep, int permit)
    {
        KVECharacterRankModel* r = KVECharacterRankModel::create();
        r->setRep(rep);
        r->setPermit(permit);
        return r;
    }

    KVHoverMap* box = nullptr;
};

TEST_F(KVHoverMapTest, GateJumpShowsFuelDurationDangerAndDistance)
{
    FigureRegionMap map(nullptr);
    map.setFigure(hovertest::makeFigure());
    KVEMapGateModel* gate = KVEMapGateModel::create();
    gate->setLength(12);
    gate->setDanger(3);
    KVEMapQuadrantModel* quadrant = KVEMapQuadrantModel::create();
    quadrant->setName("Vessa Reach");
    quadrant->setFactionId(2);
    // The second pass builds into the box that the first one filled. Distance 0 keeps the distance
    // label but leaves its text empty.
    for (int distance : {0, 12}) {
        SCOPED_TRACE(distance);
        box->buildGateJump(&map, gate, quadrant, distance);
        EXPECT_SIZE_EQ(box->getContentSize(), SGSize(560, 140));
        // The background is 10 larger than the content in both directions.
        EXPECT_SIZE_EQ(box->getBackground()->getContentSize(), SGSize(570, 150));
        sg::SGNode* content = mapContent(box);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(labelAt(content, 201), "Jump to Vessa Reach");
        EXPECT_EQ(labelAt(content, 205), distance > 0 ? "12 AU" : "");
        EXPECT_NE(content->getChildByTag(2001), nullptr);
        EXPECT_TRUE(hovertest::hoverHasText(content, "Reqs 10 of 20 Fuel"));
        // The expected text comes from the formatter itself, so this checks that the gate's length
        // of 12 reaches the label, not how a duration is written.
        EXPECT_TRUE(hovertest::hoverHasText(content, std::string("Duration ") + formatDuration(12, false)));
        EXPECT_TRUE(hovertest::hoverHasText(content, "Gate Danger 3"));
    }
    // A route names both of its ends, here the same quadrant twice, and has neither the node of
    // tag 2001 nor a distance label.
    box->buildGateRoute(&map, gate, quadrant, quadrant);
    sg::SGNode* content = mapContent(box);
    EXPECT_EQ(labelAt(content, 201), "Jump from Vessa Reach to Vessa Reach");
    EXPECT_EQ(content->getChildByTag(2001), nullptr);
    EXPECT_EQ(content->getChildByTag(205), nullptr);
    EXPECT_TRUE(hovertest::hoverHasText(content, "Danger 3"));
    EXPECT_FALSE(box->isVisible()) << "building never shows the box";
}

TEST_F(KVHoverMapTest, QuadrantGrowsWithItsLines)
{
    KVEMapQuadrantModel* quadrant = KVEMapQuadrantModel::create();
    quadrant->setName("Orun Drift");
    quadrant->setFactionId(1);
    // The braces set the counts to zero, which gives the quadrant box without its optional lines.
    std::array<int, KVHoverMap::kFactionCount> none{};
    box->buildQuadrant(quadrant, 0, 0, 0, 0, none, 7, standing(100, 0));
    EXPECT_SIZE_EQ(box->getContentSize(), SGSize(560, 200));
    EXPECT_SIZE_EQ(box->getBackground()->getContentSize(), SGSize(570, 210));
    sg::SGNode* content = mapContent(box);
    EXPECT_POINT_EQ(content->getPosition(), SGPoint(0, 70));
    EXPECT_TRUE(hovertest::hoverHasText(content, "7 Danger"));
    EXPECT_TRUE(hovertest::hoverHasText(content, "100 Rep"));

    std::array<int, KVHoverMap::kFactionCount> planets{};
    // The index is the faction's id. One system for faction 1 and two for faction 2 cover the
    // singular and the plural line.
    planets[1] = 1;
    planets[2] = 2;
    planets[5] = 3;
    quadrant->setResourceId(4);
    quadrant->setResourceLabel("Spice");
    quadrant->setRumorType(2);
    quadrant->setRumorName("Plague");
    // The four numbers come out as 1 contact, 2 missions, 1 offered mission and 3 jumps, and the 9
    // is the danger. The added lines raise the height from 200 to 346 while the width stays at
    // 560.
    box->buildQuadrant(quadrant, 1, 2, 1, 3, planets, 9, standing(-150, 0));
    EXPECT_SIZE_EQ(box->getContentSize(), SGSize(560, 346));
    content = mapContent(box);
    const std::vector<std::string> expected = {
        std::string("1 ") + factionName(1) + " System", std::string("2 ") + factionName(2) + " Systems",
        "Contacts may sell Spice", "1 Contact", "2 Missions", "1 Offered Mission", "Rumor: Plague", "3 Jumps"};
    for (const std::string& text : expected) {
        EXPECT_TRUE(hovertest::hoverHasText(content, text)) << text;
    }
    // Labels can share tag 205, so the reputation is picked by its text before its place is
    // checked.
    for (sg::SGNode* label : findAllByTag(content, 205)) {
        if (static_cast<sg::SGLabelBMFont*>(label)->getString() == std::string("-150 Rep")) {
            EXPECT_EQ(label->getPosition().x, 464);
        }
    }
}

TEST_F(KVHoverMapTest, PlacementKeepsTheBoxOnScreen)
{
    struct Case {
        SGPoint pointer;
        SGPoint anchor;
        SGPoint offset;
    };
    // The pointer chooses the side, and the first argument of the call gives the place. The point
    // (1000, 600) lies beyond the middle (640, 360), so the box hangs by its top right corner, 6
    // to the left and 6 below. A pointer exactly at height 360 counts as the lower half.
    const Case cases[] = {
        {SGPoint(1000, 600), SGPoint(1, 1), SGPoint(-6, -6)},
        {SGPoint(100, 100), SGPoint(0, 0), SGPoint(6, 6)},
        {SGPoint(100, 360), SGPoint(0, 0), SGPoint(6, 6)},
    };
    for (const Case& c : cases) {
        box->placeAtPoint(SGPoint(300, 200), c.pointer);
        EXPECT_POINT_EQ(box->getAnchorPoint(), c.anchor);
        EXPECT_POINT_EQ(box->getPosition(), SGPoint(300 + c.offset.x, 200 + c.offset.y));
    }
    // A touch near the window's top right (y down in the view) hangs the box
    // below and left of the pointer.
    sg::SGTouch* touch = new sg::SGTouch();
    // A y of 80 from the top of the view is 720 - 80 = 640 from the bottom, which puts the touch
    // in the upper half.
    touch->setTouchInfo(1, 1100.0f, 80.0f, 2);
    box->placeAtTouch(SGPoint(50, 60), touch);
    EXPECT_POINT_EQ(box->getAnchorPoint(), SGPoint(1, 1));
    EXPECT_POINT_EQ(box->getPosition(), SGPoint(44, 54));
    // The touch was made with new, so the test has to give back its own hold.
    touch->release();
}

TEST_F(KVHoverMapTest, ServiceListsFollowTheStandingFloors)
{
    struct Case {
        int rep;
        int rumorType;
        const char* list;
    };
    // A spice rating of 1 adds no Spice entry even at rep 0; the rating of 3 in the two-zone test
    // does.
    KVEMapZoneModel* port = zone("Harbor", 1, 2, 12, 4, 1);
    // The floor for fuel is inclusive: at -30 it is still offered and at -31 the list is empty.
    // Repair and the doctor are already gone at -25.
    const Case cases[] = {
        {0, 0, "Refuel, Repair, Doctor"}, {-25, 0, "Refuel"}, {-30, 0, "Refuel"}, {-31, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rep);
        EXPECT_EQ(KVHoverMap::serviceList(port, nullptr, c.rep), c.list);
    }
    // A port with economy 1 and starport 0 offers nothing by itself. The rumor of type 9 brings
    // fuel and repair, and without it the list is empty again.
    KVEMapZoneModel* poor = zone("Shack", 1, 2, 1, 0, 0);
    KVERumorZoneModel* boom = KVERumorZoneModel::create();
    boom->setId(3);
    boom->setRumorType(9);
    EXPECT_EQ(KVHoverMap::serviceList(poor, boom, 0), "Refuel, Repair");
    EXPECT_EQ(KVHoverMap::serviceList(poor, nullptr, 0), "");
    poor->setContactCount(1);
    EXPECT_EQ(KVHoverMap::serviceList(poor, nullptr, 0), "1 Contact");
    poor->setContactCount(3);
    poor->setMissionStepCount(1);
    EXPECT_EQ(KVHoverMap::serviceList(poor, nullptr, 0), "3 Contacts, Pending Mission");
}

TEST_F(KVHoverMapTest, PlanetWithOneZone)
{
    KVEMapPlanetModel* planet = KVEMapPlanetModel::create();
    planet->setName("Caldera");
    KVEMapZoneModel* port = zone("Harbor", 1, 2, 12, 4, 1);
    port->setBookmarkTypeId(3);
    port->setContactCount(1);
    KVERumorZoneModel* rumor = KVERumorZoneModel::create();
    // One zone, so the second zone with its standing and rumor is null. The 0 is the distance,
    // which leaves label 205 empty; the 1 marks the planet as known, which brings the mark of tag
    // 999 and the full rating line.
    box->buildPlanet(planet, port, nullptr, 0, 1, standing(0, 2), nullptr, databases().save.get(), nullptr, nullptr,
                     rumor, nullptr);
    EXPECT_SIZE_EQ(box->getContentSize(), SGSize(600, 240));
    EXPECT_SIZE_EQ(box->getBackground()->getContentSize(), SGSize(610, 250));
    sg::SGNode* content = mapContent(box);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(labelAt(content, 201), "Caldera");
    EXPECT_EQ(labelAt(content, 1003), "Harbor");
    // Tags in the 1000s belong to the first zone and those in the 2000s to the second. The second
    // column's parts looked up here are built even without a zone, and are empty or hidden.
    EXPECT_EQ(labelAt(content, 2003), "");
    EXPECT_EQ(labelAt(content, 205), "");
    EXPECT_NE(content->getChildByTag(999), nullptr);
    EXPECT_FALSE(content->getChildByTag(2001)->isVisible());
    EXPECT_FALSE(content->getChildByTag(1000)->isVisible());
    EXPECT_TRUE(content->getChildByTag(1007)->isVisible());
    EXPECT_FALSE(content->getChildByTag(2007)->isVisible());
    EXPECT_FALSE(content->getChildByTag(1008)->isVisible());
    EXPECT_TRUE(hovertest::hoverHasText(content, std::string(factionShortName(2)) + " " + zoneTypeName(1)));
    EXPECT_TRUE(hovertest::hoverHasText(content, "Refuel, Repair, Doctor, 1 Contact"));
    EXPECT_TRUE(hovertest::hoverHasText(content, "Trade Law: 5  Permit: 2  Starport: 4"));
}

TEST_F(KVHoverMapTest, RatingLinesByZoneKindKnowledgeAndPermit)
{
    KVEMapZoneModel* port = zone("Harbor", 1, 2, 12, 4, 1);
    KVEMapZoneModel* wild = zone("Waste", 9, 0, 0, 0, 0);
    wild->setExplorerRating(3);
    wild->setRichnessRating(2);
    wild->setDangerRating(6);
    struct Case {
        KVEMapZoneModel* zone;
        bool known;
        int permit;
        const char* text;
        int xA, xB;
    };
    // Type 9 gives the explorer line, and nothing while unknown, even with a permit of 2. Type 1
    // gives the trade line, from which a permit of 0 drops its part; an unknown port shows the
    // permit alone, if there is one. The last two numbers are the x values handed back with the
    // text.
    const Case cases[] = {
        {wild, true, 0, "Explore: 3  Richness: 2  Danger: 6", 50, 450},
        {wild, false, 2, "", 0, 0},
        {port, true, 2, "Trade Law: 5  Permit: 2  Starport: 4", 20, 420},
        {port, true, 0, "Trade Law: 5  Starport: 4", 70, 470},
        {port, false, 2, "Trade Permit: 2", 70, 450},
        {port, false, 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, so that the 0 expected beside an empty text cannot be confused with
        // a value from the case before.
        int xA = 0;
        int xB = 0;
        EXPECT_EQ(KVHoverMap::ratingLine(c.zone, c.known, c.permit, nullptr, nullptr, nullptr, &xA, &xB), c.text);
        EXPECT_EQ(xA, c.xA);
        EXPECT_EQ(xB, c.xB);
    }
}

TEST_F(KVHoverMapTest, PlanetWithTwoZonesShowsBothColumns)
{
    KVEMapPlanetModel* planet = KVEMapPlanetModel::create();
    planet->setName("Tessary");
    KVEMapZoneModel* port = zone("Harbor", 1, 2, 12, 4, 3);
    KVEMapZoneModel* wild = zone("Waste", 9, 3, 0, 0, 0);
    wild->setMissionStepCount(2);
    wild->setBookmarkTypeId(5);
    // The second zone widens the box from 600 to 800. The 14 is the distance and the 0 marks the
    // planet as unknown.
    box->buildPlanet(planet, port, wild, 14, 0, standing(-12, 0), standing(0, 0), databases().save.get(), nullptr,
                     nullptr, KVERumorZoneModel::create(), KVERumorZoneModel::create());
    EXPECT_SIZE_EQ(box->getContentSize(), SGSize(800, 240));
    sg::SGNode* content = mapContent(box);
    EXPECT_EQ(labelAt(content, 2003), "Waste");
    EXPECT_EQ(labelAt(content, 205), "14 AU");
    EXPECT_EQ(content->getChildByTag(999), nullptr) << "an unknown planet has no seen mark";
    EXPECT_TRUE(content->getChildByTag(2001)->isVisible());
    EXPECT_TRUE(content->getChildByTag(2008)->isVisible());
    // Rep -12 is below the doctor's floor of -10 and above the spice's of -15.
    EXPECT_TRUE(hovertest::hoverHasText(content, "Refuel, Repair, Spice"));
}

}  // namespace
