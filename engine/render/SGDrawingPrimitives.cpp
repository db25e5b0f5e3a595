/*
 * Draws points, lines and outlines straight from client memory, with one colour, point size and
 * program shared by all calls. A draw runs prepareDraw, which fetches the program on first use,
 * sends the uniforms and sets the position attribute, then glDrawArrays, then finishDraw, which
 * counts it. The setters only store values, so they work before any program exists.
 */
#include "render/SGDrawingPrimitives.h"

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"

namespace sg {

namespace {

struct PrimitivesState {
    SGGLProgram* program = nullptr;  // retained while initialised
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    bool initialised = false;
    sgColor4F color{1.0f, 1.0f, 1.0f, 1.0f};
    float pointSize = 1.0f;
};

PrimitivesState& state()
{
    static PrimitivesState s;
    return s;
}

bool lazyInit()
{
    PrimitivesState& s = state();
    if (s.initialised) {
        return true;
    }
    // A failed fetch leaves initialised false, so the next draw tries again.
    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_Position_uColor);
    if (program == nullptr) {
        return false;
    }
    // Keeps the program alive independently of the shader cache until sgDrawFree releases it.
    program->retain();
    s.program = program;
    s.colorLocation = program->getUniformLocationForName("u_color");
    s.pointSizeLocation = program->getUniformLocationForName("u_pointSize");
    s.initialised = true;
    return true;
}

// Everything a draw does before glDrawArrays; false when there is nothing to
// draw with.
bool prepareDraw(const SGPoint* points, bool sendPointSize)
{
    if (!sgHasGLContext() || !lazyInit()) {
        return false;
    }
    PrimitivesState& s = state();
    // Comes before the uniform calls, because glUniform acts on the program in use.
    s.program->use();
    s.program->setUniformsForBuiltins();
    // Four floats are read from this address, so r has to start four consecutive ones.
    s.program->setUniformLocationWith4fv(s.colorLocation, &s.color.r, 1);
    if (sendPointSize) {
        s.program->setUniformLocationWith1f(s.pointSizeLocation, s.pointSize);
    }
    sgGLEnableVertexAttribs(kSGVertexAttribFlag_Position);
    static_assert(sizeof(SGPoint) == 2 * sizeof(GLfloat), "points are sent as two packed floats");
    // With no buffer bound, GL reads the points only at glDrawArrays, so they must stay valid
    // until then.
    glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, points);
    return true;
}

void finishDraw()
{
    SGDirector::sharedDirector()->incrementDrawCount();
}

}  // namespace

void sgDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    state().color = sgc4FFromSgc4B(sgc4(r, g, b, a));
}

void sgPointSize(float pointSize)
{
    // Scaled once, here: 3 points at a scale of 2 are kept as 6, and a later change of scale does
    // not alter them.
    state().pointSize = pointSize * SGDirector::sharedDirector()->getContentScaleFactor();
}

void sgDrawPoint(const SGPoint& point)
{
    const SGPoint vertices[1] = {point};
    if (!prepareDraw(vertices, true)) {
        return;
    }
    glDrawArrays(GL_POINTS, 0, 1);
    finishDraw();
}

void sgDrawLine(const SGPoint& origin, const SGPoint& destination)
{
    const SGPoint vertices[2] = {origin, destination};
    if (!prepareDraw(vertices, false)) {
        return;
    }
    glDrawArrays(GL_LINES, 0, 2);
    finishDraw();
}

void sgDrawPoly(const SGPoint* points, unsigned int count, bool closed)
{
    if (points == nullptr || count == 0) {
        return;
    }
    if (!prepareDraw(points, false)) {
        return;
    }
    // Four points give four segments when closed and three when open.
    glDrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
    finishDraw();
}

void sgDrawFree()
{
    PrimitivesState& s = state();
    if (s.program != nullptr) {
        s.program->release();
        s.program = nullptr;
    }
    // Locations belong to one program, so they go with it; colour and point size stay.
    s.colorLocation = -1;
    s.pointSizeLocation = -1;
    s.initialised = false;
}

sgColor4F sgDrawCurrentColor()
{
    return state().color;
}

float sgDrawCurrentPointSize()
{
    return state().pointSize;
}

}  // namespace sg
