/*
 * Shows a text as one child sprite per visible glyph, each tagged with the index of its character
 * in m_string. A new text is kept unwrapped in m_initialString, and updateLabel derives everything
 * else from it: a plain left-aligned layout, then wrapping, then alignment. Wrapping and alignment
 * measure the sprites that the layout before them placed, so the three steps cannot change order.
 * The setString overloads with needUpdateLabel false only lay out a text, which lets updateLabel
 * and wrapLines call them without recursing. Sprites are hidden and reused by tag, not removed,
 * when the text changes.
 */
#include "labels/SGLabelBMFont.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <cstring>

#include "base/SGArray.h"
#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "labels/SGBMFontConfiguration.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "sprites/SGSprite.h"

namespace sg {

namespace {

// Passed in place of the parent's colour when the label does not follow its parent.
constexpr sgColor3B kWhite{255, 255, 255};

// Read again at each layout, so a changed factor shows once the label is next laid out.
float contentScaleFactor()
{
    return SGDirector::sharedDirector()->getContentScaleFactor();
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

SGLabelBMFont* SGLabelBMFont::create(const char* text, const char* fntFile)
{
    return create(text, fntFile, kSGLabelAutomaticWidth, kSGTextAlignmentLeft, SGPointZero);
}

SGLabelBMFont* SGLabelBMFont::create(const char* text, const char* fntFile, float width)
{
    return create(text, fntFile, width, kSGTextAlignmentLeft, SGPointZero);
}

SGLabelBMFont* SGLabelBMFont::create(const char* text, const char* fntFile, float width, SGTextAlignment alignment,
                                     const SGPoint& imageOffset)
{
    auto* label = new SGLabelBMFont();
    if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

void SGLabelBMFont::purgeCachedData()
{
    // Labels already made keep their font, because initWithFont retains the configuration for each
    // of them.
    FNTConfigRemoveCache();
}

SGLabelBMFont::~SGLabelBMFont()
{
    SG_SAFE_RELEASE(m_configuration);
}

bool SGLabelBMFont::init()
{
    // Leaves the label without a configuration. Layout then places no glyphs and gives a size of
    // zero, whatever text is set later, until a font is supplied.
    return initWithString(nullptr, nullptr, kSGLabelAutomaticWidth, kSGTextAlignmentLeft, SGPointZero);
}

bool SGLabelBMFont::initWithString(const char* text, const char* fntFile, float width, SGTextAlignment alignment,
                                   const SGPoint& imageOffset)
{
    if (fntFile == nullptr) {
        return initWithFont(text, nullptr, nullptr, SGTexture2D::create(), width, alignment, imageOffset);
    }
    SGBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
    if (configuration == nullptr) {
        SGLog("SGLabelBMFont: cannot load the font \"%s\"", fntFile);
        return false;
    }
    // Without its page image a label could only ever draw garbage: refuse it.
    SGTexture2D* texture = SGTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName());
    if (texture == nullptr) {
        SGLog("SGLabelBMFont: cannot load the page image \"%s\" of the font \"%s\"", configuration->getAtlasName(),
              fntFile);
        return false;
    }
    // Reached only once both font and page image are loaded, so a failed load leaves the label's
    // current configuration untouched.
    return initWithFont(text, configuration, fntFile, texture, width, alignment, imageOffset);
}

bool SGLabelBMFont::initWithFont(const char* text, SGBMFontConfiguration* configuration, const char* fntFile,
                                 SGTexture2D* texture, float width, SGTextAlignment alignment,
                                 const SGPoint& imageOffset)
{
    if (configuration != nullptr) {
        // Retain comes before release because the label may already hold this same configuration;
        // releasing first could destroy it. A null configuration leaves the present one in place.
        configuration->retain();
        SG_SAFE_RELEASE(m_configuration);
        m_configuration = configuration;
        m_fntFile = fntFile != nullptr ? fntFile : "";
    }
    const char* safeText = text != nullptr ? text : "";
    // The byte count is enough as capacity: UTF-8 never takes fewer bytes than UTF-16 takes units,
    // and a unit yields at most one glyph. A two-byte character becomes one unit, a four-byte one
    // becomes two.
    if (!SGSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(std::strlen(safeText)))) {
        return false;
    }

    m_width = width;
    m_alignment = alignment;
    m_rgba.resetColorAndOpacity();
    m_rgba.cascadeOpacityEnabled = true;
    m_rgba.cascadeColorEnabled = true;
    m_contentSize = SGSizeZero;
    m_isOpacityModifyRGB = m_textureAtlas->getTexture()->hasPremultipliedAlpha();
    // Set directly: the anchor in points follows once the text gives a size.
    m_anchorPoint = SGPoint(0.5f, 0.5f);
    m_imageOffset = imageOffset;

    // Comes last because it lays the text out at once, reading the width, alignment, image offset
    // and colour state set above.
    setString(safeText, true);
    return true;
}

// ---------------------------------------------------------------------------
// Text

void SGLabelBMFont::setString(const char* text)
{
    setString(text, true);
}

void SGLabelBMFont::setCString(const char* text)
{
    setString(text, true);
}

const char* SGLabelBMFont::getString()
{
    return m_initialStringUTF8.c_str();
}

void SGLabelBMFont::setString(const char* text, bool needUpdateLabel)
{
    const char* safeText = text != nullptr ? text : "";
    if (needUpdateLabel) {
        // Only a text meant as the label's own is remembered for getString; a mere layout pass
        // leaves it alone.
        m_initialStringUTF8 = safeText;
    }
    const std::u16string converted = SGBMFontLayout::utf8ToUtf16(safeText);
    setString(converted.c_str(), needUpdateLabel);
}

void SGLabelBMFont::setString(const char16_t* text, bool needUpdateLabel)
{
    // Copied before a member is changed, so the pointer may refer to the label's own m_string or
    // m_initialString.
    std::u16string copy = text != nullptr ? std::u16string(text) : std::u16string();
    if (needUpdateLabel) {
        // The label is laid out afresh from the new text right away; laying
        // out the text it showed before would be thrown away.
        m_initialString = std::move(copy);
        updateLabel();
        return;
    }
    m_string = std::move(copy);

    // Hide every glyph first; createFontChars shows again those the new text uses. Going from 5
    // glyphs to 3 leaves the last two sprites hidden, ready for a longer text.
    if (m_children != nullptr) {
        for (unsigned int i = 0; i < m_children->count(); ++i) {
            static_cast<SGNode*>(m_children->objectAtIndex(i))->setVisible(false);
        }
    }
    createFontChars();
}

int SGLabelBMFont::kerningAmountForFirst(unsigned int first, unsigned int second) const
{
    return m_configuration != nullptr ? m_configuration->kerningAmount(first, second) : 0;
}

std::vector<SGSprite*> SGLabelBMFont::glyphSpritesByTag(size_t count) const
{
    std::vector<SGSprite*> sprites(count, nullptr);
    if (m_children == nullptr) {
        return sprites;
    }
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        auto* sprite = dynamic_cast<SGSprite*>(m_children->objectAtIndex(i));
        if (sprite == nullptr) {
            continue;
        }
        const int tag = sprite->getTag();
        // The first child with a given tag wins. Tags of count or more belong to sprites left from
        // a longer text and are passed over. The returned pointers are borrowed, with null where a
        // character has no sprite.
        if (tag >= 0 && static_cast<size_t>(tag) < count && sprites[static_cast<size_t>(tag)] == nullptr) {
            sprites[static_cast<size_t>(tag)] = sprite;
        }
    }
    return sprites;
}

void SGLabelBMFont::createFontChars()
{
    const SGBMTextLayout layout =
        SGBMFontLayout::layoutGlyphs(m_string, m_configuration, contentScaleFactor(), m_imageOffset);
    // The size still counts without glyphs: the text "\n" takes one line height, though it has
    // nothing to draw.
    if (layout.glyphs.empty()) {
        setContentSize(layout.contentSize);
        return;
    }

    // Collected once for the whole text, to spare a search through the children for each glyph.
    // Every glyph.index is below m_string.size(), so the lookup stays in range.
    std::vector<SGSprite*> sprites = glyphSpritesByTag(m_string.size());
    SGTexture2D* texture = m_textureAtlas->getTexture();
    for (const SGBMGlyphPlacement& glyph : layout.glyphs) {
        SGSprite* sprite = sprites[glyph.index];
        if (sprite != nullptr) {
            sprite->setVisible(true);
        } else {
            sprite = new SGSprite();
            if (!sprite->initWithTexture(texture, glyph.rect)) {
                sprite->release();
                // A glyph whose sprite cannot be set up is left out; the others keep their places,
                // since the layout is already computed.
                continue;
            }
            const int index = static_cast<int>(glyph.index);
            // The index serves as both z order and tag, and the tag is how glyphSpritesByTag finds
            // the sprite again. The release below gives up the reference from new, leaving the
            // sprite to the child list.
            addChild(sprite, index, index);
            sprite->release();
            // A new sprite has missed earlier colour and opacity changes, so it takes over the
            // label's current state here. Reused sprites got those changes as children.
            sprite->setOpacityModifyRGB(m_isOpacityModifyRGB);
            sprite->updateDisplayedColor(m_rgba.displayedColor);
            sprite->updateDisplayedOpacity(m_rgba.displayedOpacity);
            sprites[glyph.index] = sprite;
        }
        // Needed for reused sprites too: the same index may now stand for another character, with
        // another picture and place.
        sprite->setTextureRect(glyph.rect, false, glyph.rect.size);
        sprite->setPosition(glyph.centre);
    }
    setContentSize(layout.contentSize);
}

// ---------------------------------------------------------------------------
// Wrapping and alignment

void SGLabelBMFont::updateLabel()
{
    const std::u16string userText = m_initialString;
    // Starts from the unwrapped text each time, so breaks from an earlier width vanish and earlier
    // alignment shifts do not add up: this pass gives each visible glyph a fresh position.
    setString(userText.c_str(), false);
    if (m_width > 0.0f) {
        wrapLines();
    }
    if (m_alignment != kSGTextAlignmentLeft) {
        alignLines();
    }
}

std::vector<SGBMGlyphSpan> SGLabelBMFont::wrappingSpans() const
{
    const std::vector<SGSprite*> sprites = glyphSpritesByTag(m_string.size());
    std::vector<SGBMGlyphSpan> spans(m_string.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        SGSprite* sprite = sprites[i];
        if (sprite == nullptr || !sprite->isVisible()) {
            continue;
        }
        // Spans are scaled because m_width is compared in scaled units. A sprite at x 10, 8 wide
        // and anchored at its middle, spans 12 to 28 at scale 2; a width of 100 then holds 50
        // unscaled units.
        const float x = sprite->getPosition().x * m_scaleX;
        const float halfExtent = sprite->getContentSize().width * m_scaleX * sprite->getAnchorPoint().x;
        // Lines break on the glyphs' own edges, from the first one's left.
        const float left = x - halfExtent;
        const float right = x + halfExtent;
        spans[i] = SGBMGlyphSpan{true, left, right};
    }
    return spans;
}

void SGLabelBMFont::wrapLines()
{
    // The spans must describe exactly this m_string, one per character, so they are measured
    // before it changes.
    const std::u16string wrapped =
        SGBMFontLayout::wrapText(m_string, wrappingSpans(), m_width, m_lineBreakWithoutSpace);
    // Text that fits its width is laid out already.
    if (wrapped != m_string) {
        // Inserted line feeds move the indices: if "abcd" becomes "ab\ncd", c goes from index 2 to
        // 3. The second layout therefore matches sprites to characters anew. m_initialString keeps
        // the text without these breaks.
        setString(wrapped.c_str(), false);
    }
}

void SGLabelBMFont::alignLines()
{
    const std::vector<SGSprite*> sprites = glyphSpritesByTag(m_string.size());
    std::vector<SGBMGlyphSpan> spans(m_string.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        SGSprite* sprite = sprites[i];
        if (sprite != nullptr && sprite->isVisible()) {
            // Unscaled, unlike wrappingSpans, because the shifts are applied to positions in the
            // label's own space and compared with the unscaled content width.
            const float right = sprite->getPosition().x + sprite->getContentSize().width * 0.5f;
            // alignmentShifts reads only the right edge, so the left one is just filled with the
            // same value.
            spans[i] = SGBMGlyphSpan{true, right, right};
        }
    }
    // With a content width of 100, a line ending at 60 moves by 20 when centred and by 40 when
    // aligned right. One shift applies to the whole line, so the gaps between its glyphs stay the
    // same.
    const std::vector<float> shifts =
        SGBMFontLayout::alignmentShifts(m_string, spans, m_contentSize.width, m_alignment);
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i] != nullptr && shifts[i] != 0.0f) {
            const SGPoint& position = sprites[i]->getPosition();
            sprites[i]->setPosition(SGPoint(position.x + shifts[i], position.y));
        }
    }
}

void SGLabelBMFont::setAlignment(SGTextAlignment alignment)
{
    m_alignment = alignment;
    // A full new layout is needed because the old shifts are already part of the sprites'
    // positions.
    updateLabel();
}

void SGLabelBMFont::setWidth(float width)
{
    m_width = width;
    updateLabel();
}

void SGLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_lineBreakWithoutSpace = breakWithoutSpace;
    updateLabel();
}

// Wrapping measures in the label's scaled units, so a new scale re-wraps.
void SGLabelBMFont::setScaleX(float scaleX)
{
    // The base class has to store the new scale first, since wrappingSpans reads m_scaleX during
    // the update.
    SGSpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void SGLabelBMFont::setScaleY(float scaleY)
{
    SGSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void SGLabelBMFont::setScale(float scale)
{
    SGSpriteBatchNode::setScale(scale);
    updateLabel();
}

// The glyphs are laid out in the label's own space, which the anchor does not
// move: only the anchor in points follows, and the text is not laid out again.
void SGLabelBMFont::setAnchorPoint(const SGPoint& anchorPoint)
{
    if (!anchorPoint.equals(m_anchorPoint)) {
        SGSpriteBatchNode::setAnchorPoint(anchorPoint);
    }
}

// ---------------------------------------------------------------------------
// Colour and opacity. Whether the label takes its parent's values into
// account follows the cascade flags; its own values always reach its glyphs.

void SGLabelBMFont::setColor(const sgColor3B& color)
{
    m_rgba.displayedColor = m_rgba.realColor = color;
    const bool followParent = m_rgba.cascadeColorEnabled;
    // Goes through updateDisplayedColor even when the parent is ignored, because that call also
    // carries the colour on to the glyphs.
    updateDisplayedColor(followParent ? SGRGBACascade::parentDisplayedColor(m_parent) : kWhite);
}

const sgColor3B& SGLabelBMFont::getColor()
{
    return m_rgba.realColor;
}

const sgColor3B& SGLabelBMFont::getDisplayedColor()
{
    return m_rgba.displayedColor;
}

uint8_t SGLabelBMFont::getDisplayedOpacity()
{
    return m_rgba.displayedOpacity;
}

uint8_t SGLabelBMFont::getOpacity()
{
    return m_rgba.realOpacity;
}

void SGLabelBMFont::setOpacity(uint8_t opacity)
{
    m_rgba.displayedOpacity = m_rgba.realOpacity = opacity;
    const bool followParent = m_rgba.cascadeOpacityEnabled;
    updateDisplayedOpacity(followParent ? SGRGBACascade::parentDisplayedOpacity(m_parent) : 255);
}

void SGLabelBMFont::setOpacityModifyRGB(bool value)
{
    m_isOpacityModifyRGB = value;
    // Reaches the sprites that exist now; createFontChars gives the stored value to those made
    // later.
    SGRGBACascade::forEachColouredChild(m_children,
                                        [value](SGRGBAProtocol* child) { child->setOpacityModifyRGB(value); });
}

bool SGLabelBMFont::isOpacityModifyRGB()
{
    return m_isOpacityModifyRGB;
}

bool SGLabelBMFont::isCascadeColorEnabled()
{
    // Answers false whatever setCascadeColorEnabled stored; setColor reads the flag in m_rgba
    // directly.
    return false;
}

void SGLabelBMFont::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    // Only stores the flag. The displayed colour stays as it is until the next setColor takes the
    // flag into account.
    m_rgba.cascadeColorEnabled = cascadeColorEnabled;
}

void SGLabelBMFont::updateDisplayedColor(const sgColor3B& parentColor)
{
    m_rgba.multiplyColor(parentColor);
    m_rgba.passColorTo(m_children);
}

bool SGLabelBMFont::isCascadeOpacityEnabled()
{
    return false;
}

void SGLabelBMFont::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    // As with colour, nothing is recomputed here; setOpacity consults the flag when it is next
    // called.
    m_rgba.cascadeOpacityEnabled = cascadeOpacityEnabled;
}

void SGLabelBMFont::updateDisplayedOpacity(uint8_t parentOpacity)
{
    m_rgba.multiplyOpacity(parentOpacity);
    m_rgba.passOpacityTo(m_children);
}

// ---------------------------------------------------------------------------
// Measuring

float SGLabelBMFont::baselineGlyphBottom()
{
    // Counts how many visible glyphs share each bottom edge, with the edges rounded to 1/64 so
    // that tiny float differences fall together. Bottoms of 4, 4, 4 and 1 give key 256 three times
    // and key 64 once, so the result is 256 / 64 = 4 and a lone descender does not affect it.
    std::map<long, int> bottoms;
    for (unsigned int i = 0; m_children != nullptr && i < m_children->count(); ++i) {
        auto* glyph = dynamic_cast<SGSprite*>(m_children->objectAtIndex(i));
        if (glyph == nullptr || !glyph->isVisible() || glyph->getContentSize().height <= 0.0f) {
            continue;
        }
        ++bottoms[std::lround(glyph->boundingBox().getMinY() * 64.0f)];
    }
    // Stays 0 when no visible glyph has any height, so an empty label answers 0.
    long best = 0;
    int most = 0;
    for (const auto& [bottom, count] : bottoms) {
        // The map runs from the lowest edge upwards and only a strictly higher count replaces the
        // best, so on a tie the lower edge wins.
        if (count > most) {
            best = bottom;
            most = count;
        }
    }
    return static_cast<float>(best) / 64.0f;
}

}  // namespace sg
