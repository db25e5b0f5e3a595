/*
 * Plays small craft steps and the boarding of the enemy ship against a real save, comparing the
 * models in memory, the saved rows, the combat log and the scores. Launches, moves and landings
 * are served by the fight's frame update, while shots and runs are mostly handed to runStep
 * directly: a first step rolls and queues a second that carries the outcome and applies it. The
 * boarding tests then check how a won boarding turns into a saved crew fight with four defenders,
 * or into a victory. Within a test the cases share one fight, so logs, queues and counters are
 * cleared or compared with an earlier reading.
 */
#include "ShipFightFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "models/crew/KVEGameCharacterTraitModel.h"
#include "combat/KVShipCombatRules.h"
#include "db/gamedb/Crew.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "support/SGOwnRows.h"

namespace {

// Craft launched, moved, landed and lost in a fight on a real save, the
// steps served by the fight's own frame update.
class CraftLifeTest : public ShipFightTest {
protected:
    // Reads the saved row and not the model, so a test can tell a change that reached the save
    // from one made in memory.
    int craftColumn(const char* column, int craftId)
    {
        return scalar(std::string("SELECT ") + column + " FROM GameSmallCraft WHERE _id = " + std::to_string(craftId) +
                      ";");
    }

    // The list of steps taken runs on through the whole fight, so the count covers everything
    // since it opened and not just the last action.
    size_t taken(KVCombatShip* combat, int type)
    {
        const auto& steps = combat->takenStepTypes();
        return static_cast<size_t>(std::count(steps.begin(), steps.end(), type));
    }
};

TEST_F(CraftLifeTest, LaunchesFillTheHomeZoneOutsideInAndAFullZoneLeavesTheCraftWithoutAPlace)
{
    KVCombatShip* combat = open(0, 3, -1, 21);
    ASSERT_NE(combat, nullptr);
    // Four craft already out on the enemy's side do not take home places.
    for (int i = 0; i < 4; ++i) {
        launch(combat, true, addPilot(combat, true, 3, "Raider " + std::to_string(i)).craft);
    }
    // The places fill 4 to 1 and then 8 to 5. The ninth launch finds all eight taken and gets -1.
    const std::vector<int> expected = {4, 3, 2, 1, 8, 7, 6, 5, -1};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("launch " + std::to_string(i + 1));
        Flown flown = addPilot(combat, false, 3, "Pilot " + std::to_string(i));
        host->combatLog.clear();
        KVCombatCraftSprite* sprite = launch(combat, false, flown.craft);
        const int id = flown.craft->getId();
        // A craft without a place still gets a sprite and is saved as launched on side -1, but it
        // has 0 points, no figure and no entry in the fight's list of craft.
        const bool placed = expected[i] != -1;
        EXPECT_EQ(flown.craft->getCraftSlot(), expected[i]);
        EXPECT_EQ(combat->getPlayerCraft()->containsObject(sprite), placed);
        EXPECT_EQ(sprite->getSkeleton() != nullptr, placed) << "a craft without a place shows no figure";
        EXPECT_EQ(sprite->getCraftPilot(), flown.pilot);
        EXPECT_FALSE(sprite->isLaunchOrdered());
        // The second phase saved the row: launched in any case.
        EXPECT_EQ(craftColumn("craftLaunched", id), 1);
        EXPECT_EQ(craftColumn("craftSlot", id), expected[i]);
        EXPECT_EQ(craftColumn("craftSide", id), -1);
        EXPECT_EQ(craftColumn("actionPoints", id), placed ? flown.craft->getBaseActionPoints() : 0);
    }
    // The 13 are the 4 raiders and the 9 player launches, including the one that found no place.
    EXPECT_EQ(taken(combat, CRAFT_LAUNCHED), 13u);
    EXPECT_EQ(combat->getEnemyCraft()->count(), 4u);
    // Every launch calms the fight by one, down to -5; nothing is saved yet.
    EXPECT_EQ(combat->pendingCombat()->getHostilityIndex(), -5);
    EXPECT_EQ(pendingColumn("hostilityIndex"), -1);
}

TEST_F(CraftLifeTest, DaredevilPilotsGainMoraleOnLaunchUpToTheirMaximum)
{
    struct Case {
        const char* name;
        std::vector<int> traits;
        int spiritBelowMax;  // how far under the maximum the pilot starts
        bool gains;
    };
    // Either trait, 211 or 212, brings the gain, and having both does not double it. A pilot
    // already at full spirit is still told of a gain in the log, although the spirit cannot rise.
    const std::vector<Case> cases = {
        {"daredevil, room to gain", {211}, 20, true},
        {"daredevil at full spirit", {211}, 0, true},
        {"thrill seeker", {212}, 20, true},
        {"both traits count once", {212, 211}, 20, true},
        {"neither trait", {93}, 20, false},
    };
    KVCombatShip* combat = open(0, 3, -3, 33);
    ASSERT_NE(combat, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flown flown = addPilot(combat, false, 3, "Ace " + std::to_string(++n), c.traits);
        const int most = flown.pilot->getMaxSpirit();
        // Spirit is set before the launch, because the launch is what grants the gain.
        flown.pilot->setSpirit(most - c.spiritBelowMax);
        host->combatLog.clear();
        const int before = flown.pilot->getSpirit();
        launch(combat, false, flown.craft);
        const std::string prefix = flown.pilot->getDisplayName() + " gains +";
        int gain = 0;
        for (const std::string& line : host->combatLog) {
            if (line.rfind(prefix, 0) == 0) {
                EXPECT_EQ(line.substr(line.find(" Morale")), " Morale from Daredevil Trait");
                // The log line is the only source for the amount rolled: std::stoi reads the
                // digits after the plus sign and stops at the space before "Morale".
                gain = std::stoi(line.substr(prefix.size()));
            }
        }
        if (!c.gains) {
            EXPECT_EQ(gain, 0);
            EXPECT_EQ(flown.pilot->getSpirit(), before);
            continue;
        }
        EXPECT_GE(gain, 5);
        EXPECT_LE(gain, 10);
        // This also catches a trait counted twice. A pilot 20 below the maximum with a gain of 7
        // must end 13 below it, and a second gain would break the sum. At full spirit the minimum
        // keeps the value where it was.
        EXPECT_EQ(flown.pilot->getSpirit(), std::min(before + gain, most));
        EXPECT_EQ(scalar("SELECT spirit FROM Character WHERE _id = " +
                         std::to_string(flown.pilot->getGameCharacterId()) + ";"),
                  flown.pilot->getSpirit());
    }
}

TEST_F(CraftLifeTest, CraftCloseInFallBackAndLandWhileInPlay)
{
    KVCombatShip* combat = open(0, 3, -3, 44);
    ASSERT_NE(combat, nullptr);
    Flown first = addPilot(combat, false, 3, "First");
    Flown second = addPilot(combat, false, 3, "Second");
    Flown raider = addPilot(combat, true, 3, "Raider");
    KVCombatCraftSprite* a = launch(combat, false, first.craft);
    KVCombatCraftSprite* b = launch(combat, false, second.craft);
    KVCombatCraftSprite* e = launch(combat, true, raider.craft);
    // Home places fill from 4 downwards, so the later checks on free places rest on these two
    // numbers.
    ASSERT_EQ(first.craft->getCraftSlot(), 4);
    ASSERT_EQ(second.craft->getCraftSlot(), 3);

    // The first closes on the enemy: the enemy's zone fills from 1.
    host->combatLog.clear();
    craftStep(combat, CRAFT_CLOSE_IN, false, a);
    EXPECT_EQ(first.craft->getCraftSide(), 1);
    EXPECT_EQ(first.craft->getCraftSlot(), 1);
    EXPECT_EQ(craftColumn("craftSide", first.craft->getId()), 1);
    EXPECT_EQ(craftColumn("craftSlot", first.craft->getId()), 1);
    // A move is made in two steps: CRAFT_CLOSE_IN is followed by its save step, and the row in the
    // save is checked once that has been taken.
    EXPECT_EQ(taken(combat, CRAFT_CLOSE_IN_SAVE), 1u);

    // Another craft takes the home place it left; falling back finds the
    // next free one.
    Flown third = addPilot(combat, false, 3, "Third");
    launch(combat, false, third.craft);
    EXPECT_EQ(third.craft->getCraftSlot(), 4);
    // At home the third craft now holds 4 and the second holds 3, so the first comes back to 2 and
    // not to the place it left.
    craftStep(combat, CRAFT_FALL_BACK, false, a);
    EXPECT_EQ(first.craft->getCraftSide(), -1);
    EXPECT_EQ(first.craft->getCraftSlot(), 2);
    EXPECT_EQ(craftColumn("craftSlot", first.craft->getId()), 2);
    EXPECT_EQ(taken(combat, CRAFT_FALL_BACK_SAVE), 1u);

    // Landing: the player's pilot gains experience and the log tells it;
    // the enemy lands without a word.
    host->combatLog.clear();
    host->experience.clear();
    craftStep(combat, CRAFT_LANDING, false, b);
    craftStep(combat, CRAFT_LANDING, true, e);
    // Comparing the whole log, and not just searching it, is what proves that the enemy's landing
    // said nothing.
    EXPECT_EQ(host->combatLog, std::vector<std::string>{"Wasp lands successfully back in its hangar."});
    ASSERT_EQ(host->experience.size(), 1u);
    EXPECT_EQ(host->experience[0].first, second.pilot->getGameCharacterId());
    EXPECT_GE(host->experience[0].second, 13);
    EXPECT_LE(host->experience[0].second, 24);
    // Landing clears these columns to 0 for both sides. A side or slot of 0 therefore means the
    // craft is not out, which differs from the -1 that stands for no place found or for the
    // player's zone.
    for (KVEGameSmallCraftModel* craft : {second.craft, raider.craft}) {
        for (const char* column : {"craftLaunched", "actionPoints", "combatTalentId", "craftSlot", "craftSide"}) {
            EXPECT_EQ(craftColumn(column, craft->getId()), 0) << column;
        }
    }
    EXPECT_FALSE(combat->getPlayerCraft()->containsObject(b));
    EXPECT_FALSE(combat->getEnemyCraft()->containsObject(e));

    // A landed craft is out of play: a later landing or move does nothing.
    const size_t landedBefore = taken(combat, CRAFT_LANDED);
    craftStep(combat, CRAFT_CLOSE_IN, false, b);
    craftStep(combat, CRAFT_LANDING, false, b);
    // The single save is still the one from the first craft's closing in, so the late order for
    // the landed craft stopped before its save step. The late landing does run its second step,
    // but gives no further experience.
    EXPECT_EQ(taken(combat, CRAFT_CLOSE_IN_SAVE), 1u);
    EXPECT_EQ(taken(combat, CRAFT_LANDED), landedBefore + 1) << "the step runs and finds nothing";
    EXPECT_EQ(second.craft->getCraftSlot(), 0);
    EXPECT_EQ(host->experience.size(), 1u);
}

// One way to lose a craft. The rollHolds field says whether the pilot's roll comes out in their
// favour, crewType 2 is an officer, and dies is the fate expected once trait and talent have had
// their say.
struct LossCase {
    const char* name;
    bool enemy;
    int crewType;
    bool rollHolds;
    bool revenant;
    bool savingTalent;
    bool dies;
};

TEST_F(CraftLifeTest, ALostCraftDecidesItsPilotsFate)
{
    // For an enemy pilot neither the roll nor the trait helps. For the player's pilot the trait
    // matters when the roll fails, while the saving talent is used even when the roll held. In the
    // last row both are spent on the same loss.
    const std::vector<LossCase> cases = {
        {"enemy pilot always dies", true, 3, true, true, false, true},
        {"the roll holds", false, 3, true, false, false, false},
        {"the roll fails", false, 3, false, false, false, true},
        {"an officer dies", false, 2, false, false, false, true},
        {"the revenant is spared", false, 3, false, true, false, false},
        {"a saving talent, though the roll held", false, 3, true, false, true, false},
        {"revenant and saving talent both speak", false, 2, false, true, true, false},
    };
    KVCombatShip* combat = open(0, 3, -3, 55);
    ASSERT_NE(combat, nullptr);
    const std::string job = data->readJobConfigName(12, false);
    const int turn = gameData->getTurn();
    int n = 0;
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Flier " + std::to_string(++n);
        Flown flown = addPilot(combat, c.enemy, c.crewType, name, c.revenant ? std::vector<int>{93} : std::vector<int>{});
        KVEGameCharacterModel* pilot = flown.pilot;
        // The loss takes the pilot out of the crew and the craft off the ship, yet both are read
        // afterwards. Holding them here keeps them alive for those checks.
        KVRetained<KVEGameCharacterModel> held(pilot);
        KVRetained<KVEGameSmallCraftModel> heldCraft(flown.craft);
        const int id = pilot->getGameCharacterId();
        KVCombatCraftSprite* sprite = launch(combat, c.enemy, flown.craft);
        KVMapShipSprite* ship = c.enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        int talentRow = 0;
        // A rescue talent left from an earlier case could save this pilot too, so each case starts
        // without talents.
        sql("DELETE FROM GameTalent;");
        if (c.savingTalent) {
            // Captain Vale holds a ready rescue talent.
            sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) SELECT _id, 4900, 1, "
                "-1000 FROM GameCharacter WHERE displayName = 'Captain Vale';");
            talentRow = scalar("SELECT MAX(_id) FROM GameTalent;");
        }
        // The outcome is fixed by drawing the roll in advance. The same seed is set again just
        // before the loss, so the loss draws the same number first. The pilot survives while the
        // roll is not above the chance: with a roll of 40, a chance of 40 holds and 39 fails. A
        // new random draw placed ahead of that roll in the loss code would upset these cases.
        const unsigned seed = 300u + static_cast<unsigned>(n);
        setRandomState(seed);
        const int roll = randomBelow(100) + 1;
        gameData->setBaseDeathChance(c.rollHolds ? roll : roll - 1);
        host->combatLog.clear();
        // The highest log id so far, so that only entries written by this loss are compared. The
        // two scores are likewise read now and compared as differences.
        const int lastLog = scalar("SELECT IFNULL(MAX(_id), 0) FROM CaptainsLog;");
        const int dead = score(5);
        const int slain = score(35);
        // The lowest health above zero, so that the healing of a survivor is sure to show.
        pilot->setHealth(1);

        CombatShipStep step;
        step.type = CRAFT_LOSS;
        step.craft = sprite;
        setRandomState(seed);
        // Called directly and not through the step queue, so that the loss follows at once on the
        // seed set above.
        sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->resolveCraftLoss(step); });

        const std::string who = name + ", a level " + std::to_string(pilot->getLevel()) + " " + job + ", ";
        // The expected texts are built in the order they must appear: the trait, then the talent,
        // then the pilot's fate. An enemy's loss adds no line to either log.
        std::vector<std::string> lines;
        std::vector<std::pair<int, std::string>> entries;
        if (!c.enemy) {
            // The trait speaks up, and is used up, only when the roll has failed.
            if (c.revenant && !c.rollHolds) {
                const std::string line =
                    who + "survived a fatal wound because of their Revenant Trait, which has now faded away.";
                lines.push_back(line);
                entries.emplace_back(15, line);
            }
            if (c.savingTalent) {
                const std::string line =
                    "Captain Vale's Rescue Beacon Talent saved " + name + " from imminent death in the destruction of the Wasp.";
                lines.push_back(line);
                entries.emplace_back(15, line);
            }
            const std::string line = who + (c.dies ? "has died during craft destruction." : "survived a craft destruction.");
            lines.push_back(line);
            // The captain's log files an officer's fate under type 3 with "Officer " in front and
            // other crew under type 2, while the combat log has the same line without the prefix.
            // Trait and talent lines go under type 15.
            entries.emplace_back(c.crewType == 2 ? 3 : 2, c.crewType == 2 ? "Officer " + line : line);
        }
        EXPECT_EQ(host->combatLog, lines);
        EXPECT_EQ(captainsLog(lastLog), entries);
        EXPECT_EQ(score(5) - dead, !c.enemy && c.dies ? 1 : 0);
        EXPECT_EQ(score(35) - slain, c.enemy ? 1 : 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(id) + ";"),
                  c.dies ? 0 : 1);
        EXPECT_EQ(ship->getCrew()->objectForKey(id) != nullptr, !c.dies);
        if (!c.dies) {
            EXPECT_GT(pilot->getHealth(), 1) << "the survivor is patched up";
            EXPECT_LE(pilot->getHealth(), pilot->getMaxHealth());
            EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";"),
                      pilot->getHealth());
        }
        // The trait stays with a pilot who had no use for it: an enemy, whom it does not help, or
        // one whose roll held.
        EXPECT_EQ(pilot->hasTrait(93), c.revenant && (c.enemy || c.rollHolds));
        // The used turn moves to the current turn even where the roll had already held, so the
        // talent is spent by being called on.
        if (c.savingTalent) {
            EXPECT_EQ(scalar("SELECT talentUsedTurn FROM GameTalent WHERE _id = " + std::to_string(talentRow) + ";"),
                      turn);
        }
        // The craft is gone from the save, the ship and the fight.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraft WHERE _id = " + std::to_string(flown.craft->getId()) + ";"),
                  0);
        EXPECT_FALSE(ship->getSmallCrafts()->containsObject(flown.craft));
        EXPECT_FALSE((c.enemy ? combat->getEnemyCraft() : combat->getPlayerCraft())->containsObject(sprite));
    }
}

TEST_F(CraftLifeTest, ADestroyedCraftExplodesThenIsLost)
{
    KVCombatShip* combat = open(0, 3, -3, 66);
    ASSERT_NE(combat, nullptr);
    Flown raider = addPilot(combat, true, 3, "Raider");
    KVCombatCraftSprite* sprite = launch(combat, true, raider.craft);
    ASSERT_TRUE(combat->getEnemyCraft()->containsObject(sprite));
    const int slain = score(35);
    CombatShipStep step;
    step.type = CRAFT_DESTROYED;
    step.craft = sprite;
    step.key = -1;
    combat->pushPriorityStep(step);
    // A second destruction with no craft set goes into the same queue. Had it been carried on like
    // the first, a second CRAFT_LOSS would be counted below.
    CombatShipStep empty;
    empty.type = CRAFT_DESTROYED;
    empty.key = -1;
    combat->pushPriorityStep(empty);
    // The explosion and the loss are separate steps, so the time ticked has to cover both.
    tick(4.0f);
    EXPECT_EQ(taken(combat, CRAFT_LOSS), 1u) << "a destruction without a craft does nothing";
    EXPECT_EQ(score(35) - slain, 1);
    EXPECT_FALSE(combat->getEnemyCraft()->containsObject(sprite));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraft WHERE _id = " + std::to_string(raider.craft->getId()) + ";"),
              0);
}

// A weapon of plain damage: no dice, no radiation or void, no criticals.
KVEShipWeaponModel* plainWeapon(int type, int damage, int toHitCraft)
{
    KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
    weapon->setWeaponType(type);
    weapon->setDamage(damage);
    weapon->setBaseToHitCraft(toHitCraft);
    weapon->setWeaponName("Test Gun");
    weapon->setPngPath("weapons/test");
    weapon->setAp(2);
    return weapon;
}

// Serves a first step and the second step it queues; returns the outcome
// the first step wrote.
int serveShot(KVCombatShip* combat, CombatShipStep step, int secondType)
{
    // Launches can leave steps in this queue, and one of those would be popped below in place of
    // the shot's second step.
    combat->getPriorityStepQueue().clear();
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->runStep(step); });
    // A first step that queues nothing gives 0, which cannot be mistaken for a hit (1) or a miss
    // (-1).
    if (combat->getPriorityStepQueue().empty()) {
        return 0;
    }
    // Just one step is popped and run. Whatever the second step queues in turn, such as the
    // destruction of the target, stays in the queue for the caller to look at.
    CombatShipStep second = combat->getPriorityStepQueue().pop();
    EXPECT_EQ(second.type, secondType);
    const int outcome = second.firstValue;
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->runStep(second); });
    return outcome;
}

struct DogfightCase {
    const char* name;
    int toHit;   // the attacker's base to-hit on craft
    int dodge;   // the target's craft defense from effects
    int outcome;
    int damage;  // 10 x 1.5 in a dogfight, before the hull cap
};

TEST_F(CraftLifeTest, DogfightsHitMissOrAreDodgedAndDamageTheTarget)
{
    // A miss and a dodge share the outcome -1, so the end of the log line is what tells them
    // apart. The dodged shot has a to-hit of 500 and would otherwise strike.
    const std::vector<DogfightCase> cases = {
        {"hit", 500, 0, 1, 15},
        {"miss", -500, 0, -1, 0},
        {"dodged by the target", 500, 100, -1, 0},
    };
    KVCombatShip* combat = open(0, 3, -3, 77);
    ASSERT_NE(combat, nullptr);
    int n = 0;
    for (const DogfightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Flown ace = addPilot(combat, false, 3, "Ace " + std::to_string(++n));
        Flown raider = addPilot(combat, true, 3, "Raider " + std::to_string(n));
        KVCombatCraftSprite* a = launch(combat, false, ace.craft);
        KVCombatCraftSprite* f = launch(combat, true, raider.craft);
        // Puts the raider in the player's zone, where the ace can reach it, without playing the
        // closing-in steps.
        f->getCraftModel()->setCraftSide(-1);
        a->setCraftWeapon(plainWeapon(10, 10, 0));
        ace.craft->setBaseToHitCraft(c.toHit);
        f->getCraftEffects()->setCraftDefenseBonus(c.dodge);
        // With no armor and a hull of 40, the damage of 10 x 1.5 = 15 arrives whole and stays
        // clear of the hull cap.
        raider.craft->setCraftArmor(0);
        raider.craft->setMaxHull(40);
        host->experience.clear();
        host->combatLog.clear();
        CombatShipStep step;
        step.type = DOGFIGHT;
        step.actingShip = combat->getPlayerShipSprite();
        step.otherShip = combat->getEnemyShipSprite();
        step.actingCraft = a;
        step.craft = f;
        step.firstValue = ace.craft->getId();
        step.secondValue = raider.craft->getId();
        EXPECT_EQ(serveShot(combat, step, DOGFIGHT_HIT), c.outcome);
        EXPECT_EQ(raider.craft->getCraftDamage(), c.damage);
        EXPECT_EQ(craftColumn("craftDamage", raider.craft->getId()), c.damage);
        // The ace gains experience on a miss as well as on a hit, and the raider's pilot adds no
        // entry.
        ASSERT_EQ(host->experience.size(), 1u) << "the player's pilot learns from every run";
        ASSERT_FALSE(host->combatLog.empty());
        const std::string expectedEnd = c.dodge > 0 ? "(100% craft dodge)" : "% to hit chance)";
        EXPECT_NE(host->combatLog.front().find(expectedEnd), std::string::npos) << host->combatLog.front();
    }
}

TEST_F(CraftLifeTest, ADogfightAtTheHullCapDestroysOnceAndALostTargetIsReplaced)
{
    KVCombatShip* combat = open(0, 3, -3, 78);
    ASSERT_NE(combat, nullptr);
    Flown ace = addPilot(combat, false, 3, "Ace");
    Flown raider = addPilot(combat, true, 3, "Raider");
    KVCombatCraftSprite* a = launch(combat, false, ace.craft);
    KVCombatCraftSprite* f = launch(combat, true, raider.craft);
    f->getCraftModel()->setCraftSide(-1);
    a->setCraftWeapon(plainWeapon(10, 10, 0));
    ace.craft->setBaseToHitCraft(500);
    raider.craft->setCraftArmor(0);
    // The dogfight deals 15 against a hull of 12, so the damage is cut to 12 and the craft is
    // destroyed.
    raider.craft->setMaxHull(12);
    CombatShipStep step;
    step.type = DOGFIGHT;
    step.actingShip = combat->getPlayerShipSprite();
    step.otherShip = combat->getEnemyShipSprite();
    step.actingCraft = a;
    step.firstValue = ace.craft->getId();
    step.secondValue = 999999;  // gone: the enemy craft in our zone is taken instead
    EXPECT_EQ(serveShot(combat, step, DOGFIGHT_HIT), 1);
    EXPECT_EQ(raider.craft->getCraftDamage(), 12) << "capped at the hull";
    // The hit step has been served by now, and the one step left is the destruction it queued. It
    // is only looked at, so the raider is still there for the next part.
    ASSERT_EQ(combat->getPriorityStepQueue().size(), 1u);
    EXPECT_EQ(combat->getPriorityStepQueue().top().type, CRAFT_DESTROYED);
    EXPECT_EQ(combat->getPriorityStepQueue().top().craft.get(), f);

    // With no craft left in reach the dogfight ends without a shot.
    f->getCraftModel()->setCraftSide(1);
    // Removes the queued destruction, since an empty queue is the proof that no shot was fired.
    combat->getPriorityStepQueue().clear();
    step.secondValue = 999999;
    // With neither a sprite nor a known id in the step, a target can only come from a search of
    // the zone, and the raider has just been moved out of it.
    step.craft = KVRetained<KVCombatCraftSprite>();
    sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(step); });
    EXPECT_TRUE(combat->getPriorityStepQueue().empty());
}

// One run against the enemy ship. The weapon type decides its kind: 9 makes it a bombing run and
// 10 a strafing run.
struct RunCase {
    const char* name;
    int weaponType;
    int toHitShip;
    int shipDodge;
    int outcome;
};

TEST_F(CraftLifeTest, BombingAndStrafingRunsHitMissOrAreDodgedByTheShip)
{
    const std::vector<RunCase> cases = {
        {"bombing run hits", 9, 500, 0, 1},
        {"strafing run hits", 10, 500, 0, 1},
        {"strafing run misses", 10, -500, 0, -1},
        {"the capital ship dodges", 9, 500, 100, -1},
    };
    KVCombatShip* combat = open(0, 3, -3, 79);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    int n = 0;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Flown ace = addPilot(combat, false, 3, "Bomber " + std::to_string(++n));
        KVCombatCraftSprite* k = launch(combat, false, ace.craft);
        k->setCraftWeapon(plainWeapon(c.weaponType, 10, 0));
        ace.craft->setBaseToHitShip(c.toHitShip);
        // The ship may have no effect totals yet, and the craft defense is set on them just below.
        if (enemy->getEffectTotals() == nullptr) {
            enemy->setShipEffect(KVEShipEffectModel::create());
        }
        enemy->getEffectTotals()->setCraftDefenseBonus(c.shipDodge);
        // The ship type has its own limit on craft defense. At 100 it leaves room for the full
        // dodge of the last case.
        enemy->getShipType()->setMaxCraftDefense(100);
        // The hull is set afresh for each case, so one run's damage does not carry over. The
        // component pool does run on, which is why it is compared with its earlier value.
        enemy->getGameShip()->setHull(500);
        const int pool = enemy->combatTurn().componentDamagePool;
        CombatShipStep step;
        step.type = ATTACK_RUN;
        step.actingShip = combat->getPlayerShipSprite();
        step.otherShip = enemy;
        step.actingCraft = k;
        step.firstValue = ace.craft->getId();
        EXPECT_EQ(serveShot(combat, step, ATTACK_RUN_HIT), c.outcome);
        // The armor that soaks damage is the ship type's base plus the bonus from the summary, if
        // there is one. The expected hull loss comes from the game's own rule functions, so the
        // test checks that the run feeds them the right numbers and not the formula itself.
        const int armor = (enemy->getShipSummary() != nullptr ? enemy->getShipSummary()->getArmorBonus() : 0) +
                          enemy->getShipType()->getBaseArmor();
        const int hull = c.outcome == 1 ? shipDamageAfterSoak(10, shipSoakShare(armor, kShipArmorFactor, 0)) : 0;
        EXPECT_EQ(enemy->getGameShip()->getHull(), 500 - hull);
        EXPECT_EQ(enemy->combatTurn().componentDamagePool - pool, c.outcome == 1 ? 10 : 0)
            << "the components take the damage before armor";
    }
}

TEST_F(CraftLifeTest, AShipWeaponHitsOrIsEvadedByACraft)
{
    struct Case {
        const char* name;
        int toHit;
        int dodge;
        int outcome;
    };
    // A dodge of -500 rules out evasion in the first two cases, so the to-hit alone decides them.
    // In the third the shot would strike, but the craft evades.
    const std::vector<Case> cases = {
        {"hits", 500, -500, 1},
        {"misses", -500, -500, -1},
        {"evaded", 500, 500, -1},
    };
    KVCombatShip* combat = open(0, 3, -3, 80);
    ASSERT_NE(combat, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flown raider = addPilot(combat, true, 3, "Raider " + std::to_string(++n));
        KVCombatCraftSprite* target = launch(combat, true, raider.craft);
        raider.craft->setBaseToDodgeHit(c.dodge);
        raider.craft->setCraftArmor(0);
        raider.craft->setMaxHull(40);
        host->combatLog.clear();
        CombatShipStep step;
        step.type = SHIP_FIRE_AT_CRAFT;
        step.actingShip = combat->getPlayerShipSprite();
        step.otherShip = combat->getEnemyShipSprite();
        step.weapon = plainWeapon(1, 10, c.toHit);
        step.craft = target;
        step.firstValue = raider.craft->getId();
        EXPECT_EQ(serveShot(combat, step, CRAFT_HIT_BY_SHIP), c.outcome);
        EXPECT_EQ(raider.craft->getCraftDamage(), c.outcome == 1 ? 10 : 0);
        ASSERT_FALSE(host->combatLog.empty());
        // A miss and an evasion both give -1 and no damage, so the opening of the first log line
        // has to tell which it was. Searching backwards from position 0 matches only at the very
        // start of the line.
        EXPECT_EQ(host->combatLog.front().rfind(c.dodge > 0 ? "> Wasp evades" : "> Kestrel attacks Wasp", 0), 0u)
            << host->combatLog.front();
    }
}

// The fire step's roll is what the shot at the craft draws: a hit shakes,
// sounds and (for missiles) leaves its blast marks; a miss does none of it.
TEST_F(CraftLifeTest, AShotAtACraftIsDrawnAsTheFireStepRolledIt)
{
    struct Case {
        const char* name;
        int weaponType;
        int toHit;
        std::vector<int> sounds;
        int marks;
    };
    // Sound 9 is played in all four cases and 72 is added by a hit. The two marks appear just for
    // missiles that hit, so a drawing that ignored the roll would fail in the miss rows.
    const std::vector<Case> cases = {
        {"autocannon hit", 1, 500, {9, 72}, 0},
        {"autocannon miss", 1, -500, {9}, 0},
        {"missiles hit", 6, 500, {9, 72}, 2},
        {"missiles miss", 6, -500, {9}, 0},
    };
    KVCombatShip* combat = open(0, 3, -3, 82);
    ASSERT_NE(combat, nullptr);
    // The drawn shot is what this test looks at, so fast combat is switched off.
    host->fastShipCombat = false;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flown raider = addPilot(combat, true, 3, "Target " + std::to_string(++n));
        KVCombatCraftSprite* target = launch(combat, true, raider.craft);
        // A craft that found no place in its zone has no figure, and the shot would have nothing
        // to be drawn at.
        ASSERT_NE(target->getSkeleton(), nullptr);
        raider.craft->setBaseToDodgeHit(-500);
        CombatShipStep step;
        step.type = SHIP_FIRE_AT_CRAFT;
        step.actingShip = combat->getPlayerShipSprite();
        step.otherShip = combat->getEnemyShipSprite();
        step.weapon = plainWeapon(c.weaponType, 10, c.toHit);
        step.craft = target;
        step.firstValue = raider.craft->getId();
        // Marks from earlier cases may still be there, so the new ones are counted as a
        // difference. The sounds are cleared instead.
        const int marksBefore = scorchMarks(combat);
        combat->getPriorityStepQueue().clear();
        clearPlayedEffects();
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(step); });
        // Only the drawing of the shot: its damage step is not served.
        combat->getPriorityStepQueue().clear();
        tick(6.0f);
        EXPECT_EQ(playedEffects(), c.sounds);
        EXPECT_EQ(scorchMarks(combat) - marksBefore, c.marks);
    }
}

TEST_F(CraftLifeTest, ABoardingRunSucceedsOrFailsAndItsTalentDebuffsAndBuffs)
{
    struct Case {
        const char* name;
        int toHitShip;
        int outcome;
    };
    const std::vector<Case> cases = {
        {"boards", 500, 1},
        {"fails, still an attempt", -500, -1},
    };
    KVCombatShip* combat = open(0, 3, -3, 81);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* own = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flown ace = addPilot(combat, false, 3, "Marine " + std::to_string(++n));
        KVCombatCraftSprite* k = launch(combat, false, ace.craft);
        ace.craft->setBaseToHitShip(c.toHitShip);
        // The talent has two sides: effect 2 for 3 turns goes to the enemy ship, and effect 1 for
        // 2 turns goes to the player's own. Both are applied whether the boarding succeeds or not.
        KVETalentModel* talent = KVETalentModel::create();
        talent->setTalentName("Breach Charge");
        talent->setTargetEffect(2);
        talent->setTargetDuration(3);
        talent->setEffect(1);
        talent->setDuration(2);
        k->setCombatTalent(talent);
        // The previous case has left both of these set, so without the reset the failing run would
        // appear to have succeeded.
        own->combatTurn().orders.boardingAttempted = 0;
        own->combatTurn().boardingSucceeded = false;
        // Each case expects exactly one row per ship, so the rows of the case before have to go.
        sql("DELETE FROM GameShipEffect;");
        host->combatLog.clear();
        host->experience.clear();
        CombatShipStep step;
        step.type = BOARDING_RUN;
        step.actingShip = own;
        step.otherShip = enemy;
        step.actingCraft = k;
        step.firstValue = ace.craft->getId();
        EXPECT_EQ(serveShot(combat, step, BOARDING_RUN_EFFECT), c.outcome);
        // The attempt is counted either way, while success follows the outcome.
        EXPECT_EQ(own->combatTurn().orders.boardingAttempted, 1);
        EXPECT_EQ(own->combatTurn().boardingSucceeded, c.outcome == 1);
        ASSERT_GE(host->combatLog.size(), 4u);
        const std::string odds = std::string(c.outcome == 1 ? "* Wasp successfully boarded Raider (" : "* Wasp attempt to board Raider and failed (");
        EXPECT_EQ(host->combatLog[0].rfind(odds, 0), 0u) << host->combatLog[0];
        EXPECT_EQ(host->combatLog[1].rfind("Flying a Wasp, Marine " + std::to_string(n) + " attempts a boarding run", 0), 0u);
        EXPECT_EQ(host->experience.size(), 1u);
        EXPECT_EQ(host->combatLog[2], "> Talent Breach Charge applied Debuff to enemy Ship for 3 Turns");
        EXPECT_EQ(host->combatLog[3], "> Talent Breach Charge applied Buff to Ship for 2 Turns");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameShipEffect WHERE effectType = 2 AND activeTurns = 3 AND gameShipId = " +
                         std::to_string(enemyShipId) + ";"),
                  1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameShipEffect WHERE effectType = 1 AND activeTurns = 2 AND gameShipId = " +
                         std::to_string(playerShipId) + ";"),
                  1);
    }
}

// A boarded enemy crew made up to a size; the on-duty ones stand first in line.
class BoardingTest : public CraftLifeTest {
protected:
    std::vector<int> crewUp(KVCombatShip* combat, int size, int onDuty)
    {
        KVMapShipSprite* enemy = combat->getEnemyShipSprite();
        std::vector<int> duty;
        int n = 0;
        // Fills the crew up to the size asked for. Those already aboard count towards it, so fewer
        // than that are added, and none if the crew is large enough. The returned ids are the new
        // hands put on duty.
        while (static_cast<int>(enemy->getCrew()->count()) < size) {
            const int id = addMember(enemyShipId, 3, "Hand " + std::to_string(++n), 80);
            // The member is written to the save first and read back, so that the crew list and the
            // rows agree on the id. The character type is not part of that reading and has to be
            // attached by hand.
            KVEGameCharacterModel* member = gamedb::readGameCharacter(*db, id);
            member->setCharacterType(data->readCharacterType(member->getCharacterId()));
            // Status 2 means on duty. The first ones added get it until the number wanted is
            // reached, and the rest stay at 0.
            member->setStatus(static_cast<int>(duty.size()) < onDuty ? 2 : 0);
            if (member->getStatus() == 2) {
                duty.push_back(id);
            }
            enemy->getCrew()->setObject(member, id);
        }
        return duty;
    }

    void board(KVCombatShip* combat)
    {
        CombatShipStep step;
        step.type = BOARDING_SUCCESS;
        step.actingShip = combat->getPlayerShipSprite();
        step.otherShip = combat->getEnemyShipSprite();
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(step); });
    }

    // While no crew fight has been added, this is the ship fight's own row, pendingId. A different
    // id means that a boarding has left a new row.
    int newestPending() { return scalar("SELECT MAX(_id) FROM GameCombatPending;"); }
    void expectHandOver(int onDuty);
};

TEST_F(BoardingTest, ACrewOfSevenOrFewerGivesTheVictoryInstead)
{
    KVCombatShip* combat = open(0, 2, 0, 82);
    ASSERT_NE(combat, nullptr);
    // Seven is the largest crew that still gives the victory. The hand-over tests use ten to be
    // clear of it.
    crewUp(combat, 7, 4);
    board(combat);
    EXPECT_EQ(newestPending(), pendingId) << "the crew fight's row is gone again";
    ASSERT_FALSE(combat->getStepQueue().empty());
    EXPECT_EQ(combat->getStepQueue().top().type, VICTORY_NOTICE);
    EXPECT_EQ(combat->getStepQueue().top().secondValue, 5);
    // The fight opened at 0, so the success calms it by two here as well, though no crew fight
    // follows.
    EXPECT_EQ(pendingColumn("hostilityIndex"), -2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter;"), 0);
}

// A boarding of a crew of ten with so many on duty: the crew fight's row,
// its four defenders, the ship fight's row and the hand-over.
void BoardingTest::expectHandOver(int onDuty)
{
    {
        // Opened at turn 4 and hostility -4 on purpose: calming by two would give -6, so the -5
        // expected below shows the lower limit at work, and the turn must move on to 5.
        KVCombatShip* combat = open(4, 2, -4, 83);
        ASSERT_NE(combat, nullptr);
        // Keeps the fight alive until the end of the test, past the change of scene.
        KVRetained<KVCombatShip> hold(combat);
        const std::vector<int> duty = crewUp(combat, 10, onDuty);
        const int boardings = score(19);
        // Counted so as to show that the new fight, its defenders and the changed ship fight are
        // all saved with a single commit.
        const int commits = host->commits;
        board(combat);
        const int fight = newestPending();
        ASSERT_NE(fight, pendingId);
        auto column = [&](const char* name) {
            return scalar(std::string("SELECT ") + name + " FROM GameCombatPending WHERE _id = " + std::to_string(fight) + ";");
        };
        EXPECT_EQ(column("combatType"), 2);
        EXPECT_EQ(column("combatShipId"), enemyShipId);
        EXPECT_EQ(column("combatTurn"), 1);
        EXPECT_EQ(column("combatState"), 0);
        EXPECT_EQ(column("combatRange"), 2);
        EXPECT_EQ(column("combatFactionId"), 3);
        // The crew fight starts with a hostility of its own and does not take over the -4 of the
        // ship fight.
        EXPECT_EQ(column("hostilityIndex"), 0);
        // The ship fight waits a turn on, calmer by two, never below -5.
        EXPECT_EQ(pendingColumn("hostilityIndex"), -5);
        EXPECT_EQ(pendingColumn("combatTurn"), 5);
        EXPECT_EQ(score(19) - boardings, 1);
        EXPECT_EQ(host->commits - commits, 1);

        std::vector<int> slots;
        std::vector<int> members;
        for (CppSQLite3Query q = db->getDb()->execQuery(
                 ("SELECT slot, gameCharacterId, characterPlayerId, fromCombatShipId, initScore, combatType FROM "
                  "GameCombatCharacter WHERE gameCombatPendingId = " + std::to_string(fight) + " ORDER BY slot;")
                     .c_str());
             !q.eof(); q.nextRow()) {
            slots.push_back(q.getIntField(0));
            members.push_back(q.getIntField(1));
            EXPECT_EQ(q.getIntField(2), 1);
            EXPECT_EQ(q.getIntField(3), enemyShipId);
            EXPECT_EQ(q.getIntField(4), -1);
            EXPECT_EQ(q.getIntField(5), 2);
        }
        EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3}));
        // Sorted in a copy, because std::unique only finds equal neighbours. An untouched end
        // means that no member fills two of the four slots.
        std::vector<int> unique = members;
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "nobody stands twice";
        // With four on duty this accounts for all the defenders. With two it leaves two stations
        // for others aboard, whoever they are.
        for (int id : duty) {
            EXPECT_NE(std::find(members.begin(), members.end(), id), members.end()) << "on duty " << id;
        }

        // The scene hands over to the one below.
        tick(1.0f);
        EXPECT_EQ(director->getRunningScene(), scene);
    }
}

TEST_F(BoardingTest, FourOnDutyStandAsTheDefenders) { expectHandOver(4); }

TEST_F(BoardingTest, TwoOnDutyAndTheRestFromAnyoneAboard) { expectHandOver(2); }

// Six on duty for four stations: each stands where its talents and job put
// it, a rear hand takes the free station of its own half, and the front line
// left over stays aboard.
TEST_F(BoardingTest, DefendersStandAtTheStationsTheyPrefer)
{
    KVCombatShip* combat = open(4, 2, 0, 85);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    // A front-line job, a rear job, and a rear job with a close-range talent
    // (used from the first two stations).
    constexpr int kFrontJob = 6;
    constexpr int kRearJob = 12;
    constexpr int kShoveTalent = 1512;
    // Adds one enemy hand with a chosen job. The job and status are set on the member in the crew
    // list, while the talent goes in as a saved row, which must be there before the boarding runs.
    auto aboard = [&](const std::string& name, int job, bool onDuty, bool shove) {
        const int id = addMember(enemyShipId, 3, name, 80);
        KVEGameCharacterModel* member = gamedb::readGameCharacter(*db, id);
        member->setCharacterType(data->readCharacterType(member->getCharacterId()));
        member->setJobType(job);
        member->setStatus(onDuty ? 2 : 0);
        if (shove) {
            sql("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                std::to_string(id) + ", " + std::to_string(kShoveTalent) + ", 1, -100);");
        }
        enemy->getCrew()->setObject(member, id);
        return id;
    };
    std::vector<int> front;
    for (const char* name : {"Brute A", "Brute B", "Brute C"}) {
        front.push_back(aboard(name, kFrontJob, true, false));
    }
    const int shover = aboard("Hooker", kRearJob, true, true);
    // The elements of a braced list are made from left to right, so the two ids are already in
    // rising order. The comparison with the sorted pair at the end relies on that.
    const std::vector<int> rear = {aboard("Sniper A", kRearJob, true, false), aboard("Sniper B", kRearJob, true, false)};
    // These two are off duty, and since six others are on duty, neither should be given a station.
    for (const char* name : {"Cook", "Mate"}) {
        aboard(name, kFrontJob, false, false);
    }
    // More than seven are needed aboard, or the boarding would end in a victory and leave no
    // stations to check.
    ASSERT_GE(enemy->getCrew()->count(), 8u);
    board(combat);
    const int fight = newestPending();
    ASSERT_NE(fight, pendingId);
    // A 0 marks a slot for which no row was found, and it would fail the checks below because it
    // is no member's id.
    std::vector<int> bySlot(4, 0);
    for (CppSQLite3Query q = db->getDb()->execQuery(
             ("SELECT slot, gameCharacterId FROM GameCombatCharacter WHERE gameCombatPendingId = " +
              std::to_string(fight) + ";")
                 .c_str());
         !q.eof(); q.nextRow()) {
        ASSERT_GE(q.getIntField(0), 0);
        ASSERT_LT(q.getIntField(0), 4);
        bySlot[static_cast<size_t>(q.getIntField(0))] = q.getIntField(1);
    }
    // Any of the three front-line hands may stand here, since nothing sets them apart. The shover
    // takes the second station despite its rear job, because its talent is used from the front
    // half, and that leaves two of the three without a place.
    EXPECT_NE(std::find(front.begin(), front.end(), bySlot[0]), front.end()) << "a front-line hand holds station 1";
    EXPECT_EQ(bySlot[1], shover);
    std::vector<int> back = {bySlot[2], bySlot[3]};
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, rear) << "the rear hands hold the two rear stations";
}

// A muster the save refuses is undone whole, and the fight stands still for
// the game to be made again from the save, which serves the ship fight from
// its row: nothing of the boarding is told or played on.
TEST_F(BoardingTest, AMusterTheSaveRefusesIsUndoneWholeAndTheFightStandsStill)
{
    KVCombatShip* combat = open(4, 2, -1, 84);
    ASSERT_NE(combat, nullptr);
    crewUp(combat, 10, 4);
    // The trigger makes each defender's insert fail, so the muster breaks off partway. It is
    // dropped again straight after the boarding.
    sql("CREATE TEMP TRIGGER refuseMuster BEFORE INSERT ON GameCombatCharacter BEGIN SELECT RAISE(ABORT, 'full'); END;");
    host->combatLog.clear();
    const int commits = host->commits;
    board(combat);
    sql("DROP TRIGGER refuseMuster;");
    // No crew fight row may be left behind without its defenders. The ship fight's row must also
    // read as it was opened, with hostility -1 and turn 4.
    EXPECT_EQ(newestPending(), pendingId);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatCharacter;"), 0);
    EXPECT_EQ(pendingColumn("hostilityIndex"), -1);
    EXPECT_EQ(pendingColumn("combatTurn"), 4);
    EXPECT_EQ(host->commits, commits);
    // The steps are paused but the fight is not marked as ended, so it neither plays on from a
    // state the save does not hold nor counts as decided.
    EXPECT_EQ(combat->getStepsPaused(), 1) << "the fight stands still";
    EXPECT_FALSE(combat->getCombatEnded());
    EXPECT_TRUE(host->combatLog.empty()) << "nothing of the boarding is told";
}

}  // namespace
