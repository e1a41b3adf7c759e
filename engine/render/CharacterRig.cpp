/*
 * Builds a figure of capsules and spheres under the component's object and poses it by turning
 * pivot objects. Build makes the hips, hangs the neck and limb pivots from them and gives each its
 * scaled meshes, so a pose only has to move or turn pivots. LateUpdate makes sure the parts and
 * their material are in place, then takes a CharacterPose from the animator or from the rig's own
 * clock and passes it to Apply. Layout positions and pose offsets are both multiplied by _unit,
 * which Build sets before it adds a part.
 */
#include "engine/render/CharacterRig.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/CharacterPoser.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
constexpr const char* RootName = "Rig";
// The rig is laid out in units of height / 1.5: hips at 0.45, crown of the head at 1.5.
constexpr float LayoutHeight = 1.5f;
constexpr float HipHeight = 0.45f;

// The clips' lengths when the rig plays by itself, as the character's animator has them.
struct Clip {
    const char* state;
    float length;
    bool loop;
};
// PlayOwnClock falls back to the first entry, so Idle has to stay in front.
constexpr Clip OwnClips[] = {{"Idle", 1.0f, true},
                             {"Run", 0.6f, true},
                             {"Throw", 0.5f, false},
                             {"Death", 1.2f, false},
                             {"Celebrate", 2.0f, true}};
}  // namespace

void CharacterRig::Awake() {
    Build();
    Apply(_pose);
}

GameObject& CharacterRig::AddPart(GameObject& parent, const char* name, const glm::vec3& position) {
    GameObject& part = parent.OwnerScene().CreateObject(name);
    part.SetParent(&parent, false);
    part.SetLocalPosition(position * _unit);
    return part;
}

// The mesh gets an object of its own below the pivot, so its stretched scale never reaches a joint
// or the parts hanging from it.
void CharacterRig::AddMesh(GameObject& parent, const char* name, PrimitiveShape shape,
                           const glm::vec3& position, const glm::vec3& scale, bool isEye) {
    GameObject& part = AddPart(parent, name, position);
    part.SetLocalScale(scale * _unit);
    part.AddComponent<MeshFilter>().primitive = shape;
    MeshRenderer& renderer = part.AddComponent<MeshRenderer>();
    if (isEye) {
        // Tinted, not a material of their own: eyes batch with the head.
        renderer.color = EyeColor;
        renderer.castShadows = false;
    }
    _renderers.emplace_back(renderer);
}

void CharacterRig::Build() {
    // The parts are laid out once; a height changed after that does not resize them.
    if (_root) {
        return;
    }
    GameObject& object = GetGameObject();
    // A height of 1.8 gives a unit of 1.2 and puts the hips at 0.54; zero or less counts as 1.5, a
    // unit of 1.
    _unit = (height > 0.0f ? height : LayoutHeight) / LayoutHeight;
    const PrimitiveShape capsule = PrimitiveShape::Capsule;
    const PrimitiveShape sphere = PrimitiveShape::Sphere;

    GameObject& hips = AddPart(object, RootName, {0.0f, HipHeight, 0.0f});
    _root = hips;
    _hips = {hips, hips.LocalPosition()};
    // The capsule is 2 × 1 m: scales below are the part's size over that.
    AddMesh(hips, "Body", capsule, {0.0f, 0.27f, 0.0f}, {0.46f, 0.29f, 0.38f}, false);

    // The body is 0.58 tall around 0.27, so it ends at 0.56, where the neck pivot sits.
    GameObject& head = AddPart(hips, "Neck", {0.0f, 0.56f, 0.0f});
    _head = {head, head.LocalPosition()};
    // Hips 0.45, neck 0.56, centre 0.24 and radius 0.25 add up to the crown at 1.5.
    AddMesh(head, "Head", sphere, {0.0f, 0.24f, 0.0f}, glm::vec3(0.5f), false);
    AddMesh(head, "EyeLeft", sphere, {-0.095f, 0.28f, 0.215f}, glm::vec3(0.075f), true);
    AddMesh(head, "EyeRight", sphere, {0.095f, 0.28f, 0.215f}, glm::vec3(0.075f), true);

    // Pivots sit at the shoulders and hips with the mesh hanging below, so turning a pivot swings
    // the whole limb. A leg is 0.45 long and centred 0.225 down, which brings its end to the
    // ground.
    const struct {
        Joint* joint;
        const char* pivot;
        const char* mesh;
        glm::vec3 at;
        glm::vec3 meshAt;
        glm::vec3 scale;
    } limbs[] = {
        {&_leftArm,
         "ShoulderLeft",
         "ArmLeft",
         {-0.27f, 0.45f, 0.0f},
         {-0.02f, -0.18f, 0.0f},
         {0.13f, 0.2f, 0.13f}},
        {&_rightArm,
         "ShoulderRight",
         "ArmRight",
         {0.27f, 0.45f, 0.0f},
         {0.02f, -0.18f, 0.0f},
         {0.13f, 0.2f, 0.13f}},
        {&_leftLeg,
         "HipLeft",
         "LegLeft",
         {-0.11f, 0.0f, 0.0f},
         {0.0f, -0.225f, 0.0f},
         {0.17f, 0.225f, 0.17f}},
        {&_rightLeg,
         "HipRight",
         "LegRight",
         {0.11f, 0.0f, 0.0f},
         {0.0f, -0.225f, 0.0f},
         {0.17f, 0.225f, 0.17f}},
    };
    for (const auto& limb : limbs) {
        GameObject& pivot = AddPart(hips, limb.pivot, limb.at);
        *limb.joint = {pivot, pivot.LocalPosition()};
        AddMesh(pivot, limb.mesh, capsule, limb.meshAt, limb.scale, false);
    }
    // Comes after the last AddMesh: FollowMaterial returns early while the material is unchanged,
    // so a renderer added later would miss it.
    FollowMaterial();
}

void CharacterRig::FollowMaterial() {
    // Looked at every frame: compared in place, copied only when it changed.
    const std::shared_ptr<Material>* wanted = &material;
    // The object's own renderer is looked up and hidden only while the rig has no material set.
    if (!material) {
        if (auto* own = GetGameObject().GetComponent<MeshRenderer>()) {
            wanted = &own->material;
            own->enabled = false;
        }
    }
    if (*wanted == _worn) {
        return;
    }
    _worn = *wanted;
    for (const Handle<MeshRenderer>& renderer : _renderers) {
        if (renderer) {
            renderer->material = _worn;
        }
    }
}

void CharacterRig::LateUpdate() {
    Build();
    FollowMaterial();
    const Animator* animator = FindAnimator();
    if (animator == nullptr || animator->CurrentStateName().empty()) {
        PlayOwnClock();
        return;
    }
    // Rounded to the nearest index: with a scale of 8, a parameter of 0.25 gives 2, the waving
    // hand.
    const int celebration =
        static_cast<int>(std::lround(animator->GetFloat("celebrationID") * celebrationScale));
    CharacterPose pose =
        CharacterPoser::Pose(animator->CurrentStateName(), animator->Phase(), celebration);
    if (animator->IsInTransition()) {
        const CharacterPose previous = CharacterPoser::Pose(animator->PreviousStateName(),
                                                            animator->PreviousPhase(), celebration);
        // Weight 0 shows the previous state and 1 the current one.
        pose = CharacterPose::Blend(previous, pose, animator->BlendWeight());
    }
    Apply(pose);
}

const Animator* CharacterRig::FindAnimator() {
    // An animator is seldom added or removed: the search over the object's components
    // runs only while there is none.
    if (const Animator* kept = _animator.Get(); kept && !kept->IsBeingDestroyed()) {
        return kept;
    }
    Animator* found = GetGameObject().GetComponent<Animator>();
    _animator = Handle<Animator>(found);
    return found;
}

void CharacterRig::PlayOwnClock() {
    // A new state starts from the beginning; setting the same name again does not restart it.
    if (_playing != pose) {
        _playing = pose;
        _clock = 0.0f;
    }
    _clock += GetTime().DeltaTime();
    Clip clip = OwnClips[0];
    for (const Clip& candidate : OwnClips) {
        if (pose == candidate.state) {
            clip = candidate;
        }
    }
    // Run lasts 0.6 s, so 1.5 s on the clock is 2.5 cycles and phase 0.5. Throw does not loop:
    // after 0.5 s it holds phase 1.
    const float played = _clock / clip.length;
    const float phase = clip.loop ? played - std::floor(played) : std::min(played, 1.0f);
    Apply(CharacterPoser::Pose(clip.state, phase, celebration));
}

void CharacterRig::Apply(const CharacterPose& next) {
    _pose = next;
    // Only the hips take the offset, added to their rest position instead of the current one, so
    // it does not pile up from frame to frame. The other joints hang from the hips and follow.
    if (GameObject* hips = _hips.object.Get()) {
        hips->SetLocalPosition(_hips.restPosition + next.offset * _unit);
        hips->SetLocalRotation(next.body);
    }
    const std::pair<Joint*, const glm::quat*> joints[] = {{&_head, &next.head},
                                                          {&_leftArm, &next.leftArm},
                                                          {&_rightArm, &next.rightArm},
                                                          {&_leftLeg, &next.leftLeg},
                                                          {&_rightLeg, &next.rightLeg}};
    for (const auto& [joint, rotation] : joints) {
        if (GameObject* part = joint->object.Get()) {
            part->SetLocalRotation(*rotation);
        }
    }
}

GameObject* CharacterRig::Part(const char* name) const {
    // Depth first: the parts are only a few levels deep.
    std::vector<GameObject*> open{_root.Get()};
    while (!open.empty()) {
        GameObject* next = open.back();
        open.pop_back();
        // The root is null before Build has run; the search then ends with null.
        if (next == nullptr) {
            continue;
        }
        if (next->Name() == name) {
            return next;
        }
        open.insert(open.end(), next->Children().begin(), next->Children().end());
    }
    return nullptr;
}

}  // namespace engine
