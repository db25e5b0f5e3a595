// The end of a ship fight: the victory, defeat and draw notices write the
// pending row's outcome and commit it, show the banner, and a step later the
// result screen replaces the fight.
#include "shipcombat/KVCombatShip.h"

#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "combat/KVShipCombatRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/story/KVEBlock2Model.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "turn/KVBlockEngine.h"
#include "ui/KV2HoverLayer.h"

namespace {

constexpr int kEndBannerTag = 21500;
constexpr float kResultFade = 0.18f;
constexpr float kEndHold = 3.0f;

}  // namespace


void KVCombatShip::saveOutcome()
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    CCGGameDb* db = getGameDb();
    if (pending != nullptr && db != nullptr) {
        db->updateGameCombatPending(pending);
    }
    commitTurn();
}

void KVCombatShip::showCombatEndBanner(int kind, const std::string& title, const std::string& line,
                                       const std::string&)
{
    removeChildByTag(kEndBannerTag, true);
    sg::SGNode* banner = sg::SGNode::create();
    banner->setTag(kEndBannerTag);
    banner->setPosition(sg::SGPoint(layerWidth / 2.0f, layerHeight * 0.62f));
    auto fadeThrough = [](sg::SGLabelBMFont* label) {
        label->setOpacity(0);
        label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(3.7f),
                                                sg::SGFadeOut::create(0.3f), nullptr));
    };
    if (sg::SGLabelBMFont* titleLabel = sg::SGLabelBMFont::create(title.c_str(), kModalTitleFont)) {
        fadeThrough(titleLabel);
        banner->addChild(titleLabel);
    }
    if (sg::SGLabelBMFont* lineLabel = sg::SGLabelBMFont::create(line.c_str(), kSmallBlueFont)) {
        lineLabel->setPosition(sg::SGPoint(0.0f, -48.0f));
        fadeThrough(lineLabel);
        banner->addChild(lineLabel);
    }
    addChild(banner, 900);
    banner->runAction(sg::SGSequence::create(sg::SGDelayTime::create(4.25f), sg::SGRemoveSelf::create(), nullptr));
    sg::SGLog("Ship combat: %s banner (%d) %s", title.c_str(), kind, line.c_str());
}

namespace {

// The end notices all finish alike: input off, the queue held 3 s, then the
// screen step.
void holdForScreen(KVCombatShip* scene, int screenStep)
{
    scene->setInputEnabled(false);
    scene->setStepsPaused(1);
    if (scene->getHoverLayer() != nullptr) {
        scene->getHoverLayer()->setVisible(false);
    }
    CombatShipStep screen;
    screen.type = screenStep;
    scene->pushStep(std::move(screen));
    scene->runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(kEndHold),
        sg::SGCallFunc::create(scene, callfunc_selector(KVCombatShip::resumeSteps)), nullptr));
}

void hideTextAnchors(KVCombatShip* scene)
{
    if (scene->getLeftTextAnchor() != nullptr) {
        scene->getLeftTextAnchor()->setVisible(false);
    }
    if (scene->getRightTextAnchor() != nullptr) {
        scene->getRightTextAnchor()->setVisible(false);
    }
}

}  // namespace

void KVCombatShip::announceVictory(CombatShipStep& step)
{
    // Once the fight has ended, a later notice of the same turn (a shot
    // still in the queue) changes nothing: the saved outcome is the shown one.
    if (combatEnded) {
        return;
    }
    KVEGameCombatPendingModel* pending = pendingCombat();
    int reason = step.secondValue;
    if (pending != nullptr) {
        const int enemyHull = enemyShipSprite != nullptr && enemyShipSprite->getGameShip() != nullptr
                                  ? enemyShipSprite->getGameShip()->getHull()
                                  : 0;
        pending->setCombatState(2);
        pending->setResAltTypeId(reason);
        pending->setResTypeId(victoryResType(enemyHull));
        if (pending->getWinBlockId() > 0 && getDataDb() != nullptr) {
            KVEBlock2Model* block = getDataDb()->readBlock2(pending->getWinBlockId());
            KV2BlockEngineDelegate* blockHost = regionMap != nullptr ? regionMap->getBlockEngineDelegate() : nullptr;
            // Without the map's own requirement test the block cannot hold.
            if (block != nullptr && block->getId() != -1 && blockHost != nullptr &&
                checkBlockPreconditions(block, getGameData(), getGameDb(), blockHost, enemyFaction, nullptr)) {
                const KVWinBlockOutcome outcome =
                    applyWinBlockCodes(pending->getResTypeId(), pending->getResAltTypeId(), block->getPostCode1(),
                                       block->getPostCodeArg1(), block->getPostCode2(), block->getPostCodeArg2());
                if (outcome.destroyShip && enemyShipSprite != nullptr && enemyShipSprite->getFigure() != nullptr) {
                    enemyShipSprite->getFigure()->runAction(
                        sg::SGSequence::create(sg::SGDelayTime::create(0.4f), sg::SGFadeOut::create(1.2f), nullptr));
                }
                pending->setResTypeId(outcome.resTypeId);
                pending->setResAltTypeId(outcome.resAltTypeId);
            }
        }
        reason = pending->getResAltTypeId();
    }
    saveOutcome();
    hideTextAnchors(this);
    showCombatEndBanner(39, "Victory!", victoryReasonLine(reason), "");
    combatEnded = true;
    m_endNotice = VICTORY_NOTICE;
    holdForScreen(this, VICTORY_SCREEN);
}

void KVCombatShip::announceDefeat(CombatShipStep& step)
{
    if (combatEnded) {
        return;
    }
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (pending != nullptr) {
        KVEGameCharacterModel* captain = playerShipSprite != nullptr ? playerShipSprite->getCaptain() : nullptr;
        const int captainHealth = captain != nullptr ? captain->getHealth() : 1;
        const int hull = playerShipSprite != nullptr && playerShipSprite->getGameShip() != nullptr
                             ? playerShipSprite->getGameShip()->getHull()
                             : 0;
        const int rep = enemyFaction != nullptr ? enemyFaction->getRep() : 0;
        pending->setCombatState(1);
        pending->setResAltTypeId(step.secondValue);
        pending->setResTypeId(defeatResType(captainHealth, hull, pending->getAiType(), rep));
    }
    saveOutcome();
    hideTextAnchors(this);
    showCombatEndBanner(40, "Defeated!", defeatReasonLine(step.secondValue), "");
    combatEnded = true;
    m_endNotice = DEFEAT_NOTICE;
    holdForScreen(this, DEFEAT_SCREEN);
}

void KVCombatShip::announceDraw(CombatShipStep& step)
{
    if (combatEnded) {
        return;
    }
    KVEGameCombatPendingModel* pending = pendingCombat();
    if (pending != nullptr) {
        pending->setCombatState(3);
        pending->setResTypeId(drawResType(pending->getHostilityIndex()));
        pending->setResAltTypeId(step.firstValue);
    }
    hideTextAnchors(this);
    showCombatEndBanner(41, "Draw!", drawReasonLine(step.firstValue), "");
    combatEnded = true;
    m_endNotice = DRAW_NOTICE;
    saveOutcome();
    holdForScreen(this, DRAW_SCREEN);
}

void KVCombatShip::openResultScreen(int screenKind)
{
    const KVCombatScreen screen = screenKind == VICTORY_SCREEN  ? KVCombatScreen::ShipVictory
                                  : screenKind == DEFEAT_SCREEN ? KVCombatScreen::ShipDefeat
                                                                : KVCombatScreen::ShipDraw;
    KVEGameCombatPendingModel* pending = pendingCombat();
    // The fight is over for good: nothing of the scene runs after this.
    stepsPaused = 1;
    priorityStepQueue.clear();
    stepQueue.clear();
    sg::SGNode* result =
        KVCombatScreens::make(screen, combatDelegate, regionMap, pending != nullptr ? pending->getResTypeId() : 0);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (result == nullptr) {
        // No result screen yet: back to the router, which keeps the row and
        // shows what it can.
        sg::SGLog("Ship combat: no result screen %d yet; back to the router", screenKind);
        director->popSceneWithTransition(kResultFade);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(result);
    director->replaceScene(sg::SGTransitionFade::create(kResultFade, scene));
}

void KVCombatShip::showVictoryScreen(CombatShipStep&) { openResultScreen(VICTORY_SCREEN); }

void KVCombatShip::showDefeatScreen(CombatShipStep&) { openResultScreen(DEFEAT_SCREEN); }

void KVCombatShip::showDrawScreen(CombatShipStep&) { openResultScreen(DRAW_SCREEN); }
