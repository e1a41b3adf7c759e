#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FrameService.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BulletWorld;
class Collider;
class CollisionMatrix;
class ContactCollector;
class GameObject;
class PhysicsBody;
class Rigidbody;
class Runtime;
class TriggerVolume;
struct ColliderRecord;
struct PhysicsCallback;

// The rigid-body world of one runtime, on Bullet. Its owner adds it with
// runtime.AddService(world) and removes it before destroying it; Rigidbody and Collider
// components find it there when they are enabled.
//
// Each physics step: the bodies are brought up to date with the scene (new, removed and
// reparented colliders; kinematic bodies aim at their objects; dynamic bodies moved by code
// jump there), Bullet steps once by exactly the fixed step, dynamic bodies write their pose
// to their objects, and only then are the contact and trigger callbacks delivered, so they
// may create, destroy, reparent or switch bodies freely.
class PhysicsWorld : public FrameService {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void StepWorld(Runtime& runtime, float fixedDeltaTime) override;
    FrameCost Cost() const override { return FrameCost::Physics; }

    // The nearest non-trigger collider along the ray within maxDistance metres. Bodies are
    // where the last step left them; colliders enabled since then are included.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance);

    glm::vec3 Gravity() const;

    // Dynamic bodies that Bullet has not put to sleep: what the step has to move.
    int AwakeBodyCount() const;

    // Which collision layers meet, asked of `source` when the first body or collider
    // joins (the content's physics/layers.json: see UseContentLayers). Without a matrix
    // every layer meets every layer; a source that fails with a LocatedError is logged
    // and leaves them so.
    using LayerSource = std::function<std::shared_ptr<const CollisionMatrix>()>;
    void UseLayersFrom(LayerSource source);
    // Replaces the matrix; what is already in the world takes it on before the next step.
    void SetLayers(const CollisionMatrix& layers);

private:
    friend class Collider;
    friend class Rigidbody;

    void Attach(Rigidbody& rigidbody);
    void Detach(Rigidbody& rigidbody);
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void MarkChanged(Collider& collider);

    void LoadLayers();
    void RefreshStructure();
    void Refresh(ColliderRecord& record);
    void Bind(ColliderRecord& record);
    void Unbind(ColliderRecord& record);
    void RebuildChangedBodies();
    void RefreshIgnoredBodies();
    void SyncIn(float dt);
    void SyncOut();

    // The body of the object's own Rigidbody, else of its nearest parent's.
    PhysicsBody* FindBody(const GameObject& object) const;
    PhysicsBody* BodyOn(const GameObject& object) const;
    std::uint64_t NextId() { return ++_lastId; }

    Runtime& _runtime;
    std::unique_ptr<BulletWorld> _bullet;
    std::unique_ptr<ContactCollector> _contacts;
    // One per Rigidbody in the world, in the order they came.
    std::vector<std::unique_ptr<PhysicsBody>> _bodies;
    std::vector<std::unique_ptr<ColliderRecord>> _colliders;
    std::vector<TriggerVolume*> _triggers;
    std::unordered_map<const GameObject*, PhysicsBody*> _bodyByObject;
    // Trigger exits of things that left the world, delivered after the next step.
    std::vector<PhysicsCallback> _pendingCallbacks;
    std::uint64_t _lastId = 0;
    LayerSource _layerSource;
};

}  // namespace engine
