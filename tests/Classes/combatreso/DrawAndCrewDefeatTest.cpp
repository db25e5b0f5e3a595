/*
 * Drives two combat result screens, the draw and the lost crew fight, from a row in
 * GameCombatPending to the committed save. A test writes its situation with SQL, rebuilds the ship
 * figure where ship or crew rows changed, queues the fight, picks up the opened screen and
 * compares its rows, reports and tables with what it expects. Several cases run on one map and one
 * save, so each puts back the values it measures and returns to the map before the next. Values
 * the map also holds in memory, such as money, turn or standing, are set in both places.
 */
#include "Classes/combatreso/CombatResultFixture.h"

#include <functional>
#include <memory>

#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "combat/KVCombatCharacterSprite.h"
#include "crewcombat/KVCombatCrew.h"
#include "host/KVHudEventStore.h"
#include "input/SGTouchDispatcher.h"
#include "map/KVRegionMapHud.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRankTitles.h"
#include "rules/KVRuleTables.h"
#include "rules/KVRumorTexts.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "support/SGPressDrawn.h"
#include "models/world/KVEGameContactModel.h"
#include "state/KVMapShipSprite.h"

namespace {

// A drawn ship encounter and a lost crew fight, served by the map's queue
// through the combat router of a real save, touched as a player would, and
// the save read back.
class DrawAndCrewDefeatTest : public resotest::CombatResultTest {
protected:
    // A skip raised in the base SetUp ends that function alone, so control comes back here and the
    // state has to be asked for. Past that point the two screens are registered with the combat
    // router; without this the router would have no screen to open for the rows the tests add.
    void SetUp() override
    {
        resotest::CombatResultTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVCombatResolutionDraw::registerCombatScreen();
        KVCombatResolutionDefeatCrew::registerCombatScreen();
    }

    // The cases fill this by position, so {8, -2, 4, 4, 5} reads as kind 8, hostility -2, aiType
    // 4, faction 4, turn 5. Every field is an int: a changed order would still compile and quietly
    // turn the cases into other fights.
    struct Parting {
        // Stored as the row's resAltTypeId. The cases show the values in use: 7 is our escape, 8
        // the enemy's, 9 both withdrawing, 12 an acknowledgment, while 215 and 373 are the two
        // talent escapes.
        int kind = 9;
        int hostility = 0;
        // The captain's profession. By the cases below, 2 is a smuggler, 3 a pirate, 4 an officer,
        // 5 a merchant, 6 an explorer, 7 a spy and 50 the xeno.
        int aiType = 5;
        int faction = 4;
        int combatTurn = 5;
    };

    // Builds the finished fight in one go: a fresh enemy ship of the parting's faction, the
    // pending row that points at it, then the turn count. The id returned is the pending row's,
    // which tests use to attach a block or to check that the row is gone.
    int addDraw(const Parting& p)
    {
        Fight fight;
        fight.state = 3;
        fight.aiType = p.aiType;
        fight.faction = p.faction;
        // The main result type stays 0 and the kind of parting travels in the alternative type, so
        // resAlt is what tells one draw from another.
        fight.resType = 0;
        fight.resAlt = p.kind;
        fight.hostility = p.hostility;
        const int id = addPending(fight, addEnemy(p.faction));
        // The turn is written in a second step, on the row just made, and so must come before the
        // fight is served.
        exec("UPDATE GameCombatPending SET combatTurn = " + std::to_string(p.combatTurn) + " WHERE _id = " +
             std::to_string(id) + ";");
        return id;
    }

    // The defaults describe a fight on no ship, in no compartment, with no block to follow. A
    // negative faction can name a story contact instead: -77 stands for the contact whose
    // storyContactId is 77. A resAlt of 1001 lets the boarders take the cargo.
    struct Boarding {
        int combatShipId = 0;
        int compartmentId = 0;
        int faction = 4;
        int resAlt = 0;
        int lossBlock = 0;
    };

    // Writes the row directly, with combatType 2 for a crew fight. Hostility -3 and aiType 3 are
    // fixed, and the win and draw blocks are 0, so a loss block is the one story block such a row
    // can carry.
    int addCrewDefeat(const Boarding& b)
    {
        exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, compartmentId, "
             "combatFactionId, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, lossBlockId, drawBlockId) "
             "VALUES (2, 1, " +
             std::to_string(b.combatShipId) + ", 0, " + std::to_string(b.compartmentId) + ", " +
             std::to_string(b.faction) + ", -3, 3, 0, " + std::to_string(b.resAlt) + ", 0, " +
             std::to_string(b.lossBlock) + ", 0);");
        // The new row is found as the highest id, so this has to follow the insert at once, before
        // another pending fight is added.
        return sql("SELECT MAX(_id) FROM GameCombatPending;");
    }

    // The lines after the first row ("Continue" or "Depart").
    static std::vector<std::string> lines(KVLayerCommandList* screen)
    {
        // The list is checked before the erase because erasing the begin of an empty vector is
        // undefined. A screen without rows therefore yields an empty list, the same as a screen
        // with nothing but its first row.
        std::vector<std::string> all = titles(screen);
        if (!all.empty()) {
            all.erase(all.begin());
        }
        return all;
    }

    // Returns the body of the first row with this title. A missing row and a row with an empty
    // body both give "", so a test that expects emptiness accepts either.
    static std::string textOf(KVLayerCommandList* screen, const std::string& title)
    {
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            // The cast is unchecked: it relies on the list holding nothing but KVEGenericTableItem
            // rows.
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getTitle() == title) {
                return row->getBody();
            }
        }
        return "";
    }

    // A fatal assertion in a helper ends the helper, not the test that called it. When the map
    // does not come back the failure is recorded here and the caller still runs on to its next
    // step.
    void leave(KVCombatResoBase* screen)
    {
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
    }

    // The talent is given at level 1 and last used at turn -1000, far enough back to be ready.
    // That value doubles as a marker: a test sees that a talent was spent when the column no
    // longer holds -1000.
    int giveTalent(int memberId, int talentType)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(memberId) + ", " + std::to_string(talentType) + ", 1, -1000);");
        return sql("SELECT MAX(_id) FROM GameTalent;");
    }

    // MIN over no rows gives NULL, which IFNULL turns into 0, so a ship without a component of
    // type 9 gives 0 rather than a bad read. The component's type lies in the attached data
    // database, hence the join.
    int hyperwarpCompartment()
    {
        return sql("SELECT IFNULL(MIN(c._id), 0) FROM ShipDeckCompartment c JOIN data.ShipComponent s ON s._id = "
                   "c.shipComponentId WHERE s.componentType = 9 AND c.gameShipId = " +
                   std::to_string(ship) + ";");
    }
};

// The draw's right frame at the orders' top-right corner is 250 points wide
// and scaled 1.1 whole, where the victory's is made taller alone; the
// enemy's kind stands inside it.
TEST_F(DrawAndCrewDefeatTest, TheDrawsRightFrameIsScaledWhole)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    addDraw(Parting{});
    serve(map);
    auto* screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr) << "the router opened the draw";
    sg::SGNode* orders = screen->getOrdersPage();
    const sg::SGPoint size = screen->getTableSize();
    // The nodes are found by their tags on the orders page: 6652 is the frame, 6646 the label with
    // the enemy's kind. A tag changed in the screen shows up here as a null node.
    sg::SGNode* frame = orders->getChildByTag(6652);
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(frame->getScaleY(), 1.1f);
    // The box is measured after scaling: 250 points times 1.1 gives the 275 expected below.
    // Checking the right and top edges as well proves that the growth went left and down, since a
    // frame scaled about another point would have moved its corner.
    const sg::SGRect box = frame->boundingBox();
    EXPECT_NEAR(box.size.width, 275.0f, 0.5f);
    EXPECT_NEAR(box.getMaxX(), size.x - 10, 0.5f) << "its top-right corner stays where it stands";
    EXPECT_NEAR(box.getMaxY(), size.y - 13, 0.5f);
    sg::SGNode* kind = orders->getChildByTag(6646);
    ASSERT_NE(kind, nullptr);
    // Two opposite corners are enough: for upright rectangles, when the lowest and the highest
    // corner lie in the frame, the whole label does.
    const sg::SGRect label = kind->boundingBox();
    EXPECT_TRUE(box.containsPoint(sg::SGPoint(label.getMinX(), label.getMinY())) &&
                box.containsPoint(sg::SGPoint(label.getMaxX(), label.getMaxY())))
        << "the enemy's kind stands inside the frame";
}

// The parting by attitude and captain's kind: its lines, what it costs or
// earns with the enemy's faction and its ally, the title, and the count.
TEST_F(DrawAndCrewDefeatTest, TheDrawsPartingFollowsAttitudeAndProfession)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Conflict type 5 between factions 4 and 6 makes 6 the enemy's ally. The cases watch faction 6
    // to see whether a loss with faction 4 is passed on.
    exec("INSERT INTO GameConflict (factionId, factionId2, conflictType) VALUES (4, 6, 5);");
    // The change in standing is given as a range because it is drawn at random; a case that must
    // leave standing alone uses 0 for both ends.
    struct Case {
        const char* name;
        Parting parting;
        int ourFaction;
        std::vector<std::string> lines;  // a prefix of the lines
        int enemyChangeLow, enemyChangeHigh;
        bool allySharesLoss;
        const char* title;
    };
    // Neighbouring cases mark where one attitude ends. At -1 an officer is hostile but an explorer
    // is neutral; the ally hears of it from a spy at -5 and a smuggler at -3, not from an officer
    // at -2. At 1 an acknowledgment earns standing when our ship flies faction 4's colours and is
    // neutral under faction 1's.
    const Case cases[] = {
        {"a merchant withdrawing at 0", {9, 0, 5, 4, 5}, 1, {"Mutual Withdraw", "Crew Experience"}, 0, 0, false,
         "ENCOUNTER OVER, CAPTAIN!"},
        {"a hostile officer escaping", {8, -2, 4, 4, 5}, 1, {"Reputation Lost", "Crew Experience"}, -6, -1, false,
         "BATTLE CONCLUDED, CAPTAIN!"},
        {"a hostile pirate costs nothing", {7, -2, 3, 4, 5}, 1, {}, 0, 0, false, "BATTLE CONCLUDED, CAPTAIN!"},
        {"an independent costs nothing", {8, -2, 4, 0, 5}, 1, {}, 0, 0, false, "BATTLE CONCLUDED, CAPTAIN!"},
        {"an officer at -1 is hostile", {9, -1, 4, 4, 5}, 1, {"Reputation Lost", "Crew Experience"}, -6, -1, false,
         "ENCOUNTER OVER, CAPTAIN!"},
        {"an explorer at -1 is neutral", {7, -1, 6, 4, 5}, 1, {"Escaped Battle", "Crew Experience"}, 0, 0, false,
         "BATTLE CONCLUDED, CAPTAIN!"},
        {"a spy at -5 tells its ally", {9, -5, 7, 4, 5}, 1,
         {"Reputation Lost", "Conflict Reputation Lost", "Crew Experience"}, -6, -1, true, "ENCOUNTER OVER, CAPTAIN!"},
        {"a smuggler at -3 is the most hostile", {8, -3, 2, 4, 5}, 1,
         {"Reputation Lost", "Conflict Reputation Lost", "Crew Experience"}, -6, -1, true,
         "BATTLE CONCLUDED, CAPTAIN!"},
        {"a merchant's acknowledgment is neutral", {12, 3, 5, 4, 5}, 1, {"Friendly Acknowledgment", "Crew Experience"},
         0, 0, false, "ALLY ACKNOWLEDGED"},
        {"an officer's acknowledgment earns standing", {12, 3, 4, 4, 5}, 1, {"Crew Experience", "Reputation Gained"},
         1, 4, false, "ALLY ACKNOWLEDGED"},
        {"a friendly officer escaping is neutral", {8, 3, 4, 4, 5}, 1, {"Enemy Escaped", "Crew Experience"}, 0, 0,
         false, "BATTLE CONCLUDED, CAPTAIN!"},
        {"at 1 under their colours", {12, 1, 4, 4, 5}, 4, {"Crew Experience", "Reputation Gained"}, 1, 4, false,
         "ALLY ACKNOWLEDGED"},
        {"at 1 under other colours", {12, 1, 4, 4, 5}, 1, {"Friendly Acknowledgment", "Crew Experience"}, 0, 0, false,
         "ALLY ACKNOWLEDGED"},
        {"an attitude beyond 5", {9, 7, 4, 4, 5}, 1, {}, 0, 0, false, "ENCOUNTER OVER, CAPTAIN!"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemy's one alliance is with faction 6: the galaxy's turns
        // between cases may have formed others.
        exec("DELETE FROM GameConflict WHERE NOT (factionId = 4 AND factionId2 = 6 AND conflictType = 5);");
        // Both standings go back to 20 before each fight, so the change is simply the new value
        // less 20, whatever the case before cost.
        standing(map, 4, 20);
        standing(map, 6, 20);
        exec("UPDATE GameShip SET factionId = " + std::to_string(c.ourFaction) + " WHERE _id = " +
             std::to_string(ship) + ";");
        // The figure on the map was built from the old ship row; it is built again so that the
        // screen sees the faction just written.
        map->setUpShipFigure(false);
        const int id = addDraw(c.parting);
        // The count of draws grows from case to case on the same save, so each case compares with
        // the value just before its own fight.
        const int drawsBefore = score(16);
        serve(map);
        auto* screen = shown<KVCombatResolutionDraw>();
        ASSERT_NE(screen, nullptr) << "the router opened the draw";
        // In these cases the title follows the kind alone: 9 is an encounter over, 7 and 8 a
        // battle concluded, 12 an ally acknowledged. Attitude and profession change the lines and
        // the standing but not the title.
        EXPECT_EQ(screen->getTitleText(), c.title);
        ASSERT_FALSE(titles(screen).empty());
        EXPECT_EQ(titles(screen)[0], "Continue");
        std::vector<std::string> got = lines(screen);
        // Cut to the expected length so that further lines are allowed. A shorter list is left as
        // it is and fails the comparison, so a missing line is still caught.
        if (got.size() > c.lines.size()) {
            got.resize(c.lines.size());
        }
        EXPECT_EQ(got, c.lines);
        // An empty prefix would match any list, so a case that expects no lines has to say so
        // outright.
        if (c.lines.empty()) {
            EXPECT_TRUE(lines(screen).empty());
        }
        // For example, a standing that fell from 20 to 16 is a change of -4: within -6 to -1, and
        // in the cases where the ally shares the loss faction 6 must stand at 16 too.
        const int change = rep(4) - 20;
        EXPECT_GE(change, c.enemyChangeLow);
        EXPECT_LE(change, c.enemyChangeHigh);
        if (c.allySharesLoss) {
            EXPECT_EQ(rep(6) - 20, change) << "the ally loses as much";
        } else if (c.enemyChangeLow > 0) {
            // An officer's friends may think better of us too, by 0 to 2.
            EXPECT_GE(rep(6) - 20, 0);
            EXPECT_LE(rep(6) - 20, 2);
        } else {
            EXPECT_EQ(rep(6), 20);
        }
        EXPECT_EQ(score(16), drawsBefore + 1);
        // Counter 41 is for draws with the xeno. None of these cases has such an enemy, so it
        // stays at 0 throughout.
        EXPECT_EQ(score(41), 0);
        if (first) {
            // The player leaves through the row; the parting is committed
            // with the close of the fight.
            first = false;
            touchRow(screen, "Continue");
            tick(1.0f);
            ASSERT_TRUE(onMap());
            EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"),
                      0);
            EXPECT_EQ(committedInt("SELECT scoreValue FROM GameScore WHERE scoreType = 16;"), score(16));
            EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameState WHERE stateType = 2400;"), 0);
        } else {
            leave(screen);
        }
    }
}

// A talent that hides our identity cuts a hostile parting's loss to 1; a
// talent that prevents nothing stays ready, except in the most hostile
// partings, where it is used whatever it does.
TEST_F(DrawAndCrewDefeatTest, AnIdentityTalentPreventsMostOfTheLoss)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("INSERT INTO GameConflict (factionId, factionId2, conflictType) VALUES (4, 6, 5);");
    // The captain carries the talent for the whole test; what varies is the stealth skill, the
    // hostility and the random seed.
    const int talent = giveTalent(captainId, 2400);
    struct Case {
        const char* name;
        int skill;
        int hostility;
    };
    const Case cases[] = {
        {"a skilled officer at -2", 9, -2},
        {"an unskilled officer at -2", 0, -2},
        {"a skilled officer at -5", 9, -5},
        {"an unskilled officer at -5", 0, -5},
    };
    int seen = 0;
    for (const Case& c : cases) {
        // The size of the loss is random, and with it whether there is anything to prevent. Fixed
        // seeds make the run repeatable, and four for each case give the different outcomes below
        // a chance to occur.
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            exec("UPDATE GameCharacter SET skStealth = " + std::to_string(c.skill) + " WHERE gameCharacterId = " +
                 std::to_string(captainId) + ";");
            // A talent spent in the last round would be on cooldown now, and the check for use
            // compares with -1000, so the column is put back each time.
            exec("UPDATE GameTalent SET talentUsedTurn = -1000 WHERE _id = " + std::to_string(talent) + ";");
            standing(map, 4, 20);
            standing(map, 6, 20);
            map->setUpShipFigure(false);
            // The skill is read from the rebuilt figure and not taken from the case, so the
            // expected amount rests on the value the crew member reports in play.
            const int skill = map->getShipFigure()->getCrewMember(captainId)->getSkillByKey("SKILLS_STEALTH");
            addDraw({8, c.hostility, 4, 4, 5});
            // Seeded after the ship and the fight are set up and right before serving, so that
            // random numbers drawn during the setup cannot shift the result.
            setRandomState(seed);
            serve(map);
            auto* screen = shown<KVCombatResolutionDraw>();
            ASSERT_NE(screen, nullptr);
            const int lost = 20 - rep(4);
            const std::string note = textOf(screen, "False Transponder");
            const bool used = sql("SELECT talentUsedTurn FROM GameTalent WHERE _id = " + std::to_string(talent) +
                                  ";") != -1000;
            EXPECT_GE(lost, 1);
            if (!note.empty()) {
                // The line names what was prevented; the rest was lost.
                ++seen;
                // The talent prevents as much as the skill allows but leaves a loss of at least 1.
                // With a full loss of 6 and a skill of 9 it prevents 5 and 1 is lost; with a skill
                // of 3 it would prevent 3 and 3 would be lost. The full loss is recovered as
                // prevented plus lost.
                int prevented = 0;
                ASSERT_EQ(std::sscanf(note.substr(note.find("prevented identification and ")).c_str(),
                                      "prevented identification and %d", &prevented),
                          1);
                EXPECT_EQ(prevented, std::min(skill, prevented + lost - 1));
                EXPECT_LE(prevented + lost, 6);
                EXPECT_TRUE(used);
                EXPECT_EQ(rep(6), 20) << "the allies hear nothing of a hidden ship";
            } else if (skill > 0 && lost > 1) {
                // Reached when the talent left no line. With a skill above 0 and more than 1 lost,
                // there was something to prevent and the means to do it, so the missing line is
                // itself the failure.
                ADD_FAILURE() << "a loss above 1 with a skilled officer is cut";
            } else if (c.hostility == -5 && lost > 1) {
                // At -5 the talent is spent even when an unskilled officer prevents nothing, and
                // the ally's standing is still untouched. A loss of exactly 1 enters none of these
                // branches, as it leaves nothing to cut.
                EXPECT_TRUE(used) << "the most hostile parting uses the talent";
                EXPECT_EQ(rep(6), 20);
            } else if (lost > 1) {
                EXPECT_FALSE(used) << "a talent that prevented nothing stays ready";
            }
            leave(screen);
        }
    }
    // The checks on the prevented amount run only when the talent's line appears; this makes sure
    // that it did at least once, so the test cannot pass without them.
    EXPECT_GT(seen, 0);
}

// The talent escapes: Skip Off the Void costs the drive and fuel and counts
// as our escape; Dubious Handshake goes on cooldown and counts as both
// withdrawing; neither gives experience.
TEST_F(DrawAndCrewDefeatTest, TalentEscapesCostTheirPriceAndGiveNoExperience)
{
    const std::string s = std::to_string(ship);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int drive = hyperwarpCompartment();
    // Both cases damage this compartment and read it back. With an id of 0 the updates would match
    // no row and the later checks would fail for a reason hard to trace.
    ASSERT_GT(drive, 0) << "the fixture ship has a hyperwarp drive";

    // A fuelAfter of -1 means that the exact amount is not known, and the fuel must merely have
    // dropped by 5 or more.
    struct Case {
        const char* name;
        int damageBefore;
        int fuelBefore;
        int damageLow, damageHigh;
        int fuelAfter;
    };
    // The first case shows the fuel stopping at 0 when just 3 are left, with the drive going from
    // 0 to between 50 and 54. The second starts at 80, where the same damage would pass 100 and is
    // held there; its fuel must fall from 200 to 195 or less.
    const Case cases[] = {
        {"no navigator: skill 10", 0, 3, 50, 54, 0},
        {"a damaged drive stops at 100", 80, 200, 100, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE ShipDeckCompartment SET componentDamage = " + std::to_string(c.damageBefore) +
             " WHERE _id = " + std::to_string(drive) + ";");
        exec("UPDATE GameShip SET fuel = " + std::to_string(c.fuelBefore) + " WHERE _id = " + s + ";");
        // Damage and fuel were changed behind the map's back, so the figure is rebuilt before the
        // fight is served.
        map->setUpShipFigure(false);
        // A pirate is used because a hostile parting from one costs no standing and adds no line,
        // which leaves the talent's own line alone on the screen.
        addDraw({215, -2, 3, 4, 5});
        serve(map);
        auto* screen = shown<KVCombatResolutionDraw>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getTitleText(), "BATTLE CONCLUDED, CAPTAIN!");
        EXPECT_TRUE(screen->isTalentEscape());
        EXPECT_EQ(lines(screen), std::vector<std::string>{"Skip Off the Void"}) << "a pirate parting adds nothing";
        const int damage = sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(drive) + ";");
        EXPECT_GE(damage, c.damageLow);
        EXPECT_LE(damage, c.damageHigh);
        const int fuel = sql("SELECT fuel FROM GameShip WHERE _id = " + s + ";");
        if (c.fuelAfter >= 0) {
            EXPECT_EQ(fuel, c.fuelAfter);
        } else {
            EXPECT_LE(fuel, c.fuelBefore - 5);
        }
        EXPECT_NE(screen->getNarrative().find("has escaped from the"), std::string::npos) << "told as our escape";
        leave(screen);
    }

    // The handshake with a negotiator who cannot fail, then without one. The
    // map's own event list keeps the log entries it posts.
    map->setMapHud(KVRegionMapHud::attachToScene(scene, map));
    // The skill is written here but takes effect when the figure is rebuilt below, together with
    // the talent granted in between.
    exec("UPDATE GameCharacter SET skNegotiate = 100 WHERE gameCharacterId = " + std::to_string(captainId) + ";");
    // One kind of rumour left to learn, so that the handshake's pick of a
    // kind cannot land on one the save has none of.
    exec("UPDATE RumorQuadrant SET characterKnows = 1; UPDATE RumorZone SET characterKnows = 1; "
         "UPDATE RumorPlanet SET characterKnows = 1; "
         "INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) "
         "SELECT _id, 1, 0, 9999, 0 FROM map.MapPlanet ORDER BY _id LIMIT 1;");
    // Guards the setup: with exactly one unknown rumour, the talent has one thing to learn and the
    // log can be searched for a single entry.
    ASSERT_EQ(sql("SELECT COUNT(*) FROM RumorPlanet WHERE characterKnows = 0;"), 1);
    const int handshake = giveTalent(captainId, 373);
    map->setUpShipFigure(false);
    // Read before the fight, so that the talent's mark of use can be compared with the turn on
    // which the fight took place.
    const int turn = sql("SELECT turn FROM GameData;");
    addDraw({373, 0, 6, 4, 1});
    serve(map);
    auto* screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE _id = " + std::to_string(handshake) + ";"), turn);
    std::vector<std::string> got = lines(screen);
    ASSERT_EQ(got.size(), 2u);
    // rfind with position 0 tests for a prefix: the line starts with the talent's name and carries
    // more text when a rumour was learned.
    EXPECT_EQ(got[0].rfind("Dubious Handshake", 0), 0u);
    EXPECT_EQ(got[1], "Mutual Withdraw") << "counted as both withdrawing, without experience";
    // A rumour learned keeps its own title on the log entry; the talent is
    // told on the line under it.
    ASSERT_NE(got[0], "Dubious Handshake") << "the handshake learned a rumour";
    const std::string byTalent = "Learned Rumor by Talent: ";
    std::vector<KVEShipsLogModel*> learned;
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
        auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
        // The two texts are joined for the search so that an entry is found whichever of them
        // names the talent. The checks after the loop then settle which one it must be.
        if ((entry->getLogEntry() + entry->getHeadline()).find(byTalent) != std::string::npos) {
            learned.push_back(entry);
        }
    }
    ASSERT_EQ(learned.size(), 1u);
    EXPECT_FALSE(learned[0]->getLogEntry().empty());
    EXPECT_EQ(learned[0]->getLogEntry().find(byTalent), std::string::npos) << "the rumour's title stays";
    EXPECT_EQ(learned[0]->getHeadline().rfind(byTalent, 0), 0u) << learned[0]->getHeadline();
    EXPECT_EQ(screen->getNarrative(), "Both our ship and the " + std::string(factionName(4)) + " " +
                                          professionName(6) + " gave orders to depart.");
    leave(screen);

    // The same fight again with the talent used a moment ago. The row still claims an escape by
    // that talent, but with none ready the screen has nothing to tell, so both the lines and the
    // narrative are empty.
    addDraw({373, 0, 6, 4, 1});
    serve(map);
    screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(lines(screen).empty()) << "no ready talent: no line, no outcome, no experience";
    EXPECT_TRUE(screen->getNarrative().empty());
    leave(screen);
}

// The crew's reaction: Peacemakers gain, Merciless crew of another faction
// lose at a hostile parting; the xeno give experience instead, unless a
// talent ended the fight.
TEST_F(DrawAndCrewDefeatTest, TheCrewReactsByTraitOrToTheXeno)
{
    const std::string s = std::to_string(ship);
    // The lowest id among the hands is looked up and the next two are taken as consecutive, which
    // relies on the fixture creating the hands one after another.
    const std::vector<int> hands = {sql("SELECT MIN(gameCharacterId) FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + s + ";")};
    const int second = hands[0] + 1;
    const int third = hands[0] + 2;
    // Trait 45 is the Peacemaker and goes to two hands; trait 78 is the Merciless and goes to the
    // third. This gives the counts 2 and 1 in the morale texts.
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
         std::to_string(hands[0]) + ", 45, 1), (" + std::to_string(second) + ", 45, 1), (" + std::to_string(third) +
         ", 78, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int hostility;
        int mercilessFaction;
        std::string morale;
    };
    // The first sentence ends with a space, ready for the second to be joined on. When no
    // Merciless crew member reacts that space remains, so the shorter texts end with it and must
    // match exactly.
    const Case cases[] = {
        {"hostile, the Merciless of another faction", -2, 1,
         "2 crew with the Peacemaker Trait have gained 6 Morale. 1 crew with the Merciless Trait has lost 3 Morale."},
        {"at 0 the Merciless keep their morale", 0, 1, "2 crew with the Peacemaker Trait have gained 6 Morale. "},
        {"the Merciless of the enemy's faction", -2, 4, "2 crew with the Peacemaker Trait have gained 6 Morale. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE GameCharacter SET factionId = " + std::to_string(c.mercilessFaction) +
             " WHERE gameCharacterId = " + std::to_string(third) + ";");
        // The Peacemakers start low so that a gain can be seen, and the Merciless starts at 10 so
        // that a loss of 3 gives a plain 7. Both are reset for each case, since the reactions are
        // written to the save.
        exec("UPDATE Character SET spirit = 2 WHERE _id IN (" + std::to_string(hands[0]) + ", " +
             std::to_string(second) + ");");
        exec("UPDATE Character SET spirit = 10 WHERE _id = " + std::to_string(third) + ";");
        map->setUpShipFigure(false);
        addDraw({9, c.hostility, 3, 4, 5});
        serve(map);
        auto* screen = shown<KVCombatResolutionDraw>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(textOf(screen, "Crew Morale"), c.morale);
        EXPECT_GT(sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(second) + ";"), 2);
        // The expected text decides the number: if it mentions the Merciless the third hand falls
        // from 10 to 7, otherwise the 10 must be untouched.
        EXPECT_EQ(sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(third) + ";"),
                  c.morale.find("Merciless") != std::string::npos ? 7 : 10);
        leave(screen);
    }

    const int xenoDraws = score(41);
    // Both the profession and the faction are 50 here. The draw then counts in score 41 as well,
    // and the crew gets experience in place of the reaction by traits.
    addDraw({8, -2, 50, 50, 5});
    serve(map);
    auto* screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(score(41), xenoDraws + 1);
    const std::string xp = textOf(screen, "Crew Experience");
    EXPECT_EQ(xp.rfind("We have faced the xeno and survived.", 0), 0u);
    EXPECT_TRUE(textOf(screen, "Crew Morale").empty());
    leave(screen);

    // A talent's escape from the xeno earns no experience: the crew react by
    // their traits as at any other parting.
    exec("UPDATE Character SET spirit = 2 WHERE _id IN (" + std::to_string(hands[0]) + ", " +
         std::to_string(second) + ");");
    exec("UPDATE Character SET spirit = 10 WHERE _id = " + std::to_string(third) + ";");
    map->setUpShipFigure(false);
    addDraw({215, -2, 50, 50, 5});
    serve(map);
    screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr);
    // An escape by talent still counts as a draw with the xeno, the second in this test, though it
    // brings no experience.
    EXPECT_EQ(score(41), xenoDraws + 2);
    EXPECT_TRUE(textOf(screen, "Crew Experience").empty());
    EXPECT_EQ(textOf(screen, "Crew Morale"),
              "2 crew with the Peacemaker Trait have gained 6 Morale. 1 crew with the Merciless Trait has lost 3 Morale.");
    EXPECT_GT(sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(second) + ";"), 2);
    EXPECT_EQ(sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(third) + ";"), 7);
    leave(screen);
}

// The crew defeat by where the fight was: the sabotage, Crippling Dread and
// the stolen cargo in that order, the count, and nothing written twice when
// the screen is reopened.
TEST_F(DrawAndCrewDefeatTest, ALostCrewFightOpensTheCrewDefeatWithItsConsequences)
{
    const std::string s = std::to_string(ship);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // One compartment serves all cases: its damage is set before each fight and read after it,
    // even where the fight's row points elsewhere, to show that it was then left alone.
    const int compartment = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";");
    const int enemy = addEnemy(4);
    // The flags ours and otherShip choose the fight's ship, with neither meaning no ship at all.
    // The compartment may be the shared one (-1), none (0) or an id that does not exist.
    struct Case {
        const char* name;
        bool ours;
        bool otherShip;
        int compartmentId;  // -1: the fixture's
        int damageBefore;
        int faction;
        int resAlt;
        std::vector<std::string> lines;
        int damageLow, damageHigh;
        const char* summaryEnd;
        int xenoCount;
    };
    // Sabotage takes 50 to between 81 and 100, a rise of 31 to 50; from 90 the same rise would
    // pass 100 and stops there. It needs our ship and a compartment that can be read, while
    // Crippling Dread needs just our ship. Factions 50 and 51 add to the xeno count.
    const Case cases[] = {
        {"our ship at damage 50", true, false, -1, 50, 4, 0, {"Ship Sabotaged", "Crippling Dread!"}, 81, 100,
         "in defense of our ship against a hostile boarding party.", 0},
        {"our ship at damage 90", true, false, -1, 90, 50, 0, {"Ship Sabotaged", "Crippling Dread!"}, 100, 100,
         "in defense of our ship against a hostile boarding party.", 1},
        {"our ship, no compartment", true, false, 0, 10, -1, 0, {"Crippling Dread!"}, 10, 10,
         "in defense of our ship against a hostile boarding party.", 0},
        {"our ship, a compartment that cannot be read", true, false, 999999, 10, 51, 1001,
         {"Crippling Dread!", "Cargo Stolen!"}, 10, 10, "in defense of our ship against a hostile boarding party.", 1},
        {"boarding an enemy ship", false, true, -1, 10, 4, 0, {}, 10, 10, "while boarding an enemy ship.", 0},
        {"no ship, the boarders take the cargo", false, false, -1, 10, 4, 1001, {"Cargo Stolen!"}, 10, 10, "in battle.",
         0},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE ShipDeckCompartment SET componentDamage = " + std::to_string(c.damageBefore) + " WHERE _id = " +
             std::to_string(compartment) + ";");
        // Effects and cargo left by the last case would spoil the counts below, so each case
        // starts with no effect and a single lot of cargo.
        exec("DELETE FROM GameShipEffect; DELETE FROM ShipCargo WHERE gameShipId = " + s + ";");
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + s + ", 1, 6, 60);");
        map->setUpShipFigure(false);
        Boarding b;
        // Our ship is tested first, then the enemy's; 0 is left for a fight on no ship. The enemy
        // id is the one made before the loop, so the cases share one enemy ship.
        b.combatShipId = c.ours ? ship : c.otherShip ? enemy : 0;
        b.compartmentId = c.compartmentId == -1 ? compartment : c.compartmentId;
        b.faction = c.faction;
        b.resAlt = c.resAlt;
        const int id = addCrewDefeat(b);
        // Both counters carry over from the earlier cases, so the value before serving is what the
        // increase is measured from.
        const int lost = score(21);
        const int xeno = score(38);
        serve(map);
        auto* screen = shown<KVCombatResolutionDefeatCrew>();
        ASSERT_NE(screen, nullptr) << "the router opened the crew defeat";
        EXPECT_EQ(titles(screen)[0], "Depart");
        EXPECT_EQ(lines(screen), c.lines);
        const int damage =
            sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(compartment) + ";");
        EXPECT_GE(damage, c.damageLow);
        EXPECT_LE(damage, c.damageHigh);
        const bool dread = c.ours;
        // The effect must exist once and with 4 active turns; a second row, or one with another
        // duration, changes the count and fails.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId = " + s +
                      " AND effectType = 55 AND activeTurns = 4;"),
                  dread ? 1 : 0);
        // The lot of 6 is removed as a whole when the boarders steal it, so the row count goes
        // from 1 to 0.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = " + s + ";"), c.resAlt == 1001 ? 0 : 1);
        EXPECT_EQ(score(21), lost + 1);
        EXPECT_EQ(score(38), xeno + c.xenoCount);
        const std::string& summary = screen->getSummaryText();
        EXPECT_EQ(summary, std::string("Our crew fought bravely, but were defeated ") + c.summaryEnd);
        // The account opens the narrative box above the orders, wrapped 300
        // points short of the orders' width.
        auto* text = dynamic_cast<sg::SGLabelBMFont*>(
            screen->getOrdersPage()->getChildByTag(KVCombatResolutionDefeatCrew::kSummaryTag));
        ASSERT_NE(text, nullptr) << "the account is on the orders page";
        EXPECT_EQ(std::string(text->getString()), summary);
        EXPECT_POINT_EQ(text->getAnchorPoint(), sg::SGPoint(0, 1));
        EXPECT_POINT_EQ(text->getPosition(), sg::SGPoint(20, screen->getTableSize().y - 8));
        EXPECT_FLOAT_EQ(text->getWidth(), screen->getTableSize().x - 300);

        if (first) {
            // Something commits while the screen is up and the game comes
            // back to the same row: nothing is written twice.
            first = false;
            // The commit stores the consequences while the pending row is still there. Popping the
            // scene without using the Depart row returns to the map with the fight unclosed, and
            // the map's queue then serves it a second time.
            map->commitSaveTransaction();
            director->popScene();
            tick(1.5f);
            auto* again = shown<KVCombatResolutionDefeatCrew>();
            ASSERT_NE(again, nullptr);
            // The reopened screen recognises a fight whose consequences are already written. The
            // damage, the effect and the defeat count are compared with the first visit to prove
            // that nothing was added.
            EXPECT_TRUE(again->wasAlreadySettled());
            EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " +
                          std::to_string(compartment) + ";"),
                      damage);
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect WHERE effectType = 55;"), 1);
            EXPECT_EQ(score(21), lost + 1);
            touchRow(again, "Depart");
            tick(1.0f);
            ASSERT_TRUE(onMap());
            EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
            EXPECT_EQ(committedInt("SELECT scoreValue FROM GameScore WHERE scoreType = 21;"), lost + 1);
            EXPECT_EQ(committedInt("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " +
                                   std::to_string(compartment) + ";"),
                      damage);
        } else {
            // The first case leaves by touching the row and the others by the back key, so both
            // ways out are covered and both must close the fight.
            pressBack();
            tick(1.5f);
            ASSERT_TRUE(onMap());
        }
    }
}

// A crew fight lost: the member knocked out under a lasting stance and the
// one who fled hold no combatant row any more, yet their effects end with
// the fight as every other does; the next fight sets them up without them.
TEST_F(DrawAndCrewDefeatTest, ALostCrewFightsEffectsDoNotReachTheNextFight)
{
    // SetUp registers the two result screens alone; the second half of this test also needs the
    // router to open a crew fight.
    KVCombatCrew::registerCombatScreen();
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The crew fight reads its keys from the profile; the map keeps its own
    // handle, which it closes as it goes.
    KV2CoreDb* mapsOwn = map->getCoreDb();
    map->setCoreDb(databases().profile.get());
    // The pointer serves as a guard: its deleter puts the map's own handle back on every way out
    // of the test, including a failed assertion. A deleter does not run for a null pointer, so the
    // map has to be checked before this.
    const std::unique_ptr<void, std::function<void(void*)>> restore(map, [map, mapsOwn](void*) {
        map->setCoreDb(mapsOwn);
    });
    const std::string s = std::to_string(ship);
    // The first and second hand by row id. They get different effects below, so that each can be
    // looked for by its own type in the next fight.
    const int knockedOut = sql("SELECT gameCharacterId FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + s +
                               " ORDER BY _id LIMIT 1;");
    const int fled = sql("SELECT gameCharacterId FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + s +
                         " ORDER BY _id LIMIT 1 OFFSET 1;");
    const int enemy = addEnemy(4);
    const std::string e = std::to_string(enemy);
    const int boarder = sql("SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " + e +
                            " AND crewTypeId = 3 LIMIT 1;");
    Boarding b;
    b.combatShipId = enemy;
    const std::string lost = std::to_string(addCrewDefeat(b));
    // Only the winner's row is left; the stances last far beyond the fight.
    exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, characterPlayerId) "
         "VALUES (" + lost + ", 2, " + std::to_string(boarder) + ", 0, 1);");
    // Twenty turns is far more than the fights here last, so an effect that is gone was removed by
    // the close of the fight and did not simply run out.
    exec("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" + std::to_string(knockedOut) +
         ", 1502, 20), (" + std::to_string(fled) + ", 1507, 20), (" + std::to_string(boarder) + ", 1503, 20);");
    serve(map);
    auto* screen = shown<KVCombatResolutionDefeatCrew>();
    ASSERT_NE(screen, nullptr);
    leave(screen);
    // The whole table is counted, not just our crew, so the boarder's effect must be gone from the
    // committed save as well.
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM CharacterEffect;"), 0);

    // The next fight: the knocked-out member against the same boarder.
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, combatTurn, combatFactionId) VALUES "
         "(2, 0, " + e + ", 1, 4);");
    const std::string next = std::to_string(sql("SELECT MAX(_id) FROM GameCombatPending;"));
    // A characterPlayerId of -1 is our side and 1 is the enemy's, and slots count separately for
    // each: our two take 0 and 1, the boarder takes 0 again.
    exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, characterPlayerId, "
         "initScore) VALUES (" + next + ", 2, " + std::to_string(knockedOut) + ", 0, -1, -1), (" + next + ", 2, " +
         std::to_string(fled) + ", 1, -1, -1), (" + next + ", 2, " + std::to_string(boarder) + ", 0, 1, -1);");
    serve(map);
    auto* fight = shown<KVCombatCrew>();
    ASSERT_NE(fight, nullptr) << "the router opened the next crew fight";
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        // The figures are kept by slot, so slot 0 is the member knocked out earlier, who held
        // effect 1502, and slot 1 the one who fled with 1507.
        auto* figure = dynamic_cast<KVCombatCharacterSprite*>(fight->getPlayerFigures()->objectForKey(slot));
        ASSERT_NE(figure, nullptr);
        EXPECT_FALSE(figure->hasEffect(slot == 0 ? 1502 : 1507)) << "no stance of the lost fight";
    }
    auto* foe = dynamic_cast<KVCombatCharacterSprite*>(fight->getEnemyFigures()->objectForKey(0));
    ASSERT_NE(foe, nullptr);
    EXPECT_FALSE(foe->hasEffect(1503));
    // The new fight is left unfinished. Its scene is unwound here, while the profile handle is
    // still in place, and the guard restores the map's own handle after that.
    director->popToRootScene();
    tick(0.5f);
}

// The loss block plays over a bare screen with our standing with the story
// contact's faction; the screen takes no touch and no key while the block's
// scene fades in over it, so a back key then cannot leave the fight.
TEST_F(DrawAndCrewDefeatTest, TheCrewDefeatsLossBlockPlaysWithTheContactsFaction)
{
    std::vector<int> factions;
    KVLayerCommandList* host = nullptr;
    bool bare = false;
    bool inputOn = true;
    // Stands in for the block player and records what the screen looks like at the moment the
    // block is asked for, which cannot be seen from outside afterwards. It returns an empty layer,
    // so that there is still a scene to show and later to pop.
    KVBlockPlayerOpener::setMaker([&](KVMapGameActivity* activity, int, KVECharacterRankModel* rank,
                                      KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
        // A missing rank is recorded as -99, so it fails the comparison with faction 6 instead of
        // crashing the test.
        factions.push_back(rank != nullptr ? rank->getFactionId() : -99);
        host = dynamic_cast<KVLayerCommandList*>(activity);
        bare = host != nullptr && !host->getOrdersPage()->isVisible();
        // True if either touches or keys are still accepted, so a false value proves that both are
        // off.
        inputOn = director->getTouchDispatcher()->isDispatchEvents() || (host != nullptr && host->isKeypadEnabled());
        return sg::SGLayer::create();
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int zone = addZone(2, 1, 6);
    // The contact has storyContactId 77 and faction 6. The fight's faction of -77 has to be
    // resolved through this row to reach a standing with faction 6.
    exec("INSERT INTO GameContact (contactId, factionId, displayName, mapZoneId, storyContactId) VALUES ((SELECT "
         "MIN(_id) FROM data.Contact), 6, 'Ilsa', " +
         std::to_string(zone) + ", 77);");
    Boarding b;
    b.faction = -77;
    b.lossBlock = 2400;
    addCrewDefeat(b);
    serve(map);
    // Comparing the whole list checks two things at once: the block was asked for exactly once,
    // and with the contact's faction.
    ASSERT_EQ(factions, std::vector<int>{6});
    EXPECT_TRUE(bare);
    EXPECT_FALSE(inputOn) << "the screen's input is off while the block comes";
    ASSERT_NE(dynamic_cast<KVCombatResolutionDefeatCrew*>(host), nullptr);
    // Ends the block as its own player would, by taking its scene off. The screen beneath must
    // then show its panels and accept input again.
    director->popScene();
    tick(1.0f);
    EXPECT_TRUE(host->getOrdersPage()->isVisible()) << "the panels come back";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents() && host->isKeypadEnabled())
        << "and take touches and keys again";
    EXPECT_EQ(factions.size(), 1u);
    // The maker holds references to this test's local variables, so it must be taken out before
    // they go out of scope.
    KVBlockPlayerOpener::setMaker({});
}

// The draw's reports as the player reads them: the ship report closes with
// this turn's log and the crew's wounds; the politics tab tells our standing
// with the ship's and the quadrant's factions, the quadrant's rumour and the
// conflicts at play.
TEST_F(DrawAndCrewDefeatTest, TheDrawsReportsTellTheShipTheCrewAndThePolitics)
{
    // The expected lines name every conflict and rumour at play, so anything the save already
    // holds has to go first.
    exec("DELETE FROM GameConflict; DELETE FROM RumorQuadrant;");
    // The map reads the quadrant's rumour as it is entered: at its opening,
    // and again as each result screen leaves.
    auto setRumor = [this](bool rumor) {
        exec("DELETE FROM RumorQuadrant;");
        if (rumor) {
            exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
                 "characterIgnored, gameContactId) VALUES (1, 3, 10, 5000, 1, 0, 0);");
        }
    };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::string quadrantName = map->getCurrentQuadrant()->getName();
    // Puts together the exact sentence for a faction and a standing. The title comes from the
    // rules table, so a renamed title does not break the test while a changed sentence does.
    auto standingLine = [](int faction, int rep) {
        return std::string("Our Reputation with this Ship Captain's Faction can play a major role in how they respond "
                           "to our presence. We're known as a ") +
               reputationTitle(rep) + " to " + factionName(faction) + ", with a Reputation of " + std::to_string(rep) +
               ".";
    };
    const std::string quadrantLine = std::string("Our Reputation with ") + factionName(3) +
                                     ", who rule this Quadrant, plays a major role in how any ship will respond to our "
                                     "presence. We're known as a " + reputationTitle(20) + " to " + factionName(3) +
                                     ", with a Reputation of 20.";
    const std::vector<std::string> noRumor{"Rumors", "No Rumors",
                                           "No rumors or events are having any impact on this encounter."};
    struct Case {
        const char* name;
        int enemyFaction;
        int permit, edict, rank;
        bool rumor;
        int captainFaction;
        std::vector<std::string> lines;
    };
    // Faction 3 rules the quadrant. The cases are a ship of that same faction, a ship of faction 4
    // with every kind of grade set, and a captain who belongs to faction 3. Two lists are built by
    // a function because they take in the shared lines about no rumours.
    const Case cases[] = {
        {"the quadrant's own faction, nothing at play", 3, 0, 0, 0, false, 1,
         [&] {
             std::vector<std::string> l{"Reputation", "Ship", standingLine(3, 20),
                                        "The Ship and the Quadrant are both operated by the same Faction. Our "
                                        "reputation with them is all that matters here."};
             l.insert(l.end(), noRumor.begin(), noRumor.end());
             l.insert(l.end(), {"Conflicts", "Captain Conflicts",
                                "There are no political intrigues between the factions of our ship.",
                                "Quadrant Conflicts", "There are no political intrigues involving the quadrant's "
                                                      "faction."});
             return l;
         }()},
        {"another faction with every grade, a rumour and two conflicts", 4, 2, 1, 3, true, 1,
         {"Reputation", "Ship", standingLine(4, 20),
          std::string("Our Velmorran's license includes a Trade Permit with ") + factionName(4) +
              ", and they consider us a " + traderRankTitle(2) + ", with a Permit of Rank 2.",
          std::string("Our Velmorran's license includes a Death Warrant with ") + factionName(4) +
              ", and they consider us a " + hunterRankTitle(1, 4) + ", with an Edict of Rank 1.",
          std::string("We are decorated with the military rank of ") +
              militaryRankTitle(3, factionRankTitleSet(4)) + " (3) within the " + factionName(4) + " navy.",
          "Quadrant", quadrantLine, "Rumors", std::string("Rumor: ") + quadrantRumorName(3),
          "The current events in a Quadrant can have a major impact on the hostility of ships operating in the area.",
          quadrantRumorText(3, quadrantName), "Conflicts", "Captain Conflicts",
          "These political intrigues exist between the captain and the other ship's faction.", conflictName(2),
          "Quadrant Conflicts",
          "These political intrigues exist between the quadrant's faction and the our captain's heritage faction.",
          conflictName(4)}},
        {"a captain of the quadrant's faction: heritage", 4, 0, 0, 0, false, 3,
         [&] {
             std::vector<std::string> l{"Reputation", "Ship", standingLine(4, 20), "Quadrant", quadrantLine};
             l.insert(l.end(), noRumor.begin(), noRumor.end());
             l.insert(l.end(), {"Conflicts", "Captain Conflicts",
                                "These political intrigues exist between the captain and the other ship's faction.",
                                conflictName(4), "Heritage Faction",
                                "We are flying in the territory of our declared faction, therefore no other "
                                "Conflicts apply."});
             return l;
         }()},
    };
    // The cases read these two rows differently. A captain of faction 1 meeting faction 4 gets
    // conflict 2; one of faction 3 meeting faction 4 gets conflict 4 although the pair is stored
    // as (4, 3), so the order of the two does not matter. A ship of faction 3 touches neither row.
    exec("INSERT INTO GameConflict (factionId, factionId2, conflictType) VALUES (1, 4, 2), (4, 3, 4);");
    // Counted by index because each round also prepares the rumour for the case after it.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        exec("UPDATE GameCharacter SET factionId = " + std::to_string(c.captainFaction) +
             " WHERE crewTypeId = 1 AND gameShipId = " + std::to_string(ship) + ";");
        map->setUpShipFigure(false);
        // The grades are written to the save and to the rank the map has already loaded, so both
        // agree whichever one the screen reads. The first case writes the 20 for faction 3 that
        // the quadrant's line in the later cases needs, as those write faction 4 alone.
        exec("UPDATE CharacterRank SET rep = 20, permit = " + std::to_string(c.permit) + ", edict = " +
             std::to_string(c.edict) + ", rank = " + std::to_string(c.rank) + " WHERE factionId = " +
             std::to_string(c.enemyFaction) + ";");
        KVECharacterRankModel* rank = map->getCharacterRank(c.enemyFaction);
        rank->setRep(20);
        rank->setPermit(c.permit);
        rank->setEdict(c.edict);
        rank->setRank(c.rank);
        Parting p;
        p.faction = c.enemyFaction;
        p.hostility = 0;
        p.aiType = 5;
        addDraw(p);
        serve(map);
        auto* screen = shown<KVCombatResolutionDraw>();
        ASSERT_NE(screen, nullptr);
        // Tab 3 is the politics report, tab 2 the ship report and tab 1 the orders. The politics
        // lines are compared in full, including their order.
        ASSERT_TRUE(pressTab(screen, 3));
        EXPECT_EQ(screen->getReportLines(), c.lines);

        ASSERT_TRUE(pressTab(screen, 2));
        std::vector<std::string> headers;
        // The lines between the headers depend on the turn's events, so just the headers are
        // picked out. Comparing them as a list still checks that each one appears once and in this
        // order.
        for (const std::string& line : screen->getReportLines()) {
            for (const char* header : {"Our Ship", "Components Destroyed", "Components Damaged", "Log Entries",
                                       "Crew Injuries"}) {
                if (line == header) {
                    headers.push_back(line);
                }
            }
        }
        EXPECT_EQ(headers, (std::vector<std::string>{"Our Ship", "Components Destroyed", "Components Damaged",
                                                     "Log Entries", "Crew Injuries"}));
        ASSERT_TRUE(pressTab(screen, 1));
        // The map reads the rumour as the screen leaves, so the next case's rumour has to be in
        // place before Continue is pressed. After the last case there is no next one and the table
        // is left empty.
        setRumor(i + 1 < std::size(cases) && cases[i + 1].rumor);
        ASSERT_TRUE(pressCellCaption(screen->getTableView(), "Continue"));
        tick(1.5f);
        ASSERT_TRUE(onMap());
    }
}

// The crew defeat's reports: this turn's log in the italic hand, then a panel
// for each of our fighters still aboard, with the fight's experience by its
// length and the low marks at half of the maximum; the log tab is the crew
// fight's own.
TEST_F(DrawAndCrewDefeatTest, TheCrewDefeatsReportsShowOurFightersAndTheCrewFightsLog)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::string s = std::to_string(ship);
    std::vector<int> hands;
    for (int i = 0; i < 3; ++i) {
        // Ordered by row id, so hands[0] to hands[2] are the crew whose names appear below as Hand
        // 0 to Hand 2.
        hands.push_back(sql("SELECT gameCharacterId FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + s +
                            " ORDER BY _id LIMIT 1 OFFSET " + std::to_string(i) + ";"));
    }
    const int enemy = addEnemy(4);
    const int boarder = sql("SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " + std::to_string(enemy) +
                            " AND crewTypeId = 3 LIMIT 1;");
    // The maxima are read from the figure and not assumed, so the limits below hold for any crew
    // the fixture makes.
    const int maxHealth = map->getShipFigure()->getCrewMember(hands[0])->getMaxHealth();
    const int maxSpirit = map->getShipFigure()->getCrewMember(hands[1])->getMaxSpirit();
    // Ensures that half of the maximum less 1 is at least 1: with 5 it is 5 / 2 - 1 = 1, so the
    // first hand is low but still has health.
    ASSERT_GT(maxHealth, 4);
    // With a maximum of 20, the first hand gets 9, which is low, and the second gets 10, which is
    // not. The second hand's morale is set one below half in the same way, so both marks are
    // tested right at their limit.
    exec("UPDATE Character SET health = " + std::to_string(maxHealth / 2 - 1) + " WHERE _id = " +
         std::to_string(hands[0]) + ";");
    exec("UPDATE Character SET health = " + std::to_string(maxHealth / 2) + ", spirit = " +
         std::to_string(maxSpirit / 2 - 1) + " WHERE _id = " + std::to_string(hands[1]) + ";");
    map->setUpShipFigure(false);
    struct Case {
        int turns;
        const char* xp;
    };
    // The experience depends on the length of the fight: 31 after 3 turns and 5 after 12.
    for (const Case& c : {Case{3, "Gained +31 XP"}, Case{12, "Gained +5 XP"}}) {
        SCOPED_TRACE(c.turns);
        const int id = addCrewDefeat(Boarding{});
        exec("UPDATE GameCombatPending SET combatTurn = " + std::to_string(c.turns) + " WHERE _id = " +
             std::to_string(id) + ";");
        // Our first two hands fought, and a boarder; the third hand stayed out.
        exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, "
             "characterPlayerId) VALUES (" + std::to_string(id) + ", 2, " + std::to_string(hands[0]) + ", 1, -1), (" +
             std::to_string(id) + ", 2, " + std::to_string(hands[1]) + ", 0, -1), (" + std::to_string(id) + ", 2, " +
             std::to_string(boarder) + ", 0, 1);");
        // Set on the map anew for each case. The texts must come back in the order given here; the
        // numbers beside them do not appear in the report lines.
        map->combatRecords1 = {"The boarders storm the hatch.", "Hand 0 falls.", "The deck is lost."};
        map->combatRecords2 = {"0", "2", "1"};
        serve(map);
        auto* screen = shown<KVCombatResolutionDefeatCrew>();
        ASSERT_NE(screen, nullptr);

        ASSERT_TRUE(pressTab(screen, 4));
        EXPECT_EQ(screen->getReportLines(),
                  (std::vector<std::string>{"Crew Combat Log", "The boarders storm the hatch.", "Hand 0 falls.",
                                            "The deck is lost."}));

        ASSERT_TRUE(pressTab(screen, 2));
        const std::vector<std::string> lines = screen->getReportLines();
        // Gives the position of a line, or the number of lines when it is absent. Hence a result
        // different from the size means found, and smaller means earlier in the report.
        const auto at = [&lines](const std::string& line) {
            return static_cast<int>(std::find(lines.begin(), lines.end(), line) - lines.begin());
        };
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Log Entries");
        const int statusAt = at("Crew Status");
        ASSERT_LT(statusAt, static_cast<int>(lines.size()));
        // What follows the Crew Status header is cut out, so a name in the turn's log above it is
        // not mistaken for a fighter's panel.
        const std::vector<std::string> panels(lines.begin() + statusAt + 1, lines.end());
        const std::string hp = std::to_string(maxHealth);
        const std::string mp = std::to_string(maxSpirit);
        EXPECT_EQ(std::count(panels.begin(), panels.end(), c.xp), 2) << "one panel for each of our fighters";
        EXPECT_EQ(std::count(panels.begin(), panels.end(), "Hand 1"), 1);
        EXPECT_EQ(std::count(panels.begin(), panels.end(), "Hand 2"), 0) << "he did not fight";
        EXPECT_EQ(std::count(panels.begin(), panels.end(), "Captain Rask"), 0);
        // Hand 1 held slot 0 and Hand 0 slot 1, the reverse of their ids, so the panels cannot
        // pass by being sorted by id.
        EXPECT_LT(at("Hand 1"), at("Hand 0")) << "in the order of the fight's slots";
        EXPECT_NE(at("Hit Points Low " + std::to_string(maxHealth / 2 - 1) + "/" + hp), static_cast<int>(lines.size()));
        EXPECT_NE(at("Hit Points " + std::to_string(maxHealth / 2) + "/" + hp), static_cast<int>(lines.size()))
            << "half of the maximum is not low";
        EXPECT_NE(at("Morale Low " + std::to_string(maxSpirit / 2 - 1) + "/" + mp), static_cast<int>(lines.size()));
        // The lines alone would not show that anything is on the screen, so the icons for low
        // health and experience are looked for among what is drawn.
        sgtest::DrawnControl drawn;
        EXPECT_TRUE(sgtest::findDrawnIcon(screen, "icon_prop_lowhealth.png", &drawn)) << "the panels are drawn";
        EXPECT_TRUE(sgtest::findDrawnIcon(screen, "icon_prop_xp.png", &drawn));

        // The Depart row belongs to the orders, so that tab has to be opened again before its cell
        // can be pressed.
        ASSERT_TRUE(pressTab(screen, 1));
        ASSERT_TRUE(pressCellCaption(screen->getTableView(), "Depart"));
        tick(1.5f);
        ASSERT_TRUE(onMap());
    }
}

// After a real defeat none of our fighters holds a row of the fight: the
// report names those the fight set up, in their order, each with its panel.
TEST_F(DrawAndCrewDefeatTest, TheCrewDefeatsReportNamesTheFallenFighters)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::string s = std::to_string(ship);
    std::vector<int> hands;
    for (int i = 0; i < 3; ++i) {
        hands.push_back(sql("SELECT gameCharacterId FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + s +
                            " ORDER BY _id LIMIT 1 OFFSET " + std::to_string(i) + ";"));
    }
    const int enemy = addEnemy(4);
    const int boarder = sql("SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " + std::to_string(enemy) +
                            " AND crewTypeId = 3 LIMIT 1;");
    const int id = addCrewDefeat(Boarding{});
    // Three turns, which makes the experience 31 as in the test before this one.
    exec("UPDATE GameCombatPending SET combatTurn = 3 WHERE _id = " + std::to_string(id) + ";");
    // Only the winning boarder is left in the fight's rows.
    exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, "
         "characterPlayerId) VALUES (" + std::to_string(id) + ", 2, " + std::to_string(boarder) + ", 0, 1);");
    // The delegate as the crew fight left it: hands 1 and 0 fought, in that order.
    KVCombatDelegate delegate;
    // The screen is given a pointer to this local delegate, so it has to be left before the test
    // ends. The pending row is read from the save and handed over, as the screen is not opened by
    // the router here.
    delegate.setCombatPendingId(id);
    delegate.setCombatPending(gamedb::readGameCombatPendingById(*databases().save, id));
    // The order of these two calls is the order of the panels. It is the reverse of the ids, so a
    // report sorted by id would be noticed.
    delegate.addOurFighter(id, hands[1]);
    delegate.addOurFighter(id, hands[0]);
    auto* screen = KVCombatResolutionDefeatCrew::create(&delegate, map);
    ASSERT_NE(screen, nullptr);
    // The screen is put in a scene of its own and pushed over the map, so that leaving it comes
    // back to the map as it does after a served fight.
    sg::SGScene* over = sg::SGScene::create();
    over->addChild(screen);
    director->pushScene(over);
    tick(0.5f);
    ASSERT_TRUE(pressTab(screen, 2));
    const std::vector<std::string> lines = screen->getReportLines();
    const auto at = [&lines](const std::string& line) {
        return static_cast<int>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    };
    const int statusAt = at("Crew Status");
    ASSERT_LT(statusAt, static_cast<int>(lines.size()));
    const std::vector<std::string> panels(lines.begin() + statusAt + 1, lines.end());
    EXPECT_EQ(std::count(panels.begin(), panels.end(), "Gained +31 XP"), 2) << "one panel for each of our fighters";
    // With none of our crew left in the fight's rows there are no slots to order by, so the
    // sequence comes from the delegate.
    EXPECT_LT(at("Hand 1"), at("Hand 0")) << "in the order the fight set them up";
    EXPECT_NE(at("Hand 0"), static_cast<int>(lines.size()));
    EXPECT_EQ(std::count(panels.begin(), panels.end(), "Hand 2"), 0) << "he did not fight";
    EXPECT_EQ(std::count(panels.begin(), panels.end(), "Raider 0"), 0) << "the boarder is not ours";
    ASSERT_TRUE(pressTab(screen, 1));
    leave(screen);
}

// The draw's block is tested again when it falls due: one that no longer
// holds then (block 20 asks for 200 credits) is not played, and the screen
// shows its panels. Its codes were asked once, as the screen was made; its
// bounds are judged again. One not held as the screen is made shows the
// panels at once and is not played although the credits came back.
TEST_F(DrawAndCrewDefeatTest, TheDrawsBlockIsTestedAgainWhenItFallsDue)
{
    std::vector<int> played;
    // Records the id of each block that is really played. An empty list is how the cases see that
    // a block was held back.
    KVBlockPlayerOpener::setMaker([&](KVMapGameActivity*, int blockId, KVECharacterRankModel*,
                                      KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
        played.push_back(blockId);
        return sg::SGLayer::create();
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The two amounts are the credits at the two moments when the block is judged: as the screen
    // is made, and when it falls due.
    struct Case {
        const char* name;
        int money;       // as the screen is made
        int moneyAfter;  // before the block falls due
        std::vector<int> played;
    };
    // The block needs 200 credits at both moments. 5000 and 5000 plays it; 5000 then 0 passes the
    // first test and fails the second; 0 then 5000 fails the first, and the later credits do not
    // bring it back.
    const Case cases[] = {
        {"the credits still there", 5000, 5000, {20}},
        {"the credits spent before it falls due", 5000, 0, {}},
        {"not held, the credits back before it falls due", 0, 5000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        exec("UPDATE GameData SET money = " + std::to_string(c.money) + ";");
        // The map keeps its own copy of the money, so the save and the loaded data are changed
        // together, here and again before the block falls due.
        map->getGameData()->setMoney(c.money);
        const int id = addDraw(Parting{});
        exec("UPDATE GameCombatPending SET drawBlockId = 20 WHERE _id = " + std::to_string(id) + ";");
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        KVCombatResolutionDraw* screen = nullptr;
        // Time moves in steps of 0.01 so that the screen is caught soon after it appears, while
        // the block is still waiting. Larger steps could run past the moment in which the credits
        // must change. The limit of 300 steps ends the wait after 3 seconds of game time.
        for (int step = 0; step < 300 && screen == nullptr; ++step) {
            tick(0.01f);
            screen = shown<KVCombatResolutionDraw>();
        }
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(played.empty()) << "the block waits a moment after the screen is shown";
        // The panels' visibility shows how the first test went: with 5000 the orders are hidden
        // because a block is expected, with 0 they are there at once.
        EXPECT_EQ(screen->getOrdersPage()->isVisible(), c.money < 200) << "bare while a block is to come";
        exec("UPDATE GameData SET money = " + std::to_string(c.moneyAfter) + ";");
        map->getGameData()->setMoney(c.moneyAfter);
        // Long enough for the waiting block to fall due and be tested again.
        tick(0.5f);
        EXPECT_EQ(played, c.played);
        // A block that was played lies over the screen and has to be taken off; otherwise the
        // panels would stay hidden and Continue could not be pressed.
        if (!played.empty()) {
            director->popScene();
            tick(1.0f);
        }
        EXPECT_TRUE(screen->getOrdersPage()->isVisible()) << "the panels are shown";
        ASSERT_TRUE(pressCellCaption(screen->getTableView(), "Continue"));
        tick(1.5f);
        ASSERT_TRUE(onMap());
    }
    KVBlockPlayerOpener::setMaker({});
}

// The draw's block is tested on the galaxy as the fight left it, before the
// galaxy moves on: a block that asks that no bounty hunter has taken up a
// warrant (game state 4101 absent) holds at the test, although the galaxy
// update after it hands an enemy's warrant to a hunter; when the block falls
// due it is tested again, no longer holds and is not played.
TEST_F(DrawAndCrewDefeatTest, TheDrawsBlockIsTestedBeforeTheGalaxyMovesOn)
{
    std::vector<int> played;
    KVBlockPlayerOpener::setMaker([&](KVMapGameActivity*, int blockId, KVECharacterRankModel*,
                                      KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
        played.push_back(blockId);
        return sg::SGLayer::create();
    });
    // Clears a block with this id that may be there already, so that the insert below does not
    // clash with it.
    exec("DELETE FROM data.Block2 WHERE _id = 99001;");
    // The new block starts as a copy of block 20, so that every column not named below keeps a
    // usable value.
    exec("CREATE TEMP TABLE unhunted AS SELECT * FROM data.Block2 WHERE _id = 20;");
    // The need for credits is dropped and replaced with a game state: a negative number asks that
    // the state be absent, so -4101 holds as long as no 4101 is stored. The effects after the
    // block are set to 0, so that playing it leaves gold and items alone.
    exec("UPDATE unhunted SET _id = 99001, preHasGold = 0, preState1 = -4101, postGold = 0, postItem1 = 0;");
    exec("INSERT INTO data.Block2 SELECT * FROM unhunted;");
    exec("UPDATE GameData SET turn = 9000;");
    // An enemy whom a hunter may take a warrant out for.
    exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
         "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, storyContactId) VALUES "
         "(2, 8000, 4, 1, 'Vell Sarro', 30, 30, 0, -40, 1, 0, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The turn was written to the save before the map opened and is set again on the loaded data,
    // so that both stand at 9000, well after the contact was made at turn 8000.
    map->getGameData()->setTurn(9000);
    bool hunted = false;
    // Whether a hunter comes is random, so seeds are tried until one brings him. Each round runs
    // the whole fight, and the loop stops after the first that shows the case in question.
    for (unsigned seed = 1; seed <= 40 && !hunted; ++seed) {
        SCOPED_TRACE(seed);
        played.clear();
        // Takes back what the galaxy may have done in the last round, so that the block's
        // condition holds again and the contact is free to be hunted.
        exec("DELETE FROM GameState WHERE stateType BETWEEN 4100 AND 4200; DELETE FROM GameBlockContact; "
             "UPDATE GameContact SET characterWanted = 0;");
        const int id = addDraw(Parting{});
        exec("UPDATE GameCombatPending SET drawBlockId = 99001 WHERE _id = " + std::to_string(id) + ";");
        // Seeded after the fight is written and before it is queued, so that each round's outcome
        // depends on its seed and not on the setup.
        setRandomState(seed);
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        KVCombatResolutionDraw* screen = nullptr;
        for (int step = 0; step < 300 && screen == nullptr; ++step) {
            tick(0.01f);
            screen = shown<KVCombatResolutionDraw>();
        }
        ASSERT_NE(screen, nullptr);
        // Read as soon as the screen exists, before the block falls due. A 4101 found now was
        // written by the galaxy update that came with the opening of the screen.
        hunted = sql("SELECT COUNT(*) FROM GameState WHERE stateType = 4101;") > 0;
        if (hunted) {
            // Hidden orders mean that a block is expected. As the state that forbids it is already
            // stored, the test must have passed before the galaxy update wrote it.
            EXPECT_FALSE(screen->getOrdersPage()->isVisible()) << "the block held before the hunter came";
        }
        tick(0.5f);
        if (hunted) {
            // The second test, made when the block falls due, sees the new state and drops the
            // block. In a round without a hunter the block may play, and its scene is then taken
            // off.
            EXPECT_TRUE(played.empty()) << "no longer holding when due";
        } else if (!played.empty()) {
            director->popScene();
            tick(1.0f);
        }
        EXPECT_TRUE(screen->getOrdersPage()->isVisible());
        ASSERT_TRUE(pressCellCaption(screen->getTableView(), "Continue"));
        tick(1.5f);
        ASSERT_TRUE(onMap());
    }
    // Without a hunter the checks that matter were skipped in every round, so running out of seeds
    // counts as a failure.
    EXPECT_TRUE(hunted) << "no seed brought a hunter";
    KVBlockPlayerOpener::setMaker({});
}

}  // namespace
