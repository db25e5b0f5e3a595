#pragma once

#include <string>

namespace sg {

// The desktop's own services that the game asks for by name: the system
// browser and the clipboard. Both need the video subsystem, which is started
// on first use when no window has started it yet.
class SGSystemServices {
public:
    // Hands the address to the desktop's handler; false when the desktop
    // refused or has none.
    static bool openURL(const std::string& address);

    // Replaces the clipboard's text; false when there is no clipboard (no
    // display).
    static bool setClipboardText(const std::string& text);
    // The clipboard's text, empty when there is none.
    static std::string getClipboardText();
};

}  // namespace sg
