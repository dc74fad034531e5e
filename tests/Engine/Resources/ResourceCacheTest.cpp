/*
 * Checks the loaders that turn files into images, meshes and JSON, and the cache that hands them
 * out by name. The image and GLB tests call the loaders directly on fixture files, first with good
 * data and then with broken, missing or empty input, which has to come back as false with a logged
 * warning. The cache tests go through a renderer that counts meshes and textures, so ownership can
 * be read from those counts after each load, release and clear. Two of them pass no renderer,
 * which still leaves JSON and fonts working.
 */
#include "Engine/Resources/ResourceCache.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/GlbLoader.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Resources;

namespace
{

// The macro has to come from the build. The loaders get full paths below this directory, while the
// cache gets it as its root and is asked for bare names such as "quad".
const std::filesystem::path kData = std::filesystem::path(TUMBLE_TEST_DATA_DIR) / "engine";

} // namespace

TEST(ImageTest, DecodesPngToRgbaRowsTopFirst)
{
    std::optional<Image> image;
    ASSERT_TRUE(Image::TryLoad(kData / "tiny.png", image));
    EXPECT_EQ(image->Width, 4);
    EXPECT_EQ(image->Height, 2);
    // 4 pixels by 2 rows by 4 bytes is 32. This one is an ASSERT because the lines after it index
    // into the buffer.
    ASSERT_EQ(image->Pixels.size(), 4u * 2 * 4);
    const std::vector<std::uint8_t> red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(image->Pixels.begin(), image->Pixels.begin() + 4), red);
    // Bytes 8 to 11 are the third pixel of the top row.
    EXPECT_EQ(std::vector<std::uint8_t>(image->Pixels.begin() + 8, image->Pixels.begin() + 12), blue);
    // A row is 4 * 4 = 16 bytes, so 16 + 3 is the alpha of the second row's first pixel.
    EXPECT_EQ(image->Pixels[4 * 4 + 3], 128) << "second row is half transparent";

    const Image flipped = image->FlippedVertically();
    // The half transparent row is now first, so its alpha has moved from byte 19 to byte 3, and
    // the opaque red pixel starts at byte 16.
    EXPECT_EQ(flipped.Pixels[3], 128);
    EXPECT_EQ(flipped.Pixels[4 * 4], 255);
}

TEST(ImageTest, BrokenOrMissingImagesAreRefused)
{
    // Declared before the loads because it counts what is logged during its lifetime.
    Log::Capture capture;
    std::optional<Image> image;
    EXPECT_FALSE(Image::TryLoad(kData / "broken.png", image));
    EXPECT_FALSE(Image::TryLoad(kData / "missing.png", image));
    EXPECT_FALSE(Image::TryDecode("", image));
    EXPECT_FALSE(image);
    // One warning for each refused call, the empty buffer included.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "image"), 3u);
}

TEST(GlbLoaderTest, ReadsAttributesIndicesNodeTransformAndTexture)
{
    std::optional<LoadedModel> model;
    ASSERT_TRUE(GlbLoader::TryLoad(kData / "quad.glb", model));
    const Render::MeshData& mesh = model->Mesh;
    ASSERT_EQ(mesh.Positions.size(), 4u);
    // Two triangles share the diagonal from vertex 0 to vertex 2.
    ASSERT_EQ(mesh.Indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    // The node scales by 2 and lifts by 1.
    EXPECT_EQ(mesh.Positions[0], (Vector3{-1, 1, 1}));
    EXPECT_EQ(mesh.Positions[2], (Vector3{1, 1, -1}));
    ASSERT_EQ(mesh.Normals.size(), 4u);
    EXPECT_NEAR(mesh.Normals[0].y, 1.0f, 1e-5f);
    // Vertex colours times the material's base colour (1, 0.5, 1), both linear in the file,
    // encoded for display on load (linear 0.5 shows as about 0.735).
    ASSERT_EQ(mesh.Colors.size(), 4u);
    // Only green is left at vertex 1: 1 times the material's 0.5. Vertex 3 is white, so it shows
    // the material's colour itself.
    EXPECT_EQ(mesh.Colors[1], Color::FromLinear(Color{0, 0.5f, 0, 1}));
    EXPECT_EQ(mesh.Colors[3], Color::FromLinear(Color{1, 0.5f, 1, 1}));
    EXPECT_NEAR(mesh.Colors[3].g, 0.7354f, 1e-3f);
    // glTF counts v from the top; our textures from the bottom.
    ASSERT_EQ(mesh.Uvs.size(), 4u);
    EXPECT_EQ(mesh.Uvs[0], (Vector2{0, 0}));
    EXPECT_EQ(mesh.Uvs[2], (Vector2{1, 1}));
    ASSERT_TRUE(model->BaseColor);
    EXPECT_EQ(model->BaseColor->Width, 4);
}

TEST(GlbLoaderTest, TruncatedOrForeignFilesAreRefused)
{
    Log::Capture capture;
    std::optional<LoadedModel> model;
    EXPECT_FALSE(GlbLoader::TryLoad(kData / "truncated.glb", model));
    EXPECT_FALSE(GlbLoader::TryLoad(kData / "tiny.png", model));
    EXPECT_FALSE(GlbLoader::TryLoadFromMemory("", model));
    EXPECT_FALSE(model);
    // A lower bound, so the wording of one of the three refusals may differ.
    EXPECT_GE(capture.Count(LogLevel::Warning, "GLB"), 2u);
}

TEST(ResourceCacheTest, LoadsByNameOnceAndAnswersFromTheCache)
{
    // Declared before the cache so that it is destroyed after it; the cache works through this
    // pointer.
    Render::NullRenderer renderer;
    ResourceCache cache(&renderer, kData);

    std::shared_ptr<const Json> json, again;
    ASSERT_TRUE(cache.TryGetJson("config", json));
    EXPECT_EQ((*json)["name"], "fixture");
    ASSERT_TRUE(cache.TryGetJson("config", again));
    // Comparing shared pointers compares addresses, so an equal but freshly parsed document would
    // fail here.
    EXPECT_EQ(json, again) << "same object from the cache";

    Render::TextureId texture = 0, texture2 = 0;
    ASSERT_TRUE(cache.TryGetTexture("tiny", texture));
    ASSERT_TRUE(cache.TryGetTexture("tiny", texture2));
    EXPECT_EQ(texture, texture2);
    Render::MeshId mesh = 0, mesh2 = 0;
    ASSERT_TRUE(cache.TryGetMesh("quad", mesh));
    ASSERT_TRUE(cache.TryGetMesh("quad", mesh2));
    EXPECT_EQ(mesh, mesh2);
    EXPECT_EQ(renderer.MeshCount(), 1);
    EXPECT_EQ(renderer.TextureCount(), 2) << "the image and the model's own texture";

    // A mesh released goes with its own texture and is loaded again when asked for.
    EXPECT_TRUE(cache.ReleaseMesh("quad"));
    EXPECT_EQ(renderer.MeshCount(), 0);
    EXPECT_EQ(renderer.TextureCount(), 1) << "the model's texture stayed, or the image went with it";
    // The first release dropped the entry, so there is nothing left to release under that name.
    EXPECT_FALSE(cache.ReleaseMesh("quad"));
    EXPECT_FALSE(cache.ReleaseMesh("tiny")) << "a texture is no mesh";
    std::shared_ptr<const Render::MeshData> data;
    ASSERT_TRUE(cache.TryGetMeshData("quad", data));
    // Asking for the mesh data alone already uploads the model's own texture, which is why the
    // count goes from 1 back to 2.
    EXPECT_EQ(renderer.TextureCount(), 2);
    EXPECT_TRUE(cache.ReleaseMesh("quad")) << "mesh data alone is released too";
    EXPECT_EQ(renderer.TextureCount(), 1);
    ASSERT_TRUE(cache.TryGetMesh("quad", mesh));
    EXPECT_EQ(renderer.MeshCount(), 1);

    // At this point the cache holds a mesh, its texture and the separate image, and all of them
    // have to leave the renderer.
    cache.Clear();
    EXPECT_EQ(renderer.MeshCount(), 0);
    EXPECT_EQ(renderer.TextureCount(), 0);
}

TEST(ResourceCacheTest, FailuresWarnAndAreNotCached)
{
    const auto root = std::filesystem::temp_directory_path() / "tumble-resource-test";
    // A run that stopped early may have left the directory behind, with a late.json that would
    // make the copy below fail.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // The malformed file takes the name "late" so that the same name can turn good further down.
    std::filesystem::copy_file(kData / "malformed.json", root / "late.json");
    ResourceCache cache(nullptr, root);
    Log::Capture capture;
    std::shared_ptr<const Json> json;
    EXPECT_FALSE(cache.TryGetJson("late", json)) << "malformed";
    EXPECT_FALSE(cache.TryGetJson("missing", json));
    Render::TextureId texture = 0;
    EXPECT_FALSE(cache.TryGetTexture("anything", texture)) << "no renderer";
    EXPECT_GE(capture.Count(LogLevel::Warning, "\"late\""), 1u);
    EXPECT_GE(capture.Count(LogLevel::Warning, "\"missing\""), 1u);

    // Without overwrite_existing the copy would fail, as late.json is already there. The second
    // request succeeds only if the first failure was not remembered.
    std::filesystem::copy_file(kData / "config.json", root / "late.json",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(cache.TryGetJson("late", json)) << "fixed on disk later, found now";
    std::filesystem::remove_all(root);
}

TEST(ResourceCacheTest, FontsFallBackToTheSystemFontUntilTheGameShipsItsOwn)
{
    ResourceCache cache(nullptr, kData);
    std::shared_ptr<FontAtlas> font;
    ASSERT_TRUE(cache.TryGetFont("default", font));
    EXPECT_GT(font->LineHeight(20), 15.0f);
    Log::Capture capture;
    std::shared_ptr<FontAtlas> none;
    EXPECT_FALSE(cache.TryGetFont("no-such-font", none));
}
