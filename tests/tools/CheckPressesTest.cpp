#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "ToolsTestSupport.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPressesCheck = fs::path(sgtest::sourceDir()) / ".." / "tools" / "check-presses";

struct PressesRun {
    int status = -1;
    std::string output;
};

// Runs the check on a tree and collects what it prints on both streams.
PressesRun runPressesCheck(const fs::path& root)
{
    const std::string command = "python3 '" + kPressesCheck.string() + "' '" + root.string() + "' 2>&1";
    PressesRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The game and the engine register a button's action, a box's cancel and a
// slider's, and define the map's menu; each case's test source is written
// below tests/.
const std::map<std::string, std::string> kPressesSources = {
    {"Classes/map/KVMapMenu.h",
     "class KVMapMenu : public KVLayer {\npublic:\n    void onBack(sg::SGObject* sender);\n};\n"},
    {"Classes/map/KVMapMenu.cpp",
     "void KVMapMenu::init() {\n  addItem(\"btn_back\", this, menu_selector(KVMapMenu::onBack));\n"
     "  // menu_selector(KVMapMenu::onlyInAComment)\n}\n"},
    {"Classes/ui/KVLayer.cpp", "auto cancel = menu_selector( KVLayer :: onModalCancel );\n"},
    {"engine/extensions/SGSlider.cpp",
     "addTarget(this, sgcontrol_selector(sg::extension::SGSlider::onSliderChanged), kValueChanged);\n"},
};

struct PressesCase {
    const char* name;
    std::string test;  // tests/map/KVMapMenuTest.cpp
    std::string todo;  // tools/check-presses.todo, none when empty
    int status;
    std::vector<std::string> reported;  // each must appear in the output
    std::string path = "tests/map/KVMapMenuTest.cpp";  // where the test source stands
};

TEST(CheckPressesTest, FailsEveryCallOfAControlsHandlerOutsideAGuardAndPassesTheRest)
{
        const std::vector<PressesCase> cases = {
        {"presses and matches",
         "EXPECT_TRUE(sgtest::pressCaption(menu, \"Back\"));\n"
         "EXPECT_TRUE(pressMatching(menu, \"cancel\", itemWithAction(menu_selector(KVLayer::onModalCancel))));\n"
         "auto action = sgcontrol_selector(SGSlider::onSliderChanged);\n",
         "", 0, {}},
        {"declarations and a base class's handler in a delegate",
         "struct Delegate : SGTableViewDelegate {\n"
         "    void tableCellTouched(SGTableView* t, SGTableViewCell* c, const SGPoint& at) override\n"
         "    { SGTableViewDelegate::tableCellTouched(t, c, at); }\n"
         "    void modalBoxClosed(int, int) override {}\n};\n",
         "", 0, {}},
        {"comments and strings", "// menu->onBack(nullptr);\n/* box->onModalButton1(nullptr); */\n"
         "const char* t = \"menu->onBack(nullptr)\";\nauto r = R\"x(box->modalBoxClosed(1, 2))x\";\n",
         "", 0, {}},
        {"a name registered by no one, or a registered name called without a sender",
         "menu->onForward(nullptr);\nmenu->onBack();\nmenu->onlyInAComment(nullptr);\n", "", 0, {}},
        {"a rule's method that shares an action's name, given what no sender is",
         "orders.onBack(kMoveCost);\norders.onBack(12);\norders.onBack(\"far\");\norders.onBack(kMoveCost, crew);\n"
         "slider->onSliderChanged(slider);\nhandlers.onBack(MapAction{c.served});\nhandlers.onBack({4, 0});\n",
         "", 0, {}},
        {"inside the guard's lambda",
         "EXPECT_TRUE(sgtest::callBehindUnpressable(button, \"Back\", [&] { menu->onBack(nullptr); }));\n"
         "EXPECT_TRUE(callBehindUnpressableCaption(\n    menu, \"OK\",\n    [&]() {\n"
         "        box->onModalButton1(nullptr);\n        f(g(1), [] { h(); });\n        screen->modalBoxClosed(4, 1);\n"
         "    }));\n",
         "", 0, {}},
        {"a box's answers",
         "box->onModalButton1(nullptr);\nbox.onModalButton2(box);\nbox->onModalCancel(nullptr);\n"
         "screen->modalBoxClosed(7, 1);\nmenu->menuBoxButtonPressed(2);\n",
         "", 1,
         {"tests/map/KVMapMenuTest.cpp:1: calls the handler onModalButton1\n",
          "KVMapMenuTest.cpp:2: calls the handler onModalButton2",
          "KVMapMenuTest.cpp:3: calls the handler onModalCancel",
          "KVMapMenuTest.cpp:4: calls the handler modalBoxClosed",
          "KVMapMenuTest.cpp:5: calls the handler menuBoxButtonPressed",
          "5 call(s)", "press the control where it is drawn", "callBehindUnpressable("}},
        {"a table's cell", "\n\ntable->getDelegate()->tableCellTouched(table, cell, at);\n", "", 1,
         {"KVMapMenuTest.cpp:3: calls the handler tableCellTouched"}},
        {"a registered action, a qualified one and a control's",
         "menu->onBack(nullptr);\nmenu . onBack(menu);\nmenu->KVMapMenu::onBack(item);\n"
         "slider->onSliderChanged(slider, kValueChanged);\n",
         "", 1,
         {"KVMapMenuTest.cpp:1: calls the handler onBack", "KVMapMenuTest.cpp:2: calls the handler onBack",
          "KVMapMenuTest.cpp:3: calls the handler onBack",
          "KVMapMenuTest.cpp:4: calls the handler onSliderChanged"}},
        {"an action's address, to call it through the pointer",
         "void (KVMapMenu::*open)(SGObject*) = &KVMapMenu::onBack;\n(menu->*open)(nullptr);\n", "", 1,
         {"KVMapMenuTest.cpp:1: takes the address of the handler onBack"}},
        {"beside the guard, not in its lambda",
         "EXPECT_TRUE(callBehindUnpressable(button, \"Back\", [&] {}));\nmenu->onBack(nullptr);\n", "", 1,
         {"KVMapMenuTest.cpp:2: calls the handler onBack"}},
        {"a menu item or a control made to act without a touch",
         "item->activate();\nbutton . activate( );\nslider->sendActionsForControlEvents(kValueChanged);\n", "", 1,
         {"KVMapMenuTest.cpp:1: makes the control act past the drawn check with activate",
          "KVMapMenuTest.cpp:2: makes the control act past the drawn check with activate",
          "KVMapMenuTest.cpp:3: makes the control act past the drawn check with sendActionsForControlEvents"}},
        {"a rule's activate that takes what no item's does",
         "talent->activate(kBoardingTalent);\ncard.activate(2, crew);\n", "", 0, {}},
        {"the engine's own tests of acting",
         "item->activate();\ncontrol->sendActionsForControlEvents(kValueChanged);\n", "", 0, {},
         "tests/engine/menus/SGMenuItemTest.cpp"},
        {"a handler called by its bare name in the test's own class of a screen",
         "class NamedList : public KVMapMenu {\n    void choose() { onBack(nullptr); }\n"
         "    void later();\n};\nvoid NamedList::later()\n{\n    auto go = [this] { onBack(this); };\n"
         "    modalBoxClosed(4, 1);\n}\nclass Deeper : public NamedList {\n    void g() { onBack(nullptr); }\n};\n",
         "", 1,
         {"KVMapMenuTest.cpp:2: calls the handler by its bare name in a class of the test's own onBack",
          "KVMapMenuTest.cpp:7: calls the handler by its bare name in a class of the test's own onBack",
          "KVMapMenuTest.cpp:8: calls the handler by its bare name in a class of the test's own modalBoxClosed",
          "KVMapMenuTest.cpp:11: calls the handler by its bare name in a class of the test's own onBack",
          "4 call(s)"}},
        {"bare names in a fixture and free functions, declarations and a base's handler in the own class",
         "struct Fixture : public ::testing::Test {\n    void helper() { onBack(nullptr); }\n};\n"
         "void helper() { onBack(nullptr); }\nenum class Kind : int { kA };\n"
         "class Own : public KVMapMenu {\n    void onBack(sg::SGObject* sender) override {}\n"
         "    bool tableCellTouched(int) const;\n    SGNode* onBack(SGObject* s);\n"
         "    void f() { KVMapMenu::onBack(nullptr); onBack(kMoveCost); }\n};\n"
         "void Own::onBack(SGObject* s) { KVMapMenu::onBack(s); }\n"
         "void later() { if (Own::make(this) != nullptr) { onBack(nullptr); } }\n",
         "", 0, {}},
        {"a listed call passes, the others of the file still fail",
         "menu->onBack(nullptr);\nmenu->onBack(menu);\nbox->onModalButton1(nullptr);\n",
         "# still to convert\ntests/map/KVMapMenuTest.cpp:onBack\n", 1,
         {"KVMapMenuTest.cpp:3: calls the handler onModalButton1", "1 call(s)"}},
        {"a listed call that is gone fails", "EXPECT_TRUE(pressCaption(menu, \"Back\"));\n",
         "tests/map/KVMapMenuTest.cpp:onBack\n", 1,
         {"check-presses.todo:1:", "no longer calls onBack", "remove the line"}},
        {"an empty list fails", "", "# all converted\n", 1, {"the list is empty: remove it"}},
        {"an unreadable line is refused", "", "tests/map/KVMapMenuTest.cpp\n", 2,
         {"check-presses.todo:1: a line reads"}},
    };
    int index = 0;
    for (const PressesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = sgtooltest::scratchFolder("presses_" + std::to_string(index++));
        std::map<std::string, std::string> files = kPressesSources;
        files[c.path] = c.test;
        if (!c.todo.empty()) {
            files["tools/check-presses.todo"] = c.todo;
        }
        for (const auto& [path, text] : files) {
            fs::create_directories((root / path).parent_path());
            sgtooltest::writeFile(root / path, text);
        }
        const PressesRun run = runPressesCheck(root);
        EXPECT_EQ(run.status, c.status) << run.output;
        if (c.status == 0) {
            EXPECT_EQ(run.output, "");
        }
        for (const std::string& text : c.reported) {
            EXPECT_NE(run.output.find(text), std::string::npos) << "missing '" << text << "' in:\n" << run.output;
        }
    }
}

}  // namespace
