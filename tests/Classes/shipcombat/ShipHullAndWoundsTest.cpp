#include "ShipFightFixture.h"

#include <string>
#include <vector>

#include "combat/KVShipCombatRules.h"
#include "extensions/SGScale9Sprite.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"
#include "support/SGOwnRows.h"

namespace {

// What a hit costs the hull and the crew on a real save: radiation adds a
// third of its points to the hull and twice them to the components; the
// health a wound takes from the captain or an officer stops at the cap of
// the rank.
class ShipHullAndWoundsTest : public ShipFightTest {
protected:
    static KVEShipEffectModel* totalsOf(KVMapShipSprite* ship)
    {
        if (ship->getEffectTotals() == nullptr) {
            ship->setShipEffect(KVEShipEffectModel::create());
        }
        return ship->getEffectTotals();
    }
    // Closes the fight and lets the next case open its own.
    void closeFight()
    {
        director->popScene();
        tick(0.5f);
        sql("DELETE FROM GameCombatPending;");
        figure->release();
        figure = nullptr;
        gameData->release();
        gameData = nullptr;
    }
};

TEST_F(ShipHullAndWoundsTest, RadiationAddsAThirdToTheHullAndTwiceToTheComponents)
{
    struct Case {
        const char* name;
        int radDamage;
    };
    const Case cases[] = {
        {"no radiation", 0},
        {"some radiation", 60},
        {"much radiation", 200},
    };
    KVCombatShip* combat = open(2, 3, 0, 61);
    ASSERT_NE(combat, nullptr);
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    KVMapShipSprite* enemy = combat->getEnemyShipSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEShipWeaponModel* weapon = KVEShipWeaponModel::create();
        weapon->setWeaponName("Irradiator");
        weapon->setAttackType(1);
        weapon->setDamage(20);
        weapon->setDamageDice(0);
        weapon->setAp(1);
        weapon->setRadDamage(c.radDamage);
        KVEShipEffectModel* ours = totalsOf(player);
        ours->setDamageBonus(0);
        ours->setRadDamage(0);
        ours->setVoidDamage(0);
        KVEShipEffectModel* theirs = totalsOf(enemy);
        theirs->setRadRes(0);
        enemy->getGameShip()->setHull(1000);
        const int pool = enemy->combatTurn().componentDamagePool;
        CombatShipStep hit;
        hit.type = SHIP_WEAPON_HIT;
        hit.actingShip = player;
        hit.otherShip = enemy;
        hit.weapon = weapon;
        hit.firstValue = 0;
        hit.secondValue = 0;
        sgtest::inCallersStep(*db->getDb(), [&] { combat->runStep(hit); });
        const int raw = 20;
        const int rad = (enemy->combatTurn().componentDamagePool - pool - raw) / 2;
        if (c.radDamage >= 60) {
            ASSERT_GT(rad, 2) << "the radiation passed the deflection";
        } else {
            EXPECT_EQ(rad, 0);
        }
        const int armor = enemy->getShipType()->getBaseArmor() +
                          (enemy->getShipSummary() != nullptr ? enemy->getShipSummary()->getArmorBonus() : 0);
        const int hull = shipDamageAfterSoak(raw, shipSoakShare(armor, kShipArmorFactor, theirs->getArmorBonus()));
        EXPECT_EQ(1000 - enemy->getGameShip()->getHull(), hull + rad / 3);
    }
}

TEST_F(ShipHullAndWoundsTest, AWoundStopsAtTheCapOfTheRank)
{
    struct Case {
        const char* name;
        const char* member;
        int health;
    };
    // A wound of 1 to 205 health on a member of 60.
    const Case cases[] = {
        {"the captain", "Captain Rask", 25},
        {"an officer", "Mate Pell", 35},
    };
    addMember(enemyShipId, 2, "Mate Pell", 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(2, 3, -3, 52);
        ASSERT_NE(combat, nullptr);
        KVMapShipSprite* enemy = combat->getEnemyShipSprite();
        const int hurt = scalar(std::string("SELECT gameCharacterId FROM GameCharacter WHERE displayName = '") +
                                c.member + "';");
        // Only the one member stands in the line of fire.
        std::vector<int> others;
        SGDICT_FOREACH(enemy->getCrew(), element)
        {
            if (element->getIntKey() != hurt) {
                others.push_back(static_cast<int>(element->getIntKey()));
            }
        }
        for (int other : others) {
            enemy->getCrew()->removeObjectForKey(other);
        }
        auto* member = static_cast<KVEGameCharacterModel*>(enemy->getCrew()->objectForKey(hurt));
        ASSERT_NE(member, nullptr);
        member->setHealth(60);
        totalsOf(enemy)->setDotCrew(200);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->applyComponentDamage(enemy, 0); });
        EXPECT_EQ(member->getHealth(), 60 - c.health);
        EXPECT_EQ(scalar("SELECT health FROM Character WHERE _id = " + std::to_string(hurt) + ";"), 60 - c.health);
        // The header's strip shows the captain as the wounds left him.
        KVEGameCharacterModel* captain = enemy->getCaptain();
        ASSERT_NE(captain, nullptr);
        auto* strip = dynamic_cast<sg::extension::SGScale9Sprite*>(combat->getEnemyCaptainHpBar());
        ASSERT_NE(strip, nullptr);
        sg::extension::SGScale9Sprite* expected =
            combat->createProgressBar(static_cast<float>(captain->getHealth()), static_cast<float>(captain->getMaxHealth()),
                                      5, combat->getHeaderBarWidth() - 125, false, false);
        EXPECT_FLOAT_EQ(strip->getContentSize().width, expected->getContentSize().width);
        closeFight();
    }
}

// In the first turn a wound that falls on the captain takes nothing from him,
// yet what the turn's hits already cost him is saved, and a captain they
// brought to 0 meets the fatal wound: the enemy's yields the fight.
TEST_F(ShipHullAndWoundsTest, AFirstTurnWoundSparesTheCaptainYetSavesOrFellsHim)
{
    struct Case {
        const char* name;
        int health;  // the captain's, in memory, before the wounds
        bool falls;
    };
    const Case cases[] = {
        {"hurt by the turn's hits", 40, false},
        {"brought to 0 by them", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVCombatShip* combat = open(1, 3, -3, 52);
        ASSERT_NE(combat, nullptr);
        KVMapShipSprite* enemy = combat->getEnemyShipSprite();
        KVEGameCharacterModel* captain = enemy->getCaptain();
        ASSERT_NE(captain, nullptr);
        const int id = captain->getGameCharacterId();
        // Only the captain stands in the line of fire.
        std::vector<int> others;
        SGDICT_FOREACH(enemy->getCrew(), element)
        {
            if (element->getIntKey() != id) {
                others.push_back(static_cast<int>(element->getIntKey()));
            }
        }
        for (int other : others) {
            enemy->getCrew()->removeObjectForKey(other);
        }
        const std::string saved = "SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";";
        ASSERT_NE(scalar(saved), c.health);
        captain->setHealth(c.health);
        totalsOf(enemy)->setDotCrew(200);
        combat->getStepQueue().clear();
        sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->applyComponentDamage(enemy, 0); });
        EXPECT_EQ(captain->getHealth(), c.health) << "no wound in the first turn";
        bool yielded = false;
        while (!combat->getStepQueue().empty()) {
            yielded = yielded || combat->getStepQueue().pop().type == VICTORY_NOTICE;
        }
        EXPECT_EQ(yielded, c.falls) << "the fatal wound of the enemy's captain";
        if (!c.falls) {
            EXPECT_EQ(scalar(saved), c.health) << "the health the hits left is saved";
        }
        closeFight();
    }
}

}  // namespace
