#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/sdl/OffscreenGlContext.h"

namespace testsupport {

// A fixture with a GL context of its own over a hidden window, current for the whole test:
// real frames (llvmpipe will do) without any display. Skips where no GL context can be
// made at all; a derived SetUp returns early when IsSkipped().
class OffscreenGlTest : public ::testing::Test {
protected:
    OffscreenGlTest(int width, int height) : _width(width), _height(height) {}

    void SetUp() override {
        std::string error;
        _context = engine::OffscreenGlContext::Create(_width, _height, error);
        if (!_context) {
            GTEST_SKIP() << "no offscreen GL context: " << error;
        }
    }
    void TearDown() override { _context.reset(); }

    std::unique_ptr<engine::OffscreenGlContext> _context;

private:
    int _width;
    int _height;
};

}  // namespace testsupport
