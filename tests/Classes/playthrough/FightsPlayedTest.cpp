// Fights played in the running game as a player plays them, pressing only
// what is drawn: a ship fight fought through the drawn order grid; a boarding fought through the crew fight's talent grid and
// its lit targets to its result and back to the map; a fight an orbital
// card started, fought the same way, that hands back to a live card screen;
// a crew at the morale threshold that is told why its ship fight ends.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "Classes/playthrough/RunningGameFixture.h"
#include "combatreso/KVCombatResoBase.h"
#include "combatreso/KVCombatResolutionDefeat.h"
#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "crewcombat/KVCombatCrew.h"
#include "crewcombat/KVCombatCrewSelect.h"
#include "extensions/SGTableView.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "shipcombat/CombatShipStep.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressGrid.h"

namespace fightsplayed {

using playthrough::RunningGameTest;

template <class T>
bool is(sg::SGNode* node)
{
    return dynamic_cast<T*>(node) != nullptr;
}

class FightsPlayedTest : public RunningGameTest {
protected:
    // The classes of the running scene's children, for a failure's message.
    std::string runningScreens()
    {
        std::string names;
        sg::SGArray* children = director->getRunningScene()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            names += std::string(typeid(*children->objectAtIndex(i)).name()) + " ";
        }
        return names;
    }

    // The one button of a menu.
    static sg::SGNode* buttonOf(sg::SGNode* menu)
    {
        return menu != nullptr && menu->getChildren() != nullptr && menu->getChildren()->count() > 0
                   ? static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0))
                   : nullptr;
    }

    // The team selection: the first four members of its list pressed where
    // their rows are drawn, then Fight; a question about a short line is
    // answered yes.
    void chooseTeamAndFight(KVCombatCrewSelect* select)
    {
        // The selection leaves the scene once the fight opens.
        select->retain();
        chooseTeamOn(select);
        select->release();
    }
    void chooseTeamOn(KVCombatCrewSelect* select)
    {
        // The boarders come in wounded, so that a few hits decide the fight.
        exec("UPDATE Character SET health = 6 WHERE _id IN (SELECT gameCharacterId FROM GameCombatCharacter "
             "WHERE characterPlayerId = 1);");
        tick(0.5f);
        sg::SGArray* rows = select->getRows();
        ASSERT_NE(rows, nullptr);
        for (unsigned i = 0; i < rows->count() && select->getTeam()->count() < 4; ++i) {
            auto* member = dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(i));
            ASSERT_NE(member, nullptr);
            ASSERT_TRUE(pressCellCaption(select->getTableView(), member->getDisplayName()));
            tick(0.2f);
        }
        ASSERT_GT(select->getTeam()->count(), 0u) << "the rows pressed chose the team";
        ASSERT_TRUE(pressDrawn(buttonOf(select->getChildByTag(KVCombatCrewSelect::kFightMenuTag)), "Fight"));
        tick(0.3f);
        if (select->getModalLayer() != nullptr) {
            sg::SGNode* answers = findNode(select->getModalLayer(), [](sg::SGNode* node) {
                auto* menu = dynamic_cast<sg::SGMenu*>(node);
                return menu != nullptr && menu->getChildren() != nullptr && menu->getChildren()->count() == 2;
            });
            ASSERT_NE(answers, nullptr);
            ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(answers->getChildren()->objectAtIndex(0)), "Yes"));
        }
    }

    // The first entry of the talent grid that is a weapon attack; -1 when
    // none.
    static int weaponAttackIndex(KVCombatCrew* combat)
    {
        sg::SGArray* talents = combat->getGridTalents();
        for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
            if (static_cast<KVETalentModel*>(talents->objectAtIndex(i))->isWeaponBased()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The crew fight played to its end: on each member's turn its weapon
    // attack is pressed in the drawn talent grid and the first foe that lights
    // up is pressed. Gives the number of attacks ordered so.
    int playCrewFight(KVCombatCrew* combat)
    {
        combat->retain();
        int attacks = 0;
        for (int turn = 0; turn < 80 && combat->isRunning(); ++turn) {
            for (int i = 0; i < 600 && combat->isRunning() && !combat->isAwaitingOrder(); ++i) {
                tick(0.1f);
            }
            if (!combat->isRunning()) {
                break;
            }
            const int attack = weaponAttackIndex(combat);
            EXPECT_GE(attack, 0) << "the grid lists the member's weapon attack, turn " << turn;
            if (attack < 0) {
                break;
            }
            const ::testing::AssertionResult chosen =
                sgtest::pressGridItem(combat->getTalentGrid(), attack, "the weapon attack's cell", pressWay());
            EXPECT_TRUE(chosen) << "turn " << turn;
            if (!chosen) {
                break;
            }
            tick(0.1f);
            sg::SGMenuItemSprite* lit = nullptr;
            for (int tag = 5; tag <= 8 && lit == nullptr; ++tag) {
                sg::SGMenuItemSprite* selector = combat->getSelector(tag);
                if (selector != nullptr && selector->getOpacity() == 255) {
                    lit = selector;
                }
            }
            EXPECT_NE(lit, nullptr) << "a foe lights up for the attack, turn " << turn;
            if (lit == nullptr) {
                break;
            }
            const ::testing::AssertionResult ordered =
                pressDrawn(lit, "the lit foe in slot " + std::to_string(lit->getTag() - 5));
            EXPECT_TRUE(ordered) << "turn " << turn;
            if (!ordered) {
                break;
            }
            ++attacks;
            tick(0.5f);
        }
        if (combat->isRunning()) {
            ADD_FAILURE() << "the crew fight goes on after " << attacks << " attacks; awaiting an order: "
                          << combat->isAwaitingOrder() << ", served steps: " << combat->servedStepTypes().size();
        }
        combat->autorelease();
        return attacks;
    }

    // The result screen's way out (Leave, Depart or Continue) pressed.
    void leaveResult(KVCombatResoBase* result)
    {
        tick(1.0f);
        std::string way;
        sg::SGArray* rows = result->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            const std::string title = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i))->getTitle();
            if (title == "Leave" || title == "Depart" || title == "Continue") {
                way = title;
            }
        }
        ASSERT_FALSE(way.empty()) << "the result offers its way out";
        ASSERT_TRUE(pressCellCaption(result->getTableView(), way));
        tick(1.5f);
    }

    // The map shown again, idle, and no fight left in the save.
    void expectBackOnTheMapWithTheFightOver()
    {
        EXPECT_NE(shownNode([this](sg::SGNode* node) {
                      return node == map && director->getRunningScene() == scene && map->isIdle();
                  }),
                  nullptr)
            << "back on the map; the running scene holds " << runningScreens();
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is over";
    }

    // A crew result screen that tells the outcome the fight's row holds.
    KVCombatResoBase* crewResult()
    {
        sg::SGNode* shownResult = shownNode([](sg::SGNode* node) {
            return is<KVCombatResolutionVictoryCrew>(node) || is<KVCombatResolutionDefeatCrew>(node);
        });
        return static_cast<KVCombatResoBase*>(shownResult);
    }

    // Every card of the world's stored patrol hand is the boarding party of
    // card 50.
    void storeBoardingHand()
    {
        exec("INSERT INTO GameOrbitalPending (planetId, pendingType, turnExpires, slot1Id, slot2Id, slot3Id, "
             "slot4Id, slot5Id) VALUES (9001, 1, 99999, 50, 50, 50, 50, 50);");
    }

    // A drawn node: it and every node above it shown, and it not faded out.
    static bool drawn(sg::SGNode* node)
    {
        sgtest::DrawnControl control;
        return node != nullptr && node->isRunning() && sgtest::findDrawn(node, "the node", &control);
    }
};

// A ship fight played turn by turn as a player plays it: the guns brought
// into their reach with the movement buttons, every weapon ordered by its
// cell in the drawn grid of the weapons tab, End Turn; the fight decided,
// its result told and left, and the map back with the fight gone.
TEST_F(FightsPlayedTest, AShipFightIsFoughtThroughTheDrawnOrderGrid)
{
    ASSERT_NE(openGame(), nullptr);
    const int row = pend(1, 0);
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    auto* battle = shown<KVCombatShip>();
    ASSERT_NE(battle, nullptr) << "the fight opened; the running scene holds " << runningScreens();
    // The battle's scene leaves the director when the fight is decided.
    battle->retain();
    tick(1.0f);
    ASSERT_EQ(battle->getEndNotice(), 0) << "a crew in good heart fights";
    const auto range = [this, row] {
        return sql("SELECT combatRange FROM GameCombatPending WHERE _id = " + std::to_string(row) + ";");
    };
    int ordersGiven = 0;
    for (int turn = 0; turn < 40 && battle->getEndNotice() == 0; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        // The guns bite from range 2 to 4: close in from afar, back off when
        // the enemy comes alongside.
        const int distance = range();
        if (distance != 2) {
            // Advance or Retreat, known by its picture.
            ASSERT_TRUE(pressIcon(battle->getUiLayer(), distance > 2 ? "talent_movelarge_advance_normal.png"
                                                                     : "talent_movelarge_retreat_normal.png"));
        }
        ASSERT_TRUE(pressDrawn(battle->getWeaponsButton(), "Fire Weapons"));
        KVEGridView* grid = battle->getOrderGrid();
        ASSERT_NE(grid, nullptr) << "the weapons panel";
        sg::SGArray* weapons = battle->getPlayerShipSprite()->getWeapons();
        ASSERT_EQ(grid->getItemCount(), static_cast<int>(weapons->count())) << "the grid shows the ship's weapons";
        for (int item = 0; item < grid->getItemCount(); ++item) {
            auto* weapon = static_cast<KVEShipWeaponModel*>(weapons->objectAtIndex(static_cast<unsigned>(item)));
            ASSERT_NE(weapon, nullptr) << "the weapons tab lists weapons";
            if (weapon->getOrdered()) {
                continue;
            }
            ASSERT_TRUE(sgtest::pressGridItem(grid, item, "the cell of weapon " + std::to_string(item), pressWay()));
            ordersGiven += weapon->getOrdered() ? 1 : 0;
        }
        ASSERT_TRUE(pressDrawn(buttonOf(battle->getUiLayer()->getChildByTag(KVCombatShip::kEndTurnMenuTag)),
                               "End Turn"));
        // The turn plays out until the orders are asked for again.
        tick(0.5f);
        for (int i = 0; i < 200 && battle->getEndNotice() == 0 &&
                        !(battle->getUiLayer()->isVisible() && director->getTouchDispatcher()->isDispatchEvents());
             ++i) {
            tick(0.1f);
        }
    }
    const int endNotice = battle->getEndNotice();
    battle->autorelease();
    ASSERT_NE(endNotice, 0) << "the battle was decided";
    EXPECT_GT(ordersGiven, 0) << "weapons fired on orders pressed in the grid";

    auto* result = static_cast<KVCombatResoBase*>(shownNode(is<KVCombatResolutionBaseShip>));
    ASSERT_NE(result, nullptr) << "the fight's result; the running scene holds " << runningScreens();
    leaveResult(result);
    ASSERT_FALSE(HasFatalFailure());
    expectBackOnTheMapWithTheFightOver();
}

// A boarding by four of the enemy: the team pressed on its selection, every
// crew turn an attack chosen in the drawn talent grid and a lit foe pressed,
// the result told, and its way out back to the map with the fight gone.
TEST_F(FightsPlayedTest, ABoardingIsFoughtThroughTheDrawnTalentGrid)
{
    ASSERT_NE(openGame(), nullptr);
    pendBoarding();
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    auto* select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
    ASSERT_NE(select, nullptr) << "the boarding asks for the team; the running scene holds " << runningScreens();
    chooseTeamAndFight(select);
    ASSERT_FALSE(HasFatalFailure());
    auto* combat = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
    ASSERT_NE(combat, nullptr) << "Fight opened the crew fight; the running scene holds " << runningScreens();

    const int attacks = playCrewFight(combat);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(attacks, 0) << "the crew attacked on orders pressed in the grid";
    KVCombatResoBase* result = crewResult();
    ASSERT_NE(result, nullptr) << "the fight's result; the running scene holds " << runningScreens();
    leaveResult(result);
    ASSERT_FALSE(HasFatalFailure());
    expectBackOnTheMapWithTheFightOver();
}

// A patrol card that leaves a boarding: Start Fight, the boarding fought on
// the drawn grid, its result left, and the patrol goes on from a fresh card
// screen whose hand is resolved and whose Draw Card answers.
TEST_F(FightsPlayedTest, AFightFromAnOrbitalCardReturnsToALiveCardScreen)
{
    storeBoardingHand();
    ASSERT_NE(openGame(), nullptr);
    // The player's key bindings, as the game reads them from the profile.
    map->getCoreDb()->openDatabase();
    map->applyStoredOptions(map->getCoreDb());
    ASSERT_EQ(map->keyActionOf(88), 6002) << "X opens the missions";
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(0.5f);
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "ui_hexmenu_patrol_normal.png"));
    auto* ops = shown<KVWorldOrbitOps>();
    ASSERT_NE(ops, nullptr) << "Defensive Patrol opened its card screen";
    ops->retain();
    tick(0.5f);
    ASSERT_TRUE(pressDrawn(buttonOf(ops->getDrawCardMenu()), "Draw Card"));
    tick(8.0f);
    ASSERT_TRUE(ops->isCardDrawn());
    ASSERT_NE(ops->getPendingCombatId(), -1) << "the card left a fight";
    ASSERT_TRUE(pressDrawn(buttonOf(ops->getStartFightMenu()), "Start Fight"));

    auto* select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
    ASSERT_NE(select, nullptr) << "the boarding asks for the team; the running scene holds " << runningScreens();
    chooseTeamAndFight(select);
    ASSERT_FALSE(HasFatalFailure());
    auto* combat = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
    ASSERT_NE(combat, nullptr) << "the crew fight; the running scene holds " << runningScreens();
    EXPECT_GT(playCrewFight(combat), 0);
    ASSERT_FALSE(HasFatalFailure());
    KVCombatResoBase* result = crewResult();
    ASSERT_NE(result, nullptr) << "the fight's result; the running scene holds " << runningScreens();
    leaveResult(result);
    ASSERT_FALSE(HasFatalFailure());

    auto* next = static_cast<KVWorldOrbitOps*>(
        shownNode([ops](sg::SGNode* node) { return is<KVWorldOrbitOps>(node) && node != ops; }));
    ops->release();
    ASSERT_NE(next, nullptr) << "back on a card screen of the patrol; the running scene holds " << runningScreens();
    tick(0.5f);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is over";
    EXPECT_FALSE(next->isCardDrawn()) << "the hand is resolved";
    EXPECT_FALSE(drawn(buttonOf(next->getStartFightMenu()))) << "no Start Fight for a fight that is over";
    ASSERT_TRUE(pressDrawn(buttonOf(next->getDrawCardMenu()), "the card screen's Draw Card"));
    tick(8.0f);
    EXPECT_TRUE(next->isCardDrawn()) << "the card screen answers";

    // Back to the orbit, whose keys answer again: X opens the missions.
    pressBack();
    tick(1.5f);
    auto* orbit = shown<KVWorldOrbit>();
    ASSERT_NE(orbit, nullptr) << "Back left the card screen for the orbit; the running scene holds "
                              << runningScreens();
    ASSERT_FALSE(orbit->isOverlayOpen());
    ASSERT_TRUE(strikeKey(88));
    tick(0.5f);
    EXPECT_TRUE(orbit->isOverlayOpen()) << "X opened the mission list over the orbit, and its release left it open";
    ASSERT_TRUE(strikeKey(88));
    tick(0.5f);
    EXPECT_FALSE(orbit->isOverlayOpen()) << "X again closed the list";
}

// A crew whose morale stands at the threshold meets a ship and chooses
// Fight: the fight ends at once, and the banner says why before the defeat
// is shown.
TEST_F(FightsPlayedTest, ACrewAtTheMoraleThresholdIsToldWhyTheFightEnds)
{
    exec("UPDATE Character SET spirit = 25;");
    ASSERT_NE(openGame(), nullptr);
    MapAction contact = MapAction::ofType(maptype::kShipContact);
    contact.firstId = 3;
    contact.secondId = 4;
    map->pushMapAction(contact);
    auto* encounter = shown<KVCombatShipPreamble>();
    ASSERT_NE(encounter, nullptr) << "the ship met ours; the running scene holds " << runningScreens();
    tick(0.5f);
    std::string fight;
    for (unsigned i = 0; i < encounter->getRows()->count(); ++i) {
        auto* row = static_cast<KVEGenericTableItem*>(encounter->getRows()->objectAtIndex(i));
        if (row->getValue1() == KVCombatShipPreamble::kFight && row->getStyle() == 0) {
            fight = row->getTitle();
        }
    }
    ASSERT_FALSE(fight.empty()) << "the captain may fight";
    ASSERT_TRUE(pressCellCaption(encounter->getTableView(), fight));

    auto* battle = shown<KVCombatShip>();
    ASSERT_NE(battle, nullptr) << "Fight opened the battle";
    // The battle's scene leaves the director when the fight is decided.
    battle->retain();
    sgtest::DrawnControl told;
    ::testing::AssertionResult shownWhy = ::testing::AssertionFailure() << "the battle left before its banner";
    for (int i = 0; i < 60 && findNode(director->getRunningScene(), is<KVCombatResolutionDefeat>) == nullptr; ++i) {
        tick(0.1f);
        shownWhy = sgtest::findDrawnCaption(director->getRunningScene(), "Demoralized crew surrenders!", &told);
        if (shownWhy) {
            break;
        }
    }
    EXPECT_TRUE(shownWhy) << "the banner tells the surrender";
    EXPECT_EQ(battle->getEndNotice(), DEFEAT_NOTICE);
    battle->autorelease();
    EXPECT_NE(shownNode(is<KVCombatResolutionDefeat>), nullptr) << "the defeat follows";
}

}  // namespace fightsplayed
