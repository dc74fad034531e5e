#pragma once

#include "Engine/Render/DrawList.hpp"
#include "Engine/Scene/Component.hpp"

#include <vector>

namespace Engine
{

// The scene's one directional light; it shines along its node's Forward.
class Light : public Component
{
public:
    Color LightColor = Color::White();
    float Intensity = 1.0f;
    float Ambient = 0.35f;
    bool Shadows = true;

    Render::DirectionalLight ToLightData() const;
    static Light* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Light*> s_enabled;
};

} // namespace Engine
