#pragma once

#include <cstdint>
#include <optional>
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

    // The serial of the system volume (the root file system's id), none when
    // it cannot be read.
    static std::optional<uint32_t> systemVolumeSerial();
    // The machine's own identifier as a braced GUID text
    // ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"), empty when there is none.
    static std::string hardwareProfileGuid();
};

}  // namespace sg
