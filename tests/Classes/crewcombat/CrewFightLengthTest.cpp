// How long crew fights last on the shipped figures: seeded fights played to
// their end through the fight's own rules in fast combat, the crew ordered
// as a player without a plan orders them (an attack the member can make now,
// on the most wounded foe in reach, else a pass), the foes choosing for
// themselves. An early fight puts a new game's crew, started from each
// built-in captain, against the defenders the game musters on the first ship
// it would board; a late one puts two crews of a late challenge against each
// other; and each weapon those early crews carry is measured in a fight of
// its own, both sides armed with it. The rounds each fight took are printed,
// so that a change of the figures can be read off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CrewCombatFixture.h"
#include "Classes/newgame/PlayableFaction.h"
#include "combat/KVBoardingMuster.h"
#include "combat/KVEnemyGeneration.h"
#include "db/datadb/KVCrewEquipment.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVETemplateModel.h"
#include "models/profile/KVNewGameDifficultyModel.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVCaptainTemplateFile.h"
#include "newgame/KVNewGameStart.h"
#include "support/SGOwnRows.h"

namespace crewlength {

constexpr int kMap = 1;
// The difficulty a new captain's profile offers first.
constexpr int kBasic = 1;
constexpr int kPirate = 3;
constexpr int kFoeFaction = 11;
// A side's line.
constexpr int kLine = 4;
// The weapon kind fought hand to hand, from the front line only.
constexpr int kBlade = 1;
constexpr int kOurSide = -1;
constexpr int kFoeSide = 1;

// A crew of fewer aboard is taken without a fight.
constexpr int kFewestDefenders = 8;

// A fight's length. Its turns are the fight's own count, each a pool of
// initiative that every combatant spends in several actions; a round is one
// action, an attack or a pass, of each of our fighters still standing: it
// ends when one of them is to act a second time.
struct FightResult {
    bool ended = false;
    bool won = false;
    int turns = 0;
    int orders = 0;
    int rounds = 0;
    // The weapons the fighters of both sides went in with.
    std::set<int> weapons;
};

class CrewFightLengthTest : public CrewCombatTest {
protected:
    void SetUp() override
    {
        CrewCombatTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        foesPass = false;
        faction = newgametest::playableFaction(kMap);
    }

    void TearDown() override
    {
        CrewCombatTest::TearDown();
        if (started != nullptr) {
            started->closeDatabase();
            started.reset();
        }
    }

    // A new game from the built-in captain, its save open in place of the
    // fixture's; false when it did not start.
    bool startNewGame(int templateIndex)
    {
        sg::SGArray* templates = databases().profile->readTemplates();
        if (templates == nullptr || static_cast<int>(templates->count()) <= templateIndex) {
            return false;
        }
        auto* row = static_cast<KVETemplateModel*>(templates->objectAtIndex(static_cast<unsigned>(templateIndex)));
        const KVCaptainTemplateRead read = readCaptainTemplateFile(row->getId(), *data);
        if (!read.ok()) {
            return false;
        }
        KVNewGameStartChoices choices;
        choices.mapId = kMap;
        for (sg::SGObject* object : *databases().profile->readMaps()) {
            if (static_cast<KVEMapModel*>(object)->getId() == kMap) {
                choices.mapModel = static_cast<KVEMapModel*>(object);
            }
        }
        choices.factionId = faction;
        choices.difficulty = difficultyPreset(kBasic);
        choices.captainName = "Ilse Varga";
        choices.professionConfig = data->readJobConfig(read.captain->getProfessionId() + 100);
        choices.skipIntro = true;
        choices.captain = read.captain;
        KVNewGameStart start(databases().profile.get(), data, nullptr, choices);
        const KVNewGameStart::Outcome outcome = start.run();
        if (!outcome.started) {
            ADD_FAILURE() << "the new game did not start: " << outcome.message;
            return false;
        }
        started = std::make_unique<CCGGameDb>();
        started->openGameDatabase(outcome.gameId, kMap);
        db = started.get();
        return true;
    }

    // The level the game's encounters are made at: the captain's level by
    // the difficulty's level scale.
    int encounterLevel()
    {
        KV2GameDataModel* game = gamedb::readGameDataModel2(*db, 1);
        const int level = scalar("SELECT c.level FROM Character c JOIN GameCharacter g ON g.gameCharacterId = c._id "
                                 "WHERE g.crewTypeId = 1 LIMIT 1;");
        return static_cast<int>(static_cast<double>(level) * game->getLvlScale());
    }

    // The fighters of a ship: the captain, then the rest in the order the
    // save holds them.
    std::vector<int> fightersOf(int shipId)
    {
        std::vector<int> ids;
        CppSQLite3Query q = db->getDb()->execQuery(
            ("SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " + std::to_string(shipId) +
             " ORDER BY crewTypeId, _id;")
                .c_str());
        for (; !q.eof() && static_cast<int>(ids.size()) < kLine; q.nextRow()) {
            ids.push_back(q.getIntField(0));
        }
        return ids;
    }

    int activeShipId() { return scalar("SELECT _id FROM GameShip WHERE active = 1 LIMIT 1;"); }

    // A boarding of the ship: our four against the defenders the game
    // musters from its crew as a ship fight loads it, nobody rolled yet; 0
    // when the crew is too few to fight.
    int board(int shipId, int ourShipId)
    {
        sg::SGDictionary* crew = gamedb::readGameCharactersByShipDict(*db, shipId);
        if (crew == nullptr || static_cast<int>(crew->count()) < kFewestDefenders) {
            return 0;
        }
        SGDICT_FOREACH(crew, element)
        {
            auto* member = static_cast<KVEGameCharacterModel*>(element->getObject());
            member->setCharacterType(data->readCharacterType(member->getCharacterId()));
            loadCrewEquipment(member, data);
        }
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(2);
        row->setCombatState(0);
        row->setCombatShipId(shipId);
        row->setCombatTurn(1);
        const int pendingId = sgtest::ownRows([&] { return gamedb::insertGameCombatPending(*db, row); });
        const std::vector<int> ours = fightersOf(ourShipId);
        for (size_t i = 0; i < ours.size(); ++i) {
            addCombatant(pendingId, ours[i], kOurSide, static_cast<int>(i));
        }
        for (const KVBoardingDefender& defender : musterBoardingDefenders(*db, crew)) {
            addCombatant(pendingId, defender.member->getGameCharacterId(), kFoeSide, defender.slot);
        }
        return pendingId;
    }

    // The order a player without a plan gives: one of the attacks the member
    // can make from where it stands, drawn on the game's generator, on the
    // most wounded foe it reaches; a pass when it has none.
    static bool giveOrder(KVCombatCrew* combat)
    {
        KVCombatCharacterSprite* actor = combat->getActiveFigure();
        KVEGameCharacterModel* member = actor->getCharacterModel();
        sg::SGDictionary* foes = combat->getEnemyFigures();
        const int ours = static_cast<int>(combat->getPlayerFigures()->count());
        const int theirs = static_cast<int>(foes->count());
        struct Choice {
            KVETalentModel* talent;
            KVCombatCharacterSprite* target;
        };
        std::vector<Choice> choices;
        sg::SGArray* talents = member->getTalents();
        for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
            auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
            if (talent == nullptr || talent->getTargetType() != "ENEMY_CREW" || !talent->isWeaponBased()) {
                continue;
            }
            const int result = talent->getResultType();
            if (result == 10 || result == 25 || result == 26 || result == 32) {
                continue;
            }
            if (!crewClippedRange(talent->getUseMinPos(), talent->getUseMaxPos(), ours).contains(member->getSlot())) {
                continue;
            }
            KVEWeaponModel* weapon = combat->weaponForTalent(actor, talent);
            if (talent->getSkillType() != "SKILLS_GRENADES") {
                if (weapon == nullptr || weapon->getId() == -1) {
                    continue;
                }
                const int type = weapon->getWeaponType();
                if ((type == 4 && (talent->getTargets() > 1 || (member->getSlot() == 0 && ours != 1))) ||
                    (type == 5 && member->getSlot() == 3)) {
                    continue;
                }
            }
            const CrewSlotRange reach = crewClippedRange(talent->getMinPos(), talent->getMaxPos(), theirs);
            KVCombatCharacterSprite* weakest = nullptr;
            for (int slot = 0; slot < kLine; ++slot) {
                auto* foe = at(foes, slot);
                if (foe == nullptr || !reach.contains(slot)) {
                    continue;
                }
                if (weakest == nullptr ||
                    foe->getCharacterModel()->getHealth() < weakest->getCharacterModel()->getHealth()) {
                    weakest = foe;
                }
            }
            if (weakest != nullptr) {
                choices.push_back({talent, weakest});
            }
        }
        if (choices.empty()) {
            sgtest::inCallersStep(*combat->getGameDb()->getDb(), [&] { combat->passTurn(actor); });
            return false;
        }
        const Choice& choice = choices[static_cast<size_t>(randomBelow(static_cast<int>(choices.size())))];
        member->setCombatObject(choice.talent);
        CombatCrewStep step;
        step.type = STEP_ATTACK_BEGIN;
        step.actor = actor;
        step.target = choice.target;
        step.talent = choice.talent;
        step.side = kFoeSide;
        combat->pushStep(step);
        return true;
    }

    // The fight of the pending row played to its end (or a limit far past
    // any fight worth the name).
    FightResult fight(int pendingId, int seed)
    {
        setRandomState(static_cast<uint32_t>(seed));
        sg::sgSrand(static_cast<uint32_t>(seed));
        fightId = pendingId;
        loadShip();
        FightResult result;
        KVCombatCrew* combat = make(pendingId);
        if (combat == nullptr) {
            ADD_FAILURE() << "the fight was not made";
            return result;
        }
        scene->addChild(combat);
        std::set<KVCombatCharacterSprite*> actedThisRound;
        for (int i = 0; i < 20000; ++i) {
            tick(0.25f);
            if (i == 0) {
                for (sg::SGDictionary* side : {combat->getPlayerFigures(), combat->getEnemyFigures()}) {
                    SGDICT_FOREACH(side, element)
                    {
                        KVEGameCharacterModel* member =
                            static_cast<KVCombatCharacterSprite*>(element->getObject())->getCharacterModel();
                        for (KVEWeaponModel* weapon : {member->getWeapon1(), member->getWeapon2()}) {
                            if (weapon != nullptr && weapon->getId() > 0) {
                                result.weapons.insert(weapon->getId());
                            }
                        }
                    }
                }
            }
            const std::vector<int>& served = combat->servedStepTypes();
            const bool won = std::find(served.begin(), served.end(), STEP_VICTORY) != served.end();
            const bool lost = std::find(served.begin(), served.end(), STEP_DEFEAT) != served.end();
            if (won || lost) {
                result.ended = true;
                result.won = won;
                break;
            }
            if (combat->isAwaitingOrder()) {
                KVCombatCharacterSprite* actor = combat->getActiveFigure();
                if (actedThisRound.empty() || actedThisRound.count(actor) > 0) {
                    ++result.rounds;
                    actedThisRound.clear();
                }
                actedThisRound.insert(actor);
                giveOrder(combat);
                ++result.orders;
            }
        }
        result.turns = pendingTurn();
        combat->stopAllActions();
        combat->removeFromParent();
        // The next fight starts on a map whose figure is read afresh.
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
        return result;
    }

public:
    static double median(std::vector<int> values)
    {
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
    }

    static std::string listed(const std::vector<int>& values)
    {
        std::string text;
        for (int v : values) {
            text += (text.empty() ? "" : " ") + std::to_string(v);
        }
        return text;
    }

protected:
    int faction = 0;
    std::unique_ptr<CCGGameDb> started;
};

// The fights' figures, one line.
std::string summary(const char* what, const std::vector<FightResult>& fights)
{
    std::vector<int> rounds;
    std::vector<int> turns;
    int won = 0;
    for (const FightResult& f : fights) {
        rounds.push_back(f.rounds);
        turns.push_back(f.turns);
        won += f.won ? 1 : 0;
    }
    char text[512];
    std::snprintf(text, sizeof text, "%s: rounds %s (median %.1f), turns %s, won %d of %zu", what,
                  CrewFightLengthTest::listed(rounds).c_str(), CrewFightLengthTest::median(rounds),
                  CrewFightLengthTest::listed(turns).c_str(), won, fights.size());
    return text;
}

std::vector<int> roundsOf(const std::vector<FightResult>& fights)
{
    std::vector<int> rounds;
    for (const FightResult& f : fights) {
        rounds.push_back(f.rounds);
    }
    return rounds;
}

// Three seeded boardings for each built-in captain: most end in a few
// rounds, and none drags on past a dozen.
TEST_F(CrewFightLengthTest, AnEarlyBoardingEndsInAFewRounds)
{
    ASSERT_GT(faction, 0);
    std::vector<FightResult> fights;
    for (int captain = 0; captain < 4; ++captain) {
        SCOPED_TRACE("built-in captain " + std::to_string(captain + 1));
        if (started != nullptr) {
            started->closeDatabase();
            started.reset();
        }
        ASSERT_TRUE(startNewGame(captain));
        const int level = encounterLevel();
        const int ours = activeShipId();
        for (int seed = 1; seed <= 3; ++seed) {
            setRandomState(static_cast<uint32_t>(100 * captain + seed));
            const int foeShip = createCombatShip(*db, kPirate, kFoeFaction, level, false, 0, "", "");
            const int boarding = board(foeShip, ours);
            if (boarding == 0) {
                continue;
            }
            const FightResult result = fight(boarding, 100 * captain + seed);
            ASSERT_TRUE(result.ended) << "seed " << seed << " after " << result.orders << " orders";
            fights.push_back(result);
        }
    }
    std::printf("%s\n", summary("early boardings", fights).c_str());
    ASSERT_GE(fights.size(), 8u) << "most early pirates have the crew to fight";
    const std::vector<int> rounds = roundsOf(fights);
    EXPECT_GE(median(rounds), 3.0);
    EXPECT_LE(median(rounds), 6.0);
    EXPECT_LE(*std::max_element(rounds.begin(), rounds.end()), 12);
}

// A late crew, as the game makes a late ship's and fitted out as a captain
// fits out a veteran crew (a fine pistol, a fine plate vest), boards a late
// ship whose defenders fight with what their lockers hold: their skills and
// health keep it a fight of a few rounds, never a rout in one.
TEST_F(CrewFightLengthTest, ALateFightStaysAFight)
{
    ASSERT_GT(faction, 0);
    ASSERT_TRUE(startNewGame(0));
    constexpr int kLateLevel = 16;
    constexpr int kFinePistol = 111;
    constexpr int kFinePlateVest = 25;
    std::vector<FightResult> fights;
    for (int seed = 1; seed <= 4; ++seed) {
        setRandomState(static_cast<uint32_t>(500 + seed));
        const int ourShip = createCombatShip(*db, 4, faction, kLateLevel, false, 0, "", "");
        const int foeShip = createCombatShip(*db, kPirate, kFoeFaction, kLateLevel, false, 0, "", "");
        sql("UPDATE Character SET weapon1Id = " + std::to_string(kFinePistol) + ", armorId = " +
            std::to_string(kFinePlateVest) + " WHERE _id IN (SELECT gameCharacterId FROM GameCharacter WHERE "
            "gameShipId = " + std::to_string(ourShip) + ");");
        // The late crew fights for us: its ship is the active one.
        sgtest::ownRows([&] { gamedb::updateShipActive(*db, ourShip); });
        const int boarding = board(foeShip, ourShip);
        ASSERT_GT(boarding, 0) << "a late ship has the crew to fight";
        const FightResult result = fight(boarding, 500 + seed);
        ASSERT_TRUE(result.ended) << "seed " << seed << " after " << result.orders << " orders";
        fights.push_back(result);
    }
    std::printf("%s\n", summary("late fights", fights).c_str());
    const std::vector<int> rounds = roundsOf(fights);
    EXPECT_GE(median(rounds), 3.0);
    EXPECT_GE(*std::min_element(rounds.begin(), rounds.end()), 2);
}

// Each weapon that a new game's crew or the defenders of an early pirate
// carry into those boardings, carried by every fighter of both sides (a
// blade by the front lines, which it reaches from): a fight of that weapon
// still ends in a few rounds, so that a weapon whose figures fall out of
// step with the others shows.
TEST_F(CrewFightLengthTest, EachEarlyWeaponEndsAFightInAFewRounds)
{
    ASSERT_GT(faction, 0);
    std::map<int, std::vector<FightResult>> byWeapon;
    for (int captain = 0; captain < 4; ++captain) {
        SCOPED_TRACE("built-in captain " + std::to_string(captain + 1));
        if (started != nullptr) {
            started->closeDatabase();
            started.reset();
        }
        ASSERT_TRUE(startNewGame(captain));
        const int level = encounterLevel();
        const int ours = activeShipId();
        std::set<int> carried;
        for (int seed = 1; seed <= 3; ++seed) {
            setRandomState(static_cast<uint32_t>(100 * captain + seed));
            const int foeShip = createCombatShip(*db, kPirate, kFoeFaction, level, false, 0, "", "");
            if (const int boarding = board(foeShip, ours); boarding != 0) {
                const FightResult seen = fight(boarding, 100 * captain + seed);
                carried.insert(seen.weapons.begin(), seen.weapons.end());
            }
        }
        for (int weapon : carried) {
            SCOPED_TRACE("weapon " + std::to_string(weapon));
            const int seed = 700 + 10 * captain + static_cast<int>(byWeapon[weapon].size());
            setRandomState(static_cast<uint32_t>(seed));
            const int foeShip = createCombatShip(*db, kPirate, kFoeFaction, level, false, 0, "", "");
            const int boarding = board(foeShip, ours);
            if (boarding == 0) {
                continue;
            }
            // Both sides carry the weapon, a blade only in the front line
            // it reaches from; what each wore before comes back for the
            // next weapon.
            KVEWeaponModel* row = data->readWeapon(weapon);
            const bool blade = row != nullptr && row->getWeaponType() == kBlade;
            sql("SAVEPOINT armed;");
            sql("UPDATE Character SET weapon1Id = " + std::to_string(weapon) +
                " WHERE _id IN (SELECT gameCharacterId FROM GameCombatCharacter WHERE gameCombatPendingId = " +
                std::to_string(boarding) + (blade ? " AND slot <= 1" : "") + ");");
            const FightResult result = fight(boarding, seed);
            sql("ROLLBACK TO armed; RELEASE armed;");
            ASSERT_TRUE(result.ended) << "after " << result.orders << " orders";
            byWeapon[weapon].push_back(result);
        }
    }
    ASSERT_FALSE(byWeapon.empty());
    for (const auto& [weapon, fights] : byWeapon) {
        SCOPED_TRACE("weapon " + std::to_string(weapon));
        std::printf("%s\n", summary(("weapon " + std::to_string(weapon)).c_str(), fights).c_str());
        // One weapon on every side draws a fight out past the mixed ones,
        // a knife's most: up to twice their length, no more.
        const std::vector<int> rounds = roundsOf(fights);
        EXPECT_LE(median(rounds), 12.0);
        EXPECT_LE(*std::max_element(rounds.begin(), rounds.end()), 16);
    }
}

}  // namespace crewlength
