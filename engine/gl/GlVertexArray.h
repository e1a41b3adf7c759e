#pragma once

#include <cstddef>

namespace engine {

// A vertex array with its own vertex and index buffers, for meshes of interleaved float
// attributes and 32-bit indices. Needs a current GL context to make, fill and destroy.
class GlVertexArray {
public:
    // How a mesh changes: uploaded once, or again every frame.
    enum class Usage { Static, Stream };

    GlVertexArray();
    GlVertexArray(GlVertexArray&& other) noexcept;
    GlVertexArray& operator=(GlVertexArray&& other) noexcept;
    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;
    ~GlVertexArray();

    // Binds the array and both buffers; what follows changes this array.
    void Bind() const;
    // `size` floats at `offset` bytes into each vertex of `stride` bytes.
    void SetFloatAttribute(unsigned int location, int size, std::size_t stride,
                           std::size_t offset) const;
    // Both fill this array's buffers: bind it first.
    void UploadVertices(const void* data, std::size_t bytes, Usage usage) const;
    void UploadIndices(const void* data, std::size_t bytes, Usage usage) const;

private:
    void Free();

    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
};

}  // namespace engine
