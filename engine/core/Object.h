#pragma once

#include <memory>

namespace engine {

class Object;

// Shared by an object and every handle to it. The object clears `target` when it is
// destroyed, so a handle that outlives its target reads as none.
struct LifeToken {
    Object* target = nullptr;
};

// Common base of scene objects and components: identity that handles can watch.
class Object {
public:
    Object() : _life(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() { _life->target = nullptr; }

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return _life; }

    // True while the end-of-frame destroy runs this object's destruction hooks; a
    // destroy that was only requested does not set it.
    bool IsBeingDestroyed() const { return _destroyRequested; }

protected:
    friend class Runtime;

    void MarkDestroyRequested() { _destroyRequested = true; }
    // Handles read as none from here on, before the object's memory is released.
    void Invalidate() { _life->target = nullptr; }

private:
    std::shared_ptr<LifeToken> _life;
    bool _destroyRequested = false;
};

}  // namespace engine
