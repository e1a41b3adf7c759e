/*
 * Builds a clip in two steps: ScoreReader turns the JSON into a checked score, then
 * ClipSynthesiser makes the named clip from it, so a bad score fails before there is a clip.
 */
#include "engine/content/assets/AudioClipAsset.h"

#include "engine/audio/ClipSynthesiser.h"
#include "engine/content/ContentContext.h"
#include "engine/content/assets/ScoreReader.h"

namespace engine {

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Make(const std::string& name,
                                                        const nlohmann::json& file,
                                                        ContentContext& context) {
    return ClipSynthesiser::Make(name, ScoreReader::Read(file, context));
}

}  // namespace engine
