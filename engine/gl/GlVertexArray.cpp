/*
 * Owns a vertex array object together with one vertex and one index buffer, all made in the
 * constructor and deleted together. A mesh is set up by calling Bind, then SetFloatAttribute for
 * its attributes, then the two uploads. The uploads can be repeated without describing the
 * attributes again, since those refer to the buffer object and not to its contents.
 */
#include "engine/gl/GlVertexArray.h"

#include <cstdint>
#include <utility>

#include "engine/gl/Gl.h"

namespace engine {

namespace {
GLenum UsageOf(GlVertexArray::Usage usage) {
    return usage == GlVertexArray::Usage::Stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
}
}  // namespace

GlVertexArray::GlVertexArray() {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
}

GlVertexArray::GlVertexArray(GlVertexArray&& other) noexcept
    : _vertexArray(std::exchange(other._vertexArray, 0)),
      _vertexBuffer(std::exchange(other._vertexBuffer, 0)),
      _indexBuffer(std::exchange(other._indexBuffer, 0)) {}

GlVertexArray& GlVertexArray::operator=(GlVertexArray&& other) noexcept {
    if (this != &other) {
        // The old objects go first, since the ids are overwritten next and could no longer be
        // deleted.
        Free();
        _vertexArray = std::exchange(other._vertexArray, 0);
        _vertexBuffer = std::exchange(other._vertexBuffer, 0);
        _indexBuffer = std::exchange(other._indexBuffer, 0);
    }
    return *this;
}

GlVertexArray::~GlVertexArray() {
    Free();
}

void GlVertexArray::Free() {
    // One id stands for all three: they are made together and moved together. The ids are not
    // reset here, so a caller must overwrite them or be going away.
    if (_vertexArray != 0) {
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
    }
}

void GlVertexArray::Bind() const {
    glBindVertexArray(_vertexArray);
    // The vertex array does not record this binding, but SetFloatAttribute takes its buffer from
    // it. The index buffer binding below is recorded in the array.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
}

void GlVertexArray::SetFloatAttribute(unsigned int location, int size, std::size_t stride,
                                      std::size_t offset) const {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
}

void GlVertexArray::UploadVertices(const void* data, std::size_t bytes, Usage usage) const {
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, UsageOf(usage));
}

void GlVertexArray::UploadIndices(const void* data, std::size_t bytes, Usage usage) const {
    // This changes the index buffer of whichever vertex array is bound. With another one bound,
    // that one would end up with these indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, UsageOf(usage));
}

}  // namespace engine
