#include "ShipFightFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "ui/CCGTextWriterWidget.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGTestGLContext.h"
#include "rules/KVKindIcons.h"

namespace {

struct Window {
    const char* name;
    int width;
    int height;
};

// The order grid as a player sees it, in a full-screen window and in a small
// one the game scales down: the fight of the fixture with a real save, each
// tab chosen with its drawn button, and the frames read back from the screen.
class OrderGridDrawnTest : public ShipFightTest, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override
    {
        ShipFightTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const Window& window = GetParam();
        view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
        view->setFrameSize(static_cast<float>(window.width), static_cast<float>(window.height));
        director->setOpenGLView(view);
        const DesignChoice design = AppDelegate::chooseDesignResolution(static_cast<float>(window.width),
                                                                        static_cast<float>(window.height), -1);
        view->setDesignResolutionSize(static_cast<float>(window.width), static_cast<float>(design.designHeight),
                                      sg::kSGResolutionFixedHeight);
        director->setProjection(sg::kSGDirectorProjection2D);
    }

    sgtest::DrawnFrame drawn()
    {
        return sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { frame(); });
    }

    // The last frame drawn again: the stars stand still between two of these.
    sgtest::DrawnFrame drawnStill()
    {
        return sgtest::drawOffscreen(GetParam().width, GetParam().height, [this] { redraw(); });
    }

    // A rectangle of the scene in the window's pixels.
    sg::SGRect inPixels(const sg::SGRect& box) const
    {
        const float scale = view->getScaleX();
        const sg::SGPoint origin = view->getViewPortRect().origin;
        return sg::SGRect(box.getMinX() * scale + origin.x, box.getMinY() * scale + origin.y, box.size.width * scale,
                          box.size.height * scale);
    }

    static sg::SGRect worldBox(sg::SGNode* node)
    {
        const sg::SGPoint a = node->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
        const sg::SGPoint b = node->convertToWorldSpace(
            sg::SGPoint(node->getContentSize().width, node->getContentSize().height));
        return sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }

    // The item cells the grid shows, by item index.
    static std::vector<sg::SGNode*> shownCells(KVCombatShip* combat)
    {
        std::vector<sg::SGNode*> cells;
        KVEGridView* grid = combat->getOrderGrid();
        const int columns = grid->getColumns();
        for (int item = 0; item < grid->getItemCount(); ++item) {
            sg::extension::SGTableViewCell* row = grid->cellAtIndex(static_cast<unsigned>(item / columns));
            sg::SGNode* cell = row != nullptr ? row->getChildByTag(KVEGridView::kColumnTag + item % columns) : nullptr;
            if (cell != nullptr && cell->isVisible()) {
                cells.push_back(cell);
            }
        }
        return cells;
    }

    // The grid's width: the scene's width less 620 points, whatever the
    // footer's (which spans sw - 40 points on a wide screen).
    static float gridWidth(KVCombatShip* combat) { return static_cast<float>(combat->getScreenWidth() - 620); }

    // Every cell of the chosen tab stands in its column of the grid, the grid
    // centred under the tabs and G wide, inside the window, the pager beside
    // it; its icon is the item's own picture, and the cell's pixels differ
    // from the panel drawn without the grid.
    void expectCellsDrawn(KVCombatShip* combat, const std::vector<std::string>& icons)
    {
        KVEGridView* grid = combat->getOrderGrid();
        ASSERT_NE(grid, nullptr);
        const float sw = static_cast<float>(combat->getScreenWidth());
        const float G = gridWidth(combat);
        const sg::SGRect gridBox = worldBox(grid);
        EXPECT_NEAR(grid->getViewSize().width, G, 1.0f);
        EXPECT_NEAR(gridBox.getMinX(), sw / 2.0f - G / 2.0f, 1.0f);
        const sg::SGPoint pager = combat->getPagerMenu()->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
        EXPECT_NEAR(pager.x, sw / 2.0f + G / 2.0f + 18.0f, 1.0f) << "the pager stands beside the grid";
        EXPECT_NEAR(pager.y, 64.0f, 1.0f);
        sg::SGNode* tabs = combat->getUiLayer()->getChildByTag(KVCombatShip::kTabMenuTag);
        ASSERT_NE(tabs, nullptr);
        EXPECT_NEAR(tabs->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f)).x, gridBox.getMidX(), 1.0f)
            << "the grid stands centred under the tabs";
        EXPECT_EQ(grid->getColumns(), static_cast<int>(G) / 102);

        const std::vector<sg::SGNode*> cells = shownCells(combat);
        ASSERT_EQ(cells.size(), icons.size());
        const sgtest::DrawnFrame with = drawn();
        grid->setVisible(false);
        const sgtest::DrawnFrame without = drawn();
        grid->setVisible(true);
        ASSERT_FALSE(with.empty());
        const sg::SGSize window = director->getWinSize();
        for (size_t item = 0; item < cells.size(); ++item) {
            SCOPED_TRACE("cell " + std::to_string(item) + " " + icons[item]);
            const sg::SGRect box = worldBox(cells[item]);
            EXPECT_NEAR(box.getMinX(), gridBox.getMinX() + 102.0f * static_cast<float>(item % grid->getColumns()) + 2.0f,
                        1.0f);
            EXPECT_TRUE(gridBox.containsPoint(sg::SGPoint(box.getMidX(), box.getMidY()))) << "inside the grid's view";
            EXPECT_GE(box.getMinX(), 0.0f);
            EXPECT_GE(box.getMinY(), -1.0f);
            EXPECT_LE(box.getMaxX(), window.width);
            EXPECT_LE(box.getMaxY(), window.height);
            auto* icon = dynamic_cast<sg::SGSprite*>(cells[item]->getChildByTag(100));
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(icon->isVisible());
            EXPECT_GE(icon->getDisplayedOpacity(), 156);
            sg::SGSpriteFrame* own = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(icons[item].c_str());
            ASSERT_NE(own, nullptr) << "the item's picture is on a loaded sheet";
            EXPECT_TRUE(icon->isFrameDisplayed(own)) << "the icon shows the item's picture";
            // A dark craft on the dark footer still changes a twentieth of its cell.
            EXPECT_GT(sgtest::differingShare(with, without, inPixels(box)), 0.04f)
                << "the cell's pixels differ from the panel behind it";
        }
    }

    sgtest::SGTestGLView* view = nullptr;
};

TEST_P(OrderGridDrawnTest, EveryTabShowsItsCellsUnderTheTabs)
{
    // A gunner who knows two of the ship's talents: Engine Overhaul and
    // Targeted Volley.
    const int gunner = addMember(playerShipId, 3, "Gunner Ames", 80);
    for (int talent : {7106, 150}) {
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, ext1, ext2, ext3) "
            "SELECT _id, " + std::to_string(talent) + ", 1, 0, 0, 0, 0 FROM GameCharacter WHERE gameCharacterId = " +
            std::to_string(gunner) + ";");
    }
    KVCombatShip* combat = open(0, 3, -3, 21);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    addPilot(combat, false, 2, "Pilot Ren");

    auto weaponIcons = [&] {
        std::vector<std::string> icons;
        for (sg::SGObject* object : *player->getWeapons()) {
            icons.push_back(static_cast<KVEShipWeaponModel*>(object)->getPngPath() + ".png");
        }
        return icons;
    };

    clickNode(combat->getWeaponsButton());
    ASSERT_GT(player->getWeapons()->count(), 0u) << "the fixture's ship is armed";
    {
        SCOPED_TRACE("weapons");
        expectCellsDrawn(combat, weaponIcons());
    }

    auto talentIcons = [&] {
        std::vector<std::string> icons;
        for (sg::SGObject* object : *combat->getOrderItems()) {
            icons.push_back(talentFamilyIcon(static_cast<KVETalentModel*>(object)->getSkillType()) + "_normal.png");
        }
        return icons;
    };
    clickNode(combat->getTalentsButton());
    {
        SCOPED_TRACE("talents");
        EXPECT_EQ(talentIcons().size(), 2u);
        expectCellsDrawn(combat, talentIcons());
    }

    clickNode(combat->getFightersButton());
    {
        SCOPED_TRACE("fighters");
        std::vector<std::string> icons;
        for (sg::SGObject* object : *player->getSmallCrafts()) {
            icons.push_back(static_cast<KVEGameSmallCraftModel*>(object)->getTopImagePath());
        }
        ASSERT_EQ(icons.size(), 1u);
        expectCellsDrawn(combat, icons);
    }

    // Every weapon fired this turn; the next turn repeats the orders, and
    // with orders given the talents come forward.
    clickNode(combat->getWeaponsButton());
    orderEveryWeapon(combat);
    for (sg::SGObject* object : *player->getWeapons()) {
        EXPECT_TRUE(static_cast<KVEShipWeaponModel*>(object)->getOrdered()) << "a press on the drawn cell orders it";
    }
    combat->retain();
    endTurn(combat);
    tick(12.0f);
    if (combat->getEndNotice() == 0) {
        SCOPED_TRACE("repeat firing");
        clickNode(combat->getRepeatFireButton());
        bool repeated = false;
        for (sg::SGObject* object : *player->getWeapons()) {
            repeated = repeated || static_cast<KVEShipWeaponModel*>(object)->getOrdered();
        }
        expectCellsDrawn(combat, repeated ? talentIcons() : weaponIcons());
        clickNode(combat->getWeaponsButton());
        expectCellsDrawn(combat, weaponIcons());
        const std::vector<sg::SGNode*> cells = shownCells(combat);
        for (size_t item = 0; item < cells.size(); ++item) {
            auto* weapon = static_cast<KVEShipWeaponModel*>(player->getWeapons()->objectAtIndex(item));
            EXPECT_EQ(cells[item]->getChildByTag(1100)->isVisible(), weapon->getOrdered()) << "a repeated order is marked";
        }
    }
    combat->autorelease();
}

// A craft's launch asks for its flight plan in a frame over the craft's
// column of the grid: its left edge at the grid's, in whole points.
TEST_P(OrderGridDrawnTest, ALaunchsFlightPlansStandOverTheCraftsColumn)
{
    KVCombatShip* combat = open(0, 3, -3, 21);
    ASSERT_NE(combat, nullptr);
    const Flown flown = addPilot(combat, false, 2, "Pilot Ren");
    // Interceptor Screen, a flight plan for the pilot's craft.
    sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, ext1, ext2, ext3) "
        "SELECT _id, 3901, 1, 0, 0, 0, 0 FROM GameCharacter WHERE gameCharacterId = " +
        std::to_string(flown.craft->getGameCharacterId()) + ";");
    combat->getPlayerShipSprite()->setLaunchBayCount(1);
    clickNode(combat->getFightersButton());
    const std::vector<sg::SGNode*> cells = shownCells(combat);
    ASSERT_EQ(cells.size(), 1u);
    clickNode(cells[0]);
    sg::SGNode* modal = combat->getUiLayer()->getChildByTag(5011);
    ASSERT_NE(modal, nullptr) << "the flight plans open";
    sg::SGNode* frame = nullptr;
    for (sg::SGObject* child : *modal->getChildren()) {
        if (dynamic_cast<sg::extension::SGScale9Sprite*>(child) != nullptr) {
            frame = static_cast<sg::SGNode*>(child);
        }
    }
    ASSERT_NE(frame, nullptr);
    const int sw = combat->getScreenWidth();
    EXPECT_FLOAT_EQ(frame->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f)).x, static_cast<float>(sw / 2 - (sw - 620) / 2));
    EXPECT_FLOAT_EQ(frame->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f)).y, 132.0f);
}

// Resting the pointer on a cell shows its box; leaving takes it away, from
// any place of the cell, the top strip above a short grid's content too.
TEST_P(OrderGridDrawnTest, AHoverBoxGoesWhenThePointerLeavesTheCell)
{
    KVCombatShip* combat = open(0, 3, -3, 21);
    ASSERT_NE(combat, nullptr);
    clickNode(combat->getWeaponsButton());
    const std::vector<sg::SGNode*> cells = shownCells(combat);
    ASSERT_FALSE(cells.empty());
    const sg::SGRect box = worldBox(cells[0]);
    for (float y : {box.getMinY() + 20.0f, box.getMidY(), box.getMaxY() - 3.0f}) {
        SCOPED_TRACE(y);
        restAt(sg::SGPoint(box.getMidX(), y));
        ASSERT_NE(combat->getOrderHoverBox(), nullptr);
        moveOn();
        EXPECT_EQ(combat->getOrderHoverBox(), nullptr);
    }
    // A press on the cell's top strip gives the order as one on its middle.
    clickAt(sg::SGPoint(box.getMidX(), box.getMaxY() - 3.0f));
    auto* weapon = static_cast<KVEShipWeaponModel*>(combat->getPlayerShipSprite()->getWeapons()->objectAtIndex(0));
    EXPECT_TRUE(weapon->getOrdered());

    // Input goes off with the orders sent while a box shows: the box goes
    // with them.
    restAt(sg::SGPoint(box.getMidX(), box.getMidY()));
    ASSERT_NE(combat->getOrderHoverBox(), nullptr);
    endTurn(combat);
    EXPECT_EQ(combat->getOrderHoverBox(), nullptr);
    moveOn();
}

// The turn is written on the scene, under the interface layer that carries
// the header's plate and the captains' strips along the top: they leave its
// letters in view.
TEST_P(OrderGridDrawnTest, TheTurnReadsUnderTheHeadersPlate)
{
    KVCombatShip* combat = open(0, 3, -3, 21);
    ASSERT_NE(combat, nullptr);
    tick(2.0f);  // the turn typed out
    auto* banner = dynamic_cast<CCGTextWriterWidget*>(combat->getTurnBannerNode());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getParent(), combat);
    EXPECT_LT(banner->getZOrder(), combat->getUiLayer()->getZOrder()) << "drawn before the interface layer";
    sg::SGLabelBMFont* letters = banner->getTextLabel();
    ASSERT_EQ(std::string(letters->getString()).rfind("Turn ", 0), 0u) << letters->getString();
    const sg::SGRect box = inPixels(worldBox(letters));
    const sgtest::DrawnFrame with = drawnStill();
    letters->setVisible(false);
    const sgtest::DrawnFrame without = drawnStill();
    letters->setVisible(true);
    ASSERT_FALSE(with.empty());
    EXPECT_GT(sgtest::differingShare(with, without, box), 0.08f) << "\"" << letters->getString() << "\" shows";
}

// A right press on a weapon's cell pins its box at the bottom's middle over
// a catcher that takes the next press anywhere; the catcher itself draws
// nothing.
TEST_P(OrderGridDrawnTest, APinnedBoxsCatcherDrawsNothing)
{
    KVCombatShip* combat = open(0, 3, -3, 21);
    ASSERT_NE(combat, nullptr);
    clickNode(combat->getWeaponsButton());
    const std::vector<sg::SGNode*> cells = shownCells(combat);
    ASSERT_FALSE(cells.empty());
    clickNode(cells[0], 1);
    ASSERT_NE(combat->getOrderHoverBox(), nullptr) << "the box is pinned";
    sg::SGNode* catcher = combat->getUiLayer()->getChildByTag(5012);
    ASSERT_NE(catcher, nullptr);
    const sgtest::DrawnFrame with = drawnStill();
    catcher->setVisible(false);
    const sgtest::DrawnFrame without = drawnStill();
    catcher->setVisible(true);
    ASSERT_FALSE(with.empty());
    const sg::SGSize window = director->getWinSize();
    EXPECT_EQ(sgtest::differingShare(with, without, inPixels(sg::SGRect(0, 0, window.width, window.height))), 0.0f);
    clickAt(sg::SGPoint(window.width / 2.0f, window.height - 100.0f));
    EXPECT_EQ(combat->getOrderHoverBox(), nullptr) << "a press anywhere takes the box away";
    EXPECT_EQ(combat->getUiLayer()->getChildByTag(5012), nullptr);
}

const Window kWindows[] = {{"full_1600x900", 1600, 900}, {"window_1270x612", 1270, 612}};

INSTANTIATE_TEST_SUITE_P(Windows, OrderGridDrawnTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
