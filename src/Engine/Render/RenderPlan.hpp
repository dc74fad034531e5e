#pragma once

#include "Engine/Render/DrawList.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Engine::Render
{

// What planning a frame needs to know of a mesh. Both renderers derive it from the same MeshData
// (MeshInfo::Of), so they split a frame into the same calls.
struct MeshInfo
{
    int Triangles = 0;
    float Radius = 0.0f; // of the bounding sphere about the local origin
    int ShadowTriangles =
        0; // > 0: casts through the shared shadow pass with a stand-in of this many triangles

    // `shadowCaster` is the stand-in's triangle list (MeshBuilder::ShadowCaster), empty when it has none.
    static MeshInfo Of(const MeshData& data, const std::vector<Vector3>& shadowCaster);
};
using MeshInfoMap = std::unordered_map<MeshId, MeshInfo>;

struct RenderPlanSettings
{
    // Every shadow caster with a stand-in is drawn into the shadow map by one call; off, each mesh
    // casts with its own geometry in a call of its own.
    bool SharedShadowPass = true;
    // Instances whose bounding sphere lies outside the camera's view are left out of the colour and
    // outline passes (they still cast shadows into it).
    bool CullOutsideView = true;
};

// A run of instances of one mesh, drawn with one instanced call.
struct MeshBatch
{
    MeshId Mesh = kInvalidId;
    std::uint32_t First = 0; // into the plan's index list of that pass
    std::uint32_t Count = 0;
};

struct BillboardBatch
{
    TextureId Texture = kInvalidId;
    std::uint32_t First = 0; // into RenderPlan::BillboardOrder
    std::uint32_t Count = 0;
};

// How a frame breaks into draw calls: instances in view grouped by mesh, shadow casters with a
// stand-in in one call and the others by mesh, outlined instances apart, billboards grouped by
// texture, one call per interface command. Both renderers use it, so the counts a headless run
// reports are those the GL renderer issues. Instances of meshes the map does not know are skipped.
class RenderPlan
{
public:
    void Build(const FrameDrawList& frame, const MeshInfoMap& meshes,
               const RenderPlanSettings& settings = {});

    std::vector<std::uint32_t> Order; // indices into frame.Meshes in view, grouped by mesh, near to far
    std::vector<MeshBatch> Batches;
    // Shadow casters: the first SharedShadowCount share one call, the rest are grouped by mesh.
    std::vector<std::uint32_t> ShadowOrder;
    std::uint32_t SharedShadowCount = 0;
    std::vector<MeshBatch> ShadowBatches;
    std::vector<std::uint32_t> Outlined; // indices of outlined instances in view, grouped by mesh
    std::vector<MeshBatch> OutlineBatches;
    std::vector<std::uint32_t> BillboardOrder;
    std::vector<BillboardBatch> BillboardBatches;
    bool Shadows = false;

    // Colour pass, shadow passes, outline (mark + ring per mesh), billboards and interface commands.
    int DrawCalls(const FrameDrawList& frame) const;
    // Triangles of all those calls (degenerate padding of the shared shadow call not counted).
    long long Triangles(const FrameDrawList& frame, const MeshInfoMap& meshes) const;

private:
    struct Visible
    {
        MeshId Mesh;
        float Depth; // along the view
        std::uint32_t Index;
    };
    std::vector<Visible> m_visible;
    std::vector<float> m_batchDepths;
    std::vector<std::uint32_t> m_batchOrder;
    std::vector<MeshBatch> m_sortedBatches;
    std::vector<std::uint64_t> m_keys, m_shadowKeys;
};

} // namespace Engine::Render
