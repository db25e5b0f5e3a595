#pragma once

// Immediate drawing of points, lines and polygon outlines in one colour, in
// the current model-view and projection. Meant for debug outlines: each call
// is one GL draw. Without a GL view nothing is drawn, but the colour and
// point size are still kept.

#include "base/SGGeometry.h"
#include "render/SGTypes.h"

namespace sg {

// Each component becomes byte / 255. The colour starts as opaque white.
void sgDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// In points: stored multiplied by the director's content scale factor.
// Starts at 1.
void sgPointSize(float pointSize);

void sgDrawPoint(const SGPoint& point);
void sgDrawLine(const SGPoint& origin, const SGPoint& destination);
// Joins the count points in order; a closed polygon also joins the last to
// the first. Nothing is drawn for no points.
void sgDrawPoly(const SGPoint* points, unsigned int count, bool closed);

// Lets go of the program; the next draw fetches it again. Called when the
// director shuts down, before the shader cache goes.
void sgDrawFree();

// What the next draw sends as "u_color" and "u_pointSize".
sgColor4F sgDrawCurrentColor();
float sgDrawCurrentPointSize();

}  // namespace sg
