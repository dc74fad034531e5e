#include "Engine/Scene/Camera.hpp"

#include "Engine/App/App.hpp"
#include "Engine/App/Screen.hpp"
#include "Engine/Scene/SceneManager.hpp"

#include <gtest/gtest.h>

using namespace Engine;

TEST(CameraTest, ScreenToRayAndWorldToScreenRoundTrip)
{
    App app(AppSettings{540, 1170});
    Node* node = SceneManager::ActiveScene()->CreateNode("camera");
    auto* camera = node->AddComponent<Camera>();
    node->SetPosition({0, 12, -6});
    node->LookAt({0, 0, 0});

    const Vector3 points[] = {{0, 0, 0}, {2, 0.5f, 1}, {-3, 1, -2}, {1.5f, -1, 4}};
    for (const Vector3& world : points)
    {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_GT(screen.z, 0.0f);
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        // The ray through the point's pixel passes through the point.
        const Vector3 toPoint = world - ray.Origin;
        const float along = Vector3::Dot(toPoint, ray.Direction);
        const Vector3 closest = ray.GetPoint(along);
        EXPECT_NEAR((closest - world).Magnitude(), 0.0f, 1e-3f);
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR((back - world).Magnitude(), 0.0f, 1e-3f);
    }
    // The screen centre looks straight ahead.
    const Ray centre = camera->ScreenPointToRay({Screen::Width() * 0.5f, Screen::Height() * 0.5f});
    EXPECT_NEAR(Vector3::Dot(centre.Direction, node->Forward()), 1.0f, 1e-5f);
    // Up on the screen is up in the picture: a higher pixel hits the ground further away.
    float nearHit = 0, farHit = 0;
    ASSERT_TRUE(camera->ScreenPointToRay({270, 500}).IntersectPlane({0, 1, 0}, {}, nearHit));
    ASSERT_TRUE(camera->ScreenPointToRay({270, 700}).IntersectPlane({0, 1, 0}, {}, farHit));
    EXPECT_GT(farHit, nearHit);
    EXPECT_EQ(Camera::Main(), camera);
}
