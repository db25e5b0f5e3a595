#include "ShipFightFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/KVShipCombatRules.h"
#include "models/profile/KVEOptionModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "services/KVEOptionsDelegate.h"
#include "support/SGOwnRows.h"

namespace {

// The fight from the keyboard and the wheel, on a fixture fight whose map
// keeps the profile's options as the region map does.
class ShipKeysTest : public ShipFightTest {
protected:
    class OptionsHost : public FightHost, public KVEOptionsDelegate {
    public:
        explicit OptionsHost(ShipFightTest& test) : FightHost(test) {}
        void optionsChanged() override { ++changes; }
        void optionsClosed() override {}
        int changes = 0;
    };

    void SetUp() override
    {
        ShipFightTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        auto options = std::make_unique<OptionsHost>(*this);
        optionsHost = options.get();
        optionsHost->setOptions(sg::SGDictionary::create());
        host = std::move(options);
        host->fastShipCombat = false;
    }

    // The key code bound to the action in the fight.
    static int keyFor(KVCombatShip* combat, int action)
    {
        for (const auto& [code, bound] : combat->getKeyActions()) {
            if (bound == action) {
                return code;
            }
        }
        ADD_FAILURE() << "no key for " << action;
        return -1;
    }

    // The stored combat speed row (value, or -1 when none is stored).
    int storedSpeed()
    {
        sg::SGDictionary* rows = sg::SGDictionary::create();
        databases().profile->readOptions(0, rows);
        auto* row = dynamic_cast<KVEOptionModel*>(rows->objectForKey(20));
        return row != nullptr ? row->getOptionValue() : -1;
    }

    bool shows(KVCombatShip* combat, const std::string& text)
    {
        std::vector<std::string> lines;
        collectLabels(combat, lines);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // A craft of the ship already out, flown by the pilot, at the position,
    // with points left and no flight plan: it holds its position.
    int launchedCraft(int shipId, int pilotId, int side, int slot)
    {
        sql("INSERT INTO GameSmallCraft (shipCompartmentId, smallCraftTypeId, craftLaunched, craftDamage, actionPoints, "
            "gameShipId, gameCharacterId, combatRange, craftMaintenance, craftZoneId, craftSlot, craftSide, "
            "combatTalentId) VALUES (0, 1, 1, 0, 4, " + std::to_string(shipId) + ", " + std::to_string(pilotId) +
            ", 0, 0, 0, " + std::to_string(slot) + ", " + std::to_string(side) + ", 0);");
        return scalar("SELECT MAX(_id) FROM GameSmallCraft;");
    }

    // Plays the turn's steps at the fixed frame time until the captain
    // gives orders again or the fight has left the stage; the seconds taken.
    float playOut(KVCombatShip* combat, sg::SGScene* own)
    {
        float seconds = 0.0f;
        do {
            tick(0.05f);
            seconds += 0.05f;
        } while (seconds < 60.0f && director->getRunningScene() == own &&
                 !(combat->ordersOpen() && combat->getStepsPaused() == 0));
        return seconds;
    }

    OptionsHost* optionsHost = nullptr;
};

// The speed key switches the setting, keeps it in the profile's row 20 and
// says so; a profile whose options lack the row first stores it at normal.
TEST_F(ShipKeysTest, TheSpeedKeyKeepsTheSettingInTheProfile)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    const int speedKey = keyFor(combat, 6049);
    struct Press {
        int stored;
        bool fast;
        const char* toast;  // null: none shown
    };
    for (const Press& press : {Press{0, false, nullptr}, Press{1, true, "Fast Speed Combat"},
                               Press{0, false, "Normal Speed Combat"}, Press{1, true, "Fast Speed Combat"}}) {
        typeKey(speedKey);
        EXPECT_EQ(storedSpeed(), press.stored);
        EXPECT_EQ(host->fastShipCombat, press.fast);
        KVEOptionModel* row = optionsHost->getOption(20);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->getId(), -1) << "the row is stored, then updated";
        EXPECT_EQ(row->getOptionValue(), press.stored);
        if (press.toast != nullptr) {
            EXPECT_TRUE(shows(combat, press.toast)) << press.toast;
        } else {
            EXPECT_FALSE(shows(combat, "Fast Speed Combat"));
            EXPECT_FALSE(shows(combat, "Normal Speed Combat"));
        }
        tick(8.0f);
    }
    EXPECT_EQ(optionsHost->changes, 0) << "the map's other options are left as they are under the fight";
}

// The profile refuses the combat speed's row as the key is pressed: the fight
// goes on at the speed the profile holds, the map's option is the profile's
// row read again, and a box gives the profile's reason until its Continue is
// pressed (nothing was told); the next press switches the speed.
TEST_F(ShipKeysTest, ASpeedTheProfileRefusesIsToldAndTheOptionIsTheProfiles)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    const int speedKey = keyFor(combat, 6049);
    typeKey(speedKey);
    ASSERT_EQ(storedSpeed(), 0) << "the row is stored at normal";
    tick(8.0f);
    CppSQLite3DB* profile = databases().profile->getDb();
    sgtest::ownSql(
        *profile,
        "CREATE TEMP TRIGGER refuse_speed BEFORE UPDATE ON Option BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    typeKey(speedKey);
    sgtest::ownSql(*profile, "DROP TRIGGER refuse_speed;");

    EXPECT_EQ(storedSpeed(), 0);
    EXPECT_FALSE(host->fastShipCombat) << "the fight keeps the speed the profile holds";
    KVEOptionModel* row = optionsHost->getOption(20);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getOptionValue(), storedSpeed()) << "the map's option is the profile's";
    EXPECT_NE(row->getId(), -1);
    EXPECT_FALSE(shows(combat, "Fast Speed Combat"));
    ASSERT_EQ(combat->getModalTag(), KVCombatShip::kSpeedRefusedTag) << "a box tells the refusal";
    std::vector<std::string> lines;
    collectLabels(combat->getModalLayer(), lines);
    std::string told;
    for (const std::string& line : lines) {
        told += line + "\n";
    }
    EXPECT_NE(told.find("Not recorded"), std::string::npos) << told;
    EXPECT_NE(told.find("the profile refused it (disk full)"), std::string::npos) << told;
    const auto button = sgtest::itemWithIcon("btn_continue_normal.png");
    ::testing::AssertionResult pressed = pressMatching(combat->getModalLayer(), "the box's Continue", button);
    for (int i = 0; i < 60 && !pressed; ++i) {
        frame();
        pressed = pressMatching(combat->getModalLayer(), "the box's Continue", button);
    }
    ASSERT_TRUE(pressed);
    EXPECT_EQ(combat->getModalLayer(), nullptr) << "Continue closed the box";

    typeKey(speedKey);
    EXPECT_EQ(storedSpeed(), 1);
    EXPECT_TRUE(host->fastShipCombat);
    EXPECT_TRUE(shows(combat, "Fast Speed Combat"));
}

// Advance and retreat toggle the movement orders; a second press takes an
// order back, and another order replaces a standing one.
TEST_F(ShipKeysTest, AdvanceAndRetreatKeysToggleTheMoveOrders)
{
    for (int i = 0; i < 8; ++i) {
        addMember(playerShipId, 3, "Marine " + std::to_string(i), 80);
    }
    struct Case {
        const char* name;
        int range;
        std::vector<int> actions;
        int moveOrder;
        int boarding;
    };
    const std::vector<Case> cases = {
        {"close in", 3, {6034}, -1, 0},
        {"close in taken back", 3, {6034, 6034}, 0, 0},
        {"withdraw", 3, {6043}, 1, 0},
        {"withdraw replaced by close in", 3, {6043, 6034}, -1, 0},
        {"close in replaced by withdraw", 3, {6034, 6043}, 1, 0},
        {"withdraw taken back", 3, {6043, 6043}, 0, 0},
        {"board", 1, {6034}, 0, 1},
        {"boarding taken back", 1, {6034, 6034}, 0, 0},
    };
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    const int reactor = player->getActionPointsLeft();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        combat->pendingCombat()->setCombatRange(c.range);
        for (int action : c.actions) {
            typeKey(keyFor(combat, action));
        }
        EXPECT_EQ(player->combatTurn().orders.moveOrder, c.moveOrder);
        EXPECT_EQ(player->combatTurn().orders.boardingAttempted, c.boarding);
        // Back to no order, every point refunded: a standing order shows its
        // cancel button in the move panel.
        if (c.moveOrder != 0 || c.boarding != 0) {
            // The cancel is the order's own button shown pressed.
            ASSERT_TRUE(pressMatching(combat, "the standing order's cancel", [](sg::SGNode* node) {
                static const char* const kOrders[] = {"talent_movelarge_escape", "talent_movelarge_retreat",
                                                      "talent_movelarge_boarding", "talent_movelarge_advance"};
                for (const char* order : kOrders) {
                    if (sgtest::itemWithIcon(std::string(order) + "_pressed.png")(node)) {
                        return true;
                    }
                }
                return false;
            }));
        }
        EXPECT_EQ(player->combatTurn().orders.moveOrder, 0);
        EXPECT_EQ(player->getActionPointsLeft(), reactor);
    }
    // Nothing acts while steps wait.
    CombatShipStep waiting;
    waiting.type = TURN_END_DAMAGE;
    combat->pushStep(waiting);
    combat->pendingCombat()->setCombatRange(3);
    typeKey(keyFor(combat, 6034));
    typeKey(keyFor(combat, 6049));
    EXPECT_EQ(player->combatTurn().orders.moveOrder, 0);
    EXPECT_FALSE(host->fastShipCombat);
    combat->getStepQueue().clear();
}

// Number keys order the listed items of the tab; a number past the list
// does nothing. The wheel scrolls the log within its bounds.
TEST_F(ShipKeysTest, NumberKeysOrderListedItemsAndTheWheelScrollsTheLog)
{
    KVCombatShip* combat = open(0, 3, -3, 5);
    ASSERT_NE(combat, nullptr);
    typeKey(keyFor(combat, 6035));
    ASSERT_EQ(combat->getSelectedGridMode(), 1);
    const int weapons = static_cast<int>(combat->weaponOrderList()->count());
    ASSERT_GT(weapons, 0);
    ASSERT_LT(weapons, 10);
    typeKey(keyFor(combat, 6021 + weapons));
    EXPECT_TRUE(combat->getPlayerWeaponOrders().empty()) << "no item under that number";
    typeKey(keyFor(combat, 6021));
    EXPECT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    typeKey(keyFor(combat, 6036));
    EXPECT_EQ(combat->getSelectedGridMode(), 2);
    typeKey(keyFor(combat, 6021 + combat->getOrderItemCount()));
    EXPECT_EQ(combat->getSelectedGridMode(), 2);
    EXPECT_EQ(combat->getPopupOpen(), 0) << "no talent under that number";

    for (int i = 0; i < 61; ++i) {
        host->combatLog.push_back("line " + std::to_string(i));
    }
    typeKey(keyFor(combat, 6033));
    ASSERT_EQ(combat->getPopupOpen(), KVCombatShip::kLogPanelOpen);
    SGScrollViewHover* view = combat->getScrollView();
    ASSERT_NE(view, nullptr);
    const float lowest = view->minContainerOffset().y;
    ASSERT_LT(lowest, -50.0f);
    wheelUp();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, lowest) << "never below the lowest offset";
    wheelDown();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, lowest + 25.0f);
    for (int i = 0; i < 200; ++i) {
        wheelDown();
    }
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.0f) << "never above 0";
    pressBack();
    EXPECT_EQ(combat->getPopupOpen(), 0);
}

// One fight played from the keyboard: craft of both sides in the air, the
// weapons fired by number, the turn ended by its key, the speed switched to
// fast (whose turns run without their holds) and a boarding ordered by the
// advance key until it hands the fight to the crews.
TEST_F(ShipKeysTest, AFightPlayedFromTheKeyboardEndsInABoarding)
{
    for (int i = 0; i < 8; ++i) {
        addMember(playerShipId, 3, "Marine " + std::to_string(i), 80);
        addMember(enemyShipId, 3, "Hand " + std::to_string(i), 80);
    }
    const int ownCraft = launchedCraft(playerShipId, addMember(playerShipId, 2, "Pilot Ren", 80), -1, 4);
    const int theirCraft = launchedCraft(enemyShipId, addMember(enemyShipId, 2, "Pilot Kade", 80), 1, 4);
    // An officer who knows a talent that buffs the ship and its craft.
    const int officer = addMember(playerShipId, 2, "Officer Lin", 80);
    sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
        std::to_string(officer) + ", 7100, 1, -100);");
    const int talentRow = scalar("SELECT MAX(_id) FROM GameTalent;");
    optionsHost->getOptions()->setObject(KVEOptionModel::createWithValues(0, 20, 0), 20);
    KVCombatShip* combat = open(2, 2, -3, 31);
    ASSERT_NE(combat, nullptr);
    KVRetained<KVCombatShip> hold(combat);
    sg::SGScene* own = director->getRunningScene();
    ASSERT_EQ(combat->getPlayerCraft()->count(), 1u);
    ASSERT_EQ(combat->getEnemyCraft()->count(), 1u);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    const int firstFight = scalar("SELECT MAX(_id) FROM GameCombatPending;");

    // A turn at normal speed, firing the first weapon.
    auto orderFire = [&] {
        typeKey(keyFor(combat, 6035));
        typeKey(keyFor(combat, 6021));
    };
    orderFire();
    EXPECT_EQ(combat->getPlayerWeaponOrders().size(), 1u);
    // And the officer's talent, from the talents tab.
    typeKey(keyFor(combat, 6036));
    typeKey(keyFor(combat, 6021));
    size_t steps = combat->takenStepTypes().size();
    typeKey(keyFor(combat, 6031));
    const float normal = playOut(combat, own) / static_cast<float>(combat->takenStepTypes().size() - steps);
    ASSERT_EQ(director->getRunningScene(), own);
    ASSERT_EQ(combat->getEndNotice(), 0);

    typeKey(keyFor(combat, 6049));
    EXPECT_TRUE(host->fastShipCombat);
    EXPECT_EQ(storedSpeed(), 1);
    int turns = 0;
    float fast = 0.0f;
    while (director->getRunningScene() == own && combat->getEndNotice() == 0 && turns < 10) {
        // Firing out of range only says so.
        orderFire();
        // Close in, then board.
        const KVMoveOrders& orders = player->combatTurn().orders;
        if (orders.boardingAttempted == 0 && orders.moveOrder == 0) {
            typeKey(keyFor(combat, 6034));
        }
        EXPECT_TRUE(orders.boardingAttempted == 1 || orders.moveOrder == -1);
        steps = combat->takenStepTypes().size();
        typeKey(keyFor(combat, 6031));
        const float seconds = playOut(combat, own);
        if (turns == 0 && director->getRunningScene() == own) {
            fast = seconds / static_cast<float>(combat->takenStepTypes().size() - steps);
        }
        ++turns;
    }
    if (fast > 0.0f) {
        EXPECT_LT(fast, normal - 0.2f) << "a fast turn's steps follow each other without their holds";
    }

    // The talent was used in the first turn.
    EXPECT_GT(scalar("SELECT talentUsedTurn FROM GameTalent WHERE _id = " + std::to_string(talentRow) + ";"), 0);

    // The boarding wrote the crew fight's row with four defenders and handed
    // over.
    EXPECT_EQ(combat->getEndNotice(), 0);
    const int crewFight = scalar("SELECT MAX(_id) FROM GameCombatPending;");
    ASSERT_NE(crewFight, firstFight) << "no boarding in " << turns << " turns";
    EXPECT_EQ(scalar("SELECT combatType FROM GameCombatPending WHERE _id = " + std::to_string(crewFight) + ";"), 2);
    EXPECT_EQ(scalar("SELECT combatShipId FROM GameCombatPending WHERE _id = " + std::to_string(crewFight) + ";"),
              enemyShipId);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = " +
                     std::to_string(crewFight) + ";"),
              4);
    EXPECT_NE(director->getRunningScene(), own);

    // Each craft row is still out where its figure flies, or gone with it.
    for (const auto& [craftId, figures] : {std::pair{ownCraft, combat->getPlayerCraft()},
                                           std::pair{theirCraft, combat->getEnemyCraft()}}) {
        SCOPED_TRACE(craftId);
        const bool inPlay = combat->findCraftMarker(craftId) != nullptr;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraft WHERE _id = " + std::to_string(craftId) + ";") == 1 &&
                      scalar("SELECT craftLaunched FROM GameSmallCraft WHERE _id = " + std::to_string(craftId) +
                             ";") == 1,
                  inPlay);
        if (inPlay) {
            KVEGameSmallCraftModel* row = combat->findCraftMarker(craftId)->getCraftModel();
            EXPECT_EQ(scalar("SELECT craftSlot FROM GameSmallCraft WHERE _id = " + std::to_string(craftId) + ";"),
                      row->getCraftSlot());
            EXPECT_EQ(scalar("SELECT craftSide FROM GameSmallCraft WHERE _id = " + std::to_string(craftId) + ";"),
                      row->getCraftSide());
            EXPECT_EQ(scalar("SELECT craftDamage FROM GameSmallCraft WHERE _id = " + std::to_string(craftId) + ";"),
                      row->getCraftDamage());
        }
        EXPECT_LE(figures->count(), 1u);
    }
    // The effects the fight laid stand on its two ships with turns left.
    const std::string ships = std::to_string(playerShipId) + ", " + std::to_string(enemyShipId);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId NOT IN (" + ships + ") OR activeTurns < 0;"),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraftEffect WHERE gameSmallCraftId NOT IN (" +
                     std::to_string(ownCraft) + ", " + std::to_string(theirCraft) + ") OR activeTurns < 0;"),
              0);
}

}  // namespace
