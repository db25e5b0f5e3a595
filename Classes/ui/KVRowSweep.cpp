/*
 * Sends one sprite around the outline of a row by four relative moves that add up to zero, after
 * which it removes itself.
 */
#include "ui/KVRowSweep.h"

#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "nodes/SGNode.h"
#include "sprites/SGSprite.h"

void addRowSweep(sg::SGNode* parent, sg::SGPoint topLeft, sg::SGSize row, int zOrder)
{
    // A null parent also leaves star null, so the one check below covers both cases.
    sg::SGSprite* star = parent != nullptr ? sg::SGSprite::createWithSpriteFrameName("hwjump_stars2.png") : nullptr;
    if (star == nullptr) {
        return;
    }
    star->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    star->setPosition(topLeft);
    // From (10, 300) a 600 by 40 row gives (610, 300), (610, 260), (10, 260) and back, in 1.4 s.
    star->runAction(sg::SGSequence::create(
        sg::SGMoveBy::create(0.3f, sg::SGPoint(row.width, 0)), sg::SGMoveBy::create(0.4f, sg::SGPoint(0, -row.height)),
        sg::SGMoveBy::create(0.3f, sg::SGPoint(-row.width, 0)), sg::SGMoveBy::create(0.4f, sg::SGPoint(0, row.height)),
        sg::SGRemoveSelf::create(), nullptr));
    parent->addChild(star, zOrder);
}
