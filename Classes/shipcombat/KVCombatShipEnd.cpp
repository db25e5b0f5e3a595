// The end of a ship fight: the victory, defeat and draw notices write the
// pending row's outcome and commit it, show the banner, and a step later the
// result screen replaces the fight.
#include "db/gamedb/KVESavepoint.h"
#include "shipcombat/KVCombatShip.h"

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "combat/KVShipCombatRules.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/story/KVEBlock2Model.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVOutcomeStrips.h"
#include "ui/SGShake.h"

namespace {

constexpr float kResultFade = 0.18f;
constexpr float kEndHold = 3.0f;

}  // namespace


void KVCombatShip::saveOutcome()
{
    KVEGameCombatPendingModel* pending = pendingCombat();
    CCGGameDb* db = getGameDb();
    if (pending != nullptr && db != nullptr) {
        gamedb::runUnderSavepoint(*db->getDb(), "fight_outcome", [db, pending] {
            gamedb::updateGameCombatPending(*db, pending);
        });
    }
    commitTurn();
}

void KVCombatShip::showOutcomeBanner(int stepType, const std::string& headline, const std::string& reason,
                                     const std::string& imageFrame)
{
    const bool defeat = stepType == DEFEAT_NOTICE;
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    const float w = window.width;
    const float y = window.height / 3.0f;
    // The headline types itself and stays.
    if (CCGTextWriterWidget* writer = CCGTextWriterWidget::create(sg::SGPoint(w, window.height), 28)) {
        writer->setPosition(sg::SGPoint(w / 2.0f, y - 50.0f));
        writer->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        writer->setScale(1.5f);
        writer->setRemovedWhenDone(false);
        addChild(writer, 100, kOutcomeHeadlineTag);
        writer->writeText(headline);
    }
    if (sg::SGLabelBMFont* line = sg::SGLabelBMFont::create(reason.c_str(), kModalTitleFont)) {
        line->setOpacity(0);
        line->setScale(1.3f);
        line->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        line->setPosition(sg::SGPoint(w / 2.0f, y));
        addChild(line, 100);
        line->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(3.7f),
                                               sg::SGFadeOut::create(0.3f), sg::SGRemoveSelf::create(true), nullptr));
    }
    if (!imageFrame.empty()) {
        // Left of the headline, as far off as the headline is wide.
        float headlineWidth = 0.0f;
        if (sg::SGLabelBMFont* measure = sg::SGLabelBMFont::create(headline.c_str(), kModalTitleFont)) {
            headlineWidth = measure->getContentSize().width;
        }
        if (sg::SGSprite* image = sg::SGSprite::createWithSpriteFrameName(imageFrame.c_str())) {
            image->setOpacity(0);
            image->setScale(0.6f);
            image->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            image->setPosition(sg::SGPoint(w / 2.0f - headlineWidth * 1.5f / 2.0f - 160.0f, y - 60.0f));
            addChild(image, 99);
            image->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGScaleTo::create(3.9f, 0.8f),
                                                    sg::SGFadeOut::create(0.15f), sg::SGRemoveSelf::create(true),
                                                    nullptr));
        }
    }
    // The strips stand on the scene under the headline and the reason line,
    // and under the panels' layer: in the usual end, in the turn's
    // resolution, the panels are put away.
    addOutcomeStrips(this, defeat ? "animation_warning1.png" : "animation_welcome1.png", w, y - 100.0f, y - 135.0f);
    const std::string burst = defeat ? "peffs/peffect_combat_welcome.plist" : "peffs/peffect_quad_welcome.plist";
    addParticleEffect(burst, sg::SGPoint(-100.0f, y), 100, 0.0f, 0.8f);
    addParticleEffect(burst, sg::SGPoint(w + 100.0f, y), 100, 180.0f, 0.8f);
}

void KVCombatShip::explodeShip(sg::SGNode* node)
{
    if (shipExplosionShown) {
        return;
    }
    shipExplosionShown = true;
    auto* figure = dynamic_cast<spine::SkeletonAnimation*>(node);
    if (figure == nullptr) {
        return;
    }
    figure->runAction(
        sg::SGSequence::create(SGShake::create(2.5f, 10.0f, 10.0f), sg::SGFadeOut::create(0.25f), nullptr));
    figure->removeChildByTag(kEngineEffectTag, true);
    figure->removeChildByTag(kSecondEngineEffectTag, true);
    for (const char* boneName : {"Engine", "Hit1", "Hit2", "Hit3", "Hit4"}) {
        const spine::Bone* bone = figure->findBone(boneName);
        if (bone == nullptr) {
            sg::SGLog("Ship combat: the ship's skeleton has no bone %s; that explosion is skipped", boneName);
            continue;
        }
        const sg::SGPoint at(figure->getPositionX() + figure->getScaleX() * bone->worldX,
                             figure->getPositionY() + figure->getScaleY() * bone->worldY);
        addCombatExplosion(at, 1.0f);
    }
}

void KVCombatShip::addCombatExplosion(sg::SGPoint at, float delayFactor)
{
    const int size = randomBelow(10);
    const int delay = randomBelow(10);
    const bool small = coinFlip();
    sg::SGSprite* blast = createFrameAnimation(small ? "frame_explo00" : "sprite_explobig_frame00", 0, 31, 0.1f, 1,
                                               0.1f * static_cast<float>(delay) * delayFactor, 0.1f);
    if (blast == nullptr || effectsBatch == nullptr) {
        return;
    }
    blast->setPosition(at);
    blast->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    blast->setScale(1.0f + 0.1f * static_cast<float>(size));
    effectsBatch->addChild(blast, 0);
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
            CCGGameDb* db = getGameDb();
            // Without the map's own requirement test the block cannot hold.
            // The fight's one test of its win block's codes: the victory
            // screen reads what they gave from the fight's row, and judges
            // the bounds again with the same standing.
            const blocktest::Ask ask{block, getGameData(), db, blockHost, enemyFaction, nullptr};
            const auto keep = [&](int answer) {
                gamedb::markGameCombatBlockTested(*db, pending->getId(), answer);
                pending->setBlockTested(answer);
            };
            if (blocktest::once(*db, pending->getBlockTested(), ask, keep)) {
                const KVWinBlockOutcome outcome =
                    applyWinBlockCodes(pending->getResTypeId(), pending->getResAltTypeId(), block->getPostCode1(),
                                       block->getPostCodeArg1(), block->getPostCode2(), block->getPostCodeArg2());
                // The block's outcome destroys the ship: it breaks up as a
                // ruptured hull does.
                if (outcome.destroyShip && enemyShipSprite != nullptr) {
                    explodeShip(enemyShipSprite->getFigure());
                }
                pending->setResTypeId(outcome.resTypeId);
                pending->setResAltTypeId(outcome.resAltTypeId);
            }
        }
        reason = pending->getResAltTypeId();
    }
    saveOutcome();
    hideTextAnchors(this);
    showOutcomeBanner(39, "Victory!", victoryReasonLine(reason), "");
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
    showOutcomeBanner(40, "Defeated!", defeatReasonLine(step.secondValue), "");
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
    // Written before the fight counts as ended: a draw the save refuses is
    // then broken off and written as such, as any refused turn is.
    saveOutcome();
    hideTextAnchors(this);
    showOutcomeBanner(41, "Draw!", drawReasonLine(step.firstValue), "");
    combatEnded = true;
    m_endNotice = DRAW_NOTICE;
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
    // Without a result screen (none yet, or the save refused the result)
    // the router comes back, which keeps the row and shows what it can.
    KVCombatScreens::openResult(screen, combatDelegate, regionMap, pending != nullptr ? pending->getResTypeId() : 0,
                                getGameDb() != nullptr ? getGameDb()->getDb() : nullptr, kResultFade);
}

void KVCombatShip::showVictoryScreen(CombatShipStep&) { openResultScreen(VICTORY_SCREEN); }

void KVCombatShip::showDefeatScreen(CombatShipStep&) { openResultScreen(DEFEAT_SCREEN); }

void KVCombatShip::showDrawScreen(CombatShipStep&) { openResultScreen(DRAW_SCREEN); }
