#pragma once

#include <string_view>

namespace fuzz {

// A property every input must keep. A broken one prints what broke and aborts, which the
// fuzzer records as a crash with its input, and which fails the regression test that
// feeds the same input.
void Require(bool holds, std::string_view what);

}  // namespace fuzz
