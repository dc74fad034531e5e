#pragma once

#include "Engine/Render/RenderPlan.hpp"
#include "Engine/Render/Renderer.hpp"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine::Render
{

struct GlRendererSettings
{
    int ShadowMapSize = 1024;
    RenderPlanSettings Plan;
};

// Draws a FrameDrawList with OpenGL 3.3 core or OpenGL ES 3.0 (through libepoxy), in a frame buffer of
// its own so that the last frame can always be read back, then copied to the window:
//   1. shadow map: depth of every shadow caster from the light; casters with a small stand-in
//      (MeshBuilder::ShadowCaster) all in one instanced call that reads the stand-ins from a float
//      texture by vertex id, the others one instanced call per mesh;
//   2. colour: every mesh instance in view, one instanced call per mesh, lit with the shadow map;
//   3. outline: per mesh with outlined instances, mark the silhouette in the stencil, then grow a
//      ring around it along smoothed normals where the stencil is clear (a width in pixels);
//   4. billboards: camera-facing quads, one instanced call per texture, blended;
//   5. interface: each canvas in order, one call per UiDrawCommand, scissored when clipped.
// Needs a current GL context on the calling thread for its whole life.
class GlRenderer final : public Renderer
{
public:
    [[nodiscard]] static bool TryCreate(std::shared_ptr<GlRenderer>& out,
                                        const GlRendererSettings& settings = {});
    ~GlRenderer() override;

    MeshId CreateMesh(const MeshData& data) override;
    void DestroyMesh(MeshId mesh) override;
    TextureId CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels) override;
    void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* pixels) override;
    void DestroyTexture(TextureId texture) override;

    void Render(const FrameDrawList& frame, int width, int height) override;
    RenderStats LastFrameStats() const override { return m_stats; }
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    std::string Name() const override;

    // The texture bound when a mesh or quad has none: one white texel.
    TextureId WhiteTexture() const { return m_white; }
    // Copy the finished frame to the default frame buffer (off when there is no window to show it).
    void SetPresentToWindow(bool present) { m_present = present; }
    // Waits until the GL has finished every call so far (for timing a frame).
    void Finish();

    // A phone takes the GL context away while the app is in the background, and every object in it
    // goes too. Once a new context is current this makes them all again, from the copies kept here
    // (each texture's pixels as last written, each mesh's vertices, the shaders' sources), under the
    // same mesh and texture ids, so nothing above the renderer notices. The old names are forgotten,
    // not deleted: they went with their context. Logs the counts; false (and nothing drawn until a
    // later call succeeds) when the new context cannot draw.
    [[nodiscard]] bool TryRemakeGpuObjects();

private:
    struct GpuMesh;
    struct GpuTexture
    {
        unsigned Handle = 0;
        int Width = 0;
        int Height = 0;
        TextureFormat Format = TextureFormat::Rgba8;
        // What the GL holds, rows as uploaded; empty while nothing was ever written to it.
        std::vector<std::uint8_t> Pixels;
    };
    struct Program
    {
        unsigned Handle = 0;
        int ViewProjection = -1, LightViewProjection = -1, Viewport = -1, OutlineScale = -1, Texture = -1,
            ShadowMap = -1, LightDirection = -1, LightColor = -1, Ambient = -1, Shadows = -1,
            ShadowTexel = -1, CameraRight = -1, CameraUp = -1, Projection = -1, AlphaTexture = -1,
            ShadowShapes = -1;
    };

    explicit GlRenderer(const GlRendererSettings& settings);
    bool Initialise();
    // The objects every frame uses (shaders, vertex arrays, streaming buffers, the shadow map).
    bool MakeFrameObjects();
    void ForgetGpuObjects();
    void UploadTexture(GpuTexture& texture);
    static void UploadMesh(GpuMesh& mesh);
    void UploadShadowShapes();
    std::array<Program*, 6> Programs();
    bool BuildProgram(Program& program, const char* vertex, const char* fragment, const char* defines);
    void EnsureTarget(int width, int height);
    void UploadInstances(const FrameDrawList& frame);
    void DrawMeshBatch(const GpuMesh& mesh, std::uint32_t firstInstance, std::uint32_t count);
    void DrawSharedShadows(const FrameDrawList& frame, std::uint32_t firstInstance, std::uint32_t count);
    int TakeShadowSlot(const std::vector<Vector3>& caster);
    void DrawBillboards(const FrameDrawList& frame);
    void DrawCanvases(const FrameDrawList& frame, int width, int height);
    void DrawCanvasMeshes(const UiDrawList& canvas, const UiDrawCommand& command, std::uint32_t base,
                          int width, int height);
    Matrix4 LightViewProjection(const FrameDrawList& frame) const;
    unsigned TextureHandle(TextureId id) const;
    const GpuTexture* FindTexture(TextureId id) const;

    GlRendererSettings m_settings;
    bool m_es = false;
    bool m_present = true;
    std::unordered_map<MeshId, std::unique_ptr<GpuMesh>> m_meshes;
    MeshInfoMap m_infos;
    std::unordered_map<TextureId, GpuTexture> m_textures;
    std::uint32_t m_nextMesh = 1;
    std::uint32_t m_nextTexture = 1;
    TextureId m_white = kInvalidId;
    TextureId m_particle = kInvalidId;

    Program m_meshProgram, m_shadowProgram, m_sharedShadowProgram, m_outlineProgram, m_billboardProgram,
        m_uiProgram;
    // Shadow stand-ins, one row of CT_MAX_SHADOW_TRIANGLES * 3 vertices (RGBA32F texels) per mesh.
    unsigned m_shadowVao = 0, m_shadowShapes = 0;
    int m_shadowRows = 0, m_maxShadowRows = 0;
    std::vector<float> m_shadowShapeData;
    std::vector<int> m_freeShadowSlots;
    int m_usedShadowSlots = 0;
    unsigned m_instanceBuffer = 0;
    std::size_t m_instanceCapacity = 0;
    unsigned m_billboardVao = 0, m_billboardCorners = 0, m_billboardInstances = 0;
    std::size_t m_billboardCapacity = 0;
    unsigned m_uiVao = 0, m_uiVertices = 0, m_uiIndices = 0;
    std::size_t m_uiVertexCapacity = 0, m_uiIndexCapacity = 0;
    unsigned m_shadowFbo = 0, m_shadowMap = 0;
    unsigned m_fbo = 0, m_colorBuffer = 0, m_depthStencil = 0;
    int m_targetWidth = 0, m_targetHeight = 0;

    RenderPlan m_plan;
    std::vector<float> m_instanceData;
    std::vector<float> m_billboardData;
    // Where each instance of the plan landed in the instance buffer.
    std::uint32_t m_outlineBase = 0, m_shadowBase = 0;
    // Where each canvas' models start in the instance buffer.
    std::vector<std::uint32_t> m_canvasMeshBases;
    RenderStats m_stats;
    bool m_hasFrame = false;
    // False from a failed re-make until one succeeds: the names held then mean nothing.
    bool m_usable = true;
};

} // namespace Engine::Render
