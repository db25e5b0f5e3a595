#pragma once

// The one place the GL loader's header is included; the rest of the engine
// includes this. The entry points it declares beyond GL 1.1 are defined and
// filled by platform/SGGLFunctions, not by the loader's library.
#include <GL/glew.h>
