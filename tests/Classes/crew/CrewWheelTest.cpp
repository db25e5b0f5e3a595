#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CrewScreenFixture.h"
#include "crew/KVStatusCrewBlobList.h"
#include "crew/KVStatusCrewEquip.h"
#include "crew/KVStatusCrewItemList.h"
#include "crew/KVStatusCrewItemLists.h"
#include "crew/KVStatusCrewStudio.h"
#include "crew/KVStatusJobList.h"
#include "crew/KVStatusTalentList.h"
#include "extensions/SGScrollView.h"
#include "host/KVEquipmentLists.h"
#include "input/SGKeyboardDelegate.h"
#include "menus/SGMenu.h"
#include "support/SGPressDrawn.h"
#include "ui/SGScrollViewHover.h"

namespace crewtest {
namespace {

// The wheel as SDL reports it on the crew screens: it moves the list that
// is open, never a page a panel covers, and it is a key a player may bind.
class CrewWheelTest : public CrewScreenTest {
protected:
    void SetUp() override
    {
        CrewScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        crewlists::registerEquipmentLists();
        // Enough crew for two grids longer than their views by more than a
        // page, and a locker of weapons longer than the weapon list.
        for (int i = 0; i < 24; ++i) {
            const std::string name = "Hand " + std::to_string(i);
            addMember({name.c_str(), 3, 1, 0, 60, 80, 10, 1, 10});
        }
        sql("DELETE FROM GameWeapon;");
        for (int item = 100; item <= 121; ++item) {
            sql("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (" +
                std::to_string(item) + ", 1, 0, 0);");
        }
        loadShip();
    }
    void TearDown() override
    {
        KVEquipmentLists::setMaker(nullptr);
        CrewScreenTest::TearDown();
    }

    // The sheet of Ada Kell, pressed on the manifest.
    KVStatusCrewDetail* openSheet(KVStatusCrewList* manifest)
    {
        EXPECT_TRUE(pressCellCaption(manifest->getGridView(), "Ada Kell"));
        tick(0.5f);
        return running<KVStatusCrewDetail>();
    }
    KVStatusCrewDetail* openSheetFromManifest()
    {
        KVStatusCrewList* manifest = openManifest();
        if (manifest == nullptr) {
            ADD_FAILURE() << "no crew manifest";
            return nullptr;
        }
        return openSheet(manifest);
    }
    template <class Panel>
    static Panel* childOf(sg::SGNode* node)
    {
        for (unsigned i = 0; node != nullptr && node->getChildren() != nullptr && i < node->getChildren()->count();
             ++i) {
            if (auto* found = dynamic_cast<Panel*>(node->getChildren()->objectAtIndex(i))) {
                return found;
            }
        }
        return nullptr;
    }
    // The weapon list of the sheet's Equipment tab, by the first row's Equip
    // button.
    sg::extension::SGScrollView* openWeaponList(KVStatusCrewDetail* sheet)
    {
        EXPECT_TRUE(pressIcon(sheet, "btn_filter_equip_normal.png"));
        tick(0.2f);
        auto* panel = childOf<KVStatusCrewEquip>(sheet);
        sg::SGNode* row = panel != nullptr ? panel->getRow(1) : nullptr;
        auto* menu = row != nullptr ? row->getChildByTag(KVStatusCrewEquip::kButtonMenuTag) : nullptr;
        if (menu == nullptr || menu->getChildren() == nullptr || menu->getChildren()->count() == 0) {
            ADD_FAILURE() << "no Equip button on the first row";
            return nullptr;
        }
        EXPECT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Equip"));
        tick(0.2f);
        auto* list = dynamic_cast<KVStatusCrewItemList*>(panel->getOpenList());
        return list != nullptr ? list->getTableView() : nullptr;
    }
};

// With a panel over the sheet a notch moves the panel's list, a page at a
// time, and leaves the statistics page under it where it was; with none the
// page moves.
TEST_F(CrewWheelTest, TheWheelMovesTheOpenPanelAndNotThePageItCovers)
{
    struct Case {
        const char* panel;
        // Opens the panel and answers the list it shows (null: none that
        // scrolls).
        std::function<sg::extension::SGScrollView*(KVStatusCrewDetail*)> open;
        bool pages;  // a page of 190 points at a notch
    };
    const Case cases[] = {
        {"none: the statistics page", [](KVStatusCrewDetail* sheet) { return sheet->getScrollView(); }, false},
        {"Crew Jobs",
         [this](KVStatusCrewDetail* sheet) -> sg::extension::SGScrollView* {
             EXPECT_TRUE(pressDrawn(sheet->getJobsButton(), "Crew Jobs"));
             tick(0.2f);
             auto* list = childOf<KVStatusJobList>(sheet);
             return list != nullptr ? list->getTableView() : nullptr;
         },
         true},
        {"Crew Talents",
         [this](KVStatusCrewDetail* sheet) -> sg::extension::SGScrollView* {
             EXPECT_TRUE(pressDrawn(sheet->getTalentsButton(), "Crew Talents"));
             tick(0.2f);
             auto* list = childOf<KVStatusTalentList>(sheet);
             return list != nullptr ? list->getTableView() : nullptr;
         },
         true},
        {"the weapon list", [this](KVStatusCrewDetail* sheet) { return openWeaponList(sheet); }, true},
        {"Visual Studio",
         [this](KVStatusCrewDetail* sheet) -> sg::extension::SGScrollView* {
             EXPECT_TRUE(pressIcon(sheet, "btn_filter_visual_normal.png"));
             tick(0.2f);
             EXPECT_NE(childOf<KVStatusCrewStudio>(sheet), nullptr);
             return nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        KVStatusCrewDetail* sheet = openSheetFromManifest();
        ASSERT_NE(sheet, nullptr);
        sg::extension::SGScrollView* page = sheet->getScrollView();
        ASSERT_NE(page, nullptr);
        // The page taller than its view, so that a notch would move it.
        ASSERT_LT(page->getContentOffset().y, -25.0f);
        sg::extension::SGScrollView* list = c.open(sheet);
        const float pageAt = page->getContentOffset().y;
        if (list != nullptr) {
            const float top = list->getContentOffset().y;
            const float step = c.pages ? 190.0f : 25.0f;
            ASSERT_LT(top, -step) << "the list is longer than its view by more than a step";
            wheelDown();
            tick(0.1f);
            EXPECT_FLOAT_EQ(list->getContentOffset().y, top + step) << "a notch down moves the open list";
            wheelUp();
            tick(0.1f);
            EXPECT_FLOAT_EQ(list->getContentOffset().y, top) << "a notch up brings it back";
        } else {
            wheelDown();
            tick(0.1f);
        }
        if (list != page) {
            EXPECT_FLOAT_EQ(page->getContentOffset().y, pageAt) << "the covered page stays";
        }
        director->popToRootScene();
        tick(0.5f);
    }
}

// The statistics page under the wheel, with no panel over it, at a window
// where it is taller than its view and at one where it fits: it moves only
// between its top and its foot, and a page that fits stays at its top.
class CrewSheetWheelTest : public CrewWheelTest, public ::testing::WithParamInterface<sg::SGSize> {
protected:
    sg::SGSize windowSize() const override { return GetParam(); }
};

TEST_P(CrewSheetWheelTest, TheWheelMovesTheStatisticsPageOnlyWithinItsLimits)
{
    KVStatusCrewDetail* sheet = openSheetFromManifest();
    ASSERT_NE(sheet, nullptr);
    sg::extension::SGScrollView* page = sheet->getScrollView();
    ASSERT_NE(page, nullptr);
    const float top = page->minContainerOffset().y;
    const bool fits = top >= 0.0f;
    EXPECT_EQ(fits, GetParam().height > 720.0f) << "the page fits the taller window's view only";
    EXPECT_FLOAT_EQ(page->getContentOffset().y, top) << "the page opens at its top";
    // Notches down, more than the page has to show, then as many back up.
    const float foot = fits ? top : 0.0f;
    const int notches = static_cast<int>(std::fabs(top) / 25.0f) + 3;
    for (int i = 0; i < notches; ++i) {
        wheelDown();
        tick(0.05f);
        const float y = page->getContentOffset().y;
        ASSERT_TRUE(y >= std::min(top, foot) && y <= std::max(top, foot))
            << "notch " << i + 1 << " down left the page at " << y << ", outside " << top << " .. " << foot;
    }
    EXPECT_FLOAT_EQ(page->getContentOffset().y, foot) << "the page stops at its foot";
    for (int i = 0; i < notches; ++i) {
        wheelUp();
        tick(0.05f);
    }
    EXPECT_FLOAT_EQ(page->getContentOffset().y, top) << "and back at its top";
}

INSTANTIATE_TEST_SUITE_P(Windows, CrewSheetWheelTest,
                         ::testing::Values(sg::SGSize(1280.0f, 720.0f), sg::SGSize(1920.0f, 1080.0f)),
                         sgtest::windowSizeName);

// The manifest and Crew by Traits page their grids by the wheel.
TEST_F(CrewWheelTest, TheWheelPagesTheCrewGrids)
{
    struct Case {
        const char* screen;
        std::function<sg::extension::SGScrollView*()> open;
    };
    const Case cases[] = {
        {"crew manifest",
         [this]() -> sg::extension::SGScrollView* {
             KVStatusCrewList* list = openManifest();
             return list != nullptr ? list->getGridView() : nullptr;
         }},
        {"Crew by Traits",
         [this]() -> sg::extension::SGScrollView* {
             KVStatusCrewBlobList* list = openTraits();
             return list != nullptr ? list->getGridView() : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        sg::extension::SGScrollView* grid = c.open();
        ASSERT_NE(grid, nullptr);
        const float top = grid->getContentOffset().y;
        ASSERT_LT(top, -190.0f) << "the grid is longer than its view by more than a page";
        wheelDown();
        tick(0.1f);
        EXPECT_FLOAT_EQ(grid->getContentOffset().y, top + 190.0f);
        wheelUp();
        tick(0.1f);
        EXPECT_FLOAT_EQ(grid->getContentOffset().y, top);
        director->popToRootScene();
        tick(0.5f);
    }
}

// The Crew List key bound to the wheel closes the manifest and, on the
// sheet, goes back to the manifest.
TEST_F(CrewWheelTest, TheCrewListKeyBoundToTheWheelLeavesEachCrewScreen)
{
    host->keys = {{sg::kSGKeyWheelDown, 6008}};
    KVStatusCrewList* manifest = openManifest();
    ASSERT_NE(manifest, nullptr);
    KVStatusCrewDetail* sheet = openSheet(manifest);
    ASSERT_NE(sheet, nullptr);
    wheelDown();
    tick(0.5f);
    EXPECT_EQ(running<KVStatusCrewDetail>(), nullptr) << "the sheet closed";
    EXPECT_EQ(running<KVStatusCrewList>(), manifest) << "back on the manifest";
    wheelDown();
    tick(0.5f);
    EXPECT_EQ(director->getRunningScene(), scene) << "the manifest closed";
}

}  // namespace
}  // namespace crewtest
