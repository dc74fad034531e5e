/*
 * Keeps enabled renderers in a static array and turns them into draw instances. Each one remembers
 * its own slot, so leaving takes constant time.
 */
#include "Engine/Scene/MeshRenderer.hpp"

#include "Engine/Scene/Node.hpp"

namespace Engine
{

void MeshRenderer::OnEnable()
{
    m_index = s_enabled.size();
    s_enabled.push_back(this);
}

void MeshRenderer::OnDisable()
{
    // The last entry fills the gap: removing A from [A, B, C] gives [C, B], with C now at slot 0.
    // List order is therefore not enabling order.
    MeshRenderer* last = s_enabled.back();
    s_enabled[m_index] = last;
    last->m_index = m_index;
    s_enabled.pop_back();
}

void MeshRenderer::AppendAll(std::vector<Render::MeshInstance>& out)
{
    out.reserve(out.size() + s_enabled.size());
    for (const MeshRenderer* r : s_enabled)
    {
        if (r->Mesh == Render::kInvalidId || r->GetNode()->IsDestroyed())
            continue;
        Render::MeshInstance instance;
        instance.Mesh = r->Mesh;
        instance.Model = r->GetNode()->WorldMatrix();
        instance.Tint = r->Tint;
        instance.OutlineWidth = r->OutlineWidth;
        instance.OutlineColor = r->OutlineColor;
        instance.CastsShadow = r->CastsShadow;
        out.push_back(instance);
    }
}

} // namespace Engine
