#pragma once

// The one GL header of the engine. Desktops load OpenGL 3.3 core through libepoxy; the
// browser build (Emscripten) speaks OpenGL ES 3.0, which WebGL2 implements. What differs
// between the two beyond the header is decided in GlDialect.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// GL_TEXTURE_MAX_ANISOTROPY_EXT and the other extension enums.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif
