/*
 * Wraps SDL and POSIX calls in functions without state of their own, which report failure as
 * false, an empty string or no value.
 */
#include "platform/SGSystemServices.h"

#include <SDL.h>
#include <sys/statvfs.h>

#include <cctype>
#include <fstream>

namespace sg {

namespace {

bool videoReady()
{
    // Video that a window has already started is used as it is.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    // Kept up once started: the clipboard's owner must outlive the copy.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

bool SGSystemServices::openURL(const std::string& address)
{
    return SDL_OpenURL(address.c_str()) == 0;
}

bool SGSystemServices::setClipboardText(const std::string& text)
{
    if (!videoReady()) {
        return false;
    }
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SGSystemServices::getClipboardText()
{
    if (!videoReady()) {
        return "";
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return "";
    }
    std::string result = text;
    // SDL hands over ownership of the buffer, so it is copied first and then freed with SDL's own
    // function.
    SDL_free(text);
    return result;
}

std::optional<uint32_t> SGSystemServices::systemVolumeSerial()
{
    struct statvfs root {};
    if (statvfs("/", &root) != 0) {
        return std::nullopt;
    }
    // The low word, as a volume serial is one.
    return static_cast<uint32_t>(root.f_fsid & 0xffffffffu);
}

std::string SGSystemServices::hardwareProfileGuid()
{
    std::string hex;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        // A missing file, or a first line under 32 characters, moves on to the second path; the
        // clear below keeps a short line from being left behind.
        if (file && std::getline(file, hex) && hex.size() >= 32) {
            break;
        }
        hex.clear();
    }
    if (hex.size() < 32) {
        return std::string();
    }
    hex.resize(32);
    // One character that is not a hex digit rejects the whole identifier.
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
            return std::string();
        }
    }
    // The groups of 8, 4, 4, 4 and 12 use up exactly the 32 digits kept above.
    return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12) + "}";
}

}  // namespace sg
