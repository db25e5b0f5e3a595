#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/status/StatusListFixture.h"
#include "atlas/KVAtlasScreens.h"
#include "atlas/KVWorldList.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/NewGame.h"
#include "extensions/SGTableView.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "rules/KVMoneyTexts.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapPlanetModelAlt.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVZoneTexts.h"
#include "services/KVOrbitScreens.h"
#include "state/KVMapShipSprite.h"
#include "support/SGDrawOrder.h"
#include "support/SGOwnRows.h"
#include "support/SGPlayerMouse.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "support/SGTestFrameCapture.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVAtlasRow.h"
#include "ui/KVAtlasRules.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindFaction.h"
#include "zone/KVZone.h"

namespace atlastest {

using Host = statustest::RecordingListHost;
using Names = std::vector<std::string>;

// The ship in World 1 of its quadrant (tile 31, 29) among five worlds, two
// of them settled: World 1's Port Alpha (every service) and World 2's wilds
// beside the Bazaar; Nearby one jump away and Cutoff, listed one jump away
// but without a gate to it; Faraway two jumps away; Lost, without a route,
// is out of reach.
class WorldListTest : public statustest::StatusListTest {
protected:
    static constexpr int kCut = 3704;

    void SetUp() override
    {
        StatusListTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const std::string q = std::to_string(quadrantId);
        exec("DELETE FROM GameState WHERE stateType IN (44, 45, 46, 66, 76); DELETE FROM GameZoneBookmark;");
        exec("DELETE FROM map.MapQuadrant WHERE _id = 3704; DELETE FROM map.MapPlanet WHERE _id = 8704;");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (3704, 'Cut', 3704);");
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (8704, 3704, 2, 'Cutoff', 5);");
        exec("INSERT INTO data.RegionMapWorld (regionId, worldId, tileX, tileY) VALUES (3704, 2, 20, 20);");
        exec("UPDATE map.MapPlanet SET name = 'Nearby' WHERE _id = 8701;");
        exec("UPDATE map.MapPlanet SET name = 'Faraway' WHERE _id = 8702;");
        exec("UPDATE map.MapPlanet SET type = 4 WHERE _id = 9001; UPDATE map.MapPlanet SET type = 1 WHERE _id = 9002;"
             "UPDATE map.MapPlanet SET type = 12 WHERE _id = 9003;");
        // The atlas reads every quadrant's way to the quadrant it shows.
        exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " OR quadrant2_id = " + q + ";");
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", 3701, 2), "
             "(3701, " + q + ", 2), (" + q + ", 3702, 3), (3702, " + q + ", 3), (" + q + ", 3704, 2), (3704, " + q +
             ", 2);");
        portAlpha = addZone(1, 1, 3, 9, 12, 3);
        name(portAlpha, "Port Alpha");
        exec("UPDATE map.MapZone SET lawType = 4 WHERE _id = " + std::to_string(portAlpha) + ";");
        bazaar = addZone(2, 5, 0, 2);
        name(bazaar, "Bazaar");
        wilds = addZone(2, 9, 0, 0, 0, 0, 1, 2);
        name(wilds, "Wilds");
        nearMine = zoneIn(kNear);
        name(nearMine, "Near Mine");
        farMine = zoneIn(kFar);
        name(farMine, "Far Mine");
        setRep(3, 10);
    }
    void TearDown() override
    {
        KVOrbitScreens::setWorldListMaker(nullptr);
        StatusListTest::TearDown();
    }
    void name(int zone, const std::string& text)
    {
        exec("UPDATE map.MapZone SET name = '" + text + "' WHERE _id = " + std::to_string(zone) + ";");
    }
    void seen(int planet) { exec("INSERT INTO GameKnownPlanet (planetId, turnCreated) VALUES (" + std::to_string(planet) + ", 200);"); }
    KVWorldList* openAtlas(KVRegionMapScene* map, Host& host) { return layOver(KVWorldList::create(host.kind, quadrantId, map), &host); }
    static KVEMapPlanetModelAlt* entryNamed(KVWorldList* atlas, const std::string& text, sg::SGArray* list = nullptr)
    {
        sg::SGArray* entries = list != nullptr ? list : atlas->getAllEntries();
        for (unsigned i = 0; i < entries->count(); ++i) {
            auto* entry = static_cast<KVEMapPlanetModelAlt*>(entries->objectAtIndex(i));
            if (entry->getName() == text) {
                return entry;
            }
        }
        return nullptr;
    }
    static Names shown(KVWorldList* atlas)
    {
        Names out;
        for (unsigned i = 0; i < atlas->getRows()->count(); ++i) {
            out.push_back(static_cast<KVEMapPlanetModelAlt*>(atlas->getRows()->objectAtIndex(i))->getName());
        }
        return out;
    }
    static int rowOf(KVWorldList* atlas, const std::string& text)
    {
        return positionOf(shown(atlas), text);
    }
    static sg::SGNode* cellOf(KVWorldList* atlas, const std::string& text)
    {
        const int index = rowOf(atlas, text);
        return index < 0 ? nullptr : atlas->tableCellAtIndex(atlas->getTableView(), static_cast<unsigned>(index));
    }
    static bool visible(sg::SGNode* cell, int tag)
    {
        sg::SGNode* node = cell->getChildByTag(tag);
        return node != nullptr && node->isVisible();
    }
    static std::string text(sg::SGNode* cell, int tag)
    {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag));
        return label != nullptr ? std::string(label->getString()) : std::string("(none)");
    }
    // A choice of the filter (or the sort) drop-down pressed where it is
    // drawn: the other drop-down shut and this one opened by their tabs first.
    ::testing::AssertionResult pressChoice(KVWorldList* atlas, bool filter, int id)
    {
        sg::SGMenuItemSprite* item = filter ? filterItem(atlas, id) : sortItem(atlas, id);
        if (item == nullptr) {
            return ::testing::AssertionFailure() << "no " << (filter ? "filter " : "sort ") << id;
        }
        const struct {
            CCGDropdownWidget* dropdown;
            sg::SGMenuItemSprite* tab;
            bool open;
        } steps[] = {
            {filter ? atlas->getSortDropdown() : atlas->getFilterDropdown(),
             filter ? atlas->getSortButton() : atlas->getFilterButton(), false},
            {filter ? atlas->getFilterDropdown() : atlas->getSortDropdown(),
             filter ? atlas->getFilterButton() : atlas->getSortButton(), true},
        };
        for (const auto& step : steps) {
            if (step.dropdown->isVisible() != step.open) {
                ::testing::AssertionResult pressed = pressDrawn(step.tab, "a drop-down's tab");
                if (!pressed) {
                    return pressed;
                }
                tick(0.1f);
            }
        }
        ::testing::AssertionResult pressed = pressDrawn(item, std::string(filter ? "filter " : "sort ") + std::to_string(id));
        tick(0.1f);
        return pressed;
    }
    // Shows four jumps, every filter else off.
    void showAll(KVWorldList* atlas)
    {
        ASSERT_TRUE(pressChoice(atlas, true, 1));
        ASSERT_TRUE(pressChoice(atlas, true, 49));
    }
    // A choice of the "Take Action" drop-down pressed where it is drawn,
    // the drop-down opened by its button first.
    ::testing::AssertionResult pressAction(KVWorldList* atlas, int code)
    {
        sg::SGMenuItemSprite* found = nullptr;
        walk(atlas->getActionDropdown(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (found == nullptr && value != nullptr && value->getValue() == code) {
                found = item;
            }
        });
        ::testing::AssertionResult pressed =
            chooseIn(atlas->getActionButton(), atlas->getActionDropdown(), found, "action " + std::to_string(code));
        tick(0.1f);
        return pressed;
    }
    // An open drop-down stands over the list and takes the next press: the
    // player shuts it by its tab first.
    void shutDropdowns(KVWorldList* atlas)
    {
        const std::pair<CCGDropdownWidget*, sg::SGMenuItemSprite*> dropdowns[] = {
            {atlas->getFilterDropdown(), atlas->getFilterButton()},
            {atlas->getSortDropdown(), atlas->getSortButton()},
            {atlas->getActionDropdown(), atlas->getActionButton()},
        };
        for (const auto& [dropdown, tab] : dropdowns) {
            if (dropdown->isVisible()) {
                ASSERT_TRUE(pressDrawn(tab, "a drop-down's tab"));
                tick(0.1f);
            }
        }
    }
    // The named row pressed where the table draws it.
    void pressNamedRow(KVWorldList* atlas, const std::string& text)
    {
        shutDropdowns(atlas);
        const int index = rowOf(atlas, text);
        ASSERT_GE(index, 0) << text;
        ASSERT_TRUE(sgtest::pressRow(atlas->getTableView(), static_cast<unsigned>(index), pressWay())) << text;
        tick(0.1f);
    }
    // The map's own HUD over it, the atlas opened by its hex button or the key.
    KVRegionMapHud* hudWithTheAtlas(KVRegionMapScene* map, int atlasKey)
    {
        KVRegionMapHud* mapHud = KVRegionMapHud::attachToScene(scene, map);
        if (mapHud != nullptr) {
            map->setMapHud(mapHud);
            map->setHud(mapHud);
        }
        atlasscreens::registerAtlasMaker();
        map->keyBindings[atlasKey] = 6006;
        return mapHud;
    }
    // The detail panel of the named row, selected as a touch selects it.
    sg::SGNode* detailOf(KVWorldList* atlas, const std::string& text)
    {
        shutDropdowns(atlas);
        const int index = rowOf(atlas, text);
        EXPECT_GE(index, 0) << text;
        atlas->setSelectedIndex(index);
        atlas->performAction(2);
        return atlas->getPanelLayer();
    }
    // The button, at the foot of a long detail panel, brought into view as a
    // player with a mouse does: the pointer rests on the panel and the wheel
    // turns it down a notch at a time until the button shows; then pressed.
    ::testing::AssertionResult wheelToAndPress(sg::SGNode* button, const std::string& what)
    {
        sg::extension::SGScrollView* view = nullptr;
        for (sg::SGNode* n = button->getParent(); n != nullptr && view == nullptr; n = n->getParent()) {
            view = dynamic_cast<sg::extension::SGScrollView*>(n);
        }
        if (view == nullptr) {
            return ::testing::AssertionFailure() << what << " stands in no scroll view";
        }
        sgtest::PlayerMouse mouse;
        const sg::SGRect area = view->getViewRect();
        const auto shows = [&] {
            const sg::SGSize size = button->getContentSize();
            const sg::SGPoint centre = button->convertToWorldSpace(sg::SGPoint(size.width / 2, size.height / 2));
            return view->getViewRect().containsPoint(centre);
        };
        for (int notch = 0; notch < 80 && !shows(); ++notch) {
            mouse.restAt(sg::SGPoint(area.getMidX(), area.getMidY()));
            mouse.wheel(false);
            tick(0.1f);
        }
        return pressDrawn(button, what);
    }
    // The transfer buttons of the shown detail panel.
    static std::vector<sg::SGMenuItemSprite*> transferButtons(KVWorldList* atlas)
    {
        std::vector<sg::SGMenuItemSprite*> found;
        walk(atlas->getPanelLayer(), [&](sg::SGNode* n) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(n);
            if (item != nullptr && dynamic_cast<sg::SGArray*>(item->getUserObject()) != nullptr) {
                found.push_back(item);
            }
        });
        return found;
    }

    int portAlpha = 0;
    int bazaar = 0;
    int wilds = 0;
    int nearMine = 0;
    int farMine = 0;
};

// Every system within reach is listed once with its distance, route jumps,
// zones, services, standing and lower-case search words; a system without
// zones is named after its landing zone; a quadrant without a route is left
// out.
TEST_F(WorldListTest, EntriesWithinReachAndTheirValues)
{
    seen(9001);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    Names all;
    for (unsigned i = 0; i < atlas->getAllEntries()->count(); ++i) {
        all.push_back(static_cast<KVEMapPlanetModelAlt*>(atlas->getAllEntries()->objectAtIndex(i))->getName());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Names{"Faraway", "Landing Zone in Cutoff", "Landing Zone in World 3", "Landing Zone in World 4",
                          "Landing Zone in World 5", "Nearby", "World 1", "World 2"}));

    struct Case {
        const char* name;
        int distance, jumps, zoneCount;
        bool refuel, repair, upgrade, doctor, spice, wild, isSeen;
    };
    const std::vector<Case> cases = {
        {"World 1", 0, 0, 1, true, true, true, true, true, false, true},
        {"World 2", 16, 0, 2, true, false, false, false, false, true, false},
        {"Landing Zone in World 5", 41, 0, 0, false, false, false, false, false, false, false},
        {"Nearby", -1, 2, 1, false, false, false, false, false, false, false},
        {"Faraway", -1, 3, 1, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEMapPlanetModelAlt* e = entryNamed(atlas, c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getDistance(), c.distance);
        EXPECT_EQ(e->getJumps(), c.jumps);
        EXPECT_EQ(kvatlas::zoneCount(*e), c.zoneCount);
        EXPECT_EQ(kvatlas::zonesOf(*e, atlas->getZones()).size(), static_cast<size_t>(c.zoneCount));
        EXPECT_EQ(e->getHasRefuel(), c.refuel);
        EXPECT_EQ(e->getHasRepair(), c.repair);
        EXPECT_EQ(e->getHasUpgrade(), c.upgrade);
        EXPECT_EQ(e->getHasDoctor(), c.doctor);
        EXPECT_EQ(e->getHasSpiceHall(), c.spice);
        EXPECT_EQ(e->getHasWilderness(), c.wild);
        EXPECT_EQ(e->getVisited(), c.isSeen);
        EXPECT_EQ(kvatlas::reputation(*e), 10);
    }
    const std::string alpha = entryNamed(atlas, "World 1")->getSearchText();
    for (const char* word : {"world 1", "port alpha", "refuel", "repair ship", "upgrade ship", "doctor",
                             "spice hall", "trade law 4"}) {
        EXPECT_NE(alpha.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(alpha.find("Port"), std::string::npos) << "lower-cased";
    // Unseen: no trade words; no zones: the four names alone.
    EXPECT_EQ(entryNamed(atlas, "World 2")->getSearchText().find("trade law"), std::string::npos);
    const std::string bare = entryNamed(atlas, "Landing Zone in World 3")->getSearchText();
    EXPECT_EQ(bare.rfind("world 3 ", 0), 0u) << bare;
    EXPECT_EQ(bare.find("refuel"), std::string::npos);
    EXPECT_EQ(atlas->getZones()->count(), 5u) << "each zone once";
    EXPECT_EQ(std::string(atlas->getTitleLabel()->getString()).rfind("Zuza Atlas: ", 0), 0u);
}

// The rows of a one-zone, a two-zone and a zoneless system: the second half
// only for two zones, the zoneless one without any zone half; the marks of
// each zone by its kind and the captain's standing.
TEST_F(WorldListTest, RowsOfOneTwoAndZonelessSystems)
{
    setRep(3, -31);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(shown(atlas), (Names{"World 1", "World 2", "Landing Zone in World 3", "Landing Zone in World 4",
                                   "Landing Zone in World 5"}))
        << "the local quadrant, nearest first";

    sg::SGNode* one = cellOf(atlas, "World 1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(text(one, KVWorldList::kZoneNameTag), "Port Alpha");
    EXPECT_EQ(text(one, KVWorldList::kZoneNameTag + 1000), "");
    EXPECT_EQ(text(one, KVWorldList::kDistanceTag), "0 AU");
    EXPECT_FALSE(visible(one, KVWorldList::kSeparatorTag));
    EXPECT_FALSE(visible(one, KVWorldList::kRightStarTag));
    EXPECT_FALSE(visible(one, KVWorldList::kBannerTag + 1000));
    EXPECT_FALSE(visible(one, KVWorldList::kRightSlotTag));
    // Standing -31 with the zone's faction: every service denied.
    for (int mark : {KVWorldList::kRefuelMark, KVWorldList::kRepairMark, KVWorldList::kDoctorMark,
                     KVWorldList::kSpiceMark}) {
        EXPECT_FALSE(visible(one, mark)) << mark;
        EXPECT_TRUE(visible(one, mark + KVWorldList::kDeniedOffset)) << mark;
        EXPECT_FALSE(visible(one, mark + 1000)) << "no right half";
    }

    sg::SGNode* two = cellOf(atlas, "World 2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(text(two, KVWorldList::kZoneNameTag), "Wilds") << "zones in the reverse of their reading";
    EXPECT_EQ(text(two, KVWorldList::kZoneNameTag + 1000), "Bazaar");
    EXPECT_TRUE(visible(two, KVWorldList::kSeparatorTag));
    EXPECT_TRUE(visible(two, KVWorldList::kRightStarTag));
    EXPECT_TRUE(visible(two, KVWorldList::kExploreMark));
    EXPECT_FALSE(visible(two, KVWorldList::kStashMark)) << "an empty stash";
    EXPECT_FALSE(visible(two, KVWorldList::kRefuelMark)) << "no service in the wilds";
    EXPECT_TRUE(visible(two, KVWorldList::kRefuelMark + 1000)) << "the indie Bazaar refuels";
    EXPECT_FALSE(visible(two, KVWorldList::kExploreMark + 1000));
    EXPECT_EQ(text(two, KVWorldList::kDistanceTag), "16 AU");

    sg::SGNode* none = cellOf(atlas, "Landing Zone in World 3");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(text(none, KVWorldList::kTitleTag), "Landing Zone in World 3");
    for (int tag : {KVWorldList::kBannerTag, KVWorldList::kLeftStarTag, KVWorldList::kLeftSlotTag,
                    KVWorldList::kBannerTag + 1000, KVWorldList::kRightStarTag, KVWorldList::kSeparatorTag}) {
        EXPECT_FALSE(visible(none, tag)) << tag;
    }
    EXPECT_EQ(text(none, KVWorldList::kZoneNameTag), "");
    EXPECT_EQ(text(none, KVWorldList::kZoneLineTag), "");

    // Over several quadrants a row names its quadrant, and the way there.
    ASSERT_TRUE(pressChoice(atlas, true, 46));
    EXPECT_EQ(std::string(atlas->getTitleLabel()->getString()), "Multiple Quadrants");
    sg::SGNode* near = cellOf(atlas, "Nearby");
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(text(near, KVWorldList::kTitleTag), "Nearby - Near");
    EXPECT_EQ(text(near, KVWorldList::kDistanceTag), "1 Jump");
}

// A row's parts stand where a player looks for them: each zone's star below
// its banner at the foot of its half, the landing mark at the top left, and
// the system's name in the headline font.
TEST_F(WorldListTest, ARowsStarsStandBelowTheBannersAndItsNameIsAHeadline)
{
    seen(9002);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    sg::SGNode* row = cellOf(atlas, "World 2");
    ASSERT_NE(row, nullptr);
    constexpr float w = KVWorldList::kRowWidth;
    constexpr float h = KVWorldList::kRowHeight;
    struct Part {
        int tag;
        sg::SGPoint at;
        int touchPriority;
    };
    for (const Part& part : {Part{KVWorldList::kLeftStarTag, sg::SGPoint(32, 28), -998},
                             Part{KVWorldList::kRightStarTag, sg::SGPoint(w - 34, 28), -1024}}) {
        auto* menu = dynamic_cast<sg::SGMenu*>(row->getChildByTag(part.tag));
        ASSERT_NE(menu, nullptr) << part.tag;
        EXPECT_EQ(menu->getPosition().x, part.at.x) << part.tag;
        EXPECT_EQ(menu->getPosition().y, part.at.y) << part.tag;
        EXPECT_EQ(menu->getTouchPriority(), part.touchPriority) << part.tag;
    }
    sg::SGNode* mark = row->getChildByTag(KVWorldList::kSeenTag);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getAnchorPoint().x, 0.0f);
    EXPECT_EQ(mark->getAnchorPoint().y, 0.0f);
    EXPECT_EQ(mark->getPosition().x, 18.0f);
    EXPECT_EQ(mark->getPosition().y, h - 34);
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(KVWorldList::kTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->getFntFile(), "fonts/font_kv2_modal_title.fnt");
    auto* distance = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(KVWorldList::kDistanceTag));
    ASSERT_NE(distance, nullptr);
    EXPECT_STREQ(distance->getFntFile(), "fonts/font_kv2_table4_title.fnt");
}

// A row's header strip lies over its title's descenders ("Gypsy Spring") and
// the title reads through it; the zone texts, banners and separator lie under the service
// marks, which are drawn last. The player presses the row by its title.
TEST_F(WorldListTest, ARowsTitleReadsThroughItsHeaderStrip)
{
    exec("UPDATE map.MapPlanet SET name = 'Gypsy Spring' WHERE _id = 9002;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    const int index = rowOf(atlas, "Gypsy Spring");
    ASSERT_GE(index, 0);
    sg::extension::SGTableViewCell* row = atlas->getTableView()->cellAtIndex(static_cast<unsigned>(index));
    ASSERT_NE(row, nullptr);
    const std::vector<sg::SGNode*> order = sgtest::childrenInDrawOrder(row);
    const auto drawnAt = [&order](sg::SGNode* node) { return std::find(order.begin(), order.end(), node) - order.begin(); };
    const auto strip = std::find_if(order.begin(), order.end(),
                                    [](sg::SGNode* n) { return sgtest::showsNineSlice(n, "ui_table7_headerrow.png"); });
    ASSERT_NE(strip, order.end());
    sg::SGNode* title = row->getChildByTag(kvatlas::kRowTitleTag);
    ASSERT_NE(title, nullptr);
    EXPECT_LT(drawnAt(title), strip - order.begin()) << "the strip is drawn over the title";
    EXPECT_TRUE((*strip)->boundingBox().intersectsRect(title->boundingBox())) << "and lies over it";
    EXPECT_GT(sgtest::shareReadingThrough(director, title, *strip, [this] { redraw(); }), 0.05f)
        << "the title's letters read through the strip";
    for (int under : {kvatlas::kRowBannerTag, kvatlas::kRowSeparatorTag, kvatlas::kRowZoneNameTag,
                      kvatlas::kRowZoneLineTag}) {
        sg::SGNode* part = row->getChildByTag(under);
        ASSERT_NE(part, nullptr) << under;
        EXPECT_EQ(part->getZOrder(), 0) << under;
        EXPECT_LT(drawnAt(part), drawnAt(row->getChildByTag(kvatlas::kRowLeftSlotTag))) << under;
    }

    ASSERT_TRUE(sgtest::pressCellCaption(atlas->getTableView(), "Gypsy Spring", {}));
    EXPECT_EQ(atlas->getSelectedIndex(), index);
}

// Filters, the search and the sorts as a player presses them; the filters
// and the sort come back when the atlas is opened again.
TEST_F(WorldListTest, FiltersSearchAndSortsAreKeptInTheSave)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        std::vector<int> filters;
        std::string search;
        int sort;
        Names rows;
    };
    const Names local = {"World 1", "World 2", "Landing Zone in World 3", "Landing Zone in World 4",
                         "Landing Zone in World 5"};
    const std::vector<Case> cases = {
        {"the local quadrant, nearest first", {}, "", 5, local},
        {"one jump, then by jumps with ties by id", {46}, "", 5,
         {"World 1", "World 2", "Landing Zone in World 3", "Landing Zone in World 4", "Landing Zone in World 5",
          "Nearby", "Landing Zone in Cutoff"}},
        {"four jumps by name", {49}, "", 2,
         {"Faraway", "Landing Zone in Cutoff", "Landing Zone in World 3", "Landing Zone in World 4", "Landing Zone in World 5",
          "Nearby", "World 1", "World 2"}},
        {"refuel", {49, 3}, "", 2, {"World 1", "World 2"}},
        {"a wild zone", {49, 7}, "", 2, {"World 2"}},
        {"a zone of faction 3", {49, 33}, "", 2, {"Faraway", "Nearby", "World 1"}},
        {"an independent zone or one of faction 3", {49, 33, 30}, "", 2, {"Faraway", "Nearby", "World 1", "World 2"}},
        {"visited and not visited", {4, 8}, "", 5, {}},
        {"a search in capitals", {49}, "MINE", 2, {"Faraway", "Nearby"}},
        {"by type, greater first", {49}, "", 1,
         {"Landing Zone in World 3", "World 1", "World 2", "Nearby", "Faraway", "Landing Zone in Cutoff", "Landing Zone in World 4",
          "Landing Zone in World 5"}},
        {"by standing, ties by id", {49}, "", 6,
         {"Nearby", "Faraway", "World 1", "World 2", "Landing Zone in World 3", "Landing Zone in World 4",
          "Landing Zone in World 5", "Landing Zone in Cutoff"}},
        {"by faction", {2}, "", 7, local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host(1);
        KVWorldList* atlas = openAtlas(map, host);
        ASSERT_NE(atlas, nullptr);
        ASSERT_TRUE(pressChoice(atlas, true, 1));
        for (int id : c.filters) {
            ASSERT_TRUE(pressChoice(atlas, true, id));
        }
        ASSERT_TRUE(pressChoice(atlas, false, c.sort));
        if (!c.search.empty()) {
            // One skip table for the refresh, not one for every entry tried.
            const unsigned long tables = KVLayerHalfTable::TextSearch::tablesBuilt();
            atlas->setInputText(c.search);
            EXPECT_EQ(KVLayerHalfTable::TextSearch::tablesBuilt() - tables, 1u);
        }
        EXPECT_EQ(shown(atlas), c.rows);
        EXPECT_EQ(atlas->getSelectedIndex(), c.rows.empty() ? -1 : 0);
        EXPECT_EQ(atlas->getEmptyLabel()->isVisible(), c.rows.empty());
        atlas->close();
        tick(0.1f);
        if (!c.search.empty()) {
            continue;
        }
        KVWorldList* again = openAtlas(map, host);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(shown(again), c.rows) << "the filters and the sort come back";
        again->close();
        tick(0.1f);
    }
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 45;"), 7);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 46;"), 2);
}

// A star click cycles the zone's colour through gold, red, blue, green and
// none, stored at once; the other zone of the row keeps its own.
TEST_F(WorldListTest, TheBookmarkCycleIsStored)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    sg::SGNode* cell = cellOf(atlas, "World 2");
    ASSERT_NE(cell, nullptr);
    sg::SGNode* right = cell->getChildByTag(KVWorldList::kRightStarTag)->getChildByTag(1);
    ASSERT_NE(right, nullptr);
    const auto stored = [&](int zone) {
        return sql("SELECT bookmarkTypeId FROM GameZoneBookmark WHERE mapZoneId = " + std::to_string(zone) + ";");
    };
    // The star of the row as the table draws it.
    const auto drawnStar = [&]() -> sg::SGNode* {
        const int index = rowOf(atlas, "World 2");
        sg::SGNode* shown = index < 0 ? nullptr : atlas->getTableView()->cellAtIndex(static_cast<unsigned>(index));
        sg::SGNode* star = shown != nullptr ? shown->getChildByTag(KVWorldList::kRightStarTag) : nullptr;
        return star != nullptr ? star->getChildByTag(1) : nullptr;
    };
    for (int colour : {1, 2, 3, 4, 0, 1}) {
        sg::SGNode* star = drawnStar();
        ASSERT_NE(star, nullptr) << "the row is drawn with its right star";
        ASSERT_TRUE(pressDrawn(star, "the row's right star"));
        EXPECT_EQ(stored(bazaar), colour);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneBookmark;"), 1);
        // The reloaded row carries the same zone on its star.
        cell = cellOf(atlas, "World 2");
        right = cell->getChildByTag(KVWorldList::kRightStarTag)->getChildByTag(1);
    }
    EXPECT_EQ(stored(wilds), -1) << "the left zone untouched";
    atlas->close();
    tick(0.1f);

    KVWorldList* again = openAtlas(map, host);
    ASSERT_NE(again, nullptr);
    showAll(again);
    ASSERT_TRUE(pressChoice(again, true, 10));
    EXPECT_EQ(shown(again), (Names{"World 2"})) << "the gold star read back";
}

// Landings and trade words are read again at each opening: a landing made
// since shows the system seen with its trade words, a stricter law drops the
// goods it forbids while keeping the rest, and farms' words follow their
// planet.
TEST_F(WorldListTest, LandingsAndTradeWordsFollowTheSaveAtEachOpening)
{
    seen(9001);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    const auto words = [](const std::string& name) {
        std::string lower = name;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return lower;
    };
    const auto holds = [](const std::string& text, const std::string& part) {
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            if (at + part.size() == text.size() || text[at + part.size()] == ' ') {
                return true;
            }
        }
        return false;
    };
    // Port Alpha, a population zone: good 1 (legal up to law 7) and good 3
    // (legal up to 10) are both sold there.
    const std::string lenient = "sells " + words(resourceName(1));
    const std::string lasting = "sells " + words(resourceName(3));

    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    std::string alpha = entryNamed(atlas, "World 1")->getSearchText();
    EXPECT_TRUE(holds(alpha, lenient)) << alpha;
    EXPECT_TRUE(holds(alpha, lasting)) << alpha;
    EXPECT_FALSE(entryNamed(atlas, "World 2")->getVisited());
    EXPECT_EQ(entryNamed(atlas, "World 2")->getSearchText().find("trade law"), std::string::npos);
    atlas->close();
    tick(0.1f);

    seen(9002);
    exec("UPDATE map.MapZone SET lawType = 8 WHERE _id = " + std::to_string(portAlpha) + ";");
    // Farms under the same law on two kinds of planet: grain (15) sells on
    // World 5's, where it grows, and is neither sold nor bought on World 3's,
    // an ice world.
    exec("UPDATE map.MapPlanet SET type = 4 WHERE _id = 9005;");
    exec("UPDATE map.MapPlanet SET type = 1 WHERE _id = 9003;");
    addZone(3, 2, 3);
    addZone(5, 2, 3);
    seen(9003);
    seen(9005);
    const std::string grain = words(resourceName(15));
    KVWorldList* again = openAtlas(map, host);
    ASSERT_NE(again, nullptr);
    alpha = entryNamed(again, "World 1")->getSearchText();
    EXPECT_FALSE(holds(alpha, lenient)) << alpha;
    EXPECT_TRUE(holds(alpha, lasting)) << alpha;
    EXPECT_NE(alpha.find("trade law 8"), std::string::npos) << alpha;
    ASSERT_NE(entryNamed(again, "World 5"), nullptr);
    ASSERT_NE(entryNamed(again, "World 3"), nullptr);
    const std::string selling = entryNamed(again, "World 5")->getSearchText();
    EXPECT_TRUE(holds(selling, "sells " + grain)) << selling;
    const std::string frozen = entryNamed(again, "World 3")->getSearchText();
    EXPECT_FALSE(holds(frozen, "buys " + grain)) << frozen;
    EXPECT_FALSE(holds(frozen, "sells " + grain)) << frozen;
    EXPECT_TRUE(entryNamed(again, "World 2")->getVisited());
    EXPECT_NE(entryNamed(again, "World 2")->getSearchText().find("trade law"), std::string::npos);
}

// Opened on a fresh game, before any landing has loaded the landing
// screens' sheets, a seen system's detail draws each good it sells or buys
// with its price grade.
TEST_F(WorldListTest, BeforeAnyLandingEachTradedGoodShowsItsPriceGrade)
{
    seen(9001);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    sg::SGNode* panel = detailOf(atlas, "World 1");
    ASSERT_NE(panel, nullptr);
    const auto gradeShown = [](sg::SGNode* icon) {
        sg::SGArray* children = icon->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            for (int grade = 0; grade <= 10; ++grade) {
                if (child->isVisible() && sgtest::showsFrame(child, exchangePriceIcon(grade))) {
                    return true;
                }
            }
        }
        return false;
    };
    for (const int good : {1, 3}) {
        SCOPED_TRACE(resourceName(good));
        int icons = 0;
        int graded = 0;
        walk(panel, [&](sg::SGNode* n) {
            if (sgtest::showsFrame(n, resourceIcon(good))) {
                ++icons;
                graded += gradeShown(n) ? 1 : 0;
            }
        });
        EXPECT_GT(icons, 0) << "the good is drawn";
        EXPECT_EQ(graded, icons) << "each drawing of it carries its grade";
    }
}

// The detail of a seen system with a settled zone, and of one with a wild
// zone beside a settled one; an unseen system shows no trade or ratings.
TEST_F(WorldListTest, DetailSectionsOfSettledAndWildZones)
{
    seen(9001);
    seen(9002);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    struct Case {
        const char* row;
        std::vector<std::string> shows;
        std::vector<std::string> lacks;
    };
    const std::vector<Case> cases = {
        {"World 1",
         {"World 1 System", "We just landed here.", "Port Alpha", "Population Zone", "Water-Fuel", "Per Unit", "Sells",
          "Buys", "12 Economy", "9 Starport", "Trade Law"},
         {"Exploration", "worldfall"}},
        {"World 2",
         {"World 2 System", "Wilds", "Wilderness Zone", "2 Exploration", "Richness", "Danger (", "Bazaar"},
         {"Dry Dock"}},
        {"Landing Zone in World 3", {"We have not made worldfall here."}, {"Sells", "Economy ("}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        sg::SGNode* panel = detailOf(atlas, c.row);
        for (const std::string& t : c.shows) {
            EXPECT_TRUE(showsText(panel, t)) << t;
        }
        for (const std::string& t : c.lacks) {
            EXPECT_FALSE(showsText(panel, t)) << t;
        }
        // The travel bar's hovers speak of the system.
        std::vector<std::string> bodies;
        sg::SGArray* hovers = atlas->getHoverLayer()->getHovers();
        for (unsigned i = 0; hovers != nullptr && i < hovers->count(); ++i) {
            if (auto* hover = dynamic_cast<KVHover*>(hovers->objectAtIndex(i))) {
                bodies.push_back(hover->getBody());
            }
        }
        for (const char* body :
             {"Prepare a course to this system", "Immediately prepare and execute on a course to this system"}) {
            EXPECT_NE(std::find(bodies.begin(), bodies.end(), body), bodies.end()) << body;
        }
    }
}

// A rumour the captain heard after the atlas opened shows its mark in the
// next detail panel, in a wild zone and a settled one alike; the settled
// zone's services follow the rumour as well.
TEST_F(WorldListTest, ARumourHeardSinceOpeningShowsInTheDetail)
{
    exec("UPDATE map.MapZone SET starportRating = 1 WHERE _id = " + std::to_string(portAlpha) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    const auto titles = [&] {
        Names out;
        sg::SGArray* hovers = atlas->getHoverLayer()->getHovers();
        for (unsigned i = 0; hovers != nullptr && i < hovers->count(); ++i) {
            if (auto* hover = dynamic_cast<KVHover*>(hovers->objectAtIndex(i))) {
                out.push_back(hover->getTitle());
            }
        }
        return out;
    };
    const auto has = [](const Names& list, const std::string& t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    const std::string boom = zoneRumorName(9);
    detailOf(atlas, "World 1");
    ASSERT_FALSE(has(titles(), boom));
    ASSERT_FALSE(has(titles(), "Refuel"));

    for (int zone : {portAlpha, wilds}) {
        exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
             std::to_string(zone) + ", 9, 190, 400, 1);");
    }
    detailOf(atlas, "World 1");
    EXPECT_TRUE(has(titles(), boom)) << "the settled zone's mark";
    EXPECT_TRUE(has(titles(), "Refuel")) << "the boom's starport";
    detailOf(atlas, "World 2");
    EXPECT_TRUE(has(titles(), boom)) << "the wild zone's mark";
}

// A quadrant's rumour (here Heavy Patrols: a point more of Trade Law, and $2
// on Water-Fuel) moves the figures of the systems of that quadrant and of no
// other, on the hub of
// a zone there and in the atlas alike, wherever the ship is; the ship's
// quadrant's row id is not its region's, as in a generated galaxy.
TEST_F(WorldListTest, AQuadrantsRumourMovesTheTradeLawAndFuelOfItsOwnSystemsOnTheHubAndInTheAtlas)
{
    const std::string from = std::to_string(quadrantId);
    renumberQuadrant(3777);
    exec("UPDATE map.MapRouteDistance SET quadrant1_id = 3777 WHERE quadrant1_id = " + from + ";");
    exec("UPDATE map.MapRouteDistance SET quadrant2_id = 3777 WHERE quadrant2_id = " + from + ";");
    exec("UPDATE map.MapGate SET quadrant2_id = 3777 WHERE quadrant2_id = " + from + ";");
    exec("UPDATE map.MapZone SET lawType = 6 WHERE _id = " + std::to_string(nearMine) + ";");
    seen(9001);
    seen(kNear + 5000);
    const auto law = [](int rating) {
        return std::to_string(rating) + " Trade Law (" + zoneTradeLawName(rating) + ")";
    };
    struct Case {
        const char* name;
        int rumourRegion;  // 0: no rumour
        int portAlphaLaw;  // the ship's quadrant: its region is 1
        int nearMineLaw;   // the Near quadrant's
        int fuelRise;      // Port Alpha's Water-Fuel over its price without a rumour
    } cases[] = {
        {"no rumour", 0, 4, 6, 0},
        {"patrols in the ship's quadrant", 1, 5, 6, 2},
        {"patrols in the Near quadrant", kNear, 4, 7, 0},
    };
    // The per-unit price the detail panel writes; -1 when it writes none.
    const auto fuelPrice = [](sg::SGNode* panel) {
        int price = -1;
        walk(panel, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            const std::string text = label != nullptr ? label->getString() : "";
            const std::size_t at = text.find("Water-Fuel\n$");
            if (price == -1 && at != std::string::npos) {
                price = std::atoi(text.c_str() + at + 12);
            }
        });
        return price;
    };
    int plainFuel = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM RumorQuadrant;");
        if (c.rumourRegion != 0) {
            exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
                 "characterIgnored, gameContactId) VALUES (" +
                 std::to_string(c.rumourRegion) + ", 2, 190, 400, 1, 0, 0);");
        }
        landIn(portAlpha);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = hubOver(map, portAlpha);
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(showsText(hub, law(c.portAlphaLaw))) << "the hub of Port Alpha";
        hub->removeFromParentAndCleanup(true);
        tick(0.1f);

        Host host(1);
        KVWorldList* atlas = openAtlas(map, host);
        ASSERT_NE(atlas, nullptr);
        showAll(atlas);
        pressNamedRow(atlas, "World 1");
        EXPECT_TRUE(showsText(atlas->getPanelLayer(), law(c.portAlphaLaw))) << "the atlas on Port Alpha";
        const int fuel = fuelPrice(atlas->getPanelLayer());
        ASSERT_GT(fuel, 0) << "the atlas prices Port Alpha's Water-Fuel";
        if (c.rumourRegion == 0) {
            plainFuel = fuel;
        }
        EXPECT_EQ(fuel, plainFuel + c.fuelRise) << "the atlas's Water-Fuel at Port Alpha";
        pressNamedRow(atlas, "Nearby");
        EXPECT_TRUE(showsText(atlas->getPanelLayer(), law(c.nearMineLaw))) << "the atlas on Near Mine";
        scene->removeAllChildrenWithCleanup(true);
        tick(0.1f);
    }
}

// Pressing the range already on keeps it on and stores the filters again
// with the range last, as a new choice of it is stored.
TEST_F(WorldListTest, PressingTheRangeOnAgainStoresItLast)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(atlas->getFilterButton(), "the filter tab"));
    ASSERT_TRUE(sgtest::pressDrawn(filterItem(atlas, 3), "Refuel"));
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 46;"), 203);
    ASSERT_TRUE(sgtest::pressDrawn(filterItem(atlas, 2), "Local Quadrant"));
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 46;"), 302);
    EXPECT_EQ(shown(atlas), (Names{"World 1", "World 2"}));
    atlas->close();
    tick(0.1f);
}

// A zone's banner tells of the zone's own faction, also where the captain
// holds no standing with it (the blank standing is the independents').
TEST_F(WorldListTest, AZoneBannerTellsOfTheZonesFactionWithoutAStanding)
{
    // Port Alpha, World 1's zone, is of faction 3.
    exec("DELETE FROM CharacterRank WHERE factionId = 3;");
    seen(9001);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(map->getCharacterRank(3)->getFactionId(), 0) << "no standing: the blank one";
    detailOf(atlas, "World 1");
    std::vector<int> bound;
    sg::SGArray* hovers = atlas->getHoverLayer()->getHovers();
    for (unsigned i = 0; hovers != nullptr && i < hovers->count(); ++i) {
        if (auto* hover = dynamic_cast<KVHoverLateBindFaction*>(hovers->objectAtIndex(i))) {
            bound.push_back(hover->getFactionId());
        }
    }
    EXPECT_EQ(bound, std::vector<int>{3});
}

// The known mission steps of a system, each in a box with its mission's
// title, the step's title and what the mission needs aboard: a passenger
// before a prisoner before a package, nothing when it needs none.
TEST_F(WorldListTest, EachKnownMissionStepShowsWhatItsMissionNeedsAboard)
{
    const struct {
        const char* title;
        int guest, prisoner, package;
        const char* icon;  // null: none
    } missions[] = {
        {"Ferry", 1, 1, 1, "icon_prop_mission_passenger.png"},
        {"Escort", 0, 2, 1, "icon_prop_mission_prisoner.png"},
        {"Courier", 0, 0, 1, "icon_prop_mission_package.png"},
        {"Errand", 0, 0, 0, nullptr},
    };
    for (const auto& m : missions) {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (0, 3, 1, 99, 0, 1, 1, 0, '" + std::string(m.title) +
             "', '', 0, 0, " + std::to_string(m.guest) + ", " + std::to_string(m.prisoner) + ", " +
             std::to_string(m.package) + ");");
        exec("INSERT INTO GameMissionStep (missionId, mapZoneId, characterKnows, stepTitle) VALUES "
             "(last_insert_rowid(), " + std::to_string(portAlpha) + ", 2, 'Step of " + m.title + "');");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    sg::SGNode* panel = detailOf(atlas, "World 1");
    ASSERT_TRUE(showsText(panel, "Missions"));
    for (const auto& m : missions) {
        SCOPED_TRACE(m.title);
        // The box that holds the mission's title.
        sg::SGNode* box = nullptr;
        walk(panel, [&](sg::SGNode* n) {
            if (box == nullptr && showsText(n, std::string("Step of ") + m.title) && showsText(n, m.title) &&
                n->getContentSize().height == 100.0f) {
                box = n;
            }
        });
        ASSERT_NE(box, nullptr);
        std::vector<std::string> needs;
        for (const char* frame : {"icon_prop_mission_passenger.png", "icon_prop_mission_prisoner.png",
                                  "icon_prop_mission_package.png"}) {
            walk(box, [&](sg::SGNode* n) {
                if (sgtest::showsFrame(n, frame)) {
                    needs.push_back(frame);
                    EXPECT_FLOAT_EQ(n->getPositionX(), 60.0f);
                    EXPECT_FLOAT_EQ(n->getPositionY(), 30.0f);
                }
            });
        }
        EXPECT_EQ(needs, m.icon != nullptr ? std::vector<std::string>{m.icon} : std::vector<std::string>{});
    }
}

// A known contact's box names what the contact offers, right to left: the
// rumour it buys rightmost, the missions it gives leftmost.
TEST_F(WorldListTest, AContactsBoxShowsItsMissionsAmongItsServices)
{
    // Contact kind 1 gives missions and buys rumours, nothing else.
    exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, missionGoalId, "
         "missionGoalType, storyContactId, isStarred, contactUsedTurnAlt) VALUES (1, 100, 3, 1, 'Ada', 10, 10, " +
         std::to_string(portAlpha) + ", 0, 1, 0, 0, 0, 0, 0, 0, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    sg::SGNode* panel = detailOf(atlas, "World 1");
    ASSERT_TRUE(showsText(panel, "Contacts"));
    sg::SGNode* missions = nullptr;
    sg::SGNode* rumours = nullptr;
    walk(panel, [&](sg::SGNode* n) {
        missions = missions == nullptr && sgtest::showsFrame(n, "icon_prop_icon_contact_mission.png") ? n : missions;
        rumours = rumours == nullptr && sgtest::showsFrame(n, contactServicePropIcon(28)) ? n : rumours;
    });
    ASSERT_NE(missions, nullptr) << "the missions the contact gives";
    ASSERT_NE(rumours, nullptr) << "the rumours the contact buys";
    EXPECT_FLOAT_EQ(missions->getPositionX(), rumours->getPositionX() - 60.0f);
}

// The fee of moving a dry-docked ship: at least two quadrants' worth, and
// every 1000 of mass above 5000 adds 11 %, in single precision.
TEST(WorldListFeeTest, TransferFees)
{
    struct Case {
        int jumps, mass, fee;
    };
    for (const Case& c : {Case{0, 5000, 200000}, Case{2, 6000, 222000}, Case{3, 7000, 366000}, Case{3, 5500, 316499},
                          Case{4, 15000, 839999}, Case{1, 5001, 200022}}) {
        EXPECT_EQ(KVWorldList::computeTransferFee(c.jumps, c.mass), c.fee) << c.jumps << " " << c.mass;
    }
}

// Which starports take a ship: by rating, and for a faction's zone by the
// captain's own rank with that faction; the button wants more money than
// the fee, and a transfer checks the purse again when pressed.
TEST_F(WorldListTest, DryDockTransferQualifiesAndPays)
{
    exec("UPDATE map.MapZone SET starportRating = 7 WHERE _id = " + std::to_string(nearMine) + ";");
    exec("UPDATE CharacterRank SET rank = 1 WHERE factionId = 3;");
    exec("DELETE FROM CharacterRank WHERE factionId = 4;");
    const int hulk = sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 1, 31, 29, "Hulk"); });
    exec("UPDATE GameShip SET mapZoneId = " + std::to_string(portAlpha) + " WHERE _id = " + std::to_string(hulk) + ";");
    const int mass = sql("SELECT baseMass FROM data.ShipType WHERE _id = 1;");
    const int fee = KVWorldList::computeTransferFee(2, mass);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->setCurrentZoneId(portAlpha);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    showAll(atlas);
    ASSERT_EQ(atlas->getDryDockShips()->count(), 1u);

    auto* zone = dynamic_cast<KVEMapZoneModel*>(
        atlas->getZones()->objectAtIndex(static_cast<unsigned>(kvatlas::firstZoneIndex(*entryNamed(atlas, "Nearby")))));
    ASSERT_NE(zone, nullptr);
    KVECharacterRankModel* rank = map->getCharacterRank(3);
    struct Case {
        const char* name;
        int faction, starport, zoneType, rank;
        bool qualifies;
    };
    for (const Case& c : {Case{"a rank 1 with the faction", 3, 7, 3, 1, true},
                          Case{"rank 0", 3, 7, 3, 0, false},
                          Case{"a starport below 7", 3, 6, 3, 1, false},
                          Case{"no rank record with the faction: the rating alone", 4, 7, 3, 0, true},
                          Case{"no rank record, a starport below 7", 4, 6, 3, 0, false},
                          Case{"an indie starport of 9", 0, 9, 3, 0, true},
                          Case{"an indie starport of 8", 0, 8, 3, 0, false},
                          Case{"the wilds", 0, 9, 9, 0, false}}) {
        SCOPED_TRACE(c.name);
        zone->setFactionId(c.faction);
        zone->setStarportRating(c.starport);
        zone->setZoneType(c.zoneType);
        rank->setRank(c.rank);
        EXPECT_EQ(atlas->transferQualifies(zone), c.qualifies);
    }
    zone->setFactionId(3);
    zone->setStarportRating(7);
    zone->setZoneType(3);
    rank->setRank(1);
    EXPECT_FALSE(atlas->transferQualifies(dynamic_cast<KVEMapZoneModel*>(atlas->getZones()->objectAtIndex(
        static_cast<unsigned>(kvatlas::firstZoneIndex(*entryNamed(atlas, "World 1")))))))
        << "the current zone";

    // Money equal to the fee: refused; one more: offered.
    map->getGameData()->setMoney(fee);
    sg::SGNode* panel = detailOf(atlas, "Nearby");
    EXPECT_TRUE(showsText(panel, "Transfer Hulk to Near Mine"));
    std::vector<sg::SGMenuItemSprite*> buttons = transferButtons(atlas);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_FALSE(buttons[0]->isEnabled());
    map->getGameData()->setMoney(fee + 1);
    detailOf(atlas, "Nearby");
    buttons = transferButtons(atlas);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons[0]->isEnabled());

    // The purse emptied since the panel was built: the press is refused.
    map->getGameData()->setMoney(fee - 1);
    ASSERT_TRUE(wheelToAndPress(buttons[0], "Transfer"));
    EXPECT_TRUE(showsText(atlas, KVWorldList::kTransferRefused));
    EXPECT_EQ(sql("SELECT mapZoneId FROM GameShip WHERE _id = " + std::to_string(hulk) + ";"), portAlpha);
    EXPECT_EQ(map->getGameData()->getMoney(), fee - 1);

    map->getGameData()->setMoney(fee + 1);
    ASSERT_TRUE(wheelToAndPress(buttons[0], "Transfer"));
    EXPECT_EQ(sql("SELECT mapZoneId FROM GameShip WHERE _id = " + std::to_string(hulk) + ";"), nearMine);
    EXPECT_EQ(map->getGameData()->getMoney(), 1);
    EXPECT_EQ(sql("SELECT money FROM GameData;"), 1) << "the money made permanent";
    EXPECT_EQ(atlas->getDryDockShips()->count(), 0u);
    EXPECT_FALSE(showsText(atlas->getPanelLayer(), "Transfer Dry Dock Ship"));
}

// "Plot Course" from each kind of host: the message, the course, the host's
// map pointed; a system without a way sets nothing, says so and stays.
TEST_F(WorldListTest, RoutePlottingFromEachHost)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::vector<std::pair<int, int>> unchanged = {{7, 7}};
    struct Case {
        const char* name;
        const char* row;
        int host;
        bool pinned;
        std::string notice;
        int pathLength;  // 0: the course unchanged; -1: changed
        std::vector<int> quadrants;
        size_t points;
    };
    const std::vector<Case> cases = {
        {"in the ship's quadrant, over the region map", "World 2", 1, false,
         "Plotted route within Quadrant to System (16.40 AU)", 1, {quadrantId}, 0},
        {"one jump, over the galactic map", "Nearby", 2, false, "Plotted route to System 1 Jump Away", 2, {kNear}, 0},
        {"two jumps, over another screen", "Faraway", 4, false, "Plotted route to System 2 Jumps Away", -1, {}, 0},
        {"one jump, pinned over the region map", "Nearby", 1, true, "Plotted route to System 1 Jump Away", 2, {}, 1},
        {"no way there", "Landing Zone in Cutoff", 1, false, KVWorldList::kNoRoute, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GamePathStep; INSERT INTO GamePathStep (quadrantId, worldId) VALUES (7, 7);");
        Host host(c.host);
        KVWorldList* atlas = openAtlas(map, host);
        ASSERT_NE(atlas, nullptr);
        showAll(atlas);
        if (atlas->getPinned() != c.pinned) {
            shutDropdowns(atlas);
            ASSERT_TRUE(pressDrawn(atlas->getPinButton(), "the pin"));
            tick(0.5f);
        }
        pressNamedRow(atlas, c.row);
        ASSERT_EQ(atlas->getSelectedIndex(), rowOf(atlas, c.row));
        ASSERT_TRUE(pressAction(atlas, 1));
        EXPECT_TRUE(showsText(atlas, c.notice));
        if (c.pathLength == 0) {
            EXPECT_EQ(pathRows(), unchanged);
            ASSERT_TRUE(pressAction(atlas, 4));
            EXPECT_NE(atlas->getParent(), nullptr) << "no way: the atlas stays";
            EXPECT_EQ(pathRows(), unchanged);
        } else if (c.pathLength < 0) {
            EXPECT_NE(pathRows(), unchanged);
        } else {
            EXPECT_EQ(pathRows().size(), static_cast<size_t>(c.pathLength));
        }
        EXPECT_EQ(host.quadrants, c.quadrants);
        EXPECT_EQ(host.points.size(), c.points);
        EXPECT_FALSE(map->getShipFigure()->isMoving());
        atlas->close();
        tick(0.1f);
    }
}

// The map's "Zuza Atlas" button opens the atlas over the map for the ship's
// quadrant; its key closes it; "Plot and Navigate Now" sets off and leaves.
TEST_F(WorldListTest, TheHudButtonOpensTheAtlasAndNavigateNowSetsOff)
{
    constexpr int kAtlasKey = 84;
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVRegionMapHud* mapHud = hudWithTheAtlas(map, kAtlasKey);
    ASSERT_NE(mapHud, nullptr);
    const auto findAtlas = [&]() {
        KVWorldList* found = nullptr;
        walk(scene, [&](sg::SGNode* n) { found = found != nullptr ? found : dynamic_cast<KVWorldList*>(n); });
        return found;
    };
    // The HUD shows as the map's entry shows it.
    mapHud->showHud();
    mapHud->fadeOutCurtain();
    tick(0.5f);
    ASSERT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(7), "Zuza Atlas"));
    for (int i = 0; i < 10 && findAtlas() == nullptr; ++i) {
        tick(0.1f);
    }
    KVWorldList* atlas = findAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getHostKind(), 1);
    EXPECT_EQ(atlas->getZOrder(), 22);
    EXPECT_EQ(atlas->getAtlasQuadrant()->getId(), quadrantId);
    EXPECT_TRUE(mapHud->isOverlayOpen());
    EXPECT_EQ(mapHud->getOverlayKind(), 7) << "the HUD's overlay kind of this list";
    EXPECT_GT(mapHud->getOverlayWidth(), 0);
    EXPECT_EQ(mapHud->getOverlayWidth(), static_cast<int>(atlas->getListFrameSize().x)) << "the map centres beside it";
    typeKey(kAtlasKey);
    tick(0.1f);
    EXPECT_EQ(findAtlas(), nullptr);
    EXPECT_FALSE(mapHud->isOverlayOpen());

    typeKey(kAtlasKey);
    for (int i = 0; i < 10 && findAtlas() == nullptr; ++i) {
        tick(0.1f);
    }
    atlas = findAtlas();
    ASSERT_NE(atlas, nullptr);
    showAll(atlas);
    pressNamedRow(atlas, "Nearby");
    ASSERT_EQ(atlas->getSelectedIndex(), rowOf(atlas, "Nearby"));
    ASSERT_TRUE(pressAction(atlas, 4));
    tick(0.1f);
    EXPECT_TRUE(map->getShipFigure()->isMoving());
    EXPECT_EQ(findAtlas(), nullptr);
    EXPECT_FALSE(mapHud->isOverlayOpen());
    EXPECT_EQ(pathRows().size(), 2u);
}

// A dry-docked ship sent on from the atlas opened over the map pays its
// fee: once the atlas is closed the map's bar shows the purse the save holds
// now, not the sum before the transfer.
TEST_F(WorldListTest, ATransferFromTheAtlasLeavesTheMapsBarShowingThePurseAfterTheFee)
{
    constexpr int kAtlasKey = 84;
    exec("UPDATE map.MapZone SET starportRating = 7 WHERE _id = " + std::to_string(nearMine) + ";");
    exec("UPDATE CharacterRank SET rank = 1 WHERE factionId = 3;");
    exec("UPDATE GameData SET money = 500000;");
    const int hulk = sgtest::ownRows([&] { return gamedb::createShipDatabase(*databases().save, 1, 31, 29, "Hulk"); });
    exec("UPDATE GameShip SET mapZoneId = " + std::to_string(portAlpha) + " WHERE _id = " + std::to_string(hulk) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->setCurrentZoneId(portAlpha);
    KVRegionMapHud* mapHud = hudWithTheAtlas(map, kAtlasKey);
    ASSERT_NE(mapHud, nullptr);
    mapHud->showHud();
    mapHud->fadeOutCurtain();
    tick(0.5f);
    auto* credits = dynamic_cast<sg::SGLabelBMFont*>(
        mapHud->getHudBar()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kCreditsTag));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(std::string(credits->getString()), std::string(formatMoney(500000)));

    ASSERT_TRUE(pressDrawn(mapHud->getHudBar()->getHexButton(7), "Zuza Atlas"));
    KVWorldList* atlas = nullptr;
    for (int i = 0; i < 10 && atlas == nullptr; ++i) {
        tick(0.1f);
        walk(scene, [&](sg::SGNode* n) { atlas = atlas != nullptr ? atlas : dynamic_cast<KVWorldList*>(n); });
    }
    ASSERT_NE(atlas, nullptr);
    showAll(atlas);
    pressNamedRow(atlas, "Nearby");
    std::vector<sg::SGMenuItemSprite*> buttons = transferButtons(atlas);
    ASSERT_EQ(buttons.size(), 1u);
    ASSERT_TRUE(pressDrawn(buttons[0], "Transfer Hulk to Near Mine"));
    tick(0.1f);
    ASSERT_EQ(sql("SELECT mapZoneId FROM GameShip WHERE _id = " + std::to_string(hulk) + ";"), nearMine);
    const int paid = sql("SELECT money FROM GameData;");
    ASSERT_LT(paid, 500000) << "the fee was paid";

    typeKey(kAtlasKey);
    tick(0.1f);
    EXPECT_FALSE(mapHud->isOverlayOpen());
    EXPECT_EQ(std::string(credits->getString()), std::string(formatMoney(paid)));
}

// The atlas as a 1280 x 720 window lays it out.
class WorldListAtDesignSizeTest : public WorldListTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
};

// Each of the three drop-downs, opened by its button where it is drawn,
// holds its choices inside its panel and under its title: the upper row of
// "Sort by:" stands clear of the title's letters.
TEST_F(WorldListAtDesignSizeTest, TheDropDownsHoldTheirChoicesUnderTheirTitles)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    const struct {
        const char* title;
        sg::SGMenuItemSprite* button;
        CCGDropdownWidget* dropdown;
    } dropdowns[] = {{"Take Action", atlas->getActionButton(), atlas->getActionDropdown()},
                     {"Filter by:", atlas->getFilterButton(), atlas->getFilterDropdown()},
                     {"Sort by:", atlas->getSortButton(), atlas->getSortDropdown()}};
    for (const auto& d : dropdowns) {
        SCOPED_TRACE(d.title);
        expectDropDownHoldsItsChoices(d.button, d.dropdown);
    }
}

// The detail of a system, its data, the course bar and each zone's
// section, stands whole inside its view.
TEST_F(WorldListAtDesignSizeTest, TheDetailStandsInsideItsView)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Host host(1);
    KVWorldList* atlas = openAtlas(map, host);
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getSelectedIndex(), 0);
    expectDetailInsideItsView(atlas);
}

}  // namespace atlastest
