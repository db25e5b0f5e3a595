#pragma once

#include <initializer_list>
#include <string>

// Which face a text is written in where the face a screen gives it leaves
// the room: a long name (a captain's, a ship's, a crew member's) takes a
// narrower face, so that it stays on its plate, in its column or clear of
// what stands beside it, while every shorter text keeps the screen's own.
namespace textfit {

// The faces a long name written in a title face takes, the wider first: the
// first holds most long names where a title face would run past its room,
// the second a name of the longest a rename takes in the widest letters.
inline constexpr const char* kNarrowNameFont = "fonts/kv2_crew_sheet_name.fnt";
inline constexpr const char* kNarrowestNameFont = "fonts/kv2_long_name.fnt";

// The title face and the narrower name face as a field that is typed into
// writes them: the letters stand clear of their line's foot, where the
// frame of the field being typed into runs.
inline constexpr const char* kFieldTitleFont = "fonts/kv2_name_field_title.fnt";
inline constexpr const char* kFieldNarrowNameFont = "fonts/kv2_name_field_narrow.fnt";

// The room a label's text has: how wide its widest line may be in the
// screen's points (so a label drawn scaled has less of its own), and how
// many lines it may take.
struct Room {
    float width = 0;
    int lines = 1;
    float scale = 1;
};

// Whether the text, laid out in the face and wrapped at the label's width
// (0 or less: no wrapping), stands in the room.
bool fits(const std::string& text, const char* font, float wrapWidth, const Room& room);

// The first of the faces, in order, in which the text stands in the room;
// the last face when it stands in none of them.
const char* fittingFont(const std::string& text, std::initializer_list<const char*> faces, float wrapWidth,
                        const Room& room);

// The face of a name the player gave written in a title face: the title
// face where the name stands in the room, else the first of the two long
// name faces in which it does (the narrowest when in neither).
const char* nameFont(const std::string& name, const char* titleFace, float wrapWidth, const Room& room);

}  // namespace textfit
