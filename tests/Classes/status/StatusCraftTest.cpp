#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StatusScreenFixture.h"
#include "support/SGDrawOrder.h"
#include "platform/SGKeyMap.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "base/SGAffineTransform.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "extensions/SGTableView.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "state/KVMapShipSprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "panels/KVCrewCell.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "extensions/SGScale9Sprite.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "status/KVStatusCraftCrewSelect.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVELinearLayerColumns.h"

namespace statustest {
namespace {

// Craft types of the shipped data: the Wasp (1) is an Interdictor, the
// Hammerhead (2900) a Bomber, the Skiff (2901) a Shuttle.
constexpr int kWasp = 1;
constexpr int kHammerhead = 2900;
constexpr int kSkiff = 2901;
// The Saboteur job (38), a shuttle pilot, makes a wing specialist.
constexpr int kWingJob = 38;

class StatusCraftTest : public StatusScreenTest {
protected:
    // Ship Status by its key, then its Active Craft tab pressed where drawn.
    KVStatusCraftCrewSelect* pressActiveCraft()
    {
        KVStatusMain* status = pressStatusKey();
        if (status == nullptr) {
            ADD_FAILURE() << "the status key opened no Ship Status";
            return nullptr;
        }
        tick(0.5f);
        if (!sgtest::pressDrawn(status->getCraftTab(), "Active Craft")) {
            ADD_FAILURE() << "Active Craft could not be pressed where drawn";
            return nullptr;
        }
        auto* screen = waitFor<KVStatusCraftCrewSelect>(40);
        if (screen != nullptr) {
            tick(0.5f);
        }
        return screen;
    }
    // The map, then Small Craft Status from the Ship Status, opened pinned
    // with its craft panel in the detail area; null, told, otherwise.
    KVStatusCraftCrewSelect* openPinnedCraftPanel()
    {
        if (openMapWithKeys() == nullptr) {
            ADD_FAILURE() << "the map did not open";
            return nullptr;
        }
        KVStatusCraftCrewSelect* screen = pressActiveCraft();
        if (screen != nullptr && (!screen->getPinned() || screen->getCraftPanel() == nullptr)) {
            ADD_FAILURE() << "Small Craft Status opened without its pinned craft panel";
            return nullptr;
        }
        return screen;
    }
    int addCraft(int type)
    {
        exec("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, gameShipId, gameCharacterId) VALUES "
             "(0, " + std::to_string(type) + ", " + std::to_string(ship) + ", 0);");
        return sql("SELECT MAX(_id) FROM GameSmallCraft;");
    }
    // A member of the given jobs (a second job makes an officer's GameJob
    // row); its Character and GameCharacter rows share one id, as the
    // ship's loader reads the jobs by it. The id is returned.
    int addMember(const std::string& name, int crewType, int job, int job2)
    {
        const std::string id = std::to_string(
            sql("SELECT MAX(IFNULL((SELECT MAX(_id) FROM Character), 0), IFNULL((SELECT MAX(_id) FROM "
                "GameCharacter), 0)) + 1;"));
        exec("INSERT INTO Character (_id, characterId, health, spirit, experience, level, status) VALUES (" + id +
             ", 1, 100, 100, 0, 1, 0);");
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, storyCharacterId, "
             "displayName, attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, "
             "payTurn, jobType, createdTurn, factionId) VALUES (" +
             id + ", " + id + ", " + std::to_string(ship) + ", " + std::to_string(crewType) + ", 0, '" + name +
             "', 12, 12, 12, 12, 5, 12, 10, 200, " + std::to_string(job) + ", 100, 2);");
        for (int type : {job, job2}) {
            if (type != 0) {
                exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" + id + ", " +
                     std::to_string(type) + ", 1, 0);");
            }
        }
        return std::stoi(id);
    }
    int pilotOf(int craft)
    {
        return sql("SELECT gameCharacterId FROM GameSmallCraft WHERE _id = " + std::to_string(craft) + ";");
    }
    static std::vector<std::string> names(KVStatusCraftCrewSelect* screen)
    {
        std::vector<std::string> out;
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            out.push_back(static_cast<KVEGameCharacterModel*>(rows->objectAtIndex(i))->getDisplayName());
        }
        return out;
    }
    void selectRow(KVStatusCraftCrewSelect* screen, const std::string& name)
    {
        const std::vector<std::string> shown = names(screen);
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == name) {
                ASSERT_TRUE(sgtest::pressRow(screen->getTableView(), static_cast<int>(i), pressWay()));
                tick(0.1f);
            }
        }
    }
    int craftIndex(KVStatusCraftCrewSelect* screen, int craftId)
    {
        for (unsigned i = 0; i < screen->getCrafts()->count(); ++i) {
            if (static_cast<KVEGameSmallCraftModel*>(screen->getCrafts()->objectAtIndex(i))->getId() == craftId) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(StatusCraftTest, PilotRulesFollowTheCraftKind)
{
    struct Case {
        const char* what;
        int job, job2;
        int craftType;
        int flown;
        bool accepted;
        const char* refusalStart;
    };
    const std::vector<Case> cases = {
        {"a wing leader flies an interdictor", kWingJob, 36, 1, 0, true, ""},
        {"a wing bomber does not", kWingJob, 35, 1, 0, false, "In order to handle the extreme speeds"},
        {"a wing bomber flies a bomber", 35, 0, 2, 0, true, ""},
        {"a commando flies a shuttle", 25, 0, 3, 0, true, ""},
        {"a saboteur flies a shuttle", kWingJob, 38, 3, 0, true, ""},
        {"neither flies no shuttle", 35, 36, 3, 0, false, "In order to handle the challenging assault"},
        {"any craft of another kind", kWingJob, 0, 4, 0, true, ""},
        {"already flying a craft", kWingJob, 36, 1, 1, false, KVStatusCraftCrewSelect::kAlreadyFlying},
        {"already flying, another kind", kWingJob, 0, 4, 1, false, KVStatusCraftCrewSelect::kAlreadyFlying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setJobType(c.job);
        member->setJobType2(c.job2);
        const std::string refusal = KVStatusCraftCrewSelect::pilotRefusal(member, c.craftType, c.flown);
        EXPECT_EQ(refusal.empty(), c.accepted) << refusal;
        EXPECT_EQ(refusal.rfind(c.refusalStart, 0), 0u) << refusal;
    }
    EXPECT_EQ(KVStatusCraftCrewSelect::pilotRefusal(nullptr, 4, 0), KVStatusCraftCrewSelect::kNoSelection);
}

TEST_F(StatusCraftTest, PilotDetailsFormSkillsAndInitiative)
{
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    KVEJobModel* jobs = KVEJobModel::create();
    jobs->setSkShipOps(3);
    jobs->setSkGunnery(1);
    member->setJobSkills(jobs);
    member->setSkShipOps(2);
    member->setSkPilot(4);
    member->setSkStealth(1);
    const auto [left, right] = KVStatusCraftCrewSelect::skillColumns(member);
    EXPECT_EQ(left, " 3 (5) Ship Ops\n 1 Gunnery\n");
    EXPECT_EQ(right, " 0 (4) Pilot \n 0 (1) Stealth\n");
    EXPECT_EQ(KVStatusCraftCrewSelect::initiativeRange(7, 6), std::make_pair(4, 6));
    EXPECT_EQ(KVStatusCraftCrewSelect::initiativeRange(1, 0), std::make_pair(1, 0));
}

// The player opens Small Craft Status from the Ship Status, picks a
// candidate and assigns it, then takes it off again: each change is in the
// save for good and the craft panel follows it.
// The size the game draws at from 1600 points wide.
class StatusCraftTestAtGameSize : public StatusCraftTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1600.0f, 980.0f); }
};

TEST_F(StatusCraftTest, ThePlayerAssignsAndRemovesAPilot)
{
    addCraft(kWasp);
    addCraft(kHammerhead);
    const int skiff = addCraft(kSkiff);
    addMember("Captain Ives", 1, kWingJob, 0);
    // A Saboteur (38) is a wing specialist who may fly the Shuttle.
    const int leader = addMember("Wren Sato", 3, 38, 0);
    // A Wing Leader (36) is one who may not.
    addMember("Bo Tull", 3, 36, 0);
    addMember("Cal Mott", 3, 9, 0);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    ASSERT_NE(status->getCraftTab(), nullptr);
    clickNode(status->getCraftTab());
    auto* screen = waitFor<KVStatusCraftCrewSelect>(40);
    ASSERT_NE(screen, nullptr) << "the craft tab pushes Small Craft Status";
    EXPECT_EQ(screen->getStatusDelegate(), status);
    EXPECT_EQ(screen->getCrafts()->count(), 3u);
    // The map's bar runs across the top under the screen's own heading.
    ASSERT_NE(screen->getHud(), nullptr);
    EXPECT_EQ(labelText(screen->getHud(), KVRegionMapHudEverywhere::kHeaderTitleTag), "Small Craft Status");
    for (sg::SGNode* name : {static_cast<sg::SGNode*>(screen->getHud()->getCaptainNameLabel()),
                             static_cast<sg::SGNode*>(screen->getHud()->getShipNameLabel())}) {
        EXPECT_TRUE(name == nullptr || !name->isVisible());
    }
    EXPECT_TRUE(screen->getPinned()) << "the screen opens pinned";
    EXPECT_NE(screen->getCraftPanel(), nullptr);
    std::vector<std::string> shown = names(screen);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Wren Sato"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Bo Tull"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Captain Ives"), shown.end()) << "never the captain";
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Cal Mott"), shown.end()) << "no wing job";

    const int index = craftIndex(screen, skiff);
    ASSERT_GE(index, 0);
    selectRow(screen, "Bo Tull");
    EXPECT_FALSE(screen->assignPilot(index)) << "neither commando nor saboteur";
    EXPECT_EQ(pilotOf(skiff), 0);
    selectRow(screen, "Wren Sato");
    ASSERT_EQ(screen->selectedMember()->getDisplayName(), "Wren Sato");
    // The Skiff's Assign Pilot button in the craft panel.
    sg::SGMenuItemSprite* assign = nullptr;
    std::function<void(sg::SGNode*)> find = [&](sg::SGNode* node) {
        for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i));
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(child);
            auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (value != nullptr && value->getValue() == index && assign == nullptr) {
                assign = item;
            }
            find(child);
        }
    };
    ASSERT_NE(screen->getCraftPanel(), nullptr);
    find(screen->getCraftPanel());
    ASSERT_NE(assign, nullptr);
    ASSERT_TRUE(pressDrawn(assign, "the craft's pilot button"));
    EXPECT_EQ(pilotOf(skiff), leader);
    CCGGameDb reopened;
    reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
    EXPECT_EQ(reopened.getDb()->execScalar(
                  ("SELECT gameCharacterId FROM GameSmallCraft WHERE _id = " + std::to_string(skiff) + ";").c_str(),
                  -1),
              leader)
        << "committed";
    reopened.closeDatabase();
    const int other = index == 0 ? 1 : 0;
    EXPECT_FALSE(screen->assignPilot(other)) << "one craft per pilot";

    // The Skiff's pilot is taken off again.
    screen->removePilot(index);
    EXPECT_EQ(pilotOf(skiff), 0);
    pressBack();
    EXPECT_EQ(waitFor<KVStatusMain>(40), status) << "Back returns to the Ship Status";
}

// Each craft of the panel says what it fights with: the Wasp's gun, the
// Hammerhead's bombs; the Skiff carries none.
TEST_F(StatusCraftTest, TheCraftPanelNamesEachCraftsWeapon)
{
    addCraft(kWasp);
    addCraft(kHammerhead);
    addCraft(kSkiff);
    addMember("Bo Tull", 3, kWingJob, 0);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    ASSERT_NE(status->getCraftTab(), nullptr);
    clickNode(status->getCraftTab());
    auto* screen = waitFor<KVStatusCraftCrewSelect>(40);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getCraftPanel(), nullptr);
    std::vector<std::string> texts;
    walk(screen->getCraftPanel(), [&](sg::SGNode* n) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(n)) {
            texts.push_back(label->getString());
        }
    });
    auto shows = [&](const std::string& start) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(shows("Attacks or defends with Lvl ")) << "the Interdictor's weapon";
    EXPECT_TRUE(shows("Executes bombing runs with Lvl ")) << "the Bomber's weapon";
    EXPECT_TRUE(shows("Launches boarding assaults against capital ships")) << "the Shuttle";
}

// The Ship Status and Small Craft Status lay the grid picture across the
// window in its own size, repeated, not stretched to fit.
TEST_F(StatusCraftTest, TheBackgroundGridRepeatsAcrossTheWindow)
{
    addCraft(kWasp);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    sg::SGTexture2D* picture = sg::SGTextureCache::sharedTextureCache()->addImage("tiles/scene_bg_grid.png");
    ASSERT_NE(picture, nullptr);
    auto expectTiled = [&](sg::SGNode* screen) {
        sg::SGSprite* grid = nullptr;
        for (unsigned i = 0; screen->getChildren() != nullptr && i < screen->getChildren()->count(); ++i) {
            auto* sprite = dynamic_cast<sg::SGSprite*>(screen->getChildren()->objectAtIndex(i));
            grid = grid == nullptr && sprite != nullptr && sprite->getTexture() == picture ? sprite : grid;
        }
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getZOrder(), -1);
        EXPECT_FLOAT_EQ(grid->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(grid->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(grid->getTextureRect().size.width, screen->getContentSize().width);
        EXPECT_FLOAT_EQ(grid->getTextureRect().size.height, screen->getContentSize().height);
    };
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    {
        SCOPED_TRACE("Ship Status");
        expectTiled(status);
    }
    ASSERT_NE(status->getCraftTab(), nullptr);
    clickNode(status->getCraftTab());
    auto* screen = waitFor<KVStatusCraftCrewSelect>(40);
    ASSERT_NE(screen, nullptr);
    SCOPED_TRACE("Small Craft Status");
    expectTiled(screen);
}

// The trio's Back clicks as every Back does; its Ship Status button leaves
// without a sound. Either returns to the Ship Status below, whose tabs stand
// at the foot of the window between the HUD's rows of hex buttons.
TEST_F(StatusCraftTestAtGameSize, TheTrioLeavesForTheShipStatus)
{
    addCraft(kWasp);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->getCraftTab(), nullptr);
    tick(0.5f);
    sg::SGNode* tab = status->getCraftTab();
    EXPECT_EQ(tab->getParent()->convertToWorldSpace(tab->getPosition()).y, 62.0f);
    const struct {
        const char* button;
        std::vector<int> sounds;
    } cases[] = {{"btn_main_back_normal.png", {1}}, {"btn_main_status_normal.png", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        tick(0.5f);
        ASSERT_TRUE(sgtest::pressDrawn(status->getCraftTab(), "Active Craft"));
        auto* screen = waitFor<KVStatusCraftCrewSelect>(40);
        ASSERT_NE(screen, nullptr);
        tick(0.5f);
        clearPlayedEffects();
        ASSERT_TRUE(sgtest::pressIcon(screen, c.button));
        EXPECT_EQ(playedEffects(), c.sounds);
        EXPECT_EQ(waitFor<KVStatusMain>(40), status);
    }
}

// The HUD's cargo tray does nothing on Small Craft Status, and Escape
// pressed after it still leaves for the Ship Status below.
TEST_F(StatusCraftTestAtGameSize, EscapeAfterTheInertCargoTrayLeavesForTheShipStatus)
{
    addCraft(kWasp);
    ASSERT_NE(openMapWithKeys(), nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressDrawn(status->getCraftTab(), "Active Craft"));
    auto* screen = waitFor<KVStatusCraftCrewSelect>(40);
    ASSERT_NE(screen, nullptr);
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(screen, "main_hud_cargo_tray_normal.png"));
    tick(0.5f);
    ASSERT_EQ(waitFor<KVStatusCraftCrewSelect>(1), screen) << "the tray opened nothing";
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    EXPECT_EQ(waitFor<KVStatusMain>(40), status);
}

// The strip under the Save button lies below the HUD's footer: nothing of
// the screen but its buttons is drawn over the footer's fuel gauge, and the
// Save button stands clear above the footer.
TEST_F(StatusCraftTestAtGameSize, TheFootersFuelGaugeShowsWholeBesideTheSaveButton)
{
    addCraft(kWasp);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusCraftCrewSelect* screen = pressActiveCraft();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getHud(), nullptr);
    sg::SGNode* gauge = screen->getHud()->getFuelBar();
    ASSERT_NE(gauge, nullptr);
    const auto worldBox = [](sg::SGNode* node) {
        const sg::SGSize size = node->getContentSize();
        return sg::SGRectApplyAffineTransform(sg::SGRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
    };
    const sg::SGRect gaugeBox = worldBox(gauge);
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(screen, order);
    const auto at = std::find(order.begin(), order.end(), gauge);
    ASSERT_NE(at, order.end()) << "the gauge is drawn";
    // The footer's own parts and the buttons (the Save button stands over
    // the middle of the footer) may lie over it.
    const auto exempt = [&](sg::SGNode* node) {
        for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
            if (n == screen->getHud() || dynamic_cast<sg::SGMenu*>(n) != nullptr) {
                return true;
            }
        }
        return false;
    };
    for (auto it = at + 1; it != order.end(); ++it) {
        sg::SGNode* node = *it;
        if (exempt(node) || dynamic_cast<sg::SGSprite*>(node) == nullptr) {
            continue;
        }
        EXPECT_FALSE(worldBox(node).intersectsRect(gaugeBox)) << sgtest::describeNode(node) << " covers the gauge";
    }
    sg::SGNode* saveMenu = screen->getChildByTag(KVStatusCraftCrewSelect::kSaveMenuTag);
    ASSERT_NE(saveMenu, nullptr);
    ASSERT_EQ(saveMenu->getChildrenCount(), 1u);
    EXPECT_POINT_EQ(saveMenu->getPosition(), sg::SGPoint(screen->getContentSize().width / 2, 60))
        << "the Save menu stands at the middle of the foot";
    EXPECT_EQ(saveMenu->getZOrder(), 100);
    sg::SGNode* plate = screen->getHud()->getContainer()->getChildByTag(KVRegionMapHudEverywhere::kFooterPlateTag);
    ASSERT_NE(plate, nullptr);
    sgtest::DrawnControl found;
    EXPECT_TRUE(sgtest::findDrawnIcon(screen, "btn_text_save_normal.png", &found));
    // A list's bar: no warning row, hyperwarp icon or alert list; the wide
    // gauge; the footer plate against the right edge.
    EXPECT_FALSE(sgtest::findDrawnIcon(screen, "ui_hud_warning_container.png", &found));
    EXPECT_EQ(screen->getHud()->getWarning(KVRegionMapHudEverywhere::kHyper), nullptr);
    EXPECT_EQ(screen->getHud()->getAlertHover(), nullptr);
    const sg::SGRect plateBox = worldBox(plate);
    EXPECT_FLOAT_EQ(plateBox.origin.x + plateBox.size.width, screen->getContentSize().width)
        << "the footer plate stands at the right edge";
    EXPECT_GT(gaugeBox.size.width, screen->getContentSize().width - 1075.0f) << "the wide fuel gauge";
}

// Pinned, the craft blocks stand in the window right of the list column and
// of its pin and close buttons; the plate of a pilot row or of the no-pilot
// note, which reaches up behind the craft block above it, lies under that
// block. The free craft's Assign Pilot is pressed where drawn.
TEST_F(StatusCraftTestAtGameSize, TheCraftBlocksStandClearOfThePinnedColumnOverTheirPilotPlates)
{
    const int wasp = addCraft(kWasp);
    const int skiff = addCraft(kSkiff);
    // The Wasp's pilot is no wing specialist, so the list offers only Wren.
    const int flier = addMember("Cal Mott", 3, 9, 0);
    exec("UPDATE GameSmallCraft SET gameCharacterId = " + std::to_string(flier) + " WHERE _id = " +
         std::to_string(wasp) + ";");
    const int wren = addMember("Wren Sato", 3, kWingJob, 0);
    KVStatusCraftCrewSelect* screen = openPinnedCraftPanel();
    ASSERT_NE(screen, nullptr);
    KVELinearLayerColumns* panel = screen->getCraftPanel();
    const auto worldBox = [](sg::SGNode* node) {
        const sg::SGSize size = node->getContentSize();
        return sg::SGRectApplyAffineTransform(sg::SGRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
    };
    const auto overlap = [](const sg::SGRect& a, const sg::SGRect& b) {
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
               b.getMinY() < a.getMaxY();
    };
    sg::SGNode* column = screen->getTableView()->getParent();
    ASSERT_NE(column, nullptr);
    const sg::SGPoint columnOrigin = column->convertToWorldSpace(sg::SGPoint(0, 0));
    const sg::SGRect listColumn(columnOrigin.x, columnOrigin.y, screen->getListFrameSize().x,
                                screen->getListFrameSize().y);
    const sg::SGRect pin = worldBox(screen->getPinButton());
    const sg::SGRect close = worldBox(screen->getCloseButton());
    const std::vector<sg::SGNode*> drawn = sgtest::childrenInDrawOrder(panel);
    ASSERT_GE(drawn.size(), 8u) << "two craft blocks with their rows, bars and spacers";
    const float windowWidth = screen->getContentSize().width;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const sg::SGRect box = worldBox(drawn[i]);
        EXPECT_FALSE(overlap(box, listColumn)) << sgtest::describeNode(drawn[i]) << " reaches into the list column";
        EXPECT_FALSE(overlap(box, pin)) << sgtest::describeNode(drawn[i]) << " lies under the pin";
        EXPECT_FALSE(overlap(box, close)) << sgtest::describeNode(drawn[i]) << " lies under the close button";
        EXPECT_LE(box.getMaxX(), windowWidth) << sgtest::describeNode(drawn[i]) << " runs off the window";
        // A plate of this part drawn over another part of the panel.
        for (unsigned c = 0; c < drawn[i]->getChildrenCount(); ++c) {
            auto* plate = dynamic_cast<sg::extension::SGScale9Sprite*>(drawn[i]->getChildren()->objectAtIndex(c));
            if (plate == nullptr || plate->getZOrder() >= 0) {
                continue;
            }
            for (size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(worldBox(plate), worldBox(drawn[j])))
                    << "the plate of " << sgtest::describeNode(drawn[i]) << " is drawn over "
                    << sgtest::describeNode(drawn[j]);
            }
        }
    }
    // The Skiff's block lies below the view: its button is scrolled in.
    sg::SGMenuItemSprite* assign = nullptr;
    walk(panel, [&](sg::SGNode* node) {
        if (assign == nullptr && sgtest::showsFrame(node, "btn_text_assign_normal.png")) {
            for (sg::SGNode* up = node; up != nullptr && assign == nullptr; up = up->getParent()) {
                assign = dynamic_cast<sg::SGMenuItemSprite*>(up);
            }
        }
    });
    ASSERT_NE(assign, nullptr) << "the free craft offers Assign Pilot";
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    EXPECT_TRUE(sgtest::pressDrawn(assign, "Assign Pilot", way));
    EXPECT_EQ(pilotOf(skiff), wren) << "the Skiff's Assign Pilot gives it the selected wing specialist";
    EXPECT_EQ(pilotOf(wasp), flier);
}

// Each craft's bar says what its press does. A craft whose pilot is aboard
// offers Remove Pilot, and the press empties it; a free craft, and one whose
// named pilot is no longer aboard (a member long gone), offer Assign Pilot,
// and the press gives it the selected wing specialist, in the save too.
// Pressed where drawn.
TEST_F(StatusCraftTestAtGameSize, EachPilotBarSaysWhatItsPressDoes)
{
    const int wren = addMember("Wren Sato", 3, kWingJob, 0);
    const int bo = addMember("Bo Tull", 3, 36, 0);
    const int flier = addMember("Cal Mott", 3, 25, 0);
    const int aboard = addCraft(kSkiff);
    const int gone = addCraft(kSkiff);
    const int free = addCraft(kWasp);
    exec("UPDATE GameSmallCraft SET gameCharacterId = " + std::to_string(flier) + " WHERE _id = " +
         std::to_string(aboard) + ";");
    exec("UPDATE GameSmallCraft SET gameCharacterId = 9999 WHERE _id = " + std::to_string(gone) + ";");
    KVStatusCraftCrewSelect* screen = openPinnedCraftPanel();
    ASSERT_NE(screen, nullptr);
    // The bar's button of the craft, from the panel as last built.
    const auto barOf = [&](int craftId) -> sg::SGMenuItemSprite* {
        const int index = craftIndex(screen, craftId);
        sg::SGMenuItemSprite* found = nullptr;
        walk(screen->getCraftPanel(), [&](sg::SGNode* node) {
            auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
            auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
            if (found == nullptr && value != nullptr && value->getValue() == index) {
                found = item;
            }
        });
        return found;
    };
    const struct {
        const char* what;
        int craft;
        const char* selected;
        const char* label;
        int pilotAfter;
    } cases[] = {
        {"a pilot aboard", aboard, "Wren Sato", "btn_text_removepilot_normal.png", 0},
        {"a pilot no longer aboard", gone, "Wren Sato", "btn_text_assign_normal.png", wren},
        {"no pilot", free, "Bo Tull", "btn_text_assign_normal.png", bo},
    };
    sgtest::PressWay way;
    way.frame = [this] { tick(0.05f); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectRow(screen, c.selected);
        ASSERT_NE(screen->selectedMember(), nullptr);
        ASSERT_EQ(screen->selectedMember()->getDisplayName(), c.selected);
        sg::SGMenuItemSprite* bar = barOf(c.craft);
        ASSERT_NE(bar, nullptr);
        bool labelled = false;
        walk(bar->getNormalImage(), [&](sg::SGNode* node) { labelled = labelled || sgtest::showsFrame(node, c.label); });
        EXPECT_TRUE(labelled) << "the bar reads " << c.label;
        ASSERT_TRUE(sgtest::pressDrawn(bar, c.what, way));
        EXPECT_EQ(pilotOf(c.craft), c.pilotAfter);
    }
}

TEST_F(StatusCraftTest, FiltersAndSortsNarrowTheCandidates)
{
    addCraft(kWasp);
    addMember("Captain Ives", 1, 1, 0);
    addMember("Zed Arn", 3, kWingJob, 0);
    addMember("Amy Bell", 2, kWingJob, 0);
    addMember("Kit Dorn", 3, kWingJob, 0);
    exec("UPDATE Character SET health = 40 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE displayName "
         "= 'Kit Dorn');");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    sg::SGNode* made = KVStatusScreens::create(KVStatusScreens::Screen::SmallCraftStatus, map);
    auto* screen = dynamic_cast<KVStatusCraftCrewSelect*>(made);
    ASSERT_NE(screen, nullptr) << "the hangar's maker makes the screen";
    scene->addChild(screen);
    EXPECT_EQ(screen->getStatusDelegate(), nullptr);
    EXPECT_EQ(names(screen).size(), 3u);
    screen->setSortOrder(2);
    screen->refreshTable(false, true);
    EXPECT_EQ(names(screen), (std::vector<std::string>{"Amy Bell", "Kit Dorn", "Zed Arn"}));
    screen->setSortOrder(3);
    screen->refreshTable(false, true);
    EXPECT_EQ(names(screen), (std::vector<std::string>{"Zed Arn", "Kit Dorn", "Amy Bell"}));
    screen->getActiveFilters()->setObject(sg::SGInteger::create(5), 5);
    screen->refreshTable(false, true);
    EXPECT_EQ(names(screen), (std::vector<std::string>{"Amy Bell"})) << "officers";
    screen->getActiveFilters()->removeAllObjects();
    screen->getActiveFilters()->setObject(sg::SGInteger::create(9), 9);
    screen->refreshTable(false, true);
    EXPECT_EQ(names(screen), (std::vector<std::string>{"Kit Dorn"})) << "injured";
    screen->removeFromParentAndCleanup(true);
}

// The Take Action panel keeps a place for every craft, five buttons at most,
// each drawn inside the panel under its title: with two craft and with six.
TEST_F(StatusCraftTest, TheAssignPanelIsSizedByTheCraftCount)
{
    addMember("Captain Ives", 1, 1, 0);
    addMember("Zed Arn", 3, kWingJob, 0);
    addCraft(kWasp);
    addCraft(kSkiff);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    for (const auto& [crafts, buttons] : {std::pair<int, unsigned>{2, 2u}, std::pair<int, unsigned>{6, 5u}}) {
        SCOPED_TRACE(crafts);
        while (sql("SELECT COUNT(_id) FROM GameSmallCraft WHERE gameShipId = " + std::to_string(ship) + ";") <
               crafts) {
            addCraft(kHammerhead);
        }
        auto* screen = dynamic_cast<KVStatusCraftCrewSelect*>(
            KVStatusScreens::create(KVStatusScreens::Screen::SmallCraftStatus, map));
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        CCGDropdownWidget* dropdown = screen->getActionDropdown();
        sg::SGNode* menu = dropdown->getContent();
        ASSERT_NE(menu, nullptr);
        EXPECT_SIZE_EQ(menu->getContentSize(), sg::SGSize(130, 40.0f * static_cast<float>(crafts) + 10));
        ASSERT_EQ(menu->getChildrenCount(), buttons);
        dropdown->setVisible(true);
        const sg::SGPoint panelFrom = dropdown->getPanel()->convertToWorldSpace(sg::SGPoint(0, 0));
        const float titleFoot = dropdown->getTitleLabel()->convertToWorldSpace(sg::SGPoint(0, 0)).y;
        for (unsigned i = 0; i < buttons; ++i) {
            auto* button = static_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(i));
            const sg::SGPoint low = button->convertToWorldSpace(sg::SGPoint(0, 0));
            const sg::SGPoint high = button->convertToWorldSpace(
                sg::SGPoint(button->getContentSize().width, button->getContentSize().height));
            EXPECT_GE(low.y, panelFrom.y) << "button " << i << " inside the panel";
            EXPECT_LE(high.y, titleFoot) << "button " << i << " under the title";
        }
        screen->removeFromParentAndCleanup(true);
    }
}

// Return to Quadrant, the trio's second button (after Ship Status): on while
// no fight waits, off while one does.
TEST_F(StatusCraftTest, ReturnToQuadrantWaitsWhileAFightIsPending)
{
    addCraft(kWasp);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "a fight pending" : "no fight pending");
        if (pending) {
            exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId) VALUES (1, 0, 0);");
        }
        auto* screen = dynamic_cast<KVStatusCraftCrewSelect*>(
            KVStatusScreens::create(KVStatusScreens::Screen::SmallCraftStatus, map));
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        sg::SGNode* trio = screen->getChildByTag(KVLayer::kTrioMenuTag);
        ASSERT_NE(trio, nullptr);
        auto* toQuadrant = static_cast<sg::SGMenuItem*>(trio->getChildren()->objectAtIndex(1));
        EXPECT_EQ(toQuadrant->isEnabled(), !pending);
        screen->removeFromParentAndCleanup(true);
    }
    exec("DELETE FROM GameCombatPending;");
}

// Unpinned, the detail area shows the selected candidate's pilot details in
// place of the craft panel, which pinning builds again; the candidate's
// crew-combat slot is worked out once.
TEST_F(StatusCraftTestAtGameSize, UnpinningShowsThePilotDetails)
{
    addCraft(kWasp);
    addMember("Zed Arn", 3, kWingJob, 0);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    auto* screen = dynamic_cast<KVStatusCraftCrewSelect*>(
        KVStatusScreens::create(KVStatusScreens::Screen::SmallCraftStatus, map));
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    ASSERT_EQ(screen->getSelectedIndex(), 0);
    ASSERT_NE(screen->getCraftPanel(), nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getPinButton(), "the pin"));
    tick(1.0f);
    EXPECT_FALSE(screen->getPinned());
    EXPECT_EQ(screen->getCraftPanel(), nullptr);
    auto* member = screen->selectedMember();
    ASSERT_NE(member, nullptr);
    member->setPreferredPosition(-1);
    auto* details = dynamic_cast<KVELinearLayerColumns*>(screen->buildDetailPanel(0));
    ASSERT_NE(details, nullptr);
    EXPECT_NE(member->getPreferredPosition(), -1) << "the slot is worked out";
    member->setPreferredPosition(2);
    screen->buildDetailPanel(0);
    EXPECT_EQ(member->getPreferredPosition(), 2) << "and not again";
    tick(0.6f);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getPinButton(), "the pin"));
    EXPECT_TRUE(screen->getPinned());
    EXPECT_NE(screen->getCraftPanel(), nullptr);
    // The craft blocks come in 0.6 s after the pin, once the column has slid.
    ASSERT_NE(screen->getScrollView(), nullptr);
    EXPECT_FALSE(screen->getScrollView()->isVisible());
    tick(0.4f);
    EXPECT_FALSE(screen->getScrollView()->isVisible());
    tick(0.3f);
    EXPECT_TRUE(screen->getScrollView()->isVisible());
    screen->removeFromParentAndCleanup(true);
}

// The craft panel stays in the detail area when the list holds nobody while
// pinned; unpinned, the detail area is left empty, as there is no pilot to
// show. Played from the Ship Status, pressing what is drawn, at a size the
// game draws (narrower, the craft blocks reach over the pin).
class StatusCraftEmptyListTest : public StatusCraftTestAtGameSize {
protected:
    // Unpins the screen, whose list is empty, and finds the detail area
    // empty: no craft panel and no Assign Pilot drawn; pins it again.
    void expectDetailEmptyUnpinned(KVStatusCraftCrewSelect* screen)
    {
        ASSERT_EQ(screen->getRowCount(), 0);
        EXPECT_FALSE(screen->getActionButton()->isEnabled());
        ASSERT_TRUE(sgtest::pressDrawn(screen->getPinButton(), "the pin"));
        tick(1.0f);
        EXPECT_FALSE(screen->getPinned());
        EXPECT_EQ(screen->getCraftPanel(), nullptr) << "unpinned, the detail area is empty";
        sgtest::DrawnControl drawn;
        EXPECT_FALSE(sgtest::findDrawnIcon(screen, "btn_text_assign_normal.png", &drawn)) << "no Assign Pilot drawn";

        ASSERT_TRUE(sgtest::pressDrawn(screen->getPinButton(), "the pin"));
        tick(1.0f);
        EXPECT_TRUE(screen->getPinned());
        EXPECT_NE(screen->getCraftPanel(), nullptr);
    }
};

TEST_F(StatusCraftEmptyListTest, AListFilteredToNobody)
{
    addCraft(kWasp);
    addMember("Zed Arn", 3, kWingJob, 0);
    // The filter buttons' sheet, as the region map's loading preloads it.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewcombatbatch.plist");
    KVStatusCraftCrewSelect* screen = openPinnedCraftPanel();
    ASSERT_NE(screen, nullptr);
    KVELinearLayerColumns* panel = screen->getCraftPanel();

    ASSERT_TRUE(sgtest::pressDrawn(screen->getFilterButton(), "Filter by"));
    tick(0.5f);
    ASSERT_TRUE(sgtest::pressIcon(screen, "btn_filter_injured_normal.png"));
    tick(0.5f);
    ASSERT_EQ(screen->getRowCount(), 0) << "no pilot is injured";
    EXPECT_EQ(screen->getCraftPanel(), panel);
    EXPECT_NE(panel->getParent(), nullptr) << "the craft panel stays in the detail area";
    ASSERT_TRUE(sgtest::pressDrawn(screen->getFilterButton(), "Filter by"));  // the drop-down closes
    tick(0.5f);
    expectDetailEmptyUnpinned(screen);
}

TEST_F(StatusCraftEmptyListTest, NoWingSpecialistAboard)
{
    addCraft(kWasp);
    KVStatusCraftCrewSelect* screen = openPinnedCraftPanel();
    ASSERT_NE(screen, nullptr);
    expectDetailEmptyUnpinned(screen);
}

// The pilot's health and morale each stand in a captioned bar row of their
// own: the bar's width plus its caption's room, one bar high, tagged, the
// fill without the head the crew screens draw on their hovers.
TEST_F(StatusCraftTestAtGameSize, PilotDetailsShowHealthAndMoraleRows)
{
    addCraft(kWasp);
    addMember("Zed Arn", 3, kWingJob, 0);
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    auto* screen = dynamic_cast<KVStatusCraftCrewSelect*>(
        KVStatusScreens::create(KVStatusScreens::Screen::SmallCraftStatus, map));
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    ASSERT_TRUE(sgtest::pressDrawn(screen->getPinButton(), "the pin"));
    tick(1.0f);
    auto* member = screen->selectedMember();
    ASSERT_NE(member, nullptr);
    auto* details = dynamic_cast<KVELinearLayerColumns*>(screen->buildDetailPanel(screen->getSelectedIndex()));
    ASSERT_NE(details, nullptr);
    const int barWidth = static_cast<int>(screen->getDetailViewSize().x - 100);
    struct Case {
        int tag;
        std::string text;
    };
    for (const Case& c : {Case{20000, "HP (" + std::to_string(member->getHealth()) + "/" +
                                          std::to_string(member->getMaxHealth()) + ")"},
                          Case{21000, "Morale (" + std::to_string(member->getSpirit()) + "/" +
                                          std::to_string(member->getMaxSpirit()) + ")"}}) {
        SCOPED_TRACE(c.text);
        sg::SGNode* row = nullptr;
        for (unsigned i = 0; i < details->getNodes()->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(details->getNodes()->objectAtIndex(i));
            row = row == nullptr && node->getTag() == c.tag ? node : row;
        }
        ASSERT_NE(row, nullptr) << "the bar row is a node of the panel";
        EXPECT_EQ(row->getContentSize().width, static_cast<float>(barWidth + 180));
        EXPECT_EQ(row->getContentSize().height, 30.0f);
        auto* caption = dynamic_cast<sg::SGLabelBMFont*>(row->getChildByTag(c.tag));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(std::string(caption->getString()), c.text);
        EXPECT_EQ(caption->getPosition().y, 0.0f) << "the caption stands on the row's foot";
        EXPECT_EQ(row->getChildByTag(c.tag + 6), nullptr) << "no head on the fill";
    }
    screen->removeFromParentAndCleanup(true);
}

// Each candidate is a crew card: the job line for text, the craft icon
// filled for a pilot, the marker on the selected row only, and a star that
// stores its next colour.
TEST_F(StatusCraftTest, CandidatesShowAsCrewCards)
{
    const int wasp = addCraft(kWasp);
    const int flier = addMember("Ada Vell", 3, kWingJob, 0);
    const int spare = addMember("Bo Tull", 2, kWingJob, 9);
    exec("UPDATE GameSmallCraft SET gameCharacterId = " + std::to_string(flier) + " WHERE _id = " +
         std::to_string(wasp) + ";");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    auto* screen = dynamic_cast<KVStatusCraftCrewSelect*>(
        KVStatusScreens::create(KVStatusScreens::Screen::SmallCraftStatus, map));
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    tick(0.1f);
    auto cellOf = [&](const std::string& name) -> sg::SGNode* {
        const std::vector<std::string> shown = names(screen);
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == name) {
                return screen->getTableView()->cellAtIndex(static_cast<unsigned>(i));
            }
        }
        return nullptr;
    };
    ASSERT_EQ(screen->getSelectedIndex(), 0);
    for (const auto& [name, id] : {std::pair<std::string, int>{"Ada Vell", flier}, {"Bo Tull", spare}}) {
        SCOPED_TRACE(name);
        sg::SGNode* cell = cellOf(name);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(labelText(cell, kvcrewcell::kNameTag), name);
        const bool selected = names(screen)[0] == name;
        ASSERT_NE(cell->getChildByTag(kvcrewcell::kSelectionTag), nullptr);
        EXPECT_EQ(cell->getChildByTag(kvcrewcell::kSelectionTag)->isVisible(), selected);
        EXPECT_EQ(cell->getChildByTag(kvcrewcell::kLevelUpFrameTag), nullptr) << "no level-up frame in a row";
        for (int part : {kvcrewcell::kBackgroundTag, kvcrewcell::kBadgeTag, kvcrewcell::kXpBarTag,
                         kvcrewcell::kHealthBarTag, kvcrewcell::kMoraleBarTag}) {
            EXPECT_NE(cell->getChildByTag(part), nullptr) << "the card's part " << part << " is drawn";
        }
        ASSERT_NE(cell->getChildByTag(kvcrewcell::kCraftTag), nullptr);
        EXPECT_TRUE(cell->getChildByTag(kvcrewcell::kCraftTag)->isVisible()) << "a pilot job shows the craft icon";
        EXPECT_EQ(cell->getChildByTag(kvcrewcell::kJob2Tag)->isVisible(), id == spare);
        const std::string line = labelText(cell, kvcrewcell::kTextTag);
        EXPECT_EQ(line.find(", ") != std::string::npos, id == spare) << line;
    }
    // The star of the second row moves to the next colour and is stored.
    sg::SGNode* cell = cellOf("Bo Tull");
    ASSERT_NE(cell, nullptr);
    auto* star = dynamic_cast<sg::SGMenuItemSprite*>(
        cell->getChildByTag(kvcrewcell::kStarMenuTag)->getChildByTag(kvcrewcell::kStarTag));
    ASSERT_NE(star, nullptr);
    const int before = sql("SELECT isStarred FROM GameCharacter WHERE _id = " + std::to_string(spare) + ";");
    ASSERT_TRUE(pressDrawn(star, "the row's star"));
    EXPECT_NE(sql("SELECT isStarred FROM GameCharacter WHERE _id = " + std::to_string(spare) + ";"), before);
    // Selecting the other row moves the marker there.
    const std::string other = names(screen)[1];
    selectRow(screen, other);
    EXPECT_TRUE(cellOf(other)->getChildByTag(kvcrewcell::kSelectionTag)->isVisible());
    EXPECT_FALSE(cellOf(names(screen)[0])->getChildByTag(kvcrewcell::kSelectionTag)->isVisible());
    screen->removeFromParentAndCleanup(true);
}

}  // namespace
}  // namespace statustest
