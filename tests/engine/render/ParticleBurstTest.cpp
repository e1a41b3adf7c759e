/*
 * Follows a burst of particles from the moment its object is enabled until the last piece expires.
 * The fixture prepares a component in a live scene. One test then steps it by hand with Advance,
 * while the other starts it with Play and lets a whole runtime frame move it.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTestScene.h"

namespace enginetest {
namespace {

using engine::ParticleBurst;

class ParticleBurstTest : public ::testing::Test {
protected:
    ParticleBurst& AddBurst(bool playOnEnable) {
        engine::GameObject& object = _scene.runtime.CreateObject("Chest");
        // The object stays inactive while the fields are filled in, so the final SetActive enables
        // the component with its count, lifetime and play flag already set.
        object.SetActive(false);
        object.SetPosition({2, 1, 3});
        ParticleBurst& burst = object.AddComponent<ParticleBurst>();
        burst.count = 16;
        burst.lifetime = 1.0f;
        burst.playOnEnable = playOnEnable;
        object.SetActive(true);
        return burst;
    }

    RenderTestScene _scene;
};

TEST_F(ParticleBurstTest, ABurstThrowsItsPiecesUpFromTheObjectThenTheyFallAndFade) {
    ParticleBurst& burst = AddBurst(true);
    ASSERT_EQ(burst.Particles().size(), 16u);
    for (const auto& piece : burst.Particles()) {
        EXPECT_EQ(piece.position, glm::vec3(2, 1, 3));
        EXPECT_GT(piece.velocity.y, 0.0f);
        EXPECT_EQ(burst.ParticleColor(piece).a, 1.0f);
    }

    burst.Advance(0.1f);
    for (const auto& piece : burst.Particles()) {
        EXPECT_GT(piece.position.y, 1.0f);
    }
    // Well past the top of the arc: all falling, and fading towards the end.
    burst.Advance(0.69f);
    // This is 0.79 s in, just short of the shortest lifetime of 0.8 s, so no piece has expired
    // yet. The next step reaches 1.29 s, beyond the longest of 1.2 s.
    for (const auto& piece : burst.Particles()) {
        EXPECT_LT(piece.velocity.y, 0.0f);
        EXPECT_LT(burst.ParticleColor(piece).a, 1.0f);
    }
    // Lifetimes vary by at most a fifth.
    burst.Advance(0.5f);
    EXPECT_FALSE(burst.IsPlaying());
}

TEST_F(ParticleBurstTest, PlaysOnEnableOnlyWhenAskedAndPlayRestartsIt) {
    ParticleBurst& waiting = AddBurst(false);
    EXPECT_FALSE(waiting.IsPlaying());

    // Moving the object after it was enabled shows that Play takes the position of that moment.
    waiting.GetGameObject().SetPosition({0, 5, 0});
    waiting.Play();
    ASSERT_TRUE(waiting.IsPlaying());
    EXPECT_EQ(waiting.Particles().front().position, glm::vec3(0, 5, 0));

    // The frame loop moves pieces along with scaled time.
    const float before = waiting.Particles().front().age;
    _scene.Frame();
    EXPECT_GT(waiting.Particles().front().age, before);

    waiting.Stop();
    EXPECT_FALSE(waiting.IsPlaying());
}

}  // namespace
}  // namespace enginetest
