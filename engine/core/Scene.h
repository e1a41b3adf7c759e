#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Runtime;

// A loaded scene: it owns its objects, in creation order.
class Scene : public Object {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene() override;

    const std::string& Name() const { return _name; }
    Runtime& GetRuntime() const { return _runtime; }

    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // A scene loaded for checking only: its components never see a hook.
    bool IsInert() const { return _inert; }
    void MakeInert() { _inert = true; }

private:
    friend class GameObject;
    friend class Runtime;

    std::unique_ptr<GameObject> Release(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);

    Runtime& _runtime;
    std::string _name;
    bool _inert = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
};

}  // namespace engine
