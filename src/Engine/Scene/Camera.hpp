#pragma once

#include "Engine/Render/DrawList.hpp"
#include "Engine/Scene/Component.hpp"
#include "Engine/Scene/Ray.hpp"

#include <vector>

namespace Engine
{

// Perspective camera looking along its node's Forward (+Z). Screen points are pixels from the
// lower-left corner of the screen.
class Camera : public Component
{
public:
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClip = 0.1f;
    float FarClip = 500.0f;
    Color ClearColor{0.1f, 0.1f, 0.12f, 1.0f};

    float Aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // The ray from the near plane through the pixel, in world space.
    Ray ScreenPointToRay(Vector2 screen) const;
    // x, y in pixels; z is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The world point under pixel (x, y) at distance z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    Render::CameraData ToCameraData() const;

    // The camera tagged "MainCamera", else the first enabled one; null when none.
    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Camera*> s_enabled;
};

} // namespace Engine
