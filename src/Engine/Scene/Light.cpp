/*
 * Copies the light's settings and its node's direction into render data, and keeps a static list
 * of enabled lights.
 */
#include "Engine/Scene/Light.hpp"

#include "Engine/Scene/Node.hpp"

namespace Engine
{

Render::DirectionalLight Light::ToLightData() const
{
    Render::DirectionalLight data;
    data.Direction = GetNode()->Forward();
    data.LightColor = LightColor;
    data.Intensity = Intensity;
    data.Ambient = Ambient;
    data.Shadows = Shadows;
    return data;
}

// The light enabled earliest wins, passing over nodes already marked destroyed; null when none is
// left.
Light* Light::Main()
{
    for (Light* l : s_enabled)
        if (!l->GetNode()->IsDestroyed())
            return l;
    return nullptr;
}

void Light::OnEnable()
{
    s_enabled.push_back(this);
}

void Light::OnDisable()
{
    std::erase(s_enabled, this);
}

} // namespace Engine
