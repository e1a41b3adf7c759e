#include "engine/render/PrimitiveMeshes.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Enough facets to read as round, few enough to keep the low-poly look.
constexpr int RoundSegments = 16;
constexpr int SphereRings = 10;
constexpr int CapsuleCapRings = 4;

// Collects vertices and triangles; every primitive is built from these two steps.
class MeshWriter {
public:
    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        _vertices.push_back(position);
        _normals.push_back(normal);
        _uvs.push_back(uv);
        return static_cast<std::uint32_t>(_vertices.size() - 1);
    }
    // Counter-clockwise seen from the side the normals face.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        _triangles.insert(_triangles.end(), {a, b, c});
    }
    // a b c d counter-clockwise.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(_vertices));
        mesh->SetNormals(std::move(_normals));
        mesh->SetUvs(std::move(_uvs));
        mesh->SetTriangles(std::move(_triangles));
        return mesh;
    }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<std::uint32_t> _triangles;
};

glm::vec3 AroundY(float angle) {
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

std::shared_ptr<Mesh> BuildBox() {
    MeshWriter writer;
    // One flat face per axis direction, so edges stay crisp.
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& normal : normals) {
        // Two axes across the face, chosen so that u × v = normal.
        const glm::vec3 helper =
            std::abs(normal.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(helper, normal);
        const glm::vec3 v = glm::cross(normal, u);
        const glm::vec3 center = normal * 0.5f;
        const std::uint32_t a = writer.Vertex(center - u * 0.5f - v * 0.5f, normal, {0, 0});
        const std::uint32_t b = writer.Vertex(center + u * 0.5f - v * 0.5f, normal, {1, 0});
        const std::uint32_t c = writer.Vertex(center + u * 0.5f + v * 0.5f, normal, {1, 1});
        const std::uint32_t d = writer.Vertex(center - u * 0.5f + v * 0.5f, normal, {0, 1});
        writer.Quad(a, b, c, d);
    }
    return writer.Finish("box");
}

// Rings of a surface of revolution around Y from bottom to top: each ring is a height, a
// radius and the normal's (outward, up) components. Rings of radius 0 close the shape.
struct Ring {
    float y;
    float radius;
    float normalOut;
    float normalUp;
    float v;
};

void Revolve(MeshWriter& writer, const std::vector<Ring>& rings) {
    std::vector<std::uint32_t> previous;
    for (const Ring& ring : rings) {
        std::vector<std::uint32_t> current;
        for (int segment = 0; segment <= RoundSegments; ++segment) {
            const float u = static_cast<float>(segment) / RoundSegments;
            // u = 0 and 1 meet at the back (-Z), so a texture's seam is out of sight and
            // its middle faces forward.
            const glm::vec3 out = AroundY((u - 0.5f) * glm::two_pi<float>());
            const glm::vec3 normal =
                glm::normalize(out * ring.normalOut + glm::vec3(0, ring.normalUp, 0));
            current.push_back(
                writer.Vertex(out * ring.radius + glm::vec3(0, ring.y, 0), normal, {u, ring.v}));
        }
        if (!previous.empty()) {
            for (int segment = 0; segment < RoundSegments; ++segment) {
                // Around +Z → +X, then up: this order faces outward.
                writer.Quad(previous[segment], previous[segment + 1], current[segment + 1],
                            current[segment]);
            }
        }
        previous = std::move(current);
    }
}

// A flat disc at height y facing up or down.
void Disc(MeshWriter& writer, float y, float radius, bool facingUp) {
    const glm::vec3 normal(0, facingUp ? 1.0f : -1.0f, 0);
    const std::uint32_t center = writer.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int segment = 0; segment <= RoundSegments; ++segment) {
        const float angle = glm::two_pi<float>() * segment / RoundSegments;
        const glm::vec3 out = AroundY(angle);
        rim.push_back(writer.Vertex(out * radius + glm::vec3(0, y, 0), normal,
                                    {0.5f + out.x * 0.5f, 0.5f + out.z * 0.5f}));
    }
    for (int segment = 0; segment < RoundSegments; ++segment) {
        if (facingUp) {
            writer.Triangle(center, rim[segment], rim[segment + 1]);
        } else {
            writer.Triangle(center, rim[segment + 1], rim[segment]);
        }
    }
}

std::shared_ptr<Mesh> BuildSphere() {
    MeshWriter writer;
    std::vector<Ring> rings;
    for (int ring = 0; ring <= SphereRings; ++ring) {
        const float v = static_cast<float>(ring) / SphereRings;
        const float polar = glm::pi<float>() * v;  // from the bottom pole up
        const float out = std::sin(polar);
        const float up = -std::cos(polar);
        rings.push_back({up * 0.5f, out * 0.5f, out, up, v});
    }
    Revolve(writer, rings);
    return writer.Finish("sphere");
}

std::shared_ptr<Mesh> BuildCapsule() {
    MeshWriter writer;
    std::vector<Ring> rings;
    constexpr float Radius = 0.5f;
    constexpr float Half = 0.5f;  // half the straight part: 2 m tall in all
    // Texture v runs over the whole height, 0 at the bottom.
    auto addRing = [&rings](float polar, float centerY) {
        const float out = std::sin(polar);
        const float up = -std::cos(polar);
        const float y = centerY + up * Radius;
        rings.push_back({y, out * Radius, out, up, (y + 1.0f) * 0.5f});
    };
    for (int ring = 0; ring <= CapsuleCapRings; ++ring) {
        addRing(glm::half_pi<float>() * ring / CapsuleCapRings, -Half);
    }
    for (int ring = 0; ring <= CapsuleCapRings; ++ring) {
        addRing(glm::half_pi<float>() * (1.0f + static_cast<float>(ring) / CapsuleCapRings), Half);
    }
    Revolve(writer, rings);
    return writer.Finish("capsule");
}

std::shared_ptr<Mesh> BuildCylinder() {
    MeshWriter writer;
    Revolve(writer, {{-1.0f, 0.5f, 1, 0, 0.0f}, {1.0f, 0.5f, 1, 0, 1.0f}});
    Disc(writer, 1.0f, 0.5f, true);
    Disc(writer, -1.0f, 0.5f, false);
    return writer.Finish("cylinder");
}

std::shared_ptr<Mesh> BuildCone() {
    MeshWriter writer;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 slope = glm::normalize(glm::vec2(1.0f, 0.5f));
    Revolve(writer, {{-0.5f, 0.5f, slope.x, slope.y, 0.0f}, {0.5f, 0.0f, slope.x, slope.y, 1.0f}});
    Disc(writer, -0.5f, 0.5f, false);
    return writer.Finish("cone");
}

std::shared_ptr<Mesh> BuildPlane() {
    MeshWriter writer;
    const glm::vec3 up(0, 1, 0);
    // (-x,-z) → (-x,+z) → (+x,+z) → (+x,-z) turns counter-clockwise about +Y.
    const std::uint32_t a = writer.Vertex({-0.5f, 0, -0.5f}, up, {0, 0});
    const std::uint32_t b = writer.Vertex({-0.5f, 0, 0.5f}, up, {0, 1});
    const std::uint32_t c = writer.Vertex({0.5f, 0, 0.5f}, up, {1, 1});
    const std::uint32_t d = writer.Vertex({0.5f, 0, -0.5f}, up, {1, 0});
    writer.Quad(a, b, c, d);
    return writer.Finish("plane");
}

struct ShapeName {
    PrimitiveShape shape;
    std::string_view name;
};
constexpr ShapeName ShapeNames[] = {
    {PrimitiveShape::Box, "box"},         {PrimitiveShape::Sphere, "sphere"},
    {PrimitiveShape::Capsule, "capsule"}, {PrimitiveShape::Cylinder, "cylinder"},
    {PrimitiveShape::Cone, "cone"},       {PrimitiveShape::Plane, "plane"},
};
}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Build(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return BuildBox();
        case PrimitiveShape::Sphere:
            return BuildSphere();
        case PrimitiveShape::Capsule:
            return BuildCapsule();
        case PrimitiveShape::Cylinder:
            return BuildCylinder();
        case PrimitiveShape::Cone:
            return BuildCone();
        case PrimitiveShape::Plane:
            return BuildPlane();
        case PrimitiveShape::None:
            break;
    }
    return std::make_shared<Mesh>();
}

std::string_view PrimitiveMeshes::NameOf(PrimitiveShape shape) {
    for (const ShapeName& entry : ShapeNames) {
        if (entry.shape == shape) {
            return entry.name;
        }
    }
    return "none";
}

std::optional<PrimitiveShape> PrimitiveMeshes::FromName(std::string_view name) {
    for (const ShapeName& entry : ShapeNames) {
        if (entry.name == name) {
            return entry.shape;
        }
    }
    return std::nullopt;
}

const std::shared_ptr<Mesh>& PrimitiveMeshes::Get(PrimitiveShape shape) {
    std::shared_ptr<Mesh>& slot = _shared[static_cast<std::size_t>(shape)];
    if (!slot && shape != PrimitiveShape::None) {
        slot = Build(shape);
    }
    return slot;
}

}  // namespace engine
