/*
 * Fits label text into limited widths, by scaling a label down or by swapping its face. For a
 * rename field, the face is first chosen from the room left beside the pencil, and the label is
 * then written over or rebuilt in that face. A rebuild replaces the node, so callers must go on
 * with the label returned and not the one they passed in.
 */
#include "ui/KVLabelFit.h"

#include <string_view>

#include "base/SGGeometry.h"
#include "labels/SGLabelBMFont.h"
#include "services/KVTextFit.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"

void fitLabelToWidth(sg::SGLabelBMFont* label, float room)
{
    if (label == nullptr) {
        return;
    }
    // Drops the shrink left by an earlier text, so a short text in a reused row returns to full
    // size. With room 200, a text 250 wide is then scaled to 0.8; a room of zero or less leaves it
    // at full size.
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
    // Font names are compared by their characters, not by pointer. A label without a parent keeps
    // its face, since there is no node to put a replacement on.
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
    // This drops the parent's hold on the old label, which may be destroyed here, so everything
    // needed from it is read before.
    shown->removeFromParentAndCleanup(true);
    return written;
}

const char* renameFieldNameFont(const std::string& name, float wrapWidth, float scale, NameOnField kind)
{
    const bool typed = kind == NameOnField::Typed;
    const char* title = typed ? textfit::kFieldTitleFont : "fonts/font_kv2_modal_title.fnt";
    const char* narrow = typed ? textfit::kFieldNarrowNameFont : textfit::kNarrowNameFont;
    sg::SGSpriteFrame* field = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("btn_rename_normal.png");
    if (field == nullptr) {
        // Without the field's picture the room cannot be measured, so the narrower face is taken.
        return narrow;
    }
    // The name stands centred on the field; the pencil is a fifth of the
    // field's height square, 4 points in from its right end.
    const sg::SGSize face = field->getOriginalSize();
    // The pencil's space is taken off both ends because the name is centred: a field of 300 by 50
    // leaves 300 - 2 * (4 + 10) = 272.
    const float room = face.width - 2.0f * (4.0f + face.height / 5.0f);
    return textfit::fittingFont(name, {title, narrow}, wrapWidth, {room, 1, scale});
}

sg::SGLabelBMFont* rewriteOnRenameField(sg::SGLabelBMFont* shown, const std::string& name, NameOnField kind)
{
    if (shown == nullptr) {
        return nullptr;
    }
    return rewriteInFace(shown, name, renameFieldNameFont(name, shown->getWidth(), shown->getScale(), kind));
}
