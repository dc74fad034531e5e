/*
 * Each lookup here takes the same path: look in the map of its kind, turn the name into a file,
 * load it, then store the result under the requested name and hand it out. The GPU lookups build
 * on the CPU ones, textures on images and meshes on mesh data, so one request can fill two maps.
 * Renderer ids are plain handles that the maps keep for later destruction, while the other results
 * are shared pointers that outlive their entry as long as a caller holds them. ReleaseMesh drops
 * one mesh and Clear drops everything; both must run while the renderer that made the ids is still
 * set.
 */
#include "Engine/Resources/ResourceCache.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Resources/GlbLoader.hpp"

namespace Engine::Resources
{

namespace
{

// Returns a pointer into the map, or null on a miss, so one lookup both tests and reads. The
// pointer lasts only until its entry is erased, which is why callers copy the value out at once.
template <typename Map> auto Cached(Map& map, std::string_view name) -> decltype(&map.begin()->second)
{
    auto it = map.find(std::string(name));
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

ResourceCache::ResourceCache(Render::Renderer* renderer, std::filesystem::path root)
    : m_renderer(renderer), m_root(root.empty() ? Assets::Root() : std::move(root))
{
}

// Tries the extensions in the order given, then the bare name. With {".ogg", ".wav"}, "hit" tries
// hit.ogg, hit.wav and last hit, so a name that already carries its extension works too.
std::filesystem::path ResourceCache::Resolve(std::string_view name,
                                             std::initializer_list<std::string_view> extensions) const
{
    // Without this, an empty name with ".png" would look for a file called just ".png" in the
    // root.
    if (name.empty())
        return {};
    // Passing an error code keeps is_regular_file from throwing; a path that can't be examined
    // counts as no match.
    std::error_code ec;
    const std::filesystem::path base = m_root / std::filesystem::path(name);
    for (std::string_view ext : extensions)
    {
        std::filesystem::path candidate = base;
        // += appends to the text of the path, where replace_extension would cut a dotted name:
        // "a.b" becomes "a.b.png", not "a.png".
        candidate += std::string(ext);
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    if (std::filesystem::is_regular_file(base, ec))
        return base;
    return {};
}

bool ResourceCache::TryGetText(std::string_view name, std::shared_ptr<const std::string>& out)
{
    if (auto* hit = Cached(m_texts, name))
    {
        out = *hit;
        return true;
    }
    const auto path = Resolve(name, {".json", ".txt"});
    // An unresolved name and a failed read both end as nullopt, so they share the warning below.
    auto text = path.empty() ? std::nullopt : Assets::ReadFile(path);
    if (!text)
    {
        Log::Warning(LogTag::Resources, Format("text resource \"{0}\" not found", name));
        return false;
    }
    // The map entry is created only once the text is in hand, so a failed request leaves nothing
    // behind that would count as a hit.
    out = m_texts[std::string(name)] = std::make_shared<const std::string>(std::move(*text));
    return true;
}

bool ResourceCache::TryGetJson(std::string_view name, std::shared_ptr<const Json>& out)
{
    if (auto* hit = Cached(m_json, name))
    {
        out = *hit;
        return true;
    }
    const auto path = Resolve(name, {".json"});
    const auto text = path.empty() ? std::nullopt : Assets::ReadFile(path);
    if (!text)
    {
        Log::Warning(LogTag::Resources, Format("JSON resource \"{0}\" not found", name));
        return false;
    }
    // The false turns exceptions off: bad input comes back as a discarded value, tested next.
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        Log::Warning(LogTag::Resources, Format("JSON resource \"{0}\" is malformed", name));
        return false;
    }
    out = m_json[std::string(name)] = std::make_shared<const Json>(std::move(json));
    return true;
}

bool ResourceCache::TryGetImage(std::string_view name, std::shared_ptr<const Image>& out)
{
    if (auto* hit = Cached(m_images, name))
    {
        out = *hit;
        return true;
    }
    const auto path = Resolve(name, {".png"});
    std::optional<Image> image;
    if (path.empty())
    {
        Log::Warning(LogTag::Resources, Format("image \"{0}\" not found", name));
        return false;
    }
    if (!Image::TryLoad(path, image))
        return false;
    out = m_images[std::string(name)] = std::make_shared<const Image>(std::move(*image));
    return true;
}

// Goes through TryGetImage, so the decoded pixels stay cached in m_images beside the texture, in
// their unflipped order.
bool ResourceCache::TryGetTexture(std::string_view name, Render::TextureId& out)
{
    if (auto* hit = Cached(m_textures, name))
    {
        out = *hit;
        return true;
    }
    if (!m_renderer)
    {
        Log::Warning(LogTag::Resources, Format("texture \"{0}\" asked for without a renderer", name));
        return false;
    }
    std::shared_ptr<const Image> image;
    if (!TryGetImage(name, image))
        return false;
    // Textures keep their bottom row first, so that uv (0, 0) is the lower-left corner.
    const Image flipped = image->FlippedVertically();
    const Render::TextureId id = m_renderer->CreateTexture(
        flipped.Width, flipped.Height, Render::TextureFormat::Rgba8, flipped.Pixels.data());
    // An invalid id is not stored, so the next request tries the upload again from the cached
    // image.
    if (id == Render::kInvalidId)
        return false;
    out = m_textures[std::string(name)] = id;
    return true;
}

bool ResourceCache::TryGetMeshData(std::string_view name, std::shared_ptr<const Render::MeshData>& out)
{
    if (auto* hit = Cached(m_meshData, name))
    {
        out = *hit;
        return true;
    }
    const auto path = Resolve(name, {".glb"});
    if (path.empty())
    {
        Log::Warning(LogTag::Resources, Format("mesh \"{0}\" not found", name));
        return false;
    }
    std::optional<LoadedModel> model;
    if (!GlbLoader::TryLoad(path, model))
        return false;
    if (model->BaseColor && m_renderer)
    {
        const Image flipped = model->BaseColor->FlippedVertically();
        // The id must be written before the mesh moves into its const pointer. It is recorded only
        // there, not in m_textures, and ReleaseMesh and Clear find it through the mesh data.
        model->Mesh.Texture = m_renderer->CreateTexture(flipped.Width, flipped.Height,
                                                        Render::TextureFormat::Rgba8, flipped.Pixels.data());
    }
    out = m_meshData[std::string(name)] = std::make_shared<const Render::MeshData>(std::move(model->Mesh));
    return true;
}

// Uploads what TryGetMeshData returns, so a mesh loaded this way has an entry in both m_meshData
// and m_meshes.
bool ResourceCache::TryGetMesh(std::string_view name, Render::MeshId& out)
{
    if (auto* hit = Cached(m_meshes, name))
    {
        out = *hit;
        return true;
    }
    if (!m_renderer)
    {
        Log::Warning(LogTag::Resources, Format("mesh \"{0}\" asked for without a renderer", name));
        return false;
    }
    std::shared_ptr<const Render::MeshData> data;
    if (!TryGetMeshData(name, data))
        return false;
    const Render::MeshId id = m_renderer->CreateMesh(*data);
    if (id == Render::kInvalidId)
        return false;
    out = m_meshes[std::string(name)] = id;
    return true;
}

bool ResourceCache::TryGetFont(std::string_view name, std::shared_ptr<FontAtlas>& out)
{
    if (auto* hit = Cached(m_fonts, name))
    {
        out = *hit;
        return true;
    }
    // The fonts folder wins over the root: "title" tries fonts/title.ttf, fonts/title.otf and
    // fonts/title before title.ttf.
    std::filesystem::path path = Resolve(std::string("fonts/") + std::string(name), {".ttf", ".otf"});
    if (path.empty())
        path = Resolve(name, {".ttf", ".otf"});
    if (path.empty())
    {
        // Until the game ships its own fonts, Debian's DejaVu stands in.
        const char* system = name == "bold"      ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                             : name == "default" ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
                                                 : nullptr;
        std::error_code ec;
        // The null test must come first, since a path can't be built from a null pointer; names
        // other than "bold" and "default" stop here.
        if (system && std::filesystem::is_regular_file(system, ec))
            path = system;
    }
    if (path.empty())
    {
        Log::Warning(LogTag::Resources, Format("font \"{0}\" not found", name));
        return false;
    }
    std::shared_ptr<FontAtlas> font;
    if (!FontAtlas::TryLoad(path, m_renderer, font))
        return false;
    // Stored under the requested name, not the path, so a fallback font keeps answering for
    // "default" until Clear.
    out = m_fonts[std::string(name)] = font;
    return true;
}

bool ResourceCache::TryGetClip(std::string_view name, std::shared_ptr<Audio::AudioClip>& out)
{
    if (auto* hit = Cached(m_clips, name))
    {
        out = *hit;
        return true;
    }
    const auto path = Resolve(name, {".ogg", ".wav"});
    if (path.empty())
    {
        Log::Warning(LogTag::Resources, Format("sound \"{0}\" not found", name));
        return false;
    }
    std::shared_ptr<Audio::AudioClip> clip;
    if (!Audio::AudioClip::TryLoad(path, clip))
        return false;
    out = m_clips[std::string(name)] = clip;
    return true;
}

bool ResourceCache::ReleaseMesh(std::string_view name)
{
    const std::string key(name);
    const auto mesh = m_meshes.find(key);
    const auto data = m_meshData.find(key);
    // Either entry can exist alone: TryGetMeshData by itself fills only m_meshData.
    if (mesh == m_meshes.end() && data == m_meshData.end())
        return false;
    if (m_renderer != nullptr && mesh != m_meshes.end())
        m_renderer->DestroyMesh(mesh->second);
    // The texture id is read from the mesh data, so this has to happen before that entry is
    // erased. A caller still holding the data keeps its vertices, but its Texture id is no longer
    // valid.
    if (m_renderer != nullptr && data != m_meshData.end() && data->second->Texture != Render::kInvalidId)
        m_renderer->DestroyTexture(data->second->Texture);
    if (mesh != m_meshes.end())
        m_meshes.erase(mesh);
    if (data != m_meshData.end())
        m_meshData.erase(data);
    return true;
}

void ResourceCache::Clear()
{
    // Without a renderer only the maps are emptied.
    if (m_renderer)
    {
        for (auto& [name, id] : m_meshes)
            m_renderer->DestroyMesh(id);
        for (auto& [name, id] : m_textures)
            m_renderer->DestroyTexture(id);
        // Base colour textures of meshes need their own pass, as m_textures holds only those made
        // by TryGetTexture.
        for (auto& [name, data] : m_meshData)
            if (data->Texture != Render::kInvalidId)
                m_renderer->DestroyTexture(data->Texture);
    }
    m_texts.clear();
    m_json.clear();
    m_images.clear();
    m_textures.clear();
    m_meshData.clear();
    m_meshes.clear();
    m_fonts.clear();
    m_clips.clear();
}

} // namespace Engine::Resources
