#pragma once

namespace engine {

enum class GlPixelFormat { Rgba8, Red8 };

// How a texture is read between and beyond its texels.
struct GlSampling {
    bool smooth = true;
    bool mipmaps = false;
    bool repeat = false;
    // Above 1 for surfaces seen at a low angle; needs the anisotropic filtering extension.
    float anisotropy = 1.0f;
};

// One 2D texture of tightly packed rows. Needs a current GL context to make, fill and
// destroy; 0 until the first upload.
class GlTexture {
public:
    GlTexture() = default;
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();

    // Replaces the whole image, its size included, and how it is sampled.
    void Upload(GlPixelFormat format, int width, int height, const void* pixels,
                const GlSampling& sampling);
    // New texels for the image as it is sized; mipmaps are not made again.
    void Update(GlPixelFormat format, int width, int height, const void* pixels);
    void Bind() const;
    // How steeply it may be filtered from now on; needs the anisotropic filtering extension.
    void SetAnisotropy(float anisotropy);
    unsigned int Id() const { return _id; }

    // The largest anisotropy this context supports, up to `limit`; 1 without the extension.
    static float SupportedAnisotropy(float limit);

private:
    unsigned int _id = 0;
};

}  // namespace engine
