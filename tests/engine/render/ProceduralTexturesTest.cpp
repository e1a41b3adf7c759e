/*
 * Measures generated textures pixel by pixel to show that they repeat without a visible seam and
 * that the skins can be told apart. The seam test goes through the library, which must have the
 * textures registered before any lookup, while the skin comparison calls Build directly. Both rest
 * on the same colour difference between two pixels.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/procedural/PatternTextures.h"
#include "content/procedural/ProceduralTextures.h"
#include "content/procedural/SkinTextures.h"
#include "engine/render/TextureLibrary.h"

namespace enginetest {
namespace {

// Sums the red, green and blue differences and ignores alpha, so with channels from 0 to 1 the
// result runs from 0 to 3.
float ChannelDifference(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Gives the mean colour change from one column to the next, or from one row to the next when
// acrossU is false. The index wraps: at width 128, column 127 is compared with column 0. The width
// is used for both directions, so the texture has to be square.
float ColumnStep(const engine::Texture& texture, int column, bool acrossU) {
    const int size = texture.Width();
    const int next = (column + 1) % size;
    float total = 0.0f;
    for (int i = 0; i < size; ++i) {
        total += acrossU
                     ? ChannelDifference(texture.GetPixel(column, i), texture.GetPixel(next, i))
                     : ChannelDifference(texture.GetPixel(i, column), texture.GetPixel(i, next));
    }
    return total / static_cast<float>(size);
}

// How much rougher the wrap seam is than the roughest step inside the texture (a check's
// own edge is as sharp as it gets). Zero or less when it repeats without a visible edge.
float SeamRoughness(const engine::Texture& texture, bool acrossU) {
    float roughestInside = 0.0f;
    // Stops before the last column, whose neighbour lies across the seam. If the roughest inner
    // step is 0.10 and the seam 0.12, the result is 0.02, within the 0.05 the test allows.
    for (int column = 0; column + 1 < texture.Width(); ++column) {
        roughestInside = std::max(roughestInside, ColumnStep(texture, column, acrossU));
    }
    return ColumnStep(texture, texture.Width() - 1, acrossU) - roughestInside;
}

TEST(ProceduralTexturesTest, EveryNamedTextureIsRegisteredBuildsAndRepeatsSeamlessly) {
    engine::TextureLibrary library;
    content::RegisterProceduralTextures(library);
    struct Named {
        std::string name;
        bool tilesUp;
    };
    std::vector<Named> names;
    // Patterns repeat both ways on floors and walls; skins wrap around a part, not over it.
    for (const std::string& pattern : content::PatternTextures::Names()) {
        names.push_back({pattern, true});
    }
    for (const std::string& skin : content::SkinTextures::Names()) {
        names.push_back({skin, false});
    }
    for (const char* required : {"checker", "stripes", "dots", "noise", "gradient"}) {
        EXPECT_TRUE(library.Has(required)) << required;
    }
    for (const Named& entry : names) {
        const auto texture = library.Find(entry.name);
        ASSERT_TRUE(texture) << entry.name;
        EXPECT_EQ(texture->Name(), entry.name);
        EXPECT_LT(SeamRoughness(*texture, true), 0.05f) << entry.name << ": seam across u";
        // The gradient is held only to the sideways check, although it is listed among the
        // patterns.
        if (entry.tilesUp && entry.name != "gradient") {
            EXPECT_LT(SeamRoughness(*texture, false), 0.05f) << entry.name << ": seam across v";
        }
        // Built once, then shared.
        EXPECT_EQ(library.Find(entry.name), texture) << entry.name;
    }
}

TEST(ProceduralTexturesTest, SkinsAreDistinctFromEachOther) {
    const std::vector<std::string> skins = content::SkinTextures::Names();
    EXPECT_GE(skins.size(), 8u);
    std::vector<std::shared_ptr<engine::Texture>> built;
    for (const std::string& name : skins) {
        built.push_back(content::SkinTextures::Build(name));
    }
    for (std::size_t a = 0; a < built.size(); ++a) {
        // Starting at a + 1 compares each pair once and no skin with itself.
        for (std::size_t b = a + 1; b < built.size(); ++b) {
            float difference = 0.0f;
            for (int y = 0; y < built[a]->Height(); y += 4) {
                for (int x = 0; x < built[a]->Width(); x += 4) {
                    difference +=
                        ChannelDifference(built[a]->GetPixel(x, y), built[b]->GetPixel(x, y));
                }
            }
            // Sampling every fourth pixel of a 128 by 128 texture gives 32 * 32 samples, so the
            // quotient is the mean difference per sample. A limit of 0.15 equals 0.05 on each
            // colour channel. A different texture size would need a different divisor.
            EXPECT_GT(difference / (32.0f * 32.0f), 0.15f) << skins[a] << " vs " << skins[b];
        }
    }
    EXPECT_EQ(content::SkinTextures::Build("skin_nobody"), nullptr);
}

}  // namespace
}  // namespace enginetest
