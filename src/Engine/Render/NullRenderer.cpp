/*
 * Reduces meshes to a MeshInfo and textures to their size, then turns a frame into counts through
 * RenderPlan. What CreateMesh stores is what Render later hands to the plan, so a mesh destroyed
 * before Render is left out of that frame's counts.
 */
#include "Engine/Render/NullRenderer.hpp"

#include "Engine/Render/MeshBuilder.hpp"

namespace Engine::Render
{

MeshId NullRenderer::CreateMesh(const MeshData& data)
{
    const MeshId id = m_nextMesh++;
    m_meshes[id] = MeshInfo::Of(data, MeshBuilder::ShadowCaster(data));
    return id;
}

void NullRenderer::DestroyMesh(MeshId mesh)
{
    m_meshes.erase(mesh);
}

TextureId NullRenderer::CreateTexture(int width, int height, TextureFormat, const std::uint8_t*)
{
    if (width <= 0 || height <= 0)
        return kInvalidId;
    const TextureId id = m_nextTexture++;
    m_textures[id] = {width, height};
    return id;
}

// An update that reaches outside the texture is ignored whole, not clipped: on a 64-wide texture,
// x 60 with width 8 ends at 68 and is not counted.
void NullRenderer::UpdateTexture(TextureId texture, int x, int y, int width, int height,
                                 const std::uint8_t* pixels)
{
    auto it = m_textures.find(texture);
    if (it != m_textures.end() && pixels && x >= 0 && y >= 0 && x + width <= it->second.Width &&
        y + height <= it->second.Height)
        ++m_textureUpdates;
}

void NullRenderer::DestroyTexture(TextureId texture)
{
    m_textures.erase(texture);
}

void NullRenderer::Render(const FrameDrawList& frame, int, int)
{
    // Build comes first because both counts below read the lists it fills, and they need the same
    // mesh map.
    m_plan.Build(frame, m_meshes, m_planSettings);
    m_stats = RenderStats{};
    m_stats.DrawCalls = m_plan.DrawCalls(frame);
    m_stats.Triangles = static_cast<int>(m_plan.Triangles(frame, m_meshes));
    m_stats.MeshInstances = static_cast<int>(m_plan.Order.size());
}

bool NullRenderer::ReadPixels(std::vector<std::uint8_t>&, int&, int&)
{
    return false;
}

} // namespace Engine::Render
