/*
 * Draws a whole frame with OpenGL 3.3 or OpenGL ES 3.0 into an off-screen frame buffer, which can
 * then be copied to the window or read back. Render plans the frame, streams the instance data of
 * all its passes into one buffer, then runs shadow map, colour, outlines, billboards and interface
 * in that order, each pass finding its instances by a base index kept from the upload. Meshes and
 * textures are handed out as ids and keep a copy of their contents in main memory, so
 * TryRemakeGpuObjects can rebuild everything under the same ids when the GL context is replaced.
 * Calls that touch GL need the context current. Texture unit 0 is left active between steps, and
 * code that binds a texture without choosing a unit relies on that.
 */
#include "Engine/Render/GlRenderer.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Render/GlShaders.hpp"
#include "Engine/Render/MeshBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <string>

namespace Engine::Render
{

namespace
{

constexpr std::string_view kTag = "[Render]";

// One vertex as it lies in the buffer. UploadMesh describes these fields to GL as attribute
// locations 0 to 4, in this order, so a change here needs the same change there and in the mesh
// vertex shader.
struct GlVertex
{
    float Position[3];
    float Normal[3];
    // Four bytes read as normalised values, so 255 reaches the shader as 1.0.
    std::uint32_t Color;
    float Uv[2];
    // Comes from MeshBuilder::SmoothNormals, beside the flat normal above, and goes to location 4.
    float Smooth[3];
};
// 12 + 12 + 4 + 8 + 12 bytes. Padding or a new field would change the stride of every mesh buffer,
// so it has to be a deliberate change.
static_assert(sizeof(GlVertex) == 48);

// Six groups of four floats, which fill attribute locations 5 to 10: the matrix takes 5 to 8, the
// colour 9 and the extra values 10. UploadInstances writes this layout and both instanced mesh
// draws read it.
constexpr int kInstanceFloats = 24; // model (16), colour (4), extra (4)
constexpr int kBillboardFloats = 9; // position, size, colour, rotation
// One texel holds one vertex position, three to a triangle. Rows have the same length for every
// mesh, so a single instanced draw with one vertex count can serve different shapes.
constexpr int kShadowRowTexels = MeshBuilder::CT_MAX_SHADOW_TRIANGLES * 3;

// Any format other than Alpha8 counts as four bytes. A new format needs its own case here and in
// UploadTexture and UpdateTexture, or the copies in main memory get the wrong size.
std::size_t BytesPerTexel(TextureFormat format)
{
    return format == TextureFormat::Alpha8 ? 1 : 4;
}

// GL takes byte offsets into the bound buffer through a pointer parameter, and this makes that
// cast in one place.
const void* Offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

// Grows a streaming buffer to hold `bytes` and uploads into it (orphaning the old storage).
void Stream(GLenum target, unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes)
{
    glBindBuffer(target, buffer);
    // Growth at least doubles, so a slowly rising load does not reallocate at a new size each
    // frame: with a capacity of 100, a request for 150 gives 200 and a request for 500 gives 500.
    if (bytes > capacity)
    {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    else
    {
        // Same size, new storage: the driver can let the GPU finish with the old block while the
        // new one is filled, instead of waiting. The buffer name stays the same, so attribute
        // pointers already recorded in a vertex array stay valid.
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace

// The GL names of a mesh together with the data they were filled from. It has no destructor that
// frees the names: DestroyMesh and the renderer's destructor do that, and ForgetGpuObjects drops
// them without freeing.
struct GlRenderer::GpuMesh
{
    unsigned Vao = 0;
    unsigned Vertices = 0;
    unsigned Indices = 0;
    GLsizei IndexCount = 0;
    TextureId Texture = kInvalidId;
    float Radius = 0.0f; // of the bounding sphere about the local origin
    int ShadowSlot = -1; // row of its stand-in in the shadow shape texture
    // What the buffers hold, to fill them again on a new context.
    std::vector<GlVertex> VertexData;
    std::vector<std::uint32_t> IndexData;
};

// Stores the settings and makes no GL calls. The GL work is in Initialise, which can report
// failure through its result.
GlRenderer::GlRenderer(const GlRendererSettings& settings) : m_settings(settings) {}

// On failure `out` keeps its old value and the half-built renderer is destroyed here. That works
// at any stage, because GL ignores the name 0 when deleting.
bool GlRenderer::TryCreate(std::shared_ptr<GlRenderer>& out, const GlRendererSettings& settings)
{
    std::shared_ptr<GlRenderer> renderer(new GlRenderer(settings));
    if (!renderer->Initialise())
    {
        Log::Warning(kTag, "OpenGL 3.3 or OpenGL ES 3.0 renderer could not start");
        return false;
    }
    out = std::move(renderer);
    return true;
}

// Adds the two built-in textures to what MakeFrameObjects makes. They live in m_textures like any
// other, so after a context change they come back with the rest under their old ids, and this
// method is not run again.
bool GlRenderer::Initialise()
{
    if (!MakeFrameObjects())
        return false;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // TextureHandle falls back on this one for an id it does not know, so it has to exist before
    // anything is drawn.
    m_white = CreateTexture(1, 1, TextureFormat::Rgba8, white);
    // A soft round dot for particles without a texture of their own.
    constexpr int kDot = 32;
    std::vector<std::uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x)
        {
            // Texel centres mapped to the range -1 to 1: column 0 gives -0.97 and column 15 gives
            // -0.03. The half texel keeps the dot symmetric about the middle.
            const float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            // 1 in the middle, falling in a straight line to 0 at the edge of the circle. Corner
            // texels lie about 1.37 from the middle and would go negative without the clamp.
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &dot[(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The exponent below 1 makes the dot fuller: a falloff of 0.5 becomes about 0.62,
            // stored as 157 instead of 128.
            p[3] = static_cast<std::uint8_t>(std::lround(std::pow(a, 0.7f) * 255));
        }
    m_particle = CreateTexture(kDot, kDot, TextureFormat::Rgba8, dot.data());
    // GL keeps errors until they are asked for, so this one check covers the calls made since the
    // error state was last read, including those in MakeFrameObjects.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    {
        Log::Warning(kTag, Format("OpenGL error {0} while starting", static_cast<unsigned>(error)));
        return false;
    }
    Log::Info(kTag, Format("renderer: {0}", Name()));
    return true;
}

// Makes the objects that do not depend on meshes or textures: programs, vertex arrays, streaming
// buffers and the shadow map. It overwrites the names it holds without deleting them, so the
// members must be unused or cleared by ForgetGpuObjects first. The off-screen target is left to
// EnsureTarget, which knows the size.
bool GlRenderer::MakeFrameObjects()
{
    m_es = !epoxy_is_desktop_gl();
    // epoxy gives ten times the major version plus the minor, so 3.3 is 33 and ES 3.0 is 30.
    const int version = epoxy_gl_version();
    if ((m_es && version < 30) || (!m_es && version < 33))
    {
        Log::Warning(kTag, Format("OpenGL {0} {1} is too old", m_es ? "ES" : "", version));
        return false;
    }
    // The mesh sources are compiled four times with different defines, so those variants share one
    // vertex and instance layout. The first failure stops the chain, and programs built before it
    // are released by the destructor.
    if (!BuildProgram(m_meshProgram, GlShaders::kMeshVertex, GlShaders::kMeshFragment, "") ||
        !BuildProgram(m_shadowProgram, GlShaders::kMeshVertex, GlShaders::kMeshFragment,
                      "#define SHADOW\n") ||
        !BuildProgram(m_sharedShadowProgram, GlShaders::kMeshVertex, GlShaders::kMeshFragment,
                      "#define SHADOW\n#define SHARED_SHADOW\n") ||
        !BuildProgram(m_outlineProgram, GlShaders::kMeshVertex, GlShaders::kMeshFragment,
                      "#define OUTLINE\n") ||
        !BuildProgram(m_billboardProgram, GlShaders::kBillboardVertex, GlShaders::kBillboardFragment, "") ||
        !BuildProgram(m_uiProgram, GlShaders::kUiVertex, GlShaders::kUiFragment, ""))
        return false;

    glGenBuffers(1, &m_instanceBuffer);

    // The shared shadow pass pulls its vertices from a texture: its array has per-instance data only.
    glGenVertexArrays(1, &m_shadowVao);
    glBindVertexArray(m_shadowVao);
    // Locations 5 to 10 advance once per instance. Their pointers are not set here, because
    // DrawSharedShadows points them at the batch it draws.
    for (unsigned a = 5; a <= 10; ++a)
    {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    glGenTextures(1, &m_shadowShapes);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // 0 switches the shared pass off: TakeShadowSlot then finds no row to give and returns -1.
    // That happens when the setting is off or when a texture cannot be wide enough for one row.
    // Otherwise the texture size limit is also the limit on rows.
    m_maxShadowRows = m_settings.Plan.SharedShadowPass && maxTexture >= kShadowRowTexels ? maxTexture : 0;

    // Billboards: four corners, per-instance position/size, colour and rotation.
    glGenVertexArrays(1, &m_billboardVao);
    glBindVertexArray(m_billboardVao);
    // Ordered for a triangle strip: two bottom corners, then two top ones. The square has side 1
    // and is centred on 0, so it can be scaled by the size and turned about the billboard's
    // position.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenBuffers(1, &m_billboardCorners);
    glBindBuffer(GL_ARRAY_BUFFER, m_billboardCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &m_billboardInstances);
    glBindBuffer(GL_ARRAY_BUFFER, m_billboardInstances);
    // Nine floats, 36 bytes per billboard. DrawBillboards sets the three instance pointers again
    // for each batch, while the enables and divisors given here stay in the vertex array.
    constexpr GLsizei stride = kBillboardFloats * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(8 * sizeof(float)));
    glVertexAttribDivisor(3, 1);

    glGenVertexArrays(1, &m_uiVao);
    glBindVertexArray(m_uiVao);
    glGenBuffers(1, &m_uiVertices);
    glGenBuffers(1, &m_uiIndices);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVertices);
    // The index buffer binding is part of the vertex array's state, so it must be made while
    // m_uiVao is bound. The array buffer binding is not; glVertexAttribPointer records it for each
    // attribute.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIndices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);

    // Shadow map with hardware depth comparison (filtered by the sampler, then 3x3 in the shader).
    glGenTextures(1, &m_shadowMap);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_settings.ShadowMapSize, m_settings.ShadowMapSize,
                 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a comparison instead of a depth: with GL_LEQUAL a point
    // passes when it is no further from the light than the stored surface.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
    const GLenum none = GL_NONE;
    // The frame buffer has depth and no colour image. Draw and read buffers are set to none to
    // match, since desktop GL can otherwise report it as incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk)
    {
        Log::Warning(kTag, "shadow map frame buffer is incomplete");
        return false;
    }
    return true;
}

// Needs the context that owns the names to be current. Names that were not made, or were cleared
// by ForgetGpuObjects, are 0 and are ignored by the delete calls.
GlRenderer::~GlRenderer()
{
    for (auto& [id, mesh] : m_meshes)
    {
        glDeleteVertexArrays(1, &mesh->Vao);
        glDeleteBuffers(1, &mesh->Vertices);
        glDeleteBuffers(1, &mesh->Indices);
    }
    for (auto& [id, texture] : m_textures)
        glDeleteTextures(1, &texture.Handle);
    const unsigned buffers[] = {m_instanceBuffer, m_billboardCorners, m_billboardInstances, m_uiVertices,
                                m_uiIndices};
    // The count here and the one for the vertex arrays below must match the length of their lists
    // when an object is added.
    glDeleteBuffers(5, buffers);
    const unsigned arrays[] = {m_billboardVao, m_uiVao, m_shadowVao};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &m_shadowShapes);
    glDeleteTextures(1, &m_shadowMap);
    glDeleteFramebuffers(1, &m_shadowFbo);
    glDeleteFramebuffers(1, &m_fbo);
    glDeleteRenderbuffers(1, &m_colorBuffer);
    glDeleteRenderbuffers(1, &m_depthStencil);
    for (Program* p : Programs())
        glDeleteProgram(p->Handle);
}

// The one list of programs, used to delete them, to forget them and to count them in the log. A
// new program has to be added here, with the array size raised, or its handle outlives the
// renderer.
std::array<GlRenderer::Program*, 6> GlRenderer::Programs()
{
    return {&m_meshProgram,    &m_shadowProgram,    &m_sharedShadowProgram,
            &m_outlineProgram, &m_billboardProgram, &m_uiProgram};
}

// Clears names without deleting them. They belonged to the old context, and in a new one the same
// numbers may already stand for other objects. Capacities and target size go back to 0 with them,
// so buffers and target are made afresh. Mesh and texture data, shadow rows and ids are kept, as
// the rebuild works from them.
void GlRenderer::ForgetGpuObjects()
{
    for (Program* p : Programs())
        *p = Program{};
    for (auto& [id, mesh] : m_meshes)
        mesh->Vao = mesh->Vertices = mesh->Indices = 0;
    for (auto& [id, texture] : m_textures)
        texture.Handle = 0;
    m_shadowVao = m_shadowShapes = 0;
    m_instanceBuffer = 0;
    m_instanceCapacity = 0;
    m_billboardVao = m_billboardCorners = m_billboardInstances = 0;
    m_billboardCapacity = 0;
    m_uiVao = m_uiVertices = m_uiIndices = 0;
    m_uiVertexCapacity = m_uiIndexCapacity = 0;
    m_shadowFbo = m_shadowMap = 0;
    m_fbo = m_colorBuffer = m_depthStencil = 0;
    m_targetWidth = m_targetHeight = 0;
    m_hasFrame = false;
}

// Call with the new context current. m_usable stays false from here until the last check has
// passed, so after a failure Render and ReadPixels return early, and the call can be made again.
bool GlRenderer::TryRemakeGpuObjects()
{
    ForgetGpuObjects();
    m_usable = false;
    // glGetString gives null when no context is current, which makes it a cheap test before any
    // object is made.
    if (glGetString(GL_VERSION) == nullptr)
    {
        Log::Error(kTag, "no GL context is current to re-make the renderer's objects in");
        return false;
    }
    // Whatever was called on the old names before this is not the new objects' fault.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    if (!MakeFrameObjects())
    {
        Log::Error(kTag, "the renderer cannot draw on the new GL context");
        return false;
    }
    // Each upload takes a new GL name and stores it in the existing entry, so ids held by callers,
    // and the Texture ids inside meshes, still fit.
    for (auto& [id, texture] : m_textures)
        UploadTexture(texture);
    for (auto& [id, mesh] : m_meshes)
        UploadMesh(*mesh);
    // The mesh uploads do not touch the shadow rows; the whole table is sent here from the copy in
    // main memory, with each mesh keeping its slot.
    UploadShadowShapes();
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    {
        Log::Error(kTag, Format("OpenGL error {0} while re-making the renderer's objects",
                                static_cast<unsigned>(error)));
        return false;
    }
    m_usable = true;
    Log::Info(kTag, Format("GL context re-made: {0} textures, {1} meshes, {2} shaders", m_textures.size(),
                           m_meshes.size(), Programs().size()));
    return true;
}

// Asks GL each time, so it describes the context that is current now. With none, both parts become
// a question mark instead of a null pointer reaching std::string.
std::string GlRenderer::Name() const
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
}

// Compiles and links one program, looks up its uniforms and ties its samplers to fixed texture
// units. A uniform that a variant does not use gets location -1, which GL ignores when it is set,
// so the same Program type serves all the shaders.
bool GlRenderer::BuildProgram(Program& program, const char* vertex, const char* fragment, const char* defines)
{
    const std::string prelude =
        m_es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    auto compile = [&](GLenum type, const char* body) -> unsigned
    {
        const unsigned shader = glCreateShader(type);
        // The version line has to come first in a GLSL source, and the defines have to stand
        // before the body that tests them.
        const char* parts[3] = {prelude.c_str(), defines, body};
        glShaderSource(shader, 3, parts, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            Log::Error(kTag, Format("shader ({0}) does not compile: {1}", defines, log));
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs)
        return false;
    program.Handle = glCreateProgram();
    glAttachShader(program.Handle, vs);
    glAttachShader(program.Handle, fs);
    glLinkProgram(program.Handle);
    // The shaders stay attached, so GL frees them when the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.Handle, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program.Handle, sizeof(log), nullptr, log);
        Log::Error(kTag, Format("shader program ({0}) does not link: {1}", defines, log));
        return false;
    }
    auto u = [&](const char* name) { return glGetUniformLocation(program.Handle, name); };
    program.ViewProjection = u("uViewProjection");
    program.LightViewProjection = u("uLightViewProjection");
    program.Viewport = u("uViewport");
    program.OutlineScale = u("uOutlineScale");
    program.Texture = u("uTexture");
    program.ShadowMap = u("uShadowMap");
    program.LightDirection = u("uLightDirection");
    program.LightColor = u("uLightColor");
    program.Ambient = u("uAmbient");
    program.Shadows = u("uShadows");
    program.ShadowTexel = u("uShadowTexel");
    program.CameraRight = u("uCameraRight");
    program.CameraUp = u("uCameraUp");
    program.Projection = u("uProjection");
    program.AlphaTexture = u("uAlphaTexture");
    program.ShadowShapes = u("uShadowShapes");
    // Sampler units are set once because they are part of the program's state: 0 for the surface
    // texture, 1 for the shadow map, 2 for the shadow shapes. The program must be in use while
    // they are set, and drawing code must bind to these same units.
    glUseProgram(program.Handle);
    if (program.Texture >= 0)
        glUniform1i(program.Texture, 0);
    if (program.ShadowMap >= 0)
        glUniform1i(program.ShadowMap, 1);
    if (program.ShadowShapes >= 0)
        glUniform1i(program.ShadowShapes, 2);
    glUseProgram(0);
    return true;
}

// Works on a copy, since normals and indices are filled in. The steps build the vertex array, find
// the bounding radius, try to reserve a shadow row, then upload. An id is not given out twice, and
// m_meshes and m_infos hold an entry under it until DestroyMesh.
MeshId GlRenderer::CreateMesh(const MeshData& source)
{
    MeshData data = source;
    MeshBuilder::ComputeFlatNormals(data);
    // Without indices the vertices are taken in order: six positions give 0 to 5, two triangles.
    // Drawing can then use indexed calls for every mesh.
    if (data.Indices.empty())
        for (std::uint32_t i = 0; i < data.Positions.size(); ++i)
            data.Indices.push_back(i);
    const std::vector<Vector3> smooth = MeshBuilder::SmoothNormals(data);
    std::vector<GlVertex> vertices(data.Positions.size());
    float radius = 0.0f;
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        GlVertex& v = vertices[i];
        const Vector3 p = data.Positions[i], n = data.Normals[i], s = smooth[i];
        // Missing texture coordinates become the default Vector2, and missing colours become white
        // below. Both lists may be shorter than the positions.
        const Vector2 uv = i < data.Uvs.size() ? data.Uvs[i] : Vector2{};
        v = GlVertex{{p.x, p.y, p.z},
                     {n.x, n.y, n.z},
                     (i < data.Colors.size() ? data.Colors[i] : Color::White()).ToRgba8(),
                     {uv.x, uv.y},
                     {s.x, s.y, s.z}};
        // Distance from the local origin, not from the middle of the shape. An off-centre mesh
        // gets a larger sphere, which still contains it. LightViewProjection uses it to fit the
        // shadow map.
        radius = std::max(radius, p.Magnitude());
    }
    auto mesh = std::make_unique<GpuMesh>();
    mesh->IndexCount = static_cast<GLsizei>(data.Indices.size());
    mesh->Texture = data.Texture;
    mesh->Radius = radius;
    // The caster and the MeshInfo are worked out while `data` is still whole; its indices are
    // moved away further down.
    const std::vector<Vector3> caster = MeshBuilder::ShadowCaster(data);
    MeshInfo info = MeshInfo::Of(data, caster);
    if (info.ShadowTriangles > 0)
    {
        mesh->ShadowSlot = TakeShadowSlot(caster);
        if (mesh->ShadowSlot < 0)
            info.ShadowTriangles = 0;
    }
    mesh->VertexData = std::move(vertices);
    mesh->IndexData = std::move(data.Indices);
    // Reads VertexData and IndexData from the mesh, so both have to be moved in before this.
    UploadMesh(*mesh);
    const MeshId id = m_nextMesh++;
    m_meshes.emplace(id, std::move(mesh));
    m_infos.emplace(id, info);
    return id;
}

// Fills new GL buffers from the data kept in the mesh. Used for a new mesh and again for each one
// after a context change; it overwrites the names, so they must not be in use when it is called.
void GlRenderer::UploadMesh(GpuMesh& mesh)
{
    glGenVertexArrays(1, &mesh.Vao);
    glBindVertexArray(mesh.Vao);
    glGenBuffers(1, &mesh.Vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.VertexData.size() * sizeof(GlVertex)),
                 mesh.VertexData.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.Indices);
    // Must happen with the mesh's vertex array bound, which then remembers the index buffer; the
    // draw calls bind nothing but the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.IndexData.size() * sizeof(std::uint32_t)),
                 mesh.IndexData.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(GlVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(GlVertex, Color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, Uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, Smooth)));
    // Per-instance attributes: their pointers are set at each draw, at that batch's offset.
    for (unsigned a = 5; a <= 10; ++a)
    {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

// Reserves a row of the shadow shape texture and writes the caster into it, returning the row or
// -1 when there is none. Rows given back by DestroyMesh are used before new ones. The caster must
// not be empty, because its first vertex is the padding, and vertices beyond one row's length are
// left out.
int GlRenderer::TakeShadowSlot(const std::vector<Vector3>& caster)
{
    int slot = -1;
    if (!m_freeShadowSlots.empty())
    {
        slot = m_freeShadowSlots.back();
        m_freeShadowSlots.pop_back();
    }
    else if (m_usedShadowSlots < m_maxShadowRows)
        slot = m_usedShadowSlots++;
    if (slot < 0)
        return -1;
    constexpr std::size_t row = static_cast<std::size_t>(kShadowRowTexels) * 4;
    // The row must exist in the copy in main memory before `out` points into it.
    if (m_shadowShapeData.size() < (static_cast<std::size_t>(slot) + 1) * row)
        m_shadowShapeData.resize((static_cast<std::size_t>(slot) + 1) * row);
    // Unused vertices repeat the first one: the padding triangles have no area and draw nothing.
    float* out = &m_shadowShapeData[static_cast<std::size_t>(slot) * row];
    for (int i = 0; i < kShadowRowTexels; ++i)
    {
        const Vector3 p = caster[static_cast<std::size_t>(i) < caster.size() ? i : 0];
        out[i * 4 + 0] = p.x;
        out[i * 4 + 1] = p.y;
        out[i * 4 + 2] = p.z;
        out[i * 4 + 3] = 1.0f;
    }
    if (slot >= m_shadowRows)
    {
        // Grown by doubling; the whole table goes up again.
        m_shadowRows = std::min(m_maxShadowRows, std::max({64, m_shadowRows * 2, slot + 1}));
        m_shadowShapeData.resize(static_cast<std::size_t>(m_shadowRows) * row);
        UploadShadowShapes();
        return slot;
    }
    // The texture is large enough here, so one row is sent. Unit 0 is made active again afterwards
    // for the code that binds without choosing a unit.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_shadowShapes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, slot, kShadowRowTexels, 1, GL_RGBA, GL_FLOAT, out);
    glActiveTexture(GL_TEXTURE0);
    return slot;
}

// Sends the complete table and gives the texture its size. With no rows yet there is nothing to
// send, which is the normal case when the shared pass is off.
void GlRenderer::UploadShadowShapes()
{
    if (m_shadowRows == 0)
        return;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_shadowShapes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kShadowRowTexels, m_shadowRows, 0, GL_RGBA, GL_FLOAT,
                 m_shadowShapeData.data());
    // The texels are positions, so blending neighbours would give points that belong to no vertex.
    // There are also no mip levels, which the default filter would need.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
}

// An unknown id is ignored. The shadow row goes on the free list with its old contents, which stay
// until TakeShadowSlot writes the next caster over them.
void GlRenderer::DestroyMesh(MeshId id)
{
    auto it = m_meshes.find(id);
    if (it == m_meshes.end())
        return;
    glDeleteVertexArrays(1, &it->second->Vao);
    glDeleteBuffers(1, &it->second->Vertices);
    glDeleteBuffers(1, &it->second->Indices);
    if (it->second->ShadowSlot >= 0)
        m_freeShadowSlots.push_back(it->second->ShadowSlot);
    m_meshes.erase(it);
    m_infos.erase(id);
}

// Returns kInvalidId for an empty size. Pixels are expected tightly packed, width * height * bytes
// per texel; with null the storage is made but its contents are undefined until UpdateTexture
// fills them.
TextureId GlRenderer::CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels)
{
    if (width <= 0 || height <= 0)
        return kInvalidId;
    GpuTexture t{0, width, height, format, {}};
    if (pixels)
        t.Pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * BytesPerTexel(format));
    UploadTexture(t);
    const TextureId id = m_nextTexture++;
    m_textures.emplace(id, std::move(t));
    return id;
}

// Takes a new GL name for the texture, so the handle must be 0 or already forgotten. Leaves the
// texture bound on the active unit.
void GlRenderer::UploadTexture(GpuTexture& t)
{
    const std::uint8_t* pixels = t.Pixels.empty() ? nullptr : t.Pixels.data();
    glGenTextures(1, &t.Handle);
    glBindTexture(GL_TEXTURE_2D, t.Handle);
    // Rows have no padding. With the default alignment of 4, an Alpha8 image 5 texels wide would
    // be read as 8 bytes per row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.Format == TextureFormat::Alpha8)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.Width, t.Height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Read as white with the single channel in alpha, so every shader can treat it like RGBA.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        // The four swizzle settings have consecutive values, R to A. They are set one at a time
        // because OpenGL ES 3.0 has no call that takes all four.
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    }
    else
    {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width, t.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Replaces a rectangle both in the copy in main memory and in the GL texture, so that a later
// rebuild shows the same picture. A rectangle that is empty or not wholly inside the texture is
// ignored, not cut to fit.
void GlRenderer::UpdateTexture(TextureId id, int x, int y, int width, int height, const std::uint8_t* pixels)
{
    auto it = m_textures.find(id);
    if (it == m_textures.end() || !pixels || width <= 0 || height <= 0 || x < 0 || y < 0)
        return;
    GpuTexture& t = it->second;
    if (x + width > t.Width || y + height > t.Height)
        return;
    const std::size_t texel = BytesPerTexel(t.Format);
    // A texture created without pixels gets its copy at the first update, with zeros wherever
    // nothing has been written.
    if (t.Pixels.empty())
        t.Pixels.assign(static_cast<std::size_t>(t.Width) * t.Height * texel, 0);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * texel;
    // Source rows follow each other directly, while destination rows are a full texture width
    // apart. In an Alpha8 texture 512 wide, a block at (10, 3) starts at byte 3 * 512 + 10 = 1546.
    for (int row = 0; row < height; ++row)
        std::memcpy(&t.Pixels[(static_cast<std::size_t>(y + row) * t.Width + x) * texel],
                    pixels + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    glBindTexture(GL_TEXTURE_2D, t.Handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height,
                    t.Format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// The two built-in textures are refused, because TextureHandle and DrawBillboards use them without
// checking that they exist. Meshes that still name a destroyed texture are drawn with the white
// one.
void GlRenderer::DestroyTexture(TextureId id)
{
    auto it = m_textures.find(id);
    if (it == m_textures.end() || id == m_white || id == m_particle)
        return;
    glDeleteTextures(1, &it->second.Handle);
    m_textures.erase(it);
}

const GlRenderer::GpuTexture* GlRenderer::FindTexture(TextureId id) const
{
    auto it = m_textures.find(id);
    return it == m_textures.end() ? nullptr : &it->second;
}

// Gives a handle that can be bound for any id. The fallback is looked up without a check, which
// holds because DestroyTexture refuses m_white.
unsigned GlRenderer::TextureHandle(TextureId id) const
{
    const GpuTexture* t = FindTexture(id);
    return t ? t->Handle : FindTexture(m_white)->Handle;
}

// Makes the off-screen target on first use and gives it new storage when the size changes. The old
// picture is lost then, so m_hasFrame is cleared and ReadPixels has nothing to return until a
// frame is finished.
void GlRenderer::EnsureTarget(int width, int height)
{
    if (m_fbo && width == m_targetWidth && height == m_targetHeight)
        return;
    if (!m_fbo)
    {
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(1, &m_colorBuffer);
        glGenRenderbuffers(1, &m_depthStencil);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
    // Depth and stencil share one image: the outline pass needs the stencil, and the combined
    // format is the pairing GL and ES both support.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error(kTag, Format("frame buffer {0}x{1} is incomplete", width, height));
    m_targetWidth = width;
    m_targetHeight = height;
    m_hasFrame = false;
}

// Writes the instances of all passes into one array: colour, outlined, shadow casters, then the
// models of each canvas. With 5, 2 and 4 of the first three, the outline base is 5, the shadow
// base 7 and the canvas models start at 11. Bases and writes must keep the same order. m_plan must
// already be built for this frame.
void GlRenderer::UploadInstances(const FrameDrawList& frame)
{
    std::size_t count = m_plan.Order.size() + m_plan.Outlined.size() + m_plan.ShadowOrder.size();
    for (const UiDrawList& canvas : frame.Canvases)
        count += canvas.Meshes.size();
    m_instanceData.resize(count * kInstanceFloats);
    float* out = m_instanceData.data();
    // Writes one instance at `out` and moves `out` on to the next. The array was sized from the
    // same lists beforehand, so a list added to the writes must be added to the count too.
    auto write = [&](const MeshInstance& m, Color color, float extra)
    {
        std::memcpy(out, m.Model.m, sizeof(m.Model.m));
        out[16] = color.r;
        out[17] = color.g;
        out[18] = color.b;
        out[19] = color.a;
        out[20] = extra;
        out[21] = out[22] = out[23] = 0.0f;
        out += kInstanceFloats;
    };
    for (std::uint32_t index : m_plan.Order)
        write(frame.Meshes[index], frame.Meshes[index].Tint, 0.0f);
    m_outlineBase = static_cast<std::uint32_t>(m_plan.Order.size());
    // An outlined mesh appears a second time here, with the outline colour in place of its tint
    // and the width in the first extra value.
    for (std::uint32_t index : m_plan.Outlined)
        write(frame.Meshes[index], frame.Meshes[index].OutlineColor, frame.Meshes[index].OutlineWidth);
    m_shadowBase = static_cast<std::uint32_t>(m_plan.Order.size() + m_plan.Outlined.size());
    for (std::uint32_t index : m_plan.ShadowOrder)
    {
        const MeshInstance& m = frame.Meshes[index];
        write(m, m.Tint, 0.0f);
        // `out` has already moved on by 24 floats, so 21 - 24 = -3 reaches back to float 21 of the
        // instance just written.
        out[21 - kInstanceFloats] =
            static_cast<float>(m_meshes.at(m.Mesh)->ShadowSlot); // extra.y of that one
    }
    m_canvasMeshBases.clear();
    std::uint32_t next = m_shadowBase + static_cast<std::uint32_t>(m_plan.ShadowOrder.size());
    for (const UiDrawList& canvas : frame.Canvases)
    {
        // Canvases without models get a base as well, so that DrawCanvases can look it up by the
        // canvas's own index.
        m_canvasMeshBases.push_back(next);
        for (const MeshInstance& m : canvas.Meshes)
            write(m, m.Tint, 0.0f);
        next += static_cast<std::uint32_t>(canvas.Meshes.size());
    }
    Stream(GL_ARRAY_BUFFER, m_instanceBuffer, m_instanceCapacity, m_instanceData.data(),
           m_instanceData.size() * sizeof(float));
}

// Draws `count` instances that lie together in the instance buffer, starting at firstInstance. The
// program, uniforms and texture are the caller's business.
void GlRenderer::DrawMeshBatch(const GpuMesh& mesh, std::uint32_t firstInstance, std::uint32_t count)
{
    glBindVertexArray(mesh.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    // GL 3.3 and ES 3.0 have no draw call with a starting instance, so the attribute pointers are
    // moved instead: instance 3 starts at byte 3 * 96 = 288.
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (unsigned a = 0; a < 6; ++a)
        glVertexAttribPointer(5 + a, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + a * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    m_stats.DrawCalls++;
    m_stats.Triangles += mesh.IndexCount / 3 * static_cast<int>(count);
}

void GlRenderer::DrawSharedShadows(const FrameDrawList& frame, std::uint32_t firstInstance,
                                   std::uint32_t count)
{
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    constexpr GLsizei stride = kInstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (unsigned a = 0; a < 6; ++a)
        glVertexAttribPointer(5 + a, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + a * 4 * sizeof(float)));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_shadowShapes);
    glActiveTexture(GL_TEXTURE0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, kShadowRowTexels, static_cast<GLsizei>(count));
    m_stats.DrawCalls++;
    for (std::uint32_t i = 0; i < count; ++i)
        m_stats.Triangles += m_infos.at(frame.Meshes[m_plan.ShadowOrder[i]].Mesh).ShadowTriangles;
}

// Fits an orthographic light view around everything in the frame: a box is grown from the meshes'
// bounding spheres, then enclosed in a sphere. The sphere keeps its size however the light is
// turned.
Matrix4 GlRenderer::LightViewProjection(const FrameDrawList& frame) const
{
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const MeshInstance& m : frame.Meshes)
    {
        auto it = m_meshes.find(m.Mesh);
        if (it == m_meshes.end())
            continue;
        const Vector3 t{m.Model.m[12], m.Model.m[13], m.Model.m[14]};
        // The longest of the three matrix axes. Under a scale of (1, 3, 1) a radius of 2 becomes
        // 6, which is too large sideways but contains the mesh in any rotation.
        const float scale = std::max({Vector3{m.Model.m[0], m.Model.m[1], m.Model.m[2]}.Magnitude(),
                                      Vector3{m.Model.m[4], m.Model.m[5], m.Model.m[6]}.Magnitude(),
                                      Vector3{m.Model.m[8], m.Model.m[9], m.Model.m[10]}.Magnitude()});
        const float r = it->second->Radius * scale;
        lo = {std::min(lo.x, t.x - r), std::min(lo.y, t.y - r), std::min(lo.z, t.z - r)};
        hi = {std::max(hi.x, t.x + r), std::max(hi.y, t.y + r), std::max(hi.z, t.z + r)};
    }
    // The box is still inside out, so no known mesh was found and there is nothing to fit.
    if (lo.x > hi.x)
        return Matrix4::Identity();
    const Vector3 center = (lo + hi) * 0.5f;
    // Half the diagonal of the box. The minimum keeps the projection from having zero width when
    // the whole scene is a single point.
    const float radius = std::max(0.01f, (hi - lo).Magnitude() * 0.5f);
    const Vector3 dir =
        frame.Light.Direction.SqrMagnitude() > 0 ? frame.Light.Direction.Normalized() : Vector3{0, -1, 0};
    // For a light that is almost vertical, the usual up vector would be parallel to the view
    // direction and LookAt could not form its axes.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Matrix4 view = Matrix4::LookAt(center - dir * (radius * 2), center, up);
    // The eye is two radii from the centre, so the scene lies between one and three radii away;
    // the planes leave half a radius spare on each side. For a radius of 5 the eye is at 10, the
    // scene at 5 to 15 and the planes at 2.5 and 17.5.
    return Matrix4::Orthographic(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f) * view;
}

// Draws one frame. Statistics are cleared before the early return, so a call that draws nothing
// reports zeros. Target, plan and instance upload come first and in this order, because the passes
// use the bases and batches they leave behind.
void GlRenderer::Render(const FrameDrawList& frame, int width, int height)
{
    m_stats = RenderStats{};
    if (width <= 0 || height <= 0 || !m_usable)
        return;
    EnsureTarget(width, height);
    m_plan.Build(frame, m_infos, m_settings.Plan);
    UploadInstances(frame);
    m_stats.MeshInstances = static_cast<int>(m_plan.Order.size());

    const Matrix4 viewProjection = frame.Camera.Projection * frame.Camera.View;
    const Matrix4 lightViewProjection = LightViewProjection(frame);
    const bool shadows = !m_plan.ShadowOrder.empty();

    // The state is set in full because the previous frame ends with depth test and culling off.
    // The masks and the scissor test also affect glClear, so they must be right before the first
    // clear.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // 1. Shadow map.
    if (shadows)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
        glViewport(0, 0, m_settings.ShadowMapSize, m_settings.ShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light, so that a lit surface does not
        // shadow itself in stripes through rounding.
        glPolygonOffset(1.5f, 3.0f);
        if (m_plan.SharedShadowCount > 0)
        {
            // Stand-ins are flat faces or the mesh itself: both sides cast, whatever the winding.
            glDisable(GL_CULL_FACE);
            glUseProgram(m_sharedShadowProgram.Handle);
            glUniformMatrix4fv(m_sharedShadowProgram.LightViewProjection, 1, GL_FALSE, lightViewProjection.m);
            // Shared casters are the first SharedShadowCount entries of ShadowOrder, so they start
            // at the shadow base. The batches below give their First from the same base.
            DrawSharedShadows(frame, m_shadowBase, m_plan.SharedShadowCount);
            glEnable(GL_CULL_FACE);
        }
        if (!m_plan.ShadowBatches.empty())
        {
            glUseProgram(m_shadowProgram.Handle);
            glUniformMatrix4fv(m_shadowProgram.LightViewProjection, 1, GL_FALSE, lightViewProjection.m);
            for (const MeshBatch& b : m_plan.ShadowBatches)
                DrawMeshBatch(*m_meshes.at(b.Mesh), m_shadowBase + b.First, b.Count);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // 2. Colour.
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, width, height);
    const Color clear = frame.Camera.ClearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    // The outline pass tells silhouettes apart by the value 1, so the stencil has to start at 0.
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!m_plan.Batches.empty())
    {
        const Program& p = m_meshProgram;
        glUseProgram(p.Handle);
        glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, viewProjection.m);
        glUniformMatrix4fv(p.LightViewProjection, 1, GL_FALSE, lightViewProjection.m);
        const Vector3 d = frame.Light.Direction.Normalized();
        glUniform3f(p.LightDirection, d.x, d.y, d.z);
        const Color lc = frame.Light.LightColor;
        glUniform3f(p.LightColor, lc.r * frame.Light.Intensity, lc.g * frame.Light.Intensity,
                    lc.b * frame.Light.Intensity);
        glUniform1f(p.Ambient, frame.Light.Ambient);
        // Without casters the shadow map was neither drawn nor cleared in this frame and may hold
        // an older one, so the shader is told not to use it.
        glUniform1f(p.Shadows, shadows ? 1.0f : 0.0f);
        glUniform2f(p.ShadowTexel, 1.0f / m_settings.ShadowMapSize, 1.0f / m_settings.ShadowMapSize);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_shadowMap);
        // Back to unit 0, since the loop below binds each mesh's own texture there.
        glActiveTexture(GL_TEXTURE0);
        for (const MeshBatch& b : m_plan.Batches)
        {
            const GpuMesh& mesh = *m_meshes.at(b.Mesh);
            glBindTexture(GL_TEXTURE_2D, TextureHandle(mesh.Texture));
            DrawMeshBatch(mesh, b.First, b.Count);
        }
    }

    // 3. Outline: silhouette into the stencil, then the ring outside it, over everything.
    if (!m_plan.OutlineBatches.empty())
    {
        const Program& p = m_outlineProgram;
        glUseProgram(p.Handle);
        glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform2f(p.Viewport, static_cast<float>(width), static_cast<float>(height));
        // Depth test off lets the outline show through whatever stands in front. The stencil test
        // then counts depth as passed, so it is the third argument of glStencilOp that takes
        // effect.
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_STENCIL_TEST);
        for (const MeshBatch& b : m_plan.OutlineBatches)
        {
            const GpuMesh& mesh = *m_meshes.at(b.Mesh);
            // First draw: true size, no colour, marks the silhouette with 1. The second draw uses
            // the widened shape and colours what is not marked, which leaves the ring. Marks stay
            // from batch to batch, so a later ring is also cut by earlier silhouettes.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glUniform1f(p.OutlineScale, 0.0f);
            DrawMeshBatch(mesh, m_outlineBase + b.First, b.Count);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glUniform1f(p.OutlineScale, 1.0f);
            DrawMeshBatch(mesh, m_outlineBase + b.First, b.Count);
        }
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_DEPTH_TEST);
    }

    // 4. Billboards.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would give 0.75 and leave a see-through patch in a saved
    // picture.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!m_plan.BillboardBatches.empty())
    {
        // Billboards are hidden by meshes but do not hide each other; their order comes from the
        // plan. Writing is switched on again afterwards, because a depth clear has no effect while
        // the mask is off.
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        const Program& p = m_billboardProgram;
        glUseProgram(p.Handle);
        glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, viewProjection.m);
        const Matrix4& v = frame.Camera.View;
        // The first two rows of the view rotation are the camera's right and up axes in world
        // space, which lets the shader turn each quad to face the camera.
        glUniform3f(p.CameraRight, v(0, 0), v(0, 1), v(0, 2));
        glUniform3f(p.CameraUp, v(1, 0), v(1, 1), v(1, 2));
        DrawBillboards(frame);
        glDepthMask(GL_TRUE);
    }

    // 5. Interface.
    glDisable(GL_DEPTH_TEST);
    DrawCanvases(frame, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);

    if (m_present)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Copied one to one from the lower left corner, without scaling.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Set at the very end, after EnsureTarget may have cleared it, and lets ReadPixels return this
    // frame.
    m_hasFrame = true;
}

// Packs the billboards in plan order, uploads them once, then draws each batch from its own
// offset. Rotation is turned from degrees into radians here.
void GlRenderer::DrawBillboards(const FrameDrawList& frame)
{
    m_billboardData.resize(m_plan.BillboardOrder.size() * kBillboardFloats);
    float* out = m_billboardData.data();
    for (std::uint32_t index : m_plan.BillboardOrder)
    {
        const BillboardInstance& b = frame.Billboards[index];
        const float values[kBillboardFloats] = {b.Position.x, b.Position.y, b.Position.z,
                                                b.Size,       b.Tint.r,     b.Tint.g,
                                                b.Tint.b,     b.Tint.a,     b.Rotation * kDeg2Rad};
        std::memcpy(out, values, sizeof(values));
        out += kBillboardFloats;
    }
    glBindVertexArray(m_billboardVao);
    Stream(GL_ARRAY_BUFFER, m_billboardInstances, m_billboardCapacity, m_billboardData.data(),
           m_billboardData.size() * sizeof(float));
    constexpr GLsizei stride = kBillboardFloats * sizeof(float);
    glActiveTexture(GL_TEXTURE0);
    for (const BillboardBatch& batch : m_plan.BillboardBatches)
    {
        // A batch that starts at billboard 10 begins at byte 360, with its colour at 376 and its
        // rotation at 392.
        const std::size_t base = static_cast<std::size_t>(batch.First) * stride;
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 4 * sizeof(float)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(base + 8 * sizeof(float)));
        glBindTexture(GL_TEXTURE_2D, TextureHandle(batch.Texture == kInvalidId ? m_particle : batch.Texture));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.Count));
        m_stats.DrawCalls++;
        m_stats.Triangles += 2 * static_cast<int>(batch.Count);
    }
}

// Draws the canvases in list order, and the commands of each in their own order, so later ones lie
// on top. Models can come between flat pieces; DrawCanvasMeshes changes program, vertex array and
// uniforms, which is why they are set again after it.
void GlRenderer::DrawCanvases(const FrameDrawList& frame, int width, int height)
{
    if (frame.Canvases.empty())
        return;
    const Program& p = m_uiProgram;
    glUseProgram(p.Handle);
    // One unit is one pixel with the origin at the lower left, the same as glScissor uses, so clip
    // rectangles need no flipping.
    const Matrix4 projection =
        Matrix4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    glUniformMatrix4fv(p.Projection, 1, GL_FALSE, projection.m);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_uiVao);
    for (std::size_t ci = 0; ci < frame.Canvases.size(); ++ci)
    {
        const UiDrawList& canvas = frame.Canvases[ci];
        if (canvas.Commands.empty() || (canvas.Indices.empty() && canvas.Meshes.empty()))
            continue;
        bool streamed = false;
        for (const UiDrawCommand& c : canvas.Commands)
        {
            if (c.MeshCount > 0)
            {
                DrawCanvasMeshes(canvas, c, m_canvasMeshBases[ci], width, height);
                glUseProgram(p.Handle);
                glBindVertexArray(m_uiVao);
                glActiveTexture(GL_TEXTURE0);
                streamed = false;
                continue;
            }
            // A command whose range runs past the index list is left out, as the GPU would read
            // beyond the buffer.
            if (c.IndexCount == 0 || c.FirstIndex + c.IndexCount > canvas.Indices.size())
                continue;
            if (!streamed)
            {
                // The buffers are bound to the interface's vertex array: stream again after models.
                Stream(GL_ARRAY_BUFFER, m_uiVertices, m_uiVertexCapacity, canvas.Vertices.data(),
                       canvas.Vertices.size() * sizeof(UiVertex));
                Stream(GL_ELEMENT_ARRAY_BUFFER, m_uiIndices, m_uiIndexCapacity, canvas.Indices.data(),
                       canvas.Indices.size() * sizeof(std::uint32_t));
                streamed = true;
            }
            if (c.Clip)
            {
                glEnable(GL_SCISSOR_TEST);
                // Rounded outwards so that pixels partly inside are kept: 10.3 to 20.2 becomes 10
                // to 21, a width of 11.
                const int x = static_cast<int>(std::floor(c.ClipRect.x)),
                          y = static_cast<int>(std::floor(c.ClipRect.y));
                const int w = static_cast<int>(std::ceil(c.ClipRect.xMax())) - x;
                const int h = static_cast<int>(std::ceil(c.ClipRect.yMax())) - y;
                // A negative size is a GL error, so an inverted rectangle becomes an empty one and
                // clips everything away.
                glScissor(x, y, std::max(0, w), std::max(0, h));
            }
            else
            {
                // The scissor test may still be on from the command before.
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, TextureHandle(c.Texture));
            glUniform1f(p.AlphaTexture, c.AlphaTexture ? 1.0f : 0.0f);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.IndexCount), GL_UNSIGNED_INT,
                           Offset(c.FirstIndex * sizeof(std::uint32_t)));
            m_stats.DrawCalls++;
            m_stats.Triangles += static_cast<int>(c.IndexCount / 3);
        }
    }
}

// Draws the models of one command with the mesh program, lit by a fixed light and without shadows.
// Blending stays on as Render set it. It leaves the depth test off for the flat pieces that
// follow; the caller restores the rest.
void GlRenderer::DrawCanvasMeshes(const UiDrawList& canvas, const UiDrawCommand& command, std::uint32_t base,
                                  int width, int height)
{
    if (command.MeshFirst + command.MeshCount > canvas.Meshes.size())
        return;
    if (command.Clip)
    {
        glEnable(GL_SCISSOR_TEST);
        const int x = static_cast<int>(std::floor(command.ClipRect.x)),
                  y = static_cast<int>(std::floor(command.ClipRect.y));
        glScissor(x, y, std::max(0, static_cast<int>(std::ceil(command.ClipRect.xMax())) - x),
                  std::max(0, static_cast<int>(std::ceil(command.ClipRect.yMax())) - y));
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }
    // A model of its own over what is drawn so far: only its parts hide each other.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Needs the depth mask switched on above. A clear obeys the scissor test, so with a clip
    // rectangle the depth is reset inside it and nowhere else.
    glClear(GL_DEPTH_BUFFER_BIT);
    const Program& p = m_meshProgram;
    glUseProgram(p.Handle);
    // Screen pixels, z towards the viewer; deep enough for a model as large as the screen.
    const float depth = static_cast<float>(std::max(width, height)) * 4.0f;
    const Matrix4 projection =
        Matrix4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -depth, depth);
    glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, projection.m);
    glUniformMatrix4fv(p.LightViewProjection, 1, GL_FALSE, Matrix4::Identity().m);
    // Light from above, to the left and in front, as the interface's pictures are lit.
    const Vector3 d = Vector3{0.35f, -0.6f, -0.72f}.Normalized();
    glUniform3f(p.LightDirection, d.x, d.y, d.z);
    glUniform3f(p.LightColor, 1.0f, 1.0f, 1.0f);
    glUniform1f(p.Ambient, 0.5f);
    glUniform1f(p.Shadows, 0.0f);
    glDisable(GL_CULL_FACE);
    // The colour pass binds the shadow map too, but it is skipped when the frame has no batches.
    // Binding it here gives the comparison sampler a matching texture even though shadows are
    // turned off.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glActiveTexture(GL_TEXTURE0);
    for (std::uint32_t i = command.MeshFirst; i < command.MeshFirst + command.MeshCount; ++i)
    {
        // A model whose mesh is gone is left out. Its instance was written all the same, so the
        // indices of the others still hold.
        auto it = m_meshes.find(canvas.Meshes[i].Mesh);
        if (it == m_meshes.end())
            continue;
        glBindTexture(GL_TEXTURE_2D, TextureHandle(it->second->Texture));
        // Models are drawn one at a time, each with its own texture. With a base of 11, model 2 of
        // the canvas is instance 13.
        DrawMeshBatch(*it->second, base + i, 1);
    }
    glDisable(GL_DEPTH_TEST);
}

// Waits until the GPU has carried out every command given so far, so it stalls the calling thread.
void GlRenderer::Finish()
{
    glFinish();
}

// Returns the last finished frame as RGBA with the top row first. When there is no frame, or the
// renderer is not usable, it returns false and leaves the outputs as they were.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    if (!m_hasFrame || !m_fbo || !m_usable)
        return false;
    width = m_targetWidth;
    height = m_targetHeight;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    // GL delivers the bottom row first. With a height of 3, output row 0 is taken from row 2, row
    // 1 from itself and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    // Also reports an error left by earlier GL calls, since the state is kept until read. The
    // outputs are already filled by this point.
    return glGetError() == GL_NO_ERROR;
}

} // namespace Engine::Render

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software rasteriser keeps a few JIT allocations in LLVM for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls this hook by its name and drops leak reports whose stack passes through
    // a module matching libLLVM. Leaks from elsewhere are still reported.
    return "leak:libLLVM\n";
}
#endif
