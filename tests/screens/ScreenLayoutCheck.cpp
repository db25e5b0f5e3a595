#include "ScreenLayoutCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "../../tools/include/SGToolImage.h"
#include "app/AppDelegate.h"
#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGScrollView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGLayerColor.h"
#include "nodes/SGNode.h"
#include "nodes/SGRGBAProtocol.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAttachments.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGDrawOrder.h"
#include "support/SGFileUtils.h"
#include "support/SGGlyphInk.h"
#include "support/SGTestFrameCapture.h"
#include "support/SGTestImages.h"
#include "ui/KVEGridView.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"

namespace screentest {

namespace {

// A rectangle may stand this far past an edge (rounding of positions).
constexpr float kSlack = 1.0f;

bool isAncestor(sg::SGNode* ancestor, sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// The button a picture is drawn for: the item itself or the nearest item
// above it; null for a picture that belongs to no button.
sg::SGNode* itemOf(sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (dynamic_cast<sg::SGMenuItem*>(n) != nullptr) {
            return n;
        }
    }
    return nullptr;
}

bool insideOf(const sg::SGRect& inner, const sg::SGRect& outer)
{
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMinY() >= outer.getMinY() - kSlack &&
           inner.getMaxX() <= outer.getMaxX() + kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

std::string describe(sg::SGNode* node)
{
    std::ostringstream text;
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        text << "label \"" << label->getString() << "\"";
    } else if (dynamic_cast<sg::SGMenuItem*>(node) != nullptr) {
        text << "menu item";
        // A caption below the item names it best.
        std::vector<sg::SGNode*> below;
        sgtest::drawOrder(node, below);
        for (sg::SGNode* n : below) {
            if (auto* caption = dynamic_cast<sg::SGLabelBMFont*>(n)) {
                text << " \"" << caption->getString() << "\"";
                break;
            }
        }
    } else if (dynamic_cast<sg::extension::SGScale9Sprite*>(node) != nullptr) {
        text << "panel";
    } else if (dynamic_cast<sg::SGLayerColor*>(node) != nullptr) {
        text << "colour layer";
    } else if (dynamic_cast<spine::SkeletonAnimation*>(node) != nullptr) {
        text << "figure";
    } else {
        text << "picture";
    }
    if (node->getTag() != -1) {
        text << " tag " << node->getTag();
    }
    sg::SGRect box = worldBox(node);
    // A figure's node has no size: its box is that of its parts.
    if (dynamic_cast<spine::SkeletonAnimation*>(node) != nullptr && node->getParent() != nullptr) {
        const sg::SGRect parts = node->boundingBox();
        const sg::SGPoint a = node->getParent()->convertToWorldSpace(parts.origin);
        const sg::SGPoint b = node->getParent()->convertToWorldSpace(sg::SGPoint(parts.getMaxX(), parts.getMaxY()));
        box = sg::SGRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    text << " at (" << std::lround(box.getMinX()) << ", " << std::lround(box.getMinY()) << ") size "
         << std::lround(box.size.width) << " x " << std::lround(box.size.height);
    return text.str();
}

// Frames that draw nothing, only a thin outline (kind "outline" of the art
// table), a soft glow (kind "glow"), scattered stars on a clear ground
// (kind "stars") or a cover dark only at its edges (kind "vignette"), and the
// text blocks' clear frame, and the rename field (kind "field": a clear face
// with its pencil at the right end, under or over the name it changes), and
// the header strip (a faint see-through band, laid over titles), and the
// faint veil the boxes' catchers draw over the box and its buttons:
// they can stand over a button or a text without hiding it.
constexpr const char* kNothingFrames[] = {"clear.png", "block.png", "small_clear_button2.png", "textarea_bg14.png",
                                          "ship_comp_over_1.png", "ship_comp_over_2.png",
                                          "ship_comp_over_3.png", "ship_comp_over_4.png", "ship_comp_over_5.png",
                                          "ui_hud_permabtn_container.png", "ui_progress_border.png",
                                          "ui_combat_rangefinder_empty.png", "new_map_blip1.png", "new_map_blip2.png",
                                          "hwjump_stars1.png", "hwjump_stars2.png",
                                          "btn_table_pager.png", "cin_curtain.png",
                                          "btn_rename_normal.png", "btn_rename_pressed.png",
                                          "btn_rename_disabled.png", "ui_table7_headerrow.png"};

bool drawsNothing(sg::SGSprite* sprite)
{
    sg::SGSpriteFrameCache* cache = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* name : kNothingFrames) {
        sg::SGSpriteFrame* frame = cache->spriteFrameByName(name);
        if (frame != nullptr && sprite->isFrameDisplayed(frame)) {
            return true;
        }
    }
    // The shaft of light behind a crew member's figure: a soft glow in each
    // frame of its pulse.
    for (int i = 20; i <= 40; ++i) {
        const std::string name = "anim_shaftoflight00" + std::to_string(i) + ".png";
        sg::SGSpriteFrame* frame = cache->spriteFrameByName(name.c_str());
        if (frame != nullptr && sprite->isFrameDisplayed(frame)) {
            return true;
        }
    }
    return sprite->getTexture() == nullptr;
}

// A typewriter's caret line: the same letters (and a few more) drawn at the
// same place below the typed text, so the two read as one.
bool sameLettersBelow(sg::SGLabelBMFont* below, sg::SGLabelBMFont* above)
{
    const std::string under = below->getString();
    const std::string over = above->getString();
    const sg::SGRect a = worldBox(below);
    const sg::SGRect b = worldBox(above);
    return under.starts_with(over) && std::fabs(a.getMinX() - b.getMinX()) <= kSlack &&
           std::fabs(a.getMinY() - b.getMinY()) <= kSlack;
}

// A nine-slice panel cut from one of those frames (a full-screen touch
// catcher, say) draws nothing either.
bool drawsNothing(sg::extension::SGScale9Sprite* panel)
{
    sg::SGSpriteBatchNode* batch = panel->getBatchNode();
    if (batch == nullptr) {
        return true;
    }
    sg::SGSpriteFrameCache* cache = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* name : kNothingFrames) {
        sg::SGSpriteFrame* frame = cache->spriteFrameByName(name);
        if (frame != nullptr && frame->getTexture() == batch->getTexture() &&
            frame->getRect().equals(panel->getSpriteRect())) {
            return true;
        }
    }
    return false;
}

// A node that hides what lies below it where it stands.
// The opacity a node draws with (a nine-slice panel keeps its own).
int drawnOpacity(sg::SGRGBAProtocol* rgba)
{
    return std::min<int>(rgba->getOpacity(), rgba->getDisplayedOpacity());
}

bool isOpaquePicture(sg::SGNode* node)
{
    if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node); rgba != nullptr && drawnOpacity(rgba) < 40) {
        return false;
    }
    if (auto* panel = dynamic_cast<sg::extension::SGScale9Sprite*>(node)) {
        return !drawsNothing(panel);
    }
    if (auto* layer = dynamic_cast<sg::SGLayerColor*>(node)) {
        return layer->getDisplayedOpacity() >= 40;
    }
    if (auto* sprite = dynamic_cast<sg::SGSprite*>(node)) {
        // The pieces of a nine-slice panel count as the panel; the letters
        // of a label are judged as text over text.
        for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
            if (dynamic_cast<sg::extension::SGScale9Sprite*>(n) != nullptr ||
                dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr) {
                return false;
            }
        }
        return !drawsNothing(sprite);
    }
    return false;
}

// The part of a node's box that is drawn: scroll views clip their content
// to the view. Empty (zero size) when nothing of it shows.
sg::SGRect shownBox(sg::SGNode* node)
{
    sg::SGRect box = worldBox(node);
    for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
        auto* view = dynamic_cast<sg::extension::SGScrollView*>(n);
        if (view == nullptr || !view->isClippingToBounds()) {
            continue;
        }
        const sg::SGSize size = view->getViewSize();
        const sg::SGPoint a = view->convertToWorldSpace(sg::SGPoint(0, 0));
        const sg::SGPoint b = view->convertToWorldSpace(sg::SGPoint(size.width, size.height));
        const float minX = std::max(box.getMinX(), std::min(a.x, b.x));
        const float minY = std::max(box.getMinY(), std::min(a.y, b.y));
        const float maxX = std::min(box.getMaxX(), std::max(a.x, b.x));
        const float maxY = std::min(box.getMaxY(), std::max(a.y, b.y));
        box = sg::SGRect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
    }
    return box;
}

// A loaded sheet's pixels and the inked part of each of its rectangles
// asked for so far.
struct SheetInk {
    sgtool::RgbaImage pixels;
    bool readable = false;
    std::map<std::array<int, 4>, std::array<int, 4>> byRect;
};

// Where a sheet's page lies, empty when it is nowhere: looked up once for
// each name under each list of folders. A page that is not there (most
// sheets have no .pvr) was otherwise searched for in every folder, letter
// case aside, for each sprite of a picture no sheet made, on every check.
const std::string& pagePath(const std::string& name)
{
    sg::SGFileUtils* fileUtils = sg::SGFileUtils::sharedFileUtils();
    std::string key = name;
    for (const std::string& folder : fileUtils->getSearchPaths()) {
        key += '\n';
        key += folder;
    }
    static std::map<std::string, std::string> paths;
    auto found = paths.find(key);
    if (found == paths.end()) {
        std::string path = fileUtils->fullPathForFilename(name.c_str());
        // A name found nowhere comes back as it was given.
        if (path == name && !fileUtils->isAbsolutePath(name)) {
            path.clear();
        }
        found = paths.emplace(std::move(key), std::move(path)).first;
    }
    return found->second;
}

// The sheet a sprite's texture was made from, read once per file; null for
// a texture no loaded sheet made (a picture drawn at run time, say).
SheetInk* sheetOf(sg::SGTexture2D* texture)
{
    static std::map<std::string, SheetInk> sheets;
    // Which file a texture shows, checked again on each use: a texture
    // purged between screens may leave its address to another.
    static std::map<sg::SGTexture2D*, std::string> files;
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    auto known = files.find(texture);
    if (known == files.end() || textures->textureForKey(known->second.c_str()) != texture) {
        files.erase(texture);
        known = files.end();
        // A sheet's page is a PNG, or a plain texture for the start's sheets.
        for (const std::string& plist : sg::SGSpriteFrameCache::sharedSpriteFrameCache()->getLoadedFileNames()) {
            for (const char* page : {".png", ".pvr"}) {
                const std::string& path = pagePath(plist.substr(0, plist.rfind('.')) + page);
                if (!path.empty() && textures->textureForKey(path.c_str()) == texture) {
                    known = files.emplace(texture, path).first;
                    break;
                }
            }
            if (known != files.end()) {
                break;
            }
        }
        if (known == files.end()) {
            return nullptr;
        }
    }
    auto sheet = sheets.find(known->second);
    if (sheet == sheets.end()) {
        sheet = sheets.emplace(known->second, SheetInk{}).first;
        SheetInk& ink = sheet->second;
        uint32_t width = 0;
        uint32_t height = 0;
        if (known->second.ends_with(".pvr")) {
            ink.readable = sgtest::readPlainTexture(known->second, width, height, ink.pixels.pixels);
            ink.pixels.width = static_cast<int>(width);
            ink.pixels.height = static_cast<int>(height);
        } else {
            ink.readable = sgtool::readPng(known->second, ink.pixels, nullptr);
        }
    }
    return sheet->second.readable ? &sheet->second : nullptr;
}

// The part of a sprite's content its picture inks (a pixel a quarter opaque
// or more), in the sprite's own points; the whole content when the pixels
// cannot be read. A frame that is clear in part (a button whose face hangs
// below a line of text) hides only what its ink covers.
sg::SGRect inkedContent(sg::SGSprite* sprite)
{
    const sg::SGRect whole(0, 0, sprite->getContentSize().width, sprite->getContentSize().height);
    SheetInk* sheet = sprite->getTexture() != nullptr ? sheetOf(sprite->getTexture()) : nullptr;
    const sg::SGRect rect = sprite->getTextureRect();
    if (sheet == nullptr || sprite->isTextureRectRotated() || rect.size.width <= 0.0f || rect.size.height <= 0.0f) {
        return whole;
    }
    const sgtool::RgbaImage& pixels = sheet->pixels;
    // The sheet's pixels to the texture's points, rows from the top.
    const float perPoint = static_cast<float>(pixels.width) / sprite->getTexture()->getContentSize().width;
    const int x0 = std::max(0, static_cast<int>(std::lround(rect.getMinX() * perPoint)));
    const int y0 = std::max(0, static_cast<int>(std::lround(rect.getMinY() * perPoint)));
    const int x1 = std::min(pixels.width, static_cast<int>(std::lround(rect.getMaxX() * perPoint)));
    const int y1 = std::min(pixels.height, static_cast<int>(std::lround(rect.getMaxY() * perPoint)));
    auto found = sheet->byRect.find({x0, y0, x1, y1});
    if (found == sheet->byRect.end()) {
        std::array<int, 4> ink{x1, y1, x0 - 1, y0 - 1};  // min x, min y, max x, max y
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (pixels.at(x, y)[3] >= 64) {
                    ink = {std::min(ink[0], x), std::min(ink[1], y), std::max(ink[2], x), std::max(ink[3], y)};
                }
            }
        }
        found = sheet->byRect.emplace(std::array<int, 4>{x0, y0, x1, y1}, ink).first;
    }
    const auto [minX, minY, maxX, maxY] = found->second;
    if (maxX < minX || maxY < minY) {
        return sg::SGRect(0, 0, 0, 0);
    }
    // In the sprite's points, y up from the picture's foot.
    const float width = static_cast<float>(x1 - x0) / perPoint;
    const float height = static_cast<float>(y1 - y0) / perPoint;
    float left = static_cast<float>(minX - x0) / perPoint;
    float right = static_cast<float>(maxX + 1 - x0) / perPoint;
    float bottom = static_cast<float>(y1 - 1 - maxY) / perPoint;
    float top = static_cast<float>(y1 - minY) / perPoint;
    if (sprite->isFlipX()) {
        std::tie(left, right) = std::pair(width - right, width - left);
    }
    if (sprite->isFlipY()) {
        std::tie(bottom, top) = std::pair(height - top, height - bottom);
    }
    const sg::SGPoint offset = sprite->getOffsetPosition();
    return sg::SGRect(offset.x + left, offset.y + bottom, right - left, top - bottom);
}

// The part of a node's shown box its picture inks: a sprite's inked
// content, a menu item's by the picture it shows; any other node its box.
sg::SGRect inkedBox(sg::SGNode* node)
{
    sg::SGNode* picture = node;
    if (auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node)) {
        for (sg::SGNode* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
            if (image != nullptr && image->isVisible()) {
                picture = image;
                break;
            }
        }
    }
    auto* sprite = dynamic_cast<sg::SGSprite*>(picture);
    const sg::SGRect shown = shownBox(node);
    if (sprite == nullptr || dynamic_cast<sg::SGLabelBMFont*>(sprite->getParent()) != nullptr) {
        return shown;
    }
    const sg::SGRect ink = inkedContent(sprite);
    const sg::SGPoint a = sprite->convertToWorldSpace(ink.origin);
    const sg::SGPoint b = sprite->convertToWorldSpace(sg::SGPoint(ink.getMaxX(), ink.getMaxY()));
    const float minX = std::max(shown.getMinX(), std::min(a.x, b.x));
    const float minY = std::max(shown.getMinY(), std::min(a.y, b.y));
    const float maxX = std::min(shown.getMaxX(), std::max(a.x, b.x));
    const float maxY = std::min(shown.getMaxY(), std::max(a.y, b.y));
    return sg::SGRect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

// The part of a nine-slice panel's shown box its pieces ink; its box when it
// has no piece to read.
sg::SGRect inkedPanelBox(sg::extension::SGScale9Sprite* panel)
{
    const sg::SGRect shown = shownBox(panel);
    sg::SGSpriteBatchNode* batch = panel->getBatchNode();
    sg::SGArray* pieces = batch != nullptr ? batch->getChildren() : nullptr;
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (unsigned int i = 0; pieces != nullptr && i < pieces->count(); ++i) {
        auto* piece = dynamic_cast<sg::SGSprite*>(pieces->objectAtIndex(i));
        if (piece == nullptr || !piece->isVisible()) {
            continue;
        }
        const sg::SGRect ink = inkedBox(piece);
        if (ink.size.width <= 0.0f || ink.size.height <= 0.0f) {
            continue;
        }
        minX = any ? std::min(minX, ink.getMinX()) : ink.getMinX();
        minY = any ? std::min(minY, ink.getMinY()) : ink.getMinY();
        maxX = any ? std::max(maxX, ink.getMaxX()) : ink.getMaxX();
        maxY = any ? std::max(maxY, ink.getMaxY()) : ink.getMaxY();
        any = true;
    }
    if (!any) {
        return shown;
    }
    minX = std::max(minX, shown.getMinX());
    minY = std::max(minY, shown.getMinY());
    maxX = std::min(maxX, shown.getMaxX());
    maxY = std::min(maxY, shown.getMaxY());
    return sg::SGRect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

// The part of a label's box its letters fill: the box of a bitmap-font label
// holds the font's whole line height, whose top and bottom are mostly empty.
sg::SGRect inkBox(sg::SGLabelBMFont* label)
{
    const sg::SGRect box = worldBox(label);
    const float margin = box.size.height * 0.15f;
    return sg::SGRect(box.getMinX(), box.getMinY() + margin, box.size.width, box.size.height - 2.0f * margin);
}

// The part of a label's letters its scroll views let show.
sg::SGRect shownInk(sg::SGLabelBMFont* label)
{
    const sg::SGRect ink = inkBox(label);
    const sg::SGRect shown = shownBox(label);
    const float minX = std::max(ink.getMinX(), shown.getMinX());
    const float minY = std::max(ink.getMinY(), shown.getMinY());
    const float maxX = std::min(ink.getMaxX(), shown.getMaxX());
    const float maxY = std::min(ink.getMaxY(), shown.getMaxY());
    return sg::SGRect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

// Two labels whose letters share a fifth of the smaller one's area.
bool textOverlaps(const sg::SGRect& a, const sg::SGRect& b)
{
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    if (w <= kSlack || h <= kSlack) {
        return false;
    }
    const float smaller = std::min(a.size.width * a.size.height, b.size.width * b.size.height);
    return w * h >= 0.2f * smaller;
}

// Whether a sprite, or a nine-slice panel, shows one of the named frames.
template <size_t N>
bool showsFrame(sg::SGNode* node, const char* const (&names)[N])
{
    sg::SGSpriteFrameCache* cache = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    auto* sprite = dynamic_cast<sg::SGSprite*>(node);
    auto* panel = dynamic_cast<sg::extension::SGScale9Sprite*>(node);
    sg::SGSpriteBatchNode* batch = panel != nullptr ? panel->getBatchNode() : nullptr;
    for (const char* name : names) {
        sg::SGSpriteFrame* frame = cache->spriteFrameByName(name);
        if (frame == nullptr) {
            continue;
        }
        if (sprite != nullptr && sprite->isFrameDisplayed(frame)) {
            return true;
        }
        if (batch != nullptr && frame->getTexture() == batch->getTexture() &&
            frame->getRect().equals(panel->getSpriteRect())) {
            return true;
        }
    }
    return false;
}

// Frames laid beyond what they ring, clear in a band along their edges (in
// the node's own points, before it is turned): the lists' selections, 8
// points beyond their rows on every side, and a contact's offer marker, its
// foot 10 points past its row's end and its head clear above its frame.
struct ClearBands {
    const char* frame;
    float left, bottom, right, top;
};
constexpr ClearBands kClearBandFrames[] = {{"table_row_split_60_highlight.png", 8, 8, 8, 8},
                                           {"ui_table8_highlight.png", 8, 8, 8, 8},
                                           {"ui_frame_offer_marker.png", 0, 10, 0, 12}};

// The box a frame draws in, in the world: its own less the clear bands of
// its picture.
sg::SGRect drawnBox(sg::SGNode* node)
{
    const sg::SGSize size = node->getContentSize();
    ClearBands bands{nullptr, 0, 0, 0, 0};
    for (const ClearBands& known : kClearBandFrames) {
        const char* const names[] = {known.frame};
        if (showsFrame(node, names)) {
            bands = known;
            break;
        }
    }
    const float x0 = std::min(bands.left, size.width);
    const float y0 = std::min(bands.bottom, size.height);
    const float x1 = std::max(x0, size.width - bands.right);
    const float y1 = std::max(y0, size.height - bands.top);
    const sg::SGPoint corners[] = {node->convertToWorldSpace(sg::SGPoint(x0, y0)),
                                   node->convertToWorldSpace(sg::SGPoint(x1, y0)),
                                   node->convertToWorldSpace(sg::SGPoint(x0, y1)),
                                   node->convertToWorldSpace(sg::SGPoint(x1, y1))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const sg::SGPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return sg::SGRect(minX, minY, maxX - minX, maxY - minY);
}

// The map HUD's bars and trays: a control of another part of the screen
// they are drawn over is cut off where the player looks for it.
constexpr const char* kHudFrames[] = {"main_hud_header.png",          "main_hud_footer.png",
                                      "main_hud_header_statbar.png",  "main_hud_footer_statbar.png",
                                      "main_hud_credit_tray.png",     "main_hud_credit_tray_only.png",
                                      "main_hud_stack_bg_side.png",   "main_hud_stack_bg_small_side.png"};

// Whether a line of letters runs across a button's edge: at the button's
// height for half its letters, and a letter's width of it on the button and
// another beside it (a screen may write a button's caption as a label of its
// own, on the button or a point or two past its side).
bool runsAcrossButton(const sg::SGRect& ink, const sg::SGRect& button)
{
    const float w = std::min(button.getMaxX(), ink.getMaxX()) - std::max(button.getMinX(), ink.getMinX());
    const float h = std::min(button.getMaxY(), ink.getMaxY()) - std::max(button.getMinY(), ink.getMinY());
    const float letter = 0.5f * ink.size.height;
    const float outside = std::max({button.getMinX() - ink.getMinX(), ink.getMaxX() - button.getMaxX(),
                                    button.getMinY() - ink.getMinY(), ink.getMaxY() - button.getMaxY()});
    return h >= letter && w >= letter && outside >= letter;
}

// How far one of the HUD's bars may reach over a button: its rim. The zone
// hub stacks its contact and mission cards from 86 points up, and the money
// tray's top rim stands at 90; the cards' own rim lies under it, the cards
// whole.
constexpr float kHudRim = 4.0f;

// A menu item of the HUD's own frames (a backdrop made a button so that it
// takes the touches on it).
bool hudPiece(sg::SGMenuItem* item)
{
    auto* sprite = dynamic_cast<sg::SGMenuItemSprite*>(item);
    return sprite != nullptr && sprite->getNormalImage() != nullptr && showsFrame(sprite->getNormalImage(), kHudFrames);
}

// A button whose face draws nothing (a clear frame over a row, say): the
// words under it are what the player reads.
bool clearButton(sg::SGMenuItem* item)
{
    auto* sprite = dynamic_cast<sg::SGMenuItemSprite*>(item);
    auto* face = sprite != nullptr ? dynamic_cast<sg::SGSprite*>(sprite->getNormalImage()) : nullptr;
    return face != nullptr && drawsNothing(face);
}

using sgtest::glyphInk;

// The widest of a label's lines as its letters ink them, in the label's
// scaled points: how wrapping measures a line, from its first glyph to its
// last, less the clear texels around each picture.
float widestLineInk(sg::SGLabelBMFont* label)
{
    const sg::SGAffineTransform world = label->nodeToWorldTransform();
    const float worldPerPoint = label->getScaleX() != 0.0f ? std::fabs(world.a / label->getScaleX()) : 0.0f;
    if (worldPerPoint <= 0.0f) {
        return 0.0f;
    }
    const std::u16string& text = label->getLaidOutString();
    float widest = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    bool inked = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n') {
            widest = inked ? std::max(widest, right - left) : widest;
            inked = false;
            continue;
        }
        auto* glyph = dynamic_cast<sg::SGSprite*>(label->getChildByTag(static_cast<int>(i)));
        if (glyph == nullptr || !glyph->isVisible()) {
            continue;
        }
        const sg::SGRect ink = glyphInk(label, glyph);
        if (ink.size.width <= 0.0f) {
            continue;
        }
        left = inked ? std::min(left, ink.getMinX()) : ink.getMinX();
        right = inked ? std::max(right, ink.getMaxX()) : ink.getMaxX();
        inked = true;
    }
    return widest / worldPerPoint;
}

// The window boxes of the parts a skeletal figure draws as it stands posed:
// one box a slot's picture, clear placeholders left out. A figure is no
// picture of its own: its arms and weapons reach far past its middle, and
// only its parts hide what lies under them.
std::vector<sg::SGRect> figurePartBoxes(spine::SkeletonAnimation* figure)
{
    std::vector<sg::SGRect> boxes;
    std::vector<float> vertices;
    for (const auto& slot : figure->getSkeleton()->slots()) {
        const spine::Attachment* attachment = slot->attachment();
        if (attachment == nullptr || attachment->path.find("clear") != std::string::npos) {
            continue;
        }
        if (attachment->kind() == spine::AttachmentKind::Region) {
            vertices.resize(8);
            static_cast<const spine::RegionAttachment*>(attachment)->computeWorldVertices(slot->bone(),
                                                                                           vertices.data());
        } else {
            static_cast<const spine::WeightedMeshAttachment*>(attachment)->computeWorldVertices(
                *figure->getSkeleton(), vertices);
        }
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            const sg::SGPoint p = figure->convertToWorldSpace(sg::SGPoint(vertices[i], vertices[i + 1]));
            minX = i == 0 ? p.x : std::min(minX, p.x);
            minY = i == 0 ? p.y : std::min(minY, p.y);
            maxX = i == 0 ? p.x : std::max(maxX, p.x);
            maxY = i == 0 ? p.y : std::max(maxY, p.y);
        }
        if (!vertices.empty()) {
            boxes.emplace_back(minX, minY, maxX - minX, maxY - minY);
        }
    }
    return boxes;
}

// The frames of the boxes of a screen's own (a dialog, the options): a
// button stands on them or off them.
constexpr const char* kDialogFrames[] = {"ui_hoverbox_1.png", "ui_hoverbox_2.png"};

// The bars a row of buttons is set in (the lists' course buttons, a
// panel's Continue, the cinemas' Skip All), and how tall they are.
constexpr const char* kButtonBarFrames[] = {"ui_table9_menubar.png"};
constexpr float kButtonBarHeight = 58.0f;

// How far apart two boxes stand: negative when they overlap.
float separation(const sg::SGRect& a, const sg::SGRect& b)
{
    const float gapX = std::max(a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX());
    const float gapY = std::max(a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY());
    return std::max(gapX, gapY);
}

// How close beside a button its row's text may stand: the buttons' rims
// glow a few points past their pictures' edge.
constexpr float kButtonRim = 4.0f;

// Whether a line of letters beside a button touches it: at the button's
// height for half its letters, less than half of them on the button (a
// caption stands on it), and closer to it than the button's rim.
bool touchesButton(const sg::SGRect& ink, const sg::SGRect& button)
{
    const float w = std::min(button.getMaxX(), ink.getMaxX()) - std::max(button.getMinX(), ink.getMinX());
    const float h = std::min(button.getMaxY(), ink.getMaxY()) - std::max(button.getMinY(), ink.getMinY());
    return h >= 0.5f * ink.size.height && w < 0.5f * ink.size.width && separation(ink, button) < kButtonRim;
}

// The nearest scroll view above a node that clips its content and scrolls
// up and down only: what runs past its sides is cut off for good.
sg::extension::SGScrollView* uprightClip(sg::SGNode* node)
{
    for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
        auto* view = dynamic_cast<sg::extension::SGScrollView*>(n);
        if (view != nullptr && view->isClippingToBounds()) {
            return view->getDirection() == sg::extension::kSGScrollViewDirectionVertical ? view : nullptr;
        }
    }
    return nullptr;
}

// The part two boxes share; zero size when they do not meet.
sg::SGRect overlapOf(const sg::SGRect& a, const sg::SGRect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return sg::SGRect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

// The frame a label is written in whose edge runs through its letters: a
// panel of the label's own parent that gives the parent its size (a text
// block's frame, which the block is sized by), drawn before the label (at
// order[index]), that holds at least half of the letters it lets show and
// leaves some of them outside. Null when the letters stand whole in their
// frame, or in none. A row's backdrop or a screen's panel that labels are
// laid on or beside is no box of theirs.
sg::SGNode* frameCrossedBy(sg::SGLabelBMFont* label, const std::vector<sg::SGNode*>& order, size_t index)
{
    sg::SGNode* parent = label->getParent();
    const sg::SGRect ink = overlapOf(glyphInk(label), shownBox(label));
    const float inkArea = ink.size.width * ink.size.height;
    if (parent == nullptr || inkArea <= 0.0f) {
        return nullptr;
    }
    for (size_t j = 0; j < index; ++j) {
        auto* panel = dynamic_cast<sg::extension::SGScale9Sprite*>(order[j]);
        if (panel == nullptr || panel->getParent() != parent || !shownOnScreen(panel) || !isOpaquePicture(panel)) {
            continue;
        }
        const sg::SGSize own = parent->getContentSize();
        const sg::SGSize size = panel->getContentSize();
        if (std::fabs(own.width - size.width) > kSlack || std::fabs(own.height - size.height) > kSlack) {
            continue;
        }
        const sg::SGRect box = shownBox(panel);
        const sg::SGRect held = overlapOf(ink, box);
        if (held.size.width * held.size.height < 0.5f * inkArea) {
            continue;
        }
        if (!insideOf(ink, box)) {
            return panel;
        }
    }
    return nullptr;
}

// The part of a button that stands off a panel across one of its edges:
// the button crosses the edge with at least a quarter of its width (or
// height) on each side of it, at the panel's height (or width).
bool straddlesEdge(const sg::SGRect& button, const sg::SGRect& panel)
{
    const float w = std::min(button.getMaxX(), panel.getMaxX()) - std::max(button.getMinX(), panel.getMinX());
    const float h = std::min(button.getMaxY(), panel.getMaxY()) - std::max(button.getMinY(), panel.getMinY());
    if (w <= 0.0f || h <= 0.0f) {
        return false;
    }
    const auto across = [](float lo, float hi, float edge, float size) {
        return edge - lo >= 0.25f * size && hi - edge >= 0.25f * size;
    };
    const bool acrossX = h >= 0.5f * button.size.height &&
                         (across(button.getMinX(), button.getMaxX(), panel.getMinX(), button.size.width) ||
                          across(button.getMinX(), button.getMaxX(), panel.getMaxX(), button.size.width));
    const bool acrossY = w >= 0.5f * button.size.width &&
                         (across(button.getMinY(), button.getMaxY(), panel.getMinY(), button.size.height) ||
                          across(button.getMinY(), button.getMaxY(), panel.getMaxY(), button.size.height));
    return acrossX || acrossY;
}

}  // namespace

sg::SGSize designSizeFor(const WindowCase& window)
{
    const DesignChoice choice =
        AppDelegate::chooseDesignResolution(static_cast<float>(window.width), static_cast<float>(window.height),
                                            window.scale);
    // The view keeps the height and widens the design to the window's shape.
    const float scale = static_cast<float>(window.height) / static_cast<float>(choice.designHeight);
    return sg::SGSize(std::ceil(static_cast<float>(window.width) / scale), static_cast<float>(choice.designHeight));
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

bool shownOnScreen(sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node);
        rgba != nullptr && std::min<int>(rgba->getOpacity(), rgba->getDisplayedOpacity()) == 0) {
        return false;
    }
    return true;
}

std::vector<std::string> layoutFaults(sg::SGNode* scene, sg::SGNode* root, const sg::SGSize& window)
{
    std::vector<std::string> faults;
    const sg::SGRect screen(0, 0, window.width, window.height);
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(scene, order);
    // Whether a node hides what lies below it, asked once a node: the loops
    // below ask it of every node drawn over each button and line.
    std::unordered_map<sg::SGNode*, bool> opaqueNodes;
    const auto opaque = [&opaqueNodes](sg::SGNode* node) {
        const auto [at, fresh] = opaqueNodes.try_emplace(node, false);
        if (fresh) {
            at->second = isOpaquePicture(node);
        }
        return at->second;
    };

    for (size_t i = 0; i < order.size(); ++i) {
        sg::SGNode* node = order[i];
        if (!isAncestor(root, node) || !shownOnScreen(node)) {
            continue;
        }
        // A nine-slice cut beyond its picture stretches its edge into
        // streaks instead of a panel.
        if (auto* nine = dynamic_cast<sg::extension::SGScale9Sprite*>(node)) {
            const sg::SGRect caps = nine->getCapInsets();
            const sg::SGSize picture = nine->getOriginalSize();
            if (caps.size.width > 0.0f && caps.size.height > 0.0f &&
                (caps.getMaxX() > picture.width + kSlack || caps.getMaxY() > picture.height + kSlack)) {
                faults.push_back(describe(node) + " cuts its " + std::to_string(std::lround(picture.width)) + " x " +
                                 std::to_string(std::lround(picture.height)) + " picture at " +
                                 std::to_string(std::lround(caps.getMaxX())) + " x " +
                                 std::to_string(std::lround(caps.getMaxY())));
            }
            // A frame in a panel that scrolls up and down (a list's detail,
            // a list's rows) is cut off where it runs past the panel's side,
            // its border and what it holds there; a selection that rings its
            // row from beyond is judged by the box it draws. A button's look
            // is judged as the button.
            sg::extension::SGScrollView* view = uprightClip(node);
            if (view != nullptr && itemOf(node) == nullptr && opaque(node)) {
                const sg::SGRect box = drawnBox(node);
                const sg::SGRect shown = shownBox(node);
                const float left = view->convertToWorldSpace(sg::SGPoint(0, 0)).x;
                const float right = view->convertToWorldSpace(sg::SGPoint(view->getViewSize().width, 0)).x;
                if (shown.size.height > 0.0f &&
                    (box.getMinX() < std::min(left, right) - kSlack || box.getMaxX() > std::max(left, right) + kSlack)) {
                    faults.push_back(describe(node) + " runs past the side of its list (" +
                                     std::to_string(std::lround(std::min(left, right))) + " to " +
                                     std::to_string(std::lround(std::max(left, right))) + ")");
                }
            }
            continue;
        }
        auto* item = dynamic_cast<sg::SGMenuItem*>(node);
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
        if (item == nullptr && label == nullptr) {
            continue;
        }
        // Whether the button's face is drawn: asked once, not at every
        // node the loops below pass (it searches the frame cache).
        const bool facedItem = item != nullptr && !clearButton(item);
        const sg::SGRect box = worldBox(node);
        if (box.size.width <= 0.0f || box.size.height <= 0.0f) {
            continue;
        }
        // Scrolled out of its view: not shown, so neither cut nor covered.
        const sg::SGRect shown = shownBox(node);
        if (shown.size.width <= 0.0f || shown.size.height <= 0.0f) {
            continue;
        }
        // An item over the whole window is a backdrop that takes the
        // touches meant for the screens below, not a control.
        if (item != nullptr && box.size.width >= window.width - kSlack && box.size.height >= window.height - kSlack) {
            continue;
        }
        if (label != nullptr && label->getString()[0] == '\0') {
            continue;
        }
        if (!insideOf(box, screen)) {
            faults.push_back(describe(node) + " is not inside the " + std::to_string(std::lround(window.width)) +
                             " x " + std::to_string(std::lround(window.height)) + " window");
            continue;
        }
        if (label != nullptr) {
            // A label given a width wraps each line's letters into it (the
            // width counts in the label's scaled size); a word longer than
            // the box runs out of it.
            if (label->getWidth() > 0.0f && widestLineInk(label) > label->getWidth() + kSlack) {
                faults.push_back(describe(node) + " is wider than its box of " +
                                 std::to_string(std::lround(label->getWidth())));
            }
            // A line in a list that scrolls up and down is cut off where it
            // runs past the list's side.
            if (sg::extension::SGScrollView* view = uprightClip(node)) {
                const sg::SGRect ink = inkBox(label);
                const float left = view->convertToWorldSpace(sg::SGPoint(0, 0)).x;
                const float right = view->convertToWorldSpace(sg::SGPoint(view->getViewSize().width, 0)).x;
                if (ink.getMinY() < shown.getMaxY() && ink.getMaxY() > shown.getMinY() &&
                    (ink.getMinX() < std::min(left, right) - kSlack || ink.getMaxX() > std::max(left, right) + kSlack)) {
                    faults.push_back(describe(node) + " runs past the side of its list (" +
                                     std::to_string(std::lround(std::min(left, right))) + " to " +
                                     std::to_string(std::lround(std::max(left, right))) + ")");
                }
            }
            // A caption of a button stays on the button.
            for (sg::SGNode* n = node->getParent(); n != nullptr; n = n->getParent()) {
                if (dynamic_cast<sg::SGMenuItem*>(n) != nullptr) {
                    if (!insideOf(box, worldBox(n))) {
                        faults.push_back(describe(node) + " runs out of its " + describe(n));
                    }
                    break;
                }
            }
            // A line written in a framed box (a text block's frame: a panel
            // beside it, drawn before it) stays inside the frame: an edge of
            // the frame drawn through its letters cuts them.
            if (sg::SGNode* frame = frameCrossedBy(label, order, i)) {
                faults.push_back(describe(node) + " crosses the edge of its " + describe(frame));
            }
            // Text written over other text reads as neither.
            for (size_t j = i + 1; j < order.size(); ++j) {
                auto* other = dynamic_cast<sg::SGLabelBMFont*>(order[j]);
                if (other == nullptr || other->getString()[0] == '\0' || !shownOnScreen(other) ||
                    isAncestor(node, other) || isAncestor(other, node)) {
                    continue;
                }
                // Text scrolled out of its view is clipped away and writes
                // over nothing.
                if (textOverlaps(shownInk(label), shownInk(other)) && !sameLettersBelow(label, other)) {
                    faults.push_back(describe(node) + " is written over by " + describe(other));
                    break;
                }
            }
            // A button or a panel drawn over a line of text hides the words
            // it sits on, even where the line runs on beside it.
            // Only the part a scroll view lets show can be hidden.
            const sg::SGRect full = inkBox(label);
            const float inkMinY = std::max(full.getMinY(), shown.getMinY());
            const float inkMaxY = std::min(full.getMaxY(), shown.getMaxY());
            const float inkMinX = std::max(full.getMinX(), shown.getMinX());
            const float inkMaxX = std::min(full.getMaxX(), shown.getMaxX());
            const sg::SGRect ink(inkMinX, inkMinY, std::max(0.0f, inkMaxX - inkMinX), std::max(0.0f, inkMaxY - inkMinY));
            const float lineHeight = full.size.height;
            for (size_t j = i + 1; j < order.size() && ink.size.height > 0.0f; ++j) {
                sg::SGNode* over = order[j];
                // A figure standing over a line hides every letter one of
                // its parts is drawn on.
                if (auto* figure = dynamic_cast<spine::SkeletonAnimation*>(over)) {
                    if (!shownOnScreen(figure)) {
                        continue;
                    }
                    const sg::SGRect glyphs = glyphInk(label);
                    const auto onLetters = [&](const sg::SGRect& part) {
                        const float w = std::min({part.getMaxX(), glyphs.getMaxX(), ink.getMaxX()}) -
                                        std::max({part.getMinX(), glyphs.getMinX(), ink.getMinX()});
                        const float h = std::min({part.getMaxY(), glyphs.getMaxY(), ink.getMaxY()}) -
                                        std::max({part.getMinY(), glyphs.getMinY(), ink.getMinY()});
                        return w > kSlack && h > kSlack;
                    };
                    const std::vector<sg::SGRect> parts = figurePartBoxes(figure);
                    if (std::any_of(parts.begin(), parts.end(), onLetters)) {
                        faults.push_back(describe(node) + " lies under " + describe(figure));
                        break;
                    }
                    continue;
                }
                sg::SGNode* button = itemOf(over);
                if (button == nullptr) {
                    // A panel's own text stands on it; a panel of another
                    // part of the screen drawn later cuts the words off.
                    if (dynamic_cast<sg::extension::SGScale9Sprite*>(over) == nullptr || isAncestor(over, node)) {
                        continue;
                    }
                    button = over;
                }
                if (isAncestor(button, node) || !shownOnScreen(over) || !opaque(over)) {
                    continue;
                }
                // A picture clear in part hides only what its ink covers.
                const sg::SGRect cover = inkedBox(over);
                const float w = std::min(cover.getMaxX(), ink.getMaxX()) - std::max(cover.getMinX(), ink.getMinX());
                const float h = std::min(cover.getMaxY(), ink.getMaxY()) - std::max(cover.getMinY(), ink.getMinY());
                if (w >= lineHeight && h >= 0.25f * lineHeight) {
                    faults.push_back(describe(node) + " lies under " + describe(button));
                    break;
                }
            }
        }
        // A button crossed by a line of text that is not its caption, or
        // cut by one of the HUD's bars drawn over it. Text meets a button
        // where its face is drawn: a face clear in part leaves the words
        // over its clear part in view.
        const sg::SGRect drawn = item != nullptr ? inkedBox(node) : shown;
        for (size_t j = i + 1; j < order.size() && facedItem; ++j) {
            sg::SGNode* over = order[j];
            if (isAncestor(node, over) || isAncestor(over, node) || !shownOnScreen(over)) {
                continue;
            }
            if (auto* writing = dynamic_cast<sg::SGLabelBMFont*>(over)) {
                const sg::SGRect ink = shownInk(writing);
                if (writing->getString()[0] != '\0' && itemOf(writing) != item && ink.size.width > 0.0f &&
                    ink.size.height > 0.0f && runsAcrossButton(ink, drawn)) {
                    faults.push_back(describe(node) + " is crossed by " + describe(over));
                    break;
                }
                continue;
            }
            // The HUD's own pieces stand on its bars: the orbit's operation
            // menu is a menu item on one of the HUD's stack frames, its foot
            // behind the footer where the HUD lays it out.
            if (!opaque(over) || !showsFrame(over, kHudFrames) || hudPiece(item)) {
                continue;
            }
            const sg::SGRect bar = shownBox(over);
            const float w = std::min(bar.getMaxX(), shown.getMaxX()) - std::max(bar.getMinX(), shown.getMinX());
            const float h = std::min(bar.getMaxY(), shown.getMaxY()) - std::max(bar.getMinY(), shown.getMinY());
            if (w > kHudRim && h > kHudRim) {
                faults.push_back(describe(node) + " lies under the HUD's " + describe(over));
                break;
            }
        }
        // A line of text written beside a button, in the same row (the
        // label of a stepper between its two buttons), keeps a point clear
        // of it.
        sg::SGNode* row = item != nullptr && item->getParent() != nullptr ? item->getParent()->getParent() : nullptr;
        const bool crossed = !faults.empty() && faults.back().starts_with(describe(node) + " is crossed by ");
        for (size_t j = 0; j < order.size() && facedItem && !crossed; ++j) {
            auto* writing = dynamic_cast<sg::SGLabelBMFont*>(order[j]);
            if (writing == nullptr || writing->getParent() != row || writing->getString()[0] == '\0' ||
                !isAncestor(root, writing) || !shownOnScreen(writing)) {
                continue;
            }
            // Only the letters a list lets show can touch the button.
            const sg::SGRect glyphs = glyphInk(writing);
            const sg::SGRect view = shownBox(writing);
            const float minX = std::max(glyphs.getMinX(), view.getMinX());
            const float minY = std::max(glyphs.getMinY(), view.getMinY());
            const float maxX = std::min(glyphs.getMaxX(), view.getMaxX());
            const float maxY = std::min(glyphs.getMaxY(), view.getMaxY());
            const sg::SGRect ink(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
            if (ink.size.width > 0.0f && ink.size.height > 0.0f && touchesButton(ink, drawn)) {
                faults.push_back(describe(node) + " is touched by " + describe(writing));
                break;
            }
        }
        // A caption picture laid on a button's look stands on it, and its
        // words on the face the look draws. A card drawn as a panel holds
        // pictures of its own.
        if (auto* sprite = dynamic_cast<sg::SGMenuItemSprite*>(item); sprite != nullptr && facedItem) {
            sg::SGNode* look = nullptr;
            for (sg::SGNode* image : {sprite->getNormalImage(), sprite->getSelectedImage(), sprite->getDisabledImage()}) {
                if (look == nullptr && image != nullptr && image->isVisible()) {
                    look = image;
                }
            }
            if (dynamic_cast<sg::extension::SGScale9Sprite*>(look) != nullptr) {
                look = nullptr;
            }
            sg::SGArray* captions = look != nullptr ? look->getChildren() : nullptr;
            const sg::SGRect face = look != nullptr ? inkedBox(look) : sg::SGRect();
            for (unsigned c = 0; captions != nullptr && c < captions->count(); ++c) {
                auto* caption = dynamic_cast<sg::SGSprite*>(captions->objectAtIndex(c));
                if (caption == nullptr || !caption->isVisible() || drawsNothing(caption)) {
                    continue;
                }
                if (!insideOf(worldBox(caption), worldBox(look))) {
                    faults.push_back(describe(caption) + " runs out of its " + describe(node));
                } else if (!insideOf(inkedBox(caption), face)) {
                    faults.push_back(describe(caption) + " writes past the face of its " + describe(node));
                }
            }
        }
        // A button set in a bar stands within the bar's height: the bar's
        // ends show beside it, and nothing of it hangs above or below.
        for (size_t j = 0; j < i && facedItem; ++j) {
            sg::SGNode* under = order[j];
            if (!showsFrame(under, kButtonBarFrames) || !isAncestor(root, under) || !shownOnScreen(under)) {
                continue;
            }
            const sg::SGRect bar = shownBox(under);
            if (std::fabs(bar.size.height - kButtonBarHeight) > kSlack) {
                continue;  // the picture stretched into a note's frame
            }
            const sg::SGRect face = inkedBox(node);
            const float across = std::min(bar.getMaxX(), face.getMaxX()) - std::max(bar.getMinX(), face.getMinX());
            const float up = std::min(bar.getMaxY(), face.getMaxY()) - std::max(bar.getMinY(), face.getMinY());
            if (across >= 0.5f * face.size.width && up > 0.0f &&
                (face.getMinY() < bar.getMinY() - kSlack || face.getMaxY() > bar.getMaxY() + kSlack)) {
                faults.push_back(describe(node) + " stands out of its bar, " + describe(under));
                break;
            }
        }
        // A button stands on its box or off it, not across its edge: a
        // box drawn under the button whose edge cuts through it, unless
        // another panel drawn under the button holds it whole.
        if (facedItem) {
            sg::SGNode* crossed = nullptr;
            bool held = false;
            for (size_t j = 0; j < i && !held; ++j) {
                sg::SGNode* under = order[j];
                if (dynamic_cast<sg::extension::SGScale9Sprite*>(under) == nullptr || !isAncestor(root, under) ||
                    itemOf(under) != nullptr || isAncestor(under, node) || !shownOnScreen(under) ||
                    !opaque(under)) {
                    continue;
                }
                const sg::SGRect panel = shownBox(under);
                if (insideOf(shown, panel)) {
                    held = true;
                } else if (crossed == nullptr && showsFrame(under, kDialogFrames) && straddlesEdge(shown, panel)) {
                    crossed = under;
                }
            }
            if (crossed != nullptr && !held) {
                faults.push_back(describe(node) + " straddles the edge of " + describe(crossed));
            }
        }
        // Is the middle of the item or label hidden by a picture drawn after
        // it? Of one scrolled partly out of its view, only the part that
        // shows can be.
        const sg::SGPoint middle(shown.getMidX(), shown.getMidY());
        for (size_t j = i + 1; j < order.size(); ++j) {
            sg::SGNode* over = order[j];
            if (isAncestor(node, over) || isAncestor(over, node) || !shownOnScreen(over)) {
                continue;
            }
            // Letters written over a control hide it as a picture does (a
            // caption on its own button excepted); text over text is judged
            // above.
            auto* writing = dynamic_cast<sg::SGLabelBMFont*>(over);
            if (writing != nullptr) {
                // A label laid wholly on the button reads as its caption.
                if (item == nullptr || writing->getString()[0] == '\0' || itemOf(writing) == item ||
                    insideOf(shownInk(writing), box)) {
                    continue;
                }
            } else if (!opaque(over)) {
                continue;
            }
            // A caption or icon of another item over this one is a fault too,
            // but pictures that belong to an item drawn above are judged as that item.
            // An icon laid on a wide button leaves it readable; a picture
            // over its middle and half its area hides it.
            const sg::SGRect cover = writing != nullptr ? shownInk(writing) : inkedBox(over);
            const float overlapW =
                std::min(cover.getMaxX(), shown.getMaxX()) - std::max(cover.getMinX(), shown.getMinX());
            const float overlapH =
                std::min(cover.getMaxY(), shown.getMaxY()) - std::max(cover.getMinY(), shown.getMinY());
            const bool halfHidden = overlapW > 0.0f && overlapH > 0.0f &&
                                    overlapW * overlapH >= 0.5f * shown.size.width * shown.size.height;
            if (cover.containsPoint(middle) && halfHidden) {
                faults.push_back(describe(node) + " is covered by " + describe(over));
                break;
            }
        }
    }
    return faults;
}

namespace {

// Frames whose picture carries words of its own (a caption drawn in the
// art): text written over them reads as neither.
constexpr const char* kWordFrames[] = {"ui_table6_header_enemycargo.png", "ui_table6_header_ourcargo.png"};

// The frames of the gauges' fills (fuel, hull, hit points, heat, progress):
// a line of text beside a gauge stands clear of it.
constexpr const char* kBarFrames[] = {"main_hud_green_progress.png", "main_hud_red_progress.png",
                                      "ui_progress_blue.png",        "ui_progress_slim_blue.png",
                                      "ui_progress_gold.png",        "ui_progress_white.png",
                                      "ui_combat_hull_progress.png", "ui_combat_morale_progress.png",
                                      "hud_bar_heat.png",            "hud_bar_heat2.png",
                                      "hud_bar_hp.png",              "map_bar_blue.png",
                                      "table_crew_xpbar.png",        "table_crew_hpbar.png",
                                      "table_crew_mpbar.png",        "ui_mainmenu_topborder.png",
                                      "ui_mainmenu_bottomborder.png"};

bool showsWords(sg::SGNode* node) { return showsFrame(node, kWordFrames); }

// Where a caption picture's words stand: a caption's line (22 points at
// most, three fifths of a low picture) about the picture's middle. What is
// written above or below that band reads clear of them.
sg::SGRect wordsBand(const sg::SGRect& box)
{
    const float half = std::min(11.0f, 0.3f * box.size.height);
    return sg::SGRect(box.getMinX(), box.getMidY() - half, box.size.width, 2.0f * half);
}

// The upright rules between a table's columns.
constexpr const char* kRuleFrames[] = {"ui_table5_column.png"};

// Solid boxes a line of text is written on: the box behind the HUD's
// range line, the strip at the bottom's middle of the gate jump, behind the
// same line, and the title plates of the panels, behind their titles.
constexpr const char* kBoxFrames[] = {"main_hud_fuelbacker.png", "main_hud_stack_bg_small_side.png",
                                      "ui_table4_titlebox.png"};

// Whether a line of letters runs across a side edge of a box: part of it on
// the box, part beside it, at the height of the letters.
bool runsAcrossSide(const sg::SGRect& ink, const sg::SGRect& box)
{
    const float acrossY = std::min(box.getMaxY(), ink.getMaxY()) - std::max(box.getMinY(), ink.getMinY());
    if (acrossY < 0.5f * ink.size.height) {
        return false;
    }
    const auto crosses = [&ink](float edge) {
        return ink.getMinX() < edge - kSlack && ink.getMaxX() > edge + kSlack;
    };
    return crosses(box.getMinX()) || crosses(box.getMaxX());
}

// Whether a solid picture drawn after a gauge or a rule (at order[below])
// and before the label (at order[label]) hides it all around the letters:
// the line is written on that picture (a box opened over a table), with a
// pixel of it showing between the letters and whatever lies beneath.
bool hiddenUnderLetters(const std::vector<sg::SGNode*>& order, size_t below, size_t label,
                             const sg::SGRect& ink)
{
    for (size_t k = below + 1; k < label; ++k) {
        sg::SGNode* cover = order[k];
        auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(cover);
        if (rgba == nullptr || drawnOpacity(rgba) < 250 || !isOpaquePicture(cover) || !shownOnScreen(cover) ||
            showsFrame(cover, kBarFrames)) {
            continue;
        }
        const sg::SGRect box = shownBox(cover);
        if (box.getMinX() <= ink.getMinX() - 1.0f && box.getMinY() <= ink.getMinY() - 1.0f &&
            box.getMaxX() >= ink.getMaxX() + 1.0f && box.getMaxY() >= ink.getMaxY() + 1.0f) {
            return true;
        }
    }
    return false;
}

// The row of a list a node is drawn in, or null.
sg::SGNode* rowOf(sg::SGNode* node)
{
    for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
        if (dynamic_cast<sg::extension::SGTableViewCell*>(n) != nullptr) {
            return n;
        }
    }
    return nullptr;
}

// Whether two nodes stand in different rows of one list.
bool otherRow(sg::SGNode* a, sg::SGNode* b)
{
    sg::SGNode* rowA = rowOf(a);
    sg::SGNode* rowB = rowOf(b);
    return rowA != nullptr && rowB != nullptr && rowA != rowB && rowA->getParent() == rowB->getParent();
}

// What the checks ask of each node of a draw order, worked out once per
// node: the scene stands still while they run, and they ask it of every node
// for every label.
class NodeFacts {
public:
    struct Facts {
        bool known = false;
        bool shown = false;
        sg::SGRect box;  // shownBox, for a shown node
        // For a shown node with a box:
        bool words = false;
        bool opaque = false;
        // For an opaque one: a gauge's or a solid box's picture of no
        // button, a column's rule.
        bool bar = false;
        sg::SGRect barInk;  // of a gauge: where its picture inks
        bool solidBox = false;
        bool rule = false;
    };

    explicit NodeFacts(const std::vector<sg::SGNode*>& order) : m_order(order), m_facts(order.size()) {}

    const Facts& operator[](size_t index)
    {
        Facts& f = m_facts[index];
        if (f.known) {
            return f;
        }
        f.known = true;
        sg::SGNode* node = m_order[index];
        f.shown = shownOnScreen(node);
        if (!f.shown) {
            return f;
        }
        f.box = shownBox(node);
        if (f.box.size.width <= 0.0f || f.box.size.height <= 0.0f) {
            return f;
        }
        f.words = showsWords(node);
        f.opaque = isOpaquePicture(node);
        if (f.opaque) {
            const bool loose = itemOf(node) == nullptr;
            f.bar = loose && showsFrame(node, kBarFrames);
            if (f.bar) {
                auto* panel = dynamic_cast<sg::extension::SGScale9Sprite*>(node);
                f.barInk = panel != nullptr ? inkedPanelBox(panel) : inkedBox(node);
            }
            f.solidBox = loose && !f.bar && showsFrame(node, kBoxFrames);
            f.rule = showsFrame(node, kRuleFrames);
        }
        return f;
    }

private:
    const std::vector<sg::SGNode*>& m_order;
    std::vector<Facts> m_facts;
};

}  // namespace

std::vector<std::string> letterFaults(sg::SGNode* scene, sg::SGNode* root, float scale, const sg::SGPoint& origin)
{
    std::vector<std::string> faults;
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(scene, order);
    const float texel = 1.0f / std::max(sg::SGDirector::sharedDirector()->getContentScaleFactor(), 0.001f);
    NodeFacts facts(order);
    for (size_t i = 0; i < order.size(); ++i) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(order[i]);
        if (label == nullptr || !isAncestor(root, label) || label->getString()[0] == '\0' || !facts[i].shown) {
            continue;
        }
        const sg::SGRect ink = glyphInk(label);
        const sg::SGRect shown = facts[i].box;
        if (ink.size.width <= 0.0f || ink.size.height <= 0.0f || shown.size.width <= 0.0f ||
            shown.size.height <= 0.0f) {
            continue;
        }
        // The bottom inked row of the letters on the line, where the label
        // draws them (where its node stands). Filtered, a row of texels
        // reaches every pixel whose middle lies less than a texel from its
        // own middle, inside the glyph's box: with a clear texel below it
        // in the glyph's picture, a row at least half a pixel tall always
        // reaches one. Thinner rows (a label drawn at under half its font's
        // size) may fall between pixel middles wherever the label stands,
        // every row of its letters alike, not only the bottom one.
        const sg::SGAffineTransform world = label->nodeToWorldTransform();
        const float rowPixels = texel * world.d * scale;
        if (world.b == 0.0f && world.c == 0.0f && world.d > 0.0f && rowPixels >= 0.5f) {
            const float boxBottom = world.ty + label->baselineGlyphBottom() * world.d;
            float inkBottom = 0.0f;
            bool standing = false;
            sg::SGArray* glyphs = label->getChildren();
            for (unsigned int g = 0; glyphs != nullptr && g < glyphs->count(); ++g) {
                auto* glyph = dynamic_cast<sg::SGSprite*>(glyphs->objectAtIndex(g));
                if (glyph == nullptr || !glyph->isVisible() || glyph->getContentSize().height <= 0.0f ||
                    std::fabs(worldBox(glyph).getMinY() - boxBottom) > 0.01f) {
                    continue;
                }
                const sg::SGRect glyphLetters = glyphInk(label, glyph);
                if (glyphLetters.size.height > 0.0f) {
                    inkBottom = standing ? std::min(inkBottom, glyphLetters.getMinY()) : glyphLetters.getMinY();
                    standing = true;
                }
            }
            const float rowMiddle = (inkBottom + 0.5f * texel * world.d) * scale + origin.y;
            const float low = std::max(rowMiddle - rowPixels, boxBottom * scale + origin.y);
            const float high = rowMiddle + rowPixels;
            // The first pixel middle above low.
            const float middle = std::floor(low - 0.5f) + 1.5f;
            if (standing && middle >= high - 0.001f) {
                std::ostringstream text;
                text << describe(label) << " loses its letters' bottom row (it reaches pixel rows " << low << " to "
                     << high << ", past every pixel's middle)";
                faults.push_back(text.str());
            }
        }
        for (size_t j = 0; j < order.size(); ++j) {
            sg::SGNode* other = order[j];
            if (j == i) {
                continue;
            }
            const NodeFacts::Facts& seen = facts[j];
            if (!seen.shown || isAncestor(label, other) || isAncestor(other, label)) {
                continue;
            }
            const sg::SGRect box = seen.box;
            if (box.size.width <= 0.0f || box.size.height <= 0.0f) {
                continue;
            }
            // A picture of another row of the list drawn over the letters
            // (the chosen row's frame reaching past its row) hides them.
            if (j > i && seen.opaque && separation(ink, box) < -kSlack && otherRow(label, other)) {
                faults.push_back(describe(label) + " is covered by " + describe(other) + " of another row");
                continue;
            }
            // Words drawn over the words of a picture.
            if (seen.words && separation(ink, wordsBand(box)) < -kSlack) {
                faults.push_back(describe(label) + " is written over the caption of " + describe(other));
                continue;
            }
            if (!seen.opaque) {
                continue;
            }
            // A gauge the line is not written on stands clear of its letters
            // (of what its picture inks: a fill may end short of its box).
            const bool bar = seen.bar;
            const bool writtenOn = insideOf(ink, box);
            if (bar && !writtenOn && separation(ink, seen.barInk) < 1.0f &&
                !(j < i && hiddenUnderLetters(order, j, i, ink))) {
                faults.push_back(describe(label) + " touches " + describe(other));
                continue;
            }
            // A line written on a solid box stays on it: where it runs on
            // past the box's side, the edge cuts through its letters.
            const bool solidBox = seen.solidBox;
            if (solidBox && j < i && runsAcrossSide(ink, box)) {
                faults.push_back(describe(label) + " runs across the side of " + describe(other));
                continue;
            }
            // A thin upright rule (a column's divider) across or against
            // the letters.
            const bool rule = seen.rule && box.size.width < 0.5f * ink.size.height &&
                              box.size.height >= 0.8f * ink.size.height;
            const float acrossY = std::min(box.getMaxY(), ink.getMaxY()) - std::max(box.getMinY(), ink.getMinY());
            if (rule && acrossY >= 0.8f * ink.size.height && separation(ink, box) < 1.0f &&
                !(j < i && hiddenUnderLetters(order, j, i, ink))) {
                faults.push_back(describe(label) + " runs into " + describe(other));
            }
        }
    }
    return faults;
}

namespace {

// Every shown table below the node, grids among them.
void shownTables(sg::SGNode* node, std::vector<sg::extension::SGTableView*>& tables)
{
    if (!node->isVisible()) {
        return;
    }
    if (auto* table = dynamic_cast<sg::extension::SGTableView*>(node); table != nullptr && shownOnScreen(table)) {
        tables.push_back(table);
    }
    for (sg::SGNode* child : sgtest::childrenInDrawOrder(node)) {
        shownTables(child, tables);
    }
}

// The cells a table shows: its rows, or a grid's items in them.
std::vector<sg::SGNode*> shownCells(sg::extension::SGTableView* table)
{
    std::vector<sg::SGNode*> cells;
    auto* grid = dynamic_cast<KVEGridView*>(table);
    const unsigned int rows = table->getDataSource() != nullptr ? table->getDataSource()->numberOfCellsInTableView(table) : 0;
    for (unsigned int row = 0; row < rows; ++row) {
        sg::extension::SGTableViewCell* cell = table->cellAtIndex(row);
        if (cell == nullptr || !cell->isVisible()) {
            continue;
        }
        if (grid == nullptr) {
            cells.push_back(cell);
            continue;
        }
        for (int column = 0; column < grid->getColumns(); ++column) {
            sg::SGNode* item = cell->getChildByTag(KVEGridView::kColumnTag + column);
            if (item != nullptr && item->isVisible()) {
                cells.push_back(item);
            }
        }
    }
    return cells;
}

// The share of a cell's shown pixels that must differ from the panel behind
// its table: a row's text, a grid item's picture.
constexpr float kDrawnShare = 0.04f;

// The smallest rectangle holding both; an empty one holds nothing.
sg::SGRect spanning(const sg::SGRect& a, const sg::SGRect& b)
{
    if (a.size.width <= 0.0f || a.size.height <= 0.0f) {
        return b;
    }
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    return sg::SGRect(minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX, std::max(a.getMaxY(), b.getMaxY()) - minY);
}

}  // namespace

std::vector<std::string> emptyCellFaults(sg::SGNode* root, const sgtest::DrawnFrame& with, float scale,
                                         const sg::SGPoint& origin, const std::function<void()>& redraw)
{
    std::vector<std::string> faults;
    if (with.empty()) {
        return faults;
    }
    std::vector<sg::extension::SGTableView*> tables;
    shownTables(root, tables);
    for (sg::extension::SGTableView* table : tables) {
        const std::vector<sg::SGNode*> cells = shownCells(table);
        if (cells.empty()) {
            continue;
        }
        // A cell scrolled out of its view, or a sliver of one, shows nothing
        // to judge; the part off the window is not counted.
        struct Judged {
            sg::SGRect box;
            sg::SGRect pixels;
        };
        std::vector<Judged> judged;
        sg::SGRect read;
        for (sg::SGNode* cell : cells) {
            const sg::SGRect box = shownBox(cell);
            if (box.size.width < 8.0f || box.size.height < 8.0f) {
                continue;
            }
            const sg::SGRect pixels(box.getMinX() * scale + origin.x, box.getMinY() * scale + origin.y,
                                    box.size.width * scale, box.size.height * scale);
            judged.push_back({box, pixels});
            read = spanning(read, pixels);
        }
        // The frame without the table is read back only where its cells lie.
        table->setVisible(false);
        const sgtest::DrawnFrame without = sgtest::drawOffscreenWithin(with.width, with.height, read, redraw);
        table->setVisible(true);
        for (const Judged& cell : judged) {
            const sg::SGRect& box = cell.box;
            const float share = sgtest::differingShare(with, without, cell.pixels);
            if (share < kDrawnShare) {
                std::ostringstream text;
                text << (dynamic_cast<KVEGridView*>(table) != nullptr ? "grid item" : "table row") << " at ("
                     << std::lround(box.getMinX()) << ", " << std::lround(box.getMinY()) << ") size "
                     << std::lround(box.size.width) << " x " << std::lround(box.size.height) << " draws "
                     << std::lround(share * 100.0f) << "% of its pixels over the panel behind it";
                faults.push_back(text.str());
            }
        }
    }
    return faults;
}

std::vector<std::string> showThroughFaults(sg::SGNode* scene, sg::SGNode* root, const sgtest::DrawnFrame& with,
                                           float scale, const sg::SGPoint& origin,
                                           const std::function<void()>& redraw)
{
    std::vector<std::string> faults;
    if (with.empty()) {
        return faults;
    }
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(scene, order);
    // Each label of the screens behind with the panel of root drawn over
    // the most of its letters.
    struct Hidden {
        sg::SGLabelBMFont* label;
        sg::SGNode* panel;
        sg::SGRect overlap;
    };
    std::vector<Hidden> hidden;
    NodeFacts facts(order);
    for (size_t i = 0; i < order.size(); ++i) {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(order[i]);
        if (label == nullptr || isAncestor(root, label) || label->getString()[0] == '\0' || !shownOnScreen(label)) {
            continue;
        }
        const sg::SGRect ink = shownInk(label);
        if (ink.size.width <= 0.0f || ink.size.height <= 0.0f) {
            continue;
        }
        Hidden best{label, nullptr, sg::SGRect()};
        for (size_t j = i + 1; j < order.size(); ++j) {
            sg::SGNode* over = order[j];
            // A panel of root (a box, not the screen's decoration).
            const NodeFacts::Facts& seen = facts[j];
            if (!seen.opaque || dynamic_cast<sg::extension::SGScale9Sprite*>(over) == nullptr ||
                itemOf(over) != nullptr || !isAncestor(root, over)) {
                continue;
            }
            // Inside the panel's border, which lets a little through.
            const sg::SGRect outer = seen.box;
            const sg::SGRect cover(outer.getMinX() + 3.0f, outer.getMinY() + 3.0f, outer.size.width - 6.0f,
                                   outer.size.height - 6.0f);
            const float minX = std::max(cover.getMinX(), ink.getMinX());
            const float minY = std::max(cover.getMinY(), ink.getMinY());
            const float maxX = std::min(cover.getMaxX(), ink.getMaxX());
            const float maxY = std::min(cover.getMaxY(), ink.getMaxY());
            if (maxX - minX <= kSlack || maxY - minY <= kSlack) {
                continue;
            }
            const sg::SGRect overlap(minX, minY, maxX - minX, maxY - minY);
            if (overlap.size.width * overlap.size.height > best.overlap.size.width * best.overlap.size.height) {
                best = Hidden{label, over, overlap};
            }
        }
        if (best.panel != nullptr && best.overlap.size.width * best.overlap.size.height >=
                                         0.5f * ink.size.width * ink.size.height) {
            hidden.push_back(best);
        }
    }
    if (hidden.empty()) {
        return faults;
    }
    // One frame drawn without all of them: whatever differs under a panel is
    // letters of the screens behind showing through it.
    // It is read back only under the panels.
    const auto pixelsOf = [&](const Hidden& h) {
        return sg::SGRect(h.overlap.getMinX() * scale + origin.x, h.overlap.getMinY() * scale + origin.y,
                          h.overlap.size.width * scale, h.overlap.size.height * scale);
    };
    sg::SGRect read;
    for (const Hidden& h : hidden) {
        h.label->setVisible(false);
        read = spanning(read, pixelsOf(h));
    }
    const sgtest::DrawnFrame without = sgtest::drawOffscreenWithin(with.width, with.height, read, redraw);
    for (const Hidden& h : hidden) {
        h.label->setVisible(true);
    }
    for (const Hidden& h : hidden) {
        const sg::SGRect pixels = pixelsOf(h);
        // Letters dimmed below this step of a colour channel no longer read.
        constexpr int kReadableStep = 12;
        const float share = sgtest::differingShare(with, without, pixels, kReadableStep);
        // A panel's border lets a few pixels through; letters change far more.
        if (share >= 0.05f) {
            std::ostringstream text;
            text << describe(h.label) << " shows through " << describe(h.panel) << " ("
                 << std::lround(share * 100.0f) << "% of the pixels it covers)";
            faults.push_back(text.str());
        }
    }
    return faults;
}

std::vector<std::string> bandInkFaults(sg::SGNode* scene, sg::SGNode* root, const sgtest::DrawnFrame& with,
                                       float scale, const sg::SGPoint& origin, const std::function<void()>& redraw)
{
    std::vector<std::string> faults;
    if (with.empty()) {
        return faults;
    }
    static const char* const kBandFrames[] = {"ui_table7_headerrow.png"};
    std::vector<sg::SGNode*> order;
    sgtest::drawOrder(scene, order);
    // Each label drawn over a band of root, with the parts of its letters
    // (the glyphs' boxes) that lie on the band.
    struct Laid {
        sg::SGLabelBMFont* label;
        sg::SGNode* band;
        std::vector<sg::SGRect> letters;
    };
    std::vector<Laid> laid;
    std::vector<sg::SGNode*> bands;
    for (size_t i = 0; i < order.size(); ++i) {
        sg::SGNode* band = order[i];
        if (!isAncestor(root, band) || !showsFrame(band, kBandFrames) || !shownOnScreen(band)) {
            continue;
        }
        const sg::SGRect under = shownBox(band);
        const size_t before = laid.size();
        for (size_t j = i + 1; j < order.size() && under.size.width > 0.0f && under.size.height > 0.0f; ++j) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(order[j]);
            if (label == nullptr || label->getString()[0] == '\0' || !shownOnScreen(label)) {
                continue;
            }
            const sg::SGRect shown = shownBox(label);
            Laid over{label, band, {}};
            sg::SGArray* glyphs = label->getChildren();
            for (unsigned k = 0; glyphs != nullptr && k < glyphs->count(); ++k) {
                auto* glyph = dynamic_cast<sg::SGSprite*>(glyphs->objectAtIndex(k));
                if (glyph == nullptr || !glyph->isVisible()) {
                    continue;
                }
                const sg::SGRect box = worldBox(glyph);
                const float minX = std::max({box.getMinX(), under.getMinX(), shown.getMinX()});
                const float minY = std::max({box.getMinY(), under.getMinY(), shown.getMinY()});
                const float maxX = std::min({box.getMaxX(), under.getMaxX(), shown.getMaxX()});
                const float maxY = std::min({box.getMaxY(), under.getMaxY(), shown.getMaxY()});
                if (maxX - minX >= 1.0f && maxY - minY >= 1.0f) {
                    over.letters.emplace_back(minX, minY, maxX - minX, maxY - minY);
                }
            }
            if (!over.letters.empty()) {
                laid.push_back(std::move(over));
            }
        }
        if (laid.size() > before) {
            bands.push_back(band);
        }
    }
    if (laid.empty()) {
        return faults;
    }
    // It is read back only where the letters lie on the bands.
    sg::SGRect read;
    for (const Laid& l : laid) {
        for (const sg::SGRect& letter : l.letters) {
            read = spanning(read, sg::SGRect(letter.getMinX() * scale + origin.x, letter.getMinY() * scale + origin.y,
                                             letter.size.width * scale, letter.size.height * scale));
        }
    }
    for (sg::SGNode* band : bands) {
        band->setVisible(false);
    }
    const sgtest::DrawnFrame without = sgtest::drawOffscreenWithin(with.width, with.height, read, redraw);
    for (sg::SGNode* band : bands) {
        band->setVisible(true);
    }
    for (const Laid& l : laid) {
        // The band's faint tint shifts a channel by a few steps; a line of it
        // drawn through the letters changes the pixels between their strokes
        // by far more than this.
        constexpr int kInkStep = 64;
        float changed = 0.0f;
        float area = 0.0f;
        for (const sg::SGRect& letter : l.letters) {
            const sg::SGRect pixels(letter.getMinX() * scale + origin.x, letter.getMinY() * scale + origin.y,
                                    letter.size.width * scale, letter.size.height * scale);
            const float pixelArea = pixels.size.width * pixels.size.height;
            changed += sgtest::differingShare(with, without, pixels, kInkStep) * pixelArea;
            area += pixelArea;
        }
        if (area > 0.0f && changed >= 0.01f * area) {
            std::ostringstream text;
            text << "the ink of " << describe(l.band) << " runs through the letters of " << describe(l.label) << " ("
                 << std::lround(changed / area * 100.0f) << "% of their pixels on it)";
            faults.push_back(text.str());
        }
    }
    return faults;
}

bool writeScreenshot(const std::string& path, const sgtest::DrawnFrame& drawn)
{
    if (drawn.empty()) {
        return false;
    }
    // One picture's memory serves every picture of its size (each pixel is
    // written anew): new memory for each had the kernel clear every page.
    static sgtool::RgbaImage image;
    if (image.width != drawn.width || image.height != drawn.height) {
        image = sgtool::RgbaImage(drawn.width, drawn.height);
    }
    const size_t rowBytes = static_cast<size_t>(drawn.width) * 4;
    for (int y = 0; y < drawn.height; ++y) {
        // GL counts rows from the bottom; the picture is opaque.
        const std::uint8_t* src = &drawn.rgba[static_cast<size_t>(drawn.height - 1 - y) * rowBytes];
        std::uint8_t* dst = image.at(0, y);
        std::copy(src, src + rowBytes, dst);
        for (size_t alpha = 3; alpha < rowBytes; alpha += 4) {
            dst[alpha] = 255;
        }
    }
    std::string error;
    return sgtool::writePng(path, image, &error, sgtool::PngPacking::Quickest);
}

}  // namespace screentest
