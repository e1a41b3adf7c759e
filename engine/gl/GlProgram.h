#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A linked GLSL program. Needs a current GL context to make, use and destroy.
class GlProgram {
public:
    // None with `error` set when a shader does not compile or the program does not link.
    static std::optional<GlProgram> Make(std::string_view name, const char* vertexSource,
                                         const char* fragmentSource, std::string& error);

    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const;
    // -1 for a uniform the compiler dropped; setting it then does nothing.
    int Uniform(std::string_view name);
    unsigned int Id() const { return _id; }

private:
    explicit GlProgram(unsigned int id) : _id(id) {}

    unsigned int _id = 0;
    std::map<std::string, int, std::less<>> _uniforms;
};

}  // namespace engine
