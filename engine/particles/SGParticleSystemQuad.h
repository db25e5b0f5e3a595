#pragma once

#include <memory>

#include "particles/SGParticleSystem.h"
#include "platform/SGGL.h"
#include "render/SGTypes.h"

namespace sg {

// The emitter drawn as one textured, coloured square per particle slot: the
// squares of the live particles are rewritten during each update, the vertex
// buffer is uploaded once per frame and all live particles are drawn with
// one indexed draw call. Without a GL view it keeps its squares in memory
// only and draws nothing.
class SGParticleSystemQuad : public SGParticleSystem {
public:
    // Indices are 16-bit: one draw call reaches at most this many squares.
    static constexpr unsigned int kMaxQuadsPerDraw = 16384;

    // A system read from a particle description; null when it cannot be read.
    static SGParticleSystemQuad* create(const char* plistFile);
    // An empty system with room for the given number of particles.
    static SGParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    SGParticleSystemQuad() = default;
    ~SGParticleSystemQuad() override;

    void draw() override;

    void setTotalParticles(unsigned int totalParticles) override;
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    void updateQuadWithParticle(tCCParticle* particle, const SGPoint& newPosition) override;
    void postStep() override;

    void setTexture(SGTexture2D* texture) override;

    // Texture coordinates of every square for the rectangle (in points) of
    // the texture, inset half a texel so that neighbours do not bleed in.
    void initTexCoordsWithRect(const SGRect& pointRect);

    // One square per slot (getAllocatedParticles() of them), in the order
    // top-left, bottom-left, top-right, bottom-right.
    const sgV3F_C4B_T2F_Quad* getQuads() const { return m_quads.get(); }
    // Six per slot.
    const GLushort* getIndices() const { return m_indices.get(); }
    GLuint getVertexBuffer() const { return m_buffersVBO[0]; }
    GLuint getIndexBuffer() const { return m_buffersVBO[1]; }

private:
    void initIndices();
    // Makes both buffers anew; only with a GL view.
    void setupVBO();
    // The buffers exist and may be used: a GL view is attached.
    bool ensureBuffers();
    void deleteBuffers();

    std::unique_ptr<sgV3F_C4B_T2F_Quad[]> m_quads;
    std::unique_ptr<GLushort[]> m_indices;
    GLuint m_buffersVBO[2] = {0, 0};
};

}  // namespace sg
