#include "ui/KVLabelFit.h"

#include "base/SGGeometry.h"
#include "labels/SGLabelBMFont.h"

void fitLabelToWidth(sg::SGLabelBMFont* label, float room)
{
    if (label == nullptr) {
        return;
    }
    label->setScale(1.0f);
    const float wide = label->getContentSize().width;
    if (room > 0.0f && wide > room) {
        label->setScale(room / wide);
    }
}

void fitLabelToTwoLines(sg::SGLabelBMFont* label, float room, float smallest)
{
    if (label == nullptr) {
        return;
    }
    label->setWidth(0.0f);
    label->setScale(1.0f);
    const sg::SGSize line = label->getContentSize();
    if (room <= 0.0f || line.width <= room) {
        return;
    }
    if (room / line.width >= smallest) {
        label->setScale(room / line.width);
        return;
    }
    // The label wraps in its scaled size: the room is the width at any scale.
    label->setScale(smallest);
    label->setWidth(room);
    const sg::SGSize wrapped = label->getContentSize();
    if (wrapped.width * smallest <= room + 0.5f && wrapped.height <= 2.0f * line.height + 0.5f) {
        return;
    }
    label->setWidth(0.0f);
    label->setScale(room / line.width);
}
