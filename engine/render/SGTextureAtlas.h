#pragma once

#include <cstddef>
#include <memory>

#include "base/SGObject.h"
#include "platform/SGGL.h"
#include "render/SGTypes.h"

namespace sg {

class SGTexture2D;

// The GL entry points an atlas calls. The default table calls GL; tests
// install recording doubles so that the bookkeeping runs without a context.
struct SGTextureAtlasGLCalls {
    void (*genBuffers)(GLsizei count, GLuint* buffers);
    void (*deleteBuffers)(GLsizei count, const GLuint* buffers);
    void (*bindBuffer)(GLenum target, GLuint buffer);
    void (*bufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void (*bufferSubData)(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
    void (*vertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                const void* pointer);
    void (*drawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);
};

// Draws many textured quads of one texture with one draw call: the quads live
// in memory, mirrored in a GL vertex buffer, and a fixed index buffer turns
// each into two triangles (tl, bl, tr) and (br, tr, bl).
//
// Indices are 16-bit, so one draw call reaches at most kMaxQuadsPerDraw
// quads; a longer range is drawn in several calls. Only the drawn range of
// changed quads is uploaded; changes outside it stay pending for later draws.
// Callers keep indices below the capacity and removals within the quads in
// use; these operations do not check.
class SGTextureAtlas : public SGObject {
public:
    // 65536 vertices, four a quad.
    static constexpr unsigned int kMaxQuadsPerDraw = 16384;

    static SGTextureAtlas* createWithTexture(SGTexture2D* texture, unsigned int capacity);

    SGTextureAtlas() = default;
    ~SGTextureAtlas() override;
    SGTextureAtlas(const SGTextureAtlas&) = delete;
    SGTextureAtlas& operator=(const SGTextureAtlas&) = delete;

    virtual unsigned int getTotalQuads() const { return m_uTotalQuads; }
    virtual unsigned int getCapacity() const { return m_uCapacity; }
    virtual SGTexture2D* getTexture() const { return m_pTexture; }
    virtual void setTexture(SGTexture2D* texture);
    // The quad storage; the caller is expected to change quads through it,
    // so all of them count as changed.
    virtual sgV3F_C4B_T2F_Quad* getQuads();
    // Copies capacity quads from the array.
    virtual void setQuads(const sgV3F_C4B_T2F_Quad* quads);

    bool initWithTexture(SGTexture2D* texture, unsigned int capacity);

    void updateQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads();
    void increaseTotalQuadsWith(unsigned int amount);
    bool resizeCapacity(unsigned int newCapacity);

    void drawQuads();
    void drawNumberOfQuads(unsigned int n, unsigned int start);

    // Quads changed since they were last uploaded: [dirtyBegin, dirtyEnd).
    bool isDirty() const { return m_uDirtyBegin < m_uDirtyEnd; }
    void setDirty(bool dirty);
    unsigned int getDirtyBegin() const { return m_uDirtyBegin; }
    unsigned int getDirtyEnd() const { return m_uDirtyEnd; }

    // Six indices for each of the first min(capacity, kMaxQuadsPerDraw) quads.
    const GLushort* getIndices() const { return m_pIndices.get(); }
    unsigned int getIndexedQuads() const;
    GLuint getVertexBuffer() const { return m_uBuffersVBO[0]; }
    GLuint getIndexBuffer() const { return m_uBuffersVBO[1]; }

    // Installs calls (kept by pointer, must outlive their use); null restores GL.
    static void setGLCalls(const SGTextureAtlasGLCalls* calls);

private:
    void setupIndices();
    void mapBuffers();
    void markDirty(unsigned int begin, unsigned int end);
    void markClean(unsigned int begin, unsigned int end);
    void freeStorage();

    std::unique_ptr<GLushort[]> m_pIndices;
    GLuint m_uBuffersVBO[2] = {0, 0};
    unsigned int m_uDirtyBegin = 0;
    unsigned int m_uDirtyEnd = 0;
    unsigned int m_uTotalQuads = 0;
    unsigned int m_uCapacity = 0;
    SGTexture2D* m_pTexture = nullptr;
    std::unique_ptr<sgV3F_C4B_T2F_Quad[]> m_pQuads;
};

}  // namespace sg
