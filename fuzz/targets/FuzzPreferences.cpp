#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/inputs/PreferencesInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One data directory for the whole run; every input replaces what it holds.
    static fuzz::PreferencesInput input;
    input.Feed(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
