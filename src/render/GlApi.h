#pragma once

// The one place that includes OpenGL ES 3.0 (WebGL2 under Emscripten); only renderer sources include it.
// The desktop's 3.1 additions are for what checks for a 3.1 context first (SampleResolver).
#include <GLES3/gl3.h>
#ifndef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#endif
