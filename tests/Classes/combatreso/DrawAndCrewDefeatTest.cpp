#include "Classes/combatreso/CombatResultFixture.h"

#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "models/world/KVEGameContactModel.h"
#include "state/KVMapShipSprite.h"

namespace {

// A drawn ship encounter and a lost crew fight, served by the map's queue
// through the combat router of a real save, touched as a player would, and
// the save read back.
class DrawAndCrewDefeatTest : public resotest::CombatResultTest {
protected:
    void SetUp() override
    {
        resotest::CombatResultTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVCombatResolutionDraw::registerCombatScreen();
        KVCombatResolutionDefeatCrew::registerCombatScreen();
    }

    struct Parting {
        int kind = 9;
        int hostility = 0;
        int aiType = 5;
        int faction = 4;
        int combatTurn = 5;
    };

    int addDraw(const Parting& p)
    {
        Fight fight;
        fight.state = 3;
        fight.aiType = p.aiType;
        fight.faction = p.faction;
        fight.resType = 0;
        fight.resAlt = p.kind;
        fight.hostility = p.hostility;
        const int id = addPending(fight, addEnemy(p.faction));
        exec("UPDATE GameCombatPending SET combatTurn = " + std::to_string(p.combatTurn) + " WHERE _id = " +
             std::to_string(id) + ";");
        return id;
    }

    struct Boarding {
        int combatShipId = 0;
        int compartmentId = 0;
        int faction = 4;
        int resAlt = 0;
        int lossBlock = 0;
    };

    int addCrewDefeat(const Boarding& b)
    {
        exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, compartmentId, "
             "combatFactionId, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, lossBlockId, drawBlockId) "
             "VALUES (2, 1, " +
             std::to_string(b.combatShipId) + ", 0, " + std::to_string(b.compartmentId) + ", " +
             std::to_string(b.faction) + ", -3, 3, 0, " + std::to_string(b.resAlt) + ", 0, " +
             std::to_string(b.lossBlock) + ", 0);");
        return sql("SELECT MAX(_id) FROM GameCombatPending;");
    }

    // The lines after the first row ("Continue" or "Depart").
    static std::vector<std::string> lines(KVLayerCommandList* screen)
    {
        std::vector<std::string> all = titles(screen);
        if (!all.empty()) {
            all.erase(all.begin());
        }
        return all;
    }

    static std::string textOf(KVLayerCommandList* screen, const std::string& title)
    {
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getTitle() == title) {
                return row->getBody();
            }
        }
        return "";
    }

    void leave(KVCombatResoBase* screen)
    {
        screen->finishCombat();
        tick(1.5f);
        ASSERT_TRUE(onMap());
    }

    int giveTalent(int memberId, int talentType)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(memberId) + ", " + std::to_string(talentType) + ", 1, -1000);");
        return sql("SELECT MAX(_id) FROM GameTalent;");
    }

    int hyperwarpCompartment()
    {
        return sql("SELECT IFNULL(MIN(c._id), 0) FROM ShipDeckCompartment c JOIN data.ShipComponent s ON s._id = "
                   "c.shipComponentId WHERE s.componentType = 9 AND c.gameShipId = " +
                   std::to_string(ship) + ";");
    }
};

// The parting by attitude and captain's kind: its lines, what it costs or
// earns with the enemy's faction and its ally, the title, and the count.
TEST_F(DrawAndCrewDefeatTest, TheDrawsPartingFollowsAttitudeAndProfession)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("INSERT INTO GameConflict (factionId, factionId2, conflictType) VALUES (4, 6, 5);");
    struct Case {
        const char* name;
        Parting parting;
        int ourFaction;
        std::vector<std::string> lines;  // a prefix of the lines
        int enemyChangeLow, enemyChangeHigh;
        bool allySharesLoss;
        const char* title;
    };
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
         0, 0, false, "ALLY ACKNOLWEDGED"},
        {"an officer's acknowledgment earns standing", {12, 3, 4, 4, 5}, 1, {"Crew Experience", "Reputation Gained"},
         1, 4, false, "ALLY ACKNOLWEDGED"},
        {"a friendly officer escaping is neutral", {8, 3, 4, 4, 5}, 1, {"Enemy Escaped", "Crew Experience"}, 0, 0,
         false, "BATTLE CONCLUDED, CAPTAIN!"},
        {"at 1 under their colours", {12, 1, 4, 4, 5}, 4, {"Crew Experience", "Reputation Gained"}, 1, 4, false,
         "ALLY ACKNOLWEDGED"},
        {"at 1 under other colours", {12, 1, 4, 4, 5}, 1, {"Friendly Acknowledgment", "Crew Experience"}, 0, 0, false,
         "ALLY ACKNOLWEDGED"},
        {"an attitude beyond 5", {9, 7, 4, 4, 5}, 1, {}, 0, 0, false, "ENCOUNTER OVER, CAPTAIN!"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemy's one alliance is with faction 6: the galaxy's turns
        // between cases may have formed others.
        exec("DELETE FROM GameConflict WHERE NOT (factionId = 4 AND factionId2 = 6 AND conflictType = 5);");
        standing(map, 4, 20);
        standing(map, 6, 20);
        exec("UPDATE GameShip SET factionId = " + std::to_string(c.ourFaction) + " WHERE _id = " +
             std::to_string(ship) + ";");
        map->setUpShipFigure(false);
        const int id = addDraw(c.parting);
        const int drawsBefore = score(16);
        serve(map);
        auto* screen = shown<KVCombatResolutionDraw>();
        ASSERT_NE(screen, nullptr) << "the router opened the draw";
        EXPECT_EQ(screen->getTitleText(), c.title);
        ASSERT_FALSE(titles(screen).empty());
        EXPECT_EQ(titles(screen)[0], "Continue");
        std::vector<std::string> got = lines(screen);
        if (got.size() > c.lines.size()) {
            got.resize(c.lines.size());
        }
        EXPECT_EQ(got, c.lines);
        if (c.lines.empty()) {
            EXPECT_TRUE(lines(screen).empty());
        }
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
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            exec("UPDATE GameCharacter SET skStealth = " + std::to_string(c.skill) + " WHERE gameCharacterId = " +
                 std::to_string(captainId) + ";");
            exec("UPDATE GameTalent SET talentUsedTurn = -1000 WHERE _id = " + std::to_string(talent) + ";");
            standing(map, 4, 20);
            standing(map, 6, 20);
            map->setUpShipFigure(false);
            const int skill = map->getShipFigure()->getCrewMember(captainId)->getSkillByKey("SKILLS_STEALTH");
            addDraw({8, c.hostility, 4, 4, 5});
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
                int prevented = 0;
                ASSERT_EQ(std::sscanf(note.substr(note.find("prevented identification and ")).c_str(),
                                      "prevented identification and %d", &prevented),
                          1);
                EXPECT_EQ(prevented, std::min(skill, prevented + lost - 1));
                EXPECT_LE(prevented + lost, 6);
                EXPECT_TRUE(used);
                EXPECT_EQ(rep(6), 20) << "the allies hear nothing of a hidden ship";
            } else if (skill > 0 && lost > 1) {
                ADD_FAILURE() << "a loss above 1 with a skilled officer is cut";
            } else if (c.hostility == -5 && lost > 1) {
                EXPECT_TRUE(used) << "the most hostile parting uses the talent";
                EXPECT_EQ(rep(6), 20);
            } else if (lost > 1) {
                EXPECT_FALSE(used) << "a talent that prevented nothing stays ready";
            }
            leave(screen);
        }
    }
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
    ASSERT_GT(drive, 0) << "the fixture ship has a hyperwarp drive";

    struct Case {
        const char* name;
        int damageBefore;
        int fuelBefore;
        int damageLow, damageHigh;
        int fuelAfter;
    };
    const Case cases[] = {
        {"no navigator: skill 10", 0, 3, 50, 54, 0},
        {"a damaged drive stops at 100", 80, 200, 100, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE ShipDeckCompartment SET componentDamage = " + std::to_string(c.damageBefore) +
             " WHERE _id = " + std::to_string(drive) + ";");
        exec("UPDATE GameShip SET fuel = " + std::to_string(c.fuelBefore) + " WHERE _id = " + s + ";");
        map->setUpShipFigure(false);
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

    // The handshake with a negotiator who cannot fail, then without one.
    exec("UPDATE GameCharacter SET skNegotiate = 100 WHERE gameCharacterId = " + std::to_string(captainId) + ";");
    const int handshake = giveTalent(captainId, 373);
    map->setUpShipFigure(false);
    const int turn = sql("SELECT turn FROM GameData;");
    addDraw({373, 0, 6, 4, 1});
    serve(map);
    auto* screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE _id = " + std::to_string(handshake) + ";"), turn);
    std::vector<std::string> got = lines(screen);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].rfind("Dubious Handshake", 0), 0u);
    EXPECT_EQ(got[1], "Mutual Withdraw") << "counted as both withdrawing, without experience";
    EXPECT_EQ(screen->getNarrative(), "Both our ship and the " + std::string(factionName(4)) + " " +
                                          professionName(6) + " gave orders to depart.");
    leave(screen);

    addDraw({373, 0, 6, 4, 1});
    serve(map);
    screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(lines(screen).empty()) << "no ready talent: no line, no outcome, no experience";
    EXPECT_TRUE(screen->getNarrative().empty());
    leave(screen);
}

// The crew's reaction: Peacemakers gain, Merciless crew of another faction
// lose at a hostile parting; the xeno give experience instead.
TEST_F(DrawAndCrewDefeatTest, TheCrewReactsByTraitOrToTheXeno)
{
    const std::string s = std::to_string(ship);
    const std::vector<int> hands = {sql("SELECT MIN(gameCharacterId) FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + s + ";")};
    const int second = hands[0] + 1;
    const int third = hands[0] + 2;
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
        EXPECT_EQ(sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(third) + ";"),
                  c.morale.find("Merciless") != std::string::npos ? 7 : 10);
        leave(screen);
    }

    const int xenoDraws = score(41);
    addDraw({8, -2, 50, 50, 5});
    serve(map);
    auto* screen = shown<KVCombatResolutionDraw>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(score(41), xenoDraws + 1);
    const std::string xp = textOf(screen, "Crew Experience");
    EXPECT_EQ(xp.rfind("We have faced the xeno and survived.", 0), 0u);
    EXPECT_TRUE(textOf(screen, "Crew Morale").empty());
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
    const int compartment = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";");
    const int enemy = addEnemy(4);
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
        exec("DELETE FROM GameShipEffect; DELETE FROM ShipCargo WHERE gameShipId = " + s + ";");
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + s + ", 1, 6, 60);");
        map->setUpShipFigure(false);
        Boarding b;
        b.combatShipId = c.ours ? ship : c.otherShip ? enemy : 0;
        b.compartmentId = c.compartmentId == -1 ? compartment : c.compartmentId;
        b.faction = c.faction;
        b.resAlt = c.resAlt;
        const int id = addCrewDefeat(b);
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
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId = " + s +
                      " AND effectType = 55 AND activeTurns = 4;"),
                  dread ? 1 : 0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = " + s + ";"), c.resAlt == 1001 ? 0 : 1);
        EXPECT_EQ(score(21), lost + 1);
        EXPECT_EQ(score(38), xeno + c.xenoCount);
        const std::string& summary = screen->getSummaryText();
        EXPECT_EQ(summary, std::string("Our crew fought bravely, but were defeated ") + c.summaryEnd);

        if (first) {
            // Something commits while the screen is up and the game comes
            // back to the same row: nothing is written twice.
            first = false;
            map->commitSaveTransaction();
            director->popScene();
            tick(1.5f);
            auto* again = shown<KVCombatResolutionDefeatCrew>();
            ASSERT_NE(again, nullptr);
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
            screen->keyBackClicked();
            tick(1.5f);
            ASSERT_TRUE(onMap());
        }
    }
}

// The loss block plays over a bare screen with our standing with the story
// contact's faction.
TEST_F(DrawAndCrewDefeatTest, TheCrewDefeatsLossBlockPlaysWithTheContactsFaction)
{
    std::vector<int> factions;
    KVLayerCommandList* host = nullptr;
    bool bare = false;
    KVBlockPlayerOpener::setMaker([&](KVMapGameActivity* activity, int, KVECharacterRankModel* rank,
                                      KVEGameContactModel*) -> sg::SGNode* {
        factions.push_back(rank != nullptr ? rank->getFactionId() : -99);
        host = dynamic_cast<KVLayerCommandList*>(activity);
        bare = host != nullptr && !host->getOrdersPage()->isVisible();
        return sg::SGLayer::create();
    });
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int zone = addZone(2, 1, 6);
    exec("INSERT INTO GameContact (contactId, factionId, displayName, mapZoneId, storyContactId) VALUES ((SELECT "
         "MIN(_id) FROM data.Contact), 6, 'Ilsa', " +
         std::to_string(zone) + ", 77);");
    Boarding b;
    b.faction = -77;
    b.lossBlock = 2400;
    addCrewDefeat(b);
    serve(map);
    ASSERT_EQ(factions, std::vector<int>{6});
    EXPECT_TRUE(bare);
    ASSERT_NE(dynamic_cast<KVCombatResolutionDefeatCrew*>(host), nullptr);
    director->popScene();
    tick(1.0f);
    EXPECT_TRUE(host->getOrdersPage()->isVisible()) << "the panels come back";
    EXPECT_EQ(factions.size(), 1u);
    KVBlockPlayerOpener::setMaker({});
}

}  // namespace
