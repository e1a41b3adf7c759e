#pragma once

namespace engine {

class ComponentRegistry;

// The audio component types that scene and template files may name:
//   "AudioSource": clip ({"clip": "Name"}), volume, loop, playOnAwake.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
