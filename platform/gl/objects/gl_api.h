#pragma once
// The one include of the OpenGL ES 3.0 API, for both backends that draw: the desktop's GL ES
// 3.0 context and the browser's WebGL2 context (emscripten maps the same calls onto it). Only
// GL ES 3.0 calls are used (no desktop GL, no extensions), which is what WebGL2 offers.

#include <GLES3/gl3.h>
