#pragma once

#include "Engine/Audio/AudioClip.hpp"
#include "Engine/Core/Json.hpp"
#include "Engine/Render/Renderer.hpp"
#include "Engine/Resources/FontAtlas.hpp"
#include "Engine/Resources/Image.hpp"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine::Resources
{

// Loads content by name from the assets folder and keeps it: the second request for a name is
// answered from the cache. Names are paths under the root without their extension ("SoundIds",
// "items/meshes/apple"); each kind tries its own extensions. Failures log a warning and answer
// "no result", and are not cached, so a file added later is found.
class ResourceCache
{
public:
    explicit ResourceCache(Render::Renderer* renderer = nullptr, std::filesystem::path root = {});

    void SetRenderer(Render::Renderer* renderer) { m_renderer = renderer; }
    Render::Renderer* GetRenderer() const { return m_renderer; }
    const std::filesystem::path& Root() const { return m_root; }

    [[nodiscard]] bool TryGetText(std::string_view name, std::shared_ptr<const std::string>& out);
    [[nodiscard]] bool TryGetJson(std::string_view name, std::shared_ptr<const Json>& out);
    [[nodiscard]] bool TryGetImage(std::string_view name, std::shared_ptr<const Image>& out);
    // Needs a renderer.
    [[nodiscard]] bool TryGetTexture(std::string_view name, Render::TextureId& out);
    [[nodiscard]] bool TryGetMeshData(std::string_view name, std::shared_ptr<const Render::MeshData>& out);
    // Needs a renderer; a GLB's base colour texture comes along.
    [[nodiscard]] bool TryGetMesh(std::string_view name, Render::MeshId& out);
    // From assets/fonts/ first; "default" and "bold" fall back to the system's DejaVu fonts.
    [[nodiscard]] bool TryGetFont(std::string_view name, std::shared_ptr<FontAtlas>& out);
    [[nodiscard]] bool TryGetClip(std::string_view name, std::shared_ptr<Audio::AudioClip>& out);

    // Forgets the mesh of `name` (TryGetMesh and TryGetMeshData) and frees what the renderer holds
    // of it, its texture too: whoever asked for it must hold none of it any more. False when none
    // was loaded.
    bool ReleaseMesh(std::string_view name);

    // The first existing file for `name` with one of `extensions` (or as given), else empty.
    std::filesystem::path Resolve(std::string_view name,
                                  std::initializer_list<std::string_view> extensions) const;
    void Clear();

private:
    Render::Renderer* m_renderer;
    std::filesystem::path m_root;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> m_texts;
    std::unordered_map<std::string, std::shared_ptr<const Json>> m_json;
    std::unordered_map<std::string, std::shared_ptr<const Image>> m_images;
    std::unordered_map<std::string, Render::TextureId> m_textures;
    std::unordered_map<std::string, std::shared_ptr<const Render::MeshData>> m_meshData;
    std::unordered_map<std::string, Render::MeshId> m_meshes;
    std::unordered_map<std::string, std::shared_ptr<FontAtlas>> m_fonts;
    std::unordered_map<std::string, std::shared_ptr<Audio::AudioClip>> m_clips;
};

} // namespace Engine::Resources
