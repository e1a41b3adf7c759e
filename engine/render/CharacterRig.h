#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/CharacterPose.h"
#include "engine/render/PrimitiveShape.h"

namespace engine {

class Animator;
class GameObject;
class Material;
class MeshRenderer;

// A character made of primitives: body, head with eyes, arms and legs as child objects,
// all drawn with one shared material (its skin texture gives the pattern). Its object's
// origin is at the feet and it faces +Z.
//
// Each LateUpdate it poses the parts from the Animator on the same object: the current
// state and phase, cross-fading from the previous state while the animator does, and the
// float parameter "celebrationID" times `celebrationScale` (0..8) choosing the victory
// celebration. List the
// Animator before the rig so that it has stepped when the rig reads it. Without an
// animator the rig plays `pose` by itself.
//
// Without a material of its own the rig wears the material of a MeshRenderer on its
// object, and hides that renderer (the stand-in shape of a template).
class CharacterRig : public Component {
public:
    std::shared_ptr<Material> material;
    // Metres from the feet to the top of the head.
    float height = 1.5f;
    // Without an animator (a menu's character, a preview): the state to play on the rig's
    // own clock, and the celebration for "Celebrate".
    std::string pose = "Idle";
    int celebration = 0;
    // Turns the animator's "celebrationID" into a celebration index: 1 when it holds the
    // index itself, 8 when it holds a blend value from 0 (the first of nine) to 1 (the last).
    float celebrationScale = 1.0f;

    static constexpr Color EyeColor{0.06f, 0.06f, 0.09f, 1.0f};

    void Awake() override;
    void LateUpdate() override;

    // The material the parts wear now.
    const std::shared_ptr<Material>& WornMaterial() const { return _worn; }
    // The last pose applied.
    const CharacterPose& CurrentPose() const { return _pose; }
    GameObject* Part(const char* name) const;

    // Builds the parts if they are not there yet (Awake does it).
    void Build();
    void Apply(const CharacterPose& next);

private:
    struct Joint {
        Handle<GameObject> object;
        glm::vec3 restPosition{0.0f};
    };
    void FollowMaterial();
    // The Animator on the rig's object, as GetComponent finds it; kept while it lives.
    const Animator* FindAnimator();
    void PlayOwnClock();
    GameObject& AddPart(GameObject& parent, const char* name, const glm::vec3& position);
    void AddMesh(GameObject& parent, const char* name, PrimitiveShape shape,
                 const glm::vec3& position, const glm::vec3& scale, bool isEye);

    std::shared_ptr<Material> _worn;
    Handle<GameObject> _root;
    Joint _hips;
    Joint _head;
    Joint _leftArm;
    Joint _rightArm;
    Joint _leftLeg;
    Joint _rightLeg;
    std::vector<Handle<MeshRenderer>> _renderers;
    Handle<Animator> _animator;
    CharacterPose _pose;
    float _unit = 1.0f;
    std::string _playing;
    float _clock = 0.0f;
};

}  // namespace engine
