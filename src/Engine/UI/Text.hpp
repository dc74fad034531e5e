#pragma once

#include "Engine/Render/Font.hpp"
#include "Engine/UI/LayoutSizes.hpp"
#include "Engine/UI/TextAnchor.hpp"
#include "Engine/UI/Widget.hpp"

#include <string>
#include <vector>

namespace Engine::UI
{

// UTF-8 text laid out in its rectangle with the font's metrics: alignment, word wrapping, line
// spacing and best fit (the largest size between BestFitMin and BestFitMax that fits, a size that
// keeps every word whole first). Text never overflows its rectangle: what does not fit at its size
// (or at BestFitMin) is drawn smaller until it does, unless ShrinkToFit is off.
//
// Lines break at spaces and, in Chinese and Japanese, between any two characters except before a
// closing mark or a small kana and after an opening one ("、。」ー" never start a line). Lines run
// left to right; right-to-left scripts are not shaped yet.
class Text : public Widget, public ILayoutElement
{
public:
    struct Line
    {
        std::size_t First = 0; // index into Codepoints
        std::size_t Count = 0;
        float Width = 0.0f; // canvas units
    };
    struct Layout
    {
        std::u32string Codepoints;
        std::vector<Line> Lines;
        float FontSize = 0.0f;
        float LineHeight = 0.0f;
        float Height = 0.0f;    // all lines
        float MaxWidth = 0.0f;  // widest line
        bool BrokeWord = false; // a word longer than the line was cut
    };

    Text() { AddKinds(ComponentKind::LayoutElement); }
    ILayoutElement* AsLayoutElement() override { return this; }

    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool Wrap = true;
    bool BestFit = false;
    float BestFitMin = 10.0f;
    float BestFitMax = 40.0f;
    float LineSpacing = 1.0f;
    bool ShrinkToFit = true;

    // The font used by texts that were given none (set once by the app at start-up).
    static void SetDefaultFont(Render::IFont* font) { s_defaultFont = font; }
    static Render::IFont* DefaultFont() { return s_defaultFont; }
    static std::u32string DecodeUtf8(std::string_view text);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    Render::IFont* Font() const { return m_font != nullptr ? m_font : s_defaultFont; }
    void SetFont(Render::IFont* font) { m_font = font; }

    // The layout for the current rectangle (recomputed only when something changed).
    const Layout& CurrentLayout(float pixelScale = 1.0f);
    // Size used for drawing after best fit.
    float ResolvedFontSize(float pixelScale = 1.0f) { return CurrentLayout(pixelScale).FontSize; }

    // Lays `text` out at `fontSize` in lines no wider than `maxWidth` (no limit when not wrapping).
    static Layout LayoutText(Render::IFont& font, const std::u32string& text, float fontSize,
                             float lineSpacing, float maxWidth, bool wrap, float pixelScale);

    // Whether a line may break between text[i - 1] and text[i] without a space (Chinese, Japanese).
    static bool CanBreakBefore(const std::u32string& text, std::size_t i);

    void Populate(UiBuildContext& context) override;
    void GetLayoutSizes(int axis, LayoutSizes& sizes) override;

private:
    static inline Render::IFont* s_defaultFont = nullptr;

    std::string m_text;
    float m_fontSize = 36.0f;
    Render::IFont* m_font = nullptr;

    // Natural size, cached by text, size and width.
    std::string m_sizedText;
    float m_sizedFont = -1.0f, m_sizedWidth = -1.0f, m_sizedSpacing = -1.0f;
    bool m_sizedWrap = false;
    Render::IFont* m_sizedFontPtr = nullptr;
    float m_preferredWidth = 0.0f, m_preferredHeight = 0.0f;

    // Cache key and result.
    Layout m_layout;
    std::string m_cachedText;
    float m_cachedWidth = -1.0f, m_cachedHeight = -1.0f, m_cachedSize = -1.0f, m_cachedScale = -1.0f;
    float m_cachedSpacing = -1.0f, m_cachedFitMin = -1.0f, m_cachedFitMax = -1.0f;
    bool m_cachedWrap = false, m_cachedBestFit = false, m_cachedShrink = false;
    Render::IFont* m_cachedFont = nullptr;
};

} // namespace Engine::UI
