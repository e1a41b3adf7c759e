#pragma once

#include <string_view>

namespace engine {

// Deeper than any file of ours nests (the deepest content file nests 14 levels). JSON
// copies, writers and our builders recurse once per level, so a file nested deeper than
// this is refused when it is read rather than overflowing the stack later.
constexpr int MaxJsonNesting = 64;

// How deeply the arrays and objects of JSON text nest: 0 for a plain value. Counts the
// brackets outside strings without parsing, so it costs one pass and no memory; for text
// that is not JSON the answer means nothing.
int JsonNestingDepth(std::string_view text);

}  // namespace engine
