/*
 * Turns a frame's draw list into index lists and batches, so that instances sharing a mesh or
 * texture can go out in one instanced call. Build must run first: it culls and sorts, then fills
 * order lists of indices into the frame, with batches that are ranges (first, count) of those
 * lists. DrawCalls and Triangles then count from these results, reading canvases straight from the
 * frame, so they need the same frame that Build was given. The member vectors are cleared and
 * refilled on each build.
 */
#include "Engine/Render/RenderPlan.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Render
{

namespace
{

// Sort key: group (mesh) in the high bits, then the instance index (keeps the order stable).
std::uint64_t Key(std::uint32_t group, std::uint32_t index)
{
    // Sorting such keys as plain integers sorts by group, then by index: group 2, index 5 gives
    // 0x200000005, which comes after every key of group 1.
    return (static_cast<std::uint64_t>(group) << 32) | index;
}

std::uint32_t IndexOf(std::uint64_t key)
{
    return static_cast<std::uint32_t>(key & 0xFFFFFFFFu);
}

// The six planes of the view volume (x, y, z, w with inside >= 0), normalised so that a distance
// compares with a radius.
std::array<std::array<float, 4>, 6> ViewPlanes(const Matrix4& viewProjection)
{
    std::array<std::array<float, 4>, 6> planes{};
    for (int i = 0; i < 6; ++i)
    {
        // Rows 0, 1 and 2 each give two planes, from the clip rule -w <= x <= w: row 3 plus the
        // row is the lower side, row 3 minus it the upper.
        const int row = i / 2;
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c)
            planes[i][c] = viewProjection(3, c) + sign * viewProjection(row, c);
        const float length = std::sqrt(planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1] +
                                       planes[i][2] * planes[i][2]);
        // A degenerate matrix can give a plane with no normal; it is left unscaled rather than
        // divided by zero.
        if (length > 1e-12f)
            for (float& v : planes[i])
                v /= length;
    }
    return planes;
}

// Length of the longest basis column, so a bounding radius still covers the mesh under uneven
// scale: scales 1, 3 and 2 give 3.
float LargestScale(const Matrix4& m)
{
    return std::sqrt(std::max({m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2],
                               m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6],
                               m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10]}));
}

} // namespace

MeshInfo MeshInfo::Of(const MeshData& data, const std::vector<Vector3>& shadowCaster)
{
    MeshInfo info;
    // Without indices the positions themselves are the triangle list, three to a triangle.
    const std::size_t indices = data.Indices.empty() ? data.Positions.size() : data.Indices.size();
    info.Triangles = static_cast<int>(indices / 3);
    // Measured from the model's origin, not the middle of its bounds, because culling centres its
    // sphere on the instance's translation.
    for (const Vector3& p : data.Positions)
        info.Radius = std::max(info.Radius, p.Magnitude());
    info.ShadowTriangles = static_cast<int>(shadowCaster.size() / 3);
    return info;
}

void RenderPlan::Build(const FrameDrawList& frame, const MeshInfoMap& meshes,
                       const RenderPlanSettings& settings)
{
    Shadows = frame.Light.Shadows;
    Order.clear();
    Batches.clear();
    ShadowOrder.clear();
    SharedShadowCount = 0;
    ShadowBatches.clear();
    Outlined.clear();
    OutlineBatches.clear();
    BillboardOrder.clear();
    BillboardBatches.clear();

    const auto planes = ViewPlanes(frame.Camera.Projection * frame.Camera.View);
    auto inView = [&](const MeshInstance& m, const MeshInfo& info)
    {
        if (!settings.CullOutsideView)
            return true;
        const Vector3 c{m.Model.m[12], m.Model.m[13], m.Model.m[14]};
        const float r = info.Radius * LargestScale(m.Model);
        // Out of view only when the whole sphere lies behind one plane. A sphere near a corner may
        // pass while being outside, which costs a draw but loses nothing visible.
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r)
                return false;
        return true;
    };

    // Colour pass (and outlines) for what is in view, near to far; every caster for the shadow map.
    const Matrix4& view = frame.Camera.View;
    m_visible.clear();
    for (std::uint32_t i = 0; i < frame.Meshes.size(); ++i)
    {
        const MeshInstance& m = frame.Meshes[i];
        const auto it = meshes.find(m.Mesh);
        // Unknown meshes are dropped here, so every mesh in the batches has an entry that
        // Triangles can look up with the same map.
        if (m.Mesh == kInvalidId || it == meshes.end())
            continue;
        if (inView(m, it->second))
        {
            // View space looks down negative z, so the sign is flipped to make depth grow away
            // from the camera. It is the depth of the instance's origin, not of its nearest
            // surface.
            const float depth = -(view(2, 0) * m.Model.m[12] + view(2, 1) * m.Model.m[13] +
                                  view(2, 2) * m.Model.m[14] + view(2, 3));
            m_visible.push_back({m.Mesh, depth, i});
        }
        // Outside the view test on purpose: a caster out of view can still throw its shadow into
        // it.
        if (Shadows && m.CastsShadow)
        {
            const bool shared = settings.SharedShadowPass && it->second.ShadowTriangles > 0;
            m_shadowKeys.push_back(Key(shared ? 0u : m.Mesh, i));
        }
    }
    // Near to far inside a batch and from batch to batch lets the depth test drop hidden fragments
    // of a deep pile before they are shaded.
    std::sort(m_visible.begin(), m_visible.end(),
              [](const Visible& a, const Visible& b)
              {
                  return a.Mesh != b.Mesh ? a.Mesh < b.Mesh
                                          : (a.Depth != b.Depth ? a.Depth < b.Depth : a.Index < b.Index);
              });
    m_batchDepths.clear();
    for (const Visible& v : m_visible)
    {
        const std::uint32_t index = v.Index;
        const MeshInstance& m = frame.Meshes[index];
        if (Batches.empty() || Batches.back().Mesh != m.Mesh)
        {
            // The first instance of a mesh is its nearest after the sort, so its depth stands for
            // the whole batch.
            Batches.push_back({m.Mesh, static_cast<std::uint32_t>(Order.size()), 0});
            m_batchDepths.push_back(v.Depth);
        }
        Batches.back().Count++;
        Order.push_back(index);
        if (m.OutlineWidth > 0.0f)
        {
            if (OutlineBatches.empty() || OutlineBatches.back().Mesh != m.Mesh)
                OutlineBatches.push_back({m.Mesh, static_cast<std::uint32_t>(Outlined.size()), 0});
            OutlineBatches.back().Count++;
            Outlined.push_back(index);
        }
    }

    // Batches by their nearest instance; ties keep mesh order.
    m_batchOrder.resize(Batches.size());
    for (std::uint32_t b = 0; b < Batches.size(); ++b)
        m_batchOrder[b] = b;
    std::stable_sort(m_batchOrder.begin(), m_batchOrder.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return m_batchDepths[a] < m_batchDepths[b]; });
    m_sortedBatches.clear();
    for (std::uint32_t b : m_batchOrder)
        m_sortedBatches.push_back(Batches[b]);
    // Only the batch records move; their ranges still point into Order, which stays in mesh order.
    // With mesh 1 at depths 5 and 9 and mesh 2 at 3, Order holds mesh 1's two first, yet the batch
    // of mesh 2 (first 2, count 1) is drawn first.
    Batches.swap(m_sortedBatches);

    std::sort(m_shadowKeys.begin(), m_shadowKeys.end());
    for (std::uint64_t key : m_shadowKeys)
    {
        const std::uint32_t index = IndexOf(key);
        // Group 0 fills the front of ShadowOrder, so SharedShadowCount alone describes that range
        // and the later batches start after it.
        if ((key >> 32) == 0)
            ++SharedShadowCount;
        else
        {
            const MeshId mesh = frame.Meshes[index].Mesh;
            if (ShadowBatches.empty() || ShadowBatches.back().Mesh != mesh)
                ShadowBatches.push_back({mesh, static_cast<std::uint32_t>(ShadowOrder.size()), 0});
            ShadowBatches.back().Count++;
        }
        ShadowOrder.push_back(index);
    }
    // The mesh loop only appends to these keys, so leftovers would bring stale indices into the
    // next build.
    m_shadowKeys.clear();

    m_keys.clear();
    // Grouped by texture, and in frame order within one; depth plays no part.
    for (std::uint32_t i = 0; i < frame.Billboards.size(); ++i)
        m_keys.push_back(Key(frame.Billboards[i].Texture, i));
    std::sort(m_keys.begin(), m_keys.end());
    for (std::uint64_t key : m_keys)
    {
        const std::uint32_t index = IndexOf(key);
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
    calls += (SharedShadowCount > 0 ? 1 : 0) + static_cast<int>(ShadowBatches.size());
    // Two calls per batch: one marks the stencil, one draws the ring.
    calls += static_cast<int>(OutlineBatches.size()) * 2;
    calls += static_cast<int>(BillboardBatches.size());
    // A command with meshes counts one call per mesh and its indices are ignored; one with neither
    // counts nothing.
    for (const UiDrawList& canvas : frame.Canvases)
        for (const UiDrawCommand& c : canvas.Commands)
            calls += c.MeshCount > 0 ? static_cast<int>(c.MeshCount) : (c.IndexCount > 0 ? 1 : 0);
    return calls;
}

long long RenderPlan::Triangles(const FrameDrawList& frame, const MeshInfoMap& meshes) const
{
    long long triangles = 0;
    // Widened before multiplying by the instance count, so large scenes don't overflow an int.
    auto of = [&](MeshId mesh) { return static_cast<long long>(meshes.at(mesh).Triangles); };
    for (const MeshBatch& b : Batches)
        triangles += of(b.Mesh) * b.Count;
    for (std::uint32_t i = 0; i < SharedShadowCount; ++i)
        triangles += meshes.at(frame.Meshes[ShadowOrder[i]].Mesh).ShadowTriangles;
    for (const MeshBatch& b : ShadowBatches)
        triangles += of(b.Mesh) * b.Count;
    for (const MeshBatch& b : OutlineBatches)
        triangles += 2 * of(b.Mesh) * b.Count;
    triangles += 2 * static_cast<long long>(BillboardOrder.size());
    for (const UiDrawList& canvas : frame.Canvases)
    {
        for (const UiDrawCommand& c : canvas.Commands)
            triangles += c.IndexCount / 3;
        // Build doesn't filter canvas meshes, so unknown ones are skipped here instead of looked
        // up with at().
        for (const MeshInstance& m : canvas.Meshes)
            if (auto it = meshes.find(m.Mesh); it != meshes.end())
                triangles += it->second.Triangles;
    }
    return triangles;
}

} // namespace Engine::Render
