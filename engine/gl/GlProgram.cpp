/*
 * Compiles a vertex and a fragment shader, links them and hands back a move-only owner of the
 * program id. Make stops at the first failing step, deletes the GL objects made so far and leaves
 * the driver's log in the error text. An id of 0 marks a moved-from object, which the destructor
 * skips. Uniform asks the driver for a location once per name and keeps it with the program, so
 * the cache moves along with the id.
 */
#include "engine/gl/GlProgram.h"

#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/gl/Gl.h"
#include "engine/gl/GlDialect.h"

namespace engine {

namespace {
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the result is a valid empty string when the driver reports a
    // log length of 0.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // The preamble comes first because GLSL wants the version line ahead of other code. Null
    // lengths below tell GL that both strings end in a zero byte.
    const char* parts[] = {GlDialect::ShaderPreamble(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

std::optional<GlProgram> GlProgram::Make(std::string_view name, const char* vertexSource,
                                         const char* fragmentSource, std::string& error) {
    std::string problem;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, problem);
    if (vertex == 0) {
        error = fmt::format("{} vertex shader: {}", name, problem);
        return std::nullopt;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, problem);
    if (fragment == 0) {
        glDeleteShader(vertex);
        error = fmt::format("{} fragment shader: {}", name, problem);
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so a failed
    // link needs no extra cleanup for them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        glDeleteProgram(program);
        error = fmt::format("{} program: {}", name, text.data());
        return std::nullopt;
    }
    return GlProgram(program);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : _id(std::exchange(other._id, 0)), _uniforms(std::move(other._uniforms)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id != 0) {
            glDeleteProgram(_id);
        }
        _id = std::exchange(other._id, 0);
        _uniforms = std::move(other._uniforms);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (_id != 0) {
        glDeleteProgram(_id);
    }
}

void GlProgram::Use() const {
    glUseProgram(_id);
}

int GlProgram::Uniform(std::string_view name) {
    auto found = _uniforms.find(name);
    if (found == _uniforms.end()) {
        std::string key(name);
        // A -1 is stored like a valid location, so an absent name costs one driver query rather
        // than one per call.
        const int location = glGetUniformLocation(_id, key.c_str());
        found = _uniforms.emplace(std::move(key), location).first;
    }
    return found->second;
}

}  // namespace engine
