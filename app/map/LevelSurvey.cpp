/*
 * Reads a loaded scene into flat shapes and places that can be drawn without it. Of goes over the
 * objects twice: first it sorts colliders into zones, props, floors and walls and notes which
 * enemies each group lists, then it puts each active enemy under its group or among the lone ones.
 * Footprints keep the height of their top so that they can be sorted for painting. Extent then
 * works from the collected data alone.
 */
#include "app/map/LevelSurvey.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossGroupBehaviour.h"
#include "game/enemies/ChasingEnemy.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/player/KillZone.h"
#include "game/player/ThrowbableObject.h"

namespace app {

namespace {
// The map is seen from above: the height y is dropped and the level's z becomes the map's y.
glm::vec2 Flat(const glm::vec3& point) {
    return {point.x, point.z};
}

void AddToFootprint(const engine::Collider& collider, LevelSurvey::Footprint& footprint) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    collider.AppendWorldTriangles(vertices, indices);
    // Three indices make a triangle; the bound leaves out an incomplete one at the end.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        footprint.triangles.push_back({Flat(vertices[indices[i]]), Flat(vertices[indices[i + 1]]),
                                       Flat(vertices[indices[i + 2]])});
    }
    // The top only ever rises, so callers start it at minus infinity; a collider that tops out at
    // -3 then still sets it.
    footprint.top = std::max(footprint.top, collider.Bounds().max.y);
}

LevelSurvey::Footprint FootprintOf(const engine::Collider& collider) {
    LevelSurvey::Footprint footprint;
    footprint.top = -std::numeric_limits<float>::infinity();
    AddToFootprint(collider, footprint);
    return footprint;
}

// The solid colliders of an object and its children, as one shape.
LevelSurvey::Footprint SolidFootprint(const engine::GameObject& object, float& widerSide) {
    LevelSurvey::Footprint footprint;
    footprint.top = -std::numeric_limits<float>::infinity();
    std::vector<engine::Collider*> colliders;
    object.GetComponentsInChildren<engine::Collider>(colliders);
    widerSide = 0.0f;
    for (const engine::Collider* collider : colliders) {
        if (!collider->IsTrigger() && collider->IsActiveAndEnabled()) {
            AddToFootprint(*collider, footprint);
            const glm::vec3 size = collider->Bounds().Size();
            widerSide = std::max({widerSide, size.x, size.z});
        }
    }
    return footprint;
}

// Being throwable is not enough: a chasing enemy, a boss or a boss group is left out even if it
// can be picked up, and so is a throwable that cannot be picked up at the moment.
bool IsLooseProp(const engine::GameObject& object) {
    const game::ThrowbableObject* throwable = object.GetComponent<game::ThrowbableObject>();
    return throwable != nullptr && throwable->IsActiveAndEnabled() && throwable->CanPickUp() &&
           object.GetComponent<game::ChasingEnemy>() == nullptr &&
           object.GetComponent<game::Boss>() == nullptr &&
           object.GetComponent<game::BossGroupBehaviour>() == nullptr;
}

LevelSurvey::PropSize SizeOf(float widerSide) {
    // The limits belong to the larger size: a side of exactly LargeProp is Large.
    if (widerSide >= LevelSurvey::LargeProp) {
        return LevelSurvey::PropSize::Large;
    }
    return widerSide >= LevelSurvey::MediumProp ? LevelSurvey::PropSize::Medium
                                                : LevelSurvey::PropSize::Small;
}

void SortByHeight(std::vector<LevelSurvey::Footprint>& footprints) {
    // The sort is stable, so footprints with equal tops stay in the level's order and overlap the
    // same way on every run.
    std::stable_sort(footprints.begin(), footprints.end(),
                     [](const auto& lower, const auto& higher) { return lower.top < higher.top; });
}

void Encapsulate(LevelSurvey::Rectangle& extent, glm::vec2 point) {
    extent.min = glm::min(extent.min, point);
    extent.max = glm::max(extent.max, point);
}
}  // namespace

LevelSurvey LevelSurvey::Of(const engine::Scene& level, const engine::NavMesh* navigation) {
    LevelSurvey survey;
    bool startFound = false;
    // Maps an enemy to its group's index rather than to its address, since survey.groups may move
    // its elements as it grows.
    std::map<const game::EnemyBehavior*, std::size_t> groupOf;
    for (const auto& owned : level.Objects()) {
        const engine::GameObject& object = *owned;
        if (!object.ActiveInHierarchy()) {
            continue;
        }
        if (const auto* group = object.GetComponent<game::EnemyGroupBehavior>()) {
            Group& drawn = survey.groups.emplace_back();
            drawn.wakeZone.top = -std::numeric_limits<float>::infinity();
            // Only triggers on the group's own object make up its zone, not those of its children.
            // Without any, the zone has no triangles.
            for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
                if (collider->IsTrigger()) {
                    AddToFootprint(*collider, drawn.wakeZone);
                }
            }
            for (const auto& member : group->_enemies) {
                // Empty references in the list are passed over. An enemy listed by two groups
                // stays with the first, because emplace does not replace an entry.
                if (const game::EnemyBehavior* enemy = member.Get()) {
                    groupOf.emplace(enemy, survey.groups.size() - 1);
                }
            }
        }
        if (object.GetComponent<game::KillZone>() != nullptr) {
            for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
                const engine::BoundingBox bounds = collider->Bounds();
                survey.killZones.push_back({Flat(bounds.min), Flat(bounds.max)});
            }
        }
        // The first active object tagged Player sets the start; later ones are ignored.
        if (object.CompareTag("Player") && !startFound) {
            survey.start = Flat(object.Position());
            startFound = true;
        }
        if (object.GetComponent<game::Boss>() != nullptr) {
            float widerSide = 0.0f;
            // Called for the width alone; the footprint is dropped because the boss is drawn as a
            // disc. Its radius is half the widest side but at least 0.5: a side of 3 m gives 1.5,
            // and a boss without solid colliders gets 0.5.
            SolidFootprint(object, widerSide);
            survey.boss = Boss{Flat(object.Position()), std::max(widerSide * 0.5f, 0.5f)};
        } else if (IsLooseProp(object)) {
            float widerSide = 0.0f;
            Footprint footprint = SolidFootprint(object, widerSide);
            survey.props.push_back({std::move(footprint), SizeOf(widerSide)});
        }
        for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
            if (collider->IsTrigger() || !collider->IsStatic() || !collider->IsActiveAndEnabled()) {
                continue;
            }
            const glm::vec3 size = collider->Bounds().Size();
            // The name decides before the shape does, so a tall block called Ground still counts
            // as ground. For the rest, height is held against the shorter side, which keeps a
            // long, thin wall from passing as a floor on its length alone.
            if (object.Name().find("Ground") != std::string::npos) {
                survey.groundFloors.push_back(FootprintOf(*collider));
            } else if (size.y < FloorFlatness * std::min(size.x, size.z)) {
                survey.otherFloors.push_back(FootprintOf(*collider));
            } else {
                survey.walls.push_back(FootprintOf(*collider));
            }
        }
    }
    // Members are known once every group has been read.
    for (const auto& owned : level.Objects()) {
        const auto* enemy = owned->GetComponent<game::EnemyBehavior>();
        if (enemy == nullptr || !owned->ActiveInHierarchy()) {
            continue;
        }
        const glm::vec2 place = Flat(owned->Position());
        // Members of an inactive group end up among the lone enemies unless an active group lists
        // them too, since inactive objects were skipped above.
        if (auto it = groupOf.find(enemy); it != groupOf.end()) {
            survey.groups[it->second].members.push_back(place);
        } else {
            survey.loneEnemies.push_back(place);
        }
    }
    SortByHeight(survey.groundFloors);
    SortByHeight(survey.otherFloors);
    SortByHeight(survey.walls);
    // Without a navigation mesh the list stays empty and the rest of the survey still holds.
    if (navigation != nullptr) {
        for (const std::vector<glm::vec3>& polygon : navigation->Polygons()) {
            std::vector<glm::vec2>& flat = survey.navigation.emplace_back();
            for (const glm::vec3& corner : polygon) {
                flat.push_back(Flat(corner));
            }
        }
    }
    return survey;
}

// Starting from the start point gives a valid rectangle even for an empty level, though one of no
// size. Kill zones are not counted, so they do not widen the map.
LevelSurvey::Rectangle LevelSurvey::Extent() const {
    Rectangle extent{start, start};
    auto addFootprint = [&](const Footprint& footprint) {
        for (const auto& triangle : footprint.triangles) {
            for (const glm::vec2& corner : triangle) {
                Encapsulate(extent, corner);
            }
        }
    };
    for (const auto* footprints : {&groundFloors, &otherFloors, &walls}) {
        for (const Footprint& footprint : *footprints) {
            addFootprint(footprint);
        }
    }
    for (const Prop& prop : props) {
        addFootprint(prop.footprint);
    }
    for (const Group& group : groups) {
        addFootprint(group.wakeZone);
        for (const glm::vec2& member : group.members) {
            Encapsulate(extent, member);
        }
    }
    for (const glm::vec2& enemy : loneEnemies) {
        Encapsulate(extent, enemy);
    }
    if (boss) {
        // The boss counts with its whole disc: at (10, 4) with radius 1.5 it reaches from (8.5,
        // 2.5) to (11.5, 5.5).
        Encapsulate(extent, boss->place - glm::vec2(boss->radius));
        Encapsulate(extent, boss->place + glm::vec2(boss->radius));
    }
    for (const auto& polygon : navigation) {
        for (const glm::vec2& corner : polygon) {
            Encapsulate(extent, corner);
        }
    }
    return extent;
}

}  // namespace app
