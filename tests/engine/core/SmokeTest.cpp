/*
 * Constructs an empty runtime and runs one frame, without further checks.
 */
#include <gtest/gtest.h>
#include "engine/core/Runtime.h"
TEST(Smoke, Builds) {
    engine::Runtime runtime;
    runtime.RunFrame(1.0f / 60.0f);
}
