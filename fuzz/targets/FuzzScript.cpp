/*
 * Passes each libFuzzer input, viewed in place without a copy, to the script check.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/inputs/ScriptInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScriptInput::Feed(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
