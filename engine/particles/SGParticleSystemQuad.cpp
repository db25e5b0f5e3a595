/*
 * Turns a particle system's simulation state into textured squares and draws them through two GL
 * buffers. During an update, updateQuadWithParticle writes one square into the memory array at
 * slot m_particleIdx, postStep copies that array into the vertex buffer, and draw issues indexed
 * calls for the first m_particleIdx slots. The index array depends only on slot numbers, so it is
 * filled and uploaded when storage is made or grown, not per frame. Buffers and shader program can
 * be missing when initialisation ran without a GL context; postStep and draw then fetch what they
 * need once there is one. Array sizes follow m_allocatedParticles, which can exceed the current
 * capacity m_totalParticles.
 */
#include "particles/SGParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"

namespace sg {

namespace {

constexpr size_t kQuadBytes = sizeof(sgV3F_C4B_T2F_Quad);
constexpr GLsizei kVertexStride = sizeof(sgV3F_C4B_T2F);

// While a buffer object is bound, GL reads the pointer argument of its vertex and index calls as a
// byte offset into that buffer, so the integer is passed in pointer form.
const void* bufferOffset(size_t bytes)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

template <typename T>
std::unique_ptr<T[]> allocateZeroed(size_t count)
{
    // At least one element is requested even for a count of zero, so a null result means that
    // memory ran out and never that the count was empty.
    std::unique_ptr<T[]> storage(new (std::nothrow) T[count > 0 ? count : 1]);
    if (storage != nullptr) {
        std::memset(static_cast<void*>(storage.get()), 0, (count > 0 ? count : 1) * sizeof(T));
    }
    return storage;
}

// A colour component as a vertex byte. Clamped first: a component outside
// 0..1 would wrap around into a flash of the opposite brightness.
uint8_t colorByte(float component)
{
    // The cast truncates: 0.5 gives 127.5 and is stored as 127, while 1.0 gives exactly 255.
    return static_cast<uint8_t>(static_cast<int>(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SGParticleSystemQuad* SGParticleSystemQuad::create(const char* plistFile)
{
    auto* system = new SGParticleSystemQuad();
    if (!system->initWithFile(plistFile)) {
        // init scheduled the update, which holds a reference of its own.
        system->unscheduleUpdate();
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

SGParticleSystemQuad* SGParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles)
{
    auto* system = new SGParticleSystemQuad();
    // This can fail after the base class has already succeeded, when the squares or indices find
    // no memory, so the failure path has to undo the scheduling as well as drop the reference.
    if (!system->initWithTotalParticles(numberOfParticles)) {
        system->unscheduleUpdate();
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

// The memory arrays free themselves through their unique_ptr members; GL buffer names have no such
// owner and need the explicit call.
SGParticleSystemQuad::~SGParticleSystemQuad()
{
    deleteBuffers();
}

void SGParticleSystemQuad::deleteBuffers()
{
    // Without a view (or a director) the context, and its buffers with it,
    // is gone; a system outliving the director must not bring a new one up.
    if ((m_buffersVBO[0] != 0 || m_buffersVBO[1] != 0) && SGDirector::hasSharedDirector() && sgHasGLContext()) {
        glDeleteBuffers(2, m_buffersVBO);
    }
    // The names are cleared even when GL was not called, so ensureBuffers sees zero and makes new
    // buffers if a context is there later.
    m_buffersVBO[0] = 0;
    m_buffersVBO[1] = 0;
}

bool SGParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles)
{
    if (!SGParticleSystem::initWithTotalParticles(numberOfParticles)) {
        return false;
    }
    // Both arrays are built in locals and moved into the members together, so a failed allocation
    // leaves the members as they were.
    std::unique_ptr<sgV3F_C4B_T2F_Quad[]> quads = allocateZeroed<sgV3F_C4B_T2F_Quad>(numberOfParticles);
    std::unique_ptr<GLushort[]> indices = allocateZeroed<GLushort>(static_cast<size_t>(numberOfParticles) * 6);
    if (quads == nullptr || indices == nullptr) {
        SGLog("SGParticleSystemQuad: not enough memory for %u squares", numberOfParticles);
        return false;
    }
    m_quads = std::move(quads);
    m_indices = std::move(indices);
    // Must precede setupVBO, which uploads the indices once; nothing later refreshes the index
    // buffer from memory.
    initIndices();
    // Without a context both steps are skipped: ensureBuffers makes the buffers later, and draw
    // looks up the program when it finds none.
    if (sgHasGLContext()) {
        setupVBO();
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor));
    }
    return true;
}

// Fills six indices for each allocated slot, not just for the current capacity. Slot 16383 gets
// base 65532 and so reaches vertex 65535, the largest 16-bit value; slot 16384 starts at 0 again.
void SGParticleSystemQuad::initIndices()
{
    for (unsigned int i = 0; i < m_allocatedParticles; ++i) {
        // Slots past one draw call's reach start again at vertex 0: they are
        // drawn with the attribute pointers moved to their block.
        const auto base = static_cast<GLushort>((i % kMaxQuadsPerDraw) * 4);
        GLushort* index = &m_indices[static_cast<size_t>(i) * 6];
        // Corners lie in memory as top-left, bottom-left, top-right, bottom-right. The triangles
        // 0-1-2 and 3-2-1 share the diagonal from bottom-left to top-right and wind the same way.
        index[0] = base;
        index[1] = static_cast<GLushort>(base + 1);
        index[2] = static_cast<GLushort>(base + 2);
        index[3] = static_cast<GLushort>(base + 3);
        index[4] = static_cast<GLushort>(base + 2);
        index[5] = static_cast<GLushort>(base + 1);
    }
}

void SGParticleSystemQuad::setupVBO()
{
    // Old names go first, so calling this again after the arrays have grown does not leak the
    // smaller buffers.
    deleteBuffers();
    if (!sgHasGLContext()) {
        return;
    }
    const size_t slots = m_allocatedParticles;
    glGenBuffers(2, m_buffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    // Storage is sized for every allocated slot, so postStep can overwrite any part in place. The
    // usage hints differ because squares change with the updates and indices do not.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadBytes * slots), m_quads.get(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * slots), m_indices.get(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Gate for postStep and draw: creates the buffers on first need and answers false while there is
// no context or no square array.
bool SGParticleSystemQuad::ensureBuffers()
{
    if (!sgHasGLContext() || m_quads == nullptr) {
        return false;
    }
    // A view attached after the system was made: the buffers come now.
    if (m_buffersVBO[0] == 0) {
        setupVBO();
    }
    return m_buffersVBO[0] != 0;
}

void SGParticleSystemQuad::setTexture(SGTexture2D* texture)
{
    if (texture == nullptr) {
        SGParticleSystem::setTexture(nullptr);
        return;
    }
    const SGSize size = texture->getContentSize();
    // Compares GL names, not objects: a different object with the same name does not replace the
    // stored one, but the coordinates below are still rebuilt from its size.
    if (m_texture == nullptr || texture->getName() != m_texture->getName()) {
        SGParticleSystem::setTexture(texture);
    }
    // Runs after the base call because the coordinates are divided by the pixel size of m_texture,
    // which must already be the new texture.
    initTexCoordsWithRect(SGRect(0, 0, size.width, size.height));
}

// Writes to memory only; the new coordinates reach the vertex buffer with the next upload in
// postStep.
void SGParticleSystemQuad::initTexCoordsWithRect(const SGRect& pointRect)
{
    const float scale = SGDirector::sharedDirector()->getContentScaleFactor();
    const float x = pointRect.origin.x * scale;
    const float y = pointRect.origin.y * scale;
    const float w = pointRect.size.width * scale;
    const float h = pointRect.size.height * scale;

    // With no texture set, the rectangle's own size in points stands in for the texture's pixel
    // size.
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (m_texture != nullptr) {
        wide = static_cast<float>(m_texture->getPixelsWide());
        high = static_cast<float>(m_texture->getPixelsHigh());
    }

    // Half a texel is added at the near edge and taken off at the far one. For a full 32-pixel
    // width at scale 1, left is 1/64 and right is 1/64 + 62/64 = 63/64.
    const float left = (2.0f * x + 1.0f) / (2.0f * wide);
    const float right = left + (2.0f * w - 2.0f) / (2.0f * wide);
    const float top = (2.0f * y + 1.0f) / (2.0f * high);
    const float bottom = top + (2.0f * h - 2.0f) / (2.0f * high);

    // Every slot, also those beyond a lowered capacity, so that raising it
    // again within the allocation finds the right coordinates.
    for (unsigned int i = 0; i < m_allocatedParticles; ++i) {
        sgV3F_C4B_T2F_Quad& quad = m_quads[i];
        quad.tl.texCoords = sgTex2F{left, top};
        quad.tr.texCoords = sgTex2F{right, top};
        quad.bl.texCoords = sgTex2F{left, bottom};
        quad.br.texCoords = sgTex2F{right, bottom};
    }
}

// Fills colours and positions of the slot at m_particleIdx, which the caller must keep below the
// allocated count. Texture coordinates are left alone, as they are the same for every slot.
void SGParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle, const SGPoint& newPosition)
{
    sgV3F_C4B_T2F_Quad& quad = m_quads[m_particleIdx];

    const sgColor4F& c = particle->color;
    const float alpha = std::clamp(c.a, 0.0f, 1.0f);
    // With m_opacityModifyRGB the colour is multiplied by the clamped alpha: red 1.0 at alpha 0.5
    // is stored as 127, with alpha 127. Otherwise red stays 255 and only the alpha byte carries
    // the opacity.
    const sgColor4B color = m_opacityModifyRGB
                                ? sgColor4B{colorByte(c.r * alpha), colorByte(c.g * alpha), colorByte(c.b * alpha),
                                            colorByte(alpha)}
                                : sgColor4B{colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(alpha)};
    quad.bl.colors = color;
    quad.br.colors = color;
    quad.tl.colors = color;
    quad.tr.colors = color;

    const float half = particle->size / 2.0f;
    const float x = newPosition.x;
    const float y = newPosition.y;
    // Unrotated particles take the branch without sine and cosine; both branches give the same
    // corners for an angle of zero.
    if (particle->rotation != 0.0f) {
        const float x1 = -half;
        const float y1 = -half;
        const float x2 = half;
        const float y2 = half;
        // Degrees become radians with the sign flipped, so positive rotation turns clockwise where
        // y points up. At 90, cosine is 0 and sine is -1, which moves the bottom-left corner
        // (-half, -half) to (-half, +half).
        const float r = -particle->rotation * 3.14159265358979323846f / 180.0f;
        const float cr = std::cos(r);
        const float sr = std::sin(r);
        quad.bl.vertices.x = x1 * cr - y1 * sr + x;
        quad.bl.vertices.y = x1 * sr + y1 * cr + y;
        quad.br.vertices.x = x2 * cr - y1 * sr + x;
        quad.br.vertices.y = x2 * sr + y1 * cr + y;
        quad.tr.vertices.x = x2 * cr - y2 * sr + x;
        quad.tr.vertices.y = x2 * sr + y2 * cr + y;
        quad.tl.vertices.x = x1 * cr - y2 * sr + x;
        quad.tl.vertices.y = x1 * sr + y2 * cr + y;
    } else {
        quad.bl.vertices.x = x - half;
        quad.bl.vertices.y = y - half;
        quad.br.vertices.x = x + half;
        quad.br.vertices.y = y - half;
        quad.tl.vertices.x = x - half;
        quad.tl.vertices.y = y + half;
        quad.tr.vertices.x = x + half;
        quad.tr.vertices.y = y + half;
    }
}

void SGParticleSystemQuad::postStep()
{
    if (!ensureBuffers()) {
        return;
    }
    // Uploads the whole current capacity, live or not; the minimum keeps the copy inside both the
    // array and the buffer.
    const size_t slots = std::min(m_totalParticles, m_allocatedParticles);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(kQuadBytes * slots), m_quads.get());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SGParticleSystemQuad::draw()
{
    if (m_texture == nullptr || !ensureBuffers()) {
        return;
    }
    if (m_shaderProgram == nullptr) {
        setShaderProgram(SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor));
        if (m_shaderProgram == nullptr) {
            return;
        }
    }
    // The index that served as write position during the update is read here as the number of live
    // squares, limited to the slots that exist.
    const unsigned int live = std::min(m_particleIdx, m_allocatedParticles);
    if (live == 0) {
        return;
    }

    m_shaderProgram->use();
    m_shaderProgram->setUniformsForBuiltins();
    sgGLBindTexture2D(m_texture->getName());
    sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);

    glBindBuffer(GL_ARRAY_BUFFER, m_buffersVBO[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffersVBO[1]);
    unsigned int calls = 0;
    // 20000 live squares take two calls, of 16384 and 3616. The attribute pointers move forward by
    // whole blocks, so each call can reuse the indices from the start of the index buffer.
    for (unsigned int first = 0; first < live; first += kMaxQuadsPerDraw) {
        const unsigned int count = std::min(live - first, kMaxQuadsPerDraw);
        const size_t block = kQuadBytes * first;
        glVertexAttribPointer(kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kVertexStride,
                              bufferOffset(block + offsetof(sgV3F_C4B_T2F, vertices)));
        // GL_TRUE makes GL scale the bytes 0..255 to 0..1 for the shader.
        glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                              bufferOffset(block + offsetof(sgV3F_C4B_T2F, colors)));
        glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                              bufferOffset(block + offsetof(sgV3F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, bufferOffset(0));
        ++calls;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    SGDirector::sharedDirector()->incrementDrawCount(calls);
}

// Growing replaces all storage; any count within the allocation only changes the capacity. With
// 100 slots allocated, going to 50 and then 80 allocates nothing. A refused or failed growth
// returns early, with the old capacity kept and the system not reset.
void SGParticleSystemQuad::setTotalParticles(unsigned int totalParticles)
{
    if (totalParticles > m_allocatedParticles) {
        if (!isAllocatableCount(totalParticles)) {
            return;
        }
        // All three arrays are obtained before any member changes, so their sizes never disagree
        // with m_allocatedParticles.
        std::unique_ptr<tCCParticle[]> particles(new (std::nothrow) tCCParticle[totalParticles]());
        std::unique_ptr<sgV3F_C4B_T2F_Quad[]> quads = allocateZeroed<sgV3F_C4B_T2F_Quad>(totalParticles);
        std::unique_ptr<GLushort[]> indices = allocateZeroed<GLushort>(static_cast<size_t>(totalParticles) * 6);
        if (particles == nullptr || quads == nullptr || indices == nullptr) {
            SGLog("SGParticleSystemQuad: not enough memory to grow to %u particles", totalParticles);
            return;
        }
        // The particles of the moment are lost.
        m_particles = std::move(particles);
        m_quads = std::move(quads);
        m_indices = std::move(indices);
        m_allocatedParticles = totalParticles;
        m_totalParticles = totalParticles;
        // Needs the new m_allocatedParticles, which bounds its loop, and must come before setupVBO
        // copies the indices into a buffer of the new size.
        initIndices();
        setupVBO();
        // The cleared squares need their texture coordinates again, or every
        // particle would show one texel.
        if (m_texture != nullptr) {
            const SGSize size = m_texture->getContentSize();
            initTexCoordsWithRect(SGRect(0, 0, size.width, size.height));
        }
    } else {
        m_totalParticles = totalParticles;
    }
    resetSystem();
}

}  // namespace sg
