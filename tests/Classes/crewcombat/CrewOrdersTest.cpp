/*
 * Plays a four-against-four crew fight and checks how the player's choices turn into orders, how
 * attacks resolve, and what the grid, the log and the save then show. Three routes lead in: clicks
 * on grid cells and place markers, direct calls such as chooseGridItem, and hand-made
 * CombatCrewStep values given to serveStep with the roll's outcome already set. The helpers put
 * the fight into a known state first: teach fills the talents, makeActive picks the actor, and
 * drain empties both step queues so that what is found there later came from the action under
 * test. Many checks compare the model in memory with the same value read back by SQL, since the
 * two have to agree after each action. Random results are pinned by setRandomState, so a changed
 * number of draws can alter what a seed yields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CrewCombatFixture.h"
#include "director/SGDirector.h"
#include "nodes/SGScene.h"
#include "input/SGTouchDispatcher.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVEGridView.h"
#include "ui/KVELinearLayer.h"
#include "extensions/SGScale9Sprite.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressGrid.h"

namespace {

// Talents, weapons and effects of the static data the orders are played with.
constexpr int kSweepingBurst = 1510;  // heavy firearms, area, enemy slots 0-1, lays 1505
constexpr int kMarksmanShot = 1511;   // heavy firearms, one target, slots 0-3
constexpr int kShove = 1512;          // blade, pushes the target one slot back; usable from 0-1
constexpr int kHook = 1513;           // blade, pulls the target one slot forward
constexpr int kBackstab = 1514;       // needs stealth
constexpr int kXenoPurge = 1515;      // xeno enemies only
constexpr int kRiposte = 1516;        // the counter talent (type 238)
constexpr int kHoldTheLine = 1517;    // self, usable from 0-1
constexpr int kFieldTriage = 1518;    // friends, area 0-1
constexpr int kShuttleStrafe = 1519;  // shuttle pilots only
constexpr int kTaunt = 1520;          // morale attack
constexpr int kFireAndFallBack = 1522;  // lays 1501 on its user and steps back
constexpr int kCarbine = 2;
constexpr int kCutlass = 3;
constexpr int kSnubber = 5;
// The same number as kMarksmanShot, but a weapon id: it goes through weapon(), the talent through
// talent(). Both are plain ints, so the compiler does not notice a swap in the case tables.
constexpr int kLongshotRifle = 1511;
constexpr int kPaddedJacket = 1;

// Shared set-up and helpers for the order tests. Place markers are numbered by tag: 1 to 4 are the
// player's slots 0 to 3 and 5 to 8 the enemy's slots 0 to 3, so enemy slot 2 is tag 7.
class CrewOrdersTest : public CrewCombatTest {
protected:
    void SetUp() override
    {
        CrewCombatTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for again here
        // before the fight's rows are written.
        if (IsSkipped()) {
            return;
        }
        fightId = fourAgainstFour();
        // Everyone in the crew gets the same loadout, a firearm first and a blade second, so a
        // test may pick any slot as its actor. The rows are written before loadShip is called.
        for (int id : crewIds) {
            sql("UPDATE Character SET weapon1Id = " + std::to_string(kCarbine) + ", weapon2Id = " +
                std::to_string(kCutlass) + ", armorId = " + std::to_string(kPaddedJacket) + " WHERE _id = " +
                std::to_string(id) + ";");
        }
        loadShip();
    }

    KVEWeaponModel* weapon(int id) { return data->readWeapon(id); }
    // A talent as the fight first sees it: no weapon or attack effect kept yet.
    KVETalentModel* talent(int id)
    {
        KVETalentModel* model = data->readTalent(id);
        model->setCombatWeapon(nullptr);
        model->setCombatObject(nullptr);
        return model;
    }

    // Puts the fight on the screen, so that clicks reach its menus.
    void show(KVCombatCrew* combat)
    {
        // The fight gets a scene of its own on top of the stack. A test that shows several fights
        // in turn has to pop back to the root scene between them, as the refusal test does.
        sg::SGScene* stage = sg::SGScene::create();
        stage->addChild(combat);
        director->pushScene(stage);
        frame();
        frame();
    }

    // Gives the combatant exactly these crew talents (and its loadout as set).
    void teach(KVCombatCharacterSprite* figure, std::initializer_list<int> talents)
    {
        // The new list replaces the old one whole, in the order given. Tests that read the grid
        // call this first, then makeActive, and look up positions with gridIndex after that.
        sg::SGArray* list = sg::SGArray::create();
        for (int id : talents) {
            list->addObject(talent(id));
        }
        figure->getCharacterModel()->setTalents(list);
    }

    // Makes the figure the acting combatant as the next-actor step does: the
    // most initiative, the others one point.
    void makeActive(KVCombatCrew* combat, KVCombatCharacterSprite* figure)
    {
        // Stun is cleared and spirit set to 80 for everyone, so neither can keep the figure from
        // being the next actor. With 40 points against 1 there is no tie, provided the figure
        // stands in the initiative order.
        for (unsigned i = 0; i < combat->getInitiativeOrder()->count(); ++i) {
            auto* other = static_cast<KVCombatCharacterSprite*>(combat->getInitiativeOrder()->objectAtIndex(i));
            other->getCharacterModel()->setInitScore(other == figure ? 40 : 1);
            other->getCharacterModel()->getEffectTotal()->setStunned(0);
            other->getCharacterModel()->setSpirit(80);
        }
        // Steps left from opening the fight are dropped, and the next-actor step is then served
        // directly instead of being queued, so nothing else plays before it.
        drain(combat);
        CombatCrewStep next;
        next.type = STEP_NEXT_ACTOR;
        combat->serveStep(next);
        // A fatal assertion in a helper returns from the helper alone. The calling test records
        // the failure but runs on.
        ASSERT_EQ(combat->getActiveFigure(), figure);
    }

    // Throws away both queues without serving the steps, and lifts the pause. Whatever a test
    // finds queued afterwards was put there by its own action.
    static void drain(KVCombatCrew* combat)
    {
        while (!combat->getStepQueue().empty()) {
            combat->getStepQueue().pop();
        }
        while (!combat->getUrgentStepQueue().empty()) {
            combat->getUrgentStepQueue().pop();
        }
        combat->setPaused(0);
    }

    // Finds a talent's position in the grid list, or -1 if the actor does not have it. Position 0
    // belongs to the Move entry, so a talent that is present gives 1 or more.
    static int gridIndex(KVCombatCrew* combat, int talentId)
    {
        sg::SGArray* talents = combat->getGridTalents();
        for (unsigned i = 0; i < talents->count(); ++i) {
            // The crew's own talents carry their row's id; the talent type names them.
            if (static_cast<KVETalentModel*>(talents->objectAtIndex(i))->getTalentType() == talentId) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The node of grid item i as the grid shows it.
    static sg::SGNode* cellNode(KVCombatCrew* combat, int item)
    {
        // The grid is a table of rows, each holding its columns as tagged children. With 4
        // columns, item 6 is in row 6 / 4 = 1 at column 6 % 4 = 2. The result is null if the table
        // gives no such row.
        KVEGridView* grid = combat->getTalentGrid();
        const int columns = grid->getColumns();
        sg::extension::SGTableViewCell* row = grid->cellAtIndex(static_cast<unsigned>(item / columns));
        return row != nullptr ? row->getChildByTag(KVEGridView::kColumnTag + item % columns) : nullptr;
    }

    // The title of the toast on show, or an empty string if there is none. The refusal table
    // relies on this: an empty expected toast means that nothing was told.
    static std::string toastTitle(KVCombatCrew* combat)
    {
        auto* title =
            dynamic_cast<sg::SGLabelBMFont*>(combat->getOverlayLayer()->getChildByTag(KVCombatCrew::kToastTitleTag));
        return title != nullptr ? title->getString() : "";
    }

    static bool inputOn() { return sg::SGDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }

    // Lists the lit places by tag, in rising order, so the result can be compared with a plain
    // list. Only full opacity counts as lit; an unlit marker still exists and still takes clicks.
    std::vector<int> markedSelectors(KVCombatCrew* combat)
    {
        std::vector<int> marked;
        for (int tag = 1; tag <= 8; ++tag) {
            if (combat->getSelector(tag)->getOpacity() == 255) {
                marked.push_back(tag);
            }
        }
        return marked;
    }

    // A line just told: the block or miss line, which the queued dice line
    // follows.
    bool recentLine(const std::string& part)
    {
        const std::vector<std::string>& lines = host->combatRecords1;
        // Looks at the last two lines only, so an older block or miss is not mistaken for the
        // present one. The size test keeps the unsigned subtraction from wrapping: 5 lines give
        // indices 3 and 4, one line gives index 0.
        for (size_t i = lines.size() >= 2 ? lines.size() - 2 : 0; i < lines.size(); ++i) {
            if (lines[i].find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Counts over the whole log since the fight began, enemy turns included. To measure one
    // action, take the count before it and compare with the count after.
    int countLines(const std::string& part)
    {
        return static_cast<int>(std::count_if(host->combatRecords1.begin(), host->combatRecords1.end(),
                                              [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    // Lets the fight run with every foe passing until a crew member acts and
    // the queue waits for the player.
    KVCombatCharacterSprite* untilPlayerActs(KVCombatCrew* combat)
    {
        // Gives up after 400 ticks of 0.25, that is 100 seconds of fight time, and returns null,
        // so a fight that hangs fails the test instead of blocking it.
        for (int i = 0; i < 400; ++i) {
            KVCombatCharacterSprite* active = combat->getActiveFigure();
            // An empty queue alone is not enough: the fight must also be unpaused and have nothing
            // urgent waiting, or a click would land in the middle of another action. A player id
            // of -1 marks a member of the crew.
            if (combat->getPaused() == 0 && combat->getStepQueue().empty() && combat->getUrgentStepQueue().empty() &&
                active != nullptr && active->getCharacterModel()->getCharacterPlayerId() == -1) {
                return active;
            }
            tick(0.25f);
        }
        return nullptr;
    }

    // The icons of the framed text areas (a row with its frame and its icon)
    // below a node, in drawing order.
    static std::vector<std::string> framedRowIcons(sg::SGNode* node)
    {
        // The node's own row is noted before those below it, so the icons come out in the order of
        // a walk from parent to child.
        std::vector<std::string> icons;
        auto* frame = dynamic_cast<sg::extension::SGScale9Sprite*>(node->getChildByTag(100));
        auto* icon = dynamic_cast<sg::SGSprite*>(node->getChildByTag(200));
        if (frame != nullptr && icon != nullptr) {
            // The frame sprite is recognised by comparing its original size with that of the text
            // area image. A row framed with an image of another size is left out, even if its icon
            // is right.
            auto* textArea = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("textarea_bg3.png");
            // Just these two icons are looked for. A framed row with a different icon adds nothing
            // to the result.
            for (const char* name : {"icon_prop_init.png", "ui_combat_rangefinder_crew_x.png"}) {
                if (textArea != nullptr && frame->getOriginalSize().equals(textArea->getOriginalSize()) &&
                    sgtest::showsFrame(icon, name)) {
                    icons.push_back(name);
                }
            }
        }
        // A column not yet shown holds its rows waiting to be placed.
        auto* column = dynamic_cast<KVELinearLayer*>(node);
        for (sg::SGArray* below : {node->getChildren(), column != nullptr ? column->getNodes() : nullptr}) {
            // Either list may be null: a node may have no children array, and a node that is not a
            // linear layer has no waiting nodes.
            for (unsigned i = 0; below != nullptr && i < below->count(); ++i) {
                for (const std::string& found : framedRowIcons(static_cast<sg::SGNode*>(below->objectAtIndex(i)))) {
                    icons.push_back(found);
                }
            }
        }
        return icons;
    }

    void clearToast(KVCombatCrew* combat) { combat->getOverlayLayer()->removeChildByTag(KVCombatCrew::kToastTitleTag, true); }
};

// The player's side of a fight opened by the router: a move, a single shot
// and an area attack chosen with clicks on grid cells and on figures.
TEST_F(CrewOrdersTest, ThePlayerMovesShootsAndStrikesAnAreaWithClicks)
{
    // Fixes the dice before the fight is opened, so the turn order and the rolls repeat from run
    // to run.
    setRandomState(2024);
    for (int id : crewIds) {
        const int row = id;
        // Here the talents go into the save, not through teach, because the router builds this
        // fight itself. The talentType column takes the talent's id, which is also what gridIndex
        // compares.
        for (int taught : {kSweepingBurst, kMarksmanShot}) {
            sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                std::to_string(row) + ", " + std::to_string(taught) + ", 1, 0);");
        }
    }
    ASSERT_TRUE(KVCombatRouterOpener::push(host.get()));
    tick(1.0f);
    KVCombatCrew* combat = runningCombat();
    ASSERT_NE(combat, nullptr);
    // The test keeps its own reference, so the combat can still be read whatever the running scene
    // does with it.
    combat->retain();
    made.push_back(combat);

    // A move: the Move cell, then the neighbouring place.
    KVCombatCharacterSprite* mover = untilPlayerActs(combat);
    ASSERT_NE(mover, nullptr);
    ASSERT_GE(gridIndex(combat, kSweepingBurst), 1) << "the crew member's talents fill the grid after Move";
    KVEGameCharacterModel* moverModel = mover->getCharacterModel();
    const int from = moverModel->getSlot();
    // The neighbour behind, or the one in front for someone already in the last slot: from 0 this
    // gives 1, from 3 it gives 2. The target therefore stays within slots 0 to 3.
    const int to = from == 3 ? 2 : from + 1;
    // Taken before the click, because the move swaps the two figures and this slot then holds the
    // mover.
    KVCombatCharacterSprite* partner = at(combat->getPlayerFigures(), to);
    const int points = moverModel->getInitScore();
    clickNode(cellNode(combat, 0));
    EXPECT_TRUE(mover->isMoveMode());
    EXPECT_STREQ(combat->getCostLabel()->getString(), "Costs 10 Initiative");
    // Tags of the player's places are the slot plus one, so slot 2 is marker 3.
    clickNode(combat->getSelector(to + 1));
    tick(1.0f);
    // The swap has to show in three places for both figures: the slot in the model, the figure
    // stored under each slot, and the slot column in the save.
    EXPECT_EQ(moverModel->getSlot(), to);
    EXPECT_EQ(at(combat->getPlayerFigures(), to), mover);
    EXPECT_EQ(at(combat->getPlayerFigures(), from), partner);
    EXPECT_EQ(partner->getCharacterModel()->getSlot(), from);
    EXPECT_EQ(scalar("SELECT slot FROM GameCombatCharacter WHERE gameCharacterId = " +
                     std::to_string(moverModel->getGameCharacterId()) + ";"),
              to);
    EXPECT_EQ(scalar("SELECT slot FROM GameCombatCharacter WHERE gameCharacterId = " +
                     std::to_string(partner->getCharacterModel()->getGameCharacterId()) + ";"),
              from);
    // The move costs 10 points but does not go below zero: 25 points become 15, while 6 become 0.
    EXPECT_EQ(moverModel->getInitScore(), std::max(0, points - 10));

    // A single shot at the enemy in front.
    KVCombatCharacterSprite* shooter = untilPlayerActs(combat);
    ASSERT_NE(shooter, nullptr);
    KVCombatCharacterSprite* foe = at(combat->getEnemyFigures(), 0);
    // The dice line is written once for each target rolled against, hit or miss, so its count
    // tells how many rolls were made without depending on their outcome.
    const int attackLines = countLines(">Attack [");
    clickNode(cellNode(combat, gridIndex(combat, kMarksmanShot)));
    EXPECT_EQ(combat->getSelectedTalentIndex(), gridIndex(combat, kMarksmanShot));
    // With the carbine in hand, all four enemy places are within the talent's reach.
    EXPECT_EQ(markedSelectors(combat), (std::vector<int>{5, 6, 7, 8}));
    clickNode(combat->getSelector(5));
    tick(2.0f);
    EXPECT_EQ(countLines(">Attack ["), attackLines + 1) << "one roll for one target";
    const int foeId = foe->getCharacterModel()->getGameCharacterId();
    // Save and model are compared with each other, not with a fixed number, so the check holds for
    // a hit, a block and a miss alike.
    EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(foeId) + ";"),
              foe->getCharacterModel()->getHealth())
        << "the wounds reach the save";
    EXPECT_GE(countLines("hits") + countLines("misses") + countLines("blocks"), 1);

    // An area attack: both enemies in slots 0 and 1 are rolled against.
    KVCombatCharacterSprite* gunner = untilPlayerActs(combat);
    ASSERT_NE(gunner, nullptr);
    const int before = countLines(">Attack [");
    clickNode(cellNode(combat, gridIndex(combat, kSweepingBurst)));
    EXPECT_EQ(markedSelectors(combat), (std::vector<int>{5, 6}));
    clickNode(combat->getSelector(5));
    tick(2.0f);
    // One order, two rolls: the click names a single place, yet both reached slots are rolled
    // against.
    EXPECT_EQ(countLines(">Attack ["), before + 2);
    for (int slot : {0, 1}) {
        KVEGameCharacterModel* struck = at(combat->getEnemyFigures(), slot)->getCharacterModel();
        EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(struck->getGameCharacterId()) +
                         ";"),
                  struck->getHealth());
    }
    // The two record lists are written in step, one entry in each for every line told.
    EXPECT_EQ(host->combatRecords1.size(), host->combatRecords2.size());
    const std::vector<int>& served = combat->servedStepTypes();
    // The shot and the burst are one attack step each, although the burst rolled twice. The
    // enemies pass their turns and add none.
    EXPECT_EQ(std::count(served.begin(), served.end(), STEP_ATTACK), 2);
    EXPECT_EQ(std::count(served.begin(), served.end(), STEP_MOVE_DONE), 1);
}

// Reads the grid cells of an actor in slot 1 who holds a sniper rifle, then goes on with the same
// fight to choosing, hovering, the pinned box and paging. Each part starts from the state the
// previous one left, so their order matters.
TEST_F(CrewOrdersTest, TheGridShowsEachTalentsRangeAndItsBox)
{
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* actor = at(combat->getPlayerFigures(), 1);
    teach(actor, {kSweepingBurst, kHoldTheLine, kFieldTriage, kMarksmanShot});
    // The rifle has to be in hand before makeActive, as it changes the marks: it cannot be fired
    // from slot 0, which the cells show with a cross.
    actor->getCharacterModel()->setWeapon1(weapon(kLongshotRifle));
    makeActive(combat, actor);
    struct Case {
        int talentId;
        std::vector<std::string> marks;  // frames of marks 0-7, "" hidden
        bool area;
        float areaX;
    };
    const std::string B = "ui_combat_rangefinder_blue.png", G = "ui_combat_rangefinder_green.png",
                      R = "ui_combat_rangefinder_red.png", X = "ui_combat_rangefinder_gray.png",
                      C = "ui_combat_rangefinder_crew_x.png";
    // Marks 0 to 3 are the player's line, drawn with the front nearest the enemy: slot s is mark 3
    // - s. Marks 4 to 7 are the target line. For enemies slot s is mark 4 + s, so slots 0-1 light
    // marks 4 and 5; for friends it is mirrored to 7 - s, so slots 0-1 light marks 6 and 7.
    const Case cases[] = {
        {kSweepingBurst, {B, B, B, C, R, R, X, X}, true, 67.0f},
        {kHoldTheLine, {X, X, G, G, "", "", "", ""}, false, 56.0f},
        {kFieldTriage, {B, B, B, B, X, X, G, G}, true, 87.0f},
        {kMarksmanShot, {B, B, B, C, R, R, R, R}, false, 56.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talentId);
        sg::SGNode* cell = cellNode(combat, gridIndex(combat, c.talentId));
        ASSERT_NE(cell, nullptr);
        for (int i = 0; i < 8; ++i) {
            auto* mark = static_cast<sg::SGSprite*>(cell->getChildByTag(801 + i));
            ASSERT_NE(mark, nullptr);
            // The self talent has no target line, so its marks 4 to 7 must be hidden, not merely
            // gray.
            EXPECT_EQ(mark->isVisible(), !c.marks[i].empty()) << i;
            if (!c.marks[i].empty()) {
                EXPECT_TRUE(mark->isFrameDisplayed(sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                    c.marks[i].c_str())))
                    << i << " " << c.marks[i];
            }
        }
        sg::SGNode* bar = cell->getChildByTag(701);
        EXPECT_EQ(bar->isVisible(), c.area);
        // The position is checked for a hidden bar too: cells without an area keep it at 56.
        EXPECT_FLOAT_EQ(bar->getPositionX(), c.areaX);
        if (c.area) {
            EXPECT_FLOAT_EQ(bar->getScaleX(), 1.0f);
            // The bar lies over the reached marks of the target line, no wider.
            float from = 1e9f;
            float to = -1e9f;
            // Only the target line counts, and on it the red or green marks. For the sweeping
            // burst these are marks 4 and 5, so the bar must run from the left edge of 4 to the
            // right edge of 5, give or take 3 points.
            for (int i = 4; i < 8; ++i) {
                if (c.marks[i] == R || c.marks[i] == G) {
                    const sg::SGRect mark = cell->getChildByTag(801 + i)->boundingBox();
                    from = std::min(from, mark.getMinX());
                    to = std::max(to, mark.getMaxX());
                }
            }
            EXPECT_NEAR(bar->boundingBox().getMinX(), from, 3.0f);
            EXPECT_NEAR(bar->boundingBox().getMaxX(), to, 3.0f);
        }
    }
    // The Move cell shows its icon alone; choosing dims the others.
    sg::SGNode* move = cellNode(combat, 0);
    EXPECT_FALSE(move->getChildByTag(800)->isVisible());
    EXPECT_FALSE(move->getChildByTag(801)->isVisible());
    combat->chooseGridItem(gridIndex(combat, kFieldTriage));
    const int chosen = gridIndex(combat, kFieldTriage);
    // Child 9987 is the sign of the chosen cell. The other entries are dimmed to opacity 156 at
    // the same time.
    EXPECT_TRUE(cellNode(combat, chosen)->getChildByTag(9987)->isVisible());
    EXPECT_EQ(static_cast<sg::SGSprite*>(cellNode(combat, 0)->getChildByTag(100))->getOpacity(), 156);
    EXPECT_EQ(markedSelectors(combat), (std::vector<int>{1, 2}));
    // Choosing the same entry again takes the choice back: the index returns to -1, the other
    // cells brighten and the place markers go out.
    combat->chooseGridItem(chosen);
    EXPECT_EQ(combat->getSelectedTalentIndex(), -1);
    EXPECT_EQ(static_cast<sg::SGSprite*>(cellNode(combat, 0)->getChildByTag(100))->getOpacity(), 255);
    EXPECT_TRUE(markedSelectors(combat).empty());

    // The hover box: Move's text and cost, the sniper note, and one box at a time.
    combat->gridItemHoverBegan(nullptr, nullptr, 0, sg::SGPoint(1800.0f, 500.0f));
    sg::SGNode* box = combat->getOpenPanel();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getContentSize().width, 660.0f);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 160.0f) << "a short text still makes a 160-point box";
    // The pointer is at x = 1800, and a box 660 wide starting there would end at 2460. It has to
    // be shifted so that 50 points stay free at the right edge of the window; the half point
    // allows for rounding.
    EXPECT_LE(box->getPositionX() + 660.0f, static_cast<float>(director->getWinSize().width) - 50.0f + 0.5f);
    EXPECT_EQ(framedRowIcons(box), (std::vector<std::string>{"icon_prop_init.png"}))
        << "the cost stands in a framed text area with its icon";
    combat->gridItemHoverBegan(nullptr, nullptr, gridIndex(combat, kMarksmanShot), sg::SGPoint(100.0f, 500.0f));
    // Moving to another entry builds a new box without a hover-end call in between, so the old one
    // has to be taken down by the new hover.
    EXPECT_NE(combat->getOpenPanel(), box);
    EXPECT_EQ(framedRowIcons(combat->getOpenPanel()),
              (std::vector<std::string>{"icon_prop_init.png", "ui_combat_rangefinder_crew_x.png"}))
        << "the sniper rifle's note follows the cost, framed alike";
    EXPECT_EQ(box->getParent(), nullptr) << "the first box is gone";
    combat->gridHoverEnded(nullptr, nullptr);
    EXPECT_EQ(combat->getOpenPanel(), nullptr);
    // Up to here the handlers were called directly. The presses that follow go through the touch
    // dispatcher and need the fight on a running scene.
    show(combat);
    ASSERT_TRUE(
        sgtest::pressGridItem(combat->getTalentGrid(), 0, "the first entry", pressWay(sg::kSGTouchKindRight)));
    // A right press pins the entry's box as panel 1, under tag 5012. It then stays until a click
    // lands elsewhere, which clears both the panel state and the open box.
    EXPECT_EQ(combat->getPanelOpen(), 1);
    ASSERT_NE(combat->getOverlayLayer()->getChildByTag(5012), nullptr);
    clickAt(sg::SGPoint(30.0f, 30.0f), 1);
    EXPECT_EQ(combat->getPanelOpen(), 0);
    EXPECT_EQ(combat->getOverlayLayer()->getChildByTag(5012), nullptr);
    EXPECT_EQ(combat->getOpenPanel(), nullptr);

    // Pages: one grid row each, never past the last or before the first.
    teach(actor, {kSweepingBurst, kMarksmanShot, kShove, kHook, kBackstab, kXenoPurge, kRiposte, kHoldTheLine,
                  kFieldTriage, kShuttleStrafe, kTaunt, 1521, kFireAndFallBack, 18, 19, 20, 308, 309, 333});
    // The actor is made active again so that the grid takes up the new list: nineteen talents and
    // Move make the twenty entries.
    makeActive(combat, actor);
    const int pages = combat->talentPageCount();
    ASSERT_GE(pages, 2) << "twenty entries fill more than one row";
    // The page buttons pressed where they are drawn, once more than the
    // pages at each end.
    for (int step = 0; step < pages + 1; ++step) {
        ASSERT_TRUE(pressIcon(combat, "btn_table_down_normal.png")) << "Page Down";
    }
    // Pages count from 1. With 3 pages, the four presses reach page 3 after two, and the remaining
    // two must leave it there.
    EXPECT_EQ(combat->getTalentPage(), pages);
    EXPECT_EQ(std::string(combat->getPageLabel()->getString()), std::to_string(pages) + "/" + std::to_string(pages));
    for (int step = 0; step < pages + 1; ++step) {
        ASSERT_TRUE(pressIcon(combat, "btn_table_up_normal.png")) << "Page Up";
    }
    EXPECT_EQ(combat->getTalentPage(), 1);
}

// Every refusal of a choice or an order, with its toast, and input on again.
TEST_F(CrewOrdersTest, ChoicesAndOrdersAreRefusedByTheirRules)
{
    // One row is one attempt: an actor in a slot, a talent, a weapon, an optional change to the
    // fight, and perhaps a click. With clickTag 0 the choice itself is judged, otherwise the order
    // given to that place. An empty toast with nothing queued is a silent refusal.
    struct Case {
        const char* name;
        int actorSlot;
        int talentId;  // 0: the Move entry
        // Besides 0 there is the value -1, which gives a carbine and takes the second weapon away.
        // Any other row has the cutlass as its second weapon.
        int weaponId;  // the actor's first weapon; 0 leaves the loadout
        std::function<void(KVCombatCrew*, KVCombatCharacterSprite*)> before;
        int clickTag;  // 0: no click on a place
        const char* toast;
        int queued;  // the step type queued, 0 none
        // Moves the change from before the choice to after it, for a condition that is lost
        // between choosing and clicking.
        bool beforeAfterChoice = false;
    };
    auto none = [](KVCombatCrew*, KVCombatCharacterSprite*) {};
    // Removes slots 1 to 3 and leaves the actor alone in slot 0. This lifts the rifle's ban on the
    // front slot, as the two rifle rows with the same shot show.
    auto lastStanding = [](KVCombatCrew* c, KVCombatCharacterSprite* actor) {
        for (int slot = 1; slot < 4; ++slot) {
            c->getPlayerFigures()->removeObjectForKey(slot);
        }
        (void)actor;
    };
    const Case cases[] = {
        {"a talent usable from 0-1 at slot 3", 3, kShove, 0, none, 0, "BAD POSITION", 0},
        {"a blade talent without a blade", 0, kShove, -1, none, 0, "WRONG WEAPON!", 0},
        {"a shuttle talent outside a boarding", 1, kShuttleStrafe, 1, none, 0, "BOARDING SHUTTLE ONLY!", 0},
        {"moving while pinned", 1, 0, 0,
         [](KVCombatCrew* c, KVCombatCharacterSprite* a) {
             // In these tests applyEffect and rollAttack are called directly only inside
             // inCallersStep, with the fight's own database. Steps given to serveStep need no such
             // wrapping here.
             sgtest::inCallersStep(*c->getGameDb()->getDb(), [&] { c->applyEffect(1505, 2, a); });
         },
         0, "PINNED!", 0},
        {"a move two places away", 0, 0, 0, none, 3, "Cannot move there.", 0},
        {"a move to the next place", 0, 0, 0, none, 2, "", STEP_MOVE},
        {"stealth needed", 1, kBackstab, 0, none, 5, "Stealth Mode required", 0},
        {"stealthed", 1, kBackstab, 0,
         [](KVCombatCrew* c, KVCombatCharacterSprite* a) {
             // The same actor, talent and target as the row before. Effect 1506 alone turns the
             // refusal into a queued attack.
             sgtest::inCallersStep(*c->getGameDb()->getDb(), [&] { c->applyEffect(1506, 2, a); });
         },
         5, "", STEP_ATTACK_BEGIN},
        {"xeno only against a human", 1, kXenoPurge, 1, none, 5, "Xeno Only", 0},
        {"a sniper rifle in an area attack", 1, kSweepingBurst, kLongshotRifle, none, 5, "Sniper Rifles Single Shot",
         0},
        {"a sniper rifle from the front", 0, kMarksmanShot, kLongshotRifle, none, 5, "Sniper Rifles Range", 0},
        {"a sniper rifle of the last one standing", 0, kMarksmanShot, kLongshotRifle, lastStanding, 5, "",
         STEP_ATTACK_BEGIN},
        {"a snubber from the back", 3, kMarksmanShot, kSnubber, none, 5, "Snubber Short Range", 0},
        {"a weapon lost after the choice", 1, kMarksmanShot, 0,
         [](KVCombatCrew*, KVCombatCharacterSprite* a) {
             // The weapon has to go from two places, the actor's first slot and the chosen talent,
             // which keeps the weapon found for it at the choice. The cast relies on the talent
             // being the combat object by then, so this row must run after the choice.
             a->getCharacterModel()->setWeapon1(nullptr);
             dynamic_cast<KVETalentModel*>(a->getCharacterModel()->getCombatObject())->setCombatWeapon(nullptr);
         },
         5, "No Valid Weapon", 0, true},
        {"out of reach is refused silently", 1, kShove, kCutlass, none, 8, "", 0},
        {"a self talent on another place, silently", 1, kHoldTheLine, 0, none, 1, "", 0},
        {"a morale attack", 1, kTaunt, 0, none, 6, "", STEP_MORALE_DAMAGE_BEGIN},
        {"a heal on a friend", 2, kFieldTriage, 0, none, 1, "", STEP_HEAL_BEGIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row opens the fight afresh, since the earlier row changed its figures, weapons and
        // effects.
        KVCombatCrew* fight = make(fightId);
        ASSERT_NE(fight, nullptr);
        show(fight);
        KVCombatCharacterSprite* actor = at(fight->getPlayerFigures(), c.actorSlot);
        // -1: a carbine and nothing else.
        if (c.weaponId != 0) {
            actor->getCharacterModel()->setWeapon1(weapon(c.weaponId == -1 ? kCarbine : c.weaponId));
        }
        actor->getCharacterModel()->setWeapon2(c.weaponId == -1 ? nullptr : weapon(kCutlass));
        // The Move rows teach a talent too, though they do not use it; their order goes through
        // entry 0.
        teach(actor, {c.talentId == 0 ? kShove : c.talentId});
        makeActive(fight, actor);
        // Comes after makeActive, so that a toast raised while the actor was being set cannot pass
        // for the refusal under test.
        clearToast(fight);
        const bool usesMove = c.talentId == 0;
        if (!c.beforeAfterChoice) {
            c.before(fight, actor);
        }
        fight->chooseGridItem(usesMove ? 0 : gridIndex(fight, c.talentId));
        if (c.beforeAfterChoice) {
            c.before(fight, actor);
        }
        if (c.clickTag != 0) {
            // The place's marker may be unlit (clear): the press lands where it stands all the same.
            clickNode(fight->getSelector(c.clickTag));
        }
        EXPECT_EQ(toastTitle(fight), c.toast);
        // Input may stay off while an accepted order waits in the queue, so it is required only
        // where nothing was queued.
        EXPECT_TRUE(inputOn() || c.queued != 0) << "a refusal turns input back on";
        if (c.queued == 0) {
            EXPECT_TRUE(fight->getStepQueue().empty());
        } else {
            ASSERT_FALSE(fight->getStepQueue().empty());
            EXPECT_EQ(fight->getStepQueue().top().type, c.queued);
        }
        // An accepted order can leave input switched off, and the dispatcher is shared by all
        // fights. Without this the clicks of the next row could be lost.
        sg::SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
        director->popToRootScene();
        frame();
    }
}

// Without a chosen talent, a click on a place is a question about the figure there, not an order.
TEST_F(CrewOrdersTest, AClickWithNoTalentPinsTheCrewPanel)
{
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    show(combat);
    KVCombatCharacterSprite* actor = at(combat->getPlayerFigures(), 0);
    makeActive(combat, actor);
    for (int tag = 1; tag <= 8; ++tag) {
        EXPECT_EQ(combat->getSelector(tag)->getOpacity(), 0) << "no place is marked before a choice";
    }
    // Tag 8 is the enemy's slot 3, the same place that slotPosition(1, 3) gives below.
    clickNode(combat->getSelector(8));
    EXPECT_EQ(combat->getPanelOpen(), 4);
    sg::SGNode* panel = combat->getOverlayLayer()->getChildByTag(5011);
    ASSERT_NE(panel, nullptr);
    const sg::SGPoint slot = combat->slotPosition(1, 3);
    // The panel hangs from its right edge when the slot is in the right half of the window and
    // from its left edge otherwise, so it opens towards the middle.
    EXPECT_FLOAT_EQ(panel->getAnchorPoint().x, slot.x > director->getWinSize().width / 2 ? 1.0f : 0.0f);
    EXPECT_TRUE(combat->getStepQueue().empty());
    clickAt(sg::SGPoint(20.0f, 20.0f), 1);
    EXPECT_EQ(combat->getPanelOpen(), 0);
    EXPECT_EQ(combat->getOverlayLayer()->getChildByTag(5011), nullptr);
}

// The attack and what follows it, played from queued steps with the roll's
// outcome given.
TEST_F(CrewOrdersTest, AttacksWoundPushPullCounterAndSpendInitiative)
{
    // A row sets up attacker and target, serves one attack step and looks at what it changed and
    // queued. The check receives the target's health and the attacker's points from before the
    // step.
    struct Case {
        const char* name;
        int talentId;
        int attackerSlot;
        int targetSlot;
        // 1 is a hit, -1 a miss or a block. The step takes this as given and does not roll to hit
        // again.
        int mode;  // the wind-up's roll
        // With -1 the attack is paid for in initiative; -99 makes the step free, as for
        // counter-attacks and forced moves.
        int cost;
        std::function<void(KVCombatCrew*, KVCombatCharacterSprite*, KVCombatCharacterSprite*)> before;
        std::function<void(KVCombatCrew*, KVCombatCharacterSprite*, KVCombatCharacterSprite*, int, int)> check;
    };
    auto none = [](KVCombatCrew*, KVCombatCharacterSprite*, KVCombatCharacterSprite*) {};
    // The rows serve the attack step itself, so the rules for giving orders do not apply. The
    // first one fires an area talent with a sniper rifle, which the refusal test shows cannot be
    // ordered by a click.
    const Case cases[] = {
        {"a hit wounds, lays its effect and costs initiative", kSweepingBurst, 1, 0, 1, -1,
         [this](KVCombatCrew*, KVCombatCharacterSprite* a, KVCombatCharacterSprite*) {
             a->getCharacterModel()->setWeapon1(weapon(kLongshotRifle));
         },
         [this](KVCombatCrew* c, KVCombatCharacterSprite* a, KVCombatCharacterSprite* t, int health, int points) {
             KVEGameCharacterModel* m = t->getCharacterModel();
             EXPECT_LT(m->getHealth(), health);
             EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(m->getGameCharacterId()) +
                              ";"),
                       m->getHealth());
             EXPECT_TRUE(t->hasEffect(1505)) << "the talent's effect on a wounded target";
             EXPECT_LT(a->getCharacterModel()->getInitScore(), points);
             EXPECT_EQ(scalar("SELECT initScore FROM GameCombatCharacter WHERE gameCharacterId = " +
                              std::to_string(a->getCharacterModel()->getGameCharacterId()) + ";"),
                       a->getCharacterModel()->getInitScore());
             // An assertion in a check leaves only that lambda, but it still guards the top() call
             // that follows against an empty queue.
             ASSERT_FALSE(c->getStepQueue().empty());
             EXPECT_EQ(c->getStepQueue().top().type, STEP_NEXT_ACTOR);
         }},
        {"a miss leaves the target whole", kMarksmanShot, 1, 0, -1, -1, none,
         [](KVCombatCrew*, KVCombatCharacterSprite*, KVCombatCharacterSprite* t, int health, int) {
             EXPECT_EQ(t->getCharacterModel()->getHealth(), health);
         }},
        {"a counter-attack costs nothing", kMarksmanShot, 1, 0, 1, -99, none,
         [](KVCombatCrew*, KVCombatCharacterSprite* a, KVCombatCharacterSprite*, int, int points) {
             EXPECT_EQ(a->getCharacterModel()->getInitScore(), points);
         }},
        {"a push sends the target back", kShove, 0, 0, 1, -1, none,
         [](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite* t, int, int) {
             ASSERT_FALSE(c->getUrgentStepQueue().empty());
             // A push is a swap with the neighbour: the pushed target is the actor of the move,
             // the figure in slot 1 its target, and -99 keeps the pushed one from paying for it.
             // It waits in the urgent queue, and no next-actor step is queued beside it.
             const CombatCrewStep& move = c->getUrgentStepQueue().top();
             EXPECT_EQ(move.type, STEP_MOVE);
             EXPECT_EQ(move.actor.get(), t);
             EXPECT_EQ(move.target.get(), at(c->getEnemyFigures(), 1));
             EXPECT_EQ(move.slot, 1);
             EXPECT_EQ(move.cost, -99);
             EXPECT_TRUE(c->getStepQueue().empty()) << "the move ends the action";
         }},
        {"a braced target is immovable", kShove, 0, 0, 1, -1,
         [](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite* t) {
             // Effect 1509 holds the target in place. The push is dropped without a trace and the
             // turn passes on as after an ordinary attack.
             sgtest::inCallersStep(*c->getGameDb()->getDb(), [&] { c->applyEffect(1509, 3, t); });
         },
         [](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite*, int, int) {
             EXPECT_TRUE(c->getUrgentStepQueue().empty());
             ASSERT_FALSE(c->getStepQueue().empty());
             EXPECT_EQ(c->getStepQueue().top().type, STEP_NEXT_ACTOR);
         }},
        {"a target of kind 7 is immovable", kShove, 0, 0, 1, -1,
         [](KVCombatCrew*, KVCombatCharacterSprite*, KVCombatCharacterSprite* t) {
             t->getCharacterModel()->setCharacterId(7);
         },
         [](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite*, int, int) {
             EXPECT_TRUE(c->getUrgentStepQueue().empty());
             ASSERT_FALSE(c->getStepQueue().empty());
             EXPECT_EQ(c->getStepQueue().top().type, STEP_NEXT_ACTOR);
         }},
        {"a pull draws the target forward", kHook, 0, 2, 1, -1, none,
         [](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite* t, int, int) {
             ASSERT_FALSE(c->getUrgentStepQueue().empty());
             EXPECT_EQ(c->getUrgentStepQueue().top().actor.get(), t);
             // From slot 2 the hook brings the target one place nearer, to slot 1.
             EXPECT_EQ(c->getUrgentStepQueue().top().slot, 1);
         }},
        {"a counter stance strikes back", kMarksmanShot, 1, 0, -1, -1,
         [this](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite* t) {
             sgtest::inCallersStep(*c->getGameDb()->getDb(), [&] { c->applyEffect(1508, 3, t); });
             // The stance alone is not the strike: the target also needs a counter talent. It is
             // put between two others so that it has to be found by its type, 238, and not by its
             // position.
             teach(t, {18, kRiposte, 19});
         },
         [](KVCombatCrew* c, KVCombatCharacterSprite* a, KVCombatCharacterSprite* t, int, int) {
             ASSERT_FALSE(c->getStepQueue().empty());
             // The roles are reversed: the target strikes and the attacker is struck. It has to be
             // the only step queued, as a next actor waiting beside it would be served as well.
             const CombatCrewStep& strike = c->getStepQueue().top();
             EXPECT_EQ(strike.type, STEP_ATTACK_BEGIN) << "no next actor after a counter";
             EXPECT_EQ(strike.actor.get(), t);
             EXPECT_EQ(strike.target.get(), a);
             EXPECT_EQ(strike.talent->getTalentType(), 238);
             EXPECT_EQ(strike.cost, -99);
             EXPECT_EQ(c->getStepQueue().size(), 1u);
         }},
        {"an attacker in slot 2 is never countered", kMarksmanShot, 2, 0, -1, -1,
         [this](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite* t) {
             // The same stance and talent as in the row above, where an attacker in slot 1 was
             // struck back. Only the attacker's slot decides here.
             sgtest::inCallersStep(*c->getGameDb()->getDb(), [&] { c->applyEffect(1508, 3, t); });
             teach(t, {kRiposte});
         },
         [](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite*, int, int) {
             ASSERT_FALSE(c->getStepQueue().empty());
             EXPECT_EQ(c->getStepQueue().top().type, STEP_NEXT_ACTOR);
         }},
        {"a hit lays the talent's effect on its user, who steps back", kFireAndFallBack, 1, 0, 1, -1,
         [this](KVCombatCrew*, KVCombatCharacterSprite* a, KVCombatCharacterSprite*) {
             a->getCharacterModel()->setWeapon1(weapon(1));
         },
         [](KVCombatCrew* c, KVCombatCharacterSprite* a, KVCombatCharacterSprite*, int, int) {
             EXPECT_TRUE(a->hasEffect(1501));
             ASSERT_FALSE(c->getUrgentStepQueue().empty());
             EXPECT_EQ(c->getUrgentStepQueue().top().actor.get(), a);
             EXPECT_EQ(c->getUrgentStepQueue().top().slot, 0);
             EXPECT_EQ(c->getUrgentStepQueue().top().side, -1);
         }},
        {"an unpierced armour soaks half the target's Fortitude", kMarksmanShot, 1, 0, 1, -1,
         [this](KVCombatCrew*, KVCombatCharacterSprite* a, KVCombatCharacterSprite* t) {
             a->getCharacterModel()->setWeapon1(weapon(kLongshotRifle));
             // Too hard to pierce and soaking nothing of its own.
             KVEArmorModel* plate = KVEArmorModel::create();
             plate->setHardness(500);
             t->getCharacterModel()->setArmor(plate);
             // Half of 30 is the 15 looked for in the log below, and the plate adds nothing to it.
             t->getCharacterModel()->setAttFortitude(30);
         },
         [this](KVCombatCrew* c, KVCombatCharacterSprite*, KVCombatCharacterSprite* t, int health, int) {
             // Dice and damage lines wait for the next shown line, so a filler line is needed to
             // bring them into the record.
             c->addLogLine("-", 0);
             // Searches from the end, so the newest soak line is found.
             const auto line = std::find_if(host->combatRecords1.rbegin(), host->combatRecords1.rend(),
                                            [](const std::string& l) { return l.find(" - Soak [") != std::string::npos; });
             ASSERT_NE(line, host->combatRecords1.rend());
             const std::size_t soakAt = line->find(" - Soak [");
             // The damage stands between the last '=' and the soak part. The 9 further down is the
             // length of " - Soak [", and stoi stops at the first character that is no digit.
             const std::size_t equals = line->rfind('=', soakAt);
             const int damage = std::stoi(line->substr(equals + 1, soakAt - equals - 1));
             EXPECT_EQ(std::stoi(line->substr(soakAt + 9)), 15) << *line;
             // Soak is a percentage of the damage, and the cast cuts the rest off: 12 damage with
             // 15 soak is 12 - 1.8 = 10.2, so 10 health is lost.
             const int dealt = static_cast<int>(static_cast<float>(damage) - 15.0f / 100.0f * static_cast<float>(damage));
             EXPECT_EQ(health - t->getCharacterModel()->getHealth(), dealt) << *line;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Effects are kept in the save, so those laid by one row would still be there when the
        // next row loads the same fight.
        sql("DELETE FROM CharacterEffect;");
        // The same seed for each row keeps its result free of the rows before it; rows can be
        // added or moved without changing the others.
        setRandomState(77);
        KVCombatCrew* fight = make(fightId);
        ASSERT_NE(fight, nullptr);
        KVCombatCharacterSprite* attacker = at(fight->getPlayerFigures(), c.attackerSlot);
        KVCombatCharacterSprite* target = at(fight->getEnemyFigures(), c.targetSlot);
        // These common values are set before the row's own change, which may replace them, as the
        // soak row does with the armour. With 200 health a single hit leaves room to measure the
        // wound.
        target->getCharacterModel()->setArmor(data->readArmor(kPaddedJacket));
        target->getCharacterModel()->setHealth(200);
        attacker->getCharacterModel()->setSpirit(80);
        c.before(fight, attacker, target);
        // Must follow the row's change and come before the attack, so that the checks see only
        // steps the attack queued.
        drain(fight);
        attacker->getCharacterModel()->setInitScore(30);
        // Read after the row's change, so the difference measured later is the attack's alone.
        const int health = target->getCharacterModel()->getHealth();
        CombatCrewStep step;
        step.type = STEP_ATTACK;
        step.actor = attacker;
        step.target = target;
        step.talent = talent(c.talentId);
        step.mode = c.mode;
        step.cost = c.cost;
        step.side = 1;
        fight->serveStep(step);
        c.check(fight, attacker, target, health, 30);
    }
}

// An attack that fails in the save is undone there and lands no further:
// neither its wounds nor anything it queued (the hit, the fall, the next
// actor) plays on, and the fight stands still for the game to be made again
// from the save.
TEST_F(CrewOrdersTest, AFailingAttackIsUndoneInTheSaveAndLandsNoFurther)
{
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* attacker = at(combat->getPlayerFigures(), 1);
    KVCombatCharacterSprite* target = at(combat->getEnemyFigures(), 0);
    target->getCharacterModel()->setArmor(data->readArmor(kPaddedJacket));
    drain(combat);
    // Read from the save and not from the model: it is the save that has to come back to this
    // value.
    const int stored = scalar("SELECT health FROM Character WHERE _id = " +
                              std::to_string(target->getCharacterModel()->getGameCharacterId()) + ";");
    // The attacker's combat row is written after the wounds: it fails.
    sql("CREATE TRIGGER crewslotfail BEFORE UPDATE ON GameCombatCharacter BEGIN SELECT RAISE(ABORT, 'disk trouble'); "
        "END;");
    setRandomState(5);
    CombatCrewStep step;
    step.type = STEP_ATTACK;
    step.actor = attacker;
    step.target = target;
    step.talent = talent(kMarksmanShot);
    // A hit, so that there are wounds to be written and then undone. A miss would leave the health
    // unchanged and prove nothing.
    step.mode = 1;
    step.side = 1;
    combat->serveStep(step);
    // Dropped before the checks, so that the trigger does not outlast the one step it was meant
    // for.
    sql("DROP TRIGGER crewslotfail;");
    EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " +
                     std::to_string(target->getCharacterModel()->getGameCharacterId()) + ";"),
              stored);
    EXPECT_TRUE(combat->getStepQueue().empty()) << "nothing of the attack waits, nor the next actor";
    EXPECT_TRUE(combat->getUrgentStepQueue().empty());
    EXPECT_NE(combat->getPaused(), 0) << "the fight stands still";
}

// The attack roll's dice line, block and miss, read from the log.
TEST_F(CrewOrdersTest, TheAttackRollLogsItsDiceAndBlocksOnlyWhatWouldLand)
{
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* attacker = at(combat->getPlayerFigures(), 0);
    KVCombatCharacterSprite* defender = at(combat->getEnemyFigures(), 0);
    KVETalentModel* shot = talent(kMarksmanShot);
    // The talent comes from the helper with no weapon kept, and rollAttack is called here without
    // the steps that normally lead up to it. The returned weapon is not needed.
    combat->weaponForTalent(attacker, shot);
    // An overwhelming attack against a defender who may block.
    attacker->getCharacterModel()->setOwnSkill(2, 60);
    sgtest::inCallersStep(*db->getDb(), [&] { combat->applyEffect(1507, 5, defender); });
    // Makes sure effect 1507 really grants the block; otherwise the loop would only ever see hits.
    ASSERT_TRUE(defender->getCharacterModel()->getEffectTotal()->getHasAutoBlock());
    int blocks = 0;
    int hits = 0;
    // Twelve seeds give twelve independent rolls. Both outcomes must turn up among them, which the
    // two counts after the loop demand.
    for (int seed = 1; seed <= 12; ++seed) {
        // A block is told at once; the dice line waits for the next line.
        combat->addLogLine("roll " + std::to_string(seed), 0);
        setRandomState(static_cast<uint32_t>(seed));
        const int result = sgtest::inCallersStep(*combat->getGameDb()->getDb(),
                                                 [&] { return combat->rollAttack(attacker, shot, defender); });
        // The filler line keeps rounds apart. It brings out the dice line of the previous round,
        // so the last two lines are then those two, and an earlier block has moved out of reach.
        const bool blocked = recentLine(" blocks ");
        // With this much skill there is no plain miss: a roll that is not blocked has to hit.
        EXPECT_EQ(result, blocked ? -1 : 1) << seed;

        blocks += blocked ? 1 : 0;
        hits += result == 1 ? 1 : 0;
    }
    EXPECT_GT(blocks, 0);
    EXPECT_GT(hits, 0);
    // The dice line of the last round is still waiting and comes out behind this one.
    combat->addLogLine("flush", 0);
    // rfind from position 0 matches only at the very start, so the two leading spaces of a detail
    // line are part of the check.
    const auto dice = std::find_if(host->combatRecords1.begin(), host->combatRecords1.end(),
                                   [](const std::string& line) { return line.rfind("  >Attack [", 0) == 0; });
    ASSERT_NE(dice, host->combatRecords1.end());
    EXPECT_NE(dice->find("s+"), std::string::npos);

    // A hopeless attack is a miss, never a block.
    attacker->getCharacterModel()->setOwnSkill(2, 0);
    attacker->getCharacterModel()->setAttQuickness(0);
    // The defender still has the block effect from above. Since the roll fails by itself, the log
    // must speak of a miss, and the block is not used to explain it.
    defender->getCharacterModel()->setOwnSkill(4, 60);
    setRandomState(3);
    sgtest::inCallersStep(*combat->getGameDb()->getDb(),
                          [&] { EXPECT_EQ(combat->rollAttack(attacker, shot, defender), -1); });
    EXPECT_TRUE(recentLine(" misses "));
}

// Calls the log functions directly with chosen numbers, so the wording can be compared exactly
// without any dice.
TEST_F(CrewOrdersTest, DamageLinesShowTheRollSoakAndKill)
{
    KVCombatCrew* combat = make(fightId);
    ASSERT_NE(combat, nullptr);
    KVCombatCharacterSprite* attacker = at(combat->getPlayerFigures(), 0);
    KVCombatCharacterSprite* target = at(combat->getEnemyFigures(), 0);
    KVETalentModel* shot = talent(kMarksmanShot);
    // Set by hand, as no order or attack has run to find it; the hit lines take the name Carbine
    // from here.
    shot->setCombatWeapon(weapon(kCarbine));
    const std::string name = target->getCharacterModel()->getDisplayName();
    const std::string by = attacker->getCharacterModel()->getDisplayName();
    auto last = [this]() { return host->combatRecords1.back(); };
    // Detail lines wait for the next shown line and follow it.
    combat->logElementalDamage(7, 5, 2, "Fire");
    combat->addLogLine("-", 0);
    // A roll of 7 against a soak of 5 leaves the 2 damage at the end of the line.
    EXPECT_EQ(last(), "  >Fire Dmg [3-7] - Soak [3-5]=2 Dmg");
    combat->logPhysicalDamage(attacker, target, shot, false, 4, 6, 1.25f, 12, 50, true, 0.0f, 2, "Melee");
    combat->addLogLine("-", 0);
    // The 10 in [5-10] matches 4 + 6, the factor 1.25 is shown as 125%, and the p follows a
    // pierced armour. Only the first 30 characters are compared; the soak part is left open.
    EXPECT_EQ(last().substr(0, 30), "  >Melee Dmg [5-10]x[125%]=12p");
    combat->logPhysicalDamage(attacker, target, shot, false, 4, 6, 1.0f, 9, 0, false, 1.5f, 2, "Phys");
    combat->addLogLine("-", 0);
    // This call leaves two lines waiting, and they keep their order: the one about deflecting
    // first, the damage line last.
    EXPECT_EQ(host->combatRecords1[host->combatRecords1.size() - 2].find("to Deflect") != std::string::npos, true);
    // A factor of 1 is not shown, while a critical factor of 1.5 is put in front. Without piercing
    // there is no p after the 9.
    EXPECT_EQ(last().substr(0, 34), "  >Phys Dmg [1.50 Crit]x[5-10]=9 -");
    target->getCharacterModel()->setHealth(5);
    // logHit expects the wound to be taken off already: it reads the health that is left, 5 here,
    // and so tells of a plain hit.
    combat->logHit(attacker, target, shot, 12, true);
    EXPECT_EQ(last(), by + " hits " + name + " with Carbine for 12p Dmg");
    target->getCharacterModel()->setHealth(0);
    // The same damage with no health left becomes a kill.
    combat->logHit(attacker, target, shot, 12, false);
    EXPECT_EQ(last(), by + " hits and KILLs " + name + " with Carbine for 12 Dmg");
    // Health is still 0, but damage below zero is told as causing 0, and no second kill is
    // announced.
    combat->logHit(attacker, target, shot, -3, false);
    EXPECT_EQ(last(), by + " hits " + name + " with Carbine but causes 0 Dmg");
}

}  // namespace
