/*
 * Checks a recipient, builds a mailto URI and hands it to the browser's opener. TryBuildUri does
 * this without launching anything: it refuses a bad recipient first, then evens out line breaks
 * and escapes each part. Compose launches only a URI that passed; a refusal ends in a logged
 * warning and false.
 */
#include "Engine/Platform/Mail.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Browser.hpp"

#include <algorithm>

namespace Engine::Platform
{

namespace
{

constexpr std::string_view kTag = "[Platform]";

std::string EscapeAddress(std::string_view address)
{
    // Needs an "@" in the address, which TryBuildUri checks beforehand: without one, npos + 1
    // wraps to 0 and the whole text would land on both sides.
    const std::size_t at = address.find('@');
    return Browser::EscapeUri(address.substr(0, at)) + "@" + Browser::EscapeUri(address.substr(at + 1));
}

// Every line break (CRLF, LF or a lone CR) as `replacement`.
std::string ReplaceLineBreaks(std::string_view text, std::string_view replacement)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r' || text[i] == '\n')
        {
            out += replacement;
            // Skips the LF of a CRLF so the pair counts as one break: "a\r\nb" with a space gives
            // "a b", not two spaces.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

bool Mail::TryBuildUri(std::string_view to, std::string_view subject, std::string_view body, std::string& out,
                       std::string* why)
{
    auto fail = [why](const char* reason)
    {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    const bool plain = std::none_of(to.begin(), to.end(),
                                    [](char c)
                                    {
                                        // Plain char may be signed; a UTF-8 byte such as 0xC3
                                        // would then be negative and pass for a control character.
                                        const auto u = static_cast<unsigned char>(c);
                                        return u <= 0x20 || u == 0x7F || c == ',';
                                    });
    const std::size_t at = to.find('@');
    if (to.empty())
        return fail("no recipient");
    if (!plain)
        return fail("the recipient holds spaces, commas or control characters");
    if (at == std::string_view::npos || at == 0 || at + 1 == to.size() ||
        to.find('@', at + 1) != std::string_view::npos)
        return fail("the recipient is not one name@domain address");
    // Reached only after the checks, so `out` keeps its old content on failure.
    out = "mailto:" + EscapeAddress(to) + "?subject=" + Browser::EscapeUri(ReplaceLineBreaks(subject, " ")) +
          "&body=" + Browser::EscapeUri(ReplaceLineBreaks(body, "\r\n"));
    return true;
}

bool Mail::Compose(std::string_view to, std::string_view subject, std::string_view body)
{
    std::string uri, why;
    if (!TryBuildUri(to, subject, body, uri, &why))
    {
        Log::Warning(kTag, Format("refusing to write to \"{0}\": {1}", Browser::Printable(to), why));
        return false;
    }
    return Browser::Launch(uri);
}

} // namespace Engine::Platform
