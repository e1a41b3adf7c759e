#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetTraits.h"

namespace engine {

// Clips are synthesised, not recorded: clips/NAME.json holds a score (see ScoreReader),
// read when the clip is first named and played into samples when first heard. Procedural content
// adds its scores in code (ContentLibrary::AddAsset("clips", ...)); files name a clip as { "clip":
// "CoinChime" }.
template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* Kind = "clip";
    static constexpr const char* Folder = "clips";
    static std::shared_ptr<AudioClip> Make(const std::string& name, const nlohmann::json& file,
                                           ContentContext& context);
};

}  // namespace engine
