#pragma once

#include <glm/vec4.hpp>

namespace engine {

// A colour and depth buffer the 3D scene is drawn into, then copied into the window's
// framebuffer: multisampled for smooth edges on every low-poly silhouette, and smaller
// than the window when the scene is drawn at a lower resolution and stretched. The UI
// drawn afterwards on the window's own buffer stays sharp. Needs a current GL context.
class GlSceneTarget {
public:
    GlSceneTarget() = default;
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;
    ~GlSceneTarget();

    // (Re)makes the buffers when the size or the samples change (0: not multisampled);
    // false when the driver refuses them.
    bool Prepare(int width, int height, int samples);
    void Bind() const;
    // Copies the picture into `viewport` of `destination` (0: the window), stretched
    // when the sizes differ.
    void Resolve(unsigned int destination, const glm::ivec4& viewport);

private:
    void Free();
    // A multisampled picture is resolved at its own size before it can be stretched.
    unsigned int ResolvedAtOwnSize();

    int _width = 0;
    int _height = 0;
    int _samples = 0;
    unsigned int _framebuffer = 0;
    unsigned int _color = 0;
    unsigned int _depth = 0;
    unsigned int _resolvedFramebuffer = 0;
    unsigned int _resolvedColor = 0;
    bool _complete = false;
};

}  // namespace engine
