#include "ui/KVScrollStep.h"

#include <algorithm>

#include "extensions/SGScrollView.h"

void scrollWithinLimits(sg::extension::SGScrollView* view, float step)
{
    if (view == nullptr) {
        return;
    }
    const sg::SGPoint offset = view->getContentOffset();
    // The top wins over the foot, as in the view's own pull-back: a page
    // shorter than its view has its lowest offset above 0.
    const float lowest = view->minContainerOffset().y;
    const float y = std::max(std::min(offset.y + step, 0.0f), lowest);
    if (y != offset.y) {
        view->setContentOffset(sg::SGPoint(offset.x, y), false);
    }
}
