#pragma once

#include "Engine/Render/DrawList.hpp"
#include "Engine/Resources/Image.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Resources
{

struct LoadedModel
{
    Render::MeshData Mesh;          // every triangle primitive of the scene, in scene space
    std::optional<Image> BaseColor; // the first material's base colour texture, if any
};

// Reads binary glTF (GLB): POSITION, NORMAL, COLOR_0, TEXCOORD_0 and indices of every triangle
// primitive, with node transforms applied. Material base colours multiply the vertex colours.
class GlbLoader
{
public:
    [[nodiscard]] static bool TryLoad(const std::filesystem::path& path, std::optional<LoadedModel>& out);
    [[nodiscard]] static bool TryLoadFromMemory(const std::string& bytes, std::optional<LoadedModel>& out);
};

} // namespace Engine::Resources
