#pragma once

#include "engine/content/AssetTraits.h"
#include "engine/render/Material.h"

namespace engine {

// materials/NAME.json: { "color": colour, "texture": "name", "colors": { "_SkyColor2": colour } }
template <>
struct AssetTraits<Material> {
    static constexpr const char* Kind = "material";
    static constexpr const char* Folder = "materials";
    static std::shared_ptr<Material> Make(const std::string& name, const nlohmann::json& file,
                                          ContentContext& context);
};

}  // namespace engine
