#ifndef SG_NODES_SGLAYERCOLOR_H
#define SG_NODES_SGLAYERCOLOR_H

#include "nodes/SGBlendProtocol.h"
#include "nodes/SGLayerRGBA.h"
#include "render/SGTypes.h"

namespace sg {

// A solid, blended rectangle over the layer's content size, drawn as one
// triangle strip with the position-colour program.
class SGLayerColor : public SGLayerRGBA, public SGBlendProtocol {
public:
    SGLayerColor();
    ~SGLayerColor() override;

    static SGLayerColor* create();
    static SGLayerColor* create(const sgColor4B& color);
    static SGLayerColor* create(const sgColor4B& color, float width, float height);

    bool init() override;
    void setContentSize(const SGSize& size) override;
    void draw() override;

    void setColor(const sgColor3B& color) override;
    void setOpacity(uint8_t opacity) override;
    // A cascading parent changes the displayed values: the vertex colours
    // follow, so that what is drawn matches what is reported.
    void updateDisplayedColor(const sgColor3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    void setBlendFunc(sgBlendFunc blendFunc) override;
    sgBlendFunc getBlendFunc() override;

    virtual bool initWithColor(const sgColor4B& color);
    virtual bool initWithColor(const sgColor4B& color, float width, float height);
    // The four vertex colours from the displayed colour and opacity.
    virtual void updateColor();

    // Corners in the order (0, 0), (w, 0), (0, h), (w, h): a triangle strip.
    const sgVertex2F* getSquareVertices() const { return m_squareVertices; }
    const sgColor4F* getSquareColors() const { return m_squareColors; }

protected:
    sgVertex2F m_squareVertices[4] = {};
    sgColor4F m_squareColors[4] = {};
    sgBlendFunc m_blendFunc = kSGBlendFuncPremultiplied;
};

}  // namespace sg

#endif  // SG_NODES_SGLAYERCOLOR_H
