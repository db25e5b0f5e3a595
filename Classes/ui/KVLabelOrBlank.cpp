/*
 * Falls back to an initialised label without text or font when the normal factory returns null.
 */
#include "ui/KVLabelOrBlank.h"

#include "labels/SGLabelBMFont.h"

sg::SGLabelBMFont* labelOrBlank(const char* text, const char* fontFile, float width, sg::SGTextAlignment alignment)
{
    if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text, fontFile, width, alignment, sg::SGPointZero)) {
        return label;
    }
    auto* blank = new sg::SGLabelBMFont();
    if (!blank->init()) {
        // Not yet autoreleased, so it must be released here.
        blank->release();
        return nullptr;
    }
    blank->autorelease();
    return blank;
}
