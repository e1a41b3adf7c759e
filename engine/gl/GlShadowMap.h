#pragma once

namespace engine {

// A square depth texture the sun's view is drawn into, read back with hardware depth
// comparison (sampler2DShadow) for filtered shadow edges. Needs a current GL context.
class GlShadowMap {
public:
    explicit GlShadowMap(int size);
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    bool IsComplete() const { return _complete; }
    int Size() const { return _size; }
    // Binds its framebuffer and viewport and clears the depth.
    void BeginPass() const;
    void BindTexture() const;

private:
    int _size;
    unsigned int _framebuffer = 0;
    unsigned int _depth = 0;
    bool _complete = false;
};

}  // namespace engine
