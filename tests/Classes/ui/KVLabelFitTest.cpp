// Long names kept inside their room: drawn smaller within a floor, then on
// two lines, and given their full size back when a reused row shows a short
// one. Measured in the game's own title font.
#include <gtest/gtest.h>

#include <string>

#include "labels/SGLabelBMFont.h"
#include "support/SGScreenHarness.h"
#include "ui/KVLabelFit.h"

namespace {

constexpr const char* kFont = "fonts/font_kv2_modal_title.fnt";

class KVLabelFitTest : public sgtest::ScreenTest {
protected:
    sg::SGLabelBMFont* label(const std::string& text)
    {
        sg::SGLabelBMFont* made = sg::SGLabelBMFont::create(text.c_str(), kFont);
        if (made != nullptr) {
            scene->addChild(made);
        }
        return made;
    }
    // The width and height of a text on one line at full size.
    sg::SGSize oneLine(const std::string& text)
    {
        sg::SGLabelBMFont* probe = label(text);
        return probe != nullptr ? probe->getContentSize() : sg::SGSize();
    }
};

TEST_F(KVLabelFitTest, NamesShrinkWithinTheFloorThenTakeTwoLines)
{
    if (label("A") == nullptr) {
        GTEST_SKIP() << "bitmap fonts not generated in this build";
    }
    const float smallest = 0.8f;
    const std::string shortName = "Orrin Conclave";
    const std::string room = "Drennvale Dominion";
    const float width = oneLine(room).width * 0.9f;  // a little short of this name
    const float lineHeight = oneLine(room).height;
    const struct {
        std::string text;
        int lines;
        bool atFloorOrAbove;  // false: below the floor, on one line
    } cases[] = {
        {shortName, 1, true},
        {room, 1, true},  // about nine tenths of its size
        {"Vantor Mercantile League of Free Traders", 2, true},
        {"Vantormercantileleagueoffreetraders", 1, false},  // no place to break
        {"Vantor Mercantile League of the Free Traders of the Outer Rim Worlds", 1, false},  // three lines
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        sg::SGLabelBMFont* name = label(c.text);
        fitLabelToTwoLines(name, width, smallest);
        const sg::SGSize size = name->getContentSize();
        EXPECT_LE(size.width * name->getScaleX(), width + 0.5f) << "inside its room";
        EXPECT_NEAR(size.height / lineHeight, static_cast<float>(c.lines), 0.1f);
        EXPECT_EQ(name->getScaleX() >= smallest - 0.001f, c.atFloorOrAbove) << name->getScaleX();
        EXPECT_FLOAT_EQ(name->getScaleX(), name->getScaleY());
        if (c.text == shortName) {
            EXPECT_FLOAT_EQ(name->getScaleX(), 1.0f);
        }
        if (c.lines == 2) {
            EXPECT_FLOAT_EQ(name->getScaleX(), smallest) << "wrapped at the floor, not smaller";
        }

        // The same label reused for a short name is whole again.
        name->setString(shortName.c_str());
        fitLabelToTwoLines(name, width, smallest);
        EXPECT_FLOAT_EQ(name->getScaleX(), 1.0f);
        EXPECT_NEAR(name->getContentSize().height, lineHeight, 0.5f);
        EXPECT_FLOAT_EQ(name->getWidth(), 0.0f);
    }
}

}  // namespace
