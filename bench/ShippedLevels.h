#pragma once

#include <string>
#include <vector>

namespace bench {

// The shipped levels (content/scenes/Level*.json), in play order: Level1, Level2, ...,
// then the celebration level.
std::vector<std::string> ShippedLevels();
// The level with the most objects in its file, templates counted once.
std::string LargestShippedLevel();

}  // namespace bench
