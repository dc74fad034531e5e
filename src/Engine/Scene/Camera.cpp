/*
 * Derives view and projection from the node's transform and the current screen size on each call,
 * so nothing has to be refreshed after a move or a resize. Conversions between pixels and world
 * space go through the product of both matrices or its inverse. Enabled cameras register in a
 * static list, from which the main one is picked.
 */
#include "Engine/Scene/Camera.hpp"

#include "Engine/App/Screen.hpp"
#include "Engine/Scene/Node.hpp"

#include <algorithm>

namespace Engine
{

float Camera::Aspect() const
{
    // A height of 0 counts as 1, which avoids a division by zero.
    return static_cast<float>(Screen::Width()) / static_cast<float>(std::max(1, Screen::Height()));
}

Matrix4 Camera::ViewMatrix() const
{
    const Node* node = GetNode();
    const Vector3 eye = node->Position();
    return Matrix4::LookAt(eye, eye + node->Forward(), node->Up());
}

Matrix4 Camera::ProjectionMatrix() const
{
    return Matrix4::Perspective(FieldOfView, Aspect(), NearClip, FarClip);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const
{
    // Maps pixels to the range -1 to 1: on a screen 800 wide, x = 200 gives 2 * 200 / 800 - 1 =
    // -0.5. Y needs no flip because both systems start at the bottom.
    const float ndcX = 2.0f * screen.x / static_cast<float>(Screen::Width()) - 1.0f;
    const float ndcY = 2.0f * screen.y / static_cast<float>(Screen::Height()) - 1.0f;
    const Matrix4 inverse = (ProjectionMatrix() * ViewMatrix()).Inverse();
    const Vector3 nearPoint = inverse.TransformPoint({ndcX, ndcY, -1.0f});
    const Vector3 farPoint = inverse.TransformPoint({ndcX, ndcY, 1.0f});
    return Ray{nearPoint, (farPoint - nearPoint).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector3 ndc = (ProjectionMatrix() * ViewMatrix()).TransformPoint(world);
    const Node* node = GetNode();
    // Depth is measured along Forward instead of taken from the projected z, so the result can be
    // passed back to ScreenToWorldPoint.
    const float depth = Vector3::Dot(world - node->Position(), node->Forward());
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), depth};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    const Ray ray = ScreenPointToRay({screen.x, screen.y});
    const Node* node = GetNode();
    const Vector3 forward = node->Forward();
    const float along = Vector3::Dot(ray.Direction, forward);
    if (std::fabs(along) < 1e-6f)
        return ray.Origin;
    // Divides the missing depth by the depth gained per unit of ray. With the origin at depth 0.1,
    // a wanted depth of 10 and along = 0.8, t = 9.9 / 0.8 = 12.375.
    const float t = (screen.z - Vector3::Dot(ray.Origin - node->Position(), forward)) / along;
    return ray.GetPoint(t);
}

Render::CameraData Camera::ToCameraData() const
{
    Render::CameraData data;
    data.View = ViewMatrix();
    data.Projection = ProjectionMatrix();
    data.Position = GetNode()->Position();
    data.ClearColor = ClearColor;
    return data;
}

Camera* Camera::Main()
{
    // Destroyed nodes are skipped because their cameras stay listed until OnDisable runs.
    for (Camera* c : s_enabled)
        if (c->GetNode()->CompareTag("MainCamera") && !c->GetNode()->IsDestroyed())
            return c;
    for (Camera* c : s_enabled)
        if (!c->GetNode()->IsDestroyed())
            return c;
    return nullptr;
}

void Camera::OnEnable()
{
    s_enabled.push_back(this);
}

void Camera::OnDisable()
{
    std::erase(s_enabled, this);
}

} // namespace Engine
