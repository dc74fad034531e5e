/*
 * Generates simple solids as triangle meshes and derives extra geometry from existing ones: flat
 * normals, smoothed normals and a reduced shadow shape. Sphere, Capsule and Funnel only describe a
 * profile from top to bottom, which Revolve sweeps round the Y axis; Cube and Plane list their
 * corners directly. The generated shapes are centred on the origin and wound counter-clockwise
 * seen from the side their normals face. The functions share no state, and ComputeFlatNormals is
 * the one that changes the mesh it is given.
 */
#include "Engine/Render/MeshBuilder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace Engine::Render
{

// Each face gets four vertices of its own, 24 in all, because a corner shared between faces could
// hold only one normal and the edges would shade as if rounded.
MeshData MeshBuilder::Cube(Vector3 size, Color color)
{
    MeshData m;
    const Vector3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // For each row the cross product of the two axes equals the normal; that makes the index order
    // below counter-clockwise from outside, so swapping the axes of a row would turn its face
    // inward.
    for (const auto& f : faces)
    {
        const Vector3 n = f[0], u = f[1], v = f[2];
        const auto base = static_cast<std::uint32_t>(m.Positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners)
        {
            // The corner is found on a cube from -1 to 1 and then scaled per axis. For size (2, 4,
            // 6), the first corner of the +X face is (1, -1, 1), which becomes (1, -2, 3).
            const Vector3 p = n + u * c[0] + v * c[1];
            m.Positions.push_back({p.x * h.x, p.y * h.y, p.z * h.z});
            m.Normals.push_back(n);
            m.Uvs.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
            m.Colors.push_back(color);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            m.Indices.push_back(base + i);
    }
    return m;
}

namespace
{

// A ring-by-ring surface of revolution about Y: `profile` gives (radius, y, normal radius, normal y).
template <typename Profile> MeshData Revolve(int segments, int rings, Color color, Profile profile)
{
    // Makes rings + 1 rows of segments + 1 vertices, row by row; Funnel relies on this layout to
    // recolour them. Both counts are divisors and must be at least 1. The profile has to run from
    // top to bottom, or the triangles come out facing inward.
    MeshData m;
    for (int r = 0; r <= rings; ++r)
    {
        float radius, y, nr, ny;
        profile(r, radius, y, nr, ny);
        // The last column repeats the position of the first, so that the texture coordinate can
        // reach 1 at the seam instead of running back to 0 across the last segment.
        for (int s = 0; s <= segments; ++s)
        {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.Positions.push_back({radius * c, y, radius * sn});
            m.Normals.push_back(Vector3{nr * c, ny, nr * sn}.Normalized());
            m.Uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / rings});
            m.Colors.push_back(color);
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            // a and b are neighbours on one ring, c and d lie below them on the next. With 8
            // segments the stride is 9, so r = 1, s = 2 gives a = 11, b = 12, c = 20, d = 21.
            // Where a ring shrinks to a pole, one triangle of each pair has no area.
            const auto a = static_cast<std::uint32_t>(r * stride + s), b = a + 1;
            const auto c = static_cast<std::uint32_t>(a + stride), d = c + 1;
            // Counter-clockwise seen from outside.
            for (std::uint32_t i : {a, b, c, b, d, c})
                m.Indices.push_back(i);
        }
    return m;
}

} // namespace

MeshData MeshBuilder::Sphere(float radius, int segments, int rings, Color color)
{
    // The angle runs from pole to pole: with 4 rings, r = 2 gives a quarter turn, hence the full
    // radius at y = 0. The normal leaves out the radius, so it is already of unit length.
    return Revolve(segments, rings, color,
                   [&](int r, float& rad, float& y, float& nr, float& ny)
                   {
                       const float phi =
                           kPi * static_cast<float>(r) / static_cast<float>(rings); // 0 at the top
                       rad = radius * std::sin(phi);
                       y = radius * std::cos(phi);
                       nr = std::sin(phi);
                       ny = std::cos(phi);
                   });
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments, int capRings, Color color)
{
    // `height` includes both caps, so this is half the straight part: radius 0.5 and height 2 give
    // 0.5. A height below twice the radius is clamped to 0, which leaves a sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Top cap rings 0..capRings, then the bottom cap starting again at the equator.
    const int rings = capRings * 2 + 1;
    return Revolve(segments, rings, color,
                   [&](int r, float& rad, float& y, float& nr, float& ny)
                   {
                       // Rings 0..capRings: pole to equator at +half; the rest: equator at -half down to the
                       // pole.
                       const bool top = r <= capRings;
                       // With capRings = 4 there are rows 0 to 9. Rows 4 and 5 both get a quarter
                       // turn, one at +half and one at -half, and the band between them is the
                       // straight wall; row 9 reaches the lower pole. capRings must be at least 1,
                       // as it is a divisor.
                       const float phi =
                           top ? kPi * 0.5f * static_cast<float>(r) / static_cast<float>(capRings)
                               : kPi * 0.5f *
                                     (1.0f +
                                      static_cast<float>(r - capRings - 1) / static_cast<float>(capRings));
                       rad = radius * std::sin(phi);
                       nr = std::sin(phi);
                       ny = std::cos(phi);
                       y = radius * std::cos(phi) + (top ? half : -half);
                   });
}

MeshData MeshBuilder::Funnel(float bottomRadius, float topRadius, float height, int bands, float turns,
                             Color light, Color dark, int segments, int rings)
{
    MeshData m = Revolve(segments, rings, light,
                         [&](int r, float& rad, float& y, float& nr, float& ny)
                         {
                             const float t =
                                 static_cast<float>(r) / static_cast<float>(rings); // 0 at the top
                             // Flares out towards the top, as a twister does.
                             const float flare = 1.0f - (1.0f - t) * (1.0f - t);
                             // The radius changes fastest near the top: from 4 at the top to 1 at
                             // the bottom, the halfway ring has flare 0.75 and radius 4 - 3 * 0.75
                             // = 1.75.
                             rad = topRadius + (bottomRadius - topRadius) * flare;
                             y = height * (0.5f - t);
                             // Lit as if it faced a little upwards: a twister reads as bright air, not a dark
                             // wall.
                             nr = 1.0f;
                             ny = 0.35f;
                         });
    // Stripes twisted round the wall: the colour follows the angle shifted by the height.
    const int stride = segments + 1;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s)
        {
            const float angle = static_cast<float>(s) / static_cast<float>(segments) +
                                turns * static_cast<float>(r) / static_cast<float>(rings);
            // The angle is counted in whole turns, and the number of bands is an integer, so the
            // first and last columns, one turn apart, get the same colour and no seam shows. At
            // least one band is used even when 0 or less is asked for.
            const float wave =
                0.5f + 0.5f * std::cos(2.0f * kPi * angle * static_cast<float>(std::max(bands, 1)));
            m.Colors[static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) +
                     static_cast<std::size_t>(s)] = Color::Lerp(dark, light, wave);
        }
    // The inside: the same vertices facing in (and, like the outside, a little up, since the camera
    // looks down into it), wound the other way.
    const auto outside = static_cast<std::uint32_t>(m.Positions.size());
    // The count is taken before the loop because the loop appends to the same lists. The copy of
    // vertex i lands at i + outside, which the indices below depend on.
    for (std::uint32_t i = 0; i < outside; ++i)
    {
        const Vector3 n = m.Normals[i];
        m.Positions.push_back(m.Positions[i]);
        m.Normals.push_back(Vector3{-n.x, n.y, -n.z}.Normalized());
        m.Uvs.push_back(m.Uvs[i]);
        m.Colors.push_back(m.Colors[i]);
    }
    // Also fixed beforehand, as the loop grows the index list. Taking corners in the order 0, 2, 1
    // reverses each triangle.
    const std::size_t faces = m.Indices.size();
    for (std::size_t i = 0; i < faces; i += 3)
        for (std::size_t k : {std::size_t{0}, std::size_t{2}, std::size_t{1}})
            m.Indices.push_back(m.Indices[i + k] + outside);
    return m;
}

// A single quad in the XZ plane, facing +Y only; its texture starts at the -X, +Z corner.
MeshData MeshBuilder::Plane(float width, float depth, Color color)
{
    MeshData m;
    const float w = width * 0.5f, d = depth * 0.5f;
    m.Positions = {{-w, 0, d}, {w, 0, d}, {w, 0, -d}, {-w, 0, -d}};
    m.Normals.assign(4, {0, 1, 0});
    m.Uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.Colors.assign(4, color);
    m.Indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Meshes with one normal per position are left alone. Otherwise every triangle gets three vertices
// of its own, since a shared vertex cannot carry the normals of two faces: a quad of 4 vertices
// and 6 indices ends with 6 of each. A partial set of normals is discarded.
void MeshBuilder::ComputeFlatNormals(MeshData& mesh)
{
    if (!mesh.Normals.empty() && mesh.Normals.size() == mesh.Positions.size())
        return;
    std::vector<std::uint32_t> indices = mesh.Indices;
    // Without indices, the positions are read in order, three to a triangle.
    if (indices.empty())
        for (std::uint32_t i = 0; i < mesh.Positions.size(); ++i)
            indices.push_back(i);
    MeshData flat;
    flat.Texture = mesh.Texture;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const std::uint32_t tri[3] = {indices[t], indices[t + 1], indices[t + 2]};
        // A triangle that points past the positions is dropped whole, so the ones after it keep
        // their grouping by three.
        if (tri[0] >= mesh.Positions.size() || tri[1] >= mesh.Positions.size() ||
            tri[2] >= mesh.Positions.size())
            continue;
        const Vector3 a = mesh.Positions[tri[0]], b = mesh.Positions[tri[1]], c = mesh.Positions[tri[2]];
        const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
        for (std::uint32_t v : tri)
        {
            flat.Indices.push_back(static_cast<std::uint32_t>(flat.Positions.size()));
            flat.Positions.push_back(mesh.Positions[v]);
            flat.Normals.push_back(n);
            if (v < mesh.Colors.size())
                flat.Colors.push_back(mesh.Colors[v]);
            if (v < mesh.Uvs.size())
                flat.Uvs.push_back(mesh.Uvs[v]);
        }
    }
    // Colours and texture coordinates are matched to positions by place in the list. If even one
    // vertex lacked an entry, those after it would be shifted, so an incomplete list is emptied.
    if (flat.Colors.size() != flat.Positions.size())
        flat.Colors.clear();
    if (flat.Uvs.size() != flat.Positions.size())
        flat.Uvs.clear();
    mesh = std::move(flat);
}

// Gives vertices at the same place one common direction, so that pushing them along it does not
// tear the surface open at hard edges. At a cube corner the normals (1, 0, 0), (0, 1, 0) and (0,
// 0, 1) add up to (1, 1, 1), or about 0.577 on each axis once normalised. The result has one entry
// per position, in the same order.
std::vector<Vector3> MeshBuilder::SmoothNormals(const MeshData& mesh)
{
    struct KeyHash
    {
        std::size_t operator()(const std::array<int, 3>& k) const
        {
            // Collisions cost only time, because the map still compares the full keys.
            return static_cast<std::size_t>(k[0]) * 73856093u ^ static_cast<std::size_t>(k[1]) * 19349663u ^
                   static_cast<std::size_t>(k[2]) * 83492791u;
        }
    };
    std::unordered_map<std::array<int, 3>, Vector3, KeyHash> sums;
    auto key = [](Vector3 p)
    {
        // Positions are matched on a grid of 0.0001 units, so 0.5 and 0.50003 both give 5000. The
        // keys fit an int for coordinates up to about 214,000 units.
        return std::array<int, 3>{static_cast<int>(std::lround(p.x * 1e4f)),
                                  static_cast<int>(std::lround(p.y * 1e4f)),
                                  static_cast<int>(std::lround(p.z * 1e4f))};
    };
    for (std::size_t i = 0; i < mesh.Positions.size(); ++i)
    {
        const Vector3 n = i < mesh.Normals.size() ? mesh.Normals[i] : Vector3{};
        sums[key(mesh.Positions[i])] += n;
    }
    std::vector<Vector3> result(mesh.Positions.size());
    for (std::size_t i = 0; i < mesh.Positions.size(); ++i)
    {
        const Vector3 s = sums[key(mesh.Positions[i])];
        // Opposite normals, as on a two-sided sheet, cancel to nearly nothing and cannot be
        // normalised; such a vertex keeps its own normal, or points up if it has none.
        result[i] = s.SqrMagnitude() > 1e-12f
                        ? s.Normalized()
                        : (i < mesh.Normals.size() ? mesh.Normals[i] : Vector3{0, 1, 0});
    }
    return result;
}

std::vector<Vector3> MeshBuilder::ShadowCaster(const MeshData& mesh)
{
    std::vector<Vector3> out;
    const std::size_t count = mesh.Indices.empty() ? mesh.Positions.size() : mesh.Indices.size();
    if (mesh.Positions.empty() || count < 3)
        return out;
    if (count / 3 <= static_cast<std::size_t>(CT_MAX_SHADOW_TRIANGLES))
    {
        for (std::size_t i = 0; i < count - count % 3; ++i)
        {
            const std::size_t v = mesh.Indices.empty() ? i : mesh.Indices[i];
            if (v >= mesh.Positions.size())
                return {};
            out.push_back(mesh.Positions[v]);
        }
        return out;
    }

    Vector3 lo = mesh.Positions[0], hi = mesh.Positions[0];
    for (const Vector3& p : mesh.Positions)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const float extent[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    int thin = 0;
    for (int a = 1; a < 3; ++a)
        if (extent[a] < extent[thin])
            thin = a;
    // u and v are the two axes other than the thin one. Extents of 4, 0.5 and 3 make Y thin, and
    // 0.5 is within half of 3, so the mesh counts as flat; a cube of side 2 fails, as 2 is more
    // than 1.
    const int u = (thin + 1) % 3, v = (thin + 2) % 3;
    // Only a flat mesh is well stood in for by a prism: its outline is its shadow.
    if (extent[thin] > 0.5f * std::min(extent[u], extent[v]) || std::min(extent[u], extent[v]) <= 0.0f)
        return out;

    auto axis = [](const Vector3& p, int a) { return a == 0 ? p.x : (a == 1 ? p.y : p.z); };
    std::vector<Vector2> points;
    points.reserve(mesh.Positions.size());
    for (const Vector3& p : mesh.Positions)
        points.push_back({axis(p, u), axis(p, v)});
    // The hull walk below needs the points ordered by x and then y, and without repeats.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end(),
                             [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (points.size() < 3)
        return out;
    // Monotone chain: the hull counter-clockwise.
    auto cross = [](Vector2 o, Vector2 a, Vector2 b)
    { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vector2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vector2& p : points)
    {
        // Points on a straight line are popped along with inward turns, so only true corners stay.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The walk back starts at the point before the last, since the last already ends the lower
    // half. `lower` stops the popping from eating into that half.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The walk ends on the point it began with, so the repeat is cut: a square yields five entries
    // and keeps four. Points all on one slanted line leave just two, and are turned away here.
    hull.resize(k - 1);
    if (hull.size() < 3)
        return {};
    // Corners go, the one whose loss costs the least area first, until the fan fits.
    const std::size_t maxCorners = static_cast<std::size_t>(CT_MAX_SHADOW_TRIANGLES) + 2;
    // A fan of n corners has n - 2 triangles, hence the limit of two more than the maximum. The
    // losses are worked out afresh on every pass, because removing a corner changes the triangles
    // of its neighbours.
    while (hull.size() > maxCorners)
    {
        std::size_t best = 0;
        float bestLoss = 0.0f;
        for (std::size_t i = 0; i < hull.size(); ++i)
        {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping below
            // zero at i = 0.
            const Vector2 a = hull[(i + hull.size() - 1) % hull.size()], b = hull[(i + 1) % hull.size()];
            // This is twice the area of the triangle cut off, which is enough for comparing.
            const float loss = std::fabs(cross(a, hull[i], b));
            if (i == 0 || loss < bestLoss)
            {
                best = i;
                bestLoss = loss;
            }
        }
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(best));
    }

    // One face across the middle of the thickness, drawn from both sides.
    auto at = [&](Vector2 p)
    {
        float c[3];
        c[u] = p.x;
        c[v] = p.y;
        // The outline carries no depth of its own, so all its corners go halfway through the thin
        // axis.
        c[thin] = (axis(lo, thin) + axis(hi, thin)) * 0.5f;
        return Vector3{c[0], c[1], c[2]};
    };
    // The fan starts from corner 0, which works because the hull is convex: 5 corners give 3
    // triangles, or 9 vertices.
    for (std::size_t i = 1; i + 1 < hull.size(); ++i)
        for (std::size_t j : {std::size_t{0}, i, i + 1})
            out.push_back(at(hull[j]));
    return out;
}

} // namespace Engine::Render
