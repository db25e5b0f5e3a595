/*
 * Puts a sprite on the parent and gives it two action sequences that run side by side, one for its
 * fading and removal, the other for its spin.
 */
#include "ui/KVTileHighlight.h"

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGRotateBy.h"
#include "actions/SGSequence.h"
#include "sprites/SGSprite.h"

sg::SGSprite* addTileHighlight(sg::SGNode* parent, sg::SGPoint position, int zOrder, int tag)
{
    sg::SGSprite* highlight = sg::SGSprite::createWithSpriteFrameName("tile_highlight.png");
    if (parent == nullptr || highlight == nullptr) {
        return nullptr;
    }
    highlight->setOpacity(0);
    highlight->setScale(1.25f);
    highlight->setPosition(position);
    parent->addChild(highlight, zOrder, tag);
    highlight->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.0f),
                                                sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create(true)));
    // The spin starts at 0.2 s and lasts 0.75 s, so it is over at 0.95 s, while the highlight
    // still stands at full opacity (0.25 s to 1.25 s).
    highlight->runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(0.2f), sg::SGEaseIn::create(sg::SGRotateBy::create(0.75f, 580.0f, 580.0f), 2.0f)));
    return highlight;
}
