/*
 * Parses the bytes, writes the resulting record out and parses that text again, so the round trip
 * is judged on the written form.
 */
#include "fuzz/inputs/SaveFileInput.h"

#include <optional>
#include <string>

#include "fuzz/inputs/Require.h"
#include "game/core/Save.h"

namespace fuzz {

void SaveFileInput::Feed(std::string_view bytes) {
    std::string problem;
    const std::optional<game::Save> loaded = game::Save::FromJson(bytes, problem);
    if (!loaded) {
        Require(!problem.empty(), "a save that does not read names its problem");
        return;
    }
    const std::string written = loaded->ToJson();
    std::string rereadProblem;
    const std::optional<game::Save> reread = game::Save::FromJson(written, rereadProblem);
    Require(reread.has_value(), "a save that read writes a text that reads again");
    Require(*reread == *loaded, "a save written and read again is the same record");
    // Compared with the first written text, not the input, whose spacing may differ.
    Require(reread->ToJson() == written, "writing a save twice gives the same text");
}

}  // namespace fuzz
