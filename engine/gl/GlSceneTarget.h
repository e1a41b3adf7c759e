#pragma once

namespace engine {

// A multisampled colour and depth buffer the 3D scene is drawn into, then resolved into
// the window's framebuffer: smooth edges on every low-poly silhouette, and the UI drawn
// afterwards on the window's own buffer stays sharp. Needs a current GL context.
class GlSceneTarget {
public:
    GlSceneTarget() = default;
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;
    ~GlSceneTarget();

    // (Re)makes the buffers when the size changes; false when the driver refuses them.
    bool Prepare(int width, int height, int samples);
    void Bind() const;
    // Copies the picture into `destination` (0: the window).
    void Resolve(unsigned int destination) const;

private:
    void Free();

    int _width = 0;
    int _height = 0;
    int _samples = 0;
    unsigned int _framebuffer = 0;
    unsigned int _color = 0;
    unsigned int _depth = 0;
    bool _complete = false;
};

}  // namespace engine
