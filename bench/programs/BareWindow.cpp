// The floor of the start: the least a program can do to put a frame in a
// window as the game's is made (SDL2's video system, a window of the given
// size with an OpenGL 2.0 compatibility context of the game's attributes,
// swaps waiting for the display), one cleared frame swapped onto the screen,
// told as the game's measured start tells its own, and the end of the
// process at once.
//
//   bare_window <width> <height> [<descriptor>]
//
// Once the frame is swapped, one byte is written to the descriptor when one
// is given. Exit status 0 once the frame is swapped; 1 when the window or its
// context could not be made, with the reason on standard error. The GL entry points
// come from SDL's own loading of the driver: the program links nothing but
// SDL.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using ClearColor = void (*)(float, float, float, float);
using Clear = void (*)(unsigned int);
constexpr unsigned int kColourAndDepth = 0x00004000 | 0x00000100;

int fail(const char* what)
{
    std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int width = argc >= 3 ? std::atoi(argv[1]) : 1600;
    const int height = argc >= 3 ? std::atoi(argv[2]) : 900;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail("cannot start the video system");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare window", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        return fail("cannot create the window");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
        return fail("cannot make the window's OpenGL context");
    }
    SDL_GL_SetSwapInterval(1);
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    if (clearColor == nullptr || clear == nullptr) {
        return fail("the OpenGL driver has no glClear");
    }
    clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear(kColourAndDepth);
    SDL_GL_SwapWindow(window);
    if (argc >= 4) {
        const char shown = 'F';
        (void)!write(std::atoi(argv[3]), &shown, 1);
    }
    std::fflush(nullptr);
    _exit(0);
}
