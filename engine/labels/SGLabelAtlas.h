#pragma once

#include <cstdint>
#include <string>

#include "labels/SGAtlasNode.h"
#include "labels/SGLabelProtocol.h"

namespace sg {

// What laying out one character of a char map needs to know.
struct SGCharMapLayout {
    uint32_t itemsPerRow = 0;
    uint32_t itemsPerColumn = 0;
    float itemWidth = 0.0f;   // points: where the quads go
    float itemHeight = 0.0f;
    float itemWidthInPixels = 0.0f;  // pixels: which texels they show
    float itemHeightInPixels = 0.0f;
    float textureWidth = 0.0f;  // pixels
    float textureHeight = 0.0f;
    uint32_t mapStartChar = 0;
};

// A text drawn from a character map: each byte of the string selects the
// grid cell (byte - start character) mod 256, counted along the rows of the
// texture. A byte whose cell lies outside the texture's grid shows as a
// blank of one item's width.
class SGLabelAtlas : public SGAtlasNode, public SGLabelProtocol {
public:
    // Autoreleased; null when the atlas node refuses the texture.
    static SGLabelAtlas* create(const char* text, SGTexture2D* texture, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);

    SGLabelAtlas() = default;
    ~SGLabelAtlas() override = default;

    bool initWithString(const char* text, SGTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);

    void updateAtlasValues() override;

    // SGLabelProtocol. A null text counts as the empty one.
    void setString(const char* label) override;
    const char* getString() override;

    uint32_t getMapStartChar() const { return m_mapStartChar; }

    // The grid cell of a byte, or false when it lies outside the grid.
    static bool cellForCharacter(const SGCharMapLayout& layout, unsigned char character, uint32_t* column,
                                 uint32_t* row);
    // The quad of the character at index: texture coordinates half a texel
    // inside its cell, vertices one item wide from index x itemWidth. A byte
    // outside the grid gets a quad of no area.
    static sgV3F_C4B_T2F_Quad quadForCharacter(const SGCharMapLayout& layout, unsigned char character,
                                               unsigned int index, sgColor4B color);

protected:
    SGCharMapLayout currentLayout();

    std::string m_string;
    uint32_t m_mapStartChar = 0;
};

}  // namespace sg
