/*
 * Maps SDL key reports to virtual-key codes and decides which of them the engine may see.
 * virtualKey tries the layout's symbol first and falls back to the physical position, with -1
 * meaning no code at either stage. reachesWindow then takes that result, so -1 can be passed
 * straight on. Nothing here keeps state.
 */
#include "platform/SGKeyMap.h"

#include <SDL.h>

namespace sg {

namespace {

// The range checks rely on both numberings running without gaps: 'c' is 'a' + 2 and becomes 65 + 2
// = 67, and F5 becomes 112 + 4 = 116.
int fromKeycode(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) {
        return kSGKeyA + static_cast<int>(key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return kSGKey0 + static_cast<int>(key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return kSGKeyF1 + static_cast<int>(key - SDLK_F1);
    }
    // SDL numbers keypad 0 after keypad 9, so zero has its own case below. Keypad 5 gives 96 + 1 +
    // 4 = 101.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return kSGKeyNumpad0 + 1 + static_cast<int>(key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_BACKSPACE: return kSGKeyBack;
    case SDLK_TAB: return kSGKeyTab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return kSGKeyReturn;
    // Left and right modifiers share one code, so a delegate cannot tell which side was pressed.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kSGKeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return kSGKeyControl;
    case SDLK_LALT:
    case SDLK_RALT: return kSGKeyMenu;
    case SDLK_PAUSE: return kSGKeyPause;
    case SDLK_CAPSLOCK: return kSGKeyCapital;
    case SDLK_ESCAPE: return kSGKeyEscape;
    case SDLK_SPACE: return kSGKeySpace;
    case SDLK_PAGEUP: return kSGKeyPrior;
    case SDLK_PAGEDOWN: return kSGKeyNext;
    case SDLK_END: return kSGKeyEnd;
    case SDLK_HOME: return kSGKeyHome;
    case SDLK_LEFT: return kSGKeyLeft;
    case SDLK_UP: return kSGKeyUp;
    case SDLK_RIGHT: return kSGKeyRight;
    case SDLK_DOWN: return kSGKeyDown;
    case SDLK_INSERT: return kSGKeyInsert;
    case SDLK_DELETE: return kSGKeyDelete;
    case SDLK_LGUI: return kSGKeyLeftWin;
    case SDLK_RGUI: return kSGKeyRightWin;
    case SDLK_APPLICATION: return kSGKeyApps;
    case SDLK_KP_0: return kSGKeyNumpad0;
    case SDLK_KP_MULTIPLY: return kSGKeyMultiply;
    case SDLK_KP_PLUS: return kSGKeyAdd;
    case SDLK_KP_COMMA: return kSGKeySeparator;
    case SDLK_KP_MINUS: return kSGKeySubtract;
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL: return kSGKeyDecimal;
    case SDLK_KP_DIVIDE: return kSGKeyDivide;
    case SDLK_NUMLOCKCLEAR: return kSGKeyNumLock;
    case SDLK_SCROLLLOCK: return kSGKeyScroll;
    case SDLK_SEMICOLON: return kSGKeySemicolon;
    case SDLK_EQUALS: return kSGKeyPlus;
    case SDLK_COMMA: return kSGKeyComma;
    case SDLK_MINUS: return kSGKeyMinus;
    case SDLK_PERIOD: return kSGKeyPeriod;
    case SDLK_SLASH: return kSGKeySlash;
    case SDLK_BACKQUOTE: return kSGKeyGrave;
    case SDLK_LEFTBRACKET: return kSGKeyBracketLeft;
    case SDLK_BACKSLASH: return kSGKeyBackslash;
    case SDLK_RIGHTBRACKET: return kSGKeyBracketRight;
    case SDLK_QUOTE: return kSGKeyQuote;
    // Not final: the -1 sends virtualKey on to the physical key.
    default: return -1;
    }
}

// Keys whose symbol in the active layout has no code of its own (an accented
// letter, say) are reported by their position on a US keyboard.
int fromScancode(SDL_Scancode code)
{
    switch (code) {
    case SDL_SCANCODE_SEMICOLON: return kSGKeySemicolon;
    case SDL_SCANCODE_EQUALS: return kSGKeyPlus;
    case SDL_SCANCODE_COMMA: return kSGKeyComma;
    case SDL_SCANCODE_MINUS: return kSGKeyMinus;
    case SDL_SCANCODE_PERIOD: return kSGKeyPeriod;
    case SDL_SCANCODE_SLASH: return kSGKeySlash;
    case SDL_SCANCODE_GRAVE: return kSGKeyGrave;
    case SDL_SCANCODE_LEFTBRACKET: return kSGKeyBracketLeft;
    case SDL_SCANCODE_BACKSLASH: return kSGKeyBackslash;
    case SDL_SCANCODE_RIGHTBRACKET: return kSGKeyBracketRight;
    case SDL_SCANCODE_APOSTROPHE: return kSGKeyQuote;
    case SDL_SCANCODE_NONUSBACKSLASH: return kSGKeyOem102;
    default: break;
    }
    // A Cyrillic layout, for instance, gives letters outside a to z, so its keys are named by
    // their Latin position here.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return kSGKeyA + static_cast<int>(code - SDL_SCANCODE_A);
    }
    // SDL's scancodes run 1 to 9 and then 0, so zero is tested apart. On a French layout the
    // unshifted 1 key types an ampersand, which has no code above, and its position gives 48 + 1 =
    // 49.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return kSGKey0 + 1 + static_cast<int>(code - SDL_SCANCODE_1);
    }
    if (code == SDL_SCANCODE_0) {
        return kSGKey0;
    }
    return -1;
}

}  // namespace

int SGKeyMap::virtualKey(int32_t sdlKeycode, int sdlScancode)
{
    // On a French layout the key in the US Q position reports 'a' and becomes 65; its position is
    // never consulted.
    const int key = fromKeycode(static_cast<SDL_Keycode>(sdlKeycode));
    if (key >= 0) {
        return key;
    }
    return fromScancode(static_cast<SDL_Scancode>(sdlScancode));
}

bool SGKeyMap::reachesWindow(int virtualKey, uint16_t sdlModifiers)
{
    // Applies to presses and releases alike, and Alt itself is refused even with Ctrl held.
    if (virtualKey < 0 || virtualKey == kSGKeyMenu || virtualKey == kSGKeyF10) {
        return false;
    }
    // Alt+F4 gives alt without ctrl and is refused; Ctrl+Alt+E has both and passes.
    const bool alt = (sdlModifiers & KMOD_ALT) != 0;
    const bool ctrl = (sdlModifiers & KMOD_CTRL) != 0;
    // Ctrl with Alt (AltGr on many layouts) types characters: those keys do
    // reach the window.
    return !alt || ctrl;
}

}  // namespace sg
