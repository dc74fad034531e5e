#pragma once

#include "Engine/Render/DrawList.hpp"

namespace Engine::Render
{

// Simple solids with normals, uvs and one vertex colour, centred on the origin.
class MeshBuilder
{
public:
    static MeshData Cube(Vector3 size = {1, 1, 1}, Color color = Color::White());
    static MeshData Sphere(float radius = 0.5f, int segments = 16, int rings = 10,
                           Color color = Color::White());
    // Along Y; `height` includes both caps.
    static MeshData Capsule(float radius = 0.25f, float height = 1.0f, int segments = 16, int capRings = 4,
                            Color color = Color::White());
    // A funnel along Y from -height/2 to +height/2, narrow at the bottom, with `bands` stripes of
    // the two colours twisted `turns` times round it; seen from inside and outside alike.
    static MeshData Funnel(float bottomRadius, float topRadius, float height, int bands, float turns,
                           Color light, Color dark, int segments = 32, int rings = 12);
    // A square in the XZ plane facing up.
    static MeshData Plane(float width = 1, float depth = 1, Color color = Color::White());

    // Fills in flat normals for a mesh without them (each triangle gets its own three vertices).
    static void ComputeFlatNormals(MeshData& mesh);
    // Per-vertex normals averaged over every vertex at the same place: the direction an outline
    // grows along without cracking at hard edges.
    static std::vector<Vector3> SmoothNormals(const MeshData& mesh);

    // The most triangles a shadow stand-in may have (the shared shadow pass pads every one to this).
    static constexpr int CT_MAX_SHADOW_TRIANGLES = 16;
    // A cheap stand-in that casts the mesh's shadow, as a triangle list: the mesh itself when it is
    // that small, else for a flat mesh (a sticker, a coin) its outline's convex hull as one face
    // across the middle of its thickness. Empty when neither fits: the mesh then casts with its own
    // triangles.
    static std::vector<Vector3> ShadowCaster(const MeshData& mesh);
};

} // namespace Engine::Render
