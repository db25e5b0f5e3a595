/*
 * Brings crew down in an opened fight and checks what combat->resolveFallenCrew and
 * combat->healMostWounded leave behind. board() puts a member with 0 health and three craft on one
 * ship, in the save's tables and in the live objects, so a check can compare both. The outcome
 * depends on random draws: a test seeds the generator, draws in the order the call will, sets its
 * expectation from those draws and seeds again just before the call. The first test runs all its
 * cases in one fight, so logs, scores and queued steps are cleared or measured against values
 * taken before each call.
 */
#include "ShipFightFixture.h"

#include <string>
#include <utility>
#include <vector>

#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/SmallCraft.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "support/SGOwnRows.h"

namespace {

// Crew brought down in a fight on a real save; the death save's chance is
// the difficulty's base chance, the roll the first draw of the call.
class FallenCrewTest : public ShipFightTest {
protected:
    // What board() hands back. The flown craft is kept apart from the docked ones because they
    // meet different ends: the flown one is lost whatever happens, the docked ones stay and at
    // most lose their pilot. These plain pointers hold no reference of their own.
    struct Boarded {
        KVEGameCharacterModel* member = nullptr;
        KVCombatCraftSprite* marker = nullptr;
        KVEGameSmallCraftModel* flown = nullptr;
        std::vector<KVEGameSmallCraftModel*> docked;
    };

    // A member at 0 health aboard the ship, flying one launched craft and
    // keeping two more in the bay.
    Boarded board(KVCombatShip* combat, bool enemy, int crewType, const std::string& name, bool revenant)
    {
        Boarded boarded;
        KVMapShipSprite* ship = enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        const int shipId = enemy ? enemyShipId : playerShipId;
        const int id = addMember(shipId, crewType, name, 80);
        KVEGameCharacterModel* member = gamedb::readGameCharacter(*db, id);
        member->setCharacterType(data->readCharacterType(member->getCharacterId()));
        if (revenant) {
            KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
            trait->setGameCharacterId(id);
            trait->setTraitId(93);
            // The insert returns the row's id, which the model must carry to match its row. The
            // trait also joins the member's own list below, because the object and the table are
            // checked separately.
            sgtest::ownRows([&] { trait->setId(gamedb::insertGameCharacterTrait(*db, trait)); });
            member->getTraits()->addObject(trait);
        }
        // The wound is set on the loaded object only; no row is written for it here.
        member->setHealth(0);
        // The crew dictionary is keyed by the game character id, the key used later to see whether
        // the member is still aboard.
        ship->getCrew()->setObject(member, id);
        boarded.member = member;
        // All three craft name the same pilot. Craft 0 is launched and gets a marker in its side's
        // list, so losing it must clear the marker, the ship's list and the row; craft 1 and 2
        // stay in the bay.
        for (int i = 0; i < 3; ++i) {
            KVEGameSmallCraftModel* craft = KVEGameSmallCraftModel::create();
            craft->setGameShipId(shipId);
            craft->setGameCharacterId(id);
            craft->setSmallCraftTypeId(1);
            craft->setCraftLaunched(i == 0 ? 1 : 0);
            sgtest::ownRows([&] { craft->setId(gamedb::insertGameSmallCraft(*db, craft)); });
            ship->getSmallCrafts()->addObject(craft);
            if (i == 0) {
                boarded.flown = craft;
                boarded.marker = KVCombatCraftSprite::create();
                boarded.marker->setCraftModel(craft);
                (enemy ? combat->getEnemyCraft() : combat->getPlayerCraft())->addObject(boarded.marker);
            } else {
                boarded.docked.push_back(craft);
            }
        }
        return boarded;
    }
};

// One row of the table: defeatMode to revenant set up the case, the rest is expected. dies and
// result are separate because they can differ: the enemy captain stays aboard and in the save, yet
// the call returns true. A step of 0 means nothing is queued, and wound is read only for the
// player's captain.
struct FallCase {
    const char* name;
    int defeatMode;
    bool enemy;
    int crewType;
    int roll;  // -1 no death save, 1 the save holds, 0 it fails
    bool revenant;
    bool dies;
    bool result;
    int step;
    const char* wound;
};

TEST_F(FallenCrewTest, TheDeathSaveByDifficultyCrewTypeRollAndRevenant)
{
    // For the player's ship, mode 0 rolls for crew only, mode 1 for officers too, and mode 2 even
    // for the captain, who survives a failed save but keeps the wound. Enemies get no save, and
    // the Revenant trait does not help them.
    const std::vector<FallCase> cases = {
        {"mode 0 captain is spared", 0, false, 1, -1, false, false, false, DEFEAT_NOTICE, "grievously"},
        {"mode 0 officer is spared", 0, false, 2, -1, false, false, false, 0, ""},
        {"mode 0 crew saves", 0, false, 3, 1, false, false, false, 0, ""},
        {"mode 0 crew fails", 0, false, 3, 0, false, true, true, 0, ""},
        {"mode 0 crew fails, revenant", 0, false, 3, 0, true, false, false, 0, ""},
        {"mode 1 captain is spared", 1, false, 1, -1, true, false, false, DEFEAT_NOTICE, "grievously"},
        {"mode 1 officer saves", 1, false, 2, 1, false, false, false, 0, ""},
        {"mode 1 officer fails", 1, false, 2, 0, false, true, true, 0, ""},
        {"mode 1 officer fails, revenant", 1, false, 2, 0, true, false, false, 0, ""},
        {"mode 2 captain fails", 2, false, 1, 0, false, false, false, DEFEAT_NOTICE, "mortally"},
        {"mode 2 captain saves", 2, false, 1, 1, false, false, false, DEFEAT_NOTICE, "mortally"},
        {"mode 2 captain fails, revenant", 2, false, 1, 0, true, false, false, DEFEAT_NOTICE, "mortally"},
        {"mode 2 crew fails", 2, false, 3, 0, false, true, true, 0, ""},
        {"enemy crew always dies", 0, true, 3, -1, true, true, true, 0, ""},
        {"enemy officer always dies", 2, true, 2, -1, false, true, true, 0, ""},
        {"enemy captain ends the fight", 2, true, 1, -1, false, false, true, VICTORY_NOTICE, ""},
    };
    KVCombatShip* combat = open(0, 3, -3, 9);
    ASSERT_NE(combat, nullptr);
    const std::string job = data->readJobConfigName(12, false);
    int member = 0;
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "Fallen " + std::to_string(++member);
        Boarded boarded = board(combat, c.enemy, c.crewType, name, c.revenant);
        KVMapShipSprite* ship = c.enemy ? combat->getEnemyShipSprite() : combat->getPlayerShipSprite();
        const int id = boarded.member->getGameCharacterId();
        gameData->setDefeatMode(c.defeatMode);
        // Seeds run from 101 upwards, one per case, so each case is repeatable by itself.
        const unsigned seed = 100u + static_cast<unsigned>(member);
        setRandomState(seed);
        const int roll = randomBelow(100) + 1;
        // The save holds when the roll is at most the chance. With a drawn roll of 40, a chance of
        // 40 holds and 39 fails. Rows with -1 also get the roll itself, a chance that would hold,
        // so an enemy's death there shows that no save was applied.
        gameData->setBaseDeathChance(c.roll == 0 ? roll - 1 : roll);
        combat->getStepQueue().clear();
        host->combatLog.clear();
        // IFNULL gives 0 for an empty log, so the mark is valid before the first entry too.
        const int lastLog = scalar("SELECT IFNULL(MAX(_id), 0) FROM CaptainsLog;");
        // Score 5 goes up for the player's dead and score 35 for the enemy's. Both carry over from
        // case to case, so only the difference is compared.
        const int dead = score(5);
        const int slain = score(35);
        // Keeps the member alive after a death removes it from the crew, since its level, health
        // and traits are read after the call.
        KVRetained<KVEGameCharacterModel> held(boarded.member);

        // The draw above moved the generator on; without this second seeding the call would roll a
        // different number.
        setRandomState(seed);
        sgtest::inCallersStep(*db->getDb(),
                              [&] { EXPECT_EQ(combat->resolveFallenCrew(ship, boarded.member), c.result); });

        // What is written, in order.
        const std::string level = std::to_string(boarded.member->getLevel());
        const std::string who = name + ", a level " + level + " " + job + ", ";
        std::vector<std::string> lines;
        std::vector<std::pair<int, std::string>> entries;
        // The trait is spent only when a save was rolled and failed. The mode 1 captain has it
        // too, but is spared without a roll and must keep it.
        const bool revenantSave = c.roll == 0 && c.revenant && !c.enemy;
        if (revenantSave) {
            const std::string line =
                who + "survived a fatal wound because of their Revenant Trait, which has now faded away.";
            lines.push_back(line);
            entries.emplace_back(15, line);
        }
        // The captain's wound is reported whether the save held or failed, in both logs, and
        // replaces the Death Save line. After a Revenant rescue it comes second.
        if (!c.enemy && c.crewType == 1) {
            const std::string line =
                name + " (" + job + ") has been " + c.wound + " wounded during combat at level " + level + ".";
            lines.push_back(line);
            entries.emplace_back(3, line);
        } else if (!c.enemy && c.dies) {
            const std::string line = who + "has died during a combat.";
            lines.push_back(line);
            // Only the captain's log puts "Officer " in front, and it files officers under 3 and
            // other crew under 2; the combat log has the same line for both.
            entries.emplace_back(c.crewType == 2 ? 3 : 2, c.crewType == 2 ? "Officer " + line : line);
        } else if (!c.enemy) {
            // Goes to the combat log alone. It is also expected for the officer spared in mode 0
            // and, after the Revenant line, for crew that trait rescued, where the percentage
            // shown is the chance that failed.
            lines.push_back(who + "has survived a fatal wound with Death Save " +
                            std::to_string(gameData->getBaseDeathChance()) + "%.");
        }
        EXPECT_EQ(host->combatLog, lines);
        EXPECT_EQ(captainsLog(lastLog), entries);
        EXPECT_EQ(score(5) - dead, !c.enemy && c.dies ? 1 : 0);
        EXPECT_EQ(score(35) - slain, c.enemy && c.dies ? 1 : 0);

        // Dead members leave the ship and the save; survivors of the
        // player's ship are back on their feet.
        EXPECT_EQ(ship->getCrew()->objectForKey(id) != nullptr, !c.dies);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(id) + ";"),
                  c.dies ? 0 : 1);
        // The one survivor of the player's ship left down is the captain whose save failed without
        // the trait, as in "mode 2 captain fails".
        const bool recovered = !c.enemy && !c.dies && (c.crewType != 1 || c.roll != 0 || c.revenant);
        if (recovered) {
            EXPECT_GT(boarded.member->getHealth(), 0);
        } else if (!c.dies) {
            EXPECT_LE(boarded.member->getHealth(), 0) << "a fallen captain or enemy keeps the wound";
        }
        // Reads the held object, so a dead enemy revenant still shows the trait here although its
        // row is gone, as the count below expects.
        EXPECT_EQ(boarded.member->hasTrait(93), c.revenant && !revenantSave);
        if (c.revenant) {
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 93 AND gameCharacterId = " +
                             std::to_string(id) + ";"),
                      revenantSave || c.dies ? 0 : 1);
        }

        // The craft flown is lost in every case; a dead pilot leaves the
        // bay's craft without pilot, every one of them.
        sg::SGArray* markers = c.enemy ? combat->getEnemyCraft() : combat->getPlayerCraft();
        EXPECT_FALSE(markers->containsObject(boarded.marker));
        EXPECT_FALSE(ship->getSmallCrafts()->containsObject(boarded.flown));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameSmallCraft WHERE _id = " + std::to_string(boarded.flown->getId()) + ";"),
                  0);
        for (KVEGameSmallCraftModel* craft : boarded.docked) {
            EXPECT_EQ(craft->getGameCharacterId(), c.dies ? 0 : id);
            EXPECT_EQ(scalar("SELECT gameCharacterId FROM GameSmallCraft WHERE _id = " + std::to_string(craft->getId()) +
                             ";"),
                      c.dies ? 0 : id);
        }

        if (c.step == 0) {
            EXPECT_TRUE(combat->getStepQueue().empty());
        } else {
            ASSERT_EQ(combat->getStepQueue().size(), 1u);
            EXPECT_EQ(combat->getStepQueue().top().type, c.step);
            EXPECT_EQ(combat->getStepQueue().top().secondValue, 6);
            EXPECT_EQ(combat->getStepQueue().top().key, 0);
        }
    }
    // The last case leaves its VICTORY_NOTICE queued; this empties the queue before the test ends.
    combat->getStepQueue().clear();
}

TEST_F(FallenCrewTest, ASurvivorRecoversFromFortitudeResilienceAndTheSickbay)
{
    KVCombatShip* combat = open(0, 3, -3, 9);
    ASSERT_NE(combat, nullptr);
    Boarded boarded = board(combat, false, 3, "Rigger Dax", false);
    KVEGameCharacterModel* member = boarded.member;
    member->setAttFortitude(8);
    member->setAttStrength(60);
    member->setAttResilience(12);
    // The recovery below adds up to 32. A lower maximum would cut it and hide a wrong sum.
    ASSERT_GE(member->getMaxHealth(), 32);
    combat->getPlayerShipSprite()->getShipSummary()->setMedicalRating(5);
    gameData->setDefeatMode(2);
    // Every roll from 1 to 100 holds at this chance, so the seed search can ignore the first
    // draw's value.
    gameData->setBaseDeathChance(100);
    // A start whose draws after the save's roll are 3 and 4.
    unsigned seed = 1;
    // Tries seeds until one fits. The first draw stands in for the save's roll and is thrown away,
    // the second must be 3 for health, the third 4 for spirit; the order has to match the call's.
    for (;; ++seed) {
        setRandomState(seed);
        randomBelow(100);
        const int health = randomBelow(10);
        if (health == 3 && randomBelow(15) == 4) {
            break;
        }
    }
    setRandomState(seed);
    EXPECT_FALSE(sgtest::inCallersStep(
        *db->getDb(), [&] { return combat->resolveFallenCrew(combat->getPlayerShipSprite(), member); }));
    // Fortitude 8, the drawn 3, then 6 and 15 more make 32; spirit is resilience 12, the drawn 4
    // and 26, which makes 42.
    EXPECT_EQ(member->getHealth(), 8 + 3 + 6 + 15);
    EXPECT_EQ(member->getSpirit(), 12 + 4 + 26);
    const int id = member->getGameCharacterId();
    // Read afresh from the save, to show that the recovery was stored and not just set on the
    // object.
    KVEGameCharacterModel* saved = gamedb::readGameCharacter(*db, id);
    EXPECT_EQ(saved->getHealth(), 32);
    EXPECT_EQ(saved->getSpirit(), 42);

    // A sickbay that would heal past the maximum is cut to it; spirit is not.
    Boarded second = board(combat, false, 3, "Rigger Ott", false);
    combat->getPlayerShipSprite()->getShipSummary()->setMedicalRating(100);
    setRandomState(seed);
    sgtest::inCallersStep(*db->getDb(),
                          [&] { combat->resolveFallenCrew(combat->getPlayerShipSprite(), second.member); });
    EXPECT_EQ(second.member->getHealth(), second.member->getMaxHealth());
    // A lower bound only, because the drawn amount comes on top of resilience and 26.
    EXPECT_GE(second.member->getSpirit(), second.member->getAttResilience() + 26);
}

TEST_F(FallenCrewTest, HealingGoesToTheLowestShareOfHealthFirst)
{
    KVCombatShip* combat = open(0, 3, -3, 9);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* ship = combat->getPlayerShipSprite();
    std::vector<KVEGameCharacterModel*> crew;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        crew.push_back(board(combat, false, 3, name, false).member);
    }
    // Everyone else aboard at full health.
    SGDICT_FOREACH(ship->getCrew(), element)
    {
        // This also lifts the five just boarded at 0, so the wounds set below are the only ones
        // aboard and crew[3] stays full.
        auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
        member->setHealth(member->getMaxHealth());
    }
    const int most = crew[0]->getMaxHealth();
    // Keeps the shares apart after the first heal. At 20 the healths are 10, 5, 19, 20 and 5;
    // crew[1] rises to 8, still below crew[0]'s 10, so the second call must pick crew[4] and
    // crew[1] again.
    ASSERT_GE(most, 20);
    // Shares 1/2, 1/4, 19/20, full, and 1/4 again for a later id.
    crew[0]->setHealth(most / 2);
    crew[1]->setHealth(most / 4);
    crew[2]->setHealth(most - 1);
    crew[4]->setHealth(most / 4);
    // Copied before any healing, so later checks can tell who was healed and by how much.
    const std::vector<int> before = {crew[0]->getHealth(), crew[1]->getHealth(), crew[2]->getHealth(),
                                     crew[3]->getHealth(), crew[4]->getHealth()};

    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->healMostWounded(ship, 1, 3); });
    EXPECT_EQ(crew[1]->getHealth(), before[1] + 3) << "of two equal shares the lower id";
    EXPECT_EQ(crew[4]->getHealth(), before[4]);
    EXPECT_EQ(gamedb::readGameCharacter(*db, crew[1]->getGameCharacterId())->getHealth(), before[1] + 3);

    // Two members get 3 points each. crew[1] is chosen a second time, which shows that shares are
    // judged anew in each call and earlier healing does not exclude anyone.
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->healMostWounded(ship, 2, 3); });
    EXPECT_EQ(crew[4]->getHealth(), before[4] + 3) << "now the lowest share";
    EXPECT_EQ(crew[1]->getHealth(), before[1] + 6);
    EXPECT_EQ(crew[0]->getHealth(), before[0]);
    EXPECT_EQ(crew[2]->getHealth(), before[2]);

    // More heals than wounded: everyone wounded, nobody past the maximum.
    sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->healMostWounded(ship, 10, 50); });
    for (KVEGameCharacterModel* member : crew) {
        EXPECT_EQ(member->getHealth(), member->getMaxHealth()) << member->getDisplayName();
    }
    EXPECT_EQ(crew[3]->getHealth(), most) << "a member at full health is never counted";
}

}  // namespace
