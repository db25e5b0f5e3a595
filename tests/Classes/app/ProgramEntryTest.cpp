#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/KVProgramEntry.h"

namespace {

std::vector<std::string> argv(std::initializer_list<const char*> rest)
{
    std::vector<std::string> args{"/opt/game/velmorrans"};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

TEST(WindowChoice, WindowSizeTableAndItsOutsideRows)
{
    struct Case {
        int option;
        float width;
        float height;
    };
    const Case cases[] = {{0, 1920, 1080}, {1, 1600, 900},  {2, 1440, 900},   {3, 1280, 720},   {4, 1600, 1200},
                          {5, 1920, 1200}, {6, 3840, 2160}, {7, 2000, 1125},  {8, 2208, 1242},  {9, 1900, 1050},
                          {10, 2560, 1440}, {11, 2560, 1080}, {12, 1600, 900}, {99, 1600, 900}, {-1, 1600, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        float w = 0;
        float h = 0;
        windowSizeForOption(c.option, &w, &h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(WindowChoice, CommandLineStoredOptionsAndScreenClamp)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool storedFullscreen;
        int storedSize;
        int screenW;
        int screenH;
        bool fullscreen;
        float width;
        float height;
    };
    const Case cases[] = {
        {"empty line, stored full screen", argv({}), true, 6, 1920, 1080, true, 1920, 1080},
        {"empty line, stored window, default row", argv({}), false, 6, 1920, 1080, false, 1910, 972},
        {"768 high screen: the single-precision product", argv({}), false, 6, 1366, 768, false, 1356, 768.0f * 0.9f},
        {"fullscreen word beats the option", argv({"fullscreen"}), false, 3, 1920, 1080, true, 1920, 1080},
        {"capital F is not the word", argv({"Fullscreen"}), true, 3, 1920, 1080, false, 1280, 720},
        {"1280 is not above 1280", argv({"winwidth", "1280", "winheight", "720"}), false, 1, 1920, 1080, false, 1600,
         900},
        {"1281 wide window", argv({"winwidth", "1281", "winheight", "720"}), false, 1, 1920, 1080, false, 1281, 720},
        {"commanded size clamped, not reduced", argv({"winwidth", "3000", "winheight", "2000"}), false, 1, 1920, 1080,
         false, 1920, 1080},
        {"any other line gives a window", argv({"winwidth", "1600", "winheight", "900"}), true, 6, 1920, 1080, false,
         1600, 900},
        {"winwidth last is ignored", argv({"winheight", "900", "winwidth"}), false, 3, 1920, 1080, false, 1280, 720},
        {"later occurrence wins", argv({"winwidth", "1500", "winheight", "800", "winwidth", "1700"}), false, 3, 1920,
         1080, false, 1700, 800},
        {"non-number gives the table", argv({"winwidth", "wide", "winheight", "900"}), false, 2, 1920, 1080, false,
         1440, 900},
        {"size equal to the screen stays", argv({}), false, 0, 1920, 1080, false, 1920, 1080},
        {"row outside the table", argv({}), false, 12, 1920, 1080, false, 1600, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowChoice choice =
            chooseWindow(commandTextOf(c.args), c.args, c.storedFullscreen, c.storedSize, c.screenW, c.screenH);
        EXPECT_EQ(choice.fullscreen, c.fullscreen);
        EXPECT_EQ(choice.width, c.width);
        EXPECT_EQ(choice.height, c.height);
    }
}

TEST(DesignResolution, FramesAndStoredScales)
{
    using Writes = std::vector<std::pair<std::string, int>>;
    struct Case {
        float fw;
        float fh;
        int stored;
        int dw;
        int dh;
        Writes writes;
    };
    // Only the scale in force is written: the scale the player asked for
    // ("option_uiscale") stays as the options screen stored it, so a small
    // window lowers this run's scale and no later one's.
    const char* launch = AppDelegate::kUiScaleAtLaunchKey;
    const Case cases[] = {
        {1920, 1080, -1, 1920, 1080, {{launch, 100}}},
        {1680, 1050, -1, 1680, 1050, {{launch, 100}}},
        {2560, 1440, -1, 1920, 1080, {{launch, 133}}},
        {3840, 2160, -1, 1920, 1080, {{launch, 200}}},
        {2560, 1080, -1, 2560, 1080, {{launch, 100}}},
        {1920, 1080, 80, 2400, 1350, {{launch, 80}}},
        {1920, 1080, 90, 2133, 1200, {{launch, 90}}},
        {1920, 1080, 120, 2092, 1177, {{launch, 91}}},
        {1910, 972, -1, 1925, 980, {{launch, 99}}},
        {1600, 900, -1, 1742, 980, {{launch, 91}}},
        {1366, 768, -1, 1751, 984, {{launch, 78}}},
        {1280, 720, -1, 1742, 980, {{launch, 73}}},
        {1280, 720, 100, 1742, 980, {{launch, 73}}},
        {1280, 720, 90, 1742, 980, {{launch, 73}}},
        {1280, 1024, -1, 1920, 1536, {{launch, 66}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fw << " x " << c.fh << " stored " << c.stored);
        const DesignChoice choice = AppDelegate::chooseDesignResolution(c.fw, c.fh, c.stored);
        EXPECT_EQ(choice.designWidth, c.dw);
        EXPECT_EQ(choice.designHeight, c.dh);
        Writes writes;
        for (const auto& [key, value] : choice.writes) {
            writes.emplace_back(key, value);
        }
        EXPECT_EQ(writes, c.writes);
    }
}

}  // namespace
