#pragma once

// The one place that includes OpenGL ES 3.0 (WebGL2 under Emscripten); only renderer sources include it.
#include <GLES3/gl3.h>
