#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// What one loaded level holds for the player to do: the enemies that count toward its
// completion (members of enemy groups, the boss, the boss's minions), its enemy groups,
// and the loose props that can be picked up and thrown.
class LevelCheckRoster {
public:
    struct CountedEnemy {
        const engine::GameObject* object = nullptr;
        // "enemy", "boss" or "minion", for messages.
        const char* kind = "";
        // Where it stands when it comes into play: where it was placed, except for the
        // minions a boss releases, which appear around the spot where the boss stands.
        glm::vec3 place{0.0f};
        bool IsReleased() const;
    };

    // Throws a ContentError, naming `fileName` and the object, for a reference the level
    // cannot do without: an empty member slot of a group, a boss without minions, or
    // minions that no group counts.
    static LevelCheckRoster Gather(const engine::Scene& level, const std::string& fileName);

    const std::vector<CountedEnemy>& CountedEnemies() const { return _counted; }
    const std::vector<const engine::GameObject*>& LooseProps() const { return _props; }
    int GroupCount() const { return _groups; }
    bool HasBoss() const { return _hasBoss; }

    static constexpr int PropsInABossLevel = 4;

    // The level must not depend on luck, such as a dead enemy rolling within reach: one
    // reachable prop for each group, and four in a boss level, where ten hits fell the boss
    // and the props lie wherever the throws took them.
    int PropsNeeded() const;

private:
    std::vector<CountedEnemy> _counted;
    std::vector<const engine::GameObject*> _props;
    int _groups = 0;
    bool _hasBoss = false;
};

// "Group/Enemy at (2, 0, 1)": enough to find one of several objects of the same name.
std::string DescribeLevelObject(const engine::GameObject& object);
// "(2, 0, 1.25)", to the centimetre.
std::string DescribeLevelPoint(const glm::vec3& point);

}  // namespace game
