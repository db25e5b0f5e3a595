#pragma once

#include <cstdint>

#include "base/SGGeometry.h"
#include "nodes/SGNodeRGBA.h"
#include "render/SGTypes.h"

namespace sg {
class SGSprite;
class SGSpriteBatchNode;
class SGSpriteFrame;
}  // namespace sg

namespace sg::extension {

// Tags of the nine parts inside the batch node.
enum SGScale9Part : int {
    kSGScale9Centre = 0,
    kSGScale9Top = 1,
    kSGScale9Left = 2,
    kSGScale9Right = 3,
    kSGScale9Bottom = 4,
    kSGScale9TopRight = 5,
    kSGScale9TopLeft = 6,
    kSGScale9BottomRight = 7,
    kSGScale9BottomLeft = 8,
};

// One image region drawn at any size without stretching its border. Cap
// insets cut the region into a 3 x 3 grid: corners keep their size, the top
// and bottom edges stretch across, the left and right edges up and down, and
// the centre both ways. The nine parts are sprites of one batch node, so the
// whole frame is drawn from one texture in one call.
//
// Cap insets are given in region coordinates (origin at the region's
// top-left, y down): x = left column width, y = top row height, width and
// height = the centre's. Zero insets mean thirds.
class SGScale9Sprite : public SGNodeRGBA {
public:
    // Null when the sprite-frame cache has no such frame (the one-argument
    // form also logs it).
    static SGScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName);
    static SGScale9Sprite* createWithSpriteFrameName(const char* spriteFrameName, const SGRect& capInsets);
    // Null for a null frame or one without texture.
    static SGScale9Sprite* createWithSpriteFrame(SGSpriteFrame* spriteFrame);
    static SGScale9Sprite* createWithSpriteFrame(SGSpriteFrame* spriteFrame, const SGRect& capInsets);
    // Null when the image cannot be loaded. A zero rect takes the whole image.
    static SGScale9Sprite* create(const char* file, const SGRect& rect, const SGRect& capInsets);
    static SGScale9Sprite* create(const char* file);
    // An empty sprite with no parts.
    static SGScale9Sprite* create();

    SGScale9Sprite() = default;
    ~SGScale9Sprite() override;
    SGScale9Sprite(const SGScale9Sprite&) = delete;
    SGScale9Sprite& operator=(const SGScale9Sprite&) = delete;

    bool init() override;
    // Marks the parts for layout at the next draw.
    void setContentSize(const SGSize& size) override;
    void visit() override;

    virtual SGSize getOriginalSize();
    virtual SGSize getPreferredSize();
    virtual void setPreferredSize(const SGSize& size);
    virtual SGRect getCapInsets();
    virtual void setCapInsets(const SGRect& capInsets);
    virtual float getInsetLeft();
    virtual void setInsetLeft(float inset);
    virtual float getInsetTop();
    virtual void setInsetTop(float inset);
    virtual float getInsetRight();
    virtual void setInsetRight(float inset);
    virtual float getInsetBottom();
    virtual void setInsetBottom(float inset);
    virtual bool initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, const SGRect& capInsets);
    virtual bool initWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, bool rotated,
                                   const SGRect& capInsets);
    virtual bool initWithFile(const char* file);
    virtual bool initWithFile(const SGRect& capInsets, const char* file);
    virtual bool initWithFile(const char* file, const SGRect& rect);
    virtual bool initWithFile(const char* file, const SGRect& rect, const SGRect& capInsets);
    virtual bool initWithSpriteFrame(SGSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrame(SGSpriteFrame* spriteFrame, const SGRect& capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, const SGRect& capInsets);
    // Rebuilds the nine parts from a region of the batch node's texture.
    virtual bool updateWithBatchNode(SGSpriteBatchNode* batchNode, const SGRect& rect, bool rotated,
                                     const SGRect& capInsets);
    // Ignored (logged) for a null frame or one without texture.
    virtual void setSpriteFrame(SGSpriteFrame* spriteFrame);

    // The colour part: the values go to the nine parts; the node's own
    // colour and opacity are left alone.
    void setColor(const sgColor3B& color) override;
    const sgColor3B& getColor() override;
    uint8_t getOpacity() override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;
    void updateDisplayedColor(const sgColor3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // Places and scales the parts for the content size.
    void updatePositions();

    SGSpriteBatchNode* getBatchNode() const { return m_scale9Image; }
    // One of the nine parts by its tag, or null.
    SGSprite* getPart(SGScale9Part part) const;
    const SGRect& getSpriteRect() const { return m_spriteRect; }
    bool isSpriteFrameRotated() const { return m_spriteFrameRotated; }
    bool arePositionsDirty() const { return m_positionsAreDirty; }

protected:
    // The cap insets from the four side insets.
    void updateCapInset();
    void releaseParts();
    // Calls visit on each part that exists.
    template <typename Visit>
    void forEachPart(Visit visit) const;

    SGSize m_originalSize;
    SGSize m_preferredSize;
    SGRect m_capInsets;
    float m_insetLeft = 0.0f;
    float m_insetTop = 0.0f;
    float m_insetRight = 0.0f;
    float m_insetBottom = 0.0f;
    bool m_spritesGenerated = false;
    SGRect m_spriteRect;
    bool m_spriteFrameRotated = false;
    SGRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    SGSpriteBatchNode* m_scale9Image = nullptr;  // retained, and a child
    SGSprite* m_topLeft = nullptr;               // the parts: one reference each
    SGSprite* m_top = nullptr;
    SGSprite* m_topRight = nullptr;
    SGSprite* m_left = nullptr;
    SGSprite* m_centre = nullptr;
    SGSprite* m_right = nullptr;
    SGSprite* m_bottomLeft = nullptr;
    SGSprite* m_bottom = nullptr;
    SGSprite* m_bottomRight = nullptr;
    bool m_opacityModifyRGB = false;
    uint8_t m_opacity = 255;
    sgColor3B m_colorUnmodified{255, 255, 255};
};

}  // namespace sg::extension
