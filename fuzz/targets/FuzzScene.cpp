#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/inputs/ContentInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The engine and the game's content are set up once; each input builds one scene.
    static fuzz::ContentInput input(TOSSFALL_CONTENT_DIR);
    input.FeedScene(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
