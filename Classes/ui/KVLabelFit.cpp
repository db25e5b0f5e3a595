#include "ui/KVLabelFit.h"

#include <string_view>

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

sg::SGLabelBMFont* rewriteInFace(sg::SGLabelBMFont* shown, const std::string& text, const char* font)
{
    if (shown == nullptr) {
        return nullptr;
    }
    sg::SGNode* parent = shown->getParent();
    sg::SGLabelBMFont* written =
        std::string_view(shown->getFntFile()) == font || parent == nullptr
            ? nullptr
            : sg::SGLabelBMFont::create(text.c_str(), font, shown->getWidth(), shown->getAlignment(),
                                        shown->getImageOffset());
    if (written == nullptr) {
        shown->setString(text.c_str());
        return shown;
    }
    written->setAnchorPoint(shown->getAnchorPoint());
    written->setPosition(shown->getPosition());
    written->setScaleX(shown->getScaleX());
    written->setScaleY(shown->getScaleY());
    written->setColor(shown->getColor());
    written->setOpacity(shown->getOpacity());
    written->setVisible(shown->isVisible());
    parent->addChild(written, shown->getZOrder(), shown->getTag());
    shown->removeFromParentAndCleanup(true);
    return written;
}
