/*
 * Registers the rigid body and collider types with their JSON fields, and teaches the field reader
 * two physics types. The FieldReader specialisations come before the registration function because
 * the Field calls for constraints and layers depend on them. Fields are read one by one, while the
 * rules on MeshCollider judge the component as a whole and return a Breach when it cannot be used.
 */
#include "engine/content/components/PhysicsComponents.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/content/assets/CollisionMatrixAsset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// ["FreezePositionX", "FreezeRotation", ...]: every word adds its flags.
template <>
struct FieldReader<RigidbodyConstraints> {
    // Starts from None and ORs in the flags of each word, so order and repeats do not matter and
    // an empty list means no constraints. For example, ["FreezePositionX", "FreezeRotationY"]
    // yields exactly those two flags.
    static RigidbodyConstraints Read(const nlohmann::json& value, ContentContext& context) {
        // Built once, on the first call. The same table drives both the matching and the list of
        // allowed words in the error text, so a new word needs only a row here.
        static const std::pair<const char*, RigidbodyConstraints> Words[] = {
            {"None", RigidbodyConstraints::None},
            {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
            {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
            {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
            {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
            {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
            {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
            {"FreezePosition", RigidbodyConstraints::FreezePosition},
            {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
            {"FreezeAll", RigidbodyConstraints::FreezeAll},
        };
        // A single word outside a list is refused, even a valid one such as "FreezeAll".
        if (!value.is_array()) {
            context.Fail(
                fmt::format("expected a list of constraints, got {}", detail::Describe(value)));
        }
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        for (const nlohmann::json& item : value) {
            bool known = false;
            for (const auto& [word, flags] : Words) {
                if (item.is_string() && item.get<std::string>() == word) {
                    constraints |= flags;
                    known = true;
                }
            }
            // One bad item fails the whole list, whatever matched before it.
            if (!known) {
                std::string allowed;
                for (const auto& entry : Words) {
                    // The separator is put before each word but the first, giving "None,
                    // FreezePositionX, ...".
                    allowed += (allowed.empty() ? "" : ", ") + std::string(entry.first);
                }
                context.Fail(fmt::format("expected constraints among {}, got {}", allowed,
                                         detail::Describe(item)));
            }
        }
        return constraints;
    }
};

// "Player", "Catch", ...: one of the fixed layer names.
template <>
struct FieldReader<CollisionLayer> {
    // Delegates to the reader used for the layer matrix file, so a collider's "layer" accepts the
    // same names and fails with the same message.
    static CollisionLayer Read(const nlohmann::json& value, ContentContext& context) {
        return ReadCollisionLayer(value, context);
    }
};

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
    // The first three keys point at members of the Collider base and are repeated for each shape
    // below; a new shared collider field must be added to all four registrations.
    registry.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("size", &BoxCollider::size);
    registry.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("radius", &SphereCollider::radius);
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
    registry.Register<MeshCollider>("MeshCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("layer", &Collider::layer)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Rule([](const MeshCollider& mesh) -> std::optional<ComponentType::Breach> {
            // Problem gives a text only when the mesh is unusable. The breach is pinned on
            // "triangles", even if the cause lies in the vertices.
            if (std::optional<std::string> problem = mesh.Problem()) {
                return ComponentType::Breach{"triangles", "the mesh has no surface: " + *problem};
            }
            return std::nullopt;
        })
        .Rule([](const MeshCollider& mesh) -> std::optional<ComponentType::Breach> {
            // A trigger may move, and so may not be refused here; a solid mesh passes only while
            // it is static.
            if (mesh.IsTrigger() || mesh.IsStatic()) {
                return std::nullopt;
            }
            // The field name is empty because the conflict lies between this collider and a
            // Rigidbody, not in one field of the mesh.
            return ComponentType::Breach{
                "",
                "a MeshCollider cannot move with a Rigidbody (on its object or a parent): "
                "the body would leave it out"};
        });
}

}  // namespace engine
