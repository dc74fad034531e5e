/*
 * Decodes UTF-8 into codepoints, splits them into measured lines and emits one textured quad per
 * visible glyph. LayoutText does the line breaking for one given font size; CurrentLayout calls it
 * as often as it needs to find a size that fits the rectangle, and caches the result that Populate
 * draws. GetLayoutSizes measures separately, at a pixel scale of 1 and with its own cache, so the
 * size reported to layout does not depend on the fitted one. Font metrics are requested in pixels
 * and converted back to canvas units throughout.
 */
#include "Engine/UI/Text.hpp"

#include "Engine/UI/RectTransform.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace Engine::UI
{

// Bad input does not fail; U+FFFD stands in for what cannot be read. The lead byte's high bits
// tell how many continuation bytes follow, each adding six bits: C3 A9 starts as 3, then 3 * 64 +
// 0x29 gives 233, which is é.
std::u32string Text::DecodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each pass of the loop consumes at least one byte and appends one codepoint, so the byte
    // count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp;
        int extra;
        if (c < 0x80)
        {
            cp = c;
            extra = 0;
        }
        else if ((c & 0xE0) == 0xC0)
        {
            cp = c & 0x1F;
            extra = 1;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            cp = c & 0x0F;
            extra = 2;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            cp = c & 0x07;
            extra = 3;
        }
        else
        {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence running past the end would read out of range. E2 82 needs a third byte, so it
        // yields one U+FFFD and decoding stops.
        if (i + static_cast<std::size_t>(extra) >= text.size())
        {
            out.push_back(U'\uFFFD');
            break;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
            {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Skips just the lead byte, so that the byte which broke the sequence is decoded in its
        // own right: C3 41 42 gives U+FFFD, A, B.
        if (!valid)
        {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace
{
// Ideographs, kana and their punctuation: lines may break between any two of them.
bool IsCjk(char32_t c)
{
    // Hangul syllables lie outside these ranges, so Korean text wraps at spaces as Latin text
    // does.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Marks that never begin a line: closing brackets and stops, the long vowel mark, small kana.
bool NeverStartsALine(char32_t c)
{
    static constexpr std::u32string_view marks = U"、。，．：；！？）］｝」』】〕〉》〙〗〟ー・ゝゞヽヾ々〻ぁ"
                                                 U"ぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                                 U"…‥～〜,.!?:;)]}%";
    return marks.find(c) != std::u32string_view::npos;
}
// Opening brackets, which never end one.
bool NeverEndsALine(char32_t c)
{
    static constexpr std::u32string_view marks = U"（［｛「『【〔〈《〘〖〝([{";
    return marks.find(c) != std::u32string_view::npos;
}
} // namespace

// Covers breaks without a space; LayoutText handles spaces itself. Both neighbours must be CJK, so
// a Latin word beside an ideograph gives no break here, and the bracket and punctuation rules can
// still veto a pair.
bool Text::CanBreakBefore(const std::u32string& text, std::size_t i)
{
    if (i == 0 || i >= text.size())
        return false;
    const char32_t before = text[i - 1], after = text[i];
    return IsCjk(before) && IsCjk(after) && !NeverStartsALine(after) && !NeverEndsALine(before);
}

// Greedy breaking in one pass: characters are added until one overflows, then the line ends at the
// last break seen. Lines refer to the text by First and Count, so dropped spaces and newlines stay
// in Codepoints without belonging to a line. The result has at least one line, even for empty
// text, which is therefore one line high.
Text::Layout Text::LayoutText(Render::IFont& font, const std::u32string& text, float fontSize,
                              float lineSpacing, float maxWidth, bool wrap, float pixelScale)
{
    Layout layout;
    layout.Codepoints = text;
    layout.FontSize = fontSize;
    const float px = fontSize * pixelScale;
    const float toUnits = pixelScale > 0 ? 1.0f / pixelScale : 1.0f;
    layout.LineHeight = font.LineHeight(px) * toUnits * lineSpacing;

    // Kerning against the previous character is included, except after a newline, where the two do
    // not share a line.
    auto advance = [&](std::size_t i)
    {
        const char32_t c = text[i];
        float a = font.Glyph(c, px).Advance;
        if (i > 0 && text[i - 1] != U'\n')
            a += font.Kerning(text[i - 1], c, px);
        return a * toUnits;
    };

    Line line;
    line.First = 0;
    float x = 0.0f;
    // Where the line may end last seen on it: the next line would start at breakAt; a break at a
    // space drops that space.
    std::size_t breakAt = std::string::npos;
    bool breakDropsSpace = false;
    float widthBeforeBreak = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (c == U'\n')
        {
            // The newline belongs to neither line: "ab\ncd" gives First 0, Count 2 and then First
            // 3, Count 2.
            line.Count = i - line.First;
            line.Width = x;
            layout.Lines.push_back(line);
            line = Line{i + 1, 0, 0.0f};
            x = 0.0f;
            breakAt = std::string::npos;
            continue;
        }
        if (i > line.First && CanBreakBefore(text, i))
        {
            breakAt = i;
            breakDropsSpace = false;
            widthBeforeBreak = x;
        }
        const float a = advance(i);
        // The first character of a line is accepted however wide it is, which guarantees progress
        // in a very narrow rectangle. A space may overhang, since it is dropped or trimmed later.
        // The 0.01 absorbs rounding.
        if (wrap && x + a > maxWidth + 0.01f && i > line.First && c != U' ')
        {
            if (breakAt != std::string::npos && breakAt > line.First)
            {
                // With advances of 10 and a width of 50, "aaa bbb" overflows at the second b: the
                // first line gets Count 3 and Width 30, and the next starts at index 4.
                line.Count = (breakDropsSpace ? breakAt - 1 : breakAt) - line.First;
                line.Width = widthBeforeBreak;
                layout.Lines.push_back(line);
                line = Line{breakAt, 0, 0.0f};
                x = 0.0f;
                // Characters between the break and i were already measured on the old line and now
                // move down, so their width is added up again before i joins them.
                for (std::size_t k = line.First; k < i; ++k)
                    x += advance(k);
            }
            else
            {
                // One word longer than the line: break inside it.
                line.Count = i - line.First;
                line.Width = x;
                layout.Lines.push_back(line);
                line = Line{i, 0, 0.0f};
                x = 0.0f;
                layout.BrokeWord = true;
            }
            // The remembered break lies on the finished line or at the start of the new one, so it
            // must not be used again.
            breakAt = std::string::npos;
        }
        if (c == U' ')
        {
            breakAt = i + 1;
            breakDropsSpace = true;
            widthBeforeBreak = x;
        }
        x += a;
    }
    // The last line has no newline or overflow to close it; text that ends in a newline gets an
    // empty one here.
    line.Count = text.size() - line.First;
    line.Width = x;
    layout.Lines.push_back(line);

    for (Line& l : layout.Lines)
    {
        // Trailing spaces do not count for alignment.
        std::size_t end = l.First + l.Count;
        // A break drops one space, so further spaces before it are still counted in the width and
        // would shift centred or right-aligned text.
        while (end > l.First && text[end - 1] == U' ')
        {
            --end;
            l.Width -= font.Glyph(U' ', px).Advance * toUnits;
        }
        l.Width = std::max(0.0f, l.Width);
        layout.MaxWidth = std::max(layout.MaxWidth, l.Width);
    }
    layout.Height = layout.LineHeight * static_cast<float>(layout.Lines.size());
    return layout;
}

// Returns a reference to the member cache, which the next call with changed inputs overwrites.
// Without a font the layout is empty.
const Text::Layout& Text::CurrentLayout(float pixelScale)
{
    Render::IFont* font = Font();
    const RectTransform* rect = GetRectTransform();
    const Vector2 size = rect != nullptr ? rect->Size() : Vector2{};
    // Every input of the layout must be compared here and stored below; one left out would leave
    // stale lines on screen after it changes. The height matters because fitting tests against it.
    const bool same = font == m_cachedFont && m_text == m_cachedText && size.x == m_cachedWidth &&
                      size.y == m_cachedHeight && m_fontSize == m_cachedSize && pixelScale == m_cachedScale &&
                      LineSpacing == m_cachedSpacing && Wrap == m_cachedWrap && BestFit == m_cachedBestFit &&
                      BestFitMin == m_cachedFitMin && BestFitMax == m_cachedFitMax &&
                      ShrinkToFit == m_cachedShrink;
    if (same)
        return m_layout;
    m_cachedFont = font;
    m_cachedText = m_text;
    m_cachedWidth = size.x;
    m_cachedHeight = size.y;
    m_cachedSize = m_fontSize;
    m_cachedScale = pixelScale;
    m_cachedSpacing = LineSpacing;
    m_cachedWrap = Wrap;
    m_cachedBestFit = BestFit;
    m_cachedFitMin = BestFitMin;
    m_cachedFitMax = BestFitMax;
    m_cachedShrink = ShrinkToFit;
    if (font == nullptr)
    {
        m_layout = Layout{};
        return m_layout;
    }
    const std::u32string codepoints = DecodeUtf8(m_text);
    auto layoutAt = [&](int fontSize)
    {
        return LayoutText(*font, codepoints, static_cast<float>(fontSize), LineSpacing, size.x, Wrap,
                          pixelScale);
    };
    auto fits = [&](const Layout& l) { return l.Height <= size.y + 0.01f && l.MaxWidth <= size.x + 0.01f; };
    auto fitsWordsWhole = [&](const Layout& l) { return fits(l) && !l.BrokeWord; };
    // The largest integer size in [lo, hi] whose layout `accept`s, by bisection (a smaller size never
    // needs more room); none when not even lo does.
    auto largest = [&](int lo, int hi, auto accept) -> std::optional<Layout>
    {
        if (hi < lo)
            return std::nullopt;
        // From here on, best is the accepted layout for lo. If even the smallest size fails,
        // larger ones are not tried.
        Layout best = layoutAt(lo);
        if (!accept(best))
            return std::nullopt;
        while (lo < hi)
        {
            // Rounds up so that the range shrinks each time: with lo 4 and hi 5, mid is 5, while
            // rounding down would give 4 and repeat forever once accepted.
            const int mid = (lo + hi + 1) / 2;
            Layout trial = layoutAt(mid);
            if (accept(trial))
            {
                lo = mid;
                best = std::move(trial);
            }
            else
            {
                hi = mid - 1;
            }
        }
        return best;
    };
    // A rectangle without room is not a label to fit (one the layout has not sized yet).
    const bool canFit = ShrinkToFit && size.x > 0 && size.y > 0;
    // Below the smallest size asked for, the text still shrinks rather than spill out of its label;
    // under this it could not be read anyway.
    constexpr int kSmallest = 1;
    if (!BestFit)
    {
        m_layout = LayoutText(*font, codepoints, m_fontSize, LineSpacing, size.x, Wrap, pixelScale);
        // A word cut in two reads worse than a smaller size.
        if (!canFit || fitsWordsWhole(m_layout))
            return m_layout;
        // The next whole size below the one asked for: 24 gives 23, and 24.5 gives 24. At size 1
        // the range is empty and nothing is searched.
        const int below = static_cast<int>(std::ceil(m_fontSize)) - 1;
        // Whole words come first. Cutting words at a smaller size is tried just when the requested
        // size overflows; if it fits apart from a cut word, it stays.
        if (auto shrunk = largest(kSmallest, below, fitsWordsWhole))
            m_layout = std::move(*shrunk);
        else if (!fits(m_layout))
            if (auto cut = largest(kSmallest, below, fits))
                m_layout = std::move(*cut);
        return m_layout;
    }
    // Taking the minimum and maximum lets the two limits be given in either order.
    const int lo = static_cast<int>(std::floor(std::min(BestFitMin, BestFitMax)));
    const int hi = static_cast<int>(std::floor(std::max(BestFitMin, BestFitMax)));
    // The preference runs from whole words within the limits, to cut words within them, then the
    // same two below the lower limit if shrinking is allowed. When all fail, the lower limit is
    // used and the text overflows.
    std::optional<Layout> best = largest(lo, hi, fitsWordsWhole);
    if (!best)
        best = largest(lo, hi, fits);
    if (!best && canFit)
        best = largest(kSmallest, lo - 1, fitsWordsWhole);
    if (!best && canFit)
        best = largest(kSmallest, lo - 1, fits);
    m_layout = best ? std::move(*best) : layoutAt(lo);
    return m_layout;
}

// Writes just the preferred size, leaving Min and Flexible as the caller passed them. The
// preferred width is that of the unwrapped text; the height depends on the rectangle's current
// width, so the width should be settled before axis 1 is asked for.
void Text::GetLayoutSizes(int axis, LayoutSizes& sizes)
{
    Render::IFont* font = Font();
    if (font == nullptr)
        return;
    const RectTransform* rect = GetRectTransform();
    const float width = rect != nullptr ? rect->Size().x : 0.0f;
    if (font != m_sizedFontPtr || m_text != m_sizedText || m_fontSize != m_sizedFont ||
        LineSpacing != m_sizedSpacing || Wrap != m_sizedWrap)
    {
        const std::u32string codepoints = DecodeUtf8(m_text);
        m_preferredWidth = LayoutText(*font, codepoints, m_fontSize, LineSpacing, 0.0f, false, 1.0f).MaxWidth;
        // No real width is negative, so this forces the height to be measured again when axis 1 is
        // next requested.
        m_sizedWidth = -1.0f;
    }
    if (axis == 1 && width != m_sizedWidth)
    {
        const std::u32string codepoints = DecodeUtf8(m_text);
        m_preferredHeight = LayoutText(*font, codepoints, m_fontSize, LineSpacing, width, Wrap, 1.0f).Height;
        m_sizedWidth = width;
    }
    m_sizedFontPtr = font;
    m_sizedText = m_text;
    m_sizedFont = m_fontSize;
    m_sizedSpacing = LineSpacing;
    m_sizedWrap = Wrap;
    sizes.Preferred = axis == 0 ? m_preferredWidth : m_preferredHeight;
}

void Text::Populate(UiBuildContext& context)
{
    Render::IFont* font = Font();
    const RectTransform* rectTransform = GetRectTransform();
    if (font == nullptr || rectTransform == nullptr || m_text.empty())
        return;
    const Color color = EffectiveColor(context.Alpha);
    if (color.a <= 0.0f)
        return;
    const Layout& layout = CurrentLayout(context.PixelScale);
    const Rect rect = rectTransform->GetRect();
    // Uses the layout's font size rather than m_fontSize, because fitting may have picked another
    // one.
    const float px = layout.FontSize * context.PixelScale;
    const float toUnits = context.PixelScale > 0 ? 1.0f / context.PixelScale : 1.0f;
    const float ascender = font->Ascender(px) * toUnits;
    const float vertical = AnchorFraction(Alignment, 1);
    const float horizontal = AnchorFraction(Alignment, 0);
    // Top of the text block, then the first baseline below it.
    const float top = rect.yMax() - (rect.height - layout.Height) * vertical;
    // Extra line spacing is split evenly above and below the glyphs: a natural height of 20 spaced
    // to 30 lowers the baseline by 5.
    const float baselineShift = ascender + (layout.LineHeight - font->LineHeight(px) * toUnits) * 0.5f;
    const Render::TextureId atlas = font->AtlasTexture();

    for (std::size_t li = 0; li < layout.Lines.size(); ++li)
    {
        const Line& line = layout.Lines[li];
        float x = rect.x + (rect.width - line.Width) * horizontal;
        const float baseline = top - layout.LineHeight * static_cast<float>(li) - baselineShift;
        for (std::size_t k = 0; k < line.Count; ++k)
        {
            const std::size_t i = line.First + k;
            const char32_t c = layout.Codepoints[i];
            // The first glyph of a line has no neighbour on its left, and at index 0 there is no
            // previous codepoint to read.
            if (k > 0)
                x += font->Kerning(layout.Codepoints[i - 1], c, px) * toUnits;
            const Render::GlyphMetrics glyph = font->Glyph(c, px);
            // Glyphs without an area, such as spaces, emit no quad but still move the pen by their
            // advance.
            if (glyph.Found && glyph.Bounds.width > 0 && glyph.Bounds.height > 0)
            {
                const Rect quad{x + glyph.Bounds.x * toUnits, baseline + glyph.Bounds.y * toUnits,
                                glyph.Bounds.width * toUnits, glyph.Bounds.height * toUnits};
                EmitRect(context, quad, glyph.Uv, color, atlas, true);
            }
            x += glyph.Advance * toUnits;
        }
    }
}

} // namespace Engine::UI
