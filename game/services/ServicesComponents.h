#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The advert wrapper, the services facade, analytics and the ad-unit table.
void RegisterServicesComponents(engine::ComponentRegistry& registry);

}  // namespace game
