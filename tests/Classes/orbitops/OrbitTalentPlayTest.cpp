#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/orbitops/OrbitCardsFixture.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/TalentPicks.h"
#include "map/KVRegionMapScene.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "base/SGDictionary.h"
#include "nodes/SGNode.h"
#include "support/SGGuardCall.h"

namespace {

class OrbitTalentPlayTest : public OrbitCardsTest {
protected:
    // The patrol screen over a stored hand, the crew's talent of the type
    // ready and selected.
    KVWorldOrbitOps* withTalent(int talentType, const std::vector<int>& slots)
    {
        exec("DELETE FROM GameOrbitalPending; DELETE FROM GameTalent;");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (500, " +
             std::to_string(talentType) + ", 1, -100);");
        storeHand(900, slots);
        KVWorldOrbitOps* ops = openOperation();
        if (ops == nullptr) {
            return nullptr;
        }
        screen = ops;
        tick(0.5f);
        KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*ops->getGameDb(), 300, 56, ship);
        if (talent == nullptr || talent->getId() == -1) {
            return nullptr;
        }
        ops->setSelectedTalent(talent);
        return ops;
    }
    // The card at the position: the hand's cards are numbered by their
    // place and carry their face.
    static std::function<bool(sg::SGNode*)> cardAt(int position)
    {
        return [position](sg::SGNode* node) {
            return sgtest::itemWithTag(position)(node) &&
                   dynamic_cast<KVEExplorerResultModel*>(node->getUserObject()) != nullptr;
        };
    }
    // The player touches the card at the position, where it is drawn.
    void touchCard(KVWorldOrbitOps* ops, int position)
    {
        ASSERT_TRUE(sgtest::pressMatching(ops, "card " + std::to_string(position), cardAt(position)));
    }
};

// A talent turns the touched risk card into its own card, and that very
// slot is resolved; a reward card or a drawn hand takes no talent.
TEST_F(OrbitTalentPlayTest, ATalentChangesTheTouchedRiskCardAndResolvesIt)
{
    setRep(3, 10);
    KVWorldOrbitOps* ops = withTalent(3801, {1, 2, 10, 17, 4});
    ASSERT_NE(ops, nullptr);
    // A reward card: nothing happens and the talent stays selected.
    touchCard(ops, 1);
    EXPECT_NE(ops->getSelectedTalent(), nullptr);
    EXPECT_FALSE(ops->isCardDrawn());
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), -100);

    // The risk card at 3 becomes Reputation Bonus and is the one resolved.
    touchCard(ops, 3);
    const std::vector<std::string> texts = lines(ops);
    EXPECT_TRUE(hasLine(texts, "improved our standing with the"));
    EXPECT_GT(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 10);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), 300);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameOrbitalPending;"), 0) << "the hand is played";
    EXPECT_TRUE(ops->isCardDrawn());

    // Once drawn, the result stands over the hand, and the hand takes no
    // further talent.
    exec("UPDATE GameTalent SET talentUsedTurn = -100;");
    EXPECT_TRUE(sgtest::callBehindUnpressable(sgtest::findNode(ops, cardAt(4)), "card 4"));
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), -100);
}

// A draw the save refuses takes the talent's use with it: the game is made
// again from the save, where the talent is ready again and the hand, held
// and shown, is the one dealt, so the player can play the talent again.
TEST_F(OrbitTalentPlayTest, ADrawTheSaveRefusesLeavesTheTalentReadyAndTheHandAsDealt)
{
    setRep(3, 10);
    KVWorldOrbitOps* ops = withTalent(3801, {1, 2, 10, 17, 4});
    ASSERT_NE(ops, nullptr);
    auto* dealt = dynamic_cast<KVEExplorerResultModel*>(ops->getCardHand()->objectAtIndex(2));
    ASSERT_NE(dealt, nullptr);
    const std::string dealtTitle = dealt->getTitle();
    const KVRegionMap* before = ops->getRegionMap();
    KVOrbitResolution::failAfterCardForTesting(true);
    touchCard(ops, 3);
    KVOrbitResolution::failAfterCardForTesting(false);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), -100) << "the talent is ready again";
    EXPECT_EQ(sql("SELECT slot3Id FROM GameOrbitalPending;"), 10) << "the save holds the card dealt";
    KVRegionMapScene* again =
        madeAgain(before, std::string(KVRegionMapScene::kUndoneStepText) + "injected fault");
    ASSERT_NE(again, nullptr);

    ops = openOperationOn(again);
    ASSERT_NE(ops, nullptr);
    screen = ops;
    tick(0.5f);
    EXPECT_FALSE(ops->isCardDrawn());
    EXPECT_EQ(ops->getPendingHand()->slotId(3), 10) << "the hand holds the card dealt";
    auto* shown = dynamic_cast<KVEExplorerResultModel*>(ops->getCardHand()->objectAtIndex(2));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTitle(), dealtTitle) << "and shows it";
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*ops->getGameDb(), 300, 56, ship);
    ASSERT_TRUE(talent != nullptr && talent->getId() != -1) << "the talent is ready";
    ops->setSelectedTalent(talent);

    // Played again once the save takes it, it stands.
    touchCard(ops, 3);
    EXPECT_TRUE(ops->isCardDrawn());
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), 300);
}

// Abort the Sweep throws the hand away: the talent is spent, the stored
// hand deleted and committed, and a new hand is dealt on the next screen.
TEST_F(OrbitTalentPlayTest, ATalentThrowsTheHandAway)
{
    KVWorldOrbitOps* ops = withTalent(3802, {1, 2, 10, 17, 4});
    ASSERT_NE(ops, nullptr);
    const int hand = ops->getPendingHand()->getId();
    touchCard(ops, 4);
    EXPECT_FALSE(ops->isCardDrawn());
    EXPECT_TRUE(lines(ops).empty());
    CCGGameDb reopened;
    reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
    EXPECT_EQ(reopened.getDb()->execScalar(
                  ("SELECT COUNT(*) FROM GameOrbitalPending WHERE _id = " + std::to_string(hand) + ";").c_str(), -1),
              0);
    EXPECT_EQ(reopened.getDb()->execScalar("SELECT talentUsedTurn FROM GameTalent;", -1), 300);
    auto* next = waitFor<KVWorldOrbitOps>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, ops);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameOrbitalPending WHERE _id != " + std::to_string(hand) + ";"), 1)
        << "a new hand is dealt";
}

// Switching by the operation keys: a pending fight is handed over first,
// and fewer than six crew refuse the switch.
TEST_F(OrbitTalentPlayTest, OperationKeysSwitchWithEnoughCrew)
{
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    tick(0.5f);
    // The key the player's bindings give an action, as the map reads them.
    auto keyFor = [](KVWorldOrbitOps* screen, int action) {
        auto* map = dynamic_cast<KVRegionMapScene*>(screen->getRegionMap());
        if (map == nullptr) {
            return 0;
        }
        map->getCoreDb()->openDatabase();
        map->applyStoredOptions(map->getCoreDb());
        for (int code = 1; code < 512; ++code) {
            if (map->keyActionOf(code) == action) {
                return code;
            }
        }
        return 0;
    };
    const int piracy = keyFor(ops, KVWorldOrbitOps::kBlockadeKey);
    ASSERT_NE(piracy, 0);

    // A fight waits: the router comes first.
    exec("INSERT INTO GameCombatPending (combatType, combatState) VALUES (1, -1);");
    routerOpened = 0;
    ASSERT_TRUE(strikeKey(piracy));
    EXPECT_EQ(routerOpened, 1);
    exec("DELETE FROM GameCombatPending;");
    backToMap();

    // Four crew: refused (a switch wants the five any operation wants); five
    // switch by each key to its operation; the running operation's own key
    // does nothing.
    exec("INSERT INTO Character (_id, characterId, health, spirit, level, status) VALUES (505, 1, 90, 90, 1, 0);");
    exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, skGunnery, "
         "skCommand) VALUES (505, 505, " + std::to_string(ship) + ", 2, 'Hand 505', 3, 5, 6);");
    struct Case {
        int crew;
        int key;
        int switchesTo;  // 0: stays
    };
    const std::vector<Case> cases = {
        {4, KVWorldOrbitOps::kBlockadeKey, 0},
        {5, KVWorldOrbitOps::kBlockadeKey, 3},
        {5, KVWorldOrbitOps::kSpyKey, 2},
        {5, KVWorldOrbitOps::kPatrolKey, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crew << " crew, key " << c.key);
        ops = openOperation();
        ASSERT_NE(ops, nullptr);
        tick(0.5f);
        KVMapShipSprite* figure = ops->getRegionMap()->getShipFigure();
        sg::SGDictionary* crew = sg::SGDictionary::create();
        int kept = 0;
        for (sg::SGDictElement* e = figure->getCrew()->firstElement(); e != nullptr && kept < c.crew; e = e->next()) {
            crew->setObject(e->getObject(), e->getIntKey());
            ++kept;
        }
        figure->setCrew(crew);
        box->lines.clear();
        const int key = keyFor(ops, c.key);
        ASSERT_NE(key, 0);
        ASSERT_TRUE(strikeKey(key));
        if (c.switchesTo != 0) {
            auto* next = waitFor<KVWorldOrbitOps>();
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next, ops);
            EXPECT_EQ(next->getOperationType(), c.switchesTo);
            EXPECT_TRUE(box->lines.empty());
        } else {
            tick(0.5f);
            EXPECT_EQ(topScreen(), static_cast<sg::SGNode*>(ops));
            EXPECT_TRUE(inputOn());
            if (c.crew < 5) {
                ASSERT_FALSE(box->lines.empty());
                EXPECT_EQ(box->lines.back(), "We lack the crew required for an orbital operation (min 5).");
            }
        }
        backToMap();
    }
}

}  // namespace
