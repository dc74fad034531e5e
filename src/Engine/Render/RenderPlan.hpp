#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Render/DrawList.hpp"

namespace Engine::Render
{

// A run of instances of one mesh, drawn with one instanced call. Shadow casters come first.
struct MeshBatch
{
    MeshId Mesh = kInvalidId;
    std::uint32_t First = 0; // into RenderPlan::Order or Outlined
    std::uint32_t Count = 0;
    std::uint32_t ShadowCasters = 0;
};

struct BillboardBatch
{
    TextureId Texture = kInvalidId;
    std::uint32_t First = 0; // into RenderPlan::BillboardOrder
    std::uint32_t Count = 0;
};

// How a frame breaks into draw calls: instances grouped by mesh, outlined instances apart, billboards
// grouped by texture, one call per interface command. Both renderers use it, so the counts a headless
// run reports are those the GL renderer issues.
class RenderPlan
{
public:
    void Build(const FrameDrawList& frame, bool shadows);

    std::vector<std::uint32_t> Order;    // indices into frame.Meshes, grouped by mesh
    std::vector<MeshBatch> Batches;
    std::vector<std::uint32_t> Outlined; // indices of instances with an outline, grouped by mesh
    std::vector<MeshBatch> OutlineBatches;
    std::vector<std::uint32_t> BillboardOrder;
    std::vector<BillboardBatch> BillboardBatches;
    bool Shadows = false;

    // Drops the batches of meshes the renderer does not know (destroyed or never made).
    template <typename Known> void KeepMeshes(Known known)
    {
        std::erase_if(Batches, [&](const MeshBatch& b) { return !known(b.Mesh); });
        std::erase_if(OutlineBatches, [&](const MeshBatch& b) { return !known(b.Mesh); });
    }

    // Colour pass, shadow pass, outline (mark + ring per mesh), billboards and interface commands.
    int DrawCalls(const FrameDrawList& frame) const;

private:
    std::vector<std::uint64_t> m_keys;
};

} // namespace Engine::Render
