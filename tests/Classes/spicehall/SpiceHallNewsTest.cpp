#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/zone/LandedZoneFixture.h"
#include "ui/SGScrollViewHover.h"
#include "rules/KVMoneyTexts.h"
#include "spicehall/KVSpiceHallOpeners.h"
#include "spicehall/KVZoneSpiceHall.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"
#include "support/SGPressDrawn.h"

namespace {

constexpr const char* kOpening =
    "Spice halls are hubs of information, revelry, rumors and news. It does not take long to hear the local reports.";
constexpr const char* kNoNews = "Keep an ear open in the hall, and you are sure to hear something.";

class SpiceHallNewsTest : public zonetest::LandedZoneTest {
protected:
    void SetUp() override
    {
        LandedZoneTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        serve(zoneservice::kSpiceHall, [](KVZone* hub, int) -> sg::SGNode* {
            return spicehallopen::openForHub(hub, hub->getRegionMap(), zoneservice::kSpiceHall);
        });
        exec("DELETE FROM SystemLog; DELETE FROM GameBlockZone; DELETE FROM GameZoneState;");
    }
    void addNews(int turn, const std::string& text, int region)
    {
        exec("INSERT INTO SystemLog (gameTurn, logEntry, entryTypeId, regionId) VALUES (" + std::to_string(turn) +
             ", '" + text + "', 1, " + std::to_string(region) + ");");
    }
    // The hub's Quadrant News button, pressed as a player does.
    KVZoneSpiceHall* openNews(KVZone* hub)
    {
        sg::SGMenuItem* button = nullptr;
        for (sg::SGMenuItem* item : items(hub, [](sg::SGMenuItem* i) {
                 auto* hover = dynamic_cast<KVHover*>(i->getHoverNode());
                 return hover != nullptr && hover->getTitle() == "Quadrant News";
             })) {
            button = button != nullptr ? button : item;
        }
        if (button == nullptr) {
            ADD_FAILURE() << "the hub has no Quadrant News button";
            return nullptr;
        }
        if (::testing::AssertionResult pressed = pressDrawn(button, "Quadrant News"); !pressed) {
            ADD_FAILURE() << pressed.message();
            return nullptr;
        }
        return dynamic_cast<KVZoneSpiceHall*>(hub->getOpenServiceScreen());
    }
    // The news page of the hall opened over the hub of the zone landed in.
    sg::extension::SGScrollView* newsPageIn(int zone)
    {
        KVRegionMapScene* map = openOwnMap();
        KVZone* hub = map != nullptr ? hubOver(map, zone) : nullptr;
        KVZoneSpiceHall* hall = hub != nullptr ? openNews(hub) : nullptr;
        if (hall == nullptr) {
            ADD_FAILURE() << "no news hall over the hub";
            return nullptr;
        }
        tick(0.2f);
        return hall->getScrollView();
    }
    static std::string news(int turn, const std::string& text) { return std::string(formatGameDate(turn)) + " - " + text; }
};

// From the hub the hall shows this region's news and the galaxy's (region
// -1), newest first and at most ten, never another region's; a text with a
// format sign stands as written; the hall's close button closes it.
TEST_F(SpiceHallNewsTest, HubShowsTheLatestNewsOfTheRegionAndTheGalaxy)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    for (int turn = 100; turn < 125; ++turn) {
        addNews(turn, "Local report " + std::to_string(turn), 1);
    }
    addNews(190, "The galaxy mourns 100% of its %s", -1);
    addNews(195, "Far away trouble", 2);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneSpiceHall* hall = openNews(hub);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getParent(), hub);
    EXPECT_EQ(hub->getCurrentService(), zoneservice::kSpiceHall);
    EXPECT_TRUE(hasLabel(hall, "QUADRANT NEWS"));
    std::vector<std::string> expected{kOpening, news(190, "The galaxy mourns 100% of its %s")};
    for (int turn = 124; turn >= 116; --turn) {
        expected.push_back(news(turn, "Local report " + std::to_string(turn)));
    }
    EXPECT_EQ(hall->getNewsLines(), expected);
    EXPECT_TRUE(hasLabel(hall, expected[1]));

    // While the hall stands the hub's panel is a row of tabs without the
    // hall's opener; the hall's own close button closes it.
    EXPECT_EQ(sgtest::findNode(hub, sgtest::itemWithIcon("btn_service_news_normal.png")), nullptr);
    ASSERT_TRUE(
        sgtest::pressMatching(hall, "the hall's close button", sgtest::itemWithIcon("btn_closemodal_normal.png")));
    EXPECT_EQ(hub->getOpenServiceScreen(), nullptr) << "the close button closes the hall";
    EXPECT_EQ(hub->getCurrentService(), zoneservice::kNone);
}

// No news at all, or only another region's: the opening and the sentence for
// none; the frame keeps its width and its height follows the screen.
TEST_F(SpiceHallNewsTest, WithoutNewsTheHallSaysSo)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    addNews(150, "Elsewhere", 7);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = hubOver(map, zone);
    ASSERT_NE(hub, nullptr);
    KVZoneSpiceHall* hall = openNews(hub);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getNewsLines(), (std::vector<std::string>{kOpening, kNoNews}));
    EXPECT_FLOAT_EQ(hall->getFrameSize().width, 1200);
    EXPECT_FLOAT_EQ(hall->getFrameSize().height, 560) << "720 - 180 is below the least height";
    EXPECT_FLOAT_EQ(hall->getFrameLayer()->getPosition().x, (1280 - 1200) / 2);
}

// Longer news than the panel holds: the wheel scrolls it a short step at a
// time, no further than its ends; the page keys leave it alone.
TEST_F(SpiceHallNewsTest, TheWheelScrollsTheNews)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    std::string longReport;
    for (int i = 0; i < 12; ++i) {
        longReport += "Traders crowd the docks with word of shortages and windfalls across the quadrant. ";
    }
    for (int turn = 100; turn < 110; ++turn) {
        addNews(turn, longReport, 1);
    }
    sg::extension::SGScrollView* view = newsPageIn(zone);
    ASSERT_NE(view, nullptr);
    const float top = view->getContentOffset().y;
    ASSERT_LT(top, -50.0f) << "more news than the panel holds";
    const struct {
        int key;
        float offset;  // from the top
    } steps[] = {
        {287, 0}, {288, 25}, {288, 50}, {34, 50}, {33, 50}, {287, 25},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        typeKey(step.key);
        EXPECT_FLOAT_EQ(view->getContentOffset().y, top + step.offset);
    }
    for (int i = 0; i < 400; ++i) {
        wheelDown();
    }
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.0f) << "no further than the last line";
}

// News shorter than its panel stands at the panel's top: the wheel leaves
// it there rather than letting it sink to the panel's foot.
TEST_F(SpiceHallNewsTest, ShortNewsStaysAtTheTopUnderTheWheel)
{
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    landIn(zone);
    sg::extension::SGScrollView* view = newsPageIn(zone);
    ASSERT_NE(view, nullptr);
    const float top = view->getContentOffset().y;
    ASSERT_GT(top, 25.0f) << "the news is shorter than its panel by more than a notch";
    for (const bool down : {true, true, false}) {
        down ? wheelDown() : wheelUp();
        EXPECT_FLOAT_EQ(view->getContentOffset().y, top) << (down ? "down" : "up");
    }
}

}  // namespace
