// The boxes drawn as a player sees them. A confirmation box leaves the
// screen behind it as it is (its window-wide catcher is clear) and veils
// its own area with the faint catcher drawn over the box; a menu box veils
// the whole window. Through the veils the title, body and buttons of the box
// read plainly. The screen is drawn into an offscreen picture of the
// window's design size, so that one point is one pixel.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/SGArray.h"
#include "extensions/SGScale9Sprite.h"
#include "menus/SGMenu.h"
#include "nodes/SGLayerColor.h"
#include "platform/SGGL.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestWants.h"
#include "ui/KVELinearLayer.h"

#include "UiTestScreens.h"

using sg::SGPoint;
using sg::SGSize;
using uitest::RecordingScreen;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A framebuffer of the design size that the scene is drawn into.
class OffscreenPicture {
public:
    OffscreenPicture()
    {
        if (glGenFramebuffers == nullptr || glGenRenderbuffers == nullptr) {
            return;
        }
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
        m_ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~OffscreenPicture()
    {
        if (glBindFramebuffer != nullptr) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (m_colour != 0) {
            glDeleteRenderbuffers(1, &m_colour);
        }
        if (m_framebuffer != 0) {
            glDeleteFramebuffers(1, &m_framebuffer);
        }
    }
    bool ready() const { return m_ready; }

    // The node and everything below it, drawn on black.
    void draw(sg::SGNode* root)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        sg::kmGLPushMatrix();
        root->visit();
        sg::kmGLPopMatrix();
        glFinish();
    }

private:
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
    bool m_ready = false;
};

// The rectangle a node covers on the window, in pixels.
struct Area {
    int x0, y0, x1, y1;
};

Area areaOf(sg::SGNode* node)
{
    const SGSize size = node->getContentSize();
    const SGPoint a = node->convertToWorldSpace(SGPoint(0, 0));
    const SGPoint b = node->convertToWorldSpace(SGPoint(size.width, size.height));
    return {static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
            static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y))};
}

std::vector<sgtest::Pixel> pixelsOf(const Area& area)
{
    std::vector<sgtest::Pixel> pixels;
    for (int y = area.y0; y < area.y1; y += 2) {
        for (int x = area.x0; x < area.x1; x += 2) {
            pixels.push_back(sgtest::readPixel(x, y));
        }
    }
    return pixels;
}

class ModalBoxDrawingTest : public sgtest::ScreenTest {
protected:
    sg::SGSize windowSize() const override { return SGSize(kWidth, kHeight); }

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Nodes draw only for a director with a view: one on the test
        // window, at the design size the screen is laid out for.
        sgtest::attachTestView2D(director);
        director->setWinSize(SGSize(kWidth, kHeight));
        director->setProjection(sg::kSGDirectorProjection2D);
        screen = RecordingScreen::create();
        scene->addChild(screen);
        // A brightly coloured screen under the box.
        const sg::sgColor4B behind = sg::sgc4(static_cast<uint8_t>(kBehind[0]), static_cast<uint8_t>(kBehind[1]),
                                              static_cast<uint8_t>(kBehind[2]), 255);
        auto* backdrop = sg::SGLayerColor::create(behind, kWidth, kHeight);
        ASSERT_NE(backdrop, nullptr);
        screen->addChild(backdrop, 0);
        picture = std::make_unique<OffscreenPicture>();
        if (!picture->ready()) {
            SG_SKIP_FOR_WANT_OF("no offscreen framebuffer on this GL driver");
        }
    }

    void TearDown() override
    {
        picture.reset();
        if (director != nullptr) {
            director->setOpenGLView(nullptr);
        }
        ScreenTest::TearDown();
    }

    // How many sampled pixels of the node's area change when the node is
    // hidden: zero when the node cannot be seen (covered, or drawn in the
    // colour under it).
    int visiblePixels(sg::SGNode* node)
    {
        const Area area = areaOf(node);
        picture->draw(scene);
        const std::vector<sgtest::Pixel> shown = pixelsOf(area);
        node->setVisible(false);
        picture->draw(scene);
        const std::vector<sgtest::Pixel> hidden = pixelsOf(area);
        node->setVisible(true);
        int changed = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            changed += shown[i] != hidden[i] ? 1 : 0;
        }
        return changed;
    }

    // The open box's parts: its text column (or content), button row and
    // the two catchers, told apart by their touch priorities.
    struct BoxParts {
        KVELinearLayer* column = nullptr;
        sg::SGMenu* row = nullptr;
        sg::SGMenu* screenCatcher = nullptr;
        sg::SGMenu* boxCatcher = nullptr;
    };
    BoxParts boxParts()
    {
        BoxParts parts;
        sg::SGArray* children = screen->modal()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            parts.column = parts.column != nullptr ? parts.column : dynamic_cast<KVELinearLayer*>(child);
            auto* menu = dynamic_cast<sg::SGMenu*>(child);
            if (menu == nullptr) {
                continue;
            }
            if (menu->getZOrder() == 0) {
                parts.row = menu;
            } else if (menu->getTouchPriority() == KVLayer::kScreenCatcherPriority) {
                parts.screenCatcher = menu;
            } else if (menu->getTouchPriority() == KVLayer::kBoxPriority) {
                parts.boxCatcher = menu;
            }
        }
        return parts;
    }

    // Every label of the column and every button of the row can be seen.
    void expectTextAndButtonsShow(const BoxParts& parts, unsigned labels)
    {
        ASSERT_NE(parts.column, nullptr);
        EXPECT_EQ(parts.column->getNodes()->count(), labels);
        for (unsigned int i = 0; i < parts.column->getNodes()->count(); ++i) {
            SCOPED_TRACE("label " + std::to_string(i));
            EXPECT_GT(visiblePixels(static_cast<sg::SGNode*>(parts.column->getNodes()->objectAtIndex(i))), 20);
        }
        ASSERT_NE(parts.row, nullptr);
        ASSERT_GT(parts.row->getChildrenCount(), 0u);
        for (unsigned int i = 0; i < parts.row->getChildrenCount(); ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            EXPECT_GT(visiblePixels(static_cast<sg::SGNode*>(parts.row->getChildren()->objectAtIndex(i))), 50);
        }
    }

    // The screen's colour at a point of the window, as drawn now.
    sgtest::Pixel behindAt(int x, int y)
    {
        picture->draw(scene);
        return sgtest::readPixel(x, y);
    }
    static void expectUntouched(const sgtest::Pixel& pixel)
    {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(pixel[channel], kBehind[channel], 2) << "channel " << channel;
        }
    }
    // Darker, but the screen still plainly in sight.
    static void expectVeiled(const sgtest::Pixel& pixel)
    {
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_LT(pixel[channel], kBehind[channel] - 10) << "channel " << channel;
            EXPECT_GT(pixel[channel], kBehind[channel] / 2) << "channel " << channel;
        }
    }

    static constexpr int kBehind[3] = {200, 150, 60};
    RecordingScreen* screen = nullptr;
    std::unique_ptr<OffscreenPicture> picture;
};

TEST_F(ModalBoxDrawingTest, AConfirmationBoxLeavesTheScreenAsItIsAndVeilsOnlyItsOwnArea)
{
    struct Case {
        const char* title;
        const char* body;
        const char* note;
        KVBoxButtons buttons;
    };
    const Case cases[] = {
        {"Delete Captain",
         "Are you sure you want to permanently delete this Captain and its Save Slots? This cannot be undone.", "",
         {"btn_yes", "btn_no", ""}},
        {"Open Wiki?", "This will open the wiki in your system's default web browser. Proceed?",
         "This operation is permanent.", {"btn_yes", "btn_cancel", ""}},
        {"Notice", "Only one button here.", "", {"", "", "btn_cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        screen->showModalBox(7, c.buttons, c.title, c.body, c.note, screen);
        frame();
        const BoxParts parts = boxParts();
        ASSERT_NE(parts.screenCatcher, nullptr);
        ASSERT_NE(parts.boxCatcher, nullptr);

        // Far from the box the screen shows untouched: the window-wide
        // catcher takes the touches there and draws nothing.
        expectUntouched(behindAt(20, 20));
        expectUntouched(behindAt(kWidth - 20, kHeight - 20));
        EXPECT_EQ(visiblePixels(parts.screenCatcher), 0);

        // The box catcher is drawn over the box, its buttons included: the
        // box is darker with it than without it.
        EXPECT_GT(parts.boxCatcher->getZOrder(), parts.row->getZOrder());
        EXPECT_GT(visiblePixels(parts.boxCatcher), 100);

        expectTextAndButtonsShow(parts, c.note[0] != 0 ? 3u : 2u);
        screen->dismissModalBox();
    }
}

TEST_F(ModalBoxDrawingTest, AMenuBoxVeilsTheWholeWindowAndItsButtonsReadThroughTwoVeils)
{
    KVELinearLayer* content = KVELinearLayer::create();
    content->addNode(screen->createLabel("Quadrant", 400, -1, KVLayer::kBodyFont));
    screen->buildMenuBox(8, {"btn_yes", "btn_no", ""}, content, screen, 99);
    frame();
    const BoxParts parts = boxParts();
    ASSERT_NE(parts.screenCatcher, nullptr);
    for (const SGPoint point : {SGPoint(20, 20), SGPoint(20, kHeight - 20), SGPoint(kWidth - 20, 60)}) {
        SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
        expectVeiled(behindAt(static_cast<int>(point.x), static_cast<int>(point.y)));
    }
    expectTextAndButtonsShow(parts, 1u);
}

TEST_F(ModalBoxDrawingTest, AMenuBoxRaisedAtZOrder1001StillVeilsAndCatchesTheWholeWindow)
{
    KVELinearLayer* content = KVELinearLayer::create();
    content->addNode(screen->createLabel("Quadrant", 400, -1, KVLayer::kBodyFont));
    screen->buildMenuBox(8, {"btn_yes", "btn_no", ""}, content, screen, 1001);
    frame();
    // The box stands 128 points up; its window-wide catcher reaches down to
    // the window's foot, so the strip under the raised layer is veiled and
    // its touches caught like the rest of the window.
    EXPECT_EQ(screen->modal()->getPosition().y, 128.0f);
    const BoxParts parts = boxParts();
    ASSERT_NE(parts.screenCatcher, nullptr);
    auto* catcher = static_cast<sg::SGNode*>(parts.screenCatcher->getChildren()->objectAtIndex(0));
    const SGPoint low = catcher->convertToWorldSpace(SGPoint(0, 0));
    const SGPoint high =
        catcher->convertToWorldSpace(SGPoint(catcher->getContentSize().width, catcher->getContentSize().height));
    EXPECT_LE(low.x, 0.0f);
    EXPECT_LE(low.y, 0.0f);
    EXPECT_GE(high.x, static_cast<float>(kWidth));
    EXPECT_GE(high.y, static_cast<float>(kHeight));
    for (const SGPoint point : {SGPoint(20, 20), SGPoint(kWidth - 20, 120), SGPoint(20, 140),
                                SGPoint(20, kHeight - 20), SGPoint(kWidth - 20, 200)}) {
        SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
        expectVeiled(behindAt(static_cast<int>(point.x), static_cast<int>(point.y)));
    }
    expectTextAndButtonsShow(parts, 1u);
}

}  // namespace
