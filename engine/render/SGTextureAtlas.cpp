/*
 * Keeps an array of textured quads in memory and draws ranges of it through one vertex buffer and
 * one index buffer. Edits change only the array and widen a single dirty span; a draw sends the
 * part of that span it shows and then narrows the span. Creating or resizing an atlas allocates
 * zeroed storage, fills the indices and gives both GL buffers their size, so one of these must
 * succeed before quads are edited. GL buffer calls go through a replaceable table shared by all
 * atlases.
 */
#include "render/SGTextureAtlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "render/SGGLStateCache.h"
#include "render/SGTexture2D.h"

namespace sg {

namespace {

constexpr size_t kQuadBytes = sizeof(sgV3F_C4B_T2F_Quad);
constexpr size_t kVertexStride = sizeof(sgV3F_C4B_T2F);

// GLEW's entry points are function pointers filled in at start-up, so each
// default call goes through a small forwarder.
const SGTextureAtlasGLCalls kGLCalls = {
    [](GLsizei count, GLuint* buffers) { glGenBuffers(count, buffers); },
    [](GLsizei count, const GLuint* buffers) { glDeleteBuffers(count, buffers); },
    [](GLenum target, GLuint buffer) { glBindBuffer(target, buffer); },
    [](GLenum target, GLsizeiptr size, const void* data, GLenum usage) { glBufferData(target, size, data, usage); },
    [](GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
        glBufferSubData(target, offset, size, data);
    },
    [](GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer) {
        glVertexAttribPointer(index, size, type, normalized, stride, pointer);
    },
    [](GLenum mode, GLsizei count, GLenum type, const void* indices) { glDrawElements(mode, count, type, indices); },
};

// Process-wide: an atlas deletes its buffers through whichever table is installed at that moment,
// not the one that made them.
const SGTextureAtlasGLCalls* gCalls = &kGLCalls;

// With a buffer bound, GL reads the pointer argument as a byte offset into it, hence the cast from
// a number.
const void* bufferOffset(size_t bytes)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

template <typename T>
std::unique_ptr<T[]> allocateZeroed(size_t count)
{
    // The nothrow form gives null instead of throwing, which the callers test. A count of 0 still
    // gives a non-null pointer, so an empty atlas does not count as out of memory.
    std::unique_ptr<T[]> storage(new (std::nothrow) T[count]);
    if (storage != nullptr && count > 0) {
        std::memset(static_cast<void*>(storage.get()), 0, count * sizeof(T));
    }
    return storage;
}

}  // namespace

void SGTextureAtlas::setGLCalls(const SGTextureAtlasGLCalls* calls)
{
    gCalls = calls != nullptr ? calls : &kGLCalls;
}

SGTextureAtlas* SGTextureAtlas::createWithTexture(SGTexture2D* texture, unsigned int capacity)
{
    auto* atlas = new SGTextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    return atlas;
}

SGTextureAtlas::~SGTextureAtlas()
{
    // The names are made in pairs, and GL ignores a 0 in the list.
    if (m_uBuffersVBO[0] != 0 || m_uBuffersVBO[1] != 0) {
        gCalls->deleteBuffers(2, m_uBuffersVBO);
    }
    if (m_pTexture != nullptr) {
        m_pTexture->release();
    }
}

void SGTextureAtlas::setTexture(SGTexture2D* texture)
{
    // Retained before the old one is released, so that setting the texture already held cannot
    // destroy it in between.
    if (texture != nullptr) {
        texture->retain();
    }
    if (m_pTexture != nullptr) {
        m_pTexture->release();
    }
    m_pTexture = texture;
}

sgV3F_C4B_T2F_Quad* SGTextureAtlas::getQuads()
{
    // The marking happens now, not when the caller writes: a pointer kept across a draw needs
    // another getQuads or setDirty(true) for later changes to be uploaded.
    markDirty(0, m_uCapacity);
    return m_pQuads.get();
}

void SGTextureAtlas::setQuads(const sgV3F_C4B_T2F_Quad* quads)
{
    // Handing back the atlas's own storage means it was edited in place: there is nothing to copy,
    // and memcpy must not be given overlapping ranges.
    if (quads == nullptr || m_pQuads == nullptr || quads == m_pQuads.get()) {
        markDirty(0, m_uCapacity);
        return;
    }
    std::memcpy(static_cast<void*>(m_pQuads.get()), quads, kQuadBytes * m_uCapacity);
    markDirty(0, m_uCapacity);
}

unsigned int SGTextureAtlas::getIndexedQuads() const
{
    return std::min(m_uCapacity, kMaxQuadsPerDraw);
}

bool SGTextureAtlas::initWithTexture(SGTexture2D* texture, unsigned int capacity)
{
    m_uCapacity = capacity;
    m_uTotalQuads = 0;
    setTexture(texture);

    m_pQuads = allocateZeroed<sgV3F_C4B_T2F_Quad>(capacity);
    m_pIndices = allocateZeroed<GLushort>(static_cast<size_t>(getIndexedQuads()) * 6);
    if (m_pQuads == nullptr || m_pIndices == nullptr) {
        SGLog("SGTextureAtlas: not enough memory for %u quads", capacity);
        freeStorage();
        setTexture(nullptr);
        return false;
    }
    // The indices must be filled before mapBuffers, which copies them into the index buffer.
    setupIndices();
    mapBuffers();
    m_uDirtyBegin = 0;
    m_uDirtyEnd = m_uCapacity;
    return true;
}

void SGTextureAtlas::updateQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    m_pQuads[index] = *quad;
    // Writing past the quads in use extends the count: with 3 in use, index 6 makes it 7, and
    // quads 3 to 5 show whatever the storage holds.
    m_uTotalQuads = std::max(index + 1, m_uTotalQuads);
    markDirty(index, index + 1);
}

void SGTextureAtlas::insertQuad(const sgV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    // Needs a free place, so the count must be below the capacity beforehand. With 4 quads and
    // index 1, the count becomes 5, quads 1 to 3 move to 2 to 4, and [1, 5) is marked.
    ++m_uTotalQuads;
    const unsigned int moving = index + 1 < m_uTotalQuads ? m_uTotalQuads - index - 1 : 0;
    if (moving > 0) {
        std::memmove(static_cast<void*>(&m_pQuads[index + 1]), &m_pQuads[index], kQuadBytes * moving);
    }
    // Read after the shift, so quad must not point into the storage beyond index.
    m_pQuads[index] = *quad;
    markDirty(index, m_uTotalQuads);
}

void SGTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    if (index >= m_uTotalQuads) {
        return;
    }
    const unsigned int moving = m_uTotalQuads - index - 1;
    if (moving > 0) {
        std::memmove(static_cast<void*>(&m_pQuads[index]), &m_pQuads[index + 1], kQuadBytes * moving);
    }
    --m_uTotalQuads;
    // Only the places that received a moved quad are marked: removing index 1 of 5 marks [1, 4).
    // Removing the last quad gives an empty range, which markDirty ignores.
    markDirty(index, m_uTotalQuads);
}

void SGTextureAtlas::removeAllQuads()
{
    m_uTotalQuads = 0;
}

void SGTextureAtlas::increaseTotalQuadsWith(unsigned int amount)
{
    const unsigned int previous = m_uTotalQuads;
    m_uTotalQuads += amount;
    // The newly counted quads are marked so that the next draw sends what the storage holds there.
    // The caller keeps the sum within the capacity.
    markDirty(previous, m_uTotalQuads);
}

bool SGTextureAtlas::resizeCapacity(unsigned int newCapacity)
{
    if (newCapacity == m_uCapacity) {
        return true;
    }
    const unsigned int kept = std::min(m_uCapacity, newCapacity);
    m_uTotalQuads = std::min(m_uTotalQuads, newCapacity);
    // Set before the allocations because getIndexedQuads, which sizes the index array, reads it.
    m_uCapacity = newCapacity;

    std::unique_ptr<sgV3F_C4B_T2F_Quad[]> quads = allocateZeroed<sgV3F_C4B_T2F_Quad>(newCapacity);
    std::unique_ptr<GLushort[]> indices = allocateZeroed<GLushort>(static_cast<size_t>(getIndexedQuads()) * 6);
    if (quads == nullptr || indices == nullptr) {
        SGLog("SGTextureAtlas: not enough memory to resize to %u quads", newCapacity);
        // A failed resize drops the old quads as well: the capacity becomes 0, and draws then
        // return at once.
        freeStorage();
        return false;
    }
    if (kept > 0 && m_pQuads != nullptr) {
        std::memcpy(static_cast<void*>(quads.get()), m_pQuads.get(), kQuadBytes * kept);
    }
    m_pQuads = std::move(quads);
    m_pIndices = std::move(indices);
    setupIndices();
    mapBuffers();
    m_uDirtyBegin = 0;
    m_uDirtyEnd = m_uCapacity;
    return true;
}

void SGTextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_uTotalQuads, 0);
}

void SGTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start)
{
    if (n == 0 || start >= m_uCapacity) {
        return;
    }
    // The limit is the capacity, not the count in use: with capacity 10 and start 8, an n of 5
    // becomes 2. Start is already below the capacity, so the subtraction cannot wrap.
    n = std::min(n, m_uCapacity - start);

    sgGLBindTexture2D(m_pTexture != nullptr ? m_pTexture->getName() : 0);
    gCalls->bindBuffer(GL_ARRAY_BUFFER, m_uBuffersVBO[0]);
    // Only the changed quads of the drawn range are sent; changes elsewhere
    // wait for the draw that shows them.
    const unsigned int uploadBegin = std::max(start, m_uDirtyBegin);
    // With [2, 10) dirty and a draw of 3 quads from 4, this sends [4, 7).
    const unsigned int uploadEnd = std::min(start + n, m_uDirtyEnd);
    if (isDirty() && uploadBegin < uploadEnd) {
        gCalls->bufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(kQuadBytes * uploadBegin),
                              static_cast<GLsizeiptr>(kQuadBytes * (uploadEnd - uploadBegin)),
                              &m_pQuads[uploadBegin]);
        markClean(start, start + n);
    }
    sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
    gCalls->bindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uBuffersVBO[1]);

    // Each call's indices start at 0, so its vertex arrays start at its first quad.
    unsigned int drawn = 0;
    // For 20000 quads from 0, the first pass draws 16384 and the second 3616, its arrays starting
    // 16384 quads into the buffer.
    while (drawn < n) {
        const unsigned int count = std::min(n - drawn, kMaxQuadsPerDraw);
        const size_t base = kQuadBytes * (static_cast<size_t>(start) + drawn);
        gCalls->vertexAttribPointer(kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kVertexStride,
                                    bufferOffset(base + offsetof(sgV3F_C4B_T2F, vertices)));
        gCalls->vertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                                    bufferOffset(base + offsetof(sgV3F_C4B_T2F, colors)));
        gCalls->vertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                                    bufferOffset(base + offsetof(sgV3F_C4B_T2F, texCoords)));
        gCalls->drawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, bufferOffset(0));
        SGDirector::sharedDirector()->incrementDrawCount();
        drawn += count;
    }

    // Unbound so that later code passing plain memory pointers does not have them read as offsets
    // into these buffers.
    gCalls->bindBuffer(GL_ARRAY_BUFFER, 0);
    gCalls->bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void SGTextureAtlas::setDirty(bool dirty)
{
    m_uDirtyBegin = 0;
    m_uDirtyEnd = dirty ? m_uCapacity : 0;
}

void SGTextureAtlas::setupIndices()
{
    const unsigned int quads = getIndexedQuads();
    for (unsigned int i = 0; i < quads; ++i) {
        // Quad 2 has vertices 8 to 11 and gets 8, 9, 10 and 11, 10, 9. The last indexed quad,
        // 16383, starts at 65532 and ends at 65535, the largest value a GLushort holds.
        const auto first = static_cast<GLushort>(i * 4);
        GLushort* out = &m_pIndices[static_cast<size_t>(i) * 6];
        out[0] = first;
        out[1] = static_cast<GLushort>(first + 1);
        out[2] = static_cast<GLushort>(first + 2);
        out[3] = static_cast<GLushort>(first + 3);
        out[4] = static_cast<GLushort>(first + 2);
        out[5] = static_cast<GLushort>(first + 1);
    }
}

void SGTextureAtlas::mapBuffers()
{
    // The names are made once and kept across resizes; bufferData then replaces the storage behind
    // them with one of the new size.
    if (m_uBuffersVBO[0] == 0 && m_uBuffersVBO[1] == 0) {
        gCalls->genBuffers(2, m_uBuffersVBO);
    }
    gCalls->bindBuffer(GL_ARRAY_BUFFER, m_uBuffersVBO[0]);
    gCalls->bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kQuadBytes * m_uCapacity), m_pQuads.get(),
                       GL_DYNAMIC_DRAW);
    gCalls->bindBuffer(GL_ARRAY_BUFFER, 0);
    gCalls->bindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uBuffersVBO[1]);
    gCalls->bufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * static_cast<size_t>(getIndexedQuads())),
                       m_pIndices.get(), GL_STATIC_DRAW);
    gCalls->bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void SGTextureAtlas::markDirty(unsigned int begin, unsigned int end)
{
    end = std::min(end, m_uCapacity);
    if (begin >= end) {
        return;
    }
    // An empty span is replaced, not widened: it may stand at 0, and marking [5, 6) would
    // otherwise give [0, 6).
    if (!isDirty()) {
        m_uDirtyBegin = begin;
        m_uDirtyEnd = end;
        return;
    }
    m_uDirtyBegin = std::min(m_uDirtyBegin, begin);
    m_uDirtyEnd = std::max(m_uDirtyEnd, end);
}

// Takes a just uploaded range off the dirty span where one span can still describe the rest: from
// [2, 10), drawing [0, 5) leaves [5, 10), while drawing [4, 6) leaves it unchanged.
void SGTextureAtlas::markClean(unsigned int begin, unsigned int end)
{
    if (!isDirty() || end <= m_uDirtyBegin || begin >= m_uDirtyEnd) {
        return;
    }
    if (begin <= m_uDirtyBegin && end >= m_uDirtyEnd) {
        m_uDirtyBegin = 0;
        m_uDirtyEnd = 0;
    } else if (begin <= m_uDirtyBegin) {
        m_uDirtyBegin = end;
    } else if (end >= m_uDirtyEnd) {
        m_uDirtyEnd = begin;
    }
    // A range drawn from the middle leaves changes on both sides: the whole
    // span stays pending, which costs at most a repeated upload.
}

// The GL buffer names stay, for a later mapBuffers to reuse or the destructor to delete.
void SGTextureAtlas::freeStorage()
{
    m_pQuads.reset();
    m_pIndices.reset();
    m_uCapacity = 0;
    m_uTotalQuads = 0;
    m_uDirtyBegin = 0;
    m_uDirtyEnd = 0;
}

}  // namespace sg
