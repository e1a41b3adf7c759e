/*
 * Feeds each libFuzzer input to the save-file check.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/inputs/SaveFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The explicit size keeps embedded zero bytes.
    fuzz::SaveFileInput::Feed(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
