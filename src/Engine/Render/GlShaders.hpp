/*
 * Holds the GLSL for three pairs of stages: meshes, camera-facing quads and the flat interface.
 * Vertex stages turn attributes into a clip position and pass colour and texture coordinates on by
 * name, so an `out` and its matching `in` have to change together. Attribute locations are fixed
 * in the text, and the vertex buffers must follow them. The mesh pair also serves the shadow and
 * outline passes, picked by SHADOW, SHARED_SHADOW and OUTLINE.
 */
#pragma once

// GLSL written once for both OpenGL 3.3 core and OpenGL ES 3.0: the renderer puts a version line and
// precision statements in front (see GlRenderer), plus the #defines that pick a variant.
namespace Engine::Render::GlShaders
{

// SHARED_SHADOW only changes where the position comes from; SHADOW is still needed to project it
// from the light. Adding 0.5 to iExtra.y before the cast rounds it to its row. For the outline, 3
// pixels in a viewport 1200 wide become 3 * 2 / 1200 = 0.005 in normalised coordinates, and the
// factor clip.w cancels the later perspective divide, so the width stays in pixels whatever the
// depth. A normal with no screen direction leaves its vertex in place instead of dividing by zero.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec3 aSmoothNormal;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iExtra; // x: outline width in pixels, y: row of the shadow stand-in

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uViewport;
uniform float uOutlineScale; // 0 marks the silhouette, 1 grows the ring

out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vLightPosition;

#if defined(SHARED_SHADOW)
// Every caster's stand-in, one row of vertices per mesh: one call draws them all.
uniform highp sampler2D uShadowShapes;
#endif

void main()
{
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
#if defined(SHARED_SHADOW)
    vec4 world = model * vec4(texelFetch(uShadowShapes, ivec2(gl_VertexID, int(iExtra.y + 0.5)), 0).xyz, 1.0);
#else
    vec4 world = model * vec4(aPosition, 1.0);
#endif
#if defined(SHADOW)
    gl_Position = uLightViewProjection * world;
#elif defined(OUTLINE)
    vec4 clip = uViewProjection * world;
    vec3 worldNormal = mat3(model) * aSmoothNormal;
    vec2 screenNormal = (uViewProjection * vec4(worldNormal, 0.0)).xy;
    float len = length(screenNormal);
    if (len > 1e-6)
        clip.xy += screenNormal / len * (iExtra.x * uOutlineScale * 2.0 / uViewport) * clip.w;
    gl_Position = clip;
    vColor = iColor;
#else
    // Inverse transpose for rotation times scale: divide by each axis' squared length.
    mat3 m = mat3(model);
    vec3 inverseScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-12), 1.0 / max(dot(m[1], m[1]), 1e-12),
                              1.0 / max(dot(m[2], m[2]), 1e-12));
    vNormal = m * (aNormal * inverseScale2);
    vColor = aColor * iColor;
    vUv = aUv;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
#endif
}
)";

// Points beyond the sides or far end of the shadow map count as lit, since it holds no depth for
// them. The bias keeps a surface from shadowing itself through rounding. With white light and
// uAmbient 0.4, an unshadowed face turned straight up to an overhead light gets 0.6 + 0.4 = 1.0,
// and one facing straight down gets 0.4 * 0.75 = 0.3.
inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLightPosition;

uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform float uShadows;
uniform vec2 uShadowTexel;

out vec4 fragColor;

float ShadowFactor()
{
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    float bias = 0.0015;
    // One filtered tap: the sampler compares and blends the four nearest texels.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

void main()
{
#if defined(SHADOW)
    fragColor = vec4(1.0);
#elif defined(OUTLINE)
    fragColor = vColor;
#else
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDirection);
    float diffuse = max(dot(n, l), 0.0);
    float shadow = uShadows > 0.5 ? ShadowFactor() : 1.0;
    // A soft sky term so faces turned away from the light keep their shape.
    float sky = 0.5 + 0.5 * n.y;
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 light = uLightColor * diffuse * shadow * (1.0 - uAmbient) + vec3(uAmbient) * (0.75 + 0.25 * sky);
    fragColor = vec4(base.rgb * light, base.a);
#endif
}
)";

// The corner is turned and scaled in the camera's plane before it is added to the centre, so the
// quad faces the viewer at every rotation. Texture coordinates come from the unturned corner,
// which makes the image turn with the quad; they span 0 to 1 when corners run from -0.5 to 0.5.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iRotation;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vUv;
out vec4 vColor;

void main()
{
    float c = cos(iRotation), s = sin(iRotation);
    vec2 corner = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c) * iPositionSize.w;
    vec3 world = iPositionSize.xyz + uCameraRight * corner.x + uCameraUp * corner.y;
    vUv = aCorner + 0.5;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Depth is the same for every vertex, so what covers what has to come from draw order.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// With uAlphaTexture set, the texel's red, green and blue are replaced by white and only its alpha
// counts, so the vertex colour alone tints the shape.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaTexture;
out vec4 fragColor;
void main()
{
    vec4 t = texture(uTexture, vUv);
    if (uAlphaTexture > 0.5)
        t = vec4(1.0, 1.0, 1.0, t.a);
    fragColor = vColor * t;
}
)";

} // namespace Engine::Render::GlShaders
