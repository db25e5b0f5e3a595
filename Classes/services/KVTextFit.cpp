/*
 * Chooses a font by laying the text out in each candidate face and measuring the result against
 * the room given.
 */
#include "services/KVTextFit.h"

#include <algorithm>

#include "labels/SGLabelBMFont.h"

namespace textfit {

bool fits(const std::string& text, const char* font, float wrapWidth, const Room& room)
{
    sg::SGLabelBMFont* label =
        sg::SGLabelBMFont::create(text.c_str(), font, wrapWidth, sg::kSGTextAlignmentLeft, sg::SGPointZero);
    if (label == nullptr) {
        return false;
    }
    const std::u16string& laid = label->getLaidOutString();
    // Two breaks in the laid-out string mean three lines. Wrapping uses the unscaled width; the
    // scale applies only to the measured one, so 200 at scale 0.5 needs 100.
    const int lines = 1 + static_cast<int>(std::count(laid.begin(), laid.end(), u'\n'));
    return lines <= room.lines && label->getContentSize().width * room.scale <= room.width;
}

const char* fittingFont(const std::string& text, std::initializer_list<const char*> faces, float wrapWidth,
                        const Room& room)
{
    const char* last = nullptr;
    for (const char* face : faces) {
        if (fits(text, face, wrapWidth, room)) {
            return face;
        }
        last = face;
    }
    // When no face fits, the last one tried is returned, so order faces from preferred to
    // narrowest; an empty list gives null.
    return last;
}

const char* nameFont(const std::string& name, const char* titleFace, float wrapWidth, const Room& room)
{
    return fittingFont(name, {titleFace, kNarrowNameFont, kNarrowestNameFont}, wrapWidth, room);
}

}  // namespace textfit
