/*
 * Supplies the moves the lab's scenes share: skipping a beat, naming the place, hiding the
 * dialogue and playing a blast. Skip and space both advance the stage index and call stageScene,
 * which stages the new beat.
 */
#include "story/cinemas/KVLabCinema.h"

#include "db/gamedb/Zones.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGLayer.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"

void KVLabCinema::onSkipAll(sg::SGObject*)
{
    // Must come before the new beat is staged: a delayed line left over from the old beat would
    // otherwise fire into it.
    stopAllActions();
    setStageIndex(getStageIndex() + 1);
    stageScene();
}

void KVLabCinema::keyWentDown(int keyCode)
{
    if (keyCode == kSpaceKey) {
        onSkipAll(nullptr);
    }
}

void KVLabCinema::keyReleased(int) {}

std::string KVLabCinema::labTitle()
{
    // With no state row the lookup uses zone 0; a zone that is null or has id -1 gives the short
    // title.
    KVEGameStateModel* lab = readState(kLabZoneState);
    KVEMapZoneModel* zone =
        gamedb::readMapZone(*getGameDb(), lab != nullptr && lab->getId() != -1 ? lab->getStateStatus() : 0);
    if (zone == nullptr || zone->getId() == -1) {
        return "Secret Zizuviv Lab";
    }
    return "Secret Zizuviv Lab - " + zone->getName();
}

void KVLabCinema::hideDialogue() { getStageLayer()->setVisible(false); }

void KVLabCinema::loadStageFrames()
{
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/cinemabatch.plist");
}

void KVLabCinema::explode(sg::SGNode* parent, const char* prefix, float delay, sg::SGPoint at, float scale, int z)
{
    if (parent == nullptr) {
        return;
    }
    sg::SGSprite* blast = createFrameAnimation(prefix, 0, 31, 0.1f, 1, delay, 0.1f);
    if (blast == nullptr) {
        return;
    }
    blast->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    blast->setPosition(at);
    blast->setScale(scale);
    parent->addChild(blast, z);
}
