#pragma once

#include <string>

namespace engine {

// What the engine's GL code may rely on in the current context: OpenGL 3.3 core on
// desktops, OpenGL ES 3.0 (WebGL2) in the browser. The renderer and the UI backend ask
// here instead of assuming a dialect or an extension.
class GlDialect {
public:
    struct ContextVersion {
        int major;
        int minor;
        // OpenGL ES rather than a desktop core profile.
        bool embedded;
    };

    // The context to ask the window for.
    static ContextVersion Wanted();
    // Empty when the context can run the engine; otherwise says what is missing.
    static std::string MissingVersion();
    // The lines every shader starts with: its GLSL version and, on GLES, default precisions.
    static const char* ShaderPreamble();
    static bool HasExtension(const char* name);
    // Whether writes to sRGB framebuffers are converted. GLES has no such switch: always
    // off there, and setting it does nothing.
    static bool SrgbWritesOn();
    static void SetSrgbWrites(bool on);
    // The colour format of an offscreen buffer that is blitted to the default framebuffer:
    // a multisampled blit needs both formats to match, and a WebGL canvas is RGB8.
    static unsigned int BlitColorFormat();
};

}  // namespace engine
