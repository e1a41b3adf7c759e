#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangles with per-vertex positions and optional normals, texture coordinates and
// colours. Game code may rebuild a mesh at any time (a view cone every few frames): every
// change bumps Version() so that the GPU copy follows. Between two setters the arrays may
// disagree in length; such a mesh is not drawn until they agree again.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec2>& Uvs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    // Three vertex indices per triangle, counter-clockwise seen from the front.
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }

    // Also recomputes the bounds.
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUvs(std::vector<glm::vec2> uvs);
    void SetColors(std::vector<Color> colors);
    void SetTriangles(std::vector<std::uint32_t> triangles);
    void Clear();

    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    void RecalculateBounds();

    std::size_t VertexCount() const { return _vertices.size(); }
    std::size_t IndexCount() const { return _triangles.size(); }
    const Bounds& GetBounds() const { return _bounds; }
    std::uint64_t Version() const { return _version; }

    // Whether the arrays agree: optional arrays empty or one entry per vertex, whole
    // triangles, every index inside the vertex array. Empty meshes are not drawable.
    bool IsDrawable() const;
    // What is wrong when IsDrawable() is false, for the log.
    std::string Problem() const;

private:
    std::string _name;
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _triangles;
    Bounds _bounds = Bounds::FromMinMax(glm::vec3(0.0f), glm::vec3(0.0f));
    std::uint64_t _version = 0;
};

}  // namespace engine
