#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SGApplication.h"
#include "platform/SGGLViewProtocol.h"

namespace sg {
class SGUserDefault;
}

// The design size the rule chooses, the interface scale in force with it
// and the stored options it writes, in order.
struct DesignChoice {
    int designWidth = 0;
    int designHeight = 0;
    // Percent.
    int scale = 100;
    // (key, percent)
    std::vector<std::pair<const char*, int>> writes;
};

// The game's application object: sets up the director, the design
// resolution and the interface scale from the window and the stored scale,
// loads the start sheets and runs the main menu.
class AppDelegate : public sg::SGApplication {
public:
    static constexpr const char* kUiScaleKey = "option_uiscale";
    static constexpr const char* kUiScaleAtLaunchKey = "option_uiscale_atlaunch";
    // The interface scales (percent) the options screen offers; a stored wish
    // outside them (a hand-edited or damaged settings file) is held to them.
    static constexpr int kSmallestUiScale = 50;
    static constexpr int kLargestUiScale = 250;

    // The scale the player asked for as stored, held to the offered range;
    // -1 when none is stored.
    static int storedUiScale(sg::SGUserDefault* settings);
    // A scale key of the settings file as this run has it: where the launch
    // or a resize could not store the scale it worked out (the file refused
    // it), that scale, which is in force, else what the file holds (the
    // stored scale held to the offered range), fallback when it holds none.
    static int uiScaleSetting(sg::SGUserDefault* settings, const char* key, int fallback);
    // The file holds the key as the options screen has just stored it.
    static void uiScaleRecorded(const char* key);
    // The scale in force and why the file refused to store it, the first
    // time it is asked in a run after a launch's or a resize's store was
    // refused; nothing afterwards, or when none was.
    static std::optional<std::pair<int, std::string>> takeUiScaleRefusal();

    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The game being played is saved as the turn checkpoint saves it.
    void applicationWillTerminate() override;
    bool applicationMayTerminate() override;

    // The design size for a frame (pixels) and a stored scale (-1: none), in
    // single precision.
    static DesignChoice chooseDesignResolution(float frameWidth, float frameHeight, int storedScale);

    // Chooses the design resolution for the view's frame and the stored
    // interface scale, writes the scale options and sets the design size
    // (the height kept, the width following the window's shape). Run at
    // launch.
    static void applyDesignResolution(sg::SGGLViewProtocol& view);
    // The same for a window that changed its size later: the scale in force
    // follows the window, while the stored scale stays as the launch or the
    // options screen left it (a window shrunk for a moment must not lower
    // it for good).
    static void applyResizedDesignResolution(sg::SGGLViewProtocol& view);
    // Registers every screen's maker and opener, through which the screens
    // of the subsystems open each other; run once at launch, before the
    // first scene.
    static void registerScreenMakers();
    // Starts decoding the main menu's own pictures on worker threads, so
    // that they are ready, or nearly, when the launch adds them. Needs no
    // window: the program calls it before it opens one. With
    // SG_SERIAL_START_SHEETS set (the start-up benchmark's comparison) it
    // starts nothing and the launch decodes them itself.
    static void preloadStartSheets();
    // The start's sprite frames as the first frame has them: the main menu's
    // own, their rectangles alone uploaded to their sheets' textures, and
    // the start's sheets put off until after that frame (or the first look-up
    // they answer), when their pages follow whole into the same textures.
    static void addFirstFrameSheets();
};
