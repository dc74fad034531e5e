// The text field drawn through the GL renderer with the game's CJK font: a caret, a selection and
// an IME composition, each read back from the screen and written as one PNG to look at.
#include "Engine/App/App.hpp"
#include "Engine/Core/Assets.hpp"
#include "Engine/Input/Input.hpp"
#include "Engine/Platform/SdlWindow.hpp"
#include "Engine/Render/GlRenderer.hpp"
#include "Engine/Resources/FontAtlas.hpp"
#include "Engine/Resources/Image.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::UI;

namespace
{

constexpr int kWidth = 540, kHeight = 120;

struct Pixel
{
    int r, g, b;
};

class InputFieldRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Platform::WindowOptions options;
        options.Width = kWidth;
        options.Height = kHeight;
        options.Hidden = true;
        ASSERT_TRUE(Platform::SdlWindow::TryCreate(options, m_window)) << "no GL context";
        ASSERT_TRUE(Render::GlRenderer::TryCreate(m_renderer));
        ASSERT_TRUE(Resources::FontAtlas::TryLoad(Assets::Path("fonts/NotoSansCJKjp-Regular-Subset.otf"),
                                                  m_renderer.get(), m_font));
        m_previousFont = Text::DefaultFont();
        Text::SetDefaultFont(m_font.get());
        m_app = std::make_unique<App>(AppSettings{kWidth, kHeight});
        m_app->SetRenderer(m_renderer.get());

        Node* canvas = SceneManager::ActiveScene()->CreateNode("canvas");
        canvas->AddComponent<Canvas>();
        Node* back = canvas->CreateChild("back");
        back->AddComponent<RectTransform>()->Stretch();
        back->AddComponent<UI::Image>()->SetColor({0.93f, 0.9f, 0.84f, 1});
        Node* node = canvas->CreateChild("name");
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({20, 20});
        rect->SetSizeDelta({500, 80});
        node->AddComponent<UI::Image>();
        field = InputField::Build(node, 44);
        m_app->Step();
    }
    void TearDown() override
    {
        m_app.reset();
        Text::SetDefaultFont(m_previousFont);
        m_font.reset();
        m_renderer.reset();
        m_window.reset();
    }

    void Run(int frames = 2) { m_app->RunFrames(frames); }
    std::vector<std::uint8_t> Read()
    {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(m_renderer->ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return rgba;
    }
    // (x, y) from the lower left, as the canvas counts.
    static Pixel At(const std::vector<std::uint8_t>& rgba, int x, int y)
    {
        const std::size_t i =
            (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Screen x of a display position (the field's text area starts 16 units into the field).
    float X(int index) const { return 20.0f + 16.0f - field->Scroll() + field->DisplayX(index, 1.0f); }

    InputField* field = nullptr;

private:
    std::unique_ptr<Platform::SdlWindow> m_window;
    std::shared_ptr<Render::GlRenderer> m_renderer;
    std::shared_ptr<Resources::FontAtlas> m_font;
    Render::IFont* m_previousFont = nullptr;
    std::unique_ptr<App> m_app;
};

bool IsDark(Pixel p)
{
    return p.r < 90 && p.g < 90 && p.b < 110;
}

} // namespace

TEST_F(InputFieldRenderTest, TheCaretTheSelectionAndACompositionAreDrawn)
{
    std::vector<std::uint8_t> sheet;
    Input::Scripted().Tap({400, 60});
    Run(3);
    ASSERT_TRUE(field->IsFocused());
    Input::Scripted().Type("Tumble 名入");
    Run();
    const std::vector<std::uint8_t> caret = Read();
    // The caret: a dark bar just past the text, in the middle of the line.
    const int caretX = static_cast<int>(X(field->CaretPosition()) + 0.5f);
    EXPECT_TRUE(IsDark(At(caret, caretX, 60))) << "caret at " << caretX;
    EXPECT_FALSE(IsDark(At(caret, caretX + 12, 60))) << "nothing after it";

    Input::Scripted().PressKey(Key::Left, true).PressKey(Key::Left, true);
    Run();
    const std::vector<std::uint8_t> selection = Read();
    // The selection's tint over the white field, behind "名入", where no glyph stroke is.
    const Pixel tint = At(selection, static_cast<int>(X(field->SelectionStart())) + 2, 30);
    EXPECT_LT(tint.r, 200);
    EXPECT_GT(tint.b, 230);

    Input::Scripted().PressKey(Key::End).Compose("ゆうき", 1, 2);
    Run();
    const std::vector<std::uint8_t> composition = Read();
    EXPECT_EQ(field->DisplayText(), "Tumble 名入ゆうき");
    EXPECT_EQ(field->GetText(), "Tumble 名入");
    // The underline spans the composition below the glyphs; none under the committed text.
    const int from = static_cast<int>(X(field->CaretPosition())),
              to = static_cast<int>(X(field->Length() + 3));
    int underlined = 0, plain = 0;
    for (int y = 22; y < 40; ++y)
    {
        underlined += IsDark(At(composition, (from + to) / 2, y)) ? 1 : 0;
        plain += IsDark(At(composition, static_cast<int>(X(2)) + 1, y)) ? 1 : 0;
    }
    EXPECT_GE(underlined, 2) << "an underline under the composition";
    EXPECT_EQ(plain, 0) << "nothing under the committed text";

    // One picture of the three, top to bottom.
    for (const auto* part : {&caret, &selection, &composition})
        sheet.insert(sheet.end(), part->begin(), part->end());
    const auto path = std::filesystem::temp_directory_path() / "tumble-inputfield" / "field.png";
    ASSERT_TRUE(Resources::Image::WritePng(path, kWidth, kHeight * 3, sheet));
    std::printf("text field shots: %s\n", path.c_str());
}
