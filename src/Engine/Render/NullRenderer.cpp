#include "Engine/Render/NullRenderer.hpp"


namespace Engine::Render
{

MeshId NullRenderer::CreateMesh(const MeshData& data)
{
    const std::size_t indices = data.Indices.empty() ? data.Positions.size() : data.Indices.size();
    const MeshId id = m_nextMesh++;
    m_triangles[id] = static_cast<int>(indices / 3);
    return id;
}

void NullRenderer::DestroyMesh(MeshId mesh) { m_triangles.erase(mesh); }

TextureId NullRenderer::CreateTexture(int width, int height, TextureFormat, const std::uint8_t*)
{
    if (width <= 0 || height <= 0)
        return kInvalidId;
    const TextureId id = m_nextTexture++;
    m_textures[id] = {width, height};
    return id;
}

void NullRenderer::UpdateTexture(TextureId texture, int x, int y, int width, int height, const std::uint8_t* pixels)
{
    auto it = m_textures.find(texture);
    if (it != m_textures.end() && pixels && x >= 0 && y >= 0 && x + width <= it->second.Width &&
        y + height <= it->second.Height)
        ++m_textureUpdates;
}

void NullRenderer::DestroyTexture(TextureId texture) { m_textures.erase(texture); }

void NullRenderer::Render(const FrameDrawList& frame, int, int)
{
    m_plan.Build(frame, frame.Light.Shadows);
    m_stats = RenderStats{};
    // Instances of unknown meshes are skipped, as the GL renderer would have nothing to draw for them.
    // Instances of unknown meshes are skipped, as the GL renderer would have nothing to draw for them.
    m_plan.KeepMeshes([&](MeshId id) { return m_triangles.contains(id); });
    m_stats.DrawCalls = m_plan.DrawCalls(frame);
    for (const MeshBatch& b : m_plan.Batches)
    {
        m_stats.MeshInstances += static_cast<int>(b.Count);
        m_stats.Triangles += m_triangles[b.Mesh] * static_cast<int>(b.Count);
    }
}

bool NullRenderer::ReadPixels(std::vector<std::uint8_t>&, int&, int&) { return false; }

} // namespace Engine::Render
