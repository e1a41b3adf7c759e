#pragma once

namespace engine {

class ComponentRegistry;

// Declares the navigation components that scene and template files may name.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace engine
