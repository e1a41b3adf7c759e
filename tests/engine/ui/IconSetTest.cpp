#include <gtest/gtest.h>

#include <string>

#include "content/procedural/IconSet.h"
#include "engine/ui/SpriteLibrary.h"

namespace uitest {
namespace {

// Every icon the screens may name paints a square picture with a clear shape: some
// pixels solid, the corners clear so the button shows around it.
TEST(IconSet, EveryIconPaintsASolidShapeOnAClearGround) {
    engine::SpriteLibrary sprites;
    content::IconSet::AddTo(sprites);
    for (const char* name : {"Coin", "Lock", "Advert", "SoundOn", "SoundOff", "ArrowLeft",
                             "ArrowRight", "Home", "Retry", "Next", "Star", "Check"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sprites.Has(name));
        const auto image = sprites.Find(name);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, content::IconSet::Size);
        ASSERT_EQ(image->height, content::IconSet::Size);
        int solid = 0;
        for (std::size_t i = 3; i < image->rgba.size(); i += 4) {
            solid += image->rgba[i] == 255 ? 1 : 0;
        }
        EXPECT_GT(solid, image->width * image->height / 10);
        EXPECT_EQ(image->rgba[3], 0) << "top-left corner";
        EXPECT_EQ(image->rgba[image->rgba.size() - 1], 0) << "bottom-right corner";
    }
    // The arrows are mirror images of each other.
    const auto left = sprites.Find("ArrowLeft");
    const auto right = sprites.Find("ArrowRight");
    const int size = content::IconSet::Size;
    const int row = size / 2;
    for (int x = 0; x < size; x += 7) {
        EXPECT_EQ(left->rgba[(row * size + x) * 4 + 3],
                  right->rgba[(row * size + size - 1 - x) * 4 + 3]);
    }
}

}  // namespace
}  // namespace uitest
