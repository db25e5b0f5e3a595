/*
 * Cancels a host's scale and offset for one child by measuring where the host's unit vectors land
 * in the world.
 */
#include "ui/KVWindowSpace.h"

void windowspace::addOverHost(sg::SGNode* host, sg::SGNode* screen, int zOrder, int tag)
{
    if (host == nullptr || screen == nullptr) {
        return;
    }
    host->addChild(screen, zOrder, tag);
    const sg::SGPoint origin = host->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f));
    const sg::SGPoint unitX = host->convertToWorldSpace(sg::SGPoint(1.0f, 0.0f));
    const sg::SGPoint unitY = host->convertToWorldSpace(sg::SGPoint(0.0f, 1.0f));
    const float scaleX = unitX.x - origin.x;
    const float scaleY = unitY.y - origin.y;
    // A flat or mirrored axis gives no usable divisor, so the screen stays added just as it came.
    if (scaleX <= 0.0f || scaleY <= 0.0f) {
        return;
    }
    // A host drawn at 0.8 gives a screen of scale 1 the scale 1.25. Scaling comes before the
    // corner is measured, because it moves the corner.
    screen->setScaleX(screen->getScaleX() / scaleX);
    screen->setScaleY(screen->getScaleY() / scaleY);
    // The screen's corner, wherever its pivot put it, goes to the window's.
    const sg::SGPoint corner = host->convertToNodeSpace(screen->convertToWorldSpace(sg::SGPoint(0.0f, 0.0f)));
    const sg::SGPoint wanted = host->convertToNodeSpace(sg::SGPoint(0.0f, 0.0f));
    screen->setPosition(sg::SGPoint(screen->getPosition().x + wanted.x - corner.x,
                                    screen->getPosition().y + wanted.y - corner.y));
}
