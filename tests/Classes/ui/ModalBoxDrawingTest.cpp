// A confirmation box drawn as a player sees it: the screen behind it dimmed,
// and the title, body and buttons of the box visible on top of everything.
// The screen is drawn into an offscreen picture of the window's design size,
// so that one point is one pixel.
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
            GTEST_SKIP() << "no offscreen framebuffer on this GL driver";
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

    static constexpr int kBehind[3] = {200, 150, 60};
    RecordingScreen* screen = nullptr;
    std::unique_ptr<OffscreenPicture> picture;
};

TEST_F(ModalBoxDrawingTest, TheScreenBehindIsDimmedAndTheBoxTextAndButtonsShowOnTop)
{
    struct Case {
        const char* title;
        const char* body;
        const char* note;
        std::vector<const char*> buttons;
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
        screen->showModalBox(7, c.buttons[0], c.buttons[1], c.buttons[2], c.title, c.body, c.note, screen);
        frame();

        // Far from the box the screen still shows, darker.
        picture->draw(scene);
        const sgtest::Pixel corner = sgtest::readPixel(20, 20);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_GT(corner[channel], 0) << "channel " << channel;
            EXPECT_LT(corner[channel], kBehind[channel] / 2) << "channel " << channel;
        }

        // Every label of the text column and every button can be seen.
        KVELinearLayer* column = nullptr;
        sg::SGMenu* row = nullptr;
        sg::SGArray* children = screen->modal()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            column = column != nullptr ? column : dynamic_cast<KVELinearLayer*>(child);
            auto* menu = dynamic_cast<sg::SGMenu*>(child);
            if (menu != nullptr && menu->getZOrder() == 0) {
                row = menu;
            }
        }
        ASSERT_NE(column, nullptr);
        const unsigned labels = column->getNodes()->count();
        EXPECT_EQ(labels, c.note[0] != 0 ? 3u : 2u);
        for (unsigned int i = 0; i < labels; ++i) {
            SCOPED_TRACE(i == 0 ? "title" : i == 1 ? "body" : "note");
            EXPECT_GT(visiblePixels(static_cast<sg::SGNode*>(column->getNodes()->objectAtIndex(i))), 20);
        }
        ASSERT_NE(row, nullptr);
        ASSERT_GT(row->getChildrenCount(), 0u);
        for (unsigned int i = 0; i < row->getChildrenCount(); ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            EXPECT_GT(visiblePixels(static_cast<sg::SGNode*>(row->getChildren()->objectAtIndex(i))), 50);
        }
        screen->dismissModalBox();
    }
}

TEST_F(ModalBoxDrawingTest, AMenuBoxRaisedAtZOrder1001StillDimsTheWholeScreen)
{
    KVELinearLayer* content = KVELinearLayer::create();
    content->addNode(screen->createLabel("Quadrant", 400, -1, KVLayer::kBodyFont));
    screen->buildMenuBox(8, "btn_yes", "btn_no", "", content, screen, 1001);
    frame();
    picture->draw(scene);
    for (const SGPoint point : {SGPoint(20, 20), SGPoint(20, kHeight - 20), SGPoint(kWidth - 20, 60)}) {
        const sgtest::Pixel pixel = sgtest::readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
        EXPECT_LT(pixel[0], kBehind[0] / 2) << point.x << "," << point.y;
        EXPECT_GT(pixel[0], 0) << point.x << "," << point.y;
    }
}

}  // namespace
