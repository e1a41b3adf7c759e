#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/RenderTestScene.h"
#include "engine/render/ShadowProjection.h"

namespace enginetest {
namespace {

TEST(CameraTest, ForwardIsTheMiddleOfTheScreenAndPlusXIsOnTheRight) {
    RenderTestScene scene;
    engine::Camera& camera = scene.AddCamera({0, 0, 0}, {0, 0, 0});

    const glm::vec3 ahead = camera.WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(camera.WorldToViewportPoint({1, 0, 10}).x, 0.5f);
    EXPECT_GT(camera.WorldToViewportPoint({0, 1, 10}).y, 0.5f);
    EXPECT_LT(camera.WorldToViewportPoint({0, 0, -10}).z, 0.0f);

    // Turned to yaw 90 it looks along +X, with -Z to its right.
    camera.GetGameObject().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(camera.WorldToViewportPoint({10, 0, 0}).x, 0.5f, 1e-5f);
    EXPECT_GT(camera.WorldToViewportPoint({10, 0, -1}).x, 0.5f);
}

TEST(CameraTest, TheFieldOfViewIsVerticalAndSettable) {
    RenderTestScene scene;
    engine::Camera& camera = scene.AddCamera();
    camera.SetAspect(0.5f);
    camera.SetFieldOfView(90.0f);
    EXPECT_EQ(camera.FieldOfView(), 90.0f);
    // At 90° vertical a point 10 m ahead and 10 m up sits on the top edge.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);
    // The width follows the aspect: 5 m to the side is the right edge.
    EXPECT_NEAR(camera.WorldToViewportPoint({5, 0, 10}).x, 1.0f, 1e-4f);
}

TEST(CameraTest, TheShadowBoxHoldsEverythingTheCameraSeesWithinTheShadowDistance) {
    RenderTestScene scene;
    engine::Camera& camera = scene.AddCamera({3, 10, -8}, {40, 20, 0});
    const glm::vec3 toLight = glm::normalize(glm::vec3(0.4f, 1.0f, -0.3f));
    const auto fit = engine::ShadowProjection::Around(camera, toLight, 30.0f, 2048);

    const glm::mat4 inverse = glm::inverse(camera.ViewProjectionMatrix());
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float depth : {camera.nearClip, 30.0f}) {
                // The view ray through this corner, out to `depth` in front of the camera.
                const glm::vec4 far = inverse * glm::vec4(x, y, 1.0f, 1.0f);
                const glm::vec3 eye = camera.GetGameObject().Position();
                const glm::vec3 ray = glm::vec3(far) / far.w - eye;
                const float along = glm::dot(ray, camera.GetGameObject().Forward());
                const glm::vec3 corner = eye + ray * (depth / along);
                const glm::vec4 clip = fit.viewProjection * glm::vec4(corner, 1.0f);
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_LE(std::abs(clip[axis] / clip.w), 1.0f)
                        << "corner " << x << "," << y << " at " << depth << " axis " << axis;
                }
            }
        }
    }
    EXPECT_GT(fit.texelSize, 0.0f);
    EXPECT_LT(fit.texelSize, 0.1f);
}

}  // namespace
}  // namespace enginetest
