/*
 * Flattens the scene of a binary glTF into one mesh in scene space. TryLoadFromMemory parses the
 * bytes, then a Builder walks the node tree, multiplying matrices on the way down and appending
 * each triangle primitive to the shared Result. Unreadable positions or bad indices set Failed,
 * which stops further nodes and rejects the whole model, while optional attributes that cannot be
 * read fall back to defaults. The caller's output is written only on success.
 */
#include "Engine/Resources/GlbLoader.hpp"

#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"

#include <climits>
#include <cstring>
#include <tiny_gltf.h>

namespace Engine::Resources
{

namespace
{

// Zero marks a component type that ReadAccessor has to refuse.
int ComponentSize(int type)
{
    switch (type)
    {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Widens one component to double, which holds each 32-bit index exactly. Normalized integers map
// to 0..1 or -1..1: an unsigned byte of 51 gives 0.2. The multi-byte cases use memcpy because p
// need not be aligned.
double ReadComponent(const unsigned char* p, int type, bool normalized)
{
    switch (type)
    {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
    {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? *p / 255.0 : *p;
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    {
        const auto v = static_cast<signed char>(*p);
        // The signed range has one extra negative value: -128 / 127 is about -1.008 and is clamped
        // to -1.
        return normalized ? std::max(v / 127.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
    {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default:
        return 0.0;
    }
}

// Every element of an accessor as doubles, `components` per element; false when it points outside
// its buffer or has an unexpected shape.
bool ReadAccessor(const tinygltf::Model& model, int index, int components, std::vector<double>& out)
{
    // An absent attribute arrives here as -1 and is refused like any other bad index.
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        return false;
    const tinygltf::Accessor& a = model.accessors[index];
    // The component count must match exactly, so a caller that accepts two shapes has to ask
    // twice, as AddPrimitive does for colours. Sparse accessors are refused.
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components ||
        a.sparse.isSparse)
        return false;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return false;
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        return false;
    const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
    const int componentSize = ComponentSize(a.componentType);
    if (componentSize == 0)
        return false;
    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * components;
    // A stride of 0 means tightly packed elements. Interleaved float positions and normals would
    // have a stride of 24 with elements of 12 bytes.
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // With no elements, count - 1 would wrap around, so the range check is skipped.
    if (a.count > 0)
    {
        // The last element needs only its own size, not a full stride: three 12-byte elements with
        // stride 24 from offset 0 end at 24 * 2 + 12 = 60. The end must lie within both the buffer
        // and the view.
        const std::size_t last = start + stride * (a.count - 1) + elementSize;
        if (last > data.size() || last > view.byteOffset + view.byteLength || stride < elementSize)
            return false;
    }
    out.resize(a.count * components);
    for (std::size_t i = 0; i < a.count; ++i)
        for (int c = 0; c < components; ++c)
            out[i * components + c] =
                ReadComponent(&data[start + i * stride + static_cast<std::size_t>(c) * componentSize],
                              a.componentType, a.normalized);
    return true;
}

Matrix4 NodeMatrix(const tinygltf::Node& node)
{
    // A full matrix takes precedence over separate translation, rotation and scale. glTF lists it
    // column by column, and the numbers are copied in that order.
    if (node.matrix.size() == 16)
    {
        Matrix4 m;
        for (int i = 0; i < 16; ++i)
            m.m[i] = static_cast<float>(node.matrix[i]);
        return m;
    }
    // Parts the node leaves out keep these defaults, so a node with only a translation is not
    // scaled.
    Vector3 t, s{1, 1, 1};
    Quaternion r;
    if (node.translation.size() == 3)
        t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
             static_cast<float>(node.scale[2])};
    if (node.rotation.size() == 4)
        r = {static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
             static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])};
    return Matrix4::TRS(t, r, s);
}

// Collects the output of the node walk. It holds the parsed model by reference, so the model must
// outlive it.
struct Builder
{
    const tinygltf::Model& Model;
    LoadedModel Result;
    bool Failed = false;

    void AddPrimitive(const tinygltf::Primitive& p, const Matrix4& transform)
    {
        // A mode of -1 means unset, which glTF defines as triangles. Points, lines, strips and
        // fans are passed over without failing the model.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return;
        auto attribute = [&](const char* name)
        {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        std::vector<double> positions, normals, colors, uvs, indices;
        if (!ReadAccessor(Model, attribute("POSITION"), 3, positions))
        {
            Failed = true;
            return;
        }
        const std::size_t count = positions.size() / 3;
        // Normals are used only if there is one for each position; otherwise they count as absent.
        // Colours and uvs follow the same rule.
        const bool hasNormals =
            ReadAccessor(Model, attribute("NORMAL"), 3, normals) && normals.size() == count * 3;
        // Colours may have four or three components. The count that was read becomes the step
        // through the array below, and three-component colours get alpha 1.
        int colorComponents = 4;
        bool hasColors = ReadAccessor(Model, attribute("COLOR_0"), 4, colors);
        if (!hasColors)
        {
            colorComponents = 3;
            hasColors = ReadAccessor(Model, attribute("COLOR_0"), 3, colors);
        }
        hasColors = hasColors && colors.size() == count * colorComponents;
        const bool hasUvs = ReadAccessor(Model, attribute("TEXCOORD_0"), 2, uvs) && uvs.size() == count * 2;

        Color factor = Color::White();
        if (p.material >= 0 && p.material < static_cast<int>(Model.materials.size()))
        {
            const auto& pbr = Model.materials[p.material].pbrMetallicRoughness;
            if (pbr.baseColorFactor.size() == 4)
                factor = {
                    static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                    static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
            const int tex = pbr.baseColorTexture.index;
            // The first texture to pass these checks is kept for the whole model. One that is not
            // 8-bit RGBA of the expected size leaves the place open for a later primitive.
            if (!Result.BaseColor && tex >= 0 && tex < static_cast<int>(Model.textures.size()))
            {
                const int source = Model.textures[tex].source;
                if (source >= 0 && source < static_cast<int>(Model.images.size()))
                {
                    const tinygltf::Image& img = Model.images[source];
                    if (img.component == 4 && img.bits == 8 &&
                        img.image.size() == static_cast<std::size_t>(img.width) * img.height * 4)
                        Result.BaseColor = Image{img.width, img.height, img.image};
                }
            }
        }

        Render::MeshData& mesh = Result.Mesh;
        // Taken before any vertex is added, because the file's indices start at 0 for each
        // primitive: with 100 vertices already present, index 2 becomes 102.
        const auto base = static_cast<std::uint32_t>(mesh.Positions.size());
        for (std::size_t i = 0; i < count; ++i)
        {
            const Vector3 local{static_cast<float>(positions[i * 3]),
                                static_cast<float>(positions[i * 3 + 1]),
                                static_cast<float>(positions[i * 3 + 2])};
            mesh.Positions.push_back(transform.TransformPoint(local));
            if (hasNormals)
                mesh.Normals.push_back(transform
                                           .TransformDirection({static_cast<float>(normals[i * 3]),
                                                                static_cast<float>(normals[i * 3 + 1]),
                                                                static_cast<float>(normals[i * 3 + 2])})
                                           .Normalized());
            Color c = Color::White();
            if (hasColors)
                c = {static_cast<float>(colors[i * colorComponents]),
                     static_cast<float>(colors[i * colorComponents + 1]),
                     static_cast<float>(colors[i * colorComponents + 2]),
                     colorComponents == 4 ? static_cast<float>(colors[i * 4 + 3]) : 1.0f};
            // glTF vertex colours and base colour factors are linear, so they are multiplied first
            // and converted afterwards. A colour is pushed even when the file has none, which
            // keeps Colors in step with Positions.
            mesh.Colors.push_back(Color::FromLinear(c * factor));
            // glTF measures v from the top of the image and the mesh from the bottom, so 0.25
            // becomes 0.75. Missing uvs are filled with a default to keep the arrays aligned.
            mesh.Uvs.push_back(
                hasUvs ? Vector2{static_cast<float>(uvs[i * 2]), static_cast<float>(1.0 - uvs[i * 2 + 1])}
                       : Vector2{});
        }
        if (p.indices >= 0)
        {
            if (!ReadAccessor(Model, p.indices, 1, indices))
            {
                Failed = true;
                return;
            }
            for (double index : indices)
            {
                // Checked against this primitive's own count before base is added; a larger index
                // could otherwise land on a vertex of another primitive.
                if (index < 0 || index >= static_cast<double>(count))
                {
                    Failed = true;
                    return;
                }
                mesh.Indices.push_back(base + static_cast<std::uint32_t>(index));
            }
        }
        else
        {
            // Without indices, each three consecutive vertices form a triangle.
            for (std::uint32_t i = 0; i < count; ++i)
                mesh.Indices.push_back(base + i);
        }
    }

    void AddNode(int index, const Matrix4& parent, int depth)
    {
        // The depth limit bounds the recursion even when a node lists itself or an ancestor as a
        // child.
        if (index < 0 || index >= static_cast<int>(Model.nodes.size()) || depth > 64 || Failed)
            return;
        const tinygltf::Node& node = Model.nodes[index];
        // The node's own transform applies first and the parent's after it, so children inherit
        // the whole chain above them.
        const Matrix4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(Model.meshes.size()))
            for (const auto& primitive : Model.meshes[node.mesh].primitives)
                AddPrimitive(primitive, world);
        for (int child : node.children)
            AddNode(child, world, depth + 1);
    }
};

} // namespace

bool GlbLoader::TryLoad(const std::filesystem::path& path, std::optional<LoadedModel>& out)
{
    const auto bytes = Assets::ReadFile(path);
    if (!bytes)
    {
        Log::Warning(LogTag::Resources, Format("model not found: {0}", path.string()));
        return false;
    }
    return TryLoadFromMemory(*bytes, out);
}

bool GlbLoader::TryLoadFromMemory(const std::string& bytes, std::optional<LoadedModel>& out)
{
    // The parser takes an unsigned int length, and the cast below would cut a larger size short.
    if (bytes.size() > static_cast<std::size_t>(UINT_MAX))
        return false;
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadBinaryFromMemory(&model, &error, &warning,
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<unsigned int>(bytes.size())))
    {
        Log::Warning(LogTag::Resources,
                     Format("cannot read GLB: {0}", error.empty() ? "not a binary glTF" : error));
        return false;
    }
    Builder builder{model, {}};
    // A file that names no default scene has -1 here, and its first scene is used.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size()))
    {
        for (int node : model.scenes[sceneIndex].nodes)
            builder.AddNode(node, Matrix4::Identity(), 0);
    }
    else
    {
        for (int i = 0; i < static_cast<int>(model.nodes.size()); ++i)
            builder.AddNode(i, Matrix4::Identity(), 0);
    }
    // An empty result is refused as well, for example when the scene holds only lines or points.
    if (builder.Failed || builder.Result.Mesh.Positions.empty())
    {
        Log::Warning(LogTag::Resources, "GLB has no readable triangle mesh");
        return false;
    }
    // Primitives without normals add none, so the array no longer lines up with Positions: 24
    // vertices with normals and 10 without give 24 against 34. All normals are then dropped.
    if (builder.Result.Mesh.Normals.size() != builder.Result.Mesh.Positions.size())
        builder.Result.Mesh.Normals.clear();
    out = std::move(builder.Result);
    return true;
}

} // namespace Engine::Resources
