/*
 * Builds a material from a JSON object by walking its keys and sending each one to the matching
 * setter. The key is set on the context before its value is read, so a failure names the field at
 * fault. A key left out keeps what the Material constructor gave it, so an empty object is a valid
 * material.
 */
#include "engine/content/MaterialAsset.h"

#include "engine/content/ContentContext.h"
#include "engine/content/FieldReader.h"

namespace engine {

namespace {
Material::TextureSpace ReadTextureSpace(const nlohmann::json& value, ContentContext& context) {
    const std::string space = FieldReader<std::string>::Read(value, context);
    if (space == "mesh") {
        return Material::TextureSpace::Mesh;
    }
    if (space == "world") {
        return Material::TextureSpace::World;
    }
    // Fail must not return: no value follows it for a word that matches neither space.
    context.Fail("expected \"mesh\" or \"world\"");
}
}  // namespace

std::shared_ptr<Material> AssetTraits<Material>::Make(const std::string& name,
                                                      const nlohmann::json& file,
                                                      ContentContext& context) {
    if (!file.is_object()) {
        context.Fail(
            "expected { \"color\": ..., \"texture\": ..., \"textureSpace\": ..., \"colors\": { ... "
            "} }");
    }
    auto material = std::make_shared<Material>(name);
    for (auto it = file.begin(); it != file.end(); ++it) {
        context.SetField(it.key());
        if (it.key() == "color") {
            material->SetMainColor(FieldReader<Color>::Read(it.value(), context));
        } else if (it.key() == "texture") {
            material->SetMainTexture(FieldReader<std::string>::Read(it.value(), context));
        } else if (it.key() == "textureSpace") {
            material->SetTextureSpace(ReadTextureSpace(it.value(), context));
        } else if (it.key() == "colors" && it.value().is_object()) {
            for (auto colour = it.value().begin(); colour != it.value().end(); ++colour) {
                // The nested name gives errors a full path, such as "colors._SkyColor2".
                context.SetField("colors." + colour.key());
                material->SetColor(colour.key(), FieldReader<Color>::Read(colour.value(), context));
            }
        } else {
            // A "colors" value that is not an object skips the branch above and lands here, so the
            // message has to tell it apart from an unknown key.
            context.Fail(it.key() == "colors" ? "expected { \"_Name\": colour }" : "unknown field");
        }
    }
    return material;
}

}  // namespace engine
