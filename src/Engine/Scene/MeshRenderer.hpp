#pragma once

#include "Engine/Render/DrawList.hpp"
#include "Engine/Scene/Component.hpp"

#include <vector>

namespace Engine
{

// Draws a mesh at its node's world transform. Enabled renderers are kept in one list so that
// building a frame touches only what is drawn.
class MeshRenderer : public Component
{
public:
    Render::MeshId Mesh = Render::kInvalidId;
    Color Tint = Color::White();
    float OutlineWidth = 0.0f;
    Color OutlineColor = Color::White();
    bool CastsShadow = true;

    // Appends one MeshInstance per enabled renderer with a mesh.
    static void AppendAll(std::vector<Render::MeshInstance>& out);
    static std::size_t EnabledCount() { return s_enabled.size(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<MeshRenderer*> s_enabled;
    std::size_t m_index = 0;
};

} // namespace Engine
