// What the ship victory takes from the beaten ship besides its fate: the fuel
// in its tanks, and the openers of the loot and conscript screens, which
// report back through the victory's link.
#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "combat/KVCombatResoRules.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "combatreso/KVCombatResolutionVictoryCargo.h"
#include "combatreso/KVCombatResolutionVictoryEnslave.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Ships.h"
#include "director/SGDirector.h"
#include "models/KVEGenericTableItem.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

template <typename... Args>
std::string takingsText(const char* format, Args... args)
{
    return formatText(format, args...);
}

}  // namespace

// Moves as much fuel as fits from the beaten ship into the player's tanks and books the reputation
// it costs. The fuel is changed and saved first, then the loss is drawn and applied, the result
// line is posted, and the option list is rebuilt at the end, when the other changes are already in
// place.
void KVCombatResolutionVictory::takeFuel()
{
    setReputationLost(true);
    const int amount = 4 + randomBelow(3);
    if (KVTurnProcessor* processor = turns()) {
        crewXpGained += processor->gainCrewExperience(amount, 5);
    }
    KVEGameShipModel* ours = playerShip()->getShip();
    KVEGameShipModel* enemy = enemyShip != nullptr ? enemyShip->getShip() : nullptr;
    // The theft is the smaller of our free tank space and the enemy's fuel. With a maximum of 40,
    // 35 in our tanks and 12 in theirs, room is 5, so 5 units move and the enemy keeps 7. Without
    // an enemy ship the theft is 0. The clamp at 0 keeps a negative room from turning the transfer
    // round.
    const int room = std::max(0, ours->getFuelMax() - ours->getFuel());
    const int available = enemy != nullptr ? enemy->getFuel() : 0;
    const int stolen = std::min(room, available);
    ours->setFuel(std::min(ours->getFuelMax(), ours->getFuel() + stolen));
    gamedb::updateGameShipCombat(*getGameDb(), ours);
    if (enemy != nullptr) {
        enemy->setFuel(available - stolen);
        gamedb::updateGameShipCombat(*getGameDb(), enemy);
    }
    const int faction = enemyFactionId();
    const bool pirate = pending()->getAiType() == 3;
    // Drawn for every theft, also one that costs nothing, so that the rolls
    // after it fall alike whoever was robbed.
    const int drawn = 1 + randomBelow(6);
    const int loss = faction == 0 || pirate ? 0 : drawn;
    KVECharacterRankModel* change = nullptr;
    // change stays null when there is no rank for the faction or its standing is exempt, and then
    // no rank loss line is added below.
    if (enemyFactionRank != nullptr && !isStandingExempt(enemyFactionRank->getFactionId())) {
        change = enemyFactionRank->loseRep(loss);
        gamedb::updateCharacterRank(*getGameDb(), enemyFactionRank);
    }
    // repLostTotal counts downwards: a loss of 4 takes it from 0 to -4.
    repLostTotal -= loss;
    std::string text;
    if (faction == 0) {
        text = takingsText("We stole %d units of Fuel. These indies have no authority to report this minor theft and "
                           "we lost no Reputation.",
                           stolen);
    } else if (pirate) {
        text = takingsText("We stole %d units of Fuel. A minor theft from these pirates will not cost us any "
                           "Reputation.",
                           stolen);
    } else {
        text = takingsText("We stole %d units of Fuel. We lost %d Reputation.", stolen, loss);
    }
    postResultLine(resultLine("Fuel Stolen", text, "clist_result_refuel.png"));
    if (change != nullptr) {
        change->setFactionId(enemyFactionRank->getFactionId());
        addRankLossLine(change);
    }
    buildOptionList();
}

void KVCombatResolutionVictory::openSubScreen(sg::SGNode* screen)
{
    // Leaving before input is switched off keeps the victory screen usable when a sub-screen could
    // not be created.
    if (screen == nullptr) {
        return;
    }
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    // The scene is pushed, not swapped in, so the victory stays on the stack while the sub-screen
    // holds the pointer to it.
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kSubScreenFade, scene));
}

void KVCombatResolutionVictory::openLootCargo()
{
    openSubScreen(KVCombatResolutionVictoryCargo::create(combatDelegate, getRegionMap(), this));
}

void KVCombatResolutionVictory::openConscriptCrew()
{
    openSubScreen(KVCombatResolutionVictoryEnslave::create(combatDelegate, getRegionMap(), this));
}
