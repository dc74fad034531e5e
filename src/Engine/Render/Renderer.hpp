#pragma once

#include "Engine/Render/DrawList.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Render
{

enum class TextureFormat
{
    Rgba8,
    Alpha8, // one channel: glyph atlases and masks
};

// Frame statistics, reset by each Render call.
struct RenderStats
{
    int DrawCalls = 0;
    int Triangles = 0;
    int MeshInstances = 0;
};

// The renderer turns a FrameDrawList into pixels. GlRenderer draws with OpenGL 3.3 / ES 3.0;
// NullRenderer keeps resources and statistics but draws nothing (headless tests, bots).
class Renderer
{
public:
    virtual ~Renderer() = default;

    virtual MeshId CreateMesh(const MeshData& data) = 0;
    virtual void DestroyMesh(MeshId mesh) = 0;
    virtual TextureId CreateTexture(int width, int height, TextureFormat format,
                                    const std::uint8_t* pixels) = 0;
    virtual void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               const std::uint8_t* pixels) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    // Draws one frame into the current target of `width` x `height` pixels.
    virtual void Render(const FrameDrawList& frame, int width, int height) = 0;
    virtual RenderStats LastFrameStats() const = 0;

    // The last rendered frame as tightly packed RGBA rows, top row first. False when nothing can be read.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    virtual std::string Name() const = 0;
};

} // namespace Engine::Render
