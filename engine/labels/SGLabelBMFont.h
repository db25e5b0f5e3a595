#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/SGGeometry.h"
#include "labels/SGBMFontLayout.h"
#include "labels/SGLabelProtocol.h"
#include "labels/SGTextAlignment.h"
#include "nodes/SGRGBACascade.h"
#include "nodes/SGRGBAProtocol.h"
#include "render/SGTypes.h"
#include "sprites/SGSpriteBatchNode.h"

namespace sg {

class SGBMFontConfiguration;
class SGSprite;
class SGTexture2D;

// A text in a bitmap font: a sprite batch node on the font's page image with
// one glyph sprite per shown character (tag and z-order = the character's
// index in the laid-out text), all drawn with one call. Lines break at line
// feeds, wrap to a width and are aligned left, centred or right. Glyph sprites
// are kept across text changes: a longer text adds sprites, a shorter one
// hides the ones it does not use.
class SGLabelBMFont : public SGSpriteBatchNode, public SGLabelProtocol, public SGRGBAProtocol {
public:
    // Autoreleased; null when the font or its page image cannot be loaded.
    static SGLabelBMFont* create(const char* text, const char* fntFile);
    static SGLabelBMFont* create(const char* text, const char* fntFile, float width);
    static SGLabelBMFont* create(const char* text, const char* fntFile, float width, SGTextAlignment alignment,
                                 const SGPoint& imageOffset);
    // Drops the cache of parsed fonts.
    static void purgeCachedData();

    SGLabelBMFont() = default;
    ~SGLabelBMFont() override;
    SGLabelBMFont(const SGLabelBMFont&) = delete;
    SGLabelBMFont& operator=(const SGLabelBMFont&) = delete;

    // No font: an empty label on an empty texture.
    bool init() override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    using SGNode::setScale;
    void setScale(float scale) override;
    void setAnchorPoint(const SGPoint& anchorPoint) override;

    // A null text counts as the empty one. False when the font, its page
    // image or the batch node cannot be set up.
    bool initWithString(const char* text, const char* fntFile, float width, SGTextAlignment alignment,
                        const SGPoint& imageOffset);

    // With needUpdateLabel the text becomes the user's text and is wrapped
    // and aligned; without it, it is laid out as it stands.
    virtual void setString(const char16_t* text, bool needUpdateLabel);
    // UTF-8; ill-formed bytes show as U+FFFD (nothing, in a font without it).
    virtual void setString(const char* text, bool needUpdateLabel);
    virtual void setCString(const char* text);
    // Lays the user's text out again: glyphs, wrapping, alignment.
    virtual void updateLabel();
    virtual void setAlignment(SGTextAlignment alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

    // SGLabelProtocol
    void setString(const char* text) override;
    // The UTF-8 text as last set by the user, also when it was ill-formed.
    const char* getString() override;

    // SGRGBAProtocol. The label tints its glyphs itself; isCascade...Enabled
    // answer false so that glyphs never pull colour from it on their own.
    void setColor(const sgColor3B& color) override;
    const sgColor3B& getColor() override;
    const sgColor3B& getDisplayedColor() override;
    uint8_t getDisplayedOpacity() override;
    uint8_t getOpacity() override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;
    bool isCascadeColorEnabled() override;
    void setCascadeColorEnabled(bool cascadeColorEnabled) override;
    void updateDisplayedColor(const sgColor3B& parentColor) override;
    bool isCascadeOpacityEnabled() override;
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    const char* getFntFile() const { return m_fntFile.c_str(); }
    SGBMFontConfiguration* getConfiguration() const { return m_configuration; }
    SGTextAlignment getAlignment() const { return m_alignment; }
    float getWidth() const { return m_width; }
    bool isLineBreakWithoutSpace() const { return m_lineBreakWithoutSpace; }
    const SGPoint& getImageOffset() const { return m_imageOffset; }
    // The text as laid out now, with the line feeds wrapping added.
    const std::u16string& getLaidOutString() const { return m_string; }

    // The bottom of the letters standing on the line (the most common bottom
    // of the glyphs), in the label's own units; 0 without glyphs.
    float baselineGlyphBottom();

    // The font's kerning for a pair of codes, 0 when it has none.
    int kerningAmountForFirst(unsigned int first, unsigned int second) const;
    // Places a glyph sprite for every character of the laid-out text that
    // the font has a glyph for and sets the content size.
    void createFontChars();

protected:
    // Everything that follows loading: the font parsed and its page image a
    // texture. Also the way to give a label a texture of one's own.
    bool initWithFont(const char* text, SGBMFontConfiguration* configuration, const char* fntFile,
                      SGTexture2D* texture, float width, SGTextAlignment alignment, const SGPoint& imageOffset);

    // The glyph sprite of every character index below count, by tag (the
    // first child with the tag); null where there is none.
    std::vector<SGSprite*> glyphSpritesByTag(size_t count) const;
    // Where each visible glyph of the laid-out text lies across its line, in
    // the label's scaled units, for wrapping.
    std::vector<SGBMGlyphSpan> wrappingSpans() const;
    void wrapLines();
    void alignLines();

    std::u16string m_string;         // laid out now
    std::string m_fntFile;
    std::u16string m_initialString;  // as the user set it
    std::string m_initialStringUTF8;
    SGTextAlignment m_alignment = kSGTextAlignmentLeft;
    float m_width = kSGLabelAutomaticWidth;
    SGBMFontConfiguration* m_configuration = nullptr;  // retained
    bool m_lineBreakWithoutSpace = false;
    SGPoint m_imageOffset;
    SGRGBACascade m_rgba{.cascadeColorEnabled = true, .cascadeOpacityEnabled = true};
    bool m_isOpacityModifyRGB = false;
};

}  // namespace sg
