#pragma once
// The one include of the OpenGL ES 3.0 API for the desktop backend. Only GL ES 3.0 calls are
// used (no desktop GL, no extensions), so the same code can later run on WebGL2.

#include <GLES3/gl3.h>
