#pragma once

// The one place the GL loader is included; the rest of the engine includes this.
#include <GL/glew.h>
