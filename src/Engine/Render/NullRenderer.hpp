/*
 * Holds the bookkeeping of a renderer without output: ids come from two rising counters, the maps
 * keep sizes and triangle counts by id, and one plan is rebuilt by Render to refresh the stats.
 * Until the first Render the stats hold their default values.
 */
#pragma once

#include "Engine/Render/RenderPlan.hpp"
#include "Engine/Render/Renderer.hpp"

#include <unordered_map>

namespace Engine::Render
{

// Keeps meshes and textures as ids and counts what a frame would cost, drawing nothing: headless runs,
// bots and tests get the same statistics the GL renderer reports.
class NullRenderer final : public Renderer
{
public:
    explicit NullRenderer(const RenderPlanSettings& plan = {}) : m_planSettings(plan) {}

    MeshId CreateMesh(const MeshData& data) override;
    void DestroyMesh(MeshId mesh) override;
    TextureId CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels) override;
    void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* pixels) override;
    void DestroyTexture(TextureId texture) override;

    void Render(const FrameDrawList& frame, int width, int height) override;
    RenderStats LastFrameStats() const override { return m_stats; }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    std::string Name() const override { return "null"; }

    int MeshCount() const { return static_cast<int>(m_meshes.size()); }
    int TextureCount() const { return static_cast<int>(m_textures.size()); }
    int TextureUpdates() const { return m_textureUpdates; }

private:
    struct TextureInfo
    {
        int Width;
        int Height;
    };
    MeshInfoMap m_meshes;
    std::unordered_map<TextureId, TextureInfo> m_textures;
    // Starts at 1 because RenderPlan groups shadow casters by mesh id and keeps group 0 for the
    // shared shadow pass.
    std::uint32_t m_nextMesh = 1;
    std::uint32_t m_nextTexture = 1;
    // Running total of accepted updates; Render does not reset it.
    int m_textureUpdates = 0;
    RenderPlanSettings m_planSettings;
    // Kept between frames so that its lists can reuse their storage.
    RenderPlan m_plan;
    RenderStats m_stats;
};

} // namespace Engine::Render
