#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../app/LoopbackListener.h"
#include "CrewScreenFixture.h"
#include "crew/KVStatusTalentList.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "rules/KVRuleTables.h"
#include "services/KVAppConfig.h"
#include "sprites/SGSprite.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "ui/KVGreyDrawing.h"

namespace crewtest {
namespace {

// Talents of the shipped data the cases lean on: Soldier (job 1) offers
// Suppressing Fire (1) at rank 1, Grenade (5) at rank 2, Covering Barrage
// (3904) at rank 5 and the flight plan Interceptor Screen (3901) at rank 1;
// Engineer (job 3) offers the bomber sortie (3905) at rank 8.
constexpr int kSuppressingFire = 1;
constexpr int kGrenade = 5;
constexpr int kCoveringBarrage = 3904;
constexpr int kInterceptorScreen = 3901;
constexpr int kBomberSortie = 3905;

class CrewTalentListTest : public CrewScreenTest {
protected:
    void TearDown() override
    {
        KVAppConfig::shared() = savedConfig;
        CrewScreenTest::TearDown();
    }

    // The member's list with the given talent points in all and spent (and
    // every job point spent).
    KVStatusTalentList* openFor(const std::string& name, int points, int spent)
    {
        loadShip();
        KVEGameCharacterModel* m = member(name);
        if (m == nullptr) {
            return nullptr;
        }
        setPoints(m, points, spent);
        KVStatusTalentList* list = KVStatusTalentList::create(m, host.get());
        if (list != nullptr) {
            scene->addChild(list);
        }
        return list;
    }
    static void setPoints(KVEGameCharacterModel* m, int points, int spent)
    {
        KVECharacterLevelModel* level = KVECharacterLevelModel::create();
        level->setJob(1);
        level->setTalent(points);
        m->setLevelInfo(level);
        m->setJobLevelTotal(1);
        m->setTalentCount(spent);
    }
    static int rowOf(KVStatusTalentList* list, int talentType)
    {
        for (int i = 0; i < list->getRowCount(); ++i) {
            if (list->talentAt(i)->getTalentType() == talentType) {
                return i;
            }
        }
        return -1;
    }
    static std::vector<int> types(KVStatusTalentList* list)
    {
        std::vector<int> out;
        for (int i = 0; i < list->getRowCount(); ++i) {
            out.push_back(list->talentAt(i)->getTalentType());
        }
        return out;
    }
    int learned(int memberId, int talentType)
    {
        return scalar("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + std::to_string(memberId) +
                      " AND talentType = " + std::to_string(talentType) + ";");
    }
    // A learned talent at the level its Talent row has.
    void learn(int memberId, int talentType)
    {
        sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn, ext1, ext2, ext3) "
            "SELECT " +
            std::to_string(memberId) + ", talentType, talentLevel, 0, 0, 0, 0 FROM data.Talent WHERE talentType = " +
            std::to_string(talentType) + " LIMIT 1;");
    }
    // The overview's Show All Talents box, ticked or not.
    static bool isToggle(sg::SGNode* node)
    {
        return sgtest::itemWithIcon("btn_option_checked_normal.png")(node) ||
               sgtest::itemWithIcon("btn_option_unchecked_normal.png")(node);
    }
    ::testing::AssertionResult pressToggle(KVStatusTalentList* list)
    {
        return pressMatching(list, "Show All Talents", isToggle);
    }
    // A card pressed where the list draws it (scrolled to first): on a line
    // of its text, or, on the selected card, which shows its highlight over
    // its lines, anywhere on its picture.
    ::testing::AssertionResult pressCard(KVStatusTalentList* list, int row)
    {
        return sgtest::pressCell(
            list->getTableView(), "card " + std::to_string(row),
            [row](sg::SGNode* node) {
                if (sgtest::isRowText(node, row)) {
                    return true;
                }
                auto* cell = dynamic_cast<sg::extension::SGTableViewCell*>(node->getParent());
                return cell != nullptr && static_cast<int>(cell->getIdx()) == row &&
                       dynamic_cast<sg::SGSprite*>(node) != nullptr && node->isVisible();
            },
            pressWay());
    }
    // The Train bar pressed where the side panel shows it; where the panel
    // offers none, none is there to press.
    ::testing::AssertionResult train(KVStatusTalentList* list, bool offered)
    {
        if (offered) {
            return pressIcon(list, "btn_text_train_normal.png");
        }
        if (sgtest::findNode(list, [](sg::SGNode* n) { return sgtest::showsFrame(n, "btn_text_train_normal.png"); })) {
            return ::testing::AssertionFailure() << "a Train bar is drawn";
        }
        return ::testing::AssertionSuccess();
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    KVAppConfig savedConfig = KVAppConfig::shared();
};

// Learned talents come first and are never offered again; the show-all
// choice lists the ranks out of reach too, is kept in the save and read back
// by the next list of any member; a selected card's panel hides the toggle,
// which the overview shows again once the card is let go.
TEST_F(CrewTalentListTest, RowsFollowTheShowAllChoiceKeptInTheSave)
{
    const int cyra = ids[3];
    learn(cyra, kGrenade);
    KVStatusTalentList* list = openFor("Cyra Moon", 3, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getShowAllTalents());
    std::vector<int> rows = types(list);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), kGrenade) << "the learned talent leads";
    EXPECT_EQ(std::count(rows.begin(), rows.end(), kGrenade), 1) << "and is not offered again";
    EXPECT_NE(list->talentAt(0)->getGameCharacterId(), -1);
    const int barrage = rowOf(list, kCoveringBarrage);
    ASSERT_GE(barrage, 0) << "rank 5 is listed while all talents are shown";
    EXPECT_EQ(list->talentAt(barrage)->getGameCharacterId(), -1);
    EXPECT_EQ(list->talentAt(barrage)->getTalentUsedTurn(), -1000);
    EXPECT_FALSE(list->cardLook(barrage).learned);
    // The card of a talent not learned shows its icon through the game's one grey drawing.
    for (int row : {0, barrage}) {
        sg::SGNode* cell = list->tableCellAtIndex(list->getTableView(), static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        auto* grey = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(KVStatusTalentList::kGreyIconTag));
        sg::SGNode* icon = cell->getChildByTag(KVStatusTalentList::kIconTag);
        ASSERT_NE(grey, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(grey->isVisible(), row == barrage);
        EXPECT_EQ(icon->isVisible(), row != barrage);
        ASSERT_NE(greydrawing::program(), nullptr);
        EXPECT_EQ(grey->getShaderProgram(), greydrawing::program());
    }
    EXPECT_GE(rowOf(list, kSuppressingFire), 0);

    // With a card selected the side panel shows its talent and not the
    // option; the card pressed again lets it go and the overview comes back.
    ASSERT_TRUE(pressCard(list, barrage));
    ASSERT_EQ(list->getSelectedIndex(), barrage);
    EXPECT_EQ(sgtest::findNode(list, isToggle), nullptr) << "no toggle beside a selected card";
    ASSERT_TRUE(pressCard(list, barrage));
    ASSERT_EQ(list->getSelectedIndex(), -1);
    ASSERT_TRUE(pressToggle(list));
    EXPECT_FALSE(list->getShowAllTalents());
    EXPECT_EQ(state(KVStatusTalentList::kShowAllState), 1);
    EXPECT_EQ(rowOf(list, kCoveringBarrage), -1) << "only what can be trained now";
    EXPECT_GE(rowOf(list, kSuppressingFire), 0);
    EXPECT_EQ(list->getSideTexts().front(), "Talents") << "the side panel shows the overview";
    EXPECT_EQ(list->talentAt(list->getRowCount()), nullptr);
    EXPECT_EQ(list->talentAt(-1), nullptr);
    ASSERT_TRUE(train(list, false));
    EXPECT_EQ(learned(cyra, kCoveringBarrage), 0) << "nothing selected trains nothing";
    // The overview's option, pressed where it is drawn, turns it on again.
    ASSERT_TRUE(pressToggle(list));
    EXPECT_TRUE(list->getShowAllTalents());
    EXPECT_EQ(state(KVStatusTalentList::kShowAllState), -1);
    EXPECT_GE(rowOf(list, kCoveringBarrage), 0);
    ASSERT_TRUE(pressToggle(list));
    EXPECT_EQ(state(KVStatusTalentList::kShowAllState), 1);
    list->removeFromParentAndCleanup(true);

    KVStatusTalentList* again = openFor("Ada Kell", 1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->getShowAllTalents()) << "the choice is the saved game's";
    ASSERT_TRUE(pressToggle(again));
    EXPECT_EQ(state(KVStatusTalentList::kShowAllState), -1);
    again->removeFromParentAndCleanup(true);
}

TEST_F(CrewTalentListTest, TheTitleCountsThePointsToSpend)
{
    struct Case {
        int points, spent;
        const char* title;
    };
    const std::vector<Case> cases = {
        {3, 1, "Ada Kell's Talents (2 Pts to Spend)"},
        {2, 1, "Ada Kell's Talents (1 Pt to Spend)"},
        {1, 1, "Ada Kell's Talents"},
        {0, 2, "Ada Kell's Talents"},
    };
    for (const Case& c : cases) {
        KVStatusTalentList* list = openFor("Ada Kell", c.points, c.spent);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getTitle(), c.title);
        list->removeFromParentAndCleanup(true);
    }
}

// Every rule of training shows in the Train bar, offered only where the
// command allows it (and where a pending combat leaves the command its own
// refusal): only the allowed cases write a GameTalent row, commit and turn the
// row learned in place.
TEST_F(CrewTalentListTest, TrainingFollowsEveryRuleInTheCommand)
{
    struct Case {
        const char* what;
        const char* name;
        int memberIndex;
        int points, spent;
        int talentType;
        bool learnedBefore;
        bool combat;
        bool trains;
    };
    const std::vector<Case> cases = {
        {"a point left", "Cyra Moon", 3, 2, 1, kSuppressingFire, false, false, true},
        {"no point left", "Cyra Moon", 3, 1, 1, kSuppressingFire, false, false, false},
        {"already learned", "Cyra Moon", 3, 3, 1, kSuppressingFire, true, false, false},
        {"not offered at the rank", "Cyra Moon", 3, 2, 1, kCoveringBarrage, false, false, false},
        {"the captain and a flight plan", "Captain Vale", 0, 2, 1, kInterceptorScreen, false, false, false},
        {"an officer and a flight plan", "Cyra Moon", 3, 2, 1, kInterceptorScreen, false, false, true},
        {"a combat is pending", "Cyra Moon", 3, 2, 1, kSuppressingFire, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM GameTalent; DELETE FROM GameCombatPending; DELETE FROM GameState;");
        const int id = ids[static_cast<size_t>(c.memberIndex)];
        if (c.learnedBefore) {
            learn(id, c.talentType);
        }
        if (c.combat) {
            sql("INSERT INTO GameCombatPending (combatType) VALUES (1);");
        }
        KVStatusTalentList* list = openFor(c.name, c.points, c.spent);
        ASSERT_NE(list, nullptr);
        const int row = rowOf(list, c.talentType);
        ASSERT_GE(row, 0);
        if (list->getSelectedIndex() != row) {
            ASSERT_TRUE(pressCard(list, row));
        }
        ASSERT_EQ(list->getSelectedIndex(), row);
        // A pending combat is the command's own refusal: the bar stays.
        EXPECT_EQ(list->isTrainOffered(), c.trains || c.combat) << "the bar shows only what the command allows";
        const int before = learned(id, c.talentType);
        const int commits = host->commits;
        ASSERT_TRUE(train(list, c.trains || c.combat));
        if (c.trains) {
            EXPECT_EQ(learned(id, c.talentType), 1);
            EXPECT_EQ(list->getCharacter()->getTalentCount(), c.spent + 1);
            EXPECT_EQ(host->commits, commits + 1);
            EXPECT_NE(list->talentAt(row)->getGameCharacterId(), -1) << "learned in place";
            EXPECT_FALSE(list->isTrainOffered()) << "the panel of a learned talent offers no training";
        } else {
            EXPECT_EQ(learned(id, c.talentType), before);
            EXPECT_EQ(list->getCharacter()->getTalentCount(), c.spent);
            EXPECT_EQ(host->commits, commits);
        }
        list->removeFromParentAndCleanup(true);
    }
}

// The ship's count of members with a level-up falls once, with the last
// point of the last member's kind.
TEST_F(CrewTalentListTest, TheLevelUpCountFallsOnlyWithTheLastPoint)
{
    KVStatusTalentList* list = openFor("Cyra Moon", 3, 1);
    ASSERT_NE(list, nullptr);
    figure->setLevelReadyCount(2);
    for (auto [type, expected] : std::vector<std::pair<int, int>>{{kSuppressingFire, 2}, {kInterceptorScreen, 1}}) {
        ASSERT_TRUE(pressCard(list, rowOf(list, type)));
        ASSERT_TRUE(train(list, true));
        EXPECT_EQ(figure->getLevelReadyCount(), expected);
    }
    EXPECT_EQ(list->getTitle(), "Cyra Moon's Talents");
}

TEST_F(CrewTalentListTest, TrainingSendsOneAnalyticsHitWithTheTalentType)
{
    KVStatusTalentList* list = openFor("Cyra Moon", 2, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pressCard(list, rowOf(list, kSuppressingFire)));
    // The listener waits for the hit from here on: opening the screen on a
    // busy machine does not eat into its wait.
    apptest::LoopbackListener listener;
    KVAppConfig::shared().analyticsEndpoint = listener.address("/collect");
    KVAppConfig::shared().trackingId = "UA-1-1";
    ASSERT_TRUE(train(list, true));
    const std::string& request = listener.request();
    EXPECT_NE(request.find("dp=qv_event_crew_talent"), std::string::npos) << request;
    EXPECT_NE(request.find("&cd3=gid1&cd4=turn0"), std::string::npos) << request;
}

TEST_F(CrewTalentListTest, RetrainingCostsByDifficultyAndLevel)
{
    struct Case {
        int difficulty, level, cost;
    };
    for (const Case& c : std::vector<Case>{{6, 10, 6800}, {6, 8, 5000}, {6, 9, 6200}, {0, 1, 3000}, {9, 8, 2500}}) {
        EXPECT_EQ(talentRetrainCost(c.difficulty, c.level), c.cost) << c.difficulty << "/" << c.level;
    }
}

// A retrain charges the cost once, forgets every learned talent, commits and
// lists them again among the job talents; the money is checked again when
// the answer comes, and a box answered otherwise changes nothing.
TEST_F(CrewTalentListTest, RetrainingPaysForgetsAndCommits)
{
    const int cyra = ids[3];
    learn(cyra, kSuppressingFire);
    learn(cyra, kGrenade);
    loadShip();
    const int cost = talentRetrainCost(gameData->getDifficult(), member("Cyra Moon")->getLevel());
    struct Case {
        const char* what;
        int money;
        int box, answer;
        bool retrains;
    };
    // Landed: the overview offers the retrain.
    sgtest::ownRows([&] { db->insertGameState(KVStatusTalentList::kOrbitState, 5); });
    // The money is what the captain holds when the box is answered; the box
    // is asked with twice the cost in hand.
    const std::vector<Case> cases = {
        {"the cost in hand exactly", cost, KVStatusTalentList::kRetrainBox, 1, true},
        {"one credit short when the answer comes", cost - 1, KVStatusTalentList::kRetrainBox, 1, false},
        {"the confirmation declined", cost * 2, KVStatusTalentList::kRetrainBox, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM GameTalent;");
        learn(cyra, kSuppressingFire);
        learn(cyra, kGrenade);
        KVStatusTalentList* list = openFor("Cyra Moon", 3, 2);
        ASSERT_NE(list, nullptr);
        const int commits = host->commits;
        gameData->setMoney(cost * 2);
        ASSERT_TRUE(pressIcon(list, "btn_text_retrain_normal.png"));
        tick(0.1f);
        gameData->setMoney(c.money);
        ASSERT_TRUE(pressIcon(director->getRunningScene(), c.answer == 1 ? "btn_yes_normal.png" : "btn_no_normal.png"));
        tick(0.1f);
        if (c.retrains) {
            EXPECT_EQ(gameData->getMoney(), 0);
            EXPECT_EQ(scalar("SELECT money FROM GameData;"), 0);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + std::to_string(cyra) + ";"),
                      0);
            EXPECT_EQ(list->getCharacter()->getTalentCount(), 0);
            EXPECT_EQ(host->commits, commits + 1);
            EXPECT_EQ(list->getSelectedIndex(), -1) << "the rebuild keeps the selection";
            EXPECT_EQ(list->getSideTexts().front(), "Talents") << "the side panel shows the overview";
            const int row = rowOf(list, kSuppressingFire);
            ASSERT_GE(row, 0);
            EXPECT_EQ(list->talentAt(row)->getGameCharacterId(), -1) << "offered again";
        } else {
            EXPECT_EQ(gameData->getMoney(), c.money);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameTalent WHERE gameCharacterId = " + std::to_string(cyra) + ";"),
                      2);
            EXPECT_EQ(host->commits, commits);
        }
        list->removeFromParentAndCleanup(true);
    }
}

TEST_F(CrewTalentListTest, TheRetrainSectionNeedsALearnedTalentAndAWorld)
{
    struct Case {
        bool learnedOne;
        int world;
        bool section, bar;
    };
    for (const Case& c : std::vector<Case>{{false, 5, false, false}, {true, 5, true, true}, {true, 0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.learnedOne) + " " + std::to_string(c.world));
        sql("DELETE FROM GameState WHERE stateType = 60;");
        if (c.world > 0) {
            sgtest::ownRows([&] { db->insertGameState(KVStatusTalentList::kOrbitState, c.world); });
        }
        KVStatusTalentList* list = openFor("Ada Kell", 2, c.learnedOne ? 1 : 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(has(list->getSideTexts(), "Retrain"), c.section);
        EXPECT_EQ(list->isRetrainOffered(), c.bar);
        list->removeFromParentAndCleanup(true);
    }
}

// What a card shows follows from the talent alone: the status line's rules
// in order, the squares and the area marker.
TEST_F(CrewTalentListTest, CardsShowStatusAndRange)
{
    KVStatusTalentList* list = openFor("Cyra Moon", 1, 1);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->getRowCount(), 0);
    KVETalentModel* t = list->talentAt(0);
    t->setCombatWeapon(nullptr);
    struct Case {
        const char* what;
        int action, craft, used, cooldown;
        const char* status;  // a prefix
    };
    // The game's turn is 300.
    const std::vector<Case> cases = {
        {"on cooldown", 5, 0, 290, 20, "On Cooldown ("},
        {"ready again", 5, 0, 280, 20, "Ready! ("},
        {"no cooldown", 5, 0, 300, 0, "Ready! (No Cooldown)"},
        {"never learned", 5, 0, -1000, 20, "Ready! ("},
        {"a craft it does not fly", 5, 2, 0, 0, "Talent cannot be used, pilot must be assigned to a "},
        {"on init despite the craft", 29, 2, 0, 0, "One team member's On Init Talent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t->setActionType(c.action);
        t->setReqCraftType(c.craft);
        t->setTalentUsedTurn(c.used);
        t->setCooldown(c.cooldown);
        EXPECT_EQ(list->cardLook(0).status.rfind(c.status, 0), 0u) << list->cardLook(0).status;
    }
    t->setReqCraftType(0);
    t->setActionType(-1);
    t->setTargetType("ENEMY_CREW");
    t->setSkillType("SKILLS_MELEE");
    t->setTargets(2);
    t->setUseMinPos(0);
    t->setUseMaxPos(1);
    struct Area {
        int lo, hi;
        float x, scale;
    };
    for (const Area& a : std::vector<Area>{{0, 3, 75, 2}, {0, 1, 67, 1}, {2, 3, 87, 1}, {1, 2, 65, 1}}) {
        t->setMinPos(a.lo);
        t->setMaxPos(a.hi);
        const KVTalentCardLook look = list->cardLook(0);
        EXPECT_TRUE(look.areaVisible);
        EXPECT_FLOAT_EQ(look.areaX, a.x);
        EXPECT_FLOAT_EQ(look.areaScale, a.scale);
    }
    t->setMinPos(0);
    t->setMaxPos(1);
    KVTalentCardLook look = list->cardLook(0);
    EXPECT_TRUE(look.crewSquaresVisible);
    EXPECT_FALSE(look.shipSquaresVisible);
    // Own line, left to right: positions 3, 2, 1, 0; targets 0, 1, 2, 3.
    EXPECT_EQ(look.crewSquares[0], "ui_combat_rangefinder_gray.png");
    EXPECT_EQ(look.crewSquares[3], "ui_combat_rangefinder_blue.png");
    EXPECT_EQ(look.crewSquares[4], "ui_combat_rangefinder_red.png");
    EXPECT_EQ(look.crewSquares[7], "ui_combat_rangefinder_gray.png");
    t->setTargetType("FRIEND_CREW");
    look = list->cardLook(0);
    EXPECT_EQ(look.crewSquares[7], "ui_combat_rangefinder_green.png") << "a friendly span counts from the gap";
    EXPECT_EQ(look.crewSquares[4], "ui_combat_rangefinder_gray.png");
    t->setTargetType("TARGET_SELF");
    EXPECT_FALSE(list->cardLook(0).targetSquaresVisible);
    t->setActionType(113);
    t->setUseMinPos(2);
    t->setUseMaxPos(3);
    look = list->cardLook(0);
    EXPECT_TRUE(look.shipSquaresVisible);
    EXPECT_FALSE(look.crewSquaresVisible);
    EXPECT_FALSE(look.badgeVisible);
    // Ranges 5 to 1 from the left.
    EXPECT_EQ(look.shipSquares[0], "ui_combat_rangefinder_ship_gray.png");
    EXPECT_EQ(look.shipSquares[2], "ui_combat_rangefinder_ship_blue.png");
    EXPECT_EQ(look.shipSquares[3], "ui_combat_rangefinder_ship_blue.png");
    EXPECT_TRUE(look.trigger.empty());
}

// The side panel of a selected talent: how many know it, and the rules of
// its kind; the bomber sortie also names its craft.
TEST_F(CrewTalentListTest, TheSidePanelDescribesTheSelectedTalent)
{
    learn(ids[1], kSuppressingFire);
    KVStatusTalentList* list = openFor("Ada Kell", 2, 1);
    ASSERT_NE(list, nullptr);
    const int sortie = rowOf(list, kBomberSortie);
    ASSERT_GE(sortie, 0);
    ASSERT_TRUE(pressCard(list, sortie));
    EXPECT_EQ(list->getSideTexts().front(), "Bomber Sortie");
    EXPECT_TRUE(has(list->getSideTexts(), "This Talent is not available for training, as it requires rank 8 " +
                                              data->readJobConfigName(3, false) + "."));
    EXPECT_TRUE(has(list->getSideTexts(), "No members of the crew know this exact Talent."));
    EXPECT_TRUE(has(list->getSideTexts(),
                    "This Ship Combat Wing Talent can only be used if its owner is piloting a currently launched "
                    "craft. This Talent requires the crew to be piloting a Bomber."));
    ASSERT_TRUE(pressCard(list, sortie));
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getSideTexts().front(), "Talents");
    list->removeFromParentAndCleanup(true);

    KVStatusTalentList* other = openFor("Cyra Moon", 2, 0);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(pressCard(other, rowOf(other, kSuppressingFire)));
    EXPECT_TRUE(has(other->getSideTexts(), "1 member of the crew knows this exact Talent."));
    EXPECT_TRUE(other->isTrainOffered());
}

// A talent whose effect on its target is a counter-attack tells which
// talent the counter uses; its rows are read as any effect row, not summed.
TEST_F(CrewTalentListTest, ACounterEffectOnTheTargetIsTold)
{
    const std::string line = "When counter-attacking, this Talent will use the Swordsman's Talent Balanced Blade if "
                             "it is trained. If not, Slash is used.";
    for (int stealth : {0, 1}) {
        SCOPED_TRACE(stealth);
        sql("UPDATE data.Effect SET stealthBonus = " + std::to_string(stealth) +
            " WHERE _id = (SELECT targetEffect FROM data.Talent WHERE talentType = " +
            std::to_string(kSuppressingFire) + ");");
        KVStatusTalentList* list = openFor("Cyra Moon", 2, 0);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(pressCard(list, rowOf(list, kSuppressingFire)));
        EXPECT_EQ(has(list->getSideTexts(), line), stealth == 1);
        list->removeFromParentAndCleanup(true);
    }
}

// The player opens the sheet, its Crew Talents tab, touches a card and
// presses Train.
TEST_F(CrewTalentListTest, ThePlayerTrainsATalentFromTheSheet)
{
    loadShip();
    sql("DELETE FROM GameState;");
    sgtest::ownRows([&] { db->insertGameState(KVStatusCrewList::kSortStateType, 2); });
    KVStatusCrewList* manifest = openManifest();
    ASSERT_NE(manifest, nullptr);
    const std::vector<std::string> names = shownNames(manifest);
    const auto at = std::find(names.begin(), names.end(), "Cyra Moon");
    ASSERT_NE(at, names.end());
    ASSERT_TRUE(pressCellCaption(manifest->getGridView(), *at));
    tick(0.5f);
    KVStatusCrewDetail* sheet = running<KVStatusCrewDetail>();
    ASSERT_NE(sheet, nullptr);
    setPoints(sheet->getCharacter(), 2, 1);
    ASSERT_NE(sheet->getTalentsButton(), nullptr);
    clickNode(sheet->getTalentsButton());
    tick(0.2f);
    KVStatusTalentList* list = nullptr;
    for (unsigned i = 0; sheet->getChildren() != nullptr && i < sheet->getChildren()->count(); ++i) {
        list = list != nullptr ? list : dynamic_cast<KVStatusTalentList*>(sheet->getChildren()->objectAtIndex(i));
    }
    ASSERT_NE(list, nullptr) << "the Crew Talents tab opens the list on the sheet";
    EXPECT_EQ(sheet->getPanelMode(), 4);
    sg::extension::SGTableViewCell* card = list->getTableView()->cellAtIndex(0);
    ASSERT_NE(card, nullptr);
    const sg::SGSize cardSize = list->cellSizeForTable(list->getTableView());
    clickAt(card->convertToWorldSpace(sg::SGPoint(cardSize.width / 2, cardSize.height / 2)));
    tick(0.1f);
    ASSERT_EQ(list->getSelectedIndex(), 0);
    KVETalentModel* chosen = list->talentAt(0);
    const int type = chosen->getTalentType();
    const bool wasLearned = chosen->getGameCharacterId() != -1;
    ASSERT_FALSE(wasLearned);
    ASSERT_TRUE(list->isTrainOffered());
    sg::SGNode* bar = nullptr;
    std::function<void(sg::SGNode*)> find = [&](sg::SGNode* node) {
        for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i));
            if (child->getTag() == KVStatusTalentList::kTrainBarTag) {
                bar = child;
            }
            find(child);
        }
    };
    find(list->getSidePanelLayer());
    ASSERT_NE(bar, nullptr);
    sg::SGMenuItemSprite* train = nullptr;
    std::function<void(sg::SGNode*)> button = [&](sg::SGNode* node) {
        for (unsigned i = 0; node->getChildren() != nullptr && i < node->getChildren()->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(node->getChildren()->objectAtIndex(i));
            train = train != nullptr ? train : dynamic_cast<sg::SGMenuItemSprite*>(child);
            button(child);
        }
    };
    button(bar);
    ASSERT_NE(train, nullptr);
    const int commits = host->commits;
    clickNode(train);
    tick(0.1f);
    EXPECT_EQ(learned(ids[3], type), 1);
    EXPECT_EQ(host->commits, commits + 1);
    EXPECT_EQ(list->getTitle(), "Cyra Moon's Talents");
    ASSERT_TRUE(pressIcon(list, "btn_closemodal_normal.png"));
    EXPECT_EQ(sheet->getPanelMode(), 1);
}

}  // namespace
}  // namespace crewtest
