// Fights played in the running game as a player plays them, pressing only
// what is drawn: a ship fight fought through the drawn order grid; a boarding fought through the crew fight's talent grid and
// its lit targets to its result and back to the map; a fight an orbital
// card started, fought the same way, that hands back to a live card screen;
// a crew at the morale threshold that is told why its ship fight ends; a
// won boarding whose victory, shown when the program ended, is shown the
// same once the career is loaded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <typeinfo>

#include "Classes/playthrough/HudAgreesWithSave.h"
#include "Classes/playthrough/RunningGameFixture.h"
#include "app/CCGMainMenu.h"
#include "app/KVEMenuBox.h"
#include "app/KVMenuManageGames.h"
#include "services/KVMenuScreens.h"
#include "status/KVStatusGameOver.h"
#include "support/SGFileFault.h"
#include "support/SGOwnRows.h"
#include "support/SGReleaseRefusal.h"
#include "crewcombat/CombatCrewStep.h"
#include "base/SGRandom.h"
#include "combat/KVCombatCharacterSprite.h"
#include "combatreso/KVCombatResoBase.h"
#include "combatreso/KVCombatResolutionDefeat.h"
#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "crewcombat/KVCombatCrew.h"
#include "crewcombat/KVCombatCrewSelect.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "orbit/KVWorldOrbit.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "shipcombat/CombatShipStep.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAnimationData.h"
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
            const sg::SGObject& child = *children->objectAtIndex(i);
            names += std::string(typeid(child).name()) + " ";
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

    // The names in the talent grid of the member whose turn it is, for a
    // failure's message.
    static std::string gridNames(KVCombatCrew* combat)
    {
        std::string names = combat->getActiveFigure() != nullptr
                                ? combat->getActiveFigure()->getCharacterModel()->getDisplayName() + ":"
                                : std::string("nobody:");
        sg::SGArray* talents = combat->getGridTalents();
        for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
            auto* talent = static_cast<KVETalentModel*>(talents->objectAtIndex(i));
            names += " " + talent->getTalentName() + " (" + talent->getSkillType() + ")";
        }
        return names;
    }

    // The crew fight played to its end: on each member's turn its weapon
    // attack is pressed in the drawn talent grid and the first foe that lights
    // up is pressed. Gives the number of attacks ordered so.
    int playCrewFight(KVCombatCrew* combat)
    {
        combat->retain();
        int attacks = 0;
        for (int turn = 0; turn < 80 && combat->isRunning(); ++turn) {
            // A foe quick enough to act many times in a row may hold the
            // floor for a long while.
            for (int i = 0; i < 3000 && combat->isRunning() && !combat->isAwaitingOrder(); ++i) {
                tick(0.1f);
            }
            if (!combat->isRunning()) {
                break;
            }
            const int attack = weaponAttackIndex(combat);
            EXPECT_GE(attack, 0) << "the grid lists the member's weapon attack, turn " << turn << ": "
                                 << gridNames(combat);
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

    // The ship fight's row, its range and turn as the save holds them.
    int rowColumn(int row, const char* column)
    {
        return sql(std::string("SELECT ") + column + " FROM GameCombatPending WHERE _id = " + std::to_string(row) +
                   ";");
    }

    // One turn of a ship fight as a player gives it: the orders given on the
    // drawn controls, End Turn pressed, and the turn played out until the
    // orders are asked for again or the fight is decided.
    void playShipTurn(KVCombatShip* battle, const std::function<void()>& orders)
    {
        orders();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(pressDrawn(buttonOf(battle->getUiLayer()->getChildByTag(KVCombatShip::kEndTurnMenuTag)),
                               "End Turn"));
        tick(0.5f);
        for (int i = 0; i < 200 && battle->getEndNotice() == 0 && battle->isRunning() &&
                        !(battle->getUiLayer()->isVisible() && director->getTouchDispatcher()->isDispatchEvents());
             ++i) {
            tick(0.1f);
        }
    }

    // Every weapon not yet ordered pressed in the drawn grid of the weapons
    // tab; gives the number of firing orders that took.
    int orderEveryWeapon(KVCombatShip* battle)
    {
        int ordered = 0;
        EXPECT_TRUE(pressDrawn(battle->getWeaponsButton(), "Fire Weapons"));
        KVEGridView* grid = battle->getOrderGrid();
        EXPECT_NE(grid, nullptr) << "the weapons panel";
        sg::SGArray* weapons = battle->getPlayerShipSprite()->getWeapons();
        EXPECT_EQ(grid != nullptr ? grid->getItemCount() : -1, static_cast<int>(weapons->count()))
            << "the grid shows the ship's weapons";
        for (int item = 0; grid != nullptr && item < grid->getItemCount(); ++item) {
            auto* weapon = static_cast<KVEShipWeaponModel*>(weapons->objectAtIndex(static_cast<unsigned>(item)));
            if (weapon == nullptr || weapon->getOrdered()) {
                continue;
            }
            EXPECT_TRUE(sgtest::pressGridItem(grid, item, "the cell of weapon " + std::to_string(item), pressWay()));
            ordered += weapon->getOrdered() ? 1 : 0;
        }
        return ordered;
    }

    // The fight fought to its end with the guns, which bite from range 2 to
    // 4: each turn the range brought to 2 with the drawn Advance or Retreat,
    // every weapon ordered. Gives the number of firing orders that took.
    int fightWithTheGuns(KVCombatShip* battle, int row)
    {
        int ordersGiven = 0;
        for (int turn = 0; turn < 40 && battle->getEndNotice() == 0; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            playShipTurn(battle, [&] {
                const int distance = rowColumn(row, "combatRange");
                if (distance != 2) {
                    // Advance or Retreat, known by its picture.
                    ASSERT_TRUE(pressIcon(battle->getUiLayer(), distance > 2 ? "talent_movelarge_advance_normal.png"
                                                                             : "talent_movelarge_retreat_normal.png"));
                }
                ordersGiven += orderEveryWeapon(battle);
            });
            if (HasFatalFailure()) {
                break;
            }
        }
        return ordersGiven;
    }

    // The ship fight of the row, served by the map's queue and fought to its
    // end with the guns; the notice it ended with, 0 when it was not decided.
    int fightItOut(int row)
    {
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        auto* battle = shown<KVCombatShip>();
        EXPECT_NE(battle, nullptr) << "the fight opened; the running scene holds " << runningScreens();
        if (battle == nullptr) {
            return 0;
        }
        // The battle's scene leaves the director when the fight is decided.
        battle->retain();
        tick(1.0f);
        fightWithTheGuns(battle, row);
        const int endNotice = battle->getEndNotice();
        battle->autorelease();
        return endNotice;
    }

    // Ids past every crew member in the save.
    int nextMemberId()
    {
        return std::max(sql("SELECT MAX(_id) FROM Character;"), sql("SELECT MAX(_id) FROM GameCharacter;")) + 1;
    }

    // Two more hands aboard our ship, so that it has the eight a boarding
    // party needs (before the game is opened, which musters the crew).
    void eightHandsAboard()
    {
        for (int hand = kCrew + 1; hand <= 8; ++hand) {
            addCrewMember(nextMemberId(), ship, 2, "Hand " + std::to_string(hand));
        }
    }

    // Hands on duty aboard the enemy up to the crew it needs to man a defence.
    void enemyCrewUpTo(int enemyCrew)
    {
        const std::string enemy = std::to_string(lastEnemy);
        const int aboard = sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + enemy + ";");
        for (int n = aboard; n < enemyCrew; ++n) {
            addCrewMember(nextMemberId(), lastEnemy, 3, "Deckhand " + std::to_string(n), 2);
        }
    }

    // A crew fight the router brought up, fought as a player fights it: the
    // team chosen, every turn an attack ordered on the drawn grid, the result
    // told and left.
    // The crew fight from the team's choice to its result, which `onResult`
    // may read before it is left.
    void fightOnFoot(const std::function<void(KVCombatResoBase*)>& onResult = nullptr)
    {
        auto* select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
        ASSERT_NE(select, nullptr) << "the fight asks for the team; the running scene holds " << runningScreens();
        chooseTeamAndFight(select);
        ASSERT_FALSE(HasFatalFailure());
        auto* combat = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
        ASSERT_NE(combat, nullptr) << "the crew fight; the running scene holds " << runningScreens();
        EXPECT_GT(playCrewFight(combat), 0) << "the crew attacked on orders pressed in the grid";
        ASSERT_FALSE(HasFatalFailure());
        KVCombatResoBase* result = crewResult();
        ASSERT_NE(result, nullptr) << "the fight's result; the running scene holds " << runningScreens();
        if (onResult) {
            onResult(result);
            ASSERT_FALSE(HasFatalFailure());
        }
        leaveResult(result);
    }

    // What a crew victory tells of the fight: the summary drawn over the
    // orders, the experience row, and each fighter's gain on the Crew Report
    // (its tab pressed where it is drawn, then the orders' tab again), shown
    // on the report's page whether or not scrolled into view.
    struct VictoryTold {
        std::string summary;
        std::string experience;
        std::vector<std::string> gains;
    };
    VictoryTold victoryTold(KVCombatResolutionVictoryCrew* result)
    {
        VictoryTold told;
        auto* summary = dynamic_cast<sg::SGLabelBMFont*>(findNode(
            result, [](sg::SGNode* node) { return node->getTag() == KVCombatResolutionVictoryCrew::kSummaryTag; }));
        EXPECT_TRUE(drawn(summary)) << "the victory's summary is shown";
        told.summary = summary != nullptr ? summary->getString() : "";
        sg::SGArray* rows = result->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getTitle() == "Crew Experience") {
                told.experience = row->getBody();
            }
        }
        sg::SGNode* report = result->getTabMenu() != nullptr ? result->getTabMenu()->getChildByTag(2) : nullptr;
        EXPECT_TRUE(pressDrawn(report, "the Crew Report tab"));
        tick(0.5f);
        findNode(result, [&told](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            bool shown = label != nullptr && label->isRunning() && label->getString() != nullptr;
            for (sg::SGNode* up = label; shown && up != nullptr; up = up->getParent()) {
                shown = up->isVisible();
            }
            if (shown && std::string(label->getString()).rfind("Gained +", 0) == 0) {
                told.gains.emplace_back(label->getString());
            }
            return false;
        });
        EXPECT_TRUE(pressDrawn(result->getTabMenu()->getChildByTag(1), "the Give Orders tab"));
        tick(0.5f);
        return told;
    }

    // The range the shown range finder's needle turns to, 0 when it shows
    // none.
    static int rangeShown(KVCombatShip* battle)
    {
        auto* finder = dynamic_cast<spine::SkeletonAnimation*>(battle->getChildByTag(KVCombatShip::kRangeFinderTag));
        bool shown = finder != nullptr && finder->isRunning();
        for (sg::SGNode* node = finder; shown && node != nullptr; node = node->getParent()) {
            shown = node->isVisible();
        }
        if (!shown || finder->getCurrent(0) == nullptr ||
            finder->getCurrent(0)->animation == nullptr) {
            return 0;
        }
        const std::string& name = finder->getCurrent(0)->animation->name();
        return name.size() == 2 && name[0] == 'R' ? name[1] - '0' : 0;
    }

    // A drawn node: it and every node above it shown, and it not faded out.
    static bool drawn(sg::SGNode* node)
    {
        sgtest::DrawnControl control;
        return node != nullptr && node->isRunning() && sgtest::findDrawn(node, "the node", &control);
    }

    // Our hands as new Soldiers with the first two talents a new game hands
    // a Soldier, which want a rifle: each is armed with one and can use the
    // attack the rifle brings.
    void soldiersAboard()
    {
        exec("UPDATE GameCharacter SET jobType = 5 WHERE crewTypeId <> 1;");
        exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) SELECT gameCharacterId, 5, 1, 0 "
             "FROM GameCharacter WHERE crewTypeId <> 1;");
        for (const char* talent : {"217", "219"}) {
            exec(std::string("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, "
                             "ext1, ext2, ext3) SELECT gameCharacterId, ") +
                 talent + ", 1, -100, 0, 0, 0 FROM GameCharacter WHERE crewTypeId <> 1;");
        }
    }

    // The save refuses the mark that a fight's result is settled, the last
    // write of every result screen's settling.
    void refuseTheResult()
    {
        exec("CREATE TEMP TRIGGER refuse_result BEFORE INSERT ON GameState WHEN NEW.stateType = " +
             std::to_string(gamedb::kCombatResultAppliedState) + " BEGIN SELECT RAISE(ABORT, 'the disk is full'); "
             "END;");
    }

    // A fight ended with its result refused by the save: the game is made
    // again from the save and tells why in a box over the map, and the game
    // is as the save holds it, the fight's row kept with its outcome and
    // nothing of the result written or shown. Once the save takes writes,
    // the box's Continue lets the map route the fight again: the result is
    // settled, once, and its way out leads back to the map.
    void expectTheRefusedResultSettledAgain(int row, int outcome)
    {
        KVRegionMapScene* before = map;
        for (int i = 0; i < 60 && mapInPlay() == before; ++i) {
            tick(0.1f);
        }
        ASSERT_NE(map, before) << "the game was made again; the running scene holds " << runningScreens();
        ASSERT_EQ(findNode(director->getRunningScene(), is<KVCombatResoBase>), nullptr)
            << "no result screen stands on a refused result; the running scene holds " << runningScreens();
        EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "the disk is full")
            << "the refusal and the save's reason are told";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(row) + ";"), 1)
            << "the fight's row is kept";
        EXPECT_EQ(rowColumn(row, "combatState"), outcome) << "with its outcome";
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = " +
                      std::to_string(gamedb::kCombatResultAppliedState) + ";"),
                  0);
        // What the map holds of the crew (the result pays experience first)
        // and of the purse, and the HUD's credits.
        int crew = 0;
        SGDICT_FOREACH(map->getShipFigure()->getCrewMembers(), element)
        {
            if (auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
                ++crew;
                EXPECT_EQ(member->getExperience(), sql("SELECT experience FROM Character WHERE _id = " +
                                                       std::to_string(member->getGameCharacterId()) + ";"))
                    << member->getDisplayName();
            }
        }
        EXPECT_EQ(crew, sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " +
                            std::to_string(map->getShipFigure()->getGameShip()->getId()) + ";"));
        const int money = sql("SELECT money FROM GameData;");
        EXPECT_EQ(map->getGameData()->getMoney(), money);
        EXPECT_EQ(hudsave::text(map->getMapHud()->getHudBar()->getContainer()->getChildByTag(
                      KVRegionMapHudEverywhere::kCreditsTag)),
                  formatMoney(money));

        exec("DROP TRIGGER refuse_result;");
        ASSERT_TRUE(closeUndoneBox()) << "the box leads on; the running scene holds " << runningScreens();
        // The map routes the fight as a load does: its banner, then the
        // router, which serves the fight's row (a crew fight won in memory
        // alone finds no foe left and is won at once) and its result.
        sg::SGNode* shownResult = nullptr;
        for (int i = 0; i < 150 && shownResult == nullptr; ++i) {
            tick(0.1f);
            shownResult = findNode(director->getRunningScene(), is<KVCombatResoBase>);
        }
        auto* result = static_cast<KVCombatResoBase*>(shownResult);
        ASSERT_NE(result, nullptr) << "the result is settled again; the running scene holds " << runningScreens();
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = " +
                      std::to_string(gamedb::kCombatResultAppliedState) + " AND stateStatus = " +
                      std::to_string(row) + ";"),
                  1)
            << "settled once";
        leaveResult(result);
        ASSERT_FALSE(HasFatalFailure());
        expectBackOnTheMapWithTheFightOver();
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
    const int ordersGiven = fightWithTheGuns(battle, row);
    ASSERT_FALSE(HasFatalFailure());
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

// A ship fight won, its win block due: a block whose every test counts
// score 121. The fight's end tests the block, as its codes turn the
// victory, and keeps the answer with the fight; the victory screen and the
// player that plays the block over it take that answer, so that the victory
// counts one test of its block.
TEST_F(FightsPlayedTest, AWonFightTestsItsWinBlockOnce)
{
    addCountingBlock();
    ASSERT_NE(openGame(), nullptr);
    const int row = pend(1, 0);
    exec("UPDATE GameCombatPending SET winBlockId = " + std::to_string(kCountingBlock) + " WHERE _id = " +
         std::to_string(row) + ";");
    // A hull that the first hit breaks.
    exec("UPDATE GameShip SET hull = 1 WHERE _id = " + std::to_string(lastEnemy) + ";");
    const int endNotice = fightItOut(row);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(endNotice, VICTORY_NOTICE) << "the fight was won";
    EXPECT_EQ(countedBlockTests(), 1) << "the fight's end tested its win block";

    auto* victory = static_cast<KVCombatResoBase*>(shownNode(is<KVCombatResolutionVictory>));
    ASSERT_NE(victory, nullptr) << "the victory; the running scene holds " << runningScreens();
    EXPECT_EQ(pageThroughBlocks(6.0f), 1) << "the win block plays over the victory";
    EXPECT_TRUE(countingBlockPlayed());
    EXPECT_EQ(countedBlockTests(), 1) << "one victory, one test of its block";
    leaveResult(victory);
    ASSERT_FALSE(HasFatalFailure());
    expectBackOnTheMapWithTheFightOver();
}

// Our own boarding, as a player makes it: the range closed to 1 with the
// drawn Advance, "Board Enemy Ship" pressed where it is drawn, the team
// chosen and the crew fight fought on the drawn talent grid to its result;
// leaving the result brings the ship fight back where it stood, a turn on,
// and the guns then decide it.
TEST_F(FightsPlayedTest, OurBoardingIsOrderedAndFoughtFromTheShipFight)
{
    eightHandsAboard();
    const std::string ourShip = "Wayfarer";
    exec("UPDATE GameShip SET displayName = '" + ourShip + "' WHERE _id = " + std::to_string(ship) + ";");
    ASSERT_NE(openGame(), nullptr);
    const int row = pend(1, 0);
    enemyCrewUpTo(10);
    // As a fight the turn starts: not yet begun, the enemy's crew rested.
    exec("UPDATE GameCombatPending SET combatTurn = 0;");
    exec("UPDATE GameShip SET displayName = 'Pilgrim' WHERE _id = " + std::to_string(lastEnemy) + ";");
    // A hull that outlasts the turns of closing in under fire.
    exec("UPDATE GameShip SET hull = 4000, hullMax = 4000 WHERE _id = " + std::to_string(ship) + ";");
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    auto* battle = shown<KVCombatShip>();
    ASSERT_NE(battle, nullptr) << "the fight opened; the running scene holds " << runningScreens();
    battle->retain();
    tick(1.0f);
    ASSERT_EQ(battle->getEndNotice(), 0);

    // Closing in, holding fire; the range finder shows each turn's range.
    int turns = 0;
    for (; turns < 40 && rowColumn(row, "combatRange") > 1 && battle->getEndNotice() == 0; ++turns) {
        SCOPED_TRACE("closing, turn " + std::to_string(turns));
        EXPECT_EQ(rangeShown(battle), rowColumn(row, "combatRange"));
        playShipTurn(battle, [&] {
            ASSERT_TRUE(pressIcon(battle->getUiLayer(), "talent_movelarge_advance_normal.png"));
        });
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(rowColumn(row, "combatRange"), 1) << "Advance closed the range in " << turns << " turns";
    ASSERT_EQ(battle->getEndNotice(), 0);
    EXPECT_EQ(rangeShown(battle), 1) << "the range finder shows the boarding range";

    // At range 1 the close button is the boarding order.
    EXPECT_FALSE(pressIcon(battle->getUiLayer(), "talent_movelarge_advance_normal.png")) << "no Advance at range 1";
    KVCombatCrewSelect* select = nullptr;
    for (int tries = 0; tries < 12 && select == nullptr; ++tries) {
        SCOPED_TRACE("boarding, try " + std::to_string(tries));
        const int points = battle->getPlayerShipSprite()->getActionPointsLeft();
        playShipTurn(battle, [&] {
            ASSERT_TRUE(pressIcon(battle->getUiLayer(), "talent_movelarge_boarding_normal.png"));
            EXPECT_EQ(battle->getPlayerShipSprite()->combatTurn().orders.boardingAttempted, 1);
            EXPECT_EQ(battle->getPlayerShipSprite()->getActionPointsLeft(),
                      points - battle->getPlayerShipSprite()->getEngine()->getMoveCost())
                << "the boarding order costs the engine's move";
        });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(battle->getEndNotice(), 0) << "the enemy's crew mans its stations";
        select = static_cast<KVCombatCrewSelect*>(findNode(director->getRunningScene(), is<KVCombatCrewSelect>));
        if (select == nullptr && !battle->isRunning()) {
            select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
        }
    }
    ASSERT_NE(select, nullptr) << "a boarding that held asks for the team; the running scene holds "
                               << runningScreens();
    battle->release();
    battle = nullptr;
    tick(1.0f);
    const int crewFight = sql("SELECT MAX(_id) FROM GameCombatPending;");
    EXPECT_NE(crewFight, row);
    EXPECT_EQ(rowColumn(crewFight, "combatType"), 2);
    EXPECT_EQ(rowColumn(crewFight, "combatShipId"), lastEnemy) << "the fight is aboard the enemy";
    const int shipTurn = rowColumn(row, "combatTurn");
    const std::string enemyCrew = "SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(lastEnemy) + ";";
    const int crewBefore = sql(enemyCrew);

    // The victory tells of the boarding and the squad still standing.
    fightOnFoot([&](KVCombatResoBase* result) {
        ASSERT_TRUE(is<KVCombatResolutionVictoryCrew>(result)) << "the boarding party won";
        ASSERT_LT(sql(enemyCrew), crewBefore) << "the slain defenders are gone from the enemy's crew";
        auto* summary = dynamic_cast<sg::SGLabelBMFont*>(
            findNode(result, [](sg::SGNode* node) { return node->getTag() == KVCombatResolutionVictoryCrew::kSummaryTag; }));
        ASSERT_TRUE(drawn(summary)) << "the victory's summary is shown";
        const std::string text = summary->getString();
        EXPECT_EQ(text.rfind("Our combat crew launched a devastating boarding assault", 0), 0u) << text;
        EXPECT_NE(text.find(" still standing."), std::string::npos) << text;
        EXPECT_EQ(text.find("crew left aboard"), std::string::npos) << text;
        // It stands in its box above the orders, clear of their list.
        auto* orders = dynamic_cast<sg::extension::SGTableView*>(findNode(result, is<sg::extension::SGTableView>));
        ASSERT_NE(orders, nullptr);
        const float listTop = orders->convertToWorldSpace(sg::SGPoint(0, orders->getViewSize().height)).y;
        const float summaryFoot = summary->convertToWorldSpace(sg::SGPoint(0, 0)).y;
        EXPECT_GE(summaryFoot, listTop) << "the summary runs into the orders' list";
    });
    ASSERT_FALSE(HasFatalFailure());

    // The ship fight comes back where the boarding left it.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(crewFight) + ";"), 0);
    auto* again = static_cast<KVCombatShip*>(
        shownNode([](sg::SGNode* node) { return is<KVCombatShip>(node); }));
    ASSERT_NE(again, nullptr) << "the ship fight again; the running scene holds " << runningScreens();
    again->retain();
    tick(1.0f);
    EXPECT_EQ(rowColumn(row, "combatTurn"), shipTurn);
    EXPECT_EQ(rowColumn(row, "combatRange"), 1);
    sgtest::DrawnControl boardAgain;
    EXPECT_TRUE(sgtest::findDrawnIcon(again->getUiLayer(), "talent_movelarge_boarding_normal.png", &boardAgain))
        << "the boarding order is offered again at range 1";
    EXPECT_TRUE(std::none_of(map->combatLog.begin(), map->combatLog.end(), [](const std::string& line) {
        return line.find("boarding party is back") != std::string::npos;
    })) << "the boarding's victory writes nothing into the ship fight's log";
    // What the log tells from here on: the shots of each side.
    map->combatLog.clear();
    EXPECT_GT(fightWithTheGuns(again, row), 0) << "our guns were ordered after the boarding";
    ASSERT_FALSE(HasFatalFailure());
    const auto shotsBy = [this](const std::string& shooter) {
        return std::count_if(map->combatLog.begin(), map->combatLog.end(), [&shooter](const std::string& line) {
            return line.rfind("* " + shooter + " fired ", 0) == 0;
        });
    };
    EXPECT_GT(shotsBy(ourShip), 0) << "our ship fired after the boarding";
    EXPECT_GT(shotsBy("Pilgrim"), 0) << "the boarded ship fired back";
    const int endNotice = again->getEndNotice();
    again->autorelease();
    ASSERT_NE(endNotice, 0) << "the guns decided the fight";
    auto* shipResult = static_cast<KVCombatResoBase*>(shownNode(is<KVCombatResolutionBaseShip>));
    ASSERT_NE(shipResult, nullptr) << "the fight's result; the running scene holds " << runningScreens();
    leaveResult(shipResult);
    ASSERT_FALSE(HasFatalFailure());
    expectBackOnTheMapWithTheFightOver();
}

// A boarding by four of the enemy: the team pressed on its selection, every
// crew turn an attack chosen in the drawn talent grid and a lit foe pressed,
// the result told, and its way out back to the map with the fight gone.
TEST_F(FightsPlayedTest, ABoardingIsFoughtThroughTheDrawnTalentGrid)
{
    // Our hands are new Soldiers with the first two talents a new game hands
    // a Soldier, which want a rifle: each is armed with one and can use the
    // attack the rifle brings (pressed below for every turn of ours).
    soldiersAboard();
    ASSERT_NE(openGame(), nullptr);
    pendBoarding();
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    auto* select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
    ASSERT_NE(select, nullptr) << "the boarding asks for the team; the running scene holds " << runningScreens();
    chooseTeamAndFight(select);
    ASSERT_FALSE(HasFatalFailure());
    auto* combat = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
    ASSERT_NE(combat, nullptr) << "Fight opened the crew fight; the running scene holds " << runningScreens();
    int soldiers = 0;
    for (int slot = 0; slot < 4; ++slot) {
        auto* figure = dynamic_cast<KVCombatCharacterSprite*>(combat->getPlayerFigures()->objectForKey(slot));
        if (figure == nullptr || figure->getCharacterModel()->getJobType() != 5) {
            continue;
        }
        ++soldiers;
        KVEWeaponModel* weapon = figure->getCharacterModel()->getWeapon1();
        ASSERT_NE(weapon, nullptr) << "slot " << slot;
        EXPECT_EQ(weapon->getWeaponType(), 2) << "the Soldier in slot " << slot << " carries " << weapon->getWeaponName();
    }
    EXPECT_GT(soldiers, 0) << "Soldiers board with us";

    const int attacks = playCrewFight(combat);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(attacks, 0) << "the crew attacked on orders pressed in the grid";
    KVCombatResoBase* result = crewResult();
    ASSERT_NE(result, nullptr) << "the fight's result; the running scene holds " << runningScreens();
    leaveResult(result);
    ASSERT_FALSE(HasFatalFailure());
    expectBackOnTheMapWithTheFightOver();
}

// A ship fight fought to its end whose result the save refuses: the game is
// made again from the save and tells why, and the result is settled once
// when the save takes writes again.
TEST_F(FightsPlayedTest, AShipFightsRefusedResultIsToldAndSettledAgain)
{
    ASSERT_NE(openGame(), nullptr);
    const int row = pend(1, 0);
    refuseTheResult();
    const int endNotice = fightItOut(row);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(endNotice, 0) << "the battle was decided";
    expectTheRefusedResultSettledAgain(row, rowColumn(row, "combatState"));
}

// The same for a crew fight: a boarding fought on the drawn talent grid.
TEST_F(FightsPlayedTest, ACrewFightsRefusedResultIsToldAndSettledAgain)
{
    soldiersAboard();
    ASSERT_NE(openGame(), nullptr);
    pendBoarding();
    const int row = sql("SELECT MAX(_id) FROM GameCombatPending;");
    refuseTheResult();
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    auto* select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
    ASSERT_NE(select, nullptr) << "the boarding asks for the team; the running scene holds " << runningScreens();
    chooseTeamAndFight(select);
    ASSERT_FALSE(HasFatalFailure());
    auto* combat = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
    ASSERT_NE(combat, nullptr) << "Fight opened the crew fight; the running scene holds " << runningScreens();
    combat->retain();
    EXPECT_GT(playCrewFight(combat), 0) << "the crew attacked on orders pressed in the grid";
    const bool won = combat->getEnemyFigures()->count() == 0;
    const bool lost = combat->getPlayerFigures()->count() == 0;
    combat->release();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(won || lost) << "the fight was decided";
    // A won fight changes only its model: the row keeps the state it had,
    // and serving it again finds no foe left and wins at once.
    const int outcome = rowColumn(row, "combatState");
    ASSERT_EQ(outcome, won ? 0 : 1);
    expectTheRefusedResultSettledAgain(row, outcome);
}

// The captain falls in a boarding and fails his death save, and the save's
// commit of his death meets a full disk: the game goes back to its last
// checkpoint, where he lives. The profile never hears of the death (its
// copy of the career is written only once the save's step stands), the
// list of saved captains shows him alive, and Launch opens his game, not his
// memorial.
TEST_F(FightsPlayedTest, ACaptainsDeathTheSaveCouldNotCommitLeavesHimAliveInTheListAndAtLaunch)
{
    listAsActiveCareer();
    exec("UPDATE GameConfig SET defeatMode = 2, baseDeathChance = 0;");
    ASSERT_NE(openGame(), nullptr);
    // The career the map plays, as the program's load holds it: the game
    // goes back to its checkpoint by loading it again.
    KVECoreDataModel* career = map->getCoreDb()->readGamesWithCoreDataById(sgtest::ScreenDatabases::kSlot);
    ASSERT_EQ(career->getId(), sgtest::ScreenDatabases::kSlot);
    // Held by the map from here, as a load hands it the career.
    career->retain();
    map->setActiveGame(career);
    pendBoarding();
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    auto* select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
    ASSERT_NE(select, nullptr) << "the boarding asks for the team; the running scene holds " << runningScreens();
    chooseTeamAndFight(select);
    ASSERT_FALSE(HasFatalFailure());
    auto* combat = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
    ASSERT_NE(combat, nullptr) << "Fight opened the crew fight; the running scene holds " << runningScreens();
    KVCombatCharacterSprite* captain = nullptr;
    for (int slot = 0; slot < 4 && captain == nullptr; ++slot) {
        auto* figure = dynamic_cast<KVCombatCharacterSprite*>(combat->getPlayerFigures()->objectForKey(slot));
        if (figure != nullptr && figure->getCharacterModel()->getCrewTypeId() == 1) {
            captain = figure;
        }
    }
    ASSERT_NE(captain, nullptr) << "the captain fights";
    const std::string profileStatus =
        "SELECT status FROM CoreData WHERE _id = " + std::to_string(sgtest::ScreenDatabases::kSlot) + ";";
    ASSERT_EQ(databases().profile->getDb()->execScalar(profileStatus.c_str(), -1), 0);

    // His fall is settled as the fight settles one; the disk fills as the
    // save commits it.
    auto full = sgtest::FileFault::fullDisk("/game_" + std::to_string(sgtest::ScreenDatabases::kSlot) + ".db");
    full.arm(false);
    sgtest::ReleaseRefusal commitWatch;
    commitWatch.committing = [&full] { full.arm(true); };
    commitWatch.watch(databases().save->getDb()->handle());
    KVRegionMapScene* before = map;
    captain->getCharacterModel()->setHealth(0);
    CombatCrewStep fall;
    fall.type = STEP_CHECK_DEATHS;
    fall.target = captain;
    fall.side = -1;
    combat->serveStep(fall);
    full.arm(false);
    sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
    ASSERT_GT(full.refused(), 0) << "the commit of the death met the full disk";
    EXPECT_EQ(databases().profile->getDb()->execScalar(profileStatus.c_str(), -1), 0)
        << "the profile did not take a death the save never held";

    // The game goes on from its checkpoint, the captain alive.
    auto noticeOnMap = [this] {
        std::string text;
        findNode(map != nullptr ? map->getMapHud() : nullptr, [&text](sg::SGNode* node) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            const std::string line = label != nullptr && label->getString() != nullptr ? label->getString() : "";
            if (line.rfind("The game goes on from its last checkpoint.", 0) == 0 && label->isVisible()) {
                text = line;
            }
            return false;
        });
        return text;
    };
    for (int i = 0; i < 100 && (mapInPlay() == before || noticeOnMap().empty()); ++i) {
        tick(0.1f);
    }
    ASSERT_NE(map, before) << "the game was loaded again; the running scene holds " << runningScreens();
    EXPECT_FALSE(noticeOnMap().empty()) << "the map says the game goes on from its checkpoint";
    ASSERT_TRUE(pressIcon(map->getMapHud(), "btn_continue_normal.png"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Character WHERE _id = 1 AND status <> 5;"), 1) << "the save's captain lives";

    // The checkpoint holds the fight begun: it opens again with the captain
    // standing in it, and is fought to its end.
    auto* again = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
    ASSERT_NE(again, nullptr) << "the fight opened again; the running scene holds " << runningScreens();
    bool standing = false;
    for (int slot = 0; slot < 4; ++slot) {
        auto* figure = dynamic_cast<KVCombatCharacterSprite*>(again->getPlayerFigures()->objectForKey(slot));
        if (figure != nullptr && figure->getCharacterModel()->getCrewTypeId() == 1) {
            standing = figure->getCharacterModel()->getHealth() > 0;
        }
    }
    EXPECT_TRUE(standing) << "the captain fights again";
    playCrewFight(again);
    ASSERT_FALSE(HasFatalFailure());
    KVCombatResoBase* result = crewResult();
    ASSERT_NE(result, nullptr) << "the fight's result; the running scene holds " << runningScreens();
    leaveResult(result);
    ASSERT_FALSE(HasFatalFailure());
    expectBackOnTheMapWithTheFightOver();

    // Quit to the main menu, and on to the saved captains.
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    pressBack();
    frame();
    auto* escape = dynamic_cast<KVEMenuBox*>(map->getMapHud()->getChildByTag(KVRegionMapScene::kMenuBoxTag));
    ASSERT_NE(escape, nullptr) << "Escape opened the menu";
    ASSERT_TRUE(pressMatching(escape, "Quit to Menu", sgtest::itemWithIcon("btn_mainmenu_normal.png")));
    auto* mainMenu = static_cast<CCGMainMenu*>(shownNode(is<CCGMainMenu>));
    ASSERT_NE(mainMenu, nullptr) << "the game quit to the main menu";
    tick(0.5f);
    EXPECT_EQ(databases().profile->getDb()->execScalar(profileStatus.c_str(), -1), 0)
        << "the quit's checkpoint lists the career as the save holds it";
    ASSERT_TRUE(pressMatching(mainMenu->getEntryMenu(), "Load Captain",
                              sgtest::itemWithIcon("btn_loadgame_normal.png")));
    auto* captains = static_cast<KVMenuManageGames*>(shownNode(is<KVMenuManageGames>));
    ASSERT_NE(captains, nullptr) << "Load Captain opened the saved captains";
    tick(0.5f);
    ASSERT_EQ(captains->getSelectedIndex(), 0);
    ASSERT_FALSE(captains->detailLines().empty());
    EXPECT_EQ(captains->detailLines()[0].rfind("Last played at ", 0), 0u)
        << "the list shows the captain alive: " << captains->detailLines()[0];

    // Launch opens his game, not his memorial.
    ASSERT_TRUE(pressDrawn(captains->getLaunchButton(), "Launch"));
    KVRegionMapScene* launched = nullptr;
    for (int i = 0; i < 100 && launched == nullptr; ++i) {
        tick(0.1f);
        launched = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        if (launched != nullptr &&
            (launched->getParent() == nullptr || director->getRunningScene() != launched->getParent())) {
            launched = nullptr;
        }
    }
    EXPECT_EQ(findNode(director->getRunningScene(), is<KVStatusGameOver>), nullptr) << "no memorial opened";
    ASSERT_NE(launched, nullptr) << "Launch opened the game; the running scene holds " << runningScreens();
    mapInPlay();
}

// A ship defeat that executes a permadeath captain settles his death in the
// defeat's own step; the save commits it only at Depart. What the profile
// keeps of it (the career ended, the execution counted) waits for that
// commit: the program ended on the defeat's screen leaves the profile and
// the saved captains with the captain alive, as the save on disk holds him,
// and Depart lists him dead.
TEST_F(FightsPlayedTest, AShipDefeatsCareerEndReachesTheProfileOnlyOnceTheSaveCommitsIt)
{
    const std::string slot = std::to_string(sgtest::ScreenDatabases::kSlot);
    const auto profileHolds = [this, &slot](const char* column) {
        return databases().profile->getDb()->execScalar(
            (std::string("SELECT ") + column + " FROM CoreData JOIN Games USING (_id) WHERE _id = " + slot + ";")
                .c_str(),
            -1);
    };
    const struct {
        const char* name;
        bool departs;
        int status;
        const char* listed;
    } ways[] = {
        {"the program ends on the defeat's screen", false, 0, "Last played at "},
        {"Depart", true, 1, "Died at "},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        listAsActiveCareer();
        exec("UPDATE GameConfig SET defeatMode = 2; DELETE FROM GameCombatPending;");
        ASSERT_NE(openGame(), nullptr);
        // The executed captain's defeat, waiting for the router, with the game
        // as its last checkpoint left it on disk.
        const int fight = pend(1, 1);
        exec("UPDATE GameCombatPending SET resTypeId = 4 WHERE _id = " + std::to_string(fight) + ";");
        map->commitSaveTransaction();
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        auto* defeat = static_cast<KVCombatResolutionDefeat*>(shownNode(is<KVCombatResolutionDefeat>));
        ASSERT_NE(defeat, nullptr) << "the router opened the defeat; the running scene holds " << runningScreens();
        tick(1.0f);
        ASSERT_TRUE(defeat->isGameOver());
        ASSERT_EQ(sql("SELECT status FROM Character WHERE _id = 1;"), 5) << "the defeat's step holds the death";
        EXPECT_EQ(profileHolds("status"), 0) << "not before the save commits the death";
        EXPECT_EQ(profileHolds("rUsed"), 0) << "nor the execution";

        if (way.departs) {
            leaveResult(defeat);
            ASSERT_FALSE(HasFatalFailure());
        } else {
            // Killed there: the play since the checkpoint is lost with the
            // save's open transaction.
            leaveEverything();
            databases().save->getDb()->execDML("rollback transaction");
            databases().save->getDb()->execDML("begin transaction");
        }
        EXPECT_EQ(profileHolds("status"), way.status) << "the profile's career";
        EXPECT_EQ(profileHolds("rUsed"), way.status) << "the profile's count of executions";

        leaveEverything();
        auto* captains = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
        ASSERT_NE(captains, nullptr) << "Load Captain lists the saved captains";
        scene->addChild(captains, 99);
        tick(0.5f);
        ASSERT_EQ(captains->getSelectedIndex(), 0);
        ASSERT_FALSE(captains->detailLines().empty());
        EXPECT_EQ(captains->detailLines()[0].rfind(way.listed, 0), 0u) << captains->detailLines()[0];
        leaveEverything();
    }
}

// A boarding won on the drawn talent grid, its victory shown, and the
// program ended there: loaded again, the game serves the fight's row again
// and its victory tells what the first one told, the squad still standing
// counted from the save's fighters and the experience they were given.
TEST_F(FightsPlayedTest, ACrewVictoryShownAgainAfterALoadTellsTheSameSquadAndExperience)
{
    soldiersAboard();
    listAsActiveCareer();
    ASSERT_NE(openGame(), nullptr);
    pendBoarding();
    const int row = sql("SELECT MAX(_id) FROM GameCombatPending;");
    map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    auto* select = static_cast<KVCombatCrewSelect*>(shownNode(is<KVCombatCrewSelect>));
    ASSERT_NE(select, nullptr) << "the boarding asks for the team; the running scene holds " << runningScreens();
    chooseTeamAndFight(select);
    ASSERT_FALSE(HasFatalFailure());
    auto* combat = static_cast<KVCombatCrew*>(shownNode(is<KVCombatCrew>));
    ASSERT_NE(combat, nullptr) << "Fight opened the crew fight; the running scene holds " << runningScreens();
    EXPECT_GT(playCrewFight(combat), 0) << "the crew attacked on orders pressed in the grid";
    ASSERT_FALSE(HasFatalFailure());
    auto* first = static_cast<KVCombatResolutionVictoryCrew*>(shownNode(is<KVCombatResolutionVictoryCrew>));
    ASSERT_NE(first, nullptr) << "the boarding party won; the running scene holds " << runningScreens();
    tick(1.0f);
    const int standing = sql("SELECT COUNT(*) FROM GameCombatCharacter WHERE characterPlayerId = -1 AND "
                             "gameCombatPendingId = " + std::to_string(row) + ";");
    ASSERT_GT(standing, 0);
    const VictoryTold told = victoryTold(first);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(told.summary.find("Our squad has " + std::to_string(standing) + " still standing."), std::string::npos)
        << told.summary;
    EXPECT_FALSE(told.experience.empty()) << "the experience the fighters gained is told";
    EXPECT_EQ(told.gains.size(), static_cast<size_t>(standing)) << "one panel for each fighter standing";

    // The program ends on the victory (which commits the running game), and
    // the player loads the career again.
    KVRegionMap::commitRunningGame();
    leaveEverything();
    // The ended program's connection keeps nothing uncommitted and no lock.
    CppSQLite3DB* ended = databases().save->getDb();
    if (!ended->isAutoCommit()) {
        sgtest::ownSql(*ended, "rollback transaction");
    }
    sg::SGScene* game = KVRegionMapScene::createActiveGameScene();
    ASSERT_NE(game, nullptr) << "the career loads";
    director->replaceScene(game);
    KVCombatResolutionVictoryCrew* again = nullptr;
    for (int i = 0; i < 300 && again == nullptr; ++i) {
        tick(0.1f);
        again = static_cast<KVCombatResolutionVictoryCrew*>(
            findNode(director->getRunningScene(), is<KVCombatResolutionVictoryCrew>));
    }
    ASSERT_NE(again, nullptr) << "the loaded game shows the victory again; the running scene holds "
                              << runningScreens();
    tick(1.0f);
    EXPECT_TRUE(again->wasAlreadySettled()) << "the victory's rewards were saved before the program ended";
    const VictoryTold retold = victoryTold(again);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(retold.summary, told.summary);
    EXPECT_EQ(retold.experience, told.experience);
    EXPECT_EQ(retold.gains, told.gains);
    leaveResult(again);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is over";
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

    fightOnFoot();
    ASSERT_FALSE(HasFatalFailure());

    auto* next = static_cast<KVWorldOrbitOps*>(
        shownNode([ops](sg::SGNode* node) { return is<KVWorldOrbitOps>(node) && node != ops; }));
    ops->release();
    ASSERT_NE(next, nullptr) << "back on a card screen of the patrol; the running scene holds " << runningScreens();
    tick(0.5f);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is over";
    EXPECT_FALSE(next->isCardDrawn()) << "the hand is resolved";
    EXPECT_FALSE(drawn(buttonOf(next->getStartFightMenu()))) << "no Start Fight for a fight that is over";
    // The next hand from a seed of its own, whose drawn card leaves no fight.
    setRandomState(11);
    sg::sgSrand(11);
    ASSERT_TRUE(pressDrawn(buttonOf(next->getDrawCardMenu()), "the card screen's Draw Card"));
    tick(8.0f);
    EXPECT_TRUE(next->isCardDrawn()) << "the card screen answers";
    ASSERT_EQ(next->getPendingCombatId(), -1) << "the seed's card leaves no fight, so Back leads to the orbit";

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

// Orbital Salvage over a derelict military orbital, as a player plays it:
// Draw Card and Repeat pressed where they are drawn, on hands the game deals,
// until a drawn card puts the salvage team into a fight on foot; Start
// Fight, the fight fought on the drawn grid, its result left; the orbit is
// back, whose salvage opens a live card screen again.
TEST_F(FightsPlayedTest, ACrewFightCardTheSalvageDealsIsPlayed)
{
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 10, 1, 99999, 1);");
    exec("UPDATE GameShip SET fuel = 100, fuelMax = 100;");
    // Both generators seeded: the game's, and the engine's whose array picks
    // place the dealt cards and pick the drawn one.
    setRandomState(131);
    sg::sgSrand(131);
    ASSERT_NE(openGame(), nullptr);
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
    tick(0.5f);
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "ui_hexmenu_salvage_normal.png"));
    auto* ops = shown<KVWorldOrbitOps>();
    ASSERT_NE(ops, nullptr) << "Orbital Salvage opened its card screen";
    const std::vector<int> crewFights = {50, 92, 53, 84, 97, 85, 55, 96, 54, 66, 203, 204};
    bool dealtAFight = false;
    int fight = -1;
    for (int draw = 0; draw < 30 && fight == -1; ++draw) {
        SCOPED_TRACE("draw " + std::to_string(draw));
        ASSERT_EQ(ops->getOperationType(), 6);
        tick(0.5f);
        sg::SGArray* hand = ops->getCardHand();
        for (unsigned i = 0; hand != nullptr && i < hand->count(); ++i) {
            auto* card = dynamic_cast<KVEExplorerResultModel*>(hand->objectAtIndex(i));
            dealtAFight = dealtAFight || (card != nullptr && std::find(crewFights.begin(), crewFights.end(),
                                                                       card->getId()) != crewFights.end());
        }
        ASSERT_TRUE(pressDrawn(buttonOf(ops->getDrawCardMenu()), "Draw Card"));
        tick(8.0f);
        ASSERT_TRUE(ops->isCardDrawn());
        if (ops->getPendingCombatId() != -1) {
            fight = ops->getPendingCombatId();
            break;
        }
        ops->retain();
        ASSERT_TRUE(pressDrawn(buttonOf(ops->getRepeatMenu()), "Repeat"));
        auto* next = static_cast<KVWorldOrbitOps*>(
            shownNode([ops](sg::SGNode* node) { return is<KVWorldOrbitOps>(node) && node != ops; }));
        ops->release();
        ASSERT_NE(next, nullptr) << "Repeat dealt a new hand; the running scene holds " << runningScreens();
        ops = next;
    }
    ASSERT_NE(fight, -1) << "no drawn card put the crew into a fight";
    EXPECT_TRUE(dealtAFight) << "the hands held a crew fight card";
    ASSERT_EQ(sql("SELECT combatType FROM GameCombatPending WHERE _id = " + std::to_string(fight) + ";"), 2)
        << "a fight on foot";
    ops->retain();
    ASSERT_TRUE(pressDrawn(buttonOf(ops->getStartFightMenu()), "Start Fight"));

    // A card of two back-to-back battles leaves a second fight.
    for (int fights = 0; fights < 2 && sql("SELECT COUNT(*) FROM GameCombatPending;") > 0; ++fights) {
        SCOPED_TRACE("fight " + std::to_string(fights));
        fightOnFoot();
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fights are over";
    ops->release();
    // A salvage that a fight interrupted is not taken up again by itself:
    // the orbit is back, and the salvage is started anew from its hex menu.
    ASSERT_NE(shownNode(is<KVWorldOrbit>), nullptr) << "back in orbit; the running scene holds " << runningScreens();
    tick(1.0f);
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "ui_hexmenu_salvage_normal.png"));
    auto* next = static_cast<KVWorldOrbitOps*>(shownNode(is<KVWorldOrbitOps>));
    ASSERT_NE(next, nullptr) << "the salvage again; the running scene holds " << runningScreens();
    tick(0.5f);
    EXPECT_EQ(next->getOperationType(), 6);
    // The next hand from a seed of its own, whose drawn card leaves no fight.
    setRandomState(3);
    sg::sgSrand(3);
    ASSERT_TRUE(pressDrawn(buttonOf(next->getDrawCardMenu()), "the card screen's Draw Card"));
    tick(8.0f);
    EXPECT_TRUE(next->isCardDrawn()) << "the card screen answers";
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
