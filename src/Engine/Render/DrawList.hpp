#pragma once

#include "Engine/Core/Math.hpp"

#include <cstdint>
#include <vector>

// What a frame asks the renderer to draw. The scene graph and the UI toolkit fill a FrameDrawList;
// a Renderer (GL or null) turns it into draw calls. Nothing here touches GL.
namespace Engine::Render
{

using MeshId = std::uint32_t;
using TextureId = std::uint32_t;
inline constexpr std::uint32_t kInvalidId = 0;

// CPU-side mesh data handed to Renderer::CreateMesh.
struct MeshData
{
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals; // optional; computed flat when empty
    std::vector<Color> Colors;    // optional vertex colours, display-encoded; white when empty
    std::vector<Vector2> Uvs;     // optional
    std::vector<std::uint32_t> Indices;
    TextureId Texture = kInvalidId; // optional base texture
};

// One mesh drawn once. Instances of the same mesh are drawn together (instanced).
struct MeshInstance
{
    MeshId Mesh = kInvalidId;
    Matrix4 Model;
    Color Tint = Color::White();
    float OutlineWidth = 0.0f; // > 0 draws the focus outline around the silhouette
    Color OutlineColor = Color::White();
    bool CastsShadow = true;
};

struct CameraData
{
    Matrix4 View;
    Matrix4 Projection;
    Vector3 Position;
    Color ClearColor{0.1f, 0.1f, 0.12f, 1.0f};
};

struct DirectionalLight
{
    Vector3 Direction{-0.3f, -1.0f, -0.4f}; // towards which the light travels
    Color LightColor = Color::White();
    float Intensity = 1.0f;
    float Ambient = 0.35f;
    bool Shadows = true;
};

// Camera-facing quads (world particles, sparks).
struct BillboardInstance
{
    Vector3 Position;
    float Size = 0.1f;
    float Rotation = 0.0f; // degrees around the view axis
    Color Tint = Color::White();
    TextureId Texture = kInvalidId;
};

// Interface geometry in canvas pixels, origin at the lower-left corner of the screen.
struct UiVertex
{
    float x, y;
    float u, v;
    std::uint32_t rgba; // Color::ToRgba8
};

struct UiDrawCommand
{
    TextureId Texture = kInvalidId; // kInvalidId = plain colour
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    bool Clip = false;
    Rect ClipRect;             // screen pixels
    bool AlphaTexture = false; // single-channel texture (glyph atlas): the colour's alpha is multiplied by it
    // > 0: instead of quads, this many of the list's Meshes from MeshFirst, lit and depth-tested
    // among themselves (3D models shown in the interface, such as the reward chests).
    std::uint32_t MeshFirst = 0;
    std::uint32_t MeshCount = 0;
};

// Batched interface geometry: consecutive quads with the same texture and clip share one command.
struct UiDrawList
{
    std::vector<UiVertex> Vertices;
    std::vector<std::uint32_t> Indices;
    std::vector<UiDrawCommand> Commands;
    // Models in screen pixels (x right, y up, z towards the viewer), drawn by mesh commands.
    std::vector<MeshInstance> Meshes;

    void Clear()
    {
        Vertices.clear();
        Indices.clear();
        Commands.clear();
        Meshes.clear();
    }

    // Consecutive models share one mesh command, so the parts of one model hide each other properly.
    void AddMesh(const MeshInstance& instance, const Rect* clip = nullptr)
    {
        const bool clipped = clip != nullptr;
        const Rect clipRect = clipped ? *clip : Rect{};
        if (Commands.empty() || Commands.back().MeshCount == 0 || Commands.back().Clip != clipped ||
            (clipped && !(Commands.back().ClipRect == clipRect)))
        {
            UiDrawCommand command;
            command.FirstIndex = static_cast<std::uint32_t>(Indices.size());
            command.Clip = clipped;
            command.ClipRect = clipRect;
            command.MeshFirst = static_cast<std::uint32_t>(Meshes.size());
            Commands.push_back(command);
        }
        Meshes.push_back(instance);
        Commands.back().MeshCount++;
    }

    // Corners: lower-left, lower-right, upper-right, upper-left (pixels), with their uvs.
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color, TextureId texture = kInvalidId,
                 bool alphaTexture = false, const Rect* clip = nullptr)
    {
        const bool clipped = clip != nullptr;
        const Rect clipRect = clipped ? *clip : Rect{};
        if (Commands.empty() || Commands.back().MeshCount > 0 || Commands.back().Texture != texture ||
            Commands.back().Clip != clipped || (clipped && !(Commands.back().ClipRect == clipRect)) ||
            Commands.back().AlphaTexture != alphaTexture)
        {
            Commands.push_back(UiDrawCommand{texture, static_cast<std::uint32_t>(Indices.size()), 0, clipped,
                                             clipRect, alphaTexture});
        }
        const auto base = static_cast<std::uint32_t>(Vertices.size());
        const std::uint32_t rgba = color.ToRgba8();
        for (int i = 0; i < 4; ++i)
        {
            Vertices.push_back(UiVertex{corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, rgba});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        {
            Indices.push_back(base + i);
        }
        Commands.back().IndexCount += 6;
    }

    void AddRect(const Rect& r, Color color, TextureId texture = kInvalidId, Rect uv = {0, 0, 1, 1},
                 bool alphaTexture = false, const Rect* clip = nullptr)
    {
        const Vector2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
        const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
        AddQuad(corners, uvs, color, texture, alphaTexture, clip);
    }
};

struct FrameDrawList
{
    CameraData Camera;
    DirectionalLight Light;
    std::vector<MeshInstance> Meshes;
    std::vector<BillboardInstance> Billboards;
    // Drawn after the 3D scene, in order (one list per canvas, back to front).
    std::vector<UiDrawList> Canvases;

    void Clear()
    {
        Meshes.clear();
        Billboards.clear();
        for (auto& c : Canvases)
            c.Clear();
        Canvases.clear();
    }
};

} // namespace Engine::Render
