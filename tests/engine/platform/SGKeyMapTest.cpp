/*
 * Checks the two questions SGKeyMap answers about a key, each with a table of named rows. The
 * first turns an SDL symbol and scancode into a virtual key code, or -1 where there is none. The
 * second takes such a code with the modifier state and tells whether the key goes on to the
 * window. The rows do not depend on each other, and the row's name is traced so that a failure
 * shows which key it was.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/SGKeyMap.h"

using namespace sg;

namespace {

// sym is what the keyboard layout puts on the key, scancode is where the key sits. Rows in which
// the two disagree show which one wins: the symbol first, the position as a fallback.
struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int expected;
};

TEST(SGKeyMapTest, SdlKeysBecomeVirtualKeyCodes)
{
    // Letters give the code of the capital: SDLK_a is 97, the result 65. Keys that exist twice can
    // share a code, so both Shifts give 16 and both Enters 13, but the keypad digits have codes
    // apart from the main row: keypad 0 is 96, while 0 is 48.
    const KeyCase cases[] = {
        {"a", SDLK_a, SDL_SCANCODE_A, 65},
        {"z", SDLK_z, SDL_SCANCODE_Z, 90},
        {"0", SDLK_0, SDL_SCANCODE_0, 48},
        {"9", SDLK_9, SDL_SCANCODE_9, 57},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, 112},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, 123},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
        {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {"keypad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
        {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
        {"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
        {"keypad .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 110},
        {"keypad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {"end", SDLK_END, SDL_SCANCODE_END, 35},
        {"home", SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {"up", SDLK_UP, SDL_SCANCODE_UP, 38},
        {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
        {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {";", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
        {"=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
        {",", SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
        {"-", SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {".", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
        {"/", SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
        {"`", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192},
        {"[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
        {"\\", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
        {"]", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
        {"'", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {"left Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        // Letters follow the layout: an AZERTY keyboard's A key sits where a
        // US keyboard has Q.
        {"layout letter", SDLK_a, SDL_SCANCODE_Q, 65},
        // A symbol with no code of its own falls back to the key's position.
        {"o umlaut on the ; key", 0xF6, SDL_SCANCODE_SEMICOLON, 186},
        {"unknown key", SDLK_MODE, SDL_SCANCODE_MODE, -1},
        {"nothing", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, -1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SGKeyMap::virtualKey(c.sym, c.scancode), c.expected);
    }
}

// key is a virtual key code of the kind the first test expects, with -1 for a key that has none;
// modifiers is an SDL modifier mask.
struct ReachCase {
    const char* name;
    int key;
    uint16_t modifiers;
    bool reaches;
};

TEST(SGKeyMapTest, AltF10AndAltChordsNeverReachTheWindow)
{
    // Alt (18) and F10 (121) are turned away by their code alone, even with an empty mask, while
    // F9 next to it passes. A and F4 are stopped by an Alt in the mask, left or right. Ctrl
    // together with Alt lets the letter through again, because AltGr can arrive as that pair and
    // is needed for typing.
    const ReachCase cases[] = {
        {"plain letter", 65, KMOD_NONE, true},
        {"shifted letter", 65, KMOD_LSHIFT, true},
        {"Ctrl letter", 65, KMOD_LCTRL, true},
        {"Alt itself", 18, KMOD_NONE, false},
        {"Alt itself, held", 18, KMOD_LALT, false},
        {"F10", 121, KMOD_NONE, false},
        {"F9", 120, KMOD_NONE, true},
        {"Alt+A", 65, KMOD_LALT, false},
        {"right Alt+F4", 115, KMOD_RALT, false},
        {"Ctrl+Alt+A types (AltGr)", 65, KMOD_LALT | KMOD_LCTRL, true},
        {"unmapped", -1, KMOD_NONE, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SGKeyMap::reachesWindow(c.key, c.modifiers), c.reaches);
    }
}

}  // namespace
