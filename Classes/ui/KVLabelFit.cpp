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
