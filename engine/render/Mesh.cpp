/*
 * Stores a mesh's arrays and derives its normals and bounds. The setters take one array at a time
 * without checking it against the others, and raise the version. Problem() makes those checks
 * across all arrays, and IsDrawable() only asks whether it found nothing.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace engine {

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
    ++_version;
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetUvs(std::vector<glm::vec2> uvs) {
    _uvs = std::move(uvs);
    ++_version;
}

void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    ++_version;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    _triangles = std::move(triangles);
    ++_version;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _triangles.clear();
    RecalculateBounds();
    ++_version;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(_vertices.size(), glm::vec3(0.0f));
    // A trailing partial triangle is left out: with 7 indices the loop runs at 0 and 3 and ignores
    // the last one.
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const std::uint32_t a = _triangles[i];
        const std::uint32_t b = _triangles[i + 1];
        const std::uint32_t c = _triangles[i + 2];
        // Indices may point past the vertices between two setters, so such triangles are skipped
        // instead of read.
        if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) {
            continue;
        }
        // Unnormalised: the cross product's length weights by area.
        const glm::vec3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (glm::vec3& normal : normals) {
        const float length = glm::length(normal);
        // A vertex without triangles, or whose faces cancel out, has a zero sum and gets straight
        // up instead of a division by zero.
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    SetNormals(std::move(normals));
}

// Does not raise the version itself; SetVertices() and Clear() do so after calling it.
void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds::FromMinMax(glm::vec3(0.0f), glm::vec3(0.0f));
        return;
    }
    Bounds bounds;
    for (const glm::vec3& vertex : _vertices) {
        bounds.Encapsulate(vertex);
    }
    _bounds = bounds;
}

bool Mesh::IsDrawable() const {
    return Problem().empty();
}

std::string Mesh::Problem() const {
    const std::size_t count = _vertices.size();
    if (count == 0 || _triangles.empty()) {
        return "it has no triangles";
    }
    if (!_normals.empty() && _normals.size() != count) {
        return fmt::format("{} normals for {} vertices", _normals.size(), count);
    }
    if (!_uvs.empty() && _uvs.size() != count) {
        return fmt::format("{} texture coordinates for {} vertices", _uvs.size(), count);
    }
    if (!_colors.empty() && _colors.size() != count) {
        return fmt::format("{} colours for {} vertices", _colors.size(), count);
    }
    if (_triangles.size() % 3 != 0) {
        return fmt::format("{} triangle indices is not a whole number of triangles",
                           _triangles.size());
    }
    // max_element needs a non-empty array to be dereferenced, which the first check ensures.
    const std::uint32_t highest = *std::max_element(_triangles.begin(), _triangles.end());
    // Indices count from 0: with 4 vertices, 3 is the highest allowed.
    if (highest >= count) {
        return fmt::format("index {} is past its {} vertices", highest, count);
    }
    return {};
}

}  // namespace engine
