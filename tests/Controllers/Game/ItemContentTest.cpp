/*
 * Walks the full list of item types and takes each through its catalogue class, its mesh file, its
 * icon file and finally a live prop on the play field. The fatal checks guard values that later
 * steps dereference, so one missing asset ends the test, while the softer size checks let the walk
 * go on. The item name is streamed into the checks inside the loop so that a failure points at its
 * content.
 */
#include "Controllers/Game/PlayfieldFixture.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Physics/Collider.hpp"
#include "Engine/Resources/GlbLoader.hpp"
#include "Engine/Resources/Image.hpp"
#include "Engine/Scene/MeshRenderer.hpp"
#include "Models/Game/ItemTypeExtensions.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace SW::Controllers::Game::Testing
{
namespace
{
using Models::Game::ItemManager;
using Models::Game::ItemTypeExtensions;

class ItemContentTest : public PlayfieldFixture
{
};

// Every defined item type has a mesh, a collider and an icon that the engine's loaders read, and the
// play field makes a prop of it.
TEST_F(ItemContentTest, EveryItemTypeHasAMeshAColliderAndAnIcon)
{
    // Pins the catalogue size, so adding or removing a type means changing this number and the
    // final count together.
    ASSERT_EQ(ItemTypeExtensions::DefinedCount, 321);
    int complete = 0;
    for (int i = 0; i < ItemTypeExtensions::DefinedCount; ++i)
    {
        const auto type = ItemTypeExtensions::AtIndex(i);
        const std::string name = ItemTypeExtensions::ToString(type);
        ItemManager::ClassPtr itemClass;
        ASSERT_TRUE(ItemManager::Instance().TryGetClass(type, itemClass)) << name;
        ASSERT_TRUE(itemClass->Prop.has_value()) << name;
        ASSERT_TRUE(itemClass->Icon.has_value()) << name;

        std::optional<Engine::Resources::LoadedModel> model;
        ASSERT_TRUE(Engine::Resources::GlbLoader::TryLoad(Engine::Assets::Root() / *itemClass->Prop, model))
            << name;
        EXPECT_GT(model->Mesh.Indices.size(), 0u) << name;
        // Colours and normals are per vertex, so each list must be as long as the positions.
        EXPECT_EQ(model->Mesh.Colors.size(), model->Mesh.Positions.size()) << name;
        EXPECT_EQ(model->Mesh.Normals.size(), model->Mesh.Positions.size()) << name;

        std::optional<Engine::Resources::Image> icon;
        ASSERT_TRUE(Engine::Resources::Image::TryLoad(Engine::Assets::Root() / *itemClass->Icon, icon))
            << name;
        EXPECT_GT(icon->Width, 0) << name;

        const auto collider = itemClass->Entry.find("collider");
        ASSERT_NE(collider, itemClass->Entry.end()) << name;
        // Created anew in each pass and before CreateProp, so a collider complaint found here
        // belongs to this item.
        Engine::Log::Capture log;
        ItemProp* prop = field->CreateProp(*itemClass);
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_FALSE(log.Contains("no usable collider")) << name;
        EXPECT_NE(prop->GetMeshRenderer()->Mesh, Engine::Render::kInvalidId) << name;
        const Engine::Vector3 half = prop->Body()->Shape()->HalfExtents();
        // Only the larger of the two half extents has to pass, which lets long, thin items
        // through.
        EXPECT_GT(std::max(half.x, half.y), 0.3f) << name; // about one unit across
        EXPECT_GT(half.z, 0.01f) << name;
        ++complete;
    }
    EXPECT_EQ(complete, 321);
}

} // namespace
} // namespace SW::Controllers::Game::Testing
