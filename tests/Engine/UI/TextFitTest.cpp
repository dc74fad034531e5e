// Text that does not fit its label: best fit keeps words whole first, nothing spills out of its
// rectangle, and Chinese and Japanese lines break between characters but not before a closing mark.

#include "Engine/App/App.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "FixedFont.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::UI;

namespace
{
class TextFitTest : public ::testing::Test
{
protected:
    App app{AppSettings{1000, 1000}};
    Canvas* canvas = SceneManager::ActiveScene()->CreateNode("canvas")->AddComponent<Canvas>();
    FixedFont font; // every character advances half the size, a line is the size high

    Text* Label(Vector2 size, const std::string& text, float fontSize)
    {
        Node* node = canvas->GetNode()->CreateChild("label");
        node->AddComponent<RectTransform>()->SetSizeDelta(size);
        auto* label = node->AddComponent<Text>();
        label->SetFont(&font);
        label->SetFontSize(fontSize);
        label->SetText(text);
        return label;
    }
    static std::vector<std::u32string> Lines(const Text::Layout& layout)
    {
        std::vector<std::u32string> lines;
        for (const auto& line : layout.Lines)
            lines.push_back(layout.Codepoints.substr(line.First, line.Count));
        return lines;
    }
    static bool Inside(Text* label)
    {
        const Text::Layout& layout = label->CurrentLayout();
        const Vector2 size = label->GetRectTransform()->Size();
        return layout.MaxWidth <= size.x + 0.01f && layout.Height <= size.y + 0.01f;
    }
};
} // namespace

TEST_F(TextFitTest, TextTooBigForItsLabelShrinksUntilItFits)
{
    const struct
    {
        const char* Name;
        Vector2 Size;
        const char* Text;
        float FontSize;
        bool Wrap;
        float Expected;
    } cases[] = {
        {"fits as it is", {200, 40}, "Weiter", 20, true, 20},
        {"one line too wide", {100, 100}, "Weiterspielen", 40, false, 15}, // 13 characters in 100
        {"wrapped lines too tall", {100, 60}, "Nimm einen Booster mit", 30, true, 20},
        {"a word longer than the line", {100, 200}, "Einstellungen", 40, true, 15},
    };
    for (const auto& c : cases)
    {
        Text* label = Label(c.Size, c.Text, c.FontSize);
        label->Wrap = c.Wrap;
        EXPECT_FLOAT_EQ(label->ResolvedFontSize(), c.Expected) << c.Name;
        EXPECT_TRUE(Inside(label)) << c.Name;
        EXPECT_FALSE(label->CurrentLayout().BrokeWord) << c.Name;
    }
}

TEST_F(TextFitTest, BestFitKeepsWordsWholeAndGoesBelowItsMinimumRatherThanOverflow)
{
    // Large enough to fill two lines at 28, but "Gegenstände" would be cut there: 25 keeps it whole.
    Text* label = Label({140, 60}, "Gegenstände zurück", 20);
    label->BestFit = true;
    label->BestFitMin = 10;
    label->BestFitMax = 40;
    EXPECT_FLOAT_EQ(label->ResolvedFontSize(), 25.0f);
    EXPECT_EQ(Lines(label->CurrentLayout()), (std::vector<std::u32string>{U"Gegenstände", U"zurück"}));

    // Nothing between 30 and 40 fits two lines in 40: the text gets smaller than asked rather than
    // spill out.
    label->GetRectTransform()->SetSizeDelta({140, 40});
    label->BestFitMin = 30;
    EXPECT_LT(label->ResolvedFontSize(), 30.0f);
    EXPECT_TRUE(Inside(label));

    // Without shrinking, the minimum is kept and the text is laid out beyond its label.
    label->ShrinkToFit = false;
    EXPECT_FLOAT_EQ(label->ResolvedFontSize(), 30.0f);
    EXPECT_FALSE(Inside(label));
}

TEST_F(TextFitTest, ALabelWithoutRoomYetIsLeftAtItsSize)
{
    Text* unsized = Label({0, 0}, "Sehr schwer", 30);
    EXPECT_FLOAT_EQ(unsized->ResolvedFontSize(), 30.0f) << "the layout has not sized it yet";
    Text* fixed = Label({50, 20}, "Sehr schwer", 30);
    fixed->ShrinkToFit = false;
    EXPECT_FLOAT_EQ(fixed->ResolvedFontSize(), 30.0f);
}

TEST_F(TextFitTest, ChineseAndJapaneseBreakBetweenCharactersButNotBeforeClosingMarks)
{
    const struct
    {
        const char* Name;
        float Width; // characters of 10 units
        const char32_t* Text;
        std::vector<std::u32string> Lines;
    } cases[] = {
        {"between any two", 40, U"关卡开始时移除", {U"关卡开始", U"时移除"}},
        {"a stop stays with its line", 40, U"時間切れ。次へ", {U"時間切", U"れ。次へ"}},
        {"a long vowel mark too", 40, U"すごいゲーム", {U"すごい", U"ゲーム"}},
        {"an opening bracket goes down", 40, U"ゲーム「箱」", {U"ゲーム", U"「箱」"}},
        {"a count stays with its counter", 30, U"あい3個", {U"あ", U"い3個"}},
        {"Latin still breaks at spaces", 60, U"Lv. 14 です", {U"Lv. 14", U"です"}},
    };
    for (const auto& c : cases)
    {
        const Text::Layout layout = Text::LayoutText(font, c.Text, 20, 1.0f, c.Width, true, 1.0f);
        EXPECT_EQ(Lines(layout), c.Lines) << c.Name;
        EXPECT_FALSE(layout.BrokeWord) << c.Name;
    }
    EXPECT_TRUE(Text::LayoutText(font, U"Einstellungen", 20, 1.0f, 40, true, 1.0f).BrokeWord);
}
