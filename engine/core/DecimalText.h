#pragma once

#include <string_view>

namespace engine {

// Reads a whole text as a decimal number in the form std::from_chars accepts ("-1.5",
// ".5", "2e-3"; no sign '+', no blanks, no hex, no "inf" or "nan"), in any locale. False
// when the text is anything else or out of range. Stands in for the floating-point
// from_chars, which the browser build's libc++ lacks.
bool ParseDecimal(std::string_view text, double& out);
bool ParseDecimal(std::string_view text, float& out);

}  // namespace engine
