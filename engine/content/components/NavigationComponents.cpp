/*
 * Binds NavMeshAgent's movement and size settings to JSON keys spelt like the members. Renaming a
 * key string breaks the files that use it, while renaming a member only needs its pointer changed
 * here.
 */
#include "engine/content/components/NavigationComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset);
}

}  // namespace engine
