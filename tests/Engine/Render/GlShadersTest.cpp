// Every shader program the renderer builds, checked offline as GLSL ES 3.00 (what a phone compiles)
// and as GLSL 3.30 core (the desktop), with the same version line and precision statements the
// renderer puts in front. A driver on a phone is stricter than Mesa: this catches what Mesa forgives.
#include "Engine/Render/GlShaders.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
namespace Shaders = Engine::Render::GlShaders;

constexpr const char* kEs = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
constexpr const char* kCore = "#version 330 core\n";

struct Checked
{
    bool Ok = false;
    std::string Output;
};

class GlShadersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("tumble-shaders-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // glslangValidator picks the stage from the file's extension.
    Checked Validate(const std::string& name, const char* stage, const std::string& source)
    {
        const fs::path file = m_dir / (name + "." + stage);
        std::ofstream(file, std::ios::binary) << source;
        const std::string command =
            std::string("'") + TUMBLE_GLSLANG_VALIDATOR + "' '" + file.string() + "' 2>&1";
        Checked result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return result;
        char buffer[1024];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            result.Output += buffer;
        const int status = ::pclose(pipe);
        result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return result;
    }

    fs::path m_dir;
};

} // namespace

// The programs as GlRenderer builds them: vertex and fragment text with the variant's defines.
TEST_F(GlShadersTest, EveryProgramCompilesAsEs300AndAsCore330)
{
    const struct
    {
        const char* Name;
        const char* Vertex;
        const char* Fragment;
        const char* Defines;
    } programs[] = {
        {"mesh", Shaders::kMeshVertex, Shaders::kMeshFragment, ""},
        {"shadow", Shaders::kMeshVertex, Shaders::kMeshFragment, "#define SHADOW\n"},
        {"outline", Shaders::kMeshVertex, Shaders::kMeshFragment, "#define OUTLINE\n"},
        {"billboard", Shaders::kBillboardVertex, Shaders::kBillboardFragment, ""},
        {"ui", Shaders::kUiVertex, Shaders::kUiFragment, ""},
    };
    const struct
    {
        const char* Name;
        const char* Prelude;
    } dialects[] = {{"es300", kEs}, {"core330", kCore}};
    for (const auto& d : dialects)
        for (const auto& p : programs)
            for (const auto& [stage, body] : {std::pair{"vert", p.Vertex}, std::pair{"frag", p.Fragment}})
            {
                const std::string name = std::string(p.Name) + "-" + d.Name;
                SCOPED_TRACE(name + "." + stage);
                const Checked c = Validate(name, stage, std::string(d.Prelude) + p.Defines + body);
                EXPECT_TRUE(c.Ok) << c.Output;
            }
}

// The check is really made against each dialect: what only desktop GL has is refused as ES, and a
// plain syntax error is refused by both.
TEST_F(GlShadersTest, TheValidatorRefusesWhatTheDialectLacks)
{
    const std::string desktopOnly = "uniform sampler1D uRamp;\nout vec4 oColor;\n"
                                    "void main() { oColor = texture(uRamp, 0.5); }\n";
    const std::string broken = "out vec4 oColor;\nvoid main() { oColor = vec4(1.0) }\n";
    const struct
    {
        const char* Name;
        std::string Source;
        bool Ok;
    } cases[] = {
        {"desktop-only-as-es", kEs + desktopOnly, false},
        {"desktop-only-as-core", kCore + desktopOnly, true},
        {"broken-as-es", kEs + broken, false},
        {"broken-as-core", kCore + broken, false},
    };
    for (const auto& c : cases)
    {
        const Checked r = Validate(c.Name, "frag", c.Source);
        EXPECT_EQ(r.Ok, c.Ok) << c.Name << ": " << r.Output;
    }
}
