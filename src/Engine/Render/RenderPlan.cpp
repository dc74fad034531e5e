#include "Engine/Render/RenderPlan.hpp"

#include <algorithm>

namespace Engine::Render
{

namespace
{

// Sort key: mesh in the high bits, "not a caster" next, then the instance index (keeps the order stable).
std::uint64_t Key(std::uint32_t group, bool second, std::uint32_t index)
{
    return (static_cast<std::uint64_t>(group & 0x7FFFFFFFu) << 33) | (static_cast<std::uint64_t>(second ? 1 : 0) << 32) | index;
}

} // namespace

void RenderPlan::Build(const FrameDrawList& frame, bool shadows)
{
    Shadows = shadows;
    Order.clear();
    Batches.clear();
    Outlined.clear();
    OutlineBatches.clear();
    BillboardOrder.clear();
    BillboardBatches.clear();

    m_keys.clear();
    for (std::uint32_t i = 0; i < frame.Meshes.size(); ++i)
    {
        const MeshInstance& m = frame.Meshes[i];
        if (m.Mesh != kInvalidId)
            m_keys.push_back(Key(m.Mesh, !m.CastsShadow, i));
    }
    std::sort(m_keys.begin(), m_keys.end());
    for (std::uint64_t key : m_keys)
    {
        const auto index = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
        const MeshInstance& m = frame.Meshes[index];
        if (Batches.empty() || Batches.back().Mesh != m.Mesh)
            Batches.push_back({m.Mesh, static_cast<std::uint32_t>(Order.size()), 0, 0});
        Batches.back().Count++;
        if (m.CastsShadow)
            Batches.back().ShadowCasters++;
        Order.push_back(index);
        if (m.OutlineWidth > 0.0f)
        {
            if (OutlineBatches.empty() || OutlineBatches.back().Mesh != m.Mesh)
                OutlineBatches.push_back({m.Mesh, static_cast<std::uint32_t>(Outlined.size()), 0, 0});
            OutlineBatches.back().Count++;
            Outlined.push_back(index);
        }
    }

    m_keys.clear();
    for (std::uint32_t i = 0; i < frame.Billboards.size(); ++i)
        m_keys.push_back(Key(frame.Billboards[i].Texture, false, i));
    std::sort(m_keys.begin(), m_keys.end());
    for (std::uint64_t key : m_keys)
    {
        const auto index = static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
        const TextureId texture = frame.Billboards[index].Texture;
        if (BillboardBatches.empty() || BillboardBatches.back().Texture != texture)
            BillboardBatches.push_back({texture, static_cast<std::uint32_t>(BillboardOrder.size()), 0});
        BillboardBatches.back().Count++;
        BillboardOrder.push_back(index);
    }
}

int RenderPlan::DrawCalls(const FrameDrawList& frame) const
{
    int calls = static_cast<int>(Batches.size());
    if (Shadows)
        for (const MeshBatch& b : Batches)
            calls += b.ShadowCasters > 0 ? 1 : 0;
    calls += static_cast<int>(OutlineBatches.size()) * 2;
    calls += static_cast<int>(BillboardBatches.size());
    for (const UiDrawList& canvas : frame.Canvases)
        for (const UiDrawCommand& c : canvas.Commands)
            calls += c.IndexCount > 0 ? 1 : 0;
    return calls;
}

} // namespace Engine::Render
