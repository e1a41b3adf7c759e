#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
class TextureLibrary;
}

namespace content {

// Character skins: full-colour patterns for the rig's shared material (leave the
// material's colour white to see them as made). The rig's round parts wrap the texture
// around themselves, u = 0.5 facing forward and the u = 0 / 1 seam at the back, v running
// up; skins repeat seamlessly across u. Most have a light patch at the front: a face on
// the head, a belly on the body.
//   skin_hero    blue, white face        skin_tiger   orange with black stripes
//   skin_zebra   white with black stripes skin_polka  pink with white dots
//   skin_camo    green camouflage        skin_ninja   charcoal with a red band
//   skin_robot   steel panels and rivets skin_candy   pastel candy stripes
//   skin_galaxy  night blue with stars   skin_lava    dark rock, glowing cracks
//   skin_gold    polished gold           skin_slime   green slime with bubbles
class SkinTextures {
public:
    static std::vector<std::string> Names();
    // None for a name not in Names().
    static std::shared_ptr<engine::Texture> Build(const std::string& name);
    static void Register(engine::TextureLibrary& library);
};

}  // namespace content
