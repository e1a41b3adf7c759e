/*
 * Checks one property: silent when it holds, one line on stderr and an abort otherwise.
 */
#include "fuzz/inputs/Require.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Require(bool holds, std::string_view what) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "fuzz: broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzz
