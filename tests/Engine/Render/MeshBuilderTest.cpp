#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Render/MeshBuilder.hpp"

using namespace Engine;
using Engine::Render::MeshBuilder;

namespace
{
float Radius(const Vector3& p) { return std::sqrt(p.x * p.x + p.z * p.z); }
} // namespace

TEST(MeshBuilderTest, AFunnelIsNarrowBelowWideAboveStripedAndSeenFromBothSides)
{
    const Color light = Color::FromHex(0xFFFFFF), dark = Color::FromHex(0x203040);
    const auto m = MeshBuilder::Funnel(0.1f, 0.5f, 2.0f, 3, 1.5f, light, dark, 24, 8);
    ASSERT_EQ(m.Positions.size(), m.Colors.size());
    ASSERT_EQ(m.Indices.size() % 6, 0u);
    float bottom = 1e9f, top = -1e9f;
    for (const auto& p : m.Positions)
    {
        EXPECT_LE(std::abs(p.y), 1.0f + 1e-5f);
        if (p.y < -0.999f)
            bottom = std::min(bottom, Radius(p));
        if (p.y > 0.999f)
            top = std::max(top, Radius(p));
    }
    EXPECT_NEAR(bottom, 0.1f, 1e-4f);
    EXPECT_NEAR(top, 0.5f, 1e-4f);

    // The first half of the triangles faces out, the second half the same triangles facing in.
    const std::size_t half = m.Indices.size() / 2;
    int facingOut = 0, facingIn = 0, wrong = 0;
    for (std::size_t i = 0; i < m.Indices.size(); i += 3)
    {
        const Vector3 a = m.Positions[m.Indices[i]], b = m.Positions[m.Indices[i + 1]], c = m.Positions[m.Indices[i + 2]];
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const Vector3 centre = (a + b + c) * (1.0f / 3.0f);
        const float facing = n.x * centre.x + n.z * centre.z;
        if (std::abs(facing) < 1e-7f)
            continue; // a sliver at the seam
        (facing > 0 ? facingOut : facingIn) += 1;
        wrong += (i < half) != (facing > 0) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(facingOut, facingIn);
    EXPECT_GT(facingOut, 0);

    // Both colours of the stripes show on the wall.
    bool nearLight = false, nearDark = false;
    for (std::size_t i = 0; i < m.Colors.size() / 2; ++i)
    {
        nearLight |= m.Colors[i].r > 0.95f;
        nearDark |= m.Colors[i].r < 0.2f;
    }
    EXPECT_TRUE(nearLight && nearDark);
}
