#include "platform/SGSystemServices.h"

#include <SDL.h>

namespace sg {

namespace {

bool videoReady()
{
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
    SDL_free(text);
    return result;
}

}  // namespace sg
