#pragma once

#include <cstdint>

namespace sg {

// Key codes as the engine's key delegates receive them (the desktop's
// virtual-key numbering), and the translation of SDL key reports into them.
enum SGVirtualKey : int {
    kSGKeyBack = 8,
    kSGKeyTab = 9,
    kSGKeyReturn = 13,
    kSGKeyShift = 16,
    kSGKeyControl = 17,
    kSGKeyMenu = 18,  // Alt
    kSGKeyPause = 19,
    kSGKeyCapital = 20,
    kSGKeyEscape = 27,
    kSGKeySpace = 32,
    kSGKeyPrior = 33,  // page up
    kSGKeyNext = 34,   // page down
    kSGKeyEnd = 35,
    kSGKeyHome = 36,
    kSGKeyLeft = 37,
    kSGKeyUp = 38,
    kSGKeyRight = 39,
    kSGKeyDown = 40,
    kSGKeyInsert = 45,
    kSGKeyDelete = 46,
    kSGKey0 = 48,  // digits 48..57
    kSGKeyA = 65,  // letters 65..90
    kSGKeyLeftWin = 91,
    kSGKeyRightWin = 92,
    kSGKeyApps = 93,
    kSGKeyNumpad0 = 96,  // keypad digits 96..105
    kSGKeyMultiply = 106,
    kSGKeyAdd = 107,
    kSGKeySeparator = 108,
    kSGKeySubtract = 109,
    kSGKeyDecimal = 110,
    kSGKeyDivide = 111,
    kSGKeyF1 = 112,  // F1..F12 are 112..123
    kSGKeyF10 = 121,
    kSGKeyNumLock = 144,
    kSGKeyScroll = 145,
    kSGKeySemicolon = 186,
    kSGKeyPlus = 187,
    kSGKeyComma = 188,
    kSGKeyMinus = 189,
    kSGKeyPeriod = 190,
    kSGKeySlash = 191,
    kSGKeyGrave = 192,
    kSGKeyBracketLeft = 219,
    kSGKeyBackslash = 220,
    kSGKeyBracketRight = 221,
    kSGKeyQuote = 222,
    kSGKeyOem102 = 226,  // the extra key beside left Shift on ISO keyboards
};
// The wheel's codes (287, 288) are the keyboard delegate's.

class SGKeyMap {
public:
    // The virtual-key code of an SDL key (keycode first, so that letters and
    // punctuation follow the keyboard layout as the desktop does; the
    // physical key when the layout's symbol has no code), or -1.
    static int virtualKey(int32_t sdlKeycode, int sdlScancode);

    // Whether a key event reaches the window's key handling at all: Alt, F10
    // and any key pressed with Alt held (and not Ctrl) go to the system's menu
    // handling instead, so the engine never hears of them.
    static bool reachesWindow(int virtualKey, uint16_t sdlModifiers);
};

}  // namespace sg
