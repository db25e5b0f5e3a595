/*
 * Sends two sprites across the parent in opposite directions, each running one action sequence for
 * its path and, side by side with it, another for its opacity.
 */
#include "ui/KVOutcomeStrips.h"

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "sprites/SGSprite.h"

void addOutcomeStrips(sg::SGNode* parent, const char* frame, float width, float firstY, float secondY)
{
    struct Sweep {
        float scale;
        float y;
        float fromX;
        float toX;
        float seconds;
        float rate;
    };
    // With a width of 960 the first strip's x goes from -330 over 480 to 1290, the second's the
    // other way; seconds is the time of one half of the path.
    const Sweep sweeps[] = {{1.0f, firstY, -330.0f, width + 330.0f, 1.0f, 0.5f},
                            {0.8f, secondY, width + 330.0f, -330.0f, 1.2f, 0.8f}};
    for (const Sweep& sweep : sweeps) {
        sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
        if (sprite == nullptr || parent == nullptr) {
            continue;
        }
        // Transparent from the start, so that the strip does not show at full strength before its
        // fade in.
        sprite->setOpacity(0);
        // This anchor makes x the strip's left edge, which is what reaches width / 2.
        sprite->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        sprite->setScale(sweep.scale);
        sprite->setPosition(sg::SGPoint(sweep.fromX, sweep.y));
        parent->addChild(sprite, 98);
        sprite->runAction(sg::SGSequence::create(
            sg::SGEaseIn::create(sg::SGMoveTo::create(sweep.seconds, sg::SGPoint(width / 2.0f, sweep.y)), sweep.rate),
            sg::SGEaseOut::create(sg::SGMoveTo::create(sweep.seconds, sg::SGPoint(sweep.toX, sweep.y)), sweep.rate),
            sg::SGRemoveSelf::create(true)));
        sprite->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGDelayTime::create(1.9f),
                                                 sg::SGFadeOut::create(0.15f)));
    }
}
