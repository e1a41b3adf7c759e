/*
 * Builds a clip asset from its JSON: ScoreReader turns the file into a score, and ClipSynthesiser
 * wraps that in a clip whose samples are rendered on demand.
 */
#include "engine/audio/AudioClipAsset.h"

#include "engine/audio/ClipSynthesiser.h"
#include "engine/audio/ScoreReader.h"
#include "engine/content/ContentContext.h"

namespace engine {

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Make(const std::string& name,
                                                        const nlohmann::json& file,
                                                        ContentContext& context) {
    return ClipSynthesiser::Make(name, ScoreReader::Read(file, context));
}

}  // namespace engine
