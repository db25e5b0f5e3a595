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

// The script is taken from the source tree, one level above the folder sourceDir names, so the
// tests run the working copy.
const fs::path kPressesCheck = fs::path(sgtest::sourceDir()) / ".." / "tools" / "check-presses";

// Starts at -1, which no case expects, so a script that never ran cannot pass for one that found
// nothing.
struct PressesRun {
    int status = -1;
    std::string output;
};

// Runs the check on a tree and collects what it prints on both streams.
PressesRun runPressesCheck(const fs::path& root)
{
    // Both paths are quoted for the shell so that spaces do not split them, and the error stream
    // is joined to the output, because refusals and findings are looked for in one string.
    const std::string command = "python3 '" + kPressesCheck.string() + "' '" + root.string() + "' 2>&1";
    PressesRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    // Collects the output until the script closes its end. A message longer than the buffer is
    // read in several turns and put together again in run.output.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int raw = pclose(pipe);
    // Only a normal exit has a code to read. After a signal the low bits of the wait status hold
    // the signal's number, and -1 is reported instead.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The game and the engine register a button's action, a box's cancel and a
// slider's, and define the map's menu; a rule of the ship's orders shares the
// Back button's name. Each case's test source is written below tests/.
const std::map<std::string, std::string> kPressesSources = {
    {"Classes/map/KVMapMenu.h",
     "class KVMapMenu : public KVLayer {\npublic:\n    void onBack(sg::SGObject* sender);\n"
     "    void onClose(sg::SGObject* sender = nullptr);\n};\n"},
    {"Classes/map/KVMapMenu.cpp",
     "void KVMapMenu::init() {\n  addItem(\"btn_back\", this, menu_selector(KVMapMenu::onBack));\n"
     "  addItem(\"btn_close\", this, menu_selector(KVMapMenu::onClose));\n"
     "  // menu_selector(KVMapMenu::onlyInAComment)\n}\n"},
    {"Classes/rules/KVMoveOrders.h",
     "class KVMoveOrders {\npublic:\n    int onBack(int moveCost);\n    int onBack(int moveCost, int crew);\n"
     "    void onBack(const MapAction& action);\n};\n"},
    {"Classes/ui/KVLayer.cpp", "auto cancel = menu_selector( KVLayer :: onModalCancel );\n"},
    {"engine/extensions/SGSlider.cpp",
     "addTarget(this, sgcontrol_selector(sg::extension::SGSlider::onSliderChanged), kValueChanged);\n"},
};

// One test source with the verdict it must get. The members are filled in order from braces, so a
// new member without a default belongs before path, and every case has to be given a value for it.
struct PressesCase {
    const char* name;
    std::string test;  // tests/map/KVMapMenuTest.cpp
    std::string todo;  // tools/check-presses.todo, none when empty
    // 0 when nothing is found, 1 for a forbidden call or a list that is out of date or empty, 2
    // for a list line that cannot be read.
    int status;
    // Pieces such as "6 call(s)" pin the total as well, so a finding too many or too few is
    // noticed in the cases that give one.
    std::vector<std::string> reported;  // each must appear in the output
    // Matters to the verdict: the same item->activate() that fails here passes in
    // tests/engine/menus/SGMenuItemTest.cpp. It stands last and has a default, so only the cases
    // about another place name it.
    std::string path = "tests/map/KVMapMenuTest.cpp";  // where the test source stands
};

// Handler names come from two places. onBack, onClose and onSliderChanged are registered through
// selectors in kPressesSources, while onModalButton1, modalBoxClosed or tableCellTouched appear
// nowhere in it and must be known to the script itself. onForward and onlyInAComment are
// registered by no code, so calling them passes.
TEST(CheckPressesTest, FailsEveryWayOfMakingAControlActWithoutATouchAndPassesTheRest)
{
    // The arguments decide too. menu->onClose() is reported because its declaration gives the
    // sender a default, while menu->onBack() passes because onBack has none.
    // orders.onBack(kMoveCost) passes, as KVMoveOrders has an onBack that takes an int, but
    // onClose(kNoSender) is reported, onClose being declared for the menu alone. One line can hold
    // two findings: (item->getTarget()->*item->getSelector())(item) counts once for reading the
    // selector and once for the ->* call, which is how seven lines of source reach "6 call(s)".
    const std::vector<PressesCase> cases = {
        {"presses, matches and the guard given the control",
         "EXPECT_TRUE(sgtest::pressCaption(menu, \"Back\"));\n"
         "EXPECT_TRUE(pressMatching(menu, \"cancel\", itemWithIcon(\"btn_continue_normal.png\")));\n"
         "EXPECT_TRUE(sgtest::callBehindUnpressable(findNode(menu, itemWithIcon(\"btn_back_normal.png\")), \"Back\"));\n"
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
        {"a name registered by no one, or a registered name given fewer arguments than it takes",
         "menu->onForward(nullptr);\nmenu->onBack();\nmenu->onlyInAComment(nullptr);\n", "", 0, {}},
        {"a rule's method that shares an action's name, given what no sender is",
         "orders.onBack(kMoveCost);\norders.onBack(12);\norders.onBack(\"far\");\norders.onBack(kMoveCost, crew);\n"
         "slider->onSliderChanged(slider);\nhandlers.onBack(MapAction{c.served});\nhandlers.onBack({4, 0});\n",
         "", 0, {}},
        {"a sender written 0, a constant, {} or left to its default",
         "menu->onClose(0);\nmenu->onClose(kNoSender);\nmenu->onClose({});\nmenu->onClose();\n"
         "menu->onBack(0);\nmenu->onBack({});\n",
         "", 1,
         {"KVMapMenuTest.cpp:1: calls the handler onClose", "KVMapMenuTest.cpp:2: calls the handler onClose",
          "KVMapMenuTest.cpp:3: calls the handler onClose", "KVMapMenuTest.cpp:4: calls the handler onClose",
          "KVMapMenuTest.cpp:5: calls the handler onBack", "KVMapMenuTest.cpp:6: calls the handler onBack",
          "6 call(s)"}},
        {"a handler called in a lambda beside the guard or given to it",
         "EXPECT_TRUE(sgtest::callBehindUnpressable(button, \"Back\", [&] { menu->onBack(nullptr); }));\n"
         "EXPECT_TRUE(callBehindUnpressable(\n    button, \"OK\",\n    [&]() {\n"
         "        box->onModalButton1(nullptr);\n        f(g(1), [] { h(); });\n        screen->modalBoxClosed(4, 1);\n"
         "    }));\n",
         "", 1,
         {"KVMapMenuTest.cpp:1: calls the handler onBack", "KVMapMenuTest.cpp:5: calls the handler onModalButton1",
          "KVMapMenuTest.cpp:7: calls the handler modalBoxClosed", "3 call(s)"}},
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
        {"a table's cell, and a screen cast to the delegate the kit calls its answers through",
         "\n\ntable->getDelegate()->tableCellTouched(table, cell, at);\n"
         "static_cast<KVEGridViewDelegate*>(screen)->gridItemTouched(grid, nullptr, 0);\n"
         "dynamic_cast<sg::extension::SGTableViewDelegate*>(list)->tableCellRightClicked(table, cell, at);\n"
         "static_cast<KVEGridViewDelegate&>(*screen).gridItemRightClicked(grid, nullptr, 2);\n",
         "", 1,
         {"KVMapMenuTest.cpp:3: calls the handler tableCellTouched",
          "KVMapMenuTest.cpp:4: calls the handler gridItemTouched",
          "KVMapMenuTest.cpp:5: calls the handler tableCellRightClicked",
          "KVMapMenuTest.cpp:6: calls the handler gridItemRightClicked"}},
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
        {"a menu item or a control made to act without a touch",
         "item->activate();\nbutton . activate( );\nslider->sendActionsForControlEvents(kValueChanged);\n", "", 1,
         {"KVMapMenuTest.cpp:1: makes the control act past the drawn check with activate",
          "KVMapMenuTest.cpp:2: makes the control act past the drawn check with activate",
          "KVMapMenuTest.cpp:3: makes the control act past the drawn check with sendActionsForControlEvents"}},
        {"a member pointer read from an item, or one of an action's type",
         "(item->getTarget()->*item->getSelector())(item);\nsg::SEL_MenuHandler open = nullptr;\n"
         "(menu->*open)(button);\nstd::invoke(open, menu, button);\nauto back = menu_selector(KVMapMenu::onBack);\n"
         "(*menu.*back)(nullptr);\nconst auto fn = std::mem_fn(back);\n",
         "", 1,
         {"KVMapMenuTest.cpp:1: reads an item's action to make it act with getSelector",
          "KVMapMenuTest.cpp:1: makes a control act through a member pointer with ->*",
          "KVMapMenuTest.cpp:3: makes a control act through a member pointer with ->*",
          "KVMapMenuTest.cpp:4: makes a control act through a member pointer with std::invoke",
          "KVMapMenuTest.cpp:6: makes a control act through a member pointer with .*",
          "KVMapMenuTest.cpp:7: makes a control act through a member pointer with std::mem_fn", "6 call(s)"}},
        {"member pointers that are no action, and a screen's own getSelector",
         "int Model::*field = &Model::count;\nEXPECT_EQ(model.*field, 3);\n(row->*c.setter)(4);\n"
         "std::invoke(&Row::name, row);\nEXPECT_EQ(combat->getSelector(5)->getOpacity(), 255);\n",
         "", 0, {}},
        {"a rule's activate that takes what no item's does",
         "talent->activate(kBoardingTalent);\ncard.activate(2, crew);\n", "", 0, {}},
        {"the engine's own tests of acting",
         "item->activate();\ncontrol->sendActionsForControlEvents(kValueChanged);\n"
         "(item->getTarget()->*item->getSelector())(item);\n",
         "", 0, {}, "tests/engine/menus/SGMenuItemTest.cpp"},
        {"the guard's own firing of the control",
         "(item->getTarget()->*item->getSelector())(item);\n", "", 0, {}, "tests/support/SGGuardCall.cpp"},
        {"a handler called through a macro of the test's own",
         "#define PRESS(screen) screen->onBack(nullptr)\n#define ANSWER(box, n) box->onModalButton##n(nullptr)\n"
         "#define CALL(obj, h) obj->h(obj)\n#define BACK menu->onBack\nPRESS(menu);\nANSWER(box, 1);\n"
         "CALL(menu, onBack);\nBACK(nullptr);\n#define HOLDS(x) EXPECT_TRUE(x)\nHOLDS(pressCaption(menu, \"Back\"));\n",
         "", 1,
         {"KVMapMenuTest.cpp:5: calls, through a macro, the handler onBack",
          "KVMapMenuTest.cpp:6: calls, through a macro, the handler onModalButton1",
          "KVMapMenuTest.cpp:7: calls, through a macro, the handler onBack",
          "KVMapMenuTest.cpp:8: calls, through a macro, the handler onBack", "4 call(s)"}},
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
        {"a handler called qualified by a base in the test's own class of a screen",
         "class Answering : public KVMapMenu {\n    void answer() { KVLayer::onModalButton1(nullptr); }\n"
         "    void back() { KVMapMenu::onBack(this); }\n    void later();\n};\n"
         "void Answering::later() { auto go = [this] { KVLayer::onModalCancel(nullptr); }; }\n",
         "", 1,
         {"KVMapMenuTest.cpp:2: calls the handler qualified by a base in a class of the test's own onModalButton1",
          "KVMapMenuTest.cpp:3: calls the handler qualified by a base in a class of the test's own onBack",
          "KVMapMenuTest.cpp:6: calls the handler qualified by a base in a class of the test's own onModalCancel",
          "3 call(s)"}},
        {"bare names in a fixture and free functions, declarations and overrides handing on to their base's own",
         "struct Fixture : public ::testing::Test {\n    void helper() { onBack(nullptr); }\n};\n"
         "void helper() { onBack(nullptr); }\nenum class Kind : int { kA };\n"
         "class Own : public KVMapMenu {\n    void onBack(sg::SGObject* sender) override {}\n"
         "    bool tableCellTouched(int) const;\n    SGNode* onBack(SGObject* s);\n"
         "    void f() { onBack(kMoveCost); }\n"
         "    void modalBoxClosed(int tag, int answer) override { KVMapMenu::modalBoxClosed(tag, answer); }\n};\n"
         "void Own::onBack(SGObject* s) { if (s != nullptr) { KVMapMenu::onBack(s); } }\n"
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
        // The running number gives each case a folder name of its own, so no file of one case can
        // change the verdict on the next.
        const fs::path root = sgtooltest::scratchFolder("presses_" + std::to_string(index++));
        // A fresh copy for each case; what a case adds must not reach the shared sources.
        std::map<std::string, std::string> files = kPressesSources;
        files[c.path] = c.test;
        // Without this test an empty string would become an empty list file, and the cases meant
        // to run without a list would have one.
        if (!c.todo.empty()) {
            files["tools/check-presses.todo"] = c.todo;
        }
        for (const auto& [path, text] : files) {
            // The paths are several folders deep, and opening a file for writing creates no
            // folders.
            fs::create_directories((root / path).parent_path());
            sgtooltest::writeFile(root / path, text);
        }
        const PressesRun run = runPressesCheck(root);
        // EXPECT and not ASSERT, so that the missing messages are listed too and the remaining
        // cases still run; the output is printed to show what the script said.
        EXPECT_EQ(run.status, c.status) << run.output;
        if (c.status == 0) {
            EXPECT_EQ(run.output, "");
        }
        // Looks for each piece by itself, wherever it stands, so the order of the findings is
        // free. A piece ending in \n, like the first one of the box's answers, also pins the end
        // of the message.
        for (const std::string& text : c.reported) {
            EXPECT_NE(run.output.find(text), std::string::npos) << "missing '" << text << "' in:\n" << run.output;
        }
    }
}

}  // namespace
