#include "support/SGPressDrawn.h"
#include "support/SGDrawOrder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>
#include <typeinfo>
#include <vector>

#include <png.h>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "director/SGDirector.h"
#include "extensions/SGControl.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGScrollView.h"
#include "extensions/SGTableViewCell.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGTouchDispatcher.h"
#include "input/SGTouchHandler.h"
#include "labels/SGLabelProtocol.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGLayerColor.h"
#include "nodes/SGNode.h"
#include "nodes/SGRGBAProtocol.h"
#include "nodes/SGScene.h"
#include "platform/SGGL.h"
#include "platform/SGGLViewProtocol.h"
#include "render/SGTexture2D.h"
#include "render/kmGLMatrixStack.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestTouchDriver.h"
#include "support/SGTestImages.h"

namespace sgtest {

namespace {

// A channel that moves by more than this between two frames counts as a
// change; fewer changed pixels than kDrawnPixels count as nothing drawn.
constexpr int kChannelSlack = 12;
constexpr int kDrawnPixels = 4;
// The patch around the press point a cover must change to count.
constexpr float kCoverPatch = 4.0f;
// The opacity, as drawn, up to which the pictures over a control together
// are a veil, not a cover: through three eighths of black a button still
// reads plainly.
constexpr int kFaintVeilOpacity = 96;
// Seconds of frames a dragged table is given to coast and settle.
constexpr int kSettleFrames = 40;
constexpr int kMaxScrolls = 80;
constexpr int kWheelUp = 287;
constexpr int kWheelDown = 288;

// Every node below root, shown or not, depth first.
void everyNode(sg::SGNode* node, std::vector<sg::SGNode*>& nodes)
{
    nodes.push_back(node);
    for (sg::SGNode* child : sgtest::childrenInDrawOrder(node)) {
        everyNode(child, nodes);
    }
}

bool isAncestor(sg::SGNode* ancestor, sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

sg::SGNode* runningScene()
{
    return sg::SGDirector::sharedDirector()->getRunningScene();
}

sg::SGRect worldBox(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    const sg::SGPoint corners[] = {node->convertToWorldSpace(sg::SGPoint(0, 0)),
                                   node->convertToWorldSpace(sg::SGPoint(size.width, 0)),
                                   node->convertToWorldSpace(sg::SGPoint(0, size.height)),
                                   node->convertToWorldSpace(sg::SGPoint(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const sg::SGPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return sg::SGRect(minX, minY, maxX - minX, maxY - minY);
}

sg::SGRect intersection(const sg::SGRect& a, const sg::SGRect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return sg::SGRect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

bool isEmpty(const sg::SGRect& r)
{
    return r.size.width <= 0.0f || r.size.height <= 0.0f;
}

// Whether the inner rectangle lies inside the outer one, a point's rounding
// aside.
bool within(const sg::SGRect& inner, const sg::SGRect& outer)
{
    constexpr float kSlack = 1.0f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// The clipping scroll view nearest above the node, if any.
sg::extension::SGScrollView* clippingViewAbove(sg::SGNode* node)
{
    for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
        auto* view = dynamic_cast<sg::extension::SGScrollView*>(n);
        if (view != nullptr && view->isClippingToBounds()) {
            return view;
        }
    }
    return nullptr;
}

// The part of a node's box its clipping scroll views let show.
sg::SGRect shownBox(sg::SGNode* node)
{
    sg::SGRect box = worldBox(node);
    for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
        auto* view = dynamic_cast<sg::extension::SGScrollView*>(n);
        if (view != nullptr && view->isClippingToBounds()) {
            box = intersection(box, view->getViewRect());
        }
    }
    return box;
}

sg::SGRect windowRect()
{
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    return sg::SGRect(0, 0, size.width, size.height);
}

std::string boxText(const sg::SGRect& box)
{
    std::ostringstream text;
    text << "(" << std::lround(box.getMinX()) << ", " << std::lround(box.getMinY()) << ") size "
         << std::lround(box.size.width) << " x " << std::lround(box.size.height);
    return text.str();
}

std::string lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return "";
    }
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

const char* textOf(sg::SGNode* node)
{
    auto* label = dynamic_cast<sg::SGLabelProtocol*>(node);
    const char* text = label != nullptr ? label->getString() : nullptr;
    return text != nullptr ? text : nullptr;
}

int drawnOpacity(sg::SGNode* node)
{
    auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node);
    return rgba != nullptr ? std::min<int>(rgba->getOpacity(), rgba->getDisplayedOpacity()) : 255;
}

// The most opaque texel of a texture's rectangle (points), read back from
// the GL texture; 255 when it cannot be read. Kept by texture and rectangle:
// the same frames cover controls press after press.
int textureAlpha(sg::SGTexture2D* texture, const sg::SGRect& points, bool rotated)
{
    if (texture == nullptr || glGenFramebuffers == nullptr || glFramebufferTexture2D == nullptr) {
        return 255;
    }
    const float scale = sg::SGDirector::sharedDirector()->getContentScaleFactor();
    const int wide = static_cast<int>(texture->getPixelsWide());
    const int high = static_cast<int>(texture->getPixelsHigh());
    const int x0 = std::clamp(static_cast<int>(std::floor(points.getMinX() * scale)), 0, wide);
    const int y0 = std::clamp(static_cast<int>(std::floor(points.getMinY() * scale)), 0, high);
    const float w = (rotated ? points.size.height : points.size.width) * scale;
    const float h = (rotated ? points.size.width : points.size.height) * scale;
    const int x1 = std::clamp(static_cast<int>(std::ceil(points.getMinX() * scale + w)), x0, wide);
    const int y1 = std::clamp(static_cast<int>(std::ceil(points.getMinY() * scale + h)), y0, high);
    if (x1 <= x0 || y1 <= y0) {
        return 255;
    }
    static std::map<std::tuple<GLuint, int, int, int, int>, int> known;
    const auto key = std::make_tuple(texture->getName(), x0, y0, x1, y1);
    if (const auto at = known.find(key); at != known.end()) {
        return at->second;
    }
    GLint oldFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFramebuffer);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    int alpha = 255;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        std::vector<std::uint8_t> texels(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Rows of the texture in the order its image was given: the frame
        // rectangle's y counts from the image's top, as they do.
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        alpha = 0;
        for (size_t i = 3; i < texels.size(); i += 4) {
            alpha = std::max<int>(alpha, texels[i]);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    known.emplace(key, alpha);
    return alpha;
}

// How opaque a picture or panel is as drawn: its node's opacity through the
// alpha of its frame, so a veil frame is faint at full opacity and a clear
// one invisible. A colour layer is as opaque as its node.
int seenOpacity(sg::SGNode* node)
{
    int frame = 255;
    if (auto* nine = dynamic_cast<sg::extension::SGScale9Sprite*>(node)) {
        if (nine->getBatchNode() != nullptr) {
            frame = textureAlpha(nine->getBatchNode()->getTexture(), nine->getSpriteRect(),
                                 nine->isSpriteFrameRotated());
        }
    } else if (auto* sprite = dynamic_cast<sg::SGSprite*>(node)) {
        frame = textureAlpha(sprite->getTexture(), sprite->getTextureRect(), sprite->isTextureRectRotated());
    }
    return drawnOpacity(node) * frame / 255;
}

// A node that puts something on the screen where it stands: a picture, a
// panel, a colour layer or a line of text. Whether it covers what lies below
// is settled on the pixels.
bool drawsItself(sg::SGNode* node)
{
    if (drawnOpacity(node) == 0) {
        return false;
    }
    if (const char* text = textOf(node)) {
        return text[0] != '\0';
    }
    if (dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr ||
        dynamic_cast<sg::SGLayerColor*>(node) != nullptr) {
        return true;
    }
    if (auto* sprite = dynamic_cast<sg::SGSprite*>(node)) {
        // The letters of a label are judged with their label, the pieces of
        // a nine-slice panel with their panel.
        for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
            if (textOf(n) != nullptr || dynamic_cast<sg::extension::SGScale9Sprite*>(n) != nullptr) {
                return false;
            }
        }
        return sprite->getTexture() != nullptr;
    }
    return false;
}

// The button or cell a node belongs to: what a press on it is meant for.
sg::SGNode* controlOf(sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (dynamic_cast<sg::SGMenuItem*>(n) != nullptr || dynamic_cast<sg::extension::SGTableViewCell*>(n) != nullptr) {
            return n;
        }
    }
    return node;
}

// Draws the running scene off screen at the window's pixel size and reads
// back parts of it.
class FrameReader {
public:
    FrameReader()
    {
        if (SGTestGLContext::shared() == nullptr || glGenFramebuffers == nullptr) {
            return;
        }
        sg::SGDirector* director = sg::SGDirector::sharedDirector();
        m_view = director->getOpenGLView();
        const sg::SGSize win = director->getWinSize();
        if (m_view == nullptr && win.width > 0 && win.height > 0) {
            // A director run headless draws nothing: it is given a view of
            // the window's size on the test window while the frames are
            // read, and left as it was afterwards (the view attached turns
            // the dispatcher's events on, which a screen may have off).
            m_dispatching = director->getTouchDispatcher()->isDispatchEvents();
            auto* view = new SGTestGLView(SGTestGLContext::shared());
            view->setFrameSize(win.width, win.height);
            view->setDesignResolutionSize(win.width, win.height, sg::kSGResolutionExactFit);
            director->setOpenGLView(view);
            director->getTouchDispatcher()->setDispatchEvents(m_dispatching);
            m_view = view;
            m_borrowedView = true;
        }
        if (m_view != nullptr) {
            m_width = static_cast<int>(std::lround(m_view->getFrameSize().width));
            m_height = static_cast<int>(std::lround(m_view->getFrameSize().height));
            m_scaleX = m_view->getScaleX();
            m_scaleY = m_view->getScaleY();
            m_originX = m_view->getViewPortRect().origin.x;
            m_originY = m_view->getViewPortRect().origin.y;
        } else {
            const float scale = director->getContentScaleFactor();
            m_width = static_cast<int>(std::lround(win.width * scale));
            m_height = static_cast<int>(std::lround(win.height * scale));
            m_scaleX = m_scaleY = scale;
        }
        if (m_width <= 0 || m_height <= 0) {
            return;
        }
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFramebuffer);
        glGetIntegerv(GL_VIEWPORT, m_oldViewport);
        // The framebuffer of the window's size that the frame captures keep:
        // a new one for every reader had the driver allocate and clear a
        // window's worth of memory at every press.
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenFramebuffer(m_width, m_height));
        m_ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFramebuffer));
        m_bound = true;
    }
    ~FrameReader()
    {
        if (m_bound) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFramebuffer));
            glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
        }
        if (m_borrowedView) {
            sg::SGDirector* director = sg::SGDirector::sharedDirector();
            m_view->setTouchDelegate(nullptr);
            director->setOpenGLView(nullptr);
            director->getTouchDispatcher()->setDispatchEvents(m_dispatching);
        }
    }
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    bool ok() const { return m_ok; }

    // The scene drawn as the next frame would draw it (the clock not moved),
    // the pixels of the rectangle (window points) read back.
    std::vector<std::uint8_t> read(const sg::SGRect& points)
    {
        const PixelBox box = pixelBox(points);
        std::vector<std::uint8_t> pixels(box.size() * 4);
        // Asked at each reading: a capture of another size in between
        // makes the kept one anew.
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenFramebuffer(m_width, m_height));
        const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
        if (m_view != nullptr) {
            m_view->setViewPortInPoints(0, 0, win.width, win.height);
        } else {
            glViewport(0, 0, m_width, m_height);
        }
        GLint oldScissor[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, oldScissor);
        const WholeFrame whole;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (sg::SGNode* scene = runningScene()) {
            // Only the pixels around the rectangle are filled when that
            // leaves the rectangle's pixels as the whole frame has them: the
            // software renderer filling the whole window at every reading
            // took near half of a screen test program's time.
            const PixelBox margin{box.x0 - kScissorMargin, box.y0 - kScissorMargin, box.x1 + kScissorMargin,
                                  box.y1 + kScissorMargin};
            std::vector<sg::SGNode*> apart;
            const bool scissored = !pixels.empty() && clipsAsWhole(scene, false, margin, apart);
            if (scissored) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(margin.x0, margin.y0, margin.x1 - margin.x0, margin.y1 - margin.y0);
                // Set aside by the flag alone: a view's own setVisible lets
                // go of the touches it follows.
                for (sg::SGNode* view : apart) {
                    view->sg::SGNode::setVisible(false);
                }
            } else {
                apart.clear();
            }
            sg::kmGLPushMatrix();
            scene->visit();
            sg::kmGLPopMatrix();
            for (sg::SGNode* view : apart) {
                view->sg::SGNode::setVisible(true);
            }
            glDisable(GL_SCISSOR_TEST);
            // A screen that builds or moves its views as it is drawn (a
            // header that follows the save) is drawn again whole.
            std::vector<sg::SGNode*> apartAfter;
            if (scissored && !(clipsAsWhole(scene, false, margin, apartAfter) && apartAfter == apart)) {
                glClear(GL_COLOR_BUFFER_BIT);
                sg::kmGLPushMatrix();
                scene->visit();
                sg::kmGLPopMatrix();
            }
        }
        glScissor(oldScissor[0], oldScissor[1], oldScissor[2], oldScissor[3]);
        if (!pixels.empty()) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFramebuffer));
        glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
        return pixels;
    }

    // The frame as it stands, drawn once for every comparison of a check
    // and read back under the rectangle they all lie in.
    void keepFrame(const sg::SGRect& points)
    {
        m_frameBox = pixelBox(points);
        m_frame = read(points);
    }

    // How many pixels of the rectangle change when the nodes are hidden, the
    // frame kept by keepFrame standing for the frame with them.
    int changedWithout(const std::vector<sg::SGNode*>& nodes, const sg::SGRect& points)
    {
        std::vector<bool> wasVisible;
        for (sg::SGNode* node : nodes) {
            wasVisible.push_back(node->isVisible());
            node->setVisible(false);
        }
        const std::vector<std::uint8_t> without = read(points);
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->setVisible(wasVisible[i]);
        }
        const PixelBox box = pixelBox(points);
        const size_t width = static_cast<size_t>(box.x1 - box.x0);
        const size_t frameWidth = static_cast<size_t>(m_frameBox.x1 - m_frameBox.x0);
        int changed = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const size_t at = (static_cast<size_t>(y - box.y0) * width + static_cast<size_t>(x - box.x0)) * 4;
                const size_t kept =
                    (static_cast<size_t>(y - m_frameBox.y0) * frameWidth + static_cast<size_t>(x - m_frameBox.x0)) * 4;
                if (at + 3 >= without.size() || kept + 3 >= m_frame.size()) {
                    continue;
                }
                for (size_t c = 0; c < 3; ++c) {
                    if (std::abs(static_cast<int>(m_frame[kept + c]) - static_cast<int>(without[at + c])) >
                        kChannelSlack) {
                        ++changed;
                        break;
                    }
                }
            }
        }
        return changed;
    }

private:
    struct PixelBox {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        size_t size() const
        {
            return static_cast<size_t>(std::max(0, x1 - x0)) * static_cast<size_t>(std::max(0, y1 - y0));
        }
    };
    // How far past the rectangle read a scissored frame is filled: a view
    // clipping to its bounds inside the scissor takes the scissor's box
    // back in points and sets its own from it, which may move each edge by
    // a pixel.
    static constexpr int kScissorMargin = 8;

    // Whether every view below node that clips to its bounds draws the
    // pixels inside the box as it does in the whole frame once the box is
    // scissored: a view clips to where its bounds and the scissor meet, so
    // a view that encloses the box (with a pixel to spare on each side)
    // clips nothing of it. One that only overlaps it has its edges worked
    // out again in points, and one wholly outside it draws its contents
    // into the scissor unclipped: the frame is then drawn whole, but for a
    // view outside the box that no clipping view holds, which draws nothing
    // into the box in the whole frame and is set apart (into `apart`) while
    // the box is drawn. Hidden nodes draw nothing.
    bool clipsAsWhole(sg::SGNode* node, bool nested, const PixelBox& box, std::vector<sg::SGNode*>& apart) const
    {
        if (node == nullptr || !node->isVisible()) {
            return true;
        }
        auto* view = dynamic_cast<sg::extension::SGScrollView*>(node);
        if (view != nullptr && view->isClippingToBounds() && m_view != nullptr) {
            const sg::SGRect frame = view->getViewRect();
            const float x0 = frame.getMinX() * m_scaleX + m_originX;
            const float y0 = frame.getMinY() * m_scaleY + m_originY;
            const float x1 = frame.getMaxX() * m_scaleX + m_originX;
            const float y1 = frame.getMaxY() * m_scaleY + m_originY;
            const bool outside = x1 <= static_cast<float>(box.x0 - 2) || y1 <= static_cast<float>(box.y0 - 2) ||
                                 x0 >= static_cast<float>(box.x1 + 2) || y0 >= static_cast<float>(box.y1 + 2);
            if (outside && !nested) {
                apart.push_back(view);
                return true;
            }
            if (!(x0 <= static_cast<float>(box.x0 - 2) && y0 <= static_cast<float>(box.y0 - 2) &&
                  x1 >= static_cast<float>(box.x1 + 2) && y1 >= static_cast<float>(box.y1 + 2))) {
                return false;
            }
            nested = true;
        }
        if (sg::SGArray* children = node->getChildren()) {
            for (unsigned i = 0; i < children->count(); ++i) {
                if (!clipsAsWhole(static_cast<sg::SGNode*>(children->objectAtIndex(i)), nested, box, apart)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The frame buffer's pixels under a rectangle of window points.
    PixelBox pixelBox(const sg::SGRect& points) const
    {
        PixelBox box;
        box.x0 = std::clamp(static_cast<int>(std::floor(points.getMinX() * m_scaleX + m_originX)), 0, m_width);
        box.y0 = std::clamp(static_cast<int>(std::floor(points.getMinY() * m_scaleY + m_originY)), 0, m_height);
        box.x1 = std::clamp(static_cast<int>(std::ceil(points.getMaxX() * m_scaleX + m_originX)), 0, m_width);
        box.y1 = std::clamp(static_cast<int>(std::ceil(points.getMaxY() * m_scaleY + m_originY)), 0, m_height);
        return box;
    }

    std::vector<std::uint8_t> m_frame;
    PixelBox m_frameBox;
    sg::SGGLViewProtocol* m_view = nullptr;
    bool m_borrowedView = false;
    bool m_dispatching = true;
    bool m_ok = false;
    int m_width = 0;
    int m_height = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    GLint m_oldFramebuffer = 0;
    GLint m_oldViewport[4] = {};
    bool m_bound = false;
};

// With SG_PRESS_DUMP set to a path prefix, a refused press writes the window
// as drawn to <prefix>-refused.png, and a cover's refusal the window drawn
// with and without the cover to <prefix>-with.png and <prefix>-without.png,
// to look at.
void dumpWindow(FrameReader& reader, const std::string& suffix)
{
    const char* prefix = std::getenv("SG_PRESS_DUMP");
    if (prefix == nullptr || prefix[0] == '\0' || !reader.ok()) {
        return;
    }
    const sg::SGRect window = windowRect();
    const std::vector<std::uint8_t> pixels = reader.read(window);
    PngSpec spec;
    spec.width = static_cast<uint32_t>(std::lround(window.size.width));
    spec.height = static_cast<uint32_t>(std::lround(window.size.height));
    spec.colorType = PNG_COLOR_TYPE_RGBA;
    const size_t row = static_cast<size_t>(spec.width) * 4;
    if (pixels.size() < row * spec.height) {
        return;
    }
    // Read bottom row first; a PNG starts at the top.
    spec.rows.resize(row * spec.height);
    for (uint32_t y = 0; y < spec.height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((spec.height - 1 - y) * row), row,
                    spec.rows.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    writeBytes(std::string(prefix) + suffix, encodePng(spec));
}

void dumpCover(FrameReader& reader, sg::SGNode* over)
{
    dumpWindow(reader, "-with.png");
    over->setVisible(false);
    dumpWindow(reader, "-without.png");
    over->setVisible(true);
}

// Whether the node and every node above it are shown.
bool shownInScene(sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

// The node a touch of that kind at the point (window points) goes to: the
// item of the first menu, or the first scroll view, in the dispatcher's
// order that would claim it; nothing when none would.
sg::SGNode* touchTakerAt(const sg::SGPoint& point, int kind)
{
    sg::SGNode* scene = runningScene();
    sg::SGArray* handlers = sg::SGDirector::sharedDirector()->getTouchDispatcher()->getTargetedHandlers();
    if (scene == nullptr || handlers == nullptr) {
        return nullptr;
    }
    for (unsigned int i = 0; i < handlers->count(); ++i) {
        auto* handler = static_cast<sg::SGTouchHandler*>(handlers->objectAtIndex(i));
        sg::SGTouchDelegate* delegate = handler->getDelegate();
        if (auto* menu = dynamic_cast<sg::SGMenu*>(delegate)) {
            if (!isAncestor(scene, menu) || !shownInScene(menu) || !menu->isEnabled() ||
                (kind == sg::kSGTouchKindRight && !menu->isRightButtonAccepted())) {
                continue;
            }
            sg::SGArray* items = menu->getChildren();
            for (unsigned int j = 0; items != nullptr && j < items->count(); ++j) {
                auto* item = dynamic_cast<sg::SGMenuItem*>(static_cast<sg::SGNode*>(items->objectAtIndex(j)));
                if (item == nullptr || !item->isVisible() || !item->isEnabled()) {
                    continue;
                }
                const sg::SGPoint local = item->convertToNodeSpace(point);
                const sg::SGSize size = item->getContentSize();
                if (sg::SGRect(0, 0, size.width, size.height).containsPoint(local)) {
                    return item;
                }
            }
        } else if (auto* view = dynamic_cast<sg::extension::SGScrollView*>(delegate)) {
            if (isAncestor(scene, view) && shownInScene(view) && view->getViewRect().containsPoint(point)) {
                return view;
            }
        }
    }
    return nullptr;
}

// Why the node cannot be pressed, or empty when it can; `point` gets where.
std::string whyNotPressable(sg::SGNode* node, sg::SGPoint* point, int kind, bool pressing)
{
    sg::SGNode* scene = runningScene();
    if (scene == nullptr || !isAncestor(scene, node)) {
        return "it is not in the running scene";
    }
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return n == node ? "it is hidden" : "it is inside a hidden " + describeNode(n);
        }
    }
    if (drawnOpacity(node) == 0) {
        return "it is faded out (opacity 0)";
    }
    const sg::SGRect box = worldBox(node);
    if (isEmpty(box)) {
        return "it has no size";
    }
    const sg::SGRect window = windowRect();
    const sg::SGRect shown = shownBox(node);
    if (isEmpty(shown)) {
        sg::extension::SGScrollView* view = clippingViewAbove(node);
        return "it is scrolled out of the view of its " + describeNode(view) + " (it stands at " + boxText(box) + ")";
    }
    const sg::SGPoint centre(shown.getMidX(), shown.getMidY());
    if (!window.containsPoint(centre)) {
        return "it lies outside the " + std::to_string(std::lround(window.size.width)) + " x " +
               std::to_string(std::lround(window.size.height)) + " window, at " + boxText(box);
    }
    const sg::SGRect visible = intersection(shown, window);
    FrameReader reader;
    if (!reader.ok()) {
        return "there is no GL frame buffer to see what is drawn";
    }
    // Something drawn after it, over the point, that changes the pixels there.
    std::vector<sg::SGNode*> order;
    drawOrder(scene, order);
    const auto at = std::find(order.begin(), order.end(), node);
    sg::SGNode* control = controlOf(node);
    const sg::SGRect controlBox = shownBox(control);
    const sg::SGRect patch = intersection(
        sg::SGRect(centre.x - kCoverPatch, centre.y - kCoverPatch, 2 * kCoverPatch, 2 * kCoverPatch), window);
    struct Cover {
        sg::SGNode* node;
        sg::SGRect where;
    };
    std::vector<Cover> covers;
    std::vector<Cover> veils;
    double throughVeils = 1.0;
    for (auto it = at == order.end() ? order.end() : at + 1; it != order.end(); ++it) {
        sg::SGNode* over = *it;
        if (isAncestor(over, node) || isAncestor(control, over) || !drawsItself(over)) {
            continue;
        }
        const sg::SGRect cover = shownBox(over);
        if (!cover.containsPoint(centre)) {
            continue;
        }
        // A caption written on the button (a line of text standing wholly
        // on it) is part of what a player presses, not something over it.
        if (textOf(over) != nullptr && within(cover, controlBox)) {
            continue;
        }
        // A faint picture (a veil, a clear catcher) tints what it lies over
        // and hides nothing, as long as all of them together stay faint.
        if (textOf(over) == nullptr) {
            const int seen = seenOpacity(over);
            if (seen <= kFaintVeilOpacity) {
                veils.push_back({over, patch});
                throughVeils *= 1.0 - seen / 255.0;
                continue;
            }
        }
        // Letters are sparse: a line of text covers what it is written over
        // where any of its letters fall.
        covers.push_back({over, textOf(over) != nullptr ? intersection(cover, visible) : patch});
    }
    if (255.0 * (1.0 - throughVeils) > kFaintVeilOpacity) {
        covers.insert(covers.end(), veils.begin(), veils.end());
    }
    // The frame is drawn once; the covers are first taken away together, and
    // only when that changes the control's rectangle one by one, to name the
    // one that hides it.
    const sg::SGRect around(std::min(visible.getMinX(), patch.getMinX()), std::min(visible.getMinY(), patch.getMinY()),
                            std::max(visible.getMaxX(), patch.getMaxX()) - std::min(visible.getMinX(), patch.getMinX()),
                            std::max(visible.getMaxY(), patch.getMaxY()) - std::min(visible.getMinY(), patch.getMinY()));
    reader.keepFrame(around);
    std::vector<sg::SGNode*> coverNodes;
    for (const Cover& cover : covers) {
        coverNodes.push_back(cover.node);
    }
    const std::string coveredAt =
        "it is covered at (" + std::to_string(std::lround(centre.x)) + ", " + std::to_string(std::lround(centre.y)) + ")";
    if (!coverNodes.empty() && reader.changedWithout(coverNodes, around) > 0) {
        for (const Cover& cover : covers) {
            if (reader.changedWithout({cover.node}, cover.where) > 0) {
                dumpCover(reader, cover.node);
                return coveredAt + " by " + describeNode(cover.node);
            }
        }
        // Veils piled up, or panels over panels: together they hide the
        // point, though none alone changes it.
        if (reader.changedWithout(coverNodes, patch) > 0) {
            dumpCover(reader, covers.front().node);
            return coveredAt + " by " + describeNode(covers.front().node) + " and " +
                   std::to_string(covers.size() - 1) + " more drawn over it";
        }
    }
    // What the touch does: a catcher over the control that the dispatcher
    // asks first takes the press, however little of it is drawn. A picture
    // or a line that belongs to no control is only looked at, unless it is
    // to be pressed (a caption written beside its button).
    const bool isControl = dynamic_cast<sg::SGMenuItem*>(control) != nullptr ||
                           dynamic_cast<sg::extension::SGTableViewCell*>(control) != nullptr;
    sg::SGNode* taker = pressing || isControl ? touchTakerAt(centre, kind) : nullptr;
    if (taker != nullptr && !isAncestor(taker, node) && taker != control && !isAncestor(control, taker)) {
        const auto takerAt = std::find(order.begin(), order.end(), taker);
        if (at != order.end() && takerAt != order.end() && takerAt > at) {
            return "its touch at (" + std::to_string(std::lround(centre.x)) + ", " +
                   std::to_string(std::lround(centre.y)) + ") is caught by " + describeNode(taker) +
                   ", which lies over it";
        }
    }
    const int changed = reader.changedWithout({node}, visible);
    if (changed < kDrawnPixels) {
        return "it draws nothing: the frame is the same without it in " + boxText(visible) + " (" +
               std::to_string(changed) + " pixels differ)";
    }
    *point = centre;
    return "";
}

// Tries each node in turn; the first pressable one is found.
::testing::AssertionResult firstPressable(const std::vector<sg::SGNode*>& candidates, const std::string& what,
                                          sg::SGNode* root, DrawnControl* found, int kind = sg::kSGTouchKindLeft,
                                          bool pressing = false)
{
    std::ostringstream reasons;
    for (sg::SGNode* node : candidates) {
        sg::SGPoint point;
        const std::string why = whyNotPressable(node, &point, kind, pressing);
        if (why.empty()) {
            if (found != nullptr) {
                found->node = node;
                found->point = point;
            }
            return ::testing::AssertionSuccess();
        }
        reasons << "\n  " << describeNode(node) << ": " << why;
    }
    if (candidates.empty()) {
        std::ostringstream shown;
        std::vector<sg::SGNode*> order;
        if (root != nullptr && root->isVisible()) {
            drawOrder(root, order);
        }
        int listed = 0;
        for (sg::SGNode* n : order) {
            const char* text = textOf(n);
            if (text != nullptr && text[0] != '\0' && listed < 40) {
                shown << (listed++ == 0 ? "" : ", ") << "\"" << text << "\"";
            }
        }
        return ::testing::AssertionFailure() << "no node below " << describeNode(root) << " is " << what
                                             << "; the texts shown there: " << shown.str();
    }
    {
        FrameReader reader;
        dumpWindow(reader, "-refused.png");
    }
    return ::testing::AssertionFailure() << what << " cannot be pressed:" << reasons.str();
}

std::vector<sg::SGNode*> matching(sg::SGNode* root, const std::function<bool(sg::SGNode*)>& test)
{
    std::vector<sg::SGNode*> nodes;
    std::vector<sg::SGNode*> found;
    if (root != nullptr) {
        everyNode(root, nodes);
    }
    for (sg::SGNode* n : nodes) {
        if (test(n)) {
            found.push_back(n);
        }
    }
    return found;
}

::testing::AssertionResult pressFound(::testing::AssertionResult result, const DrawnControl& control,
                                      const PressWay& way)
{
    if (!result) {
        return result;
    }
    TouchDriver pointer(way.kind, 1);
    pointer.click(control.point.x, control.point.y);
    return result;
}


// The boxes of the running scene's shown, enabled buttons and controls that
// reach into the view (those that hold the view aside): a finger put down
// there presses or drags them.
std::vector<sg::SGRect> controlBoxesOver(sg::extension::SGScrollView* table, const sg::SGRect& area)
{
    std::vector<sg::SGRect> boxes;
    sg::SGNode* scene = runningScene();
    if (scene == nullptr) {
        return boxes;
    }
    std::vector<sg::SGNode*> nodes;
    everyNode(scene, nodes);
    for (sg::SGNode* n : nodes) {
        auto* item = dynamic_cast<sg::SGMenuItem*>(n);
        auto* control = dynamic_cast<sg::extension::SGControl*>(n);
        const bool enabled = (item != nullptr && item->isEnabled()) || (control != nullptr && control->isEnabled());
        if (!enabled || isAncestor(n, table) || !shownInScene(n)) {
            continue;
        }
        const sg::SGRect box = intersection(shownBox(n), area);
        if (!isEmpty(box)) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// Where a finger goes down to drag the view's content by step: on a part of
// the view no button or control covers, as near the middle as can be, with
// the whole stroke inside the view when it fits (the view follows a finger
// only while it is over it). False when every point of the view is covered.
bool dragStart(sg::extension::SGScrollView* table, const sg::SGPoint& step, sg::SGPoint* start)
{
    const sg::SGRect view = table->getViewRect();
    constexpr float kInset = 1.0f;
    constexpr float kGrid = 2.0f;
    const std::vector<sg::SGRect> covered = controlBoxesOver(table, view);
    const auto free = [&covered](const sg::SGPoint& p) {
        for (const sg::SGRect& box : covered) {
            if (p.x >= box.getMinX() - kInset && p.x <= box.getMaxX() + kInset && p.y >= box.getMinY() - kInset &&
                p.y <= box.getMaxY() + kInset) {
                return false;
            }
        }
        return true;
    };
    // The range a stroke's start may take along one axis so that it starts
    // and ends inside [low, high]; the middle stroke when it cannot fit.
    const auto range = [](float low, float high, float move, float* from, float* to) {
        *from = std::max(low, low - move);
        *to = std::min(high, high - move);
        if (*from > *to) {
            *from = *to = (low + high) / 2 - move / 2;
        }
    };
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    range(view.getMinX() + kInset, view.getMaxX() - kInset, step.x, &x0, &x1);
    range(view.getMinY() + kInset, view.getMaxY() - kInset, step.y, &y0, &y1);
    const sg::SGPoint ideal(view.getMidX() - step.x / 2, view.getMidY() - step.y / 2);
    bool found = false;
    float best = 0.0f;
    for (float x = x0; x <= x1 + 0.01f; x += kGrid) {
        for (float y = y0; y <= y1 + 0.01f; y += kGrid) {
            const sg::SGPoint p(x, y);
            const float distance = (p.x - ideal.x) * (p.x - ideal.x) + (p.y - ideal.y) * (p.y - ideal.y);
            if ((!found || distance < best) && free(p)) {
                found = true;
                best = distance;
                *start = p;
            }
        }
    }
    return found;
}

// Drags the table's content by delta (window points along its axis) as a
// finger does, put down on a part of the view no control covers, then lets
// it settle; the wheel when the drag moved nothing.
void scrollBy(sg::extension::SGScrollView* table, float delta, const PressWay& way)
{
    const bool horizontal = table->getDirection() == sg::extension::kSGScrollViewDirectionHorizontal;
    const sg::SGRect view = table->getViewRect();
    const sg::SGPoint step = horizontal ? sg::SGPoint(delta, 0) : sg::SGPoint(0, delta);
    sg::SGPoint from;
    if (!dragStart(table, step, &from)) {
        ADD_FAILURE() << "every point of the view of " << describeNode(table) << " at " << boxText(view)
                      << " is covered by a button or control: no finger can drag it";
        return;
    }
    const sg::SGPoint to(from.x + step.x, from.y + step.y);
    const sg::SGPoint before = table->getContentOffset();
    {
        TouchDriver finger(sg::kSGTouchKindLeft, 3);
        finger.begin(from.x, from.y);
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            finger.moveTo(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        }
        // Held still a moment before letting go: no fling.
        finger.moveTo(to.x, to.y);
        finger.moveTo(to.x, to.y);
        finger.end();
    }
    for (int i = 0; i < kSettleFrames; ++i) {
        way.frame();
    }
    const sg::SGPoint after = table->getContentOffset();
    if (!horizontal && std::fabs(after.y - before.y) < 0.5f) {
        // Content moves up (later rows) with the wheel turned down.
        const int key = delta > 0 ? kWheelDown : kWheelUp;
        const int turns = std::max(1, static_cast<int>(std::fabs(delta) / 40.0f));
        for (int i = 0; i < turns; ++i) {
            sg::SGDirector::sharedDirector()->getKeyboardDispatcher()->dispatchKeyboardMSG(key, false);
            way.frame();
        }
        for (int i = 0; i < kSettleFrames / 4; ++i) {
            way.frame();
        }
    }
}

// Whether the node's centre shows through the table's view.
bool centreInView(sg::extension::SGScrollView* table, sg::SGNode* node)
{
    const sg::SGRect box = worldBox(node);
    return table->getViewRect().containsPoint(sg::SGPoint(box.getMidX(), box.getMidY()));
}

}  // namespace

void scrollIntoView(sg::SGNode* node, const PressWay& way, bool whole)
{
    sg::extension::SGScrollView* view = clippingViewAbove(node);
    if (view == nullptr) {
        return;
    }
    const bool horizontal = view->getDirection() == sg::extension::kSGScrollViewDirectionHorizontal;
    const auto shows = [&] {
        if (!whole) {
            return centreInView(view, node);
        }
        const sg::SGRect box = worldBox(node);
        const sg::SGRect shown = view->getViewRect();
        return box.getMinX() >= shown.getMinX() - 0.5f && box.getMaxX() <= shown.getMaxX() + 0.5f &&
               box.getMinY() >= shown.getMinY() - 0.5f && box.getMaxY() <= shown.getMaxY() + 0.5f;
    };
    for (int scroll = 0; scroll < kMaxScrolls && !shows(); ++scroll) {
        const sg::SGRect box = worldBox(node);
        const sg::SGRect shown = view->getViewRect();
        const float reach = std::max(8.0f, (horizontal ? shown.size.width : shown.size.height) * 0.8f);
        const float delta = std::clamp(horizontal ? shown.getMidX() - box.getMidX() : shown.getMidY() - box.getMidY(),
                                       -reach, reach);
        const sg::SGPoint before = view->getContentOffset();
        scrollBy(view, delta, way);
        const sg::SGPoint after = view->getContentOffset();
        if (std::fabs(after.x - before.x) < 0.5f && std::fabs(after.y - before.y) < 0.5f) {
            return;
        }
    }
}

namespace {

bool shownBelow(sg::SGNode* node, sg::SGNode* top)
{
    for (sg::SGNode* n = node; n != nullptr && n != top; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string describeNode(sg::SGNode* node)
{
    if (node == nullptr) {
        return "nothing";
    }
    std::ostringstream text;
    if (const char* label = textOf(node)) {
        text << "label \"" << label << "\"";
    } else if (dynamic_cast<sg::SGMenuItem*>(node) != nullptr) {
        text << "menu item";
    } else if (dynamic_cast<sg::extension::SGTableViewCell*>(node) != nullptr) {
        text << "table cell " << static_cast<sg::extension::SGTableViewCell*>(node)->getIdx();
    } else if (dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr) {
        text << "panel";
    } else if (dynamic_cast<sg::SGLayerColor*>(node) != nullptr) {
        text << "colour layer";
    } else if (auto* sprite = dynamic_cast<sg::SGSprite*>(node)) {
        text << "picture";
        if (sprite->getTexture() == nullptr) {
            text << " without a texture";
        }
    } else {
        const std::string name = typeid(*node).name();
        text << "node " << name;
    }
    if (node->getTag() != -1) {
        text << " tag " << node->getTag();
    }
    text << " at " << boxText(worldBox(node));
    return text.str();
}

bool captionMatches(sg::SGNode* node, const std::string& caption)
{
    const char* text = textOf(node);
    return text != nullptr && lower(trimmed(text)) == lower(trimmed(caption));
}

bool showsFrame(sg::SGNode* node, const std::string& frameName)
{
    auto* sprite = dynamic_cast<sg::SGSprite*>(node);
    if (sprite == nullptr) {
        return false;
    }
    sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str());
    return frame != nullptr && sprite->isFrameDisplayed(frame);
}

std::function<bool(sg::SGNode*)> itemWithIcon(const std::string& frameName)
{
    return [frameName](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        return item != nullptr &&
               (showsFrame(item->getNormalImage(), frameName) || showsNineSlice(item->getNormalImage(), frameName));
    };
}

std::function<bool(sg::SGNode*)> itemWithIcon(const std::string& frameName, int userInteger)
{
    return [frameName, userInteger](sg::SGNode* node) {
        auto* number = dynamic_cast<sg::SGInteger*>(node->getUserObject());
        return number != nullptr && number->getValue() == userInteger && itemWithIcon(frameName)(node);
    };
}

std::function<bool(sg::SGNode*)> itemWithTag(int tag)
{
    return [tag](sg::SGNode* node) { return dynamic_cast<sg::SGMenuItem*>(node) != nullptr && node->getTag() == tag; };
}

std::function<bool(sg::SGNode*)> itemWithWord(const std::string& frameName)
{
    return [frameName](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        if (item == nullptr || item->getNormalImage() == nullptr) {
            return false;
        }
        std::vector<sg::SGNode*> below;
        everyNode(item->getNormalImage(), below);
        return std::any_of(below.begin(), below.end(), [&frameName](sg::SGNode* n) { return showsFrame(n, frameName); });
    };
}

std::function<bool(sg::SGNode*)> itemWithAnyIcon(const std::vector<std::string>& frameNames)
{
    return [frameNames](sg::SGNode* node) {
        return std::any_of(frameNames.begin(), frameNames.end(),
                           [node](const std::string& frame) { return itemWithIcon(frame)(node); });
    };
}

bool showsNineSlice(sg::SGNode* node, const std::string& frameName)
{
    auto* nine = dynamic_cast<sg::extension::SGScale9Sprite*>(node);
    sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str());
    return nine != nullptr && frame != nullptr && nine->getBatchNode() != nullptr &&
           nine->getBatchNode()->getTexture() == frame->getTexture() && nine->getSpriteRect().equals(frame->getRect());
}

namespace {

// The finders for a press of that kind (a catcher may take one button's
// touches and not the other's), or for a look when not pressing.
::testing::AssertionResult findCaptionFor(sg::SGNode* root, const std::string& caption, DrawnControl* found,
                                          int kind, bool pressing)
{
    const auto candidates = matching(root, [&caption](sg::SGNode* n) { return captionMatches(n, caption); });
    return firstPressable(candidates, "the control \"" + caption + "\"", root, found, kind, pressing);
}

::testing::AssertionResult findIconFor(sg::SGNode* root, const std::string& frameName, DrawnControl* found, int kind,
                                       bool pressing)
{
    if (sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str()) == nullptr) {
        return ::testing::AssertionFailure() << "the icon " << frameName << " is no loaded frame";
    }
    const auto candidates = matching(root, [&frameName](sg::SGNode* n) { return showsFrame(n, frameName); });
    return firstPressable(candidates, "the button with the icon " + frameName, root, found, kind, pressing);
}

::testing::AssertionResult findNodeFor(sg::SGNode* node, const std::string& what, DrawnControl* found, int kind,
                                       bool pressing)
{
    if (node == nullptr) {
        return ::testing::AssertionFailure() << what << " does not exist";
    }
    return firstPressable({node}, what, node, found, kind, pressing);
}

}  // namespace

::testing::AssertionResult findDrawnCaption(sg::SGNode* root, const std::string& caption, DrawnControl* found)
{
    return findCaptionFor(root, caption, found, sg::kSGTouchKindLeft, false);
}

::testing::AssertionResult findDrawnIcon(sg::SGNode* root, const std::string& frameName, DrawnControl* found)
{
    return findIconFor(root, frameName, found, sg::kSGTouchKindLeft, false);
}

::testing::AssertionResult findDrawn(sg::SGNode* node, const std::string& what, DrawnControl* found)
{
    return findNodeFor(node, what, found, sg::kSGTouchKindLeft, false);
}

::testing::AssertionResult pressCaption(sg::SGNode* root, const std::string& caption, const PressWay& way)
{
    DrawnControl control;
    return pressFound(findCaptionFor(root, caption, &control, way.kind, true), control, way);
}

::testing::AssertionResult pressIcon(sg::SGNode* root, const std::string& frameName, const PressWay& way)
{
    DrawnControl control;
    return pressFound(findIconFor(root, frameName, &control, way.kind, true), control, way);
}

::testing::AssertionResult pressDrawn(sg::SGNode* node, const std::string& what, const PressWay& way)
{
    if (node != nullptr && way.frame) {
        scrollIntoView(node, way);
    }
    DrawnControl control;
    return pressFound(findNodeFor(node, what, &control, way.kind, true), control, way);
}

::testing::AssertionResult pressMatching(sg::SGNode* root, const std::string& what,
                                         const std::function<bool(sg::SGNode*)>& match, const PressWay& way)
{
    const std::vector<sg::SGNode*> candidates = matching(root, match);
    if (way.frame) {
        for (sg::SGNode* node : candidates) {
            if (shownBelow(node, nullptr)) {
                scrollIntoView(node, way);
                break;
            }
        }
    }
    DrawnControl control;
    return pressFound(firstPressable(candidates, what, root, &control, way.kind, true), control, way);
}

::testing::AssertionResult pressCell(sg::extension::SGScrollView* table, const std::string& what,
                                     const std::function<bool(sg::SGNode*)>& match, const PressWay& way)
{
    if (table == nullptr) {
        return ::testing::AssertionFailure() << "there is no table to find " << what << " in";
    }
    sg::SGNode* container = table->getContainer();
    const float viewLength = table->getDirection() == sg::extension::kSGScrollViewDirectionHorizontal
                                 ? table->getViewRect().size.width
                                 : table->getViewRect().size.height;
    const float reach = std::max(8.0f, viewLength * 0.8f);
    // Later cells first (content moved up, or left), then back the other way.
    const bool horizontal = table->getDirection() == sg::extension::kSGScrollViewDirectionHorizontal;
    float sweep = horizontal ? -1.0f : 1.0f;
    bool turned = false;
    for (int scroll = 0; scroll <= kMaxScrolls; ++scroll) {
        std::vector<sg::SGNode*> cells =
            matching(container, [&](sg::SGNode* n) { return shownBelow(n, container) && match(n); });
        std::vector<sg::SGNode*> inView;
        for (sg::SGNode* n : cells) {
            if (centreInView(table, n)) {
                inView.push_back(n);
            }
        }
        if (!inView.empty()) {
            DrawnControl control;
            return pressFound(
                firstPressable(inView, what + " in " + describeNode(table), table, &control, way.kind, true),
                control, way);
        }
        if (!way.frame) {
            return ::testing::AssertionFailure()
                   << what << " is not in the view of " << describeNode(table)
                   << " and the test gave no clock to scroll it with";
        }
        const sg::SGPoint before = table->getContentOffset();
        float delta = 0.0f;
        if (!cells.empty()) {
            // Brought towards the middle of the view.
            const sg::SGRect box = worldBox(cells.front());
            const sg::SGRect view = table->getViewRect();
            delta = horizontal ? view.getMidX() - box.getMidX() : view.getMidY() - box.getMidY();
            delta = std::clamp(delta, -reach, reach);
        } else {
            delta = sweep * reach;
        }
        scrollBy(table, delta, way);
        const sg::SGPoint after = table->getContentOffset();
        const bool moved = std::fabs(after.x - before.x) >= 0.5f || std::fabs(after.y - before.y) >= 0.5f;
        if (moved) {
            continue;
        }
        if (!cells.empty()) {
            return ::testing::AssertionFailure() << what << " stands outside the view of " << describeNode(table)
                                                 << " at " << boxText(worldBox(cells.front()))
                                                 << " and neither a drag nor the wheel scrolls it in";
        }
        if (turned) {
            break;
        }
        turned = true;
        sweep = -sweep;
    }
    return ::testing::AssertionFailure() << "no cell of " << describeNode(table) << " shows " << what
                                         << ", scrolled from end to end";
}

::testing::AssertionResult pressCellCaption(sg::extension::SGScrollView* table, const std::string& caption,
                                            const PressWay& way)
{
    return pressCell(table, "the cell \"" + caption + "\"",
                     [&caption](sg::SGNode* n) { return captionMatches(n, caption); }, way);
}

::testing::AssertionResult pressCellIcon(sg::extension::SGScrollView* table, const std::string& frameName,
                                         const PressWay& way)
{
    return pressCell(table, "the cell with the icon " + frameName,
                     [&frameName](sg::SGNode* n) { return showsFrame(n, frameName); }, way);
}

}  // namespace sgtest
