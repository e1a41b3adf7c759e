#include "game/levelcheck/LevelCheckRoster.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/enemies/Boss.h"
#include "game/enemies/BossGroupBehaviour.h"
#include "game/enemies/BossSmall.h"
#include "game/enemies/ChasingEnemy.h"
#include "game/enemies/EnemyBehavior.h"
#include "game/enemies/EnemyGroupBehavior.h"
#include "game/player/ThrowbableObject.h"

namespace game {

namespace {
// Places closer than this are one place, told apart only by rounding.
constexpr float PlacementTolerance = 0.01f;

// Rounded to centimetres, without trailing zeros: (2, 0, 1.25).
std::string Coordinate(float value) {
    const float rounded = std::round(value * 100.0f) / 100.0f;
    return fmt::format("{}", rounded == 0.0f ? 0.0f : rounded);
}

[[noreturn]] void Fail(const std::string& fileName, const engine::GameObject& object,
                       const std::string& field, const std::string& why) {
    throw engine::ContentError(fmt::format("{}: object '{}': field '{}': {}", fileName,
                                           DescribeLevelObject(object), field, why));
}

// A prop is whatever can be carried that is not an enemy, a boss or a minion group.
bool IsLooseProp(const engine::GameObject& object) {
    const ThrowbableObject* throwable = object.GetComponent<ThrowbableObject>();
    return throwable != nullptr && throwable->IsActiveAndEnabled() && throwable->CanPickUp() &&
           object.GetComponent<ChasingEnemy>() == nullptr &&
           object.GetComponent<Boss>() == nullptr &&
           object.GetComponent<BossGroupBehaviour>() == nullptr;
}

// Where a member comes into play: the boss moves the object holding its minions (with all
// its children) to the spot where it stands, so the minions keep their places around it.
struct Release {
    const engine::GameObject* holder = nullptr;
    const engine::GameObject* boss = nullptr;
};

bool IsWithin(const engine::GameObject& object, const engine::GameObject& holder) {
    for (const engine::GameObject* at = &object; at != nullptr; at = at->Parent()) {
        if (at == &holder) {
            return true;
        }
    }
    return false;
}

glm::vec3 PlaceOf(const engine::GameObject& member, const std::vector<Release>& releases) {
    for (const Release& release : releases) {
        if (IsWithin(member, *release.holder)) {
            return release.boss->Position() + (member.Position() - release.holder->Position());
        }
    }
    return member.Position();
}

template <class Member>
void AddMembers(const std::vector<engine::Handle<Member>>& members, const char* kind,
                const std::string& fileName, const engine::GameObject& group, const char* field,
                const std::vector<Release>& releases,
                std::vector<LevelCheckRoster::CountedEnemy>& counted) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member* member = members[i].Get();
        if (member == nullptr) {
            Fail(fileName, group, field,
                 fmt::format("member {} of {} is empty: the group would count an enemy that "
                             "never dies",
                             i + 1, members.size()));
        }
        const engine::GameObject& object = member->GetGameObject();
        counted.push_back({&object, kind, PlaceOf(object, releases)});
    }
}

// The boss's minions are what completes a boss level: they must exist, be counted by a
// group, and appear where the boss falls. They are placed at the boss's local position,
// which is where it stands only when its parents leave it where it is.
void CheckMinionsOf(const Boss& boss, const std::string& fileName) {
    const engine::GameObject& object = boss.GetGameObject();
    const engine::GameObject* minions = boss._smallenemies.Get();
    if (minions == nullptr) {
        Fail(fileName, object, "Boss._smallenemies",
             "the boss has no minions to release when it falls, so the level could never be "
             "completed");
    }
    if (minions->GetComponentInChildren<BossGroupBehaviour>(true) == nullptr) {
        Fail(fileName, object, "Boss._smallenemies",
             fmt::format("'{}' holds no BossGroupBehaviour: its minions would never be counted",
                         minions->Name()));
    }
    const float drift = glm::distance(object.Position(), object.LocalPosition());
    if (drift > PlacementTolerance) {
        throw engine::ContentError(fmt::format(
            "{}: object '{}': the boss's parents move it away from its local position, so its "
            "minions would appear {} m from where it falls (keep its parents at the origin, "
            "unturned)",
            fileName, DescribeLevelObject(object), Coordinate(drift)));
    }
}
}  // namespace

std::string DescribeLevelObject(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* parent = object.Parent(); parent != nullptr;
         parent = parent->Parent()) {
        path = parent->Name() + "/" + path;
    }
    return fmt::format("{} at {}", path, DescribeLevelPoint(object.Position()));
}

bool LevelCheckRoster::CountedEnemy::IsReleased() const {
    return glm::distance(place, object->Position()) > PlacementTolerance;
}

std::string DescribeLevelPoint(const glm::vec3& point) {
    return fmt::format("({}, {}, {})", Coordinate(point.x), Coordinate(point.y),
                       Coordinate(point.z));
}

LevelCheckRoster LevelCheckRoster::Gather(const engine::Scene& level, const std::string& fileName) {
    LevelCheckRoster roster;
    // The bosses first: they say where their minions will appear.
    std::vector<Release> releases;
    for (const auto& owned : level.Objects()) {
        if (const auto* boss = owned->GetComponent<Boss>()) {
            CheckMinionsOf(*boss, fileName);
            roster._hasBoss = true;
            roster._counted.push_back({owned.get(), "boss", owned->Position()});
            releases.push_back({boss->_smallenemies.Get(), owned.get()});
        }
    }
    for (const auto& owned : level.Objects()) {
        const engine::GameObject& object = *owned;
        if (const auto* group = object.GetComponent<EnemyGroupBehavior>()) {
            AddMembers(group->_enemies, "enemy", fileName, object, "EnemyGroupBehavior._enemies",
                       releases, roster._counted);
            roster._groups += group->_enemies.empty() ? 0 : 1;
        }
        if (const auto* minionGroup = object.GetComponent<BossGroupBehaviour>()) {
            AddMembers(minionGroup->_enemies, "minion", fileName, object,
                       "BossGroupBehaviour._enemies", releases, roster._counted);
            roster._groups += minionGroup->_enemies.empty() ? 0 : 1;
        }
        if (IsLooseProp(object)) {
            roster._props.push_back(&object);
        }
    }
    return roster;
}

int LevelCheckRoster::PropsNeeded() const {
    return _hasBoss ? std::max(_groups, PropsInABossLevel) : _groups;
}

}  // namespace game
