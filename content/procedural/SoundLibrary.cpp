/*
 * Gives the content library its named sounds. A single table pairs each clip name with the
 * function that composes its score; AddTo registers the clip kind, then files each score under
 * that name, while Names reads the same table, so the two can't drift apart.
 */
#include "content/procedural/SoundLibrary.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "content/procedural/SoundEffects.h"
#include "content/procedural/SoundMusic.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/assets/AudioClipAsset.h"

namespace content {

namespace {
using Composer = nlohmann::json (*)();

constexpr std::pair<const char*, Composer> Clips[] = {
    {"MenuMusic", &SoundMusic::MenuMusic},           {"RunMusic", &SoundMusic::RunMusic},
    {"CollisionThud", &SoundEffects::CollisionThud}, {"CoinChime", &SoundEffects::CoinChime},
    {"WinFanfare", &SoundEffects::WinFanfare},       {"FailSting", &SoundEffects::FailSting},
    {"ButtonTap", &SoundEffects::ButtonTap},
};
}  // namespace

void SoundLibrary::AddTo(engine::ContentLibrary& content) {
    content.RegisterAssetKind<engine::AudioClip>();
    // Each composer runs here, at registration, so what is stored is the finished JSON score.
    for (const auto& [name, compose] : Clips) {
        content.AddAsset(engine::AssetTraits<engine::AudioClip>::Folder, name, compose());
    }
}

std::vector<std::string> SoundLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& clip : Clips) {
        names.emplace_back(clip.first);
    }
    return names;
}

}  // namespace content
