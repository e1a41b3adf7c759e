/*
 * Answers the questions on which desktop OpenGL and GLES differ, with one set of definitions
 * compiled per platform. Only the extension lookup at the end is shared. Queries that call GL need
 * a current context.
 */
#include "engine/gl/GlDialect.h"

#include <cstring>

#include <fmt/format.h>

#include "engine/gl/Gl.h"

namespace engine {

#if defined(__EMSCRIPTEN__)

GlDialect::ContextVersion GlDialect::Wanted() {
    return {3, 0, true};
}

// A WebGL2 context is GLES 3.0 by definition: the canvas refuses anything less.
std::string GlDialect::MissingVersion() {
    return {};
}

const char* GlDialect::ShaderPreamble() {
    // GLSL ES gives fragment shaders no default float precision, and shadow samplers have none at
    // all, so both are declared here.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

bool GlDialect::SrgbWritesOn() {
    return false;
}

void GlDialect::SetSrgbWrites(bool /*on*/) {}

unsigned int GlDialect::BlitColorFormat() {
    return GL_RGB8;
}

#else

GlDialect::ContextVersion GlDialect::Wanted() {
    return {3, 3, false};
}

std::string GlDialect::MissingVersion() {
    const int version = epoxy_gl_version();
    // The version is major times ten plus minor: 3.3 is 33, and 32 is reported as 3.2.
    if (version >= 33) {
        return {};
    }
    return fmt::format("OpenGL 3.3 is needed, the context has {}.{}", version / 10, version % 10);
}

const char* GlDialect::ShaderPreamble() {
    return "#version 330 core\n";
}

bool GlDialect::SrgbWritesOn() {
    return glIsEnabled(GL_FRAMEBUFFER_SRGB) == GL_TRUE;
}

void GlDialect::SetSrgbWrites(bool on) {
    on ? glEnable(GL_FRAMEBUFFER_SRGB) : glDisable(GL_FRAMEBUFFER_SRGB);
}

unsigned int GlDialect::BlitColorFormat() {
    return GL_RGBA8;
}

#endif

// Core profiles dropped the single extension string, so names are fetched by index and compared
// whole; a mere prefix does not match.
bool GlDialect::HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
